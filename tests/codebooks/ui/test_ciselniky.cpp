// The goods, small and financial codebooks and the parameter editor,
// offscreen on a real database copy, opened the way the main window opens them.

#include "ModalniOkno.h"
#include "TestDb.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Parametry.h"
#include "session/Prihlaseni.h"
#include "app/ui/FoMain.h"
#include "codebooks/ui/FoParamGlobal.h"
#include "codebooks/ui/CisAdresar.h"
#include "codebooks/ui/CisFinancni.h"
#include "codebooks/ui/CisObecne.h"
#include "codebooks/ui/CisOdrudy.h"
#include "codebooks/ui/VyberyCiselniku.h"
#include "codebooks/ui/CisUzivatele.h"
#include "codebooks/ui/CisZbozi.h"
#include "data/Prava.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"
#include "framework/ui/VyberZaznamu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using Tvurce = QWidget* (*)(QWidget*, const QString&);

// Fixture shared by every test here. Each test gets its own database copy and program folder, and
// logs in and loads the role's rights before the test body runs. The helpers below read the
// database directly to check what the windows wrote.
class Ciselniky : public ::testing::Test {
protected:
    // Builds the setup in the order the data module needs. The param.ini pointing at the database
    // copy must exist in the BIN folder before TDM1 is constructed on that folder. Login must
    // succeed before the role's rights can be loaded from the user it fills in. Each ASSERT stops
    // the test at the first failing step.
    void SetUp() override
    {
        // The trailing slash matters because the ini path below is built by plain concatenation.
        slozka = program.path() + "/BIN/";
        QDir().mkpath(slozka);
        QFile ini(slozka + "param.ini");
        ini.open(QIODevice::WriteOnly);
        // Writes a DATABASE section whose PATH is the database copy, so the data module connects
        // to that copy.
        ini.write(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(db.cesta()).toUtf8());
        ini.close();
        dm = std::make_unique<TDM1>(Slozky(slozka));
        ASSERT_TRUE(dm->PripojeniKDatabazi());
        // Login fills dm->uzivatel, and the next line takes the role from it.
        ASSERT_EQ(OverUzivatele(dm->db(), "admin", "korbato", NastaveniPrihlaseni{}, dm->uzivatel), OvereniPlatne);
        dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    }

    // Runs a query expected to yield one value and returns it as a QVariant. The tests read it
    // with toInt or toString, and check a NULL column with isNull.
    QVariant jedna(const QString& sql)
    {
        return JednaHodnota(dm->db().spojeni(), sql);
    }
    // Counts rows of a table under a condition pasted verbatim into the SQL. Callers pass ready
    // SQL text such as "ID = 5" or a quoted string comparison, and the default "1=1" counts the
    // whole table.
    int pocet(const QString& tabulka, const QString& kde = "1=1")
    {
        return jedna(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabulka, kde)).toInt();
    }
    // Withdraws one action of one module from role 1 in the rights table. It then reloads role 1's
    // rights into dm->prava, so windows made afterwards see the refusal without a new login.
    void zakazat(const char* modul, const char* akce)
    {
        dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = :M AND ID_AKCE = :A",
                               {{"M", QString(modul)}, {"A", QString(akce)}});
        dm->prava.NacistPravaRole(dm->db(), 1);
    }

    // Shortens the call to the shared modal helper, fixed to QDialog. As every test here uses it,
    // the first callable opens the modal window and the second receives that dialog to work in it.
    template <typename A, typename P>
    static void sModalnim(A akce, P prace) { ::sModalnim<QDialog>(akce, prace); }
    // Saves the open editor by triggering its "ActDataSetPost" action. This is the same path as
    // the user's save command, so the editor's checks and messages run.
    static void ulozit(QWidget* w) { w->findChild<QAction*>("ActDataSetPost")->trigger(); }

    // Members are destroyed in reverse order of declaration, so dm goes before the program folder
    // and the database copy.
    TestDb db;
    QTemporaryDir program;
    QString slozka;
    std::unique_ptr<TDM1> dm;
};

// One row of the table that drives the first two tests. It holds how to create a list window, its
// module, table and titles, and one text field with its column used to tell records apart.
struct Seznam {
    const char* jmeno;
    Tvurce tvurce;
    const char* modul;
    const char* tabulka;
    const char* titulek;
    const char* titulekEditoru;
    const char* edit;    // a text field of the editor
    const char* pole;    // its column
    bool otazkaSNazvem;  // the delete question shows that field, otherwise the ID
};

// Titles are compared exactly, including the trailing space in the goods title. Two lists use a
// field named EdNazev, but each is looked up only inside its own editor.
const Seznam kSeznamy[] = {
    {"zboží", VytvoritZboziView, MC_CIS_ZBOZI, "C_ZBOZI", "Zboží ", "Úprava zboží", "EdRadekA", "RADEK_A", false},
    {"jednotky", VytvoritMerneJednotkyView, MC_CIS_OBECNE, "C_MERJEDN", "Měrné jednotky", "Úprava měrné jednotky", "EdNazevMj", "NAZEV_MJ", true},
    {"obaly", VytvoritObalyView, MC_CIS_OBECNE, "C_OBALY", "Distribuční balení a obaly", "Úprava obalu", "EdObalNazev", "OBAL_NAZEV", false},
    {"expediční skupiny", VytvoritExpedicniSkupinyView, MC_CIS_OBECNE, "C_EXPEDICNI_SKUPINA", "Expediční skupiny",
     "Úprava expediční skupiny", "EdNazev", "NAZEV_EXPEDICNI_SKUPINA", true},
    {"bankovní účty", VytvoritBankovniUctyView, MC_CIS_OBECNE, "C_BANKOVNI_UCTY", "Bankovní účty", "Úprava bankovního účtu",
     "EdZkratkaBu", "ZKRATKA_BU", false},
    {"dokladová pravidla", VytvoritDokladovaPravidlaView, MC_CIS_OBECNE, "C_PRAVIDLA_DOKLADU", "Dokladová pravidla",
     "Úprava dokl. pravidla", "EdNazevPravidla", "NAZEV_PRAVIDLA", false},
    {"finanční pohyby", VytvoritFinDruhPohView, MC_CIS_OBECNE, "C_FIN_POHYBY", "Finanční pohyby", "Úprava fin. druhu pohybu", "EdText",
     "NAZEV_POHYB", false},
    {"zakázky", VytvoritZakazkyView, MC_CIS_OBECNE, "C_ZAKAZKA", "Zakázky", "Úprava zakázky", "EdNazev", "NAZEV_ZAKAZKA", false},
};

// For each list, a new record is saved with a marked name, copied unchanged, the copy renamed, and
// the renamed record deleted. The row count is checked after each step, and each list has its own
// table.
TEST_F(Ciselniky, EveryListCreatesCopiesEditsAndDeletesThroughItsEditor)
{
    for (const Seznam& s : kSeznamy) {
        SCOPED_TRACE(s.jmeno);
        // A fresh recorder for each list, prepared to answer Yes once; the delete question
        // consumes that answer.
        ZaznamDialogu dialogy;
        dialogy.odpovedi = {Odpoved::Ano};
        std::unique_ptr<QWidget> w(s.tvurce(nullptr, s.modul));
        auto* o = qobject_cast<TFoBasedView*>(w.get());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->windowTitle(), QString::fromUtf8(s.titulek));
        EXPECT_EQ(o->FormModulCodeNameView, s.modul);
        EXPECT_EQ(o->IdxSkupinaReportu, 2);
        const QString tabulka = s.tabulka;
        // Baseline count: the checks below are relative because the database copy may already hold
        // rows.
        const int n0 = pocet(tabulka);
        // Builds the work for one editor session: it checks the editor's title, writes text into
        // the list's marked field unless the text is empty, and saves. Empty text is how the copy
        // keeps the copied value, so after the copy two rows bear "Řádek Č". The lambda captures s
        // by reference, which lives for the whole loop iteration, and the text by value.
        auto napsat = [&](const QString& text) {
            return [&s, text](QDialog* e) {
                EXPECT_EQ(e->windowTitle(), QString::fromUtf8(s.titulekEditoru));
                auto* edit = e->findChild<TKDBEditTarn*>(s.edit);
                ASSERT_NE(edit, nullptr);
                if (!text.isEmpty()) edit->setText(text);
                ulozit(e);
            };
        };
        sModalnim([&] { o->Novy(); }, napsat("Řádek Č"));
        EXPECT_EQ(pocet(tabulka), n0 + 1);
        const QString novy = QString("%1 = 'Řádek Č'").arg(s.pole);
        ASSERT_EQ(pocet(tabulka, novy), 1);
        // The new row records creator 1 and becomes the list's current row, which the following
        // copy and edit act on.
        EXPECT_EQ(jedna(QString("SELECT ID_CREATOR FROM %1 WHERE %2").arg(tabulka, novy)).toInt(), 1);
        EXPECT_EQ(o->aktualniHodnota(s.pole).toString(), "Řádek Č");

        sModalnim([&] { o->Kopirovat(); }, napsat(QString()));
        EXPECT_EQ(pocet(tabulka, novy), 2);

        sModalnim([&] { o->Editovat(); }, napsat("Změna"));
        EXPECT_EQ(pocet(tabulka, QString("%1 = 'Změna'").arg(s.pole)), 1);
        EXPECT_EQ(pocet(tabulka), n0 + 2);

        // Taken before deleting, since the row is gone afterwards. For lists whose question shows
        // the ID, this is the text expected in it.
        const QString id = o->aktualniHodnota("ID").toString();
        o->Smazat();
        ASSERT_EQ(dialogy.volani.size(), 1);
        // Note the two spaces before the question mark. For units and dispatch groups
        // (otazkaSNazvem true) the question names the record "Změna"; for the other lists it shows
        // the ID read above.
        EXPECT_EQ(dialogy.volani[0].text, QString("Smazat položku s názvem \"%1\"  ?").arg(s.otazkaSNazvem ? "Změna" : id));
        EXPECT_EQ(pocet(tabulka), n0 + 1);
        // The deleted row is the renamed one; n0 + 1 left means the first "Řádek Č" row stays.
        EXPECT_EQ(pocet(tabulka, "ID = " + id), 0);
        // Only the delete question was shown in the whole round, so no save raised a message.
        EXPECT_TRUE(dialogy.texty().size() == 1) << dialogy.texty().join("|").toStdString();
    }
}

// With new, copy, delete and edit withdrawn from both modules, each list refuses every command.
// The expected messages below follow the order of the calls.
TEST_F(Ciselniky, EveryListRefusesWhatTheRoleForbids)
{
    for (const char* modul : {MC_CIS_ZBOZI, MC_CIS_OBECNE})
        for (const char* akce : {AC_NEW_REC, AC_DELETE_REC, AC_EDIT_REC}) zakazat(modul, akce);
    for (const Seznam& s : kSeznamy) {
        SCOPED_TRACE(s.jmeno);
        // Adds a record of known ID to select and try to edit. The row stays after each iteration,
        // but each list has its own table, so the fixed ID never collides.
        dm->db().ProvestPrikaz(QString("INSERT INTO %1 (ID, %2) VALUES (9001, 'Stávající')").arg(s.tabulka, s.pole));
        ZaznamDialogu dialogy;
        std::unique_ptr<QWidget> w(s.tvurce(nullptr, s.modul));
        auto* o = qobject_cast<TFoBasedView*>(w.get());
        ASSERT_NE(o, nullptr);
        // Selects the inserted row by its ID in column 0, so delete and edit have a current
        // record.
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(9001), 0));
        const int n0 = pocet(s.tabulka);
        // Copy counts as creating, hence the same refusal appears twice in the list below.
        o->Novy();
        o->Kopirovat();
        o->Smazat();
        // Editing opens the record but its save is refused; closing asks
        // before the typing is thrown away.
        sModalnim([&] { o->Editovat(); },
                  [&](QDialog* e) {
                      // The save is refused, but the typed text stays in the editor. Closing with
                      // reject therefore finds a changed record and asks.
                      e->findChild<TKDBEditTarn*>(s.edit)->setText("Jinak");
                      ulozit(e);
                      // Prepared only now so that no earlier question is answered by it; the close
                      // question takes this Yes.
                      dialogy.odpovedi = {Odpoved::Ano};
                      e->reject();
                  });
        EXPECT_EQ(dialogy.texty(), (QStringList{"Nemáte oprávnění pořizovat nové záznamy", "Nemáte oprávnění pořizovat nové záznamy",
                                                "Nemáte oprávnění odstranit tento záznam ", "Nemáte oprávnění editovat tento záznam ",
                                                "Uložení dat nebylo provedeno ", "Záznam byl změněn. Zavřít bez uložení změn?"}));
        // Nothing was added or removed, and the existing row kept its value.
        EXPECT_EQ(pocet(s.tabulka), n0);
        EXPECT_EQ(pocet(s.tabulka, QString("ID = 9001 AND %1 = 'Stávající'").arg(s.pole)), 1);
    }
}

// The goods editor's number field takes a comma as the decimal separator. Its combo boxes are
// filled from their codebooks with a leading "Nedefinováno" item, and the colour of line A can be
// cleared back to NULL.
TEST_F(Ciselniky, GoodsPriceTypedWithACommaAndTheEditorsLookups)
{
    // Adds a dispatch group with ID 5 so the combo has a known item; it shows as abbreviation, " -
    // ", name.
    dm->db().ProvestPrikaz("INSERT INTO C_EXPEDICNI_SKUPINA (ID, NAZEV_EXPEDICNI_SKUPINA, EXP_NAZEV_ZKRATKA, PORADI) VALUES (5, 'Lahvová vína', 'LV', 1)");
    ZaznamDialogu dialogy;
    std::unique_ptr<QWidget> w(VytvoritZboziView(nullptr, MC_CIS_ZBOZI));
    auto* o = static_cast<TFoZboziView*>(w.get());
    sModalnim([&] { o->Novy(); },
              [&](QDialog* d) {
                  auto* e = static_cast<TFoZboziEdit*>(d);
                  e->EdRadekA->setText("Ryzlink rýnský");
                  // keyClicks types like the user does. The field shows the comma as a dot, and
                  // the database returns the saved value as "12.5000".
                  QTest::keyClicks(e->EdCenaMj, "12,50");
                  EXPECT_EQ(e->EdCenaMj->text(), "12.50");
                  QTest::keyClicks(e->EdPrepocetNaLitry, "0,75");
                  EXPECT_EQ(e->CBExpSkupina->itemText(0), "Nedefinováno");
                  // Greater than 0 means the group is found and is not the placeholder at index 0.
                  EXPECT_TRUE(e->CBExpSkupina->findText("LV - Lahvová vína") > 0);
                  e->CBExpSkupina->setCurrentIndex(e->CBExpSkupina->findText("LV - Lahvová vína"));
                  EXPECT_EQ(e->CBSlevaIndex->count(), 3);
                  // Index 2 of three items is stored as ID_SLEVA_INDEX 3, which is checked after
                  // the save.
                  e->CBSlevaIndex->setCurrentIndex(2);
                  EXPECT_EQ(e->CBVychoziObal->itemText(0), "Nedefinováno");
                  EXPECT_EQ(e->CBDphIndex->itemText(0), "Nedefinováno");
                  EXPECT_GT(e->CBDphIndex->count(), 1);
                  // The colour button clears the colour of line A.
                  e->BarvaRadekA->nastavitBarvu(0x00ffff);
                  EXPECT_EQ(e->BaseMemTaEdit.hodnota("BARVA_RADEK_A").toInt(), 0x00ffff);
                  e->BtnVynulovatBarvuA->click();
                  EXPECT_TRUE(e->BaseMemTaEdit.jeNull("BARVA_RADEK_A"));
                  ulozit(d);
              });
    // The cast returns the stored value as text, so "12.5000" checks the stored scale as well as
    // the value.
    EXPECT_EQ(jedna("SELECT CAST(CENA_MJ AS VARCHAR(30)) FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink rýnský'").toString(), "12.5000");
    EXPECT_EQ(jedna("SELECT ID_EXP_SKUPINA FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink rýnský'").toInt(), 5);
    EXPECT_EQ(jedna("SELECT ID_SLEVA_INDEX FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink rýnský'").toInt(), 3);
    EXPECT_TRUE(jedna("SELECT BARVA_RADEK_A FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink rýnský'").isNull());
    // No messages at all means the save passed every check.
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

// Each wrong EAN-13 is refused with its own reason plus the general message. The editor stays open
// with all typing kept and the focus on the EAN field, and nothing is written. The right code and
// an empty field are both saved.
TEST_F(Ciselniky, GoodsEanRefusesAWrongCheckDigitAndKeepsTheTyping)
{
    ZaznamDialogu dialogy;
    std::unique_ptr<QWidget> w(VytvoritZboziView(nullptr, MC_CIS_ZBOZI));
    auto* o = static_cast<TFoZboziView*>(w.get());
    const int n0 = pocet("C_ZBOZI");
    sModalnim([&] { o->Novy(); },
              [&](QDialog* d) {
                  auto* e = static_cast<TFoZboziEdit*>(d);
                  e->EdRadekA->setText("Ryzlink vlašský");
                  struct Pripad {
                      const char* ean;
                      const char* zprava;
                  };
                  // Check digit by the EAN-13 rule for 859400123456: digits in odd places give
                  // 8+9+0+1+3+5 = 26, and even places give (5+4+0+2+4+6)×3 = 63. The sum is 89,
                  // and 10 − 9 = 1, so 8594001234561 is right. A final 8 is wrong, twelve digits
                  // lack the check digit, and the third code has a letter O among the digits.
                  const Pripad spatne[] = {
                      {"8594001234568", "EAN-13 „8594001234568“ má chybnou kontrolní číslici 8, správná je 1"},
                      {"859400123456", "EAN-13 „859400123456“ nemá kontrolní číslici, celý kód je 8594001234561"},
                      {"85940O1234561", "EAN-13 „85940O1234561“ smí obsahovat jen číslice"},
                  };
                  for (const Pripad& p : spatne) {
                      // Cleared so that each case compares only its own two messages.
                      dialogy.volani.clear();
                      e->EdEan13->setText(p.ean);
                      ulozit(d);
                      EXPECT_EQ(dialogy.texty(), (QStringList{p.zprava, "Záznam nevyhověl kontrolním procedurám  "}));
                      // ASSERT, because if the editor closed, the remaining steps would have no
                      // open dialog to work on.
                      ASSERT_TRUE(d->isVisible());
                      EXPECT_EQ(e->EdEan13->text(), p.ean);
                      EXPECT_EQ(e->EdRadekA->text(), "Ryzlink vlašský");
                      EXPECT_EQ(d->focusWidget(), e->EdEan13);
                  }
                  // No refused attempt inserted a row.
                  EXPECT_EQ(pocet("C_ZBOZI"), n0);
                  dialogy.volani.clear();
                  e->EdEan13->setText("8594001234561");
                  ulozit(d);
              });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    EXPECT_EQ(jedna("SELECT EAN13 FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink vlašský'").toString(), "8594001234561");
    // The list's current row is the record just saved.
    EXPECT_EQ(o->aktualniHodnota("EAN13").toString(), "8594001234561");
    // Empty is allowed.
    sModalnim([&] { o->Editovat(); },
              [&](QDialog* d) {
                  auto* e = static_cast<TFoZboziEdit*>(d);
                  EXPECT_EQ(e->EdEan13->text(), "8594001234561");
                  e->EdEan13->clear();
                  ulozit(d);
              });
    EXPECT_EQ(jedna("SELECT COALESCE(EAN13, '') FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink vlašský'").toString(), "");
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

// The goods list reuses one editor. Each opening must put the focus back on the card code field,
// whatever widget had it when the editor last closed.
TEST_F(Ciselniky, TheReusedEditorOpensWithTheFocusInItsFirstField)
{
    ZaznamDialogu dialogy;
    std::unique_ptr<QWidget> w(VytvoritZboziView(nullptr, MC_CIS_ZBOZI));
    auto* o = static_cast<TFoZboziView*>(w.get());
    QDialog* editor = nullptr;
    sModalnim([&] { o->Novy(); },
              [&](QDialog* d) {
                  // Kept to compare with the dialog of the second opening.
                  editor = d;
                  auto* e = static_cast<TFoZboziEdit*>(d);
                  EXPECT_EQ(d->focusWidget(), e->EdKodKarta);
                  // No button of the editor waits for an Enter as the default one.
                  EXPECT_FALSE(e->BarvaRadekA->isDefault());
                  // The user last worked lower down and left from the colour button.
                  e->EdPoradi->setFocus();
                  e->BarvaRadekA->setFocus();
                  EXPECT_EQ(d->focusWidget(), e->BarvaRadekA);
                  // No message is recorded, which the end of the test checks through dialogy.
                  QTest::keyClick(d, Qt::Key_Escape);   // nothing changed: closes without asking
                  EXPECT_FALSE(d->isVisible());
              });
    sModalnim([&] { o->Novy(); },
              [&](QDialog* d) {
                  auto* e = static_cast<TFoZboziEdit*>(d);
                  EXPECT_EQ(d, editor);   // the list keeps one editor
                  // ASSERT, because the typing below goes to whatever has the focus; a wrong focus
                  // would put "K 77" elsewhere.
                  ASSERT_EQ(d->focusWidget(), e->EdKodKarta);
                  // Typing lands in the card code; the space is a character, not a button press.
                  QTest::keyClicks(d->focusWidget(), "K 77");
                  EXPECT_EQ(e->EdKodKarta->text(), "K 77");
                  // The reused editor carries no colour over from the previous session.
                  EXPECT_TRUE(e->BaseMemTaEdit.jeNull("BARVA_RADEK_A"));
                  // Return moves the focus on to the EAN field instead of accepting the dialog.
                  QTest::keyClick(d->focusWidget(), Qt::Key_Return);
                  EXPECT_EQ(d->focusWidget(), e->EdEan13);
                  ulozit(d);
              });
    // Exactly one row has the typed card code and no colour.
    EXPECT_EQ(pocet("C_ZBOZI", "KOD_KARTA = 'K 77' AND BARVA_RADEK_A IS NULL"), 1);
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

// A record whose choices hold values the lists do not offer (a deleted bank
// account, a payment method typed elsewhere, a digit count above the list, a
// route or a role that no longer exists). Saving after a change of another
// field keeps every one of them, and each choice shows its value.
struct MimoSeznam {
    const char* jmeno;
    // Makes a new editor of the case's type; the test takes ownership of it.
    std::function<TFoBasedMemEdit*()> editor;
    const char* modul;
    const char* tabulka;
    // ID of the record the editor opens.
    int id;
    QStringList priprava;                                    // statements run before the editor is made
    const char* edit;                                        // the one field the user changes; nullptr: none
    // Text each combo box must show; "(hodnota N)" is how a combo shows an ID its list lacks.
    std::vector<std::pair<const char*, const char*>> volby;  // choice, text it shows
    // Values read back as text after the save. They include columns no combo shows, which must
    // keep the values loaded.
    std::vector<std::pair<const char*, const char*>> pole;   // column, value in the database after the save
};

// Each editor is opened directly on a record, as its list would open it, and the combo boxes are
// checked. One text field may be changed, and saving must write the stored values back unchanged.
TEST_F(Ciselniky, ChoicesKeepStoredValuesTheirListsDoNotHold)
{
    // The cases run in order on one database, so the second case reopens rule 1 after the first
    // one saved it. In the first case bank account 4 is made, referenced and then deleted, leaving
    // the rule pointing to an account the list no longer holds.
    const MimoSeznam pripady[] = {
        {"dokladové pravidlo",
         [] { return new TFoDokladovaPravidlaEdit; },
         MC_CIS_OBECNE,
         "C_PRAVIDLA_DOKLADU",
         1,
         {"INSERT INTO C_BANKOVNI_UCTY (ID, ZKRATKA_BU) VALUES (4, 'Zrušený')",
          "UPDATE C_PRAVIDLA_DOKLADU SET ZPUSOB_UHRADY = 'Dobírka', ID_BANKOVNI_UCET = 4 WHERE ID = 1",
          "DELETE FROM C_BANKOVNI_UCTY WHERE ID = 4"},
         "EdUvodniText",
         {{"CBPocetCifer", "5"}, {"CBZpusobUhrady", "Dobírka"}, {"CBBankovniUcet", "(hodnota 4)"}},
         {{"POCET_CIFER", "5"}, {"ZPUSOB_UHRADY", "Dobírka"}, {"ID_BANKOVNI_UCET", "4"}, {"ID_MODUL", "1"},
          {"DOKLAD_PREFIX", "FV"}}},
        {"dokladové pravidlo beze změny",
         [] { return new TFoDokladovaPravidlaEdit; },
         MC_CIS_OBECNE,
         "C_PRAVIDLA_DOKLADU",
         1,
         {"UPDATE C_PRAVIDLA_DOKLADU SET POCET_CIFER = 12, ID_MODUL = 99 WHERE ID = 1"},
         nullptr,
         {{"CBPocetCifer", "12"}, {"CBModul", "(hodnota 99)"}},
         {{"POCET_CIFER", "12"}, {"ID_MODUL", "99"}}},
        {"zboží",
         [] { return new TFoZboziEdit; },
         MC_CIS_ZBOZI,
         "C_ZBOZI",
         31,
         {"INSERT INTO C_ZBOZI (ID, RADEK_A, DPH_INDEX, ID_VYCHOZI_OBAL, ID_EXP_SKUPINA, ID_SLEVA_INDEX) "
          "VALUES (31, 'Rulandské šedé', 9, 77, 66, 7)"},
         "EdRadekA",
         {{"CBDphIndex", "(hodnota 9)"}, {"CBVychoziObal", "(hodnota 77)"}, {"CBExpSkupina", "(hodnota 66)"},
          {"CBSlevaIndex", "(hodnota 7)"}},
         {{"DPH_INDEX", "9"}, {"ID_VYCHOZI_OBAL", "77"}, {"ID_EXP_SKUPINA", "66"}, {"ID_SLEVA_INDEX", "7"}}},
        {"obal",
         [] { return new TFoObalyEdit; },
         MC_CIS_OBECNE,
         "C_OBALY",
         32,
         {"INSERT INTO C_OBALY (ID, OBAL_NAZEV, ID_VYCHOZ_UZAVER) VALUES (32, 'Lahev 0,75', 55)"},
         "EdObalNazev",
         {{"CBVychoziUzaver", "(hodnota 55)"}},
         {{"ID_VYCHOZ_UZAVER", "55"}}},
        {"finanční pohyb",
         [] { return new TFoFinDruhPohybEdit; },
         MC_CIS_OBECNE,
         "C_FIN_POHYBY",
         33,
         {"INSERT INTO C_FIN_POHYBY (ID, TYP_POHYB, KOD_POHYB, NAZEV_POHYB) VALUES (33, 3, 'PR', 'Převod')"},
         "EdText",
         {{"CBTyp", "(hodnota 3)"}},
         {{"TYP_POHYB", "3"}}},
        {"odběrné místo",
         [] { return new TFoAdresarRowsEdit; },
         MC_CIS_ADRESAR,
         "C_ADRESAR_ROWS",
         34,
         {"INSERT INTO C_ADRESAR (ID, OBCHODNI_JMENO) VALUES (34, 'Vinotéka U Zámku')",
          "INSERT INTO C_ADRESAR_ROWS (ID, ID_HEAD, ID_TYP_ZAZNAM, OBCHODNI_JMENO_OM, ID_TRASA_ROZVOZU, ID_TRASA_ROZVOZU_2, "
          "ID_VYCHOZI_UZAVER) VALUES (34, 34, 3, 'Sklad Mikulov', 12, 13, 14)"},
         "EdObecOm",
         {{"CbTypZaznam", "(hodnota 3)"}, {"CbTrasa1", "(hodnota 12)"}, {"CbTrasa2", "(hodnota 13)"},
          {"CbVychoziUzaver", "(hodnota 14)"}},
         {{"ID_TYP_ZAZNAM", "3"}, {"ID_TRASA_ROZVOZU", "12"}, {"ID_TRASA_ROZVOZU_2", "13"}, {"ID_VYCHOZI_UZAVER", "14"}}},
        {"uživatel",
         [] { return new TFoCisUzivateleEdit; },
         MC_NASTAVENI_PRAV,
         "C_USERS",
         35,
         {"INSERT INTO C_USERS (ID, NAME_USER, LOGIN_USER, PASSWORD_USER, ID_ROLE_USERS) "
          "SELECT 35, 'Jana', 'jana', PASSWORD_USER, 77 FROM C_USERS WHERE ID = 1"},
         "EdJmeno",
         {{"CbRole", "(hodnota 77)"}},
         {{"ID_ROLE_USERS", "77"}}},
    };
    for (const MimoSeznam& p : pripady) {
        SCOPED_TRACE(p.jmeno);
        // Runs before the editor exists, so its lists are filled from the database in its final
        // state.
        for (const QString& sql : p.priprava) dm->db().ProvestPrikaz(sql);
        ZaznamDialogu dialogy;
        std::unique_ptr<TFoBasedMemEdit> e(p.editor());
        // Opened as a list opens its editor on a record.
        e->FormModulCodeNameEdit = p.modul;
        // Edit mode of an existing record; together with the loaded record this matches a list
        // opening its editor.
        e->ModZaznamu = TCisEditMode::EmEdit;
        e->IsNewRec = false;
        // Loads the record into the editor's in-memory record before exec, which fills the fields
        // from it.
        dm->db().NacistZaznam(e->BaseMemTaEdit, QString("SELECT * FROM %1 WHERE ID = :ID").arg(p.tabulka), {{"ID", p.id}});
        sModalnim([&] { e->exec(); },
                  [&](QDialog* d) {
                      for (const auto& [jmeno, text] : p.volby) {
                          auto* c = d->findChild<QComboBox*>(jmeno);
                          ASSERT_NE(c, nullptr) << jmeno;
                          EXPECT_EQ(c->currentText(), QString::fromUtf8(text)) << jmeno;
                      }
                      // Cases with edit set to nullptr save without any change.
                      if (p.edit) d->findChild<TKDBEditTarn*>(p.edit)->setText("Změněno");
                      ulozit(d);
                  });
        // The save accepted the dialog.
        EXPECT_EQ(e->result(), QDialog::Accepted);
        EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
        for (const auto& [sloupec, hodnota] : p.pole)
            EXPECT_EQ(jedna(QString("SELECT %1 FROM %2 WHERE ID = %3").arg(sloupec, p.tabulka).arg(p.id)).toString(),
                      QString::fromUtf8(hodnota))
                << sloupec;
        if (p.edit) {
            // The column is taken from the field itself, so the cases need not name it.
            const QString sloupec = e->findChild<TKDBEditTarn*>(p.edit)->pole();
            EXPECT_EQ(jedna(QString("SELECT %1 FROM %2 WHERE ID = %3").arg(sloupec, p.tabulka).arg(p.id)).toString(), "Změněno");
        }
    }
}

// One editor is reopened on the same record. A choice the user makes is written, and a value
// outside the list is offered as an extra item that can be left and chosen again.
TEST_F(Ciselniky, AChoiceTheUserMakesIsWrittenAndTheOutsideValueCanBeChosenBack)
{
    dm->db().ProvestPrikaz("UPDATE C_PRAVIDLA_DOKLADU SET ZPUSOB_UHRADY = 'Dobírka' WHERE ID = 1");
    ZaznamDialogu dialogy;
    TFoDokladovaPravidlaEdit e;
    e.FormModulCodeNameEdit = MC_CIS_OBECNE;
    // Reloads row 1 into the reused editor before each opening, so it shows the database as it is
    // now, including changes made between openings.
    auto otevrit = [&](auto prace) {
        dm->db().NacistZaznam(e.BaseMemTaEdit, "SELECT * FROM C_PRAVIDLA_DOKLADU WHERE ID = 1", {});
        sModalnim([&] { e.exec(); }, prace);
    };
    // "Doplnit na počet" offers up to ten digits; the arrow key chooses the next.
    otevrit([&](QDialog* d) {
        // Ten items with "10" last. Down picks the item after the stored one, and "6" is what gets
        // saved.
        EXPECT_EQ(e.CBPocetCifer->count(), 10);
        EXPECT_EQ(e.CBPocetCifer->itemText(9), "10");
        QTest::keyClick(e.CBPocetCifer, Qt::Key_Down);
        EXPECT_EQ(e.CBPocetCifer->currentText(), "6");
        // "Dobírka" is offered beside the list's methods until another is chosen.
        EXPECT_EQ(e.CBZpusobUhrady->count(), 4);
        QTest::keyClick(e.CBZpusobUhrady, Qt::Key_Home);
        EXPECT_EQ(e.CBZpusobUhrady->currentText(), "Převodním příkazem");
        ulozit(d);
    });
    // Both choices made by key were written.
    EXPECT_EQ(jedna("SELECT POCET_CIFER FROM C_PRAVIDLA_DOKLADU WHERE ID = 1").toInt(), 6);
    EXPECT_EQ(jedna("SELECT ZPUSOB_UHRADY FROM C_PRAVIDLA_DOKLADU WHERE ID = 1").toString(), "Převodním příkazem");

    // The next record's value outside the list replaces the previous one's item.
    dm->db().ProvestPrikaz("UPDATE C_PRAVIDLA_DOKLADU SET ZPUSOB_UHRADY = 'Kartou' WHERE ID = 1");
    otevrit([&](QDialog* d) {
        // Still four items: "Kartou" took the extra item's place instead of being added next to
        // "Dobírka".
        EXPECT_EQ(e.CBZpusobUhrady->count(), 4);
        EXPECT_EQ(e.CBZpusobUhrady->currentText(), "Kartou");
        // Chosen away and back: the stored text is written again.
        QTest::keyClick(e.CBZpusobUhrady, Qt::Key_Home);
        // End reaches the extra item, so the outside value sits last in the list.
        QTest::keyClick(e.CBZpusobUhrady, Qt::Key_End);
        EXPECT_EQ(e.CBZpusobUhrady->currentText(), "Kartou");
        ulozit(d);
    });
    EXPECT_EQ(jedna("SELECT ZPUSOB_UHRADY FROM C_PRAVIDLA_DOKLADU WHERE ID = 1").toString(), "Kartou");
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

// Fixture for the goods pick. The pick-mode test counts 2 rows in C_ZBOZI, so these two rows with
// known IDs are the table's only rows.
class VyberZbozi : public Ciselniky {
protected:
    void SetUp() override
    {
        Ciselniky::SetUp();
        dm->db().ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, RADEK_B, KOD_MJ, CENA_MJ, DPH_INDEX, ID_EXP_SKUPINA, OBVYKLY_POCET_MJ) "
                               "VALUES (1, 'K1', 'Müller Thurgau', 'jakostní', 'ks', 89.9, 1, 2, 6)");
        // Row 2 leaves RADEK_B, ID_EXP_SKUPINA and OBVYKLY_POCET_MJ unset, which shows how empty
        // columns are handed over.
        dm->db().ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, KOD_MJ, CENA_MJ, DPH_INDEX) "
                               "VALUES (2, 'K2', 'Frankovka', 'l', 120.5, 2)");
    }
};

// In pick mode only the take-over command is enabled, and the record commands do nothing, not even
// show a message. Return accepts the dialog on the current row, whose values PrevzitZbozi copies.
TEST_F(VyberZbozi, PickModeRefusesTheRecordCommandsAndEnterChooses)
{
    ZaznamDialogu dialogy;
    TFoZboziView o;
    o.FormModulCodeNameView = MC_CIS_ZBOZI;
    // Must come before the enabled checks, since it sets which commands the pick allows.
    o.NastavitVyber();
    EXPECT_TRUE(o.akce("ActPrevzitZaznam")->isEnabled());
    for (const char* a : {"ActCopyZaznamInNew", "ActDeleteZaznam", "ActNewZaznam", "ActOpenEditForm"})
        EXPECT_FALSE(o.akce(a)->isEnabled()) << a;
    // Selects the second row by its ID, in column 1.
    o.ViewDataGridMain->setCurrentIndex(o.BaseDataSet->index(o.BaseDataSet->najdiId(2), 1));
    // None of them opens an editor or asks anything.
    o.Novy();
    o.Kopirovat();
    o.Editovat();
    o.Smazat();
    // None of the four calls opened an editor or a question.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(dialogy.volani.isEmpty());
    EXPECT_EQ(pocet("C_ZBOZI"), 2);

    QTest::keyClick(o.ViewDataGridMain, Qt::Key_Return);
    EXPECT_EQ(o.result(), QDialog::Accepted);
    // Filled from the list's current row after the dialog was accepted.
    TInfoCZbozi z;
    PrevzitZbozi(o, z);
    EXPECT_EQ(z.IdZbozi, 2);
    EXPECT_EQ(z.KodKarta, "K2");
    EXPECT_EQ(z.Radek_A, "Frankovka");
    // Unset columns come over as empty text, 0 and a zero quantity.
    EXPECT_EQ(z.Radek_B, "");
    EXPECT_EQ(z.KodMj, "l");
    EXPECT_EQ(z.DphIndex, 2);
    EXPECT_EQ(z.IdExpSkupina, 0);
    // The price comes as text with four decimals; the quantity in the next test has three.
    EXPECT_EQ(z.CenaMj.toString(), "120.5000");
    EXPECT_TRUE(z.ObvyklyPohybMnozstvi.isZero());   // no usual quantity: 0
}

// VybratZbozi opens the goods list as a modal pick with the caller's condition and filter text,
// and returns true only when a row is chosen. It checks the view right before opening.
TEST_F(VyberZbozi, ChoosingGoodsForADocument)
{
    ZaznamDialogu dialogy;
    TInfoCZbozi z;
    bool vybrano = false;
    // The caller's condition limits the list; Enter takes the row.
    sModalnim([&] { vybrano = VybratZbozi(z, "ID = 1", "Müller"); },
              [&](QDialog* d) {
                  auto* o = static_cast<TFoZboziView*>(d);
                  EXPECT_EQ(o->BaseDataSet->rowCount(), 1);
                  EXPECT_EQ(o->findChild<QComboBox*>("CBFiltrText")->currentText(), "Müller");
                  EXPECT_FALSE(o->akce("ActNewZaznam")->isEnabled());
                  QTest::keyClick(o->ViewDataGridMain, Qt::Key_Return);
              });
    ASSERT_TRUE(vybrano);
    EXPECT_EQ(z.IdZbozi, 1);
    EXPECT_EQ(z.Radek_A, "Müller Thurgau");
    EXPECT_EQ(z.Radek_B, "jakostní");
    EXPECT_EQ(z.IdExpSkupina, 2);
    EXPECT_EQ(z.CenaMj.toString(), "89.9000");
    EXPECT_EQ(z.ObvyklyPohybMnozstvi.toString(), "6.000");

    // Closing without choosing hands nothing over.
    TInfoCZbozi nic;
    // Rejecting returns false and leaves the record as it was, with IdZbozi 0.
    sModalnim([&] { vybrano = VybratZbozi(nic, QString(), QString()); }, [](QDialog* d) { d->reject(); });
    EXPECT_FALSE(vybrano);
    EXPECT_EQ(nic.IdZbozi, 0);

    // Without the view right of goods: the message, no window.
    zakazat(MC_CIS_ZBOZI, AC_VIEW_REC);
    // Called directly, not through the modal helper. With the view right withdrawn, it shows a
    // message naming the module and returns false.
    EXPECT_FALSE(VybratZbozi(nic, QString(), QString()));
    EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte právo k prohlížení požadovaného objektu (MC_CIS_ZBOZI)"});
}

// The grape varieties are the user's: a new one goes after the last, a name
// another variety bears is refused with the typing kept, a variety that a
// vineyard names is not deleted, an unused one is.
TEST_F(Ciselniky, GrapeVarietiesAreKeptInTheirCodebook)
{
    ZaznamDialogu dialogy;
    std::unique_ptr<QWidget> w(VytvoritOdrudyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoBasedView*>(w.get());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->windowTitle(), "Odrůdy");
    // The database copy holds 20 varieties, and the first row follows the codebook's order.
    ASSERT_EQ(o->BaseDataSet->rowCount(), 20);
    EXPECT_EQ(o->aktualniHodnota("NAZEV_ODRUDA").toString(), "Müller Thurgau");   // in the codebook's order
    // Works in the variety editor: it types a name and an abbreviation and saves. With zavrit, a
    // refused save leaves the editor open, so the lambda checks the typed name stayed, prepares
    // Yes for the close question and rejects. Everything is captured by value except the recorder,
    // so the returned lambda stays valid after napsat returns.
    auto napsat = [&](const QString& nazev, const QString& zkratka, bool zavrit) {
        return [=, &dialogy](QDialog* e) {
            EXPECT_EQ(e->windowTitle(), "Úprava odrůdy");
            e->findChild<TKDBEditTarn*>("EdNazevOdrudy")->setText(nazev);
            e->findChild<TKDBEditTarn*>("EdZkratkaOdrudy")->setText(zkratka);
            ulozit(e);
            if (zavrit && e->isVisible()) {
                EXPECT_EQ(e->findChild<TKDBEditTarn*>("EdNazevOdrudy")->text(), nazev);   // the typing stays
                dialogy.odpovedi = {Odpoved::Ano};
                e->reject();
            }
        };
    };
    sModalnim([&] { o->Novy(); }, napsat("Hibernal", "HI", false));
    // A new variety is placed after the last one; with 20 rows it gets PORADI 21.
    EXPECT_EQ(jedna("SELECT PORADI FROM C_ODRUDY WHERE NAZEV_ODRUDA = 'Hibernal' AND ZKRATKA_ODRUDA = 'HI'").toInt(), 21);
    EXPECT_EQ(o->aktualniHodnota("NAZEV_ODRUDA").toString(), "Hibernal");
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();

    // Outer spaces and letter case do not make a new name: " ryzlink RÝNSKÝ " matches the existing
    // variety, and the message names it as stored. Empty and spaces-only names are refused as
    // missing.
    for (const char* jmeno : {" ryzlink RÝNSKÝ ", "", "   "}) {
        SCOPED_TRACE(jmeno);
        dialogy.volani.clear();
        sModalnim([&] { o->Novy(); }, napsat(QString::fromUtf8(jmeno), "X", true));
        // Index 0 is the refusal; the close question follows it.
        ASSERT_GE(dialogy.texty().size(), 1);
        EXPECT_EQ(dialogy.texty()[0], QString::fromUtf8(QString::fromUtf8(jmeno).trimmed().isEmpty()
                                                          ? "Název odrůdy musí být vyplněn."
                                                          : "Odrůda \"Ryzlink rýnský\" už v číselníku je."));
        EXPECT_EQ(pocet("C_ODRUDY"), 21);
    }
    // A copy keeps the name until the user gives it another.
    dialogy.volani.clear();
    // The copy carries the name over, so saving it unchanged is refused as a duplicate.
    sModalnim([&] { o->Kopirovat(); }, napsat("Hibernal", "HI", true));
    EXPECT_EQ(dialogy.texty()[0], "Odrůda \"Hibernal\" už v číselníku je.");
    sModalnim([&] { o->Kopirovat(); }, napsat("Hibernal klon 2", "H2", false));
    EXPECT_EQ(pocet("C_ODRUDY"), 22);
    // Edit renames the current record, the copy just saved, so the count stays 22.
    sModalnim([&] { o->Editovat(); }, napsat("Hibernal klon 3", "H3", false));
    EXPECT_EQ(pocet("C_ODRUDY", "NAZEV_ODRUDA = 'Hibernal klon 3'"), 1);
    EXPECT_EQ(pocet("C_ODRUDY"), 22);

    // Deleting: a variety a vineyard names stays, an unused one goes.
    dm->db().ProvestPrikaz("INSERT INTO VINICE_HEAD (ID, ID_ODRUDA, VINICE_NAZEV) VALUES (1, 5, 'Pod Sklepem')");
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(5), 1));
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ano};
    o->Smazat();
    // Only the refusal is shown: no delete question comes first, although a Yes was prepared.
    EXPECT_EQ(dialogy.texty(), QStringList{"Odrůdu \"Sauvignon\" nelze smazat, uvádějí ji vinice nebo oborové štítky."});
    EXPECT_EQ(pocet("C_ODRUDY", "ID = 5"), 1);
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(6), 1));
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ano};
    o->Smazat();
    // An unused variety gets the usual question and is deleted after Yes.
    EXPECT_EQ(dialogy.texty(), QStringList{"Smazat položku s názvem \"Chardonnay\"  ?"});
    EXPECT_EQ(pocet("C_ODRUDY", "ID = 6"), 0);
    EXPECT_EQ(pocet("C_ODRUDY"), 21);
}

// The pick other windows use (a vineyard's or a label's variety): it opens
// on the variety given, Enter chooses and hands over its ID and name;
// closing hands over nothing; without the view right it only says so.
TEST_F(Ciselniky, PickingAGrapeVarietyHandsOverItsId)
{
    // Installs the codebook picks before VybratOdruduZeSeznamu is used.
    InstalovatVyberyCiselniku();
    ZaznamDialogu dialogy;
    // The pick opens on the row with this ID. On a choice, id and nazev receive the chosen row's
    // ID and name; otherwise both keep their values.
    int id = 3;
    QString nazev = "beze změny";
    bool vybrano = false;
    sModalnim([&] { vybrano = VybratOdruduZeSeznamu(nullptr, id, &nazev); },
              [&](QDialog* d) {
                  auto* o = qobject_cast<TFoOdrudyView*>(d);
                  ASSERT_NE(o, nullptr);
                  EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 3);
                  for (const char* a : {"ActCopyZaznamInNew", "ActDeleteZaznam", "ActNewZaznam", "ActOpenEditForm"})
                      EXPECT_FALSE(o->akce(a)->isEnabled()) << a;
                  // Both commands are refused silently, and the pick stays the active modal
                  // window.
                  o->Novy();
                  o->Smazat();
                  EXPECT_EQ(QApplication::activeModalWidget(), d);
                  QTest::keyClick(o->ViewDataGridMain, Qt::Key_Down);
                  // Moving to another row does not enable editing.
                  EXPECT_FALSE(o->akce("ActOpenEditForm")->isEnabled());
                  QTest::keyClick(o->ViewDataGridMain, Qt::Key_Return);
              });
    ASSERT_TRUE(vybrano);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(nazev, "Ryzlink vlašský");
    // The refused commands added nothing.
    EXPECT_EQ(pocet("C_ODRUDY"), 20);
    EXPECT_TRUE(dialogy.volani.isEmpty());

    sModalnim([&] { vybrano = VybratOdruduZeSeznamu(nullptr, id, &nazev); }, [](QDialog* d) { d->reject(); });
    EXPECT_FALSE(vybrano);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(nazev, "Ryzlink vlašský");

    zakazat(MC_CIS_OBECNE, AC_VIEW_REC);
    // Called without the name pointer. With the view right gone it returns false after the
    // message, and id keeps 4.
    EXPECT_FALSE(VybratOdruduZeSeznamu(nullptr, id));
    EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte právo k prohlížení požadovaného objektu (MC_CIS_OBECNE)"});
    EXPECT_EQ(id, 4);
}

// The parameter editor shows the stored parameters with the company name and ID read-only. It
// saves changes into PARAM_GLOBAL and into dm->parametry at once, and leaves the columns it does
// not show alone. It reloads dm->parametry even when closed without saving.
TEST_F(Ciselniky, ParameterEditorSavesAndTheProgramSeesItAtOnce)
{
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství U Sklepa', IU_ICO = '12345678', "
                           "IU_DIC = 'CZ12345678', DPH_SAZBA_ZAKLADNI = 21 WHERE ID = 1");
    // Loads parameter row "1" so that dm->parametry holds rate 21 under index 1 before the editor
    // runs.
    ASSERT_TRUE(NacistGlobalniParametry(dm->db(), "1", dm->parametry));
    ASSERT_EQ(SazbaDphPodleIndexu(dm->parametry, 1), 21);
    ZaznamDialogu dialogy;
    std::unique_ptr<QWidget> w(VytvoritParametry(nullptr, MC_CIS_OBECNE));
    auto* e = qobject_cast<TFoParamGlobalEdit*>(w.get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Úprava parametrů");
    sModalnim([&] { e->exec(); },
              [&](QDialog*) {
                  EXPECT_EQ(e->EdObchodniJmeno->text(), "Vinařství U Sklepa");
                  EXPECT_EQ(e->EdIco->text(), "12345678");
                  EXPECT_FALSE(e->EdObchodniJmeno->isEnabled());
                  EXPECT_FALSE(e->EdIco->isEnabled());
                  ASSERT_EQ(e->Zalozky->count(), 3);
                  EXPECT_EQ(e->Zalozky->tabText(0), "Firma ");
                  EXPECT_EQ(e->Zalozky->tabText(1), "Základní nastavení");
                  EXPECT_EQ(e->Zalozky->tabText(2), "Fakturační nastavení ");
                  EXPECT_EQ(e->EdHeslo->echoMode(), QLineEdit::Password);
                  EXPECT_EQ(e->EdDphZakladni->text(), "21");
                  // SazbaDphPodleIndexu with index 1 reads this base rate, which is checked as 15
                  // after the save.
                  e->EdDphZakladni->setText("15");
                  // Ten reports and ten visible items, so the whole list shows without scrolling.
                  ASSERT_EQ(e->CBVychoziReport->count(), 10);
                  EXPECT_EQ(e->CBVychoziReport->maxVisibleItems(), 10);
                  // The chosen report is stored as its ID, 63, both in the database and in
                  // dm->parametry.
                  e->CBVychoziReport->setCurrentIndex(e->CBVychoziReport->findText("Uživ. faktura č.3 (netiskne)"));
                  e->EdCestaLogo1->setText("/data/logo.png");
                  e->EdVystavil->setText("Jana Nováková");
                  e->EdObec->setText("Valtice");
                  ulozit(e);
              });
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_EQ(SazbaDphPodleIndexu(dm->parametry, 1), 15);
    EXPECT_EQ(dm->parametry.FaIdVychoziReport, 63);
    EXPECT_EQ(dm->parametry.CestaLogo1, "/data/logo.png");
    EXPECT_EQ(dm->parametry.FirmaObec, "Valtice");
    EXPECT_EQ(jedna("SELECT FA_ID_VYCHOZI_REPORT FROM PARAM_GLOBAL WHERE ID = 1").toInt(), 63);
    EXPECT_EQ(jedna("SELECT DO_JMENO_VYSTAVIL FROM PARAM_GLOBAL WHERE ID = 1").toString(), "Jana Nováková");
    // What the editor does not show stays as it was.
    EXPECT_EQ(jedna("SELECT IU_DIC FROM PARAM_GLOBAL WHERE ID = 1").toString(), "CZ12345678");
    EXPECT_EQ(jedna("SELECT IU_OBCHODNI_JMENO FROM PARAM_GLOBAL WHERE ID = 1").toString(), "Vinařství U Sklepa");
    // Saving updated the single row instead of inserting another.
    EXPECT_EQ(pocet("PARAM_GLOBAL"), 1);
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();

    // Closed without saving, it still reloads: a change made elsewhere is seen.
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET DPH_SAZBA_SNIZENA_1 = 12 WHERE ID = 1");
    std::unique_ptr<QWidget> w2(VytvoritParametry(nullptr, MC_CIS_OBECNE));
    auto* e2 = static_cast<QDialog*>(w2.get());
    // The editor was rejected, yet dm->parametry shows the change made in the database.
    sModalnim([&] { e2->exec(); }, [](QDialog* d) { d->reject(); });
    EXPECT_EQ(SazbaDphPodleIndexu(dm->parametry, 2), 12);
}

// Each codebook command of the main window is enabled, bears its menu text, and opens a modal list
// or editor with the right title. The module is checked on whichever of the two base types the
// window has.
TEST_F(Ciselniky, TheMainWindowOpensEachCodebookAndTheParameters)
{
    // Built on the fixture's data module, so it uses the logged-in user's rights.
    TFoMain hlavni(*dm);
    struct Prikaz {
        const char* akce;
        const char* text;
        const char* titulek;
        const char* modul;
    };
    const Prikaz prikazy[] = {
        {"ActCisZboziView", "Zboží pro průvodní doklady a fakturaci", "Zboží ", "MC_CIS_ZBOZI"},
        {"ActCisMerneJednotkyView", "Měrné jednotky", "Měrné jednotky", "MC_CIS_OBECNE"},
        {"ActCisExpedicniSkupiny", "Expediční skupiny", "Expediční skupiny", "MC_CIS_OBECNE"},
        {"ActCisZakazkaView", "Zakázky", "Zakázky", "MC_CIS_OBECNE"},
        {"ActObaly", "Druhy obalů a distribučních balení", "Distribuční balení a obaly", "MC_CIS_OBECNE"},
        {"ActCisOdrudy", "Odrůdy", "Odrůdy", "MC_CIS_OBECNE"},
        {"ActCisBankovniUcty", "Bankovní účty", "Bankovní účty", "MC_CIS_OBECNE"},
        {"ActCisDokladovaPravidla", "Dokladová pravidla", "Dokladová pravidla", "MC_CIS_OBECNE"},
        {"ActCisFinDruhPohView", "Finanční druhy pohybů", "Finanční pohyby", "MC_CIS_OBECNE"},
        {"ActParamGlobal", "Parametry", "Úprava parametrů", "MC_CIS_OBECNE"},
    };
    for (const Prikaz& p : prikazy) {
        SCOPED_TRACE(p.akce);
        QAction* a = hlavni.akce(p.akce);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        EXPECT_EQ(a->text(), QString::fromUtf8(p.text));
        bool otevreno = false;
        sModalnim([&] { a->trigger(); },
                  [&](QDialog* w) {
                      otevreno = true;
                      EXPECT_EQ(w->windowTitle(), QString::fromUtf8(p.titulek));
                      if (auto* v = qobject_cast<TFoBasedView*>(w)) EXPECT_EQ(v->FormModulCodeNameView, p.modul);
                      else if (auto* e = qobject_cast<TFoBasedMemEdit*>(w)) EXPECT_EQ(e->FormModulCodeNameEdit, p.modul);
                      else ADD_FAILURE() << "neither a list nor an editor";
                      // Rejected so that the next command starts with no modal window open.
                      w->reject();
                  });
        EXPECT_TRUE(otevreno);
    }
    // Without the view right of goods the command only says so.
    zakazat(MC_CIS_ZBOZI, AC_VIEW_REC);
    // The recorder is made after the right is withdrawn. The command only shows the message and
    // opens nothing, so it is triggered directly.
    ZaznamDialogu dialogy;
    hlavni.akce("ActCisZboziView")->trigger();
    EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte právo k prohlížení požadovaného objektu (MC_CIS_ZBOZI)"});
}

// A Czech account typed as number and bank code is saved with its IBAN (the
// invoice's QR payment reads it); a typed IBAN with wrong check digits is
// refused with the reason, the typing stays, and the IBAN cleared is filled
// in from the number.
TEST_F(Ciselniky, BankAccountGetsItsIbanAndAWrongOneIsRefused)
{
    ZaznamDialogu dialogy;
    std::unique_ptr<QWidget> w(VytvoritBankovniUctyView(nullptr, MC_CIS_OBECNE));
    auto* o = qobject_cast<TFoBasedView*>(w.get());
    ASSERT_NE(o, nullptr);
    // Typed field after field, Enter moving on.
    auto napsat = [](QDialog* d, const QStringList& hodnoty) {
        for (const QString& h : hodnoty) {
            if (!h.isEmpty()) QTest::keyClicks(d->focusWidget(), h);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        }
    };
    sModalnim([&] { o->Novy(); },
              [&](QDialog* d) {
                  auto* e = static_cast<TFoBankovniUcetEdit*>(d);
                  ASSERT_EQ(d->focusWidget(), e->EdZkratkaBu);
                  // Short name, account number, bank code and bank name; after the fourth Return
                  // the focus is on the IBAN field.
                  napsat(d, {"FIO", "2501234568", "2010", QStringLiteral("Fio banka")});
                  EXPECT_EQ(d->focusWidget(), e->EdIban);
                  ulozit(d);
                  EXPECT_FALSE(d->isVisible());
              });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    // Built from bank code 2010, the prefix padded to six zeros and the number padded to ten
    // digits, giving CZ46 2010 000000 2501234568 grouped by four.
    EXPECT_EQ(jedna("SELECT IBAN_BU FROM C_BANKOVNI_UCTY WHERE ZKRATKA_BU = 'FIO'").toString(),
              "CZ46 2010 0000 0025 0123 4568");
    EXPECT_EQ(jedna("SELECT CISLO_BU || '/' || KOD_BU FROM C_BANKOVNI_UCTY WHERE ZKRATKA_BU = 'FIO'").toString(),
              "2501234568/2010");

    const int n = pocet("C_BANKOVNI_UCTY");
    sModalnim([&] { o->Novy(); },
              [&](QDialog* d) {
                  auto* e = static_cast<TFoBankovniUcetEdit*>(d);
                  // The bank name is skipped, and an IBAN is typed whose last groups match account
                  // 19-2000145399 at bank 0800 but whose check digits are 64. The IBAN saved at
                  // the end has 65.
                  napsat(d, {"KB", "19-2000145399", "0800", "", "CZ64 0800 0000 1920 0014 5399"});
                  ulozit(d);
                  ASSERT_TRUE(d->isVisible()) << "a wrong IBAN was saved";
                  ASSERT_FALSE(dialogy.texty().isEmpty());
                  // The reason quotes the typed IBAN; startsWith is used because more text may
                  // follow.
                  EXPECT_TRUE(dialogy.texty().first().startsWith(
                      QStringLiteral("IBAN „CZ64 0800 0000 1920 0014 5399“ není platný: nesouhlasí jeho kontrolní číslice.")))
                      << dialogy.texty().join("|").toStdString();
                  EXPECT_EQ(e->EdIban->text(), "CZ64 0800 0000 1920 0014 5399");
                  EXPECT_EQ(e->EdCisloBu->text(), "19-2000145399");
                  // A wrong account number is refused the same way.
                  dialogy.volani.clear();
                  // The IBAN is cleared so that it is derived from the number again rather than
                  // checked against it.
                  e->EdIban->clear();
                  e->EdCisloBu->clear();
                  QTest::keyClicks(e->EdCisloBu, "19-2000145398");
                  ulozit(d);
                  ASSERT_TRUE(d->isVisible());
                  ASSERT_FALSE(dialogy.texty().isEmpty());
                  // The message quotes the number without its "19-" prefix.
                  EXPECT_TRUE(dialogy.texty().first().startsWith(QStringLiteral("Číslo účtu „2000145398“ není platné")))
                      << dialogy.texty().join("|").toStdString();
                  dialogy.volani.clear();
                  e->EdCisloBu->clear();
                  QTest::keyClicks(e->EdCisloBu, "19-2000145399");
                  ulozit(d);
                  // With the right number and an empty IBAN, the save passes and closes the
                  // editor.
                  EXPECT_FALSE(d->isVisible());
              });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    // Only the one KB account was added, despite the refused saves.
    EXPECT_EQ(pocet("C_BANKOVNI_UCTY"), n + 1);
    EXPECT_EQ(jedna("SELECT IBAN_BU FROM C_BANKOVNI_UCTY WHERE ZKRATKA_BU = 'KB'").toString(),
              "CZ65 0800 0000 1920 0014 5399");
}

} // namespace
