/*
 * Serves the preview around a laid-out report: it searches for text, builds an outline of group
 * headers, applies a page setup to a template, and saves and loads laid-out pages in a binary
 * file. Search and outline walk the output's page items; the outline also reads the template to
 * work out how group headers nest. The file holds the serialised template followed by every item,
 * each naming its object by page, band and object index in that template. Loading rebuilds the
 * template first and points the items back into it, so the write and read sides must keep the same
 * field order.
 */
#include "reports/engine/PripravenaSestava.h"

#include "data/Decimal.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <algorithm>

namespace sestavy {

// ---- find --------------------------------------------------------------------

QVector<NalezTextu> NajitText(const Vystup& v, const QString& text)
{
    QVector<NalezTextu> out;
    // The search text is trimmed, so an empty or whitespace-only search returns no hits.
    const QString hledany = text.trimmed();
    if (hledany.isEmpty()) return out;
    for (int s = 0; s < v.stranky.size(); ++s) {
        QVector<NalezTextu> strana;
        const auto& prvky = v.stranky[s].prvky;
        for (int i = 0; i < prvky.size(); ++i) {
            const PrvekStranky& pr = prvky[i];
            // Only text items count, matched as a case-insensitive substring of their laid-out
            // text.
            if (pr.objekt && pr.objekt->druh == DruhObjektu::Text && pr.text.contains(hledany, Qt::CaseInsensitive))
                strana.append({s, i, pr.mm});
        }
        // Each page is sorted on its own, so pages stay in order. Tops within 0.5 mm count as one
        // line and are ordered left to right; the sort is stable, so exact ties keep item order.
        std::stable_sort(strana.begin(), strana.end(), [](const NalezTextu& a, const NalezTextu& b) {
            if (std::abs(a.mm.top() - b.mm.top()) > 0.5) return a.mm.top() < b.mm.top();
            return a.mm.left() < b.mm.left();
        });
        out += strana;
    }
    return out;
}

// The index wraps around. For example, with pocet 5, forward from 4 gives 0, and backward from 0
// gives (0 − 1 + 5) % 5 = 4. With no hit yet, od < 0 starts at the first or the last hit.
int DalsiNalez(int pocet, int od, bool dopredu)
{
    if (pocet <= 0) return -1;
    if (od < 0) return dopredu ? 0 : pocet - 1;
    return dopredu ? (od + 1) % pocet : (od - 1 + pocet) % pocet;
}

// ---- outline -----------------------------------------------------------------

QVector<PolozkaOsnovy> OsnovaSestavy(const Vystup& v)
{
    QVector<PolozkaOsnovy> out;
    // The level of each group header: how many group headers of its page
    // stand before it without a data band between them.
    QHash<const Pas*, int> urovne;
    // For example, bands GroupHeader, GroupHeader, MasterData, GroupHeader get levels 0, 1 and
    // then 0 again. The keys are band addresses in v.sablona, the same template that the items'
    // pas pointers point into.
    if (v.sablona)
        for (const Stranka& st : v.sablona->stranky) {
            int uroven = 0;
            for (const Pas& p : st.pasy) {
                if (p.typ == TypPasu::GroupHeader) urovne.insert(&p, uroven++);
                else if (p.typ == TypPasu::MasterData || p.typ == TypPasu::DetailData) uroven = 0;
            }
        }
    for (int s = 0; s < v.stranky.size(); ++s) {
        const auto& prvky = v.stranky[s].prvky;
        // The items of one band placement share umisteni and stand next to each other, so each
        // outer step consumes exactly one placement.
        for (int i = 0; i < prvky.size();) {
            const int umisteni = prvky[i].umisteni;
            const PrvekStranky* prvni = nullptr;
            // horni becomes the top of the whole placement, pictures and lines included, and is
            // used as the outline entry's y.
            double horni = 1e9;
            const Pas* pas = prvky[i].pas;
            for (; i < prvky.size() && prvky[i].umisteni == umisteni; ++i) {
                const PrvekStranky& pr = prvky[i];
                horni = std::min(horni, pr.mm.top());
                if (pr.objekt->druh != DruhObjektu::Text || pr.text.trimmed().isEmpty()) continue;
                // This picks the non-empty text nearest the top-left; tops within 0.5 mm count as
                // one row, where the leftmost wins.
                if (!prvni || pr.mm.top() < prvni->mm.top() - 0.5 ||
                    (std::abs(pr.mm.top() - prvni->mm.top()) <= 0.5 && pr.mm.left() < prvni->mm.left()))
                    prvni = &pr;
            }
            // Only group header placements that have a non-empty text make an entry.
            if (!pas || pas->typ != TypPasu::GroupHeader || !prvni) continue;
            // simplified() collapses line breaks and runs of spaces, so a multi-line header reads
            // as one line.
            out.append({prvni->text.simplified(), s, horni, urovne.value(pas, 0)});
        }
    }
    // Without any group header, each page gets one entry at y 0 and level 0.
    if (out.isEmpty())
        for (int s = 0; s < v.stranky.size(); ++s) out.append({QStringLiteral("Strana %1").arg(s + 1), s, 0, 0});
    return out;
}

// ---- page setup --------------------------------------------------------------

namespace {

// These are paper sizes in portrait millimetres; a format name is looked up in this table.
struct Papir {
    const char* jmeno;
    double sirka, vyska;
};
const Papir papiry[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"A3", 297, 420}, {"Letter", 215.9, 279.4}};

} // namespace

QStringList FormatyPapiru()
{
    QStringList out;
    for (const Papir& p : papiry) out << QLatin1String(p.jmeno);
    return out;
}

// An empty template returns the defaults from NastaveniStranky. Only the first page is read, even
// though NastavitStranky sets every page.
NastaveniStranky NastaveniZeSablony(const Sablona& s)
{
    NastaveniStranky n;
    if (s.stranky.isEmpty()) return n;
    const Stranka& st = s.stranky.first();
    n.format = st.format;
    n.naSirku = st.naSirku;
    n.levy = st.okrajLevy;
    n.horni = st.okrajHorni;
    n.pravy = st.okrajPravy;
    n.dolni = st.okrajDolni;
    return n;
}

// The format name is matched case-insensitively but stored with the table's spelling.
void NastavitStranky(Sablona& s, const NastaveniStranky& n)
{
    const Papir* papir = nullptr;
    for (const Papir& p : papiry)
        if (n.format.compare(QLatin1String(p.jmeno), Qt::CaseInsensitive) == 0) papir = &p;
    if (!papir) throw ChybaSablony(QStringLiteral("Neznámý formát papíru „%1“.").arg(n.format));
    for (double o : {n.levy, n.horni, n.pravy, n.dolni})
        if (o < 0) throw ChybaSablony(QStringLiteral("Okraje nesmí být záporné."));
    double sirka = papir->sirka, vyska = papir->vyska;
    if (n.naSirku) std::swap(sirka, vyska);
    // More than 10 mm must remain in each direction. For example, A5 landscape is 210 wide, so
    // margins of 100 + 100 = 200 ≥ 200 are rejected, while 99 + 100 passes.
    if (n.levy + n.pravy >= sirka - 10 || n.horni + n.dolni >= vyska - 10)
        throw ChybaSablony(QStringLiteral("Okraje jsou větší než papír: na tisk nezbývá místo."));
    // Every page of the template gets the same paper, orientation and margins.
    for (Stranka& st : s.stranky) {
        st.format = QLatin1String(papir->jmeno);
        st.naSirku = n.naSirku;
        st.sirka = sirka;
        st.vyska = vyska;
        st.okrajLevy = n.levy;
        st.okrajHorni = n.horni;
        st.okrajPravy = n.pravy;
        st.okrajDolni = n.dolni;
    }
}

// ---- prepared report file ----------------------------------------------------

namespace {

// The file starts with this mark and then the version; loading rejects a file where either
// differs. Changing the field order needs a new kVerze.
constexpr quint32 kZnacka = 0x4B425331;   // "KBS1"
constexpr quint32 kVerze = 1;

// Where an item's object and band stand in the template.
struct Misto {
    // A value of -1 is the default for an object that is not found in the template; loading treats
    // any negative index as damage.
    qint32 stranka = -1, pas = -1, objekt = -1;
};

// The keys are object addresses inside s, so the map is valid only while s is not changed.
QHash<const Objekt*, Misto> mistaObjektu(const Sablona& s)
{
    QHash<const Objekt*, Misto> out;
    for (int i = 0; i < s.stranky.size(); ++i)
        for (int j = 0; j < s.stranky[i].pasy.size(); ++j)
            for (int k = 0; k < s.stranky[i].pasy[j].objekty.size(); ++k)
                out.insert(&s.stranky[i].pasy[j].objekty[k], {i, j, k});
    return out;
}

// A value of a text: money as its digits and places, the rest as Qt keeps it.
void zapsatHodnotu(QDataStream& d, const QVariant& h)
{
    // A leading tag byte says what follows: 1 for a Decimal stored as unscaled digits and scale, 2
    // for any other valid QVariant streamed by Qt, and 0 for an invalid value.
    if (h.userType() == qMetaTypeId<Decimal>()) {
        const Decimal x = h.value<Decimal>();
        d << quint8(1) << qint64(x.unscaled()) << qint32(x.scale());
    } else if (h.isValid()) {
        d << quint8(2) << h;
    } else {
        d << quint8(0);
    }
}

QVariant precistHodnotu(QDataStream& d)
{
    quint8 druh = 0;
    d >> druh;
    // Any tag other than 1 or 2 gives an invalid QVariant and reads nothing more.
    if (druh == 1) {
        qint64 cislo = 0;
        qint32 mista = 0;
        d >> cislo >> mista;
        return QVariant::fromValue(Decimal(cislo, mista));
    }
    QVariant h;
    if (druh == 2) d >> h;
    return h;
}

[[noreturn]] void chybaSouboru(const QString& cesta, const QString& co)
{
    throw ChybaSablony(QStringLiteral("Připravenou sestavu „%1“ %2").arg(cesta, co));
}

} // namespace

// QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed save
// leaves an existing file as it was.
void UlozitPripravenou(const Vystup& v, const QString& cesta)
{
    if (!v.sablona) chybaSouboru(cesta, QStringLiteral("nelze uložit: není rozvržena."));
    const QHash<const Objekt*, Misto> mista = mistaObjektu(*v.sablona);
    QSaveFile f(cesta);
    if (!f.open(QIODevice::WriteOnly)) chybaSouboru(cesta, QStringLiteral("nelze zapsat: %1").arg(f.errorString()));
    QDataStream d(&f);
    // The stream version is fixed on both sides, so Qt types are encoded identically when saving
    // and loading.
    d.setVersion(QDataStream::Qt_6_4);
    d << kZnacka << kVerze << v.nazev << zapsatSablonu(*v.sablona) << qint32(v.stranky.size());
    for (const StrankaVystupu& s : v.stranky) {
        d << s.sirka << s.vyska << qint32(s.radkuMaster) << qint32(s.prvky.size());
        for (const PrvekStranky& pr : s.prvky) {
            const Misto m = mista.value(pr.objekt);
            d << m.stranka << m.pas << m.objekt << pr.mm << pr.text << pr.velikostPisma << qint32(pr.umisteni);
            zapsatHodnotu(d, pr.hodnota);
            // A flag comes before each optional picture or barcode, so the reader knows whether to
            // read it.
            d << !pr.obrazek.isNull();
            if (!pr.obrazek.isNull()) d << pr.obrazek;
            d << bool(pr.kod);
            if (pr.kod) {
                d << pr.kod->sirka << pr.kod->vyska << pr.kod->pruhy << pr.kod->ctvercovy << qint32(pr.kod->texty.size());
                for (const auto& t : pr.kod->texty) d << t.text << t.x << t.y << t.velikost << t.sirka << qint32(t.zarovnani);
            }
        }
    }
    // The status is checked once at the end; if it is not Ok, commit() is not called and the
    // partial file is discarded.
    if (d.status() != QDataStream::Ok || !f.commit()) chybaSouboru(cesta, QStringLiteral("nelze zapsat."));
}

Vystup NacistPripravenou(const QString& cesta)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) chybaSouboru(cesta, QStringLiteral("nelze otevřít: %1").arg(f.errorString()));
    QDataStream d(&f);
    d.setVersion(QDataStream::Qt_6_4);
    quint32 znacka = 0, verze = 0;
    d >> znacka >> verze;
    // The mark is checked before the version, so a foreign file is reported as such rather than as
    // another version.
    if (znacka != kZnacka) chybaSouboru(cesta, QStringLiteral("není připravená sestava tohoto programu."));
    if (verze != kVerze) chybaSouboru(cesta, QStringLiteral("je z jiné verze programu (%1).").arg(verze));
    Vystup v;
    QByteArray xml;
    qint32 stran = 0;
    d >> v.nazev >> xml >> stran;
    // The template is shared by v, so the pas and objekt pointers set below stay valid for as long
    // as the Vystup lives.
    auto sablona = std::make_shared<Sablona>(nacistSablonu(xml));
    v.sablona = sablona;
    auto poskozeny = [&] { chybaSouboru(cesta, QStringLiteral("je poškozená.")); };
    // A negative page count, or a stream that has already failed, counts as a damaged file.
    if (d.status() != QDataStream::Ok || stran < 0) poskozeny();
    for (qint32 i = 0; i < stran; ++i) {
        StrankaVystupu s;
        qint32 radku = 0, prvku = 0;
        d >> s.sirka >> s.vyska >> radku >> prvku;
        if (d.status() != QDataStream::Ok || prvku < 0) poskozeny();
        s.radkuMaster = radku;
        s.prvky.reserve(prvku);
        for (qint32 j = 0; j < prvku; ++j) {
            PrvekStranky pr;
            Misto m;
            qint32 umisteni = 0;
            d >> m.stranka >> m.pas >> m.objekt >> pr.mm >> pr.text >> pr.velikostPisma >> umisteni;
            pr.hodnota = precistHodnotu(d);
            pr.umisteni = umisteni;
            // The indices are checked against the rebuilt template before any pointer is taken
            // from them.
            if (m.stranka < 0 || m.stranka >= sablona->stranky.size() || m.pas < 0 ||
                m.pas >= sablona->stranky[m.stranka].pasy.size() || m.objekt < 0 ||
                m.objekt >= sablona->stranky[m.stranka].pasy[m.pas].objekty.size())
                poskozeny();
            pr.pas = &sablona->stranky[m.stranka].pasy[m.pas];
            pr.objekt = &pr.pas->objekty[m.objekt];
            bool obrazek = false, kod = false;
            d >> obrazek;
            if (obrazek) d >> pr.obrazek;
            d >> kod;
            if (kod) {
                auto k = std::make_shared<SymbolKodu>();
                qint32 textu = 0;
                d >> k->sirka >> k->vyska >> k->pruhy >> k->ctvercovy >> textu;
                if (textu < 0) poskozeny();
                for (qint32 t = 0; t < textu; ++t) {
                    SymbolKodu::Popis p;
                    qint32 zarovnani = 0;
                    d >> p.text >> p.x >> p.y >> p.velikost >> p.sirka >> zarovnani;
                    p.zarovnani = zarovnani;
                    k->texty.append(p);
                }
                pr.kod = k;
            }
            // The status is checked once per item rather than after each field; a read past the
            // end leaves the status not Ok, and that is caught here.
            if (d.status() != QDataStream::Ok) poskozeny();
            s.prvky.append(std::move(pr));
        }
        v.stranky.append(std::move(s));
    }
    return v;
}

} // namespace sestavy
