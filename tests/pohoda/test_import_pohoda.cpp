// The Pohoda link on real files and a real database copy: hand-made export
// packages (Windows-1250 with CR LF, one in UTF-8, one with other prefixes)
// read into the memory tables, written through the database procedures, and
// summed by the overview procedure.

#include "TestDb.h"
#include "test_tisk_zaznam.h"
#include "data/Databaze.h"
#include "framework/KratkeDatum.h"
#include "maintenance/DruhDokladuPohoda.h"
#include "pohoda/ImportPohoda.h"
#include "pohoda/PrehledPohoda.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pohoda;

namespace {

// Full path of a fixture file in the pohoda subfolder of the fixtures folder.
QString fixture(const char* jmeno) { return QStringLiteral(KORBATO_FIXTURES "/pohoda/") + QLatin1String(jmeno); }

// Three decimals make quantities comparable as text, e.g. 24.5 gives "24.500"; an absent value
// gives "null".
QString dec(const std::optional<Decimal>& d) { return d ? d->rescaled(3).toString() : QStringLiteral("null"); }

// One movement row as a line of text: id|date|number|partner|ico|text|kind|item|qty|unit|store|card.
QString radek(const PohybPohoda& r)
{
    // Header fields are read through r.doklad, so all items of one document show the same date,
    // number, partner, ICO, text and kind; an absent ID prints as "null".
    return QStringList{r.ID ? QString::number(*r.ID) : QStringLiteral("null"),
                       r.doklad->DatumDoklad.toString(Qt::ISODate),
                       r.doklad->CisloDoklad,
                       r.doklad->NazevDodOdb,
                       r.doklad->ICO,
                       r.doklad->PriText,
                       QString::number(r.doklad->DrPoh),
                       r.NazevSkladPolozka,
                       dec(r.MnozstviPolozek),
                       r.Mj,
                       r.SkladNazev,
                       QString::number(r.IdStockItem)}
        .join(u'|');
}

// The rows of one table as lines, in table order.
QStringList radky(const RadkyPohybu& t)
{
    QStringList l;
    for (const PohybPohoda& r : t) l << radek(r);
    return l;
}

// Reads five fixture files in a fixed order into one set of tables; issues and both invoice files
// land in MemTaVydejky, so the file order sets the row order there.
TabulkyPohoda nactiVse()
{
    TabulkyPohoda t;
    // Stock cards first; the expected movement rows carry the card ids 101 to 103 that zasoby.xml
    // defines.
    NacistSoubor(DruhSouboru::SkladoveKarty, fixture("zasoby.xml"), t);
    NacistSoubor(DruhSouboru::Prijemky, fixture("prijemky.xml"), t);
    NacistSoubor(DruhSouboru::Vydejky, fixture("vydejky.xml"), t);
    NacistSoubor(DruhSouboru::FakturyVydane, fixture("faktury.xml"), t);
    NacistSoubor(DruhSouboru::FakturyVydane, fixture("faktury_utf8.xml"), t);
    return t;
}

// One item of a hand-made package: each item is a document of its own.
struct PolozkaBalicku {
    const char* cislo;      // document number
    const char* datum;
    const char* id;         // item id
    const char* karta;      // stock card id
    const char* mnozstvi;   // as the file holds it
    const char* text;
};

// A package of receipts, issues or invoices in UTF-8 with the usual prefixes.
QString zapsatBalicek(const QTemporaryDir& dir, const char* jmeno, DruhSouboru druh,
                      std::initializer_list<PolozkaBalicku> polozky)
{
    // Element prefix, list element and document element of one kind of package.
    struct Nazvy {
        const char* prefix;
        const char* seznam;
        const char* doklad;
    };
    // Every kind other than receipts and issues gets the invoice names, SkladoveKarty included.
    const Nazvy n = druh == DruhSouboru::Prijemky ? Nazvy{"pri", "listPrijemka", "prijemka"}
                    : druh == DruhSouboru::Vydejky ? Nazvy{"vyd", "listVydejka", "vydejka"}
                                                   : Nazvy{"inv", "listInvoice", "invoice"};
    const QString p = QLatin1String(n.prefix), d = QLatin1String(n.doklad);
    // Binds each prefix to the namespace that NamespacePohoda gives for it, so the reader resolves
    // elements by namespace.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<rsp:responsePack xmlns:rsp=\"%1\" xmlns:lst=\"%2\" xmlns:%3=\"%4\" xmlns:typ=\"%5\">"
                                 "<rsp:responsePackItem><lst:%6>")
                      .arg(NamespacePohoda("rsp"), NamespacePohoda("lst"), p, NamespacePohoda(p), NamespacePohoda("typ"),
                           QLatin1String(n.seznam));
    for (const PolozkaBalicku& x : polozky) {
        // Each item becomes a whole document of its own: the number fills both the number and the
        // header text "Doklad <number>", and the quantity is inserted as given, so tests can pass
        // text that is not a number.
        xml += QStringLiteral("<lst:%1><%2:%3Header><%2:number><typ:numberRequested>%4</typ:numberRequested></%2:number>"
                              "<%2:date>%5</%2:date><%2:text>Doklad %4</%2:text></%2:%3Header>"
                              "<%2:%3Detail><%2:%3Item><%2:id>%6</%2:id><%2:text>%7</%2:text>"
                              "<%2:quantity>%8</%2:quantity><%2:unit>ks</%2:unit><%2:stockItem>"
                              "<typ:store><typ:ids>Sklad vína</typ:ids></typ:store>"
                              "<typ:stockItem><typ:id>%9</typ:id></typ:stockItem></%2:stockItem></%2:%3Item>"
                              "</%2:%3Detail></lst:%1>")
                   .arg(d, p, d,
                        QString::fromUtf8(x.cislo), QLatin1String(x.datum), QLatin1String(x.id),
                        QString::fromUtf8(x.text), QString::fromUtf8(x.mnozstvi), QLatin1String(x.karta));
    }
    // Closes the list element opened in the header, with the same name.
    xml += QStringLiteral("</lst:%1></rsp:responsePackItem></rsp:responsePack>\n").arg(QLatin1String(n.seznam));
    const QString cesta = dir.filePath(QLatin1String(jmeno));
    QFile f(cesta);
    // A throw rather than ASSERT, since gtest's ASSERT macros can only return from functions that
    // return void.
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the package");
    // Written as UTF-8 to match the encoding the header declares.
    f.write(xml.toUtf8());
    return cesta;
}

// The four receipt rows from prijemky.xml: two opening-stock items of kind 1 and two items of one
// purchase of kind 10. Three tests compare against them, including the ones that read a broken
// file.
const QStringList kPrijemky = {
    "11|2024-01-01|P24001|||Počáteční stav zásob|1|Ryzlink vlašský 2022|120.000|ks|Sklad vína|101",
    "12|2024-01-01|P24001|||Počáteční stav zásob|1|Müller Thurgau 2023|60.000|ks|Sklad vína|102",
    "13|2024-02-29|P24002|Vinařství Šťastný s.r.o.|25512345|Nákup lahví a krabic|10|Dárková krabice|50.000|ks|Obaly|103",
    "15|2024-02-29|P24002|Vinařství Šťastný s.r.o.|25512345|Nákup lahví a krabic|10|Ryzlink vlašský 2022|24.500|ks|"
    "Sklad vína|101",
};

} // namespace

// ---------------------------------------------------------------- reading

TEST(PohodaCteni, RealShapedPackagesFillTheThreeTables)
{
    // All five fixture files, read as nactiVse does.
    const TabulkyPohoda t = nactiVse();

    // The opening-stock receipt gives kind 1; "Doprava" has no stock card.
    EXPECT_EQ(radky(t.MemTaPrijemky), kPrijemky);
    // Issues written with other prefixes, then both invoice files (the second
    // in UTF-8); the note line and the invoice's text line are skipped.
    EXPECT_EQ(radky(t.MemTaVydejky),
              QStringList({
                  "21|2024-02-10|V24001|Restaurace U Sklepa|12345678|Výdej na akci|10|Ryzlink vlašský 2022|6.000|ks|"
                  "Sklad vína|101",
                  "23|2024-03-01|V24002|Jan Novák||Výdej|10|Müller Thurgau 2023|12.000|ks|Sklad vína|102",
                  "31|2024-02-15|FV24001|Vinotéka Znojmo|87654321|Fakturujeme Vám víno|10|Ryzlink vlašský 2022|"
                  "12.000|ks|Sklad vína|101",
                  "33|2024-02-15|FV24001|Vinotéka Znojmo|87654321|Fakturujeme Vám víno|10|Dárková krabice|5.000|ks|"
                  "Obaly|103",
                  "34|2024-02-20|FV24002|Hotel Pálava|11223344|Faktura|10|Müller Thurgau 2023|3.000|ks|Sklad vína|102",
              }));

    // The card without a number is left out; a long name is cut to 60.
    ASSERT_EQ(t.MemTaSklKarty.size(), 3u);
    // Expected fields of one stock card; the code fills both CarovyKod and KodKarta.
    struct Karta {
        qint32 id;
        const char* nazev;
        const char* objem;
        const char* sklad;
        const char* kod;
    };
    // The third card has no volume, hence "null"; the second name ends with a space because it is
    // cut at character 60.
    const Karta ocekavane[] = {
        {101, "Ryzlink vlašský 2022 pozdní sběr", "0.750", "Sklad vína", "8594000000101"},
        {102, "Müller Thurgau 2023 kabinetní víno, suché, bílé, z vinařské ", "0.750", "Sklad vína", "8594000000102"},
        {103, "Dárková krabice na dvě láhve", "null", "Obaly", "KRAB2"},
    };
    // SCOPED_TRACE names the card index in any failure message.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const KartaPohoda& k = t.MemTaSklKarty[i];
        EXPECT_EQ(k.IdStockItem, ocekavane[i].id);
        EXPECT_EQ(k.NazevSkladPolozka, QString::fromUtf8(ocekavane[i].nazev));
        EXPECT_EQ(dec(k.Objem), ocekavane[i].objem);
        EXPECT_EQ(k.Mj, "ks");
        EXPECT_EQ(k.SkladNazev, QString::fromUtf8(ocekavane[i].sklad));
        EXPECT_EQ(k.CarovyKod, ocekavane[i].kod);
        EXPECT_EQ(k.KodKarta, ocekavane[i].kod);
    }
    // A cut counts characters, not bytes: the accented name keeps exactly 60.
    EXPECT_EQ(t.MemTaSklKarty[1].NazevSkladPolozka.size(), 60);
}

TEST(PohodaCteni, TextsAreCutToTheirFieldsAndRepeatedReadsAppend)
{
    // The file lives only as long as this test.
    QTemporaryDir dir;
    // A receipt whose texts are all longer than their fields.
    const QString dlouhy(80, u'Ž');
    // The declared encoding is Windows-1250 with CR LF line ends, so the reader must take the
    // encoding from the declaration rather than assume UTF-8.
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n"
        "<rsp:responsePack xmlns:rsp=\"%1\" xmlns:lst=\"%2\" xmlns:pri=\"%3\" xmlns:typ=\"%4\">"
        "<rsp:responsePackItem><lst:listPrijemka><lst:prijemka><pri:prijemkaHeader>"
        "<pri:number><typ:numberRequested>%5</typ:numberRequested></pri:number><pri:date>2024-05-06</pri:date>"
        "<pri:text>%5</pri:text><pri:partnerIdentity><typ:address><typ:company>%5</typ:company>"
        "<typ:ico>%5</typ:ico></typ:address></pri:partnerIdentity></pri:prijemkaHeader>"
        "<pri:prijemkaDetail><pri:prijemkaItem><pri:id>1</pri:id><pri:text>%5</pri:text><pri:unit>%5</pri:unit>"
        "<pri:quantity>2</pri:quantity><pri:stockItem><typ:store><typ:ids>%5</typ:ids></typ:store>"
        "<typ:stockItem><typ:id>7</typ:id></typ:stockItem></pri:stockItem></pri:prijemkaItem></pri:prijemkaDetail>"
        "</lst:prijemka></lst:listPrijemka></rsp:responsePackItem></rsp:responsePack>\r\n")
                      .arg(NamespacePohoda("rsp"), NamespacePohoda("lst"), NamespacePohoda("pri"),
                           NamespacePohoda("typ"), dlouhy);
    const QString cesta = dir.filePath("dlouhe.xml");
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Windows-1250 bytes of the text: Ž is 0x8E.
    QByteArray bajty = xml.toUtf8().replace(QString(u'Ž').toUtf8(), QByteArray("\x8E"));
    f.write(bajty);
    f.close();

    TabulkyPohoda t;
    // NacistSoubor returns the number of items read, here one.
    ASSERT_EQ(NacistSoubor(DruhSouboru::Prijemky, cesta, t), 1);
    const PohybPohoda& r = t.MemTaPrijemky[0];
    struct Pole {
        const char* jmeno;
        QString hodnota;
        int delka;
    };
    // Field limits: number 30, partner 60, ICO 10, header text 60, item name 60, unit 5, store 40;
    // each value keeps its first characters up to that limit.
    for (const Pole& p : {Pole{"CisloDoklad", r.doklad->CisloDoklad, 30}, Pole{"NazevDodOdb", r.doklad->NazevDodOdb, 60},
                          Pole{"ICO", r.doklad->ICO, 10}, Pole{"PriText", r.doklad->PriText, 60},
                          Pole{"NazevSkladPolozka", r.NazevSkladPolozka, 60}, Pole{"Mj", r.Mj, 5},
                          Pole{"SkladNazev", r.SkladNazev, 40}}) {
        SCOPED_TRACE(p.jmeno);
        EXPECT_EQ(p.hodnota, QString(p.delka, u'Ž'));
    }
    // A second read appends.
    ASSERT_EQ(NacistSoubor(DruhSouboru::Prijemky, cesta, t), 1);
    // The table holds two rows, so a read adds to the tables instead of replacing them.
    EXPECT_EQ(t.MemTaPrijemky.size(), 2u);
}

TEST(PohodaCteni, AMalformedFileKeepsTheRowsReadBeforeTheFault)
{
    TabulkyPohoda t;
    try {
        // A broken file must throw; reaching FAIL means it was read as if whole.
        NacistSoubor(DruhSouboru::Prijemky, fixture("poskozeny.xml"), t);
        FAIL() << "a malformed file was read";
    } catch (const ChybaSouboruPohoda& e) {
        // The exception's message names the file that broke.
        EXPECT_TRUE(e.zprava().contains("poskozeny.xml")) << e.zprava().toStdString();
    }
    // The two whole documents before the broken one.
    EXPECT_EQ(radky(t.MemTaPrijemky), kPrijemky);
}

TEST(PohodaCteni, AFileOfAnotherKindOrMissingIsRefused)
{
    struct Pripad {
        DruhSouboru druh;
        const char* soubor;
    };
    // Two files of the wrong kind and one that does not exist; each must be refused.
    for (const Pripad& p : {Pripad{DruhSouboru::Vydejky, "prijemky.xml"},
                            Pripad{DruhSouboru::SkladoveKarty, "faktury.xml"},
                            Pripad{DruhSouboru::FakturyVydane, "zadny.xml"}}) {
        SCOPED_TRACE(p.soubor);
        TabulkyPohoda t;
        EXPECT_THROW(NacistSoubor(p.druh, fixture(p.soubor), t), ChybaSouboruPohoda);
        // A refused file adds no row to any of the three tables.
        EXPECT_TRUE(t.MemTaPrijemky.empty() && t.MemTaVydejky.empty() && t.MemTaSklKarty.empty());
    }
}

TEST(PohodaCteni, DatesKindsAndTimesReadAsTheJournalShowsThem)
{
    struct Datum {
        const char* text;
        QDate ocekavane;
    };
    // Only zero-padded ISO dates are taken, with any time part ignored; an impossible day, another
    // format, a missing pad, an empty text or month 13 give a null QDate.
    for (const Datum& d : {Datum{"2024-02-29", QDate(2024, 2, 29)}, Datum{"2024-03-05T10:00:00", QDate(2024, 3, 5)},
                           Datum{"2023-02-29", QDate()}, Datum{"05.03.2024", QDate()}, Datum{"2024-3-5", QDate()},
                           Datum{"", QDate()}, Datum{"2024-13-01", QDate()}}) {
        SCOPED_TRACE(d.text);
        EXPECT_EQ(DatumDokladu(QString::fromUtf8(d.text)), d.ocekavane);
    }
    struct Druh {
        const char* text;
        int druh;
    };
    // Kind 1 comes from text containing "Počáteční" anywhere, matched with case, so the lowercase
    // word gives the usual kind 10, as does an empty text.
    for (const Druh& d : {Druh{"Počáteční stav", 1}, Druh{"Převod - Počáteční zásoba 2024", 1}, Druh{"počáteční", 10},
                          Druh{"Nákup", 10}, Druh{"", 10}}) {
        SCOPED_TRACE(d.text);
        EXPECT_EQ(DruhPohybu(QString::fromUtf8(d.text)), d.druh);
    }
    // Times are in milliseconds with a leading space and groups of three digits split by spaces,
    // e.g. 1234567 gives " 1 234 567 msec".
    EXPECT_EQ(FormatCasu(0), " 0 msec");
    EXPECT_EQ(FormatCasu(999), " 999 msec");
    EXPECT_EQ(FormatCasu(1234), " 1 234 msec");
    EXPECT_EQ(FormatCasu(1234567), " 1 234 567 msec");
}

// ---------------------------------------------------------------- the two steps

class PohodaKroky : public ::testing::Test {
protected:
    // Each test gets a connected test database, a dialog record, all five fixture files, and
    // callbacks that collect journal lines, clear the journal, and log every enable or disable of
    // the commands.
    void SetUp() override
    {
        spojeni = db.pripojit();
        // Dialogs go into zaznam instead of appearing; TearDown unhooks it, since zaznam dies with
        // the fixture.
        nastavDialogy(&zaznam);
        imp.soubory = {fixture("zasoby.xml"), fixture("prijemky.xml"), fixture("vydejky.xml"), fixture("faktury.xml"),
                       fixture("faktury_utf8.xml")};
        imp.zapsatDoDeniku = [this](const QString& r) { denik << r; };
        imp.vymazatDenik = [this] { denik.clear(); };
        imp.povolitPrikazy = [this](bool a) { prikazy << a; };
    }
    void TearDown() override { nastavDialogy(nullptr); }

    // Each recorded dialog as "title: text", in call order.
    QStringList zpravy() const
    {
        QStringList l;
        for (const auto& v : zaznam.volani) l << v.titulek + ": " + v.text;
        return l;
    }
    // One column of a query's result as text, via the fixture's connection.
    QStringList sloupec(const QString& sql) { return SloupecHodnot(*spojeni, sql); }

    TestDb db;
    std::unique_ptr<fb::Spojeni> spojeni;
    ZaznamDialogu zaznam;
    ImportPohoda imp;
    QStringList denik;
    QList<bool> prikazy;
};

TEST_F(PohodaKroky, TheCompleteImportLogsEachFileAndMissingOnes)
{
    // Two files are missing: the issues and the second invoice file.
    imp.soubory.Vydejka = fixture("neni.xml");
    imp.soubory.FakturaVydana2 = fixture("take_neni.xml");
    // A line left from before; KompletniImport clears the journal first, so four lines remain, not
    // five.
    denik << "z minula";
    ASSERT_TRUE(imp.KompletniImport());
    // Cards, receipts, the missing issue file, invoices; the missing second invoice file adds no
    // line.
    ASSERT_EQ(denik.size(), 4);
    EXPECT_TRUE(denik[0].startsWith(fixture("zasoby.xml") + " - čas zpracování sklad.karet ")) << denik[0].toStdString();
    EXPECT_TRUE(denik[1].startsWith(fixture("prijemky.xml") + " - čas zpracování příjemek "));
    // The missing file's line ends with two spaces.
    EXPECT_EQ(denik[2], "Soubor výdejek nebyl nalezen - " + fixture("neni.xml") + "  ");
    EXPECT_TRUE(denik[3].startsWith(fixture("faktury.xml") + " - čas zpracování vydaných faktur "));
    EXPECT_TRUE(denik[3].endsWith(" msec"));
    EXPECT_EQ(zpravy(), QStringList({"Korbato 2019: Import je dokončen, nyní můžete data zpracovat "}));
    // Commands are disabled for the import and enabled again at its end.
    EXPECT_EQ(prikazy, QList<bool>({false, true}));
    EXPECT_EQ(imp.tabulky.MemTaPrijemky.size(), 4u);
    // Only faktury.xml filled the issue table: its two items, ids 31 and 33.
    EXPECT_EQ(imp.tabulky.MemTaVydejky.size(), 2u);
    EXPECT_EQ(imp.tabulky.MemTaSklKarty.size(), 3u);
}

TEST_F(PohodaKroky, AMalformedFileShowsTheMessageAndEndsTheImport)
{
    // The receipt file is broken, so the import stops after the rows read before the fault.
    imp.soubory.Prijemka = fixture("poskozeny.xml");
    EXPECT_FALSE(imp.KompletniImport());
    const QStringList z = zpravy();
    // Two boxes: the import's own message and the error handler's.
    ASSERT_EQ(z.size(), 2);
    // The first box names the file.
    EXPECT_EQ(z[0], "Chyba: Nastal problém při zpracování XML souboru, zkontrolujte zda máte správný soubor " +
                        fixture("poskozeny.xml"));
    EXPECT_TRUE(z[1].contains("poskozeny.xml")) << z[1].toStdString();   // the error handler
    // The receipts read so far stay; the files after it are not read, and the
    // journal names every file not read whole.
    EXPECT_EQ(radky(imp.tabulky.MemTaPrijemky), kPrijemky);
    EXPECT_TRUE(imp.tabulky.MemTaVydejky.empty());
    // Files not read whole: the broken one and every file after it; zasoby.xml, read before it, is
    // not among them.
    const QStringList neuplne = {fixture("poskozeny.xml"), fixture("vydejky.xml"), fixture("faktury.xml"),
                                 fixture("faktury_utf8.xml")};
    EXPECT_EQ(imp.neuplneSoubory(), neuplne);
    // Each file skipped after the fault gets its own journal line.
    EXPECT_TRUE(denik.contains(fixture("vydejky.xml") + " - nenačten, import byl přerušen")) << denik.join("\n").toStdString();
    // The closing line lists the same files, joined by ", ".
    EXPECT_EQ(denik.last(), "Import ze souborů nebyl úplný, neúplně načtené soubory: " + neuplne.join(", "));
    // The commands are enabled again even when the import fails.
    EXPECT_EQ(prikazy, QList<bool>({false, true}));
}

// Pohoda numbers the items of each kind of document on its own: an issue-note
// item and an invoice item may share their id, date and stock card.
TEST_F(PohodaKroky, AnIssueAndAnInvoiceItemSharingTheirIdDateAndCardStayTwoMovements)
{
    QTemporaryDir dir;
    // Receipt 30, issue 6 and invoice 4 pieces, all item id 7, on the same date and card 101.
    imp.soubory.Prijemka = zapsatBalicek(dir, "prijemky.xml", DruhSouboru::Prijemky,
                                         {{"P1", "2024-02-10", "7", "101", "30", "Ryzlink vlašský 2022"}});
    imp.soubory.Vydejka = zapsatBalicek(dir, "vydejky.xml", DruhSouboru::Vydejky,
                                        {{"V1", "2024-02-10", "7", "101", "6", "Ryzlink vlašský 2022"}});
    imp.soubory.FakturaVydana = zapsatBalicek(dir, "faktury.xml", DruhSouboru::FakturyVydane,
                                              {{"F1", "2024-02-10", "7", "101", "4", "Ryzlink vlašský 2022"}});
    // The same invoices exported twice are still one movement each.
    imp.soubory.FakturaVydana2 = imp.soubory.FakturaVydana;
    ASSERT_TRUE(imp.KompletniImport());
    // In memory: the issue and the invoice twice.
    ASSERT_EQ(imp.tabulky.MemTaVydejky.size(), 3u);
    // Writing keeps the issue and the invoice apart by kind, while the repeated invoice of the
    // same kind merges into one movement.
    ASSERT_TRUE(imp.ZpracovatZaznamy(*spojeni));

    // DRUH_DOKLAD is 1 for the receipt, 2 for the issue and 3 for the invoice; only the receipt
    // has JETO_PRIJEMKA 1.
    EXPECT_EQ(sloupec("SELECT ID || '|' || DRUH_DOKLAD || '|' || JETO_PRIJEMKA || '|' || MNOZSTVI FROM POHODA_POHYBY "
                      "ORDER BY DRUH_DOKLAD"),
              QStringList({"7|1|1|30.000", "7|2|0|6.000", "7|3|0|4.000"}));
    // The overview counts both issues.
    EXPECT_EQ(sloupec("SELECT MNOZSTVI_PRIJEM || '|' || MNOZSTVI_VYDEJ || '|' || MNOZSTVI_KONEC "
                      "FROM POHODA_NAPOCET_OBDODI_MAIN('2024-02-01', '2024-02-29') WHERE ID_KARTA = 101"),
              QStringList({"30.000|10.000|20.000"}));
}

// A step 1 that did not read every file whole is not followed by a step 2
// that silently replaces the database's data: it asks first, "Ne" preselected.
TEST_F(PohodaKroky, StepTwoAfterAnIncompleteStepOneAsksBeforeReplacingTheData)
{
    QTemporaryDir dir;
    // The five fixture files, restored before each case so each case starts from a complete
    // import.
    const SouboryPohoda cele = imp.soubory;
    // Three issues: "6 ks" and an empty quantity are not numbers, while "2,5" is read as 2.5, as
    // the check after the loop shows.
    const QString spatneMnozstvi =
        zapsatBalicek(dir, "vydejky_mnozstvi.xml", DruhSouboru::Vydejky,
                      {{"V9", "2024-02-12", "71", "101", "6 ks", "Ryzlink vlašský 2022"},
                       {"V10", "2024-02-13", "72", "102", "", "Müller Thurgau 2023"},
                       {"V11", "2024-02-14", "73", "102", "2,5", "Müller Thurgau 2023"}});
    const QString pohyby = "SELECT ID || '|' || MNOZSTVI FROM POHODA_POHYBY ORDER BY ID";
    struct Pripad {
        const char* nazev;
        // Member pointer naming which of the five files a case swaps out.
        QString SouboryPohoda::*soubor;
        QString cesta;
        QStringList neuplne;
        QStringList vDeniku;
    };
    // A broken receipt file (it and every later file are incomplete; the journal names faktury.xml
    // as not read) and a file with bad quantities (only that file is incomplete; the journal names
    // each refused item).
    const Pripad pripady[] = {
        {"a malformed file ends the step part-way", &SouboryPohoda::Prijemka, fixture("poskozeny.xml"),
         {fixture("poskozeny.xml"), fixture("vydejky.xml"), fixture("faktury.xml"), fixture("faktury_utf8.xml")},
         {fixture("faktury.xml") + " - nenačten, import byl přerušen"}},
        {"quantities that are not numbers", &SouboryPohoda::Vydejka, spatneMnozstvi, {spatneMnozstvi},
         {spatneMnozstvi + " - doklad V9, položka „Ryzlink vlašský 2022“ (id 71): množství „6 ks“ není číslo, "
                           "položka nebyla načtena",
          spatneMnozstvi + " - doklad V10, položka „Müller Thurgau 2023“ (id 72): množství „“ není číslo, "
                           "položka nebyla načtena"}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // A complete import in the database; step 2 after it asks nothing.
        imp.tabulky.vyprazdnit();
        imp.soubory = cele;
        ASSERT_TRUE(imp.KompletniImport());
        // A complete step 1 must be followed by a step 2 that asks no yes/no question.
        zaznam.volani.clear();
        ASSERT_TRUE(imp.ZpracovatZaznamy(*spojeni));
        for (const auto& v : zaznam.volani) EXPECT_NE(v.tlacitka, Tlacitka::AnoNe) << v.text.toStdString();
        // The database rows after the complete import, to compare with after the refusal.
        const QStringList pred = sloupec(pohyby);

        imp.tabulky.vyprazdnit();
        // Swaps in the case's file through the member pointer.
        imp.soubory.*p.soubor = p.cesta;
        EXPECT_FALSE(imp.KompletniImport());
        EXPECT_EQ(imp.neuplneSoubory(), p.neuplne);
        for (const QString& r : p.vDeniku) EXPECT_TRUE(denik.contains(r)) << r.toStdString() << "\n" << denik.join("\n").toStdString();
        EXPECT_TRUE(denik.contains("Import ze souborů nebyl úplný, neúplně načtené soubory: " + p.neuplne.join(", ")));

        // The question, answered by its preselected button: nothing changes.
        zaznam.volani.clear();
        // With no answers queued, the question takes its preselected button, Ne.
        zaznam.odpovedi.clear();
        EXPECT_FALSE(imp.ZpracovatZaznamy(*spojeni));
        ASSERT_EQ(zaznam.volani.size(), 1);
        const auto& otazka = zaznam.volani[0];
        EXPECT_EQ(otazka.tlacitka, Tlacitka::AnoNe);
        EXPECT_EQ(otazka.vychozi, Odpoved::Ne);
        EXPECT_TRUE(otazka.text.startsWith("Import ze souborů nebyl úplný")) << otazka.text.toStdString();
        EXPECT_TRUE(otazka.text.endsWith("Přesto nahradit data v databázi?")) << otazka.text.toStdString();
        for (const QString& f : p.neuplne) EXPECT_TRUE(otazka.text.contains(f)) << f.toStdString();
        // Refusing leaves the database rows exactly as the complete import wrote them.
        EXPECT_EQ(sloupec(pohyby), pred);
        EXPECT_EQ(denik.last(), "Zpracování zrušeno, data v databázi zůstala beze změny");

        // "Ano" replaces them with what was read; an item without a readable
        // quantity is not among them.
        zaznam.volani.clear();
        // One queued answer, Ano, so step 2 replaces the data.
        zaznam.odpovedi = {Odpoved::Ano};
        EXPECT_TRUE(imp.ZpracovatZaznamy(*spojeni));
        // The database now holds exactly the movements read, receipts plus issues and invoices.
        const size_t pocet = imp.tabulky.MemTaPrijemky.size() + imp.tabulky.MemTaVydejky.size();
        EXPECT_EQ(size_t(sloupec(pohyby).size()), pocet);
        // Neither refused item (ids 71, 72) nor any row without a quantity reached the database.
        EXPECT_EQ(JednaHodnota(*spojeni, "SELECT COUNT(*) FROM POHODA_POHYBY WHERE ID IN (71, 72) OR MNOZSTVI IS NULL").toInt(), 0);
    }
    // The readable quantity of the same file was taken.
    EXPECT_EQ(sloupec("SELECT ID || '|' || MNOZSTVI FROM POHODA_POHYBY WHERE ID = 73"), QStringList({"73|2.500"}));
}

// A filled stock-card volume that is not a number is named, not taken as "no volume" silently.
TEST(PohodaCteni, AVolumeThatIsNotANumberIsNamed)
{
    QTemporaryDir dir;
    const QString cesta = dir.filePath("zasoby.xml");
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Card 5 has a volume with a comma and a unit; card 6 has an empty volume, which is taken as
    // no volume without a message.
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<rsp:responsePack xmlns:rsp=\"%1\" xmlns:lStk=\"%2\" xmlns:stk=\"%3\">"
                           "<rsp:responsePackItem><lStk:listStock><lStk:stock><stk:stockHeader><stk:id>5</stk:id>"
                           "<stk:name>Frankovka</stk:name><stk:volume>0,75 l</stk:volume></stk:stockHeader></lStk:stock>"
                           "<lStk:stock><stk:stockHeader><stk:id>6</stk:id><stk:name>Krabice</stk:name>"
                           "<stk:volume></stk:volume></stk:stockHeader></lStk:stock>"
                           "</lStk:listStock></rsp:responsePackItem></rsp:responsePack>\n")
                .arg(NamespacePohoda("rsp"), NamespacePohoda("lStk"), NamespacePohoda("stk"))
                .toUtf8());
    f.close();
    TabulkyPohoda t;
    QStringList nenactene;
    // Both cards are read (2); the refused volume is reported through the list given as the fifth
    // argument.
    ASSERT_EQ(NacistSoubor(DruhSouboru::SkladoveKarty, cesta, t, {}, &nenactene), 2);
    EXPECT_EQ(nenactene, QStringList({cesta + " - skladová karta 5 „Frankovka“: objem „0,75 l“ není číslo, karta je "
                                              "načtena bez objemu"}));
    // The card is kept, only without a volume.
    EXPECT_FALSE(t.MemTaSklKarty[0].Objem.has_value());
}

TEST_F(PohodaKroky, StepTwoReplacesBothTablesWithTheImportedRows)
{
    Databaze d(*spojeni);
    // A stale card 999 and a movement using it; step 2 must remove both.
    d.ProvestPrikaz("INSERT INTO POHODA_KARTA (ID_KARTA, NAZEV_POLOZKA) VALUES (999, 'Stará karta')");
    d.ProvestPrikaz("INSERT INTO POHODA_POHYBY (ID, ID_POLOZKA, MNOZSTVI, JETO_PRIJEMKA) VALUES (1, 999, 5, 1)");
    ASSERT_TRUE(imp.KompletniImport());
    ASSERT_TRUE(imp.ZpracovatZaznamy(*spojeni));

    // Volumes come back with four decimals (0.75 as 0.7500); card 103 has none.
    EXPECT_EQ(sloupec("SELECT ID_KARTA || '|' || NAZEV_POLOZKA || '|' || COALESCE(OBJEM, 'null') || '|' || KOD_MJ || '|' "
                      "|| CAROVY_KOD || '|' || SKLAD_NAZEV FROM POHODA_KARTA ORDER BY ID_KARTA"),
              QStringList({"101|Ryzlink vlašský 2022 pozdní sběr|0.7500|ks|8594000000101|Sklad vína",
                           "102|Müller Thurgau 2023 kabinetní víno, suché, bílé, z vinařské |0.7500|ks|8594000000102|"
                           "Sklad vína",
                           "103|Dárková krabice na dvě láhve|null|ks|KRAB2|Obaly"}));
    // Receipts first, by JETO_PRIJEMKA descending; each row's ID_DOKLAD equals its ID, and the
    // stale row with ID 1 is gone.
    EXPECT_EQ(sloupec("SELECT ID || '|' || ID_DOKLAD || '|' || DOKLAD_DATUM || '|' || MNOZSTVI || '|' || DRPOH || '|' "
                      "|| ID_POLOZKA || '|' || JETO_PRIJEMKA || '|' || COALESCE(DOD_ODB_ICO, '') || '|' || "
                      "COALESCE(DOKLAD_TEXT, '') FROM POHODA_POHYBY ORDER BY JETO_PRIJEMKA DESC, ID"),
              QStringList({
                  "11|11|2024-01-01|120.000|1|101|1||Počáteční stav zásob",
                  "12|12|2024-01-01|60.000|1|102|1||Počáteční stav zásob",
                  "13|13|2024-02-29|50.000|10|103|1|25512345|Nákup lahví a krabic",
                  "15|15|2024-02-29|24.500|10|101|1|25512345|Nákup lahví a krabic",
                  "21|21|2024-02-10|6.000|10|101|0|12345678|Výdej na akci",
                  "23|23|2024-03-01|12.000|10|102|0||Výdej",
                  "31|31|2024-02-15|12.000|10|101|0|87654321|Fakturujeme Vám víno",
                  "33|33|2024-02-15|5.000|10|103|0|87654321|Fakturujeme Vám víno",
                  "34|34|2024-02-20|3.000|10|102|0|11223344|Faktura",
              }));
    EXPECT_EQ(zpravy().last(), "Korbato 2019: Zpracování dat dokončeno, tisk sestav najdete v přehledech ");
    // The last five journal lines: deletion time, cards, receipts, one unchecked line, and the
    // closing line.
    const QStringList konec = denik.mid(denik.size() - 5);
    ASSERT_EQ(konec.size(), 5);
    EXPECT_TRUE(konec[0].startsWith("Čas odstranění starých záznamů ")) << konec[0].toStdString();
    EXPECT_TRUE(konec[1].startsWith("Čas zpracování skl. karet "));
    EXPECT_TRUE(konec[2].startsWith("Čas zpracování příjemek "));
    EXPECT_EQ(konec[4], "Zpracování dat dokončeno ");

    // Step 2 again without reading anything empties both tables.
    imp.tabulky.vyprazdnit();
    ASSERT_TRUE(imp.ZpracovatZaznamy(*spojeni));
    EXPECT_EQ(JednaHodnota(*spojeni, "SELECT COUNT(*) FROM POHODA_KARTA").toInt(), 0);
    EXPECT_EQ(JednaHodnota(*spojeni, "SELECT COUNT(*) FROM POHODA_POHYBY").toInt(), 0);
}

TEST_F(PohodaKroky, ADatabaseErrorInStepTwoLeavesThePreviousImportWhole)
{
    ASSERT_TRUE(imp.KompletniImport());
    ASSERT_TRUE(imp.ZpracovatZaznamy(*spojeni));
    // The database state after a good step 2, to compare with after the failed one.
    const QStringList karty = sloupec("SELECT ID_KARTA FROM POHODA_KARTA ORDER BY 1");
    const QStringList pohyby = sloupec("SELECT ID || '/' || MNOZSTVI FROM POHODA_POHYBY ORDER BY 1");
    // Nine movements: four receipts and five issue or invoice items.
    ASSERT_EQ(pohyby.size(), 9);

    // The next import holds an issue the database refuses; by then the old
    // rows were deleted and the cards and receipts written.
    Databaze d(*spojeni);
    d.ProvestPrikaz("CREATE EXCEPTION E_TEST_POHODA 'Pohyb odmítnut'");
    // The trigger refuses any movement whose ID_POLOZKA is 777.
    d.ProvestPrikaz("CREATE TRIGGER T_TEST_POHODA FOR POHODA_POHYBY BEFORE INSERT AS BEGIN "
                    "IF (NEW.ID_POLOZKA = 777) THEN EXCEPTION E_TEST_POHODA; END");
    // Card 777 is added so the cards write without error and the fault comes only from the
    // movement.
    imp.tabulky.MemTaSklKarty.push_back(KartaPohoda{777, "Nová karta", "ks", {}, "Sklad", "", ""});
    // A copy of the first issue moved to card 777 and added at the end of the issues.
    PohybPohoda spatny = imp.tabulky.MemTaVydejky.front();
    spatny.IdStockItem = 777;
    imp.tabulky.MemTaVydejky.push_back(spatny);
    denik.clear();
    zaznam.volani.clear();

    // Step 2 fails, and the old cards and movements are all still there, even though the deletion
    // and the cards ran before the refused insert.
    EXPECT_FALSE(imp.ZpracovatZaznamy(*spojeni));
    EXPECT_EQ(sloupec("SELECT ID_KARTA FROM POHODA_KARTA ORDER BY 1"), karty);
    EXPECT_EQ(sloupec("SELECT ID || '/' || MNOZSTVI FROM POHODA_POHYBY ORDER BY 1"), pohyby);
    // One dialog, carrying the trigger's exception text.
    ASSERT_EQ(zaznam.volani.size(), 1);
    EXPECT_TRUE(zaznam.volani[0].text.contains("Pohyb odmítnut")) << zaznam.volani[0].text.toStdString();
    EXPECT_EQ(denik.last(), "Zpracování dat se nezdařilo, v databázi zůstaly dosavadní záznamy");
    // Even after the error, the last two command calls disable and then enable them again.
    EXPECT_EQ(prikazy.mid(prikazy.size() - 2), QList<bool>({false, true}));
}

// ---------------------------------------------------------------- settings

TEST(PohodaNastaveni, ThePathsLiveInTheUsersSettingsFile)
{
    // Test mode points QStandardPaths at test locations, so the user's own settings folder is
    // never touched.
    QStandardPaths::setTestModeEnabled(true);
    const QString cesta = CestaNastaveniPohoda();
    EXPECT_TRUE(cesta.endsWith("/Korbato 2019/Korbato-nastaveni.ini")) << cesta.toStdString();
    // The folder of the settings file exists once its path has been asked for.
    EXPECT_TRUE(QFileInfo(QFileInfo(cesta).path()).isDir());

    QTemporaryDir dir;
    const QString ini = dir.filePath("Korbato-nastaveni.ini");
    // An accented path checks that the file keeps non-ASCII text.
    const SouboryPohoda s{"/a/zásoby.xml", "/a/p.xml", "/a/v.xml", "/a/f1.xml", "/a/f2.xml"};
    UlozitSouboryPohoda(ini, s);
    const IniSoubor f(ini);
    // Each path is stored in the ImportPohoda section under the name of its field.
    EXPECT_EQ(f.text("ImportPohoda", "SkladKarta"), "/a/zásoby.xml");
    EXPECT_EQ(f.text("ImportPohoda", "FakturaVydana2"), "/a/f2.xml");
    // Reading back yields all five paths unchanged.
    const SouboryPohoda zpet = NacistSouboryPohoda(ini);
    EXPECT_EQ(QStringList({zpet.SkladKarta, zpet.Prijemka, zpet.Vydejka, zpet.FakturaVydana, zpet.FakturaVydana2}),
              QStringList({s.SkladKarta, s.Prijemka, s.Vydejka, s.FakturaVydana, s.FakturaVydana2}));
}

// ---------------------------------------------------------------- overviews

TEST(PohodaPrehled, AMonthRunsFromItsFirstDayToTheEndOfItsLast)
{
    struct Pripad {
        int mesic, rok;
        QDate od, do_;
    };
    // A leap February (29 days), a common one (28), December, and a 30-day month.
    for (const Pripad& p : {Pripad{2, 2024, QDate(2024, 2, 1), QDate(2024, 2, 29)},
                            Pripad{2, 2023, QDate(2023, 2, 1), QDate(2023, 2, 28)},
                            Pripad{12, 2024, QDate(2024, 12, 1), QDate(2024, 12, 31)},
                            Pripad{4, 2025, QDate(2025, 4, 1), QDate(2025, 4, 30)}}) {
        SCOPED_TRACE(p.mesic);
        const auto o = ObdobiMesice(p.mesic, p.rok);
        // A period starts at midnight of the month's first day and ends at 23:59:59 of its last.
        EXPECT_EQ(o.first, QDateTime(p.od, QTime(0, 0)));
        EXPECT_EQ(o.second.date(), p.do_);
        EXPECT_EQ(o.second.time().toString("HH:mm:ss"), "23:59:59");
    }
    // Month names are indexed from 0, so index 1 is February.
    EXPECT_EQ(NazvyMesicu().at(1), "Únor");
    // A January date gives month 2 as the default, while a July date gives 7.
    EXPECT_EQ(VychoziMesic(QDate(2025, 1, 15)), 2);
    EXPECT_EQ(VychoziMesic(QDate(2025, 7, 1)), 7);
}

// Takes the connection, templates, print record and callbacks from the print fixture.
class PohodaPrehledTisk : public ProstrediTisku {};

TEST_F(PohodaPrehledTisk, TheOverviewSumsTheImportedMovementsOfThePeriod)
{
    const TabulkyPohoda t = nactiVse();
    // Writes the tables straight into the database, without the import's steps.
    ZapsatDoDatabaze(*spojeni, t);

    // February of a leap year: the receipt of the 29th counts, the issue of
    // 1 March does not; the opening stock of January is the start.
    const auto unor = ObdobiMesice(2, 2024);
    // Card 101: start 120, in 24.5 (the leap-day receipt), out 6 + 12 = 18, end 126.5, and 126.5 ×
    // 0.75 = 94.875 litres; the 1 March issue is left out. Card 103 has no volume, so no litres.
    QStringList souhrn = SloupecHodnot(
        *spojeni, QStringLiteral("SELECT ID_KARTA || '|' || MNOZSTVI_POCATEK || '|' || MNOZSTVI_PRIJEM || '|' || "
                                 "MNOZSTVI_VYDEJ || '|' || MNOZSTVI_KONEC || '|' || COALESCE(LITRY_KONEC, 'null') "
                                 "FROM POHODA_NAPOCET_OBDODI_MAIN(%1, %2) ORDER BY ID_KARTA")
                      .arg(fb::textovyLiteral(FormatDatum(unor.first.date())),
                           fb::textovyLiteral(FormatDatum(unor.second.date()))));
    EXPECT_EQ(souhrn, QStringList({"101|120.000|24.500|18.000|126.500|94.8750",
                                   "102|60.000|0.000|3.000|57.000|42.7500", "103|0.000|50.000|5.000|45.000|null"}));

    // The print: the option chooses the rows; the period goes in as typed.
    pripravitSablonu(sestavy, "USER/prehled_zasob_poh_02.fr3", "jeden_dataset.fr3");
    int volba = 2;
    // The option callback stands in for the user's choice; -1 cancels.
    k.volbaPrehledu = [&](int) { return volba; };
    TiskPrehledu(kPrehledBezPrepoctu, QDate(2024, 2, 1), QDate(2024, 2, 29), k);
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].nazev, "Přehled o pohybech produktu");
    // The printed period is written as dd.MM.yyyy.
    EXPECT_EQ(VyberKTisku().DatumOd, "01.02.2024");
    EXPECT_EQ(VyberKTisku().DatumDo, "29.02.2024");
    volba = -1;
    TiskPrehledu(kPrehledBezPrepoctu, QDate(2024, 2, 1), QDate(2024, 2, 29), k);
    // The cancelled choice adds no run; the count stays at one.
    EXPECT_EQ(behy.behy.size(), 1u);   // cancelled: nothing printed
    // The print selection is shared state, so it is reset for the tests after this one.
    VyberKTisku() = TVyberKTisku{};
}

// ---------------------------------------------------------------- an older database

namespace {

// Runs a statement with ":NAME" variables in its body as it is.
void provestDdl(Databaze& d, const QString& sql)
{
    // The statement is passed as a string literal to EXECUTE STATEMENT inside EXECUTE BLOCK, so
    // the client never takes its colon-prefixed names as parameters.
    d.ProvestPrikaz(QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT %1; END").arg(fb::textovyLiteral(sql)));
}

// Each parameter as name:domain:type:length:scale, with system-generated RDB$ domain names left
// blank so two builds of the procedure compare equal.
QStringList parametryProcedury(fb::Spojeni& spojeni)
{
    return SloupecHodnot(spojeni, "SELECT TRIM(P.RDB$PARAMETER_NAME) || ':' || "
                                  "IIF(P.RDB$FIELD_SOURCE STARTING WITH 'RDB$', '', TRIM(P.RDB$FIELD_SOURCE)) || ':' || "
                                  "F.RDB$FIELD_TYPE || ':' || COALESCE(F.RDB$CHARACTER_LENGTH, 0) || ':' || "
                                  "COALESCE(F.RDB$FIELD_SCALE, 0) FROM RDB$PROCEDURE_PARAMETERS P "
                                  "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                                  "WHERE P.RDB$PROCEDURE_NAME = 'POHODA_POHYBY_IU' ORDER BY P.RDB$PARAMETER_NUMBER");
}

// The body is trimmed so whitespace around it does not affect the comparison.
QString teloProcedury(fb::Spojeni& spojeni)
{
    return JednaHodnota(spojeni, "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = "
                                 "'POHODA_POHYBY_IU'")
        .toString()
        .trimmed();
}

} // namespace

TEST(PohodaStruktura, AnOlderDatabaseGetsTheDocumentKindWhenItIsOpened)
{
    TestDb db;
    auto spojeni = db.pripojit();
    Databaze d(*spojeni);
    // The shipped procedure's parameters and body, for comparison once the column is added back.
    const QStringList parametry = parametryProcedury(*spojeni);
    const QString telo = teloProcedury(*spojeni);
    ASSERT_EQ(parametry.last().section(u':', 0, 0), "DRUH_DOKLAD");
    // Nothing is added to a database that already has the column and the procedure.
    EXPECT_TRUE(DoplnitDruhDokladuPohoda(*spojeni).isEmpty());   // the shipped database has it

    // The movements' table and procedure as databases were built before.
    provestDdl(d, "CREATE OR ALTER PROCEDURE POHODA_POHYBY_IU (ID INTEGER, DOKLAD_DATUM DATE, NAZEV_POLOZKA VARCHAR(60), "
                  "MNOZSTVI NUMERIC(18,3), DRPOH INTEGER, ID_DOKLAD INTEGER, ID_POLOZKA INTEGER, KOD_MJ VARCHAR(5), "
                  "DOD_ODB_NAZEV VARCHAR(60), DOD_ODB_ICO VARCHAR(10), SKLAD_NAZEV VARCHAR(40), DOKLAD_TEXT VARCHAR(60), "
                  "JETO_PRIJEMKA D_BOOL) AS BEGIN UPDATE OR INSERT INTO POHODA_POHYBY (ID, DOKLAD_DATUM, NAZEV_POLOZKA, "
                  "MNOZSTVI, DRPOH, ID_DOKLAD, ID_POLOZKA, KOD_MJ, DOD_ODB_NAZEV, DOD_ODB_ICO, SKLAD_NAZEV, DOKLAD_TEXT, "
                  "JETO_PRIJEMKA) VALUES (:ID, :DOKLAD_DATUM, :NAZEV_POLOZKA, :MNOZSTVI, :DRPOH, :ID_DOKLAD, :ID_POLOZKA, "
                  ":KOD_MJ, :DOD_ODB_NAZEV, :DOD_ODB_ICO, :SKLAD_NAZEV, :DOKLAD_TEXT, :JETO_PRIJEMKA) "
                  "MATCHING (ID, JETO_PRIJEMKA, DOKLAD_DATUM, ID_POLOZKA); END");
    d.ProvestPrikaz("ALTER TABLE POHODA_POHYBY DROP DRUH_DOKLAD");
    // An existing movement that must survive the upgrade.
    d.ProvestPrikaz("INSERT INTO POHODA_POHYBY (ID, ID_POLOZKA, MNOZSTVI, JETO_PRIJEMKA) VALUES (1, 101, 5, 1)");

    // The first call names what it added, the column and the procedure; a second call adds
    // nothing.
    EXPECT_EQ(DoplnitDruhDokladuPohoda(*spojeni), QStringList({"POHODA_POHYBY.DRUH_DOKLAD", "POHODA_POHYBY_IU"}));
    EXPECT_TRUE(DoplnitDruhDokladuPohoda(*spojeni).isEmpty());
    // The same procedure as the shipped one, and the rows kept.
    EXPECT_EQ(parametryProcedury(*spojeni), parametry);
    EXPECT_EQ(teloProcedury(*spojeni), telo);
    // The kept row has no kind, read as 0 through COALESCE.
    EXPECT_EQ(SloupecHodnot(*spojeni, "SELECT ID || '|' || MNOZSTVI || '|' || COALESCE(DRUH_DOKLAD, 0) FROM POHODA_POHYBY"),
              QStringList({"1|5.000|0"}));

    // An issue and an invoice that collide now stay two movements.
    TabulkyPohoda t;
    // Builds a document header of a given kind with a fixed date; both rows below share the date.
    auto doklad = [](DruhDokladuPohoda druh) {
        auto x = std::make_shared<DokladPohoda>();
        x->Druh = druh;
        x->DatumDoklad = QDate(2024, 2, 10);
        return x;
    };
    // Two rows with the same id, date and card that differ only in kind.
    t.MemTaVydejky.push_back(PohybPohoda{doklad(DruhDokladuPohoda::Vydejka), 7, "Ryzlink", Decimal::fromInt(6), "ks", "", 101});
    t.MemTaVydejky.push_back(
        PohybPohoda{doklad(DruhDokladuPohoda::FakturaVydana), 7, "Ryzlink", Decimal::fromInt(4), "ks", "", 101});
    ZapsatDoDatabaze(*spojeni, t);
    // Written into the upgraded table they stay two rows, kinds 2 and 3.
    EXPECT_EQ(SloupecHodnot(*spojeni, "SELECT DRUH_DOKLAD || '|' || MNOZSTVI FROM POHODA_POHYBY ORDER BY DRUH_DOKLAD"),
              QStringList({"2|6.000", "3|4.000"}));
}
