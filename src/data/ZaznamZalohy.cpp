/*
 * Reads and writes the one ZALOHA_STAV row with ID 1, and uses an update of that row as the backup
 * lock. cist and zapsatDo run inside a transaction the caller supplies. NacistPosledniZalohu and
 * ZapsatPosledniZalohu wrap them in a short transaction of their own. ZamekZalohy keeps its write
 * transaction open from the constructor until zapsat commits it or the destructor rolls it back. A
 * failed lock attempt is not thrown: its reason is kept in m_duvod and m_jinaStanice.
 */
#include "ZaznamZalohy.h"

#include "fb/Fb.h"

#include <QHostInfo>
#include <QSysInfo>

namespace {

using fb::Prikaz;
using fb::Transakce;

// When the row is missing, every field keeps its default, so cas stays invalid and reads as "no
// backup known".
PosledniZaloha cist(Transakce& tr)
{
    PosledniZaloha z;
    Prikaz q(tr, QStringLiteral("SELECT POSLEDNI_ZALOHA, SOUBOR, POCITAC FROM ZALOHA_STAV WHERE ID = 1"));
    q.otevrit();
    if (q.dalsi()) {
        z.cas = q.hodnota(0).toDateTime();
        z.soubor = q.hodnota(1).toString();
        z.pocitac = q.hodnota(2).toString();
    }
    q.zavrit();
    return z;
}

void zapsatDo(Transakce& tr, const PosledniZaloha& z)
{
    // Writing the record also sets ZAMEK_POCITAC and ZAMEK_CAS to NULL, so the commit in zapsat
    // leaves no lock marker in the row.
    Prikaz q(tr, QStringLiteral("UPDATE OR INSERT INTO ZALOHA_STAV (ID, POSLEDNI_ZALOHA, SOUBOR, POCITAC, ZAMEK_POCITAC, "
                                "ZAMEK_CAS) VALUES (1, :CAS, :SOUBOR, :POCITAC, NULL, NULL) MATCHING (ID)"));
    q.nastav(QStringLiteral("CAS"), z.cas);
    // The values are cut to 255 and 100 characters before binding, because zapsatVstup throws for
    // text longer than its column.
    q.nastav(QStringLiteral("SOUBOR"), z.soubor.left(255));
    q.nastav(QStringLiteral("POCITAC"), z.pocitac.left(100));
    q.provest();
    q.zavrit();
}

// Firebird's "lock conflict on no wait transaction" and its update conflicts.
bool jeZamceno(const fb::ChybaDatabaze& e)
{
    constexpr long kLockConflict = 335544345;
    constexpr long kDeadlock = 335544336;
    return e.jeKonfliktZapisu() || e.gdsKod() == kLockConflict || e.gdsKod() == kDeadlock ||
           e.zprava().contains(QStringLiteral("lock conflict"), Qt::CaseInsensitive);
}

} // namespace

QString JmenoPocitace()
{
    const QString jmeno = QSysInfo::machineHostName();
    return jmeno.isEmpty() ? QHostInfo::localHostName() : jmeno;
}

PosledniZaloha NacistPosledniZalohu(fb::Spojeni& spojeni)
{
    try {
        Transakce tr(spojeni, Transakce::Druh::Cteni);
        PosledniZaloha z = cist(tr);
        tr.commit();
        return z;
    } catch (const fb::ChybaDatabaze&) {
        // Any database error, a missing table included, gives an empty record instead of an
        // exception.
        return {};
    }
}

void ZapsatPosledniZalohu(fb::Spojeni& spojeni, const PosledniZaloha& zaloha)
{
    Transakce tr(spojeni, Transakce::Druh::Zapis);
    zapsatDo(tr, zaloha);
    tr.commit();
}

ZamekZalohy::ZamekZalohy(fb::Spojeni& spojeni)
{
    // The transaction lives in a local pointer and moves into m_tr only on success, so ziskan() is
    // false after any failure.
    auto tr = std::make_unique<Transakce>(spojeni, Transakce::Druh::Zapis);
    try {
        Prikaz q(*tr, QStringLiteral("UPDATE OR INSERT INTO ZALOHA_STAV (ID, ZAMEK_POCITAC, ZAMEK_CAS) "
                                     "VALUES (1, :POCITAC, CURRENT_TIMESTAMP) MATCHING (ID)"));
        q.nastav(QStringLiteral("POCITAC"), JmenoPocitace().left(100));
        // This update takes the row lock. Because the transaction is nowait, a row another station
        // has updated and not yet committed makes it fail at once.
        q.provest();
        q.zavrit();
        // The read runs in the locking transaction and sees what is committed now, including a
        // backup another station has just recorded.
        m_posledni = cist(*tr);
    } catch (const fb::ChybaDatabaze& e) {
        // The rollback undoes the partial attempt before the reason is classified.
        tr->rollbackKdyzAktivni();
        m_jinaStanice = jeZamceno(e);
        m_duvod = m_jinaStanice ? QStringLiteral("zálohu databáze právě provádí jiná pracovní stanice")
                                : e.zprava();
        return;
    }
    m_tr = std::move(tr);
}

ZamekZalohy::~ZamekZalohy()
{
    // Rolling back removes the lock marker together with the lock, so an abandoned attempt leaves
    // nothing in the row.
    if (m_tr) m_tr->rollbackKdyzAktivni();
}

void ZamekZalohy::zapsat(const PosledniZaloha& zaloha)
{
    // Without the lock nothing is written.
    if (!m_tr) return;
    zapsatDo(*m_tr, zaloha);
    // The commit records the backup and releases the row lock in one step. reset then stops the
    // destructor from touching the finished transaction.
    m_tr->commit();
    m_tr.reset();
}
