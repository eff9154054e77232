// Laying out pages: page breaks with repeated headers and page numbers, label
// sheets in columns and rows, groups with their sums, stretching texts.

#include "test_engine_pomoc.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using sestavy::Sestava;

namespace {

// Row i gets the text i and a group name from integer division: with velikostSkupiny 3, rows 1–3
// are "Skupina 1", 4–6 "Skupina 2" and 7 "Skupina 3". The default of 1 gives each row its own
// group.
MemTable cisla(int pocet, int velikostSkupiny = 1)
{
    QVector<QVariantList> radky;
    for (int i = 1; i <= pocet; ++i)
        radky << QVariantList{QString::number(i), QStringLiteral("Skupina %1").arg((i - 1) / velikostSkupiny + 1)};
    return pomoc::tabulka({"CISLO", "SKUPINA"}, radky);
}

// Items of a page whose text starts with a prefix.
QVector<sestavy::PrvekStranky> prvky(const sestavy::StrankaVystupu& s, const QString& zacatek)
{
    QVector<sestavy::PrvekStranky> out;
    for (const auto& p : s.prvky)
        if (p.objekt->druh == sestavy::DruhObjektu::Text && p.text.startsWith(zacatek)) out << p;
    return out;
}

TEST(Rozvrzeni, PagesBreakWithTheirHeaderFooterAndNumbers)
{
    Sestava s;
    s.pridatTabulku("T", cisla(100));
    // Printable height 277 mm: header 10, footer 7, so 26 rows of 10 mm per page.
    s.nacistZDat(pomoc::sablona(
        "<Band type=\"PageHeader\" name=\"Z\" height=\"10\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"10\">Strana [Page] z [TotalPages]</Text></Band>"
        "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"10\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"10\">Řádek [T.\"CISLO\"]</Text></Band>"
        "<Band type=\"PageFooter\" name=\"P\" height=\"7\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"7\">Pata [Page]: [SUM(StrToInt(T.\"CISLO\"), D)]</Text></Band>"
        "<Band type=\"ReportSummary\" name=\"S\" height=\"10\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"10\">Konec</Text></Band>"));
    const sestavy::Vystup v = pomoc::rozvrhnout(s);
    // 277 mm less the 10 mm header and 7 mm footer leaves 260 mm. Three pages take 78 rows, and
    // the last 22 rows (220 mm) leave room for the 10 mm summary, so no fifth page opens.
    ASSERT_EQ(v.stranky.size(), 4);   // 26 + 26 + 26 + 22 rows and the summary
    // Counts the expected row number across all pages. After 100 rows it ends at 101, which shows
    // that no row was lost or repeated at a page break.
    int dalsi = 1;
    for (int i = 0; i < v.stranky.size(); ++i) {
        const auto& st = v.stranky[i];
        const auto hlavicka = prvky(st, "Strana ");
        ASSERT_EQ(hlavicka.size(), 1);
        EXPECT_EQ(hlavicka[0].text, QStringLiteral("Strana %1 z 4").arg(i + 1));
        EXPECT_DOUBLE_EQ(hlavicka[0].mm.top(), 10);
        const auto pata = prvky(st, "Pata ");
        ASSERT_EQ(pata.size(), 1);
        // 287 is the 297 mm A4 height less a 10 mm bottom margin. The footer sits there on every
        // page, including the short last one, so it does not follow the last row.
        EXPECT_DOUBLE_EQ(pata[0].mm.bottom(), 287);
        double dole = 0;
        int soucetStrany = 0;
        for (const auto& r : prvky(st, "Řádek ")) {
            // The expected number is added before dalsi is incremented, so the sum covers exactly
            // this page's rows: page 1 gives 1+…+26 = 351.
            soucetStrany += dalsi;
            EXPECT_EQ(r.text, QStringLiteral("Řádek %1").arg(dalsi++)) << "rows in order";
            EXPECT_GE(r.mm.top(), hlavicka[0].mm.bottom() - 1e-9);
            dole = std::max(dole, r.mm.bottom());
        }
        // The tolerance absorbs rounding in the added-up row positions.
        EXPECT_LE(dole, pata[0].mm.top() + 1e-9) << "a row runs into the page footer on page " << i + 1;
        // A sum in the page footer adds up the rows of its page.
        EXPECT_EQ(pata[0].text, QStringLiteral("Pata %1: %2").arg(i + 1).arg(soucetStrany));
    }
    EXPECT_EQ(dalsi, 101);
    // The third page is a full one, holding rows 53 to 78.
    EXPECT_EQ(prvky(v.stranky[2], "Řádek ").size(), 26);
    EXPECT_EQ(prvky(v.stranky[3], "Konec").size(), 1);
}

TEST(Rozvrzeni, LabelSheetsPlaceOneRecordPerLabelAcrossAndDown)
{
    // 3 × 7 labels of 70 × 42.3 mm on A4 without margins.
    const QByteArray stitky = pomoc::sablona(
        "<Band type=\"MasterData\" name=\"Stitek\" dataset=\"Vazenak\" height=\"42.3\">"
        "<Text x=\"2\" y=\"2\" width=\"66\" height=\"8\">Štítek [Vazenak.\"CISLO\"]</Text></Band>",
        "size=\"A4\" margins=\"0\" columns=\"3\"");
    // Cases give records, pages and labels on the last sheet; a sheet holds 21 labels. With 50
    // records that is 21 + 21 + 8. With 63 records the third sheet is exactly full, and no empty
    // fourth page follows.
    const struct { int zaznamu; int stran; int naPosledni; } pripady[] = {
        {1, 1, 1}, {21, 1, 21}, {22, 2, 1}, {50, 3, 8}, {63, 3, 21},
    };
    for (const auto& p : pripady) {
        Sestava s;
        s.pridatTabulku("Vazenak", cisla(p.zaznamu));
        s.nacistZDat(stitky);
        const sestavy::Vystup v = pomoc::rozvrhnout(s);
        ASSERT_EQ(v.stranky.size(), p.stran) << p.zaznamu;
        EXPECT_EQ(prvky(v.stranky.last(), "Štítek").size(), p.naPosledni) << p.zaznamu;
    }
    Sestava s;
    s.pridatTabulku("Vazenak", cisla(21));
    s.nacistZDat(stitky);
    const auto st = pomoc::rozvrhnout(s).stranky[0];
    const auto vse = prvky(st, "Štítek");
    ASSERT_EQ(vse.size(), 21);
    // Labels fill across before down: column i % 3, row i / 3, plus the text's own 2 mm offset.
    // Label 5 (i = 4) is in column 1 and row 1, so it sits at left 72 and top 44.3. Seven rows
    // take 296.1 mm of the 297 mm page.
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(vse[i].text, QStringLiteral("Štítek %1").arg(i + 1));
        EXPECT_NEAR(vse[i].mm.left(), 2 + (i % 3) * 70.0, 1e-9) << i;
        EXPECT_NEAR(vse[i].mm.top(), 2 + (i / 3) * 42.3, 1e-9) << i;
    }
}

TEST(Rozvrzeni, GroupsPrintHeadersFootersAndTheirOwnSums)
{
    Sestava s;
    s.pridatTabulku("T", cisla(7, 3));   // groups of 3, 3 and 1
    s.nacistZDat(pomoc::sablona(
        "<Band type=\"GroupHeader\" name=\"GH\" height=\"5\" condition=\"T.&quot;SKUPINA&quot;\"><Text x=\"0\" y=\"0\" width=\"90\" height=\"5\">[T.\"SKUPINA\"]</Text></Band>"
        "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"5\"><Text x=\"0\" y=\"0\" width=\"90\" height=\"5\">[T.\"CISLO\"]</Text></Band>"
        "<Band type=\"GroupFooter\" name=\"GF\" height=\"5\"><Text x=\"0\" y=\"0\" width=\"90\" height=\"5\">Součet [SUM(StrToInt(T.\"CISLO\"), D)] z [COUNT(D)]</Text></Band>"
        "<Band type=\"Footer\" name=\"F\" height=\"5\"><Text x=\"0\" y=\"0\" width=\"90\" height=\"5\">Celkem [SUM(StrToInt(T.\"CISLO\"), D)]</Text></Band>"));
    // value(0) gives an empty list when there is no page, so the comparison fails instead of
    // reading past the end. Group sums and counts restart with each group (6, 15, 7), while the
    // Footer adds up all seven rows to 28.
    EXPECT_EQ(pomoc::textyStranek(pomoc::rozvrhnout(s)).value(0),
              QStringList({"Skupina 1", "1", "2", "3", "Součet 6 z 3",
                           "Skupina 2", "4", "5", "6", "Součet 15 z 3",
                           "Skupina 3", "7", "Součet 7 z 1", "Celkem 28"}));
}

TEST(Rozvrzeni, StretchingTextGrowsItsBandAndPushesTheNextDown)
{
    Sestava s;
    const QString dlouhy = QString("Ryzlink rýnský pozdní sběr ").repeated(20);
    s.pridatTabulku("T", pomoc::tabulka({"POPIS"}, {{dlouhy}, {"krátký"}}));
    s.nacistZDat(pomoc::sablona(
        "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"5\">"
        "<Text name=\"Popis\" x=\"0\" y=\"0\" width=\"60\" height=\"5\" stretch=\"true\" frame=\"all\">[T.\"POPIS\"]</Text>"
        "<Text name=\"Cena\" x=\"60\" y=\"0\" width=\"30\" height=\"5\" stretch=\"true\" frame=\"all\">1</Text>"
        "<Text name=\"Pevny\" x=\"90\" y=\"0\" width=\"30\" height=\"5\">2</Text></Band>"));
    const auto st = pomoc::rozvrhnout(s).stranky[0];
    // Three objects per row times two rows. prvky[3] is the first object of the second row.
    ASSERT_EQ(st.prvky.size(), 6);
    const QRectF popis = st.prvky[0].mm, cena = st.prvky[1].mm, pevny = st.prvky[2].mm, dalsi = st.prvky[3].mm;
    const double potreba = sestavy::vyskaTextu(*st.prvky[0].objekt, dlouhy, 60);
    // This guards that the long text really needs more than the 5 mm band, so the test exercises
    // growth at all.
    EXPECT_GT(potreba, 20);
    EXPECT_NEAR(popis.height(), potreba, 1e-6);
    // Cena's text "1" fits in 5 mm, yet it grows with the band because it stretches. Pevny does
    // not stretch and stays 5 mm high.
    EXPECT_NEAR(cena.height(), popis.height(), 1e-6) << "stretching objects share the band's height";
    EXPECT_DOUBLE_EQ(pevny.height(), 5);
    EXPECT_NEAR(dalsi.top(), popis.bottom(), 1e-6);
    EXPECT_DOUBLE_EQ(st.prvky[3].mm.height(), 5) << "a short text keeps the band's height";
}

TEST(Rozvrzeni, ObjectsBelowAGrownTextMoveDown)
{
    Sestava s;
    const QString dlouhy = QString("Tento doklad slouží jako osvědčení o chráněném označení původu ").repeated(6);
    s.pridatTabulku("T", pomoc::tabulka({"POPIS"}, {{dlouhy}}));
    s.nacistZDat(pomoc::sablona(
        "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"16\">"
        "<Text name=\"Nazev\" x=\"0\" y=\"0\" width=\"60\" height=\"5\">Ryzlink</Text>"
        "<Text name=\"Popis\" x=\"0\" y=\"5\" width=\"60\" height=\"5\" stretch=\"true\">[T.\"POPIS\"]</Text>"
        "<Text name=\"Bokem\" x=\"70\" y=\"5\" width=\"30\" height=\"5\">vedle</Text>"
        "<Text name=\"Pod\" x=\"0\" y=\"11\" width=\"60\" height=\"5\">Šarže L21</Text></Band>"
        "<Band type=\"Footer\" name=\"F\" height=\"5\"><Text x=\"0\" y=\"0\" width=\"90\" height=\"5\">Konec</Text></Band>"));
    const auto st = pomoc::rozvrhnout(s).stranky[0];
    // Four objects from the single row plus the Footer's text.
    ASSERT_EQ(st.prvky.size(), 5);
    // The growth is the measured height at 60 mm width less the 5 mm box. The assertion makes sure
    // it is large enough for the shifts below to be visible.
    const double narust = sestavy::vyskaTextu(*st.prvky[1].objekt, dlouhy, 60) - 5;
    ASSERT_GT(narust, 5);
    EXPECT_DOUBLE_EQ(st.prvky[0].mm.top(), 10) << "above the grown text nothing moves";
    // Bokem starts at x 70, outside Popis's 0–60 span, so it keeps 10 + 5 = 15 mm.
    EXPECT_DOUBLE_EQ(st.prvky[2].mm.top(), 15) << "beside it nothing moves";
    // Pod starts at y 11, below Popis's bottom edge at 10, so it moves down by exactly the growth.
    EXPECT_NEAR(st.prvky[3].mm.top(), 10 + 11 + narust, 1e-6) << "below it moves by the growth";
    EXPECT_NEAR(st.prvky[4].mm.top(), 10 + 16 + narust, 1e-6) << "the band grew by the same";
}

TEST(Rozvrzeni, ADetailWithoutRowsPrintsItsFootersOnlyWhenAsked)
{
    for (const bool tisknout : {false, true}) {
        SCOPED_TRACE(tisknout);
        Sestava s;
        s.pridatTabulku("H", pomoc::tabulka({"CISLO"}, {{"FV1"}}));
        s.pridatTabulku("R", pomoc::tabulka({"CENA"}, {}));
        // The attribute is inserted only in the second pass. Otherwise the band text is the same
        // in both passes.
        s.nacistZDat(pomoc::sablona(QString(
            "<Band type=\"MasterData\" name=\"M\" dataset=\"H\" height=\"5\"><Text x=\"0\" y=\"0\" width=\"90\" height=\"5\">[H.\"CISLO\"]</Text></Band>"
            "<Band type=\"Header\" name=\"Z\" height=\"5\"><Text x=\"0\" y=\"0\" width=\"90\" height=\"5\">Položky</Text></Band>"
            "<Band type=\"DetailData\" name=\"D\" dataset=\"R\" height=\"5\"%1><Text x=\"0\" y=\"0\" width=\"90\" height=\"5\">[R.\"CENA\"]</Text></Band>"
            "<Band type=\"Footer\" name=\"F\" height=\"5\"><Text x=\"0\" y=\"0\" width=\"90\" height=\"5\">Celkem [SUM(R.\"CENA\", D)] z [COUNT(D)]</Text></Band>")
                                        .arg(tisknout ? " printIfEmpty=\"true\"" : "")));
        // With no detail rows and no flag, only the master row prints. With the flag, the header
        // and footer print, and the sum and count come out as 0.
        EXPECT_EQ(pomoc::textyStranek(pomoc::rozvrhnout(s)).value(0),
                  tisknout ? QStringList({"FV1", "Položky", "Celkem 0 z 0"}) : QStringList({"FV1"}));
    }
}

// A shrinking text is never cut: in a box too small for it the font gets
// smaller until the text fits (on one line with wrap="false", broken at
// spaces otherwise); a text that fits keeps its size. The same text without
// shrink is cut at the box's edge.
TEST(Rozvrzeni, ShrinkingTextFitsItsObjectWhole)
{
    const QString iban = QStringLiteral("CZ18 0100 0000 0001 2345 6789");
    // zmenseno expects the font to end below the template's size of 8. vejdeSe expects the whole
    // text to fit its box.
    const struct {
        const char* popis;
        const char* atributy;
        QString text;
        bool zmenseno;
        bool vejdeSe;
    } pripady[] = {
        {"IBAN on one line", "wrap=\"false\" shrink=\"true\"", iban, true, true},
        {"IBAN broken at spaces into a taller box", "shrink=\"true\" height=\"9\"", iban, false, true},
        {"a unit", "wrap=\"false\" shrink=\"true\" width=\"6\"", QStringLiteral("lahev"), true, true},
        {"fits already", "shrink=\"true\"", QStringLiteral("ks"), false, true},
        {"IBAN cut without shrink", "", iban, false, false},
        {"a unit cut without shrink", "wrap=\"false\" width=\"6\"", QStringLiteral("lahev"), false, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        Sestava s;
        s.pridatTabulku("T", pomoc::tabulka({"X"}, {{p.text}}));
        QString atributy = QString::fromUtf8(p.atributy);
        // Defaults are added only where the case does not set them, so "a unit" keeps its width of
        // 6 and still gets a height of 4.5.
        if (!atributy.contains("width=")) atributy += " width=\"30\"";
        if (!atributy.contains("height=")) atributy += " height=\"4.5\"";
        s.nacistZDat(pomoc::sablona(QStringLiteral("<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"10\">"
                                                   "<Text name=\"X\" x=\"0\" y=\"0\" size=\"8\" %1>[T.\"X\"]</Text></Band>")
                                        .arg(atributy)));
        const auto st = pomoc::rozvrhnout(s).stranky.value(0);
        ASSERT_EQ(st.prvky.size(), 1);
        const sestavy::PrvekStranky& pr = st.prvky[0];
        EXPECT_EQ(pr.text, p.text);
        // Only a positive size under 8 counts as shrunk.
        EXPECT_EQ(pr.velikostPisma > 0 && pr.velikostPisma < 8, p.zmenseno) << pr.velikostPisma;
        EXPECT_EQ(sestavy::textSeVejde(pr), p.vejdeSe);
        if (p.zmenseno) EXPECT_GT(pr.velikostPisma, 3) << "no smaller than it must be";
        // The attribute survives the template's save.
        EXPECT_EQ(s.ulozitDoDat().contains("shrink=\"true\""), QString::fromUtf8(p.atributy).contains("shrink"));
        // The PDF has the whole text on one line.
        if (p.zmenseno) {
            // A PDF is exported only for shrunk cases, to check that the smaller font still prints
            // the whole text on one page line.
            QTemporaryDir dir;
            s.exportovatPdf(dir.filePath("x.pdf"));
            EXPECT_TRUE(pomoc::textPdf(dir.filePath("x.pdf")).value(0).contains(p.text));
        }
    }
}

TEST(Rozvrzeni, PdfHasThePagesOfTheLayoutInTheirSizeAndCzechText)
{
    Sestava s;
    s.pridatTabulku("T", cisla(60));
    s.nacistZDat(pomoc::sablona(
        "<Band type=\"PageHeader\" name=\"Z\" height=\"10\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"10\" font=\"Arial\">Žluťoučký kůň úpěl ďábelské ódy – strana [Page]</Text></Band>"
        "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"10\"><Text x=\"0\" y=\"0\" width=\"100\" height=\"10\">[T.\"CISLO\"]</Text></Band>",
        "size=\"A5\" orientation=\"landscape\""));
    s.nastavNazev("Přehled čísel");   // the name given after loading wins over the template's
    QTemporaryDir dir;
    const QString pdf = dir.filePath("a5.pdf");
    // exportovatPdf returns the page count. A5 landscape is 148 mm high, and its 128 mm less the
    // 10 mm header leaves 118 mm, or 11 rows. The 60 rows need 5 × 11 + 5, so six pages.
    EXPECT_EQ(s.exportovatPdf(pdf), 6);   // 128 mm: header and 11 rows a page
    const QStringList stranky = pomoc::textPdf(pdf);
    ASSERT_EQ(stranky.size(), 6);
    EXPECT_TRUE(stranky[5].contains("Žluťoučký kůň úpěl ďábelské ódy – strana 6"));
    QProcess info;
    info.start("pdfinfo", {pdf});
    // Waits at most 30 s for pdfinfo. A timeout stops the test instead of reading partial output.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString vystup = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(vystup.contains(QRegularExpression("Title: +Přehled čísel"))) << vystup.toStdString();
    // 595 × 420 pt is 210 × 148 mm, which shows the landscape orientation reached the PDF.
    EXPECT_TRUE(vystup.contains("595 x 420 pts (A5)")) << vystup.toStdString();
}

} // namespace
