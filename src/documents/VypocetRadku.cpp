/*
 * Computes and stores the prices of invoice rows. SpocitatRadek does the calculation alone, on
 * values. PrepocitatRadek reads a row's four inputs from the memory table, calls it and writes the
 * three stored results, and PrepocitatVsechnyRadky runs every row through PrepocitatRadek and
 * posts each one. VyplnitRadekZKarty fills a row's inputs from a goods card, resolving the VAT
 * rate through SazbaDphKarty.
 */
#include "VypocetRadku.h"

#include "session/Parametry.h"
#include "data/Databaze.h"
#include "data/MemTable.h"

#include <limits>

VypocetRadku SpocitatRadek(const Mnozstvi& mnozstvi, const Castka& cenaMj, const Decimal& slevaProc,
                           int dphSazba, bool reverseCharge)
{
    // The discount is brought to four places before use; for example, 12.34567 % becomes 12.3457.
    const Decimal sleva = Decimal(pevne::prevest(slevaProc, 4), 4);
    VypocetRadku v;
    v.zaklad = mnozstvi * cenaMj;
    v.sleva = v.zaklad.procento(sleva);
    v.cenaBezDph = v.zaklad - v.sleva;
    // Example: 3 × 100.00 = 300.00, a 10 % discount is 30.00, the price without VAT is 270.00, a
    // rate of 21 gives 56.70 and the row total is 326.70. Under reverse charge the VAT is 0 and
    // the total is 270.00.
    v.dphKc = reverseCharge ? Castka() : v.cenaBezDph.procento(Decimal(dphSazba, 0));
    v.cenaRadek = v.cenaBezDph + v.dphKc;
    return v;
}

Decimal SlevaProcZHodnoty(const QVariant& hodnota)
{
    return Castka::zVariant(hodnota).decimal();
}

VypocetRadku PrepocitatRadek(MemTable& radky, bool reverseCharge)
{
    // DPH_SAZBA is read as a number and cut to int before it is passed on.
    const VypocetRadku v = SpocitatRadek(Mnozstvi::zVariant(radky.hodnota(QStringLiteral("MNOZSTVI"))),
                                         Castka::zVariant(radky.hodnota(QStringLiteral("CENA_MJ"))),
                                         SlevaProcZHodnoty(radky.hodnota(QStringLiteral("SLEVA_PROC"))),
                                         int(radky.cislo(QStringLiteral("DPH_SAZBA"))), reverseCharge);
    radky.upravit();
    radky.nastavit(QStringLiteral("CENA_BEZ_DPH"), v.cenaBezDph.variant());
    radky.nastavit(QStringLiteral("DPH_KC"), v.dphKc.variant());
    radky.nastavit(QStringLiteral("CENA_RADEK"), v.cenaRadek.variant());
    return v;
}

void PrepocitatVsechnyRadky(MemTable& radky, bool reverseCharge)
{
    if (!radky.jeOtevreno()) return;
    // A pending edit of the current row is posted first, so it is not lost when the loop moves
    // away from that row.
    radky.ulozit();
    // A position of −1 (no current row) is not restored after the loop.
    const int puvodni = radky.aktualniRadek();
    for (int i = 0; i < radky.pocetRadku(); ++i) {
        radky.prejit(i);
        PrepocitatRadek(radky, reverseCharge);
        radky.ulozit();
    }
    if (puvodni >= 0) radky.prejit(puvodni);
}

int SazbaDphKarty(const TInfoCZbozi& karta, const TGlobalParamInfo& parametry)
{
    // An index that a 16-bit value cannot hold is no index at all (and must not
    // wrap onto one).
    if (karta.DphIndex < std::numeric_limits<short>::min() || karta.DphIndex > std::numeric_limits<short>::max())
        return 0;
    // The index has passed the range check above, so the narrowing cast cannot change its value.
    return SazbaDphPodleIndexu(parametry, short(karta.DphIndex));
}

void VyplnitRadekZKarty(MemTable& radky, const TInfoCZbozi& karta, const TGlobalParamInfo& parametry)
{
    // No prices are recomputed here, and the row is left in edit for the caller to post.
    radky.upravit();
    radky.nastavit(QStringLiteral("ID_ZBOZI"), karta.IdZbozi);
    radky.nastavit(QStringLiteral("RADEK_A"), karta.Radek_A);
    radky.nastavit(QStringLiteral("RADEK_B"), karta.Radek_B);
    radky.nastavit(QStringLiteral("RADEK_C"), karta.Radek_C);
    radky.nastavit(QStringLiteral("KOD_KARTA"), karta.KodKarta);
    radky.nastavit(QStringLiteral("KOD_MJ"), karta.KodMj);
    radky.nastavit(QStringLiteral("POPIS_ZBOZI"), karta.PopisZbozi);
    radky.nastavit(QStringLiteral("MNOZSTVI"), Mnozstvi::zDecimal(karta.ObvyklyPohybMnozstvi).variant());
    radky.nastavit(QStringLiteral("DPH_SAZBA"), SazbaDphKarty(karta, parametry));
    radky.nastavit(QStringLiteral("CENA_MJ"), Castka::zDecimal(karta.CenaMj).variant());
}
