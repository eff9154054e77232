// Export files byte for byte: Windows-1250, CR LF, separators, XML.

#include "TestDb.h"
#include "framework/ExportDat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>

namespace {

QByteArray cp1250(const QString& s) { return QTextCodec::codecForName("Windows-1250")->fromUnicode(s); }
QString cp1250Text(const QByteArray& b) { return QTextCodec::codecForName("Windows-1250")->toUnicode(b); }

// Checks that both text types write only the caption line when there are no rows. The line is made
// of each caption followed by the separator and then CR LF. The count reported back is 0.
TEST(ExportDat, EmptyListGivesOnlyTheCaptionLine)
{
    for (TypExportu typ : {TypExportu::Csv, TypExportu::Txt}) {
        // The count starts at -1, so the 0 expected below must have been written by Exportovat.
        int pocet = -1;
        // The caption with a non-ASCII letter is expected as Windows-1250 bytes. A trailing
        // separator follows the last caption too.
        EXPECT_EQ(Exportovat(typ, Oddelovac::Strednik, {"Id", "Název skladu"}, {}, &pocet),
                  QByteArray("Id;N\xE1zev skladu;\r\n"));
        EXPECT_EQ(pocet, 0);
    }
    // TextExportu puts the count into the status sentence as plain digits, with no grouping, as
    // 1234 shows.
    EXPECT_EQ(TextExportu(0), QStringLiteral("Celkem exportováno 0 záznamů"));
    EXPECT_EQ(TextExportu(1234), QStringLiteral("Celkem exportováno 1234 záznamů"));
}

// Runs every separator through TXT and CSV on the same three rows and compares the exact bytes.
TEST(ExportDat, LinesSeparatorsAndCleaning)
{
    const QStringList titulky{"Id", "Text"};
    const QVector<QStringList> radky{
        {"1", "první\r\nřádek\tdál"},   // TXT: control characters removed, one line
        {"2", "a;b \"c\""},              // TXT: not quoted
        {"3"},                           // a missing cell is empty
    };
    // One separator with the whole expected file for each of the two text types.
    struct Pripad {
        Oddelovac oddelovac;
        const char* txt;
        const char* csv;   // quoted where a spreadsheet would split the value
    };
    // In TXT the CR LF and the tab inside a value are dropped, and nothing is quoted, so row 2 is
    // written as is even with ';' as separator. In CSV the value with a line break is quoted and
    // keeps its CR LF and tab. Row 2 is quoted under every separator because it holds a quote,
    // which is doubled. Row 3 has one cell, so both types write an empty field: "3;;".
    const Pripad pripady[] = {
        {Oddelovac::Strednik, "Id;Text;\r\n1;prvn\xED\xF8\xE1" "dekd\xE1l;\r\n2;a;b \"c\";\r\n3;;\r\n",
         "Id;Text;\r\n1;\"prvn\xED\r\n\xF8\xE1" "dek\td\xE1l\";\r\n2;\"a;b \"\"c\"\"\";\r\n3;;\r\n"},
        {Oddelovac::Tabelator, "Id\tText\t\r\n1\tprvn\xED\xF8\xE1" "dekd\xE1l\t\r\n2\ta;b \"c\"\t\r\n3\t\t\r\n",
         "Id\tText\t\r\n1\t\"prvn\xED\r\n\xF8\xE1" "dek\td\xE1l\"\t\r\n2\t\"a;b \"\"c\"\"\"\t\r\n3\t\t\r\n"},
        {Oddelovac::Pomlcka, "Id-Text-\r\n1-prvn\xED\xF8\xE1" "dekd\xE1l-\r\n2-a;b \"c\"-\r\n3--\r\n",
         "Id-Text-\r\n1-\"prvn\xED\r\n\xF8\xE1" "dek\td\xE1l\"-\r\n2-\"a;b \"\"c\"\"\"-\r\n3--\r\n"},
    };
    // pocet is reset before each call, so each expected 3 comes from that call alone.
    for (const Pripad& p : pripady) {
        int pocet = 0;
        EXPECT_EQ(Exportovat(TypExportu::Txt, p.oddelovac, titulky, radky, &pocet), QByteArray(p.txt));
        EXPECT_EQ(pocet, 3);
        pocet = 0;
        EXPECT_EQ(Exportovat(TypExportu::Csv, p.oddelovac, titulky, radky, &pocet), QByteArray(p.csv));
        EXPECT_EQ(pocet, 3);
    }
}

// A CSV line as a spreadsheet reads it: fields split at the separator outside
// quotes, "" inside quotes one quote; a line break inside quotes stays in the
// field. Returns the records of the file.
QVector<QStringList> precistCsv(const QByteArray& soubor, char oddelovac)
{
    // The file is decoded from Windows-1250 first, so the parser works on characters, not bytes.
    const QString text = QTextCodec::codecForName("Windows-1250")->toUnicode(soubor);
    QVector<QStringList> zaznamy;
    QStringList zaznam;
    QString pole;
    // uvnitr is true while inside a quoted part of the current field.
    bool uvnitr = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (uvnitr) {
            // Inside quotes a doubled quote adds one quote and skips the second one. For example,
            // the bytes "a;b ""c""" give the field a;b "c".
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                pole += u'"';
                ++i;
            } else if (c == u'"') {
                uvnitr = false;
            } else {
                pole += c;
            }
        } else if (c == u'"' && pole.isEmpty()) {
            uvnitr = true;
        } else if (c == QLatin1Char(oddelovac)) {
            zaznam << pole;
            pole.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            zaznam << pole;
            pole.clear();
            zaznamy << zaznam;
            zaznam.clear();
            ++i;
        } else {
            pole += c;
        }
    }
    // An open quote at the end would mean the rest of the file was swallowed into one field.
    EXPECT_FALSE(uvnitr) << "unterminated quote";
    // A field or record still pending here never reached zaznamy, so a file not ending in CR LF
    // would lose its last record.
    EXPECT_TRUE(zaznam.isEmpty() && pole.isEmpty()) << "the file ends with a line end";
    return zaznamy;
}

// Checks which CSV values are quoted, then checks that the precistCsv reader gets each value back
// unchanged.
TEST(ExportDat, CsvQuotesWhatASpreadsheetWouldSplit)
{
    struct Pripad {
        const char* hodnota;
        Oddelovac oddelovac;
        const char* bunka;   // the cell's bytes in the file
    };
    // Quoting depends on the separator. A value is quoted when it holds that separator, a quote,
    // CR or LF. A tab triggers quoting only when tab is the separator. Control characters 0x01 and
    // 0x7F are removed. Characters Windows-1250 lacks become '?'.
    const Pripad pripady[] = {
        {"Vinotéka; Mikulov", Oddelovac::Strednik, "\"Vinot\xE9ka; Mikulov\""},
        {"Vinotéka; Mikulov", Oddelovac::Tabelator, "Vinot\xE9ka; Mikulov"},
        {"Müller-Thurgau", Oddelovac::Pomlcka, "\"M\xFCller-Thurgau\""},
        {"Müller-Thurgau", Oddelovac::Strednik, "M\xFCller-Thurgau"},
        {"Sklep \"U Nováků\"", Oddelovac::Strednik, "\"Sklep \"\"U Nov\xE1k\xF9\"\"\""},
        {"\"", Oddelovac::Tabelator, "\"\"\"\""},
        {"řádek\nnový", Oddelovac::Strednik, "\"\xF8\xE1" "dek\nnov\xFD\""},
        {"konec\r", Oddelovac::Pomlcka, "\"konec\r\""},
        {"a\tb", Oddelovac::Tabelator, "\"a\tb\""},
        {"a\tb", Oddelovac::Strednik, "a\tb"},
        {"x\x01y\x7Fz", Oddelovac::Strednik, "xyz"},   // other control characters removed
        {"", Oddelovac::Strednik, ""},
        {"12.5000", Oddelovac::Strednik, "12.5000"},
        {"€ 😀", Oddelovac::Strednik, "\x80 ?"},
    };
    for (const Pripad& p : pripady) {
        const QString hodnota = QString::fromUtf8(p.hodnota);
        // Maps the enum to the byte that separates fields in the expected file.
        const char sep = p.oddelovac == Oddelovac::Strednik ? ';' : p.oddelovac == Oddelovac::Tabelator ? '\t' : '-';
        // One column and one row, so the file is the caption line plus one data line.
        const QByteArray soubor = Exportovat(TypExportu::Csv, p.oddelovac, {"Název"}, {{hodnota}});
        EXPECT_EQ(soubor, QByteArray("N\xE1zev") + sep + "\r\n" + p.bunka + sep + "\r\n") << p.hodnota;
        // Read back as a spreadsheet would: one record of one value (and the
        // empty field after the trailing separator).
        const QVector<QStringList> zpet = precistCsv(soubor, sep);
        // Two records are expected: the caption record and the value record.
        ASSERT_EQ(zpet.size(), 2) << p.hodnota;
        QString ocekavana = hodnota;
        // The expected read-back value is the input with 0x01 and 0x7F removed and the emoji
        // replaced by one '?', matching the bytes in the case table.
        ocekavana.remove(QChar(1)).remove(QChar(0x7F)).replace(QString::fromUtf8("😀"), "?");
        // The trailing separator leaves an empty last field after the value.
        EXPECT_EQ(zpet[1], (QStringList{ocekavana, QString()})) << p.hodnota;
    }
    // A caption holding the separator is quoted too.
    EXPECT_EQ(Exportovat(TypExportu::Csv, Oddelovac::Strednik, {"Cena; Kč", "Id"}, {}),
              QByteArray("\"Cena; K\xE8\";Id;\r\n"));
}

TEST(ExportDat, TextInWindows1250)
{
    const QByteArray b = Exportovat(TypExportu::Csv, Oddelovac::Strednik, {"Název"},
                                    {{"Žluťoučký kůň úpěl ďábelské ódy"}, {"€ 5"}, {"中文 😀"}});
    EXPECT_EQ(b, QByteArray("N\xE1zev;\r\n"
                            "\x8Elu\x9Do\x75\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy;\r\n"
                            "\x80 5;\r\n"
                            "?? ?;\r\n"));
}

// The XML is compared with cp1250 of readable text, so the tag with a diacritic and the values are
// checked as Windows-1250 bytes.
TEST(ExportDat, XmlBytes)
{
    int pocet = 0;
    const QByteArray x = Exportovat(TypExportu::Xml, Oddelovac::Strednik, {"Id", "Název skladu"},
                                    {{"1", "Tom & Jerry <s.r.o.>"}, {"2", "Řádek\r\ndruhý"}}, &pocet);
    EXPECT_EQ(pocet, 2);
    // '&', '<' and '>' are written as decimal character references, and so are the CR and LF
    // inside a value. The only raw line breaks are therefore the CR LF the writer puts after each
    // element.
    EXPECT_EQ(x, cp1250("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
                        "<rows>\r\n"
                        "<row>\r\n"
                        "<Id>1</Id>\r\n"
                        "<Název_skladu>Tom &#38; Jerry &#60;s.r.o.&#62;</Název_skladu>\r\n"
                        "</row>\r\n"
                        "<row>\r\n"
                        "<Id>2</Id>\r\n"
                        "<Název_skladu>Řádek&#13;&#10;druhý</Název_skladu>\r\n"
                        "</row>\r\n"
                        "</rows>\r\n"));
    // With no rows the file still holds the declaration and an empty rows element.
    EXPECT_EQ(Exportovat(TypExportu::Xml, Oddelovac::Strednik, {"Id"}, {}),
              QByteArray("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<rows>\r\n</rows>\r\n"));
}

// Every caption must become a usable tag name. A space, '%', '(', ')' and ':' each become '_'.
// Letters with diacritics, digits, '.' and '-' are kept. A leading digit or '-' gets a '_' prefix.
// An empty caption, and "中" here, give "_".
TEST(ExportDat, XmlNamesFromAnyCaption)
{
    const std::pair<const char*, const char*> pripady[] = {
        {"Název skladu", "Název_skladu"},
        {"DPH %", "DPH__"},
        {"Text 1 (60 znaků)", "Text_1__60_znaků_"},
        {"2. pořadové číslo", "_2._pořadové_číslo"},
        {"Exp.zkratka", "Exp.zkratka"},
        {"Odběrné místo - obec", "Odběrné_místo_-_obec"},
        {"a:b", "a_b"},
        {"中", "_"},
        {"", "_"},
        {"-x", "_-x"},
    };
    for (const auto& [titulek, znacka] : pripady)
        EXPECT_EQ(XmlZnacka(QString::fromUtf8(titulek)), QString::fromUtf8(znacka)) << titulek;
}

// Whatever the captions and values, the file is well-formed XML that gives
// the values back (control characters other than tab and line breaks aside).
TEST(ExportDat, XmlIsWellFormedAndGivesTheValuesBack)
{
    // Each caption except "Id" needs renaming by XmlZnacka, and none of these captions is a valid
    // tag as written.
    const QStringList titulky{"Id", "DPH %", "2. pořadové číslo", "Cena (Kč)", "中", "a:b"};
    // The first row holds the XML special characters, characters Windows-1250 lacks, control
    // character 1, a tab and a CR LF. The second row is all empty values.
    const QVector<QStringList> radky{
        {"1", "21", "Ž&<>\"'", "12,50 €", "中文 😀", QString("x") + QChar(1) + "y\tz\r\nw"},
        {"", "", "", "", "", ""},
    };
    const QByteArray x = Exportovat(TypExportu::Xml, Oddelovac::Strednik, titulky, radky);
    const QString text = QTextCodec::codecForName("Windows-1250")->toUnicode(x);
    // Re-encoding the decoded text gives the same bytes only if every character in the file exists
    // in Windows-1250. Characters outside it must therefore be written as references.
    ASSERT_TRUE(cp1250(text) == x) << "only Windows-1250 characters";

    QDomDocument doc;
    QString chyba;
    int radek = 0;
    QString bezDeklarace = text;
    // The first line is the encoding declaration. It is cut up to and including its LF.
    bezDeklarace.remove(0, bezDeklarace.indexOf(u'\n') + 1);   // the reader gets text, not bytes
    ASSERT_TRUE(doc.setContent(bezDeklarace, &chyba, &radek)) << chyba.toStdString() << " line " << radek;
    const QDomElement koren = doc.documentElement();
    EXPECT_EQ(koren.tagName(), QStringLiteral("rows"));
    const QDomNodeList rows = koren.elementsByTagName("row");
    ASSERT_EQ(rows.size(), 2);
    const QDomNodeList bunky = rows.at(0).childNodes();
    ASSERT_EQ(bunky.size(), titulky.size());
    // The parsed values equal the input except for character 1. The tab and the CR LF survive
    // because they were written as references.
    const QStringList zpet{"1", "21", "Ž&<>\"'", "12,50 €", "中文 😀", "xy\tz\r\nw"};
    for (int i = 0; i < bunky.size(); ++i) {
        EXPECT_EQ(bunky.at(i).toElement().tagName(), XmlZnacka(titulky[i]));
        EXPECT_EQ(bunky.at(i).toElement().text(), zpet[i]) << i;
    }
    // One line per column.
    EXPECT_EQ(x.count("\r\n"), 3 + 2 * (2 + titulky.size()));
    // Once every CR LF is removed, no LF may remain, so no line ends with a bare LF.
    EXPECT_FALSE(QByteArray(x).replace("\r\n", "").contains('\n'));
}

// Rows of the select that stand for a list: every kind of value a grid
// shows, a null, a value a spreadsheet would split.
const char* const kSelectDruhu =
    "SELECT CAST(ID AS INTEGER) AS ID, CAST(TRIM(NAZEV) AS VARCHAR(40)) AS NAZEV, CAST(CASTKA AS NUMERIC(18,4)) AS CASTKA, "
    "CAST(MNOZSTVI AS NUMERIC(18,3)) AS MNOZSTVI, CAST(DATUM AS DATE) AS DATUM, CAST(ZMENA AS TIMESTAMP) AS ZMENA, "
    "CAST(PODIL AS DOUBLE PRECISION) AS PODIL FROM ("
    "SELECT 1 AS ID, 'Vinotéka; Mikulov' AS NAZEV, 1234.5 AS CASTKA, 2.125 AS MNOZSTVI, '2019-12-24' AS DATUM, "
    "'2019-12-24 08:05:09' AS ZMENA, 0.5 AS PODIL FROM RDB$DATABASE "
    "UNION ALL SELECT 2, 'Sklep \"U Nováků\"', -0.01, NULL, NULL, NULL, NULL FROM RDB$DATABASE "
    "UNION ALL SELECT 3, NULL, 0, 1, '1900-01-01', '2000-02-29 23:59:59', 12 FROM RDB$DATABASE) ORDER BY 1";

// The grid's columns in their own order, one of them missing from the result.
const QVector<SloupecExportu> kSloupceDruhu{
    {"NAZEV", "Název", 220}, {"ID", "Id", 60},         {"CASTKA", "Částka", 120}, {"MNOZSTVI", "Množství", 85},
    {"DATUM", "Datum", 80},  {"ZMENA", "Změna", 130}, {"PODIL", "Podíl", 70},   {"CHYBI", "Chybí", 50},
};

// n rows of a generated select: ID 1..n and a name.
QString selectRadku(int n)
{
    // A counts 0..999 and B counts 0..(n+999)/1000-1. Each pair gives ID B·1000+A+1, and the
    // filter keeps IDs up to n. For n = 5000, B is 0..4 and the IDs run 1..5000. For n = 10, B is
    // only 0 and the filter keeps IDs 1..10.
    return QStringLiteral("WITH RECURSIVE A AS (SELECT 0 AS N FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM A WHERE N < 999), "
                          "B AS (SELECT 0 AS N FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM B WHERE N < %1) "
                          "SELECT B.N * 1000 + A.N + 1 AS ID, 'Sklad č. ' || (B.N * 1000 + A.N + 1) AS NAZEV "
                          "FROM B CROSS JOIN A WHERE B.N * 1000 + A.N + 1 <= %2 ORDER BY 1")
        .arg((n + 999) / 1000 - 1)
        .arg(n);
}

QByteArray precist(const QString& cesta)
{
    QFile f(cesta);
    // A file that cannot be opened reads as the bytes "<missing>". No expected content in these
    // tests equals them.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class ExportSouboru : public ::testing::Test {
protected:
    // Every test needs a valid temporary folder, a connection and a read transaction. The ASSERT
    // stops SetUp before connecting if the folder is missing.
    void SetUp() override
    {
        ASSERT_TRUE(slozka.isValid());
        spojeni = db.pripojit();
        // The transaction refers to *spojeni. Members are destroyed in reverse order, so tr goes
        // before spojeni, and both go before slozka and db.
        tr = std::make_unique<fb::Transakce>(*spojeni, fb::Transakce::Druh::Cteni);
    }
    // Paths point inside the temporary folder, which is deleted with the fixture.
    QString cesta(const char* jmeno) const { return slozka.filePath(QString::fromUtf8(jmeno)); }

    TestDb db;
    QTemporaryDir slozka;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<fb::Transakce> tr;
};

// The file from the database holds what the in-memory export makes of the
// same values: dates, timestamps and NUMERIC in the program's formats, null
// and a column the select lacks empty, the grid's column order.
TEST_F(ExportSouboru, TextFilesFromTheSelect)
{
    // Captions in the grid's order, not the select's order. "Chybí" stands for the CHYBI column
    // that the select lacks.
    const QStringList titulky{"Název", "Id", "Částka", "Množství", "Datum", "Změna", "Podíl", "Chybí"};
    // NUMERIC(18,4) keeps four decimals and NUMERIC(18,3) keeps three. Dates are written as
    // dd.mm.yyyy with zero padding, and timestamps add hh:mm:ss. The double appears as 0.5 and 12.
    // A null and the missing column are empty.
    const QVector<QStringList> hodnoty{
        {"Vinotéka; Mikulov", "1", "1234.5000", "2.125", "24.12.2019", "24.12.2019 08:05:09", "0.5", ""},
        {"Sklep \"U Nováků\"", "2", "-0.0100", "", "", "", "", ""},
        {"", "3", "0.0000", "1.000", "01.01.1900", "29.02.2000 23:59:59", "12", ""},
    };
    // The same file name is used for every type, so each export writes over the file left by the
    // previous one.
    for (TypExportu typ : {TypExportu::Csv, TypExportu::Txt, TypExportu::Xml}) {
        const QString soubor = cesta("seznam.txt");
        const VysledekExportu v =
            ExportovatDoSouboru(*tr, kSelectDruhu, typ, Oddelovac::Strednik, kSloupceDruhu, soubor);
        EXPECT_EQ(v.pocet, 3);
        EXPECT_FALSE(v.preruseno);
        // Both sides are decoded before comparing, so any difference is reported as text.
        EXPECT_EQ(cp1250Text(precist(soubor)), cp1250Text(Exportovat(typ, Oddelovac::Strednik, titulky, hodnoty))) << int(typ);
        // After a finished export, the temporary ".part" file must be gone.
        EXPECT_FALSE(QFile::exists(soubor + ".part"));
    }
    // The CSV a spreadsheet reads: the partner's name stays one cell.
    EXPECT_TRUE(precist(cesta("seznam.txt")).contains("<N\xE1zev>Vinot\xE9ka; Mikulov</N\xE1zev>"));
    ExportovatDoSouboru(*tr, kSelectDruhu, TypExportu::Csv, Oddelovac::Strednik, kSloupceDruhu, cesta("a.csv"));
    // In CSV the name is quoted because it holds ';'. The NUMERIC amount keeps its four decimals.
    EXPECT_TRUE(precist(cesta("a.csv")).contains("\r\n\"Vinot\xE9ka; Mikulov\";1;1234.5000;"));
}

// A list far larger than the write buffer: every row arrives, in order, the
// file is the same as the in-memory export, and the progress is told rising
// counts.
TEST_F(ExportSouboru, LargeListStreamsInChunks)
{
    // 60000 rows are enough to make the file larger than 1 MiB, as checked below.
    constexpr int n = 60000;   // about 1.4 MB of CSV
    QVector<QStringList> hodnoty;
    for (int i = 1; i <= n; ++i) hodnoty.push_back({QString::number(i), QStringLiteral("Sklad č. %1").arg(i)});
    const QVector<SloupecExportu> sloupce{{"ID", "Id", 60}, {"NAZEV", "Název", 200}};
    // Collects every count the progress callback receives.
    QVector<qint64> hlaseni;
    const VysledekExportu v = ExportovatDoSouboru(*tr, selectRadku(n), TypExportu::Csv, Oddelovac::Tabelator, sloupce,
                                                  cesta("velky.csv"), [&](qint64 p) {
                                                      hlaseni << p;
                                                      return true;
                                                  });
    EXPECT_EQ(v.pocet, n);
    const QByteArray soubor = precist(cesta("velky.csv"));
    EXPECT_GT(soubor.size(), 1 << 20);
    // The streamed file must equal the in-memory export of the same rows byte for byte.
    EXPECT_EQ(soubor, Exportovat(TypExportu::Csv, Oddelovac::Tabelator, {"Id", "Název"}, hodnoty));
    // At least ten reports are expected. The first is 0, the counts never decrease, and none
    // exceeds n.
    ASSERT_GE(hlaseni.size(), 10);
    EXPECT_EQ(hlaseni.front(), 0);
    EXPECT_TRUE(std::is_sorted(hlaseni.begin(), hlaseni.end()));
    EXPECT_LE(hlaseni.back(), n);
}

// Cancelling, a database error in the middle and a file that cannot be
// written: the file under the user's name is the one that was there before,
// and no partial file remains.
TEST_F(ExportSouboru, AnUnfinishedExportLeavesTheOldFile)
{
    // Two columns, ID and NAZEV. The failing select also returns X, which no grid column names.
    const QVector<SloupecExportu> sloupce{{"ID", "Id", 60}, {"NAZEV", "Název", 200}};
    // A division by zero at row 3000: the cursor fails after rows were written.
    const QString chybnySelect =
        QStringLiteral("SELECT ID, NAZEV, 1 / (ID - 3000) AS X FROM (%1)").arg(selectRadku(5000));
    struct Pripad {
        const char* nazev;
        TypExportu typ;
        QString select;
        int prerusitPo;        // rows after which "Storno" is pressed, -1 never
        enum { Zadna, Databaze, Soubor } chyba;
        const char* soubor;    // relative to the folder
    };
    const Pripad pripady[] = {
        {"cancel at the start", TypExportu::Csv, selectRadku(10), 0, Pripad::Zadna, "stary.csv"},
        {"cancel in the middle", TypExportu::Csv, selectRadku(5000), 1000, Pripad::Zadna, "stary.csv"},
        {"cancel xlsx", TypExportu::Xlsx, selectRadku(5000), 1000, Pripad::Zadna, "stary.xlsx"},
        {"database error", TypExportu::Xml, chybnySelect, -1, Pripad::Databaze, "stary.xml"},
        {"database error xlsx", TypExportu::Xlsx, chybnySelect, -1, Pripad::Databaze, "stary.xlsx"},
        {"no such folder", TypExportu::Csv, selectRadku(10), -1, Pripad::Soubor, "chybi/novy.csv"},
        {"no such folder xlsx", TypExportu::Xlsx, selectRadku(10), -1, Pripad::Soubor, "chybi/novy.xlsx"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString soubor = cesta(p.soubor);
        // Cases inside the temporary folder get an old file first. The "chybi/" cases point into a
        // folder that does not exist.
        const bool byl = !QString(p.soubor).startsWith("chybi/");
        if (byl) {
            QFile f(soubor);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("stará data");
        }
        // Set when the ".part" file exists at a report whose count is above 0, that is, after rows
        // were written.
        bool castecnyBehem = false;
        const auto prubeh = [&](qint64 pocet) {
            castecnyBehem |= QFile::exists(soubor + ".part") && pocet > 0;
            // The callback returns false once the count reaches prerusitPo. With 0, the very first
            // report stops the export. With -1 it never stops.
            return p.prerusitPo < 0 || pocet < p.prerusitPo;
        };
        if (p.chyba == Pripad::Databaze) {
            EXPECT_THROW(ExportovatDoSouboru(*tr, p.select, p.typ, Oddelovac::Strednik, sloupce, soubor, prubeh),
                         fb::ChybaDatabaze);
            // For XLSX the partial file is not required to be visible during the export.
            EXPECT_TRUE(castecnyBehem || p.typ == TypExportu::Xlsx) << "rows went to the partial file first";
        } else if (p.chyba == Pripad::Soubor) {
            try {
                ExportovatDoSouboru(*tr, p.select, p.typ, Oddelovac::Strednik, sloupce, soubor, prubeh);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                // A file that cannot be written raises std::runtime_error. Its message names the
                // full path.
                EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Soubor %1 nelze zapsat").arg(soubor));
            }
        } else {
            const VysledekExportu v = ExportovatDoSouboru(*tr, p.select, p.typ, Oddelovac::Strednik, sloupce, soubor, prubeh);
            EXPECT_TRUE(v.preruseno);
            // The test allows up to 256 rows beyond the point where the callback asked to stop.
            EXPECT_LE(v.pocet, p.prerusitPo + 256);
            if (p.prerusitPo > 0 && p.typ == TypExportu::Csv) EXPECT_TRUE(castecnyBehem) << "rows went to the partial file";
        }
        // Each failure must leave the folder as it was. An old file stays with its content, and no
        // new file appears in a missing folder.
        EXPECT_EQ(QFile::exists(soubor), byl);
        if (byl) EXPECT_EQ(precist(soubor), QByteArray("stará data"));
        EXPECT_FALSE(QFile::exists(soubor + ".part"));
        // No file with ".part" in its name may remain anywhere in the folder, not only next to
        // this case's file.
        EXPECT_EQ(QDir(slozka.path()).entryList(QDir::Files).filter(".part").size(), 0);
        // Removing the file lets the next case create its own old file from scratch.
        QFile::remove(soubor);
    }
}

// --- XLSX read back ---------------------------------------------------------

QByteArray castSouboru(const QString& zip, const char* clen)
{
    // Runs the external unzip with -p, which prints one member of the archive to standard output.
    // A missing member gives empty output, and the XML parse of it then fails.
    QProcess p;
    p.start("unzip", {"-p", zip, QString::fromUtf8(clen)});
    // Waits at most 30 seconds. Whatever output arrived by then is returned.
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// One cell of the sheet: its value or text and the number format and
// boldness its style gives.
struct BunkaListu {
    QString typ;        // the t attribute: "" number, "inlineStr", "s", "b"
    QString hodnota;    // <v> or the text
    QString format;     // format code ("General" when none)
    // True when the font chosen by the cell's style has a b element.
    bool tucne = false;
};

class SesitXlsx {
public:
    // Loads the sheet and the styles, which must both parse. Shared strings are optional: if that
    // member is missing or unparsable, texty stays empty.
    explicit SesitXlsx(const QString& zip)
    {
        EXPECT_TRUE(list.setContent(castSouboru(zip, "xl/worksheets/sheet1.xml"))) << "sheet1.xml";
        EXPECT_TRUE(styly.setContent(castSouboru(zip, "xl/styles.xml"))) << "styles.xml";
        QDomDocument sdilene;
        if (sdilene.setContent(castSouboru(zip, "xl/sharedStrings.xml"))) {
            const QDomNodeList si = sdilene.elementsByTagName("si");
            for (int i = 0; i < si.size(); ++i) texty << si.at(i).toElement().text();
        }
        const QDomNodeList c = list.elementsByTagName("c");
        // Cells are indexed by their r attribute, such as "A1". A repeated reference would keep
        // the last element.
        for (int i = 0; i < c.size(); ++i) bunky.insert(c.at(i).toElement().attribute("r"), c.at(i).toElement());
    }

    // Builds the value, format and boldness of one cell from the sheet and styles.xml.
    BunkaListu bunka(const QString& adresa) const
    {
        BunkaListu b;
        const QDomElement c = bunky.value(adresa);
        // A reference with no cell element returns the default: empty type and value, empty
        // format, not bold.
        if (c.isNull()) return b;
        b.typ = c.attribute("t");
        // An inline string takes the text of its is element. An "s" cell looks its index up in
        // texty. Any other type takes the v text as it stands.
        if (b.typ == "inlineStr") b.hodnota = c.firstChildElement("is").text();
        else if (b.typ == "s") b.hodnota = texty.value(c.firstChildElement("v").text().toInt());
        else b.hodnota = c.firstChildElement("v").text();
        // The cell's s attribute, 0 when absent, selects the xf element inside cellXfs.
        const QDomElement xf = styly.elementsByTagName("cellXfs").at(0).toElement().elementsByTagName("xf")
                                   .at(c.attribute("s", "0").toInt()).toElement();
        const int numFmt = xf.attribute("numFmtId", "0").toInt();
        // Format id 0 reads as "General". Other ids are filled from a matching custom numFmt entry
        // and stay empty when none matches.
        b.format = numFmt == 0 ? QStringLiteral("General") : QString();
        const QDomNodeList f = styly.elementsByTagName("numFmt");
        for (int i = 0; i < f.size(); ++i)
            if (f.at(i).toElement().attribute("numFmtId").toInt() == numFmt) b.format = f.at(i).toElement().attribute("formatCode");
        // The xf's fontId, 0 when absent, selects the font inside fonts.
        const QDomElement font = styly.elementsByTagName("fonts").at(0).toElement().elementsByTagName("font")
                                     .at(xf.attribute("fontId", "0").toInt()).toElement();
        b.tucne = !font.firstChildElement("b").isNull();
        return b;
    }
    int pocetBunek() const { return int(bunky.size()); }

    QDomDocument list, styly;
    QStringList texty;
    QHash<QString, QDomElement> bunky;
};

TEST_F(ExportSouboru, XlsxHoldsNumbersDatesAndTextsReadBack)
{
    const QString soubor = cesta("seznam.xlsx");
    const VysledekExportu v =
        ExportovatDoSouboru(*tr, kSelectDruhu, TypExportu::Xlsx, Oddelovac::Strednik, kSloupceDruhu, soubor);
    EXPECT_EQ(v.pocet, 3);
    // A zip archive starts with the bytes "PK".
    ASSERT_TRUE(precist(soubor).startsWith("PK")) << "a zip file";
    EXPECT_FALSE(QFile::exists(soubor + ".part"));
    const SesitXlsx s(soubor);

    struct Pripad {
        const char* adresa;
        const char* hodnota;
        const char* format;   // nullptr: a text cell
    };
    // 43823 is the spreadsheet day number of 24.12.2019, and 1 is that of 1.1.1900. Numbers must
    // be cells without a t attribute. Texts may be inline, shared or str.
    const Pripad pripady[] = {
        {"A1", "Název", nullptr},        {"B1", "Id", nullptr},           {"H1", "Chybí", nullptr},
        {"A2", "Vinotéka; Mikulov", nullptr}, {"B2", "1", "General"},   {"C2", "1234.5", "#,##0.00"},
        {"D2", "2.125", "#,##0.000"},    {"E2", "43823", "d.m.yyyy"},
        {"G2", "0.5", "General"},
        {"A3", "Sklep \"U Nováků\"", nullptr}, {"C3", "-0.01", "#,##0.00"},
        {"E4", "1", "d.m.yyyy"},          // the first day the spreadsheet counts
        {"C4", "0", "#,##0.00"},
    };
    for (const Pripad& p : pripady) {
        const BunkaListu b = s.bunka(p.adresa);
        EXPECT_EQ(b.hodnota, QString::fromUtf8(p.hodnota)) << p.adresa;
        if (p.format) {
            EXPECT_TRUE(b.typ.isEmpty()) << p.adresa << " is a number";
            EXPECT_EQ(b.format, p.format) << p.adresa;
        } else {
            EXPECT_TRUE(b.typ == "inlineStr" || b.typ == "s" || b.typ == "str") << p.adresa << " is a text";
        }
        // Row 1 is the caption row. Every address here has a one-digit row, so the character after
        // the column letter is the row number.
        EXPECT_EQ(b.tucne, p.adresa[1] == '1') << p.adresa << ": only the caption row is bold";
    }
    // The timestamp: day and time of day in one number.
    const BunkaListu zmena = s.bunka("F2");
    // 08:05:09 is 29109 seconds. That is 29109 / 86400 of a day, added to day 43823.
    EXPECT_NEAR(zmena.hodnota.toDouble(), 43823 + (8 * 3600 + 5 * 60 + 9) / 86400.0, 1e-9);
    EXPECT_EQ(zmena.format, "d.m.yyyy h:mm:ss");
    // 23:59:59 is 86399 seconds, added as a fraction to day 36585.
    EXPECT_NEAR(s.bunka("F4").hodnota.toDouble(), 36585 + (86399 / 86400.0), 1e-9);   // 29.2.2000
    // Nulls and the column the select lacks are empty cells.
    for (const char* prazdna : {"D3", "E3", "F3", "G3", "A4", "H2", "H3", "H4"})
        EXPECT_TRUE(s.bunka(prazdna).hodnota.isEmpty()) << prazdna;
    // Column widths follow the grid's (pixels as the spreadsheet counts them).
    const QDomNodeList cols = s.list.elementsByTagName("col");
    // One col element for each grid column, including the one the select lacks.
    ASSERT_EQ(cols.size(), kSloupceDruhu.size());
    // Id, 60 pixels wide, must come out narrower than Název at 220 pixels.
    EXPECT_LT(cols.at(1).toElement().attribute("width").toDouble(), cols.at(0).toElement().attribute("width").toDouble());
    // The width is counted in characters, taken as 7 pixels each. 220 pixels therefore gives a
    // width of about 31.4.
    EXPECT_NEAR(cols.at(0).toElement().attribute("width").toDouble() * 7, 220, 1);
}

// The same rows as an OpenDocument spreadsheet: numbers and dates as values
// with their styles, texts as texts.
TEST_F(ExportSouboru, OdsHoldsNumbersDatesAndTextsReadBack)
{
    const QString soubor = cesta("seznam.ods");
    const VysledekExportu v =
        ExportovatDoSouboru(*tr, kSelectDruhu, TypExportu::Ods, Oddelovac::Strednik, kSloupceDruhu, soubor);
    EXPECT_EQ(v.pocet, 3);
    EXPECT_FALSE(QFile::exists(soubor + ".part"));
    // The mimetype member holds the media type of an OpenDocument spreadsheet.
    EXPECT_EQ(castSouboru(soubor, "mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
    QDomDocument obsah, styly;
    // The true argument makes the parse namespace-aware, which attributeNS and elementsByTagNameNS
    // below require.
    ASSERT_TRUE(obsah.setContent(castSouboru(soubor, "content.xml"), true));
    ASSERT_TRUE(styly.setContent(castSouboru(soubor, "styles.xml"), true));
    const QString tableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
    const QString officeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    const QString styleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
    const QString numberNs = "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0";
    // Cells by row and column, repeated empty cells expanded.
    QVector<QVector<QDomElement>> radky;
    const QDomNodeList r = obsah.elementsByTagNameNS(tableNs, "table-row");
    for (int i = 0; i < r.size(); ++i) {
        QVector<QDomElement> bunky;
        for (QDomElement c = r.at(i).firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            // An absent repeat attribute converts to 0, and the max then makes it 1.
            const int n = std::max(1, c.attributeNS(tableNs, "number-columns-repeated").toInt());
            for (int k = 0; k < n; ++k) bunky << c;
        }
        radky << bunky;
    }
    // The caption row plus the three rows of the select.
    ASSERT_EQ(radky.size(), 4);
    // The data style a cell's style names.
    auto datovyStyl = [&](const QDomElement& c) {
        const QString jmeno = c.attributeNS(tableNs, "style-name");
        const QDomNodeList s = styly.elementsByTagNameNS(styleNs, "style");
        for (int i = 0; i < s.size(); ++i)
            if (s.at(i).toElement().attributeNS(styleNs, "name") == jmeno) {
                const QString data = s.at(i).toElement().attributeNS(styleNs, "data-style-name");
                for (QDomElement d = styly.documentElement().firstChildElement().firstChildElement(); !d.isNull(); d = d.nextSiblingElement())
                    if (d.attributeNS(styleNs, "name") == data) return d;
            }
        return QDomElement();
    };
    EXPECT_EQ(radky[0][0].text(), QStringLiteral("Název"));
    EXPECT_EQ(radky[1][0].text(), QStringLiteral("Vinotéka; Mikulov"));
    EXPECT_EQ(radky[1][0].attributeNS(officeNs, "value-type"), "string");
    EXPECT_EQ(radky[1][1].attributeNS(officeNs, "value-type"), "float");
    // The integer ID is written as a float value "1".
    EXPECT_EQ(radky[1][1].attributeNS(officeNs, "value"), "1");
    EXPECT_EQ(radky[1][2].attributeNS(officeNs, "value"), "1234.5");
    const QDomElement penize = datovyStyl(radky[1][2]);
    ASSERT_EQ(penize.localName(), "number-style");
    const QDomElement cislo = penize.firstChildElement();
    // The amount's style shows two decimals with thousands grouping. The quantity's style, checked
    // next, shows three.
    EXPECT_EQ(cislo.attributeNS(numberNs, "decimal-places"), "2");
    EXPECT_EQ(cislo.attributeNS(numberNs, "grouping"), "true");
    EXPECT_EQ(datovyStyl(radky[1][3]).firstChildElement().attributeNS(numberNs, "decimal-places"), "3");
    EXPECT_EQ(radky[1][4].attributeNS(officeNs, "value-type"), "date");
    EXPECT_EQ(radky[1][4].attributeNS(officeNs, "date-value"), "2019-12-24");
    EXPECT_EQ(datovyStyl(radky[1][4]).localName(), "date-style");
    // A timestamp keeps the time of day after a 'T' in its date value.
    EXPECT_EQ(radky[1][5].attributeNS(officeNs, "date-value"), "2019-12-24T08:05:09");
    EXPECT_EQ(radky[2][2].attributeNS(officeNs, "value"), "-0.01");
    // The earliest date of the select is written unchanged as 1900-01-01.
    EXPECT_EQ(radky[3][4].attributeNS(officeNs, "date-value"), "1900-01-01");
}

} // namespace
