#pragma once
// The text window's print: the report "Hlášení" over the lines of a text,
// from a small template built into the program.

#include "TiskSestav.h"

#include <QByteArray>
#include <QStringList>

// The built-in template: one report line per text line (the field "element"
// of the dataset "Hlaseni"), a page footer with the page, the print date, the
// software and the firm.
QByteArray SablonaHlaseni();
// "<trade name>, IČ: <IČ>" of the firm (the name alone without an IČ).
QString IdentifikaceSubjektu(const UdajeSubjektu& subjekt);
// Prints the lines as the report "Hlášení" (preview, or the template editor
// in design mode).
void TiskHlaseni(const QStringList& radky, KontextTisku& kontext);
