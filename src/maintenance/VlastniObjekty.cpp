#include "VlastniObjekty.h"

#include "data/fb/Fb.h"
#include "session/Dialogs.h"

#include <QSet>

using fb::Prikaz;
using fb::Transakce;

namespace {

QSet<QString> existujici(fb::Spojeni& spojeni)
{
    Transakce tr(spojeni, Transakce::Druh::Cteni);
    Prikaz q(tr, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                "UNION ALL SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$PACKAGE_NAME IS NULL "
                                "UNION ALL SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS"));
    q.otevrit();
    QSet<QString> out;
    while (q.dalsi()) out.insert(q.hodnota(0).toString().trimmed());
    q.zavrit();
    tr.commit();
    return out;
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

const QVector<ObjektStruktury>& VlastniObjektyStruktury()
{
    static const QVector<ObjektStruktury> objekty = {
        // The grape-variety codebook: the list and the one save path.
        {QStringLiteral("VIEW_C_ODRUDY"), QStringLiteral("CREATE VIEW VIEW_C_ODRUDY AS\n"
                                                         "  SELECT O.*\n"
                                                         "  FROM C_ODRUDY O")},
        {QStringLiteral("C_ODRUDY_IU"),
         QStringLiteral("CREATE OR ALTER PROCEDURE C_ODRUDY_IU (\n"
                        "    ID             INTEGER,\n"
                        "    NAZEV_ODRUDA   VARCHAR(60),\n"
                        "    ZKRATKA_ODRUDA VARCHAR(5),\n"
                        "    PORADI         SMALLINT)\n"
                        "AS\n"
                        "BEGIN\n"
                        "  UPDATE OR INSERT INTO C_ODRUDY (ID, NAZEV_ODRUDA, ZKRATKA_ODRUDA, PORADI)\n"
                        "    VALUES (:ID, :NAZEV_ODRUDA, :ZKRATKA_ODRUDA, :PORADI)\n"
                        "    MATCHING (ID);\n"
                        "END")},
        {QStringLiteral("C_ODRUDY_DEL"), QStringLiteral("CREATE OR ALTER PROCEDURE C_ODRUDY_DEL (ID INTEGER)\n"
                                                        "AS\n"
                                                        "BEGIN\n"
                                                        "  DELETE FROM C_ODRUDY WHERE ID = :ID;\n"
                                                        "END")},
    };
    return objekty;
}

QStringList DoplnitVlastniObjekty(fb::Spojeni& spojeni)
{
    QSet<QString> jsou = existujici(spojeni);
    QStringList vytvorene;
    QString chyba;
    for (const ObjektStruktury& o : VlastniObjektyStruktury()) {
        if (jsou.contains(o.jmeno)) continue;
        try {
            provestBezParametru(spojeni, o.prikaz);
            vytvorene << o.jmeno;
        } catch (const fb::ChybaDatabaze& e) {
            chyba = e.zprava();   // perhaps another workstation was faster: checked below
        }
    }
    if (!chyba.isEmpty()) {
        jsou = existujici(spojeni);
        QStringList chybi;
        for (const ObjektStruktury& o : VlastniObjektyStruktury())
            if (!jsou.contains(o.jmeno)) chybi << o.jmeno;
        if (!chybi.isEmpty())
            throw fb::ChybaDatabaze(QStringLiteral("Databázi nelze doplnit %1: %2").arg(chybi.join(QStringLiteral(", ")), chyba));
    }
    return vytvorene;
}

void DoplnitVlastniObjektyPriOtevreni(fb::Spojeni& spojeni)
{
    try {
        DoplnitVlastniObjekty(spojeni);
    } catch (const fb::ChybaDatabaze& e) {
        dialogy().upozorneni(QStringLiteral("Databázi se nepodařilo doplnit o tabulky a procedury novějších funkcí "
                                            "(číselník odrůd, údaje EU vinných štítků). Tyto funkce nepůjde používat, "
                                            "dokud se úprava nepovede při dalším otevření databáze.\r\n\r\n%1")
                                 .arg(e.zprava()),
                             QStringLiteral("Upozornění"));
    }
}
