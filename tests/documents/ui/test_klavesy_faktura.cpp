// The invoice editor by keys and mouse, as a user at the counter works: the
// list opened, "Nový" clicked, the customer typed, rows added by Insert and
// filled from the goods list picked by F7 (arrows and Enter in the list), the
// quantity typed into the cell, "Uložit" clicked; opened again by Ctrl+E and
// left by Esc, which asks before the typed rows are thrown away.

#include "Klavesnice.h"
#include "TestProgram.h"
#include "session/Dialogs.h"
#include "session/Parametry.h"
#include "data/Databaze.h"
#include "data/Prava.h"
#include "documents/ui/FoFakturaVydana.h"
#include "framework/ModelMrizky.h"
#include "framework/ModelPametoveTabulky.h"

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTableView>

namespace {

using namespace klavesnice;

class KlavesyFaktura : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = program.prihlasitAdmina();
        ASSERT_TRUE(dm);
        ASSERT_TRUE(NacistGlobalniParametry(dm->db(), "1", dm->parametry));
        dm->db().ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, KOD_MJ, DPH_INDEX, CENA_MJ, OBVYKLY_POCET_MJ) "
                               "VALUES (901, 'RR24', 'Ryzlink rýnský 2024', 'lahev', 1, 99.9, 6)");
        dm->db().ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, KOD_MJ, DPH_INDEX, CENA_MJ) "
                               "VALUES (902, 'FR23', 'Frankovka 2023', 'lahev', 2, 150)");
    }

    QVariant jedna(const QString& sql) { return JednaHodnota(dm->db().spojeni(), sql); }
    QStringList sloupec(const QString& sql) { return SloupecHodnot(dm->db().spojeni(), sql); }

    static void fokusJe(QWidget* cekany)
    {
        EXPECT_EQ(fokus(), cekany) << "focus on " << popis(fokus()).toStdString() << ", expected " << popis(cekany).toStdString();
    }
    // The rows grid or the editor of one of its cells has the focus.
    static void vMrizce(TFoFakturaVydanaEdit* e)
    {
        EXPECT_TRUE(fokus() == e->GridRadky || e->GridRadky->isAncestorOf(fokus())) << "focus on " << popis(fokus()).toStdString();
    }
    static QString bunka(TFoFakturaVydanaEdit* e, int r, const char* pole)
    {
        return e->ModelRadky->textBunky(r, e->ModelRadky->sloupecPole(pole));
    }
    static int sloupecPole(TFoFakturaVydanaEdit* e, const char* pole) { return e->ModelRadky->sloupecPole(pole); }

    // F7 on the rows opens the goods list; the arrows move to the card, Enter takes it.
    static void vybratKartu(const QString& kod)
    {
        vOkne<TFoBasedView>([] { klavesa(Qt::Key_F7); }, [&](TFoBasedView* v) {
            EXPECT_EQ(fokus(), v->ViewDataGridMain);
            for (int i = 0; i < 50 && v->aktualniHodnota("KOD_KARTA").toString() != kod; ++i) klavesa(Qt::Key_Down);
            for (int i = 0; i < 50 && v->aktualniHodnota("KOD_KARTA").toString() != kod; ++i) klavesa(Qt::Key_Up);
            ASSERT_EQ(v->aktualniHodnota("KOD_KARTA").toString(), kod);
            klavesa(Qt::Key_Return);
            EXPECT_FALSE(v->isVisible());
        });
    }

    TestProgram program;
    std::unique_ptr<TDM1> dm;
};

TEST_F(KlavesyFaktura, NewInvoiceWithPickedRowsSavedThenEscAsksBeforeThrowingRowsAway)
{
    ZaznamDialogu dialogy;
    auto* w = qobject_cast<TFoBasedView*>(VytvoritFakturaVydanaView(nullptr, QLatin1String(MC_FAKT_VYDANE)));
    ASSERT_NE(w, nullptr);
    std::unique_ptr<TFoBasedView> o(w);
    o->setWindowModality(Qt::ApplicationModal);
    QString id;
    vOkne<TFoBasedView>([&] { o->exec(); }, [&](TFoBasedView* s) {
        vOkne<TFoFakturaVydanaEdit>([&] { kliknoutNaAkci(s, "ActNewZaznam"); }, [&](TFoFakturaVydanaEdit* e) {
            // The head: the issue date first, Tab to the next date.
            fokusJe(e->EdDatumVystaveni);
            klavesa(Qt::Key_Tab);
            fokusJe(e->EdDatumZP);
            // The customer's name, clicked into and typed.
            e->PageAdresy->setCurrentIndex(0);
            kliknout(e->EdOdberatelNazev);
            fokusJe(e->EdOdberatelNazev);
            psat("Vinotéka U Zámku");
            // Insert adds a row with the focus on its card code; F7 picks the card.
            klavesa(Qt::Key_Insert);
            fokusJe(e->GridRadky);
            ASSERT_EQ(e->ModelRadky->rowCount(), 1);
            EXPECT_EQ(e->GridRadky->currentIndex().column(), sloupecPole(e, "KOD_KARTA"));
            vybratKartu("FR23");
            QApplication::processEvents();   // the focus request after the pick
            fokusJe(e->GridRadky);
            EXPECT_EQ(bunka(e, 0, "RADEK_A"), "Frankovka 2023");
            EXPECT_EQ(e->GridRadky->currentIndex().column(), sloupecPole(e, "MNOZSTVI"));
            psat("12");   // typing opens the cell
            klavesa(Qt::Key_Return);
            EXPECT_EQ(bunka(e, 0, "MNOZSTVI"), "12");
            EXPECT_EQ(e->GridRadky->currentIndex().column(), sloupecPole(e, "CENA_MJ"));
            vMrizce(e);
            // The second row by Insert and F7 again.
            klavesa(Qt::Key_Insert);
            vybratKartu("RR24");
            QApplication::processEvents();
            EXPECT_EQ(bunka(e, 1, "RADEK_A"), "Ryzlink rýnský 2024");
            EXPECT_EQ(bunka(e, 1, "MNOZSTVI"), "6");   // the card's usual quantity
            kliknoutNaAkci(e, "ActDataSetPost");
            EXPECT_FALSE(e->isVisible()) << dialogy.texty().join("|").toStdString();
        });
        id = s->aktualniHodnota("ID").toString();
        fokusJe(s->ViewDataGridMain);

        // Opened again: a row added and thrown away only after the question.
        vOkne<TFoFakturaVydanaEdit>([&] { klavesa(Qt::Key_E, Qt::ControlModifier); }, [&](TFoFakturaVydanaEdit* e) {
            fokusJe(e->GridRadky);
            ASSERT_EQ(e->ModelRadky->rowCount(), 2);
            klavesa(Qt::Key_Insert);
            vybratKartu("FR23");
            QApplication::processEvents();
            ASSERT_EQ(e->ModelRadky->rowCount(), 3);
            dialogy.volani.clear();
            klavesa(Qt::Key_Escape);   // No is preselected: the rows stay
            EXPECT_EQ(dialogy.texty(), QStringList{"Záznam byl změněn. Zavřít bez uložení změn?"});
            ASSERT_TRUE(e->isVisible());
            EXPECT_EQ(e->ModelRadky->rowCount(), 3);
            vMrizce(e);
            dialogy.odpovedi = {Odpoved::Ano};
            klavesa(Qt::Key_Escape);
            EXPECT_FALSE(e->isVisible());
        });
        klavesa(Qt::Key_Escape);
    });
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(jedna("SELECT ODBERATEL_NAZEV FROM FAKTURA_HEAD WHERE ID = " + id).toString(), "Vinotéka U Zámku");
    EXPECT_EQ(sloupec("SELECT RADEK_A || '|' || CAST(MNOZSTVI AS VARCHAR(20)) FROM FAKTURA_ROWS WHERE ID_HEAD = " + id +
                      " ORDER BY CISLO_RADEK"),
              QStringList({"Frankovka 2023|12.000", "Ryzlink rýnský 2024|6.000"}));
}

} // namespace
