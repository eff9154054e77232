// The folders of an installed package: the parts that change lie in the
// user's folder, which the first start fills from the installation without
// ever overwriting what the user has.

#include "session/Slozky.h"

#include "TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Parent folders are made first, so a file can be written at any depth. The ASSERT returns only
// from this helper, and the test goes on running.
void zapsat(const QString& cesta, const QByteArray& obsah)
{
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << cesta.toStdString();
    f.write(obsah);
}

// A missing or unreadable file reads as empty bytes, which lets comparisons fail without stopping
// the test.
QByteArray precist(const QString& cesta)
{
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A package installed under <tmp>/opt/korbato with the built database as its
// empty database, and a user's folder under <tmp>/home.
struct Instalace {
    // Members initialise in declaration order, so tmp must come first, and koren and uzivatel
    // before slozky. Destroying tmp removes the whole installation.
    QTemporaryDir tmp;
    QString koren = tmp.path() + "/opt/korbato/";
    QString uzivatel = tmp.path() + "/home/.local/share/Korbato/";
    // Passing a user folder as well as the program folder makes these folders a package, as the
    // next test checks.
    Slozky slozky{koren + "BIN", uzivatel};

    Instalace()
    {
        QDir().mkpath(koren + "BIN");
        QDir().mkpath(koren + "DATA");
        // The database built for the tests serves as the package's empty database.
        QFile::copy(vzorovaDatabaze(), koren + "DATA/KORBATO.FDB");
        // As the package manager leaves it: nobody but root may write it.
        QFile::setPermissions(koren + "DATA/KORBATO.FDB", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Shipped templates: one directly in Reports and one in Reports/USERS.
        zapsat(koren + "Reports/Faktura_01.fr3", "dodana faktura");
        zapsat(koren + "Reports/USERS/vino_etiketa_01.fr3", "dodana etiketa");
    }
};

// Traced: the program folder, param.ini, DATA, DARCHIVES, XML and Reports lie in the user folder.
// OTHER, Update, Tools, HELP and the installation's DATA and Reports lie under the parent of BIN.
// spustitelny is BIN itself.
TEST(SlozkyBalicku, WritablePartsLieInTheUsersFolder)
{
    const Slozky s("/opt/korbato/BIN/", "/home/jana/.local/share/Korbato");
    const std::pair<QString, const char*> pripady[] = {
        {s.program(), "/home/jana/.local/share/Korbato/"},
        {s.paramIni(), "/home/jana/.local/share/Korbato/param.ini"},
        {s.data(), "/home/jana/.local/share/Korbato/DATA/"},
        {s.archiv(), "/home/jana/.local/share/Korbato/DARCHIVES/"},
        {s.xml(), "/home/jana/.local/share/Korbato/XML/"},
        {s.sestavy(), "/home/jana/.local/share/Korbato/Reports/"},
        {s.ostatni(), "/opt/korbato/OTHER/"},
        {s.aktualizace(), "/opt/korbato/Update/"},
        {s.nastroje(), "/opt/korbato/Tools/"},
        {s.napoveda(), "/opt/korbato/HELP/"},
        {s.dataInstalace(), "/opt/korbato/DATA/"},
        {s.sestavyInstalace(), "/opt/korbato/Reports/"},
        {s.spustitelny(), "/opt/korbato/BIN/"},
    };
    for (const auto& [cesta, ocekavana] : pripady) EXPECT_EQ(cesta, ocekavana);
    EXPECT_TRUE(s.balicek());

    // A root of its own keeps everything in and beside the program's folder.
    const Slozky vlastni("/srv/korbato/BIN/");
    EXPECT_FALSE(vlastni.balicek());
    EXPECT_EQ(vlastni.program(), "/srv/korbato/BIN/");
    EXPECT_EQ(vlastni.data(), "/srv/korbato/DATA/");
    EXPECT_EQ(vlastni.xml(), "/srv/korbato/XML/");
    EXPECT_EQ(vlastni.sestavy(), "/srv/korbato/Reports/");
    EXPECT_EQ(vlastni.pripravitUzivatelskaData(), QString());
}

TEST(SlozkyBalicku, TheMarkerBesideTheProgramMakesAPackage)
{
    QTemporaryDir tmp;
    const QString bin = tmp.path() + "/BIN/";
    QDir().mkpath(bin);
    EXPECT_FALSE(Slozky::jeBalicek(bin));
    // The marker is a file of the name kZnackaBalicku inside the program folder.
    zapsat(bin + Slozky::kZnackaBalicku, "; balíček\n");
    EXPECT_TRUE(Slozky::jeBalicek(bin));
    // The folder is recognised with or without its trailing slash.
    EXPECT_TRUE(Slozky::jeBalicek(tmp.path() + "/BIN"));
}

TEST(SlozkyBalicku, FirstStartCopiesTheEmptyDatabaseTheUserCanWrite)
{
    Instalace i;
    // Empty text means preparation succeeded.
    ASSERT_EQ(i.slozky.pripravitUzivatelskaData(), QString());

    const QString db = i.uzivatel + "DATA/KORBATO.FDB";
    ASSERT_TRUE(QFileInfo::exists(db));
    // The copy is writable by its owner even though the installed file is read-only.
    EXPECT_TRUE(QFile::permissions(db) & QFile::WriteOwner);
    // The copy leaves no ".kopie" file behind.
    EXPECT_FALSE(QFileInfo::exists(db + ".kopie"));
    // Each folder the user writes into is created, including both report subfolders.
    for (const char* s : {"DARCHIVES", "XML", "Reports/USER", "Reports/USERS"})
        EXPECT_TRUE(QFileInfo(i.uzivatel + s).isDir()) << s;

    // The copy is a working database: the embedded engine opens it and writes.
    fb::ParametryPripojeni p;
    p.databaze = db;
    p.heslo = QStringLiteral("plumbvine");
    // The connection uses the built-in password.
    fb::Spojeni spojeni(p);
    {
        fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
        fb::Prikaz(tr, QStringLiteral("UPDATE SYSTEM_INFO SET LAST_VERSION_EXE='zkouska'")).provest();
        tr.commit();
    }
    // Reading the value back confirms the commit reached the copied file.
    EXPECT_EQ(JednaHodnota(spojeni, QStringLiteral("SELECT LAST_VERSION_EXE FROM SYSTEM_INFO")).toString(), "zkouska");
}

TEST(SlozkyBalicku, LaterStartsKeepWhatTheUserHasAndAddNewTemplates)
{
    Instalace i;
    ASSERT_EQ(i.slozky.pripravitUzivatelskaData(), QString());
    EXPECT_EQ(precist(i.uzivatel + "Reports/Faktura_01.fr3"), "dodana faktura");
    EXPECT_EQ(precist(i.uzivatel + "Reports/USERS/vino_etiketa_01.fr3"), "dodana etiketa");

    // The user works: the database changes, a template is edited, one is added.
    QFile::remove(i.uzivatel + "DATA/KORBATO.FDB");
    zapsat(i.uzivatel + "DATA/KORBATO.FDB", "data uzivatele");
    zapsat(i.uzivatel + "Reports/Faktura_01.fr3", "upravena faktura");
    zapsat(i.uzivatel + "Reports/USERS/moje.fr3", "vlastni etiketa");
    // A newer package ships another template.
    zapsat(i.koren + "Reports/USER/pruvodka_01.fr3", "nova sablona");

    // A second preparation keeps every file the user has, copies the new template, and still
    // reports success.
    ASSERT_EQ(i.slozky.pripravitUzivatelskaData(), QString());
    const std::pair<const char*, const char*> pripady[] = {
        {"DATA/KORBATO.FDB", "data uzivatele"},
        {"Reports/Faktura_01.fr3", "upravena faktura"},
        {"Reports/USERS/moje.fr3", "vlastni etiketa"},
        {"Reports/USERS/vino_etiketa_01.fr3", "dodana etiketa"},
        {"Reports/USER/pruvodka_01.fr3", "nova sablona"},
    };
    for (const auto& [soubor, obsah] : pripady) EXPECT_EQ(precist(i.uzivatel + soubor), obsah) << soubor;
}

TEST(SlozkyBalicku, AUserFolderThatCannotBeMadeIsReportedInCzech)
{
    Instalace i;
    // A file stands where the user's folder should be.
    zapsat(i.tmp.path() + "/soubor", "x");
    // The user folder would lie beneath a regular file, so it cannot be created.
    const Slozky s(i.koren + "BIN", i.tmp.path() + "/soubor/Korbato");
    const QString chyba = s.pripravitUzivatelskaData();
    // The message is in Czech, and the file standing in the way is left unchanged.
    EXPECT_TRUE(chyba.startsWith("Složku ")) << chyba.toStdString();
    EXPECT_TRUE(chyba.contains("nelze vytvořit")) << chyba.toStdString();
    EXPECT_EQ(precist(i.tmp.path() + "/soubor"), "x");
}

TEST(SlozkyBalicku, AnOrdinaryUsersEngineLocksGoToAFolderOfTheirOwn)
{
    const QByteArray puvodniZamky = qgetenv("FIREBIRD_LOCK");
    const QByteArray puvodniRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir tmp;
    const QString uzivatel = tmp.path() + "/Korbato/";

    // Traced below: with no user folder, FIREBIRD_LOCK stays unset. With a user folder, the lock
    // folder is FBLOCK/ in it, created if needed. With XDG_RUNTIME_DIR set, it is a fixed-named
    // folder there. A value that is already set is kept.
    qunsetenv("FIREBIRD_LOCK");
    qunsetenv("XDG_RUNTIME_DIR");
    NastavitZamkyDatabaze(Slozky(tmp.path() + "/BIN"));
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) << "a root of its own keeps the engine's default";

    NastavitZamkyDatabaze(Slozky(tmp.path() + "/BIN", uzivatel));
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), uzivatel + "FBLOCK/");
    EXPECT_TRUE(QFileInfo(uzivatel + "FBLOCK").isDir());

    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.path()));
    qunsetenv("FIREBIRD_LOCK");
    NastavitZamkyDatabaze(Slozky(tmp.path() + "/BIN", uzivatel));
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), tmp.path() + "/korbato-firebird/");

    qputenv("FIREBIRD_LOCK", "/var/lock/vlastni");
    NastavitZamkyDatabaze(Slozky(tmp.path() + "/BIN", uzivatel));
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), "/var/lock/vlastni");

    // Both variables are put back as they were, so other tests see the same environment.
    if (puvodniZamky.isEmpty()) qunsetenv("FIREBIRD_LOCK");
    else qputenv("FIREBIRD_LOCK", puvodniZamky);
    if (puvodniRuntime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", puvodniRuntime);
}

} // namespace
