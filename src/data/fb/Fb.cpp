/*
 * Wraps the Firebird object-oriented client API. Spojeni owns an attachment, Transakce starts its
 * transaction on first use, and Prikaz prepares SQL with named :parameters, packs QVariant values
 * into the input message and unpacks result rows into QVariant. Statements of commands made with
 * Priprava::Opakovana go back on destruction to a per-attachment cache guarded by g_zamekPameti,
 * and the next command with the same text takes them again. Executing DDL, or committing a
 * transaction that ran DDL, empties that cache. PrenosRadku copies rows between two attachments,
 * reading on a second thread when no blobs are involved.
 */
#include "Fb.h"

#include "../Decimal.h"

#include "FbRozhrani.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>
#include <bit>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

using namespace Firebird;

namespace fb {

namespace {

// These count live attachments, transactions, statements, cursors and cached statements. Each open
// and close adjusts them, and zivaRozhrani and pocetPripravenychPrikazu report them.
std::atomic<long> g_spojeni{0}, g_transakce{0}, g_prikazy{0}, g_kurzory{0}, g_pripravene{0};

// Prepared statements kept per attachment; past this many the oldest go.
constexpr size_t kNejvicePripravenych = 64;

using rozhrani::master;
using rozhrani::preved;
using rozhrani::provider;
using rozhrani::Status;
using rozhrani::TichyStatus;
using rozhrani::util;

// Runs f, turning the client's exception into ChybaDatabaze.
template <typename F>
auto volej(F&& f) -> decltype(f())
{
    try {
        // Only FbException is converted; any other exception passes through unchanged. The return
        // type follows f, so the same helper serves void lambdas and lambdas that return a value.
        return f();
    } catch (const FbException& e) {
        throw preved(e.getStatus());
    }
}

bool jeTextovyTyp(unsigned t) { return t == SQL_VARYING || t == SQL_TEXT; }

// These are character set ids as Sloupec::charset reports them. A UTF8 length is divided by 4 to
// get characters, and an OCTETS value maps to QByteArray.
constexpr unsigned kUtf8 = 4, kOctets = 1;

} // namespace

// ---------------------------------------------------------------- errors

ChybaDatabaze::ChybaDatabaze(const QString& zprava, int sqlKod, long gdsKod, QString sqlState)
    : std::runtime_error(zprava.toStdString()), m_zprava(zprava), m_sqlKod(sqlKod), m_gdsKod(gdsKod),
      m_sqlState(std::move(sqlState))
{
}

bool ChybaDatabaze::jeKonfliktZapisu() const
{
    // Deadlock, update conflict and lock conflict all count as a clash with another writer.
    return m_gdsKod == isc_deadlock || m_gdsKod == isc_update_conflict || m_gdsKod == isc_lock_conflict;
}

// ---------------------------------------------------------------- helpers

QString textovyLiteral(const QString& hodnota)
{
    // Each quote is doubled so the value stays inside one SQL literal; for example, O'Neil becomes
    // 'O''Neil'.
    QString s = hodnota;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

QString overIdentifikator(const QString& jmeno)
{
    const QString t = jmeno.trimmed();
    // A name is accepted only with 1 to 63 characters, a letter first, and then only ASCII
    // letters, digits, _ and $. The result is trimmed and upper-cased, so " gen_x " becomes GEN_X.
    bool ok = !t.isEmpty() && t.size() <= 63 && (t[0].isLetter());
    for (QChar c : t)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'$') ok = false;
    if (!ok) throw ChybaDatabaze(QStringLiteral("Neplatný název databázového objektu: %1").arg(jmeno));
    return t.toUpper();
}

PojmenovaneParametry prevestParametry(const QString& sql)
{
    // The text is scanned once. Literals, quoted identifiers and comments are copied verbatim, so
    // a colon inside them is never a parameter. Each :NAME becomes ? and adds its upper-cased name
    // to jmena, and each bare ? adds an empty name, so jmena lines up with the ? markers in order.
    PojmenovaneParametry out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {            // literal or quoted identifier
            const qsizetype start = i++;
            while (i < n) {
                if (sql[i] == c) {
                    // A doubled quote is an escaped quote and does not end the literal; 'it''s'
                    // stays one literal.
                    if (i + 1 < n && sql[i + 1] == c) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            out.sql += sql.mid(start, i - start);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment runs up to the newline, and the next iteration copies that newline.
            const qsizetype start = i;
            while (i < n && sql[i] != u'\n') ++i;
            out.sql += sql.mid(start, i - start);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unterminated block comment takes the rest of the text.
            const qsizetype stop = end < 0 ? n : end + 2;
            out.sql += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            // The name runs over letters, digits, _ and $; ":cas, " yields CAS and a single ?.
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$')) ++j;
            out.jmena << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += u'?';
            i = j;
        } else {
            if (c == u'?') out.jmena << QString();   // positional marker
            out.sql += c;
            ++i;
        }
    }
    return out;
}

PocetRozhrani zivaRozhrani()
{
    return {g_spojeni.load(), g_transakce.load(), g_prikazy.load(), g_kurzory.load()};
}

long pocetPripravenychPrikazu() { return g_pripravene.load(); }

// Describes one input parameter or output column, as read from the statement's metadata. offset
// and nullOffset locate its value and its null indicator inside the message buffer.
struct Prikaz::Sloupec {
    QString jmeno;
    unsigned typ = 0;      // SQL_xxx without the null flag
    int subTyp = 0;
    int scale = 0;
    unsigned delka = 0;    // bytes
    unsigned charset = 0;
    unsigned offset = 0, nullOffset = 0;
};

// A statement prepared once, waiting on its attachment for the next command
// of the same text.
struct Prikaz::Pripraveny {
    // Owns the statement and its metadata while no command uses them. A Prikaz takes them with
    // std::exchange and leaves nulls behind, so this destructor then frees nothing.
    IStatement* stmt = nullptr;
    IMessageMetadata* inMeta = nullptr;
    IMessageMetadata* outMeta = nullptr;
    QStringList jmena;
    std::vector<std::unique_ptr<Prikaz::Sloupec>> parametry, sloupce;
    size_t delkaVstupu = 0, delkaVystupu = 0;

    Pripraveny() = default;
    Pripraveny(const Pripraveny&) = delete;
    Pripraveny& operator=(const Pripraveny&) = delete;
    ~Pripraveny()
    {
        if (inMeta) inMeta->release();
        if (outMeta) outMeta->release();
        if (stmt) {
            // After a detach the free fails; the interface is then only released.
            TichyStatus st;
            stmt->free(&st);
            if (st.w.getState() & IStatus::STATE_ERRORS) stmt->release();
        }
    }
};

namespace {

// What waits prepared on one attachment.
struct PametSpojeni {
    std::unordered_map<QString, std::unique_ptr<Prikaz::Pripraveny>> prikazy;
    std::vector<QString> poradi;   // texts in the order they came back, oldest first
};

// The statements waiting per attachment, and the text each command of
// Priprava::Opakovana gives its statement back under. Kept beside the
// objects; the lock because the service threads may use attachments too.
std::mutex g_zamekPameti;
std::unordered_map<const Spojeni*, PametSpojeni> g_pamet;
// Only commands built with Priprava::Opakovana have an entry here. The Prikaz destructor treats a
// missing entry as "free the statement".
std::unordered_map<const Prikaz*, QString> g_textyPameti;
// Transactions that changed the structure: at their commit the prepared
// statements of the attachment go, since their parameters may have changed.
std::unordered_set<const Transakce*> g_zmenyStruktury;

bool menilaStrukturu(const Transakce* tr) noexcept
{
    // The flag is erased while it is checked, so it fires once. The first commit, commitRetaining
    // or rollback after a DDL statement consumes it.
    const std::lock_guard<std::mutex> zamek(g_zamekPameti);
    return g_zmenyStruktury.erase(tr) > 0;
}

} // namespace

// ---------------------------------------------------------------- connection

Spojeni::Spojeni(const ParametryPripojeni& p) : m_databaze(p.databaze)
{
    // The DPB always carries user, password, character set and dialect 3. Force-write is added
    // only for a non-negative vynuceneZapisy, and page buffers only for a positive count. The
    // builder is disposed on both paths, and the counter rises only after the attach succeeds.
    volej([&] {
        Status st;
        IXpbBuilder* dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        try {
            dpb->insertString(&st, isc_dpb_user_name, p.uzivatel.toUtf8().constData());
            dpb->insertString(&st, isc_dpb_password, p.heslo.toUtf8().constData());
            dpb->insertString(&st, isc_dpb_lc_ctype, p.znakovaSada.toUtf8().constData());
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            if (p.vynuceneZapisy >= 0) dpb->insertInt(&st, isc_dpb_force_write, p.vynuceneZapisy);
            if (p.strankyCache > 0) dpb->insertInt(&st, isc_dpb_num_buffers, p.strankyCache);
            const QByteArray cesta = p.databaze.toUtf8();
            m_att = provider()->attachDatabase(&st, cesta.constData(), dpb->getBufferLength(&st),
                                               dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
    });
    ++g_spojeni;
}

Spojeni::~Spojeni()
{
    // Cached statements are freed before the detach, while their attachment still exists.
    uvolnitPripravene();
    if (!m_att) return;
    TichyStatus st;
    m_att->detach(&st);
    // When the detach fails, the interface is only released, so the destructor never throws.
    if (st.w.getState() & IStatus::STATE_ERRORS) m_att->release();
    --g_spojeni;
}

void Spojeni::odpojit()
{
    uvolnitPripravene();
    if (!m_att) return;
    // Unlike the destructor, a failed detach here throws and leaves m_att and the counter
    // unchanged.
    volej([&] {
        Status st;
        m_att->detach(&st);
    });
    m_att = nullptr;
    --g_spojeni;
}

IAttachment* Spojeni::rozhrani() const
{
    if (!m_att) throw ChybaDatabaze(QStringLiteral("Databáze není připojena"));
    return m_att;
}

// ---------------------------------------------------------------- transaction

Transakce::Transakce(Spojeni& spojeni, Druh druh) : m_spojeni(spojeni), m_druh(druh) {}

Transakce::~Transakce() { rollbackKdyzAktivni(); }

void Transakce::start()
{
    // The transaction starts on the first rozhrani() call, so a Transakce that runs no command
    // never starts one.
    if (m_tr) return;
    volej([&] {
        Status st;
        IXpbBuilder* tpb = util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        try {
            // Every transaction is nowait, read committed, with record versions. A conflicting
            // lock fails at once instead of waiting, and reads see the latest committed rows.
            // m_bezUndo also turns off the automatic undo log.
            tpb->insertTag(&st, m_druh == Druh::Zapis ? isc_tpb_write : isc_tpb_read);
            tpb->insertTag(&st, isc_tpb_nowait);
            tpb->insertTag(&st, isc_tpb_rec_version);
            tpb->insertTag(&st, isc_tpb_read_committed);
            if (m_bezUndo) tpb->insertTag(&st, isc_tpb_no_auto_undo);
            m_tr = m_spojeni.rozhrani()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
    });
    ++g_transakce;
}

ITransaction* Transakce::rozhrani()
{
    start();
    return m_tr;
}

void Transakce::commit()
{
    if (!m_tr) return;
    volej([&] {
        Status st;
        m_tr->commit(&st);
    });
    // m_tr is cleared only after a successful commit. A failed commit leaves the transaction
    // active, and the destructor's rollback then ends it.
    m_tr = nullptr;
    --g_transakce;
    // Cached statements are dropped only once the structure change is committed.
    if (menilaStrukturu(this)) m_spojeni.uvolnitPripravene();
}

void Transakce::commitRetaining()
{
    if (!m_tr) return;
    volej([&] {
        Status st;
        m_tr->commitRetaining(&st);
    });
    // The transaction stays open after commitRetaining, so m_tr and the counter keep their values.
    if (menilaStrukturu(this)) m_spojeni.uvolnitPripravene();
}

void Transakce::rollback()
{
    // The structure flag is cleared even when no transaction is active, so a later Transakce at
    // the same address does not inherit it.
    menilaStrukturu(this);
    if (!m_tr) return;
    volej([&] {
        Status st;
        m_tr->rollback(&st);
    });
    m_tr = nullptr;
    --g_transakce;
}

void Transakce::rollbackKdyzAktivni() noexcept
{
    menilaStrukturu(this);
    if (!m_tr) return;
    TichyStatus st;
    m_tr->rollback(&st);
    // This never throws: if the rollback fails, the interface is only released, which suits
    // destructors.
    if (st.w.getState() & IStatus::STATE_ERRORS) m_tr->release();
    m_tr = nullptr;
    --g_transakce;
}

// ---------------------------------------------------------------- statement


namespace {

template <typename T>
T cti(const unsigned char* p)
{
    // memcpy reads a value at any offset in the message, with no assumption about its alignment.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void zapis(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

QDate naDatum(ISC_DATE d)
{
    unsigned y, m, day;
    util()->decodeDate(d, &y, &m, &day);
    return QDate(int(y), int(m), int(day));
}

QTime naCas(ISC_TIME t)
{
    unsigned h, m, s, frac;
    util()->decodeTime(t, &h, &m, &s, &frac);
    // Firebird time fractions are tenths of milliseconds, so dividing by 10 gives milliseconds;
    // zCasu multiplies by 10 on the way back.
    return QTime(int(h), int(m), int(s), int(frac / 10));
}

ISC_DATE zDatumu(const QDate& d) { return util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day())); }

ISC_TIME zCasu(const QTime& t)
{
    return util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec() * 10));
}

// Julian day of the database's day 0 (17 November 1858).
const qint64 kJulianskyDenNula = QDate(1858, 11, 17).toJulianDay();
// Used by surovaHodnota to turn a timestamp into milliseconds since Julian day 0.
constexpr qint64 kMsZaDen = 86400000;


QDate textNaDatum(const QString& s)
{
    // ISO is tried first, then the day-first d.M.yyyy form. If neither matches, the QDate is
    // invalid and the caller reports a bad value.
    QDate d = QDate::fromString(s, Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("d.M.yyyy"));
    return d;
}


} // namespace

int Spojeni::pocetPripravenych() const
{
    const std::lock_guard<std::mutex> zamek(g_zamekPameti);
    const auto it = g_pamet.find(this);
    return it == g_pamet.end() ? 0 : int(it->second.prikazy.size());
}

void Spojeni::uvolnitPripravene() noexcept
{
    // The cache is moved out under the lock and destroyed after the lock is released. Freeing
    // statements calls the client, and that never happens while g_zamekPameti is held.
    PametSpojeni pamet;
    {
        const std::lock_guard<std::mutex> zamek(g_zamekPameti);
        const auto it = g_pamet.find(this);
        if (it == g_pamet.end()) return;
        pamet = std::move(it->second);
        g_pamet.erase(it);
        g_pripravene -= long(pamet.prikazy.size());
    }
    // pamet frees the statements here, outside the lock.
}

namespace {

// Removes the statement from the cache, so only one command uses it at a time; the cached count
// drops as it leaves.
std::unique_ptr<Prikaz::Pripraveny> vzitPripraveny(const Spojeni& spojeni, const QString& sql)
{
    const std::lock_guard<std::mutex> zamek(g_zamekPameti);
    const auto p = g_pamet.find(&spojeni);
    if (p == g_pamet.end()) return nullptr;
    PametSpojeni& pamet = p->second;
    const auto it = pamet.prikazy.find(sql);
    if (it == pamet.prikazy.end()) return nullptr;
    std::unique_ptr<Prikaz::Pripraveny> pripraveny = std::move(it->second);
    pamet.prikazy.erase(it);
    // poradi holds each key of prikazy exactly once, because insert and eviction always touch
    // both, so this find always hits.
    pamet.poradi.erase(std::find(pamet.poradi.begin(), pamet.poradi.end(), sql));
    --g_pripravene;
    return pripraveny;
}

// Keeps the statement for the next command of its text; frees it when one
// of the same text waits already or the attachment is closed.
void vratitPripraveny(const Spojeni& spojeni, const QString& sql, std::unique_ptr<Prikaz::Pripraveny> p) noexcept
{
    // On a closed attachment, p goes out of scope and frees its statement. p and nejstarsi are
    // also destroyed only after the lock is released.
    if (!spojeni.jeOtevreno()) return;
    std::unique_ptr<Prikaz::Pripraveny> nejstarsi;
    try {
        const std::lock_guard<std::mutex> zamek(g_zamekPameti);
        PametSpojeni& pamet = g_pamet[&spojeni];
        if (pamet.prikazy.count(sql)) return;
        // At 64 cached statements, the one handed back longest ago is evicted; a 65th text pushes
        // out poradi.front().
        if (pamet.prikazy.size() >= kNejvicePripravenych) {
            auto it = pamet.prikazy.find(pamet.poradi.front());
            nejstarsi = std::move(it->second);
            pamet.prikazy.erase(it);
            pamet.poradi.erase(pamet.poradi.begin());
            --g_pripravene;
        }
        pamet.poradi.push_back(sql);
        pamet.prikazy.emplace(sql, std::move(p));
        ++g_pripravene;
    } catch (...) {
        // Out of memory: the statement is simply freed.
    }
}

} // namespace

// Always prepares a fresh statement, and the destructor frees it.
Prikaz::Prikaz(Transakce& tr, const QString& sql) : m_tr(tr) { pripravit(sql); }

Prikaz::Prikaz(Transakce& tr, const QString& sql, Priprava priprava) : m_tr(tr)
{
    if (priprava == Priprava::Nova) {
        pripravit(sql);
        return;
    }
    // A cached statement brings its metadata and column descriptions. The buffers are recreated
    // zeroed at the stored lengths, and every parameter starts as null.
    if (std::unique_ptr<Pripraveny> p = vzitPripraveny(m_tr.spojeni(), sql)) {
        m_stmt = std::exchange(p->stmt, nullptr);
        m_inMeta = std::exchange(p->inMeta, nullptr);
        m_outMeta = std::exchange(p->outMeta, nullptr);
        m_jmenaParametru = std::move(p->jmena);
        m_parametry = std::move(p->parametry);
        m_sloupce = std::move(p->sloupce);
        m_inBuf.assign(p->delkaVstupu, 0);
        m_outBuf.assign(p->delkaVystupu, 0);
        m_hodnotyParametru = QVector<QVariant>(qsizetype(m_parametry.size()));
        ++g_prikazy;
    } else {
        pripravit(sql);
    }
    try {
        const std::lock_guard<std::mutex> zamek(g_zamekPameti);
        // Registering the text makes the destructor hand the statement back to the cache; this
        // also holds for a freshly prepared statement.
        g_textyPameti[this] = sql;
    } catch (...) {
        // Out of memory: the statement is freed with the object.
    }
}

void Prikaz::pripravit(const QString& sql)
{
    // The rewritten SQL with ? markers is prepared in dialect 3 with prefetched metadata. The
    // statement is counted before pripravVstup so that its failure path can undo both.
    const PojmenovaneParametry pp = prevestParametry(sql);
    m_jmenaParametru = pp.jmena;
    const QByteArray text = pp.sql.toUtf8();
    volej([&] {
        Status st;
        m_stmt = m_tr.spojeni().rozhrani()->prepare(&st, m_tr.rozhrani(), 0, text.constData(), 3,
                                                   IStatement::PREPARE_PREFETCH_METADATA);
    });
    ++g_prikazy;
    try {
        pripravVstup();
    } catch (...) {
        TichyStatus st;
        if (m_inMeta) m_inMeta->release();
        m_inMeta = nullptr;
        m_stmt->free(&st);
        if (st.w.getState() & IStatus::STATE_ERRORS) m_stmt->release();
        m_stmt = nullptr;
        --g_prikazy;
        throw;
    }
}

Prikaz::~Prikaz()
{
    TichyStatus st;
    // An open cursor is closed before its statement is freed or cached.
    if (m_rs) {
        m_rs->close(&st);
        if (st.w.getState() & IStatus::STATE_ERRORS) m_rs->release();
        --g_kurzory;
    }
    QString textPameti;
    {
        const std::lock_guard<std::mutex> zamek(g_zamekPameti);
        const auto it = g_textyPameti.find(this);
        if (it != g_textyPameti.end()) {
            textPameti = std::move(it->second);
            g_textyPameti.erase(it);
        }
    }
    // Only registered commands on an open attachment give their statement back. All others, and
    // any failed allocation, fall through to freeing it.
    if (m_stmt && !textPameti.isEmpty() && m_tr.spojeni().jeOtevreno()) {
        // The statement stays prepared for the next command of the same text.
        try {
            auto p = std::make_unique<Pripraveny>();
            p->stmt = std::exchange(m_stmt, nullptr);
            p->inMeta = std::exchange(m_inMeta, nullptr);
            p->outMeta = std::exchange(m_outMeta, nullptr);
            p->jmena = std::move(m_jmenaParametru);
            p->parametry = std::move(m_parametry);
            p->sloupce = std::move(m_sloupce);
            p->delkaVstupu = m_inBuf.size();
            p->delkaVystupu = m_outBuf.size();
            // The statement leaves this command's count here, and vratitPripraveny adds it to the
            // cached count.
            --g_prikazy;
            vratitPripraveny(m_tr.spojeni(), textPameti, std::move(p));
            return;
        } catch (...) {
            // Out of memory: freed below like any other statement.
        }
    }
    if (m_inMeta) m_inMeta->release();
    if (m_outMeta) m_outMeta->release();
    if (m_stmt) {
        TichyStatus st2;
        m_stmt->free(&st2);
        if (st2.w.getState() & IStatus::STATE_ERRORS) m_stmt->release();
        --g_prikazy;
    }
}

void Prikaz::pripravVstup()
{
    volej([&] {
        Status st;
        m_inMeta = m_stmt->getInputMetadata(&st);
        m_outMeta = m_stmt->getOutputMetadata(&st);
        const unsigned nIn = m_inMeta->getCount(&st);
        // Each ? needs a name from prevestParametry. If the server counts a different number of
        // parameters, the command is rejected before any binding.
        if (int(nIn) != m_jmenaParametru.size())
            throw ChybaDatabaze(QStringLiteral("Počet parametrů příkazu nesouhlasí (%1 / %2)")
                                    .arg(nIn)
                                    .arg(m_jmenaParametru.size()));
        auto popis = [&](IMessageMetadata* md, unsigned i, bool vystup) {
            auto s = std::make_unique<Sloupec>();
            // Output columns are found later by their trimmed, upper-cased alias. Inputs carry
            // their parsed name, which is empty for a bare ?.
            s->jmeno = vystup ? QString::fromUtf8(md->getAlias(&st, i)).trimmed().toUpper() : m_jmenaParametru[int(i)];
            // The lowest bit is the nullable flag. Clearing it lets the switches compare plain
            // SQL_ types.
            s->typ = md->getType(&st, i) & ~1u;
            s->subTyp = md->getSubType(&st, i);
            s->scale = md->getScale(&st, i);
            s->delka = md->getLength(&st, i);
            s->charset = md->getCharSet(&st, i);
            s->offset = md->getOffset(&st, i);
            s->nullOffset = md->getNullOffset(&st, i);
            return s;
        };
        for (unsigned i = 0; i < nIn; ++i) m_parametry.push_back(popis(m_inMeta, i, false));
        // The buffers are sized to the message length and zeroed, and the parameter offsets point
        // into them.
        m_inBuf.assign(m_inMeta->getMessageLength(&st), 0);
        const unsigned nOut = m_outMeta->getCount(&st);
        for (unsigned i = 0; i < nOut; ++i) m_sloupce.push_back(popis(m_outMeta, i, true));
        m_outBuf.assign(m_outMeta->getMessageLength(&st), 0);
    });
    m_hodnotyParametru = QVector<QVariant>(m_parametry.size());
}

bool Prikaz::maParametr(const QString& jmeno) const
{
    return m_jmenaParametru.contains(jmeno.toUpper());
}

void Prikaz::nastav(const QString& jmeno, const QVariant& hodnota)
{
    // Every occurrence of a repeated name receives the value, so :ID used twice fills both
    // markers.
    const QString j = jmeno.toUpper();
    bool nalezen = false;
    for (int i = 0; i < m_jmenaParametru.size(); ++i)
        if (m_jmenaParametru[i] == j) {
            m_hodnotyParametru[i] = hodnota;
            nalezen = true;
        }
    if (!nalezen) throw ChybaDatabaze(QStringLiteral("Příkaz nemá parametr %1").arg(jmeno));
}

void Prikaz::nastav(int index, const QVariant& hodnota)
{
    // The index is zero-based, while the error message counts from 1.
    if (index < 0 || index >= m_hodnotyParametru.size())
        throw ChybaDatabaze(QStringLiteral("Příkaz nemá parametr č. %1").arg(index + 1));
    m_hodnotyParametru[index] = hodnota;
}

void Prikaz::vycistitParametry()
{
    // Cleared values are sent as NULL on the next execution.
    for (QVariant& v : m_hodnotyParametru) v = QVariant();
}

void Prikaz::zapsatVstup()
{
    for (size_t i = 0; i < m_parametry.size(); ++i) {
        const Sloupec& p = *m_parametry[i];
        const QVariant& v = m_hodnotyParametru[int(i)];
        unsigned char* dst = m_inBuf.data() + p.offset;
        // An invalid or null QVariant sets the null indicator to -1 and leaves the value bytes as
        // they were.
        const bool jeNull = !v.isValid() || v.isNull();
        zapis<short>(m_inBuf.data() + p.nullOffset, jeNull ? -1 : 0);
        if (jeNull) continue;
        // A bare ? has no name, so messages call it by its 1-based position.
        const QString jmeno = p.jmeno.isEmpty() ? QString::number(i + 1) : p.jmeno;
        auto chybnaHodnota = [&]() {
            return ChybaDatabaze(QStringLiteral("Hodnotu \"%1\" nelze uložit do parametru %2").arg(v.toString(), jmeno));
        };
        auto celeCislo = [&]() -> qint64 {
            // A Decimal is rescaled to 0 places, a bool gives 1 or 0, and anything else must
            // convert to a 64-bit integer or the value is rejected.
            if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().rescaled(0).unscaled();
            if (v.userType() == QMetaType::Bool) return v.toBool() ? 1 : 0;
            bool ok = false;
            const qint64 x = v.toLongLong(&ok);
            if (!ok) throw chybnaHodnota();
            return x;
        };
        // For a scaled column, the value becomes its unscaled integer at -scale decimal places.
        // Text goes through Decimal::parse, and a text that does not parse is rejected.
        auto skalovane = [&]() -> qint64 {
            if (p.scale == 0) return celeCislo();
            Decimal d;
            if (v.userType() == qMetaTypeId<Decimal>()) d = v.value<Decimal>();
            else if (v.userType() == QMetaType::Bool) d = Decimal::fromInt(v.toBool() ? 1 : 0);
            else {
                auto parsed = Decimal::parse(v.toString(), -p.scale);
                if (!parsed) throw chybnaHodnota();
                d = *parsed;
            }
            return d.rescaled(-p.scale).unscaled();
        };
        try {
            switch (p.typ) {
            case SQL_SHORT: {
                const qint64 x = skalovane();
                // The value is range-checked before narrowing to 16 bits; the same is done for 32
                // bits below.
                if (x < -32768 || x > 32767) throw chybnaHodnota();
                zapis<ISC_SHORT>(dst, ISC_SHORT(x));
                break;
            }
            case SQL_LONG: {
                const qint64 x = skalovane();
                if (x < INT32_MIN || x > INT32_MAX) throw chybnaHodnota();
                zapis<ISC_LONG>(dst, ISC_LONG(x));
                break;
            }
            // INT64 needs no range check, because skalovane already returns a 64-bit value.
            case SQL_INT64: zapis<ISC_INT64>(dst, skalovane()); break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double d;
                if (v.userType() == qMetaTypeId<Decimal>()) d = v.value<Decimal>().toDouble();
                else {
                    bool ok = false;
                    d = v.toDouble(&ok);
                    if (!ok) throw chybnaHodnota();
                }
                zapis<double>(dst, d);
                break;
            }
            case SQL_FLOAT: {
                bool ok = false;
                const float f = float(v.toDouble(&ok));
                if (!ok) throw chybnaHodnota();
                zapis<float>(dst, f);
                break;
            }
            // Any value is accepted here and stored as 1 or 0 according to QVariant::toBool.
            case SQL_BOOLEAN: zapis<unsigned char>(dst, v.toBool() ? 1 : 0); break;
            case SQL_TYPE_DATE: {
                // Text goes through textNaDatum, so the d.M.yyyy form is also accepted; other
                // types go through toDate.
                const QDate d = v.userType() == QMetaType::QString ? textNaDatum(v.toString()) : v.toDate();
                if (!d.isValid()) throw chybnaHodnota();
                zapis<ISC_DATE>(dst, zDatumu(d));
                break;
            }
            case SQL_TYPE_TIME: {
                const QTime t = v.toTime();
                if (!t.isValid()) throw chybnaHodnota();
                zapis<ISC_TIME>(dst, zCasu(t));
                break;
            }
            case SQL_TIMESTAMP: {
                QDateTime dt = v.toDateTime();
                // A text holding only a date becomes midnight of that day.
                if (!dt.isValid() && v.userType() == QMetaType::QString) dt = QDateTime(textNaDatum(v.toString()), QTime(0, 0));
                if (!dt.isValid()) throw chybnaHodnota();
                // The date and time are written as the QDateTime holds them, without converting
                // its time zone.
                ISC_TIMESTAMP ts{zDatumu(dt.date()), zCasu(dt.time())};
                zapis<ISC_TIMESTAMP>(dst, ts);
                break;
            }
            case SQL_VARYING:
            case SQL_TEXT: {
                QByteArray bytes;
                // A byte array reaches an OCTETS column unchanged. Decimal is written as its text,
                // and bool as "1" or "0".
                if (p.charset == kOctets && v.userType() == QMetaType::QByteArray) bytes = v.toByteArray();
                else if (v.userType() == qMetaTypeId<Decimal>()) bytes = v.value<Decimal>().toString().toUtf8();
                else if (v.userType() == QMetaType::Bool) bytes = v.toBool() ? "1" : "0";
                else bytes = v.toString().toUtf8();
                // For UTF8 the column length is in bytes, four per character, so both limits are
                // checked. A 40-byte UTF8 column accepts ten 3-byte characters (30 bytes) but
                // refuses eleven 2-byte ones (22 bytes).
                const unsigned maxZnaku = p.charset == kUtf8 ? p.delka / 4 : p.delka;
                const qsizetype znaku = p.charset == kUtf8 ? QString::fromUtf8(bytes).toUcs4().size() : bytes.size();
                if (unsigned(bytes.size()) > p.delka || qsizetype(maxZnaku) < znaku)
                    throw ChybaDatabaze(QStringLiteral("Text pro %1 je delší než %2 znaků").arg(jmeno).arg(maxZnaku));
                // VARCHAR gets a 2-byte length followed by the bytes. CHAR is space-padded to its
                // full length.
                if (p.typ == SQL_VARYING) {
                    zapis<unsigned short>(dst, static_cast<unsigned short>(bytes.size()));
                    std::memcpy(dst + 2, bytes.constData(), size_t(bytes.size()));
                } else {
                    std::memset(dst, ' ', p.delka);
                    std::memcpy(dst, bytes.constData(), size_t(bytes.size()));
                }
                break;
            }
            case SQL_BLOB: {
                // The blob is created in this transaction and written in segments of 32768 bytes,
                // and its id goes into the message. On failure the blob is cancelled, so no
                // partial blob remains.
                const QByteArray bytes = v.userType() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                volej([&] {
                    Status st;
                    ISC_QUAD id;
                    IBlob* blob = m_tr.spojeni().rozhrani()->createBlob(&st, m_tr.rozhrani(), &id, 0, nullptr);
                    try {
                        for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                            const unsigned n = unsigned(std::min<qsizetype>(32768, bytes.size() - pos));
                            blob->putSegment(&st, n, bytes.constData() + pos);
                        }
                        blob->close(&st);
                    } catch (...) {
                        TichyStatus t;
                        blob->cancel(&t);
                        if (t.w.getState() & IStatus::STATE_ERRORS) blob->release();
                        throw;
                    }
                    zapis<ISC_QUAD>(dst, id);
                });
                break;
            }
            default:
                throw ChybaDatabaze(QStringLiteral("Nepodporovaný typ parametru %1 (%2)").arg(jmeno).arg(p.typ));
            }
        } catch (const std::overflow_error&) {
            // An overflow_error raised while converting is reported as the same bad-value error.
            throw chybnaHodnota();
        }
    }
}

void Prikaz::provest()
{
    // Any previous cursor is closed, and the current parameter values are packed, before each
    // execution.
    zavrit();
    zapsatVstup();
    volej([&] {
        Status st;
        // A SELECT run through provest fetches only its first row into m_outBuf and closes the
        // cursor at once. hodnota then reads that row, or throws when none came.
        if (m_stmt->getType(&st) == isc_info_sql_stmt_select) {
            m_rs = m_stmt->openCursor(&st, m_tr.rozhrani(), m_inMeta, m_inBuf.data(), m_outMeta, 0);
            ++g_kurzory;
            m_maRadek = m_rs->fetchNext(&st, m_outBuf.data()) == IStatus::RESULT_OK;
            m_rs->close(&st);
            m_rs = nullptr;
            --g_kurzory;
        } else {
            // For DDL, the cache is dropped now, and the transaction is marked so the cache is
            // dropped again at its commit or rollback.
            const bool struktura = m_stmt->getType(&st) == isc_info_sql_stmt_ddl;
            m_stmt->execute(&st, m_tr.rozhrani(), m_inMeta, m_inBuf.data(), m_outMeta,
                            m_sloupce.empty() ? nullptr : m_outBuf.data());
            // A non-SELECT statement with outputs returns its single row in m_outBuf, so hodnota
            // can read it.
            m_maRadek = !m_sloupce.empty();
            if (struktura) {
                m_tr.spojeni().uvolnitPripravene();
                const std::lock_guard<std::mutex> zamek(g_zamekPameti);
                g_zmenyStruktury.insert(&m_tr);
            }
        }
    });
}

void Prikaz::otevrit()
{
    zavrit();
    zapsatVstup();
    volej([&] {
        Status st;
        // The cursor stays open; rows arrive through dalsi until it returns false, and zavrit or
        // the destructor closes it.
        m_rs = m_stmt->openCursor(&st, m_tr.rozhrani(), m_inMeta, m_inBuf.data(), m_outMeta, 0);
    });
    ++g_kurzory;
    // There is no current row until the first dalsi.
    m_maRadek = false;
}

bool Prikaz::dalsi()
{
    if (!m_rs) throw ChybaDatabaze(QStringLiteral("Kurzor není otevřen"));
    volej([&] {
        Status st;
        m_maRadek = m_rs->fetchNext(&st, m_outBuf.data()) == IStatus::RESULT_OK;
    });
    return m_maRadek;
}

void Prikaz::zavrit()
{
    // The row flag is cleared even when no cursor is open, so hodnota throws afterwards.
    m_maRadek = false;
    if (!m_rs) return;
    volej([&] {
        Status st;
        m_rs->close(&st);
    });
    m_rs = nullptr;
    --g_kurzory;
}

int Prikaz::pocetSloupcu() const { return int(m_sloupce.size()); }

QString Prikaz::jmenoSloupce(int i) const { return m_sloupce.at(size_t(i))->jmeno; }

int Prikaz::indexSloupce(const QString& jmeno) const
{
    // Matches the first column whose alias equals the trimmed, upper-cased name, and gives -1 when
    // none matches.
    const QString j = jmeno.trimmed().toUpper();
    for (size_t i = 0; i < m_sloupce.size(); ++i)
        if (m_sloupce[i]->jmeno == j) return int(i);
    return -1;
}

int Prikaz::delkaTextuSloupce(int i) const
{
    const Sloupec& s = *m_sloupce.at(size_t(i));
    if (!jeTextovyTyp(s.typ)) return 0;
    // Returns characters, not bytes: an 80-byte UTF8 column gives 20. Non-text columns give 0.
    return int(s.charset == kUtf8 ? s.delka / 4 : s.delka);
}

TypSloupce Prikaz::typSloupce(int i) const
{
    const Sloupec& s = *m_sloupce.at(size_t(i));
    switch (s.typ) {
    case SQL_SHORT:
    // A negative scale marks a NUMERIC or DECIMAL stored as an integer.
    case SQL_LONG: return s.scale < 0 ? TypSloupce::Desetinne : TypSloupce::Cele;
    case SQL_INT64: return s.scale < 0 ? TypSloupce::Desetinne : TypSloupce::VelkeCele;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
    case SQL_FLOAT: return TypSloupce::Realne;
    case SQL_BOOLEAN: return TypSloupce::Logicky;
    case SQL_TYPE_DATE: return TypSloupce::Datum;
    case SQL_TYPE_TIME: return TypSloupce::Cas;
    case SQL_TIMESTAMP: return TypSloupce::CasoveRazitko;
    case SQL_VARYING:
    // OCTETS text is treated as binary data.
    case SQL_TEXT: return s.charset == kOctets ? TypSloupce::Binarni : TypSloupce::Text;
    // Blob subtype 1 is text; every other subtype is binary.
    case SQL_BLOB: return s.subTyp == 1 ? TypSloupce::TextovyBlob : TypSloupce::Blob;
    default: return TypSloupce::Jiny;
    }
}

int Prikaz::desetinnaMistaSloupce(int i) const
{
    // Gives the number of decimal places: scale -2 gives 2, and non-decimal columns give 0.
    return typSloupce(i) == TypSloupce::Desetinne ? -m_sloupce.at(size_t(i))->scale : 0;
}

QVariant Prikaz::hodnota(int i) const
{
    if (!m_maRadek) throw ChybaDatabaze(QStringLiteral("Není načten žádný řádek"));
    return nactiHodnotu(*m_sloupce.at(size_t(i)), m_outBuf.data());
}

// Returns the column as a raw 64-bit number without building a QVariant. Integers come unscaled,
// floating values as the bits of a double, dates as Julian days, times as milliseconds of the day.
// Returns false for NULL, with cislo set to 0.
bool Prikaz::surovaHodnota(int i, qint64& cislo) const
{
    if (!m_maRadek) throw ChybaDatabaze(QStringLiteral("Není načten žádný řádek"));
    const Sloupec& s = *m_sloupce.at(size_t(i));
    const unsigned char* zaznam = m_outBuf.data();
    cislo = 0;
    if (cti<short>(zaznam + s.nullOffset)) return false;
    const unsigned char* p = zaznam + s.offset;
    switch (s.typ) {
    case SQL_SHORT: cislo = cti<ISC_SHORT>(p); break;
    case SQL_LONG: cislo = cti<ISC_LONG>(p); break;
    case SQL_INT64: cislo = cti<ISC_INT64>(p); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: cislo = std::bit_cast<qint64>(cti<double>(p)); break;
    case SQL_FLOAT: cislo = std::bit_cast<qint64>(double(cti<float>(p))); break;
    case SQL_BOOLEAN: cislo = cti<unsigned char>(p) ? 1 : 0; break;
    case SQL_TYPE_DATE: cislo = kJulianskyDenNula + cti<ISC_DATE>(p); break;
    case SQL_TYPE_TIME: cislo = qint64(cti<ISC_TIME>(p)) / 10; break;
    case SQL_TIMESTAMP: {
        const auto ts = cti<ISC_TIMESTAMP>(p);
        // A timestamp becomes milliseconds since Julian day 0. Date 1 at time 36000000 (one hour
        // in tenths of milliseconds) gives (kJulianskyDenNula + 1) × 86400000 + 3600000.
        cislo = (kJulianskyDenNula + ts.timestamp_date) * kMsZaDen + qint64(ts.timestamp_time) / 10;
        break;
    }
    default:
        throw ChybaDatabaze(QStringLiteral("Sloupec %1 nemá číselnou hodnotu").arg(s.jmeno));
    }
    return true;
}

QVariant Prikaz::hodnota(const QString& jmeno) const
{
    const int i = indexSloupce(jmeno);
    if (i < 0) throw ChybaDatabaze(QStringLiteral("Výsledek neobsahuje sloupec %1").arg(jmeno));
    return hodnota(i);
}

QVariant Prikaz::nactiHodnotu(const Sloupec& s, const unsigned char* zaznam) const
{
    // A non-zero null indicator gives an invalid QVariant.
    if (cti<short>(zaznam + s.nullOffset)) return QVariant();
    const unsigned char* p = zaznam + s.offset;
    auto cislo = [&](qint64 raw) -> QVariant {
        // A negative scale gives a Decimal with -scale places. Otherwise INT64 yields qlonglong,
        // and SHORT and LONG yield int.
        if (s.scale < 0) return QVariant::fromValue(Decimal(raw, -s.scale));
        return s.typ == SQL_INT64 ? QVariant(qlonglong(raw)) : QVariant(int(raw));
    };
    switch (s.typ) {
    case SQL_SHORT: return cislo(cti<ISC_SHORT>(p));
    case SQL_LONG: return cislo(cti<ISC_LONG>(p));
    case SQL_INT64: return cislo(cti<ISC_INT64>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return cti<double>(p);
    case SQL_FLOAT: return double(cti<float>(p));
    case SQL_BOOLEAN: return bool(cti<unsigned char>(p));
    case SQL_TYPE_DATE: return naDatum(cti<ISC_DATE>(p));
    case SQL_TYPE_TIME: return naCas(cti<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = cti<ISC_TIMESTAMP>(p);
        // Timestamps are read as local wall-clock time through mistniDatumCas.
        return mistniDatumCas(naDatum(ts.timestamp_date), naCas(ts.timestamp_time));
    }
    case SQL_VARYING: {
        const auto len = cti<unsigned short>(p);
        if (s.charset == kOctets) return QByteArray(reinterpret_cast<const char*>(p + 2), len);
        return QString::fromUtf8(reinterpret_cast<const char*>(p + 2), len);
    }
    case SQL_TEXT: {
        if (s.charset == kOctets) return QByteArray(reinterpret_cast<const char*>(p), int(s.delka));
        // CHAR values arrive padded with spaces to the full column, so trailing spaces are dropped
        // below. OCTETS values keep every byte.
        QString t = QString::fromUtf8(reinterpret_cast<const char*>(p), int(s.delka));
        while (t.endsWith(u' ')) t.chop(1);
        return t;
    }
    case SQL_BLOB: {
        ISC_QUAD id = cti<ISC_QUAD>(p);
        QByteArray data;
        volej([&] {
            Status st;
            // The whole blob is read into memory in chunks of 32768 bytes, then returned as UTF-8
            // text for subtype 1 and as bytes otherwise.
            IBlob* blob = m_tr.spojeni().rozhrani()->openBlob(&st, m_tr.rozhrani(), &id, 0, nullptr);
            try {
                char buf[32768];
                for (;;) {
                    unsigned got = 0;
                    const int r = blob->getSegment(&st, sizeof buf, buf, &got);
                    // A full segment and a partial one are both appended; any other result ends
                    // the read.
                    if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) data.append(buf, int(got));
                    else break;
                }
                blob->close(&st);
            } catch (...) {
                TichyStatus t;
                blob->close(&t);
                if (t.w.getState() & IStatus::STATE_ERRORS) blob->release();
                throw;
            }
        });
        if (s.subTyp == 1) return QString::fromUtf8(data);
        return data;
    }
    default:
        throw ChybaDatabaze(QStringLiteral("Nepodporovaný typ sloupce %1 (%2)").arg(s.jmeno).arg(s.typ));
    }
}

// ---------------------------------------------------------------- row transfer

PrenosRadku::PrenosRadku(Transakce& cil, const QString& insert) : m_cil(cil)
{
    // The named parameters become ? markers, but their names are not kept: values arrive by
    // position from the select's columns.
    const QByteArray text = prevestParametry(insert).sql.toUtf8();
    volej([&] {
        Status st;
        m_stmt = m_cil.spojeni().rozhrani()->prepare(&st, m_cil.rozhrani(), 0, text.constData(), 3, 0);
        ++g_prikazy;
        // Every value may be null in the message that carries the rows.
        IMessageMetadata* in = nullptr;
        IMetadataBuilder* b = nullptr;
        try {
            in = m_stmt->getInputMetadata(&st);
            b = in->getBuilder(&st);
            const unsigned n = in->getCount(&st);
            // The nullable bit is set on every parameter, so a NULL from the source fits the same
            // message. m_meta is the layout that both the select's output and the insert's input
            // use.
            for (unsigned i = 0; i < n; ++i) b->setType(&st, i, in->getType(&st, i) | 1u);
            m_meta = b->getMetadata(&st);
        } catch (...) {
            if (b) b->release();
            if (in) in->release();
            TichyStatus t;
            m_stmt->free(&t);
            if (t.w.getState() & IStatus::STATE_ERRORS) m_stmt->release();
            m_stmt = nullptr;
            --g_prikazy;
            throw;
        }
        b->release();
        in->release();
    });
}

PrenosRadku::~PrenosRadku()
{
    // The statement was prepared without the cache, so it is always freed here.
    if (m_meta) m_meta->release();
    if (m_stmt) {
        TichyStatus st;
        m_stmt->free(&st);
        if (st.w.getState() & IStatus::STATE_ERRORS) m_stmt->release();
        --g_prikazy;
    }
}

namespace {

// Reads the cursor's rows (each `delka` bytes of the insert's message) on a
// second thread while this one executes the insert for each of them.
qint64 prenestSoubezne(IResultSet* rs, std::size_t delka, IStatement* insert, ITransaction* cil, IMessageMetadata* meta,
                       const std::function<void(qint64)>& poRadku)
{
    // Rows travel in blocks; a few blocks are in flight, so memory stays
    // bounded whatever the table's size.
    constexpr std::size_t kRadkuVBloku = 256, kBlokuNejvic = 8;
    struct Blok {
        std::vector<unsigned char> data;
        std::size_t radku = 0;
    };
    // m guards all queue state, and zmena wakes both threads on every change.
    std::mutex m;
    std::condition_variable zmena;
    std::deque<Blok> plne;
    std::vector<Blok> volne;
    std::size_t vytvoreno = 0;
    bool konecCteni = false, zastavit = false;
    std::exception_ptr chybaCteni;

    std::thread ctenar([&] {
        try {
            Status st;
            for (;;) {
                Blok b;
                {
                    std::unique_lock z(m);
                    // The reader waits for a free block, or for room to allocate one, so at most 8
                    // blocks of 256 rows exist. Rows of 200 bytes cap the buffers at 8 × 256 × 200
                    // = 409,600 bytes.
                    zmena.wait(z, [&] { return zastavit || !volne.empty() || vytvoreno < kBlokuNejvic; });
                    if (zastavit) break;
                    if (!volne.empty()) {
                        b = std::move(volne.back());
                        volne.pop_back();
                    } else {
                        ++vytvoreno;
                        b.data.resize(delka * kRadkuVBloku);
                    }
                }
                b.radku = 0;
                bool dalsi = true;
                // A block is filled up to 256 rows. A partial last block is queued, and an empty
                // block is not.
                while (b.radku < kRadkuVBloku) {
                    if (rs->fetchNext(&st, b.data.data() + b.radku * delka) != IStatus::RESULT_OK) {
                        dalsi = false;
                        break;
                    }
                    ++b.radku;
                }
                {
                    std::lock_guard z(m);
                    if (b.radku) plne.push_back(std::move(b));
                    if (!dalsi) konecCteni = true;
                }
                zmena.notify_all();
                if (!dalsi) break;
            }
        } catch (...) {
            // The reader's exception is stored, and konecCteni is set after it, so the main loop
            // drains the queue and the exception is rethrown afterwards.
            std::lock_guard z(m);
            chybaCteni = std::current_exception();
        }
        {
            std::lock_guard z(m);
            konecCteni = true;
        }
        zmena.notify_all();
    });
    auto ukoncitCtenare = [&] {
        {
            std::lock_guard z(m);
            zastavit = true;
        }
        zmena.notify_all();
        ctenar.join();
    };

    qint64 pocet = 0;
    try {
        Status st;
        for (;;) {
            Blok b;
            {
                std::unique_lock z(m);
                // The loop ends only when the queue is empty and reading has finished, so every
                // row read is inserted.
                zmena.wait(z, [&] { return !plne.empty() || konecCteni; });
                if (plne.empty()) break;
                b = std::move(plne.front());
                plne.pop_front();
            }
            for (std::size_t i = 0; i < b.radku; ++i) {
                insert->execute(&st, cil, meta, b.data.data() + i * delka, nullptr, nullptr);
                ++pocet;
                // The callback receives the running total after each inserted row.
                if (poRadku) poRadku(pocet);
            }
            {
                std::lock_guard z(m);
                // The block goes back for reuse, which lets a waiting reader continue.
                volne.push_back(std::move(b));
            }
            zmena.notify_all();
        }
    } catch (...) {
        // On an insert error, the reader is told to stop and is joined before the exception
        // leaves. The thread refers to locals of this frame, and a joinable std::thread must not
        // be destroyed.
        ukoncitCtenare();
        throw;
    }
    ukoncitCtenare();
    // A read error surfaces only after the rows read before it have been inserted.
    if (chybaCteni) std::rethrow_exception(chybaCteni);
    return pocet;
}

} // namespace

qint64 PrenosRadku::prenest(Transakce& zdroj, const QString& select, const std::function<void(qint64)>& poRadku)
{
    // The select is prepared verbatim. It gets no :name conversion and is opened without
    // parameters.
    const QByteArray text = select.toUtf8();
    qint64 pocet = 0;
    volej([&] {
        Status st;
        const unsigned n = m_meta->getCount(&st);
        std::vector<unsigned> bloby;
        std::vector<unsigned> nullOffsety(n);
        for (unsigned i = 0; i < n; ++i) {
            nullOffsety[i] = m_meta->getNullOffset(&st, i);
            if ((m_meta->getType(&st, i) & ~1u) == SQL_BLOB) bloby.push_back(i);
        }
        std::vector<unsigned char> buf(m_meta->getMessageLength(&st));
        IAttachment* zdrojAtt = zdroj.spojeni().rozhrani();
        IAttachment* cilAtt = m_cil.spojeni().rozhrani();
        // The cursor is opened with m_meta as its output layout, so each fetched row already is
        // the insert's input message. Column i of the select fills parameter i of the insert.
        IStatement* sel = zdrojAtt->prepare(&st, zdroj.rozhrani(), 0, text.constData(), 3, 0);
        ++g_prikazy;
        IResultSet* rs = nullptr;
        std::vector<char> segment(65535);
        try {
            // The select delivers its rows straight in the insert's message.
            rs = sel->openCursor(&st, zdroj.rozhrani(), nullptr, nullptr, m_meta, 0);
            ++g_kurzory;
            if (bloby.empty()) {
                // Without blobs the source is read on a second thread while
                // this one inserts: the two databases work side by side.
                pocet = prenestSoubezne(rs, buf.size(), m_stmt, m_cil.rozhrani(), m_meta, poRadku);
                rs->close(&st);
                rs = nullptr;
                --g_kurzory;
                sel->free(&st);
                --g_prikazy;
                return;
            }
            // With blobs, rows go one at a time on this thread. Each non-null blob id from the
            // source is replaced by a copy created in the target transaction, because the id read
            // from the source belongs to the source attachment.
            while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
                for (unsigned i : bloby) {
                    // A NULL blob is passed on as NULL, without any copy.
                    if (cti<short>(buf.data() + nullOffsety[i])) continue;
                    unsigned char* pole = buf.data() + m_meta->getOffset(&st, i);
                    ISC_QUAD zdrojId = cti<ISC_QUAD>(pole), cilId;
                    IBlob* cte = zdrojAtt->openBlob(&st, zdroj.rozhrani(), &zdrojId, 0, nullptr);
                    IBlob* pise = nullptr;
                    try {
                        pise = cilAtt->createBlob(&st, m_cil.rozhrani(), &cilId, 0, nullptr);
                        for (;;) {
                            unsigned got = 0;
                            const int r = cte->getSegment(&st, unsigned(segment.size()), segment.data(), &got);
                            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
                            if (got) pise->putSegment(&st, got, segment.data());
                        }
                        cte->close(&st);
                        cte = nullptr;
                        pise->close(&st);
                        pise = nullptr;
                    } catch (...) {
                        TichyStatus t;
                        if (cte) { cte->close(&t); }
                        // A failed copy cancels the target blob, so no partial blob is left in the
                        // target.
                        if (pise) { TichyStatus t2; pise->cancel(&t2); }
                        throw;
                    }
                    zapis<ISC_QUAD>(pole, cilId);
                }
                m_stmt->execute(&st, m_cil.rozhrani(), m_meta, buf.data(), nullptr, nullptr);
                ++pocet;
                if (poRadku) poRadku(pocet);
            }
            rs->close(&st);
            rs = nullptr;
            --g_kurzory;
        } catch (...) {
            // On any failure, the cursor and the select are released quietly before the exception
            // passes on.
            TichyStatus t;
            if (rs) {
                rs->close(&t);
                --g_kurzory;
            }
            TichyStatus t2;
            sel->free(&t2);
            --g_prikazy;
            throw;
        }
        sel->free(&st);
        --g_prikazy;
    });
    return pocet;
}


// The zone is looked up once: building a local date-time otherwise asks the
// C library, which re-reads the zone file for every value when TZ is not set.
QDateTime mistniDatumCas(const QDate& datum, const QTime& cas)
{
    static const QTimeZone zona = QTimeZone::systemTimeZone();
    // If the system zone is invalid, the value falls back to QDateTime's default local time.
    if (!zona.isValid()) return QDateTime(datum, cas);
    return QDateTime(datum, cas, zona);
}

qint64 dalsiHodnotaGeneratoru(Transakce& tr, const QString& generator)
{
    // The generator name is validated and upper-cased before it is placed in the text. Opakovana
    // lets repeated calls for one generator reuse a single prepared statement. GEN_ID with step 1
    // increments the generator and returns the new value.
    Prikaz q(tr, QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(overIdentifikator(generator)),
             Prikaz::Priprava::Opakovana);
    q.provest();
    return q.hodnota(0).toLongLong();
}

} // namespace fb
