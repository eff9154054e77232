// Loading records into memory records and saving them through the save
// procedures, on a copy of the shipped database.

#include "TestDb.h"
#include "data/Databaze.h"
#include "data/Heslo.h"
#include "data/Katalog.h"

#include <gtest/gtest.h>

#include <functional>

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
    // An empty codebook starts at 1; its generator hands out one key per call.
    ASSERT_EQ(jedna("SELECT COUNT(*) FROM C_SKLADY").toInt(), 0);
    MemTable m = novy("C_SKLADY");
    m.nastavit("NAZEV_SKLAD", "Hlavní sklad");
    PriraditKlic(*db, m, "C_SKLADY");
    EXPECT_EQ(m.cislo("ID"), 1);
    EXPECT_TRUE(m.jeNovyZaznam());
    db->UlozitZaznam(m, "C_SKLADY");
    EXPECT_FALSE(m.jeNovyZaznam());
    EXPECT_EQ(db->NovyKlic("C_SKLADY"), 2);
    EXPECT_EQ(db->DalsiIdTabulky("C_SKLADY"), 2);
    // A record that has its key keeps it and is not new.
    PriraditKlic(*db, m, "C_SKLADY");
    EXPECT_EQ(m.cislo("ID"), 1);
    EXPECT_FALSE(m.jeNovyZaznam());
    // Rows written past the generator by other means: the key it would give
    // is taken, so the generator first moves past the table's highest ID.
    for (int id : {3, 4, 9}) db->ProvestPrikaz("INSERT INTO C_SKLADY (ID, NAZEV_SKLAD) VALUES (:ID, 'Cizí')", {{"ID", id}});
    EXPECT_EQ(db->NovyKlic("C_SKLADY"), 10);
    EXPECT_EQ(db->NovyKlic("C_SKLADY"), 11);
    // The firm's one parameter record keeps the highest-ID rule (it is read as ID 1).
    EXPECT_EQ(db->NovyKlic("PARAM_GLOBAL"), 2);

    // Generator tables advance their generator by one per key.
    for (const char* tab : {"FAKTURA_HEAD", "FAKTURA_ROWS", "C_USERS", "C_VYSTAVCE", "USER_REPORTS", "VINICE_HEAD",
                            "C_ADRESAR", "C_ZBOZI", "C_MERJEDN", "C_PRAVIDLA_DOKLADU", "C_ROLE", "POKLADNI_KNIHA"}) {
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

TEST_F(Zaznamy, NewRowsOfOneSaveEachGetTheirOwnKey)
{
    // Places of a partner: rows of a head, their keys from the row generator.
    for (int pocet : {2, 3}) {
        SCOPED_TRACE(pocet);
        MemTable partner = novy("C_ADRESAR");
        partner.nastavit("OBCHODNI_JMENO", "Vinotéka U Sklepa");
        PriraditKlic(*db, partner, "C_ADRESAR");
        MemTable mista = MemTable::proTabulku("C_ADRESAR_ROWS");
        mista.otevrit();
        QStringList nazvy;
        for (int i = 1; i <= pocet; ++i) {
            mista.pridat();
            nazvy << QStringLiteral("Pobočka %1").arg(i);
            mista.nastavit("OBCHODNI_JMENO_OM", nazvy.last());
            mista.ulozit();
        }
        db->UlozitDoklad(partner, "C_ADRESAR", &mista, "C_ADRESAR_ROWS");
        EXPECT_EQ(SloupecHodnot(*spojeni, QStringLiteral("SELECT OBCHODNI_JMENO_OM FROM C_ADRESAR_ROWS WHERE ID_HEAD = %1 "
                                                         "ORDER BY ID")
                                              .arg(partner.cislo("ID"))),
                  nazvy);
    }

    // A table without a generator: the new rows take keys one after another
    // past the highest stored ID and past a key a memory row already carries.
    for (int pocet : {2, 3}) {
        SCOPED_TRACE(pocet);
        const qint64 nejvyssi = jedna("SELECT MAX(ID) FROM PARAM_GLOBAL").toLongLong();
        MemTable radky = MemTable::proTabulku("PARAM_GLOBAL");
        radky.otevrit();
        QStringList znacky;
        for (int i = 1; i <= pocet; ++i) {
            radky.pridat();
            znacky << QStringLiteral("R%1-%2").arg(pocet).arg(i);
            radky.nastavit("IU_DIC", znacky.last());
            if (i == 2) radky.nastavit("ID", nejvyssi + 1);   // not stored yet, so not counted by MAX(ID)
            radky.ulozit();
        }
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        db->UlozitRadky(tr, radky, "PARAM_GLOBAL");
        tr.commit();
        EXPECT_EQ(SloupecHodnot(*spojeni, QStringLiteral("SELECT IU_DIC FROM PARAM_GLOBAL WHERE IU_DIC STARTING WITH 'R%1-' "
                                                         "ORDER BY IU_DIC")
                                              .arg(pocet)),
                  znacky);
        radky.prvni();
        EXPECT_TRUE(radky.jePrazdne("ID"));   // generated keys stay out of the memory rows
    }
    EXPECT_EQ(jedna("SELECT IU_STAT FROM PARAM_GLOBAL WHERE ID = 1").toString(), "Česká republika");

    // A row generator behind its table (a row written past it by other
    // means): the new rows skip the taken key and the stored row stays.
    const qint64 dalsi = jedna("SELECT GEN_ID(GEN_ID_FAKTURA_ROWS, 0) FROM RDB$DATABASE").toLongLong() + 1;
    db->ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, CISLO_FAKTURA) VALUES (70, 'CIZI')");
    db->ProvestPrikaz("INSERT INTO FAKTURA_ROWS (ID, ID_HEAD, RADEK_A) VALUES (:ID, 70, 'Cizí řádek')", {{"ID", dalsi}});
    MemTable faktura = novy("FAKTURA_HEAD");
    PriraditKlic(*db, faktura, "FAKTURA_HEAD");
    MemTable radky = MemTable::proTabulku("FAKTURA_ROWS");
    radky.otevrit();
    for (const char* text : {"Ryzlink", "Frankovka"}) {
        radky.pridat();
        radky.nastavit("RADEK_A", text);
        radky.ulozit();
    }
    db->UlozitDoklad(faktura, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS");
    EXPECT_EQ(SloupecHodnot(*spojeni, "SELECT ID_HEAD || ':' || RADEK_A FROM FAKTURA_ROWS ORDER BY ID"),
              (QStringList{"70:Cizí řádek", faktura.text("ID") + ":Ryzlink", faktura.text("ID") + ":Frankovka"}));
}

TEST_F(Zaznamy, ANewRecordNeverOverwritesAStoredOne)
{
    // The key a new record was given belongs to a row written meanwhile by
    // other means (its generator lags behind): the save is refused, nothing
    // is written, the typing stays and the next save takes a fresh key.
    struct Pripad {
        const char* tabulka;
        const char* pole;
        std::function<void(MemTable&)> ulozit;
    };
    const Pripad pripady[] = {
        {"C_SKLADY", "NAZEV_SKLAD", [&](MemTable& m) { db->UlozitZaznam(m, "C_SKLADY"); }},
        {"FAKTURA_HEAD", "CISLO_FAKTURA",
         [&](MemTable& m) {
             MemTable radky = MemTable::proTabulku("FAKTURA_ROWS");
             db->UlozitDoklad(m, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS");
         }},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.tabulka);
        const QString tabulka = QLatin1String(p.tabulka), pole = QLatin1String(p.pole);
        MemTable m = novy(tabulka);
        m.nastavit(pole, "Můj nový");
        PriraditKlic(*db, m, tabulka);
        const qint64 klic = m.cislo("ID");
        db->ProvestPrikaz(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (:ID, 'Cizí uložený')").arg(tabulka, pole), {{"ID", klic}});
        try {
            p.ulozit(m);
            FAIL() << "a new record overwrote a stored one";
        } catch (const ChybaSoubehu& e) {
            EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::KlicObsazen);
            EXPECT_EQ(e.zprava(), QStringLiteral("Nový záznam nelze uložit: jeho klíč %1 už v databázi patří jinému záznamu. "
                                                 "Nic nebylo uloženo; uložte záznam znovu, dostane nový klíč.")
                                      .arg(klic));
        }
        const QString obsah = QStringLiteral("SELECT LIST(%1, '|') FROM %2").arg(pole, tabulka);
        EXPECT_EQ(jedna(obsah).toString(), "Cizí uložený");
        EXPECT_EQ(m.text(pole), "Můj nový");
        EXPECT_TRUE(m.jePrazdne("ID"));
        PriraditKlic(*db, m, tabulka);
        EXPECT_GT(m.cislo("ID"), klic);
        p.ulozit(m);
        EXPECT_EQ(jedna(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabulka)).toInt(), 2);
        EXPECT_EQ(jedna(QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID").arg(pole, tabulka), {{"ID", m.cislo("ID")}}).toString(),
                  "Můj nový");
    }
}

TEST_F(Zaznamy, EveryUpdateMovesTheChangeStampForward)
{
    MemTable m = novy("C_ZBOZI");
    m.nastavit("RADEK_A", "Ryzlink rýnský");
    PriraditKlic(*db, m, "C_ZBOZI");
    db->UlozitZaznam(m, "C_ZBOZI");
    const Parametry id{{"ID", m.cislo("ID")}};
    const QString razitko = QStringLiteral("SELECT CASOVE_RAZITKO_ZMENA FROM C_ZBOZI WHERE ID = :ID");

    // The saved memory record holds the database's stamp: it saves again.
    for (const char* text : {"Ryzlink rýnský 2023", "Ryzlink rýnský 2024"}) {
        m.upravit();
        m.nastavit("RADEK_A", text);
        const QVariant pred = m.hodnota("CASOVE_RAZITKO_ZMENA");
        db->UlozitZaznam(m, "C_ZBOZI");
        EXPECT_EQ(m.hodnota("CASOVE_RAZITKO_ZMENA").toDateTime(), jedna(razitko, id).toDateTime());
        if (!pred.isNull()) EXPECT_GT(m.hodnota("CASOVE_RAZITKO_ZMENA").toDateTime(), pred.toDateTime());
    }
    // Two updates within one transaction (one CURRENT_TIMESTAMP) still differ;
    // whatever the caller passes, the database sets the stamp.
    Transakce tr(*spojeni, Transakce::Druh::Zapis);
    QList<QDateTime> razitka;
    for (int i = 0; i < 3; ++i) {
        Prikaz u(tr, "UPDATE C_ZBOZI SET CASOVE_RAZITKO_ZMENA = '1.1.2000', TAG = :I WHERE ID = :ID");
        u.nastav("I", i);
        u.nastav("ID", m.cislo("ID"));
        u.provest();
        Prikaz q(tr, razitko);
        q.nastav("ID", m.cislo("ID"));
        q.provest();
        razitka << q.hodnota(0).toDateTime();
    }
    tr.commit();
    EXPECT_GT(razitka[0], m.hodnota("CASOVE_RAZITKO_ZMENA").toDateTime());
    EXPECT_GT(razitka[1], razitka[0]);
    EXPECT_GT(razitka[2], razitka[1]);
}

TEST_F(Zaznamy, EveryStampedTableRefusesASaveOverAnotherUsersChange)
{
    // Each edited table whose records carry the change stamp: A and B load
    // the record, B saves, A's save is refused and B's change stays.
    auto druhe = testDb.pripojit();
    Databaze dbB(*druhe);
    int tabulek = 0;
    for (const DefiniceTabulky& t : Katalog::vse()) {
        if (!t.najdiPole("ID") || !t.najdiPole("CASOVE_RAZITKO_ZMENA")) continue;
        ++tabulek;
        SCOPED_TRACE(t.nazev);
        const QString tabulka = QLatin1String(t.nazev);
        MemTable zaklad = novy(tabulka);
        zaklad.nastavit("ID", 900001);
        db->UlozitZaznam(zaklad, tabulka);
        const QString select = QStringLiteral("SELECT * FROM %1 WHERE ID = 900001").arg(tabulka);
        MemTable a = MemTable::proTabulku(tabulka), b = MemTable::proTabulku(tabulka);
        db->NacistZaznam(a, select);
        dbB.NacistZaznam(b, select);
        b.upravit();
        b.nastavit("ID_ZMENIL", 2);
        dbB.UlozitZaznam(b, tabulka);
        a.upravit();
        a.nastavit("ID_ZMENIL", 1);
        try {
            db->UlozitZaznam(a, tabulka);
            ADD_FAILURE() << "a stale record overwrote another user's change";
        } catch (const ChybaSoubehu& e) {
            EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::ZmenenJinde);
        }
        EXPECT_EQ(jedna(QStringLiteral("SELECT ID_ZMENIL FROM %1 WHERE ID = 900001").arg(tabulka)).toInt(), 2);
        EXPECT_EQ(a.cislo("ID_ZMENIL"), 1);
    }
    EXPECT_GE(tabulek, 20);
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

TEST_F(Zaznamy, DatesOutsideTheEntryYearsAreRefusedAndTheValueStays)
{
    struct Pripad {
        QVariant hodnota;
        QString ulozeno;   // empty: refused
    };
    const Pripad pripady[] = {
        {"31.12.1899", ""},
        {QDate(1800, 1, 1), ""},
        {QDateTime(QDate(1, 1, 1), QTime(0, 0)), ""},
        {"1.1.2100", ""},
        {"0001-01-01", ""},
        {"1.1.1900", "1900-01-01"},
        {"31.12.2099", "2099-12-31"},
        {QDate(2024, 2, 29), "2024-02-29"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.hodnota.toString().toStdString());
        MemTable m = novy("FAKTURA_HEAD");
        m.nastavit("DATUM_VYSTAVENI", QDate(2024, 5, 1));
        if (p.ulozeno.isEmpty()) {
            try {
                m.nastavit("DATUM_VYSTAVENI", p.hodnota);
                ADD_FAILURE() << "date accepted";
            } catch (const ChybaPole& e) {
                EXPECT_TRUE(e.zprava().contains("DATUM_VYSTAVENI")) << e.what();
                EXPECT_TRUE(e.zprava().contains("1900 až 2099")) << e.what();
            }
            EXPECT_EQ(m.hodnota("DATUM_VYSTAVENI").toDate(), QDate(2024, 5, 1));
        } else {
            m.nastavit("DATUM_VYSTAVENI", p.hodnota);
            EXPECT_EQ(m.hodnota("DATUM_VYSTAVENI").toDate().toString(Qt::ISODate), p.ulozeno);
        }
    }
    // A date stored before the rule (by other means) still loads as stored.
    db->ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, DATUM_UHRADY) VALUES (77, '30.12.1899')");
    MemTable m = MemTable::proTabulku("FAKTURA_HEAD");
    db->NacistZaznam(m, "SELECT * FROM FAKTURA_HEAD WHERE ID = 77");
    EXPECT_EQ(m.hodnota("DATUM_UHRADY").toDate(), QDate(1899, 12, 30));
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
    EXPECT_EQ(z.IdZbozi, 1);
    // Two cards, or none: the count, and the record stays as it was.
    for (const char* zacatek : {"RV", "XX"}) {
        SCOPED_TRACE(zacatek);
        TInfoCZbozi puvodni;
        puvodni.IdZbozi = 77;
        puvodni.Radek_A = "beze změny";
        puvodni.CenaMj = Decimal(5, 4);
        TInfoCZbozi k = puvodni;
        EXPECT_EQ(db->NacistZbozi(tr, "SELECT * FROM C_ZBOZI WHERE KOD_KARTA STARTING WITH :K ORDER BY ID", k, {{"K", zacatek}}),
                  QString(zacatek) == "RV" ? 2 : 0);
        EXPECT_EQ(k.IdZbozi, 77);
        EXPECT_EQ(k.Radek_A, "beze změny");
        EXPECT_EQ(k.CenaMj.toString(), puvodni.CenaMj.toString());
    }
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

// Fields are found by their names in any case and with spaces around, in
// copies too; a name that differs only in case cannot be added twice.
TEST(MemTablePole, NamesAreFoundWhateverTheirCase)
{
    MemTable m;
    m.pridatPole("ID", TypPole::Int);
    m.pridatPole(" Nazev_Sklad ", TypPole::Text, 40);
    m.pridatPole("CENA_RADEK", TypPole::Text, 20);
    struct Pripad {
        const char* nazev;
        int index;
    };
    const Pripad pripady[] = {{"ID", 0}, {"id", 0}, {"NAZEV_SKLAD", 1}, {"nazev_sklad ", 1}, {" Cena_Radek", 2},
                              {"CENA", -1}, {"", -1}, {"NAZEV_SKLADU", -1}};
    const MemTable kopie = m;
    for (const auto& p : pripady) {
        EXPECT_EQ(m.indexPole(p.nazev), p.index) << p.nazev;
        EXPECT_EQ(kopie.indexPole(p.nazev), p.index) << p.nazev;
    }
    EXPECT_EQ(m.pole(1).nazev, "NAZEV_SKLAD");
    EXPECT_THROW(m.pridatPole("nazev_sklad", TypPole::Text, 40), ChybaPole);
    EXPECT_EQ(m.pocetPoli(), 3);
    // The copy takes fields of its own without changing the original.
    MemTable druha = m;
    druha.pridatPole("POZNAMKA", TypPole::Text, 100);
    EXPECT_EQ(druha.indexPole("poznamka"), 3);
    EXPECT_EQ(m.indexPole("POZNAMKA"), -1);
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
