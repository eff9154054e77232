#pragma once
// The address book's own rules: the word reversal of "<>" and the map search
// of a delivery place's GPS text.
//
// The map search address is a setting of param.ini:
//
//   [MAPA]
//   HLEDANI=https://mapy.cz/zakladni?q=   ; the GPS text is appended, percent-encoded

#include <QString>
#include <QUrl>

class IniSoubor;

// The words of a text (separated by spaces) in reverse order, joined by single
// spaces and trimmed: "Jan Novák" gives "Novák Jan".
QString PrehoditPoradiSlov(const QString& text);

// The map service's search address from param.ini, or its default.
QString AdresaHledaniMapy(const IniSoubor& paramIni);
extern const char* const kVychoziHledaniMapy;   // "https://mapy.cz/zakladni?q="
// The search address followed by the GPS text, percent-encoded.
QUrl AdresaMapyProGps(const QString& hledani, const QString& gps);
