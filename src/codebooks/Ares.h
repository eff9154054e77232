#pragma once
// ARES, the Czech public business register: the request for one company
// number (IČO), the answer read into the register's values, and the address
// composed from them the way the address book keeps it.
//
// Two services of the register are supported; param.ini chooses:
//
//   [ARES]
//   SLUZBA=REST                          ; REST (default) or XML
//   HOST_REST=https://ares.gov.cz        ; the register's REST service
//   HOST_XML=https://wwwinfo.mfcr.cz     ; the standard-data XML service
//   CASOVY_LIMIT=20                      ; seconds a request may take
//
// XML: GET <host>/cgi-bin/ares/darv_std.cgi?ico=<the IČO as typed>, the
// answer's "are:" and "dtt:" elements found by namespace (the prefixes are
// resolved through the answer's own declarations).
// REST: GET <host>/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/<IČO
// zero-padded to 8 digits>, a JSON object with obchodniJmeno and sidlo.
//
// A request succeeds when the transfer works and the status is 200; the body
// is kept as UTF-8 text in every case. An answer that cannot be parsed raises
// ChybaOdpovediAres with the program's text.

#include <QString>
#include <QUrl>

#include <array>
#include <stdexcept>

class IniSoubor;

// One request to the register.
struct TWebServiceAres {
    QString NavratovaHodnota;   // the response body
    QString URLPozadavek;       // the request address
    QString ErrorCode;          // the status code, or the transfer's error text
    bool Ok = false;
};

// What an answer gives (all texts; missing elements give empty texts).
struct TAresInfoSubjekt {
    QString Obchodni_firma, ICO, Nazev_okresu, Nazev_obce, Nazev_casti_obce, Nazev_mestske_casti, Nazev_ulice,
        Cislo_domovni, Cislo_orientacni, PSC;
    // REST only: the register's address as one text (sidlo.textovaAdresa),
    // used for the street when the address has no street name.
    QString Textova_adresa;
    // REST only: the tax number (dic), when the register has one.
    QString DIC;
};

// The four address-book values an answer fills (and the record's own values
// they are compared with).
struct HodnotyAdresy {
    QString ObchodniJmeno, Ulice, Obec, PSC;
};

enum class SluzbaAres { Rest, Xml };

struct NastaveniAres {
    SluzbaAres sluzba = SluzbaAres::Rest;
    QString hostRest = QStringLiteral("https://ares.gov.cz");
    QString hostXml = QStringLiteral("https://wwwinfo.mfcr.cz");
    int casovyLimitSekund = 20;
    // A value of the section its key does not take (file and key named);
    // the lookup then shows it instead of asking the register.
    QString chyba;
};

// The settings from param.ini (section ARES); missing keys keep the defaults,
// SLUZBA is REST or XML, CASOVY_LIMIT a whole number of seconds above 0.
NastaveniAres NacistNastaveniAres(const IniSoubor& paramIni);

// An answer that is not well-formed (or, from the REST service, not JSON).
class ChybaOdpovediAres : public std::runtime_error {
public:
    ChybaOdpovediAres();
};
// "Nastal problém při zpracování XML souboru, zkontrolujte zda máte správný soubor "
extern const char* const kTextChybaXmlAres;
// "Načtení údajů se nepodařilo.  "
extern const char* const kTextNeuspesneNacteni;

// Request addresses. A host without a scheme is taken as https.
QUrl AdresaPozadavkuXml(const QString& host, const QString& ico);
QUrl AdresaPozadavkuRest(const QString& host, const QString& ico);
// The IČO as the REST service wants it: trimmed, and when it is all digits,
// zero-padded on the left to 8 digits.
QString IcoProRest(const QString& ico);

// The largest answer read (the register's answers are a few kilobytes).
inline constexpr qsizetype kNejvetsiOdpovedAres = 1024 * 1024;

// A GET request, waited for (the event loop keeps running, user input is not
// processed). The whole request, answer included, takes at most
// casovyLimitSekund, and an answer larger than kNejvetsiOdpovedAres is cut
// off; both fail the request (ErrorCode says why). Never throws for transfer
// problems; they come back in the result.
TWebServiceAres ProvestPozadavekAres(const QUrl& adresa, int casovyLimitSekund, const QByteArray& accept = {});

// Reads the XML answer. Returns false when the answer has no "are:Odpoved"
// (s is then empty); throws ChybaOdpovediAres for ill-formed XML.
bool NacistOdpovedXml(const QString& text, TAresInfoSubjekt& s);
// Reads the REST answer. Returns false for a JSON object that is no economic
// subject (no obchodniJmeno and no sidlo); throws ChybaOdpovediAres when the
// text is not a JSON object.
bool NacistOdpovedJson(const QString& text, TAresInfoSubjekt& s);

// The address-book values of an answer:
//   name   = Obchodni_firma trimmed;
//   street = "<Nazev_ulice> <Cislo_orientacni><sep><Cislo_domovni>" trimmed, sep "/"
//            only when both numbers are given; without a street name and with a
//            textual address (REST), the street part of that text instead;
//   town   = Nazev_obce, or "<Nazev_obce>-<Nazev_casti_obce>" when the part of
//            town is given and differs from the town other than by letter case;
//   PSČ    = PSC trimmed.
HodnotyAdresy SlozitHodnotyAres(const TAresInfoSubjekt& s);
// Which of name, street, town, PSČ differ, ignoring letter case.
std::array<bool, 4> RozdilyHodnot(const HodnotyAdresy& adresar, const HodnotyAdresy& ares);

// The state of one ARES lookup of the address book: the record's values, the
// register's values, the last answer.
class DotazAres {
public:
    explicit DotazAres(NastaveniAres nastaveni = {});

    NastaveniAres nastaveni;
    HodnotyAdresy adresar;    // the record's values ("Adresář")
    HodnotyAdresy ares;       // the register's values ("Systém ARES")
    TWebServiceAres web;      // the last request
    TAresInfoSubjekt subjekt; // the last answer read
    std::array<bool, 4> rozdily{};   // name, street, town, PSČ differ (labels in blue)

    QUrl adresaPozadavku(const QString& ico) const;
    // Sends the request and reads the answer. Settings that cannot be used
    // show their message and send nothing. On a failed request shows the
    // warning "Načtení údajů se nepodařilo.  " and returns false; an answer
    // without a subject leaves the register's values as they were and returns
    // false; an ill-formed answer throws ChybaOdpovediAres (values unchanged).
    bool Zaslat(const QString& ico);
    // "Převzít do adresáře" is possible while the register's name is not blank.
    bool lzePrevzit() const { return !ares.ObchodniJmeno.trimmed().isEmpty(); }
    // "?" is possible while there is a response text.
    bool maOdpoved() const { return !web.NavratovaHodnota.isEmpty(); }
    // "?": the response text in an information box titled with the application title.
    void ZobrazitOdpoved() const;
};
