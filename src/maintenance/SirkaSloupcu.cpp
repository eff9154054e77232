/*
 * Brings text columns of databases already in use up to required widths and keeps dependent
 * objects in step. RozsiritSloupce reads each listed column's type and length from the catalogue
 * and alters only VARCHAR columns narrower than wanted. When any were altered, it redefines every
 * view over the listed tables, directly or through other views, shallowest first. Last, it
 * rewrites listed procedures whose plain VARCHAR parameters share a column's name, regenerating
 * the parameter lists from the catalogue and keeping the stored body. Each step commits in its own
 * transaction, so a failure partway leaves the earlier steps done.
 */
#include "SirkaSloupcu.h"

#include "session/Dialogs.h"
#include "data/fb/Fb.h"

#include <QHash>

#include <algorithm>

namespace {

using fb::Prikaz;
using fb::Transakce;

// A catalogue NULL reads as 0, so missing scale, precision, length or flags all count as zero.
int cislo(const Prikaz& q, const char* sloupec)
{
    const QVariant v = q.hodnota(QLatin1String(sloupec));
    return v.isNull() ? 0 : v.toInt();
}

// Catalogue name fields come padded with spaces, hence the trim.
QString text(const Prikaz& q, const char* sloupec) { return q.hodnota(QLatin1String(sloupec)).toString().trimmed(); }

// The declaration of one parameter as the catalogue describes it; `delka`
// replaces the length of a text parameter when it is greater than zero.
QString deklaraceParametru(const Prikaz& q, const QString& procedura, int delka)
{
    const QString jmeno = text(q, "JMENO");
    const QString zdroj = text(q, "ZDROJ");
    const int typ = cislo(q, "TYP");
    const int podtyp = cislo(q, "PODTYP");
    // The stored scale is negated to give decimal places, so a stored -2 gives the 2 of
    // NUMERIC(9,2).
    const int mista = -cislo(q, "MISTA");
    const QString sada = text(q, "SADA");
    // Empty when the join found no character set, and then no CHARACTER SET clause is written.
    const QString znakovaSada = sada.isEmpty() ? QString() : QStringLiteral(" CHARACTER SET ") + sada;
    QString typText;
    // A parameter declared after a table column is declared again the same way, from the table and
    // column names.
    if (!text(q, "TABULKA").isEmpty()) {
        typText = QStringLiteral("TYPE OF COLUMN %1.%2").arg(text(q, "TABULKA"), text(q, "POLE"));
    } else if (!zdroj.startsWith(QLatin1String("RDB$"))) {
        typText = (cislo(q, "MECHANISMUS") == 1 ? QStringLiteral("TYPE OF ") : QString()) + zdroj;
    } else if ((typ == 7 || typ == 8 || typ == 16) && (podtyp == 1 || podtyp == 2 || mista > 0)) {
        int presnost = cislo(q, "PRESNOST");
        // A missing precision takes 4, 9 or 18 by storage type.
        if (presnost == 0) presnost = typ == 7 ? 4 : (typ == 8 ? 9 : 18);
        typText = QStringLiteral("%1(%2,%3)").arg(podtyp == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC")).arg(presnost).arg(mista);
    } else {
        switch (typ) {
        case 7: typText = QStringLiteral("SMALLINT"); break;
        case 8: typText = QStringLiteral("INTEGER"); break;
        case 16: typText = QStringLiteral("BIGINT"); break;
        case 10: typText = QStringLiteral("FLOAT"); break;
        case 27: typText = QStringLiteral("DOUBLE PRECISION"); break;
        case 12: typText = QStringLiteral("DATE"); break;
        case 13: typText = QStringLiteral("TIME"); break;
        case 35: typText = QStringLiteral("TIMESTAMP"); break;
        case 23: typText = QStringLiteral("BOOLEAN"); break;
        case 14: typText = QStringLiteral("CHAR(%1)").arg(cislo(q, "DELKA")) + znakovaSada; break;
        // Only VARCHAR takes the overriding length; CHAR keeps the catalogue's.
        case 37: typText = QStringLiteral("VARCHAR(%1)").arg(delka > 0 ? delka : cislo(q, "DELKA")) + znakovaSada; break;
        case 261:
            typText = QStringLiteral("BLOB SUB_TYPE %1").arg(podtyp) + (podtyp == 1 ? znakovaSada : QString());
            break;
        // Any other type code stops the rewrite with a database error before any ALTER is sent for
        // this procedure.
        default:
            throw fb::ChybaDatabaze(QStringLiteral("Parametr %1 procedury %2 má typ %3, který úprava struktury nezná.")
                                        .arg(jmeno, procedura)
                                        .arg(typ));
        }
    }
    // A collation is added only when the join named one and its id is above 0.
    if (!text(q, "KOLACE").isEmpty() && cislo(q, "ID_KOLACE") > 0) typText += QStringLiteral(" COLLATE ") + text(q, "KOLACE");
    if (cislo(q, "NENULOVY") == 1) typText += QStringLiteral(" NOT NULL");
    const QString vychozi = text(q, "VYCHOZI");
    // VYCHOZI holds the stored default clause text and is appended verbatim.
    if (!vychozi.isEmpty()) typText += u' ' + vychozi;
    return jmeno + u' ' + typText;
}

// A statement passed to the database as it is, through EXECUTE STATEMENT: the
// statement layer would take the ":NAME" variables of a body for its own
// parameters.
void provestBezParametru(fb::Spojeni& spojeni, const QString& sql)
{
    Transakce tr(spojeni, Transakce::Druh::Zapis);
    // The whole statement is one string literal escaped by textovyLiteral. It runs in its own
    // write transaction, committed at once.
    Prikaz(tr, QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT %1; END").arg(fb::textovyLiteral(sql))).provest();
    tr.commit();
}

// Widens the text parameters of a procedure named like a column of `sirky`
// (column name → length); the body stays. The description of the change, or
// nothing.
QStringList rozsiritProceduru(fb::Spojeni& spojeni, const QString& procedura, const QHash<QString, int>& sirky)
{
    QStringList vstupy, vystupy, zmeny;
    QString zdrojovyText;
    {
        Transakce tr(spojeni, Transakce::Druh::Cteni);
        // Packaged procedures are excluded, so only a standalone procedure of this name is found.
        Prikaz p(tr, QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :N "
                                    "AND RDB$PACKAGE_NAME IS NULL"));
        p.nastav(QStringLiteral("N"), procedura);
        p.otevrit();
        if (!p.dalsi()) return {};   // a database without the procedure has nothing to widen
        zdrojovyText = p.hodnota(0).toString();
        p.zavrit();
        Prikaz q(tr, QStringLiteral(
                         "SELECT P.RDB$PARAMETER_NAME AS JMENO, P.RDB$PARAMETER_TYPE AS SMER, P.RDB$FIELD_SOURCE AS ZDROJ, "
                         "P.RDB$PARAMETER_MECHANISM AS MECHANISMUS, P.RDB$NULL_FLAG AS NENULOVY, "
                         "P.RDB$DEFAULT_SOURCE AS VYCHOZI, P.RDB$RELATION_NAME AS TABULKA, P.RDB$FIELD_NAME AS POLE, "
                         "P.RDB$COLLATION_ID AS ID_KOLACE, C.RDB$COLLATION_NAME AS KOLACE, "
                         "F.RDB$FIELD_TYPE AS TYP, F.RDB$FIELD_SUB_TYPE AS PODTYP, F.RDB$FIELD_SCALE AS MISTA, "
                         "F.RDB$FIELD_PRECISION AS PRESNOST, F.RDB$CHARACTER_LENGTH AS DELKA, S.RDB$CHARACTER_SET_NAME AS SADA "
                         "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                         "LEFT JOIN RDB$CHARACTER_SETS S ON S.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                         "LEFT JOIN RDB$COLLATIONS C ON C.RDB$COLLATION_ID = P.RDB$COLLATION_ID "
                         "AND C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                         "WHERE P.RDB$PROCEDURE_NAME = :N AND P.RDB$PACKAGE_NAME IS NULL "
                         "ORDER BY P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER"));
        q.nastav(QStringLiteral("N"), procedura);
        q.otevrit();
        while (q.dalsi()) {
            const QString jmeno = text(q, "JMENO");
            int delka = 0;
            // Parameters are matched to column names upper-cased, regardless of which listed table
            // the column belongs to.
            const auto sirka = sirky.constFind(jmeno.toUpper());
            // Only a plain VARCHAR parameter, not a domain or TYPE OF COLUMN, narrower than the
            // width is widened. ODBERATEL_DIC at 10 against width 20 sets delka to 20 and records
            // "P(ODBERATEL_DIC) 10 → 20".
            if (sirka != sirky.constEnd() && cislo(q, "TYP") == 37 && text(q, "ZDROJ").startsWith(QLatin1String("RDB$")) &&
                text(q, "TABULKA").isEmpty() && cislo(q, "DELKA") < *sirka) {
                delka = *sirka;
                zmeny << QStringLiteral("%1(%2) %3 → %4").arg(procedura, jmeno).arg(cislo(q, "DELKA")).arg(delka);
            }
            (cislo(q, "SMER") == 0 ? vstupy : vystupy) << deklaraceParametru(q, procedura, delka);
        }
        tr.commit();
    }
    // With no narrower parameter, the procedure is not altered at all.
    if (zmeny.isEmpty()) return {};
    QString sql = QStringLiteral("ALTER PROCEDURE ") + fb::overIdentifikator(procedura);
    if (!vstupy.isEmpty()) sql += QStringLiteral(" (\n    ") + vstupy.join(QStringLiteral(",\n    ")) + u')';
    if (!vystupy.isEmpty()) sql += QStringLiteral("\nRETURNS (\n    ") + vystupy.join(QStringLiteral(",\n    ")) + u')';
    // The body is the catalogue's stored source appended unchanged.
    sql += QStringLiteral("\nAS\n") + zdrojovyText;
    provestBezParametru(spojeni, sql);
    return zmeny;
}

// The views over the tables, those over other views after them.
QStringList pohledyNad(fb::Spojeni& spojeni, const QStringList& tabulky)
{
    QStringList poradi;
    // Maps each name to its longest known dependency distance, with the given tables at 0.
    QHash<QString, int> hloubka;
    Transakce tr(spojeni, Transakce::Druh::Cteni);
    Prikaz q(tr, QStringLiteral("SELECT DISTINCT TRIM(RDB$DEPENDENT_NAME) FROM RDB$DEPENDENCIES "
                                "WHERE RDB$DEPENDED_ON_NAME = :N AND RDB$DEPENDENT_TYPE = 1"));
    // A breadth-first walk over dependencies; the query's type filter keeps only views as
    // dependents.
    QStringList fronta = tabulky;
    for (const QString& t : tabulky) hloubka.insert(t, 0);
    while (!fronta.isEmpty()) {
        const QString nad = fronta.takeFirst();
        q.nastav(QStringLiteral("N"), nad);
        q.otevrit();
        while (q.dalsi()) {
            const QString pohled = q.hodnota(0).toString();
            const int h = hloubka.value(nad) + 1;
            // A view is queued again only when reached by a longer path. V1 over T gets 1; V2 over
            // T and V1 ends at 2, after V1.
            if (hloubka.value(pohled, -1) >= h) continue;
            hloubka.insert(pohled, h);
            fronta << pohled;
        }
        q.zavrit();
    }
    tr.commit();
    // The tables themselves, at depth 0, are left out.
    for (auto it = hloubka.cbegin(); it != hloubka.cend(); ++it)
        if (it.value() > 0) poradi << it.key();
    // Shallower views come first and ties are ordered by name, so each view is redefined after the
    // views it reads.
    std::sort(poradi.begin(), poradi.end(), [&](const QString& a, const QString& b) {
        return hloubka.value(a) != hloubka.value(b) ? hloubka.value(a) < hloubka.value(b) : a < b;
    });
    return poradi;
}

// A view defined again as it is. An attachment that read the view before its
// table's columns got wider keeps the view's old record layout in its cache
// and would refuse a longer value read through it; a view altered anew is
// read with the new one.
void obnovitPohled(fb::Spojeni& spojeni, const QString& pohled)
{
    QString zdroj;
    QStringList sloupce;
    {
        Transakce tr(spojeni, Transakce::Druh::Cteni);
        Prikaz v(tr, QStringLiteral("SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"));
        v.nastav(QStringLiteral("N"), pohled);
        v.otevrit();
        // A name with no relation row is skipped.
        if (!v.dalsi()) return;
        zdroj = v.hodnota(0).toString();
        v.zavrit();
        Prikaz s(tr, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :N "
                                    "ORDER BY RDB$FIELD_POSITION"));
        s.nastav(QStringLiteral("N"), pohled);
        s.otevrit();
        while (s.dalsi()) sloupce << fb::overIdentifikator(s.hodnota(0).toString());
        tr.commit();
    }
    // A relation with no view source or no columns is left alone.
    if (zdroj.trimmed().isEmpty() || sloupce.isEmpty()) return;
    provestBezParametru(spojeni, QStringLiteral("ALTER VIEW %1 (%2) AS\n%3")
                                     .arg(fb::overIdentifikator(pohled), sloupce.join(QStringLiteral(", ")), zdroj));
}

} // namespace

QVector<SirsiSloupec> SirsiSloupceFaktur()
{
    QVector<SirsiSloupec> s;
    for (const char* kdo : {"ODBERATEL", "PRIJEMCE"}) {
        const QString k = QLatin1String(kdo);
        s << SirsiSloupec{QStringLiteral("FAKTURA_HEAD"), k + QStringLiteral("_IC"), 20}
          << SirsiSloupec{QStringLiteral("FAKTURA_HEAD"), k + QStringLiteral("_DIC"), 20}
          << SirsiSloupec{QStringLiteral("FAKTURA_HEAD"), k + QStringLiteral("_ULICE"), 60}
          << SirsiSloupec{QStringLiteral("FAKTURA_HEAD"), k + QStringLiteral("_OBEC"), 60}
          << SirsiSloupec{QStringLiteral("FAKTURA_HEAD"), k + QStringLiteral("_EMAIL"), 60};
    }
    return s;
}

QStringList RozsiritSloupce(fb::Spojeni& spojeni, const QVector<SirsiSloupec>& sloupce, const QStringList& procedury)
{
    // The columns as the database has them now: only text columns narrower
    // than their width are touched.
    QStringList prikazy, zmeny;
    {
        // Names are upper-cased for the catalogue match. A column not found, not VARCHAR (code 37)
        // or already wide enough produces no command.
        Transakce tr(spojeni, Transakce::Druh::Cteni);
        Prikaz q(tr, QStringLiteral("SELECT F.RDB$FIELD_TYPE AS TYP, F.RDB$CHARACTER_LENGTH AS DELKA "
                                    "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                    "WHERE R.RDB$RELATION_NAME = :T AND R.RDB$FIELD_NAME = :S"));
        for (const SirsiSloupec& s : sloupce) {
            q.nastav(QStringLiteral("T"), s.tabulka.toUpper());
            q.nastav(QStringLiteral("S"), s.sloupec.toUpper());
            q.otevrit();
            if (q.dalsi() && cislo(q, "TYP") == 37 && cislo(q, "DELKA") < s.delka) {
                prikazy << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)")
                               .arg(fb::overIdentifikator(s.tabulka), fb::overIdentifikator(s.sloupec))
                               .arg(s.delka);
                // Produces a line such as "FAKTURA_HEAD.ODBERATEL_DIC 10 → 20", from the old
                // length and the new width.
                zmeny << QStringLiteral("%1.%2 %3 → %4").arg(s.tabulka, s.sloupec).arg(cislo(q, "DELKA")).arg(s.delka);
            }
            q.zavrit();
        }
        tr.commit();
    }
    if (!prikazy.isEmpty()) {
        QStringList tabulky;
        {
            Transakce tr(spojeni, Transakce::Druh::Zapis);
            // All column ALTERs run in one write transaction, committed after the last.
            for (const QString& sql : prikazy) Prikaz(tr, sql).provest();
            tr.commit();
        }
        // Every listed table, without duplicates, is walked for views once any column changed,
        // including tables with no altered column.
        for (const SirsiSloupec& s : sloupce)
            if (!tabulky.contains(s.tabulka.toUpper())) tabulky << s.tabulka.toUpper();
        for (const QString& pohled : pohledyNad(spojeni, tabulky)) {
            obnovitPohled(spojeni, pohled);
            zmeny << QStringLiteral("pohled %1").arg(pohled);
        }
    }
    QHash<QString, int> sirky;
    // Widths are keyed on column name alone. The same name in two tables at 20 and 60 gives 60.
    for (const SirsiSloupec& s : sloupce) sirky.insert(s.sloupec.toUpper(), std::max(sirky.value(s.sloupec.toUpper()), s.delka));
    // Procedures are checked even when no column changed, so a database whose columns were widened
    // earlier still gets its parameters widened.
    for (const QString& p : procedury) zmeny << rozsiritProceduru(spojeni, p.toUpper(), sirky);
    return zmeny;
}

QStringList RozsiritSloupceFaktur(fb::Spojeni& spojeni)
{
    // The invoice save procedure is the only procedure checked.
    return RozsiritSloupce(spojeni, SirsiSloupceFaktur(), {QStringLiteral("FAKTURA_HEAD_IU")});
}

void RozsiritSloupceFakturPriOtevreni(fb::Spojeni& spojeni)
{
    try {
        // The list of changes is discarded. Only database errors are caught; any other exception
        // propagates.
        RozsiritSloupceFaktur(spojeni);
    } catch (const fb::ChybaDatabaze& e) {
        // The program goes on: the invoices keep working with the narrower
        // columns, only a longer value is refused by the database at its save.
        dialogy().upozorneni(QStringLiteral("Sloupce odběratele a konečného příjemce faktur se nepodařilo rozšířit "
                                            "(IČ a DIČ na 20 znaků, ulice, obec a e-mail na 60). Delší údaje z adresáře "
                                            "nepůjde na fakturu uložit, dokud se úprava nepovede při dalším otevření "
                                            "databáze.\r\n\r\n%1")
                                 .arg(e.zprava()),
                             QStringLiteral("Upozornění"));
    }
}
