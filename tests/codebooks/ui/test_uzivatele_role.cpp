// Users, roles and issuers: their lists and editors offscreen on a real
// database, driven by object name as the user would.

#include "ModalniOkno.h"
#include "OmezenyUzivatel.h"
#include "TestDb.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "codebooks/ui/CisRole.h"
#include "codebooks/ui/CisUzivatele.h"
#include "codebooks/ui/CisVystavce.h"
#include "data/Databaze.h"
#include "data/Heslo.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Fixture for every test below: a fresh test database, a temporary program folder whose
// BIN/param.ini points at it, and a TDM1 logged in as admin with the admin role's rights loaded.
// The members are declared db, program, slozka, dm, so dm is destroyed first, before the folder
// and database it uses.
class Spravce : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TDM1 is handed this folder and reads param.ini from it, so the folder and file must
        // exist before dm is built.
        slozka = program.path() + "/BIN/";
        QDir().mkpath(slozka);
        QFile ini(slozka + "param.ini");
        ini.open(QIODevice::WriteOnly);
        // PATH takes the test database's file, so dm connects to the same database that hodnota
        // and the other helpers read back.
        ini.write(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(db.cesta()).toUtf8());
        ini.close();
        // Built only after the ini above is closed, so its contents are on disk when TDM1 looks
        // for them.
        dm = std::make_unique<TDM1>(Slozky(slozka));
        // An ASSERT in SetUp ends the test before its body runs, so no test below ever runs
        // without a connection.
        ASSERT_TRUE(dm->PripojeniKDatabazi());
        // Fills dm->uzivatel with the admin's record. The stored admin hash matches this password,
        // which the password test checks again before changing it.
        ASSERT_EQ(OverUzivatele(dm->db(), "admin", "korbato", NastaveniPrihlaseni{}, dm->uzivatel), OvereniPlatne);
        // Rights are read from the database into dm->prava only here and in explicit reloads, so a
        // test that changes C_ROLE or C_ROLE_PRAVA_SEZNAM must reload before the new rights take
        // effect.
        dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    }

    // Builds a list window without a parent and without showing it, then sets the module code that
    // its rights checks use. The roles test checks the rights rows right after this call, so the
    // list's setup work has already run when otevrit returns.
    template <typename Okno>
    std::unique_ptr<Okno> otevrit(const char* modul)
    {
        auto okno = std::make_unique<Okno>();
        okno->FormModulCodeNameView = QLatin1String(modul);
        return okno;
    }


    // Clears one action of one module for role 1, the admin's role, then reloads role 1's rights.
    // It is an UPDATE, so if no row exists for that module and action nothing changes and the
    // right stays as it was.
    void zakazat(const char* modul, const char* akce)
    {
        dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = :M AND ID_AKCE = :A",
                               {{"M", modul}, {"A", akce}});
        dm->prava.NacistPravaRole(dm->db(), 1);
    }

    // One value from dm's own connection, with named parameters such as :ID bound from p.
    QVariant hodnota(const QString& sql, const Parametry& p = {})
    {
        return JednaHodnota(dm->db().spojeni(), sql, p);
    }

    // Column pole of the list's data set, as strings in model row order. nacistVse is called
    // before rowCount is read, so the count covers the data set as a whole and not only what is
    // already shown.
    static QStringList sloupec(TFoBasedView& o, const char* pole)
    {
        QStringList n;
        o.BaseDataSet->nacistVse();
        for (int r = 0; r < o.BaseDataSet->rowCount(); ++r) n << o.BaseDataSet->hodnota(r, pole).toString();
        return n;
    }

    // Sets the text directly, with no key events, then optionally presses Return on the field.
    // Only the Return press confirms a password: a typed but unconfirmed one is refused on save
    // with the "press ENTER" message.
    static void napsatHeslo(QWidget* w, const QString& heslo, bool enter)
    {
        // findChild returns null if no EdHeslo exists, and the next line would then crash, so this
        // helper only suits the user editor.
        auto* e = w->findChild<QLineEdit*>("EdHeslo");
        e->setText(heslo);
        if (enter) QTest::keyClick(e, Qt::Key_Return);
    }

    // Triggers the editor's save action by object name, the same action the toolbar button fires.
    static void ulozit(QWidget* w) { w->findChild<QAction*>("ActDataSetPost")->trigger(); }

    // Holds the database file for the whole test; param.ini and the second connection in the
    // deleted-role test both point at it.
    TestDb db;
    QTemporaryDir program;
    QString slozka;
    std::unique_ptr<TDM1> dm;
};

// ---------------------------------------------------------------- users

TEST_F(Spravce, UsersListAndANewUserWithItsPasswordRules)
{
    // Records every message box shown while it lives and answers questions from odpovedi. Tests
    // compare volani or texty() at the end.
    ZaznamDialogu dialogy;
    auto o = otevrit<TFoUzivateleView>(MC_NASTAVENI_PRAV);
    EXPECT_EQ(o->windowTitle(), "Uživatelé");
    // The fresh database has a single user, admin, with the role Správce.
    EXPECT_EQ(sloupec(*o, "LOGIN_USER"), QStringList{"admin"});
    EXPECT_EQ(sloupec(*o, "NAZEV_ROLE"), QStringList{"Správce"});
    EXPECT_TRUE(o->akce("ActPreviewAll")->isVisible());
    // The print action is kept visible but disabled in this list.
    EXPECT_FALSE(o->akce("ActPreviewAll")->isEnabled());

    // Read inside the editor, because after the final successful save the editor is gone.
    bool zustaloOtevrene = false;
    // The first lambda opens the modal editor; the second runs against it while it is open.
    sModalnim([&] { o->Novy(); },
              [&](QWidget* w) {
                  EXPECT_EQ(w->windowTitle(), "Úprava uživatele");
                  EXPECT_TRUE(w->findChild<QLineEdit*>("EdHeslo")->isEnabled());
                  EXPECT_TRUE(w->findChild<QLabel*>("LbHeslo")->isEnabled());
                  // A new user has no password to change, so the change button is hidden and the
                  // field itself is open.
                  EXPECT_FALSE(w->findChild<QPushButton*>("BtnZmenitHeslo")->isVisible());
                  w->findChild<TKDBEditTarn*>("EdJmeno")->setText("Jan Novák");
                  w->findChild<TKDBEditTarn*>("EdLogin")->setText("novak");
                  auto* role = w->findChild<TJvDBComboBoxTarn*>("CbRole");
                  // Index 0 is the "Nedefinováno" entry; role names come with a trailing space,
                  // which every later findText and comparison repeats.
                  EXPECT_EQ(role->itemText(0), "Nedefinováno");
                  EXPECT_EQ(role->itemText(1), "Správce ");
                  role->setCurrentIndex(1);
                  // Two characters: refused with the rules.
                  napsatHeslo(w, "ab", true);
                  // First refused save: the too-short password leads to three messages, the rule
                  // messages and then "Záznam nevyhověl kontrolním procedurám".
                  ulozit(w);
                  // Shows that the refused save left the editor open with the typing.
                  zustaloOtevrene = w->isVisible();
                  // Typed but not confirmed by Enter.
                  napsatHeslo(w, "vino", false);
                  // Second refused save: the password was set without Return, so it is reported as
                  // unconfirmed and the save fails its checks again.
                  ulozit(w);
                  napsatHeslo(w, "vino", true);
                  // Confirmed by Return, this save passes and closes the editor, and it adds no
                  // message: the five recorded messages all come from the two refused attempts.
                  ulozit(w);
              });
    EXPECT_TRUE(zustaloOtevrene);
    // Five in all, indices 0 to 2 from the short password and 3 to 4 from the unconfirmed one.
    ASSERT_EQ(dialogy.volani.size(), 5);
    EXPECT_EQ(dialogy.volani[0].text, "Heslo musí obsahovat nejméně 3 znaky");
    EXPECT_EQ(dialogy.volani[1].druh, "text");
    EXPECT_EQ(dialogy.volani[1].text, "Heslo neodpovídá nastaveným pravidlům ");
    EXPECT_EQ(dialogy.volani[2].text, "Záznam nevyhověl kontrolním procedurám  ");
    EXPECT_EQ(dialogy.volani[3].druh, "text");
    EXPECT_EQ(dialogy.volani[3].text, "Heslo není potvrzeno, stiskněte klávesu ENTER");
    EXPECT_EQ(dialogy.volani[4].text, "Záznam nevyhověl kontrolním procedurám  ");

    // Saved with the hash, the key from the row generator, and the new user can log in.
    EXPECT_EQ(sloupec(*o, "LOGIN_USER"), (QStringList{"admin", "novak"}));
    // After the save, the list's current row is the new user.
    EXPECT_EQ(o->aktualniHodnota("LOGIN_USER").toString(), "novak");
    // The stored value is the hash of the typed password, never the text itself.
    EXPECT_EQ(o->aktualniHodnota("PASSWORD_USER").toString(), HashHesla("vino"));
    // Combo index 1, "Správce ", maps to role ID 1.
    EXPECT_EQ(o->aktualniHodnota("ID_ROLE_USERS").toInt(), 1);
    // The creator is the logged-in admin, whose ID is 1.
    EXPECT_EQ(o->aktualniHodnota("ID_CREATOR").toInt(), 1);
    T_UserInfo novy;
    // A real login with the new credentials proves the stored hash is the one the login check
    // computes.
    EXPECT_EQ(OverUzivatele(dm->db(), "novak", "vino", NastaveniPrihlaseni{}, novy), OvereniPlatne);
}

TEST_F(Spravce, EditingAUserKeepsTheHashUnlessThePasswordIsChanged)
{
    ZaznamDialogu dialogy;
    // Taken before any edit so the later checks can show the hash was kept and then replaced.
    const QString hashAdmina = hodnota("SELECT PASSWORD_USER FROM C_USERS WHERE ID = 1").toString();
    ASSERT_EQ(hashAdmina, HashHesla("korbato"));
    auto o = otevrit<TFoUzivateleView>(MC_NASTAVENI_PRAV);

    // Editing an existing user locks the password field and shows the change button.
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  EXPECT_FALSE(w->findChild<QLineEdit*>("EdHeslo")->isEnabled());
                  EXPECT_FALSE(w->findChild<QLabel*>("LbHeslo")->isEnabled());
                  EXPECT_TRUE(w->findChild<QPushButton*>("BtnZmenitHeslo")->isVisible());
                  w->findChild<TKDBEditTarn*>("EdJmeno")->setText("Správce vinařství");
                  // Only the name changes; the locked password field must not write its content or
                  // a rehash into PASSWORD_USER.
                  ulozit(w);
              });
    EXPECT_TRUE(dialogy.volani.isEmpty());
    EXPECT_EQ(hodnota("SELECT NAME_USER FROM C_USERS WHERE ID = 1").toString(), "Správce vinařství");
    EXPECT_EQ(hodnota("SELECT PASSWORD_USER FROM C_USERS WHERE ID = 1").toString(), hashAdmina);

    // "Změnit heslo": asked, then a new password is typed, confirmed and hashed.
    dialogy.odpovedi = {Odpoved::Ano};
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  // With Ano, the field is opened empty, so the old hash is never shown or reused
                  // as the new password.
                  w->findChild<QPushButton*>("BtnZmenitHeslo")->click();
                  auto* e = w->findChild<QLineEdit*>("EdHeslo");
                  EXPECT_TRUE(e->isEnabled());
                  EXPECT_TRUE(e->text().isEmpty());
                  napsatHeslo(w, "sklep2019", true);
                  ulozit(w);
                  EXPECT_FALSE(w->isVisible());
                  // Closes the editor by hand only if the save left it open, so a failed save
                  // still ends with the editor closed.
                  if (w->isVisible()) static_cast<QDialog*>(w)->reject();
              });
    // Exactly one dialog: the question; the save itself reports nothing.
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Nastavit nové heslo pro tohoto uživatele ?");
    EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
    EXPECT_EQ(hodnota("SELECT PASSWORD_USER FROM C_USERS WHERE ID = 1").toString(), HashHesla("sklep2019"));

    // Without the right to change all passwords: refused, the box stays locked.
    dm->db().ProvestPrikaz("UPDATE C_ROLE SET PRAVO_MENIT_VSECHNA_HESLA = 0 WHERE ID = 1");
    dm->prava.NacistPravaRole(dm->db(), 1);
    dialogy.volani.clear();
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  // Refused by a warning; the field stays locked and there is nothing to save, so
                  // the editor is simply rejected.
                  w->findChild<QPushButton*>("BtnZmenitHeslo")->click();
                  EXPECT_FALSE(w->findChild<QLineEdit*>("EdHeslo")->isEnabled());
                  static_cast<QDialog*>(w)->reject();
              });
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "  Nemáte nastaveno oprávnění ke změně hesla ");
    EXPECT_EQ(dialogy.volani[0].titulek, "Oprávnění");
    EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Upozorneni);
}

TEST_F(Spravce, CopyingAUserClearsThePasswordAndDeletingAsksWithTheId)
{
    ZaznamDialogu dialogy;
    auto o = otevrit<TFoUzivateleView>(MC_NASTAVENI_PRAV);
    // Copies the current row, the admin.
    sModalnim([&] { o->Kopirovat(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoCisUzivateleEdit*>(w);
                  // The copy loses its ID and password hash, so it gets a new key on save and
                  // cannot log in with the source's password.
                  EXPECT_TRUE(e->BaseMemTaEdit.jeNull("PASSWORD_USER"));
                  EXPECT_TRUE(e->BaseMemTaEdit.jeNull("ID"));
                  // The copy hashes whatever password is typed, as a new user does.
                  EXPECT_TRUE(e->HashovatHeslo);
                  EXPECT_TRUE(e->EdHeslo->isEnabled());
                  EXPECT_TRUE(e->EdHeslo->text().isEmpty());
                  // The other fields come from the source row.
                  EXPECT_EQ(e->EdJmeno->text(), "Správce systému");
                  // Gives the copy a login of its own before it is saved.
                  e->EdLogin->setText("admin2");
                  napsatHeslo(w, "ruland", true);
                  ulozit(w);
              });
    EXPECT_TRUE(dialogy.volani.isEmpty());
    EXPECT_EQ(sloupec(*o, "LOGIN_USER"), (QStringList{"admin", "admin2"}));
    EXPECT_EQ(o->aktualniHodnota("PASSWORD_USER").toString(), HashHesla("ruland"));
    const int id = o->aktualniHodnota("ID").toInt();
    // The key comes from the row generator, so it is above the admin's 1.
    EXPECT_GT(id, 1);

    // Deleting is refused without the right, then asked with the ID.
    o->Smazat();
    EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte oprávnění odstranit tento záznam "});
    // Grants the delete right to role 1 and reloads it; without the reload the refusal would
    // repeat.
    dm->db().ProvestPrikaz("INSERT INTO C_ROLE_PRAVA_SEZNAM (ID_ROLE, ID_MODUL, ID_AKCE, AKCE_POVOLENA) "
                           "VALUES (1, 'MC_NASTAVENI_PRAV', 'AC_DELETE_REC', 1)");
    dm->prava.NacistPravaRole(dm->db(), 1);
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ano};
    o->Smazat();
    ASSERT_EQ(dialogy.volani.size(), 1);
    // The question quotes the row's ID inside the quotes.
    EXPECT_EQ(dialogy.volani[0].text, QString("Smazat položku s názvem \"%1\"  ?").arg(id));
    EXPECT_EQ(sloupec(*o, "LOGIN_USER"), QStringList{"admin"});

    // Creating is refused without the right.
    dialogy.volani.clear();
    // Clears the create right; both Novy and Kopirovat check the same right and give the same
    // refusal.
    zakazat(MC_NASTAVENI_PRAV, AC_NEW_REC);
    o->Novy();
    o->Kopirovat();
    EXPECT_EQ(dialogy.texty(), (QStringList{"Nemáte oprávnění pořizovat nové záznamy", "Nemáte oprávnění pořizovat nové záznamy"}));
}

// Rights of the user editor, tried by users of limited roles. A role that
// may only view the users' codebook reads a user but saves nothing, its own
// record included; a role that may edit it changes users, its own name too,
// but never its own role.
TEST_F(Spravce, SavingAUserNeedsTheEditRightAndNobodyChangesTheirOwnRole)
{
    // A second user with the admin role, so the tests can edit another user than the signed-in
    // one.
    dm->db().ProvestPrikaz("INSERT INTO C_USERS (ID, LOGIN_USER, NAME_USER, ID_ROLE_USERS, PASSWORD_USER) VALUES (5, 'pokladni', 'Pokladní', 1, :H)",
                           {{"H", HashHesla("pokladna")}});
    // Name, role ID and change timestamp, or '-' when no timestamp is set, joined in one string,
    // so a refused save that touched the row at all, even only its timestamp, shows up.
    auto radekUzivatele = [&](int id) {
        return hodnota("SELECT NAME_USER || '|' || ID_ROLE_USERS || '|' || COALESCE(CAST(CASOVE_RAZITKO_ZMENA AS VARCHAR(30)), '-') "
                       "FROM C_USERS WHERE ID = :ID",
                       {{"ID", id}}).toString();
    };
    // Loads the list, finds the row by ID and makes it current, so that Editovat opens that user.
    // The ASSERT inside this void lambda only returns from the lambda, not from the test.
    auto vybratRadek = [](TFoUzivateleView& o, int id) {
        o.BaseDataSet->nacistVse();
        const int r = o.BaseDataSet->najdiId(id);
        ASSERT_GE(r, 0);
        o.ViewDataGridMain->setCurrentIndex(o.BaseDataSet->index(r, 0));
    };
    // The editor shows the record, the user types, "Uložit": the editor stays
    // open with the typing and the stored row is unchanged.
    auto odmitnuto = [&](TFoUzivateleView& o, int id, const std::function<void(TFoCisUzivateleEdit*)>& psat,
                         const QStringList& zpravy) {
        // Its own recorder per call, so messages from earlier calls are not counted.
        ZaznamDialogu dialogy;
        vybratRadek(o, id);
        // Read before the editor opens, to compare after the refused save.
        const QString pred = radekUzivatele(id);
        sModalnim<TFoCisUzivateleEdit>([&] { o.Editovat(); },
                                       [&](TFoCisUzivateleEdit* e) {
                                           psat(e);
                                           // Read before the save so the check after it shows the
                                           // typing was kept.
                                           const QString jmeno = e->EdJmeno->text();
                                           ulozit(e);
                                           EXPECT_TRUE(e->isVisible());
                                           EXPECT_EQ(dialogy.texty(), zpravy);
                                           EXPECT_EQ(e->EdJmeno->text(), jmeno);
                                           // The refused save leaves the editor open, so it is
                                           // closed here without saving.
                                           e->done(QDialog::Rejected);
                                       });
        EXPECT_EQ(radekUzivatele(id), pred);
    };
    // The two messages every refused save gives: no edit right, then nothing was saved.
    const QStringList bezPrava{"Nemáte oprávnění editovat tento záznam ", "Uložení dat nebylo provedeno "};
    auto prejmenovat = [](TFoCisUzivateleEdit* e) { e->EdJmeno->setText("Jiné jméno"); };
    auto naSpravce = [](TFoCisUzivateleEdit* e) { e->CbRole->setCurrentIndex(e->CbRole->findText("Správce ")); };

    {
        // Labels failures from this block so the two role setups can be told apart.
        SCOPED_TRACE("view only");
        OmezenaRole role;
        // Only viewing is allowed in the users' module, so every save below must be refused.
        role.povoleno = {{MC_NASTAVENI_PRAV, AC_VIEW_REC}};
        // From here on dm acts as the limited role's user, with only the rights listed in
        // role.povoleno.
        PrihlasitOmezenehoUzivatele(*dm, role);
        auto o = otevrit<TFoUzivateleView>(MC_NASTAVENI_PRAV);
        odmitnuto(*o, 1, prejmenovat, bezPrava);
        odmitnuto(*o, 5, naSpravce, bezPrava);
        // Its own record gets the same refusal as anyone else's, both for the role change and for
        // the rename after it.
        odmitnuto(*o, role.idUzivatele, naSpravce, bezPrava);
        odmitnuto(*o, role.idUzivatele, prejmenovat, bezPrava);
    }
    {
        SCOPED_TRACE("view and edit");
        OmezenaRole role;
        // IDs and login differ from the first block's role, which stays in the database.
        role.idRole = 71;
        role.idUzivatele = 71;
        role.login = "vedouci";
        role.nazevRole = "Vedoucí";
        role.povoleno = {{MC_NASTAVENI_PRAV, AC_VIEW_REC}, {MC_NASTAVENI_PRAV, AC_EDIT_REC}};
        PrihlasitOmezenehoUzivatele(*dm, role);
        auto o = otevrit<TFoUzivateleView>(MC_NASTAVENI_PRAV);
        // Its own role is shown, not offered; a change that still reaches the
        // record is refused with the reason.
        odmitnuto(*o, role.idUzivatele,
                  [&](TFoCisUzivateleEdit* e) {
                      // Its own role is shown but the combo is disabled.
                      EXPECT_FALSE(e->CbRole->isEnabled());
                      EXPECT_EQ(e->CbRole->currentText(), "Vedoucí ");
                      e->EdJmeno->setText("Vedoucí sklepa");
                      // The combo is set in code although disabled, so the save itself must catch
                      // the change to its own role.
                      naSpravce(e);
                  },
                  {QString::fromUtf8(kTextVlastniRole), "Uložení dat nebylo provedeno "});
        // The role stays 71 after the refusal.
        EXPECT_EQ(hodnota("SELECT ID_ROLE_USERS FROM C_USERS WHERE ID = 71").toInt(), 71);

        // Its own name is saved, the role stays.
        ZaznamDialogu dialogy;
        vybratRadek(*o, role.idUzivatele);
        sModalnim<TFoCisUzivateleEdit>([&] { o->Editovat(); },
                                       [&](TFoCisUzivateleEdit* e) {
                                           e->EdJmeno->setText("Vedoucí sklepa");
                                           // A name-only change of its own record passes with the
                                           // edit right.
                                           ulozit(e);
                                       });
        EXPECT_EQ(hodnota("SELECT NAME_USER FROM C_USERS WHERE ID = 71").toString(), "Vedoucí sklepa");
        EXPECT_EQ(hodnota("SELECT ID_ROLE_USERS FROM C_USERS WHERE ID = 71").toInt(), 71);
        // Another user's role is the role's to change.
        vybratRadek(*o, 5);
        sModalnim<TFoCisUzivateleEdit>([&] { o->Editovat(); },
                                       [&](TFoCisUzivateleEdit* e) {
                                           EXPECT_TRUE(e->CbRole->isEnabled());
                                           // "Jen prohlížení " is role 70 in the database, as the
                                           // check after the save reads it.
                                           e->CbRole->setCurrentIndex(e->CbRole->findText("Jen prohlížení "));
                                           ulozit(e);
                                       });
        EXPECT_EQ(hodnota("SELECT ID_ROLE_USERS FROM C_USERS WHERE ID = 5").toInt(), 70);
        // Neither of the two saves in this part showed a message.
        EXPECT_TRUE(dialogy.volani.isEmpty()) << dialogy.texty().join("|").toStdString();
    }
}

// ---------------------------------------------------------------- roles

TEST_F(Spravce, RolesListBringsTheRightsRowsUpToDate)
{
    ZaznamDialogu dialogy;
    // A role added directly has no rights rows yet.
    dm->db().ProvestPrikaz("INSERT INTO C_ROLE (ID, NAZEV_ROLE) VALUES (5, 'Obsluha')");
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = 5").toInt(), 0);
    auto o = otevrit<TFoRole2015View>(MC_NASTAVENI_PRAV);
    EXPECT_EQ(o->windowTitle(), "Nastavení rolí a přístupových práv ");
    // Opening the list adds one rights row for the new role for each row of CS_PRAVA_SEZNAM.
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = 5").toInt(),
              hodnota("SELECT COUNT(*) FROM CS_PRAVA_SEZNAM").toInt());
    EXPECT_EQ(sloupec(*o, "NAZEV_ROLE"), (QStringList{"Správce", "Obsluha"}));
    EXPECT_TRUE(o->akce("ActPreviewAll")->isVisible());
    // As in the users' list, print is visible but disabled.
    EXPECT_FALSE(o->akce("ActPreviewAll")->isEnabled());
    EXPECT_TRUE(dialogy.volani.isEmpty());
}

TEST_F(Spravce, RoleEditorTreeSavesTheChangedActionsAndTheRightsApplyWhenTheListCloses)
{
    ZaznamDialogu dialogy;
    // The whole rights table as one string of module/action=flag entries, ordered, so one changed
    // flag shows as one changed entry.
    auto pred = [&] {
        return hodnota("SELECT LIST(ID_MODUL || '/' || ID_AKCE || '=' || AKCE_POVOLENA, ',') FROM "
                       "(SELECT * FROM C_ROLE_PRAVA_SEZNAM ORDER BY ID_ROLE, ID_MODUL, ID_AKCE)").toString();
    };
    const QString puvodne = pred();
    auto o = otevrit<TFoRole2015View>(MC_NASTAVENI_PRAV);
    // The admin may create records in the general codebooks before the edit.
    EXPECT_TRUE(dm->MuzeProvest(MC_CIS_OBECNE, AC_NEW_REC));
    QString zmeneny;
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoPravaRoleHeadEdit*>(w);
                  EXPECT_EQ(w->windowTitle(), "Úprava přístupové role");
                  EXPECT_EQ(e->EdNazevRole->text(), "Správce");
                  QTreeWidget* t = e->TreePrava;
                  ASSERT_GT(t->topLevelItemCount(), 0);
                  QTreeWidgetItem* obecne = t->topLevelItem(0);
                  EXPECT_EQ(obecne->text(0), "Číselníky (mimo samostatně definované)");
                  EXPECT_TRUE(obecne->font(0).bold());
                  EXPECT_EQ(obecne->foreground(0).color(), QColor(0, 0, 128));
                  EXPECT_EQ(obecne->checkState(0), Qt::Checked);
                  // The first module: dark blue, bold, fully checked and collapsed when the editor
                  // opens.
                  EXPECT_FALSE(obecne->isExpanded());
                  // Uncheck "new record" of the general codebooks: the module becomes mixed.
                  QTreeWidgetItem* novy = nullptr;
                  // The action list of module 0 follows the widget's child order, so index i in
                  // strom() matches child i.
                  for (int i = 0; i < obecne->childCount(); ++i)
                      if (e->strom().akce(0, i).IdAkce == AC_NEW_REC) novy = obecne->child(i);
                  ASSERT_NE(novy, nullptr);
                  EXPECT_FALSE(novy->font(0).bold());
                  novy->setCheckState(0, Qt::Unchecked);
                  // One cleared action of a checked module makes the module partially checked.
                  EXPECT_EQ(obecne->checkState(0), Qt::PartiallyChecked);
                  EXPECT_TRUE(novy->font(0).bold());
                  // A changed action turns bold and dark red, and the record counts as edited, so
                  // closing would ask.
                  EXPECT_EQ(novy->foreground(0).color(), QColor(128, 0, 0));
                  EXPECT_EQ(e->BaseMemTaEdit.stav(), MemTable::Stav::Uprava);
                  // Expand and collapse.
                  e->BtnRozbalit->click();
                  EXPECT_TRUE(obecne->isExpanded());
                  e->BtnSbalit->click();
                  EXPECT_FALSE(obecne->isExpanded());
                  // Only the module/action prefix is kept; the flag is appended to it on both
                  // sides of the replace below.
                  zmeneny = QString("MC_CIS_OBECNE/AC_NEW_REC=");
                  ulozit(w);
              });
    EXPECT_TRUE(dialogy.volani.isEmpty());
    QString ocekavane = puvodne;
    // The flag of that action goes from 1 to 0. The roles list holds only the admin's role here,
    // so the prefix matches once.
    ocekavane.replace(zmeneny + "1", zmeneny + "0");
    // Fails if the replace found nothing, which would otherwise make the next check pass without
    // any change.
    EXPECT_NE(ocekavane, puvodne);
    EXPECT_EQ(pred(), ocekavane);

    // The user's own role changed: the rights apply when the list closes.
    EXPECT_TRUE(dm->MuzeProvest(MC_CIS_OBECNE, AC_NEW_REC));
    // Closing the roles list reloads the current user's rights, which now forbid creating.
    o->reject();
    EXPECT_FALSE(dm->MuzeProvest(MC_CIS_OBECNE, AC_NEW_REC));
}

TEST_F(Spravce, RoleEditorMarkAllNoneAndReloadAskFirst)
{
    ZaznamDialogu dialogy;
    auto o = otevrit<TFoRole2015View>(MC_NASTAVENI_PRAV);
    // The set of top-level check states; a single entry means every module shares one state.
    auto vsechnyStavy = [](QTreeWidget* t) {
        QSet<int> s;
        for (int m = 0; m < t->topLevelItemCount(); ++m) s << t->topLevelItem(m)->checkState(0);
        return s;
    };
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoPravaRoleHeadEdit*>(w);
                  // With Ne, clearing does nothing: all stays checked and no change is recorded.
                  dialogy.odpovedi = {Odpoved::Ne};
                  e->BtnOdznacitVse->click();
                  EXPECT_EQ(vsechnyStavy(e->TreePrava), QSet<int>{Qt::Checked});
                  EXPECT_FALSE(e->strom().maZmeny());
                  dialogy.odpovedi = {Odpoved::Ano};
                  e->BtnOdznacitVse->click();
                  EXPECT_EQ(vsechnyStavy(e->TreePrava), QSet<int>{Qt::Unchecked});
                  dialogy.odpovedi = {Odpoved::Ano};
                  e->BtnOznacitVse->click();
                  EXPECT_EQ(vsechnyStavy(e->TreePrava), QSet<int>{Qt::Checked});
                  // Reload discards the choices.
                  e->TreePrava->topLevelItem(1)->child(0)->setCheckState(0, Qt::Unchecked);
                  EXPECT_TRUE(e->strom().maZmeny());
                  dialogy.odpovedi = {Odpoved::Ano};
                  // With Ano the tree returns to its loaded state and the change flag is cleared.
                  e->BtnObnovitStrom->click();
                  EXPECT_FALSE(e->strom().maZmeny());
                  EXPECT_EQ(vsechnyStavy(e->TreePrava), QSet<int>{Qt::Checked});
                  // With no changes left, the editor closes without the discard question, so four
                  // dialogs are recorded in all.
                  static_cast<QDialog*>(w)->reject();
              });
    // Clear (answered Ne), clear again (Ano), mark all, reload.
    ASSERT_EQ(dialogy.volani.size(), 4);
    EXPECT_EQ(dialogy.volani[0].text, "Zrušit označení všech dostupných akcí v modulech");
    // Both mark and clear questions default to Ne, so an accidental Enter keeps the tree.
    EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
    EXPECT_EQ(dialogy.volani[2].text, "Označit všechny dostupné akce v modulech");
    EXPECT_EQ(dialogy.volani[2].vychozi, Odpoved::Ne);
    EXPECT_EQ(dialogy.volani[3].text, "Obnovit strom přístupových práv do původního stavu ?");
    // Nothing was saved.
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM C_ROLE_PRAVA_SEZNAM WHERE AKCE_POVOLENA = 0 AND ID_ROLE = 1").toInt(), 0);
}

// Ticked or cleared rights are changes like any other: closing asks first,
// and only "Ano" throws them away.
TEST_F(Spravce, RoleEditorAsksBeforeDiscardingTickedRights)
{
    ZaznamDialogu dialogy;
    // Role 1's rights only, in a fixed order, to compare before and after.
    const auto prava = [&] {
        return hodnota("SELECT LIST(ID_MODUL || '/' || ID_AKCE || '=' || AKCE_POVOLENA, ',') FROM "
                       "(SELECT * FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = 1 ORDER BY ID_MODUL, ID_AKCE)").toString();
    };
    const QString puvodne = prava();
    auto o = otevrit<TFoRole2015View>(MC_NASTAVENI_PRAV);
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoPravaRoleHeadEdit*>(w);
                  // Nothing changed: Esc closes without a question.
                  EXPECT_FALSE(e->ZaznamZmenen());
                  // The first action of the first module.
                  QTreeWidgetItem* akce = e->TreePrava->topLevelItem(0)->child(0);
                  akce->setCheckState(0, Qt::Unchecked);
                  // A tick alone marks the record as changed.
                  EXPECT_TRUE(e->ZaznamZmenen());
                  dialogy.odpovedi = {Odpoved::Ne};
                  // Esc asks first, and Ne keeps the editor open with the cleared tick.
                  QTest::keyClick(w, Qt::Key_Escape);
                  EXPECT_TRUE(w->isVisible());
                  ASSERT_EQ(dialogy.volani.size(), 1);
                  EXPECT_EQ(dialogy.volani[0].text, "Záznam byl změněn. Zavřít bez uložení změn?");
                  EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
                  EXPECT_EQ(akce->checkState(0), Qt::Unchecked);
                  // "Zavřít" asks the same; "Ano" discards.
                  dialogy.odpovedi = {Odpoved::Ano};
                  // The close action asks the same question; Ano discards and closes.
                  w->findChild<QAction*>("ActCancelAndClose")->trigger();
                  EXPECT_FALSE(w->isVisible());
              });
    EXPECT_EQ(dialogy.volani.size(), 2);
    // The discarded tick never reached the database.
    EXPECT_EQ(prava(), puvodne);
}

// Another workstation deleted the role while it was open here: the save is
// refused, nothing is stored, and the typing with the ticked rights can be
// saved as a new role, which takes a new key from the role generator.
TEST_F(Spravce, ARoleDeletedMeanwhileIsNotBroughtBackButCanBeSavedAsNew)
{
    // Takes a value from the role generator, so the generator cannot hand out this ID again and
    // the new role saved later gets a higher one.
    const int id = hodnota("SELECT NEXT VALUE FOR GEN_C_ROLE FROM RDB$DATABASE").toInt();
    dm->db().ProvestPrikaz("INSERT INTO C_ROLE (ID, NAZEV_ROLE) VALUES (:ID, 'Sklepník')", {{"ID", id}});
    ZaznamDialogu dialogy;
    auto o = otevrit<TFoRole2015View>(MC_NASTAVENI_PRAV);   // gives the new role its rights rows
    // More than one rights row shows the list gave the new role its rows when it opened.
    ASSERT_GT(hodnota("SELECT COUNT(*) FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = :ID", {{"ID", id}}).toInt(), 1);
    // Makes the inserted role current so Editovat opens it.
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(id), 1));
    // A second connection to the same database, acting as the other workstation.
    auto jinde = db.pripojit();
    QString modul, akce;
    bool stav = false;
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoPravaRoleHeadEdit*>(w);
                  ASSERT_EQ(e->EdNazevRole->text(), "Sklepník");
                  e->EdNazevRole->setText("Sklepmistr");
                  QTreeWidgetItem* polozka = e->TreePrava->topLevelItem(0)->child(0);
                  stav = polozka->checkState(0) != Qt::Checked;
                  // Flips the action's state whatever it was, so the tick is a real change to
                  // save.
                  polozka->setCheckState(0, stav ? Qt::Checked : Qt::Unchecked);
                  // Module and action of the flipped item, to find its row in the new role later.
                  modul = e->strom().akce(0, 0).IdModul;
                  akce = e->strom().akce(0, 0).IdAkce;
                  // Deletes the role from the other connection while the editor here is still
                  // open.
                  Databaze(*jinde).ProvestPrikaz("EXECUTE PROCEDURE C_ROLE_DEL :ID", {{"ID", id}});

                  dialogy.odpovedi = {Odpoved::Ne};
                  // With Ne to "save as new", the save is refused and the editor stays with the
                  // typing.
                  ulozit(w);
                  EXPECT_TRUE(w->isVisible());
                  EXPECT_EQ(dialogy.texty(), QStringList{"Záznam mezitím smazal jiný uživatel. Vaše změny nebyly uloženy a "
                                                         "zůstávají v editoru.\r\n\r\nUložit zapsané údaje jako nový záznam?"});
                  EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
                  // Neither the old ID nor the new name is stored.
                  EXPECT_EQ(hodnota("SELECT COUNT(*) FROM C_ROLE WHERE ID = :ID OR NAZEV_ROLE = 'Sklepmistr'", {{"ID", id}}).toInt(), 0);
                  // The delete procedure also took the role's rights rows.
                  EXPECT_EQ(hodnota("SELECT COUNT(*) FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = :ID", {{"ID", id}}).toInt(), 0);
                  EXPECT_EQ(e->EdNazevRole->text(), "Sklepmistr");

                  dialogy.odpovedi = {Odpoved::Ano};
                  // With Ano the typing is saved as a new role and the editor closes.
                  ulozit(w);
                  EXPECT_FALSE(w->isVisible());
              });
    const int novy = hodnota("SELECT ID FROM C_ROLE WHERE NAZEV_ROLE = 'Sklepmistr'").toInt();
    // The new key is the generator's current value, so it came from the generator.
    EXPECT_EQ(novy, hodnota("SELECT GEN_ID(GEN_C_ROLE, 0) FROM RDB$DATABASE").toInt());
    EXPECT_GT(novy, id);
    // The deleted role is not brought back.
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM C_ROLE WHERE ID = :ID", {{"ID", id}}).toInt(), 0);
    // The new role has its rights rows, the ticked one as the user left it.
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = :ID", {{"ID", novy}}).toInt(),
              hodnota("SELECT COUNT(*) FROM CS_PRAVA_SEZNAM").toInt());
    // The flipped action keeps the state the user left it in.
    EXPECT_EQ(hodnota("SELECT AKCE_POVOLENA FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = :ID AND ID_MODUL = :M AND ID_AKCE = :A",
                      {{"ID", novy}, {"M", modul}, {"A", akce}})
                  .toInt(),
              stav ? 1 : 0);
}

TEST_F(Spravce, NewAndCopiedRolesHaveNoTreeUntilTheListOpensAgain)
{
    ZaznamDialogu dialogy;
    auto o = otevrit<TFoRole2015View>(MC_NASTAVENI_PRAV);
    sModalnim([&] { o->Novy(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoPravaRoleHeadEdit*>(w);
                  // A new role has no rights tree in the editor.
                  EXPECT_EQ(e->TreePrava->topLevelItemCount(), 0);
                  e->EdNazevRole->setText("Sklepmistr");
                  w->findChild<TDBCheckboxMy*>("ChbZalohovat")->setChecked(true);
                  ulozit(w);
              });
    // IDs 2 and then 3 follow from the generator in the fresh database.
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 2);
    EXPECT_EQ(o->aktualniHodnota("PRAVO_ZALOHOVAT").toInt(), 1);
    // The unticked box is stored as 0.
    EXPECT_EQ(o->aktualniHodnota("PRAVO_OBNOVIT_DATA").toInt(), 0);

    sModalnim([&] { o->Kopirovat(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoPravaRoleHeadEdit*>(w);
                  EXPECT_TRUE(e->BaseMemTaEdit.jeNull("ID"));
                  // The copy drops its ID and creation timestamp.
                  EXPECT_TRUE(e->BaseMemTaEdit.jeNull("CASOVE_RAZITKO_CREATE"));
                  EXPECT_EQ(e->EdNazevRole->text(), "Sklepmistr");
                  // A copy has no tree either.
                  EXPECT_EQ(e->TreePrava->topLevelItemCount(), 0);
                  e->EdNazevRole->setText("Sklepmistr 2");
                  ulozit(w);
              });
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 3);
    // New and copied roles get no rights rows until the list opens again.
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE IN (2, 3)").toInt(), 0);
    o->reject();
    // The reopened list adds the rows, as the check before the delete shows.
    o = otevrit<TFoRole2015View>(MC_NASTAVENI_PRAV);
    dialogy.odpovedi = {Odpoved::Ano};
    o->Smazat();
    // The admin's role starts without the delete right here, so the question never appears.
    EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte oprávnění odstranit tento záznam "});
    dm->db().ProvestPrikaz("INSERT INTO C_ROLE_PRAVA_SEZNAM (ID_ROLE, ID_MODUL, ID_AKCE, AKCE_POVOLENA) "
                           "VALUES (1, 'MC_NASTAVENI_PRAV', 'AC_DELETE_REC', 1)");
    dm->prava.NacistPravaRole(dm->db(), 1);
    dialogy.volani.clear();
    // Makes role 3 current before the delete.
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(3), 1));
    EXPECT_GT(hodnota("SELECT COUNT(*) FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = 3").toInt(), 0);

    // Deleting asks with the ID and takes the role's rights rows along.
    dialogy.odpovedi = {Odpoved::Ano};
    // With Ano the role goes and its rights rows with it.
    o->Smazat();
    EXPECT_EQ(dialogy.volani.last().text, "Smazat položku s názvem \"3\"  ?");
    // Only the copy was deleted; the other new role remains.
    EXPECT_EQ(sloupec(*o, "NAZEV_ROLE"), (QStringList{"Správce", "Sklepmistr"}));
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = 3").toInt(), 0);
    EXPECT_EQ(dialogy.texty().size(), 1);

    // Saving a role is refused without the edit right.
    zakazat(MC_NASTAVENI_PRAV, AC_EDIT_REC);
    dialogy.volani.clear();
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  ulozit(w);
                  EXPECT_TRUE(w->isVisible());
                  static_cast<QDialog*>(w)->reject();
              });
    EXPECT_EQ(dialogy.texty(), (QStringList{"Nemáte oprávnění editovat tento záznam ", "Uložení dat nebylo provedeno "}));
}

// ---------------------------------------------------------------- issuers

TEST_F(Spravce, IssuersListEditorKeyAndLookup)
{
    ZaznamDialogu dialogy;
    dm->db().ProvestPrikaz("INSERT INTO C_VYSTAVCE (ID, NAZEV_JMENO, OBEC) VALUES (100, 'Vinařství Zámek', 'Mikulov')");
    dm->db().ProvestPrikaz("INSERT INTO C_VYSTAVCE (ID, NAZEV_JMENO, OBEC) VALUES (101, 'Sklep Anna', 'Valtice')");
    // Read without moving the generator.
    const int generator = hodnota("SELECT GEN_ID(SET_ID_VYSTAVCE, 0) FROM RDB$DATABASE").toInt();
    // Keeps the generator below the hand-made IDs, so a key of generator+1 shows it came from the
    // generator and not from the highest ID plus one.
    ASSERT_LT(generator + 1, 100);

    auto o = otevrit<TFoCisVystavceView>(MC_CIS_OBECNE);
    EXPECT_EQ(o->windowTitle(), "Vystavci");
    // The list is sorted by name.
    EXPECT_EQ(sloupec(*o, "NAZEV_JMENO"), (QStringList{"Sklep Anna", "Vinařství Zámek"}));
    QStringList titulky;
    for (const auto& s : o->sloupce()) titulky << s.titulek;
    EXPECT_EQ(titulky, (QStringList{"Id", "Název (jméno)", "Obec", "Ulice"}));
    // These four actions are hidden in the issuers' list.
    for (const char* a : {"ActRefreshZaznam", "ActZrusitZmeny", "ActPreviewAll", "ActPreviewOne"})
        EXPECT_FALSE(o->akce(a)->isVisible()) << a;

    // New: the key comes from the issuers' generator, not the highest ID.
    sModalnim([&] { o->Novy(); },
              [&](QWidget* w) {
                  EXPECT_EQ(w->windowTitle(), "Úprava vystavce");
                  w->findChild<TKDBEditTarn*>("EdNazev")->setText("Bio Vinice Šlechtová");
                  w->findChild<TKDBEditTarn*>("EdObec")->setText("Velké Bílovice");
                  w->findChild<TKDBEditTarn*>("EdIco")->setText("12345678");
                  w->findChild<TDBCheckboxMy*>("ChbPlatceDph")->setChecked(true);
                  ulozit(w);
              });
    // The next generator value, well below the IDs 100 and 101.
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), generator + 1);
    EXPECT_EQ(o->aktualniHodnota("IC").toString(), "12345678");
    EXPECT_EQ(o->aktualniHodnota("PLATCE_DPH").toInt(), 1);
    EXPECT_EQ(sloupec(*o, "NAZEV_JMENO"), (QStringList{"Bio Vinice Šlechtová", "Sklep Anna", "Vinařství Zámek"}));

    // Copy and edit.
    sModalnim([&] { o->Kopirovat(); },
              [&](QWidget* w) {
                  EXPECT_EQ(w->findChild<TKDBEditTarn*>("EdNazev")->text(), "Bio Vinice Šlechtová");
                  w->findChild<TKDBEditTarn*>("EdNazev")->setText("Bio Vinice II");
                  ulozit(w);
              });
    // The copy takes the following generator value.
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), generator + 2);
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  w->findChild<TKDBEditTarn*>("EdTelefon")->setText("+420 519 000 11");
                  ulozit(w);
              });
    EXPECT_EQ(o->aktualniHodnota("KONTAKT_TEL").toString(), "+420 519 000 11");
    EXPECT_TRUE(dialogy.volani.isEmpty());

    // The lookup: "Nedefinováno", then name - town by name.
    const SeznamVyberu v = dm->db().NaplnitVyber(DruhVyberu::Vystavci, true);
    EXPECT_EQ(v.polozky, (QStringList{"Nedefinováno", "Bio Vinice II - Velké Bílovice", "Bio Vinice Šlechtová - Velké Bílovice",
                                      "Sklep Anna - Valtice", "Vinařství Zámek - Mikulov"}));

    // Delete asks with the ID.
    dialogy.odpovedi = {Odpoved::Ano};
    // The current row is the copy edited last.
    const int id = o->aktualniHodnota("ID").toInt();
    o->Smazat();
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, QString("Smazat položku s ID \"%1\"  ?").arg(id));
    // The question defaults to Ne.
    EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
    // Three issuers remain.
    EXPECT_EQ(sloupec(*o, "NAZEV_JMENO").size(), 3);

    // What the role forbids is refused.
    dialogy.volani.clear();
    zakazat(MC_CIS_OBECNE, AC_DELETE_REC);
    zakazat(MC_CIS_OBECNE, AC_NEW_REC);
    o->Smazat();
    o->Novy();
    EXPECT_EQ(dialogy.texty(), (QStringList{"Nemáte oprávnění odstranit tento záznam ", "Nemáte oprávnění pořizovat nové záznamy"}));
}

// An issuer stored with empty columns (an older database, an import) is
// edited in one field: the columns the user did not touch stay NULL, the
// check boxes do not turn them into 0 nor the empty fields into ''.
TEST_F(Spravce, EditingAnIssuerKeepsTheNullsTheUserDidNotTouch)
{
    ZaznamDialogu dialogy;
    // The only issuer, so it is the current row when the editor opens.
    dm->db().ProvestPrikaz("INSERT INTO C_VYSTAVCE (ID, NAZEV_JMENO, OBEC) VALUES (100, 'Vinařství Zámek', 'Mikulov')");
    auto o = otevrit<TFoCisVystavceView>(MC_CIS_OBECNE);
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  // A NULL flag shows as an unticked box.
                  EXPECT_FALSE(w->findChild<TDBCheckboxMy*>("ChbPlatceDph")->isChecked());
                  w->findChild<TKDBEditTarn*>("EdTelefon")->setText("+420 519 000 11");
                  ulozit(w);
              });
    EXPECT_TRUE(dialogy.volani.isEmpty()) << dialogy.texty().join("|").toStdString();
    EXPECT_EQ(hodnota("SELECT KONTAKT_TEL FROM C_VYSTAVCE WHERE ID = 100").toString(), "+420 519 000 11");
    EXPECT_EQ(hodnota("SELECT NAZEV_JMENO FROM C_VYSTAVCE WHERE ID = 100").toString(), "Vinařství Zámek");
    // Every column the user did not touch stays NULL after the save.
    for (const char* pole : {"PLATCE_DPH", "PLATCE_SD", "DIC", "ULICE", "WEB", "EMAIL", "PSC", "BANKA_UCET_CISLO"})
        EXPECT_TRUE(hodnota(QString("SELECT %1 FROM C_VYSTAVCE WHERE ID = 100").arg(pole)).isNull()) << pole;

    // A box the user ticks is stored; unticked again it is stored as a no.
    for (bool zaskrtnout : {true, false}) {
        sModalnim([&] { o->Editovat(); },
                  [&](QWidget* w) {
                      w->findChild<TDBCheckboxMy*>("ChbPlatceDph")->setChecked(zaskrtnout);
                      ulozit(w);
                  });
        const QVariant platce = hodnota("SELECT PLATCE_DPH FROM C_VYSTAVCE WHERE ID = 100");
        EXPECT_FALSE(platce.isNull());
        EXPECT_EQ(platce.toInt(), zaskrtnout ? 1 : 0);
    }
    // The other flag was never touched, so it is still NULL.
    EXPECT_TRUE(hodnota("SELECT PLATCE_SD FROM C_VYSTAVCE WHERE ID = 100").isNull());
}

} // namespace
