// "Identifikace firmy" offscreen on a real database copy: reached from the
// parameter editor, filled from ARES (a local HTTP server answering as the
// register does), saved; read-only without the right; offered at the first
// start. And the default invoice forms that print nothing: marked in the
// parameter editor, and said so by the invoice list's "Náhled tisku".
//
// With KORBATO_SNIMKY set to a folder, the windows are also saved there as PNG.

#include "ModalniOkno.h"
#include "MistniHttpServer.h"
#include "TestProgram.h"
#include "session/Dialogs.h"
#include "codebooks/IdentitaFirmy.h"
#include "session/Parametry.h"
#include "codebooks/ui/FoIdentitaFirmy.h"
#include "app/ui/FoMain.h"
#include "codebooks/ui/FoParamGlobal.h"
#include "data/Databaze.h"
#include "data/Prava.h"
#include "documents/ui/FoFakturaVydana.h"
#include "framework/ui/OvladaceTarn.h"
#include "reports/TiskSestav.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Reads a fixture from the ares folder under KORBATO_FIXTURES. A file that cannot be opened
// records a non-fatal failure naming it, and readAll on the unopened file then returns an empty
// byte array, so the test goes on with an empty server answer.
QByteArray pripravek(const char* jmeno)
{
    QFile f(QStringLiteral(KORBATO_FIXTURES "/ares/") + QLatin1String(jmeno));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << jmeno;
    return f.readAll();
}

// Does nothing unless KORBATO_SNIMKY is set and non-empty, so normal runs write no files. mkpath
// creates any missing parent folders, and the PNG format follows from the file name's extension.
void snimek(QWidget* w, const QString& jmeno)
{
    const QString slozka = qEnvironmentVariable("KORBATO_SNIMKY");
    if (slozka.isEmpty()) return;
    QDir().mkpath(slozka);
    // Pending events are handled before grab so the widget is captured with its latest layout and
    // text.
    QApplication::processEvents();
    w->grab().save(QDir(slozka).filePath(jmeno));
}

// Each test gets a fresh local server, program copy and admin session. Members are destroyed in
// reverse order of declaration, so dm goes before program and server.
class IdentitaOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test at once, so nothing runs against a server that failed
        // to start.
        ASSERT_TRUE(server.bezi());
        // The ini points the database at the test's copy and the ARES REST host at the local
        // server, so every register lookup in these tests is answered by server.odpoved.
        program.zapsatParamIni(QString("[DATABASE]\nNET=2          ; the test's copy\nPATH=%1\n[ARES]\nHOST_REST=%2   ; local\n")
                                   .arg(program.db.cesta(), server.adresa())
                                   .toUtf8());
        dm = program.prihlasitAdmina();
        // Loads global parameter row "1" into dm->parametry. The tests later compare these
        // in-memory fields with what the windows saved.
        ASSERT_TRUE(NacistGlobalniParametry(dm->db(), "1", dm->parametry));
    }

    // Reads one value over dm's own connection. It checks what was stored, as opposed to what a
    // window shows.
    QVariant jedna(const QString& sql) { return JednaHodnota(dm->db().spojeni(), sql); }
    void odebratPravo()
    {
        // Turns off the edit action on MC_CIS_OBECNE for role 1. The UPDATE changes only the
        // table, so the rights are reloaded into dm->prava for the session to see the change.
        dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND "
                               "ID_MODUL = 'MC_CIS_OBECNE' AND ID_AKCE = 'AC_EDIT_REC'");
        dm->prava.NacistPravaRole(dm->db(), 1);
    }

    // Typed key by key over what the field held (Czech letters as the keyboard sends them).
    static void napsat(QLineEdit* e, const QString& text)
    {
        // Selecting everything first makes the first key replace the old content rather than
        // append to it.
        e->setFocus();
        e->selectAll();
        for (const QChar c : text) {
            // Key code 0 with the character as event text lets letters such as "ř" arrive as the
            // keyboard would send them, and sendEvent delivers each press and release before it
            // returns.
            QKeyEvent stisk(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &stisk);
            QKeyEvent pusteni(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &pusteni);
        }
    }

    // Answers every request with odpoved and records the requested paths in cile.
    MistniHttpServer server;
    TestProgram program;
    std::unique_ptr<TDM1> dm;
};

TEST_F(IdentitaOkno, TheParameterEditorOpensItAndAresFillsItAndTheSaveIsKept)
{
    // A stored street that differs from what gets typed into the editor at 111 shows which of the
    // two the identity window displays. Not being a VAT payer lets the checkbox toggle show up
    // later.
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_STAT = 'Česká republika', IU_PLATCE_DPH = 0, DPH_SAZBA_ZAKLADNI = 21, "
                           "IU_ULICE = 'Stará 1' WHERE ID = 1");
    // The register's answer for the IČO typed below is set up before any window opens.
    server.odpoved = {200, "application/json", pripravek("rest_cejkovice.json")};
    // Records every dialog shown while it lives. At the end it must hold none.
    ZaznamDialogu dialogy;
    // qobject_cast gives null if the factory returned another type, and the ASSERT then stops
    // before dereferencing it.
    std::unique_ptr<QWidget> w(VytvoritParametry(nullptr, MC_CIS_OBECNE));
    auto* e = qobject_cast<TFoParamGlobalEdit*>(w.get());
    ASSERT_NE(e, nullptr);
    // The first lambda opens the modal editor, and the second acts on it while it is shown.
    sModalnim<TFoParamGlobalEdit>([&] { e->exec(); }, [&](TFoParamGlobalEdit*) {
        // Shown read-only here.
        for (QWidget* c : std::initializer_list<QWidget*>{e->EdObchodniJmeno, e->EdIco, e->EdDic, e->CbPlatceDph})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_EQ(e->BtnIdentifikaceFirmy->text(), "Identifikace firmy…");
        e->EdUlice->setText("Na Návsi 1");   // typed here: the window shows the stored address
        sModalnim<TFoIdentitaFirmy>([&] { e->BtnIdentifikaceFirmy->click(); }, [&](TFoIdentitaFirmy* i) {
            EXPECT_EQ(i->windowTitle(), "Identifikace firmy");
            // The admin holds the edit right, so saving is allowed and the no-right label stays
            // hidden.
            EXPECT_TRUE(i->lzeUlozit());
            EXPECT_FALSE(i->LbPravo->isVisible());
            EXPECT_EQ(i->EdUlice->text(), "Stará 1");
            EXPECT_EQ(i->EdStat->text(), "Česká republika");
            // 26912210 is a valid IČO, so the ARES button sends a request.
            napsat(i->EdIco, "26912210");
            i->BtnAres->click();
            // Exactly one request was made, and the IČO sits at the end of its path.
            EXPECT_EQ(server.cile, QStringList{"/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/26912210"});
            EXPECT_EQ(i->EdObchodniJmeno->text(), "Vinařství Na Výsluní s.r.o.");
            EXPECT_EQ(i->EdUlice->text(), "Sklepní 125");
            EXPECT_EQ(i->EdObec->text(), "Čejkovice");
            EXPECT_EQ(i->EdPsc->text(), "69615");
            EXPECT_EQ(i->EdDic->text(), "CZ26912210");
            EXPECT_EQ(i->EdStat->text(), "Česká republika");
            EXPECT_FALSE(i->CbPlatceDph->isChecked());   // ARES does not say; the user does
            // Focus plus Space toggles the checkbox through the keyboard, as a user would.
            i->CbPlatceDph->setFocus();
            QTest::keyClick(i->CbPlatceDph, Qt::Key_Space);
            EXPECT_TRUE(i->CbPlatceDph->isChecked());
            // The post code is retyped as "696 15" over ARES's "69615". The typed form is what the
            // editor and the database must keep.
            napsat(i->EdPsc, "696 15");
            snimek(i, "identifikace_firmy.png");
            // A successful save closes the identity window.
            i->BtnUlozit->click();
            EXPECT_FALSE(i->isVisible());
        });
        // The editor shows what was saved and keeps it in its own record; the
        // street the window changed shows the window's.
        EXPECT_EQ(e->EdUlice->text(), "Sklepní 125");
        EXPECT_EQ(e->EdObchodniJmeno->text(), "Vinařství Na Výsluní s.r.o.");
        EXPECT_EQ(e->EdIco->text(), "26912210");
        EXPECT_EQ(e->EdDic->text(), "CZ26912210");
        EXPECT_TRUE(e->CbPlatceDph->isChecked());
        EXPECT_EQ(e->EdObec->text(), "Čejkovice");
        EXPECT_EQ(e->EdPsc->text(), "696 15");
        // Tab index 2 is captured as the invoicing page, and index 0 is captured after it.
        e->Zalozky->setCurrentIndex(2);
        snimek(e, "parametry_fakturace.png");
        e->Zalozky->setCurrentIndex(0);
        snimek(e, "parametry.png");
        // An editor-only field changes, and the editor's own save must store it next to the
        // window's identity.
        e->EdDphZakladni->setText("22");
        e->findChild<QAction*>("ActDataSetPost")->trigger();
    });
    // The editor's save action ends its exec with Accepted.
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    // The whole stored identity is compared at once, including the retyped post code and the
    // checked VAT flag.
    IdentitaFirmy ocekavana;
    ocekavana.ObchodniJmeno = "Vinařství Na Výsluní s.r.o.";
    ocekavana.ICO = "26912210";
    ocekavana.DIC = "CZ26912210";
    ocekavana.PlatceDPH = true;
    ocekavana.Ulice = "Sklepní 125";
    ocekavana.Obec = "Čejkovice";
    ocekavana.PSC = "696 15";
    ocekavana.Stat = "Česká republika";
    EXPECT_EQ(NacistIdentituFirmy(dm->db()), ocekavana);
    EXPECT_EQ(jedna("SELECT DPH_SAZBA_ZAKLADNI FROM PARAM_GLOBAL WHERE ID = 1").toInt(), 22);
    // The session's in-memory parameters follow the save, not only the table.
    EXPECT_EQ(dm->parametry.FirmaObchodniNazev, "Vinařství Na Výsluní s.r.o.");
    EXPECT_EQ(dm->parametry.FirmaDIC, "CZ26912210");
    EXPECT_TRUE(dm->parametry.FirmaPlatceDPH);
}

// What was typed in the parameter editor is the parameter editor's: the
// identity window neither shows nor saves it. Closing the editor asks about it
// and "Ano" throws it away; saving the editor stores it. A change another
// workstation made to the parameters while the editor was open is never
// overwritten by the editor's save after the window.
TEST_F(IdentitaOkno, TheWindowSavesOnlyItsOwnValuesAndTheEditorsTypingStaysTheEditors)
{
    // The stored street, phone and name are the values the window and the editor are checked
    // against. Each differs from what gets typed.
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_ULICE = 'Stará 1', IU_TELEFON = '519 000 000', "
                           "IU_OBCHODNI_JMENO = 'Vinařství', IU_PLATCE_DPH = 0 WHERE ID = 1");
    // Reads one PARAM_GLOBAL column of row 1 as text, straight from the database.
    const auto ulozeno = [&](const char* sloupec) {
        return jedna(QStringLiteral("SELECT %1 FROM PARAM_GLOBAL WHERE ID = 1").arg(QLatin1String(sloupec))).toString();
    };
    // Opens the identity window from the editor, checks that it shows the stored street rather
    // than the editor's typing, and saves a new name there.
    const auto jmenoVOkne = [&](TFoParamGlobalEdit* e, const QString& jmeno) {
        sModalnim<TFoIdentitaFirmy>([&] { e->BtnIdentifikaceFirmy->click(); }, [&](TFoIdentitaFirmy* i) {
            EXPECT_EQ(i->EdUlice->text(), "Stará 1");
            napsat(i->EdObchodniJmeno, jmeno);
            i->BtnUlozit->click();
            EXPECT_FALSE(i->isVisible());
        });
    };
    // One recorder serves all three blocks. Its calls are cleared between blocks so each block
    // checks only its own dialogs.
    ZaznamDialogu dialogy;
    {
        std::unique_ptr<QWidget> w(VytvoritParametry(nullptr, MC_CIS_OBECNE));
        auto* e = qobject_cast<TFoParamGlobalEdit*>(w.get());
        sModalnim<TFoParamGlobalEdit>([&] { e->exec(); }, [&](TFoParamGlobalEdit*) {
            napsat(e->EdUlice, "Na Návsi 1");
            napsat(e->EdTelefon, "519 123 456");
            jmenoVOkne(e, "Vinařství U Kapličky");
            // Only the name reached the table. Street and phone keep their stored values although
            // the editor shows the typed ones.
            EXPECT_EQ(ulozeno("IU_OBCHODNI_JMENO"), "Vinařství U Kapličky");
            EXPECT_EQ(ulozeno("IU_ULICE"), "Stará 1");
            EXPECT_EQ(ulozeno("IU_TELEFON"), "519 000 000");
            EXPECT_EQ(e->EdUlice->text(), "Na Návsi 1");
            EXPECT_EQ(e->EdTelefon->text(), "519 123 456");
            EXPECT_EQ(e->EdObchodniJmeno->text(), "Vinařství U Kapličky");
            snimek(e, "parametry_po_identifikaci.png");
            // Escape asks the close question. "Ne" keeps the editor open, and the second Escape
            // with "Ano" closes it and discards the typing.
            dialogy.odpovedi = {Odpoved::Ne};
            QTest::keyClick(e, Qt::Key_Escape);
            EXPECT_TRUE(e->isVisible());
            dialogy.odpovedi = {Odpoved::Ano};
            QTest::keyClick(e, Qt::Key_Escape);
            EXPECT_FALSE(e->isVisible());
        });
        // The same question was asked twice, once per Escape.
        EXPECT_EQ(dialogy.texty(), QStringList(2, "Záznam byl změněn. Zavřít bez uložení změn?"));
        EXPECT_EQ(ulozeno("IU_ULICE"), "Stará 1");
        EXPECT_EQ(ulozeno("IU_TELEFON"), "519 000 000");
        EXPECT_EQ(ulozeno("IU_OBCHODNI_JMENO"), "Vinařství U Kapličky");
    }
    // Saved by the editor: its typing and the window's name both stay.
    {
        dialogy.volani.clear();
        std::unique_ptr<QWidget> w(VytvoritParametry(nullptr, MC_CIS_OBECNE));
        auto* e = qobject_cast<TFoParamGlobalEdit*>(w.get());
        sModalnim<TFoParamGlobalEdit>([&] { e->exec(); }, [&](TFoParamGlobalEdit*) {
            napsat(e->EdUlice, "Na Návsi 1");
            jmenoVOkne(e, "Vinařství U Kapliček");
            e->findChild<QAction*>("ActDataSetPost")->trigger();
            EXPECT_FALSE(e->isVisible());
        });
        EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
        // The editor's save stored its typed street, and the window's earlier name survived it.
        EXPECT_EQ(ulozeno("IU_ULICE"), "Na Návsi 1");
        EXPECT_EQ(ulozeno("IU_OBCHODNI_JMENO"), "Vinařství U Kapliček");
    }
    // Changed on another workstation while the editor was open: the window
    // saves its own values, the editor's save is refused.
    {
        // The street goes back to the value jmenoVOkne expects the window to show.
        dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_ULICE = 'Stará 1' WHERE ID = 1");
        dialogy.volani.clear();
        // A second connection stands for another workstation writing while the editor is open.
        auto jinde = program.db.pripojit();
        std::unique_ptr<QWidget> w(VytvoritParametry(nullptr, MC_CIS_OBECNE));
        auto* e = qobject_cast<TFoParamGlobalEdit*>(w.get());
        sModalnim<TFoParamGlobalEdit>([&] { e->exec(); }, [&](TFoParamGlobalEdit*) {
            napsat(e->EdDphZakladni, "22");
            // The phone changes through the other connection after the editor has loaded its
            // record.
            Databaze(*jinde).ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_TELEFON = '519 999 999' WHERE ID = 1");
            jmenoVOkne(e, "Vinařství Na Kopci");
            // The editor's save throws ChybaSoubehu and leaves the editor open with its typing,
            // while the window's save just before it succeeded.
            EXPECT_THROW(e->findChild<QAction*>("ActDataSetPost")->trigger(), ChybaSoubehu);
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(e->EdDphZakladni->text(), "22");
            // "Ano" lets Escape close the refused editor without saving.
            dialogy.odpovedi = {Odpoved::Ano};
            QTest::keyClick(e, Qt::Key_Escape);
        });
        // The other workstation's phone and the window's name are kept, and the editor's VAT rate
        // was never written.
        EXPECT_EQ(ulozeno("IU_TELEFON"), "519 999 999");
        EXPECT_EQ(ulozeno("IU_OBCHODNI_JMENO"), "Vinařství Na Kopci");
        EXPECT_NE(ulozeno("DPH_SAZBA_ZAKLADNI"), "22");
    }
}

TEST_F(IdentitaOkno, WithoutTheRightItIsReadOnlyAndNothingIsSaved)
{
    // An identity is stored while the right is still held, with the version read just before it as
    // UlozitIdentituFirmy requires. The ASSERT keeps the later name check meaningful.
    IdentitaFirmy f;
    f.ObchodniJmeno = "Vinařství U Sklepa";
    f.ICO = "25596641";
    VerzeZaznamu verze;
    NacistIdentituFirmy(dm->db(), &verze);
    ASSERT_TRUE(UlozitIdentituFirmy(*dm, f, verze));
    // The right is removed only after that save, so the window opens read-only with existing data.
    odebratPravo();
    ZaznamDialogu dialogy;
    // The window is opened on its own, not through the parameter editor.
    TFoIdentitaFirmy okno;
    sModalnim<TFoIdentitaFirmy>([&] { okno.exec(); }, [&](TFoIdentitaFirmy* i) {
        EXPECT_FALSE(i->lzeUlozit());
        EXPECT_TRUE(i->LbPravo->isVisible());
        EXPECT_EQ(i->LbPravo->text(), "Nemáte oprávnění měnit parametry firmy, údaje jsou jen pro čtení.");
        EXPECT_EQ(i->EdObchodniJmeno->text(), "Vinařství U Sklepa");
        // The casts give the braced list a single element type. Without them a
        // std::initializer_list cannot be deduced when the fields' types differ.
        for (QLineEdit* e : {static_cast<QLineEdit*>(i->EdObchodniJmeno), static_cast<QLineEdit*>(i->EdIco),
                             static_cast<QLineEdit*>(i->EdDic), static_cast<QLineEdit*>(i->EdUlice)})
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        EXPECT_FALSE(i->CbPlatceDph->isEnabled());
        EXPECT_FALSE(i->BtnUlozit->isEnabled());
        EXPECT_FALSE(i->BtnAres->isEnabled());
        snimek(i, "identifikace_firmy_bez_prava.png");
        // Even a save that got past the button is refused.
        i->EdObchodniJmeno->setText("Cizí firma");
        // Calling Ulozit directly bypasses the disabled button. It still refuses, names the reason
        // and leaves the window open.
        EXPECT_FALSE(i->Ulozit());
        EXPECT_TRUE(i->isVisible());
        EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte oprávnění měnit parametry firmy, identifikace firmy nebyla uložena."});
        QTest::keyClick(i, Qt::Key_Escape);   // read-only: closes without a question
        EXPECT_FALSE(i->isVisible());
    });
    // The refusal was the only dialog, so Escape asked nothing.
    EXPECT_EQ(dialogy.texty().size(), 1);
    EXPECT_EQ(jedna("SELECT IU_OBCHODNI_JMENO FROM PARAM_GLOBAL WHERE ID = 1").toString(), "Vinařství U Sklepa");
}

TEST_F(IdentitaOkno, BadInputIsNamedAndTheTypingStays)
{
    ZaznamDialogu dialogy;
    TFoIdentitaFirmy okno;
    sModalnim<TFoIdentitaFirmy>([&] { okno.exec(); }, [&](TFoIdentitaFirmy* i) {
        napsat(i->EdObchodniJmeno, "Vinařství Pod Kopcem");
        // 26912211 differs from the valid 26912210 only in its last digit, the check digit.
        napsat(i->EdIco, "26912211");
        i->BtnUlozit->click();
        // A refused save keeps the window open and the typed values in place.
        EXPECT_TRUE(i->isVisible());
        EXPECT_EQ(dialogy.texty(), QStringList{"IČO „26912211“ není platné: nesouhlasí kontrolní číslice (poslední číslice)."});
        EXPECT_EQ(i->EdObchodniJmeno->text(), "Vinařství Pod Kopcem");
        EXPECT_EQ(i->EdIco->text(), "26912211");

        // An IČO that cannot be right is not sent to the register.
        dialogy.volani.clear();
        // An IČO that fails the check is rejected before any request, which leaves cile empty.
        i->BtnAres->click();
        EXPECT_TRUE(server.cile.isEmpty());
        EXPECT_EQ(dialogy.texty(), QStringList{"IČO „26912211“ není platné, v ARES je nelze vyhledat."});

        // The register does not know it / answers what cannot be read: the values stay.
        struct OdpovedServeru {
            int status;
            const char* soubor;
            const char* zprava;
        };
        // Three failing answers: an HTTP 404, a 200 whose body reports nothing found, and a 200
        // whose body is an XML file. Each message is compared exactly, trailing spaces included.
        const OdpovedServeru odpovedi[] = {
            {404, "rest_nenalezeno.json", "Načtení údajů se nepodařilo.  "},
            {200, "rest_nenalezeno.json", "Subjekt s IČO 25596641 nebyl v ARES nalezen."},
            {200, "std_praha.xml", "Nastal problém při zpracování XML souboru, zkontrolujte zda máte správný soubor "},
        };
        // A valid IČO, so each case below really reaches the server.
        napsat(i->EdIco, "25596641");
        for (const OdpovedServeru& o : odpovedi) {
            // Names the fixture in any failure inside the loop.
            SCOPED_TRACE(o.soubor);
            dialogy.volani.clear();
            // The content type stays JSON even for the XML fixture. Only the body is unreadable.
            server.odpoved = {o.status, "application/json", pripravek(o.soubor)};
            i->BtnAres->click();
            EXPECT_EQ(dialogy.texty(), QStringList{QString::fromUtf8(o.zprava)});
            EXPECT_EQ(i->EdObchodniJmeno->text(), "Vinařství Pod Kopcem");
            EXPECT_EQ(i->EdIco->text(), "25596641");
        }

        // Closing with what was typed asks; "Ne" goes back to the window.
        dialogy.volani.clear();
        // Escape uses the first answer, "Ne". The second, "Ano", is there for a question the close
        // button may ask.
        dialogy.odpovedi = {Odpoved::Ne, Odpoved::Ano};
        QTest::keyClick(i, Qt::Key_Escape);
        EXPECT_TRUE(i->isVisible());
        ASSERT_EQ(dialogy.volani.size(), 1);
        EXPECT_EQ(dialogy.volani[0].text, "Změny identifikace firmy nejsou uložené. Zavřít okno a změny zahodit?");
        // The question offers "Ne" as its default.
        EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
        i->BtnZavrit->click();
        EXPECT_FALSE(i->isVisible());
    });
    // Nothing reached the database: the name column of the fresh copy is still NULL.
    EXPECT_TRUE(jedna("SELECT IU_OBCHODNI_JMENO FROM PARAM_GLOBAL WHERE ID = 1").isNull());
}

// The first start of a firm without a name: the question after login, the
// window, the typed identity saved.
TEST_F(IdentitaOkno, TheFirstStartOffersTheWindow)
{
    ZaznamDialogu dialogy;
    // "Ano" answers the first-start question that offers the identity window.
    dialogy.odpovedi = {Odpoved::Ano};
    // A separate session built from the program's folder goes through the real start, login
    // included.
    TDM1 hlavniDm{Slozky(program.slozka)};
    TFoMain hlavni(hlavniDm);
    // Login checks the admin with the given password. It returns 1 when verification is valid and
    // 2 otherwise.
    hlavni.nastavPrihlaseni([&hlavniDm](T_UserInfo& u) {
        return OverUzivatele(hlavniDm.db(), "admin", "korbato", NastaveniPrihlaseni{}, u) == OvereniPlatne ? short(1) : short(2);
    });
    hlavni.nastavZmenuHesla([] {});   // the shipped password: "later"
    bool otevreno = false;
    // The identity window opens somewhere inside the start sequence, so a 20 ms timer polls the
    // active modal widget. otevreno makes sure the window is filled only once.
    QTimer hlidac;
    hlidac.setInterval(20);
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
        auto* i = qobject_cast<TFoIdentitaFirmy*>(QApplication::activeModalWidget());
        if (!i || otevreno) return;
        otevreno = true;
        napsat(i->EdObchodniJmeno, "Vinařství Pod Kopcem");
        napsat(i->EdIco, "25596641");
        napsat(i->EdDic, "CZ25596641");   // the shipped parameters mark a VAT payer
        napsat(i->EdObec, "Velké Pavlovice");
        i->BtnUlozit->click();
        // A window still open after saving is a failure, and it is rejected so the start can
        // finish instead of blocking.
        if (i->isVisible()) {
            ADD_FAILURE() << "the identity window stayed open: " << dialogy.texty().join("|").toStdString();
            i->done(QDialog::Rejected);
        }
    });
    hlidac.start();
    QEventLoop smycka;
    // The loop ends when the start completes or after 30 seconds at most.
    QObject::connect(&hlavni, &TFoMain::startDokoncen, &smycka, &QEventLoop::quit);
    QTimer::singleShot(30000, &smycka, &QEventLoop::quit);
    hlavni.show();
    smycka.exec();
    // Stopped so the timer cannot fire after the loop while the test checks results.
    hlidac.stop();
    EXPECT_TRUE(otevreno);
    EXPECT_EQ(hlavni.vysledekStartu(), VysledekStartu::Pracovat);
    // The first-start question really was shown.
    EXPECT_TRUE(dialogy.texty().contains(QString::fromUtf8(kOtazkaIdentitaFirmy)));
    // The start's own session holds the saved name, and the table holds the typed IČO, DIČ and
    // town.
    EXPECT_EQ(hlavniDm.parametry.FirmaObchodniNazev, "Vinařství Pod Kopcem");
    EXPECT_EQ(jedna("SELECT IU_ICO FROM PARAM_GLOBAL WHERE ID = 1").toString(), "25596641");
    EXPECT_EQ(jedna("SELECT IU_DIC FROM PARAM_GLOBAL WHERE ID = 1").toString(), "CZ25596641");
    EXPECT_EQ(jedna("SELECT IU_OBEC FROM PARAM_GLOBAL WHERE ID = 1").toString(), "Velké Pavlovice");
    hlavni.hide();
}

TEST_F(IdentitaOkno, DefaultFormsThatPrintNothingAreMarkedAndSaySo)
{
    // The parameter editor's list.
    {
        std::unique_ptr<QWidget> w(VytvoritParametry(nullptr, MC_CIS_OBECNE));
        // static_cast with no null check, as the factory is relied on to return the editor.
        auto* e = static_cast<TFoParamGlobalEdit*>(w.get());
        QStringList polozky;
        for (int i = 0; i < e->CBVychoziReport->count(); ++i) polozky << e->CBVychoziReport->itemText(i);
        // Forms that print nothing carry "(netiskne)" in the editor's default-form list.
        EXPECT_EQ(polozky, (QStringList{"Faktura č.1", "Faktura č.2", "Faktura č.3", "Faktura č.4", "Faktura č.5 (netiskne)",
                                        "Uživ. faktura č.1", "Uživ. faktura č.2", "Uživ. faktura č.3 (netiskne)",
                                        "Uživ. faktura č.4 (netiskne)", "Uživ. faktura č.5 (netiskne)"}));
        // The editor is shown and its popup opened only when screenshots are wanted.
        if (!qEnvironmentVariableIsEmpty("KORBATO_SNIMKY")) {
            e->show();
            e->Zalozky->setCurrentIndex(2);
            e->CBVychoziReport->showPopup();
            // The popup view's window is the popup itself, so the list is captured on its own.
            snimek(e->CBVychoziReport->view()->window(), "parametry_vychozi_formular.png");
            e->CBVychoziReport->hidePopup();
            e->hide();
        }
    }
    // "Náhled tisku" of the invoice list with each as the firm's default.
    struct Pripad {
        int formular;
        QString zprava;
    };
    const QString netiskne = "Zvolený formulář faktury „%1“ nic netiskne. Vyberte jiný výchozí formulář v parametrech "
                             "(Servis → Parametry → Fakturační nastavení).";
    // Each form number is paired with the message "Náhled tisku" must show. The four non-printing
    // ones name their form, and 51 prints but the list has no records.
    const Pripad pripady[] = {
        {55, netiskne.arg("Faktura č.5")},
        {63, netiskne.arg("Uživ. faktura č.3")},
        {64, netiskne.arg("Uživ. faktura č.4")},
        {65, netiskne.arg("Uživ. faktura č.5")},
        {51, "Není žádný záznam k tisku"},   // a form that prints: the list is empty
    };
    // One invoice list serves all cases. Only the default form changes between them.
    auto o = std::unique_ptr<TFoFakturaVydanaView>(
        static_cast<TFoFakturaVydanaView*>(VytvoritFakturaVydanaView(nullptr, QLatin1String(MC_FAKT_VYDANE))));
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.formular);
        // A new recorder per case, so texty holds only that case's messages.
        ZaznamDialogu dialogy;
        // Only the session's in-memory parameter is changed. The database is not written.
        dm->parametry.FaIdVychoziReport = p.formular;
        o->akce("ActPreviewOne")->trigger();
        // Exactly one message per preview.
        EXPECT_EQ(dialogy.texty(), QStringList{p.zprava});
    }
}

} // namespace
