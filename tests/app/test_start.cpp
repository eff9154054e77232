// The start-up chain on a real database: login, rights, structure check,
// refill of the system codebooks, the start event and the version written
// when the program ends.

#include "TestProgram.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "codebooks/IdentitaFirmy.h"
#include "session/Prihlaseni.h"
#include "app/Start.h"
#include "session/Verze.h"
#include "session/VyjimkaLog.h"
#include "data/Databaze.h"
#include "session/data/Pripojeni.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>

namespace {

// Stands in for the main window during the start-up: it records each panel text, transfer request,
// refill and identity request, and answers the login with a fixed code.
class OknoProTest : public RozhraniStartu {
public:
    explicit OknoProTest(short kod = 1) : kodPrihlaseni(kod) {}
    short prihlasit(T_UserInfo& u) override
    {
        // Only for code 1 is the real user check run against the database, which fills u; the
        // other codes return without touching u.
        if (kodPrihlaseni == 1)
            EXPECT_EQ(OverUzivatele(*db, "admin", "korbato", NastaveniPrihlaseni{}, u), OvereniPlatne);
        return kodPrihlaseni;
    }
    void nastavPanel(int panel, const QString& text) override { panely[panel] = text; }
    // Each request is recorded as "from->to"; the returned flag tells the start-up whether the
    // transfer window ran.
    bool otevritPrevod(short s, short p) override
    {
        prevody << QString("%1->%2").arg(s).arg(p);
        return prevodBezi;
    }
    void zacatekPlneni() override { ++plneni; }
    void otevritIdentituFirmy() override { ++identita; }

    short kodPrihlaseni;
    const Databaze* db = nullptr;
    QMap<int, QString> panely;
    QStringList prevody;
    bool prevodBezi = false;   // whether the transfer window ran
    int plneni = 0;
    int identita = 0;
};

// Each test gets its own TestProgram, that is, a program folder and a database; SetUp sends the
// event log to that folder's XML subfolder and gives the firm a name so the identity question only
// appears in the test about it.
class Start : public ::testing::Test {
protected:
    void SetUp() override
    {
        log = std::make_unique<VyjimkaLog>(prostredi.program.path() + "/XML/");
        nastavVyjimkaLog(log.get());
        // A firm that has entered its identity (the question about it has a test of its own).
        sql("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství U Sklepa' WHERE ID = 1");
    }
    // The global log pointer is cleared before the fixture's unique_ptr frees the log.
    void TearDown() override { nastavVyjimkaLog(nullptr); }

    // Runs the start-up; the data module is destroyed afterwards as at program end.
    VysledekStartu spustit(OknoProTest& okno, const std::function<void(TDM1&)>& pred = {})
    {
        // Being local, the data module is destroyed when spustit returns; the second start in
        // FirstStartSeedsAndTheNextDoesNot depends on that to find the version recorded.
        TDM1 dm{Slozky(slozkaProgramu)};
        // pred prepares the database through the data module's own attachment, which is detached
        // again before the start-up attaches anew.
        if (pred) {
            EXPECT_TRUE(dm.PripojeniKDatabazi());
            pred(dm);
            dm.odpojit(false);
        }
        // Cleared so that a pointer from an earlier run cannot be used; the wrapper sets it only
        // when the start-up calls prihlasit, after it has attached.
        okno.db = nullptr;
        // The wrapper exists because only here is the data module known: it hands OknoProTest the
        // database just before the login and forwards every other call unchanged.
        struct Obal : RozhraniStartu {
            OknoProTest& o;
            TDM1& dm;
            Obal(OknoProTest& o, TDM1& dm) : o(o), dm(dm) {}
            short prihlasit(T_UserInfo& u) override
            {
                o.db = &dm.db();
                return o.prihlasit(u);
            }
            void nastavPanel(int p, const QString& t) override { o.nastavPanel(p, t); }
            bool otevritPrevod(short s, short p) override { return o.otevritPrevod(s, p); }
            void zacatekPlneni() override { o.zacatekPlneni(); }
            void otevritIdentituFirmy() override { o.otevritIdentituFirmy(); }
        } obal(okno, dm);
        TNastaveniStitku stitky;
        const VysledekStartu v = SpustitStart(dm, obal, stitky);
        if (v == VysledekStartu::UkoncitIhned && dm.jePripojeno()) dm.odpojit(false);   // ends without the close sequence
        return v;
    }

    // Reads the whole event log that the test's VyjimkaLog has written so far.
    QString logText()
    {
        QFile f(log->soubor());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    // Runs one statement on a separate attachment to the test database, outside any data module.
    void sql(const QString& prikaz)
    {
        auto s = db.pripojit();
        Databaze d(*s);
        d.ProvestPrikaz(prikaz);
    }

    TestProgram prostredi;
    // These references bind to prostredi, which is declared first and so already built when they
    // are initialised.
    TestDb& db = prostredi.db;
    const QString& slozkaProgramu = prostredi.slozka;
    std::unique_ptr<VyjimkaLog> log;
};

// The three files are created empty; a first start is expected to delete them all, and a second
// start to leave formsize.ini in place.
TEST_F(Start, FirstStartSeedsAndTheNextDoesNot)
{
    for (const char* f : {"lastsql.ini", "mistni2.ini", "formsize.ini"}) {
        QFile x(slozkaProgramu + f);
        x.open(QIODevice::WriteOnly);
    }
    ZaznamDialogu dialogy;
    OknoProTest okno;
    EXPECT_EQ(spustit(okno), VysledekStartu::Pracovat);
    // Panel 7 names the logged-in user and role, panel 3 the program and its build, panel 4 the
    // state of the codebooks, panel 8 the local settings.
    EXPECT_EQ(okno.panely[7], "Přihlášen Správce systému (Správce)");
    EXPECT_EQ(okno.panely[3], "Korbato 2019 " + VerzeProgramu().Build);
    EXPECT_EQ(okno.panely[5], "INT");
    EXPECT_EQ(okno.panely[4], " Systémové číselníky naplněny");
    EXPECT_EQ(okno.panely[8], " Místní nastaveny nastaveny na původní hodnoty");
    EXPECT_EQ(okno.plneni, 1);
    for (const char* f : {"lastsql.ini", "mistni2.ini", "formsize.ini"}) EXPECT_FALSE(QFile::exists(slozkaProgramu + f)) << f;
    EXPECT_TRUE(logText().contains("TEST ON"));
    // A first start with a named firm puts up no dialog at all.
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();

    // The program recorded its version when it ended: no second refill.
    QFile x(slozkaProgramu + "formsize.ini");
    x.open(QIODevice::WriteOnly);
    x.close();
    OknoProTest druhe;
    EXPECT_EQ(spustit(druhe), VysledekStartu::Pracovat);
    EXPECT_EQ(druhe.plneni, 0);
    // With no refill needed, panel 4 shows the database version instead.
    EXPECT_EQ(druhe.panely[4], " Verze databáze: 19");
    EXPECT_TRUE(QFile::exists(slozkaProgramu + "formsize.ini"));
}

// Each case sets the structure version and role 1's right to change the structure, then checks the
// dialogs in order and the transfer requests; every case ends the program at once.
TEST_F(Start, StructureVersionDecides)
{
    struct Pripad {
        int verze;
        bool pravo;
        QList<Odpoved> odpovedi;
        QStringList zpravy;
        QStringList prevody;
        bool podpora;
        bool prevodBezi = false;
    };
    // The program requires version 19; the cases start from 18 or 20.
    const QString otazka = "Aktuální verze databáze je č. 18 , požadovaná  je č. 19 \r\n\r\n    Zahájit převod dat do nové struktury databáze?";
    // Traced: 18 with the right and "Ne" gives the question, the refusal and the support text;
    // "Ano" with a running transfer gives 18->19 and the restart notice; "Ano" with a transfer
    // that did not run gives only the question; no right gives one message and no question; 20 is
    // refused outright.
    const Pripad pripady[] = {
        {18, true, {Odpoved::Ne}, {otazka, "Převod nebyl povolen, nelze pokračovat v práci s aplikací"}, {}, true},
        // The transfer ran: the program ends and must be started again.
        {18, true, {Odpoved::Ano}, {otazka, "Po převodu dat do nové verze se aplikace sama ukončí. Je nutné ji opětovně spustit"},
         {"18->19"}, false, true},
        // The transfer could not start (it said why itself): nothing more.
        {18, true, {Odpoved::Ano}, {otazka}, {"18->19"}, false, false},
        {18, false, {}, {"Nemáte oprávnění ke změně struktury dat "}, {}, false},
        {20, true, {}, {"Aktuální verze databáze (20) je vyšší než požadovaná pro tuto verzi aplikace (19),nelze pokračovat v práci"}, {}, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.verze);
        ZaznamDialogu dialogy;
        dialogy.odpovedi = p.odpovedi;
        OknoProTest okno;
        okno.prevodBezi = p.prevodBezi;
        const auto v = spustit(okno, [&](TDM1& dm) {
            dm.db().ProvestPrikaz("UPDATE SYSTEM_INFO SET VERZE_STRUKTURA = :V", {{"V", p.verze}});
            dm.db().ProvestPrikaz("UPDATE C_ROLE SET PRAVO_ZMENA_STRUKTURA = :P WHERE ID = 1", {{"P", p.pravo ? 1 : 0}});
        });
        EXPECT_EQ(v, VysledekStartu::UkoncitIhned);
        EXPECT_EQ(dialogy.texty(), p.zpravy);
        EXPECT_EQ(okno.prevody, p.prevody);
        bool podpora = false;
        // The support text is found as a "text" call titled "Technická podpora".
        for (const auto& c : dialogy.volani)
            if (c.druh == "text" && c.titulek == "Technická podpora") podpora = true;
        EXPECT_EQ(podpora, p.podpora);
        // When the question is put, it comes first, under its own title, with "Ne" as the default
        // answer.
        if (!p.zpravy.isEmpty() && p.zpravy.first() == otazka) {
            EXPECT_EQ(dialogy.volani.first().titulek, "Verze databáze");
            EXPECT_EQ(dialogy.volani.first().vychozi, Odpoved::Ne);
        }
    }
}

// The version matches except for letter case, so the refill here is expected to come from the
// emptied VAT codebook; the added module row checks what a refill does to user rows.
TEST_F(Start, AnEmptyVatCodebookIsRefilled)
{
    ZaznamDialogu dialogy;
    OknoProTest okno;
    spustit(okno, [](TDM1& dm) {
        ZapsatVerziExe(dm.db(), VerzeProgramu().Build.toLower());   // same version, other letter case
        dm.db().ProvestPrikaz("DELETE FROM CS_DPH_OZNACENI");
        dm.db().ProvestPrikaz("INSERT INTO CS_MODULY (ID, NAZEV_MODUL) VALUES (99, 'Vlastní modul')");
    });
    EXPECT_EQ(okno.plneni, 1);
    EXPECT_EQ(dialogy.texty(), QStringList{"Provedeno automatické vyplnění systémových číselníků"});
    auto s = db.pripojit();
    Databaze d(*s);
    // The VAT codebook holds its five system rows again.
    EXPECT_EQ(d.NaplnitVyber(DruhVyberu::DphOznaceni).polozky.size(), 5);
    // Rows a user added to a system codebook do not survive a refill.
    EXPECT_EQ(d.NaplnitVyber(DruhVyberu::Moduly).polozky,
              (QStringList{"Nedefinováno", "Faktury vydané", "Průvodní doklady", "Dodací listy"}));
}

// The goods IDs 4 and 28 stand in for existing data; after the generator is dropped, the start-up
// has to recreate it from the highest ID, so the next key is 28 + 1 = 29.
TEST_F(Start, AnOlderDatabaseGetsItsKeyGeneratorsAndStampTriggers)
{
    // A database of the previous build: goods keyed by the highest ID, no
    // generator and no stamp trigger for them.
    ZaznamDialogu dialogy;
    OknoProTest okno;
    EXPECT_EQ(spustit(okno,
                      [](TDM1& dm) {
                          for (int id : {4, 28}) dm.db().ProvestPrikaz(QStringLiteral("INSERT INTO C_ZBOZI (ID, KOD_KARTA) VALUES (%1, 'K%1')").arg(id));
                          // Each DDL statement runs in its own write transaction, which is
                          // committed before the next one.
                          for (const char* ddl : {"DROP TRIGGER C_ZBOZI_BU", "DROP SEQUENCE GEN_C_ZBOZI"}) {
                              fb::Transakce tr(dm.db().spojeni(), fb::Transakce::Druh::Zapis);
                              fb::Prikaz q(tr, QLatin1String(ddl));
                              q.provest();
                              tr.commit();
                          }
                      }),
              VysledekStartu::Pracovat);
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    auto s = db.pripojit();
    Databaze d(*s);
    EXPECT_EQ(d.NovyKlic("C_ZBOZI"), 29);
    d.ProvestPrikaz("UPDATE C_ZBOZI SET RADEK_A = 'Veltlínské zelené' WHERE ID = 4");
    // The stamp is set by the update only if the stamp trigger was recreated.
    EXPECT_FALSE(JednaHodnota(*s, "SELECT CASOVE_RAZITKO_ZMENA FROM C_ZBOZI WHERE ID = 4").isNull());
}

// Codes 2 and 7 each give one message, with 7 named in it as unknown; code 3 ends silently; all
// lead to the close sequence, and panel 7 stays empty because nobody logged in.
TEST_F(Start, LoginOutcomes)
{
    struct Pripad {
        short kod;
        QStringList zpravy;
    };
    const Pripad pripady[] = {
        {2, {"Vyčerpán počet povolených pokusů k přihlášení - aplikace bude ukončena"}},
        {3, {}},
        {7, {"Neznámý návratový kod přihlášení 7, aplikace bude ukončena"}},
    };
    for (const auto& p : pripady) {
        ZaznamDialogu dialogy;
        OknoProTest okno(p.kod);
        EXPECT_EQ(spustit(okno), VysledekStartu::ZavritSekvenci) << p.kod;
        EXPECT_EQ(dialogy.texty(), p.zpravy);
        EXPECT_TRUE(okno.panely[7].isEmpty());
    }
}

TEST_F(Start, NoConnectionEndsAtOnceAndIsLogged)
{
    // With NET=1 the name is PATH plus KORBATO.FDB, which the log entry below quotes.
    prostredi.zapsatParamIni("[DATABASE]\nNET=1\nPATH=/nonexistent/folder\n");
    ZaznamDialogu dialogy;
    OknoProTest okno;
    EXPECT_EQ(spustit(okno), VysledekStartu::UkoncitIhned);
    EXPECT_EQ(dialogy.texty(), QStringList{"Připojení k databazi se nezdařilo, aplikace bude ukončena"});
    EXPECT_TRUE(logText().contains("Chyba při připojeník  /nonexistent/folder/KORBATO.FDB"));
}

TEST_F(Start, AnUnusableLocationSettingIsNamedAndNoOtherDatabaseIsOpened)
{
    // A local database lies in DATA: a NET the program cannot read must not
    // lead it there.
    QDir().mkpath(slozkaProgramu + "../DATA");
    // A working database is put in DATA, so falling back to the data folder would succeed and be
    // caught here.
    ASSERT_TRUE(QFile::copy(db.cesta(), slozkaProgramu + "../DATA/KORBATO.FDB"));
    // The NET value is "2x" followed by spaces and an inline comment; the message is expected to
    // name it as „2x“.
    prostredi.zapsatParamIni(QString("[DATABASE]\nNET=2x         ; 2: the server\nPATH=%1\n").arg(db.cesta()).toUtf8());
    ZaznamDialogu dialogy;
    bool prihlaseni = false;
    TDM1 dm{Slozky(slozkaProgramu)};
    struct Obal : RozhraniStartu {
        bool& prihlaseni;
        explicit Obal(bool& p) : prihlaseni(p) {}
        short prihlasit(T_UserInfo&) override
        {
            prihlaseni = true;
            return 1;
        }
        void nastavPanel(int, const QString&) override {}
        bool otevritPrevod(short, short) override { return false; }
    } obal(prihlaseni);
    TNastaveniStitku stitky;
    EXPECT_EQ(SpustitStart(dm, obal, stitky), VysledekStartu::UkoncitIhned);
    // The start-up stops before the login and leaves the data module unattached.
    EXPECT_FALSE(prihlaseni);
    EXPECT_FALSE(dm.jePripojeno());
    ASSERT_EQ(dialogy.texty().size(), 1);
    const QString zprava = dialogy.texty().first();
    EXPECT_TRUE(zprava.startsWith("V souboru " + slozkaProgramu + "param.ini má klíč NET v sekci [DATABASE] neplatnou hodnotu „2x“."))
        << zprava.toStdString();
    EXPECT_TRUE(zprava.endsWith("Připojení k databazi se nezdařilo, aplikace bude ukončena")) << zprava.toStdString();
    EXPECT_TRUE(logText().contains("klíč NET"));
}

// The attachment begun while the main window waits is the one the start-up
// uses, as long as param.ini still names the same database; otherwise it is
// dropped, and one that is never taken is detached with the data module.
TEST_F(Start, TheEarlyAttachmentIsTakenOverOnlyForTheSameSetting)
{
    // Attachments of users to a database other than the checking one.
    auto ciziPripojeni = [](const TestDb& d) {
        // Lists the user attachments to d other than the one making this query.
        auto s = d.pripojit();
        return SloupecHodnot(*s, "SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS "
                                 "WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    };
    // The early attachment runs in the background, so this polls every 20 ms for up to 20 s and
    // returns whatever is there when it stops, possibly nothing.
    auto pockat = [&](const TestDb& d) {
        const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ciziPripojeni(d).isEmpty() && std::chrono::steady_clock::now() < konec) QThread::msleep(20);
        return ciziPripojeni(d);
    };
    {
        SCOPED_TRACE("the same setting: taken over");
        TDM1 dm{Slozky(slozkaProgramu)};
        dm.pripojitPredem();
        const QStringList predem = pockat(db);
        ASSERT_EQ(predem.size(), 1);
        ASSERT_TRUE(dm.PripojeniKDatabazi());
        // The start-up's connection has the same attachment ID as the early one, so the early one
        // was taken over rather than a second one opened.
        EXPECT_EQ(JednaHodnota(dm.db().spojeni(), "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toString(), predem[0]);
        EXPECT_EQ(ciziPripojeni(db), predem);
        dm.odpojit(false);
    }
    EXPECT_TRUE(ciziPripojeni(db).isEmpty());
    {
        SCOPED_TRACE("param.ini names another database meanwhile: that one is attached");
        TestDb jina;
        TDM1 dm{Slozky(slozkaProgramu)};
        dm.pripojitPredem();
        ASSERT_EQ(pockat(db).size(), 1);
        // param.ini is switched to another database between the early attachment and the start-up.
        prostredi.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(jina.cesta()).toUtf8());
        ASSERT_TRUE(dm.PripojeniKDatabazi());
        EXPECT_EQ(dm.nazevDatabaze(), jina.cesta());
        EXPECT_TRUE(ciziPripojeni(db).isEmpty());
        EXPECT_EQ(ciziPripojeni(jina).size(), 1);
        dm.odpojit(false);
        // Put back so the later blocks attach to the fixture's database.
        prostredi.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(db.cesta()).toUtf8());
    }
    {
        SCOPED_TRACE("never taken: detached with the data module");
        {
            TDM1 dm{Slozky(slozkaProgramu)};
            dm.pripojitPredem();
            ASSERT_EQ(pockat(db).size(), 1);
        }
        EXPECT_TRUE(ciziPripojeni(db).isEmpty());
        // Nor does a data module destroyed while the attachment is still on its way leave one behind.
        {
            TDM1 dm{Slozky(slozkaProgramu)};
            // Destroyed at once, without waiting for the attachment to appear.
            dm.pripojitPredem();
        }
        EXPECT_TRUE(ciziPripojeni(db).isEmpty());
    }
    {
        SCOPED_TRACE("the early attempt fails: reported once, by the start-up's own attach");
        prostredi.zapsatParamIni("[DATABASE]\nNET=1\nPATH=/nonexistent/folder\n");
        TDM1 dm{Slozky(slozkaProgramu)};
        dm.pripojitPredem();
        EXPECT_FALSE(dm.PripojeniKDatabazi());
        // Exactly one log entry: the failed early attempt adds none of its own.
        EXPECT_EQ(logText().count("Chyba při připojeník  /nonexistent/folder/KORBATO.FDB"), 1);
    }
}

// A firm without a name is offered its identity window after login, once
// per start, and only to a user who may change the parameters.
TEST_F(Start, AFirmWithoutANameIsOfferedItsIdentity)
{
    struct Pripad {
        const char* nazev;
        const char* jmenoFirmy;   // nullptr: NULL in the database
        bool pravo;
        QList<Odpoved> odpovedi;
        // otazky is the number of identity questions expected, okna the number of identity windows
        // opened.
        int otazky, okna;
    };
    // A name made only of spaces counts as no name; "Ne" leaves the window closed, and without the
    // right no question is put.
    const Pripad pripady[] = {
        {"no name, yes", nullptr, true, {Odpoved::Ano}, 1, 1},
        {"blank name, no", "   ", true, {Odpoved::Ne}, 1, 0},
        {"no right", nullptr, false, {}, 0, 0},
        {"has a name", "Vinařství Valtice", true, {}, 0, 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        ZaznamDialogu dialogy;
        dialogy.odpovedi = p.odpovedi;
        OknoProTest okno;
        EXPECT_EQ(spustit(okno,
                          [&](TDM1& dm) {
                              dm.db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = :J WHERE ID = 1",
                                                    {{"J", p.jmenoFirmy ? QVariant(QString::fromUtf8(p.jmenoFirmy)) : QVariant()}});
                              // The right in question is AC_EDIT_REC in MC_CIS_OBECNE for role 1.
                              dm.db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = :P WHERE ID_ROLE = 1 AND "
                                                    "ID_MODUL = 'MC_CIS_OBECNE' AND ID_AKCE = 'AC_EDIT_REC'",
                                                    {{"P", p.pravo ? 1 : 0}});
                          }),
                  VysledekStartu::Pracovat);
        int otazky = 0;
        for (const auto& v : dialogy.volani)
            if (v.text == QString::fromUtf8(kOtazkaIdentitaFirmy)) {
                ++otazky;
                EXPECT_EQ(v.titulek, "Identifikace firmy");
                EXPECT_EQ(v.tlacitka, Tlacitka::AnoNe);
            }
        EXPECT_EQ(otazky, p.otazky);
        EXPECT_EQ(okno.identita, p.okna);
    }
}

// The shipped password is in the documentation: a shared database on a
// server still open with it is open to anyone on the network who read it.
TEST(VychoziHeslo, OnlyAServerWithTheShippedPasswordCounts)
{
    struct Pripad {
        const char* databaze;
        const char* heslo;
        bool varovat;
    };
    // Traced: the "server:" prefix, the address/port form and "localhost:" all count as a server
    // and warn with the shipped password; a plain path or a drive letter does not warn, nor does
    // another password.
    const Pripad pripady[] = {
        {"server:/srv/korbato/KORBATO.FDB", kVychoziHesloDatabaze, true},
        {"192.168.1.5/3050:C:\\DATA\\KORBATO.FDB", kVychoziHesloDatabaze, true},
        {"localhost:/srv/korbato/KORBATO.FDB", kVychoziHesloDatabaze, true},
        {"server:/srv/korbato/KORBATO.FDB", "Vinice-2019-sklep", false},
        {"/home/vinar/Korbato/DATA/KORBATO.FDB", kVychoziHesloDatabaze, false},   // the embedded engine
        {"C:\\Korbato\\DATA\\KORBATO.FDB", kVychoziHesloDatabaze, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.databaze);
        fb::ParametryPripojeni parametry;
        parametry.databaze = QString::fromUtf8(p.databaze);
        parametry.heslo = QString::fromUtf8(p.heslo);
        EXPECT_EQ(VychoziHesloNaServeru(parametry), p.varovat);
    }
}

// Started against the Firebird server: the user who may change the
// parameters is told that the database is open to anyone who knows the
// shipped password and how to set another; a user without that right is not.
TEST_F(Start, AServerDatabaseWithTheShippedPasswordIsReported)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    prostredi.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(server.parametry().databaze).toUtf8());
    // The server of the tests may run with another password (the setting's
    // environment variable); then there is nothing to report.
    const bool vychozi = hesloDatabaze() == QLatin1String(kVychoziHesloDatabaze);
    // The warning text is built from the database name and the param.ini path and must appear
    // unchanged among the dialog texts.
    const QString varovani = TextVychoziHesloNaServeru(server.parametry().databaze, slozkaProgramu + "param.ini");
    EXPECT_TRUE(varovani.contains("Kdokoli, kdo toto heslo zná")) << varovani.toStdString();
    EXPECT_TRUE(varovani.contains("--generate-password"));
    for (const bool pravo : {true, false}) {
        SCOPED_TRACE(pravo);
        ZaznamDialogu dialogy;
        OknoProTest okno;
        EXPECT_EQ(spustit(okno,
                          [&](TDM1& dm) {
                              dm.db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství U Sklepa' WHERE ID = 1");
                              dm.db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = :P WHERE ID_ROLE = 1 AND "
                                                    "ID_MODUL = 'MC_CIS_OBECNE' AND ID_AKCE = 'AC_EDIT_REC'",
                                                    {{"P", pravo ? 1 : 0}});
                          }),
                  VysledekStartu::Pracovat);
        const bool ukazano = dialogy.texty().contains(varovani);
        // Shown only to a user with the right, and only with the shipped password.
        EXPECT_EQ(ukazano, pravo && vychozi) << dialogy.texty().join("|").toStdString();
        for (const auto& v : dialogy.volani)
            if (v.text == varovani) EXPECT_EQ(v.ikona, Ikona::Upozorneni);
    }
}

TEST(Slozky, RootsByProgramFolder)
{
    struct Pripad {
        const char* program;
        const char* data;
        const char* sestavy;
    };
    // A folder named BIN or bin, with or without a trailing slash, has its parent as the root:
    // DATA, Reports and XML are siblings; for any other folder DATA lies inside it, while Reports
    // and XML stay relative.
    const Pripad pripady[] = {
        {"/opt/app/BIN/", "/opt/app/DATA/", "/opt/app/Reports/"},
        {"/opt/app/bin", "/opt/app/DATA/", "/opt/app/Reports/"},
        {"/opt/app/", "/opt/app/DATA/", "Reports/"},
    };
    for (const auto& p : pripady) {
        const Slozky s(p.program);
        EXPECT_EQ(s.data(), p.data);
        EXPECT_EQ(s.sestavy(), p.sestavy);
    }
    EXPECT_EQ(Slozky("/opt/app/BIN/").xml(), "/opt/app/XML/");
    EXPECT_EQ(Slozky("/opt/app/").xml(), "XML/");
    EXPECT_EQ(Slozky("/opt/app/BIN/").paramIni(), "/opt/app/BIN/param.ini");
}

TEST(Parametry, VatRateByIndex)
{
    TGlobalParamInfo p;
    p.DphSazbaZakladni = 21;
    p.DphSazbaSnizena1 = 15;
    p.DphSazbaSnizena2 = 10;
    // Index 1 is the basic rate, 2 the first reduced and 4 the second reduced; 3 and any index
    // outside these give 0.
    const std::pair<short, int> pripady[] = {{1, 21}, {2, 15}, {4, 10}, {3, 0}, {0, 0}, {7, 0}, {-1, 0}};
    for (const auto& [index, sazba] : pripady) EXPECT_EQ(SazbaDphPodleIndexu(p, index), sazba) << index;
}

} // namespace
