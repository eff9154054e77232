/*
 * Lays out a report template page for its design view, prepares what that view draws, aligns
 * objects, maps label sheets onto pages and edits the template through undoable commands.
 * rozvrhnoutNavrh stacks a page's bands into millimetre rectangles and, for label sheets, tiles
 * copies of the data band; ObrazNavrhu::stranka turns a page and that layout into drawable
 * elements, caching barcodes, images and shrunk font sizes. DokumentNavrhu owns the template, the
 * current page, the current band and the object selection. Every edit goes through zmenit: the
 * change runs on a copy, and a PrikazNavrhu holding the whole template before and after is pushed
 * onto the history, whose redo applies it through obnovit.
 */
#include "reports/NavrhSablony.h"

#include "reports/engine/Sestava.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace sestavy {

// ---- the design page ------------------------------------------------------------

namespace {

// Master and detail data bands are the ones that take one column's width on a multi-column page.
bool jeDatovy(TypPasu t) { return t == TypPasu::MasterData || t == TypPasu::DetailData; }

// Rows of labels a page holds below a top: as the engine breaks its pages.
int radkuStitku(double vyskaTisku, double vyska, double mezera)
{
    // No row fits when the label has no height or is taller than the room left.
    if (vyska <= 0 || vyskaTisku + 1e-6 < vyska) return 0;
    // The first label takes its own height and each further one its height plus the gap; e.g. room
    // 100, label 30, gap 5 gives floor(70 / 35) + 1 = 3 rows, at 0, 35 and 70. The 1e-6 keeps a
    // row that ends exactly on the edge from being lost to rounding.
    return int(std::floor((vyskaTisku - vyska + 1e-6) / (vyska + mezera))) + 1;
}

} // namespace

// Only the vertical position is checked; each band's top counts as inside and its bottom does not,
// so a point on a shared edge belongs to the lower band. Returns -1 above the first band or below
// the last.
int RozvrhNavrhu::pasNaPozici(double yMm) const
{
    for (int i = 0; i < pasy.size(); ++i)
        if (yMm >= pasy[i].top() && yMm < pasy[i].bottom()) return i;
    return -1;
}

// Bands are stacked one below another from the top margin, each as tall as its vyska and shifted
// by the left margin.
RozvrhNavrhu rozvrhnoutNavrh(const Stranka& st)
{
    RozvrhNavrhu r;
    r.sirka = st.sirka;
    double y = st.okrajHorni;
    // Stays true only when the page has bands and every one of them is a master data band.
    bool jenData = !st.pasy.isEmpty();
    for (const Pas& p : st.pasy) {
        const double w = jeDatovy(p.typ) && st.sloupce > 1 ? st.sirkaSloupce() : st.sirkaTisku();
        r.pasy.append(QRectF(st.okrajLevy, y, w, p.vyska));
        y += p.vyska;
        if (p.typ != TypPasu::MasterData) jenData = false;
    }
    // The design sheet is at least as tall as the paper and grows when the bands run past it; e.g.
    // paper 297, top 10, bands of 300 in total and bottom 10 give 320.
    r.vyska = std::max(st.vyska, y + st.okrajDolni);
    // A label sheet: its data band repeats across and down the paper.
    if (st.sloupce > 1 || (jenData && st.pasy.size() == 1)) {
        for (int i = 0; i < st.pasy.size(); ++i) {
            if (st.pasy[i].typ != TypPasu::MasterData) continue;
            r.pasStitku = i;
            const QRectF b = r.pasy[i];
            // Rows are counted in the room between the band's top and the bottom margin, capped at
            // 200.
            const int radky = std::min(200, radkuStitku(st.vyska - st.okrajDolni - b.top(), b.height(), st.mezeraRadku));
            for (int rad = 0; rad < radky; ++rad)
                for (int s = 0; s < st.sloupce; ++s)
                    if (rad > 0 || s > 0)
                        r.stitky.append(b.translated(s * (b.width() + st.mezeraSloupcu), rad * (b.height() + st.mezeraRadku)));
            // Only the first master data band is tiled.
            break;
        }
    }
    return r;
}

// Places an object on the page by adding its band-relative position to its band's rectangle; an
// index outside the page or outside the layout gives an empty rectangle.
QRectF obdelnikObjektu(const Stranka& st, const RozvrhNavrhu& r, const MistoObjektu& m)
{
    if (m.pas < 0 || m.pas >= st.pasy.size() || m.pas >= r.pasy.size()) return {};
    const Pas& p = st.pasy[m.pas];
    if (m.objekt < 0 || m.objekt >= p.objekty.size()) return {};
    const Objekt& o = p.objekty[m.objekt];
    return QRectF(r.pasy[m.pas].x() + o.x, r.pasy[m.pas].y() + o.y, o.sirka, o.vyska);
}

namespace {

// True when any parsed part of the text is an expression, whose value is only known when printing.
bool maVyraz(const Objekt& o)
{
    for (const CastTextu& c : o.casti)
        if (c.vyraz) return true;
    return false;
}

// Sample content per code kind, shown when the object's own data cannot be used.
QString vzorekKodu(TypKodu typ)
{
    switch (typ) {
    case TypKodu::Ean13: return QStringLiteral("8594001234561");
    case TypKodu::Gs1_128: return QStringLiteral("(01)08594001234561");
    case TypKodu::Code128: return QStringLiteral("KORBATO");
    case TypKodu::Qr: return QStringLiteral("https://korbato.cz");
    }
    return {};
}

} // namespace

// The object's fixed content is encoded; content with an expression, or empty content, is replaced
// by the sample of its kind.
std::shared_ptr<const SymbolKodu> ObrazNavrhu::kod(const Objekt& o)
{
    QString data = maVyraz(o) ? QString() : o.obsah.trimmed();
    if (data.isEmpty()) data = vzorekKodu(o.typKodu);
    // The key holds every input of vytvoritKod, so equal objects share one built symbol.
    const QString klic = QStringLiteral("%1|%2|%3").arg(int(o.typKodu)).arg(o.textKodu).arg(data);
    auto it = m_kody.find(klic);
    if (it != m_kody.end()) return *it;
    std::shared_ptr<const SymbolKodu> k;
    try {
        k = vytvoritKod(o.typKodu, data, o.textKodu);
    } catch (const ChybaKodu&) {
        // Data the code cannot carry show as the sample of its kind.
        try {
            // When the sample itself cannot be encoded, k stays empty, and that empty result is
            // cached like any other.
            k = vytvoritKod(o.typKodu, vzorekKodu(o.typKodu), o.textKodu);
        } catch (const ChybaKodu&) {
        }
    }
    // The whole cache is dropped once it passes 500 entries rather than evicting single keys.
    if (m_kody.size() > 500) m_kody.clear();
    m_kody.insert(klic, k);
    return k;
}

// Treats the trimmed content as a file path; objects whose content has an expression or is empty
// get a null image.
QImage ObrazNavrhu::obrazek(const Objekt& o)
{
    if (maVyraz(o)) return {};
    const QString cesta = o.obsah.trimmed();
    if (cesta.isEmpty()) return {};
    auto it = m_obrazky.find(cesta);
    // Each path is loaded once; a path with no file is remembered as a null image.
    if (it == m_obrazky.end()) it = m_obrazky.insert(cesta, QFileInfo::exists(cesta) ? QImage(cesta) : QImage());
    return *it;
}

// An empty oblast takes every object; otherwise only objects touching it are kept. With
// sOpakovanim the objects of the label band are also copied into every tile of the sheet.
StrankaVystupu ObrazNavrhu::stranka(const Stranka& st, const RozvrhNavrhu& r, const QRectF& oblast, bool sOpakovanim)
{
    StrankaVystupu s;
    s.sirka = r.sirka;
    s.vyska = r.vyska;
    auto zasahuje = [&](const QRectF& mm) {
        // Lines have no area: their rectangle grows by their thickness.
        return oblast.isEmpty() || mm.normalized().adjusted(-1, -1, 1, 1).intersects(oblast);
    };
    auto pridat = [&](const Objekt& o, const QRectF& mm) {
        PrvekStranky pr;
        pr.objekt = &o;
        pr.mm = mm;
        switch (o.druh) {
        case DruhObjektu::Text:
            pr.text = o.obsah;
            // A shrinking text shows its expression as it would shrink.
            if (o.zmensit && !o.obsah.isEmpty()) {
                // The key holds the text, font family, size, bold, italic, the object's width and
                // height and wrapping, so any change to them computes the size again.
                const QString klic = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                                         .arg(o.obsah, o.pismo.rodina)
                                         .arg(o.pismo.velikost)
                                         .arg(o.sirka)
                                         .arg(o.vyska)
                                         .arg(o.pismo.tucne)
                                         .arg(o.pismo.kurziva)
                                         .arg(o.zalamovat);
                auto it = m_velikosti.find(klic);
                if (it == m_velikosti.end()) {
                    // Like the code cache, this one is cleared whole once it passes 5000 entries.
                    if (m_velikosti.size() > 5000) m_velikosti.clear();
                    it = m_velikosti.insert(klic, velikostVejdeSe(o, o.obsah));
                }
                // The element gets a size only when the text has to shrink; otherwise
                // velikostPisma keeps its default.
                if (*it < o.pismo.velikost) pr.velikostPisma = *it;
            }
            break;
        case DruhObjektu::CarovyKod: pr.kod = kod(o); break;
        case DruhObjektu::Obrazek: pr.obrazek = obrazek(o); break;
        case DruhObjektu::Cara:
        case DruhObjektu::Obdelnik: break;
        }
        s.prvky.append(std::move(pr));
    };
    // Both counts bound the loop, so a layout built from a different band count cannot index past
    // either.
    for (int i = 0; i < st.pasy.size() && i < r.pasy.size(); ++i) {
        const QPointF pocatek = r.pasy[i].topLeft();
        const bool opakovat = sOpakovanim && i == r.pasStitku;
        for (const Objekt& o : st.pasy[i].objekty) {
            const QRectF mm(pocatek.x() + o.x, pocatek.y() + o.y, o.sirka, o.vyska);
            if (zasahuje(mm)) pridat(o, mm);
            if (!opakovat) continue;
            for (const QRectF& b : r.stitky) {
                // Each copy is moved by the offset of its tile from the band's top-left corner.
                const QRectF kopie = mm.translated(b.topLeft() - pocatek);
                if (zasahuje(kopie)) pridat(o, kopie);
            }
        }
    }
    return s;
}

// ---- grid, alignment ---------------------------------------------------------------

double zaokrouhlitMm(double v)
{
    // Rounds to hundredths of a millimetre; e.g. 10.006 becomes 10.01.
    return std::round(v * 100.0) / 100.0;
}

// Snaps to the nearest multiple of the step; e.g. 7.3 on a 2.5 grid gives round(2.92) * 2.5 = 7.5.
// A step of zero or less only rounds.
double naMrizku(double v, double krok)
{
    if (krok <= 0) return zaokrouhlitMm(v);
    return zaokrouhlitMm(std::round(v / krok) * krok);
}

// The first object is the reference the others align to. The vector is taken by value, so sorting
// for distribution does not reorder the caller's list.
void zarovnatObjekty(QVector<Objekt*> obj, Zarovnani jak)
{
    if (obj.size() < 2) return;
    const Objekt& v = *obj.first();
    switch (jak) {
    case Zarovnani::Vlevo:
        for (Objekt* o : obj) o->x = v.x;
        break;
    case Zarovnani::StredVodorovne:
        for (Objekt* o : obj) o->x = zaokrouhlitMm(v.x + v.sirka / 2 - o->sirka / 2);
        break;
    case Zarovnani::Vpravo:
        for (Objekt* o : obj) o->x = zaokrouhlitMm(v.x + v.sirka - o->sirka);
        break;
    case Zarovnani::Nahoru:
        for (Objekt* o : obj) o->y = v.y;
        break;
    case Zarovnani::StredSvisle:
        for (Objekt* o : obj) o->y = zaokrouhlitMm(v.y + v.vyska / 2 - o->vyska / 2);
        break;
    case Zarovnani::Dolu:
        for (Objekt* o : obj) o->y = zaokrouhlitMm(v.y + v.vyska - o->vyska);
        break;
    case Zarovnani::RozmistitVodorovne:
    case Zarovnani::RozmistitSvisle: {
        // Distribution needs three objects: the first and last keep their place and the ones
        // between get equal gaps.
        if (obj.size() < 3) return;
        const bool vodorovne = jak == Zarovnani::RozmistitVodorovne;
        auto poz = [vodorovne](Objekt* o) -> double& { return vodorovne ? o->x : o->y; };
        auto del = [vodorovne](const Objekt* o) { return vodorovne ? o->sirka : o->vyska; };
        std::stable_sort(obj.begin(), obj.end(), [&](Objekt* a, Objekt* b) { return poz(a) < poz(b); });
        double obsazeno = 0;
        for (const Objekt* o : obj) obsazeno += del(o);
        const double celek = poz(obj.last()) + del(obj.last()) - poz(obj.first());
        // E.g. x 0 (width 10), 30 (width 10) and 100 (width 20): span 120, occupied 40, gap 40, so
        // the middle object moves to 10 + 40 = 50.
        const double mezera = (celek - obsazeno) / (obj.size() - 1);
        double dalsi = poz(obj.first()) + del(obj.first()) + mezera;
        for (int i = 1; i < obj.size() - 1; ++i) {
            poz(obj[i]) = zaokrouhlitMm(dalsi);
            dalsi += del(obj[i]) + mezera;
        }
        break;
    }
    }
}

// ---- label sheets --------------------------------------------------------------------

const QVector<ArchStitku>& formatyArchu()
{
    // Built once on first use and shared by every call.
    static const QVector<ArchStitku> formaty = [] {
        QVector<ArchStitku> f;
        // The A4 entries set only counts, label size and top margin; everything else stays at
        // ArchStitku's defaults.
        auto a4 = [&f](const char* nazev, int sloupce, int radky, double sirka, double vyska, double horni) {
            ArchStitku a;
            a.nazev = QString::fromUtf8(nazev);
            a.sloupce = sloupce;
            a.radky = radky;
            a.sirka = sirka;
            a.vyska = vyska;
            a.okrajHorni = horni;
            f.append(a);
        };
        a4("A4 2 × 7 (105 × 42,3 mm)", 2, 7, 105, 42.3, 0.4);
        a4("A4 3 × 7 (70 × 42,3 mm)", 3, 7, 70, 42.3, 0.4);
        a4("A4 3 × 8 (70 × 37 mm)", 3, 8, 70, 37, 0.5);
        a4("A4 2 × 8 (105 × 37 mm)", 2, 8, 105, 37, 0.5);
        // The roll is a single label whose paper is exactly the label's size.
        ArchStitku role;
        role.nazev = QStringLiteral("Role 100 × 60 mm");
        role.sirkaPapiru = 100;
        role.vyskaPapiru = 60;
        role.sirka = 100;
        role.vyska = 60;
        role.role = true;
        f.append(role);
        return f;
    }();
    return formaty;
}

namespace {

// Only master data bands count here, never detail data bands.
int prvniDatovyPas(const Stranka& st)
{
    for (int i = 0; i < st.pasy.size(); ++i)
        if (st.pasy[i].typ == TypPasu::MasterData) return i;
    return -1;
}

// Millimetre values closer than 0.05 are treated as equal.
bool blizko(double a, double b) { return std::abs(a - b) < 0.05; }

} // namespace

// Reads the label sheet back from a page: the column width and the first master data band's height
// give the label size, and the printable height gives the row count.
ArchStitku archStranky(const Stranka& st)
{
    const int i = prvniDatovyPas(st);
    if (i < 0) throw ChybaSablony(QStringLiteral("Stránka nemá datový pás, který by byl štítkem."));
    ArchStitku a;
    a.sirkaPapiru = st.sirka;
    a.vyskaPapiru = st.vyska;
    a.sloupce = st.sloupce;
    a.sirka = zaokrouhlitMm(st.sirkaSloupce());
    a.vyska = st.pasy[i].vyska;
    a.okrajLevy = st.okrajLevy;
    a.okrajHorni = st.okrajHorni;
    a.mezeraSloupcu = st.mezeraSloupcu;
    a.mezeraRadku = st.mezeraRadku;
    a.radky = radkuStitku(st.vyskaTisku(), a.vyska, a.mezeraRadku);
    // A custom paper holding one column and one row counts as a roll.
    a.role = st.format == u"custom" && a.sloupce == 1 && a.radky == 1;
    // The name comes from the listed formats whose every dimension matches; when several match the
    // last wins, and with none the name stays at its default.
    for (const ArchStitku& f : formatyArchu()) {
        if (f.sloupce == a.sloupce && f.radky == a.radky && blizko(f.sirka, a.sirka) && blizko(f.vyska, a.vyska) &&
            blizko(f.sirkaPapiru, a.sirkaPapiru) && blizko(f.vyskaPapiru, a.vyskaPapiru) &&
            blizko(f.okrajLevy, a.okrajLevy) && blizko(f.mezeraSloupcu, a.mezeraSloupcu) &&
            blizko(f.mezeraRadku, a.mezeraRadku))
            a.nazev = f.nazev;
    }
    return a;
}

// Applies a label sheet to the page. Every check runs before the page is touched, so a throw
// leaves the page as it was.
void nastavitArch(Stranka& st, const ArchStitku& a)
{
    const int i = prvniDatovyPas(st);
    if (i < 0) throw ChybaSablony(QStringLiteral("Stránka nemá datový pás, který by byl štítkem."));
    if (a.sloupce < 1 || a.sloupce > 50 || a.radky < 1)
        throw ChybaSablony(QStringLiteral("Arch musí mít 1 až 50 sloupců a aspoň jeden řádek štítků."));
    if (a.sirka <= 0 || a.vyska <= 0 || a.sirkaPapiru <= 0 || a.vyskaPapiru <= 0)
        throw ChybaSablony(QStringLiteral("Rozměry štítku i papíru musí být kladné."));
    if (a.okrajLevy < 0 || a.okrajHorni < 0 || a.mezeraSloupcu < 0 || a.mezeraRadku < 0)
        throw ChybaSablony(QStringLiteral("Okraje a mezery nesmí být záporné."));
    // The right and bottom margins are whatever room the labels leave; e.g. A4 2 × 7 of 105 × 42.3
    // with top 0.4 and no gaps gives right 210 − 210 = 0 and bottom 297 − 0.4 − 296.1 = 0.5.
    const double pravy = zaokrouhlitMm(a.sirkaPapiru - a.okrajLevy - a.sloupce * a.sirka - (a.sloupce - 1) * a.mezeraSloupcu);
    const double dolni = zaokrouhlitMm(a.vyskaPapiru - a.okrajHorni - a.radky * a.vyska - (a.radky - 1) * a.mezeraRadku);
    if (pravy < 0)
        throw ChybaSablony(QStringLiteral("Štítky se na šířku papíru nevejdou, chybí %1 mm.").arg(QLocale(QLocale::Czech).toString(-pravy)));
    if (dolni < 0)
        throw ChybaSablony(QStringLiteral("Štítky se na výšku papíru nevejdou, chybí %1 mm.").arg(QLocale(QLocale::Czech).toString(-dolni)));
    // Paper within 0.05 mm of 210 × 297 becomes A4 portrait, the swapped size A4 landscape, and
    // any other size a custom format.
    if (blizko(a.sirkaPapiru, 210) && blizko(a.vyskaPapiru, 297)) {
        st.format = QStringLiteral("A4");
        st.naSirku = false;
        st.sirka = 210;
        st.vyska = 297;
    } else if (blizko(a.sirkaPapiru, 297) && blizko(a.vyskaPapiru, 210)) {
        st.format = QStringLiteral("A4");
        st.naSirku = true;
        st.sirka = 297;
        st.vyska = 210;
    } else {
        st.format = QStringLiteral("custom");
        st.naSirku = false;
        st.sirka = a.sirkaPapiru;
        st.vyska = a.vyskaPapiru;
    }
    st.okrajLevy = a.okrajLevy;
    st.okrajHorni = a.okrajHorni;
    st.okrajPravy = pravy;
    st.okrajDolni = dolni;
    st.sloupce = a.sloupce;
    // A single column needs no column gap, so it is stored as 0.
    st.mezeraSloupcu = a.sloupce > 1 ? a.mezeraSloupcu : 0;
    st.mezeraRadku = a.mezeraRadku;
    // The label height becomes the height of the first master data band.
    st.pasy[i].vyska = a.vyska;
}

// ---- checks --------------------------------------------------------------------------

void pripravitObjekt(Objekt& o)
{
    // Parses the object's text into parts and its visibility into an expression; blank visibility
    // means no expression. A parse error is rethrown as a template error naming the object.
    try {
        o.casti = rozebratText(o.obsah);
        o.viditelnostVyraz = o.viditelnost.trimmed().isEmpty() ? nullptr : rozebratVyraz(o.viditelnost);
    } catch (const ChybaVyrazu& e) {
        throw ChybaSablony(QStringLiteral("Objekt „%1“: %2").arg(o.nazev, e.zprava()));
    }
}

// The same for a band's condition and visibility, with the band's name in the error.
void pripravitPas(Pas& p)
{
    try {
        p.podminkaVyraz = p.podminka.trimmed().isEmpty() ? nullptr : rozebratVyraz(p.podminka);
        p.viditelnostVyraz = p.viditelnost.trimmed().isEmpty() ? nullptr : rozebratVyraz(p.viditelnost);
    } catch (const ChybaVyrazu& e) {
        throw ChybaSablony(QStringLiteral("Pás „%1“: %2").arg(p.nazev, e.zprava()));
    }
}

// Round-trips the template through writing and reading before the structure check, so the check
// sees what loading would produce; the reloaded copy is returned.
Sablona overitSablonu(const Sablona& s)
{
    Sablona zpet = nacistSablonu(zapsatSablonu(s));
    overitStrukturu(zpet);
    return zpet;
}

// Appends the first free number from 1, comparing names without case; e.g. with Text1 and TEXT2
// taken, "Text" gives Text3.
QString noveJmenoObjektu(const Stranka& st, const QString& zaklad)
{
    QSet<QString> jmena;
    for (const Pas& p : st.pasy)
        for (const Objekt& o : p.objekty) jmena.insert(o.nazev.toLower());
    for (int i = 1;; ++i) {
        const QString j = zaklad + QString::number(i);
        if (!jmena.contains(j.toLower())) return j;
    }
}

// The clipboard form of a selection is itself a template: one page with one report title band
// holding copies of the chosen objects. Positions that point nowhere are skipped.
QByteArray kopieObjektu(const Sablona& s, const VyberObjektu& vyber)
{
    Sablona k;
    k.stranky.append(Stranka());
    Pas p;
    p.typ = TypPasu::ReportTitle;
    p.nazev = QStringLiteral("Schranka");
    for (const MistoObjektu& m : vyber) {
        if (m.stranka < 0 || m.stranka >= s.stranky.size()) continue;
        const Stranka& st = s.stranky[m.stranka];
        if (m.pas < 0 || m.pas >= st.pasy.size() || m.objekt < 0 || m.objekt >= st.pasy[m.pas].objekty.size()) continue;
        p.objekty.append(st.pasy[m.pas].objekty[m.objekt]);
    }
    k.stranky[0].pasy.append(p);
    return zapsatSablonu(k);
}

// Collects the objects of every band of every page; bytes that do not load as a template paste
// nothing.
QVector<Objekt> vlozeniObjektu(const QByteArray& kopie)
{
    QVector<Objekt> out;
    try {
        const Sablona s = nacistSablonu(kopie);
        for (const Stranka& st : s.stranky)
            for (const Pas& p : st.pasy) out += p.objekty;
    } catch (const ChybaSablony&) {
        return {};   // not copied objects: nothing to paste
    }
    return out;
}

// ---- the document ------------------------------------------------------------------------

class PrikazNavrhu : public QUndoCommand {
public:
    // Each command holds the whole template before and after, with the selection and current band
    // of both sides.
    PrikazNavrhu(DokumentNavrhu* d, const QString& popis, Sablona pred, Sablona po, VyberObjektu vyberPred,
                 VyberObjektu vyberPo, int pasPred, int pasPo, int slouceni)
        : QUndoCommand(popis), m_d(d), m_pred(std::move(pred)), m_po(std::move(po)), m_vyberPred(std::move(vyberPred)),
          m_vyberPo(std::move(vyberPo)), m_pasPred(pasPred), m_pasPo(pasPo), m_slouceni(slouceni)
    {
    }
    void redo() override { m_d->obnovit(m_po, m_vyberPo, m_pasPo); }
    void undo() override { m_d->obnovit(m_pred, m_vyberPred, m_pasPred); }
    // The merge id passed to zmenit; the undo stack merges consecutive commands only when they
    // share an id other than -1.
    int id() const override { return m_slouceni; }
    // The merged command keeps its own before state and takes the newer after state, so a run of
    // small moves undoes in one step.
    bool mergeWith(const QUndoCommand* jiny) override
    {
        const auto* p = static_cast<const PrikazNavrhu*>(jiny);
        m_po = p->m_po;
        m_vyberPo = p->m_vyberPo;
        m_pasPo = p->m_pasPo;
        return true;
    }

private:
    DokumentNavrhu* m_d;
    Sablona m_pred, m_po;
    VyberObjektu m_vyberPred, m_vyberPo;
    int m_pasPred, m_pasPo;
    int m_slouceni;
};

DokumentNavrhu::DokumentNavrhu(Sablona sablona, QObject* rodic) : QObject(rodic), m_sablona(std::move(sablona))
{
    // An empty template gets one page, so page index 0 is always valid.
    if (m_sablona.stranky.isEmpty()) m_sablona.stranky.append(Stranka());
}

// Called by undo and redo. The page index is clamped because the restored template may have fewer
// pages, and a band index past the page's bands becomes -1.
void DokumentNavrhu::obnovit(const Sablona& s, const VyberObjektu& vyber, int pas)
{
    m_sablona = s;
    m_stranka = std::clamp(m_stranka, 0, int(m_sablona.stranky.size()) - 1);
    const bool jinyVyber = m_vyber != vyber || m_pas != pas;
    m_vyber = vyber;
    m_pas = pas < m_sablona.stranky[m_stranka].pasy.size() ? pas : -1;
    emit zmenenaSablona();
    // The template signal always fires, the selection signal only when the selection or band
    // differs.
    if (jinyVyber) emit zmenenVyber();
}

// Positions that point nowhere and duplicates are dropped. The current band follows the first
// selected object, even when the selection itself is unchanged and no signal fires.
void DokumentNavrhu::nastavitVyber(const VyberObjektu& vyber)
{
    VyberObjektu v;
    for (const MistoObjektu& m : vyber)
        if (objekt(m) && !v.contains(m)) v.append(m);
    if (!v.isEmpty()) m_pas = v.first().pas;
    if (v == m_vyber) return;
    m_vyber = v;
    emit zmenenVyber();
}

// Choosing a band clears the object selection; an index past the bands means no band.
void DokumentNavrhu::nastavitPas(int pas)
{
    if (pas >= m_sablona.stranky[m_stranka].pasy.size()) pas = -1;
    if (pas == m_pas && m_vyber.isEmpty()) return;
    m_pas = pas;
    m_vyber.clear();
    emit zmenenVyber();
}

// Switching page clears both the selection and the current band.
void DokumentNavrhu::nastavitStranku(int stranka)
{
    stranka = std::clamp(stranka, 0, int(m_sablona.stranky.size()) - 1);
    if (stranka == m_stranka) return;
    m_stranka = stranka;
    m_vyber.clear();
    m_pas = -1;
    emit zmenenaSablona();
    emit zmenenVyber();
}

// Returns null for any index out of range, which nastavitVyber uses to filter positions.
const Objekt* DokumentNavrhu::objekt(const MistoObjektu& m) const
{
    if (m.stranka < 0 || m.stranka >= m_sablona.stranky.size()) return nullptr;
    const Stranka& st = m_sablona.stranky[m.stranka];
    if (m.pas < 0 || m.pas >= st.pasy.size()) return nullptr;
    const Pas& p = st.pasy[m.pas];
    if (m.objekt < 0 || m.objekt >= p.objekty.size()) return nullptr;
    return &p.objekty[m.objekt];
}

// The change works on copies of the template and selection; a change may set m_pas to name the
// band to select afterwards.
void DokumentNavrhu::zmenit(const QString& popis, const Zmena& zmena, int slouceni)
{
    Sablona nova = m_sablona;
    VyberObjektu vyber = m_vyber;
    const int pasPred = m_pas;
    try {
        zmena(nova, vyber);   // throws to refuse: nothing has changed yet
    } catch (...) {
        m_pas = pasPred;
        // A refused change leaves the history, template and band untouched.
        throw;
    }
    int pas = m_pas;
    // The band is put back so the command's before side records it; the push runs redo, which sets
    // the new band through obnovit.
    m_pas = pasPred;
    // A non-empty selection decides the band over whatever the change set.
    if (!vyber.isEmpty()) pas = vyber.first().pas;
    m_historie.push(new PrikazNavrhu(this, popis, m_sablona, std::move(nova), m_vyber, vyber, pasPred, pas, slouceni));
}

namespace {

// Indexes without checks; callers pass positions already validated or taken from the selection.
Objekt& objektV(Sablona& s, const MistoObjektu& m)
{
    return s.stranky[m.stranka].pasy[m.pas].objekty[m.objekt];
}

// Bands may only change when the page still fits together.
void overitStranku(const Sablona& s)
{
    overitStrukturu(s);
}

} // namespace

// Nothing is recorded for an empty selection or a zero move. Positions are rounded after each
// move, and the moved objects stay selected.
void DokumentNavrhu::posunout(const VyberObjektu& vyber, double dx, double dy, const QString& popis)
{
    if (vyber.isEmpty() || (dx == 0 && dy == 0)) return;
    zmenit(popis, [&](Sablona& s, VyberObjektu& v) {
        for (const MistoObjektu& m : vyber) {
            Objekt& o = objektV(s, m);
            o.x = zaokrouhlitMm(o.x + dx);
            o.y = zaokrouhlitMm(o.y + dy);
        }
        v = vyber;
    });
}

// Texts, images and codes keep at least 0.5 mm in each direction; lines and rectangles may shrink
// to 0, so a line can lie flat.
void DokumentNavrhu::nastavitObdelnik(const MistoObjektu& m, const QRectF& mm)
{
    const Objekt* puvodni = objekt(m);
    if (!puvodni) return;
    const bool plocha = puvodni->druh != DruhObjektu::Cara && puvodni->druh != DruhObjektu::Obdelnik;
    const double nejmene = plocha ? 0.5 : 0;
    zmenit(QStringLiteral("Velikost"), [&](Sablona& s, VyberObjektu& v) {
        Objekt& o = objektV(s, m);
        o.x = zaokrouhlitMm(mm.x());
        o.y = zaokrouhlitMm(mm.y());
        o.sirka = std::max(nejmene, zaokrouhlitMm(mm.width()));
        o.vyska = std::max(nejmene, zaokrouhlitMm(mm.height()));
        v = {m};
    });
}

// Returns where the object lands, with objekt -1 when the band does not exist. Parsing runs before
// zmenit, so a bad expression throws before anything is recorded.
MistoObjektu DokumentNavrhu::pridatObjekt(int pas, Objekt o)
{
    MistoObjektu m{m_stranka, pas, -1};
    if (pas < 0 || pas >= m_sablona.stranky[m_stranka].pasy.size()) return m;
    static const char* zaklady[] = {"Text", "Cara", "Obdelnik", "Obrazek", "Kod"};
    // An unnamed object gets a free name from the base picked by its kind's enum value.
    if (o.nazev.isEmpty()) o.nazev = noveJmenoObjektu(m_sablona.stranky[m_stranka], QLatin1String(zaklady[int(o.druh)]));
    pripravitObjekt(o);
    // The new object will be appended, so its index is the band's current count.
    m.objekt = int(m_sablona.stranky[m_stranka].pasy[pas].objekty.size());
    zmenit(QStringLiteral("Přidání objektu"), [&](Sablona& s, VyberObjektu& v) {
        s.stranky[m.stranka].pasy[pas].objekty.append(o);
        v = {m};
    });
    return m;
}

// The deleted objects leave the selection empty.
void DokumentNavrhu::smazat(const VyberObjektu& vyber)
{
    if (vyber.isEmpty()) return;
    zmenit(QStringLiteral("Smazání"), [&](Sablona& s, VyberObjektu& v) {
        VyberObjektu serazene = vyber;
        // From the last index down, so the others keep theirs.
        std::sort(serazene.begin(), serazene.end(), [](const MistoObjektu& a, const MistoObjektu& b) {
            return std::tie(a.stranka, a.pas, a.objekt) > std::tie(b.stranka, b.pas, b.objekt);
        });
        for (const MistoObjektu& m : serazene) s.stranky[m.stranka].pasy[m.pas].objekty.removeAt(m.objekt);
        v.clear();
    });
}

// Pasted objects go into one band of the current page, each shifted by posun in both directions,
// and become the new selection.
void DokumentNavrhu::vlozit(int pas, const QVector<Objekt>& objekty, double posun)
{
    if (objekty.isEmpty() || pas < 0 || pas >= m_sablona.stranky[m_stranka].pasy.size()) return;
    zmenit(QStringLiteral("Vložení"), [&](Sablona& s, VyberObjektu& v) {
        Stranka& st = s.stranky[m_stranka];
        v.clear();
        for (Objekt o : objekty) {
            o.x = zaokrouhlitMm(o.x + posun);
            o.y = zaokrouhlitMm(o.y + posun);
            o.radek = 0;
            // Pasted objects keep a name only while no other object has it.
            bool obsazeno = false;
            for (const Pas& p : st.pasy)
                for (const Objekt& x : p.objekty) obsazeno = obsazeno || x.nazev.compare(o.nazev, Qt::CaseInsensitive) == 0;
            // Trailing digits are stripped before renumbering; e.g. a taken "Text12" becomes the
            // first free "TextN", and a name of only digits falls back to "Objekt".
            if (obsazeno || o.nazev.isEmpty()) {
                QString zaklad = o.nazev;
                while (!zaklad.isEmpty() && zaklad.back().isDigit()) zaklad.chop(1);
                o.nazev = noveJmenoObjektu(st, zaklad.isEmpty() ? QStringLiteral("Objekt") : zaklad);
            }
            st.pasy[pas].objekty.append(o);
            v.append({m_stranka, pas, int(st.pasy[pas].objekty.size()) - 1});
        }
    });
}

// Works on the current selection, whose first object is the reference.
void DokumentNavrhu::zarovnat(Zarovnani jak)
{
    if (m_vyber.size() < 2) return;
    zmenit(QStringLiteral("Zarovnání"), [&](Sablona& s, VyberObjektu& v) {
        QVector<Objekt*> obj;
        for (const MistoObjektu& m : m_vyber) obj.append(&objektV(s, m));
        zarovnatObjekty(obj, jak);
        v = m_vyber;
    });
}

// After a drag, each selected object on the current page whose vertical centre now lies in another
// band moves into that band, keeping its place on the page.
void DokumentNavrhu::prevestDoPasu(const RozvrhNavrhu& r, int slouceni)
{
    struct Presun {
        MistoObjektu z;
        int cil;
    };
    QVector<Presun> presuny;
    for (const MistoObjektu& m : m_vyber) {
        const Objekt* o = objekt(m);
        if (!o || m.stranka != m_stranka || m.pas >= r.pasy.size()) continue;
        // E.g. a band at y 30 with an object at y 25 and height 6 has its centre at 58, which
        // picks whichever band spans 58.
        const int cil = r.pasNaPozici(r.pasy[m.pas].y() + o->y + o->vyska / 2);
        if (cil >= 0 && cil != m.pas) presuny.append({m, cil});
    }
    if (presuny.isEmpty()) return;
    zmenit(QStringLiteral("Posun"), [&](Sablona& s, VyberObjektu& v) {
        Stranka& st = s.stranky[m_stranka];
        const VyberObjektu puvodni = v;
        auto presunut = [&](const MistoObjektu& m) {
            for (const Presun& p : presuny)
                if (p.z == m) return p.cil;
            return -1;
        };
        // Taken out from the last index down, so the others keep theirs.
        QVector<Presun> serazene = presuny;
        std::sort(serazene.begin(), serazene.end(),
                  [](const Presun& a, const Presun& b) { return std::tie(a.z.pas, a.z.objekt) > std::tie(b.z.pas, b.z.objekt); });
        // The taken objects are keyed by their index in presuny, pairing each with its move.
        QHash<int, Objekt> vyjmute;   // by position in presuny
        for (const Presun& p : serazene) {
            Objekt o = st.pasy[p.z.pas].objekty.takeAt(p.z.objekt);
            // Adding the difference between the band origins keeps the page position; e.g. from a
            // band at y 30 into one at y 50, y 28 becomes 8.
            o.x = zaokrouhlitMm(o.x + r.pasy[p.z.pas].x() - r.pasy[p.cil].x());
            o.y = zaokrouhlitMm(o.y + r.pasy[p.z.pas].y() - r.pasy[p.cil].y());
            for (int i = 0; i < presuny.size(); ++i)
                if (presuny[i].z == p.z) vyjmute.insert(i, o);
        }
        v.clear();
        // The selection is rebuilt in its original order: moved objects get their new last index
        // in the target band, and the ones left behind shift down by the moved objects before
        // them; e.g. objects 1 and 3 move out, object 4 becomes 2.
        for (const MistoObjektu& m : puvodni) {
            const int cil = presunut(m);
            if (cil >= 0) {
                for (int i = 0; i < presuny.size(); ++i)
                    if (presuny[i].z == m) st.pasy[cil].objekty.append(vyjmute.value(i));
                v.append({m.stranka, cil, int(st.pasy[cil].objekty.size()) - 1});
                continue;
            }
            int posun = 0;
            for (const Presun& p : presuny)
                if (p.z.pas == m.pas && p.z.objekt < m.objekt) ++posun;
            v.append({m.stranka, m.pas, m.objekt - posun});
        }
    }, slouceni);
}

// A new band is 10 mm high and named by its type with the first free number, compared without
// case.
void DokumentNavrhu::pridatPas(TypPasu typ, int zaPas)
{
    zmenit(QStringLiteral("Přidání pásu"), [&](Sablona& s, VyberObjektu& v) {
        Stranka& st = s.stranky[m_stranka];
        Pas p;
        p.typ = typ;
        p.vyska = 10;
        QSet<QString> jmena;
        for (const Pas& x : st.pasy) jmena.insert(x.nazev.toLower());
        for (int i = 1;; ++i) {
            p.nazev = jmenoTypuPasu(typ) + QString::number(i);
            if (!jmena.contains(p.nazev.toLower())) break;
        }
        if (jeDatovy(typ)) {
            // A new data band reads the dataset of the data band above it.
            for (const Pas& x : st.pasy)
                if (jeDatovy(x.typ)) p.dataset = x.dataset;
            if (p.dataset.isEmpty()) p.dataset = QStringLiteral("Data");
        }
        // A group header starts with the condition "Line", parsed at once so the band is ready to
        // print.
        if (typ == TypPasu::GroupHeader) {
            p.podminka = QStringLiteral("Line");
            pripravitPas(p);
        }
        // The band goes after zaPas, or at the end when zaPas is out of range.
        const int kam = zaPas < 0 || zaPas >= st.pasy.size() ? int(st.pasy.size()) : zaPas + 1;
        st.pasy.insert(kam, p);
        // An invalid page throws here, so zmenit records nothing.
        overitStranku(s);
        v.clear();
        // Names the new band as the one to select after the change.
        m_pas = kam;
    });
}

// The current band is cleared because the index no longer names the removed band.
void DokumentNavrhu::odebratPas(int pas)
{
    if (pas < 0 || pas >= m_sablona.stranky[m_stranka].pasy.size()) return;
    zmenit(QStringLiteral("Odebrání pásu"), [&](Sablona& s, VyberObjektu& v) {
        s.stranky[m_stranka].pasy.removeAt(pas);
        overitStranku(s);
        v.clear();
        m_pas = -1;
    });
}

// Swaps the band with its neighbour in the direction smer; a move past either end does nothing.
void DokumentNavrhu::presunoutPas(int pas, int smer)
{
    const int cil = pas + smer;
    const int n = int(m_sablona.stranky[m_stranka].pasy.size());
    if (pas < 0 || pas >= n || cil < 0 || cil >= n) return;
    zmenit(QStringLiteral("Přesun pásu"), [&](Sablona& s, VyberObjektu& v) {
        s.stranky[m_stranka].pasy.swapItemsAt(pas, cil);
        overitStranku(s);
        v.clear();
        m_pas = cil;
    });
}

// Negative heights become 0, and no command is recorded when the rounded height equals the current
// one.
void DokumentNavrhu::nastavitVyskuPasu(int pas, double vyska)
{
    if (pas < 0 || pas >= m_sablona.stranky[m_stranka].pasy.size()) return;
    vyska = std::max(0.0, zaokrouhlitMm(vyska));
    if (m_sablona.stranky[m_stranka].pasy[pas].vyska == vyska) return;
    zmenit(QStringLiteral("Výška pásu"), [&](Sablona& s, VyberObjektu&) { s.stranky[m_stranka].pasy[pas].vyska = vyska; });
}

} // namespace sestavy
