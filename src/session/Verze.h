#pragma once
#include <QString>

// The program's version information (the build sets the four numbers).
struct rInfoExeVersion {
    QString Build;        // "9.19.3.0"
    QString Verze;        // product name
    unsigned short Verze_Major = 0, Verze_Minor = 0, Verze_Build = 0, Verze_Revision = 0;
    QString Jmenospolecnosti;
    bool AnoNe = false;
};

rInfoExeVersion VerzeProgramu();

inline constexpr const char* kTitulAplikace = "Korbato 2019";
// Structure version of the database this program works with.
inline constexpr short kPozadovanaStruktura = 19;
