/*
 * Decimal stores an int64 count of 10^-scale units, and every change of scale multiplies or
 * divides by a power of ten from kPow10, throwing std::overflow_error when a product or the scale
 * leaves range. Dropping decimals rounds half to even in divRoundHalfEven, which rescaled uses.
 * parse builds the integer at the text's own precision and then calls rescaled. compare lifts both
 * sides to the larger scale.
 */
#include "Decimal.h"

#include <stdexcept>

namespace {

// Powers 10^0 to 10^18; 10^18 is the largest that fits in int64, so usable scales run from 0 to
// 18.
constexpr std::int64_t kPow10[] = {
    1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
    1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
    1000000000000000000LL};

std::int64_t pow10(int n)
{
    if (n < 0 || n > 18) throw std::overflow_error("decimal scale out of range");
    return kPow10[n];
}

std::int64_t mulChecked(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("decimal overflow");
    return r;
}

// Divides by 10^n rounding half to even.
std::int64_t divRoundHalfEven(std::int64_t value, int n)
{
    const std::int64_t d = pow10(n);
    std::int64_t q = value / d;
    const std::int64_t r = value % d;   // same sign as value
    const std::int64_t twice = (r < 0 ? -r : r) * 2;  // r < d <= 1e18, fits after check below
    if (r != 0) {
        // q % 2 is -1 for an odd negative q, so the parity test works for both signs. With n = 1,
        // 25 gives q 2, r 5, twice 10 == d and an even q, so the result is 2; 35 gives 4; -27
        // gives q -2, r -7, twice 14 > 10, so the result is -3.
        const bool up = twice > d || (twice == d && (q % 2 != 0));
        if (up) q += (value < 0 ? -1 : 1);
    }
    return q;
}

} // namespace

Decimal Decimal::fromInt(std::int64_t value, int scale)
{
    return Decimal(mulChecked(value, pow10(scale)), scale);
}

std::optional<Decimal> Decimal::parse(QStringView text, int scale)
{
    QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    // Collect digits; the digits past the requested scale are kept (up to 18 in
    // total) so that rounding sees them.
    std::int64_t raw = 0;
    int fracDigits = 0;
    bool seenPoint = false, anyDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' || c == u',') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c == u' ' || c == QChar(0x00A0)) {   // thousands separators in typed text
            if (seenPoint) return std::nullopt;
            continue;
        }
        if (!c.isDigit()) return std::nullopt;
        anyDigit = true;
        if (seenPoint && fracDigits >= 18) continue;   // beyond any representable precision
        if (__builtin_mul_overflow(raw, 10, &raw) || __builtin_add_overflow(raw, c.digitValue(), &raw))
            return std::nullopt;
        if (seenPoint) ++fracDigits;
    }
    if (!anyDigit) return std::nullopt;
    if (negative) raw = -raw;
    try {
        // "12,345" at scale 2 becomes raw 12345 with 3 decimals, and rescaling divides by 10
        // rounding half to even to give 1234, that is 12.34.
        return Decimal(raw, fracDigits).rescaled(scale);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

Decimal Decimal::rescaled(int scale) const
{
    if (scale == m_scale) return *this;
    if (scale > m_scale) return Decimal(mulChecked(m_raw, pow10(scale - m_scale)), scale);
    return Decimal(divRoundHalfEven(m_raw, m_scale - scale), scale);
}

QString Decimal::toString() const
{
    const bool negative = m_raw < 0;
    // Work on the unsigned magnitude so that INT64_MIN prints correctly.
    const std::uint64_t mag = negative ? std::uint64_t(0) - std::uint64_t(m_raw) : std::uint64_t(m_raw);
    QString digits = QString::number(mag);
    if (m_scale > 0) {
        // Pads to scale+1 digits so that a digit stays before the point: raw 5 at scale 3 becomes
        // "0005" and then "0.005".
        if (digits.size() <= m_scale) digits = QString(m_scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - m_scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

double Decimal::toDouble() const
{
    return double(m_raw) / double(pow10(m_scale));
}

int Decimal::compare(const Decimal& other) const
{
    const int s = std::max(m_scale, other.m_scale);
    // Raising the smaller scale can throw std::overflow_error, so operator== and operator< can
    // throw too; 15 at scale 1 and 150 at scale 2 both become 150 and compare equal.
    const std::int64_t a = rescaled(s).m_raw, b = other.rescaled(s).m_raw;
    return a < b ? -1 : (a > b ? 1 : 0);
}
