/*
 * Helpers for a document made of a head table and its row table held in memory. Before walking the
 * rows or handing them off, each helper first saves a row still in insert or edit. The helpers
 * that walk the rows restore the current row afterwards. They put the head into edit, number rows
 * 1..n, load rows for a head ID, clear row IDs, build footer texts and save head and rows
 * together.
 */
#include "DokladSRadky.h"

#include "data/Castka.h"

namespace {

// True while the table holds an unsaved insert or edit.
bool vEditaci(const MemTable& m)
{
    return m.stav() == MemTable::Stav::Vlozeni || m.stav() == MemTable::Stav::Uprava;
}

} // namespace

void DoEditaceHlavicky(MemTable& hlavicka)
{
    // An empty head gets its record inserted; an existing one is put into edit only when it is not
    // already in insert or edit.
    if (!hlavicka.jeOtevreno()) hlavicka.otevrit();
    if (hlavicka.jePrazdna()) hlavicka.pridat();
    else if (!vEditaci(hlavicka)) hlavicka.upravit();
}

void PrecislovatRadky(MemTable& radky)
{
    if (!radky.jeOtevreno() || radky.jePrazdna()) return;
    if (vEditaci(radky)) radky.ulozit();
    const int puvodni = radky.aktualniRadek();
    for (int i = 0; i < radky.pocetRadku(); ++i) {
        radky.prejit(i);
        // Rows already numbered correctly are skipped; e.g. rows numbered 1 and 3 change only the
        // second row, to 2.
        if (radky.cislo(QStringLiteral("CISLO_RADEK")) == i + 1 && !radky.jeNull(QStringLiteral("CISLO_RADEK"))) continue;
        radky.upravit();
        radky.nastavit(QStringLiteral("CISLO_RADEK"), i + 1);
        radky.ulozit();
    }
    radky.prejit(puvodni);
}

void NacistRadkyDokladu(const Databaze& db, MemTable& radky, const QString& sql, const QVariant& idHlavicky)
{
    radky.zavrit();
    radky.otevrit();
    // A null, zero or negative head ID leaves the rows open and empty.
    if (idHlavicky.isNull() || idHlavicky.toLongLong() <= 0) return;
    auto tr = db.NovaCteciTransakce();
    db.NacistRadky(*tr, radky, sql, {{QStringLiteral("ID_HEAD"), idHlavicky}});
    tr->commit();
}

void RadkyJakoNove(MemTable& radky)
{
    if (!radky.jeOtevreno()) return;
    if (vEditaci(radky)) radky.ulozit();
    const int puvodni = radky.aktualniRadek();
    for (int i = 0; i < radky.pocetRadku(); ++i) {
        radky.prejit(i);
        // ID and ID_HEAD are cleared in every row that has them, so no row still points at its old
        // record or head.
        radky.upravit();
        for (const char* pole : {"ID", "ID_HEAD"})
            if (radky.maPole(QLatin1String(pole))) radky.vymazat(QLatin1String(pole));
        radky.ulozit();
    }
    // Restored only when a row was current before the loop.
    if (puvodni >= 0) radky.prejit(puvodni);
}

QString TextPaty(MemTable& radky, const SoucetPaty& pata)
{
    switch (pata.druh) {
    case SoucetPaty::Druh::Text:
        return pata.maska;
    case SoucetPaty::Druh::PocetRadku:
        // A closed row table counts as 0 rows.
        return Castka::zCeleho(radky.jeOtevreno() ? radky.pocetRadku() : 0).formatovat(pata.maska);
    case SoucetPaty::Druh::Soucet:
        break;
    }
    Castka soucet;
    if (radky.jeOtevreno()) {
        // A row in edit is saved first so its typed value is summed. Example: values 1.50 and 2 in
        // pata.pole give 3.50, formatted with pata.maska.
        if (vEditaci(radky)) radky.ulozit();
        const int puvodni = radky.aktualniRadek();
        for (int i = 0; i < radky.pocetRadku(); ++i) {
            radky.prejit(i);
            soucet += Castka::zVariant(radky.hodnota(pata.pole));
        }
        if (puvodni >= 0) radky.prejit(puvodni);
    }
    return soucet.formatovat(pata.maska);
}

void UlozitDokladSRadky(const Databaze& db, MemTable& hlavicka, const QString& tabulkaHlavicky, MemTable& radky,
                        const QString& tabulkaRadku, const std::function<void(fb::Transakce&)>& poRadcich)
{
    // A cell still being typed counts as typed.
    if (radky.jeOtevreno() && vEditaci(radky)) radky.ulozit();
    db.UlozitDoklad(hlavicka, tabulkaHlavicky, &radky, tabulkaRadku, poRadcich);
}
