// Documents with lines: head and rows in one transaction, rows rewritten on
// every save, heads deleted with their rows; and two workstations saving the
// same record at once on the Firebird server.

#include "TestDb.h"
#include "data/Databaze.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using fb::Prikaz;
using fb::Transakce;

namespace {

QVariant jedna(fb::Spojeni& s, const QString& sql, const Parametry& p = {})
{
    return JednaHodnota(s, sql, p);
}

QString JednaHodnotaVTransakci(Transakce& tr, const QString& sql, const QVariant& id)
{
    Prikaz q(tr, sql);
    q.nastav("ID", id);
    q.provest();
    return q.hodnota(0).toString();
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

// A head without a key takes it inside the save's own transaction; a save
// that fails leaves the head without a key and nothing stored.
TEST_F(Doklad, ANewHeadTakesItsKeyInsideTheSave)
{
    struct Pripad {
        const char* nazev;
        bool selze;
    };
    for (const Pripad& p : {Pripad{"refused", true}, Pripad{"stored", false}}) {
        SCOPED_TRACE(p.nazev);
        MemTable h = MemTable::proTabulku("FAKTURA_HEAD");
        h.otevrit();
        h.pridat();
        h.nastavit("CISLO_FAKTURA", "FV00077");
        h.ulozit();
        radky.vyprazdnit();
        pridatRadek("Müller-Thurgau 0,75 l", "99");
        const qint64 generator = jedna(*spojeni, "SELECT GEN_ID(GEN_ID_FAKTURA_HEAD, 0) FROM RDB$DATABASE").toLongLong();
        QVariant klicVTransakci;
        auto poRadcich = [&](Transakce& tr) {
            klicVTransakci = h.hodnota("ID");
            // The head is written in this transaction under that key already.
            EXPECT_EQ(JednaHodnotaVTransakci(tr, "SELECT CISLO_FAKTURA FROM FAKTURA_HEAD WHERE ID = :ID", klicVTransakci),
                      "FV00077");
            if (p.selze) {
                Prikaz q(tr, "EXECUTE PROCEDURE NO_SUCH_PROCEDURE");
                q.provest();
            }
        };
        if (p.selze) {
            EXPECT_THROW(db->UlozitDoklad(h, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS", poRadcich), fb::ChybaDatabaze);
            EXPECT_TRUE(h.jePrazdne("ID"));
            EXPECT_FALSE(h.jeNovyZaznam());
            EXPECT_EQ(h.text("CISLO_FAKTURA"), "FV00077");
            EXPECT_EQ(jedna(*spojeni, "SELECT COUNT(*) FROM FAKTURA_HEAD WHERE CISLO_FAKTURA = 'FV00077'").toInt(), 0);
            EXPECT_EQ(jedna(*spojeni, "SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = :H", {{"H", klicVTransakci}}).toInt(), 0);
        } else {
            db->UlozitDoklad(h, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS", poRadcich);
            EXPECT_GT(h.cislo("ID"), generator);
            EXPECT_EQ(h.hodnota("ID"), klicVTransakci);
            EXPECT_FALSE(h.jeNovyZaznam());
            EXPECT_EQ(jedna(*spojeni, "SELECT CISLO_FAKTURA FROM FAKTURA_HEAD WHERE ID = :H", {{"H", h.hodnota("ID")}}).toString(),
                      "FV00077");
            EXPECT_EQ(jedna(*spojeni, "SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = :H", {{"H", h.hodnota("ID")}}).toInt(), 1);
            // The next save of the same head updates it.
            h.upravit();
            h.nastavit("CISLO_FAKTURA", "FV00078");
            h.ulozit();
            db->UlozitDoklad(h, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS");
            EXPECT_EQ(jedna(*spojeni, "SELECT LIST(CISLO_FAKTURA) FROM FAKTURA_HEAD WHERE CISLO_FAKTURA STARTING WITH 'FV0007'")
                          .toString(),
                      "FV00078");
        }
    }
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
    } catch (const ChybaSoubehu& e) {
        // A Czech explanation, then the engine's own text.
        EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::Konflikt);
        EXPECT_TRUE(e.jeKonfliktZapisu()) << e.what();
        EXPECT_TRUE(e.zprava().startsWith(QString::fromUtf8(kTextKonfliktZapisu))) << e.what();
        EXPECT_TRUE(e.zprava().contains("conflict", Qt::CaseInsensitive) || e.zprava().contains("deadlock", Qt::CaseInsensitive))
            << e.what();
    }
    trPrvni.commit();
    EXPECT_EQ(jedna(druhe, "SELECT NAZEV_SKLAD FROM C_SKLADY WHERE ID = 1").toString(), "Sklep u Nováků");
    EXPECT_EQ(b.text("NAZEV_SKLAD"), "Sklep u Dvořáků");
    // Saving again is refused too: the record changed since it was loaded.
    EXPECT_THROW(dbDruha.UlozitZaznam(b, "C_SKLADY"), ChybaSoubehu);
    EXPECT_EQ(jedna(prvni, "SELECT NAZEV_SKLAD FROM C_SKLADY WHERE ID = 1").toString(), "Sklep u Nováků");
}

TEST(SdileneDatabaze, TwoWorkstationsCreatingRecordsAtOnceLoseNone)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    fb::Spojeni prvni(server.parametry()), druhe(server.parametry());
    const Databaze dbPrvni(prvni), dbDruha(druhe);

    // Each workstation takes its key by the program's own rule before the
    // other saves, then both save: the moment two users press "Uložit" together.
    auto novy = [](const QString& nazev) {
        MemTable m = MemTable::proTabulku("C_ZBOZI");
        m.otevrit();
        m.pridat();
        m.nastavit("KOD_KARTA", nazev);
        m.nastavit("RADEK_A", "Ryzlink rýnský");
        m.ulozit();
        return m;
    };
    for (int i = 0; i < 100; ++i) {
        MemTable a = novy(QStringLiteral("A%1").arg(i)), b = novy(QStringLiteral("B%1").arg(i));
        PriraditKlic(dbPrvni, a, "C_ZBOZI");
        PriraditKlic(dbDruha, b, "C_ZBOZI");
        ASSERT_NE(a.cislo("ID"), b.cislo("ID"));
        if (i % 2) {
            dbPrvni.UlozitZaznam(a, "C_ZBOZI");
            dbDruha.UlozitZaznam(b, "C_ZBOZI");
        } else {
            dbDruha.UlozitZaznam(b, "C_ZBOZI");
            dbPrvni.UlozitZaznam(a, "C_ZBOZI");
        }
    }
    EXPECT_EQ(jedna(prvni, "SELECT COUNT(*) FROM C_ZBOZI").toInt(), 200);
    EXPECT_EQ(jedna(druhe, "SELECT COUNT(DISTINCT KOD_KARTA) FROM C_ZBOZI").toInt(), 200);
}

// Two workstations saving new invoices at the same moment, each head taking
// its key inside its own save: every invoice is stored whole, under its own
// key, with its own rows.
TEST(SdileneDatabaze, TwoWorkstationsSavingNewInvoicesAtOnceLoseNone)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    constexpr int kFaktur = 40, kRadku = 5;
    auto pracoviste = [&](const QString& predpona) {
        fb::Spojeni spojeni(server.parametry());
        const Databaze db(spojeni);
        for (int i = 0; i < kFaktur; ++i) {
            MemTable h = MemTable::proTabulku("FAKTURA_HEAD");
            h.otevrit();
            h.pridat();
            h.nastavit("CISLO_FAKTURA", QStringLiteral("%1%2").arg(predpona).arg(i, 4, 10, QLatin1Char('0')));
            h.ulozit();
            MemTable r = MemTable::proTabulku("FAKTURA_ROWS");
            r.otevrit();
            for (int k = 0; k < kRadku; ++k) {
                r.pridat();
                r.nastavit("RADEK_A", QStringLiteral("%1 řádek %2").arg(predpona).arg(k));
                r.nastavit("MNOZSTVI", "1");
                r.nastavit("CENA_BEZ_DPH", "100");
                r.nastavit("DPH_SAZBA", 21);
                r.ulozit();
            }
            db.UlozitDoklad(h, "FAKTURA_HEAD", &r, "FAKTURA_ROWS");
        }
    };
    std::exception_ptr chyba;
    std::thread druhe([&] {
        try {
            pracoviste("B");
        } catch (...) {
            chyba = std::current_exception();
        }
    });
    EXPECT_NO_THROW(pracoviste("A"));
    druhe.join();
    EXPECT_FALSE(chyba) << "the second workstation's save failed";
    fb::Spojeni kontrola(server.parametry());
    EXPECT_EQ(jedna(kontrola, "SELECT COUNT(DISTINCT ID) FROM FAKTURA_HEAD WHERE CISLO_FAKTURA STARTING WITH 'A' "
                              "OR CISLO_FAKTURA STARTING WITH 'B'").toInt(), 2 * kFaktur);
    // Every invoice has exactly its own rows.
    EXPECT_EQ(jedna(kontrola, "SELECT COUNT(*) FROM FAKTURA_HEAD h WHERE (h.CISLO_FAKTURA STARTING WITH 'A' "
                              "OR h.CISLO_FAKTURA STARTING WITH 'B') AND (SELECT COUNT(*) FROM FAKTURA_ROWS r "
                              "WHERE r.ID_HEAD = h.ID AND r.RADEK_A STARTING WITH LEFT(h.CISLO_FAKTURA, 1)) = 5").toInt(),
              2 * kFaktur);
    EXPECT_EQ(jedna(kontrola, "SELECT COUNT(DISTINCT ID) FROM FAKTURA_ROWS").toInt(),
              jedna(kontrola, "SELECT COUNT(*) FROM FAKTURA_ROWS").toInt());
}

// A record of the tests of two workstations: its table, the text field the
// users type into and how it is saved.
struct PripadUlozeni {
    const char* tabulka;
    const char* pole;
    std::function<void(const Databaze&, MemTable&)> ulozit;
};

// An invoice head saved with one row that carries the head's note.
void UlozitFakturuSRadkem(const Databaze& db, MemTable& m)
{
    MemTable radky = MemTable::proTabulku("FAKTURA_ROWS");
    radky.otevrit();
    radky.pridat();
    radky.nastavit("RADEK_A", m.text("POZNAMKA"));
    radky.ulozit();
    db.UlozitDoklad(m, "FAKTURA_HEAD", &radky, "FAKTURA_ROWS");
}

// The stored record both workstations then open: "Původní" in its field.
MemTable ZalozitZaznam(const Databaze& db, const PripadUlozeni& p)
{
    const QString tabulka = QLatin1String(p.tabulka);
    MemTable zaklad = MemTable::proTabulku(tabulka);
    zaklad.otevrit();
    zaklad.pridat();
    zaklad.nastavit(QLatin1String(p.pole), "Původní");
    PriraditKlic(db, zaklad, tabulka);
    p.ulozit(db, zaklad);
    return zaklad;
}

TEST(SdileneDatabaze, AStaleRecordDoesNotOverwriteAnotherUsersChange)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    fb::Spojeni prvni(server.parametry()), druhe(server.parametry());
    const Databaze dbA(prvni), dbB(druhe);

    // A codebook record through UlozitZaznam, and an invoice head with its rows.
    const PripadUlozeni pripady[] = {
        {"C_PRAVIDLA_DOKLADU", "UVODNI_TEXT", [](const Databaze& db, MemTable& m) { db.UlozitZaznam(m, "C_PRAVIDLA_DOKLADU"); }},
        {"FAKTURA_HEAD", "POZNAMKA", UlozitFakturuSRadkem},
    };
    for (const PripadUlozeni& p : pripady) {
        SCOPED_TRACE(p.tabulka);
        const QString tabulka = QLatin1String(p.tabulka), pole = QLatin1String(p.pole);
        MemTable zaklad = ZalozitZaznam(dbA, p);
        const QString select = QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(tabulka).arg(zaklad.cislo("ID"));
        const QString ulozeno = QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3").arg(pole, tabulka).arg(zaklad.cislo("ID"));

        // A opens the record and types; B opens it, changes it and saves.
        MemTable a = MemTable::proTabulku(tabulka), b = MemTable::proTabulku(tabulka);
        dbA.NacistZaznam(a, select);
        a.upravit();
        a.nastavit(pole, "Změna A");
        dbB.NacistZaznam(b, select);
        b.upravit();
        b.nastavit(pole, "Změna B");
        p.ulozit(dbB, b);

        // A's save is refused; B's change stays, A keeps its typing.
        try {
            p.ulozit(dbA, a);
            ADD_FAILURE() << "the stale record was saved";
        } catch (const ChybaSoubehu& e) {
            EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::ZmenenJinde);
            EXPECT_EQ(e.zprava(), "Záznam mezitím změnil jiný uživatel. Zavřete editor a otevřete záznam znovu; "
                                  "vaše změny nebyly uloženy.");
        }
        EXPECT_EQ(jedna(prvni, ulozeno).toString(), "Změna B");
        EXPECT_EQ(a.text(pole), "Změna A");
        if (tabulka == "FAKTURA_HEAD")
            EXPECT_EQ(jedna(druhe, QStringLiteral("SELECT LIST(RADEK_A) FROM FAKTURA_ROWS WHERE ID_HEAD = %1").arg(a.cislo("ID")))
                          .toString(),
                      "Změna B");

        // Reopened, A's change goes through, and a second save from the same
        // memory record too (it holds the stamp its save gave the row).
        dbA.NacistZaznam(a, select);
        a.upravit();
        a.nastavit(pole, "Změna A");
        p.ulozit(dbA, a);
        EXPECT_EQ(jedna(druhe, ulozeno).toString(), "Změna A");
        a.upravit();
        a.nastavit(pole, "Změna A2");
        p.ulozit(dbA, a);
        EXPECT_EQ(jedna(druhe, ulozeno).toString(), "Změna A2");
        // And B, whose record is now stale, is refused in turn.
        EXPECT_THROW(p.ulozit(dbB, b), ChybaSoubehu);
    }
}

// A record open here was deleted on another workstation: its save is
// refused as deleted, nothing comes back (neither the head nor its rows), and
// the memory record keeps the typing. A record whose key the program set
// (it was never read from a stored row) is still written as before.
TEST(SdileneDatabaze, ARecordDeletedElsewhereIsNotBroughtBack)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    fb::Spojeni prvni(server.parametry()), druhe(server.parametry());
    const Databaze dbA(prvni), dbB(druhe);

    const PripadUlozeni pripady[] = {
        {"C_SKLADY", "NAZEV_SKLAD", [](const Databaze& db, MemTable& m) { db.UlozitZaznam(m, "C_SKLADY"); }},
        {"FAKTURA_HEAD", "POZNAMKA", UlozitFakturuSRadkem},
    };
    for (const PripadUlozeni& p : pripady) {
        SCOPED_TRACE(p.tabulka);
        const QString tabulka = QLatin1String(p.tabulka), pole = QLatin1String(p.pole);
        MemTable zaklad = ZalozitZaznam(dbA, p);
        const qint64 id = zaklad.cislo("ID");
        const QString select = QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(tabulka).arg(id);
        const QString pocet = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = %2").arg(tabulka).arg(id);
        const QString radku = QStringLiteral("SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = %1").arg(id);

        // A opens the record and types; B deletes it through its delete procedure.
        MemTable a = MemTable::proTabulku(tabulka);
        dbA.NacistZaznam(a, select);
        a.upravit();
        a.nastavit(pole, "Změna A");
        dbB.ProvestPrikaz(QStringLiteral("EXECUTE PROCEDURE %1_DEL :ID").arg(tabulka), {{"ID", id}});
        ASSERT_EQ(jedna(prvni, pocet).toInt(), 0);

        for (int pokus = 0; pokus < 2; ++pokus) {
            try {
                p.ulozit(dbA, a);
                ADD_FAILURE() << "a deleted record was written again";
            } catch (const ChybaSoubehu& e) {
                EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::Smazan);
                EXPECT_EQ(e.zprava(), "Záznam mezitím smazal jiný uživatel. Vaše změny nebyly uloženy a zůstávají v editoru.");
            }
            EXPECT_EQ(jedna(druhe, pocet).toInt(), 0);
            EXPECT_EQ(jedna(druhe, radku).toInt(), 0);
            EXPECT_EQ(a.text(pole), "Změna A");
            EXPECT_EQ(a.cislo("ID"), id);
        }

        // Without its key the typing is saved as a new record with a new key.
        a.upravit();
        a.vymazat("ID");
        a.ulozit();
        if (tabulka == "C_SKLADY") PriraditKlic(dbA, a, tabulka);
        p.ulozit(dbA, a);
        EXPECT_GT(a.cislo("ID"), id);
        EXPECT_EQ(jedna(druhe, QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3").arg(pole, tabulka).arg(a.cislo("ID"))).toString(),
                  "Změna A");
        EXPECT_EQ(jedna(druhe, pocet).toInt(), 0);
    }

    // A key set by the program, no row read: written as the procedure does.
    MemTable m = MemTable::proTabulku("C_SKLADY");
    m.otevrit();
    m.pridat();
    m.nastavit("ID", 77);
    m.nastavit("NAZEV_SKLAD", "Sklep pod kostelem");
    m.ulozit();
    dbA.UlozitZaznam(m, "C_SKLADY");
    EXPECT_EQ(jedna(druhe, "SELECT NAZEV_SKLAD FROM C_SKLADY WHERE ID = 77").toString(), "Sklep pod kostelem");
}

// The narrower save (only some columns of a stamped record) checks as the
// full one does: a row changed or deleted since it was read is refused and
// nothing is written; one read as missing is inserted only while still missing.
TEST(SdileneDatabaze, ANarrowSaveChecksTheVersionItWasReadWith)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    fb::Spojeni prvni(server.parametry()), druhe(server.parametry());
    const Databaze dbA(prvni), dbB(druhe);
    const auto verze = [&](int id) {
        return VerzeZaznamu{jedna(prvni, "SELECT COUNT(*) FROM USER_REPORTS WHERE ID = :ID", {{"ID", id}}).toInt() > 0,
                            jedna(prvni, "SELECT CASOVE_RAZITKO_ZMENA FROM USER_REPORTS WHERE ID = :ID", {{"ID", id}})};
    };
    dbA.ProvestPrikaz("INSERT INTO USER_REPORTS (ID, NAZEV_REPORT, POZNAMKA) VALUES (5, 'Etikety', 'sklep')");
    const VerzeZaznamu v = verze(5);
    ASSERT_TRUE(v.ulozen);

    // Changed there: refused here.
    dbB.ProvestPrikaz("UPDATE USER_REPORTS SET NAZEV_REPORT = 'Etikety B' WHERE ID = 5");
    try {
        dbA.UlozitSloupce("USER_REPORTS", 5, v, {{"POZNAMKA", "A"}});
        ADD_FAILURE() << "a stale narrow save was written";
    } catch (const ChybaSoubehu& e) {
        EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::ZmenenJinde);
    }
    EXPECT_EQ(jedna(druhe, "SELECT NAZEV_REPORT || '|' || POZNAMKA FROM USER_REPORTS WHERE ID = 5").toString(), "Etikety B|sklep");

    // Read again: written, and the version it returns is the stored one.
    const VerzeZaznamu nova = dbA.UlozitSloupce("USER_REPORTS", 5, verze(5), {{"POZNAMKA", "A"}});
    EXPECT_EQ(jedna(druhe, "SELECT NAZEV_REPORT || '|' || POZNAMKA FROM USER_REPORTS WHERE ID = 5").toString(), "Etikety B|A");
    EXPECT_TRUE(nova.ulozen);
    EXPECT_TRUE(StejneRazitko(nova.razitko, verze(5).razitko));
    EXPECT_FALSE(nova.razitko.isNull());

    // Deleted there: refused, not inserted again.
    dbB.ProvestPrikaz("EXECUTE PROCEDURE USER_REPORTS_DEL 5");
    EXPECT_THROW(dbA.UlozitSloupce("USER_REPORTS", 5, nova, {{"POZNAMKA", "A2"}}), ChybaSoubehu);
    EXPECT_EQ(jedna(druhe, "SELECT COUNT(*) FROM USER_REPORTS WHERE ID = 5").toInt(), 0);

    // Read as missing: inserted; missing no longer (created there): refused.
    EXPECT_TRUE(dbA.UlozitSloupce("USER_REPORTS", 6, VerzeZaznamu{}, {{"NAZEV_REPORT", "Nová"}}).ulozen);
    EXPECT_EQ(jedna(druhe, "SELECT NAZEV_REPORT FROM USER_REPORTS WHERE ID = 6").toString(), "Nová");
    try {
        dbA.UlozitSloupce("USER_REPORTS", 6, VerzeZaznamu{}, {{"NAZEV_REPORT", "Jiná"}});
        ADD_FAILURE() << "a taken key was written over";
    } catch (const ChybaSoubehu& e) {
        EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::KlicObsazen);
    }
    EXPECT_EQ(jedna(druhe, "SELECT NAZEV_REPORT FROM USER_REPORTS WHERE ID = 6").toString(), "Nová");
}

} // namespace
