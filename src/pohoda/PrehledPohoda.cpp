/*
 * Computes the month period and the report options of the stock-movement overviews and passes the
 * chosen period to the report dispatch. The print context comes from a maker kept in a
 * function-local static. KontextPrehledu throws std::logic_error until NastavitKontextPrehledu has
 * stored a maker, so the shell must set one before any overview prints.
 */
#include "PrehledPohoda.h"

#include "framework/KratkeDatum.h"
#include "reports/TiskSestav.h"

namespace pohoda {

const QStringList& NazvyMesicu()
{
    static const QStringList mesice = {
        QStringLiteral("Leden"),    QStringLiteral("Únor"),   QStringLiteral("Březen"),   QStringLiteral("Duben"),
        QStringLiteral("Květen"),   QStringLiteral("Červen"), QStringLiteral("Červenec"), QStringLiteral("Srpen"),
        QStringLiteral("Září"),     QStringLiteral("Říjen"),  QStringLiteral("Listopad"), QStringLiteral("Prosinec"),
    };
    return mesice;
}

std::pair<QDateTime, QDateTime> ObdobiMesice(int mesic, int rok)
{
    const QDate prvni(rok, mesic, 1);
    // daysInMonth gives the last day, so for month 2 of 2024 the period runs from 1.2.2024 0:00:00
    // to 29.2.2024 23:59:59.
    const QDate posledni(rok, mesic, prvni.daysInMonth());
    return {QDateTime(prvni, QTime(0, 0)), QDateTime(posledni, QTime(23, 59, 59))};
}

int VychoziMesic(const QDate& dnes) { return dnes.month() == 1 ? 2 : dnes.month(); }

VolbyPrehledu MoznostiPrehledu(int cisloSestavy)
{
    VolbyPrehledu v;
    v.texty = {QStringLiteral("Tisk všech vybraných záznamů"), QStringLiteral("Tisk záznamů s vyplněným objemem")};
    // Report 100 offers only the first two options and preselects the second ("filled volume").
    // Every other number also gets the "unfilled volume" option and preselects the first.
    if (cisloSestavy == kPrehledSPrepoctem) {
        v.vychozi = 1;
    } else {
        v.texty << QStringLiteral("Tisk záznamů s nevyplněným objemem");
        v.vychozi = 0;
    }
    return v;
}

void TiskPrehledu(int cisloSestavy, const QDate& od, const QDate& do_, KontextTisku& k)
{
    TVyberKTisku& vyber = VyberKTisku();
    vyber.DatumOd = FormatDatum(od);
    vyber.DatumDo = FormatDatum(do_);
    k.vyber.DatumOd = vyber.DatumOd;
    k.vyber.DatumDo = vyber.DatumDo;
    rInfoPrintReport r;
    r.IDReport = cisloSestavy;
    rSQL_String sql;
    ProvedTiskReportu(r, sql, k);
}

namespace {
std::function<KontextTisku()>& tvurceKontextu()
{
    static std::function<KontextTisku()> f;
    return f;
}
} // namespace

void NastavitKontextPrehledu(std::function<KontextTisku()> tvurce) { tvurceKontextu() = std::move(tvurce); }

KontextTisku KontextPrehledu()
{
    if (!tvurceKontextu()) throw std::logic_error("the overviews have no print context");
    return tvurceKontextu()();
}

} // namespace pohoda
