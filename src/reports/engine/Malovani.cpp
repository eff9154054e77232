#include "reports/engine/Malovani.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace sestavy {

namespace {

QPen pero(const QColor& barva, double tloustkaMm, double k)
{
    QPen p(barva);
    p.setWidthF(std::max(tloustkaMm * k, 0.5));
    p.setCapStyle(Qt::FlatCap);
    return p;
}

QRectF naPx(const QRectF& mm, double k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

void malovatText(QPainter& p, const PrvekStranky& pr, const QRectF& r, double k)
{
    const Objekt& o = *pr.objekt;
    if (o.vypln.isValid()) p.fillRect(r, o.vypln);
    if (!pr.text.isEmpty()) {
        QFont pismo = pismoObjektu(o.pismo);
        if (pr.velikostPisma > 0) pismo.setPointSizeF(pr.velikostPisma);
        p.setFont(pismo);
        p.setPen(o.barvaTextu);
        const QRectF vnitrni = r.adjusted(odsazeniX * k, odsazeniY * k, -odsazeniX * k, -odsazeniY * k);
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.drawText(vnitrni, priznakyTextu(o), pr.text);
        p.restore();
    }
    if (o.maRamecek()) {
        p.setPen(pero(o.barvaCary, o.tloustka, k));
        if (o.ramLevy) p.drawLine(r.topLeft(), r.bottomLeft());
        if (o.ramHorni) p.drawLine(r.topLeft(), r.topRight());
        if (o.ramPravy) p.drawLine(r.topRight(), r.bottomRight());
        if (o.ramDolni) p.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

void malovatKod(QPainter& p, const SymbolKodu& kod, const QRectF& r, double k)
{
    if (kod.sirka <= 0 || kod.vyska <= 0) return;
    double sx = r.width() / kod.sirka, sy = r.height() / kod.vyska;
    double x0 = r.x(), y0 = r.y();
    if (kod.ctvercovy) {
        const double s = std::min(sx, sy);
        x0 += (r.width() - kod.sirka * s) / 2;
        y0 += (r.height() - kod.vyska * s) / 2;
        sx = sy = s;
    }
    for (const QRectF& b : kod.pruhy)
        p.fillRect(QRectF(x0 + b.x() * sx, y0 + b.y() * sy, b.width() * sx, b.height() * sy), Qt::black);
    if (kod.texty.isEmpty()) return;
    p.setPen(Qt::black);
    for (const SymbolKodu::Popis& t : kod.texty) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setHintingPreference(QFont::PreferNoHinting);
        // The font's height in pixels as points of this device.
        const double px = t.velikost * std::min(sx, sy);
        f.setPointSizeF(std::max(1.0, px * 72.0 / (k * 25.4)));
        p.setFont(f);
        double w = p.fontMetrics().horizontalAdvance(t.text);
        // The symbol's digits are narrower than ours: fit the width it suggests.
        if (t.sirka > 0 && w > t.sirka * sx) {
            f.setPointSizeF(std::max(1.0, f.pointSizeF() * t.sirka * sx / w));
            p.setFont(f);
            w = p.fontMetrics().horizontalAdvance(t.text);
        }
        const double x = x0 + t.x * sx, y = y0 + t.y * sy;
        const double levy = t.zarovnani == 1 ? x : (t.zarovnani == 2 ? x - w : x - w / 2);
        p.drawText(QPointF(levy, y), t.text);
    }
}

} // namespace

void malovatStranku(QPainter& p, const StrankaVystupu& s, double k)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PrvekStranky& pr : s.prvky) {
        const Objekt& o = *pr.objekt;
        const QRectF r = naPx(pr.mm, k);
        switch (o.druh) {
        case DruhObjektu::Text:
            malovatText(p, pr, r, k);
            break;
        case DruhObjektu::Cara:
            p.setPen(pero(o.barvaCary, o.tloustka, k));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case DruhObjektu::Obdelnik:
            p.setPen(o.tloustka > 0 ? pero(o.barvaCary, o.tloustka, k) : QPen(Qt::NoPen));
            p.setBrush(o.vypln.isValid() ? QBrush(o.vypln) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            p.setBrush(Qt::NoBrush);
            break;
        case DruhObjektu::Obrazek: {
            QRectF cil = r;
            if (o.zachovatPomer && !pr.obrazek.isNull()) {
                const QSizeF v = QSizeF(pr.obrazek.size()).scaled(r.size(), Qt::KeepAspectRatio);
                cil = QRectF(r.x() + (r.width() - v.width()) / 2, r.y() + (r.height() - v.height()) / 2, v.width(), v.height());
            }
            p.drawImage(cil, pr.obrazek);
            break;
        }
        case DruhObjektu::CarovyKod:
            if (pr.kod) malovatKod(p, *pr.kod, r, k);
            break;
        }
    }
    p.restore();
}

QImage obrazStranky(const StrankaVystupu& s, double dpi)
{
    const double k = dpi / 25.4;
    QImage obraz(QSize(qRound(s.sirka * k), qRound(s.vyska * k)), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    obraz.setDotsPerMeterX(dpm);
    obraz.setDotsPerMeterY(dpm);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    malovatStranku(p, s, k);
    return obraz;
}

namespace {

QPageLayout rozvrzeniStranky(const StrankaVystupu& s)
{
    const bool naSirku = s.sirka > s.vyska;
    const QSizeF velikost = naSirku ? QSizeF(s.vyska, s.sirka) : QSizeF(s.sirka, s.vyska);
    return QPageLayout(QPageSize(velikost, QPageSize::Millimeter), naSirku ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void zapsatPdf(const Vystup& v, const QString& cesta)
{
    QPdfWriter w(cesta);
    w.setResolution(600);
    w.setCreator(QStringLiteral("Korbato 2019"));
    w.setTitle(v.nazev);
    if (!v.stranky.isEmpty()) w.setPageLayout(rozvrzeniStranky(v.stranky.first()));
    QPainter p;
    if (!p.begin(&w)) throw ChybaSablony(QStringLiteral("Soubor PDF „%1“ nelze zapsat.").arg(cesta));
    const double k = w.resolution() / 25.4;
    for (int i = 0; i < v.stranky.size(); ++i) {
        if (i > 0) {
            w.setPageLayout(rozvrzeniStranky(v.stranky[i]));
            w.newPage();
        }
        malovatStranku(p, v.stranky[i], k);
    }
    if (!p.end()) throw ChybaSablony(QStringLiteral("Soubor PDF „%1“ nelze zapsat.").arg(cesta));
}

} // namespace sestavy
