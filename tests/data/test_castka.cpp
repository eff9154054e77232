// Money and quantities: typed text in, arithmetic with one half-to-even
// rounding, overflow refused, display masks out.

#include "data/Castka.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Each case parses one text as both a Castka (four places) and a Mnozstvi (three places), so a
// single row shows how the two scales round or refuse the same input.
struct TextCase {
    const char* text;
    const char* castka;     // nullptr: refused
    const char* mnozstvi;   // nullptr: refused
};

TEST(Castka, ParsesTypedTextInBothScales)
{
    // Comma and point both act as the decimal separator, and spaces inside and around the number
    // are dropped. Exponents, letters, empty text and a second separator are refused. The .5807
    // row is exactly INT64_MAX at four places and fits. As a Mnozstvi it rounds up to the raw
    // value 922337203685477581 at three places, well in range. The .5808 row is one raw unit past
    // INT64_MAX, so both types refuse it.
    const TextCase cases[] = {
        {"12,50", "12.5000", "12.500"},
        {" 1 234.5 ", "1234.5000", "1234.500"},
        {"-0,0005", "-0.0005", "0.000"},            // quantity: a half to the even 0
        {"0,0015", "0.0015", "0.002"},              // quantity: a half up to the even 2
        {"0.0025", "0.0025", "0.002"},              // quantity: a half down to the even 2
        {"0.00005", "0.0000", "0.000"},
        {"0.00015", "0.0002", "0.000"},
        {"922337203685477.5807", "922337203685477.5807", "922337203685477.581"},
        {"922337203685477.5808", nullptr, nullptr},
        {"12a", nullptr, nullptr},
        {"1e3", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"12,5.0", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The two parses are independent, so one type may accept a text the other refuses.
        const auto m = Castka::zTextu(QString::fromUtf8(c.text));
        const auto q = Mnozstvi::zTextu(QString::fromUtf8(c.text));
        if (c.castka) {
            // ASSERT ends the test before an empty optional would be dereferenced.
            ASSERT_TRUE(m.has_value()) << c.text;
            EXPECT_EQ(m->text().toStdString(), c.castka) << c.text;
        } else {
            EXPECT_FALSE(m.has_value()) << c.text;
        }
        if (c.mnozstvi) {
            ASSERT_TRUE(q.has_value()) << c.text;
            EXPECT_EQ(q->text().toStdString(), c.mnozstvi) << c.text;
        } else {
            EXPECT_FALSE(q.has_value()) << c.text;
        }
    }
}

// These helpers dereference the parse result unchecked, so they are used only with texts each test
// expects to parse.
Castka K(const char* t) { return *Castka::zTextu(QString::fromUtf8(t)); }
Mnozstvi Q(const char* t) { return *Mnozstvi::zTextu(QString::fromUtf8(t)); }
Decimal D(const char* t, int mista) { return *Decimal::parse(QString::fromUtf8(t), mista); }

TEST(Castka, ProductsAndQuotientsRoundOnceHalfToEven)
{
    struct Pripad {
        const char* popis;
        Castka vysledek;
        const char* ocekavano;
    };
    // Each result is a Castka, so the exact product or quotient is cut to four places in one step.
    // For example, 2.5 × 0.0003 = 0.00075, an exact half whose kept digit 7 is odd, so it becomes
    // 0.0008. Likewise 1.5 × 0.0003 = 0.00045 keeps the even 4. The results are computed while the
    // array is built, so a throw in any of them ends the whole test.
    const Pripad pripady[] = {
        {"2.5 × 0.0003 = 0.00075 up to the even 8", Q("2.5") * K("0.0003"), "0.0008"},
        {"1.5 × 0.0003 = 0.00045 down to the even 4", Q("1.5") * K("0.0003"), "0.0004"},
        {"-2.5 × 0.0003 symmetric", Q("-2.5") * K("0.0003"), "-0.0008"},
        {"0.001 × 0.0001 rounds to nothing", Q("0.001") * K("0.0001"), "0.0000"},
        {"0.005 × 0.0001 = 0.0000005 is below a half", Q("0.005") * K("0.0001"), "0.0000"},
        {"price × quantity, either order", K("99.9000") * Q("3"), "299.7000"},
        {"a third of one crown", K("1").deleno(D("3", 0)), "0.3333"},
        {"two thirds", K("2").deleno(D("3", 0)), "0.6667"},
        {"0.0001 / 2 = 0.00005 to the even 0", K("0.0001").deleno(D("2", 0)), "0.0000"},
        {"0.0003 / 2 = 0.00015 to the even 2", K("0.0003").deleno(D("2", 0)), "0.0002"},
        {"divided by a fraction", K("1").deleno(D("0.3", 1)), "3.3333"},
        {"divided by a negative", K("1").deleno(D("-8", 0)), "-0.1250"},
        {"12.5 % of 0.0004 = 0.00005", K("0.0004").procento(D("12.5", 1)), "0.0000"},
        {"12.5 % of 0.0012 = 0.00015", K("0.0012").procento(D("12.5", 1)), "0.0002"},
        {"a factor of many places is kept exact until the one rounding",
         K("100").krat(D("0.123456789", 9)), "12.3457"},
        {"sum", K("0.0001") + K("-0.0003"), "-0.0002"},
    };
    // The description string labels whichever case fails.
    for (const auto& p : pripady) EXPECT_EQ(p.vysledek.text().toStdString(), p.ocekavano) << p.popis;
}

TEST(Castka, OverflowIsAnErrorNotAWrap)
{
    // zSurove takes the raw unscaled value, so these are the ends of the range:
    // 922337203685477.5807 and -922337203685477.5808.
    const Castka maximum = Castka::zSurove(std::numeric_limits<std::int64_t>::max());
    const Castka minimum = Castka::zSurove(std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(maximum + K("0.0001"), ChybaPreteceni);
    EXPECT_THROW(minimum - K("0.0001"), ChybaPreteceni);
    // Negation overflows because the magnitude of INT64_MIN is one more than INT64_MAX.
    EXPECT_THROW(-minimum, ChybaPreteceni);
    // Here 1e9 × 1e11 = 1e20, far beyond the roughly 9.22e14 a Castka holds. The next two lines
    // give 9.9e15 and 9e15.
    EXPECT_THROW(Q("1000000000") * K("100000000000"), ChybaPreteceni);
    EXPECT_THROW(K("900000000000000").krat(D("11", 0)), ChybaPreteceni);
    EXPECT_THROW(K("900000000000000").deleno(D("0.1", 1)), ChybaPreteceni);
    // zCeleho takes whole units, so INT64_MAX / 1000 = 9223372036854775 crowns would need that
    // times 10000 raw units.
    EXPECT_THROW(Castka::zCeleho(std::numeric_limits<std::int64_t>::max() / 1000), ChybaPreteceni);
    // Division by zero throws std::domain_error, not ChybaPreteceni, so callers can tell the two
    // apart.
    EXPECT_THROW(K("1").deleno(D("0", 0)), std::domain_error);
    // The largest product that fits still comes out exactly.
    EXPECT_EQ((Q("1") * maximum).text().toStdString(), "922337203685477.5807");
    // The message names the computation, for the user.
    try {
        (void)(Q("1000000000") * K("100000000000"));
        // FAIL is reached only if the product did not throw.
        FAIL();
    } catch (const ChybaPreteceni& e) {
        // The message prints each operand at its own scale: the Mnozstvi with three places and the
        // Castka with four.
        EXPECT_EQ(e.zprava().toStdString(),
                  "Výsledek výpočtu 1000000000.000 × 100000000000.0000 je mimo rozsah čísla.");
    }
}

TEST(Castka, DoublesAreReadThroughTheirShortestText)
{
    struct Pripad {
        double hodnota;
        const char* ocekavano;
    };
    // Rounding follows the double's shortest round-trip text, not its exact binary value. For 0.1
    // + 0.2 that text is 0.30000000000000004, giving 0.3000. For 1.00005 the text ends in an exact
    // half, so it goes to the even 0.
    const Pripad pripady[] = {
        {0.1, "0.1000"},
        {0.1 + 0.2, "0.3000"},            // 0.30000000000000004
        {1.00005, "1.0000"},              // its text is 1.00005: a half, to the even 0
        {1.00015, "1.0002"},
        {-2.00035, "-2.0004"},
        {0.00005000000000000001, "0.0001"},   // just above a half, far beyond 18 places
        {12.345, "12.3450"},
        {1e14, "100000000000000.0000"},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(DesetinneZDouble(p.hodnota, 4).toString().toStdString(), p.ocekavano) << p.hodnota;
    // A value too large for four places, a NaN and an infinity all throw the same ChybaPreteceni.
    EXPECT_THROW(DesetinneZDouble(1e20, 4), ChybaPreteceni);
    EXPECT_THROW(DesetinneZDouble(std::numeric_limits<double>::quiet_NaN(), 4), ChybaPreteceni);
    EXPECT_THROW(DesetinneZDouble(std::numeric_limits<double>::infinity(), 4), ChybaPreteceni);
}

TEST(Castka, ValuesOfMemoryRecords)
{
    // A null variant and a Decimal variant with no value both read as zero rather than as an
    // error.
    EXPECT_TRUE(Castka::zVariant(QVariant()).jeNula());
    EXPECT_TRUE(Mnozstvi::zVariant(QVariant(QMetaType::fromType<Decimal>())).jeNula());
    // A Decimal of another scale is rounded half to even. 1.23456 becomes 1.2346, and 0.0025 at
    // three places is a half that keeps the even 2.
    EXPECT_EQ(Castka::zVariant(QVariant::fromValue(Decimal(123456, 5))).text().toStdString(), "1.2346");
    EXPECT_EQ(Mnozstvi::zVariant(QVariant::fromValue(Decimal(25, 4))).text().toStdString(), "0.002");
    EXPECT_EQ(Castka::zVariant(QVariant(7)).text().toStdString(), "7.0000");
    EXPECT_EQ(Castka::zVariant(QVariant(qlonglong(-3))).text().toStdString(), "-3.0000");
    EXPECT_EQ(Castka::zVariant(QVariant(10.1)).text().toStdString(), "10.1000");
    EXPECT_EQ(Castka::zVariant(QVariant(QStringLiteral("12,5"))).text().toStdString(), "12.5000");
    EXPECT_TRUE(Castka::zVariant(QVariant(QStringLiteral("  "))).jeNula());
    // Blank text reads as zero, but text that does not parse throws std::invalid_argument.
    EXPECT_THROW(Castka::zVariant(QVariant(QStringLiteral("12a"))), std::invalid_argument);
    // Back into a memory record as an exact decimal of the right scale.
    const QVariant v = K("3.5").variant();
    ASSERT_EQ(v.userType(), qMetaTypeId<Decimal>());
    EXPECT_EQ(v.value<Decimal>().scale(), 4);
    EXPECT_EQ(v.value<Decimal>().unscaled(), 35000);
}

TEST(Castka, DisplayMasks)
{
    struct Pripad {
        const char* hodnota;
        const char* maska;
        const char* ocekavano;
    };
    // The cases show these mask rules. A '0' is a digit always shown and a '#' one shown only when
    // needed. A space between them separates groups of three. Semicolons split the positive,
    // negative and zero sections. Other text is copied through. Display rounds half to even, so
    // 0.125 gives 0.12, and a negative that rounds to zero loses its sign.
    const Pripad pripady[] = {
        {"1234567.5", "### ##0.00", "1 234 567.50"},
        {"326.3733", "### ##0.00", "326.37"},
        {"0.0000", "### ##0.00", "0.00"},
        {"-1234.5", "### ##0.00", "-1 234.50"},
        {"0.125", "### ##0.00", "0.12"},               // display rounds half to even too
        {"0.135", "### ##0.00", "0.14"},
        {"-0.004", "### ##0.00", "0.00"},              // nothing left to carry a sign
        {"326.3733", "### ###.00", "326.37"},
        {"0.37", "### ###.00", ".37"},                 // no "0" before the point: no leading zero
        {"1234567.891", "### ### ##0.00", "1 234 567.89"},
        {"56.6433", "### ##0.00## ", "56.6433 "},
        {"269.73", "### ##0.00## ", "269.73 "},
        {"269.73456", "### ##0.00## ", "269.7346 "},
        {"2.5", "### ###.###", "2.5"},
        {"3", "### ###.###", "3"},
        {"1000.125", "### ###.###", "1 000.125"},
        {"1234.5", ",0.00 ;-,0.00 ", "1 234.50 "},
        {"-1234.5", ",0.00 ;-,0.00 ", "-1 234.50 "},
        {"10", ",0.00 %;-,0.00 %", "10.00 %"},
        {"-5.5", ",0.00 %;-,0.00 %", "-5.50 %"},
        {"0", "0.00;-0.00;nula", "nula"},
        {"12.5", "Čas operace  # ##0.00 sec", "Čas operace  12.50 sec"},
    };
    for (const auto& p : pripady) {
        // Parsing at six places keeps every input exactly, so the only rounding checked is the
        // mask's own.
        const Decimal d = *Decimal::parse(QString::fromUtf8(p.hodnota), 6);
        EXPECT_EQ(FormatCisla(d, QString::fromUtf8(p.maska)).toStdString(), p.ocekavano)
            << p.hodnota << " / " << p.maska;
    }
    EXPECT_EQ(K("1234.5").formatovat(kFormatCastky).toStdString(), "1 234.50");
    EXPECT_EQ(Q("1234.5").formatovat(kFormatMnozstvi).toStdString(), "1 234.5");
    // Even the most negative raw value, whose magnitude has no positive int64, formats and rounds
    // to two places.
    EXPECT_EQ(Castka::zSurove(std::numeric_limits<std::int64_t>::min()).formatovat(kFormatCastky).toStdString(),
              "-922 337 203 685 477.58");
}

// A mask with more decimals than a 64-bit value holds at that size is the
// program's own overflow error, naming the value and the mask.
TEST(Castka, MaskWithMoreDecimalsThanTheValueHolds)
{
    // Each case needs more than the 9.22e18 an int64 holds. 1234.5 at 19 places is 1.2345e22
    // units, 123456789012.5 at 8 places is about 1.23e19, and -2 through the negative section's 22
    // places is 2e22.
    const struct {
        const char* hodnota;
        const char* maska;
        const char* zprava;
    } pripady[] = {
        {"1234.5", "0.0000000000000000000",
         "Číslo 1234,5 nelze zobrazit maskou „0.0000000000000000000“: maska má víc desetinných míst, než číslo pojme."},
        {"123456789012.5", "### ##0.00000000",
         "Číslo 123456789012,5 nelze zobrazit maskou „### ##0.00000000“: maska má víc desetinných míst, než číslo pojme."},
        {"-2", "0.00;-0.0000000000000000000000",
         "Číslo -2 nelze zobrazit maskou „0.00;-0.0000000000000000000000“: maska má víc desetinných míst, než číslo pojme."},
    };
    for (const auto& p : pripady) {
        const Decimal d = *Decimal::parse(QString::fromUtf8(p.hodnota), 4);
        try {
            FormatCisla(d, QString::fromUtf8(p.maska));
            // ADD_FAILURE records the failure but lets the loop go on to the other masks.
            ADD_FAILURE() << p.hodnota << " / " << p.maska << " did not fail";
        } catch (const ChybaPreteceni& e) {
            EXPECT_EQ(e.zprava().toStdString(), p.zprava);
        }
    }
    // As many decimals as the value holds still work.
    EXPECT_EQ(FormatCisla(*Decimal::parse(u"1.5", 4), u"0.000000000000000000").toStdString(), "1.500000000000000000");
}

} // namespace
