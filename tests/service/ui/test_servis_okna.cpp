// The service windows offscreen: "Technická podpora", "Aktualizace programu"
// with a download from a local server, and the service code box.

#include "MistniHttpServer.h"
#include "Snimky.h"
#include "TestProgram.h"
#include "app/ui/FoMain.h"
#include "data/Databaze.h"
#include "session/DM1.h"
#include "session/Prihlaseni.h"
#include "session/VyjimkaLog.h"
#include "service/AktualizaceWeb.h"
#include "service/ui/FoSendSupport.h"
#include "service/ui/FoStazeniUpgrade.h"
#include "service/ui/FoZvlastniPozadavek.h"
#include "session/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QAction>
#include <QToolButton>

// By default a new backup is made and sent straight away. The browse button works only while the
// user's own backup is chosen.
TEST(ServisOkna, SupportDialogOffersBothSourcesAndRoutes)
{
    TestProgram program;
    auto dm = program.prihlasitAdmina();
    ZaznamDialogu dialogy;
    TFoSendSupport okno(*dm);
    okno.show();
    EXPECT_EQ(okno.windowTitle(), "Technická podpora");
    auto* automaticky = okno.findChild<QRadioButton*>("RbZalohaAutomaticky");
    auto* vybrana = okno.findChild<QRadioButton*>("RbZalohaVybrana");
    auto* soubor = okno.findChild<QLineEdit*>("EditSouborZalohy");
    auto* vyber = okno.findChild<QToolButton*>("BtnVyberZalohy");
    auto* primo = okno.findChild<QRadioButton*>("RbPrimo");
    auto* popis = okno.findChild<QPlainTextEdit*>("MemoPopis");
    ASSERT_TRUE(automaticky && vybrana && soubor && vyber && primo && popis);
    EXPECT_EQ(automaticky->text(), "Záloha se vytvoří automaticky při odeslání žádosti tech. podpory");
    EXPECT_EQ(vybrana->text(), "Uživatelem vybraná záloha (dříve vytvořená)");
    EXPECT_TRUE(automaticky->isChecked());
    EXPECT_TRUE(primo->isChecked());
    // The backup path can be filled only through the browse button.
    EXPECT_TRUE(soubor->isReadOnly());
    EXPECT_FALSE(vyber->isEnabled());
    vybrana->click();
    EXPECT_TRUE(vyber->isEnabled());
    automaticky->click();
    EXPECT_FALSE(vyber->isEnabled());
    // The description keeps to what is sent.
    popis->setPlainText(QString(2000, 'x'));
    // Text over the limit is cut to 1800 characters rather than refused.
    EXPECT_EQ(popis->toPlainText().size(), 1800);
    popis->setPlainText("Po tisku faktury program spadne.");
    okno.findChild<QLineEdit*>("EditKontaktniEmail")->setText("vinar@sklep.test");
    // The screenshot goes to the servis shots folder.
    okno.grab().save(SlozkaSnimku("servis") + "/technicka_podpora.png");

    // Without the support mailbox in param.ini the dialog says so and stays.
    okno.findChild<QPushButton*>("BtnOdeslat")->click();
    // Exactly one dialog call is recorded: the message itself, with nothing before it.
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_TRUE(dialogy.volani[0].text.startsWith("Odeslání přes internet není nastaveno")) << dialogy.volani[0].text.toStdString();
    EXPECT_TRUE(okno.isVisible());
    EXPECT_TRUE(okno.findChild<QPushButton*>("BtnOdeslat")->isEnabled());
    EXPECT_TRUE(okno.findChild<QPushButton*>("BtnZavrit")->isEnabled());
}

// The window downloads the package named in the version XML from the local server, checks its MD5
// against FileHash and then asks whether to continue.
TEST(ServisOkna, UpgradeDialogShowsTheDownloadsProgress)
{
    MistniHttpServer server;
    ASSERT_TRUE(server.bezi());
    QByteArray balicek(250000, 'k');
    // The XML carries the hash as lower-case hex. The information pane shows it in upper case.
    const QByteArray md5 = QCryptographicHash::hash(balicek, QCryptographicHash::Md5).toHex();
    server.odpovediCest["/xml/korbato2019.xml"] = {
        200, "application/xml",
        "<korbato><Item><ApplicationVersion>9.19.10.0</ApplicationVersion><AutoInstall>1</AutoInstall>"
        "<FileSize>250000</FileSize><FileHash>" + md5 + "</FileHash><FileName>korbato_9.19.10.0_amd64.deb</FileName>"
        "</Item></korbato>"};
    server.odpovediCest["/data/korbato_9.19.10.0_amd64.deb"] = {200, "application/octet-stream", balicek};
    QTemporaryDir dir;
    // The administrator prompt the installation needs: a stand-in, never run.
    QDir().mkpath(dir.filePath("bin"));
    // A script that only exits with status 1, placed first on PATH.
    QFile pkexec(dir.filePath("bin/pkexec"));
    ASSERT_TRUE(pkexec.open(QIODevice::WriteOnly));
    pkexec.write("#!/bin/sh\nexit 1\n");
    pkexec.close();
    // Only the owner may read, write and run it, which is enough for the test.
    pkexec.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray cesta = qgetenv("PATH");
    // Putting this folder first on PATH makes it win over any other pkexec. The old PATH is put
    // back after the download.
    qputenv("PATH", dir.filePath("bin").toLocal8Bit() + ':' + cesta);
    NastaveniAktualizace n{server.adresa(), "9.19.3.0", dir.filePath("Update"), "/opt/korbato/", false};
    ZaznamDialogu dialogy;
    // Ne is the preset answer to the one question the window asks after the download.
    dialogy.odpovedi = {Odpoved::Ne};
    // Clears any installation planned earlier, so NaplanovanaInstalace below reflects only this
    // test.
    ZrusitNaplanovanouInstalaci();

    TFoStazeniUpgrade okno(n);
    okno.show();
    EXPECT_EQ(okno.windowTitle(), "Aktualizace programu");
    auto* zalozky = okno.findChild<QTabWidget*>("PageControl");
    ASSERT_NE(zalozky, nullptr);
    EXPECT_EQ(zalozky->tabText(0), "Aktualizace aplikace z webu");
    EXPECT_EQ(zalozky->tabText(1), "Aktualizace aplikace z tohoto počítače");
    auto* stahnout = okno.findChild<QPushButton*>("BtnStahnout");
    ASSERT_NE(stahnout, nullptr);
    EXPECT_EQ(stahnout->text(), "Zahájit stahování aktualizace");
    // The label and the counter are read right after the click, so the whole download has finished
    // by the time click returns.
    stahnout->click();
    // Thousands are grouped with a blank: 250000 bytes show as "250 000".
    EXPECT_EQ(okno.findChild<QLabel*>("LabelPrubeh")->text(), "250 000 / 250 000");
    EXPECT_EQ(okno.uzStazeno(), 250000);
    EXPECT_EQ(okno.findChild<QPlainTextEdit*>("MemoInformace")->toPlainText(),
              "  Verze ke stažení 9.19.10.0\n  Kontrolní součet MD5 je shodný " + md5.toUpper());
    qputenv("PATH", cesta);
    // "Ne" to the question: nothing planned, the command usable again.
    EXPECT_EQ(dialogy.texty().size(), 1);
    EXPECT_TRUE(dialogy.texty().value(0).startsWith("Pokračovat v aktualizaci")) << dialogy.texty().value(0).toStdString();
    EXPECT_FALSE(okno.planovanaInstalace());
    EXPECT_FALSE(NaplanovanaInstalace().has_value());
    EXPECT_TRUE(stahnout->isEnabled());
    EXPECT_TRUE(okno.isVisible());
    // Sets the bar only for the screenshot.
    okno.findChild<QProgressBar*>("ProgressBar")->setValue(1000);
    okno.grab().save(SlozkaSnimku("servis") + "/aktualizace_programu.png");
}

// The input is masked like a password. Enter on an empty field keeps the box open with result 0.
// After typing "DES1", Enter accepts and text() returns it.
TEST(ServisOkna, ServiceCodeBoxConfirmsOnlyAText)
{
    TFoZvlastniPozadavek okno;
    okno.show();
    // The title has two blanks between its words, and the test keeps them.
    EXPECT_EQ(okno.windowTitle(), "Vstupní  pole");
    auto* edit = okno.findChild<QLineEdit*>("EditVstup");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(okno.result(), 0);
    QTest::keyClicks(edit, "DES1");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), int(QDialog::Accepted));
    EXPECT_EQ(okno.text(), "DES1");
}

// The main window asks the web named in param.ini after its start-up: status
// panel 0 and the notice tell about the newer version, and the version
// file's first free parameter 1 shortens the trail the close writes.
TEST(ServisOkna, MainWindowShowsTheWebVersionAndItsParameterShortensTheCloseTrail)
{
    MistniHttpServer server;
    ASSERT_TRUE(server.bezi());
    // The version file sits under /korbato, the path that ADRESA in [WEB] adds to the server
    // address.
    server.odpovediCest["/korbato/xml/korbato2019.xml"] = {
        200, "application/xml",
        "<korbato><Item><ApplicationVersion>9.19.10.0</ApplicationVersion><Param01>1</Param01></Item></korbato>"};
    TestProgram program;
    program.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n[WEB]\nADRESA=%2/korbato\n")
                               .arg(program.db.cesta(), server.adresa())
                               .toUtf8());
    {
        // This connection closes at the end of the block, before the main window opens the
        // database.
        auto s = program.db.pripojit();
        Databaze(*s).ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství U Sklepa' WHERE ID = 1");
    }
    // Installing this log lets the main window write its close trail into the program's XML
    // folder.
    VyjimkaLog log(program.program.path() + "/XML/");
    nastavVyjimkaLog(&log);
    ZaznamDialogu dialogy;
    {
        // The data module and the window are destroyed at the end of the block, so the close trail
        // is finished before the log is unhooked and read.
        TDM1 dm{Slozky(program.slozka)};
        TFoMain okno(dm);
        // The login callback returns 1 when admin with password korbato is verified, and 2
        // otherwise.
        okno.nastavPrihlaseni([&dm](T_UserInfo& u) {
            return OverUzivatele(dm.db(), "admin", "korbato", NastaveniPrihlaseni{}, u) == OvereniPlatne ? short(1) : short(2);
        });
        okno.nastavZmenuHesla([] {});
        EXPECT_TRUE(okno.akce("ActSendMailSupport")->isEnabled());
        EXPECT_TRUE(okno.akce("ActAktualizaceZWebu")->isEnabled());
        okno.show();
        // Panel 0 shows "Verze nezjištěna" until the web check answers. The wait is up to 30 s.
        ASSERT_TRUE(QTest::qWaitFor([&] { return okno.textPanelu(0) != "Verze nezjištěna"; }, 30000));
        EXPECT_EQ(okno.textPanelu(0), "Na webu je verze 9.19.10.0");
        // Exactly one request is made, for the version file.
        EXPECT_EQ(server.cile, QStringList{"/korbato/xml/korbato2019.xml"});
        // WebSpojeniOK is 1 after the version file has been read.
        EXPECT_EQ(okno.WebSpojeniOK, 1);
        QStringList oznameni;
        for (const auto& v : dialogy.volani)
            if (v.druh == "upozorneniNaPlose") oznameni << v.text;
        EXPECT_EQ(oznameni, QStringList{"Na webu je nová verze 9.19.10.0 , \r\n aktualizaci lze provést přes menu SERVIS "});
        okno.close();
        // Closing may take more than one event loop pass, so the test waits until the window is
        // hidden.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !okno.isVisible(); }, 30000));
    }
    nastavVyjimkaLog(nullptr);
    QFile f(log.soubor());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // With Param01 at 1, the trail keeps its "TEST - OFF" line but leaves out the step before
    // closing all forms.
    EXPECT_TRUE(text.contains("TEST - OFF"));
    EXPECT_FALSE(text.contains("TEST - before uzavritVsechnyForms"));
}
