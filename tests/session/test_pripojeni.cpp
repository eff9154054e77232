// Local settings and where the database is found.

#include "session/IniSoubor.h"
#include "session/Slozky.h"
#include "codebooks/Adresar.h"
#include "codebooks/Ares.h"
#include "session/data/Pripojeni.h"
#include "session/DM1.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString zapsatSoubor(const QTemporaryDir& dir, const QByteArray& obsah)
{
    const QString cesta = dir.filePath("param.ini");
    QFile f(cesta);
    f.open(QIODevice::WriteOnly);
    f.write(obsah);
    return cesta;
}

// Each case writes its param.ini into a fresh temporary folder, reads the DATABASE and BACKUP
// settings from it and checks the resulting database file name. The local data folder passed in is
// "/opt/korbato/DATA/".
TEST(Pripojeni, DatabaseFileNameByLocationMode)
{
    // One case: the file's text (empty means no file is written), the expected database file name,
    // and whether GBAK use is expected.
    struct Pripad {
        const char* ini;
        const char* ocekavano;
        bool gbak;
    };
    const Pripad pripady[] = {
        {"", "/opt/korbato/DATA/KORBATO.FDB", false},                          // no param.ini
        {"[DATABASE]\r\nPATH=/srv/vino\r\nNET=1\r\n", "/srv/vino/KORBATO.FDB", false},
        {"[database]\r\npath=/srv/vino/\r\nnet=1\r\n", "/srv/vino/KORBATO.FDB", false},   // names ignore case
        {"[DATABASE]\r\nPATH=D:\\Data\\\r\nNET=1\r\n", "D:\\Data\\KORBATO.FDB", false},  // a path that already ends in a separator
        {"[DATABASE]\r\nPATH=server:/data/KORBATO.FDB\r\nNET=2\r\n", "server:/data/KORBATO.FDB", false},
        {"[DATABASE]\r\nPATH=/ignored\r\nNET=0\r\n[BACKUP]\r\nGBAK_USE=1\r\n", "/opt/korbato/DATA/KORBATO.FDB", true},
    };
    for (const auto& p : pripady) {
        QTemporaryDir dir;
        // An empty text leaves param.ini absent, so the case checks that a missing file falls back
        // to the local database without any error.
        const QString cesta = *p.ini ? zapsatSoubor(dir, p.ini) : dir.filePath("param.ini");
        const IniSoubor ini(cesta);
        const TDatabaseNetInfo info = NacistDatabaseNetInfo(ini);
        // Traced: NET=1 with PATH "/srv/vino" gives "/srv/vino/KORBATO.FDB", while "D:\Data\"
        // gains no second separator. NET=2 takes PATH unchanged as host and file. NET=0 ignores
        // PATH and joins the data folder passed here.
        EXPECT_EQ(NazevSouboruDatabaze(info, "/opt/korbato/DATA/"), p.ocekavano) << p.ini;
        EXPECT_EQ(info.PouzivatGbak, p.gbak) << p.ini;
        // None of these files is malformed, so any message here means a valid file was rejected.
        EXPECT_TRUE(info.Chyba.isEmpty()) << p.ini << info.Chyba.toStdString();
    }
    // A default-constructed info holds the placeholder "N/A" as its path, the same value the
    // README's database block reads back as.
    const TDatabaseNetInfo vychozi;
    EXPECT_EQ(vychozi.DatabasePath, "N/A");
}

// Without a file, the connection uses user SYSDBA, the built-in password and the UTF8 character
// set. USER and PASSWORD in the DATABASE section replace the first two, and the password keeps its
// inner space.
TEST(Pripojeni, UserAndPasswordAreSettings)
{
    QTemporaryDir dir;
    // Both password variables are cleared so the expectations rest on the file alone. The earlier
    // value is saved here and put back at the end of the test.
    qunsetenv("KORBATO_DB_PASSWORD_SAVED");
    const QByteArray puvodni = qgetenv("KORBATO_DB_PASSWORD");
    qunsetenv("KORBATO_DB_PASSWORD");
    {
        // none.ini is never written, so this reads an absent file.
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

// The blocks of param.ini the README prints (the fenced blocks of its
// "Database location" section), read from the README itself.
QStringList BlokyParamIniZReadme()
{
    // The README's path comes from a build-time macro.
    QFile f(QStringLiteral(KORBATO_README));
    // An unreadable README yields no blocks, which the caller's size assertion then reports.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype od = text.indexOf(QStringLiteral("## Database location"));
    // The search starts just past the heading. The section ends at the next "## " heading, or at
    // the end of the text when none follows (mid with -1).
    const qsizetype po = text.indexOf(QStringLiteral("\n## "), od + 1);
    const QString oddil = text.mid(od, po < 0 ? -1 : po - od);
    QStringList bloky;
    // Non-greedy, with dot matching newlines, so each fenced block is captured separately. The
    // fence must be followed directly by a newline, so a fence with a language tag is not matched.
    // Being static, it is compiled once.
    static const QRegularExpression re(QStringLiteral("```\\n(.*?)```"), QRegularExpression::DotMatchesEverythingOption);
    // Group 1 is the block's text without its fences.
    for (auto m = re.globalMatch(oddil); m.hasNext();) bloky << m.next().captured(1);
    return bloky;
}

TEST(ParamIni, TheReadmeExamplesReadAsTheirCommentsSay)
{
    const QStringList bloky = BlokyParamIniZReadme();
    // Block 0 holds the database settings; block 1 holds the register, map and software settings.
    ASSERT_EQ(bloky.size(), 2) << "the README's param.ini blocks";
    const QString databaze = bloky[0];
    // This confirms block 0 has the value-and-comment layout that the text replacements below
    // depend on.
    ASSERT_TRUE(databaze.contains("NET=0          ; 0: DATA/KORBATO.FDB")) << databaze.toStdString();
    QTemporaryDir dir;
    const Slozky slozky(dir.path() + "/BIN/");
    // Creates the program folder, so the param.ini writes below have somewhere to go.
    QDir().mkpath(dir.path() + "/BIN");
    auto zapsat = [&](const QString& obsah) {
        QFile f(slozky.paramIni());
        // Truncate, so each write replaces the previous block entirely rather than leaving its
        // tail behind.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(obsah.toUtf8());
    };
    qunsetenv("KORBATO_DB_PASSWORD_SAVED");
    const QByteArray puvodni = qgetenv("KORBATO_DB_PASSWORD");
    qunsetenv("KORBATO_DB_PASSWORD");

    // The block as printed.
    zapsat(databaze);
    {
        // The file is opened through the folders, as the program opens it, rather than from a path
        // given directly.
        const IniSoubor ini = OtevritParamIni(slozky);
        const TDatabaseNetInfo info = NacistDatabaseNetInfo(ini);
        EXPECT_TRUE(info.Chyba.isEmpty()) << info.Chyba.toStdString();
        // The printed block is local mode with the placeholder path, and it reads without any
        // error.
        EXPECT_EQ(info.PouzivatNetIndex, 0);
        EXPECT_EQ(info.DatabasePath, "N/A");
        const auto p = ParametryPripojeni(ini, "/x/KORBATO.FDB");
        EXPECT_EQ(p.uzivatel, "SYSDBA");
        // The expected password is the literal ellipsis that the README prints.
        EXPECT_EQ(p.heslo, "…");
    }
    // A workstation of a shared database set up as the comments tell: only
    // the values change, the comments stay.
    QString sdilena = databaze;
    // Each replacement keeps the trailing spaces, so the comments after the values stay in their
    // columns. NET=2 makes PATH the whole server and file name.
    sdilena.replace("NET=0 ", "NET=2 ").replace("PATH=N/A   ", "PATH=server:/srv/korbato/KORBATO.FDB   ");
    // The password is quoted because, unquoted, its ";" would begin a comment.
    sdilena.replace("PASSWORD=… ", "PASSWORD=\"vin;o\" ");
    zapsat(sdilena);
    {
        const IniSoubor ini = OtevritParamIni(slozky);
        const TDatabaseNetInfo info = NacistDatabaseNetInfo(ini);
        EXPECT_TRUE(info.Chyba.isEmpty()) << info.Chyba.toStdString();
        EXPECT_EQ(info.PouzivatNetIndex, 2);
        // In server mode, the data folder passed here plays no part in the name.
        EXPECT_EQ(NazevSouboruDatabaze(info, slozky.data()), "server:/srv/korbato/KORBATO.FDB");
        EXPECT_EQ(ParametryPripojeni(ini, "x").heslo, "vin;o");   // quoted, the ";" is the password's
    }
    if (!puvodni.isEmpty()) qputenv("KORBATO_DB_PASSWORD", puvodni);

    // The ARES, map and software block as printed.
    zapsat(bloky[1]);
    {
        // Block 1 must read as the REST service with both hosts, a 20-second limit and the map
        // search address.
        const IniSoubor ini = OtevritParamIni(slozky);
        const NastaveniAres a = NacistNastaveniAres(ini);
        EXPECT_TRUE(a.chyba.isEmpty()) << a.chyba.toStdString();
        EXPECT_EQ(a.sluzba, SluzbaAres::Rest);
        EXPECT_EQ(a.hostRest, "https://ares.gov.cz");
        EXPECT_EQ(a.hostXml, "https://wwwinfo.mfcr.cz");
        EXPECT_EQ(a.casovyLimitSekund, 20);
        EXPECT_EQ(AdresaHledaniMapy(ini), "https://mapy.cz/zakladni?q=");
        // A WEB key with an empty value, or no WEB key at all, reads as empty text.
        EXPECT_EQ(ini.text("SOFTWARE", "WEB"), "");
    }
}

// A value its key does not take stops the program from attaching at all,
// with a message that names the file and the key.
TEST(ParamIni, AValueTheKeyDoesNotTakeIsNamedNeverReplaced)
{
    // One case: the file's text and the key that the message must name.
    struct Pripad {
        const char* ini;
        const char* klic;
    };
    // The cases are: a word, an out-of-range number, a negative number, a trailing comma, server
    // mode without PATH, folder mode with the "N/A" placeholder, and a non-boolean GBAK_USE.
    const Pripad pripady[] = {
        {"[DATABASE]\r\nNET=dva ; server\r\nPATH=server:/db.fdb\r\n", "NET"},
        {"[DATABASE]\r\nNET=7\r\nPATH=/srv\r\n", "NET"},
        {"[DATABASE]\r\nNET=-1\r\n", "NET"},
        {"[DATABASE]\r\nNET=2,\r\nPATH=server:/db.fdb\r\n", "NET"},
        {"[DATABASE]\r\nNET=2 ; server\r\n", "PATH"},
        {"[DATABASE]\r\nNET=1\r\nPATH=N/A ; folder\r\n", "PATH"},
        {"[DATABASE]\r\nNET=0\r\n[BACKUP]\r\nGBAK_USE=ano\r\n", "GBAK_USE"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.ini);
        QTemporaryDir dir;
        const QString cesta = zapsatSoubor(dir, p.ini);
        // With ZaStrednikem, text after ";" is a comment. So "NET=dva ; server" fails because
        // "dva" is not a number, not because of the comment.
        const TDatabaseNetInfo info = NacistDatabaseNetInfo(IniSoubor(cesta, IniSoubor::Komentare::ZaStrednikem));
        // The message must hold both the file's path and "klíč" followed by the key's name.
        EXPECT_TRUE(info.Chyba.contains(cesta)) << info.Chyba.toStdString();
        EXPECT_TRUE(info.Chyba.contains(QString("klíč %1").arg(p.klic))) << info.Chyba.toStdString();
    }
    // The register's settings likewise.
    const Pripad ares[] = {
        {"[ARES]\r\nSLUZBA=JSON\r\n", "SLUZBA"},
        {"[ARES]\r\nCASOVY_LIMIT=dvacet ; seconds\r\n", "CASOVY_LIMIT"},
        {"[ARES]\r\nCASOVY_LIMIT=0\r\n", "CASOVY_LIMIT"},
    };
    // Register cases: a service name that is not accepted, a limit that is not a number, and a
    // zero limit.
    for (const auto& p : ares) {
        SCOPED_TRACE(p.ini);
        QTemporaryDir dir;
        const QString cesta = zapsatSoubor(dir, p.ini);
        const NastaveniAres n = NacistNastaveniAres(IniSoubor(cesta, IniSoubor::Komentare::ZaStrednikem));
        EXPECT_TRUE(n.chyba.contains(cesta)) << n.chyba.toStdString();
        EXPECT_TRUE(n.chyba.contains(QString("klíč %1").arg(p.klic))) << n.chyba.toStdString();
    }
}

// A header may carry a comment like any key; a line that is neither a
// header, a key with its value nor a comment is named with its file and line
// number, and the program attaches to nothing rather than to the local
// database the missing settings would default to.
TEST(ParamIni, AHeaderWithACommentIsAHeaderAndAnUnplacedLineIsNamed)
{
    struct Citelny {
        const char* ini;
        int net;
        const char* cesta;
    };
    // These are accepted: a header followed by a comment, with or without spaces before the ";"; a
    // comment line before the header; spaces inside the brackets; and another section first.
    const Citelny citelne[] = {
        {"[DATABASE]   ; server\r\nNET=2\r\nPATH=server:/srv/KORBATO.FDB\r\n", 2, "server:/srv/KORBATO.FDB"},
        {"; workstation 2\r\n[DATABASE];shared\r\nNET=1 ; folder\r\nPATH=/srv/vino\r\n", 1, "/srv/vino"},
        {"[LOGIN] ; the login window\r\nLOGIN_MEM_USE=1\r\n[ DATABASE ] ; x\r\nNET=2\r\nPATH=h:/d.fdb\r\n", 2, "h:/d.fdb"},
    };
    for (const auto& p : citelne) {
        SCOPED_TRACE(p.ini);
        QTemporaryDir dir;
        const TDatabaseNetInfo info = NacistDatabaseNetInfo(IniSoubor(zapsatSoubor(dir, p.ini), IniSoubor::Komentare::ZaStrednikem));
        EXPECT_TRUE(info.Chyba.isEmpty()) << info.Chyba.toStdString();
        EXPECT_EQ(info.PouzivatNetIndex, p.net);
        EXPECT_EQ(info.DatabasePath, p.cesta);
    }

    struct Nejasny {
        const char* ini;
        int radek;
        const char* text;
    };
    const Nejasny nejasne[] = {
        {"NET=2\r\nPATH=server:/srv/KORBATO.FDB\r\n", 1, "NET=2"},                             // no header at all
        {"[DATABASE\r\nNET=2\r\nPATH=server:/srv/KORBATO.FDB\r\n", 1, "[DATABASE"},             // an unclosed header
        {"; workstation\r\n\r\n[DATABASE] server\r\nNET=2\r\nPATH=server:/x.fdb\r\n", 3, "[DATABASE] server"},
        {"[DATABASE]\r\nNET 2\r\nPATH=server:/srv/KORBATO.FDB\r\n", 2, "NET 2"},                  // no "="
        {"[DATABASE]\r\nNET=2\r\n=server:/srv/KORBATO.FDB\r\n", 3, "=server:/srv/KORBATO.FDB"},  // no key
    };
    for (const auto& p : nejasne) {
        SCOPED_TRACE(p.ini);
        QTemporaryDir dir;
        const QString cesta = zapsatSoubor(dir, p.ini);
        const TDatabaseNetInfo info = NacistDatabaseNetInfo(IniSoubor(cesta, IniSoubor::Komentare::ZaStrednikem));
        EXPECT_TRUE(info.Chyba.contains(cesta)) << info.Chyba.toStdString();
        // The message quotes the line number and the line's text between Czech quotation marks.
        EXPECT_TRUE(info.Chyba.contains(QString("řádek %1 „%2“").arg(p.radek).arg(QString::fromUtf8(p.text))))
            << info.Chyba.toStdString();
    }

    // The data module attaches to nothing with such a file and keeps the message.
    QTemporaryDir dir;
    const Slozky slozky(dir.path() + "/BIN/");
    QDir().mkpath(dir.path() + "/BIN");
    {
        QFile f(slozky.paramIni());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[DATABASE\r\nNET=2\r\nPATH=server:/srv/KORBATO.FDB\r\n");
    }
    // The data module reads param.ini from the folders. It refuses to connect, stays disconnected,
    // and keeps the line message for showing later.
    TDM1 dm(slozky);
    EXPECT_FALSE(dm.PripojeniKDatabazi());
    EXPECT_FALSE(dm.jePripojeno());
    EXPECT_TRUE(dm.chybaNastaveni().contains("řádek 1")) << dm.chybaNastaveni().toStdString();

    // Writing a value keeps the header's comment.
    const QString cesta = zapsatSoubor(dir, "[LOGIN]   ; the login window\r\nLOGIN_MEM_USE=0\r\n");
    IniSoubor ini(cesta, IniSoubor::Komentare::ZaStrednikem);
    // The write rewrites the whole file. The header keeps its spaces and comment, the value
    // becomes 1, and a blank line closes the section, as the exact bytes below show.
    ASSERT_TRUE(ini.zapsatLogickou("LOGIN", "LOGIN_MEM_USE", true));
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[LOGIN]   ; the login window\r\nLOGIN_MEM_USE=1\r\n\r\n");
}

TEST(IniSoubor, WritingKeepsCommentsAndQuotesWhatWouldNotReadBack)
{
    QTemporaryDir dir;
    // The file has a leading comment line, a value followed by an aligned comment, an indented
    // comment-only line, and a value with a comment in another section.
    const QString cesta = zapsatSoubor(dir, "; workstation 2\r\n[DATABASE]\r\nNET=2          ; 0 local, 2 server\r\n"
                                            "               ; a comment line\r\n[LOGIN]\r\nLOGIN_MEM_USE=0 ; tick\r\n");
    IniSoubor ini(cesta, IniSoubor::Komentare::ZaStrednikem);
    ASSERT_TRUE(ini.zapsatLogickou("LOGIN", "LOGIN_MEM_USE", true));
    ASSERT_TRUE(ini.zapsat("DATABASE", "PASSWORD", " a;b "));
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Traced: the indented comment is written from its ";", and a blank line follows the opening
    // comment and each section. PASSWORD goes at the end of DATABASE, quoted, because its outer
    // spaces and ";" would not read back otherwise. The LOGIN value changes while its " ; tick"
    // comment stays.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "; workstation 2\r\n\r\n[DATABASE]\r\nNET=2          ; 0 local, 2 server\r\n; a comment line\r\n"
              "PASSWORD=\" a;b \"\r\n\r\n[LOGIN]\r\nLOGIN_MEM_USE=1 ; tick\r\n\r\n");
    // Reading the file again shows that the written text yields the same values.
    const IniSoubor znovu(cesta, IniSoubor::Komentare::ZaStrednikem);
    EXPECT_EQ(znovu.cislo("DATABASE", "NET", -1), 2);
    EXPECT_EQ(znovu.text("DATABASE", "PASSWORD"), " a;b ");
    EXPECT_TRUE(znovu.logicka("LOGIN", "LOGIN_MEM_USE"));
    // Files without comments after values (a saved filter may hold ";") keep the whole text.
    const QString jine = zapsatSoubor(dir, "[F]\r\nFastSQLWhere=NAZEV LIKE '%;%'\r\n");
    // The default mode takes everything after "=", so a ";" in a saved filter stays part of the
    // value.
    EXPECT_EQ(IniSoubor(jine).text("F", "FastSQLWhere"), "NAZEV LIKE '%;%'");
}

TEST(IniSoubor, KeepsOtherValuesAndSurvivesBadFiles)
{
    QTemporaryDir dir;
    const QString cesta = zapsatSoubor(dir, "; comment\r\n[LOGIN]\r\nLOGIN_MEM_USE=0\r\n[OTHER]\r\nKEY=Vinařství Ždánice\r\n");
    IniSoubor ini(cesta);
    // The default true is not used, because the file holds 0.
    EXPECT_FALSE(ini.logicka("LOGIN", "LOGIN_MEM_USE", true));
    // Section and key names match regardless of case, so this write reaches the entry that is
    // later read as LOGIN / LOGIN_MEM_USE.
    ASSERT_TRUE(ini.zapsatLogickou("Login", "login_mem_use", true));
    ASSERT_TRUE(ini.zapsat("NEW", "MULTI", "a\r\nb"));   // one value, one line
    const IniSoubor znovu(cesta);
    EXPECT_TRUE(znovu.logicka("LOGIN", "LOGIN_MEM_USE"));
    EXPECT_EQ(znovu.text("OTHER", "KEY"), "Vinařství Ždánice");
    // Traced: "a\r\nb" was stored on one line, with the CR and the LF each turned into a space,
    // giving "a  b".
    EXPECT_EQ(znovu.text("NEW", "MULTI"), "a  b");
    // A value that is not a number gives back the default.
    EXPECT_EQ(znovu.cislo("OTHER", "KEY", 42), 42);   // not a number: the default

    // A file in Windows-1250 from an older installation reads correctly.
    const QString stary = dir.filePath("stary.ini");
    QFile f(stary);
    f.open(QIODevice::WriteOnly);
    // The bytes are not valid UTF-8, so they are read as Windows-1250, as the expected text shows.
    f.write("[A]\r\nB=Vina\xf8stv\xed\r\n");
    f.close();
    EXPECT_EQ(IniSoubor(stary).text("A", "B"), "Vinařství");

    // A folder that cannot be written reports failure instead of throwing.
    IniSoubor nelze("/proc/korbato-no-such-dir/x.ini");
    EXPECT_FALSE(nelze.zapsat("A", "B", "C"));
    // An unreadable file reads as absent, so the default comes back.
    EXPECT_EQ(nelze.text("A", "B", "default"), "default");
}

} // namespace
