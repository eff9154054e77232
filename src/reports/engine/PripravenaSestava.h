#pragma once
// What the preview does with a laid-out report besides painting it: finding
// a text, the outline of its groups, the page setup that lays it out again,
// and keeping the laid-out pages in a file of the program's own (a prepared
// report opens again as it was printed, without the data).

#include "reports/engine/Rozvrzeni.h"

#include <QString>
#include <QVector>

namespace sestavy {

// ---- find --------------------------------------------------------------------
struct NalezTextu {
    int stranka = 0;     // 0-based
    int prvek = 0;       // index in the page's items
    QRectF mm;           // where it stands
    bool operator==(const NalezTextu& o) const { return stranka == o.stranka && prvek == o.prvek; }
};
// Every text item holding the text (ignoring case and diacritics' absence is
// not forgiven: "víno" does not find "vino"), in page order, top to bottom.
QVector<NalezTextu> NajitText(const Vystup& vystup, const QString& text);
// The next hit after (or before) the one at `od` (-1: none yet), wrapping
// around the report; -1 when there is none.
int DalsiNalez(int pocet, int od, bool dopredu);

// ---- outline -----------------------------------------------------------------
struct PolozkaOsnovy {
    QString text;
    int stranka = 0;
    double y = 0;        // millimetres from the top of the page
    int uroven = 0;      // 0 outermost group
};
// The group headers of the report as they were placed (their first text, left
// to right); a report without groups gets one entry per page, "Strana N".
QVector<PolozkaOsnovy> OsnovaSestavy(const Vystup& vystup);

// ---- page setup --------------------------------------------------------------
struct NastaveniStranky {
    QString format = QStringLiteral("A4");   // A4, A5, A3, Letter
    bool naSirku = false;
    double levy = 10, horni = 10, pravy = 10, dolni = 10;
};
QStringList FormatyPapiru();
// The setup of the template's first page.
NastaveniStranky NastaveniZeSablony(const Sablona& sablona);
// Sets every page of the template to the paper, orientation and margins.
// Throws ChybaSablony when the margins leave no room to print.
void NastavitStranky(Sablona& sablona, const NastaveniStranky& nastaveni);

// ---- prepared report file ----------------------------------------------------
// The file keeps the template and every placed item (texts as laid out,
// pictures, barcodes as drawn). Throws ChybaSablony when it cannot be written
// or read (naming the file).
void UlozitPripravenou(const Vystup& vystup, const QString& cesta);
Vystup NacistPripravenou(const QString& cesta);
inline constexpr const char* kPriponaPripravene = "kbs";

} // namespace sestavy
