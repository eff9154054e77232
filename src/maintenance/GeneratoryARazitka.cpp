/*
 * Compares what the table catalogue (Katalog) expects with what the database's system tables hold,
 * and adds what is missing. DoplnitGeneratoryARazitka reads the generator and trigger names and
 * creates missing sequences and stamp triggers. It rewrites stamp triggers that predate the
 * print-counter rule and rereads the names to confirm. It then moves every generator that stands
 * below its table's highest ID. The trigger text comes from PrikazTriggeruRazitka. For a table
 * listed in razitkaBezSloupcu, that text lets the listed counter columns change without moving the
 * stamp.
 */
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
    // Every name passes through fb::overIdentifikator before it is put into statement text.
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
    // A NULL system flag counts as user-defined, the same as 0.
    return jmena(db, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
}

// The tables whose stamp trigger leaves some columns out, with the column
// that marks the current trigger's text (an older trigger does not name it).
struct RazitkoBezSloupcu {
    const char* tabulka;
    QStringList sloupce;
    const char* soucet;   // the running total: it only grows with the prints
};

const QList<RazitkoBezSloupcu>& razitkaBezSloupcu()
{
    // STITKY_UZIV is the only table whose stamp ignores columns. Its running total also serves as
    // the marker that identifies the current trigger text.
    static const QList<RazitkoBezSloupcu> seznam = {
        {"STITKY_UZIV",
         {QStringLiteral("DATUM_CAS_LAST_TISK"), QStringLiteral("POCET_PRINT_STITKU_LAST"),
          QStringLiteral("POCET_PRINT_STITKU_ALL")},
         "POCET_PRINT_STITKU_ALL"},
    };
    return seznam;
}

const RazitkoBezSloupcu* bezSloupcu(const QString& tabulka)
{
    for (const RazitkoBezSloupcu& r : razitkaBezSloupcu())
        if (tabulka.compare(QLatin1String(r.tabulka), Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

// The stamp triggers present; `zastarale` receives those of them that are
// older than the structure's (a trigger that moves the stamp on a print).
QSet<QString> triggery(const Databaze& db, QStringList* zastarale = nullptr)
{
    // One condition per listed table: the trigger named after that table whose source does not
    // contain the total column's name is out of date. E.g. an STITKY_UZIV_BU lacking
    // POCET_PRINT_STITKU_ALL gives 1 in the second column.
    QStringList podminky;
    for (const RazitkoBezSloupcu& r : razitkaBezSloupcu())
        podminky << QStringLiteral("(RDB$TRIGGER_NAME = '%1' AND RDB$TRIGGER_SOURCE NOT CONTAINING '%2')")
                        .arg(JmenoTriggeruRazitka(QLatin1String(r.tabulka)), QLatin1String(r.soucet));
    Transakce tr(db.spojeni(), Transakce::Druh::Cteni);
    Prikaz q(tr, QStringLiteral("SELECT RDB$TRIGGER_NAME, IIF(%1, 1, 0) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                     .arg(podminky.isEmpty() ? QStringLiteral("1 = 0") : podminky.join(QStringLiteral(" OR "))));
    q.otevrit();
    QSet<QString> out;
    while (q.dalsi()) {
        const QString jmeno = q.hodnota(0).toString().trimmed();
        out.insert(jmeno);
        if (zastarale && q.hodnota(1).toInt() == 1) *zastarale << jmeno;
    }
    q.zavrit();
    tr.commit();
    return out;
}

// Runs each statement on a write transaction of its own. A statement that
// fails does not stop the others; what is still missing afterwards is checked
// by the caller (another workstation may have created it meanwhile).
void provestKazdy(const Databaze& db, const QStringList& prikazy, QString& posledniChyba)
{
    // Each statement commits alone, so a refused one rolls back only itself. posledniChyba keeps
    // just the message of the last failure, which the caller puts into its error text.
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

// E.g. STITKY_UZIV gives STITKY_UZIV_BU.
QString JmenoTriggeruRazitka(const QString& tabulka) { return fb::overIdentifikator(tabulka) + QStringLiteral("_BU"); }

QStringList SloupceMimoRazitko(const QString& tabulka)
{
    const RazitkoBezSloupcu* r = bezSloupcu(tabulka);
    return r ? r->sloupce : QStringList();
}

QString PrikazTriggeruRazitka(const QString& tabulka)
{
    const QString t = fb::overIdentifikator(tabulka);
    const RazitkoBezSloupcu* r = bezSloupcu(t);
    const DefiniceTabulky* definice = Katalog::najdi(t);
    // A listed table also needs its catalogue definition to enumerate the compared columns;
    // without one, the plain trigger below is returned.
    if (r && definice) {
        // The columns an edit changes, in the table's order.
        QStringList shodne;
        for (const DefinicePole& p : definice->pole) {
            const QString jmeno = QLatin1String(p.nazev);
            if (jmeno != kRazitko && !r->sloupce.contains(jmeno))
                shodne << QStringLiteral("NEW.%1 IS NOT DISTINCT FROM OLD.%1").arg(jmeno);
        }
        QStringList zpet;
        for (const QString& s : r->sloupce) zpet << QStringLiteral("NEW.%1 = OLD.%1;").arg(s);
        const QString soucet = QLatin1String(r->soucet);
        // The IF branch holds when only the counters (and possibly the stamp) differ. There the
        // stamp is kept, and a total that would go down, e.g. from 12 to 9, puts all counters
        // back. The ELSE branch is an edit: the counters return to the stored ones and the stamp
        // moves on. The same assignments fill %6 and %7, only indented differently.
        return QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2 ACTIVE BEFORE UPDATE\n"
                              "AS\n"
                              "BEGIN\n"
                              "  /* The print counters (%3) are no edit of the record: an update\n"
                              "     of them alone keeps the change stamp, an edit keeps the counters\n"
                              "     the prints stored. */\n"
                              "  IF (%4) THEN\n"
                              "  BEGIN\n"
                              "    NEW.CASOVE_RAZITKO_ZMENA = OLD.CASOVE_RAZITKO_ZMENA;\n"
                              "    /* Counters brought back from an older copy of the record are no print. */\n"
                              "    IF (COALESCE(NEW.%5, 0) < COALESCE(OLD.%5, 0)) THEN\n"
                              "    BEGIN\n"
                              "      %6\n"
                              "    END\n"
                              "  END\n"
                              "  ELSE\n"
                              "  BEGIN\n"
                              "    %7\n"
                              "    NEW.CASOVE_RAZITKO_ZMENA = MAXVALUE(CURRENT_TIMESTAMP,\n"
                              "      DATEADD(1 MILLISECOND TO COALESCE(OLD.CASOVE_RAZITKO_ZMENA, CURRENT_TIMESTAMP)));\n"
                              "  END\n"
                              "END")
            .arg(JmenoTriggeruRazitka(t), t, r->sloupce.join(QStringLiteral(", ")),
                 shodne.join(QStringLiteral("\n      AND ")), soucet, zpet.join(QStringLiteral("\n      ")),
                 zpet.join(QStringLiteral("\n    ")));
    }
    // MAXVALUE with the old stamp plus one millisecond keeps the stamp strictly increasing, even
    // when two updates fall into one clock tick or the clock is behind the stored stamp. A NULL
    // old stamp yields the current time.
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
    QStringList zastarale;
    QSet<QString> trig = triggery(db, &zastarale);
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
    // A trigger older than the structure's is written anew.
    QStringList obnovene;
    // Outdated triggers are rewritten with the same CREATE OR ALTER text, appended after the
    // missing ones.
    for (const QString& tabulka : sRazitkem)
        if (zastarale.contains(JmenoTriggeruRazitka(tabulka))) {
            obnovene << JmenoTriggeruRazitka(tabulka);
            prikazyTrig << PrikazTriggeruRazitka(tabulka);
        }
    if (!prikazyGen.isEmpty() || !prikazyTrig.isEmpty()) {
        QString chyba;
        provestKazdy(db, prikazyGen, chyba);
        provestKazdy(db, prikazyTrig, chyba);
        // Reread rather than trusting the executed statements. An object another workstation
        // created meanwhile counts as present, and one that failed here shows up as missing.
        gen = generatory(db);
        QStringList stale;
        trig = triggery(db, &stale);
        // A trigger still out of date after the rewrite means its CREATE OR ALTER was refused.
        if (!stale.isEmpty())
            throw fb::ChybaDatabaze(QStringLiteral("Databázi nelze doplnit %1 %2: %3")
                                        .arg(QStringLiteral("hlídání změn záznamů"), stale.join(QStringLiteral(", ")), chyba));
        QStringList pozadovaneGen, pozadovaneTrig;
        for (const auto& g : sGeneratorem) pozadovaneGen << g.generator;
        for (const QString& tabulka : sRazitkem) pozadovaneTrig << JmenoTriggeruRazitka(tabulka);
        overVytvoreni(gen, pozadovaneGen, QStringLiteral("generátory klíčů"), chyba);
        overVytvoreni(trig, pozadovaneTrig, QStringLiteral("hlídání změn záznamů"), chyba);
        // These three lists are filled only when something was run; otherwise they stay empty.
        vysledek.vytvoreneGeneratory = novaGen;
        vysledek.vytvoreneTriggery = novaTrig;
        vysledek.obnoveneTriggery = obnovene;
    }

    // 2. Generators behind their table: one statement reads every generator,
    //    one more probes each table's key index above its generator's value.
    QList<int> lici;   // indexes of the generator tables whose generator stands behind
    {
        Transakce tr(db.spojeni(), Transakce::Druh::Cteni);
        QStringList hodnoty;
        // All generator values come in one row, column i belonging to sGeneratorem[i].
        for (const auto& g : sGeneratorem) hodnoty << QStringLiteral("GEN_ID(%1, 0)").arg(g.generator);
        Prikaz q(tr, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(hodnoty.join(QStringLiteral(", "))));
        q.provest();
        QStringList sondy;
        Parametry parametry;
        for (int i = 0; i < sGeneratorem.size(); ++i) {
            // Probe i returns the value i only when table i holds an ID above its generator's
            // value. E.g. a generator at 120 and a row with ID 125 give i; a generator at 125
            // gives no row.
            sondy << QStringLiteral("SELECT %1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM %2 WHERE ID > :G%1)")
                         .arg(i)
                         .arg(sGeneratorem[i].tabulka);
            // The parameters G0, G1, … carry the values read above and are bound by name on the
            // combined statement.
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
        // Each move runs in its own write transaction. A generator is reported only when
        // PosunoutGeneratorZaKlice says it moved it, and only once even if several tables share
        // it.
        const bool posunut = PosunoutGeneratorZaKlice(tr, generator, tabulka);
        tr.commit();
        if (posunut && !vysledek.posunuteGeneratory.contains(generator)) vysledek.posunuteGeneratory << generator;
    }
    return vysledek;
}
