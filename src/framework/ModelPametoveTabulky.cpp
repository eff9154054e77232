/*
 * A table model that shows a MemTable held in memory. Each visible column (Sloupec) names a field
 * of the table, and its settings supply the cell text mask, the alignment, the title and whether
 * the cell can be edited. The table has one current row, so reading or writing any other row moves
 * the table there; reads then move back. Before a move, a pending insert or edit is saved. Adding,
 * deleting and editing rows go through the model, so views get begin/end row calls and
 * dataChanged, and listeners get radkyZmeneny, hodnotaZmenena or hodnotaOdmitnuta.
 */
#include "ModelPametoveTabulky.h"

#include "data/Decimal.h"
#include "data/Castka.h"

namespace {

// "12.5000" → "12.5", "3.000" → "3".
QString bezKoncovychNul(const Decimal& d)
{
    QString t = d.toString();
    // Zeros are dropped only after a point, so "300" keeps its zeros; "3.000" becomes "3." and
    // then "3".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

} // namespace

ModelPametoveTabulky::ModelPametoveTabulky(MemTable& tabulka, QObject* parent) : QAbstractTableModel(parent), m_tabulka(tabulka) {}

void ModelPametoveTabulky::nastavSloupce(const QVector<Sloupec>& sloupce)
{
    // A reset is used because the new columns can differ in both count and meaning.
    beginResetModel();
    m_sloupce = sloupce;
    endResetModel();
}

int ModelPametoveTabulky::sloupecPole(const QString& pole) const
{
    // Field names match ignoring case, and the first matching column wins.
    for (int i = 0; i < m_sloupce.size(); ++i)
        if (m_sloupce[i].pole.compare(pole, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void ModelPametoveTabulky::obnovitVse()
{
    // An empty reset makes views read all rows and cells again after the table changed outside the
    // model.
    beginResetModel();
    endResetModel();
}

void ModelPametoveTabulky::obnovitRadek(int radek)
{
    // With no columns the last index would be column -1, so nothing is announced.
    if (radek < 0 || radek >= rowCount() || m_sloupce.isEmpty()) return;
    emit dataChanged(index(radek, 0), index(radek, int(m_sloupce.size()) - 1));
}

int ModelPametoveTabulky::pridatRadek()
{
    if (!m_tabulka.jeOtevreno()) m_tabulka.otevrit();
    // The pending row is saved first, so the new row starts from stored data.
    if (m_tabulka.stav() == MemTable::Stav::Vlozeni || m_tabulka.stav() == MemTable::Stav::Uprava) m_tabulka.ulozit();
    // The new row goes at the end; its position is the row count before pridat.
    const int r = m_tabulka.pocetRadku();
    beginInsertRows(QModelIndex(), r, r);
    m_tabulka.pridat();
    // The new empty row is saved at once, so the table is not left in insert state.
    m_tabulka.ulozit();
    endInsertRows();
    emit radkyZmeneny();
    return r;
}

void ModelPametoveTabulky::smazatRadek(int radek)
{
    if (radek < 0 || radek >= rowCount()) return;
    if (m_tabulka.stav() == MemTable::Stav::Vlozeni || m_tabulka.stav() == MemTable::Stav::Uprava) m_tabulka.ulozit();
    beginRemoveRows(QModelIndex(), radek, radek);
    // The cursor must be on the row before smazat deletes it.
    m_tabulka.prejit(radek);
    m_tabulka.smazat();
    endRemoveRows();
    emit radkyZmeneny();
}

QString TextHodnoty(const MemTable::Pole& pole, const QVariant& h, const QString& maska)
{
    // An invalid or null value shows as an empty string, whatever the field type.
    if (!h.isValid() || h.isNull()) return {};
    switch (pole.typ) {
    case TypPole::Dec:
        return maska.isEmpty() ? h.value<Decimal>().toString() : FormatCisla(h.value<Decimal>(), maska);
    case TypPole::Float: {
        // A floating column (a discount percent) shows its shortest decimal text.
        const Decimal d = DesetinneZDouble(h.toDouble(), 4);
        return maska.isEmpty() ? bezKoncovychNul(d) : FormatCisla(d, maska);
    }
    case TypPole::Int:
    case TypPole::Small:
        return maska.isEmpty() ? QString::number(h.toLongLong()) : FormatCisla(Decimal::fromInt(h.toLongLong(), 0), maska);
    // Dates and timestamps use fixed formats and ignore the locale.
    case TypPole::Date: return h.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case TypPole::Stamp: return h.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case TypPole::Bool: return h.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return h.toString();
    }
}

QString ModelPametoveTabulky::textBunky(int radek, int sloupec) const
{
    if (radek < 0 || radek >= rowCount() || sloupec < 0 || sloupec >= m_sloupce.size()) return {};
    const int p = m_tabulka.indexPole(m_sloupce[sloupec].pole);
    if (p < 0) return {};
    const int puvodni = m_tabulka.aktualniRadek();
    auto& t = const_cast<MemTable&>(m_tabulka);
    // Reading another row must not disturb a pending edit of the current one.
    if (radek == puvodni) return TextHodnoty(t.pole(p), t.hodnota(p), m_sloupce[sloupec].maska);
    // A pending edit is saved before the move, so moving to another row keeps it.
    if (t.stav() == MemTable::Stav::Vlozeni || t.stav() == MemTable::Stav::Uprava) t.ulozit();
    t.prejit(radek);
    const QString s = TextHodnoty(t.pole(p), t.hodnota(p), m_sloupce[sloupec].maska);
    // The cursor goes back, so the caller's current row is unchanged.
    t.prejit(puvodni);
    return s;
}

QModelIndex ModelPametoveTabulky::dalsiUpravitelna(const QModelIndex& od, int smer) const
{
    const int sloupcu = columnCount();
    if (!od.isValid() || sloupcu == 0 || smer == 0) return {};
    const int konec = rowCount() * sloupcu;
    // Cells are walked in row order as one position, row * columns + column, stepping by the sign
    // of smer. For example, with 3 columns, going forward from (1,2) reaches position 6, which is
    // (2,0). Past either end the walk stops and the index is invalid.
    for (int poloha = od.row() * sloupcu + od.column() + (smer > 0 ? 1 : -1); poloha >= 0 && poloha < konec;
         poloha += smer > 0 ? 1 : -1)
        if (m_sloupce[poloha % sloupcu].upravitelny) return index(poloha / sloupcu, poloha % sloupcu);
    return {};
}

int ModelPametoveTabulky::rowCount(const QModelIndex& parent) const
{
    // A closed table shows no rows.
    return parent.isValid() || !m_tabulka.jeOtevreno() ? 0 : m_tabulka.pocetRadku();
}

int ModelPametoveTabulky::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_sloupce.size()); }

QVariant ModelPametoveTabulky::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_sloupce.size()) return {};
    const Sloupec& s = m_sloupce[index.column()];
    switch (role) {
    case Qt::DisplayRole: return textBunky(index.row(), index.column());
    case Qt::EditRole: {
        // Numbers are typed with a decimal comma and without grouping.
        QString t = textBunky(index.row(), index.column());
        const int p = m_tabulka.indexPole(s.pole);
        if (p >= 0 && (m_tabulka.pole(p).typ == TypPole::Dec || m_tabulka.pole(p).typ == TypPole::Float)) {
            auto& tab = const_cast<MemTable&>(m_tabulka);
            const int puvodni = tab.aktualniRadek();
            if (index.row() != puvodni && (tab.stav() == MemTable::Stav::Vlozeni || tab.stav() == MemTable::Stav::Uprava)) tab.ulozit();
            tab.prejit(index.row());
            const QVariant h = tab.hodnota(p);
            tab.prejit(puvodni);
            if (h.isNull()) return QString();
            // The number itself is used, not the masked text. Decimal 12.5000 is edited as "12,5".
            const Decimal d = tab.pole(p).typ == TypPole::Dec ? h.value<Decimal>() : DesetinneZDouble(h.toDouble(), 4);
            t = bezKoncovychNul(d).replace(QLatin1Char('.'), QLatin1Char(','));
        }
        return t;
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(s.zarovnani);
    default: return {};
    }
}

bool ModelPametoveTabulky::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
    const Sloupec& s = m_sloupce[index.column()];
    const int p = m_tabulka.indexPole(s.pole);
    if (p < 0) return false;
    QVariant v = value;
    if (v.userType() == QMetaType::QString) {
        QString t = v.toString();
        // Only text fields keep their surrounding spaces. For other fields an empty entry becomes
        // null, so clearing a number cell stores null.
        if (m_tabulka.pole(p).typ != TypPole::Text) t = t.trimmed();
        if (t.isEmpty()) v = QVariant();
        else v = t;
    }
    if (m_tabulka.stav() == MemTable::Stav::Vlozeni || m_tabulka.stav() == MemTable::Stav::Uprava) m_tabulka.ulozit();
    // After the write the edited row stays the table's current row.
    m_tabulka.prejit(index.row());
    const QVariant puvodni = m_tabulka.hodnota(p);
    QVariant nova;
    try {
        nova = MemTable::prevest(m_tabulka.pole(p), v);
    } catch (const ChybaPole& e) {
        // A value the field cannot take is reported and the row is left unchanged.
        emit hodnotaOdmitnuta(e.zprava());
        return false;
    }
    // An equal value, with the same nullness, counts as accepted but is not written and sends no
    // signals.
    if (nova == puvodni && nova.isNull() == puvodni.isNull()) return true;
    m_tabulka.upravit();
    m_tabulka.nastavit(p, nova);
    m_tabulka.ulozit();
    emit dataChanged(index, index);
    emit hodnotaZmenena(index.row(), m_tabulka.pole(p).nazev);
    emit radkyZmeneny();
    return true;
}

QVariant ModelPametoveTabulky::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    // Only horizontal headers have text; rows are not numbered.
    if (orientation == Qt::Horizontal) return section < m_sloupce.size() ? m_sloupce[section].titulek : QString();
    return {};
}

Qt::ItemFlags ModelPametoveTabulky::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() >= m_sloupce.size()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_sloupce[index.column()].upravitelny) f |= Qt::ItemIsEditable;
    return f;
}
