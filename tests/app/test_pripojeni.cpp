// Local settings and where the database is found.

#include "app/IniSoubor.h"
#include "data/Pripojeni.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Writes the given bytes unchanged as param.ini in the temporary folder and returns its path, so
// each case keeps its own line endings (some use \r\n, some \n).
QString zapsatSoubor(const QTemporaryDir& dir, const QByteArray& obsah)
{
    const QString cesta = dir.filePath("param.ini");
    QFile f(cesta);
    f.open(QIODevice::WriteOnly);
    f.write(obsah);
    return cesta;
}

// Each case pairs a param.ini text with the database file name expected for the program's data
// folder /opt/korbato/DATA/ and with the GBAK flag.
TEST(Pripojeni, DatabaseFileNameByLocationMode)
{
    struct Pripad {
        const char* ini;
        const char* ocekavano;
        bool gbak;
    };
    // Traced: NET=1 joins PATH and KORBATO.FDB, adding a separator only when PATH lacks one
    // ("/srv/vino" and "/srv/vino/" both give /srv/vino/KORBATO.FDB); NET=2 takes PATH as the
    // whole name; NET=0 and the unknown 7 ignore PATH and use the data folder.
    const Pripad pripady[] = {
        {"", "/opt/korbato/DATA/KORBATO.FDB", false},                          // no param.ini
        {"[DATABASE]\r\nPATH=/srv/vino\r\nNET=1\r\n", "/srv/vino/KORBATO.FDB", false},
        {"[database]\r\npath=/srv/vino/\r\nnet=1\r\n", "/srv/vino/KORBATO.FDB", false},   // names ignore case
        {"[DATABASE]\r\nPATH=D:\\Data\\\r\nNET=1\r\n", "D:\\Data\\KORBATO.FDB", false},  // a path that already ends in a separator
        {"[DATABASE]\r\nPATH=server:/data/KORBATO.FDB\r\nNET=2\r\n", "server:/data/KORBATO.FDB", false},
        {"[DATABASE]\r\nPATH=/ignored\r\nNET=0\r\n[BACKUP]\r\nGBAK_USE=1\r\n", "/opt/korbato/DATA/KORBATO.FDB", true},
        {"[DATABASE]\r\nPATH=/ignored\r\nNET=7\r\n", "/opt/korbato/DATA/KORBATO.FDB", false},
    };
    for (const auto& p : pripady) {
        QTemporaryDir dir;
        // An empty text writes no file, so IniSoubor is handed a path that does not exist; this is
        // the case without param.ini.
        const QString cesta = *p.ini ? zapsatSoubor(dir, p.ini) : dir.filePath("param.ini");
        const IniSoubor ini(cesta);
        const TDatabaseNetInfo info = NacistDatabaseNetInfo(ini);
        // The ini text goes into the failure message so a failing case can be told apart.
        EXPECT_EQ(NazevSouboruDatabaze(info, "/opt/korbato/DATA/"), p.ocekavano) << p.ini;
        EXPECT_EQ(info.PouzivatGbak, p.gbak) << p.ini;
    }
    const TDatabaseNetInfo vychozi;
    EXPECT_EQ(vychozi.DatabasePath, "N/A");
}

// Both password variables are cleared first so that only the settings file decides; the original
// KORBATO_DB_PASSWORD is put back at the end, but only when it was not empty.
TEST(Pripojeni, UserAndPasswordAreSettings)
{
    QTemporaryDir dir;
    qunsetenv("KORBATO_DB_PASSWORD_SAVED");
    const QByteArray puvodni = qgetenv("KORBATO_DB_PASSWORD");
    qunsetenv("KORBATO_DB_PASSWORD");
    {
        // A file that does not exist gives the built-in connection defaults.
        const IniSoubor prazdny(dir.filePath("none.ini"));
        const auto p = ParametryPripojeni(prazdny, "/x/KORBATO.FDB");
        EXPECT_EQ(p.uzivatel, "SYSDBA");
        EXPECT_EQ(p.heslo, "plumbvine");
        EXPECT_EQ(p.znakovaSada, "UTF8");
        const IniSoubor ini(zapsatSoubor(dir, "[DATABASE]\nUSER=KORBATO\nPASSWORD=tajne heslo\n"));
        const auto q = ParametryPripojeni(ini, "/x/KORBATO.FDB");
        EXPECT_EQ(q.uzivatel, "KORBATO");
        EXPECT_EQ(q.heslo, "tajne heslo");
    }
    if (!puvodni.isEmpty()) qputenv("KORBATO_DB_PASSWORD", puvodni);
}

TEST(IniSoubor, KeepsOtherValuesAndSurvivesBadFiles)
{
    QTemporaryDir dir;
    const QString cesta = zapsatSoubor(dir, "; comment\r\n[LOGIN]\r\nLOGIN_MEM_USE=0\r\n[OTHER]\r\nKEY=Vinařství Ždánice\r\n");
    IniSoubor ini(cesta);
    EXPECT_FALSE(ini.logicka("LOGIN", "LOGIN_MEM_USE", true));
    // Section and key are written in another letter case than in the file; the reread below
    // expects the new value, so names match regardless of case and the existing entry is replaced.
    ASSERT_TRUE(ini.zapsatLogickou("Login", "login_mem_use", true));
    // On reread each of \r and \n comes back as a space ("a  b"), so a value never spans lines of
    // the file.
    ASSERT_TRUE(ini.zapsat("NEW", "MULTI", "a\r\nb"));   // one value, one line
    const IniSoubor znovu(cesta);
    EXPECT_TRUE(znovu.logicka("LOGIN", "LOGIN_MEM_USE"));
    EXPECT_EQ(znovu.text("OTHER", "KEY"), "Vinařství Ždánice");
    EXPECT_EQ(znovu.text("NEW", "MULTI"), "a  b");
    // KEY holds text, so the numeric read falls back to the default 42.
    EXPECT_EQ(znovu.cislo("OTHER", "KEY", 42), 42);   // not a number: the default

    // A file in Windows-1250 from an older installation reads correctly.
    const QString stary = dir.filePath("stary.ini");
    QFile f(stary);
    f.open(QIODevice::WriteOnly);
    // Raw bytes, not UTF-8.
    f.write("[A]\r\nB=Vina\xf8stv\xed\r\n");
    f.close();
    EXPECT_EQ(IniSoubor(stary).text("A", "B"), "Vinařství");

    // A folder that cannot be written reports failure instead of throwing.
    IniSoubor nelze("/proc/korbato-no-such-dir/x.ini");
    EXPECT_FALSE(nelze.zapsat("A", "B", "C"));
    EXPECT_EQ(nelze.text("A", "B", "default"), "default");
}

} // namespace
