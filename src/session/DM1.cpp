/*
 * Holds the process's database connection, registers itself as the module DM1() returns and
 * restores the earlier one on destruction. PripojeniKDatabazi re-reads param.ini, rejects an
 * unusable location before any attempt, and reuses the attachment pripojitPredem began on another
 * thread when the parameters still match. odpojit drops the Databaze before its connection and can
 * first write the build into the database. The destructor detaches with the version write allowed
 * only after verzeZpracovana.
 */
#include "DM1.h"

#include "Dialogs.h"
#include "Verze.h"
#include "VyjimkaLog.h"

#include <QThread>

namespace {
TDM1* g_dm = nullptr;
}

TDM1& DM1()
{
    // Reaching the module before one exists is a programming error, not a database one.
    if (!g_dm) throw std::logic_error("data module not created");
    return *g_dm;
}

bool jeDM1() { return g_dm != nullptr; }

TDM1::TDM1(const Slozky& slozky) : m_slozky(slozky), m_paramIni(OtevritParamIni(slozky))
{
    netInfo = NacistDatabaseNetInfo(m_paramIni);
    // Modules stack: each constructor remembers the current one and the destructor puts it back.
    m_predchozi = g_dm;
    g_dm = this;
}

TDM1::~TDM1()
{
    // The global goes back to the previous module before detaching, so DM1() never returns this
    // half-destroyed object.
    g_dm = m_predchozi;
    try {
        odpojit(m_zapsatVerzi);
    } catch (...) {
        // nothing may escape a destructor; the version is written next time
    }
}

QString TDM1::nazevDatabaze() const { return NazevSouboruDatabaze(netInfo, m_slozky.data()); }

bool TDM1::PripojeniKDatabazi()
{
    // The location as the file says it now; a setting that cannot be used
    // attaches to nothing (never to another database).
    m_chybaNastaveni.clear();
    // Re-read on each attach, so a location edited since start-up takes effect.
    m_paramIni = OtevritParamIni(m_slozky);
    netInfo = NacistDatabaseNetInfo(m_paramIni);
    if (!netInfo.Chyba.isEmpty()) {
        // Also logged; a silent abort thrown by the log is swallowed so the caller still gets
        // false.
        m_chybaNastaveni = netInfo.Chyba;
        try {
            ZapsatUdalostDoLogu(QStringLiteral("Chyba při připojení: %1").arg(m_chybaNastaveni), QStringLiteral("DM1"));
        } catch (const TichePreruseni&) {
        }
        return false;
    }
    const QString nazev = nazevDatabaze();
    try {
        // Attaching again while connected shows a warning, then drops the old Databaze before the
        // connection it was built on.
        if (jePripojeno())
            dialogy().upozorneni(QStringLiteral("Databáze %1 musí být v design režimu vypnuta").arg(nazev),
                                 QString::fromUtf8(kTitulAplikace));
        m_db.reset();
        m_spojeni.reset();
        const fb::ParametryPripojeni parametry = ParametryPripojeni(m_paramIni, nazev);
        // The early attachment is reused only when its parameters equal these; otherwise a new
        // connection is opened here.
        m_spojeni = prevzitPripojeniPredem(parametry);
        if (!m_spojeni) m_spojeni = std::make_unique<fb::Spojeni>(parametry);
        m_db = std::make_unique<Databaze>(*m_spojeni);
        return true;
    } catch (const std::exception& e) {
        try {
            ZapsatUdalostDoLogu(QStringLiteral("Chyba při připojeník  %1").arg(nazev) + QStringLiteral(": ") +
                                    QString::fromUtf8(e.what()),
                                QStringLiteral("DM1"));
        } catch (const TichePreruseni&) {
        }
        return false;
    }
}

void TDM1::pripojitPredem()
{
    // An early attach is never started twice, nor while already connected.
    if (m_predem.valid() || jePripojeno()) return;
    const IniSoubor ini = OtevritParamIni(m_slozky);
    const TDatabaseNetInfo info = NacistDatabaseNetInfo(ini);
    if (!info.Chyba.isEmpty()) return;
    m_predemParametry = ParametryPripojeni(ini, NazevSouboruDatabaze(info, m_slozky.data()));
    // The lambda owns a copy of the parameters, so the thread does not read the member.
    m_predem = std::async(std::launch::async,
                          [p = m_predemParametry] { return std::make_unique<fb::Spojeni>(p); });
}

std::unique_ptr<fb::Spojeni> TDM1::prevzitPripojeniPredem(const fb::ParametryPripojeni& p)
{
    if (!m_predem.valid()) return nullptr;
    std::unique_ptr<fb::Spojeni> spojeni;
    try {
        // get() rethrows the thread's exception; afterwards the future is no longer valid, so an
        // early attachment can be taken only once.
        spojeni = m_predem.get();
    } catch (...) {
        // the regular attach tries again and reports its own error
        return nullptr;
    }
    // A setting changed since: the early attachment is detached here.
    if (p != m_predemParametry) return nullptr;
    return spojeni;
}

void TDM1::odpojit(bool zapsatVerzi)
{
    if (!jePripojeno()) return;
    // The version is written while the database is still attached.
    if (zapsatVerzi) ZapsatVerziExe(*m_db, VerzeProgramu().Build);
    // The Databaze refers to *m_spojeni, so it goes first.
    m_db.reset();
    m_spojeni->odpojit();
    m_spojeni.reset();
    QThread::msleep(100);
}

Databaze& TDM1::db()
{
    if (!m_db) throw fb::ChybaDatabaze(QStringLiteral("Databáze není připojena"));
    return *m_db;
}

const Databaze& TDM1::db() const
{
    if (!m_db) throw fb::ChybaDatabaze(QStringLiteral("Databáze není připojena"));
    return *m_db;
}

QString TDM1::velikostDatabazeMB() const
{
    fb::Transakce tr(*m_spojeni, fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, QStringLiteral("SELECT a.MON$DATABASE_NAME,  (a.MON$PAGE_SIZE * a.MON$PAGES) AS FILESIZE FROM  MON$DATABASE a"));
    q.provest();
    const QVariant v = q.hodnota(QStringLiteral("FILESIZE"));
    const double bajty = v.isNull() ? 0.0 : v.toDouble();
    tr.commit();
    // A NULL or zero size gives "N/A".
    if (bajty <= 0) return QStringLiteral("N/A");
    // Pages times page size in bytes; 12800 pages of 8192 bytes is 104857600, shown as "100.00".
    return QString::number(bajty / 1048576.0, 'f', 2);
}
