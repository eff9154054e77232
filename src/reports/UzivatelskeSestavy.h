#pragma once
// Print material the user keeps: whole templates stored in USER_REPORTS (the
// label modules design, save and print them) and SQL reports of
// C_SEZNAM_SESTAV_USER, a template file paired with a query of the user's own.

#include "TiskSestav.h"
#include "data/Databaze.h"

#include <QByteArray>
#include <QString>

class Databaze;
class MemTable;

namespace sestavy { class Sestava; }

// A stored template.
struct rUserReportUdaje {
    int IdReport = 0;
    QString ReportName;
    QString ReportPoznamka;
    // The stored row as the template was read from it (whether there was one,
    // its change stamp then); a save over it checks that nobody changed or
    // deleted it meanwhile.
    VerzeZaznamu verze;
};

// The bytes of the stored template IdReport; empty when there is no such row
// or it holds no template. A row found fills ReportName and ReportPoznamka
// (when it holds a template) and the version.
QByteArray NacistObsahSablony(const Databaze& db, rUserReportUdaje& udaje);
// Loads the stored template into the report (an empty one leaves the report
// as it was) and names the report's file "Id <id> <name>". Returns whether a
// template was loaded.
bool NacistUzivatelskouSablonu(const Databaze& db, rUserReportUdaje& udaje, sestavy::Sestava& sestava);
// Writes the template bytes under IdReport, committed. Over the row the
// template was read from (udaje.verze) only the content and its changer are
// written, refused (ChybaSoubehu) when another user changed or deleted the
// row meanwhile; the stored name and note stay. A template read from no row
// becomes a new row with the name and note through USER_REPORTS_IU (refused
// when the key is taken meanwhile), its owner columns by the ownership rule.
// udaje.verze then holds the version stored.
void UlozitObsahSablony(const Databaze& db, rUserReportUdaje& udaje, const QByteArray& obsah, int idUzivatel);
// The template editor's save hook for a stored template: asks "Opravdu uložit
// změny v tiskové sestavě  do databáze ?" and on yes saves the report's
// template; a save refused because of another user shows why and keeps the
// design. Returns whether it was saved.
bool UlozitSablonuDoDatabaze(const Databaze& db, rUserReportUdaje& udaje, sestavy::Sestava& sestava, int idUzivatel);

// ---------------------------------------------------------------- SQL reports

// One SQL report as its print needs it.
struct UzivatelskaSestava {
    int Id = 0;
    QString ReportFilename, ReportName;
    QString SqlSelect, SqlWhere, SqlGroupBy, SqlOrderBy;
};
UzivatelskaSestava UzivatelskaSestavaZeZaznamu(const MemTable& zaznam);
// The stored SQL report with that ID; throws when there is none.
UzivatelskaSestava NacistUzivatelskouSestavu(const Databaze& db, int id);

// The four parts joined by single blanks; tabs, carriage returns and line
// feeds become blanks, so a query written on several lines runs as one.
QString SqlTextUzivatelskeSestavy(const QString& select, const QString& where, const QString& groupBy,
                                  const QString& orderBy);
// The template file of an SQL report under the Reports folder. A name that
// leads out of that folder is refused with ChybaSablony.
QString CestaSablonyUzivatelskeSestavy(const QString& slozkaSestav, const QString& jmenoSouboru);

// Prints an SQL report: its query becomes "TiskZdroj" (a faulty query fails
// with the database's error before the template is loaded), then the
// template, the report variables and the run.
void TiskUzivatelskeSestavy(const UzivatelskaSestava& sestava, KontextTisku& kontext);
