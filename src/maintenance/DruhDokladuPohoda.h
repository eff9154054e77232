#pragma once
// Movements imported from Pohoda are told apart by the kind of their source
// document too: an issue-note item and an invoice item may share their item
// id, date and stock card and are still two movements. A database built
// before the kind was kept gets the column POHODA_POHYBY.DRUH_DOKLAD and the
// save procedure POHODA_POHYBY_IU that takes it and matches on it, when the
// program opens it (the rows already imported keep an empty kind until the
// next import replaces them).

#include <QString>
#include <QStringList>

namespace fb {
class Spojeni;
}

// Adds what is missing; returns what it changed ("POHODA_POHYBY.DRUH_DOKLAD",
// "POHODA_POHYBY_IU"), empty when the database already has both (two short
// catalogue reads). A database error propagates; what was committed before
// stays and the next opening finishes the rest.
QStringList DoplnitDruhDokladuPohoda(fb::Spojeni& spojeni);

// The same at the program's start: a failure is shown as a warning and the
// program goes on (the import's step 2 is then refused by the database and
// leaves the previous data whole).
void DoplnitDruhDokladuPohodaPriOtevreni(fb::Spojeni& spojeni);

// The statement that defines POHODA_POHYBY_IU, the same as in the structure
// scripts (db/60_reports/procedures.sql).
QString PrikazProceduryPohybuPohoda();
