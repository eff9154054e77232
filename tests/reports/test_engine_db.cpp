// An invoice report over the database: heads and rows saved through the
// program's own save procedures, the report laid out to PDF and read back.

#include "test_engine_pomoc.h"

#include "TestDb.h"
#include "data/Databaze.h"
#include "documents/FakturaVydana.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using fb::Prikaz;
using fb::Transakce;

namespace {

// One invoice row as text. The strings go into the row fields unchanged, so zaklad and dph must
// parse as decimals with four places, because the line total is computed from them.
struct Radek {
    const char* popis;
    const char* mnozstvi;
    const char* cenaMj;
    int sazba;
    const char* zaklad;
    const char* dph;
};

class FakturaSestava : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
        // Sets the three VAT rates the recapitulation groups by (21, 15 and 10). The rows below
        // use 21, 15 and 0.
        db->ProvestPrikaz("UPDATE PARAM_GLOBAL SET DPH_SAZBA_ZAKLADNI = 21, DPH_SAZBA_SNIZENA_1 = 15, DPH_SAZBA_SNIZENA_2 = 10 WHERE ID = 1");
    }

    // Fills one head and its rows in memory tables and stores both through UlozitFakturu. It
    // returns the head key taken from NovyKlic. An empty row list stores a head with no rows.
    int ulozitFakturu(const QString& cislo, const QString& odberatel, std::initializer_list<Radek> radky)
    {
        MemTable h = MemTable::proTabulku("FAKTURA_HEAD");
        h.otevrit();
        h.pridat();
        const int id = int(db->NovyKlic("FAKTURA_HEAD"));
        h.nastavit("ID", id);
        h.nastavit("CISLO_FAKTURA", cislo);
        // The variable symbol is the number with every non-digit removed, so "FV24001" becomes
        // "24001".
        h.nastavit("VAR_SYMBOL", QString(cislo).remove(QRegularExpression("\\D")));
        h.nastavit("ODBERATEL_NAZEV", odberatel);
        h.nastavit("ODBERATEL_OBEC", "Mikulov");
        h.nastavit("DATUM_VYSTAVENI", QDate(2024, 3, 5));
        h.nastavit("DATUM_SPLATNOST", QDate(2024, 3, 19));
        MemTable r = MemTable::proTabulku("FAKTURA_ROWS");
        r.otevrit();
        int poradi = 0;
        for (const Radek& x : radky) {
            r.pridat();
            // Rows are numbered from 1 in list order, which is the order the detail query sorts
            // by.
            r.nastavit("CISLO_RADEK", ++poradi);
            r.nastavit("POPIS_ZBOZI", QString::fromUtf8(x.popis));
            r.nastavit("MNOZSTVI", x.mnozstvi);
            r.nastavit("KOD_MJ", "ks");
            r.nastavit("CENA_MJ", x.cenaMj);
            r.nastavit("DPH_SAZBA", x.sazba);
            r.nastavit("CENA_BEZ_DPH", x.zaklad);
            r.nastavit("DPH_KC", x.dph);
            // The line total is base plus VAT, added as unscaled integers at scale 4. For example,
            // 99.9999 + 15.0000 gives 114.9999, which the report prints as 115,00.
            const Decimal celkem(Decimal::parse(QString(x.zaklad), 4)->unscaled() + Decimal::parse(QString(x.dph), 4)->unscaled(), 4);
            r.nastavit("CENA_RADEK", QVariant::fromValue(celkem));
        }
        UlozitFakturu(*db, h, r);
        return id;
    }

    void nastavitSestavu(sestavy::Sestava& s)
    {
        s.nacistZeSouboru(pomoc::fixture("faktura.fr3"));
        // The detail statement has a :ID parameter, so each head is meant to list only its own
        // rows. The first test checks this across two pages.
        s.pridatMasterDetail("FakturaHlavicka", "SELECT * FROM VIEW_FAKTURA_HEAD  ORDER BY ID",
                             "FakturaRadky", "SELECT * FROM VIEW_FAKTURA_ROWS WHERE ID_HEAD =:ID ORDER BY CISLO_RADEK,ID",
                             *spojeni);
        // Variable values are report expressions, so literal text is written inside single quotes.
        s.pridatPromennou("Subjekt", "Subjekt-ObchodniJmeno", "'Vinařství U Sklepa s.r.o.'");
        s.pridatPromennou("Subjekt", "Subjekt-Ulice", "'Vinná 12'");
        s.pridatPromennou("Subjekt", "Subjekt-PSC", "'692 01'");
        s.pridatPromennou("Subjekt", "Subjekt-Obec", "'Mikulov'");
        s.pridatPromennou("Subjekt", "Subjekt-IC", "'12345678'");
        s.pridatPromennou("Subjekt", "Subjekt-DIC", "'CZ12345678'");
    }

    // Members are destroyed in reverse order. So db goes before spojeni, which it refers to, and
    // spojeni goes before the test database.
    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
    // Holds the exported PDFs and is removed together with the fixture.
    QTemporaryDir dir;
};

TEST_F(FakturaSestava, EachInvoiceOnItsPageWithItsOwnRowsAndRecapitulation)
{
    ulozitFakturu("FV24001", "Restaurace Na Hrázi", {
        {"Ryzlink vlašský 0,75 l, pozdní sběr", "12.000", "100.0000", 21, "1200.0000", "252.0000"},
        {"Svatovavřinecké 0,75 l", "3.000", "33.3333", 15, "99.9999", "15.0000"},
    });
    ulozitFakturu("FV24002", "Žofie Čermáková", {
        {"Dárková krabice", "1.000", "20.0000", 0, "20.0000", "0.0000"},
    });
    sestavy::Sestava s;
    nastavitSestavu(s);
    const QString pdf = dir.filePath("faktury.pdf");
    // exportovatPdf returns the page count: one page per invoice here.
    ASSERT_EQ(s.exportovatPdf(pdf), 2);

    const QStringList stranky = pomoc::textPdf(pdf);
    ASSERT_EQ(stranky.size(), 2);
    const QString& prvni = stranky[0];
    const QString& druha = stranky[1];
    // Page 1 totals: 1 452,00 + 115,00 = 1 567,00. The 21 % group has base 1 200,00 and VAT
    // 252,00.
    for (const char* t : {"Faktura – daňový doklad č. FV24001", "Restaurace Na Hrázi", "Vinařství U Sklepa s.r.o.",
                          "Ryzlink vlašský 0,75 l, pozdní sběr", "Svatovavřinecké 0,75 l", "12,000", "33,33",
                          "1 452,00", "115,00", "Součet řádků:", "1 567,00", "1 200,00", "252,00", "1 567,00 Kč", "Datum splatnosti: 19.03.2024",
                          "Strana 1 z 2", "Děkujeme za Vaši objednávku."})
        EXPECT_TRUE(prvni.contains(QString::fromUtf8(t))) << t << "\n" << prvni.toStdString();
    EXPECT_FALSE(prvni.contains("Dárková krabice"));
    // Neither row on the first invoice has a zero rate, so its 0 % recapitulation line has base
    // zero and must not appear.
    EXPECT_FALSE(prvni.contains("0 %")) << "the zero-rate line is hidden when its base is zero";
    // (the PDF's text ligates "fi", so the test looks for the surname only)
    for (const char* t : {"FV24002", "Čermáková", "Dárková krabice", "20,00 Kč", "Strana 2 z 2", "1."})
        EXPECT_TRUE(druha.contains(QString::fromUtf8(t))) << t << "\n" << druha.toStdString();
    EXPECT_FALSE(druha.contains("Ryzlink"));
    EXPECT_FALSE(druha.contains("21 %"));
}

TEST_F(FakturaSestava, ADetailOfManyRowsContinuesWithItsColumnHeadings)
{
    QList<QByteArray> popisy;
    for (int i = 1; i <= 80; ++i) popisy << QStringLiteral("Položka %1").arg(i, 2, 10, QChar('0')).toUtf8();
    // The head is saved without rows, and the 80 rows follow through SQL.
    ulozitFakturu("FV24003", "Vinotéka Znojmo", {});
    // Rows straight through the save procedure of the rows.
    for (int i = 0; i < 80; ++i) {
        // Each row is attached to MAX(ID) of FAKTURA_HEAD, which is the head just saved as long as
        // it has the highest key. Every row costs 0.1 with no VAT.
        db->ProvestPrikaz("INSERT INTO FAKTURA_ROWS (ID, ID_HEAD, CISLO_RADEK, POPIS_ZBOZI, MNOZSTVI, CENA_MJ, DPH_SAZBA, CENA_BEZ_DPH, DPH_KC, CENA_RADEK) "
                          "SELECT GEN_ID(GEN_ID_FAKTURA_ROWS, 1), MAX(ID), :C, :P, 1, 0.1, 21, 0.1, 0, 0.1 FROM FAKTURA_HEAD",
                          {{"C", i + 1}, {"P", QString::fromUtf8(popisy[i])}});
    }
    sestavy::Sestava s;
    nastavitSestavu(s);
    const QString pdf = dir.filePath("dlouha.pdf");
    const int stran = s.exportovatPdf(pdf);
    ASSERT_GE(stran, 2);
    const QStringList stranky = pomoc::textPdf(pdf);
    ASSERT_EQ(stranky.size(), stran);
    int radku = 0;
    for (int i = 0; i < stran; ++i) {
        EXPECT_TRUE(stranky[i].contains(QStringLiteral("Strana %1 z %2").arg(i + 1).arg(stran))) << i;
        // The total count across pages must come to 80, so no row may be lost or repeated at a
        // page break.
        radku += int(stranky[i].count(QStringLiteral("Položka ")));
        if (stranky[i].contains("Položka ")) EXPECT_TRUE(stranky[i].contains("Cena/MJ")) << "headings repeated on page " << i + 1;
    }
    EXPECT_EQ(radku, 80);
    // 80 × 0.1 summed exactly.
    EXPECT_TRUE(stranky.last().contains("Součet řádků:")) << stranky.last().toStdString();
    EXPECT_TRUE(stranky.last().contains(QStringLiteral("8,00"))) << stranky.last().toStdString();
}

TEST_F(FakturaSestava, AFaultyStatementFailsWithTheDatabaseError)
{
    sestavy::Sestava s;
    nastavitSestavu(s);
    // The master statement names a view that does not exist, so the error comes from the database.
    s.pridatMasterDetail("FakturaHlavicka", "SELECT * FROM NO_SUCH_VIEW", "FakturaRadky",
                         "SELECT * FROM VIEW_FAKTURA_ROWS WHERE ID_HEAD = :ID", *spojeni);
    // The database error must reach the caller as fb::ChybaDatabaze.
    EXPECT_THROW(s.exportovatPdf(dir.filePath("x.pdf")), fb::ChybaDatabaze);
    // A failed export must not leave a PDF behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
}

} // namespace
