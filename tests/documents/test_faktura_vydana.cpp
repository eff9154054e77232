// The issued invoice without windows: the head's rules and the save sequence
// of head and rows on a real database copy.

#include "TestDb.h"
#include "session/Parametry.h"
#include "data/Databaze.h"
#include "documents/FakturaVydana.h"

#include <gtest/gtest.h>

using fb::Prikaz;
using fb::Transakce;

namespace {

// Builds a rule whose id, bank account, payment, constant symbol, opening text and 14 due days are
// fixed, so every case below can check those same values; only the number's prefix, counter, digit
// count and suffix vary.
TInfoDokladPravidla pravidlo(const char* prefix, int cislo, int cifer, const char* sufix)
{
    TInfoDokladPravidla p;
    p.Id = "7";
    p.IdBankovniUcet = "3";
    p.ZpusobUhrady = "Převodním příkazem";
    p.KonstSymbol = "0308";
    p.UvodniText = "Fakturujeme Vám za dodané víno:";
    p.PrefixDoklad = prefix;
    p.CisloPoradDoklad = cislo;
    p.PocetCiferDoklad = cifer;
    p.SufixDoklad = sufix;
    p.PocetDnuSplatnost = 14;
    return p;
}

TEST(FakturaVydana, NumberAndVariableSymbolFromTheRule)
{
    struct Pripad {
        const char* prefix;
        int cislo;
        int cifer;
        const char* sufix;
        const char* cisloFaktury;
        const char* symbol;
        bool platne;
    };
    // Each case is prefix + counter zero-padded to the digit count + suffix, with the symbol taken
    // from the number's digits. For example, "FV", 7, 5, "/19" gives "FV00007/19" and symbol
    // "0000719". "2026" with 123456789 gives 13 digits, of which the symbol keeps the last ten,
    // "6123456789".
    const Pripad pripady[] = {
        {"FV", 42, 5, "", "FV00042", "00042", true},
        {"FV", 7, 5, "/19", "FV00007/19", "0000719", true},
        {"FV", 1234567, 3, "", "FV1234567", "1234567", true},          // never cut to the digits
        {"2026", 123456789, 9, "", "2026123456789", "6123456789", true},  // a symbol keeps its last ten digits
        {"FAKTURA", 0, 0, "", "FAKTURA0", "0", true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.cisloFaktury);
        // A fresh table for each case, so no field left by the case before can satisfy an
        // expectation.
        MemTable h = MemTable::proTabulku(kTabulkaFakturaHead);
        h.otevrit();
        // The rule goes in first because the symbol is derived from the number it writes.
        PouzitPravidloNaHlavicku(h, pravidlo(p.prefix, p.cislo, p.cifer, p.sufix));
        NastavitVariabilniSymbol(h);
        EXPECT_EQ(h.text("CISLO_FAKTURA"), p.cisloFaktury);
        EXPECT_EQ(h.text("VAR_SYMBOL"), p.symbol);
        EXPECT_EQ(h.cislo("ID_FAKT_PRAVIDLO"), 7);
        EXPECT_EQ(h.cislo("ID_BANKOVNI_UCET"), 3);
        EXPECT_EQ(h.text("KONST_SYMBOL"), "0308");
        EXPECT_EQ(h.text("TEXT_ZACATEK"), "Fakturujeme Vám za dodané víno:");
    }
}

TEST(FakturaVydana, ValidationListsEveryFailedCheckOnItsOwnLine)
{
    MemTable h = MemTable::proTabulku(kTabulkaFakturaHead);
    h.otevrit();
    // An added, untouched row fails all four checks. Each message is preceded by "\r\n", and the
    // symbol's message keeps its trailing blank.
    h.pridat();
    EXPECT_EQ(KontrolaFaktury(h), "\r\nNeplatné číslo faktury\r\nNeplatný variabilní symbol \r\nNeplatné datum vystavení"
                                  "\r\nNeplatné datum splatnosti");

    // A number of letters only has no variable symbol.
    h.nastavit("CISLO_FAKTURA", "FAKTURA");
    // "FAKTURA" has no digits, so the symbol stays invalid. With both dates set, only that message
    // is left.
    NastavitVariabilniSymbol(h);
    h.nastavit("DATUM_VYSTAVENI", QDate(2026, 12, 1));
    h.nastavit("DATUM_SPLATNOST", QDate(2026, 12, 15));
    EXPECT_EQ(KontrolaFaktury(h), "\r\nNeplatný variabilní symbol ");

    // A number of blanks alone is refused, while blanks around a symbol's digit are accepted.
    h.nastavit("CISLO_FAKTURA", "  ");
    h.nastavit("VAR_SYMBOL", " 1 ");
    EXPECT_EQ(KontrolaFaktury(h), "\r\nNeplatné číslo faktury");
    h.nastavit("CISLO_FAKTURA", "FV1");
    // With nothing failing, the check returns an empty string.
    EXPECT_EQ(KontrolaFaktury(h), "");
}

TEST(FakturaVydana, CustomerAndCarrierTexts)
{
    MemTable h = MemTable::proTabulku(kTabulkaFakturaHead);
    h.otevrit();
    TInfoAdresar a;
    a.ID = 12;
    a.ObchodniJmeno = "Vinotéka U Sudu s.r.o.";
    a.Ulice = "Náměstí 4";
    a.Obec = "Mikulov";
    a.PSC = "692 01";
    a.IC = "12345678";
    a.DIC = "CZ12345678";
    a.Email = "sud@example.cz";
    // Copies the address book entry into the head's ODBERATEL_ fields, id included.
    NastavitOdberatele(h, a);
    EXPECT_EQ(h.cislo("ODBERATEL_ID"), 12);
    EXPECT_EQ(h.text("ODBERATEL_DIC"), "CZ12345678");
    // The carrier text has three "\r\n"-joined lines: the name, the street, then the postal code
    // and town separated by a blank.
    EXPECT_EQ(TextPrepravceOdberatel(h), "Vinotéka U Sudu s.r.o.\r\nNáměstí 4\r\n692 01 Mikulov");

    TGlobalParamInfo p;
    p.FirmaObchodniNazev = "Vinařství Pod Kopcem";
    p.FirmaUlice = "Sklepní 12";
    p.FirmaObec = "Velké Pavlovice";
    // With no postal code set on the firm's parameters, the third line is the town alone.
    EXPECT_EQ(TextVlastniPrepravy(p), "Vinařství Pod Kopcem\r\nSklepní 12\r\nVelké Pavlovice");

    // Clearing leaves each of the eight customer fields null, not empty text.
    VymazatOdberatele(h);
    for (const char* pole : {"ODBERATEL_ID", "ODBERATEL_NAZEV", "ODBERATEL_ULICE", "ODBERATEL_OBEC", "ODBERATEL_PSC",
                             "ODBERATEL_IC", "ODBERATEL_DIC", "ODBERATEL_EMAIL"})
        EXPECT_TRUE(h.jeNull(pole)) << pole;
}

// The dates a new invoice takes from its issue date (rule of 14 days): empty
// ones and those still holding what the previous issue date gave follow; a
// date the user set stays.
TEST(FakturaVydana, DatesFollowTheIssueDateUnlessTheUserSetThem)
{
    const QDate d1(2026, 3, 2), d2(2026, 3, 9);
    struct Pripad {
        const char* popis;
        QDate predtim, zp, splatnost;      // before the issue date changed to d2
        QDate ocekavaneZp, ocekavanaSplatnost;
    };
    // A date follows d2 only if it is empty or equals what the previous issue date gave. In the
    // third case, d1 − 3 differs from d1, so the supply date stays, while the due date d1 + 14
    // matches the 14 days and moves to d2 + 14. With no previous date, set dates are never moved.
    const Pripad pripady[] = {
        {"both empty", QDate(), QDate(), QDate(), d2, d2.addDays(14)},
        {"both from the previous issue date", d1, d1, d1.addDays(14), d2, d2.addDays(14)},
        {"the user's own supply date", d1, d1.addDays(-3), d1.addDays(14), d1.addDays(-3), d2.addDays(14)},
        {"the user's own due date", d1, d1, d1.addDays(30), d2, d1.addDays(30)},
        {"no previous issue date, dates set", QDate(), d1, d1, d1, d1},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.popis);
        MemTable h = MemTable::proTabulku(kTabulkaFakturaHead);
        h.otevrit();
        h.pridat();
        h.nastavit("DATUM_VYSTAVENI", d2);
        h.nastavit("DATUM_ZP", p.zp);
        h.nastavit("DATUM_SPLATNOST", p.splatnost);
        h.ulozit();
        DoplnitDataZVystaveni(h, p.predtim, 14);
        EXPECT_EQ(h.hodnota("DATUM_ZP").toDate(), p.ocekavaneZp);
        EXPECT_EQ(h.hodnota("DATUM_SPLATNOST").toDate(), p.ocekavanaSplatnost);
    }
    // Another rule's days move a due date that came from the previous rule.
    {
        MemTable h = MemTable::proTabulku(kTabulkaFakturaHead);
        h.otevrit();
        h.pridat();
        h.nastavit("DATUM_VYSTAVENI", d1);
        h.nastavit("DATUM_SPLATNOST", d1.addDays(14));
        // The due date d1 + 14 equals the issue date plus the old 14 days, so it becomes d1 + 30.
        // Later, d1 + 20 does not equal d1 + 30, so the second call leaves it alone.
        ZmenitDnySplatnosti(h, 14, 30);
        EXPECT_EQ(h.hodnota("DATUM_SPLATNOST").toDate(), d1.addDays(30));
        h.nastavit("DATUM_SPLATNOST", d1.addDays(20));
        ZmenitDnySplatnosti(h, 30, 14);
        EXPECT_EQ(h.hodnota("DATUM_SPLATNOST").toDate(), d1.addDays(20));
    }
    // Without an issue date nothing is filled.
    MemTable h = MemTable::proTabulku(kTabulkaFakturaHead);
    h.otevrit();
    h.pridat();
    // Both the issue date and the previous date are empty, so both targets stay null.
    DoplnitDataZVystaveni(h, QDate(), 14);
    EXPECT_TRUE(h.jeNull("DATUM_ZP"));
    EXPECT_TRUE(h.jeNull("DATUM_SPLATNOST"));
}

// Each test gets its own database copy. Head 501 exists only in the memory table until a test
// calls UlozitFakturu.
class UlozeniFaktury : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
        hlavicka = MemTable::proTabulku(kTabulkaFakturaHead);
        radky = MemTable::proTabulku(kTabulkaFakturaRows);
        hlavicka.otevrit();
        hlavicka.pridat();
        hlavicka.nastavit("ID", 501);
        hlavicka.nastavit("CISLO_FAKTURA", "FV00501");
        hlavicka.nastavit("VAR_SYMBOL", "00501");
        hlavicka.nastavit("DATUM_VYSTAVENI", QDate(2026, 12, 13));
        hlavicka.nastavit("DATUM_SPLATNOST", QDate(2026, 12, 27));
        hlavicka.ulozit();
        radky.otevrit();
    }

    // The derived columns are passed as given, not computed here. The first call is 3 × 99.9 =
    // 299.7, minus 10 % = 269.73, plus 21 % VAT of 56.6433, for 326.3733.
    void pridatRadek(const char* nazev, const char* mnozstvi, const char* cena, double sleva, int sazba, const char* bezDph,
                     const char* dph, const char* celkem)
    {
        radky.pridat();
        radky.nastavit("RADEK_A", QString::fromUtf8(nazev));
        radky.nastavit("MNOZSTVI", mnozstvi);
        radky.nastavit("CENA_MJ", cena);
        radky.nastavit("SLEVA_PROC", sleva);
        radky.nastavit("DPH_SAZBA", sazba);
        radky.nastavit("CENA_BEZ_DPH", bezDph);
        radky.nastavit("DPH_KC", dph);
        radky.nastavit("CENA_RADEK", celkem);
        radky.ulozit();
    }

    // Queries go straight to the connection, bypassing Databaze, to read what a save left.
    QVariant hodnota(const QString& sql)
    {
        return JednaHodnota(*spojeni, sql);
    }
    QStringList sloupec(const QString& sql)
    {
        return SloupecHodnot(*spojeni, sql);
    }

    // Members are destroyed in reverse order, so db goes before the connection it was built on,
    // and that connection before its database copy.
    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
    MemTable hlavicka, radky;
};

TEST_F(UlozeniFaktury, RowsAreNumberedInGridOrderWithNullForAZeroDiscountAndTotalsFollow)
{
    // The third row's −10 discount is a surcharge: 45.5 + 10 % = 50.05.
    pridatRadek("Ryzlink rýnský 2024", "3", "99.9", 10, 21, "269.7300", "56.6433", "326.3733");
    pridatRadek("Frankovka 2023", "12", "150", 0, 12, "1800.0000", "216.0000", "2016.0000");
    pridatRadek("Dárková krabice", "1", "45.5", -10, 21, "50.0500", "10.5105", "60.5605");
    UlozitFakturu(*db, hlavicka, radky);

    EXPECT_EQ(sloupec("SELECT RADEK_A FROM FAKTURA_ROWS WHERE ID_HEAD = 501 ORDER BY CISLO_RADEK"),
              QStringList({"Ryzlink rýnský 2024", "Frankovka 2023", "Dárková krabice"}));
    EXPECT_EQ(sloupec("SELECT CISLO_RADEK FROM FAKTURA_ROWS WHERE ID_HEAD = 501 ORDER BY CISLO_RADEK"), QStringList({"1", "2", "3"}));
    // Row numbers follow the grid position from 1. A zero discount is stored as null, while a
    // negative one is stored as it is.
    EXPECT_EQ(sloupec("SELECT SLEVA_PROC FROM FAKTURA_ROWS WHERE ID_HEAD = 501 ORDER BY CISLO_RADEK"),
              QStringList({"10", "null", "-10"}));
    // The memory rows keep the zero the user sees.
    radky.prejit(1);
    EXPECT_EQ(radky.hodnota("SLEVA_PROC").toDouble(), 0.0);
    EXPECT_FALSE(radky.jeNull("SLEVA_PROC"));

    // The list's totals equal the sum of the rows.
    EXPECT_EQ(hodnota("SELECT KC_CELKEM_BEZ_DPH FROM VIEW_FAKTURA_HEAD WHERE ID = 501").value<Decimal>(), Decimal(21197800, 4));
    EXPECT_EQ(hodnota("SELECT KC_CELKEM_DPH FROM VIEW_FAKTURA_HEAD WHERE ID = 501").value<Decimal>(),
              hodnota("SELECT SUM(DPH_KC) FROM FAKTURA_ROWS WHERE ID_HEAD = 501").value<Decimal>());

    // Two rows swapped by the user: the next save numbers them in the new order.
    MemTable prehozene = radky;
    prehozene.vyprazdnit();
    // Copies the rows field by field in the order 1, 0, 2, swapping the first two.
    for (int i : {1, 0, 2}) {
        radky.prejit(i);
        prehozene.pridat();
        for (int p = 0; p < radky.pocetPoli(); ++p) prehozene.nastavit(p, radky.hodnota(p));
        prehozene.ulozit();
    }
    UlozitFakturu(*db, hlavicka, prehozene);
    EXPECT_EQ(sloupec("SELECT RADEK_A FROM FAKTURA_ROWS WHERE ID_HEAD = 501 ORDER BY CISLO_RADEK"),
              QStringList({"Frankovka 2023", "Ryzlink rýnský 2024", "Dárková krabice"}));

    // No rows: the old ones go and the totals are recomputed to zero.
    MemTable zadne = MemTable::proTabulku(kTabulkaFakturaRows);
    zadne.otevrit();
    UlozitFakturu(*db, hlavicka, zadne);
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = 501").toInt(), 0);
    EXPECT_TRUE(hodnota("SELECT KC_CELKEM FROM VIEW_FAKTURA_HEAD WHERE ID = 501").value<Decimal>().isZero());
}

// The head was never stored before this save, so a count of 0 afterwards shows the failed row took
// the head down with it.
TEST_F(UlozeniFaktury, ARefusedRowRollsEverythingBackAndKeepsWhatTheUserTyped)
{
    pridatRadek("Veltlínské zelené", "6", "120", 0, 21, "720.0000", "151.2000", "871.2000");
    // A character the database's code page cannot hold makes the row's save procedure fail.
    pridatRadek("Víno 葡萄酒", "1", "10", 0, 21, "10.0000", "2.1000", "12.1000");
    EXPECT_THROW(UlozitFakturu(*db, hlavicka, radky), fb::ChybaDatabaze);
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM FAKTURA_HEAD WHERE ID = 501").toInt(), 0);
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = 501").toInt(), 0);
    ASSERT_EQ(radky.pocetRadku(), 2);
    radky.prejit(1);
    EXPECT_EQ(radky.text("RADEK_A"), QString::fromUtf8("Víno 葡萄酒"));
    EXPECT_EQ(hlavicka.text("CISLO_FAKTURA"), "FV00501");

    // After the user fixes the row the same save goes through.
    radky.upravit();
    radky.nastavit("RADEK_A", "Víno bílé");
    radky.ulozit();
    // The failed save left both memory tables usable, so the unchanged call is simply repeated.
    UlozitFakturu(*db, hlavicka, radky);
    EXPECT_EQ(hodnota("SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = 501").toInt(), 2);
}

// An invoice is never stored without the date of its taxable supply; one the
// user set is stored as it is.
TEST_F(UlozeniFaktury, AnEmptySupplyDateIsStoredAsTheIssueDate)
{
    // The fixture leaves DATUM_ZP null. The save writes the issue date into both the database and
    // the memory head.
    UlozitFakturu(*db, hlavicka, radky);
    EXPECT_EQ(hodnota("SELECT DATUM_ZP FROM FAKTURA_HEAD WHERE ID = 501").toDate(), QDate(2026, 12, 13));
    EXPECT_EQ(hlavicka.hodnota("DATUM_ZP").toDate(), QDate(2026, 12, 13));
    hlavicka.upravit();
    hlavicka.nastavit("DATUM_ZP", QDate(2026, 12, 10));
    hlavicka.ulozit();
    UlozitFakturu(*db, hlavicka, radky);
    EXPECT_EQ(hodnota("SELECT DATUM_ZP FROM FAKTURA_HEAD WHERE ID = 501").toDate(), QDate(2026, 12, 10));
}

// Other invoices of the same number, whatever the blanks around it and the
// case of its letters; the invoice itself does not count.
TEST_F(UlozeniFaktury, InvoicesWithTheSameNumber)
{
    // Head 501 is now stored. Head 502 repeats its number in lower case with a trailing blank, and
    // head 503 has neither a date nor a customer.
    UlozitFakturu(*db, hlavicka, radky);
    db->ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, CISLO_FAKTURA, DATUM_VYSTAVENI, ODBERATEL_NAZEV) "
                      "VALUES (502, 'fv00501 ', '2026-11-30', :N)", {{"N", QStringLiteral("Sklep U Lípy")}});
    db->ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, CISLO_FAKTURA) VALUES (503, 'FV00502')");
    const struct {
        const char* cislo;
        QVariant id;
        QStringList faktury;
    } pripady[] = {
        {"FV00501", QVariant(), {"vystavena 30.11.2026, Sklep U Lípy", "vystavena 13.12.2026, bez odběratele"}},
        {" FV00501", 501, {"vystavena 30.11.2026, Sklep U Lípy"}},
        {"FV00501", 502, {"vystavena 13.12.2026, bez odběratele"}},
        {"FV00502", QVariant(), {"bez data vystavení, bez odběratele"}},
        {"FV00502", 503, {}},
        {"FV00503", QVariant(), {}},
        {"", QVariant(), {}},
    };
    // Passing an id leaves that invoice out: with 501 only 502 is found, and with 502 only 501 is
    // found, which reads "bez odběratele" because the fixture gave it no customer. An empty number
    // finds nothing.
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.cislo);
        EXPECT_EQ(FakturySeStejnymCislem(*db, QString::fromUtf8(p.cislo), p.id), p.faktury);
    }
    // The number is trimmed inside the quotes, and each invoice goes on its own line indented by
    // four blanks.
    EXPECT_EQ(OtazkaStejnehoCisla(" FV00501 ", {"vystavena 30.11.2026, Sklep U Lípy", "vystavena 13.12.2026, bez odběratele"}),
              "Faktury s číslem „FV00501“ už jsou uloženy:\r\n    vystavena 30.11.2026, Sklep U Lípy\r\n"
              "    vystavena 13.12.2026, bez odběratele\r\n\r\nUložit i tuto fakturu se stejným číslem?");
}

// The return is the number of cards with the code. After the single match for RR24, k holds card
// 901.
TEST_F(UlozeniFaktury, CardLookupByCodeCountsMatches)
{
    db->ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, KOD_MJ, DPH_INDEX, CENA_MJ) VALUES (901, 'RR24', 'Ryzlink', 'ks', 1, 99.9)");
    db->ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, KOD_MJ, DPH_INDEX, CENA_MJ) VALUES (902, 'DUP', 'A', 'ks', 1, 1)");
    db->ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, KOD_MJ, DPH_INDEX, CENA_MJ) VALUES (903, 'DUP', 'B', 'ks', 1, 2)");
    TInfoCZbozi k;
    EXPECT_EQ(NajitKartyPodleKodu(*db, "RR24", k), 1);
    EXPECT_EQ(k.IdZbozi, 901);
    EXPECT_EQ(NajitKartyPodleKodu(*db, "DUP", k), 2);
    // Quotes in the code are matched as part of the text, so this finds no card.
    EXPECT_EQ(NajitKartyPodleKodu(*db, "nic' OR '1'='1", k), 0);
    // A code no card can have (outside Windows-1250, or with a NUL) matches none.
    EXPECT_EQ(NajitKartyPodleKodu(*db, QString::fromUtf8("RR24中"), k), 0);
    EXPECT_EQ(NajitKartyPodleKodu(*db, QString("RR24") + QChar(0), k), 0);
    // Quotes are doubled inside the literal. A code the code page cannot hold yields a condition
    // that is always false.
    EXPECT_EQ(PodminkaKoduKarty("A'B"), " KOD_KARTA='A''B' ");
    EXPECT_EQ(PodminkaKoduKarty(QString::fromUtf8("RR24中")), "(1 = 0)");
}

} // namespace
