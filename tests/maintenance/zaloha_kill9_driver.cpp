// A small program for the crash test of backup and restore (and for the
// restore with a terminal as its input): it makes the database larger, or
// runs one backup or one restore of the installation in the given program
// folder, says by its exit code whether it succeeded and prints the messages
// the user would have seen.
//
//   zaloha_kill9_driver zvetsit <database> <rows>
//   zaloha_kill9_driver zaloha  <program folder>
//   zaloha_kill9_driver obnova  <program folder> <backup file>

#include "data/Databaze.h"
#include "maintenance/ZalohaDat.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/data/Pripojeni.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

QString heslo()
{
    const QString env = qEnvironmentVariable("KORBATO_DB_PASSWORD");
    return env.isEmpty() ? QStringLiteral("plumbvine") : env;
}

int zvetsit(const QString& databaze, int radku)
{
    fb::ParametryPripojeni p;
    p.databaze = databaze;
    p.heslo = heslo();
    fb::Spojeni s(p);
    Databaze db(s);
    // Numbers 0 .. 999999 from six joined digits, as many as asked for.
    db.ProvestPrikaz(QStringLiteral(
                         "INSERT INTO POHODA_POHYBY (ID, DOKLAD_DATUM, NAZEV_POLOZKA, MNOZSTVI, DRPOH, KOD_MJ, "
                         "DOD_ODB_NAZEV, DOKLAD_TEXT, JETO_PRIJEMKA) "
                         "WITH D AS (SELECT 0 AS C FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL "
                         "SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL "
                         "SELECT 4 FROM RDB$DATABASE UNION ALL SELECT 5 FROM RDB$DATABASE UNION ALL "
                         "SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL "
                         "SELECT 8 FROM RDB$DATABASE UNION ALL SELECT 9 FROM RDB$DATABASE), "
                         "R AS (SELECT A.C + 10 * B.C + 100 * C.C + 1000 * E.C + 10000 * F.C + 100000 * G.C AS N "
                         "FROM D A, D B, D C, D E, D F, D G) "
                         "SELECT N, DATE '2019-03-19' + MOD(N, 365), 'Ryzlink rýnský pozdní sběr ' || N, N / 7.0, "
                         "MOD(N, 3), 'l', 'Vinotéka U Sklepa', 'Doklad ' || N, MOD(N, 2) FROM R WHERE N < %1")
                         .arg(radku));
    s.odpojit();
    return 0;
}

std::unique_ptr<TDM1> pripojit(const QString& slozka)
{
    QString s = slozka;
    if (!s.endsWith(u'/')) s += u'/';
    auto dm = std::make_unique<TDM1>(Slozky(s));
    if (!dm->PripojeniKDatabazi()) {
        std::fprintf(stderr, "cannot attach: %s\n", qPrintable(dm->chybaNastaveni()));
        return nullptr;
    }
    return dm;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    try {
        if (a.size() == 4 && a[1] == u"zvetsit") return zvetsit(a[2], a[3].toInt());
        if (a.size() == 3 && a[1] == u"zaloha") {
            auto dm = pripojit(a[2]);
            if (!dm) return 2;
            QDir().mkpath(dm->slozky().archiv());
            QString chyba;
            const bool ok = ProvedZalohuDat(*dm, NazevSouboruZalohy(*dm), {}, &chyba);
            if (!ok) std::fprintf(stderr, "backup failed: %s\n", qPrintable(chyba));
            return ok ? 0 : 1;
        }
        if (a.size() == 4 && a[1] == u"obnova") {
            auto dm = pripojit(a[2]);
            if (!dm) return 2;
            // No one answers here: the messages are recorded and printed.
            ZaznamDialogu dialogy;
            const bool ok = ObnovitData(*dm, a[3], false);
            for (const QString& t : dialogy.texty()) std::printf("zprava: %s\n", t.toUtf8().constData());
            std::fflush(stdout);
            return ok ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    std::fprintf(stderr, "usage: zvetsit <database> <rows> | zaloha <program folder> | obnova <program folder> <file>\n");
    return 4;
}
