// Printing by report number on a real database copy: the catalogue, the
// dispatch table, the report variables and the run.

#include "TestDb.h"
#include "test_tisk_zaznam.h"
#include "session/Dialogs.h"
#include "data/Databaze.h"
#include "reports/TiskHlaseni.h"
#include "reports/TiskSestav.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// ---------------------------------------------------------------- catalogue

QList<int> cisla(const TSeznamSestav& s)
{
    // Keeps the list order, so comparisons check the catalogue's own sequence and not just
    // membership.
    QList<int> c;
    for (const rInfoPrintReport& r : s.TLSeznamSestav) c << r.IDReport;
    return c;
}

// The catalogue text is compared exactly, including the double space before "pro".
const QString D = QStringLiteral("Zjednodušený průvodní doklad  pro účely daňové kontroly (výrobky podléhající spotřební "
                                 "dani) podle nařízení komise (EHS) č. 3649/92");

TEST(Katalog, GroupsHoldTheirEntriesInCatalogueOrder)
{
    struct Pripad {
        short skupina;
        QList<int> cisla;
    };
    // Group -1 returns every entry in catalogue order, which is neither numeric nor by group
    // (group 7 comes before group 5). Groups 1 and 4 return nothing.
    const Pripad pripady[] = {
        {-1, {301, 302, 303, 304, 305, 401, 402, 403, 404, 71, 72, 73, 51, 52, 53, 54, 61, 62, 511, 601}},
        {2, {301, 302, 303, 304, 305}},
        {3, {401, 402, 403, 404}},
        {5, {51, 52, 53, 54, 61, 62, 511}},
        {7, {71, 72, 73}},
        {6, {601}},
        {1, {}},
        {4, {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.skupina);
        TSeznamSestav s;
        s.NaplnitSeznam(p.skupina);
        EXPECT_EQ(cisla(s), p.cisla);
        // Every entry must carry the same defaults: no WHERE or ORDER editing, not a favourite,
        // image 1, and no file or printer name.
        for (const rInfoPrintReport& r : s.TLSeznamSestav) {
            EXPECT_FALSE(r.PovolitWhere);
            EXPECT_FALSE(r.PovolitOrder);
            EXPECT_FALSE(r.Oblibena);
            EXPECT_EQ(r.ImageIndex, 1);
            EXPECT_TRUE(r.FilenameReport.isEmpty());
            EXPECT_TRUE(r.ReportNameForPrinter.isEmpty());
            // Only a single-group listing can check the group, because -1 mixes them.
            if (p.skupina != -1) {
                EXPECT_EQ(r.IdSkupina, p.skupina);
            }
        }
    }
}

TEST(Katalog, NamesAndDescriptionsAreTheProgramsTexts)
{
    TSeznamSestav s;
    s.NaplnitSeznam(-1);
    struct Pripad {
        int cislo;
        QString nazev, popis;
    };
    const Pripad pripady[] = {
        {301, "Zjednodušený průvodní doklad 1", D},
        {305, "Aktuální přehled KEG distribuce", "Aktuální přehled KEG distribuce pro pomocné výpočty"},
        {401, "Zjednodušený průvodní doklad ", D},
        {402, "Zjednodušený průvodní doklad 2 - testovací", D},
        {73, "Průvodní list ČR 3", D},
        {51, "Faktura 01 ", ""},
        {54, "Faktura 04", ""},
        {62, "Průvodní doklad 02", ""},
        {511, "Saldokonto - uhrady faktur", ""},
    };
    // Trailing blanks such as in "Faktura 01 " are part of the stored name and must match exactly.
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.cislo);
        const rInfoPrintReport* r = s.VratZaznam(p.cislo);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->NazevReport, p.nazev);
        EXPECT_EQ(r->Popis, p.popis);
    }
    // 55 is not in the catalogue, so lookup yields nullptr rather than a placeholder.
    EXPECT_EQ(s.VratZaznam(55), nullptr);
    s.VymazSeznamu();
    EXPECT_TRUE(s.TLSeznamSestav.empty());
}

TEST(Katalog, GroupNames)
{
    EXPECT_EQ(TSeznamSestav::GetNazevSkupiny(1), "Sk1");
    EXPECT_EQ(TSeznamSestav::GetNazevSkupiny(2), "Průvodní listy");
    EXPECT_EQ(TSeznamSestav::GetNazevSkupiny(6), "Vinice");
    // Only groups 1, 2 and 6 have names. Groups 3, 5 and 7 hold entries yet return an empty
    // string, as do -1 and 0.
    for (short s : {-1, 0, 3, 5, 7}) EXPECT_EQ(TSeznamSestav::GetNazevSkupiny(s), QString()) << s;
}

// ---------------------------------------------------------------- dispatch

class Tisk : public ProstrediTisku {
protected:
    void SetUp() override
    {
        ProstrediTisku::SetUp();
        // These two fields are what IdentifikaceSubjektu joins in the last test.
        k.subjekt.ObchodniJmeno = "Vinařství U Dvou dubů";
        k.subjekt.ICO = "12345678";
    }

    // Every template of the dispatch table, each from the fixture of its kind.
    void vsechnySablony()
    {
        // Chooses the fixture by the kind recorded in the dispatch table: invoices and
        // accompanying documents get two-level fixtures, and everything else gets a single
        // dataset.
        for (const RadekRozpisu& r : RozpisSestav()) {
            const char* fixture = r.druh == DruhSestavy::Faktura    ? "faktura.fr3"
                                  : r.druh == DruhSestavy::Pruvodka ? "pruvodka.fr3"
                                                                    : "jeden_dataset.fr3";
            pripravitSablonu(sestavy, QString::fromUtf8(r.sablona), fixture);
        }
    }

};

// The filter's leading and trailing blanks are spliced in as they are. This is why the expected
// master statements read "HEAD  WHERE ID =7  ORDER BY", with two spaces on each side.
const QString W = QStringLiteral(" WHERE ID =7 ");

TEST_F(Tisk, EveryNumberRunsItsStatementsTemplateDatasetsAndName)
{
    vsechnySablony();
    behy.pdf = slozka.path() + "/beh.pdf";   // the engine really reads the datasets
    const QStringList faktura = {"FakturaHlavicka", "FakturaRadky"};
    const QStringList pruvodka = {"Hlavicka", "Radky"};
    const QStringList zdroj = {"TiskZdroj"};
    const QString fakturaMaster = "SELECT * FROM VIEW_FAKTURA_HEAD  WHERE ID =7  ORDER BY ID";
    const QString fakturaDetail = "SELECT * FROM VIEW_FAKTURA_ROWS WHERE ID_HEAD =:ID ORDER BY CISLO_RADEK,ID";
    const QString predtiskMaster = "SELECT * FROM VIEW_PRUVODKA_PREDTISK_HEAD  WHERE ID =7  ORDER BY ID";
    const QString predtiskDetail = "SELECT * FROM VIEW_PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = :ID AND VSTUP_PRUVODKA = 1 "
                                   "ORDER BY ID_TYP_BALENI,RADEK_A COLLATE PXW_CSY";
    const QString dodlistMaster = "SELECT * FROM VIEW_DODLIST_HEAD  WHERE ID =7  ORDER BY ID";
    const QString dodlistDetail = "SELECT * FROM VIEW_DODLIST_ROWS WHERE ID_HEAD = :ID ORDER BY PORADI_TYP_BALENI,RADEK_A "
                                  "COLLATE PXW_CSY";
    const QString listMaster = "SELECT * FROM  VIEW_PRUVODNI_LIST  WHERE ID =7  ORDER BY ID";
    const QString jmeno = "Tisková úloha";
    struct Pripad {
        int cislo;
        QString sablona, master, detail;
        QStringList datasety;
        QString nazev;
    };
    // Numbers 61 and 62 share the invoice statements. Only 71–73 and the single-dataset reports
    // take their job name from the table; the others keep ReportNameForPrinter. Numbers 501 and
    // 521 are dispatched although the catalogue lacks them. Number 511's master has its own WHERE,
    // so W does not appear in it.
    const Pripad pripady[] = {
        {51, "Faktura_01.fr3", fakturaMaster, fakturaDetail, faktura, jmeno},
        {52, "Faktura_02.fr3", fakturaMaster, fakturaDetail, faktura, jmeno},
        {53, "Faktura_03.fr3", fakturaMaster, fakturaDetail, faktura, jmeno},
        {54, "Faktura_04.fr3", fakturaMaster, fakturaDetail, faktura, jmeno},
        {61, "Pruvodka_01.fr3", fakturaMaster, fakturaDetail, faktura, jmeno},
        {62, "Pruvodka_02.fr3", fakturaMaster, fakturaDetail, faktura, jmeno},
        {71, "PruvodniListCR_01.fr3", listMaster, "", zdroj, "Průvodní list ČR 01"},
        {72, "PruvodniListCR_02.fr3", listMaster, "", zdroj, "Průvodní list ČR 02"},
        {73, "PruvodniListCR_03.fr3", listMaster, "", zdroj, "Průvodní list ČR 03"},
        {301, "USER/pruvodka_01.fr3", predtiskMaster, predtiskDetail, pruvodka, jmeno},
        {302, "USER/pruvodka_02.fr3", predtiskMaster, predtiskDetail, pruvodka, jmeno},
        {303, "USER/pruvodka_03.fr3", predtiskMaster, predtiskDetail, pruvodka, jmeno},
        {304, "USER/pruvodka_04.fr3", predtiskMaster, predtiskDetail, pruvodka, jmeno},
        {305, "USER/pruvodka_05.fr3", predtiskMaster,
         "SELECT * FROM VIEW_PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = :ID AND VSTUP_PRUVODKA = 1 AND ID_TYP_BALENI=3 "
         "ORDER BY ID_TYP_BALENI,RADEK_A COLLATE PXW_CSY",
         pruvodka, jmeno},
        {401, "USER/pruvodka_dl_01.fr3", dodlistMaster, dodlistDetail, pruvodka, jmeno},
        {402, "USER/pruvodka_dl_02.fr3", dodlistMaster, dodlistDetail, pruvodka, jmeno},
        {403, "USER/pruvodka_dl_03.fr3", dodlistMaster, dodlistDetail, pruvodka, jmeno},
        {404, "USER/pruvodka_dl_04.fr3", dodlistMaster, dodlistDetail, pruvodka, jmeno},
        {501, "pokladnikniha_01.fr3", "SELECT * FROM VIEW_POKLADNI_KNIHA  WHERE ID =7  ORDER BY DATUM,KOD_POHYB ", "", zdroj,
         "Pokladní kniha 1"},
        {511, "saldokonto01.fr3",
         " SELECT VIEW_POKLADNI_KNIHA.CISLO_FAKTURA,SUM(CASTKA_PRIJEM)  AS CASTKA_UHRAZENO,(SELECT SUM(FAKTURA_HEAD.KC_CELKEM) "
         "FROM FAKTURA_HEAD WHERE FAKTURA_HEAD.CISLO_FAKTURA = VIEW_POKLADNI_KNIHA.CISLO_FAKTURA) AS KC_FAKTURA  "
         "FROM VIEW_POKLADNI_KNIHA WHERE VIEW_POKLADNI_KNIHA.CISLO_FAKTURA IS NOT NULL GROUP BY "
         "VIEW_POKLADNI_KNIHA.CISLO_FAKTURA ",
         "", zdroj, "Saldokonto"},
        {521, "expedicnidenik_01.fr3", "SELECT * FROM VIEW_EXPEDICNI_DENIK  WHERE ID =7  ORDER BY DATUM_EXPEDICE_OD,ID", "", zdroj,
         "Expediční deník"},
        {601, "vinice_01.fr3", "SELECT * FROM VIEW_VINICE_HEAD  WHERE ID =7  ORDER BY VINICE_NAZEV COLLATE PXW_CSY, ID",
         "SELECT * FROM VIEW_VINICE_ROWS WHERE ID_HEAD = :ID ORDER BY CISLO_RADEK_VINICE, CISLO_RADEK, ID", pruvodka, jmeno},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.cislo);
        // The recorders collect across calls, so they are emptied before each case to count only
        // its own load and run.
        behy.behy.clear();
        nactene.clear();
        rInfoPrintReport r;
        r.IDReport = p.cislo;
        r.ReportNameForPrinter = jmeno;
        rSQL_String sql;
        sql.SQL_WHERE_1 = W;
        // Fills SQL_1 and SQL_2 of sql with the statements it ran, which the next checks read
        // back.
        ProvedTiskReportu(r, sql, k);
        EXPECT_EQ(sql.SQL_1, p.master);
        EXPECT_EQ(sql.SQL_2, p.detail);
        // The template path is the reports folder joined with the table's relative path, loaded
        // exactly once.
        EXPECT_EQ(nactene, QStringList(sestavy + p.sablona));
        ASSERT_EQ(behy.behy.size(), 1u);
        const ZaznamBehu::Beh& b = behy.behy[0];
        // Without design mode a print runs as a single-copy preview.
        EXPECT_EQ(b.druh, "nahled");
        EXPECT_EQ(b.nazev, p.nazev);
        EXPECT_EQ(b.kopie, 1);
        EXPECT_EQ(b.datasety, p.datasety);
        EXPECT_GE(b.stran, 1);
    }
}

TEST_F(Tisk, NumbersOutsideTheTablePrintNothing)
{
    vsechnySablony();
    // 55 and 63 to 65 are offered as the default invoice report but have no template.
    for (int cislo : {0, 55, 63, 64, 65, 500, 999}) {
        SCOPED_TRACE(cislo);
        rInfoPrintReport r;
        r.IDReport = cislo;
        rSQL_String sql;
        sql.SQL_WHERE_1 = W;
        ProvedTiskReportu(r, sql, k);
        EXPECT_TRUE(sql.SQL_1.isEmpty());
    }
    EXPECT_TRUE(nactene.isEmpty());
    EXPECT_TRUE(behy.behy.empty());
}

TEST_F(Tisk, AFaultyStatementFailsBeforeAnyTemplateIsLoaded)
{
    vsechnySablony();
    // A single-dataset report, and both levels of the two-level kinds.
    for (int cislo : {71, 501, 51, 301, 401}) {
        SCOPED_TRACE(cislo);
        rInfoPrintReport r;
        r.IDReport = cislo;
        rSQL_String sql;
        // The column does not exist, so the database rejects the statement before the template
        // would be loaded.
        sql.SQL_WHERE_1 = " WHERE NEEXISTUJICI_SLOUPEC = 1 ";
        EXPECT_THROW(ProvedTiskReportu(r, sql, k), fb::ChybaDatabaze);
    }
    EXPECT_TRUE(nactene.isEmpty());
    EXPECT_TRUE(behy.behy.empty());
    // Counts database interfaces still alive after the failures. Both must be zero, so a thrown
    // print must not leave open transactions or statements behind.
    const fb::PocetRozhrani pred = fb::zivaRozhrani();
    EXPECT_EQ(pred.transakce, 0) << "a failed print left a transaction open";
    EXPECT_EQ(pred.prikazy, 0);
}

TEST_F(Tisk, TheOverviewAsksItsOptionAndFiltersByIt)
{
    vsechnySablony();
    k.vyber.DatumOd = "01.02.2024";
    k.vyber.DatumDo = "29.02.2024";
    struct Pripad {
        int cislo, volba;
        QString filtr;   // empty with tisk=false: nothing printed
        bool tisk;
        QString nazev, sablona;
    };
    // The option picks the filter: 0 adds none, 1 keeps rows with OBJEM_BALENI set, and 2 keeps
    // rows without it. Numbers 100 and 101 load different templates. Options -1 and 3 print
    // nothing, yet the dialog is still asked once.
    const Pripad pripady[] = {
        {100, 1, " WHERE OBJEM_BALENI IS NOT NULL ", true, "Přehled o pohybech produktu s přepočtem na litry",
         "USER/prehled_zasob_poh_01.fr3"},
        {101, 0, "", true, "Přehled o pohybech produktu", "USER/prehled_zasob_poh_02.fr3"},
        {101, 2, " WHERE OBJEM_BALENI IS  NULL ", true, "Přehled o pohybech produktu", "USER/prehled_zasob_poh_02.fr3"},
        {100, -1, "", false, "", ""},
        {101, 3, "", false, "", ""},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(QString("%1 / %2").arg(p.cislo).arg(p.volba).toStdString());
        behy.behy.clear();
        nactene.clear();
        int dotazano = 0;
        // Counts calls and checks that the dialog is told which overview asked.
        k.volbaPrehledu = [&](int cislo) {
            ++dotazano;
            EXPECT_EQ(cislo, p.cislo);
            return p.volba;
        };
        rInfoPrintReport r;
        r.IDReport = p.cislo;
        rSQL_String sql;
        ProvedTiskReportu(r, sql, k);
        EXPECT_EQ(dotazano, 1);
        if (!p.tisk) {
            EXPECT_TRUE(behy.behy.empty());
            EXPECT_TRUE(nactene.isEmpty());
            continue;
        }
        // The period from k.vyber is passed as the procedure's two arguments, followed by the
        // option's filter and the fixed ordering.
        EXPECT_EQ(sql.SQL_1, "SELECT * FROM  POHODA_NAPOCET_OBDODI_MAIN('01.02.2024','29.02.2024') " + p.filtr +
                                 " ORDER BY NAZEV_POLOZKA COLLATE PXW_CSY");
        EXPECT_EQ(nactene, QStringList(sestavy + p.sablona));
        ASSERT_EQ(behy.behy.size(), 1u);
        EXPECT_EQ(behy.behy[0].nazev, p.nazev);
    }
    // Without the option dialog an overview prints nothing.
    k.volbaPrehledu = nullptr;
    behy.behy.clear();
    rInfoPrintReport r;
    r.IDReport = 100;
    rSQL_String sql;
    ProvedTiskReportu(r, sql, k);
    EXPECT_TRUE(behy.behy.empty());
}

TEST_F(Tisk, PaymentsSummaryCountsAnInvoiceOncePerNumberWhateverItsPayments)
{
    // Row 91 of the movement codes is what the payments' ID_FIN_DRPOH refers to.
    databaze->ProvestPrikaz("INSERT INTO C_FIN_POHYBY (ID, KOD_POHYB, NAZEV_POHYB, TYP_POHYB) VALUES (91, 'PF', 'Úhrada faktury', 1)");
    databaze->ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, CISLO_FAKTURA, KC_CELKEM) VALUES (91, 'FV00091', 1000)");
    // Two payments of 400 and 600 for the same invoice number.
    for (const auto& [id, castka] : {std::pair{91, "400"}, std::pair{92, "600"}})
        databaze->ProvestPrikaz("INSERT INTO POKLADNI_KNIHA (ID, ID_FIN_DRPOH, DATUM, CASTKA, CISLO_FAKTURA) "
                                "VALUES (:ID, 91, '2024-03-01', :C, 'FV00091')",
                                {{"ID", id}, {"C", QString(castka)}});
    // Runs number 511's master statement straight from the dispatch table on a read transaction,
    // without the engine.
    const RadekRozpisu* r = nullptr;
    for (const RadekRozpisu& x : RozpisSestav())
        if (x.cislo == 511) r = &x;
    ASSERT_NE(r, nullptr);
    fb::Transakce tr(*spojeni, fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, QString::fromUtf8(r->master));
    q.otevrit();
    // Grouping by invoice number yields one row. The paid sum is 400 + 600 = 1000, and the invoice
    // total comes from a subselect, so it stays 1000 instead of being added once per payment.
    ASSERT_TRUE(q.dalsi());
    EXPECT_EQ(q.hodnota("CASTKA_UHRAZENO").value<Decimal>(), Decimal(10000000, 4));
    EXPECT_EQ(q.hodnota("KC_FAKTURA").value<Decimal>(), Decimal(10000000, 4));
    EXPECT_FALSE(q.dalsi());
    q.zavrit();
    tr.commit();
}

TEST_F(Tisk, TemplateVariablesAreReplacedByTheProgramsCategories)
{
    pripravitSablonu(sestavy, "PruvodniListCR_01.fr3", "jeden_dataset.fr3");
    k.subjekt.RodneCislo = "7801011234";
    k.subjekt.DIC = "CZ7801011234";
    k.subjekt.Jmeno = "Jan";
    k.subjekt.Prijmeni = "Novák";
    k.subjekt.Titul = "Ing.";
    k.subjekt.Ulice = "Sklepní 1";
    k.subjekt.Obec = "Mikulov";
    k.subjekt.WebAdresa = "www.vinarstvi.cz";
    k.subjekt.ObchodniJmeno = "Vinařství 'U Dvou dubů'";
    k.vyber.DatumOd = "01.01.2024";
    k.vyber.DatumDo = "31.01.2024";
    k.vyber.Odstrankovat = true;
    NastavWebVyrobce("www.vinarsky-software.cz");
    QStringList guidy;
    // Runs inside each print with the prepared report, after the program has set its variables.
    behy.priBehu = [&](sestavy::Sestava& s) {
        // What the template defined is gone.
        EXPECT_FALSE(s.vyrazPromenne("VlastniPromenna").has_value());
        EXPECT_FALSE(s.promenneKategorie("Vlastni").contains("VlastniPromenna"));
        struct Hodnota {
            const char* jmeno;
            QString vyraz;
        };
        // Variables hold expressions, so texts come quoted and inner apostrophes are doubled. The
        // 10-digit RČ splits into its first six digits and the remaining four. An unset PSC
        // becomes "''", and SoftWeb gets two leading blanks before the maker's web set below.
        const Hodnota hodnoty[] = {
            {"Subjekt-RC-1", "'780101'"},
            {"Subjekt-RC-2", "'1234'"},
            {"Subjekt-IC", "'12345678'"},
            {"Subjekt-DIC", "'CZ7801011234'"},
            {"Subjekt-Jmeno", "'Jan'"},
            {"Subjekt-Prijmeni", "'Novák'"},
            {"Subjekt-Titul", "'Ing.'"},
            {"Subjekt-ObchodniJmeno", "'Vinařství ''U Dvou dubů'''"},
            {"Subjekt-Ulice", "'Sklepní 1'"},
            {"Subjekt-Obec", "'Mikulov'"},
            {"Subjekt-PSC", "''"},
            {"Subjekt-WebAdresa", "'www.vinarstvi.cz'"},
            {"SoftNazev", "'Software: Korbato 2019'"},
            {"SoftVerze", "'9.19.3.0'"},
            {"SoftWeb", "'  www.vinarsky-software.cz'"},
            {"ObecnyTextHlaseniReport", "''"},
            {"VinarskyRokSezona", "'2017 / 2018'"},
            {"DatumOd", "'01.01.2024'"},
            {"DatumDo", "'31.01.2024'"},
            {"Odstrankovat", "True"},
        };
        for (const Hodnota& h : hodnoty) EXPECT_EQ(s.vyrazPromenne(h.jmeno).value_or("<chybí>"), h.vyraz) << h.jmeno;
        // The Subjekt category must hold 19 names, more than are checked by value above.
        EXPECT_EQ(s.promenneKategorie("Subjekt").size(), 19);
        EXPECT_EQ(s.promenneKategorie("Software"), QStringList({"SoftNazev", "SoftVerze", "SoftWeb"}));
        EXPECT_EQ(s.promenneKategorie("Informace"),
                  QStringList({"GuidPrint", "ObecnyTextHlaseniReport", "VinarskyRokSezona"}));
        EXPECT_EQ(s.promenneKategorie("Výběry"), QStringList({"DatumOd", "DatumDo", "Odstrankovat"}));
        guidy << s.vyrazPromenne("GuidPrint").value_or(QString());
    };
    for (int i = 0; i < 2; ++i) {
        rInfoPrintReport r;
        r.IDReport = 71;
        rSQL_String sql;
        ProvedTiskReportu(r, sql, k);
    }
    ASSERT_EQ(guidy.size(), 2);
    EXPECT_NE(guidy[0], guidy[1]);   // a new one for every run
    // Each GUID must be quoted and braced, with 36 upper-case hex digits and hyphens.
    for (const QString& g : guidy) EXPECT_TRUE(QRegularExpression("^'\\{[0-9A-F-]{36}\\}'$").match(g).hasMatch()) << g.toStdString();
}

TEST_F(Tisk, IssuerCategory)
{
    sestavy::Sestava s;
    rVystavceInfo v;
    v.VystavceID = 12;
    v.VystavceICO = "87654321";
    v.VystavceObchodniJmeno = "Sklep O'Neill";
    v.VystavceObec = "Valtice";
    // The category lists all twelve names in a fixed order, even those left unset. The numeric ID
    // is stored as a quoted text, and an apostrophe in the name is doubled.
    NastavPromenneVystavce(s, v);
    EXPECT_EQ(s.promenneKategorie("Vystavce"),
              QStringList({"VystavceID", "VystavceICO", "VystavceDIC", "VystavceObchodniJmeno", "VystavceUlice", "VystavceObec",
                           "VystavcePSC", "VystavceStat", "VystavceRejstrikInfo", "VystavceWebAdresa", "VystavceTelefon",
                           "VystavceEmail"}));
    EXPECT_EQ(s.vyrazPromenne("VystavceID"), "'12'");
    EXPECT_EQ(s.vyrazPromenne("VystavceObchodniJmeno"), "'Sklep O''Neill'");
    EXPECT_EQ(s.vyrazPromenne("VystavceObec"), "'Valtice'");
}

TEST_F(Tisk, TheFirmComesFromTheGlobalParametersAndTheOwnersColumns)
{
    // The owner's personal columns are read from row 1 of PARAM_GLOBAL.
    databaze->ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_ROD_CIS = '6501015555', IU_TITUL = 'Mgr.', IU_JMENO = 'Eva', "
                            "IU_PRIJMENI = 'Dvořáková' WHERE ID = 1");
    TGlobalParamInfo p;
    ASSERT_TRUE(NacistGlobalniParametry(*databaze, "1", p));
    // Set after loading, so the checks show that IČO, logo path and municipality come from the
    // parameters passed in, not from the database.
    p.FirmaICO = "11223344";
    p.CestaLogo1 = "/obrazky/logo.png";
    const UdajeSubjektu s = NacistUdajeSubjektu(*databaze, p);
    EXPECT_EQ(s.RodneCislo, "6501015555");
    EXPECT_EQ(s.Titul, "Mgr.");
    EXPECT_EQ(s.Jmeno, "Eva");
    EXPECT_EQ(s.Prijmeni, "Dvořáková");
    EXPECT_EQ(s.ICO, "11223344");
    EXPECT_EQ(s.CestaLogo1, "/obrazky/logo.png");
    EXPECT_EQ(s.Obec, p.FirmaObec);
}

TEST_F(Tisk, DesignModeOpensTheEditorWhichSavesBackToTheTemplateFile)
{
    pripravitSablonu(sestavy, "saldokonto01.fr3", "jeden_dataset.fr3");
    const QString soubor = sestavy + "saldokonto01.fr3";
    // ulozitVNavrhu makes the recorder perform the editor's save, whose result lands in
    // behy.ulozeno.
    k.navrh = true;
    behy.ulozitVNavrhu = true;
    // The file goes away while the editor is open: its save writes it again.
    behy.priBehu = [&](sestavy::Sestava&) { QFile::remove(soubor); };
    rInfoPrintReport r;
    r.IDReport = 511;
    rSQL_String sql;
    ProvedTiskReportu(r, sql, k);
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].druh, "navrh");
    EXPECT_EQ(behy.behy[0].kopie, 1);
    EXPECT_EQ(behy.behy[0].soubor, soubor);
    EXPECT_EQ(behy.ulozeno, std::optional<bool>(true));
    sestavy::Sestava zpet;
    // Loading the rewritten file back proves the save produced a valid template.
    EXPECT_NO_THROW(zpet.nacistZeSouboru(soubor));
}

// Who may edit templates gets the edit in the preview, with the same save
// back to the template file as the design mode; others get none.
TEST_F(Tisk, PreviewOffersTheEditWithTheTemplatesSaveOnlyToWhoMayDesign)
{
    pripravitSablonu(sestavy, "saldokonto01.fr3", "jeden_dataset.fr3");
    const QString soubor = sestavy + "saldokonto01.fr3";
    for (const bool muze : {false, true}) {
        SCOPED_TRACE(muze);
        k.muzeNavrhovat = muze;
        std::optional<bool> ulozeno;
        behy.priBehu = [&](sestavy::Sestava& s) {
            // Without design rights the report has no save callback, so the hook leaves ulozeno
            // empty. With them the hook removes the file and calls the save itself.
            if (!s.ulozeniNavrhu()) return;
            QFile::remove(soubor);
            ulozeno = s.ulozeniNavrhu()(s);
        };
        rInfoPrintReport r;
        r.IDReport = 511;
        rSQL_String sql;
        ProvedTiskReportu(r, sql, k);
        ASSERT_FALSE(behy.behy.empty());
        EXPECT_EQ(behy.behy.back().druh, "nahled");
        EXPECT_EQ(ulozeno.has_value(), muze);
        if (muze) {
            EXPECT_EQ(ulozeno, std::optional<bool>(true));
            sestavy::Sestava zpet;
            EXPECT_NO_THROW(zpet.nacistZeSouboru(soubor));
        }
    }
}

TEST_F(Tisk, OneRecordPrint)
{
    vsechnySablony();
    ZaznamDialogu dialogy;
    // No current record: the message, nothing printed.
    EXPECT_FALSE(TiskJednohoZaznamu(71, QVariant(), k));
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Není žádný záznam k tisku");
    EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
    EXPECT_TRUE(behy.behy.empty());

    EXPECT_TRUE(TiskJednohoZaznamu(71, QVariant(5), k));
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(nactene, QStringList(sestavy + "PruvodniListCR_01.fr3"));
    // The record's ID becomes the same kind of spaced filter the dispatch splices into statements.
    EXPECT_EQ(FiltrJednohoZaznamu(5), " WHERE ID =5 ");

    struct Pripad {
        int vychozi, cislo;
    };
    // A default of zero or below falls back to 51. Any positive value is returned as given, even 1
    // or 63, which have no template.
    for (const Pripad& p : {Pripad{0, 51}, Pripad{-3, 51}, Pripad{1, 1}, Pripad{53, 53}, Pripad{63, 63}}) {
        TGlobalParamInfo g;
        g.FaIdVychoziReport = p.vychozi;
        EXPECT_EQ(CisloReportuFaktury(g), p.cislo) << p.vychozi;
    }
}

// A saved copy of a print is proposed under the document's own name: one
// invoice under its number (a file name cannot hold its "/"), several under
// the report's name, a report without either under "sestava".
TEST_F(Tisk, APrintProposesTheDocumentsOwnNameForASavedCopy)
{
    vsechnySablony();
    databaze->ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, CISLO_FAKTURA) VALUES (81, 'FV2024/0042')");
    databaze->ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, CISLO_FAKTURA) VALUES (82, 'FV2024/0043')");
    QStringList jmena;
    behy.priBehu = [&jmena](sestavy::Sestava& s) { jmena << s.jmenoProUlozeni(); };
    struct Pripad {
        int cislo;
        const char* tiskarna;   // ReportNameForPrinter of the request
        QString filtr;
        const char* jmeno;
    };
    // One invoice row proposes its number with "/" turned into "-". Several rows use the catalogue
    // name without its trailing blank, unless a printer name is given; ":" in that name also
    // becomes "-". Number 71 is not an invoice and keeps its catalogue name.
    const Pripad pripady[] = {
        {51, "", " WHERE ID =81 ", "FV2024-0042"},
        {54, "Faktura", " WHERE ID =82 ", "FV2024-0043"},
        {52, "", " WHERE ID IN (81, 82) ", "Faktura 02"},        // the catalogue's name
        {51, "", " WHERE ID IN (81, 82) ", "Faktura 01"},        // its trailing blank left out
        {53, "Faktury: březen", " WHERE ID > 80 ", "Faktury- březen"},
        {62, "", " WHERE ID =81 ", "FV2024-0042"},
        {71, "", " WHERE ID =7 ", "Průvodní list ČR 01"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.cislo);
        jmena.clear();
        rInfoPrintReport r;
        r.IDReport = p.cislo;
        r.ReportNameForPrinter = QString::fromUtf8(p.tiskarna);
        rSQL_String sql;
        sql.SQL_WHERE_1 = p.filtr;
        ProvedTiskReportu(r, sql, k);
        EXPECT_EQ(jmena, QStringList(QString::fromUtf8(p.jmeno)));
    }
    sestavy::Sestava bezJmena;
    EXPECT_EQ(bezJmena.jmenoProUlozeni(), "sestava");
}

TEST_F(Tisk, TheTextWindowsReportHasALinePerTextLine)
{
    behy.pdf = slozka.path() + "/hlaseni.pdf";
    QStringList radky;
    // Each line ends in "\r", and 150 of them must spread over at least three pages.
    for (int i = 0; i < 150; ++i) radky << QString("řádek %1\r").arg(i);
    behy.priBehu = [&](sestavy::Sestava& s) { EXPECT_TRUE(s.vyrazPromenne("SoftNazev").has_value()); };
    TiskHlaseni(radky, k);
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].nazev, "Hlášení");
    EXPECT_EQ(behy.behy[0].datasety, QStringList({"Hlaseni"}));
    EXPECT_GE(behy.behy[0].stran, 3);   // 150 lines do not fit on two pages
    // Joins the firm name set in SetUp with its IČO after a comma.
    EXPECT_EQ(IdentifikaceSubjektu(k.subjekt), "Vinařství U Dvou dubů, IČ: 12345678");
}

} // namespace
