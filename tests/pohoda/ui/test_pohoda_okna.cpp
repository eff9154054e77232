// The Pohoda import dialog and the overview dialogs offscreen on a real
// database copy, opened from the main window as the user does.
//
// KORBATO_SNIMKY=<folder> also writes pictures of the windows (and the
// overview as a PDF) there.

#include "ModalniOkno.h"
#include "OmezenyUzivatel.h"
#include "TestProgram.h"
#include "test_tisk_zaznam.h"
#include "app/ui/FoMain.h"
#include "data/Prava.h"
#include "pohoda/ImportPohoda.h"
#include "pohoda/PrehledPohoda.h"
#include "pohoda/ui/FoPohodaSkladDataImport.h"
#include "pohoda/ui/FoPrintDialogPohodaPrehled.h"
#include "reports/ui/FoPrintAllDialog.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QProcess>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace pohoda;

namespace {

// Drives the Pohoda import dialog and the overview print dialog the way a user would, on an admin
// login to a test database, and checks what they show, write and print. The PohodaOkna fixture
// redirects dialog messages into a ZaznamDialogu and program launches into a ZaznamBehu. It also
// writes a settings file naming the fixture XML files, which the import dialog reads on opening
// and writes back on closing. Rights tests edit the role table and reload the rights before
// triggering main-window actions. The PohodaPrehledPdf fixture instead puts rows into POHODA_KARTA
// and POHODA_POHYBY directly, prints both overviews to PDF and compares the lines that pdftotext
// extracts from them.
QString fixture(const char* jmeno) { return QStringLiteral(KORBATO_FIXTURES "/pohoda/") + QLatin1String(jmeno); }

// The captions of the import's grids that would not show whole.
QStringList orezaneTitulky(TFoPohodaSkladDataImport& d)
{
    // An empty result means every caption fits, so comparing it with an empty list makes a failure
    // print each cut caption with its widths.
    QStringList orezane;
    for (const char* jmeno : {"GridPrijemky", "GridVydejky", "GridSkladKarty"}) {
        auto* grid = d.findChild<QTableView*>(QLatin1String(jmeno));
        // A missing grid becomes a one-entry list instead of a null dereference, so the comparison
        // fails and names the grid.
        if (!grid) return {QStringLiteral("no grid %1").arg(QLatin1String(jmeno))};
        QHeaderView* h = grid->horizontalHeader();
        // A section narrower than its size hint shows a cut caption: a 60 px section with an 85 px
        // hint gives "GridPrijemky: <caption> (60 < 85 px)".
        for (int i = 0; i < h->count(); ++i)
            if (h->sectionSize(i) < h->sectionSizeHint(i))
                orezane << QStringLiteral("%1: %2 (%3 < %4 px)")
                               .arg(QLatin1String(jmeno), grid->model()->headerData(i, Qt::Horizontal).toString())
                               .arg(h->sectionSize(i))
                               .arg(h->sectionSizeHint(i));
    }
    return orezane;
}

// Every test gets a fresh admin session, hooks into this fixture's records and its own temporary
// settings file.
class PohodaOkna : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt's test mode points the standard locations at test folders, so the run leaves the
        // user's real settings and data alone.
        QStandardPaths::setTestModeEnabled(true);
        dm = prostredi.prihlasitAdmina();
        // From here on, dialog messages and launched programs are captured in zaznam and behy
        // rather than shown or started.
        nastavDialogy(&zaznam);
        NastavSpoustecProgramu(&behy);
        NastavitKontextPrehledu([] { return KontextTiskuProgramu(); });
        InstalovatVolbuPrehleduPohoda();
        ini = dir.filePath("Korbato-nastaveni.ini");
        // The five fixture paths are stored under the Pohoda section of the settings file, and the
        // import dialog fills its path fields from them.
        UlozitSouboryPohoda(ini, {fixture("zasoby.xml"), fixture("prijemky.xml"), fixture("vydejky.xml"),
                                  fixture("faktury.xml"), fixture("faktury_utf8.xml")});
    }
    // The hooks point at members of this fixture, so they are unset here before the members are
    // destroyed. The global print selection is reset as well, because the overview test leaves its
    // dates in it.
    void TearDown() override
    {
        NastavSpoustecProgramu(nullptr);
        NastavVolbuPrehledu(nullptr);
        nastavDialogy(nullptr);
        VyberKTisku() = TVyberKTisku{};
    }

    // Turns off one module/action right in role 1 and reloads the logged-in user's role rights, so
    // the main window's actions see the change without a new login.
    void zakazat(const char* modul, const char* akce)
    {
        dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = :M AND "
                               "ID_AKCE = :A",
                               {{"M", QString(modul)}, {"A", QString(akce)}});
        dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    }

    static QString snimky() { return qEnvironmentVariable("KORBATO_SNIMKY"); }
    // Pictures are taken only when KORBATO_SNIMKY is set, and the folder is created on first use.
    static void snimek(QWidget& w, const QString& jmeno)
    {
        if (snimky().isEmpty()) return;
        QDir().mkpath(snimky());
        w.grab().save(snimky() + "/" + jmeno + ".png");
    }

    // Members are destroyed in reverse order, so dm goes before the prostredi environment it was
    // logged in from.
    TestProgram prostredi;
    std::unique_ptr<TDM1> dm;
    ZaznamDialogu zaznam;
    ZaznamBehu behy;
    // The temporary folder, together with the settings file inside it, is deleted when the fixture
    // is destroyed.
    QTemporaryDir dir;
    QString ini;
};

TEST_F(PohodaOkna, TheImportReadsTheFilesShowsThemAndWritesThemIntoTheDatabase)
{
    TFoPohodaSkladDataImport d(dm->db().spojeni(), ini);
    // A fixed size keeps the column widths checked by orezaneTitulky the same on every run.
    d.resize(1000, 560);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Modul pro import dat z účetního systému Pohoda");
    QStringList zalozky;
    for (int i = 0; i < d.Zalozky->count(); ++i) zalozky << d.Zalozky->tabText(i);
    EXPECT_EQ(zalozky, QStringList({"Nastaveni", "Příjemky", "Výdejky", "Skladová karta (zásoby)"}));
    // The paths come from the settings file.
    EXPECT_EQ(d.EdPrijemka->text(), fixture("prijemky.xml"));
    EXPECT_EQ(d.EdFakturaVydana2->text(), fixture("faktury_utf8.xml"));
    // Every caption of the grids shows whole, before and after the import.
    EXPECT_EQ(orezaneTitulky(d), QStringList()) << "on opening";

    // The full import reads all five files into the three grids and writes a line per step into
    // the log list.
    d.BtnKompletniImport->click();
    EXPECT_EQ(orezaneTitulky(d), QStringList()) << "after the import";
    EXPECT_TRUE(d.BtnKompletniImport->isEnabled());
    EXPECT_TRUE(d.BtnZpracovat->isEnabled());
    // Five log lines are expected, and the second of them belongs to the receipts file.
    ASSERT_EQ(d.ListDenik->count(), 5);
    EXPECT_TRUE(d.ListDenik->item(1)->text().startsWith(fixture("prijemky.xml") + " - čas zpracování příjemek "));
    EXPECT_EQ(d.ProgressBar->value(), 1000);
    struct Mrizka {
        const char* jmeno;
        int radku;
    };
    // Expected rows: 4 receipts, 5 issues and 3 stock cards. Each count label must match its
    // model, and no grid may be editable.
    for (const Mrizka& m : {Mrizka{"Prijemky", 4}, Mrizka{"Vydejky", 5}, Mrizka{"SkladKarty", 3}}) {
        SCOPED_TRACE(m.jmeno);
        auto* grid = d.findChild<QTableView*>(QStringLiteral("Grid") + m.jmeno);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), m.radku);
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LbPocet") + m.jmeno)->text(),
                  QStringLiteral("Počet záznamů: %1").arg(m.radku));
    }
    auto* prijemky = d.findChild<QTableView*>("GridPrijemky")->model();
    // Column 8 of the fourth receipt holds 24.5, shown with the Czech decimal comma by the grid's
    // number format.
    EXPECT_EQ(prijemky->index(3, 8).data().toString(), "24,5");   // quantity in "### ##0.####"
    EXPECT_EQ(prijemky->index(0, 6).data().toInt(), 1);            // opening stock

    d.BtnZpracovat->click();
    // Step 2 writes the 3 cards and 9 movements, which are the 4 receipts plus the 5 issues shown
    // in the grids.
    EXPECT_EQ(JednaHodnota(dm->db().spojeni(), "SELECT COUNT(*) FROM POHODA_KARTA").toInt(), 3);
    EXPECT_EQ(JednaHodnota(dm->db().spojeni(), "SELECT COUNT(*) FROM POHODA_POHYBY").toInt(), 9);
    EXPECT_EQ(d.ListDenik->item(d.ListDenik->count() - 1)->text(), "Zpracování dat dokončeno ");
    ASSERT_FALSE(zaznam.volani.isEmpty());
    EXPECT_EQ(zaznam.volani.last().text, "Zpracování dat dokončeno, tisk sestav najdete v přehledech ");
    snimek(d, "import_po_zpracovani");
    // The receipts tab is brought forward only for the second picture.
    d.Zalozky->setCurrentIndex(1);
    snimek(d, "import_prijemky");

    // Closing keeps the paths as typed.
    d.EdVydejka->setText("/jinde/vydejky.xml");
    // Rejecting the dialog still stores every path field: the edited one as typed and the
    // untouched ones as loaded.
    d.reject();
    EXPECT_EQ(IniSoubor(ini).text("ImportPohoda", "Vydejka"), "/jinde/vydejky.xml");
    EXPECT_EQ(IniSoubor(ini).text("ImportPohoda", "SkladKarta"), fixture("zasoby.xml"));
}

TEST_F(PohodaOkna, TheMainWindowOpensBothDialogsOnlyWithTheViewRight)
{
    TFoMain hlavni(*dm);
    for (const char* akce : {"ActPohodaDataImport", "ActPrintDialogPohodaPrehled"}) {
        SCOPED_TRACE(akce);
        QAction* a = hlavni.akce(akce);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
    }
    // sModalnim triggers the action and runs the second lambda on the modal dialog the action
    // opens; that lambda closes it so the trigger returns.
    sModalnim<TFoPohodaSkladDataImport>([&] { hlavni.akce("ActPohodaDataImport")->trigger(); },
                                        [](TFoPohodaSkladDataImport* d) { d->reject(); });
    sModalnim<TFoPrintDialogPohodaPrehled>([&] { hlavni.akce("ActPrintDialogPohodaPrehled")->trigger(); },
                                           [](TFoPrintDialogPohodaPrehled* d) { d->BtnZavrit->click(); });

    // Without the view right, both actions report a refusal instead of opening, which gives
    // exactly one message each.
    zakazat(MC_CIS_OBECNE, AC_VIEW_REC);
    zaznam.volani.clear();
    hlavni.akce("ActPohodaDataImport")->trigger();
    hlavni.akce("ActPrintDialogPohodaPrehled")->trigger();
    ASSERT_EQ(zaznam.volani.size(), 2);
    for (const auto& v : zaznam.volani)
        EXPECT_EQ(v.text, "Nemáte právo k prohlížení požadovaného objektu (MC_CIS_OBECNE)");
}

// Step 2 replaces the stock data every workstation's overviews read: a user
// whose role may only view (or only add) runs step 1 and looks at the files,
// but step 2 is refused and the database keeps what it held; with the rights
// to add and to change it is written.
TEST_F(PohodaOkna, StepTwoNeedsTheRightsToAddAndToChange)
{
    // What an earlier import left.
    dm->db().ProvestPrikaz("INSERT INTO POHODA_KARTA (ID_KARTA, NAZEV_POLOZKA) VALUES (999, 'Karta z dřívějška')");
    // Sums up the tables as cards/movements/names, e.g. "1/0/Karta z dřívějška" before any import,
    // so a single string comparison shows whether anything changed.
    const QString obsah = "SELECT (SELECT COUNT(*) FROM POHODA_KARTA) || '/' || (SELECT COUNT(*) FROM POHODA_POHYBY) || '/' || "
                          "(SELECT LIST(NAZEV_POLOZKA) FROM POHODA_KARTA) FROM RDB$DATABASE";
    const QString pred = JednaHodnota(dm->db().spojeni(), obsah).toString();
    ASSERT_EQ(pred, "1/0/Karta z dřívějška");

    // The role starts with the view right alone, and each case below adds one more right.
    OmezenaRole role;
    role.povoleno = {{MC_CIS_OBECNE, AC_VIEW_REC}};
    PrihlasitOmezenehoUzivatele(*dm, role);
    TFoMain hlavni(*dm);
    struct Pripad {
        const char* nazev;
        const char* pridatPravo;   // granted before the case, cumulatively
        bool zapsano;
    };
    // The rights accumulate over the cases, so only the third holds view, add and change together.
    for (const Pripad& p : {Pripad{"view only", nullptr, false}, Pripad{"view and add", AC_NEW_REC, false},
                            Pripad{"view, add and change", AC_EDIT_REC, true}}) {
        SCOPED_TRACE(p.nazev);
        if (p.pridatPravo) {
            // The right is granted in the role table and then reloaded, so the next trigger of the
            // action sees it.
            dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 1 WHERE ID_ROLE = :R AND ID_MODUL = :M AND ID_AKCE = :A",
                                   {{"R", role.idRole}, {"M", QString(MC_CIS_OBECNE)}, {"A", QString(p.pridatPravo)}});
            dm->prava.NacistPravaRole(dm->db(), role.idRole);
        }
        zaznam.volani.clear();
        sModalnim<TFoPohodaSkladDataImport>([&] { hlavni.akce("ActPohodaDataImport")->trigger(); },
                                            [&](TFoPohodaSkladDataImport* d) {
                                                d->EdSkladKarta->setText(fixture("zasoby.xml"));
                                                d->EdPrijemka->setText(fixture("prijemky.xml"));
                                                d->EdVydejka->setText(fixture("vydejky.xml"));
                                                d->EdFakturaVydana->setText(fixture("faktury.xml"));
                                                d->EdFakturaVydana2->setText(fixture("faktury_utf8.xml"));
                                                d->BtnKompletniImport->click();
                                                EXPECT_EQ(d->findChild<QTableView*>("GridVydejky")->model()->rowCount(), 5);
                                                // Cleared after step 1, so the messages compared
                                                // below come from step 2 alone.
                                                zaznam.volani.clear();
                                                d->BtnZpracovat->click();
                                                d->reject();
                                            });
        if (p.zapsano) {
            EXPECT_FALSE(zaznam.texty().contains("Nemáte oprávnění nahradit data v databázi (MC_CIS_OBECNE)"));
            // A count of 3 cards, not 4, shows that the earlier card 999 was replaced rather than
            // kept.
            EXPECT_EQ(JednaHodnota(dm->db().spojeni(), "SELECT COUNT(*) FROM POHODA_KARTA").toInt(), 3);
            EXPECT_GT(JednaHodnota(dm->db().spojeni(), "SELECT COUNT(*) FROM POHODA_POHYBY").toInt(), 0);
        } else {
            // When refused, the single message is the refusal and the summary string equals its
            // value before the import.
            EXPECT_EQ(zaznam.texty(), QStringList{"Nemáte oprávnění nahradit data v databázi (MC_CIS_OBECNE)"});
            EXPECT_EQ(JednaHodnota(dm->db().spojeni(), obsah).toString(), pred);
        }
    }
}

TEST_F(PohodaOkna, TheOverviewAsksItsOptionAndPrintsThePeriod)
{
    // The shipped templates.
    const QString sestavy = dm->slozky().sestavy();
    QDir().mkpath(sestavy + "USER");
    for (const char* s : {"USER/prehled_zasob_poh_01.fr3", "USER/prehled_zasob_poh_02.fr3"}) {
        // The old copy is removed first because QFile::copy fails when the target already exists.
        QFile::remove(sestavy + s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORBATO_REPORTS "/") + s, sestavy + s)) << s;
    }
    // The files are read and written by the import functions directly, without the dialog. Both
    // invoice files go into the same tables as issued invoices.
    TabulkyPohoda t;
    for (auto [druh, soubor] : {std::pair{DruhSouboru::SkladoveKarty, "zasoby.xml"},
                                {DruhSouboru::Prijemky, "prijemky.xml"}, {DruhSouboru::Vydejky, "vydejky.xml"},
                                {DruhSouboru::FakturyVydane, "faktury.xml"}, {DruhSouboru::FakturyVydane, "faktury_utf8.xml"}})
        NacistSoubor(druh, fixture(soubor), t);
    ZapsatDoDatabaze(dm->db().spojeni(), t);

    TFoPrintDialogPohodaPrehled d;
    d.show();
    EXPECT_EQ(d.windowTitle(), "Výběr tisku pro modul Pohoda");
    ASSERT_EQ(d.CbMesic->count(), 12);
    EXPECT_EQ(d.CbMesic->itemText(11), "Prosinec");
    // Choosing February: the first day to the end of its last day.
    d.CbMesic->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
    // emits it to run the dialog's handler.
    emit d.CbMesic->activated(1);
    const int rok = QDate::currentDate().year();
    EXPECT_EQ(d.EdDatumOd->dateTime(), QDateTime(QDate(rok, 2, 1), QTime(0, 0)));
    // The end is the last day of February at 23:59:59, which is the 28th or the 29th depending on
    // the current year.
    EXPECT_EQ(d.EdDatumDo->dateTime(), QDateTime(QDate(rok, 2, QDate(rok, 2, 1).daysInMonth()), QTime(23, 59, 59)));

    // Typed dates are used as typed.
    d.EdDatumOd->setDate(QDate(2024, 2, 1));
    d.EdDatumDo->setDate(QDate(2024, 2, 29));
    // A PDF is written only when pictures were asked for.
    if (!snimky().isEmpty()) behy.pdf = snimky() + "/prehled_101.pdf";
    // The overview without conversion offers three options with the first preselected; Preview
    // prints the 02 template for the typed period.
    sModalnim<TFoPrintDialogPohodaVolba>([&] { d.BtnPrehledBezPrepoctu->click(); },
                                         [](TFoPrintDialogPohodaVolba* v) {
                                             EXPECT_EQ(v->Volby.size(), 3);
                                             EXPECT_EQ(v->volba(), 0);
                                             EXPECT_EQ(v->Volby[2]->text(), "Tisk záznamů s nevyplněným objemem");
                                             v->BtnNahled->click();
                                         });
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].nazev, "Přehled o pohybech produktu");
    EXPECT_EQ(behy.behy[0].soubor, sestavy + "USER/prehled_zasob_poh_02.fr3");
    // The print selection keeps the dates as dd.MM.yyyy text.
    EXPECT_EQ(VyberKTisku().DatumOd, "01.02.2024");
    EXPECT_EQ(VyberKTisku().DatumDo, "29.02.2024");
    EXPECT_TRUE(d.GbSestavy->isEnabled());

    // Report 100 starts at the rows with a volume; cancelling prints nothing
    // and leaves the dialog open.
    sModalnim<TFoPrintDialogPohodaVolba>([&] { d.BtnPrehledSPrepoctem->click(); },
                                         [](TFoPrintDialogPohodaVolba* v) {
                                             // The overview with conversion offers two options and
                                             // preselects the second.
                                             EXPECT_EQ(v->Volby.size(), 2);
                                             EXPECT_EQ(v->volba(), 1);
                                             v->BtnStorno->click();
                                         });
    // Cancelling the option dialog launches nothing, so the run count stays at one.
    EXPECT_EQ(behy.behy.size(), 1u);
    EXPECT_TRUE(d.isVisible());
    if (!snimky().isEmpty()) behy.pdf = snimky() + "/prehled_100.pdf";
    sModalnim<TFoPrintDialogPohodaVolba>([&] { d.BtnPrehledSPrepoctem->click(); },
                                         [](TFoPrintDialogPohodaVolba* v) { v->BtnNahled->click(); });
    ASSERT_EQ(behy.behy.size(), 2u);
    EXPECT_EQ(behy.behy[1].nazev, "Přehled o pohybech produktu s přepočtem na litry");
    // The chosen option index is returned through the global print selection.
    EXPECT_EQ(VyberKTisku().ItemIndexNavrat, 1);
    snimek(d, "prehled_dialog");
}

// ---------------------------------------------------------------- the printed overviews

// The text of a PDF, its lines with their blanks squeezed.
QStringList radkyPdf(const QString& pdf)
{
    QProcess pr;
    // pdftotext with -layout keeps each printed row on one line, and "-" sends the text to
    // standard output.
    pr.start("pdftotext", {"-layout", pdf, "-"});
    // A tool that hangs for more than 60 s, or that exits with an error, fails the test and yields
    // no lines.
    if (!pr.waitForFinished(60000) || pr.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed";
        return {};
    }
    QStringList radky;
    for (const QString& r : QString::fromUtf8(pr.readAllStandardOutput()).split(u'\n'))
        if (!r.trimmed().isEmpty()) radky << r.simplified();
    return radky;
}

QString radekZacinajici(const QStringList& radky, const QString& zacatek)
{
    for (const QString& r : radky)
        if (r.startsWith(zacatek)) return r;
    // A missing line yields a readable placeholder instead of an empty string, so the failure
    // shows the prefix that was searched for.
    return QStringLiteral("(no line starting with %1)").arg(zacatek);
}

// The test uses the print environment's sestavy, databaze, slozka, behy and k members.
class PohodaPrehledPdf : public ProstrediTisku {};

// The totals of the overviews are the sums of what their rows print: two
// items of 0,375 l each print 0,38 l, and their total is 0,76 l, not the
// 0,75 l of the unrounded litres.
TEST_F(PohodaPrehledPdf, TheTotalsAddUpThePrintedRows)
{
    for (const char* s : {"USER/prehled_zasob_poh_01.fr3", "USER/prehled_zasob_poh_02.fr3"}) {
        QDir().mkpath(sestavy + "USER");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORBATO_REPORTS "/") + s, sestavy + s)) << s;
    }
    struct Pohyb {
        int karta;
        QDate datum;
        int prijemka, drpoh;
    };
    // Two cards of 0.375 l each, both counted in pieces.
    for (int karta : {301, 302})
        databaze->ProvestPrikaz("INSERT INTO POHODA_KARTA (ID_KARTA, NAZEV_POLOZKA, OBJEM, KOD_MJ, SKLAD_NAZEV) VALUES "
                                "(:K, :N, 0.375, 'ks', 'Sklad')",
                                {{"K", karta}, {"N", QStringLiteral("Pálava %1 0,375 l").arg(karta)}});
    int id = 0;
    // Each card gets a January movement before the period, a receipt on February 3 and an issue on
    // February 4, each of quantity 1. DRUH_DOKLAD is 1 for receipts and 2 otherwise.
    for (const Pohyb& p : {Pohyb{301, QDate(2024, 1, 2), 1, 1}, Pohyb{301, QDate(2024, 2, 3), 1, 10},
                           Pohyb{301, QDate(2024, 2, 4), 0, 10}, Pohyb{302, QDate(2024, 1, 2), 1, 1},
                           Pohyb{302, QDate(2024, 2, 3), 1, 10}, Pohyb{302, QDate(2024, 2, 4), 0, 10}})
        databaze->ProvestPrikaz("INSERT INTO POHODA_POHYBY (ID, ID_POLOZKA, DOKLAD_DATUM, MNOZSTVI, JETO_PRIJEMKA, DRPOH, "
                                "DRUH_DOKLAD) VALUES (:ID, :K, :D, 1, :P, :DR, :DD)",
                                {{"ID", ++id}, {"K", p.karta}, {"D", p.datum}, {"P", p.prijemka}, {"DR", p.drpoh},
                                 {"DD", p.prijemka ? 1 : 2}});

    // A fixed option 0 replaces the option dialog, so printing runs without any window.
    k.volbaPrehledu = [](int) { return 0; };
    struct Pripad {
        int sestava;
        QString radek;    // the first item's row from its volume or unit on
        QString celkem;
    };
    // With conversion, 1 piece gives 0.375 l, printed as 0,38; the total adds the printed 0,38 +
    // 0,38 = 0,76 instead of rounding 0,75.
    const Pripad jednaMj[] = {
        {kPrehledSPrepoctem, "ks 0,375 0,38 0,38 0,38 0,38 1", "Celkem, počet položek: 2 0,76 0,76 0,76 0,76"},
        {kPrehledBezPrepoctu, "ks 1 1 1 1", "Celkem, počet položek: 2 ks 2 2 2 2"},
    };
    for (const Pripad& p : jednaMj) {
        SCOPED_TRACE(p.sestava);
        behy.pdf = slozka.filePath(QStringLiteral("prehled_%1.pdf").arg(p.sestava));
        TiskPrehledu(p.sestava, QDate(2024, 2, 1), QDate(2024, 2, 29), k);
        const QStringList radky = radkyPdf(behy.pdf);
        EXPECT_TRUE(radekZacinajici(radky, "Pálava 301").endsWith(p.radek)) << radky.join("\n").toStdString();
        EXPECT_EQ(radekZacinajici(radky, "Celkem"), p.celkem) << radky.join("\n").toStdString();
    }

    // Quantities of different units are not added up.
    databaze->ProvestPrikaz("UPDATE POHODA_KARTA SET KOD_MJ = 'l' WHERE ID_KARTA = 302");
    behy.pdf = slozka.filePath("prehled_101_mj.pdf");
    TiskPrehledu(kPrehledBezPrepoctu, QDate(2024, 2, 1), QDate(2024, 2, 29), k);
    EXPECT_EQ(radekZacinajici(radkyPdf(behy.pdf), "Celkem"),
              "Celkem, počet položek: 2 Součty nejsou uvedeny: položky mají různé měrné jednotky");
    // This fixture has no TearDown of its own, so the print selection is reset here.
    VyberKTisku() = TVyberKTisku{};
}

} // namespace
