/*
 * Keeps a fixed list of database objects with the statements that create them, and creates on an
 * open connection those the catalogue does not list. existujici reads the present names once,
 * DoplnitVlastniObjekty runs each missing statement through provestBezParametru in a write
 * transaction of its own, and after any failure it reads the catalogue again to tell lost races
 * from real gaps. DoplnitVlastniObjektyPriOtevreni wraps the same work for program start and turns
 * its exception into a warning.
 */
#include "VlastniObjekty.h"

#include "data/fb/Fb.h"
#include "session/Dialogs.h"

#include <QSet>

using fb::Prikaz;
using fb::Transakce;

namespace {

// Views sit in RDB$RELATIONS with the tables, so one union covers every kind of object in the
// list. Packaged procedures are left out because their names live in a package's own namespace.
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
    // Each statement is committed at once, so the table created earlier is already committed when
    // STITKY_UZIV_EU_IU and STITKY_UZIV_EU_BI, which refer to it, are created next.
    Transakce tr(spojeni, Transakce::Druh::Zapis);
    Prikaz(tr, QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT %1; END").arg(fb::textovyLiteral(sql))).provest();
    tr.commit();
}

} // namespace

const QVector<ObjektStruktury>& VlastniObjektyStruktury()
{
    // A function-local static built once on first use. The order is the creation order: a table
    // precedes its procedures and trigger. Each jmeno must equal the name the statement creates,
    // because the catalogue check compares exactly that name; with a mismatch the object would
    // never count as present, and a CREATE TABLE or CREATE VIEW entry would fail on every open.
    // The C_ODRUDY entries rely on the C_ODRUDY table already being in the database, as it is not
    // created here.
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
        // EU data of wine labels: keyed by the label, deleted with it (the
        // stamp trigger comes with the other tables' ones).
        {QStringLiteral("STITKY_UZIV_EU"),
         QStringLiteral(
                        "CREATE TABLE STITKY_UZIV_EU (\n"
                        "    ID                    INTEGER NOT NULL,\n"
                        "    EU_KATEGORIE          SMALLINT,\n"
                        "    EU_CHOP               VARCHAR(120),\n"
                        "    EU_ID_ODRUDA          INTEGER,\n"
                        "    EU_ALKOHOL            NUMERIC(18,4),\n"
                        "    EU_CUKR               NUMERIC(18,4),\n"
                        "    EU_KYSELINY           NUMERIC(18,4),\n"
                        "    EU_DRUH_VINA          SMALLINT,\n"
                        "    EU_CUKERNATOST        VARCHAR(40),\n"
                        "    EU_SLOZENI            VARCHAR(1000),\n"
                        "    EU_SLOZENI_EN         VARCHAR(1000),\n"
                        "    EU_ALERGENY           VARCHAR(240),\n"
                        "    EU_ALERGENY_EN        VARCHAR(240),\n"
                        "    EU_ENERGIE_KJ         INTEGER,\n"
                        "    EU_ENERGIE_KCAL       INTEGER,\n"
                        "    EU_ENERGIE_RUCNE      D_BOOL,\n"
                        "    EU_TUKY               NUMERIC(18,4),\n"
                        "    EU_NASYCENE           NUMERIC(18,4),\n"
                        "    EU_SACHARIDY          NUMERIC(18,4),\n"
                        "    EU_CUKRY              NUMERIC(18,4),\n"
                        "    EU_BILKOVINY          NUMERIC(18,4),\n"
                        "    EU_SUL                NUMERIC(18,4),\n"
                        "    EU_PLNITEL            VARCHAR(240),\n"
                        "    EU_ADRESA             VARCHAR(240),\n"
                        "    ID_ZMENIL             INTEGER,\n"
                        "    ID_VLASTNIK           INTEGER,\n"
                        "    ID_CREATOR            INTEGER,\n"
                        "    CASOVE_RAZITKO_CREATE TIMESTAMP,\n"
                        "    CASOVE_RAZITKO_ZMENA  TIMESTAMP,\n"
                        "    CONSTRAINT PK_STITKY_UZIV_EU PRIMARY KEY (ID),\n"
                        "    CONSTRAINT FK_STITKY_UZIV_EU_STITEK FOREIGN KEY (ID) REFERENCES STITKY_UZIV (ID) ON DELETE CASCADE\n"
                        ")")},
        {QStringLiteral("STITKY_UZIV_EU_IU"),
         QStringLiteral(
                        "CREATE OR ALTER PROCEDURE STITKY_UZIV_EU_IU (\n"
                        "    ID                    INTEGER,\n"
                        "    EU_KATEGORIE          SMALLINT,\n"
                        "    EU_CHOP               VARCHAR(120),\n"
                        "    EU_ID_ODRUDA          INTEGER,\n"
                        "    EU_ALKOHOL            NUMERIC(18,4),\n"
                        "    EU_CUKR               NUMERIC(18,4),\n"
                        "    EU_KYSELINY           NUMERIC(18,4),\n"
                        "    EU_DRUH_VINA          SMALLINT,\n"
                        "    EU_CUKERNATOST        VARCHAR(40),\n"
                        "    EU_SLOZENI            VARCHAR(1000),\n"
                        "    EU_SLOZENI_EN         VARCHAR(1000),\n"
                        "    EU_ALERGENY           VARCHAR(240),\n"
                        "    EU_ALERGENY_EN        VARCHAR(240),\n"
                        "    EU_ENERGIE_KJ         INTEGER,\n"
                        "    EU_ENERGIE_KCAL       INTEGER,\n"
                        "    EU_ENERGIE_RUCNE      D_BOOL,\n"
                        "    EU_TUKY               NUMERIC(18,4),\n"
                        "    EU_NASYCENE           NUMERIC(18,4),\n"
                        "    EU_SACHARIDY          NUMERIC(18,4),\n"
                        "    EU_CUKRY              NUMERIC(18,4),\n"
                        "    EU_BILKOVINY          NUMERIC(18,4),\n"
                        "    EU_SUL                NUMERIC(18,4),\n"
                        "    EU_PLNITEL            VARCHAR(240),\n"
                        "    EU_ADRESA             VARCHAR(240),\n"
                        "    ID_ZMENIL             INTEGER,\n"
                        "    ID_VLASTNIK           INTEGER,\n"
                        "    ID_CREATOR            INTEGER,\n"
                        "    CASOVE_RAZITKO_CREATE TIMESTAMP,\n"
                        "    CASOVE_RAZITKO_ZMENA  TIMESTAMP)\n"
                        "AS\n"
                        "BEGIN\n"
                        "  UPDATE OR INSERT INTO STITKY_UZIV_EU (\n"
                        "      ID, EU_KATEGORIE, EU_CHOP, EU_ID_ODRUDA, EU_ALKOHOL, EU_CUKR, EU_KYSELINY, EU_DRUH_VINA,\n"
                        "      EU_CUKERNATOST, EU_SLOZENI, EU_SLOZENI_EN, EU_ALERGENY, EU_ALERGENY_EN, EU_ENERGIE_KJ,\n"
                        "      EU_ENERGIE_KCAL, EU_ENERGIE_RUCNE, EU_TUKY, EU_NASYCENE, EU_SACHARIDY, EU_CUKRY,\n"
                        "      EU_BILKOVINY, EU_SUL, EU_PLNITEL, EU_ADRESA, ID_ZMENIL, ID_VLASTNIK, ID_CREATOR,\n"
                        "      CASOVE_RAZITKO_CREATE, CASOVE_RAZITKO_ZMENA)\n"
                        "    VALUES (\n"
                        "      :ID, :EU_KATEGORIE, :EU_CHOP, :EU_ID_ODRUDA, :EU_ALKOHOL, :EU_CUKR, :EU_KYSELINY,\n"
                        "      :EU_DRUH_VINA, :EU_CUKERNATOST, :EU_SLOZENI, :EU_SLOZENI_EN, :EU_ALERGENY,\n"
                        "      :EU_ALERGENY_EN, :EU_ENERGIE_KJ, :EU_ENERGIE_KCAL, :EU_ENERGIE_RUCNE, :EU_TUKY,\n"
                        "      :EU_NASYCENE, :EU_SACHARIDY, :EU_CUKRY, :EU_BILKOVINY, :EU_SUL, :EU_PLNITEL, :EU_ADRESA,\n"
                        "      :ID_ZMENIL, :ID_VLASTNIK, :ID_CREATOR, :CASOVE_RAZITKO_CREATE, :CASOVE_RAZITKO_ZMENA)\n"
                        "    MATCHING (ID);\n"
                        "END")},
        {QStringLiteral("STITKY_UZIV_EU_DEL"),
         QStringLiteral(
                        "CREATE OR ALTER PROCEDURE STITKY_UZIV_EU_DEL (ID INTEGER)\n"
                        "AS\n"
                        "BEGIN\n"
                        "  DELETE FROM STITKY_UZIV_EU WHERE ID = :ID;\n"
                        "END")},
        {QStringLiteral("STITKY_UZIV_EU_BI"),
         QStringLiteral(
                        "CREATE OR ALTER TRIGGER STITKY_UZIV_EU_BI FOR STITKY_UZIV_EU ACTIVE BEFORE INSERT\n"
                        "AS\n"
                        "BEGIN\n"
                        "  NEW.CASOVE_RAZITKO_CREATE = COALESCE(NEW.CASOVE_RAZITKO_CREATE, CURRENT_TIMESTAMP);\n"
                        "END")},
    };
    return objekty;
}

QStringList DoplnitVlastniObjekty(fb::Spojeni& spojeni)
{
    // One catalogue read up front; when every object is present, no statement is run at all.
    QSet<QString> jsou = existujici(spojeni);
    QStringList vytvorene;
    QString chyba;
    for (const ObjektStruktury& o : VlastniObjektyStruktury()) {
        if (jsou.contains(o.jmeno)) continue;
        // A failing object does not stop the rest. Only the last error message is kept, and an
        // object that depends on a failed one may fail as well.
        try {
            provestBezParametru(spojeni, o.prikaz);
            vytvorene << o.jmeno;
        } catch (const fb::ChybaDatabaze& e) {
            chyba = e.zprava();   // perhaps another workstation was faster: checked below
        }
    }
    // The catalogue is read again only after an error. Example: two workstations open an old
    // database together; A creates VIEW_C_ODRUDY first, B's CREATE VIEW fails, B's second read
    // finds the view, so B throws nothing and its result just lacks that name.
    if (!chyba.isEmpty()) {
        jsou = existujici(spojeni);
        QStringList chybi;
        for (const ObjektStruktury& o : VlastniObjektyStruktury())
            if (!jsou.contains(o.jmeno)) chybi << o.jmeno;
        // The exception names every object still absent after the second read, together with the
        // last database message, which need not belong to those objects.
        if (!chybi.isEmpty())
            throw fb::ChybaDatabaze(QStringLiteral("Databázi nelze doplnit %1: %2").arg(chybi.join(QStringLiteral(", ")), chyba));
    }
    // Only the names this call itself created are returned; objects another workstation made
    // meanwhile are absent from the list.
    return vytvorene;
}

void DoplnitVlastniObjektyPriOtevreni(fb::Spojeni& spojeni)
{
    // The list of created names is discarded here; only a failure reaches the user.
    try {
        DoplnitVlastniObjekty(spojeni);
    } catch (const fb::ChybaDatabaze& e) {
        // The program goes on after the warning, and the next open calls DoplnitVlastniObjekty
        // again, which creates only what is still missing.
        dialogy().upozorneni(QStringLiteral("Databázi se nepodařilo doplnit o tabulky a procedury novějších funkcí "
                                            "(číselník odrůd, údaje EU vinných štítků). Tyto funkce nepůjde používat, "
                                            "dokud se úprava nepovede při dalším otevření databáze.\r\n\r\n%1")
                                 .arg(e.zprava()),
                             QStringLiteral("Upozornění"));
    }
}
