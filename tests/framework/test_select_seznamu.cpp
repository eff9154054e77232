// The list's select, the conditions of the filter and search commands, the
// duration text and the rights listing. Every condition is run on a copy of
// the shipped database, so it is proven to be SQL that selects what it says.

#include "TestDb.h"
#include "session/Dialogs.h"
#include "data/Databaze.h"
#include "data/Decimal.h"
#include "data/Prava.h"
#include "framework/SelectSeznamu.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

using fb::Prikaz;
using fb::Transakce;

namespace {

// kPrazdnyFiltr, with its trailing space, is shown when a quick filter is left unfinished such as
// "NAZEV_SKLAD = ". kNahradni is shown when the replacement select runs.
const QString kPrazdnyFiltr = QStringLiteral("Není vyplněna platná podmínka výběru ");
const QString kNahradni = QStringLiteral("Výběr nevrátil žádný záznam, filtrace dat (mimo základní) bude vypnuta");

// ---------------------------------------------------------------- select

struct PripadSelectu {
    const char* nazev;
    // The dataset as it is before SlozitSelect.
    rSQL_Dataset vstup;
    // The full select expected; SlozitSelect also stores it in AkeySQL.
    QString select;
    QString where;
    QString fast;          // FastSQLWhere afterwards
    QStringList zpravy;    // message texts shown
};

// Builds a dataset on VIEW_C_SKLADY with the default order ORDER BY ID. The five conditions are
// passed in the order SlozitSelect joins them: quick filter, the two list conditions, validity,
// extra.
rSQL_Dataset stav(QString fast, QString adding, QString adding2, QString platnost, QString pridavny,
                  QString current = {}, bool dolu = false)
{
    rSQL_Dataset s;
    s.SQLSelectZaklad = QStringLiteral("SELECT * FROM VIEW_C_SKLADY");
    s.OrderByDefault = QStringLiteral("ORDER BY ID");
    s.FastSQLWhere = fast;
    s.AddingSQLWhere = adding;
    s.AddingSQLWhere2 = adding2;
    s.AddingPlatnostFiltr = platnost;
    s.AddingPridavnyFiltr = pridavny;
    s.OrderByCurrent = current;
    s.SmerDolu = dolu;
    return s;
}

TEST(SlozitSelect, ComposesConditionsOrderAndDirection)
{
    // The texts keep the composer's spacing. An empty WHERE leaves two spaces before ORDER BY. The
    // order clause ends in a space when ascending and in DESC when descending.
    const PripadSelectu pripady[] = {
        {"nothing: default order", stav({}, {}, {}, {}, {}),
         "SELECT * FROM VIEW_C_SKLADY  ORDER BY ID ", "", "", {}},
        {"all five in their order",
         stav("ID = 1", "ID > 0", "ID < 9", "LOCKED = 1", "TAG IS NULL "),
         "SELECT * FROM VIEW_C_SKLADY WHERE ID = 1 AND ID > 0 AND ID < 9 AND LOCKED = 1 AND TAG IS NULL  ORDER BY ID ",
         "WHERE ID = 1 AND ID > 0 AND ID < 9 AND LOCKED = 1 AND TAG IS NULL ", "ID = 1", {}},
        {"blank ones skipped", stav("  ", {}, "ID < 9", {}, "TAG IS NULL "),
         "SELECT * FROM VIEW_C_SKLADY WHERE ID < 9 AND TAG IS NULL  ORDER BY ID ", "WHERE ID < 9 AND TAG IS NULL ",
         "  ", {}},
        {"incomplete quick filter dropped", stav("NAZEV_SKLAD = ", "ID > 0", {}, {}, {}),
         "SELECT * FROM VIEW_C_SKLADY WHERE ID > 0 ORDER BY ID ", "WHERE ID > 0", "", {kPrazdnyFiltr}},
        {"incomplete with trailing blanks", stav(" ID =  ", {}, {}, {}, {}),
         "SELECT * FROM VIEW_C_SKLADY  ORDER BY ID ", "", "", {kPrazdnyFiltr}},
        {"current order kept, descending", stav({}, {}, {}, {}, {}, "ORDER BY NAZEV_SKLAD", true),
         "SELECT * FROM VIEW_C_SKLADY  ORDER BY NAZEV_SKLAD DESC", "", "", {}},
        {"default order descending", stav("ID = 2", {}, {}, {}, {}, {}, true),
         "SELECT * FROM VIEW_C_SKLADY WHERE ID = 2 ORDER BY ID DESC", "WHERE ID = 2", "ID = 2", {}},
    };
    // SlozitSelect also writes ActualSQLWhere and OrderBySmerRazeni, and fills an empty
    // OrderByCurrent from the default. An unfinished quick filter is cleared, while a blank one
    // stays "  ".
    for (const PripadSelectu& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // A fresh record per case, so the shown texts are compared case by case.
        ZaznamDialogu dialogy;
        rSQL_Dataset s = p.vstup;
        const QString select = SlozitSelect(s);
        EXPECT_EQ(select, p.select);
        EXPECT_EQ(s.AkeySQL, p.select);
        EXPECT_EQ(s.ActualSQLWhere, p.where);
        EXPECT_EQ(s.FastSQLWhere, p.fast);
        EXPECT_EQ(s.OrderBySmerRazeni, p.vstup.SmerDolu ? QStringLiteral("DESC") : QString());
        EXPECT_EQ(s.OrderByCurrent, p.vstup.OrderByCurrent.isEmpty() ? p.vstup.OrderByDefault : p.vstup.OrderByCurrent);
        EXPECT_EQ(dialogy.texty(), p.zpravy);
        // Each message in these cases is an information without a title.
        for (const auto& v : dialogy.volani) {
            EXPECT_EQ(v.ikona, Ikona::Informace);
            EXPECT_EQ(v.titulek, QString());
        }
    }
}

TEST(SlozitSelect, SecondSelectKeepsOnlyTheListsOwnConditions)
{
    ZaznamDialogu dialogy;
    rSQL_Dataset s = stav("ID = 77", "ID > 0", "ID < 9", "LOCKED = 1", "TAG IS NULL ", "ORDER BY NAZEV_SKLAD", true);
    SlozitSelect(s);
    // The replacement select keeps only AddingSQLWhere and AddingSQLWhere2, clears the quick
    // filter and uses the default ascending order. OrderByCurrent still keeps NAZEV_SKLAD.
    const QString select = SlozitNahradniSelect(s);
    EXPECT_EQ(select, QStringLiteral("SELECT * FROM VIEW_C_SKLADY WHERE ID > 0 AND ID < 9 ORDER BY ID "));
    EXPECT_EQ(s.AkeySQL, select);
    EXPECT_EQ(s.ActualSQLWhere, QStringLiteral("WHERE ID > 0 AND ID < 9"));
    EXPECT_EQ(s.FastSQLWhere, QString());
    EXPECT_EQ(s.OrderByCurrent, QStringLiteral("ORDER BY NAZEV_SKLAD"));
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, kNahradni);
    EXPECT_EQ(dialogy.volani[0].titulek, QString());
    EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Informace);

    // Without the list's own conditions the replacement has no WHERE at all; the validity filter
    // is dropped as well.
    rSQL_Dataset bez = stav("ID = 77", {}, {}, "LOCKED = 1", {});
    EXPECT_EQ(SlozitNahradniSelect(bez), QStringLiteral("SELECT * FROM VIEW_C_SKLADY  ORDER BY ID "));
    EXPECT_EQ(bez.ActualSQLWhere, QString());
}

TEST(SpojitPodminky, JoinsTheNonBlankOnesInOrder)
{
    // Blank parts are skipped and the trailing space of "C IS NULL " is kept. A single non-blank
    // part comes back alone, with no separator.
    EXPECT_EQ(SpojitPodminky(" AND ", {"A = 1", "", "B = 2", "   ", "C IS NULL "}),
              QStringLiteral("A = 1 AND B = 2 AND C IS NULL "));
    EXPECT_EQ(SpojitPodminky(" AND ", {}), QString());
    EXPECT_EQ(SpojitPodminky(" OR ", {"", "X = 1"}), QStringLiteral("X = 1"));
}

// ---------------------------------------------------------------- conditions on the database

class PodminkyNaDatabazi : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
        // Stores 1 and 4 share this timestamp; stores 2 and 3 share the other one.
        const QDateTime razitko(QDate(2019, 3, 5), QTime(13, 4, 5));
        const QDateTime jine(QDate(2020, 1, 1), QTime(0, 0, 0));
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        auto sklad = [&](int id, const QVariant& nazev, const QVariant& zamceno, const QDateTime& cas) {
            Prikaz q(tr, "INSERT INTO C_SKLADY (ID, NAZEV_SKLAD, LOCKED, CASOVE_RAZITKO, CASOVE_RAZITKO_CREATE, "
                         "COLOR_ROW) VALUES (:ID, :NAZEV, :LOCKED, :CAS, :CAS, :BARVA)");
            q.nastav("ID", id);
            q.nastav("NAZEV", nazev);
            q.nastav("LOCKED", zamceno);
            q.nastav("CAS", cas);
            // COLOR_ROW is id × 1000, so store 4 holds 4000.
            q.nastav("BARVA", id * 1000);
            q.provest();
        };
        sklad(1, QStringLiteral("Sklep"), 1, razitko);
        // Store 2's name looks like SQL. Store 3 is null apart from its id, timestamps and colour.
        // Store 4's name holds an apostrophe and Czech letters.
        sklad(2, QStringLiteral("x' OR '1'='1"), 0, jine);
        sklad(3, QVariant(), QVariant(), jine);
        sklad(4, QStringLiteral("O'Brien & Žluťoučký kůň"), 0, razitko);
        auto zbozi = [&](int id, const QVariant& nazev, const QVariant& cena, const QVariant& mnozstvi,
                         const QVariant& platnost) {
            Prikaz q(tr, "INSERT INTO C_ZBOZI (ID, RADEK_A, CENA_MJ, OBVYKLY_POCET_MJ, PLATNOST_DO, DPH_INDEX, "
                         "CASOVE_RAZITKO_CREATE) VALUES (:ID, :NAZEV, :CENA, :MNOZSTVI, :PLATNOST, 1, :CAS)");
            q.nastav("ID", id);
            q.nastav("NAZEV", nazev);
            q.nastav("CENA", cena);
            q.nastav("MNOZSTVI", mnozstvi);
            q.nastav("PLATNOST", platnost);
            q.nastav("CAS", razitko);
            q.provest();
        };
        // Decimal::parse accepts a decimal comma or point at the given scale, so "12,5" at scale 4
        // is 12.5.
        zbozi(1, QStringLiteral("Ryzlink rýnský 0,75 l"), QVariant::fromValue(*Decimal::parse(u"12,5", 4)),
              QVariant::fromValue(*Decimal::parse(u"0.001", 3)), QDate(2019, 3, 5));
        zbozi(2, QStringLiteral("Müller-Thurgau"), QVariant::fromValue(*Decimal::parse(u"-3", 4)),
              QVariant::fromValue(*Decimal::parse(u"1250", 3)), QDate(2019, 12, 31));
        zbozi(3, QVariant(), QVariant(), QVariant(), QVariant());
        tr.commit();
    }

    // IDs the select returns, in its order.
    QVector<int> idy(const QString& sql)
    {
        Transakce tr(*spojeni, Transakce::Druh::Cteni);
        Prikaz q(tr, sql);
        q.otevrit();
        QVector<int> out;
        while (q.dalsi()) out << q.hodnota(QStringLiteral("ID")).toInt();
        return out;
    }

    QVector<int> kde(const QString& pohled, const QString& podminka)
    {
        // For example, kde("VIEW_C_SKLADY", "ID = 2") runs "SELECT ID FROM VIEW_C_SKLADY WHERE ID
        // = 2 ORDER BY ID".
        return idy(QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID").arg(pohled, podminka));
    }

    // Every cell of the view as a filter: the condition selects exactly the
    // rows holding the same value in that column.
    void kazdaBunkaVybiraSvujRadek(const QString& pohled)
    {
        Transakce tr(*spojeni, Transakce::Druh::Cteni);
        Prikaz q(tr, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(pohled));
        q.otevrit();
        QVector<QVector<QVariant>> radky;
        QStringList sloupce;
        // Names and rows are read and the cursor closed before any condition runs.
        for (int i = 0; i < q.pocetSloupcu(); ++i) sloupce << q.jmenoSloupce(i);
        const int id = q.indexSloupce(QStringLiteral("ID"));
        while (q.dalsi()) {
            QVector<QVariant> r;
            for (int i = 0; i < q.pocetSloupcu(); ++i) r << q.hodnota(i);
            radky << r;
        }
        q.zavrit();
        ASSERT_GE(radky.size(), 3);
        for (int s = 0; s < sloupce.size(); ++s) {
            for (const auto& r : radky) {
                SCOPED_TRACE((pohled + u'.' + sloupce[s] + u'=' + r[s].toString()).toStdString());
                ZaznamDialogu dialogy;
                // The kind comes from the cell's own value, as it would for a cell clicked in the
                // grid.
                const QString podminka = PodminkaZBunky(sloupce[s], DruhPodleHodnoty(r[s]), r[s]);
                ASSERT_FALSE(podminka.isEmpty());
                QVector<int> ocekavane;
                for (const auto& jiny : radky) {
                    // The expected rows for a null cell are the rows null in that column.
                    // Otherwise they are the rows holding an equal non-null value, compared as
                    // QVariants.
                    const bool stejne = r[s].isNull() ? jiny[s].isNull() : (!jiny[s].isNull() && jiny[s] == r[s]);
                    if (stejne) ocekavane << jiny[id].toInt();
                }
                EXPECT_EQ(kde(pohled, podminka), ocekavane) << podminka.toStdString();
                // No message may appear, so every kind of value found in these views yields a
                // condition.
                EXPECT_TRUE(dialogy.volani.isEmpty());
            }
        }
    }

    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    // Destroyed first, in reverse order of declaration, before the connection it was built on.
    std::unique_ptr<Databaze> db;
};

TEST_F(PodminkyNaDatabazi, ConditionTextsAndTheRowsTheySelect)
{
    struct Pripad {
        const char* pohled;
        const char* pole;
        DruhHodnoty druh;
        QVariant hodnota;
        QString podminka;
        QVector<int> radky;
    };
    // IS NULL conditions end in a space. Texts are quoted with apostrophes doubled. A boolean
    // compares with 1 or 0, whether given as true or as 1. Dates and timestamps are written
    // dd.MM.yyyy. A QDateTime given for a date field loses its time. "12,5" given as text or 12.5
    // given as a double both give 12.5.
    const Pripad pripady[] = {
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, QVariant(), "NAZEV_SKLAD IS NULL ", {3}},
        {"VIEW_C_SKLADY", "LOCKED", DruhHodnoty::Logicka, QVariant(), "LOCKED IS NULL ", {3}},
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, QStringLiteral("Sklep"), "NAZEV_SKLAD = 'Sklep'", {1}},
        // A value that looks like SQL is one literal: it matches only itself.
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, QStringLiteral("x' OR '1'='1"),
         "NAZEV_SKLAD = 'x'' OR ''1''=''1'", {2}},
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, QStringLiteral("O'Brien & Žluťoučký kůň"),
         "NAZEV_SKLAD = 'O''Brien & Žluťoučký kůň'", {4}},
        // Booleans are SMALLINT 0/1: a checked cell compares with 1.
        {"VIEW_C_SKLADY", "LOCKED", DruhHodnoty::Logicka, true, "LOCKED = 1", {1}},
        {"VIEW_C_SKLADY", "LOCKED", DruhHodnoty::Logicka, 1, "LOCKED = 1", {1}},
        {"VIEW_C_SKLADY", "LOCKED", DruhHodnoty::Logicka, false, "LOCKED = 0", {2, 4}},
        {"VIEW_C_SKLADY", "ID", DruhHodnoty::Cislo, 2, "ID = 2", {2}},
        {"VIEW_C_SKLADY", "COLOR_ROW", DruhHodnoty::Cislo, qlonglong(4000), "COLOR_ROW = 4000", {4}},
        {"VIEW_C_SKLADY", "CASOVE_RAZITKO", DruhHodnoty::DatumCas, QDateTime(QDate(2019, 3, 5), QTime(13, 4, 5)),
         "CASOVE_RAZITKO = '05.03.2019 13:04:05'", {1, 4}},
        // A decimal cell showing 12,5 compares with 12.5, exactly.
        {"VIEW_C_ZBOZI", "CENA_MJ", DruhHodnoty::Cislo, QVariant::fromValue(*Decimal::parse(u"12,5", 4)),
         "CENA_MJ = 12.5", {1}},
        {"VIEW_C_ZBOZI", "CENA_MJ", DruhHodnoty::Cislo, QVariant::fromValue(*Decimal::parse(u"-3", 4)),
         "CENA_MJ = -3", {2}},
        {"VIEW_C_ZBOZI", "OBVYKLY_POCET_MJ", DruhHodnoty::Cislo, QVariant::fromValue(*Decimal::parse(u"0,001", 3)),
         "OBVYKLY_POCET_MJ = 0.001", {1}},
        {"VIEW_C_ZBOZI", "CENA_MJ", DruhHodnoty::Cislo, 12.5, "CENA_MJ = 12.5", {1}},
        {"VIEW_C_ZBOZI", "CENA_MJ", DruhHodnoty::Cislo, QStringLiteral("12,5"), "CENA_MJ = 12.5", {1}},
        {"VIEW_C_ZBOZI", "PLATNOST_DO", DruhHodnoty::Datum, QDate(2019, 3, 5), "PLATNOST_DO = '05.03.2019'", {1}},
        {"VIEW_C_ZBOZI", "PLATNOST_DO", DruhHodnoty::Datum, QDateTime(QDate(2019, 12, 31), QTime(8, 0)),
         "PLATNOST_DO = '31.12.2019'", {2}},
        {"VIEW_C_ZBOZI", "RADEK_A", DruhHodnoty::Text, QStringLiteral("Ryzlink rýnský 0,75 l"),
         "RADEK_A = 'Ryzlink rýnský 0,75 l'", {1}},
    };
    // Each condition is compared as text and also run on its view, so it selects exactly the
    // listed ids.
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.podminka.toStdString());
        ZaznamDialogu dialogy;
        const QString podminka = PodminkaZBunky(QLatin1String(p.pole), p.druh, p.hodnota);
        EXPECT_EQ(podminka, p.podminka);
        EXPECT_EQ(kde(QLatin1String(p.pohled), podminka), p.radky);
        EXPECT_TRUE(dialogy.volani.isEmpty());
    }
}

TEST_F(PodminkyNaDatabazi, TimeConditionIsAcceptedByTheDatabase)
{
    // Times are written hh:mm:ss and checked on a one-row derived table holding that time.
    const QString podminka = PodminkaZBunky("CAS", DruhHodnoty::Cas, QTime(13, 4, 5));
    EXPECT_EQ(podminka, QStringLiteral("CAS = '13:04:05'"));
    EXPECT_EQ(idy("SELECT 1 AS ID FROM (SELECT CAST('13:04:05' AS TIME) AS CAS FROM RDB$DATABASE) WHERE " + podminka),
              QVector<int>{1});
}

TEST_F(PodminkyNaDatabazi, StampsWithMillisecondsKeepThem)
{
    // CURRENT_TIMESTAMP of the creation triggers carries milliseconds.
    const QString podminka = PodminkaZBunky("TS", DruhHodnoty::DatumCas, QDateTime(QDate(2019, 3, 5), QTime(13, 4, 5, 123)));
    // Milliseconds appear only when the value carries them; the 13:04:05 stamp above gets none.
    EXPECT_EQ(podminka, QStringLiteral("TS = '05.03.2019 13:04:05.123'"));
    EXPECT_EQ(idy("SELECT 1 AS ID FROM (SELECT CAST('05.03.2019 13:04:05.123' AS TIMESTAMP) AS TS FROM RDB$DATABASE) WHERE " + podminka),
              QVector<int>{1});
}

TEST_F(PodminkyNaDatabazi, EveryCellOfTheViewFiltersItsOwnRows)
{
    // Both views, with every column of every row.
    kazdaBunkaVybiraSvujRadek(QStringLiteral("VIEW_C_SKLADY"));
    kazdaBunkaVybiraSvujRadek(QStringLiteral("VIEW_C_ZBOZI"));
}

TEST_F(PodminkyNaDatabazi, FilterCommandsComposeIntoOneWorkingSelect)
{
    ZaznamDialogu dialogy;
    rSQL_Dataset s;
    s.SQLSelectZaklad = QStringLiteral("SELECT * FROM VIEW_C_SKLADY");
    s.OrderByDefault = QStringLiteral("ORDER BY ID");
    s.AddingSQLWhere = QStringLiteral("ID > 0");

    // "Nový výběr s negací" on a text cell.
    s.FastSQLWhere = NegacePodminky(PodminkaZBunky("NAZEV_SKLAD", DruhHodnoty::Text, QStringLiteral("Sklep")));
    // NegacePodminky wraps the condition in NOT and parentheses after a leading space. Store 3
    // stays out as well, because NOT of a comparison with its null name is unknown in SQL.
    EXPECT_EQ(s.FastSQLWhere, QStringLiteral(" (NOT (NAZEV_SKLAD = 'Sklep'))"));
    EXPECT_EQ(idy(SlozitSelect(s)), (QVector<int>{2, 4}));

    // "Přidat výběr" twice: both conditions joined by AND.
    const QStringList pridane{PodminkaZBunky("LOCKED", DruhHodnoty::Logicka, 0),
                              PodminkaZBunky("CASOVE_RAZITKO", DruhHodnoty::DatumCas,
                                             QDateTime(QDate(2019, 3, 5), QTime(13, 4, 5)))};
    // LOCKED = 0 together with the 5 March 2019 13:04:05 stamp leaves store 4 alone. Descending
    // order cannot change a single row.
    s.FastSQLWhere = SpojitPodminky(" AND ", pridane);
    s.SmerDolu = true;
    EXPECT_EQ(idy(SlozitSelect(s)), QVector<int>{4});

    // Enter in the search box.
    s.SmerDolu = false;
    // The search box gives a CONTAINING condition, and "brien & ž" matches store 4's name despite
    // the case.
    s.FastSQLWhere = PodminkaHledani("NAZEV_SKLAD", DruhHodnoty::Text, QStringLiteral("brien & ž"));
    EXPECT_EQ(idy(SlozitSelect(s)), QVector<int>{4});

    // A filter matching nothing: the second select shows the list's own rows.
    s.FastSQLWhere = PodminkaZBunky("NAZEV_SKLAD", DruhHodnoty::Text, QStringLiteral("nic"));
    EXPECT_TRUE(idy(SlozitSelect(s)).isEmpty());
    // The first select finds nothing. The replacement keeps only ID > 0, so all four stores
    // return.
    EXPECT_EQ(idy(SlozitNahradniSelect(s)), (QVector<int>{1, 2, 3, 4}));
    // Only the replacement message appears; SlozitSelect showed nothing here.
    EXPECT_EQ(dialogy.texty(), QStringList{kNahradni});
}

TEST_F(PodminkyNaDatabazi, SearchBoxConditions)
{
    struct Pripad {
        const char* pohled;
        const char* pole;
        DruhHodnoty druh;
        QString text;
        QString podminka;   // empty: nothing happens
        QVector<int> radky;
    };
    // A number is written with a point, so "12,5" becomes '12.5'. Number text that does not parse,
    // dates and booleans give no condition. The euro sign and ž are kept in a CONTAINING condition
    // that matches no store.
    const Pripad pripady[] = {
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, "skl", "NAZEV_SKLAD CONTAINING 'skl'", {1}},
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, "' OR '1'='1", "NAZEV_SKLAD CONTAINING ''' OR ''1''=''1'",
         {2}},
        {"VIEW_C_ZBOZI", "CENA_MJ", DruhHodnoty::Cislo, "12,5", "CENA_MJ CONTAINING '12.5'", {1}},
        {"VIEW_C_ZBOZI", "CENA_MJ", DruhHodnoty::Cislo, "-3", "CENA_MJ CONTAINING '-3'", {2}},
        {"VIEW_C_ZBOZI", "CENA_MJ", DruhHodnoty::Cislo, "12,5x", "", {}},
        {"VIEW_C_ZBOZI", "CENA_MJ", DruhHodnoty::Cislo, "1 OR 1=1", "", {}},
        {"VIEW_C_ZBOZI", "PLATNOST_DO", DruhHodnoty::Datum, "05.03.2019", "", {}},
        {"VIEW_C_SKLADY", "LOCKED", DruhHodnoty::Logicka, "1", "", {}},
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, "", "", {}},
        // Texts no stored value can contain find nothing (the database would
        // refuse the statement: a NUL cuts it, Windows-1250 cannot hold 中).
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, QString("sk") + QChar(0) + "l", "(1 = 0)", {}},
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, QString::fromUtf8("sklep 中"), "(1 = 0)", {}},
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, QString::fromUtf8("\U0001F377"), "(1 = 0)", {}},
        {"VIEW_C_SKLADY", "NAZEV_SKLAD", DruhHodnoty::Text, QString::fromUtf8("€ ž"), QString::fromUtf8("NAZEV_SKLAD CONTAINING '€ ž'"), {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.text.toStdString());
        const QString podminka = PodminkaHledani(QLatin1String(p.pole), p.druh, p.text);
        EXPECT_EQ(podminka, p.podminka);
        // Only a non-empty condition is run; an empty one means the search box does nothing.
        if (!podminka.isEmpty()) EXPECT_EQ(kde(QLatin1String(p.pohled), podminka), p.radky);
    }
}

TEST(PodminkaZBunky, KindWithoutConditionTellsTheUser)
{
    ZaznamDialogu dialogy;
    // A non-null value of a kind with no condition gives an empty string. It also shows one
    // information titled "Informace", whose text ends with the value's meta type number.
    EXPECT_EQ(PodminkaZBunky("OBRAZEK", DruhHodnoty::Jiny, QByteArray("\x89PNG")), QString());
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, QStringLiteral("Neznámý typ%1").arg(QMetaType::QByteArray));
    EXPECT_EQ(dialogy.volani[0].titulek, QStringLiteral("Informace"));
    EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Informace);
    // A null value has a condition whatever its kind.
    EXPECT_EQ(PodminkaZBunky("OBRAZEK", DruhHodnoty::Jiny, QVariant()), QStringLiteral("OBRAZEK IS NULL "));
    EXPECT_EQ(dialogy.volani.size(), 1);
}

TEST(PodminkaZBunky, FieldNameMustBeAnIdentifier)
{
    // A field name that is not a plain identifier throws fb::ChybaDatabaze rather than entering
    // the SQL text.
    EXPECT_THROW(PodminkaZBunky("ID = 1 OR ID", DruhHodnoty::Cislo, 1), fb::ChybaDatabaze);
    EXPECT_THROW(PodminkaHledani("X;DROP", DruhHodnoty::Text, "a"), fb::ChybaDatabaze);
}

TEST(DruhHodnoty, ByCatalogueTypeAndByValue)
{
    EXPECT_EQ(DruhPodleTypu(TypPole::Text), DruhHodnoty::Text);
    // Every numeric catalogue type, decimals included, maps to Cislo. A blob maps to Jiny, which
    // has no condition.
    for (TypPole t : {TypPole::Int, TypPole::Small, TypPole::Float, TypPole::Dec})
        EXPECT_EQ(DruhPodleTypu(t), DruhHodnoty::Cislo);
    EXPECT_EQ(DruhPodleTypu(TypPole::Bool), DruhHodnoty::Logicka);
    EXPECT_EQ(DruhPodleTypu(TypPole::Date), DruhHodnoty::Datum);
    EXPECT_EQ(DruhPodleTypu(TypPole::Stamp), DruhHodnoty::DatumCas);
    EXPECT_EQ(DruhPodleTypu(TypPole::Blob), DruhHodnoty::Jiny);

    const std::pair<QVariant, DruhHodnoty> hodnoty[] = {
        {QStringLiteral("a"), DruhHodnoty::Text},
        {1, DruhHodnoty::Cislo},
        {qlonglong(1), DruhHodnoty::Cislo},
        {1.5, DruhHodnoty::Cislo},
        {QVariant::fromValue(Decimal(125, 1)), DruhHodnoty::Cislo},
        {true, DruhHodnoty::Logicka},
        {QDate(2019, 1, 1), DruhHodnoty::Datum},
        {QTime(1, 2, 3), DruhHodnoty::Cas},
        {QDateTime(QDate(2019, 1, 1), QTime(1, 2, 3)), DruhHodnoty::DatumCas},
        {QByteArray("x"), DruhHodnoty::Jiny},
    };
    for (const auto& [h, druh] : hodnoty) {
        SCOPED_TRACE(h.typeName());
        // The kind taken from the value and the kind taken from its meta type must agree. A
        // Decimal counts as a number.
        EXPECT_EQ(DruhPodleHodnoty(h), druh);
        EXPECT_EQ(DruhPodleMetaTypu(h.metaType()), druh);
    }
}

TEST(TextOdpovidaDruhu, WhatMayBeLookedForWhileTyping)
{
    struct Pripad {
        DruhHodnoty druh;
        const char* text;
        bool ano;
    };
    // Any text passes, the empty one included. A number accepts a comma or point and a sign but
    // must not be empty. A boolean accepts "1" or "true". A date needs a valid day, month and
    // four-digit year. A time alone is refused.
    const Pripad pripady[] = {
        {DruhHodnoty::Text, "cokoli", true},     {DruhHodnoty::Text, "", true},
        {DruhHodnoty::Cislo, "12", true},        {DruhHodnoty::Cislo, "12,5", true},
        {DruhHodnoty::Cislo, "-0.5", true},      {DruhHodnoty::Cislo, "12a", false},
        {DruhHodnoty::Cislo, "", false},         {DruhHodnoty::Logicka, "1", true},
        {DruhHodnoty::Logicka, "true", true},    {DruhHodnoty::Logicka, "ano?", false},
        {DruhHodnoty::Datum, "05.03.2019", true}, {DruhHodnoty::Datum, "5.3.2019", true},
        {DruhHodnoty::Datum, "05.03", false},    {DruhHodnoty::Datum, "31.02.2019", false},
        {DruhHodnoty::Datum, "05.03.201", false}, {DruhHodnoty::DatumCas, "05.03.2019", true},
        {DruhHodnoty::DatumCas, "05.03.2019 13:04:05", true}, {DruhHodnoty::Cas, "13:04", false},
        {DruhHodnoty::Jiny, "x", false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(TextOdpovidaDruhu(p.druh, QString::fromUtf8(p.text)), p.ano);
    }
}

TEST(TextHledaniPriPsani, ADateInAnyCompleteSpellingIsLookedForAsTheGridShowsIt)
{
    struct Pripad {
        DruhHodnoty druh;
        const char* text;
        const char* hledany;   // empty: not looked for
    };
    // A complete date is rewritten as the grid shows it: padded, with two-digit years in 20xx and
    // blanks trimmed. Partial dates, 29.2.2019, years before 1900 and trailing characters give
    // empty. A time keeps the precision typed, with the hour padded (8:05 becomes 08:05). Text
    // passes unchanged, and so does a valid number.
    const Pripad pripady[] = {
        {DruhHodnoty::Datum, "5.3.2019", "05.03.2019"},     {DruhHodnoty::Datum, "05.3.2019", "05.03.2019"},
        {DruhHodnoty::Datum, "5.03.2019", "05.03.2019"},    {DruhHodnoty::Datum, "05.03.2019", "05.03.2019"},
        {DruhHodnoty::Datum, "5.3.19", "05.03.2019"},       {DruhHodnoty::Datum, " 5.3.2019 ", "05.03.2019"},
        {DruhHodnoty::Datum, "5.3.", ""},                   {DruhHodnoty::Datum, "5.3", ""},
        {DruhHodnoty::Datum, "29.2.2019", ""},              {DruhHodnoty::Datum, "5.3.1899", ""},
        {DruhHodnoty::Datum, "5.3.2019x", ""},              {DruhHodnoty::DatumCas, "5.3.2019", "05.03.2019"},
        {DruhHodnoty::DatumCas, "5.3.2019 8:05", "05.03.2019 08:05"},
        {DruhHodnoty::DatumCas, "5.3.19 13:04:05", "05.03.2019 13:04:05"},
        {DruhHodnoty::DatumCas, "5.3.2019 25:00", ""},
        {DruhHodnoty::Text, "5.3.2019", "5.3.2019"},        {DruhHodnoty::Cislo, "12,5", "12,5"},
        {DruhHodnoty::Cislo, "12a", ""},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(TextHledaniPriPsani(p.druh, QString::fromUtf8(p.text)), QString::fromUtf8(p.hledany));
    }
}

TEST(FormatTrvani, WholeMillisecondsGroupedByThree)
{
    // Seconds are rounded to whole milliseconds and grouped by three with spaces after a leading
    // space: 1234.5678 s is 1234568 ms, shown as " 1 234 568 ms", and 0.0005 s rounds up to 1 ms.
    const std::pair<double, const char*> pripady[] = {
        {1.2345, " 1 235 ms"}, {0.0004, " 0 ms"},      {0.0, " 0 ms"},           {0.0005, " 1 ms"},
        {0.999, " 999 ms"},    {1.0, " 1 000 ms"},     {12.3456789, " 12 346 ms"}, {1234.5678, " 1 234 568 ms"},
    };
    for (const auto& [s, text] : pripady) EXPECT_EQ(FormatTrvani(s), QString::fromUtf8(text)) << s;
}

TEST(VypisPravModulu, OneLinePerActionOfTheRoleAndModule)
{
    TestDb testDb;
    auto spojeni = testDb.pripojit();
    Databaze db(*spojeni);
    // One action of role 1 is switched off, so the listing holds both Ano and Ne lines.
    db.ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = :M AND "
                     "ID_AKCE = :A",
                     {{"M", QString(MC_CIS_OBECNE)}, {"A", QString(AC_DELETE_REC)}});
    PravaRole prava;
    // Rights are loaded for role 1 only, so role 2 lists nothing.
    prava.NacistPravaAkci(db, 1);

    QStringList ocekavane;
    {
        Transakce tr(*spojeni, Transakce::Druh::Cteni);
        Prikaz q(tr, "SELECT ID_AKCE, AKCE_POVOLENA FROM VIEW_C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = 1 AND "
                     "ID_MODUL = :M ORDER BY AKCE_PORADI, ID_AKCE");
        q.nastav("M", QString(MC_CIS_OBECNE));
        q.otevrit();
        while (q.dalsi())
            ocekavane << q.hodnota(0).toString().trimmed() + (q.hodnota(1).toInt() ? " - Ano " : " - Ne ");
    }
    ASSERT_GE(ocekavane.size(), 2);
    const QString vypis = VypisPravModulu(prava, 1, MC_CIS_OBECNE);
    // Lines are joined with CR LF, and no separator follows the last line.
    EXPECT_EQ(vypis, ocekavane.join("\r\n"));
    EXPECT_TRUE(vypis.contains("AC_DELETE_REC - Ne \r\n") || vypis.endsWith("AC_DELETE_REC - Ne "));
    EXPECT_TRUE(vypis.contains("AC_VIEW_REC - Ano "));
    EXPECT_FALSE(vypis.endsWith("\r\n"));
    EXPECT_EQ(VypisPravModulu(prava, 2, MC_CIS_OBECNE), QString());
    // A module that does not exist lists nothing.
    EXPECT_EQ(VypisPravModulu(prava, 1, "MC_NEEXISTUJE"), QString());
}

} // namespace
