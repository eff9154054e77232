// Exports of a 1,000-page overview from the report engine against peers that
// write the same cells directly, each variant in a fresh process of this
// program (so that its peak resident size is its own):
//   layout      the overview laid out, nothing written (the memory every
//               export of the preview starts from);
//   xlsx        laid out, then exported to XLSX (the shared spreadsheet writer
//               over libxlsxwriter);   xlsx-direct: libxlsxwriter writing the
//               same cells straight from the data;
//   ods         laid out, then exported to ODS;   ods-direct: a bare zip +
//               XML writer (minizip) writing the same cells;
//   pdf         laid out, then exported to PDF through the export menu's
//               path;   pdf-today: the PDF export the preview had before
//               (the painting routine to QPdfWriter).
// Prints the export's time (layout excluded, it is the same for every
// format), the whole time, the peak RSS and the ratios export / peer, and how
// much the export adds to the peak of the layout alone (the export holds a
// page's rows at a time, so this stays small whatever the report's length).
//
// Each variant runs three times (the machine is shared); the medians are shown.
//
//   bench_export_sestav [pages] [work folder] [runs]

#include "Spolecne.h"

#include "data/Decimal.h"
#include "framework/Sesit.h"
#include "reports/engine/ExportSestavy.h"
#include "reports/engine/Malovani.h"
#include "reports/engine/Rozvrzeni.h"
#include "reports/engine/Sestava.h"
#include "reports/engine/SestavaData.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

// Every variant gets pages × this many rows, so the default 1000 pages means 41,000 rows for the
// report and for each direct peer alike.
constexpr int kRadkuNaStranu = 41;   // 267 mm under the header / 6.5 mm rows

// A page header band with the four column titles over a master data band bound to dataset T; the
// field names T."DATUM", "TEXT", "CASTKA" and "MNOZSTVI" must match those the callback in
// rozvrhnout answers, and the CASTKA format is the same pattern primoOds uses for its displayed
// text.
const QByteArray kSablona =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report name=\"Přehled pohybů\">\n<Page size=\"A4\">\n"
    "<Band type=\"PageHeader\" name=\"Z\" height=\"10\">"
    "<Text x=\"0\" y=\"0\" width=\"25\" height=\"6\" bold=\"true\">Datum</Text>"
    "<Text x=\"25\" y=\"0\" width=\"95\" height=\"6\" bold=\"true\">Text</Text>"
    "<Text x=\"120\" y=\"0\" width=\"35\" height=\"6\" bold=\"true\" align=\"right\">Částka</Text>"
    "<Text x=\"155\" y=\"0\" width=\"35\" height=\"6\" bold=\"true\" align=\"right\">Množství</Text></Band>\n"
    "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"6.5\">"
    "<Text x=\"0\" y=\"0\" width=\"25\" height=\"6\">[T.\"DATUM\"]</Text>"
    "<Text x=\"25\" y=\"0\" width=\"95\" height=\"6\">[T.\"TEXT\"]</Text>"
    "<Text x=\"120\" y=\"0\" width=\"35\" height=\"6\" align=\"right\" format=\"### ##0.00\">[T.\"CASTKA\"]</Text>"
    "<Text x=\"155\" y=\"0\" width=\"35\" height=\"6\" align=\"right\">[T.\"MNOZSTVI\"]</Text></Band>\n"
    "</Page>\n</Report>\n";

// The cell values depend only on the row index, so the report and the direct peers write identical
// cells; 2024 is a leap year, so the dates cycle through its 366 days.
QDate datum(int i) { return QDate(2024, 1, 1).addDays(i % 366); }
QString text(int i) { return QStringLiteral("Dodávka vína č. %1 – Ryzlink rýnský, pozdní sběr").arg(i + 1); }
// The product is taken in qint64 because it outgrows int for large reports: at 200,000 rows, i ×
// 12345 reaches about 2.47e9.
Decimal castka(int i) { return Decimal(qint64(i) * 12345 % 100000000, 4); }
qint64 mnozstvi(int i) { return i % 240 + 1; }

// Reads this process's own peak resident size in kB from the VmHWM line; returns -1 when the file
// cannot be opened or has no such line.
long vmHwmKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& r : f.readAll().split('\n'))
        if (r.startsWith("VmHWM:")) return r.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Dataset T has radku rows and answers each field through the callback; an unknown field yields an
// empty QVariant.
sestavy::Vystup rozvrhnout(int radku)
{
    sestavy::Sestava s;
    s.pridatZpetneVolani(QStringLiteral("T"), radku, [](int r, const QString& pole) -> QVariant {
        if (pole == u"DATUM") return datum(r);
        if (pole == u"TEXT") return text(r);
        if (pole == u"CASTKA") return QVariant::fromValue(castka(r));
        if (pole == u"MNOZSTVI") return QVariant::fromValue(mnozstvi(r));
        return {};
    });
    s.nacistZDat(kSablona);
    return sestavy::rozvrhnout(s.data(), *s.data().sablona);
}

// In constant_memory mode libxlsxwriter streams each row to disk, so rows must be written in
// ascending order, which the single counter r guarantees.
void primoXlsx(int radku, const QString& cesta)
{
    lxw_workbook_options o{};
    o.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(cesta).constData(), &o);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sestava");
    lxw_format* tucne = workbook_add_format(wb);
    format_set_bold(tucne);
    lxw_format* fd = workbook_add_format(wb);
    format_set_num_format(fd, "d.m.yyyy");
    lxw_format* fc = workbook_add_format(wb);
    format_set_num_format(fc, "#,##0.00");
    const char* hlavicka[] = {"Datum", "Text", "Částka", "Množství"};
    int r = 0;
    for (int i = 0; i < radku; ++i) {
        // The header goes in once, before row 0, so data row i lands in sheet row i + 1.
        if (i % kRadkuNaStranu == 0 && i == 0) {
            for (int c = 0; c < 4; ++c) worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), hlavicka[c], tucne);
            ++r;
        }
        // The date is stored as a number displayed through the d.m.yyyy format, not as text, as
        // are the amount and quantity with their own formats.
        worksheet_write_number(ws, lxw_row_t(r), 0, Sesit::seriovyDen(datum(i)), fd);
        worksheet_write_string(ws, lxw_row_t(r), 1, text(i).toUtf8().constData(), nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 2, castka(i).toDouble(), fc);
        worksheet_write_number(ws, lxw_row_t(r), 3, double(mnozstvi(i)), nullptr);
        ++r;
    }
    workbook_close(wb);
}

// Writes a minimal ODS: the mimetype entry first, as ODF expects, then content.xml streamed in
// pieces, then the manifest.
void primoOds(int radku, const QString& cesta)
{
    ZipArchiv zip(cesta);
    zip.soubor(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", false);
    zip.zacit(QStringLiteral("content.xml"));
    QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
                   "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                   "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
                   "<office:body><office:spreadsheet><table:table table:name=\"Sestava\">"
                   "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Datum</text:p></table:table-cell>"
                   "<table:table-cell office:value-type=\"string\"><text:p>Text</text:p></table:table-cell>"
                   "<table:table-cell office:value-type=\"string\"><text:p>Částka</text:p></table:table-cell>"
                   "<table:table-cell office:value-type=\"string\"><text:p>Množství</text:p></table:table-cell></table:table-row>";
    for (int i = 0; i < radku; ++i) {
        // The displayed amount is formatted by the report engine's own routine, so its text
        // matches what the report variant shows.
        const QString c = sestavy::formatovatCislo(QVariant::fromValue(castka(i)), QStringLiteral("### ##0.00"));
        // Each row carries typed values (ISO date, float with 15 significant digits) alongside the
        // displayed text, which is what a spreadsheet reads back.
        b += "<table:table-row><table:table-cell office:value-type=\"date\" office:date-value=\"" +
             datum(i).toString(Qt::ISODate).toLatin1() + "\"><text:p>" + datum(i).toString(QStringLiteral("dd.MM.yyyy")).toLatin1() +
             "</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p>" + XmlText(text(i)) +
             "</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"" +
             QByteArray::number(castka(i).toDouble(), 'g', 15) + "\"><text:p>" + c.toUtf8() +
             "</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"" +
             QByteArray::number(mnozstvi(i)) + "\"><text:p>" + QByteArray::number(mnozstvi(i)) + "</text:p></table:table-cell></table:table-row>";
        // Flushing once the buffer passes 1 << 20 = 1,048,576 bytes keeps the peer's memory near 1
        // MiB plus one row, whatever the row count.
        if (b.size() > (1 << 20)) {
            zip.zapsat(b);
            b.clear();
        }
    }
    // The closing tags join whatever is still buffered, and ukoncit ends the content.xml entry
    // before the manifest entry is started.
    b += "</table:table></office:spreadsheet></office:body></office:document-content>";
    zip.zapsat(b);
    zip.ukoncit();
    zip.soubor(QStringLiteral("META-INF/manifest.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
               "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
               "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
               "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>");
    zip.zavrit();
}

// One variant in this process: prints "export-seconds total-seconds peak-kB pages".
int varianta(const QString& jmeno, int stran, const QString& cesta)
{
    // Runs inside a child started by spustitJednou, which parses these four numbers from its
    // output.
    const int radku = stran * kRadkuNaStranu;
    QElapsedTimer celkem;
    celkem.start();
    double export_ = 0;
    int vysledneStrany = 0;
    // The direct peers do no layout, so their page count stays 0 and their export time is nearly
    // their whole run.
    if (jmeno.endsWith(QStringLiteral("-direct"))) {
        QElapsedTimer t;
        t.start();
        if (jmeno == u"xlsx-direct") primoXlsx(radku, cesta);
        else primoOds(radku, cesta);
        export_ = t.nsecsElapsed() / 1e9;
    } else {
        // The layout is timed only by celkem; the export clock starts after it. The name layout
        // matches no export branch, so it measures layout alone with an export time near 0.
        const sestavy::Vystup v = rozvrhnout(radku);
        vysledneStrany = int(v.stranky.size());
        QElapsedTimer t;
        t.start();
        if (jmeno == u"xlsx") sestavy::Exportovat(v, sestavy::FormatExportu::Xlsx, cesta);
        else if (jmeno == u"ods") sestavy::Exportovat(v, sestavy::FormatExportu::Ods, cesta);
        else if (jmeno == u"pdf") sestavy::Exportovat(v, sestavy::FormatExportu::Pdf, cesta);
        else if (jmeno == u"pdf-today") sestavy::zapsatPdf(v, cesta);
        export_ = t.nsecsElapsed() / 1e9;
    }
    std::printf("%.3f %.3f %ld %d\n", export_, celkem.nsecsElapsed() / 1e9, vmHwmKb(), vysledneStrany);
    return 0;
}

struct Vysledek {
    double export_ = 0, celkem = 0;
    double mb = 0;
    int stran = 0;
    double souborMb = 0;
};

// The extension is the name's part before the dash: xlsx-direct gives .xlsx, pdf-today gives .pdf,
// and layout gives .none, a file never written, so its size reads as 0.
Vysledek spustitJednou(const QString& jmeno, int stran, const QString& slozka)
{
    const QString pripona = jmeno.section(u'-', 0, 0) == u"layout" ? QStringLiteral("none") : jmeno.section(u'-', 0, 0);
    const QString cesta = QDir(slozka).filePath(jmeno + u'.' + pripona);
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--varianta"), jmeno, QString::number(stran), cesta});
    // A timeout of -1 waits for the child however long the export takes.
    p.waitForFinished(-1);
    const QStringList c = QString::fromUtf8(p.readAllStandardOutput()).split(u' ');
    Vysledek v;
    // A failed run returns all zeros, which then enter the medians.
    if (p.exitCode() != 0 || c.size() < 4) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(jmeno), p.readAllStandardError().constData());
        return v;
    }
    v.export_ = c[0].toDouble();
    v.celkem = c[1].toDouble();
    v.mb = c[2].toDouble() / 1024.0;
    // The last field still ends with the newline of the child's printf, hence the trim.
    v.stran = c[3].trimmed().toInt();
    v.souborMb = QFileInfo(cesta).size() / 1048576.0;
    // The output is deleted once its size is read, so repeated runs do not fill the work folder.
    QFile::remove(cesta);
    return v;
}

// The number of runs per variant; main sets it from the third argument, at least 1, before any
// run.
int s_behu = 3;

// The medians of the runs.
Vysledek spustit(const QString& jmeno, int stran, const QString& slozka)
{
    std::vector<Vysledek> v;
    for (int i = 0; i < s_behu; ++i) v.push_back(spustitJednou(jmeno, stran, slozka));
    // The page count and file size come from the first run; only the times and peak memory are
    // medians, and with an even run count the median averages the middle two.
    Vysledek m = v.front();
    m.export_ = bench::median(v, [](const Vysledek& x) { return x.export_; });
    m.celkem = bench::median(v, [](const Vysledek& x) { return x.celkem; });
    m.mb = bench::median(v, [](const Vysledek& x) { return x.mb; });
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is the default, so the benchmark runs without a display; an explicit
    // QT_QPA_PLATFORM is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    // Child mode is checked before anything else, so a child runs exactly one variant and reports
    // its own peak.
    if (a.size() >= 5 && a[1] == u"--varianta") return varianta(a[2], a[3].toInt(), a[4]);
    const int stran = a.size() > 1 ? a[1].toInt() : 1000;
    QTemporaryDir docasna;
    // Without a work folder argument the outputs go to the temporary folder, which is removed on
    // exit.
    const QString slozka = a.size() > 2 && !a[2].isEmpty() ? a[2] : docasna.path();
    if (a.size() > 3) s_behu = std::max(1, a[3].toInt());
    QDir().mkpath(slozka);
    std::printf("Overview of %d pages (%d rows), each variant in its own process, medians of %d runs\n", stran,
                stran * kRadkuNaStranu, s_behu);
    // The layout-only peak serves as the baseline subtracted from each report export's peak below.
    const Vysledek layout = spustit(QStringLiteral("layout"), stran, slozka);
    std::printf("  layout only                 total %7.2f s   peak RSS %7.1f MB   (%d pages)\n", layout.celkem, layout.mb, layout.stran);
    const struct {
        const char* nase;
        const char* peer;
        const char* popis;
    } dvojice[] = {
        {"xlsx", "xlsx-direct", "XLSX (peer: libxlsxwriter, the same cells)"},
        {"ods", "ods-direct", "ODS (peer: bare zip + XML writer)"},
        {"pdf", "pdf-today", "PDF (peer: the preview's PDF export before)"},
    };
    for (const auto& d : dvojice) {
        const Vysledek n = spustit(QString::fromLatin1(d.nase), stran, slozka);
        const Vysledek p = spustit(QString::fromLatin1(d.peer), stran, slozka);
        std::printf("%s\n", d.popis);
        std::printf("  report export   %7.2f s (with layout %7.2f s)   peak RSS %7.1f MB   file %6.1f MB\n", n.export_, n.celkem, n.mb,
                    n.souborMb);
        std::printf("  peer            %7.2f s (whole run   %7.2f s)   peak RSS %7.1f MB   file %6.1f MB\n", p.export_, p.celkem, p.mb,
                    p.souborMb);
        // A failed peer run has an export time of 0, so the ratio prints as 0 instead of dividing
        // by zero.
        std::printf("  ratio export/peer: %.2f (goal <= 1.5); the export adds %.1f MB to the layout's peak\n",
                    p.export_ > 0 ? n.export_ / p.export_ : 0.0, n.mb - layout.mb);
    }
    return 0;
}
