/*
 * Writes a one-sheet spreadsheet file in XLSX or ODS form behind one Sesit interface. NovySesit
 * picks the implementation; the caller then sets column widths, writes cells and finally calls
 * dokoncit. XLSX goes through libxlsxwriter, while ODS is built by hand as XML and streamed into a
 * zip archive through ZipArchiv over minizip. The shared helpers turn dates into spreadsheet
 * serial numbers and strip cell text of characters neither format can hold. If an object is
 * destroyed before dokoncit succeeds, the partly written file is removed.
 */
#include "Sesit.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QVector>

#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace {

// The longest text one cell may hold, counted in UTF-16 code units; longer text is cut to this
// length.
constexpr qsizetype kZnakuBunky = 32767;

bool jeRidici(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

} // namespace

// ---- common ---------------------------------------------------------------------

double Sesit::seriovyDen(const QDate& d)
{
    // Day 1 is 1 January 1900; the spreadsheet counts a 29 February 1900 that
    // never was, so from March 1900 on the serial number is one higher.
    static const QDate nula(1899, 12, 30);
    // Worked numbers: 1 January 1900 is 2 days after the zero date, and minus one gives 1. 1 March
    // 1900 is 61 days after it and stays 61, the serial the spreadsheet gives that day.
    qint64 n = nula.daysTo(d);
    if (d < QDate(1900, 3, 1)) --n;
    return double(n);
}

// The time as a fraction of a 24-hour day: 12:00:00 gives 43 200 000 ms / 86 400 000 = 0.5. An
// invalid time adds nothing.
double Sesit::zlomekDne(const QTime& t) { return t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0; }

QString Sesit::textBunky(const QString& s)
{
    // Most cells hold nothing to change: the text as it is.
    bool prosty = s.size() <= kZnakuBunky;
    // Fast path. Any control character other than tab and newline, any surrogate (even a valid
    // pair), U+FFFE or U+FFFF, or an overlong text sends the string through the rewrite below.
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7F && u <= 0x9F) || QChar::isSurrogate(u) || u >= 0xFFFE) {
            prosty = false;
            break;
        }
    }
    if (prosty) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        const char16_t c = s[i].unicode();
        // CR and CR LF both become a single LF, so "a\r\nb" and "a\rb" both give "a\nb".
        if (c == u'\r') {
            out += u'\n';
            i += (i + 1 < s.size() && s[i + 1] == u'\n') ? 2 : 1;
        } else if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            out += s[i];
            out += s[i + 1];
            i += 2;
        } else {
            ++i;
            // Dropped here: lone surrogates, control characters other than tab and newline, and
            // the noncharacters U+FFFE and U+FFFF.
            if (QChar::isSurrogate(c) || (jeRidici(c) && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF) continue;
            out += QChar(c);
        }
    }
    if (out.size() > kZnakuBunky) {
        out.truncate(kZnakuBunky);
        // The cut could fall between the two halves of a surrogate pair. The orphaned high half is
        // then removed, leaving 32766 units.
        if (out.back().isHighSurrogate()) out.chop(1);
    }
    return out;
}

QByteArray XmlText(QStringView s)
{
    // Most texts need nothing replaced: printable characters without markup.
    bool prosty = s.size() <= kZnakuBunky;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Unlike textBunky, this test also sends tab and newline to the slow path, together with
        // the markup characters that need escaping.
        if (u < 0x20 || u == u'&' || u == u'<' || u == u'>' || u == u'"' || (u >= 0x7F && u <= 0x9F) || QChar::isSurrogate(u) ||
            u >= 0xFFFE) {
            prosty = false;
            break;
        }
    }
    if (prosty) return s.toUtf8();
    // Cleaning comes before escaping, so escaping works on the CR-normalised, truncated text. The
    // 32767 limit applies before escaping, and the escaped output may be longer.
    const QString cisty = Sesit::textBunky(s.toString());
    QString out;
    out.reserve(cisty.size() + 8);
    for (QChar c : cisty) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out.toUtf8();
}

// ---- XLSX -----------------------------------------------------------------------

namespace {

class SesitXlsx : public Sesit {
public:
    SesitXlsx(const QString& cesta, const QString& list) : m_cesta(cesta)
    {
        lxw_workbook_options o{};
        o.constant_memory = LXW_TRUE;   // rows go to a temporary file as they come
        const QByteArray jmeno = QFile::encodeName(cesta);
        m_wb = workbook_new_opt(jmeno.constData(), &o);
        if (!m_wb) throw ChybaSesitu();
        m_ws = workbook_add_worksheet(m_wb, list.toUtf8().constData());
        if (!m_ws) throw ChybaSesitu();
    }
    ~SesitXlsx() override
    {
        // m_wb is still set only when dokoncit was never reached, so an abandoned export leaves no
        // file behind.
        if (m_wb) {
            lxw_workbook_free(m_wb);   // an unfinished workbook: nothing is written
            QFile::remove(m_cesta);
        }
    }

    void sirkaSloupce(int c, double px) override
    {
        // Widths are rounded to whole pixels, and negative values become 0. The same column is
        // passed as both the first and the last of the range.
        worksheet_set_column_pixels(m_ws, lxw_col_t(c), lxw_col_t(c), std::max(0, int(std::lround(px))), nullptr);
    }
    void text(int r, int c, const QString& t, bool tucne) override
    {
        const QByteArray b = textBunky(t).toUtf8();
        // A text that cleans down to nothing writes no cell, so the cell stays blank instead of
        // holding an empty string.
        if (!b.isEmpty()) worksheet_write_string(m_ws, lxw_row_t(r), lxw_col_t(c), b.constData(), format({}, tucne));
    }
    void cislo(int r, int c, double h, const QByteArray& f, bool tucne, const QString&) override
    {
        worksheet_write_number(m_ws, lxw_row_t(r), lxw_col_t(c), h, format(f, tucne));
    }
    void datum(int r, int c, const QDateTime& d, const QByteArray& f, bool tucne) override
    {
        // Dates the serial numbering cannot show (invalid, before 1900, after 9999) are written as
        // text in dd.MM.yyyy hh:mm:ss.
        if (!d.date().isValid() || d.date().year() < 1900 || d.date().year() > 9999) {
            text(r, c, d.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), tucne);
            return;
        }
        // Date and time go into one number: 1 March 1900 at 12:00 is written as 61.5.
        worksheet_write_number(m_ws, lxw_row_t(r), lxw_col_t(c), seriovyDen(d.date()) + zlomekDne(d.time()), format(f, tucne));
    }
    void logicka(int r, int c, bool h) override { worksheet_write_boolean(m_ws, lxw_row_t(r), lxw_col_t(c), h, nullptr); }
    void dokoncit() override
    {
        // m_wb is cleared before closing, and workbook_close also frees the workbook. So the
        // destructor neither frees it twice nor deletes a file that was written; on failure the
        // file is removed here instead.
        lxw_workbook* wb = m_wb;
        m_wb = nullptr;
        if (workbook_close(wb) != LXW_NO_ERROR) {
            QFile::remove(m_cesta);
            throw ChybaSesitu();
        }
    }

private:
    lxw_format* format(const QByteArray& f, bool tucne)
    {
        if (f.isEmpty() && !tucne) return nullptr;
        // Cells of a column come with the same format one after another.
        if (m_posledni && tucne == m_posledniTucne && f == m_posledniKod) return m_posledni;
        // The key joins the format code and the boldness: "0.00" in bold gives "0.00|b" and in
        // plain gives "0.00|". Each pair therefore gets exactly one format object in the workbook.
        const QByteArray klic = f + (tucne ? "|b" : "|");
        auto it = m_formaty.find(klic);
        if (it == m_formaty.end()) {
            lxw_format* x = workbook_add_format(m_wb);
            if (!f.isEmpty()) format_set_num_format(x, f.constData());
            if (tucne) format_set_bold(x);
            it = m_formaty.insert(klic, x);
        }
        m_posledni = *it;
        m_posledniKod = f;
        m_posledniTucne = tucne;
        return m_posledni;
    }

    QString m_cesta;
    lxw_workbook* m_wb = nullptr;
    lxw_worksheet* m_ws = nullptr;
    QHash<QByteArray, lxw_format*> m_formaty;
    lxw_format* m_posledni = nullptr;
    QByteArray m_posledniKod;
    bool m_posledniTucne = false;
};

// ---- ODS ------------------------------------------------------------------------

// A spreadsheet format code as an OpenDocument data style (the first section,
// which is what positive and negative numbers both show here).
QByteArray stylDat(const QByteArray& jmeno, const QByteArray& kod)
{
    const QString k = QString::fromUtf8(kod).section(u';', 0, 0);
    // Any d, y or h in either case marks a date or time code. An m alone does not, since it could
    // stand for minutes or months.
    static const QRegularExpression datumove(QStringLiteral("[dyDY]|h|H"));
    QByteArray out;
    auto textovy = [&](const QString& t) {
        if (!t.isEmpty()) out += "<number:text>" + XmlText(t) + "</number:text>";
    };
    if (datumove.match(k).hasMatch()) {
        out = "<number:date-style style:name=\"" + jmeno + "\">";
        QString lit;
        bool poHodine = false;
        // Each run of one letter, in any case, forms one element. "dd.mm.yyyy hh:mm" gives day,
        // ".", month, ".", year, " ", hours, ":" and minutes, all long, because an m after an h
        // means minutes.
        for (int i = 0; i < k.size();) {
            const QChar c = k[i].toLower();
            int n = 1;
            while (i + n < k.size() && k[i + n].toLower() == c) ++n;
            const char* styl = n >= 2 ? "long" : "short";
            QByteArray prvek;
            if (c == u'd') prvek = QByteArray("<number:day number:style=\"") + styl + "\"/>";
            else if (c == u'y') prvek = QByteArray("<number:year number:style=\"") + (n >= 4 ? "long" : "short") + "\"/>";
            else if (c == u'm' && !poHodine) prvek = QByteArray("<number:month number:style=\"") + styl + "\"/>";
            else if (c == u'm') prvek = QByteArray("<number:minutes number:style=\"") + styl + "\"/>";
            else if (c == u'h') { prvek = QByteArray("<number:hours number:style=\"") + styl + "\"/>"; poHodine = true; }
            else if (c == u's') prvek = QByteArray("<number:seconds number:style=\"") + styl + "\"/>";
            if (prvek.isEmpty()) {
                // Characters outside the known letters collect as literal text. A run that starts
                // with a quote or a backslash is skipped, so the code's quotes do not appear in
                // the output.
                if (k[i] != u'"' && k[i] != u'\\') lit += k.mid(i, n);
            } else {
                textovy(lit);
                lit.clear();
                out += prvek;
                // Day, month and year end the time part, so a later m means a month again. Hours,
                // minutes and seconds keep the time part going.
                if (c != u'h' && c != u'm') poHodine = c == u's' ? poHodine : false;
            }
            i += n;
        }
        textovy(lit);
        return out + "</number:date-style>";
    }
    // Number: literal text before and after the digits.
    int zac = -1, kon = -1;
    bool vUvozovkach = false;
    // Finds the first and the last digit placeholder (# or 0) outside quoted text. Everything
    // before and after them is literal.
    for (int i = 0; i < k.size(); ++i) {
        if (k[i] == u'"') vUvozovkach = !vUvozovkach;
        if (vUvozovkach) continue;
        if (k[i] == u'#' || k[i] == u'0') {
            if (zac < 0) zac = i;
            kon = i;
        }
    }
    out = "<number:number-style style:name=\"" + jmeno + "\">";
    // A code with no placeholders becomes a plain number with at least one integer digit and no
    // literal text.
    if (zac < 0) {
        return out + "<number:number number:min-integer-digits=\"1\"/></number:number-style>";
    }
    auto literal = [](QString t) { return t.remove(u'"').remove(u'\\'); };
    // Worked example: for the code #,##0.00" ks" the digits are "#,##0.00". That gives 2 decimal
    // places, 2 at minimum, 1 minimum integer digit and grouping on, followed by the literal "
    // ks".
    const QString cisla = k.mid(zac, kon - zac + 1);
    const int tecka = int(cisla.indexOf(u'.'));
    const QString cela = tecka < 0 ? cisla : cisla.left(tecka);
    const QString des = tecka < 0 ? QString() : cisla.mid(tecka + 1);
    const int minCelych = int(cela.count(u'0'));
    const int mist = int(des.count(u'0') + des.count(u'#'));
    const int minMist = int(des.count(u'0'));
    textovy(literal(k.left(zac)));
    out += "<number:number number:decimal-places=\"" + QByteArray::number(mist) + "\" number:min-decimal-places=\"" +
           QByteArray::number(minMist) + "\" number:min-integer-digits=\"" + QByteArray::number(minCelych) + "\"" +
           (cela.contains(u',') ? " number:grouping=\"true\"" : "") + "/>";
    textovy(literal(k.mid(kon + 1)));
    return out + "</number:number-style>";
}

class SesitOds : public Sesit {
public:
    SesitOds(const QString& cesta, const QString& list) : m_zip(cesta), m_list(list)
    {
        // The mimetype entry is written first and stored uncompressed, as the OpenDocument package
        // format expects of it.
        m_zip.soubor(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", false);
        m_buf.reserve(1 << 20);
    }

    void sirkaSloupce(int c, double px) override
    {
        // Columns the caller skips get 64 px. Widths are read only by zacitObsah, so a width set
        // after the first cell has no effect.
        if (c >= m_sirky.size()) m_sirky.resize(c + 1, 64);
        m_sirky[c] = px;
    }
    void text(int r, int c, const QString& t, bool tucne) override
    {
        const QString cisty = textBunky(t);
        if (cisty.isEmpty()) return;
        bunka(r, c);
        m_buf += "<table:table-cell office:value-type=\"string\"";
        if (tucne) m_buf += " table:style-name=\"" + styl({}, true) + "\"";
        m_buf += ">";
        // Each line of the cleaned text becomes its own paragraph, which is how the cell carries
        // its line breaks.
        for (const QString& radek : cisty.split(u'\n')) m_buf += "<text:p>" + XmlText(radek) + "</text:p>";
        m_buf += "</table:table-cell>";
        konecBunky();
    }
    void cislo(int r, int c, double h, const QByteArray& f, bool tucne, const QString& zobrazeni) override
    {
        bunka(r, c);
        // The stored value has 15 significant digits. The shown paragraph is the caller's
        // formatted text, or the same number when none is given.
        m_buf += "<table:table-cell office:value-type=\"float\" office:value=\"" + QByteArray::number(h, 'g', 15) + "\"";
        if (!f.isEmpty() || tucne) m_buf += " table:style-name=\"" + styl(f, tucne) + "\"";
        m_buf += "><text:p>" + XmlText(zobrazeni.isEmpty() ? QString::number(h, 'g', 15) : zobrazeni) +
                 "</text:p></table:table-cell>";
        konecBunky();
    }
    void datum(int r, int c, const QDateTime& d, const QByteArray& f, bool tucne) override
    {
        if (!d.date().isValid() || d.date().year() < 1900 || d.date().year() > 9999) {
            text(r, c, d.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), tucne);
            return;
        }
        bunka(r, c);
        // A time of exactly midnight counts as no time: the value is a bare ISO date, and the
        // shown text leaves out the clock.
        const bool sCasem = d.time().isValid() && d.time() != QTime(0, 0);
        const QString iso = sCasem ? d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : d.date().toString(Qt::ISODate);
        m_buf += "<table:table-cell office:value-type=\"date\" office:date-value=\"" + iso.toLatin1() + "\" table:style-name=\"" +
                 styl(f.isEmpty() ? QByteArray("d.m.yyyy") : f, tucne) + "\"><text:p>" +
                 d.toString(sCasem ? QStringLiteral("d.M.yyyy H:mm:ss") : QStringLiteral("d.M.yyyy")).toUtf8() +
                 "</text:p></table:table-cell>";
        konecBunky();
    }
    void logicka(int r, int c, bool h) override
    {
        bunka(r, c);
        m_buf += QByteArray("<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"") + (h ? "true" : "false") +
                 "\"><text:p>" + (h ? "PRAVDA" : "NEPRAVDA") + "</text:p></table:table-cell>";
        konecBunky();
    }
    void dokoncit() override
    {
        // content.xml is started even when no cell was written, so an empty export still gets a
        // table.
        zacitObsah();
        if (m_radek >= 0) m_buf += "</table:table-row>";
        // With no cells, the table gets one empty row so that it is not left without rows.
        if (m_radek < 0) m_buf += "<table:table-row><table:table-cell/></table:table-row>";
        m_buf += "</table:table></office:spreadsheet></office:body></office:document-content>";
        // content.xml is finished and its zip entry closed before the other entries are added,
        // because minizip keeps only one entry open at a time.
        vyprazdnit(true);
        m_zip.ukoncit();

        // Styles are known only after all cells are written, so styles.xml comes after
        // content.xml. The data styles go first, then the cell styles that refer to them by name.
        QByteArray styly =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
            "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.2\"><office:styles>";
        styly += m_datoveStyly;
        styly += m_bunkoveStyly;
        styly += "</office:styles></office:document-styles>";
        m_zip.soubor(QStringLiteral("styles.xml"), styly);
        m_zip.soubor(QStringLiteral("meta.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" office:version=\"1.2\">"
                     "<office:meta><meta:generator>Korbato 2019</meta:generator></office:meta></office:document-meta>");
        m_zip.soubor(QStringLiteral("META-INF/manifest.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
                     "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
                     "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
                     "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                     "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
                     "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>"
                     "</manifest:manifest>");
        m_zip.zavrit();
    }

private:
    // The head of content.xml with the columns' widths, before the first row.
    void zacitObsah()
    {
        if (m_zacato) return;
        m_zacato = true;
        m_zip.zacit(QStringLiteral("content.xml"));
        m_buf += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                 "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                 "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                 "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                 "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                 "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.2\">"
                 "<office:automatic-styles>";
        // Pixels become millimetres at 96 px per inch: 96 px gives 25.40mm, and the default 64 px
        // gives 16.93mm.
        for (int c = 0; c < m_sirky.size(); ++c)
            m_buf += "<style:style style:name=\"co" + QByteArray::number(c) +
                     "\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"" +
                     QByteArray::number(m_sirky[c] * 25.4 / 96.0, 'f', 2) + "mm\"/></style:style>";
        m_buf += "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"" + XmlText(m_list) + "\">";
        for (int c = 0; c < m_sirky.size(); ++c)
            m_buf += "<table:table-column table:style-name=\"co" + QByteArray::number(c) + "\"/>";
        if (m_sirky.isEmpty()) m_buf += "<table:table-column/>";
    }

    void bunka(int r, int c)
    {
        zacitObsah();
        // Cells must come row by row, and left to right within a row. Going back throws
        // std::logic_error, because XML already written cannot be revised.
        if (r < m_radek || (r == m_radek && c < m_sloupec)) throw std::logic_error("ODS cells out of order");
        if (r > m_radek) {
            if (m_radek >= 0) m_buf += "</table:table-row>";
            // A gap becomes one repeated empty row. Going from row 2 to row 5 closes row 2, writes
            // one row repeated 2 times and opens row 5. Before the first row the count is r
            // itself, so a first cell in row 3 is preceded by 3 empty rows.
            const int prazdnych = r - m_radek - 1;
            if (prazdnych > 0 && (m_radek >= 0 || r > 0))
                m_buf += "<table:table-row table:number-rows-repeated=\"" + QByteArray::number(m_radek < 0 ? r : prazdnych) +
                         "\"><table:table-cell/></table:table-row>";
            m_buf += "<table:table-row>";
            m_radek = r;
            m_sloupec = 0;
        }
        // Skipped columns become one repeated empty cell: a cell in column 3 of a new row is
        // preceded by 3 empty cells.
        if (c > m_sloupec) {
            m_buf += "<table:table-cell table:number-columns-repeated=\"" + QByteArray::number(c - m_sloupec) + "\"/>";
        }
        // m_sloupec is the next free column, so a second write to the same cell is refused as out
        // of order.
        m_sloupec = c + 1;
    }
    void konecBunky()
    {
        if (m_buf.size() >= (1 << 20)) vyprazdnit(false);
    }
    void vyprazdnit(bool)
    {
        m_zip.zapsat(m_buf);
        m_buf.clear();
    }

    QByteArray styl(const QByteArray& format, bool tucne)
    {
        // The few formats of a report's columns, looked up without building a key.
        for (const Nedavny& n : m_nedavne)
            if (n.tucne == tucne && n.format == format) return n.jmeno;
        const QByteArray jmeno = stylPodleKlice(format, tucne);
        // Only the first eight distinct pairs are remembered, and none is ever replaced. Any other
        // pair is looked up by key each time.
        if (m_nedavne.size() < 8) m_nedavne.append({format, tucne, jmeno});
        return jmeno;
    }

    QByteArray stylPodleKlice(const QByteArray& format, bool tucne)
    {
        const QByteArray klic = format + (tucne ? "|b" : "|");
        auto it = m_styly.find(klic);
        if (it != m_styly.end()) return *it;
        // Cell styles are named ce1, ce2, ... in order of first use. Each distinct format code
        // gets one data style N1, N2, ..., which its bold and plain cell styles share.
        const QByteArray jmeno = "ce" + QByteArray::number(m_styly.size() + 1);
        QByteArray data;
        if (!format.isEmpty()) {
            auto d = m_daty.find(format);
            if (d == m_daty.end()) {
                d = m_daty.insert(format, "N" + QByteArray::number(m_daty.size() + 1));
                m_datoveStyly += stylDat(*d, format);
            }
            data = " style:data-style-name=\"" + *d + "\"";
        }
        m_bunkoveStyly += "<style:style style:name=\"" + jmeno + "\" style:family=\"table-cell\"" + data + ">";
        if (tucne) m_bunkoveStyly += "<style:text-properties fo:font-weight=\"bold\"/>";
        m_bunkoveStyly += "</style:style>";
        m_styly.insert(klic, jmeno);
        return jmeno;
    }

    ZipArchiv m_zip;
    QString m_list;
    QVector<double> m_sirky;
    QByteArray m_buf;
    bool m_zacato = false;
    int m_radek = -1;
    int m_sloupec = 0;
    QHash<QByteArray, QByteArray> m_styly;   // format|bold → cell style
    QHash<QByteArray, QByteArray> m_daty;    // format → data style
    QByteArray m_datoveStyly, m_bunkoveStyly;
    struct Nedavny {
        QByteArray format;
        bool tucne;
        QByteArray jmeno;
    };
    QVector<Nedavny> m_nedavne;
};

} // namespace

std::unique_ptr<Sesit> NovySesit(DruhSesitu druh, const QString& cesta, const QString& nazevListu)
{
    if (druh == DruhSesitu::Xlsx) return std::make_unique<SesitXlsx>(cesta, nazevListu);
    return std::make_unique<SesitOds>(cesta, nazevListu);
}

// ---- zip ------------------------------------------------------------------------

ZipArchiv::ZipArchiv(const QString& cesta) : m_cesta(cesta)
{
    // APPEND_STATUS_CREATE makes a new archive at the path; a failure is reported as ChybaSesitu.
    m_zip = zipOpen64(QFile::encodeName(cesta).constData(), APPEND_STATUS_CREATE);
    if (!m_zip) throw ChybaSesitu();
}

ZipArchiv::~ZipArchiv()
{
    // m_zip is still set only when zavrit was not reached. The open entry and the archive are then
    // closed and the incomplete file is removed.
    if (m_zip) {
        if (m_otevreny) zipCloseFileInZip(m_zip);
        zipClose(m_zip, nullptr);
        QFile::remove(m_cesta);
    }
}

void ZipArchiv::zacit(const QString& jmeno, bool komprimovat)
{
    zip_fileinfo info{};
    const QDateTime ted = QDateTime::currentDateTime();
    info.tmz_date.tm_year = uInt(ted.date().year());
    info.tmz_date.tm_mon = uInt(ted.date().month() - 1);
    info.tmz_date.tm_mday = uInt(ted.date().day());
    info.tmz_date.tm_hour = uInt(ted.time().hour());
    info.tmz_date.tm_min = uInt(ted.time().minute());
    info.tmz_date.tm_sec = uInt(ted.time().second());
    if (zipOpenNewFileInZip64(m_zip, jmeno.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                              komprimovat ? Z_DEFLATED : 0, komprimovat ? 6 : 0, 1) != ZIP_OK)
        throw ChybaSesitu();
    m_otevreny = true;
}

void ZipArchiv::zapsat(const char* data, qsizetype delka)
{
    while (delka > 0) {
        // Data goes out in pieces of at most 2^30 bytes, because the minizip call takes an
        // unsigned length. A 3 GiB buffer is sent as three writes.
        const unsigned kus = unsigned(std::min<qsizetype>(delka, 1 << 30));
        if (zipWriteInFileInZip(m_zip, data, kus) != ZIP_OK) throw ChybaSesitu();
        data += kus;
        delka -= kus;
    }
}

void ZipArchiv::ukoncit()
{
    // Cleared before closing, so that even after a failed close the destructor does not close the
    // entry a second time.
    m_otevreny = false;
    if (zipCloseFileInZip(m_zip) != ZIP_OK) throw ChybaSesitu();
}

void ZipArchiv::zavrit()
{
    void* z = m_zip;
    // Cleared first, so the destructor does nothing more whatever zipClose returns. If closing
    // failed, the file is removed here.
    m_zip = nullptr;
    if (zipClose(z, nullptr) != ZIP_OK) {
        QFile::remove(m_cesta);
        throw ChybaSesitu();
    }
}
