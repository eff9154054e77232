// The backup and restore commands of the main window and the window
// "Obnova dat z archivu", offscreen on a real database.

#include "ModalniOkno.h"
#include "TestProgram.h"
#include "app/ui/FoMain.h"
#include "data/Databaze.h"
#include "maintenance/ZalohaDat.h"
#include "maintenance/SpravaZaloh.h"
#include "session/Prihlaseni.h"
#include "session/VyjimkaLog.h"
#include "session/data/Pripojeni.h"
#include "maintenance/ui/FoObnovaDat.h"
#include "session/DM1.h"
#include "session/Dialogs.h"

#include "Snimky.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ObnovaOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp logs in as admin and makes sure the archive folder exists, because ProvedZalohuDat
        // and QFile::copy write there and QFile::copy does not create a missing folder; mkpath
        // also succeeds when the folder already exists.
        dm = program.prihlasitAdmina();
        archiv = dm->slozky().archiv();
        QDir().mkpath(archiv);
    }

    // Reads the company name from the PARAM_GLOBAL row with ID 1. Tests change this name before
    // and after a backup, so after a restore its value shows which data are live.
    QString firma()
    {
        return JednaHodnota(dm->db().spojeni(), "SELECT IU_OBCHODNI_JMENO FROM PARAM_GLOBAL WHERE ID = 1").toString();
    }

    // Writes both rights into the current user's role row, then reloads the role's rights into
    // dm->prava so the commands see the new values; without the reload the rights loaded at login
    // would stay in force. For example, nastavPrava(false, true) writes PRAVO_ZALOHOVAT = 0 and
    // PRAVO_OBNOVIT_DATA = 1.
    void nastavPrava(bool zalohovat, bool obnovit)
    {
        dm->db().ProvestPrikaz(QString("UPDATE C_ROLE SET PRAVO_ZALOHOVAT = %1, PRAVO_OBNOVIT_DATA = %2 WHERE ID = %3")
                                   .arg(int(zalohovat))
                                   .arg(int(obnovit))
                                   .arg(dm->uzivatel.RoleUzivatel));
        dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    }

    // Members are destroyed in reverse order of declaration, so dm is released before program,
    // which it depends on.
    TestProgram program;
    std::unique_ptr<TDM1> dm;
    QString archiv;
};

} // namespace

TEST_F(ObnovaOkno, NabiziJenZalohySoucasneVerzeAObnoviJenExistujiciSoubor)
{
    // The name saved into the backup is "Ze zálohy"; the later change to "Po záloze" lets the
    // final check prove the data came back from the file.
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Ze zálohy' WHERE ID = 1");
    const QString zaloha = archiv + "KB19-20190319-080502.fbk";
    QString chyba;
    ASSERT_TRUE(ProvedZalohuDat(*dm, zaloha, {}, &chyba)) << chyba.toStdString();
    // The KB18 copy and jina.fbk do not match the KB19*.fbk filter, so the list below shows only
    // one entry.
    ASSERT_TRUE(QFile::copy(zaloha, archiv + "KB18-20180101-101010.fbk"));
    ASSERT_TRUE(QFile::copy(zaloha, archiv + "jina.fbk"));
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Po záloze' WHERE ID = 1");

    TfoObnovaDat okno(*dm);
    EXPECT_EQ(okno.windowTitle(), "Obnova dat z archivu");
    EXPECT_EQ(okno.filtr(), "Záloha dat (KB19*.fbk)");
    EXPECT_EQ(okno.cilObnovy(), program.db.cesta());
    auto* seznam = okno.findChild<QListWidget*>("SeznamZaloh");
    auto* soubor = okno.findChild<QLineEdit*>("EditSoubor");
    auto* obnovit = okno.findChild<QPushButton*>("BtnObnovit");
    auto* zalohaPred = okno.findChild<QCheckBox*>("ChbZalohaPredObnovou");
    ASSERT_TRUE(seznam && soubor && obnovit && zalohaPred);
    EXPECT_EQ(zalohaPred->text(), "Automatická záloha dat  před obnovou");
    EXPECT_TRUE(zalohaPred->isChecked());

    ASSERT_EQ(seznam->count(), 1);
    EXPECT_TRUE(seznam->item(0)->text().startsWith("KB19-20190319-080502.fbk"));
    // Restore stays disabled until a file is chosen.
    EXPECT_FALSE(obnovit->isEnabled());

    seznam->setCurrentRow(0);
    EXPECT_EQ(soubor->text(), zaloha);
    EXPECT_TRUE(obnovit->isEnabled());
    // A name that matches the filter but does not exist on disk disables the button again.
    soubor->setText(archiv + "KB19-20000101-000000.fbk");
    EXPECT_FALSE(obnovit->isEnabled());
    soubor->setText(archiv);
    EXPECT_FALSE(obnovit->isEnabled()) << "a folder is no backup";
    soubor->setText(zaloha);
    ASSERT_TRUE(obnovit->isEnabled());

    // The pre-restore backup is ticked and cannot be switched off.
    EXPECT_FALSE(zalohaPred->isEnabled());
    // d records the dialogs shown while it lives; its last text is the restore result.
    ZaznamDialogu d;
    obnovit->click();
    EXPECT_TRUE(okno.obnovaProvedena());
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_TRUE(d.texty().last().startsWith("  Obnova dat byla provedena"));
    ASSERT_TRUE(dm->jePripojeno());
    EXPECT_EQ(firma(), "Ze zálohy");
    // The present data were backed up before the restore.
    const QStringList zalohy = QDir(archiv).entryList(QStringList{"KB19*.fbk"}, QDir::Files, QDir::Name);
    // Two KB19 files remain: the restored backup and the automatic one made before the restore.
    // Sorted by name, the automatic one comes second because its timestamp is later than 20190319.
    ASSERT_EQ(zalohy.size(), 2);
    EXPECT_TRUE(JeAutomatickaZaloha(zalohy[1])) << zalohy[1].toStdString();
}

TEST_F(ObnovaOkno, AutomatickeZalohyJsouVSeznamuOznaceny)
{
    QString chyba;
    // The copy carrying the "-pred-obnovou" suffix stands for an automatic pre-restore backup;
    // both files hold the same data, so only their names differ.
    ASSERT_TRUE(ProvedZalohuDat(*dm, archiv + "KB19-20190319-080502.fbk", {}, &chyba)) << chyba.toStdString();
    ASSERT_TRUE(QFile::copy(archiv + "KB19-20190319-080502.fbk", archiv + "KB19-20190320-101500-pred-obnovou.fbk"));
    TfoObnovaDat okno(*dm);
    auto* seznam = okno.findChild<QListWidget*>("SeznamZaloh");
    ASSERT_EQ(seznam->count(), 2);
    // The 20190320 file is listed above the 20190319 one, so the list puts the newest name first.
    EXPECT_TRUE(seznam->item(0)->text().startsWith("KB19-20190320-101500-pred-obnovou.fbk"));
    // An automatic backup's size note ends with the marker, and its row is italic; an ordinary
    // backup gets neither.
    EXPECT_TRUE(seznam->item(0)->text().endsWith("kB, automatická před obnovou)")) << seznam->item(0)->text().toStdString();
    EXPECT_TRUE(seznam->item(0)->font().italic());
    EXPECT_FALSE(seznam->item(1)->text().contains("automatická")) << seznam->item(1)->text().toStdString();
    EXPECT_FALSE(seznam->item(1)->font().italic());
    // Ticked and fixed on a local database too: every restore backs the
    // present data up first.
    EXPECT_TRUE(okno.findChild<QCheckBox*>("ChbZalohaPredObnovou")->isChecked());
    EXPECT_FALSE(okno.findChild<QCheckBox*>("ChbZalohaPredObnovou")->isEnabled());
    // The explanatory label appears only on a server database, as the next test expects.
    EXPECT_EQ(okno.findChild<QLabel*>("LabelZalohaVzdy"), nullptr);
}

TEST(ObnovaOknoServer, ZalohuPredObnovouNelzeNaServeruVypnout)
{
    ServerDb server;
    // This test needs a reachable database server.
    VYZADUJE_SERVER(server);
    TestProgram program;
    // NET=2 with the server's database path makes the login go to the server instead of the local
    // file.
    program.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(server.parametry().databaze).toUtf8());
    auto dm = program.prihlasitAdmina();
    TfoObnovaDat okno(*dm);
    auto* zalohaPred = okno.findChild<QCheckBox*>("ChbZalohaPredObnovou");
    ASSERT_TRUE(zalohaPred);
    EXPECT_TRUE(zalohaPred->isChecked());
    EXPECT_FALSE(zalohaPred->isEnabled());
    auto* poznamka = okno.findChild<QLabel*>("LabelZalohaVzdy");
    ASSERT_TRUE(poznamka);
    EXPECT_TRUE(poznamka->text().contains("provádí vždy")) << poznamka->text().toStdString();
}

TEST_F(ObnovaOkno, InformaceOObnoveVysvetluje)
{
    TfoObnovaDat okno(*dm);
    ZaznamDialogu d;
    // The information button opens exactly one text dialog, whose text names the _PRED_OBNOVOU
    // suffix of automatic backups.
    okno.findChild<QPushButton*>("BtnInformace")->click();
    ASSERT_EQ(d.volani.size(), 1);
    EXPECT_EQ(d.volani[0].druh, "text");
    EXPECT_EQ(d.volani[0].titulek, "Informace o obnově");
    EXPECT_TRUE(d.volani[0].text.contains("_PRED_OBNOVOU"));
}

TEST_F(ObnovaOkno, PrikazyHlavnihoOkna)
{
    TFoMain hlavni(*dm);
    QAction* zalohovani = hlavni.akce("ActZalohovaniDat");
    QAction* obnova = hlavni.akce("ActObnovaDat");
    ASSERT_TRUE(zalohovani && obnova);
    ASSERT_TRUE(hlavni.akce("ActOveritZalohu"));
    EXPECT_EQ(hlavni.akce("ActOveritZalohu")->text(), "Ověřit zálohu");
    // Both commands are enabled regardless of rights; the rights are checked only when a command
    // is triggered.
    EXPECT_TRUE(zalohovani->isEnabled());
    EXPECT_TRUE(obnova->isEnabled());

    nastavPrava(false, false);
    {
        ZaznamDialogu d;
        zalohovani->trigger();
        obnova->trigger();
        // With both rights off, each trigger shows only its refusal message and does nothing else.
        EXPECT_EQ(d.texty(), (QStringList{"Nemáte oprávnění k zálohování dat ", "Nemáte oprávnění k  obnově dat "}));
    }

    nastavPrava(true, true);
    {
        ZaznamDialogu d;
        // Answers Yes to the backup question, which also offers the "Ověřit zálohu" option. The
        // three texts are the question, the backup notice and the verification result.
        d.odpovedi = {Odpoved::Ano};
        zalohovani->trigger();
        // The verification offered with the question ran after the backup.
        ASSERT_EQ(d.texty().size(), 3) << d.texty().join('\n').toStdString();
        EXPECT_EQ(d.texty().mid(0, 2), (QStringList{"Zálohovat databázi Korbato 2019 ?", "Záloha dat byla provedena "}));
        EXPECT_EQ(d.volani[0].volba, "Ověřit zálohu");
        EXPECT_TRUE(d.texty()[2].startsWith("Záloha KB19-") && d.texty()[2].contains("je v pořádku."))
            << d.texty()[2].toStdString();
        // Exactly one KB19- file exists: the backup just made.
        EXPECT_EQ(QDir(archiv).entryList(QStringList{"KB19-*.fbk"}, QDir::Files).size(), 1);
        // The status bar shows the new backup's time.
        EXPECT_TRUE(hlavni.textPanelu(TFoMain::kPanelZalohy).startsWith("Poslední záloha: "))
            << hlavni.textPanelu(TFoMain::kPanelZalohy).toStdString();
        // The progress window is gone once the result is shown.
        EXPECT_EQ(hlavni.findChild<TFoPrubehZalohy*>(), nullptr);
    }
    // The restore window is modal, so sModalnim triggers it and checks it while it is open. Storno
    // closes it, which lets trigger return.
    sModalnim<TfoObnovaDat>([&] { obnova->trigger(); },
                            [](TfoObnovaDat* okno) {
                                EXPECT_EQ(okno->findChild<QListWidget*>("SeznamZaloh")->count(), 1);
                                okno->findChild<QPushButton*>("BtnStorno")->click();
                            });
}

TEST_F(ObnovaOkno, Snimky)
{
    const QString cil = SlozkaSnimku();
    QString chyba;
    // Two backups give the list two rows; row 0 is selected so the picture shows a selection.
    ASSERT_TRUE(ProvedZalohuDat(*dm, archiv + "KB19-20190319-080502.fbk", {}, &chyba)) << chyba.toStdString();
    ASSERT_TRUE(ProvedZalohuDat(*dm, archiv + "KB19-20190402-171533.fbk", {}, &chyba)) << chyba.toStdString();
    TfoObnovaDat okno(*dm);
    okno.show();
    okno.findChild<QListWidget*>("SeznamZaloh")->setCurrentRow(0);
    // Processing events lets the window lay itself out and paint before grab.
    QApplication::processEvents();
    EXPECT_TRUE(okno.grab().save(cil + "/obnova_dat.png"));

    TFoPrubehZalohy prubeh;
    prubeh.show();
    // Feeds one gbak progress line with 1 << 20 = 1048576 as its value, so the progress window has
    // content to show.
    prubeh.prubeh("gbak:writing data for table POHODA_POHYBY", 1 << 20);
    QApplication::processEvents();
    EXPECT_TRUE(prubeh.grab().save(cil + "/prubeh_zalohy.png"));
}

// The program closed with a last backup two weeks old: the status bar said
// so in red, and the close makes a backup that verifies; the next start shows
// its time.
TEST_F(ObnovaOkno, ZavreniSeStarouZalohouZalohujeAOveri)
{
    QTemporaryDir logy;
    const VyjimkaLog log(logy.path() + "/");
    nastavVyjimkaLog(&log);
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství U Sklepa' WHERE ID = 1");
    // The old backup's name carries the date fourteen days back at 08:00:00, in yyyyMMdd-HHmmss
    // form, which makes it older than the seven-day limit checked below.
    const QString stara = archiv + QString("KB19-%1-080000.fbk").arg(QDate::currentDate().addDays(-14).toString("yyyyMMdd"));
    QString chyba;
    ASSERT_TRUE(ProvedZalohuDat(*dm, stara, {}, &chyba)) << chyba.toStdString();
    // Releases the fixture's session before the two main windows below log in with their own
    // sessions.
    dm.reset();

    // spustit logs in as admin through OverUzivatele, returning 1 for a valid login and 2
    // otherwise. It skips the password change, waits up to 60 s for startDokoncen, and requires
    // the start to end in Pracovat.
    auto spustit = [&](TFoMain& okno, TDM1& stanice) {
        okno.nastavPrihlaseni([&stanice](T_UserInfo& u) {
            return OverUzivatele(stanice.db(), "admin", "korbato", NastaveniPrihlaseni{}, u) == OvereniPlatne ? short(1)
                                                                                                          : short(2);
        });
        okno.nastavZmenuHesla([] {});
        bool hotovo = false;
        QObject::connect(&okno, &TFoMain::startDokoncen, [&] { hotovo = true; });
        okno.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return hotovo; }, 60000));
        ASSERT_EQ(okno.vysledekStartu(), VysledekStartu::Pracovat);
    };
    // One recorder spans both starts, so dialogs from both runs are captured.
    ZaznamDialogu d;
    {
        TDM1 stanice{Slozky(program.slozka)};
        TFoMain okno(stanice);
        spustit(okno, stanice);
        // Fourteen days exceed the seven-day limit, so the panel shows the warning with a coloured
        // style.
        EXPECT_EQ(okno.textPanelu(TFoMain::kPanelZalohy), "Záloha starší než 7 dní");
        EXPECT_TRUE(okno.findChild<QLabel*>("Panel9")->styleSheet().contains("color"));
        okno.close();
        // Closing runs the backup and its verification, so the wait allows up to 120 s.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !okno.isVisible(); }, 120000)) << "the window stayed open";
    }
    const QStringList zalohy = ZalohyVeSlozce(archiv);
    ASSERT_EQ(zalohy.size(), 2);
    // ZalohyVeSlozce lists the backup made at close first, ahead of the old one.
    EXPECT_NE(zalohy.first(), stara);
    // Verified at close (its log says when), and it verifies again.
    EXPECT_TRUE(NacistProtokol(zalohy.first())->overena.isValid());
    // Verifies the backup file again against the test database's connection parameters.
    EXPECT_TRUE(OverZalohu(zalohy.first(), ParametryPripojeni(OtevritParamIni(Slozky(program.slozka)), program.db.cesta())).ok);
    {
        TDM1 stanice{Slozky(program.slozka)};
        TFoMain okno(stanice);
        spustit(okno, stanice);
        EXPECT_EQ(okno.textPanelu(TFoMain::kPanelZalohy),
                  "Poslední záloha: " + CasZNazvuZalohy(zalohy.first()).toString("dd.MM.yyyy HH:mm"));
        // With a fresh backup, the panel's style sheet is empty, so the red colour is gone.
        EXPECT_TRUE(okno.findChild<QLabel*>("Panel9")->styleSheet().isEmpty());
        okno.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !okno.isVisible(); }, 120000));
    }
    // The fresh backup is enough: the second close made none.
    EXPECT_EQ(ZalohyVeSlozce(archiv).size(), 2);
    nastavVyjimkaLog(nullptr);
}
