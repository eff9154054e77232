#pragma once
// Painting laid-out pages: one routine for every output (PDF, preview image,
// printer). The painter's device must have its logical resolution equal to
// pxNaMm * 25.4 so that point sizes of fonts come out right.

#include "reports/engine/Rozvrzeni.h"

#include <QImage>
#include <QPainter>

namespace sestavy {

void malovatStranku(QPainter& painter, const StrankaVystupu& stranka, double pxNaMm);

// Where a barcode's bars and texts go in a rectangle (in the rectangle's
// units). A QR code keeps its square; a linear code fills the rectangle, and
// when it is lower than its proportions its readable text keeps the size the
// width gives it (up to 40 % of the height) and the bars take the rest.
struct UmisteniKodu {
    struct Text {
        QString text;
        double x = 0, y = 0;     // y: the baseline
        double vyska = 0;        // font height
        double sirka = 0;        // width it should take, 0 when any
        int zarovnani = 0;       // 0 centre, 1 left, 2 right of x
    };
    QVector<QRectF> pruhy;
    QVector<Text> texty;
};
UmisteniKodu umistitKod(const SymbolKodu& kod, const QRectF& r);
// The page as an image at the given resolution (dots per inch).
QImage obrazStranky(const StrankaVystupu& stranka, double dpi);
// Writes every page to a PDF file. Throws ChybaSablony when it cannot be written.
void zapsatPdf(const Vystup& vystup, const QString& cesta);

} // namespace sestavy
