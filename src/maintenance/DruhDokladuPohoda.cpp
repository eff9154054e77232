/*
 * Upgrades an older database's imported stock-movement table in place, reading the system
 * catalogue before each step. The table check comes first and ends everything when the table is
 * absent. Then the DRUH_DOKLAD column is added, and finally the save procedure is rewritten when
 * it lacks that parameter. Each change runs in its own committed write transaction, so a later
 * failure keeps the earlier steps. The on-open wrapper turns a database error into a warning.
 */
#include "DruhDokladuPohoda.h"

#include "data/fb/Fb.h"
#include "session/Dialogs.h"

namespace {

using fb::Prikaz;
using fb::Transakce;

bool existuje(fb::Spojeni& spojeni, const QString& sql)
{
    // Reports whether the query returns at least one row, fetching only the first; the read
    // transaction is committed just to end it.
    Transakce tr(spojeni, Transakce::Druh::Cteni);
    Prikaz q(tr, sql);
    q.otevrit();
    const bool je = q.dalsi();
    q.zavrit();
    tr.commit();
    return je;
}

// A statement passed to the database as it is, through EXECUTE STATEMENT: the
// statement layer would take the ":NAME" variables of a body for its own
// parameters.
void provestBezParametru(fb::Spojeni& spojeni, const QString& sql)
{
    Transakce tr(spojeni, Transakce::Druh::Zapis);
    // fb::textovyLiteral turns the whole statement into one string literal, so the text the
    // statement layer sees has no colon-prefixed names of its own.
    Prikaz(tr, QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT %1; END").arg(fb::textovyLiteral(sql))).provest();
    tr.commit();
}

} // namespace

QString PrikazProceduryPohybuPohoda()
{
    // MATCHING includes DRUH_DOKLAD. Two rows that agree on ID, JETO_PRIJEMKA, date and item but
    // differ in kind are therefore stored as two rows, and neither overwrites the other.
    return QStringLiteral(
        "CREATE OR ALTER PROCEDURE POHODA_POHYBY_IU (\n"
        "    ID            INTEGER,\n"
        "    DOKLAD_DATUM  DATE,\n"
        "    NAZEV_POLOZKA VARCHAR(60),\n"
        "    MNOZSTVI      NUMERIC(18,3),\n"
        "    DRPOH         INTEGER,\n"
        "    ID_DOKLAD     INTEGER,\n"
        "    ID_POLOZKA    INTEGER,\n"
        "    KOD_MJ        VARCHAR(5),\n"
        "    DOD_ODB_NAZEV VARCHAR(60),\n"
        "    DOD_ODB_ICO   VARCHAR(10),\n"
        "    SKLAD_NAZEV   VARCHAR(40),\n"
        "    DOKLAD_TEXT   VARCHAR(60),\n"
        "    JETO_PRIJEMKA D_BOOL,\n"
        "    DRUH_DOKLAD   SMALLINT)\n"
        "AS\n"
        "BEGIN\n"
        "  UPDATE OR INSERT INTO POHODA_POHYBY (\n"
        "      ID, DOKLAD_DATUM, NAZEV_POLOZKA, MNOZSTVI, DRPOH, ID_DOKLAD, ID_POLOZKA, KOD_MJ,\n"
        "      DOD_ODB_NAZEV, DOD_ODB_ICO, SKLAD_NAZEV, DOKLAD_TEXT, JETO_PRIJEMKA, DRUH_DOKLAD)\n"
        "    VALUES (\n"
        "      :ID, :DOKLAD_DATUM, :NAZEV_POLOZKA, :MNOZSTVI, :DRPOH, :ID_DOKLAD, :ID_POLOZKA, :KOD_MJ,\n"
        "      :DOD_ODB_NAZEV, :DOD_ODB_ICO, :SKLAD_NAZEV, :DOKLAD_TEXT, :JETO_PRIJEMKA, :DRUH_DOKLAD)\n"
        "    MATCHING (ID, DRUH_DOKLAD, JETO_PRIJEMKA, DOKLAD_DATUM, ID_POLOZKA);\n"
        "END");
}

QStringList DoplnitDruhDokladuPohoda(fb::Spojeni& spojeni)
{
    QStringList zmeny;
    if (!existuje(spojeni, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'POHODA_POHYBY'")))
        return zmeny;   // a database without the Pohoda tables has nothing to key
    if (!existuje(spojeni, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'POHODA_POHYBY' "
                                          "AND RDB$FIELD_NAME = 'DRUH_DOKLAD'"))) {
        // The column is committed before the procedure is created, because the procedure body
        // inserts into DRUH_DOKLAD and would be refused without it.
        Transakce tr(spojeni, Transakce::Druh::Zapis);
        Prikaz(tr, QStringLiteral("ALTER TABLE POHODA_POHYBY ADD DRUH_DOKLAD SMALLINT")).provest();
        tr.commit();
        zmeny << QStringLiteral("POHODA_POHYBY.DRUH_DOKLAD");
    }
    // RDB$PACKAGE_NAME IS NULL keeps a packaged procedure of the same name from counting as the
    // standalone one.
    if (!existuje(spojeni, QStringLiteral("SELECT 1 FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PROCEDURE_NAME = "
                                          "'POHODA_POHYBY_IU' AND RDB$PARAMETER_NAME = 'DRUH_DOKLAD' "
                                          "AND RDB$PACKAGE_NAME IS NULL"))) {
        provestBezParametru(spojeni, PrikazProceduryPohybuPohoda());
        zmeny << QStringLiteral("POHODA_POHYBY_IU");
    }
    return zmeny;
}

void DoplnitDruhDokladuPohodaPriOtevreni(fb::Spojeni& spojeni)
{
    try {
        DoplnitDruhDokladuPohoda(spojeni);
    } catch (const fb::ChybaDatabaze& e) {
        dialogy().upozorneni(QStringLiteral("Tabulku skladových pohybů z programu Pohoda se nepodařilo doplnit o druh "
                                            "dokladu. Zpracování importu z programu Pohoda nepůjde provést, dokud se "
                                            "úprava nepovede při dalším otevření databáze.\r\n\r\n%1")
                                 .arg(e.zprava()),
                             QStringLiteral("Upozornění"));
    }
}
