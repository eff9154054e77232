/*
 * Reads a report template from XML into a Sablona and writes a Sablona back to XML. Reading runs
 * nacistSablonu, then nacistStranku for each <Page>, nacistPas for each <Band> and nacistObjekt
 * for each object; each step builds a Prvek that refuses unknown attributes and parses typed
 * values with defaults. The first problem throws ChybaSablony carrying the XML line number.
 * Writing goes through the small Zapis writer, and most flags and styles are written only when
 * they differ from the reading defaults, so reading fills them back in. The band-type and
 * barcode-type name tables serve both directions.
 */
#include "reports/engine/Sablona.h"

#include "reports/engine/Sestava.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QSet>

namespace sestavy {

namespace {

// Pairs a band type with its XML name; the table below is searched both when reading a band's type
// and in jmenoTypuPasu.
struct TypPopis {
    TypPasu typ;
    const char* jmeno;
};
// Each type appears once, so a lookup finds at most one entry. Reading matches these names
// case-sensitively.
const TypPopis typyPasu[] = {
    {TypPasu::ReportTitle, "ReportTitle"}, {TypPasu::PageHeader, "PageHeader"},
    {TypPasu::Header, "Header"},           {TypPasu::GroupHeader, "GroupHeader"},
    {TypPasu::MasterData, "MasterData"},   {TypPasu::DetailData, "DetailData"},
    {TypPasu::GroupFooter, "GroupFooter"}, {TypPasu::Footer, "Footer"},
    {TypPasu::PageFooter, "PageFooter"},   {TypPasu::ReportSummary, "ReportSummary"},
};

struct KodPopis {
    TypKodu typ;
    const char* jmeno;
};
// Reading matches these names case-insensitively; writing uses the spelling given here, so "ean13"
// is written back as "EAN13".
const KodPopis typyKodu[] = {
    {TypKodu::Ean13, "EAN13"}, {TypKodu::Gs1_128, "GS1-128"}, {TypKodu::Code128, "Code128"}, {TypKodu::Qr, "QR"},
};

struct Format {
    const char* jmeno;
    double sirka, vyska;
};
// Portrait sizes in millimetres; nacistStranku swaps them for landscape.
const Format formaty[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"A3", 297, 420}, {"Letter", 215.9, 279.4}};

// Every parse error goes through here, so each message starts with the XML line. Being noreturn
// lets callers such as logicka and vyraz end without a return after calling it.
[[noreturn]] void chyba(int radek, const QString& co)
{
    throw ChybaSablony(QStringLiteral("Řádek %1: %2").arg(radek).arg(co));
}

// Reads the attributes of one element and refuses those it does not know.
class Prvek {
public:
    // The attribute check is exact and case-sensitive: <Band Height="5"> fails because "Height" is
    // not in the list. It runs in the constructor, so every later read assumes only known
    // attributes.
    Prvek(const QDomElement& e, QStringList povolene) : m_e(e)
    {
        const QDomNamedNodeMap a = e.attributes();
        for (int i = 0; i < a.count(); ++i) {
            const QString jmeno = a.item(i).nodeName();
            if (!povolene.contains(jmeno))
                chyba(radek(), QStringLiteral("prvek <%1> nezná atribut „%2“").arg(e.tagName(), jmeno));
        }
    }
    // The line number QDomDocument recorded while parsing; used in every error message.
    int radek() const { return m_e.lineNumber(); }
    bool ma(const QString& a) const { return m_e.hasAttribute(a); }
    QString text(const QString& a, const QString& vychozi = {}) const
    {
        return m_e.hasAttribute(a) ? m_e.attribute(a) : vychozi;
    }
    // Missing gives the default, but a present empty or non-numeric value is an error. A decimal
    // comma is accepted: " 12,5 " is trimmed and becomes "12.5", then 12.5.
    double cislo(const QString& a, double vychozi) const
    {
        if (!m_e.hasAttribute(a)) return vychozi;
        QString t = m_e.attribute(a).trimmed();
        t.replace(u',', u'.');
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok) chyba(radek(), QStringLiteral("atribut „%1“ musí být číslo, ne „%2“").arg(a, m_e.attribute(a)));
        return v;
    }
    // Zero passes; only negatives are refused. Callers that need a positive value check that
    // separately.
    double kladne(const QString& a, double vychozi) const
    {
        const double v = cislo(a, vychozi);
        if (v < 0) chyba(radek(), QStringLiteral("atribut „%1“ nesmí být záporný").arg(a));
        return v;
    }
    // Case-insensitive: "TRUE", "1" and "ano" read as true; "false", "0" and "ne" read as false.
    // Any other present value, including an empty one, is an error.
    bool logicka(const QString& a, bool vychozi) const
    {
        if (!m_e.hasAttribute(a)) return vychozi;
        const QString t = m_e.attribute(a).trimmed().toLower();
        if (t == u"true" || t == u"1" || t == u"ano") return true;
        if (t == u"false" || t == u"0" || t == u"ne") return false;
        chyba(radek(), QStringLiteral("atribut „%1“ musí být true nebo false, ne „%2“").arg(a, m_e.attribute(a)));
    }
    // An empty value or "none" yields an invalid QColor, meaning no colour; the writer's barva
    // turns an invalid colour back into "none". Other values go to QColor::fromString, e.g.
    // "#ff0000" or a named colour.
    QColor barva(const QString& a, const QColor& vychozi) const
    {
        if (!m_e.hasAttribute(a)) return vychozi;
        const QString t = m_e.attribute(a).trimmed();
        if (t.isEmpty() || t == u"none") return QColor();
        const QColor c = QColor::fromString(t);
        if (!c.isValid()) chyba(radek(), QStringLiteral("atribut „%1“: neznámá barva „%2“").arg(a, t));
        return c;
    }
    // An absent or blank attribute gives nullptr, so callers test the pointer to learn whether an
    // expression was given. Parse errors are rethrown with the attribute name and the element's
    // line.
    UzelPtr vyraz(const QString& a) const
    {
        if (!m_e.hasAttribute(a) || m_e.attribute(a).trimmed().isEmpty()) return nullptr;
        try {
            return rozebratVyraz(m_e.attribute(a));
        } catch (const ChybaVyrazu& e) {
            chyba(radek(), QStringLiteral("atribut „%1“: %2").arg(a, e.zprava()));
        }
    }

private:
    QDomElement m_e;
};

// Only text content is allowed; the first child element is an error. The result is the element's
// concatenated text.
QString obsahPrvku(const QDomElement& e)
{
    for (QDomElement d = e.firstChildElement(); !d.isNull(); d = d.nextSiblingElement())
        chyba(d.lineNumber(), QStringLiteral("prvek <%1> nemůže obsahovat <%2>").arg(e.tagName(), d.tagName()));
    return e.text();
}

// Attributes every object kind accepts, whatever its tag.
const QStringList spolecne = {"name", "x", "y", "width", "height", "visible"};

// The tag picks the kind and extends the allowed attributes before Prvek checks them; Text and
// Memo both give a text object. An unknown tag is refused before any attribute is read.
Objekt nacistObjekt(const QDomElement& e)
{
    Objekt o;
    const QString tag = e.tagName();
    QStringList povolene = spolecne;
    if (tag == u"Text" || tag == u"Memo") {
        o.druh = DruhObjektu::Text;
        povolene << "font" << "size" << "bold" << "italic" << "underline" << "color" << "align" << "valign"
                 << "wrap" << "stretch" << "shrink" << "format" << "frame" << "frameWidth" << "frameColor" << "fill";
    } else if (tag == u"Line") {
        o.druh = DruhObjektu::Cara;
        povolene << "lineWidth" << "color";
    } else if (tag == u"Rectangle") {
        o.druh = DruhObjektu::Obdelnik;
        povolene << "lineWidth" << "color" << "fill";
    } else if (tag == u"Picture") {
        o.druh = DruhObjektu::Obrazek;
        povolene << "keepAspect";
    } else if (tag == u"Barcode") {
        o.druh = DruhObjektu::CarovyKod;
        povolene << "type" << "text";
    } else {
        chyba(e.lineNumber(), QStringLiteral("neznámý objekt <%1> (Text, Line, Rectangle, Picture, Barcode)").arg(tag));
    }
    const Prvek p(e, povolene);
    o.radek = p.radek();
    o.nazev = p.text("name");
    o.x = p.cislo("x", 0);
    o.y = p.cislo("y", 0);
    o.sirka = p.kladne("width", 0);
    o.vyska = p.kladne("height", 0);
    o.viditelnost = p.text("visible");
    o.viditelnostVyraz = p.vyraz("visible");
    // The content is read and parsed by rozebratText for every kind, not only text objects, so a
    // broken embedded expression fails at load time.
    o.obsah = obsahPrvku(e);
    // Lines and rectangles may have a zero size, e.g. a horizontal line with height 0; every other
    // kind needs both width and height above zero.
    if (o.druh != DruhObjektu::Cara && o.druh != DruhObjektu::Obdelnik && (o.sirka <= 0 || o.vyska <= 0))
        chyba(o.radek, QStringLiteral("objekt <%1> potřebuje kladnou šířku a výšku").arg(tag));
    try {
        o.casti = rozebratText(o.obsah);
    } catch (const ChybaVyrazu& ch) {
        chyba(o.radek, ch.zprava());
    }
    switch (o.druh) {
    case DruhObjektu::Text: {
        // The default family comes from the Objekt's own initial value.
        o.pismo.rodina = p.text("font", o.pismo.rodina);
        // kladne lets 0 through, so a zero size is refused on the next line.
        o.pismo.velikost = p.kladne("size", o.pismo.velikost);
        if (o.pismo.velikost <= 0) chyba(o.radek, QStringLiteral("velikost písma musí být kladná"));
        o.pismo.tucne = p.logicka("bold", false);
        o.pismo.kurziva = p.logicka("italic", false);
        o.pismo.podtrzene = p.logicka("underline", false);
        o.barvaTextu = p.barva("color", Qt::black);
        const QString h = p.text("align", "left");
        if (h == u"left") o.zarovnani = VodorovneZarovnani::Vlevo;
        else if (h == u"center") o.zarovnani = VodorovneZarovnani::Stred;
        else if (h == u"right") o.zarovnani = VodorovneZarovnani::Vpravo;
        else if (h == u"justify") o.zarovnani = VodorovneZarovnani::DoBloku;
        else chyba(o.radek, QStringLiteral("align musí být left, center, right nebo justify, ne „%1“").arg(h));
        const QString v = p.text("valign", "top");
        if (v == u"top") o.svisle = SvisleZarovnani::Nahore;
        else if (v == u"center") o.svisle = SvisleZarovnani::Stred;
        else if (v == u"bottom") o.svisle = SvisleZarovnani::Dole;
        else chyba(o.radek, QStringLiteral("valign musí být top, center nebo bottom, ne „%1“").arg(v));
        o.zalamovat = p.logicka("wrap", true);
        o.roztahovat = p.logicka("stretch", false);
        o.zmensit = p.logicka("shrink", false);
        o.format = p.text("format");
        // Accepts "all", "none", empty, or a comma list such as "left, bottom", which sets two
        // sides. A side named twice does no harm.
        const QString ram = p.text("frame", "none").trimmed();
        if (ram == u"all") {
            o.ramLevy = o.ramHorni = o.ramPravy = o.ramDolni = true;
        } else if (ram != u"none" && !ram.isEmpty()) {
            for (const QString& s : ram.split(u',')) {
                const QString t = s.trimmed();
                if (t == u"left") o.ramLevy = true;
                else if (t == u"top") o.ramHorni = true;
                else if (t == u"right") o.ramPravy = true;
                else if (t == u"bottom") o.ramDolni = true;
                else chyba(o.radek, QStringLiteral("frame: neznámá strana „%1“ (all, none, left, top, right, bottom)").arg(t));
            }
        }
        o.tloustka = p.kladne("frameWidth", 0.2);
        o.barvaCary = p.barva("frameColor", Qt::black);
        o.vypln = p.barva("fill", QColor());
        break;
    }
    case DruhObjektu::Cara:
        o.tloustka = p.kladne("lineWidth", 0.2);
        o.barvaCary = p.barva("color", Qt::black);
        break;
    case DruhObjektu::Obdelnik:
        o.tloustka = p.kladne("lineWidth", 0.2);
        o.barvaCary = p.barva("color", Qt::black);
        o.vypln = p.barva("fill", QColor());
        // Rectangles are always framed on all four sides; there is no frame attribute for them.
        o.ramLevy = o.ramHorni = o.ramPravy = o.ramDolni = true;
        break;
    case DruhObjektu::Obrazek:
        o.zachovatPomer = p.logicka("keepAspect", true);
        break;
    case DruhObjektu::CarovyKod: {
        // Defaults to EAN13. The loop does not stop on a match, but the names are distinct, so at
        // most one entry matches.
        const QString t = p.text("type", "EAN13");
        bool nalezen = false;
        for (const auto& k : typyKodu)
            if (t.compare(QLatin1String(k.jmeno), Qt::CaseInsensitive) == 0) { o.typKodu = k.typ; nalezen = true; }
        if (!nalezen) chyba(o.radek, QStringLiteral("neznámý typ čárového kódu „%1“ (EAN13, GS1-128, Code128, QR)").arg(t));
        o.textKodu = p.logicka("text", true);
        break;
    }
    }
    return o;
}

// Rules: MasterData and DetailData need a dataset and all other types must not have one;
// printIfEmpty belongs to data bands only; GroupHeader needs a non-blank condition.
Pas nacistPas(const QDomElement& e)
{
    const Prvek p(e, {"type", "name", "height", "dataset", "condition", "visible", "of", "newPage", "repeat", "firstPage", "printIfEmpty"});
    Pas pas;
    pas.radek = p.radek();
    const QString typ = p.text("type");
    bool nalezen = false;
    // Band type names are matched case-sensitively, unlike page sizes and barcode types.
    for (const auto& t : typyPasu)
        if (typ == QLatin1String(t.jmeno)) { pas.typ = t.typ; nalezen = true; }
    if (!nalezen) chyba(pas.radek, QStringLiteral("neznámý typ pásu „%1“").arg(typ));
    pas.nazev = p.text("name");
    // A band height of 0 is accepted.
    pas.vyska = p.kladne("height", 0);
    pas.dataset = p.text("dataset");
    pas.podminka = p.text("condition");
    pas.podminkaVyraz = p.vyraz("condition");
    pas.viditelnost = p.text("visible");
    pas.viditelnostVyraz = p.vyraz("visible");
    pas.patri = p.text("of");
    pas.novaStranka = p.logicka("newPage", false);
    pas.opakovat = p.logicka("repeat", false);
    pas.naPrvniStrance = p.logicka("firstPage", true);
    pas.tiskPrazdneho = p.logicka("printIfEmpty", false);
    const bool datovy = pas.typ == TypPasu::MasterData || pas.typ == TypPasu::DetailData;
    if (datovy && pas.dataset.isEmpty())
        chyba(pas.radek, QStringLiteral("pás %1 potřebuje atribut dataset").arg(typ));
    if (!datovy && !pas.dataset.isEmpty())
        chyba(pas.radek, QStringLiteral("pás %1 nemá dataset").arg(typ));
    if (!datovy && pas.tiskPrazdneho)
        chyba(pas.radek, QStringLiteral("atribut printIfEmpty patří jen pásu s datasetem"));
    if (pas.typ == TypPasu::GroupHeader && !pas.podminkaVyraz)
        chyba(pas.radek, QStringLiteral("pás GroupHeader potřebuje atribut condition"));
    // Every child element is read as an object. An unnamed object is named from its tag and
    // 1-based position, e.g. a third child <Text> becomes "Text3". Object names are not checked
    // for duplicates.
    for (QDomElement o = e.firstChildElement(); !o.isNull(); o = o.nextSiblingElement()) {
        pas.objekty.append(nacistObjekt(o));
        if (pas.objekty.last().nazev.isEmpty())
            pas.objekty.last().nazev = QStringLiteral("%1%2").arg(o.tagName()).arg(pas.objekty.size());
    }
    return pas;
}

// Reads the paper, margins and column layout, then the bands. Size and orientation are settled
// before the margins, because the area check needs the final width and height.
Stranka nacistStranku(const QDomElement& e)
{
    const Prvek p(e, {"size", "orientation", "width", "height", "margins", "marginLeft", "marginTop",
                      "marginRight", "marginBottom", "columns", "columnGap", "rowGap"});
    Stranka s;
    s.radek = p.radek();
    s.format = p.text("size", "A4");
    bool znamy = false;
    // Matching is case-insensitive, and the canonical spelling is stored, so "a4" becomes "A4".
    for (const auto& f : formaty) {
        if (s.format.compare(QLatin1String(f.jmeno), Qt::CaseInsensitive) == 0) {
            s.format = QLatin1String(f.jmeno);
            s.sirka = f.sirka;
            s.vyska = f.vyska;
            znamy = true;
        }
    }
    // "custom" must be spelled exactly in lowercase; "Custom" is reported as an unknown format.
    if (!znamy && s.format != u"custom")
        chyba(s.radek, QStringLiteral("neznámý formát stránky „%1“ (A4, A5, A3, Letter, custom)").arg(s.format));
    if (s.format == u"custom" && (!p.ma("width") || !p.ma("height")))
        chyba(s.radek, QStringLiteral("stránka custom potřebuje width a height"));
    const QString orientace = p.text("orientation", "portrait");
    if (orientace != u"portrait" && orientace != u"landscape")
        chyba(s.radek, QStringLiteral("orientation musí být portrait nebo landscape"));
    s.naSirku = orientace == u"landscape";
    // width and height are read only for custom pages; a named format that has them is an error.
    if (s.format == u"custom") {
        s.sirka = p.kladne("width", 0);
        s.vyska = p.kladne("height", 0);
    } else if (p.ma("width") || p.ma("height")) {
        chyba(s.radek, QStringLiteral("width a height patří jen ke stránce size=\"custom\""));
    }
    // A4 landscape becomes 297×210. A custom page already given wider than tall, e.g. 300×200,
    // stays as it is.
    if (s.naSirku && s.sirka < s.vyska) std::swap(s.sirka, s.vyska);
    // margins sets all four sides at once (default 10); each marginLeft/Top/Right/Bottom overrides
    // its own side.
    const double okraje = p.kladne("margins", 10);
    s.okrajLevy = p.kladne("marginLeft", okraje);
    s.okrajHorni = p.kladne("marginTop", okraje);
    s.okrajPravy = p.kladne("marginRight", okraje);
    s.okrajDolni = p.kladne("marginBottom", okraje);
    // The value is truncated to int, so "2.7" gives 2 columns; the allowed range is 1 to 50.
    s.sloupce = int(p.cislo("columns", 1));
    if (s.sloupce < 1 || s.sloupce > 50) chyba(s.radek, QStringLiteral("columns musí být 1 až 50"));
    s.mezeraSloupcu = p.kladne("columnGap", 0);
    s.mezeraRadku = p.kladne("rowGap", 0);
    // The derived print width, print height and column width must all be positive after margins
    // and gaps.
    if (s.sirkaTisku() <= 0 || s.vyskaTisku() <= 0 || s.sirkaSloupce() <= 0)
        chyba(s.radek, QStringLiteral("okraje a mezery nenechávají na stránce žádné místo"));
    for (QDomElement b = e.firstChildElement(); !b.isNull(); b = b.nextSiblingElement()) {
        if (b.tagName() != u"Band") chyba(b.lineNumber(), QStringLiteral("stránka obsahuje jen pásy <Band>, ne <%1>").arg(b.tagName()));
        s.pasy.append(nacistPas(b));
    }
    // Band names are unique within the template page; unnamed bands get one.
    QSet<QString> jmena;
    // Names are unique case-insensitively within the page. An unnamed band gets its type name plus
    // its 1-based position, e.g. a second band of type MasterData becomes "MasterData2". A
    // generated name that clashes with an explicit one is reported as a duplicate.
    for (int i = 0; i < s.pasy.size(); ++i) {
        Pas& pas = s.pasy[i];
        if (pas.nazev.isEmpty()) pas.nazev = QStringLiteral("%1%2").arg(jmenoTypuPasu(pas.typ)).arg(i + 1);
        if (jmena.contains(pas.nazev.toLower())) chyba(pas.radek, QStringLiteral("pás „%1“ je definován dvakrát").arg(pas.nazev));
        jmena.insert(pas.nazev.toLower());
    }
    return s;
}

} // namespace

// Returns an empty string for a type missing from the table.
QString jmenoTypuPasu(TypPasu typ)
{
    for (const auto& t : typyPasu)
        if (t.typ == typ) return QLatin1String(t.jmeno);
    return {};
}

// Blank input is refused before parsing. XML syntax errors report line and column. The root must
// be <Report>, whose only attribute is name, holding <Variables> and <Page> elements in any order
// and at least one page.
Sablona nacistSablonu(const QByteArray& xml)
{
    QDomDocument doc;
    QString zprava;
    int radek = 0, sloupec = 0;
    if (xml.trimmed().isEmpty()) throw ChybaSablony(QStringLiteral("Šablona je prázdná."));
    if (!doc.setContent(xml, &zprava, &radek, &sloupec))
        throw ChybaSablony(QStringLiteral("Řádek %1, sloupec %2: chybné XML: %3").arg(radek).arg(sloupec).arg(zprava));
    const QDomElement koren = doc.documentElement();
    if (koren.tagName() != u"Report")
        chyba(koren.lineNumber(), QStringLiteral("šablona musí začínat prvkem <Report>, ne <%1>").arg(koren.tagName()));
    const Prvek p(koren, {"name"});
    Sablona s;
    s.nazev = p.text("name");
    for (QDomElement e = koren.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == u"Variables") {
            // A temporary Prvek with an empty list only serves to refuse any attribute on
            // <Variables>.
            Prvek(e, {});
            for (QDomElement k = e.firstChildElement(); !k.isNull(); k = k.nextSiblingElement()) {
                if (k.tagName() != u"Category") chyba(k.lineNumber(), QStringLiteral("v <Variables> jsou jen prvky <Category>"));
                const Prvek pk(k, {"name"});
                KategorieSablony kat;
                kat.nazev = pk.text("name");
                for (QDomElement v = k.firstChildElement(); !v.isNull(); v = v.nextSiblingElement()) {
                    if (v.tagName() != u"Variable") chyba(v.lineNumber(), QStringLiteral("v <Category> jsou jen prvky <Variable>"));
                    const Prvek pv(v, {"name"});
                    // The name comes from the attribute and the expression from the element's
                    // text.
                    PromennaSablony pr{pv.text("name"), obsahPrvku(v)};
                    if (pr.jmeno.trimmed().isEmpty()) chyba(pv.radek(), QStringLiteral("proměnná potřebuje jméno"));
                    // The expression is parsed only to check it; the result is discarded. An empty
                    // expression is allowed.
                    if (!pr.vyraz.trimmed().isEmpty()) {
                        try {
                            rozebratVyraz(pr.vyraz);
                        } catch (const ChybaVyrazu& ch) {
                            chyba(pv.radek(), QStringLiteral("proměnná „%1“: %2").arg(pr.jmeno, ch.zprava()));
                        }
                    }
                    kat.promenne.append(pr);
                }
                s.kategorie.append(kat);
            }
        } else if (e.tagName() == u"Page") {
            s.stranky.append(nacistStranku(e));
        } else {
            chyba(e.lineNumber(), QStringLiteral("neznámý prvek <%1> (Variables, Page)").arg(e.tagName()));
        }
    }
    if (s.stranky.isEmpty()) chyba(koren.lineNumber(), QStringLiteral("šablona nemá žádnou stránku <Page>"));
    return s;
}

namespace {

// A small XML writer that keeps the template readable: double quotes stay as
// they are in texts, and an attribute holding them is quoted with apostrophes.
class Zapis {
public:
    // The header is written by hand; writeEndDocument adds nothing.
    void writeStartDocument() { m_out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"); }
    void writeEndDocument() {}
    // A pending start tag is first closed with ">" and a newline. The new tag is indented two
    // spaces per level and left open, so writeAttribute can append to it until the next write. The
    // parent is marked as having child elements.
    void writeStartElement(const QString& jmeno)
    {
        zavritZacatek(false);
        m_out += QString(m_hloubka * 2, u' ') + u'<' + jmeno;
        m_otevrene.append(jmeno);
        m_otevrenyZacatek = true;
        m_maDeti.append(false);
        if (m_maDeti.size() > 1) m_maDeti[m_maDeti.size() - 2] = true;
        ++m_hloubka;
    }
    // Only valid while a start tag is open, since it appends straight to the output. The
    // characters & and < are escaped, and a newline becomes "&#10;" so it survives reading. A
    // value holding " but no ' is quoted with apostrophes, e.g. name='a"b'; with both kinds of
    // quote, " becomes &quot; and double quotes are used.
    void writeAttribute(const QString& jmeno, const QString& hodnota)
    {
        QString h = hodnota;
        h.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'\n', QStringLiteral("&#10;"));
        QChar uvozovka = u'"';
        if (h.contains(u'"')) {
            if (h.contains(u'\'')) h.replace(u'"', QStringLiteral("&quot;"));
            else uvozovka = u'\'';
        }
        m_out += u' ' + jmeno + u'=' + uvozovka + h + uvozovka;
    }
    // Closes the start tag with ">" and no newline, so the text follows the tag directly. m_text
    // then stops the end tag from being indented.
    void writeCharacters(const QString& text)
    {
        zavritZacatek(true);
        QString t = text;
        m_out += t.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
        m_text = true;
    }
    // An element whose start tag is still open had no content and becomes self-closing "/>".
    // Otherwise the end tag is indented only when the element had child elements and no text.
    void writeEndElement()
    {
        --m_hloubka;
        const QString jmeno = m_otevrene.takeLast();
        const bool deti = m_maDeti.takeLast();
        if (m_otevrenyZacatek) {
            m_out += QStringLiteral("/>\n");
            m_otevrenyZacatek = false;
        } else {
            if (deti && !m_text) m_out += QString(m_hloubka * 2, u' ');
            m_out += QStringLiteral("</") + jmeno + QStringLiteral(">\n");
        }
        m_text = false;
    }
    QByteArray vysledek() const { return m_out.toUtf8(); }

private:
    // With text the tag closes without a newline; before a child element it ends the line.
    void zavritZacatek(bool text)
    {
        if (!m_otevrenyZacatek) return;
        m_out += text ? QStringLiteral(">") : QStringLiteral(">\n");
        m_otevrenyZacatek = false;
    }
    QString m_out;
    QStringList m_otevrene;
    QVector<bool> m_maDeti;
    bool m_otevrenyZacatek = false;
    bool m_text = false;
    int m_hloubka = 0;
};

// Up to 10 significant digits in 'g' form: 12.5 gives "12.5", 210 gives "210".
QString cislo(double v)
{
    return QString::number(v, 'g', 10);
}

// An invalid colour is written as "none", which reading turns back into an invalid colour. Opaque
// colours are written as #rrggbb, others as #aarrggbb.
QString barva(const QColor& c)
{
    if (!c.isValid()) return QStringLiteral("none");
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// The element name is looked up by DruhObjektu's integer value, so this table must follow the
// enum's order; the align arrays below depend on their enums the same way. Memo objects are
// written back as Text.
void zapsatObjekt(Zapis& w, const Objekt& o)
{
    static const char* jmena[] = {"Text", "Line", "Rectangle", "Picture", "Barcode"};
    w.writeStartElement(QLatin1String(jmena[int(o.druh)]));
    w.writeAttribute("name", o.nazev);
    w.writeAttribute("x", cislo(o.x));
    w.writeAttribute("y", cislo(o.y));
    w.writeAttribute("width", cislo(o.sirka));
    w.writeAttribute("height", cislo(o.vyska));
    if (!o.viditelnost.isEmpty()) w.writeAttribute("visible", o.viditelnost);
    switch (o.druh) {
    case DruhObjektu::Text: {
        w.writeAttribute("font", o.pismo.rodina);
        w.writeAttribute("size", cislo(o.pismo.velikost));
        if (o.pismo.tucne) w.writeAttribute("bold", "true");
        if (o.pismo.kurziva) w.writeAttribute("italic", "true");
        if (o.pismo.podtrzene) w.writeAttribute("underline", "true");
        // Colours, alignment and flags are written only when they differ from the defaults
        // nacistObjekt uses, which keeps the output short.
        if (o.barvaTextu != QColor(Qt::black)) w.writeAttribute("color", barva(o.barvaTextu));
        static const char* h[] = {"left", "center", "right", "justify"};
        static const char* v[] = {"top", "center", "bottom"};
        if (o.zarovnani != VodorovneZarovnani::Vlevo) w.writeAttribute("align", QLatin1String(h[int(o.zarovnani)]));
        if (o.svisle != SvisleZarovnani::Nahore) w.writeAttribute("valign", QLatin1String(v[int(o.svisle)]));
        if (!o.zalamovat) w.writeAttribute("wrap", "false");
        if (o.roztahovat) w.writeAttribute("stretch", "true");
        if (o.zmensit) w.writeAttribute("shrink", "true");
        if (!o.format.isEmpty()) w.writeAttribute("format", o.format);
        // The frame attributes are written only when some side is framed, so frameWidth is left
        // out for unframed text.
        if (o.maRamecek()) {
            QStringList strany;
            if (o.ramLevy) strany << "left";
            if (o.ramHorni) strany << "top";
            if (o.ramPravy) strany << "right";
            if (o.ramDolni) strany << "bottom";
            w.writeAttribute("frame", strany.size() == 4 ? QStringLiteral("all") : strany.join(u','));
            w.writeAttribute("frameWidth", cislo(o.tloustka));
            if (o.barvaCary != QColor(Qt::black)) w.writeAttribute("frameColor", barva(o.barvaCary));
        }
        if (o.vypln.isValid()) w.writeAttribute("fill", barva(o.vypln));
        break;
    }
    case DruhObjektu::Cara:
        w.writeAttribute("lineWidth", cislo(o.tloustka));
        if (o.barvaCary != QColor(Qt::black)) w.writeAttribute("color", barva(o.barvaCary));
        break;
    case DruhObjektu::Obdelnik:
        w.writeAttribute("lineWidth", cislo(o.tloustka));
        if (o.barvaCary != QColor(Qt::black)) w.writeAttribute("color", barva(o.barvaCary));
        if (o.vypln.isValid()) w.writeAttribute("fill", barva(o.vypln));
        break;
    case DruhObjektu::Obrazek:
        if (!o.zachovatPomer) w.writeAttribute("keepAspect", "false");
        break;
    case DruhObjektu::CarovyKod:
        for (const auto& k : typyKodu)
            if (k.typ == o.typKodu) w.writeAttribute("type", QLatin1String(k.jmeno));
        if (!o.textKodu) w.writeAttribute("text", "false");
        break;
    }
    // The content must come after all attributes, because writeCharacters closes the start tag.
    if (!o.obsah.isEmpty()) w.writeCharacters(o.obsah);
    w.writeEndElement();
}

} // namespace

// Writes the Report, then Variables only when there are categories, then each page with its bands
// and objects. Margins are always written as four separate sides, never as margins, and the size
// is always written.
QByteArray zapsatSablonu(const Sablona& s)
{
    Zapis w;
    w.writeStartDocument();
    w.writeStartElement("Report");
    if (!s.nazev.isEmpty()) w.writeAttribute("name", s.nazev);
    if (!s.kategorie.isEmpty()) {
        w.writeStartElement("Variables");
        for (const auto& k : s.kategorie) {
            w.writeStartElement("Category");
            w.writeAttribute("name", k.nazev);
            for (const auto& v : k.promenne) {
                w.writeStartElement("Variable");
                w.writeAttribute("name", v.jmeno);
                // Called even for an empty expression, which gives a start tag and end tag with
                // nothing between them.
                w.writeCharacters(v.vyraz);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    for (const Stranka& st : s.stranky) {
        w.writeStartElement("Page");
        w.writeAttribute("size", st.format);
        if (st.naSirku) w.writeAttribute("orientation", "landscape");
        if (st.format == u"custom") {
            w.writeAttribute("width", cislo(st.sirka));
            w.writeAttribute("height", cislo(st.vyska));
        }
        w.writeAttribute("marginLeft", cislo(st.okrajLevy));
        w.writeAttribute("marginTop", cislo(st.okrajHorni));
        w.writeAttribute("marginRight", cislo(st.okrajPravy));
        w.writeAttribute("marginBottom", cislo(st.okrajDolni));
        if (st.sloupce != 1) w.writeAttribute("columns", QString::number(st.sloupce));
        if (st.mezeraSloupcu != 0) w.writeAttribute("columnGap", cislo(st.mezeraSloupcu));
        if (st.mezeraRadku != 0) w.writeAttribute("rowGap", cislo(st.mezeraRadku));
        for (const Pas& p : st.pasy) {
            w.writeStartElement("Band");
            w.writeAttribute("type", jmenoTypuPasu(p.typ));
            w.writeAttribute("name", p.nazev);
            // Name and height are always written; reading gives every band a name, so the name is
            // never empty here.
            w.writeAttribute("height", cislo(p.vyska));
            if (!p.dataset.isEmpty()) w.writeAttribute("dataset", p.dataset);
            if (!p.podminka.isEmpty()) w.writeAttribute("condition", p.podminka);
            if (!p.viditelnost.isEmpty()) w.writeAttribute("visible", p.viditelnost);
            if (!p.patri.isEmpty()) w.writeAttribute("of", p.patri);
            if (p.novaStranka) w.writeAttribute("newPage", "true");
            if (p.opakovat) w.writeAttribute("repeat", "true");
            if (!p.naPrvniStrance) w.writeAttribute("firstPage", "false");
            if (p.tiskPrazdneho) w.writeAttribute("printIfEmpty", "true");
            for (const Objekt& o : p.objekty) zapsatObjekt(w, o);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return w.vysledek();
}

} // namespace sestavy
