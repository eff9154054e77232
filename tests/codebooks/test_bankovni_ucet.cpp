// The firm's bank account: the Czech account number's check, the IBAN made
// from it, a typed IBAN's check digits, and what a save of the account fills
// in or refuses.

#include "codebooks/BankovniUcet.h"
#include "data/MemTable.h"

#include <gtest/gtest.h>

namespace {

// Each case runs the text through RozlozitCeskyUcet and, when it parses, runs the prefix and
// number checks on its parts. Spaces around the dash and a missing bank code still parse. A
// seven-digit prefix, an IBAN or a three-digit bank code do not parse.
TEST(BankovniUcet, CzechAccountNumbersAreReadAndChecked)
{
    struct Pripad {
        const char* text;
        bool rozlozen;
        const char* predcisli;
        const char* cislo;
        const char* kod;
        bool platny;   // prefix and number pass the weighted check
    };
    const Pripad pripady[] = {
        {"2501234568/2010", true, "", "2501234568", "2010", true},
        {"19-2000145399/0800", true, "19", "2000145399", "0800", true},
        {" 19 - 2000145399 ", true, "19", "2000145399", "", true},
        {"2501234567/2010", true, "", "2501234567", "2010", false},     // last digit wrong
        {"18-2000145399/0800", true, "18", "2000145399", "0800", false},   // prefix wrong
        {"123456789", true, "", "123456789", "", false},
        {"0000000011", true, "", "0000000011", "", false},
        {"1234567-2501234568", false, "", "", "", false},                // prefix of seven digits
        {"CZ65 0800 0000 1920 0014 5399", false, "", "", "", false},
        {"2501234568/201", false, "", "", "", false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.text);
        const auto u = RozlozitCeskyUcet(QString::fromUtf8(p.text));
        ASSERT_EQ(u.has_value(), p.rozlozen);
        // A case that does not parse has no parts to compare; the ASSERT above has already matched
        // that outcome.
        if (!u) continue;
        EXPECT_EQ(u->predcisli, p.predcisli);
        EXPECT_EQ(u->cislo, p.cislo);
        EXPECT_EQ(u->kodBanky, p.kod);
        // Traced with the national weights: 2501234568 gives
        // 2·6+5·3+0·7+1·9+2·10+3·5+4·8+5·4+6·2+8·1 = 143 = 13·11, so it passes, while ending in 7
        // gives 142 and fails. Prefix 19, padded to 000019, gives 1·2+9·1 = 11 and passes, while
        // 18 gives 10 and fails.
        EXPECT_EQ(KontrolaPredcisli(u->predcisli) && KontrolaCislaUctu(u->cislo), p.platny);
    }
}

TEST(BankovniUcet, TheIbanOfACzechAccountAndTheCheckOfATypedOne)
{
    // Check digits worked out by hand by the national rule (mod 97).
    EXPECT_EQ(IbanZCeskehoUctu({"", "2501234568", "2010"}), "CZ46 2010 0000 0025 0123 4568");
    // The account part of the IBAN is the bank code, then the prefix padded to 6 digits, then the
    // number padded to 10, here 0800 000019 2000145399. It is printed in groups of four after CZ
    // and the two check digits.
    EXPECT_EQ(IbanZCeskehoUctu({"19", "2000145399", "0800"}), "CZ65 0800 0000 1920 0014 5399");
    // Only the padded digits count. An empty prefix with 0000123457 and the prefix 000000 with
    // 123457 both give 000000 0000123457, and so the same IBAN.
    EXPECT_EQ(IbanZCeskehoUctu({"", "0000123457", "0300"}), IbanZCeskehoUctu({"000000", "123457", "0300"}));

    struct Pripad {
        const char* iban;
        bool platny;
    };
    // KontrolaIban accepts lower case and missing spaces. It rejects a changed check digit or
    // account digit through the mod-97 remainder, and a Czech IBAN one character short of 24. It
    // checks a foreign IBAN too, and rejects a bare account number.
    for (const Pripad& p : {Pripad{"CZ65 0800 0000 1920 0014 5399", true}, Pripad{"cz6508000000192000145399", true},
                            Pripad{"CZ64 0800 0000 1920 0014 5399", false}, Pripad{"CZ65 0800 0000 1920 0014 5398", false},
                            Pripad{"CZ65 0800 0000 1920 0014 539", false}, Pripad{"DE89 3704 0044 0532 0130 00", true},
                            Pripad{"DE88 3704 0044 0532 0130 00", false}, Pripad{"2501234568", false}})
        EXPECT_EQ(KontrolaIban(QString::fromUtf8(p.iban)), p.platny) << p.iban;
}

// What the save of an account makes of the typed values: the number, the bank
// code and the IBAN stored, or the message that refuses the save (the record
// then stays as typed).
TEST(BankovniUcet, TheSaveFillsTheIbanOrRefusesWithAMessage)
{
    // The three fields ending in Po are read only when chyba is null; a refused case leaves them
    // null because the record must then keep the typed values.
    struct Pripad {
        const char* popis;
        const char* cislo;
        const char* kod;
        const char* iban;
        const char* cisloPo;
        const char* kodPo;
        const char* ibanPo;
        const char* chyba;   // a part of the message, nullptr when saved
    };
    // A number with /code splits into both fields, and a prefixed number keeps its dash form. A
    // typed IBAN is upper-cased and grouped, and a number without a code is saved with no IBAN.
    // Any clash between code, number and IBAN refuses the save.
    const Pripad pripady[] = {
        {"number and code", "2501234568", "2010", "", "2501234568", "2010", "CZ46 2010 0000 0025 0123 4568", nullptr},
        {"code after the number", "2501234568/2010", "", "", "2501234568", "2010", "CZ46 2010 0000 0025 0123 4568", nullptr},
        {"prefix", "19-2000145399", "0800", "", "19-2000145399", "0800", "CZ65 0800 0000 1920 0014 5399", nullptr},
        {"typed IBAN kept, in groups", "2501234568", "2010", "cz4620100000002501234568", "2501234568", "2010",
         "CZ46 2010 0000 0025 0123 4568", nullptr},
        {"foreign account", "", "", "DE89370400440532013000", "", "", "DE89 3704 0044 0532 0130 00", nullptr},
        {"number without a bank code", "2501234568", "", "", "2501234568", "", "", nullptr},
        {"nothing typed", "", "", "", "", "", "", nullptr},
        {"wrong IBAN check digits", "2501234568", "2010", "CZ47 2010 0000 0025 0123 4568", nullptr, nullptr, nullptr,
         "nesouhlasí jeho kontrolní číslice"},
        {"IBAN of another account", "2501234568", "2010", "CZ65 0800 0000 1920 0014 5399", nullptr, nullptr, nullptr,
         "neodpovídá číslu účtu 2501234568/2010"},
        {"IBAN too short", "", "", "CZ46 2010 0000 0025 0123", nullptr, nullptr, nullptr, "český má 24 znaků"},
        {"wrong account number", "2501234567", "2010", "", nullptr, nullptr, nullptr,
         "Číslo účtu „2501234567“ není platné"},
        {"wrong prefix", "18-2000145399", "0800", "", nullptr, nullptr, nullptr, "Předčíslí účtu „18“ není platné"},
        {"two bank codes", "2501234568/2010", "0800", "", nullptr, nullptr, nullptr,
         "Kód banky za číslem účtu (2010) se liší od kódu banky (0800)"},
        {"not a Czech number", "25-01-234568", "2010", "", nullptr, nullptr, nullptr, "není zapsáno jako české číslo účtu"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.popis);
        // Each case starts from a fresh record of C_BANKOVNI_UCTY with one new row, so no value
        // carries over between cases.
        MemTable m = MemTable::proTabulku(QStringLiteral("C_BANKOVNI_UCTY"));
        m.otevrit();
        m.pridat();
        auto nastavit = [&m](const char* pole, const char* hodnota) {
            // Empty values are not written at all, which leaves the field as the new row has it;
            // text() is expected to read such a field back as empty.
            if (*hodnota) m.nastavit(QLatin1String(pole), QString::fromUtf8(hodnota));
        };
        nastavit("CISLO_BU", p.cislo);
        nastavit("KOD_BU", p.kod);
        nastavit("IBAN_BU", p.iban);
        // The typed row is posted first, so PripravitBankovniUcet gets a record whose edits are
        // already stored in memory.
        m.ulozit();
        const auto chyba = PripravitBankovniUcet(m);
        if (p.chyba) {
            ASSERT_TRUE(chyba.has_value());
            // Only a part of the message is matched; the full text is printed when that part is
            // missing.
            EXPECT_TRUE(chyba->contains(QString::fromUtf8(p.chyba))) << chyba->toStdString();
            // Refused: the typing stays.
            EXPECT_EQ(m.text("CISLO_BU"), QString::fromUtf8(p.cislo));
            EXPECT_EQ(m.text("KOD_BU"), QString::fromUtf8(p.kod));
            EXPECT_EQ(m.text("IBAN_BU"), QString::fromUtf8(p.iban));
            continue;
        }
        // The message is streamed only when the assertion fails, that is, only when one is
        // present, so the dereference always has a value.
        ASSERT_FALSE(chyba.has_value()) << chyba->toStdString();
        EXPECT_EQ(m.text("CISLO_BU"), QString::fromUtf8(p.cisloPo));
        EXPECT_EQ(m.text("KOD_BU"), QString::fromUtf8(p.kodPo));
        EXPECT_EQ(m.text("IBAN_BU"), QString::fromUtf8(p.ibanPo));
        // A filled-in IBAN must also pass the same check a typed one gets.
        if (*p.ibanPo) EXPECT_TRUE(KontrolaIban(m.text("IBAN_BU")));
    }
}

} // namespace
