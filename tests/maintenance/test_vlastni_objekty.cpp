// A database built before the objects the program added to the structure
// (the grape-variety codebook's procedures and list, the tables of its own)
// gains them when the program opens it, the same as the structure scripts
// make them, and keeps every row it had.

#include "TestDb.h"
#include "data/Databaze.h"
#include "maintenance/GeneratoryARazitka.h"
#include "maintenance/VlastniObjekty.h"

#include <gtest/gtest.h>

using fb::Prikaz;
using fb::Transakce;

namespace {

void ddl(fb::Spojeni& s, const QString& sql)
{
    Transakce tr(s, Transakce::Druh::Zapis);
    Prikaz(tr, sql).provest();
    tr.commit();
}

QString radky(fb::Spojeni& s, const QString& sql, const QString& jmeno)
{
    Transakce tr(s, Transakce::Druh::Cteni);
    Prikaz q(tr, sql);
    q.nastav("N", jmeno);
    q.otevrit();
    QStringList out;
    while (q.dalsi()) {
        QStringList r;
        for (int i = 0; i < q.pocetSloupcu(); ++i) r << q.hodnota(i).toString().trimmed();
        out << r.join('|');
    }
    q.zavrit();
    tr.commit();
    return out.join('\n');
}

// What the database keeps of an object: its columns or parameters with their
// types, its source text, its table and kind of trigger, its constraints.
QString popis(fb::Spojeni& s, const QString& jmeno)
{
    return radky(s, "SELECT R.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_SCALE, R.RDB$NULL_FLAG "
                    "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                    "WHERE R.RDB$RELATION_NAME = :N ORDER BY R.RDB$FIELD_POSITION", jmeno) +
           "\n#" + radky(s, "SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N", jmeno) +
           "\n#" + radky(s, "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :N", jmeno) +
           "\n#" + radky(s, "SELECT P.RDB$PARAMETER_NAME, P.RDB$PARAMETER_TYPE, F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH "
                            "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                            "WHERE P.RDB$PROCEDURE_NAME = :N ORDER BY P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER", jmeno) +
           "\n#" + radky(s, "SELECT RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :N", jmeno) +
           "\n#" + radky(s, "SELECT C.RDB$CONSTRAINT_TYPE, R.RDB$UPDATE_RULE, R.RDB$DELETE_RULE, I.RDB$FIELD_NAME "
                            "FROM RDB$RELATION_CONSTRAINTS C "
                            "LEFT JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
                            "LEFT JOIN RDB$INDEX_SEGMENTS I ON I.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                            "WHERE C.RDB$RELATION_NAME = :N ORDER BY C.RDB$CONSTRAINT_TYPE, I.RDB$FIELD_NAME", jmeno);
}

// The structure before these objects: they are dropped, newest first, with
// the generators they take their keys from.
void staraStruktura(fb::Spojeni& s)
{
    const QVector<ObjektStruktury>& objekty = VlastniObjektyStruktury();
    for (auto o = objekty.rbegin(); o != objekty.rend(); ++o) {
        const QString druh = radky(s, "SELECT IIF(EXISTS(SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :N), 'PROCEDURE', "
                                      "IIF(EXISTS(SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :N), 'TRIGGER', "
                                      "IIF(EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N AND RDB$VIEW_BLR IS NOT NULL), "
                                      "'VIEW', 'TABLE'))) FROM RDB$DATABASE", o->jmeno);
        ddl(s, QString("DROP %1 %2").arg(druh, o->jmeno));
    }
    ddl(s, "DROP SEQUENCE GEN_C_ODRUDY");
}

TEST(VlastniObjekty, AnOlderDatabaseGainsThemAsTheScriptsMakeThemAndKeepsItsRows)
{
    TestDb vzor, stara;
    auto sv = vzor.pripojit();
    auto ss = stara.pripojit();
    Databaze db(*ss);
    db.ProvestPrikaz("INSERT INTO VINICE_HEAD (ID, ID_ODRUDA, VINICE_NAZEV) VALUES (7, 3, 'Pod Sklepem')");
    for (int id : {4, 9}) db.ProvestPrikaz(QString("INSERT INTO STITKY_UZIV (ID, NAZEV_VYROBEK_1) VALUES (%1, 'Víno %1')").arg(id));
    staraStruktura(*ss);
    ASSERT_EQ(JednaHodnota(*ss, "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'C_ODRUDY_IU'").toInt(), 0);

    QStringList vsechny;
    for (const ObjektStruktury& o : VlastniObjektyStruktury()) vsechny << o.jmeno;
    EXPECT_EQ(DoplnitVlastniObjekty(*ss), vsechny);
    EXPECT_EQ(DoplnitGeneratoryARazitka(db).vytvoreneGeneratory, QStringList{"GEN_C_ODRUDY"});
    for (const QString& jmeno : vsechny + QStringList{"STITKY_UZIV_EU_BU"}) {
        SCOPED_TRACE(jmeno.toStdString());
        EXPECT_EQ(popis(*ss, jmeno).toStdString(), popis(*sv, jmeno).toStdString());
    }
    // Opened again: nothing is missing.
    EXPECT_TRUE(DoplnitVlastniObjekty(*ss).isEmpty());

    // The rows stay; a new variety takes the next key through the one save path.
    EXPECT_EQ(JednaHodnota(*ss, "SELECT COUNT(*) FROM VIEW_C_ODRUDY").toInt(), 20);
    EXPECT_EQ(JednaHodnota(*ss, "SELECT NAZEV_ODRUDA FROM VIEW_VINICE_HEAD WHERE ID = 7").toString(), "Ryzlink rýnský");
    MemTable odruda = MemTable::proTabulku("C_ODRUDY");
    odruda.otevrit();
    odruda.pridat();
    odruda.nastavit("NAZEV_ODRUDA", "Hibernal");
    odruda.ulozit();
    PriraditKlic(db, odruda, "C_ODRUDY");
    db.UlozitZaznam(odruda, "C_ODRUDY");
    EXPECT_EQ(odruda.hodnota("ID").toInt(), 21);
    EXPECT_EQ(JednaHodnota(*ss, "SELECT NAZEV_ODRUDA FROM C_ODRUDY WHERE ID = 21").toString(), "Hibernal");

    // Every label is kept; a label's EU data go in under its ID and go out with it.
    EXPECT_EQ(JednaHodnota(*ss, "SELECT LIST(NAZEV_VYROBEK_1, '|') FROM (SELECT NAZEV_VYROBEK_1 FROM STITKY_UZIV ORDER BY ID)").toString(),
              "Víno 4|Víno 9");
    db.ProvestPrikaz("INSERT INTO STITKY_UZIV_EU (ID, EU_ALERGENY) VALUES (9, 'Obsahuje siřičitany')");
    EXPECT_THROW(db.ProvestPrikaz("INSERT INTO STITKY_UZIV_EU (ID, EU_ALERGENY) VALUES (99, 'bez štítku')"), fb::ChybaDatabaze);
    db.ProvestPrikaz("EXECUTE PROCEDURE STITKY_UZIV_DEL 9");
    EXPECT_EQ(JednaHodnota(*ss, "SELECT COUNT(*) FROM STITKY_UZIV_EU").toInt(), 0);
}

} // namespace
