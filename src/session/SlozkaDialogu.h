#pragma once
// Where the file dialogs that offer the user's own files (a PDF of a report,
// a picture for the parameters) start: the folder last used in such a dialog,
// kept in the user's settings, else the user's documents, else home. Never
// the program's own folder.

#include <QString>

QString SlozkaDialogu();
// Remembers the folder of a chosen file (or a folder); an empty text is ignored.
void ZapamatovatSlozkuDialogu(const QString& souborNeboSlozka);
// The start path of a save dialog: the proposed file name in SlozkaDialogu().
QString NavrhUlozeni(const QString& jmenoSouboru);
