#pragma once
// In-memory table: typed fields with the catalogue's sizes, any number of rows,
// a current row and an edit state. An editor edits a one-row memory record;
// documents keep their lines in a memory table of rows.

#include "Katalog.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <stdexcept>

// A value refused by a field: text longer than the field, a number that is
// not a number, a change outside the edit state. The message is for the user.
class ChybaPole : public std::runtime_error {
public:
    explicit ChybaPole(const QString& zprava) : std::runtime_error(zprava.toStdString()), m_zprava(zprava) {}
    const QString& zprava() const { return m_zprava; }

private:
    QString m_zprava;
};

class MemTable {
public:
    enum class Stav { Zavreno, Prohlizeni, Vlozeni, Uprava };

    struct Pole {
        QString nazev;
        TypPole typ;
        int velikost = 0;        // characters of a text, places of a decimal
        bool jenCteni = false;   // display field: neither loaded from the table nor saved
    };

    MemTable() = default;
    // The fields of a catalogue table, in its save order.
    explicit MemTable(const DefiniceTabulky& tabulka);
    static MemTable proTabulku(const QString& nazev) { return MemTable(Katalog::tabulka(nazev)); }

    // Fields may be added only while the table is closed.
    void pridatPole(const QString& nazev, TypPole typ, int velikost = 0, bool jenCteni = false);
    int pocetPoli() const { return int(m_pole.size()); }
    const Pole& pole(int i) const { return m_pole.at(i); }
    int indexPole(const QString& nazev) const;   // -1 when missing; case-insensitive, blanks trimmed
    bool maPole(const QString& nazev) const { return indexPole(nazev) >= 0; }

    void otevrit();
    void zavrit();
    bool jeOtevreno() const { return m_stav != Stav::Zavreno; }
    Stav stav() const { return m_stav; }
    void vyprazdnit();   // removes every row (cancels a pending edit); no longer a new record

    // A new record: its key was just assigned by the key rule (PriraditKlic)
    // and it is not stored yet. Its save never updates an existing row. The
    // data layer clears the mark when the record is stored; emptying or
    // closing the table clears it too.
    bool jeNovyZaznam() const { return m_novyZaznam; }
    void nastavitNovyZaznam(bool novy) { m_novyZaznam = novy; }
    // The key of the stored row this record was read from (or last saved
    // into); empty when it stands for no stored row. While its ID is that
    // key, a save that finds the row gone was overtaken by a deletion and is
    // refused; emptying or closing the table clears it.
    const QString& ulozenyKlic() const { return m_ulozenyKlic; }
    void nastavitUlozenyKlic(const QString& klic) { m_ulozenyKlic = klic; }

    int pocetRadku() const { return int(m_radky.size()); }
    bool jePrazdna() const { return m_radky.isEmpty(); }
    int aktualniRadek() const { return m_aktualni; }   // -1 when empty
    void prejit(int radek);
    void prvni() { prejit(0); }
    bool dalsi();         // false at the last row

    void pridat();        // new empty row at the end, in insert state
    void upravit();       // edit the current row
    void ulozit();        // post the pending row
    void zrusit();        // cancel the pending row
    void smazat();        // delete the current row

    QVariant hodnota(const QString& nazev) const;
    QVariant hodnota(int pole) const;
    bool jeNull(const QString& nazev) const;
    // Empty means null, or an empty text.
    bool jePrazdne(const QString& nazev) const;
    QString text(const QString& nazev) const;       // null gives ""
    qint64 cislo(const QString& nazev) const;       // null gives 0
    // Sets a field of the pending row (insert or edit state), converting the
    // value to the field's type. Throws ChybaPole when it does not fit (the
    // field keeps its value then).
    void nastavit(const QString& nazev, const QVariant& hodnota);
    void nastavit(int pole, const QVariant& hodnota);
    void vymazat(const QString& nazev) { nastavit(nazev, QVariant()); }
    // A value read from the database: converted like nastavit, but a stored
    // date outside the years the entry accepts is kept as it is stored.
    void nastavitNacteno(int pole, const QVariant& hodnota);

    // The value converted to the field's type, or ChybaPole. A date must lie
    // in the years 1900 to 2099, as the date entry accepts.
    static QVariant prevest(const Pole& pole, const QVariant& hodnota);
    static bool jePovolenyRok(int rok) { return rok >= 1900 && rok < 2100; }

private:
    int indexPoleNebo(const QString& nazev) const;   // throws when missing
    const QVector<QVariant>& radekProCteni() const;
    QVector<QVariant>& radekProZapis();
    static QVariant prevest(const Pole& pole, const QVariant& hodnota, bool kontrolaRoku);

    QVector<Pole> m_pole;
    QHash<QString, int> m_indexPole;   // the fields' names (upper case) to their places
    QVector<QVector<QVariant>> m_radky;
    int m_aktualni = -1;
    Stav m_stav = Stav::Zavreno;
    QVector<QVariant> m_zaloha;   // the row as it was before upravit(), for zrusit()
    bool m_novyZaznam = false;
    QString m_ulozenyKlic;
};
