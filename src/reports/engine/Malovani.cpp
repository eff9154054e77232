/*
 * Paints laid-out report pages onto a QPainter and uses that painting for two outputs: a page
 * image and a multi-page PDF. Page items carry positions in millimetres, and every drawing call
 * converts them with a factor k, device pixels per millimetre, so malovatStranku serves any
 * resolution. Each kind of item (text, line, rectangle, picture, barcode) has its own branch. A
 * barcode first passes through umistitKod, which maps the symbol's own units into the target
 * rectangle and can split the vertical scale between bars and digits. The PDF writer sets each
 * page's size and orientation before painting it, so pages of different sizes can follow one
 * another.
 */
#include "reports/engine/Malovani.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace sestavy {

namespace {

// The width is the thickness in millimetres times k, but never below 0.5 device pixels, so a
// hairline still shows. For example, at 600 dpi k ≈ 23.6, so 0.1 mm gives a 2.36 px pen. Flat caps
// stop lines from reaching past their end points, so frame sides meet without overshoot.
QPen pero(const QColor& barva, double tloustkaMm, double k)
{
    QPen p(barva);
    p.setWidthF(std::max(tloustkaMm * k, 0.5));
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// All four components are scaled by k without rounding, so fractional device pixels are kept.
QRectF naPx(const QRectF& mm, double k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

// The order is fill, then text, then frame, so the frame lines lie on top of both. A velikostPisma
// above zero means layout shrank the text to fit; otherwise the object's own font size stands.
void malovatText(QPainter& p, const PrvekStranky& pr, const QRectF& r, double k)
{
    const Objekt& o = *pr.objekt;
    if (o.vypln.isValid()) p.fillRect(r, o.vypln);
    if (!pr.text.isEmpty()) {
        QFont pismo = pismoObjektu(o.pismo);
        if (pr.velikostPisma > 0) pismo.setPointSizeF(pr.velikostPisma);
        p.setFont(pismo);
        p.setPen(o.barvaTextu);
        // The text is inset by the same padding that the layout's measuring subtracts, so it wraps
        // here where it wrapped when measured.
        const QRectF vnitrni = r.adjusted(odsazeniX * k, odsazeniY * k, -odsazeniX * k, -odsazeniY * k);
        // save/restore keeps the clip to this item alone; without them every later item would be
        // clipped to this rectangle as well.
        p.save();
        // The clip is the whole rectangle, not the inset one, so overflowing text is cut at the
        // frame.
        p.setClipRect(r, Qt::IntersectClip);
        p.drawText(vnitrni, priznakyTextu(o), pr.text);
        p.restore();
    }
    // Each side is drawn on its own, so any subset of the four sides can show.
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
    const UmisteniKodu u = umistitKod(kod, r);
    for (const QRectF& b : u.pruhy) p.fillRect(b, Qt::black);
    if (u.texty.isEmpty()) return;
    p.setPen(Qt::black);
    for (const UmisteniKodu::Text& t : u.texty) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setHintingPreference(QFont::PreferNoHinting);
        // The font's height in pixels as points of this device.
        f.setPointSizeF(std::max(1.0, t.vyska * 72.0 / (k * 25.4)));
        // The symbol's text height is in device pixels; dividing by k gives millimetres, then
        // /25.4·72 gives points. For example, 59 px at k ≈ 23.62 is 2.5 mm, which is about 7.1 pt.
        p.setFont(f);
        double w = p.fontMetrics().horizontalAdvance(t.text);
        // The symbol's digits are narrower than ours: fit the width it suggests.
        if (t.sirka > 0 && w > t.sirka) {
            // The size shrinks by the ratio of wanted to measured width, for example 100/120, and
            // the width is measured again rather than assumed.
            f.setPointSizeF(std::max(1.0, f.pointSizeF() * t.sirka / w));
            p.setFont(f);
            w = p.fontMetrics().horizontalAdvance(t.text);
        }
        // An alignment of 1 puts the left edge at x, 2 puts the right edge at x, and any other
        // value centres the text on x.
        const double levy = t.zarovnani == 1 ? t.x : (t.zarovnani == 2 ? t.x - w : t.x - w / 2);
        p.drawText(QPointF(levy, t.y), t.text);
    }
}

} // namespace

// A symbol of zero or negative size returns an empty placement, so nothing is painted.
UmisteniKodu umistitKod(const SymbolKodu& kod, const QRectF& r)
{
    UmisteniKodu u;
    if (kod.sirka <= 0 || kod.vyska <= 0) return u;
    double sx = r.width() / kod.sirka, sy = r.height() / kod.vyska;
    double x0 = r.x(), y0 = r.y();
    if (kod.ctvercovy) {
        // A square code takes the smaller scale on both axes and is centred. For example, r 40×20
        // with symbol 25×25 gives sx 1.6, sy 0.8, s 0.8; the code is 20×20 and x0 moves right by
        // 10.
        const double s = std::min(sx, sy);
        x0 += (r.width() - kod.sirka * s) / 2;
        y0 += (r.height() - kod.vyska * s) / 2;
        sx = sy = s;
    }
    // The symbol's height splits where its shortest bars end: above, the bars
    // (scaled by syPruhy); below, the guard bars' ends and the texts (scaled by
    // syTexty). A code drawn lower than its proportions would otherwise shrink
    // its text with it until nobody can read the digits.
    double hranice = kod.vyska;
    for (const QRectF& b : kod.pruhy) hranice = std::min(hranice, b.bottom());
    const double dole = kod.vyska - hranice;
    double syPruhy = sy, syTexty = sy;
    // This applies only to a linear code with texts that is squashed vertically (sy < sx) and has
    // room below its shortest bars.
    if (!kod.ctvercovy && !kod.texty.isEmpty() && sy < sx && dole > 0 && hranice > 0) {
        // The texts keep their width scale, limited to 40 % of the height; the bars get the rest.
        // For example, r 100×20, symbol 100×60 with hranice 50 gives dole 10, sx 1, sy 0.33,
        // syTexty = min(1, 8/10) = 0.8, and syPruhy = (20 − 8)/50 = 0.24. Then 50·0.24 + 10·0.8 =
        // 20 fills r exactly.
        syTexty = std::min(sx, 0.4 * r.height() / dole);
        syPruhy = (r.height() - dole * syTexty) / hranice;
    }
    // The mapping is piecewise and continuous at hranice, so bars that reach below it stretch
    // across both zones without a gap.
    auto y = [&](double v) { return y0 + (v <= hranice ? v * syPruhy : hranice * syPruhy + (v - hranice) * syTexty); };
    for (const QRectF& b : kod.pruhy) {
        const double horni = y(b.top());
        u.pruhy.append(QRectF(x0 + b.x() * sx, horni, b.width() * sx, y(b.bottom()) - horni));
    }
    // The text height scales by the smaller of the horizontal and text-vertical scales, so the
    // digits overflow neither way. The suggested width and x scale only horizontally.
    for (const SymbolKodu::Popis& t : kod.texty)
        u.texty.append({t.text, x0 + t.x * sx, y(t.y), t.velikost * std::min(sx, syTexty), t.sirka * sx, t.zarovnani});
    return u;
}

// Items are painted in stored order, so later items cover earlier ones. save/restore keeps the
// render hints and pen from leaking to the caller.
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
            // A line runs from the rectangle's top-left to its bottom-right corner; a horizontal
            // line has zero height.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case DruhObjektu::Obdelnik:
            // A thickness of 0 means no outline at all, rather than pero's 0.5 px minimum.
            p.setPen(o.tloustka > 0 ? pero(o.barvaCary, o.tloustka, k) : QPen(Qt::NoPen));
            p.setBrush(o.vypln.isValid() ? QBrush(o.vypln) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            // The brush goes back to none so later drawing on this painter does not fill with this
            // rectangle's colour.
            p.setBrush(Qt::NoBrush);
            break;
        case DruhObjektu::Obrazek: {
            QRectF cil = r;
            // The image is fitted inside r and centred. For example, a 400×200 image in a 50×50
            // rectangle becomes 50×25, offset by 12.5 from the top.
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

// Here k = dpi/25.4 and the image size is rounded. At 96 dpi an A4 page of 210×297 mm gives k ≈
// 3.78 and 794×1123 px. The dots-per-metre setting makes the device's logical resolution equal
// dpi, as the header requires for point-sized fonts.
QImage obrazStranky(const StrankaVystupu& s, double dpi)
{
    const double k = dpi / 25.4;
    QImage obraz(QSize(qRound(s.sirka * k), qRound(s.vyska * k)), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    obraz.setDotsPerMeterX(dpm);
    obraz.setDotsPerMeterY(dpm);
    // The image is filled white first, so the paper colour does not depend on the uninitialized
    // pixels.
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    malovatStranku(p, s, k);
    return obraz;
}

namespace {

// The page size is always given short side first, with the orientation flag deciding whether the
// page is landscape. Margins are zero because items already carry their own margins in
// millimetres.
QPageLayout rozvrzeniStranky(const StrankaVystupu& s)
{
    const bool naSirku = s.sirka > s.vyska;
    const QSizeF velikost = naSirku ? QSizeF(s.vyska, s.sirka) : QSizeF(s.sirka, s.vyska);
    return QPageLayout(QPageSize(velikost, QPageSize::Millimeter), naSirku ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

// At 600 dpi, k ≈ 23.62 px/mm. An empty report produces a PDF with the writer's default page and
// nothing painted.
void zapsatPdf(const Vystup& v, const QString& cesta)
{
    QPdfWriter w(cesta);
    w.setResolution(600);
    w.setCreator(QStringLiteral("Korbato 2019"));
    w.setTitle(v.nazev);
    // The first page's layout has to be set before begin(), which opens that page; later pages set
    // theirs before newPage() so the new page takes it.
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
    // A failure to finish the file throws, just as a failure to begin does.
    if (!p.end()) throw ChybaSablony(QStringLiteral("Soubor PDF „%1“ nelze zapsat.").arg(cesta));
}

} // namespace sestavy
