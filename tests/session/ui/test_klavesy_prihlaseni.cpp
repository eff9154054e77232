// The login and the first password by keys, as a user does it: name, Enter,
// password, Enter (the focus shows on "Přihlásit"), Enter logs in. After a
// login with the shipped password the start-up asks for one of the user's
// own; only "Později" puts it off, and the next start asks again.

#include "Klavesnice.h"
#include "TestProgram.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "session/Slozky.h"
#include "session/VyjimkaLog.h"
#include "session/ui/FoLoginUser.h"
#include "app/Start.h"
#include "codebooks/HesloUzivatele.h"
#include "codebooks/ui/FoVychoziHeslo.h"
#include "data/Databaze.h"
#include "data/Heslo.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace klavesnice;

void fokusJe(QWidget* cekany)
{
    EXPECT_EQ(fokus(), cekany) << "focus on " << popis(fokus()).toStdString() << ", expected " << popis(cekany).toStdString();
}

class KlavesyPrihlaseni : public ::testing::Test {
protected:
    QVariant jedna(const QString& sql) { return JednaHodnota(dm->db().spojeni(), sql); }

    TestProgram program;
    std::unique_ptr<TDM1> dm;
};

// Enter, Enter: the second Enter lands on "Přihlásit", which shows that it
// has the focus (the default frame and the keyboard focus mark), and the
// third logs in.
TEST_F(KlavesyPrihlaseni, EnterAfterThePasswordGoesVisiblyToPrihlasitAndLogsIn)
{
    ZaznamDialogu dialogy;
    dm = std::make_unique<TDM1>(Slozky(program.slozka));
    ASSERT_TRUE(dm->PripojeniKDatabazi());
    TFoLoginUser d(dm->db(), dm->slozky());
    vOkne<TFoLoginUser>([&] { d.exec(); }, [&](TFoLoginUser* l) {
        auto* jmeno = l->findChild<QLineEdit*>("EdLoginName");
        auto* heslo = l->findChild<QLineEdit*>("EdHeslo");
        auto* prihlasit = l->findChild<QPushButton*>("BtPrihlasit");
        auto* pamatovat = l->findChild<QCheckBox*>("CbPamatovat");
        fokusJe(jmeno);
        psat("admin");
        klavesa(Qt::Key_Return);
        fokusJe(heslo);
        psat("korbato");
        klavesa(Qt::Key_Return);
        fokusJe(prihlasit);
        EXPECT_NE(fokus(), pamatovat);
        EXPECT_TRUE(prihlasit->isDefault()) << "Přihlásit does not show that Enter presses it";
        EXPECT_TRUE(l->testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus mark is not drawn";
        EXPECT_EQ(l->NavratovyKodPrihlaseni, -1);   // nothing checked yet
        klavesa(Qt::Key_Return);
        EXPECT_FALSE(l->isVisible());
    });
    EXPECT_EQ(d.NavratovyKodPrihlaseni, 1);
    EXPECT_EQ(d.uzivatel().LoginName, "admin");
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

// The password window: Enter between the two edits, a mismatch and the
// shipped password itself refused with the typing cleared for a new try, Esc
// skips nothing, the new password saved through the users' save.
TEST_F(KlavesyPrihlaseni, NewPasswordByKeysRefusesMismatchAndTheShippedOneAndEscDoesNotSkip)
{
    dm = program.prihlasitAdmina();
    ASSERT_TRUE(MaVychoziHeslo(dm->uzivatel));
    const QString razitko = jedna("SELECT CAST(CASOVE_RAZITKO_ZMENA AS VARCHAR(40)) FROM C_USERS WHERE ID = 1").toString();
    ZaznamDialogu dialogy;
    TFoVychoziHeslo okno;
    vOkne<TFoVychoziHeslo>([&] { okno.exec(); }, [&](TFoVychoziHeslo* o) {
        EXPECT_EQ(o->windowTitle(), "Změna výchozího hesla");
        fokusJe(o->EdNoveHeslo);
        psat("Réva7");
        klavesa(Qt::Key_Return);
        fokusJe(o->EdNoveHesloZnovu);
        psat("Réva8");
        klavesa(Qt::Key_Return);
        EXPECT_EQ(dialogy.texty(), QStringList{"Zadaná hesla se neshodují"});
        ASSERT_TRUE(o->isVisible());
        fokusJe(o->EdNoveHeslo);
        EXPECT_TRUE(o->EdNoveHesloZnovu->text().isEmpty());

        dialogy.volani.clear();
        psat(VychoziHesloSpravce());   // the selected text is replaced
        klavesa(Qt::Key_Return);
        psat(VychoziHesloSpravce());
        klavesa(Qt::Key_Return);
        EXPECT_EQ(dialogy.texty(), QStringList{"Nové heslo musí být jiné než výchozí heslo"});

        dialogy.volani.clear();
        klavesa(Qt::Key_Escape);
        EXPECT_EQ(dialogy.texty(), QStringList{"Nastavte nové heslo, nebo zvolte „Později“."});
        ASSERT_TRUE(o->isVisible());
        EXPECT_TRUE(jedna("SELECT PASSWORD_USER FROM C_USERS WHERE ID = 1").toString() == HashHesla(VychoziHesloSpravce()));

        dialogy.volani.clear();
        o->EdNoveHeslo->setFocus();
        o->EdNoveHeslo->selectAll();
        psat("Réva7");
        klavesa(Qt::Key_Return);
        psat("Réva7");
        klavesa(Qt::Key_Return);
        EXPECT_FALSE(o->isVisible());
    });
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(dialogy.texty(), QStringList{"Nové heslo je uloženo. Při příštím přihlášení zadejte nové heslo."});
    EXPECT_EQ(jedna("SELECT PASSWORD_USER FROM C_USERS WHERE ID = 1").toString(), HashHesla("Réva7"));
    // Saved as a record: its change stamp moved and the modifier is the user.
    EXPECT_NE(jedna("SELECT CAST(CASOVE_RAZITKO_ZMENA AS VARCHAR(40)) FROM C_USERS WHERE ID = 1").toString(), razitko);
    EXPECT_EQ(jedna("SELECT ID_ZMENIL FROM C_USERS WHERE ID = 1").toInt(), 1);
    EXPECT_EQ(jedna("SELECT NAME_USER FROM C_USERS WHERE ID = 1").toString(), dm->uzivatel.NazevUzivatel);
    EXPECT_FALSE(MaVychoziHeslo(dm->uzivatel));
    T_UserInfo znovu;
    EXPECT_EQ(OverUzivatele(dm->db(), "admin", "Réva7", NastaveniPrihlaseni{}, znovu), OvereniPlatne);
}

// The start-up asks after a login with the shipped password, every start
// until the password is changed; "Později" changes nothing.
TEST_F(KlavesyPrihlaseni, StartUpAsksForANewPasswordUntilOneIsSet)
{
    Databaze(*program.db.pripojit()).ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství U Sklepa' WHERE ID = 1");
    VyjimkaLog log(program.program.path() + "/XML/");
    nastavVyjimkaLog(&log);
    struct Konec {
        ~Konec() { nastavVyjimkaLog(nullptr); }
    } konec;
    struct Okno : RozhraniStartu {
        TDM1* dm = nullptr;
        QString heslo = QStringLiteral("korbato");
        int dotazy = 0;
        std::function<void()> priDotazu;
        short prihlasit(T_UserInfo& u) override
        {
            return OverUzivatele(dm->db(), "admin", heslo, NastaveniPrihlaseni{}, u) == OvereniPlatne ? 1 : 2;
        }
        void nastavPanel(int, const QString&) override {}
        bool otevritPrevod(short, short) override { return false; }
        void zmenitVychoziHeslo() override
        {
            ++dotazy;
            if (priDotazu) priDotazu();
        }
    } okno;
    auto start = [&](const std::function<void()>& priDotazu) {
        TDM1 d{Slozky(program.slozka)};
        okno.dm = &d;
        okno.priDotazu = priDotazu;
        TNastaveniStitku stitky;
        ZaznamDialogu dialogy;
        EXPECT_EQ(SpustitStart(d, okno, stitky), VysledekStartu::Pracovat) << dialogy.texty().join("|").toStdString();
    };
    // "Později" (nothing saved): asked again at the next start.
    start({});
    EXPECT_EQ(okno.dotazy, 1);
    start([&] {
        TFoVychoziHeslo w;
        vOkne<TFoVychoziHeslo>([&] { w.exec(); }, [](TFoVychoziHeslo* o) { kliknout(o->BtPozdeji); });
        EXPECT_EQ(w.result(), QDialog::Rejected);
    });
    EXPECT_EQ(okno.dotazy, 2);
    // Set at the third start; the fourth logs in with it and is not asked.
    start([&] {
        TFoVychoziHeslo w;
        vOkne<TFoVychoziHeslo>([&] { w.exec(); }, [](TFoVychoziHeslo*) {
            psat("Sklep 2019");
            klavesa(Qt::Key_Return);
            psat("Sklep 2019");
            klavesa(Qt::Key_Tab);
            fokusJe(qobject_cast<QWidget*>(QApplication::activeModalWidget()->findChild<QPushButton*>("BtUlozitHeslo")));
            klavesa(Qt::Key_Return);   // the focused button takes Enter
        });
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    EXPECT_EQ(okno.dotazy, 3);
    okno.heslo = QStringLiteral("Sklep 2019");
    start({});
    EXPECT_EQ(okno.dotazy, 3);
}

} // namespace
