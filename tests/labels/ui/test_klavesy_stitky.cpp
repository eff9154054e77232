// The wine label editor by keys and mouse: "Nový" clicked in the list, the
// names and the batch typed with Enter between them, a text on two lines in
// a multi-line field left by Tab, "Dnes" clicked, "Uložit" clicked, and the
// new label previewed from the list's print panel by a click.

#include "Klavesnice.h"
#include "TestDb.h"
#include "TestProgram.h"
#include "ZaznamTiskuStitku.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/NastaveniStitku.h"
#include "session/Prihlaseni.h"
#include "data/Prava.h"
#include "framework/ui/OvladaceTarn.h"
#include "labels/TiskStitku.h"
#include "labels/ui/FoUzivStitky.h"
#include "labels/ui/PanelTiskuStitku.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using namespace klavesnice;

// Each test gets a fresh program folder and an admin session from the fixture, and this fixture's
// settings and run log are installed as the process-wide label settings and label runner; TearDown
// resets both to null before these members are destroyed, so no later code reaches them through
// the globals.
class KlavesyStitky : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString users = program.program.path() + "/Reports/USERS/";
        QDir().mkpath(users);
        // The wine template must already sit in the program's Reports/USERS folder when the
        // preview button is clicked at the end, or that preview would find no template.
        QFile::copy(QStringLiteral(KORBATO_REPORTS "/USERS/vino_etiketa_01.fr3"), users + "vino_etiketa_01.fr3");
        dm = program.prihlasitAdmina();
        ASSERT_TRUE(dm);
        nastaveni.Nacteno = true;
        // The settings are marked loaded before they are handed over, and the run log is installed
        // next, so every preview or print the window starts is recorded in `behy` and nothing
        // reaches a real printer.
        NastavitNastaveniStitku(&nastaveni);
        NastavitSpoustecStitku(&behy);
    }
    void TearDown() override
    {
        // The globals are cleared in the reverse order of SetUp.
        NastavitSpoustecStitku(nullptr);
        NastavitNastaveniStitku(nullptr);
    }
    QVariant jedna(const QString& sql) { return JednaHodnota(dm->db().spojeni(), sql); }
    // Compares the application's current focus widget with the one expected, and on a mismatch
    // prints a description of both, so a broken tab order shows where the focus actually went.
    static void fokusJe(QWidget* cekany)
    {
        EXPECT_EQ(fokus(), cekany) << "focus on " << popis(fokus()).toStdString() << ", expected " << popis(cekany).toStdString();
    }

    TestProgram program;
    std::unique_ptr<TDM1> dm;
    TNastaveniStitku nastaveni;
    ZaznamTiskuStitku behy;
};

TEST_F(KlavesyStitky, WineLabelNewTypedSavedAndPreviewedFromThePanel)
{
    ZaznamDialogu dialogy;
    // The factory returns a plain widget; the cast turns it into null when it is not the wine
    // label list, and the assert stops the test there.
    auto* w = qobject_cast<TFoUzivStitkyView*>(VytvoritUzivStitkyView(nullptr, QLatin1String(MC_CIS_OBECNE)));
    ASSERT_NE(w, nullptr);
    std::unique_ptr<TFoUzivStitkyView> o(w);
    // With application modality, exec() runs a modal loop and returns only when the list closes;
    // the Escape at the end of the inner steps is what lets the outer call finish.
    o->setWindowModality(Qt::ApplicationModal);
    vOkne<TFoUzivStitkyView>([&] { o->exec(); }, [&](TFoUzivStitkyView* s) {
        vOkne<TFoUzivStitkyEdit>([&] { kliknoutNaAkci(s, "ActNewZaznam"); }, [&](TFoUzivStitkyEdit* e) {
            auto pole = [e](const char* jmeno) { return e->findChild<QWidget*>(jmeno); };
            // Each Enter in a single-line field moves the focus to the next field in this fixed
            // order. The third product line is passed with Enter alone, so an empty field must not
            // stop the move.
            fokusJe(pole("EdNazevVyrobek1"));
            psat("Frankovka");
            klavesa(Qt::Key_Return);
            fokusJe(pole("EdNazevVyrobek2"));
            psat("pozdní sběr");
            klavesa(Qt::Key_Return);
            fokusJe(pole("EdNazevVyrobek3"));
            klavesa(Qt::Key_Return);
            fokusJe(pole("EdOznaceniSarze"));
            psat("L24/7");
            klavesa(Qt::Key_Return);
            fokusJe(pole("EdObsahAlkohol"));
            psat("12,5 % obj.");   // a text: the comma stays
            klavesa(Qt::Key_Return);
            fokusJe(pole("EdObjemBaleni"));
            psat("0,75 l");
            klavesa(Qt::Key_Return);
            // A multi-line field: Enter starts a new line, Tab leaves it.
            fokusJe(pole("MemoUzivText1"));
            psat("Čiřeno vaječným bílkem");
            klavesa(Qt::Key_Return);
            psat("bez siřičitanů");
            klavesa(Qt::Key_Tab);
            fokusJe(pole("MemoUzivText2"));
            // The Enter typed in the memo became a line break in its text instead of a focus move.
            EXPECT_EQ(static_cast<QPlainTextEdit*>(pole("MemoUzivText1"))->toPlainText(), "Čiřeno vaječným bílkem\nbez siřičitanů");
            kliknout(e->findChild<QPushButton*>("BtnDnes"));
            // "Dnes" fills in today's date in the dd.MM.yyyy form, the same form the database
            // check at the end expects.
            EXPECT_EQ(static_cast<TKDBEditTarn*>(pole("EdDatumPlneni"))->text(), QDate::currentDate().toString("dd.MM.yyyy"));
            kliknoutNaAkci(e, "ActDataSetPost");
            // The editor closes only after a successful save; if it stays open, the message prints
            // every dialog text seen so far, which usually names the refusal.
            EXPECT_FALSE(e->isVisible()) << dialogy.texty().join("|").toStdString();
        });
        // After the save, the list's current record is the new label.
        EXPECT_EQ(s->aktualniHodnota("NAZEV_VYROBEK_1").toString(), "Frankovka");
        fokusJe(s->ViewDataGridMain);   // the first record gives the keys to the grid
        // The print panel previews the label the list shows.
        kliknout(s->PanelTisku->BtnNahled);
        // Exactly one run was recorded, so the click started a single preview and no print.
        ASSERT_EQ(behy.behy.size(), 1u);
        EXPECT_EQ(behy.behy[0].druh, "nahled");
        // The run's name carries the product name and the batch typed into the editor, joined by a
        // space.
        EXPECT_TRUE(behy.behy[0].nazev.contains("Frankovka L24/7")) << behy.behy[0].nazev.toStdString();
        // Escape closes the list, which ends the modal exec() above.
        klavesa(Qt::Key_Escape);
    });
    // The stored columns are joined with '|' so that a single comparison checks every typed field,
    // including the memo's line break and the comma kept inside the alcohol text.
    EXPECT_EQ(jedna("SELECT NAZEV_VYROBEK_2 || '|' || OZNACENI_SARZE || '|' || OBSAH_ALKOHOL || '|' || OBJEM_BALENI || '|' || "
                    "UZIV_TEXT_1 || '|' || DATUM_PLNENI FROM STITKY_UZIV WHERE NAZEV_VYROBEK_1 = 'Frankovka'")
                  .toString(),
              "pozdní sběr|L24/7|12,5 % obj.|0,75 l|Čiřeno vaječným bílkem\nbez siřičitanů|" +
                  QDate::currentDate().toString("dd.MM.yyyy"));
    // No dialog of any kind appeared during the whole run.
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

} // namespace
