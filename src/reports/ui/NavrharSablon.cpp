#include "reports/ui/NavrharSablon.h"

#include "reports/engine/Malovani.h"
#include "reports/engine/SestavaData.h"
#include "reports/ui/EditorSablony.h"

#include "data/fb/Fb.h"
#include "framework/StavOkna.h"
#include "session/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sestavy {

namespace {

// Clipboard format of copied objects. kopirovat puts the same bytes both under this type and as
// plain text, and vlozit reads this type first and falls back to the text, so objects can also be
// pasted after passing through a text editor.
const char* kMimeKopie = "application/x-korbato-objekty";

// A new template starts from a page with a title.
const char* zacatek = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report name="Nová sestava">
  <Page size="A4" margins="10">
    <Band type="ReportTitle" name="Titul" height="12">
      <Text name="Nadpis" x="0" y="0" width="190" height="10" size="16" bold="true">Nová sestava</Text>
    </Band>
  </Page>
</Report>
)";

// Band background on the canvas by type: each opening band shares its colour with its closing
// counterpart, and data bands stay white like the paper.
QColor barvaPasu(TypPasu t)
{
    switch (t) {
    case TypPasu::ReportTitle:
    case TypPasu::ReportSummary: return QColor(255, 244, 214);
    case TypPasu::PageHeader:
    case TypPasu::PageFooter: return QColor(228, 240, 255);
    case TypPasu::Header:
    case TypPasu::Footer: return QColor(236, 248, 232);
    case TypPasu::GroupHeader:
    case TypPasu::GroupFooter: return QColor(248, 236, 250);
    case TypPasu::MasterData:
    case TypPasu::DetailData: return QColor(255, 255, 255);
    }
    // Reached only for a value outside the listed enumerators, so the band still gets a plain
    // background.
    return Qt::white;
}

// Starting object of a toolbar tool, sizes in millimetres; x and y are set by the caller from the
// click point. Nastroj::Zadny returns a default Objekt, but pridatNastrojem is called only while a
// tool other than Zadny is armed.
Objekt novyObjekt(PlochaNavrhu::Nastroj n)
{
    Objekt o;
    switch (n) {
    case PlochaNavrhu::Nastroj::Text:
        o.druh = DruhObjektu::Text;
        o.sirka = 40;
        o.vyska = 6;
        o.obsah = QStringLiteral("Text");
        break;
    case PlochaNavrhu::Nastroj::Cara:
        o.druh = DruhObjektu::Cara;
        o.sirka = 40;
        o.vyska = 0;
        break;
    case PlochaNavrhu::Nastroj::Obdelnik:
        o.druh = DruhObjektu::Obdelnik;
        o.sirka = 30;
        o.vyska = 15;
        // All four frame sides are switched on so a new rectangle is visible at once.
        o.ramLevy = o.ramHorni = o.ramPravy = o.ramDolni = true;
        break;
    case PlochaNavrhu::Nastroj::Obrazek:
        o.druh = DruhObjektu::Obrazek;
        o.sirka = 30;
        o.vyska = 20;
        break;
    case PlochaNavrhu::Nastroj::Kod:
        o.druh = DruhObjektu::CarovyKod;
        o.typKodu = TypKodu::Ean13;
        o.sirka = 37;
        o.vyska = 20;
        o.obsah = QStringLiteral("8594001234561");
        break;
    case PlochaNavrhu::Nastroj::Qr:
        o.druh = DruhObjektu::CarovyKod;
        o.typKodu = TypKodu::Qr;
        o.sirka = 20;
        o.vyska = 20;
        o.obsah = QStringLiteral("https://");
        break;
    case PlochaNavrhu::Nastroj::Zadny: break;
    }
    return o;
}

bool jePlosny(const Objekt& o) { return o.druh != DruhObjektu::Cara && o.druh != DruhObjektu::Obdelnik; }

} // namespace

// ================================================================ the design page

PlochaNavrhu::PlochaNavrhu(DokumentNavrhu& dokument, QWidget* rodic) : QWidget(rodic), m_dok(dokument)
{
    // The object name lets the canvas be found with findChild.
    setObjectName(QStringLiteral("plochaNavrhu"));
    // Strong focus so clicks give the canvas the keyboard for arrows, Delete, Escape and the
    // clipboard keys.
    setFocusPolicy(Qt::StrongFocus);
    // Drops are accepted so fields dragged from the field list land on the canvas.
    setAcceptDrops(true);
    // Mouse tracking makes mouseMoveEvent run without a pressed button, which is how the cursor
    // changes over handles and band edges.
    setMouseTracking(true);
    // paintEvent fills every exposed rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Any template change re-lays-out the page and repaints, partly or fully (see poZmene).
    connect(&m_dok, &DokumentNavrhu::zmenenaSablona, this, &PlochaNavrhu::poZmene);
    // During a drag the change that follows repaints via poZmene; a selection change outside a
    // drag repaints the whole widget here.
    connect(&m_dok, &DokumentNavrhu::zmenenVyber, this, [this] {
        if (m_tah == Tah::Zadny) update();
    });
    // Computes the first layout and gives the widget its fixed size before it is shown.
    prepocitat();
}

// The page the document shows; the index comes from the document and is used unchecked.
const Stranka& PlochaNavrhu::stranka() const { return m_dok.sablona().stranky[m_dok.stranka()]; }

// Recomputes the band rectangles, label copies and page extent in millimetres, then resizes the
// widget. A fixed size makes the surrounding scroll area show scroll bars instead of shrinking the
// canvas.
void PlochaNavrhu::prepocitat()
{
    m_rozvrh = rozvrhnoutNavrh(stranka());
    const QSize velikost = sizeHint();
    // Resizing only on a real change avoids a layout pass on every edit that leaves the page
    // extent as it was.
    if (size() != velikost) {
        setFixedSize(velikost);
    }
}

// Reacts to every template change. The page extent is remembered first so a size change can be
// detected after the new layout.
void PlochaNavrhu::poZmene()
{
    const QRectF predtim(0, 0, m_rozvrh.sirka, m_rozvrh.vyska);
    prepocitat();
    // A move of the widget's own repaints only where the objects were and are.
    if (!m_castecne.isEmpty() && predtim == QRectF(0, 0, m_rozvrh.sirka, m_rozvrh.vyska)) {
        update(m_castecne + oblastVyberu());
    } else {
        update();
    }
    // Cleared so the next change coming from elsewhere (undo, a property edit) repaints fully.
    m_castecne = QRegion();
}

// The paper in pixels plus the margin m_okraj; naPx already adds the left and top margin, so
// adding it again to the right and bottom edge leaves the same margin on all sides.
QSize PlochaNavrhu::sizeHint() const
{
    const QRectF r = naPx(QRectF(0, 0, m_rozvrh.sirka, m_rozvrh.vyska));
    return QSize(int(std::ceil(r.right())) + m_okraj, int(std::ceil(r.bottom())) + m_okraj);
}

void PlochaNavrhu::nastavitZoom(double zoom)
{
    // Limits the scale to a quarter up to eight times; the toolbar combo offers 50 % to 400 %.
    m_zoom = std::clamp(zoom, 0.25, 8.0);
    prepocitat();
    update();
}

void PlochaNavrhu::nastavitMrizku(double krokMm, bool prichytit)
{
    // Stored for naMrizku and the arrow keys; repainted since the grid setting can affect the
    // canvas.
    m_krok = krokMm;
    m_prichytit = prichytit;
    update();
}

void PlochaNavrhu::nastavitNastroj(Nastroj nastroj)
{
    m_nastroj = nastroj;
    // A cross cursor shows that the next click places an object.
    setCursor(nastroj == Nastroj::Zadny ? Qt::ArrowCursor : Qt::CrossCursor);
}

QPointF PlochaNavrhu::naPx(const QPointF& mm) const
{
    // Pixels per millimetre: zoom times logical DPI over 25.4. At 96 DPI and zoom 1 this is about
    // 3.78, so 10 mm becomes m_okraj + 37.8 px.
    const double k = m_zoom * logicalDpiX() / 25.4;
    return QPointF(m_okraj + mm.x() * k, m_okraj + mm.y() * k);
}

QRectF PlochaNavrhu::naPx(const QRectF& mm) const
{
    // Same factor as the point overload; width and height are only scaled, not offset.
    const double k = m_zoom * logicalDpiX() / 25.4;
    return QRectF(m_okraj + mm.x() * k, m_okraj + mm.y() * k, mm.width() * k, mm.height() * k);
}

QPointF PlochaNavrhu::naMm(const QPointF& px) const
{
    // Inverse of naPx: subtract the margin, divide by the factor, so naMm(naPx(p)) returns p.
    const double k = m_zoom * logicalDpiX() / 25.4;
    return QPointF((px.x() - m_okraj) / k, (px.y() - m_okraj) / k);
}

QRectF PlochaNavrhu::obdelnikPx(const MistoObjektu& m) const
{
    // The engine computes an object's rectangle in millimetres from the page and layout; here it
    // is turned into pixels for hit tests and painting.
    return naPx(obdelnikObjektu(stranka(), m_rozvrh, m));
}

// Eight 6 px handle squares centred on the rectangle's corners and edge midpoints, clockwise from
// top-left: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7
// left. mouseMoveEvent relies on this order for its cursor table and for which sides a handle
// moves.
QVector<QRectF> PlochaNavrhu::uchyty(const QRectF& r) const
{
    const double s = 6;
    const QPointF body[] = {r.topLeft(), QPointF(r.center().x(), r.top()), r.topRight(), QPointF(r.right(), r.center().y()),
                            r.bottomRight(), QPointF(r.center().x(), r.bottom()), r.bottomLeft(), QPointF(r.left(), r.center().y())};
    QVector<QRectF> out;
    for (const QPointF& b : body) out.append(QRectF(b.x() - s / 2, b.y() - s / 2, s, s));
    return out;
}

// The pixel area covered by the selected objects of the shown page, each grown by 8 px so the
// dashed frame and the handles (reaching 3 px past the edge) are included in a partial repaint.
QRegion PlochaNavrhu::oblastVyberu() const
{
    QRegion oblast;
    for (const MistoObjektu& m : m_dok.vyber()) {
        if (m.stranka != m_dok.stranka()) continue;
        oblast += obdelnikPx(m).normalized().toAlignedRect().adjusted(-8, -8, 8, 8);
    }
    return oblast;
}

// Paints in layers, each over the previous: grey background, white paper, bands, label copies and
// printable area, the objects drawn by the engine, outlines of objects that would be invisible,
// and last the selection and rubber band.
void PlochaNavrhu::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), QColor(128, 128, 128));
    const Stranka& st = stranka();
    const QRectF papir = naPx(QRectF(0, 0, m_rozvrh.sirka, m_rozvrh.vyska));
    p.fillRect(papir, Qt::white);

    // Bands: their colour, their bottom edge and their name.
    QFont popisek = font();
    popisek.setPointSizeF(7);
    // Bounded by both counts so a page and a layout of different band counts never index past
    // either list.
    for (int i = 0; i < st.pasy.size() && i < m_rozvrh.pasy.size(); ++i) {
        const QRectF b = naPx(m_rozvrh.pasy[i]);
        const QRectF radek(papir.left(), b.top(), papir.width(), b.height());
        // Bands entirely outside the exposed rectangle are skipped; the row spans the full paper
        // width so the name on the right is tested too.
        if (!radek.intersects(e->rect())) continue;
        QColor c = barvaPasu(st.pasy[i].typ);
        // The selected band is shown slightly darker than its type colour.
        if (i == m_dok.vybranyPas()) c = c.darker(108);
        p.fillRect(b, c);
        p.setPen(QPen(QColor(90, 120, 170), 1, Qt::DashLine));
        p.drawLine(QPointF(papir.left(), b.bottom()), QPointF(papir.right(), b.bottom()));
        p.setFont(popisek);
        p.setPen(QColor(60, 80, 120));
        // The label reads "type: name", right-aligned at the band's top; the text box is at least
        // 10 px tall so a zero-height band still shows its name.
        const QString jmeno = QStringLiteral("%1: %2").arg(jmenoTypuPasu(st.pasy[i].typ), st.pasy[i].nazev);
        p.drawText(QRectF(papir.left() + 2, b.top(), papir.width() - 4, std::max(10.0, b.height())),
                   Qt::AlignRight | Qt::AlignTop, jmeno);
    }
    // The other labels of a sheet, and the printable area.
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
    // Dotted outlines of the other label positions of a sheet; only the first label is edited, the
    // rest repeat it.
    for (const QRectF& s : m_rozvrh.stitky) p.drawRect(naPx(s));
    p.setPen(QPen(QColor(170, 200, 235), 1, Qt::DotLine));
    // The printable area: from the left and top margin, print width, and the laid-out height minus
    // top and bottom margins.
    p.drawRect(naPx(QRectF(st.okrajLevy, st.okrajHorni, st.sirkaTisku(), m_rozvrh.vyska - st.okrajHorni - st.okrajDolni)));
    // When the bands need more height than the page has, a red dashed line marks the paper's real
    // bottom; the 1e-6 keeps rounding noise from drawing it.
    if (m_rozvrh.vyska > st.vyska + 1e-6) {
        p.setPen(QPen(Qt::red, 1, Qt::DashLine));
        const double y = naPx(QPointF(0, st.vyska)).y();
        p.drawLine(QPointF(papir.left(), y), QPointF(papir.right(), y));
    }

    // The objects, painted by the engine from the model (only those in the exposed part).
    const QPointF a = naMm(e->rect().topLeft()), b = naMm(e->rect().bottomRight());
    // The engine builds the page output of the template's objects within that area, in
    // millimetres.
    const StrankaVystupu obraz = m_obraz.stranka(st, m_rozvrh, QRectF(a, b).adjusted(-1, -1, 1, 1));
    p.save();
    // The painter is shifted by the margin and scaled by the zoom, and the engine draws at
    // DPI/25.4 px per millimetre; together this equals the factor naPx uses, so painted objects
    // and hit-tested rectangles coincide.
    p.translate(m_okraj, m_okraj);
    p.scale(m_zoom, m_zoom);
    malovatStranku(p, obraz, logicalDpiX() / 25.4);
    p.restore();

    // What the engine leaves empty in a design: pictures without a file, codes without data.
    p.setFont(popisek);
    // The engine paints nothing for a picture with no image or a code with no data, and a text
    // without a frame has no visible edge; these get a dotted outline so they can be seen and
    // grabbed.
    for (const PrvekStranky& pr : obraz.prvky) {
        const bool prazdny = (pr.objekt->druh == DruhObjektu::Obrazek && pr.obrazek.isNull()) ||
                             (pr.objekt->druh == DruhObjektu::CarovyKod && !pr.kod);
        const bool bezRamu = pr.objekt->druh == DruhObjektu::Text && !pr.objekt->maRamecek();
        if (!prazdny && !bezRamu) continue;
        const QRectF r = naPx(pr.mm);
        p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        if (prazdny) {
            p.setPen(QColor(120, 120, 120));
            // Empty placeholders also carry a caption: a picture shows its file content text, a
            // code a generic label.
            p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap,
                       pr.objekt->druh == DruhObjektu::Obrazek ? QStringLiteral("Obrázek\n%1").arg(pr.objekt->obsah)
                                                                : QStringLiteral("Čárový kód"));
        }
    }

    // The selection with its handles.
    const VyberObjektu& vyber = m_dok.vyber();
    // Selected objects of other pages are skipped. Handles are drawn only for a single selection,
    // matching uchytNa, which also accepts only one selected object.
    for (const MistoObjektu& m : vyber) {
        if (m.stranka != m_dok.stranka()) continue;
        const QRectF r = obdelnikPx(m).normalized();
        p.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 1, 1));
        if (vyber.size() == 1) {
            p.setPen(QColor(0, 60, 160));
            p.setBrush(QColor(0, 120, 255));
            for (const QRectF& u : uchyty(r)) p.drawRect(u);
        }
    }
    // The rubber band is kept in pixels, so it is drawn without conversion.
    if (m_tah == Tah::Vyber) {
        p.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        p.setBrush(QColor(0, 120, 255, 30));
        p.drawRect(m_gumicka);
    }
}

// On a label sheet the point is moved into the first label: a point in any label copy keeps its
// offset from that copy's corner but is measured from the first label. Example: first label at
// (10, 10), a copy at (80, 10), point (85, 20) becomes (15, 20). Without a label band, or outside
// every copy, the point is returned unchanged.
QPointF PlochaNavrhu::naPrvniStitek(const QPointF& mm) const
{
    if (m_rozvrh.pasStitku < 0) return mm;
    const QRectF prvni = m_rozvrh.pasy[m_rozvrh.pasStitku];
    for (const QRectF& s : m_rozvrh.stitky)
        if (s.contains(mm)) return mm - s.topLeft() + prvni.topLeft();
    return mm;
}

// Finds the topmost object under a millimetre point of the page. Bands and objects are searched
// from last to first because later ones are painted on top. A default MistoObjektu means no hit;
// callers test its objekt index for being negative.
MistoObjektu PlochaNavrhu::objektNa(const QPointF& mmPage) const
{
    const QPointF mm = naPrvniStitek(mmPage);
    const Stranka& st = stranka();
    // Hit tolerance of 1.2 mm at zoom 1, less when zoomed in, so it stays a similar pixel
    // distance. Narrow objects are widened to at least twice this: a zero-height line at zoom 1
    // becomes a 2.4 mm tall target.
    const double tolerance = 1.2 / m_zoom;
    for (int i = int(st.pasy.size()) - 1; i >= 0; --i) {
        for (int j = int(st.pasy[i].objekty.size()) - 1; j >= 0; --j) {
            const MistoObjektu m{m_dok.stranka(), i, j};
            QRectF r = obdelnikObjektu(st, m_rozvrh, m).normalized();
            if (r.width() < 2 * tolerance) r.adjust(-tolerance, 0, tolerance, 0);
            if (r.height() < 2 * tolerance) r.adjust(0, -tolerance, 0, tolerance);
            if (r.contains(mm)) return m;
        }
    }
    return {};
}

// Index of the handle under a pixel point, in the order of uchyty, or -1. Handles exist only for
// exactly one selected object on the shown page; each is hit within 2 px of its square, i.e. a 10
// px target.
int PlochaNavrhu::uchytNa(const QPointF& px) const
{
    if (m_dok.vyber().size() != 1 || m_dok.vyber().first().stranka != m_dok.stranka()) return -1;
    const QVector<QRectF> u = uchyty(obdelnikPx(m_dok.vyber().first()).normalized());
    for (int i = 0; i < u.size(); ++i)
        if (u[i].adjusted(-2, -2, 2, 2).contains(px)) return i;
    return -1;
}

// Index of the first band whose bottom edge is within 3 px vertically of the point, and
// horizontally from 4 px left of the band to the paper's right edge; -1 if none. A press there
// drags the band's height.
int PlochaNavrhu::hranaPasuNa(const QPointF& px) const
{
    for (int i = 0; i < m_rozvrh.pasy.size(); ++i) {
        const QRectF b = naPx(m_rozvrh.pasy[i]);
        if (std::abs(px.y() - b.bottom()) <= 3 && px.x() >= b.left() - 4 && px.x() <= naPx(QPointF(m_rozvrh.sirka, 0)).x())
            return i;
    }
    return -1;
}

// Places an object of the armed tool at a click. The point is mapped into the first label, the
// band under it is found, and the object's position is taken relative to that band and snapped to
// the grid. A click outside every band only shows a hint and keeps the tool armed.
void PlochaNavrhu::pridatNastrojem(const QPointF& mmPage)
{
    const QPointF mm = naPrvniStitek(mmPage);
    const int pas = m_rozvrh.pasNaPozici(mm.y());
    if (pas < 0) {
        emit hlaseni(QStringLiteral("Objekt patří do pásu: klepněte do některého pásu."));
        return;
    }
    Objekt o = novyObjekt(m_nastroj);
    const QRectF b = m_rozvrh.pasy[pas];
    o.x = naMrizku(mm.x() - b.x(), krokMrizky());
    o.y = naMrizku(mm.y() - b.y(), krokMrizky());
    try {
        m_dok.pridatObjekt(pas, o);
    } catch (const ChybaSablony& e) {
        emit hlaseni(e.zprava());
    }
    // The tool is disarmed even when the document refused the object, and nastrojPouzit lets the
    // window uncheck the toolbar buttons.
    nastavitNastroj(Nastroj::Zadny);
    emit nastrojPouzit();
}

// Decides what a left press starts, in this order: placing with an armed tool, resizing by a
// handle, dragging a band edge, a rubber band on empty space, or moving objects.
void PlochaNavrhu::mousePressEvent(QMouseEvent* e)
{
    setFocus();
    if (e->button() != Qt::LeftButton) return;
    const QPointF px = e->position();
    const QPointF mm = naMm(px);
    m_startMm = mm;
    m_startPx = px;
    m_pohnuto = false;
    // A new merge key per press: every change during this gesture is passed to zmenit with it, so
    // a whole drag becomes one undo step.
    ++m_slouceni;
    if (m_nastroj != Nastroj::Zadny) {
        pridatNastrojem(mm);
        return;
    }
    const Stranka& st = stranka();
    const int uchyt = uchytNa(px);
    // Resize keeps the object's original rectangle; moves later are computed from it and the total
    // mouse offset.
    if (uchyt >= 0) {
        m_tah = Tah::Rozmer;
        m_uchyt = uchyt;
        m_tazene = m_dok.vyber();
        const Objekt* o = m_dok.objekt(m_tazene.first());
        m_puvodni = {QRectF(o->x, o->y, o->sirka, o->vyska)};
        return;
    }
    const MistoObjektu m = objektNa(mm);
    // Empty space: a band edge starts a height drag and selects that band; anywhere else the band
    // under the point becomes the selected one (or none, -1) and a rubber-band selection starts.
    if (m.objekt < 0) {
        const int hrana = hranaPasuNa(px);
        if (hrana >= 0) {
            m_tah = Tah::Pas;
            m_tahPas = hrana;
            m_puvodniVyska = st.pasy[hrana].vyska;
            m_dok.nastavitPas(hrana);
            return;
        }
        m_dok.nastavitPas(m_rozvrh.pasNaPozici(naPrvniStitek(mm).y()));
        m_tah = Tah::Vyber;
        m_gumicka = QRectF(px, px);
        return;
    }
    VyberObjektu vyber = m_dok.vyber();
    // Shift or Ctrl toggles the object in the selection; when it was just removed there is nothing
    // to drag, so the press ends.
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        if (vyber.contains(m)) vyber.removeAll(m);
        else vyber.append(m);
        m_dok.nastavitVyber(vyber);
        if (!vyber.contains(m)) return;
    } else if (!vyber.contains(m)) {
        m_dok.nastavitVyber({m});
    }
    m_tah = Tah::Posun;
    m_tazene = m_dok.vyber();
    // The object grabbed goes first: it is the one that snaps to the grid.
    m_tazene.removeAll(m);
    m_tazene.prepend(m);
    m_puvodni.clear();
    // Original rectangles in the same order as m_tazene, so index 0 is the grabbed object in both
    // lists.
    for (const MistoObjektu& t : m_tazene) {
        const Objekt* o = m_dok.objekt(t);
        m_puvodni.append(QRectF(o->x, o->y, o->sirka, o->vyska));
    }
}

// Writes new rectangles to the dragged objects as one document change. obdelniky[i] belongs to
// m_tazene[i]. When every rectangle already matches, nothing is recorded, so small mouse moves
// that snap to the same grid point add no undo step and no repaint.
void PlochaNavrhu::nastavitTazene(const QVector<QRectF>& obdelniky, const QString& popis)
{
    const VyberObjektu tazene = m_tazene;
    bool stejne = true;
    for (int i = 0; i < tazene.size(); ++i) {
        const Objekt* o = m_dok.objekt(tazene[i]);
        if (!o || QRectF(o->x, o->y, o->sirka, o->vyska) != obdelniky[i]) stejne = false;
    }
    if (stejne) return;
    // An object of a label that repeats on the sheet repaints the sheet.
    const bool stitek = !m_rozvrh.stitky.isEmpty() && std::any_of(tazene.begin(), tazene.end(), [this](const MistoObjektu& m) {
                            return m.pas == m_rozvrh.pasStitku;
                        });
    m_castecne = stitek ? QRegion() : oblastVyberu();
    // A one-pixel region keeps poZmene on the partial path when nothing was visible before the
    // change; it then repaints the new selection area.
    if (!stitek && m_castecne.isEmpty()) m_castecne = QRegion(0, 0, 1, 1);
    const VyberObjektu vyber = m_dok.vyber();
    // Values are rounded with zaokrouhlitMm before they are stored. The selection is set inside
    // the change so undo and redo restore it too, and m_slouceni merges the steps of one gesture.
    m_dok.zmenit(popis, [&](Sablona& s, VyberObjektu& v) {
        for (int i = 0; i < tazene.size(); ++i) {
            Objekt& o = s.stranky[tazene[i].stranka].pasy[tazene[i].pas].objekty[tazene[i].objekt];
            o.x = zaokrouhlitMm(obdelniky[i].x());
            o.y = zaokrouhlitMm(obdelniky[i].y());
            o.sirka = zaokrouhlitMm(obdelniky[i].width());
            o.vyska = zaokrouhlitMm(obdelniky[i].height());
        }
        v = vyber;
    }, m_slouceni);
}

// Without a drag only the cursor changes: resize arrows over handles, a split cursor over a band
// edge that has no object on it, else an arrow. The cursor table follows the handle order of
// uchyty.
void PlochaNavrhu::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF px = e->position();
    if (m_tah == Tah::Zadny) {
        if (m_nastroj != Nastroj::Zadny) return;
        const int u = uchytNa(px);
        static const Qt::CursorShape kurzory[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                                  Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        if (u >= 0) setCursor(kurzory[u]);
        else if (hranaPasuNa(px) >= 0 && objektNa(naMm(px)).objekt < 0) setCursor(Qt::SplitVCursor);
        else setCursor(Qt::ArrowCursor);
        return;
    }
    // The drag begins only after the mouse moved 3 px (Manhattan length) from the press, so a
    // click never shifts objects.
    if (!m_pohnuto && (px - m_startPx).manhattanLength() < 3) return;
    m_pohnuto = true;
    const QPointF mm = naMm(px);
    // Offsets are taken from the press point, not the last event, and applied to the original
    // rectangles, so snapping errors never accumulate over a drag.
    const double dx = mm.x() - m_startMm.x(), dy = mm.y() - m_startMm.y();
    const double krok = krokMrizky();
    switch (m_tah) {
    case Tah::Posun: {
        // The grabbed object lands on the grid; the others keep their distance to it.
        const QRectF& prvni = m_puvodni.first();
        const double sx = naMrizku(prvni.x() + dx, krok) - prvni.x();
        const double sy = naMrizku(prvni.y() + dy, krok) - prvni.y();
        QVector<QRectF> nove;
        for (const QRectF& r : m_puvodni) nove.append(r.translated(sx, sy));
        nastavitTazene(nove, QStringLiteral("Posun"));
        break;
    }
    // The handle index says which sides move: 0, 6, 7 the left; 2, 3, 4 the right; 0, 1, 2 the
    // top; 4, 5, 6 the bottom. Middle handles move one side only.
    case Tah::Rozmer: {
        QRectF r = m_puvodni.first();
        double l = r.left(), t = r.top(), pr = r.right(), d = r.bottom();
        const bool vlevo = m_uchyt == 0 || m_uchyt == 6 || m_uchyt == 7;
        const bool vpravo = m_uchyt == 2 || m_uchyt == 3 || m_uchyt == 4;
        const bool nahore = m_uchyt == 0 || m_uchyt == 1 || m_uchyt == 2;
        const bool dole = m_uchyt == 4 || m_uchyt == 5 || m_uchyt == 6;
        if (vlevo) l = naMrizku(l + dx, krok);
        if (vpravo) pr = naMrizku(pr + dx, krok);
        if (nahore) t = naMrizku(t + dy, krok);
        if (dole) d = naMrizku(d + dy, krok);
        const Objekt* o = m_dok.objekt(m_tazene.first());
        // Minimum size for area objects is the grid step but not under 0.5 mm; lines and
        // rectangles may reach zero. If the moving side passes the fixed one it is held at that
        // minimum from it: grid 1 mm, dragging the left side of a 10–30 mm object to 35 gives l =
        // 29.
        const double nejmene = o && jePlosny(*o) ? std::max(0.5, krok) : 0;
        if (pr - l < nejmene) (vlevo ? l : pr) = vlevo ? pr - nejmene : l + nejmene;
        if (d - t < nejmene) (nahore ? t : d) = nahore ? d - nejmene : t + nejmene;
        nastavitTazene({QRectF(QPointF(l, t), QPointF(pr, d))}, QStringLiteral("Velikost"));
        break;
    }
    // Band height is the original height plus the vertical offset, snapped and kept at zero or
    // above; a change is recorded only when the height really differs.
    case Tah::Pas: {
        const double vyska = std::max(0.0, naMrizku(m_puvodniVyska + dy, krok));
        if (vyska != stranka().pasy[m_tahPas].vyska)
            m_dok.zmenit(QStringLiteral("Výška pásu"),
                         [&](Sablona& s, VyberObjektu&) { s.stranky[m_dok.stranka()].pasy[m_tahPas].vyska = vyska; }, m_slouceni);
        break;
    }
    // The old and the new rubber-band rectangle, each grown by 2 px for the dashed pen, are
    // repainted; nothing else.
    case Tah::Vyber:
        update(m_gumicka.toAlignedRect().adjusted(-2, -2, 2, 2));
        m_gumicka = QRectF(m_startPx, px).normalized();
        update(m_gumicka.toAlignedRect().adjusted(-2, -2, 2, 2));
        break;
    case Tah::Zadny: break;
    }
}

// Finishes a gesture. A dragged rubber band selects every object of the shown page whose rectangle
// touches it; the 0.01 mm growth lets zero-height lines be caught. A rubber band without movement
// is a click on empty space and clears the selection.
void PlochaNavrhu::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    if (m_tah == Tah::Vyber && m_pohnuto) {
        const QRectF mm = QRectF(naMm(m_gumicka.topLeft()), naMm(m_gumicka.bottomRight())).normalized();
        VyberObjektu vyber;
        const Stranka& st = stranka();
        for (int i = 0; i < st.pasy.size(); ++i)
            for (int j = 0; j < st.pasy[i].objekty.size(); ++j) {
                const MistoObjektu m{m_dok.stranka(), i, j};
                if (obdelnikObjektu(st, m_rozvrh, m).normalized().adjusted(-0.01, -0.01, 0.01, 0.01).intersects(mm)) vyber.append(m);
            }
        m_dok.nastavitVyber(vyber);
    } else if (m_tah == Tah::Vyber) {
        m_dok.nastavitVyber({});
    } else if (m_tah == Tah::Posun && m_pohnuto) {
        // After a real move the document gets the layout and the same merge key, so its follow-up
        // change joins the move's undo step.
        m_dok.prevestDoPasu(m_rozvrh, m_slouceni);
    }
    // The drag state is reset and the whole widget repainted to remove the rubber band and show
    // the final handles.
    m_tah = Tah::Zadny;
    m_tazene.clear();
    m_puvodni.clear();
    update();
}

// Moves or resizes every selected object by a fixed step from the keyboard. Resizing keeps the
// top-left corner and, for area objects, at least 0.5 mm.
void PlochaNavrhu::posunoutKlavesou(double dx, double dy, bool rozmer)
{
    const VyberObjektu vyber = m_dok.vyber();
    if (vyber.isEmpty()) return;
    m_tazene = vyber;
    QVector<QRectF> nove;
    for (const MistoObjektu& m : vyber) {
        const Objekt* o = m_dok.objekt(m);
        QRectF r(o->x, o->y, o->sirka, o->vyska);
        if (rozmer) {
            const double nejmene = jePlosny(*o) ? 0.5 : 0;
            r.setWidth(std::max(nejmene, r.width() + dx));
            r.setHeight(std::max(nejmene, r.height() + dy));
        } else {
            r.translate(dx, dy);
        }
        nove.append(r);
    }
    // A new merge key per key press makes each press its own undo step.
    ++m_slouceni;
    // nastavitTazene reads m_tazene, so it is set to the selection for this call and cleared
    // afterwards.
    nastavitTazene(nove, rozmer ? QStringLiteral("Velikost") : QStringLiteral("Posun"));
    m_tazene.clear();
}

void PlochaNavrhu::keyPressEvent(QKeyEvent* e)
{
    // Undo and redo go to the document's undo stack; Ctrl+Y is taken as redo as well, since
    // QKeySequence::Redo does not match it on every platform.
    if (e->matches(QKeySequence::Undo)) return m_dok.historie()->undo();
    if (e->matches(QKeySequence::Redo) || (e->key() == Qt::Key_Y && e->modifiers() == Qt::ControlModifier))
        return m_dok.historie()->redo();
    if (e->matches(QKeySequence::Copy)) return kopirovat();
    if (e->matches(QKeySequence::Paste)) return vlozit();
    if (e->matches(QKeySequence::Cut)) return vyjmout();
    // Select all takes every object of every band of the shown page.
    if (e->matches(QKeySequence::SelectAll)) {
        VyberObjektu v;
        const Stranka& st = stranka();
        for (int i = 0; i < st.pasy.size(); ++i)
            for (int j = 0; j < st.pasy[i].objekty.size(); ++j) v.append({m_dok.stranka(), i, j});
        m_dok.nastavitVyber(v);
        return;
    }
    // Arrows move by the grid step (Ctrl: a tenth of a millimetre); with Shift they size.
    const double krok = (e->modifiers() & Qt::ControlModifier) || krokMrizky() <= 0 ? 0.1 : krokMrizky();
    const bool rozmer = e->modifiers() & Qt::ShiftModifier;
    switch (e->key()) {
    case Qt::Key_Left: return posunoutKlavesou(-krok, 0, rozmer);
    case Qt::Key_Right: return posunoutKlavesou(krok, 0, rozmer);
    case Qt::Key_Up: return posunoutKlavesou(0, -krok, rozmer);
    case Qt::Key_Down: return posunoutKlavesou(0, krok, rozmer);
    case Qt::Key_Delete: return smazat();
    // Escape first disarms a tool (and unchecks the toolbar through nastrojPouzit); with no tool
    // it clears the selection.
    case Qt::Key_Escape:
        if (m_nastroj != Nastroj::Zadny) {
            nastavitNastroj(Nastroj::Zadny);
            emit nastrojPouzit();
        } else {
            m_dok.nastavitVyber({});
        }
        return;
    // Other keys go to QWidget so unhandled keys reach the parent.
    default: QWidget::keyPressEvent(e);
    }
}

// Nothing is copied for an empty selection, so the clipboard keeps its previous content.
void PlochaNavrhu::kopirovat()
{
    if (m_dok.vyber().isEmpty()) return;
    auto* data = new QMimeData;
    const QByteArray kopie = kopieObjektu(m_dok.sablona(), m_dok.vyber());
    data->setData(QLatin1String(kMimeKopie), kopie);
    // The same bytes as text, so the copy can also be pasted where only text is accepted.
    data->setText(QString::fromUtf8(kopie));
    QApplication::clipboard()->setMimeData(data);
}

void PlochaNavrhu::vyjmout()
{
    // Copy first, then delete, so the objects are on the clipboard before they leave the template.
    kopirovat();
    smazat();
}

// Pastes into the selected band, or the first band of the page when none is selected; a page
// without bands or clipboard content that yields no objects pastes nothing.
void PlochaNavrhu::vlozit()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return;
    QByteArray kopie = data->data(QLatin1String(kMimeKopie));
    if (kopie.isEmpty()) kopie = data->text().toUtf8();
    const QVector<Objekt> objekty = vlozeniObjektu(kopie);
    if (objekty.isEmpty()) return;
    int pas = m_dok.vybranyPas();
    if (pas < 0) pas = stranka().pasy.isEmpty() ? -1 : 0;
    if (pas < 0) return;
    // Pasted over the originals they move one grid step aside.
    bool nadOriginalem = false;
    for (const Objekt& o : objekty)
        for (const Objekt& x : stranka().pasy[pas].objekty)
            nadOriginalem = nadOriginalem || (x.x == o.x && x.y == o.y && x.druh == o.druh);
    try {
        m_dok.vlozit(pas, objekty, nadOriginalem ? std::max(1.0, krokMrizky()) : 0);
    } catch (const ChybaSablony& e) {
        emit hlaseni(e.zprava());
    }
}

void PlochaNavrhu::smazat()
{
    m_dok.smazat(m_dok.vyber());
}

// Puts a field expression where it was dropped. An object other than a line or rectangle under the
// point takes it; otherwise a new 40 × 5 mm text is placed at the snapped point in the band there,
// and outside every band nothing happens.
void PlochaNavrhu::vlozitVyraz(const QString& vyraz, const QPointF& mmPage)
{
    const QPointF mm = naPrvniStitek(mmPage);
    const MistoObjektu m = objektNa(mm);
    const Objekt* o = m_dok.objekt(m);
    try {
        if (o && o->druh != DruhObjektu::Cara && o->druh != DruhObjektu::Obdelnik) {
            m_dok.zmenit(QStringLiteral("Vložení pole"), [&](Sablona& s, VyberObjektu& v) {
                Objekt& cil = s.stranky[m.stranka].pasy[m.pas].objekty[m.objekt];
                // A text takes the field after what it has; a code or picture takes it instead.
                cil.obsah = cil.druh == DruhObjektu::Text && cil.obsah != QLatin1String("Text") ? cil.obsah + vyraz : vyraz;
                // The content just changed is passed through pripravitObjekt; a ChybaSablony it
                // throws is shown as a message.
                pripravitObjekt(cil);
                // The target object becomes the selection, so the property panel shows what was
                // changed.
                v = {m};
            });
            return;
        }
        const int pas = m_rozvrh.pasNaPozici(mm.y());
        if (pas < 0) return;
        Objekt t = novyObjekt(Nastroj::Text);
        t.obsah = vyraz;
        t.sirka = 40;
        t.vyska = 5;
        t.x = naMrizku(mm.x() - m_rozvrh.pasy[pas].x(), krokMrizky());
        t.y = naMrizku(mm.y() - m_rozvrh.pasy[pas].y(), krokMrizky());
        m_dok.pridatObjekt(pas, t);
    } catch (const ChybaSablony& e) {
        emit hlaseni(e.zprava());
    }
}

// Only drags that carry text are accepted, which includes the expressions from the field list.
void PlochaNavrhu::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasText()) e->acceptProposedAction();
}

void PlochaNavrhu::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasText()) e->acceptProposedAction();
}

void PlochaNavrhu::dropEvent(QDropEvent* e)
{
    if (!e->mimeData()->hasText()) return;
    // The drop point is converted from pixels to page millimetres; vlozitVyraz maps it into the
    // first label itself.
    vlozitVyraz(e->mimeData()->text(), naMm(e->position()));
    e->acceptProposedAction();
}

// ================================================================ the field list

namespace {

// Fields dragged out as their expressions.
class SeznamPoli : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Dragged items become their expressions, joined by spaces. Dataset and group items have no
    // expression in Qt::UserRole and are left out, so a drag of only those carries empty text.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& polozky) const override
    {
        auto* d = new QMimeData;
        QStringList vyrazy;
        for (const QTreeWidgetItem* p : polozky)
            if (!p->data(0, Qt::UserRole).toString().isEmpty()) vyrazy << p->data(0, Qt::UserRole).toString();
        d->setText(vyrazy.join(u' '));
        return d;
    }
    // Only plain text is offered, which the canvas accepts.
    QStringList mimeTypes() const override { return {QStringLiteral("text/plain")}; }
};

// The sheet settings: a ready-made format or one's own numbers.
class DialogArchu : public QDialog {
public:
    // Combo index 0 is the own format, and formatyArchu()[i - 1] is at index i; the spin boxes are
    // filled from the sheet passed in.
    DialogArchu(const ArchStitku& arch, QWidget* rodic) : QDialog(rodic)
    {
        setObjectName(QStringLiteral("DialogArchu"));
        setWindowTitle(QStringLiteral("Arch štítků"));
        auto* f = new QFormLayout(this);
        m_format = new QComboBox(this);
        m_format->setObjectName(QStringLiteral("cbFormat"));
        m_format->addItem(QStringLiteral("Vlastní"));
        for (const ArchStitku& a : formatyArchu()) m_format->addItem(a.nazev);
        f->addRow(QStringLiteral("Formát"), m_format);
        auto cislo = [&](const char* jmeno, const QString& popis, double max) {
            auto* s = new QDoubleSpinBox(this);
            s->setObjectName(QLatin1String(jmeno));
            s->setDecimals(2);
            s->setRange(0, max);
            s->setSuffix(QStringLiteral(" mm"));
            f->addRow(popis, s);
            return s;
        };
        m_sloupce = new QSpinBox(this);
        m_sloupce->setObjectName(QStringLiteral("sbSloupce"));
        m_sloupce->setRange(1, 50);
        f->addRow(QStringLiteral("Sloupců"), m_sloupce);
        m_radky = new QSpinBox(this);
        m_radky->setObjectName(QStringLiteral("sbRadky"));
        m_radky->setRange(1, 200);
        f->addRow(QStringLiteral("Řádků"), m_radky);
        m_sirka = cislo("sbSirkaStitku", QStringLiteral("Šířka štítku"), 2000);
        m_vyska = cislo("sbVyskaStitku", QStringLiteral("Výška štítku"), 2000);
        m_levy = cislo("sbOkrajLevy", QStringLiteral("Levý okraj"), 500);
        m_horni = cislo("sbOkrajHorni", QStringLiteral("Horní okraj"), 500);
        m_mezeraS = cislo("sbMezeraSloupcu", QStringLiteral("Mezera mezi sloupci"), 500);
        m_mezeraR = cislo("sbMezeraRadku", QStringLiteral("Mezera mezi řádky"), 500);
        m_papirS = cislo("sbSirkaPapiru", QStringLiteral("Šířka papíru"), 2000);
        m_papirV = cislo("sbVyskaPapiru", QStringLiteral("Výška papíru"), 2000);
        auto* tl = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        tl->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
        f->addRow(tl);
        connect(tl, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(tl, &QDialogButtonBox::rejected, this, &QDialog::reject);
        nastavit(arch);
        // Selects the preset whose name matches the sheet, or the own format when none does
        // (findText gives -1).
        m_format->setCurrentIndex(std::max(0, m_format->findText(arch.nazev)));
        // Connected only after the initial selection, so choosing the matching preset at start
        // does not overwrite the values just loaded. Choosing a preset later fills all fields from
        // it; choosing the own format keeps them.
        connect(m_format, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i > 0) nastavit(formatyArchu()[i - 1]);
        });
    }
    // m_role has no widget; it is kept here so arch() returns it unchanged.
    void nastavit(const ArchStitku& a)
    {
        m_role = a.role;
        m_sloupce->setValue(a.sloupce);
        m_radky->setValue(a.radky);
        m_sirka->setValue(a.sirka);
        m_vyska->setValue(a.vyska);
        m_levy->setValue(a.okrajLevy);
        m_horni->setValue(a.okrajHorni);
        m_mezeraS->setValue(a.mezeraSloupcu);
        m_mezeraR->setValue(a.mezeraRadku);
        m_papirS->setValue(a.sirkaPapiru);
        m_papirV->setValue(a.vyskaPapiru);
    }
    // Builds the sheet from the fields; the name is the preset's name, or empty for the own
    // format.
    ArchStitku arch() const
    {
        ArchStitku a;
        a.nazev = m_format->currentIndex() > 0 ? m_format->currentText() : QString();
        a.role = m_role;
        a.sloupce = m_sloupce->value();
        a.radky = m_radky->value();
        a.sirka = m_sirka->value();
        a.vyska = m_vyska->value();
        a.okrajLevy = m_levy->value();
        a.okrajHorni = m_horni->value();
        a.mezeraSloupcu = m_mezeraS->value();
        a.mezeraRadku = m_mezeraR->value();
        a.sirkaPapiru = m_papirS->value();
        a.vyskaPapiru = m_papirV->value();
        return a;
    }

private:
    QComboBox* m_format;
    QSpinBox *m_sloupce, *m_radky;
    QDoubleSpinBox *m_sirka, *m_vyska, *m_levy, *m_horni, *m_mezeraS, *m_mezeraR, *m_papirS, *m_papirV;
    bool m_role = false;
};

// Text form of a colour for the property fields: empty for an invalid colour (meaning none),
// #rrggbb when opaque, #aarrggbb when translucent.
QString nazevBarvy(const QColor& c)
{
    if (!c.isValid()) return QString();
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

} // namespace

// ================================================================ the window

NavrharSablon::NavrharSablon(Sestava& sestava, SpoustecSestavy::UlozitSablonu ulozit, QWidget* rodic)
    : QDialog(rodic), m_sestava(sestava), m_ulozit(std::move(ulozit))
{
    setObjectName(QStringLiteral("NavrharSablon"));
    // The window title names the template file, or the report when it has no file name.
    const QString jmeno = sestava.jmenoSouboru().isEmpty() ? sestava.nazev() : sestava.jmenoSouboru();
    setWindowTitle(QStringLiteral("Návrh šablony – %1").arg(jmeno));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // The template as it was loaded: its own name and variables, not those the
    // print run added for itself.
    m_dok = new DokumentNavrhu(sestava.data().sablona ? *sestava.data().sablona : nacistSablonu(zacatek), this);
    m_plocha = new PlochaNavrhu(*m_dok, this);
    auto* plochaScroll = new QScrollArea;
    plochaScroll->setObjectName(QStringLiteral("saPlocha"));
    plochaScroll->setWidget(m_plocha);
    plochaScroll->setBackgroundRole(QPalette::Dark);
    // The canvas keeps its fixed size inside the scroll area, centred horizontally at the top.
    plochaScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_karty = new QTabWidget(this);
    m_karty->setObjectName(QStringLiteral("tabNavrh"));
    m_karty->addTab(plochaScroll, QStringLiteral("Návrh"));
    // The Text tab starts as an empty page; the text editor is put into it the first time the tab
    // is opened.
    m_karty->addTab(new QWidget, QStringLiteral("Text"));

    m_pole = new SeznamPoli(this);
    m_pole->setObjectName(QStringLiteral("strPole"));
    m_pole->setHeaderLabel(QStringLiteral("Pole a proměnné"));
    m_pole->setDragEnabled(true);
    m_pole->setDragDropMode(QAbstractItemView::DragOnly);

    m_vlastnosti = new QStackedWidget(this);
    m_vlastnosti->setObjectName(QStringLiteral("stVlastnosti"));
    auto* nic = new QLabel(QStringLiteral("Vyberte objekt nebo pás."));
    nic->setAlignment(Qt::AlignCenter);
    m_vlastnosti->addWidget(nic);

    // The preview is a label showing one rendered page of the report laid out with its data.
    m_nahled = new QLabel;
    m_nahled->setObjectName(QStringLiteral("nahled"));
    m_nahled->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* nahledScroll = new QScrollArea;
    nahledScroll->setWidget(m_nahled);
    nahledScroll->setWidgetResizable(true);
    nahledScroll->setBackgroundRole(QPalette::Dark);
    m_strana = new QSpinBox;
    m_strana->setObjectName(QStringLiteral("sbStrana"));
    m_strana->setPrefix(QStringLiteral("Strana "));
    m_strana->setMinimum(1);
    m_chybaNahledu = new QLabel;
    m_chybaNahledu->setObjectName(QStringLiteral("lbChybaNahledu"));
    m_chybaNahledu->setWordWrap(true);
    m_chybaNahledu->setStyleSheet(QStringLiteral("color: darkred"));
    auto* nahledPanel = new QWidget;
    auto* nl = new QVBoxLayout(nahledPanel);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(new QLabel(QStringLiteral("Náhled s daty")));
    nl->addWidget(m_strana);
    nl->addWidget(m_chybaNahledu);
    nl->addWidget(nahledScroll, 1);

    auto* vlastnostiScroll = new QScrollArea;
    vlastnostiScroll->setWidget(m_vlastnosti);
    vlastnostiScroll->setWidgetResizable(true);
    auto* pravy = new QSplitter(Qt::Vertical);
    pravy->addWidget(vlastnostiScroll);
    pravy->addWidget(nahledPanel);
    pravy->setSizes({480, 320});

    // Field list, design tabs and the right column side by side; only the middle part grows with
    // the window.
    auto* rozdeleni = new QSplitter(this);
    rozdeleni->addWidget(m_pole);
    rozdeleni->addWidget(m_karty);
    rozdeleni->addWidget(pravy);
    rozdeleni->setStretchFactor(1, 1);
    rozdeleni->setSizes({200, 800, 330});

    m_stav = new QLabel(this);
    m_stav->setObjectName(QStringLiteral("lbStav"));
    auto* zavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    zavrit->setObjectName(QStringLiteral("tlZavrit"));
    zavrit->setAutoDefault(false);
    auto* dole = new QHBoxLayout;
    dole->addWidget(m_stav, 1);
    dole->addWidget(zavrit);

    auto* hlavni = new QVBoxLayout(this);
    // The toolbar is created before findChild looks it up by name for the menu bar slot.
    vytvoritListu();
    hlavni->setMenuBar(findChild<QToolBar*>(QStringLiteral("listaNavrhu")));
    hlavni->addWidget(rozdeleni, 1);
    hlavni->addLayout(dole);

    // A single-shot timer debounces the preview: each template change restarts it, so layout with
    // data runs 400 ms after the last change only.
    m_casovac = new QTimer(this);
    m_casovac->setSingleShot(true);
    m_casovac->setInterval(400);
    connect(m_casovac, &QTimer::timeout, this, &NavrharSablon::obnovitNahled);
    connect(m_dok, &DokumentNavrhu::zmenenaSablona, m_casovac, qOverload<>(&QTimer::start));
    // The property panel follows both template changes (values may have changed) and selection
    // changes.
    connect(m_dok, &DokumentNavrhu::zmenenaSablona, this, &NavrharSablon::nacistVlastnosti);
    connect(m_dok, &DokumentNavrhu::zmenenVyber, this, &NavrharSablon::nacistVlastnosti);
    // A message such as "saved" is cleared as soon as new changes make the stack unclean.
    connect(m_dok->historie(), &QUndoStack::cleanChanged, this, [this](bool cisto) {
        if (!cisto) m_stav->clear();
    });
    connect(m_plocha, &PlochaNavrhu::hlaseni, this, &NavrharSablon::ukazat);
    connect(zavrit, &QPushButton::clicked, this, &QDialog::reject);
    // Changing the page number only redraws the preview from the output already laid out.
    connect(m_strana, &QSpinBox::valueChanged, this, [this] { ukazatStranku(); });
    // Double-clicking a field inserts it at the centre of the first selected object; without a
    // selection nothing happens.
    connect(m_pole, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* p) {
        const QString vyraz = p->data(0, Qt::UserRole).toString();
        if (vyraz.isEmpty()) return;
        if (!m_dok->vyber().isEmpty()) {
            m_plocha->vlozitVyraz(vyraz, obdelnikObjektu(m_dok->sablona().stranky[m_dok->stranka()], m_plocha->rozvrh(),
                                                          m_dok->vyber().first()).center());
        }
    });
    // Entering the Text tab creates the editor once and gives it the current template as text.
    // Leaving it takes the edited text back; if that fails, the Text tab is selected again with
    // the tab widget's signals blocked, so this handler does not run and overwrite the user's
    // edits.
    connect(m_karty, &QTabWidget::currentChanged, this, [this](int karta) {
        if (karta == 1) {
            if (!m_text) {
                m_text = new EditorSablony(m_sestava, nullptr, this);
                m_text->vlozitDoNavrhare();
                auto* l = new QVBoxLayout(m_karty->widget(1));
                l->setContentsMargins(0, 0, 0, 0);
                l->addWidget(m_text);
            }
            // The text handed over is remembered; prevzitText compares against it to see whether
            // anything was edited.
            m_predanyText = QString::fromUtf8(zapsatSablonu(m_dok->sablona()));
            m_text->prevzitText(m_predanyText);
            m_text->show();
        } else if (!prevzitText()) {
            QSignalBlocker b(m_karty);
            m_karty->setCurrentIndex(1);
        }
    });

    nacistPole();
    nacistVlastnosti();
    // VelikostNaPlose adjusts the wanted 1400 × 900 size; it is given to resize.
    resize(VelikostNaPlose(QSize(1400, 900)));
    m_plocha->setFocus();
    // The preview reads the report's data: after the design page is up.
    m_casovac->start();
}

NavrharSablon::~NavrharSablon() = default;

void NavrharSablon::ukazat(const QString& text) { m_stav->setText(text); }

// Builds the toolbar. Its actions and widgets drive the canvas and document directly; the toolbar
// is found by its object name in the constructor.
void NavrharSablon::vytvoritListu()
{
    auto* lista = new QToolBar(this);
    lista->setObjectName(QStringLiteral("listaNavrhu"));
    lista->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Helper for one action. Shortcuts act only while focus is inside the designer
    // (WidgetWithChildrenShortcut), so they do not fire in other windows.
    auto akce = [&](const char* jmeno, const QString& text, auto slot, const QKeySequence& klavesa = {}) {
        QAction* a = lista->addAction(text);
        a->setObjectName(QLatin1String(jmeno));
        if (!klavesa.isEmpty()) {
            a->setShortcut(klavesa);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    akce("acUlozit", QStringLiteral("Uložit"), [this] { ulozit(); }, QKeySequence::Save);
    lista->addSeparator();
    // The undo stack's own actions follow its enabled state; their text would include the step
    // description, so it is set back to the plain label whenever the stack changes it.
    QAction* zpet = m_dok->historie()->createUndoAction(this, QStringLiteral("Zpět"));
    zpet->setObjectName(QStringLiteral("acZpet"));
    zpet->setText(QStringLiteral("Zpět"));
    connect(m_dok->historie(), &QUndoStack::undoTextChanged, zpet, [zpet] { zpet->setText(QStringLiteral("Zpět")); });
    QAction* znovu = m_dok->historie()->createRedoAction(this, QStringLiteral("Znovu"));
    znovu->setObjectName(QStringLiteral("acZnovu"));
    znovu->setText(QStringLiteral("Znovu"));
    connect(m_dok->historie(), &QUndoStack::redoTextChanged, znovu, [znovu] { znovu->setText(QStringLiteral("Znovu")); });
    lista->addAction(zpet);
    lista->addAction(znovu);
    lista->addSeparator();
    akce("acVyjmout", QStringLiteral("Vyjmout"), [this] { m_plocha->vyjmout(); });
    akce("acKopirovat", QStringLiteral("Kopírovat"), [this] { m_plocha->kopirovat(); });
    akce("acVlozit", QStringLiteral("Vložit"), [this] { m_plocha->vlozit(); });
    akce("acSmazat", QStringLiteral("Smazat"), [this] { m_plocha->smazat(); });
    lista->addSeparator();

    // The tools: the next click on a band places the object.
    const struct {
        const char* jmeno;
        const char* text;
        PlochaNavrhu::Nastroj nastroj;
    } nastroje[] = {
        {"acText", "Text", PlochaNavrhu::Nastroj::Text},
        {"acCara", "Čára", PlochaNavrhu::Nastroj::Cara},
        {"acObdelnik", "Obdélník", PlochaNavrhu::Nastroj::Obdelnik},
        {"acObrazek", "Obrázek", PlochaNavrhu::Nastroj::Obrazek},
        {"acKod", "Čárový kód", PlochaNavrhu::Nastroj::Kod},
        {"acQr", "QR kód", PlochaNavrhu::Nastroj::Qr},
    };
    QVector<QAction*> nastrojeAkce;
    // Tool actions are checkable; arming one disarms and unchecks every other checkable action
    // except the one named acPrichytit, and unchecking the armed one sets the canvas back to no
    // tool.
    for (const auto& n : nastroje) {
        QAction* a = lista->addAction(QString::fromUtf8(n.text));
        a->setObjectName(QLatin1String(n.jmeno));
        a->setCheckable(true);
        const auto nastroj = n.nastroj;
        connect(a, &QAction::triggered, this, [this, a, nastroj](bool zapnuto) {
            m_plocha->nastavitNastroj(zapnuto ? nastroj : PlochaNavrhu::Nastroj::Zadny);
            for (QAction* jiny : findChildren<QAction*>())
                if (jiny != a && jiny->isCheckable() && jiny->objectName() != QLatin1String("acPrichytit")) jiny->setChecked(false);
            if (zapnuto) ukazat(QStringLiteral("Klepněte do pásu, kam objekt patří."));
        });
        nastrojeAkce.append(a);
    }
    // After an object has been placed, or the tool cancelled with Escape, all tool buttons are
    // unchecked.
    connect(m_plocha, &PlochaNavrhu::nastrojPouzit, this, [nastrojeAkce] {
        for (QAction* a : nastrojeAkce) a->setChecked(false);
    });
    lista->addSeparator();

    auto* zarovnat = new QToolButton(lista);
    zarovnat->setObjectName(QStringLiteral("tlZarovnat"));
    zarovnat->setText(QStringLiteral("Zarovnat"));
    zarovnat->setPopupMode(QToolButton::InstantPopup);
    auto* menuZ = new QMenu(zarovnat);
    const struct {
        const char* jmeno;
        const char* text;
        Zarovnani jak;
    } zarovnani[] = {
        {"acVlevo", "Levé okraje", Zarovnani::Vlevo},
        {"acStredV", "Středy vodorovně", Zarovnani::StredVodorovne},
        {"acVpravo", "Pravé okraje", Zarovnani::Vpravo},
        {"acNahoru", "Horní okraje", Zarovnani::Nahoru},
        {"acStredS", "Středy svisle", Zarovnani::StredSvisle},
        {"acDolu", "Dolní okraje", Zarovnani::Dolu},
        {"acRozmistitV", "Rozmístit vodorovně", Zarovnani::RozmistitVodorovne},
        {"acRozmistitS", "Rozmístit svisle", Zarovnani::RozmistitSvisle},
    };
    // Each alignment entry passes its mode to the document, which works on the current selection.
    for (const auto& z : zarovnani) {
        QAction* a = menuZ->addAction(QString::fromUtf8(z.text));
        a->setObjectName(QLatin1String(z.jmeno));
        const Zarovnani jak = z.jak;
        connect(a, &QAction::triggered, this, [this, jak] { m_dok->zarovnat(jak); });
    }
    zarovnat->setMenu(menuZ);
    lista->addWidget(zarovnat);
    lista->addSeparator();

    // Bands.
    auto* pridatPas = new QToolButton(lista);
    pridatPas->setObjectName(QStringLiteral("tlPridatPas"));
    pridatPas->setText(QStringLiteral("Přidat pás"));
    pridatPas->setPopupMode(QToolButton::InstantPopup);
    auto* menuP = new QMenu(pridatPas);
    const struct {
        const char* text;
        TypPasu typ;
    } typy[] = {
        {"Titul sestavy", TypPasu::ReportTitle},   {"Záhlaví stránky", TypPasu::PageHeader},
        {"Záhlaví dat", TypPasu::Header},          {"Záhlaví skupiny", TypPasu::GroupHeader},
        {"Data (hlavní)", TypPasu::MasterData},    {"Data (podřízená)", TypPasu::DetailData},
        {"Zápatí skupiny", TypPasu::GroupFooter},  {"Zápatí dat", TypPasu::Footer},
        {"Zápatí stránky", TypPasu::PageFooter},   {"Souhrn sestavy", TypPasu::ReportSummary},
    };
    // Each entry adds a band of its type relative to the selected band (-1 when none); a
    // ChybaSablony from the document is shown as a warning.
    for (const auto& t : typy) {
        QAction* a = menuP->addAction(QString::fromUtf8(t.text));
        a->setObjectName(QStringLiteral("acPas") + jmenoTypuPasu(t.typ));
        const TypPasu typ = t.typ;
        connect(a, &QAction::triggered, this, [this, typ] {
            try {
                m_dok->pridatPas(typ, m_dok->vybranyPas());
            } catch (const ChybaSablony& e) {
                dialogy().upozorneni(e.zprava(), windowTitle());
            }
        });
    }
    pridatPas->setMenu(menuP);
    lista->addWidget(pridatPas);
    // Band commands need a selected band: without one a hint is shown; with one the command runs
    // and its ChybaSablony becomes a warning.
    auto pasAkce = [&](const char* jmeno, const QString& text, std::function<void(int)> co) {
        akce(jmeno, text, [this, co] {
            if (m_dok->vybranyPas() < 0) {
                ukazat(QStringLiteral("Vyberte pás: klepněte do něj."));
                return;
            }
            try {
                co(m_dok->vybranyPas());
            } catch (const ChybaSablony& e) {
                dialogy().upozorneni(e.zprava(), windowTitle());
            }
        });
    };
    pasAkce("acOdebratPas", QStringLiteral("Odebrat pás"), [this](int p) { m_dok->odebratPas(p); });
    pasAkce("acPasNahoru", QStringLiteral("Pás výš"), [this](int p) { m_dok->presunoutPas(p, -1); });
    pasAkce("acPasDolu", QStringLiteral("Pás níž"), [this](int p) { m_dok->presunoutPas(p, 1); });
    akce("acArch", QStringLiteral("Arch štítků…"), [this] { otevritArch(); });
    lista->addSeparator();

    m_zoom = new QComboBox(lista);
    m_zoom->setObjectName(QStringLiteral("cbZoom"));
    // Zoom entries carry the percentage as data; it is divided by 100 for the canvas.
    for (int z : {50, 75, 100, 150, 200, 300, 400}) m_zoom->addItem(QStringLiteral("%1 %").arg(z), z);
    m_zoom->setCurrentIndex(m_zoom->findData(100));
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { m_plocha->nastavitZoom(m_zoom->currentData().toInt() / 100.0); });
    lista->addWidget(m_zoom);
    m_mrizka = new QComboBox(lista);
    m_mrizka->setObjectName(QStringLiteral("cbMrizka"));
    // Grid entries carry the step in millimetres; the label shows it in Czech number format
    // (decimal comma). Index 1 is 1 mm.
    for (double k : {0.5, 1.0, 2.0, 2.5, 5.0}) m_mrizka->addItem(QStringLiteral("Mřížka %1 mm").arg(QLocale(QLocale::Czech).toString(k)), k);
    m_mrizka->setCurrentIndex(1);
    m_prichytit = new QCheckBox(QStringLiteral("Přichytit"), lista);
    m_prichytit->setObjectName(QStringLiteral("chPrichytit"));
    m_prichytit->setChecked(true);
    // One function sends both grid step and snapping to the canvas; it runs once at the end so the
    // canvas starts with the combo's values.
    auto mrizka = [this] { m_plocha->nastavitMrizku(m_mrizka->currentData().toDouble(), m_prichytit->isChecked()); };
    connect(m_mrizka, &QComboBox::currentIndexChanged, this, mrizka);
    connect(m_prichytit, &QCheckBox::toggled, this, mrizka);
    lista->addWidget(m_mrizka);
    lista->addWidget(m_prichytit);
    mrizka();
}

// Builds the object property panel, lazily on the first object selection. Each widget edits its
// property on every selected object through upravitObjekty.
QWidget* NavrharSablon::vytvoritVlastnosti()
{
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    m_formObjektu = f;
    auto cislo = [&](const char* jmeno, double od, double po, const QString& pripona = QStringLiteral(" mm")) {
        auto* s = new QDoubleSpinBox(w);
        s->setObjectName(QLatin1String(jmeno));
        s->setDecimals(2);
        s->setRange(od, po);
        s->setSuffix(pripona);
        // With keyboard tracking off, valueChanged comes only when typing is finished, not on
        // every digit.
        s->setKeyboardTracking(false);
        return s;
    };
    auto volba = [&](const char* jmeno, const QString& text) {
        auto* c = new QCheckBox(text, w);
        c->setObjectName(QLatin1String(jmeno));
        return c;
    };
    auto radek = [&](const char* jmeno) {
        auto* e = new QLineEdit(w);
        e->setObjectName(QLatin1String(jmeno));
        return e;
    };
    m_nazev = radek("edNazev");
    m_x = cislo("sbX", -1000, 2000);
    m_y = cislo("sbY", -1000, 2000);
    m_sirka = cislo("sbSirka", 0, 2000);
    m_vyska = cislo("sbVyska", 0, 2000);
    m_obsah = new QPlainTextEdit(w);
    m_obsah->setObjectName(QStringLiteral("edObsah"));
    m_obsah->setMaximumHeight(80);
    m_viditelnost = radek("edViditelnost");
    m_pismo = new QFontComboBox(w);
    m_pismo->setObjectName(QStringLiteral("cbPismo"));
    m_velikost = cislo("sbVelikost", 1, 200, QStringLiteral(" b"));
    m_velikost->setDecimals(1);
    m_tucne = volba("chTucne", QStringLiteral("Tučně"));
    m_kurziva = volba("chKurziva", QStringLiteral("Kurzíva"));
    m_podtrzene = volba("chPodtrzene", QStringLiteral("Podtržené"));
    m_zarovnani = new QComboBox(w);
    m_zarovnani->setObjectName(QStringLiteral("cbZarovnani"));
    m_zarovnani->addItems({QStringLiteral("Vlevo"), QStringLiteral("Na střed"), QStringLiteral("Vpravo"), QStringLiteral("Do bloku")});
    m_svisle = new QComboBox(w);
    m_svisle->setObjectName(QStringLiteral("cbSvisle"));
    m_svisle->addItems({QStringLiteral("Nahoru"), QStringLiteral("Na střed"), QStringLiteral("Dolů")});
    m_zalamovat = volba("chZalamovat", QStringLiteral("Zalamovat řádky"));
    m_roztahovat = volba("chRoztahovat", QStringLiteral("Roztáhnout podle textu"));
    m_zmensit = volba("chZmensit", QStringLiteral("Zmenšit písmo, aby se text vešel"));
    m_format = radek("edFormat");
    m_ramL = volba("chRamL", QStringLiteral("vlevo"));
    m_ramH = volba("chRamH", QStringLiteral("nahoře"));
    m_ramP = volba("chRamP", QStringLiteral("vpravo"));
    m_ramD = volba("chRamD", QStringLiteral("dole"));
    m_tloustka = cislo("sbTloustka", 0, 20);
    m_barvaTextu = radek("edBarvaTextu");
    m_barvaCary = radek("edBarvaCary");
    m_vypln = radek("edVypln");
    // An empty colour field means no colour; the placeholder says so.
    for (QLineEdit* e : {m_barvaTextu, m_barvaCary, m_vypln}) e->setPlaceholderText(QStringLiteral("#rrggbb, prázdné = žádná"));
    m_typKodu = new QComboBox(w);
    m_typKodu->setObjectName(QStringLiteral("cbTypKodu"));
    m_typKodu->addItems({QStringLiteral("EAN-13"), QStringLiteral("GS1-128"), QStringLiteral("Code 128"), QStringLiteral("QR kód")});
    m_textKodu = volba("chTextKodu", QStringLiteral("Text pod kódem"));
    m_pomer = volba("chPomer", QStringLiteral("Zachovat poměr stran"));

    // Puts two to four widgets in one row container; nacistVlastnosti finds such a row by that
    // container.
    auto dvojice = [&](QWidget* a, QWidget* b, QWidget* c = nullptr, QWidget* d = nullptr) {
        auto* r = new QWidget(w);
        auto* l = new QHBoxLayout(r);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget* x : {a, b, c, d})
            if (x) l->addWidget(x);
        return r;
    };
    // Adds a button that opens a colour dialog with alpha; a chosen colour is written as text and
    // editingFinished is emitted so the field's normal handler records it.
    auto barva = [&](QLineEdit* e) {
        auto* t = new QToolButton(w);
        t->setText(QStringLiteral("…"));
        connect(t, &QToolButton::clicked, this, [this, e] {
            const QColor c = QColorDialog::getColor(QColor::fromString(e->text()), this, QStringLiteral("Barva"),
                                                    QColorDialog::ShowAlphaChannel);
            if (!c.isValid()) return;
            e->setText(nazevBarvy(c));
            emit e->editingFinished();
        });
        return dvojice(e, t);
    };
    f->addRow(QStringLiteral("Název"), m_nazev);
    f->addRow(QStringLiteral("X, Y"), dvojice(m_x, m_y));
    f->addRow(QStringLiteral("Šířka, výška"), dvojice(m_sirka, m_vyska));
    f->addRow(QStringLiteral("Obsah"), m_obsah);
    f->addRow(QStringLiteral("Typ kódu"), m_typKodu);
    f->addRow(QString(), m_textKodu);
    f->addRow(QString(), m_pomer);
    f->addRow(QStringLiteral("Písmo"), m_pismo);
    f->addRow(QStringLiteral("Velikost"), m_velikost);
    f->addRow(QString(), dvojice(m_tucne, m_kurziva, m_podtrzene));
    f->addRow(QStringLiteral("Zarovnání"), dvojice(m_zarovnani, m_svisle));
    f->addRow(QString(), m_zalamovat);
    f->addRow(QString(), m_roztahovat);
    f->addRow(QString(), m_zmensit);
    f->addRow(QStringLiteral("Formát"), m_format);
    f->addRow(QStringLiteral("Barva textu"), barva(m_barvaTextu));
    f->addRow(QStringLiteral("Rámeček"), dvojice(m_ramL, m_ramH, m_ramP, m_ramD));
    f->addRow(QStringLiteral("Tloušťka čáry"), m_tloustka);
    f->addRow(QStringLiteral("Barva čáry"), barva(m_barvaCary));
    f->addRow(QStringLiteral("Výplň"), barva(m_vypln));
    f->addRow(QStringLiteral("Zobrazit, když"), m_viditelnost);

    // Each property is one step per object; typing into it makes one step.
    enum Pole { Nazev = 100, X, Y, Sirka, Vyska, Obsah, Viditelnost, Pismo, Velikost, Tucne, Kurziva, Podtrzene, Zarovnani_,
                Svisle, Zalamovat, Roztahovat, Zmensit, Format, Ram, Tloustka, BarvaTextu, BarvaCary, Vypln, TypKodu_, TextKodu,
                Pomer };
    connect(m_nazev, &QLineEdit::editingFinished, this, [this] {
        const QString t = m_nazev->text().trimmed();
        // An empty name is ignored; the field keeps what was typed until the next reload.
        if (t.isEmpty()) return;
        upravitObjekty(QStringLiteral("Název"), Nazev, [t](Objekt& o) { o.nazev = t; });
    });
    // Connects a geometry spin box to the Objekt member it edits, rounded with zaokrouhlitMm.
    auto geometrie = [&](QDoubleSpinBox* s, int pole, double Objekt::*clen) {
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, s, pole, clen](double v) {
            upravitObjekty(QStringLiteral("Poloha a velikost"), pole, [v, clen](Objekt& o) { o.*clen = zaokrouhlitMm(v); });
            Q_UNUSED(s);
        });
    };
    geometrie(m_x, X, &Objekt::x);
    geometrie(m_y, Y, &Objekt::y);
    geometrie(m_sirka, Sirka, &Objekt::sirka);
    geometrie(m_vyska, Vyska, &Objekt::vyska);
    // textChanged fires per keystroke, but the fixed key Obsah merges the steps of one typing
    // session.
    connect(m_obsah, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = m_obsah->toPlainText();
        upravitObjekty(QStringLiteral("Obsah"), Obsah, [t](Objekt& o) { o.obsah = t; });
    });
    connect(m_viditelnost, &QLineEdit::editingFinished, this, [this] {
        const QString t = m_viditelnost->text().trimmed();
        upravitObjekty(QStringLiteral("Viditelnost"), Viditelnost, [t](Objekt& o) { o.viditelnost = t; });
    });
    // Only the family is taken from the font combo.
    connect(m_pismo, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        const QString r = f.family();
        upravitObjekty(QStringLiteral("Písmo"), Pismo, [r](Objekt& o) { o.pismo.rodina = r; });
    });
    connect(m_velikost, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        upravitObjekty(QStringLiteral("Velikost písma"), Velikost, [v](Objekt& o) { o.pismo.velikost = v; });
    });
    auto priznak = [&](QCheckBox* c, int pole, const QString& popis, std::function<void(Objekt&, bool)> nastav) {
        connect(c, &QCheckBox::toggled, this, [this, pole, popis, nastav](bool v) {
            upravitObjekty(popis, pole, [nastav, v](Objekt& o) { nastav(o, v); });
        });
    };
    priznak(m_tucne, Tucne, QStringLiteral("Tučně"), [](Objekt& o, bool v) { o.pismo.tucne = v; });
    priznak(m_kurziva, Kurziva, QStringLiteral("Kurzíva"), [](Objekt& o, bool v) { o.pismo.kurziva = v; });
    priznak(m_podtrzene, Podtrzene, QStringLiteral("Podtržení"), [](Objekt& o, bool v) { o.pismo.podtrzene = v; });
    priznak(m_zalamovat, Zalamovat, QStringLiteral("Zalamování"), [](Objekt& o, bool v) { o.zalamovat = v; });
    priznak(m_roztahovat, Roztahovat, QStringLiteral("Roztažení"), [](Objekt& o, bool v) { o.roztahovat = v; });
    priznak(m_zmensit, Zmensit, QStringLiteral("Zmenšení"), [](Objekt& o, bool v) { o.zmensit = v; });
    // The four frame sides use Ram plus 0, 1000, 2000 and 3000, so toggling different sides gives
    // separate undo steps while sharing the description.
    priznak(m_ramL, Ram, QStringLiteral("Rámeček"), [](Objekt& o, bool v) { o.ramLevy = v; });
    priznak(m_ramH, Ram + 1000, QStringLiteral("Rámeček"), [](Objekt& o, bool v) { o.ramHorni = v; });
    priznak(m_ramP, Ram + 2000, QStringLiteral("Rámeček"), [](Objekt& o, bool v) { o.ramPravy = v; });
    priznak(m_ramD, Ram + 3000, QStringLiteral("Rámeček"), [](Objekt& o, bool v) { o.ramDolni = v; });
    priznak(m_textKodu, TextKodu, QStringLiteral("Text kódu"), [](Objekt& o, bool v) { o.textKodu = v; });
    priznak(m_pomer, Pomer, QStringLiteral("Poměr stran"), [](Objekt& o, bool v) { o.zachovatPomer = v; });
    connect(m_zarovnani, &QComboBox::currentIndexChanged, this, [this](int i) {
        upravitObjekty(QStringLiteral("Zarovnání"), Zarovnani_, [i](Objekt& o) { o.zarovnani = VodorovneZarovnani(i); });
    });
    connect(m_svisle, &QComboBox::currentIndexChanged, this, [this](int i) {
        upravitObjekty(QStringLiteral("Zarovnání"), Svisle, [i](Objekt& o) { o.svisle = SvisleZarovnani(i); });
    });
    // The code type index is the TypKodu value; objects that are not codes are left untouched.
    connect(m_typKodu, &QComboBox::currentIndexChanged, this, [this](int i) {
        upravitObjekty(QStringLiteral("Typ kódu"), TypKodu_, [i](Objekt& o) {
            if (o.druh == DruhObjektu::CarovyKod) o.typKodu = TypKodu(i);
        });
    });
    connect(m_format, &QLineEdit::editingFinished, this, [this] {
        const QString t = m_format->text();
        upravitObjekty(QStringLiteral("Formát"), Format, [t](Objekt& o) { o.format = t; });
    });
    connect(m_tloustka, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        upravitObjekty(QStringLiteral("Tloušťka čáry"), Tloustka, [v](Objekt& o) { o.tloustka = v; });
    });
    auto barvaPole = [&](QLineEdit* e, int pole, std::function<void(Objekt&, const QColor&)> nastav) {
        connect(e, &QLineEdit::editingFinished, this, [this, e, pole, nastav] {
            const QString t = e->text().trimmed();
            // Empty text or "none" gives an invalid colour, meaning none; anything else must parse
            // as a colour or only a message is shown and nothing is changed.
            const QColor c = t.isEmpty() || t == QLatin1String("none") ? QColor() : QColor::fromString(t);
            if (!t.isEmpty() && t != QLatin1String("none") && !c.isValid()) {
                ukazat(QStringLiteral("Neznámá barva „%1“ (zadejte #rrggbb).").arg(t));
                return;
            }
            upravitObjekty(QStringLiteral("Barva"), pole, [nastav, c](Objekt& o) { nastav(o, c); });
        });
    };
    // Text and line colours cannot be none: an invalid colour becomes black. The fill keeps an
    // invalid colour, i.e. no fill.
    barvaPole(m_barvaTextu, BarvaTextu, [](Objekt& o, const QColor& c) { o.barvaTextu = c.isValid() ? c : QColor(Qt::black); });
    barvaPole(m_barvaCary, BarvaCary, [](Objekt& o, const QColor& c) { o.barvaCary = c.isValid() ? c : QColor(Qt::black); });
    barvaPole(m_vypln, Vypln, [](Objekt& o, const QColor& c) { o.vypln = c; });
    return w;
}

// Builds the band property panel, lazily on the first band selection; each field edits the
// selected band through upravitPas.
QWidget* NavrharSablon::vytvoritPanelPasu()
{
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    m_pasNazev = new QLineEdit(w);
    m_pasNazev->setObjectName(QStringLiteral("edPasNazev"));
    m_pasTyp = new QLabel(w);
    m_pasTyp->setObjectName(QStringLiteral("lbPasTyp"));
    m_pasVyska = new QDoubleSpinBox(w);
    m_pasVyska->setObjectName(QStringLiteral("sbPasVyska"));
    m_pasVyska->setRange(0, 2000);
    m_pasVyska->setDecimals(2);
    m_pasVyska->setSuffix(QStringLiteral(" mm"));
    m_pasVyska->setKeyboardTracking(false);
    m_pasDataset = new QComboBox(w);
    m_pasDataset->setObjectName(QStringLiteral("cbPasDataset"));
    // Editable, so a dataset name can be typed rather than chosen.
    m_pasDataset->setEditable(true);
    m_pasPodminka = new QLineEdit(w);
    m_pasPodminka->setObjectName(QStringLiteral("edPasPodminka"));
    m_pasViditelnost = new QLineEdit(w);
    m_pasViditelnost->setObjectName(QStringLiteral("edPasViditelnost"));
    m_pasPatri = new QLineEdit(w);
    m_pasPatri->setObjectName(QStringLiteral("edPasPatri"));
    auto volba = [&](const char* jmeno, const QString& text) {
        auto* c = new QCheckBox(text, w);
        c->setObjectName(QLatin1String(jmeno));
        return c;
    };
    m_pasNovaStrana = volba("chPasNovaStrana", QStringLiteral("Každý záznam na novou stránku"));
    m_pasOpakovat = volba("chPasOpakovat", QStringLiteral("Opakovat na každé stránce"));
    m_pasPrvni = volba("chPasPrvni", QStringLiteral("Tisknout i na první stránce"));
    m_pasPrazdny = volba("chPasPrazdny", QStringLiteral("Tisknout záhlaví a zápatí i bez řádků"));
    f->addRow(QStringLiteral("Pás"), m_pasTyp);
    f->addRow(QStringLiteral("Název"), m_pasNazev);
    f->addRow(QStringLiteral("Výška"), m_pasVyska);
    f->addRow(QStringLiteral("Dataset"), m_pasDataset);
    f->addRow(QStringLiteral("Seskupit podle"), m_pasPodminka);
    f->addRow(QStringLiteral("Patří k pásu"), m_pasPatri);
    f->addRow(QStringLiteral("Zobrazit, když"), m_pasViditelnost);
    f->addRow(QString(), m_pasNovaStrana);
    f->addRow(QString(), m_pasOpakovat);
    f->addRow(QString(), m_pasPrvni);
    f->addRow(QString(), m_pasPrazdny);

    // Merge keys from 200 so band edits never merge with object edits.
    enum Pole { Nazev = 200, Vyska, Dataset, Podminka, Viditelnost, Patri, NovaStrana, Opakovat, Prvni, Prazdny };
    connect(m_pasNazev, &QLineEdit::editingFinished, this, [this] {
        const QString t = m_pasNazev->text().trimmed();
        // An empty band name is ignored here; upravitPas would reject it anyway.
        if (!t.isEmpty()) upravitPas(QStringLiteral("Název pásu"), Nazev, [t](Pas& p) { p.nazev = t; });
    });
    connect(m_pasVyska, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        upravitPas(QStringLiteral("Výška pásu"), Vyska, [v](Pas& p) { p.vyska = zaokrouhlitMm(v); });
    });
    connect(m_pasDataset, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        upravitPas(QStringLiteral("Dataset pásu"), Dataset, [t](Pas& p) {
            // Only data bands take a dataset; for others the change function leaves the band as it
            // was.
            if (p.typ == TypPasu::MasterData || p.typ == TypPasu::DetailData) p.dataset = t.trimmed();
        });
    });
    // Connects a text field to the QString member of Pas it edits, trimmed.
    auto text = [&](QLineEdit* e, int pole, const QString& popis, QString Pas::*clen) {
        connect(e, &QLineEdit::editingFinished, this, [this, e, pole, popis, clen] {
            const QString t = e->text().trimmed();
            upravitPas(popis, pole, [t, clen](Pas& p) { p.*clen = t; });
        });
    };
    text(m_pasPodminka, Podminka, QStringLiteral("Podmínka skupiny"), &Pas::podminka);
    text(m_pasViditelnost, Viditelnost, QStringLiteral("Viditelnost pásu"), &Pas::viditelnost);
    text(m_pasPatri, Patri, QStringLiteral("Pás patří k"), &Pas::patri);
    // Connects a check box to the bool member of Pas it edits; all share one description.
    auto priznak = [&](QCheckBox* c, int pole, bool Pas::*clen) {
        connect(c, &QCheckBox::toggled, this, [this, pole, clen](bool v) {
            upravitPas(QStringLiteral("Vlastnost pásu"), pole, [v, clen](Pas& p) { p.*clen = v; });
        });
    };
    priznak(m_pasNovaStrana, NovaStrana, &Pas::novaStranka);
    priznak(m_pasOpakovat, Opakovat, &Pas::opakovat);
    priznak(m_pasPrvni, Prvni, &Pas::naPrvniStrance);
    priznak(m_pasPrazdny, Prazdny, &Pas::tiskPrazdneho);
    return w;
}

// Applies one property change to every selected object as one document change. Nothing is done
// while the panel is being filled (m_nacitam) or when nothing is selected. pripravitObjekt runs
// after each edit and may throw ChybaSablony, which becomes a status message.
void NavrharSablon::upravitObjekty(const QString& popis, int pole, const std::function<void(Objekt&)>& uprava)
{
    if (m_nacitam || m_dok->vyber().isEmpty()) return;
    const VyberObjektu vyber = m_dok->vyber();
    try {
        m_dok->zmenit(popis, [&](Sablona& s, VyberObjektu& v) {
            for (const MistoObjektu& m : vyber) {
                Objekt& o = s.stranky[m.stranka].pasy[m.pas].objekty[m.objekt];
                uprava(o);
                pripravitObjekt(o);
            }
            // The selection is restored in the change so undo brings back the same objects
            // selected.
            v = vyber;
        }, pole);
        m_stav->clear();
    } catch (const ChybaSablony& e) {
        // A half-typed expression: the object keeps its last good text.
        ukazat(e.zprava());
    }
}

// Applies one change to the selected band of the shown page as one document change; skipped while
// the panel is being filled or when no band is selected.
void NavrharSablon::upravitPas(const QString& popis, int pole, const std::function<void(Pas&)>& uprava)
{
    const int pas = m_dok->vybranyPas();
    if (m_nacitam || pas < 0) return;
    try {
        m_dok->zmenit(popis, [&](Sablona& s, VyberObjektu&) {
            Pas& p = s.stranky[m_dok->stranka()].pasy[pas];
            uprava(p);
            pripravitPas(p);
            // A band must keep a name; the whole template's structure is checked too, and either
            // failure is shown as a status message.
            if (p.nazev.isEmpty()) throw ChybaSablony(QStringLiteral("Pás potřebuje název."));
            overitStrukturu(s);
        }, pole);
        m_stav->clear();
    } catch (const ChybaSablony& e) {
        ukazat(e.zprava());
    }
}

// Fills the property panel from the model. m_nacitam stays set until the function returns, by any
// path, through the destructor of the local Konec, so the widget signals fired by the setters do
// not create edits.
void NavrharSablon::nacistVlastnosti()
{
    m_nacitam = true;
    struct Konec {
        bool& b;
        ~Konec() { b = false; }
    } konec{m_nacitam};
    const VyberObjektu& vyber = m_dok->vyber();
    const Stranka& st = m_dok->sablona().stranky[m_dok->stranka()];
    // With a selection the first object's values are shown; an edit then applies to every selected
    // object.
    if (!vyber.isEmpty()) {
        const Objekt* o = m_dok->objekt(vyber.first());
        if (!o) return;
        if (!m_panelObjektu) {
            m_panelObjektu = vytvoritVlastnosti();
            m_vlastnosti->addWidget(m_panelObjektu);
        }
        m_vlastnosti->setCurrentWidget(m_panelObjektu);
        // Name and content are set only when they differ: content changes per keystroke and the
        // panel reloads after each change, so setting it again would move the cursor while typing.
        if (m_nazev->text() != o->nazev) m_nazev->setText(o->nazev);
        m_x->setValue(o->x);
        m_y->setValue(o->y);
        m_sirka->setValue(o->sirka);
        m_vyska->setValue(o->vyska);
        if (m_obsah->toPlainText() != o->obsah) m_obsah->setPlainText(o->obsah);
        m_viditelnost->setText(o->viditelnost);
        m_pismo->setCurrentFont(QFont(o->pismo.rodina));
        m_velikost->setValue(o->pismo.velikost);
        m_tucne->setChecked(o->pismo.tucne);
        m_kurziva->setChecked(o->pismo.kurziva);
        m_podtrzene->setChecked(o->pismo.podtrzene);
        m_zarovnani->setCurrentIndex(int(o->zarovnani));
        m_svisle->setCurrentIndex(int(o->svisle));
        m_zalamovat->setChecked(o->zalamovat);
        m_roztahovat->setChecked(o->roztahovat);
        m_zmensit->setChecked(o->zmensit);
        m_format->setText(o->format);
        m_ramL->setChecked(o->ramLevy);
        m_ramH->setChecked(o->ramHorni);
        m_ramP->setChecked(o->ramPravy);
        m_ramD->setChecked(o->ramDolni);
        m_tloustka->setValue(o->tloustka);
        m_barvaTextu->setText(nazevBarvy(o->barvaTextu));
        m_barvaCary->setText(nazevBarvy(o->barvaCary));
        m_vypln->setText(nazevBarvy(o->vypln));
        m_typKodu->setCurrentIndex(int(o->typKodu));
        m_textKodu->setChecked(o->textKodu);
        m_pomer->setChecked(o->zachovatPomer);
        // The rows of the object's kind.
        const bool text = o->druh == DruhObjektu::Text, kod = o->druh == DruhObjektu::CarovyKod;
        const bool cara = o->druh == DruhObjektu::Cara || o->druh == DruhObjektu::Obdelnik;
        // A widget placed directly in the form is its own row; one inside a row container is shown
        // or hidden through that container.
        auto ukazatRadek = [this](QWidget* pole, bool ano) { m_formObjektu->setRowVisible(pole->parentWidget() == m_formObjektu->parentWidget() ? pole : pole->parentWidget(), ano); };
        // Rows are shown by kind: content for everything but lines and rectangles, code rows for
        // codes (text under the code except for QR), aspect ratio for pictures, font and text
        // layout for texts, line width and colour for texts, lines and rectangles, fill for texts
        // and rectangles.
        ukazatRadek(m_obsah, !cara);
        ukazatRadek(m_typKodu, kod);
        ukazatRadek(m_textKodu, kod && o->typKodu != TypKodu::Qr);
        ukazatRadek(m_pomer, o->druh == DruhObjektu::Obrazek);
        for (QWidget* pole : {static_cast<QWidget*>(m_pismo), static_cast<QWidget*>(m_velikost), static_cast<QWidget*>(m_tucne),
                              static_cast<QWidget*>(m_zarovnani), static_cast<QWidget*>(m_zalamovat),
                              static_cast<QWidget*>(m_roztahovat), static_cast<QWidget*>(m_zmensit),
                              static_cast<QWidget*>(m_format), static_cast<QWidget*>(m_barvaTextu), static_cast<QWidget*>(m_ramL)})
            ukazatRadek(pole, text);
        ukazatRadek(m_tloustka, text || cara);
        ukazatRadek(m_barvaCary, text || cara);
        ukazatRadek(m_vypln, text || o->druh == DruhObjektu::Obdelnik);
        return;
    }
    // Without objects selected the panel shows the selected band, or the placeholder text at index
    // 0 when no valid band is selected.
    const int pas = m_dok->vybranyPas();
    if (pas < 0 || pas >= st.pasy.size()) {
        m_vlastnosti->setCurrentIndex(0);
        return;
    }
    const Pas& p = st.pasy[pas];
    if (!m_panelPasu) {
        m_panelPasu = vytvoritPanelPasu();
        m_vlastnosti->addWidget(m_panelPasu);
    }
    m_vlastnosti->setCurrentWidget(m_panelPasu);
    m_pasTyp->setText(jmenoTypuPasu(p.typ));
    m_pasNazev->setText(p.nazev);
    m_pasVyska->setValue(p.vyska);
    // Dataset, "new page per record" and printing of empty bands are enabled only for data bands,
    // the group condition only for group headers, and the first-page option only for page headers.
    const bool datovy = p.typ == TypPasu::MasterData || p.typ == TypPasu::DetailData;
    m_pasDataset->setEnabled(datovy);
    m_pasDataset->setCurrentText(p.dataset);
    m_pasPodminka->setEnabled(p.typ == TypPasu::GroupHeader);
    m_pasPodminka->setText(p.podminka);
    m_pasPatri->setText(p.patri);
    m_pasViditelnost->setText(p.viditelnost);
    m_pasNovaStrana->setChecked(p.novaStranka);
    m_pasNovaStrana->setEnabled(datovy);
    m_pasOpakovat->setChecked(p.opakovat);
    m_pasPrvni->setChecked(p.naPrvniStrance);
    m_pasPrvni->setEnabled(p.typ == TypPasu::PageHeader);
    m_pasPrazdny->setChecked(p.tiskPrazdneho);
    m_pasPrazdny->setEnabled(datovy);
}

// Fills the field list: each dataset with its fields, then variables, then system values. Each
// leaf stores its expression in Qt::UserRole for dragging and double-clicking.
void NavrharSablon::nacistPole()
{
    m_pole->clear();
    QMap<QString, QStringList> datasety;
    // Fields of datasets the report has read; QMap keeps the datasets sorted by name.
    for (const auto& d : m_sestava.data().datasety) datasety[d->jmeno()] += d->pole();
    // The fields the template already uses, also of datasets not read yet.
    static const QRegularExpression pole(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\.\"([^\"]+)\""));
    for (const Stranka& st : m_dok->sablona().stranky)
        for (const Pas& p : st.pasy) {
            // A dataset named by a band is listed even before it has been read; only fields of
            // listed datasets are taken from contents.
            if (!p.dataset.isEmpty() && !datasety.contains(p.dataset)) datasety[p.dataset];
            for (const Objekt& o : p.objekty)
                for (auto it = pole.globalMatch(o.obsah); it.hasNext();) {
                    const auto m = it.next();
                    if (datasety.contains(m.captured(1))) datasety[m.captured(1)] += m.captured(2);
                }
        }
    for (auto it = datasety.begin(); it != datasety.end(); ++it) {
        auto* d = new QTreeWidgetItem(m_pole, {it.key()});
        QStringList jmena = it.value();
        // A field can come both from the dataset and from contents, so duplicates are dropped.
        jmena.removeDuplicates();
        for (const QString& j : jmena) {
            auto* p = new QTreeWidgetItem(d, {j});
            p->setData(0, Qt::UserRole, QStringLiteral("[%1.\"%2\"]").arg(it.key(), j));
        }
    }
    auto* promenne = new QTreeWidgetItem(m_pole, {QStringLiteral("Proměnné")});
    // Variables of the report come first, then those of the template; a name seen before, in any
    // letter case, is not listed again.
    QVector<KategorieSablony> kategorie = m_sestava.data().kategorie;
    kategorie += m_dok->sablona().kategorie;
    QSet<QString> videne;
    for (const KategorieSablony& k : kategorie)
        for (const PromennaSablony& p : k.promenne) {
            if (videne.contains(p.jmeno.toLower())) continue;
            videne.insert(p.jmeno.toLower());
            auto* v = new QTreeWidgetItem(promenne, {p.jmeno});
            v->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(p.jmeno));
        }
    auto* system = new QTreeWidgetItem(m_pole, {QStringLiteral("Systémové")});
    // Fixed system values, each inserted as [name].
    for (const char* j : {"Page", "TotalPages", "Date", "Time", "Line"}) {
        auto* v = new QTreeWidgetItem(system, {QLatin1String(j)});
        v->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(QLatin1String(j)));
    }
    m_pole->expandAll();
}

// Takes the Text tab's edits into the document. Unchanged text or no editor is success. The text
// is parsed and its structure checked, then it replaces the whole template in one undo step.
bool NavrharSablon::prevzitText()
{
    if (!m_text || m_text->text() == m_predanyText) return true;
    try {
        Sablona s = nacistSablonu(m_text->text().toUtf8());
        overitStrukturu(s);
        m_dok->zmenit(QStringLiteral("Úprava textu"), [&](Sablona& cil, VyberObjektu& v) {
            cil = s;
            // The selection is cleared because its band and object indices may not fit the new
            // template.
            v.clear();
        });
        m_predanyText = m_text->text();
        return true;
    } catch (const ChybaSablony& e) {
        // On failure the editor shows its own check and the status line the message; false keeps
        // the user on the Text tab.
        m_text->kontrola();
        ukazat(e.zprava());
        return false;
    }
}

// Saves through the hook. Edits still in the Text tab are taken first; a template that fails
// overitSablonu is not saved and the reason is shown.
bool NavrharSablon::ulozit()
{
    if (m_karty->currentIndex() == 1 && !prevzitText()) return false;
    Sablona s;
    try {
        s = overitSablonu(m_dok->sablona());
    } catch (const ChybaSablony& e) {
        ukazat(QStringLiteral("Šablona obsahuje chybu a nebyla uložena: %1").arg(e.zprava()));
        return false;
    }
    // The hook writes the report's template; it goes with its own name and
    // variables, and the report keeps those of the run afterwards.
    Sestava::Data& d = m_sestava.data();
    // The report's template, name and variable categories are kept, replaced by the checked
    // template's for the hook, and name and categories restored afterwards. The new template stays
    // in the report only when the hook reports success.
    const std::optional<Sablona> predtim = d.sablona;
    const QString nazev = d.nazev;
    const QVector<KategorieSablony> kategorie = d.kategorie;
    d.sablona = s;
    d.nazev = s.nazev;
    d.kategorie = s.kategorie;
    bool ulozeno = false;
    QString chyba;
    try {
        // No hook counts as not saved; exceptions from the hook are turned into the message shown.
        ulozeno = m_ulozit && m_ulozit(m_sestava);
    } catch (const ChybaSablony& e) {
        chyba = e.zprava();
    } catch (const std::exception& e) {
        chyba = QString::fromUtf8(e.what());
    }
    d.nazev = nazev;
    d.kategorie = kategorie;
    if (!ulozeno) {
        d.sablona = predtim;
        ukazat(chyba.isEmpty() ? QStringLiteral("Šablona nebyla uložena.") : chyba);
        return false;
    }
    // Marks the undo stack clean; zmeneno stays false until the next edit.
    m_dok->oznacitUlozene();
    ukazat(QStringLiteral("Šablona uložena."));
    return true;
}

// Closing asks about unsaved changes, counting edits still only in the Text tab. While the program
// is ending no question is asked. Answering yes and then failing to save keeps the designer open;
// answering no closes without saving.
void NavrharSablon::reject()
{
    const bool zmeneno = m_dok->zmeneno() || (m_text && m_karty->currentIndex() == 1 && m_text->text() != m_predanyText);
    if (zmeneno && !ProgramSeUkoncuje() &&
        dialogy().otazka(QStringLiteral("Šablona byla změněna. Uložit změny?"), windowTitle()) && !ulozit())
        return;
    QDialog::reject();
}

// Lays the report out with its data and the current template for the preview. The timer is stopped
// because this can also run directly. A template or database error empties the output and shows
// its message in red.
void NavrharSablon::obnovitNahled()
{
    m_casovac->stop();
    m_chybaNahledu->clear();
    try {
        m_vystup = rozvrhnout(m_sestava.data(), m_dok->sablona());
    } catch (const ChybaSablony& e) {
        m_vystup = Vystup();
        m_chybaNahledu->setText(e.zprava());
    } catch (const fb::ChybaDatabaze& e) {
        m_vystup = Vystup();
        m_chybaNahledu->setText(QString::fromUtf8(e.what()));
    }
    const int stran = int(m_vystup.stranky.size());
    {
        // Signals are blocked so setting the maximum, which can clamp the value, does not redraw
        // before ukazatStranku below. The maximum is at least 1 so the spin box stays usable with
        // no pages; the suffix shows the real count.
        QSignalBlocker b(m_strana);
        m_strana->setMaximum(std::max(1, stran));
        m_strana->setSuffix(QStringLiteral(" z %1").arg(stran));
    }
    ukazatStranku();
    // Datasets read for the preview now know their fields.
    if (m_pole->topLevelItemCount() == 0 || m_pole->property("nacteno").toInt() != int(m_sestava.data().datasety.size()) + 1) {
        nacistPole();
        m_pole->setProperty("nacteno", int(m_sestava.data().datasety.size()) + 1);
    }
}

void NavrharSablon::ukazatStranku()
{
    // An out-of-range page, including an empty output, clears the preview.
    const int i = m_strana->value() - 1;
    if (i < 0 || i >= m_vystup.stranky.size()) {
        m_nahled->clear();
        return;
    }
    // The page is rendered at the device pixel ratio and the image marked with it, so it appears
    // at its logical size but sharp on high-DPI screens.
    const double pomer = devicePixelRatioF();
    QImage obraz = obrazStranky(m_vystup.stranky[i], 40.0 * pomer);
    obraz.setDevicePixelRatio(pomer);
    m_nahled->setPixmap(QPixmap::fromImage(obraz));
}

// Applies a label sheet to the shown page as one undo step and checks the template's structure; a
// ChybaSablony is shown as a warning and returns false.
bool NavrharSablon::nastavitArch(const ArchStitku& arch)
{
    try {
        m_dok->zmenit(QStringLiteral("Arch štítků"), [&](Sablona& s, VyberObjektu&) {
            sestavy::nastavitArch(s.stranky[m_dok->stranka()], arch);
            overitStrukturu(s);
        });
    } catch (const ChybaSablony& e) {
        dialogy().upozorneni(e.zprava(), QStringLiteral("Arch štítků"));
        return false;
    }
    return true;
}

void NavrharSablon::otevritArch()
{
    ArchStitku arch;
    try {
        // The current page's sheet settings start the dialog; a page they cannot be read from
        // gives a warning and no dialog.
        arch = archStranky(m_dok->sablona().stranky[m_dok->stranka()]);
    } catch (const ChybaSablony& e) {
        dialogy().upozorneni(e.zprava(), QStringLiteral("Arch štítků"));
        return;
    }
    DialogArchu d(arch, this);
    // The dialog opens again with the user's values after a failed apply, until a sheet is applied
    // or the dialog is cancelled.
    while (d.exec() == QDialog::Accepted) {
        if (nastavitArch(d.arch())) return;
    }
}

} // namespace sestavy
