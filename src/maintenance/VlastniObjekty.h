#pragma once
// Objects the program added to the database structure after version 19: the
// save and delete procedures and the list view of the grape-variety codebook
// (C_ODRUDY), and the tables of the program's own with their procedures and
// triggers. The structure scripts in db/ create them in a new database; an
// older database gets what it lacks when the program opens it, before the
// key generators and stamp triggers are completed (GeneratoryARazitka.h).
// Nothing of a shipped table's columns is changed.

#include <QString>
#include <QStringList>
#include <QVector>

namespace fb {
class Spojeni;
}

struct ObjektStruktury {
    QString jmeno;    // the object's name (a table, view, procedure or trigger)
    QString prikaz;   // the statement that creates it, the same as in db/
};

// Every such object, in the order they are created (tables first).
const QVector<ObjektStruktury>& VlastniObjektyStruktury();

// Creates the objects the database lacks, each in a transaction of its own;
// returns their names (empty when nothing was missing: one catalogue read).
// Safe when two workstations open the database at once: an object the other
// one created meanwhile counts as present. Throws fb::ChybaDatabaze naming
// what is still missing when the database refused.
QStringList DoplnitVlastniObjekty(fb::Spojeni& spojeni);

// The same at the program's start: a failure is shown as a warning and the
// program goes on.
void DoplnitVlastniObjektyPriOtevreni(fb::Spojeni& spojeni);
