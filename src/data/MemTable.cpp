/*
 * Stores rows of QVariant values in typed, named fields and tracks a current row and an edit
 * state. Rows change only between `pridat`/`upravit` and `ulozit`/`zrusit`. Every write goes
 * through `prevest`, which converts a value to the field's type or throws `ChybaPole` before the
 * row is touched. Moving, adding or deleting posts any pending edit first, so an edit is never
 * silently discarded.
 */
#include "MemTable.h"

#include "Decimal.h"

namespace {

QString popisHodnoty(const QVariant& v)
{
    // `Decimal` is a custom metatype, so it is formatted with its own `toString`.
    return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString() : v.toString();
}

} // namespace

MemTable::MemTable(const DefiniceTabulky& tabulka)
{
    // Fields are added in the catalogue's parameter order, so field indexes match the save
    // procedure's parameters.
    for (const DefinicePole& p : tabulka.pole) pridatPole(QLatin1String(p.nazev), p.typ, p.velikost);
}

void MemTable::pridatPole(const QString& nazev, TypPole typ, int velikost, bool jenCteni)
{
    if (jeOtevreno()) throw ChybaPole(QStringLiteral("Pole %1 nelze přidat do otevřené tabulky").arg(nazev));
    // `indexPole` normalises the name, so " id" collides with an existing "ID".
    if (indexPole(nazev) >= 0) throw ChybaPole(QStringLiteral("Pole %1 je v tabulce dvakrát").arg(nazev));
    const QString jmeno = nazev.trimmed().toUpper();
    // The new field's index is the vector size before the push.
    m_indexPole.insert(jmeno, int(m_pole.size()));
    m_pole.push_back({jmeno, typ, velikost, jenCteni});
}

int MemTable::indexPole(const QString& nazev) const
{
    // Names mostly come exactly as stored (upper case).
    const auto i = m_indexPole.constFind(nazev);
    if (i != m_indexPole.cend()) return *i;
    return m_indexPole.value(nazev.trimmed().toUpper(), -1);
}

int MemTable::indexPoleNebo(const QString& nazev) const
{
    const int i = indexPole(nazev);
    if (i < 0) throw ChybaPole(QStringLiteral("Pole %1 nebylo nalezeno").arg(nazev));
    return i;
}

void MemTable::otevrit()
{
    // Reopening an open table keeps its state and rows.
    if (m_stav == Stav::Zavreno) m_stav = Stav::Prohlizeni;
}

void MemTable::zavrit()
{
    m_radky.clear();
    m_aktualni = -1;
    m_stav = Stav::Zavreno;
    m_novyZaznam = false;
    m_ulozenyKlic.clear();
}

void MemTable::vyprazdnit()
{
    m_radky.clear();
    m_aktualni = -1;
    // A closed table stays closed; only an open one returns to browsing.
    if (m_stav != Stav::Zavreno) m_stav = Stav::Prohlizeni;
    m_novyZaznam = false;
    m_ulozenyKlic.clear();
}

void MemTable::prejit(int radek)
{
    // A pending insert or edit is posted, not cancelled, before the cursor moves.
    if (m_stav == Stav::Vlozeni || m_stav == Stav::Uprava) ulozit();
    if (m_radky.isEmpty()) {
        m_aktualni = -1;
        return;
    }
    // With 5 rows, prejit(9) lands on row 4 and prejit(-2) on row 0.
    m_aktualni = std::clamp(radek, 0, int(m_radky.size()) - 1);
}

bool MemTable::dalsi()
{
    if (m_aktualni + 1 >= m_radky.size()) return false;
    prejit(m_aktualni + 1);
    return true;
}

void MemTable::pridat()
{
    if (!jeOtevreno()) throw ChybaPole(QStringLiteral("Tabulka není otevřena"));
    // A pending edit on another row is posted before the new row is appended.
    if (m_stav == Stav::Vlozeni || m_stav == Stav::Uprava) ulozit();
    // Every field of the new row starts as an invalid QVariant, which the readers treat as null.
    m_radky.push_back(QVector<QVariant>(m_pole.size()));
    m_aktualni = int(m_radky.size()) - 1;
    m_stav = Stav::Vlozeni;
}

void MemTable::upravit()
{
    // A repeated call keeps the backup taken by the first call, so `zrusit` still restores the
    // original row.
    if (m_stav == Stav::Vlozeni || m_stav == Stav::Uprava) return;
    if (m_aktualni < 0) throw ChybaPole(QStringLiteral("Tabulka neobsahuje žádný záznam"));
    m_zaloha = m_radky[m_aktualni];
    m_stav = Stav::Uprava;
}

void MemTable::ulozit()
{
    // In browse or closed state the state is left as it is; only the backup is dropped.
    if (m_stav == Stav::Vlozeni || m_stav == Stav::Uprava) m_stav = Stav::Prohlizeni;
    m_zaloha.clear();
}

void MemTable::zrusit()
{
    if (m_stav == Stav::Vlozeni) {
        // The inserted row is removed. Since `pridat` appended it last, the cursor falls back to
        // the new last row, or to -1 when the table is now empty.
        m_radky.removeAt(m_aktualni);
        m_aktualni = std::min(m_aktualni, int(m_radky.size()) - 1);
    } else if (m_stav == Stav::Uprava) {
        // The row returns to its state before `upravit`.
        m_radky[m_aktualni] = m_zaloha;
    } else {
        return;
    }
    m_zaloha.clear();
    m_stav = Stav::Prohlizeni;
}

void MemTable::smazat()
{
    if (m_aktualni < 0) throw ChybaPole(QStringLiteral("Tabulka neobsahuje žádný záznam"));
    // Works in any state. A pending edit of this row is simply dropped together with the row.
    m_radky.removeAt(m_aktualni);
    m_aktualni = std::min(m_aktualni, int(m_radky.size()) - 1);
    m_zaloha.clear();
    m_stav = Stav::Prohlizeni;
}

const QVector<QVariant>& MemTable::radekProCteni() const
{
    if (m_aktualni < 0) {
        // A shared empty row, so every read on an empty table yields an invalid value and never
        // throws.
        static const QVector<QVariant> prazdny;
        return prazdny;
    }
    return m_radky[m_aktualni];
}

QVector<QVariant>& MemTable::radekProZapis()
{
    if (m_stav != Stav::Vlozeni && m_stav != Stav::Uprava)
        throw ChybaPole(QStringLiteral("Záznam není v režimu úprav"));
    return m_radky[m_aktualni];
}

QVariant MemTable::hodnota(int pole) const
{
    const auto& r = radekProCteni();
    // A row shorter than the field list reads as null.
    return pole < r.size() ? r[pole] : QVariant();
}

QVariant MemTable::hodnota(const QString& nazev) const { return hodnota(indexPoleNebo(nazev)); }

bool MemTable::jeNull(const QString& nazev) const
{
    const QVariant v = hodnota(nazev);
    return !v.isValid() || v.isNull();
}

bool MemTable::jePrazdne(const QString& nazev) const
{
    const QVariant v = hodnota(nazev);
    // Only text counts as empty; a zero or false value is not empty.
    return !v.isValid() || v.isNull() || (v.userType() == QMetaType::QString && v.toString().isEmpty());
}

QString MemTable::text(const QString& nazev) const
{
    const QVariant v = hodnota(nazev);
    if (!v.isValid() || v.isNull()) return QString();
    return popisHodnoty(v);
}

qint64 MemTable::cislo(const QString& nazev) const
{
    const QVariant v = hodnota(nazev);
    if (!v.isValid() || v.isNull()) return 0;
    // The decimal is rescaled to zero places before its unscaled integer is taken.
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().rescaled(0).unscaled();
    return v.toLongLong();
}

void MemTable::nastavit(const QString& nazev, const QVariant& hodnota) { nastavit(indexPoleNebo(nazev), hodnota); }

void MemTable::nastavit(int pole, const QVariant& hodnota)
{
    // The conversion finishes before the row is touched, so a refused value leaves the field
    // unchanged.
    const QVariant v = prevest(m_pole.at(pole), hodnota, true);
    radekProZapis()[pole] = v;
}

void MemTable::nastavitNacteno(int pole, const QVariant& hodnota)
{
    // Skips only the year range check; every other conversion rule still applies.
    const QVariant v = prevest(m_pole.at(pole), hodnota, false);
    radekProZapis()[pole] = v;
}

QVariant MemTable::prevest(const Pole& p, const QVariant& h) { return prevest(p, h, true); }

QVariant MemTable::prevest(const Pole& p, const QVariant& h, bool kontrolaRoku)
{
    // Null input of any type clears the field, whatever its type.
    if (!h.isValid() || h.isNull()) return QVariant();
    const int typ = h.userType();
    const bool jeText = typ == QMetaType::QString;
    const bool jeDecimal = typ == qMetaTypeId<Decimal>();
    auto chyba = [&]() {
        return ChybaPole(QStringLiteral("Hodnotu \"%1\" nelze uložit do pole %2").arg(popisHodnoty(h), p.nazev));
    };
    // Decimals and doubles must be whole: 3.00 gives 3, but 2.50 is refused. Text is trimmed
    // first, so " 42 " gives 42. Small fields are also stored as int, after their narrower range
    // check.
    auto celeCislo = [&](qint64 min, qint64 max) -> QVariant {
        qint64 x;
        if (jeDecimal) {
            const Decimal d = h.value<Decimal>();
            if (d.rescaled(0) != d) throw chyba();
            x = d.rescaled(0).unscaled();
        } else if (typ == QMetaType::Bool) {
            x = h.toBool() ? 1 : 0;
        } else if (typ == QMetaType::Double) {
            const double d = h.toDouble();
            if (d != double(qint64(d))) throw chyba();
            x = qint64(d);
        } else {
            bool ok = false;
            x = jeText ? h.toString().trimmed().toLongLong(&ok) : h.toLongLong(&ok);
            if (!ok) throw chyba();
        }
        if (x < min || x > max) throw chyba();
        return QVariant(int(x));
    };
    switch (p.typ) {
    case TypPole::Int: return celeCislo(INT32_MIN, INT32_MAX);
    case TypPole::Small: return celeCislo(-32768, 32767);
    case TypPole::Text: {
        const QString s = jeDecimal ? h.value<Decimal>().toString() : h.toString();
        // A size of 0 means no length limit.
        if (p.velikost > 0 && s.size() > p.velikost)
            throw ChybaPole(QStringLiteral("Text v poli %1 je delší než %2 znaků (%3)").arg(p.nazev).arg(p.velikost).arg(s.size()));
        return s;
    }
    case TypPole::Bool: {
        if (typ == QMetaType::Bool) return h;
        if (jeText) {
            const QString s = h.toString().trimmed().toLower();
            // Only these words pass. An empty text counts as false; anything else, such as "yes",
            // is refused.
            if (s == u"1" || s == u"true" || s == u"ano") return true;
            if (s == u"0" || s == u"false" || s == u"ne" || s.isEmpty()) return false;
            throw chyba();
        }
        bool ok = false;
        const qint64 x = h.toLongLong(&ok);
        if (!ok) throw chyba();
        // Any non-zero number is true.
        return x != 0;
    }
    case TypPole::Date: {
        QDate d;
        if (typ == QMetaType::QDate || typ == QMetaType::QDateTime) {
            d = typ == QMetaType::QDate ? h.toDate() : h.toDateTime().date();
            if (!d.isValid()) return QVariant();   // an empty date value
        } else {
            // The d.M.yyyy form is tried first, then ISO. Text matching neither is refused.
            d = QDate::fromString(h.toString().trimmed(), QStringLiteral("d.M.yyyy"));
            if (!d.isValid()) d = QDate::fromString(h.toString().trimmed(), Qt::ISODate);
        }
        if (!d.isValid()) throw chyba();
        // Values read from the database skip this check so that old stored dates still load.
        if (kontrolaRoku && !jePovolenyRok(d.year()))
            throw ChybaPole(QStringLiteral("Datum %1 v poli %2 nelze uložit: rok musí být v rozmezí 1900 až 2099")
                                .arg(d.toString(QStringLiteral("d.M.yyyy")), p.nazev));
        return d;
    }
    case TypPole::Stamp: {
        if (typ == QMetaType::QDateTime) return h;
        // A date alone becomes a stamp at midnight.
        if (typ == QMetaType::QDate) return QDateTime(h.toDate(), QTime(0, 0));
        QDateTime dt = QDateTime::fromString(h.toString().trimmed(), QStringLiteral("d.M.yyyy H:mm:ss"));
        if (!dt.isValid()) dt = QDateTime::fromString(h.toString().trimmed(), Qt::ISODate);
        if (!dt.isValid()) throw chyba();
        return dt;
    }
    case TypPole::Float: {
        if (jeDecimal) return h.value<Decimal>().toDouble();
        bool ok = false;
        // A decimal comma is accepted, so "3,5" gives 3.5.
        const double d = jeText ? QString(h.toString()).replace(u',', u'.').trimmed().toDouble(&ok) : h.toDouble(&ok);
        if (!ok) throw chyba();
        return d;
    }
    case TypPole::Dec: {
        try {
            // Decimals are rescaled to the field's places, and integers are converted exactly.
            // Text must parse at the field's scale.
            if (jeDecimal) return QVariant::fromValue(h.value<Decimal>().rescaled(p.velikost));
            if (typ == QMetaType::Int || typ == QMetaType::LongLong || typ == QMetaType::Short)
                return QVariant::fromValue(Decimal::fromInt(h.toLongLong(), p.velikost));
            if (typ == QMetaType::Double)   // a binary double never carries money: only exact text digits pass
                throw chyba();
            const auto d = Decimal::parse(h.toString(), p.velikost);
            if (!d) throw chyba();
            return QVariant::fromValue(*d);
        } catch (const std::overflow_error&) {
            throw chyba();
        }
    }
    case TypPole::Blob:
        if (typ == QMetaType::QByteArray) return h;
        // Any value that is not a byte array is stored as the UTF-8 bytes of its text.
        return h.toString().toUtf8();
    }
    // Reached only for a `TypPole` value outside the listed cases.
    throw chyba();
}
