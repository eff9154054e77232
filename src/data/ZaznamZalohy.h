#pragma once
// The database's own record of its last backup (table ZALOHA_STAV, one row
// with ID 1) and the lock that keeps two workstations of a shared database
// from backing it up at once. Apart from the repair at open that creates the
// table in an older database, these are the only writes of that table.
//
// The lock is the row itself, updated by a nowait transaction that stays open
// for the time of the backup: a second workstation's attempt fails at once
// instead of waiting, and a workstation that dies mid-backup loses the lock
// with its attachment.

#include <QDateTime>
#include <QString>

#include <memory>

namespace fb {
class Spojeni;
class Transakce;
}

struct PosledniZaloha {
    QDateTime cas;     // invalid: the database knows of no backup
    QString soubor;    // the backup's file name
    QString pocitac;   // the computer that made it
};

// The record as committed now; empty when there is none (or the table is
// missing in a database the program could not complete).
PosledniZaloha NacistPosledniZalohu(fb::Spojeni& spojeni);

// Records a finished backup (outside a lock: a database of one workstation).
void ZapsatPosledniZalohu(fb::Spojeni& spojeni, const PosledniZaloha& zaloha);

// The name of this computer as the record keeps it.
QString JmenoPocitace();

class ZamekZalohy {
public:
    // Tries to take the lock for this computer; never waits.
    explicit ZamekZalohy(fb::Spojeni& spojeni);
    ~ZamekZalohy();   // releases the lock (nothing recorded)
    ZamekZalohy(const ZamekZalohy&) = delete;
    ZamekZalohy& operator=(const ZamekZalohy&) = delete;

    bool ziskan() const { return m_tr != nullptr; }
    // Why it was not taken: another workstation backs up (drzeniJinou()),
    // or the database's error.
    const QString& duvod() const { return m_duvod; }
    bool drzeniJinou() const { return m_jinaStanice; }
    // The last backup as committed when the lock was taken (another
    // workstation may have finished one just before).
    const PosledniZaloha& posledni() const { return m_posledni; }

    // Records the finished backup and releases the lock.
    void zapsat(const PosledniZaloha& zaloha);

private:
    std::unique_ptr<fb::Transakce> m_tr;
    PosledniZaloha m_posledni;
    QString m_duvod;
    bool m_jinaStanice = false;
};
