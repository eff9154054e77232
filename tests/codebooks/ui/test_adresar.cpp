// The address book on a real database and the ARES dialog against a local
// HTTP server, offscreen, driven by object name. Runs under the program's own
// application object, so an error that escapes a button reaches the
// application's error handler as in the program.

#include "ModalniOkno.h"
#include "MistniHttpServer.h"
#include "TestDb.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "app/ui/FoMain.h"
#include "codebooks/ui/CisAdresar.h"
#include "codebooks/ui/DialogAresToAdresar.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"

#include "Snimky.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

namespace {

// Catches the addresses the program opens with the system's "open".
class OtevreneAdresy : public QObject {
    Q_OBJECT
public:
    // Registers this object for every https address that QDesktopServices::openUrl is given, so
    // the slot named "otevrit" receives it instead of the system browser. The registration is
    // global until the destructor removes it, so an instance should live only as long as the part
    // of a test that expects a map to be opened.
    OtevreneAdresy() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "otevrit"); }
    ~OtevreneAdresy() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    // Every caught address in the order it arrived; a test checks the count first and then the
    // text of the entry.
    QList<QUrl> adresy;
public slots:
    void otevrit(const QUrl& url) { adresy << url; }
};

// Reads one answer body from the "ares" fixture folder. ADD_FAILURE is non-fatal, so on a missing
// file the test goes on with whatever readAll returns from the unopened file and fails later on
// its own checks.
QByteArray pripravek(const char* jmeno)
{
    QFile f(QStringLiteral(KORBATO_FIXTURES "/ares/") + QLatin1String(jmeno));
    if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << jmeno;
    return f.readAll();
}

// A mouse click delivered through the application object, as a user's click is.
void klik(QWidget* tlacitko)
{
    // The centre is taken in the widget's own coordinates, and mapToGlobal gives the screen
    // position that both events also carry.
    const QPointF stred = QRectF(tlacitko->rect()).center();
    // A press holds the left button, so both the button and the buttons mask are LeftButton. On
    // the release the mask is NoButton, because no button is held any more. Sending the pair with
    // QApplication::sendEvent, unlike QAbstractButton::click(), passes through the application
    // object's event delivery.
    QMouseEvent stisk(QEvent::MouseButtonPress, stred, tlacitko->mapToGlobal(stred), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tlacitko, &stisk);
    QMouseEvent pusteni(QEvent::MouseButtonRelease, stred, tlacitko->mapToGlobal(stred), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(tlacitko, &pusteni);
}

// The colours barvaPopisku is compared with: blue where the dialog's two columns really differ,
// black where they match or differ only in letter case.
const QColor kModra(0, 0, 255);
const QColor kCerna(0, 0, 0);

// Members are built in the order they are declared and destroyed in reverse. So dm, built last,
// goes first, while the database, the local server and the temporary program folder still exist,
// and the dialog recorder outlives everything that could show a message.
class Adresar : public ::testing::Test {
protected:
    // Any failed ASSERT here ends the test before its body runs. The steps depend on each other:
    // the folder and param.ini come first, then the data module on that folder, then the
    // connection, the login as admin and the rights of the user's role.
    void SetUp() override
    {
        ASSERT_TRUE(server.bezi());
        slozka = program.path() + "/BIN/";
        QDir().mkpath(slozka);
        QFile ini(slozka + "param.ini");
        ini.open(QIODevice::WriteOnly);
        // %2 is used for both hosts, so the XML and the REST service both reach the same local
        // server and differ only in the request path. SLUZBA=XML makes XML the default; the REST
        // test overwrites it.
        ini.write(QString("[DATABASE]\nNET=2\nPATH=%1\n[ARES]\nSLUZBA=XML\nHOST_XML=%2\nHOST_REST=%2\nCASOVY_LIMIT=10\n")
                      .arg(db.cesta(), server.adresa())
                      .toUtf8());
        ini.close();
        // The ini file is written and closed before TDM1 is created on the folder, so its whole
        // content is on disk by then.
        dm = std::make_unique<TDM1>(Slozky(slozka));
        ASSERT_TRUE(dm->PripojeniKDatabazi());
        // The login must come out as OvereniPlatne with default login settings, and it fills
        // dm->uzivatel, whose role the next line uses.
        ASSERT_EQ(OverUzivatele(dm->db(), "admin", "korbato", NastaveniPrihlaseni{}, dm->uzivatel), OvereniPlatne);
        // Tests that change rights in the database must call this again, as the partner-picking
        // test does, before the change takes effect.
        dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    }

    // Street, PSČ and e-mail are fixed, and DIČ is built in SQL as 'CZ' followed by IČO. For
    // example, IČO "64938452" gives DIČ "CZ64938452", which the partner-picking test expects.
    void partner(int id, const QString& nazev, const QString& obec, const QString& ic = {})
    {
        dm->db().ProvestPrikaz("INSERT INTO C_ADRESAR (ID, OBCHODNI_JMENO, ULICE, OBEC, PSC, IC, DIC, EMAIL_MAIN) "
                               "VALUES (:ID, :N, 'Sklepní 12', :O, '69615', :IC, 'CZ' || :IC, 'info@vino.cz')",
                               {{"ID", id}, {"N", nazev}, {"O", obec}, {"IC", ic}});
    }
    // A place of type 1, always in Mikulov, under the partner whose ID is head; the caller picks
    // IDs that don't collide.
    void misto(int id, int head, const QString& nazev)
    {
        dm->db().ProvestPrikaz("INSERT INTO C_ADRESAR_ROWS (ID, ID_HEAD, ID_TYP_ZAZNAM, OBCHODNI_JMENO_OM, OBEC_OM) "
                               "VALUES (:ID, :H, 1, :N, 'Mikulov')",
                               {{"ID", id}, {"H", head}, {"N", nazev}});
    }
    // Sets the status, content type and body the local server answers with. The type defaults to
    // UTF-8 XML, so JSON and HTML answers must pass their own.
    void odpovidat(int status, const QByteArray& telo, const QByteArray& typ = "application/xml; charset=UTF-8")
    {
        server.odpoved = {status, typ, telo};
    }

    // The view is only created and given its module code; it is not shown. Owning it through
    // unique_ptr ends it with the test.
    std::unique_ptr<TFoAdresarDuoView> otevrit()
    {
        auto okno = std::make_unique<TFoAdresarDuoView>();
        okno->FormModulCodeNameView = MC_CIS_ADRESAR;
        return okno;
    }

    // The query must name its single result column H, as every caller does with "AS H". The value
    // is read into a text field 200 characters wide, and callers turn counts back into numbers
    // with toInt.
    QVariant hodnotaDb(const QString& sql)
    {
        MemTable m;
        m.pridatPole("H", TypPole::Text, 200);
        dm->db().NacistZaznam(m, sql);
        return m.hodnota("H");
    }

    // Collects the non-empty texts of every label under the widget. Labels whose object name
    // starts with "Panel" are left out, so the status panels don't count as captions.
    static QStringList popisky(QWidget* w)
    {
        QStringList t;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (!l->text().isEmpty() && !l->objectName().startsWith("Panel")) t << l->text();
        return t;
    }


    // Records each message box the program shows: text, title, icon and default answer. It also
    // answers the next ones from the queue a test fills in odpovedi.
    ZaznamDialogu dialogy;
    MistniHttpServer server;
    TestDb db;
    QTemporaryDir program;
    QString slozka;
    std::unique_ptr<TDM1> dm;
};

// ---------------------------------------------------------------- the ARES dialog

TEST_F(Adresar, AresDialogFillsTheRegistersColumnAndColoursTheDifferences)
{
    // The default constructor takes its ARES settings from the param.ini written in SetUp; the
    // REST test relies on the same thing after changing SLUZBA.
    TFoDialogAresToAdresar d;
    EXPECT_EQ(d.windowTitle(), "Systém Ares");
    // Streaming t into the failure names the caption that is missing.
    for (const char* t : {"Adresář", "Systém ARES", "Obchodní jméno", "Ulice", "Obec", "PSČ", "IČO", "Požadavek odeslán"})
        EXPECT_TRUE(popisky(&d).contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(d.BtnZaslat->text(), "Zaslat požadavek na Ares");
    EXPECT_EQ(d.BtnPrevzit->text(), "Převzít do adresáře");
    EXPECT_EQ(d.BtnStorno->text(), "Storno");
    EXPECT_EQ(d.BtnOdpoved->text(), "?");
    // Before any request, neither take-over nor "?" is possible, both address columns are
    // read-only, and only IČO can be typed.
    d.nastavIco("26912210");
    d.nastavAdresar({"VINAŘSTVÍ NA VÝSLUNÍ S.R.O.", "Sklepní 12", "čejkovice", "69615"});
    EXPECT_FALSE(d.BtnPrevzit->isEnabled());
    EXPECT_FALSE(d.BtnOdpoved->isEnabled());
    EXPECT_TRUE(d.EdAdresar[0]->isReadOnly());
    EXPECT_TRUE(d.EdAres[0]->isReadOnly());
    EXPECT_FALSE(d.EdIco->isReadOnly());
    d.show();

    odpovidat(200, pripravek("std_cejkovice.xml"));
    bool popisekBehemPozadavku = false;
    // The hook runs while the server handles the request. This checks that the "Požadavek odeslán"
    // label is visible during the call and, as the next checks show, hidden again after it.
    server.priPozadavku = [&] { popisekBehemPozadavku = d.LbPozadavek->isVisible(); };
    d.BtnZaslat->click();
    EXPECT_TRUE(popisekBehemPozadavku);
    EXPECT_FALSE(d.LbPozadavek->isVisible());
    // The server records the path of each request: the XML service asks the std script with the
    // IČO as a query.
    EXPECT_EQ(server.cile, QStringList{"/cgi-bin/ares/darv_std.cgi?ico=26912210"});
    // A house number only: no slash; the part of town equal to the town: the town.
    EXPECT_EQ(d.EdAres[0]->text(), "Vinařství Na Výsluní s.r.o.");
    EXPECT_EQ(d.EdAres[1]->text(), "Sklepní 125");
    EXPECT_EQ(d.EdAres[2]->text(), "Čejkovice");
    EXPECT_EQ(d.EdAres[3]->text(), "69615");
    // The answer fills only the register's column; the address book's own street stays as set.
    EXPECT_EQ(d.EdAdresar[1]->text(), "Sklepní 12");
    // Letter case only: black; a real difference: blue.
    EXPECT_EQ(d.barvaPopisku(0), kCerna);
    EXPECT_EQ(d.barvaPopisku(1), kModra);
    EXPECT_EQ(d.barvaPopisku(2), kCerna);
    EXPECT_EQ(d.barvaPopisku(3), kCerna);
    EXPECT_TRUE(d.BtnPrevzit->isEnabled());
    EXPECT_TRUE(d.BtnOdpoved->isEnabled());
    // A successful answer shows no message box.
    EXPECT_TRUE(dialogy.volani.isEmpty());

    // "?" shows the raw answer, starting with its XML declaration, in an information box.
    d.BtnOdpoved->click();
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_TRUE(dialogy.volani[0].text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
    EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Informace);

    // Taking over closes the dialog as accepted.
    d.BtnPrevzit->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(Adresar, AresDialogErrorAnswersStatusesAndIllFormedXml)
{
    TFoDialogAresToAdresar d;
    d.nastavIco("99999999");
    d.nastavAdresar({"Sklep", "Sklepní 1", "Mikulov", "69201"});
    d.show();

    // An error answer of the register: nothing to take over, "?" shows it.
    odpovidat(200, pripravek("chybova_odpoved.xml"));
    // The error answer leaves the register's fields empty. "?" stays enabled because there is an
    // answer to show.
    d.BtnZaslat->click();
    EXPECT_FALSE(d.BtnPrevzit->isEnabled());
    EXPECT_TRUE(d.BtnOdpoved->isEnabled());
    EXPECT_EQ(d.EdAres[0]->text(), "");
    // A number unknown to the register: still nothing to take over.
    odpovidat(200, pripravek("std_nenalezeno.xml"));
    d.BtnZaslat->click();
    EXPECT_FALSE(d.BtnPrevzit->isEnabled());
    // Neither the error answer nor an unknown number shows a message box.
    EXPECT_TRUE(dialogy.volani.isEmpty());

    // Status 500: the warning, the dialog stays open.
    odpovidat(500, "<html>Internal Server Error</html>", "text/html");
    // The warning text ends in two spaces, and the comparison is exact.
    d.BtnZaslat->click();
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Načtení údajů se nepodařilo.  ");
    EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Upozorneni);
    EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.BtnPrevzit->isEnabled());

    // Ill-formed XML: the error reaches the application's error handler; the
    // blinking label is hidden again.
    dialogy.volani.clear();
    // The Odpoved element is never closed, so the body is not well-formed XML. klik is used
    // instead of click() so the thrown error goes through the application object to its error
    // handler, as a real click would.
    odpovidat(200, "<are:Ares_odpovedi><are:Odpoved>Vinařství</are:Ares_odpovedi>");
    klik(d.BtnZaslat);
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Nastal problém při zpracování XML souboru, zkontrolujte zda máte správný soubor ");
    EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Chyba);
    EXPECT_FALSE(d.LbPozadavek->isVisible());
    EXPECT_FALSE(d.BtnPrevzit->isEnabled());
    // Called directly, the same request throws ChybaOdpovediAres. This is the error the handler
    // turned into the message above.
    EXPECT_THROW(d.ZaslatPozadavek(), ChybaOdpovediAres);

    // No network at all: the warning.
    dialogy.volani.clear();
    // A dialog with its own settings, pointing at the port ZavrenyPort gives. The connection fails
    // without any answer, so unlike the 404 case below, "?" stays disabled too.
    NastaveniAres n;
    n.sluzba = SluzbaAres::Xml;
    n.hostXml = QStringLiteral("http://127.0.0.1:%1").arg(ZavrenyPort());
    TFoDialogAresToAdresar bezSite(n, nullptr);
    bezSite.nastavIco("26912210");
    bezSite.BtnZaslat->click();
    EXPECT_EQ(dialogy.texty(), QStringList{"Načtení údajů se nepodařilo.  "});
    EXPECT_FALSE(bezSite.BtnPrevzit->isEnabled());
    EXPECT_FALSE(bezSite.BtnOdpoved->isEnabled());

    // "Storno" closes with cancel.
    d.BtnStorno->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(Adresar, AresDialogOverTheRestService)
{
    // Overwrites SLUZBA in param.ini before the dialog is created, so this dialog uses the REST
    // path.
    dm->paramIni().zapsat("ARES", "SLUZBA", "REST");
    TFoDialogAresToAdresar d;
    d.nastavIco("26912210");
    d.nastavAdresar({"VINAŘSTVÍ NA VÝSLUNÍ S.R.O.", "Sklepní 12", "čejkovice", "69615"});
    odpovidat(200, pripravek("rest_cejkovice.json"), "application/json");
    d.BtnZaslat->click();
    EXPECT_EQ(server.cile, QStringList{"/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/26912210"});
    // The JSON answer gives the same values as the XML fixture for the same IČO, with the same
    // colours.
    EXPECT_EQ(d.hodnotyAres().ObchodniJmeno, "Vinařství Na Výsluní s.r.o.");
    EXPECT_EQ(d.hodnotyAres().Ulice, "Sklepní 125");
    EXPECT_EQ(d.hodnotyAres().Obec, "Čejkovice");
    EXPECT_EQ(d.hodnotyAres().PSC, "69615");
    EXPECT_EQ(d.barvaPopisku(0), kCerna);
    EXPECT_EQ(d.barvaPopisku(1), kModra);
    EXPECT_TRUE(d.BtnPrevzit->isEnabled());
    EXPECT_TRUE(dialogy.volani.isEmpty());

    // An unknown number: the register answers 404, nothing new is taken over.
    TFoDialogAresToAdresar nezname;
    nezname.nastavIco("12345678");
    odpovidat(404, pripravek("rest_nenalezeno.json"), "application/json");
    nezname.BtnZaslat->click();
    // Only this dialog's warning is recorded. A 404 still carries a body, so "?" is enabled while
    // take-over is not.
    EXPECT_EQ(dialogy.texty(), QStringList{"Načtení údajů se nepodařilo.  "});
    EXPECT_FALSE(nezname.BtnPrevzit->isEnabled());
    EXPECT_TRUE(nezname.BtnOdpoved->isEnabled());
}

TEST_F(Adresar, AutomaticRequestWhenTheDialogIsShown)
{
    TFoDialogAresToAdresar d;
    // With AutomatickyDotaz set, no button is pressed; showing the dialog sends the request.
    d.AutomatickyDotaz = true;
    d.nastavIco("26912210");
    odpovidat(200, pripravek("std_cejkovice.xml"));
    // The request runs when the dialog comes up; the dialog is closed once
    // the register's name is there (or after ten seconds).
    QTimer hlidac;
    // exec blocks in its own event loop. This timer, checked every 20 ms, is what ends it, so a
    // missing answer can't hang the test beyond ten seconds.
    hlidac.setInterval(20);
    QElapsedTimer cas;
    cas.start();
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
        if (!d.EdAres[0]->text().isEmpty() || cas.elapsed() > 10000) d.reject();
    });
    hlidac.start();
    d.exec();
    EXPECT_EQ(d.EdAres[0]->text(), "Vinařství Na Výsluní s.r.o.");
    // Showing the dialog sent exactly one request.
    EXPECT_EQ(server.cile.size(), 1);
}

// ---------------------------------------------------------------- the address book

TEST_F(Adresar, AddressBookCreatesEditsAndDeletesPartnersAndDeliveryPlaces)
{
    // A route with ID 4 and a closure with ID 2 give the delivery-place combo boxes something to
    // pick at index 1.
    dm->db().ProvestPrikaz("INSERT INTO C_TRASY (ID, NAZEV_TRASA, PORADI_TRASA) VALUES (4, 'Pálava', 1)");
    dm->db().ProvestPrikaz("INSERT INTO C_UZAVERY (ID, UZAVER_NAZEV, UZAVER_ZKRATKA) VALUES (2, 'Šroubový', 'ŠR')");
    auto o = otevrit();
    EXPECT_EQ(o->windowTitle(), "Adresář");
    EXPECT_EQ(o->NameTableGridView, "VIEW_C_ADRESAR");
    EXPECT_EQ(o->NameTableGridViewSub, "VIEW_C_ADRESAR_ROWS");
    EXPECT_EQ(o->BaseSqlSet.OrderByDefault, "ORDER BY ID");
    EXPECT_EQ(o->BaseSqlSetSub.OrderByDefault, "ORDER BY ID");
    // The preview action is shown but disabled.
    EXPECT_TRUE(o->akce("ActPreviewAll")->isVisible());
    EXPECT_FALSE(o->akce("ActPreviewAll")->isEnabled());
    // The main grid has six columns; the places' sixth column is checked by its header.
    ASSERT_EQ(o->sloupce().size(), 6);
    EXPECT_EQ(o->sloupce()[1].titulek, "Obchodní jméno");
    EXPECT_EQ(o->BaseDataSetSub->headerData(5, Qt::Horizontal).toString(), "Odběrné místo info");
    EXPECT_EQ(o->BaseDataSet->rowCount(), 0);
    EXPECT_FALSE(o->akce("ActNewZaznamSub")->isEnabled());   // no partner yet

    // A new partner; "<>" turns "Jan Novák" into "Novák Jan".
    sModalnim([&] { o->Novy(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoAdresarEdit*>(w);
                  EXPECT_EQ(e->windowTitle(), "Úprava záznamu");
                  EXPECT_EQ(e->panelStavu(2)->text(), "Nový záznam");
                  const QStringList p = popisky(e);
                  for (const char* t : {"IČO", "DIČ", "Obchodní jméno", "Ulice", "Obec", "PSČ", "Hlavní email", "Mateřská firma"})
                      EXPECT_TRUE(p.contains(QString::fromUtf8(t))) << t;
                  EXPECT_EQ(e->BtnPrehodit->text(), "<>");
                  EXPECT_EQ(e->BtnPrehodit->toolTip(),
                            "Přehodí pořadí slov (vhodné u fyz. osob kde je na prvním místě křestní jméno)");
                  EXPECT_FALSE(e->EdMaterskaFirma->isEnabled());
                  EXPECT_EQ(e->EdIc->KeyLikeTab, keyEnter);
                  EXPECT_EQ(e->ActAres->text(), "Ares");
                  e->EdIc->setText("26912210");
                  e->EdDic->setText("CZ26912210");
                  // The double space is deliberate: swapping gives "Novák Jan" with a single space
                  // and writes it into the editor's record at once, before saving.
                  e->EdObchodniJmeno->setText("Jan  Novák");
                  e->BtnPrehodit->click();
                  EXPECT_EQ(e->EdObchodniJmeno->text(), "Novák Jan");
                  EXPECT_EQ(e->BaseMemTaEdit.text("OBCHODNI_JMENO"), "Novák Jan");
                  e->EdUlice->setText("Sklepní 12");
                  e->EdObec->setText("Čejkovice");
                  e->EdPsc->setText("69615");
                  e->EdEmailMain->setText("novak@vino.cz");
                  // Saving closes the editor and leaves the new partner current in the grid.
                  e->ActDataSetPost->trigger();
              });
    ASSERT_EQ(o->BaseDataSet->rowCount(), 1);
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 1);
    EXPECT_EQ(o->aktualniHodnota("OBCHODNI_JMENO").toString(), "Novák Jan");
    // The view's EMAIL column carries the EMAIL_MAIN typed in the editor.
    EXPECT_EQ(o->aktualniHodnota("EMAIL").toString(), "novak@vino.cz");
    EXPECT_EQ(o->aktualniHodnota("ID_CREATOR").toInt(), 1);
    EXPECT_TRUE(o->akce("ActNewZaznamSub")->isEnabled());

    // A new delivery place carries the partner's id and starts as "Odběrné místo";
    // "Doplnit z vrchní časti" copies the partner's address; "F" searches the map.
    OtevreneAdresy mapy;
    // Created before the place editor, so the map button's address lands in mapy.adresy.
    sModalnim([&] { o->NovySub(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoAdresarRowsEdit*>(w);
                  EXPECT_EQ(e->windowTitle(), "Úprava adresáře");
                  const QStringList p = popisky(e);
                  for (const char* t : {"Typ záznamu", "Název odb.místa\n(obchodní jméno)", "Ulice", "Obec", "PSČ",
                                        "Číslo odběr. místa ", "Trasa závozu 1", "Trasa závozu 2", "Pořadí v závozu",
                                        "Výchozí uzávěr", "GPS odběr. místa", "Časové informace\no vykládce zboží", "Email",
                                        "WWW", "Telefon 1", "Odběrné místo (info)"})
                      EXPECT_TRUE(p.contains(QString::fromUtf8(t))) << t;
                  // The new place is filled in with the current partner's ID and type 1, which the
                  // combo shows as "Odběrné místo" among its two types.
                  EXPECT_EQ(e->BaseMemTaEdit.hodnota("ID_HEAD").toInt(), 1);
                  EXPECT_EQ(e->BaseMemTaEdit.hodnota("ID_TYP_ZAZNAM").toInt(), 1);
                  EXPECT_EQ(e->CbTypZaznam->currentText(), "Odběrné místo");
                  EXPECT_EQ(e->CbTypZaznam->count(), 2);
                  // Index 0 is the "Nedefinováno" entry, so the route inserted above is at index
                  // 1. Picking it and closure index 1 saves closure ID 2.
                  EXPECT_EQ(e->CbTrasa1->itemText(0), "Nedefinováno");
                  EXPECT_EQ(e->CbTrasa1->itemText(1), "Pálava");
                  EXPECT_EQ(e->CbVychoziUzaver->itemText(1), "Šroubový - ŠR");
                  EXPECT_EQ(e->ActDoplnitZVrchniCasti->text(), "Doplnit z vrchní časti");
                  e->ActDoplnitZVrchniCasti->trigger();
                  EXPECT_EQ(e->EdObchodniJmenoOm->text(), "Novák Jan");
                  EXPECT_EQ(e->EdUliceOm->text(), "Sklepní 12");
                  EXPECT_EQ(e->EdObecOm->text(), "Čejkovice");
                  EXPECT_EQ(e->EdPscOm->text(), "69615");
                  // Here the swap runs the other way: the copied "Novák Jan" becomes "Jan Novák".
                  e->BtnPrehodit->click();
                  EXPECT_EQ(e->EdObchodniJmenoOm->text(), "Jan Novák");
                  e->EdCisloOdberneMisto->setText("7");
                  e->CbTrasa1->setCurrentIndex(1);
                  e->CbVychoziUzaver->setCurrentIndex(1);
                  e->EdPoradiVZavozu->setText("3");
                  e->EdGps->setText("48.8794N, 16.6383E");
                  e->BtnMapa->click();
                  e->EdOdberneMistoInfo->setText("Sklep pod kostelem");
                  e->EdCasoveUdaje->setText("Po-Pá 7-15");
                  e->ActDataSetPost->trigger();
              });
    ASSERT_EQ(mapy.adresy.size(), 1);
    // The GPS text is the query: the comma encodes as %2C and the space as %20.
    EXPECT_EQ(mapy.adresy[0].toString(QUrl::FullyEncoded), "https://mapy.cz/zakladni?q=48.8794N%2C%2016.6383E");
    ASSERT_EQ(o->BaseDataSetSub->rowCount(), 1);
    EXPECT_EQ(o->aktualniHodnotaSub("ID_HEAD").toInt(), 1);
    EXPECT_EQ(o->aktualniHodnotaSub("ID_TYP_ZAZNAM").toInt(), 1);
    EXPECT_EQ(o->aktualniHodnotaSub("OBCHODNI_JMENO_OM").toString(), "Jan Novák");
    EXPECT_EQ(o->aktualniHodnotaSub("CISLO_ODBERNE_MISTO").toInt(), 7);
    // The view gives the route's name for the saved route ID.
    EXPECT_EQ(o->aktualniHodnotaSub("NAZEV_TRASA_ROZVOZU_1").toString(), "Pálava");
    EXPECT_EQ(o->aktualniHodnotaSub("ID_VYCHOZI_UZAVER").toInt(), 2);
    EXPECT_EQ(o->aktualniHodnotaSub("ODBERNE_MISTO").toString(), "Sklep pod kostelem");
    EXPECT_EQ(o->aktualniHodnotaSub("GPS_SOURADNICE").toString(), "48.8794N, 16.6383E");
    // Kept for the delete question below, which quotes the place's ID.
    const int idMista = o->aktualniHodnotaSub("ID").toInt();

    // Editing the place keeps the partner current.
    sModalnim([&] { o->EditovatSub(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoAdresarRowsEdit*>(w);
                  EXPECT_EQ(e->panelStavu(2)->text(), "Editace záznamu");
                  EXPECT_EQ(e->EdGps->text(), "48.8794N, 16.6383E");
                  EXPECT_EQ(e->CbTrasa1->currentText(), "Pálava");
                  e->EdUliceOm->setText("Vinařská 3");
                  e->ActDataSetPost->trigger();
              });
    EXPECT_EQ(o->aktualniHodnotaSub("ULICE_OM").toString(), "Vinařská 3");
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 1);

    // Editing the partner: ARES replaces IČO, name, street, town and PSČ; DIČ
    // and the e-mail stay.
    odpovidat(200, pripravek("std_praha.xml"));
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoAdresarEdit*>(w);
                  EXPECT_EQ(e->panelStavu(2)->text(), "Editace záznamu");
                  e->EdIc->setText("64938452");
                  // A nested modal: the ARES action opens the dialog over the editor with the
                  // typed IČO and the editor's current name and town. The request is sent by
                  // button, not on showing.
                  sModalnim([&] { e->ActAres->trigger(); },
                            [&](QWidget* a) {
                                auto* d = qobject_cast<TFoDialogAresToAdresar*>(a);
                                ASSERT_NE(d, nullptr);
                                EXPECT_EQ(d->EdIco->text(), "64938452");
                                EXPECT_EQ(d->EdAdresar[0]->text(), "Novák Jan");
                                EXPECT_EQ(d->EdAdresar[2]->text(), "Čejkovice");
                                EXPECT_TRUE(d->EdAres[0]->text().isEmpty());   // no automatic request
                                d->BtnZaslat->click();
                                // The Prague name differs from "Novák Jan" in more than case, so
                                // its label is blue.
                                EXPECT_EQ(d->barvaPopisku(0), kModra);
                                d->BtnPrevzit->click();
                            });
                  EXPECT_EQ(e->EdObchodniJmeno->text(), "Vinotéka Michle a.s.");
                  EXPECT_EQ(e->EdUlice->text(), "Duhová 2/1444");
                  EXPECT_EQ(e->EdObec->text(), "Praha-Michle");
                  EXPECT_EQ(e->EdPsc->text(), "14000");
                  // DIČ is not taken from ARES, so it keeps the old partner's value even though
                  // IČO changed.
                  EXPECT_EQ(e->EdDic->text(), "CZ26912210");
                  e->ActDataSetPost->trigger();
              });
    // One row concatenated with '|' checks every saved column in a single read. The e-mail kept
    // from before and ID_ZMENIL are part of it.
    EXPECT_EQ(hodnotaDb("SELECT IC || '|' || OBCHODNI_JMENO || '|' || ULICE || '|' || OBEC || '|' || PSC || '|' || DIC || '|' "
                        "|| EMAIL_MAIN || '|' || ID_ZMENIL AS H FROM C_ADRESAR WHERE ID = 1")
                  .toString(),
              "64938452|Vinotéka Michle a.s.|Duhová 2/1444|Praha-Michle|14000|CZ26912210|novak@vino.cz|1");
    EXPECT_EQ(o->aktualniHodnota("OBEC").toString(), "Praha-Michle");
    EXPECT_EQ(o->BaseDataSetSub->rowCount(), 1);

    // Deleting the place asks with its ID, "No" preselected.
    dialogy.odpovedi = {Odpoved::Ano};
    o->SmazatSub();
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, QString("Smazat položku s názvem \"%1\"  ?").arg(idMista));
    EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
    EXPECT_EQ(o->BaseDataSetSub->rowCount(), 0);
    EXPECT_EQ(hodnotaDb("SELECT COUNT(*) AS H FROM C_ADRESAR_ROWS").toInt(), 0);

    // Deleting the partner asks with its ID; its places go with it.
    misto(50, 1, "Sklad Pavlov");
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ano};
    o->Smazat();
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Smazat položku s názvem \"1\"  ?");
    EXPECT_EQ(o->BaseDataSet->rowCount(), 0);
    EXPECT_EQ(hodnotaDb("SELECT COUNT(*) AS H FROM C_ADRESAR").toInt(), 0);
    EXPECT_EQ(hodnotaDb("SELECT COUNT(*) AS H FROM C_ADRESAR_ROWS").toInt(), 0);
}

TEST_F(Adresar, ASaveOverAnotherUsersChangeIsRefusedAndTheTypingStays)
{
    partner(1, "Vinotéka U Zámku", "Mikulov");
    auto o = otevrit();
    // A second connection to the same database stands for another workstation. Its update lands
    // between the editor's loading and its save.
    auto jinde = db.pripojit();   // another workstation
    Databaze dbJinde(*jinde);
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoAdresarEdit*>(w);
                  e->EdObec->setText("Valtice");
                  dbJinde.ProvestPrikaz("UPDATE C_ADRESAR SET OBEC = 'Lednice' WHERE ID = 1");
                  // "Uložit" as a click delivers it: through the application object.
                  QTimer::singleShot(0, e->ActDataSetPost, &QAction::trigger);
                  QApplication::processEvents();
                  EXPECT_TRUE(e->isVisible());
                  EXPECT_EQ(e->EdObec->text(), "Valtice");
                  EXPECT_EQ(dialogy.texty(), QStringList{"Záznam mezitím změnil jiný uživatel. Zavřete editor a otevřete "
                                                         "záznam znovu; vaše změny nebyly uloženy."});
                  // Guarded so an empty record fails on the message check alone instead of reading
                  // past the end.
                  if (!dialogy.volani.isEmpty()) EXPECT_EQ(dialogy.volani.last().ikona, Ikona::Chyba);
                  // The user closes it and lets the typing go when asked.
                  dialogy.odpovedi << Odpoved::Ano;
                  static_cast<QDialog*>(w)->reject();
                  EXPECT_FALSE(w->isVisible());
              });
    EXPECT_EQ(hodnotaDb("SELECT OBEC AS H FROM C_ADRESAR WHERE ID = 1").toString(), "Lednice");
    // Two calls: the refusal and the question about dropping changes, whose default is Ne.
    ASSERT_EQ(dialogy.volani.size(), 2);
    EXPECT_EQ(dialogy.volani[1].vychozi, Odpoved::Ne);
    // The drop question is removed so that only the refusal stays recorded for the final count.
    dialogy.volani.removeLast();

    // Opened again it shows the other user's change, and the save goes through.
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  auto* e = static_cast<TFoAdresarEdit*>(w);
                  EXPECT_EQ(e->EdObec->text(), "Lednice");
                  e->EdObec->setText("Valtice");
                  e->ActDataSetPost->trigger();
              });
    EXPECT_EQ(hodnotaDb("SELECT OBEC AS H FROM C_ADRESAR WHERE ID = 1").toString(), "Valtice");
    // The second save adds no message; only the earlier refusal is still recorded.
    EXPECT_EQ(dialogy.texty().size(), 1);
}

TEST_F(Adresar, MovingThroughPartnersShowsEachPartnersPlaces)
{
    partner(1, "Vinařství Sýkora", "Čejkovice");
    partner(2, "Sklep U Lípy", "Valtice");
    partner(3, "Vinotéka Brno", "Brno");
    misto(10, 1, "Prodejna Čejkovice");
    misto(11, 1, "Sklad Hodonín");
    misto(12, 3, "Vinotéka Zelný trh");
    auto o = otevrit();
    // Selects the partner by ID, not by row, in column 1 of the main grid; moving the selection
    // reloads the places grid.
    auto naPartnera = [&](int id) {
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(id), 1));
    };
    auto mista = [&] {
        QStringList n;
        for (int r = 0; r < o->BaseDataSetSub->rowCount(); ++r) n << o->BaseDataSetSub->hodnota(r, "OBCHODNI_JMENO_OM").toString();
        return n;
    };
    naPartnera(1);
    EXPECT_EQ(mista(), (QStringList{"Prodejna Čejkovice", "Sklad Hodonín"}));
    // The panel shows the current place and the count; a partner without places shows " 0 / 0".
    EXPECT_EQ(o->textPanelu(1), " 1 / 2");
    naPartnera(2);
    EXPECT_TRUE(mista().isEmpty());
    EXPECT_EQ(o->textPanelu(1), " 0 / 0");
    // Without a current place, copying, editing and deleting places are disabled, while a new
    // place can still be added.
    for (const char* a : {"ActCopyZaznamInNewSub", "ActOpenEditFormSub", "ActDeleteZaznamSub"})
        EXPECT_FALSE(o->akce(a)->isEnabled()) << a;
    EXPECT_TRUE(o->akce("ActNewZaznamSub")->isEnabled());
    naPartnera(3);
    EXPECT_EQ(mista(), QStringList{"Vinotéka Zelný trh"});
    naPartnera(1);
    EXPECT_EQ(mista().size(), 2);

    // A new place of partner 2 gets partner 2's id.
    naPartnera(2);
    sModalnim([&] { o->NovySub(); },
              [](QWidget* w) {
                  auto* e = static_cast<TFoAdresarRowsEdit*>(w);
                  // The head ID follows the selected partner, here 2, and filling from the partner
                  // copies its name.
                  EXPECT_EQ(e->BaseMemTaEdit.hodnota("ID_HEAD").toInt(), 2);
                  e->ActDoplnitZVrchniCasti->trigger();
                  EXPECT_EQ(e->EdObchodniJmenoOm->text(), "Sklep U Lípy");
                  e->ActDataSetPost->trigger();
              });
    EXPECT_EQ(mista(), QStringList{"Sklep U Lípy"});
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 2);
}

TEST_F(Adresar, PickingAPartnerForADocument)
{
    partner(1, "Vinařství Sýkora", "Čejkovice", "26912210");
    partner(2, "Sklep U Lípy", "Valtice", "64938452");
    partner(3, "Vinotéka Brno", "Brno");
    TInfoAdresar a;
    bool vybrano = false;
    // The filter leaves only the Valtice partner, so Enter picks ID 2. VybratPartnera returns true
    // and fills the info record with the values partner() wrote, DIČ included.
    sModalnim([&] { vybrano = VybratPartnera(nullptr, a, "OBEC = 'Valtice'"); },
              [&](QWidget* w) {
                  auto* s = qobject_cast<TFoAdresarView*>(w);
                  ASSERT_NE(s, nullptr);
                  EXPECT_EQ(s->windowTitle(), "Adresář");
                  EXPECT_EQ(s->FormModulCodeNameView, "MC_CIS_ADRESAR");
                  EXPECT_EQ(s->BaseSqlSet.OrderByDefault, "ORDER BY ID,CISLO_RADEK");
                  EXPECT_TRUE(s->akce("ActPrevzitZaznam")->isVisible());
                  EXPECT_TRUE(s->akce("ActPrevzitZaznam")->isEnabled());
                  EXPECT_EQ(s->BaseDataSet->rowCount(), 1);
                  // Enter on the grid chooses.
                  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                  QApplication::sendEvent(s->ViewDataGridMain, &enter);
              });
    ASSERT_TRUE(vybrano);
    EXPECT_EQ(a.ID, 2);
    EXPECT_EQ(a.ObchodniJmeno, "Sklep U Lípy");
    EXPECT_EQ(a.Ulice, "Sklepní 12");
    EXPECT_EQ(a.Obec, "Valtice");
    EXPECT_EQ(a.PSC, "69615");
    EXPECT_EQ(a.IC, "64938452");
    EXPECT_EQ(a.DIC, "CZ64938452");
    EXPECT_EQ(a.Email, "info@vino.cz");

    // Closed without choosing: false.
    sModalnim([&] { vybrano = VybratPartnera(nullptr, a); }, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(vybrano);

    // Without the right to view the address book: the refusal, no list.
    dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = 'MC_CIS_ADRESAR' "
                           "AND ID_AKCE = 'AC_VIEW_REC'");
    dm->prava.NacistPravaRole(dm->db(), 1);
    dialogy.volani.clear();
    EXPECT_FALSE(VybratPartnera(nullptr, a));
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Nemáte právo k prohlížení požadovaného objektu (MC_CIS_ADRESAR)");
    EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
}

TEST_F(Adresar, TheMainWindowOpensTheAddressBook)
{
    // The main window is built on the test's data module, so its actions follow the rights loaded
    // in SetUp.
    TFoMain okno(*dm);
    QAction* a = okno.akce("ActCisAdresarView");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(a->text(), "Adresář");
    // The flag proves the second function really ran, since a window that never opened would fail
    // no check inside it.
    bool otevreno = false;
    sModalnim([&] { a->trigger(); },
              [&](QWidget* w) {
                  auto* o = qobject_cast<TFoAdresarDuoView*>(w);
                  ASSERT_NE(o, nullptr);
                  otevreno = true;
                  EXPECT_EQ(o->FormModulCodeNameView, "MC_CIS_ADRESAR");
                  o->reject();
              });
    EXPECT_TRUE(otevreno);
}

// Pictures of the address book with both grids and of the ARES dialog after an
// answer (into the folder KORBATO_SNIMKY names, or a temporary one).
TEST_F(Adresar, Snimky)
{
    // Every picture is written into this one folder.
    const QString cil = SlozkaSnimku();
    // Route ID 1, so the places updated below show a route name.
    dm->db().ProvestPrikaz("INSERT INTO C_TRASY (ID, NAZEV_TRASA, PORADI_TRASA) VALUES (1, 'Pálava', 1)");
    partner(1, "Vinařství Na Výsluní s.r.o.", "Čejkovice", "26912210");
    partner(2, "Sklep U Lípy", "Valtice", "64938452");
    partner(3, "Vinotéka Brno", "Brno", "27386830");
    misto(10, 1, "Prodejna Čejkovice");
    misto(11, 1, "Sklad Hodonín");
    // The update touches every place. CISLO_ODBERNE_MISTO = ID gives the places numbers 10 and 11.
    dm->db().ProvestPrikaz("UPDATE C_ADRESAR_ROWS SET ULICE_OM = 'Sklepní 125', PSC_OM = '69615', ID_TRASA_ROZVOZU = 1, "
                           "CISLO_ODBERNE_MISTO = ID, ODBERNE_MISTO_INFO = 'rampa vzadu'");
    auto o = otevrit();
    // A fixed size and the first partner selected make the picture show both grids with that
    // partner's two places. processEvents lets the layout and the painting happen before grab.
    o->resize(1200, 620);
    o->show();
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(0, 1));
    QApplication::processEvents();
    EXPECT_TRUE(o->grab().save(cil + "/adresar.png"));

    TFoDialogAresToAdresar d;
    d.nastavIco("26912210");
    d.nastavAdresar({"VINAŘSTVÍ NA VÝSLUNÍ S.R.O.", "Sklepní 12", "čejkovice", "69615"});
    d.show();
    odpovidat(200, pripravek("std_cejkovice.xml"));
    // The dialog is photographed after an answer, with the coloured captions and take-over
    // enabled.
    d.BtnZaslat->click();
    QApplication::processEvents();
    EXPECT_TRUE(d.grab().save(cil + "/ares.png"));

    // The editors are photographed and then rejected, so nothing they show is saved.
    sModalnim([&] { o->EditovatSub(); },
              [&](QWidget* w) {
                  QApplication::processEvents();
                  EXPECT_TRUE(w->grab().save(cil + "/odberne_misto.png"));
                  static_cast<QDialog*>(w)->reject();
              });
    sModalnim([&] { o->Editovat(); },
              [&](QWidget* w) {
                  QApplication::processEvents();
                  EXPECT_TRUE(w->grab().save(cil + "/partner.png"));
                  static_cast<QDialog*>(w)->reject();
              });
}

} // namespace

#include "test_adresar.moc"
