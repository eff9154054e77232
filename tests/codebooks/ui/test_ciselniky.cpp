// The goods, small and financial codebooks and the parameter editor,
// offscreen on a real database copy, opened the way the main window opens them.

#include "TestDb.h"
#include "app/DM1.h"
#include "app/Dialogs.h"
#include "app/Parametry.h"
#include "app/Prihlaseni.h"
#include "app/ui/FoMain.h"
#include "app/ui/FoParamGlobal.h"
#include "codebooks/ui/CisFinancni.h"
#include "codebooks/ui/CisObecne.h"
#include "codebooks/ui/CisZbozi.h"
#include "data/Prava.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"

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

namespace {

using Tvurce = QWidget* (*)(QWidget*, const QString&);

class Ciselniky : public ::testing::Test {
protected:
    void SetUp() override
    {
        slozka = program.path() + "/BIN/";
        QDir().mkpath(slozka);
        QFile ini(slozka + "param.ini");
        ini.open(QIODevice::WriteOnly);
        ini.write(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(db.cesta()).toUtf8());
        ini.close();
        dm = std::make_unique<TDM1>(Slozky(slozka));
        ASSERT_TRUE(dm->PripojeniKDatabazi());
        ASSERT_EQ(OverUzivatele(dm->db(), "admin", "korbato", NastaveniPrihlaseni{}, dm->uzivatel), OvereniPlatne);
        dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    }

    QVariant jedna(const QString& sql)
    {
        return JednaHodnota(dm->db().spojeni(), sql);
    }
    int pocet(const QString& tabulka, const QString& kde = "1=1")
    {
        return jedna(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabulka, kde)).toInt();
    }
    void zakazat(const char* modul, const char* akce)
    {
        dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = :M AND ID_AKCE = :A",
                               {{"M", QString(modul)}, {"A", QString(akce)}});
        dm->prava.NacistPravaRole(dm->db(), 1);
    }

    // Runs `akce` while `prace` acts on the modal window that opens; a window
    // still open afterwards is closed so that a failed save cannot hang the test.
    template <typename A, typename P>
    static void sModalnim(A akce, P prace)
    {
        QTimer::singleShot(0, [prace] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            prace(w);
            if (w->isVisible()) {
                ADD_FAILURE() << "the window stayed open: " << w->windowTitle().toStdString();
                w->reject();
            }
        });
        akce();
    }
    static void ulozit(QWidget* w) { w->findChild<QAction*>("ActDataSetPost")->trigger(); }

    TestDb db;
    QTemporaryDir program;
    QString slozka;
    std::unique_ptr<TDM1> dm;
};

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

TEST_F(Ciselniky, EveryListCreatesCopiesEditsAndDeletesThroughItsEditor)
{
    for (const Seznam& s : kSeznamy) {
        SCOPED_TRACE(s.jmeno);
        ZaznamDialogu dialogy;
        dialogy.odpovedi = {Odpoved::Ano};
        std::unique_ptr<QWidget> w(s.tvurce(nullptr, s.modul));
        auto* o = qobject_cast<TFoBasedView*>(w.get());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->windowTitle(), QString::fromUtf8(s.titulek));
        EXPECT_EQ(o->FormModulCodeNameView, s.modul);
        EXPECT_EQ(o->IdxSkupinaReportu, 2);
        const QString tabulka = s.tabulka;
        const int n0 = pocet(tabulka);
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
        EXPECT_EQ(jedna(QString("SELECT ID_CREATOR FROM %1 WHERE %2").arg(tabulka, novy)).toInt(), 1);
        EXPECT_EQ(o->aktualniHodnota(s.pole).toString(), "Řádek Č");

        sModalnim([&] { o->Kopirovat(); }, napsat(QString()));
        EXPECT_EQ(pocet(tabulka, novy), 2);

        sModalnim([&] { o->Editovat(); }, napsat("Změna"));
        EXPECT_EQ(pocet(tabulka, QString("%1 = 'Změna'").arg(s.pole)), 1);
        EXPECT_EQ(pocet(tabulka), n0 + 2);

        const QString id = o->aktualniHodnota("ID").toString();
        o->Smazat();
        ASSERT_EQ(dialogy.volani.size(), 1);
        EXPECT_EQ(dialogy.volani[0].text, QString("Smazat položku s názvem \"%1\"  ?").arg(s.otazkaSNazvem ? "Změna" : id));
        EXPECT_EQ(pocet(tabulka), n0 + 1);
        EXPECT_EQ(pocet(tabulka, "ID = " + id), 0);
        EXPECT_TRUE(dialogy.texty().size() == 1) << dialogy.texty().join("|").toStdString();
    }
}

TEST_F(Ciselniky, EveryListRefusesWhatTheRoleForbids)
{
    for (const char* modul : {MC_CIS_ZBOZI, MC_CIS_OBECNE})
        for (const char* akce : {AC_NEW_REC, AC_DELETE_REC, AC_EDIT_REC}) zakazat(modul, akce);
    for (const Seznam& s : kSeznamy) {
        SCOPED_TRACE(s.jmeno);
        dm->db().ProvestPrikaz(QString("INSERT INTO %1 (ID, %2) VALUES (9001, 'Stávající')").arg(s.tabulka, s.pole));
        ZaznamDialogu dialogy;
        std::unique_ptr<QWidget> w(s.tvurce(nullptr, s.modul));
        auto* o = qobject_cast<TFoBasedView*>(w.get());
        ASSERT_NE(o, nullptr);
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(9001), 0));
        const int n0 = pocet(s.tabulka);
        o->Novy();
        o->Kopirovat();
        o->Smazat();
        // Editing opens the record but its save is refused.
        sModalnim([&] { o->Editovat(); },
                  [&](QDialog* e) {
                      e->findChild<TKDBEditTarn*>(s.edit)->setText("Jinak");
                      ulozit(e);
                      e->reject();
                  });
        EXPECT_EQ(dialogy.texty(), (QStringList{"Nemáte oprávnění pořizovat nové záznamy", "Nemáte oprávnění pořizovat nové záznamy",
                                                "Nemáte oprávnění odstranit tento záznam ", "Nemáte oprávnění editovat tento záznam ",
                                                "Uložení dat nebylo provedeno "}));
        EXPECT_EQ(pocet(s.tabulka), n0);
        EXPECT_EQ(pocet(s.tabulka, QString("ID = 9001 AND %1 = 'Stávající'").arg(s.pole)), 1);
    }
}

TEST_F(Ciselniky, GoodsPriceTypedWithACommaAndTheEditorsLookups)
{
    dm->db().ProvestPrikaz("INSERT INTO C_EXPEDICNI_SKUPINA (ID, NAZEV_EXPEDICNI_SKUPINA, EXP_NAZEV_ZKRATKA, PORADI) VALUES (5, 'Lahvová vína', 'LV', 1)");
    ZaznamDialogu dialogy;
    std::unique_ptr<QWidget> w(VytvoritZboziView(nullptr, MC_CIS_ZBOZI));
    auto* o = static_cast<TFoZboziView*>(w.get());
    sModalnim([&] { o->Novy(); },
              [&](QDialog* d) {
                  auto* e = static_cast<TFoZboziEdit*>(d);
                  e->EdRadekA->setText("Ryzlink rýnský");
                  QTest::keyClicks(e->EdCenaMj, "12,50");
                  EXPECT_EQ(e->EdCenaMj->text(), "12.50");
                  QTest::keyClicks(e->EdPrepocetNaLitry, "0,75");
                  EXPECT_EQ(e->CBExpSkupina->itemText(0), "Nedefinováno");
                  EXPECT_TRUE(e->CBExpSkupina->findText("LV - Lahvová vína") > 0);
                  e->CBExpSkupina->setCurrentIndex(e->CBExpSkupina->findText("LV - Lahvová vína"));
                  EXPECT_EQ(e->CBSlevaIndex->count(), 3);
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
    EXPECT_EQ(jedna("SELECT CAST(CENA_MJ AS VARCHAR(30)) FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink rýnský'").toString(), "12.5000");
    EXPECT_EQ(jedna("SELECT ID_EXP_SKUPINA FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink rýnský'").toInt(), 5);
    EXPECT_EQ(jedna("SELECT ID_SLEVA_INDEX FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink rýnský'").toInt(), 3);
    EXPECT_TRUE(jedna("SELECT BARVA_RADEK_A FROM C_ZBOZI WHERE RADEK_A = 'Ryzlink rýnský'").isNull());
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

class VyberZbozi : public Ciselniky {
protected:
    void SetUp() override
    {
        Ciselniky::SetUp();
        dm->db().ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, RADEK_B, KOD_MJ, CENA_MJ, DPH_INDEX, ID_EXP_SKUPINA, OBVYKLY_POCET_MJ) "
                               "VALUES (1, 'K1', 'Müller Thurgau', 'jakostní', 'ks', 89.9, 1, 2, 6)");
        dm->db().ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, KOD_MJ, CENA_MJ, DPH_INDEX) "
                               "VALUES (2, 'K2', 'Frankovka', 'l', 120.5, 2)");
    }
};

TEST_F(VyberZbozi, PickModeRefusesTheRecordCommandsAndEnterChooses)
{
    ZaznamDialogu dialogy;
    TFoZboziView o;
    o.FormModulCodeNameView = MC_CIS_ZBOZI;
    o.NastavitVyber();
    EXPECT_TRUE(o.akce("ActPrevzitZaznam")->isEnabled());
    for (const char* a : {"ActCopyZaznamInNew", "ActDeleteZaznam", "ActNewZaznam", "ActOpenEditForm"})
        EXPECT_FALSE(o.akce(a)->isEnabled()) << a;
    o.ViewDataGridMain->setCurrentIndex(o.BaseDataSet->index(o.BaseDataSet->najdiId(2), 1));
    // None of them opens an editor or asks anything.
    o.Novy();
    o.Kopirovat();
    o.Editovat();
    o.Smazat();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(dialogy.volani.isEmpty());
    EXPECT_EQ(pocet("C_ZBOZI"), 2);

    QTest::keyClick(o.ViewDataGridMain, Qt::Key_Return);
    EXPECT_EQ(o.result(), QDialog::Accepted);
    TInfoCZbozi z;
    PrevzitZbozi(o, z);
    EXPECT_EQ(z.IdZbozi, 2);
    EXPECT_EQ(z.KodKarta, "K2");
    EXPECT_EQ(z.Radek_A, "Frankovka");
    EXPECT_EQ(z.Radek_B, "");
    EXPECT_EQ(z.KodMj, "l");
    EXPECT_EQ(z.DphIndex, 2);
    EXPECT_EQ(z.IdExpSkupina, 0);
    EXPECT_EQ(z.CenaMj.toString(), "120.5000");
    EXPECT_TRUE(z.ObvyklyPohybMnozstvi.isZero());   // no usual quantity: 0
}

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
    sModalnim([&] { vybrano = VybratZbozi(nic, QString(), QString()); }, [](QDialog* d) { d->reject(); });
    EXPECT_FALSE(vybrano);
    EXPECT_EQ(nic.IdZbozi, 0);

    // Without the view right of goods: the message, no window.
    zakazat(MC_CIS_ZBOZI, AC_VIEW_REC);
    EXPECT_FALSE(VybratZbozi(nic, QString(), QString()));
    EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte právo k prohlížení požadovaného objektu (MC_CIS_ZBOZI)"});
}

TEST_F(Ciselniky, ParameterEditorSavesAndTheProgramSeesItAtOnce)
{
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství U Sklepa', IU_ICO = '12345678', "
                           "IU_DIC = 'CZ12345678', DPH_SAZBA_ZAKLADNI = 21 WHERE ID = 1");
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
                  e->EdDphZakladni->setText("15");
                  ASSERT_EQ(e->CBVychoziReport->count(), 10);
                  EXPECT_EQ(e->CBVychoziReport->maxVisibleItems(), 10);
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
    EXPECT_EQ(pocet("PARAM_GLOBAL"), 1);
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();

    // Closed without saving, it still reloads: a change made elsewhere is seen.
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET DPH_SAZBA_SNIZENA_1 = 12 WHERE ID = 1");
    std::unique_ptr<QWidget> w2(VytvoritParametry(nullptr, MC_CIS_OBECNE));
    auto* e2 = static_cast<QDialog*>(w2.get());
    sModalnim([&] { e2->exec(); }, [](QDialog* d) { d->reject(); });
    EXPECT_EQ(SazbaDphPodleIndexu(dm->parametry, 2), 12);
}

TEST_F(Ciselniky, TheMainWindowOpensEachCodebookAndTheParameters)
{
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
                      w->reject();
                  });
        EXPECT_TRUE(otevreno);
    }
    // Without the view right of goods the command only says so.
    zakazat(MC_CIS_ZBOZI, AC_VIEW_REC);
    ZaznamDialogu dialogy;
    hlavni.akce("ActCisZboziView")->trigger();
    EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte právo k prohlížení požadovaného objektu (MC_CIS_ZBOZI)"});
}

} // namespace
