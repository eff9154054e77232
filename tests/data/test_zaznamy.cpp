// Loading records into memory records and saving them through the save
// procedures, on a copy of the shipped database.

#include "TestDb.h"
#include "data/Databaze.h"
#include "data/Heslo.h"
#include "data/Katalog.h"

#include <gtest/gtest.h>

using fb::Prikaz;
using fb::Transakce;

namespace {

class Zaznamy : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
    }

    QVariant jedna(const QString& sql, const Parametry& p = {})
    {
        return JednaHodnota(*spojeni, sql, p);
    }

    MemTable novy(const QString& tabulka)
    {
        MemTable m = MemTable::proTabulku(tabulka);
        m.otevrit();
        m.pridat();
        return m;
    }

    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
};

// A value for the key column of a catalogue table that has one.
const char* klic(const DefiniceTabulky& t)
{
    if (t.najdiPole("ID")) return "ID";
    if (t.najdiPole("ID_KARTA")) return "ID_KARTA";
    return nullptr;
}

TEST_F(Zaznamy, EverySaveProcedureTakesNullsAndUpdatesAnExistingKey)
{
    for (const DefiniceTabulky& t : Katalog::vse()) {
        SCOPED_TRACE(t.nazev);
        MemTable m = novy(QLatin1String(t.nazev));
        const char* k = klic(t);
        if (k) m.nastavit(QLatin1String(k), 900001);
        ASSERT_NO_THROW(db->UlozitZaznam(m, QLatin1String(t.nazev))) << t.nazev;
        if (!k) continue;
        const QString pocet = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 900001").arg(QLatin1String(t.nazev), QLatin1String(k));
        EXPECT_EQ(jedna(pocet).toInt(), 1);
        // Saving the same key again changes that row and adds none.
        m.upravit();
        if (t.najdiPole("CISLO_RADEK")) m.nastavit("CISLO_RADEK", 7);
        db->UlozitZaznam(m, QLatin1String(t.nazev));
        EXPECT_EQ(jedna(pocet).toInt(), 1);
        if (t.najdiPole("CISLO_RADEK"))
            EXPECT_EQ(jedna(QStringLiteral("SELECT CISLO_RADEK FROM %1 WHERE ID = 900001").arg(QLatin1String(t.nazev))).toInt(), 7);
    }
}

TEST_F(Zaznamy, KeysComeFromTheGeneratorOrTheHighestId)
{
    // An empty codebook starts at 1, then follows its highest ID.
    ASSERT_EQ(jedna("SELECT COUNT(*) FROM C_SKLADY").toInt(), 0);
    EXPECT_EQ(db->NovyKlic("C_SKLADY"), 1);
    MemTable m = novy("C_SKLADY");
    m.nastavit("NAZEV_SKLAD", "Hlavní sklad");
    PriraditKlic(*db, m, "C_SKLADY");
    EXPECT_EQ(m.cislo("ID"), 1);
    db->UlozitZaznam(m, "C_SKLADY");
    EXPECT_EQ(db->NovyKlic("C_SKLADY"), 2);
    EXPECT_EQ(db->DalsiIdTabulky("C_SKLADY"), 2);

    // Generator tables advance their generator by one per key.
    for (const char* tab : {"FAKTURA_HEAD", "FAKTURA_ROWS", "C_USERS", "C_VYSTAVCE", "USER_REPORTS", "VINICE_HEAD"}) {
        const DefiniceTabulky& t = Katalog::tabulka(tab);
        const qint64 a = db->NovyKlic(tab);
        const qint64 b = db->NovyKlic(tab);
        EXPECT_EQ(b, a + 1) << tab;
        EXPECT_EQ(jedna(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QLatin1String(t.generator))).toLongLong(), b)
            << tab;
        // No generator key collides with a row already there.
        EXPECT_EQ(jedna(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID >= :K").arg(tab), {{"K", a}}).toInt(), 0) << tab;
    }
    // A table name is never glued in unchecked.
    EXPECT_THROW(db->DalsiIdTabulky("C_SKLADY; DELETE FROM C_USERS"), fb::ChybaDatabaze);
    EXPECT_THROW(db->DalsiHodnotaGeneratoru("GEN_ID_STITEK, 1) FROM RDB$DATABASE --"), fb::ChybaDatabaze);
}

TEST_F(Zaznamy, LoadingAnUnknownIdGivesOneEmptyRow)
{
    MemTable m = MemTable::proTabulku("C_PRAVIDLA_DOKLADU");
    m.pridatPole("NAZEV_MODUL", TypPole::Text, 60, true);   // display field: never loaded
    db->NacistZaznam(m, "SELECT * FROM VIEW_C_PRAVIDLA_DOKLADU WHERE ID = :ID", {{"ID", 1}});
    EXPECT_EQ(m.pocetRadku(), 1);
    EXPECT_FALSE(m.jePrazdne("NAZEV_PRAVIDLA"));
    EXPECT_TRUE(m.jeNull("NAZEV_MODUL"));
    db->NacistZaznam(m, "SELECT * FROM C_PRAVIDLA_DOKLADU WHERE ID = :ID", {{"ID", 424242}});
    ASSERT_EQ(m.pocetRadku(), 1);
    for (int i = 0; i < m.pocetPoli(); ++i) EXPECT_TRUE(m.hodnota(i).isNull()) << m.pole(i).nazev.toStdString();
}

TEST_F(Zaznamy, OwnershipRule)
{
    struct Pripad {
        QVariant vlastnik, tvurce;
        int ocekVlastnik, ocekTvurce;
        QVariant ocekZmenil;
    };
    const Pripad pripady[] = {
        {{}, {}, 7, 7, {}},        // new record: owner and creator, no modifier
        {3, 3, 3, 3, 7},           // changed record: keeps owner and creator, gets the modifier
        {{}, 3, 7, 3, 7},          // no owner yet, existing record
    };
    for (const auto& p : pripady) {
        MemTable m = novy("C_ZBOZI");
        m.nastavit("ID_VLASTNIK", p.vlastnik);
        m.nastavit("ID_CREATOR", p.tvurce);
        m.ulozit();
        PravidloVlastnictvi(m, 7);
        EXPECT_EQ(m.cislo("ID_VLASTNIK"), p.ocekVlastnik);
        EXPECT_EQ(m.cislo("ID_CREATOR"), p.ocekTvurce);
        EXPECT_EQ(m.hodnota("ID_ZMENIL").isNull(), p.ocekZmenil.isNull());
        if (!p.ocekZmenil.isNull()) EXPECT_EQ(m.cislo("ID_ZMENIL"), 7);
    }
}

TEST_F(Zaznamy, TextLongerThanItsFieldIsRefusedAndNothingIsLost)
{
    MemTable m = novy("C_SKLADY");
    m.nastavit("ID", 5);
    m.nastavit("NAZEV_SKLAD", QString(40, u'Ř'));
    try {
        m.nastavit("NAZEV_SKLAD", QString(41, u'Ř'));
        FAIL() << "41 characters accepted by a text 40 field";
    } catch (const ChybaPole& e) {
        EXPECT_TRUE(e.zprava().contains("NAZEV_SKLAD")) << e.what();
        EXPECT_TRUE(e.zprava().contains("40"));
    }
    EXPECT_EQ(m.text("NAZEV_SKLAD"), QString(40, u'Ř'));
    // Money never passes through a binary double.
    MemTable z = novy("C_ZBOZI");
    EXPECT_THROW(z.nastavit("CENA_MJ", 0.1), ChybaPole);
    z.nastavit("CENA_MJ", "99,90");
    EXPECT_EQ(z.text("CENA_MJ"), "99.9000");
}

TEST_F(Zaznamy, AMissingColumnIsAnErrorBeforeAnythingRuns)
{
    MemTable m;
    m.pridatPole("ID", TypPole::Int);
    m.pridatPole("NAZEV_SKLAD", TypPole::Text, 40);
    m.otevrit();
    m.pridat();
    m.nastavit("ID", 1);
    m.nastavit("NAZEV_SKLAD", "Sklep");
    try {
        db->UlozitZaznam(m, "C_SKLADY");
        FAIL();
    } catch (const ChybaPole& e) {
        EXPECT_TRUE(e.zprava().contains("LOCKED")) << e.what();
    }
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM C_SKLADY").toInt(), 0);
}

TEST_F(Zaznamy, ARefusedSaveKeepsTheUsersValuesAndTheDatabase)
{
    MemTable m = novy("C_SKLADY");
    m.nastavit("ID", 1);
    m.nastavit("NAZEV_SKLAD", "Sklep");
    db->UlozitZaznam(m, "C_SKLADY");

    // Another attachment holds the row in an open write transaction: nowait
    // makes our save fail at once with the database's conflict error.
    auto druhe = testDb.pripojit();
    Transakce drzi(*druhe, Transakce::Druh::Zapis);
    Prikaz zamek(drzi, "UPDATE C_SKLADY SET NAZEV_SKLAD = 'Cizí' WHERE ID = 1");
    zamek.provest();

    m.upravit();
    m.nastavit("NAZEV_SKLAD", "Můj nový název");
    try {
        db->UlozitZaznam(m, "C_SKLADY");
        FAIL() << "save over a locked row succeeded";
    } catch (const fb::ChybaDatabaze& e) {
        EXPECT_TRUE(e.jeKonfliktZapisu()) << e.what();
    }
    EXPECT_EQ(m.text("NAZEV_SKLAD"), "Můj nový název");
    drzi.rollback();
    EXPECT_EQ(jedna("SELECT NAZEV_SKLAD FROM C_SKLADY WHERE ID = 1").toString(), "Sklep");
    // Once the lock is gone the same memory record saves.
    db->UlozitZaznam(m, "C_SKLADY");
    EXPECT_EQ(jedna("SELECT NAZEV_SKLAD FROM C_SKLADY WHERE ID = 1").toString(), "Můj nový název");
}

TEST_F(Zaznamy, NamesSortInCzechOrder)
{
    const QStringList jmena = {"Ivo", "Chrudim", "Hora", "Ďáblice", "Dub", "Čáslav", "Cukr", "Šebestián", "Sady", "Žatec", "Zlín"};
    int id = 1;
    for (const QString& j : jmena) {
        MemTable m = novy("C_SKLADY");
        m.nastavit("ID", id++);
        m.nastavit("NAZEV_SKLAD", j);
        db->UlozitZaznam(m, "C_SKLADY");
    }
    Transakce tr(*spojeni, Transakce::Druh::Cteni);
    Prikaz q(tr, "SELECT NAZEV_SKLAD FROM VIEW_C_SKLADY ORDER BY NAZEV_SKLAD COLLATE PXW_CSY");
    q.otevrit();
    QStringList poradi;
    while (q.dalsi()) poradi << q.hodnota(0).toString();
    // Č, Š, Ž and Ch are letters of their own; Ď sorts with D by its next letters.
    EXPECT_EQ(poradi, (QStringList{"Cukr", "Čáslav", "Ďáblice", "Dub", "Hora", "Chrudim", "Ivo", "Sady", "Šebestián", "Zlín", "Žatec"}));
}

TEST_F(Zaznamy, PickListsAndReaders)
{
    const SeznamVyberu trasy = db->NaplnitVyber(DruhVyberu::Trasy);
    ASSERT_FALSE(trasy.polozky.isEmpty());
    EXPECT_EQ(trasy.polozky.first(), "Nedefinováno");
    EXPECT_EQ(trasy.hodnoty.first(), QString());

    const SeznamVyberu dph = db->NaplnitVyber(DruhVyberu::DphOznaceni);
    EXPECT_EQ(dph.polozky, (QStringList{"Nedefinováno", "Základní", "Snížená 1", "Snížená 2", "Nulová"}));
    EXPECT_EQ(dph.hodnoty, (QStringList{"", "1", "2", "4", "3"}));

    const SeznamVyberu pravidla = db->NaplnitVyber(DruhVyberu::PravidlaDokladu, false, 1);
    EXPECT_GE(pravidla.polozky.size(), 2);
    EXPECT_TRUE(db->NaplnitVyber(DruhVyberu::PravidlaDokladu, false, 99).hodnoty == QStringList{""});

    // Issuers get the empty entry only when asked.
    EXPECT_TRUE(db->NaplnitVyber(DruhVyberu::Vystavci, false).polozky.isEmpty());
    EXPECT_EQ(db->NaplnitVyber(DruhVyberu::Vystavci, true).polozky, QStringList{"Nedefinováno"});
    EXPECT_EQ(db->NaplnitVyber(DruhVyberu::Role).polozky.value(1).right(1), " ");

    TInfoDokladPravidla r;
    ASSERT_TRUE(db->NacistPravidloDokladu(pravidla.hodnoty.value(1), r));
    EXPECT_EQ(r.PrefixDoklad, "FV");
    EXPECT_EQ(r.PocetCiferDoklad, 5);
    EXPECT_FALSE(db->NacistPravidloDokladu("1' OR '1'='1", r));
    TInfoAdresar a;
    EXPECT_FALSE(db->NacistAdresu("1", a));
    rVystavceInfo v;
    EXPECT_FALSE(db->NacistVystavce(1, v));
}

TEST_F(Zaznamy, GoodsReaderCountsRowsAndFillsOnlyForOne)
{
    for (int id : {1, 2}) {
        MemTable m = novy("C_ZBOZI");
        m.nastavit("ID", id);
        m.nastavit("KOD_KARTA", id == 1 ? "RV2023" : "RV2023B");
        m.nastavit("RADEK_A", "Ryzlink vlašský");
        m.nastavit("CENA_MJ", "149.90");
        m.nastavit("DPH_INDEX", 1);
        db->UlozitZaznam(m, "C_ZBOZI");
    }
    Transakce tr(*spojeni, Transakce::Druh::Cteni);
    TInfoCZbozi z;
    EXPECT_EQ(db->NacistZbozi(tr, "SELECT * FROM C_ZBOZI WHERE KOD_KARTA = :K", z, {{"K", "RV2023"}}), 1);
    EXPECT_EQ(z.CenaMj.toString(), "149.9000");
    EXPECT_EQ(z.ObvyklyPohybMnozstvi.toString(), "0.000");   // null usual quantity reads as 0
    EXPECT_EQ(z.Radek_A, "Ryzlink vlašský");
    EXPECT_EQ(db->NacistZbozi(tr, "SELECT * FROM C_ZBOZI WHERE KOD_KARTA STARTING WITH :K", z, {{"K", "RV"}}), 2);
}

TEST_F(Zaznamy, UsersPasswordIsStoredAsItsHash)
{
    MemTable m = novy("C_USERS");
    m.nastavit("ID", db->NovyKlic("C_USERS"));
    m.nastavit("LOGIN_USER", "o'brien");
    m.nastavit("PASSWORD_USER", "Vinař2024");
    db->UlozitZaznam(m, "C_USERS", true);
    EXPECT_EQ(jedna("SELECT PASSWORD_USER FROM C_USERS WHERE LOGIN_USER = :L", {{"L", "o'brien"}}).toString(),
              HashHesla("Vinař2024"));
    EXPECT_EQ(m.text("PASSWORD_USER"), "Vinař2024");   // the memory record keeps what the user typed
    // Without the flag the text is stored as it is (an unchanged hash stays).
    m.upravit();
    m.nastavit("PASSWORD_USER", HashHesla("Vinař2024"));
    db->UlozitZaznam(m, "C_USERS", false);
    EXPECT_EQ(jedna("SELECT PASSWORD_USER FROM C_USERS WHERE LOGIN_USER = :L", {{"L", "o'brien"}}).toString(),
              HashHesla("Vinař2024"));
}

TEST(Heslo, HashIsSha256OfWindows1250UpperHex)
{
    // Reference values: printf '%s' TEXT | iconv -t WINDOWS-1250 | sha256sum | cut -c1-32 | tr a-f A-F
    EXPECT_EQ(HashHesla("korbato"), "7CABE66585380FD6F4ECE3DB9C0E7BC2");
    EXPECT_EQ(HashHesla("Žluťoučký"), "A3A547CC905CD34C8EFD5B7BA71F4746");
    EXPECT_NE(HashHesla("Heslo"), HashHesla("heslo"));
    EXPECT_EQ(HashHesla("x").size(), 32);
}

} // namespace
