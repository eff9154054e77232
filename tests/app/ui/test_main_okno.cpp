// The main window offscreen on a real database: the start-up from the first
// showing, the status bar, the menu profile, the rights check of module
// commands and the orderly close that records the program version.

#include "OmezenyUzivatel.h"
#include "TestProgram.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "session/Verze.h"
#include "session/VyjimkaLog.h"
#include "app/ui/FoMain.h"
#include "framework/ui/Napoveda.h"
#include "maintenance/ProtokolZalohy.h"
#include "maintenance/ui/FoUpdateDatabase.h"
#include "ModalniOkno.h"
#include "data/Databaze.h"
#include "session/data/Pripojeni.h"

#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The offscreen screen is smaller than 1280 px, so the window warns about it
// first; the tests look at what follows.
QStringList bezVarovaniRozliseni(QStringList texty)
{
    texty.removeIf([](const QString& t) { return t.startsWith("Rozlišení obrazovky je nižší jak 1280 px."); });
    return texty;
}

class MainOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        log = std::make_unique<VyjimkaLog>(prostredi.program.path() + "/XML/");
        nastavVyjimkaLog(log.get());
        // A firm that has entered its identity: the start-up asks nothing about it.
        auto s = prostredi.db.pripojit();
        Databaze(*s).ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství U Sklepa' WHERE ID = 1");
    }
    void TearDown() override { nastavVyjimkaLog(nullptr); }

    static void pockat(TFoMain& okno)
    {
        QEventLoop smycka;
        QObject::connect(&okno, &TFoMain::startDokoncen, &smycka, &QEventLoop::quit);
        QTimer::singleShot(20000, &smycka, &QEventLoop::quit);
        smycka.exec();
    }

    // Waits until the close sequence has closed the window (its notice, then
    // its own timer).
    static void zavreno(TFoMain& okno)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !okno.isVisible(); }, 30000)) << "the window stayed open";
    }

    static void prihlasitAdmina(TFoMain& okno, TDM1& dm)
    {
        okno.nastavPrihlaseni([&dm](T_UserInfo& u) {
            return OverUzivatele(dm.db(), "admin", "korbato", NastaveniPrihlaseni{}, u) == OvereniPlatne ? short(1) : short(2);
        });
        // The shipped password: its question answered "later".
        okno.nastavZmenuHesla([] {});
    }

    QString lastVersion()
    {
        auto s = prostredi.db.pripojit();
        fb::Transakce tr(*s, fb::Transakce::Druh::Cteni);
        fb::Prikaz q(tr, "SELECT LAST_VERSION_EXE FROM SYSTEM_INFO");
        q.provest();
        return q.hodnota(0).toString();
    }

    TestProgram prostredi;
    std::unique_ptr<VyjimkaLog> log;
};

TEST_F(MainOkno, StartsWorksAndRecordsTheVersionWhenClosed)
{
    ZaznamDialogu dialogy;
    {
        TDM1 dm{Slozky(prostredi.slozka)};
        TFoMain okno(dm);
        prihlasitAdmina(okno, dm);
        okno.show();
        pockat(okno);
        ASSERT_EQ(okno.vysledekStartu(), VysledekStartu::Pracovat);
        EXPECT_TRUE(okno.PokracovatVActivate);
        EXPECT_EQ(okno.textPanelu(7), "Přihlášen Správce systému (Správce)");
        EXPECT_EQ(okno.textPanelu(0), "Verze nezjištěna");
        EXPECT_EQ(okno.textPanelu(5), "INT");

        // The menu profile hides the cash book and the dispatch journal; the
        // tools menu stays, it leads to the stock import.
        EXPECT_FALSE(okno.akce("ActPokladniKnihaView")->isVisible());
        EXPECT_FALSE(okno.akce("ActExpedicniDenik")->isVisible());
        EXPECT_TRUE(okno.findChild<QMenu*>("MenuNastroje")->menuAction()->isVisible());
        EXPECT_TRUE(okno.akce("ActPohodaDataImport")->isEnabled());
        EXPECT_TRUE(okno.akce("ActFakturaVydanaView")->isVisible());
        EXPECT_EQ(okno.akce("ActSendSpecialPozadavek")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F6));

        okno.akce("ActCisTrasy")->trigger();
        EXPECT_EQ(bezVarovaniRozliseni(dialogy.texty()).value(0), "Prozatím není uživatelsky přístupno");

        // Closing runs the sequence: the notice, then the window closes 500 ms later.
        EXPECT_FALSE(okno.close());
        bool oznameni = false;
        for (const auto& v : dialogy.volani)
            if (v.druh == "oznameni" && v.text == "Aplikace Korbato 2019 se ukončuje") oznameni = true;
        EXPECT_TRUE(oznameni);
        zavreno(okno);
    }
    // Destroying the data module recorded the running version.
    EXPECT_EQ(lastVersion(), VerzeProgramu().Build);
    QFile f(log->soubor());
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("TEST ON"));
    EXPECT_TRUE(text.contains("TEST - before uzavritVsechnyForms"));
    EXPECT_TRUE(text.contains("TEST - after uzavritVsechnyForms"));
}

TEST_F(MainOkno, CancelledLoginEndsThroughTheCloseSequenceAndChangesNothing)
{
    // The label settings of an earlier session and the version that last
    // used the database: a login that never happened keeps both.
    const QByteArray nastaveni = "[STITKY]\r\nINDEX_TISKARNA=3\r\nLAST_ID_VYSTAVCE=7\r\n";
    {
        QFile f(prostredi.slozka + "nastaveni.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nastaveni);
    }
    {
        auto s = prostredi.db.pripojit();
        Databaze d(*s);
        ZapsatVerziExe(d, "0.0.0.1");
    }
    for (short kod : {short(3), short(2)}) {
        SCOPED_TRACE(kod);
        ZaznamDialogu dialogy;
        {
            TDM1 dm{Slozky(prostredi.slozka)};
            TFoMain okno(dm);
            okno.nastavPrihlaseni([kod](T_UserInfo&) { return kod; });
            okno.show();
            pockat(okno);
            EXPECT_EQ(okno.vysledekStartu(), VysledekStartu::ZavritSekvenci);
            EXPECT_TRUE(okno.AplikaceJeVProcesuUkonceni);
            zavreno(okno);
        }
        QFile f(prostredi.slozka + "nastaveni.ini");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), nastaveni);
        // The next real login still sees a new version and refills.
        EXPECT_EQ(lastVersion(), "0.0.0.1");
    }
}

TEST_F(MainOkno, LabelSettingsReadAtStartAreWrittenBackAtTheEnd)
{
    {
        QFile f(prostredi.slozka + "nastaveni.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[STITKY]\r\nINDEX_TISKARNA=3\r\nLAST_ID_VYSTAVCE=7\r\n");
    }
    ZaznamDialogu dialogy;
    {
        TDM1 dm{Slozky(prostredi.slozka)};
        TFoMain okno(dm);
        prihlasitAdmina(okno, dm);
        okno.show();
        pockat(okno);
        ASSERT_EQ(okno.vysledekStartu(), VysledekStartu::Pracovat);
        QFile::remove(prostredi.slozka + "nastaveni.ini");
        okno.close();
        zavreno(okno);
    }
    const TNastaveniStitku n = NacistNastaveniStitku(prostredi.slozka);
    EXPECT_EQ(n.IndexTiskarna, 3);
    EXPECT_EQ(n.LastIdVystavce, 7);
}

TEST_F(MainOkno, NoDatabaseNoLogin)
{
    prostredi.zapsatParamIni("[DATABASE]\nNET=2\nPATH=/nonexistent/KORBATO.FDB\n");
    ZaznamDialogu dialogy;
    TDM1 dm{Slozky(prostredi.slozka)};
    TFoMain okno(dm);
    bool prihlaseniUkazano = false;
    okno.nastavPrihlaseni([&](T_UserInfo&) {
        prihlaseniUkazano = true;
        return short(1);
    });
    okno.show();
    pockat(okno);
    EXPECT_FALSE(prihlaseniUkazano);
    EXPECT_EQ(bezVarovaniRozliseni(dialogy.texty()), QStringList{"Připojení k databazi se nezdařilo, aplikace bude ukončena"});
    zavreno(okno);
}

// A window closed before its first-run timer fires (the desktop ending the
// program right after it started) runs the close sequence only: no
// attachment, no login, no message; it used to start the whole start-up in
// the middle of closing.
TEST_F(MainOkno, ClosedBeforeTheFirstRunTimerTheStartUpNeverRuns)
{
    prostredi.zapsatParamIni("[DATABASE]\nNET=7\n");   // the start-up would stop at a message box
    ZaznamDialogu dialogy;
    TDM1 dm{Slozky(prostredi.slozka)};
    TFoMain okno(dm);
    bool prihlaseniUkazano = false, startDokoncen = false;
    okno.nastavPrihlaseni([&](T_UserInfo&) {
        prihlaseniUkazano = true;
        return short(1);
    });
    QObject::connect(&okno, &TFoMain::startDokoncen, [&] { startDokoncen = true; });
    okno.show();
    okno.close();   // the close sequence begins: its notice, then its own timer
    zavreno(okno);
    // The first-run timer is stopped, so the start-up cannot begin later either.
    auto* prvniBeh = okno.findChild<QTimer*>("TimerFirstRun");
    ASSERT_NE(prvniBeh, nullptr);
    EXPECT_FALSE(prvniBeh->isActive());
    EXPECT_FALSE(startDokoncen);
    EXPECT_FALSE(prihlaseniUkazano);
    EXPECT_FALSE(dm.jePripojeno());
    EXPECT_TRUE(bezVarovaniRozliseni(dialogy.texty()).isEmpty()) << dialogy.texty().join("|").toStdString();
}

// "Vyplnění systémových číselníků" deletes and re-inserts the codebooks every
// workstation uses, the VAT rates among them: a user whose role lacks the
// right to change the structure is told so and the codebooks keep what they
// hold; a role with that right refills them.
TEST_F(MainOkno, RefillOfTheSystemCodebooksNeedsTheRightToChangeTheStructure)
{
    struct Pripad {
        const char* nazev;
        bool pravo;
    };
    int id = 70;
    for (const Pripad& p : {Pripad{"without the right", false}, Pripad{"with the right", true}}) {
        SCOPED_TRACE(p.nazev);
        OmezenaRole role;
        role.idRole = role.idUzivatele = id;
        role.login = QString("sklepnik%1").arg(id++);
        role.nazevRole = p.nazev;
        role.povoleno = {{MC_CIS_OBECNE, AC_VIEW_REC}};
        if (p.pravo) role.globalniPrava = {"PRAVO_ZMENA_STRUKTURA"};
        {
            auto s = prostredi.db.pripojit();
            VytvoritOmezenouRoli(Databaze(*s), role);
        }
        ZaznamDialogu dialogy;
        TDM1 dm{Slozky(prostredi.slozka)};
        TFoMain okno(dm);
        okno.nastavPrihlaseni([&dm, &role](T_UserInfo& u) {
            return OverUzivatele(dm.db(), role.login, role.heslo, NastaveniPrihlaseni{}, u) == OvereniPlatne ? short(1) : short(2);
        });
        okno.show();
        pockat(okno);
        ASSERT_EQ(okno.vysledekStartu(), VysledekStartu::Pracovat);
        ASSERT_EQ(dm.uzivatel.RoleUzivatel, role.idRole);
        // A VAT rate that differs from the shipped codebook.
        dm.db().ProvestPrikaz("UPDATE CS_SAZBY_DPH SET DPH_SAZBA_ZAKL = 99 WHERE ID = 8");
        dialogy.volani.clear();
        okno.akce("ActForcedSysCiselniky")->trigger();
        const int sazba = JednaHodnota(dm.db().spojeni(), "SELECT DPH_SAZBA_ZAKL FROM CS_SAZBY_DPH WHERE ID = 8").toInt();
        if (p.pravo) {
            EXPECT_EQ(sazba, 21);
            EXPECT_EQ(okno.textPanelu(4), " Systémové číselníky naplněny");
            EXPECT_TRUE(bezVarovaniRozliseni(dialogy.texty()).isEmpty()) << dialogy.texty().join("|").toStdString();
        } else {
            EXPECT_EQ(sazba, 99);
            ASSERT_EQ(dialogy.volani.size(), 1);
            EXPECT_EQ(dialogy.volani[0].text, "Nemáte oprávnění ke změně struktury dat ");
            EXPECT_EQ(dialogy.volani[0].titulek, "Vyplnění systémových číselníků");
            EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Upozorneni);
        }
        okno.close();
        QElapsedTimer cas;
        cas.start();
        while (okno.isVisible() && cas.elapsed() < 20000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_FALSE(okno.isVisible());
    }
}

// "Převod dat do nové struktury" on a database of the required version still
// offers the transfer; agreed, the transfer window runs, closes itself, and
// the program ends on the converted database.
TEST_F(MainOkno, ForcedTransferCommandConvertsAndEnds)
{
    // The shipped empty database beside the database, update.xml in Update/.
    const QString k18 = QStringLiteral(KORBATO_STRUKTURA18);
    const QString data = prostredi.db.slozka() + "/";
    QDir().mkpath(prostredi.program.path() + "/Update");
    ASSERT_TRUE(QFile::copy(k18 + "/KBE19.FDB", data + "KBE19.FDB"));
    ASSERT_TRUE(QFile::copy(k18 + "/update.xml", prostredi.program.path() + "/Update/update.xml"));
    ZaznamDialogu dialogy;
    QStringList log;
    {
        TDM1 dm{Slozky(prostredi.slozka)};
        TFoMain okno(dm);
        prihlasitAdmina(okno, dm);
        okno.show();
        pockat(okno);
        ASSERT_EQ(okno.vysledekStartu(), VysledekStartu::Pracovat);
        dialogy.volani.clear();
        dialogy.odpovedi = {Odpoved::Ano};
        // The transfer window comes after the backup of the data before it
        // (its progress window is modal in the meantime).
        bool videno = false;
        QTimer hledani;
        QObject::connect(&hledani, &QTimer::timeout, [&] {
            auto* o = qobject_cast<TFoUpdateDatabase*>(QApplication::activeModalWidget());
            if (!o || videno) return;
            videno = true;
            hledani.stop();
            o->cekaniNaZavreni = 100;
            QEventLoop smycka;
            QTimer hlidka;
            QObject::connect(&hlidka, &QTimer::timeout, [&] {
                if (!o->isVisible()) smycka.quit();
            });
            hlidka.start(20);
            QTimer::singleShot(120000, &smycka, &QEventLoop::quit);
            smycka.exec();
            log = o->prevod().logy();
        });
        hledani.start(20);
        okno.akce("ActForcedNewStructure")->trigger();
        EXPECT_TRUE(videno);
        EXPECT_FALSE(dm.jePripojeno());
        // The data before the transfer are in a verified backup of their own.
        const QStringList zalohy =
            QDir(dm.slozky().archiv()).entryList(QStringList{"KB19-*-pred-prevodem.fbk"}, QDir::Files);
        ASSERT_EQ(zalohy.size(), 1);
        EXPECT_TRUE(NacistProtokol(dm.slozky().archiv() + zalohy.first())->overena.isValid());
        EXPECT_EQ(bezVarovaniRozliseni(dialogy.texty()).mid(0, 2),
                  (QStringList{"Aktuální verze databáze je č. 19 , požadovaná  je č. 19 \r\n\r\n    Zahájit převod dat do "
                               "nové struktury databáze?",
                               "Po převodu dat do nové verze se aplikace sama ukončí. Je nutné ji opětovně spustit"}));
        zavreno(okno);
    }
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), "Převod databáze " + prostredi.db.cesta() + " proveden");
    EXPECT_TRUE(QFile::exists(data + "KORBATO_OLD.FDB"));
    auto s = prostredi.db.pripojit();
    EXPECT_EQ(JednaHodnota(*s, "SELECT VERZE_STRUKTURA FROM SYSTEM_INFO").toInt(), 19);
}

// The main window opens maximised (restored, it lies whole on the screen with
// room for its title bar), and every "Menu / Command" that the information
// panel's pages and the help pages tell the user to use is in that menu,
// shown and enabled once the program is working.
TEST_F(MainOkno, OpensMaximisedAndEveryCommandThePagesNameIsEnabled)
{
    ZaznamDialogu dialogy;
    TDM1 dm{Slozky(prostredi.slozka)};
    QDir().mkpath(dm.slozky().napoveda());
    for (const QFileInfo& f : QDir(KORBATO_HELP).entryInfoList({"*.html"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), QDir(dm.slozky().napoveda()).filePath(f.fileName())));
    TFoMain okno(dm);
    EXPECT_TRUE(okno.windowState() & Qt::WindowMaximized);
    const QRect plocha = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(plocha.contains(okno.geometry())) << okno.geometry().x() << "," << okno.geometry().y();
    EXPECT_GE(okno.geometry().top(), plocha.top() + 20);
    prihlasitAdmina(okno, dm);
    okno.show();
    pockat(okno);
    ASSERT_EQ(okno.vysledekStartu(), VysledekStartu::Pracovat);

    auto normalizovat = [](QString t) { return t.remove(u'&').simplified(); };
    auto najdi = [&](const QStringList& cesta) -> QAction* {
        QList<QAction*> akce = okno.menuBar()->actions();
        for (int i = 0; i < cesta.size(); ++i) {
            QAction* nalezena = nullptr;
            for (QAction* a : akce)
                if (!a->isSeparator() && normalizovat(a->text()) == cesta[i].simplified()) nalezena = a;
            if (!nalezena || i == cesta.size() - 1) return nalezena;
            if (!nalezena->menu() || !nalezena->isVisible()) return nullptr;
            akce = nalezena->menu()->actions();
        }
        return nullptr;
    };
    QStringList soubory = {QString(KORBATO_OTHER) + "/index.htm", QString(KORBATO_OTHER) + "/index2.htm"};
    for (const QFileInfo& f : QDir(KORBATO_HELP).entryInfoList({"*.html"}, QDir::Files)) soubory << f.absoluteFilePath();
    const QRegularExpression prikaz("<i>([^<]+ / [^<]+)</i>");
    int prikazu = 0;
    for (const QString& soubor : soubory) {
        QFile f(soubor);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << soubor.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = prikaz.globalMatch(text); m.hasNext();) {
            const QString cesta = m.next().captured(1);
            ++prikazu;
            QAction* a = najdi(cesta.split(" / "));
            ASSERT_NE(a, nullptr) << QFileInfo(soubor).fileName().toStdString() << ": " << cesta.toStdString();
            EXPECT_TRUE(a->isEnabled() && a->isVisible()) << QFileInfo(soubor).fileName().toStdString() << ": " << cesta.toStdString();
        }
    }
    EXPECT_GT(prikazu, 0);

    // "Nápověda" opens the help at the main window's page.
    okno.akce("ActHelp")->trigger();
    auto* n = okno.findChild<TFoNapoveda*>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->stranka(), "index.html");
    n->close();
    okno.close();
    zavreno(okno);
}

} // namespace
