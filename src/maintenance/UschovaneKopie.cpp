/*
 * Moves a kept copy aside by renaming it to a name carrying its modification time, then deletes
 * the oldest of these dated copies. casti splits a path into folder, base and extension.
 * NazevDatovaneKopie builds names of the form base_yyyyMMdd-HHmmss.ext, and vzorDatovane matches
 * them, including an optional _n counter. DatovaneKopie lists the dated copies newest first, and
 * OdsunoutUschovanouKopii uses both.
 */
#include "UschovaneKopie.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

struct CastiJmena {
    QString slozka, zaklad, pripona;
};

CastiJmena casti(const QString& kopie)
{
    const QFileInfo f(kopie);
    const QString jmeno = f.fileName();
    const qsizetype tecka = jmeno.lastIndexOf(u'.');
    CastiJmena c;
    c.slozka = f.absolutePath() + u'/';
    // A dot at index 0 does not count as an extension, so ".ini" stays whole, while "data.fbk"
    // splits into "data" and ".fbk".
    c.zaklad = tecka > 0 ? jmeno.left(tecka) : jmeno;
    c.pripona = tecka > 0 ? jmeno.mid(tecka) : QString();
    return c;
}

QRegularExpression vzorDatovane(const CastiJmena& c)
{
    // The base and extension are escaped so their dots match literally; group 1 is the time and
    // group 2 the counter.
    return QRegularExpression(QStringLiteral("^%1_(\\d{8}-\\d{6})(?:_(\\d+))?%2$")
                                  .arg(QRegularExpression::escape(c.zaklad), QRegularExpression::escape(c.pripona)),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

QString NazevDatovaneKopie(const QString& kopie, const QDateTime& cas)
{
    const CastiJmena c = casti(kopie);
    return c.slozka + c.zaklad + u'_' + cas.toString(QStringLiteral("yyyyMMdd-HHmmss")) + c.pripona;
}

QStringList DatovaneKopie(const QString& kopie)
{
    const CastiJmena c = casti(kopie);
    const QRegularExpression vzor = vzorDatovane(c);
    struct Kopie {
        QString cesta, cas;
        int poradi;
    };
    QList<Kopie> nalezene;
    for (const QString& jmeno : QDir(c.slozka).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = vzor.match(jmeno);
        if (m.hasMatch()) nalezene.append({c.slozka + jmeno, m.captured(1), m.captured(2).toInt()});
    }
    std::sort(nalezene.begin(), nalezene.end(), [](const Kopie& a, const Kopie& b) {
        // Fixed-width digits make text order equal time order; within one second the higher
        // counter comes first, and no counter parses as 0.
        return a.cas != b.cas ? a.cas > b.cas : a.poradi > b.poradi;
    });
    QStringList out;
    for (const Kopie& k : nalezene) out << k.cesta;
    return out;
}

bool OdsunoutUschovanouKopii(const QString& kopie, QString* chyba, int ponechat)
{
    const QFileInfo f(kopie);
    // Nothing to move counts as success.
    if (!f.exists()) return true;
    if (!f.isFile()) {
        // Something else under the copy's name is not ours to move.
        if (chyba) *chyba = QStringLiteral("%1 není soubor, nelze jej přejmenovat.").arg(QDir::toNativeSeparators(kopie));
        return false;
    }
    const QString zaklad = NazevDatovaneKopie(kopie, f.lastModified());
    QString cil = zaklad;
    // When the dated name is taken, _2, _3 and so on are appended.
    for (int i = 2; QFileInfo::exists(cil); ++i) {
        const CastiJmena c = casti(zaklad);
        cil = c.slozka + c.zaklad + QStringLiteral("_%1").arg(i) + c.pripona;
    }
    // A rename within the folder: the copy always has one of its two names.
    if (std::rename(QFile::encodeName(kopie).constData(), QFile::encodeName(cil).constData()) != 0) {
        if (chyba)
            *chyba = QStringLiteral("Uschovaný soubor %1 nelze přejmenovat na %2.")
                         .arg(QDir::toNativeSeparators(kopie), QDir::toNativeSeparators(cil));
        return false;
    }
    const QStringList datovane = DatovaneKopie(kopie);
    // With ponechat 3 and five dated copies, the fourth and fifth are deleted.
    for (qsizetype i = ponechat; i < datovane.size(); ++i) QFile::remove(datovane[i]);
    return true;
}
