#pragma once
// What the cash book and the dispatch journal need of a database built before
// they were offered: the running balance of the cash book's list view
// (VIEW_POKLADNI_KNIHA.ZUSTATEK) and the user's choice to show the two modules
// in the menu (PARAM_USER.ZOBRAZIT_POKLADNI_KNIHU, ZOBRAZIT_EXPEDICNI_DENIK,
// written through PARAM_USER_IU). The program adds what is missing when it
// opens the database; the key generator GEN_PARAM_USER comes with the other
// generators (DoplnitGeneratoryARazitka).

#include <QString>
#include <QStringList>

namespace fb {
class Spojeni;
}

// Adds what is missing; returns what it changed ("PARAM_USER.ZOBRAZIT_POKLADNI_KNIHU",
// "PARAM_USER_IU", "VIEW_POKLADNI_KNIHA.ZUSTATEK", ...), empty when nothing
// was missing (three short catalogue reads). A database error propagates;
// what was committed before stays and the next opening finishes the rest.
QStringList DoplnitPokladnuAModuly(fb::Spojeni& spojeni);

// The same at the program's start: a failure is shown as a warning and the
// program goes on.
void DoplnitPokladnuAModulyPriOtevreni(fb::Spojeni& spojeni);

// The statements of the structure scripts (db/40_documents/views.sql,
// db/00_base/procedures.sql).
QString PrikazPohleduPokladniKnihy();
QString PrikazProceduryParametruUzivatele();
