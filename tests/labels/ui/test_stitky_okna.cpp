// The two label lists offscreen on a real database copy with the shipped
// label templates: what a print prepares and sends, the print panel, the
// issuer, the sample filter, the selection mark by Ctrl+click and the
// editors' saves.
//
// KORBATO_SNIMKY=<folder> also writes pictures of the windows there.

#include "ModalniOkno.h"
#include "OmezenyUzivatel.h"
#include "app/ui/FoMain.h"
#include "TestDb.h"
#include "ZaznamTiskuStitku.h"
#include "data/Prava.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"
#include "framework/ui/VyberZaznamu.h"
#include "labels/EEtiketa.h"
#include "session/IniSoubor.h"
#include "labels/TiskStitku.h"
#include "labels/ui/FoSimpleStitky.h"
#include "labels/ui/FoUzivStitky.h"
#include "labels/ui/PanelTiskuStitku.h"
#include "reports/ui/NahledSestavy.h"
#include "reports/ui/SpoustecSestavyOkna.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/NastaveniStitku.h"
#include "session/Prihlaseni.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Each test runs on its own database copy and its own temporary program folder: a param.ini in BIN
// points the data module at the database, the admin logs in with the rights of their role, and
// label settings, the run log and a fixed list of two printers are installed globally.
class StitkyOkna : public ::testing::Test {
protected:
    void SetUp() override
    {
        slozka = program.path() + "/BIN/";
        QDir().mkpath(slozka);
        // The program's Reports folder (beside BIN) holds the shipped label templates.
        const QString users = program.path() + "/Reports/USERS/";
        QDir().mkpath(users);
        // The three shipped templates are copied so that both lists and their alternative sheet
        // can resolve file names under Reports/USERS.
        for (const char* s : {"simple_14_01.fr3", "simple_21_01.fr3", "vino_etiketa_01.fr3"})
            QFile::copy(QStringLiteral(KORBATO_REPORTS "/USERS/") + s, users + s);
        QFile ini(slozka + "param.ini");
        ini.open(QIODevice::WriteOnly);
        // The data module reads this file from its BIN folder when it is constructed, so the file
        // has to be written first.
        ini.write(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(db.cesta()).toUtf8());
        ini.close();
        dm = std::make_unique<TDM1>(Slozky(slozka));
        ASSERT_TRUE(dm->PripojeniKDatabazi());
        ASSERT_EQ(OverUzivatele(dm->db(), "admin", "korbato", NastaveniPrihlaseni{}, dm->uzivatel), OvereniPlatne);
        dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
        // The settings are reset to their defaults for each test; some tests change single fields
        // before they open a window.
        nastaveni = TNastaveniStitku{};
        nastaveni.Nacteno = true;
        NastavitNastaveniStitku(&nastaveni);
        NastavitSpoustecStitku(&behy);
        // The printer list is replaced by two fixed names, so index 0 and index 1 mean the same
        // printers on every machine, whatever is installed there.
        SeznamTiskarenStitku() = [] { return QStringList{"Kancelář", "Zebra ZD420"}; };
    }
    void TearDown() override
    {
        NastavitSpoustecStitku(nullptr);
        NastavitNastaveniStitku(nullptr);
    }

    QVariant jedna(const QString& sql) { return JednaHodnota(dm->db().spojeni(), sql); }
    void sql(const QString& s) { dm->db().ProvestPrikaz(s); }

    // A wine label on the shipped sheet template.
    void vinnyStitek(int id, const QString& nazev, const QString& naArch, const QString& vzor)
    {
        sql(QString("INSERT INTO STITKY_UZIV (ID, NAZEV_STITEK, NAZEV_VYROBEK_1, OZNACENI_SARZE, ROZMER_STITEK, SADA_STITEK, "
                    "POCET_STITKU_ARCH, POCET_STITKU_KOPIE, VZOROVY_STITEK, INDEX_REPORT_ZDROJ, NAZEV_SESTAVA) VALUES "
                    "(%1, '%2', 'Ryzlink rýnský', 'L%1', '105x42', 'Láhve', %3, NULL, %4, 1, 'vino_etiketa_01.fr3')")
                .arg(id)
                .arg(nazev, naArch, vzor));
    }
    // The rows are inserted out of ID order (3, 1, 2), so a list that comes out as 1, 2, 3 shows
    // that it is sorted by ID and not by insertion.
    void simpleStitky()
    {
        for (const auto& [id, text] : {std::pair{3, "Frankovka"}, std::pair{1, "Ryzlink"}, std::pair{2, "Veltlín"}})
            sql(QString("INSERT INTO STITEK_SIMPLE (ID, TEXT60_01, USERS_CHECKED) VALUES (%1, '%2', 0)").arg(id).arg(text));
    }
    // Looks the ID up among the rows the list shows and makes that row current in the grid, which
    // moves the list's current record; the assert fails when the filter hides the row.
    static void vybratRadek(TFoBasedView& o, const QVariant& id)
    {
        const int r = o.BaseDataSet->najdiId(id);
        ASSERT_GE(r, 0);
        o.ViewDataGridMain->setCurrentIndex(o.BaseDataSet->index(r, 0));
    }
    // Walks a copy of the table row by row with `prejit`, so the const table passed in keeps its
    // own position, and collects the field's text from every row in table order.
    static QStringList sloupec(const MemTable& t, const QString& pole)
    {
        MemTable kopie = t;
        QStringList h;
        for (int r = 0; r < kopie.pocetRadku(); ++r) {
            kopie.prejit(r);
            h << kopie.text(pole);
        }
        return h;
    }
    // Pictures are written only when KORBATO_SNIMKY names a folder; without it the function
    // returns at once, so normal runs write no files.
    static void snimek(QWidget& w, const QString& jmeno)
    {
        const QString cil = qEnvironmentVariable("KORBATO_SNIMKY");
        if (cil.isEmpty()) return;
        QDir().mkpath(cil);
        w.grab().save(cil + "/" + jmeno + ".png");
    }

    TestDb db;
    QTemporaryDir program;
    QString slozka;
    std::unique_ptr<TDM1> dm;
    TNastaveniStitku nastaveni;
    ZaznamTiskuStitku behy;
};

// Each main-window command opens its list as a modal window; the window's title is read and the
// window closed from inside the modal loop, so the loop can return and the next command can run.
TEST_F(StitkyOkna, MainWindowCommandsOpenTheLabelLists)
{
    ZaznamDialogu dialogy;
    TFoMain hlavni(*dm);
    for (const auto& [akce, titulek] : {std::pair{"ActStitkyUziv", "Oborové štítky (víno)"},
                                        std::pair{"ActStitkySimple", "Základní štítky (obecné)"}}) {
        SCOPED_TRACE(akce);
        QAction* a = hlavni.akce(akce);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        QString videny;
        sModalnim([&] { a->trigger(); }, [&](QWidget* w) {
            videny = w->windowTitle();
            w->close();
        });
        EXPECT_EQ(videny, QString::fromUtf8(titulek));
    }
    // No message about missing rights appeared, so the admin's role was allowed to open both
    // lists.
    for (const QString& t : dialogy.texty()) EXPECT_FALSE(t.startsWith("Nemáte právo")) << t.toStdString();
}

TEST_F(StitkyOkna, SimpleLabelsPrintEveryListedRowRepeatedInListOrder)
{
    simpleStitky();
    std::unique_ptr<QWidget> w(VytvoritSimpleStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoSimpleStitkyView*>(w.get());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->windowTitle(), "Základní štítky (obecné)");
    // The panel starts at one label per record and one copy, on the first template of the list.
    EXPECT_EQ(o->PanelTisku->SpinPocetStitku->value(), 1);
    EXPECT_EQ(o->PanelTisku->SpinPocetKopii->value(), 1);
    EXPECT_EQ(o->CbSablona->currentText(), "Základní šablona 14 ");
    EXPECT_FALSE(o->akce("ActPreviewAll")->isVisible());
    w->resize(1100, 600);
    w->show();
    snimek(*w, "simple_seznam");

    ZaznamDialogu dialogy;
    o->PanelTisku->SpinPocetStitku->setValue(4);
    o->PanelTisku->SpinPocetKopii->setValue(2);
    o->PanelTisku->BtnNahled->click();
    // The preview ran once, with the copy count from the panel, on the 14-label template file.
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].druh, "nahled");
    EXPECT_EQ(behy.behy[0].kopie, 2);
    EXPECT_TRUE(behy.behy[0].soubor.endsWith("/Reports/USERS/simple_14_01.fr3"));
    // 3 records × 4 labels, in list order (by ID): 12 labels, one sheet of 14.
    EXPECT_EQ(sloupec(o->tabulkaTisku(), "ID"),
              QStringList({"1", "1", "1", "1", "2", "2", "2", "2", "3", "3", "3", "3"}));
    // The 12 rows fit on one 14-label sheet, so the run reports a single page.
    EXPECT_EQ(behy.behy[0].stran, 1);

    // A filtered list prints only what it shows.
    o->BaseSqlSet.FastSQLWhere = "TEXT60_01 <> 'Veltlín'";
    o->BaseSqlSet.FiltraceON = true;
    o->GetNewSelectBase(o->BaseDataSet, o->BaseSqlSet, 0);
    ASSERT_EQ(o->BaseDataSet->rowCount(), 2);
    // The second template entry switches the file to the 21-label sheet, checked through the
    // recorded run below.
    o->CbSablona->setCurrentIndex(1);
    o->PanelTisku->BtnPrimyTisk->click();
    ASSERT_EQ(behy.behy.size(), 2u);
    // The direct print went to the printer at index 0 of the fixed list, because the fresh
    // settings hold no other choice.
    EXPECT_EQ(behy.behy[1].druh, "tisk");
    EXPECT_EQ(behy.behy[1].tiskarna, "Kancelář");
    EXPECT_TRUE(behy.behy[1].soubor.endsWith("/Reports/USERS/simple_21_01.fr3"));
    // Four labels each for ID 1 and ID 3, still in ID order.
    EXPECT_EQ(sloupec(o->tabulkaTisku(), "TEXT60_01"),
              QStringList({"Ryzlink", "Ryzlink", "Ryzlink", "Ryzlink", "Frankovka", "Frankovka", "Frankovka", "Frankovka"}));
    EXPECT_TRUE(dialogy.texty().isEmpty());
}

TEST_F(StitkyOkna, SimpleLabelsWithoutTheirTemplatePrintNothing)
{
    simpleStitky();
    // The 14-label template is deleted before the window opens, so both the preview and the direct
    // print fail on the missing file.
    QFile::remove(program.path() + "/Reports/USERS/simple_14_01.fr3");
    std::unique_ptr<QWidget> w(VytvoritSimpleStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoSimpleStitkyView*>(w.get());
    ZaznamDialogu dialogy;
    EXPECT_FALSE(o->Nahled());
    EXPECT_FALSE(o->PrimyTisk());
    // Each failed call shows its own notice, one for the preview and one for the print, and
    // records no run.
    EXPECT_EQ(dialogy.texty(), QStringList({"Tisková sestava nenalezena ", "Tisková sestava nenalezena "}));
    EXPECT_TRUE(behy.behy.empty());
}

// Ctrl+click on the mark column writes the flipped mark of that record straight to the database; a
// second Ctrl+click flips it back, and a plain click leaves it as it is.
TEST_F(StitkyOkna, CtrlClickOnTheMarkFlipsItAndTwiceLeavesItAsItWas)
{
    simpleStitky();
    std::unique_ptr<QWidget> w(VytvoritSimpleStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoSimpleStitkyView*>(w.get());
    w->resize(1000, 600);
    w->show();
    // The test waits until the window is on screen, so the grid is laid out and `visualRect` gives
    // a cell that the simulated click actually hits.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    int sloupecVyberu = -1;
    // The mark column is found by its field name instead of a fixed position, so a change in
    // column order does not move the click.
    for (int c = 0; c < o->BaseDataSet->columnCount(); ++c)
        if (o->BaseDataSet->poleSloupce(c) == "USERS_CHECKED") sloupecVyberu = c;
    ASSERT_GE(sloupecVyberu, 0);
    // Each click lands in the centre of the mark cell of record 2; its row is looked up again
    // every time in case the list reloaded after the previous click.
    const auto klik = [&](Qt::KeyboardModifiers m) {
        const int r = o->BaseDataSet->najdiId(2);
        const QRect obdelnik = o->ViewDataGridMain->visualRect(o->BaseDataSet->index(r, sloupecVyberu));
        QTest::mouseClick(o->ViewDataGridMain->viewport(), Qt::LeftButton, m, obdelnik.center());
    };
    const auto oznaceno = [&](int id) { return jedna(QString("SELECT USERS_CHECKED FROM STITEK_SIMPLE WHERE ID = %1").arg(id)).toInt(); };
    klik(Qt::ControlModifier);
    EXPECT_EQ(oznaceno(2), 1);
    // The list shows the new mark.
    EXPECT_EQ(o->BaseDataSet->hodnota(o->BaseDataSet->najdiId(2), "USERS_CHECKED").toInt(), 1);
    klik(Qt::ControlModifier);
    EXPECT_EQ(oznaceno(2), 0);
    // A click without Ctrl changes nothing; the other records never change.
    klik(Qt::NoModifier);
    EXPECT_EQ(oznaceno(2), 0);
    EXPECT_EQ(oznaceno(1) + oznaceno(3), 0);
}

// Record 1 has 24 labels on its sheet and record 2 has 0. Selecting record 2 leaves the count at
// 24, so a label without a sheet size keeps the value already in the panel.
TEST_F(StitkyOkna, WineLabelPrintsTheFocusedLabelAsOftenAsThePanelSays)
{
    vinnyStitek(1, "Archový", "24", "0");
    vinnyStitek(2, "Bez archu", "0", "NULL");
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->windowTitle(), "Oborové štítky (víno)");
    EXPECT_FALSE(o->akce("ActPreviewAll")->isVisible());
    w->resize(1200, 650);
    w->show();
    snimek(*w, "vino_seznam");

    // "Počet štítků" follows the sheet size of the focused label when it has one.
    vybratRadek(*o, 1);
    EXPECT_EQ(o->PanelTisku->SpinPocetStitku->value(), 24);
    EXPECT_EQ(o->PanelTisku->SpinPocetKopii->value(), 1);
    vybratRadek(*o, 2);
    EXPECT_EQ(o->PanelTisku->SpinPocetStitku->value(), 24);

    // 24 labels on the 2 × 7 sheet: two pages.
    ZaznamDialogu dialogy;
    o->PanelTisku->SpinPocetKopii->setValue(2);
    o->PanelTisku->BtnNahled->click();
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].druh, "nahled");
    // A 2 × 7 sheet holds 14 labels, so 24 labels need two pages: 14 on the first and 10 on the
    // second.
    EXPECT_EQ(behy.behy[0].stran, 2);
    EXPECT_EQ(behy.behy[0].kopie, 2);
    EXPECT_EQ(behy.behy[0].nazev, "105x42 Láhve Ryzlink rýnský L2");
    // The print table holds the focused label 24 times, once per label in "Počet štítků".
    EXPECT_EQ(sloupec(o->tabulkaTisku(), "ID"), QStringList(24, "2"));
    // A preview is no print: the counters stay.
    EXPECT_TRUE(jedna("SELECT POCET_PRINT_STITKU_ALL FROM STITKY_UZIV WHERE ID = 2").isNull());

    // The direct print goes to the chosen printer and counts labels × copies.
    o->PanelTisku->CbTiskarna->setCurrentIndex(1);
    EXPECT_EQ(nastaveni.IndexTiskarna, 1);
    o->PanelTisku->BtnPrimyTisk->click();
    ASSERT_EQ(behy.behy.size(), 2u);
    EXPECT_EQ(behy.behy[1].druh, "tisk");
    EXPECT_EQ(behy.behy[1].tiskarna, "Zebra ZD420");
    // Both counters were empty before this print, so the last count and the running total are both
    // 24 labels × 2 copies = 48.
    EXPECT_EQ(jedna("SELECT POCET_PRINT_STITKU_LAST || '/' || POCET_PRINT_STITKU_ALL FROM STITKY_UZIV WHERE ID = 2").toString(),
              "48/48");
    EXPECT_TRUE(dialogy.texty().isEmpty());
    // The list shows the same label afterwards.
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 2);
}

// The stored index 5 points past the two printers in the list, so the combo shows no choice (-1).
// The print still goes ahead on the empty printer name with a notice that names the stored
// position, and opening the window left the stored index and its changed flag alone.
TEST_F(StitkyOkna, AStoredPrinterPositionNoLongerInstalledPrintsOnTheDefaultWithANotice)
{
    vinnyStitek(1, "A", "14", "0");
    nastaveni.IndexTiskarna = 5;
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    EXPECT_EQ(o->PanelTisku->CbTiskarna->currentIndex(), -1);
    ZaznamDialogu dialogy;
    EXPECT_TRUE(o->PrimyTisk());
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].tiskarna, "");
    EXPECT_EQ(dialogy.texty(), QStringList{TextNahradniTiskarna(5)});
    // Opening the window did not change the stored position.
    EXPECT_EQ(nastaveni.IndexTiskarna, 5);
    EXPECT_FALSE(nastaveni.ZmenenaTiskarna);
}

// A label whose template file is missing fails the print with one warning that gives the full
// cleaned path under Reports/USERS; no run is recorded and the counters stay empty.
TEST_F(StitkyOkna, MissingWineTemplateWarnsWithThePathAndPrintsNothing)
{
    vinnyStitek(1, "A", "14", "0");
    sql("UPDATE STITKY_UZIV SET NAZEV_SESTAVA = 'neni.fr3' WHERE ID = 1");
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    ZaznamDialogu dialogy;
    EXPECT_FALSE(o->PrimyTisk());
    ASSERT_EQ(dialogy.texty().size(), 1);
    EXPECT_EQ(dialogy.texty()[0],
              "Tisková předloha nebyla nalezena \r\n " + QDir::cleanPath(program.path() + "/Reports") + "/USERS/neni.fr3 ");
    EXPECT_TRUE(behy.behy.empty());
    EXPECT_TRUE(jedna("SELECT POCET_PRINT_STITKU_ALL FROM STITKY_UZIV WHERE ID = 1").isNull());
}

// Only a label with the sample mark set to 1 is hidden: the label with 0 and the label with NULL
// stay in the list, and clearing the box brings back all three.
TEST_F(StitkyOkna, HidingSamplesKeepsLabelsWithoutTheMark)
{
    vinnyStitek(1, "Vzor", "14", "1");
    vinnyStitek(2, "Ostrý", "14", "0");
    vinnyStitek(3, "Bez značky", "14", "NULL");
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    EXPECT_EQ(o->BaseDataSet->rowCount(), 3);
    o->ChbSkrytVzorove->setChecked(true);
    ASSERT_EQ(o->BaseDataSet->rowCount(), 2);
    EXPECT_LT(o->BaseDataSet->najdiId(1), 0);
    EXPECT_GE(o->BaseDataSet->najdiId(3), 0);
    o->ChbSkrytVzorove->setChecked(false);
    EXPECT_EQ(o->BaseDataSet->rowCount(), 3);
}

// The issuer stored in the settings is selected when the window opens, without setting the changed
// flag. Choosing "Nedefinováno" sets the title to "N/A" and stores 0; choosing the issuer again
// puts its name into the title and stores its ID.
TEST_F(StitkyOkna, IssuerChoiceNamesTheWindowFeedsTheTemplateAndIsKept)
{
    sql("INSERT INTO C_VYSTAVCE (ID, NAZEV_JMENO, IC, ULICE, OBEC, PSC) VALUES (4, 'Vinařství U Kapličky', '12345678', "
        "'Sklepní 5', 'Velké Pavlovice', '69106')");
    nastaveni.LastIdVystavce = 4;
    vinnyStitek(1, "A", "14", "0");
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    ASSERT_EQ(o->CbVystavce->count(), 2);
    EXPECT_EQ(o->CbVystavce->itemText(0), "Nedefinováno");
    EXPECT_EQ(o->CbVystavce->currentText(), "Vinařství U Kapličky");
    EXPECT_EQ(o->vystavce().VystavceObec, "Velké Pavlovice");
    EXPECT_EQ(o->windowTitle(), "Oborové štítky (víno)");
    EXPECT_FALSE(nastaveni.ZmenenVystavce);

    o->CbVystavce->setCurrentIndex(0);
    EXPECT_EQ(o->windowTitle(), "N/A");
    EXPECT_EQ(nastaveni.LastIdVystavce, 0);
    o->CbVystavce->setCurrentIndex(1);
    EXPECT_EQ(o->windowTitle(), "Vinařství U Kapličky");
    EXPECT_EQ(nastaveni.LastIdVystavce, 4);

    // The issuer reaches the template's variables.
    ZaznamDialogu dialogy;
    ASSERT_TRUE(o->Nahled());
    ASSERT_EQ(behy.behy.size(), 1u);
    // The issuer's name reaches the template quoted, as a string value.
    EXPECT_EQ(behy.behy[0].vystavce, "'Vinařství U Kapličky'");
}

// The label takes its template from the database (source index 2, report 9) instead of a file. In
// design mode the preview opens the designer; the edit step replaces the design with another file,
// so the stored content can be told apart from the one the designer opened.
TEST_F(StitkyOkna, DesignModeSavesAStoredTemplateAfterTheQuestion)
{
    QFile f(QStringLiteral(KORBATO_REPORTS "/USERS/vino_etiketa_01.fr3"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray puvodni = f.readAll();
    rUserReportUdaje sablona{9, "Etikety", "sklep"};
    UlozitObsahSablony(dm->db(), sablona, puvodni, 1);
    vinnyStitek(1, "A", "14", "0");
    sql("UPDATE STITKY_UZIV SET INDEX_REPORT_ZDROJ = 2, ID_REPORT = 9 WHERE ID = 1");
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    // "Uložit jako" is hidden until design mode is on.
    EXPECT_FALSE(o->BtnUlozitJako->isVisibleTo(o));
    o->PanelTisku->ChbModUprav->setChecked(true);
    EXPECT_FALSE(o->BtnUlozitJako->isEnabled());
    // With this flag set, the recorded designer run ends in a save, which the window then has to
    // confirm with the user.
    behy.ulozitVNavrhu = true;
    // The user changes the design, then saves it.
    QByteArray navrzena;
    behy.upravitVNavrhu = [&](sestavy::Sestava& s) {
        s.nacistZeSouboru(QStringLiteral(KORBATO_REPORTS "/USERS/simple_14_01.fr3"));
        navrzena = s.ulozitDoDat();
    };
    ZaznamDialogu dialogy;
    // The only queued answer is "Ano" to the save question.
    dialogy.odpovedi = {Odpoved::Ano};
    ASSERT_TRUE(o->Nahled());
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].druh, "navrh");
    // A database template is named to the designer by its ID and its report name instead of a file
    // path.
    EXPECT_EQ(behy.behy[0].soubor, "Id 9 Etikety");
    EXPECT_EQ(behy.ulozeno, std::optional<bool>(true));
    EXPECT_EQ(dialogy.texty(), QStringList({"Opravdu uložit změny v tiskové sestavě  do databáze ?"}));
    // The save replaced the content only; the report's name and note are the same as before.
    EXPECT_EQ(jedna("SELECT NAZEV_REPORT || '|' || POZNAMKA FROM USER_REPORTS WHERE ID = 9").toString(), "Etikety|sklep");
    // What is stored is what the designer saved, not the template it opened.
    ASSERT_NE(navrzena, puvodni);
    rUserReportUdaje zpet{9, {}, {}};
    EXPECT_EQ(NacistObsahSablony(dm->db(), zpet), navrzena);
    // The designer is no print.
    EXPECT_TRUE(jedna("SELECT POCET_PRINT_STITKU_ALL FROM STITKY_UZIV WHERE ID = 1").isNull());

    // "Uložit jako" of a stored template: the notice, then a file in USERS.
    QString navrh;
    // The file chooser is replaced: it receives the USERS folder and the suggested name, and
    // returns a fixed file name inside that folder.
    o->volbaSouboru = [&](const QString& slozkaUsers, const QString& n, const QString&) {
        navrh = n;
        return slozkaUsers + "etikety_kopie.fr3";
    };
    w->resize(1200, 400);
    w->show();
    snimek(*w, "vino_seznam_rezim_uprav");
    ZaznamDialogu dialogy2;
    ASSERT_TRUE(o->BtnUlozitJako->isVisibleTo(o));
    ASSERT_TRUE(o->BtnUlozitJako->isEnabled());
    o->BtnUlozitJako->click();
    // The suggested name is the report name with the .fr3 extension.
    EXPECT_EQ(navrh, "Etikety.fr3");
    // A template from the database can only be saved as a file: the notice comes first, then the
    // file is written into USERS.
    EXPECT_EQ(dialogy2.texty(), QStringList({"V této verzi lze ukládat pouze do složky jako soubor, kontaktujte tech. podporu"}));
    EXPECT_TRUE(QFile::exists(program.path() + "/Reports/USERS/etikety_kopie.fr3"));
}

// A template stored in the database prints on every workstation: a user
// whose role may view and print the labels opens the designer on it, but its
// save is refused before the question and the stored row stays as it was;
// once the role may edit, the save goes on to the question and is stored.
TEST_F(StitkyOkna, DesignModeSaveIntoTheDatabaseNeedsTheEditRight)
{
    QFile f(QStringLiteral(KORBATO_REPORTS "/USERS/vino_etiketa_01.fr3"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    rUserReportUdaje ulozena{9, "Etikety", "sklep"};
    UlozitObsahSablony(dm->db(), ulozena, f.readAll(), 1);
    vinnyStitek(1, "A", "14", "0");
    sql("UPDATE STITKY_UZIV SET INDEX_REPORT_ZDROJ = 2, ID_REPORT = 9 WHERE ID = 1");
    // The row is read as one string, with COALESCE turning a NULL changer or time stamp into text,
    // so a single comparison shows whether the refused save touched anything.
    const QString radek = "SELECT COALESCE(ID_ZMENIL, 0) || '|' || COALESCE(CAST(CASOVE_RAZITKO_ZMENA AS VARCHAR(30)), '-') || '|' || "
                          "NAZEV_REPORT || '|' || POZNAMKA FROM USER_REPORTS WHERE ID = 9";
    const QString pred = jedna(radek).toString();
    const QByteArray predObsah = jedna("SELECT OBSAH_REPORT FROM USER_REPORTS WHERE ID = 9").toByteArray();
    ASSERT_FALSE(pred.isEmpty());
    ASSERT_FALSE(predObsah.isEmpty());

    // The limited role may view and print records of the module, but not edit them.
    OmezenaRole role;
    role.povoleno = {{MC_CIS_OBECNE, AC_VIEW_REC}, {MC_CIS_OBECNE, AC_PRINT_REC}};
    PrihlasitOmezenehoUzivatele(*dm, role);
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    o->PanelTisku->ChbModUprav->setChecked(true);
    behy.ulozitVNavrhu = true;
    {
        ZaznamDialogu dialogy;
        dialogy.odpovedi = {Odpoved::Ano};
        ASSERT_TRUE(o->Nahled());
        ASSERT_EQ(behy.behy.size(), 1u);
        EXPECT_EQ(behy.behy[0].druh, "navrh");
        EXPECT_EQ(behy.ulozeno, std::optional<bool>(false));
        // The refusal comes before the save question, so the "Ano" queued for the question is
        // never used and the only text seen is the refusal.
        EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte oprávnění editovat tento záznam "});
        EXPECT_EQ(jedna(radek).toString(), pred);
        EXPECT_EQ(jedna("SELECT OBSAH_REPORT FROM USER_REPORTS WHERE ID = 9").toByteArray(), predObsah);
    }

    // The edit right is switched on in the role's rights table and the rights are reloaded, so the
    // window that is already open sees the new right without being reopened.
    sql(QString("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 1 WHERE ID_ROLE = %1 AND ID_MODUL = 'MC_CIS_OBECNE' "
                "AND ID_AKCE = 'AC_EDIT_REC'").arg(role.idRole));
    dm->prava.NacistPravaRole(dm->db(), role.idRole);
    ZaznamDialogu dialogy;
    dialogy.odpovedi = {Odpoved::Ano};
    ASSERT_TRUE(o->Nahled());
    EXPECT_EQ(behy.ulozeno, std::optional<bool>(true));
    EXPECT_EQ(dialogy.texty(), QStringList({"Opravdu uložit změny v tiskové sestavě  do databáze ?"}));
    // The stored row now names the limited user as the one who last changed it.
    EXPECT_EQ(jedna("SELECT ID_ZMENIL FROM USER_REPORTS WHERE ID = 9").toInt(), role.idUzivatele);
}

// `GEN_ID(..., 0)` reads the generator without moving it, so a new label stored through its
// procedure must get the next value as its key.
TEST_F(StitkyOkna, WineEditorSavesThroughItsProcedureWithANewKeyAndFillsToday)
{
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    const int generator = jedna("SELECT GEN_ID(GEN_ID_STITEK, 0) FROM RDB$DATABASE").toInt();
    ZaznamDialogu dialogy;
    sModalnim([&] { o->Novy(); }, [&](QWidget* okno) {
        auto* e = qobject_cast<TFoUzivStitkyEdit*>(okno);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), "Úprava záznamu");
        EXPECT_EQ(e->Stranky->tabText(0), "Zakladní údaje");
        EXPECT_EQ(e->Stranky->tabText(1), "Nastavení ");
        e->resize(760, 820);
        snimek(*e, "vino_editor_zakladni");
        e->findChild<TKDBEditTarn*>("EdNazevVyrobek1")->setText("Frankovka");
        e->findChild<QPushButton*>("BtnDnes")->click();
        EXPECT_EQ(e->findChild<TKDBEditTarn*>("EdDatumPlneni")->text(),
                  QDate::currentDate().toString("dd.MM.yyyy"));
        // The template source enables its own controls.
        e->Stranky->setCurrentIndex(1);
        snimek(*e, "vino_editor_nastaveni");
        auto* zdroj = e->findChild<QComboBox*>("CbZdrojSablony");
        auto* soubor = e->findChild<TKDBEditTarn*>("EdNazevSestava");
        auto* databaze = e->findChild<QComboBox*>("CbSablonaDb");
        // A new label starts with a file as its template source (index 0): the file name field is
        // enabled and the database template choice is disabled; index 1 turns this around.
        EXPECT_EQ(zdroj->currentIndex(), 0);
        // A new label starts on the shipped sheet.
        EXPECT_EQ(soubor->text(), "vino_etiketa_01.fr3");
        EXPECT_TRUE(soubor->isEnabled());
        EXPECT_FALSE(databaze->isEnabled());
        zdroj->setCurrentIndex(1);
        EXPECT_FALSE(soubor->isEnabled());
        EXPECT_TRUE(databaze->isEnabled());
        zdroj->setCurrentIndex(0);
        // "..." takes the file's name without its folder.
        e->volbaSouboru = [](const QString& slozkaUsers) { return slozkaUsers + "vino_etiketa_role_01.fr3"; };
        e->findChild<QPushButton*>("BtnVyberSouboru")->click();
        EXPECT_EQ(soubor->text(), "vino_etiketa_role_01.fr3");
        auto* sada = e->findChild<QComboBox*>("CbSadaStitku");
        // The label set is typed into the editable combo, so it can be a set that is not in its
        // list yet.
        sada->setEditText("Degustace");
        e->findChild<TKDBEditTarn*>("EdPocetNaArch")->setText("24");
        e->findChild<QAction*>("ActDataSetPost")->trigger();
    });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    const int id = jedna("SELECT MAX(ID) FROM STITKY_UZIV").toInt();
    // The saved row took the next generator value as its ID.
    EXPECT_EQ(id, generator + 1);
    EXPECT_EQ(jedna(QString("SELECT NAZEV_VYROBEK_1 || '|' || DATUM_PLNENI || '|' || NAZEV_SESTAVA || '|' || SADA_STITEK || '|' "
                            "|| POCET_STITKU_ARCH || '|' || INDEX_REPORT_ZDROJ FROM STITKY_UZIV WHERE ID = %1").arg(id))
                  .toString(),
              "Frankovka|" + QDate::currentDate().toString("dd.MM.yyyy") +
                  "|vino_etiketa_role_01.fr3|Degustace|24|1");
    // The new label is focused and its sheet size reaches the panel.
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), id);
    // The new label becomes the list's current record, and its 24-label sheet sets the panel's
    // label count.
    EXPECT_EQ(o->PanelTisku->SpinPocetStitku->value(), 24);
}

// On a screen lower than the editor (these tests run on a notebook's
// 1280 x 768) the fields scroll between the commands and the status line,
// and Tab brings each field into view.
TEST_F(StitkyOkna, WineEditorOnALowScreenScrollsItsFieldsAndKeepsCommandsAndStatusInView)
{
    const QRect plocha = QGuiApplication::primaryScreen()->availableGeometry();
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    sModalnim([&] { o->Novy(); }, [&](QWidget* okno) {
        auto* e = qobject_cast<TFoUzivStitkyEdit*>(okno);
        ASSERT_NE(e, nullptr);
        auto* svitek = e->findChild<QScrollArea*>("PlochaSvitek");
        ASSERT_NE(svitek, nullptr) << "an editor " << e->height() << " px tall on a " << plocha.height() << " px screen";
        EXPECT_LE(e->height() + 34, plocha.height());
        EXPECT_GT(svitek->widget()->height(), svitek->viewport()->height());
        auto* stav = e->findChild<QStatusBar*>("StatusBarEdit");
        EXPECT_TRUE(e->rect().contains(stav->geometry()));
        EXPECT_TRUE(e->rect().contains(e->findChild<QToolBar*>()->geometry()));
        auto* vyber = e->findChild<QCheckBox*>("ChbUzivVyber");
        e->findChild<TKDBEditTarn*>("EdNazevVyrobek1")->setFocus();
        // Tab is pressed at most 40 times, and the loop stops early if no widget has the focus, so
        // a broken tab chain fails the assert below instead of looping forever.
        for (int i = 0; i < 40 && e->focusWidget() != vyber && e->focusWidget(); ++i)
            QTest::keyClick(e->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(e->focusWidget(), vyber);
        // The checkbox's rectangle is mapped into the viewport's coordinates; it has to lie fully
        // inside the viewport, so tabbing to it must have scrolled it into view.
        const QRect videt(vyber->mapTo(svitek->viewport(), QPoint(0, 0)), vyber->size());
        EXPECT_TRUE(svitek->viewport()->rect().contains(videt)) << videt.y() << " in " << svitek->viewport()->height();
        // The editor is rejected without saving, which ends its modal loop.
        static_cast<QDialog*>(okno)->reject();
    });
}

// A new simple label is saved with the next generator value as its key, and the three typed fields
// are stored unchanged.
TEST_F(StitkyOkna, SimpleEditorSavesThroughItsProcedureWithANewKey)
{
    std::unique_ptr<QWidget> w(VytvoritSimpleStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoSimpleStitkyView*>(w.get());
    const int generator = jedna("SELECT GEN_ID(GEN_ID_SIMPLE_STITEK, 0) FROM RDB$DATABASE").toInt();
    ZaznamDialogu dialogy;
    sModalnim([&] { o->Novy(); }, [&](QWidget* okno) {
        auto* e = qobject_cast<TFoSimpleStitkyEdit*>(okno);
        ASSERT_NE(e, nullptr);
        e->resize(900, 520);
        snimek(*e, "simple_editor");
        e->findChild<TKDBEditTarn*>("EdTEXT60_1")->setText("Ryzlink");
        e->findChild<TKDBEditTarn*>("EdTEXT120_2")->setText("pozdní sběr");
        e->findChild<TKDBEditTarn*>("EdEan13")->setText("8594001234561");
        e->findChild<QAction*>("ActDataSetPost")->trigger();
    });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    EXPECT_EQ(jedna("SELECT ID || '|' || TEXT60_01 || '|' || TEXT120_02 || '|' || EAN_13 FROM STITEK_SIMPLE").toString(),
              QString("%1|Ryzlink|pozdní sběr|8594001234561").arg(generator + 1));
    // Copy clears the key: a second record with a key of its own.
    sModalnim([&] { o->Kopirovat(); }, [&](QWidget* okno) { okno->findChild<QAction*>("ActDataSetPost")->trigger(); });
    EXPECT_EQ(jedna("SELECT COUNT(DISTINCT ID) FROM STITEK_SIMPLE WHERE TEXT60_01 = 'Ryzlink'").toInt(), 2);
}

} // namespace

namespace {

// Both lists run the same steps on a record with ID 8: the first answer "Ne" keeps the row, the
// second answer "Ano" deletes it, and both questions quote the ID "8".
TEST_F(StitkyOkna, BothListsDeleteThroughTheirProcedureAfterTheQuestionWithTheId)
{
    vinnyStitek(8, "A", "14", "0");
    sql("INSERT INTO STITEK_SIMPLE (ID, TEXT60_01) VALUES (8, 'x')");
    // Each pair holds a list's factory and the table it shows, so one loop body checks both lists.
    const std::pair<QWidget* (*)(QWidget*, const QString&), const char*> seznamy[] = {
        {VytvoritUzivStitkyView, "STITKY_UZIV"}, {VytvoritSimpleStitkyView, "STITEK_SIMPLE"}};
    for (const auto& [tvurce, tabulka] : seznamy) {
        SCOPED_TRACE(tabulka);
        std::unique_ptr<QWidget> w(tvurce(nullptr, MC_CIS_OBECNE));
        auto* o = qobject_cast<TFoBasedView*>(w.get());
        vybratRadek(*o, 8);
        ZaznamDialogu dialogy;
        dialogy.odpovedi = {Odpoved::Ne, Odpoved::Ano};
        o->Smazat();
        EXPECT_EQ(jedna(QString("SELECT COUNT(*) FROM %1").arg(tabulka)).toInt(), 1);
        o->Smazat();
        EXPECT_EQ(jedna(QString("SELECT COUNT(*) FROM %1").arg(tabulka)).toInt(), 0);
        EXPECT_EQ(dialogy.texty(), QStringList(2, "Smazat položku s názvem \"8\"  ?"));
        // After the delete the list is reloaded and shows no row.
        EXPECT_EQ(o->BaseDataSet->rowCount(), 0);
    }
}

} // namespace

namespace {

// Here the label runner is the program's real preview window, and its print hook reports back to
// the label code. The counters show the last print and the running total: closing without printing
// adds nothing, a full print gives 24/24, page 2 (10 labels) printed twice gives 20 and 24 + 20 =
// 44, and the first page gives 14 and 44 + 14 = 58.
TEST_F(StitkyOkna, PrintingFromThePreviewCountsTheLabelsClosingItDoesNot)
{
    vinnyStitek(1, "A", "24", "0");
    // The program's own preview window, joined as the shell joins it.
    sestavy::SpoustecSestavyOkna okna;
    okna.poTiskuZNahledu = [](sestavy::Sestava& s, int kopie, int radku) { OznamitTiskZNahledu(s, kopie, radku); };
    NastavitSpoustecStitku(&okna);
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    vybratRadek(*o, 1);
    ZaznamDialogu dialogy;
    const auto pocitadla = [&] {
        return jedna("SELECT COALESCE(POCET_PRINT_STITKU_LAST, 0) || '/' || COALESCE(POCET_PRINT_STITKU_ALL, 0) "
                     "FROM STITKY_UZIV WHERE ID = 1").toString();
    };
    // Looked at and closed: nothing printed.
    sModalnim<sestavy::NahledSestavy>([&] { o->Nahled(); }, [](sestavy::NahledSestavy* n) {
        // 24 labels on the 14-label sheet make two pages in the preview.
        EXPECT_EQ(n->pocetStran(), 2);
        n->accept();
    });
    EXPECT_EQ(pocitadla(), "0/0");
    // Printed from the preview (to a PDF file instead of a printer).
    QTemporaryDir d;
    sModalnim<sestavy::NahledSestavy>([&] { o->Nahled(); }, [&](sestavy::NahledSestavy* n) {
        // The print goes to a PDF file, so the test needs no printer and can check that output was
        // written.
        QPrinter tiskarna(QPrinter::HighResolution);
        tiskarna.setOutputFormat(QPrinter::PdfFormat);
        tiskarna.setOutputFileName(d.filePath("nahled.pdf"));
        n->tisknoutNa(tiskarna);
        n->accept();
    });
    EXPECT_TRUE(QFile::exists(d.filePath("nahled.pdf")));
    EXPECT_EQ(pocitadla(), "24/24");
    // A page range counts the labels of its pages: page 2 of the 2 × 7 sheet
    // holds 10 of the 24, twice over.
    sModalnim<sestavy::NahledSestavy>([&] { o->Nahled(); }, [&](sestavy::NahledSestavy* n) {
        QPrinter tiskarna(QPrinter::HighResolution);
        tiskarna.setOutputFormat(QPrinter::PdfFormat);
        tiskarna.setOutputFileName(d.filePath("strana2.pdf"));
        tiskarna.setPrintRange(QPrinter::PageRange);
        tiskarna.setFromTo(2, 2);
        // The page range and the copy count of the printer are what is counted: 10 labels on page
        // 2 times 2 copies.
        tiskarna.setCopyCount(2);
        n->tisknoutNa(tiskarna);
        n->accept();
    });
    EXPECT_EQ(pocitadla(), "20/44");
    // The page shown, the first: its 14 labels.
    sModalnim<sestavy::NahledSestavy>([&] { o->Nahled(); }, [&](sestavy::NahledSestavy* n) {
        QPrinter tiskarna(QPrinter::HighResolution);
        tiskarna.setOutputFormat(QPrinter::PdfFormat);
        tiskarna.setOutputFileName(d.filePath("strana1.pdf"));
        // With "current page", only the page the preview shows is counted, here the first page
        // with 14 labels.
        tiskarna.setPrintRange(QPrinter::CurrentPage);
        n->tisknoutNa(tiskarna);
        n->accept();
    });
    EXPECT_EQ(pocitadla(), "14/58");
    // No preview open: a print elsewhere is not counted for this label.
    sestavy::Sestava cizi;
    // A print reported while no label preview is open does not count for the label.
    OznamitTiskZNahledu(cizi, 3, 14);
    EXPECT_EQ(pocitadla(), "14/58");
}

// The preview's print dialog starts on the printer chosen in "Tiskárna"
// (both label lists hand it over with the report).
TEST_F(StitkyOkna, PreviewStartsOnThePrinterChosenInThePanel)
{
    vinnyStitek(1, "A", "14", "0");
    simpleStitky();
    std::unique_ptr<QWidget> vino(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    std::unique_ptr<QWidget> simple(VytvoritSimpleStitkyView(nullptr, MC_CIS_OBECNE));
    for (QWidget* w : {vino.get(), simple.get()}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        auto* panel = w->findChild<TPanelTiskuStitku*>();
        ASSERT_NE(panel, nullptr);
        // The run log is cleared for each list, so index 0 always refers to that list's own
        // preview.
        behy.behy.clear();
        // Chosen by keys in the list of printers.
        panel->CbTiskarna->setFocus();
        // Starting from index 0, Down selects the second fixed printer.
        panel->CbTiskarna->setCurrentIndex(0);
        QTest::keyClick(panel->CbTiskarna, Qt::Key_Down);
        ASSERT_EQ(panel->CbTiskarna->currentText(), "Zebra ZD420");
        QTest::keyClick(panel->BtnNahled, Qt::Key_Space);
        ASSERT_EQ(behy.behy.size(), 1u);
        EXPECT_EQ(behy.behy[0].druh, "nahled");
        EXPECT_EQ(behy.behy[0].tiskarna, "Zebra ZD420");
    }
    // The preview itself takes the printer when the system has it, and keeps
    // the report's name and copies.
    sestavy::Sestava s;
    s.nacistZeSouboru(QStringLiteral(KORBATO_REPORTS "/USERS/simple_14_01.fr3"));
    MemTable t = TabulkaTiskuSimple();
    s.pridatTabulku("Vazenak", t);
    s.nastavNazev("Regálové štítky");
    s.nastavPocetKopii(3);
    // The printer named in the report is unknown to the system, so the preview leaves the system
    // default in place and takes only the document name and the copy count from the report.
    s.nastavTiskarnu("Tiskárna, která v systému není");
    sestavy::NahledSestavy n(s);
    QPrinter tiskarna(QPrinter::HighResolution);
    const QString vychozi = tiskarna.printerName();
    n.pripravitTiskarnu(tiskarna);
    EXPECT_EQ(tiskarna.docName(), "Regálové štítky");
    EXPECT_EQ(tiskarna.copyCount(), 3);
    EXPECT_EQ(tiskarna.printerName(), vychozi);
}

// Typing Czech text key by key (QTest::keyClicks takes ASCII only).
void napsat(QWidget* w, const QString& text)
{
    // Each character is sent as one key click that carries the character as its text; the key code
    // is always A, but the widget inserts the text that comes with the event.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, QString(c), Qt::NoModifier);
}

// The wine editor says what the user texts are for, and refuses an EAN-13
// with a wrong check digit at save, naming the right one; the typing stays
// and the corrected code saves.
TEST_F(StitkyOkna, WineEditorNamesItsFieldsAndRefusesAWrongEanCheckDigit)
{
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    ZaznamDialogu dialogy;
    sModalnim([&] { o->Novy(); }, [&](QWidget* okno) {
        auto* e = qobject_cast<TFoUzivStitkyEdit*>(okno);
        ASSERT_NE(e, nullptr);
        auto* popis2 = e->findChild<QLabel*>("LblUzivText2");
        auto* popis3 = e->findChild<QLabel*>("LblUzivText3");
        ASSERT_NE(popis2, nullptr);
        ASSERT_NE(popis3, nullptr);
        // The labels and the tooltip of the user texts state what each text is used for on the
        // label.
        EXPECT_TRUE(popis2->text().startsWith("Uživatelský text 2"));
        EXPECT_TRUE(popis2->text().contains("alergeny (tiskne se tučně)")) << popis2->text().toStdString();
        EXPECT_TRUE(popis3->text().contains("odkaz na e-etiketu (QR kód)")) << popis3->text().toStdString();
        EXPECT_TRUE(e->findChild<QPlainTextEdit*>("MemoUzivText3")->placeholderText().startsWith("https://"));
        EXPECT_TRUE(e->findChild<QPlainTextEdit*>("MemoUzivText2")->toolTip().contains("tučně"));
        e->resize(760, 820);
        snimek(*e, "vino_editor_popisy");

        auto* nazev = e->findChild<TKDBEditTarn*>("EdNazevVyrobek1");
        auto* ean = e->findChild<TKDBEditTarn*>("EdEan13");
        nazev->setFocus();
        QTest::keyClicks(nazev, "Frankovka");
        ean->setFocus();
        QTest::keyClicks(ean, "8594001234568");
        auto* memo2 = e->findChild<QPlainTextEdit*>("MemoUzivText2");
        memo2->setFocus();
        napsat(memo2, "bez siřičitanů");
        e->findChild<QAction*>("ActDataSetPost")->trigger();
        ASSERT_TRUE(e->isVisible());
        ASSERT_FALSE(dialogy.texty().isEmpty());
        EXPECT_EQ(dialogy.texty().first(), "EAN-13 „8594001234568“ má chybnou kontrolní číslici 8, správná je 1");
        EXPECT_EQ(ean->text(), "8594001234568");
        EXPECT_EQ(e->Stranky->currentIndex(), 0);
        EXPECT_EQ(e->focusWidget(), ean);
        // Corrected by keys: the last digit.
        QTest::keyClick(ean, Qt::Key_End);
        QTest::keyClick(ean, Qt::Key_Backspace);
        QTest::keyClicks(ean, "1");
        e->findChild<QAction*>("ActDataSetPost")->trigger();
    });
    // Only the corrected save created a row; the refused one stored nothing.
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM STITKY_UZIV").toInt(), 1);
    EXPECT_EQ(jedna("SELECT NAZEV_VYROBEK_1 || '|' || EAN13 || '|' || UZIV_TEXT_2 FROM STITKY_UZIV").toString(),
              "Frankovka|8594001234561|bez siřičitanů");
}

// A copied label starts without print counters; the original keeps its own.
TEST_F(StitkyOkna, ACopiedLabelStartsWithEmptyPrintCounters)
{
    vinnyStitek(1, "A", "14", "0");
    sql("UPDATE STITKY_UZIV SET POCET_PRINT_STITKU_LAST = 14, POCET_PRINT_STITKU_ALL = 42, "
        "DATUM_CAS_LAST_TISK = CURRENT_TIMESTAMP WHERE ID = 1");
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    vybratRadek(*o, 1);
    ZaznamDialogu dialogy;
    sModalnim([&] { o->Kopirovat(); }, [&](QWidget* okno) {
        auto* nazev = okno->findChild<TKDBEditTarn*>("EdNazevVyrobek2");
        nazev->setFocus();
        QTest::keyClicks(nazev, "kopie");
        okno->findChild<QAction*>("ActDataSetPost")->trigger();
    });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    EXPECT_EQ(SloupecHodnot(dm->db().spojeni(),
                            "SELECT COALESCE(POCET_PRINT_STITKU_LAST, -1) || '/' || COALESCE(POCET_PRINT_STITKU_ALL, -1) || '/' "
                            "|| TRIM(IIF(DATUM_CAS_LAST_TISK IS NULL, 'nikdy', 'tisk')) FROM STITKY_UZIV ORDER BY ID"),
              QStringList({"14/42/tisk", "-1/-1/nikdy"}));
}

// The page "EU údaje": the energy computed as the analysis is typed, a given
// energy marked, the variety picked from the codebook (and printed as the
// label's variety); a copy of the label carries its EU data, a deleted label
// takes them along; the e-label pages of the focused and of the marked labels.
TEST_F(StitkyOkna, WineEditorsEuPageKeepsTheDataACopyCarriesThemAndTheElabelPagesAreWritten)
{
    vinnyStitek(1, "A", "14", "0");
    // The variety chooser is replaced by one that always picks ID 3 and gives its name; the last
    // line of the test clears it again, so later tests do not get this chooser.
    VyberyZaznamu vybery;
    vybery.odruda = [](QWidget*, int& id, QString* nazev) {
        id = 3;
        if (nazev) *nazev = "Ryzlink rýnský";
        return true;
    };
    NastavitVyberyZaznamu(vybery);
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    vybratRadek(*o, 1);
    ZaznamDialogu dialogy;
    sModalnim([&] { o->Editovat(); }, [&](QWidget* okno) {
        auto* e = qobject_cast<TFoUzivStitkyEdit*>(okno);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->Stranky->tabText(2), "EU údaje");
        e->Stranky->setCurrentIndex(2);
        // Entering the analysis updates the energy line at once: alcohol and sugar give 278 kJ,
        // and adding acids raises it to 286 kJ. The sugar alone already suggests "suché".
        e->findChild<QComboBox*>("CbEuKategorie")->setCurrentIndex(7);
        e->findChild<TKDBEditTarn*>("EdEuChop")->setText("CHOP Znojmo");
        e->findChild<TKDBEditTarn*>("EdEuAlkohol")->setText("12");
        e->findChild<TKDBEditTarn*>("EdEuCukr")->setText("2");
        EXPECT_EQ(e->LblEnergie->text(), "<b>E (100 ml) = 278 kJ / 67 kcal</b> (vypočteno)");
        e->findChild<TKDBEditTarn*>("EdEuKyseliny")->setText("6");
        EXPECT_EQ(e->LblEnergie->text(), "<b>E (100 ml) = 286 kJ / 69 kcal</b> (vypočteno)");
        EXPECT_EQ(e->LblCukernatostNavrh->text(), "podle cukru: suché");
        e->findChild<QPushButton*>("BtnVybratOdrudu")->click();
        EXPECT_EQ(e->findChild<QLineEdit*>("EdEuOdruda")->text(), "Ryzlink rýnský");
        e->findChild<TKDBEditTarn*>("EdEuAlergeny")->setText("Obsahuje siřičitany");
        e->findChild<QPlainTextEdit*>("MemoEuSlozeni")->setPlainText("hrozny, oxid siřičitý (siřičitany)");
        e->findChild<TKDBEditTarn*>("EdEuPlnitel")->setText("Plněno: Vinařství U Sklepa");
        e->resize(900, 760);
        snimek(*e, "vino_editor_eu");
        // Given by hand: marked, the computed value still shown.
        e->findChild<QCheckBox*>("ChbEuEnergieRucne")->setChecked(true);
        e->findChild<TKDBEditTarn*>("EdEuEnergieKj")->setText("290");
        e->findChild<TKDBEditTarn*>("EdEuEnergieKcal")->setText("70");
        EXPECT_EQ(e->LblEnergie->text(), "<b>E (100 ml) = 290 kJ / 70 kcal</b> <span style=\"color:#a04000\">(zadáno ručně, "
                                         "vypočteno 286 kJ / 69 kcal)</span>");
        snimek(*e, "vino_editor_eu_rucne");
        e->findChild<QAction*>("ActDataSetPost")->trigger();
    });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    // The EU data are stored in their own table under the label's ID, the sugar as a number with
    // four decimals, and the chosen variety's name is also written into the label row.
    EXPECT_EQ(jedna("SELECT EU_KATEGORIE || '|' || EU_CHOP || '|' || EU_ID_ODRUDA || '|' || EU_ENERGIE_KJ || '|' || EU_ENERGIE_RUCNE "
                    "|| '|' || EU_ALERGENY || '|' || EU_CUKR FROM STITKY_UZIV_EU WHERE ID = 1")
                  .toString(),
              "7|CHOP Znojmo|3|290|1|Obsahuje siřičitany|2.0000");
    EXPECT_EQ(jedna("SELECT NAZEV_ODRUDA FROM STITKY_UZIV WHERE ID = 1").toString(), "Ryzlink rýnský");

    // Opened again, the page shows what was saved; a copy saved takes it along.
    vybratRadek(*o, 1);
    // The copy's editor opens with the EU data already filled in, and saving the copy stores a
    // second EU row under the copy's new ID.
    sModalnim([&] { o->Kopirovat(); }, [&](QWidget* okno) {
        auto* e = qobject_cast<TFoUzivStitkyEdit*>(okno);
        EXPECT_EQ(e->findChild<TKDBEditTarn*>("EdEuAlergeny")->text(), "Obsahuje siřičitany");
        EXPECT_EQ(e->findChild<QLineEdit*>("EdEuOdruda")->text(), "Ryzlink rýnský");
        e->findChild<QAction*>("ActDataSetPost")->trigger();
    });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    const int kopie = jedna("SELECT MAX(ID) FROM STITKY_UZIV").toInt();
    ASSERT_NE(kopie, 1);
    EXPECT_EQ(SloupecHodnot(dm->db().spojeni(), "SELECT ID || '|' || EU_CHOP || '|' || EU_ID_ODRUDA || '|' || EU_ENERGIE_KJ || '|' || "
                                                "EU_SLOZENI FROM STITKY_UZIV_EU ORDER BY ID"),
              QStringList({"1|CHOP Znojmo|3|290|hrozny, oxid siřičitý (siřičitany)",
                           QString("%1|CHOP Znojmo|3|290|hrozny, oxid siřičitý (siřičitany)").arg(kopie)}));

    // The pages: the focused label's, then those of the marked labels.
    const QString cil = program.path() + "/e-etikety";
    {
        // The e-label folder and the web address are written into nastaveni.ini in the BIN folder,
        // inside a block, so the file is closed before the pages are written.
        IniSoubor ini(slozka + "nastaveni.ini");
        ASSERT_TRUE(ini.zapsat("E_ETIKETA", "SLOZKA", cil));
        ASSERT_TRUE(ini.zapsat("E_ETIKETA", "ADRESA", "https://vinarstvi.example.cz/e"));
    }
    vybratRadek(*o, 1);
    // Earlier dialog calls are cleared, so the check below sees only the e-label notice.
    dialogy.volani.clear();
    // One page is written for the focused label, named after its ID; the notice gives the file's
    // native path and the address where the folder should be uploaded.
    EXPECT_EQ(o->VytvoritEEtiketu(), 1);
    EXPECT_TRUE(QFile::exists(cil + "/etiketa-1.html"));
    EXPECT_EQ(dialogy.texty(), QStringList{QString("E-etiketa byla zapsána do souboru %1\r\nNahrajte obsah složky na adresu "
                                                   "https://vinarstvi.example.cz/e")
                                               .arg(QDir::toNativeSeparators(cil + "/etiketa-1.html"))});
    sql(QString("UPDATE STITKY_UZIV SET UZIV_VYBER = 1 WHERE ID IN (1, %1)").arg(kopie));
    // Both labels are marked in the database and the list is reloaded, so the marked-label command
    // sees the marks and writes two pages.
    o->GetNewSelectBase(o->BaseDataSet, o->BaseSqlSet, 0);
    EXPECT_EQ(o->VytvoritEEtiketyVybranych(), 2);
    EXPECT_TRUE(QFile::exists(QString("%1/etiketa-%2.html").arg(cil).arg(kopie)));

    // The copy deleted: its EU data go with it, the first label keeps its own.
    vybratRadek(*o, kopie);
    dialogy.odpovedi = {Odpoved::Ano};
    o->Smazat();
    // Deleting the copy also removes its EU row; the first label's EU row stays.
    EXPECT_EQ(SloupecHodnot(dm->db().spojeni(), "SELECT ID FROM STITKY_UZIV_EU"), QStringList{"1"});
    NastavitVyberyZaznamu({});
}

// With the firm's identity filled, a new winemaker's label list offers the
// firm first and has it chosen, so the label prints its producer line.
TEST_F(StitkyOkna, TheFirmIsTheFirstIssuerAndChosenUntilAnotherIs)
{
    // With the firm's identity filled in the global parameters, the issuer combo has three
    // entries: the firm first, then "Nedefinováno", then the issuer from the table. The firm is
    // chosen at start, because the fresh settings name no other issuer.
    sql("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství Novák', IU_ULICE = 'Sklepní 12', "
        "IU_OBEC = 'Velké Bílovice', IU_PSC = '691 02' WHERE ID = 1");
    sql("INSERT INTO C_VYSTAVCE (ID, NAZEV_JMENO, OBEC) VALUES (4, 'Vinařství U Kapličky', 'Mikulov')");
    vinnyStitek(1, "A", "14", "0");
    std::unique_ptr<QWidget> w(VytvoritUzivStitkyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoUzivStitkyView*>(w.get());
    ASSERT_EQ(o->CbVystavce->count(), 3);
    EXPECT_EQ(o->CbVystavce->itemText(0), "Vinařství Novák (vlastní firma)");
    EXPECT_EQ(o->CbVystavce->itemText(1), "Nedefinováno");
    EXPECT_EQ(o->CbVystavce->currentIndex(), 0);
    EXPECT_EQ(o->vystavce().VystavceObchodniJmeno, "Vinařství Novák");
    w->resize(1200, 650);
    w->show();
    snimek(*w, "vino_seznam_firma");
    ZaznamDialogu dialogy;
    ASSERT_TRUE(o->Nahled());
    ASSERT_EQ(behy.behy.size(), 1u);
    // The producer that the template receives is the firm's trade name, quoted.
    EXPECT_EQ(behy.behy[0].vystavce, "'Vinařství Novák'");
    // "Nedefinováno" chosen by keys is kept as the choice.
    o->CbVystavce->setFocus();
    // One Down moves from the firm to "Nedefinováno", which is stored as 0 and turns the title
    // into "N/A".
    QTest::keyClick(o->CbVystavce, Qt::Key_Down);
    EXPECT_EQ(o->CbVystavce->currentText(), "Nedefinováno");
    EXPECT_EQ(nastaveni.LastIdVystavce, 0);
    EXPECT_EQ(o->windowTitle(), "N/A");
    // The simple labels take the same issuer setting.
    nastaveni.LastIdVystavce = kIdVystavceFirma;
    rVystavceInfo v;
    ASSERT_TRUE(NacistVystavceStitku(dm->db(), nastaveni.LastIdVystavce, v));
    EXPECT_EQ(v.VystavceObec, "Velké Bílovice");
}

} // namespace
