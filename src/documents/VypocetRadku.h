#pragma once
// Prices of an invoice row: base, discount, price without VAT, VAT and row
// total from quantity, unit price, discount percent and VAT rate. Every
// product and quotient is formed from the exact inputs and rounded once to
// four places, halves to even; nothing is rounded to two places here (that is
// for display only).

#include "data/Castka.h"

#include <QVariant>

class MemTable;
struct TInfoCZbozi;
struct TGlobalParamInfo;

struct VypocetRadku {
    Castka zaklad;       // B = quantity × unit price
    Castka sleva;        // D = (discount % / 100) × B
    Castka cenaBezDph;   // CENA_BEZ_DPH = B − D
    Castka dphKc;        // DPH_KC = (rate / 100) × CENA_BEZ_DPH, 0 under reverse charge
    Castka cenaRadek;    // CENA_RADEK = CENA_BEZ_DPH + DPH_KC
};

// The row's prices. The discount may have any scale; it is rounded half to
// even to four places first. A negative discount raises the price. Results
// out of range throw ChybaPreteceni.
VypocetRadku SpocitatRadek(const Mnozstvi& mnozstvi, const Castka& cenaMj, const Decimal& slevaProc,
                           int dphSazba, bool reverseCharge);

// The discount percent of a row as its exact four-place value: null or empty
// gives 0, a stored floating value goes through its shortest decimal text,
// typed text is parsed ("12,5"). Text that is not a number throws
// std::invalid_argument.
Decimal SlevaProcZHodnoty(const QVariant& hodnota);

// The current row of an invoice rows table (the FAKTURA_ROWS columns): reads
// MNOZSTVI, CENA_MJ, SLEVA_PROC and DPH_SAZBA (null counts as 0), puts the row
// into edit and sets CENA_BEZ_DPH, DPH_KC and CENA_RADEK. The row is left in
// edit for the caller to post.
VypocetRadku PrepocitatRadek(MemTable& radky, bool reverseCharge);

// Every row from the first, after posting a pending edit: put into edit,
// computed, posted. The current row stays where it was. Nothing happens when
// the table is closed.
void PrepocitatVsechnyRadky(MemTable& radky, bool reverseCharge);

// DPH_SAZBA of a row filled from a goods card: the firm's rate of the card's
// VAT index (1 basic, 2 first reduced, 4 second reduced, anything else 0).
int SazbaDphKarty(const TInfoCZbozi& karta, const TGlobalParamInfo& parametry);

// Fills the current row from a goods card: puts it into edit and sets
// ID_ZBOZI, RADEK_A, RADEK_B, RADEK_C, KOD_KARTA, KOD_MJ, POPIS_ZBOZI,
// MNOZSTVI (the card's usual quantity), DPH_SAZBA and CENA_MJ. The computed
// columns are left alone; they follow with the next recomputation.
void VyplnitRadekZKarty(MemTable& radky, const TInfoCZbozi& karta, const TGlobalParamInfo& parametry);
