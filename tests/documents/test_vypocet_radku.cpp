// Prices of an invoice row, the recomputation of a rows table and a row
// filled from a goods card of the real database.

#include "TestDb.h"
#include "session/Parametry.h"
#include "data/Databaze.h"
#include "data/MemTable.h"
#include "documents/VypocetRadku.h"

#include <gtest/gtest.h>

namespace {

// Each helper parses one literal from the tables below and dereferences the parse result, so every
// literal passed to them must be valid text of its type. S keeps up to eight decimal places,
// enough for a discount such as 12.34565.
Castka K(const char* t) { return *Castka::zTextu(QString::fromUtf8(t)); }
Mnozstvi Q(const char* t) { return *Mnozstvi::zTextu(QString::fromUtf8(t)); }
Decimal S(const char* t) { return *Decimal::parse(QString::fromUtf8(t), 8); }

// One row calculation: quantity q, unit price p, discount percent s and VAT rate r in percent.
// Then come the five expected texts, each at four places: base, discount, price without VAT, VAT
// and row total.
struct RadekCase {
    const char* popis;
    const char *q, *p, *s;
    int r;
    bool reverseCharge;
    const char *zaklad, *sleva, *bezDph, *dph, *celkem;
};

TEST(VypocetRadku, RowCases)
{
    // Traced for the first case: 3 × 99.90 = 299.7000, a tenth off is 29.9700, leaving 269.7300;
    // 21 % of that is 56.6433 and the total is 326.3733. Every step rounds half to even at four
    // places, so 2.5 × 0.0003 = 0.00075 becomes 0.0008 and a discount of 0.00015 becomes 0.0002.
    const RadekCase cases[] = {
        {"three bottles with a tenth off", "3", "99.90", "10", 21, false,
         "299.7000", "29.9700", "269.7300", "56.6433", "326.3733"},
        {"reverse charge: no VAT, total is the price without VAT", "3", "99.90", "10", 21, true,
         "299.7000", "29.9700", "269.7300", "0.0000", "269.7300"},
        {"0.00075 up to the even 8", "2.5", "0.0003", "0", 0, false,
         "0.0008", "0.0000", "0.0008", "0.0000", "0.0008"},
        {"a negative discount raises the price", "2", "100", "-10", 21, false,
         "200.0000", "-20.0000", "220.0000", "46.2000", "266.2000"},
        {"halves at the discount (0.00015) and the VAT (0.00005)", "1", "0.0003", "50", 50, false,
         "0.0003", "0.0002", "0.0001", "0.0000", "0.0001"},
        {"halves at the discount (0.00025) and the VAT (0.00015)", "1", "0.0005", "50", 50, false,
         "0.0005", "0.0002", "0.0003", "0.0002", "0.0005"},
        {"a half at the base (0.01005 to the even 0)", "1.005", "0.01", "0", 0, false,
         "0.0100", "0.0000", "0.0100", "0.0000", "0.0100"},
        {"quantity with three places", "0.333", "0.0015", "0", 21, false,
         "0.0005", "0.0000", "0.0005", "0.0001", "0.0006"},
        {"discount rounded to four places, half to even, before use", "1", "100", "12.34565", 0, false,
         "100.0000", "12.3456", "87.6544", "0.0000", "87.6544"},
        {"discount percent not rounded on its own before the product", "1", "100", "12.3456", 0, false,
         "100.0000", "12.3456", "87.6544", "0.0000", "87.6544"},
        {"negative quantity (a return)", "-2", "50", "0", 21, false,
         "-100.0000", "0.0000", "-100.0000", "-21.0000", "-121.0000"},
        {"empty row", "0", "0", "0", 21, false,
         "0.0000", "0.0000", "0.0000", "0.0000", "0.0000"},
    };
    for (const auto& c : cases) {
        // Results are compared as text, so each value and its four-place scale are checked
        // together; popis names the failing case.
        const VypocetRadku v = SpocitatRadek(Q(c.q), K(c.p), S(c.s), c.r, c.reverseCharge);
        EXPECT_EQ(v.zaklad.text().toStdString(), c.zaklad) << c.popis;
        EXPECT_EQ(v.sleva.text().toStdString(), c.sleva) << c.popis;
        EXPECT_EQ(v.cenaBezDph.text().toStdString(), c.bezDph) << c.popis;
        EXPECT_EQ(v.dphKc.text().toStdString(), c.dph) << c.popis;
        EXPECT_EQ(v.cenaRadek.text().toStdString(), c.celkem) << c.popis;
    }
}

// The throwing calls place the limit: 9×10^14 fits on its own but not with 21 % VAT added (about
// 1.089×10^15). A price of 10^14 at 10000 % gives a discount of 10^16, which does not fit either.
TEST(VypocetRadku, OverflowIsReportedAtTheStepThatOverflows)
{
    // The base itself does not fit.
    EXPECT_THROW(SpocitatRadek(Q("999999999"), K("999999999"), S("0"), 21, false), ChybaPreteceni);
    // The base fits, the total with VAT does not.
    EXPECT_THROW(SpocitatRadek(Q("1"), K("900000000000000"), S("0"), 21, false), ChybaPreteceni);
    // ... and under reverse charge there is no VAT to add.
    EXPECT_EQ(SpocitatRadek(Q("1"), K("900000000000000"), S("0"), 21, true).cenaRadek.text().toStdString(),
              "900000000000000.0000");
    // The discount itself does not fit.
    EXPECT_THROW(SpocitatRadek(Q("1"), K("100000000000000"), S("10000"), 0, false), ChybaPreteceni);
}

// SlevaProcZHodnoty turns a column value into a four-place discount percent. An empty variant
// gives zero, and a double is read from its text, so 0.1 + 0.2, not exactly 0.3, still yields
// 0.3000. A decimal comma is accepted, and text that is not a number throws std::invalid_argument.
TEST(VypocetRadku, DiscountOfAFloatingColumn)
{
    struct Pripad {
        QVariant hodnota;
        const char* ocekavano;
    };
    const Pripad pripady[] = {
        {QVariant(), "0.0000"},
        {QVariant(10.0), "10.0000"},
        {QVariant(12.34565), "12.3456"},   // its text is 12.34565: a half, to the even 6
        {QVariant(0.1 + 0.2), "0.3000"},
        {QVariant(-5.5), "-5.5000"},
        {QVariant(QStringLiteral("12,5")), "12.5000"},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(SlevaProcZHodnoty(p.hodnota).toString().toStdString(), p.ocekavano) << p.hodnota.toString().toStdString();
    EXPECT_THROW(SlevaProcZHodnoty(QVariant(QStringLiteral("12a"))), std::invalid_argument);
}

MemTable radkyFaktury()
{
    // A memory table with the columns of FAKTURA_ROWS, opened so that rows can be added to it at
    // once.
    MemTable t = MemTable::proTabulku("FAKTURA_ROWS");
    t.otevrit();
    return t;
}

void pridatRadek(MemTable& t, const QVariant& q, const QVariant& p, const QVariant& s, const QVariant& r)
{
    // Appends and posts one row holding only the four inputs; the computed price columns stay null
    // until a recomputation fills them.
    t.pridat();
    t.nastavit("MNOZSTVI", q);
    t.nastavit("CENA_MJ", p);
    t.nastavit("SLEVA_PROC", s);
    t.nastavit("DPH_SAZBA", r);
    t.ulozit();
}

QString vysledek(const MemTable& t)
{
    // The three computed columns of the current row in one string: price without VAT, VAT, total.
    return t.text("CENA_BEZ_DPH") + " / " + t.text("DPH_KC") + " / " + t.text("CENA_RADEK");
}

TEST(VypocetRadku, RecomputesTheCurrentRowOfARowsTable)
{
    MemTable t = radkyFaktury();
    pridatRadek(t, "3", "99.90", 10.0, 21);
    const VypocetRadku v = PrepocitatRadek(t, false);
    EXPECT_EQ(t.stav(), MemTable::Stav::Uprava);   // left for the caller to post
    EXPECT_EQ(vysledek(t), "269.7300 / 56.6433 / 326.3733");
    EXPECT_EQ(v.zaklad.text(), "299.7000");
    // Exact decimals of the columns' scale, not doubles.
    EXPECT_EQ(t.hodnota("CENA_RADEK").userType(), qMetaTypeId<Decimal>());
    // 326.3733 is held as the integer 3263733 at scale four.
    EXPECT_EQ(t.hodnota("CENA_RADEK").value<Decimal>().unscaled(), 3263733);
    // Cancelling the edit drops the computed values, which shows they lived only in the unposted
    // row.
    t.zrusit();
    EXPECT_TRUE(t.jeNull("CENA_RADEK"));
}

TEST(VypocetRadku, RecomputesEveryRowWhenReverseChargeChanges)
{
    MemTable t = radkyFaktury();
    pridatRadek(t, "3", "99.90", 10.0, 21);
    pridatRadek(t, QVariant(), QVariant(), QVariant(), QVariant());   // no card, no prices
    pridatRadek(t, "2.5", "0.0003", 0.0, 15);
    t.prejit(1);
    t.upravit();   // a pending edit is posted first
    t.nastavit("POZNAMKA_RADEK", "upraveno");

    // With an edit pending on row 1, the call posts it, recomputes every row and returns to
    // browsing on that same row. This is why the note typed before the call survives.
    PrepocitatVsechnyRadky(t, true);
    EXPECT_EQ(t.stav(), MemTable::Stav::Prohlizeni);
    EXPECT_EQ(t.aktualniRadek(), 1);
    EXPECT_EQ(t.text("POZNAMKA_RADEK"), "upraveno");
    const char* sPreneseni[] = {"269.7300 / 0.0000 / 269.7300", "0.0000 / 0.0000 / 0.0000",
                                "0.0008 / 0.0000 / 0.0008"};
    for (int i = 0; i < 3; ++i) {
        t.prejit(i);
        EXPECT_EQ(vysledek(t), sPreneseni[i]) << i;
    }

    // Without reverse charge the third row gains VAT: 15 % of 0.0008 is 0.00012, rounded to
    // 0.0001, giving a total of 0.0009.
    PrepocitatVsechnyRadky(t, false);
    const char* sDph[] = {"269.7300 / 56.6433 / 326.3733", "0.0000 / 0.0000 / 0.0000",
                          "0.0008 / 0.0001 / 0.0009"};
    for (int i = 0; i < 3; ++i) {
        t.prejit(i);
        EXPECT_EQ(vysledek(t), sDph[i]) << i;
    }

    // A table that was never opened must not make the recomputation throw.
    MemTable zavrena = MemTable::proTabulku("FAKTURA_ROWS");
    EXPECT_NO_THROW(PrepocitatVsechnyRadky(zavrena, true));
}

TEST(VypocetRadku, VatRateOfACardIndex)
{
    TGlobalParamInfo p;
    p.DphSazbaZakladni = 21;
    p.DphSazbaSnizena1 = 15;
    p.DphSazbaSnizena2 = 10;
    // Index 1 takes the basic rate, 2 the first reduced rate and 4 the second reduced rate. Index
    // 3 and every other index listed, including 0 and negatives, give 0.
    const std::pair<int, int> pripady[] = {{1, 21}, {2, 15}, {3, 0}, {4, 10}, {7, 0}, {0, 0}, {-1, 0},
                                           {65537, 0} /* not 21: no wrap onto index 1 */};
    for (const auto& [index, sazba] : pripady) {
        TInfoCZbozi karta;
        karta.DphIndex = index;
        EXPECT_EQ(SazbaDphKarty(karta, p), sazba) << index;
    }
}

class RadekZKarty : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
        // The first reduced rate is set to 12, unlike the 15 used in the earlier test, so the
        // expectations show rates read back from the database.
        db->ProvestPrikaz("UPDATE PARAM_GLOBAL SET DPH_SAZBA_ZAKLADNI = 21, DPH_SAZBA_SNIZENA_1 = 12, "
                          "DPH_SAZBA_SNIZENA_2 = 10 WHERE ID = 1");
        ASSERT_TRUE(NacistGlobalniParametry(*db, "1", parametry));
    }

    void vlozitKartu(int id, const char* kod, const QVariant& dphIndex, const QVariant& obvykle, const QVariant& cena)
    {
        // Every card shares the same names, unit and description; only the code, VAT index, usual
        // quantity and price differ. The last case passes empty variants for all three of these.
        db->ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, RADEK_B, RADEK_C, KOD_MJ, POPIS_ZBOZI, "
                          "DPH_INDEX, OBVYKLY_POCET_MJ, CENA_MJ) VALUES (:ID, :KOD, 'Ryzlink rýnský', "
                          "'pozdní sběr', '2018', 'lahev', 'Suché bílé víno', :DPH, :OBVYKLE, :CENA)",
                          {{"ID", id}, {"KOD", kod}, {"DPH", dphIndex}, {"OBVYKLE", obvykle}, {"CENA", cena}});
    }

    TInfoCZbozi karta(const char* kod)
    {
        TInfoCZbozi k;
        auto tr = db->NovaCteciTransakce();
        // Exactly one card must match the code; the card is returned even when this expectation
        // fails.
        EXPECT_EQ(db->NacistZbozi(*tr, "SELECT * FROM VIEW_C_ZBOZI  WHERE KOD_KARTA=:KOD ORDER BY KOD_KARTA", k,
                                  {{"KOD", kod}}),
                  1)
            << kod;
        return k;
    }

    // Members are destroyed in reverse order of declaration, so the Databaze object goes before
    // the connection it was built on, and that connection goes before the test database.
    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
    TGlobalParamInfo parametry;
};

TEST_F(RadekZKarty, FillsTheRowFromTheCard)
{
    struct Pripad {
        const char* kod;
        QVariant dphIndex, obvykle, cena;
        const char *mnozstvi, *cenaMj;
        int sazba;
    };
    const Pripad pripady[] = {
        {"ZAKL", 1, QVariant::fromValue(Decimal(2500, 3)), QVariant::fromValue(Decimal(999000, 4)), "2.500", "99.9000", 21},
        {"SNIZ1", 2, 6, QVariant::fromValue(Decimal(1, 4)), "6.000", "0.0001", 12},
        {"NULA", 3, 1, 10, "1.000", "10.0000", 0},
        {"SNIZ2", 4, 1, 10, "1.000", "10.0000", 10},
        {"MIMO", 7, 1, 10, "1.000", "10.0000", 0},
        {"PRAZDNA", QVariant(), QVariant(), QVariant(), "0.000", "0.0000", 0},
    };
    // Ids start at 9101 because the counter is raised before each insert.
    int id = 9100;
    for (const auto& p : pripady) vlozitKartu(++id, p.kod, p.dphIndex, p.obvykle, p.cena);

    MemTable t = radkyFaktury();
    t.pridat();
    t.nastavit("CENA_RADEK", "1");   // computed columns are not touched by the fill
    t.ulozit();
    for (const auto& p : pripady) {
        const TInfoCZbozi k = karta(p.kod);
        // Each fill leaves the row in edit state. The usual quantity becomes a three-place
        // quantity, with a missing one giving 0.000, and the price becomes a four-place one. The
        // rate follows the firm's 21/12/10, with indexes 3 and 7 and a missing index giving 0.
        VyplnitRadekZKarty(t, k, parametry);
        EXPECT_EQ(t.stav(), MemTable::Stav::Uprava) << p.kod;
        EXPECT_EQ(t.text("MNOZSTVI"), p.mnozstvi) << p.kod;
        EXPECT_EQ(t.text("CENA_MJ"), p.cenaMj) << p.kod;
        EXPECT_EQ(t.cislo("DPH_SAZBA"), p.sazba) << p.kod;
        EXPECT_EQ(t.text("KOD_KARTA"), p.kod);
        EXPECT_EQ(t.cislo("ID_ZBOZI"), k.IdZbozi);
        EXPECT_EQ(t.text("RADEK_A"), "Ryzlink rýnský");
        EXPECT_EQ(t.text("RADEK_B"), "pozdní sběr");
        EXPECT_EQ(t.text("RADEK_C"), "2018");
        EXPECT_EQ(t.text("KOD_MJ"), "lahev");
        EXPECT_EQ(t.text("POPIS_ZBOZI"), "Suché bílé víno");
        EXPECT_EQ(t.text("CENA_RADEK"), "1.0000");
        // Posted so that the next fill starts from a browsed row.
        t.ulozit();
    }
    // Then the focus reaches the quantity and the row is computed.
    t.prejit(0);
    VyplnitRadekZKarty(t, karta("ZAKL"), parametry);
    PrepocitatRadek(t, false);
    // 2.5 × 99.9 = 249.7500, 21 % VAT on that is 52.4475, and the total is 302.1975.
    EXPECT_EQ(vysledek(t), "249.7500 / 52.4475 / 302.1975");
}

} // namespace
