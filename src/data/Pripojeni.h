#pragma once
// Where the database is and how the program attaches to it.

#include "fb/Fb.h"

#include <QString>

class IniSoubor;

struct TDatabaseNetInfo {
    QString DatabasePath = QStringLiteral("N/A");
    int PouzivatNetIndex = 0;
    bool PouzivatGbak = false;
};

// DATABASE/PATH, DATABASE/NET and BACKUP/GBAK_USE of param.ini.
TDatabaseNetInfo NacistDatabaseNetInfo(const IniSoubor& paramIni);

// Mode 1: the folder of PATH + KORBATO.FDB; mode 2: PATH unchanged (it may name
// a server, host:path); any other mode: the data folder + KORBATO.FDB.
QString NazevSouboruDatabaze(const TDatabaseNetInfo& info, const QString& slozkaDat);

// The user and password of the attachment are settings (param.ini, section
// DATABASE, keys USER and PASSWORD; the environment variable
// KORBATO_DB_PASSWORD overrides the password), defaulting to the
// administrator account the shipped database is made for.
fb::ParametryPripojeni ParametryPripojeni(const IniSoubor& paramIni, const QString& databaze);

struct rInfoDatabazeSysInfo {
    short VerzeDatabaze = 0;
    QString LastVerzeExe;
};
class Databaze;
rInfoDatabazeSysInfo NacistSystemInfo(const Databaze& db);
// Records the program version that last closed the database.
void ZapsatVerziExe(const Databaze& db, const QString& verze);
