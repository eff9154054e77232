// Runs one structure transfer without windows, for the script that kills it
// part-way through: prevod_driver DATA_FOLDER UPDATE_FOLDER
// Prints every log line as it comes; exit 0 when the converted database took
// the old one's name.

#include "maintenance/PrevodStruktury.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
struct Vypis : RozhraniPrevodu {
    void log(const QString& r) override
    {
        std::printf("%s\n", r.toUtf8().constData());
        std::fflush(stdout);
    }
};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: prevod_driver DATA_FOLDER UPDATE_FOLDER\n");
        return 2;
    }
    fb::ParametryPripojeni ucet;
    ucet.heslo = qEnvironmentVariable("KORBATO_DB_PASSWORD", QStringLiteral("plumbvine"));
    PrevodStruktury prevod(ucet, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    prevod.CisloSoucasnaStruktura = 18;
    prevod.CisloPozadovanaStruktura = 19;
    Vypis vypis;
    try {
        return prevod.Spustit(vypis) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
