#include "GeneratoryARazitka.h"

#include "data/Databaze.h"
#include "data/Katalog.h"

#include <QSet>

using fb::Prikaz;
using fb::Transakce;

namespace {

const QString kRazitko = QStringLiteral("CASOVE_RAZITKO_ZMENA");

struct TabulkaSGeneratorem {
    QString tabulka, generator;
};

QList<TabulkaSGeneratorem> tabulkySGeneratorem()
{
    QList<TabulkaSGeneratorem> out;
    for (const DefiniceTabulky& t : Katalog::vse())
        if (t.generator)
            out.push_back({fb::overIdentifikator(QLatin1String(t.nazev)), fb::overIdentifikator(QLatin1String(t.generator))});
    return out;
}

QStringList tabulkySRazitkem()
{
    QStringList out;
    for (const DefiniceTabulky& t : Katalog::vse())
        if (t.najdiPole(kRazitko)) out << fb::overIdentifikator(QLatin1String(t.nazev));
    return out;
}

QSet<QString> jmena(const Databaze& db, const QString& sql)
{
    Transakce tr(db.spojeni(), Transakce::Druh::Cteni);
    Prikaz q(tr, sql);
    q.otevrit();
    QSet<QString> out;
    while (q.dalsi()) out.insert(q.hodnota(0).toString().trimmed());
    q.zavrit();
    tr.commit();
    return out;
}

QSet<QString> generatory(const Databaze& db)
{
    return jmena(db, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
}

QSet<QString> triggery(const Databaze& db)
{
    return jmena(db, QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
}

// Runs each statement on a write transaction of its own. A statement that
// fails does not stop the others; what is still missing afterwards is checked
// by the caller (another workstation may have created it meanwhile).
void provestKazdy(const Databaze& db, const QStringList& prikazy, QString& posledniChyba)
{
    for (const QString& sql : prikazy) {
        try {
            Transakce tr(db.spojeni(), Transakce::Druh::Zapis);
            Prikaz q(tr, sql);
            q.provest();
            tr.commit();
        } catch (const fb::ChybaDatabaze& e) {
            posledniChyba = e.zprava();
        }
    }
}

void overVytvoreni(const QSet<QString>& existujici, const QStringList& pozadovane, const QString& druh,
                   const QString& chyba)
{
    QStringList chybi;
    for (const QString& n : pozadovane)
        if (!existujici.contains(n)) chybi << n;
    if (!chybi.isEmpty())
        throw fb::ChybaDatabaze(QStringLiteral("Databázi nelze doplnit %1 %2: %3").arg(druh, chybi.join(QStringLiteral(", ")), chyba));
}

} // namespace

QString JmenoTriggeruRazitka(const QString& tabulka) { return fb::overIdentifikator(tabulka) + QStringLiteral("_BU"); }

QString PrikazTriggeruRazitka(const QString& tabulka)
{
    const QString t = fb::overIdentifikator(tabulka);
    return QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2 ACTIVE BEFORE UPDATE\n"
                          "AS\n"
                          "BEGIN\n"
                          "  NEW.CASOVE_RAZITKO_ZMENA = MAXVALUE(CURRENT_TIMESTAMP,\n"
                          "    DATEADD(1 MILLISECOND TO COALESCE(OLD.CASOVE_RAZITKO_ZMENA, CURRENT_TIMESTAMP)));\n"
                          "END")
        .arg(JmenoTriggeruRazitka(t), t);
}

VysledekDoplneni DoplnitGeneratoryARazitka(const Databaze& db)
{
    VysledekDoplneni vysledek;
    const QList<TabulkaSGeneratorem> sGeneratorem = tabulkySGeneratorem();
    const QStringList sRazitkem = tabulkySRazitkem();

    // 1. Missing objects (the system tables are read once each).
    QSet<QString> gen = generatory(db);
    QSet<QString> trig = triggery(db);
    QStringList prikazyGen, novaGen;
    for (const auto& [tabulka, generator] : sGeneratorem)
        if (!gen.contains(generator) && !novaGen.contains(generator)) {
            novaGen << generator;
            prikazyGen << QStringLiteral("CREATE SEQUENCE %1").arg(generator);
        }
    QStringList prikazyTrig, novaTrig;
    for (const QString& tabulka : sRazitkem)
        if (!trig.contains(JmenoTriggeruRazitka(tabulka))) {
            novaTrig << JmenoTriggeruRazitka(tabulka);
            prikazyTrig << PrikazTriggeruRazitka(tabulka);
        }
    if (!prikazyGen.isEmpty() || !prikazyTrig.isEmpty()) {
        QString chyba;
        provestKazdy(db, prikazyGen, chyba);
        provestKazdy(db, prikazyTrig, chyba);
        gen = generatory(db);
        trig = triggery(db);
        QStringList pozadovaneGen, pozadovaneTrig;
        for (const auto& g : sGeneratorem) pozadovaneGen << g.generator;
        for (const QString& tabulka : sRazitkem) pozadovaneTrig << JmenoTriggeruRazitka(tabulka);
        overVytvoreni(gen, pozadovaneGen, QStringLiteral("generátory klíčů"), chyba);
        overVytvoreni(trig, pozadovaneTrig, QStringLiteral("hlídání změn záznamů"), chyba);
        vysledek.vytvoreneGeneratory = novaGen;
        vysledek.vytvoreneTriggery = novaTrig;
    }

    // 2. Generators behind their table: one statement reads every generator,
    //    one more probes each table's key index above its generator's value.
    QList<int> lici;   // indexes of the generator tables whose generator stands behind
    {
        Transakce tr(db.spojeni(), Transakce::Druh::Cteni);
        QStringList hodnoty;
        for (const auto& g : sGeneratorem) hodnoty << QStringLiteral("GEN_ID(%1, 0)").arg(g.generator);
        Prikaz q(tr, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(hodnoty.join(QStringLiteral(", "))));
        q.provest();
        QStringList sondy;
        Parametry parametry;
        for (int i = 0; i < sGeneratorem.size(); ++i) {
            sondy << QStringLiteral("SELECT %1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM %2 WHERE ID > :G%1)")
                         .arg(i)
                         .arg(sGeneratorem[i].tabulka);
            parametry.push_back({QStringLiteral("G%1").arg(i), q.hodnota(i)});
        }
        Prikaz sonda(tr, sondy.join(QStringLiteral(" UNION ALL ")));
        for (const auto& [jmeno, hodnota] : parametry) sonda.nastav(jmeno, hodnota);
        sonda.otevrit();
        while (sonda.dalsi()) lici << sonda.hodnota(0).toInt();
        sonda.zavrit();
        tr.commit();
    }
    for (int index : lici) {
        const auto& [tabulka, generator] = sGeneratorem[index];
        Transakce tr(db.spojeni(), Transakce::Druh::Zapis);
        const bool posunut = PosunoutGeneratorZaKlice(tr, generator, tabulka);
        tr.commit();
        if (posunut && !vysledek.posunuteGeneratory.contains(generator)) vysledek.posunuteGeneratory << generator;
    }
    return vysledek;
}
