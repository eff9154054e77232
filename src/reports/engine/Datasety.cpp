/*
 * Builds the datasets a report reads, all behind the ZdrojDat interface. Radky keeps rows as
 * vectors of QVariant with a name-to-column index, and serves both query results and table copies.
 * Dotaz refills those rows on every otevrit from a select run in its own read transaction, binding
 * the master row's ID when the statement has an ID parameter. Tabulka copies a MemTable once, when
 * it is built, and ignores otevrit. Volani keeps no rows and passes every field request to a
 * caller's function; the three factory functions hand each out as a unique_ptr.
 */
#include "reports/engine/Datasety.h"

#include "data/MemTable.h"
#include "data/fb/Fb.h"

#include <QHash>

namespace sestavy {

namespace {

// Rows kept in memory with their field names (upper case for lookup).
class Radky : public ZdrojDat {
public:
    using ZdrojDat::ZdrojDat;
    int pocet() const override { return int(m_radky.size()); }
    bool hodnota(int radek, const QString& pole, QVariant& vysledek) const override
    {
        // The index keys are trimmed and upper-cased, while the requested name is only
        // upper-cased, so "nazev" finds a column "NAZEV " but " nazev" does not.
        auto it = m_index.constFind(pole.toUpper());
        if (it == m_index.constEnd()) return false;
        // A known field in a row outside 0..pocet()-1 gives an invalid QVariant yet still returns
        // true, so only an unknown field name returns false.
        vysledek = radek >= 0 && radek < m_radky.size() ? m_radky[radek].value(*it) : QVariant();
        return true;
    }
    QStringList pole() const override { return m_pole; }

protected:
    void nastavPole(const QStringList& pole)
    {
        m_pole = pole;
        m_index.clear();
        // When two columns share a name, the later index overwrites the earlier one, so lookups
        // reach the last of them.
        for (int i = 0; i < pole.size(); ++i) m_index.insert(pole[i].trimmed().toUpper(), i);
    }
    QStringList m_pole;
    QHash<QString, int> m_index;
    QVector<QVector<QVariant>> m_radky;
};

class Dotaz : public Radky {
public:
    Dotaz(const QString& jmeno, fb::Spojeni& spojeni, QString sql)
        : Radky(jmeno), m_spojeni(spojeni), m_sql(std::move(sql)) {}

    void otevrit(const QVariant& idMastera) override
    {
        // Clearing first makes each reopen for the next master row replace the rows instead of
        // appending to them.
        m_radky.clear();
        fb::Transakce tr(m_spojeni, fb::Transakce::Druh::Cteni);
        fb::Prikaz q(tr, m_sql);
        // The ID is bound only when the select declares it, so a dataset without a master runs its
        // statement unchanged and idMastera is ignored.
        if (q.maParametr(QStringLiteral("ID"))) q.nastav(QStringLiteral("ID"), idMastera);
        q.otevrit();
        QStringList jmena;
        for (int i = 0; i < q.pocetSloupcu(); ++i) jmena << q.jmenoSloupce(i);
        // Field names come from the result's columns on each open, so they are empty until the
        // first otevrit.
        nastavPole(jmena);
        while (q.dalsi()) {
            QVector<QVariant> r(jmena.size());
            for (int i = 0; i < jmena.size(); ++i) r[i] = q.hodnota(i);
            m_radky.append(std::move(r));
        }
        q.zavrit();
        // Every row is already in memory here, so committing leaves no cursor or transaction open
        // while the report reads the rows.
        tr.commit();
    }

private:
    fb::Spojeni& m_spojeni;
    QString m_sql;
};

class Tabulka : public Radky {
public:
    Tabulka(const QString& jmeno, const MemTable& t) : Radky(jmeno)
    {
        QStringList jmena;
        for (int i = 0; i < t.pocetPoli(); ++i) jmena << t.pole(i).nazev;
        nastavPole(jmena);
        // Copying leaves the caller's table at the row it was on, which the const reference also
        // requires.
        MemTable kopie = t;   // walking the rows moves the current row
        for (int r = 0; r < kopie.pocetRadku(); ++r) {
            kopie.prejit(r);
            QVector<QVariant> radek(jmena.size());
            for (int i = 0; i < jmena.size(); ++i) radek[i] = kopie.hodnota(i);
            m_radky.append(std::move(radek));
        }
    }
    // The rows were fixed in the constructor, so opening for any master ID changes nothing.
    void otevrit(const QVariant&) override {}
};

class Volani : public ZdrojDat {
public:
    Volani(const QString& jmeno, int pocet, HodnotaRadkuZdroje f)
        : ZdrojDat(jmeno), m_pocet(pocet), m_f(std::move(f)) {}
    void otevrit(const QVariant&) override {}
    int pocet() const override { return m_pocet; }
    bool hodnota(int radek, const QString& pole, QVariant& vysledek) const override
    {
        // Any field name is accepted and the row number goes to the function unchecked, so this
        // dataset never answers false and range handling is the callback's.
        vysledek = m_f(radek, pole);
        return true;
    }
    // No field names are known in advance, since every name is answered by the callback.
    QStringList pole() const override { return {}; }

private:
    int m_pocet;
    HodnotaRadkuZdroje m_f;
};

} // namespace

std::unique_ptr<ZdrojDat> zdrojDotaz(const QString& jmeno, fb::Spojeni& spojeni, const QString& sql)
{
    return std::make_unique<Dotaz>(jmeno, spojeni, sql);
}

std::unique_ptr<ZdrojDat> zdrojTabulka(const QString& jmeno, const MemTable& tabulka)
{
    return std::make_unique<Tabulka>(jmeno, tabulka);
}

std::unique_ptr<ZdrojDat> zdrojVolani(const QString& jmeno, int pocet, HodnotaRadkuZdroje hodnota)
{
    return std::make_unique<Volani>(jmeno, pocet, std::move(hodnota));
}

} // namespace sestavy
