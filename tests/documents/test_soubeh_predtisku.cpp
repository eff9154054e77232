// Preprint sets edited from two workstations on the Firebird server: a set's
// head editor (head with its rows), the list's row editor and the set's
// close and reopen all go by the set's change stamp, so that the later of two
// saves of one set is refused and keeps the user's typing instead of
// overwriting the other workstation's work.

#include "TestDb.h"
#include "data/Databaze.h"
#include "documents/PruvodniDoklady.h"
#include "framework/DokladSRadky.h"

#include <gtest/gtest.h>

#include <functional>

using fb::Prikaz;
using fb::Transakce;

namespace {

const QString kHead = QString::fromLatin1(kTabulkaPredtiskHead);
const QString kRows = QString::fromLatin1(kTabulkaPredtiskRows);

// One workstation: its own attachment to the server's database.
struct Pracoviste {
    explicit Pracoviste(const ServerDb& server) : spojeni(server.parametry()), db(spojeni) {}
    fb::Spojeni spojeni;
    Databaze db;

    QVariant jedna(const QString& sql) { return JednaHodnota(spojeni, sql); }

    // The set's head editor as opened from the list: the head and its rows.
    struct Editor {
        MemTable hlavicka = MemTable::proTabulku(kHead);
        MemTable radky = MemTable::proTabulku(kRows);
    };
    Editor otevritSadu(int id)
    {
        Editor e;
        db.NacistZaznam(e.hlavicka, QStringLiteral("SELECT * FROM VIEW_PRUVODKA_PREDTISK_HEAD WHERE ID = %1").arg(id));
        DoEditaceHlavicky(e.hlavicka);
        NacistRadkyDokladu(db, e.radky, QStringLiteral("SELECT * FROM VIEW_PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD=:ID_HEAD ORDER BY ID"), id);
        return e;
    }
    void ulozitSadu(Editor& e) { UlozitDokladSRadky(db, e.hlavicka, kHead, e.radky, kRows); }

    // The list's row editor: the stored row and the set's version then.
    struct EditorRadku {
        MemTable radek = MemTable::proTabulku(kRows);
        VerzeZaznamu sada;
    };
    EditorRadku otevritRadek(int idRadku, int idSady)
    {
        EditorRadku e;
        e.sada = VerzePredtisku(db, idSady);
        db.NacistZaznam(e.radek, QStringLiteral("SELECT * FROM VIEW_PRUVODKA_PREDTISK_ROWS WHERE ID = %1").arg(idRadku));
        return e;
    }
    void ulozitRadek(EditorRadku& e) { e.sada = UlozitRadekPredtisku(db, e.radek, e.sada); }
};

void prepsat(MemTable& m, const char* pole, const QString& text)
{
    m.upravit();
    m.nastavit(QLatin1String(pole), text);
    m.ulozit();
}

class SoubehPredtisku : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.dostupny()) GTEST_SKIP() << "Firebird server not running: " << server.duvod().toStdString();
        a = std::make_unique<Pracoviste>(server);
        b = std::make_unique<Pracoviste>(server);
        a->db.ProvestPrikaz("INSERT INTO PRUVODKA_PREDTISK_HEAD (ID, NAZEV_SADA, LOCKED, USER_NAME) VALUES (1, 'Sada jaro', 0, 'admin')");
        for (int r : {11, 12})
            a->db.ProvestPrikaz("INSERT INTO PRUVODKA_PREDTISK_ROWS (ID, ID_HEAD, RADEK_A, VSTUP_PRUVODKA) VALUES (:ID, 1, :A, 1)",
                                {{"ID", r}, {"A", QStringLiteral("Ryzlink %1").arg(r)}});
    }

    QString nazevSady() { return a->jedna("SELECT NAZEV_SADA FROM PRUVODKA_PREDTISK_HEAD WHERE ID = 1").toString(); }
    QString radkyA() { return a->jedna("SELECT LIST(RADEK_A, '|') FROM (SELECT RADEK_A FROM PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = 1 ORDER BY ID)").toString(); }

    ServerDb server;
    std::unique_ptr<Pracoviste> a, b;
};

} // namespace

// A and B open the same set; whatever B saves of it first (the set in its
// editor, one row from the list, closing and reopening it), A's later save of
// the set is refused, nothing of A's is written, B's work stays, and A's
// editor keeps A's typing.
TEST_F(SoubehPredtisku, SetSavedByAnotherWorkstationRefusesTheLaterSaveOfTheSet)
{
    struct Pripad {
        const char* nazev;
        std::function<void(Pracoviste&)> zmenaB;
        QString sadaPoB, radkyPoB;
    };
    const Pripad pripady[] = {
        {"head editor",
         [](Pracoviste& p) {
             auto e = p.otevritSadu(1);
             prepsat(e.hlavicka, "NAZEV_SADA", "Sada B");
             p.ulozitSadu(e);
         },
         "Sada B", "Ryzlink 11|Ryzlink 12"},
        {"row editor",
         [](Pracoviste& p) {
             auto e = p.otevritRadek(12, 1);
             prepsat(e.radek, "RADEK_A", "Veltlín B");
             p.ulozitRadek(e);
         },
         "Sada jaro", "Ryzlink 11|Veltlín B"},
        {"close and reopen",
         [](Pracoviste& p) {
             const VerzeZaznamu zavrena = NastavitUzavreniPredtisku(p.db, 1, VerzePredtisku(p.db, 1), true);
             NastavitUzavreniPredtisku(p.db, 1, zavrena, false);
         },
         "Sada jaro", "Ryzlink 11|Ryzlink 12"},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        // The set as SetUp left it.
        a->db.ProvestPrikaz("UPDATE PRUVODKA_PREDTISK_HEAD SET NAZEV_SADA = 'Sada jaro', LOCKED = 0 WHERE ID = 1");
        a->db.ProvestPrikaz("UPDATE PRUVODKA_PREDTISK_ROWS SET RADEK_A = 'Ryzlink ' || ID WHERE ID_HEAD = 1");

        auto sadaA = a->otevritSadu(1);
        auto radekA = a->otevritRadek(11, 1);
        pripad.zmenaB(*b);

        prepsat(sadaA.hlavicka, "NAZEV_SADA", "Sada A");
        sadaA.radky.prejit(0);
        prepsat(sadaA.radky, "RADEK_A", "Frankovka A");
        try {
            a->ulozitSadu(sadaA);
            ADD_FAILURE() << "the set's save was not refused";
        } catch (const ChybaSoubehu& e) {
            EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::ZmenenJinde);
            EXPECT_EQ(e.zprava(), QString::fromUtf8(kTextZaznamZmenenJinde));
        }
        prepsat(radekA.radek, "RADEK_A", "Modrý Portugal A");
        EXPECT_THROW(a->ulozitRadek(radekA), ChybaSoubehu);

        EXPECT_EQ(nazevSady(), pripad.sadaPoB);
        EXPECT_EQ(radkyA(), pripad.radkyPoB);
        EXPECT_EQ(a->jedna("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = 1").toInt(), 2);
        EXPECT_EQ(sadaA.hlavicka.text("NAZEV_SADA"), "Sada A");
        sadaA.radky.prejit(0);
        EXPECT_EQ(sadaA.radky.text("RADEK_A"), "Frankovka A");
        EXPECT_EQ(sadaA.radky.pocetRadku(), 2);
        EXPECT_EQ(radekA.radek.text("RADEK_A"), "Modrý Portugal A");
    }
}

// The reverse: B's save of the set in its editor refuses A's row opened
// before it, and so does B's closing of the set A's list still shows open.
TEST_F(SoubehPredtisku, SetSavedByAnotherWorkstationRefusesARowAndACloseOpenedBefore)
{
    auto radekA = a->otevritRadek(11, 1);
    const VerzeZaznamu seznamA = VerzePredtisku(a->db, 1);
    auto sadaB = b->otevritSadu(1);
    prepsat(sadaB.hlavicka, "POZNAMKA_PRUVODKA", "Sudy do Brna");
    b->ulozitSadu(sadaB);

    prepsat(radekA.radek, "RADEK_A", "Ryzlink A");
    EXPECT_THROW(a->ulozitRadek(radekA), ChybaSoubehu);
    EXPECT_EQ(radekA.radek.text("RADEK_A"), "Ryzlink A");
    EXPECT_EQ(radkyA(), "Ryzlink 11|Ryzlink 12");
    EXPECT_THROW(NastavitUzavreniPredtisku(a->db, 1, seznamA, true), ChybaSoubehu);
    EXPECT_EQ(a->jedna("SELECT LOCKED FROM PRUVODKA_PREDTISK_HEAD WHERE ID = 1").toInt(), 0);

    // Opened again, A's row and close go through.
    auto znovu = a->otevritRadek(11, 1);
    prepsat(znovu.radek, "RADEK_A", "Ryzlink A");
    EXPECT_NO_THROW(a->ulozitRadek(znovu));
    EXPECT_NO_THROW(NastavitUzavreniPredtisku(a->db, 1, znovu.sada, true));
    EXPECT_EQ(radkyA(), "Ryzlink A|Ryzlink 12");
    EXPECT_EQ(a->jedna("SELECT POZNAMKA_PRUVODKA FROM PRUVODKA_PREDTISK_HEAD WHERE ID = 1").toString(), "Sudy do Brna");
}

// One workstation alone: saves of the set, of its rows and its close and
// reopen follow one another without refusal, each with the stamp the one
// before left.
TEST_F(SoubehPredtisku, OneWorkstationSavesOneAfterAnother)
{
    auto sada = a->otevritSadu(1);
    prepsat(sada.hlavicka, "NAZEV_SADA", "Sada 1");
    a->ulozitSadu(sada);
    DoEditaceHlavicky(sada.hlavicka);
    prepsat(sada.hlavicka, "NAZEV_SADA", "Sada 2");
    EXPECT_NO_THROW(a->ulozitSadu(sada));

    auto radek = a->otevritRadek(12, 1);
    prepsat(radek.radek, "RADEK_A", "Veltlín 1");
    EXPECT_NO_THROW(a->ulozitRadek(radek));
    prepsat(radek.radek, "RADEK_A", "Veltlín 2");
    EXPECT_NO_THROW(a->ulozitRadek(radek));

    const VerzeZaznamu zavrena = NastavitUzavreniPredtisku(a->db, 1, radek.sada, true);
    EXPECT_NO_THROW(NastavitUzavreniPredtisku(a->db, 1, zavrena, false));
    EXPECT_EQ(nazevSady(), "Sada 2");
    EXPECT_EQ(radkyA(), "Ryzlink 11|Veltlín 2");
}

// A database whose set save does not take the stamp yet (the shipped save of
// every other head column) is repaired at open, and the set then saves.
TEST_F(SoubehPredtisku, SetSaveWithoutTheStampIsRepairedAtOpen)
{
    {
        Transakce tr(a->spojeni, Transakce::Druh::Zapis);
        Prikaz(tr, "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'CREATE OR ALTER PROCEDURE PRUVODKA_PREDTISK_HEAD_IU ("
                   "ID INTEGER, NAZEV_SADA VARCHAR(60), SEZNAM_KN VARCHAR(240), SEZNAM_SPZ VARCHAR(240), "
                   "PREFIX_REF_CISLO VARCHAR(20), REFERENCNI_CISLO VARCHAR(40), POZNAMKA_PRUVODKA VARCHAR(240), "
                   "LOCKED D_BOOL, TAG INTEGER, ID_ZMENIL INTEGER, ID_VLASTNIK INTEGER, ID_CREATOR INTEGER, "
                   "HIDE_ROW D_BOOL, COLOR_ROW INTEGER, CISLO_RADEK INTEGER, CISLO_PRUVODKA VARCHAR(40), "
                   "DATUM_PLATNOST_OD DATE, ID_GUID VARCHAR(36), USER_NAME VARCHAR(10)) AS BEGIN "
                   "UPDATE OR INSERT INTO PRUVODKA_PREDTISK_HEAD (ID, NAZEV_SADA) VALUES (:ID, :NAZEV_SADA) MATCHING (ID); END'; END")
            .provest();
        tr.commit();
    }
    a->spojeni.uvolnitPripravene();
    auto sada = a->otevritSadu(1);
    prepsat(sada.hlavicka, "NAZEV_SADA", "Sada opravena");
    EXPECT_THROW(a->ulozitSadu(sada), fb::ChybaDatabaze);

    EXPECT_TRUE(DoplnitUlozeniPredtisku(a->spojeni));
    EXPECT_FALSE(DoplnitUlozeniPredtisku(a->spojeni));
    a->spojeni.uvolnitPripravene();
    EXPECT_NO_THROW(a->ulozitSadu(sada));
    EXPECT_EQ(nazevSady(), "Sada opravena");
}
