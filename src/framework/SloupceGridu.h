#pragma once
// Columns of the list grids: the factory layout of every list, the user's
// stored settings in SEZNAM_FIELDS, and the logic of the column settings
// dialog ("Nastavení polí").

#include "DefiniceSloupce.h"

#include <QString>
#include <QVector>

#include <optional>

class Databaze;

// The built-in layout of the list over that database view; empty for a view
// that has none.
const RozlozeniSloupcu& TovarniRozlozeni(const QString& pohled);

// The visible columns stored for the view, in their order. Empty means the
// list shows its factory layout.
RozlozeniSloupcu NacistSloupce(const Databaze& db, const QString& pohled);

// One settings row of a view column, as SEZNAM_FIELDS_IU takes it. A null
// text is a null QString; a null number or flag an empty optional.
struct RadekNastaveni {
    QString TABLE_POPIS;
    QString TABLE_NAME;
    QString FIELD_NAME;
    QString FIELD_POPIS;                        // caption; null shows FIELD_NAME
    std::optional<qint64> ID_USER;
    std::optional<int> SIRKA_SLOUPEC_PX;        // null means 100
    QString POPIS;
    std::optional<int> ZAROVNANI;               // 1 left, 2 centre, 3 right
    bool VISIBLE = false;
    int PORADI_SLOUPEC = 99;
    QString FIELD_POPIS_DEF;
    std::optional<int> SIRKA_SLOUPEC_PX_DEF;
    std::optional<int> PORADI_SLOUPEC_DEF;
    std::optional<bool> VISIBLE_USER;
    std::optional<bool> VISIBLE_DEF;
};

// The rows the settings dialog shows: every stored row of the view, hidden and
// at position 99, then the grid's current columns (numbered from 1) visible
// with their current captions and widths; sorted by position and field name.
QVector<RadekNastaveni> NacistNastaveniPoli(const Databaze& db, const QString& pohled,
                                            const RozlozeniSloupcu& aktualniMrizka);

// Every row through SEZNAM_FIELDS_IU in one write transaction. On an error
// nothing is written and the error passes on.
void UlozitNastaveniPoli(const Databaze& db, const QVector<RadekNastaveni>& radky);
