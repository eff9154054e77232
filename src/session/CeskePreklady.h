#pragma once
// Qt's own dialogs (file, colour, print, input) and standard buttons speak
// Czech: Qt's Czech catalogues are installed into the application, and a
// small catalogue of the program's own on top of them says "Storno" where
// Qt's Czech says "Zrušit", like every other button of the program.

#include <QString>

class QCoreApplication;

// Installs the translators; call before any window is created. Returns false
// when Qt's Czech catalogue was not found (the dialogs then stay English).
bool NacistCeskePreklady(QCoreApplication& aplikace);

// The folder Qt's catalogues are looked for in.
QString SlozkaPrekladuQt();
