#pragma once
// The legal category of a wine by its residual sugar ("suché", "polosladké",
// "brut", …), for still and sparkling wine. Grams per litre, exact decimals.

#include "data/Decimal.h"

#include <QString>

// Kinds of wine the classification knows.
constexpr short kDruhVinaTiche = 0;
constexpr short kDruhVinaSumive = 1;

// kyselost: total acidity, cukr: residual sugar, both g/l. The acidity matters
// only for still wine. Any other kind gives an empty text.
QString KategorieCukernatosti(short druh, const Decimal& kyselost, const Decimal& cukr);
