#pragma once
// What a window remembers between sessions, in three INI files beside the
// program, one section per window (named by the window):
//   formsize.ini  its size, position and maximised state;
//   lastsql.ini   the last select of a list and its quick filter, which the
//                 list takes back when it opens again;
//   mistni2.ini   the record and column a list was left on.

#include "SelectSeznamu.h"

#include <QList>
#include <QRect>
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

// A window's rectangle (frame included) brought onto the screens' work areas
// (the first one is the primary): it stays where it is when the middle of its
// top edge (the title bar) lies on a screen, only pushed in so that it does
// not stick out; otherwise it is centred on the primary screen. It is never
// larger than the screen it ends on.
QRect NaObrazovku(const QRect& okno, const QList<QRect>& obrazovky);
// The stored size centred on the work area, shrunk to fit it.
QRect VystredenaGeometrie(int sirka, int vyska, const QRect& obrazovka);
// The part of the primary screen's work area a window may take, with room
// for the frame and the title bar the window manager adds; empty without a
// screen.
QRect VolnaPlocha();
// A window's starting size, no larger than VolnaPlocha().
QSize VelikostNaPlose(QSize pozadovana);

void ZapsatPosledniSelect(const QString& slozkaProgramu, const QString& okno, const rSQL_Dataset& s);
// The saved quick filter; empty when none or blank.
QString NacistUlozenyFiltr(const QString& slozkaProgramu, const QString& okno);

// Identifier of the current record ("-1" when the list has no ID column) and
// the index of the focused column.
void ZapsatPozici(const QString& slozkaProgramu, const QString& okno, const QString& identifikator, int sloupec);
std::pair<QString, int> NacistPozici(const QString& slozkaProgramu, const QString& okno);
