// The web version check and the upgrade against a local HTTP server: the
// numeric comparison, what the start-up check shows and when it shows
// nothing, the download with its progress, and a package that is not what
// the web says, which is deleted and never installed.

#include "MistniHttpServer.h"
#include "service/AktualizaceWeb.h"
#include "session/Dialogs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Runs the event loop in slices of up to 50 ms until the condition holds. It gives up after 60 s
// and returns false, so a lost reply fails the assertion instead of hanging the test. The loop is
// needed because the results arrive as queued events.
template <typename F>
bool Dockat(F podminka)
{
    QDeadlineTimer limit(60000);
    while (!podminka()) {
        if (limit.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

QByteArray SouborVerze(const QString& verze, const QString& nazev = {}, qint64 velikost = -1, const QByteArray& md5 = {},
                       const QByteArray& sha256 = {}, int autoInstall = 1, const QString& param01 = "0")
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<korbato><Item>"
                   "<ApplicationName>Korbato 2019</ApplicationName>"
                   "<ApplicationVersion>" + verze.toUtf8() + "</ApplicationVersion>"
                   "<ReleaseDate>14.12.2026</ReleaseDate>"
                   "<AutoInstall>" + QByteArray::number(autoInstall) + "</AutoInstall>"
                   "<FileSize>" + QByteArray::number(velikost) + "</FileSize>"
                   "<FileHash>" + md5 + "</FileHash>";
    if (!sha256.isEmpty()) x += "<FileSha256>" + sha256 + "</FileSha256>";
    x += "<FileName>" + nazev.toUtf8() + "</FileName><Param01>" + param01.toUtf8() + "</Param01></Item></korbato>\n";
    return x;
}

} // namespace

TEST(AktualizaceVerze, NewerIsDecidedNumericallyOnFourParts)
{
    struct Pripad {
        const char *mistni, *web;
        bool novejsi;
    };
    const Pripad pripady[] = {
        {"9.19.2.0", "9.19.10.0", true},    // numbers, not texts
        {"9.19.10.0", "9.19.9.0", false},
        {"9.19.2.0", "9.19.2.0", false},    // equal is not newer
        {"9.19.2.0", "9.19.2", false},      // three parts count as 0.0.0.0
        {"9.19.2.0", "9.19.2.0.1", false},
        {"9.19.2.0", "9.20.0.0", true},
        {"9.19.2.0", "10.0.0.0", true},
        {"9.19.2.0", "9.19.2.1", true},
        {"9.19.2.0", "9.19.x.5", false},    // a part that is no number is -1
        {"9.19.x.0", "9.19.0.0", true},
        {"", "0.0.0.1", true},
    };
    // Reports the failing pair so each table row can be told apart.
    for (const Pripad& p : pripady)
        EXPECT_EQ(JeNovejsiVerze(p.mistni, p.web), p.novejsi) << p.mistni << " vs " << p.web;
}

// The start-up check reads the file off the user-interface thread and then,
// back in that thread, sets status panel 0 and tells about a newer version;
// a file that is empty, missing or unreachable leaves the panel as it was.
TEST(AktualizaceVerze, StartupCheckSetsThePanelOnlyWhenTheFileWasRead)
{
    // `zavreno` sends the request to a closed port; `panel` holds the expected text for status
    // panel 0, or nullopt when the panel must stay untouched; `oznameni` is the expected desktop
    // notice, empty when there is none.
    struct Pripad {
        const char* nazev;
        int status;
        QByteArray telo;
        bool zavreno;
        std::optional<QString> panel;
        QString oznameni;
    };
    const Pripad pripady[] = {
        {"newer", 200, SouborVerze("9.19.10.0"), false, QString("Na webu je verze 9.19.10.0"),
         "Na webu je nová verze 9.19.10.0 , \r\n aktualizaci lze provést přes menu SERVIS "},
        {"three parts", 200, SouborVerze("9.19.2"), false, QString("Na webu je verze 9.19.2"), {}},
        {"same", 200, SouborVerze("9.19.2.0"), false, QString("Na webu je shodná verze "), {}},
        {"older", 200, SouborVerze("9.19.1.0"), false, QString("Na webu je verze 9.19.1.0"), {}},
        {"empty file", 200, "  \n", false, std::nullopt, {}},
        {"not XML", 200, "<korbato><Item>", false, std::nullopt, {}},
        {"missing file", 404, "nenalezeno", false, std::nullopt, {}},
        {"unreachable", 200, {}, true, std::nullopt, {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        MistniHttpServer server;
        ASSERT_TRUE(server.bezi());
        server.odpoved = {p.status, "application/xml", p.telo};
        // The closed-port address shares the "/web" base, so only reachability differs from the
        // other cases.
        const QString zaklad = p.zavreno ? QString("http://127.0.0.1:%1/web").arg(ZavrenyPort()) : server.adresa() + "/web";
        ZaznamDialogu dialogy;
        QObject okno;
        QStringList panely;
        bool hotovo = false;
        // Records which thread set the panel, to prove the callback ran on the test
        // (user-interface) thread and not on the reader's thread.
        Qt::HANDLE vlaknoPanelu = nullptr;
        rInfoOVerziAplikace info;
        auto* t = TGetWebInfoVersion::spustit(
            zaklad, "9.19.2.0", &okno,
            [&](int panel, const QString& text) {
                vlaknoPanelu = QThread::currentThreadId();
                panely << QString("%1:%2").arg(panel).arg(text);
            },
            [&](const rInfoOVerziAplikace& i) {
                info = i;
                hotovo = true;
            });
        ASSERT_NE(t, nullptr);
        // The start-up went on at once: the request was not made on this thread.
        EXPECT_TRUE(server.cile.isEmpty());
        ASSERT_TRUE(Dockat([&] { return hotovo; }));
        // The file is fetched from the base address plus "/xml/korbato2019.xml", exactly once.
        if (!p.zavreno) EXPECT_EQ(server.cile, QStringList{"/web/xml/korbato2019.xml"});
        if (p.panel) {
            EXPECT_EQ(panely, QStringList{"0:" + *p.panel});
            EXPECT_EQ(vlaknoPanelu, QThread::currentThreadId());
        } else {
            EXPECT_TRUE(panely.isEmpty()) << panely.join('|').toStdString();
        }
        // The read counts as successful exactly in the cases where the panel was set.
        EXPECT_EQ(info.ProbehloNacteniWebOk, p.panel.has_value());
        QStringList oznameni;
        // Only desktop notices count here; other dialog calls are ignored.
        for (const auto& v : dialogy.volani)
            if (v.druh == "upozorneniNaPlose") oznameni << v.text;
        EXPECT_EQ(oznameni, p.oznameni.isEmpty() ? QStringList() : QStringList{p.oznameni});
    }
    // Without a web address the web is never asked.
    QObject okno;
    EXPECT_EQ(TGetWebInfoVersion::spustit("", "9.19.2.0", &okno, {}), nullptr);
}

namespace {

// Fixture for the download and install tests. The fixture itself is the progress and information
// interface passed to the upgrade, so every line, maximum, progress step and reset the upgrade
// reports lands in its members.
class Stazeni : public ::testing::Test, public RozhraniAktualizace {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.bezi());
        balicek.resize(300000);
        // The package content comes from each byte's index, so it is the same on every run and
        // hashes computed here match what the server sends.
        for (int i = 0; i < balicek.size(); ++i) balicek[i] = char((i * 7919) % 251);
        // Base address with a trailing slash; the upgrade adds "xml/..." and "data/..." to it.
        n.zaklad = server.adresa() + "/";
        n.mistniVerze = "9.19.2.0";
        n.slozkaStazeni = dir.filePath("Update");
        // The install folder that the continue question shows to the user.
        n.slozkaKorene = "/opt/korbato/";
        // Clears any install planned by an earlier test; TearDown clears it again.
        ZrusitNaplanovanouInstalaci();
        // The administrator prompt must be there; a stand-in that is never run.
        QDir().mkpath(dir.filePath("bin"));
        QFile pkexec(dir.filePath("bin/pkexec"));
        ASSERT_TRUE(pkexec.open(QIODevice::WriteOnly));
        pkexec.write("#!/bin/sh\nexit 1\n");
        pkexec.close();
        pkexec.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        cesta = qgetenv("PATH");
        // Puts the test bin folder first on PATH, so the administrator prompt is found there;
        // TearDown restores the saved PATH.
        qputenv("PATH", dir.filePath("bin").toLocal8Bit() + ':' + cesta);
    }
    void TearDown() override
    {
        ZrusitNaplanovanouInstalaci();
        qputenv("PATH", cesta);
    }

    // Hex digest in lower case; the tests upper-case the MD5 where the XML or the messages expect
    // that.
    static QByteArray hash(const QByteArray& b, QCryptographicHash::Algorithm a)
    {
        return QCryptographicHash::hash(b, a).toHex();
    }

    // Serves the version XML and the package under /data/<name>. The served bytes can differ from
    // what the XML declares, which is how the mismatch cases are built.
    void zverejnit(const QByteArray& naWebu, const QByteArray& xml)
    {
        server.odpovediCest["/xml/korbato2019.xml"] = {200, "application/xml", xml};
        server.odpovediCest["/data/" + nazev] = {200, "application/vnd.debian.binary-package", naWebu};
    }

    // Where the downloaded package is saved: the download folder plus the package name.
    QString cil() const { return QDir(n.slozkaStazeni).filePath(nazev); }

    // RozhraniAktualizace
    void vymazatInformace() override { informace.clear(); }
    void pridatInformaci(const QString& r) override { informace << r; }
    void nastavitMaximum(qint64 m) override { maximum = m; }
    // Each call appends the byte count received so far; the third argument is ignored.
    void nastavitPrubeh(qint64 prijato, const QString& popisek, bool) override
    {
        prubeh << prijato;
        posledniPopisek = popisek;
    }
    void resetPrubehu() override { ++resety; }

    MistniHttpServer server;
    QTemporaryDir dir;
    NastaveniAktualizace n;
    ZaznamDialogu dialogy;
    QByteArray balicek;
    const QString nazev = "korbato_9.19.10.0_amd64.deb";
    QStringList informace;
    QList<qint64> prubeh;
    qint64 maximum = 0;
    QString posledniPopisek;
    int resety = 0;
    QByteArray cesta;
};

} // namespace

// A package that is exactly what the web says: downloaded with its progress
// up to the expected size, checked, and installed after the program ends
// through the administrator prompt running apt on the file.
TEST_F(Stazeni, MatchingPackageIsDownloadedWithProgressAndPlannedForInstallation)
{
    // MD5 is published in upper case and SHA-256 in lower case, and both must be accepted.
    zverejnit(balicek, SouborVerze("9.19.10.0", nazev, balicek.size(), hash(balicek, QCryptographicHash::Md5).toUpper(),
                                   hash(balicek, QCryptographicHash::Sha256)));
    // One "Ano" answers the question whether to continue into the install folder.
    dialogy.odpovedi = {Odpoved::Ano};

    EXPECT_EQ(ZahajitStahovaniAktualizace(n, *this), KonecAktualizace::UkoncitProgram);
    // The XML is fetched twice before the package is downloaded.
    EXPECT_EQ(server.cile, (QStringList{"/xml/korbato2019.xml", "/xml/korbato2019.xml", "/data/" + nazev}));
    EXPECT_EQ(maximum, balicek.size());
    ASSERT_FALSE(prubeh.isEmpty());
    EXPECT_EQ(prubeh.last(), balicek.size());
    // Progress never goes back.
    EXPECT_TRUE(std::is_sorted(prubeh.begin(), prubeh.end()));
    // The label groups thousands the way FormatBajtu does: 300000 becomes "300 000".
    EXPECT_EQ(posledniPopisek, "300 000 / 300 000");
    QFile f(cil());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), balicek);
    EXPECT_EQ(informace, (QStringList{"  Verze ke stažení 9.19.10.0",
                                      "  Kontrolní součet MD5 je shodný " + hash(balicek, QCryptographicHash::Md5).toUpper()}));
    EXPECT_EQ(dialogy.texty(), QStringList{"Pokračovat v aktualizaci do uvedeného adresáře ? \r\n\r\n/opt/korbato/  "});
    const auto prikaz = NaplanovanaInstalace();
    ASSERT_TRUE(prikaz.has_value());
    EXPECT_EQ(prikaz->program, "pkexec");
    EXPECT_EQ(prikaz->argumenty,
              (QStringList{"/usr/bin/apt-get", "install", "-y", "--allow-downgrades", QFileInfo(cil()).absoluteFilePath()}));
}

// A package whose size, MD5 or SHA-256 differs from the version file is
// deleted at once: no question, no installation.
TEST_F(Stazeni, PackageThatDiffersIsDeletedAndNeverInstalled)
{
    QByteArray poskozeny = balicek;
    // Flipping one bit at offset 150000 keeps the size but changes both hashes.
    poskozeny[150000] = char(poskozeny[150000] ^ 0x20);
    const QByteArray md5 = hash(balicek, QCryptographicHash::Md5);
    struct Pripad {
        const char* nazev;
        QByteArray naWebu;
        QByteArray xml;
        QString radek;
    };
    // The cases fail different checks: MD5 (same size, different bytes), size (200000 of 300000
    // bytes), and SHA-256 (correct bytes and MD5, but the published SHA-256 is for the changed
    // package).
    const Pripad pripady[] = {
        {"one byte changed", poskozeny, SouborVerze("9.19.10.0", nazev, balicek.size(), md5, {}),
         "  Kontrolní součet MD5 je  rozdílný  " + hash(poskozeny, QCryptographicHash::Md5).toUpper() + " \r\n" + md5},
        {"cut short", balicek.left(200000), SouborVerze("9.19.10.0", nazev, balicek.size(), md5, {}),
         "  Velikost staženého souboru je rozdílná 200 000 / 300 000 "},
        {"SHA-256 differs", balicek,
         SouborVerze("9.19.10.0", nazev, balicek.size(), md5, hash(poskozeny, QCryptographicHash::Sha256)),
         "  Kontrolní součet SHA-256 je rozdílný " + hash(balicek, QCryptographicHash::Sha256).toUpper() + " \r\n"
             + hash(poskozeny, QCryptographicHash::Sha256)},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        zverejnit(p.naWebu, p.xml);
        dialogy.volani.clear();
        dialogy.odpovedi = {Odpoved::Ano, Odpoved::Ano};
        resety = 0;
        prubeh.clear();

        EXPECT_EQ(ZahajitStahovaniAktualizace(n, *this), KonecAktualizace::PovolitPrikaz);
        // Progress ends at the number of bytes actually served, not the declared size.
        EXPECT_EQ(prubeh.last(), p.naWebu.size());
        EXPECT_FALSE(QFile::exists(cil()));
        EXPECT_FALSE(NaplanovanaInstalace().has_value());
        // The second information line holds the failed check; value() yields an empty string if it
        // is missing.
        EXPECT_EQ(informace.value(1), p.radek);
        EXPECT_EQ(resety, 1);
        ASSERT_EQ(dialogy.volani.size(), 1);
        EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Chyba);
        EXPECT_EQ(dialogy.volani[0].tlacitka, Tlacitka::Ok);
        EXPECT_EQ(dialogy.volani[0].titulek, "Chybové hlášení");
        EXPECT_EQ(dialogy.odpovedi.size(), 2);   // nothing was asked
    }
}

// What stops the upgrade before any download, each with its message.
TEST_F(Stazeni, NothingIsDownloadedWithoutANewerPermittedVersion)
{
    struct Pripad {
        const char* nazev;
        int status;
        QByteArray xml;
        QString zprava, titulek;
    };
    const Pripad pripady[] = {
        {"no file", 404, "", "Nepodařilo se načíst informace o aktualizaci (xml)", "Chybové hlášení"},
        {"empty file", 200, "", "Nepodařilo se načíst informace o aktualizaci (xml)", "Chybové hlášení"},
        {"same version", 200, SouborVerze("9.19.2.0", nazev, 10, "00"),
         "Na webu nebyla nalezena novější verze k aktualizaci", "Informace"},
        {"three-part version", 200, SouborVerze("9.19.10", nazev, 10, "00"),
         "Na webu nebyla nalezena novější verze k aktualizaci", "Informace"},
        {"not permitted", 200, SouborVerze("9.19.10.0", nazev, 10, "00", {}, 0),
         "Automatická aktualizace není u této verze povolena ", "Informace"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        server.cile.clear();
        server.odpovediCest.clear();
        server.odpovediCest["/xml/korbato2019.xml"] = {p.status, "application/xml", p.xml};
        dialogy.volani.clear();
        EXPECT_EQ(ZahajitStahovaniAktualizace(n, *this), KonecAktualizace::PovolitPrikaz);
        EXPECT_EQ(dialogy.texty(), QStringList{p.zprava});
        ASSERT_FALSE(dialogy.volani.isEmpty());
        EXPECT_EQ(dialogy.volani[0].titulek, p.titulek);
        // Only the XML was requested; no package download was attempted.
        EXPECT_EQ(server.cile, QStringList{"/xml/korbato2019.xml"});
        EXPECT_FALSE(NaplanovanaInstalace().has_value());
    }
}

// A package file the user already has: a missing one says so and closes the
// dialog; "Ne" plans nothing.
TEST_F(Stazeni, LocalPackageIsInstalledOnlyWhenItExistsAndTheUserAgrees)
{
    // A missing file returns ZavritDialog instead of PovolitPrikaz.
    EXPECT_EQ(InstalovatBalicek(dir.filePath("korbato_9.19.9.0_amd64.deb"), n, *this), KonecAktualizace::ZavritDialog);
    EXPECT_EQ(dialogy.texty(), QStringList{"Aktualizační soubor nenalezen"});
    const QString soubor = dir.filePath("korbato_9.19.9.0_amd64.deb");
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the file's existence matters here; nothing is ever installed from it.
    f.write("!<arch>\n");
    f.close();
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ne};
    // "Ne" resets the progress once, plans nothing and leaves the command enabled.
    EXPECT_EQ(InstalovatBalicek(soubor, n, *this), KonecAktualizace::PovolitPrikaz);
    EXPECT_EQ(resety, 1);
    EXPECT_FALSE(NaplanovanaInstalace().has_value());
    dialogy.odpovedi = {Odpoved::Ano};
    EXPECT_EQ(InstalovatBalicek(soubor, n, *this), KonecAktualizace::UkoncitProgram);
    ASSERT_TRUE(NaplanovanaInstalace().has_value());
    // The planned command ends with the package path as given.
    EXPECT_EQ(NaplanovanaInstalace()->argumenty.last(), soubor);

    // Without the administrator prompt the program does not end for nothing.
    ZrusitNaplanovanouInstalaci();
    QFile::remove(dir.filePath("bin/pkexec"));
    // PATH now holds only the emptied bin folder, so the administrator prompt cannot be found. The
    // upgrade then keeps the program running and shows the manual "sudo apt install" command with
    // the file path.
    qputenv("PATH", dir.filePath("bin").toLocal8Bit());
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ano};
    EXPECT_EQ(InstalovatBalicek(soubor, n, *this), KonecAktualizace::PovolitPrikaz);
    EXPECT_FALSE(NaplanovanaInstalace().has_value());
    ASSERT_EQ(dialogy.texty().size(), 1);
    EXPECT_TRUE(dialogy.texty()[0].endsWith("sudo apt install " + soubor)) << dialogy.texty()[0].toStdString();
}

TEST(AktualizaceVerze, BytesAreGroupedByThousands)
{
    // Zero and numbers below 1000 get no separator; larger ones are grouped by threes with a
    // space, including values above 32 bits.
    EXPECT_EQ(FormatBajtu(0), "0");
    EXPECT_EQ(FormatBajtu(999), "999");
    EXPECT_EQ(FormatBajtu(1000), "1 000");
    EXPECT_EQ(FormatBajtu(12345678), "12 345 678");
    EXPECT_EQ(FormatBajtu(1234567890123LL), "1 234 567 890 123");
}
