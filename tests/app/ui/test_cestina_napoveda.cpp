// Qt's own dialogs in Czech, the start folder of file dialogs and the help
// window, offscreen; the help on a real database, opened from the windows it
// describes.

#include "TestProgram.h"
#include "session/CeskePreklady.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "session/SlozkaDialogu.h"
#include "framework/Napoveda.h"
#include "framework/ui/Basic.h"
#include "framework/ui/Napoveda.h"
#include "codebooks/ui/CisSklady.h"
#include "documents/ui/FoFakturaVydana.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

// Strips mnemonic markers so a button text such as "&Uložit" compares equal to the plain "Uložit".
QString bezAmpersandu(QString t) { return t.remove(u'&'); }

// The texts of a dialog's standard buttons, by role.
QStringList tlacitka(QWidget& d)
{
    QStringList texty;
    for (QDialogButtonBox* b : d.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* t : b->buttons())
            if (t->isVisible() || !d.isVisible()) texty << bezAmpersandu(t->text());
    return texty;
}

// Loads Qt's Czech catalogue into the application before any test of the suite, so Qt's own
// dialogs below come up in Czech.
class Cestina : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static flag keeps the catalogue from being loaded a second time in the same process
        // if the suite setup runs again. A failed load leaves it false and fails the suite.
        static bool nacteno = false;
        if (!nacteno) {
            ASSERT_TRUE(NacistCeskePreklady(*qApp)) << "Qt's Czech catalogue not found in " << SlozkaPrekladuQt().toStdString()
                                                    << " (package qt6-translations-l10n)";
            nacteno = true;
        }
    }
};

TEST_F(Cestina, QtDialogsAndButtonsSpeakCzech)
{
    // The file dialog the program gets without a desktop's own: Qt's widgets.
    QFileDialog ulozit(nullptr, QString(), QDir::tempPath());
    // Forces Qt's widget dialog, whose child widgets (the button box, the "lookInLabel" label)
    // exist and can be found with findChild.
    ulozit.setOption(QFileDialog::DontUseNativeDialog);
    ulozit.setAcceptMode(QFileDialog::AcceptSave);
    ulozit.show();
    QDialogButtonBox* box = ulozit.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(bezAmpersandu(box->button(QDialogButtonBox::Cancel)->text()), "Storno");
    // In save mode the confirming button is looked for under the Save role first, then under Open.
    // Either way its text must read "Uložit".
    QPushButton* potvrdit = box->button(QDialogButtonBox::Save) ? box->button(QDialogButtonBox::Save) : box->button(QDialogButtonBox::Open);
    ASSERT_NE(potvrdit, nullptr);
    EXPECT_EQ(bezAmpersandu(potvrdit->text()), "Uložit");
    EXPECT_EQ(ulozit.windowTitle(), "Uložit jako");
    EXPECT_EQ(ulozit.findChild<QLabel*>("lookInLabel")->text(), "Hledat v:");
    ulozit.reject();

    QFileDialog otevrit(nullptr, QString(), QDir::tempPath());
    otevrit.setOption(QFileDialog::DontUseNativeDialog);
    otevrit.setFileMode(QFileDialog::ExistingFile);
    // The dialog is never shown: findChild works on the widgets it builds in its constructor.
    EXPECT_EQ(bezAmpersandu(otevrit.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text()), "Otevřít");

    // One dialog to check: a name for failure messages, a factory, the expected title (left
    // unchecked when empty) and the expected button texts.
    struct Pripad {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> vytvor;
        QString titulek;
        QStringList texty;
    };
    const Pripad pripady[] = {
        {"barva",
         [] {
             auto d = std::make_unique<QColorDialog>();
             d->setOption(QColorDialog::DontUseNativeDialog);
             return std::unique_ptr<QDialog>(std::move(d));
         },
         "Vybrat barvu", {"OK", "Storno"}},
        {"vstupní pole", [] { return std::unique_ptr<QDialog>(std::make_unique<QInputDialog>()); }, QString(), {"OK", "Storno"}},
        {"otázka",
         [] {
             auto d = std::make_unique<QMessageBox>(QMessageBox::Question, "Dotaz", "Smazat?", QMessageBox::Yes | QMessageBox::No);
             return std::unique_ptr<QDialog>(std::move(d));
         },
         "Dotaz", {"Ano", "Ne"}},
    };
    for (const Pripad& p : pripady) {
        auto d = p.vytvor();
        // Shown, so that tlacitka counts only the buttons the user would actually see.
        d->show();
        QStringList texty = tlacitka(*d);
        // Both lists are sorted so the comparison does not depend on the platform's button order.
        // For example, {"Storno","OK"} and {"OK","Storno"} compare equal.
        texty.sort();
        QStringList cekane = p.texty;
        cekane.sort();
        EXPECT_EQ(texty, cekane) << p.dialog;
        if (!p.titulek.isEmpty()) EXPECT_EQ(d->windowTitle(), p.titulek) << p.dialog;
        d->reject();
    }
}

TEST(SlozkaDialogu, StartsInTheLastFolderUsedElseInDocumentsNeverBesideTheProgram)
{
    QTemporaryDir nastaveni, posledni;
    // Redirects user-scope INI settings into the temporary folder, so the test starts with no
    // remembered folder and leaves none behind.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nastaveni.path());
    const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The expected default is the Documents location when it is an existing folder, otherwise the
    // home folder.
    const QString vychozi = QFileInfo(dokumenty).isDir() ? dokumenty : QDir::homePath();

    EXPECT_EQ(SlozkaDialogu(), vychozi);
    EXPECT_NE(QDir(SlozkaDialogu()), QDir(QCoreApplication::applicationDirPath()));

    // A chosen file remembers its folder, also for the next start.
    ZapamatovatSlozkuDialogu(QDir(posledni.path()).filePath("faktura 2019-001.pdf"));
    EXPECT_EQ(QDir(SlozkaDialogu()), QDir(posledni.path()));
    // NavrhUlozeni joins the remembered folder with the given name, e.g. <posledni>/sestava.pdf.
    EXPECT_EQ(QDir(QFileInfo(NavrhUlozeni("sestava.pdf")).absolutePath()), QDir(posledni.path()));
    EXPECT_EQ(QFileInfo(NavrhUlozeni("sestava.pdf")).fileName(), "sestava.pdf");
    ZapamatovatSlozkuDialogu(QString());   // a cancelled dialog changes nothing
    EXPECT_EQ(QDir(SlozkaDialogu()), QDir(posledni.path()));

    // A remembered folder that is gone: back to the documents.
    const QString pryc = posledni.path();
    posledni.remove();
    ASSERT_FALSE(QFileInfo(pryc).exists());
    EXPECT_EQ(SlozkaDialogu(), vychozi);
}

// The help pages of the source tree in the help folder of a test program.
void nainstalovatNapovedu(const QString& slozka)
{
    // mkpath also creates missing parent folders. QFile::copy does not overwrite, so installing
    // twice into one folder would fail the assertion.
    QDir().mkpath(slozka);
    for (const QFileInfo& f : QDir(KORBATO_HELP).entryInfoList({"*.html"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), QDir(slozka).filePath(f.fileName())));
}

class Napoveda : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The help folder comes from the logged-in data module, so the login must come before the
        // install.
        dm = prostredi.prihlasitAdmina();
        nainstalovatNapovedu(dm->slozky().napoveda());
    }
    TestProgram prostredi;
    std::unique_ptr<TDM1> dm;
};

TEST_F(Napoveda, OpensAtThePageOfTheWindowItWasCalledFrom)
{
    // Records message dialogs for the whole test; the final check expects none to have appeared.
    ZaznamDialogu dialogy;
    {
        TFoFakturaVydanaView faktury;
        faktury.FormModulCodeNameView = MC_FAKT_VYDANE;
        QAction* napoveda = faktury.akce("ActHelpPreview");
        ASSERT_TRUE(napoveda->isEnabled());
        napoveda->trigger();
        // The help window is created as a child of the window it was opened from, which is how
        // findChild reaches it.
        auto* n = faktury.findChild<TFoNapoveda*>();
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->isVisible());
        EXPECT_EQ(n->stranka(), "faktury.html");
        EXPECT_EQ(n->prohlizec()->documentTitle(), "Vydané faktury");
        EXPECT_TRUE(n->prohlizec()->toPlainText().contains("Nová faktura"));
        // Called again, the same window comes up, still at its page.
        n->prohlizec()->setSource(QUrl("index.html"));
        napoveda->trigger();
        // Still one child: the existing help window is reused rather than a second one created.
        EXPECT_EQ(faktury.findChildren<TFoNapoveda*>().size(), 1);
        EXPECT_EQ(n->stranka(), "faktury.html");
        // "Obsah" leads to the start page, "Zpět" back.
        n->findChild<QAction*>("ActObsah")->trigger();
        EXPECT_EQ(n->stranka(), "index.html");
        // Back is enabled because the history now holds faktury.html before index.html.
        ASSERT_TRUE(n->findChild<QAction*>("ActZpet")->isEnabled());
        n->findChild<QAction*>("ActZpet")->trigger();
        EXPECT_EQ(n->stranka(), "faktury.html");
    }
    // The help of other windows: a codebook list at its section, a window
    // without a page of its own at the start page.
    TFoCisSkladyView sklady;
    sklady.akce("ActHelpPreview")->trigger();
    ASSERT_NE(sklady.findChild<TFoNapoveda*>(), nullptr);
    // The page may carry an anchor after '#', here the codebook section of ciselniky.html.
    EXPECT_EQ(sklady.findChild<TFoNapoveda*>()->stranka(), "ciselniky.html#ostatni");
    TFoBasic bezStranky;
    bezStranky.setObjectName("OknoBezNapovedy");
    // A non-null result means a help window was opened. A window with no page mapped to its name
    // gets the start page.
    ASSERT_NE(OtevritNapovedu(&bezStranky), nullptr);
    EXPECT_EQ(bezStranky.findChild<TFoNapoveda*>()->stranka(), "index.html");
    EXPECT_TRUE(dialogy.texty().isEmpty());
}

TEST_F(Napoveda, F1OpensTheHelpOfTheActiveWindow)
{
    // Installs the F1 handling, then activates the window and waits. The key press goes to the
    // grid of the active window, whose help must open.
    InstalovatKlavesuNapovedy();
    TFoCisSkladyView sklady;
    sklady.FormModulCodeNameView = MC_CIS_OBECNE;
    sklady.show();
    sklady.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sklady));
    QTest::keyClick(sklady.ViewDataGridMain, Qt::Key_F1);
    auto* n = sklady.findChild<TFoNapoveda*>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->stranka(), "ciselniky.html#ostatni");
    n->close();
}

TEST(StrankyNapovedy, AMissingPageFallsBackToTheStartPage)
{
    QTemporaryDir slozka;
    // With an empty folder, not even the start page exists, so the path is empty.
    EXPECT_TRUE(CestaNapovedy(slozka.path(), "FoFakturaVydanaView").isEmpty());   // nothing installed
    QFile uvod(QDir(slozka.path()).filePath("index.html"));
    // An empty index.html is enough. Because faktury.html is absent, the path falls back to the
    // absolute path of index.html.
    ASSERT_TRUE(uvod.open(QIODevice::WriteOnly));
    uvod.close();
    EXPECT_EQ(CestaNapovedy(slozka.path(), "FoFakturaVydanaView"), QDir(slozka.path()).absoluteFilePath("index.html"));
    // StrankaNapovedy maps a window name to a page without looking at the disk.
    EXPECT_EQ(StrankaNapovedy("FoFakturaVydanaEdit"), "faktury.html#editace");
    EXPECT_EQ(StrankaNapovedy("NeznameOkno"), "index.html");
}

// Every page's links lead to a page and an anchor that exist, and every
// window with a page of its own finds it.
TEST(StrankyNapovedy, LinksAndWindowPagesLeadToExistingPlaces)
{
    const QDir help(KORBATO_HELP);
    const QStringList stranky = help.entryList({"*.html"}, QDir::Files);
    // Guards against a wrong or empty help folder, which would let every loop below pass without
    // checking anything.
    ASSERT_GE(stranky.size(), 8);
    auto obsah = [&](const QString& stranka) {
        QFile f(help.filePath(stranka));
        // An unreadable page yields an empty string, so its anchors fail the check instead of
        // stopping the test.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    auto overCil = [&](const QString& odkud, const QString& cil) {
        // For "faktury.html#editace" the file is "faktury.html" and the anchor "editace". Without
        // '#', the anchor is empty and only the file is checked.
        const QString soubor = cil.section(u'#', 0, 0);
        const QString kotva = cil.section(u'#', 1);
        // The assertion leaves only the lambda, so the remaining links and windows are still
        // checked.
        ASSERT_TRUE(stranky.contains(soubor)) << odkud.toStdString() << " -> " << cil.toStdString();
        // An anchor counts only as a name="..." attribute in the target page.
        if (!kotva.isEmpty())
            EXPECT_TRUE(obsah(soubor).contains(QString("name=\"%1\"").arg(kotva))) << odkud.toStdString() << " -> " << cil.toStdString();
    };
    // Captures each href value up to its closing quote.
    const QRegularExpression odkaz("href=\"([^\"]+)\"");
    for (const QString& s : stranky) {
        const QString text = obsah(s);
        EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">")) << s.toStdString();
        for (auto m = odkaz.globalMatch(text); m.hasNext();) {
            const QString cil = m.next().captured(1);
            // Links starting with "http" point outside the help and are not checked.
            if (!cil.startsWith("http")) overCil(s, cil);
        }
    }
    // Each listed window name must map, through StrankaNapovedy, to an existing page and anchor.
    for (const char* okno : {"FoMain", "FoLoginUser", "FoIdentitaFirmy", "FoParamGlobalEdit", "FoAdresarView", "FoZboziView",
                             "FoDokladovaPravidlaView", "FoBankovniUctyView", "FoCisVystavceView", "FoCisSkladyView",
                             "FoUzivateleView", "FoRole2015View", "FoFakturaVydanaView", "FoFakturaVydanaEdit",
                             "FoPrintAllDialog", "FoCisUserReportView", "FoCisSestavyUserView", "FoUzivStitkyView",
                             "FoSimpleStitkyView", "FoNastaveniPoli", "TfoObnovaDat", "FoUpdateDatabase"})
        overCil(okno, StrankaNapovedy(okno));
}

} // namespace
