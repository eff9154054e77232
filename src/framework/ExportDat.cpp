/*
 * Turns list rows into the bytes of a CSV, TXT or XML file, or into a spreadsheet through
 * ZapisXlsx. ZapisExportu converts each value once into its own byte buffer, using a Windows-1250
 * look-up table built on first use, and hands that buffer to a QIODevice between records.
 * Exportovat drives it over a QBuffer, and ExportovatDoSouboru drives it over a file. The calls
 * must come in this order: the constructor (captions or XML head), bunka for each value,
 * konecRadku after each record, and dokoncit once. A file export writes to "<name>.part", and
 * CastecnySoubor deletes that file on every exit that comes before the final rename.
 */
#include "ExportDat.h"

#include "data/Decimal.h"
#include "data/fb/Fb.h"
#include "framework/Sesit.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTextCodec>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// konecRadku hands the buffer to the device once it holds this many bytes. The constructor
// allocates 64 KiB more, so the record that crosses the mark is usually appended without growing
// the buffer.
constexpr qsizetype kVelikostBufferu = 1 << 20;   // bytes handed to the device at a time

// The codec is looked up once. If Qt has none under that name, the static stays null and every
// call throws, so no text is written unconverted.
QTextCodec& codec1250()
{
    static QTextCodec* c = QTextCodec::codecForName("Windows-1250");
    if (!c) throw std::runtime_error("Windows-1250 codec missing");
    return *c;
}

// Windows-1250 byte of every BMP character: built once from the code page's
// 256 bytes, so a character is converted by one look-up instead of a codec
// call. kNelze: the code page cannot hold it; kVypustit: the codec writes
// nothing for it (the byte order mark).
constexpr quint16 kNelze = 0x100;
constexpr quint16 kVypustit = 0x200;

// Each byte from 0 to 255 is decoded on its own. A byte that gives exactly one character other
// than U+FFFD stores itself at that character's UTF-16 value, and the rest of the table stays
// kNelze. Characters above U+FFFF have no entry, so callers test z < 0x10000 first. The static
// local is built once, on the first call.
const std::array<quint16, 0x10000>& tabulka1250()
{
    static const std::array<quint16, 0x10000> t = [] {
        std::array<quint16, 0x10000> a;
        a.fill(kNelze);
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString u = codec1250().toUnicode(&c, 1);
            if (u.size() == 1 && u.front() != QChar::ReplacementCharacter) a[u.front().unicode()] = quint16(b);
        }
        // This is set after the loop, so it overrides any byte that the codec decoded to U+FEFF.
        a[0xFEFF] = kVypustit;
        return a;
    }();
    return t;
}

// U+FEFF counts as fitting here because its entry is kVypustit, not kNelze; XmlZnacka therefore
// excludes it separately.
bool vejdeSe(char32_t znak)
{
    return znak < 0x10000 && tabulka1250()[znak] != kNelze;
}

// Covers the C0 controls (tab, CR and LF included), DEL and the C1 range.
bool jeRidici(char32_t znak) { return znak < 0x20 || (znak >= 0x7F && znak <= 0x9F); }

// The next code point of s from i (i moves past it); a lone surrogate gives
// the replacement character.
char32_t dalsiZnak(QStringView s, qsizetype& i)
{
    const char16_t c = s[i++].unicode();
    if (QChar::isHighSurrogate(c) && i < s.size() && QChar::isLowSurrogate(s[i].unicode()))
        return QChar::surrogateToUcs4(c, s[i++].unicode());
    // A high surrogate at the end, or one not followed by a low surrogate, advances i by one only,
    // so the next unit is decoded on its own. A lone low surrogate also gives U+FFFD.
    if (QChar::isSurrogate(c)) return QChar::ReplacementCharacter;
    return c;
}

// "&#<code>;" into out, which has room for 11 bytes; the bytes written.
int reference(char* out, char32_t z)
{
    // Digits come out least significant first and are copied back in reverse: z = 1234 gives
    // cislice "4321" and out "&#1234;", and the function returns 7. The largest code point has
    // seven digits, so eight places and eleven output bytes are enough.
    char cislice[8];
    int n = 0;
    do {
        cislice[n++] = char('0' + z % 10);
        z /= 10;
    } while (z);
    int i = 0;
    out[i++] = '&';
    out[i++] = '#';
    while (n) out[i++] = cislice[--n];
    out[i++] = ';';
    return i;
}

// XML 1.0 (fifth edition) name characters; ':' is left out so that a
// namespace-aware reader takes the file too.
bool zacatekJmena(char32_t z)
{
    // Code points from 0x10000 up qualify here, but XmlZnacka still turns them into "_" because
    // vejdeSe rejects them.
    return (z >= u'A' && z <= u'Z') || (z >= u'a' && z <= u'z') || z == u'_' || (z >= 0xC0 && z <= 0xD6) ||
           (z >= 0xD8 && z <= 0xF6) || (z >= 0xF8 && z <= 0x2FF) || (z >= 0x370 && z <= 0x37D) ||
           (z >= 0x37F && z <= 0x1FFF) || (z >= 0x200C && z <= 0x200D) || (z >= 0x2070 && z <= 0x218F) ||
           (z >= 0x2C00 && z <= 0x2FEF) || (z >= 0x3001 && z <= 0xD7FF) || (z >= 0xF900 && z <= 0xFDCF) ||
           (z >= 0xFDF0 && z <= 0xFFFD) || (z >= 0x10000 && z <= 0xEFFFF);
}

// Adds the characters allowed after the first one: "-", ".", digits, the middle dot and combining
// marks.
bool znakJmena(char32_t z)
{
    return zacatekJmena(z) || z == u'-' || z == u'.' || (z >= u'0' && z <= u'9') || z == 0xB7 ||
           (z >= 0x300 && z <= 0x36F) || (z >= 0x203F && z <= 0x2040);
}

char oddelovacZnak(Oddelovac o)
{
    switch (o) {
    case Oddelovac::Strednik: return ';';
    case Oddelovac::Tabelator: return '\t';
    case Oddelovac::Pomlcka: return '-';
    }
    // Reached only for a value outside the three enumerators.
    return ';';
}

// A failed write of the device; the file export names the file.
struct ChybaZapisu : std::runtime_error {
    ChybaZapisu() : std::runtime_error("zápis selhal") {}
};

// The message names the file the user chose, not the ".part" file actually being written.
std::runtime_error chybaSouboru(const QString& soubor)
{
    return std::runtime_error(QStringLiteral("Soubor %1 nelze zapsat").arg(soubor).toStdString());
}

// Expects n in 0..99. datumText writes a year as two pairs, so 2019 becomes "20" and "19".
void dvojcisli(QString& s, int n)
{
    s += QChar(u'0' + n / 10);
    s += QChar(u'0' + n % 10);
}

// "dd.MM.yyyy" without parsing a format each time; other years through Qt.
bool datumText(const QDate& d, QString& out)
{
    // The check comes before any append, so on false out is unchanged and the caller can fall back
    // to QDate::toString.
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999) return false;
    dvojcisli(out, d.day());
    out += u'.';
    dvojcisli(out, d.month());
    out += u'.';
    dvojcisli(out, d.year() / 100);
    dvojcisli(out, d.year() % 100);
    return true;
}

} // namespace

// Works on code points, so a surrogate pair becomes a single "_". For example, "1. sloupec" keeps
// "1" and ".", turns the space into "_", and because "1" cannot start a name the result is
// "_1._sloupec". An empty caption gives "_".
QString XmlZnacka(const QString& titulek)
{
    QString out;
    for (char32_t z : titulek.toUcs4()) {
        if (z == u' ') out += u'_';
        else if (znakJmena(z) && vejdeSe(z) && z != 0xFEFF) out += QString::fromUcs4(&z, 1);
        else out += u'_';
    }
    // front() is a whole character here, because every character kept above lies in the BMP.
    if (out.isEmpty() || !zacatekJmena(out.front().unicode())) out.prepend(u'_');
    return out;
}

QString TextHodnotyExportu(const QVariant& v)
{
    // Null and invalid variants both give an empty string.
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.userType()) {
    case QMetaType::Int: return QString::number(v.toInt());
    case QMetaType::LongLong: return QString::number(v.toLongLong());
    case QMetaType::QString: return v.toString();
    case QMetaType::QDate: {
        QString s;
        s.reserve(10);
        if (datumText(v.toDate(), s)) return s;
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        QString s;
        s.reserve(19);
        // The fast path needs a valid date in 1000..9999 and a valid time. Milliseconds are
        // dropped on both paths, so 14:05:09.750 gives "14:05:09".
        if (datumText(dt.date(), s) && dt.time().isValid()) {
            const QTime t = dt.time();
            s += u' ';
            dvojcisli(s, t.hour());
            s += u':';
            dvojcisli(s, t.minute());
            s += u':';
            dvojcisli(s, t.second());
            return s;
        }
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    default: break;
    }
    // Decimal is tested after the switch because qMetaTypeId<Decimal>() is a runtime value and
    // cannot be a case label. Any other type falls through to QVariant::toString.
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toString();
    return v.toString();
}

// --- ZapisExportu -----------------------------------------------------------

ZapisExportu::ZapisExportu(TypExportu typ, Oddelovac oddelovac, const QStringList& titulky, QIODevice& cil)
    : m_typ(typ), m_oddelovac(oddelovacZnak(oddelovac)), m_sloupcu(int(titulky.size())), m_cil(cil)
{
    // Spreadsheets go through ZapisXlsx in ExportovatDoSouboru; this writer only produces text
    // bytes.
    if (typ == TypExportu::Xlsx || typ == TypExportu::Ods) throw std::logic_error("spreadsheets are no text export");
    m_buf.resize(kVelikostBufferu + 64 * 1024);
    if (typ == TypExportu::Xml) {
        // Element names are converted once, here. Every character XmlZnacka keeps fits
        // Windows-1250, so nothing is lost.
        for (const QString& t : titulky) m_znacky << codec1250().fromUnicode(XmlZnacka(t));
        pripojit("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<rows>\r\n");
    } else {
        // Every caption is followed by the separator, the last one included, just as each data
        // value is: captions "A" and "B" with ";" give "A;B;" followed by CR LF.
        for (const QString& t : titulky) {
            zapsatText(t);
            pripojit(&m_oddelovac, 1);
        }
        pripojit("\r\n");
    }
}

void ZapisExportu::rezervovat(qsizetype bajtu)
{
    // Growing to at least double the size keeps repeated appends cheap. A resize may move the
    // data, so a pointer into m_buf is taken only after the last rezervovat of a step.
    if (m_delka + bajtu > m_buf.size()) m_buf.resize(std::max(m_buf.size() * 2, m_delka + bajtu));
}

void ZapisExportu::pripojit(const char* text, qsizetype delka)
{
    rezervovat(delka);
    std::memcpy(m_buf.data() + m_delka, text, size_t(delka));
    m_delka += delka;
}

void ZapisExportu::zapsatText(QStringView s)
{
    // At most two bytes per UTF-16 unit (a doubled quote) and the two quotes.
    rezervovat(2 * s.size() + 2);
    const auto& t = tabulka1250();
    const bool csv = m_typ == TypExportu::Csv;
    bool uvozovky = false;
    // Quoting is decided before the first byte is written, because the opening quote must precede
    // the value. Only CSV quotes: in TXT a quote is written once and a separator inside a value
    // stays as it is. With the "-" separator every hyphen forces quoting, so 2019-03 is written
    // enclosed in quotes.
    if (csv)
        for (QChar c : s)
            if (c == QLatin1Char(m_oddelovac) || c == u'"' || c == u'\r' || c == u'\n') {
                uvozovky = true;
                break;
            }
    if (uvozovky) znak('"');
    for (qsizetype i = 0; i < s.size();) {
        const char16_t c = s[i].unicode();
        // This branch also doubles a quote inside a quoted value, so a"b becomes "a""b".
        if (c >= 0x20 && c < 0x7F) {   // printable ASCII, the common case
            if (uvozovky && c == u'"') znak('"');
            znak(char(c));
            ++i;
            continue;
        }
        // Surrogate pairs are combined here. An unpaired surrogate becomes U+FFFD, which the table
        // does not hold, so it is written as "?". TXT drops every control character, so a, tab, b
        // becomes "ab".
        const char32_t z = dalsiZnak(s, i);
        if (jeRidici(z)) {
            // A quoted CSV value keeps its line breaks; a tab never breaks a
            // CSV cell (it is quoted when it is the separator).
            if (csv && (z == u'\t' || z == u'\r' || z == u'\n')) znak(char(z));
            continue;
        }
        // A code point above U+FFFF gives a single "?" for its two UTF-16 units.
        const quint16 b = z < 0x10000 ? t[z] : kNelze;
        if (b == kVypustit) continue;
        if (b == kNelze) znak('?');
        else {
            if (uvozovky && z == u'"') znak('"');
            znak(char(b));
        }
    }
    if (uvozovky) znak('"');
}

// &, < and > as character references; tabs and line breaks as references
// too (a value stays on its line); other control characters, which XML cannot
// carry, removed; what Windows-1250 cannot hold as a numeric reference.
void ZapisExportu::zapsatXml(QStringView s)
{
    // A reference takes at most 8 bytes per UTF-16 unit ("&#65533;"; a
    // surrogate pair gives at most "&#1114111;").
    rezervovat(8 * s.size());
    // Markup characters and tab, CR and LF become references before the control-character test, so
    // they survive while other controls are dropped. For example, "a<b" becomes "a&#60;b". Quotes
    // need no escaping in element text.
    const auto& t = tabulka1250();
    for (qsizetype i = 0; i < s.size();) {
        const char32_t z = dalsiZnak(s, i);
        if (z == u'&' || z == u'<' || z == u'>' || z == u'\t' || z == u'\n' || z == u'\r') {
            m_delka += reference(m_buf.data() + m_delka, z);
            continue;
        }
        // U+FFFE and U+FFFF are not XML characters, so they are dropped like the controls.
        if (jeRidici(z) || z == 0xFFFE || z == 0xFFFF) continue;
        const quint16 b = z < 0x10000 ? t[z] : kNelze;
        if (b == kVypustit) continue;
        // For example, U+1F600 becomes "&#128512;", and a lone surrogate becomes "&#65533;".
        if (b == kNelze) m_delka += reference(m_buf.data() + m_delka, z);
        else znak(char(b));
    }
}

void ZapisExportu::zapsatZnacku(int sloupec, bool konec)
{
    // m_znacky holds one name per caption, and bunka keeps sloupec below m_sloupcu, so at() stays
    // in range.
    pripojit(konec ? "</" : "<", konec ? 2 : 1);
    pripojit(m_znacky.at(sloupec));
    pripojit(">", 1);
}

void ZapisExportu::bunka(QStringView hodnota)
{
    // Values beyond the caption count are ignored, so a record never gains a column; the first
    // value of an XML record opens its row element.
    if (m_sloupec >= m_sloupcu) return;
    if (m_typ == TypExportu::Xml) {
        if (m_sloupec == 0) pripojit("<row>\r\n");
        zapsatZnacku(m_sloupec, false);
        zapsatXml(hodnota);
        zapsatZnacku(m_sloupec, true);
        pripojit("\r\n");
    } else {
        zapsatText(hodnota);
        pripojit(&m_oddelovac, 1);
    }
    ++m_sloupec;
}

// Missing values are written as empty cells, so every record has one cell per caption. With no
// captions at all, the XML branch still opens the row element itself.
void ZapisExportu::konecRadku()
{
    while (m_sloupec < m_sloupcu) bunka({});
    if (m_typ == TypExportu::Xml) {
        if (m_sloupcu == 0) pripojit("<row>\r\n");
        pripojit("</row>\r\n");
    } else {
        pripojit("\r\n");
    }
    m_sloupec = 0;
    ++m_pocet;
    // The buffer is flushed only at record boundaries.
    if (m_delka >= kVelikostBufferu) vyprazdnit();
}

void ZapisExportu::vyprazdnit()
{
    if (m_delka == 0) return;
    // A short write throws ChybaZapisu and leaves m_delka unchanged.
    if (m_cil.write(m_buf.constData(), m_delka) != m_delka) throw ChybaZapisu();
    m_delka = 0;
}

void ZapisExportu::dokoncit()
{
    // Without this call the last buffer never reaches the device. A second call would add another
    // closing rows tag in XML.
    if (m_typ == TypExportu::Xml) pripojit("</rows>\r\n");
    vyprazdnit();
}

QByteArray Exportovat(TypExportu typ, Oddelovac oddelovac, const QStringList& titulky,
                      const QVector<QStringList>& radky, int* pocet)
{
    // The bytes stay in memory: the QBuffer writes into obsah, and ChybaZapisu is not caught here.
    // pocet receives the number of records; for an empty radky it is 0, and the result holds only
    // the caption line or the XML head and foot.
    QByteArray obsah;
    QBuffer buffer(&obsah);
    buffer.open(QIODevice::WriteOnly);
    ZapisExportu z(typ, oddelovac, titulky, buffer);
    for (const QStringList& radek : radky) {
        for (const QString& h : radek) z.bunka(h);
        z.konecRadku();
    }
    z.dokoncit();
    if (pocet) *pocet = z.pocet();
    buffer.close();
    return obsah;
}

QString TextExportu(qint64 pocet) { return QStringLiteral("Celkem exportováno %1 záznamů").arg(pocet); }

// --- XLSX -------------------------------------------------------------------

namespace {

// The most rows a sheet holds, the caption row included.
constexpr qint64 kRadkuListu = LXW_ROW_MAX;

// The grid's rows into the shared spreadsheet writer: the bold caption row,
// then one row per record with each value by its column's type.
class ZapisXlsx {
public:
    ZapisXlsx(const QString& cesta, const QVector<SloupecExportu>& sloupce, DruhSesitu druh)
        : m_sesit(NovySesit(druh, cesta))
    {
        // Widths are set first, and a negative grid width becomes 0. The captions take row 0, so
        // data rows start at row 1.
        for (int c = 0; c < sloupce.size(); ++c) m_sesit->sirkaSloupce(c, std::max(sloupce[c].sirka, 0));
        for (int c = 0; c < sloupce.size(); ++c) m_sesit->text(0, c, sloupce[c].titulek, true);
    }

    void dalsiRadek()
    {
        // m_radek is incremented before each record, so the first record lands in row 1. The
        // record that would reach kRadkuListu throws instead of being written.
        if (++m_radek >= kRadkuListu)
            throw std::runtime_error(QStringLiteral("Seznam má více záznamů, než pojme list sešitu Excel "
                                                    "(1 048 575). Exportujte jej do CSV.")
                                         .toStdString());
    }

    void bunka(int c, const QVariant& v, fb::TypSloupce typ, int mista)
    {
        // A null value leaves the cell empty rather than writing an empty string.
        if (!v.isValid() || v.isNull()) return;
        const int r = int(m_radek);
        switch (typ) {
        case fb::TypSloupce::Cele:
        case fb::TypSloupce::VelkeCele: m_sesit->cislo(r, c, double(v.toLongLong())); return;
        case fb::TypSloupce::Realne: m_sesit->cislo(r, c, v.toDouble()); return;
        // The decimal goes to the sheet as a double, with a number format built from the column's
        // places.
        case fb::TypSloupce::Desetinne: m_sesit->cislo(r, c, v.value<Decimal>().toDouble(), formatDesetinny(mista)); return;
        case fb::TypSloupce::Logicky: m_sesit->logicka(r, c, v.toBool()); return;
        case fb::TypSloupce::Datum: {
            const QDate d = v.toDate();
            // A date outside 1900..9999 breaks out of the switch and is written as text by
            // TextHodnotyExportu, for example "31.12.1899".
            if (d.year() < 1900 || d.year() > 9999) break;
            m_sesit->datum(r, c, QDateTime(d, QTime(0, 0)), "d.m.yyyy");
            return;
        }
        case fb::TypSloupce::CasoveRazitko: {
            const QDateTime dt = v.toDateTime();
            if (dt.date().year() < 1900 || dt.date().year() > 9999) break;
            m_sesit->datum(r, c, dt, "d.m.yyyy h:mm:ss");
            return;
        }
        case fb::TypSloupce::Cas: m_sesit->cislo(r, c, Sesit::zlomekDne(v.toTime()), "h:mm:ss"); return;
        default: break;
        }
        // Texts, and any type the switch does not handle, are written as text.
        m_sesit->text(r, c, TextHodnotyExportu(v));
    }

    void dokoncit() { m_sesit->dokoncit(); }

private:
    // Money (four places) with two; other NUMERIC columns with their own places.
    static QByteArray formatDesetinny(int mista)
    {
        // Places outside 0..18 count as four. For example, 4 or 2 give "#,##0.00", 0 gives "0" (no
        // grouping), and 3 gives "#,##0.000".
        if (mista < 0 || mista > 18) mista = 4;
        return mista == 4 ? QByteArray("#,##0.00") : mista == 0 ? QByteArray("0") : "#,##0." + QByteArray(mista, '0');
    }

    std::unique_ptr<Sesit> m_sesit;
    qint64 m_radek = 0;
};

// Removes the partial file unless the export reached its end.
struct CastecnySoubor {
    QString cesta;
    bool hotovo = false;
    ~CastecnySoubor()
    {
        // hotovo is set only after the rename, so any return or exception before it removes the
        // ".part" file. After the rename, nothing is left under that path.
        if (!hotovo) QFile::remove(cesta);
    }
};

} // namespace

VysledekExportu ExportovatDoSouboru(fb::Transakce& tr, const QString& select, TypExportu typ, Oddelovac oddelovac,
                                    const QVector<SloupecExportu>& sloupce, const QString& soubor,
                                    const std::function<bool(qint64)>& prubeh)
{
    VysledekExportu v;
    // Declared first, so it is destroyed last: after the query, the workbook writer and the QFile,
    // which means the removal finds the file closed.
    CastecnySoubor cast{soubor + QStringLiteral(".part")};
    std::unique_ptr<fb::Prikaz> q;
    std::vector<int> indexy;
    // An empty select runs no query. The file then gets only its captions, or a sheet holding only
    // the caption row.
    if (!select.trimmed().isEmpty()) {
        q = std::make_unique<fb::Prikaz>(tr, select);
        q->otevrit();
        for (const SloupecExportu& s : sloupce) indexy.push_back(q->indexSloupce(s.pole));
    }
    const auto pokracovat = [&](qint64 n) { return !prubeh || prubeh(n); };
    try {
        if (typ == TypExportu::Xlsx || typ == TypExportu::Ods) {
            std::vector<fb::TypSloupce> typy;
            std::vector<int> mista;
            for (int i : indexy) {
                // A column whose index is below zero is typed Jiny and never written, so its cell
                // stays empty.
                typy.push_back(i < 0 ? fb::TypSloupce::Jiny : q->typSloupce(i));
                mista.push_back(i < 0 ? 0 : q->desetinnaMistaSloupce(i));
            }
            ZapisXlsx x(cast.cesta, sloupce, typ == TypExportu::Ods ? DruhSesitu::Ods : DruhSesitu::Xlsx);
            // A cancel before the first row still returns through cast's destructor, which removes
            // the ".part" file.
            if (!pokracovat(0)) return {0, true};
            while (q && q->dalsi()) {
                x.dalsiRadek();
                for (size_t c = 0; c < indexy.size(); ++c)
                    if (indexy[c] >= 0) x.bunka(int(c), q->hodnota(indexy[c]), typy[c], mista[c]);
                // The progress callback runs every 256 rows: (++v.pocet & 255) == 0 holds at 256,
                // 512 and so on.
                if ((++v.pocet & 255) == 0 && !pokracovat(v.pocet)) return {v.pocet, true};
            }
            x.dokoncit();
        } else {
            QFile f(cast.cesta);
            // Unbuffered: the export's own buffer goes to the file as it is.
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) throw ChybaZapisu();
            QStringList titulky;
            for (const SloupecExportu& s : sloupce) titulky << s.titulek;
            ZapisExportu z(typ, oddelovac, titulky, f);
            if (!pokracovat(0)) return {0, true};
            while (q && q->dalsi()) {
                // A field missing from the result is written as an empty value, so the columns
                // stay aligned.
                for (int i : indexy) z.bunka(i < 0 ? QString() : TextHodnotyExportu(q->hodnota(i)));
                z.konecRadku();
                if ((z.pocet() & 255) == 0 && !pokracovat(z.pocet())) return {z.pocet(), true};
            }
            z.dokoncit();
            v.pocet = z.pocet();
            // A failed flush or close throws just as a failed write does, so the rename below is
            // never reached.
            if (!f.flush()) throw ChybaZapisu();
            f.close();
            if (f.error() != QFileDevice::NoError) throw ChybaZapisu();
        }
    } catch (const ChybaZapisu&) {
        // Only write and workbook errors are replaced by a message naming the file. Database
        // errors propagate as they are, and the ".part" file is removed either way.
        throw chybaSouboru(soubor);
    } catch (const ChybaSesitu&) {
        throw chybaSouboru(soubor);
    }
    // The cursor is closed before the rename. On the early returns and throws above, the
    // unique_ptr destroys the Prikaz instead.
    if (q) q->zavrit();
    // rename() puts the complete file in place of any old one in one step.
    if (std::rename(QFile::encodeName(cast.cesta).constData(), QFile::encodeName(soubor).constData()) != 0)
        throw chybaSouboru(soubor);
    cast.hotovo = true;
    return v;
}
