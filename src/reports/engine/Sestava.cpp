/*
 * Implements the report object by keeping everything in one Data record behind m_d: the loaded
 * template, its name and variable categories held apart from it, the datasets and the registered
 * functions. Loading parses and checks a template before any field of Data changes, so a failure
 * leaves the previous template in place. Saving rebuilds a template from the stored one with the
 * current name and variables. Datasets and variables are found by name without regard to case.
 * Exporting needs a loaded template, lays it out over Data and writes the pages as PDF.
 */
#include "reports/engine/Sestava.h"

#include "reports/engine/Malovani.h"
#include "reports/engine/Rozvrzeni.h"
#include "reports/engine/SestavaData.h"

#include "data/MemTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace sestavy {

// ---- Data -------------------------------------------------------------------

ZdrojDat* Sestava::Data::dataset(const QString& jmeno) const
{
    // Linear scan where the first match wins; pridatDataset keeps names unique up to case, so at
    // most one can match.
    for (const auto& d : datasety)
        if (d->jmeno().compare(jmeno, Qt::CaseInsensitive) == 0) return d.get();
    return nullptr;
}

const PromennaSablony* Sestava::Data::promenna(const QString& jmeno) const
{
    // Categories are searched in order, so a name defined in two categories resolves to the
    // earlier one. The pointer returned points into kategorie and is valid only until kategorie
    // changes.
    for (const auto& k : kategorie)
        for (const auto& p : k.promenne)
            if (p.jmeno.compare(jmeno, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

void Sestava::Data::pridatDataset(std::shared_ptr<ZdrojDat> zdroj)
{
    // A dataset whose name matches ignoring case is replaced where it stands. For example, adding
    // "Faktura" after "FAKTURA" replaces the old one instead of adding a second.
    for (auto& d : datasety) {
        if (d->jmeno().compare(zdroj->jmeno(), Qt::CaseInsensitive) == 0) {
            d = std::move(zdroj);
            return;
        }
    }
    datasety.push_back(std::move(zdroj));
}

Sablona Sestava::Data::aktualniSablona() const
{
    // Name and variables are overlaid on a copy because nastavNazev and the variable methods
    // change only Data's copies. Callers must ensure sablona is set.
    Sablona s = *sablona;
    s.nazev = nazev;
    s.kategorie = kategorie;
    return s;
}

QString jmenoFunkce(const QString& deklarace)
{
    // Takes the first identifier, after an optional function or procedure keyword. For example,
    // "function Sazba(Castka: Double)" gives "SAZBA".
    static const QRegularExpression re(QStringLiteral("^\\s*(?:function|procedure)?\\s*([A-Za-z_][A-Za-z0-9_]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(deklarace);
    // Upper-casing makes registration keys independent of case. The result is empty when the
    // declaration does not start with an identifier.
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// ---- Sestava ----------------------------------------------------------------

Sestava::Sestava() : m_d(std::make_unique<Data>()) {}
Sestava::~Sestava() = default;

void Sestava::nacistZeSouboru(const QString& cesta)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        throw ChybaSablony(QStringLiteral("Šablonu „%1“ nelze otevřít: %2").arg(cesta, f.errorString()));
    const QByteArray obsah = f.readAll();
    try {
        nacistZDat(obsah);
    } catch (const ChybaSablony& e) {
        // Rethrown with the path added; jmenoSouboru is set only after a successful load.
        throw ChybaSablony(QStringLiteral("Šablona „%1“: %2").arg(cesta, e.zprava()));
    }
    m_d->jmenoSouboru = cesta;
}

void Sestava::nacistZDat(const QByteArray& data)
{
    Sablona s = nacistSablonu(data);   // throws; the old template stays
    overitStrukturu(s);
    // Name and variables are copied out so later edits change them and not the template;
    // aktualniSablona merges them back.
    m_d->kategorie = s.kategorie;
    m_d->nazev = s.nazev;
    m_d->sablona = std::move(s);
}

void Sestava::ulozitDoSouboru(const QString& cesta) const
{
    const QByteArray data = ulozitDoDat();
    QSaveFile f(cesta);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves the old file
    // untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw ChybaSablony(QStringLiteral("Šablonu nelze uložit do „%1“: %2").arg(cesta, f.errorString()));
}

QByteArray Sestava::ulozitDoDat() const
{
    if (!m_d->sablona) throw ChybaSablony(QStringLiteral("Není načtena žádná šablona."));
    return zapsatSablonu(m_d->aktualniSablona());
}

bool Sestava::jeNacteno() const { return m_d->sablona.has_value(); }

void Sestava::nastavJmenoSouboru(const QString& jmeno) { m_d->jmenoSouboru = jmeno; }
QString Sestava::jmenoSouboru() const { return m_d->jmenoSouboru; }

void Sestava::nastavNazev(const QString& nazev) { m_d->nazev = nazev; }
QString Sestava::nazev() const { return m_d->nazev; }

void Sestava::nastavNazevDokumentu(const QString& nazev) { m_d->nazevDokumentu = nazev; }
QString Sestava::nazevDokumentu() const
{
    return m_d->nazevDokumentu.trimmed().isEmpty() ? m_d->nazev : m_d->nazevDokumentu;
}

QString Sestava::jmenoProUlozeni() const
{
    QString jmeno;
    for (QChar c : nazevDokumentu().trimmed()) {
        // Control characters and path or wildcard characters become "-". For example,
        // "FV2024/0042" gives "FV2024-0042".
        const bool zakazany = c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c);
        jmeno += zakazany ? QChar(u'-') : c;
    }
    while (jmeno.endsWith(u'.') || jmeno.endsWith(u' ')) jmeno.chop(1);
    return jmeno.isEmpty() ? QStringLiteral("sestava") : jmeno;
}

void Sestava::pridatDotaz(const QString& jmeno, fb::Spojeni& spojeni, const QString& sql)
{
    m_d->pridatDataset(zdrojDotaz(jmeno, spojeni, sql));
}

void Sestava::pridatMasterDetail(const QString& jmenoMaster, const QString& sqlMaster,
                                 const QString& jmenoDetail, const QString& sqlDetail, fb::Spojeni& spojeni)
{
    m_d->pridatDataset(zdrojDotaz(jmenoMaster, spojeni, sqlMaster));
    // The master is added first and the detail is linked to it by name.
    std::shared_ptr<ZdrojDat> detail = zdrojDotaz(jmenoDetail, spojeni, sqlDetail);
    detail->nastavMastera(jmenoMaster);
    m_d->pridatDataset(std::move(detail));
}

void Sestava::pridatTabulku(const QString& jmeno, const MemTable& tabulka)
{
    m_d->pridatDataset(zdrojTabulka(jmeno, tabulka));
}

void Sestava::pridatZpetneVolani(const QString& jmeno, int pocetRadku, HodnotaRadku hodnota)
{
    m_d->pridatDataset(zdrojVolani(jmeno, pocetRadku, std::move(hodnota)));
}

void Sestava::odebratDatasety() { m_d->datasety.clear(); }

QStringList Sestava::jmenaDatasetu() const
{
    QStringList out;
    for (const auto& d : m_d->datasety) out << d->jmeno();
    return out;
}

void Sestava::smazatPromenne() { m_d->kategorie.clear(); }

void Sestava::pridatKategorii(const QString& kategorie)
{
    // Category names are compared with case, unlike variable names.
    for (const auto& k : m_d->kategorie)
        if (k.nazev == kategorie) return;
    m_d->kategorie.append({kategorie, {}});
}

void Sestava::pridatPromennou(const QString& kategorie, const QString& jmeno, const QString& vyraz)
{
    // Ensures the category exists, so the loop below always finds it. A variable with the same
    // name in another category is left untouched.
    pridatKategorii(kategorie);
    for (auto& k : m_d->kategorie) {
        if (k.nazev != kategorie) continue;
        for (auto& p : k.promenne) {
            if (p.jmeno.compare(jmeno, Qt::CaseInsensitive) == 0) {
                p.vyraz = vyraz;
                return;
            }
        }
        k.promenne.append({jmeno, vyraz});
        return;
    }
}

QStringList Sestava::kategorie() const
{
    QStringList out;
    for (const auto& k : m_d->kategorie) out << k.nazev;
    return out;
}

QStringList Sestava::promenneKategorie(const QString& kategorie) const
{
    QStringList out;
    for (const auto& k : m_d->kategorie)
        if (k.nazev == kategorie)
            for (const auto& p : k.promenne) out << p.jmeno;
    return out;
}

std::optional<QString> Sestava::vyrazPromenne(const QString& jmeno) const
{
    if (const PromennaSablony* p = m_d->promenna(jmeno)) return p->vyraz;
    return std::nullopt;
}

void Sestava::nastavHodnotuNeznamych(HodnotaJmena hodnota) { m_d->neznamy = std::move(hodnota); }

void Sestava::registrovatFunkci(const QString& deklarace, const QString& kategorie, const QString& popis, Funkce funkce)
{
    const QString jmeno = jmenoFunkce(deklarace);
    if (jmeno.isEmpty()) throw ChybaSablony(QStringLiteral("Chybná deklarace funkce „%1“").arg(deklarace));
    // Inserting replaces any earlier function with the same upper-cased name.
    m_d->funkce.insert(jmeno, {jmeno, deklarace, kategorie, popis, std::move(funkce)});
}

int Sestava::exportovatPdf(const QString& cesta)
{
    if (!m_d->sablona) throw ChybaSablony(QStringLiteral("Není načtena žádná šablona."));
    const Vystup v = rozvrhnout(*m_d, *m_d->sablona);
    zapsatPdf(v, cesta);
    // The page count comes from the layout result, not from the written file.
    return int(v.stranky.size());
}

// Counts below 1 become 1. For example, 0 or -3 gives 1.
void Sestava::nastavPocetKopii(int kopie) { m_d->kopie = std::max(1, kopie); }
int Sestava::pocetKopii() const { return m_d->kopie; }
void Sestava::nastavTiskarnu(const QString& tiskarna) { m_d->tiskarna = tiskarna; }
QString Sestava::tiskarna() const { return m_d->tiskarna; }
void Sestava::nastavUlozeniNavrhu(UlozeniNavrhu ulozit) { m_d->ulozeniNavrhu = std::move(ulozit); }
const Sestava::UlozeniNavrhu& Sestava::ulozeniNavrhu() const { return m_d->ulozeniNavrhu; }

} // namespace sestavy
