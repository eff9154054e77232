/*
 * Implements the fixed-point arithmetic behind Castka and Mnozstvi, the conversion of doubles to
 * Decimal, and mask formatting. Each pevne operation widens its 64-bit operands to __int128 and
 * forms the exact result. naMista then rescales it, rounding through delitNaSude, and na64 narrows
 * it back, throwing ChybaPreteceni that names the computation in decimal text. DesetinneZDouble
 * shortens a double's text before Decimal::parse rounds it. FormatCisla reads mask sections with
 * rozebratMasku and picks one by the sign of the rounded value. It then writes the magnitude with
 * formatOddilu.
 */
#include "Castka.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

using i128 = __int128;

constexpr int kMaxMist128 = 38;   // 10^38 still fits into a signed 128-bit integer

// Called only with n up to kMaxMist128, so the loop never overflows.
i128 mocnina10(int n)
{
    i128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// citatel / jmenovatel (jmenovatel > 0), rounded half to even.
i128 delitNaSude(i128 citatel, i128 jmenovatel)
{
    // Examples: 7/2 gives q 3, remainder 1, a tie with odd q, so 4. -7/2 gives -4 the same way,
    // and 5/2 stays 2 because q is even.
    i128 q = citatel / jmenovatel;
    const i128 r = citatel % jmenovatel;   // sign of the dividend
    if (r != 0) {
        const i128 zbytek = r < 0 ? -r : r;
        const i128 doCelku = jmenovatel - zbytek;   // no doubling: jmenovatel may be near the limit
        if (zbytek > doCelku || (zbytek == doCelku && q % 2 != 0)) q += citatel < 0 ? -1 : 1;
    }
    return q;
}

QString textCisla(std::int64_t jednotky, int mista)
{
    return Decimal(jednotky, mista).toString();
}

[[noreturn]] void mimoRozsah(const QString& vypocet)
{
    throw ChybaPreteceni(QStringLiteral("Výsledek výpočtu %1 je mimo rozsah čísla.").arg(vypocet));
}

std::int64_t na64(i128 v, const QString& vypocet)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        mimoRozsah(vypocet);
    return std::int64_t(v);
}

// v of scale `mista` brought to `cil` places.
i128 naMista(i128 v, int mista, int cil, const QString& vypocet)
{
    if (mista > cil) {
        const int o = mista - cil;
        if (o > kMaxMist128) return 0;   // |v| < 2^127 < 10^39 / 2: rounds to zero
        return delitNaSude(v, mocnina10(o));
    }
    if (mista < cil) {
        const int o = cil - mista;
        i128 r;
        // Scaling up can leave the 128-bit range; that, or a gap of more than 38 places, is
        // reported as out of range instead of wrapping.
        if (o > kMaxMist128 || __builtin_mul_overflow(v, mocnina10(o), &r)) mimoRozsah(vypocet);
        return r;
    }
    return v;
}

} // namespace

namespace pevne {

std::int64_t soucin(std::int64_t a, int mistaA, std::int64_t b, int mistaB, int cil)
{
    // The text is built before the arithmetic, on every call, so that an overflow message can name
    // both operands.
    const QString vypocet = textCisla(a, mistaA) + QStringLiteral(" × ") + textCisla(b, mistaB);
    const i128 p = i128(a) * i128(b);   // |a·b| <= 2^126: exact
    // Example: 1.500 (1500, 3) × 12.3456 (123456, 4) to 4 places: p is 185184000 at 7 places,
    // divided by 10^3 gives 185184, which is 18.5184.
    return na64(naMista(p, mistaA + mistaB, cil, vypocet), vypocet);
}

std::int64_t podil(std::int64_t a, int mistaA, std::int64_t b, int mistaB, int cil)
{
    if (b == 0) throw std::domain_error("Dělení nulou.");
    const QString vypocet = textCisla(a, mistaA) + QStringLiteral(" / ") + textCisla(b, mistaB);
    // a·10^-mistaA / (b·10^-mistaB) · 10^cil = a·10^(cil + mistaB - mistaA) / b
    const int e = cil + mistaB - mistaA;
    // Example: 10.0000 (100000, 4) / 3 (3, 0) to 4 places: e = 4 + 0 - 4 = 0, and 100000 / 3
    // rounds to 33333, which is 3.3333.
    i128 citatel = a, jmenovatel = b;
    if (e >= 0) {
        if (e > kMaxMist128 || __builtin_mul_overflow(citatel, mocnina10(e), &citatel)) mimoRozsah(vypocet);
    } else {
        // With e negative the denominator is scaled instead; a denominator past the 128-bit range
        // makes the quotient round to zero, so 0 is returned instead of throwing.
        if (-e > kMaxMist128 || __builtin_mul_overflow(jmenovatel, mocnina10(-e), &jmenovatel)) return 0;
    }
    // delitNaSude needs a positive denominator, so both signs flip together and the quotient keeps
    // its sign.
    if (jmenovatel < 0) {
        jmenovatel = -jmenovatel;
        citatel = -citatel;
    }
    return na64(delitNaSude(citatel, jmenovatel), vypocet);
}

std::int64_t soucet(std::int64_t a, std::int64_t b, int mista)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) mimoRozsah(textCisla(a, mista) + QStringLiteral(" + ") + textCisla(b, mista));
    return r;
}

std::int64_t rozdil(std::int64_t a, std::int64_t b, int mista)
{
    std::int64_t r;
    if (__builtin_sub_overflow(a, b, &r)) mimoRozsah(textCisla(a, mista) + QStringLiteral(" − ") + textCisla(b, mista));
    return r;
}

std::int64_t prevest(const Decimal& d, int cil)
{
    const QString vypocet = d.toString();
    return na64(naMista(d.unscaled(), d.scale(), cil, vypocet), vypocet);
}

} // namespace pevne

Decimal DesetinneZDouble(double hodnota, int mista)
{
    // NaN and infinities have no decimal text and are refused before any formatting.
    if (!std::isfinite(hodnota)) throw ChybaPreteceni(QStringLiteral("Číslo %1 nelze převést.").arg(hodnota));
    // The shortest text that reads back as the same double, in plain notation.
    QString text = QString::number(hodnota, 'f', QLocale::FloatingPointShortest);
    // Keep the decimals that rounding needs: one beyond the places, then a
    // single 1 standing for any non-zero digits further on (so that a value
    // just above a half still rounds up).
    const qsizetype tecka = text.indexOf(u'.');
    // Example with mista 2 and text "0.125000001": the tail after "0.125" is non-zero, so the text
    // becomes "0.1251". That rounds to 0.13 instead of the even 0.12.
    if (tecka >= 0 && text.size() - tecka - 1 > mista + 1) {
        const QStringView dal = QStringView(text).mid(tecka + 2 + mista);
        const bool nenulove = std::any_of(dal.begin(), dal.end(), [](QChar c) { return c != u'0'; });
        text.truncate(tecka + 2 + mista);
        if (nenulove) text += u'1';
    }
    const auto d = Decimal::parse(text, mista);
    // parse gives no value for text that does not fit.
    if (!d) throw ChybaPreteceni(QStringLiteral("Číslo %1 je mimo rozsah.").arg(text));
    return *d;
}

namespace {

// One parsed mask section: the literal text around the placeholders, whether thousands are
// grouped, the count of '0' integer places, and the decimals, with '0' as the minimum and all
// placeholders as the maximum.
struct Maska {
    QString predpona, pripona;
    bool skupiny = false;
    int minCelych = 0, minDesetin = 0, maxDesetin = 0;
};

// The placeholders run from the first '#', '0', '.' or ',' to the last '#' or '0'. For example,
// "### ##0.00" gives minCelych 1, grouping on, and 2 decimals both minimum and maximum.
Maska rozebratMasku(QStringView oddil)
{
    Maska m;
    auto jeZastupce = [](QChar c) { return c == u'#' || c == u'0'; };
    qsizetype prvni = -1, posledni = -1;
    for (qsizetype i = 0; i < oddil.size(); ++i) {
        const QChar c = oddil[i];
        if (prvni < 0 && (jeZastupce(c) || c == u'.' || c == u',')) prvni = i;
        if (jeZastupce(c)) posledni = i;
    }
    if (prvni < 0) {   // no placeholder at all: the text itself
        m.predpona = oddil.toString();
        return m;
    }
    // A run made only of a point or comma has no last placeholder and is then taken as that one
    // character.
    if (posledni < prvni) posledni = prvni;
    m.predpona = oddil.left(prvni).toString();
    m.pripona = oddil.mid(posledni + 1).toString();
    bool zaTeckou = false;
    for (qsizetype i = prvni; i <= posledni; ++i) {
        const QChar c = oddil[i];
        if (c == u'.') {
            zaTeckou = true;
        } else if (!zaTeckou) {
            if (c == u'0') ++m.minCelych;
            else if (c == u' ' || c == u',') m.skupiny = true;
        } else if (c == u'0') {
            ++m.minDesetin;
            ++m.maxDesetin;
        } else if (c == u'#') {
            ++m.maxDesetin;
        }
    }
    return m;
}

// The magnitude of the value by one section; the sign is the section's business.
QString formatOddilu(const Maska& m, const Decimal& hodnota)
{
    QString vse = hodnota.rescaled(m.maxDesetin).toString();
    if (vse.startsWith(u'-')) vse.remove(0, 1);
    const qsizetype tecka = vse.indexOf(u'.');
    QString cela = tecka >= 0 ? vse.left(tecka) : vse;
    QString desetiny = tecka >= 0 ? vse.mid(tecka + 1) : QString();
    // A zero integer part is dropped, so "###.###" shows 0.5 as ".5"; a '0' placeholder brings it
    // back through minCelych.
    if (cela == u"0") cela.clear();
    if (cela.size() < m.minCelych) cela = QString(m.minCelych - cela.size(), u'0') + cela;
    if (m.skupiny)
        for (qsizetype i = cela.size() - 3; i > 0; i -= 3) cela.insert(i, u' ');
    while (desetiny.size() > m.minDesetin && desetiny.endsWith(u'0')) desetiny.chop(1);
    QString out = m.predpona + cela;
    if (!desetiny.isEmpty()) out += u'.' + desetiny;
    return out + m.pripona;
}

} // namespace

namespace {

QString formatCisla(const Decimal& hodnota, QStringView maska)
{
    const auto oddily = maska.split(u';');
    const Maska kladny = rozebratMasku(oddily[0]);
    // The sign is taken after rounding to the positive section's decimals. So -0.004 under "0.00"
    // counts as zero and shows as "0.00", without a minus.
    const Decimal zaokrouhlena = hodnota.rescaled(std::max(kladny.maxDesetin, 0));
    const int znamenko = zaokrouhlena.compare(Decimal(0, 0));
    if (znamenko == 0 && oddily.size() >= 3 && !oddily[2].isEmpty())
        return formatOddilu(rozebratMasku(oddily[2]), hodnota);
    if (znamenko < 0) {
        if (oddily.size() >= 2 && !oddily[1].isEmpty()) return formatOddilu(rozebratMasku(oddily[1]), hodnota);
        // Without a negative section the positive one is used, with a minus placed before its
        // prefix.
        return u'-' + formatOddilu(kladny, hodnota);
    }
    return formatOddilu(kladny, hodnota);
}

} // namespace

QString FormatCisla(const Decimal& hodnota, QStringView maska)
{
    try {
        return formatCisla(hodnota, maska);
    } catch (const std::overflow_error&) {
        // The value at the mask's decimal places does not fit a 64-bit number.
        QString cislo = hodnota.toString();
        // The message shows the value without trailing zeros and with a decimal comma: 12.5000
        // becomes "12,5".
        if (cislo.contains(u'.')) {
            while (cislo.endsWith(u'0')) cislo.chop(1);
            if (cislo.endsWith(u'.')) cislo.chop(1);
        }
        throw ChybaPreteceni(QStringLiteral("Číslo %1 nelze zobrazit maskou „%2“: maska má víc desetinných míst, než číslo "
                                            "pojme.")
                                 .arg(cislo.replace(u'.', u','), maska.toString()));
    }
}

template <int Mista>
PevneCislo<Mista> PevneCislo<Mista>::zVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return PevneCislo();
    // Decimal is a custom type, so it is matched by userType before the switch over built-in type
    // ids.
    if (v.userType() == qMetaTypeId<Decimal>()) return zDecimal(v.value<Decimal>());
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // The double is rounded to Mista places already, so prevest has nothing more to round.
        return zDecimal(DesetinneZDouble(v.toDouble(), Mista));
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return zCeleho(v.toLongLong());
    default:
        break;
    }
    // Any other type is read as text; blank text counts as zero, as null does.
    const QString t = v.toString();
    if (t.trimmed().isEmpty()) return PevneCislo();
    const auto p = zTextu(t);
    if (!p) throw std::invalid_argument(QStringLiteral("„%1“ není číslo.").arg(t).toStdString());
    return *p;
}

// zVariant is defined only in this file, so the two widths the program uses are instantiated here,
// matching the header's extern template declarations.
template class PevneCislo<4>;
template class PevneCislo<3>;
