#pragma once
// The stock-movement overviews over the imported Pohoda data: the period of a
// calendar month and the print of report 100 (converted to litres) or 101 (in
// the items' own units) over POHODA_NAPOCET_OBDODI_MAIN.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

struct KontextTisku;

namespace pohoda {

// "Leden" … "Prosinec".
const QStringList& NazvyMesicu();
// The month of `rok`: from its first day 0:00 to the end of its last day.
std::pair<QDateTime, QDateTime> ObdobiMesice(int mesic, int rok);
// The month preselected when the dialog opens: the current one, in January
// February.
int VychoziMesic(const QDate& dnes);

// The reports of the overview dialog.
inline constexpr int kPrehledSPrepoctem = 100;   // "… s přepočtem na litry"
inline constexpr int kPrehledBezPrepoctu = 101;  // "… bez přepočtu"

// The options of an overview's option dialog and the one chosen at first.
struct VolbyPrehledu {
    QStringList texty;
    int vychozi = 0;
};
VolbyPrehledu MoznostiPrehledu(int cisloSestavy);

// Stores the period in the print selection (short dates) and prints the
// overview through the report dispatch.
void TiskPrehledu(int cisloSestavy, const QDate& od, const QDate& do_, KontextTisku& kontext);

// The print context of the running program; the shell hands in its maker
// (the report windows own the preview).
void NastavitKontextPrehledu(std::function<KontextTisku()> tvurce);
KontextTisku KontextPrehledu();

} // namespace pohoda
