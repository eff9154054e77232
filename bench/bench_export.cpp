// Export of a large list to CSV: the program's streaming export against isql
// writing the same select into a file, both measured in the same run on the
// same database, each in a fresh process (wall time and peak resident size
// from wait4).
//
// How to run (benchmarks are not part of ctest):
//   cmake --build <build> --target bench_export
//   <build>/bench/bench_export [rows,rows,...] [repetitions]
// rows default to 100000,1000000, repetitions to 3. The program copies the
// built KORBATO.FDB into a temporary folder (forced writes off with gfix when
// gfix is there), creates a table of the largest row count with one INSERT
// ... SELECT (an integer, two texts, money, a date and a timestamp per row; every
// seventh name holds the separator and a quote), then for each row count runs,
// alternating the order:
//   (a) peer:    isql-fb -ch WIN1250 -o <file> with the select;
//   (b) program: this program with --export: attach, the list's CSV export of
//                the select (ExportovatDoSouboru, with a progress callback as
//                the dialog gives) into a file;
//   (c) the same with TZ set in its environment (see kTz).
// It prints the medians of wall and CPU time, the files' sizes, the peak RSS
// of each side and the ratios (b)/(a); the goal is at most 1.2 with bounded
// memory. On a busy machine the CPU times are the steadier comparison.
// KORBATO_DB_PASSWORD overrides the SYSDBA password, as in the tests.

#include "Spolecne.h"
#include "data/fb/Fb.h"
#include "framework/ExportDat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// With TZ unset, glibc checks /etc/localtime on every local-time conversion,
// and the database layer builds a local-time QDateTime for every timestamp it
// reads: (c) runs the export with TZ set, which shows the export without that
// check.
const char* const kTz = "TZ=:/etc/localtime";

namespace {

using bench::median;
using bench::parametryDatabaze;

QString select(qint64 radku)
{
    return QStringLiteral("SELECT ID, NAZEV, CASTKA, DATUM, ZMENA, POZNAMKA FROM BENCH_EXPORT WHERE ID <= %1 ORDER BY ID")
        .arg(radku);
}

const QVector<SloupecExportu> kSloupce{
    {QStringLiteral("ID"), QStringLiteral("Id"), 60},
    {QStringLiteral("NAZEV"), QStringLiteral("Obchodní jméno"), 220},
    {QStringLiteral("CASTKA"), QStringLiteral("Částka"), 120},
    {QStringLiteral("DATUM"), QStringLiteral("Datum"), 80},
    {QStringLiteral("ZMENA"), QStringLiteral("Změna"), 130},
    {QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 200},
};

void naplnit(fb::Spojeni& spojeni, qint64 radku)
{
    {
        fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
        fb::Prikaz(tr, QStringLiteral("CREATE TABLE BENCH_EXPORT (ID INTEGER NOT NULL PRIMARY KEY, NAZEV VARCHAR(60), "
                                      "CASTKA NUMERIC(18,4), DATUM DATE, ZMENA TIMESTAMP, POZNAMKA VARCHAR(100))"))
            .provest();
        tr.commit();
    }
    // I = B * 1000 + A + 1 over two ranges of at most 1000 (recursion stops at 1024).
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
    fb::Prikaz(tr, QStringLiteral(
                       "INSERT INTO BENCH_EXPORT (ID, NAZEV, CASTKA, DATUM, ZMENA, POZNAMKA) "
                       "WITH RECURSIVE A AS (SELECT 0 AS N FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM A WHERE N < 999), "
                       "B AS (SELECT 0 AS N FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM B WHERE N < %1), "
                       "R AS (SELECT B.N * 1000 + A.N + 1 AS I FROM B CROSS JOIN A) "
                       "SELECT I, IIF(MOD(I, 7) = 0, 'Vinotéka; Mikulov \"U sklepa\" ' || I, 'Vinařství Nový ' || I), "
                       "I * 1.2345, DATEADD(MOD(I, 3650) DAY TO DATE '2015-01-01'), "
                       "DATEADD(I SECOND TO TIMESTAMP '2019-06-01 08:00:00'), "
                       "IIF(MOD(I, 2) = 0, NULL, 'Poznámka k záznamu číslo ' || I) FROM R WHERE I <= %2")
                       .arg((radku + 999) / 1000 - 1)
                       .arg(radku))
        .provest();
    tr.commit();
}

// The child process: the program's export of the select into the file.
int exportovat(const QString& databaze, qint64 radku, const QString& soubor)
{
    fb::Spojeni spojeni(parametryDatabaze(databaze));
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
    // As the dialog does: a clock check per call, events every 50 ms.
    QElapsedTimer t;
    t.start();
    qint64 volani = 0;
    const VysledekExportu v =
        ExportovatDoSouboru(tr, select(radku), TypExportu::Csv, Oddelovac::Strednik, kSloupce, soubor, [&](qint64) {
            if (t.elapsed() >= 50) {
                QCoreApplication::processEvents();
                t.restart();
            }
            ++volani;
            return true;
        });
    tr.commit();
    return v.pocet == radku && volani > 0 ? 0 : 3;
}

struct Mereni {
    double s = 0;          // wall time
    double cpu = 0;        // user + system time of the process
    long maxRssKb = 0;     // peak resident size
    int kod = -1;
};

long vmHwm(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& radek : f.readAll().split('\n'))
        if (radek.startsWith("VmHWM:")) return radek.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs the command and waits for it. The peak resident size is the child's
// own VmHWM, read every 10 ms while it runs (its last value before the exit):
// wait4's ru_maxrss would also count this large process's pages, which a
// spawned child carries until its exec.
Mereni spustit(const QStringList& prikaz, const char* navic = nullptr)
{
    std::vector<QByteArray> a;
    for (const QString& s : prikaz) a.push_back(s.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    Mereni m;
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    std::vector<char*> prostredi;
    for (char** e = environ; *e; ++e)
        if (!navic || std::strncmp(*e, "TZ=", 3) != 0) prostredi.push_back(*e);
    if (navic) prostredi.push_back(const_cast<char*>(navic));
    prostredi.push_back(nullptr);
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), prostredi.data()) != 0) return m;
    int stav = 0;
    rusage ru{};
    for (;;) {
        const long hwm = vmHwm(pid);
        if (hwm > 0) m.maxRssKb = std::max(m.maxRssKb, hwm);
        const pid_t r = wait4(pid, &stav, WNOHANG, &ru);
        if (r == pid) break;
        if (r < 0) return m;
        usleep(10000);
    }
    m.s = double(t.nsecsElapsed()) / 1e9;
    m.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    m.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    return m;
}


} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arg = app.arguments();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (arg.size() >= 5 && arg[1] == u"--export") {
        try {
            return exportovat(arg[2], arg[3].toLongLong(), arg[4]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "export: %s\n", e.what());
            return 1;
        }
    }

    std::vector<qint64> pocty{100000, 1000000};
    if (arg.size() > 1) {
        pocty.clear();
        for (const QString& s : arg[1].split(u',')) pocty.push_back(std::max<qint64>(1, s.toLongLong()));
    }
    const int opakovani = arg.size() > 2 ? std::max(1, arg[2].toInt()) : 3;
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        std::fprintf(stderr, "isql-fb not found\n");
        return 1;
    }

    QTemporaryDir slozka;
    // KORBATO_BENCH_PONECHAT keeps the scratch folder (for a profiler run).
    if (qEnvironmentVariableIsSet("KORBATO_BENCH_PONECHAT")) {
        slozka.setAutoRemove(false);
        std::printf("scratch folder: %s\n", qPrintable(slozka.path()));
    }
    const QString cesta = slozka.path() + QStringLiteral("/KORBATO.FDB");
    if (!slozka.isValid() || !QFile::copy(QStringLiteral(KORBATO_TEST_DB), cesta)) {
        std::fprintf(stderr, "cannot copy %s\n", KORBATO_TEST_DB);
        return 1;
    }
    QFile::setPermissions(cesta, QFile::ReadOwner | QFile::WriteOwner);
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    const bool async = !gfix.isEmpty() &&
                       QProcess::execute(gfix, {QStringLiteral("-write"), QStringLiteral("async"), QStringLiteral("-user"),
                                                QStringLiteral("SYSDBA"), QStringLiteral("-password"), bench::hesloDatabaze(), cesta}) == 0;
    const qint64 nejvic = *std::max_element(pocty.begin(), pocty.end());
    try {
        fb::Spojeni spojeni(parametryDatabaze(cesta));
        QElapsedTimer t;
        t.start();
        naplnit(spojeni, nejvic);
        std::printf("fill: %lld rows into BENCH_EXPORT in %.1f s (forced writes %s)\n", nejvic,
                    double(t.nsecsElapsed()) / 1e9, async ? "off" : "on");
    } catch (const fb::ChybaDatabaze& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.zprava()));
        return 1;
    }   // detached: the embedded engine lets one process have the file at a time

    int chyby = 0;
    for (qint64 n : pocty) {
        const QString skript = slozka.filePath(QStringLiteral("select.sql"));
        {
            QFile f(skript);
            f.open(QIODevice::WriteOnly);
            f.write((select(n) + QStringLiteral(";\n")).toUtf8());
        }
        const QString vystupPeer = slozka.filePath(QStringLiteral("isql.txt"));
        const QString vystupProgram = slozka.filePath(QStringLiteral("export.csv"));
        const QStringList peer{isql, QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), bench::hesloDatabaze(),
                               QStringLiteral("-ch"), QStringLiteral("WIN1250"), QStringLiteral("-q"),
                               QStringLiteral("-i"), skript, QStringLiteral("-o"), vystupPeer, cesta};
        const QStringList program{app.applicationFilePath(), QStringLiteral("--export"), cesta, QString::number(n),
                                  vystupProgram};
        // isql appends to its output file: each run starts without one.
        const auto spustitPeer = [&] {
            QFile::remove(vystupPeer);
            return spustit(peer);
        };
        spustitPeer();   // warm-up: the file's pages in the system's cache
        std::vector<Mereni> a, b, c;
        for (int i = 0; i < opakovani; ++i) {
            if (i % 2) {
                a.push_back(spustitPeer());
                b.push_back(spustit(program));
                c.push_back(spustit(program, kTz));
            } else {
                c.push_back(spustit(program, kTz));
                b.push_back(spustit(program));
                a.push_back(spustitPeer());
            }
            chyby += a.back().kod != 0 || b.back().kod != 0 || c.back().kod != 0;
        }
        const double ta = median(a, [](const Mereni& m) { return m.s; });
        const double tb = median(b, [](const Mereni& m) { return m.s; });
        const double ca = median(a, [](const Mereni& m) { return m.cpu; });
        const double cb = median(b, [](const Mereni& m) { return m.cpu; });
        const double ra = median(a, [](const Mereni& m) { return double(m.maxRssKb); }) / 1024;
        const double rb = median(b, [](const Mereni& m) { return double(m.maxRssKb); }) / 1024;
        std::printf("%lld rows, %d repetitions, medians:\n", n, opakovani);
        std::printf("  (a) peer    isql-fb -o      %7.2f s (CPU %6.2f s)   peak RSS %7.1f MB   file %7.1f MB\n", ta, ca, ra,
                    QFileInfo(vystupPeer).size() / 1048576.0);
        std::printf("  (b) program CSV export      %7.2f s (CPU %6.2f s)   peak RSS %7.1f MB   file %7.1f MB\n", tb, cb, rb,
                    QFileInfo(vystupProgram).size() / 1048576.0);
        std::printf("  ratio (b)/(a): time %.2f, CPU %.2f (goal <= 1.2); peak memory %.2f\n", tb / ta, cb / ca, rb / ra);
        const double tc = median(c, [](const Mereni& m) { return m.s; });
        const double cc = median(c, [](const Mereni& m) { return m.cpu; });
        const double rc = median(c, [](const Mereni& m) { return double(m.maxRssKb); }) / 1024;
        std::printf("  (c) program, %s       %7.2f s (CPU %6.2f s)   peak RSS %7.1f MB\n", kTz, tc, cc, rc);
        std::printf("  ratio (c)/(a): time %.2f, CPU %.2f\n", tc / ta, cc / ca);
    }
    if (chyby) std::fprintf(stderr, "%d runs failed\n", chyby);
    return chyby ? 1 : 0;
}
