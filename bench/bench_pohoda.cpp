// The Pohoda import on a generated receipt package of a million items
// (Windows-1250, CR LF, five items a document):
//  - step 1 (reading into the memory tables) against a bare parse-only pass
//    of the same file with QXmlStreamReader;
//  - step 2 (writing through POHODA_POHYBY_IU) against an in-engine loop
//    (EXECUTE BLOCK) calling the same procedure for as many rows of the same
//    shape, each on a fresh copy of the database;
//  - the peak memory of step 1 against the file's size, and the same for a
//    package of the same size whose items carry no stock card (nothing kept).
// Usage: bench_pohoda [items]. The files go to /tmp and are deleted.

#include "Spolecne.h"
#include "data/fb/Fb.h"
#include "pohoda/ImportPohoda.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <fstream>
#include <string>

using namespace pohoda;

namespace {

using bench::hesloDatabaze;

std::unique_ptr<fb::Spojeni> pripojit(const QString& cesta)
{
    fb::ParametryPripojeni p;
    p.databaze = cesta;
    p.heslo = hesloDatabaze();
    return std::make_unique<fb::Spojeni>(p);
}

long statusKb(const char* klic)
{
    std::ifstream f("/proc/self/status");
    std::string radek;
    const std::string k = klic;
    while (std::getline(f, radek))
        if (radek.rfind(k, 0) == 0) return std::stol(radek.substr(k.size() + 1));
    return 0;
}

// Resets the peak resident size to the current one.
void vynulovatSpicku()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// A receipt package of `polozek` items, five a document. With karty false the
// items carry no stock card (text lines of the same size).
qint64 vygenerovat(const QString& cesta, int polozek, bool karty)
{
    QFile f(cesta);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the package");
    QByteArray b;
    b.reserve(1 << 20);
    // Windows-1250 bytes of the Czech texts used.
    const QByteArray ryzlink = QByteArray("Ryzlink vla\x9Ask\xFD 2022 0,75 l");
    const QByteArray dodavatel = QByteArray("Vina\xF8stv\xED \x8A\x9D" "astn\xFD s.r.o.");
    const QByteArray sklad = QByteArray("Sklad v\xEDna");
    const QByteArray nakup = QByteArray("N\xE1kup lahv\xED");
    const QByteArray ns = "http://www.stormware.cz/schema/version_2/";
    b += "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<rsp:responsePack version=\"2.0\" xmlns:rsp=\"" + ns +
         "response.xsd\" xmlns:lst=\"" + ns + "list.xsd\" xmlns:pri=\"" + ns + "prijemka.xsd\" xmlns:typ=\"" + ns +
         "type.xsd\">\r\n<rsp:responsePackItem version=\"2.0\">\r\n<lst:listPrijemka version=\"2.0\">\r\n";
    int id = 0;
    for (int d = 0; id < polozek; ++d) {
        b += "<lst:prijemka><pri:prijemkaHeader><pri:date>2024-" + QByteArray::number(1 + d % 12).rightJustified(2, '0') +
             "-" + QByteArray::number(1 + d % 28).rightJustified(2, '0') +
             "</pri:date><pri:number><typ:numberRequested>P" + QByteArray::number(d) +
             "</typ:numberRequested></pri:number><pri:text>" + nakup +
             "</pri:text><pri:partnerIdentity><typ:address><typ:company>" + dodavatel +
             "</typ:company><typ:ico>25512345</typ:ico></typ:address></pri:partnerIdentity></pri:prijemkaHeader>\r\n"
             "<pri:prijemkaDetail>\r\n";
        for (int i = 0; i < 5 && id < polozek; ++i, ++id) {
            b += "<pri:prijemkaItem><pri:id>" + QByteArray::number(id + 1) + "</pri:id><pri:text>" + ryzlink +
                 "</pri:text><pri:quantity>" + QByteArray::number(1 + id % 24) + "</pri:quantity><pri:unit>ks</pri:unit>";
            if (karty)
                b += "<pri:stockItem><typ:store><typ:ids>" + sklad + "</typ:ids></typ:store><typ:stockItem><typ:id>" +
                     QByteArray::number(101 + id % 50) + "</typ:id></typ:stockItem></pri:stockItem>";
            else
                b += "<pri:note>" + QByteArray(83 + QByteArray::number(101 + id % 50).size() + sklad.size(), 'x') +
                     "</pri:note>";
            b += "</pri:prijemkaItem>\r\n";
        }
        b += "</pri:prijemkaDetail></lst:prijemka>\r\n";
        if (b.size() > (1 << 20) - 4096) {
            f.write(b);
            b.clear();
        }
    }
    b += "</lst:listPrijemka>\r\n</rsp:responsePackItem>\r\n</rsp:responsePack>\r\n";
    f.write(b);
    return f.size();
}

// The peer of step 1: every token of the file read, element names looked at.
qint64 jenParsovat(const QString& cesta)
{
    QFile f(cesta);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader r(&f);
    qint64 prvku = 0;
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && !r.name().isEmpty()) ++prvku;
    }
    if (r.hasError()) throw std::runtime_error(r.errorString().toStdString());
    return prvku;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int polozek = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir(QStringLiteral("/tmp/bench_pohoda_XXXXXX"));
    const QString soubor = dir.filePath("prijemky.xml");
    const QString prazdny = dir.filePath("bez_karet.xml");

    const qint64 velikost = vygenerovat(soubor, polozek, true);
    const qint64 velikost2 = vygenerovat(prazdny, polozek, false);
    std::printf("package: %d items, %.1f MB (without cards: %.1f MB)\n", polozek, velikost / 1e6, velikost2 / 1e6);

    // Step 1 against parse-only, each twice, the better time counts.
    double tParse = 1e99, tCteni = 1e99;
    for (int k = 0; k < 2; ++k) {
        QElapsedTimer t;
        t.start();
        jenParsovat(soubor);
        tParse = std::min(tParse, t.nsecsElapsed() / 1e9);
    }
    TabulkyPohoda tabulky;
    long spickaKb = 0;
    for (int k = 0; k < 2; ++k) {
        tabulky.vyprazdnit();
        tabulky.MemTaPrijemky.shrink_to_fit();
        const long pred = statusKb("VmRSS:");
        vynulovatSpicku();
        QElapsedTimer t;
        t.start();
        NacistSoubor(DruhSouboru::Prijemky, soubor, tabulky);
        tCteni = std::min(tCteni, t.nsecsElapsed() / 1e9);
        if (k == 0) spickaKb = statusKb("VmHWM:") - pred;   // the second run reuses the freed memory
    }
    const size_t radku = tabulky.MemTaPrijemky.size();
    std::printf("step 1: parse-only %.0f rows/s, import %.0f rows/s, ratio %.2f (goal >= 0.70)\n", polozek / tParse,
                polozek / tCteni, tParse / tCteni);
    std::printf("step 1 peak memory: %.1f MB for %zu rows kept (%.0f B a row), %.2f x the file\n", spickaKb / 1024.0,
                radku, spickaKb * 1024.0 / double(std::max<size_t>(radku, 1)), spickaKb * 1024.0 / velikost);
    {
        TabulkyPohoda nic;
        const long pred = statusKb("VmRSS:");
        vynulovatSpicku();
        NacistSoubor(DruhSouboru::Prijemky, prazdny, nic);
        const long s = statusKb("VmHWM:") - pred;
        std::printf("step 1 peak memory, same-size package with no rows kept: %.1f MB (%zu rows)\n", s / 1024.0,
                    nic.MemTaPrijemky.size());
    }

    // Step 2 against the in-engine loop, each on a fresh copy.
    const QString db1 = dir.filePath("a.fdb"), db2 = dir.filePath("b.fdb");
    QFile::copy(QStringLiteral(KORBATO_TEST_DB), db1);
    QFile::copy(QStringLiteral(KORBATO_TEST_DB), db2);
    QFile::setPermissions(db1, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(db2, QFile::ReadOwner | QFile::WriteOwner);
    double tEngine = 0, tZapis = 0;
    {
        auto sp = pripojit(db1);
        fb::Transakce tr(*sp, fb::Transakce::Druh::Zapis);
        QElapsedTimer t;
        t.start();
        fb::Prikaz(tr, QStringLiteral(
                           "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                           "EXECUTE PROCEDURE POHODA_POHYBY_IU(I + 1, DATEADD(MOD(I, 300) DAY TO DATE '2024-01-01'), "
                           "'Ryzlink vlašský 2022 0,75 l', MOD(I, 24) + 1, 10, I + 1, 101 + MOD(I, 50), 'ks', "
                           "'Vinařství Šťastný s.r.o.', '25512345', 'Sklad vína', 'Nákup lahví', 1, 1); "
                           "I = I + 1; END END")
                           .arg(radku))
            .provest();
        tr.commit();
        tEngine = t.nsecsElapsed() / 1e9;
    }
    {
        auto sp = pripojit(db2);
        QElapsedTimer t;
        t.start();
        ZapsatDoDatabaze(*sp, tabulky);
        tZapis = t.nsecsElapsed() / 1e9;
    }
    // The other way of batching: EXECUTE BLOCK of 200 procedure calls with
    // their values as literals, prepared anew for every batch.
    double tDavky = 0;
    {
        const QString db3 = dir.filePath("c.fdb");
        QFile::copy(QStringLiteral(KORBATO_TEST_DB), db3);
        QFile::setPermissions(db3, QFile::ReadOwner | QFile::WriteOwner);
        auto sp = pripojit(db3);
        fb::Transakce tr(*sp, fb::Transakce::Druh::Zapis);
        QElapsedTimer t;
        t.start();
        auto lit = [](const QString& x) { return x.isEmpty() ? QStringLiteral("NULL") : fb::textovyLiteral(x); };
        QString sql;
        int n = 0;
        for (const PohybPohoda& r : tabulky.MemTaPrijemky) {
            if (n == 0) sql = QStringLiteral("EXECUTE BLOCK AS BEGIN\n");
            const DokladPohoda& d = *r.doklad;
            const QString id = r.ID ? QString::number(*r.ID) : QStringLiteral("NULL");
            sql += QStringLiteral("EXECUTE PROCEDURE POHODA_POHYBY_IU(") + id + u',' +
                   lit(d.DatumDoklad.toString(Qt::ISODate)) + u',' + lit(r.NazevSkladPolozka) + u',' +
                   (r.MnozstviPolozek ? r.MnozstviPolozek->toString() : QStringLiteral("NULL")) + u',' +
                   QString::number(d.DrPoh) + u',' + id + u',' + QString::number(r.IdStockItem) + u',' + lit(r.Mj) +
                   u',' + lit(d.NazevDodOdb) + u',' + lit(d.ICO) + u',' + lit(r.SkladNazev) + u',' + lit(d.PriText) +
                   QStringLiteral(",1,1);\n");
            if (++n == 200) {
                fb::Prikaz(tr, sql + QStringLiteral("END")).provest();
                n = 0;
            }
        }
        if (n) fb::Prikaz(tr, sql + QStringLiteral("END")).provest();
        tr.commit();
        tDavky = t.nsecsElapsed() / 1e9;
    }
    std::printf("step 2 alternative, EXECUTE BLOCK of 200 calls: %.0f rows/s, ratio %.2f\n", radku / tDavky,
                tEngine / tDavky);
    std::printf("step 2: in-engine loop %.0f rows/s, import %.0f rows/s, ratio %.2f (goal >= 0.70)\n", radku / tEngine,
                radku / tZapis, tEngine / tZapis);
    return 0;
}
