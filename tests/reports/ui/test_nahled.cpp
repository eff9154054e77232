// The preview window, printing to a named printer (a PDF printer stands in for
// it), the template editor and the program's way of running a report.

#include "../test_engine_pomoc.h"
#include "ModalniOkno.h"

#include "session/Dialogs.h"
#include "session/SlozkaDialogu.h"
#include "reports/ui/EditorSablony.h"
#include "reports/ui/NahledSestavy.h"
#include "reports/ui/SpoustecSestavyOkna.h"
#include "reports/ui/TiskTiskarna.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QDialogButtonBox>

using namespace sestavy;

namespace {

// 60 rows of 10 mm under a 10 mm header: 3 pages of A4.
const QByteArray prehled = pomoc::sablona(
    "<Band type=\"PageHeader\" name=\"Z\" height=\"10\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"10\">Přehled vín – strana [Page] z [TotalPages]</Text></Band>\n"
    "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"10\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"10\">Víno č. [T.\"CISLO\"]</Text></Band>");

// Builds the report most tests use: a table T with one column CISLO holding the strings "1" to
// radku, then the template prehled over it, then the title "Přehled vín". With the default 60 rows
// the report runs to 3 pages; with 3 rows it fits on one.
void naplnit(Sestava& s, int radku = 60)
{
    QVector<QVariantList> radky;
    for (int i = 1; i <= radku; ++i) radky << QVariantList{QString::number(i)};
    s.pridatTabulku("T", pomoc::tabulka({"CISLO"}, radky));
    s.nacistZDat(prehled);
    s.nastavNazev("Přehled vín");
}

int stranPdf(const QString& cesta) { return int(pomoc::textPdf(cesta).size()); }

TEST(NahledSestavy, ShowsPagesByNumberWithZoomAndExports)
{
    Sestava s;
    naplnit(s);
    NahledSestavy okno(s);
    okno.show();
    EXPECT_EQ(okno.windowTitle(), "Přehled vín");
    auto* strana = okno.findChild<QLabel*>("lbStrana");
    auto* obraz = okno.findChild<QLabel*>("obrazStranky");
    auto tl = [&](const char* jmeno) { return okno.findChild<QToolButton*>(jmeno); };
    ASSERT_TRUE(strana && obraz && tl("tlPrvni") && tl("tlPredchozi") && tl("tlDalsi") && tl("tlPosledni"));
    // The preview opens on the first page, so the buttons that go back are disabled; at the last
    // page the buttons that go forward are disabled.
    EXPECT_EQ(strana->text(), "Strana 1 z 3");
    EXPECT_FALSE(tl("tlPrvni")->isEnabled());
    EXPECT_FALSE(tl("tlPredchozi")->isEnabled());

    tl("tlDalsi")->click();
    EXPECT_EQ(strana->text(), "Strana 2 z 3");
    tl("tlPosledni")->click();
    EXPECT_EQ(strana->text(), "Strana 3 z 3");
    EXPECT_FALSE(tl("tlDalsi")->isEnabled());
    EXPECT_FALSE(tl("tlPosledni")->isEnabled());
    tl("tlPredchozi")->click();
    // stranka() counts from zero: going back from page 3 shows "Strana 2", which is index 1.
    EXPECT_EQ(okno.stranka(), 1);
    tl("tlPrvni")->click();
    EXPECT_EQ(strana->text(), "Strana 1 z 3");

    const int sirka100 = obraz->pixmap().width();
    // At 100% an A4 page is 210 mm / 25.4 mm per inch × 96 px per inch ≈ 794 px wide, times the
    // screen's device pixel ratio; the 2 px tolerance absorbs rounding.
    EXPECT_NEAR(sirka100, 210 / 25.4 * 96 * obraz->pixmap().devicePixelRatio(), 2);
    auto* zoom = okno.findChild<QComboBox*>("cbZoom");
    // The zoom items carry their percentage as item data, so findData(200) picks the 200% entry
    // and the page image doubles in width.
    zoom->setCurrentIndex(zoom->findData(200));
    EXPECT_EQ(okno.zoom(), 200);
    EXPECT_NEAR(obraz->pixmap().width(), 2 * sirka100, 2);

    QTemporaryDir dir;
    // The export writes every page, not just the one shown, and fills in [Page] and [TotalPages]
    // on each of them.
    okno.exportovatDo(dir.filePath("nahled.pdf"));
    const QStringList stranky = pomoc::textPdf(dir.filePath("nahled.pdf"));
    ASSERT_EQ(stranky.size(), 3);
    EXPECT_TRUE(stranky[2].contains("Přehled vín – strana 3 z 3"));
}

// "Export do PDF" proposes the document's own name (an invoice's number, its
// "/" as "-") in the folder last saved into, and says where it saved.
TEST(NahledSestavy, ExportProposesTheDocumentsNameAndSaysWhereItSaved)
{
    QTemporaryDir nastaveni, cil;
    // The settings are redirected into a temporary folder, so the remembered folder is not read
    // from or written to the user's real settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nastaveni.path());
    // A file path in cil is recorded, so cil becomes the last folder saved into.
    ZapamatovatSlozkuDialogu(QDir(cil.path()).filePath("posledni.pdf"));
    Sestava s;
    naplnit(s, 3);
    s.nastavNazevDokumentu("FV2024/0042");
    NahledSestavy okno(s);
    okno.show();
    ZaznamDialogu dialogy;
    const QString cesta = QDir(cil.path()).filePath("faktura-brezen.pdf");
    // The first lambda clicks the PDF button. The second receives the file dialog that the click
    // opens, checks what it proposes and accepts it with a path of the test's choosing.
    sModalnim<QFileDialog>([&] { okno.findChild<QToolButton*>("tlPdf")->click(); },
                           [&](QFileDialog* d) {
                               EXPECT_EQ(d->windowTitle(), "Export do PDF");
                               ASSERT_FALSE(d->selectedFiles().isEmpty());
                               // The document's name "FV2024/0042" is proposed as
                               // "FV2024-0042.pdf", because a "/" cannot stand in a file name.
                               EXPECT_EQ(QFileInfo(d->selectedFiles().first()).fileName(), "FV2024-0042.pdf");
                               EXPECT_EQ(QDir(d->directory()), QDir(cil.path()));
                               d->selectFile(cesta);
                               QMetaObject::invokeMethod(d, "accept");
                           });
    ASSERT_TRUE(QFile::exists(cesta));
    EXPECT_EQ(pomoc::textPdf(cesta).size(), 1);
    // ZaznamDialogu captures the messages the window would show. The saved path appears with the
    // platform's native separators.
    EXPECT_EQ(dialogy.texty(), QStringList("Sestava byla uložena do souboru\n" + QDir::toNativeSeparators(cesta)));

    // A report without a document's name is proposed under its own.
    Sestava prehled;
    naplnit(prehled, 3);
    NahledSestavy okno2(prehled);
    okno2.show();
    sModalnim<QFileDialog>([&] { okno2.findChild<QToolButton*>("tlPdf")->click(); },
                           [&](QFileDialog* d) {
                               EXPECT_EQ(QFileInfo(d->selectedFiles().value(0)).fileName(), "Přehled vín.pdf");
                               d->reject();
                           });
    // The single text is still the one left by the first export.
    EXPECT_EQ(dialogy.texty().size(), 1);   // cancelled: nothing saved, nothing said
}

// The colour of the page image at a point of the page (millimetres).
QColor barvaNa(NahledSestavy& okno, double xMm, double yMm)
{
    const QImage obraz = okno.findChild<QLabel*>("obrazStranky")->pixmap().toImage();
    // k is pixels per millimetre, taken from the 210 mm width of an A4 portrait page. At 100% on a
    // screen with ratio 1 the page is about 794 px wide, so k ≈ 3.78 and 100 mm lands on pixel
    // 378. For a landscape page the helper would give wrong positions.
    const double k = obraz.width() / 210.0;
    return obraz.pixelColor(int(xMm * k), int(yMm * k));
}

TEST(NahledSestavy, FindShowsTheHitsPageWithTheHitMarkedAndStepsBothWays)
{
    Sestava s;
    naplnit(s);
    NahledSestavy okno(s);
    okno.show();
    auto* hledat = okno.findChild<QLineEdit*>("edHledat");
    auto* stav = okno.findChild<QLabel*>("lbHledani");
    auto tl = [&](const char* jmeno) { return okno.findChild<QToolButton*>(jmeno); };
    ASSERT_TRUE(hledat && stav && tl("tlHledatDalsi") && tl("tlHledatPredchozi"));

    // Row 55 stands on page 3 (26 rows a page): the preview goes there and
    // marks it; the page shown before is left unmarked.
    hledat->setText(QStringLiteral("víno č. 55"));
    // The search ignores case ("víno" finds "Víno"). With 26 rows a page, rows 1–26 fall on page
    // 1, 27–52 on page 2 and 53–60 on page 3, so row 55 shows page index 2.
    tl("tlHledatDalsi")->click();
    EXPECT_EQ(okno.stranka(), 2);
    EXPECT_EQ(stav->text(), QStringLiteral("Výskyt 1 z 1"));
    ASSERT_EQ(okno.aktualniNalez(), 0);
    const QRectF r = okno.nalezy()[0].mm;
    // Inside the hit's box right of its text: white paper turned yellow.
    const QColor oznaceno = barvaNa(okno, r.right() - 20, r.center().y());
    EXPECT_GT(oznaceno.red(), 200);
    EXPECT_LT(oznaceno.blue(), 80) << oznaceno.name().toStdString();
    // Below the hit the paper is white.
    EXPECT_EQ(barvaNa(okno, r.right() - 20, r.bottom() + 5), QColor(Qt::white));

    // Eleven hits of "Víno č. 5": the first from the page shown, then back
    // over the page break, and round from the first to the last.
    hledat->setText(QStringLiteral("Víno č. 5"));
    emit hledat->returnPressed();
    // "Víno č. 5" matches row 5 and rows 50–59, 11 hits in all. In order they are 5 on page 1,
    // 50–52 on page 2 and 53–59 on page 3. The search starts on page 3, which is still shown, so
    // its first hit is row 53, the fifth overall.
    EXPECT_EQ(stav->text(), QStringLiteral("Výskyt 5 z 11"));   // 53 is the first row of page 3
    EXPECT_EQ(okno.stranka(), 2);
    // Stepping back from row 53 crosses the page break to row 52 on page 2 (index 1).
    tl("tlHledatPredchozi")->click();
    EXPECT_EQ(stav->text(), QStringLiteral("Výskyt 4 z 11"));
    EXPECT_EQ(okno.stranka(), 1);
    // Three more steps go to rows 51 and 50, then to row 5 on page 1.
    for (int i = 0; i < 3; ++i) tl("tlHledatPredchozi")->click();
    EXPECT_EQ(okno.stranka(), 0);
    // Stepping back from the first hit wraps round to the eleventh, row 59 on page 3.
    tl("tlHledatPredchozi")->click();
    EXPECT_EQ(stav->text(), QStringLiteral("Výskyt 11 z 11"));
    EXPECT_EQ(okno.stranka(), 2);

    hledat->setText(QStringLiteral("Ryzlink"));
    // A text with no hit says so and leaves the page that was shown.
    tl("tlHledatDalsi")->click();
    EXPECT_EQ(stav->text(), QStringLiteral("Text nenalezen"));
    EXPECT_EQ(okno.stranka(), 2);
}

TEST(NahledSestavy, OutlineListsThePagesAndJumpsToOne)
{
    Sestava s;
    naplnit(s);
    NahledSestavy okno(s);
    okno.show();
    auto* strom = okno.findChild<QTreeWidget*>("stromOsnovy");
    auto* tlacitko = okno.findChild<QToolButton*>("tlOsnova");
    ASSERT_TRUE(strom && tlacitko);
    // The outline stays hidden until its button is pressed.
    EXPECT_FALSE(strom->isVisible());
    tlacitko->click();
    EXPECT_TRUE(strom->isVisible());
    // The outline has one top-level item per page, labelled from 1, while stranka() counts from 0.
    ASSERT_EQ(strom->topLevelItemCount(), 3);
    EXPECT_EQ(strom->topLevelItem(1)->text(0), QStringLiteral("Strana 2"));
    emit strom->itemClicked(strom->topLevelItem(1), 0);
    EXPECT_EQ(okno.stranka(), 1);
}

TEST(NahledSestavy, PageSetupLaysTheReportOutAgainAndRefusesImpossibleMargins)
{
    Sestava s;
    naplnit(s);
    NahledSestavy okno(s);
    okno.show();
    ZaznamDialogu dialogy;
    ASSERT_EQ(okno.pocetStran(), 3);
    // Landscape: 180 mm under the header, 18 rows a page.
    sModalnim<QDialog>([&] { okno.findChild<QToolButton*>("tlVzhledStranky")->click(); },
                       [&](QDialog* d) {
                           EXPECT_EQ(d->windowTitle(), QStringLiteral("Vzhled stránky"));
                           // The dialog opens showing the orientation currently in use.
                           EXPECT_TRUE(d->findChild<QRadioButton*>("rbNaVysku")->isChecked());
                           d->findChild<QRadioButton*>("rbNaSirku")->setChecked(true);
                           d->accept();
                       });
    EXPECT_EQ(okno.pocetStran(), 4);
    EXPECT_GT(okno.vystup().stranky[0].sirka, okno.vystup().stranky[0].vyska);
    EXPECT_TRUE(dialogy.texty().isEmpty());
    // Margins that leave no room: a warning, the pages stay.
    sModalnim<QDialog>([&] { okno.findChild<QToolButton*>("tlVzhledStranky")->click(); },
                       [&](QDialog* d) {
                           EXPECT_TRUE(d->findChild<QRadioButton*>("rbNaSirku")->isChecked());
                           // Top and bottom margins of 100 mm each total 200 mm of the 210 mm
                           // landscape height, leaving no room once the 10 mm header is placed.
                           // The layout is refused with one warning, and the 4 pages stay.
                           d->findChild<QDoubleSpinBox*>("edOkrajHorni")->setValue(100);
                           d->findChild<QDoubleSpinBox*>("edOkrajDolni")->setValue(100);
                           d->accept();
                       });
    EXPECT_EQ(okno.pocetStran(), 4);
    EXPECT_EQ(dialogy.texty(), QStringList(QStringLiteral("Okraje jsou větší než papír: na tisk nezbývá místo.")));
}

TEST(NahledSestavy, ExportMenuAsksForTheFileAndQuickExportUsesTheLastFormat)
{
    QTemporaryDir nastaveni, cil;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nastaveni.path());
    ZapamatovatSlozkuDialogu(QDir(cil.path()).filePath("posledni.pdf"));
    Sestava s;
    naplnit(s, 3);
    NahledSestavy okno(s);
    okno.show();
    ZaznamDialogu dialogy;
    auto* rychly = okno.findChild<QToolButton*>("tlRychlyExport");
    ASSERT_TRUE(rychly);
    EXPECT_EQ(rychly->text(), QStringLiteral("Rychlý export"));
    // Each export format has its own action, named after its file extension.
    auto* xlsx = okno.findChild<QAction*>("actExport_xlsx");
    ASSERT_TRUE(xlsx);
    const QString cesta = QDir(cil.path()).filePath("vina.xlsx");
    sModalnim<QFileDialog>([&] { xlsx->trigger(); },
                           [&](QFileDialog* d) {
                               EXPECT_EQ(d->windowTitle(), QStringLiteral("Export do Excel (XLSX)"));
                               EXPECT_EQ(QFileInfo(d->selectedFiles().value(0)).fileName(), QStringLiteral("Přehled vín.xlsx"));
                               // The dialog saves rather than opens, and its overwrite
                               // confirmation stays on.
                               EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
                               // The dialog asks before a file is replaced.
                               EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
                               d->selectFile(cesta);
                               QMetaObject::invokeMethod(d, "accept");
                           });
    ASSERT_TRUE(QFile::exists(cesta));
    EXPECT_EQ(dialogy.texty(), QStringList("Sestava byla uložena do souboru\n" + QDir::toNativeSeparators(cesta)));
    // After a successful export the quick export button names the format that was used.
    EXPECT_EQ(rychly->text(), QStringLiteral("Rychlý export (XLSX)"));
    // The quick export offers the same format straight away, also in the next preview.
    NahledSestavy dalsi(s);
    dalsi.show();
    sModalnim<QFileDialog>([&] { dalsi.findChild<QToolButton*>("tlRychlyExport")->click(); },
                           [&](QFileDialog* d) {
                               EXPECT_EQ(d->windowTitle(), QStringLiteral("Export do Excel (XLSX)"));
                               EXPECT_TRUE(d->selectedFiles().value(0).endsWith(QStringLiteral(".xlsx")));
                               d->reject();
                           });
    // The quick export was cancelled, so only the message from the first export was recorded.
    EXPECT_EQ(dialogy.texty().size(), 1);
}

TEST(NahledSestavy, APreparedReportIsSavedAndOpenedWithoutItsData)
{
    QTemporaryDir dir;
    Sestava s;
    naplnit(s);
    const QString soubor = dir.filePath("prehled.kbs");
    {
        NahledSestavy okno(s);
        okno.ulozitPripravenou(soubor);
    }
    Sestava jina;
    naplnit(jina, 3);
    jina.nastavNazev("Jiná");
    NahledSestavy okno(jina);
    okno.show();
    // jina has only 3 rows, so before opening the file it has a single page.
    ASSERT_EQ(okno.pocetStran(), 1);
    // Opening replaces jina's pages and title with the saved ones, even though jina's own data
    // differ.
    okno.otevritPripravenou(soubor);
    EXPECT_EQ(okno.pocetStran(), 3);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Přehled vín"));
    EXPECT_EQ(okno.findChild<QLabel*>("lbStrana")->text(), QStringLiteral("Strana 1 z 3"));
    // Its pages are found in and exported; only laying out again needs the data.
    EXPECT_EQ(okno.najit(QStringLiteral("Víno č. 60")), 0);
    EXPECT_EQ(okno.stranka(), 2);
    // A prepared report has no data behind it, so page setup is disabled and a direct
    // nastavitStranku call throws ChybaSablony.
    EXPECT_FALSE(okno.findChild<QToolButton*>("tlVzhledStranky")->isEnabled());
    EXPECT_THROW(okno.nastavitStranku({}), ChybaSablony);
    okno.exportovatDo(dir.filePath("z.pdf"));
    EXPECT_EQ(pomoc::textPdf(dir.filePath("z.pdf")).size(), 3);
}

TEST(NahledSestavy, EditFromThePreviewIsOfferedOnlyWithASaveAndLaysOutAgain)
{
    Sestava s;
    naplnit(s);
    NahledSestavy bez(s);
    bez.show();
    // Without a hook set by nastavitUpravu, the edit button stays hidden.
    EXPECT_FALSE(bez.findChild<QToolButton*>("tlUpravit")->isVisible());

    NahledSestavy okno(s);
    okno.show();
    int upraveno = 0;
    // The hook reloads s with a changed template, and the window then lays the report out again
    // over it.
    okno.nastavitUpravu([&] {
        ++upraveno;
        // The designer changed the rows to 20 mm.
        QByteArray t = prehled;
        // Only the data band's Text starts with "Víno", so this replacement changes the data
        // band's height and leaves the header's alone.
        t.replace("height=\"10\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"10\">Víno", "height=\"20\"><Text x=\"0\" y=\"0\" width=\"190\" height=\"10\">Víno");
        s.nacistZDat(t);
    });
    auto* upravit = okno.findChild<QToolButton*>("tlUpravit");
    ASSERT_TRUE(upravit->isVisible());
    EXPECT_EQ(upravit->text(), QStringLiteral("Upravit šablonu"));
    upravit->click();
    EXPECT_EQ(upraveno, 1);
    // At 20 mm a row, 13 rows fit a page, as half of the 26 that fit at 10 mm. Sixty rows make 4 ×
    // 13 + 8, which is 5 pages.
    EXPECT_EQ(okno.pocetStran(), 5);   // 13 rows a page
}

TEST(NahledSestavy, AFaultyTemplateOpensNoWindow)
{
    Sestava s;
    naplnit(s);
    s.odebratDatasety();
    // With its dataset gone the template fails, and the constructor throws, so no window is ever
    // made.
    EXPECT_THROW(NahledSestavy okno(s), ChybaSablony);
}

// A PDF printer stands in for the named printer: every copy is in the file.
TEST(TiskTiskarna, CopiesArePrintedPageAfterPage)
{
    Sestava s;
    naplnit(s);
    // The report asks for 2 copies, but the cases below pass their own count to tisknoutVystup.
    // The page totals (1 → 3, 2 → 6, 3 → 9) show that the passed count is the one used.
    s.nastavPocetKopii(2);
    QTemporaryDir dir;
    const struct { int kopie; int stran; } pripady[] = {{1, 3}, {2, 6}, {3, 9}};
    for (const auto& p : pripady) {
        // Each case gets a fresh high-resolution PDF printer writing its own file, so page counts
        // do not add up across cases.
        QPrinter tiskarna(QPrinter::HighResolution);
        tiskarna.setOutputFormat(QPrinter::PdfFormat);
        const QString cesta = dir.filePath(QStringLiteral("kopie%1.pdf").arg(p.kopie));
        tiskarna.setOutputFileName(cesta);
        tisknoutVystup(pomoc::rozvrhnout(s), tiskarna, p.kopie);
        const QStringList stranky = pomoc::textPdf(cesta);
        ASSERT_EQ(stranky.size(), p.stran) << p.kopie;
        for (int i = 0; i < p.stran; ++i)
            EXPECT_TRUE(stranky[i].contains(QStringLiteral("strana %1 z 3").arg(i % 3 + 1))) << "copy order, page " << i;
    }
}

TEST(TiskTiskarna, AnUnknownPrinterIsAClearError)
{
    Sestava s;
    naplnit(s);
    SpoustecSestavyOkna spoustec;
    try {
        // Reaching FAIL means no ChybaTisku was thrown. The message names the printer between
        // Czech quotation marks.
        spoustec.tisk(s, "Tiskárna štítků Neexistuje");
        FAIL();
    } catch (const ChybaTisku& e) {
        EXPECT_EQ(e.zprava(), "Tiskárna „Tiskárna štítků Neexistuje“ v systému není.");
    }
}

TEST(EditorSablony, ChecksTheTextShowsFaultLinesAndSavesThroughTheHook)
{
    Sestava s;
    naplnit(s);
    s.nastavJmenoSouboru("Id 3 Etikety");
    int ulozeni = 0;
    bool odpoved = true;
    QByteArray ulozeno;
    // The save hook receives the edited report, counts its calls, keeps the saved data and reports
    // success or failure through odpoved.
    EditorSablony okno(s, [&](Sestava& x) { ++ulozeni; ulozeno = x.ulozitDoDat(); return odpoved; });
    okno.show();
    EXPECT_TRUE(okno.windowTitle().contains("Id 3 Etikety"));
    auto* text = okno.findChild<QPlainTextEdit*>("edText");
    auto* chyby = okno.findChild<QListWidget*>("lsChyby");
    auto* stav = okno.findChild<QLabel*>("lbStav");
    auto* kontrola = okno.findChild<QPushButton*>("tlKontrola");
    auto* ulozit = okno.findChild<QPushButton*>("tlUlozit");
    ASSERT_TRUE(text && chyby && stav && kontrola && ulozit);
    // The editor opens on the report's own template data, and its preview lays that out over the
    // report's 60 rows.
    EXPECT_EQ(text->toPlainText().toUtf8(), s.ulozitDoDat());
    EXPECT_EQ(okno.stranNahledu(), 3) << "the preview runs over the report's data";

    // A misspelt attribute on line 5.
    QStringList radky = text->toPlainText().split('\n');
    ASSERT_GT(radky.size(), 6);
    // radky[4] is the fifth line, so the check reports "Řádek 5". Activating that error moves the
    // cursor to block 4, which counts from zero.
    radky[4].replace("width=", "widht=");
    text->setPlainText(radky.join('\n'));
    kontrola->click();
    ASSERT_EQ(chyby->count(), 1);
    EXPECT_TRUE(chyby->item(0)->text().startsWith("Řádek 5: prvek <Text> nezná atribut „widht“")) << chyby->item(0)->text().toStdString();
    chyby->setCurrentRow(0);
    emit chyby->itemActivated(chyby->item(0));
    EXPECT_EQ(text->textCursor().blockNumber(), 4);

    // Saving a faulty text calls no hook and keeps the loaded template.
    const QByteArray pred = s.ulozitDoDat();
    // A faulty text is not saved: the hook is never called and s keeps its loaded template.
    ulozit->click();
    EXPECT_EQ(ulozeni, 0);
    EXPECT_EQ(s.ulozitDoDat(), pred);

    // An unknown name is found when the text is laid out over the data.
    radky[4].replace("widht=", "width=");
    const int data = int(radky.indexOf(QRegularExpression(".*Víno č\\..*")));
    ASSERT_GT(data, 4);
    // [Rocnik] is a well-formed field, and the fault only shows when the text is laid out over the
    // data, where no such name exists.
    radky[data].replace("[T.\"CISLO\"]", "[T.\"CISLO\"] [Rocnik]");
    text->setPlainText(radky.join('\n'));
    EXPECT_FALSE(okno.kontrola());
    ASSERT_EQ(chyby->count(), 1);
    EXPECT_TRUE(chyby->item(0)->text().contains("neznámé jméno „Rocnik“")) << chyby->item(0)->text().toStdString();

    // Plain text outside brackets needs no name in the data, so the check passes.
    radky[data].replace(" [Rocnik]", " ročník 2021");
    text->setPlainText(radky.join('\n'));
    kontrola->click();
    EXPECT_EQ(stav->text(), "Šablona je v pořádku.");
    ulozit->click();
    EXPECT_EQ(ulozeni, 1);
    EXPECT_EQ(stav->text(), "Šablona uložena.");
    EXPECT_TRUE(QString::fromUtf8(ulozeno).contains("ročník 2021"));
    // After the save, s lays out with the new text. The second text on the first page, after the
    // header, is row 1 with the added words.
    EXPECT_EQ(pomoc::textyStranek(pomoc::rozvrhnout(s)).value(0).value(1), "Víno č. 1 ročník 2021");

    // A hook that returns false is still called and counted, and the status says the template was
    // not saved.
    odpoved = false;
    ulozit->click();
    EXPECT_EQ(ulozeni, 2);
    EXPECT_EQ(stav->text(), "Šablona nebyla uložena.");
}

TEST(EditorSablony, ClosingWithUnsavedChangesAsksFirst)
{
    Sestava s;
    naplnit(s);
    int ulozeni = 0;
    bool odpoved = false;
    // The hook answers with odpoved, which is false at first, so the first save attempt fails.
    EditorSablony okno(s, [&](Sestava&) { ++ulozeni; return odpoved; });
    auto* text = okno.findChild<QPlainTextEdit*>("edText");
    ZaznamDialogu dialogy;
    okno.show();
    // Closing with an unchanged text asks nothing.
    okno.reject();   // nothing changed: no question
    EXPECT_TRUE(dialogy.volani.isEmpty());

    okno.show();
    text->moveCursor(QTextCursor::End);
    text->insertPlainText("\n<!-- Láhev -->");   // typed by the user
    // The queued "Ano" answers the save question. Because the hook refuses, the editor stays open
    // with the typed text.
    dialogy.odpovedi = {Odpoved::Ano};
    okno.reject();   // the hook refuses: the editor stays open with the text
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Šablona byla změněna. Uložit změny?");
    EXPECT_EQ(ulozeni, 1);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_TRUE(text->toPlainText().contains("Láhev"));

    odpoved = true;
    dialogy.odpovedi = {Odpoved::Ano};
    okno.reject();
    EXPECT_EQ(ulozeni, 2);
    // Once the hook succeeds, the same close goes ahead.
    EXPECT_FALSE(okno.isVisible());

    okno.show();
    text->moveCursor(QTextCursor::End);
    text->insertPlainText("\n<!-- Sud -->");
    dialogy.odpovedi = {Odpoved::Ne};
    // Answering "Ne" closes the editor without calling the hook.
    okno.reject();   // No: closed without saving
    EXPECT_EQ(ulozeni, 2);
    EXPECT_FALSE(okno.isVisible());
}

TEST(EditorSablony, ANewReportStartsFromAPageWithATitle)
{
    Sestava s;
    // An empty report opens on a default one-page template. Saving loads it into s under the name
    // "Nová sestava".
    EditorSablony okno(s, [](Sestava&) { return true; });
    EXPECT_EQ(okno.stranNahledu(), 1);
    EXPECT_TRUE(okno.ulozit());
    EXPECT_TRUE(s.jeNacteno());
    EXPECT_EQ(s.nazev(), "Nová sestava");
}

} // namespace
