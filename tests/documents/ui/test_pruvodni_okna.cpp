// The accompanying document and the preprint sets, driven offscreen on a real
// database copy the way a user works: every box typed and read back, the lock
// of New, copies, the printed form read back from its PDF, closing and
// reopening a set, its whole copy and its editors.

#include "ModalniOkno.h"
#include "OmezenyUzivatel.h"
#include "TestProgram.h"
#include "data/Databaze.h"
#include "data/Prava.h"
#include "documents/PruvodniDoklady.h"
#include "documents/ui/FoPruvodniDokladPredtisk.h"
#include "documents/ui/FoPruvodniList.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"
#include "reports/engine/Sestava.h"
#include "reports/ui/FoPrintAllDialog.h"
#include "session/Dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Runs of reports recorded instead of shown; each is laid out to a PDF.
class ZaznamTisku : public sestavy::SpoustecSestavy {
public:
    // Registering this recorder as the program's report runner in the constructor, and removing it
    // in the destructor, confines the capture to the recorder's scope. Reports started after it
    // goes out of scope no longer reach it.
    explicit ZaznamTisku(QString pdf) : m_pdf(std::move(pdf)) { NastavSpoustecProgramu(this); }
    ~ZaznamTisku() override { NastavSpoustecProgramu(nullptr); }
    // Each run adds three strings: the report's file name, its dataset names joined by commas, and
    // the result of the PDF export as a number. The tests compare that third string with "1" for
    // an export that worked.
    void nahled(sestavy::Sestava& s) override { behy << QStringList{s.jmenoSouboru(), s.jmenaDatasetu().join(','), QString::number(s.exportovatPdf(m_pdf))}; }
    // Printing and opening the designer record the same way as a preview, so whichever path a
    // report takes, it ends in the same PDF and the same entry.
    void tisk(sestavy::Sestava& s, const QString&) override { nahled(s); }
    void navrh(sestavy::Sestava& s, UlozitSablonu) override { nahled(s); }
    QList<QStringList> behy;

private:
    QString m_pdf;
};

// The PDF's text comes from the pdftotext tool with -layout, written to standard output. If the
// tool does not finish within 60 s, the text is empty and every later contains() check fails. Each
// line is simplified, which collapses the padding that layout mode puts between words. A spaced
// value such as "9 500,00 Kč" then matches as a single string.
QString textPdf(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(60000)) return {};
    QStringList radky;
    for (const QString& r : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) radky << r.simplified();
    return radky.join('\n');
}

class PruvodniOkna : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT failure inside SetUp ends SetUp only; gtest then skips the test body, which
        // would otherwise use a null dm.
        dm = program.prihlasitAdmina();
        ASSERT_TRUE(dm);
    }

    // Reads the first value of a query on the logged-in session's connection; the SQL parameters
    // are bound by name, e.g. {{"ID", id}}.
    QVariant jedna(const QString& sql, const Parametry& p = {}) { return JednaHodnota(dm->db().spojeni(), sql, p); }
    QStringList sloupec(const QString& sql) { return SloupecHodnot(dm->db().spojeni(), sql); }

    // Runs `akce` while `prace` acts on the editor of class Okno it opens; an
    // editor still open afterwards is closed past any question.
    template <typename Okno, typename A, typename P>
    static void sEditorem(A akce, P prace)
    {
        // The zero-time shot runs once the event loop turns, and that happens inside the modal
        // exec() that akce starts. At that point the editor is the active modal widget. An ASSERT
        // failure here returns only from this lambda, not from the test.
        QTimer::singleShot(0, [prace] {
            auto* e = qobject_cast<Okno*>(QApplication::activeModalWidget());
            ASSERT_NE(e, nullptr);
            prace(e);
            // Closing a still-visible editor lets its exec() return, so akce() comes back even
            // when a save was refused and the editor stayed open.
            if (e->isVisible()) e->done(QDialog::Rejected);
        });
        akce();
    }
    // Saving goes through the editor's own post action, found by its object name, so it runs the
    // same checks as the save button.
    static void ulozit(TFoBasedMemEdit* e) { e->findChild<QAction*>("ActDataSetPost")->trigger(); }
    static void napsat(QWidget* w, const QString& text)
    {
        w->setFocus();
        // A multi-line box has its whole content replaced, with line breaks kept; widgets of any
        // other type are left untouched.
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(text);
        else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // insert() replaces the selection and validates the result like typing, so a text
            // longer than the field's maximum length is cut.
            e->selectAll();
            e->insert(text);   // as typed (the field's length holds), Czech letters included
        }
    }
    void kopirovatSablony(const QString& maska, const QString& podslozka = {})
    {
        // podslozka is joined to the folder names without a separator, so a non-empty value must
        // end in "/", as "USER/" does. QFile::copy refuses to overwrite, so templates are copied
        // once per test.
        const QString cil = dm->slozky().sestavy() + podslozka;
        QDir().mkpath(cil);
        const QString zdroj = QString(KORBATO_REPORTS "/") + podslozka;
        for (const QString& f : QDir(zdroj).entryList({maska}, QDir::Files)) ASSERT_TRUE(QFile::copy(zdroj + f, cil + f));
    }

    // Members are destroyed in reverse order, so the session in dm goes before the program it was
    // logged into.
    TestProgram program;
    std::unique_ptr<TDM1> dm;
};

// ---------------------------------------------------------------- the accompanying document

struct Box {
    // Reaches one widget of an open editor; the POLE macro fills it in for each box.
    QWidget* (*ovladac)(TFoPruvodniListEdit*);
    const char* sloupec;
    // Written into the widget exactly as given, line breaks included.
    const char* napsano;
    const char* ulozeno;   // as the database gives it back, cast to text
};

// Every box of the form: what the user types and what is stored. The dates
// are typed in the short forms.
std::vector<Box> boxy()
{
// A lambda that captures nothing converts to the plain function pointer in Box, so each entry can
// name its widget by member name.
#define POLE(x) [](TFoPruvodniListEdit* e) -> QWidget* { return e->x; }
    return {
        {POLE(EdInterniOznaceni), "INTERNI_OZNACENI", "Vinotéka Brno – březen", "Vinotéka Brno – březen"},
        {POLE(MemOdesilatel), "P01_ODESILATEL", "Vinařství Šťastný s.r.o.\nSklepní 128\n691 06 Velké Pavlovice",
         "Vinařství Šťastný s.r.o.\nSklepní 128\n691 06 Velké Pavlovice"},
        {POLE(EdPoradoveCislo), "P02_PORADOVE_CISLO", "PL-2024-007", "PL-2024-007"},
        {POLE(MemUradZemeUrceni), "P03_URAD_ZEME_URCENI", "Celní úřad pro Jihomoravský kraj", "Celní úřad pro Jihomoravský kraj"},
        {POLE(EdPrijemceDic), "P04_PRIJEMCE_DIC", "CZ04512387", "CZ04512387"},
        {POLE(MemPrijemceJmeno), "P04_PRIJEMCE_JMENO", "Vinotéka U Tří korunek\nNáměstí Svobody 15", "Vinotéka U Tří korunek\nNáměstí Svobody 15"},
        {POLE(MemDopravceNazev), "P05_DOPRAVCE_NAZEV", "Vlastní přeprava odesílatele", "Vlastní přeprava odesílatele"},
        {POLE(EdDopravceVozidlo), "P05_DOPRAVCE_VOZIDLO", "1BF 2345", "1BF 2345"},
        {POLE(EdJednaciCislo), "P06_JEDNACI_CISLO", "ÚKZÚZ 2024/117", "ÚKZÚZ 2024/117"},
        {POLE(EdDatumProhlaseni), "P06_DATUM_PROHLASENI", "6.3.24", "2024-03-06"},
        {POLE(MemMistoDodani), "P07_MISTO_DODANI", "Náměstí Svobody 15, Brno", "Náměstí Svobody 15, Brno"},
        {POLE(MemPopisVyrobku), "P08_POPIS_VYROBKU", "Víno s CHOP Morava, Ryzlink rýnský 2021", "Víno s CHOP Morava, Ryzlink rýnský 2021"},
        {POLE(MemKodyKn), "P09_KODY_KN", "2204 21 79", "2204 21 79"},
        {POLE(EdMnozstvi), "P10_MNOZSTVI", "37 l vína", "37 l vína"},
        {POLE(EdHrubaHmotnost), "P11_HRUBA_HMOTNOST", "212 kg", "212 kg"},
        {POLE(EdCistaHmotnost), "P12_CISTA_HMOTNOST", "168 kg", "168 kg"},
        {POLE(EdFakturCena), "P13_FAKTUR_CENA", "9 500,00 Kč", "9 500,00 Kč"},
        {POLE(MemOsvedceni), "P14_OSVEDCENI", "CZ-2024-0117", "CZ-2024-0117"},
        {POLE(MemPodnikPodepsaneho), "P15_PODNIK_PODEPSANEHO", "Vinařství Šťastný s.r.o.", "Vinařství Šťastný s.r.o."},
        {POLE(EdJmenoPodepsaneho), "P15_JMENO_PODEPSANEHO", "Ing. Petr Šťastný", "Ing. Petr Šťastný"},
        {POLE(EdMisto), "P15_MISTO", "Velké Pavlovice", "Velké Pavlovice"},
        {POLE(EdDatum), "P15_DATUM", "7.3.2024", "2024-03-07"},
    };
#undef POLE
}

// Builds one SQL expression that joins every box column cast to text with '|'. A NULL column
// becomes '<null>', because a single NULL would make the whole concatenation NULL. The checkbox
// column is appended as it is. The result for a row reads like "Vinotéka Brno –
// březen|…|PL-2024-007|…|1".
QString sloupceBoxu()
{
    QStringList s;
    for (const Box& b : boxy()) s << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(500)), '<null>')").arg(b.sloupec);
    s << "P15_POSLAT_3_VYTISK";
    return s.join(" || '|' || ");
}

// Opens the list window of the accompanying documents for its module code. The caller owns the
// window.
std::unique_ptr<TFoPruvodniListView> otevritList()
{
    return std::unique_ptr<TFoPruvodniListView>(
        static_cast<TFoPruvodniListView*>(VytvoritPruvodniListView(nullptr, QLatin1String(MC_PRUVODNI_LIST))));
}

// Fills every box of a new document, saves it, then checks three things: what the database holds,
// what the editor shows on reopening, and that a bad date is refused.
TEST_F(PruvodniOkna, EveryBoxIsSavedAndReadBack)
{
    ZaznamDialogu dialogy;
    auto o = otevritList();
    sEditorem<TFoPruvodniListEdit>([&] { o->Novy(); }, [&](TFoPruvodniListEdit* e) {
        EXPECT_EQ(e->windowTitle(), "Úprava průvodního listu");
        for (const Box& b : boxy()) napsat(b.ovladac(e), QString::fromUtf8(b.napsano));
        e->ChbPoslat3Vytisk->setChecked(true);
        ulozit(e);
        // A save that passes closes the editor by itself; a refused save leaves it open.
        EXPECT_FALSE(e->isVisible());
    });
    // No message box may appear during the save; if one does, its texts are printed with the
    // failure.
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join('\n').toStdString();
    // After the save the list holds the one new row and has focus on it, so aktualniHodnota("ID")
    // gives the saved document.
    ASSERT_EQ(o->BaseDataSet->rowCount(), 1);
    const QVariant id = o->aktualniHodnota("ID");
    for (const Box& b : boxy()) {
        SCOPED_TRACE(b.sloupec);
        EXPECT_EQ(jedna(QStringLiteral("SELECT CAST(%1 AS VARCHAR(500)) FROM PRUVODNI_LIST WHERE ID = :ID").arg(b.sloupec), {{"ID", id}})
                      .toString(),
                  QString::fromUtf8(b.ulozeno));
    }
    EXPECT_EQ(jedna("SELECT P15_POSLAT_3_VYTISK FROM PRUVODNI_LIST WHERE ID = :ID", {{"ID", id}}).toInt(), 1);

    // Edited: every box shows what was stored.
    sEditorem<TFoPruvodniListEdit>([&] { o->Editovat(); }, [&](TFoPruvodniListEdit* e) {
        for (const Box& b : boxy()) {
            QWidget* w = b.ovladac(e);
            const QString text = qobject_cast<QPlainTextEdit*>(w) ? qobject_cast<QPlainTextEdit*>(w)->toPlainText()
                                                                    : qobject_cast<QLineEdit*>(w)->text();
            // Date boxes are shown in full day.month.year form whatever short form was typed. For
            // example, "6.3.24" is stored as 2024-03-06 and shown as "06.03.2024". Every other box
            // must show exactly what was typed.
            const QString ocekavano = QString(b.sloupec).endsWith("DATUM") || QString(b.sloupec).endsWith("PROHLASENI")
                                          ? QDate::fromString(b.ulozeno, Qt::ISODate).toString("dd.MM.yyyy")
                                          : QString::fromUtf8(b.napsano);
            EXPECT_EQ(text, ocekavano) << b.sloupec;
        }
        EXPECT_TRUE(e->ChbPoslat3Vytisk->isChecked());
    });

    // A date the short forms do not know is refused and nothing is lost.
    sEditorem<TFoPruvodniListEdit>([&] { o->Editovat(); }, [&](TFoPruvodniListEdit* e) {
        // 31 February does not exist, so the short form "31.2.24" cannot be turned into a date.
        napsat(e->EdDatum, "31.2.24");
        ulozit(e);
        // The refused save keeps the editor open with the typed text, and the date saved earlier
        // stays in the database.
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->EdDatum->text(), "31.2.24");
    });
    EXPECT_TRUE(dialogy.texty().contains("Chybné datum !")) << dialogy.texty().join('\n').toStdString();
    EXPECT_EQ(jedna("SELECT P15_DATUM FROM PRUVODNI_LIST WHERE ID = :ID", {{"ID", id}}).toDate(), QDate(2024, 3, 7));
}

TEST_F(PruvodniOkna, NewIsDisabledOnALockedDocument)
{
    auto o = otevritList();
    QAction* novy = o->akce("ActNewZaznam");
    // The row inserts below bypass the window, so the list is opened again to load them.
    EXPECT_TRUE(novy->isEnabled());   // an empty list takes the first document
    dm->db().ProvestPrikaz("INSERT INTO PRUVODNI_LIST (ID, INTERNI_OZNACENI, LOCKED) VALUES (1, 'otevřený', 0)");
    dm->db().ProvestPrikaz("INSERT INTO PRUVODNI_LIST (ID, INTERNI_OZNACENI, LOCKED) VALUES (2, 'zamčený', 1)");
    o = otevritList();
    novy = o->akce("ActNewZaznam");
    auto naRadek = [&](int id) {
        // najdiId maps a record ID to its model row. Processing events lets the current-row
        // handlers update the actions before they are read.
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(id), 0));
        QApplication::processEvents();
    };
    const struct {
        int id;
        bool povolen;
    } pripady[] = {{2, false}, {1, true}, {2, false}, {1, true}};
    for (const auto& p : pripady) {
        naRadek(p.id);
        EXPECT_EQ(novy->isEnabled(), p.povolen) << p.id;
    }
    // New reached another way on the locked one opens nothing.
    naRadek(2);
    // Novy is called directly, bypassing the disabled action. The unchanged count of 2 shows that
    // no document was made.
    o->Novy();
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PRUVODNI_LIST").toInt(), 2);
}

TEST_F(PruvodniOkna, CopyKeepsEveryBoxAndPrintedFormShowsThem)
{
    ZaznamDialogu dialogy;
    auto o = otevritList();
    // Nothing to print in an empty list.
    o->akce("ActPreviewOne")->trigger();
    // In an empty list the preview shows only this message and starts no report; no templates are
    // present yet.
    EXPECT_EQ(dialogy.texty(), QStringList{"Není žádný záznam k tisku"});

    sEditorem<TFoPruvodniListEdit>([&] { o->Novy(); }, [&](TFoPruvodniListEdit* e) {
        for (const Box& b : boxy()) napsat(b.ovladac(e), QString::fromUtf8(b.napsano));
        e->ChbPoslat3Vytisk->setChecked(true);
        ulozit(e);
    });
    const QVariant prvni = o->aktualniHodnota("ID");
    // The copy opens an editor filled from the focused document; saving it makes a new record, and
    // the list then focuses that record.
    sEditorem<TFoPruvodniListEdit>([&] { o->Kopirovat(); }, [&](TFoPruvodniListEdit* e) { ulozit(e); });
    const QVariant kopie = o->aktualniHodnota("ID");
    ASSERT_NE(kopie, prvni);
    const QString sql = QStringLiteral("SELECT %1 FROM PRUVODNI_LIST WHERE ID = :ID").arg(sloupceBoxu());
    EXPECT_EQ(jedna(sql, {{"ID", kopie}}).toString(), jedna(sql, {{"ID", prvni}}).toString());
    // The order number followed by a separator shows that the compared rows really hold the typed
    // boxes and are not two empty rows.
    EXPECT_TRUE(jedna(sql, {{"ID", kopie}}).toString().contains("PL-2024-007|"));

    // The printed form of the copy: every numbered box holds its value.
    kopirovatSablony("PruvodniListCR_0*.fr3");
    const QString pdf = program.program.path() + "/pruvodni_list.pdf";
    ZaznamTisku tisk(pdf);
    o->akce("ActPreviewOne")->trigger();
    ASSERT_EQ(tisk.behy.size(), 1);
    EXPECT_TRUE(tisk.behy[0][0].endsWith("PruvodniListCR_01.fr3"));
    // "1" is the export result recorded by ZaznamTisku, so the PDF read below comes from this run.
    EXPECT_EQ(tisk.behy[0][2], "1");
    const QString text = textPdf(pdf);
    // Dates appear in day.month.year form. Of the multi-line boxes, only one line each is sought,
    // because the form may lay out the lines separately.
    const char* const naFormulari[] = {
        "Vinařství Šťastný s.r.o.", "PL-2024-007", "Celní úřad pro Jihomoravský kraj", "CZ04512387", "Vinotéka U Tří korunek",
        "Vlastní přeprava odesílatele", "1BF 2345", "ÚKZÚZ 2024/117", "06.03.2024", "Náměstí Svobody 15, Brno",
        "Víno s CHOP Morava, Ryzlink rýnský 2021", "2204 21 79", "37 l vína", "212 kg", "168 kg", "9 500,00 Kč",
        "CZ-2024-0117", "Ing. Petr Šťastný", "Velké Pavlovice", "07.03.2024",
    };
    for (const char* t : naFormulari) EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}

// ---------------------------------------------------------------- preprint sets

class PredtiskOkna : public PruvodniOkna {
protected:
    void SetUp() override
    {
        PruvodniOkna::SetUp();
        // An ASSERT failure in the base SetUp returns from that call only; stopping here keeps the
        // inserts from running without a session.
        if (HasFatalFailure()) return;
        dm->db().ProvestPrikaz("INSERT INTO PRUVODKA_PREDTISK_HEAD (ID, NAZEV_SADA, PREFIX_REF_CISLO, REFERENCNI_CISLO, "
                               "POZNAMKA_PRUVODKA, LOCKED, DATUM_PLATNOST_OD, ID_GUID) VALUES (4, 'Jarní rozvoz', '2024/3/1/', "
                               "'0017', 'vinotéky', 0, '2024-03-01', 'B4C3E2AA-1111-4222-8333-944455556666')");
        dm->db().ProvestPrikaz("INSERT INTO PRUVODKA_PREDTISK_HEAD (ID, NAZEV_SADA, LOCKED) VALUES (5, 'Prázdná sada', 0)");
        // Set 4 gets rows 41 and 42, with packaging types 1 and 3 and distinct GUIDs; set 5 keeps
        // no rows.
        for (int i = 1; i <= 2; ++i)
            dm->db().ProvestPrikaz("INSERT INTO PRUVODKA_PREDTISK_ROWS (ID, ID_HEAD, ID_TYP_BALENI, RADEK_A, VSTUP_PRUVODKA, "
                                   "ID_GUID) VALUES (:ID, 4, :T, :A, 1, :G)",
                                   {{"ID", 40 + i}, {"T", i == 1 ? 1 : 3}, {"A", i == 1 ? QString("Ryzlink rýnský 0,75 l") : QString("Frankovka KEG 30 l")},
                                    {"G", QStringLiteral("A0000000-0000-4000-8000-00000000000%1").arg(i)}});
        // The window is created after the inserts, so its first load already holds both sets and
        // their rows.
        o.reset(static_cast<TFoPruvodniDokladPredtiskView*>(VytvoritPruvodniDokladPredtiskView(nullptr, QLatin1String(MC_PD_PREDTISK))));
        naSadu(4);
    }
    void naSadu(int id)
    {
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(id), 0));
        QApplication::processEvents();
    }
    // Names are collected in the fixed order of this list, so comparisons with a QStringList
    // depend on that order.
    QStringList povoleno()
    {
        QStringList p;
        for (const char* a : {"ActNewZaznam", "ActCopyZaznamInNew", "ActOpenEditForm", "ActDeleteZaznam", "ActNewZaznamSub",
                              "ActCopyZaznamInNewSub", "ActOpenEditFormSub", "ActDeleteZaznamSub", "ActUzavritDoklad",
                              "ActOtevritDoklad", "ActZkopirovatCelouPruvodku", "ActPreviewOne", "ActPreviewAll"})
            if (o->akce(a)->isEnabled()) p << a;
        return p;
    }
    // Declared in the derived fixture, so it is destroyed before the session and the program it
    // depends on.
    std::unique_ptr<TFoPruvodniDokladPredtiskView> o;
};

TEST_F(PredtiskOkna, ClosedSetRefusesChangesAndReopenedSetTakesThemAgain)
{
    ZaznamDialogu dialogy;
    ASSERT_EQ(o->BaseDataSetSub->rowCount(), 2);
    // "No" keeps the set open.
    dialogy.odpovedi = {Odpoved::Ne};
    o->akce("ActUzavritDoklad")->trigger();
    // Answering "No" leaves LOCKED at 0; the question is asked once, with "No" as its default.
    EXPECT_EQ(jedna("SELECT LOCKED FROM PRUVODKA_PREDTISK_HEAD WHERE ID = 4").toInt(), 0);
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Po uzavření průvodního dokladu  nebude možné provádět jeho další úpravy , skutečně zavřít ?");
    EXPECT_EQ(dialogy.volani[0].titulek, "Upozornění");
    EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);

    dialogy.odpovedi = {Odpoved::Ano};
    o->akce("ActUzavritDoklad")->trigger();
    EXPECT_EQ(jedna("SELECT LOCKED FROM PRUVODKA_PREDTISK_HEAD WHERE ID = 4").toInt(), 1);
    // Closing keeps the focus on the same set. Afterwards only New, reopening, the whole copy and
    // the two previews stay enabled.
    EXPECT_EQ(o->aktualniHodnota("ID").toInt(), 4);
    EXPECT_EQ(povoleno(), (QStringList{"ActNewZaznam", "ActOtevritDoklad", "ActZkopirovatCelouPruvodku", "ActPreviewOne",
                                       "ActPreviewAll"}));

    // Head and rows stay as they are, whichever way the command comes.
    dialogy.volani.clear();
    // Two "Yes" answers are queued in case a delete asks. The empty call list afterwards proves
    // that no command on a closed set reached a question, and the counts prove that nothing
    // changed.
    dialogy.odpovedi = {Odpoved::Ano, Odpoved::Ano};
    o->ViewDataGridSub->setCurrentIndex(o->BaseDataSetSub->index(0, 0));
    o->SmazatSub();
    o->Smazat();
    o->EditovatSub();   // a double click on a row
    o->Editovat();
    o->KopirovatSub();
    o->NovySub();
    o->Kopirovat();
    EXPECT_TRUE(dialogy.volani.isEmpty()) << dialogy.texty().join('\n').toStdString();
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = 4").toInt(), 2);
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_HEAD").toInt(), 2);

    // An editor opened before the set was closed elsewhere cannot save into it.
    dm->db().ProvestPrikaz("UPDATE PRUVODKA_PREDTISK_HEAD SET LOCKED=0 WHERE ID = 4");
    // Reloading the main dataset lets the window see the LOCKED value changed directly in the
    // database.
    o->GetNewSelectBase(o->BaseDataSet, o->BaseSqlSet, 0);
    naSadu(4);
    ASSERT_FALSE(o->Uzavreno());
    sEditorem<TFoPruvodkaPredtiskRowsEdit>([&] { o->EditovatSub(); }, [&](TFoPruvodkaPredtiskRowsEdit* e) {
        // The set is locked behind the open editor's back. The save must check the database, not
        // the state loaded when the editor opened.
        dm->db().ProvestPrikaz("UPDATE PRUVODKA_PREDTISK_HEAD SET LOCKED=1 WHERE ID = 4");
        napsat(e->EdRadekB, "pozdní sběr");
        ulozit(e);
        EXPECT_TRUE(e->isVisible());
    });
    EXPECT_TRUE(dialogy.texty().contains(QString::fromUtf8(kTextPredtiskUzavren)));
    // Row 41 is the first row of set 4; its RADEK_B stays NULL because the refused save wrote
    // nothing.
    EXPECT_TRUE(jedna("SELECT RADEK_B FROM PRUVODKA_PREDTISK_ROWS WHERE ID = 41").isNull());

    // Reopened: the rows can be deleted again.
    o->GetNewSelectBase(o->BaseDataSet, o->BaseSqlSet, 0);
    naSadu(4);
    ASSERT_TRUE(o->Uzavreno());
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ano};
    o->akce("ActOtevritDoklad")->trigger();
    ASSERT_EQ(dialogy.texty(), QStringList{"Skutečně odemknout záznam ?"});
    EXPECT_EQ(jedna("SELECT LOCKED FROM PRUVODKA_PREDTISK_HEAD WHERE ID = 4").toInt(), 0);
    EXPECT_TRUE(o->akce("ActDeleteZaznamSub")->isEnabled());
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ano};
    o->ViewDataGridSub->setCurrentIndex(o->BaseDataSetSub->index(0, 0));
    o->akce("ActDeleteZaznamSub")->trigger();
    // The delete question names the row by its ID, 41; after it only row 42 is left, in both the
    // database and the grid.
    EXPECT_EQ(dialogy.texty(), QStringList{"Smazat položku s názvem \"41\"  ?"});
    EXPECT_EQ(sloupec("SELECT ID FROM PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = 4"), QStringList{"42"});
    EXPECT_EQ(o->BaseDataSetSub->rowCount(), 1);
}

// Closing needs the right to close, reopening the right to open; without
// it the set stays as it is.
TEST_F(PredtiskOkna, ClosingAndReopeningNeedTheirRights)
{
    ZaznamDialogu dialogy;
    const QString modul = QLatin1String(MC_PD_PREDTISK);
    OmezenaRole role;
    // The role may only view and close records of this module; reopening is not granted.
    role.povoleno = {{modul, QLatin1String(AC_VIEW_REC)}, {modul, QLatin1String(AC_CLOSE_REC)}};
    PrihlasitOmezenehoUzivatele(*dm, role);
    // Two answers cover the closing question and a possible reopening question. The reopening
    // refusal is the second message, after the closing question; value(1) gives an empty string if
    // it is missing.
    dialogy.odpovedi = {Odpoved::Ano, Odpoved::Ano};
    o->akce("ActUzavritDoklad")->trigger();
    EXPECT_EQ(jedna("SELECT LOCKED FROM PRUVODKA_PREDTISK_HEAD WHERE ID = 4").toInt(), 1);
    o->akce("ActOtevritDoklad")->trigger();
    EXPECT_EQ(jedna("SELECT LOCKED FROM PRUVODKA_PREDTISK_HEAD WHERE ID = 4").toInt(), 1);
    EXPECT_EQ(dialogy.texty().value(1), "Nemáte oprávnění odemknout tento záznam ");

    dialogy.volani.clear();
    naSadu(5);
    // The right is withdrawn in the database and the role's rights are read again into the
    // session, so the next command sees the change.
    dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = :R AND ID_AKCE = 'AC_CLOSE_REC'",
                           {{"R", role.idRole}});
    dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    o->akce("ActUzavritDoklad")->trigger();
    // Without the right, closing set 5 stops at this message without asking first, and the set
    // stays open.
    EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte oprávnění zamknout tento záznam "});
    EXPECT_EQ(jedna("SELECT LOCKED FROM PRUVODKA_PREDTISK_HEAD WHERE ID = 5").toInt(), 0);
}

TEST_F(PredtiskOkna, WholeSetCopyAsksWithTheRowCountAndOpensTheNewSet)
{
    ZaznamDialogu dialogy;
    // The set is locked in the database and the window is created again, so it loads set 4 as
    // closed. A whole copy is still allowed on a closed set.
    dm->db().ProvestPrikaz("UPDATE PRUVODKA_PREDTISK_HEAD SET LOCKED=1 WHERE ID = 4");
    o.reset(static_cast<TFoPruvodniDokladPredtiskView*>(VytvoritPruvodniDokladPredtiskView(nullptr, QLatin1String(MC_PD_PREDTISK))));
    naSadu(4);
    ASSERT_TRUE(o->Uzavreno());

    dialogy.odpovedi = {Odpoved::Ne};
    o->akce("ActZkopirovatCelouPruvodku")->trigger();
    // Refusing the question makes no new head.
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_HEAD").toInt(), 2);

    dialogy.odpovedi = {Odpoved::Ano};
    o->akce("ActZkopirovatCelouPruvodku")->trigger();
    // Two calls are counted: the refused question and this one. The question carries the set's ID
    // and its row count, 2, and defaults to "No".
    ASSERT_EQ(dialogy.volani.size(), 2);
    EXPECT_EQ(dialogy.volani[1].text, "Zkopírovat celou průvodku s ID \"4\" včetně 2 řádků do nového dokladu?");
    EXPECT_EQ(dialogy.volani[1].vychozi, Odpoved::Ne);
    // The copy becomes the focused set. It is open, carries the head's name, prefix and reference
    // number, and holds copies of both rows, which can be edited.
    const QVariant novy = o->aktualniHodnota("ID");
    EXPECT_NE(novy.toInt(), 4);
    EXPECT_FALSE(o->Uzavreno());
    EXPECT_EQ(o->aktualniHodnota("NAZEV_SADA").toString(), "Jarní rozvoz");
    EXPECT_EQ(o->aktualniHodnota("PREFIX_REF_CISLO").toString(), "2024/3/1/");
    EXPECT_EQ(o->aktualniHodnota("REFERENCNI_CISLO").toString(), "0017");
    ASSERT_EQ(o->BaseDataSetSub->rowCount(), 2);
    EXPECT_EQ(o->aktualniHodnotaSub("RADEK_A").toString(), "Ryzlink rýnský 0,75 l");
    EXPECT_TRUE(o->akce("ActOpenEditFormSub")->isEnabled());

    // A set without rows: the question says 0 and only the head is made.
    naSadu(5);
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ano};
    o->akce("ActZkopirovatCelouPruvodku")->trigger();
    EXPECT_EQ(dialogy.texty(), QStringList{"Zkopírovat celou průvodku s ID \"5\" včetně 0 řádků do nového dokladu?"});
    EXPECT_EQ(o->aktualniHodnota("NAZEV_SADA").toString(), "Prázdná sada");
    EXPECT_EQ(o->BaseDataSetSub->rowCount(), 0);
    // Four heads: sets 4 and 5 plus one copy of each. Four rows: the two originals and their two
    // copies, since the empty set adds none.
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_HEAD").toInt(), 4);
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_ROWS").toInt(), 4);
}

TEST_F(PredtiskOkna, HeadAndRowEditorsSaveANewSetWithItsPrefixAndRows)
{
    ZaznamDialogu dialogy;
    sEditorem<TFoPruvodkaPredtiskEdit>([&] { o->Novy(); }, [&](TFoPruvodkaPredtiskEdit* e) {
        napsat(e->EdNazevSada, "Podzimní sada");
        napsat(e->EdDatumPlatnostOd, "6.3.24");
        // The prefix is built from the validity date as year/month/day without leading zeros and
        // with a closing slash; "6.3.24" gives "2024/3/6/".
        e->BtnVytvorPrefix->click();
        EXPECT_EQ(e->EdPrefixRefCislo->text(), "2024/3/6/");
        napsat(e->EdReferencniCislo, "0042");
        napsat(e->MemSeznamKn, "2204 21 79");
        // A row typed into the set's grid.
        e->InsertNewRadek();
        // InsertNewRadek appends an empty row to the editor's grid model, so the last row is the
        // new one; its cells are found by field name.
        const int r = e->ModelRadky->rowCount() - 1;
        ASSERT_TRUE(e->ModelRadky->setData(e->ModelRadky->index(r, e->ModelRadky->sloupecPole("RADEK_A")), "Pálava 2022 0,75 l"));
        ASSERT_TRUE(e->ModelRadky->setData(e->ModelRadky->index(r, e->ModelRadky->sloupecPole("ID_TYP_BALENI")), "1"));
        ASSERT_TRUE(e->ModelRadky->setData(e->ModelRadky->index(r, e->ModelRadky->sloupecPole("POCET_MJ")), "12"));
        // The grid footer sums POCET_MJ over the rows; with one row of 12 it shows "12".
        EXPECT_EQ(e->textPaty("POCET_MJ"), "12");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join('\n').toStdString();
    const QVariant id = o->aktualniHodnota("ID");
    EXPECT_EQ(o->aktualniHodnota("NAZEV_SADA").toString(), "Podzimní sada");
    EXPECT_EQ(jedna("SELECT PREFIX_REF_CISLO || '|' || REFERENCNI_CISLO || '|' || LOCKED || '|' || DATUM_PLATNOST_OD "
                    "FROM PRUVODKA_PREDTISK_HEAD WHERE ID = :ID", {{"ID", id}}).toString(),
          "2024/3/6/|0042|0|2024-03-06");
    // A new head gets a GUID of 36 characters, the hyphenated text form.
    EXPECT_EQ(jedna("SELECT CHAR_LENGTH(ID_GUID) FROM PRUVODKA_PREDTISK_HEAD WHERE ID = :ID", {{"ID", id}}).toInt(), 36);
    ASSERT_EQ(o->BaseDataSetSub->rowCount(), 1);
    EXPECT_EQ(o->aktualniHodnotaSub("RADEK_A").toString(), "Pálava 2022 0,75 l");

    // A row of the new set, then its copy: each with its own GUID.
    sEditorem<TFoPruvodkaPredtiskRowsEdit>([&] { o->NovySub(); }, [&](TFoPruvodkaPredtiskRowsEdit* e) {
        // A new row starts with VSTUP_PRUVODKA ticked. Choosing "KEG" gives packaging type 3, and
        // "2,5" typed with a decimal comma is stored as 2.500.
        EXPECT_TRUE(e->ChbVstupPruvodka->isChecked());
        e->CbTypBaleni->setCurrentIndex(e->CbTypBaleni->findText("KEG"));
        napsat(e->EdRadekA, "Frankovka KEG 30 l");
        napsat(e->EdPocetMj, "2,5");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    // The copied row is saved unchanged, so it equals the KEG row in every column but its GUID;
    // all three rows have distinct GUIDs.
    sEditorem<TFoPruvodkaPredtiskRowsEdit>([&] { o->KopirovatSub(); }, [&](TFoPruvodkaPredtiskRowsEdit* e) { ulozit(e); });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join('\n').toStdString();
    const QString radky = QStringLiteral("FROM PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = %1").arg(id.toInt());
    // POCET_MJ reads back as text with three decimals, so 12 gives "12.000".
    const QStringList ocekavane{"Pálava 2022 0,75 l|1|12.000|1", "Frankovka KEG 30 l|3|2.500|1", "Frankovka KEG 30 l|3|2.500|1"};
    const QString cteni = "SELECT RADEK_A || '|' || ID_TYP_BALENI || '|' || POCET_MJ || '|' || VSTUP_PRUVODKA " + radky + " ORDER BY ID";
    EXPECT_EQ(sloupec(cteni), ocekavane);
    EXPECT_EQ(jedna("SELECT COUNT(DISTINCT ID_GUID) " + radky).toInt(), 3);
    EXPECT_EQ(o->BaseDataSetSub->rowCount(), 3);

    // The set edited again: its grid holds the three rows, saved as they are.
    const QStringList guidy = sloupec("SELECT ID_GUID " + radky + " ORDER BY ID");
    sEditorem<TFoPruvodkaPredtiskEdit>([&] { o->Editovat(); }, [&](TFoPruvodkaPredtiskEdit* e) {
        EXPECT_EQ(e->ModelRadky->rowCount(), 3);
        napsat(e->EdReferencniCislo, "0043");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join('\n').toStdString();
    EXPECT_EQ(sloupec(cteni), ocekavane);
    EXPECT_EQ(sloupec("SELECT ID_GUID " + radky + " ORDER BY ID"), guidy);
    EXPECT_EQ(jedna("SELECT REFERENCNI_CISLO FROM PRUVODKA_PREDTISK_HEAD WHERE ID = :ID", {{"ID", id}}).toString(), "0043");
    EXPECT_EQ(o->BaseDataSetSub->rowCount(), 3);
}

TEST_F(PredtiskOkna, PrintingTheFocusedSetUsesItsFirstForm)
{
    // The preprint templates live in the USER/ subfolder of the reports.
    kopirovatSablony("pruvodka_0*.fr3", "USER/");
    const QString pdf = program.program.path() + "/predtisk.pdf";
    ZaznamTisku tisk(pdf);
    o->akce("ActPreviewOne")->trigger();
    ASSERT_EQ(tisk.behy.size(), 1);
    EXPECT_TRUE(tisk.behy[0][0].endsWith("pruvodka_01.fr3")) << tisk.behy[0][0].toStdString();
    // The form is fed from two datasets, the head and its rows, named in this order; the PDF must
    // show the item text of both rows of set 4.
    EXPECT_EQ(tisk.behy[0][1], "Hlavicka,Radky");
    const QString text = textPdf(pdf);
    for (const char* t : {"Ryzlink rýnský 0,75 l", "Frankovka KEG 30 l"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}

} // namespace
