#pragma once
// Where the database is and how the program attaches to it.

#include "data/fb/Fb.h"

#include <QString>

class IniSoubor;

struct TDatabaseNetInfo {
    QString DatabasePath = QStringLiteral("N/A");
    int PouzivatNetIndex = 0;
    bool PouzivatGbak = false;
    // Why the settings cannot be used (the file and the key named), empty
    // when they can: the program then attaches to no database at all rather
    // than to another one than the settings mean.
    QString Chyba;
};

// DATABASE/PATH, DATABASE/NET and BACKUP/GBAK_USE of param.ini. NET is 0
// (or missing), 1 or 2; with 1 and 2 PATH must be given; GBAK_USE is 0 or 1.
// Anything else fills Chyba, as does a line of the file that is neither a
// header, a key with its value nor a comment (file and line named).
TDatabaseNetInfo NacistDatabaseNetInfo(const IniSoubor& paramIni);

// Mode 1: the folder of PATH + KORBATO.FDB; mode 2: PATH unchanged (it may name
// a server, host:path); mode 0: the data folder + KORBATO.FDB.
QString NazevSouboruDatabaze(const TDatabaseNetInfo& info, const QString& slozkaDat);

// The user and password of the attachment are settings (param.ini, section
// DATABASE, keys USER and PASSWORD; the environment variable
// KORBATO_DB_PASSWORD overrides the password), defaulting to the
// administrator account the shipped database is made for.
fb::ParametryPripojeni ParametryPripojeni(const IniSoubor& paramIni, const QString& databaze);

// The password the shipped database is made for. Printed in the
// documentation: on a database server anybody who reaches it over the
// network and knows this password can read and change the data.
inline constexpr const char* kVychoziHesloDatabaze = "plumbvine";
// An attachment to a database server (host:path) with the shipped password.
bool VychoziHesloNaServeru(const fb::ParametryPripojeni& parametry);
// The warning for it: what it means and how to set another password, with
// the param.ini that must then hold it.
QString TextVychoziHesloNaServeru(const QString& databaze, const QString& paramIni);

struct rInfoDatabazeSysInfo {
    short VerzeDatabaze = 0;
    QString LastVerzeExe;
};
class Databaze;
rInfoDatabazeSysInfo NacistSystemInfo(const Databaze& db);
// Records the program version that last closed the database.
void ZapsatVerziExe(const Databaze& db, const QString& verze);
