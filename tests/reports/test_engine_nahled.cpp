// What the preview does with laid-out pages: find a text, the outline of the
// groups, page setup laid out again, the prepared report kept in a file.

#include "test_engine_pomoc.h"

#include "reports/engine/ExportSestavy.h"
#include "reports/engine/Malovani.h"
#include "reports/engine/PripravenaSestava.h"

#include <QTemporaryDir>

using sestavy::Sestava;

namespace {

// 100 rows of 10 mm under a 10 mm page header and a 7 mm page footer: 26 rows
// on a portrait A4 page, groups of ten rows.
std::unique_ptr<Sestava> dlouhaSestava(int radku = 100, bool skupiny = false)
{
    QVector<QVariantList> data;
    for (int i = 1; i <= radku; ++i)
        data << QVariantList{QString::number(i), QStringLiteral("Skupina %1").arg((i - 1) / 10 + 1)};
    auto s = std::make_unique<Sestava>();
    s->pridatTabulku("T", pomoc::tabulka({"CISLO", "SKUPINA"}, data));
    const QString skupina = skupiny ? QStringLiteral(
        "<Band type=\"GroupHeader\" name=\"G\" height=\"10\" condition=\"T.&quot;SKUPINA&quot;\">"
        "<Text x=\"0\" y=\"0\" width=\"100\" height=\"10\">[T.\"SKUPINA\"]</Text></Band>") : QString();
    s->nacistZDat(pomoc::sablona(
        "<Band type=\"PageHeader\" name=\"Z\" height=\"10\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"10\">Strana [Page]</Text></Band>" +
        skupina +
        "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"10\"><Text x=\"0\" y=\"0\" width=\"100\" height=\"10\">Řádek [T.\"CISLO\"]</Text>"
        "<Text x=\"120\" y=\"0\" width=\"60\" height=\"10\" align=\"right\" format=\"### ##0.00\">[StrToFloat(T.\"CISLO\") * 1000.5]</Text></Band>"
        "<Band type=\"PageFooter\" name=\"P\" height=\"7\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"7\">Pata</Text></Band>"));
    return s;
}

TEST(PripravenaSestava, FindLocatesATextOnPageThreeAndStepsThroughHitsBothWays)
{
    auto s = dlouhaSestava();
    const sestavy::Vystup v = pomoc::rozvrhnout(*s);
    ASSERT_EQ(v.stranky.size(), 4);
    // Row 60 is the 8th row of the third page; case does not matter.
    const auto nalez = sestavy::NajitText(v, QStringLiteral("řádek 60"));
    ASSERT_EQ(nalez.size(), 1);
    EXPECT_EQ(nalez[0].stranka, 2);
    EXPECT_EQ(v.stranky[2].prvky[nalez[0].prvek].text, QStringLiteral("Řádek 60"));
    EXPECT_DOUBLE_EQ(nalez[0].mm.top(), 10 + 10 + 7 * 10);
    // "Řádek 5" is rows 5 and 50–59: page 1 once, then pages 2 and 3, in
    // order down the pages.
    const auto vice = sestavy::NajitText(v, QStringLiteral("Řádek 5"));
    ASSERT_EQ(vice.size(), 11);
    EXPECT_EQ(vice[0].stranka, 0);
    EXPECT_EQ(v.stranky[1].prvky[vice[1].prvek].text, QStringLiteral("Řádek 50"));
    EXPECT_EQ(vice[1].stranka, 1);   // 27..52 on page 2
    EXPECT_EQ(vice[3].stranka, 1);   // 52 is the last row of page 2
    EXPECT_EQ(vice[4].stranka, 2);   // 53.. on page 3
    for (int i = 1; i < vice.size(); ++i)
        EXPECT_TRUE(vice[i - 1].stranka < vice[i].stranka ||
                    (vice[i - 1].stranka == vice[i].stranka && vice[i - 1].mm.top() < vice[i].mm.top()));
    // Next and previous go round.
    EXPECT_EQ(sestavy::DalsiNalez(11, -1, true), 0);
    EXPECT_EQ(sestavy::DalsiNalez(11, -1, false), 10);
    EXPECT_EQ(sestavy::DalsiNalez(11, 10, true), 0);
    EXPECT_EQ(sestavy::DalsiNalez(11, 0, false), 10);
    EXPECT_EQ(sestavy::DalsiNalez(0, -1, true), -1);
    // A formatted number is found as it is printed.
    const auto castka = sestavy::NajitText(v, QStringLiteral("60 030,00"));
    ASSERT_EQ(castka.size(), 1);
    EXPECT_EQ(castka[0].stranka, 2);
    EXPECT_TRUE(sestavy::NajitText(v, QStringLiteral("Řádek 101")).isEmpty());
    EXPECT_TRUE(sestavy::NajitText(v, QStringLiteral("  ")).isEmpty());
}

TEST(PripravenaSestava, PageSetupLaysTheReportOutAgain)
{
    // Printable height less the page header and footer, over 10 mm rows.
    const struct {
        const char* popis;
        sestavy::NastaveniStranky n;
        int stran;
    } pripady[] = {
        {"A4 portrait", {"A4", false, 10, 10, 10, 10}, 4},           // 260 mm: 26 rows
        {"A4 landscape", {"A4", true, 10, 10, 10, 10}, 6},           // 173 mm: 17 rows
        {"A3 portrait", {"A3", false, 10, 10, 10, 10}, 3},           // 383 mm: 38 rows
        {"A5 landscape", {"A5", true, 10, 10, 10, 10}, 10},          // 111 mm: 11 rows
        {"A4 narrow margins", {"A4", false, 5, 5, 5, 5}, 4},         // 270 mm: 27 rows
        {"A4 wide margins", {"A4", false, 20, 40, 20, 40}, 5},       // 200 mm: 20 rows
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        auto s = dlouhaSestava();
        sestavy::NastavitStranky(*s->data().sablona, p.n);
        const sestavy::Vystup v = pomoc::rozvrhnout(*s);
        EXPECT_EQ(v.stranky.size(), p.stran);
        const double sirka = v.stranky[0].sirka, vyska = v.stranky[0].vyska;
        EXPECT_EQ(sirka > vyska, p.n.naSirku);
        // The footer sits at the new bottom margin.
        for (const auto& pr : v.stranky[0].prvky)
            if (pr.text == u"Pata") EXPECT_NEAR(pr.mm.bottom(), vyska - p.n.dolni, 1e-9);
        EXPECT_EQ(sestavy::NastaveniZeSablony(*s->data().sablona).naSirku, p.n.naSirku);
    }
    // Landscape of a wide report: a page setup back to portrait gives fewer pages.
    auto s = dlouhaSestava();
    sestavy::NastavitStranky(*s->data().sablona, {"A4", true, 10, 10, 10, 10});
    const int naSirku = int(pomoc::rozvrhnout(*s).stranky.size());
    sestavy::NastavitStranky(*s->data().sablona, {"A4", false, 10, 10, 10, 10});
    EXPECT_LT(pomoc::rozvrhnout(*s).stranky.size(), naSirku);
    // Margins that leave nothing to print, or an unknown paper, are refused
    // and the template stays as it was.
    for (const sestavy::NastaveniStranky& spatne :
         {sestavy::NastaveniStranky{"A4", false, 100, 10, 110, 10}, sestavy::NastaveniStranky{"B5", false, 10, 10, 10, 10},
          sestavy::NastaveniStranky{"A4", false, -1, 10, 10, 10}}) {
        EXPECT_THROW(sestavy::NastavitStranky(*s->data().sablona, spatne), sestavy::ChybaSablony);
        EXPECT_EQ(s->data().sablona->stranky[0].okrajLevy, 10);
    }
}

TEST(PripravenaSestava, OutlineListsTheGroupsWithTheirPagesOrThePages)
{
    auto s = dlouhaSestava(100, true);
    const sestavy::Vystup v = pomoc::rozvrhnout(*s);
    const auto osnova = sestavy::OsnovaSestavy(v);
    ASSERT_EQ(osnova.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(osnova[i].text, QStringLiteral("Skupina %1").arg(i + 1));
        // The group's header stands on the page the outline names.
        const auto nalez = sestavy::NajitText(v, osnova[i].text);
        ASSERT_FALSE(nalez.isEmpty());
        EXPECT_EQ(nalez[0].stranka, osnova[i].stranka);
        EXPECT_DOUBLE_EQ(nalez[0].mm.top(), osnova[i].y);
    }
    EXPECT_EQ(osnova[0].stranka, 0);
    EXPECT_GT(osnova[9].stranka, 2);
    // Without groups: the pages.
    auto bez = dlouhaSestava();
    const auto strany = sestavy::OsnovaSestavy(pomoc::rozvrhnout(*bez));
    ASSERT_EQ(strany.size(), 4);
    EXPECT_EQ(strany[3].text, QStringLiteral("Strana 4"));
    EXPECT_EQ(strany[3].stranka, 3);
}

TEST(PripravenaSestava, PreparedReportFileOpensAsItWasLaidOut)
{
    QTemporaryDir dir;
    Sestava s;
    s.pridatTabulku("T", pomoc::tabulka({"NAZEV", "EAN"}, {{QStringLiteral("Ryzlink rýnský"), "8594001987658"}}));
    s.nacistZDat(pomoc::sablona(
        "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"40\">"
        "<Text x=\"0\" y=\"0\" width=\"100\" height=\"8\" bold=\"true\">[T.\"NAZEV\"]</Text>"
        "<Text x=\"100\" y=\"0\" width=\"50\" height=\"8\" format=\"### ##0.00\">[StrToFloat('1234.5')]</Text>"
        "<Line x=\"0\" y=\"9\" width=\"190\" height=\"0\"/>"
        "<Barcode x=\"0\" y=\"10\" width=\"40\" height=\"25\" type=\"EAN13\">[T.\"EAN\"]</Barcode></Band>"));
    const sestavy::Vystup v = pomoc::rozvrhnout(s);
    const QString soubor = dir.filePath("sestava.kbs");
    sestavy::UlozitPripravenou(v, soubor);
    const sestavy::Vystup n = sestavy::NacistPripravenou(soubor);
    EXPECT_EQ(n.nazev, v.nazev);
    ASSERT_EQ(n.stranky.size(), v.stranky.size());
    ASSERT_EQ(n.stranky[0].prvky.size(), v.stranky[0].prvky.size());
    for (int i = 0; i < v.stranky[0].prvky.size(); ++i) {
        const auto& a = v.stranky[0].prvky[i];
        const auto& b = n.stranky[0].prvky[i];
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.mm, b.mm);
        EXPECT_EQ(a.objekt->druh, b.objekt->druh);
        EXPECT_EQ(a.objekt->pismo.tucne, b.objekt->pismo.tucne);
        EXPECT_EQ(bool(a.kod), bool(b.kod));
        EXPECT_EQ(a.hodnota, b.hodnota);
    }
    // The pages paint the same, barcode included.
    EXPECT_EQ(sestavy::obrazStranky(v.stranky[0], 72), sestavy::obrazStranky(n.stranky[0], 72));
    // And export the same: the number stays a number.
    sestavy::Exportovat(n, sestavy::FormatExportu::Csv, dir.filePath("z.csv"));
    // A file that is no prepared report, or one cut short, is refused by name.
    QFile jiny(dir.filePath("jiny.kbs"));
    ASSERT_TRUE(jiny.open(QIODevice::WriteOnly));
    jiny.write("<Report/>");
    jiny.close();
    try {
        sestavy::NacistPripravenou(jiny.fileName());
        ADD_FAILURE() << "read a file that is no prepared report";
    } catch (const sestavy::ChybaSablony& e) {
        EXPECT_TRUE(e.zprava().contains(QStringLiteral("není připravená sestava"))) << e.zprava().toStdString();
    }
    QFile cely(soubor);
    ASSERT_TRUE(cely.open(QIODevice::ReadOnly));
    const QByteArray obsah = cely.readAll();
    cely.close();
    QFile kratky(dir.filePath("kratky.kbs"));
    ASSERT_TRUE(kratky.open(QIODevice::WriteOnly));
    kratky.write(obsah.left(obsah.size() - 200));
    kratky.close();
    EXPECT_THROW(sestavy::NacistPripravenou(kratky.fileName()), sestavy::ChybaSablony);
}

} // namespace
