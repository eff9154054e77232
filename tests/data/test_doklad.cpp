// Documents with lines: head and rows in one transaction, rows rewritten on
// every save, heads deleted with their rows; and two workstations saving the
// same record at once on the Firebird server.

#include "TestDb.h"
#include "data/Databaze.h"

#include <gtest/gtest.h>

using fb::Prikaz;
using fb::Transakce;

namespace {

QVariant jedna(fb::Spojeni& s, const QString& sql, const Parametry& p = {})
{
    return JednaHodnota(s, sql, p);
}

class Doklad : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
        hlavicka = MemTable::proTabulku("FAKTURA_HEAD");
        hlavicka.otevrit();
        hlavicka.pridat();
        hlavicka.nastavit("ID", db->NovyKlic("FAKTURA_HEAD"));
        hlavicka.nastavit("CISLO_FAKTURA", "FV00001");
        hlavicka.ulozit();
        radky = MemTable::proTabulku("FAKTURA_ROWS");
        radky.otevrit();
    }

    void pridatRadek(const char* text, const char* cena)
    {
        radky.pridat();
        radky.nastavit("RADEK_A", text);
        radky.nastavit("MNOZSTVI", "1");
        radky.nastavit("CENA_BEZ_DPH", cena);
        radky.nastavit("DPH_SAZBA", 21);
        radky.ulozit();
    }

    int pocetRadku() { return jedna(*spojeni, "SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = :H", {{"H", hlavicka.hodnota("ID")}}).toInt(); }

    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
    MemTable hlavicka, radky;
};

TEST_F(Doklad, RowsAreRewrittenOnEverySave)
{
    pridatRadek("Ryzlink rýnský 0,75 l", "150");
    pridatRadek("Frankovka 0,75 l", "130");
    pridatRadek("Sauvignon 0,75 l", "170");
    db->UlozitDoklad(hlavicka, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS");
    EXPECT_EQ(pocetRadku(), 3);
    // Generated keys are not written back into the memory rows.
    radky.prvni();
    EXPECT_TRUE(radky.jePrazdne("ID"));

    radky.prejit(1);
    radky.smazat();
    db->UlozitDoklad(hlavicka, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS");
    EXPECT_EQ(pocetRadku(), 2);
    EXPECT_EQ(jedna(*spojeni, "SELECT LIST(RADEK_A, '|') FROM (SELECT RADEK_A FROM FAKTURA_ROWS WHERE ID_HEAD = :H ORDER BY ID)",
                    {{"H", hlavicka.hodnota("ID")}}).toString(),
              "Ryzlink rýnský 0,75 l|Sauvignon 0,75 l");

    radky.vyprazdnit();
    db->UlozitDoklad(hlavicka, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS");
    EXPECT_EQ(pocetRadku(), 0);
    EXPECT_EQ(jedna(*spojeni, "SELECT CISLO_FAKTURA FROM FAKTURA_HEAD WHERE ID = :H", {{"H", hlavicka.hodnota("ID")}}).toString(),
              "FV00001");
}

TEST_F(Doklad, AFailedSaveRollsEverythingBackAndKeepsTheMemory)
{
    pridatRadek("Ryzlink rýnský", "150");
    db->UlozitDoklad(hlavicka, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS");
    hlavicka.upravit();
    hlavicka.nastavit("CISLO_FAKTURA", "FV99999");
    hlavicka.ulozit();
    pridatRadek("Druhý řádek", "10");
    EXPECT_THROW(db->UlozitDoklad(hlavicka, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS",
                                  [](Transakce& tr) {
                                      Prikaz q(tr, "EXECUTE PROCEDURE NO_SUCH_PROCEDURE");
                                      q.provest();
                                  }),
                 fb::ChybaDatabaze);
    EXPECT_EQ(pocetRadku(), 1);
    EXPECT_EQ(jedna(*spojeni, "SELECT CISLO_FAKTURA FROM FAKTURA_HEAD WHERE ID = :H", {{"H", hlavicka.hodnota("ID")}}).toString(),
              "FV00001");
    EXPECT_EQ(radky.pocetRadku(), 2);
    EXPECT_EQ(hlavicka.text("CISLO_FAKTURA"), "FV99999");
    radky.prvni();
    EXPECT_TRUE(radky.jeNull("ID_HEAD"));
}

TEST_F(Doklad, DeletingAHeadDeletesItsRows)
{
    pridatRadek("A", "1");
    pridatRadek("B", "2");
    db->UlozitDoklad(hlavicka, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS");
    ASSERT_EQ(pocetRadku(), 2);
    db->ProvestPrikaz("EXECUTE PROCEDURE FAKTURA_HEAD_DEL :ID", {{"ID", hlavicka.hodnota("ID")}});
    EXPECT_EQ(pocetRadku(), 0);
    EXPECT_EQ(jedna(*spojeni, "SELECT COUNT(*) FROM FAKTURA_HEAD WHERE ID = :H", {{"H", hlavicka.hodnota("ID")}}).toInt(), 0);

    // A vineyard likewise; its rows share the vineyard generator.
    MemTable vinice = MemTable::proTabulku("VINICE_HEAD");
    vinice.otevrit();
    vinice.pridat();
    vinice.nastavit("ID", db->NovyKlic("VINICE_HEAD"));
    vinice.nastavit("VINICE_NAZEV", "Pod Pálavou");
    MemTable radkyVinice = MemTable::proTabulku("VINICE_ROWS");
    radkyVinice.otevrit();
    for (int i = 1; i <= 3; ++i) {
        radkyVinice.pridat();
        radkyVinice.nastavit("CISLO_RADEK_VINICE", i);
        radkyVinice.nastavit("POCET_HLAV", 100 * i);
    }
    db->UlozitDoklad(vinice, "VINICE_HEAD", &radkyVinice, "VINICE_ROWS");
    const Parametry h{{"H", vinice.hodnota("ID")}};
    EXPECT_EQ(jedna(*spojeni, "SELECT COUNT(*) FROM VINICE_ROWS WHERE ID_HEAD = :H", h).toInt(), 3);
    EXPECT_EQ(jedna(*spojeni, "SELECT COUNT(*) FROM VINICE_ROWS WHERE ID_HEAD = :H AND ID = :H", h).toInt(), 0);
    db->ProvestPrikaz("EXECUTE PROCEDURE VINICE_HEAD_DEL :ID", {{"ID", vinice.hodnota("ID")}});
    EXPECT_EQ(jedna(*spojeni, "SELECT COUNT(*) FROM VINICE_ROWS WHERE ID_HEAD = :H", h).toInt(), 0);
}

TEST(SdileneDatabaze, SecondSaveOfTheSameRecordFailsAtOnceAndNothingIsLost)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    fb::Spojeni prvni(server.parametry()), druhe(server.parametry());
    Databaze dbPrvni(prvni), dbDruha(druhe);

    MemTable zaklad = MemTable::proTabulku("C_SKLADY");
    zaklad.otevrit();
    zaklad.pridat();
    zaklad.nastavit("ID", 1);
    zaklad.nastavit("NAZEV_SKLAD", "Sklep");
    dbPrvni.UlozitZaznam(zaklad, "C_SKLADY");

    MemTable a = MemTable::proTabulku("C_SKLADY"), b = MemTable::proTabulku("C_SKLADY");
    dbPrvni.NacistZaznam(a, "SELECT * FROM C_SKLADY WHERE ID = 1");
    dbDruha.NacistZaznam(b, "SELECT * FROM C_SKLADY WHERE ID = 1");
    a.upravit();
    a.nastavit("NAZEV_SKLAD", "Sklep u Nováků");
    b.upravit();
    b.nastavit("NAZEV_SKLAD", "Sklep u Dvořáků");

    // The first workstation's save is under way (its transaction not yet
    // committed) when the second saves the same row.
    Transakce trPrvni(prvni, Transakce::Druh::Zapis);
    dbPrvni.UlozitHlavicku(trPrvni, a, "C_SKLADY");
    try {
        dbDruha.UlozitZaznam(b, "C_SKLADY");
        FAIL() << "the second save did not fail";
    } catch (const fb::ChybaDatabaze& e) {
        EXPECT_TRUE(e.jeKonfliktZapisu()) << e.what();
        EXPECT_TRUE(e.zprava().contains("conflict", Qt::CaseInsensitive) || e.zprava().contains("deadlock", Qt::CaseInsensitive))
            << e.what();
    }
    trPrvni.commit();
    EXPECT_EQ(jedna(druhe, "SELECT NAZEV_SKLAD FROM C_SKLADY WHERE ID = 1").toString(), "Sklep u Nováků");
    EXPECT_EQ(b.text("NAZEV_SKLAD"), "Sklep u Dvořáků");
    // The second user may save again and wins knowingly.
    dbDruha.UlozitZaznam(b, "C_SKLADY");
    EXPECT_EQ(jedna(prvni, "SELECT NAZEV_SKLAD FROM C_SKLADY WHERE ID = 1").toString(), "Sklep u Dvořáků");
}

} // namespace
