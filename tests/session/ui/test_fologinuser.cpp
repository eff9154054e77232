// The login dialog, driven by object names on the offscreen platform with the
// recording dialogs.

#include "TestDb.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "session/Prihlaseni.h"
#include "session/Slozky.h"
#include "session/ui/FoLoginUser.h"
#include "data/Databaze.h"
#include "data/Heslo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>

#include <functional>

namespace {

// Contains a non-ASCII letter, so the remembered-login test can look for it in both its
// Windows-1250 and its UTF-8 bytes.
const QString kHeslo = QStringLiteral("Vinař 2019");

// Each test gets a fresh database, an empty program folder and its own recording of dialogs, so
// nothing carries over from test to test.
class LoginOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
        // User 1 (admin) gets the hash of kHeslo; the message test uses this for its
        // wrong-password case.
        db->ProvestPrikaz("UPDATE C_USERS SET PASSWORD_USER = :P WHERE ID = 1", {{"P", HashHesla(kHeslo)}});
        // User 2 has no password set at all, which gives the "Neplatné přístupové údaje" case.
        db->ProvestPrikaz("INSERT INTO C_USERS (ID, LOGIN_USER, NAME_USER, ID_ROLE_USERS) VALUES (2, 'bezhesla', 'Bez hesla', 1)");
        // The folders are rooted in the temporary directory, so login.info and the settings file
        // land there and vanish with it.
        slozky = std::make_unique<Slozky>(programDir.path());
    }

    std::unique_ptr<TFoLoginUser> otevrit()
    {
        // Shown without exec, so the test drives it synchronously and can read isVisible to see
        // whether it ended.
        auto d = std::make_unique<TFoLoginUser>(*db, *slozky);
        d->show();
        return d;
    }
    template <typename T>
    static T* prvek(QWidget& d, const char* jmeno)
    {
        // gtest's ASSERT macros only work in functions returning void, hence EXPECT here: a
        // missing widget is reported by its name and null comes back.
        T* w = d.findChild<T*>(QString::fromLatin1(jmeno));
        EXPECT_NE(w, nullptr) << jmeno;
        return w;
    }
    static void zadat(QWidget& d, const QString& jmeno, const QString& heslo)
    {
        // setText emits textChanged, so the enabled state of "Přihlásit" follows at once.
        prvek<QLineEdit>(d, "EdLoginName")->setText(jmeno);
        prvek<QLineEdit>(d, "EdHeslo")->setText(heslo);
    }
    static void stisknout(QWidget& d, const char* tlacitko)
    {
        QPushButton* b = prvek<QPushButton>(d, tlacitko);
        // A disabled button fails the test here instead of a click that silently does nothing; the
        // ASSERT ends only this helper, not the test.
        ASSERT_TRUE(b->isEnabled()) << tlacitko;
        b->click();
    }
    static void klavesa(QWidget* w, int key, const QString& text = {})
    {
        // Sent straight to the widget, without regard to which widget has the focus; text is
        // needed only for keys that type a character.
        QKeyEvent stisk(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &stisk);
        QKeyEvent pusteni(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &pusteni);
    }
    // The remembered login lives in the program folder under this name.
    QString souborLogin() const { return programDir.filePath("login.info"); }
    // A new IniSoubor on each call, so every read sees the file as it is at that moment.
    IniSoubor paramIni() const { return IniSoubor(slozky->paramIni()); }

    // The members are destroyed in reverse order: the connection goes before testDb, and db goes
    // before the connection it uses.
    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
    QTemporaryDir programDir;
    std::unique_ptr<Slozky> slozky;
    // Declared last, so it is built after the data and destroyed first; it records the dialog's
    // messages and questions in volani, and odpovedi gives the answers to questions in order.
    ZaznamDialogu dialogy;
};

TEST_F(LoginOkno, ControlsAndTheirBehaviour)
{
    auto d = otevrit();
    EXPECT_EQ(d->windowTitle(), "Přihlášení uživatele do aplikace Korbato 2019");
    EXPECT_EQ(prvek<QLabel>(*d, "LbLoginName")->text(), "Přihlašovací jméno");
    EXPECT_EQ(prvek<QLabel>(*d, "LbHeslo")->text(), "Heslo");
    auto* jmeno = prvek<QLineEdit>(*d, "EdLoginName");
    auto* heslo = prvek<QLineEdit>(*d, "EdHeslo");
    auto* prihlasit = prvek<QPushButton>(*d, "BtPrihlasit");
    auto* storno = prvek<QPushButton>(*d, "BtStorno");
    auto* pamatovat = prvek<QCheckBox>(*d, "CbPamatovat");
    auto* panel = prvek<QLabel>(*d, "LbPanel");
    EXPECT_EQ(heslo->echoMode(), QLineEdit::Password);
    EXPECT_EQ(prihlasit->text(), "Přihlásit");
    EXPECT_EQ(prihlasit->toolTip(), "Přihlášení do aplikace");
    EXPECT_EQ(storno->text(), "Storno");
    // Compared exactly, spacing included.
    EXPECT_EQ(storno->toolTip(), "Ukončení přihlašovacího dialogu ");
    EXPECT_EQ(pamatovat->text(), "Pamatovat si přihlašovací  údaje");
    EXPECT_FALSE(pamatovat->isChecked());
    // No attempt made yet; the return code -1 means the dialog has not ended (1 logged in, 2 too
    // many failures, 3 Storno, as the tests below show).
    EXPECT_EQ(d->PocetPokusu, 0);
    EXPECT_EQ(d->NavratovyKodPrihlaseni, -1);

    // "Přihlásit" only with both edits filled.
    struct {
        const char *jmeno, *heslo;
        bool povoleno;
    } const stavy[] = {{"", "", false}, {"admin", "", false}, {"", "x", false}, {"admin", "x", true}};
    for (const auto& s : stavy) {
        // Each row overwrites both edits, so the rows do not depend on one another.
        zadat(*d, s.jmeno, s.heslo);
        EXPECT_EQ(prihlasit->isEnabled(), s.povoleno) << s.jmeno << "/" << s.heslo;
    }

    // The hint of the check box while the mouse is over it.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(pamatovat, &enter);
    EXPECT_EQ(panel->text(), "Tímto nastavením můžete zvýšit riziko neoprávněného přístupu do aplikace");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pamatovat, &leave);
    // Leaving the check box empties the panel again.
    EXPECT_TRUE(panel->text().isEmpty());

    // Enter, Down and Up move on from the edits; nothing is checked by Enter.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Down), int(Qt::Key_Up)}) {
        // The same path for each of the four keys: name edit, password edit, then the button.
        jmeno->setFocus();
        klavesa(jmeno, key);
        EXPECT_EQ(d->focusWidget(), heslo) << key;
        klavesa(heslo, key);
        EXPECT_EQ(d->focusWidget(), prihlasit) << key;
    }
    // Moving with Enter checks nothing, so no message appears and the code stays -1.
    EXPECT_TRUE(dialogy.volani.isEmpty());
    EXPECT_EQ(d->NavratovyKodPrihlaseni, -1);
}

TEST_F(LoginOkno, MessagesOfFailedAttempts)
{
    struct Pripad {
        const char* jmeno;
        QString heslo;
        const char* zprava;
    };
    const Pripad pripady[] = {
        {"nikdo", kHeslo, "Chybné  uživatelské jméno"},
        {"admin", "spatne", "Chybné  heslo"},
        {"bezhesla", "cokoli", "Neplatné přístupové údaje"},
    };
    for (const Pripad& p : pripady) {
        dialogy.volani.clear();
        // A new dialog for each case, so every case starts at zero attempts.
        auto d = otevrit();
        zadat(*d, p.jmeno, p.heslo);
        stisknout(*d, "BtPrihlasit");
        ASSERT_EQ(dialogy.volani.size(), 1) << p.jmeno;
        EXPECT_EQ(dialogy.volani[0].text, p.zprava);
        EXPECT_EQ(dialogy.volani[0].titulek, "Informace");
        EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Informace);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->PocetPokusu, 1);
        // After a failure the password is cleared while the name stays, and the focus goes to the
        // password for a new try.
        EXPECT_TRUE(prvek<QLineEdit>(*d, "EdHeslo")->text().isEmpty());
        EXPECT_EQ(prvek<QLineEdit>(*d, "EdLoginName")->text(), p.jmeno);
        EXPECT_EQ(d->focusWidget(), prvek<QLineEdit>(*d, "EdHeslo"));
    }
}

TEST_F(LoginOkno, ThirdFailureClosesWithoutAMessage)
{
    auto d = otevrit();
    // Two failures leave the dialog open with one message each.
    for (int pokus = 1; pokus <= 2; ++pokus) {
        zadat(*d, "admin", "spatne");
        stisknout(*d, "BtPrihlasit");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->NavratovyKodPrihlaseni, -1);
    }
    EXPECT_EQ(dialogy.texty(), QStringList({"Chybné  heslo", "Chybné  heslo"}));
    // The third failure counts although its reason differs from the first two.
    zadat(*d, "nikdo", "spatne");
    stisknout(*d, "BtPrihlasit");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->NavratovyKodPrihlaseni, 2);
    EXPECT_EQ(d->PocetPokusu, 3);
    // The third failure closes with code 2 and adds no third message.
    EXPECT_EQ(dialogy.texty().size(), 2);
}

TEST_F(LoginOkno, StornoAsksAndTheWindowButtonIsRefused)
{
    auto d = otevrit();
    // The window's own close button.
    d->close();
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Tento dialog nelze uzavřít, použijte tlačítko STORNO");
    EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
    EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Informace);
    EXPECT_FALSE(QFile::exists(slozky->paramIni()));   // a refused close writes nothing

    dialogy.volani.clear();
    // Two answers are queued: the first Storno is answered No, the second Yes.
    dialogy.odpovedi = {Odpoved::Ne, Odpoved::Ano};
    stisknout(*d, "BtStorno");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->NavratovyKodPrihlaseni, -1);
    // Declining the question keeps the dialog and puts the focus back on the name.
    EXPECT_EQ(d->focusWidget(), prvek<QLineEdit>(*d, "EdLoginName"));
    stisknout(*d, "BtStorno");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->NavratovyKodPrihlaseni, 3);
    ASSERT_EQ(dialogy.volani.size(), 2);
    for (const auto& v : dialogy.volani) {
        EXPECT_EQ(v.text, "Opravdu ukončit přihlašovací dialog ?");
        EXPECT_EQ(v.titulek, "Korbato 2019");
        EXPECT_EQ(v.ikona, Ikona::Otazka);
        EXPECT_EQ(v.tlacitka, Tlacitka::AnoNe);
    }
    // Cancelling writes no remembered login.
    EXPECT_FALSE(QFile::exists(souborLogin()));
}

TEST_F(LoginOkno, RememberedLoginLogsInWithoutThePassword)
{
    {
        auto d = otevrit();
        prvek<QCheckBox>(*d, "CbPamatovat")->setChecked(true);
        zadat(*d, "admin", kHeslo);
        stisknout(*d, "BtPrihlasit");
        EXPECT_EQ(d->NavratovyKodPrihlaseni, 1);
        EXPECT_FALSE(d->isVisible());
    }
    // A successful login with the tick on writes the flag to the settings.
    EXPECT_TRUE(paramIni().logicka("LOGIN", "LOGIN_MEM_USE"));

    // The file keeps the hash, never the password.
    QFile f(souborLogin());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sifra = f.readAll();
    f.close();
    // The expected size of a valid file; the size test below uses a file one byte longer.
    ASSERT_EQ(sifra.size(), 269);
    // RC4 is its own inverse, so applying it with the same key decrypts.
    const QByteArray otevreny = Rc4(KlicLoginSouboru(NastaveniPrihlaseni::VychoziPassphrase), sifra);
    const QByteArray ansi = QTextCodec::codecForName("Windows-1250")->fromUnicode(kHeslo);
    // Neither the stored nor the decrypted bytes may hold the password in either encoding, nor
    // even its ASCII start.
    for (const QByteArray& b : {sifra, otevreny}) {
        EXPECT_FALSE(b.contains(ansi));
        EXPECT_FALSE(b.contains(kHeslo.toUtf8()));
        EXPECT_FALSE(b.contains("Vina"));
    }
    const T_UserInfo zaznam = T_UserInfo::zBajtu(otevreny);
    // At offset 45 the byte 5 and then the five letters of the name.
    EXPECT_EQ(otevreny.mid(45, 6), QByteArray("\x05" "admin"));
    EXPECT_EQ(zaznam.PasswordUzivatel, HashHesla(kHeslo));
    EXPECT_EQ(zaznam.ID_Uzivatel, 1);

    // The next dialog fills the name and logs in with what it remembered.
    QString jmenoVOkne, hesloVOkne;
    // A zero-time single shot fires only once an event loop runs, that is while PrihlasUzivatele
    // has its dialog open; it then reads the filled edits and clicks "Přihlásit".
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<TFoLoginUser*>(w);
            if (!d || !d->isVisible()) continue;
            jmenoVOkne = d->findChild<QLineEdit*>("EdLoginName")->text();
            hesloVOkne = d->findChild<QLineEdit*>("EdHeslo")->text();
            EXPECT_TRUE(d->findChild<QCheckBox*>("CbPamatovat")->isChecked());
            EXPECT_TRUE(d->hesloZPameti());
            d->findChild<QPushButton*>("BtPrihlasit")->click();
        }
    });
    T_UserInfo uzivatel;
    EXPECT_EQ(PrihlasUzivatele(*db, *slozky, uzivatel), 1);
    EXPECT_EQ(jmenoVOkne, "admin");
    // The password edit holds something, but not the password itself.
    EXPECT_FALSE(hesloVOkne.isEmpty());
    EXPECT_NE(hesloVOkne, kHeslo);
    EXPECT_EQ(uzivatel.ID_Uzivatel, 1);
    EXPECT_EQ(uzivatel.RoleUzivatel, 1);
    EXPECT_EQ(uzivatel.NazevRoleUzivatel, "Správce");
    EXPECT_TRUE(dialogy.volani.isEmpty());
    // Logging in again rewrote the same remembered login.
    QFile g(souborLogin());
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // Logging in again wrote exactly the same bytes.
    EXPECT_EQ(g.readAll(), sifra);
}

TEST_F(LoginOkno, TypingOverTheRememberedPasswordChecksTheTypedText)
{
    T_UserInfo u;
    u.LoginName = "admin";
    u.PasswordUzivatel = HashHesla(kHeslo);
    // The remembered login and the tick are written directly, without an earlier dialog.
    ASSERT_TRUE(ZapsatLoginSoubor(souborLogin(), u, NastaveniPrihlaseni::VychoziPassphrase));
    paramIni().zapsatLogickou("LOGIN", "LOGIN_MEM_USE", true);

    auto d = otevrit();
    auto* heslo = prvek<QLineEdit>(*d, "EdHeslo");
    ASSERT_TRUE(d->hesloZPameti());
    heslo->setFocus();
    // Any typed key drops the remembered password, and the typed character replaces what was
    // shown.
    klavesa(heslo, Qt::Key_X, "x");
    EXPECT_FALSE(d->hesloZPameti());
    EXPECT_EQ(heslo->text(), "x");
    stisknout(*d, "BtPrihlasit");
    EXPECT_EQ(dialogy.texty(), QStringList{"Chybné  heslo"});
    EXPECT_EQ(d->PocetPokusu, 1);

    // The remembered hash is gone after a failure: the right password must be typed.
    zadat(*d, "admin", kHeslo);
    stisknout(*d, "BtPrihlasit");
    EXPECT_EQ(d->NavratovyKodPrihlaseni, 1);
}

TEST_F(LoginOkno, RememberedFileOnlyWithTheTickAndOfTheRightSize)
{
    T_UserInfo u;
    u.LoginName = "admin";
    u.PasswordUzivatel = HashHesla(kHeslo);
    ASSERT_TRUE(ZapsatLoginSoubor(souborLogin(), u, NastaveniPrihlaseni::VychoziPassphrase));
    {
        // Without the tick the file is not read, and a login removes it.
        auto d = otevrit();
        EXPECT_TRUE(prvek<QLineEdit>(*d, "EdLoginName")->text().isEmpty());
        EXPECT_TRUE(prvek<QLineEdit>(*d, "EdHeslo")->text().isEmpty());
        zadat(*d, "admin", kHeslo);
        stisknout(*d, "BtPrihlasit");
        EXPECT_FALSE(QFile::exists(souborLogin()));
        // Read with a default of true, so the check passes only if the flag was written as false.
        EXPECT_FALSE(paramIni().logicka("LOGIN", "LOGIN_MEM_USE", true));
    }
    paramIni().zapsatLogickou("LOGIN", "LOGIN_MEM_USE", true);
    QFile f(souborLogin());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte more than the 269 of a valid file.
    f.write(QByteArray(270, 'x'));
    f.close();
    dialogy.volani.clear();
    auto d = otevrit();
    EXPECT_EQ(dialogy.texty(), QStringList{"Nesouhlasí velikost login dat, chybná data odstraněna "});
    EXPECT_FALSE(QFile::exists(souborLogin()));
    // The tick stays on although the bad file was removed.
    EXPECT_TRUE(prvek<QCheckBox>(*d, "CbPamatovat")->isChecked());
    EXPECT_TRUE(prvek<QLineEdit>(*d, "EdLoginName")->text().isEmpty());
    EXPECT_TRUE(prvek<QLineEdit>(*d, "EdHeslo")->text().isEmpty());
}

// A login that does not happen leaves the remembered login and the settings
// file byte for byte, whatever was done in the dialog before it ended.
TEST_F(LoginOkno, ACancelledOrFailedLoginLeavesTheLocalFilesAsTheyWere)
{
    struct Pripad {
        const char* nazev;
        std::function<void(TFoLoginUser&)> konec;
        // The expected NavratovyKodPrihlaseni: 3 for Storno, 2 for three failures.
        short kod;
    };
    const Pripad pripady[] = {
        {"Storno",
         [this](TFoLoginUser& d) {
             dialogy.odpovedi = {Odpoved::Ano};
             stisknout(d, "BtStorno");
         },
         3},
        {"Storno after unticking",
         [this](TFoLoginUser& d) {
             prvek<QCheckBox>(d, "CbPamatovat")->setChecked(false);
             dialogy.odpovedi = {Odpoved::Ano};
             stisknout(d, "BtStorno");
         },
         3},
        {"three wrong passwords",
         [](TFoLoginUser& d) {
             klavesa(prvek<QLineEdit>(d, "EdHeslo"), Qt::Key_Backspace);   // the remembered password is dropped
             for (int i = 0; i < 3; ++i) {
                 zadat(d, "admin", "spatne");
                 stisknout(d, "BtPrihlasit");
             }
         },
         2},
    };
    for (const Pripad& p : pripady) {
        // Each failure is labelled with its case's name.
        SCOPED_TRACE(p.nazev);
        T_UserInfo u;
        u.ID_Uzivatel = 1;
        u.LoginName = "admin";
        u.NazevUzivatel = "Správce systému";
        u.PasswordUzivatel = HashHesla(kHeslo);
        // Rewritten for each case, so one case cannot leave its file to the next.
        ASSERT_TRUE(ZapsatLoginSoubor(souborLogin(), u, NastaveniPrihlaseni::VychoziPassphrase));
        // A comment line, CRLF endings and an inline comment; the file must come back byte for
        // byte.
        const QByteArray param = "; workstation at the cellar\r\n[LOGIN]\r\nLOGIN_MEM_USE=1   ; remember\r\n";
        {
            QFile f(slozky->paramIni());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(param);
        }
        QFile l(souborLogin());
        ASSERT_TRUE(l.open(QIODevice::ReadOnly));
        const QByteArray login = l.readAll();
        l.close();

        // With the tick set and a valid file, the dialog starts with the remembered password.
        auto d = otevrit();
        ASSERT_TRUE(d->hesloZPameti());
        p.konec(*d);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->NavratovyKodPrihlaseni, p.kod);
        ASSERT_TRUE(l.open(QIODevice::ReadOnly));
        EXPECT_EQ(l.readAll(), login);
        l.close();
        QFile f(slozky->paramIni());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), param);
        // Cleared so the next case starts with no recorded messages.
        dialogy.volani.clear();
    }
}

TEST_F(LoginOkno, ServiceLoginEndsTheDialogLikeAValidOne)
{
    // The service password is set as a hash in the settings file, not in the database.
    paramIni().zapsat("SERVIS", "HESLO_HASH", HashHesla("Servis-2019"));
    auto d = otevrit();
    // Any login name is accepted with the service password.
    zadat(*d, "kdokoli", "Servis-2019");
    stisknout(*d, "BtPrihlasit");
    EXPECT_EQ(d->NavratovyKodPrihlaseni, 1);
    EXPECT_TRUE(d->uzivatel().PrihlasenPodSystemHeslo);
    EXPECT_EQ(d->uzivatel().RoleUzivatel, 0);
    // One message is shown; its text is not checked here.
    EXPECT_EQ(dialogy.texty().size(), 1);
}

} // namespace
