#pragma once
// The datasets a report reads under fixed names: a query over the database
// (re-run with :ID for a detail), a copy of an in-memory table, or rows
// answered by the caller. A run opens each dataset and reads rows by index.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace fb { class Spojeni; }
class MemTable;

namespace sestavy {

class ZdrojDat {
public:
    explicit ZdrojDat(QString jmeno) : m_jmeno(std::move(jmeno)) {}
    virtual ~ZdrojDat() = default;
    const QString& jmeno() const { return m_jmeno; }
    // The master dataset whose current row's ID the detail takes as :ID.
    const QString& master() const { return m_master; }
    void nastavMastera(const QString& master) { m_master = master; }

    // Reads the rows; a detail gets the master row's ID.
    virtual void otevrit(const QVariant& idMastera) = 0;
    virtual int pocet() const = 0;
    // A field of a row; false when the dataset has no such field.
    virtual bool hodnota(int radek, const QString& pole, QVariant& vysledek) const = 0;
    virtual QStringList pole() const = 0;

private:
    QString m_jmeno, m_master;
};

// A select read on its own read transaction: every row is read when opened.
std::unique_ptr<ZdrojDat> zdrojDotaz(const QString& jmeno, fb::Spojeni& spojeni, const QString& sql);
// A copy of the table's rows taken now.
std::unique_ptr<ZdrojDat> zdrojTabulka(const QString& jmeno, const MemTable& tabulka);
using HodnotaRadkuZdroje = std::function<QVariant(int radek, const QString& pole)>;
std::unique_ptr<ZdrojDat> zdrojVolani(const QString& jmeno, int pocet, HodnotaRadkuZdroje hodnota);

} // namespace sestavy
