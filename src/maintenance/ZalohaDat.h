#pragma once
// Backup and restore of the database.
//
// A backup is a new file KB<version>-YYYYMMDD-HHMMSS.fbk in the archive
// folder, made by the database's backup service or, when param.ini asks for
// it (BACKUP/GBAK_USE=1), by the external gbak tool. It counts as made only
// when the service or the tool ended without an error and the file is a
// complete backup.
//
// A restore never touches the working database before it knows the backup
// restores: it restores into a new file beside the database, checks it,
// and only then swaps the files (a local database) or restores over the
// database (a database on a server). A failure before that point leaves the
// program attached to the database it had.

#include "data/fb/Sluzby.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

class TDM1;
class Slozky;

inline constexpr const char* kTitulZalohovani = "Zálohování dat";

// archive folder + "KB<verze>-YYYYMMDD-HHMMSS.fbk" with the given local time.
QString NazevSouboruZalohy(const QString& slozkaArchivu, int verzeStruktury, const QDateTime& cas);
// The same for the running program: its archive folder, the database's
// structure version and the current time.
QString NazevSouboruZalohy(TDM1& dm);
// The automatic backup made before a restore: the backup name with
// "-pred-obnovou" before ".fbk", so that the restore list tells it apart from
// the user's own backups (and still offers it).
inline constexpr const char* kPriponaAutomatickeZalohy = "-pred-obnovou.fbk";
QString NazevAutomatickeZalohy(TDM1& dm);
bool JeAutomatickaZaloha(const QString& soubor);
// The restore dialog's file filter: "Záloha dat (KB19*.fbk)" and the pattern "KB19*.fbk".
QString FiltrZaloh(int verzeStruktury);
QString VzorZaloh(int verzeStruktury);

// Progress of a backup or restore: a line of the tool's output (may be
// empty) and the bytes moved so far. The windows keep themselves responsive
// here; it is called at least once a second.
using PrubehZalohy = std::function<void(const QString& radek, qint64 bajty)>;

// Empty when the file is a complete backup as the database's tools write it,
// otherwise the reason in Czech.
QString OverSouborZalohy(const QString& soubor);

// The external backup tool: gbak of the tools folder, otherwise gbak on the
// PATH; empty when there is none.
QString NajitGbak(const Slozky& slozky);
// How gbak is started for a backup: the user and password travel in the
// environment (ISC_USER, ISC_PASSWORD), never on the command line, which
// every user of the computer can read.
struct PrikazGbak {
    QString program;
    QStringList argumenty;
    QProcessEnvironment prostredi;
};
PrikazGbak SestavitPrikazGbak(const QString& gbak, const fb::ParametryPripojeni& pripojeni, const QString& soubor);

// Makes the backup into JmenoSouboru. True only when it finished and the
// file is a complete backup; otherwise false with the reason in chyba.
// A finished backup gets its log beside it (ProtokolZalohy.h): a log that
// cannot be written leaves the backup standing and is told in chyba.
// A local database backed up by gbak is detached for the time of the backup
// (the embedded engine holds its file exclusively) and attached again; when
// that fails, the finished backup stands (true) and chyba tells the failure.
bool ProvedZalohuDat(TDM1& dm, const QString& JmenoSouboru, const PrubehZalohy& prubeh = {}, QString* chyba = nullptr);

// The command "Zálohování dat": right, archive folder, question, backup,
// and the messages. konecPrubehu is called when the backup has ended, before
// its result is shown (a progress window closes there).
void ZalohovaniDat(TDM1& dm, const PrubehZalohy& prubeh = {}, const std::function<void()>& konecPrubehu = {});

// The command "Obnova dat": whether the user may open the restore dialog
// (a refusal shows its message).
bool ObnovaDatPovolena(TDM1& dm);

// Where a local restore puts its files, beside the database file.
struct SouboryObnovy {
    QString databaze;      // the working database
    QString nova;          // restored here first
    QString puvodni;       // the database before the restore, kept after the swap
};
SouboryObnovy SouboryObnovyPro(const QString& databaze);

// Restores the database from souborZalohy and reconnects: first a trial
// restore into the sibling file (which proves the chosen backup), then the
// automatic backup of the current data when zalohaPredObnovou (always on a
// server, where the restore writes over the database itself), then the swap.
// The engine never asks anything: a damaged or incomplete backup is refused
// with "Záloha je poškozená nebo neúplná". Shows the waiting dialog while it
// works and the final message; a failure shows its reason and leaves the
// connected database as it was, or, when a restore over a server's database
// failed part-way, stays detached and names where the restored data and the
// data before the restore are. Each step starts with a progress line.
// Returns whether the data were restored.
bool ObnovitData(TDM1& dm, const QString& souborZalohy, bool zalohaPredObnovou, const PrubehZalohy& prubeh = {});

// The short explanation of "Informace o obnově".
QString InformaceOObnove();
