// Statements kept prepared on their attachment and values read straight
// from the fetched row, against a real embedded database.

#include "TestDb.h"
#include "data/Decimal.h"
#include "data/fb/Fb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <bit>

using fb::Prikaz;
using fb::Transakce;

namespace {

class PripravenePrikazy : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = db.pripojit();
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz ddl(tr, "CREATE TABLE T_KLICE (ID INTEGER NOT NULL PRIMARY KEY, T VARCHAR(10))");
        ddl.provest();
        tr.commit();
    }

    int pocet()
    {
        return JednaHodnota(*spojeni, "SELECT COUNT(*) FROM T_KLICE").toInt();
    }

    TestDb db;
    std::unique_ptr<fb::Spojeni> spojeni;
};

const QString kVlozit = QStringLiteral("INSERT INTO T_KLICE (ID, T) VALUES (:ID, :T)");

TEST_F(PripravenePrikazy, AStatementIsPreparedOnceAndServesEveryTransaction)
{
    const fb::PocetRozhrani pred = fb::zivaRozhrani();
    const long pripravenePred = fb::pocetPripravenychPrikazu();
    for (int i = 1; i <= 3; ++i) {
        {
            Transakce tr(*spojeni, Transakce::Druh::Zapis);
            Prikaz q(tr, kVlozit, Prikaz::Priprava::Opakovana);
            q.nastav("ID", i);
            q.nastav("T", QStringLiteral("řádek %1").arg(i));
            q.provest();
            tr.commit();
        }
        EXPECT_EQ(fb::zivaRozhrani().prikazy, pred.prikazy);
        EXPECT_EQ(spojeni->pocetPripravenych(), 1);
    }
    EXPECT_EQ(pocet(), 3);

    // Two commands of the same text at once each have their own statement
    // (an open cursor and an execute do not meet); one stays prepared.
    {
        Transakce tr(*spojeni, Transakce::Druh::Cteni);
        const QString sql = QStringLiteral("SELECT ID FROM T_KLICE ORDER BY ID");
        Prikaz a(tr, sql, Prikaz::Priprava::Opakovana);
        a.otevrit();
        ASSERT_TRUE(a.dalsi());
        Prikaz b(tr, sql, Prikaz::Priprava::Opakovana);
        b.otevrit();
        ASSERT_TRUE(b.dalsi());
        ASSERT_TRUE(a.dalsi());
        EXPECT_EQ(a.hodnota(0).toInt(), 2);
        EXPECT_EQ(b.hodnota(0).toInt(), 1);
    }
    EXPECT_EQ(spojeni->pocetPripravenych(), 2);
    EXPECT_EQ(fb::zivaRozhrani().kurzory, pred.kurzory);

    // Closing the attachment frees what waits on it.
    spojeni->odpojit();
    EXPECT_EQ(spojeni->pocetPripravenych(), 0);
    EXPECT_EQ(fb::pocetPripravenychPrikazu(), pripravenePred);
    EXPECT_EQ(fb::zivaRozhrani().prikazy, pred.prikazy);
}

TEST_F(PripravenePrikazy, AFailedExecuteLeavesTheStatementUsable)
{
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz q(tr, kVlozit, Prikaz::Priprava::Opakovana);
        q.nastav("ID", 1);
        q.nastav("T", "první");
        q.provest();
        tr.commit();
    }
    // The same key again: refused; the transaction is rolled back.
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz q(tr, kVlozit, Prikaz::Priprava::Opakovana);
        q.nastav("ID", 1);
        q.nastav("T", "znovu");
        EXPECT_THROW(q.provest(), fb::ChybaDatabaze);
        // A value refused before it reaches the database, on the same statement.
        q.nastav("T", QStringLiteral("příliš dlouhý text"));
        EXPECT_THROW(q.provest(), fb::ChybaDatabaze);
        tr.rollback();
    }
    EXPECT_EQ(spojeni->pocetPripravenych(), 1);
    // The statement that failed serves the next transaction.
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz q(tr, kVlozit, Prikaz::Priprava::Opakovana);
        q.nastav("ID", 2);
        q.nastav("T", "druhý");
        q.provest();
        tr.commit();
    }
    EXPECT_EQ(pocet(), 2);
    EXPECT_EQ(JednaHodnota(*spojeni, "SELECT T FROM T_KLICE WHERE ID = 1").toString(), QStringLiteral("první"));
    // A statement whose preparation fails is not kept.
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        EXPECT_THROW(Prikaz(tr, "SELECT NO_SUCH_COLUMN FROM T_KLICE", Prikaz::Priprava::Opakovana), fb::ChybaDatabaze);
    }
    EXPECT_EQ(spojeni->pocetPripravenych(), 1);
}

// Every number, date and time column read straight from the row gives what
// its QVariant value encodes (the grid keeps values this way).
TEST_F(PripravenePrikazy, RawValuesMatchTheValuesTheyStandFor)
{
    struct Pripad {
        const char* vyraz;
        qint64 ocekavano;
    };
    const qint64 msZaDen = 86400000;
    const qint64 den2024 = QDate(2024, 2, 29).toJulianDay();
    const Pripad pripady[] = {
        {"CAST(-32768 AS SMALLINT)", -32768},
        {"CAST(2147483647 AS INTEGER)", 2147483647},
        {"CAST(9007199254740993 AS BIGINT)", 9007199254740993LL},
        {"CAST(-123456.7891 AS NUMERIC(18,4))", -1234567891},
        {"CAST(2.5 AS NUMERIC(9,3))", 2500},
        {"CAST(0.1 AS DOUBLE PRECISION)", std::bit_cast<qint64>(0.1)},
        {"CAST('2024-02-29' AS DATE)", den2024},
        {"CAST('1858-11-17' AS DATE)", QDate(1858, 11, 17).toJulianDay()},
        {"CAST('1800-01-01' AS DATE)", QDate(1800, 1, 1).toJulianDay()},
        {"CAST('23:59:58.123' AS TIME)", (23 * 3600 + 59 * 60 + 58) * 1000LL + 123},
        {"CAST('2024-02-29 00:00:01.500' AS TIMESTAMP)", den2024 * msZaDen + 1500},
        {"CAST('2024-02-29 23:59:59.999' AS TIMESTAMP)", den2024 * msZaDen + msZaDen - 1},
    };
    Transakce tr(*spojeni, Transakce::Druh::Cteni);
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.vyraz);
        Prikaz q(tr, QStringLiteral("SELECT %1, CAST(NULL AS %2) FROM RDB$DATABASE")
                         .arg(QLatin1String(p.vyraz), QString::fromLatin1(p.vyraz).section(QStringLiteral(" AS "), 1).chopped(1)));
        q.otevrit();
        ASSERT_TRUE(q.dalsi());
        qint64 x = -1;
        EXPECT_TRUE(q.surovaHodnota(0, x));
        EXPECT_EQ(x, p.ocekavano);
        qint64 prazdna = -1;
        EXPECT_FALSE(q.surovaHodnota(1, prazdna));   // null
        EXPECT_EQ(prazdna, 0);
        // The same value through QVariant.
        const QVariant v = q.hodnota(0);
        switch (q.typSloupce(0)) {
        case fb::TypSloupce::Desetinne: EXPECT_EQ(v.value<Decimal>().unscaled(), x); break;
        case fb::TypSloupce::Realne: EXPECT_EQ(v.toDouble(), std::bit_cast<double>(x)); break;
        case fb::TypSloupce::Datum: EXPECT_EQ(v.toDate().toJulianDay(), x); break;
        case fb::TypSloupce::Cas: EXPECT_EQ(v.toTime().msecsSinceStartOfDay(), x); break;
        case fb::TypSloupce::CasoveRazitko: {
            const QDateTime dt = v.toDateTime();
            EXPECT_EQ(dt.date().toJulianDay() * msZaDen + dt.time().msecsSinceStartOfDay(), x);
            // A wall-clock value of the local zone, equal to one built from its parts.
            EXPECT_EQ(dt, QDateTime(dt.date(), dt.time()));
            break;
        }
        default: EXPECT_EQ(v.toLongLong(), x);
        }
    }
    Prikaz text(tr, "SELECT CAST('a' AS VARCHAR(5)) FROM RDB$DATABASE");
    text.otevrit();
    ASSERT_TRUE(text.dalsi());
    qint64 x;
    EXPECT_THROW(text.surovaHodnota(0, x), fb::ChybaDatabaze);
}

} // namespace
