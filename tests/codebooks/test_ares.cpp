// ARES lookups against a local HTTP server that answers with recorded answers
// of the register; the address composition, the settings and the address
// book's small rules.

#include "MistniHttpServer.h"
#include "TestDb.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "codebooks/Adresar.h"
#include "codebooks/Ares.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTemporaryDir>

namespace {

QByteArray pripravek(const char* jmeno)
{
    QFile f(QStringLiteral(KORBATO_FIXTURES "/ares/") + QLatin1String(jmeno));
    if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << jmeno;
    return f.readAll();
}

const QString kNelze = QStringLiteral("Načtení údajů se nepodařilo.  ");
const QString kChybaXml = QStringLiteral("Nastal problém při zpracování XML souboru, zkontrolujte zda máte správný soubor ");

class AresServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.bezi()); }

    DotazAres dotaz(SluzbaAres sluzba)
    {
        NastaveniAres n;
        n.sluzba = sluzba;
        n.hostXml = server.adresa();
        n.hostRest = server.adresa();
        n.casovyLimitSekund = 10;
        return DotazAres(n);
    }

    void odpovidat(int status, const QByteArray& telo, const QByteArray& typ = "application/xml; charset=UTF-8")
    {
        server.odpoved = {status, typ, telo};
    }

    MistniHttpServer server;
    ZaznamDialogu dialogy;
};

TEST(AresSkladani, StreetTownAndPostcodeFromTheRegistersParts)
{
    struct Pripad {
        const char *ulice, *orientacni, *domovni, *obec, *cast, *psc;
        const char *vUlice, *vObec, *vPsc;
    };
    const Pripad pripady[] = {
        // Only a house number: no slash.
        {"Sklepní", "", "125", "Čejkovice", "Čejkovice", "69615", "Sklepní 125", "Čejkovice", "69615"},
        // Both numbers: the orientation number, a slash, the house number.
        {"Duhová", "2", "1444", "Praha", "Michle", " 14000 ", "Duhová 2/1444", "Praha-Michle", "14000"},
        // A blank number counts as missing.
        {"Duhová", " ", "1444", "Praha", "", "14000", "Duhová  1444", "Praha", "14000"},
        // The part of town equal to the town except for letter case.
        {"Náměstí", "", "1", "Brno", "BRNO", "60200", "Náměstí 1", "Brno", "60200"},
        // No street at all.
        {"", "", "12", "Bulhary", "", "69189", "12", "Bulhary", "69189"},
    };
    for (const Pripad& p : pripady) {
        TAresInfoSubjekt s;
        s.Obchodni_firma = QStringLiteral("  Vinařství Sýkora ");
        s.Nazev_ulice = QString::fromUtf8(p.ulice);
        s.Cislo_orientacni = QString::fromUtf8(p.orientacni);
        s.Cislo_domovni = QString::fromUtf8(p.domovni);
        s.Nazev_obce = QString::fromUtf8(p.obec);
        s.Nazev_casti_obce = QString::fromUtf8(p.cast);
        s.PSC = QString::fromUtf8(p.psc);
        const HodnotyAdresy h = SlozitHodnotyAres(s);
        EXPECT_EQ(h.ObchodniJmeno, "Vinařství Sýkora");
        EXPECT_EQ(h.Ulice, QString::fromUtf8(p.vUlice)) << p.ulice << p.orientacni << p.domovni;
        EXPECT_EQ(h.Obec, QString::fromUtf8(p.vObec)) << p.obec << "/" << p.cast;
        EXPECT_EQ(h.PSC, QString::fromUtf8(p.vPsc));
    }
    // Differences ignore letter case only.
    const auto r = RozdilyHodnot({"VINAŘSTVÍ sýkora", "Sklepní 12", "čejkovice", "69615"},
                                 {"Vinařství Sýkora", "Sklepní 125", "Čejkovice", "69615"});
    EXPECT_EQ(r, (std::array<bool, 4>{false, true, false, false}));
}

TEST(AresOdpoved, PathsAreResolvedByNamespaceNotBySpelling)
{
    // Other prefixes for the register's namespaces read the same.
    const QString jinePrefixy = QStringLiteral(
        "<a:Ares_odpovedi xmlns:a='http://wwwinfo.mfcr.cz/ares/xml_doc/schemas/ares/ares_answer/v_1.0.1'"
        " xmlns:d='http://wwwinfo.mfcr.cz/ares/xml_doc/schemas/ares/ares_datatypes/v_1.0.4'>"
        "<a:Odpoved><a:Zaznam><a:Obchodni_firma>Sklep Alfa</a:Obchodni_firma><a:Identifikace><a:Adresa_ARES>"
        "<d:Nazev_obce>Mikulov</d:Nazev_obce><d:PSC>69201</d:PSC></a:Adresa_ARES></a:Identifikace></a:Zaznam>"
        "</a:Odpoved></a:Ares_odpovedi>");
    TAresInfoSubjekt s;
    ASSERT_TRUE(NacistOdpovedXml(jinePrefixy, s));
    EXPECT_EQ(s.Obchodni_firma, "Sklep Alfa");
    EXPECT_EQ(s.Nazev_obce, "Mikulov");
    EXPECT_EQ(s.PSC, "69201");
    EXPECT_EQ(s.Nazev_ulice, "");   // missing element: empty text

    // The prefixes the answer declares itself are followed (another version).
    const QString jinaVerze = QStringLiteral(
        "<are:Ares_odpovedi xmlns:are='http://wwwinfo.mfcr.cz/ares/xml_doc/schemas/ares/ares_answer/v_1.0.3'"
        " xmlns:dtt='http://wwwinfo.mfcr.cz/ares/xml_doc/schemas/ares/ares_datatypes/v_1.0.6'>"
        "<are:Odpoved><are:Zaznam><are:Obchodni_firma>Sklep Beta</are:Obchodni_firma><are:Identifikace>"
        "<are:Adresa_ARES><dtt:Nazev_obce>Valtice</dtt:Nazev_obce></are:Adresa_ARES></are:Identifikace>"
        "</are:Zaznam></are:Odpoved></are:Ares_odpovedi>");
    ASSERT_TRUE(NacistOdpovedXml(jinaVerze, s));
    EXPECT_EQ(s.Obchodni_firma, "Sklep Beta");
    EXPECT_EQ(s.Nazev_obce, "Valtice");

    // The same local names in a foreign namespace are not the register's.
    const QString cizi = QStringLiteral(
        "<are:Ares_odpovedi xmlns:are='http://wwwinfo.mfcr.cz/ares/xml_doc/schemas/ares/ares_answer/v_1.0.1'"
        " xmlns:x='urn:cizi'><x:Odpoved><x:Zaznam><x:Obchodni_firma>Cizí</x:Obchodni_firma></x:Zaznam></x:Odpoved>"
        "</are:Ares_odpovedi>");
    EXPECT_FALSE(NacistOdpovedXml(cizi, s));
    EXPECT_EQ(s.Obchodni_firma, "");

    // An undeclared prefix is not namespace-well-formed.
    EXPECT_THROW(NacistOdpovedXml(QStringLiteral("<are:Odpoved/>"), s), ChybaOdpovediAres);
}

TEST_F(AresServer, StandardXmlAnswerFillsTheValues)
{
    odpovidat(200, pripravek("std_cejkovice.xml"));
    DotazAres d = dotaz(SluzbaAres::Xml);
    d.adresar = {"VINAŘSTVÍ NA VÝSLUNÍ S.R.O.", "Sklepní 12", "čejkovice", "69615"};
    ASSERT_TRUE(d.Zaslat("26912210"));
    EXPECT_EQ(server.cile, QStringList{"/cgi-bin/ares/darv_std.cgi?ico=26912210"});
    EXPECT_EQ(d.web.URLPozadavek, server.adresa() + "/cgi-bin/ares/darv_std.cgi?ico=26912210");
    EXPECT_TRUE(d.web.Ok);
    EXPECT_EQ(d.web.ErrorCode, "200");
    EXPECT_EQ(d.ares.ObchodniJmeno, "Vinařství Na Výsluní s.r.o.");
    EXPECT_EQ(d.ares.Ulice, "Sklepní 125");
    EXPECT_EQ(d.ares.Obec, "Čejkovice");
    EXPECT_EQ(d.ares.PSC, "69615");
    EXPECT_EQ(d.subjekt.ICO, "26912210");
    EXPECT_EQ(d.subjekt.Nazev_okresu, "Hodonín");
    EXPECT_EQ(d.rozdily, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_TRUE(d.lzePrevzit());
    EXPECT_TRUE(d.maOdpoved());
    EXPECT_TRUE(d.web.NavratovaHodnota.contains("Vinařství Na Výsluní"));   // read as UTF-8
    EXPECT_TRUE(dialogy.volani.isEmpty());

    // "?" shows the raw answer.
    d.ZobrazitOdpoved();
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, d.web.NavratovaHodnota);
    EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
    EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Informace);

    // The typed IČO goes into the query as it is (percent-encoded).
    d.Zaslat(" 26 912&210");
    EXPECT_EQ(server.cile.last(), "/cgi-bin/ares/darv_std.cgi?ico=%2026%20912%26210");
}

TEST_F(AresServer, UnknownNumberAndErrorAnswersTakeNothingOver)
{
    DotazAres d = dotaz(SluzbaAres::Xml);
    // Unknown to the register: an answer without a record gives empty values.
    odpovidat(200, pripravek("std_nenalezeno.xml"));
    EXPECT_TRUE(d.Zaslat("12345678"));
    EXPECT_EQ(d.ares.ObchodniJmeno, "");
    EXPECT_EQ(d.ares.Ulice, "");
    EXPECT_FALSE(d.lzePrevzit());
    EXPECT_TRUE(d.maOdpoved());

    // An error answer (no "are:Odpoved"): nothing changes, "?" has the text.
    odpovidat(200, pripravek("chybova_odpoved.xml"));
    EXPECT_FALSE(d.Zaslat("1"));
    EXPECT_FALSE(d.lzePrevzit());
    EXPECT_TRUE(d.web.NavratovaHodnota.contains("Chybný formát"));
    EXPECT_TRUE(dialogy.volani.isEmpty());

    // ... and after a good answer it leaves that answer's values in place.
    odpovidat(200, pripravek("std_praha.xml"));
    ASSERT_TRUE(d.Zaslat("64938452"));
    EXPECT_EQ(d.ares.ObchodniJmeno, "Vinotéka Michle a.s.");
    EXPECT_EQ(d.ares.Ulice, "Duhová 2/1444");
    EXPECT_EQ(d.ares.Obec, "Praha-Michle");
    odpovidat(200, pripravek("chybova_odpoved.xml"));
    EXPECT_FALSE(d.Zaslat("1"));
    EXPECT_EQ(d.ares.ObchodniJmeno, "Vinotéka Michle a.s.");
    EXPECT_TRUE(d.lzePrevzit());
}

TEST_F(AresServer, OtherStatusesNoNetworkAndIllFormedAnswers)
{
    DotazAres d = dotaz(SluzbaAres::Xml);
    odpovidat(200, pripravek("std_cejkovice.xml"));
    ASSERT_TRUE(d.Zaslat("26912210"));

    // Status 500: the warning; the body is kept; the values stay.
    odpovidat(500, "Service temporarily unavailable", "text/plain");
    EXPECT_FALSE(d.Zaslat("26912210"));
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, kNelze);
    EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
    EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Upozorneni);
    EXPECT_FALSE(d.web.Ok);
    EXPECT_EQ(d.web.ErrorCode, "500");
    EXPECT_EQ(d.web.NavratovaHodnota, "Service temporarily unavailable");
    EXPECT_EQ(d.ares.ObchodniJmeno, "Vinařství Na Výsluní s.r.o.");

    // Ill-formed XML: the program's error; the values stay.
    odpovidat(200, "<are:Ares_odpovedi><are:Odpoved>");
    try {
        d.Zaslat("26912210");
        ADD_FAILURE() << "no error";
    } catch (const ChybaOdpovediAres& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kChybaXml);
    }
    EXPECT_EQ(d.ares.ObchodniJmeno, "Vinařství Na Výsluní s.r.o.");
    EXPECT_TRUE(d.lzePrevzit());
    odpovidat(200, "");
    EXPECT_THROW(d.Zaslat("26912210"), ChybaOdpovediAres);

    // Nothing listens: the same warning, no response text.
    dialogy.volani.clear();
    NastaveniAres n = d.nastaveni;
    n.hostXml = QStringLiteral("http://127.0.0.1:%1").arg(ZavrenyPort());
    DotazAres bezSite(n);
    EXPECT_FALSE(bezSite.Zaslat("26912210"));
    EXPECT_EQ(dialogy.texty(), QStringList{kNelze});
    EXPECT_FALSE(bezSite.maOdpoved());
    EXPECT_FALSE(bezSite.lzePrevzit());
}

// A server that keeps the transfer alive with a few bytes now and then and
// one whose answer has no end: neither holds the address book for longer than
// the request's limit or fills the memory; the request fails with its warning.
TEST_F(AresServer, ADeadlineForTheWholeRequestAndACapOnTheAnswer)
{
    // A correct answer, 40 bytes every 100 ms: six seconds for the whole of it.
    const QByteArray telo = pripravek("std_cejkovice.xml");
    QTcpServer pomaly;
    ASSERT_TRUE(pomaly.listen(QHostAddress::LocalHost, 0));
    QTimer kapky;
    QPointer<QTcpSocket> klient;
    qsizetype poslano = 0;
    QObject::connect(&pomaly, &QTcpServer::newConnection, [&] {
        klient = pomaly.nextPendingConnection();
        QObject::connect(klient, &QTcpSocket::readyRead, [&] {
            if (!klient->readAll().contains("\r\n\r\n") || kapky.isActive()) return;
            klient->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: " +
                          QByteArray::number(telo.size()) + "\r\nConnection: close\r\n\r\n");
            kapky.start(100);
        });
    });
    QObject::connect(&kapky, &QTimer::timeout, [&] {
        if (!klient || poslano >= telo.size()) return kapky.stop();
        klient->write(telo.mid(poslano, 40));
        poslano += 40;
    });
    NastaveniAres n;
    n.sluzba = SluzbaAres::Xml;
    n.hostXml = QStringLiteral("http://127.0.0.1:%1").arg(pomaly.serverPort());
    n.casovyLimitSekund = 1;
    DotazAres d(n);
    EXPECT_FALSE(d.Zaslat("26912210"));
    EXPECT_LT(poslano, telo.size()) << "the request waited for the whole answer";
    EXPECT_FALSE(d.web.Ok);
    EXPECT_EQ(d.web.ErrorCode, "Registr neodpověděl do 1 s");
    EXPECT_FALSE(d.lzePrevzit());
    EXPECT_EQ(dialogy.texty(), QStringList{kNelze});

    // An answer far larger than any the register gives is cut off.
    dialogy.volani.clear();
    DotazAres velky = dotaz(SluzbaAres::Xml);
    odpovidat(200, QByteArray(8 * kNejvetsiOdpovedAres, 'x'), "application/xml");
    EXPECT_FALSE(velky.Zaslat("26912210"));
    EXPECT_FALSE(velky.web.Ok);
    EXPECT_EQ(velky.web.ErrorCode, "Odpověď registru je větší než 1024 kB");
    EXPECT_LE(velky.web.NavratovaHodnota.size(), kNejvetsiOdpovedAres);
    EXPECT_EQ(dialogy.texty(), QStringList{kNelze});
}

TEST_F(AresServer, RestAnswerFillsTheSameValues)
{
    DotazAres d = dotaz(SluzbaAres::Rest);
    d.adresar = {"VINAŘSTVÍ NA VÝSLUNÍ S.R.O.", "Sklepní 12", "čejkovice", "69615"};
    odpovidat(200, pripravek("rest_cejkovice.json"), "application/json");
    ASSERT_TRUE(d.Zaslat("26912210"));
    EXPECT_EQ(server.cile.last(), "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/26912210");
    EXPECT_EQ(server.hlavickyAccept.last(), "application/json");
    // The same values as the XML answer of the same subject.
    DotazAres x = dotaz(SluzbaAres::Xml);
    x.adresar = d.adresar;
    odpovidat(200, pripravek("std_cejkovice.xml"));
    ASSERT_TRUE(x.Zaslat("26912210"));
    EXPECT_EQ(d.ares.ObchodniJmeno, x.ares.ObchodniJmeno);
    EXPECT_EQ(d.ares.Ulice, x.ares.Ulice);
    EXPECT_EQ(d.ares.Obec, x.ares.Obec);
    EXPECT_EQ(d.ares.PSC, x.ares.PSC);
    EXPECT_EQ(d.rozdily, x.rozdily);

    // Short numbers are zero-padded to 8 digits; the orientation letter is kept.
    odpovidat(200, pripravek("rest_praha.json"), "application/json");
    ASSERT_TRUE(d.Zaslat(" 4938452 "));
    EXPECT_EQ(server.cile.last(), "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/04938452");
    EXPECT_EQ(d.ares.Ulice, "Duhová 2a/1444");
    EXPECT_EQ(d.ares.Obec, "Praha-Michle");
    EXPECT_EQ(d.ares.PSC, "14000");

    // No street: the street part of the textual address.
    odpovidat(200, pripravek("rest_bez_ulice.json"), "application/json");
    ASSERT_TRUE(d.Zaslat("283312"));
    EXPECT_EQ(server.cile.last(), "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/00283312");
    EXPECT_EQ(d.ares.ObchodniJmeno, "Vinařské družstvo Bulhary");
    EXPECT_EQ(d.ares.Ulice, "Bulhary 12");
    EXPECT_EQ(d.ares.Obec, "Bulhary");
    EXPECT_EQ(d.ares.PSC, "69189");
    EXPECT_TRUE(dialogy.volani.isEmpty());
}

TEST_F(AresServer, RestUnknownNumberAndMalformedAnswers)
{
    DotazAres d = dotaz(SluzbaAres::Rest);
    // The register answers an unknown number with 404: the warning, "?" has the text.
    odpovidat(404, pripravek("rest_nenalezeno.json"), "application/json");
    EXPECT_FALSE(d.Zaslat("12345678"));
    EXPECT_EQ(dialogy.texty(), QStringList{kNelze});
    EXPECT_TRUE(d.maOdpoved());
    EXPECT_FALSE(d.lzePrevzit());
    // A JSON object that is no subject leaves the values as they were.
    odpovidat(200, pripravek("rest_nenalezeno.json"), "application/json");
    EXPECT_FALSE(d.Zaslat("12345678"));
    EXPECT_FALSE(d.lzePrevzit());
    // Not JSON: the program's error.
    odpovidat(200, "<html>chyba</html>", "text/html");
    EXPECT_THROW(d.Zaslat("12345678"), ChybaOdpovediAres);
    odpovidat(200, "[1,2]", "application/json");
    EXPECT_THROW(d.Zaslat("12345678"), ChybaOdpovediAres);
}

TEST(AresNastaveni, ServiceAndHostsFromParamIni)
{
    QTemporaryDir dir;
    IniSoubor prazdny(dir.filePath("param.ini"));
    const NastaveniAres v = NacistNastaveniAres(prazdny);
    EXPECT_EQ(v.sluzba, SluzbaAres::Rest);
    EXPECT_EQ(v.hostRest, "https://ares.gov.cz");
    EXPECT_EQ(v.hostXml, "https://wwwinfo.mfcr.cz");
    EXPECT_EQ(AdresaPozadavkuRest(v.hostRest, "45274649").toString(),
              "https://ares.gov.cz/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/45274649");
    EXPECT_EQ(AdresaPozadavkuXml(v.hostXml, "45274649").toString(),
              "https://wwwinfo.mfcr.cz/cgi-bin/ares/darv_std.cgi?ico=45274649");

    IniSoubor ini(dir.filePath("param.ini"));
    ini.zapsat("ARES", "SLUZBA", "xml");
    ini.zapsat("ARES", "HOST_XML", "http://127.0.0.1:8080/");
    ini.zapsat("ARES", "HOST_REST", "ares.example");
    ini.zapsat("ARES", "CASOVY_LIMIT", "5");
    const NastaveniAres n = NacistNastaveniAres(IniSoubor(dir.filePath("param.ini")));
    EXPECT_EQ(n.sluzba, SluzbaAres::Xml);
    EXPECT_EQ(n.casovyLimitSekund, 5);
    EXPECT_EQ(AdresaPozadavkuXml(n.hostXml, "1").toString(), "http://127.0.0.1:8080/cgi-bin/ares/darv_std.cgi?ico=1");
    EXPECT_EQ(AdresaPozadavkuRest(n.hostRest, "1").toString(), "https://ares.example/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/00000001");
    EXPECT_EQ(IcoProRest("CZ123"), "CZ123");
}

TEST(AdresarPravidla, WordReversalAndMapSearch)
{
    EXPECT_EQ(PrehoditPoradiSlov("Jan Novák"), "Novák Jan");
    EXPECT_EQ(PrehoditPoradiSlov("  Marie   Anna  Svobodová "), "Svobodová Anna Marie");
    EXPECT_EQ(PrehoditPoradiSlov(""), "");

    QTemporaryDir dir;
    IniSoubor ini(dir.filePath("param.ini"));
    EXPECT_EQ(AdresaHledaniMapy(ini), "https://mapy.cz/zakladni?q=");
    EXPECT_EQ(AdresaMapyProGps(AdresaHledaniMapy(ini), "49°07'18.2\"N 16°45'23.1\"E").toString(QUrl::FullyEncoded),
              "https://mapy.cz/zakladni?q=49%C2%B007%2718.2%22N%2016%C2%B045%2723.1%22E");
    ini.zapsat("MAPA", "HLEDANI", "https://www.google.com/maps/search/?api=1&query=");
    EXPECT_EQ(AdresaMapyProGps(AdresaHledaniMapy(ini), "49.1217, 16.7564").toString(QUrl::FullyEncoded),
              "https://www.google.com/maps/search/?api=1&query=49.1217%2C%2016.7564");
}

} // namespace
