// Templates: reading, writing back, faults with their line, variables the
// template defines itself.

#include "test_engine_pomoc.h"

#include "data/Decimal.h"

#include <QTemporaryDir>

using sestavy::ChybaSablony;
using sestavy::Sestava;

namespace {

TEST(Sablona, SavedTemplateReadsBackTheSameAndLaysOutTheSame)
{
    Sestava a;
    a.nacistZeSouboru(pomoc::fixture("faktura.fr3"));
    EXPECT_TRUE(a.jeNacteno());
    EXPECT_EQ(a.nazev(), "Faktura");
    EXPECT_EQ(a.jmenoSouboru(), pomoc::fixture("faktura.fr3"));
    // Taken before the file round trip, so the comparison checks that saving to a file and reading
    // it back yields byte-identical template text.
    const QByteArray prvni = a.ulozitDoDat();

    QTemporaryDir dir;
    const QString cesta = dir.filePath("kopie.fr3");
    a.ulozitDoSouboru(cesta);
    Sestava b;
    b.nacistZeSouboru(cesta);
    EXPECT_EQ(b.ulozitDoDat(), prvni);

    // The same layout from both: a table with the fields the template reads.
    auto data = [](Sestava& s) {
        // A callback dataset with one row answers by field name. Any other field gives an empty
        // QVariant.
        s.pridatZpetneVolani("FakturaHlavicka", 1, [](int, const QString& pole) -> QVariant {
            if (pole == "CISLO_FAKTURA") return "FV1";
            // Four decimals make this 121.0000, which the template prints as the "121,00 Kč"
            // checked below.
            if (pole == "KC_CELKEM" || pole == "KC_ZAKLAD_ZAKL") return QVariant::fromValue(Decimal(1210000, 4));
            return {};
        });
        // The row index r starts at 0, so the two rows print as "Víno 1" and "Víno 2".
        s.pridatZpetneVolani("FakturaRadky", 2, [](int r, const QString& pole) -> QVariant {
            if (pole == "POPIS_ZBOZI") return QStringLiteral("Víno %1").arg(r + 1);
            return {};
        });
        // Every name the datasets do not answer evaluates to "?", so the fixture lays out without
        // a fault about unknown names.
        s.nastavHodnotuNeznamych([](const QString&) { return std::optional<QVariant>(QVariant(QString("?"))); });
    };
    data(a);
    data(b);
    const auto ta = pomoc::textyStranek(pomoc::rozvrhnout(a));
    EXPECT_EQ(ta, pomoc::textyStranek(pomoc::rozvrhnout(b)));
    ASSERT_EQ(ta.size(), 1);
    EXPECT_TRUE(ta[0].contains("Faktura – daňový doklad č. FV1"));
    EXPECT_TRUE(ta[0].contains("121,00 Kč"));
    EXPECT_TRUE(ta[0].contains("Víno 2"));
}

TEST(Sablona, AFaultyTemplateNamesItsLineAndKeepsTheLoadedOne)
{
    const struct { const char* xml; int radek; const char* cast; } pripady[] = {
        {"<Report>\n<Page>\n<Band type=\"MasterData\" dataset=\"T\" height=\"5\">\n</Page>\n</Report>", 4, "chybné XML"},
        {"<Report>\n<Page>\n<Band type=\"Nadpis\" height=\"5\"/>\n</Page>\n</Report>", 3, "neznámý typ pásu „Nadpis“"},
        {"<Report>\n<Page>\n<Band type=\"MasterData\" height=\"5\"/>\n</Page>\n</Report>", 3, "potřebuje atribut dataset"},
        {"<Report>\n<Page>\n<Band type=\"PageHeader\" height=\"5\">\n<Text x=\"0\" y=\"0\" widht=\"10\" height=\"5\">a</Text>\n</Band>\n</Page>\n</Report>", 4, "nezná atribut „widht“"},
        {"<Report>\n<Page>\n<Band type=\"PageHeader\" height=\"5\">\n\n<Text x=\"1,5\" y=\"nula\" width=\"10\" height=\"5\">a</Text>\n</Band>\n</Page>\n</Report>", 5, "„y“ musí být číslo"},
        {"<Report>\n<Page>\n<Band type=\"PageHeader\" height=\"5\">\n<Barcode type=\"PDF417\" x=\"0\" y=\"0\" width=\"10\" height=\"5\">1</Barcode>\n</Band>\n</Page>\n</Report>", 4, "neznámý typ čárového kódu"},
        {"<Report>\n<Page size=\"B5\"/>\n</Report>", 2, "neznámý formát stránky"},
        {"<Report>\n<Variables>\n<Category name=\"K\">\n<Variable name=\"V\">'neukončený</Variable>\n</Category>\n</Variables>\n<Page/>\n</Report>", 4, "proměnná „V“"},
        {"<Report>\n<Page>\n<Band type=\"Footer\" height=\"5\"/>\n</Page>\n</Report>", 3, "Footer nemá nad sebou datový pás"},
        {"<Report>\n<Page>\n<Band type=\"GroupHeader\" condition=\"1\" height=\"5\"/>\n</Page>\n</Report>", 3, "chybí datový pás"},
        {"<Report>\n</Report>", 1, "nemá žádnou stránku"},
        {"<Report>\n<Page>\n<Band type=\"ReportSummary\" height=\"5\">\n<Text x=\"0\" y=\"0\" width=\"9\" height=\"5\">[SUM(1, Radky)]</Text>\n</Band>\n</Page>\n</Report>", 3, "datový pás „Radky“"},
        {"<Sestava/>", 1, "musí začínat prvkem <Report>"},
    };
    // Each case starts from the loaded fixture, so a refusal can be checked against the state that
    // was there before.
    for (const auto& p : pripady) {
        Sestava s;
        s.nacistZeSouboru(pomoc::fixture("faktura.fr3"));
        const QByteArray pred = s.ulozitDoDat();
        try {
            s.nacistZDat(p.xml);
            ADD_FAILURE() << p.xml << " was accepted";
        } catch (const ChybaSablony& e) {
            // The message must carry the line of the fault as "Řádek N" together with the case's
            // own text.
            EXPECT_TRUE(e.zprava().contains(QStringLiteral("Řádek %1").arg(p.radek))) << e.zprava().toStdString();
            EXPECT_TRUE(e.zprava().contains(QString::fromUtf8(p.cast))) << e.zprava().toStdString();
        }
        EXPECT_EQ(s.nazev(), "Faktura");
        // A refused template must leave both the name and the saved text as they were.
        EXPECT_EQ(s.ulozitDoDat(), pred) << "a faulty template replaced the loaded one: " << p.xml;
    }
}

TEST(Sablona, MissingOrEmptyFilesAreClearErrors)
{
    Sestava s;
    EXPECT_FALSE(s.jeNacteno());
    // Saving or exporting before any template is loaded throws instead of producing an empty
    // result.
    EXPECT_THROW(s.ulozitDoDat(), ChybaSablony);
    EXPECT_THROW(s.exportovatPdf("/dev/null"), ChybaSablony);
    try {
        s.nacistZeSouboru("/neexistuje/sablona.fr3");
        FAIL();
    } catch (const ChybaSablony& e) {
        EXPECT_TRUE(e.zprava().contains("/neexistuje/sablona.fr3"));
    }
    // Empty data is refused, and the report still counts as not loaded afterwards.
    EXPECT_THROW(s.nacistZDat(QByteArray()), ChybaSablony);
    EXPECT_FALSE(s.jeNacteno());
}

TEST(Sablona, ClearingVariablesAlsoClearsThoseOfTheTemplate)
{
    Sestava s;
    s.nacistZeSouboru(pomoc::fixture("faktura.fr3"));
    EXPECT_EQ(s.kategorie(), QStringList{"Faktura"});
    EXPECT_EQ(s.vyrazPromenne("Podekovani"), std::optional<QString>("'Děkujeme za Vaši objednávku.'"));

    s.smazatPromenne();
    EXPECT_TRUE(s.kategorie().isEmpty());
    EXPECT_EQ(s.vyrazPromenne("Podekovani"), std::nullopt);

    // The leading space is kept as part of the category name, as the listings below show.
    s.pridatKategorii(" Subjekt");
    s.pridatPromennou(" Subjekt", "Subjekt-IC", "'12345678'");
    s.pridatPromennou(" Subjekt", "Subjekt-IC", "'87654321'");   // set again: replaced
    s.pridatPromennou("Výběry", "Odstrankovat", "False");
    EXPECT_EQ(s.kategorie(), QStringList({" Subjekt", "Výběry"}));
    EXPECT_EQ(s.promenneKategorie(" Subjekt"), QStringList{"Subjekt-IC"});
    // The lookup ignores case: "subjekt-ic" finds "Subjekt-IC" and returns the replacing
    // expression.
    EXPECT_EQ(s.vyrazPromenne("subjekt-ic"), std::optional<QString>("'87654321'"));

    // The template's text no longer has its own variable: the report fails on it.
    s.pridatTabulku("FakturaHlavicka", pomoc::tabulka({"ID"}, {}));
    s.pridatTabulku("FakturaRadky", pomoc::tabulka({"ID"}, {}));
    s.nacistZDat(pomoc::sablona("<Band type=\"ReportTitle\" height=\"5\"><Text name=\"P\" x=\"0\" y=\"0\" width=\"50\" height=\"5\">[Podekovani]</Text></Band>"));
    // Clearing after the load also removes the variables the loaded template defined. No value is
    // set for unknown names here, so laying out throws on "Podekovani".
    s.smazatPromenne();
    try {
        pomoc::rozvrhnout(s);
        FAIL() << "a cleared variable still had a value";
    } catch (const ChybaSablony& e) {
        EXPECT_TRUE(e.zprava().contains("neznámé jméno „Podekovani“")) << e.zprava().toStdString();
    }

    // Saved variables travel with the template.
    s.pridatPromennou("Vlastní", "Podekovani", "'Na zdraví!'");
    // A variable added after the clear is written out by ulozitDoDat, so a fresh Sestava gets it
    // from the data alone.
    Sestava b;
    b.nacistZDat(s.ulozitDoDat());
    EXPECT_EQ(pomoc::textyStranek(pomoc::rozvrhnout(b)).value(0), QStringList{"Na zdraví!"});
}

TEST(Sablona, DatasetsAreReplacedByNameAndRemoved)
{
    Sestava s;
    s.pridatTabulku("A", pomoc::tabulka({"X"}, {{"1"}}));
    s.pridatZpetneVolani("B", 3, [](int r, const QString&) { return QVariant(r); });
    s.pridatTabulku("a", pomoc::tabulka({"X"}, {{"2"}}));
    // "a" replaces "A" in its own place because names match regardless of case. The order
    // therefore stays first-added: "a" before "B".
    EXPECT_EQ(s.jmenaDatasetu(), QStringList({"a", "B"}));
    s.odebratDatasety();
    EXPECT_TRUE(s.jmenaDatasetu().isEmpty());
}

} // namespace
