/*
 * Reads an INI file into an ordered list of sections, each holding its lines as a key plus the raw
 * text after "=", and writes that list back whole. Every reader goes through najdi, which finds
 * the first matching key, and then through hodnota, which strips a trailing comment when the file
 * was opened with comments. Every writer first re-reads the file with nacist so that changes made
 * meanwhile are kept, then edits the list and saves through ulozit. If saving fails it re-reads
 * again, so memory never holds what the disk does not. Lines the reader cannot place are collected
 * for chybaRozboru.
 */
#include "IniSoubor.h"

#include "Slozky.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextCodec>

namespace {

// A value of a file with comments: the value and where it ends in the raw
// text (what follows is blank space and the comment).
struct RozborHodnoty {
    QString hodnota;
    qsizetype konec = 0;
};

// Skips leading blanks first. A value that opens with a quote runs to the next quote: for ` "ab;c"
// ; x` it gives ab;c, with konec just past the closing quote. Otherwise the value stops at the
// first ";" or at the end, with trailing blanks cut: for `2   ; server` the value is 2 and konec
// is 1, which points at the blanks before the comment.
RozborHodnoty rozebrat(const QString& surova)
{
    const qsizetype n = surova.size();
    qsizetype i = 0;
    while (i < n && surova.at(i).isSpace()) ++i;
    if (i < n && surova.at(i) == u'"') {
        const qsizetype z = surova.indexOf(u'"', i + 1);
        // indexOf gives -1 when there is no closing quote, which fails z > i; the text then falls
        // through and is read as unquoted, opening quote included.
        if (z > i) return {surova.mid(i + 1, z - i - 1), z + 1};
    }
    const qsizetype strednik = surova.indexOf(u';', i);
    qsizetype k = strednik < 0 ? n : strednik;
    while (k > i && surova.at(k - 1).isSpace()) --k;
    return {surova.mid(i, k - i), k};
}

// A value as a file with comments must hold it to read it back unchanged.
QString zakodovat(const QString& hodnota)
{
    // Quotes the value when rozebrat would otherwise cut it at a ";", take its leading quote as an
    // opener, or drop its leading or trailing blanks. For example, " a" is written as "\" a\"".
    if (hodnota.contains(u';') || hodnota.startsWith(u'"') || hodnota != hodnota.trimmed())
        return u'"' + hodnota + u'"';
    return hodnota;
}

} // namespace

// Loads the file at once, so a newly built object answers reads straight away; a missing file
// gives an object with no sections.
IniSoubor::IniSoubor(QString cesta, Komentare komentare) : m_cesta(std::move(cesta)), m_komentare(komentare)
{
    nacist();
}

bool IniSoubor::existuje() const { return QFile::exists(m_cesta); }

void IniSoubor::nacist()
{
    // Both lists are cleared first because nacist also runs before each write and after a failed
    // save.
    m_sekce.clear();
    m_nezarazene.clear();
    QFile f(m_cesta);
    // A missing or unreadable file leaves the lists empty, which reads as a file with no settings.
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray data = f.readAll();
    // Files written here are UTF-8; files brought from elsewhere may be Windows-1250.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    // A strict UTF-8 decode that fails means the bytes are not UTF-8. The data is then decoded as
    // Windows-1250 when Qt has that codec; otherwise the faulty UTF-8 text is kept.
    if (utf8.hasError()) {
        if (QTextCodec* c = QTextCodec::codecForName("Windows-1250")) text = c->toUnicode(data);
    }
    // A leading byte order mark is dropped so it does not stick to the first header or key.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const bool komentare = m_komentare == Komentare::ZaStrednikem;
    Sekce* aktualni = nullptr;
    int cisloRadku = 0;
    // Splitting on "\n" alone is enough, because trimmed() below removes the "\r" of CRLF line
    // ends.
    for (QString radek : text.split(u'\n')) {
        ++cisloRadku;
        radek = radek.trimmed();
        if (radek.isEmpty()) continue;
        const bool komentar = radek.startsWith(u';');
        // A header may carry a comment of its own: "[DATABASE]   ; server".
        const qsizetype strednik = komentare && !komentar ? radek.indexOf(u';') : -1;
        const QString hlavicka = strednik < 0 ? radek : radek.left(strednik).trimmed();
        if (hlavicka.startsWith(u'[') && hlavicka.endsWith(u']')) {
            // A repeated section name opens a second Sekce. najdi reads from the first one that
            // has the key, while zapsat writes into the last one of that name.
            m_sekce.push_back({hlavicka.mid(1, hlavicka.size() - 2).trimmed(), {}, false, {}});
            // radek and hlavicka both start at the "[", so the rest of radek after the header is
            // the blanks plus the comment; ulozit writes them back unchanged.
            m_sekce.back().komentarHlavicky = strednik < 0 ? QString() : radek.mid(hlavicka.size());
            aktualni = &m_sekce.back();
            continue;
        }
        const qsizetype rovnase = komentar ? -1 : radek.indexOf(u'=');
        // A line that is neither a header, a key with its value in a section,
        // nor a comment: the file says something this reader cannot place.
        if (komentare && !komentar && (!aktualni || rovnase <= 0 || hlavicka.startsWith(u'[')))
            m_nezarazene.push_back({cisloRadku, radek});
        if (!aktualni) {
            // Comments before the first section stay where they are.
            if (m_sekce.isEmpty()) m_sekce.push_back({QString(), {}, true, {}});
            m_sekce.back().radky.push_back({QString(), radek});
            continue;
        }
        // rovnase <= 0 covers comments (set to -1 above), lines without "=" and lines starting
        // with "="; all of these are stored with an empty key and written back verbatim. For
        // "NET=2 ; server" the key is NET and surova is "2 ; server", comment included.
        if (rovnase <= 0) aktualni->radky.push_back({QString(), radek});
        else aktualni->radky.push_back({radek.left(rovnase).trimmed(), radek.mid(rovnase + 1)});
    }
}

QString IniSoubor::chybaRozboru() const
{
    // Only the first unplaced line is reported. The list is filled only for a file with comments,
    // so any other file always gives an empty string here.
    if (m_nezarazene.isEmpty()) return {};
    const NezarazenyRadek& r = m_nezarazene.front();
    return QStringLiteral("Soubor %1 nelze přečíst: řádek %2 „%3“ není záhlaví sekce ([SEKCE]), "
                          "klíč s hodnotou v sekci (KLIC=hodnota) ani komentář (začíná „;“).")
        .arg(m_cesta)
        .arg(r.cislo)
        .arg(r.text);
}

bool IniSoubor::ulozit() const
{
    // Rebuilds the whole text with CRLF line ends and one blank line after each section. Reading
    // drops blank lines, so repeated read-write cycles do not pile blanks up.
    QString text;
    for (const Sekce& s : m_sekce) {
        if (!s.bezHlavicky) text += u'[' + s.nazev + u']' + s.komentarHlavicky + QStringLiteral("\r\n");
        for (const Radek& r : s.radky)
            text += (r.klic.isEmpty() ? r.surova : r.klic + u'=' + r.surova) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile f(m_cesta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text.toUtf8());
    return f.commit();
}

const IniSoubor::Radek* IniSoubor::najdi(const QString& sekce, const QString& klic) const
{
    // The first match wins, with section and key both compared without regard to case. The
    // headerless section and comment lines (empty key) are never matched.
    for (const Sekce& s : m_sekce) {
        if (s.bezHlavicky || s.nazev.compare(sekce, Qt::CaseInsensitive) != 0) continue;
        for (const Radek& r : s.radky)
            if (!r.klic.isEmpty() && r.klic.compare(klic, Qt::CaseInsensitive) == 0) return &r;
    }
    return nullptr;
}

QString IniSoubor::hodnota(const Radek& r) const
{
    // Without comments the raw text after "=" is the value as it stands, blanks and ";" included.
    return m_komentare == Komentare::ZaStrednikem ? rozebrat(r.surova).hodnota : r.surova;
}

bool IniSoubor::maKlic(const QString& sekce, const QString& klic) const { return najdi(sekce, klic) != nullptr; }

QString IniSoubor::text(const QString& sekce, const QString& klic, const QString& vychozi) const
{
    const Radek* r = najdi(sekce, klic);
    return r ? hodnota(*r) : vychozi;
}

namespace {

std::optional<int> celeCislo(const QString& text)
{
    bool ok = false;
    const QString h = text.trimmed();
    // A leading "$" marks hexadecimal, so "$1F" gives 31 and "12" gives 12. An empty string, other
    // text, or a number beyond int gives nothing, because toInt then reports failure.
    const int x = h.startsWith(u'$') ? h.mid(1).toInt(&ok, 16) : h.toInt(&ok);
    return ok ? std::optional<int>(x) : std::nullopt;
}

std::optional<bool> pravdivost(const QString& text)
{
    const QString h = text.trimmed();
    if (h.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (h.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    // Accepts true or false in any case, or any whole number, where nonzero means true; "yes"
    // gives nothing.
    if (const auto x = celeCislo(h)) return *x != 0;
    return std::nullopt;
}

} // namespace

int IniSoubor::cislo(const QString& sekce, const QString& klic, int vychozi) const
{
    const Radek* r = najdi(sekce, klic);
    if (!r) return vychozi;
    // A value that is not a number falls back to vychozi without any message, unlike cisloPovinne.
    return celeCislo(hodnota(*r)).value_or(vychozi);
}

bool IniSoubor::logicka(const QString& sekce, const QString& klic, bool vychozi) const
{
    const Radek* r = najdi(sekce, klic);
    if (!r) return vychozi;
    return pravdivost(hodnota(*r)).value_or(vychozi);
}

QString IniSoubor::zpravaNeplatneHodnoty(const QString& sekce, const QString& klic, const QString& platne) const
{
    return QStringLiteral("V souboru %1 má klíč %2 v sekci [%3] neplatnou hodnotu „%4“.\r\n%5")
        .arg(m_cesta, klic, sekce, text(sekce, klic), platne);
}

std::optional<int> IniSoubor::cisloPovinne(const QString& sekce, const QString& klic) const
{
    const Radek* r = najdi(sekce, klic);
    if (!r) return std::nullopt;
    if (const auto x = celeCislo(hodnota(*r))) return x;
    // A key that is present with a bad value throws rather than falling back; only a missing key
    // gives nothing.
    throw ChybaNastaveni(zpravaNeplatneHodnoty(sekce, klic, QStringLiteral("Klíč přijímá jen celé číslo.")));
}

std::optional<bool> IniSoubor::logickaPovinna(const QString& sekce, const QString& klic) const
{
    const Radek* r = najdi(sekce, klic);
    if (!r) return std::nullopt;
    if (const auto x = pravdivost(hodnota(*r))) return x;
    throw ChybaNastaveni(zpravaNeplatneHodnoty(sekce, klic, QStringLiteral("Klíč přijímá jen 0 nebo 1.")));
}

bool IniSoubor::zapsat(const QString& sekce, const QString& klic, const QString& hodnota)
{
    nacist();   // another window may have written meanwhile
    Sekce* cil = nullptr;
    for (Sekce& s : m_sekce)
        if (!s.bezHlavicky && s.nazev.compare(sekce, Qt::CaseInsensitive) == 0) cil = &s;
    if (!cil) {
        // A section not yet in the file is appended at the end.
        m_sekce.push_back({sekce, {}, false, {}});
        cil = &m_sekce.back();
    }
    QString ciste = hodnota;
    ciste.replace(u'\r', u' ').replace(u'\n', u' ');   // one value, one line
    const bool komentare = m_komentare == Komentare::ZaStrednikem;
    // Only a file with comments needs quoting: "ab;c" is written as "\"ab;c\"" so that rozebrat
    // reads ab;c back.
    const QString zapis = komentare ? zakodovat(ciste) : ciste;
    bool nalezen = false;
    // Every line with this key in the section gets the new value, not only the first.
    for (Radek& r : cil->radky)
        if (!r.klic.isEmpty() && r.klic.compare(klic, Qt::CaseInsensitive) == 0) {
            // The comment after the old value stays after the new one.
            r.surova = komentare ? zapis + r.surova.mid(rozebrat(r.surova).konec) : zapis;
            nalezen = true;
        }
    // A new key goes at the end of its section.
    if (!nalezen) cil->radky.push_back({klic, zapis});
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
    return zapsat(sekce, klic, hodnota ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniSoubor::smazatSekci(const QString& sekce)
{
    nacist();
    // Removes every section of that name with all its lines and never touches the headerless part.
    // A name that is not present still causes the file to be rewritten.
    m_sekce.erase(std::remove_if(m_sekce.begin(), m_sekce.end(),
                                 [&](const Sekce& s) {
                                     return !s.bezHlavicky && s.nazev.compare(sekce, Qt::CaseInsensitive) == 0;
                                 }),
                  m_sekce.end());
    return ulozit();
}

// Opened with comments after ";" enabled, so chybaRozboru reports unplaced lines and writes keep
// each value's comment.
IniSoubor OtevritParamIni(const Slozky& slozky) { return IniSoubor(slozky.paramIni(), IniSoubor::Komentare::ZaStrednikem); }
