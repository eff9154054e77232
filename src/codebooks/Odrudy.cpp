/*
 * Answers the variety codebook's questions with single-value queries: a name by ID, whether a name
 * is already taken, how many records use a variety, and the next place in the lists. Each query
 * runs in its own read transaction through hodnota. hodnota returns the first column of the first
 * row, or a null value when there is no row.
 */
#include "Odrudy.h"

#include "data/Databaze.h"

using fb::Prikaz;

namespace {

QVariant hodnota(const Databaze& db, const QString& sql, const Parametry& parametry)
{
    auto tr = db.NovaCteciTransakce();
    Prikaz q(*tr, sql);
    for (const auto& [jmeno, h] : parametry) q.nastav(jmeno, h);
    q.otevrit();
    const QVariant v = q.dalsi() ? q.hodnota(0) : QVariant();
    q.zavrit();
    tr->commit();
    return v;
}

bool maTabulku(const Databaze& db, const QString& tabulka)
{
    // Looks the table up in Firebird's system table RDB$RELATIONS; the name must match the way it
    // is stored there.
    return hodnota(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"),
                   {{QStringLiteral("T"), tabulka}})
               .toInt() > 0;
}

} // namespace

QString NazevOdrudy(const Databaze& db, int id)
{
    // IDs of 0 or below are not looked up and give an empty name.
    if (id <= 0) return {};
    const QVariant v =
        hodnota(db, QStringLiteral("SELECT NAZEV_ODRUDA FROM C_ODRUDY WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    return v.isNull() ? QString() : v.toString();
}

QString KontrolaOdrudy(const Databaze& db, const QVariant& id, const QString& nazev)
{
    const QString n = nazev.trimmed();
    if (n.isEmpty()) return QStringLiteral("Název odrůdy musí být vyplněn.");
    // The name is compared trimmed and in upper case on both sides. IS DISTINCT FROM treats a null
    // ID as different from every stored ID, so a new variety is compared with all varieties and an
    // existing one with all but itself.
    const QVariant jina = hodnota(db,
                                  QStringLiteral("SELECT FIRST 1 NAZEV_ODRUDA FROM C_ODRUDY WHERE UPPER(TRIM(NAZEV_ODRUDA)) = "
                                                 "UPPER(CAST(:N AS VARCHAR(60))) AND ID IS DISTINCT FROM :ID"),
                                  {{QStringLiteral("N"), n}, {QStringLiteral("ID"), id.isNull() ? QVariant() : QVariant(id.toInt())}});
    // The message quotes the name as the codebook spells it, not as it was typed.
    if (!jina.isNull()) return QStringLiteral("Odrůda \"%1\" už v číselníku je.").arg(jina.toString());
    return {};
}

int PocetPouzitiOdrudy(const Databaze& db, int id)
{
    int n = hodnota(db, QStringLiteral("SELECT COUNT(*) FROM VINICE_HEAD WHERE ID_ODRUDA = :ID"), {{QStringLiteral("ID"), id}}).toInt();
    // The labels' EU data may be missing in a database the program has not yet completed.
    if (maTabulku(db, QStringLiteral("STITKY_UZIV_EU")))
        n += hodnota(db, QStringLiteral("SELECT COUNT(*) FROM STITKY_UZIV_EU WHERE EU_ID_ODRUDA = :ID"), {{QStringLiteral("ID"), id}})
                 .toInt();
    return n;
}

QString KontrolaSmazaniOdrudy(const Databaze& db, int id)
{
    if (PocetPouzitiOdrudy(db, id) == 0) return {};
    return QStringLiteral("Odrůdu \"%1\" nelze smazat, uvádějí ji vinice nebo oborové štítky.").arg(NazevOdrudy(db, id));
}

int DalsiPoradiOdrudy(const Databaze& db)
{
    // COALESCE makes an empty codebook give 1; a codebook whose highest place is 7 gives 8.
    return hodnota(db, QStringLiteral("SELECT COALESCE(MAX(PORADI), 0) + 1 FROM C_ODRUDY"), {}).toInt();
}
