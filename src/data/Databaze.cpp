#include "Databaze.h"

#include "Heslo.h"
#include "Katalog.h"

#include <QHash>

#include <algorithm>
#include <mutex>
#include <vector>

using fb::Prikaz;
using fb::Transakce;

const char* const kTextZaznamZmenenJinde =
    "Záznam mezitím změnil jiný uživatel. Zavřete editor a otevřete záznam znovu; vaše změny nebyly uloženy.";
const char* const kTextKonfliktZapisu =
    "Záznam (nebo údaj, který se s ním ukládá) právě ukládá jiný uživatel, uložení se nezdařilo. "
    "Vaše změny nebyly uloženy a zůstávají v editoru; zkuste záznam uložit znovu za chvíli.";
const char* const kTextZaznamSmazanJinde =
    "Záznam mezitím smazal jiný uživatel. Vaše změny nebyly uloženy a zůstávají v editoru.";

namespace {

const QString kRazitko = QStringLiteral("CASOVE_RAZITKO_ZMENA");
const QString kId = QStringLiteral("ID");

void nastavParametry(Prikaz& q, const Parametry& parametry)
{
    for (const auto& [jmeno, hodnota] : parametry) q.nastav(jmeno, hodnota);
}

// Copies the current result row into the pending row of the memory table:
// every writable field whose name is a result column.
void kopirovatRadek(const Prikaz& q, MemTable& cil)
{
    for (int i = 0; i < cil.pocetPoli(); ++i) {
        const MemTable::Pole& p = cil.pole(i);
        if (p.jenCteni) continue;
        const int sloupec = q.indexSloupce(p.nazev);
        if (sloupec >= 0) cil.nastavitNacteno(i, q.hodnota(sloupec));
    }
}

// Every column of the table's save procedure must be a field of the memory
// record; checked before anything is executed.
void overPole(const MemTable& zaznam, const DefiniceTabulky& t)
{
    for (const DefinicePole& p : t.pole)
        if (!zaznam.maPole(QLatin1String(p.nazev)))
            throw ChybaPole(QStringLiteral("Záznam neobsahuje pole %1, které vyžaduje uložení do tabulky %2")
                                .arg(QLatin1String(p.nazev), QLatin1String(t.nazev)));
}

// The save statement of a catalogue table, built once per table (the
// catalogue's tables live as long as the program).
QString prikazUlozeni(const DefiniceTabulky& t)
{
    static std::mutex zamek;
    static QHash<const DefiniceTabulky*, QString> prikazy;
    const std::lock_guard<std::mutex> z(zamek);
    QString& prikaz = prikazy[&t];
    if (prikaz.isEmpty()) {
        QStringList parametry;
        for (const DefinicePole& p : t.pole) parametry << u':' + QLatin1String(p.nazev);
        prikaz = QStringLiteral("EXECUTE PROCEDURE %1 %2").arg(QLatin1String(t.ulozit), parametry.join(u", "));
    }
    return prikaz;
}

// The memory table's field for every parameter of the save statement (the
// statement takes the columns in the catalogue's order), looked up once per
// save rather than once per row.
std::vector<int> polePrikazu(const MemTable& zaznam, const DefiniceTabulky& t)
{
    std::vector<int> pole;
    pole.reserve(t.pole.size());
    for (const DefinicePole& p : t.pole) pole.push_back(zaznam.indexPole(QLatin1String(p.nazev)));
    return pole;
}

void predatPole(Prikaz& q, const MemTable& zaznam, const DefiniceTabulky& t, const std::vector<int>& pole,
                bool hashovatHeslo)
{
    for (size_t i = 0; i < pole.size(); ++i) {
        if (hashovatHeslo && qstrcmp(t.pole[i].nazev, "PASSWORD_USER") == 0)
            q.nastav(int(i), HashHesla(zaznam.text(QLatin1String(t.pole[i].nazev))));
        else
            q.nastav(int(i), zaznam.hodnota(pole[i]));
    }
}

// The keyed tables: every catalogue table whose save takes an ID.
bool maKlic(const DefiniceTabulky& t) { return t.najdiPole(kId) != nullptr; }
bool maRazitko(const DefiniceTabulky& t) { return t.najdiPole(kRazitko) != nullptr; }

// The stored row `id`, read and locked inside the save's transaction:
// whether it is there, and its change stamp.
std::pair<bool, QVariant> zamknoutRadek(Transakce& tr, const DefiniceTabulky& t, const QVariant& id)
{
    const bool razitko = maRazitko(t);
    Prikaz q(tr, QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID WITH LOCK")
                     .arg(razitko ? kRazitko : kId, fb::overIdentifikator(QLatin1String(t.nazev))),
             Prikaz::Priprava::Opakovana);
    q.nastav(kId, id);
    q.otevrit();
    const bool existuje = q.dalsi();
    const QVariant ulozene = existuje && razitko ? q.hodnota(0) : QVariant();
    q.zavrit();
    return {existuje, ulozene};
}

[[noreturn]] void klicObsazen(const QString& klic)
{
    throw ChybaSoubehu(ChybaSoubehu::Druh::KlicObsazen,
                       QStringLiteral("Nový záznam nelze uložit: jeho klíč %1 už v databázi patří jinému záznamu. "
                                      "Nic nebylo uloženo; uložte záznam znovu, dostane nový klíč.")
                           .arg(klic));
}

[[noreturn]] void smazanJinde()
{
    throw ChybaSoubehu(ChybaSoubehu::Druh::Smazan, QString::fromUtf8(kTextZaznamSmazanJinde));
}

// Before a keyed record is written, inside its write transaction: the stored
// row is read and locked. A new record must not find one; a record read from
// a stored row must find it, with the change stamp it was loaded with. A
// record that stands for no stored row (its key set by the program) is
// written as the save procedure's update-or-insert does.
void overSoubeh(Transakce& tr, const MemTable& zaznam, const DefiniceTabulky& t)
{
    if (!maKlic(t) || zaznam.jePrazdne(kId)) return;
    const auto [existuje, ulozene] = zamknoutRadek(tr, t, zaznam.hodnota(kId));
    if (zaznam.jeNovyZaznam()) {
        if (existuje) klicObsazen(zaznam.text(kId));
        return;
    }
    if (!existuje) {
        if (!zaznam.ulozenyKlic().isEmpty() && zaznam.ulozenyKlic() == zaznam.text(kId)) smazanJinde();
        return;
    }
    if (maRazitko(t) && !StejneRazitko(ulozene, zaznam.hodnota(kRazitko)))
        throw ChybaSoubehu(ChybaSoubehu::Druh::ZmenenJinde, QString::fromUtf8(kTextZaznamZmenenJinde));
}

// The change stamp the database gave the saved row (null for a table without one).
QVariant ulozeneRazitko(Transakce& tr, const MemTable& zaznam, const DefiniceTabulky& t)
{
    if (!maKlic(t) || !maRazitko(t) || zaznam.jePrazdne(kId)) return {};
    Prikaz q(tr, QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID").arg(kRazitko, fb::overIdentifikator(QLatin1String(t.nazev))),
             Prikaz::Priprava::Opakovana);
    q.nastav(kId, zaznam.hodnota(kId));
    q.otevrit();
    const QVariant v = q.dalsi() ? q.hodnota(0) : QVariant();
    q.zavrit();
    return v;
}

// After the commit: the memory record is stored, with the database's stamp.
void poUlozeni(MemTable& zaznam, const DefiniceTabulky& t, const QVariant& razitko)
{
    zaznam.nastavitNovyZaznam(false);
    if (maKlic(t) && zaznam.aktualniRadek() >= 0 && !zaznam.jePrazdne(kId)) zaznam.nastavitUlozenyKlic(zaznam.text(kId));
    if (!maKlic(t) || !maRazitko(t) || zaznam.aktualniRadek() < 0) return;
    zaznam.upravit();
    zaznam.nastavitNacteno(zaznam.indexPole(kRazitko), razitko);
    zaznam.ulozit();
}

// A save refused because the new record's key is taken: the record gives
// up that key, so that its next save takes a fresh one.
void uvolnitKlic(MemTable& zaznam, const ChybaSoubehu& e)
{
    if (e.druh() != ChybaSoubehu::Druh::KlicObsazen || !zaznam.jeNovyZaznam()) return;
    zaznam.upravit();
    zaznam.vymazat(kId);
    zaznam.ulozit();
    zaznam.nastavitNovyZaznam(false);
}

// Runs a save; the database's write conflict (nowait: another workstation
// holds the row) becomes ChybaSoubehu with a Czech explanation before the
// engine's text.
template <typename F>
void sHlidanimKonfliktu(F&& ulozeni)
{
    try {
        ulozeni();
    } catch (const ChybaSoubehu&) {
        throw;
    } catch (const fb::ChybaDatabaze& e) {
        if (!e.jeKonfliktZapisu()) throw;
        throw ChybaSoubehu(ChybaSoubehu::Druh::Konflikt,
                           QString::fromUtf8(kTextKonfliktZapisu) + QStringLiteral("\r\n\r\nHlášení databáze: ") + e.zprava(),
                           e.sqlKod(), e.gdsKod(), e.sqlState());
    }
}

qint64 nejvyssiId(Transakce& tr, const QString& tabulka)
{
    Prikaz q(tr, QStringLiteral("SELECT MAX(ID)  FROM %1 ").arg(fb::overIdentifikator(tabulka)));
    q.provest();
    const QVariant v = q.hodnota(0);
    return v.isNull() ? 0 : v.toLongLong();
}

// The generator's next key. Should it be taken (rows written past the
// generator by other means), the generator first moves past the table's
// highest ID: a new key never belongs to a stored row.
qint64 volnyKlicGeneratoru(Transakce& tr, const QString& generator, const QString& tabulka)
{
    const qint64 klic = fb::dalsiHodnotaGeneratoru(tr, generator);
    Prikaz obsazeny(tr, QStringLiteral("SELECT 1 FROM %1 WHERE ID = :ID").arg(fb::overIdentifikator(tabulka)),
                    Prikaz::Priprava::Opakovana);
    obsazeny.nastav(kId, klic);
    obsazeny.otevrit();
    const bool jeObsazeny = obsazeny.dalsi();
    obsazeny.zavrit();
    if (!jeObsazeny) return klic;
    PosunoutGeneratorZaKlice(tr, generator, tabulka);
    return fb::dalsiHodnotaGeneratoru(tr, generator);
}

// n new keys of the generator at once; empty when one of them
// belongs to a stored row already (the caller then takes key by key).
std::vector<qint64> blokKlicu(Transakce& tr, const QString& generator, const QString& tabulka, int n)
{
    Prikaz posun(tr, QStringLiteral("SELECT GEN_ID(%1, CAST(:N AS BIGINT)) FROM RDB$DATABASE").arg(fb::overIdentifikator(generator)),
                 Prikaz::Priprava::Opakovana);
    posun.nastav(QStringLiteral("N"), n);
    posun.provest();
    const qint64 posledni = posun.hodnota(0).toLongLong();
    Prikaz obsazene(tr, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID BETWEEN :OD AND :DO").arg(fb::overIdentifikator(tabulka)),
                    Prikaz::Priprava::Opakovana);
    obsazene.nastav(QStringLiteral("OD"), posledni - n + 1);
    obsazene.nastav(QStringLiteral("DO"), posledni);
    obsazene.provest();
    if (obsazene.hodnota(0).toLongLong() != 0) return {};
    std::vector<qint64> klice;
    klice.reserve(size_t(n));
    for (qint64 k = posledni - n + 1; k <= posledni; ++k) klice.push_back(k);
    return klice;
}

QString text(const Prikaz& q, const char* sloupec)
{
    const QVariant v = q.hodnota(QLatin1String(sloupec));
    return v.isNull() ? QString() : v.toString();
}

int cislo(const Prikaz& q, const char* sloupec)
{
    const QVariant v = q.hodnota(QLatin1String(sloupec));
    return v.isNull() ? 0 : v.toInt();
}

struct DefiniceVyberu {
    DruhVyberu druh;
    const char* sql;
    const char* prvni;       // column of the item text
    const char* druhy;       // second column joined by " - ", or nullptr
    const char* pripona;     // appended to the item text
    bool prazdna;            // starts with the empty entry "Nedefinováno"
    bool bezHodnot;          // items only
};

const DefiniceVyberu kVybery[] = {
    {DruhVyberu::BankovniUcty, "SELECT ID,ZKRATKA_BU FROM  C_BANKOVNI_UCTY   ORDER BY ZKRATKA_BU COLLATE PXW_CSY",
     "ZKRATKA_BU", nullptr, "", true, false},
    {DruhVyberu::PravidlaDokladu,
     "SELECT * FROM VIEW_C_PRAVIDLA_DOKLADU WHERE ID_MODUL=:MODUL   ORDER BY NAZEV_PRAVIDLA COLLATE  PXW_CSY",
     "NAZEV_PRAVIDLA", nullptr, "", true, false},
    {DruhVyberu::FinancniPohyby, "SELECT ID,KOD_POHYB,NAZEV_POHYB  FROM C_FIN_POHYBY  ORDER BY PORADI ", "KOD_POHYB",
     "NAZEV_POHYB", "", false, false},
    {DruhVyberu::CislaFaktur, "SELECT  CISLO_FAKTURA FROM FAKTURA_HEAD  ORDER BY CISLO_FAKTURA ", "CISLO_FAKTURA",
     nullptr, "", false, true},
    {DruhVyberu::DphOznaceni, "SELECT ID,TEXT_DPH  FROM CS_DPH_OZNACENI  ORDER BY PORADI ", "TEXT_DPH", nullptr, "",
     true, false},
    {DruhVyberu::Moduly, "SELECT ID,NAZEV_MODUL  FROM CS_MODULY ORDER BY PORADI ", "NAZEV_MODUL", nullptr, "", true,
     false},
    {DruhVyberu::Trasy, "SELECT ID,NAZEV_TRASA FROM C_TRASY ORDER BY PORADI_TRASA", "NAZEV_TRASA", nullptr, "", true,
     false},
    {DruhVyberu::ExpedicniSkupiny,
     "SELECT ID,NAZEV_EXPEDICNI_SKUPINA,EXP_NAZEV_ZKRATKA FROM C_EXPEDICNI_SKUPINA ORDER BY PORADI",
     "EXP_NAZEV_ZKRATKA", "NAZEV_EXPEDICNI_SKUPINA", "", true, false},
    {DruhVyberu::Obaly, "SELECT ID,OBAL_NAZEV,OBAL_ZKRATKA  FROM  C_OBALY ORDER BY OBAL_NAZEV ", "OBAL_NAZEV",
     "OBAL_ZKRATKA", "", true, false},
    {DruhVyberu::Uzavery, "SELECT *  FROM  C_UZAVERY ORDER BY UZAVER_NAZEV ", "UZAVER_NAZEV", "UZAVER_ZKRATKA", "",
     true, false},
    {DruhVyberu::Vystavci, "SELECT *  FROM  C_VYSTAVCE ORDER BY NAZEV_JMENO ", "NAZEV_JMENO", "OBEC", "", false,
     false},
    {DruhVyberu::ExpedicniArtikly, "SELECT ID,NAZEV_ARTIKL  FROM  C_EXPEDICNI_ARTIKL ORDER BY NAZEV_ARTIKL ",
     "NAZEV_ARTIKL", nullptr, " ", true, false},
    {DruhVyberu::Role, "SELECT *  FROM  C_ROLE ORDER BY NADRIZENOST_ROLE ", "NAZEV_ROLE", nullptr, " ", true, false},
    {DruhVyberu::UzivatelskeSestavy, "SELECT * FROM USER_REPORTS  ORDER BY NAZEV_REPORT", "NAZEV_REPORT", nullptr, "",
     false, false},
};

} // namespace

std::unique_ptr<Transakce> Databaze::NovaCteciTransakce() const
{
    return std::make_unique<Transakce>(m_spojeni, Transakce::Druh::Cteni);
}

std::unique_ptr<Transakce> Databaze::NovaZapisovaTransakce() const
{
    return std::make_unique<Transakce>(m_spojeni, Transakce::Druh::Zapis);
}

void Databaze::NacistZaznam(MemTable& zaznam, const QString& sql, const Parametry& parametry) const
{
    Transakce tr(m_spojeni, Transakce::Druh::Cteni);
    Prikaz q(tr, sql);
    nastavParametry(q, parametry);
    q.otevrit();
    const bool radek = q.dalsi();
    zaznam.otevrit();
    zaznam.vyprazdnit();
    zaznam.pridat();
    if (radek) kopirovatRadek(q, zaznam);
    zaznam.ulozit();
    // The record now stands for the stored row it was read from.
    if (radek && zaznam.maPole(kId) && !zaznam.jePrazdne(kId)) zaznam.nastavitUlozenyKlic(zaznam.text(kId));
    q.zavrit();
    tr.commit();
}

void Databaze::NacistRadky(Transakce& tr, MemTable& radky, const QString& sql, const Parametry& parametry) const
{
    try {
        Prikaz q(tr, sql);
        nastavParametry(q, parametry);
        q.otevrit();
        radky.otevrit();
        radky.vyprazdnit();
        const bool cisluj = radky.maPole(QStringLiteral("CISLO_RADEK"));
        int cislo = 0;
        while (q.dalsi()) {
            radky.pridat();
            kopirovatRadek(q, radky);
            if (cisluj) radky.nastavit(QStringLiteral("CISLO_RADEK"), ++cislo);
            radky.ulozit();
        }
        q.zavrit();
        radky.prvni();
    } catch (...) {
        tr.rollbackKdyzAktivni();
        throw;
    }
}

void Databaze::UlozitZaznam(MemTable& zaznam, const QString& tabulka, bool hashovatHeslo,
                            const std::function<void(Transakce&)>& sNim) const
{
    const DefiniceTabulky& t = Katalog::tabulka(tabulka);
    overPole(zaznam, t);
    zaznam.ulozit();   // a pending edit is part of what is saved
    QVariant razitko;
    try {
        sHlidanimKonfliktu([&] {
            Transakce tr(m_spojeni, Transakce::Druh::Zapis);
            overSoubeh(tr, zaznam, t);
            Prikaz q(tr, prikazUlozeni(t), Prikaz::Priprava::Opakovana);
            q.vycistitParametry();
            predatPole(q, zaznam, t, polePrikazu(zaznam, t), hashovatHeslo);
            q.provest();
            if (sNim) sNim(tr);
            razitko = ulozeneRazitko(tr, zaznam, t);
            tr.commit();
        });
    } catch (const ChybaSoubehu& e) {
        uvolnitKlic(zaznam, e);
        throw;
    }
    poUlozeni(zaznam, t, razitko);
}

namespace {

// The record through its table's save procedure.
void provestUlozeni(Transakce& tr, const MemTable& zaznam, const DefiniceTabulky& t)
{
    Prikaz q(tr, prikazUlozeni(t), Prikaz::Priprava::Opakovana);
    q.vycistitParametry();
    predatPole(q, zaznam, t, polePrikazu(zaznam, t), false);
    q.provest();
}

} // namespace

void Databaze::UlozitHlavicku(Transakce& tr, const MemTable& zaznam, const QString& tabulka) const
{
    const DefiniceTabulky& t = Katalog::tabulka(tabulka);
    overPole(zaznam, t);
    sHlidanimKonfliktu([&] {
        overSoubeh(tr, zaznam, t);
        provestUlozeni(tr, zaznam, t);
    });
}

void Databaze::UlozitRadky(Transakce& tr, MemTable& radky, const QString& tabulka) const
{
    const DefiniceTabulky& t = Katalog::tabulka(tabulka);
    overPole(radky, t);
    if (!radky.jeOtevreno() || radky.jePrazdna()) return;
    radky.ulozit();
    const int puvodni = radky.aktualniRadek();
    const QString gen = t.generator ? QLatin1String(t.generator) : QString();
    // Without a generator the new rows take keys one after another past the
    // highest ID stored (read in this transaction, so rows it wrote count)
    // and past every ID the memory rows carry.
    qint64 dalsiKlic = 0;
    if (gen.isEmpty()) {
        bool novy = false;
        qint64 nejvyssi = 0;
        for (int i = 0; i < radky.pocetRadku(); ++i) {
            radky.prejit(i);
            if (radky.jePrazdne(kId)) novy = true;
            else nejvyssi = std::max(nejvyssi, radky.cislo(kId));
        }
        if (novy) dalsiKlic = std::max(nejvyssi, nejvyssiId(tr, tabulka)) + 1;
    }
    // With a generator the new rows take one block of keys in one round
    // trip; should a key of the block be taken already, each row takes its
    // key the careful way (volnyKlicGeneratoru).
    std::vector<qint64> klice;
    if (!gen.isEmpty()) {
        int novych = 0;
        for (int i = 0; i < radky.pocetRadku(); ++i) {
            radky.prejit(i);
            if (radky.jePrazdne(kId)) ++novych;
        }
        if (novych > 0) klice = blokKlicu(tr, gen, tabulka, novych);
    }
    const std::vector<int> pole = polePrikazu(radky, t);
    const int indexId = radky.indexPole(kId);
    int parametrId = -1;
    for (size_t i = 0; i < t.pole.size(); ++i)
        if (QLatin1String(t.pole[i].nazev) == kId) parametrId = int(i);
    size_t dalsiZBloku = 0;
    Prikaz q(tr, prikazUlozeni(t), Prikaz::Priprava::Opakovana);
    q.vycistitParametry();
    for (int i = 0; i < radky.pocetRadku(); ++i) {
        radky.prejit(i);
        predatPole(q, radky, t, pole, false);
        const QVariant id = radky.hodnota(indexId);
        if (id.isNull() || (id.userType() == QMetaType::QString && id.toString().isEmpty())) {
            // A new row's key is not written back into the memory rows.
            qint64 klic;
            if (gen.isEmpty()) klic = dalsiKlic++;
            else if (!klice.empty()) klic = klice[dalsiZBloku++];
            else klic = volnyKlicGeneratoru(tr, gen, tabulka);
            q.nastav(parametrId, klic);
        }
        q.provest();
        q.nastav(parametrId, QVariant());
    }
    radky.prejit(puvodni);
}

void Databaze::UlozitDoklad(MemTable& hlavicka, const QString& tabulkaHlavicky, MemTable* radky,
                            const QString& tabulkaRadku, const std::function<void(Transakce&)>& poRadcich) const
{
    // Both definitions are checked before the transaction starts.
    const DefiniceTabulky& t = Katalog::tabulka(tabulkaHlavicky);
    overPole(hlavicka, t);
    if (radky) overPole(*radky, Katalog::tabulka(tabulkaRadku));
    hlavicka.ulozit();
    // A head without a key takes it inside the save's own transaction (one
    // commit per save); should the save fail, the head is without a key again.
    const bool klicVTransakci = maKlic(t) && hlavicka.jePrazdne(kId);
    QVariant idHlavicky = hlavicka.hodnota(kId);
    auto bezKlice = [&] {
        if (!klicVTransakci || hlavicka.aktualniRadek() < 0) return;
        if (hlavicka.stav() == MemTable::Stav::Prohlizeni) hlavicka.upravit();
        hlavicka.vymazat(kId);
        hlavicka.ulozit();
        hlavicka.nastavitNovyZaznam(false);
    };
    QVariant razitko;
    try {
        sHlidanimKonfliktu([&] {
            Transakce tr(m_spojeni, Transakce::Druh::Zapis);
            tr.start();
            if (klicVTransakci) {
                const qint64 klic = t.generator ? volnyKlicGeneratoru(tr, QLatin1String(t.generator), tabulkaHlavicky)
                                                : nejvyssiId(tr, tabulkaHlavicky) + 1;
                hlavicka.upravit();
                hlavicka.nastavit(kId, klic);
                hlavicka.ulozit();
                hlavicka.nastavitNovyZaznam(true);
                idHlavicky = hlavicka.hodnota(kId);
            }
            // A key taken just now was found free in this very transaction:
            // there is no stored row to compare or lock.
            if (klicVTransakci) provestUlozeni(tr, hlavicka, t);
            else UlozitHlavicku(tr, hlavicka, tabulkaHlavicky);
            {
                Prikaz smazat(tr, QStringLiteral("DELETE FROM %1  WHERE (ID_HEAD = :ID_HEAD) ").arg(fb::overIdentifikator(tabulkaRadku)),
                              Prikaz::Priprava::Opakovana);
                smazat.nastav(QStringLiteral("ID_HEAD"), idHlavicky);
                smazat.provest();
            }
            if (radky && radky->jeOtevreno() && !radky->jePrazdna()) {
                // ID_HEAD is set on a copy so that a refused save leaves the user's
                // rows exactly as they were.
                MemTable kopie = *radky;
                kopie.ulozit();
                const int idHead = kopie.indexPole(QStringLiteral("ID_HEAD"));
                for (int i = 0; i < kopie.pocetRadku(); ++i) {
                    kopie.prejit(i);
                    kopie.upravit();
                    kopie.nastavit(idHead, idHlavicky);
                    kopie.ulozit();
                }
                UlozitRadky(tr, kopie, tabulkaRadku);
            }
            if (poRadcich) poRadcich(tr);
            // Read last: what poRadcich changed in the head moved the stamp too.
            razitko = ulozeneRazitko(tr, hlavicka, t);
            tr.commit();
        });
    } catch (const ChybaSoubehu& e) {
        bezKlice();
        uvolnitKlic(hlavicka, e);
        throw;
    } catch (...) {
        bezKlice();
        throw;
    }
    poUlozeni(hlavicka, t, razitko);
}

void Databaze::ProvestPrikaz(const QString& sql, const Parametry& parametry) const
{
    Transakce tr(m_spojeni, Transakce::Druh::Zapis);
    Prikaz q(tr, sql);
    nastavParametry(q, parametry);
    q.provest();
    q.zavrit();
    tr.commit();
}

void Databaze::ProvestPrikaz(Transakce& tr, const QString& sql, const Parametry& parametry) const
{
    Prikaz q(tr, sql);
    nastavParametry(q, parametry);
    q.provest();
    q.zavrit();
}

VerzeZaznamu Databaze::UlozitSloupce(const QString& tabulka, const QVariant& id, const VerzeZaznamu& verze,
                                     const Parametry& sloupce) const
{
    VerzeZaznamu nova;
    sHlidanimKonfliktu([&] {
        Transakce tr(m_spojeni, Transakce::Druh::Zapis);
        nova = UlozitSloupce(tr, tabulka, id, verze, sloupce);
        tr.commit();
    });
    return nova;
}

VerzeZaznamu Databaze::UlozitSloupce(Transakce& tr, const QString& tabulka, const QVariant& id,
                                     const VerzeZaznamu& verze, const Parametry& sloupce) const
{
    const DefiniceTabulky& t = Katalog::tabulka(tabulka);
    const QString nazev = fb::overIdentifikator(QLatin1String(t.nazev));
    QStringList jmena, parametry, prirazeni;
    for (const auto& sloupec : sloupce) {
        const QString j = fb::overIdentifikator(sloupec.first);
        jmena << j;
        parametry << QStringLiteral(":") + j;
        prirazeni << QStringLiteral("%1 = :%1").arg(j);
    }
    VerzeZaznamu nova;
    sHlidanimKonfliktu([&] {
        const auto [existuje, ulozene] = zamknoutRadek(tr, t, id);
        QString sql;
        if (!verze.ulozen) {
            if (existuje) klicObsazen(id.toString());
            sql = QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (:ID, %3)")
                      .arg(nazev, jmena.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", ")));
        } else {
            if (!existuje) smazanJinde();
            if (maRazitko(t) && !StejneRazitko(ulozene, verze.razitko))
                throw ChybaSoubehu(ChybaSoubehu::Druh::ZmenenJinde, QString::fromUtf8(kTextZaznamZmenenJinde));
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE ID = :ID").arg(nazev, prirazeni.join(QStringLiteral(", ")));
        }
        Prikaz q(tr, sql);
        q.nastav(kId, id);
        nastavParametry(q, sloupce);
        q.provest();
        q.zavrit();
        if (maRazitko(t)) {
            Prikaz r(tr, QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID").arg(kRazitko, nazev));
            r.nastav(kId, id);
            r.provest();
            nova.razitko = r.hodnota(0);
        }
        nova.ulozen = true;
    });
    return nova;
}

qint64 Databaze::DalsiIdTabulky(const QString& tabulka) const
{
    Transakce tr(m_spojeni, Transakce::Druh::Cteni);
    const qint64 nejvyssi = nejvyssiId(tr, tabulka);
    tr.commit();
    return nejvyssi + 1;
}

QString Databaze::DalsiHodnotaGeneratoru(const QString& generator) const
{
    Transakce tr(m_spojeni, Transakce::Druh::Zapis);
    const qint64 v = fb::dalsiHodnotaGeneratoru(tr, generator);
    tr.commit();
    return QString::number(v);
}

qint64 Databaze::NovyKlic(const QString& tabulka) const
{
    const DefiniceTabulky& t = Katalog::tabulka(tabulka);
    if (!t.generator) return DalsiIdTabulky(tabulka);
    Transakce tr(m_spojeni, Transakce::Druh::Zapis);
    const qint64 klic = volnyKlicGeneratoru(tr, QLatin1String(t.generator), tabulka);
    tr.commit();
    return klic;
}

bool PosunoutGeneratorZaKlice(Transakce& tr, const QString& generator, const QString& tabulka)
{
    const QString g = fb::overIdentifikator(generator);
    Prikaz stav(tr, QStringLiteral("SELECT (SELECT MAX(ID) FROM %1), GEN_ID(%2, 0) FROM RDB$DATABASE")
                        .arg(fb::overIdentifikator(tabulka), g));
    stav.provest();
    const qint64 nejvyssi = stav.hodnota(0).toLongLong();
    const qint64 soucasna = stav.hodnota(1).toLongLong();
    if (nejvyssi <= soucasna) return false;
    Prikaz posun(tr, QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(g).arg(nejvyssi - soucasna));
    posun.provest();
    return true;
}

SeznamVyberu Databaze::NaplnitVyber(DruhVyberu druh, bool prazdnaPolozka, int modul) const
{
    const DefiniceVyberu* d = nullptr;
    for (const auto& v : kVybery)
        if (v.druh == druh) d = &v;
    SeznamVyberu out;
    if (d->prazdna || (druh == DruhVyberu::Vystavci && prazdnaPolozka)) {
        out.hodnoty << QString();
        out.polozky << QStringLiteral("Nedefinováno");
    }
    Transakce tr(m_spojeni, Transakce::Druh::Cteni);
    Prikaz q(tr, QLatin1String(d->sql));
    if (q.maParametr(QStringLiteral("MODUL"))) q.nastav(QStringLiteral("MODUL"), modul);
    q.otevrit();
    while (q.dalsi()) {
        QString polozka = text(q, d->prvni);
        if (d->druhy) polozka = QStringLiteral("%1 - %2").arg(polozka, text(q, d->druhy));
        out.polozky << polozka + QLatin1String(d->pripona);
        if (!d->bezHodnot) out.hodnoty << text(q, "ID");
    }
    q.zavrit();
    tr.commit();
    return out;
}

bool Databaze::NacistPravidloDokladu(const QString& id, TInfoDokladPravidla& out) const
{
    out = TInfoDokladPravidla{};
    bool jeKlic = false;
    id.trimmed().toInt(&jeKlic);
    if (!jeKlic) return false;   // no rule chosen, or not a key at all
    Transakce tr(m_spojeni, Transakce::Druh::Cteni);
    Prikaz q(tr, QStringLiteral("SELECT * FROM C_PRAVIDLA_DOKLADU WHERE ID = :ID"));
    q.nastav(QStringLiteral("ID"), id);
    q.otevrit();
    out = TInfoDokladPravidla{};
    if (!q.dalsi()) return false;
    out.Id = text(q, "ID");
    out.NazevPravidla = text(q, "NAZEV_PRAVIDLA");
    out.PrenosovyRetezec = text(q, "PRENOSOVY_RETEZEC");
    out.IdBankovniUcet = text(q, "ID_BANKOVNI_UCET");
    out.CestaLogo = text(q, "CESTA_LOGO");
    out.ZpusobUhrady = text(q, "ZPUSOB_UHRADY");
    out.iDReport = cislo(q, "ID_REPORT");
    out.KonstSymbol = text(q, "KONST_SYMBOL");
    out.IdCiselnaRada = cislo(q, "ID_CISELNA_RADA");
    out.PocetDnuSplatnost = cislo(q, "SPLATNOST_DNY");
    out.UvodniText = text(q, "UVODNI_TEXT");
    out.PrefixDoklad = text(q, "DOKLAD_PREFIX");
    out.SufixDoklad = text(q, "DOKLAD_SUFIX");
    out.CisloPoradDoklad = cislo(q, "DOKLAD_PORAD_CISLO");
    out.PocetCiferDoklad = cislo(q, "POCET_CIFER");
    return true;
}

bool Databaze::NacistVystavce(int id, rVystavceInfo& out) const
{
    Transakce tr(m_spojeni, Transakce::Druh::Cteni);
    Prikaz q(tr, QStringLiteral("SELECT *  FROM C_VYSTAVCE  WHERE ID=:ID "));
    q.nastav(QStringLiteral("ID"), id);
    q.otevrit();
    out = rVystavceInfo{};
    if (!q.dalsi()) return false;
    out.VystavceID = cislo(q, "ID");
    out.VystavceICO = text(q, "IC");
    out.VystavceDIC = text(q, "DIC");
    out.VystavceObchodniJmeno = text(q, "NAZEV_JMENO");
    out.VystavceObec = text(q, "OBEC");
    out.VystavceUlice = text(q, "ULICE");
    out.VystavcePSC = text(q, "PSC");
    return true;
}

bool Databaze::NacistAdresu(const QString& id, TInfoAdresar& out) const
{
    out = TInfoAdresar{};
    bool jeKlic = false;
    id.trimmed().toInt(&jeKlic);
    if (!jeKlic) return false;
    Transakce tr(m_spojeni, Transakce::Druh::Cteni);
    Prikaz q(tr, QStringLiteral("SELECT *  FROM C_ADRESAR  WHERE ID=:ID "));
    q.nastav(QStringLiteral("ID"), id);
    q.otevrit();
    out = TInfoAdresar{};
    if (!q.dalsi()) return false;
    out.ID = cislo(q, "ID");
    out.ObchodniJmeno = text(q, "OBCHODNI_JMENO");
    out.Obec = text(q, "OBEC");
    out.Ulice = text(q, "ULICE");
    out.PSC = text(q, "PSC");
    return true;
}

int Databaze::NacistZbozi(Transakce& tr, const QString& sql, TInfoCZbozi& out, const Parametry& parametry) const
{
    Prikaz q(tr, sql);
    nastavParametry(q, parametry);
    q.otevrit();
    int pocet = 0;
    TInfoCZbozi prvni;
    while (q.dalsi()) {
        if (++pocet > 1) continue;
        prvni.IdZbozi = cislo(q, "ID");
        prvni.Radek_A = text(q, "RADEK_A");
        prvni.Radek_B = text(q, "RADEK_B");
        prvni.Radek_C = text(q, "RADEK_C");
        prvni.KodMj = text(q, "KOD_MJ");
        prvni.PopisZbozi = text(q, "POPIS_ZBOZI");
        prvni.IdExpSkupina = cislo(q, "ID_EXP_SKUPINA");
        prvni.DphIndex = cislo(q, "DPH_INDEX");
        const QVariant cena = q.hodnota(QStringLiteral("CENA_MJ"));
        prvni.CenaMj = cena.isNull() ? Decimal(0, 4) : cena.value<Decimal>().rescaled(4);
        const QVariant obvykle = q.hodnota(QStringLiteral("OBVYKLY_POCET_MJ"));
        prvni.ObvyklyPohybMnozstvi = obvykle.isNull() ? Decimal(0, 3) : obvykle.value<Decimal>().rescaled(3);
        prvni.KodKarta = text(q, "KOD_KARTA");
    }
    q.zavrit();
    if (pocet == 1) out = prvni;
    return pocet;
}

bool StejneRazitko(const QVariant& a, const QVariant& b)
{
    const bool prazdneA = !a.isValid() || a.isNull(), prazdneB = !b.isValid() || b.isNull();
    if (prazdneA || prazdneB) return prazdneA == prazdneB;
    return a.toDateTime() == b.toDateTime();
}

void PravidloVlastnictvi(MemTable& zaznam, int idUzivatel)
{
    // Tables without one of the columns simply skip that step.
    auto nastav = [&](const char* pole) {
        if (zaznam.maPole(QLatin1String(pole))) zaznam.nastavit(QLatin1String(pole), idUzivatel);
    };
    auto prazdne = [&](const char* pole) {
        return zaznam.maPole(QLatin1String(pole)) && zaznam.jePrazdne(QLatin1String(pole));
    };
    zaznam.upravit();
    if (prazdne("ID_VLASTNIK")) nastav("ID_VLASTNIK");
    if (zaznam.maPole(QStringLiteral("ID_CREATOR")) && !prazdne("ID_CREATOR"))
        nastav("ID_ZMENIL");
    else
        nastav("ID_CREATOR");
}

void PriraditKlic(const Databaze& db, MemTable& zaznam, const QString& tabulka)
{
    if (!zaznam.jePrazdne(kId)) return;
    zaznam.upravit();
    zaznam.nastavit(kId, db.NovyKlic(tabulka));
    zaznam.nastavitNovyZaznam(true);
}
