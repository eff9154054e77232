// The sugar category of a wine: every row of the legal table, the values on
// each limit and just beside it, and the acidity rule of still wine.

#include "labels/KategorieCukernatosti.h"

#include <gtest/gtest.h>

namespace {

struct Pripad {
    short druh;
    const char* kyselost;   // g/l
    const char* cukr;       // g/l
    const char* kategorie;
};

// Residual sugar and acidity as the program holds them: four decimals.
Decimal gramy(const char* text)
{
    const auto d = Decimal::parse(QString::fromLatin1(text), 4);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

const Pripad kPripady[] = {
    // Still wine: up to 4 g/l dry whatever the acidity.
    {0, "0", "0", "suché"},
    {0, "3", "4.0", "suché"},
    {0, "0", "4.0001", "polosuché"},          // just over 4 with no acidity to balance it
    {0, "3", "4.0001", "suché"},              // just over 4, S − A 1.0001
    // Up to 9 g/l dry while the sugar exceeds the acidity by at most 2.
    {0, "6.5", "8.0", "suché"},
    {0, "5.0", "8.0", "polosuché"},
    {0, "6.0", "8.0", "suché"},                // S − A exactly 2
    {0, "5.9999", "8.0", "polosuché"},         // S − A just over 2
    {0, "7.0", "9.0", "suché"},
    {0, "8.0", "9.0001", "polosuché"},         // over 9 the acidity no longer makes it dry
    // Up to 12 g/l medium dry.
    {0, "0", "12.0", "polosuché"},
    {0, "0", "12.0001", "polosladké"},
    // Up to 18 g/l medium dry while S − A is at most 10.
    {0, "6.0", "15.0", "polosuché"},
    {0, "4.0", "15.0", "polosladké"},
    {0, "8.0", "18.0", "polosuché"},          // S − A exactly 10 at the limit
    {0, "7.9999", "18.0", "polosladké"},
    {0, "9.0", "18.0001", "polosladké"},
    // Up to 45 g/l medium sweet, above sweet.
    {0, "0", "45.0", "polosladké"},
    {0, "0", "45.0001", "sladké"},
    {0, "0", "45.5", "sladké"},
    {0, "0", "180", "sladké"},
    // Sparkling wine: the acidity plays no part.
    {1, "0", "0", "brut nature / extra brut"},
    {1, "0", "2.9", "brut nature / extra brut"},
    {1, "0", "2.9999", "brut nature / extra brut"},
    {1, "0", "3.0", "extra brut"},
    {1, "0", "6.0", "extra brut"},
    {1, "20", "6.0", "extra brut"},
    {1, "0", "6.0001", "brut"},
    {1, "0", "11.9999", "brut"},
    {1, "0", "12.0", "extra sec"},
    {1, "0", "16.9999", "extra sec"},
    {1, "0", "17.0", "sec"},
    {1, "0", "31.9999", "sec"},
    {1, "0", "32.0", "demi-sec"},
    {1, "0", "50.0", "demi-sec"},
    {1, "0", "50.0001", "doux"},
    {1, "0", "50.1", "doux"},
    // Other kinds have no category.
    {2, "6.0", "8.0", ""},
    {-1, "0", "0", ""},
    {3, "0", "60", ""},
};

TEST(KategorieCukernatosti, EveryRowAndLimitOfTheTable)
{
    for (const Pripad& p : kPripady) {
        SCOPED_TRACE(testing::Message() << "kind " << p.druh << ", acidity " << p.kyselost << ", sugar " << p.cukr);
        EXPECT_EQ(KategorieCukernatosti(p.druh, gramy(p.kyselost), gramy(p.cukr)).toStdString(), p.kategorie);
    }
}

// Values read at other scales (one decimal from a form, three from a
// quantity) compare by value, not by their stored digits.
TEST(KategorieCukernatosti, ScaleOfTheValuesDoesNotMatter)
{
    EXPECT_EQ(KategorieCukernatosti(0, Decimal(65, 1), Decimal(8000, 3)), QStringLiteral("suché"));
    EXPECT_EQ(KategorieCukernatosti(0, Decimal(5, 0), Decimal(80, 1)), QStringLiteral("polosuché"));
    EXPECT_EQ(KategorieCukernatosti(1, Decimal(), Decimal(12, 0)), QStringLiteral("extra sec"));
    EXPECT_EQ(KategorieCukernatosti(1, Decimal(), Decimal(500001, 4)), QStringLiteral("doux"));
}

} // namespace
