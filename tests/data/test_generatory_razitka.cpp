// A database built before the key generators and the change-stamp triggers
// gets them when the program opens it: generators past the highest ID of
// their table, triggers that move the stamp on every update.

#include "TestDb.h"
#include "data/Databaze.h"
#include "data/Katalog.h"
#include "maintenance/GeneratoryARazitka.h"

#include <gtest/gtest.h>


using fb::Prikaz;
using fb::Transakce;

namespace {

// The generators this structure added to tables that used to take MAX(ID) + 1.
const QStringList kNoveGeneratory = {
    "GEN_C_ADRESAR", "GEN_C_ADRESAR_ROWS", "GEN_C_ZBOZI", "GEN_C_MERJEDN", "GEN_C_OBALY",
    "GEN_C_EXPEDICNI_SKUPINA", "GEN_C_SKLADY", "GEN_C_BANKOVNI_UCTY", "GEN_C_PRAVIDLA_DOKLADU",
    "GEN_C_FIN_POHYBY", "GEN_C_ZAKAZKA", "GEN_C_ROLE", "GEN_POKLADNI_KNIHA", "GEN_PRUVODNI_LIST",
    "GEN_C_SEZNAM_SESTAV_USER"};

class GeneratoryARazitka : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
    }

    void ddl(const QString& sql)
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz q(tr, sql);
        q.provest();
        tr.commit();
    }

    QVariant jedna(const QString& sql) { return JednaHodnota(*spojeni, sql); }

    QStringList tabulkySRazitkem() const
    {
        QStringList out;
        for (const DefiniceTabulky& t : Katalog::vse())
            if (t.najdiPole("CASOVE_RAZITKO_ZMENA")) out << QLatin1String(t.nazev);
        return out;
    }

    // The database as a build of the previous structure left it, with data:
    // no new generators, no stamp triggers, and an old generator behind its table.
    void staraDatabaze()
    {
        for (int id : {3, 41, 17}) db->ProvestPrikaz(QStringLiteral("INSERT INTO C_ZBOZI (ID, KOD_KARTA) VALUES (%1, 'K%1')").arg(id));
        db->ProvestPrikaz("INSERT INTO C_USERS (ID, LOGIN_USER, ID_ROLE_USERS) VALUES (12, 'pokladni', 1)");
        db->ProvestPrikaz("INSERT INTO C_ADRESAR (ID, OBCHODNI_JMENO) VALUES (5, 'Vinotéka')");
        db->ProvestPrikaz("INSERT INTO C_ADRESAR_ROWS (ID, ID_HEAD, OBCHODNI_JMENO_OM) VALUES (9, 5, 'Pobočka')");
        for (const QString& t : tabulkySRazitkem()) ddl(QStringLiteral("DROP TRIGGER %1").arg(JmenoTriggeruRazitka(t)));
        for (const QString& g : kNoveGeneratory) ddl(QStringLiteral("DROP SEQUENCE %1").arg(g));
        ddl("ALTER SEQUENCE GEN_UNIVERSAL_RADEK RESTART WITH 0");
    }

    qint64 generator(const QString& g) { return jedna(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g)).toLongLong(); }

    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
};

TEST_F(GeneratoryARazitka, AnOlderDatabaseGetsThemPastItsHighestKeys)
{
    staraDatabaze();
    ASSERT_EQ(jedna("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_C_ZBOZI'").toInt(), 0);

    const VysledekDoplneni v = DoplnitGeneratoryARazitka(*db);
    EXPECT_EQ(v.vytvoreneGeneratory, kNoveGeneratory);
    QStringList triggery;
    for (const QString& t : tabulkySRazitkem()) triggery << JmenoTriggeruRazitka(t);
    EXPECT_EQ(v.vytvoreneTriggery, triggery);

    // Every generator of the catalogue stands at or past its table's highest ID.
    for (const DefiniceTabulky& t : Katalog::vse()) {
        if (!t.generator) continue;
        SCOPED_TRACE(t.nazev);
        const qint64 nejvyssi = jedna(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(QLatin1String(t.nazev))).toLongLong();
        EXPECT_GE(generator(QLatin1String(t.generator)), nejvyssi);
    }
    EXPECT_EQ(generator("GEN_C_ZBOZI"), 41);
    EXPECT_EQ(generator("GEN_C_MERJEDN"), 6);
    EXPECT_EQ(generator("GEN_C_ADRESAR_ROWS"), 9);
    EXPECT_EQ(generator("GEN_UNIVERSAL_RADEK"), 12);
    EXPECT_TRUE(v.posunuteGeneratory.contains("GEN_UNIVERSAL_RADEK"));
    EXPECT_FALSE(v.posunuteGeneratory.contains("GEN_C_OBALY"));   // an empty table leaves its new generator at 0

    // The keys the program now takes are new ones, and updates move the stamp.
    EXPECT_EQ(db->NovyKlic("C_ZBOZI"), 42);
    EXPECT_EQ(db->NovyKlic("C_USERS"), 13);
    db->ProvestPrikaz("UPDATE C_ZBOZI SET RADEK_A = 'Frankovka' WHERE ID = 3");
    EXPECT_FALSE(jedna("SELECT CASOVE_RAZITKO_ZMENA FROM C_ZBOZI WHERE ID = 3").isNull());

    // Opened again: nothing is missing, nothing moves.
    const VysledekDoplneni znovu = DoplnitGeneratoryARazitka(*db);
    EXPECT_TRUE(znovu.nicNechybelo()) << znovu.vytvoreneGeneratory.join(",").toStdString()
                                      << znovu.posunuteGeneratory.join(",").toStdString();
    EXPECT_EQ(generator("GEN_C_ZBOZI"), 42);
}

// The check runs at every start, so it must stay cheap whatever the data:
// it reads the system tables and probes each key index, but reads no table
// through. Bound: on a goods table of 20 000 rows the whole check reads
// fewer records (the engine's own count for this attachment) than a quarter
// of that table.
TEST_F(GeneratoryARazitka, TheShippedDatabaseLacksNothingAndTheCheckIsCheap)
{
    constexpr int kRadku = 20000;
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz q(tr, "INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A) VALUES (NEXT VALUE FOR GEN_C_ZBOZI, :K, 'Ryzlink')",
                 Prikaz::Priprava::Opakovana);
        for (int i = 0; i < kRadku; ++i) {
            q.nastav("K", QStringLiteral("K%1").arg(i));
            q.provest();
        }
        tr.commit();
    }
    const auto prectenychZaznamu = [&] {
        return jedna("SELECT R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A "
                     "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
                     "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION").toLongLong();
    };
    // The measure itself sees a full read of the table.
    const qint64 pred = prectenychZaznamu();
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink'").toInt(), kRadku);
    const qint64 poPrecteni = prectenychZaznamu();
    EXPECT_GE(poPrecteni - pred, kRadku);

    const VysledekDoplneni v = DoplnitGeneratoryARazitka(*db);
    const qint64 precteno = prectenychZaznamu() - poPrecteni;
    EXPECT_TRUE(v.nicNechybelo());
    EXPECT_LT(precteno, kRadku / 4);
    RecordProperty("records_read", int(precteno));
}

// A database whose wine-label trigger still moves the stamp on a print (the
// trigger every table had before) gets the one that leaves the print
// counters out, once.
TEST_F(GeneratoryARazitka, AnOlderLabelTriggerIsWrittenAnewSoThatPrintsKeepTheStamp)
{
    ddl("CREATE OR ALTER TRIGGER STITKY_UZIV_BU FOR STITKY_UZIV ACTIVE BEFORE UPDATE AS BEGIN "
        "NEW.CASOVE_RAZITKO_ZMENA = MAXVALUE(CURRENT_TIMESTAMP, "
        "DATEADD(1 MILLISECOND TO COALESCE(OLD.CASOVE_RAZITKO_ZMENA, CURRENT_TIMESTAMP))); END");
    db->ProvestPrikaz("INSERT INTO STITKY_UZIV (ID, NAZEV_STITEK) VALUES (3, 'RR')");
    db->ProvestPrikaz("UPDATE STITKY_UZIV SET NAZEV_STITEK = 'RR 2021' WHERE ID = 3");
    const auto razitko = [&] { return jedna("SELECT CASOVE_RAZITKO_ZMENA FROM STITKY_UZIV WHERE ID = 3").toDateTime(); };
    const QDateTime pred = razitko();

    const VysledekDoplneni v = DoplnitGeneratoryARazitka(*db);
    EXPECT_EQ(v.obnoveneTriggery, QStringList{"STITKY_UZIV_BU"});
    EXPECT_TRUE(v.vytvoreneTriggery.isEmpty());
    EXPECT_FALSE(v.nicNechybelo());
    db->ProvestPrikaz("UPDATE STITKY_UZIV SET POCET_PRINT_STITKU_LAST = 14, POCET_PRINT_STITKU_ALL = 14, "
                      "DATUM_CAS_LAST_TISK = CURRENT_TIMESTAMP WHERE ID = 3");
    EXPECT_EQ(razitko(), pred);
    db->ProvestPrikaz("UPDATE STITKY_UZIV SET NAZEV_STITEK = 'RR 2022' WHERE ID = 3");
    EXPECT_GT(razitko(), pred);
    // Opened again: nothing more to do.
    EXPECT_TRUE(DoplnitGeneratoryARazitka(*db).nicNechybelo());
    // The trigger written is the one the structure scripts ship.
    EXPECT_TRUE(PrikazTriggeruRazitka("STITKY_UZIV").contains("POCET_PRINT_STITKU_ALL"));
    EXPECT_FALSE(PrikazTriggeruRazitka("C_ZBOZI").contains("POCET_PRINT"));
}

TEST_F(GeneratoryARazitka, AGeneratorBehindItsTableIsMovedOnlyForward)
{
    // Rows written past the generator by other means (an import, an older program).
    db->ProvestPrikaz("INSERT INTO C_SKLADY (ID, NAZEV_SKLAD) VALUES (250, 'Sklep')");
    db->ProvestPrikaz("INSERT INTO VINICE_ROWS (ID, ID_HEAD) VALUES (70, NULL)");
    ddl("ALTER SEQUENCE GEN_ID_FAKTURA_HEAD RESTART WITH 900");
    const VysledekDoplneni v = DoplnitGeneratoryARazitka(*db);
    EXPECT_EQ(v.posunuteGeneratory, (QStringList{"GEN_C_SKLADY", "GEN_ID_VINICE"}));
    EXPECT_EQ(generator("GEN_C_SKLADY"), 250);
    EXPECT_EQ(generator("GEN_ID_VINICE"), 70);            // one generator for vineyard heads and rows
    EXPECT_EQ(generator("GEN_ID_FAKTURA_HEAD"), 900);     // ahead of its table: left alone
    EXPECT_TRUE(v.vytvoreneGeneratory.isEmpty());
    EXPECT_TRUE(v.vytvoreneTriggery.isEmpty());
}

} // namespace
