// The shipped report templates over a real database: every template of the
// Reports folder is loaded and laid out to PDF with the datasets and
// statements its report number prints with. The invoice is read back from the
// PDF (its number, the VAT recapitulation per rate and the amount due) and its
// QR payment code is decoded from the rendered page.
//
// KORBATO_SNIMKY=<folder> also writes every template's pages there as PNG (and
// the PDF), to look at them.

#include "TestDb.h"
#include "cteni_exportu.h"

#include "codebooks/BankovniUcet.h"
#include "data/Databaze.h"
#include "documents/FakturaVydana.h"
#include "documents/VypocetRadku.h"
#include "session/Parametry.h"
#include "reports/TiskSestav.h"
#include "reports/engine/ExportSestavy.h"
#include "reports/engine/Rozvrzeni.h"
#include "reports/engine/Sestava.h"
#include "reports/engine/SestavaData.h"
#include "reports/engine/Vyraz.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Template paths in kPripady are relative to this folder and are appended to it directly, hence
// the trailing slash. vytisknout builds the path it expects to be loaded the same way.
const QString kSlozkaSestav = QStringLiteral(KORBATO_REPORTS "/");

// ---- the data -------------------------------------------------------------

// As the bank prints it, in groups of four.
const char* const kIban = "CZ18 0100 0000 0001 2345 6789";

// One invoice row as the test writes it. Quantity and unit price are decimal text with a dot, read
// as Latin-1. sleva is the row discount and sazba the VAT rate, both in percent, and the rate must
// be one that vlozitFirmu stores. radekB may be null, and then RADEK_B is left unset.
struct RadekFaktury {
    const char* radekA;
    const char* radekB;
    const char* mnozstvi;
    const char* mj;
    const char* cenaMj;
    double sleva;
    int sazba;
};

// Customer fields copied into the invoice head. An empty ic and dic mean a customer with neither,
// and the identity-caption test relies on that.
struct Odberatel {
    const char* nazev;
    const char* ulice;
    const char* psc;
    const char* obec;
    const char* ic;
    const char* dic;
};

// The firm, its VAT rates and one bank account with an IBAN.
void vlozitFirmu(const Databaze& db)
{
    // Stores the rates 21, 12 and 10 percent. The invoices use only 21 and 12, which lets the
    // recapitulation test check that no line appears for the unused 10 %.
    db.ProvestPrikaz(QStringLiteral(
        "UPDATE PARAM_GLOBAL SET DPH_SAZBA_ZAKLADNI = 21, DPH_SAZBA_SNIZENA_1 = 12, DPH_SAZBA_SNIZENA_2 = 10, "
        "IU_OBCHODNI_JMENO = :N, IU_ULICE = :U, IU_OBEC = :O, IU_PSC = :P, IU_ICO = :I, IU_DIC = :D, "
        "IU_REJSTRIK_INFO = :R, IU_TELEFON = :T, IU_EMAIL = :E, IU_WEB_ADRESA = :W, IU_STAT = 'Česká republika' WHERE ID = 1"),
        {{"N", QStringLiteral("Vinařství Šťastný s.r.o.")}, {"U", QStringLiteral("Sklepní 128")},
         {"O", QStringLiteral("Velké Pavlovice")}, {"P", QStringLiteral("691 06")}, {"I", "27485621"},
         {"D", "CZ27485621"},
         {"R", QStringLiteral("Zapsáno v obchodním rejstříku vedeném Krajským soudem v Brně, oddíl C, vložka 54321")},
         {"T", "+420 519428117"}, {"E", "obchod@vinarstvi-stastny.cz"}, {"W", "www.vinarstvi-stastny.cz"}});
    // The account gets ID 1, the value the invoices pass as their account. It carries kIban, which
    // the QR code must show without its blanks.
    db.ProvestPrikaz(QStringLiteral(
        "INSERT INTO C_BANKOVNI_UCTY (ID, ZKRATKA_BU, CISLO_BU, KOD_BU, NAZEV_BU, IBAN_BU, SWIFT_BU) "
        "VALUES (1, 'KB', '123456789', '0100', :N, :I, 'KOMBCZPP')"),
        {{"N", QStringLiteral("Komerční banka")}, {"I", kIban}});
}

// An invoice through the program's own save: rows computed by the row
// computation, totals by AKTUALIZACE_CENY_FAKTURY. Returns its ID.
int ulozitFakturu(const Databaze& db, const QString& cislo, const QVariant& ucet, const Odberatel& o,
                  std::initializer_list<RadekFaktury> radky, bool prenesenaDph = false)
{
    // Head and rows are edited as in-memory tables and saved together at the end. The head's ID
    // comes from the key generator before anything is saved, and it is the value this function
    // returns.
    MemTable h = MemTable::proTabulku(QLatin1String(kTabulkaFakturaHead));
    h.otevrit();
    h.pridat();
    const int id = int(db.NovyKlic(QLatin1String(kTabulkaFakturaHead)));
    h.nastavit("ID", id);
    h.nastavit("CISLO_FAKTURA", cislo);
    // Called once CISLO_FAKTURA is set. The tests expect FV2024/0042 to carry the variable symbol
    // 20240042, and FV2024/0048 to carry 20240048.
    NastavitVariabilniSymbol(h);
    h.nastavit("KONST_SYMBOL", "0008");
    h.nastavit("ZPUSOB_UHRADY", QStringLiteral("Převodním příkazem"));
    h.nastavit("ID_BANKOVNI_UCET", ucet);
    // Fixed dates keep the output stable. The due date appears both in the text checks and as the
    // DT field of the QR code.
    h.nastavit("DATUM_VYSTAVENI", QDate(2024, 3, 5));
    h.nastavit("DATUM_ZP", QDate(2024, 3, 5));
    h.nastavit("DATUM_SPLATNOST", QDate(2024, 3, 19));
    h.nastavit("CISLO_OBJEDNAVKA", "OBJ-117");
    h.nastavit("CISLO_DODACI_LIST", "DL-0042");
    h.nastavit("ODBERATEL_NAZEV", QString::fromUtf8(o.nazev));
    h.nastavit("ODBERATEL_ULICE", QString::fromUtf8(o.ulice));
    h.nastavit("ODBERATEL_PSC", QString::fromUtf8(o.psc));
    h.nastavit("ODBERATEL_OBEC", QString::fromUtf8(o.obec));
    h.nastavit("ODBERATEL_IC", QString::fromUtf8(o.ic));
    h.nastavit("ODBERATEL_DIC", QString::fromUtf8(o.dic));
    h.nastavit("ODBERATEL_EMAIL", "nakup@vinoteka-korunky.cz");
    // The reverse-charge flag is set on the head and is also passed to PrepocitatRadek for every
    // row.
    h.nastavit("DPH_REVERSE_CHARGE", prenesenaDph);
    h.nastavit("PRIJEMCE_NAZEV", QStringLiteral("Restaurace Na Hrázi"));
    h.nastavit("PRIJEMCE_ULICE", QStringLiteral("Hrázní 7"));
    h.nastavit("PRIJEMCE_PSC", "692 01");
    h.nastavit("PRIJEMCE_OBEC", "Mikulov");
    h.nastavit("TEXT_ZACATEK", QStringLiteral("Na základě Vaší objednávky Vám fakturujeme dodávku vína:"));
    h.nastavit("TEXT_KONEC", QStringLiteral("Děkujeme za Vaši objednávku a těšíme se na další spolupráci."));
    h.nastavit("INFO_RADEK_1", QStringLiteral("Zboží zůstává až do úplného zaplacení majetkem dodavatele."));
    h.nastavit("INFO_RADEK_2", QStringLiteral("Vinařství je zapsáno v registru vinic pod číslem 2024-117."));
    h.nastavit("JMENO_PORIDIL", QStringLiteral("Jana Nováková"));
    h.nastavit("PD_PREPRAVCE", QStringLiteral("Vinařství Šťastný s.r.o.\r\nSklepní 128\r\n691 06 Velké Pavlovice"));
    h.nastavit("PD_DATUM_PREPRAVY", QDate(2024, 3, 6));
    h.nastavit("PD_RZ_VOZIDLO", "1BF 2345");
    h.nastavit("PD_MISTO_DODANI", QStringLiteral("Restaurace Na Hrázi, Hrázní 7, 692 01 Mikulov"));
    h.nastavit("PD_DOPLNKOVE_UDAJE", QStringLiteral("Přeprava při teplotě do 18 °C, chránit před mrazem."));
    h.ulozit();

    MemTable r = MemTable::proTabulku(QLatin1String(kTabulkaFakturaRows));
    r.otevrit();
    for (const RadekFaktury& x : radky) {
        r.pridat();
        r.nastavit("RADEK_A", QString::fromUtf8(x.radekA));
        if (x.radekB) r.nastavit("RADEK_B", QString::fromUtf8(x.radekB));
        r.nastavit("MNOZSTVI", QString::fromLatin1(x.mnozstvi));
        r.nastavit("KOD_MJ", QString::fromUtf8(x.mj));
        r.nastavit("CENA_MJ", QString::fromLatin1(x.cenaMj));
        r.nastavit("SLEVA_PROC", x.sleva);
        r.nastavit("DPH_SAZBA", x.sazba);
        // Each row is computed before it is saved, from quantity, unit price, discount and rate.
        // The discounted Ryzlink row, 24 × 189,00 less 5 %, comes out at 4 309,20 without VAT.
        PrepocitatRadek(r, prenesenaDph);
        r.ulozit();
    }
    UlozitFakturu(db, h, r);
    return id;
}

// A customer whose DIČ is a birth number: twelve characters.
const Odberatel kKorunky{"Vinotéka U Tří korunek s.r.o.", "Náměstí Svobody 15", "602 00", "Brno", "71031927", "CZ7103192745"};
// A customer with empty IČ and DIČ. The zero-total invoice and the one without an account both go
// to this customer, so the identity test prints no customer IČ.
const Odberatel kCermakova{"Žofie Čermáková", "Lipová 3", "691 06", "Velké Pavlovice", "", ""};
// The longest street and town the address book holds (60 characters each).
const Odberatel kDruzstvo{"Vinařské družstvo Pavlovice a okolí, odbytové středisko Brno",
                          "Náměstí Svobody a Rudé armády, areál vinařského družstva 123", "691 06",
                          "Velké Pavlovice – Horní Bojanovice, místní část Nové Hory 12", "26911728", "CZ26911728"};

// IDs of the three invoices that vlozitData saves; the tests read them through s_data.
struct Data {
    int fakturaQr = 0;        // an account with an IBAN and a positive total
    int fakturaNula = 0;      // an account, total 0
    int fakturaBezUctu = 0;   // a positive total, no account
};

Data vlozitData(const Databaze& db)
{
    vlozitFirmu(db);
    Data d;
    // The rows give 24 × 189,00 less 5 % plus 12 × 245,00 = 7 249,20 at 21 %, and 10 × 65,00 =
    // 650,00 at 12 %. Adding 1 522,332 and 78,00 of VAT gives 9 499,532, which is saved as 9
    // 500,00 with 0,47 of rounding.
    d.fakturaQr = ulozitFakturu(db, "FV2024/0042", 1, kKorunky, {
        {"Ryzlink rýnský 2021, pozdní sběr, suché, 0,75 l",
         "Tento doklad slouží jako osvědčení o chráněném označení původu“, „č. [ ] v registru E-Bacchus",
         "24", "lahev", "189.00", 5, 21},
        {"Pálava 2022, výběr z hroznů, polosladké, 0,75 l", nullptr, "12", "ks", "245.00", 0, 21},
        {"Hroznový mošt Muškát moravský, 1 l", nullptr, "10", "ks", "65.00", 0, 12},
    });
    // Two pieces at a unit price of 0,00 give a total of 0, the case in which no QR payment code
    // may be printed.
    d.fakturaNula = ulozitFakturu(db, "FV2024/0043", 1, kCermakova, {
        {"Vzorek – Veltlínské zelené 2023, 0,2 l", nullptr, "2", "ks", "0.00", 0, 21},
    });
    // An empty QVariant leaves the invoice without a bank account. 6 × 159,00 is 954,00, or 1
    // 154,34 with 21 % VAT. The tests expect 1 154,00 Kč, the sum that a cash book entry pays in
    // full.
    d.fakturaBezUctu = ulozitFakturu(db, "FV2024/0044", QVariant(), kCermakova, {
        {"Frankovka 2021, jakostní víno, 0,75 l", nullptr, "6", "ks", "159.00", 0, 21},
    });


    // Accompanying list, all fifteen boxes.
    db.ProvestPrikaz(QStringLiteral(
        "INSERT INTO PRUVODNI_LIST (ID, INTERNI_OZNACENI, P01_ODESILATEL, P02_PORADOVE_CISLO, P03_URAD_ZEME_URCENI, "
        "P04_PRIJEMCE_DIC, P04_PRIJEMCE_JMENO, P05_DOPRAVCE_NAZEV, P05_DOPRAVCE_VOZIDLO, P06_JEDNACI_CISLO, "
        "P06_DATUM_PROHLASENI, P07_MISTO_DODANI, P08_POPIS_VYROBKU, P09_KODY_KN, P10_MNOZSTVI, P11_HRUBA_HMOTNOST, "
        "P12_CISTA_HMOTNOST, P13_FAKTUR_CENA, P14_OSVEDCENI, P15_POSLAT_3_VYTISK, P15_PODNIK_PODEPSANEHO, "
        "P15_JMENO_PODEPSANEHO, P15_MISTO, P15_DATUM, LOCKED) VALUES (1, :IO, :P01, 'PL-2024-007', :P03, 'CZ04512387', :P04, "
        ":P05, '1BF 2345', 'ÚKZÚZ 2024/117', '2024-03-06', :P07, :P08, '2204 21 79, 2204 21 93', :P10, '212 kg', "
        "'168 kg', '9 500,00 Kč', :P14, 1, :P15P, 'Ing. Petr Šťastný', 'Velké Pavlovice', '2024-03-06', 0)"),
        {{"IO", QStringLiteral("Dodávka vinotéce Brno – březen")},
         {"P01", QStringLiteral("Vinařství Šťastný s.r.o.\r\nSklepní 128\r\n691 06 Velké Pavlovice\r\nIČ 27485621, SEO CZ00012345")},
         {"P03", QStringLiteral("Celní úřad pro Jihomoravský kraj\r\nKotlářská 17, 602 00 Brno")},
         {"P04", QStringLiteral("Vinotéka U Tří korunek s.r.o.\r\nNáměstí Svobody 15\r\n602 00 Brno")},
         {"P05", QStringLiteral("Vlastní přeprava odesílatele\r\nVinařství Šťastný s.r.o.")},
         {"P07", QStringLiteral("Vinotéka U Tří korunek, Náměstí Svobody 15, 602 00 Brno")},
         {"P08", QStringLiteral("Víno s CHOP Morava, bílé: Ryzlink rýnský 2021, pozdní sběr, 24 lahví po 0,75 l; "
                                "Pálava 2022, výběr z hroznů, 12 lahví po 0,75 l. Hroznový mošt Muškát moravský, 10 lahví po 1 l.")},
         {"P10", QStringLiteral("37 l vína (36 lahví), 10 l moštu")},
         {"P14", QStringLiteral("Víno s chráněným označením původu Morava, osvědčení č. CZ-2024-0117 v registru E-Bacchus")},
         {"P15P", QStringLiteral("Vinařství Šťastný s.r.o.\r\nSklepní 128, 691 06 Velké Pavlovice")}});

    // A preprint set: bottles and kegs, one row not for the document.
    db.ProvestPrikaz(QStringLiteral(
        "INSERT INTO PRUVODKA_PREDTISK_HEAD (ID, NAZEV_SADA, SEZNAM_KN, SEZNAM_SPZ, PREFIX_REF_CISLO, REFERENCNI_CISLO, "
        "POZNAMKA_PRUVODKA, LOCKED, CISLO_PRUVODKA, DATUM_PLATNOST_OD) VALUES (1, :N, '2204 21 79, 2204 22 79', "
        "'1BF 2345, 2B7 8812', '2024/3/1/', '0017', :P, 0, 'ZPD-2024-17', '2024-03-01')"),
        {{"N", QStringLiteral("Jarní rozvoz – vinotéky a restaurace")},
         {"P", QStringLiteral("Sada pro rozvoz v březnu, víno s CHOP Morava.")}});
    // Rows of the preprint set. typ goes to ID_TYP_BALENI, count and price are written as Latin-1
    // text, and the other texts as Unicode. vstup 0 keeps a row off the document, which the
    // overview test checks by the absence of its name.
    struct RadekSady {
        int typ;
        const char* a;
        const char* b;
        const char* mj;
        const char* pocet;
        const char* cena;
        const char* alkohol;
        const char* sarze;
        const char* ean;
        int vstup;
    };
    // Counting only rows that enter the document: 12 × 245 + 24 × 189 + 36 × 139 for bottles and 2
    // × 1 800 + 4 × 2 400 for kegs make 25 680,00. That is 78 pieces in all, 72 of them bottles;
    // the kegs alone make 13 200,00.
    const RadekSady sada[] = {
        {1, "Ryzlink rýnský 2021", "pozdní sběr, suché", "ks", "24", "189.00", "12,5 % obj.", "L21-RR-04", "8594001234561", 1},
        {1, "Pálava 2022", "výběr z hroznů, polosladké", "ks", "12", "245.00", "11,5 % obj.", "L22-PA-02", "8594001234578", 1},
        {1, "Veltlínské zelené 2023", "kabinetní víno, suché", "ks", "36", "139.00", "12 % obj.", "L23-VZ-01", "", 1},
        {3, "Veltlínské zelené 2023", "KEG 30 l", "KEG", "4", "2400.00", "12 % obj.", "L23-VZ-K1", "", 1},
        {3, "Frankovka 2022", "KEG 20 l", "KEG", "2", "1800.00", "13 % obj.", "L22-FR-K2", "", 1},
        {1, "Rulandské šedé 2023", "vzorek, nevstupuje do dokladu", "ks", "1", "0", "13 % obj.", "L23-RS-00", "", 0},
    };
    // Row IDs count from 1 in the order of the array.
    int idRadku = 0;
    for (const RadekSady& x : sada) {
        db.ProvestPrikaz(QStringLiteral(
            "INSERT INTO PRUVODKA_PREDTISK_ROWS (ID, ID_HEAD, ID_TYP_BALENI, RADEK_A, RADEK_B, NAZEV_VYROBEK, KOD_MJ, POCET_MJ, "
            "CENA_MJ, OBSAH_ALKOHOL, OZNACENI_SARZE, EAN13, VSTUP_PRUVODKA) VALUES (:ID, 1, :T, :A, :B, :A, :MJ, :POCET, :CENA, "
            ":ALK, :SARZE, :EAN, :V)"),
            {{"ID", ++idRadku}, {"T", x.typ}, {"A", QString::fromUtf8(x.a)}, {"B", QString::fromUtf8(x.b)},
             {"MJ", QString::fromUtf8(x.mj)}, {"POCET", QString::fromLatin1(x.pocet)}, {"CENA", QString::fromLatin1(x.cena)},
             {"ALK", QString::fromUtf8(x.alkohol)}, {"SARZE", x.sarze}, {"EAN", x.ean}, {"V", x.vstup}});
    }

    // Cash book: two kinds of income and one of expense.
    db.ProvestPrikaz(QStringLiteral("INSERT INTO C_FIN_POHYBY (ID, TYP_POHYB, KOD_POHYB, NAZEV_POHYB, PORADI) VALUES (1, 1, 'PF', :N, 1)"),
                     {{"N", QStringLiteral("Úhrada faktury")}});
    db.ProvestPrikaz(QStringLiteral("INSERT INTO C_FIN_POHYBY (ID, TYP_POHYB, KOD_POHYB, NAZEV_POHYB, PORADI) VALUES (2, 1, 'PT', :N, 2)"),
                     {{"N", QStringLiteral("Tržba ze dvora")}});
    db.ProvestPrikaz(QStringLiteral("INSERT INTO C_FIN_POHYBY (ID, TYP_POHYB, KOD_POHYB, NAZEV_POHYB, PORADI) VALUES (3, 2, 'VN', :N, 3)"),
                     {{"N", QStringLiteral("Nákup materiálu")}});
    // druh refers by ID to the C_FIN_POHYBY rows above. faktura ties a payment to an invoice
    // number and is null otherwise.
    struct Pohyb {
        int druh;
        QDate datum;
        const char* text;
        const char* castka;
        const char* faktura;
        const char* doklad;
    };
    // February has 3 450,00 in and 1 289,50 out. March has 5 000 + 1 870 + 1 154 = 8 024,00 in and
    // 2 420,00 out. All income is 11 474,00 and all expense 3 709,50, leaving a balance of 7
    // 764,50.
    const Pohyb pohyby[] = {
        {2, QDate(2024, 2, 24), "Prodej ze dvora – degustace", "3450.00", nullptr, "PPD-24-011"},
        {3, QDate(2024, 2, 27), "Korky a kapsle", "1289.50", nullptr, "VPD-24-004"},
        {1, QDate(2024, 3, 8), "Částečná úhrada FV2024/0042", "5000.00", "FV2024/0042", "PPD-24-012"},
        {2, QDate(2024, 3, 9), "Prodej ze dvora", "1870.00", nullptr, "PPD-24-013"},
        {1, QDate(2024, 3, 12), "Úhrada FV2024/0044 v hotovosti", "1154.00", "FV2024/0044", "PPD-24-014"},
        {3, QDate(2024, 3, 15), "Etikety – tiskárna Hustopeče", "2420.00", nullptr, "VPD-24-005"},
    };
    // IDs count from 1. A movement without an invoice binds an empty QVariant for CISLO_FAKTURA.
    int idPohybu = 0;
    for (const Pohyb& p : pohyby) {
        db.ProvestPrikaz(QStringLiteral("INSERT INTO POKLADNI_KNIHA (ID, ID_FIN_DRPOH, DATUM, TEXT_OPERACE, CASTKA, CISLO_FAKTURA, "
                                        "CISLO_DOKLAD) VALUES (:ID, :D, :DATUM, :T, :C, :F, :DOK)"),
                         {{"ID", ++idPohybu}, {"D", p.druh}, {"DATUM", p.datum}, {"T", QString::fromUtf8(p.text)},
                          {"C", QString::fromLatin1(p.castka)}, {"F", p.faktura ? QVariant(QString::fromLatin1(p.faktura)) : QVariant()},
                          {"DOK", p.doklad}});
    }

    // The dispatch journal: an article of a group, and an entry without one.
    db.ProvestPrikaz(QStringLiteral("INSERT INTO C_EXPEDICNI_SKUPINA (ID, NAZEV_EXPEDICNI_SKUPINA, EXP_NAZEV_ZKRATKA, PORADI) "
                                    "VALUES (5, 'Lahvová vína', 'LV', 1)"));
    // Article 7 belongs to group 5 above. The second journal entry below has no ID_ARTIKL and
    // starts earlier, and the journal test expects it listed first.
    db.ProvestPrikaz(QStringLiteral("INSERT INTO C_EXPEDICNI_ARTIKL (ID, NAZEV_ARTIKL, ID_SKUPINA) VALUES (7, 'Veltlín 0,75', 5)"));
    db.ProvestPrikaz(QStringLiteral("INSERT INTO EXPEDICNI_DENIK (ID, ID_ARTIKL, RADEK_A, RADEK_B, DATUM_EXPEDICE_OD, "
                                    "DATUM_EXPEDICE_DO, POZNAMKA) VALUES (1, 7, 'Veltlín zelený 2023', 'pozdní sběr', "
                                    "'2024-04-10', '2024-04-30', 'Velkoobchod Brno')"));
    db.ProvestPrikaz(QStringLiteral("INSERT INTO EXPEDICNI_DENIK (ID, RADEK_A, DATUM_EXPEDICE_OD, DATUM_EXPEDICE_DO) "
                                    "VALUES (2, 'Vzorky pro degustaci', '2024-04-01', '2024-04-03')"));

    // Simple labels, one of them with an EAN-13.
    struct Stitek {
        // Five short text lines, a long one and an EAN, written to TEXT60_01 to TEXT60_05,
        // TEXT120_01 and EAN_13.
        const char* t1;
        const char* t2;
        const char* t3;
        const char* t4;
        const char* t5;
        const char* t120;
        const char* ean;
    };
    // LabelSheetsPrintEveryLabel counts the second and third labels by a text that each of them
    // holds once.
    const Stitek stitky[] = {
        {"Ryzlink rýnský 2021", "pozdní sběr, suché", "Vinařská obec Velké Pavlovice", "Šarže L21-RR-04", "12,5 % obj. · 0,75 l",
         "Skladovat vleže při teplotě 10–14 °C.", "8594001987658"},
        {"Dárkové balení", "2 × 0,75 l v dřevěné kazetě", "Pálava + Ryzlink rýnský", "", "", "", ""},
        {"Sklep 3 – regál B", "Veltlínské zelené 2023", "Sudy č. 14–17", "Stáčení: duben 2024", "", "", ""},
    };
    int idStitku = 0;
    for (const Stitek& s : stitky) {
        db.ProvestPrikaz(QStringLiteral("INSERT INTO STITEK_SIMPLE (ID, TEXT60_01, TEXT60_02, TEXT60_03, TEXT60_04, TEXT60_05, "
                                        "TEXT120_01, EAN_13) VALUES (:ID, :A, :B, :C, :D, :E, :F, :EAN)"),
                         {{"ID", ++idStitku}, {"A", QString::fromUtf8(s.t1)}, {"B", QString::fromUtf8(s.t2)},
                          {"C", QString::fromUtf8(s.t3)}, {"D", QString::fromUtf8(s.t4)}, {"E", QString::fromUtf8(s.t5)},
                          {"F", QString::fromUtf8(s.t120)}, {"EAN", s.ean}});
    }

    // A wine label.
    db.ProvestPrikaz(QStringLiteral(
        "INSERT INTO STITKY_UZIV (ID, NAZEV_STITEK, NAZEV_VYROBEK_1, NAZEV_VYROBEK_2, NAZEV_VYROBEK_3, OBJEM_BALENI, "
        "OBSAH_ALKOHOL, EVID_CIS_JAKOSTI, ROCNIK, NAZEV_ODRUDA, OZNACENI_SARZE, MISTO_PUVODU, ZNACKA, EAN13, "
        "DATUM_PLNENI, UZIV_TEXT_1, SADA_STITEK, INDEX_REPORT_ZDROJ, NAZEV_SESTAVA) VALUES (1, 'RR 2021 PS', :V1, :V2, :V3, "
        "'0,75 l', '12,5 % obj.', '2407-22', '2021', :ODR, 'L21-RR-04', :MISTO, 'Šťastný', '8594001234561', "
        "'12.04.2022', :U1, :SADA, 1, 'vino_etiketa_01.fr3')"),
        {{"V1", QStringLiteral("Ryzlink rýnský")}, {"V2", QStringLiteral("pozdní sběr")},
         {"V3", QStringLiteral("víno s přívlastkem, bílé, suché")}, {"ODR", QStringLiteral("Ryzlink rýnský")},
         {"MISTO", QStringLiteral("vinařská podoblast Velkopavlovická, trať Nové hory")},
         {"U1", QStringLiteral("Obsahuje oxid siřičitý.")}, {"SADA", QStringLiteral("Láhve")}});

    // Pohoda: stock cards and their movements before and in March 2024.
    struct Karta {
        int id;
        const char* nazev;
        const char* objem;
        const char* mj;
    };
    // Card 104 has no volume. Overview 100, which takes only rows with a packaging volume, leaves
    // it out, while overview 101 lists it.
    const Karta karty[] = {
        {101, "Ryzlink rýnský 2021 pozdní sběr 0,75 l", "0.75", "ks"},
        {102, "Frankovka 2022 jakostní 0,75 l", "0.75", "ks"},
        {103, "Veltlínské zelené 2023 KEG 30 l", "30", "ks"},
        {104, "Dárková taška papírová", nullptr, "ks"},
    };
    for (const Karta& k : karty) {
        db.ProvestPrikaz(QStringLiteral("INSERT INTO POHODA_KARTA (ID_KARTA, NAZEV_POLOZKA, OBJEM, KOD_MJ, SKLAD_NAZEV) "
                                        "VALUES (:ID, :N, :O, :MJ, 'Hlavní sklad')"),
                         {{"ID", k.id}, {"N", QString::fromUtf8(k.nazev)},
                          {"O", k.objem ? QVariant(QString::fromLatin1(k.objem)) : QVariant()}, {"MJ", k.mj}});
    }
    // One stock movement. prijemka 1 marks a receipt and 0 an issue, as the overview sums below
    // bear out.
    struct PohybSkladu {
        int karta;
        QDate datum;
        const char* mnozstvi;
        int prijemka;
        int drpoh;
    };
    // Before March, 101 has 600 in and 120 out (480 pieces, 360 l), 102 has 300 (225 l) and 103
    // has 10 (300 l), which is 885 l. The March receipt is 240 × 0,75 = 180 l. March issues are 84
    // × 0,75 + 60 × 0,75 + 4 × 30 = 63 + 45 + 120 = 228 l, which leaves 837 l.
    const PohybSkladu sklad[] = {
        {101, QDate(2024, 1, 2), "600", 1, 1},  {101, QDate(2024, 2, 10), "120", 0, 10},
        {101, QDate(2024, 3, 5), "36", 0, 10},  {101, QDate(2024, 3, 20), "48", 0, 10},
        {102, QDate(2024, 1, 2), "300", 1, 1},  {102, QDate(2024, 3, 14), "240", 1, 10},
        {102, QDate(2024, 3, 25), "60", 0, 10}, {103, QDate(2024, 1, 2), "10", 1, 1},
        {103, QDate(2024, 3, 11), "4", 0, 10},  {104, QDate(2024, 3, 1), "200", 1, 10},
        {104, QDate(2024, 3, 9), "35", 0, 10},
    };
    int idSkladu = 0;
    for (const PohybSkladu& p : sklad) {
        ++idSkladu;
        // :ID is bound to both ID and ID_DOKLAD, so every movement is its own document.
        db.ProvestPrikaz(QStringLiteral("INSERT INTO POHODA_POHYBY (ID, ID_DOKLAD, DOKLAD_DATUM, ID_POLOZKA, MNOZSTVI, "
                                        "JETO_PRIJEMKA, DRPOH, KOD_MJ, SKLAD_NAZEV) VALUES (:ID, :ID, :D, :K, :M, :P, :DR, 'ks', "
                                        "'Hlavní sklad')"),
                         {{"ID", idSkladu}, {"D", p.datum}, {"K", p.karta}, {"M", QString::fromLatin1(p.mnozstvi)},
                          {"P", p.prijemka}, {"DR", p.drpoh}});
    }
    return d;
}

// ---- the print of a report number ------------------------------------------

// A shipped template: numbered reports go through the print dispatch (its
// statements, dataset names and variables); label sheets, which their label
// windows print, get the label rows as the data set "Vazenak".
struct Pripad {
    const char* nazev;      // test name
    int cislo;              // report number, 0 for a label sheet
    const char* sablona;    // under the Reports folder
    const char* stitky;     // label sheets: the rows, each label as often as it is printed
};

// A wine label's print row also carries the lines of its EU data; a label
// without them prints them empty.
#define KORBATO_EU_RADKY                                                                                    \
    "CAST('' AS VARCHAR(60)) AS ENERGIE_RADEK, CAST('' AS VARCHAR(40)) AS CUKERNATOST, "                   \
    "CAST('' AS VARCHAR(240)) AS KATEGORIE_RADEK, CAST('' AS VARCHAR(240)) AS ALERGENY_RADEK, "          \
    "CAST('' AS VARCHAR(240)) AS PLNITEL_RADEK, CAST('' AS VARCHAR(240)) AS E_ETIKETA "

// Each case becomes one run of LoadsAndPrintsItsData, named by nazev, and the focused tests fetch
// cases from here by number or name. The label queries repeat rows with a recursive counter N,
// from 1 to 7 or to 14. Stitky14 takes labels 1 and 2 seven times each, Stitky21 takes all three,
// and the first two wine sheets take one record fourteen times.
const Pripad kPripady[] = {
    {"Faktura01", 51, "Faktura_01.fr3", nullptr},
    {"Faktura02", 52, "Faktura_02.fr3", nullptr},
    {"Faktura03", 53, "Faktura_03.fr3", nullptr},
    {"Faktura04", 54, "Faktura_04.fr3", nullptr},
    {"PruvodniDoklad01", 61, "Pruvodka_01.fr3", nullptr},
    {"PruvodniDoklad02", 62, "Pruvodka_02.fr3", nullptr},
    {"PruvodniList01", 71, "PruvodniListCR_01.fr3", nullptr},
    {"PruvodniList02", 72, "PruvodniListCR_02.fr3", nullptr},
    {"PruvodniList03", 73, "PruvodniListCR_03.fr3", nullptr},
    {"PrehledLitry", 100, "USER/prehled_zasob_poh_01.fr3", nullptr},
    {"PrehledKusy", 101, "USER/prehled_zasob_poh_02.fr3", nullptr},
    {"Predtisk01", 301, "USER/pruvodka_01.fr3", nullptr},
    {"Predtisk02", 302, "USER/pruvodka_02.fr3", nullptr},
    {"Predtisk03", 303, "USER/pruvodka_03.fr3", nullptr},
    {"Predtisk04", 304, "USER/pruvodka_04.fr3", nullptr},
    {"KegDistribuce", 305, "USER/pruvodka_05.fr3", nullptr},
    {"PokladniKniha", 501, "pokladnikniha_01.fr3", nullptr},
    {"Saldokonto", 511, "saldokonto01.fr3", nullptr},
    {"ExpedicniDenik", 521, "expedicnidenik_01.fr3", nullptr},
    {"Stitky14", 0, "USERS/simple_14_01.fr3",
     "WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 7) "
     "SELECT S.* FROM VIEW_STITEK_SIMPLE S CROSS JOIN N WHERE S.ID <= 2 ORDER BY S.ID"},
    {"Stitky21", 0, "USERS/simple_21_01.fr3",
     "WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 7) "
     "SELECT S.* FROM VIEW_STITEK_SIMPLE S CROSS JOIN N ORDER BY S.ID"},
    {"VinnaEtiketa", 0, "USERS/vino_etiketa_01.fr3",
     "WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 14) "
     "SELECT S.*, " KORBATO_EU_RADKY "FROM VIEW_STITKY_UZIV S CROSS JOIN N WHERE S.ID = 1"},
    {"VinnaEtiketaEEtiketa", 0, "USERS/vino_etiketa_eetiketa_01.fr3",
     "WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 14) "
     "SELECT S.*, " KORBATO_EU_RADKY "FROM VIEW_STITKY_UZIV S CROSS JOIN N WHERE S.ID = 1"},
    {"VinnaEtiketaRole", 0, "USERS/vino_etiketa_role_01.fr3", "SELECT S.*, " KORBATO_EU_RADKY "FROM VIEW_STITKY_UZIV S WHERE S.ID = 1"},
};

// GoogleTest prints a parameter through this overload, so a failing case names its template path.
void PrintTo(const Pripad& p, std::ostream* os) { *os << p.sablona; }

// The first row of a select, by column name.
QVariantMap prvniRadek(fb::Spojeni& spojeni, const QString& sql)
{
    // A read transaction around one query. Only the first row is taken, keyed by the column names
    // the query reports. With no row the map is empty, and value() on it yields an invalid
    // QVariant.
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, sql);
    q.otevrit();
    QVariantMap radek;
    if (q.dalsi())
        for (int i = 0; i < q.pocetSloupcu(); ++i) radek.insert(q.jmenoSloupce(i), q.hodnota(i));
    q.zavrit();
    tr.commit();
    return radek;
}

// The filter a print hands over: one record, or the whole list.
QString filtr(const Pripad& p, const Data& d)
{
    // The text goes in as the first WHERE clause of the print. Reports 51–54 and 61–62 print from
    // one invoice, here the one with the QR code. 71–73 and 301–305 take record 1, the only
    // accompanying list and preprint set that vlozitData stores. Every other report gets no
    // filter.
    switch (p.cislo) {
    case 51: case 52: case 53: case 54: case 61: case 62:
        return QStringLiteral(" WHERE ID =%1 ").arg(d.fakturaQr);
    case 71: case 72: case 73: case 301: case 302: case 303: case 304: case 305:
        return QStringLiteral(" WHERE ID =1 ");
    default:
        return {};
    }
}

// The preview of a run: the report laid out to a PDF file. Every text that
// would not show whole in its object (cut at an edge) is noted as
// "object: text".
class DoPdf : public sestavy::SpoustecSestavy {
public:
    // Receives the finished report where the program would open its preview.
    explicit DoPdf(QString cesta) : m_cesta(std::move(cesta)) {}
    void nahled(sestavy::Sestava& s) override
    {
        // exportovatPdf writes the file and returns the page count. The report is then laid out
        // once more, only to test each placed text against its object. Each text that does not fit
        // is recorded with the object's name and size in millimetres.
        stran = s.exportovatPdf(m_cesta);
        const sestavy::Vystup v = sestavy::rozvrhnout(s.data(), *s.data().sablona);
        for (const sestavy::StrankaVystupu& st : v.stranky)
            for (const sestavy::PrvekStranky& pr : st.prvky)
                if (!sestavy::textSeVejde(pr))
                    orezane << QStringLiteral("%1 (%2 × %3 mm): %4").arg(pr.objekt->nazev).arg(pr.mm.width()).arg(pr.mm.height()).arg(pr.text);
    }
    // Printing to a printer or opening the editor fails the test, because a template run by a test
    // must end in the preview.
    void tisk(sestavy::Sestava&, const QString&) override { ADD_FAILURE() << "printed to a printer"; }
    void navrh(sestavy::Sestava&, UlozitSablonu) override { ADD_FAILURE() << "opened the template editor"; }
    // Stays -1 when nahled never runs, which vytisknout reports as nothing printed.
    int stran = -1;
    QStringList orezane;

private:
    QString m_cesta;
};

// ---- tools that read the output back ---------------------------------------

QString spustit(const QString& program, const QStringList& argumenty, int* kod = nullptr)
{
    // Runs a tool with a two-minute limit. If kod is given, the exit code is handed back for the
    // caller to judge. Without it, any non-zero code fails the test with the tool's error output.
    // Either way, standard output comes back decoded as UTF-8.
    QProcess pr;
    pr.start(program, argumenty);
    if (!pr.waitForFinished(120000)) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    if (kod) *kod = pr.exitCode();
    else if (pr.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << pr.readAllStandardError().toStdString();
    return QString::fromUtf8(pr.readAllStandardOutput());
}

QStringList textPdf(const QString& pdf)
{
    // pdftotext -layout keeps columns apart with blanks and ends each page with a form feed.
    // Splitting at \f therefore leaves an empty piece after the last page, and dropping it makes
    // the list size equal to the page count: "A\fB\f" gives A and B.
    QStringList stranky = spustit("pdftotext", {"-layout", pdf, "-"}).split(u'\f');
    if (!stranky.isEmpty() && stranky.last().trimmed().isEmpty()) stranky.removeLast();
    return stranky;
}

// The QR codes of the first page, one text each.
QStringList qrKody(const QString& pdf, const QString& slozka)
{
    // Only page 1 is rendered, at 200 dpi. With -singlefile the output is exactly <base>.png,
    // without a page suffix, which is the name passed to zbarimg.
    const QString zaklad = QDir(slozka).filePath(QFileInfo(pdf).completeBaseName() + "_qr");
    spustit("pdftoppm", {"-png", "-r", "200", "-f", "1", "-l", "1", "-singlefile", pdf, zaklad});
    int kod = 0;
    // Every symbology is disabled and QR alone is enabled. --raw prints only each code's data, one
    // line per code.
    const QString vystup = spustit("zbarimg", {"--raw", "-q", "-Sdisable", "-Sqrcode.enable", zaklad + ".png"}, &kod);
    // zbarimg: 0 found, 4 nothing found.
    EXPECT_TRUE(kod == 0 || kod == 4) << "zbarimg exit code " << kod;
    return vystup.split(u'\n', Qt::SkipEmptyParts);
}

// The engine's display of an amount by a template's mask.
QString castka(const QVariant& v, const char* maska = "### ##0.00")
{
    // Formats with the engine's own mask code, so expected values follow the template's display.
    // The recapitulation test expects them to match printed figures such as 7 249,20, and the mask
    // "### ##0.00 Kč" adds the currency.
    return sestavy::formatovatCislo(v, QString::fromUtf8(maska));
}

// ---- the fixture: one database for all templates ---------------------------

class DodaneSablony : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One database serves the whole suite: it is created, connected and filled once, and the
        // statics keep it for every test. A test that adds an invoice therefore deletes it again,
        // keeping the three invoices that the page and export tests count on.
        s_db = new TestDb;
        s_spojeni = s_db->pripojit().release();
        s_databaze = new Databaze(*s_spojeni);
        s_data = vlozitData(*s_databaze);
        const QString snimky = qEnvironmentVariable("KORBATO_SNIMKY");
        if (!snimky.isEmpty()) QDir().mkpath(snimky);
    }
    static void TearDownTestSuite()
    {
        // Released in reverse order of creation: the Databaze over the connection first, the test
        // database last.
        delete s_databaze;
        delete s_spojeni;
        delete s_db;
    }

    // The print context of the program over the test database and the
    // Reports folder of the sources; overview 100 takes the rows with a
    // packaging volume, 101 all rows, both for March 2024.
    static KontextTisku kontext(DoPdf& pdf)
    {
        // k holds pointers to the suite's connection and to pdf, so it must not outlive the
        // caller's DoPdf.
        KontextTisku k;
        k.spojeni = s_spojeni;
        k.slozkaSestav = kSlozkaSestav;
        TGlobalParamInfo parametry;
        // Reads the global parameters of record 1, which vlozitFirmu filled, to get the issuing
        // firm's details.
        EXPECT_TRUE(NacistGlobalniParametry(*s_databaze, QStringLiteral("1"), parametry));
        k.subjekt = NacistUdajeSubjektu(*s_databaze, parametry);
        // The period is dd.MM.yyyy text covering March 2024, which holds the stock and cash
        // movements the overview sums check; February's movements fall before it.
        k.vyber.DatumOd = QStringLiteral("01.03.2024");
        k.vyber.DatumDo = QStringLiteral("31.03.2024");
        k.spoustec = &pdf;
        // The overview choice asked for by reports 100 and 101: 1 for 100, 0 for any other number.
        k.volbaPrehledu = [](int cislo) { return cislo == 100 ? 1 : 0; };
        return k;
    }

    // Prints the template to PDF as the program does; with KORBATO_SNIMKY
    // also its pages as PNG. Returns the number of pages.
    int vytisknout(const Pripad& p, const QString& w, const QString& pdf)
    {
        // The context points at this DoPdf only for the length of this call.
        DoPdf spoustec(pdf);
        KontextTisku k = kontext(spoustec);
        const QString cesta = kSlozkaSestav + QString::fromLatin1(p.sablona);
        QStringList nactene;
        // Records every template the run loads. The check below expects exactly one, the case's
        // own, so a report number that loads another template, or loads twice, fails.
        k.priNacteniSablony = [&nactene](const QString& c) { nactene << c; };
        // Numbered reports go through ProvedTiskReportu, the program's print dispatch, with the
        // filter passed as SQL_WHERE_1.
        if (p.cislo) {
            rInfoPrintReport report;
            report.IDReport = p.cislo;
            report.ReportNameForPrinter = QString::fromLatin1(p.nazev);
            rSQL_String sql;
            sql.SQL_WHERE_1 = w;
            ProvedTiskReportu(report, sql, k);
        } else {
            // A label window: its rows as "Vazenak", the report variables and the issuer.
            std::unique_ptr<sestavy::Sestava> s = NovaSestava(k);
            NacistSablonuTisku(*s, cesta, k);
            // The label rows come from the case's own query over the shared connection, under the
            // data set name the label templates read.
            s->pridatDotaz(QStringLiteral("Vazenak"), *s_spojeni, QString::fromLatin1(p.stitky));
            NastavPromenneReportu(*s, k.subjekt, k.vyber);
            // The issuer is filled from the same firm details as the report variables.
            rVystavceInfo vystavce;
            vystavce.VystavceID = 1;
            vystavce.VystavceObchodniJmeno = k.subjekt.ObchodniJmeno;
            vystavce.VystavceUlice = k.subjekt.Ulice;
            vystavce.VystavceObec = k.subjekt.Obec;
            vystavce.VystavcePSC = k.subjekt.PSC;
            vystavce.VystavceICO = k.subjekt.ICO;
            vystavce.VystavceDIC = k.subjekt.DIC;
            NastavPromenneVystavce(*s, vystavce);
            RunReport1(*s, k);
        }
        EXPECT_EQ(nactene, QStringList{cesta});
        EXPECT_GE(spoustec.stran, 0) << "nothing was printed";
        // Kept for the test: the texts that did not fit their objects in the last print.
        m_orezane = spoustec.orezane;
        const QString snimky = qEnvironmentVariable("KORBATO_SNIMKY");
        if (!snimky.isEmpty() && spoustec.stran > 0) {
            const QString zaklad = QDir(snimky).filePath(QFileInfo(pdf).completeBaseName());
            // PNG pages are written at 70 dpi under the PDF's base name. The earlier copy is
            // removed first because QFile::copy does not overwrite an existing file.
            spustit("pdftoppm", {"-png", "-r", "70", pdf, zaklad});
            QFile::remove(zaklad + ".pdf");
            QFile::copy(pdf, zaklad + ".pdf");
        }
        return spoustec.stran;
    }

    // A head column of an invoice as the view gives it.
    static QVariant sloupecFaktury(int id, const QString& sloupec)
    {
        // Each call runs its own query, so a value just changed in the database shows at once. A
        // missing column gives an invalid QVariant.
        return prvniRadek(*s_spojeni, QStringLiteral("SELECT * FROM VIEW_FAKTURA_HEAD WHERE ID = %1").arg(id)).value(sloupec);
    }

    // Suite-wide state set in SetUpTestSuite; being inline statics, they need no out-of-class
    // definition.
    static inline TestDb* s_db = nullptr;
    static inline fb::Spojeni* s_spojeni = nullptr;
    static inline Databaze* s_databaze = nullptr;
    static inline Data s_data;
    // A fresh temporary folder per test, removed along with it, for the PDFs and images the test
    // writes.
    QTemporaryDir m_dir;
    QStringList m_orezane;   // the texts of the last print that did not fit their objects
};

// Adds the Pripad parameter to the shared fixture, so every case prints from the one database.
class KazdaSablona : public DodaneSablony, public ::testing::WithParamInterface<Pripad> {};

TEST_P(KazdaSablona, LoadsAndPrintsItsData)
{
    const Pripad& p = GetParam();
    const QString pdf = m_dir.filePath(QString::fromLatin1(p.nazev) + ".pdf");
    int stran = 0;
    // Catching these two types turns a template or database error into a failure carrying its
    // message, rather than an unknown exception ending the test.
    try {
        stran = vytisknout(p, filtr(p, s_data), pdf);
    } catch (const sestavy::ChybaSablony& e) {
        FAIL() << e.zprava().toStdString();
    } catch (const fb::ChybaDatabaze& e) {
        FAIL() << e.what();
    }
    ASSERT_GT(stran, 0);
    // The data of every case fit one page (one sheet of labels): a second page
    // means a band or a label sheet that overflows its paper.
    EXPECT_EQ(stran, 1);
    const QStringList text = textPdf(pdf);
    // The extracted pages must match the engine's count; textPdf's dropping of the empty piece
    // after the last form feed makes this comparison possible.
    ASSERT_EQ(text.size(), stran);
    // What the invoice forms print from an invoice shows whole: nothing cut
    // at the edge of its box.
    if (p.cislo >= 51 && p.cislo <= 54) EXPECT_TRUE(m_orezane.isEmpty()) << m_orezane.join("\n").toStdString();
    // No expression printed raw and no unreadable characters.
    const QString vse = text.join(u'\n');
    // U+FFFD is the Unicode replacement character; any occurrence of it in the extracted text
    // fails the case.
    EXPECT_FALSE(vse.contains(u'\uFFFD')) << vse.toStdString();
    EXPECT_FALSE(vse.contains(QStringLiteral("[FakturaHlavicka"))) << vse.toStdString();
}

// Test names come from nazev, which must be unique and made of letters and digits for GoogleTest
// to accept them.
INSTANTIATE_TEST_SUITE_P(Reports, KazdaSablona, ::testing::ValuesIn(kPripady),
                         [](const ::testing::TestParamInfo<Pripad>& i) { return std::string(i.param.nazev); });

const Pripad& pripad(int cislo)
{
    // Returns the first case with this number. Label sheets all have 0, so they are looked up by
    // name. An unknown value throws, and GoogleTest reports that as a failed test.
    for (const Pripad& p : kPripady)
        if (p.cislo == cislo) return p;
    throw std::logic_error("no such report");
}

const Pripad& pripad(const char* nazev)
{
    for (const Pripad& p : kPripady)
        if (qstrcmp(p.nazev, nazev) == 0) return p;
    throw std::logic_error("no such template");
}

// A line of the PDF's text holding exactly these cells, in this order.
QRegularExpression radekTabulky(const QStringList& bunky)
{
    // Each cell is escaped so "21 %" or "9 500,00 Kč" match literally. Cells are joined by \s+ and
    // anchored per line, so {"Celkem", "8 771,53"} matches "  Celkem    8 771,53  " but not a line
    // holding a third value.
    QStringList casti;
    for (const QString& b : bunky) casti << QRegularExpression::escape(b);
    return QRegularExpression(QStringLiteral("^\\s*") + casti.join(QStringLiteral("\\s+")) + QStringLiteral("\\s*$"),
                              QRegularExpression::MultilineOption);
}

TEST_F(DodaneSablony, InvoiceShowsItsNumberRecapitulationPerRateAndTotal)
{
    const int id = s_data.fakturaQr;
    const QString pdf = m_dir.filePath("faktura51.pdf");
    ASSERT_EQ(vytisknout(pripad(51), QStringLiteral(" WHERE ID =%1 ").arg(id), pdf), 1);
    const QString text = textPdf(pdf).join(u'\n');

    // The head's totals are the computation of the saved rows: 21 % over
    // 24 × 189,00 less 5 % and 12 × 245,00; 12 % over 10 × 65,00.
    auto presne = [&](const char* sloupec) { return sloupecFaktury(id, sloupec).value<Decimal>().toString(); };
    // Decimal strings keep four places. 24 × 189,00 less 5 % is 4 309,20; adding 12 × 245,00 gives
    // 7 249,20, whose 21 % is 1 522,332. 10 × 65,00 is 650,00, with 78,00 at 12 %.
    EXPECT_EQ(presne("KC_ZAKLAD_ZAKL"), "7249.2000");
    EXPECT_EQ(presne("KC_DPH_ZAKL"), "1522.3320");
    EXPECT_EQ(presne("KC_ZAKLAD_SNIZ_1"), "650.0000");
    EXPECT_EQ(presne("KC_DPH_SNIZ_1"), "78.0000");
    // The parts add up to 9 499,532, while the saved total is 9 500,0000, so the head keeps a
    // rounded amount due.
    EXPECT_EQ(presne("KC_CELKEM"), "9500.0000");

    // The recapitulation: a line per rate with the head's base, VAT and total
    // at that rate, and the line of the totals.
    const struct {
        const char* popis;
        QStringList bunky;
    } rekapitulace[] = {
        {"basic rate", {sloupecFaktury(id, "DPH_SAZBA_ZAKL").toString() + " %", castka(sloupecFaktury(id, "KC_ZAKLAD_ZAKL")),
                        castka(sloupecFaktury(id, "KC_DPH_ZAKL")), castka(sloupecFaktury(id, "KC_CELKEM_V_ZAKLAD_SAZBE"))}},
        {"first reduced rate", {sloupecFaktury(id, "DPH_SAZBA_SNIZ_1").toString() + " %", castka(sloupecFaktury(id, "KC_ZAKLAD_SNIZ_1")),
                                castka(sloupecFaktury(id, "KC_DPH_SNIZ_1")), castka(sloupecFaktury(id, "KC_CELKEM_V_SNIZ_SAZBE_1"))}},
        {"totals", {"Celkem", castka(sloupecFaktury(id, "KC_CELKEM_BEZ_DPH")), castka(sloupecFaktury(id, "KC_CELKEM_DPH")),
                    "9 499,53"}},
        {"rounding", {QStringLiteral("Zaokrouhlení"), castka(sloupecFaktury(id, "KC_ZAOKROUHLENI"))}},
        {"amount due", {QStringLiteral("Celkem k úhradě"), castka(sloupecFaktury(id, "KC_CELKEM"), "### ##0.00 Kč")}},
    };
    // Each expected line must appear as a whole line of the layout text, with its cells in order.
    // The totals line expects 9 499,53, the sum before rounding, beside the base 7 899,20 and the
    // VAT 1 600,33.
    for (const auto& r : rekapitulace)
        EXPECT_TRUE(radekTabulky(r.bunky).match(text).hasMatch())
            << r.popis << ": " << r.bunky.join(" | ").toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(sloupecFaktury(id, "DPH_SAZBA_ZAKL").toString(), "21");
    EXPECT_EQ(sloupecFaktury(id, "DPH_SAZBA_SNIZ_1").toString(), "12");

    struct Ocekavane {
        const char* popis;
        QString text;
    };
    const Ocekavane ocekavane[] = {
        {"invoice number", "FV2024/0042"},
        {"customer", QStringLiteral("Vinotéka U Tří korunek s.r.o.")},
        {"supplier", QStringLiteral("Vinařství Šťastný s.r.o.")},
        {"variable symbol", "20240042"},
        {"due date", "19.03.2024"},
        {"issued by", QStringLiteral("Doklad vystavil: Jana Nováková")},
    };
    // Plain substring tests, because these values may sit anywhere on the page.
    for (const Ocekavane& o : ocekavane)
        EXPECT_TRUE(text.contains(o.text)) << o.popis << ": " << o.text.toStdString() << "\n" << text.toStdString();
    // The displayed figures themselves, so that a wrong mask cannot pass.
    for (const char* t : {"7 249,20", "1 522,33", "8 771,53", "728,00", "9 500,00 Kč", "0,47"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    // No line for a rate the invoice does not use.
    EXPECT_FALSE(text.contains(QStringLiteral("10 %"))) << text.toStdString();
    // 10 % is the second reduced rate that vlozitFirmu stores and no row uses. A line holding
    // nothing but "0 %" would be a recapitulation line for an empty rate.
    EXPECT_FALSE(radekTabulky({"0 %"}).match(text).hasMatch()) << text.toStdString();
}

TEST_F(DodaneSablony, InvoiceQrCodeIsTheShortPaymentDescriptor)
{
    const QString pdf = m_dir.filePath("faktura_qr.pdf");
    vytisknout(pripad(51), QStringLiteral(" WHERE ID =%1 ").arg(s_data.fakturaQr), pdf);
    const QStringList kody = qrKody(pdf, m_dir.path());
    ASSERT_EQ(kody.size(), 1) << kody.join(" | ").toStdString();
    // The expected code carries kIban without its blanks, the amount with a dot and two places,
    // the variable symbol, the due date as yyyyMMdd and the invoice number.
    EXPECT_EQ(kody[0], QStringLiteral("SPD*1.0*ACC:CZ1801000000000123456789*AM:9500.00*CC:CZK*X-VS:20240042"
                                      "*DT:20240319*MSG:FV2024/0042"));
}

// A Czech account entered as number and bank code, saved through the normal
// save of the account, carries the QR payment: every form's code decodes to
// the same text as with the IBAN typed by hand.
TEST_F(DodaneSablony, QrCodeFromAnAccountNumberIsTheSameAsFromATypedIban)
{
    // Saves a bank account through the account's own steps. PripravitBankovniUcet returns an error
    // text when it rejects the record; then the key is assigned and the record stored. Returns the
    // new ID.
    auto ulozitUcet = [](const char* zkratka, const char* cislo, const char* kod, const char* iban) {
        MemTable m = MemTable::proTabulku(QStringLiteral("C_BANKOVNI_UCTY"));
        m.otevrit();
        m.pridat();
        m.nastavit("ZKRATKA_BU", zkratka);
        m.nastavit("CISLO_BU", cislo);
        m.nastavit("KOD_BU", kod);
        if (iban) m.nastavit("IBAN_BU", iban);
        m.ulozit();
        const auto chyba = PripravitBankovniUcet(m);
        EXPECT_FALSE(chyba.has_value()) << chyba->toStdString();
        PriraditKlic(*s_databaze, m, QStringLiteral("C_BANKOVNI_UCTY"));
        s_databaze->UlozitZaznam(m, QStringLiteral("C_BANKOVNI_UCTY"));
        return m.hodnota("ID").toInt();
    };
    // One account has only number and bank code, the other the IBAN typed with blanks; both must
    // produce the same ACC in the code.
    const int zCisla = ulozitUcet("FIO", "2501234568", "2010", nullptr);
    const int napsany = ulozitUcet("FIO2", "2501234568", "2010", "CZ46 2010 0000 0025 0123 4568");
    // 6 × 245,00 is 1 470,00, or 1 778,70 with 21 % VAT. The expected code carries AM:1779.00, the
    // rounded amount due.
    const int id = ulozitFakturu(*s_databaze, "FV2024/0048", zCisla, kKorunky, {
        {"Pálava 2022, výběr z hroznů, polosladké, 0,75 l", nullptr, "6", "ks", "245.00", 0, 21},
    });
    const QString ocekavany = QStringLiteral("SPD*1.0*ACC:CZ4620100000002501234568*AM:1779.00*CC:CZK*X-VS:20240048"
                                             "*DT:20240319*MSG:FV2024/0048");
    for (int cislo : {51, 52, 53, 54}) {
        SCOPED_TRACE(cislo);
        QStringList kody;
        for (int ucet : {zCisla, napsany}) {
            // The same invoice is switched to each account before printing, so the account is the
            // only thing that differs between the two codes.
            s_databaze->ProvestPrikaz(QStringLiteral("UPDATE FAKTURA_HEAD SET ID_BANKOVNI_UCET = %1 WHERE ID = %2").arg(ucet).arg(id));
            const QString pdf = m_dir.filePath(QStringLiteral("qr_ucet_%1_%2.pdf").arg(cislo).arg(ucet));
            ASSERT_EQ(vytisknout(pripad(cislo), QStringLiteral(" WHERE ID =%1 ").arg(id), pdf), 1);
            const QStringList qr = qrKody(pdf, m_dir.path());
            ASSERT_EQ(qr.size(), 1) << "account " << ucet;
            kody << qr.first();
        }
        EXPECT_EQ(kody[0], ocekavany);
        EXPECT_EQ(kody[1], kody[0]);
    }
    // Deleting the invoice keeps the selection of all invoices at the three that the page and
    // export tests expect; the two accounts stay in the database.
    s_databaze->ProvestPrikaz(QStringLiteral("EXECUTE PROCEDURE FAKTURA_HEAD_DEL %1").arg(id));
}

TEST_F(DodaneSablony, NoQrCodeWithoutAnAccountOrAnAmountDue)
{
    struct Bez {
        const char* popis;
        int id;
    };
    // Both invoices are printed with every invoice form, and none of those prints may show a code
    // or its caption.
    for (const Bez& b : {Bez{"total 0", s_data.fakturaNula}, Bez{"no bank account", s_data.fakturaBezUctu}}) {
        for (int cislo : {51, 52, 53, 54}) {
            SCOPED_TRACE(QStringLiteral("%1, report %2").arg(QString::fromUtf8(b.popis)).arg(cislo).toStdString());
            const QString pdf = m_dir.filePath(QStringLiteral("bez_qr_%1_%2.pdf").arg(b.id).arg(cislo));
            ASSERT_GT(vytisknout(pripad(cislo), QStringLiteral(" WHERE ID =%1 ").arg(b.id), pdf), 0);
            EXPECT_TRUE(qrKody(pdf, m_dir.path()).isEmpty());
            EXPECT_FALSE(textPdf(pdf).join(u'\n').contains(QStringLiteral("QR Platba")));
        }
    }
}

// The PDF's text with every run of blanks as one space, lines kept.
QString jednoduchyText(const QString& pdfText)
{
    // QString::simplified trims each line and turns every run of whitespace into one space, so
    // layout columns read as words: "  24   lahev    189,00" becomes "24 lahev 189,00".
    QStringList radky;
    for (const QString& r : pdfText.split(u'\n')) radky << r.simplified();
    return radky.join(u'\n');
}

// Values taken from the address book and the bank account print whole on
// every form: the twelve-character DIČ, the IBAN in its groups, the unit, the
// longest street and town the address book holds.
TEST_F(DodaneSablony, InvoiceFormsPrintEveryValueWhole)
{
    // An invoice for the customer with the longest street and town; it is deleted at the end of
    // the test.
    const int dlouha = ulozitFakturu(*s_databaze, "FV2024/0046", 1, kDruzstvo, {
        {"Veltlínské zelené 2023, kabinetní víno, suché, 0,75 l", nullptr, "36", "lahev", "139.00", 0, 21},
    });
    const struct {
        int id;
        QStringList hodnoty;
    } faktury[] = {
        {s_data.fakturaQr, {"DIČ: CZ7103192745", "IČ: 71031927", QString::fromUtf8(kIban), "24 lahev", "Náměstí Svobody 15"}},
        {dlouha, {QString::fromUtf8(kDruzstvo.ulice), QString::fromUtf8(kDruzstvo.obec), "36 lahev", QString::fromUtf8(kIban)}},
    };
    // For every invoice form, both the cut-text list and the simplified text are checked, so a
    // value must neither overflow its box nor be missing.
    for (const auto& f : faktury) {
        for (int cislo : {51, 52, 53, 54}) {
            SCOPED_TRACE(QStringLiteral("invoice %1, report %2").arg(f.id).arg(cislo).toStdString());
            const QString pdf = m_dir.filePath(QStringLiteral("cele_%1_%2.pdf").arg(f.id).arg(cislo));
            ASSERT_EQ(vytisknout(pripad(cislo), QStringLiteral(" WHERE ID =%1 ").arg(f.id), pdf), 1);
            EXPECT_TRUE(m_orezane.isEmpty()) << m_orezane.join("\n").toStdString();
            const QString text = jednoduchyText(textPdf(pdf).join(u'\n'));
            for (const QString& h : f.hodnoty) EXPECT_TRUE(text.contains(h)) << h.toStdString() << "\n" << text.toStdString();
        }
    }
    // The accompanying documents printed from the invoice cut nothing of it
    // either (a long address may take more lines there).
    for (int cislo : {61, 62}) {
        SCOPED_TRACE(cislo);
        const QString pdf = m_dir.filePath(QStringLiteral("cele_%1_%2.pdf").arg(dlouha).arg(cislo));
        // More than zero pages is enough here, since a long address may push these forms onto a
        // second page.
        ASSERT_GT(vytisknout(pripad(cislo), QStringLiteral(" WHERE ID =%1 ").arg(dlouha), pdf), 0);
        EXPECT_TRUE(m_orezane.isEmpty()) << m_orezane.join("\n").toStdString();
    }
    s_databaze->ProvestPrikaz(QStringLiteral("EXECUTE PROCEDURE FAKTURA_HEAD_DEL %1").arg(dlouha));
}

// The discounted row adds up on every invoice form, the advance invoice too:
// 24 × 189,00 less 5 % is 4 309,20 without VAT, with 904,93 of VAT 5 214,13
// (never a rounded unit price with VAT that multiplies out to another total).
TEST_F(DodaneSablony, EveryInvoiceFormShowsTheRowDiscountAndMultipliesOut)
{
    for (int cislo : {51, 52, 53, 54}) {
        SCOPED_TRACE(cislo);
        const QString pdf = m_dir.filePath(QStringLiteral("sleva_%1.pdf").arg(cislo));
        ASSERT_EQ(vytisknout(pripad(cislo), QStringLiteral(" WHERE ID =%1 ").arg(s_data.fakturaQr), pdf), 1);
        const QString text = jednoduchyText(textPdf(pdf).join(u'\n'));
        // After simplification, the row reads quantity, unit, unit price, discount 5 and rate 21.
        // It then shows 4 309,20 without VAT, 904,93 of VAT (21 % of 4 309,20 is 904,932) and 5
        // 214,13.
        EXPECT_TRUE(text.contains(QStringLiteral("24 lahev 189,00 5 21 4 309,20 904,93 5 214,13"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Sleva"))) << text.toStdString();
    }
}

// A reverse-charge invoice states the base and "Daň odvede zákazník"; the
// supplier states neither a rate nor an amount of tax (no "21 %" line with
// 0,00 in the recapitulation, no rate or tax in the rows).
TEST_F(DodaneSablony, ReverseChargeInvoiceStatesTheBaseWithoutRateOrTax)
{
    // Saved with the reverse-charge flag. 120 × 139,00 is 16 680,00, and 60 × 189,00 = 11 340,00
    // less 10 % is 10 206,00.
    const int id = ulozitFakturu(*s_databaze, "FV2024/0045", 1, kKorunky, {
        {"Frankovka 2021, jakostní víno, 0,75 l", nullptr, "120", "lahev", "139.00", 0, 21},
        {"Ryzlink rýnský 2021, pozdní sběr, suché, 0,75 l", nullptr, "60", "lahev", "189.00", 10, 21},
    }, true);
    // 120 × 139,00 + 60 × 189,00 less 10 %: the base 26 886,00, no tax.
    EXPECT_EQ(sloupecFaktury(id, "KC_CELKEM_BEZ_DPH").value<Decimal>().toString(), "26886.0000");
    EXPECT_TRUE(sloupecFaktury(id, "KC_CELKEM_DPH").value<Decimal>().isZero());
    // Forms 51 to 53 are checked. Their rows must show price and base without rate or tax, and the
    // wanted and unwanted phrases are tested on the simplified text.
    for (int cislo : {51, 52, 53}) {
        SCOPED_TRACE(cislo);
        const QString pdf = m_dir.filePath(QStringLiteral("prenesena_%1.pdf").arg(cislo));
        ASSERT_EQ(vytisknout(pripad(cislo), QStringLiteral(" WHERE ID =%1 ").arg(id), pdf), 1);
        const QString text = jednoduchyText(textPdf(pdf).join(u'\n'));
        for (const char* ma : {"Daň odvede zákazník", "Režim přenesení daňové povinnosti", "Základ daně 26 886,00",
                               "120 lahev 139,00 16 680,00 16 680,00", "60 lahev 189,00 10 10 206,00 10 206,00",
                               "26 886,00 Kč"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(ma))) << ma << "\n" << text.toStdString();
        for (const char* nema : {"Rekapitulace DPH", "21 %", "DPH %", "DPH celkem", "Celkem 26 886,00 0,00"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(nema))) << nema << "\n" << text.toStdString();
    }
    s_databaze->ProvestPrikaz(QStringLiteral("EXECUTE PROCEDURE FAKTURA_HEAD_DEL %1").arg(id));
}

// A firm or a customer without IČ and DIČ prints neither caption.
TEST_F(DodaneSablony, EmptyIdentityValuesPrintNoCaption)
{
    struct Vratit {
        // Puts the firm's IČ and DIČ back when the test leaves, even when an ASSERT returns early,
        // so the shared database is not left without them.
        ~Vratit() { s_databaze->ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_ICO = '27485621', IU_DIC = 'CZ27485621' WHERE ID = 1"); }
    } vratit;
    // IČ becomes NULL and DIČ an empty string, so both kinds of empty value are covered. The
    // customer of the account-less invoice printed below has neither value either.
    s_databaze->ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_ICO = NULL, IU_DIC = '' WHERE ID = 1");
    for (int cislo : {51, 52, 53, 54, 61, 62}) {
        SCOPED_TRACE(cislo);
        const QString pdf = m_dir.filePath(QStringLiteral("bez_ic_%1.pdf").arg(cislo));
        ASSERT_EQ(vytisknout(pripad(cislo), QStringLiteral(" WHERE ID =%1 ").arg(s_data.fakturaBezUctu), pdf), 1);
        const QString text = textPdf(pdf).join(u'\n');
        EXPECT_FALSE(text.contains(QStringLiteral("IČ:"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Čermáková"))) << text.toStdString();   // the customer is printed
    }
    // Restored here already because the second half needs the values printed; the guard writes the
    // same values again when the test leaves.
    s_databaze->ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_ICO = '27485621', IU_DIC = 'CZ27485621' WHERE ID = 1");
    // With the values the captions are there.
    const QString pdf = m_dir.filePath("s_ic.pdf");
    ASSERT_EQ(vytisknout(pripad(51), QStringLiteral(" WHERE ID =%1 ").arg(s_data.fakturaQr), pdf), 1);
    const QString text = jednoduchyText(textPdf(pdf).join(u'\n'));
    // Once set, firm and customer each show both captions with their values.
    EXPECT_TRUE(text.contains(QStringLiteral("IČ: 27485621 DIČ: CZ27485621"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("IČ: 71031927 DIČ: CZ7103192745"))) << text.toStdString();
}

TEST_F(DodaneSablony, AnInvoiceWithoutRowsStillShowsItsTotal)
{
    // A head inserted directly, with no rows. The procedure then computes its totals, and every
    // form must still print a total of 0,00 Kč.
    s_databaze->ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, CISLO_FAKTURA, VAR_SYMBOL, DATUM_VYSTAVENI, DATUM_SPLATNOST) "
                              "VALUES (9001, 'FV2024/0099', '20240099', '2024-03-05', '2024-03-19')");
    s_databaze->ProvestPrikaz("EXECUTE PROCEDURE AKTUALIZACE_CENY_FAKTURY 9001");
    for (int cislo : {51, 52, 53, 54}) {
        SCOPED_TRACE(cislo);
        const QString pdf = m_dir.filePath(QStringLiteral("bez_radku_%1.pdf").arg(cislo));
        ASSERT_EQ(vytisknout(pripad(cislo), QStringLiteral(" WHERE ID =9001 "), pdf), 1);
        const QString text = textPdf(pdf).join(u'\n');
        EXPECT_TRUE(text.contains(QStringLiteral("FV2024/0099")));
        EXPECT_TRUE(text.contains(QStringLiteral("0,00 Kč"))) << text.toStdString();
    }
    s_databaze->ProvestPrikaz("EXECUTE PROCEDURE FAKTURA_HEAD_DEL 9001");
}

TEST_F(DodaneSablony, EveryInvoiceOfTheSelectionStartsItsOwnPage)
{
    const QString pdf = m_dir.filePath("vsechny.pdf");
    // An empty filter prints every invoice, which is the three from vlozitData, since each test
    // that adds one deletes it again.
    ASSERT_EQ(vytisknout(pripad(51), QString(), pdf), 3);
    const QStringList stranky = textPdf(pdf);
    ASSERT_EQ(stranky.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(stranky[i].contains(QStringLiteral("FV2024/004%1").arg(i + 2))) << stranky[i].toStdString();
    // Page 3 is FV2024/0044. It must carry no rows of the first invoice, and its amount due is 1
    // 154,00 Kč.
    EXPECT_FALSE(stranky[2].contains(QStringLiteral("Ryzlink")));
    EXPECT_TRUE(stranky[2].contains(QStringLiteral("1 154,00 Kč"))) << stranky[2].toStdString();
}

// The sums the overviews compute over their rows, and rows they must leave out.
TEST_F(DodaneSablony, OverviewsSumTheirRows)
{
    const struct {
        const char* sablona;
        QStringList obsahuje;
        QStringList neobsahuje;
    } pripady[] = {
        // Income 3 450 + 5 000 + 1 870 + 1 154, expense 1 289,50 + 2 420.
        {"PokladniKniha", {"Součet za 02/2024", "Součet za 03/2024", "8 024,00", "11 474,00", "3 709,50", "7 764,50 Kč"}, {}},
        // FV2024/0042 paid 5 000 of 9 500; FV2024/0044 paid in full.
        {"Saldokonto", {"4 500,00", "částečně uhrazeno", "10 654,00", "6 154,00"}, {"přeplatek"}},
        // The journal by its first day: the entry without an article first.
        {"ExpedicniDenik", {"Vzorky pro degustaci", "Veltlín zelený 2023 / pozdní sběr", "LV", "Velkoobchod Brno", "Počet záznamů: 2"}, {}},
        // Litres: opening 225 + 360 + 300, receipts 240 × 0,75, issues 45 + 63 + 120.
        {"PrehledLitry", {"885,00", "180,00", "228,00", "837,00"}, {QStringLiteral("Dárková taška")}},
        {"PrehledKusy", {QStringLiteral("Dárková taška papírová"), "165", "480", "396"}, {}},
        // Bottles and kegs: 12 × 245 + 24 × 189 + 36 × 139 + 2 × 1 800 + 4 × 2 400.
        {"Predtisk02", {"25 680,00 Kč", "78"}, {QStringLiteral("Rulandské šedé")}},
        {"Predtisk03", {QStringLiteral("Balení: Láhev"), QStringLiteral("Balení: KEG"), "72"}, {}},
        {"KegDistribuce", {"13 200,00 Kč", "Frankovka 2022, KEG 20 l"}, {QStringLiteral("Pálava")}},
    };
    // Each overview prints with the filter that filtr gives it: the cash book, balance and journal
    // take their whole lists, and the preprints take record 1.
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.sablona);
        const Pripad& p = pripad(c.sablona);
        const QString pdf = m_dir.filePath(QStringLiteral("soucty_%1.pdf").arg(QString::fromLatin1(p.nazev)));
        ASSERT_GT(vytisknout(p, filtr(p, s_data), pdf), 0);
        const QString text = textPdf(pdf).join(u'\n');
        for (const QString& t : c.obsahuje) EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        for (const QString& t : c.neobsahuje) EXPECT_FALSE(text.contains(t)) << t.toStdString();
    }
}

TEST_F(DodaneSablony, AccompanyingListFormShowsEveryBox)
{
    // Values from the PRUVODNI_LIST record of vlozitData. A date saved in ISO form must print as
    // dd.MM.yyyy, and box 15 must print its place and date together.
    const char* const boxy[] = {
        "Vinařství Šťastný s.r.o.", "PL-2024-007", "Celní úřad pro Jihomoravský kraj", "DIČ: CZ04512387",
        "Vlastní přeprava odesílatele", "1BF 2345", "ÚKZÚZ 2024/117", "06.03.2024", "Náměstí Svobody 15",
        "Víno s CHOP Morava", "2204 21 79", "37 l vína", "212 kg", "168 kg", "9 500,00 Kč", "CZ-2024-0117",
        "Ing. Petr Šťastný", "Velké Pavlovice, 06.03.2024",
    };
    for (const char* sablona : {"PruvodniList01", "PruvodniList02"}) {
        SCOPED_TRACE(sablona);
        const Pripad& p = pripad(sablona);
        const QString pdf = m_dir.filePath(QStringLiteral("boxy_%1.pdf").arg(QString::fromLatin1(p.nazev)));
        ASSERT_EQ(vytisknout(p, filtr(p, s_data), pdf), 1);
        const QString text = textPdf(pdf).join(u'\n');
        for (const char* t : boxy) EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    }
}

// Each record goes on the sheet as often as it is asked for; a full sheet
// takes one page.
TEST_F(DodaneSablony, LabelSheetsPrintEveryLabel)
{
    // pocet is how often the text appears on the page: seven copies for each simple label,
    // fourteen on the wine label sheets and one on the roll.
    const struct {
        const char* sablona;
        const char* text;
        int pocet;
    } pripady[] = {
        {"Stitky14", "Dárkové balení", 7},
        {"Stitky21", "Sklep 3", 7},
        {"VinnaEtiketa", "pozdní sběr", 14},
        {"VinnaEtiketaEEtiketa", "pozdní sběr", 14},
        {"VinnaEtiketaRole", "pozdní sběr", 1},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.sablona);
        const Pripad& p = pripad(c.sablona);
        const QString pdf = m_dir.filePath(QStringLiteral("arch_%1.pdf").arg(QString::fromLatin1(p.nazev)));
        ASSERT_EQ(vytisknout(p, QString(), pdf), 1);
        EXPECT_EQ(textPdf(pdf).join(u'\n').count(QString::fromUtf8(c.text)), c.pocet);
    }
}

} // namespace

// ---- exports of the laid-out report ------------------------------------------

// The preview of a run: the report laid out, kept to be exported.
class DoVystupu : public sestavy::SpoustecSestavy {
public:
    // Keeps the laid-out pages instead of writing a PDF, so one layout can be exported to every
    // format.
    void nahled(sestavy::Sestava& s) override { vystup = sestavy::rozvrhnout(s.data(), *s.data().sablona); }
    void tisk(sestavy::Sestava&, const QString&) override { ADD_FAILURE() << "printed to a printer"; }
    void navrh(sestavy::Sestava&, UlozitSablonu) override { ADD_FAILURE() << "opened the template editor"; }
    sestavy::Vystup vystup;
};

class ExportSestav : public DodaneSablony {
protected:
    sestavy::Vystup rozvrhnout(const Pripad& p, const QString& w)
    {
        // kontext needs a DoPdf. This one is never called, because the runner is replaced by
        // spoustec right after.
        DoPdf nepouzity(QString{});
        DoVystupu spoustec;
        KontextTisku k = kontext(nepouzity);
        k.spoustec = &spoustec;
        rInfoPrintReport report;
        report.IDReport = p.cislo;
        report.ReportNameForPrinter = QString::fromLatin1(p.nazev);
        rSQL_String sql;
        sql.SQL_WHERE_1 = w;
        ProvedTiskReportu(report, sql, k);
        // The layout is moved out of the runner, which ends with this call.
        return std::move(spoustec.vystup);
    }

    // Exports and reads the file back as its format allows.
    cteni::Precteno exportovat(const sestavy::Vystup& v, sestavy::FormatExportu f, const QString& jmeno)
    {
        // The file name is built from the given name and the extension the engine reports for the
        // format.
        const QString cesta = m_dir.filePath(jmeno + u'.' + sestavy::InfoExportu(f).pripona);
        // The file is replaced, never appended to.
        QFile stary(cesta);
        // Old content is written first, so an exporter that appended to the file or left bytes
        // behind would make the read-back fail.
        EXPECT_TRUE(stary.open(QIODevice::WriteOnly));
        stary.write("stary obsah");
        stary.close();
        sestavy::Exportovat(v, f, cesta);
        switch (f) {
        case sestavy::FormatExportu::Xlsx: return cteni::xlsx(cesta);
        case sestavy::FormatExportu::Ods:
        case sestavy::FormatExportu::Odt: return cteni::odf(cesta);
        case sestavy::FormatExportu::Docx: return cteni::docx(cesta);
        case sestavy::FormatExportu::Html: return cteni::html(cesta);
        case sestavy::FormatExportu::Csv: return cteni::csv(cesta);
        // PDF is not read back here: kFormaty has no PDF entry, and an empty Precteno is returned.
        case sestavy::FormatExportu::Pdf: break;
        }
        return {};
    }
};

// How each format keeps a report: spreadsheets hold numbers as numbers, the
// others the printed text; which of them count pages, and which keep the
// report's lines as table rows.
struct FormatPripadu {
    sestavy::FormatExportu format;
    bool cisla;       // amounts as numbers with their format
    bool strany;      // pages counted (tables of a document, pages of HTML)
    bool radky;       // one row per printed line of a band
};
// The six read-back formats. Spreadsheets keep numbers, the document formats and HTML count pages,
// and HTML alone keeps text boxes instead of table rows.
const FormatPripadu kFormaty[] = {
    {sestavy::FormatExportu::Xlsx, true, false, true},
    {sestavy::FormatExportu::Ods, true, false, true},
    {sestavy::FormatExportu::Odt, false, true, true},
    {sestavy::FormatExportu::Docx, false, true, true},
    {sestavy::FormatExportu::Html, false, true, false},
    {sestavy::FormatExportu::Csv, false, false, true},
};

// A cell of a row holding an amount: the number (spreadsheets) with the
// mask's grouping and places, or the Czech text.
void drziCastku(const cteni::Radek& r, const FormatPripadu& f, double cislo, const QString& text, const char* popis)
{
    // Every cell goes into videno, with its number and format where present, for the failure
    // message.
    bool nalezeno = false;
    QStringList videno;
    for (const cteni::Bunka& b : r) {
        videno << b.text + (b.cislo ? QStringLiteral("=%1 [%2]").arg(*b.cislo).arg(b.format) : QString());
        if (f.cisla) {
            // For spreadsheets a cell is found by its value, within 1e-9. The text is not
            // compared, since the cell holds the number.
            if (!b.cislo || std::abs(*b.cislo - cislo) > 1e-9) continue;
            // XLSX: the format code; ODS: the text shown beside the value.
            if (f.format == sestavy::FormatExportu::Xlsx) {
                // An XLSX format code must start with grouping and two places. For an amount shown
                // with Kč, it must also hold Kč as a quoted literal.
                EXPECT_TRUE(b.format.startsWith(QStringLiteral("#,##0.00"))) << popis << ": " << b.format.toStdString();
                if (text.endsWith(QStringLiteral(" Kč"))) EXPECT_TRUE(b.format.contains(QStringLiteral("Kč\""))) << popis << ": " << b.format.toStdString();
            } else {
                // ODS keeps the displayed text beside the value, and it must equal the expected
                // Czech display.
                EXPECT_EQ(b.format, text) << popis;
            }
            nalezeno = true;
        } else if (b.text == text) {
            nalezeno = true;
        }
    }
    EXPECT_TRUE(nalezeno) << popis << ": no cell " << text.toStdString() << " in " << videno.join(" | ").toStdString();
}

TEST_F(ExportSestav, InvoiceExportsReadBackWithTextsAmountsAndPages)
{
    // All three invoices: each starts its own page.
    const sestavy::Vystup v = rozvrhnout(pripad(51), QString());
    // One layout of three pages is reused for every format, so all exports start from the same
    // pages.
    ASSERT_EQ(v.stranky.size(), 3);
    for (const FormatPripadu& f : kFormaty) {
        const QString pripona = sestavy::InfoExportu(f.format).pripona;
        SCOPED_TRACE(pripona.toStdString());
        const cteni::Precteno p = exportovat(v, f.format, QStringLiteral("faktury"));
        for (const char* t : {"FV2024/0042", "FV2024/0043", "FV2024/0044", "Vinotéka U Tří korunek s.r.o.",
                              "Ryzlink rýnský 2021, pozdní sběr, suché, 0,75 l", "Pálava 2022, výběr z hroznů, polosladké, 0,75 l"})
            EXPECT_TRUE(p.text.contains(QString::fromUtf8(t))) << t;
        EXPECT_FALSE(p.text.contains(QStringLiteral("[FakturaHlavicka")));
        if (f.strany) EXPECT_EQ(p.stran, 3);
        // Text-only formats must show the amount due as printed, currency included.
        if (!f.cisla) EXPECT_TRUE(p.text.contains(QStringLiteral("9 500,00 Kč"))) << p.text.toStdString();
        if (!f.radky) continue;
        // One row per invoice row, holding its unit price.
        const auto ryzlink = cteni::radkySTextem(p, QStringLiteral("Ryzlink rýnský 2021, pozdní sběr"));
        // Only the first invoice has a Ryzlink row, so across the three invoices exactly one row
        // is expected.
        ASSERT_EQ(ryzlink.size(), 1);
        drziCastku(ryzlink[0], f, 189, QStringLiteral("189,00"), "unit price");
        const auto most = cteni::radkySTextem(p, QStringLiteral("Hroznový mošt Muškát moravský, 1 l"));
        ASSERT_EQ(most.size(), 1);
        drziCastku(most[0], f, 65, QStringLiteral("65,00"), "unit price of the must");
        // The amount due of the first invoice, with its currency.
        const auto celkem = cteni::radkySTextem(p, QStringLiteral("Celkem k úhradě"));
        // Each of the three invoices has its own amount-due row; the first in reading order is
        // FV2024/0042's 9 500,00.
        ASSERT_EQ(celkem.size(), 3);
        drziCastku(celkem[0], f, 9500, QStringLiteral("9 500,00 Kč"), "amount due");
    }
}

TEST_F(ExportSestav, OverviewExportsKeepOneRowPerMovementWithItsDateAndAmount)
{
    // The cash book for the whole period fits on one page.
    const sestavy::Vystup v = rozvrhnout(pripad("PokladniKniha"), QString());
    ASSERT_EQ(v.stranky.size(), 1);
    const struct {
        const char* doklad;
        const char* text;
        QDate datum;
        double castka;
        const char* zobrazeni;
    } pohyby[] = {
        {"PPD-24-011", "Prodej ze dvora – degustace", QDate(2024, 2, 24), 3450, "3 450,00"},
        {"VPD-24-004", "Korky a kapsle", QDate(2024, 2, 27), 1289.5, "1 289,50"},
        {"PPD-24-012", "Částečná úhrada FV2024/0042", QDate(2024, 3, 8), 5000, "5 000,00"},
        {"PPD-24-013", "Prodej ze dvora", QDate(2024, 3, 9), 1870, "1 870,00"},
        {"PPD-24-014", "Úhrada FV2024/0044 v hotovosti", QDate(2024, 3, 12), 1154, "1 154,00"},
        {"VPD-24-005", "Etikety – tiskárna Hustopeče", QDate(2024, 3, 15), 2420, "2 420,00"},
    };
    for (const FormatPripadu& f : kFormaty) {
        SCOPED_TRACE(sestavy::InfoExportu(f.format).pripona.toStdString());
        const cteni::Precteno p = exportovat(v, f.format, QStringLiteral("pokladna"));
        if (f.strany) EXPECT_EQ(p.stran, 1);
        for (const auto& m : pohyby) {
            SCOPED_TRACE(m.doklad);
            EXPECT_TRUE(p.text.contains(QString::fromUtf8(m.text)));
            if (!f.radky) {
                EXPECT_TRUE(p.text.contains(QString::fromUtf8(m.zobrazeni)));
                continue;
            }
            // Document numbers are unique, so each movement must be found as exactly one row.
            const auto r = cteni::radkySTextem(p, QString::fromLatin1(m.doklad));
            ASSERT_EQ(r.size(), 1) << "one row per movement";
            drziCastku(r[0], f, m.castka, QString::fromUtf8(m.zobrazeni), "amount");
            // The date: a spreadsheet date, or the printed one.
            bool datum = false;
            for (const cteni::Bunka& b : r[0]) {
                // XLSX stores a date as a day count from the base date used here, with a number
                // format holding y. ODS types the cell as a date with an ISO office:date-value.
                // The other formats print dd.MM.yyyy.
                if (f.format == sestavy::FormatExportu::Xlsx)
                    datum |= b.cislo && *b.cislo == QDate(1899, 12, 30).daysTo(m.datum) && b.format.contains(u'y');
                else if (f.format == sestavy::FormatExportu::Ods)
                    datum |= b.typ == u"date" && b.format == m.datum.toString(Qt::ISODate);
                else
                    datum |= b.text == m.datum.toString(QStringLiteral("dd.MM.yyyy"));
            }
            EXPECT_TRUE(datum) << "date " << m.datum.toString().toStdString();
        }
        if (!f.radky) continue;
        // The balance under the sums, with its own mask.
        const auto zustatek = cteni::radkySTextem(p, QStringLiteral("Zůstatek"));
        ASSERT_EQ(zustatek.size(), 1);
        // 7 764,50 is 11 474,00 of income less 3 709,50 of expense, shown with its own Kč mask.
        drziCastku(zustatek[0], f, 7764.5, QStringLiteral("7 764,50 Kč"), "balance");
    }
}

// Laying out and painting need fonts: a QGuiApplication on the offscreen platform.
int main(int argc, char** argv)
{
    // Unless a platform is already set, the offscreen one lets the tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Constructed before GoogleTest reads the arguments, so Qt takes its own options first.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
