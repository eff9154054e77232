// Factory layouts, stored column settings and the settings dialog's logic on
// the real SEZNAM_FIELDS rows of a copy of the shipped database.

#include "TestDb.h"
#include "data/Databaze.h"
#include "framework/SloupceGridu.h"

#include <gtest/gtest.h>

#include <QSet>

using fb::Prikaz;
using fb::Transakce;

namespace {

class SloupceGridu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp opens a new connection to the test database for each test and wraps it in
        // Databaze. Members are destroyed in reverse order, so db goes first, then the connection,
        // then testDb.
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
    }

    void nastav(const QString& pole, const QString& prirazeni)
    {
        // The assignment text is pasted into the SQL, so it may only be a literal written in the
        // test. The field name is bound as :F, and the statement reaches only rows of
        // VIEW_C_SKLADY.
        db->ProvestPrikaz("UPDATE SEZNAM_FIELDS SET " + prirazeni +
                              " WHERE TABLE_NAME = 'VIEW_C_SKLADY' AND FIELD_NAME = :F",
                          {{"F", pole}});
    }

    // Column name -> the row's values, for comparing the whole table.
    QMap<QString, QStringList> radkySkladu()
    {
        QMap<QString, QStringList> out;
        // A read-only transaction is enough because the rows are only read for comparison.
        Transakce tr(*spojeni, Transakce::Druh::Cteni);
        Prikaz q(tr, "SELECT * FROM SEZNAM_FIELDS WHERE TABLE_NAME = 'VIEW_C_SKLADY'");
        q.otevrit();
        while (q.dalsi()) {
            QStringList r;
            for (int i = 0; i < q.pocetSloupcu(); ++i)
                r << q.jmenoSloupce(i) + u'=' + (q.hodnota(i).isNull() ? QStringLiteral("<null>") : q.hodnota(i).toString());
            // QMap keeps its keys sorted, so keys() from two snapshots compare equal exactly when
            // both hold the same set of fields.
            out.insert(q.hodnota("FIELD_NAME").toString(), r);
        }
        return out;
    }

    QStringList sloupcePohledu(const QString& pohled)
    {
        Transakce tr(*spojeni, Transakce::Druh::Cteni);
        // TRIM is needed because Firebird system-table names are space-padded CHAR values.
        // Ordering by RDB$FIELD_POSITION means a name's index plus one is its one-based column
        // position, which the dialog test uses to check PORADI_SLOUPEC_DEF.
        Prikaz q(tr, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :P "
                     "ORDER BY RDB$FIELD_POSITION");
        q.nastav("P", pohled);
        q.otevrit();
        QStringList out;
        while (q.dalsi()) out << q.hodnota(0).toString();
        return out;
    }

    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
};

TEST(TovarniRozlozeni, WarehouseListExactly)
{
    // The whole warehouse layout is pinned field by field. An unknown view name and an empty name
    // both have to give an empty layout rather than fail.
    const RozlozeniSloupcu& r = TovarniRozlozeni("VIEW_C_SKLADY");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].pole, QStringLiteral("ID"));
    EXPECT_EQ(r[0].titulek, QStringLiteral("Id"));
    EXPECT_EQ(r[0].zobrazeni, ZobrazeniBunky::TextNaStred);
    EXPECT_EQ(r[0].sirka, 60);
    EXPECT_EQ(r[1].pole, QStringLiteral("NAZEV_SKLAD"));
    EXPECT_EQ(r[1].titulek, QStringLiteral("Název skladu"));
    EXPECT_EQ(r[1].zobrazeni, ZobrazeniBunky::TextVlevo);
    EXPECT_EQ(r[1].sirka, 280);
    EXPECT_TRUE(TovarniRozlozeni("VIEW_NEZNAMY").isEmpty());
    EXPECT_TRUE(TovarniRozlozeni("").isEmpty());
}

TEST(TovarniRozlozeni, SpotChecksOfCellKindsAndCaptions)
{
    struct Pripad {
        const char* pohled;
        int index;
        const char* pole;
        const char* titulek;
        ZobrazeniBunky zobrazeni;
        int sirka;
    };
    // Each case checks a single column at a given index inside a longer layout. It covers every
    // cell kind, including checkbox, colour, right-aligned numbers and captions with Czech
    // letters.
    const Pripad pripady[] = {
        {"VIEW_PRUVODKA_PREDTISK_ROWS", 1, "VSTUP_PRUVODKA", "Vstup pru.", ZobrazeniBunky::Zaskrtavatko, 60},
        {"VIEW_PRUVODKA_PREDTISK_ROWS", 3, "BARVA_RADEK_A", "Barva A", ZobrazeniBunky::Barva, 50},
        {"VIEW_FAKTURA_ROWS", 4, "MNOZSTVI", "Množství", ZobrazeniBunky::TextVpravo, 85},
        {"VIEW_FAKTURA_ROWS", 3, "DPH_SAZBA", "DPH %", ZobrazeniBunky::TextNaStred, 60},
        {"VIEW_VINICE_ROWS", 0, "CISLO_RADEK_VINICE", "Č. řádku vinice", ZobrazeniBunky::TextNaStred, 90},
        {"VIEW_C_VYSTAVCE", 0, "ID", "Id", ZobrazeniBunky::TextNaStred, 60},
        {"VIEW_STITKY_UZIV", 25, "NAZEV_REPORT", "šablona data", ZobrazeniBunky::TextVlevo, 135},
        {"VIEW_STITEK_SIMPLE", 2, "TEXT60_01", "Text 1 (60 znaků)", ZobrazeniBunky::TextVlevo, 180},
        {"VIEW_POKLADNI_KNIHA", 8, "CASTKA", "Částka", ZobrazeniBunky::TextVpravo, 120},
    };
    for (const Pripad& p : pripady) {
        // The view name is attached to each failure message, because the loop otherwise gives no
        // hint which case failed.
        SCOPED_TRACE(p.pohled);
        const RozlozeniSloupcu& r = TovarniRozlozeni(p.pohled);
        // ASSERT stops this case before r[p.index] could index past the end of a shorter layout.
        ASSERT_GT(r.size(), p.index);
        EXPECT_EQ(r[p.index].pole, QString::fromUtf8(p.pole));
        EXPECT_EQ(r[p.index].titulek, QString::fromUtf8(p.titulek));
        EXPECT_EQ(r[p.index].zobrazeni, p.zobrazeni);
        EXPECT_EQ(r[p.index].sirka, p.sirka);
    }
    EXPECT_EQ(TovarniRozlozeni("VIEW_STITKY_UZIV").size(), 26);
    EXPECT_EQ(TovarniRozlozeni("VIEW_C_ZBOZI").size(), 9);
}

TEST_F(SloupceGridu, EveryFactoryColumnIsAColumnOfItsViewInTheShippedDatabase)
{
    Transakce tr(*spojeni, Transakce::Druh::Cteni);
    // Only relations with a view BLR are views, so tables are skipped. Views without a factory
    // layout are skipped by the isEmpty check below.
    Prikaz q(tr, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL");
    q.otevrit();
    int sRozlozenim = 0;
    while (q.dalsi()) {
        const QString pohled = q.hodnota(0).toString();
        const RozlozeniSloupcu& r = TovarniRozlozeni(pohled);
        if (r.isEmpty()) continue;
        ++sRozlozenim;
        SCOPED_TRACE(pohled.toStdString());
        const QStringList sloupce = sloupcePohledu(pohled);
        QSet<QString> pouzite;
        for (const DefiniceSloupce& s : r) {
            EXPECT_TRUE(sloupce.contains(s.pole)) << s.pole.toStdString();
            // A field listed twice in one layout would give two grid columns with the same name,
            // so each field may appear only once.
            EXPECT_FALSE(pouzite.contains(s.pole)) << "twice: " << s.pole.toStdString();
            pouzite.insert(s.pole);
            EXPECT_FALSE(s.titulek.isEmpty());
            EXPECT_GT(s.sirka, 0);
        }
    }
    // Views with a layout are counted, so a layout keyed by a misspelt or dropped view name lowers
    // the count and fails here.
    EXPECT_EQ(sRozlozenim, 28);   // every list of the program has its layout
}

TEST_F(SloupceGridu, StoredSettingsGiveTheGridColumns)
{
    // The shipped rows are all hidden: the list shows its factory layout.
    EXPECT_TRUE(NacistSloupce(*db, "VIEW_C_SKLADY").isEmpty());

    // Each row tests one rule of NacistSloupce. The caption '  Sklad  ' is trimmed, a null width
    // becomes 100, and alignment 2 means centred.
    nastav("NAZEV_SKLAD", "VISIBLE = 1, PORADI_SLOUPEC = 1, FIELD_POPIS = '  Sklad  ', SIRKA_SLOUPEC_PX = NULL, ZAROVNANI = 2");
    // A null caption falls back to the field name, and alignment 3 means right.
    nastav("ID", "VISIBLE = 1, PORADI_SLOUPEC = 2, FIELD_POPIS = NULL, SIRKA_SLOUPEC_PX = 70, ZAROVNANI = 3");
    // LOCKED shares position 2 with ID, so the tie is broken by field name and ID comes first.
    // PROPERTIES = 1 turns the cell into a left-aligned link even though the alignment is 3.
    nastav("LOCKED", "VISIBLE = 1, PORADI_SLOUPEC = 2, FIELD_POPIS = 'Odkaz', SIRKA_SLOUPEC_PX = 40, ZAROVNANI = 3, PROPERTIES = 1");
    // Alignment 7 is not a known code and gives the default, left-aligned text.
    nastav("TAG", "VISIBLE = 1, PORADI_SLOUPEC = 5, FIELD_POPIS = 'Tag', SIRKA_SLOUPEC_PX = 30, ZAROVNANI = 7");
    // A hidden row must be left out, whatever caption it has.
    nastav("COLOR_ROW", "VISIBLE = 0, PORADI_SLOUPEC = 0, FIELD_POPIS = 'skrytý'");
    // Making every VIEW_C_ZBOZI row visible checks that rows of another view never leak in: the
    // size must still be 4.
    db->ProvestPrikaz("UPDATE SEZNAM_FIELDS SET VISIBLE = 1 WHERE TABLE_NAME = 'VIEW_C_ZBOZI'");

    const RozlozeniSloupcu r = NacistSloupce(*db, "VIEW_C_SKLADY");
    ASSERT_EQ(r.size(), 4);
    const std::tuple<const char*, const char*, ZobrazeniBunky, int> ocekavane[] = {
        {"NAZEV_SKLAD", "Sklad", ZobrazeniBunky::TextNaStred, 100},   // null width is 100
        {"ID", "ID", ZobrazeniBunky::TextVpravo, 70},                 // null caption is the field
        {"LOCKED", "Odkaz", ZobrazeniBunky::OdkazVlevo, 40},          // same position: by field name
        {"TAG", "Tag", ZobrazeniBunky::TextVlevo, 30},                // unknown alignment: default
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].pole, QString::fromUtf8(std::get<0>(ocekavane[i])));
        EXPECT_EQ(r[i].titulek, QString::fromUtf8(std::get<1>(ocekavane[i])));
        EXPECT_EQ(r[i].zobrazeni, std::get<2>(ocekavane[i]));
        EXPECT_EQ(r[i].sirka, std::get<3>(ocekavane[i]));
    }
    // The view name is a bound value, never SQL.
    EXPECT_TRUE(NacistSloupce(*db, "VIEW_C_SKLADY' OR '1'='1").isEmpty());
}

TEST_F(SloupceGridu, DialogRowsFollowTheCurrentGrid)
{
    const QStringList sloupce = sloupcePohledu("VIEW_C_SKLADY");
    RozlozeniSloupcu mrizka = TovarniRozlozeni("VIEW_C_SKLADY");
    // LOCKED is placed first with its own caption and width, so the dialog must take the order,
    // caption and width from the current grid, not from the factory layout.
    mrizka.push_front({"LOCKED", "Zamčeno", ZobrazeniBunky::Zaskrtavatko, 33});
    mrizka.push_back({"NEEXISTUJE", "nic", ZobrazeniBunky::TextVlevo, 10});   // no row: ignored

    const QVector<RadekNastaveni> radky = NacistNastaveniPoli(*db, "VIEW_C_SKLADY", mrizka);
    // One row per view column, so the grid column with no SEZNAM_FIELDS row adds nothing.
    ASSERT_EQ(radky.size(), sloupce.size());
    const std::tuple<const char*, const char*, int, int> prvni[] = {
        {"LOCKED", "Zamčeno", 33, 1}, {"ID", "Id", 60, 2}, {"NAZEV_SKLAD", "Název skladu", 280, 3}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(radky[i].FIELD_NAME, QString::fromUtf8(std::get<0>(prvni[i])));
        EXPECT_EQ(radky[i].FIELD_POPIS, QString::fromUtf8(std::get<1>(prvni[i])));
        EXPECT_EQ(radky[i].SIRKA_SLOUPEC_PX, std::get<2>(prvni[i]));
        EXPECT_EQ(radky[i].PORADI_SLOUPEC, std::get<3>(prvni[i]));
        EXPECT_TRUE(radky[i].VISIBLE);
    }
    for (int i = 3; i < radky.size(); ++i) {
        SCOPED_TRACE(radky[i].FIELD_NAME.toStdString());
        EXPECT_FALSE(radky[i].VISIBLE);
        // Every column not in the grid comes back hidden, with position 99, a null caption and no
        // width. Hidden rows follow in field-name order, which the strict comparison with the
        // previous row checks.
        EXPECT_EQ(radky[i].PORADI_SLOUPEC, 99);
        EXPECT_TRUE(radky[i].FIELD_POPIS.isNull());
        EXPECT_FALSE(radky[i].SIRKA_SLOUPEC_PX.has_value());
        if (i > 3) EXPECT_LT(radky[i - 1].FIELD_NAME, radky[i].FIELD_NAME);
        // Carried through as stored.
        EXPECT_EQ(radky[i].TABLE_NAME, QStringLiteral("VIEW_C_SKLADY"));
        EXPECT_EQ(radky[i].ID_USER, 0);
        // The default position must equal the column's one-based position in the view, as read by
        // sloupcePohledu.
        EXPECT_EQ(radky[i].PORADI_SLOUPEC_DEF, sloupce.indexOf(radky[i].FIELD_NAME) + 1);
        EXPECT_EQ(radky[i].VISIBLE_DEF, false);
        EXPECT_FALSE(radky[i].ZAROVNANI.has_value());
    }
}

TEST_F(SloupceGridu, SavingTheDialogRewritesOnlyTheSettings)
{
    const auto pred = radkySkladu();
    // "Původní nastavení sloupců", then "Sloupce" and "Uložit".
    const RozlozeniSloupcu tovarni = TovarniRozlozeni("VIEW_C_SKLADY");
    // The rows are built from the factory layout, as the dialog does after "Původní nastavení
    // sloupců". radky[0] is ID because grid columns come first.
    QVector<RadekNastaveni> radky = NacistNastaveniPoli(*db, "VIEW_C_SKLADY", tovarni);
    // Alignment 2 is stored as centred, which matches the factory cell kind of ID checked below.
    radky[0].ZAROVNANI = 2;
    UlozitNastaveniPoli(*db, radky);

    const RozlozeniSloupcu r = NacistSloupce(*db, "VIEW_C_SKLADY");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].pole, QStringLiteral("ID"));
    EXPECT_EQ(r[0].titulek, QStringLiteral("Id"));
    EXPECT_EQ(r[0].sirka, 60);
    EXPECT_EQ(r[0].zobrazeni, ZobrazeniBunky::TextNaStred);
    EXPECT_EQ(r[1].pole, QStringLiteral("NAZEV_SKLAD"));
    EXPECT_EQ(r[1].titulek, QStringLiteral("Název skladu"));
    EXPECT_EQ(r[1].sirka, 280);

    // No row added or removed; the columns the dialog does not handle are untouched.
    const auto po = radkySkladu();
    // Comparing the sorted key lists proves no row was inserted or deleted.
    ASSERT_EQ(po.keys(), pred.keys());
    for (const QString& pole : po.keys()) {
        SCOPED_TRACE(pole.toStdString());
        for (int i = 0; i < po[pole].size(); ++i) {
            const QString& sloupec = po[pole][i];
            const bool nastaveni = sloupec.startsWith("FIELD_POPIS=") || sloupec.startsWith("SIRKA_SLOUPEC_PX=") ||
                                   sloupec.startsWith("PORADI_SLOUPEC=") || sloupec.startsWith("VISIBLE=") ||
                                   sloupec.startsWith("ZAROVNANI=");
            // Only the five settings columns of ID and NAZEV_SKLAD may change. Every column of
            // every other row must match the earlier snapshot, so whatever the save writes for
            // hidden rows has to equal what they already held.
            if (!nastaveni || (pole != "ID" && pole != "NAZEV_SKLAD")) EXPECT_EQ(sloupec, pred[pole][i]);
        }
    }

    // Unchecking every row: no visible column, the list falls back to its factory layout.
    for (RadekNastaveni& x : radky) x.VISIBLE = false;
    // With no visible row left, NacistSloupce returns an empty layout, just as for the shipped
    // rows.
    UlozitNastaveniPoli(*db, radky);
    EXPECT_TRUE(NacistSloupce(*db, "VIEW_C_SKLADY").isEmpty());
}

TEST_F(SloupceGridu, ARefusedRowLeavesEveryRowAsItWas)
{
    const auto pred = radkySkladu();
    QVector<RadekNastaveni> radky = NacistNastaveniPoli(*db, "VIEW_C_SKLADY", TovarniRozlozeni("VIEW_C_SKLADY"));
    // At least three rows makes the last row a hidden one after the two grid rows, so earlier rows
    // are written before the failing one.
    ASSERT_GE(radky.size(), 3);
    radky.last().FIELD_POPIS = QStringLiteral("中");   // Windows-1250 cannot hold it
    // The save has to fail with ChybaDatabaze rather than store a mangled caption.
    EXPECT_THROW(UlozitNastaveniPoli(*db, radky), fb::ChybaDatabaze);
    // Every row matches the earlier snapshot, so the writes made before the refused row were
    // undone too and the save is all or nothing.
    EXPECT_EQ(radkySkladu(), pred);
    EXPECT_TRUE(NacistSloupce(*db, "VIEW_C_SKLADY").isEmpty());
}

} // namespace
