#pragma once
// Painting laid-out pages: one routine for every output (PDF, preview image,
// printer). The painter's device must have its logical resolution equal to
// pxNaMm * 25.4 so that point sizes of fonts come out right.

#include "reports/engine/Rozvrzeni.h"

#include <QImage>
#include <QPainter>

namespace sestavy {

void malovatStranku(QPainter& painter, const StrankaVystupu& stranka, double pxNaMm);
// The page as an image at the given resolution (dots per inch).
QImage obrazStranky(const StrankaVystupu& stranka, double dpi);
// Writes every page to a PDF file. Throws ChybaSablony when it cannot be written.
void zapsatPdf(const Vystup& vystup, const QString& cesta);

} // namespace sestavy
