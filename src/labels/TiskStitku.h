#pragma once
// Printing labels: the print work table "Vazenak" the label templates read,
// the template of a wine label (a file under Reports/USERS or a template
// stored in USER_REPORTS) and of the simple labels, the print-job name, the
// printer chosen by its position, the print counters of a wine label, saving
// a template from the designer by its source, and the user selection mark of
// a simple label. Nothing here needs a display: printing runs through a
// sestavy::SpoustecSestavy, asking and telling through dialogy().

#include "reports/TiskSestav.h"
#include "reports/UzivatelskeSestavy.h"
#include "data/MemTable.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class Databaze;
struct rVystavceInfo;

namespace sestavy {
class Sestava;
class SpoustecSestavy;
}

// The name the templates see the print work table under.
inline constexpr const char* kDatasetVazenak = "Vazenak";

// The condition "Skrýt vzorové štítky " adds to the wine label list (labels
// without the sample mark, also those where it is not set).
inline constexpr const char* kPodminkaBezVzorovych = " ((VZOROVY_STITEK<>1) OR (VZOROVY_STITEK IS NULL))";

// ---------------------------------------------------------------- work table

// The print work table of wine labels and of simple labels (empty, open).
MemTable TabulkaTiskuVina();
MemTable TabulkaTiskuSimple();

// A value of a source record by column name (null for a column it lacks).
using HodnotaZdroje = std::function<QVariant(const QString& pole)>;
// A value of source row `radek` by column name.
using HodnotaRadkuZdroje = std::function<QVariant(int radek, const QString& pole)>;

// Empties the table and appends `pocet` copies of the wine label.
void NaplnitTiskVina(MemTable& tabulka, const HodnotaZdroje& stitek, int pocet);
// Empties the table and appends, for every source row in order, `naRadek`
// copies of it.
void NaplnitTiskSimple(MemTable& tabulka, int pocetRadku, const HodnotaRadkuZdroje& radky, int naRadek);

// ---------------------------------------------------------------- templates

// The folder of the label templates: the Reports folder, then "USERS/".
QString SlozkaSablonStitku(const QString& slozkaSestav);

// Where a wine label's template comes from.
struct SablonaStitku {
    short zdroj = 1;          // INDEX_REPORT_ZDROJ: 1 a file on the PC, any other value the database
    QString nazevSouboru;     // NAZEV_SESTAVA
    int idReport = 0;         // ID_REPORT
};
SablonaStitku SablonaZeZaznamu(const HodnotaZdroje& stitek);

// "Tisková předloha nebyla nalezena %s %s " with CR LF and the path.
QString TextChybiPredloha(const QString& cesta);
// The file of a label template named in the database: inside the folder of
// the label templates (subfolders are fine). A name that leads out of it (an
// absolute path, "..") gives nothing.
std::optional<QString> CestaSablonyStitku(const QString& slozkaSestav, const QString& nazevSouboru);
// Why such a name is not printed.
QString TextSablonaMimoSlozku(const QString& nazevSouboru, const QString& slozka);
// "Tisková sestava nenalezena ".
QString TextChybiSestava();

// Loads the wine label's template into the report: from the file (a missing
// file shows TextChybiPredloha with the application title and gives false)
// or from USER_REPORTS (the row found fills udaje, the report's file is named
// "Id <id> <name>"; a template that is not stored shows TextChybiSestava and
// gives false).
bool NacistSablonuStitku(sestavy::Sestava& sestava, const SablonaStitku& sablona, const QString& slozkaSestav,
                         const Databaze& db, rUserReportUdaje& udaje);

// The simple labels' template: 0 "Základní šablona 14 ", 1 "Základní šablona 21 ".
QString SouborSablonySimple(int volba);
// Loads it; a missing file shows TextChybiSestava and gives false.
bool NacistSablonuSimple(sestavy::Sestava& sestava, int volba, const QString& slozkaSestav);

// "%s %s %s %s" of label size, label set, product name line 1 and batch mark.
QString NazevTiskoveUlohy(const QString& rozmer, const QString& sada, const QString& nazev1, const QString& sarze);

// ---------------------------------------------------------------- the print

// What the print panel says.
struct NastaveniTisku {
    int pocetStitku = 14;     // wine labels: copies of the label; simple labels: per row
    int pocetKopii = 1;
    QString tiskarna;         // empty: the system's default printer
    bool navrh = false;       // "Mod úprav"
    QString adresaEEtiket;    // the web address the e-label pages are uploaded to (their QR codes)
};

// The report of a wine label print: template, work table, report variables
// with the issuer, job name and copies. nullptr when the template is missing
// (the warning was shown). udaje receives the stored template's row.
std::unique_ptr<sestavy::Sestava> SestavaStitkuVina(const HodnotaZdroje& stitek, const NastaveniTisku& nastaveni,
                                                    const rVystavceInfo& vystavce, KontextTisku& kontext,
                                                    const Databaze& db, MemTable& tabulka, rUserReportUdaje& udaje);
// The report of a simple label print over every row of the list.
std::unique_ptr<sestavy::Sestava> SestavaStitkuSimple(int pocetRadku, const HodnotaRadkuZdroje& radky, int volbaSablony,
                                                      const NastaveniTisku& nastaveni, const rVystavceInfo& vystavce,
                                                      KontextTisku& kontext, MemTable& tabulka);

// ---------------------------------------------------------------- printer

// The printer at position `index` of the installed printers. A position the
// list does not hold (the printer was removed since) gives the system's
// default printer (empty name) and tells the user TextNahradniTiskarna.
QString TiskarnaNaPozici(const QStringList& tiskarny, int index);
QString TextNahradniTiskarna(int index);

// ---------------------------------------------------------------- issuers

// The issuers a label list offers: the firm itself (its identity, when its
// name is filled) first, then "Nedefinováno", then the issuers' codebook by
// name. The firm stands under kIdVystavceFirma.
inline constexpr int kIdVystavceFirma = -1;
struct PolozkaVystavce {
    QString text;
    int id = 0;
};
QList<PolozkaVystavce> SeznamVystavcuStitku(const Databaze& db);
// The issuer the labels print: the firm's identity for kIdVystavceFirma,
// otherwise the codebook's record. false when there is none (out is then
// empty, with the id kept).
bool NacistVystavceStitku(const Databaze& db, int id, rVystavceInfo& out);
// The text of the firm's entry.
QString TextVystavceFirma(const QString& obchodniJmeno);

// ---------------------------------------------------------------- counters

// A wine label sent to a printer: the time of the print, the number of
// labels it printed (labels times copies) and the running total, in one
// statement on its own write transaction.
void ZapsatPocitadlaTisku(const Databaze& db, qint64 idStitku, int pocetVytistenych);

// ---------------------------------------------------------------- designer

// Asks for a file to save to: the folder to start in, the proposed name and
// the filters; an empty answer cancels.
using VolbaSouboruUlozeni = std::function<QString(const QString& slozka, const QString& navrh, const QString& filtry)>;
// The filters of the save dialog: "šablona .fr3" and "vše *.*".
QString FiltrySablonyStitku();

// "Uložit" in the designer by the label's template source: a file goes back
// to its own file; a stored template is written into USER_REPORTS after the
// question "Opravdu uložit změny v tiskové sestavě  do databáze ?" with the
// stored name and note kept, refused when another user changed or deleted
// the stored template since it was read (udaje.verze). Whether it was saved.
bool UlozitSablonuStitku(sestavy::Sestava& sestava, const SablonaStitku& sablona, rUserReportUdaje& udaje,
                         const Databaze& db, int idUzivatel);
// "Uložit jako": the file dialog in the USERS folder, with the template's
// file name (a stored template first shows that it can only go to a file and
// proposes its name with ".fr3"). Whether it was saved.
bool UlozitSablonuStitkuJako(sestavy::Sestava& sestava, const SablonaStitku& sablona, const rUserReportUdaje& udaje,
                             const QString& slozkaSestav, const VolbaSouboruUlozeni& volba);
inline constexpr const char* kTextJenDoSouboru =
    "V této verzi lze ukládat pouze do složky jako soubor, kontaktujte tech. podporu";

// ---------------------------------------------------------------- selection mark

// "UPDATE STITEK_SIMPLE SET USERS_CHECKED=%d WHERE ID=%d ": 1 when the mark
// was not set, 0 when it was.
QString SqlPrepnutiVyberu(int id, bool oznaceno);
// Runs it on its own write transaction.
void PrepnoutVyberSimple(const Databaze& db, int id, bool oznaceno);

// ---------------------------------------------------------------- runner

// The runner the label windows print through; the shell installs the one with
// windows, tests their own. nullptr when none is installed.
sestavy::SpoustecSestavy* SpoustecStitku();
void NastavitSpoustecStitku(sestavy::SpoustecSestavy* spoustec);

// A preview sent its report to a printer (the shell joins the preview window
// to it) with that many copies of the pages that hold `zaznamu` rows of the
// work table (a page range of a sheet: the labels on those pages): the label
// window that opened the preview counts them.
void OznamitTiskZNahledu(sestavy::Sestava& sestava, int kopie, int zaznamu);
// Set by a label window while its preview is open.
std::function<void(sestavy::Sestava& sestava, int kopie, int zaznamu)>& PriTiskuZNahledu();
