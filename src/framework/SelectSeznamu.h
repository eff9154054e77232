#pragma once
// The select of a list grid and the conditions its filter commands build.
//
// A list shows "SELECT * FROM <view>" narrowed by the conditions below and
// ordered by the current or default order. The quick filter (FastSQLWhere) is
// SQL text built from cell values; it is built only here, from field names
// checked as identifiers, values quoted through fb::textovyLiteral and
// numbers written by the program itself.

#include "data/Katalog.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

class PravaRole;

// Select state of one grid.
struct rSQL_Dataset {
    QString SQLSelectZaklad;      // "SELECT * FROM " + view
    QString AddingSQLWhere;       // fixed conditions of the list or its caller
    QString AddingSQLWhere2;
    QString AddingPridavnyFiltr;  // additional filter (document lists)
    QString AddingPlatnostFiltr;  // validity filter (document lists)
    QString FastSQLWhere;         // the user's quick filter, or empty
    QString ActualSQLWhere;       // "WHERE ..." of the last select, or empty
    QString OrderByCurrent;       // "ORDER BY ..."
    QString OrderByDefault;
    QString TempSQLWhere;         // condition being built by a filter command
    QString AkeySQL;              // the complete select last composed
    QString OrderBySmerRazeni;    // "DESC" or empty
    bool SmerDolu = false;        // descending order wanted
    bool FiltraceON = false;      // a quick filter has been switched on
};

// The non-blank conditions, in order, joined by the separator.
QString SpojitPodminky(const QString& oddelovac, const QStringList& podminky);

// Composes the select of the grid from its state: drops an incomplete quick
// filter (one ending with "=") with a message, builds ActualSQLWhere from the
// quick filter and the fixed conditions, sets the direction and, when none is
// set, the default order. The select is stored in AkeySQL and returned.
QString SlozitSelect(rSQL_Dataset& s);

// The second select after a filtered select returned nothing: tells the user,
// drops the quick filter and keeps only AddingSQLWhere and AddingSQLWhere2, in
// the default order without direction. OrderByCurrent is left as it is. The
// caller runs it when the first select was empty and FastSQLWhere not blank.
QString SlozitNahradniSelect(rSQL_Dataset& s);

// Kind of a grid column's value, as the filter and search commands see it.
enum class DruhHodnoty { Text, Cislo, Logicka, Datum, Cas, DatumCas, Jiny };

DruhHodnoty DruhPodleTypu(TypPole typ);
// By the type a value arrives in from the database layer. Booleans are stored
// as SMALLINT 0/1 and arrive as numbers: a column known to be boolean is
// passed as Logicka by the caller.
DruhHodnoty DruhPodleMetaTypu(QMetaType typ);
DruhHodnoty DruhPodleHodnoty(const QVariant& hodnota);

// Condition "field = value" for the value of a cell. A null value gives
// "FIELD IS NULL "; a kind that has no condition shows "Neznámý typ" with the
// value's type number and gives an empty text.
QString PodminkaZBunky(const QString& pole, DruhHodnoty druh, const QVariant& hodnota);

// " (NOT (<condition>))"
QString NegacePodminky(const QString& podminka);

// Enter in the search box: "FIELD CONTAINING '<text>'" for a text column, the
// same with commas turned into full stops for a numeric column when the text
// is a number; empty (nothing to do) otherwise. A text no stored value can
// contain (see TextMuzeBytVDatabazi) gives a condition no row meets: the
// search finds nothing instead of the database refusing the statement.
QString PodminkaHledani(const QString& pole, DruhHodnoty druh, const QString& text);

// Whether a stored text can contain this text: the database keeps its texts
// in Windows-1250, and none holds a NUL character.
bool TextMuzeBytVDatabazi(const QString& text);
// The condition no row meets.
inline constexpr const char* kPodminkaBezVysledku = "(1 = 0)";

// Whether typed text may be looked for in a column of that kind: any text in a
// text column, a number in a numeric one, a logical value in a logical one and
// a complete valid date in a date or time one.
bool TextOdpovidaDruhu(DruhHodnoty druh, const QString& text);

// What typing in the search box looks for at the start of the cells of a
// column: a date typed in any complete spelling ("5.3.2019", "05.3.2019",
// "5.3.19") as the grid shows it ("05.03.2019"), a time after it with its hour
// in two digits; any other text as typed. Empty when the text is no valid
// value for the column's kind.
QString TextHledaniPriPsani(DruhHodnoty druh, const QString& text);

// Duration for the status bar: whole milliseconds, " 1 235 ms".
QString FormatTrvani(double sekund);

// Action rights of a role in one module, one line "<action> - Ano " (or "Ne ")
// each, lines separated by CR LF.
QString VypisPravModulu(const PravaRole& prava, int role, const QString& modul);
