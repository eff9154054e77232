// What the database does for an invoice: totals per VAT rate from the saved
// rows, and the document rule's sequence advancing when an invoice takes it.

#include "TestDb.h"
#include "data/Databaze.h"
#include "documents/FakturaVydana.h"

#include <gtest/gtest.h>

using fb::Prikaz;
using fb::Transakce;

namespace {

// One invoice row as the test writes it: a VAT rate in percent, and the base and VAT amounts as
// decimal text with four places that ulozitFakturu parses at scale 4.
struct Radek {
    int sazba;
    const char* zaklad;
    const char* dph;
};

// One expected column of VIEW_FAKTURA_HEAD with its value as text, which over compares after
// turning a Decimal into its string form.
struct Ocekavani {
    const char* sloupec;
    const char* hodnota;
};

class FakturaDb : public ::testing::Test {
protected:
    // Each test opens its own connection and builds a Databaze over it. spojeni must be set first
    // because Databaze is given *spojeni.
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
        // Three distinct rates make every bucket visible.
        db->ProvestPrikaz("UPDATE PARAM_GLOBAL SET DPH_SAZBA_ZAKLADNI = 21, DPH_SAZBA_SNIZENA_1 = 15, DPH_SAZBA_SNIZENA_2 = 10 WHERE ID = 1");
    }

    QVariant hodnota(const QString& sql, const Parametry& p = {})
    {
        return JednaHodnota(*spojeni, sql, p);
    }

    // Saves a header with a fresh key from NovyKlic and one FAKTURA_ROWS row per Radek through
    // UlozitFakturu. An empty list saves a header with no rows, and a null pravidlo leaves
    // ID_FAKT_PRAVIDLO null. The key is returned so that over can find the invoice in the view.
    int ulozitFakturu(std::initializer_list<Radek> radky, const QString& cislo = "FV00001", QVariant pravidlo = {})
    {
        MemTable h = MemTable::proTabulku("FAKTURA_HEAD");
        h.otevrit();
        h.pridat();
        const int id = int(db->NovyKlic("FAKTURA_HEAD"));
        h.nastavit("ID", id);
        h.nastavit("CISLO_FAKTURA", cislo);
        h.nastavit("ID_FAKT_PRAVIDLO", pravidlo);
        MemTable r = MemTable::proTabulku("FAKTURA_ROWS");
        r.otevrit();
        for (const Radek& x : radky) {
            r.pridat();
            r.nastavit("DPH_SAZBA", x.sazba);
            r.nastavit("CENA_BEZ_DPH", x.zaklad);
            r.nastavit("DPH_KC", x.dph);
            // CENA_RADEK is the base plus the VAT, added as unscaled integers at scale 4 so no
            // rounding enters: 299.7000 and 62.9370 give 2997000 + 629370 = 3626370, which is
            // 362.6370.
            const Decimal celkem(Decimal::parse(QString(x.zaklad), 4)->unscaled() + Decimal::parse(QString(x.dph), 4)->unscaled(), 4);
            r.nastavit("CENA_RADEK", QVariant::fromValue(celkem));
        }
        UlozitFakturu(*db, h, r);
        return id;
    }

    // Each column is read by its own query. The column name goes into the SQL text through arg
    // because it cannot be a bound parameter, while the ID is bound. A mismatch is reported with
    // the column name, and the loop goes on checking the rest.
    void over(int id, std::initializer_list<Ocekavani> ocekavani)
    {
        for (const auto& o : ocekavani) {
            const QVariant v = hodnota(QStringLiteral("SELECT %1 FROM VIEW_FAKTURA_HEAD WHERE ID = :ID").arg(o.sloupec), {{"ID", id}});
            const QString text = v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString() : v.toString();
            EXPECT_EQ(text.toStdString(), o.hodnota) << o.sloupec;
        }
    }

    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
};

TEST_F(FakturaDb, TotalsPerRateFollowTheRows)
{
    // Worked totals: the two 21% rows give base 299.7003 and VAT 62.9371, together 362.6374; base
    // overall is 299.7003+100+50.5+20 = 470.2003 and VAT 82.9871; the sum 553.1874 becomes
    // 553.0000 to pay, so the rounding is -0.1874.
    const int id = ulozitFakturu({{21, "299.7000", "62.9370"},
                                  {21, "0.0003", "0.0001"},
                                  {15, "100.0000", "15.0000"},
                                  {10, "50.5000", "5.0500"},
                                  {0, "20.0000", "0.0000"}});
    over(id, {{"DPH_SAZBA_ZAKL", "21"},
              {"DPH_SAZBA_SNIZ_1", "15"},
              {"DPH_SAZBA_SNIZ_2", "10"},
              {"KC_ZAKLAD_ZAKL", "299.7003"},
              {"KC_DPH_ZAKL", "62.9371"},
              {"KC_ZAKLAD_SNIZ_1", "100.0000"},
              {"KC_DPH_SNIZ_1", "15.0000"},
              {"KC_ZAKLAD_SNIZ_2", "50.5000"},
              {"KC_DPH_SNIZ_2", "5.0500"},
              {"KC_ZAKLAD_NULA", "20.0000"},
              {"KC_DPH_NULA", "0.0000"},
              {"KC_CELKEM_V_ZAKLAD_SAZBE", "362.6374"},
              {"KC_CELKEM_BEZ_DPH", "470.2003"},
              {"KC_CELKEM_DPH", "82.9871"},
              {"KC_CELKEM", "553.0000"},
              {"KC_ZAOKROUHLENI", "-0.1874"}});
}

// The amount to pay is rounded to whole units, and KC_ZAOKROUHLENI is that amount minus the
// unrounded sum, e.g. 100.4999 gives 100.0000 and -0.4999.
TEST_F(FakturaDb, RoundingOfTheAmountToPay)
{
    struct Pripad {
        const char* zaklad;
        const char* celkem;
        const char* zaokrouhleni;
    };
    const Pripad pripady[] = {
        {"100.5000", "101.0000", "0.5000"},     // halves away from zero
        {"100.4999", "100.0000", "-0.4999"},
        {"-100.5000", "-101.0000", "-0.5000"},  // a credit note rounds the same way
        {"0.0000", "0.0000", "0.0000"},
    };
    for (const auto& p : pripady) {
        const int id = ulozitFakturu({{0, p.zaklad, "0.0000"}});
        over(id, {{"KC_CELKEM", p.celkem}, {"KC_ZAOKROUHLENI", p.zaokrouhleni}});
    }
    // An invoice without rows must give zero totals, not nulls.
    const int prazdna = ulozitFakturu({});
    over(prazdna, {{"KC_CELKEM", "0.0000"}, {"KC_CELKEM_BEZ_DPH", "0.0000"}, {"KC_ZAKLAD_ZAKL", "0.0000"}});
}

// After the firm's first reduced rate drops to 12 and the procedure recalculates the invoice, the
// view still shows 15 and keeps the base in the first reduced bucket.
TEST_F(FakturaDb, ASavedInvoiceKeepsItsRatesWhenTheFirmsRatesChange)
{
    const int id = ulozitFakturu({{15, "100.0000", "15.0000"}});
    db->ProvestPrikaz("UPDATE PARAM_GLOBAL SET DPH_SAZBA_SNIZENA_1 = 12 WHERE ID = 1");
    db->ProvestPrikaz("EXECUTE PROCEDURE AKTUALIZACE_CENY_FAKTURY :ID", {{"ID", id}});
    over(id, {{"DPH_SAZBA_SNIZ_1", "15"}, {"KC_ZAKLAD_SNIZ_1", "100.0000"}});
}

TEST_F(FakturaDb, TheRuleAdvancesWhenAnInvoiceTakesItsNumber)
{
    // The lowest rule of module 1 is used, and its sequence is set to 42 so that the expectations
    // do not depend on the seeded data.
    const QVariant pravidlo = hodnota("SELECT MIN(ID) FROM C_PRAVIDLA_DOKLADU WHERE ID_MODUL = 1");
    auto cisloPravidla = [&] { return hodnota("SELECT DOKLAD_PORAD_CISLO FROM C_PRAVIDLA_DOKLADU WHERE ID = :ID", {{"ID", pravidlo}}).toInt(); };
    db->ProvestPrikaz("UPDATE C_PRAVIDLA_DOKLADU SET DOKLAD_PORAD_CISLO = 42 WHERE ID = :ID", {{"ID", pravidlo}});

    const int prvni = ulozitFakturu({}, "FV00042", pravidlo);
    // Taking number 42 moves the sequence to 43, the next number to hand out.
    EXPECT_EQ(cisloPravidla(), 43);
    ulozitFakturu({}, "FV00043", pravidlo);
    EXPECT_EQ(cisloPravidla(), 44);
    // A copy keeps its source's number: the rule stays.
    ulozitFakturu({}, "FV00042", pravidlo);
    EXPECT_EQ(cisloPravidla(), 44);
    // Saving an existing invoice again never advances the rule.
    db->ProvestPrikaz("EXECUTE PROCEDURE AKTUALIZACE_CENY_FAKTURY :ID", {{"ID", prvni}});
    db->ProvestPrikaz("UPDATE FAKTURA_HEAD SET POZNAMKA = 'x' WHERE ID = :ID", {{"ID", prvni}});
    EXPECT_EQ(cisloPravidla(), 44);
    // A number typed past the rule moves the rule beyond it; a number that is
    // not of the rule's form leaves it alone.
    ulozitFakturu({}, "FV00100", pravidlo);
    // FV00100 moves the sequence to 101, one past the typed number.
    EXPECT_EQ(cisloPravidla(), 101);
    ulozitFakturu({}, "2024/7", pravidlo);
    EXPECT_EQ(cisloPravidla(), 101);
}

} // namespace
