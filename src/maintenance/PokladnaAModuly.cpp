/*
 * Checks the system catalogue and brings the user-parameter table, its save procedure and the
 * cash-book view up to the current structure. The two columns are added first, each committed on
 * its own. Then the procedure that writes them is recreated when it lacks the newer parameter.
 * Last, the view is recreated when it lacks the balance column. The on-open wrapper shows a
 * database error as a warning.
 */
#include "PokladnaAModuly.h"

#include "data/fb/Fb.h"
#include "session/Dialogs.h"

namespace {

using fb::Prikaz;
using fb::Transakce;

bool existuje(fb::Spojeni& spojeni, const QString& sql)
{
    Transakce tr(spojeni, Transakce::Druh::Cteni);
    Prikaz q(tr, sql);
    q.otevrit();
    const bool je = q.dalsi();
    q.zavrit();
    tr.commit();
    return je;
}

bool maSloupec(fb::Spojeni& spojeni, const char* tabulka, const char* sloupec)
{
    // RDB$RELATION_FIELDS lists a view's columns as well as a table's, so this also serves for
    // VIEW_POKLADNI_KNIHA. Names are compared as stored, in upper case.
    return existuje(spojeni, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                                            "AND RDB$FIELD_NAME = '%2'")
                                 .arg(QLatin1String(tabulka), QLatin1String(sloupec)));
}

// A statement passed to the database as it is, through EXECUTE STATEMENT: the
// statement layer would take the ":NAME" variables of a body for its own
// parameters.
void provestBezParametru(fb::Spojeni& spojeni, const QString& sql)
{
    Transakce tr(spojeni, Transakce::Druh::Zapis);
    Prikaz(tr, QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT %1; END").arg(fb::textovyLiteral(sql))).provest();
    tr.commit();
}

} // namespace

QString PrikazPohleduPokladniKnihy()
{
    // ZUSTATEK is a window sum in date order, with ID breaking ties: type 1 adds, type 2
    // subtracts, and any other type adds nothing. E.g. a receipt of 500 then an issue of 200 give
    // balances 500 and 300. A row without a matching C_FIN_POHYBY row stays in the view through
    // the LEFT JOIN and counts as 0.
    return QStringLiteral(
        "CREATE OR ALTER VIEW VIEW_POKLADNI_KNIHA AS\n"
        "  SELECT K.*,\n"
        "    F.KOD_POHYB,\n"
        "    F.NAZEV_POHYB,\n"
        "    F.TYP_POHYB,\n"
        "    T.NAZEV_TYP AS NAZEV_TYP_POHYB,\n"
        "    CAST(IIF(F.TYP_POHYB = 1, COALESCE(K.CASTKA, 0), 0) AS NUMERIC(18,4)) AS CASTKA_PRIJEM,\n"
        "    CAST(IIF(F.TYP_POHYB = 2, COALESCE(K.CASTKA, 0), 0) AS NUMERIC(18,4)) AS CASTKA_VYDEJ,\n"
        "    CAST(SUM(IIF(F.TYP_POHYB = 1, COALESCE(K.CASTKA, 0), IIF(F.TYP_POHYB = 2, -COALESCE(K.CASTKA, 0), 0)))\n"
        "         OVER (ORDER BY K.DATUM, K.ID) AS NUMERIC(18,4)) AS ZUSTATEK\n"
        "  FROM POKLADNI_KNIHA K\n"
        "  LEFT JOIN C_FIN_POHYBY F ON F.ID = K.ID_FIN_DRPOH\n"
        "  LEFT JOIN CS_TYP_FIN_OPERACE T ON T.ID = F.TYP_POHYB");
}

QString PrikazProceduryParametruUzivatele()
{
    return QStringLiteral(
        "CREATE OR ALTER PROCEDURE PARAM_USER_IU (\n"
        "    ID                       INTEGER,\n"
        "    ID_USER                  INTEGER,\n"
        "    POPIS                    VARCHAR(240),\n"
        "    ZOBRAZIT_POKLADNI_KNIHU  D_BOOL,\n"
        "    ZOBRAZIT_EXPEDICNI_DENIK D_BOOL)\n"
        "AS\n"
        "BEGIN\n"
        "  UPDATE OR INSERT INTO PARAM_USER (ID, ID_USER, POPIS, ZOBRAZIT_POKLADNI_KNIHU, ZOBRAZIT_EXPEDICNI_DENIK)\n"
        "    VALUES (:ID, :ID_USER, :POPIS, :ZOBRAZIT_POKLADNI_KNIHU, :ZOBRAZIT_EXPEDICNI_DENIK)\n"
        "    MATCHING (ID);\n"
        "END");
}

QStringList DoplnitPokladnuAModuly(fb::Spojeni& spojeni)
{
    QStringList zmeny;
    // The columns must exist before PARAM_USER_IU is created, since its body inserts into both of
    // them.
    for (const char* sloupec : {"ZOBRAZIT_POKLADNI_KNIHU", "ZOBRAZIT_EXPEDICNI_DENIK"}) {
        if (maSloupec(spojeni, "PARAM_USER", sloupec)) continue;
        Transakce tr(spojeni, Transakce::Druh::Zapis);
        Prikaz(tr, QStringLiteral("ALTER TABLE PARAM_USER ADD %1 D_BOOL").arg(QLatin1String(sloupec))).provest();
        tr.commit();
        zmeny << QStringLiteral("PARAM_USER.") + QLatin1String(sloupec);
    }
    // Only the newer of the two parameters is looked for: a procedure that has
    // ZOBRAZIT_EXPEDICNI_DENIK is taken as current.
    if (!existuje(spojeni, QStringLiteral("SELECT 1 FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PROCEDURE_NAME = "
                                          "'PARAM_USER_IU' AND RDB$PARAMETER_NAME = 'ZOBRAZIT_EXPEDICNI_DENIK' "
                                          "AND RDB$PACKAGE_NAME IS NULL"))) {
        provestBezParametru(spojeni, PrikazProceduryParametruUzivatele());
        zmeny << QStringLiteral("PARAM_USER_IU");
    }
    // CREATE OR ALTER VIEW replaces an existing view that lacks ZUSTATEK; the statement goes
    // through EXECUTE STATEMENT like the procedure.
    if (!maSloupec(spojeni, "VIEW_POKLADNI_KNIHA", "ZUSTATEK")) {
        provestBezParametru(spojeni, PrikazPohleduPokladniKnihy());
        zmeny << QStringLiteral("VIEW_POKLADNI_KNIHA.ZUSTATEK");
    }
    return zmeny;
}

void DoplnitPokladnuAModulyPriOtevreni(fb::Spojeni& spojeni)
{
    try {
        // The list of changes is discarded here. Only a database error is caught; any other
        // exception leaves this function.
        DoplnitPokladnuAModuly(spojeni);
    } catch (const fb::ChybaDatabaze& e) {
        dialogy().upozorneni(QStringLiteral("Databázi se nepodařilo doplnit o zůstatek pokladní knihy a o volbu "
                                            "zobrazených modulů. Pokladní kniha a volba v parametrech nemusí fungovat, "
                                            "dokud se úprava nepovede při dalším otevření databáze.\r\n\r\n%1")
                                 .arg(e.zprava()),
                             QStringLiteral("Upozornění"));
    }
}
