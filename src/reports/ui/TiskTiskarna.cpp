/*
 * Prints laid-out pages. Each page's size in millimetres becomes a page layout with zero margins
 * and full-page mode, so the painter's origin is the paper's corner. Pages are painted by
 * malovatStranku at dots per millimetre, and copies go either to the driver or through a repeat
 * loop. A fault to start, to add a page or to finish throws ChybaTisku.
 */
#include "reports/ui/TiskTiskarna.h"

#include "reports/engine/Malovani.h"
#include "reports/engine/SestavaData.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace sestavy {

namespace {

// QPageSize takes the portrait size and the orientation turns it: a 297 × 210 mm page gives size
// 210 × 297 with Landscape.
QPageLayout rozvrzeni(const StrankaVystupu& s)
{
    const bool naSirku = s.sirka > s.vyska;
    const QSizeF velikost = naSirku ? QSizeF(s.vyska, s.sirka) : QSizeF(s.sirka, s.vyska);
    return QPageLayout(QPageSize(velikost, QPageSize::Millimeter), naSirku ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void tisknoutVystup(const Vystup& v, QPrinter& tiskarna, int kopie)
{
    // Empty output returns before the printer is opened, so no blank job is sent.
    if (v.stranky.isEmpty()) return;
    kopie = std::max(1, kopie);
    tiskarna.setFullPage(true);
    if (tiskarna.docName().isEmpty()) tiskarna.setDocName(v.nazev);
    int opakovani = kopie;
    // Only a native printer that can collate copies gets the count; a PDF output asked for 3
    // copies keeps count 1 and runs the loop 3 times.
    if (tiskarna.outputFormat() == QPrinter::NativeFormat && tiskarna.supportsMultipleCopies()) {
        tiskarna.setCopyCount(kopie);
        opakovani = 1;
    } else {
        tiskarna.setCopyCount(1);
    }
    // The layout must be set before begin() for the first page; every later page sets its own
    // before newPage(), so mixed orientations each print right.
    tiskarna.setPageLayout(rozvrzeni(v.stranky.first()));
    QPainter p;
    if (!p.begin(&tiskarna))
        throw ChybaTisku(QStringLiteral("Tisk na tiskárnu „%1“ nelze zahájit.").arg(tiskarna.printerName()));
    // Device dots per millimetre: at 600 dpi k is about 23.6.
    const double k = tiskarna.resolution() / 25.4;
    bool prvni = true;
    for (int c = 0; c < opakovani; ++c) {
        for (const StrankaVystupu& s : v.stranky) {
            if (!prvni) {
                tiskarna.setPageLayout(rozvrzeni(s));
                if (!tiskarna.newPage()) throw ChybaTisku(QStringLiteral("Tiskárna odmítla další stránku."));
            }
            prvni = false;
            malovatStranku(p, s, k);
        }
    }
    if (!p.end()) throw ChybaTisku(QStringLiteral("Tisk na tiskárnu „%1“ se nepodařil.").arg(tiskarna.printerName()));
}

void tisknoutNaTiskarnu(Sestava& sestava, const QString& jmeno)
{
    if (!sestava.jeNacteno()) throw ChybaSablony(QStringLiteral("Není načtena žádná šablona."));
    const QPrinterInfo info = jmeno.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(jmeno);
    if (info.isNull()) {
        if (jmeno.isEmpty()) throw ChybaTisku(QStringLiteral("V systému není nastavena žádná výchozí tiskárna."));
        throw ChybaTisku(QStringLiteral("Tiskárna „%1“ v systému není.").arg(jmeno));
    }
    // The output is laid out before the printer is created, so a layout fault throws before any
    // job starts.
    const Vystup v = rozvrhnout(sestava.data(), *sestava.data().sablona);
    QPrinter tiskarna(info, QPrinter::HighResolution);
    tiskarna.setDocName(sestava.nazev());
    tisknoutVystup(v, tiskarna, sestava.pocetKopii());
}

} // namespace sestavy
