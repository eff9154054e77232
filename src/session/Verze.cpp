/*
 * Fills the version record from build-set macros and the product title; Jmenospolecnosti stays
 * empty.
 */
#include "Verze.h"

rInfoExeVersion VerzeProgramu()
{
    rInfoExeVersion v;
    v.Build = QStringLiteral(KORBATO_VERZE);
    v.Verze = QString::fromUtf8(kTitulAplikace);
    v.Verze_Major = KORBATO_VERZE_MAJOR;
    v.Verze_Minor = KORBATO_VERZE_MINOR;
    v.Verze_Build = KORBATO_VERZE_PATCH;
    v.Verze_Revision = KORBATO_VERZE_TWEAK;
    v.AnoNe = true;
    return v;
}
