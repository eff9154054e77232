// The list window and its editor offscreen on a real database, driven by
// object name: the warehouses list stands for every codebook list.

#include "ModalniOkno.h"
#include "TestProgram.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "codebooks/ui/CisFinancni.h"
#include "codebooks/ui/CisObecne.h"
#include "codebooks/ui/CisSklady.h"
#include "data/Decimal.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/ExportDialog.h"
#include "framework/ui/NastaveniPoli.h"
#include "framework/ui/OvladaceTarn.h"
#include "session/SlozkaDialogu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class SeznamOkno : public ::testing::Test {
protected:
    // Each test logs in as admin, so every list opens with that session's rights and data.
    void SetUp() override { dm = prostredi.prihlasitAdmina(); }

    // Inserts warehouses directly into the table. A null QVariant stores NULL as the name.
    void sklady(std::initializer_list<std::pair<int, QVariant>> radky)
    {
        for (const auto& [id, nazev] : radky)
            dm->db().ProvestPrikaz("INSERT INTO C_SKLADY (ID, NAZEV_SKLAD) VALUES (:ID, :N)", {{"ID", id}, {"N", nazev}});
    }

    // The module code is assigned after construction. The edit-right test below revokes a right
    // for exactly this module.
    std::unique_ptr<TFoCisSkladyView> otevrit()
    {
        auto okno = std::make_unique<TFoCisSkladyView>();
        okno->FormModulCodeNameView = MC_CIS_OBECNE;
        return okno;
    }

    QStringList nazvy(TFoCisSkladyView& o)
    {
        QStringList n;
        // Loads every row before counting, so rowCount is not limited to the rows fetched so far.
        o.BaseDataSet->nacistVse();
        for (int r = 0; r < o.BaseDataSet->rowCount(); ++r) n << o.BaseDataSet->hodnota(r, "NAZEV_SKLAD").toString();
        return n;
    }


    TestProgram prostredi;
    std::unique_ptr<TDM1> dm;
};

TEST_F(SeznamOkno, AnEmptyListDisablesTheRecordCommandsWithoutAMessage)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    EXPECT_EQ(o->BaseDataSet->rowCount(), 0);
    // Every command that needs a current record is disabled on an empty list, while adding a
    // record stays enabled.
    for (const char* a : {"ActOpenEditForm", "ActRefreshZaznam", "ActCopyZaznamInNew", "ActDeleteZaznam"})
        EXPECT_FALSE(o->akce(a)->isEnabled()) << a;
    EXPECT_TRUE(o->akce("ActNewZaznam")->isEnabled());
    // The empty grid itself is disabled and shows its placeholder text, and panel 7 reports that
    // no filter is on.
    EXPECT_FALSE(o->ViewDataGridMain->isEnabled());
    EXPECT_EQ(o->ViewDataGridMain->prazdnyText, "Údaje nejsou k dispozici");
    EXPECT_EQ(o->textPanelu(7), "Filtrace údajů: NE");
    // Nothing is asked or announced for an empty list.
    EXPECT_TRUE(dialogy.texty().isEmpty());
    // The factory layout of the view.
    ASSERT_EQ(o->sloupce().size(), 2);
    // With nothing stored, the view's factory layout gives two columns.
    EXPECT_EQ(o->sloupce()[1].titulek, "Název skladu");
}

TEST_F(SeznamOkno, FiltersFromCellsAndTheSearchBox)
{
    // ID 3 has a NULL name and ID 2 an apostrophe: the two values the cell filter must handle
    // specially.
    sklady({{1, "Sklep U Nováků"}, {2, "Sklep O'Brien"}, {3, QVariant()}, {4, "Lahvárna"}});
    ZaznamDialogu dialogy;
    auto o = otevrit();
    // Puts the grid's current cell on the row found by ID and on the given column. The filters
    // take their field and value from this cell.
    auto bunka = [&](int id, int sloupec) {
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(id), sloupec));
    };
    // Null cell.
    bunka(3, 1);
    // A NULL cell becomes IS NULL rather than a comparison with a value.
    o->ZapnoutFiltr();
    EXPECT_EQ(o->BaseSqlSet.FastSQLWhere, "NAZEV_SKLAD IS NULL ");
    EXPECT_EQ(o->BaseDataSet->rowCount(), 1);
    EXPECT_EQ(o->textPanelu(7), "Filtrace údajů: ANO");
    // Clearing the selection brings all four rows back.
    o->ZrusitVyber();
    EXPECT_EQ(o->BaseDataSet->rowCount(), 4);
    // Apostrophe, and its negation.
    bunka(2, 1);
    o->NovyVyberSNegaci();
    // The apostrophe is doubled inside the literal, and the negation wraps the whole comparison in
    // NOT. The NULL-named row also drops out, because NOT applied to a comparison with NULL is not
    // true in SQL.
    EXPECT_EQ(o->BaseSqlSet.FastSQLWhere, " (NOT (NAZEV_SKLAD = 'Sklep O''Brien'))");
    EXPECT_EQ(nazvy(*o), (QStringList{"Sklep U Nováků", "Lahvárna"}));
    o->ZrusitVyber();
    // Two added conditions are joined by AND.
    bunka(1, 1);
    // Conditions added one after another are joined by AND in the order they were picked: the name
    // first, then the ID from column 0.
    o->PridatVyber();
    bunka(1, 0);
    o->PridatVyber();
    EXPECT_EQ(o->BaseSqlSet.FastSQLWhere, "NAZEV_SKLAD = 'Sklep U Nováků' AND ID = 1");
    // Panel 8 shows the text of the active filter.
    EXPECT_EQ(o->textPanelu(8), "NAZEV_SKLAD = 'Sklep U Nováků' AND ID = 1");
    EXPECT_EQ(o->BaseDataSet->rowCount(), 1);
    o->ZrusitVyber();
    EXPECT_EQ(o->BaseDataSet->rowCount(), 4);
    EXPECT_TRUE(dialogy.texty().isEmpty());

    // Enter in the search box: CONTAINING on the focused text column.
    bunka(1, 1);
    // Enter filters with CONTAINING on the current cell's column. The lowercase text still finds
    // both names starting with Sklep.
    o->HledatEnter("sklep");
    EXPECT_EQ(o->BaseSqlSet.FastSQLWhere, "NAZEV_SKLAD CONTAINING 'sklep'");
    EXPECT_EQ(o->BaseDataSet->rowCount(), 2);
    // Panel 2 shows the search text.
    EXPECT_EQ(o->textPanelu(2), "sklep");
    // A filter that matches nothing: one message, all rows, filter off.
    o->HledatEnter("vinotéka");
    // When the filter matches nothing, the list announces it once, drops back to all rows and
    // turns the quick filter off.
    EXPECT_EQ(dialogy.texty(), QStringList{"Výběr nevrátil žádný záznam, filtrace dat (mimo základní) bude vypnuta"});
    EXPECT_EQ(o->BaseDataSet->rowCount(), 4);
    // A text the database cannot hold finds nothing the same way, without an error.
    for (const QString& text : {QString("sk") + QChar(0), QString::fromUtf8("中")}) {
        // A text holding a NUL character, or a character the database cannot store, is treated as
        // no match: the same message, and no error.
        bunka(1, 1);
        o->HledatEnter(text);
        EXPECT_EQ(dialogy.texty().last(), "Výběr nevrátil žádný záznam, filtrace dat (mimo základní) bude vypnuta");
        EXPECT_EQ(o->BaseDataSet->rowCount(), 4);
    }
    // One message for the empty result, plus one for each of the two unstorable texts.
    EXPECT_EQ(dialogy.texty().size(), 3);
    EXPECT_EQ(o->textPanelu(7), "Filtrace údajů: NE");
    // The filter indicator label is hidden again once filtering is off.
    EXPECT_FALSE(o->findChild<QLabel*>("BehaviorFiltr")->isVisibleTo(o.get()));
    // Typing locates without filtering.
    bunka(1, 1);
    // Typing only moves the current record to the row matching the text in the current column. The
    // row count stays the same.
    o->HledatPriPsani("lah");
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 4);
    EXPECT_EQ(o->BaseDataSet->rowCount(), 4);
}

TEST_F(SeznamOkno, ReopensFilteredAndOnTheRecordItWasClosedOn)
{
    sklady({{1, "Alfa"}, {2, "Beta"}, {3, "Gama"}});
    {
        // Destroying the window at the end of this block stores its filter and current cell.
        auto o = otevrit();
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(2), 1));
        o->ZapnoutFiltr();
    }
    {
        auto o = otevrit();
        // The reopened list restores the cell filter with its indicator and returns to the record
        // and column it was closed on.
        EXPECT_EQ(o->BaseSqlSet.FastSQLWhere, "NAZEV_SKLAD = 'Beta'");
        EXPECT_EQ(o->textPanelu(7), "Filtrace údajů: ANO");
        EXPECT_TRUE(o->findChild<QLabel*>("BehaviorFiltr")->isVisibleTo(o.get()));
        EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 2);
        EXPECT_EQ(o->ViewDataGridMain->currentIndex().column(), 1);
        o->ZrusitVyber();
        // This time the window closes without a filter, on ID 3 in column 0.
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(3), 0));
    }
    // The record it was closed on is deleted meanwhile: the list opens on the first.
    dm->db().ProvestPrikaz("EXECUTE PROCEDURE C_SKLADY_DEL 3");
    // The stored record ID 3 no longer exists, so the list falls back to its first row.
    auto o = otevrit();
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 1);
}

TEST_F(SeznamOkno, PickModeChoosesByDoubleClick)
{
    sklady({{1, "Alfa"}, {2, "Beta"}});
    auto o = otevrit();
    // Pick mode enables the take-over command.
    o->NastavPodleActionEnabled(TCisActionEnabled::AePrevzit);
    EXPECT_TRUE(o->akce("ActPrevzitZaznam")->isEnabled());
    const QModelIndex i = o->BaseDataSet->index(1, 1);
    o->ViewDataGridMain->setCurrentIndex(i);
    // A double-click accepts the window as a dialog and leaves the chosen record current for the
    // caller to read.
    emit o->ViewDataGridMain->doubleClicked(i);
    EXPECT_EQ(o->result(), QDialog::Accepted);
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 2);
}

TEST_F(SeznamOkno, NewCopyEditAndDeleteThroughTheEditor)
{
    sklady({{1, "Alfa"}});
    ZaznamDialogu dialogy;
    auto o = otevrit();
    // New: typed into the editor and saved.
    sModalnim([&] { o->Novy(); },
              [](QWidget* w) {
                  // sModalnim runs the first function, which opens the modal editor, and hands the
                  // editor to the second. Controls are found by object name, and ActDataSetPost
                  // saves.
                  w->findChild<TKDBEditTarn*>("EdNazevSklad")->setText("Sklep Čejkovice");
                  w->findChild<QAction*>("ActDataSetPost")->trigger();
              });
    EXPECT_EQ(nazvy(*o), (QStringList{"Alfa", "Sklep Čejkovice"}));
    // The new record gets the next ID, 2, and its creator column is filled in.
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 2);
    EXPECT_EQ(o->aktualniHodnota("ID_CREATOR").toInt(), 1);

    // Copy: the editor shows the source without ID, creation time and line number.
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(0, 1));
    // Copy opens the editor on a new record filled from the current row.
    sModalnim([&] { o->Kopirovat(); },
              [](QWidget* w) {
                  auto* e = static_cast<TFoBasedMemEdit*>(w);
                  EXPECT_EQ(e->panelStavu(2)->text(), "Nový záznam kopírováním");
                  // The ID, creation time and line number are left NULL, so the copy gets values
                  // of its own.
                  EXPECT_TRUE(e->BaseMemTaEdit.jeNull("ID"));
                  EXPECT_TRUE(e->BaseMemTaEdit.jeNull("CASOVE_RAZITKO_CREATE"));
                  EXPECT_TRUE(e->BaseMemTaEdit.jeNull("CISLO_RADEK"));
                  EXPECT_EQ(w->findChild<TKDBEditTarn*>("EdNazevSklad")->text(), "Alfa");
                  w->findChild<QAction*>("ActDataSetPost")->trigger();
              });
    // The copy is stored as a second record named Alfa.
    EXPECT_EQ(nazvy(*o), (QStringList{"Alfa", "Sklep Čejkovice", "Alfa"}));

    // Edit without the edit right: both messages, the editor stays open.
    dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = 'MC_CIS_OBECNE' AND ID_AKCE = 'AC_EDIT_REC'");
    // Reloads role 1's rights, so the session sees that the edit right is now revoked.
    dm->prava.NacistPravaRole(dm->db(), 1);
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(0, 1));
    bool zustaloOtevrene = false;
    // Saving without the right shows two messages and leaves the editor open with the typing.
    // Closing it then asks about the unsaved change.
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  w->findChild<TKDBEditTarn*>("EdNazevSklad")->setText("Alfa nová");
                  w->findChild<QAction*>("ActDataSetPost")->trigger();
                  zustaloOtevrene = w->isVisible();
                  EXPECT_EQ(w->findChild<TKDBEditTarn*>("EdNazevSklad")->text(), "Alfa nová");
                  // Yes is queued before reject, and the unsaved-change question that reject
                  // raises takes it.
                  dialogy.odpovedi = {Odpoved::Ano};
                  static_cast<QDialog*>(w)->reject();
              });
    EXPECT_TRUE(zustaloOtevrene);
    EXPECT_EQ(dialogy.texty(), (QStringList{"Nemáte oprávnění editovat tento záznam ", "Uložení dat nebylo provedeno ",
                                            "Záznam byl změněn. Zavřít bez uložení změn?"}));
    // The refused edit stored nothing.
    EXPECT_EQ(nazvy(*o).first(), "Alfa");

    // Delete asks with the record's ID, No preselected.
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ano};
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(2, 1));
    // Row 2 holds the copy, with ID 3. The question quotes that ID and preselects No, and the
    // queued Yes deletes the row.
    o->Smazat();
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Smazat položku s názvem \"3\"  ?");
    EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
    EXPECT_EQ(nazvy(*o), (QStringList{"Alfa", "Sklep Čejkovice"}));
}

TEST_F(SeznamOkno, ClosingAChangedRecordAsksBeforeTheTypingIsLost)
{
    sklady({{1, "Alfa"}});
    auto o = otevrit();
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(0, 1));
    // The unsaved-change question that every way of closing must ask.
    const QString otazka = "Záznam byl změněn. Zavřít bez uložení změn?";
    struct Zavreni {
        const char* jmeno;
        std::function<void(QDialog*)> zavrit;
    };
    // Closing by the cancel command, by Esc in a text control and by the window's close button
    // must all behave alike.
    const Zavreni zpusoby[] = {
        {"Zavřít", [](QDialog* d) { d->findChild<QAction*>("ActCancelAndClose")->trigger(); }},
        {"Esc", [](QDialog* d) { QTest::keyClick(d->findChild<TKDBEditTarn*>("EdNazevSklad"), Qt::Key_Escape); }},
        {"křížek okna", [](QDialog* d) { d->close(); }},
    };
    for (const Zavreni& z : zpusoby) {
        SCOPED_TRACE(z.jmeno);
        // A fresh recorder for each way of closing, so the checks below start with no recorded
        // calls.
        ZaznamDialogu dialogy;
        // Untouched, or typed and typed back: closes without a question.
        sModalnim([&] { o->Editovat(); },
                  [&](QWidget* w) {
                      auto* nazev = w->findChild<TKDBEditTarn*>("EdNazevSklad");
                      // End, x, then Backspace leaves the text as it was loaded, so the record
                      // counts as unchanged and closes without a question.
                      QTest::keyClick(nazev, Qt::Key_End);
                      QTest::keyClicks(nazev, "x");
                      QTest::keyClick(nazev, Qt::Key_Backspace);
                      z.zavrit(static_cast<QDialog*>(w));
                      EXPECT_FALSE(w->isVisible());
                  });
        EXPECT_TRUE(dialogy.volani.isEmpty());
        // Changed: No (the default) goes back to the editor with the typing;
        // Yes closes and nothing is stored.
        for (auto akce : {&TFoCisSkladyView::Editovat, &TFoCisSkladyView::Novy}) {
            dialogy.volani.clear();
            // Editing and adding are both run through a member-function pointer, so each gets the
            // same checks.
            sModalnim([&] { (o.get()->*akce)(); },
                      [&](QWidget* w) {
                          auto* d = static_cast<QDialog*>(w);
                          auto* nazev = w->findChild<TKDBEditTarn*>("EdNazevSklad");
                          QTest::keyClicks(nazev, " Cejkovice");
                          // No answer is queued yet, so the question is answered No, its default.
                          // The editor must stay open with the typing.
                          z.zavrit(d);
                          ASSERT_EQ(dialogy.volani.size(), 1);
                          EXPECT_EQ(dialogy.volani[0].text, otazka);
                          EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
                          EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Otazka);
                          EXPECT_EQ(dialogy.volani[0].tlacitka, Tlacitka::AnoNe);
                          EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
                          ASSERT_TRUE(d->isVisible());
                          EXPECT_TRUE(nazev->text().endsWith(" Cejkovice"));
                          // Yes is queued for the second close, which then closes the editor as
                          // rejected.
                          dialogy.odpovedi = {Odpoved::Ano};
                          z.zavrit(d);
                          EXPECT_FALSE(d->isVisible());
                          EXPECT_EQ(d->result(), QDialog::Rejected);
                      });
        }
        // Neither the edits nor the new records were stored.
        EXPECT_EQ(nazvy(*o), QStringList{"Alfa"});
    }
}

TEST_F(SeznamOkno, ShortDateEntryInTheDateEdit)
{
    ZaznamDialogu dialogy;
    // A table record for the date control to write into, outside any window.
    MemTable m = MemTable::proTabulku("C_ZAKAZKA");
    m.otevrit();
    m.pridat();
    TDBEditDateTarn datum;
    // VirtualDate supplies the month and year that a short entry leaves out.
    datum.VirtualDate = QDate(2024, 7, 15);
    datum.nastavZdroj(&m, "ZAKAZKA_ZAHAJENA");
    struct Pripad {
        const char* text;
        const char* vysledek;   // nullptr: refused
    };
    // "5" takes July 2024 from VirtualDate, and "5.3" takes its year 2024. A two-digit year goes
    // into the 2000s ("19" gives 2019, "99" gives 2099). 31 February and the year 1899 are
    // refused.
    const Pripad pripady[] = {{"5", "05.07.2024"}, {"5.3", "05.03.2024"}, {"5.3.19", "05.03.2019"}, {"1.1.99", "01.01.2099"},
                              {"31.2", nullptr}, {"1.1.1899", nullptr}};
    for (const auto& p : pripady) {
        dialogy.volani.clear();
        datum.setText(p.text);
        // A refused entry shows one message and keeps the typed text, so the user can correct it.
        const bool ok = datum.potvrditDatum();
        EXPECT_EQ(ok, p.vysledek != nullptr) << p.text;
        if (p.vysledek) EXPECT_EQ(datum.text(), p.vysledek);
        else {
            EXPECT_EQ(dialogy.texty(), QStringList{"Chybné datum !"});
            EXPECT_EQ(datum.text(), p.text);   // the typing stays
        }
    }
    datum.setText("5.3.19");
    // zapsat stores the parsed QDate, not the text.
    datum.zapsat();
    EXPECT_EQ(m.hodnota("ZAKAZKA_ZAHAJENA").toDate(), QDate(2019, 3, 5));
}

// A record loaded from the database gets back only what the user changed:
// each kind of bound control that still shows what it loaded leaves a stored
// NULL as NULL (no 0 for a check box, no '' for an empty text), while what
// the user types is written, and written again when the user changes it back.
// A new record takes what the controls show.
TEST_F(SeznamOkno, UntouchedControlsKeepAStoredNull)
{
    MemTable m = MemTable::proTabulku("FAKTURA_HEAD");
    m.otevrit();
    m.pridat();
    m.ulozit();   // a stored invoice whose fields are all NULL
    TKDBEditTarn text, cislo;
    TDBEditDateTarn datum;
    TDBMemoTarn memo;
    TDBCheckboxMy zaskrtavatko;
    struct Pripad {
        const char* pole;
        // The common base that the loops drive: nastavZdroj, nacist and zapsat are called the same
        // way for each kind of control.
        VazbaPole* ovladac;
        std::function<void()> psat;
        QVariant napsano;
        std::function<void()> vratit;   // back to what the control showed when loaded
        QVariant vraceno;
    };
    const Pripad pripady[] = {
        {"CISLO_OBJEDNAVKA", &text, [&] { text.setText("OBJ-7"); }, QString("OBJ-7"), [&] { text.clear(); }, QString("")},
        {"MENA_KURZ", &cislo, [&] { cislo.setText("25.125"); }, QVariant::fromValue(Decimal(251250, 4)), [&] { cislo.clear(); },
         QVariant()},
        {"DATUM_ZP", &datum, [&] { datum.setText("05.03.2026"); }, QDate(2026, 3, 5), [&] { datum.clear(); }, QVariant()},
        {"TEXT_ZACATEK", &memo, [&] { memo.setPlainText("Fakturujeme"); }, QString("Fakturujeme"), [&] { memo.clear(); },
         QString("")},
        {"DPH_REVERSE_CHARGE", &zaskrtavatko, [&] { zaskrtavatko.setChecked(true); }, true,
         [&] { zaskrtavatko.setChecked(false); }, false},
    };
    // Binding and loading everything first, then writing, shows what each control sends back
    // unchanged.
    for (const Pripad& p : pripady) {
        p.ovladac->nastavZdroj(&m, p.pole);
        p.ovladac->nacist();
    }
    for (const Pripad& p : pripady) p.ovladac->zapsat();
    // Unchanged controls do not even put the table into editing.
    EXPECT_EQ(m.stav(), MemTable::Stav::Prohlizeni);   // nothing was written
    for (const Pripad& p : pripady) EXPECT_TRUE(m.jeNull(p.pole)) << p.pole;

    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.pole);
        p.psat();
        p.ovladac->zapsat();
        EXPECT_EQ(m.hodnota(p.pole), p.napsano);
        p.vratit();
        p.ovladac->zapsat();
        // An emptied text or memo writes '' because the user changed it. An emptied number or date
        // stores NULL, and an unticked box stores false.
        EXPECT_EQ(m.hodnota(p.pole), p.vraceno);
        // NULL is expected exactly where the expected value is an invalid QVariant.
        EXPECT_EQ(m.jeNull(p.pole), !p.vraceno.isValid());
    }

    // A new invoice: an unticked box is a no, an empty text is empty.
    MemTable nova = MemTable::proTabulku("FAKTURA_HEAD");
    nova.otevrit();
    nova.pridat();
    // On a new record each loaded control writes what it shows, except the empty date, which stays
    // NULL.
    for (const Pripad& p : pripady) {
        p.ovladac->nastavZdroj(&nova, p.pole);
        p.ovladac->nacist();
        p.ovladac->zapsat();
    }
    EXPECT_EQ(nova.hodnota("DPH_REVERSE_CHARGE"), QVariant(false));
    EXPECT_EQ(nova.hodnota("CISLO_OBJEDNAVKA"), QVariant(QString("")));
    EXPECT_TRUE(nova.jeNull("DATUM_ZP"));
}

TEST_F(SeznamOkno, ColumnSettingsAndExport)
{
    // An ampersand, letters with diacritics and an embedded line break exercise the export's
    // quoting.
    sklady({{1, "Sklep & sýpka"}, {2, "Řádek\ns koncem"}});
    ZaznamDialogu dialogy;
    auto o = otevrit();
    // "Sloupce": the grid's columns come up checked and numbered, the rest
    // unchecked at 99; unchecking all and saving leaves the grid without columns.
    TFoNastaveniPoli d;
    // Fills the settings grid with every field of the view, starting from the grid's current
    // columns.
    d.NastavPole(o->NameTableGridView, o->sloupce(), true);
    ASSERT_GE(d.radky().size(), 2);
    EXPECT_EQ(d.radky()[0].FIELD_NAME.trimmed(), "ID");
    EXPECT_TRUE(d.radky()[0].VISIBLE);
    EXPECT_EQ(d.radky()[1].FIELD_POPIS, "Název skladu");
    // Fields not shown in the grid come last, with order 99.
    EXPECT_EQ(d.radky().last().PORADI_SLOUPEC, 99);
    // Column 2 of the settings grid is the caption. Saving stores the new caption for
    // VIEW_C_SKLADY.
    d.mrizka()->item(0, 2)->setText("Číslo");
    d.Ulozit();
    EXPECT_EQ(NacistSloupce(dm->db(), "VIEW_C_SKLADY").value(0).titulek, "Číslo");
    TFoNastaveniPoli vse;
    vse.NastavPole(o->NameTableGridView, o->sloupce(), true);
    // Unchecking every field and saving leaves no stored visible column.
    vse.ZrusitOznaceni();
    vse.Ulozit();
    EXPECT_TRUE(NacistSloupce(dm->db(), "VIEW_C_SKLADY").isEmpty());
    auto znovu = otevrit();   // no stored visible column: the factory layout
    EXPECT_EQ(znovu->sloupce().size(), 2);

    // Export of the grid to CSV, the count on the status bar.
    TFoGriddataExport e;
    e.ExportDataGrid = o.get();
    const QString soubor = prostredi.program.filePath("export.csv");
    // Given a file name, the export writes straight to it without a save dialog.
    e.Exportovat(soubor);
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray obsah = f.readAll();
    // Every line, the header included, ends with the separator and CRLF.
    EXPECT_TRUE(obsah.startsWith("Id;N\xe1zev skladu;\r\n")) << obsah.toStdString();
    // CSV keeps the line break inside quotes, as spreadsheets read it.
    EXPECT_TRUE(obsah.contains("2;\"\xd8\xe1" "dek\ns koncem\";\r\n")) << obsah.toHex().toStdString();
    // The status text counts the exported records.
    EXPECT_EQ(e.textStavu(), "Celkem exportováno 2 záznamů");
    // TXT: the value on one line without the break.
    e.findChild<QComboBox*>("CBTypExportu")->setCurrentIndex(1);
    const QString txt = prostredi.program.filePath("export.txt");
    e.Exportovat(txt);
    QFile t(txt);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_TRUE(t.readAll().contains("2;\xd8\xe1" "deks koncem;\r\n"));
    EXPECT_EQ(e.textStavu(), "Celkem exportováno 2 záznamů");
}

// "Excel (XLSX)" beside the other formats; "Storno" in the progress window
// stops the export and keeps the file that was there; meanwhile the window
// keeps processing its events.
TEST_F(SeznamOkno, ExportToExcelAndCancel)
{
    // A recursive query crosses B (0 to 2) with A (0 to 999) to insert IDs B·1000 + A + 1, which
    // run from 1 to 3000. Each name contains the CSV separator.
    dm->db().ProvestPrikaz("INSERT INTO C_SKLADY (ID, NAZEV_SKLAD) "
                           "WITH RECURSIVE A AS (SELECT 0 AS N FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM A WHERE N < 999), "
                           "B AS (SELECT 0 AS N FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM B WHERE N < 2) "
                           "SELECT B.N * 1000 + A.N + 1, 'Sklad ' || (B.N * 1000 + A.N + 1) || '; sklep' FROM B CROSS JOIN A");
    ZaznamDialogu dialogy;
    auto o = otevrit();
    TFoGriddataExport e;
    e.ExportDataGrid = o.get();
    auto* typ = e.findChild<QComboBox*>("CBTypExportu");
    ASSERT_TRUE(typ);
    // Index 3 of the export types is XLSX.
    EXPECT_EQ(typ->itemText(3), "Excel (XLSX)");
    typ->setCurrentIndex(3);
    const QString xlsx = prostredi.program.filePath("sklady.xlsx");
    e.Exportovat(xlsx);
    EXPECT_EQ(e.textStavu(), "Celkem exportováno 3000 záznamů");
    QProcess unzip;
    // The sheet XML is read with the external unzip tool.
    unzip.start("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QByteArray list = unzip.readAllStandardOutput();
    // The caption row 1 plus 3000 records ends at row 3001.
    EXPECT_TRUE(list.contains("<c r=\"A3001\"")) << "a row per record after the captions";
    EXPECT_TRUE(list.contains("Sklad 3000; sklep"));
    // Exporting leaves the grid's current row where it was.
    EXPECT_EQ(o->ViewDataGridMain->currentIndex().row(), 0);

    // Both CSV (index 0) and XLSX (index 3) get the cancellation case.
    for (int t : {0, 3}) {
        typ->setCurrentIndex(t);
        const QString soubor = prostredi.program.filePath(t ? "stary.xlsx" : "stary.csv");
        {
            // An older file at the target must survive a cancelled export.
            QFile f(soubor);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("stará data");
        }
        bool behem = false;
        // Being queued, this runs only when the export itself processes events, so setting behem
        // proves that it does. It then presses cancel on the progress window.
        QMetaObject::invokeMethod(&e, [&] {
            behem = true;
            auto* p = e.findChild<QProgressDialog*>("ProgressExport");
            ASSERT_TRUE(p);
            p->cancel();
        }, Qt::QueuedConnection);
        e.Exportovat(soubor);
        EXPECT_TRUE(behem) << "events processed while the export ran";
        EXPECT_EQ(e.textStavu(), "Export byl přerušen, soubor nebyl uložen");
        QFile f(soubor);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("stará data"));
        // No partial .part file is left behind.
        EXPECT_FALSE(QFile::exists(soubor + ".part"));
        // The export button is enabled again after the cancel.
        EXPECT_TRUE(e.findChild<QPushButton*>("BtnExport")->isEnabled());
    }
    EXPECT_TRUE(dialogy.texty().isEmpty());
}

// The export's save dialog starts in the folder the user last saved into,
// never beside the program, and remembers the folder chosen.
TEST_F(SeznamOkno, ExportSaveDialogStartsInTheUsersFolder)
{
    QTemporaryDir nastaveni, posledni, jina;
    // Settings go to a temporary folder, so the remembered folder never touches the user's own
    // settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nastaveni.path());
    // The folder of the given file path is the one remembered.
    ZapamatovatSlozkuDialogu(QDir(posledni.path()).filePath("sklady.csv"));
    sklady({{1, "Alfa"}});
    ZaznamDialogu dialogy;
    auto o = otevrit();
    TFoGriddataExport e;
    e.ExportDataGrid = o.get();
    const QString cil = QDir(jina.path()).filePath("sklady.csv");
    // An empty file name makes Exportovat ask with a QFileDialog, which the second function
    // handles.
    sModalnim<QFileDialog>([&] { e.Exportovat(QString()); },
                           [&](QFileDialog* d) {
                               EXPECT_EQ(QDir(d->directory()), QDir(posledni.path()));
                               EXPECT_NE(QDir(d->directory()), QDir(QCoreApplication::applicationDirPath()));
                               d->selectFile(cil);
                               // accept is invoked as a slot on the dialog, as a button press
                               // would invoke it.
                               QMetaObject::invokeMethod(d, "accept");
                           });
    EXPECT_TRUE(QFile::exists(cil));
    // The folder chosen in the dialog replaces the remembered one.
    EXPECT_EQ(QDir(SlozkaDialogu()), QDir(jina.path()));
}

TEST_F(SeznamOkno, TheCounterCountsFromOneAndColumnSettingsKeepTheRecord)
{
    sklady({{1, "Alfa"}, {2, "Beta"}, {3, "Gama"}, {4, "Delta"}, {5, "Epsilon"}, {6, "Zeta"}});
    ZaznamDialogu dialogy;
    {
        auto o = otevrit();
        // Panel 0 counts from one: row index 4 is record 5 of 6.
        EXPECT_EQ(o->textPanelu(0), " 1 / 6");
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(4, 1));
        EXPECT_EQ(o->textPanelu(0), " 5 / 6");
        // "Sloupce" saved: the grid is rebuilt and stays on the record and column.
        sModalnim<TFoNastaveniPoli>([&] { o->Sloupce(); }, [](TFoNastaveniPoli* d) { d->Ulozit(); });
        // Saving the column settings rebuilds the grid but keeps the current record and column.
        EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 5);
        EXPECT_EQ(o->ViewDataGridMain->currentIndex().column(), 1);
        EXPECT_EQ(o->textPanelu(0), " 5 / 6");
        // So does the factory layout.
        o->TovarniSloupce();
        // Restoring the factory layout also keeps ID 5 current.
        EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 5);
        // Row index 2, which is ID 3, is where the window is closed.
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(2, 0));
    }
    // Reopened on the record it was closed on, counted from one.
    auto o = otevrit();
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 3);
    EXPECT_EQ(o->textPanelu(0), " 3 / 6");
    // Panel 1 follows the window's size.
    o->show();
    o->resize(900, 540);
    QApplication::processEvents();
    // Panel 1 shows width x height, with a trailing space.
    EXPECT_EQ(o->textPanelu(1), "900 x 540 ");
    EXPECT_TRUE(dialogy.texty().isEmpty());
}

TEST_F(SeznamOkno, TypingADateInAnyShortSpellingFindsIt)
{
    // 5 and 15 March differ only by a leading digit, so the cases below show whether the whole
    // date is compared.
    for (auto [id, nazev, datum] : {std::tuple{1, "Sklizeň", QDate(2019, 1, 15)}, std::tuple{2, "Lahvování", QDate(2019, 3, 5)},
                                    std::tuple{3, "Expedice", QDate(2019, 3, 15)}})
        dm->db().ProvestPrikaz("INSERT INTO C_ZAKAZKA (ID, NAZEV_ZAKAZKA, ZAKAZKA_ZAHAJENA) VALUES (:ID, :N, :D)",
                               {{"ID", id}, {"N", QString::fromUtf8(nazev)}, {"D", datum}});
    ZaznamDialogu dialogy;
    TFoZakazkyView o;
    o.FormModulCodeNameView = MC_CIS_OBECNE;
    int sloupec = -1;
    // The date column is found by field name, since its position comes from the layout.
    for (int i = 0; i < o.sloupce().size(); ++i)
        if (o.sloupce()[i].pole == "ZAKAZKA_ZAHAJENA") sloupec = i;
    ASSERT_GE(sloupec, 0);
    struct Pripad {
        const char* text;
        int id;   // the record the list moves to; 1 (where it starts): no move
    };
    // Every spelling of 5 March 2019, with or without leading zeros or with a two-digit year,
    // moves to ID 2, and a leading space is ignored. A date without a year, an impossible date or
    // a plain word leaves the list on ID 1.
    const Pripad pripady[] = {{"5.3.2019", 2}, {"05.3.2019", 2}, {"5.03.2019", 2}, {"05.03.2019", 2}, {"5.3.19", 2},
                              {" 15.3.2019", 3}, {"5.3.", 1},     {"5.3", 1},        {"31.2.2019", 1},  {"5.13.2019", 1},
                              {"pátek", 1}};
    for (const Pripad& p : pripady) {
        // Each case starts again on row 0 in the date column.
        o.ViewDataGridMain->setCurrentIndex(o.BaseDataSet->index(0, sloupec));
        o.HledatPriPsani(QString::fromUtf8(p.text));
        EXPECT_EQ(o.aktualniHodnota("ID").toInt(), p.id) << p.text;
        EXPECT_EQ(o.ViewDataGridMain->currentIndex().column(), sloupec) << p.text;
    }
    // Typing never filters.
    EXPECT_TRUE(o.BaseSqlSet.FastSQLWhere.isEmpty());
    // Date searches raise no messages, even for text that is not a date.
    EXPECT_TRUE(dialogy.texty().isEmpty());
}

TEST_F(SeznamOkno, ColumnCaptionsAreNeverCut)
{
    ZaznamDialogu dialogy;
    std::vector<std::unique_ptr<TFoBasedView>> seznamy;
    seznamy.push_back(std::make_unique<TFoObalyView>());
    seznamy.push_back(std::make_unique<TFoZakazkyView>());
    seznamy.push_back(otevrit());
    for (const auto& o : seznamy) {
        // The header font is used to measure each caption.
        const QFontMetrics pismo(o->ViewDataGridMain->horizontalHeader()->font());
        ASSERT_FALSE(o->sloupce().isEmpty()) << o->objectName().toStdString();
        // Each column must be at least as wide as its caption plus 8 pixels, in all three lists
        // built above.
        for (int i = 0; i < o->sloupce().size(); ++i)
            EXPECT_GE(o->ViewDataGridMain->columnWidth(i), pismo.horizontalAdvance(o->sloupce()[i].titulek) + 8)
                << o->objectName().toStdString() << ": " << o->sloupce()[i].titulek.toStdString();
    }
}

} // namespace
