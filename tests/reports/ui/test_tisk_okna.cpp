// The report selection dialog, the print commands of the lists, the user
// template and SQL report lists, offscreen on a real database copy. Runs are
// recorded instead of shown.

#include "ModalniOkno.h"
#include "TestProgram.h"
#include "test_tisk_zaznam.h"
#include "session/Dialogs.h"
#include "session/RezimVyvojare.h"
#include "app/ui/FoMain.h"
#include "session/ui/Hlaseni.h"
#include "codebooks/ui/CisSklady.h"
#include "data/Prava.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"
#include "reports/ui/CisSestavyUser.h"
#include "reports/ui/CisUserReports.h"
#include "reports/ui/FoPrintAllDialog.h"
#include "reports/ui/NahledSestavy.h"
#include "documents/ui/FoFakturaVydana.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Fixture shared by every test here. SetUp logs in as the administrator, keeps the reports folder
// path and points the program runner at `behy`, so report runs are recorded instead of shown.
// TearDown sets the runner back to null because `behy` is destroyed with the fixture and must not
// stay registered after it.
class TiskOkna : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The login has to come first: the reports folder and every database call below go through
        // `dm`.
        dm = prostredi.prihlasitAdmina();
        sestavy = dm->slozky().sestavy();
        NastavSpoustecProgramu(&behy);
    }
    void TearDown() override { NastavSpoustecProgramu(nullptr); }

    // Withdraws one right (module, action) from role 1 and then reloads the rights of the
    // logged-in user's role. Without the reload the in-memory rights keep the old value and the
    // refusal tests would still print. Those tests expect a refusal afterwards, which holds only
    // when the logged-in user has role 1.
    void zakazat(const char* modul, const char* akce)
    {
        dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = :M AND "
                               "ID_AKCE = :A",
                               {{"M", QString(modul)}, {"A", QString(akce)}});
        dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    }

    // Reads the first value of a query on the test's own connection. The tests use it to check
    // what the dialogs actually wrote to the database.
    QVariant jedna(const QString& sql)
    {
        return JednaHodnota(dm->db().spojeni(), sql);
    }


    // Returns the column-0 texts of the children of the first top-level item, in tree order. If
    // the tree has no top-level item, `koren` is null, the loop never runs and the list is empty.
    static QStringList deti(QTreeWidget* strom)
    {
        QStringList n;
        QTreeWidgetItem* koren = strom->topLevelItem(0);
        for (int i = 0; koren && i < koren->childCount(); ++i) n << koren->child(i)->text(0);
        return n;
    }

    // Declared before `dm`, so members are destroyed in reverse order and the logged-in module is
    // released while the program environment still exists.
    TestProgram prostredi;
    std::unique_ptr<TDM1> dm;
    QString sestavy;
    // Receives one entry per report run (file, datasets, kind, name, pages) because SetUp
    // registers it as the program runner.
    ZaznamBehu behy;
};

TEST_F(TiskOkna, TheDialogShowsTheGroupsCatalogueAsATree)
{
    TFoPrintAllDialog d;
    EXPECT_EQ(d.windowTitle(), "Tisk sestav");
    auto* strom = d.findChild<QTreeWidget*>("TreeSestavy");
    auto* popis = d.findChild<QPlainTextEdit*>("MemoPopis");
    auto* nahled = d.findChild<QPushButton*>("BtnNahledTisku");
    ASSERT_TRUE(strom && popis && nahled);
    EXPECT_EQ(nahled->text(), "Náhled tisku");
    EXPECT_EQ(d.findChild<QPushButton*>("BtnZavrit")->text(), "Zavřít");
    EXPECT_TRUE(popis->isReadOnly());

    // Each case gives a group number, the expected root caption (empty for groups 5 and 7) and the
    // expected children in catalogue order. Texts such as "Faktura 01 " keep their trailing space
    // because they are compared exactly.
    struct Pripad {
        short skupina;
        QString koren;
        QStringList deti;
    };
    const Pripad pripady[] = {
        {5, "", {"Faktura 01 ", "Faktura 02", "Faktura 03", "Faktura 04", "Průvodní doklad 01", "Průvodní doklad 02",
                 "Saldokonto - uhrady faktur"}},
        {2, "Průvodní listy", {"Zjednodušený průvodní doklad 1", "Zjednodušený průvodní doklad 2",
                               "Zjednodušený průvodní doklad 3", "Zjednodušený průvodní doklad 4",
                               "Aktuální přehled KEG distribuce"}},
        {7, "", {"Průvodní list ČR 1", "Průvodní list ČR 2", "Průvodní list ČR 3"}},
    };
    // The same dialog goes through all three groups, so each pass also checks that no rows from
    // the previous group remain.
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.skupina);
        rInfoPrintSkupinaReport s;
        s.IdxSkupina = p.skupina;
        d.VyplnitUdajeProVts(s);   // the dialog is reused: the tree starts anew
        EXPECT_EQ(d.AktualniSkupina, p.skupina);
        ASSERT_EQ(strom->topLevelItemCount(), 1);
        QTreeWidgetItem* koren = strom->topLevelItem(0);
        EXPECT_EQ(koren->text(0), p.koren);
        EXPECT_EQ(deti(strom), p.deti);
        EXPECT_TRUE(koren->isExpanded());
        // Icon numbers depend on the item's state: an expanded root shows 15 and a collapsed one
        // 14 (checked after collapseItem below); a report child shows 1.
        EXPECT_EQ(TFoPrintAllDialog::cisloIkony(koren), 15);
        EXPECT_EQ(TFoPrintAllDialog::cisloIkony(koren->child(0)), 1);
        // On the root nothing can be printed; a child shows its description.
        strom->setCurrentItem(koren);
        EXPECT_FALSE(nahled->isEnabled());
        EXPECT_EQ(d.vybranaSestava(), nullptr);
        // Selects the last child, so the description checked next is that report's own.
        strom->setCurrentItem(koren->child(koren->childCount() - 1));
        EXPECT_TRUE(nahled->isEnabled());
        ASSERT_NE(d.vybranaSestava(), nullptr);
        EXPECT_EQ(popis->toPlainText(), d.vybranaSestava()->Popis);
        strom->collapseItem(koren);
        EXPECT_EQ(TFoPrintAllDialog::cisloIkony(koren), 14);
    }
    // After the loop the memo still holds the description of the last report selected, the final
    // child of group 7.
    EXPECT_EQ(popis->toPlainText(), "Zjednodušený průvodní doklad  pro účely daňové kontroly (výrobky podléhající spotřební "
                                    "dani) podle nařízení komise (EHS) č. 3649/92");
}

TEST_F(TiskOkna, PreviewPrintsTheChosenReportOverTheListsFilter)
{
    // Places the test template in the reports folder as Faktura_02.fr3, the file that report uses.
    pripravitSablonu(sestavy, "Faktura_02.fr3", "faktura.fr3");
    TFoPrintAllDialog d;
    rInfoPrintSkupinaReport s;
    s.IdxSkupina = 5;
    d.VyplnitUdajeProVts(s);
    auto* strom = d.findChild<QTreeWidget*>("TreeSestavy");
    // Child 1 of group 5 is "Faktura 02".
    strom->setCurrentItem(strom->topLevelItem(0)->child(1));
    // The filter reaches the statement: a faulty one fails with the database's error.
    d.SQLWhere = "WHERE NEEXISTUJE = 1";
    EXPECT_THROW(d.NahledTisku(), fb::ChybaDatabaze);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // the hourglass is gone again
    // A statement that fails records no run at all.
    EXPECT_TRUE(behy.behy.empty());
    d.SQLWhere = "WHERE ID > 0";
    d.NahledTisku();
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].soubor, sestavy + "Faktura_02.fr3");
    // The invoice report is fed two datasets, header then rows, in this order.
    EXPECT_EQ(behy.behy[0].datasety, QStringList({"FakturaHlavicka", "FakturaRadky"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A double click on the root prints nothing.
    emit strom->itemDoubleClicked(strom->topLevelItem(0), 0);
    EXPECT_EQ(behy.behy.size(), 1u);
}

TEST_F(TiskOkna, AListsPrintSelectionChecksTheRightAndOpensItsGroup)
{
    ZaznamDialogu dialogy;
    // Gives the warehouse list one row, so it opens with a current record.
    dm->db().ProvestPrikaz("INSERT INTO C_SKLADY (ID, NAZEV_SKLAD) VALUES (1, 'Hlavní')");
    auto o = std::make_unique<TFoCisSkladyView>();
    o->FormModulCodeNameView = MC_CIS_OBECNE;
    o->BaseSqlSet.FastSQLWhere = "ID > 0";
    o->GetNewSelectBase(o->BaseDataSet, o->BaseSqlSet, 0);
    bool videno = false;
    // The second callback receives the modal window that the first one opens; pressing "Zavřít"
    // ends the modal loop so that VyberNahledu returns.
    sModalnim([&] { o->VyberNahledu(); },
              [&](QWidget* w) {
                  auto* d = qobject_cast<TFoPrintAllDialog*>(w);
                  ASSERT_NE(d, nullptr);
                  // The general codebook list opens print group 2, the "Průvodní listy" group with
                  // five reports.
                  EXPECT_EQ(d->AktualniSkupina, 2);
                  EXPECT_EQ(d->SQLWhere, o->BaseSqlSet.ActualSQLWhere);
                  EXPECT_EQ(d->SQLWhere, "WHERE ID > 0");
                  auto* strom = d->findChild<QTreeWidget*>("TreeSestavy");
                  EXPECT_EQ(strom->topLevelItem(0)->text(0), "Průvodní listy");
                  EXPECT_EQ(deti(strom).size(), 5);
                  videno = true;
                  d->findChild<QPushButton*>("BtnZavrit")->click();
              });
    EXPECT_TRUE(videno);
    // A permitted print shows no message.
    EXPECT_TRUE(dialogy.texty().isEmpty());

    zakazat(MC_CIS_OBECNE, AC_PRINT_REC);
    // After `zakazat`, the same call only shows the refusal text.
    o->VyberNahledu();   // refused: no dialog opens
    EXPECT_EQ(dialogy.texty(), QStringList("Nemáte oprávnění k tisku tohoto záznamu "));
    EXPECT_FALSE(FoPrintAllDialog().isVisible());
}

// The print dialog of a list belongs to that list and each preview to the
// window it was asked from: the window manager keeps them above the list and
// the list above the main window, whichever window the user clicks.
TEST_F(TiskOkna, AListsPrintDialogAndPreviewsOpenOverTheList)
{
    // With the runner cleared, the program's own preview window opens, so its parent window can be
    // checked.
    NastavSpoustecProgramu(nullptr);   // the program's own preview window
    pripravitSablonu(sestavy, "Faktura_01.fr3", "faktura.fr3");
    pripravitSablonu(sestavy, "Faktura_02.fr3", "faktura.fr3");
    dm->db().ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, CISLO_FAKTURA, VAR_SYMBOL, DATUM_VYSTAVENI, DATUM_SPLATNOST) "
                           "VALUES (1, 'FV2024/0042', '20240042', '2024-03-05', '2024-03-19')");
    // The window is created without a parent and owned by `okno`, so it is freed at the end of the
    // test.
    std::unique_ptr<QWidget> okno(VytvoritFakturaVydanaView(nullptr, QLatin1String(MC_FAKT_VYDANE)));
    auto* seznam = qobject_cast<TFoBasedView*>(okno.get());
    ASSERT_NE(seznam, nullptr);
    seznam->show();
    ASSERT_FALSE(seznam->aktualniHodnota("ID").isNull());

    bool nahledVidel = false;
    sModalnim<TFoPrintAllDialog>([&] { seznam->akce("ActPreviewAll")->trigger(); },
                                 [&](TFoPrintAllDialog* d) {
                                     // The dialog is a separate top-level window whose parent is
                                     // the list, not the main window.
                                     EXPECT_EQ(d->parentWidget(), seznam);
                                     EXPECT_TRUE(d->isWindow());
                                     // "Faktura 02" chosen by keys, the preview asked by its button.
                                     auto* strom = d->findChild<QTreeWidget*>("TreeSestavy");
                                     strom->setFocus();
                                     QTest::keyClick(strom, Qt::Key_Down);
                                     QTest::keyClick(strom, Qt::Key_Down);
                                     ASSERT_NE(d->vybranaSestava(), nullptr);
                                     // Report 52 is "Faktura 02", the template prepared above.
                                     EXPECT_EQ(d->vybranaSestava()->IDReport, 52);
                                     // A nested modal wait: the preview started from the dialog
                                     // must have the dialog as its parent.
                                     sModalnim<sestavy::NahledSestavy>(
                                         [&] { d->findChild<QPushButton*>("BtnNahledTisku")->click(); },
                                         [&](sestavy::NahledSestavy* n) {
                                             nahledVidel = true;
                                             EXPECT_EQ(n->parentWidget(), d);
                                             QTest::keyClick(n->findChild<QToolButton*>("tlZavrit"), Qt::Key_Space);
                                         });
                                     // Closing the dialog by keyboard ends the outer modal wait.
                                     QTest::keyClick(d->findChild<QPushButton*>("BtnZavrit"), Qt::Key_Space);
                                 });
    EXPECT_TRUE(nahledVidel);
    EXPECT_FALSE(FoPrintAllDialog().isVisible());

    // The one-record print ("Náhled tisku") opens its preview over the list.
    nahledVidel = false;
    // The one-record action skips the dialog and opens the preview directly over the list.
    sModalnim<sestavy::NahledSestavy>([&] { seznam->akce("ActPreviewOne")->trigger(); },
                                      [&](sestavy::NahledSestavy* n) {
                                          nahledVidel = true;
                                          EXPECT_EQ(n->parentWidget(), seznam);
                                          n->accept();
                                      });
    EXPECT_TRUE(nahledVidel);
}

TEST_F(TiskOkna, UserTemplateListEditorAndOneRecordPrint)
{
    ZaznamDialogu dialogy;
    pripravitSablonu(sestavy, "Faktura_04.fr3", "faktura.fr3");
    // Template 3 has stored content, so the edit case shows the lime mark and can check that the
    // content survives a name change.
    dm->db().ProvestPrikaz("INSERT INTO USER_REPORTS (ID, NAZEV_REPORT, OBSAH_REPORT) VALUES (3, 'Plná', :O)",
                           {{"O", QByteArray("<Report/>")}});
    // The cast relies on the factory returning the user-template list for this module code.
    auto o = std::unique_ptr<TFoCisUserReportView>(
        static_cast<TFoCisUserReportView*>(VytvoritUserReportView(nullptr, MC_CIS_OBECNE)));
    EXPECT_EQ(o->windowTitle(), "Uživatelské tiskové šablony");
    EXPECT_EQ(o->BaseSqlSet.OrderByDefault, "ORDER BY ID");
    EXPECT_TRUE(o->akce("ActPreviewOne")->isEnabled());

    // A new template: empty content, red mark; saved under the generator's next ID.
    const qint64 dalsi = jedna("SELECT GEN_ID(GEN_ID_CISELNIKY, 0) FROM RDB$DATABASE").toLongLong() + 1;
    sModalnim([&] { o->Novy(); },
              [&](QWidget* w) {
                  EXPECT_EQ(w->windowTitle(), "Úprava uživatelské šablony");
                  EXPECT_EQ(w->findChild<QLabel*>("LabelObsahu")->text(), "Obsah tiskové šablony je prázdný");
                  EXPECT_EQ(w->findChild<QLabel*>("ZnackaObsahu")->property("barva").toString(), "red");
                  w->findChild<TKDBEditTarn*>("EdNazevReport")->setText("Etikety");
                  w->findChild<TKDBEditTarn*>("EdPoznamka")->setText("archy");
                  w->findChild<QAction*>("ActDataSetPost")->trigger();
              });
    EXPECT_EQ(jedna(QString("SELECT NAZEV_REPORT FROM USER_REPORTS WHERE ID = %1").arg(dalsi)).toString(), "Etikety");

    // A stored one: lime mark; editing the name keeps the content.
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(3), 1));
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  EXPECT_EQ(w->findChild<QLabel*>("LabelObsahu")->text(), "Obsah tiskové šablony je naplněn ");
                  EXPECT_EQ(w->findChild<QLabel*>("ZnackaObsahu")->property("barva").toString(), "lime");
                  w->findChild<TKDBEditTarn*>("EdNazevReport")->setText("Plná 2");
                  w->findChild<QAction*>("ActDataSetPost")->trigger();
              });
    EXPECT_EQ(jedna("SELECT NAZEV_REPORT FROM USER_REPORTS WHERE ID = 3").toString(), "Plná 2");
    // Saving the edited name writes no content over the stored one.
    EXPECT_EQ(jedna("SELECT OBSAH_REPORT FROM USER_REPORTS WHERE ID = 3").toByteArray(), QByteArray("<Report/>"));

    // The one-record print: report 54.
    o->akce("ActPreviewOne")->trigger();
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].soubor, sestavy + "Faktura_04.fr3");
    // On failure the collected message texts are printed, joined by "|".
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

TEST_F(TiskOkna, SqlReportListPrintsTheCurrentReportAndOffersNoSelection)
{
    ZaznamDialogu dialogy;
    pripravitSablonu(sestavy, "USER/sklady.fr3", "jeden_dataset.fr3");
    // The stored file name uses a backslash and the SQL text uses CRLF. The run below finds
    // "USER/sklady.fr3", and the editor shows the SQL with LF only.
    dm->db().ProvestPrikaz("INSERT INTO C_SEZNAM_SESTAV_USER (ID, REPORT_NAME, REPORT_FILENAME, SQL_TEXT_SELECT) "
                           "VALUES (1, 'Sklady', 'USER\\sklady.fr3', 'SELECT * FROM\r\nC_SKLADY')");
    auto o = std::unique_ptr<TFoCisSestavyUserView>(
        static_cast<TFoCisSestavyUserView*>(VytvoritSestavyUserView(nullptr, MC_CIS_OBECNE)));
    EXPECT_EQ(o->windowTitle(), "Uživatelské sestavy");
    EXPECT_EQ(o->BaseSqlSet.OrderByDefault, "ORDER BY REPORT_NAME,ID");

    // The all-reports print is not offered for this list: it only shows a notice and runs nothing.
    o->akce("ActPreviewAll")->trigger();
    EXPECT_EQ(dialogy.texty(), QStringList("Prozatím není uživatelsky přístupno"));
    EXPECT_TRUE(behy.behy.empty());

    o->akce("ActPreviewOne")->trigger();
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].soubor, sestavy + "USER/sklady.fr3");
    // A SQL report gets a single dataset named TiskZdroj.
    EXPECT_EQ(behy.behy[0].datasety, QStringList("TiskZdroj"));

    // The editor and a copy.
    sModalnim([&] { o->Kopirovat(); },
              [&](QWidget* w) {
                  EXPECT_EQ(w->windowTitle(), "Úprava uživatelského reportu");
                  auto* e = static_cast<TFoCisSestavyUserEdit*>(w);
                  EXPECT_TRUE(e->BaseMemTaEdit.jePrazdne("ID"));
                  EXPECT_EQ(w->findChild<QPlainTextEdit*>("MemoSqlSelect")->toPlainText(), "SELECT * FROM\nC_SKLADY");
                  w->findChild<TKDBEditTarn*>("EdReportName")->setText("Sklady 2");
                  w->findChild<QAction*>("ActDataSetPost")->trigger();
              });
    EXPECT_EQ(jedna("SELECT REPORT_NAME FROM C_SEZNAM_SESTAV_USER WHERE ID = 2").toString(), "Sklady 2");

    // Without the print right nothing happens but the refusal.
    dialogy.volani.clear();
    zakazat(MC_CIS_OBECNE, AC_PRINT_REC);
    o->akce("ActPreviewAll")->trigger();
    o->akce("ActPreviewOne")->trigger();
    // Each action shows the refusal once, and the run count stays at the one earlier run.
    EXPECT_EQ(dialogy.texty(), QStringList(2, "Nemáte oprávnění k tisku tohoto záznamu "));
    EXPECT_EQ(behy.behy.size(), 1u);
}

TEST_F(TiskOkna, TheTextWindowPrintsThroughTheEngine)
{
    // Installs the text window's print hook; nastavTisk(nullptr) removes it afterwards so other
    // tests see no hook.
    InstalovatTiskHlaseni();
    // The recorder writes the printed output to this PDF inside the test program folder.
    behy.pdf = prostredi.program.path() + "/hlaseni.pdf";
    sModalnim([] { TFoHlaseni::zobrazit("Struktura", "první řádek\r\ndruhý řádek"); },
              [](QWidget* w) {
                  auto* tisk = w->findChild<QPushButton*>("BtnTisk");
                  EXPECT_TRUE(tisk->isEnabled());
                  tisk->click();
              });
    TFoHlaseni::nastavTisk(nullptr);
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].nazev, "Hlášení");
    // Two short lines fit on one page.
    EXPECT_EQ(behy.behy[0].stran, 1);
}

TEST_F(TiskOkna, TheProgramsPrintsFollowTheDesignSwitchAndTheOverviewOption)
{
    pripravitSablonu(sestavy, "PruvodniListCR_02.fr3", "jeden_dataset.fr3");
    pripravitSablonu(sestavy, "USER/prehled_zasob_poh_02.fr3", "jeden_dataset.fr3");
    // The company name set here must reach the report as the quoted expression 'Eva', which the
    // run hook checks on every run.
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_JMENO = 'Eva' WHERE ID = 1");
    behy.priBehu = [](sestavy::Sestava& s) { EXPECT_EQ(s.vyrazPromenne("Subjekt-Jmeno"), "'Eva'"); };
    // Report 72 runs on PruvodniListCR_02.fr3 with record 1; by default it opens as a preview
    // ("nahled").
    EXPECT_TRUE(TiskJednohoZaznamu(72, QVariant(1)));
    // The developer designer switch makes the same call open the designer ("navrh"); it is turned
    // off again so later tests preview normally.
    rezimVyvojare().designer = true;
    EXPECT_TRUE(TiskJednohoZaznamu(72, QVariant(1)));
    rezimVyvojare().designer = false;
    ASSERT_EQ(behy.behy.size(), 2u);
    EXPECT_EQ(behy.behy[0].druh, "nahled");
    EXPECT_EQ(behy.behy[1].druh, "navrh");
    EXPECT_EQ(behy.behy[1].soubor, sestavy + "PruvodniListCR_02.fr3");

    // The overview asks the option dialog the overview module installed.
    int dotazano = 0;
    // The option callback returns 0 for report 101 and -1 otherwise. As the check below shows, -1
    // cancels report 100 and 0 lets 101 print, so 2 questions give 1 new run.
    NastavVolbuPrehledu([&](int cislo) {
        ++dotazano;
        return cislo == 101 ? 0 : -1;
    });
    VyberKTisku().DatumOd = "01.01.2024";
    VyberKTisku().DatumDo = "31.01.2024";
    for (int cislo : {100, 101}) {
        rInfoPrintReport r;
        r.IDReport = cislo;
        rSQL_String sql;
        KontextTisku k = KontextTiskuProgramu();
        ProvedTiskReportu(r, sql, k);
    }
    NastavVolbuPrehledu(nullptr);
    VyberKTisku() = TVyberKTisku{};
    EXPECT_EQ(dotazano, 2);
    // Runs 0 and 1 come from report 72, and run 2 is the overview of report 101.
    ASSERT_EQ(behy.behy.size(), 3u);   // 100 was cancelled
    EXPECT_EQ(behy.behy[2].nazev, "Přehled o pohybech produktu");
}

TEST_F(TiskOkna, TheMainWindowOpensBothLists)
{
    TFoMain hlavni(*dm);
    struct Prikaz {
        const char* akce;
        const char* titulek;
    };
    // Both main-window commands must open their list as a modal window for the general codebook
    // module.
    for (const Prikaz& p : {Prikaz{"ActCisUserReport", "Uživatelské tiskové šablony"},
                            Prikaz{"ActSqlUserReport", "Uživatelské sestavy"}}) {
        SCOPED_TRACE(p.akce);
        QAction* a = hlavni.akce(p.akce);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        bool otevreno = false;
        sModalnim([&] { a->trigger(); },
                  [&](QWidget* w) {
                      otevreno = true;
                      EXPECT_EQ(w->windowTitle(), QString::fromUtf8(p.titulek));
                      auto* v = qobject_cast<TFoBasedView*>(w);
                      ASSERT_NE(v, nullptr);
                      EXPECT_EQ(v->FormModulCodeNameView, MC_CIS_OBECNE);
                      // Rejecting closes the list, so the trigger returns and the next command can
                      // be tried.
                      v->reject();
                  });
        EXPECT_TRUE(otevreno);
    }
}

} // namespace
