// The database layer against a real embedded database: values of every column
// type travel both ways unchanged, named parameters are data, errors carry the
// database's codes, and every interface the layer acquires is released once.

#include "TestDb.h"
#include "data/Decimal.h"
#include "data/fb/Fb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

using fb::Prikaz;
using fb::Transakce;

namespace {

// Each test creates T_TYPY with one column per type the layer converts, and commits it before the
// test body runs. spojeni is declared after db, so it is destroyed first and the connection closes
// before the test database goes away.
class FbLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = db.pripojit();
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz ddl(tr, "CREATE TABLE T_TYPY (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, "
                       "B BIGINT, M NUMERIC(18,4), Q NUMERIC(18,3), F DOUBLE PRECISION, D DATE, "
                       "TS TIMESTAMP, T VARCHAR(10), C CHAR(4), BL BLOB SUB_TYPE 0, BT BLOB SUB_TYPE 1)");
        ddl.provest();
        tr.commit();
    }

    TestDb db;
    std::unique_ptr<fb::Spojeni> spojeni;
};

TEST_F(FbLayer, EveryTypeRoundTrips)
{
    // The explicit length keeps the leading zero byte and the bytes above 0x7F, which a plain
    // C-string constructor would cut at the first zero.
    const QByteArray binary("\x00\x01\xff\x80 binary", 12);
    const QString dlouhyText = QString(70000, u'ž');   // a blob larger than one segment
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz ins(tr, "INSERT INTO T_TYPY VALUES (:ID, :S, :I, :B, :M, :Q, :F, :D, :TS, :T, :C, :BL, :BT)");
        ins.nastav("ID", 1);
        ins.nastav("S", -32768);
        ins.nastav("I", 2147483647);
        // 9007199254740993 is 2^53+1, which a double cannot hold, so an exact round trip shows
        // BIGINT never passes through floating point.
        ins.nastav("B", qlonglong(9007199254740993LL));
        // The unscaled value -1234567891 at scale 4 is -123456.7891, as read back below.
        ins.nastav("M", QVariant::fromValue(Decimal(-1234567891, 4)));
        // Q is NUMERIC(18,3), so the text "2,5" is read back as 2.500 at the column's scale.
        ins.nastav("Q", QStringLiteral("2,5"));                // typed text with a comma
        ins.nastav("F", 0.1);
        ins.nastav("D", QDate(2024, 2, 29));
        ins.nastav("TS", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 123)));
        ins.nastav("T", QStringLiteral("Čeština ďŤ"));
        // C is CHAR(4), yet the test expects "ab" back, so the padding the database stores after
        // it must not reach the caller.
        ins.nastav("C", QStringLiteral("ab"));
        ins.nastav("BL", binary);
        ins.nastav("BT", dlouhyText);
        ins.provest();
        tr.commit();
    }
    Transakce tr(*spojeni, Transakce::Druh::Cteni);
    Prikaz sel(tr, "SELECT * FROM T_TYPY WHERE ID = :ID");
    sel.nastav("ID", 1);
    sel.otevrit();
    ASSERT_TRUE(sel.dalsi());
    EXPECT_EQ(sel.hodnota("S").toInt(), -32768);
    EXPECT_EQ(sel.hodnota("I").toInt(), 2147483647);
    EXPECT_EQ(sel.hodnota("B").toLongLong(), 9007199254740993LL);
    EXPECT_EQ(sel.hodnota("M").value<Decimal>().toString(), "-123456.7891");
    EXPECT_EQ(sel.hodnota("Q").value<Decimal>().toString(), "2.500");
    EXPECT_DOUBLE_EQ(sel.hodnota("F").toDouble(), 0.1);
    EXPECT_EQ(sel.hodnota("D").toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(sel.hodnota("TS").toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 123)));
    EXPECT_EQ(sel.hodnota("T").toString(), QStringLiteral("Čeština ďŤ"));
    EXPECT_EQ(sel.hodnota("C").toString(), QStringLiteral("ab"));
    EXPECT_EQ(sel.hodnota("BL").toByteArray(), binary);
    EXPECT_EQ(sel.hodnota("BT").toString(), dlouhyText);
    // delkaTextuSloupce gives the declared VARCHAR length, 10, not the length of the stored text.
    EXPECT_EQ(sel.delkaTextuSloupce(sel.indexSloupce("T")), 10);
    EXPECT_FALSE(sel.dalsi());
}

TEST_F(FbLayer, NullsStayNull)
{
    Transakce tr(*spojeni, Transakce::Druh::Zapis);
    // Only ID is bound. The other markers stay unset and must reach the database as NULL,
    // including the blob.
    Prikaz ins(tr, "INSERT INTO T_TYPY (ID, M, T, D, BL) VALUES (:ID, :M, :T, :D, :BL)");
    ins.nastav("ID", 2);
    ins.provest();
    Prikaz sel(tr, "SELECT M, T, D, BL FROM T_TYPY WHERE ID = 2");
    sel.provest();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(sel.hodnota(i).isNull()) << i;
}

TEST_F(FbLayer, ParametersAreDataNotSql)
{
    const QString zakerny = QStringLiteral("x'); DELETE FROM T_TYPY; --");
    Transakce tr(*spojeni, Transakce::Druh::Zapis);
    Prikaz ins(tr, "INSERT INTO T_TYPY (ID, T) VALUES (:ID, :T)");
    ins.nastav("ID", 3);
    ins.nastav("T", QStringLiteral("O'Neil"));
    ins.provest();
    // The same value twice, a literal with a colon and a comment with a colon
    // around it: only the real markers are parameters.
    Prikaz sel(tr, "SELECT COUNT(*) FROM T_TYPY /* :NOT_A_PARAM */ WHERE (T = :T OR T = :T) "
                   "AND ID <> CHAR_LENGTH(':X') -- :Y\n");
    EXPECT_EQ(sel.pocetParametru(), 2);
    // One nastav fills both :T markers because they share a name.
    sel.nastav("T", QStringLiteral("O'Neil"));
    sel.provest();
    EXPECT_EQ(sel.hodnota(0).toInt(), 1);
    Prikaz sel2(tr, "SELECT COUNT(*) FROM T_TYPY WHERE T = :T");
    // The text full of quotes and a semicolon is compared as a plain value, so it matches no row.
    sel2.nastav("T", zakerny.left(10));
    sel2.provest();
    EXPECT_EQ(sel2.hodnota(0).toInt(), 0);
    // textovyLiteral doubles each embedded quote and wraps the text in quotes.
    EXPECT_EQ(fb::textovyLiteral("O'Neil"), "'O''Neil'");
    // overIdentifikator throws on anything beyond a bare name, and trims and upper-cases a valid
    // one.
    EXPECT_THROW(fb::overIdentifikator("GEN_X; DROP TABLE T"), fb::ChybaDatabaze);
    EXPECT_EQ(fb::overIdentifikator(" gen_id_faktura_head "), "GEN_ID_FAKTURA_HEAD");
}

TEST_F(FbLayer, RefusedValuesGiveClearErrors)
{
    Transakce tr(*spojeni, Transakce::Druh::Zapis);
    Prikaz ins(tr, "INSERT INTO T_TYPY (ID, S, T) VALUES (:ID, :S, :T)");
    ins.nastav("ID", 4);
    ins.nastav("T", QStringLiteral("01234567890"));   // 11 characters into VARCHAR(10)
    try {
        ins.provest();
        FAIL() << "too long text accepted";
    } catch (const fb::ChybaDatabaze& e) {
        // The message must name the column's limit of 10.
        EXPECT_TRUE(e.zprava().contains("10")) << e.what();
    }
    ins.nastav("T", QStringLiteral("ok"));
    // 40000 is outside SMALLINT's range of -32768 to 32767.
    ins.nastav("S", 40000);
    EXPECT_THROW(ins.provest(), fb::ChybaDatabaze);
    // S is reset so that only the text can fail.
    ins.nastav("S", 1);
    ins.nastav("T", QStringLiteral("中文"));   // not representable in WIN1250
    try {
        ins.provest();
        FAIL() << "untranslatable text accepted";
    } catch (const fb::ChybaDatabaze& e) {
        EXPECT_NE(e.gdsKod(), 0) << e.what();
    }
}

TEST_F(FbLayer, DatabaseErrorsCarryCodes)
{
    Transakce tr(*spojeni, Transakce::Druh::Zapis);
    try {
        // The error is raised while the statement is prepared in the constructor, so FAIL is
        // reached only if preparing succeeds. -204 is the database's code for an unknown name.
        Prikaz bad(tr, "SELECT * FROM NO_SUCH_TABLE");
        FAIL();
    } catch (const fb::ChybaDatabaze& e) {
        EXPECT_EQ(e.sqlKod(), -204) << e.what();
        EXPECT_TRUE(e.zprava().contains("NO_SUCH_TABLE"));
    }
    Prikaz ins(tr, "INSERT INTO T_TYPY (ID) VALUES (5)");
    ins.provest();
    try {
        // Running the same statement again repeats ID 5 and breaks the primary key.
        ins.provest();
        FAIL();
    } catch (const fb::ChybaDatabaze& e) {
        EXPECT_EQ(e.sqlKod(), -803) << e.what();   // duplicate key
    }
}

TEST_F(FbLayer, InterfacesAreReleasedExactlyOnce)
{
    // zivaRozhrani counts live interfaces by kind. Three rounds of commit, a cursor left open at
    // scope end, a failed prepare, a generator call and a double rollback must leave every count
    // where it started.
    const auto pred = fb::zivaRozhrani();
    for (int kolo = 0; kolo < 3; ++kolo) {
        {
            Transakce tr(*spojeni, Transakce::Druh::Zapis);
            Prikaz q(tr, "SELECT ID FROM T_TYPY");
            q.otevrit();
            while (q.dalsi()) {}
            q.zavrit();
            tr.commit();
        }
        {
            Transakce tr(*spojeni, Transakce::Druh::Cteni);
            Prikaz q(tr, "SELECT ID FROM T_TYPY");
            q.otevrit();   // left open: the destructors close it
        }
        {
            Transakce tr(*spojeni, Transakce::Druh::Zapis);
            // A statement whose preparation fails must not leave a statement interface alive.
            EXPECT_THROW(Prikaz(tr, "SELEKT 1"), fb::ChybaDatabaze);
            EXPECT_GT(fb::dalsiHodnotaGeneratoru(tr, "GEN_ID_FAKTURA_HEAD"), 0);
            tr.rollback();
            tr.rollback();   // a second rollback is a no-op
        }
    }
    const auto po = fb::zivaRozhrani();
    EXPECT_EQ(po.transakce, pred.transakce);
    EXPECT_EQ(po.prikazy, pred.prikazy);
    EXPECT_EQ(po.kurzory, pred.kurzory);
    spojeni->odpojit();
    // The connection count drops by one only once odpojit runs.
    EXPECT_EQ(fb::zivaRozhrani().spojeni, pred.spojeni - 1);
}

TEST(FbParser, NamedParameters)
{
    // Each marker outside quotes becomes ?, and its name is kept upper-cased in order, including a
    // repeated name. Markers inside single or double quotes stay as written.
    const auto p = fb::prevestParametry("EXECUTE PROCEDURE X_IU :ID, :nazev, 'a:b', \"C:D\", :ID");
    EXPECT_EQ(p.sql, "EXECUTE PROCEDURE X_IU ?, ?, 'a:b', \"C:D\", ?");
    EXPECT_EQ(p.jmena, (QStringList{"ID", "NAZEV", "ID"}));
    const auto q = fb::prevestParametry("SELECT 'it''s :X' FROM T WHERE A = ?");
    // A positional ? gets an empty name, and the :X inside a literal with a doubled quote is not a
    // marker.
    EXPECT_EQ(q.jmena, QStringList{QString()});
}

} // namespace
