/*
 * Helpers for the address book: reversing the words of a name, reading the map search address from
 * param.ini with a built-in fallback, and appending a GPS text to that address.
 */
#include "Adresar.h"

#include "session/IniSoubor.h"

#include <QStringList>

#include <algorithm>

const char* const kVychoziHledaniMapy = "https://mapy.cz/zakladni?q=";

QString PrehoditPoradiSlov(const QString& text)
{
    QStringList slova = text.split(u' ', Qt::SkipEmptyParts);
    std::reverse(slova.begin(), slova.end());
    return slova.join(u' ').trimmed();
}

QString AdresaHledaniMapy(const IniSoubor& ini)
{
    const QString h = ini.text(QStringLiteral("MAPA"), QStringLiteral("HLEDANI")).trimmed();
    return h.isEmpty() ? QString::fromLatin1(kVychoziHledaniMapy) : h;
}

QUrl AdresaMapyProGps(const QString& hledani, const QString& gps)
{
    // fromEncoded takes the search address as already encoded, so only the GPS text is escaped:
    // "49.1, 16.6" is appended as "49.1%2C%2016.6".
    return QUrl::fromEncoded(hledani.trimmed().toUtf8() + QUrl::toPercentEncoding(gps));
}
