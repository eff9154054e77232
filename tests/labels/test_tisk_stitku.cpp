// Label printing on a real database copy with the shipped label templates:
// the work table "Vazenak", the sheets it fills, the templates from a file or
// from USER_REPORTS with their warnings, saving from the designer, the printer
// fallback, the print counters and the label settings of nastaveni.ini.

#include "ZaznamTiskuStitku.h"

#include "TestDb.h"
#include "app/Start.h"
#include "data/Databaze.h"
#include "data/Katalog.h"
#include "maintenance/GeneratoryARazitka.h"
#include "labels/TiskStitku.h"
#include "reports/engine/Rozvrzeni.h"
#include "reports/engine/Sestava.h"
#include "reports/engine/SestavaData.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSlozkaSestav = QStringLiteral(KORBATO_REPORTS "/");

// Reads one column of every row into a list, top to bottom, so a test can check both the values
// and their order. Walking the rows needs prejit, which moves the current row, and t is const, so
// the walk runs on the local kopie.
QStringList sloupec(const MemTable& t, const QString& pole)
{
    MemTable kopie = t;
    QStringList hodnoty;
    for (int r = 0; r < kopie.pocetRadku(); ++r) {
        kopie.prejit(r);
        hodnoty << kopie.text(pole);
    }
    return hodnoty;
}

// A wine label as the list gives it.
QVariantMap vinnyStitek()
{
    // ROZMER_STITEK, SADA_STITEK, NAZEV_VYROBEK_1 and OZNACENI_SARZE make up the print job's name,
    // as the later tests check. INDEX_REPORT_ZDROJ 1 takes the template as a file under USERS
    // named by NAZEV_SESTAVA. The 3000-character memo checks that a long text reaches the work
    // table whole.
    return {{"ID", 7},
            {"NAZEV_STITEK", "RR 2021"},
            {"NAZEV_VYROBEK_1", "Ryzlink rýnský"},
            {"NAZEV_VYROBEK_2", "pozdní sběr"},
            {"OZNACENI_SARZE", "L21-04"},
            {"ROZMER_STITEK", "105x42"},
            {"SADA_STITEK", "Láhve"},
            {"OBJEM_BALENI", "0,75 l"},
            {"UZIV_TEXT_1", "Obsahuje oxid siřičitý."},
            {"UZIV_MEMO_3000", QString(3000, u'x')},
            {"INDEX_REPORT_ZDROJ", 1},
            {"NAZEV_SESTAVA", "vino_etiketa_01.fr3"}};
}

// Turns a map into the field lookup the print functions take. A field missing from the map gives
// an invalid QVariant, because QVariantMap::value returns a default-constructed one.
HodnotaZdroje zdroj(const QVariantMap& m)
{
    return [m](const QString& pole) { return m.value(pole); };
}

// Each test gets its own test database. The print context k points at the shipped report folder
// and at the recorder behy, so prints and previews are recorded rather than shown. vystavce starts
// empty unless a test fills it.
class TiskStitku : public ::testing::Test {
protected:
    // The connection must exist before Databaze wraps *spojeni. k.spojeni borrows the raw pointer,
    // which stays valid while the fixture lives.
    void SetUp() override
    {
        spojeni = db.pripojit();
        databaze = std::make_unique<Databaze>(*spojeni);
        k.spojeni = spojeni.get();
        k.slozkaSestav = kSlozkaSestav;
        k.spoustec = &behy;
    }

    // Runs the query straight on the connection, not through Databaze, so a test can read back
    // what a call wrote.
    QVariant jedna(const QString& sql) { return JednaHodnota(*spojeni, sql); }

    // Order matters: members are destroyed in reverse, so databaze goes before the connection it
    // refers to, and the connection before db.
    TestDb db;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> databaze;
    ZaznamTiskuStitku behy;
    KontextTisku k;
    rVystavceInfo vystavce;
};

// The lookup plays the list. Row r has ID 10 + r, and TEXT120_02 is 100 characters long, more than
// the 60 the work table holds.
TEST(TabulkaTisku, SimpleLabelsRepeatEveryRowInListOrder)
{
    // Three rows of the list, four labels of each: twelve, row after row.
    const QStringList texty = {"Frankovka", "Ryzlink", "Veltlín"};
    MemTable t = TabulkaTiskuSimple();
    const auto radky = [&](int r, const QString& pole) -> QVariant {
        if (pole == "ID") return 10 + r;
        if (pole == "TEXT60_01") return texty.at(r);
        if (pole == "TEXT120_02") return QString(100, u'z');   // 60 in this table: cut, not refused
        return {};
    };
    // Three rows at four labels each give 12 rows. Each list row is repeated before the next one
    // starts.
    NaplnitTiskSimple(t, 3, radky, 4);
    EXPECT_EQ(sloupec(t, "ID"), QStringList({"10", "10", "10", "10", "11", "11", "11", "11", "12", "12", "12", "12"}));
    // Indices 3 and 4 are the last copy of row 0 and the first copy of row 1, which shows the seam
    // between rows.
    EXPECT_EQ(sloupec(t, "TEXT60_01").mid(3, 2), QStringList({"Frankovka", "Ryzlink"}));
    // The 100-character value is cut to 60 rather than refused.
    EXPECT_EQ(sloupec(t, "TEXT120_02").first().size(), 60);
    // A second print starts from an empty table.
    NaplnitTiskSimple(t, 1, radky, 2);
    EXPECT_EQ(t.pocetRadku(), 2);
}

TEST(TabulkaTisku, WineLabelIsCopiedAsOftenAsAsked)
{
    MemTable t = TabulkaTiskuVina();
    NaplnitTiskVina(t, zdroj(vinnyStitek()), 24);
    // Index 23 is the last of the 24 copies, so the check covers the far end of the copying.
    ASSERT_EQ(t.pocetRadku(), 24);
    t.prejit(23);
    EXPECT_EQ(t.text("NAZEV_VYROBEK_1"), "Ryzlink rýnský");
    EXPECT_EQ(t.text("UZIV_TEXT_1"), "Obsahuje oxid siřičitý.");
    EXPECT_EQ(t.text("UZIV_MEMO_3000").size(), 3000);
    // The set is not among the copied columns.
    EXPECT_TRUE(t.jeNull("SADA_STITEK"));
    // The job name joins the size, set, product and batch with single spaces, in that order.
    EXPECT_EQ(NazevTiskoveUlohy("105x42", "Láhve", "Ryzlink rýnský", "L21-04"), "105x42 Láhve Ryzlink rýnský L21-04");
}

TEST_F(TiskStitku, WineLabelsFillTheShippedSheetTwoByFourteen)
{
    // The shipped sheet holds 2 × 7 labels: 24 labels take two pages.
    struct Pripad {
        int stitku, stran;
    };
    // Each sheet holds 14 labels, so the page count is 14 divided into the labels, rounded up. 14
    // labels fill one page exactly, 15 spill onto a second, 29 need three.
    for (const Pripad p : {Pripad{14, 1}, Pripad{15, 2}, Pripad{24, 2}, Pripad{29, 3}}) {
        SCOPED_TRACE(p.stitku);
        ZaznamDialogu dialogy;
        NastaveniTisku n;
        n.pocetStitku = p.stitku;
        // Copies are left to the printer: the work table still has only pocetStitku rows, while
        // the report carries the 3.
        n.pocetKopii = 3;
        MemTable t = TabulkaTiskuVina();
        rUserReportUdaje udaje;
        auto s = SestavaStitkuVina(zdroj(vinnyStitek()), n, vystavce, k, *databaze, t, udaje);
        ASSERT_NE(s, nullptr);
        // ZaznamDialogu collects the messages raised while it lives, so an empty list means no
        // warning was shown.
        EXPECT_TRUE(dialogy.texty().isEmpty());
        EXPECT_EQ(t.pocetRadku(), p.stitku);
        EXPECT_EQ(s->nazev(), "105x42 Láhve Ryzlink rýnský L21-04");
        EXPECT_EQ(s->pocetKopii(), 3);
        // A file template is looked up in the USERS subfolder of the report folder.
        EXPECT_EQ(s->jmenoSouboru(), kSlozkaSestav + "USERS/vino_etiketa_01.fr3");
        QTemporaryDir d;
        EXPECT_EQ(s->exportovatPdf(d.filePath("stitky.pdf")), p.stran);
    }
}

TEST_F(TiskStitku, MissingTemplatesWarnWithTheirPathAndPrintNothing)
{
    struct Pripad {
        const char* nazev;
        QVariant zdrojSablony;
        QString soubor;
        int idReport;
        QString text;
    };
    const QString usersSlozka = kSlozkaSestav + "USERS/";
    // A template file that exists but holds nothing.
    QTemporaryDir slozka;
    QDir().mkpath(slozka.path() + "/USERS");
    QFile(slozka.path() + "/USERS/prazdna.fr3").open(QIODevice::WriteOnly);
    // Each expected message names the path it looked for and ends with a space. With an empty file
    // name, the path is just the USERS folder.
    const Pripad pripady[] = {
        {"empty file name", 1, "", 0, "Tisková předloha nebyla nalezena \r\n " + usersSlozka + " "},
        {"wrong file name", 1, "neni.fr3", 0, "Tisková předloha nebyla nalezena \r\n " + usersSlozka + "neni.fr3 "},
        {"no stored template", 2, "vino_etiketa_01.fr3", 999, "Tisková sestava nenalezena "},
    };
    {
        SCOPED_TRACE("empty file");
        ZaznamDialogu dialogy;
        // The report folder is swapped for the temporary one and restored before the loop, so the
        // cases below use the shipped folder again.
        const QString slozkaSestav = k.slozkaSestav;
        k.slozkaSestav = slozka.path() + "/";
        QVariantMap m = vinnyStitek();
        m["INDEX_REPORT_ZDROJ"] = 1;
        m["NAZEV_SESTAVA"] = "prazdna.fr3";
        MemTable t = TabulkaTiskuVina();
        rUserReportUdaje udaje;
        EXPECT_EQ(SestavaStitkuVina(zdroj(m), NastaveniTisku{}, vystavce, k, *databaze, t, udaje), nullptr);
        k.slozkaSestav = slozkaSestav;
        EXPECT_EQ(dialogy.texty(),
                  QStringList{"Tisková předloha nebyla nalezena \r\n " + slozka.path() + "/USERS/prazdna.fr3 "});
        // No run recorded: a failed template stops before any preview or print.
        EXPECT_TRUE(behy.behy.empty());
    }
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        ZaznamDialogu dialogy;
        QVariantMap m = vinnyStitek();
        // Source 2 looks the template up in USER_REPORTS by ID_REPORT. No stored template has ID
        // 999, so this case gets the not-found message and not a path.
        m["INDEX_REPORT_ZDROJ"] = p.zdrojSablony;
        m["NAZEV_SESTAVA"] = p.soubor;
        m["ID_REPORT"] = p.idReport;
        MemTable t = TabulkaTiskuVina();
        rUserReportUdaje udaje;
        EXPECT_EQ(SestavaStitkuVina(zdroj(m), NastaveniTisku{}, vystavce, k, *databaze, t, udaje), nullptr);
        // Exactly one message per failure, with the program's title.
        ASSERT_EQ(dialogy.volani.size(), 1);
        EXPECT_EQ(dialogy.volani[0].text, p.text);
        EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
        EXPECT_TRUE(behy.behy.empty());
    }
    // The simple labels' template missing from the Reports folder.
    QTemporaryDir prazdna;
    // An empty report folder means the simple-label template is missing. The call has no rows and
    // a lookup that returns nothing.
    k.slozkaSestav = prazdna.path() + "/";
    ZaznamDialogu dialogy;
    MemTable t = TabulkaTiskuSimple();
    EXPECT_EQ(SestavaStitkuSimple(0, [](int, const QString&) { return QVariant(); }, 0, NastaveniTisku{}, vystavce, k, t),
              nullptr);
    EXPECT_EQ(dialogy.texty(), QStringList({"Tisková sestava nenalezena "}));
}

TEST_F(TiskStitku, SimpleLabelTemplateFollowsTheChoice)
{
    // Choice 0 picks the 14-per-sheet template and choice 1 the 21-per-sheet one.
    EXPECT_EQ(SouborSablonySimple(0), "simple_14_01.fr3");
    EXPECT_EQ(SouborSablonySimple(1), "simple_21_01.fr3");
    for (int volba : {0, 1}) {
        ZaznamDialogu dialogy;
        MemTable t = TabulkaTiskuSimple();
        auto s = SestavaStitkuSimple(2, [](int r, const QString& p) { return p == "ID" ? QVariant(r + 1) : QVariant(); },
                                     volba, NastaveniTisku{1, 2, {}, false}, vystavce, k, t);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->jmenoSouboru(), kSlozkaSestav + "USERS/" + SouborSablonySimple(volba));
        EXPECT_EQ(s->pocetKopii(), 2);
        // The report is fed from the work table under the dataset name Vazenak.
        EXPECT_TRUE(s->jmenaDatasetu().contains("Vazenak"));
    }
}

TEST_F(TiskStitku, StoredTemplateLoadsAndSavesBackAfterTheQuestionKeepingItsNote)
{
    QFile f(kSlozkaSestav + "USERS/vino_etiketa_01.fr3");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray puvodni = f.readAll();
    // The shipped file's bytes are stored as user report 31, with a name and a note, so the label
    // can load its template from the database.
    rUserReportUdaje ulozene{31, "Etikety sklep", "láhve 0,75"};
    UlozitObsahSablony(*databaze, ulozene, puvodni, 1);

    QVariantMap m = vinnyStitek();
    m["INDEX_REPORT_ZDROJ"] = 2;
    m["NAZEV_SESTAVA"] = QVariant();
    // With source 2, NAZEV_SESTAVA is ignored and cleared here, and ID_REPORT 31 selects the
    // stored template.
    m["ID_REPORT"] = 31;
    MemTable t = TabulkaTiskuVina();
    rUserReportUdaje udaje;
    NastaveniTisku n;
    n.pocetStitku = 24;
    auto s = SestavaStitkuVina(zdroj(m), n, vystavce, k, *databaze, t, udaje);
    ASSERT_NE(s, nullptr);
    // A stored template has no file, so the report's file name becomes "Id ", the ID and the
    // report name. udaje is filled with the stored name.
    EXPECT_EQ(s->jmenoSouboru(), "Id 31 Etikety sklep");
    EXPECT_EQ(udaje.ReportName, "Etikety sklep");
    QTemporaryDir d;
    // The stored bytes lay 24 labels out on 2 pages, the same as the file they came from.
    EXPECT_EQ(s->exportovatPdf(d.filePath("a.pdf")), 2);

    // The designer changed the template: "No" keeps the stored one, "Yes" writes it.
    s->nacistZeSouboru(kSlozkaSestav + "USERS/simple_14_01.fr3");
    const QByteArray zmenena = s->ulozitDoDat();
    ASSERT_NE(zmenena, puvodni);
    const SablonaStitku sablona = SablonaZeZaznamu(zdroj(m));
    // Reads the stored content through a fresh record holding only the ID, so nothing from udaje
    // leaks into the check.
    const auto obsah = [&] {
        rUserReportUdaje u{31, {}, {}};
        return NacistObsahSablony(*databaze, u);
    };
    {
        ZaznamDialogu dialogy;
        dialogy.odpovedi = {Odpoved::Ne};
        // After "No" the function returns false, and the database keeps the original bytes.
        EXPECT_FALSE(UlozitSablonuStitku(*s, sablona, udaje, *databaze, 1));
        EXPECT_EQ(dialogy.texty(), QStringList({"Opravdu uložit změny v tiskové sestavě  do databáze ?"}));
        EXPECT_EQ(obsah(), puvodni);
    }
    {
        ZaznamDialogu dialogy;
        dialogy.odpovedi = {Odpoved::Ano};
        EXPECT_TRUE(UlozitSablonuStitku(*s, sablona, udaje, *databaze, 1));
        EXPECT_EQ(obsah(), zmenena);
        // Saving writes the content only: the stored name and note stay as they were.
        EXPECT_EQ(jedna("SELECT NAZEV_REPORT || '|' || POZNAMKA FROM USER_REPORTS WHERE ID = 31").toString(),
                  "Etikety sklep|láhve 0,75");
    }
}

TEST_F(TiskStitku, SaveAsGoesToAFileInTheUsersFolder)
{
    QTemporaryDir reports;
    const QString slozka = reports.path() + "/";
    QDir().mkpath(slozka + "USERS");
    // The report is loaded from the shipped file, then given a file name inside the temporary
    // folder, so nothing is written over the shipped template.
    sestavy::Sestava s;
    s.nacistZeSouboru(kSlozkaSestav + "USERS/vino_etiketa_01.fr3");
    s.nastavJmenoSouboru(slozka + "USERS/vino_etiketa_01.fr3");
    struct Pripad {
        const char* nazev;
        short zdroj;
        QStringList hlaseni;
        QString navrh;
    };
    // For a file template, the proposed name is the template's file name, with no message. For a
    // database template, a notice says saving goes only to a file, and the proposed name is the
    // report name plus ".fr3" ("Etikety" becomes "Etikety.fr3").
    const Pripad pripady[] = {
        {"file", 1, {}, "vino_etiketa_01.fr3"},
        {"database", 2, {"V této verzi lze ukládat pouze do složky jako soubor, kontaktujte tech. podporu"}, "Etikety.fr3"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        ZaznamDialogu dialogy;
        SablonaStitku sablona{p.zdroj, "vino_etiketa_01.fr3", 31};
        rUserReportUdaje udaje{31, "Etikety", {}};
        QString videnaSlozka, videnyNavrh, videneFiltry;
        const QString cil = slozka + "USERS/kopie_" + p.nazev + ".fr3";
        // The callback stands in for the save dialog: it sees the USERS folder, the proposed name
        // and the filters, and returns the path chosen.
        EXPECT_TRUE(UlozitSablonuStitkuJako(s, sablona, udaje, slozka,
                                            [&](const QString& sl, const QString& navrh, const QString& filtry) {
                                                videnaSlozka = sl;
                                                videnyNavrh = navrh;
                                                videneFiltry = filtry;
                                                return cil;
                                            }));
        EXPECT_EQ(dialogy.texty(), p.hlaseni);
        EXPECT_EQ(videnaSlozka, slozka + "USERS/");
        EXPECT_EQ(videnyNavrh, p.navrh);
        EXPECT_EQ(videneFiltry, "šablona .fr3 (*.fr3);;vše *.* (*.*)");
        EXPECT_TRUE(QFile::exists(cil));
        // Cancelled: nothing written.
        EXPECT_FALSE(UlozitSablonuStitkuJako(s, sablona, udaje, slozka,
                                             [](const QString&, const QString&, const QString&) { return QString(); }));
    }
}

TEST(TiskarnaStitku, APositionNoLongerInstalledFallsBackToTheDefaultWithANotice)
{
    const QStringList tiskarny = {"Kancelář", "Zebra ZD420"};
    struct Pripad {
        int index;
        QString tiskarna;
        bool oznameni;
    };
    // Index 1 and index 0 name installed printers. Index 2 is past the end and -1 is before the
    // start, so both fall back to an empty name (the system default) with a notice that mentions
    // the index.
    for (const Pripad& p : {Pripad{1, "Zebra ZD420", false}, Pripad{0, "Kancelář", false}, Pripad{2, "", true},
                            Pripad{-1, "", true}}) {
        SCOPED_TRACE(p.index);
        ZaznamDialogu dialogy;
        EXPECT_EQ(TiskarnaNaPozici(tiskarny, p.index), p.tiskarna);
        EXPECT_EQ(dialogy.texty(), p.oznameni ? QStringList{TextNahradniTiskarna(p.index)} : QStringList{});
    }
    // No printer at all: no notice about a replacement that does not exist.
    ZaznamDialogu dialogy;
    // With no printers at all there is nothing to fall back to, so the result is empty and no
    // notice is shown.
    EXPECT_EQ(TiskarnaNaPozici({}, 0), QString());
    EXPECT_EQ(dialogy.texty(), QStringList{});
    EXPECT_TRUE(TextNahradniTiskarna(2).contains("výchozí tiskárnu systému"));
}

TEST_F(TiskStitku, PrintCountersKeepTheLastPrintAndTheTotal)
{
    databaze->ProvestPrikaz("INSERT INTO STITKY_UZIV (ID, NAZEV_STITEK) VALUES (5, 'A')");
    databaze->ProvestPrikaz("INSERT INTO STITKY_UZIV (ID, NAZEV_STITEK) VALUES (6, 'B')");
    // Two prints of 24 and then 14: LAST keeps the latest count (14) and ALL adds them up, 24 + 14
    // = 38. The time of the last print is set to now, which is at least CURRENT_DATE.
    ZapsatPocitadlaTisku(*databaze, 5, 24);
    ZapsatPocitadlaTisku(*databaze, 5, 14);
    EXPECT_EQ(jedna("SELECT POCET_PRINT_STITKU_LAST || '/' || POCET_PRINT_STITKU_ALL FROM STITKY_UZIV WHERE ID = 5").toString(),
              "14/38");
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM STITKY_UZIV WHERE ID = 5 AND DATUM_CAS_LAST_TISK >= CURRENT_DATE").toInt(), 1);
    // The other label is untouched.
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM STITKY_UZIV WHERE ID = 6 AND POCET_PRINT_STITKU_ALL IS NULL "
                    "AND DATUM_CAS_LAST_TISK IS NULL").toInt(), 1);
}

TEST_F(TiskStitku, SelectionMarkStatementTakesNumbersOnly)
{
    // A false flag sets USERS_CHECKED to 1 and a true flag sets it to 0, so passing the current
    // state switches it. The ID goes in as a number, so only digits enter the statement.
    EXPECT_EQ(SqlPrepnutiVyberu(7, false), "UPDATE STITEK_SIMPLE SET USERS_CHECKED=1 WHERE ID=7 ");
    EXPECT_EQ(SqlPrepnutiVyberu(12, true), "UPDATE STITEK_SIMPLE SET USERS_CHECKED=0 WHERE ID=12 ");
    databaze->ProvestPrikaz("INSERT INTO STITEK_SIMPLE (ID, TEXT60_01) VALUES (3, 'x')");
    // The same switch carried out on a real row, once each way.
    PrepnoutVyberSimple(*databaze, 3, false);
    EXPECT_EQ(jedna("SELECT USERS_CHECKED FROM STITEK_SIMPLE WHERE ID = 3").toInt(), 1);
    PrepnoutVyberSimple(*databaze, 3, true);
    EXPECT_EQ(jedna("SELECT USERS_CHECKED FROM STITEK_SIMPLE WHERE ID = 3").toInt(), 0);
}

// A template name read from the database stays inside the folder of the label
// templates: a name leading out of it prints nothing and says why, even when
// the file it names exists.
TEST_F(TiskStitku, TemplateNameLeadingOutOfItsFolderIsRefused)
{
    QTemporaryDir reports;
    const QString slozka = reports.path() + "/";
    QDir().mkpath(slozka + "USERS/vlastni");
    // The file escaped to really exists in the report folder, so the refusal below comes from its
    // place, not from a missing file.
    QFile::copy(kSlozkaSestav + "USERS/vino_etiketa_01.fr3", slozka + "vino_mimo.fr3");
    QFile::copy(kSlozkaSestav + "USERS/vino_etiketa_01.fr3", slozka + "USERS/vlastni/vino.fr3");
    k.slozkaSestav = slozka;
    const QString mimo = slozka + "vino_mimo.fr3";
    // These escape the USERS folder by going up, written with forward slashes, with backslashes
    // and through a subfolder. The list then adds an absolute path to the existing file and a
    // Windows-style absolute path.
    const char* const mimoSlozku[] = {"../vino_mimo.fr3", "..\\vino_mimo.fr3", "vlastni/../../vino_mimo.fr3"};
    QStringList nazvy;
    for (const char* n : mimoSlozku) nazvy << QString::fromLatin1(n);
    nazvy << mimo << "C:\\Reports\\vino_mimo.fr3";
    for (const QString& nazev : nazvy) {
        SCOPED_TRACE(nazev.toStdString());
        // CestaSablonyStitku gives no path for any of these names.
        EXPECT_FALSE(CestaSablonyStitku(slozka, nazev).has_value());
        ZaznamDialogu dialogy;
        QVariantMap m = vinnyStitek();
        m["NAZEV_SESTAVA"] = nazev;
        MemTable t = TabulkaTiskuVina();
        rUserReportUdaje udaje;
        EXPECT_EQ(SestavaStitkuVina(zdroj(m), NastaveniTisku{}, vystavce, k, *databaze, t, udaje), nullptr);
        // The message quotes the rejected name and the USERS folder, so the user can see which
        // value in the database needs changing.
        EXPECT_EQ(dialogy.texty(), QStringList{TextSablonaMimoSlozku(nazev, slozka + "USERS/")});
        EXPECT_TRUE(dialogy.texty().value(0).contains(nazev));
    }
    // A subfolder of the templates' folder is inside it.
    ZaznamDialogu dialogy;
    QVariantMap m = vinnyStitek();
    // A name that goes down into a subfolder resolves to a full path under USERS and prints with
    // no message.
    m["NAZEV_SESTAVA"] = "vlastni/vino.fr3";
    MemTable t = TabulkaTiskuVina();
    rUserReportUdaje udaje;
    auto s = SestavaStitkuVina(zdroj(m), NastaveniTisku{}, vystavce, k, *databaze, t, udaje);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->jmenoSouboru(), slozka + "USERS/vlastni/vino.fr3");
    EXPECT_TRUE(dialogy.texty().isEmpty());
}

// A firm whose identity is filled is the first issuer the label lists offer,
// and printing with it names the firm as the producer.
TEST_F(TiskStitku, TheFirmIsOfferedFirstAsTheIssuer)
{
    databaze->ProvestPrikaz("INSERT INTO C_VYSTAVCE (ID, NAZEV_JMENO, OBEC) VALUES (4, 'Vinařství U Kapličky', 'Mikulov')");
    const auto polozky = [&] {
        QStringList out;
        // Each list entry is written as "text=id", so the order and the IDs can be checked
        // together.
        for (const PolozkaVystavce& p : SeznamVystavcuStitku(*databaze)) out << QStringLiteral("%1=%2").arg(p.text).arg(p.id);
        return out;
    };
    // No identity yet: nothing to offer before "Nedefinováno".
    EXPECT_EQ(polozky(), QStringList({"Nedefinováno=0", "Vinařství U Kapličky=4"}));
    rVystavceInfo v;
    // Asking for the firm then fails and leaves the name empty.
    EXPECT_FALSE(NacistVystavceStitku(*databaze, kIdVystavceFirma, v));
    EXPECT_TRUE(v.VystavceObchodniJmeno.isEmpty());

    // With the identity in row 1 of PARAM_GLOBAL filled, the firm heads the list with ID -1 and
    // its name marked as the own firm.
    databaze->ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství Novák', IU_ICO = '25596641', "
                            "IU_ULICE = 'Sklepní 12', IU_OBEC = 'Velké Bílovice', IU_PSC = '691 02' WHERE ID = 1");
    EXPECT_EQ(polozky(), QStringList({"Vinařství Novák (vlastní firma)=-1", "Nedefinováno=0", "Vinařství U Kapličky=4"}));
    ASSERT_TRUE(NacistVystavceStitku(*databaze, kIdVystavceFirma, v));
    EXPECT_EQ(v.VystavceObchodniJmeno, "Vinařství Novák");
    EXPECT_EQ(v.VystavceICO, "25596641");
    EXPECT_EQ(v.VystavceUlice, "Sklepní 12");
    EXPECT_EQ(v.VystavcePSC + " " + v.VystavceObec, "691 02 Velké Bílovice");
    // A codebook issuer reads as before.
    ASSERT_TRUE(NacistVystavceStitku(*databaze, 4, v));
    EXPECT_EQ(v.VystavceObchodniJmeno, "Vinařství U Kapličky");

    // The label's producer line names the firm.
    ASSERT_TRUE(NacistVystavceStitku(*databaze, kIdVystavceFirma, v));
    MemTable t = TabulkaTiskuVina();
    rUserReportUdaje udaje;
    NastaveniTisku n;
    n.pocetStitku = 1;
    auto s = SestavaStitkuVina(zdroj(vinnyStitek()), n, v, k, *databaze, t, udaje);
    ASSERT_NE(s, nullptr);
    const sestavy::Vystup vystup = sestavy::rozvrhnout(s->data(), *s->data().sablona);
    QStringList texty;
    // Every laid-out element's text on the first page is collected, whatever its kind.
    for (const auto& p : vystup.stranky.at(0).prvky) texty << p.text;
    // The producer line is "Výrobce: ", then the name, street, and postcode with town, separated
    // by commas.
    EXPECT_TRUE(texty.contains("Výrobce: Vinařství Novák, Sklepní 12, 691 02 Velké Bílovice")) << texty.join("|").toStdString();
}

// Printing a label is no edit of it: the counters alone keep its change
// stamp, every other column moves it, and an edit keeps the counters the
// prints stored (an older copy of them cannot bring them back).
TEST_F(TiskStitku, PrintCountersStayOutOfTheChangeStamp)
{
    databaze->ProvestPrikaz("INSERT INTO STITKY_UZIV (ID, NAZEV_STITEK) VALUES (5, 'A')");
    // The update after the insert gives the stamp a value. The assertion below requires that value
    // before the rest of the test can compare against it.
    databaze->ProvestPrikaz("UPDATE STITKY_UZIV SET NAZEV_STITEK = 'B' WHERE ID = 5");
    const auto razitko = [&] { return jedna("SELECT CASOVE_RAZITKO_ZMENA FROM STITKY_UZIV WHERE ID = 5").toDateTime(); };
    const QDateTime pred = razitko();
    ASSERT_TRUE(pred.isValid());
    // Writing the counters leaves the change stamp exactly as it was.
    ZapsatPocitadlaTisku(*databaze, 5, 24);
    EXPECT_EQ(razitko(), pred);
    EXPECT_EQ(jedna("SELECT POCET_PRINT_STITKU_ALL FROM STITKY_UZIV WHERE ID = 5").toInt(), 24);

    // Exactly three columns stay out of the stamp: the time of the last print and the two
    // counters.
    const QStringList mimo = SloupceMimoRazitko("STITKY_UZIV");
    EXPECT_EQ(mimo, QStringList({"DATUM_CAS_LAST_TISK", "POCET_PRINT_STITKU_LAST", "POCET_PRINT_STITKU_ALL"}));
    // Every other column of the label moves the stamp.
    for (const DefinicePole& p : Katalog::tabulka("STITKY_UZIV").pole) {
        const QString sloupec = QLatin1String(p.nazev);
        if (mimo.contains(sloupec) || sloupec == "CASOVE_RAZITKO_ZMENA" || sloupec == "ID") continue;
        SCOPED_TRACE(sloupec.toStdString());
        QString hodnota;
        switch (p.typ) {
        case TypPole::Text: hodnota = "'x" + sloupec.left(3) + "'"; break;
        case TypPole::Stamp: hodnota = "TIMESTAMP '2024-03-01 10:00:00'"; break;
        default: hodnota = "1"; break;
        }
        const QDateTime predtim = razitko();
        // The same statement also sets the total to 0, yet the total stays at 24: an edit cannot
        // overwrite what the prints stored.
        databaze->ProvestPrikaz(QStringLiteral("UPDATE STITKY_UZIV SET %1 = %2, POCET_PRINT_STITKU_ALL = 0 WHERE ID = 5")
                                    .arg(sloupec, hodnota));
        // The stamp has to rise strictly on each round, not merely stay valid.
        EXPECT_GT(razitko(), predtim);
        // The edit kept the counters.
        EXPECT_EQ(jedna("SELECT POCET_PRINT_STITKU_ALL FROM STITKY_UZIV WHERE ID = 5").toInt(), 24);
    }
    // Counters written back from an older copy of the record are no print.
    const QDateTime predtim = razitko();
    // Writing 10 into both counters directly is treated as stale data: they stay at 24/24 (LAST is
    // 24 from the single print) and the stamp does not move.
    databaze->ProvestPrikaz("UPDATE STITKY_UZIV SET POCET_PRINT_STITKU_ALL = 10, POCET_PRINT_STITKU_LAST = 10 WHERE ID = 5");
    EXPECT_EQ(jedna("SELECT POCET_PRINT_STITKU_LAST || '/' || POCET_PRINT_STITKU_ALL FROM STITKY_UZIV WHERE ID = 5").toString(),
              "24/24");
    EXPECT_EQ(razitko(), predtim);
}

// Two workstations on the server: one prints a label while the other has it
// open in its editor; the editor's save goes through, and the print's
// counters stay.
TEST(SdileneStitky, PrintingALabelDoesNotRefuseAnotherWorkstationsEdit)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    // Two separate connections stand for two workstations on the same server database.
    fb::Spojeni prvni(server.parametry()), druhe(server.parametry());
    const Databaze upravy(prvni), tisk(druhe);

    MemTable novy = MemTable::proTabulku("STITKY_UZIV");
    novy.otevrit();
    novy.pridat();
    novy.nastavit("NAZEV_VYROBEK_1", "Ryzlink rýnský");
    novy.ulozit();
    // The new record gets its ID before it is saved, and the ID is read back afterwards for the
    // queries.
    PriraditKlic(upravy, novy, "STITKY_UZIV");
    upravy.UlozitZaznam(novy, "STITKY_UZIV");
    const qint64 id = novy.cislo("ID");

    // The first workstation opens the label for editing...
    MemTable zaznam = MemTable::proTabulku("STITKY_UZIV");
    // The first workstation holds this loaded copy while the second one prints.
    upravy.NacistZaznam(zaznam, "SELECT * FROM STITKY_UZIV WHERE ID = :ID", {{"ID", id}});
    // ...the second prints it twice meanwhile...
    ZapsatPocitadlaTisku(tisk, id, 24);
    ZapsatPocitadlaTisku(tisk, id, 14);
    // ...and the first saves its edit.
    zaznam.upravit();
    zaznam.nastavit("NAZEV_VYROBEK_2", "pozdní sběr");
    // The counters changed under the open copy, but the save is not refused, and the result keeps
    // the edit together with 14 and 38.
    EXPECT_NO_THROW(upravy.UlozitZaznam(zaznam, "STITKY_UZIV"));
    fb::Spojeni kontrola(server.parametry());
    EXPECT_EQ(JednaHodnota(kontrola, "SELECT NAZEV_VYROBEK_2 || '|' || POCET_PRINT_STITKU_LAST || '|' || POCET_PRINT_STITKU_ALL "
                                     "FROM STITKY_UZIV WHERE ID = :ID", {{"ID", id}})
                  .toString(),
              "pozdní sběr|14|38");
    // An edit on the second workstation after that is still a conflict.
    MemTable stary = MemTable::proTabulku("STITKY_UZIV");
    // The second workstation loads a copy, and then the first saves a real edit. The second copy
    // is now stale in a column that counts, so its save throws ChybaSoubehu.
    tisk.NacistZaznam(stary, "SELECT * FROM STITKY_UZIV WHERE ID = :ID", {{"ID", id}});
    zaznam.upravit();
    zaznam.nastavit("NAZEV_VYROBEK_3", "bílé suché");
    upravy.UlozitZaznam(zaznam, "STITKY_UZIV");
    stary.upravit();
    stary.nastavit("NAZEV_VYROBEK_3", "bílé polosuché");
    EXPECT_THROW(tisk.UlozitZaznam(stary, "STITKY_UZIV"), ChybaSoubehu);
}

TEST(NastaveniStitkuIni, OnlyValuesReadOrChangedAreWritten)
{
    QTemporaryDir d;
    const QString slozka = d.path() + "/";
    // The lines end in CRLF, and the byte comparison below shows the file is left untouched down
    // to its line ends.
    const QByteArray puvodni = "[STITKY]\r\nINDEX_TISKARNA=3\r\nLAST_ID_VYSTAVCE=7\r\n";
    const auto zapsatSoubor = [&] {
        QFile f(slozka + "nastaveni.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(puvodni);
    };
    const auto obsah = [&] {
        QFile f(slozka + "nastaveni.ini");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    // Never read, never changed: the file stays byte for byte.
    zapsatSoubor();
    // A default, never-read set of settings writes nothing that changes the file.
    EXPECT_TRUE(ZapsatNastaveniStitku(slozka, TNastaveniStitku{}));
    EXPECT_EQ(obsah(), puvodni);
    // Never read, the printer changed: only the printer is written.
    TNastaveniStitku n;
    // A changed printer is written on its own: reading back gives printer 1, and the issuer 7
    // already in the file survives.
    n.nastavTiskarnu(1);
    EXPECT_TRUE(ZapsatNastaveniStitku(slozka, n));
    TNastaveniStitku precteno = NacistNastaveniStitku(slozka);
    EXPECT_EQ(precteno.IndexTiskarna, 1);
    EXPECT_EQ(precteno.LastIdVystavce, 7);
    // Read and changed: both go back.
    precteno.nastavVystavce(2);
    EXPECT_TRUE(ZapsatNastaveniStitku(slozka, precteno));
    const TNastaveniStitku znovu = NacistNastaveniStitku(slozka);
    EXPECT_EQ(znovu.IndexTiskarna, 1);
    EXPECT_EQ(znovu.LastIdVystavce, 2);
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display, Qt falls back to offscreen rendering so reports can be laid out and
    // exported. A platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before anything paints. It is created before gtest reads
    // the arguments, so Qt takes out the options it knows first.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
