#pragma once
// Money (Castka, four decimal places) and quantity (Mnozstvi, three places):
// fixed-point values on a 64-bit integer, kept as a Decimal of their scale.
// Products and quotients are formed exactly (128-bit) and rounded once, half
// to even; a result that no longer fits into 64 bits throws ChybaPreteceni
// instead of wrapping. No binary floating-point number ever holds their value.

#include "data/Decimal.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// A computation whose result is out of range. The message is for the user.
class ChybaPreteceni : public std::overflow_error {
public:
    explicit ChybaPreteceni(const QString& zprava)
        : std::overflow_error(zprava.toStdString()), m_zprava(zprava) {}
    const QString& zprava() const { return m_zprava; }

private:
    QString m_zprava;
};

namespace pevne {
// The building blocks of the fixed-point types; values are (unscaled, scale)
// pairs. Each rounds the exact result half to even to `cil` places and
// throws ChybaPreteceni when it does not fit into 64 bits.
std::int64_t soucin(std::int64_t a, int mistaA, std::int64_t b, int mistaB, int cil);
// a / b; b == 0 throws std::domain_error.
std::int64_t podil(std::int64_t a, int mistaA, std::int64_t b, int mistaB, int cil);
std::int64_t soucet(std::int64_t a, std::int64_t b, int mista);
std::int64_t rozdil(std::int64_t a, std::int64_t b, int mista);
// The decimal rescaled half to even to `cil` places, ChybaPreteceni when it
// does not fit.
std::int64_t prevest(const Decimal& d, int cil);
} // namespace pevne

// The exact decimal value of a double as its shortest round-trip text would
// read ("0.1" for 0.1, never 0.1000000000000000055...), rounded half to even
// to `mista` places. NaN, infinity and values out of range throw
// ChybaPreteceni. Used for floating columns such as a discount percent.
Decimal DesetinneZDouble(double hodnota, int mista);

// A number by a display mask in the program's fixed formats: "0" a digit
// always shown, "#" a digit shown when significant, "." the decimal point, a
// space or "," among the integer placeholders groups thousands by a space,
// ";" separates the positive, negative and zero sections; any other text
// before or after the placeholders is copied. Decimals beyond the mask are
// rounded half to even. Examples: "### ##0.00" gives "1 234.50",
// "### ###.###" gives "2.5", ",0.00 ;-,0.00 " gives "-1 234.50 ". A mask with
// more decimals than the value can hold at its size throws ChybaPreteceni
// naming the value and the mask.
QString FormatCisla(const Decimal& hodnota, QStringView maska);

template <int Mista>
class PevneCislo {
public:
    static constexpr int mista = Mista;

    PevneCislo() = default;

    static PevneCislo zSurove(std::int64_t jednotky) { return PevneCislo(jednotky); }
    static PevneCislo zCeleho(std::int64_t hodnota) { return PevneCislo(pevne::prevest(Decimal(hodnota, 0), Mista)); }
    // Any scale, rounded half to even.
    static PevneCislo zDecimal(const Decimal& d) { return PevneCislo(pevne::prevest(d, Mista)); }
    // Typed or stored text: "12,50", " 1 234.5 ", "-0,0005"; a comma is taken as
    // the decimal point, spaces group thousands, extra decimals round half to
    // even. Malformed or out-of-range text gives nullopt.
    static std::optional<PevneCislo> zTextu(QStringView text)
    {
        const auto d = Decimal::parse(text, Mista);
        if (!d) return std::nullopt;
        return PevneCislo(d->unscaled());
    }
    // A memory-table or database value: null gives 0; Decimal, integers and
    // text are taken exactly; a double through its shortest decimal text.
    // Text that is not a number throws std::invalid_argument.
    static PevneCislo zVariant(const QVariant& v);

    std::int64_t surove() const { return m_hodnota.unscaled(); }
    const Decimal& decimal() const { return m_hodnota; }
    QVariant variant() const { return QVariant::fromValue(m_hodnota); }
    // Plain text with "." and every decimal place: "1234.5000".
    QString text() const { return m_hodnota.toString(); }
    QString formatovat(QStringView maska) const { return FormatCisla(m_hodnota, maska); }

    bool jeNula() const { return surove() == 0; }

    PevneCislo operator+(const PevneCislo& o) const { return PevneCislo(pevne::soucet(surove(), o.surove(), Mista)); }
    PevneCislo operator-(const PevneCislo& o) const { return PevneCislo(pevne::rozdil(surove(), o.surove(), Mista)); }
    PevneCislo operator-() const { return PevneCislo(pevne::rozdil(0, surove(), Mista)); }
    PevneCislo& operator+=(const PevneCislo& o) { return *this = *this + o; }
    PevneCislo& operator-=(const PevneCislo& o) { return *this = *this - o; }

    // this × f, this / d and (p / 100) × this, each rounded once.
    PevneCislo krat(const Decimal& f) const
    {
        return PevneCislo(pevne::soucin(surove(), Mista, f.unscaled(), f.scale(), Mista));
    }
    PevneCislo deleno(const Decimal& d) const
    {
        return PevneCislo(pevne::podil(surove(), Mista, d.unscaled(), d.scale(), Mista));
    }
    PevneCislo procento(const Decimal& p) const
    {
        return PevneCislo(pevne::soucin(surove(), Mista, p.unscaled(), p.scale() + 2, Mista));
    }

    friend bool operator==(const PevneCislo& a, const PevneCislo& b) { return a.surove() == b.surove(); }
    friend std::strong_ordering operator<=>(const PevneCislo& a, const PevneCislo& b)
    {
        return a.surove() <=> b.surove();
    }

private:
    explicit PevneCislo(std::int64_t jednotky) : m_hodnota(jednotky, Mista) {}
    Decimal m_hodnota{0, Mista};
};

using Castka = PevneCislo<4>;     // money: 1/10000
using Mnozstvi = PevneCislo<3>;   // quantity: 1/1000

// Quantity × price, rounded half to even to four places.
inline Castka operator*(const Mnozstvi& q, const Castka& p)
{
    return Castka::zSurove(pevne::soucin(q.surove(), Mnozstvi::mista, p.surove(), Castka::mista, Castka::mista));
}
inline Castka operator*(const Castka& p, const Mnozstvi& q) { return q * p; }

// The program's display formats of money and quantities.
inline constexpr QStringView kFormatCastky = u"### ##0.00";
inline constexpr QStringView kFormatMnozstvi = u"### ###.###";

extern template class PevneCislo<4>;
extern template class PevneCislo<3>;
