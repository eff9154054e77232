#pragma once
// Barcodes of report objects: the symbol is generated (zint) into a vector of
// bars and texts in the symbol's own units; painting scales it into the
// object's rectangle. Generation knows nothing of painting.

#include "reports/engine/Sablona.h"

#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>
#include <stdexcept>

namespace sestavy {

class ChybaKodu : public std::runtime_error {
public:
    explicit ChybaKodu(const QString& zprava) : std::runtime_error(zprava.toStdString()), m_zprava(zprava) {}
    const QString& zprava() const { return m_zprava; }
private:
    QString m_zprava;
};

struct SymbolKodu {
    struct Popis {
        QString text;
        double x = 0, y = 0;      // y: the baseline
        double velikost = 0;      // font height in symbol units
        double sirka = 0;         // width the text should take, 0 when any
        int zarovnani = 0;        // 0 centre, 1 left, 2 right of x
    };
    double sirka = 0, vyska = 0;
    QVector<QRectF> pruhy;        // dark modules
    QVector<Popis> texty;
    bool ctvercovy = false;       // keeps its proportions (QR)
};

// Throws ChybaKodu with a message for the user.
std::shared_ptr<const SymbolKodu> vytvoritKod(TypKodu typ, const QString& data, bool sTextem);

} // namespace sestavy
