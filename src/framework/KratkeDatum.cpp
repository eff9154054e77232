/*
 * Turns a short date entry into a QDate, taking a missing month and year from a reference date. It
 * also formats a date in the full form that the parser reads as well.
 */
#include "KratkeDatum.h"

namespace {

// A whole number written with digits only; nullopt otherwise.
std::optional<int> cislo(const QString& t)
{
    // Allows at most nine digits and no sign or spaces, so toInt cannot overflow.
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toInt();
}

} // namespace

std::optional<QDate> ParsovatKratkeDatum(const QString& text, const QDate& referencni)
{
    const QString t = text.left(10);
    const qsizetype tecka1 = t.indexOf(u'.');

    const QString denText = tecka1 < 0 ? t : t.left(tecka1);
    // With a dot, the day has one or two digits ("05" is accepted). Without one, the whole text is
    // the day, so "123" fails only the range check.
    if (tecka1 >= 0 && (denText.size() < 1 || denText.size() > 2)) return std::nullopt;
    const auto den = cislo(denText);
    if (!den || *den < 1 || *den > 31) return std::nullopt;

    int mesic = referencni.month();
    int rok = referencni.year();
    if (tecka1 >= 0) {
        const qsizetype tecka2 = t.indexOf(u'.', tecka1 + 1);
        const QString mesicText = tecka2 < 0 ? t.mid(tecka1 + 1) : t.mid(tecka1 + 1, tecka2 - tecka1 - 1);
        if (!mesicText.isEmpty()) {
            const auto m = cislo(mesicText);
            if (!m || *m < 1 || *m > 12) return std::nullopt;
            mesic = *m;
        }
        const QString rokText = tecka2 < 0 ? QString() : t.mid(tecka2 + 1);
        if (!rokText.isEmpty()) {
            const auto r = cislo(rokText);
            if (!r) return std::nullopt;
            rok = *r;
            // Two digits add 2000, so "19" gives 2019. But "00" parses to 0, stays 0, and is
            // rejected below.
            if (rokText.size() == 2 && rok > 0) rok += 2000;
        }
    }
    if (rok < 1900 || rok >= 2100) return std::nullopt;

    const QDate d(rok, mesic, *den);
    // Catches days the month lacks; "31.4" gives nullopt.
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString FormatDatum(const QDate& datum) { return datum.toString(QStringLiteral("dd.MM.yyyy")); }
