#pragma once
// Backup and restore through the Firebird service manager (object API).
//
// A database in a local file is served by the embedded engine ("service_mgr"
// without a host); a database named "host:path" or "host/port:path" by the
// service manager of that server. On a server the backup file always lies on
// this computer: the service streams the backup to the client, and a restore
// streams the client's file to the service, so the server needs no access to
// the user's archive folder.
//
// A restore always streams the backup file through the service's input, so
// the engine never asks for another volume: a file that ends too soon is an
// error.
//
// Every call runs until the service has ended. The service's own error (a
// damaged backup file, a database in use, no right to write the file) is
// raised as ChybaDatabaze when the service finishes.

#include "Fb.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace fb {

// A database name split into the server part (empty for a local file) and
// the file name as the server sees it.
struct UmisteniDatabaze {
    QString server;      // "host" or "host/port"; empty for the embedded engine
    QString soubor;      // path of the database file on that server
    bool jeNaServeru() const { return !server.isEmpty(); }
    // The name an attachment uses: "server:soubor" or the file alone.
    QString nazev() const { return server.isEmpty() ? soubor : server + u':' + soubor; }
};
UmisteniDatabaze rozdelitNazevDatabaze(const QString& databaze);

// Progress of a running service: a text line of the service's verbose output
// (empty when only bytes moved) and the bytes of backup data moved so far.
// Called at least once a second while the service runs.
using PrubehSluzby = std::function<void(const QString& radek, qint64 bajty)>;

struct VolbyObnovy {
    // Overwrite an existing database file (otherwise the target must not exist).
    bool nahradit = false;
    // Page buffers recorded in the restored database; 0 keeps the backup's.
    int strankoveBuffery = 3000;
    // Page size of the restored database; 0 keeps the size of the backed-up one.
    int velikostStranky = 0;
};

class Sluzby {
public:
    // uzivatel and heslo of p log in to the service manager; p.databaze only
    // chooses the server (the embedded engine for a local file).
    explicit Sluzby(const ParametryPripojeni& p);

    // Backs the database (its name as an attachment uses it) up into
    // souborZalohy on this computer.
    void zaloha(const QString& databaze, const QString& souborZalohy, const PrubehSluzby& prubeh = {});
    // Restores souborZalohy (on this computer) into the database named
    // databaze (on the same server as the one given at construction).
    void obnova(const QString& souborZalohy, const QString& databaze, const VolbyObnovy& volby,
                const PrubehSluzby& prubeh = {});

    // The engine's validation of a database (on the same server as the one
    // given at construction), run while others may be attached. Returns the
    // lines of its report; a line naming errors means the database is damaged.
    QStringList validace(const QString& databaze, const PrubehSluzby& prubeh = {});

    // Name of the service manager used, e.g. "service_mgr" or "host:service_mgr".
    const QString& spravce() const { return m_spravce; }

private:
    QString m_spravce;
    QString m_uzivatel, m_heslo;
};

// Whether a service's error comes from the backup tool reading the backup
// (a damaged or incomplete file), not from the database or the server.
bool jeChybaCteniZalohy(const ChybaDatabaze& e);

// Deletes a database file through the engine (an attachment that drops the
// database); used for a file that a restore left behind on a server.
void zrusitDatabazi(const ParametryPripojeni& p);

} // namespace fb
