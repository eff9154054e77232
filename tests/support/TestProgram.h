#pragma once
// A program folder for tests of the running program: BIN/param.ini points at
// a private copy of the database (served by the embedded engine), and the
// data module can be created on it with the first user logged in.

#include "TestDb.h"
#include "session/DM1.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

class TestProgram {
public:
    TestProgram();
    // Rewrites BIN/param.ini.
    void zapsatParamIni(const QByteArray& obsah);
    // The data module, connected, with admin logged in and the role's rights loaded.
    std::unique_ptr<TDM1> prihlasitAdmina();

    TestDb db;
    QTemporaryDir program;
    QString slozka;   // the program folder, ".../BIN/"
};
