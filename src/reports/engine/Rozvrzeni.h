#pragma once
// Laying a report out: the template's bands run over the datasets and become
// pages of placed items (millimetres from the paper's top-left corner). The
// same pages are painted to PDF, the preview and a printer.

#include "reports/engine/CarovyKod.h"
#include "reports/engine/Sablona.h"
#include "reports/engine/Sestava.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QVariant>
#include <QVector>

#include <memory>

namespace sestavy {

struct PrvekStranky {
    const Objekt* objekt = nullptr;    // style and kind; lives in Vystup::sablona
    QRectF mm;
    QString text;                      // text objects: the evaluated text
    double velikostPisma = 0;          // a shrinking text: the points it fits at; 0 = the object's size
    QImage obrazek;                    // pictures
    std::shared_ptr<const SymbolKodu> kod;
    const Pas* pas = nullptr;          // the band it was placed with
    int umisteni = 0;                  // which placing of a band in the report (numbered from 1)
    QVariant hodnota;                  // a text that is one number or date: that value (for spreadsheets)
};

struct StrankaVystupu {
    double sirka = 210, vyska = 297;
    QVector<PrvekStranky> prvky;
    int radkuMaster = 0;   // master data rows placed on this page (labels on a sheet)
};

struct Vystup {
    std::shared_ptr<const Sablona> sablona;
    QString nazev;
    QVector<StrankaVystupu> stranky;
};

// Runs the template over the report's data. Throws ChybaSablony (naming the
// object and the expression) or fb::ChybaDatabaze.
Vystup rozvrhnout(Sestava::Data& data, const Sablona& sablona);

// Checks how the bands fit together (a footer without its data band, an
// aggregate over a band that is not there). Throws ChybaSablony.
void overitStrukturu(const Sablona& sablona);

// ---- text measuring, shared with painting -------------------------------------
// The font of an object; a family missing on this system becomes DejaVu Sans.
QFont pismoObjektu(const Pismo& pismo);
// Inner padding of a text object, millimetres.
constexpr double odsazeniX = 0.5;
constexpr double odsazeniY = 0.3;
// Height the text needs at the object's width, millimetres (with padding).
double vyskaTextu(const Objekt& objekt, const QString& text, double sirkaMm);
// The font size (points) at which a shrinking text fits its object, wrapped
// as the object says; the object's size when it fits already.
double velikostVejdeSe(const Objekt& objekt, const QString& text);
// Whether a placed text shows whole at the size it is painted: nothing of it
// falls outside its rectangle.
bool textSeVejde(const PrvekStranky& prvek);
int priznakyTextu(const Objekt& objekt);

} // namespace sestavy
