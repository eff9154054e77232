/*
 * Answers cash-book questions from the database: the kind of a financial movement type, the cash
 * in hand at the end of a day, and whether saving an expense would leave that cash below zero.
 * Each query runs in its own read transaction, which is committed after the statement is closed.
 * ZustatekPodNulou builds on the other two: it first checks that the entry is an expense, then
 * subtracts the typed amount from the balance computed without the entry's stored version.
 * TextOtazkyZapornyZustatek formats the question shown for a balance that ZustatekPodNulou
 * returns.
 */
#include "PokladniKniha.h"

#include "data/Databaze.h"
#include "data/MemTable.h"
#include "data/fb/Fb.h"

TypPohybu TypFinancnihoPohybu(const Databaze& db, const QVariant& idFinDrpoh)
{
    // A null or invalid variant never reaches the database, so the entry simply has no type.
    if (idFinDrpoh.isNull() || !idFinDrpoh.isValid()) return TypPohybu::Neurceny;
    fb::Transakce tr(db.spojeni(), fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, QStringLiteral("SELECT TYP_POHYB FROM C_FIN_POHYBY WHERE ID = :ID"));
    q.nastav(QStringLiteral("ID"), idFinDrpoh);
    q.otevrit();
    int typ = 0;
    // When no row matches (an unknown ID) or TYP_POHYB is null, typ stays 0; the switch maps 0,
    // and any value other than 1 or 2, to Neurceny.
    if (q.dalsi() && !q.hodnota(0).isNull()) typ = q.hodnota(0).toInt();
    q.zavrit();
    tr.commit();
    switch (typ) {
    case 1: return TypPohybu::Prijem;
    case 2: return TypPohybu::Vydej;
    default: return TypPohybu::Neurceny;
    }
}

Castka ZustatekPokladnyKeDni(const Databaze& db, const QDate& den, const QVariant& bezId)
{
    fb::Transakce tr(db.spojeni(), fb::Transakce::Druh::Cteni);
    // Summed by the database in NUMERIC(18,4): exact, no floating point.
    fb::Prikaz q(tr, QStringLiteral(
                         "SELECT CAST(COALESCE(SUM(IIF(F.TYP_POHYB = 1, COALESCE(K.CASTKA, 0), "
                         "IIF(F.TYP_POHYB = 2, -COALESCE(K.CASTKA, 0), 0))), 0) AS NUMERIC(18,4)) "
                         "FROM POKLADNI_KNIHA K LEFT JOIN C_FIN_POHYBY F ON F.ID = K.ID_FIN_DRPOH "
                         "WHERE (K.DATUM <= :DEN OR K.DATUM IS NULL) AND K.ID IS DISTINCT FROM :BEZ_ID"));
    q.nastav(QStringLiteral("DEN"), den);
    // With IS DISTINCT FROM, a null BEZ_ID keeps every stored row, because each non-null ID is
    // distinct from null; a given ID drops just that one row.
    q.nastav(QStringLiteral("BEZ_ID"), bezId);
    q.otevrit();
    Castka zustatek;
    // COALESCE around the SUM makes the query return 0 even when no entry matches; only a missing
    // result row leaves the default-constructed Castka.
    if (q.dalsi()) zustatek = Castka::zVariant(q.hodnota(0));
    q.zavrit();
    tr.commit();
    return zustatek;
}

std::optional<Castka> ZustatekPodNulou(const Databaze& db, const MemTable& zaznam)
{
    const QVariant datum = zaznam.hodnota(QStringLiteral("DATUM"));
    // An entry without a valid date is not checked at all, and no question is asked.
    if (datum.isNull() || !datum.toDate().isValid()) return std::nullopt;
    if (TypFinancnihoPohybu(db, zaznam.hodnota(QStringLiteral("ID_FIN_DRPOH"))) != TypPohybu::Vydej) return std::nullopt;
    // Example: the other entries add up to an income of 300, and this entry is stored as an
    // expense of 100 but is now typed as 350. The query leaves out the stored 100 and gives 300,
    // and 300 − 350 = −50 is returned.
    const Castka castka = Castka::zVariant(zaznam.hodnota(QStringLiteral("CASTKA")));
    // The stored entry being edited counts as now typed, not as it was
    // stored (a new entry's key is stored nowhere yet).
    const Castka zustatek = ZustatekPokladnyKeDni(db, datum.toDate(), zaznam.hodnota(QStringLiteral("ID"))) - castka;
    // A balance of exactly zero is not below zero and gives nullopt.
    if (zustatek < Castka()) return zustatek;
    return std::nullopt;
}

QString TextOtazkyZapornyZustatek(const Castka& castka, const QDate& den, const Castka& zustatek)
{
    return QStringLiteral("Výdej %1 Kč ke dni %2 sníží zůstatek pokladny na %3 Kč.\r\n\r\nUložit výdej přesto?")
        .arg(castka.formatovat(kFormatCastky), den.toString(QStringLiteral("dd.MM.yyyy")), zustatek.formatovat(kFormatCastky));
}
