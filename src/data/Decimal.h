#pragma once
// Exact decimal number: a 64-bit integer of units of 10^-scale.
// Money columns (NUMERIC(18,4)) and quantities (NUMERIC(18,3)) travel between
// the database and the program in this form, never through a binary double.

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

class Decimal {
public:
    Decimal() = default;
    Decimal(std::int64_t unscaled, int scale) : m_raw(unscaled), m_scale(scale) {}

    static Decimal fromInt(std::int64_t value, int scale = 0);
    // Parses "-12.5", "12,5" (comma taken as point), "  7 ". Rounds half to even
    // to the requested scale; empty or malformed text gives nullopt.
    static std::optional<Decimal> parse(QStringView text, int scale);

    std::int64_t unscaled() const { return m_raw; }
    int scale() const { return m_scale; }

    // Rounds half to even when the scale shrinks; throws std::overflow_error
    // when the value no longer fits into 64 bits.
    Decimal rescaled(int scale) const;

    // Plain text with "." and exactly scale() decimals, e.g. "-3.1400".
    QString toString() const;
    double toDouble() const;   // for display and charts only, never for arithmetic

    bool isZero() const { return m_raw == 0; }
    int compare(const Decimal& other) const;
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    bool operator!=(const Decimal& o) const { return compare(o) != 0; }
    bool operator<(const Decimal& o) const { return compare(o) < 0; }

private:
    std::int64_t m_raw = 0;
    int m_scale = 0;
};

Q_DECLARE_METATYPE(Decimal)
