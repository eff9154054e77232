// The codebooks' everyday work by keys and mouse, as a user does it: a list
// opened, "Nový" clicked, the fields typed and left by Tab and Enter,
// "Uložit" clicked, the record opened again by its key, Esc with the
// question. Keys go to whatever has the focus, so a field the focus does not
// reach, or a key that does nothing, fails here.

#include "Klavesnice.h"
#include "TestDb.h"
#include "TestProgram.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "codebooks/ui/CisFinancni.h"
#include "codebooks/ui/CisRole.h"
#include "codebooks/ui/CisUzivatele.h"
#include "codebooks/ui/CisZbozi.h"
#include "codebooks/ui/FoParamGlobal.h"
#include "data/Databaze.h"
#include "data/Heslo.h"
#include "data/Prava.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using namespace klavesnice;

class KlavesyCiselniky : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = program.prihlasitAdmina();
        ASSERT_TRUE(dm);
    }

    QVariant jedna(const QString& sql, const Parametry& p = {}) { return JednaHodnota(dm->db().spojeni(), sql, p); }

    // The list as the main window opens it: modal, the editor above it.
    static std::unique_ptr<TFoBasedView> seznam(QWidget* (*tvurce)(QWidget*, const QString&), const char* modul)
    {
        auto* o = qobject_cast<TFoBasedView*>(tvurce(nullptr, QLatin1String(modul)));
        EXPECT_NE(o, nullptr);
        o->setWindowModality(Qt::ApplicationModal);
        return std::unique_ptr<TFoBasedView>(o);
    }
    static void fokusJe(QWidget* cekany)
    {
        EXPECT_EQ(fokus(), cekany) << "focus on " << popis(fokus()).toStdString() << ", expected " << popis(cekany).toStdString();
    }

    TestProgram program;
    std::unique_ptr<TDM1> dm;
};

// Goods: a new card from the list, every field reached by Tab or Enter, the
// price typed with a comma, saved by a click; opened again by Ctrl+E, a
// change thrown away by Esc only after the question.
TEST_F(KlavesyCiselniky, GoodsCardNewTypedSavedReopenedAndEscAsks)
{
    ZaznamDialogu dialogy;
    auto o = seznam(VytvoritZboziView, MC_CIS_ZBOZI);
    vOkne<TFoBasedView>([&] { o->exec(); }, [&](TFoBasedView* s) {
        vOkne<TFoZboziEdit>([&] { kliknoutNaAkci(s, "ActNewZaznam"); }, [&](TFoZboziEdit* e) {
            fokusJe(e->EdKodKarta);
            psat("RR24");
            klavesa(Qt::Key_Tab);
            fokusJe(e->EdEan13);
            psat("8594001234561");
            klavesa(Qt::Key_Return);   // Enter moves on as Tab does
            fokusJe(e->EdRadekA);
            psat("Ryzlink rýnský");
            klavesa(Qt::Key_Return);
            fokusJe(e->EdRadekB);
            psat("pozdní sběr, suché");   // a comma in a text stays a comma
            klavesa(Qt::Key_Return);
            fokusJe(e->EdRadekC);
            klavesa(Qt::Key_Return);
            fokusJe(e->EdKodMj);
            psat("lahev");
            klavesa(Qt::Key_Tab);
            fokusJe(e->CBDphIndex);
            klavesa(Qt::Key_Down);   // the first rate after "Nedefinováno"
            EXPECT_EQ(e->CBDphIndex->currentIndex(), 1);
            klavesa(Qt::Key_Tab);
            fokusJe(e->EdCenaMj);
            psat("99,90");   // a number: the comma is the decimal point
            EXPECT_EQ(e->EdCenaMj->text(), "99.90");
            kliknoutNaAkci(e, "ActDataSetPost");
            EXPECT_FALSE(e->isVisible()) << dialogy.texty().join("|").toStdString();
        });
        EXPECT_EQ(s->aktualniHodnota("RADEK_A").toString(), "Ryzlink rýnský");
        fokusJe(s->ViewDataGridMain);   // back in the list, ready for the next key

        vOkne<TFoZboziEdit>([&] { klavesa(Qt::Key_E, Qt::ControlModifier); }, [&](TFoZboziEdit* e) {
            EXPECT_EQ(e->EdRadekA->text(), "Ryzlink rýnský");
            fokusJe(e->EdKodKarta);
            klavesa(Qt::Key_Tab);
            klavesa(Qt::Key_Tab);
            fokusJe(e->EdRadekA);
            psat("Frankovka");   // arrived by Tab: the typing replaces the name
            EXPECT_EQ(e->EdRadekA->text(), "Frankovka");
            klavesa(Qt::Key_Escape);   // the question's default is No: the typing stays
            EXPECT_EQ(dialogy.texty(), QStringList{"Záznam byl změněn. Zavřít bez uložení změn?"});
            ASSERT_TRUE(e->isVisible());
            fokusJe(e->EdRadekA);
            EXPECT_EQ(e->EdRadekA->text(), "Frankovka");
            dialogy.odpovedi = {Odpoved::Ano};
            klavesa(Qt::Key_Escape);
            EXPECT_FALSE(e->isVisible());
        });
        fokusJe(s->ViewDataGridMain);
        klavesa(Qt::Key_Escape);   // Esc closes the list too
    });
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM C_ZBOZI WHERE RADEK_A = 'Frankovka'").toInt(), 0);
    EXPECT_EQ(jedna("SELECT KOD_KARTA || '|' || EAN13 || '|' || RADEK_B || '|' || KOD_MJ || '|' || DPH_INDEX || '|' || "
                    "CAST(CENA_MJ AS VARCHAR(20)) FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink rýnský'")
                  .toString(),
              "RR24|8594001234561|pozdní sběr, suché|lahev|1|99.9000");
    EXPECT_EQ(dialogy.texty().size(), 2) << dialogy.texty().join("|").toStdString();
}

// Bank accounts: a comma typed into a text field is the user's comma ("Fio
// banka, a.s."); only the date field takes it as a separator.
TEST_F(KlavesyCiselniky, BankAccountKeepsCommasInItsTexts)
{
    ZaznamDialogu dialogy;
    auto o = seznam(VytvoritBankovniUctyView, MC_CIS_OBECNE);
    vOkne<TFoBasedView>([&] { o->exec(); }, [&](TFoBasedView* s) {
        vOkne<TFoBankovniUcetEdit>([&] { kliknoutNaAkci(s, "ActNewZaznam"); }, [&](TFoBankovniUcetEdit* e) {
            fokusJe(e->EdZkratkaBu);
            psat("FIO");
            klavesa(Qt::Key_Return);
            fokusJe(e->EdCisloBu);
            psat("2501234568");
            klavesa(Qt::Key_Return);
            fokusJe(e->EdKodBu);
            psat("2010");
            klavesa(Qt::Key_Return);
            fokusJe(e->EdNazevBu);
            psat("Fio banka, a.s.");
            EXPECT_EQ(e->EdNazevBu->text(), "Fio banka, a.s.");
            klavesa(Qt::Key_Return);
            fokusJe(e->EdIban);
            klavesa(Qt::Key_Return);
            fokusJe(e->EdSwift);
            psat("FIOB CZ PP, Praha");
            klavesa(Qt::Key_Return);
            fokusJe(e->EdDatumZruseno);
            psat("31,12,2030");
            EXPECT_EQ(e->EdDatumZruseno->text(), "31.12.2030");
            kliknoutNaAkci(e, "ActDataSetPost");
            EXPECT_FALSE(e->isVisible()) << dialogy.texty().join("|").toStdString();
        });
        klavesa(Qt::Key_Escape);
    });
    EXPECT_EQ(jedna("SELECT NAZEV_BU || '|' || SWIFT_BU || '|' || KOD_BU FROM C_BANKOVNI_UCTY WHERE ZKRATKA_BU = 'FIO'").toString(),
              "Fio banka, a.s.|FIOB CZ PP, Praha|2010");
    EXPECT_EQ(jedna("SELECT DATUM_ZRUSENO FROM C_BANKOVNI_UCTY WHERE ZKRATKA_BU = 'FIO'").toDate(), QDate(2030, 12, 31));
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

// Users: a new user typed field by field, the password confirmed by Enter,
// the role chosen by the arrow key, saved by a click.
TEST_F(KlavesyCiselniky, UserNewByKeysWithPasswordConfirmedByEnterAndRoleByArrow)
{
    dm->db().ProvestPrikaz("INSERT INTO C_ROLE (ID, NAZEV_ROLE, NADRIZENOST_ROLE) VALUES (7, 'Sklep', 99)");
    ZaznamDialogu dialogy;
    auto o = seznam(VytvoritUzivateleView, MC_NASTAVENI_PRAV);
    vOkne<TFoBasedView>([&] { o->exec(); }, [&](TFoBasedView* s) {
        vOkne<TFoCisUzivateleEdit>([&] { kliknoutNaAkci(s, "ActNewZaznam"); }, [&](TFoCisUzivateleEdit* e) {
            fokusJe(e->EdJmeno);
            psat("Jana Nováková");
            klavesa(Qt::Key_Return);
            fokusJe(e->EdLogin);
            psat("jana");
            klavesa(Qt::Key_Return);
            fokusJe(e->EdHeslo);
            psat("Réva7");
            klavesa(Qt::Key_Return);   // confirms the password
            klavesa(Qt::Key_Tab);
            fokusJe(e->CbRole);
            const int sklep = e->CbRole->findText("Sklep ");
            ASSERT_GT(sklep, 0);
            while (e->CbRole->currentIndex() < sklep) klavesa(Qt::Key_Down);
            EXPECT_EQ(e->CbRole->currentText(), "Sklep ");
            kliknoutNaAkci(e, "ActDataSetPost");
            EXPECT_FALSE(e->isVisible()) << dialogy.texty().join("|").toStdString();
        });
        klavesa(Qt::Key_Escape);
    });
    EXPECT_EQ(jedna("SELECT PASSWORD_USER FROM C_USERS WHERE LOGIN_USER = 'jana'").toString(), HashHesla("Réva7"));
    EXPECT_EQ(jedna("SELECT ID_ROLE_USERS FROM C_USERS WHERE LOGIN_USER = 'jana'").toInt(), 7);
    EXPECT_EQ(jedna("SELECT NAME_USER FROM C_USERS WHERE LOGIN_USER = 'jana'").toString(), "Jana Nováková");
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

// Roles: a new role named and described, its global rights ticked by Space
// while Enter walks the check boxes, saved by a click.
TEST_F(KlavesyCiselniky, RoleNewByKeysTicksRightsWithSpace)
{
    ZaznamDialogu dialogy;
    auto o = seznam(VytvoritRoleView, MC_NASTAVENI_PRAV);
    vOkne<TFoBasedView>([&] { o->exec(); }, [&](TFoBasedView* s) {
        vOkne<TFoPravaRoleHeadEdit>([&] { kliknoutNaAkci(s, "ActNewZaznam"); }, [&](TFoPravaRoleHeadEdit* e) {
            fokusJe(e->EdNazevRole);
            psat("Sklepmistr");
            klavesa(Qt::Key_Return);
            fokusJe(e->EdPopisRole);
            psat("Sklep, lahvování");
            klavesa(Qt::Key_Return);
            auto* zalohovat = e->findChild<QCheckBox*>("ChbZalohovat");
            auto* obnovit = e->findChild<QCheckBox*>("ChbObnovit");
            fokusJe(zalohovat);
            klavesa(Qt::Key_Space);
            EXPECT_TRUE(zalohovat->isChecked());
            klavesa(Qt::Key_Return);
            fokusJe(obnovit);
            klavesa(Qt::Key_Return);   // left as it is
            fokusJe(e->findChild<QCheckBox*>("ChbStruktura"));
            kliknoutNaAkci(e, "ActDataSetPost");
            EXPECT_FALSE(e->isVisible()) << dialogy.texty().join("|").toStdString();
        });
        klavesa(Qt::Key_Escape);
    });
    EXPECT_EQ(jedna("SELECT POPIS_ROLE || '|' || PRAVO_ZALOHOVAT || '|' || COALESCE(PRAVO_OBNOVIT_DATA, 0) FROM C_ROLE "
                    "WHERE NAZEV_ROLE = 'Sklepmistr'")
                  .toString(),
              "Sklep, lahvování|1|0");
}

// The parameter editor opens with the focus in its first field, so that
// typing lands there; Ctrl+Tab turns the page to its first field.
TEST_F(KlavesyCiselniky, ParameterEditorTypingStartsInItsFirstFieldAndPagesTurnByCtrlTab)
{
    ZaznamDialogu dialogy;
    std::unique_ptr<QWidget> w(VytvoritParametry(nullptr, MC_CIS_OBECNE));
    auto* e = qobject_cast<TFoParamGlobalEdit*>(w.get());
    ASSERT_NE(e, nullptr);
    vOkne<TFoParamGlobalEdit>([&] { e->exec(); }, [&](TFoParamGlobalEdit* p) {
        fokusJe(p->EdUlice);
        psat("Sklepní 12");
        klavesa(Qt::Key_Return);
        fokusJe(p->EdObec);
        psat("Valtice");
        klavesa(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(p->Zalozky->currentIndex(), 1);
        fokusJe(p->EdDphZakladni);
        klavesa(Qt::Key_Return);
        fokusJe(p->EdDphSnizena1);
        psat("10");   // arrived by Enter: the typing replaces the rate
        kliknoutNaAkci(p, "ActDataSetPost");
        EXPECT_FALSE(p->isVisible()) << dialogy.texty().join("|").toStdString();
    });
    EXPECT_EQ(jedna("SELECT IU_ULICE || '|' || IU_OBEC || '|' || DPH_SAZBA_ZAKLADNI || '|' || DPH_SAZBA_SNIZENA_1 "
                    "FROM PARAM_GLOBAL WHERE ID = 1")
                  .toString(),
              "Sklepní 12|Valtice|21|10");
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

} // namespace
