// The shipped database against the program's catalogue: every save procedure
// takes exactly the catalogue's columns in its order, with the memory
// records' types and lengths; delete procedures, views and generators exist.

#include "TestDb.h"
#include "data/Katalog.h"
#include "data/fb/Fb.h"
#include "maintenance/GeneratoryARazitka.h"

#include <gtest/gtest.h>

using fb::Prikaz;
using fb::Transakce;

namespace {

// Turns the row of one procedure parameter into a label in the same form ocekavanyTyp builds, so
// both sides can be compared as text. The D_BOOL domain is checked first, so a boolean column
// reads "Bool" whatever type sits under it. A negative scale gives "Dec" and the number of
// decimals: type 8 with scale -2 gives "Dec 2".
QString popisTypu(const Prikaz& q)
{
    const QString domena = q.hodnota("DOMENA").toString().trimmed();
    const int typ = q.hodnota("TYP").toInt();
    const int scale = q.hodnota("SCALE").isNull() ? 0 : q.hodnota("SCALE").toInt();
    const int delka = q.hodnota("DELKA").isNull() ? 0 : q.hodnota("DELKA").toInt();
    if (domena == "D_BOOL") return "Bool";
    if (scale < 0 && (typ == 7 || typ == 8 || typ == 16)) return QString("Dec %1").arg(-scale);
    // With scale 0, type 16 cannot be told apart from a catalogue Dec of size 0, so both sides use
    // this one shared label.
    if (typ == 16 && scale == 0) return "Dec 0 or bigint";
    switch (typ) {
    case 7: return "Small";
    case 8: return "Int";
    case 27: return "Float";
    case 12: return "Date";
    case 35: return "Stamp";
    // "Char" and "type N" have no catalogue counterpart, so they only show up as differences in
    // the failure output.
    case 37: return QString("Text %1").arg(delka);
    case 14: return QString("Char %1").arg(delka);
    case 261: return "Blob";
    }
    return QString("type %1").arg(typ);
}

// For Text and Dec, velikost supplies the length or the decimals. A Text of velikost 40 gives
// "Text 40", matching a type 37 parameter with DELKA 40.
QString ocekavanyTyp(const DefinicePole& p)
{
    switch (p.typ) {
    case TypPole::Int: return "Int";
    case TypPole::Small: return "Small";
    case TypPole::Text: return QString("Text %1").arg(p.velikost);
    case TypPole::Bool: return "Bool";
    case TypPole::Date: return "Date";
    case TypPole::Stamp: return "Stamp";
    case TypPole::Float: return "Float";
    case TypPole::Dec: return p.velikost == 0 ? "Dec 0 or bigint" : QString("Dec %1").arg(p.velikost);
    case TypPole::Blob: return "Blob";
    }
    // An enum value not listed here gives an empty label, which never equals any label from the
    // database.
    return {};
}

// The SQL must have a single :N parameter and must return a count in its first column.
bool existuje(Transakce& tr, const QString& sql, const QString& jmeno)
{
    Prikaz q(tr, sql);
    q.nastav("N", jmeno);
    q.provest();
    return q.hodnota(0).toInt() > 0;
}

TEST(Katalog, SaveProceduresMatchTheCatalogue)
{
    TestDb db;
    auto s = db.pripojit();
    Transakce tr(*s, Transakce::Druh::Cteni);
    for (const DefiniceTabulky& t : Katalog::vse()) {
        SCOPED_TRACE(t.nazev);
        // Type 0 limits the query to input parameters, and the ORDER BY keeps their declared
        // order, so a swapped column fails the test as well as a missing one.
        Prikaz q(tr, "SELECT TRIM(P.RDB$PARAMETER_NAME) AS JMENO, TRIM(P.RDB$FIELD_SOURCE) AS DOMENA, "
                     "F.RDB$FIELD_TYPE AS TYP, F.RDB$FIELD_SCALE AS SCALE, F.RDB$CHARACTER_LENGTH AS DELKA "
                     "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                     "WHERE P.RDB$PROCEDURE_NAME = :N AND P.RDB$PARAMETER_TYPE = 0 ORDER BY P.RDB$PARAMETER_NUMBER");
        q.nastav("N", QLatin1String(t.ulozit));
        q.otevrit();
        QStringList vDatabazi, vKatalogu;
        while (q.dalsi()) vDatabazi << q.hodnota("JMENO").toString() + " " + popisTypu(q);
        for (const DefinicePole& p : t.pole) vKatalogu << QLatin1String(p.nazev) + " " + ocekavanyTyp(p);
        // Both lists are joined into one string so that a failure prints the whole signature at
        // once.
        EXPECT_EQ(vDatabazi.join("\n").toStdString(), vKatalogu.join("\n").toStdString());
    }
}

TEST(Katalog, DeleteProceduresViewsAndGeneratorsExist)
{
    TestDb db;
    auto s = db.pripojit();
    Transakce tr(*s, Transakce::Druh::Cteni);
    for (const DefiniceTabulky& t : Katalog::vse()) {
        SCOPED_TRACE(t.nazev);
        if (t.smazat) {
            // LIST joins the names with commas, so a procedure with a second input yields
            // something like "ID,X", and one with no inputs yields an empty value. Either fails
            // the check.
            Prikaz q(tr, "SELECT LIST(TRIM(RDB$PARAMETER_NAME)) FROM RDB$PROCEDURE_PARAMETERS "
                         "WHERE RDB$PROCEDURE_NAME = :N AND RDB$PARAMETER_TYPE = 0");
            q.nastav("N", QLatin1String(t.smazat));
            q.provest();
            EXPECT_EQ(q.hodnota(0).toString(), "ID") << t.smazat;
        }
        if (t.pohled)
            EXPECT_TRUE(existuje(tr, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N AND RDB$VIEW_BLR IS NOT NULL",
                                 QLatin1String(t.pohled)))
                << t.pohled;
        if (t.generator)
            EXPECT_TRUE(existuje(tr, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :N",
                                 QLatin1String(t.generator)))
                << t.generator;
        // The list view returns every column of its table.
        if (t.pohled) {
            // Lists the table's fields that are missing from its view. LIST over no rows gives
            // NULL, so NULL means the view has every column.
            Prikaz chybi(tr, "SELECT LIST(TRIM(T.RDB$FIELD_NAME)) FROM RDB$RELATION_FIELDS T WHERE T.RDB$RELATION_NAME = :T "
                             "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS V WHERE V.RDB$RELATION_NAME = :V "
                             "AND V.RDB$FIELD_NAME = T.RDB$FIELD_NAME)");
            chybi.nastav("T", QLatin1String(t.nazev));
            chybi.nastav("V", QLatin1String(t.pohled));
            chybi.provest();
            EXPECT_TRUE(chybi.hodnota(0).isNull()) << t.pohled << " lacks " << chybi.hodnota(0).toString().toStdString();
        }
    }
}

TEST(Katalog, GeneratorsStandPastTheirTablesAndStampedTablesHaveTheirTrigger)
{
    // The shipped database: no generator would hand out a key its table
    // already holds, and every table whose records carry the change stamp
    // has the trigger that moves it, the same as the repair at open creates.
    TestDb db;
    auto s = db.pripojit();
    Transakce tr(*s, Transakce::Druh::Cteni);
    for (const DefiniceTabulky& t : Katalog::vse()) {
        SCOPED_TRACE(t.nazev);
        if (t.generator) {
            // GEN_ID with step 0 reads the generator without moving it. COALESCE makes an empty
            // table count as 0, so a generator still at 0 passes.
            Prikaz q(tr, QStringLiteral("SELECT GEN_ID(%1, 0), (SELECT COALESCE(MAX(ID), 0) FROM %2) FROM RDB$DATABASE")
                             .arg(QLatin1String(t.generator), QLatin1String(t.nazev)));
            q.provest();
            EXPECT_GE(q.hodnota(0).toLongLong(), q.hodnota(1).toLongLong()) << t.generator;
        }
        // Tables without the change-stamp column need no trigger, so the rest of the loop is
        // skipped for them.
        if (!t.najdiPole("CASOVE_RAZITKO_ZMENA")) continue;
        Prikaz q(tr, "SELECT TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE "
                     "FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :N");
        q.nastav("N", JmenoTriggeruRazitka(QLatin1String(t.nazev)));
        q.otevrit();
        ASSERT_TRUE(q.dalsi()) << "no stamp trigger";
        EXPECT_EQ(q.hodnota(0).toString(), QLatin1String(t.nazev));
        EXPECT_EQ(q.hodnota(1).toInt(), 3);   // before update
        // A trigger that exists but is switched off would not move the stamp.
        EXPECT_NE(q.hodnota(2).toInt(), 1);
        const QString zdroj = q.hodnota(3).toString().simplified();
        // Whitespace is normalised on both sides. Only the tail is compared, because the stored
        // source holds the trigger body, while the generated statement also carries the header
        // before it.
        EXPECT_TRUE(PrikazTriggeruRazitka(QLatin1String(t.nazev)).simplified().endsWith(zdroj)) << zdroj.toStdString();
        q.zavrit();
    }
}

} // namespace
