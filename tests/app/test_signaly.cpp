// The running program ends cleanly when the desktop ends it: SIGTERM, SIGINT
// or SIGHUP run the close sequence, also while a window with its own loop
// (the login, a message box, an editor holding unsaved typing) is open, and
// the database is detached so that the next attachment works.
//
// The real program runs with the test driver loaded (ridic_programu.cpp): it
// reports which window is up and, where a case needs it, logs in and types
// into an editor; the signal is sent once the report says the program is
// where the case wants it.

#include "TestProgram.h"
#include "data/Databaze.h"
#include "session/Verze.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

namespace {

// The real program in a folder of its own (beside its param.ini), driven and
// watched by the test driver.
class BeziciProgram {
public:
    BeziciProgram()
    {
        exe = program.slozka + "korbato";
        if (!QFile::copy(QStringLiteral(KORBATO_PROGRAM), exe)) throw std::runtime_error("cannot copy the program");
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(program.program.path() + "/XML");
        hlaseni = program.program.path() + "/ridic.txt";
    }
    ~BeziciProgram()
    {
        if (proces.state() != QProcess::NotRunning) {
            proces.kill();
            proces.waitForFinished(10000);
        }
    }

    void spustit(const QString& scenar)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A notebook's screen, the smallest the program takes without a warning.
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" KORBATO_FIXTURES "/obrazovka_1280x768.json");
        env.remove("TZ");
        env.insert("LD_PRELOAD", QStringLiteral(KORBATO_RIDIC));
        env.insert("KORBATO_RIDIC_HLASENI", hlaseni);
        env.insert("KORBATO_RIDIC_SCENAR", scenar);
        proces.setProcessEnvironment(env);
        proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proces.start(exe, {});
    }

    QStringList radky() const
    {
        QFile f(hlaseni);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r = QString::fromUtf8(f.readAll()).split('\n');
        r.removeAll(QString());
        return r;
    }

    // Waits until the driver reports a line starting with `zacatek`, while
    // the program runs and no line starts with `jinak` (the driver's report
    // that it could not get there); a generous limit only keeps a broken run
    // from hanging.
    bool cekatNa(const QString& zacatek, const QString& jinak = {}, int nejdeleMs = 120000)
    {
        const QDeadlineTimer termin(nejdeleMs);
        while (!termin.hasExpired()) {
            for (const QString& r : radky()) {
                if (r.startsWith(zacatek)) return true;
                if (!jinak.isEmpty() && r.startsWith(jinak)) return false;
            }
            if (proces.state() != QProcess::Running) return false;
            proces.waitForFinished(50);
        }
        return false;
    }

    // Sends the signal and waits for the end; true when it ended by itself.
    bool ukoncitSignalem(int signal)
    {
        ::kill(pid_t(proces.processId()), signal);
        if (proces.waitForFinished(30000)) return true;
        proces.kill();
        proces.waitForFinished(10000);
        return false;
    }

    QString eventLog() const
    {
        QFile log(program.program.path() + "/XML/exceptlog.xml");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    TestProgram program;
    QString exe, hlaseni;
    QProcess proces;
};

struct Pripad {
    const char* nazev;
    int signal;
    bool spatneNastaveni;   // param.ini the program refuses: it shows a message box and waits
};

class Signaly : public ::testing::TestWithParam<Pripad> {};

TEST_P(Signaly, TheProgramEndsThroughItsCloseSequence)
{
    const Pripad& p = GetParam();
    BeziciProgram b;
    if (p.spatneNastaveni) b.program.zapsatParamIni("[DATABASE]\nNET=7\n");
    b.spustit("cekat");
    ASSERT_TRUE(b.proces.waitForStarted(10000));
    // The program waits in the login window's loop, or in the message box's.
    ASSERT_TRUE(b.cekatNa(p.spatneNastaveni ? "zprava " : "prihlaseni"))
        << "the window never came up: " << b.radky().join(" / ").toStdString();
    ASSERT_TRUE(b.ukoncitSignalem(p.signal)) << "the program did not end after the signal";
    EXPECT_EQ(b.proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(b.proces.exitCode(), 0);

    // The database was detached in order: it attaches and answers.
    auto spojeni = b.program.db.pripojit();
    EXPECT_GE(JednaHodnota(*spojeni, "SELECT COUNT(*) FROM SYSTEM_INFO").toInt(), 1);
    EXPECT_FALSE(b.eventLog().contains("shutdown"));
}

INSTANTIATE_TEST_SUITE_P(Program, Signaly,
                         ::testing::Values(Pripad{"TermAtLogin", SIGTERM, false}, Pripad{"IntAtLogin", SIGINT, false},
                                           Pripad{"HupAtLogin", SIGHUP, false},
                                           Pripad{"TermAtMessageBox", SIGTERM, true}),
                         [](const ::testing::TestParamInfo<Pripad>& i) { return std::string(i.param.nazev); });

// The desktop ends the session while an editor holds typing that was never
// saved: the typing is discarded without the question (nobody is there to
// answer it), the close sequence runs and writes the local settings, and the
// program ends by itself.
class SignalySEditorem : public ::testing::TestWithParam<Pripad> {};

TEST_P(SignalySEditorem, AChangedEditorIsDiscardedWithoutAskingAndTheCloseSequenceRuns)
{
    const Pripad& p = GetParam();
    BeziciProgram b;
    {
        // A firm with its identity and the version that ran last: the
        // start-up asks nothing and refills nothing.
        auto s = b.program.db.pripojit();
        Databaze d(*s);
        d.ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství U Sklepa' WHERE ID = 1");
        d.ProvestPrikaz("UPDATE SYSTEM_INFO SET LAST_VERSION_EXE = :V", {{"V", VerzeProgramu().Build}});
    }
    const int jednotekPred = [&] {
        auto s = b.program.db.pripojit();
        return JednaHodnota(*s, "SELECT COUNT(*) FROM C_MERJEDN").toInt();
    }();
    const QString nastaveni = b.program.slozka + "nastaveni.ini";
    ASSERT_FALSE(QFile::exists(nastaveni));

    b.spustit("editor");
    ASSERT_TRUE(b.proces.waitForStarted(10000));
    ASSERT_TRUE(b.cekatNa("zmeneno ", "nezmeneno ")) << "the editor was not reached: " << b.radky().join(" / ").toStdString();
    ASSERT_TRUE(b.ukoncitSignalem(p.signal)) << "the program did not end after the signal: "
                                             << b.radky().join(" / ").toStdString();
    EXPECT_EQ(b.proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(b.proces.exitCode(), 0);

    // No question was put, none other either.
    for (const QString& r : b.radky()) EXPECT_FALSE(r.startsWith("zprava ")) << r.toStdString();
    // The close sequence ran: its events in the log, the label settings written.
    const QString log = b.eventLog();
    EXPECT_TRUE(log.contains("TEST - before uzavritVsechnyForms")) << log.toStdString();
    EXPECT_TRUE(log.contains("TEST - after uzavritVsechnyForms"));
    EXPECT_TRUE(QFile::exists(nastaveni));
    // The typing was discarded, and the database detached in order.
    auto s = b.program.db.pripojit();
    EXPECT_EQ(JednaHodnota(*s, "SELECT COUNT(*) FROM C_MERJEDN").toInt(), jednotekPred);
}

INSTANTIATE_TEST_SUITE_P(Program, SignalySEditorem,
                         ::testing::Values(Pripad{"Term", SIGTERM, false}, Pripad{"Hup", SIGHUP, false}),
                         [](const ::testing::TestParamInfo<Pripad>& i) { return std::string(i.param.nazev); });

} // namespace
