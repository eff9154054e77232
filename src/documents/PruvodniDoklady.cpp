/*
 * Reads and writes the preprint sets of accompanying documents, each a head in
 * PRUVODKA_PREDTISK_HEAD with rows in PRUVODKA_PREDTISK_ROWS, through Databaze and the fb
 * statement wrappers. The head's change stamp CASOVE_RAZITKO_ZMENA serves as the set's version:
 * VerzePredtisku reads it, and NastavitUzavreniPredtisku and UlozitRadekPredtisku save against it,
 * so a set changed elsewhere in the meantime is refused. The whole-set copy loads head and rows
 * into memory tables, rewrites their keys, GUIDs and closed mark, and saves both in one write
 * transaction. DoplnitUlozeniPredtisku looks up the head procedure's parameters in the system
 * tables and recreates the procedure when any is missing; the variant run at opening turns its
 * database error into a warning.
 */
#include "PruvodniDoklady.h"

#include "session/Dialogs.h"

#include <QUuid>

using fb::Prikaz;
using fb::Transakce;

namespace {

// This is the key column name, which is also the parameter name bound in the queries below.
const QString kId = QStringLiteral("ID");

// Every row the statement gives into the memory table, each column into
// the field of its name, as stored (no renumbering).
void nacistJakUlozeno(Transakce& tr, MemTable& cil, const QString& sql, const Parametry& parametry)
{
    Prikaz q(tr, sql);
    // Every parameter is bound before the statement is opened.
    for (const auto& [jmeno, hodnota] : parametry) q.nastav(jmeno, hodnota);
    q.otevrit();
    cil.otevrit();
    // The table is emptied first, so it holds only this statement's rows even if it held rows
    // before.
    cil.vyprazdnit();
    while (q.dalsi()) {
        cil.pridat();
        for (int i = 0; i < cil.pocetPoli(); ++i) {
            // Fields are matched to result columns by name. A field with no column of that name (s
            // < 0) keeps its default, and a result column without a field is ignored.
            const int s = q.indexSloupce(cil.pole(i).nazev);
            if (s >= 0) cil.nastavitNacteno(i, q.hodnota(s));
        }
        cil.ulozit();
    }
    q.zavrit();
}

// The head's save procedure as the structure defines it (db/40_documents).
const char* const kProceduraHlavicky = R"(CREATE OR ALTER PROCEDURE PRUVODKA_PREDTISK_HEAD_IU (
    ID                INTEGER,
    NAZEV_SADA        VARCHAR(60),
    SEZNAM_KN         VARCHAR(240),
    SEZNAM_SPZ        VARCHAR(240),
    PREFIX_REF_CISLO  VARCHAR(20),
    REFERENCNI_CISLO  VARCHAR(40),
    POZNAMKA_PRUVODKA VARCHAR(240),
    LOCKED            D_BOOL,
    TAG               INTEGER,
    ID_ZMENIL         INTEGER,
    ID_VLASTNIK       INTEGER,
    ID_CREATOR        INTEGER,
    HIDE_ROW          D_BOOL,
    COLOR_ROW         INTEGER,
    CISLO_RADEK       INTEGER,
    CISLO_PRUVODKA    VARCHAR(40),
    DATUM_PLATNOST_OD DATE,
    ID_GUID           VARCHAR(36),
    USER_NAME         VARCHAR(10),
    CASOVE_RAZITKO_ZMENA TIMESTAMP)
AS
BEGIN
  /* CASOVE_RAZITKO_ZMENA is the stamp the set was loaded with: the program
     compares it before the save; the stored stamp is the database's own. */
  UPDATE OR INSERT INTO PRUVODKA_PREDTISK_HEAD (
      ID, NAZEV_SADA, SEZNAM_KN, SEZNAM_SPZ, PREFIX_REF_CISLO, REFERENCNI_CISLO,
      POZNAMKA_PRUVODKA, LOCKED, TAG, ID_ZMENIL, ID_VLASTNIK, ID_CREATOR, HIDE_ROW, COLOR_ROW,
      CISLO_RADEK, CISLO_PRUVODKA, DATUM_PLATNOST_OD, ID_GUID, USER_NAME)
    VALUES (
      :ID, :NAZEV_SADA, :SEZNAM_KN, :SEZNAM_SPZ, :PREFIX_REF_CISLO, :REFERENCNI_CISLO,
      :POZNAMKA_PRUVODKA, :LOCKED, :TAG, :ID_ZMENIL, :ID_VLASTNIK, :ID_CREATOR, :HIDE_ROW, :COLOR_ROW,
      :CISLO_RADEK, :CISLO_PRUVODKA, :DATUM_PLATNOST_OD, :ID_GUID, :USER_NAME)
    MATCHING (ID);
END)";

} // namespace

QString PrefixReferencnihoCisla(const QDate& datum)
{
    return QString::asprintf("%d/%d/%d/", datum.year(), datum.month(), datum.day());
}

QString NovyGuidZaznamu() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

VerzeZaznamu NastavitUzavreniPredtisku(const Databaze& db, const QVariant& idHead, const VerzeZaznamu& verze,
                                       bool uzavrit)
{
    // Only LOCKED is written. The `verze` value is handed to UlozitSloupce unchanged, and the
    // stamp comparison and the refusal happen there.
    return db.UlozitSloupce(QLatin1String(kTabulkaPredtiskHead), idHead, verze,
                            {{QStringLiteral("LOCKED"), uzavrit ? 1 : 0}});
}

VerzeZaznamu VerzePredtisku(const Databaze& db, const QVariant& idHead)
{
    VerzeZaznamu v;
    v.ulozen = true;   // a set that is gone refuses the save of its rows
    // The read uses a transaction of its own, committed after the cursor is closed.
    auto tr = db.NovaCteciTransakce();
    Prikaz q(*tr, QStringLiteral("SELECT CASOVE_RAZITKO_ZMENA FROM PRUVODKA_PREDTISK_HEAD WHERE ID = :ID"));
    q.nastav(kId, idHead);
    q.otevrit();
    if (q.dalsi()) v.razitko = q.hodnota(0);
    q.zavrit();
    tr->commit();
    return v;
}

const char* const kTextSadaSmazanaJinde =
    "Sadu předtisku mezitím smazal jiný uživatel. Řádek nebyl uložen a zůstává v editoru.";

VerzeZaznamu UlozitRadekPredtisku(const Databaze& db, MemTable& radek, const VerzeZaznamu& verzeSady)
{
    const QVariant idHead = radek.hodnota(QStringLiteral("ID_HEAD"));
    VerzeZaznamu nova;
    // The lambda receives the transaction in which the row is saved, so the head's stamp write and
    // the row save share that transaction.
    db.UlozitZaznam(radek, QLatin1String(kTabulkaPredtiskRows), false, [&](Transakce& tr) {
        // The set must still be as it was when the row was opened; writing
        // its stamp back makes the database move it.
        try {
            // The stamp is written back as it was loaded. UlozitSloupce compares it with the
            // stored one, and `nova` gets the version that results, which the caller's next row
            // save must pass.
            nova = db.UlozitSloupce(tr, QLatin1String(kTabulkaPredtiskHead), idHead, verzeSady,
                                    {{QStringLiteral("CASOVE_RAZITKO_ZMENA"), verzeSady.razitko}});
        } catch (const ChybaSoubehu& e) {
            // Any concurrency error other than a deleted set is passed on unchanged.
            if (e.druh() != ChybaSoubehu::Druh::Smazan) throw;
            // A deleted set is reported as a change made elsewhere, with its own text. The row
            // save then fails as a conflict and the row stays in the editor.
            throw ChybaSoubehu(ChybaSoubehu::Druh::ZmenenJinde, QString::fromUtf8(kTextSadaSmazanaJinde));
        }
    });
    return nova;
}

const char* const kTextPredtiskUzavren = "Průvodní doklad je uzavřen, jeho údaje ani řádky nelze měnit.";

bool JePredtiskUzavren(const Databaze& db, const QVariant& idHead)
{
    // An unsaved set has a null ID and nothing to look up.
    if (idHead.isNull()) return false;
    auto tr = db.NovaCteciTransakce();
    Prikaz q(*tr, QStringLiteral("SELECT LOCKED FROM PRUVODKA_PREDTISK_HEAD WHERE ID = :ID"));
    q.nastav(kId, idHead);
    q.otevrit();
    // A missing set or a null LOCKED reads as open; any nonzero value reads as closed.
    const bool zavreno = q.dalsi() && !q.hodnota(0).isNull() && q.hodnota(0).toInt() != 0;
    q.zavrit();
    tr->commit();
    return zavreno;
}

int PocetRadkuPredtisku(const Databaze& db, const QVariant& idHead)
{
    auto tr = db.NovaCteciTransakce();
    Prikaz q(*tr, QStringLiteral("SELECT COUNT(*) FROM PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = :ID"));
    q.nastav(kId, idHead);
    // COUNT(*) always yields one row, so hodnota(0) is read right after provest, with no dalsi.
    q.provest();
    const int n = q.hodnota(0).toInt();
    tr->commit();
    return n;
}

qint64 ZkopirovatCelouPruvodku(const Databaze& db, const QVariant& idZdroj)
{
    const QString tabHlavicky = QLatin1String(kTabulkaPredtiskHead);
    const QString tabRadku = QLatin1String(kTabulkaPredtiskRows);
    // The new head key is obtained through Databaze before the write transaction is opened and
    // before anything is read.
    const qint64 novy = db.NovyKlic(tabHlavicky);

    auto tr = db.NovaZapisovaTransakce();
    try {
        MemTable hlavicka = MemTable::proTabulku(tabHlavicky);
        nacistJakUlozeno(*tr, hlavicka, QStringLiteral("SELECT * FROM PRUVODKA_PREDTISK_HEAD WHERE ID = :ID"), {{kId, idZdroj}});
        // A source set that no longer exists stops the copy with ChybaPole, and the catch below
        // rolls back.
        if (hlavicka.jePrazdna())
            throw ChybaPole(QStringLiteral("Průvodka s ID \"%1\" již neexistuje.").arg(idZdroj.toString()));
        // The single loaded head is edited in memory: it gets the new key, is opened and gets a
        // new GUID, and every other column keeps its stored value.
        hlavicka.prvni();
        hlavicka.upravit();
        hlavicka.nastavit(kId, novy);
        hlavicka.nastavit(QStringLiteral("LOCKED"), false);
        hlavicka.nastavit(QStringLiteral("ID_GUID"), NovyGuidZaznamu());
        hlavicka.ulozit();
        hlavicka.nastavitNovyZaznam(true);   // its key must not belong to a stored set
        db.UlozitHlavicku(*tr, hlavicka, tabHlavicky);

        MemTable radky = MemTable::proTabulku(tabRadku);
        // The rows are read in the transaction that has just written the head, ordered by their
        // source ID.
        nacistJakUlozeno(*tr, radky, QStringLiteral("SELECT * FROM PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = :ID ORDER BY ID"),
                         {{kId, idZdroj}});
        for (int i = 0; i < radky.pocetRadku(); ++i) {
            radky.prejit(i);
            radky.upravit();
            radky.vymazat(kId);   // a new key from the rows' generator
            radky.nastavit(QStringLiteral("ID_HEAD"), novy);
            radky.nastavit(QStringLiteral("ID_GUID"), NovyGuidZaznamu());
            radky.ulozit();
        }
        // All rows are saved in one call, after every row has been rewritten, in the same
        // transaction as the head.
        db.UlozitRadky(*tr, radky, tabRadku);
        tr->commit();
    } catch (...) {
        // Any exception, including the ChybaPole above, rolls back both head and rows before it is
        // rethrown, so a failed copy leaves no partial set.
        tr->rollbackKdyzAktivni();
        throw;
    }
    return novy;
}

SeznamVyberu TypyBaleniPredtisku(const Databaze& db)
{
    SeznamVyberu v;
    auto tr = db.NovaCteciTransakce();
    // Kinds are sorted by their order column and then by ID, so kinds with the same order keep a
    // fixed sequence.
    Prikaz q(*tr, QStringLiteral("SELECT ID, NAZEV_BALENI FROM C_TYP_BALENI ORDER BY PORADI_TYP_BALENI, ID"));
    q.otevrit();
    while (q.dalsi()) {
        // Values and items are appended in step, so index i of one list belongs to index i of the
        // other.
        v.hodnoty << q.hodnota(0).toString();
        v.polozky << q.hodnota(1).toString();
    }
    q.zavrit();
    tr->commit();
    return v;
}

bool DoplnitUlozeniPredtisku(fb::Spojeni& spojeni)
{
    {
        Transakce tr(spojeni, Transakce::Druh::Cteni);
        // The query counts the input parameters (RDB$PARAMETER_TYPE 0) among the six names that
        // the current procedure takes.
        Prikaz q(tr, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURE_PARAMETERS "
                                    "WHERE RDB$PROCEDURE_NAME = 'PRUVODKA_PREDTISK_HEAD_IU' AND RDB$PARAMETER_TYPE = 0 "
                                    "AND RDB$PARAMETER_NAME IN ('TAG', 'ID_VLASTNIK', 'HIDE_ROW', 'CISLO_RADEK', 'USER_NAME', "
                                    "'CASOVE_RAZITKO_ZMENA')"));
        q.provest();
        // When all six are present the procedure is current, and nothing is written.
        const bool uplna = q.hodnota(0).toInt() == 6;
        tr.commit();
        if (uplna) return false;
    }
    // Passed as a text to the database, so that the body's ":ID" are no
    // parameters of the statement.
    Transakce tr(spojeni, Transakce::Druh::Zapis);
    // fb::textovyLiteral quotes the whole procedure text as one SQL string literal. EXECUTE
    // STATEMENT inside the EXECUTE BLOCK then runs it as DDL in the write transaction.
    Prikaz(tr, QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT %1; END")
                   .arg(fb::textovyLiteral(QString::fromUtf8(kProceduraHlavicky))))
        .provest();
    tr.commit();
    return true;
}

void DoplnitUlozeniPredtiskuPriOtevreni(fb::Spojeni& spojeni)
{
    try {
        // The true/false result is not needed here.
        DoplnitUlozeniPredtisku(spojeni);
    } catch (const fb::ChybaDatabaze& e) {
        // Only fb::ChybaDatabaze is caught; any other exception still reaches the caller.
        dialogy().upozorneni(QStringLiteral("Ukládání předtisků průvodních dokladů se nepodařilo doplnit o všechny "
                                            "sloupce hlavičky. Uložení sady a kopie celé průvodky může selhat, dokud se "
                                            "úprava nepovede při dalším otevření databáze.\r\n\r\n%1")
                                 .arg(e.zprava()),
                             QStringLiteral("Upozornění"));
    }
}
