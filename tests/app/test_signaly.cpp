// The running program ends cleanly when the desktop ends it: SIGTERM, SIGINT
// or SIGHUP run the close sequence, also while a window with its own loop
// (the login, a message box) is open, and the database is detached so that
// the next attachment works.

#include "TestProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>

namespace {

struct Pripad {
    const char* nazev;
    int signal;
    bool spatneNastaveni;   // param.ini the program refuses: it shows a message box and waits
};

class Signaly : public ::testing::TestWithParam<Pripad> {};

TEST_P(Signaly, TheProgramEndsThroughItsCloseSequence)
{
    const Pripad& p = GetParam();
    TestProgram program;
    // The program runs from its own folder, beside its param.ini.
    const QString exe = program.slozka + "korbato";
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORBATO_PROGRAM), exe));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(program.program.path() + "/XML");
    if (p.spatneNastaveni) program.zapsatParamIni("[DATABASE]\nNET=7\n");

    QProcess proces;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("TZ");
    proces.setProcessEnvironment(env);
    proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proces.start(exe, {});
    ASSERT_TRUE(proces.waitForStarted(10000));
    // The first-run timer (500 ms), the attachment and the login window or
    // the message box; the program must be waiting in that window's loop.
    QThread::msleep(3000);
    ASSERT_EQ(proces.state(), QProcess::Running) << "the program ended by itself";
    ::kill(pid_t(proces.processId()), p.signal);
    const bool skoncil = proces.waitForFinished(8000);
    if (!skoncil) {
        proces.kill();
        proces.waitForFinished(5000);
    }
    ASSERT_TRUE(skoncil) << "the program did not end after the signal";
    EXPECT_EQ(proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces.exitCode(), 0);

    // The database was detached in order: it attaches and answers.
    auto spojeni = program.db.pripojit();
    EXPECT_GE(JednaHodnota(*spojeni, "SELECT COUNT(*) FROM SYSTEM_INFO").toInt(), 1);
    QFile log(program.program.path() + "/XML/exceptlog.xml");
    if (log.open(QIODevice::ReadOnly)) EXPECT_FALSE(log.readAll().contains("shutdown"));
}

INSTANTIATE_TEST_SUITE_P(Program, Signaly,
                         ::testing::Values(Pripad{"TermAtLogin", SIGTERM, false}, Pripad{"IntAtLogin", SIGINT, false},
                                           Pripad{"HupAtLogin", SIGHUP, false},
                                           Pripad{"TermAtMessageBox", SIGTERM, true}),
                         [](const ::testing::TestParamInfo<Pripad>& i) { return std::string(i.param.nazev); });

} // namespace
