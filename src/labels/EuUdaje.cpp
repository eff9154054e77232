/*
 * Turns a label's EU columns into the values the label and its e-label print, and moves those
 * columns between the STITKY_UZIV_EU row and the label's memory record. VyhodnotitEu reads every
 * column through a HodnotaPole accessor and parses numbers into Decimal at 4 places. It computes
 * the energy in whole integer units of 10^-7 g, and lets a value the user typed win over a
 * computed one. NacistEuDoStitku copies the stored row into the label's current row and returns a
 * VerzeEu. UlozitEuSeStitkem later needs that VerzeEu to write the row back with its stamp and
 * authors unchanged.
 */
#include "EuUdaje.h"

#include "data/Databaze.h"
#include "data/Katalog.h"
#include "data/MemTable.h"
#include "labels/KategorieCukernatosti.h"

#include <QRegularExpression>

namespace {

// The energy sums' unit: a Decimal at 4 places times 789 or 100 is grams per 100 ml times 10^7, so
// dividing by kE7 gives whole kJ or kcal.
constexpr std::int64_t kE7 = 10'000'000;

// Rounds half away from zero: 2 865 000 000 gives (2 865 000 000 + 5 000 000) / 10 000 000 = 287,
// and a negative value rounds to the mirrored result.
std::int64_t zaokrouhlitE7(std::int64_t x)
{
    return x >= 0 ? (x + kE7 / 2) / kE7 : -((-x + kE7 / 2) / kE7);
}

// Null, invalid or blank values give nothing. A Decimal is rescaled to `mista` places, and
// anything else is parsed from its trimmed text.
std::optional<Decimal> desetinne(const QVariant& v, int mista = 4)
{
    if (v.isNull() || !v.isValid()) return std::nullopt;
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().rescaled(mista);
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    return Decimal::parse(t, mista);
}

// A null column gives an empty string, so callers only need to test isEmpty.
QString text(const HodnotaPole& h, const char* pole)
{
    const QVariant v = h(QLatin1String(pole));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A value of `raw` units of 10^-4 rounded to units of 10^-`mista` (a half up),
// written with a decimal comma.
QString sCarkou(std::int64_t raw4, int mista)
{
    std::int64_t delitel = 1;
    // delitel = 10^(4 − mista): for one place it is 1000. For example, 45 000 (4.5 g) gives (45
    // 000 + 500) / 1000 = 45, which is written as "4,5".
    for (int i = mista; i < 4; ++i) delitel *= 10;
    const std::int64_t r = (raw4 + delitel / 2) / delitel;
    if (mista == 0) return QString::number(r);
    std::int64_t jednotka = 1;
    for (int i = 0; i < mista; ++i) jednotka *= 10;
    // The fraction is zero-padded to `mista` digits: 405 at two places is 4 and "05", giving
    // "4,05" rather than "4,5".
    return QStringLiteral("%1,%2").arg(r / jednotka).arg(r % jednotka, mista, 10, QLatin1Char('0'));
}

// The key, author and stamp columns are left out of SloupceEu and PridatPoleEu. They never travel
// in the label's record, and UlozitEuSeStitkem sets them itself from VerzeEu.
const char* const kSpolecne[] = {"ID", "ID_ZMENIL", "ID_VLASTNIK", "ID_CREATOR", "CASOVE_RAZITKO_CREATE", "CASOVE_RAZITKO_ZMENA"};

bool jeSpolecny(const char* nazev)
{
    for (const char* s : kSpolecne)
        if (qstrcmp(s, nazev) == 0) return true;
    return false;
}

} // namespace

// Built once, on the first call, as a function-local static. Codes 1 to 18 are what EU_KATEGORIE
// stores, and the texts are UTF-8 literals that TextKategorieVina decodes.
const QVector<KategorieVina>& KategorieVinaEu()
{
    static const QVector<KategorieVina> k = {
        {1, "víno"},
        {2, "zemské víno"},
        {3, "jakostní víno"},
        {4, "jakostní víno odrůdové"},
        {5, "jakostní víno známkové"},
        {6, "jakostní víno s přívlastkem, kabinetní víno"},
        {7, "jakostní víno s přívlastkem, pozdní sběr"},
        {8, "jakostní víno s přívlastkem, výběr z hroznů"},
        {9, "jakostní víno s přívlastkem, výběr z bobulí"},
        {10, "jakostní víno s přívlastkem, výběr z cibéb"},
        {11, "jakostní víno s přívlastkem, ledové víno"},
        {12, "jakostní víno s přívlastkem, slámové víno"},
        {13, "víno originální certifikace (VOC)"},
        {14, "šumivé víno"},
        {15, "jakostní šumivé víno"},
        {16, "aromatické jakostní šumivé víno"},
        {17, "perlivé víno"},
        {18, "likérové víno"},
    };
    return k;
}

// A value that does not convert to an integer gives an empty text, just as an unknown code does.
QString TextKategorieVina(const QVariant& kod)
{
    if (kod.isNull()) return {};
    bool ok = false;
    const int k = kod.toInt(&ok);
    if (!ok) return {};
    for (const KategorieVina& v : KategorieVinaEu())
        if (v.kod == k) return QString::fromUtf8(v.text);
    return {};
}

// Only the first run of digits is taken, with at most one "." or "," and the digits after it. A
// minus sign is not part of the match, so "-5" gives 5, and "1 000" gives 1.
std::optional<Decimal> CisloZTextu(const QString& text, int mista)
{
    static const QRegularExpression cislo(QStringLiteral("\\d+(?:[.,]\\d+)?"));
    const QRegularExpressionMatch m = cislo.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return Decimal::parse(m.captured(0), mista);
}

// Worked example: 12 % vol, 3 g/l sugar and 6 g/l acids give etanol 94 680 000, cukr 3 000 000 and
// kyseliny 6 000 000.
EnergieVina SpocitatEnergii(const Decimal& alkoholObj, const Decimal& cukrGl, const Decimal& kyselinyGl)
{
    // In units of 10^-7 g per 100 ml: ethanol = % vol × 0.789, sugar and acids = g/l ÷ 10.
    const std::int64_t etanol = alkoholObj.rescaled(4).unscaled() * 789;
    const std::int64_t cukr = cukrGl.rescaled(4).unscaled() * 100;
    const std::int64_t kyseliny = kyselinyGl.rescaled(4).unscaled() * 100;
    EnergieVina e;
    // With the example: 29×94 680 000 + 17×3 000 000 + 13×6 000 000 = 2 874 720 000, which rounds
    // to 287 kJ. The kcal sum is 692 760 000, which rounds to 69 kcal.
    e.kJ = int(zaokrouhlitE7(29 * etanol + 17 * cukr + 13 * kyseliny));
    e.kcal = int(zaokrouhlitE7(7 * etanol + 4 * cukr + 3 * kyseliny));
    return e;
}

QString RadekEnergie(const EnergieVina& e) { return QStringLiteral("E (100 ml) = %1 kJ / %2 kcal").arg(e.kJ).arg(e.kcal); }

QString ZaokrouhlenaZivina(Zivina z, const Decimal& gramu)
{
    // r is grams times 10^4. The limits 100 000, 5000, 1000, 10 000 and 125 are 10 g, 0.5 g, 0.1
    // g, 1 g and 0.0125 g.
    const std::int64_t r = gramu.rescaled(4).unscaled();
    auto g = [](const QString& t) { return t + QStringLiteral(" g"); };
    switch (z) {
    case Zivina::Nasycene:
        if (r >= 100000) return g(sCarkou(r, 0));
        if (r >= 1000) return g(sCarkou(r, 1));
        return g(QStringLiteral("0"));
    case Zivina::Sul:
        if (r >= 10000) return g(sCarkou(r, 1));
        // 0.0125 g is r = 125, and sCarkou(125, 2) gives (125 + 50) / 100 = 1, so it prints "0,01
        // g". Anything lower prints "0 g".
        if (r >= 125) return g(sCarkou(r, 2));
        return g(QStringLiteral("0"));
    // This covers fat, carbohydrate, sugars and protein. Rounding happens after the threshold
    // test, so 9.96 g (99 600) takes one place and prints "10,0 g".
    default:
        if (r >= 100000) return g(sCarkou(r, 0));
        if (r >= 5000) return g(sCarkou(r, 1));
        return g(QStringLiteral("0"));
    }
}

// The steps run in this order: designation, alcohol, computed energy, printed energy, sugar term,
// then nutrients. Each printed value prefers the user's column and falls back to the derived one.
HodnotyEu VyhodnotitEu(const HodnotaPole& eu, const HodnotaPole& stitek)
{
    HodnotyEu h;
    h.kategorie = TextKategorieVina(eu(QStringLiteral("EU_KATEGORIE")));
    QStringList oznaceni;
    // Only non-empty parts are joined, so a category or a designation on its own gets no stray ",
    // ".
    if (!h.kategorie.isEmpty()) oznaceni << h.kategorie;
    if (const QString chop = text(eu, "EU_CHOP"); !chop.isEmpty()) oznaceni << chop;
    h.oznaceni = oznaceni.join(QStringLiteral(", "));

    h.alkohol = desetinne(eu(QStringLiteral("EU_ALKOHOL")));
    // Used only when EU_ALKOHOL gives no number: the label's text column, such as "12,5 % obj.",
    // is read through CisloZTextu.
    if (!h.alkohol) h.alkohol = CisloZTextu(stitek(QStringLiteral("OBSAH_ALKOHOL")).toString());
    const std::optional<Decimal> cukr = desetinne(eu(QStringLiteral("EU_CUKR")));
    const std::optional<Decimal> kyseliny = desetinne(eu(QStringLiteral("EU_KYSELINY")));
    // Missing sugar or acidity count as zero, so alcohol alone is enough to compute an energy.
    const Decimal nula(0, 4);
    if (h.alkohol) h.vypoctenaEnergie = SpocitatEnergii(*h.alkohol, cukr.value_or(nula), kyseliny.value_or(nula));
    const QVariant kj = eu(QStringLiteral("EU_ENERGIE_KJ"));
    // The manual energy is used only when the flag is set and kJ is not blank. With the flag set
    // but no kJ, the computed energy is printed and energieRucne stays false.
    h.energieRucne = eu(QStringLiteral("EU_ENERGIE_RUCNE")).toBool() && !kj.isNull() && !kj.toString().trimmed().isEmpty();
    if (h.energieRucne) {
        EnergieVina e;
        // For the kcal fallback below: 287 kJ / 4.184 = 68.59, which gives 69.
        e.kJ = kj.toInt();
        const QVariant kcal = eu(QStringLiteral("EU_ENERGIE_KCAL"));
        // Only the kJ given: the kcal by the ratio of the two units.
        e.kcal = kcal.isNull() || kcal.toString().trimmed().isEmpty() ? int(std::lround(e.kJ / 4.184)) : kcal.toInt();
        h.energie = e;
    } else {
        h.energie = h.vypoctenaEnergie;
    }

    // The proposal needs the sugar. A missing EU_DRUH_VINA counts as still wine. A missing acidity
    // is zero, which makes the still-wine rule's S − A equal to S.
    if (cukr) {
        const QVariant druh = eu(QStringLiteral("EU_DRUH_VINA"));
        h.cukernatostNavrh =
            KategorieCukernatosti(druh.isNull() ? kDruhVinaTiche : short(druh.toInt()), kyseliny.value_or(nula), *cukr);
    }
    h.cukernatost = text(eu, "EU_CUKERNATOST");
    // A typed term wins. Otherwise the proposal is used, which is empty when there is no sugar.
    if (h.cukernatost.isEmpty()) h.cukernatost = h.cukernatostNavrh;
    h.alergeny = text(eu, "EU_ALERGENY");
    h.plnitel = text(eu, "EU_PLNITEL");

    // The order matches the Zivina enum (Tuky, Nasycene, Sacharidy, Cukry, Bilkoviny, Sul), so
    // zivina[int(z)] is the nutrient z.
    const char* const zivinyPole[] = {"EU_TUKY", "EU_NASYCENE", "EU_SACHARIDY", "EU_CUKRY", "EU_BILKOVINY", "EU_SUL"};
    for (int i = 0; i < 6; ++i) {
        // Indices 2 and 3 are carbohydrate and sugars. Reading cukr's scale-4 digits at scale 5
        // divides by ten, so 3 g/l (30 000) becomes 0.3000 g per 100 ml.
        if (const auto z = desetinne(eu(QLatin1String(zivinyPole[i])))) h.zivina[i] = *z;
        else if ((i == 2 || i == 3) && cukr) h.zivina[i] = Decimal(cukr->unscaled(), 5).rescaled(4);   // g/l ÷ 10
        else h.zivina[i] = nula;
    }
    return h;
}

QStringList SloupceEu()
{
    QStringList out;
    // Columns follow the catalogue's order, and the list is rebuilt on every call.
    for (const DefinicePole& p : Katalog::tabulka(QLatin1String(kTabulkaEu)).pole)
        if (!jeSpolecny(p.nazev)) out << QLatin1String(p.nazev);
    return out;
}

void PridatPoleEu(MemTable& stitek)
{
    // Types and sizes come from the catalogue, so the record holds what the EU table holds.
    for (const DefinicePole& p : Katalog::tabulka(QLatin1String(kTabulkaEu)).pole)
        if (!jeSpolecny(p.nazev)) stitek.pridatPole(QLatin1String(p.nazev), p.typ, p.velikost);
}

VerzeEu NacistEuDoStitku(const Databaze& db, const QVariant& idStitku, MemTable& stitek)
{
    VerzeEu v;
    MemTable eu = MemTable::proTabulku(QLatin1String(kTabulkaEu));
    // A null or blank ID, as on a new label, skips the query, and radek below is then false.
    if (!idStitku.isNull() && !idStitku.toString().isEmpty())
        db.NacistZaznam(eu, QStringLiteral("SELECT * FROM STITKY_UZIV_EU WHERE ID = :ID"), {{QStringLiteral("ID"), idStitku}});
    // A row counts only when the table is open, has a row, and that row has an ID.
    const bool radek = eu.jeOtevreno() && !eu.jePrazdna() && !eu.jePrazdne(QStringLiteral("ID"));
    if (radek) {
        v.ulozen = true;
        v.razitko = eu.hodnota(QStringLiteral("CASOVE_RAZITKO_ZMENA"));
        v.vlastnik = eu.hodnota(QStringLiteral("ID_VLASTNIK"));
        v.tvurce = eu.hodnota(QStringLiteral("ID_CREATOR"));
        v.vytvoreno = eu.hodnota(QStringLiteral("CASOVE_RAZITKO_CREATE"));
    }
    // Every EU column is written, and set to null when there is no row, so values left from the
    // previously shown label do not remain.
    stitek.upravit();
    for (const QString& pole : SloupceEu()) stitek.nastavit(pole, radek ? eu.hodnota(pole) : QVariant());
    stitek.ulozit();
    return v;
}

void UlozitEuSeStitkem(const Databaze& db, fb::Transakce& tr, const MemTable& stitek, const VerzeEu& verze, int idUzivatel)
{
    bool neco = false;
    for (const QString& pole : SloupceEu())
        if (!stitek.jePrazdne(pole)) neco = true;
    if (!neco && !verze.ulozen) return;
    MemTable eu = MemTable::proTabulku(QLatin1String(kTabulkaEu));
    eu.otevrit();
    // A fresh memory row under the label's ID. Its stamps come from what was read, and are null
    // for a row never stored.
    eu.pridat();
    eu.nastavit(QStringLiteral("ID"), stitek.hodnota(QStringLiteral("ID")));
    for (const QString& pole : SloupceEu()) eu.nastavit(pole, stitek.hodnota(pole));
    eu.nastavit(QStringLiteral("CASOVE_RAZITKO_ZMENA"), verze.razitko);
    eu.nastavit(QStringLiteral("CASOVE_RAZITKO_CREATE"), verze.vytvoreno);
    // A stored row keeps its owner and creator, and only it gets ID_ZMENIL. A new row gets the
    // current user as both owner and creator.
    eu.nastavit(QStringLiteral("ID_VLASTNIK"), verze.ulozen ? verze.vlastnik : QVariant(idUzivatel));
    eu.nastavit(QStringLiteral("ID_CREATOR"), verze.ulozen ? verze.tvurce : QVariant(idUzivatel));
    if (verze.ulozen) eu.nastavit(QStringLiteral("ID_ZMENIL"), idUzivatel);
    eu.ulozit();
    // A row read from the database must still be there with its stamp; a
    // label without one gets it (another workstation's row of the same label
    // is caught by the label's own stamp, saved first).
    if (verze.ulozen) eu.nastavitUlozenyKlic(eu.text(QStringLiteral("ID")));
    // Uses the caller's transaction tr rather than opening its own.
    db.UlozitHlavicku(tr, eu, QLatin1String(kTabulkaEu));
}
