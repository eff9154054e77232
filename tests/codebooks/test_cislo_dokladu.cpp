// Document numbers from a document rule and the variable symbol.

#include "codebooks/CisloDokladu.h"

#include <gtest/gtest.h>

namespace {

TEST(CisloDokladu, NumberAndVariableSymbolFromARule)
{
    struct Pripad {
        const char* prefix;
        qint64 cislo;
        int cifer;
        const char* sufix;
        const char* doklad;
        const char* vs;
    };
    const Pripad pripady[] = {
        {"FV", 42, 5, "", "FV00042", "00042"},
        {"FV", 15, 4, "/19", "FV0015/19", "001519"},
        {"", 7, 1, "", "7", "7"},
        {"FV", 1234567, 3, "", "FV1234567", "1234567"},   // longer than its digits: never cut
        {"FV", 42, 0, "", "FV42", "42"},                  // no digits set: no leading zeros
        {"FA-", 9, 2, "-B", "FA-09-B", "09"},
        {"Č", 0, 4, "ř", "Č0000ř", "0000"},
    };
    for (const auto& p : pripady) {
        const QString doklad = CisloDokladuZPravidla(QString::fromUtf8(p.prefix), p.cislo, p.cifer, QString::fromUtf8(p.sufix));
        EXPECT_EQ(doklad, QString::fromUtf8(p.doklad)) << p.prefix << p.cislo;
        EXPECT_EQ(VariabilniSymbol(doklad), QString::fromUtf8(p.vs)) << p.doklad;
    }
}

TEST(CisloDokladu, VariableSymbolKeepsOnlyDigits)
{
    EXPECT_EQ(VariabilniSymbol("FV/AB-X"), "");
    EXPECT_EQ(VariabilniSymbol(""), "");
    EXPECT_EQ(VariabilniSymbol("٣FV1²2"), "12");   // other scripts' digits are not 0-9
}

} // namespace
