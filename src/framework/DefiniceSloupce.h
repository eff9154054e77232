#pragma once
// One column of a list grid: which field it shows, its caption, width and how
// its cells are drawn. Grids get their columns at run time, from the user's
// stored settings or from the list's factory layout.

#include <QString>
#include <QVector>

enum class ZobrazeniBunky {
    TextVlevo,    // left-aligned text
    TextNaStred,  // centred text
    TextVpravo,   // right-aligned text
    Zaskrtavatko, // check box
    Barva,        // colour box (a Windows colour value)
    OdkazVlevo,   // hyperlink: a click opens the cell text
};

struct DefiniceSloupce {
    QString pole;      // bound field (column of the view)
    QString titulek;   // caption
    ZobrazeniBunky zobrazeni = ZobrazeniBunky::TextVlevo;
    int sirka = 100;   // pixels
    QString maska;     // display mask of a number column ("### ##0.00"); empty = the plain cell format
};

using RozlozeniSloupcu = QVector<DefiniceSloupce>;
