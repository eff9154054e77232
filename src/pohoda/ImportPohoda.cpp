/*
 * Reads Pohoda XML exports (stock cards, receipts, issues, issued invoices) into in-memory tables,
 * then replaces the database's import tables with them. A Ctenar streams one file with
 * QXmlStreamReader, finds the list element below the rsp:responsePack root, and walks each
 * document against a Strom of expected paths, calling back for header fields and for each item's
 * start, fields and end. nacistKarty and nacistPohyby keep the first value of each field and turn
 * it into KartaPohoda or PohybPohoda rows; lines that cannot be read are collected as text notes.
 * ImportPohoda::KompletniImport reads the configured files in a fixed order and records in
 * m_neuplne the files read only in part. ZpracovatZaznamy asks for confirmation when that list is
 * not empty and then calls ZapsatDoDatabaze, which deletes and refills both tables through stored
 * procedures in one transaction.
 */
#include "ImportPohoda.h"

#include "data/fb/Fb.h"
#include "session/ChybovyHandler.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "session/Verze.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <array>

namespace pohoda {

namespace {

// ---------------------------------------------------------------- namespaces

// The namespaces are recognised by the schema file their URI ends with, so a
// package of another schema version folder still reads.
enum Ns : quint8 { NsJiny, NsRsp, NsLst, NsLStk, NsStk, NsPri, NsVyd, NsInv, NsTyp, NsPocet };

// prefix is the short name used in this file's path strings; schema is the file name a namespace
// URI must end with to count as this namespace.
struct PopisNs {
    const char* prefix;
    const char* schema;
};
// Indexed by Ns, so the entries must stay in the enum's order; entry 0 (NsJiny) is never matched
// because both lookups start at index 1.
const std::array<PopisNs, NsPocet> kNs = {{
    {"", ""},
    {"rsp", "response.xsd"},
    {"lst", "list.xsd"},
    {"lStk", "list_stock.xsd"},
    {"stk", "stock.xsd"},
    {"pri", "prijemka.xsd"},
    {"vyd", "vydejka.xsd"},
    {"inv", "invoice.xsd"},
    {"typ", "type.xsd"},
}};
// Prepended to a schema file name by NamespacePohoda to give a full namespace URI.
const char* const kNsZaklad = "http://www.stormware.cz/schema/version_2/";

// Linear search over the known prefixes; an unknown prefix, including the empty one, throws
// std::logic_error instead of mapping to NsJiny.
Ns nsPrefixu(QStringView prefix)
{
    for (int i = 1; i < NsPocet; ++i)
        if (prefix == QLatin1String(kNs[i].prefix)) return Ns(i);
    throw std::logic_error("unknown namespace prefix");
}

// Only the text after the last '/' matters, compared case-insensitively: a URI ending in
// "/stock.xsd" maps to NsStk whatever folder precedes it. Unknown or empty URIs give NsJiny, which
// no tree node carries, so such elements are always skipped.
Ns nsUri(QStringView uri)
{
    const int lomitko = uri.lastIndexOf(u'/');
    const QStringView soubor = lomitko >= 0 ? uri.mid(lomitko + 1) : uri;
    for (int i = 1; i < NsPocet; ++i)
        if (soubor.compare(QLatin1String(kNs[i].schema), Qt::CaseInsensitive) == 0) return Ns(i);
    return NsJiny;
}

// ---------------------------------------------------------------- paths

// The paths of one kind of document as a tree of names from the document
// element down. A leaf names a field; an item node starts an item whose
// paths continue below it.
struct Uzel {
    Ns ns = NsJiny;
    QString jmeno;
    // Index into the field enum of the document kind; -1 means the node only leads to deeper
    // nodes.
    int pole = -1;
    // Set on the node where an item begins, so cistDoklad routes fields below it to the item
    // callbacks.
    bool polozka = false;
    // Indices into Strom::m_uzly, not pointers, so growing the vector does not invalidate them.
    std::vector<int> deti;
};

class Strom {
public:
    // Node 0 is an empty root standing for the document element; every path is added below it or
    // below a node returned by pridat.
    Strom() { m_uzly.push_back({}); }
    // Adds a path "a:x/b:y" below node `od`; the last node gets the field.
    int pridat(int od, const char* cesta, int pole = -1)
    {
        int u = od;
        // Each part must be "prefix:name" with a prefix nsPrefixu knows; the path strings in this
        // file all follow that form.
        const QStringList casti = QString::fromLatin1(cesta).split(u'/');
        for (const QString& c : casti) {
            const int dvojtecka = c.indexOf(u':');
            const Ns ns = nsPrefixu(QStringView(c).left(dvojtecka));
            const QString jmeno = c.mid(dvojtecka + 1);
            int nalez = -1;
            // An existing child with the same namespace and name is reused, so
            // "pri:prijemkaHeader/pri:date" and "pri:prijemkaHeader/pri:text" share one
            // prijemkaHeader node.
            for (int d : m_uzly[u].deti)
                if (m_uzly[d].ns == ns && m_uzly[d].jmeno == jmeno) nalez = d;
            if (nalez < 0) {
                m_uzly.push_back({ns, jmeno, -1, false, {}});
                nalez = int(m_uzly.size()) - 1;
                m_uzly[u].deti.push_back(nalez);
            }
            u = nalez;
        }
        // The field is set only when given, so adding a path without a field never clears one set
        // earlier; the returned last node lets callers hang item paths below it.
        if (pole >= 0) m_uzly[u].pole = pole;
        return u;
    }
    Uzel& uzel(int i) { return m_uzly[i]; }
    // Returns -1 when no child matches; cistDoklad then skips that element with all its content.
    int dite(int u, Ns ns, QStringView jmeno) const
    {
        for (int d : m_uzly[u].deti)
            if (m_uzly[d].ns == ns && m_uzly[d].jmeno == jmeno) return d;
        return -1;
    }

private:
    std::vector<Uzel> m_uzly;
};

// Header fields of a document (the card's fields for a stock card).
enum PoleHlavicky { HDatum, HCislo, HPartner, HIco, HText, HPocet };
// Each enum indexes both the per-field value arrays and the string arrays in PopisDruhu and
// kPoleKaret, so the orders must match.
enum PoleKarty { KId, KNazev, KMj, KObjem, KSklad, KKod, KPocet };
enum PolePolozky { PText, PMnozstvi, PMj, PSklad, PIdKarty, PId, PPocet };

// seznam is the path from the root to the list element; hlavicka paths are relative to a document
// element, polozky leads to an item element, and polozka paths are relative to that item.
struct PopisDruhu {
    DruhDokladuPohoda druh;
    const char* seznam;   // below the root element
    const char* hlavicka[HPocet];
    const char* polozky;
    const char* polozka[PPocet];
};

const PopisDruhu kPrijemky = {
    DruhDokladuPohoda::Prijemka,
    "rsp:responsePackItem/lst:listPrijemka",
    {"pri:prijemkaHeader/pri:date", "pri:prijemkaHeader/pri:number/typ:numberRequested",
     "pri:prijemkaHeader/pri:partnerIdentity/typ:address/typ:company",
     "pri:prijemkaHeader/pri:partnerIdentity/typ:address/typ:ico", "pri:prijemkaHeader/pri:text"},
    "pri:prijemkaDetail/pri:prijemkaItem",
    {"pri:text", "pri:quantity", "pri:unit", "pri:stockItem/typ:store/typ:ids", "pri:stockItem/typ:stockItem/typ:id",
     "pri:id"},
};
const PopisDruhu kVydejky = {
    DruhDokladuPohoda::Vydejka,
    "rsp:responsePackItem/lst:listVydejka",
    {"vyd:vydejkaHeader/vyd:date", "vyd:vydejkaHeader/vyd:number/typ:numberRequested",
     "vyd:vydejkaHeader/vyd:partnerIdentity/typ:address/typ:company",
     "vyd:vydejkaHeader/vyd:partnerIdentity/typ:address/typ:ico", "vyd:vydejkaHeader/vyd:text"},
    "vyd:vydejkaDetail/vyd:vydejkaItem",
    {"vyd:text", "vyd:quantity", "vyd:unit", "vyd:stockItem/typ:store/typ:ids", "vyd:stockItem/typ:stockItem/typ:id",
     "vyd:id"},
};
// Issued invoices use the same layout as receipts and issues, only with the inv: namespace.
const PopisDruhu kFaktury = {
    DruhDokladuPohoda::FakturaVydana,
    "rsp:responsePackItem/lst:listInvoice",
    {"inv:invoiceHeader/inv:date", "inv:invoiceHeader/inv:number/typ:numberRequested",
     "inv:invoiceHeader/inv:partnerIdentity/typ:address/typ:company",
     "inv:invoiceHeader/inv:partnerIdentity/typ:address/typ:ico", "inv:invoiceHeader/inv:text"},
    "inv:invoiceDetail/inv:invoiceItem",
    {"inv:text", "inv:quantity", "inv:unit", "inv:stockItem/typ:store/typ:ids", "inv:stockItem/typ:stockItem/typ:id",
     "inv:id"},
};
// Stock cards have header fields only; nacistKarty adds no item node to their tree.
const char* const kSeznamKaret = "rsp:responsePackItem/lStk:listStock";
const char* const kPoleKaret[KPocet] = {
    "stk:stockHeader/stk:id",      "stk:stockHeader/stk:name", "stk:stockHeader/stk:unit",
    "stk:stockHeader/stk:volume",  "stk:stockHeader/stk:storage/typ:ids", "stk:stockHeader/stk:code",
};

// Field sizes.
constexpr int kDelkaNazev = 60, kDelkaMj = 5, kDelkaSklad = 40, kDelkaKod = 20, kDelkaCislo = 30, kDelkaIco = 10,
              kDelkaText = 60;

// Cuts to at most delka characters: a 65-character name with kDelkaNazev 60 keeps its first 60.
QString orizni(const QString& s, int delka) { return s.size() > delka ? s.left(delka) : s; }

// Surrounding whitespace is ignored; empty text, non-numeric text or a value out of qint32 range
// give nullopt, which callers use to drop a card or item.
std::optional<qint32> celeCislo(const QString& s)
{
    bool ok = false;
    const qint32 x = QStringView(s).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return x;
}

// Gives nullopt on failure; callers check the trimmed text themselves to tell an empty value from
// a bad one.
std::optional<Decimal> desetinne(const QString& s) { return Decimal::parse(s, 4); }

// Repeated short texts (units, stores, item names) share one copy.
class Zasobnik {
public:
    // Returns a stored copy so equal texts share one QString buffer; an empty input returns a null
    // string, and a repeat of the previous text is answered without a hash lookup.
    QString operator()(const QString& s)
    {
        if (s.isEmpty()) return QString();
        if (s == m_posledni) return m_posledni;
        auto it = m_texty.constFind(s);
        if (it != m_texty.cend()) return m_posledni = *it;
        if (m_texty.size() < 100000) m_texty.insert(s, s);   // a file of all different texts gains nothing
        return m_posledni = s;
    }

private:
    QHash<QString, QString> m_texty;
    QString m_posledni;
};

// ---------------------------------------------------------------- the reader

class Ctenar {
public:
    Ctenar(const QString& cesta, const PrubehCteni& prubeh) : m_soubor(cesta), m_prubeh(prubeh)
    {
        // A file that cannot be opened throws ChybaSouboruPohoda with the system's reason.
        if (!m_soubor.open(QIODevice::ReadOnly))
            throw ChybaSouboruPohoda(QStringLiteral("Soubor %1 nelze otevřít: %2").arg(cesta, m_soubor.errorString()));
        // Kept for the progress callback, which reports the read position against this size.
        m_velikost = m_soubor.size();
        m_r.setDevice(&m_soubor);
    }

    // The namespace of the current element. A package uses a handful of
    // URIs; each is recognised once.
    Ns ns()
    {
        // Lookups compare against URIs already seen; only the first 64 are cached, after that
        // nsUri runs each time with the same result.
        const QStringView uri = m_r.namespaceUri();
        for (const auto& [u, n] : m_znameUri)
            if (uri == u) return n;
        const Ns n = nsUri(uri);
        if (m_znameUri.size() < 64) m_znameUri.emplace_back(uri.toString(), n);
        return n;
    }

    // Moves to the list element of the path below the root; false when the
    // file has none.
    bool najitSeznam(const char* cesta)
    {
        // The first start element must be rsp:responsePack; an empty file first gets kontrola so a
        // parser error throws instead of returning false.
        if (!m_r.readNextStartElement()) {
            kontrola();
            return false;
        }
        if (ns() != NsRsp || m_r.name() != QLatin1String("responsePack")) return false;
        // For each path part, siblings are read and skipped whole until one matches; only the
        // first match at each level is entered, so for kSeznamKaret the list must be inside the
        // first rsp:responsePackItem.
        for (const QString& c : QString::fromLatin1(cesta).split(u'/')) {
            const int d = c.indexOf(u':');
            const Ns hledanyNs = nsPrefixu(QStringView(c).left(d));
            const QString jmeno = c.mid(d + 1);
            bool nalez = false;
            while (m_r.readNextStartElement()) {
                if (ns() == hledanyNs && m_r.name() == jmeno) {
                    nalez = true;
                    break;
                }
                m_r.skipCurrentElement();
            }
            // Checked before returning false so a malformed file throws with line and column
            // rather than looking like the wrong kind of export.
            kontrola();
            if (!nalez) return false;
        }
        return true;
    }

    // The next document element of the list; false at the list's end.
    bool dalsiDoklad()
    {
        // Reads the next child of the list element whatever its name; at the list's end tag it
        // returns false. Progress is reported once per document, not per element.
        const bool je = m_r.readNextStartElement();
        kontrola();
        if (je && m_prubeh) m_prubeh(m_soubor.pos(), m_velikost);
        return je;
    }

    // Reads the document the reader stands on. hlavicka(pole, text) for each
    // field found first time, zacatekPolozky() / polePolozky(pole, text) /
    // konecPolozky() for items.
    template <class FHlav, class FZac, class FPol, class FKon>
    void cistDoklad(Strom& strom, FHlav hlavicka, FZac zacatek, FPol polePolozky, FKon konec)
    {
        // The stack holds tree nodes, starting with the root for the document element the reader
        // stands on; the loop ends when that element's end tag pops the root.
        m_zasobnik.clear();
        m_zasobnik.push_back(0);
        // Items are only recognised at one depth at a time, so an item node nested inside another
        // item would not be reported separately.
        int vPolozce = 0;   // depth of the item node on the stack, 0 outside
        while (!m_zasobnik.empty()) {
            const auto t = m_r.readNext();
            if (t == QXmlStreamReader::StartElement) {
                // Unknown elements are skipped with skipCurrentElement, which also consumes their
                // end tag, so no EndElement arrives for a node that was never pushed.
                const int u = strom.dite(m_zasobnik.back(), ns(), m_r.name());
                if (u < 0) {
                    m_r.skipCurrentElement();
                    continue;
                }
                Uzel& n = strom.uzel(u);
                // A field node without children is read as its whole text, child elements' text
                // included; readElementText leaves the reader on its end tag, so it is not pushed
                // either.
                if (n.pole >= 0 && n.deti.empty()) {
                    const QString text = m_r.readElementText(QXmlStreamReader::IncludeChildElements);
                    if (vPolozce) polePolozky(n.pole, text);
                    else hlavicka(n.pole, text);
                    continue;
                }
                m_zasobnik.push_back(u);
                if (n.polozka) {
                    // Records the stack size: for "pri:prijemkaDetail/pri:prijemkaItem" the root
                    // gives 1, the detail 2 and the item 3, so the end tag seen at size 3 ends the
                    // item.
                    vPolozce = int(m_zasobnik.size());
                    zacatek();
                }
            } else if (t == QXmlStreamReader::EndElement) {
                if (vPolozce == int(m_zasobnik.size())) {
                    vPolozce = 0;
                    konec();
                }
                m_zasobnik.pop_back();
            } else if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument) {
                kontrola();
                throw ChybaSouboruPohoda(QStringLiteral("Soubor %1 končí uprostřed dokladu").arg(m_soubor.fileName()));
            }
        }
    }

    void kontrola()
    {
        // Throws with the file name, line, column and the reader's message; it does nothing while
        // the reader has no error.
        if (m_r.hasError())
            throw ChybaSouboruPohoda(QStringLiteral("Soubor %1, řádek %2, sloupec %3: %4")
                                         .arg(m_soubor.fileName())
                                         .arg(m_r.lineNumber())
                                         .arg(m_r.columnNumber())
                                         .arg(m_r.errorString()));
    }

private:
    QFile m_soubor;
    PrubehCteni m_prubeh;
    qint64 m_velikost = 0;
    QXmlStreamReader m_r;
    // Pairs of URI text and its namespace, filled by ns().
    std::vector<std::pair<QString, Ns>> m_znameUri;
    // Cleared and reused by each cistDoklad call.
    std::vector<int> m_zasobnik;
};

// Returned rather than thrown so callers write "throw chybiSeznam(...)".
ChybaSouboruPohoda chybiSeznam(const QString& cesta, const char* seznam)
{
    return ChybaSouboruPohoda(
        QStringLiteral("Soubor %1 není exportem očekávaného druhu (chybí %2)").arg(cesta, QLatin1String(seznam)));
}

// Appends to karty and returns the number of cards added; a card without an integer id is dropped
// without a note, and only the first occurrence of each field counts.
int nacistKarty(const QString& cesta, std::deque<KartaPohoda>& karty, const PrubehCteni& prubeh,
                QStringList* nenactene)
{
    Ctenar c(cesta, prubeh);
    if (!c.najitSeznam(kSeznamKaret)) throw chybiSeznam(cesta, kSeznamKaret);
    Strom strom;
    for (int i = 0; i < KPocet; ++i) strom.pridat(0, kPoleKaret[i], i);
    int pocet = 0;
    std::array<QString, KPocet> h;
    std::array<bool, KPocet> mame{};
    while (c.dalsiDoklad()) {
        // Cleared per card so a card lacking a field does not inherit the previous card's value.
        mame.fill(false);
        for (QString& s : h) s.clear();
        c.cistDoklad(
            strom,
            [&](int pole, const QString& text) {
                if (!mame[pole]) {
                    h[pole] = text;
                    mame[pole] = true;
                }
            },
            [] {}, [](int, const QString&) {}, [] {});
        const auto id = celeCislo(h[KId]);
        if (!id) continue;   // POHODA_KARTA is keyed by the id
        KartaPohoda k;
        k.IdStockItem = *id;
        k.NazevSkladPolozka = orizni(h[KNazev], kDelkaNazev);
        k.Mj = orizni(h[KMj], kDelkaMj);
        k.Objem = desetinne(h[KObjem]);
        // An empty volume is silently absent; only non-empty text that fails to parse gets a note,
        // and the card is still kept.
        if (!k.Objem && !h[KObjem].trimmed().isEmpty() && nenactene)
            *nenactene << QStringLiteral("%1 - skladová karta %2 „%3“: objem „%4“ není číslo, karta je načtena bez objemu")
                              .arg(cesta)
                              .arg(*id)
                              .arg(h[KNazev].trimmed(), h[KObjem].trimmed());
        k.SkladNazev = orizni(h[KSklad], kDelkaSklad);
        k.CarovyKod = orizni(h[KKod], kDelkaKod);
        // The card code is filled from the same barcode text.
        k.KodKarta = k.CarovyKod;
        karty.push_back(std::move(k));
        ++pocet;
    }
    return pocet;
}

// Appends rows to radky and returns how many; header fields and the items of each document are
// collected first, then turned into rows once the document is read.
int nacistPohyby(const PopisDruhu& popis, const QString& cesta, RadkyPohybu& radky,
                 const PrubehCteni& prubeh, QStringList* nenactene)
{
    Ctenar c(cesta, prubeh);
    if (!c.najitSeznam(popis.seznam)) throw chybiSeznam(cesta, popis.seznam);
    Strom strom;
    for (int i = 0; i < HPocet; ++i) strom.pridat(0, popis.hlavicka[i], i);
    const int uzelPolozky = strom.pridat(0, popis.polozky);
    strom.uzel(uzelPolozky).polozka = true;
    for (int i = 0; i < PPocet; ++i) strom.pridat(uzelPolozky, popis.polozka[i], i);

    // A separate pool per column keeps the previous-text shortcut effective for each column's runs
    // of equal values.
    Zasobnik nazvy, jednotky, sklady;
    int pocet = 0;
    std::array<QString, HPocet> h;
    std::array<bool, HPocet> mameH{};
    using Polozka = std::array<QString, PPocet>;
    std::vector<Polozka> polozky;
    std::array<bool, PPocet> mameP{};
    while (c.dalsiDoklad()) {
        mameH.fill(false);
        for (QString& s : h) s.clear();
        polozky.clear();
        c.cistDoklad(
            strom,
            [&](int pole, const QString& text) {
                if (!mameH[pole]) {
                    h[pole] = text;
                    mameH[pole] = true;
                }
            },
            [&] {
                // Each item starts with fresh flags so the first occurrence of a field wins within
                // that item only.
                polozky.emplace_back();
                mameP.fill(false);
            },
            [&](int pole, const QString& text) {
                if (!mameP[pole]) {
                    polozky.back()[pole] = text;
                    mameP[pole] = true;
                }
            },
            [] {});
        // The document's values, one copy for all its items.
        std::shared_ptr<DokladPohoda> doklad;
        for (const Polozka& p : polozky) {
            const auto idKarty = celeCislo(p[PIdKarty]);
            if (!idKarty) continue;   // a text line, a line without a stock card
            const std::optional<Decimal> mnozstvi = desetinne(p[PMnozstvi]);
            if (!mnozstvi) {
                // Stored without its quantity it would count as nothing.
                if (nenactene)
                    *nenactene << QStringLiteral("%1 - doklad %2, položka „%3“ (id %4): množství „%5“ není číslo, "
                                                 "položka nebyla načtena")
                                      .arg(cesta, h[HCislo].trimmed(), p[PText].trimmed(), p[PId].trimmed(),
                                           p[PMnozstvi].trimmed());
                continue;
            }
            // The header is built only when the first usable item is found, so a document whose
            // items are all dropped produces no rows; all its rows then share this one object.
            if (!doklad) {
                doklad = std::make_shared<DokladPohoda>();
                doklad->Druh = popis.druh;
                // Text that is not a valid date gives a null QDate, written later as NULL.
                doklad->DatumDoklad = DatumDokladu(h[HDatum]);
                doklad->CisloDoklad = orizni(h[HCislo], kDelkaCislo);
                doklad->NazevDodOdb = orizni(h[HPartner], kDelkaNazev);
                doklad->ICO = orizni(h[HIco], kDelkaIco);
                doklad->PriText = orizni(h[HText], kDelkaText);
                // Uses the full header text, before trimming to kDelkaText.
                doklad->DrPoh = DruhPohybu(h[HText]);
            }
            PohybPohoda& r = radky.emplace_back();
            r.doklad = doklad;
            r.ID = celeCislo(p[PId]);
            r.NazevSkladPolozka = nazvy(orizni(p[PText], kDelkaNazev));
            r.MnozstviPolozek = mnozstvi;
            r.Mj = jednotky(orizni(p[PMj], kDelkaMj));
            r.SkladNazev = sklady(orizni(p[PSklad], kDelkaSklad));
            r.IdStockItem = *idKarty;
            ++pocet;
        }
    }
    return pocet;
}

} // namespace

// NacistSoubor only appends to these tables, so they hold everything read since the last call
// here.
void TabulkyPohoda::vyprazdnit()
{
    MemTaSklKarty.clear();
    MemTaPrijemky.clear();
    MemTaVydejky.clear();
}

// "stk" gives kNsZaklad followed by "stock.xsd"; an unknown prefix throws std::logic_error from
// nsPrefixu.
QString NamespacePohoda(const QString& prefix)
{
    return QLatin1String(kNsZaklad) + QLatin1String(kNs[nsPrefixu(prefix)].schema);
}

// Issued invoices go into MemTaVydejky with the issues, so ZapsatDoDatabaze writes them with the
// non-receipt flag. Returns the count of rows or cards read, 0 for an unhandled kind.
int NacistSoubor(DruhSouboru druh, const QString& cesta, TabulkyPohoda& t, const PrubehCteni& prubeh,
                 QStringList* nenactene)
{
    switch (druh) {
    case DruhSouboru::SkladoveKarty: return nacistKarty(cesta, t.MemTaSklKarty, prubeh, nenactene);
    case DruhSouboru::Prijemky: return nacistPohyby(kPrijemky, cesta, t.MemTaPrijemky, prubeh, nenactene);
    case DruhSouboru::Vydejky: return nacistPohyby(kVydejky, cesta, t.MemTaVydejky, prubeh, nenactene);
    case DruhSouboru::FakturyVydane: return nacistPohyby(kFaktury, cesta, t.MemTaVydejky, prubeh, nenactene);
    }
    return 0;
}

int DruhPohybu(const QString& textDokladu)
{
    // Returns 1 when the document text contains "Počáteční", otherwise 10.
    return textDokladu.contains(QStringLiteral("Počáteční")) ? 1 : 10;
}

// Reads digits at positions 0-3, 5-6 and 8-9 of a "YYYY-MM-DD" prefix; the separators and anything
// after the tenth character are not checked. A non-digit or an impossible date such as month 13
// gives a null QDate.
QDate DatumDokladu(const QString& text)
{
    if (text.size() < 10) return {};
    const QStringView s(text);
    auto cislo = [&](int od, int delka) {
        const QStringView c = s.mid(od, delka);
        for (QChar ch : c)
            if (!ch.isDigit()) return -1;
        return c.toInt();
    };
    const int rok = cislo(0, 4), mesic = cislo(5, 2), den = cislo(8, 2);
    if (rok < 0 || mesic < 0 || den < 0) return {};
    const QDate d(rok, mesic, den);
    return d.isValid() ? d : QDate();
}

// Negative times become 0 and digits are grouped by three from the right: 1234567 gets a space at
// index 4, then at 1, giving " 1 234 567 msec".
QString FormatCasu(qint64 msec)
{
    QString cislo = QString::number(msec < 0 ? 0 : msec);
    for (int i = cislo.size() - 3; i > 0; i -= 3) cislo.insert(i, u' ');
    return u' ' + cislo + QStringLiteral(" msec");
}

// ---------------------------------------------------------------- settings

namespace {
const char* const kSekce = "ImportPohoda";
}

// Creates the folder under the generic data location first, so a later write of the ini file has
// somewhere to go.
QString CestaNastaveniPohoda()
{
    const QString zaklad = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString slozka = zaklad + u'/' + QString::fromUtf8(kTitulAplikace);
    QDir().mkpath(slozka);
    return slozka + QStringLiteral("/Korbato-nastaveni.ini");
}

// Each of the five paths is read from the ImportPohoda section under the same key name
// UlozitSouboryPohoda writes.
SouboryPohoda NacistSouboryPohoda(const QString& ini)
{
    const IniSoubor f(ini);
    const QString s = QLatin1String(kSekce);
    SouboryPohoda v;
    v.SkladKarta = f.text(s, QStringLiteral("SkladKarta"));
    v.Prijemka = f.text(s, QStringLiteral("Prijemka"));
    v.Vydejka = f.text(s, QStringLiteral("Vydejka"));
    v.FakturaVydana = f.text(s, QStringLiteral("FakturaVydana"));
    v.FakturaVydana2 = f.text(s, QStringLiteral("FakturaVydana2"));
    return v;
}

void UlozitSouboryPohoda(const QString& ini, const SouboryPohoda& v)
{
    IniSoubor f(ini);
    const QString s = QLatin1String(kSekce);
    f.zapsat(s, QStringLiteral("SkladKarta"), v.SkladKarta);
    f.zapsat(s, QStringLiteral("Prijemka"), v.Prijemka);
    f.zapsat(s, QStringLiteral("Vydejka"), v.Vydejka);
    f.zapsat(s, QStringLiteral("FakturaVydana"), v.FakturaVydana);
    f.zapsat(s, QStringLiteral("FakturaVydana2"), v.FakturaVydana2);
}

// ---------------------------------------------------------------- step 2

namespace {

// Empty text is passed as a null QVariant so the procedure receives NULL instead of an empty
// string.
QVariant text(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
// A missing number is passed as a null QVariant, the same as empty text.
QVariant cislo(const std::optional<Decimal>& d) { return d ? QVariant::fromValue(*d) : QVariant(); }

// Parameter indices follow the placeholder order of POHODA_POHYBY_IU; every row must carry a
// doklad, which nacistPohyby always sets. Index 12 is 1 for receipts and 0 otherwise.
void zapsatPohyby(fb::Prikaz& p, const RadkyPohybu& radky, bool prijemka)
{
    for (const PohybPohoda& r : radky) {
        // A missing item id becomes NULL; the same value fills parameters 0 and 5.
        const QVariant id = r.ID ? QVariant(*r.ID) : QVariant();
        p.nastav(0, id);
        const DokladPohoda& d = *r.doklad;
        p.nastav(1, d.DatumDoklad.isValid() ? QVariant(d.DatumDoklad) : QVariant());
        p.nastav(2, text(r.NazevSkladPolozka));
        p.nastav(3, cislo(r.MnozstviPolozek));
        p.nastav(4, d.DrPoh);
        p.nastav(5, id);
        p.nastav(6, r.IdStockItem);
        p.nastav(7, text(r.Mj));
        p.nastav(8, text(d.NazevDodOdb));
        p.nastav(9, text(d.ICO));
        p.nastav(10, text(r.SkladNazev));
        p.nastav(11, text(d.PriText));
        p.nastav(12, prijemka ? 1 : 0);
        p.nastav(13, qint16(d.Druh));
        p.provest();
    }
}

} // namespace

// Each log line is timed with restart(), so it shows the time of its own step only; the last timed
// line is logged after commit and includes it.
void ZapsatDoDatabaze(fb::Spojeni& spojeni, const TabulkyPohoda& t, const std::function<void(const QString&)>& denik)
{
    QElapsedTimer stopky;
    stopky.start();
    auto zapis = [&](const QString& radek) {
        if (denik) denik(radek);
    };
    auto cas = [&] { return FormatCasu(stopky.restart()); };

    // Deletes and inserts in one transaction: a failure anywhere leaves the
    // previous import whole.
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
    {
        // Movements are deleted before cards, in this order.
        fb::Prikaz(tr, QStringLiteral("DELETE FROM POHODA_POHYBY")).provest();
        fb::Prikaz(tr, QStringLiteral("DELETE FROM POHODA_KARTA")).provest();
    }
    zapis(QStringLiteral("Čas odstranění starých záznamů %1").arg(cas()));
    {
        fb::Prikaz p(tr, QStringLiteral("EXECUTE PROCEDURE POHODA_KARTA_IU(:ID_KARTA, :NAZEV_POLOZKA, :OBJEM, "
                                        ":KOD_MJ, :CAROVY_KOD, :SKLAD_NAZEV)"));
        p.vycistitParametry();
        // One prepared call is executed once per card, with parameters set by position in the
        // placeholder order.
        for (const KartaPohoda& k : t.MemTaSklKarty) {
            p.nastav(0, k.IdStockItem);
            p.nastav(1, text(k.NazevSkladPolozka));
            p.nastav(2, cislo(k.Objem));
            p.nastav(3, text(k.Mj));
            p.nastav(4, text(k.CarovyKod));
            p.nastav(5, text(k.SkladNazev));
            p.provest();
        }
    }
    zapis(QStringLiteral("Čas zpracování skl. karet %1").arg(cas()));
    // The same call text serves receipts and issues; each block prepares its own statement from
    // it.
    const QString volani = QStringLiteral(
        "EXECUTE PROCEDURE POHODA_POHYBY_IU(:ID, :DOKLAD_DATUM, :NAZEV_POLOZKA, :MNOZSTVI, :DRPOH, :ID_DOKLAD, "
        ":ID_POLOZKA, :KOD_MJ, :DOD_ODB_NAZEV, :DOD_ODB_ICO, :SKLAD_NAZEV, :DOKLAD_TEXT, :JETO_PRIJEMKA, :DRUH_DOKLAD)");
    {
        fb::Prikaz p(tr, volani);
        p.vycistitParametry();
        zapsatPohyby(p, t.MemTaPrijemky, true);
    }
    zapis(QStringLiteral("Čas zpracování příjemek %1").arg(cas()));
    {
        fb::Prikaz p(tr, volani);
        p.vycistitParametry();
        zapsatPohyby(p, t.MemTaVydejky, false);
    }
    tr.commit();
    zapis(QStringLiteral("Čas zpracování výdejek a faktur %1").arg(cas()));
    zapis(QStringLiteral("Zpracování dat dokončeno "));
}

// ---------------------------------------------------------------- the two steps

void ImportPohoda::denik(const QString& radek)
{
    // Without a log callback the line is dropped.
    if (zapsatDoDeniku) zapsatDoDeniku(radek);
}

// Resets progress, reads one file into tabulky and logs the time taken. On any exception the notes
// gathered so far are logged, an error dialog is shown and the exception is rethrown to the
// caller.
void ImportPohoda::ImportSouboru(DruhSouboru druh, const QString& cesta)
{
    if (vynulovatPrubeh) vynulovatPrubeh();
    QElapsedTimer stopky;
    stopky.start();
    QStringList nenactene;
    try {
        NacistSoubor(druh, cesta, tabulky, prubeh, &nenactene);
    } catch (...) {
        for (const QString& r : nenactene) denik(r);
        dialogy().chyba(QString::fromUtf8(kTextChybaXml) + cesta, QStringLiteral("Chyba"));
        throw;
    }
    for (const QString& r : nenactene) denik(r);
    // A file is listed once as incomplete when any of its lines could not be read, even though
    // reading finished.
    if (!nenactene.isEmpty() && !m_neuplne.contains(cesta)) m_neuplne << cesta;
    const char* co = nullptr;
    switch (druh) {
    case DruhSouboru::SkladoveKarty: co = "%1 - čas zpracování sklad.karet %2"; break;
    case DruhSouboru::Prijemky: co = "%1 - čas zpracování příjemek %2"; break;
    case DruhSouboru::Vydejky: co = "%1 - čas zpracování výdejek %2"; break;
    case DruhSouboru::FakturyVydane: co = "%1 - čas zpracování vydaných faktur %2"; break;
    }
    denik(QString::fromUtf8(co).arg(cesta, FormatCasu(stopky.elapsed())));
}

// Disables commands, clears the log and the incomplete list, then reads the files in the order of
// kroky. Missing card, receipt and issue files are logged, missing invoice files are passed over
// silently. Returns true only when every existing file was read whole.
bool ImportPohoda::KompletniImport()
{
    if (povolitPrikazy) povolitPrikazy(false);
    if (vymazatDenik) vymazatDenik();
    m_neuplne.clear();
    struct Krok {
        DruhSouboru druh;
        QString cesta;
        const char* chybi;   // nullptr: a missing file is passed over
    };
    const Krok kroky[] = {
        {DruhSouboru::SkladoveKarty, soubory.SkladKarta, "Soubor skl. karet nebyl nalezen - %1  "},
        {DruhSouboru::Prijemky, soubory.Prijemka, "Soubor příjemek nebyl nalezen - %1  "},
        {DruhSouboru::Vydejky, soubory.Vydejka, "Soubor výdejek nebyl nalezen - %1  "},
        {DruhSouboru::FakturyVydane, soubory.FakturaVydana, nullptr},
        {DruhSouboru::FakturyVydane, soubory.FakturaVydana2, nullptr},
    };
    bool ok = true;
    for (const Krok& k : kroky) {
        if (!QFileInfo(k.cesta).isFile()) {
            if (k.chybi) denik(QString::fromUtf8(k.chybi).arg(k.cesta));
            continue;
        }
        // After the first failure each later existing file is logged and listed as incomplete
        // without being read.
        if (!ok) {
            // The step ended at a malformed file: the files after it stay unread.
            denik(QStringLiteral("%1 - nenačten, import byl přerušen").arg(k.cesta));
            if (!m_neuplne.contains(k.cesta)) m_neuplne << k.cesta;
            continue;
        }
        try {
            ImportSouboru(k.druh, k.cesta);
        } catch (...) {
            // Captured once so the same exception feeds both the log text and ZpracovatChybu.
            const std::exception_ptr e = std::current_exception();
            denik(QStringLiteral("%1 - import přerušen: %2").arg(k.cesta, TextChyby(e)));
            if (!m_neuplne.contains(k.cesta)) m_neuplne << k.cesta;
            ZpracovatChybu(e, QStringLiteral("FoPohodaSkladDataImport"),
                           QStringLiteral("Modul pro import dat z účetního systému Pohoda"));
            ok = false;
        }
    }
    if (!m_neuplne.isEmpty())
        denik(QStringLiteral("Import ze souborů nebyl úplný, neúplně načtené soubory: %1")
                  .arg(m_neuplne.join(QStringLiteral(", "))));
    // After a failure no summary dialog follows; the user has already seen the error dialog from
    // ImportSouboru.
    if (ok && m_neuplne.isEmpty())
        dialogy().informace(QStringLiteral("Import je dokončen, nyní můžete data zpracovat "), TitulekAplikace());
    else if (ok)
        dialogy().upozorneni(QStringLiteral("Import ze souborů nebyl úplný: některé položky se nepodařilo načíst "
                                            "(podrobnosti jsou v deníku importu).\r\n\r\nNeúplně načtené soubory:\r\n%1")
                                 .arg(m_neuplne.join(QStringLiteral("\r\n"))),
                             TitulekAplikace());
    if (povolitPrikazy) povolitPrikazy(true);
    return m_neuplne.isEmpty();
}

bool ImportPohoda::PotvrditZpracovani()
{
    // Nothing to confirm when every file was read whole; otherwise the user is asked with No as
    // the default answer.
    if (m_neuplne.isEmpty()) return true;
    const bool ano = dialogy().otazka(
        QStringLiteral("Import ze souborů nebyl úplný, tyto soubory se nenačetly celé:\r\n%1\r\n\r\n"
                       "Zpracováním se dosavadní záznamy v databázi nahradí jen tím, co se načetlo, a přehledy "
                       "skladových pohybů nebudou úplné. Přesto nahradit data v databázi?")
            .arg(m_neuplne.join(QStringLiteral("\r\n"))),
        TitulekAplikace(), Odpoved::Ne);
    denik(ano ? QStringLiteral("Zpracování neúplného importu potvrdil uživatel")
              : QStringLiteral("Zpracování zrušeno, data v databázi zůstala beze změny"));
    return ano;
}

// Returns false when the user declines, in which case nothing is written and commands are not
// toggled, or when writing fails.
bool ImportPohoda::ZpracovatZaznamy(fb::Spojeni& spojeni)
{
    if (!PotvrditZpracovani()) return false;
    if (povolitPrikazy) povolitPrikazy(false);
    bool ok = true;
    try {
        ZapsatDoDatabaze(spojeni, tabulky, [this](const QString& r) { denik(r); });
        dialogy().informace(QStringLiteral("Zpracování dat dokončeno, tisk sestav najdete v přehledech "),
                            TitulekAplikace());
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        // Logged after a failure inside ZapsatDoDatabaze, before the transaction's commit was
        // reached.
        denik(QStringLiteral("Zpracování dat se nezdařilo, v databázi zůstaly dosavadní záznamy"));
        ZpracovatChybu(e, QStringLiteral("FoPohodaSkladDataImport"),
                       QStringLiteral("Modul pro import dat z účetního systému Pohoda"));
        ok = false;
    }
    if (povolitPrikazy) povolitPrikazy(true);
    return ok;
}

} // namespace pohoda
