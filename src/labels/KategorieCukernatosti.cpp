/*
 * Classifies a wine's residual sugar into its legal term using exact Decimal comparisons. Still
 * wine is placed by a table of sugar limits, two rows of which also weigh sugar minus acidity;
 * sparkling wine is placed by sugar alone; any other kind gives an empty text. Limits are written
 * in tenths of g/l.
 */
#include "labels/KategorieCukernatosti.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A limit in grams per litre given in tenths ("4.0" is 40).
Decimal desetiny(int hodnota) { return Decimal(hodnota, 1); }

// nejvyse is "at most" and mene is "below". The choice decides where a value exactly on a limit
// falls: sparkling 12.0 g/l is not below 120, so it is "extra sec".
bool nejvyse(const Decimal& a, int limitDesetiny) { return a.compare(desetiny(limitDesetiny)) <= 0; }
bool mene(const Decimal& a, int limitDesetiny) { return a.compare(desetiny(limitDesetiny)) < 0; }

// S − A, exact at the finer of the two scales.
Decimal rozdil(const Decimal& s, const Decimal& a)
{
    // Both values are brought to the finer scale before subtracting, and an int64 overflow throws
    // std::overflow_error.
    const int mista = std::max(s.scale(), a.scale());
    const std::int64_t x = s.rescaled(mista).unscaled();
    const std::int64_t y = a.rescaled(mista).unscaled();
    std::int64_t r = 0;
    if (__builtin_sub_overflow(x, y, &r)) throw std::overflow_error("decimal overflow");
    return Decimal(r, mista);
}

// Example: sugar 8 g/l with acidity 6.5 gives 8 − 6.5 = 1.5, which is at most 2.0, so the wine is
// "suché". With acidity 5 the difference is 3, so the next row that holds gives "polosuché".
QString tiche(const Decimal& a, const Decimal& s)
{
    // The rows are checked top to bottom: the first that holds decides.
    if (nejvyse(s, 40)) return QStringLiteral("suché");
    if (nejvyse(s, 90) && nejvyse(rozdil(s, a), 20)) return QStringLiteral("suché");
    if (nejvyse(s, 120)) return QStringLiteral("polosuché");
    if (nejvyse(s, 180) && nejvyse(rozdil(s, a), 100)) return QStringLiteral("polosuché");
    if (nejvyse(s, 450)) return QStringLiteral("polosladké");
    return QStringLiteral("sladké");
}

QString sumive(const Decimal& s)
{
    // Below 3 g/l both terms apply, so both are returned, joined by " / ".
    if (mene(s, 30)) return QStringLiteral("%1 / %2").arg(QStringLiteral("brut nature"), QStringLiteral("extra brut"));
    if (nejvyse(s, 60)) return QStringLiteral("extra brut");
    if (mene(s, 120)) return QStringLiteral("brut");
    if (mene(s, 170)) return QStringLiteral("extra sec");
    if (mene(s, 320)) return QStringLiteral("sec");
    if (nejvyse(s, 500)) return QStringLiteral("demi-sec");
    return QStringLiteral("doux");
}

} // namespace

QString KategorieCukernatosti(short druh, const Decimal& kyselost, const Decimal& cukr)
{
    switch (druh) {
    case kDruhVinaTiche: return tiche(kyselost, cukr);
    case kDruhVinaSumive: return sumive(cukr);
    default: return {};
    }
}
