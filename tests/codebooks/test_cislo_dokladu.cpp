// Document numbers from a document rule and the variable symbol; the rules
// and bank accounts as the document editors read and offer them.

#include "TestDb.h"
#include "codebooks/CisloDokladu.h"
#include "data/Databaze.h"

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

class PravidlaDokladu : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
    }
    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
};

TEST_F(PravidlaDokladu, TheNumberOfARuleReadFromTheDatabase)
{
    // The rule a new installation starts with.
    TInfoDokladPravidla p;
    ASSERT_TRUE(db->NacistPravidloDokladu("1", p));
    EXPECT_EQ(CisloDokladuZPravidla(p), "FV00001");
    // A rule without a number of digits is written without leading zeros.
    db->ProvestPrikaz("INSERT INTO C_PRAVIDLA_DOKLADU (ID, ID_MODUL, NAZEV_PRAVIDLA, DOKLAD_PREFIX, DOKLAD_PORAD_CISLO, DOKLAD_SUFIX) "
                      "VALUES (2, 1, 'Bez cifer', 'P', 15, '/19')");
    TInfoDokladPravidla bez;
    ASSERT_TRUE(db->NacistPravidloDokladu("2", bez));
    EXPECT_EQ(CisloDokladuZPravidla(bez), "P15/19");
    EXPECT_EQ(VariabilniSymbol(CisloDokladuZPravidla(bez)), "1519");
}

TEST_F(PravidlaDokladu, LookupsOfRulesAndBankAccounts)
{
    db->ProvestPrikaz("INSERT INTO C_PRAVIDLA_DOKLADU (ID, ID_MODUL, NAZEV_PRAVIDLA) VALUES (2, 1, 'Zálohové faktury')");
    db->ProvestPrikaz("INSERT INTO C_PRAVIDLA_DOKLADU (ID, ID_MODUL, NAZEV_PRAVIDLA) VALUES (3, 1, 'Čtvrtletní')");
    db->ProvestPrikaz("INSERT INTO C_PRAVIDLA_DOKLADU (ID, ID_MODUL, NAZEV_PRAVIDLA) VALUES (4, 2, 'Pokladna')");
    const SeznamVyberu pravidla = db->NaplnitVyber(DruhVyberu::PravidlaDokladu, false, 1);
    EXPECT_EQ(pravidla.polozky, (QStringList{"Nedefinováno", "Čtvrtletní", "Faktury vydané", "Zálohové faktury"}));
    EXPECT_EQ(pravidla.hodnoty, (QStringList{"", "3", "1", "2"}));

    db->ProvestPrikaz("INSERT INTO C_BANKOVNI_UCTY (ID, ZKRATKA_BU, DATUM_ZRUSENO) VALUES (1, 'KB', '2019-01-31')");
    db->ProvestPrikaz("INSERT INTO C_BANKOVNI_UCTY (ID, ZKRATKA_BU) VALUES (2, 'ČSOB')");
    const SeznamVyberu ucty = db->NaplnitVyber(DruhVyberu::BankovniUcty);
    EXPECT_EQ(ucty.polozky, (QStringList{"Nedefinováno", "ČSOB", "KB"}));   // a closed account is still offered
}

} // namespace
