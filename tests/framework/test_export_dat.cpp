// Export files byte for byte: Windows-1250, CR LF, separators, XML.

#include "TestDb.h"
#include "framework/ExportDat.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QTextCodec>

namespace {

QByteArray cp1250(const QString& s) { return QTextCodec::codecForName("Windows-1250")->fromUnicode(s); }

TEST(ExportDat, EmptyListGivesOnlyTheCaptionLine)
{
    for (TypExportu typ : {TypExportu::Csv, TypExportu::Txt}) {
        int pocet = -1;
        EXPECT_EQ(Exportovat(typ, Oddelovac::Strednik, {"Id", "Název skladu"}, {}, &pocet),
                  QByteArray("Id;N\xE1zev skladu;\r\n"));
        EXPECT_EQ(pocet, 0);
    }
    EXPECT_EQ(TextExportu(0), QStringLiteral("Celkem exportováno 0 záznamů"));
    EXPECT_EQ(TextExportu(1234), QStringLiteral("Celkem exportováno 1234 záznamů"));
}

TEST(ExportDat, LinesSeparatorsAndCleaning)
{
    const QStringList titulky{"Id", "Text"};
    const QVector<QStringList> radky{
        {"1", "první\r\nřádek\tdál"},   // control characters removed: one line
        {"2", "a;b \"c\""},              // not quoted
        {"3"},                           // a missing cell is empty
    };
    struct Pripad {
        Oddelovac oddelovac;
        const char* ocekavane;
    };
    const Pripad pripady[] = {
        {Oddelovac::Strednik, "Id;Text;\r\n1;prvn\xED\xF8\xE1" "dekd\xE1l;\r\n2;a;b \"c\";\r\n3;;\r\n"},
        {Oddelovac::Tabelator, "Id\tText\t\r\n1\tprvn\xED\xF8\xE1" "dekd\xE1l\t\r\n2\ta;b \"c\"\t\r\n3\t\t\r\n"},
        {Oddelovac::Pomlcka, "Id-Text-\r\n1-prvn\xED\xF8\xE1" "dekd\xE1l-\r\n2-a;b \"c\"-\r\n3--\r\n"},
    };
    for (const Pripad& p : pripady) {
        int pocet = 0;
        const QByteArray csv = Exportovat(TypExportu::Csv, p.oddelovac, titulky, radky, &pocet);
        EXPECT_EQ(csv, QByteArray(p.ocekavane));
        EXPECT_EQ(pocet, 3);
        EXPECT_EQ(Exportovat(TypExportu::Txt, p.oddelovac, titulky, radky), csv);
    }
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

TEST(ExportDat, XmlBytes)
{
    int pocet = 0;
    const QByteArray x = Exportovat(TypExportu::Xml, Oddelovac::Strednik, {"Id", "Název skladu"},
                                    {{"1", "Tom & Jerry <s.r.o.>"}, {"2", "Řádek\r\ndruhý"}}, &pocet);
    EXPECT_EQ(pocet, 2);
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
    EXPECT_EQ(Exportovat(TypExportu::Xml, Oddelovac::Strednik, {"Id"}, {}),
              QByteArray("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<rows>\r\n</rows>\r\n"));
}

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
    const QStringList titulky{"Id", "DPH %", "2. pořadové číslo", "Cena (Kč)", "中", "a:b"};
    const QVector<QStringList> radky{
        {"1", "21", "Ž&<>\"'", "12,50 €", "中文 😀", QString("x") + QChar(1) + "y\tz\r\nw"},
        {"", "", "", "", "", ""},
    };
    const QByteArray x = Exportovat(TypExportu::Xml, Oddelovac::Strednik, titulky, radky);
    const QString text = QTextCodec::codecForName("Windows-1250")->toUnicode(x);
    ASSERT_TRUE(cp1250(text) == x) << "only Windows-1250 characters";

    QDomDocument doc;
    QString chyba;
    int radek = 0;
    QString bezDeklarace = text;
    bezDeklarace.remove(0, bezDeklarace.indexOf(u'\n') + 1);   // the reader gets text, not bytes
    ASSERT_TRUE(doc.setContent(bezDeklarace, &chyba, &radek)) << chyba.toStdString() << " line " << radek;
    const QDomElement koren = doc.documentElement();
    EXPECT_EQ(koren.tagName(), QStringLiteral("rows"));
    const QDomNodeList rows = koren.elementsByTagName("row");
    ASSERT_EQ(rows.size(), 2);
    const QDomNodeList bunky = rows.at(0).childNodes();
    ASSERT_EQ(bunky.size(), titulky.size());
    const QStringList zpet{"1", "21", "Ž&<>\"'", "12,50 €", "中文 😀", "xy\tz\r\nw"};
    for (int i = 0; i < bunky.size(); ++i) {
        EXPECT_EQ(bunky.at(i).toElement().tagName(), XmlZnacka(titulky[i]));
        EXPECT_EQ(bunky.at(i).toElement().text(), zpet[i]) << i;
    }
    // One line per column.
    EXPECT_EQ(x.count("\r\n"), 3 + 2 * (2 + titulky.size()));
    EXPECT_FALSE(QByteArray(x).replace("\r\n", "").contains('\n'));
}

} // namespace
