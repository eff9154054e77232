/*
 * Presents a select, run in the model's own read transaction, as a read-only table model that
 * loads rows in batches. Rows are stored column by column in SloupecDat, packed into 64-bit
 * integers where the type allows. priraditSloupce maps the view's columns onto result fields.
 * otevrit reads the first batch, nacist and fetchMore append batches with insert signals, obnovit
 * rereads and swaps the data, and the searches load batches until they find a row. m_zmena marks a
 * change being announced and blocks loading while it is set.
 */
#include "ModelMrizky.h"

#include "data/Castka.h"

#include "data/Decimal.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>

namespace {

// Timestamps are encoded as the Julian day times this constant plus the milliseconds of the day.
// Day 3 at 00:00:01.5 gives 3 * 86400000 + 1500 = 259201500, and / and % split it back into 3 and
// 1500.
constexpr qint64 kMsZaDen = 86400000;
// Rows read at once while looking for an id or a text, or reading everything.
constexpr int kDavkaHledani = 1000;

// Selects which vector of SloupecDat holds a column's values.
enum class Uloziste { Cisla, Texty, Jine };

// Texts and text blobs are stored as strings; binary data, blobs and unknown types as variants.
// Every other type (integers, decimals, reals, booleans, dates, times and timestamps) is stored as
// a 64-bit integer.
Uloziste ulozisteTypu(fb::TypSloupce t)
{
    switch (t) {
    case fb::TypSloupce::Text:
    case fb::TypSloupce::TextovyBlob: return Uloziste::Texty;
    case fb::TypSloupce::Binarni:
    case fb::TypSloupce::Blob:
    case fb::TypSloupce::Jiny: return Uloziste::Jine;
    default: return Uloziste::Cisla;
    }
}

ModelMrizky::DruhPole druhTypu(fb::TypSloupce t)
{
    using D = ModelMrizky::DruhPole;
    switch (t) {
    case fb::TypSloupce::Cele:
    case fb::TypSloupce::VelkeCele: return D::Cele;
    case fb::TypSloupce::Desetinne: return D::Desetinne;
    case fb::TypSloupce::Realne: return D::Realne;
    case fb::TypSloupce::Logicky: return D::Logicky;
    case fb::TypSloupce::Text: return D::Text;
    case fb::TypSloupce::Datum: return D::Datum;
    case fb::TypSloupce::Cas: return D::Cas;
    case fb::TypSloupce::CasoveRazitko: return D::CasoveRazitko;
    case fb::TypSloupce::TextovyBlob: return D::TextovyBlob;
    default: return D::Blob;
    }
}

// Gives the QVariant type that hodnota returns for each column type, reported through InfoPole.
// Unknown types give an invalid QMetaType.
QMetaType metaTypu(fb::TypSloupce t)
{
    switch (t) {
    case fb::TypSloupce::Cele: return QMetaType::fromType<int>();
    case fb::TypSloupce::VelkeCele: return QMetaType::fromType<qlonglong>();
    case fb::TypSloupce::Desetinne: return QMetaType::fromType<Decimal>();
    case fb::TypSloupce::Realne: return QMetaType::fromType<double>();
    case fb::TypSloupce::Logicky: return QMetaType::fromType<bool>();
    case fb::TypSloupce::Text:
    case fb::TypSloupce::TextovyBlob: return QMetaType::fromType<QString>();
    case fb::TypSloupce::Datum: return QMetaType::fromType<QDate>();
    case fb::TypSloupce::Cas: return QMetaType::fromType<QTime>();
    case fb::TypSloupce::CasoveRazitko: return QMetaType::fromType<QDateTime>();
    case fb::TypSloupce::Binarni:
    case fb::TypSloupce::Blob: return QMetaType::fromType<QByteArray>();
    default: return QMetaType();
    }
}

// Zero-pads the day and month; the year has at least four digits.
QString textData(qint64 julianskyDen)
{
    int r, m, d;
    QDate::fromJulianDay(julianskyDen).getDate(&r, &m, &d);
    return QString::asprintf("%02d.%02d.%04d", d, m, r);
}

// Milliseconds are dropped, so 3723500 gives "01:02:03".
QString textCasu(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QString::asprintf("%02d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
}

QString textRealneho(double d)
{
    // Writes six decimal places and then cuts the trailing zeros: 2.5 gives "2.5" and 3.0 gives
    // "3". -0.0000001 rounds to "-0.000000", ends as "-0", and is shown as "0". Values of 1e15 and
    // more, infinities and NaN use 15 significant digits.
    if (!std::isfinite(d) || std::fabs(d) >= 1e15) return QString::number(d, 'g', 15);
    QString s = QString::number(d, 'f', 6);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

// Line breaks and tabs would break the one-line cell: shown as spaces.
QString jednoradkovy(const QString& t)
{
    if (!std::any_of(t.begin(), t.end(), [](QChar c) { return c == u'\n' || c == u'\r' || c == u'\t'; }))
        return t;
    QString s = t;
    // CR LF is replaced first, so that such a line break gives one space, not two: "a", CR LF,
    // "b", tab, "c" becomes "a b c".
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : s)
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
    return s;
}

// Check boxes and colour swatches are centred like centred text; unknown kinds align left.
int zarovnani(ZobrazeniBunky z)
{
    switch (z) {
    case ZobrazeniBunky::TextNaStred:
    case ZobrazeniBunky::Zaskrtavatko:
    case ZobrazeniBunky::Barva: return int(Qt::AlignCenter);
    case ZobrazeniBunky::TextVpravo: return int(Qt::AlignRight | Qt::AlignVCenter);
    default: return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Marks the model busy announcing a change for the lifetime of the object.
class Zamek {
public:
    // The previous value is kept and restored, so a nested lock does not clear the flag early. The
    // destructor also restores it when an exception leaves the scope.
    explicit Zamek(bool& priznak) : m_priznak(priznak), m_puvodni(priznak) { m_priznak = true; }
    ~Zamek() { m_priznak = m_puvodni; }
    Zamek(const Zamek&) = delete;
    Zamek& operator=(const Zamek&) = delete;

private:
    bool& m_priznak;
    bool m_puvodni;
};

} // namespace

// ---------------------------------------------------------------- storage

// The values of one result column, row by row. Numbers, dates and times are
// kept as 64-bit integers (unscaled decimals, the bits of a double, Julian
// days, milliseconds), texts as strings, anything else as variants.
struct ModelMrizky::SloupecDat {
    InfoPole info;
    fb::TypSloupce typ = fb::TypSloupce::Jiny;
    Uloziste uloziste = Uloziste::Jine;
    // Holds one flag per row for every storage kind. The vector that matches uloziste gets a
    // placeholder for a null, so row r is index r in both.
    std::vector<quint8> null;
    std::vector<qint64> cisla;
    std::vector<QString> texty;
    std::vector<QVariant> jine;

    // Numbers, dates and times straight from the fetched row.
    void pridat(const fb::Prikaz& q, int i)
    {
        // Only numeric columns read the raw value. When surovaHodnota returns false, the row is
        // marked null and 0 is stored.
        if (uloziste != Uloziste::Cisla) {
            pridat(q.hodnota(i));
            return;
        }
        qint64 x = 0;
        null.push_back(!q.surovaHodnota(i, x));
        cisla.push_back(x);
    }

    void pridat(const QVariant& v)
    {
        // An invalid variant counts as null.
        const bool n = !v.isValid();
        null.push_back(n);
        switch (uloziste) {
        case Uloziste::Cisla: cisla.push_back(n ? 0 : zakodovat(v)); break;
        case Uloziste::Texty: texty.push_back(n ? QString() : v.toString()); break;
        case Uloziste::Jine: jine.push_back(v); break;
        }
    }

    qint64 zakodovat(const QVariant& v) const
    {
        switch (typ) {
        // Only the unscaled integer is kept. hodnota and text rebuild it with the column's
        // info.desetinnaMista, so every row of a column shares one scale.
        case fb::TypSloupce::Desetinne: return v.value<Decimal>().unscaled();
        // bit_cast keeps the double's exact bit pattern, so hodnota gives the same double back.
        case fb::TypSloupce::Realne: return std::bit_cast<qint64>(v.toDouble());
        case fb::TypSloupce::Logicky: return v.toBool() ? 1 : 0;
        case fb::TypSloupce::Datum: return v.toDate().toJulianDay();
        case fb::TypSloupce::Cas: return v.toTime().msecsSinceStartOfDay();
        case fb::TypSloupce::CasoveRazitko: {
            const QDateTime dt = v.toDateTime();
            return dt.date().toJulianDay() * kMsZaDen + dt.time().msecsSinceStartOfDay();
        }
        default: return v.toLongLong();
        }
    }

    void oriznout(size_t n)
    {
        // Cuts every vector to n entries, so a row whose columns were appended only in part before
        // an exception disappears.
        if (null.size() > n) null.resize(n);
        if (cisla.size() > n) cisla.resize(n);
        if (texty.size() > n) texty.resize(n);
        if (jine.size() > n) jine.resize(n);
    }

    QVariant hodnota(size_t r) const
    {
        if (null[r]) return {};
        switch (uloziste) {
        case Uloziste::Texty: return texty[r];
        case Uloziste::Jine: return jine[r];
        case Uloziste::Cisla: break;
        }
        const qint64 x = cisla[r];
        switch (typ) {
        // The 64-bit value of an integer column is narrowed back to int here.
        case fb::TypSloupce::Cele: return int(x);
        case fb::TypSloupce::VelkeCele: return qlonglong(x);
        case fb::TypSloupce::Desetinne: return QVariant::fromValue(Decimal(x, info.desetinnaMista));
        case fb::TypSloupce::Realne: return std::bit_cast<double>(x);
        case fb::TypSloupce::Logicky: return x != 0;
        case fb::TypSloupce::Datum: return QDate::fromJulianDay(x);
        case fb::TypSloupce::Cas: return QTime::fromMSecsSinceStartOfDay(int(x));
        case fb::TypSloupce::CasoveRazitko:
            // The timestamp is split back into day and milliseconds and rebuilt through
            // fb::mistniDatumCas.
            return fb::mistniDatumCas(QDate::fromJulianDay(x / kMsZaDen), QTime::fromMSecsSinceStartOfDay(int(x % kMsZaDen)));
        default: return {};
        }
    }

    QString text(size_t r) const
    {
        if (null[r]) return {};
        switch (uloziste) {
        case Uloziste::Texty: return jednoradkovy(texty[r]);
        // Variant columns (blobs, binary data and unknown types) have no display text.
        case Uloziste::Jine: return {};
        case Uloziste::Cisla: break;
        }
        const qint64 x = cisla[r];
        switch (typ) {
        case fb::TypSloupce::Desetinne: return Decimal(x, info.desetinnaMista).toString();
        case fb::TypSloupce::Realne: return textRealneho(std::bit_cast<double>(x));
        case fb::TypSloupce::Datum: return textData(x);
        case fb::TypSloupce::Cas: return textCasu(x);
        case fb::TypSloupce::CasoveRazitko: return textData(x / kMsZaDen) + u' ' + textCasu(x % kMsZaDen);
        // Integers and booleans are written as numbers, so a boolean shows "1" or "0".
        default: return QString::number(x);
        }
    }

    // A check box is ticked by any non-zero value.
    bool nenulovy(size_t r) const
    {
        switch (uloziste) {
        // A real is decoded first, since -0.0 has non-zero bits yet must stay unticked.
        case Uloziste::Cisla: return cisla[r] != 0 && !(typ == fb::TypSloupce::Realne && std::bit_cast<double>(cisla[r]) == 0.0);
        case Uloziste::Texty: {
            const QString t = texty[r].trimmed();
            // A text ticks the box unless it is blank or "0" after trimming, so " 0 " stays
            // unticked.
            return !t.isEmpty() && t != u"0";
        }
        case Uloziste::Jine: return jine[r].toBool();
        }
        return false;
    }
};

struct ModelMrizky::Data {
    std::vector<SloupecDat> sloupce;
    // Counts the complete rows in every column vector. Inside nacist it runs ahead of m_pocet,
    // which counts the rows already announced to views.
    int radku = 0;

    void oriznout()
    {
        for (SloupecDat& s : sloupce) s.oriznout(size_t(radku));
    }
};

// ---------------------------------------------------------------- model

ModelMrizky::ModelMrizky(fb::Spojeni& spojeni, QObject* parent)
    : QAbstractTableModel(parent), m_tr(spojeni, fb::Transakce::Druh::Cteni)
{
}

// The cursor goes before the transaction (members are destroyed in reverse order).
ModelMrizky::~ModelMrizky() = default;

// Keeps at least one row per batch, so reading always makes progress.
void ModelMrizky::nastavDavku(int davka) { m_davka = std::max(1, davka); }

std::unique_ptr<ModelMrizky::Data> ModelMrizky::novaData() const
{
    auto d = std::make_unique<Data>();
    // Column metadata comes from the open statement, so this is called only while m_prikaz is set.
    // Each vector reserves room for one batch.
    const int n = m_prikaz->pocetSloupcu();
    d->sloupce.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        SloupecDat& s = d->sloupce[size_t(i)];
        s.typ = m_prikaz->typSloupce(i);
        s.uloziste = ulozisteTypu(s.typ);
        s.info.jmeno = m_prikaz->jmenoSloupce(i);
        s.info.druh = druhTypu(s.typ);
        s.info.desetinnaMista = m_prikaz->desetinnaMistaSloupce(i);
        s.info.delkaTextu = m_prikaz->delkaTextuSloupce(i);
        s.info.metaTyp = metaTypu(s.typ);
        s.null.reserve(size_t(m_davka));
        switch (s.uloziste) {
        case Uloziste::Cisla: s.cisla.reserve(size_t(m_davka)); break;
        case Uloziste::Texty: s.texty.reserve(size_t(m_davka)); break;
        case Uloziste::Jine: s.jine.reserve(size_t(m_davka)); break;
        }
    }
    return d;
}

void ModelMrizky::priraditSloupce()
{
    // Holds one result field per view column, or -1 when the field is absent or no result is open;
    // such cells stay empty.
    m_poleSloupcu.assign(size_t(m_sloupce.size()), -1);
    for (qsizetype i = 0; i < m_sloupce.size(); ++i) m_poleSloupcu[size_t(i)] = indexPole(m_sloupce[i].pole);
}

int ModelMrizky::cist(Data& cil, int pocet)
{
    const int od = cil.radku;
    const size_t n = cil.sloupce.size();
    try {
        // Reads until pocet rows have been added or the cursor ends. It returns the number added,
        // which is 0 when the result is exhausted.
        while (cil.radku - od < pocet) {
            if (!m_prikaz->dalsi()) {
                m_konec = true;
                m_prikaz->zavrit();   // frees the cursor; the prepared statement stays for obnovit
                break;
            }
            for (size_t i = 0; i < n; ++i) cil.sloupce[i].pridat(*m_prikaz, int(i));
            ++cil.radku;
        }
    } catch (...) {
        cil.oriznout();   // drops a row read only in part
        m_konec = true;
        throw;
    }
    return cil.radku - od;
}

int ModelMrizky::nacist(int pocet)
{
    // A slot of the model's signals may ask for more rows (a view, the model
    // tester): not while a change is being announced.
    if (!m_prikaz || m_konec || pocet <= 0 || m_zmena) return 0;
    const Zamek zamek(m_zmena);
    const int od = m_pocet;
    // Rows are announced only after they are read. With 100 rows shown and 50 read, rows 100 to
    // 149 are inserted, and m_pocet changes between begin and end as Qt requires.
    auto zverejnit = [&] {
        if (m_data->radku <= od) return;
        beginInsertRows(QModelIndex(), od, m_data->radku - 1);
        m_pocet = m_data->radku;
        endInsertRows();
        emit nacteno(m_pocet);
    };
    try {
        cist(*m_data, pocet);
    } catch (...) {
        zverejnit();   // the rows read before the error stay
        throw;
    }
    zverejnit();
    return m_pocet - od;
}

void ModelMrizky::otevrit(const QString& sql, const Parametry& parametry)
{
    QElapsedTimer stopky;
    stopky.start();
    const Zamek zamek(m_zmena);
    beginResetModel();
    std::unique_ptr<fb::Prikaz> prikaz;
    // An unchanged SQL text reuses the prepared statement. Its cursor is closed and its parameters
    // cleared before the new ones are set.
    if (m_prikaz && sql == m_sql) prikaz = std::move(m_prikaz);
    m_prikaz.reset();
    m_data.reset();
    m_sql.clear();
    m_indexPoli.clear();
    m_pocet = 0;
    m_konec = true;
    try {
        if (prikaz) {
            prikaz->zavrit();
            prikaz->vycistitParametry();
        } else {
            prikaz = std::make_unique<fb::Prikaz>(m_tr, sql);
        }
        for (const auto& [jmeno, hodnota] : parametry) prikaz->nastav(jmeno, hodnota);
        prikaz->otevrit();
        m_prikaz = std::move(prikaz);
        m_sql = sql;
        m_data = novaData();
        // A field name that appears twice maps to its first column.
        for (size_t i = 0; i < m_data->sloupce.size(); ++i)
            if (!m_indexPoli.contains(m_data->sloupce[i].info.jmeno)) m_indexPoli.insert(m_data->sloupce[i].info.jmeno, int(i));
        m_konec = false;
        // The first batch is read inside the reset, so views get the initial rows through
        // endResetModel instead of insert signals.
        cist(*m_data, m_davka);
        m_pocet = m_data->radku;
    } catch (...) {
        // On any error the model ends up empty, the reset is still closed for the views, and the
        // exception propagates.
        m_prikaz.reset();
        m_data.reset();
        m_sql.clear();
        m_indexPoli.clear();
        m_pocet = 0;
        m_konec = true;
        priraditSloupce();
        m_trvani = double(stopky.nsecsElapsed()) / 1e9;
        endResetModel();
        throw;
    }
    priraditSloupce();
    m_trvani = double(stopky.nsecsElapsed()) / 1e9;
    endResetModel();
    // nacteno follows the reset and is not emitted for an empty result.
    if (m_pocet > 0) emit nacteno(m_pocet);
}

void ModelMrizky::zavrit()
{
    const Zamek zamek(m_zmena);
    beginResetModel();
    // The column layout m_sloupce stays; priraditSloupce then maps every column to -1.
    m_prikaz.reset();
    m_data.reset();
    m_sql.clear();
    m_indexPoli.clear();
    m_pocet = 0;
    m_konec = true;
    priraditSloupce();
    endResetModel();
}

void ModelMrizky::obnovit()
{
    if (!m_prikaz) return;
    QElapsedTimer stopky;
    stopky.start();
    // The new rows go into separate storage while the old ones stay visible. At least as many rows
    // as were shown are read, so a view keeps its position.
    auto nova = novaData();
    std::exception_ptr chyba;
    try {
        m_konec = false;
        m_prikaz->otevrit();   // closes the current cursor; the parameters stay
        cist(*nova, std::max(m_pocet, m_davka));
    } catch (...) {
        // A failure still publishes the rows read so far, then rethrows after the timing is
        // recorded.
        chyba = std::current_exception();
        m_konec = true;
    }
    zverejnitObnovu(std::move(nova));
    m_trvaniObnoveni = double(stopky.nsecsElapsed()) / 1e9;
    if (chyba) std::rethrow_exception(chyba);
}

// The new rows take the places of the old ones: first the common rows change
// their data (the surplus old rows show nothing for that moment), then the
// surplus is removed or the extra rows are appended.
void ModelMrizky::zverejnitObnovu(std::unique_ptr<Data> nova)
{
    const int stary = m_pocet;
    const int novy = nova->radku;
    const Zamek zamek(m_zmena);
    m_data = std::move(nova);
    // Skipped when there are no columns, where index() would be invalid. For example, with 120 old
    // and 80 new rows, rows 0 to 119 are signalled as changed, then rows 80 to 119 are removed.
    if (stary > 0 && !m_sloupce.isEmpty()) emit dataChanged(index(0, 0), index(stary - 1, columnCount() - 1));
    if (novy < stary) {
        beginRemoveRows(QModelIndex(), novy, stary - 1);
        m_pocet = novy;
        endRemoveRows();
    } else if (novy > stary) {
        beginInsertRows(QModelIndex(), stary, novy - 1);
        m_pocet = novy;
        endInsertRows();
        emit nacteno(m_pocet);
    }
}

void ModelMrizky::nacistVse()
{
    // nacist returns 0 at the end of the result, when there is no statement, or while a change is
    // being announced, and that ends the loop.
    while (nacist(std::max(m_davka, kDavkaHledani)) > 0) {
    }
}

// ---------------------------------------------------------------- columns and values

void ModelMrizky::nastavSloupce(const RozlozeniSloupcu& sloupce)
{
    const Zamek zamek(m_zmena);
    // A new layout can change columnCount, so the whole model is reset.
    beginResetModel();
    m_sloupce = sloupce;
    priraditSloupce();
    endResetModel();
}

int ModelMrizky::sirkaSloupce(int sloupec) const
{
    return sloupec >= 0 && sloupec < m_sloupce.size() ? m_sloupce[sloupec].sirka : 0;
}

QString ModelMrizky::poleSloupce(int sloupec) const
{
    return sloupec >= 0 && sloupec < m_sloupce.size() ? m_sloupce[sloupec].pole : QString();
}

QStringList ModelMrizky::pole() const
{
    QStringList out;
    if (m_data)
        for (const SloupecDat& s : m_data->sloupce) out << s.info.jmeno;
    return out;
}

// The name is trimmed and upper-cased before the look-up; an unknown name gives -1.
int ModelMrizky::indexPole(const QString& pole) const { return m_indexPoli.value(pole.trimmed().toUpper(), -1); }

ModelMrizky::InfoPole ModelMrizky::infoPole(int index) const
{
    if (!m_data || index < 0 || size_t(index) >= m_data->sloupce.size()) return {};
    return m_data->sloupce[size_t(index)].info;
}

ModelMrizky::DruhPole ModelMrizky::druhPole(const QString& pole) const { return infoPole(indexPole(pole)).druh; }

QMetaType ModelMrizky::metaTypPole(const QString& pole) const { return infoPole(indexPole(pole)).metaTyp; }

const ModelMrizky::SloupecDat* ModelMrizky::sloupecRadku(int radek, int indexPole) const
{
    // A row must be both announced (below m_pocet) and stored; any bad index gives nullptr.
    if (!m_data || radek < 0 || radek >= m_pocet || radek >= m_data->radku || indexPole < 0 ||
        size_t(indexPole) >= m_data->sloupce.size())
        return nullptr;
    return &m_data->sloupce[size_t(indexPole)];
}

QVariant ModelMrizky::hodnota(int radek, int indexPole) const
{
    const SloupecDat* s = sloupecRadku(radek, indexPole);
    return s ? s->hodnota(size_t(radek)) : QVariant();
}

QVariant ModelMrizky::hodnota(int radek, const QString& pole) const { return hodnota(radek, indexPole(pole)); }

bool ModelMrizky::jeNull(int radek, const QString& pole) const { return !hodnota(radek, pole).isValid(); }

QString ModelMrizky::text(int radek, int indexPole) const
{
    const SloupecDat* s = sloupecRadku(radek, indexPole);
    return s ? s->text(size_t(radek)) : QString();
}

QString ModelMrizky::textBunky(int radek, int sloupec) const
{
    if (sloupec < 0 || size_t(sloupec) >= m_poleSloupcu.size()) return {};
    const int ip = m_poleSloupcu[size_t(sloupec)];
    const QString& maska = m_sloupce[sloupec].maska;
    // A mask applies only to decimal and double values, and a double is first converted with six
    // places. Other values, and a missing field (ip -1), use the plain text.
    if (!maska.isEmpty() && ip >= 0) {
        const QVariant v = hodnota(radek, ip);
        if (v.userType() == qMetaTypeId<Decimal>()) return FormatCisla(v.value<Decimal>(), maska);
        if (v.userType() == QMetaType::Double) return FormatCisla(DesetinneZDouble(v.toDouble(), 6), maska);
    }
    return text(radek, ip);
}

// ---------------------------------------------------------------- locating

int ModelMrizky::radekId(int od, int ip, const QVariant& id) const
{
    const SloupecDat& s = m_data->sloupce[size_t(ip)];
    // Only rows already announced are searched.
    const int do_ = std::min(m_pocet, m_data->radku);
    // Integer and decimal columns compare as Decimal. A text id is trimmed and parsed, so " 42 "
    // finds 42, and a non-numeric text returns -1 without scanning.
    if (s.uloziste == Uloziste::Cisla && (s.typ == fb::TypSloupce::Cele || s.typ == fb::TypSloupce::VelkeCele ||
                                          s.typ == fb::TypSloupce::Desetinne)) {
        Decimal hledane;
        if (id.userType() == qMetaTypeId<Decimal>()) {
            hledane = id.value<Decimal>();
        } else {
            bool ok = false;
            const qlonglong x = id.userType() == QMetaType::QString ? id.toString().trimmed().toLongLong(&ok)
                                                                    : id.toLongLong(&ok);
            if (!ok) return -1;
            hledane = Decimal(x, 0);
        }
        for (int r = od; r < do_; ++r)
            if (!s.null[size_t(r)] && Decimal(s.cisla[size_t(r)], s.info.desetinnaMista) == hledane) return r;
        return -1;
    }
    if (s.uloziste == Uloziste::Texty) {
        const QString hledane = id.toString();
        // Texts compare exactly, case included.
        for (int r = od; r < do_; ++r)
            if (!s.null[size_t(r)] && s.texty[size_t(r)] == hledane) return r;
        return -1;
    }
    // Other storage kinds compare the rebuilt variants.
    for (int r = od; r < do_; ++r)
        if (s.hodnota(size_t(r)) == id) return r;
    return -1;
}

int ModelMrizky::najdiId(const QVariant& id)
{
    // Looks for the field "ID"; if it is absent or the id is invalid, nothing is searched.
    const int ip = indexPole(QStringLiteral("ID"));
    if (ip < 0 || !id.isValid()) return -1;
    int od = 0;
    for (;;) {
        const int r = radekId(od, ip, id);
        if (r >= 0) return r;
        // After the loaded rows, each pass searches only the newly loaded batch of at least
        // kDavkaHledani rows. So a missing id loads the whole result before -1 is returned.
        od = m_pocet;
        if (nacist(std::max(m_davka, kDavkaHledani)) == 0) return -1;
    }
}

int ModelMrizky::najdiPrefix(int sloupec, const QString& text)
{
    if (sloupec < 0 || size_t(sloupec) >= m_poleSloupcu.size()) return -1;
    const int ip = m_poleSloupcu[size_t(sloupec)];
    if (ip < 0) return -1;
    int od = 0;
    for (;;) {
        // Compares the unmasked text case-insensitively. An empty text matches row 0 once the
        // model has rows.
        for (int r = od; r < m_pocet; ++r)
            if (this->text(r, ip).startsWith(text, Qt::CaseInsensitive)) return r;
        od = m_pocet;
        if (nacist(std::max(m_davka, kDavkaHledani)) == 0) return -1;
    }
}

// ---------------------------------------------------------------- QAbstractTableModel

int ModelMrizky::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_pocet; }

int ModelMrizky::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_sloupce.size()); }

QVariant ModelMrizky::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_pocet || index.column() >= m_sloupce.size())
        return {};
    const int r = index.row();
    const ZobrazeniBunky z = m_sloupce[index.column()].zobrazeni;
    const SloupecDat* s = sloupecRadku(r, m_poleSloupcu[size_t(index.column())]);   // null for a missing field
    // A view column whose field is missing counts as null for every role.
    const bool null = !s || s->null[size_t(r)];
    switch (role) {
    case Qt::DisplayRole:
        // Check-box columns, colour columns and variant storage show no text.
        if (null || z == ZobrazeniBunky::Zaskrtavatko || z == ZobrazeniBunky::Barva || s->uloziste == Uloziste::Jine)
            return {};
        if (!m_sloupce[index.column()].maska.isEmpty()) return textBunky(r, index.column());
        return s->text(size_t(r));
    // The edit role gives the typed value rather than the display text.
    case Qt::EditRole: return null ? QVariant() : s->hodnota(size_t(r));
    case Qt::CheckStateRole:
        if (null || z != ZobrazeniBunky::Zaskrtavatko) return {};
        return int(s->nenulovy(size_t(r)) ? Qt::Checked : Qt::Unchecked);
    case Qt::TextAlignmentRole: return zarovnani(z);
    case Qt::DecorationRole: {
        if (null || z != ZobrazeniBunky::Barva ||
            (s->typ != fb::TypSloupce::Cele && s->typ != fb::TypSloupce::VelkeCele))
            return {};
        // The low byte is red, the next green and the third blue, so 255 gives red and 0xFF0000
        // gives blue.
        const qint64 barva = s->cisla[size_t(r)];
        if (barva < 0 || barva > 0xFFFFFF) return {};   // a system colour, not a colour value
        return QColor(int(barva & 0xFF), int((barva >> 8) & 0xFF), int((barva >> 16) & 0xFF));
    }
    case Qt::ForegroundRole:
        // Only link columns get a foreground colour.
        if (z == ZobrazeniBunky::OdkazVlevo) return QColor(Qt::blue);
        return {};
    default: return {};
    }
}

QVariant ModelMrizky::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_sloupce.size()) return {};
        if (role == Qt::DisplayRole) return m_sloupce[section].titulek;
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModelMrizky::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // No item is editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool ModelMrizky::canFetchMore(const QModelIndex& parent) const
{
    // False while a change is being announced, so a view cannot fetch in the middle of a model
    // signal.
    return !parent.isValid() && m_prikaz && !m_konec && !m_zmena;
}

void ModelMrizky::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid()) return;
    nacist(m_davka);
}

QUrl AdresaOdkazu(const QString& textBunky)
{
    const QString text = textBunky.trimmed();
    if (text.isEmpty()) return {};
    static const QRegularExpression povolene(QStringLiteral("^(https?|mailto):"), QRegularExpression::CaseInsensitiveOption);
    // Any other scheme ("file:", "smb:", "javascript:", "C:\\"), but not a
    // host with its port ("www.vino.cz:8080").
    static const QRegularExpression jineSchema(QStringLiteral("^[a-z][a-z0-9+.-]*:(?![0-9])"),
                                               QRegularExpression::CaseInsensitiveOption);
    QUrl url;
    if (povolene.match(text).hasMatch()) {
        url = QUrl(text, QUrl::StrictMode);
    } else if (jineSchema.match(text).hasMatch() || text.contains(QStringLiteral("://")) ||
               text.contains(QRegularExpression(QStringLiteral("\\s")))) {
        return {};   // another scheme, or a text that is no address
    } else if (text.contains(u'@') && !text.contains(u'/')) {
        url = QUrl(QStringLiteral("mailto:") + text, QUrl::StrictMode);
    } else if (!text.startsWith(u'/') && !text.startsWith(u'.') && !text.startsWith(u'~') && !text.startsWith(u'\\')) {
        url = QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
    }
    if (!url.isValid()) return {};
    const QString schema = url.scheme().toLower();
    // A mailto address needs "@" in its path; http and https addresses need a host.
    if (schema == u"mailto") return url.path().contains(u'@') ? url : QUrl();
    if ((schema == u"http" || schema == u"https") && !url.host().isEmpty()) return url;
    return {};
}
