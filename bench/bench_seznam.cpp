// Opening a list over a large view: ModelMrizky::otevrit plus the cells of the
// first screen, against a bare client that reads the same first rows through
// fb::Prikaz, both measured in the same run on the same database.
//
// How to run (benchmarks are not part of ctest):
//   cmake --build <build> --target bench_seznam
//   <build>/bench/bench_seznam [rows] [repetitions]
// rows defaults to 1000000, repetitions to 9. The program copies the built
// KORBATO.FDB into a temporary folder (switching its forced writes off with
// gfix when gfix is there), fills C_SKLADY with the rows in one INSERT ...
// SELECT and times it, then measures, each repetition alternating the order:
//   (a) peer:  transaction, prepare, open and the first 100 rows with every
//              value read, straight through fb::Prikaz;
//   (b) model: a new ModelMrizky, its columns, otevrit (prepare, open, first
//              batch of 100) and the first screen: 40 rows x the visible
//              columns, the roles a table view asks for.
// It prints the medians and the ratio (b)/(a); the goal is at most 1.5.
// Memory is measured in a fresh child process (the same program with
// --pamet <database>): peak and current resident size after attaching, after
// opening the list and after reading all rows.
// KORBATO_DB_PASSWORD overrides the SYSDBA password, as in the tests.

#include "Spolecne.h"
#include "data/fb/Fb.h"
#include "framework/ModelMrizky.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kSelect = QStringLiteral("SELECT * FROM VIEW_C_SKLADY ORDER BY ID");
constexpr int kRadkuPeer = 100;
constexpr int kRadkuObrazovky = 40;

qint64 g_odpad = 0;   // keeps the reads from being optimised away

using bench::median;
using bench::parametryDatabaze;

// The list's factory columns and three more of other kinds, as a typical list.
RozlozeniSloupcu sloupce()
{
    return {{QStringLiteral("ID"), QStringLiteral("Id"), ZobrazeniBunky::TextNaStred, 60},
            {QStringLiteral("NAZEV_SKLAD"), QStringLiteral("Název skladu"), ZobrazeniBunky::TextVlevo, 280},
            {QStringLiteral("CASOVE_RAZITKO_CREATE"), QStringLiteral("Vytvořeno"), ZobrazeniBunky::TextNaStred, 130},
            {QStringLiteral("LOCKED"), QStringLiteral("Zamčeno"), ZobrazeniBunky::Zaskrtavatko, 60},
            {QStringLiteral("COLOR_ROW"), QStringLiteral("Barva"), ZobrazeniBunky::Barva, 50}};
}


struct Pamet {
    long hwmKb = 0, rssKb = 0;
};

Pamet pamet()
{
    Pamet p;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return p;
    for (const QByteArray& radek : f.readAll().split('\n')) {
        const auto hodnota = [&] { return radek.mid(6).trimmed().split(' ').value(0).toLong(); };
        if (radek.startsWith("VmHWM:")) p.hwmKb = hodnota();
        if (radek.startsWith("VmRSS:")) p.rssKb = hodnota();
    }
    return p;
}

void vypsatPamet(const char* kdy)
{
    const Pamet p = pamet();
    std::printf("  %-34s max RSS %8.1f MB   RSS %8.1f MB\n", kdy, p.hwmKb / 1024.0, p.rssKb / 1024.0);
}

double peer(fb::Spojeni& spojeni)
{
    QElapsedTimer t;
    t.start();
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
    fb::Prikaz q(tr, kSelect);
    q.otevrit();
    const int n = q.pocetSloupcu();
    for (int r = 0; r < kRadkuPeer && q.dalsi(); ++r)
        for (int i = 0; i < n; ++i) g_odpad += q.hodnota(i).isValid();
    return double(t.nsecsElapsed()) / 1e9;
}

// The cells of the first screen, with the roles a table view asks for.
void prvniObrazovka(const ModelMrizky& m)
{
    const int radku = std::min(kRadkuObrazovky, m.rowCount());
    for (int c = 0; c < m.columnCount(); ++c) g_odpad += m.headerData(c, Qt::Horizontal).toString().size();
    for (int r = 0; r < radku; ++r)
        for (int c = 0; c < m.columnCount(); ++c) {
            const QModelIndex i = m.index(r, c);
            g_odpad += m.data(i, Qt::DisplayRole).toString().size();
            g_odpad += m.data(i, Qt::TextAlignmentRole).toInt();
            g_odpad += m.data(i, Qt::CheckStateRole).isValid();
            g_odpad += m.data(i, Qt::DecorationRole).isValid();
        }
}

double model(fb::Spojeni& spojeni, double& vlastni)
{
    QElapsedTimer t;
    t.start();
    ModelMrizky m(spojeni);
    m.nastavSloupce(sloupce());
    m.otevrit(kSelect);
    prvniObrazovka(m);
    const double s = double(t.nsecsElapsed()) / 1e9;
    vlastni = m.posledniTrvani();
    return s;
}

// Reading the whole list: the bare cursor keeps every value the way the
// model does (numbers, dates and times as 64-bit integers, texts as
// strings), straight from the fetched row.
double peerVse(fb::Spojeni& spojeni)
{
    QElapsedTimer t;
    t.start();
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
    fb::Prikaz q(tr, kSelect);
    q.otevrit();
    const int n = q.pocetSloupcu();
    std::vector<bool> cisla(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const fb::TypSloupce typ = q.typSloupce(i);
        cisla[size_t(i)] = typ != fb::TypSloupce::Text && typ != fb::TypSloupce::TextovyBlob &&
                           typ != fb::TypSloupce::Binarni && typ != fb::TypSloupce::Blob && typ != fb::TypSloupce::Jiny;
    }
    std::vector<std::vector<qint64>> c(static_cast<size_t>(n));
    std::vector<std::vector<QString>> x(static_cast<size_t>(n));
    while (q.dalsi())
        for (int i = 0; i < n; ++i) {
            if (cisla[size_t(i)]) {
                qint64 v;
                q.surovaHodnota(i, v);
                c[size_t(i)].push_back(v);
            } else {
                x[size_t(i)].push_back(q.hodnota(i).toString());
            }
        }
    g_odpad += qint64(c[0].size());
    return double(t.nsecsElapsed()) / 1e9;
}

double modelVse(fb::Spojeni& spojeni)
{
    QElapsedTimer t;
    t.start();
    ModelMrizky m(spojeni);
    m.nastavSloupce(sloupce());
    m.otevrit(kSelect);
    m.nacistVse();
    g_odpad += m.pocetNactenych();
    return double(t.nsecsElapsed()) / 1e9;
}

void naplnit(fb::Spojeni& spojeni, int radku)
{
    // ID = a * 1000 + b + 1 over two ranges of at most 1000 (recursion stops at 1024).
    const int tisice = (radku + 999) / 1000;
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
    fb::Prikaz q(tr, QStringLiteral(
                         "INSERT INTO C_SKLADY (ID, NAZEV_SKLAD) "
                         "WITH RECURSIVE A AS (SELECT 0 AS N FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM A WHERE N < 999), "
                         "B AS (SELECT 0 AS N FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM B WHERE N < %1) "
                         "SELECT B.N * 1000 + A.N + 1, 'Sklad ' || (B.N * 1000 + A.N + 1) FROM B CROSS JOIN A "
                         "WHERE B.N * 1000 + A.N + 1 <= %2")
                         .arg(tisice - 1)
                         .arg(radku));
    q.provest();
    tr.commit();
}

// The child process: memory of one list opened on a fresh attachment.
int merenaPamet(const QString& cesta)
{
    std::printf("memory (fresh process):\n");
    vypsatPamet("before attaching");
    fb::Spojeni spojeni(parametryDatabaze(cesta));
    vypsatPamet("attached");
    ModelMrizky m(spojeni);
    m.nastavSloupce(sloupce());
    m.otevrit(kSelect);
    prvniObrazovka(m);
    vypsatPamet(qPrintable(QStringLiteral("list open (%1 rows loaded)").arg(m.pocetNactenych())));
    QElapsedTimer t;
    t.start();
    m.nacistVse();
    const double s = double(t.nsecsElapsed()) / 1e9;
    vypsatPamet(qPrintable(QStringLiteral("all %1 rows loaded").arg(m.pocetNactenych())));
    std::printf("  reading all rows took %.2f s\n", s);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arg = app.arguments();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (arg.size() >= 3 && arg[1] == u"--pamet") return merenaPamet(arg[2]);

    const int radku = arg.size() > 1 ? std::max(1, arg[1].toInt()) : 1000000;
    const int opakovani = arg.size() > 2 ? std::max(1, arg[2].toInt()) : 9;

    QTemporaryDir slozka;
    const QString cesta = slozka.path() + QStringLiteral("/KORBATO.FDB");
    if (!slozka.isValid() || !QFile::copy(QStringLiteral(KORBATO_TEST_DB), cesta)) {
        std::fprintf(stderr, "cannot copy %s\n", KORBATO_TEST_DB);
        return 1;
    }
    QFile::setPermissions(cesta, QFile::ReadOwner | QFile::WriteOwner);
    // The copy is thrown away: no need to wait for every page write.
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    const bool async = !gfix.isEmpty() &&
                       QProcess::execute(gfix, {QStringLiteral("-write"), QStringLiteral("async"), QStringLiteral("-user"),
                                                QStringLiteral("SYSDBA"), QStringLiteral("-password"), bench::hesloDatabaze(), cesta}) == 0;

    try {
        auto spojeni = std::make_unique<fb::Spojeni>(parametryDatabaze(cesta));
        QElapsedTimer t;
        t.start();
        naplnit(*spojeni, radku);
        std::printf("fill: %d rows into C_SKLADY in %.1f s (forced writes %s)\n", radku,
                    double(t.nsecsElapsed()) / 1e9, async ? "off" : "on");

        double vlastni = 0;
        peer(*spojeni);   // warm-up: metadata and the first pages of the index
        model(*spojeni, vlastni);
        std::vector<double> a, b, o;
        for (int i = 0; i < opakovani; ++i) {
            if (i % 2) {
                a.push_back(peer(*spojeni));
                b.push_back(model(*spojeni, vlastni));
            } else {
                b.push_back(model(*spojeni, vlastni));
                a.push_back(peer(*spojeni));
            }
            o.push_back(vlastni);
        }
        const double ma = median(a), mb = median(b);
        std::printf("select: %s, %d repetitions, medians\n", qPrintable(kSelect), opakovani);
        std::printf("  (a) peer  fb::Prikaz, first %d rows, all values read      %8.3f ms\n", kRadkuPeer, ma * 1e3);
        std::printf("  (b) model otevrit + first screen (%d rows x %d columns)  %8.3f ms\n", kRadkuObrazovky,
                    int(sloupce().size()), mb * 1e3);
        std::printf("      of which otevrit as the model measures it (posledniTrvani) %8.3f ms\n", median(o) * 1e3);
        std::printf("  ratio (b)/(a) = %.2f  (goal <= 1.5)\n", mb / ma);

        // Every row of the list: the model against a bare cursor, three times each, alternating.
        std::vector<double> va, vb;
        for (int i = 0; i < 3; ++i) {
            if (i % 2) {
                va.push_back(peerVse(*spojeni));
                vb.push_back(modelVse(*spojeni));
            } else {
                vb.push_back(modelVse(*spojeni));
                va.push_back(peerVse(*spojeni));
            }
        }
        const double mva = median(va), mvb = median(vb);
        std::printf("all %d rows, 3 repetitions, medians (TZ %s)\n", radku,
                    qEnvironmentVariableIsEmpty("TZ") ? "not set" : "set");
        std::printf("  (c) peer  bare cursor, every value kept                  %8.3f s\n", mva);
        std::printf("  (d) model otevrit + nacistVse                            %8.3f s\n", mvb);
        std::printf("  ratio (d)/(c) = %.2f  (goal <= 1.1)\n", mvb / mva);
        spojeni.reset();   // the embedded engine lets one process have the file at a time
    } catch (const fb::ChybaDatabaze& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.zprava()));
        return 1;
    }

    QProcess dite;
    dite.setProcessChannelMode(QProcess::ForwardedChannels);
    dite.start(app.applicationFilePath(), {QStringLiteral("--pamet"), cesta});
    dite.waitForFinished(-1);
    return (g_odpad == -1 ? 2 : 0) + dite.exitCode();
}
