// Preprint sets of accompanying documents without windows: the copy of a
// whole set on a real database copy, the reference-number prefix and the
// repair of an older database's set save.

#include "TestDb.h"
#include "data/Databaze.h"
#include "documents/PruvodniDoklady.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSet>

using fb::Prikaz;
using fb::Transakce;

namespace {

// The columns a copy carries over unchanged (every column but the key, the
// set, the closed mark, the GUID and the stamps of the database).
const char* const kSloupceHlavicky =
    "NAZEV_SADA, SEZNAM_KN, SEZNAM_SPZ, PREFIX_REF_CISLO, REFERENCNI_CISLO, POZNAMKA_PRUVODKA, TAG, ID_ZMENIL, "
    "ID_VLASTNIK, ID_CREATOR, HIDE_ROW, COLOR_ROW, CISLO_RADEK, CISLO_PRUVODKA, DATUM_PLATNOST_OD, USER_NAME";
const char* const kSloupceRadku =
    "ID_TYP_BALENI, RADEK_A, RADEK_B, RADEK_C, BARVA_RADEK_A, BARVA_RADEK_B, BARVA_RADEK_C, VSTUP_PRUVODKA, "
    "NAZEV_VYROBEK, KOD_MJ, POCET_MJ, CENA_MJ, OBSAH_ALKOHOL, USER_TEXT_1, OZNACENI_SARZE, EAN13, POZNAMKA_RADEK, "
    "USER_VYBER, PORADI, TAG, ID_ZMENIL, ID_VLASTNIK, HIDE_ROW, COLOR_ROW, CISLO_RADEK, WORKING_TAG, USERS_CHECKED, "
    "USER_NAME";

class Predtisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = db.pripojit();
        data = std::make_unique<Databaze>(*spojeni);
    }

    void sql(const QString& prikaz, const Parametry& p = {}) { data->ProvestPrikaz(prikaz, p); }
    QVariant jedna(const QString& s, const Parametry& p = {}) { return JednaHodnota(*spojeni, s, p); }
    // Every listed column of each row as one text, in the rows' order.
    QStringList obsah(const QString& sloupce, const QString& odkud)
    {
        QStringList casti;
        for (const QString& s : sloupce.split(", ")) casti << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(250)), '<null>')").arg(s);
        return SloupecHodnot(*spojeni, QStringLiteral("SELECT %1 FROM %2").arg(casti.join(" || '|' || "), odkud));
    }

    // A closed set with every column filled, and its rows.
    void zalozitSadu(int id, const QStringList& radkyA)
    {
        sql("INSERT INTO PRUVODKA_PREDTISK_HEAD (ID, NAZEV_SADA, SEZNAM_KN, SEZNAM_SPZ, PREFIX_REF_CISLO, REFERENCNI_CISLO, "
            "POZNAMKA_PRUVODKA, LOCKED, TAG, ID_ZMENIL, ID_VLASTNIK, ID_CREATOR, HIDE_ROW, COLOR_ROW, CISLO_RADEK, "
            "CISLO_PRUVODKA, DATUM_PLATNOST_OD, ID_GUID, USER_NAME) VALUES (:ID, 'Sada Morava jaro', '2204 21 79\n2204 21 96', "
            "'1BF 2345, 2B7 8812', '2024/3/6/', 'CZ-0117-2024', 'Sudy do Brna', 1, 7, 2, 3, 4, 1, 255, 9, 'PD-11', "
            "'2024-03-06', 'B4C3E2AA-1111-4222-8333-944455556666', 'admin')",
            {{"ID", id}});
        int n = 0;
        for (const QString& a : radkyA) {
            ++n;
            sql("INSERT INTO PRUVODKA_PREDTISK_ROWS (ID, ID_HEAD, ID_TYP_BALENI, RADEK_A, RADEK_B, RADEK_C, BARVA_RADEK_A, "
                "BARVA_RADEK_B, BARVA_RADEK_C, VSTUP_PRUVODKA, NAZEV_VYROBEK, KOD_MJ, POCET_MJ, CENA_MJ, OBSAH_ALKOHOL, "
                "USER_TEXT_1, OZNACENI_SARZE, EAN13, POZNAMKA_RADEK, USER_VYBER, PORADI, TAG, ID_ZMENIL, ID_VLASTNIK, "
                "HIDE_ROW, COLOR_ROW, CISLO_RADEK, WORKING_TAG, USERS_CHECKED, ID_GUID, USER_NAME) VALUES (:ID, :H, :T, :A, "
                "'pozdní sběr', 'suché', 255, 65280, 16711680, :V, 'Ryzlink rýnský', 'l', 30.5, 89.9, '12,5 % obj.', "
                "'sklep 3', 'S-24', '8594001234567', 'pozor', 1, :P, 5, 2, 3, 0, 128, :P, 1, 0, :G, 'admin')",
                {{"ID", 500 + id * 10 + n}, {"H", id}, {"T", n == 2 ? 3 : 1}, {"A", a}, {"V", n != 3 ? 1 : 0},
                 {"P", n}, {"G", QStringLiteral("A0000000-0000-4000-8000-0000000000%1").arg(n, 2, 10, QChar('0'))}});
        }
    }

    TestDb db;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> data;
};

TEST(PrefixReferencnihoCisla, YearMonthDayWithoutLeadingZeros)
{
    const struct {
        QDate datum;
        const char* prefix;
    } pripady[] = {
        {QDate(2024, 3, 6), "2024/3/6/"},
        {QDate(2019, 12, 31), "2019/12/31/"},
        {QDate(2020, 10, 1), "2020/10/1/"},
    };
    for (const auto& p : pripady) EXPECT_EQ(PrefixReferencnihoCisla(p.datum), QString(p.prefix));
}

TEST_F(Predtisk, WholeSetCopyIsAnOpenSetWithEveryColumnNewKeysAndGuids)
{
    zalozitSadu(4, {"Ryzlink 0,75 l", "Frankovka KEG 30 l", "Vzorek"});
    const qint64 novy = ZkopirovatCelouPruvodku(*data, 4);
    EXPECT_NE(novy, 4);

    // The head: every column as the source's, open, a GUID of its own.
    EXPECT_EQ(obsah(kSloupceHlavicky, QStringLiteral("PRUVODKA_PREDTISK_HEAD WHERE ID = %1").arg(novy)),
              obsah(kSloupceHlavicky, "PRUVODKA_PREDTISK_HEAD WHERE ID = 4"));
    EXPECT_EQ(jedna("SELECT LOCKED FROM PRUVODKA_PREDTISK_HEAD WHERE ID = :ID", {{"ID", novy}}).toInt(), 0);
    EXPECT_EQ(jedna("SELECT LOCKED FROM PRUVODKA_PREDTISK_HEAD WHERE ID = 4").toInt(), 1);   // the source stays closed
    const QString guid = jedna("SELECT ID_GUID FROM PRUVODKA_PREDTISK_HEAD WHERE ID = :ID", {{"ID", novy}}).toString();
    EXPECT_EQ(guid.size(), 36);
    EXPECT_NE(guid, "B4C3E2AA-1111-4222-8333-944455556666");

    // The rows: the same in the same order, with new keys and GUIDs.
    const QString nove = QStringLiteral("PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = %1 ORDER BY ID").arg(novy);
    EXPECT_EQ(obsah(kSloupceRadku, nove), obsah(kSloupceRadku, "PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = 4 ORDER BY ID"));
    const QStringList klice = SloupecHodnot(*spojeni, "SELECT ID FROM " + nove);
    const QStringList guidy = SloupecHodnot(*spojeni, "SELECT ID_GUID FROM " + nove);
    ASSERT_EQ(klice.size(), 3);
    for (const QString& k : klice) EXPECT_FALSE(QStringList({"541", "542", "543"}).contains(k)) << k.toStdString();
    QSet<QString> ruzne(guidy.begin(), guidy.end());
    EXPECT_EQ(ruzne.size(), 3);
    for (const QString& g : guidy) EXPECT_FALSE(g.startsWith("A0000000")) << g.toStdString();

    // A copy of the copy is a set of its own again.
    const qint64 treti = ZkopirovatCelouPruvodku(*data, novy);
    EXPECT_NE(treti, novy);
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = :ID", {{"ID", treti}}).toInt(), 3);
}

TEST_F(Predtisk, SetWithoutRowsCopiesOnlyItsHead)
{
    zalozitSadu(6, {});
    EXPECT_EQ(PocetRadkuPredtisku(*data, 6), 0);
    const qint64 novy = ZkopirovatCelouPruvodku(*data, 6);
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_HEAD").toInt(), 2);
    EXPECT_EQ(jedna("SELECT NAZEV_SADA FROM PRUVODKA_PREDTISK_HEAD WHERE ID = :ID", {{"ID", novy}}).toString(), "Sada Morava jaro");
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_ROWS").toInt(), 0);
}

// The database refuses the second row of the copy: neither the new head nor
// its first row remains.
TEST_F(Predtisk, FailureInTheMiddleOfACopyLeavesNoPartOfIt)
{
    zalozitSadu(8, {"Ryzlink 0,75 l", "CHYBA", "Vzorek"});
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz(tr, "CREATE EXCEPTION E_TEST_KOPIE 'radek odmitnut'").provest();
        tr.commit();
    }
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz(tr, "CREATE TRIGGER T_TEST_KOPIE FOR PRUVODKA_PREDTISK_ROWS ACTIVE BEFORE INSERT AS "
                   "BEGIN IF (NEW.RADEK_A = 'CHYBA') THEN EXCEPTION E_TEST_KOPIE; END")
            .provest();
        tr.commit();
    }
    spojeni->uvolnitPripravene();
    const QStringList hlavicky = SloupecHodnot(*spojeni, "SELECT ID FROM PRUVODKA_PREDTISK_HEAD ORDER BY ID");
    EXPECT_THROW(ZkopirovatCelouPruvodku(*data, 8), fb::ChybaDatabaze);
    EXPECT_EQ(SloupecHodnot(*spojeni, "SELECT ID FROM PRUVODKA_PREDTISK_HEAD ORDER BY ID"), hlavicky);
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_ROWS").toInt(), 3);
    // The connection works on.
    EXPECT_EQ(PocetRadkuPredtisku(*data, 8), 3);
}

// An older database's set save took only some head columns: the repair
// writes the structure's procedure once, and a set then saves every column.
TEST_F(Predtisk, OlderSetSaveIsRepairedAtOpen)
{
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz(tr, "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'CREATE OR ALTER PROCEDURE PRUVODKA_PREDTISK_HEAD_IU (ID INTEGER, NAZEV_SADA VARCHAR(60), "
                   "SEZNAM_KN VARCHAR(240), SEZNAM_SPZ VARCHAR(240), PREFIX_REF_CISLO VARCHAR(20), REFERENCNI_CISLO VARCHAR(40), "
                   "POZNAMKA_PRUVODKA VARCHAR(240), LOCKED D_BOOL, ID_ZMENIL INTEGER, ID_CREATOR INTEGER, COLOR_ROW INTEGER, "
                   "CISLO_PRUVODKA VARCHAR(40), DATUM_PLATNOST_OD DATE, ID_GUID VARCHAR(36)) AS BEGIN "
                   "UPDATE OR INSERT INTO PRUVODKA_PREDTISK_HEAD (ID, NAZEV_SADA) VALUES (:ID, :NAZEV_SADA) MATCHING (ID); END'; END")
            .provest();
        tr.commit();
    }
    spojeni->uvolnitPripravene();
    zalozitSadu(3, {"Ryzlink 0,75 l"});
    EXPECT_THROW(ZkopirovatCelouPruvodku(*data, 3), fb::ChybaDatabaze);   // the old save takes no USER_NAME

    EXPECT_TRUE(DoplnitUlozeniPredtisku(*spojeni));
    EXPECT_FALSE(DoplnitUlozeniPredtisku(*spojeni));
    spojeni->uvolnitPripravene();
    const qint64 novy = ZkopirovatCelouPruvodku(*data, 3);
    EXPECT_EQ(obsah(kSloupceHlavicky, QStringLiteral("PRUVODKA_PREDTISK_HEAD WHERE ID = %1").arg(novy)),
              obsah(kSloupceHlavicky, "PRUVODKA_PREDTISK_HEAD WHERE ID = 3"));
}

} // namespace
