// Short date entry against a reference date.

#include "TestDb.h"
#include "framework/KratkeDatum.h"

#include <gtest/gtest.h>

namespace {

// Each case is parsed against 15 June 2019, and any part left out is taken from that date: "5"
// gives 5 June 2019 and "5.3" gives 5 March 2019.
TEST(KratkeDatum, PartsTakenFromTheReferenceDate)
{
    const QDate ref(2019, 6, 15);
    struct Pripad {
        const char* text;
        QDate datum;   // invalid: refused
    };
    // Two-digit years fall in 2000 to 2099, so "1.1.99" gives 2099. Accepted years run from 1900
    // to 2099. A one-digit or three-digit year is refused.
    const Pripad pripady[] = {
        {"5", QDate(2019, 6, 5)},
        {"05", QDate(2019, 6, 5)},
        {"5.", QDate(2019, 6, 5)},
        {"5.3", QDate(2019, 3, 5)},
        {"5.3.", QDate(2019, 3, 5)},
        {"5..", QDate(2019, 6, 5)},
        {"5.3.19", QDate(2019, 3, 5)},
        {"05.03.2019", QDate(2019, 3, 5)},
        {"05.03.2019 13:00", QDate(2019, 3, 5)},   // only the first 10 characters count
        {"1.1.99", QDate(2099, 1, 1)},
        {"1.1.1900", QDate(1900, 1, 1)},
        {"31.12.2099", QDate(2099, 12, 31)},
        {"29.2.2020", QDate(2020, 2, 29)},
        {"31", QDate()},          // June has 30 days
        {"31.2", QDate()},
        {"29.2.19", QDate()},
        {"1.1.1899", QDate()},
        {"1.1.2100", QDate()},
        {"1.1.00", QDate()},      // a two-digit year must be positive
        {"1.1.5", QDate()},
        {"1.1.199", QDate()},
        {"32", QDate()},
        {"0", QDate()},
        {"", QDate()},
        {"1.13", QDate()},
        {"1.0", QDate()},
        {"123.1", QDate()},
        {".3", QDate()},
        {"a", QDate()},
        {"5.x", QDate()},
        {"-5", QDate()},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.text);
        // An empty optional means the text was refused.
        const auto d = ParsovatKratkeDatum(QString::fromUtf8(p.text), ref);
        if (p.datum.isValid()) {
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(*d, p.datum);
        } else {
            // gtest evaluates the streamed text only when the expectation fails, which is when d
            // holds a date, so d is dereferenced only while it has a value.
            EXPECT_FALSE(d.has_value()) << d->toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(KratkeDatum, FormatIsDayMonthYear)
{
    EXPECT_EQ(FormatDatum(QDate(2019, 3, 5)), QStringLiteral("05.03.2019"));
    // FormatDatum pads the day and month to two digits. The second call takes December 2024 from
    // its reference date.
    EXPECT_EQ(FormatDatum(*ParsovatKratkeDatum("5", QDate(2024, 12, 1))), QStringLiteral("05.12.2024"));
}

} // namespace
