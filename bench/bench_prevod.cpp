// Structure transfer of a large database against a backup and restore of the
// same database with gbak (gbak -b, then gbak -c), measured in the same run.
//   bench_prevod [ROWS]   (default 1000000)
// The structure-18 database with ROWS rows is built once and kept in the
// build folder (bench-prevod-ROWS/); every run transfers a fresh copy of it.

#include "Spolecne.h"
#include "maintenance/PrevodStruktury.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Keeps the time of every log line: where the transfer spends it.
struct Tichy : RozhraniPrevodu {
    Tichy() { t.start(); }
    // Each entry pairs the milliseconds since the previous log line (or since construction, for
    // the first line) with that line's text. The time is charged to the line that closes the step,
    // so a slow step shows up under the message logged after it.
    void log(const QString& r) override
    {
        const qint64 ted = t.elapsed();
        useky.append({ted - posledni, r});
        posledni = ted;
    }
    QElapsedTimer t;
    qint64 posledni = 0;
    // Pairs of (interval in ms, log text) in log order; main later sorts them by interval to show
    // the slowest steps.
    QList<QPair<qint64, QString>> useky;
};

bool spustit(const QString& program, const QStringList& argumenty)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, argumenty);
    // waitForFinished(-1) waits with no timeout. A failed start, a crash and a nonzero exit code
    // are all treated as failure and reported the same way.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", program.toUtf8().constData());
        return false;
    }
    return true;
}

bool kopie(const QString& z, const QString& na)
{
    // QFile::copy does not overwrite an existing file, so any old target is removed first.
    QFile::remove(na);
    if (!QFile::copy(z, na)) return false;
    // The copy is made owner read/write so the engine can open it for writing even when the source
    // file is read-only.
    return QFile::setPermissions(na, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int radku = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QString zdroj = QStringLiteral(KORBATO_STRUKTURA18);
    const QString heslo = bench::hesloDatabaze();
    // gbak reads ISC_PASSWORD, so the gbak calls below pass only -user.
    qputenv("ISC_PASSWORD", heslo.toUtf8());

    const QString cache = QStringLiteral(KORBATO_BENCH_DIR "/bench-prevod-%1/").arg(radku);
    const QString velka = cache + QStringLiteral("KORBATO.FDB");
    // The filled database is built under a .tmp name and renamed only after the fill succeeds. A
    // failed or interrupted build therefore never leaves a file under the final name, and the next
    // run builds it again.
    if (!QFile::exists(velka)) {
        std::printf("building a structure-18 database with %d rows (once)...\n", radku);
        std::fflush(stdout);
        QDir().mkpath(cache);
        if (!kopie(zdroj + "/KORBATO.FDB", velka + ".tmp") ||
            !spustit("bash", {QStringLiteral(KORBATO_NAPLNIT), velka + ".tmp", QString::number(radku)}) ||
            !QFile::rename(velka + ".tmp", velka))
            return 1;
    }
    const qint64 velikost = QFileInfo(velka).size();

    QTemporaryDir dir;
    const QString data = dir.path() + "/DATA/", upd = dir.path() + "/Update/";
    QDir().mkpath(data);
    QDir().mkpath(upd);
    if (!kopie(velka, data + "KORBATO.FDB") || !kopie(zdroj + "/KBE19.FDB", data + "KBE19.FDB") ||
        !kopie(zdroj + "/update.xml", upd + "update.xml"))
        return 1;

    // gbak -b + gbak -c of the same database, embedded (local paths).
    QElapsedTimer t;
    t.start();
    // The backup reads the cached database directly, and the restore writes into the temporary
    // folder. The two times are summed to give the baseline.
    if (!spustit("gbak", {"-b", "-user", "SYSDBA", velka, dir.path() + "/zaloha.fbk"})) return 1;
    const double zaloha = t.elapsed() / 1000.0;
    t.restart();
    if (!spustit("gbak", {"-c", "-user", "SYSDBA", dir.path() + "/zaloha.fbk", dir.path() + "/obnova.fdb"})) return 1;
    const double obnova = t.elapsed() / 1000.0;
    const double gbak = zaloha + obnova;

    fb::ParametryPripojeni ucet;
    ucet.heslo = heslo;
    PrevodStruktury prevod(ucet, data, upd);
    prevod.CisloSoucasnaStruktura = 18;
    prevod.CisloPozadovanaStruktura = 19;
    Tichy okno;
    t.restart();
    // If Spustit throws, ok stays false, so an exception and a false result both end with exit
    // status 1.
    bool ok = false;
    try {
        ok = prevod.Spustit(okno);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "transfer failed: %s\n", e.what());
    }
    const double cas = t.elapsed() / 1000.0;
    if (!ok) return 1;

    // Intervals are sorted in descending order so the largest come first; at most six are printed.
    std::sort(okno.useky.begin(), okno.useky.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("slowest steps (ms before the log line):\n");
    for (int i = 0; i < std::min<int>(6, int(okno.useky.size())); ++i)
        std::printf("  %7lld  %s\n", okno.useky[i].first, okno.useky[i].second.toUtf8().constData());
    std::printf("database: %d rows, %.1f MB\n", radku, velikost / 1048576.0);
    std::printf("gbak -b:  %8.2f s\ngbak -c:  %8.2f s\ngbak b+c: %8.2f s\n", zaloha, obnova, gbak);
    // A ratio below 1.0 means the transfer beat backup plus restore.
    std::printf("transfer: %8.2f s\nratio transfer / (gbak -b + gbak -c): %.2fx (goal <= 1.0x)\n", cas, cas / gbak);
    return 0;
}
