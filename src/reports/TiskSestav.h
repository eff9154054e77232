#pragma once
// Printing by report number: the catalogue of reports the selection dialog
// offers, the dispatch table that maps a number to its statements, template
// and dataset names, the report variables, and the run (preview or, in
// design mode, the template editor). Nothing here needs a display: the run
// goes through a sestavy::SpoustecSestavy the caller hands in.

#include "session/Parametry.h"
#include "data/Databaze.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QAction;
struct rVystavceInfo;

namespace sestavy {
class Sestava;
class SpoustecSestavy;
}

// One catalogue entry; also the request handed to ProvedTiskReportu.
struct rInfoPrintReport {
    int IDReport = 0;
    short IdSkupina = 0;
    QString FilenameReport;        // at most 80 characters
    QString ReportNameForPrinter;  // at most 80 characters: name of a two-level report
    QString NazevReport;           // at most 60 characters: shown in the selection dialog
    QString Popis;                 // at most 255 characters
    QString Zarazeni;              // at most 20 characters
    bool PovolitWhere = false;
    bool PovolitOrder = false;
    bool Oblibena = false;
    int ImageIndex = 0;
    QString SQL_1, SQL_2, SQL_3, SQL_4, SQL_5, SQL_6, SQL_7, SQL_WHERE, SQL_ORDER;
    QAction* ACT = nullptr;        // the command that belongs to the report (not owned)
};

// Statements of one print. SQL_WHERE_1 brings the filter (empty, or a blank
// followed by WHERE ...); the dispatch writes the master statement into SQL_1
// and the detail statement into SQL_2.
struct rSQL_String {
    QString SQL_1, SQL_2, SQL_3, SQL_4, SQL_5, SQL_6, SQL_7, SQL_WHERE, SQL_WHERE_1, SQL_ORDER;
};

// The report group a list offers in "Výběr náhledu".
struct rInfoPrintSkupinaReport {
    short IdxSkupina = 0;
    QString NazevSkupina;   // at most 40 characters
    QString Popis;          // at most 255 characters
    int ImageIndex = 0;
};

// The print selection filled by the overview dialogs and read by the reports.
struct TVyberKTisku {
    qint64 PrintIdOperaceZpracovani = 0;
    short Parametr01 = 0;
    short ItemIndexNavrat = 0;
    QString DatumOd, DatumDo, RokMesicOd, RokMesicDo;
    bool Odstrankovat = false;
    QDate LastDateOd, LastDateDo;
};
// The one print selection of the running program.
TVyberKTisku& VyberKTisku();

// The catalogue of built-in reports.
class TSeznamSestav {
public:
    std::vector<rInfoPrintReport> TLSeznamSestav;

    // Appends the built-in entries of a group (of every group for -1).
    void NaplnitSeznam(short skupina);
    void PridatDoSeznamu(const rInfoPrintReport& zaznam);
    static void ZeroZaznam(rInfoPrintReport& zaznam);
    // The entry with that number, or nullptr.
    const rInfoPrintReport* VratZaznam(int idReport) const;
    void VymazSeznamu() { TLSeznamSestav.clear(); }
    // 1 "Sk1", 2 "Průvodní listy", any other group an empty text.
    static QString GetNazevSkupiny(short skupina);
};

// ---------------------------------------------------------------- dispatch

// How a report number prints.
enum class DruhSestavy {
    Jednoducha,   // one dataset "TiskZdroj"
    Faktura,      // "FakturaHlavicka" with "FakturaRadky"
    Pruvodka,     // "Hlavicka" with "Radky"
    Prehled,      // the Pohoda overview: an option is asked first
};

// One row of the dispatch table.
struct RadekRozpisu {
    int cislo;
    DruhSestavy druh;
    const char* master;    // %1 takes the filter text (not used where the row has none)
    const char* detail;    // two-level reports only
    const char* sablona;   // under the Reports folder, "/" as separator
    const char* nazev;     // report name; nullptr: ReportNameForPrinter of the request
};
// The row of a number, nullptr for a number the table does not hold.
const RadekRozpisu* RadekRozpisuSestavy(int cislo);
// Whether a report number prints anything (the dispatch table holds it).
bool SestavaTiskne(int cislo);

// The invoice forms the firm may choose as its default (PARAM_GLOBAL
// FA_ID_VYCHOZI_REPORT), in the order the parameter editor offers them.
// Some of them print nothing in this build (SestavaTiskne).
struct FormularFaktury {
    int cislo;
    const char* nazev;
};
const std::vector<FormularFaktury>& FormulareFaktury();
// "Zvolený formulář faktury „…“ nic netiskne. …", shown instead of a print
// of a form that prints nothing.
QString TextFormularNetiskne(int cislo);
// Every row, in table order.
const std::vector<RadekRozpisu>& RozpisSestav();

// Dataset names of the kinds.
inline constexpr const char* kDatasetTiskZdroj = "TiskZdroj";
inline constexpr const char* kDatasetFakturaHlavicka = "FakturaHlavicka";
inline constexpr const char* kDatasetFakturaRadky = "FakturaRadky";
inline constexpr const char* kDatasetHlavicka = "Hlavicka";
inline constexpr const char* kDatasetRadky = "Radky";

// The firm as the report variables show it. Built from the global parameters
// and the owner's columns of PARAM_GLOBAL that the parameter record does not
// carry (birth number, title, first name, surname).
struct UdajeSubjektu {
    QString RodneCislo, ICO, DIC;
    QString Jmeno, Prijmeni, Titul;
    QString ObchodniJmeno;
    QString Ulice, Obec, PSC, Stat;
    QString RejstrikInfo, WebAdresa;
    QString CestaLogo1, CestaLogo2, CestaRazitko1;
    QString Telefon, Email;
};
UdajeSubjektu UdajeSubjektuZParametru(const TGlobalParamInfo& p);
// The parameter record's values plus the owner's columns of record 1.
UdajeSubjektu NacistUdajeSubjektu(const Databaze& db, const TGlobalParamInfo& p);

// The maker's web address that "SoftWeb" shows after two blanks.
// The maker's web address printed as "SoftWeb": param.ini [SOFTWARE] WEB,
// empty unless set.
QString WebVyrobce();
void NastavWebVyrobce(const QString& adresa);

// Everything one print needs.
struct KontextTisku {
    fb::Spojeni* spojeni = nullptr;
    QString slozkaSestav;           // the Reports folder, ending in "/"
    UdajeSubjektu subjekt;
    TVyberKTisku vyber;
    bool navrh = false;             // design mode: the template editor instead of the preview
    bool muzeNavrhovat = false;     // the preview offers to edit the template (saved back to its file)
    sestavy::SpoustecSestavy* spoustec = nullptr;
    // The option of an overview (100, 101): -1 cancels. Without it an
    // overview prints nothing.
    std::function<int(int cisloSestavy)> volbaPrehledu;
    // Told the path of every template before it is loaded.
    std::function<void(const QString& cesta)> priNacteniSablony;
};
// The running program's context: its connection, Reports folder, firm,
// print selection, design mode and overview option, with the runner given.
KontextTisku KontextProgramu(sestavy::SpoustecSestavy& spoustec);
// The option dialog of the overviews the program's context asks (the
// overview module installs it; without one an overview prints nothing).
void NastavVolbuPrehledu(std::function<int(int cisloSestavy)> volba);

// Prints report IDReport of the request over the statements (dispatch
// table). A number not in the table prints nothing. A faulty statement fails
// with fb::ChybaDatabaze before any template is loaded.
void ProvedTiskReportu(const rInfoPrintReport& report, rSQL_String& sql, KontextTisku& kontext);

// Opens the statement on a fresh read-only transaction and reads its first
// row (so that a faulty one fails here), then closes it again, whatever
// happens.
void VykonejReportQuery(fb::Spojeni& spojeni, const QString& sql);

// Two-level reports: master and detail (the detail's :ID follows the master
// row) under the kind's names, then the template, the variables, the name
// ReportNameForPrinter and the run.
void VirtualReportFaktura(const rInfoPrintReport& report, const QString& sablona, const QString& sqlMaster,
                          const QString& sqlDetail, KontextTisku& kontext);
void VirtualReportPruvodka(const rInfoPrintReport& report, const QString& sablona, const QString& sqlMaster,
                           const QString& sqlDetail, KontextTisku& kontext);

// One copy; the template editor in design mode (saving back to the template
// file the report was loaded from), otherwise the preview.
void RunReport1(sestavy::Sestava& sestava, KontextTisku& kontext);

// Clears every variable of the loaded template, sets the categories
// "Subjekt", "Software", "Informace" and "Výběry", and names the report with
// the application title.
void NastavPromenneReportu(sestavy::Sestava& sestava, const UdajeSubjektu& subjekt, const TVyberKTisku& vyber);
// Adds the category "Vystavce" of the issuer chosen for labels.
void NastavPromenneVystavce(sestavy::Sestava& sestava, const rVystavceInfo& vystavce);

// A new report object carrying the program's script function
// USERREPORTFILEEXIST (whether a template file of that name exists in the
// Reports folder).
std::unique_ptr<sestavy::Sestava> NovaSestava(const KontextTisku& kontext);
// Loads a template file into the report (telling priNacteniSablony first);
// the report keeps the path as its file name, where the editor saves it.
void NacistSablonuTisku(sestavy::Sestava& sestava, const QString& cesta, KontextTisku& kontext);

// The template path under the Reports folder: a "USER\" prefix is a subfolder.
QString CestaSablony(const QString& slozkaSestav, const QString& jmenoSouboru);
// A text as a variable's expression: in single quotes, embedded quotes doubled.
QString LiteralPromenne(const QString& text);

// The report number of the invoice one-record print: the firm's default
// when it is at least 1, else 51.
int CisloReportuFaktury(const TGlobalParamInfo& p);
// The filter of a one-record print: " WHERE ID =<id> ".
QString FiltrJednohoZaznamu(qint64 id);
// The one-record print of a list: a report that prints nothing says so
// (TextFormularNetiskne for an invoice form, else "Tisková sestava č. N nic
// netiskne."); "Není žádný záznam k tisku" when there is no current record
// (id null); else report idReport over that record. Returns whether it printed.
bool TiskJednohoZaznamu(int idReport, const QVariant& id, KontextTisku& kontext);
// The print of a whole list: report idReport over the rows of the list's
// filter ("WHERE ..." or empty for every row). A number that prints nothing
// says so; true when it printed.
bool TiskPodleFiltru(int idReport, const QString& sqlWhere, KontextTisku& kontext);
