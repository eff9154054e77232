// The list grid's model on a real database copy: rows arrive in batches, ids
// and texts are located by reading on, cells show the program's fixed formats,
// a refresh keeps the rows in place, the select changes nothing and sees what
// other transactions committed, and Qt's model tester watches the model contract.

#include "TestDb.h"
#include "data/Decimal.h"
#include "framework/ModelMrizky.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSignalSpy>
#include <QTime>

using fb::Prikaz;
using fb::Transakce;

namespace {

// Every grid test opens this select. ORDER BY ID puts id r+1 in row r once stores 1..n are
// inserted, and the row assertions below rely on that.
const QString kSelectSkladu = QStringLiteral("SELECT * FROM VIEW_C_SKLADY ORDER BY ID");

// Two grid columns: the ID centred at width 60 and the store name left-aligned at width 280. The
// select returns more fields than these two.
RozlozeniSloupcu sloupceSkladu()
{
    return {{QStringLiteral("ID"), QStringLiteral("Id"), ZobrazeniBunky::TextNaStred, 60},
            {QStringLiteral("NAZEV_SKLAD"), QStringLiteral("Název skladu"), ZobrazeniBunky::TextVlevo, 280}};
}

// Warnings of the model tester (category qt.modeltest) collected while a test runs.
QStringList g_chybyModelu;

// Installed as the Qt message handler in SetUp. It keeps only qt.modeltest messages and passes
// nothing on, so other warnings neither fail a test nor reach the previous handler.
void zachytitZpravu(QtMsgType, const QMessageLogContext& kontext, const QString& zprava)
{
    if (kontext.category && QByteArray(kontext.category) == "qt.modeltest") g_chybyModelu << zprava;
}

class ModelMrizkyTest : public ::testing::Test {
protected:
    // Each test gets its own connection to the TestDb copy. The list is cleared before the handler
    // is installed, so messages from an earlier test are not counted.
    void SetUp() override
    {
        spojeni = db.pripojit();
        g_chybyModelu.clear();
        m_predchozi = qInstallMessageHandler(zachytitZpravu);
    }
    // The earlier handler is restored first. Then any model-tester warning collected during the
    // test fails it, with every warning listed in the failure message.
    void TearDown() override
    {
        qInstallMessageHandler(m_predchozi);
        EXPECT_TRUE(g_chybyModelu.isEmpty()) << g_chybyModelu.join(u'\n').toStdString();
    }

    // Each call gets its own write transaction and commits it, so the change is visible to any
    // transaction the model starts afterwards. Parameters are bound by name before execution.
    void provest(const QString& sql, const Parametry& parametry = {})
    {
        Transakce tr(*spojeni, Transakce::Druh::Zapis);
        Prikaz q(tr, sql);
        for (const auto& [jmeno, hodnota] : parametry) q.nastav(jmeno, hodnota);
        q.provest();
        tr.commit();
    }

    // Stores with ids od..do named "<prefix><id>", in one statement (at most 1024 rows).
    void vlozitSklady(int od, int do_, const QString& prefix)
    {
        // A recursive CTE over the single row of RDB$DATABASE yields od..do_. Each name is the
        // prefix literal concatenated with N, so vlozitSklady(301, 420, "Další ") inserts 120 rows
        // named "Další 301" to "Další 420".
        provest(QStringLiteral("INSERT INTO C_SKLADY (ID, NAZEV_SKLAD) "
                               "WITH RECURSIVE R AS (SELECT CAST(%1 AS INTEGER) AS N FROM RDB$DATABASE "
                               "UNION ALL SELECT N + 1 FROM R WHERE N < %2) SELECT N, %3 || N FROM R")
                    .arg(od)
                    .arg(do_)
                    .arg(fb::textovyLiteral(prefix)));
    }
    void naplnitSklady(int n) { vlozitSklady(1, n, QStringLiteral("Sklad ")); }

    void vlozitSklad(int id, const QString& nazev)
    {
        provest(QStringLiteral("INSERT INTO C_SKLADY (ID, NAZEV_SKLAD) VALUES (:ID, :NAZEV)"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("NAZEV"), nazev}});
    }

    // The count runs in a separate read transaction on the test's connection, whatever transaction
    // the model holds.
    qlonglong pocetSkladu()
    {
        Transakce tr(*spojeni, Transakce::Druh::Cteni);
        Prikaz q(tr, QStringLiteral("SELECT COUNT(*) FROM C_SKLADY"));
        q.provest();
        return q.hodnota(0).toLongLong();
    }

    // Members are destroyed in reverse order of declaration, so the connection is closed before
    // the TestDb it was opened on.
    TestDb db;
    std::unique_ptr<fb::Spojeni> spojeni;

private:
    // The handler that was active before SetUp, put back in TearDown.
    QtMessageHandler m_predchozi = nullptr;
};

TEST_F(ModelMrizkyTest, OpeningReadsOneBatchAndScrollingReadsTheNext)
{
    // 1000 rows span many batches, so opening stops after the first batch. That batch is 100 rows
    // by default, as the later tests assert.
    naplnitSklady(1000);
    ModelMrizky model(*spojeni);
    model.nastavSloupce(sloupceSkladu());
    // The spy is attached before otevrit, so the first batch is counted too. There is one nacteno
    // signal per batch.
    QSignalSpy nacteno(&model, &ModelMrizky::nacteno);
    model.otevrit(kSelectSkladu);

    ASSERT_TRUE(model.jeOtevreny());
    EXPECT_EQ(model.rowCount(), ModelMrizky::kVychoziDavka);
    EXPECT_EQ(model.pocetNactenych(), ModelMrizky::kVychoziDavka);
    EXPECT_FALSE(model.vsechnoNacteno());
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    // The last read's duration must have been measured (above zero) and must stay below 10.
    EXPECT_GT(model.posledniTrvani(), 0.0);
    EXPECT_LT(model.posledniTrvani(), 10.0);
    EXPECT_EQ(model.columnCount(), 2);
    // pole() lists every field of the result, not only the fields shown in grid columns.
    EXPECT_TRUE(model.pole().contains(QStringLiteral("CASOVE_RAZITKO_CREATE")));
    // indexPole trims the name and ignores case, so " nazev_sklad " finds NAZEV_SKLAD. An unknown
    // name gives -1.
    EXPECT_EQ(model.pole().indexOf(QStringLiteral("NAZEV_SKLAD")), model.indexPole(QStringLiteral(" nazev_sklad ")));
    EXPECT_EQ(model.indexPole(QStringLiteral("NIC_TAKOVEHO")), -1);

    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 2 * ModelMrizky::kVychoziDavka);
    // hodnota returns the raw value by row and field name; here the ID is an int QVariant.
    EXPECT_EQ(model.hodnota(0, QStringLiteral("ID")), QVariant(1));
    EXPECT_EQ(model.hodnota(199, QStringLiteral("NAZEV_SKLAD")).toString(), QStringLiteral("Sklad 200"));
    EXPECT_EQ(model.data(model.index(199, 1)).toString(), QStringLiteral("Sklad 200"));
    EXPECT_FALSE(model.hodnota(200, QStringLiteral("ID")).isValid());   // not loaded yet
    // A column that no grid column shows is still there.
    EXPECT_TRUE(model.hodnota(5, QStringLiteral("CASOVE_RAZITKO_CREATE")).toDateTime().isValid());
    ASSERT_EQ(nacteno.size(), 2);
    // The second signal carries the number of rows loaded so far: 200 after two batches.
    EXPECT_EQ(nacteno.at(1).at(0).toInt(), 200);

    // nacistVse reads the cursor to its end. After that canFetchMore is false.
    model.nacistVse();
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_TRUE(model.vsechnoNacteno());
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

TEST_F(ModelMrizkyTest, LocatingAnIdReadsOnUntilFoundOrTheEnd)
{
    naplnitSklady(1000);
    ModelMrizky model(*spojeni);
    model.otevrit(kSelectSkladu);

    // najdiId returns the row index and reads further batches until it finds the id. Finding id
    // 777 at row 776 leaves at least 777 rows loaded.
    EXPECT_EQ(model.najdiId(777), 776);
    EXPECT_GE(model.rowCount(), 777);

    // The same id however the caller holds it: a number, a stored text, a decimal.
    const struct {
        QVariant id;
        int radek;
    } pripady[] = {
        {QVariant(qlonglong(5)), 4},
        {QVariant(QStringLiteral("12")), 11},
        {QVariant(QStringLiteral(" 13 ")), 12},
        {QVariant::fromValue(Decimal(140000, 4)), 13},
        {QVariant::fromValue(Decimal(140001, 4)), -1},
        {QVariant(QStringLiteral("abc")), -1},
        {QVariant(), -1},
    };
    // Decimal(140000, 4) is 14.0000 and finds id 14 at row 13, while 14.0001 finds nothing. Text
    // is trimmed before comparison. Non-numeric text and a null QVariant give -1.
    for (const auto& p : pripady) EXPECT_EQ(model.najdiId(p.id), p.radek) << p.id.toString().toStdString();

    // A missing id reads the whole result before returning -1, so everything is loaded afterwards.
    EXPECT_EQ(model.najdiId(5000), -1);
    EXPECT_TRUE(model.vsechnoNacteno());
    EXPECT_EQ(model.rowCount(), 1000);
    // Once all rows are loaded, the last id is found without any further reading.
    EXPECT_EQ(model.najdiId(1000), 999);

    // A result without ID locates nothing.
    model.otevrit(QStringLiteral("SELECT NAZEV_SKLAD FROM C_SKLADY"));
    EXPECT_EQ(model.najdiId(1), -1);
}

TEST_F(ModelMrizkyTest, PrefixSearchIgnoresCaseAndReadsOn)
{
    // The 300 numbered stores come first in ID order, so ids 1001..1003 sit at rows 300..302,
    // beyond the first batch.
    naplnitSklady(300);
    vlozitSklad(1001, QStringLiteral("Čaj zelený"));
    vlozitSklad(1002, QStringLiteral("ŠŤOVÍK"));
    vlozitSklad(1003, QStringLiteral("čajovna"));
    ModelMrizky model(*spojeni);
    RozlozeniSloupcu sloupce = sloupceSkladu();
    // This grid column names a field the select does not return. It becomes column 2 in the cases
    // below.
    sloupce.append({QStringLiteral("CHYBI"), QStringLiteral("Chybí"), ZobrazeniBunky::TextVlevo, 50});
    model.nastavSloupce(sloupce);
    model.otevrit(kSelectSkladu);

    const struct {
        int sloupec;
        QString text;
        int radek;
    } pripady[] = {
        {1, QStringLiteral("čaj"), 300},       // beyond the first batch, the first of two matches
        {1, QStringLiteral("ČAJO"), 302},
        {1, QStringLiteral("šťov"), 301},
        {1, QStringLiteral("sklad 25"), 24},
        {1, QStringLiteral("zelený"), -1},     // not a prefix
        {0, QStringLiteral("29"), 28},         // the ID column's text
        {2, QStringLiteral("x"), -1},          // a field the result does not have
        {7, QStringLiteral("x"), -1},          // no such column
    };
    // najdiPrefix compares the start of the column's cell text without regard to case, Czech
    // letters included, and reads on until a match or the end. "sklad 25" hits row 24 ("Sklad 25")
    // before "Sklad 250" at row 249.
    for (const auto& p : pripady)
        EXPECT_EQ(model.najdiPrefix(p.sloupec, p.text), p.radek) << p.text.toStdString();
}

TEST_F(ModelMrizkyTest, CellsShowTheProgramsFormatsWhateverTheLocale)
{
    // One table holds a column of each kind the grid formats. BLOB SUB_TYPE 1 holds text and
    // SUB_TYPE 0 holds binary data.
    provest(QStringLiteral(
        "CREATE TABLE T_BUNKY (ID INTEGER NOT NULL PRIMARY KEY, D DATE, TS TIMESTAMP, TM TIME, "
        "M NUMERIC(18,4), Q NUMERIC(18,3), F DOUBLE PRECISION, I INTEGER, B BIGINT, T VARCHAR(20), "
        "ZASKRT SMALLINT, BARVA INTEGER, BT BLOB SUB_TYPE 1, BIN BLOB SUB_TYPE 0)"));
    const QString ins = QStringLiteral("INSERT INTO T_BUNKY VALUES (:ID, :D, :TS, :TM, :M, :Q, :F, :I, :B, :T, "
                                       ":ZASKRT, :BARVA, :BT, :BIN)");
    // Row 1 fills every column. Q is given as the text "2,5" with a decimal comma and is shown
    // below as 2.500 at scale 3.
    provest(ins, {{"ID", 1}, {"D", QDate(2024, 2, 29)},
                  {"TS", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 123))}, {"TM", QTime(8, 5, 9)},
                  {"M", QVariant::fromValue(Decimal(125000, 4))}, {"Q", QStringLiteral("2,5")}, {"F", 0.1},
                  {"I", -42}, {"B", qlonglong(9007199254740993LL)}, {"T", QStringLiteral("Čeština")},
                  {"ZASKRT", 1}, {"BARVA", 0x0080FF}, {"BT", QStringLiteral("dva\r\nřádky\tdál")},
                  {"BIN", QByteArray("\x01\x02", 2)}});
    // Row 2 holds negatives, an empty text and an unchecked box. BARVA -16777211 is 0xFF000005 in
    // 32 bits, so its high byte is set.
    provest(ins, {{"ID", 2}, {"TS", QDateTime(QDate(2024, 1, 5), QTime(7, 0))},
                  {"M", QVariant::fromValue(Decimal(-1, 4))}, {"F", 2.0}, {"T", QString("")}, {"ZASKRT", 0},
                  {"BARVA", -16777211}});
    provest(ins, {{"ID", 3}, {"F", 1.0 / 3.0}});   // everything else null

    // The Czech locale is the default while the model opens, then the C locale. The expected texts
    // use a decimal point and dd.MM.yyyy either way.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    ModelMrizky model(*spojeni);
    // Warning mode reports contract violations as qt.modeltest messages, which the handler
    // collects for TearDown to fail on.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    using Z = ZobrazeniBunky;
    // Fields in grid order, indexes 0..14. CHYBI is not in the table. T appears twice: at 8 as
    // left-aligned text and at 14 as a link.
    const QStringList pole = {"D", "TS", "TM", "M", "Q", "F", "I", "B", "T", "ZASKRT", "BARVA", "BT", "BIN", "CHYBI", "T"};
    const Z zobrazeni[] = {Z::TextNaStred, Z::TextNaStred, Z::TextNaStred, Z::TextVpravo, Z::TextVpravo,
                           Z::TextVpravo, Z::TextVpravo, Z::TextVpravo, Z::TextVlevo, Z::Zaskrtavatko,
                           Z::Barva, Z::TextVlevo, Z::TextVlevo, Z::TextVlevo, Z::OdkazVlevo};
    RozlozeniSloupcu sloupce;
    // The width is 40 + i, so column 3 (M) is 43 wide, as asserted below. Each caption is the
    // field name followed by " titulek".
    for (int i = 0; i < pole.size(); ++i) sloupce.append({pole[i], pole[i] + QStringLiteral(" titulek"), zobrazeni[i], 40 + i});
    model.nastavSloupce(sloupce);
    model.otevrit(QStringLiteral("SELECT * FROM T_BUNKY ORDER BY ID"));
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(model.rowCount(), 3);

    // An invalid QVariant means the cell gives no text, or no check state.
    const QVariant nic;
    // Timestamps drop milliseconds (.123 is not shown). Decimals keep their scale (12.5000).
    // Doubles show up to six significant digits without trailing zeros (1/3 as 0.333333, 2.0 as
    // "2"). The BIGINT above 2^53 keeps every digit. In the text blob, CR LF becomes one space and
    // the tab becomes a space.
    const struct {
        int radek, sloupec;
        QVariant text, zaskrtnuti;
    } pripady[] = {
        {0, 0, "29.02.2024", nic},
        {0, 1, "31.12.1999 23:59:58", nic},
        {1, 1, "05.01.2024 07:00:00", nic},
        {0, 2, "08:05:09", nic},
        {0, 3, "12.5000", nic},
        {1, 3, "-0.0001", nic},
        {0, 4, "2.500", nic},
        {0, 5, "0.1", nic},
        {1, 5, "2", nic},
        {2, 5, "0.333333", nic},
        {0, 6, "-42", nic},
        {0, 7, "9007199254740993", nic},
        {0, 8, "Čeština", nic},
        {1, 8, "", nic},                        // empty text: an empty string
        {2, 8, nic, nic},                       // null: nothing
        {0, 9, nic, int(Qt::Checked)},
        {1, 9, nic, int(Qt::Unchecked)},
        {2, 9, nic, nic},
        {0, 10, nic, nic},                      // a colour box has no text
        {0, 11, "dva řádky dál", nic},
        {0, 12, nic, nic},                      // binary data shows nothing
        {0, 13, nic, nic},                      // a field missing from the result
        {2, 0, nic, nic},
    };
    // Validity is compared before the text, so an empty string (a valid value) is told apart from
    // no text at all.
    for (const auto& p : pripady) {
        const QModelIndex i = model.index(p.radek, p.sloupec);
        SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(p.radek).arg(pole[p.sloupec]).toStdString());
        const QVariant text = model.data(i, Qt::DisplayRole);
        EXPECT_EQ(text.isValid(), p.text.isValid());
        if (p.text.isValid()) EXPECT_EQ(text.toString(), p.text.toString());
        EXPECT_EQ(model.data(i, Qt::CheckStateRole), p.zaskrtnuti);
    }

    // jeNull is true for a null value and for a field the result lacks. An empty string is not
    // null.
    EXPECT_TRUE(model.jeNull(2, "T"));
    EXPECT_FALSE(model.jeNull(1, "T"));
    EXPECT_TRUE(model.jeNull(0, "CHYBI"));
    // textBunky gives the raw number for check-box and colour columns, whose display role is
    // empty.
    EXPECT_EQ(model.textBunky(0, 9), "1");      // check box and colour columns give their number as text
    EXPECT_EQ(model.textBunky(0, 10), QString::number(0x0080FF));
    EXPECT_EQ(model.textBunky(0, 13), "");

    // The raw value behind the text.
    EXPECT_EQ(model.data(model.index(0, 3), Qt::EditRole).value<Decimal>(), Decimal(125000, 4));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(model.hodnota(0, "TS").toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 123)));
    EXPECT_EQ(model.hodnota(0, "TM").toTime(), QTime(8, 5, 9));
    // BIGINT arrives as LongLong and INTEGER as Int.
    EXPECT_EQ(model.hodnota(0, "B").userType(), QMetaType::LongLong);
    EXPECT_EQ(model.hodnota(0, "I").userType(), QMetaType::Int);
    EXPECT_EQ(model.hodnota(0, "BT").toString(), "dva\r\nřádky\tdál");
    EXPECT_EQ(model.hodnota(0, "BIN").toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_FALSE(model.data(model.index(0, 13), Qt::EditRole).isValid());

    // Colour 0x00BBGGRR; a system colour (high byte set) gives no box.
    EXPECT_EQ(model.data(model.index(0, 10), Qt::DecorationRole).value<QColor>(), QColor(0xFF, 0x80, 0x00));
    EXPECT_FALSE(model.data(model.index(1, 10), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(2, 10), Qt::DecorationRole).isValid());

    const struct {
        int sloupec;
        int zarovnani;
    } zarovnani[] = {
        {0, int(Qt::AlignCenter)},
        {3, int(Qt::AlignRight | Qt::AlignVCenter)},
        {8, int(Qt::AlignLeft | Qt::AlignVCenter)},
        {9, int(Qt::AlignCenter)},
        {10, int(Qt::AlignCenter)},
        {14, int(Qt::AlignLeft | Qt::AlignVCenter)},
    };
    // Alignment follows the column's ZobrazeniBunky. TextNaStred, Zaskrtavatko and Barva are
    // centred. TextVpravo is right-aligned. TextVlevo and OdkazVlevo are left-aligned. Each is
    // vertically centred.
    for (const auto& z : zarovnani)
        EXPECT_EQ(model.data(model.index(0, z.sloupec), Qt::TextAlignmentRole).toInt(), z.zarovnani) << z.sloupec;

    // Header: caption, centred; widths from the column definitions.
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "M titulek");
    // The caption comes from the column definition even when the field is missing from the result.
    EXPECT_EQ(model.headerData(13, Qt::Horizontal).toString(), "CHYBI titulek");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(model.sirkaSloupce(3), 43);
    // A column index beyond the definitions gives width 0.
    EXPECT_EQ(model.sirkaSloupce(99), 0);

    // Kinds of the result's columns.
    const struct {
        const char* pole;
        ModelMrizky::DruhPole druh;
        int mista;
        QMetaType meta;
    } druhy[] = {
        {"ID", ModelMrizky::DruhPole::Cele, 0, QMetaType::fromType<int>()},
        {"B", ModelMrizky::DruhPole::Cele, 0, QMetaType::fromType<qlonglong>()},
        {"M", ModelMrizky::DruhPole::Desetinne, 4, QMetaType::fromType<Decimal>()},
        {"Q", ModelMrizky::DruhPole::Desetinne, 3, QMetaType::fromType<Decimal>()},
        {"F", ModelMrizky::DruhPole::Realne, 0, QMetaType::fromType<double>()},
        {"T", ModelMrizky::DruhPole::Text, 0, QMetaType::fromType<QString>()},
        {"D", ModelMrizky::DruhPole::Datum, 0, QMetaType::fromType<QDate>()},
        {"TS", ModelMrizky::DruhPole::CasoveRazitko, 0, QMetaType::fromType<QDateTime>()},
        {"TM", ModelMrizky::DruhPole::Cas, 0, QMetaType::fromType<QTime>()},
        {"BT", ModelMrizky::DruhPole::TextovyBlob, 0, QMetaType::fromType<QString>()},
        {"BIN", ModelMrizky::DruhPole::Blob, 0, QMetaType::fromType<QByteArray>()},
    };
    for (const auto& d : druhy) {
        const ModelMrizky::InfoPole info = model.infoPole(model.indexPole(d.pole));
        EXPECT_EQ(info.jmeno, d.pole);
        EXPECT_EQ(info.druh, d.druh) << d.pole;
        EXPECT_EQ(model.druhPole(d.pole), d.druh) << d.pole;
        EXPECT_EQ(info.desetinnaMista, d.mista) << d.pole;
        EXPECT_EQ(model.metaTypPole(d.pole), d.meta) << d.pole;
    }
    // VARCHAR(20) reports a text length of 20.
    EXPECT_EQ(model.infoPole(model.indexPole("T")).delkaTextu, 20);
    // A field the result lacks has no meta type.
    EXPECT_FALSE(model.metaTypPole("CHYBI").isValid());
}

TEST_F(ModelMrizkyTest, RefreshShowsNewValuesAndKeepsTheLoadedRows)
{
    naplnitSklady(1000);
    ModelMrizky model(*spojeni);
    model.nastavSloupce(sloupceSkladu());
    model.otevrit(kSelectSkladu);
    // The first batch plus two fetches make 300 loaded rows.
    model.fetchMore(QModelIndex());
    model.fetchMore(QModelIndex());
    ASSERT_EQ(model.rowCount(), 300);

    provest(QStringLiteral("UPDATE C_SKLADY SET NAZEV_SKLAD = 'Přejmenovaný' WHERE ID = 250"));
    QSignalSpy zmeny(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // obnovit runs the select again and rereads as many rows as were loaded. It reports the new
    // values with one dataChanged signal rather than a reset.
    model.obnovit();
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_EQ(model.data(model.index(249, 1)).toString(), QStringLiteral("Přejmenovaný"));
    EXPECT_EQ(zmeny.size(), 1);
    EXPECT_EQ(reset.size(), 0);   // the view keeps its current row
    EXPECT_GE(model.trvaniObnoveni(), 0.0);
    model.fetchMore(QModelIndex());   // the cursor goes on after the refreshed rows
    EXPECT_EQ(model.rowCount(), 400);
    // The row after the 300 refreshed ones holds id 400, so the cursor continued where the refresh
    // stopped.
    EXPECT_EQ(model.hodnota(399, "ID"), QVariant(400));
}

// The list's select runs in a read-only transaction: whatever its text
// carries (a filter read back from lastsql.ini may call a procedure that
// writes) changes nothing, and a statement that writes is refused on it.
// Deletes committed by another transaction leave the open cursor going and
// are gone at the next refresh.
TEST_F(ModelMrizkyTest, TheSelectChangesNothingAndSeesDeletesCommittedElsewhere)
{
    naplnitSklady(1000);
    provest(QStringLiteral("CREATE PROCEDURE ZAPIS_Z_FILTRU RETURNS (N INTEGER) AS "
                           "BEGIN DELETE FROM C_SKLADY WHERE ID = 7; N = 1; SUSPEND; END"));
    ModelMrizky model(*spojeni);
    // MON$READ_ONLY of the current transaction reads 1, so the model's select runs in a read-only
    // transaction.
    model.otevrit(QStringLiteral("SELECT MON$READ_ONLY AS JEN_CTENI FROM MON$TRANSACTIONS "
                                 "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.hodnota(0, "JEN_CTENI").toInt(), 1);

    // The procedure deletes from inside the filter. The read-only transaction refuses that,
    // otevrit throws and leaves the model closed, and the count stays 1000.
    EXPECT_THROW(model.otevrit(QStringLiteral("SELECT * FROM VIEW_C_SKLADY WHERE 1 = (SELECT N FROM ZAPIS_Z_FILTRU) ORDER BY ID")),
                 fb::ChybaDatabaze);
    EXPECT_FALSE(model.jeOtevreny());
    EXPECT_EQ(pocetSkladu(), 1000);

    model.otevrit(kSelectSkladu);
    ASSERT_EQ(model.rowCount(), 100);
    {
        // A statement prepared on the model's own transaction is refused as well. The block ends
        // the Prikaz before the next step.
        Prikaz smazat(model.transakce(), QStringLiteral("EXECUTE PROCEDURE C_SKLADY_DEL :ID"));
        smazat.nastav("ID", 50);
        EXPECT_THROW(smazat.provest(), fb::ChybaDatabaze);
    }
    EXPECT_EQ(pocetSkladu(), 1000);

    // This delete commits on a separate transaction, so the store count drops to 999 while the
    // model's cursor stays open.
    provest(QStringLiteral("EXECUTE PROCEDURE C_SKLADY_DEL :ID"), {{QStringLiteral("ID"), 50}});
    EXPECT_EQ(pocetSkladu(), 999);
    model.fetchMore(QModelIndex());   // the open cursor goes on
    EXPECT_EQ(model.rowCount(), 200);
    EXPECT_EQ(model.hodnota(199, "ID"), QVariant(200));

    // After the refresh the 200 rows are ids 1..49 and 51..201, so row 49 holds id 51 and id 50 is
    // no longer found.
    model.obnovit();
    EXPECT_EQ(model.rowCount(), 200);
    EXPECT_EQ(model.hodnota(49, "ID"), QVariant(51));
    EXPECT_EQ(model.najdiId(50), -1);
}

TEST_F(ModelMrizkyTest, EmptyResultAndFailedSelect)
{
    ModelMrizky model(*spojeni);
    model.nastavSloupce(sloupceSkladu());
    // The result is empty. The model still counts as open, and everything is loaded at once.
    model.otevrit(kSelectSkladu);
    EXPECT_TRUE(model.jeOtevreny());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.vsechnoNacteno());
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    EXPECT_EQ(model.najdiId(1), -1);
    EXPECT_EQ(model.najdiPrefix(1, "a"), -1);
    // Index (0, 0) of an empty model is invalid, so data returns nothing.
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
    EXPECT_FALSE(model.hodnota(0, "ID").isValid());
    model.obnovit();
    EXPECT_EQ(model.rowCount(), 0);

    // A select the database refuses leaves the model closed and empty.
    naplnitSklady(10);
    model.otevrit(kSelectSkladu);
    ASSERT_EQ(model.rowCount(), 10);
    // A refused select throws, closes the model, and clears the rows and the field list. The grid
    // columns remain (columnCount 2), so the next otevrit needs no nastavSloupce.
    EXPECT_THROW(model.otevrit(QStringLiteral("SELECT * FROM VIEW_NEEXISTUJE")), fb::ChybaDatabaze);
    EXPECT_FALSE(model.jeOtevreny());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.pole().isEmpty());
    EXPECT_EQ(model.columnCount(), 2);
    model.obnovit();   // nothing to refresh
    model.otevrit(kSelectSkladu);
    EXPECT_EQ(model.rowCount(), 10);
}

TEST_F(ModelMrizkyTest, ParametersAndTheReusedStatement)
{
    naplnitSklady(1000);
    ModelMrizky model(*spojeni);
    const QString sql = QStringLiteral("SELECT * FROM VIEW_C_SKLADY WHERE ID > :OD ORDER BY ID");
    // Ids above 990 are 991..1000. That is 10 rows, fewer than a batch, so everything is loaded at
    // once.
    model.otevrit(sql, {{QStringLiteral("OD"), 990}});
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_TRUE(model.vsechnoNacteno());
    // The same SQL text opened again with a different value returns ids 996..1000.
    model.otevrit(sql, {{QStringLiteral("OD"), 995}});
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.hodnota(0, "ID"), QVariant(996));
    vlozitSklad(2000, QStringLiteral("Nový"));
    model.obnovit();   // same parameter again
    // The refresh reuses the stored value 995 and now also sees id 2000, inserted after the select
    // was opened.
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.hodnota(5, "ID"), QVariant(2000));

    // nastavDavku sets the batch size for later opens: 7 rows here.
    model.nastavDavku(7);
    model.otevrit(kSelectSkladu);
    EXPECT_EQ(model.rowCount(), 7);
    // zavrit leaves the model closed and empty.
    model.zavrit();
    EXPECT_FALSE(model.jeOtevreny());
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ModelMrizkyTest, ModelContractHoldsThroughOpenFetchRefreshAndClose)
{
    naplnitSklady(500);
    ModelMrizky model(*spojeni);
    // The tester watches every signal through open, fetch, locate, refresh, column change and
    // close. Any violation fails the test in TearDown.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.nastavSloupce(sloupceSkladu());
    model.otevrit(kSelectSkladu);
    model.fetchMore(QModelIndex());
    // Locating id 420 reads batches until row 419 is loaded, so more rows are loaded than the 300
    // left after the delete below.
    EXPECT_EQ(model.najdiId(420), 419);

    const int nacteno = model.rowCount();
    provest(QStringLiteral("DELETE FROM C_SKLADY WHERE ID > 300"));
    // Only ids 1..300 remain, so the refresh ends with fewer rows than were loaded and the result
    // is fully read.
    model.obnovit();   // fewer rows than before
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_LT(model.rowCount(), nacteno);
    EXPECT_TRUE(model.vsechnoNacteno());

    // Ids 301..420 come back. The refresh loads 300 rows, yet "další 42" finds "Další 420" at row
    // 419 by reading on.
    vlozitSklady(301, 420, QStringLiteral("Další "));
    model.obnovit();   // as many rows as before, the rest waits in the cursor
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_FALSE(model.vsechnoNacteno());
    EXPECT_EQ(model.najdiPrefix(1, "další 42"), 419);

    provest(QStringLiteral("DELETE FROM C_SKLADY WHERE ID > 10"));
    // With batches of 50, ten remaining rows are all loaded.
    model.nastavDavku(50);
    model.obnovit();
    EXPECT_EQ(model.rowCount(), 10);
    vlozitSklady(11, 40, QStringLiteral("Sklad "));
    model.obnovit();   // at least one batch: more rows than before
    // The 40 rows are fewer than one batch of 50, so all of them load even though only 10 were
    // shown before.
    EXPECT_EQ(model.rowCount(), 40);

    // The grid columns change on an open model. Zero columns are allowed, and a refresh still
    // works with none.
    model.nastavSloupce({sloupceSkladu().at(1)});
    EXPECT_EQ(model.columnCount(), 1);
    model.nastavSloupce({});
    EXPECT_EQ(model.columnCount(), 0);
    model.obnovit();
    model.zavrit();
    model.nastavSloupce(sloupceSkladu());
    model.otevrit(kSelectSkladu);
    model.nacistVse();
    EXPECT_EQ(model.rowCount(), 40);
}

TEST_F(ModelMrizkyTest, ReleasesEveryInterfaceItAcquires)
{
    naplnitSklady(250);
    // fb::zivaRozhrani counts live cursors, statements and transactions. The baseline is taken
    // before the model exists.
    const fb::PocetRozhrani pred = fb::zivaRozhrani();
    {
        ModelMrizky model(*spojeni);
        model.otevrit(kSelectSkladu);
        // An open result holds one cursor more than the baseline.
        EXPECT_EQ(fb::zivaRozhrani().kurzory, pred.kurzory + 1);
        model.nacistVse();
        EXPECT_EQ(fb::zivaRozhrani().kurzory, pred.kurzory);   // the cursor closes at the end of the result
        model.obnovit();
        // After reopening with another select, one statement and one transaction remain beyond the
        // baseline, so the earlier ones were released.
        model.otevrit(QStringLiteral("SELECT ID FROM C_SKLADY"));
        EXPECT_EQ(fb::zivaRozhrani().prikazy, pred.prikazy + 1);
        EXPECT_EQ(fb::zivaRozhrani().transakce, pred.transakce + 1);
    }
    // Once the model is destroyed, all three counts match the baseline.
    const fb::PocetRozhrani po = fb::zivaRozhrani();
    EXPECT_EQ(po.kurzory, pred.kurzory);
    EXPECT_EQ(po.prikazy, pred.prikazy);
    EXPECT_EQ(po.transakce, pred.transakce);
}

} // namespace

namespace {

// A link cell opens web and mail addresses only; a path, a file address or
// another scheme opens nothing (it used to be handed to the desktop as typed,
// a file path included).
TEST(OdkazBunky, OnlyWebAndMailAddressesOpen)
{
    struct Pripad {
        const char* text;
        const char* adresa;   // empty: nothing opens
    };
    const Pripad pripady[] = {
        {"https://www.vinarstvi-u-sklepa.cz/eshop", "https://www.vinarstvi-u-sklepa.cz/eshop"},
        {"HTTP://vino.cz", "http://vino.cz"},
        {"www.vino.cz", "http://www.vino.cz"},
        {"vino.cz:8080/cenik", "http://vino.cz:8080/cenik"},
        {"  info@vino.cz ", "mailto:info@vino.cz"},
        {"mailto:objednavky@vino.cz", "mailto:objednavky@vino.cz"},
        {"/etc/passwd", ""},
        {"~/skript.sh", ""},
        {"./skript.sh", ""},
        {"file:///home/vinar/faktura.pdf", ""},
        {"FILE:/etc/shadow", ""},
        {"C:\\Windows\\calc.exe", ""},
        {"\\\\server\\sdilene", ""},
        {"smb://server/sdilene", ""},
        {"javascript:alert(1)", ""},
        {"ftp://vino.cz/cenik.pdf", ""},
        {"Vinařství U Sklepa", ""},
        {"mailto:", ""},
        {"http://", ""},
        {"", ""},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text);
        const QUrl url = AdresaOdkazu(QString::fromUtf8(p.text));
        if (*p.adresa) {
            EXPECT_TRUE(url.isValid());
            EXPECT_EQ(url.toString(), QString::fromUtf8(p.adresa));
        } else {
            EXPECT_FALSE(url.isValid()) << url.toString().toStdString();
        }
    }
}

} // namespace
