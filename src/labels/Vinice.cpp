/*
 * Gives the vineyard rows' footer and saves a vineyard head with its rows through the shared
 * document-with-rows save under the VINICE_HEAD and VINICE_ROWS tables.
 */
#include "Vinice.h"

QVector<SoucetPaty> PataRadkuVinice()
{
    // The row-number column shows the count of rows; the stock and missing-stock columns show
    // their sums.
    return {
        {QStringLiteral("CISLO_RADEK_VINICE"), SoucetPaty::Druh::PocetRadku, QStringLiteral("### ### ")},
        {QStringLiteral("POCET_HLAV"), SoucetPaty::Druh::Soucet, QStringLiteral("### ###")},
        {QStringLiteral("CHYBEJICI_HLAVY"), SoucetPaty::Druh::Soucet, QStringLiteral("### ###")},
    };
}

void UlozitVinici(const Databaze& db, MemTable& hlavicka, MemTable& radky)
{
    UlozitDokladSRadky(db, hlavicka, QLatin1String(kTabulkaViniceHead), radky, QLatin1String(kTabulkaViniceRows));
}
