/*
 * Lays out a report template over data as pages of items placed in millimetres. For each template
 * page, sestavitRozvrh builds a tree of blocks: each data band gathers the headers and group
 * headers that precede it, footers attach to a data band, and detail bands hang under their
 * masters. Sazec then walks that tree row by row. It evaluates expressions through its
 * KontextVyrazu callbacks, collects and resets aggregates, breaks pages when a band does not fit
 * above the page footers, and appends items to the output. Texts are measured on a fixed 720 dpi
 * device. When any text uses TotalPages, the whole layout runs twice, the second time knowing the
 * first pass's page count.
 */
#include "reports/engine/Rozvrzeni.h"

#include "reports/engine/SestavaData.h"

#include "data/Decimal.h"
#include "data/fb/Fb.h"

#include <QDate>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>

namespace sestavy {

// ---- fonts and measuring ------------------------------------------------------

namespace {

// At 720 dpi one millimetre is about 28.35 device units, fine enough that metric rounding stays
// small.
constexpr double dpiMereni = 720.0;

// The 1×1 image is built once; only its resolution matters, since it is used for measuring and
// never painted.
const QImage& merici()
{
    static const QImage obraz = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(dpiMereni / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return obraz;
}

} // namespace

// Family lookups are cached per requested name. A family the font database does not know falls
// back to DejaVu Sans, the same face that barcode digits use.
QFont pismoObjektu(const Pismo& p)
{
    static QHash<QString, QString> rodiny;   // asked family → family used
    auto it = rodiny.find(p.rodina);
    if (it == rodiny.end()) {
        const QStringList zname = QFontDatabase::families();
        QString pouzita = p.rodina;
        if (!zname.contains(p.rodina, Qt::CaseInsensitive)) pouzita = QStringLiteral("DejaVu Sans");
        it = rodiny.insert(p.rodina, pouzita);
    }
    QFont f(*it);
    f.setPointSizeF(p.velikost);
    f.setBold(p.tucne);
    f.setItalic(p.kurziva);
    f.setUnderline(p.podtrzene);
    // Hinting is turned off so glyph widths do not snap to device pixels, which lets a measurement
    // at 720 dpi hold when painting at another resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The result combines one horizontal flag, one vertical flag and word wrap, and is used both for
// measuring and for drawing, so the two agree.
int priznakyTextu(const Objekt& o)
{
    int f = 0;
    switch (o.zarovnani) {
    case VodorovneZarovnani::Vlevo: f |= Qt::AlignLeft; break;
    case VodorovneZarovnani::Stred: f |= Qt::AlignHCenter; break;
    case VodorovneZarovnani::Vpravo: f |= Qt::AlignRight; break;
    case VodorovneZarovnani::DoBloku: f |= Qt::AlignJustify; break;
    }
    switch (o.svisle) {
    case SvisleZarovnani::Nahore: f |= Qt::AlignTop; break;
    case SvisleZarovnani::Stred: f |= Qt::AlignVCenter; break;
    case SvisleZarovnani::Dole: f |= Qt::AlignBottom; break;
    }
    if (o.zalamovat) f |= Qt::TextWordWrap;
    return f;
}

namespace {

// Whether a text at a font size fits a rectangle of millimetres, wrapped as
// its object says.
bool vejdeSe(const Objekt& o, const QString& text, double velikost, double sirkaMm, double vyskaMm)
{
    // The font description is copied so the size can change without touching the object.
    Pismo p = o.pismo;
    p.velikost = velikost;
    const QFontMetricsF fm(pismoObjektu(p), &merici());
    const double k = dpiMereni / 25.4;
    // The width is held to at least one unit when the padding exceeds the box. The height of 1e7
    // lets boundingRect report the full wrapped height.
    const double sirka = std::max(1.0, (sirkaMm - 2 * odsazeniX) * k), vyska = (vyskaMm - 2 * odsazeniY) * k;
    const QRectF r = fm.boundingRect(QRectF(0, 0, sirka, 1e7), priznakyTextu(o), text);
    // A hundredth of a millimetre for the rounding of the metrics.
    const double tolerance = 0.01 * k;
    return r.width() <= sirka + tolerance && r.height() <= vyska + tolerance;
}

} // namespace

double velikostVejdeSe(const Objekt& o, const QString& text)
{
    const double velikost = o.pismo.velikost;
    if (text.isEmpty() || vejdeSe(o, text, velikost, o.sirka, o.vyska)) return velikost;
    // The largest size that fits, by halving the interval; a little below it,
    // since painting on another device rounds the glyphs differently.
    double dole = 0.05, nahore = 1;
    // Fourteen halvings narrow the factor to about 0.95/16384. For example, a 10 pt text that fits
    // up to a factor of about 0.62 ends near 6.0 pt after the 0.97 margin. If even 0.05 does not
    // fit, the result is 0.0485 of the size.
    for (int i = 0; i < 14; ++i) {
        const double stred = (dole + nahore) / 2;
        (vejdeSe(o, text, velikost * stred, o.sirka, o.vyska) ? dole : nahore) = stred;
    }
    return velikost * dole * 0.97;
}

// A non-text item or an empty text always counts as fitting. The check uses the shrunk size, if
// there is one, and the item's placed rectangle, which may have been stretched.
bool textSeVejde(const PrvekStranky& pr)
{
    if (!pr.objekt || pr.objekt->druh != DruhObjektu::Text || pr.text.isEmpty()) return true;
    const double velikost = pr.velikostPisma > 0 ? pr.velikostPisma : pr.objekt->pismo.velikost;
    return vejdeSe(*pr.objekt, pr.text, velikost, pr.mm.width(), pr.mm.height());
}

// The result is in millimetres with the top and bottom padding included, measured at the object's
// full font size; an empty text needs 0.
double vyskaTextu(const Objekt& o, const QString& text, double sirkaMm)
{
    if (text.isEmpty()) return 0;
    const QFontMetricsF fm(pismoObjektu(o.pismo), &merici());
    const double k = dpiMereni / 25.4;
    const double sirka = std::max(1.0, (sirkaMm - 2 * odsazeniX) * k);
    const QRectF r = fm.boundingRect(QRectF(0, 0, sirka, 1e7), priznakyTextu(o), text);
    return r.height() / k + 2 * odsazeniY;
}

// ---- layout -------------------------------------------------------------------

namespace {

// A Blok is one data band with the bands that belong to it. skupinovePaticky runs parallel to
// skupiny, index for index, and an entry stays null until a GroupFooter claims it.
struct Blok {
    const Pas* data = nullptr;
    Blok* rodic = nullptr;
    QVector<const Pas*> hlavicky;          // Header
    QVector<const Pas*> skupiny;           // GroupHeader, outer to inner
    QVector<const Pas*> paticky;           // Footer
    QVector<const Pas*> skupinovePaticky;  // by group, null when the group has none
    QVector<Blok*> deti;
};

// bloky owns every block; koreny and deti only point into it.
struct Rozvrh {
    const Stranka* stranka = nullptr;
    QVector<const Pas*> titul, hlavickaStranky, patickaStranky, souhrn;
    QVector<Blok*> koreny;
    std::vector<std::unique_ptr<Blok>> bloky;
};

[[noreturn]] void chybaPasu(const Pas& p, const QString& co)
{
    throw ChybaSablony(QStringLiteral("Řádek %1: pás „%2“: %3").arg(p.radek).arg(p.nazev, co));
}

// Bands are read in template order. Headers and group headers wait in cekajici until the next data
// band takes them.
void sestavitRozvrh(const Stranka& st, Rozvrh& r)
{
    r.stranka = &st;
    QVector<const Pas*> cekajici;
    Blok* posledni = nullptr;
    Blok* posledniMaster = nullptr;
    // Only blocks already created can be found, so a named data band must stand above the band
    // that names it.
    auto podleJmena = [&](const Pas& p) -> Blok* {
        for (auto& b : r.bloky)
            if (b->data->nazev.compare(p.patri, Qt::CaseInsensitive) == 0) return b.get();
        chybaPasu(p, QStringLiteral("datový pás „%1“ z atributu of neexistuje (musí být nad ním)").arg(p.patri));
    };
    for (const Pas& p : st.pasy) {
        switch (p.typ) {
        case TypPasu::ReportTitle: r.titul.append(&p); break;
        case TypPasu::PageHeader: r.hlavickaStranky.append(&p); break;
        case TypPasu::PageFooter: r.patickaStranky.append(&p); break;
        case TypPasu::ReportSummary: r.souhrn.append(&p); break;
        case TypPasu::Header:
        case TypPasu::GroupHeader:
            cekajici.append(&p);
            break;
        case TypPasu::MasterData:
        case TypPasu::DetailData: {
            auto b = std::make_unique<Blok>();
            b->data = &p;
            for (const Pas* c : cekajici) {
                if (c->typ == TypPasu::Header) b->hlavicky.append(c);
                else { b->skupiny.append(c); b->skupinovePaticky.append(nullptr); }
            }
            cekajici.clear();
            if (p.typ == TypPasu::MasterData) {
                r.koreny.append(b.get());
                posledniMaster = b.get();
            } else {
                // A DetailData without a name attaches to the last MasterData seen.
                Blok* rodic = p.patri.isEmpty() ? posledniMaster : podleJmena(p);
                if (!rodic) chybaPasu(p, QStringLiteral("DetailData musí následovat za pásem MasterData"));
                b->rodic = rodic;
                rodic->deti.append(b.get());
            }
            posledni = b.get();
            r.bloky.push_back(std::move(b));
            break;
        }
        case TypPasu::GroupFooter: {
            // The search starts at the last data band, or at the named one, and climbs to the
            // nearest block with an unclaimed group footer, filling the innermost unclaimed slot.
            // For example, with groups A then B, the first GroupFooter closes B and the second
            // closes A.
            Blok* b = p.patri.isEmpty() ? posledni : podleJmena(p);
            // The nearest data band with a group still without its footer.
            for (; b; b = b->rodic)
                if (b->skupinovePaticky.contains(nullptr)) break;
            if (!b) chybaPasu(p, QStringLiteral("GroupFooter nemá odpovídající GroupHeader"));
            for (int i = int(b->skupinovePaticky.size()) - 1; i >= 0; --i)
                if (!b->skupinovePaticky[i]) { b->skupinovePaticky[i] = &p; break; }
            break;
        }
        case TypPasu::Footer: {
            Blok* b = p.patri.isEmpty() ? posledni : podleJmena(p);
            // An unnamed Footer climbs past blocks that already have footers, so a second footer
            // after a detail goes to its master. A named Footer is always appended to the named
            // band.
            if (p.patri.isEmpty())
                while (b && !b->paticky.isEmpty()) b = b->rodic;
            if (!b) chybaPasu(p, QStringLiteral("Footer nemá nad sebou datový pás"));
            b->paticky.append(&p);
            break;
        }
        }
    }
    // Headers left waiting at the end have no data band below them, which is an error.
    if (!cekajici.isEmpty())
        chybaPasu(*cekajici.first(), QStringLiteral("za pásem %1 chybí datový pás").arg(jmenoTypuPasu(cekajici.first()->typ)));
}

// soucet stays invalid until the first non-null value; pocet counts every row of the band, nulls
// included.
struct Agregat {
    QVariant soucet;
    qint64 pocet = 0;
    QVariant min, max;
};

class Sazec : public KontextVyrazu {
public:
    Sazec(Sestava::Data& d, std::shared_ptr<const Sablona> s) : m_d(d), m_s(std::move(s)) {}

    Vystup spustit()
    {
        // Fonts are resolved and measured through the font database, which needs a
        // QGuiApplication.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw ChybaSablony(QStringLiteral("Sestavu lze vytvořit jen v programu s grafickým rozhraním (QGuiApplication)."));
        m_rozvrhy.resize(m_s->stranky.size());
        for (int i = 0; i < m_s->stranky.size(); ++i) sestavitRozvrh(m_s->stranky[i], m_rozvrhy[i]);
        pripravitAgregaty();
        // On the first pass m_celkemStran is 0. The second pass repeats the layout with the page
        // count the first pass produced.
        const bool dvaPruchody = pouzivaCelkemStran();
        pruchod();
        if (dvaPruchody) {
            m_celkemStran = int(m_vystup.stranky.size());
            pruchod();
        }
        m_vystup.sablona = m_s;
        m_vystup.nazev = m_d.nazev;
        // m_vystup is moved out, so each Sazec runs only once.
        return std::move(m_vystup);
    }

    // ---- KontextVyrazu -------------------------------------------------------
    QVariant hodnotaJmena(const QString& jmeno) override
    {
        const QString j = jmeno.toUpper();
        // The current page is already appended when its bands print, so the page count so far is
        // the 1-based current page number.
        if (j == u"PAGE" || j == u"PAGE#") return QVariant::fromValue(qint64(m_vystup.stranky.size()));
        if (j == u"TOTALPAGES" || j == u"TOTALPAGES#") return QVariant::fromValue(qint64(m_celkemStran));
        if (j == u"DATE") return QDate::currentDate();
        if (j == u"TIME") return QTime::currentTime();
        if (j == u"LINE" || j == u"LINE#") return QVariant::fromValue(qint64(m_radekPasu));
        if (const PromennaSablony* p = m_d.promenna(jmeno)) {
            if (p->vyraz.trimmed().isEmpty()) return QVariant();
            // More than 16 nested variable evaluations are treated as a variable referring to
            // itself. The Zpet guard restores the depth even when evaluation throws.
            if (m_hloubka > 16) throw ChybaVyrazu(QStringLiteral("proměnná „%1“ odkazuje sama na sebe").arg(jmeno));
            // Parsed expressions are cached by their source text, so two variables with the same
            // expression share one tree.
            auto it = m_promenne.find(p->vyraz);
            if (it == m_promenne.end()) {
                try {
                    it = m_promenne.insert(p->vyraz, rozebratVyraz(p->vyraz));
                } catch (const ChybaVyrazu& e) {
                    throw ChybaVyrazu(QStringLiteral("proměnná „%1“: %2").arg(jmeno, e.zprava()));
                }
            }
            ++m_hloubka;
            struct Zpet { int& h; ~Zpet() { --h; } } zpet{m_hloubka};
            return vyhodnotit(**it, *this);
        }
        // neznamy gets the last chance to resolve a name before the error.
        if (m_d.neznamy)
            if (const auto v = m_d.neznamy(jmeno)) return *v;
        throw ChybaVyrazu(QStringLiteral("neznámé jméno „%1“").arg(jmeno));
    }

    QVariant hodnotaPole(const QString& dataset, const QString& pole) override
    {
        ZdrojDat* z = m_d.dataset(dataset);
        if (!z) {
            if (m_d.neznamy)
                if (const auto v = m_d.neznamy(QStringLiteral("%1.\"%2\"").arg(dataset, pole))) return *v;
            throw ChybaVyrazu(QStringLiteral("neznámý dataset „%1“ (sestava má: %2)")
                                  .arg(dataset, jmenaDatasetu()));
        }
        // The dataset opens on first use, and its current row defaults to 0 when none has been set
        // yet.
        otevritJednou(z);
        QVariant v;
        if (!z->hodnota(m_radky.value(z, 0), pole, v))
            throw ChybaVyrazu(QStringLiteral("dataset „%1“ nemá pole „%2“").arg(dataset, pole));
        return v;
    }

    QVariant volatFunkci(const QString& jmeno, const QVariantList& argumenty) override
    {
        auto it = m_d.funkce.constFind(jmeno.toUpper());
        if (it == m_d.funkce.constEnd()) throw ChybaVyrazu(QStringLiteral("neznámá funkce „%1“").arg(jmeno));
        return it->funkce(argumenty);
    }

    QVariant hodnotaAgregatu(const Uzel& u) override
    {
        // Only aggregate nodes registered by pripravitAgregaty have state; any other use is
        // reported as misplaced.
        auto it = m_agregaty.find(&u);
        if (it == m_agregaty.end()) throw ChybaVyrazu(QStringLiteral("%1 lze použít jen v textu objektu").arg(u.jmeno));
        const Agregat& a = *it;
        if (u.jmeno == u"COUNT") return QVariant::fromValue(a.pocet);
        if (u.jmeno == u"MIN") return a.min;
        if (u.jmeno == u"MAX") return a.max;
        // SUM over no values gives integer 0, AVG over no rows gives an invalid value, and MIN and
        // MAX stay invalid until a value arrives.
        const QVariant soucet = a.soucet.isValid() ? a.soucet : QVariant::fromValue(qint64(0));
        if (u.jmeno == u"SUM") return soucet;
        if (a.pocet == 0) return QVariant();
        // AVG: exact quotient of the sum by the count.
        Uzel podil;
        // AVG builds a "/" node so the quotient follows the expression engine's number rules. For
        // example, a sum of 10 with count 4 is divided as 10/4 by the engine.
        podil.druh = Uzel::Druh::Binarni;
        podil.op = QStringLiteral("/");
        auto l = std::make_shared<Uzel>();
        l->hodnota = soucet;
        auto r = std::make_shared<Uzel>();
        r->hodnota = QVariant::fromValue(a.pocet);
        podil.argumenty = {l, r};
        return vyhodnotit(podil, *this);
    }

private:
    QString jmenaDatasetu() const
    {
        QStringList j;
        for (const auto& d : m_d.datasety) j << d->jmeno();
        return j.isEmpty() ? QStringLiteral("žádný") : j.join(QStringLiteral(", "));
    }

    // A master is opened first, and the ID of its current row is passed to the detail's open;
    // without a master the id stays invalid. m_otevrene stops reopening until tiskBloku removes a
    // detail.
    void otevritJednou(ZdrojDat* z)
    {
        if (m_otevrene.contains(z)) return;
        QVariant id;
        if (!z->master().isEmpty()) {
            ZdrojDat* m = m_d.dataset(z->master());
            if (m) {
                otevritJednou(m);
                m->hodnota(m_radky.value(m, 0), QStringLiteral("ID"), id);
            }
        }
        z->otevrit(id);
        m_otevrene.insert(z);
    }

    // ---- aggregates ---------------------------------------------------------------
public:
    // This collects every aggregate in band visibility, object visibility and text parts. Each one
    // must name an existing data band, compared case-insensitively. m_sledovane feeds an aggregate
    // when that data band prints, and m_vlastnene resets it after the band that holds it prints.
    // overitStrukturu also runs this with empty data to validate a template.
    void pripravitAgregaty()
    {
        QSet<QString> datovePasy;
        for (const Stranka& st : m_s->stranky)
            for (const Pas& p : st.pasy)
                if (p.typ == TypPasu::MasterData || p.typ == TypPasu::DetailData) datovePasy.insert(p.nazev.toLower());
        for (const Stranka& st : m_s->stranky) {
            for (const Pas& p : st.pasy) {
                QVector<const Uzel*> uzly;
                najitAgregaty(p.viditelnostVyraz, uzly);
                for (const Objekt& o : p.objekty) {
                    najitAgregaty(o.viditelnostVyraz, uzly);
                    for (const CastTextu& c : o.casti) najitAgregaty(c.vyraz, uzly);
                }
                for (const Uzel* u : uzly) {
                    const QString pas = u->pasAgregatu.toLower();
                    if (!datovePasy.contains(pas))
                        chybaPasu(p, QStringLiteral("%1 odkazuje na datový pás „%2“, který v šabloně není").arg(u->jmeno, u->pasAgregatu));
                    m_sledovane[pas].append(u);
                    m_vlastnene[&p].append(u);
                }
            }
        }
    }

private:
    void nasbirat(const Pas& datovy)
    {
        auto it = m_sledovane.constFind(datovy.nazev.toLower());
        if (it == m_sledovane.constEnd()) return;
        for (const Uzel* u : *it) {
            // The count rises for every printed row, even when the value is null or the aggregate
            // takes no argument.
            Agregat& a = m_agregaty[u];
            ++a.pocet;
            if (u->argumenty.isEmpty()) continue;
            m_objekt = nullptr;
            const QVariant v = vyhodnotit(*u->argumenty[0], *this);
            if (v.isNull() || !v.isValid()) continue;
            // Only SUM and AVG add to the sum; every kind tracks min and max.
            a.soucet = u->jmeno == u"SUM" || u->jmeno == u"AVG" ? secist(a.soucet, v) : a.soucet;
            if (!a.min.isValid() || porovnat(v, a.min) < 0) a.min = v;
            if (!a.max.isValid() || porovnat(v, a.max) > 0) a.max = v;
        }
    }

    // Resetting after the holder prints makes, for example, a group footer's SUM cover only that
    // group's rows.
    void vynulovat(const Pas& p)
    {
        auto it = m_vlastnene.constFind(&p);
        if (it == m_vlastnene.constEnd()) return;
        for (const Uzel* u : *it) m_agregaty[u] = Agregat{};
    }

    // Only text parts are scanned, not visibility expressions.
    bool pouzivaCelkemStran() const
    {
        for (const Stranka& st : m_s->stranky)
            for (const Pas& p : st.pasy)
                for (const Objekt& o : p.objekty)
                    for (const CastTextu& c : o.casti)
                        if (pouzivaJmeno(c.vyraz, QStringLiteral("TotalPages"))) return true;
        return false;
    }

    // ---- pages -------------------------------------------------------------------
    void pruchod()
    {
        // All per-pass state is cleared here, so the second pass starts as the first did. Each
        // template page starts a new output page, followed by the title, page header, data blocks,
        // summary and closing footers.
        m_vystup.stranky.clear();
        m_umisteni = 0;
        m_agregaty.clear();
        m_radky.clear();
        m_obrazky.clear();
        for (const Rozvrh& r : m_rozvrhy) {
            m_r = &r;
            m_opakovane.clear();
            // The flag is true only while the title and the first page header print, so headers
            // without naPrvniStrance are skipped on that page.
            m_prvniStrankaSablony = true;
            zacitStranku(false);
            for (const Pas* t : r.titul) tisk(*t);
            tiskHlavickyStranky();
            m_prvniStrankaSablony = false;
            for (Blok* b : r.koreny) tiskBloku(*b);
            for (const Pas* s : r.souhrn) tisk(*s);
            ukoncitStranku();
        }
    }

    const Stranka& st() const { return *m_r->stranka; }

    void zacitStranku(bool sHlavickou)
    {
        StrankaVystupu s;
        s.sirka = st().sirka;
        s.vyska = st().vyska;
        m_vystup.stranky.append(s);
        m_y = 0;
        m_sloupec = 0;
        m_vyskaRadku = 0;
        double paticky = 0;
        for (const Pas* p : m_r->patickaStranky) paticky += p->vyska;
        // m_mez is the lowest y a band may reach. For example, a printable height of 277 with 10
        // mm of page footers gives 267.
        m_mez = st().vyskaTisku() - paticky;
        if (sHlavickou) tiskHlavickyStranky();
    }

    void tiskHlavickyStranky()
    {
        for (const Pas* p : m_r->hlavickaStranky)
            if (p->naPrvniStrance || !m_prvniStrankaSablony) umistit(*p, st().sirkaTisku(), st().okrajLevy, true);
        for (const Pas* p : m_opakovane) umistit(*p, st().sirkaTisku(), st().okrajLevy, true);
        // m_neco is cleared, so the first band after the header never breaks the page, even when
        // it overflows; otherwise a band taller than a page would break forever.
        m_neco = false;
    }

    void ukoncitStranku()
    {
        ukoncitRadekSloupcu();
        // Footers stack downward from m_mez. A hidden footer is skipped without leaving its
        // height, so later footers move up.
        double y = m_mez;
        for (const Pas* p : m_r->patickaStranky) {
            if (!viditelny(*p)) continue;
            double h = 0;
            QVector<PrvekStranky> prvky = pripravit(*p, st().sirkaTisku(), h);
            vlozit(prvky, st().okrajLevy, st().okrajHorni + y);
            y += p->vyska;
            vynulovat(*p);
        }
    }

    void novaStranka()
    {
        ukoncitStranku();
        zacitStranku(true);
    }

    void ukoncitRadekSloupcu()
    {
        if (m_sloupec > 0) {
            // A partly filled column row is closed by moving down by its tallest band plus the row
            // gap.
            m_y += m_vyskaRadku + st().mezeraRadku;
            m_sloupec = 0;
            m_vyskaRadku = 0;
        }
    }

    bool viditelny(const Pas& p)
    {
        if (!p.viditelnostVyraz) return true;
        try {
            m_objekt = nullptr;
            return jePravda(vyhodnotit(*p.viditelnostVyraz, *this));
        } catch (const ChybaVyrazu& e) {
            // Visibility errors are rethrown as template errors that name the band.
            chybaPasu(p, QStringLiteral("visible: %1").arg(e.zprava()));
        }
    }

    // Places a band at the current position; a page header does not break pages.
    bool umistit(const Pas& p, double sirka, double x, bool bezZlomu = false)
    {
        if (!viditelny(p)) return false;
        double h = 0;
        QVector<PrvekStranky> prvky = pripravit(p, sirka, h);
        // A break happens only when something already stands on the page and the band would pass
        // m_mez by more than 1e-6. A band too tall for an empty page is placed anyway.
        if (!bezZlomu && m_neco && m_y + h > m_mez + 1e-6) {
            novaStranka();
            prvky = pripravit(p, sirka, h);   // [Page] has changed
        }
        vlozit(prvky, x, st().okrajHorni + m_y);
        m_y += h;
        if (!bezZlomu) m_neco = true;
        // Aggregates held by this band restart after it prints.
        vynulovat(p);
        return true;
    }

    bool tisk(const Pas& p)
    {
        // Any open column row is closed first, so full-width bands start below it.
        ukoncitRadekSloupcu();
        return umistit(p, st().sirkaTisku(), st().okrajLevy);
    }

    void tiskDat(const Pas& p)
    {
        if (st().sloupce <= 1) {
            if (tisk(p)) {
                zapocitatRadek(p);
                nasbirat(p);
            }
            return;
        }
        // With several columns, bands sit side by side, and a page break is checked only at the
        // first column. For example, with w 60 and a gap of 5, column 2 starts at the left margin
        // + 130.
        if (!viditelny(p)) return;
        const double w = st().sirkaSloupce();
        double h = 0;
        QVector<PrvekStranky> prvky = pripravit(p, w, h);
        if (m_sloupec == 0 && m_neco && m_y + h > m_mez + 1e-6) {
            novaStranka();
            prvky = pripravit(p, w, h);
        }
        vlozit(prvky, st().okrajLevy + m_sloupec * (w + st().mezeraSloupcu), st().okrajHorni + m_y);
        m_neco = true;
        m_vyskaRadku = std::max(m_vyskaRadku, h);
        // The row closes after its last column.
        if (++m_sloupec >= st().sloupce) ukoncitRadekSloupcu();
        vynulovat(p);
        zapocitatRadek(p);
        nasbirat(p);
    }

    // A master data row placed: counted on the page it went to.
    void zapocitatRadek(const Pas& p)
    {
        // The row is counted on the last page, the one it landed on after any break.
        if (p.typ == TypPasu::MasterData) ++m_vystup.stranky.last().radkuMaster;
    }

    void vlozit(QVector<PrvekStranky>& prvky, double x, double y)
    {
        auto& cil = m_vystup.stranky.last().prvky;
        // Each call gets a new umisteni, which the outline uses to group one band's items. The
        // items move from band-relative to page millimetres.
        ++m_umisteni;
        for (PrvekStranky& pr : prvky) {
            pr.mm.translate(x, y);
            pr.umisteni = m_umisteni;
            cil.append(std::move(pr));
        }
    }

    void tiskBloku(const Blok& b)
    {
        const Pas& p = *b.data;
        ZdrojDat* z = m_d.dataset(p.dataset);
        if (!z) chybaPasu(p, QStringLiteral("dataset „%1“ neexistuje (sestava má: %2)").arg(p.dataset, jmenaDatasetu()));
        // A detail is read again for every row of its master.
        if (!z->master().isEmpty()) m_otevrene.remove(z);
        otevritJednou(z);
        const int n = z->pocet();
        if (n <= 0) {
            // Without rows only a band that asks for it prints its headers
            // and footers (an invoice without rows still shows its totals).
            if (p.tiskPrazdneho) {
                // Sums over the band exist, empty, even though no row was collected.
                for (const Uzel* u : m_sledovane.value(p.nazev.toLower()))
                    if (!m_agregaty.contains(u)) m_agregaty[u] = Agregat{};
                const int radekPred = m_radekPasu;
                m_radekPasu = 0;
                for (const Pas* h : b.hlavicky) tisk(*h);
                for (const Pas* f : b.paticky) tisk(*f);
                m_radekPasu = radekPred;
            }
            return;
        }
        // The repeated headers are trimmed back to this count at the end, so this block's repeated
        // headers stop repeating after it.
        const int opakovanychPred = int(m_opakovane.size());
        const int radekPred = m_radekPasu;
        m_radky[z] = 0;
        for (const Pas* h : b.hlavicky) {
            m_radekPasu = 1;
            tisk(*h);
            if (h->opakovat) m_opakovane.append(h);
        }
        const int g = int(b.skupiny.size());
        QVector<QVariant> hodnoty(g);
        QVector<int> opakovanaSkupina(g, -1);   // index in m_opakovane of a repeated group header
        for (int i = 0; i < n; ++i) {
            m_radky[z] = i;
            m_radekPasu = i + 1;
            // A band asking for a new page gets one before each row except the first, and only
            // when the page already has content.
            if (p.novaStranka && i > 0 && m_neco) {
                ukoncitRadekSloupcu();
                novaStranka();
            }
            // zmena becomes the outermost group whose condition changed, and is 0 on the first
            // row. For example, for groups Country and City, going from rows (CZ, Brno) to (CZ,
            // Praha) gives 1, so only the City footer and header print.
            int zmena = g;
            QVector<QVariant> nove(g);
            for (int k = 0; k < g; ++k) {
                try {
                    m_objekt = nullptr;
                    nove[k] = vyhodnotit(*b.skupiny[k]->podminkaVyraz, *this);
                } catch (const ChybaVyrazu& e) {
                    chybaPasu(*b.skupiny[k], QStringLiteral("condition: %1").arg(e.zprava()));
                }
                if (zmena == g && (i == 0 || porovnat(nove[k], hodnoty[k]) != 0)) zmena = k;
            }
            if (i > 0 && zmena < g) {
                // Footers are evaluated on the previous row, so they show the values of the group
                // they close.
                m_radky[z] = i - 1;
                m_radekPasu = i;
                zavritSkupiny(b, zmena, opakovanaSkupina);
                m_radky[z] = i;
                m_radekPasu = i + 1;
            }
            for (int k = zmena; k < g; ++k) {
                hodnoty[k] = nove[k];
                tisk(*b.skupiny[k]);
                if (b.skupiny[k]->opakovat) {
                    // The position is remembered so that closing the group truncates m_opakovane
                    // back to it.
                    opakovanaSkupina[k] = int(m_opakovane.size());
                    m_opakovane.append(b.skupiny[k]);
                }
            }
            tiskDat(p);
            for (Blok* d : b.deti) {
                tiskBloku(*d);
                // The row and line counter are restored after each child, since the child's rows
                // change them.
                m_radky[z] = i;
                m_radekPasu = i + 1;
            }
        }
        // The final group footers and footers see the last row.
        m_radky[z] = n - 1;
        zavritSkupiny(b, 0, opakovanaSkupina);
        for (const Pas* f : b.paticky) tisk(*f);
        m_opakovane.resize(opakovanychPred);
        m_radekPasu = radekPred;
    }

    // Group footers from the innermost group down to `od`.
    void zavritSkupiny(const Blok& b, int od, QVector<int>& opakovanaSkupina)
    {
        // Groups close from the innermost outward, and each closed repeated header is dropped from
        // the repeat list.
        for (int k = int(b.skupiny.size()) - 1; k >= od; --k) {
            if (b.skupinovePaticky[k]) tisk(*b.skupinovePaticky[k]);
            if (opakovanaSkupina[k] >= 0) {
                m_opakovane.resize(opakovanaSkupina[k]);
                opakovanaSkupina[k] = -1;
            }
        }
    }

    // Evaluates a band's objects at a width: the items relative to the band and
    // its height, grown by stretching texts.
    QVector<PrvekStranky> pripravit(const Pas& p, double sirka, double& vyska)
    {
        Q_UNUSED(sirka);
        QVector<PrvekStranky> prvky;
        prvky.reserve(p.objekty.size());
        // The band starts at its template height; only stretching texts can grow it.
        vyska = p.vyska;
        bool roztazeno = false;
        QVector<double> narust;   // growth of each item's own text
        for (const Objekt& o : p.objekty) {
            // The object and band are recorded for the evaluation context while their expressions
            // run.
            m_objekt = &o;
            m_pas = &p;
            try {
                if (o.viditelnostVyraz) {
                    m_zdroj = o.viditelnost;
                    if (!jePravda(vyhodnotit(*o.viditelnostVyraz, *this))) continue;
                }
                PrvekStranky pr;
                pr.objekt = &o;
                pr.pas = &p;
                pr.mm = QRectF(o.x, o.y, o.sirka, o.vyska);
                double roste = 0;
                switch (o.druh) {
                case DruhObjektu::Text:
                    pr.text = textObjektu(o, true, &pr.hodnota);
                    // Shrinking takes precedence over stretching, and stretching only ever grows a
                    // text, never shrinks it.
                    if (o.zmensit) {
                        const double v = velikostVejdeSe(o, pr.text);
                        if (v < o.pismo.velikost) pr.velikostPisma = v;
                    } else if (o.roztahovat) {
                        const double potreba = vyskaTextu(o, pr.text, o.sirka);
                        if (potreba > o.vyska) {
                            roste = potreba - o.vyska;
                            roztazeno = true;
                        }
                    }
                    break;
                case DruhObjektu::Obrazek: {
                    // The picture's path comes from its text without formatting. Images are cached
                    // by path, so a logo repeated on every row is loaded once.
                    const QString cesta = textObjektu(o, false).trimmed();
                    if (cesta.isEmpty()) continue;
                    auto it = m_obrazky.find(cesta);
                    if (it == m_obrazky.end()) it = m_obrazky.insert(cesta, QImage(cesta));
                    if (it->isNull()) continue;   // a missing logo leaves its place empty
                    pr.obrazek = *it;
                    break;
                }
                case DruhObjektu::CarovyKod: {
                    const QString data = textObjektu(o, false).trimmed();
                    if (data.isEmpty()) continue;
                    // The cache key joins the code type, the text flag and the data. The cache is
                    // emptied when it passes 2000 entries.
                    const QString klic = QStringLiteral("%1|%2|%3").arg(int(o.typKodu)).arg(o.textKodu).arg(data);
                    auto it = m_kody.find(klic);
                    if (it == m_kody.end()) {
                        if (m_kody.size() > 2000) m_kody.clear();
                        it = m_kody.insert(klic, vytvoritKod(o.typKodu, data, o.textKodu));
                    }
                    pr.kod = *it;
                    break;
                }
                case DruhObjektu::Cara:
                case DruhObjektu::Obdelnik:
                    break;
                }
                prvky.append(std::move(pr));
                narust.append(roste);
            } catch (const ChybaVyrazu& e) {
                chybaObjektu(o, p, e.zprava());
            } catch (const ChybaKodu& e) {
                chybaObjektu(o, p, e.zprava(), false);
            } catch (const ChybaSablony&) {
                throw;
            } catch (const fb::ChybaDatabaze&) {
                throw;
            } catch (const std::exception& e) {
                chybaObjektu(o, p, QString::fromUtf8(e.what()));
            }
        }
        // For example, text A at y 0 with height 5 grows by 3. B at y 5 lies below A's bottom, so
        // it shifts by 3, while C at y 2 beside A stays put. The band grows by rust = 3, so 10
        // becomes 13.
        if (roztazeno) {
            // Objects below a grown text move down by its growth (and by what
            // moved that text); the band grows by the largest shift plus growth.
            const int n = int(prvky.size());
            QVector<int> poradi(n);
            for (int i = 0; i < n; ++i) poradi[i] = i;
            std::stable_sort(poradi.begin(), poradi.end(),
                             [&](int a, int b) { return prvky[a].objekt->y < prvky[b].objekt->y; });
            QVector<double> posun(n, 0);
            double rust = 0;
            for (int a = 0; a < n; ++a) {
                const int j = poradi[a];
                const Objekt& oj = *prvky[j].objekt;
                for (int b = 0; b < a; ++b) {
                    const int i = poradi[b];
                    const Objekt& oi = *prvky[i].objekt;
                    // Only an item that ends above the top of another pushes it down; items side
                    // by side do not.
                    if (narust[i] + posun[i] > 0 && oi.y + oi.vyska <= oj.y + 1e-6)
                        posun[j] = std::max(posun[j], posun[i] + narust[i]);
                }
                rust = std::max(rust, posun[j] + narust[j]);
            }
            vyska = p.vyska + rust;
            for (int j = 0; j < n; ++j) {
                PrvekStranky& pr = prvky[j];
                pr.mm.translate(0, posun[j]);
                // Stretching texts reach down to the grown band's bottom, keeping their gap.
                if (pr.objekt->druh == DruhObjektu::Text && pr.objekt->roztahovat)
                    pr.mm.setHeight(pr.objekt->vyska + rust - posun[j]);
            }
        }
        m_objekt = nullptr;
        return prvky;
    }

    // The expression source is added to the message only when the error came from evaluating it.
    [[noreturn]] void chybaObjektu(const Objekt& o, const Pas& p, const QString& co, bool sVyrazem = true)
    {
        QString zprava = QStringLiteral("Řádek %1: objekt „%2“ v pásu „%3“: %4").arg(o.radek).arg(o.nazev, p.nazev, co);
        if (sVyrazem && !m_zdroj.isEmpty()) zprava += QStringLiteral(" ve výrazu [%1]").arg(m_zdroj);
        throw ChybaSablony(zprava);
    }

    // hodnota, when given, takes the value of a text that is one number or
    // date and nothing else.
    QString textObjektu(const Objekt& o, bool sFormatem, QVariant* hodnota = nullptr)
    {
        // A single literal part is returned as it is. A single expression also reports its value
        // through hodnota. sFormatem picks the object's format; without it the plain display is
        // used, as for picture paths and barcode data.
        if (o.casti.size() == 1 && !o.casti[0].vyraz) return o.casti[0].text;
        if (hodnota && o.casti.size() == 1) {
            m_zdroj = o.casti[0].text;
            const QVariant v = vyhodnotit(*o.casti[0].vyraz, *this);
            m_zdroj.clear();
            const int typ = v.metaType().id();
            if (jeCislo(v) || typ == QMetaType::QDate || typ == QMetaType::QDateTime) *hodnota = v;
            return sFormatem ? formatovat(v, o.format) : zobrazit(v);
        }
        QString out;
        for (const CastTextu& c : o.casti) {
            if (!c.vyraz) {
                out += c.text;
                continue;
            }
            m_zdroj = c.text;
            const QVariant v = vyhodnotit(*c.vyraz, *this);
            out += sFormatem ? formatovat(v, o.format) : zobrazit(v);
        }
        m_zdroj.clear();
        return out;
    }

    Sestava::Data& m_d;
    std::shared_ptr<const Sablona> m_s;
    std::vector<Rozvrh> m_rozvrhy;
    const Rozvrh* m_r = nullptr;
    Vystup m_vystup;
    // TotalPages reads this value; it stays 0 during the first pass.
    int m_celkemStran = 0;
    // The placement counter runs across the whole pass, so placement numbers are unique across the
    // report.
    int m_umisteni = 0;

    // m_y is measured from the top margin; m_mez is its limit above the page footers.
    double m_y = 0, m_mez = 0;
    int m_sloupec = 0;
    double m_vyskaRadku = 0;
    // m_neco is true once a band that can break pages has printed on the current page.
    bool m_neco = false;
    bool m_prvniStrankaSablony = true;
    // Headers repeated after each page break; blocks and groups push onto it and truncate it.
    QVector<const Pas*> m_opakovane;

    // The current row of each dataset, read by field lookups.
    QHash<ZdrojDat*, int> m_radky;
    QSet<ZdrojDat*> m_otevrene;
    // m_radekPasu is the 1-based row that LINE reports.
    int m_radekPasu = 0;

    QHash<QString, QVector<const Uzel*>> m_sledovane;     // data band → aggregates fed by it
    QHash<const Pas*, QVector<const Uzel*>> m_vlastnene;  // band → aggregates reset after it prints
    QHash<const Uzel*, Agregat> m_agregaty;

    QHash<QString, UzelPtr> m_promenne;
    int m_hloubka = 0;
    QHash<QString, QImage> m_obrazky;
    QHash<QString, std::shared_ptr<const SymbolKodu>> m_kody;

    const Objekt* m_objekt = nullptr;
    const Pas* m_pas = nullptr;
    // m_zdroj is the source text of the expression being evaluated, used in error messages.
    QString m_zdroj;
};

} // namespace

// This builds the band structure and checks aggregate references without any data, throwing the
// same errors that layout would.
void overitStrukturu(const Sablona& sablona)
{
    for (const Stranka& st : sablona.stranky) {
        Rozvrh r;
        sestavitRozvrh(st, r);
    }
    Sestava::Data prazdna;
    Sazec(prazdna, std::make_shared<const Sablona>(sablona)).pripravitAgregaty();
}

Vystup rozvrhnout(Sestava::Data& data, const Sablona& sablona)
{
    // The template is copied into a shared pointer that the output keeps, so item pointers stay
    // valid after the caller changes its own template.
    return Sazec(data, std::make_shared<const Sablona>(sablona)).spustit();
}

} // namespace sestavy
