/*
 * Turns a laid-out report into office files. Exportovat picks the writer by format and maps every
 * failure to ChybaSablony. The XLSX, ODS, CSV, ODT and DOCX writers first take columns from
 * SloupceSestavy, which merges the left edges of the exported texts on all pages, then ask
 * RadkyStranky for each page's rows: items grouped by band placing, then by near-equal tops, and
 * placed into columns by their left edge. Spreadsheet cells keep the number or date and have the
 * template mask turned into a format code by FormatTabulky. HTML instead writes each page with
 * every item absolutely positioned, and PDF goes to zapsatPdf.
 */
#include "reports/engine/ExportSestavy.h"

#include "reports/engine/Malovani.h"
#include "reports/engine/Vyraz.h"

#include "data/Decimal.h"
#include "framework/ExportDat.h"
#include "framework/Sesit.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace sestavy {

// ---- formats --------------------------------------------------------------------

const QVector<InfoFormatu>& FormatyExportu()
{
    // The order here is the export menu's order, and the first entry is what InfoExportu falls
    // back to.
    static const QVector<InfoFormatu> f = {
        {FormatExportu::Pdf, QStringLiteral("pdf"), QStringLiteral("PDF")},
        {FormatExportu::Xlsx, QStringLiteral("xlsx"), QStringLiteral("Excel (XLSX)")},
        {FormatExportu::Ods, QStringLiteral("ods"), QStringLiteral("OpenDocument tabulka (ODS)")},
        {FormatExportu::Odt, QStringLiteral("odt"), QStringLiteral("OpenDocument text (ODT)")},
        {FormatExportu::Docx, QStringLiteral("docx"), QStringLiteral("Word (DOCX)")},
        {FormatExportu::Html, QStringLiteral("html"), QStringLiteral("Webová stránka (HTML)")},
        {FormatExportu::Csv, QStringLiteral("csv"), QStringLiteral("CSV (středník)")},
    };
    return f;
}

const InfoFormatu& InfoExportu(FormatExportu format)
{
    for (const InfoFormatu& i : FormatyExportu())
        if (i.format == format) return i;
    // Every enum value is listed above, so this fallback to the first entry is reached only for a
    // value outside the enum.
    return FormatyExportu().first();
}

std::optional<FormatExportu> FormatPodlePripony(const QString& pripona)
{
    // Case is ignored and every dot is removed, so ".XLSX" matches "xlsx"; "htm" is accepted as a
    // second HTML extension.
    const QString p = pripona.toLower().remove(u'.');
    for (const InfoFormatu& i : FormatyExportu())
        if (i.pripona == p || (p == u"htm" && i.format == FormatExportu::Html)) return i.format;
    return std::nullopt;
}

namespace {

bool jeDatumHodnota(const QVariant& v)
{
    const int t = v.metaType().id();
    return t == QMetaType::QDate || t == QMetaType::QDateTime;
}

QString uvozit(const QString& t)
{
    if (t.isEmpty()) return t;
    // Inner quotes are dropped before quoting, so a suffix like " Kč" becomes "\" Kč\""; an empty
    // text stays empty, so no empty quotes are added.
    return u'"' + QString(t).remove(u'"') + u'"';
}

// One section of a number mask: the digits with grouping and places, the
// text around them quoted.
QString sekceCisla(const QString& s)
{
    // zac and kon mark the first and last '#' or '0'; whatever lies between them is treated as the
    // number part.
    int zac = -1, kon = -1;
    for (int i = 0; i < s.size(); ++i)
        if (s[i] == u'#' || s[i] == u'0') {
            if (zac < 0) zac = i;
            kon = i;
        }
    // A section with no placeholder becomes literal text only.
    if (zac < 0) return uvozit(s);
    // Grouping and the decimal point may stand between the placeholders.
    const QString cisla = s.mid(zac, kon - zac + 1);
    const int tecka = int(cisla.indexOf(u'.'));
    const QString cela = tecka < 0 ? cisla : cisla.left(tecka);
    const QString des = tecka < 0 ? QString() : cisla.mid(tecka + 1);
    const bool skupiny = cela.contains(u' ') || cela.contains(u',') || cela.contains(QChar(0xA0));
    // At least one zero is kept, so a mask made only of '#' still shows 0 for zero.
    const int nul = std::max<int>(1, int(cela.count(u'0')));
    QString out = uvozit(s.left(zac));
    // Grouping writes "#," padded to three integer digits, e.g. "### ##0.00 Kč": cela "### ##0"
    // has a space and one zero, giving "#,##0", then ".00" and the quoted " Kč", so `#,##0.00"
    // Kč"`.
    out += skupiny ? QStringLiteral("#,") + QString(std::max(0, 3 - nul), u'#') + QString(nul, u'0') : QString(nul, u'0');
    // With more than three zeros all of them follow "#,", e.g. four zeros give "#,0000".
    if (skupiny && nul > 3) out = uvozit(s.left(zac)) + QStringLiteral("#,") + QString(nul, u'0');
    QString mista;
    // Only placeholders survive from the decimal part, so grouping characters there are dropped.
    for (QChar c : des)
        if (c == u'0' || c == u'#') mista += c;
    if (!mista.isEmpty()) out += u'.' + mista;
    return out + uvozit(s.mid(kon + 1));
}

} // namespace

QByteArray FormatTabulky(const QString& maska, const QVariant& hodnota)
{
    // Date masks are only lower-cased with each 'n' replaced by 'm', e.g. "DD.MM.YYYY" becomes
    // "dd.mm.yyyy".
    if (jeDatumHodnota(hodnota)) {
        // A QDateTime at exactly midnight counts as a plain date, so the empty-mask default omits
        // the time.
        const bool sCasem = hodnota.metaType().id() == QMetaType::QDateTime && hodnota.toDateTime().time() != QTime(0, 0);
        if (maska.trimmed().isEmpty()) return sCasem ? "d.m.yyyy h:mm:ss" : "d.m.yyyy";
        QString m = maska.toLower();
        m.replace(u'n', u'm');
        return m.toUtf8();
    }
    if (maska.trimmed().isEmpty()) {
        // The display without a mask: a money value with its places as they are.
        if (hodnota.userType() == qMetaTypeId<Decimal>()) {
            const int mista = hodnota.value<Decimal>().scale();
            // Without a mask a Decimal keeps its scale as optional places, e.g. scale 2 gives
            // "0.##" and scale 0 gives "0".
            return mista > 0 ? "0." + QByteArray(mista, '#') : QByteArray("0");
        }
        // An empty code leaves other unmasked values to the workbook writer's default format.
        return {};
    }
    // Each ';' section, such as separate positive and negative forms, is converted on its own and
    // joined again.
    QStringList sekce = maska.split(u';');
    for (QString& s : sekce) s = sekceCisla(s);
    return sekce.join(u';').toUtf8();
}

// ---- the table ------------------------------------------------------------------

namespace {

// Texts closer than this to a column's edge stand in that column.
constexpr double kSpojitSloupce = 2.0;
// Texts whose tops differ by less than this stand on one line of a band.
constexpr double kSpojitRadky = 1.5;

// Only text objects with visible text are exported; the page header counts only on the first page
// and the footer only on the last, while items with no band are always kept.
bool doTabulky(const PrvekStranky& pr, int stranka, int stran)
{
    if (!pr.objekt || pr.objekt->druh != DruhObjektu::Text || pr.text.trimmed().isEmpty()) return false;
    if (pr.pas && pr.pas->typ == TypPasu::PageHeader && stranka > 0) return false;
    if (pr.pas && pr.pas->typ == TypPasu::PageFooter && stranka < stran - 1) return false;
    return true;
}

} // namespace

int SloupceTabulky::sloupec(double xMm) const
{
    // Half the merge distance is added, so a text starting up to 1 mm left of an edge falls into
    // that edge's column; anything left of the first edge goes to column 0.
    auto it = std::upper_bound(x.begin(), x.end(), xMm + kSpojitSloupce / 2);
    return std::max(0, int(it - x.begin()) - 1);
}

SloupceTabulky SloupceSestavy(const Vystup& v)
{
    QVector<double> hrany;
    double prava = 0;
    const int n = int(v.stranky.size());
    for (int i = 0; i < n; ++i)
        for (const PrvekStranky& pr : v.stranky[i].prvky)
            if (doTabulky(pr, i, n)) {
                // Edges are rounded to 0.1 mm, e.g. 12.34 becomes 12.3, so equal positions printed
                // slightly differently compare as one.
                hrany.append(std::round(pr.mm.left() * 10) / 10);
                prava = std::max(prava, pr.mm.right());
            }
    std::sort(hrany.begin(), hrany.end());
    SloupceTabulky s;
    for (double x : hrany)
        if (s.x.isEmpty() || x - s.x.last() >= kSpojitSloupce) s.x.append(x);
    for (int i = 0; i < s.x.size(); ++i) {
        const double konec = i + 1 < s.x.size() ? s.x[i + 1] : prava;
        // A column reaches to the next edge, and the last one to the rightmost text's right edge;
        // every width is at least 5 mm.
        s.sirky.append(std::max(5.0, konec - s.x[i]));
    }
    return s;
}

QVector<RadekTabulky> RadkyStranky(const Vystup& v, int stranka, const SloupceTabulky& sloupce)
{
    QVector<RadekTabulky> out;
    const StrankaVystupu& st = v.stranky[stranka];
    const int n = int(v.stranky.size());
    // The items of each placing of a band, in the order they were placed.
    int i = 0;
    const int pocet = int(st.prvky.size());
    // Consecutive items with the same umisteni form one band placing; placings are handled in page
    // order.
    while (i < pocet) {
        const int umisteni = st.prvky[i].umisteni;
        QVector<const PrvekStranky*> pas;
        for (; i < pocet && st.prvky[i].umisteni == umisteni; ++i)
            if (doTabulky(st.prvky[i], stranka, n)) pas.append(&st.prvky[i]);
        // A placing with nothing exportable gives no row at all, not an empty one.
        if (pas.isEmpty()) continue;
        std::stable_sort(pas.begin(), pas.end(), [](const PrvekStranky* a, const PrvekStranky* b) {
            return a->mm.top() < b->mm.top();
        });
        int j = 0;
        while (j < pas.size()) {
            const double horni = pas[j]->mm.top();
            QVector<const PrvekStranky*> radek;
            // A row takes every item whose top is within 1.5 mm of the row's first top, e.g. tops
            // 10.0, 11.2, 11.8 give rows {10.0, 11.2} and {11.8}.
            for (; j < pas.size() && pas[j]->mm.top() < horni + kSpojitRadky; ++j) radek.append(pas[j]);
            std::stable_sort(radek.begin(), radek.end(), [](const PrvekStranky* a, const PrvekStranky* b) {
                return a->mm.left() < b->mm.left();
            });
            RadekTabulky r;
            r.stranka = stranka;
            // The row's type comes from its leftmost item; items without a band count as
            // MasterData.
            r.typ = radek.first()->pas ? radek.first()->pas->typ : TypPasu::MasterData;
            r.bunky.resize(sloupce.x.size());
            for (const PrvekStranky* pr : radek) {
                // A text right of the last edge goes into the last column; c is negative only when
                // there are no columns.
                const int c = std::min<int>(sloupce.sloupec(pr->mm.left()), int(r.bunky.size()) - 1);
                if (c < 0) continue;
                BunkaTabulky& b = r.bunky[c];
                if (b.text.isEmpty()) {
                    b.text = pr->text;
                    b.hodnota = pr->hodnota;
                    b.format = pr->objekt->format;
                    b.tucne = pr->objekt->pismo.tucne;
                    b.vpravo = pr->objekt->zarovnani == VodorovneZarovnani::Vpravo;
                } else {
                    b.text += u' ' + pr->text;   // two texts in one column: one cell of text
                    // A merged cell loses its value, so it is written as text rather than as a
                    // number or date.
                    b.hodnota = QVariant();
                }
            }
            out.append(std::move(r));
        }
    }
    return out;
}

// ---- writers --------------------------------------------------------------------

namespace {

[[noreturn]] void chybaZapisu(const QString& cesta)
{
    throw ChybaSablony(QStringLiteral("Soubor „%1“ nelze zapsat.").arg(cesta));
}

double naDouble(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toDouble();
    return v.toDouble();
}

void exportSesit(const Vystup& v, DruhSesitu druh, const QString& cesta)
{
    const SloupceTabulky sl = SloupceSestavy(v);
    std::unique_ptr<Sesit> s = NovySesit(druh, cesta, QStringLiteral("Sestava"));
    // Widths go from millimetres to pixels at 96 dpi: 25.4 mm becomes 96.
    for (int c = 0; c < sl.sirky.size(); ++c) s->sirkaSloupce(c, sl.sirky[c] * 96.0 / 25.4);
    int r = 0;
    // A column's cells share their mask: each mask is turned into a format
    // code once, and found again without building a key.
    struct Kod {
        QString maska;
        int typ, mista;
        bool sCasem;
        QByteArray kod;
    };
    QVector<Kod> kody;
    // The key holds the value's type, Decimal scale and with-time flag too, since FormatTabulky's
    // code depends on them as well as on the mask; the list is searched linearly.
    auto kod = [&](const BunkaTabulky& b) -> const QByteArray& {
        const int typ = b.hodnota.userType();
        const bool sCasem = typ == QMetaType::QDateTime && b.hodnota.toDateTime().time() != QTime(0, 0);
        const int mista = typ == qMetaTypeId<Decimal>() ? b.hodnota.value<Decimal>().scale() : -1;
        for (const Kod& k : kody)
            if (k.typ == typ && k.mista == mista && k.sCasem == sCasem && k.maska == b.format) return k.kod;
        kody.append({b.format, typ, mista, sCasem, FormatTabulky(b.format, b.hodnota)});
        return kody.last().kod;
    };
    for (int i = 0; i < v.stranky.size(); ++i) {
        for (const RadekTabulky& radek : RadkyStranky(v, i, sl)) {
            for (int c = 0; c < radek.bunky.size(); ++c) {
                const BunkaTabulky& b = radek.bunky[c];
                if (b.text.isEmpty()) continue;
                // Dates and numbers keep their value with the converted mask; anything else,
                // merged cells included, is written as plain text.
                if (jeDatumHodnota(b.hodnota))
                    s->datum(r, c, b.hodnota.toDateTime(), kod(b), b.tucne);
                else if (b.hodnota.isValid() && jeCislo(b.hodnota))
                    s->cislo(r, c, naDouble(b.hodnota), kod(b), b.tucne, b.text);
                else
                    s->text(r, c, b.text, b.tucne);
            }
            // Rows are numbered on across pages, so the whole report forms one continuous sheet.
            ++r;
        }
    }
    s->dokoncit();
}

void exportCsv(const Vystup& v, const QString& cesta)
{
    const SloupceTabulky sl = SloupceSestavy(v);
    QSaveFile f(cesta);
    if (!f.open(QIODevice::WriteOnly)) chybaZapisu(cesta);
    std::unique_ptr<ZapisExportu> z;
    for (int i = 0; i < v.stranky.size(); ++i) {
        for (const RadekTabulky& radek : RadkyStranky(v, i, sl)) {
            QStringList texty;
            for (const BunkaTabulky& b : radek.bunky) texty << b.text;
            // The first line of the report stands where the list's captions do.
            if (!z) z = std::make_unique<ZapisExportu>(TypExportu::Csv, Oddelovac::Strednik, texty, f);
            else {
                for (const QString& t : texty) z->bunka(t);
                z->konecRadku();
            }
        }
    }
    // With no rows there is no writer to finish, and the file is committed empty.
    if (z) z->dokoncit();
    // QSaveFile replaces the target only when the commit succeeds, so a failed write leaves the
    // old file as it was.
    if (!f.commit()) chybaZapisu(cesta);
}

// ODT through Qt's text document: a table per page, each after a page break.
void exportOdt(const Vystup& v, const QString& cesta)
{
    const SloupceTabulky sl = SloupceSestavy(v);
    QTextDocument doc;
    doc.setMetaInformation(QTextDocument::DocumentTitle, v.nazev);
    QTextCursor k(&doc);
    // At least one column is requested, so insertTable gets a valid count when the report has no
    // columns.
    const int sloupcu = std::max(1, int(sl.x.size()));
    double celkem = 0;
    for (double w : sl.sirky) celkem += w;
    for (int i = 0; i < v.stranky.size(); ++i) {
        const QVector<RadekTabulky> radky = RadkyStranky(v, i, sl);
        if (radky.isEmpty()) continue;
        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setCellPadding(1);
        tf.setCellSpacing(0);
        // Each page's table after the first starts a new page; pages with no rows are skipped and
        // add no break.
        if (i > 0) tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QVector<QTextLength> sirky;
        // Widths become shares of the total, e.g. columns of 30 and 70 mm get 30% and 70%.
        for (double w : sl.sirky) sirky << QTextLength(QTextLength::PercentageLength, celkem > 0 ? 100.0 * w / celkem : 0);
        if (!sirky.isEmpty()) tf.setColumnWidthConstraints(sirky);
        QTextTable* t = k.insertTable(int(radky.size()), sloupcu, tf);
        for (int r = 0; r < radky.size(); ++r) {
            for (int c = 0; c < radky[r].bunky.size(); ++c) {
                const BunkaTabulky& b = radky[r].bunky[c];
                if (b.text.isEmpty()) continue;
                QTextCursor bk = t->cellAt(r, c).firstCursorPosition();
                QTextBlockFormat bf;
                bf.setAlignment(b.vpravo ? Qt::AlignRight : Qt::AlignLeft);
                bk.setBlockFormat(bf);
                QTextCharFormat cf;
                cf.setFontWeight(b.tucne ? QFont::Bold : QFont::Normal);
                bk.insertText(b.text, cf);
            }
        }
        // Moving to the end puts the next table after this one instead of inside its last cell.
        k.movePosition(QTextCursor::End);
    }
    QTextDocumentWriter w(cesta, "odf");
    if (!w.write(&doc)) {
        // The partly written file is removed before the error is thrown.
        QFile::remove(cesta);
        chybaZapisu(cesta);
    }
}

// 1440 twips to the inch: 25.4 mm gives 1440 and 10 mm gives 567, the margin written below.
QByteArray twipy(double mm) { return QByteArray::number(qRound(mm * 1440.0 / 25.4)); }

void exportDocx(const Vystup& v, const QString& cesta)
{
    const SloupceTabulky sl = SloupceSestavy(v);
    ZipArchiv zip(cesta);
    zip.soubor(QStringLiteral("[Content_Types].xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Override PartName=\"/word/document.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
               "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
               "</Types>");
    zip.soubor(QStringLiteral("_rels/.rels"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
               "Target=\"word/document.xml\"/>"
               "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
               "Target=\"docProps/core.xml\"/>"
               "</Relationships>");
    zip.soubor(QStringLiteral("docProps/core.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" + XmlText(v.nazev) +
                   "</dc:title><dc:creator>Korbato 2019</dc:creator></cp:coreProperties>");
    zip.zacit(QStringLiteral("word/document.xml"));
    QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    // The section takes the first page's size, or 210 × 297 mm when there are no pages.
    const double sirka = v.stranky.isEmpty() ? 210 : v.stranky.first().sirka;
    const double vyska = v.stranky.isEmpty() ? 297 : v.stranky.first().vyska;
    bool prvni = true;
    for (int i = 0; i < v.stranky.size(); ++i) {
        const QVector<RadekTabulky> radky = RadkyStranky(v, i, sl);
        if (radky.isEmpty()) continue;
        // A page-break paragraph goes only between tables, never before the first.
        if (!prvni) b += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
        prvni = false;
        b += "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
        for (double w : sl.sirky) b += "<w:gridCol w:w=\"" + twipy(w) + "\"/>";
        b += "</w:tblGrid>";
        for (const RadekTabulky& r : radky) {
            b += "<w:tr>";
            for (int c = 0; c < r.bunky.size(); ++c) {
                const BunkaTabulky& x = r.bunky[c];
                // Every cell gets its column's fixed width, matching the grid above, empty cells
                // included.
                b += "<w:tc><w:tcPr><w:tcW w:w=\"" + twipy(sl.sirky[c]) + "\" w:type=\"dxa\"/></w:tcPr><w:p>";
                if (x.vpravo) b += "<w:pPr><w:jc w:val=\"right\"/></w:pPr>";
                if (!x.text.isEmpty()) {
                    b += "<w:r>";
                    if (x.tucne) b += "<w:rPr><w:b/></w:rPr>";
                    // The text from textBunky is split at line ends, and each later line follows a
                    // line break in the same run.
                    const QStringList casti = Sesit::textBunky(x.text).split(u'\n');
                    for (int k = 0; k < casti.size(); ++k) {
                        if (k) b += "<w:br/>";
                        b += "<w:t xml:space=\"preserve\">" + XmlText(casti[k]) + "</w:t>";
                    }
                    b += "</w:r>";
                }
                b += "</w:p></w:tc>";
            }
            // A row with no columns still gets one empty cell, so no row is written without cells.
            if (r.bunky.isEmpty()) b += "<w:tc><w:p/></w:tc>";
            b += "</w:tr>";
        }
        b += "</w:tbl>";
        // Past 1 MiB the buffer goes into the zip entry and starts again, so memory does not grow
        // with the page count.
        if (b.size() > (1 << 20)) {
            zip.zapsat(b);
            b.clear();
        }
    }
    // Landscape is declared when the page is wider than tall; all four margins are 567 twips, 10
    // mm.
    const bool naSirku = sirka > vyska;
    b += "<w:p/><w:sectPr><w:pgSz w:w=\"" + twipy(sirka) + "\" w:h=\"" + twipy(vyska) + "\"" +
         (naSirku ? " w:orient=\"landscape\"" : "") +
         "/><w:pgMar w:top=\"567\" w:right=\"567\" w:bottom=\"567\" w:left=\"567\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/>"
         "</w:sectPr></w:body></w:document>";
    zip.zapsat(b);
    zip.ukoncit();
    zip.zavrit();
}

// ---- HTML: the pages as printed -----------------------------------------------

QByteArray mm(double x) { return QByteArray::number(x, 'f', 2) + "mm"; }

// Opaque colours are written as #rrggbb; translucent ones keep their alpha as #aarrggbb.
QByteArray barva(const QColor& c)
{
    return c.alpha() == 255 ? c.name().toLatin1() : c.name(QColor::HexArgb).toLatin1();
}

// The picture is encoded as PNG and embedded as a base64 data URL, so the HTML file stands alone.
QByteArray png(const QImage& obraz)
{
    QByteArray data;
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    obraz.save(&b, "PNG");
    return "data:image/png;base64," + data.toBase64();
}

QByteArray poloha(const QRectF& r)
{
    return "left:" + mm(r.left()) + ";top:" + mm(r.top()) + ";width:" + mm(r.width()) + ";height:" + mm(r.height()) + ";";
}

QByteArray htmlPrvku(const PrvekStranky& pr)
{
    const Objekt& o = *pr.objekt;
    QByteArray b;
    switch (o.druh) {
    case DruhObjektu::Text: {
        QByteArray styl = poloha(pr.mm);
        // An item's own font size, when positive, overrides the object's.
        const double velikost = pr.velikostPisma > 0 ? pr.velikostPisma : o.pismo.velikost;
        styl += "font-family:'" + XmlText(pismoObjektu(o.pismo).family()) + "',sans-serif;font-size:" +
                QByteArray::number(velikost, 'f', 1) + "pt;";
        if (o.pismo.tucne) styl += "font-weight:bold;";
        if (o.pismo.kurziva) styl += "font-style:italic;";
        if (o.pismo.podtrzene) styl += "text-decoration:underline;";
        if (o.barvaTextu != Qt::black) styl += "color:" + barva(o.barvaTextu) + ";";
        if (o.vypln.isValid()) styl += "background:" + barva(o.vypln) + ";";
        const QByteArray car = mm(o.tloustka) + " solid " + barva(o.barvaCary) + ";";
        if (o.ramLevy) styl += "border-left:" + car;
        if (o.ramHorni) styl += "border-top:" + car;
        if (o.ramPravy) styl += "border-right:" + car;
        if (o.ramDolni) styl += "border-bottom:" + car;
        switch (o.zarovnani) {
        case VodorovneZarovnani::Vlevo: break;
        case VodorovneZarovnani::Stred: styl += "text-align:center;"; break;
        case VodorovneZarovnani::Vpravo: styl += "text-align:right;"; break;
        case VodorovneZarovnani::DoBloku: styl += "text-align:justify;"; break;
        }
        // Vertical alignment uses a flex column; the text then goes inside one span so flex moves
        // it as a single block.
        if (o.svisle == SvisleZarovnani::Stred) styl += "display:flex;flex-direction:column;justify-content:center;";
        if (o.svisle == SvisleZarovnani::Dole) styl += "display:flex;flex-direction:column;justify-content:flex-end;";
        // Without wrapping, spaces and line ends are kept as printed and lines do not break.
        if (!o.zalamovat) styl += "white-space:pre;";
        QByteArray text = XmlText(pr.text);
        text.replace("\n", "<br/>");
        b = "<div class=\"t\" style=\"" + styl + "\">";
        if (o.svisle != SvisleZarovnani::Nahore) b += "<span>" + text + "</span>";
        else b += text;
        b += "</div>\n";
        break;
    }
    case DruhObjektu::Cara: {
        const QRectF r = pr.mm;
        // The box is at least as thick as the stroke, so a horizontal or vertical line still has
        // size; viewBox units match millimetres.
        const double w = std::max(r.width(), o.tloustka), h = std::max(r.height(), o.tloustka);
        b = "<svg class=\"o\" xmlns=\"http://www.w3.org/2000/svg\" style=\"" + poloha(QRectF(r.left(), r.top(), w, h)) +
            "overflow:visible\" viewBox=\"0 0 " + QByteArray::number(w, 'f', 3) + " " + QByteArray::number(h, 'f', 3) +
            "\"><line x1=\"0\" y1=\"0\" x2=\"" + QByteArray::number(r.width(), 'f', 3) + "\" y2=\"" +
            QByteArray::number(r.height(), 'f', 3) + "\" stroke=\"" + barva(o.barvaCary) + "\" stroke-width=\"" +
            QByteArray::number(o.tloustka, 'f', 3) + "\"/></svg>\n";
        break;
    }
    case DruhObjektu::Obdelnik: {
        QByteArray styl = poloha(pr.mm);
        if (o.tloustka > 0) styl += "border:" + mm(o.tloustka) + " solid " + barva(o.barvaCary) + ";";
        if (o.vypln.isValid()) styl += "background:" + barva(o.vypln) + ";";
        b = "<div class=\"o\" style=\"" + styl + "\"></div>\n";
        break;
    }
    case DruhObjektu::Obrazek:
        if (pr.obrazek.isNull()) break;
        b = "<img class=\"o\" alt=\"\" style=\"" + poloha(pr.mm) + (o.zachovatPomer ? "object-fit:contain;" : "object-fit:fill;") +
            "\" src=\"" + png(pr.obrazek) + "\"/>\n";
        break;
    case DruhObjektu::CarovyKod: {
        if (!pr.kod) break;
        // The code painted as the printer gets it, at 300 dpi.
        StrankaVystupu jen;
        jen.sirka = pr.mm.width();
        jen.vyska = pr.mm.height();
        PrvekStranky kopie = pr;
        kopie.mm.moveTo(0, 0);
        jen.prvky.append(kopie);
        b = "<img class=\"o\" alt=\"\" style=\"" + poloha(pr.mm) + "\" src=\"" + png(obrazStranky(jen, 300)) + "\"/>\n";
        break;
    }
    }
    return b;
}

void exportHtml(const Vystup& v, const QString& cesta)
{
    QSaveFile f(cesta);
    if (!f.open(QIODevice::WriteOnly)) chybaZapisu(cesta);
    auto zapsat = [&](const QByteArray& b) {
        // A short write throws at once; the QSaveFile is then not committed, so the target stays
        // as it was.
        if (f.write(b) != b.size()) chybaZapisu(cesta);
    };
    zapsat("<!DOCTYPE html>\n<html lang=\"cs\" xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<meta charset=\"utf-8\"/>\n"
           "<meta name=\"generator\" content=\"Korbato 2019\"/>\n<title>" + XmlText(v.nazev) + "</title>\n<style>\n"
           "body{background:#808080;margin:0;padding:8mm 0}\n"
           ".stranka{position:relative;background:#fff;margin:0 auto 8mm auto;overflow:hidden;box-shadow:0 0 2mm #444}\n"
           ".t,.o{position:absolute;box-sizing:border-box}\n"
           ".t{padding:" + mm(odsazeniY) + " " + mm(odsazeniX) + ";overflow:hidden;white-space:pre-wrap;line-height:1.17}\n"
           "@media print{body{background:none;padding:0}.stranka{margin:0;box-shadow:none;page-break-after:always}}\n"
           "</style>\n</head>\n<body>\n");
    for (int i = 0; i < v.stranky.size(); ++i) {
        const StrankaVystupu& s = v.stranky[i];
        // Each page becomes a block of its printed size with an id strana1, strana2 and so on.
        QByteArray b = "<div class=\"stranka\" id=\"strana" + QByteArray::number(i + 1) + "\" style=\"width:" + mm(s.sirka) +
                       ";height:" + mm(s.vyska) + "\">\n";
        for (const PrvekStranky& pr : s.prvky) b += htmlPrvku(pr);
        b += "</div>\n";
        // Each page is written as soon as it is built, so only one page is held in memory.
        zapsat(b);
    }
    zapsat("</body>\n</html>\n");
    if (!f.commit()) chybaZapisu(cesta);
}

} // namespace

void Exportovat(const Vystup& v, FormatExportu format, const QString& cesta)
{
    try {
        switch (format) {
        case FormatExportu::Pdf: zapsatPdf(v, cesta); return;
        case FormatExportu::Xlsx: exportSesit(v, DruhSesitu::Xlsx, cesta); return;
        case FormatExportu::Ods: exportSesit(v, DruhSesitu::Ods, cesta); return;
        case FormatExportu::Odt: exportOdt(v, cesta); return;
        case FormatExportu::Docx: exportDocx(v, cesta); return;
        case FormatExportu::Html: exportHtml(v, cesta); return;
        case FormatExportu::Csv: exportCsv(v, cesta); return;
        }
    } catch (const ChybaSesitu&) {
        chybaZapisu(cesta);
    } catch (const std::runtime_error& e) {
        // A ChybaSablony passes unchanged; any other runtime_error is wrapped with the path and
        // its own message.
        if (dynamic_cast<const ChybaSablony*>(&e)) throw;
        throw ChybaSablony(QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(cesta, QString::fromUtf8(e.what())));
    }
}

} // namespace sestavy
