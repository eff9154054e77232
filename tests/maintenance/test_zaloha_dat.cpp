// Backup and restore on real databases: the backup's name, a backup that
// counts only when it is complete, a restore that swaps the database only
// after it succeeded, the commands' rights and texts, and the external tool.

#include "TestProgram.h"
#include "data/Databaze.h"
#include "data/fb/Sluzby.h"
#include "maintenance/UschovaneKopie.h"
#include "maintenance/ZalohaDat.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every row of every table of the database, as text: a sorted list per table.
QMap<QString, QStringList> obsahDatabaze(fb::Spojeni& s)
{
    // Lists the user tables by name: a system flag of 0 or null leaves out the engine's own
    // tables, a null view BLR leaves out views, and TRIM removes the blank padding the catalogue
    // stores with each name. Every table found is then read whole, so a table added to the
    // structure is compared too without touching this helper.
    const QStringList tabulky = SloupecHodnot(
        s, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
           "AND RDB$VIEW_BLR IS NULL ORDER BY 1");
    QMap<QString, QStringList> obsah;
    for (const QString& t : tabulky) {
        // Each table is read in a read transaction of its own, committed once its rows are
        // collected, so a long comparison holds no transaction open across tables.
        fb::Transakce tr(s, fb::Transakce::Druh::Cteni);
        fb::Prikaz q(tr, QString("SELECT * FROM %1").arg(t));
        q.otevrit();
        QStringList radky;
        while (q.dalsi()) {
            QStringList hodnoty;
            for (int i = 0; i < q.pocetSloupcu(); ++i) {
                const QVariant v = q.hodnota(i);
                // Null becomes the word null, so it differs from an empty string. Byte arrays
                // become lower-case hex, so binary columns compare as text: the bytes 0x01 0xFF
                // give "01ff". Every other value uses QVariant's own text form.
                hodnoty << (v.isNull() ? QStringLiteral("null")
                            : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                  : v.toString());
            }
            // A row becomes one string of its columns, in the order SELECT * returns them, joined
            // by a bar.
            radky << hodnoty.join(u'|');
        }
        q.zavrit();
        tr.commit();
        // SELECT * has no ORDER BY, and a restored database may hand its rows back in another
        // order. Sorting makes two databases with the same rows compare equal whatever their
        // physical order.
        radky.sort();
        obsah[t] = radky;
    }
    return obsah;
}

QMap<QString, QStringList> obsahDatabaze(TDM1& dm) { return obsahDatabaze(dm.db().spojeni()); }

// Makes two kinds of change after a backup, an updated value and a table emptied of every row, so
// a restore has to bring back both a changed row and deleted ones.
void zmenitData(TDM1& dm)
{
    dm.db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Změněno po záloze' WHERE ID = 1");
    dm.db().ProvestPrikaz("DELETE FROM CS_TYP_UHRAD");
}

QString jmenoFirmy(TDM1& dm)
{
    return JednaHodnota(dm.db().spojeni(), "SELECT IU_OBCHODNI_JMENO FROM PARAM_GLOBAL WHERE ID = 1").toString();
}

// The files of a folder but the logs written beside the backups.
QStringList zalohyVeSlozce(const QString& slozka)
{
    // Takes every plain file, not just *.fbk, so stray files the code under test writes into the
    // archive folder show up in the comparisons.
    QStringList soubory = QDir(slozka).entryList(QStringList{"*"}, QDir::Files, QDir::Name);
    // Drops only names ending in ".fbk.log": "KB19-20190319-080502.fbk" stays, its log
    // "KB19-20190319-080502.fbk.log" goes.
    soubory.removeIf([](const QString& s) { return s.endsWith(".fbk.log"); });
    return soubory;
}

QString jmenoFirmyV(const fb::ParametryPripojeni& p)
{
    // Opens a connection separate from any session, so a kept copy or a check database can be read
    // while the session stays attached to its own database.
    fb::Spojeni s(p);
    return JednaHodnota(s, "SELECT IU_OBCHODNI_JMENO FROM PARAM_GLOBAL WHERE ID = 1").toString();
}

// A program run with a terminal (a pty) as its input and output, as when the
// user starts it from a terminal. Nobody ever types into the terminal.
struct BehSTerminalem {
    // True only when the process ended on its own before the time bound ran out.
    bool skoncil = false;
    // The exit status, or -1 when the process was killed, ended on a signal or never started.
    int kod = -1;
    // Everything read from the terminal, decoded as UTF-8.
    QString vystup;
};

// Forks the program on a new pseudo-terminal, keeps reading its output while it runs, and kills it
// once mezSekund seconds have passed.
BehSTerminalem spustitSTerminalem(const QStringList& argumenty, int mezSekund)
{
    // The QByteArray copies are kept in a vector of their own, so the char pointers handed to
    // execv stay valid. argv must end with a null pointer.
    std::vector<QByteArray> a;
    for (const QString& s : argumenty) a.push_back(s.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : a) argv.push_back(b.data());
    argv.push_back(nullptr);
    int terminal = -1;
    // The child gets the new terminal as its standard input, output and error; the parent gets the
    // other end in terminal, through which it reads the output.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        // execv does not search PATH, so the first argument must be a full path. If the exec
        // fails, _exit(127) ends the forked copy of the test process at once, without running its
        // exit handlers.
        execv(argv[0], argv.data());
        _exit(127);
    }
    BehSTerminalem beh;
    // A failed fork returns skoncil false and kod -1.
    if (pid < 0) return beh;
    QByteArray vystup;
    // Waits up to cekat milliseconds for output and appends at most 4096 bytes of it. Returns
    // false on a timeout, a read error or end of data, which ends the draining loop below.
    auto precist = [&](int cekat) {
        pollfd p{terminal, POLLIN, 0};
        if (poll(&p, 1, cekat) <= 0) return false;
        char buf[4096];
        const ssize_t n = read(terminal, buf, sizeof buf);
        if (n <= 0) return false;
        vystup.append(buf, int(n));
        return true;
    };
    // Waits for the end, with a generous bound for a loaded machine; a
    // program that still runs then waits for an answer and is killed.
    QElapsedTimer cas;
    cas.start();
    int stav = 0;
    // Each turn waits up to 200 ms for output, which paces the loop. Reading as it goes also keeps
    // the terminal's buffer from filling, which would leave the child blocked on a write and look
    // like a hang.
    for (;;) {
        precist(200);
        if (waitpid(pid, &stav, WNOHANG) == pid) {
            beh.skoncil = true;
            break;
        }
        // The bound is in milliseconds, computed in 64 bits: 240 seconds give 240000. After
        // SIGKILL, the blocking waitpid reaps the child so it does not stay a zombie.
        if (cas.elapsed() > mezSekund * 1000LL) {
            kill(pid, SIGKILL);
            waitpid(pid, &stav, 0);
            break;
        }
    }
    // Collects whatever output is still buffered after the child has ended, with no waiting.
    while (precist(0)) {
    }
    close(terminal);
    // The exit code counts only for a normal exit; a killed or signalled child gives -1.
    beh.kod = beh.skoncil && WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    beh.vystup = QString::fromUtf8(vystup);
    return beh;
}

class ZalohaDat : public ::testing::Test {
protected:
    // Logs in as admin and sets a known company name, which later steps compare after a restore.
    void SetUp() override
    {
        dm = program.prihlasitAdmina();
        dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství Pod Kopcem' WHERE ID = 1");
        archiv = dm->slozky().archiv();
    }

    // Sets the rights flags of the admin's role and loads them again.
    void nastavPrava(bool zalohovat, bool obnovit)
    {
        // Writes the two flags as 0 or 1 into the role of the logged-in user. The rights are then
        // reloaded, so the session sees the change without logging in again.
        dm->db().ProvestPrikaz(QString("UPDATE C_ROLE SET PRAVO_ZALOHOVAT = %1, PRAVO_OBNOVIT_DATA = %2 WHERE ID = %3")
                                   .arg(int(zalohovat))
                                   .arg(int(obnovit))
                                   .arg(dm->uzivatel.RoleUzivatel));
        dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    }

    // Makes the archive folder first, because the backup itself does not make it. The path is
    // returned even when the backup failed; the EXPECT reports the engine's message.
    QString zalohovat()
    {
        QDir().mkpath(archiv);
        const QString soubor = NazevSouboruZalohy(*dm);
        QString chyba;
        EXPECT_TRUE(ProvedZalohuDat(*dm, soubor, {}, &chyba)) << chyba.toStdString();
        return soubor;
    }

    TestProgram program;
    std::unique_ptr<TDM1> dm;
    QString archiv;
};

} // namespace

// A name is KB, the structure version with no padding (7 gives KB7), then the date and time as
// yyyyMMdd-HHmmss. A folder with or without a trailing slash gives exactly one separator.
TEST(NazevZalohy, VerzeADatumSCasem)
{
    struct Pripad {
        QString slozka;
        int verze;
        QDateTime cas;
        QString ocekavano;
    };
    const Pripad pripady[] = {
        {"/inst/DARCHIVES/", 19, QDateTime(QDate(2019, 3, 19), QTime(8, 5, 2)), "/inst/DARCHIVES/KB19-20190319-080502.fbk"},
        {"/inst/DARCHIVES", 19, QDateTime(QDate(2019, 3, 19), QTime(8, 15, 2)), "/inst/DARCHIVES/KB19-20190319-081502.fbk"},
        {"/a/", 7, QDateTime(QDate(2021, 12, 31), QTime(23, 59, 59)), "/a/KB7-20211231-235959.fbk"},
        {"/a/", 20, QDateTime(QDate(2020, 1, 1), QTime(0, 0, 0)), "/a/KB20-20200101-000000.fbk"},
    };
    for (const Pripad& p : pripady) EXPECT_EQ(NazevSouboruZalohy(p.slozka, p.verze, p.cas), p.ocekavano);
    // The file-dialog filter names the same KB prefix with the version.
    EXPECT_EQ(FiltrZaloh(19), QString("Záloha dat (KB19*.fbk)"));
}

TEST(NazevZalohy, UmisteniDatabazeASouboryObnovy)
{
    struct Pripad {
        QString databaze, server, soubor, nova, puvodni;
    };
    const Pripad pripady[] = {
        {"/data/KORBATO.FDB", "", "/data/KORBATO.FDB", "/data/KORBATO_OBNOVA.FDB", "/data/KORBATO_PRED_OBNOVOU.FDB"},
        {"C:\\Data\\KORBATO.FDB", "", "C:\\Data\\KORBATO.FDB", "C:\\Data\\KORBATO_OBNOVA.FDB",
         "C:\\Data\\KORBATO_PRED_OBNOVOU.FDB"},
        {"sklep:/srv/db/KORBATO.FDB", "sklep", "/srv/db/KORBATO.FDB", "sklep:/srv/db/KORBATO_OBNOVA.FDB",
         "sklep:/srv/db/KORBATO_PRED_OBNOVOU.FDB"},
        {"127.0.0.1/3050:D:\\db\\KORBATO.FDB", "127.0.0.1/3050", "D:\\db\\KORBATO.FDB",
         "127.0.0.1/3050:D:\\db\\KORBATO_OBNOVA.FDB", "127.0.0.1/3050:D:\\db\\KORBATO_PRED_OBNOVOU.FDB"},
    };
    for (const Pripad& p : pripady) {
        const fb::UmisteniDatabaze u = fb::rozdelitNazevDatabaze(p.databaze);
        EXPECT_EQ(u.server, p.server) << p.databaze.toStdString();
        EXPECT_EQ(u.soubor, p.soubor) << p.databaze.toStdString();
        const SouboryObnovy s = SouboryObnovyPro(p.databaze);
        EXPECT_EQ(s.nova, p.nova);
        EXPECT_EQ(s.puvodni, p.puvodni);
    }
}

TEST_F(ZalohaDat, ZalohaAObnovaVratiVsechnyTabulkyPresne)
{
    const auto pred = obsahDatabaze(*dm);
    ASSERT_GT(pred.value("SYSTEM_INFO").size(), 0);

    QStringList radky;
    QDir().mkpath(archiv);
    const QString soubor = NazevSouboruZalohy(*dm);
    QString chyba;
    // The progress callback gets each line of the service's output and a byte count; only the
    // non-empty lines are kept here.
    ASSERT_TRUE(ProvedZalohuDat(*dm, soubor, [&](const QString& r, qint64) { if (!r.isEmpty()) radky << r; }, &chyba))
        << chyba.toStdString();
    // An empty result from OverSouborZalohy means the file checked out as a backup.
    EXPECT_TRUE(OverSouborZalohy(soubor).isEmpty());
    EXPECT_FALSE(radky.isEmpty()) << "the service's progress lines reach the caller";
    EXPECT_EQ(zalohyVeSlozce(archiv), QStringList{QFileInfo(soubor).fileName()});

    zmenitData(*dm);
    // Proves the changes are visible, so the equality after the restore shows the restore's own
    // work.
    ASSERT_NE(obsahDatabaze(*dm), pred);

    ZaznamDialogu d;
    // With false, no automatic backup is made first, which keeps the archive at the one backup.
    ASSERT_TRUE(ObnovitData(*dm, soubor, false));
    ASSERT_TRUE(dm->jePripojeno());
    EXPECT_EQ(obsahDatabaze(*dm), pred);
    EXPECT_EQ(d.texty().last(),
              "  Obnova dat byla provedena, zkontrolujte si prosím správnost údajů \r\n"
              "Pro správnou inicializaci údajů se doporučuje se ukončit aplikaci a znovu pustit ");
    EXPECT_EQ(d.volani.last().titulek, "Zálohování dat");
    // The waiting dialog was shown and is gone.
    QStringList druhy;
    for (const auto& v : d.volani) druhy << v.druh;
    // The waiting dialog must be shown and hidden before the final message, in that order.
    EXPECT_EQ(druhy, (QStringList{"cekani", "skrytCekani", "zprava"}));

    // The database before the restore is kept beside it, the working copy is gone.
    const SouboryObnovy s = SouboryObnovyPro(program.db.cesta());
    EXPECT_FALSE(QFileInfo::exists(s.nova));
    ASSERT_TRUE(QFileInfo::exists(s.puvodni));
    fb::ParametryPripojeni p = program.db.parametry();
    p.databaze = s.puvodni;
    fb::Spojeni stara(p);
    EXPECT_EQ(JednaHodnota(stara, "SELECT IU_OBCHODNI_JMENO FROM PARAM_GLOBAL WHERE ID = 1").toString(),
              "Změněno po záloze");
}

TEST_F(ZalohaDat, ObnovaPoskozeneZalohySelzeADatabazeZustane)
{
    const QString soubor = zalohovat();
    zmenitData(*dm);

    struct Pripad {
        const char* nazev;
        std::function<void(QFile&)> poskodit;
        const char* duvod;
    };
    // The middle-overwrite case gives no expected reason, so only the common beginning of the
    // message is checked for it.
    const Pripad pripady[] = {
        {"truncated", [](QFile& f) { f.resize(f.size() / 2); }, "Záloha je poškozená nebo neúplná"},
        {"overwritten in the middle",
         [](QFile& f) {
             f.open(QIODevice::ReadWrite);
             f.seek(f.size() / 3);
             f.write(QByteArray(20000, '\x5a'));
             f.close();
         },
         nullptr},
        {"not a backup", [](QFile& f) {
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(4096, 'x'));
             f.close();
         },
         "není záloha databáze"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString vadna = archiv + "KB19-vadna.fbk";
        // QFile::copy does not overwrite, so the damaged copy of the last round is removed first.
        QFile::remove(vadna);
        ASSERT_TRUE(QFile::copy(soubor, vadna));
        QFile f(vadna);
        p.poskodit(f);
        const auto pred = obsahDatabaze(*dm);

        // The file is proven before the automatic backup is made: a damaged
        // one adds nothing to the archive.
        const QStringList zalohyPred = zalohyVeSlozce(archiv);
        ZaznamDialogu d;
        // Asks for the automatic backup before the restore, yet the archive must stay unchanged: a
        // file that is not a valid backup is rejected before anything is written.
        EXPECT_FALSE(ObnovitData(*dm, vadna, true));
        ASSERT_FALSE(d.texty().isEmpty());
        EXPECT_TRUE(d.texty().last().startsWith("Obnova dat nebyla provedena, databáze zůstala beze změny."))
            << d.texty().last().toStdString();
        if (p.duvod) EXPECT_TRUE(d.texty().last().contains(QString::fromUtf8(p.duvod))) << d.texty().last().toStdString();
        // Text such as "verze 0" would be a version read from a damaged header, which the message
        // must not show.
        EXPECT_FALSE(d.texty().last().contains("verze 0")) << d.texty().last().toStdString();
        EXPECT_EQ(zalohyVeSlozce(archiv), zalohyPred);
        // Still attached to the same, unchanged and usable database.
        ASSERT_TRUE(dm->jePripojeno());
        EXPECT_EQ(obsahDatabaze(*dm), pred);
        EXPECT_EQ(jmenoFirmy(*dm), "Změněno po záloze");
        // Writing a value and putting it back proves the connection still accepts writes, not only
        // reads.
        dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_ICO = '12345678' WHERE ID = 1");
        dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_ICO = NULL WHERE ID = 1");
        // Neither the working copy nor a kept copy of the old database may be left after a failed
        // restore.
        EXPECT_FALSE(QFileInfo::exists(SouboryObnovyPro(program.db.cesta()).nova));
        EXPECT_FALSE(QFileInfo::exists(SouboryObnovyPro(program.db.cesta()).puvodni));
    }
}

TEST_F(ZalohaDat, PoskozenaZalohaSTerminalemNaVstupuSkonciChybouANeceka)
{
    // The program started from a terminal: the engine must not ask there
    // for the rest of the backup and wait for ever.
    const QString soubor = zalohovat();
    zmenitData(*dm);
    const auto pred = obsahDatabaze(*dm);
    // The damaged copy has an ordinary backup name, so a name that looks right is no reason to
    // trust the content.
    const QString vadna = archiv + "KB19-20190319-080502.fbk";
    ASSERT_TRUE(QFile::copy(soubor, vadna));
    {
        QFile f(vadna);
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    // The other process's engine opens the database file itself.
    dm->odpojit(false);
    // The driver's path comes from the build. The driver is given the command, the program folder
    // and the damaged file, and at most 240 seconds.
    const BehSTerminalem beh =
        spustitSTerminalem({QStringLiteral(KORBATO_ZALOHA_DRIVER), "obnova", program.slozka, vadna}, 240);
    ASSERT_TRUE(beh.skoncil) << "the restore still waited after 240 s: " << beh.vystup.toStdString();
    // Exit code 1 is what the driver returns for a failed restore; a kill would give -1.
    EXPECT_EQ(beh.kod, 1) << beh.vystup.toStdString();
    // A prompt for the rest of the backup would contain "Press return"; its absence shows nothing
    // asked on the terminal.
    EXPECT_FALSE(beh.vystup.contains("Press return")) << beh.vystup.toStdString();
    EXPECT_TRUE(beh.vystup.contains("Záloha je poškozená nebo neúplná")) << beh.vystup.toStdString();
    EXPECT_FALSE(beh.vystup.contains("verze 0")) << beh.vystup.toStdString();

    // Attaches again after the other process has released the file, then checks the data are those
    // of before.
    ASSERT_TRUE(dm->PripojeniKDatabazi());
    EXPECT_EQ(obsahDatabaze(*dm), pred);
    EXPECT_FALSE(QFileInfo::exists(SouboryObnovyPro(program.db.cesta()).nova));
}

TEST(UschovaneKopie, JmenoSDatem)
{
    const QDateTime cas(QDate(2019, 3, 19), QTime(8, 5, 2));
    struct Pripad {
        QString kopie, ocekavano;
    };
    const Pripad pripady[] = {
        {"/data/KORBATO_PRED_OBNOVOU.FDB", "/data/KORBATO_PRED_OBNOVOU_20190319-080502.FDB"},
        {"/data/KORBATO_OLD.FDB", "/data/KORBATO_OLD_20190319-080502.FDB"},
        {"/data/bez_pripony", "/data/bez_pripony_20190319-080502"},
    };
    // The date goes before the extension; a name with no extension gets it at the end.
    for (const Pripad& p : pripady) EXPECT_EQ(NazevDatovaneKopie(p.kopie, cas), p.ocekavano);
}

TEST_F(ZalohaDat, KopiePredObnovouSeDalsiObnovouNezahodi)
{
    // Each restore keeps the database before it; the copy of the restore
    // before moves aside under its date, the three newest of those stay.
    const QString soubor = zalohovat();
    const SouboryObnovy s = SouboryObnovyPro(program.db.cesta());
    fb::ParametryPripojeni p = program.db.parametry();
    // Each round stores a numbered name and restores the backup, so every kept copy of the
    // database before a restore holds the number of its round.
    for (int i = 1; i <= 5; ++i) {
        dm->db().ProvestPrikaz(QString("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Před obnovou %1' WHERE ID = 1").arg(i));
        ZaznamDialogu d;
        ASSERT_TRUE(ObnovitData(*dm, soubor, false)) << d.texty().join('\n').toStdString();
        EXPECT_EQ(jmenoFirmy(*dm), "Vinařství Pod Kopcem");
    }
    // The undated copy is the database as it was just before the fifth restore.
    p.databaze = s.puvodni;
    EXPECT_EQ(jmenoFirmyV(p), "Před obnovou 5");
    const QStringList datovane = DatovaneKopie(s.puvodni);
    QStringList firmy;
    for (const QString& kopie : datovane) {
        // The optional _n suffix covers two copies made within one second.
        EXPECT_TRUE(QRegularExpression("/KORBATO_PRED_OBNOVOU_\\d{8}-\\d{6}(_\\d+)?\\.FDB$").match(kopie).hasMatch())
            << kopie.toStdString();
        p.databaze = kopie;
        firmy << jmenoFirmyV(p);
    }
    // Newest first, three kept: the copy from round 1 is gone, and the copy from round 5 is the
    // undated one above.
    EXPECT_EQ(firmy, (QStringList{"Před obnovou 4", "Před obnovou 3", "Před obnovou 2"}));
}

TEST_F(ZalohaDat, HotovaZalohaZustaneKdyzSeProgramNepripojiZpet)
{
    // The external tool finishes a complete backup, and then the database
    // cannot be attached again (here: it went away meanwhile).
    const QString dobra = program.program.path() + "/dobra.fbk";
    // The backup is moved out of the archive, so the one file found there later must be the new
    // backup.
    ASSERT_TRUE(QFile::rename(zalohovat(), dobra));
    const QString db = program.db.cesta();
    program.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n[BACKUP]\nGBAK_USE=1\n").arg(db).toUtf8());
    ASSERT_TRUE(dm->PripojeniKDatabazi());
    const QString nastroje = dm->slozky().nastroje();
    QDir().mkpath(nastroje);
    {
        QFile f(nastroje + "gbak");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script takes its last argument as the target and copies the good backup there. Only
        // if that copy succeeds does it rename the database away, so attaching again afterwards
        // fails.
        f.write(QString("#!/bin/sh\n"
                        "for a in \"$@\"; do cil=\"$a\"; done\n"
                        "cp '%1' \"$cil\" && mv '%2' '%2.pryc'\n")
                    .arg(dobra, db)
                    .toUtf8());
        f.close();
        // Without the owner's execute bit the script could not be started as a program.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    ZaznamDialogu d;
    d.odpovedi = {Odpoved::Ano};
    d.volby = {false};   // without the verification
    ZalohovaniDat(*dm);
    // Puts the database back, so the session can attach again at the end.
    ASSERT_TRUE(QFile::rename(db + ".pryc", db));

    const QStringList zalohy = zalohyVeSlozce(archiv);
    ASSERT_EQ(zalohy.size(), 1) << zalohy.join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression("^KB19-\\d{8}-\\d{6}\\.fbk$").match(zalohy.first()).hasMatch());
    EXPECT_TRUE(OverSouborZalohy(archiv + zalohy.first()).isEmpty());
    // The question, the success message, then the warning that the program did not attach again.
    ASSERT_EQ(d.texty().size(), 3) << d.texty().join('\n').toStdString();
    EXPECT_EQ(d.texty()[1], "Záloha dat byla provedena ");
    EXPECT_TRUE(d.texty()[2].startsWith("Po záloze se program nepřipojil zpět k databázi")) << d.texty()[2].toStdString();
    EXPECT_EQ(d.volani[2].ikona, Ikona::Upozorneni);
    ASSERT_TRUE(dm->PripojeniKDatabazi());
}

TEST_F(ZalohaDat, AutomatickaZalohaPredObnovouUchovaSoucasnaData)
{
    const QString soubor = zalohovat();
    zmenitData(*dm);
    const auto zmenena = obsahDatabaze(*dm);
    // Backup names have one-second resolution; a second backup within the same second would take
    // the first one's name.
    QThread::sleep(1);   // the next backup gets a name of its own second

    ZaznamDialogu d;
    ASSERT_TRUE(ObnovitData(*dm, soubor, true));
    EXPECT_EQ(jmenoFirmy(*dm), "Vinařství Pod Kopcem");
    QStringList zalohy = zalohyVeSlozce(archiv);
    // Exactly two files: the user's backup and the one the restore made first.
    ASSERT_EQ(zalohy.size(), 2);
    zalohy.removeAll(QFileInfo(soubor).fileName());
    // Offered by the restore, and told apart from the user's own backups.
    EXPECT_TRUE(QRegularExpression("^KB19-\\d{8}-\\d{6}-pred-obnovou\\.fbk$").match(zalohy.first()).hasMatch())
        << zalohy.first().toStdString();
    // JeAutomatickaZaloha tells the restore's own backups apart by their name.
    EXPECT_TRUE(JeAutomatickaZaloha(zalohy.first()));
    EXPECT_FALSE(JeAutomatickaZaloha(QFileInfo(soubor).fileName()));

    // The automatic backup holds the data as they were before the restore.
    ASSERT_TRUE(ObnovitData(*dm, archiv + zalohy.first(), false));
    // Restoring the automatic backup brings back the changed data, not the earlier backup's data.
    EXPECT_EQ(obsahDatabaze(*dm), zmenena);
}

TEST_F(ZalohaDat, BezAutomatickeZalohyPredObnovouSeNicNeobnovi)
{
    // The backup to restore lies elsewhere; where the archive folder should
    // be there is a file, so the automatic backup cannot be made.
    const QString soubor = program.program.path() + "/KB19-20190319-080502.fbk";
    // The backup to restore is moved out of the archive, so removing the archive folder does not
    // take it along.
    ASSERT_TRUE(QFile::rename(zalohovat(), soubor));
    ASSERT_TRUE(QDir(archiv).removeRecursively());
    {
        // The archive path ends with a separator; chopped(1) drops it, so a plain file takes the
        // folder's name and the folder cannot be made there.
        QFile f(archiv.chopped(1));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    zmenitData(*dm);
    const auto pred = obsahDatabaze(*dm);

    ZaznamDialogu d;
    // The restore is refused because the automatic backup failed; the data stay as they were.
    EXPECT_FALSE(ObnovitData(*dm, soubor, true));
    ASSERT_FALSE(d.texty().isEmpty());
    EXPECT_TRUE(d.texty().last().startsWith("Automatická záloha dat před obnovou se nezdařila, obnova nebyla provedena."))
        << d.texty().last().toStdString();
    ASSERT_TRUE(dm->jePripojeno());
    EXPECT_EQ(obsahDatabaze(*dm), pred);
}

TEST_F(ZalohaDat, PrikazyHlasiPravaATexty)
{
    const QString titul = "Zálohování dat";
    // Both rights off: each command answers with a warning of its own and does nothing else.
    nastavPrava(false, false);
    {
        ZaznamDialogu d;
        ZalohovaniDat(*dm);
        EXPECT_FALSE(ObnovaDatPovolena(*dm));
        // The texts are compared exactly, spacing included, because the dialogs show them as they
        // are.
        EXPECT_EQ(d.texty(), (QStringList{"Nemáte oprávnění k zálohování dat ", "Nemáte oprávnění k  obnově dat "}));
        for (const auto& v : d.volani) {
            EXPECT_EQ(v.titulek, titul);
            EXPECT_EQ(v.ikona, Ikona::Upozorneni);
        }
        // A refused backup makes no archive folder.
        EXPECT_FALSE(QDir(archiv).exists());
    }

    nastavPrava(true, true);
    {
        // The archive folder is made on the first backup; "No" makes none.
        ZaznamDialogu d;
        // The first backup command makes the folder and says so before asking; the answer No ends
        // with a third message and no file.
        d.odpovedi = {Odpoved::Ne};
        ZalohovaniDat(*dm);
        EXPECT_EQ(d.texty(), (QStringList{" Adresář pro zálohy byl vytvořen ", "Zálohovat databázi Korbato 2019 ?",
                                          "  Záloha dat nebyla provedena  "}));
        EXPECT_EQ(d.volani[1].tlacitka, Tlacitka::AnoNe);
        EXPECT_EQ(d.volani[1].titulek, titul);
        EXPECT_TRUE(QDir(archiv).exists());
        EXPECT_TRUE(zalohyVeSlozce(archiv).isEmpty());
        EXPECT_TRUE(ObnovaDatPovolena(*dm));
    }
    {
        ZaznamDialogu d;
        d.odpovedi = {Odpoved::Ano};
        // The tick for the verification is answered No, so only the question and the success
        // message appear.
        d.volby = {false};   // without the verification
        ZalohovaniDat(*dm);
        EXPECT_EQ(d.texty(), (QStringList{"Zálohovat databázi Korbato 2019 ?", "Záloha dat byla provedena "}));
        EXPECT_EQ(d.volani.last().ikona, Ikona::Informace);
        const QStringList zalohy = zalohyVeSlozce(archiv);
        ASSERT_EQ(zalohy.size(), 1);
        EXPECT_TRUE(QRegularExpression("^KB19-\\d{8}-\\d{6}\\.fbk$").match(zalohy.first()).hasMatch());
    }
}

TEST_F(ZalohaDat, ZalohaKterouNelzeZapsatNeniHlasenaJakoProvedena)
{
    // A file where the archive folder should be: the backup cannot be written.
    {
        // A plain file takes the archive folder's name, so the backup cannot be written there.
        QFile f(archiv.chopped(1));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    nastavPrava(true, false);
    ZaznamDialogu d;
    d.odpovedi = {Odpoved::Ano};
    ZalohovaniDat(*dm);
    ASSERT_FALSE(d.texty().isEmpty());
    EXPECT_TRUE(d.texty().last().startsWith("Záloha dat nebyla zřejmě provedena ")) << d.texty().last().toStdString();
    EXPECT_EQ(d.volani.last().ikona, Ikona::Upozorneni);
    EXPECT_TRUE(dm->jePripojeno());

    // A backup the service cannot write is a failure too, and leaves no file.
    QString chyba;
    // The target lies in a folder that does not exist; the service must neither make that folder
    // nor report success.
    EXPECT_FALSE(ProvedZalohuDat(*dm, program.program.path() + "/neni/KB19-20190319-080502.fbk", {}, &chyba));
    EXPECT_FALSE(chyba.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(program.program.path() + "/neni"));
}

TEST_F(ZalohaDat, GbakDostaneHesloJenVProstrediASelhaniJeHlaseno)
{
    // The password is set in the settings file, so it is known where it must and must not show up.
    program.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\nPASSWORD=tajne-heslo-sklepa\n[BACKUP]\nGBAK_USE=1\n")
                               .arg(program.db.cesta())
                               .toUtf8());
    ASSERT_TRUE(dm->PripojeniKDatabazi());
    ASSERT_TRUE(dm->netInfo.PouzivatGbak);
    // Removes a variable the test process might have inherited, so the outcome does not depend on
    // the outer environment.
    qunsetenv("KORBATO_DB_PASSWORD");

    // A stand-in gbak in the tools folder records how it was started, and fails.
    const QString nastroje = dm->slozky().nastroje();
    QDir().mkpath(nastroje);
    const QString zaznam = nastroje + "zaznam.txt";
    {
        QFile f(nastroje + "gbak");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its own command line, with the NUL separators from /proc turned into
        // spaces, then the user and password from its environment, and finally fails with an error
        // on stderr.
        f.write(QString("#!/bin/sh\n"
                        "tr '\\0' ' ' < /proc/$$/cmdline > '%1'\n"
                        "echo >> '%1'\n"
                        "echo \"ISC_USER=$ISC_USER ISC_PASSWORD=$ISC_PASSWORD\" >> '%1'\n"
                        "echo 'gbak: ERROR: chyba zkousky' >&2\n"
                        "exit 1\n")
                    .arg(zaznam)
                    .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // A gbak in the program's tools folder is found before any other.
    ASSERT_EQ(NajitGbak(dm->slozky()), QFileInfo(nastroje + "gbak").absoluteFilePath());
    const PrikazGbak prikaz = SestavitPrikazGbak("gbak", ParametryPripojeni(dm->paramIni(), dm->nazevDatabaze()), "/x.fbk");
    // The password travels in the environment, not among the arguments, which other users of the
    // machine can see in the process list.
    EXPECT_FALSE(prikaz.argumenty.join(' ').contains("tajne-heslo-sklepa"));
    EXPECT_EQ(prikaz.prostredi.value("ISC_PASSWORD"), "tajne-heslo-sklepa");

    QDir().mkpath(archiv);
    const QString soubor = NazevSouboruZalohy(*dm);
    QString chyba;
    EXPECT_FALSE(ProvedZalohuDat(*dm, soubor, {}, &chyba));
    // The failure message names the tool and carries its error output.
    EXPECT_TRUE(chyba.contains("gbak")) << chyba.toStdString();
    EXPECT_TRUE(chyba.contains("chyba zkousky")) << chyba.toStdString();
    // A failed tool leaves no backup file behind, and the session stays attached.
    EXPECT_TRUE(zalohyVeSlozce(archiv).isEmpty());
    EXPECT_TRUE(dm->jePripojeno());

    QFile f(zaznam);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList radky = QString::fromUtf8(f.readAll()).split('\n');
    ASSERT_GE(radky.size(), 2);
    EXPECT_TRUE(radky[0].contains(program.db.cesta())) << radky[0].toStdString();
    EXPECT_FALSE(radky[0].contains("tajne-heslo-sklepa")) << radky[0].toStdString();
    EXPECT_EQ(radky[1], "ISC_USER=SYSDBA ISC_PASSWORD=tajne-heslo-sklepa");

    // The real tool (on the PATH) makes a backup that restores.
    QFile::remove(nastroje + "gbak");
    // With the tools folder's copy removed, the lookup falls back to PATH; without a gbak there
    // the rest is skipped.
    VYZADUJE(!NajitGbak(dm->slozky()).isEmpty(), "the gbak tool is not installed (the real tool's backup and restore)");
    const auto pred = obsahDatabaze(*dm);
    ASSERT_TRUE(ProvedZalohuDat(*dm, soubor, {}, &chyba)) << chyba.toStdString();
    ASSERT_TRUE(dm->jePripojeno());
    zmenitData(*dm);
    ZaznamDialogu d;
    ASSERT_TRUE(ObnovitData(*dm, soubor, false)) << d.texty().join('\n').toStdString();
    EXPECT_EQ(obsahDatabaze(*dm), pred);
}

TEST(ZalohaDatServer, ZalohaKKlientoviAObnovaZKlienta)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    TestProgram program;
    program.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(server.parametry().databaze).toUtf8());
    TDM1 dm{Slozky(program.slozka)};
    ASSERT_TRUE(dm.PripojeniKDatabazi());
    // Logs in and loads the role's rights, because the backup and restore commands check them.
    ASSERT_EQ(OverUzivatele(dm.db(), "admin", "korbato", NastaveniPrihlaseni{}, dm.uzivatel), OvereniPlatne);
    dm.prava.NacistPravaRole(dm.db(), dm.uzivatel.RoleUzivatel);
    const auto pred = obsahDatabaze(dm);

    // The backup streams to this computer's archive folder.
    const QString archiv = dm.slozky().archiv();
    QDir().mkpath(archiv);
    const QString soubor = NazevSouboruZalohy(dm);
    QString chyba;
    qint64 prenos = 0;
    // The last byte count reported equals the file's size: the backup was streamed whole to this
    // computer.
    ASSERT_TRUE(ProvedZalohuDat(dm, soubor, [&](const QString&, qint64 b) { prenos = b; }, &chyba))
        << chyba.toStdString();
    EXPECT_EQ(prenos, QFileInfo(soubor).size());

    zmenitData(dm);
    const auto zmenena = obsahDatabaze(dm);

    // Somebody else works with the database: the server refuses to replace it.
    {
        // While this second connection is open, the restore must fail, name the other users and
        // leave the session attached to unchanged data.
        fb::Spojeni jiny(server.parametry());
        ZaznamDialogu d;
        EXPECT_FALSE(ObnovitData(dm, soubor, false));
        ASSERT_FALSE(d.texty().isEmpty());
        EXPECT_TRUE(d.texty().last().contains("jiní uživatelé")) << d.texty().last().toStdString();
        ASSERT_TRUE(dm.jePripojeno());
        EXPECT_EQ(obsahDatabaze(dm), zmenena);
    }

    ZaznamDialogu d;
    ASSERT_TRUE(ObnovitData(dm, soubor, false)) << d.texty().join('\n').toStdString();
    ASSERT_TRUE(dm.jePripojeno());
    EXPECT_EQ(obsahDatabaze(dm), pred);
}

TEST(ZalohaDatServer, NezdarenaObnovaPresDatabaziNechaObnovenouKopiiAZalohu)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    TestProgram program;
    program.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(server.parametry().databaze).toUtf8());
    TDM1 dm{Slozky(program.slozka)};
    ASSERT_TRUE(dm.PripojeniKDatabazi());
    ASSERT_EQ(OverUzivatele(dm.db(), "admin", "korbato", NastaveniPrihlaseni{}, dm.uzivatel), OvereniPlatne);
    dm.prava.NacistPravaRole(dm.db(), dm.uzivatel.RoleUzivatel);
    dm.db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Ze zálohy' WHERE ID = 1");
    const auto zeZalohy = obsahDatabaze(dm);
    const QString archiv = dm.slozky().archiv();
    QDir().mkpath(archiv);
    const QString soubor = NazevSouboruZalohy(dm);
    QString chyba;
    ASSERT_TRUE(ProvedZalohuDat(dm, soubor, {}, &chyba)) << chyba.toStdString();
    dm.db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Dnešní data' WHERE ID = 1");

    // The restore over the database breaks off half-way (the connection to
    // the server is lost), after the server has begun to replace it. The
    // backup before the restore is made although it was not asked for.
    bool prepisuje = false, preruseno = false;
    const qint64 velikost = QFileInfo(soubor).size();
    // Marks the start of the overwrite phase by its line, then throws once more than half the
    // file's bytes have gone: for a 10 MB backup, after 5 MB.
    auto prubeh = [&](const QString& radek, qint64 bajty) {
        if (radek.startsWith("Obnova databáze ")) prepisuje = true;
        if (prepisuje && bajty > velikost / 2) {
            preruseno = true;
            throw std::runtime_error("spojení se serverem přerušeno");
        }
    };
    ZaznamDialogu d;
    // False asks for no automatic backup, yet one is made before the database is replaced.
    EXPECT_FALSE(ObnovitData(dm, soubor, false, prubeh));
    ASSERT_TRUE(preruseno);
    ASSERT_FALSE(d.texty().isEmpty());
    const QString zprava = d.texty().last();

    // The restored data stay in the copy beside the database, the data of
    // before in the automatic backup, and the message names both.
    const SouboryObnovy s = SouboryObnovyPro(server.parametry().databaze);
    const QStringList zalohy = zalohyVeSlozce(archiv);
    ASSERT_EQ(zalohy.size(), 2) << zalohy.join(' ').toStdString();
    // The two files are the user's backup and the automatic one; the name decides which is which.
    const QString automaticka = archiv + (JeAutomatickaZaloha(zalohy[0]) ? zalohy[0] : zalohy[1]);
    ASSERT_TRUE(JeAutomatickaZaloha(automaticka));
    EXPECT_TRUE(OverSouborZalohy(automaticka).isEmpty());
    // The message must name both the restored copy and the automatic backup, so the user can reach
    // either.
    EXPECT_TRUE(zprava.contains(s.nova)) << zprava.toStdString();
    EXPECT_TRUE(zprava.contains(automaticka)) << zprava.toStdString();
    fb::ParametryPripojeni kopie = server.parametry();
    kopie.databaze = s.nova;
    {
        fb::Spojeni spojeni(kopie);
        // The copy beside the database holds the data of the backup, complete.
        EXPECT_EQ(obsahDatabaze(spojeni), zeZalohy);
    }
    // The program does not work on with a database the restore left unfinished.
    EXPECT_FALSE(dm.jePripojeno());

    // The automatic backup holds today's data.
    fb::ParametryPripojeni kontrola = server.parametry();
    // QString::replace changes the path in place; the check database gets its own file beside the
    // original.
    kontrola.databaze = kontrola.databaze.replace("KORBATO.FDB", "KONTROLA.FDB");
    // The automatic backup is restored into the check file through the server's services, then
    // read.
    fb::Sluzby(server.parametry()).obnova(automaticka, kontrola.databaze, fb::VolbyObnovy{});
    EXPECT_EQ(jmenoFirmyV(kontrola), "Dnešní data");
}
