#pragma once
// Key generators and change-stamp triggers of a database built before they
// were part of the structure. Every table of the catalogue with a generator
// takes its new keys from it, so the generator must exist and stand at or past
// the table's highest ID; every catalogue table whose records carry the change
// stamp CASOVE_RAZITKO_ZMENA needs the trigger that moves the stamp forward on
// every update (a save compares the stamp with the one the record was loaded
// with). The shipped database has them all; an older one gets what it lacks
// when the program opens it.

#include <QString>
#include <QStringList>

class Databaze;

struct VysledekDoplneni {
    QStringList vytvoreneGeneratory;   // generators that were missing
    QStringList posunuteGeneratory;    // generators moved past their table's highest ID
    QStringList vytvoreneTriggery;     // stamp triggers that were missing
    QStringList obnoveneTriggery;      // stamp triggers older than the structure's, written anew
    bool nicNechybelo() const
    {
        return vytvoreneGeneratory.isEmpty() && posunuteGeneratory.isEmpty() && vytvoreneTriggery.isEmpty() &&
               obnoveneTriggery.isEmpty();
    }
};

// Creates what is missing and moves every lagging generator past its table's
// highest ID. When nothing is missing it costs four short reads: the names of
// the generators, the names of the triggers, the generators' values, and one
// statement probing each generator table's key index for a key above its
// generator (a few milliseconds on a server). Safe when two workstations open
// the database at once (an object the other one created meanwhile counts as
// present). Throws fb::ChybaDatabaze when the database refuses.
VysledekDoplneni DoplnitGeneratoryARazitka(const Databaze& db);

// The stamp trigger of a table: its name (<TABLE>_BU) and the statement that
// creates it, the same as in the structure scripts (db/*/procedures.sql).
// A wine label's print counters are left out of its stamp: an update of them
// alone keeps the stamp (a print on one workstation does not refuse an edit
// on another), and an edit keeps the counters the prints stored. An older
// database whose trigger still moves the stamp on a print gets the new one.
QString JmenoTriggeruRazitka(const QString& tabulka);
QString PrikazTriggeruRazitka(const QString& tabulka);
// The columns of a table that do not move its stamp (none for most tables).
QStringList SloupceMimoRazitko(const QString& tabulka);
