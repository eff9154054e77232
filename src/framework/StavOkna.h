#pragma once
// What a window remembers between sessions, in three INI files beside the
// program, one section per window (named by the window):
//   formsize.ini  its size, position and maximised state;
//   lastsql.ini   the last select of a list and its quick filter, which the
//                 list takes back when it opens again;
//   mistni2.ini   the record and column a list was left on.

#include "SelectSeznamu.h"

#include <QString>

#include <utility>

struct TInfoIniForm {
    QString Name;
    int top = 0, left = 0, width = 0, height = 0;
    bool maxwin = false;
    bool Nalezeno = false;   // the window's section was found
};

TInfoIniForm NacistGeometrii(const QString& slozkaProgramu, const QString& okno);
void ZapsatGeometrii(const QString& slozkaProgramu, const TInfoIniForm& info);

void ZapsatPosledniSelect(const QString& slozkaProgramu, const QString& okno, const rSQL_Dataset& s);
// The saved quick filter; empty when none or blank.
QString NacistUlozenyFiltr(const QString& slozkaProgramu, const QString& okno);

// Identifier of the current record ("-1" when the list has no ID column) and
// the index of the focused column.
void ZapsatPozici(const QString& slozkaProgramu, const QString& okno, const QString& identifikator, int sloupec);
std::pair<QString, int> NacistPozici(const QString& slozkaProgramu, const QString& okno);
