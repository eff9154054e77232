// Label sheets to PDF by the report engine and, for the same labels from a CSV
// merge, by glabels-3-batch, both in the same run. Two cases:
//   1. simple labels: three text lines and an EAN-13 on 3 × 7 A4 sheets;
//   2. wine labels: the shipped template Reports/USERS/vino_etiketa_01.fr3
//      (2 × 7 on A4), every field filled, a different wine, EAN-13 and batch
//      on every label, so every label carries an EAN-13 and a GS1-128 code.
//      glabels gets the same texts (the lines the template composes are made
//      by its merge fields), an EAN-13 and a Code 128 of the same GS1 data
//      (glabels has no GS1-128 symbology).
// Prints both times of each case and their ratio.
//
//   bench_stitky [labels] [work folder]

#include "data/KodEan.h"
#include "reports/engine/CarovyKod.h"
#include "reports/engine/Sestava.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// One simple label: three text lines and the 12 EAN digits it is given.
struct Stitek {
    QString radek1, radek2, radek3, ean;
};

// Builds pocet labels, cycling through five varieties. For i = 0 it gives "Rulandské šedé 2021 č.
// 1" and EAN "859400000000"; for i = 7 it gives "Frankovka 2021 č. 8" and "859400000007".
QVector<Stitek> stitky(int pocet)
{
    QVector<Stitek> out;
    out.reserve(pocet);
    const char* odrudy[] = {"Rulandské šedé", "Ryzlink vlašský", "Frankovka", "Müller-Thurgau", "Svatovavřinecké"};
    for (int i = 0; i < pocet; ++i) {
        Stitek s;
        s.radek1 = QStringLiteral("%1 2021 č. %2").arg(QString::fromUtf8(odrudy[i % 5])).arg(i + 1);
        s.radek2 = QStringLiteral("pozdní sběr, suché, 0,75 l");
        s.radek3 = QStringLiteral("Vinařství U Sklepa, Mikulov");
        s.ean = QStringLiteral("859400%1").arg(i, 6, 10, QChar(u'0'));   // 12 digits: the check digit is added
        out << s;
    }
    return out;
}

const char* sablona = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report name="Štítky">
  <Page size="A4" margins="0" columns="3">
    <Band type="MasterData" name="Stitek" dataset="Vazenak" height="42.3">
      <Text x="3" y="2" width="64" height="6" font="DejaVu Sans" size="10" bold="true">[Vazenak."TEXT1"]</Text>
      <Text x="3" y="8" width="64" height="5" font="DejaVu Sans" size="8">[Vazenak."TEXT2"]</Text>
      <Text x="3" y="13" width="64" height="5" font="DejaVu Sans" size="8">[Vazenak."TEXT3"]</Text>
      <Barcode type="EAN13" x="3" y="19" width="38" height="21">[Vazenak."EAN"]</Barcode>
    </Band>
  </Page>
</Report>
)";

// The same sheet and objects for glabels.
const char* dokumentGlabels = R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Korbato" part="3x7" size="A4" description="3 x 7, 70 x 42.3 mm">
    <Meta category="label"/>
    <Label-rectangle id="0" width="70mm" height="42.3mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="1mm"/>
      <Layout nx="3" ny="7" x0="0mm" y0="0mm" dx="70mm" dy="42.3mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="3mm" y="2mm" w="64mm" h="6mm" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="10" font_weight="Bold" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="TEXT1"/></Span>
    </Object-text>
    <Object-text x="3mm" y="8mm" w="64mm" h="5mm" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="8" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="TEXT2"/></Span>
    </Object-text>
    <Object-text x="3mm" y="13mm" w="64mm" h="5mm" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="8" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="TEXT3"/></Span>
    </Object-text>
    <Object-barcode x="3mm" y="19mm" w="38mm" h="21mm" backend="gnu-barcode" style="EAN-13" text="True" checksum="True" color="0x000000ff" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" field="EAN"/>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="stitky.csv"/>
</Glabels-document>
)";

// ---- wine labels ---------------------------------------------------------------

// The print rows' columns, as the label list hands them over.
const char* const kSloupceVina[] = {
    "NAZEV_STITEK", "NAZEV_VYROBEK_1", "NAZEV_VYROBEK_2", "NAZEV_VYROBEK_3", "OBJEM_BALENI", "OBSAH_ALKOHOL",
    "ROCNIK", "NAZEV_ODRUDA", "UZIV_TEXT_1", "UZIV_TEXT_2", "UZIV_TEXT_3", "NAZEV_SESTAVA", "OZNACENI_SARZE",
    "USER_POPIS", "MISTO_PUVODU", "SADA_STITEK", "ZNACKA", "EAN13", "EAN128", "ROZMER_STITEK",
    "POZNAMKA_STITEK", "EVID_CIS_JAKOSTI", "DATUM_PLNENI", "UZIV_MEMO_3000",
};
// The element count from sizeof keeps loops and the CSV header in step with the column table.
constexpr int kPocetSloupcuVina = int(sizeof kSloupceVina / sizeof kSloupceVina[0]);

// Linear search giving the column index, or -1 for an unknown name. vina indexes with the result
// directly, so each name it uses must be in kSloupceVina.
int sloupecVina(const char* nazev)
{
    for (int i = 0; i < kPocetSloupcuVina; ++i)
        if (qstrcmp(kSloupceVina[i], nazev) == 0) return i;
    return -1;
}

// Every label a different wine: its own name, vintage, batch and EAN-13.
QVector<QStringList> vina(int pocet)
{
    // The lists cycle with i, so labels differ in variety (period 7), designation (4), origin (3)
    // and vintage (5).
    const char* odrudy[] = {"Ryzlink rýnský", "Rulandské šedé", "Frankovka", "Müller-Thurgau", "Svatovavřinecké", "Pálava", "Sauvignon"};
    const char* privlastky[] = {"pozdní sběr", "výběr z hroznů", "kabinetní víno", "jakostní víno"};
    const char* puvod[] = {"vinařská podoblast Velkopavlovická", "vinařská podoblast Mikulovská", "vinařská podoblast Slovácká"};
    QVector<QStringList> out;
    out.reserve(pocet);
    for (int i = 0; i < pocet; ++i) {
        const QString odruda = QString::fromUtf8(odrudy[i % 7]);
        // Vintage 2018 to 2022.
        const QString rocnik = QString::number(2018 + i % 5);
        // Batch from the vintage's last two digits and a 5-digit label number: i = 0 gives
        // "L18-00001".
        const QString sarze = QStringLiteral("L%1-%2").arg(rocnik.right(2)).arg(i + 1, 5, 10, QChar(u'0'));
        // "8594" plus 8 digits makes the 12 digits to which KontrolniCisliceEan13 appends the
        // 13th.
        const QString dvanact = QStringLiteral("8594%1").arg(i, 8, 10, QChar(u'0'));
        const QString ean = dvanact + QString::number(KontrolniCisliceEan13(dvanact));
        QStringList r;
        // Pre-sized to every column so each indexed assignment below has a slot.
        for (int k = 0; k < kPocetSloupcuVina; ++k) r << QString();
        r[sloupecVina("NAZEV_STITEK")] = QStringLiteral("V%1").arg(i + 1);
        r[sloupecVina("NAZEV_VYROBEK_1")] = QStringLiteral("%1 %2").arg(odruda, rocnik);
        r[sloupecVina("NAZEV_VYROBEK_2")] = QString::fromUtf8(privlastky[i % 4]);
        r[sloupecVina("NAZEV_VYROBEK_3")] = QStringLiteral("víno s přívlastkem, bílé, suché");
        r[sloupecVina("OBJEM_BALENI")] = QStringLiteral("0,75 l");
        // Alcohol from "12,0" to "12,9".
        r[sloupecVina("OBSAH_ALKOHOL")] = QStringLiteral("12,%1").arg(i % 10);
        r[sloupecVina("ROCNIK")] = rocnik;
        r[sloupecVina("NAZEV_ODRUDA")] = odruda;
        r[sloupecVina("UZIV_TEXT_1")] = QStringLiteral("Vyrobeno v České republice");
        r[sloupecVina("UZIV_TEXT_2")] = QStringLiteral("siřičitany");
        r[sloupecVina("UZIV_TEXT_3")] = QStringLiteral("https://e-etiketa.vinarstvi-stastny.cz/vino-%1").arg(i + 1);
        r[sloupecVina("NAZEV_SESTAVA")] = QStringLiteral("Víno – etiketa 2 × 7");
        r[sloupecVina("OZNACENI_SARZE")] = sarze;
        r[sloupecVina("USER_POPIS")] = QStringLiteral("etiketa pro prodej ze sklepa");
        r[sloupecVina("MISTO_PUVODU")] = QString::fromUtf8(puvod[i % 3]);
        // "sada 1" to "sada 12".
        r[sloupecVina("SADA_STITEK")] = QStringLiteral("sada %1").arg(i % 12 + 1);
        r[sloupecVina("ZNACKA")] = QStringLiteral("Šťastný");
        r[sloupecVina("EAN13")] = ean;
        // GS1 element string: "(01)0" plus the 13-digit EAN gives the 14-digit GTIN, and "(10)"
        // carries the batch.
        r[sloupecVina("EAN128")] = QStringLiteral("(01)0%1(10)%2").arg(ean, sarze);
        r[sloupecVina("ROZMER_STITEK")] = QStringLiteral("105x42");
        r[sloupecVina("POZNAMKA_STITEK")] = QStringLiteral("arch 2 × 7");
        // For i = 0: "2400-18".
        r[sloupecVina("EVID_CIS_JAKOSTI")] = QStringLiteral("%1-%2").arg(2400 + i % 97).arg(rocnik.right(2));
        // Day 01 to 28, zero-padded, year 2019 to 2023. For i = 0: "01.04.2019".
        r[sloupecVina("DATUM_PLNENI")] = QStringLiteral("%1.04.%2").arg(i % 28 + 1, 2, 10, QChar(u'0')).arg(2019 + i % 5);
        r[sloupecVina("UZIV_MEMO_3000")] = QStringLiteral("Hrozny ručně sbírané, řízené kvašení při 16 °C.");
        out << r;
    }
    return out;
}

// glabels' object for one line of text at the template's place and size.
QByteArray textGlabels(double x, double y, double w, double h, double velikost, bool tucne, bool vpravo, const QByteArray& obsah)
{
    // obsah is appended as raw bytes after the Span opening, so it may carry <Field> elements.
    // QString::arg prints the doubles in its shortest form, for example 6.2 as "6.2" and 3 as "3".
    return QStringLiteral(R"(    <Object-text x="%1mm" y="%2mm" w="%3mm" h="%4mm" justify="%5" valign="Top" auto_shrink="True" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="%6" font_weight="%7" font_italic="False" color="0x000000ff" line_spacing="1">)")
               .arg(x).arg(y).arg(w).arg(h).arg(vpravo ? "Right" : "Left").arg(velikost).arg(tucne ? "Bold" : "Regular")
               .toUtf8()
        + obsah + "</Span>\n    </Object-text>\n";
}

// The wine label of vino_etiketa_01.fr3 for glabels: the same sheet, the same
// objects at the same places.
QByteArray dokumentGlabelsVina()
{
    // A 2 × 7 sheet: 2 × 105 mm fills A4's 210 mm width, and 0.4 mm + 7 × 42.3 mm = 296.5 mm fits
    // its height. The text objects are appended below, before the closing part.
    QByteArray d = R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Korbato" part="2x7" size="A4" description="2 x 7, 105 x 42.3 mm">
    <Meta category="label"/>
    <Label-rectangle id="0" width="105mm" height="42.3mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="1mm"/>
      <Layout nx="2" ny="7" x0="0mm" y0="0.4mm" dx="105mm" dy="42.3mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
)";
    // The left column (x 3, width 67) holds the product lines and the small print, stepping down
    // in size.
    d += textGlabels(3, 2, 67, 6.2, 12, true, false, R"(<Field name="NAZEV_VYROBEK_1"/>)");
    d += textGlabels(3, 8.2, 67, 4.6, 9, true, false, R"(<Field name="NAZEV_VYROBEK_2"/>)");
    d += textGlabels(3, 12.8, 67, 4, 7.5, false, false, R"(<Field name="NAZEV_VYROBEK_3"/>)");
    d += textGlabels(3, 16.8, 67, 3.6, 7, false, false, R"(Ročník <Field name="ROCNIK"/> · <Field name="NAZEV_ODRUDA"/>)");
    d += textGlabels(3, 20.4, 67, 3.4, 6.5, false, false, R"(<Field name="MISTO_PUVODU"/>)");
    d += textGlabels(3, 23.8, 67, 3.4, 6.5, true, false, R"(Obsahuje siřičitany   <Field name="UZIV_TEXT_1"/>)");
    d += textGlabels(3, 27.2, 67, 3.2, 6, false, false,
                     R"(Šarže: <Field name="OZNACENI_SARZE"/>   Ev. č. jakosti: <Field name="EVID_CIS_JAKOSTI"/>   Plněno: <Field name="DATUM_PLNENI"/>)");
    d += textGlabels(3, 30.4, 67, 3.2, 6, false, false, "Výrobce: Vinařství Šťastný s.r.o., Sklepní 128, 691 06 Velké Pavlovice");
    // The right column (x 71, width 31) is right-justified: volume, alcohol and brand above the
    // EAN-13.
    d += textGlabels(71, 2, 31, 5.8, 12, true, true, R"(<Field name="OBJEM_BALENI"/>)");
    d += textGlabels(71, 7.8, 31, 4.8, 10, true, true, R"(<Field name="OBSAH_ALKOHOL"/> % obj.)");
    d += textGlabels(71, 12.6, 31, 4.2, 8.5, true, true, R"(<Field name="ZNACKA"/>)");
    // The Code 128 reads field GS1, which is not in kSloupceVina; main adds it as an extra CSV
    // column.
    d += R"(    <Object-barcode x="71mm" y="17.4mm" w="31mm" h="23.6mm" backend="gnu-barcode" style="EAN-13" text="True" checksum="True" color="0x000000ff" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" field="EAN13"/>
    <Object-barcode x="3mm" y="33.8mm" w="64mm" h="7.8mm" backend="gnu-barcode" style="Code128" text="True" checksum="True" color="0x000000ff" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" field="GS1"/>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="vina.csv"/>
</Glabels-document>
)";
    return d;
}

QString csvPole(const QString& t)
{
    // Quotes the field for CSV and doubles any inner quote: a"b becomes "a""b". The copy is needed
    // because replace changes the string it is called on.
    return u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Page count from pdfinfo's "Pages:" line. Returns -1 when the run does not finish within 60 s, or
// does not start, or prints no such line.
int stranPdf(const QString& cesta)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {cesta});
    if (!p.waitForFinished(60000)) return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool zapsat(const QString& cesta, const QByteArray& obsah)
{
    QFile f(cesta);
    // True only when the file opens and every byte is written. QFile closes the file when it goes
    // out of scope.
    return f.open(QIODevice::WriteOnly) && f.write(obsah) == obsah.size();
}

// glabels-3-batch over a CSV merge: the time in ms, or minus the time it ran
// when it did not finish.
double behGlabels(const QString& glabels, const QString& slozka, const QString& jmeno, const QByteArray& csv,
                  const QByteArray& dokument, QString& pdf)
{
    // For jmeno "stitky": stitky.csv, stitky.glabels and stitky-glabels.pdf, all in slozka.
    const QString csvCesta = QDir(slozka).filePath(jmeno + QStringLiteral(".csv"));
    const QString dokumentCesta = QDir(slozka).filePath(jmeno + QStringLiteral(".glabels"));
    pdf = QDir(slozka).filePath(jmeno + QStringLiteral("-glabels.pdf"));
    // Without these inputs there is nothing to measure, so the whole bench stops.
    if (!zapsat(csvCesta, csv) || !zapsat(dokumentCesta, dokument)) {
        std::fprintf(stderr, "cannot write into %s\n", qPrintable(slozka));
        std::exit(1);
    }
    QProcess p;
    // The documents name their merge file by a bare name (src="stitky.csv"), so the working
    // directory is the folder that holds it.
    p.setWorkingDirectory(slozka);
    // One channel means a single readAll collects both output streams.
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    // The timer starts before the process, so its start-up is counted.
    t.start();
    p.start(glabels, {QStringLiteral("-i"), csvCesta, QStringLiteral("-o"), pdf, dokumentCesta});
    // glabels talks a lot (a line per shrunk text): only the last words are kept.
    QByteArray konec;
    // The 1 s wait only paces the loop; the state is checked again after each wait. Reading
    // continuously keeps the pipe drained, and right(2000) keeps only the last 2000 bytes, however
    // long the run.
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        konec = (konec + p.readAll()).right(2000);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    // Both a crash and a nonzero exit count as not finished.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Stopped by the memory limit of bench_stitky.sh, or failed: the time so far is a lower bound.
        std::fprintf(stderr, "glabels-3-batch did not finish (exit %d) after %.1f ms: ...%s\n", p.exitCode(), ms, konec.constData());
        return -ms;
    }
    return ms;
}

void vysledekSestavy(const char* pripad, double nase, int naseStrany, const QString& nasePdf)
{
    std::printf("%s\n", pripad);
    std::printf("  report engine:   %10.1f ms  %d pages  %s\n", nase, naseStrany, qPrintable(nasePdf));
}

void vysledekGlabels(double nase, double jejich, const QString& jejichPdf)
{
    // A negative time is a lower bound. Stopped after 5000 ms against an engine time of 1000 ms
    // prints "above 5.00".
    if (jejich < 0) {
        std::printf("  glabels-3-batch: did not finish, stopped after %.1f ms\n", -jejich);
        std::printf("  ratio glabels / report engine: above %.2f\n", -jejich / nase);
        return;
    }
    // The page count is read only after a finished run.
    std::printf("  glabels-3-batch: %10.1f ms  %d pages  %s\n", jejich, stranPdf(jejichPdf), qPrintable(jejichPdf));
    std::printf("  ratio glabels / report engine: %.2f (above 1: the engine is faster)\n", jejich / nase);
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform, so the GUI application starts without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Line-buffered so each result line appears at once, even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Defaults to 10000. atoi gives 0 for non-numeric text, so the count is at least 1.
    const int pocet = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir docasna;
    // A given folder is kept (and created at 282). Otherwise the temporary one is removed when
    // docasna goes out of scope.
    const QString slozka = argc > 2 ? QString::fromLocal8Bit(argv[2]) : docasna.path();
    QDir().mkpath(slozka);
    const QString glabels = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    // Without glabels only the engine is timed, and main exits with 2.
    if (glabels.isEmpty()) std::printf("glabels-3-batch: not installed (bench_stitky.sh installs it); no ratio\n");
    std::printf("labels: %d per case\n", pocet);

    // ---- 1. simple labels, 3 × 7 ------------------------------------------------
    {
        // Built before the timer, so data generation is not counted.
        const QVector<Stitek> data = stitky(pocet);
        const QString nasePdf = QDir(slozka).filePath(QStringLiteral("stitky-sestava.pdf"));
        QElapsedTimer t;
        // The engine time covers loading the template, registering the callback and the whole PDF
        // export.
        t.start();
        int naseStrany = 0;
        try {
            sestavy::Sestava s;
            s.nacistZDat(sablona);
            // Called with a row index and a field name; any other field gets a null QVariant.
            s.pridatZpetneVolani(QStringLiteral("Vazenak"), pocet, [&data](int r, const QString& pole) -> QVariant {
                const Stitek& st = data[r];
                if (pole == u"TEXT1") return st.radek1;
                if (pole == u"TEXT2") return st.radek2;
                if (pole == u"TEXT3") return st.radek3;
                if (pole == u"EAN") return st.ean;
                return {};
            });
            // The page count, for example 10000 labels at 21 per sheet gives 477 pages.
            naseStrany = s.exportovatPdf(nasePdf);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "report engine failed: %s\n", e.what());
            return 1;
        }
        const double nase = t.nsecsElapsed() / 1e6;
        vysledekSestavy("simple labels (3 text lines, EAN-13; 3 x 7 on A4)", nase, naseStrany, nasePdf);
        double jejich = -1;
        QString jejichPdf;
        if (!glabels.isEmpty()) {
            // The first line names the merge fields, matching the <Field> and field= names in
            // dokumentGlabels. EAN holds only digits, so it is left unquoted.
            QByteArray csv = "TEXT1,TEXT2,TEXT3,EAN\n";
            for (const Stitek& st : data)
                csv += QStringList{csvPole(st.radek1), csvPole(st.radek2), csvPole(st.radek3), st.ean}.join(u',').toUtf8() + '\n';
            // Only the glabels run is timed, not building the CSV.
            jejich = behGlabels(glabels, slozka, QStringLiteral("stitky"), csv, dokumentGlabels, jejichPdf);
        }
        if (!glabels.isEmpty()) vysledekGlabels(nase, jejich, jejichPdf);
    }

    // ---- 2. wine labels through the shipped template, 2 × 7 -----------------------
    {
        const QVector<QStringList> data = vina(pocet);
        QHash<QString, int> sloupce;
        // Field name to column index, so the callback looks a name up in a hash rather than
        // walking the column table.
        for (int i = 0; i < kPocetSloupcuVina; ++i) sloupce.insert(QString::fromLatin1(kSloupceVina[i]), i);
        const QString nasePdf = QDir(slozka).filePath(QStringLiteral("vina-sestava.pdf"));
        QElapsedTimer t;
        t.start();
        int naseStrany = 0;
        try {
            sestavy::Sestava s;
            // The template path comes from the build-time KORBATO_REPORTS folder.
            s.nacistZeSouboru(QStringLiteral(KORBATO_REPORTS "/USERS/vino_etiketa_01.fr3"));
            s.pridatZpetneVolani(QStringLiteral("Vazenak"), pocet, [&data, &sloupce](int r, const QString& pole) -> QVariant {
                // "ID" is not among the columns and is answered with 1 for every row.
                if (pole == u"ID") return 1;
                const int k = sloupce.value(pole, -1);
                return k < 0 ? QVariant() : QVariant(data[r][k]);
            });
            // The issuer chosen in the label list.
            s.pridatKategorii(QStringLiteral("Vystavce"));
            // Each value is handed over with its single quotes as part of the string.
            const std::pair<const char*, const char*> vystavce[] = {
                {"VystavceObchodniJmeno", "'Vinařství Šťastný s.r.o.'"},
                {"VystavceUlice", "'Sklepní 128'"},
                {"VystavcePSC", "'691 06'"},
                {"VystavceObec", "'Velké Pavlovice'"},
            };
            for (const auto& [jmeno, hodnota] : vystavce)
                s.pridatPromennou(QStringLiteral("Vystavce"), QString::fromLatin1(jmeno), QString::fromUtf8(hodnota));
            // At 14 labels per sheet, 10000 labels give 715 pages.
            naseStrany = s.exportovatPdf(nasePdf);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "report engine failed: %s\n", e.what());
            return 1;
        }
        const double nase = t.nsecsElapsed() / 1e6;
        vysledekSestavy("wine labels (vino_etiketa_01.fr3: 11 texts, EAN-13, GS1-128; 2 x 7 on A4)", nase, naseStrany, nasePdf);
        double jejich = -1;
        QString jejichPdf;
        if (!glabels.isEmpty()) {
            // 24 column names plus GS1, which are the names dokumentGlabelsVina refers to.
            QStringList hlavicka;
            for (const char* sloupec : kSloupceVina) hlavicka << QString::fromLatin1(sloupec);
            hlavicka << QStringLiteral("GS1");
            QByteArray csv = hlavicka.join(u',').toUtf8() + '\n';
            // Looked up once, outside the row loop.
            const int ean128 = sloupecVina("EAN128");
            for (const QStringList& r : data) {
                QStringList radek;
                for (const QString& h : r) radek << csvPole(h);
                // The GS1 data without the parentheses, as a Code 128 carries it.
                radek << csvPole(QString(r[ean128]).remove(u'(').remove(u')'));
                csv += radek.join(u',').toUtf8() + '\n';
            }
            jejich = behGlabels(glabels, slozka, QStringLiteral("vina"), csv, dokumentGlabelsVina(), jejichPdf);
        }
        if (!glabels.isEmpty()) vysledekGlabels(nase, jejich, jejichPdf);
    }
    // 2 tells a script that the comparison was not made.
    return glabels.isEmpty() ? 2 : 0;
}
