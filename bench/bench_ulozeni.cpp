// Saving an invoice with 20 rows: the program's save sequence as the invoice
// editor runs it for a new invoice (UlozitFakturu: the head's key, the head
// with its stale-stamp check, its rows removed, 20 rows, the totals
// procedure, commit) against a peer that runs
// the same writes through statements prepared once (one transaction object
// restarted per invoice, keys of the rows taken as one block), both in the
// same run on the same database.
//
// How to run (benchmarks are not part of ctest):
//   cmake --build <build> --target bench_ulozeni
//   <build>/bench/bench_ulozeni [invoices...]
// The invoice counts default to 100 and 1000. Each count is measured with
// the database file's forced writes on and off (set on the attachment),
// alternating program and peer, and reports the time per invoice, the CPU
// time per invoice and the ratio program/peer.
// KORBATO_DB_PASSWORD overrides the SYSDBA password, as in the tests.

#include "Spolecne.h"
#include "data/Databaze.h"
#include "data/fb/Fb.h"
#include "documents/FakturaVydana.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kRadku = 20;

using bench::hesloDatabaze;

double cpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Mereni {
    double sekund = 0, cpu = 0;
};

Mereni merit(const std::function<void()>& f)
{
    QElapsedTimer t;
    const double c0 = cpu();
    t.start();
    f();
    return {double(t.nsecsElapsed()) / 1e9, cpu() - c0};
}

void naplnitHlavicku(MemTable& h, int i)
{
    h.nastavit(QStringLiteral("CISLO_FAKTURA"), QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')));
    h.nastavit(QStringLiteral("VAR_SYMBOL"), QString::number(i));
    h.nastavit(QStringLiteral("DATUM_VYSTAVENI"), QDate(2026, 12, 1));
    h.nastavit(QStringLiteral("DATUM_SPLATNOST"), QDate(2026, 12, 15));
    h.nastavit(QStringLiteral("ODBERATEL_NAZEV"), QStringLiteral("Vinařství U Sklepa s.r.o."));
    h.nastavit(QStringLiteral("ID_CREATOR"), 1);
    h.nastavit(QStringLiteral("ID_VLASTNIK"), 1);
}

void naplnitRadky(MemTable& r)
{
    r.otevrit();
    for (int k = 0; k < kRadku; ++k) {
        r.pridat();
        r.nastavit(QStringLiteral("CISLO_RADEK"), k + 1);
        r.nastavit(QStringLiteral("POPIS_ZBOZI"), QStringLiteral("Ryzlink rýnský, pozdní sběr 0,75 l"));
        r.nastavit(QStringLiteral("MNOZSTVI"), QStringLiteral("6"));
        r.nastavit(QStringLiteral("DPH_SAZBA"), 21);
        r.nastavit(QStringLiteral("CENA_BEZ_DPH"), QStringLiteral("100.0000"));
        r.nastavit(QStringLiteral("DPH_KC"), QStringLiteral("21.0000"));
        r.nastavit(QStringLiteral("CENA_RADEK"), QStringLiteral("121.0000"));
        r.ulozit();
    }
}

// The program: what the invoice editor does on OK for a new invoice.
void program(fb::Spojeni& spojeni, int pocet, int od)
{
    Databaze db(spojeni);
    for (int i = 0; i < pocet; ++i) {
        MemTable h = MemTable::proTabulku(QStringLiteral("FAKTURA_HEAD"));
        h.otevrit();
        h.pridat();
        naplnitHlavicku(h, od + i);
        // The key is taken inside the save, as the invoice editor leaves it.
        MemTable r = MemTable::proTabulku(QStringLiteral("FAKTURA_ROWS"));
        naplnitRadky(r);
        UlozitFakturu(db, h, r);
    }
}

QString volani(const DefiniceTabulky& t)
{
    QStringList p;
    for (const DefinicePole& x : t.pole) p << u':' + QLatin1String(x.nazev);
    return QStringLiteral("EXECUTE PROCEDURE %1 %2").arg(QLatin1String(t.ulozit), p.join(u", "));
}

// The peer: the same writes, every statement prepared once.
void peer(fb::Spojeni& spojeni, int pocet, int od)
{
    const DefiniceTabulky& th = Katalog::tabulka(QStringLiteral("FAKTURA_HEAD"));
    const DefiniceTabulky& tr_ = Katalog::tabulka(QStringLiteral("FAKTURA_ROWS"));
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
    fb::Prikaz klic(tr, QStringLiteral("SELECT GEN_ID(GEN_ID_FAKTURA_HEAD, 1), GEN_ID(GEN_ID_FAKTURA_ROWS, %1) FROM RDB$DATABASE").arg(kRadku));
    fb::Prikaz hlavicka(tr, volani(th));
    fb::Prikaz smazat(tr, QStringLiteral("DELETE FROM FAKTURA_ROWS  WHERE (ID_HEAD = :ID_HEAD) "));
    fb::Prikaz radek(tr, volani(tr_));
    fb::Prikaz soucty(tr, QStringLiteral("EXECUTE PROCEDURE AKTUALIZACE_CENY_FAKTURY :ID_FAKTURA_HEAD"));
    const QVariant datum = QDate(2026, 12, 1), splatnost = QDate(2026, 12, 15);
    for (int i = 0; i < pocet; ++i) {
        klic.provest();
        const qint64 id = klic.hodnota(0).toLongLong();
        const qint64 posledniRadek = klic.hodnota(1).toLongLong();
        hlavicka.vycistitParametry();
        hlavicka.nastav(QStringLiteral("ID"), id);
        hlavicka.nastav(QStringLiteral("CISLO_FAKTURA"), QStringLiteral("B%1").arg(od + i, 6, 10, QLatin1Char('0')));
        hlavicka.nastav(QStringLiteral("VAR_SYMBOL"), QString::number(od + i));
        hlavicka.nastav(QStringLiteral("DATUM_VYSTAVENI"), datum);
        hlavicka.nastav(QStringLiteral("DATUM_SPLATNOST"), splatnost);
        hlavicka.nastav(QStringLiteral("ODBERATEL_NAZEV"), QStringLiteral("Vinařství U Sklepa s.r.o."));
        hlavicka.nastav(QStringLiteral("ID_CREATOR"), 1);
        hlavicka.nastav(QStringLiteral("ID_VLASTNIK"), 1);
        hlavicka.provest();
        smazat.nastav(QStringLiteral("ID_HEAD"), id);
        smazat.provest();
        radek.vycistitParametry();
        for (int k = 0; k < kRadku; ++k) {
            radek.nastav(QStringLiteral("ID"), posledniRadek - kRadku + 1 + k);
            radek.nastav(QStringLiteral("ID_HEAD"), id);
            radek.nastav(QStringLiteral("CISLO_RADEK"), k + 1);
            radek.nastav(QStringLiteral("POPIS_ZBOZI"), QStringLiteral("Ryzlink rýnský, pozdní sběr 0,75 l"));
            radek.nastav(QStringLiteral("MNOZSTVI"), QStringLiteral("6"));
            radek.nastav(QStringLiteral("DPH_SAZBA"), 21);
            radek.nastav(QStringLiteral("CENA_BEZ_DPH"), QStringLiteral("100.0000"));
            radek.nastav(QStringLiteral("DPH_KC"), QStringLiteral("21.0000"));
            radek.nastav(QStringLiteral("CENA_RADEK"), QStringLiteral("121.0000"));
            radek.provest();
        }
        soucty.nastav(QStringLiteral("ID_FAKTURA_HEAD"), id);
        soucty.provest();
        tr.commit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> pocty;
    for (int i = 1; i < argc; ++i) pocty.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (pocty.empty()) pocty = {100, 1000};
    QTemporaryDir dir;
    const QString cesta = dir.filePath(QStringLiteral("KORBATO.FDB"));
    if (!QFile::copy(QStringLiteral(KORBATO_TEST_DB), cesta)) {
        std::fprintf(stderr, "cannot copy %s\n", KORBATO_TEST_DB);
        return 1;
    }
    QFile::setPermissions(cesta, QFile::ReadOwner | QFile::WriteOwner);
    std::printf("invoice save, %d rows: program (UlozitFakturu) vs peer (statements prepared once)\n", kRadku);
    std::printf("%-14s %8s %12s %12s %8s %12s %12s %8s\n", "forced writes", "invoices", "program ms", "peer ms",
                "ratio", "prog CPU ms", "peer CPU ms", "CPU ratio");
    int cislo = 1;
    for (int vynucene : {1, 0}) {
        fb::ParametryPripojeni p;
        p.databaze = cesta;
        p.heslo = hesloDatabaze();
        p.vynuceneZapisy = vynucene;
        fb::Spojeni spojeni(p);
        // Warm-up: the metadata cache, the first pages.
        program(spojeni, 5, cislo);
        cislo += 5;
        peer(spojeni, 5, cislo);
        cislo += 5;
        for (int pocet : pocty) {
            Mereni a, b;
            // Halves alternating, so that neither side always meets a fuller table.
            for (int kolo = 0; kolo < 2; ++kolo) {
                const int pul = pocet / 2;
                const Mereni x = merit([&] { program(spojeni, pul, cislo); });
                cislo += pul;
                const Mereni y = merit([&] { peer(spojeni, pul, cislo); });
                cislo += pul;
                a.sekund += x.sekund; a.cpu += x.cpu;
                b.sekund += y.sekund; b.cpu += y.cpu;
            }
            const double n = double(pocet / 2 * 2);
            std::printf("%-14s %8d %12.3f %12.3f %8.2f %12.3f %12.3f %8.2f\n", vynucene ? "on" : "off", pocet,
                        a.sekund * 1000 / n, b.sekund * 1000 / n, a.sekund / b.sekund, a.cpu * 1000 / n,
                        b.cpu * 1000 / n, a.cpu / b.cpu);
            std::fflush(stdout);
        }
    }
    return 0;
}
