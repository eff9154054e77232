/*
 * Writes and reads the plain-text log kept beside a backup file, and gathers the figures that go
 * into it. ZapsatProtokol writes a ProtokolZalohy as a header line followed by KEY=value lines,
 * and NacistProtokol parses that same format back, so both must agree on the keys and on the
 * header text. Row counts come either from the backup tool's report (PoctyZVystupuZalohy) or from
 * counting the live tables (PoctyRadku). KontrolniSoucet gives the hex SHA-256 that is stored in
 * the log and compared later.
 */
#include "ProtokolZalohy.h"

#include "data/fb/Fb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// The first line of every log. NacistProtokol rejects a file whose first non-empty line, trimmed,
// differs from this text.
constexpr const char* kHlavicka = "Protokol zálohy databáze";

} // namespace

// The log's path is the backup's full path plus ".log", so "a.fbk" gives "a.fbk.log".
QString CestaProtokolu(const QString& zaloha) { return zaloha + QStringLiteral(".log"); }

bool ZapsatProtokol(const QString& zaloha, const ProtokolZalohy& p, QString* chyba)
{
    QStringList r;
    r << QString::fromUtf8(kHlavicka);
    // Only the bare file name is written, and the reader skips this key.
    r << QStringLiteral("SOUBOR=%1").arg(QFileInfo(zaloha).fileName());
    r << QStringLiteral("VYTVORENA=%1").arg(p.vytvorena.toString(Qt::ISODate));
    r << QStringLiteral("DATABAZE=%1").arg(p.databaze);
    r << QStringLiteral("POCITAC=%1").arg(p.pocitac);
    r << QStringLiteral("VERZE_STRUKTURY=%1").arg(p.verzeStruktury);
    r << QStringLiteral("VELIKOST=%1").arg(p.velikost);
    r << QStringLiteral("SHA256=%1").arg(QString::fromLatin1(p.sha256));
    r << QStringLiteral("POCTY=%1").arg(p.zdrojPoctu);
    // One TABULKA line per table, with the name and count separated by ';'. A count of -1 is
    // written as it is.
    for (auto i = p.radky.cbegin(); i != p.radky.cend(); ++i) r << QStringLiteral("TABULKA=%1;%2").arg(i.key()).arg(i.value());
    // The key is written only when a verification time is set. Reading back a log without it
    // leaves an invalid time, meaning the backup was never verified.
    if (p.overena.isValid()) r << QStringLiteral("OVERENA=%1").arg(p.overena.toString(Qt::ISODate));
    // QSaveFile writes to a temporary file and replaces the old log only at commit(), so a failed
    // write leaves the previous log in place.
    QSaveFile f(CestaProtokolu(zaloha));
    if (!f.open(QIODevice::WriteOnly) || f.write((r.join(u'\n') + u'\n').toUtf8()) < 0 || !f.commit()) {
        if (chyba)
            *chyba = QStringLiteral("Protokol zálohy %1 nelze zapsat: %2")
                         .arg(QDir::toNativeSeparators(CestaProtokolu(zaloha)), f.errorString());
        return false;
    }
    return true;
}

std::optional<ProtokolZalohy> NacistProtokol(const QString& zaloha, QString* chyba)
{
    QFile f(CestaProtokolu(zaloha));
    if (!f.open(QIODevice::ReadOnly)) {
        if (chyba)
            *chyba = f.exists() ? QStringLiteral("Protokol zálohy %1 nelze číst: %2")
                                      .arg(QDir::toNativeSeparators(f.fileName()), f.errorString())
                                : QStringLiteral("Záloha nemá protokol (%1).").arg(QDir::toNativeSeparators(f.fileName()));
        return std::nullopt;
    }
    // Empty lines are dropped. The header and every value are trimmed, so "\r\n" line ends also
    // parse.
    const QStringList radky = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (radky.isEmpty() || radky.first().trimmed() != QString::fromUtf8(kHlavicka)) {
        if (chyba) *chyba = QStringLiteral("Soubor %1 není protokol zálohy.").arg(QDir::toNativeSeparators(f.fileName()));
        return std::nullopt;
    }
    ProtokolZalohy p;
    for (const QString& radek : radky.mid(1)) {
        const qsizetype rovnase = radek.indexOf(u'=');
        // A line without '=', or one that starts with it, is skipped. Keys not listed below fall
        // through the chain and are ignored.
        if (rovnase <= 0) continue;
        const QString klic = radek.left(rovnase);
        const QString hodnota = radek.mid(rovnase + 1).trimmed();
        // Unparsable values fall back: an invalid date-time, or 0 from toInt/toLongLong.
        if (klic == u"VYTVORENA") p.vytvorena = QDateTime::fromString(hodnota, Qt::ISODate);
        else if (klic == u"DATABAZE") p.databaze = hodnota;
        else if (klic == u"POCITAC") p.pocitac = hodnota;
        else if (klic == u"VERZE_STRUKTURY") p.verzeStruktury = hodnota.toInt();
        else if (klic == u"VELIKOST") p.velikost = hodnota.toLongLong();
        else if (klic == u"SHA256") p.sha256 = hodnota.toLatin1();
        else if (klic == u"POCTY") p.zdrojPoctu = hodnota;
        else if (klic == u"OVERENA") p.overena = QDateTime::fromString(hodnota, Qt::ISODate);
        else if (klic == u"TABULKA") {
            // The last ';' splits name from count, so "A;B;12" gives table "A;B" with 12. A value
            // without ';', or one starting with it, adds nothing.
            const qsizetype strednik = hodnota.lastIndexOf(u';');
            if (strednik > 0) p.radky[hodnota.left(strednik)] = hodnota.mid(strednik + 1).toLongLong();
        }
    }
    return p;
}

QMap<QString, qint64> PoctyZVystupuZalohy(const QStringList& radky)
{
    // Matches the table line with or without quotes around the name; the captured name stops at a
    // quote or whitespace.
    static const QRegularExpression tabulka(QStringLiteral("writing data for table \"?([^\"\\s]+)\"?"));
    static const QRegularExpression zaznamy(QStringLiteral("(\\d+) records? written"));
    QMap<QString, qint64> pocty;
    QString posledni;
    // Each item may hold several lines and is split again. A table line sets its count to 0 first,
    // so a table with no count line still appears with 0.
    for (const QString& blok : radky) {
        for (const QString& radek : blok.split(u'\n')) {
            const QRegularExpressionMatch t = tabulka.match(radek);
            if (t.hasMatch()) {
                posledni = t.captured(1).trimmed();
                pocty[posledni] = 0;
                continue;
            }
            const QRegularExpressionMatch z = zaznamy.match(radek);
            // A count binds only to the latest table line and then clears it. For "writing data
            // for table A", "5 records written", "7 records written", A gets 5 and the 7 is
            // ignored.
            if (z.hasMatch() && !posledni.isEmpty()) {
                pocty[posledni] = z.captured(1).toLongLong();
                posledni.clear();
            }
        }
    }
    return pocty;
}

QMap<QString, qint64> PoctyRadku(fb::Spojeni& spojeni)
{
    QMap<QString, qint64> pocty;
    // All counts are taken inside this single read transaction.
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Cteni);
    QStringList tabulky;
    {
        // Leaves out relations flagged as system ones and those with a view definition; names come
        // back trimmed of catalogue padding.
        fb::Prikaz q(tr, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                        "AND RDB$VIEW_BLR IS NULL AND RDB$RELATION_TYPE = 0 ORDER BY 1"));
        q.otevrit();
        while (q.dalsi()) tabulky << q.hodnota(0).toString();
        q.zavrit();
    }
    for (const QString& t : tabulky) {
        QString jmeno = t;
        // Double quotes inside the name are doubled for the quoted identifier, so A"B becomes
        // "A""B".
        jmeno.replace(u'"', QStringLiteral("\"\""));
        fb::Prikaz q(tr, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(jmeno));
        q.otevrit();
        if (q.dalsi()) pocty[t] = q.hodnota(0).toLongLong();
        q.zavrit();
    }
    tr.commit();
    return pocty;
}

QByteArray KontrolniSoucet(const QString& soubor)
{
    QFile f(soubor);
    // Returns an empty array when the file cannot be opened or read; otherwise the lowercase hex
    // digest of 64 characters.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return h.result().toHex();
}
