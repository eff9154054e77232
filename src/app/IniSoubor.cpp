/*
 * Loads an INI file into an ordered list of sections, each holding key/value rows, and answers
 * lookups by section and key, ignoring case. Reading decodes the bytes as UTF-8 and falls back to
 * Windows-1250 when they are not valid UTF-8. Every write first reloads the file, changes the
 * in-memory copy, then rewrites the whole file through QSaveFile; if saving fails it reloads
 * again, so memory never holds a value the disk does not. Blank lines, comments and stray lines
 * are not stored, so they are gone after the next save.
 */
#include "IniSoubor.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextCodec>

// Loads at once; a missing or unreadable file just leaves no sections.
IniSoubor::IniSoubor(QString cesta) : m_cesta(std::move(cesta)) { nacist(); }

bool IniSoubor::existuje() const { return QFile::exists(m_cesta); }

void IniSoubor::nacist()
{
    // Cleared before opening, so a failed open leaves an empty state rather than the previous one.
    m_sekce.clear();
    QFile f(m_cesta);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray data = f.readAll();
    // Files written here are UTF-8; files brought from elsewhere may be Windows-1250.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    // A stateless decoder reports malformed UTF-8 through hasError. If the Windows-1250 codec is
    // not available, the UTF-8 result with replacement characters is kept.
    if (utf8.hasError()) {
        if (QTextCodec* c = QTextCodec::codecForName("Windows-1250")) text = c->toUnicode(data);
    }
    // A leading byte-order mark would stop the first "[" from being seen as a section start.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    Sekce* aktualni = nullptr;
    // Splitting on "\n" alone is enough for CRLF files, because trimmed() then removes the "\r".
    for (QString radek : text.split(u'\n')) {
        radek = radek.trimmed();
        if (radek.isEmpty() || radek.startsWith(u';')) continue;
        if (radek.startsWith(u'[') && radek.endsWith(u']')) {
            // A repeated section name becomes a second section. Lookups take the first matching
            // key across such sections; writes go to the last one.
            m_sekce.push_back({radek.mid(1, radek.size() - 2).trimmed(), {}});
            aktualni = &m_sekce.back();
            continue;
        }
        const qsizetype rovnase = radek.indexOf(u'=');
        // Lines before any section, lines without "=" and lines starting with "=" are skipped.
        if (!aktualni || rovnase <= 0) continue;
        // Only the key is trimmed again, so "a = b=c" gives key "a" and value " b=c".
        aktualni->radky.push_back({radek.left(rovnase).trimmed(), radek.mid(rovnase + 1)});
    }
}

bool IniSoubor::ulozit() const
{
    QString text;
    for (const Sekce& s : m_sekce) {
        // Written with CRLF line ends and a blank line after each section.
        text += u'[' + s.nazev + QStringLiteral("]\r\n");
        for (const Radek& r : s.radky) text += r.klic + u'=' + r.hodnota + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    // QSaveFile writes to a temporary file, and commit() replaces the target only when everything
    // went well.
    QSaveFile f(m_cesta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text.toUtf8());
    return f.commit();
}

const IniSoubor::Radek* IniSoubor::najdi(const QString& sekce, const QString& klic) const
{
    for (const Sekce& s : m_sekce) {
        if (s.nazev.compare(sekce, Qt::CaseInsensitive) != 0) continue;
        for (const Radek& r : s.radky)
            if (r.klic.compare(klic, Qt::CaseInsensitive) == 0) return &r;
    }
    return nullptr;
}

bool IniSoubor::maKlic(const QString& sekce, const QString& klic) const { return najdi(sekce, klic) != nullptr; }

QString IniSoubor::text(const QString& sekce, const QString& klic, const QString& vychozi) const
{
    const Radek* r = najdi(sekce, klic);
    return r ? r->hodnota : vychozi;
}

int IniSoubor::cislo(const QString& sekce, const QString& klic, int vychozi) const
{
    const Radek* r = najdi(sekce, klic);
    if (!r) return vychozi;
    bool ok = false;
    const QString h = r->hodnota.trimmed();
    // A "$" prefix means hexadecimal, so "$1F" gives 31. Text that does not parse returns the
    // default.
    const int x = h.startsWith(u'$') ? h.mid(1).toInt(&ok, 16) : h.toInt(&ok);
    return ok ? x : vychozi;
}

bool IniSoubor::logicka(const QString& sekce, const QString& klic, bool vychozi) const
{
    const Radek* r = najdi(sekce, klic);
    if (!r) return vychozi;
    const QString h = r->hodnota.trimmed();
    // "TRUE" or "false" in any case, or any integer, where nonzero is true ("2" gives true). Other
    // text such as "yes" gives the default.
    if (h.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (h.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const int x = h.toInt(&ok);
    return ok ? x != 0 : vychozi;
}

bool IniSoubor::zapsat(const QString& sekce, const QString& klic, const QString& hodnota)
{
    nacist();   // another window may have written meanwhile
    Sekce* cil = nullptr;
    for (Sekce& s : m_sekce)
        if (s.nazev.compare(sekce, Qt::CaseInsensitive) == 0) cil = &s;
    if (!cil) {
        m_sekce.push_back({sekce, {}});
        cil = &m_sekce.back();
    }
    QString ciste = hodnota;
    ciste.replace(u'\r', u' ').replace(u'\n', u' ');   // one value, one line
    bool nalezen = false;
    for (Radek& r : cil->radky)
        if (r.klic.compare(klic, Qt::CaseInsensitive) == 0) {
            r.hodnota = ciste;
            nalezen = true;
        }
    if (!nalezen) cil->radky.push_back({klic, ciste});
    if (ulozit()) return true;
    nacist();   // what is not on disk is not a setting
    return false;
}

bool IniSoubor::zapsatCislo(const QString& sekce, const QString& klic, int hodnota)
{
    return zapsat(sekce, klic, QString::number(hodnota));
}

bool IniSoubor::zapsatLogickou(const QString& sekce, const QString& klic, bool hodnota)
{
    // Stored as "1" or "0", which logicka reads back through its integer branch.
    return zapsat(sekce, klic, hodnota ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniSoubor::smazatSekci(const QString& sekce)
{
    // Reloads first, like zapsat, then drops every section matching the name in any case. The file
    // is rewritten even when nothing matched.
    nacist();
    m_sekce.erase(std::remove_if(m_sekce.begin(), m_sekce.end(),
                                 [&](const Sekce& s) { return s.nazev.compare(sekce, Qt::CaseInsensitive) == 0; }),
                  m_sekce.end());
    return ulozit();
}
