#pragma once
// The log written beside every backup (KB19-20190319-080502.fbk.log): what
// the backup holds (the structure version and the rows of every table), its
// size and checksum, and when it last passed a verification. The
// verification of a backup compares the restored data with it; a backup
// whose file changed since it was made (cut short, a byte changed) no longer
// matches its checksum.

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Spojeni;
}

struct ProtokolZalohy {
    QDateTime vytvorena;
    QString databaze;
    QString pocitac;
    int verzeStruktury = 0;
    qint64 velikost = 0;
    QByteArray sha256;     // hex
    // Where the row counts come from: "gbak" (the backup's own report) or
    // "program" (counted on the database before and after the backup).
    QString zdrojPoctu;
    // Rows of every table; -1 for a table whose rows changed while the
    // backup ran on a shared database (no exact count to compare).
    QMap<QString, qint64> radky;
    QDateTime overena;     // when it last passed a verification; invalid: never
};

QString CestaProtokolu(const QString& zaloha);

// Writes the log of a backup (replacing an older one). False with the reason.
bool ZapsatProtokol(const QString& zaloha, const ProtokolZalohy& protokol, QString* chyba = nullptr);
// Reads it; nothing when there is no log (chyba then says so) or it cannot be read.
std::optional<ProtokolZalohy> NacistProtokol(const QString& zaloha, QString* chyba = nullptr);

// The tables and their rows from the backup tool's verbose report
// ("writing data for table X" followed by "N records written").
QMap<QString, qint64> PoctyZVystupuZalohy(const QStringList& radky);
// The rows of every table of the database (no views, no system tables).
QMap<QString, qint64> PoctyRadku(fb::Spojeni& spojeni);

// SHA-256 of a file in hex; empty when it cannot be read.
QByteArray KontrolniSoucet(const QString& soubor);
