// The check digit of EAN-13 codes, as the goods card and the printed
// barcodes check it.

#include "data/KodEan.h"

#include <gtest/gtest.h>

namespace {

TEST(KodEan, CheckDigitAndWhatIsWrongWithACode)
{
    EXPECT_EQ(KontrolniCisliceEan13("859400123456"), 1);
    EXPECT_EQ(KontrolniCisliceEan13("400638133393"), 1);
    EXPECT_EQ(KontrolniCisliceEan13("000000000000"), 0);
    EXPECT_EQ(KontrolniCisliceEan13("978802710001"), 9);   // a weighted sum of 81

    struct Pripad {
        const char* kod;
        bool bezKontrolni;   // twelve digits accepted (drawn with the digit added)
        const char* chyba;   // nullptr: right
    };
    const Pripad pripady[] = {
        {"8594001234561", false, nullptr},
        {"4006381333931", false, nullptr},
        {"0000000000000", false, nullptr},
        {"8594001234568", false, "EAN-13 „8594001234568“ má chybnou kontrolní číslici 8, správná je 1"},
        {"4006381333932", true, "EAN-13 „4006381333932“ má chybnou kontrolní číslici 2, správná je 1"},
        {"859400123456", false, "EAN-13 „859400123456“ nemá kontrolní číslici, celý kód je 8594001234561"},
        {"859400123456", true, nullptr},
        {"85940012345612", false, "EAN-13 „85940012345612“ má 14 číslic, potřebuje 13"},
        {"85940012345", true, "EAN-13 „85940012345“ má 11 číslic, potřebuje 12 nebo 13"},
        {"8594 01234561", false, "EAN-13 „8594 01234561“ smí obsahovat jen číslice"},
        {"８594001234561", false, "EAN-13 „８594001234561“ smí obsahovat jen číslice"},   // a full-width digit
    };
    for (const Pripad& p : pripady) {
        const auto chyba = ChybaEan13(QString::fromUtf8(p.kod), p.bezKontrolni);
        if (!p.chyba) EXPECT_EQ(chyba, std::nullopt) << p.kod;
        else EXPECT_EQ(chyba.value_or(QString()), QString::fromUtf8(p.chyba)) << p.kod;
    }
}

} // namespace
