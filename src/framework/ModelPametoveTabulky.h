#pragma once
// An editable grid over the rows of a memory table (the rows of a document
// in its editor). Every edit of a cell is posted to its row at once; the
// model says which field of which row changed, so the editor can recompute
// or look values up. Numbers show in their display masks and are typed with
// a comma or a point; money never passes through a double.

#include "data/MemTable.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

class ModelPametoveTabulky : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Sloupec {
        QString pole;
        QString titulek;
        bool upravitelny = false;
        QString maska;                  // display mask of a number, empty = plain
        Qt::Alignment zarovnani = Qt::AlignLeft | Qt::AlignVCenter;
        int sirka = 80;
    };

    explicit ModelPametoveTabulky(MemTable& tabulka, QObject* parent = nullptr);

    void nastavSloupce(const QVector<Sloupec>& sloupce);
    const QVector<Sloupec>& sloupce() const { return m_sloupce; }
    int sloupecPole(const QString& pole) const;   // -1 when not shown
    MemTable& tabulka() const { return m_tabulka; }

    // The table changed behind the model's back (loaded, recomputed).
    void obnovitVse();
    void obnovitRadek(int radek);

    // A new empty row at the end, posted; its index.
    int pridatRadek();
    void smazatRadek(int radek);
    // The text a cell shows.
    QString textBunky(int radek, int sloupec) const;
    // The cell Tab or Enter moves to from `od`: the next (smer +1) or the
    // previous (smer -1) editable cell, row after row; read-only columns are
    // stepped over. Invalid when there is none in that direction.
    QModelIndex dalsiUpravitelna(const QModelIndex& od, int smer) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A value typed into a cell was posted to its row.
    void hodnotaZmenena(int radek, const QString& pole);
    // A value the field refuses: the message; the row keeps its old value.
    void hodnotaOdmitnuta(const QString& zprava);
    // Any change of the rows: an edit, a new row, a deleted row.
    void radkyZmeneny();

private:
    MemTable& m_tabulka;
    QVector<Sloupec> m_sloupce;
};

// The text of a memory-table value in a display mask (numbers), or plain.
QString TextHodnoty(const MemTable::Pole& pole, const QVariant& hodnota, const QString& maska);
