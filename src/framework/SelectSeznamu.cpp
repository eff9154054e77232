/*
 * Composes the select of a list grid from the conditions kept in rSQL_Dataset, and builds the SQL
 * fragments that the filter and search commands add to it. Cell values become conditions through
 * PodminkaZBunky and typed search text through PodminkaHledani. SlozitSelect joins the non-blank
 * conditions with AND under one WHERE; SlozitNahradniSelect is the fallback after an empty
 * filtered result. The program writes numbers itself in C-locale form with a full stop, and dates
 * as dd.MM.yyyy text. Several functions report problems to the user through dialogy() instead of
 * through their return value.
 */
#include "SelectSeznamu.h"

#include "session/Dialogs.h"
#include "data/Decimal.h"
#include "data/Prava.h"
#include "data/fb/Fb.h"
#include "framework/KratkeDatum.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTextCodec>
#include <QTime>

#include <cmath>

namespace {

const QString kDatum = QStringLiteral("dd.MM.yyyy");
const QString kCas = QStringLiteral("hh:mm:ss");
const QString kDatumCas = QStringLiteral("dd.MM.yyyy hh:mm:ss");

QString slozitSelect(const rSQL_Dataset& s, const QString& poradi, const QString& smer)
{
    // Plain concatenation: the parts are SQL text that may hold '%'.
    return s.SQLSelectZaklad + u' ' + s.ActualSQLWhere + u' ' + poradi + u' ' + smer;
}

// Blank conditions are skipped, so {"A = 1", "", "B IS NULL "} gives "WHERE A = 1 AND B IS NULL ".
// When every condition is blank the result is empty and no WHERE is written at all.
QString klauzuleWhere(const QStringList& podminky)
{
    const QString spojene = SpojitPodminky(QStringLiteral(" AND "), podminky);
    return spojene.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + spojene;
}

// Exact decimal without trailing zeros: 12.5000 -> "12.5", 3.0000 -> "3".
QString textDecimalu(const Decimal& d)
{
    QString t = d.toString();
    // Trailing zeros are stripped only after a decimal point, so "100" stays "100" and does not
    // lose its zeros.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    return t;
}

// A number as the program writes it into SQL (full stop, no grouping). Empty
// when the value is no number.
QString textCisla(const QVariant& h)
{
    const int typ = h.userType();
    if (typ == qMetaTypeId<Decimal>()) return textDecimalu(h.value<Decimal>());
    switch (typ) {
    case QMetaType::Bool: return h.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong: return QString::number(h.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return QString::number(h.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = h.toDouble();
        // Infinity and NaN have no SQL form, so they give no text and the caller builds no
        // condition.
        if (!std::isfinite(d)) return {};
        // The shortest text that reads back as the same double.
        return QLocale::c().toString(d, 'g', QLocale::FloatingPointShortest);
    }
    default: {
        // Text holding a number (a caller passing the shown value).
        bool ok = false;
        // A comma typed as the decimal separator becomes a full stop, so " 12,5 " yields "12.5".
        // The trimmed text itself is returned, not a re-formatted number.
        const QString t = h.toString().trimmed().replace(u',', u'.');
        const double d = QLocale::c().toDouble(t, &ok);
        return ok && std::isfinite(d) ? t : QString();
    }
    }
}

bool jeCislo(const QString& text)
{
    // Both separators are accepted: "12,5" and "12.5" pass, while blank text, non-numbers and
    // non-finite results fail.
    QString t = text.trimmed();
    t.replace(u',', u'.');
    if (t.isEmpty()) return false;
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(d);
}

// A date with its day, month and year all written ("5.3.2019", "5.3.19");
// null otherwise.
QDate uplneDatum(const QString& text)
{
    const QString t = text.trimmed();
    // Cheap shape checks run before parsing: exactly two dots and no trailing one. So "5.3." (no
    // year) and "5.3.2019." are refused, as is anything longer than "dd.mm.yyyy".
    if (t.count(u'.') != 2 || t.endsWith(u'.') || t.size() > 10) return {};
    const auto d = ParsovatKratkeDatum(t, QDate::currentDate());
    return d ? *d : QDate();
}

bool jeUplneDatum(const QString& text) { return uplneDatum(text).isValid(); }

QString textHodnoty(const QVariant& h)
{
    if (h.userType() == qMetaTypeId<Decimal>()) return h.value<Decimal>().toString();
    return h.toString();
}

} // namespace

QString SpojitPodminky(const QString& oddelovac, const QStringList& podminky)
{
    QStringList neprazdne;
    for (const QString& p : podminky)
        if (!p.trimmed().isEmpty()) neprazdne << p;
    return neprazdne.join(oddelovac);
}

QString SlozitSelect(rSQL_Dataset& s)
{
    // The text is trimmed first, so a quick filter left as "FIELD = " with no value is also
    // caught. It is discarded before the WHERE is built, and the user is only told, not asked.
    if (s.FastSQLWhere.trimmed().endsWith(u'=')) {
        s.FastSQLWhere.clear();
        dialogy().zprava(QStringLiteral("Není vyplněna platná podmínka výběru "), QString(), Ikona::Informace);
    }
    // Order of conditions in the WHERE: quick filter, both fixed conditions, validity filter,
    // additional filter. Any of them may be blank.
    s.ActualSQLWhere = klauzuleWhere(
        {s.FastSQLWhere, s.AddingSQLWhere, s.AddingSQLWhere2, s.AddingPlatnostFiltr, s.AddingPridavnyFiltr});
    s.OrderBySmerRazeni = s.SmerDolu ? QStringLiteral("DESC") : QString();
    // OrderByCurrent is filled from the default only while it is empty, so a value a caller sets
    // later survives further calls.
    if (s.OrderByCurrent.isEmpty()) s.OrderByCurrent = s.OrderByDefault;
    s.AkeySQL = slozitSelect(s, s.OrderByCurrent, s.OrderBySmerRazeni);
    return s.AkeySQL;
}

QString SlozitNahradniSelect(rSQL_Dataset& s)
{
    dialogy().zprava(QStringLiteral("Výběr nevrátil žádný záznam, filtrace dat (mimo základní) bude vypnuta"),
                     QString(), Ikona::Informace);
    s.FastSQLWhere.clear();
    // The validity and additional filters are left out too, so they also stop narrowing this
    // fallback select.
    s.ActualSQLWhere = klauzuleWhere({s.AddingSQLWhere, s.AddingSQLWhere2});
    s.AkeySQL = slozitSelect(s, s.OrderByDefault, QString());
    return s.AkeySQL;
}

DruhHodnoty DruhPodleTypu(TypPole typ)
{
    switch (typ) {
    case TypPole::Int:
    case TypPole::Small:
    case TypPole::Float:
    case TypPole::Dec: return DruhHodnoty::Cislo;
    case TypPole::Text: return DruhHodnoty::Text;
    case TypPole::Bool: return DruhHodnoty::Logicka;
    case TypPole::Date: return DruhHodnoty::Datum;
    case TypPole::Stamp: return DruhHodnoty::DatumCas;
    case TypPole::Blob: return DruhHodnoty::Jiny;
    }
    return DruhHodnoty::Jiny;
}

DruhHodnoty DruhPodleMetaTypu(QMetaType typ)
{
    const int id = typ.id();
    if (id == qMetaTypeId<Decimal>()) return DruhHodnoty::Cislo;
    switch (id) {
    case QMetaType::QString:
    case QMetaType::QChar: return DruhHodnoty::Text;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: return DruhHodnoty::Cislo;
    case QMetaType::Bool: return DruhHodnoty::Logicka;
    case QMetaType::QDate: return DruhHodnoty::Datum;
    case QMetaType::QTime: return DruhHodnoty::Cas;
    case QMetaType::QDateTime: return DruhHodnoty::DatumCas;
    default: return DruhHodnoty::Jiny;
    }
}

DruhHodnoty DruhPodleHodnoty(const QVariant& hodnota) { return DruhPodleMetaTypu(hodnota.metaType()); }

QString PodminkaZBunky(const QString& pole, DruhHodnoty druh, const QVariant& hodnota)
{
    const QString p = fb::overIdentifikator(pole);
    // Invalid and null values both match NULL rows. The field name is passed through
    // fb::overIdentifikator before it is written in.
    if (!hodnota.isValid() || hodnota.isNull()) return p + QStringLiteral(" IS NULL ");
    const QString rovno = p + QStringLiteral(" = ");
    switch (druh) {
    case DruhHodnoty::Text: return rovno + fb::textovyLiteral(textHodnoty(hodnota));
    case DruhHodnoty::Cislo: {
        QString t = textCisla(hodnota);
        if (t.isEmpty()) break;   // not a number: no condition
        return rovno + t.replace(u',', u'.');
    }
    case DruhHodnoty::Logicka: {
        bool jeTrue;
        // A Decimal counts as true when it is non-zero, so 0.00 gives "= 0" and 2.5 gives "= 1".
        if (hodnota.userType() == qMetaTypeId<Decimal>()) jeTrue = !hodnota.value<Decimal>().isZero();
        else jeTrue = hodnota.toBool();
        return rovno + (jeTrue ? u'1' : u'0');
    }
    case DruhHodnoty::Datum: {
        // A time stamp in a date column contributes only its date, written as dd.MM.yyyy text.
        const QDate d = hodnota.userType() == QMetaType::QDateTime ? hodnota.toDateTime().date() : hodnota.toDate();
        if (!d.isValid()) break;
        return rovno + fb::textovyLiteral(d.toString(kDatum));
    }
    case DruhHodnoty::Cas: {
        const QTime t = hodnota.userType() == QMetaType::QDateTime ? hodnota.toDateTime().time() : hodnota.toTime();
        if (!t.isValid()) break;
        return rovno + fb::textovyLiteral(t.toString(kCas));
    }
    case DruhHodnoty::DatumCas: {
        const QDateTime dt = hodnota.toDateTime();
        if (!dt.isValid()) break;
        // Time stamps the database fills carry milliseconds: without them the
        // condition would match no row.
        return rovno + fb::textovyLiteral(dt.toString(dt.time().msec() ? kDatumCas + QStringLiteral(".zzz") : kDatumCas));
    }
    // Every break above lands at the message below. An unusable value of any kind ends the same
    // way as the Jiny kind, and the caller gets an empty text.
    case DruhHodnoty::Jiny: break;
    }
    dialogy().zprava(QStringLiteral("Neznámý typ") + QString::number(hodnota.userType()),
                     QStringLiteral("Informace"), Ikona::Informace);
    return {};
}

QString NegacePodminky(const QString& podminka) { return QStringLiteral(" (NOT (") + podminka + QStringLiteral("))"); }

bool TextMuzeBytVDatabazi(const QString& text)
{
    if (text.contains(QChar(u'\0'))) return false;
    static QTextCodec* const codec = QTextCodec::codecForName("Windows-1250");
    return !codec || codec->canEncode(text);
}

QString PodminkaHledani(const QString& pole, DruhHodnoty druh, const QString& text)
{
    // An empty text means there is nothing to search. Date, time, logical and other kinds never
    // produce a search condition.
    if (text.isEmpty()) return {};
    switch (druh) {
    case DruhHodnoty::Text:
        if (!TextMuzeBytVDatabazi(text)) return QLatin1String(kPodminkaBezVysledku);
        return fb::overIdentifikator(pole) + QStringLiteral(" CONTAINING ") + fb::textovyLiteral(text);
    case DruhHodnoty::Cislo:
        // A text that is not a number gives no condition rather than one the database would
        // refuse. "12,5" is searched as "12.5".
        if (!jeCislo(text)) return {};
        return fb::overIdentifikator(pole) + QStringLiteral(" CONTAINING ") +
               fb::textovyLiteral(QString(text).replace(u',', u'.'));
    default: return {};
    }
}

bool TextOdpovidaDruhu(DruhHodnoty druh, const QString& text)
{
    switch (druh) {
    case DruhHodnoty::Text: return true;
    case DruhHodnoty::Cislo: return jeCislo(text);
    case DruhHodnoty::Logicka: {
        const QString t = text.trimmed();
        // A logical value is accepted as "true" or "false" in any case, or as any number, which
        // matches the 0/1 storage.
        return t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"false", Qt::CaseInsensitive) == 0 ||
               jeCislo(t);
    }
    case DruhHodnoty::Datum:
    case DruhHodnoty::Cas: return jeUplneDatum(text);
    case DruhHodnoty::DatumCas: {
        const QString t = text.trimmed();
        // A date alone passes, or a date, one space and a time as h:mm:ss or h:mm. "5.3.2019 8:05"
        // passes; "5.3.2019 8" does not.
        const qsizetype mezera = t.indexOf(u' ');
        if (mezera < 0) return jeUplneDatum(t);
        const QString cas = t.mid(mezera + 1).trimmed();
        return jeUplneDatum(t.left(mezera)) && (QTime::fromString(cas, QStringLiteral("h:mm:ss")).isValid() ||
                                                 QTime::fromString(cas, QStringLiteral("h:mm")).isValid());
    }
    case DruhHodnoty::Jiny: return false;
    }
    return false;
}

QString TextHledaniPriPsani(DruhHodnoty druh, const QString& text)
{
    if (!TextOdpovidaDruhu(druh, text)) return {};
    // Only the date kinds are rewritten. Text, numbers, logical values and time values are
    // searched exactly as typed.
    if (druh != DruhHodnoty::Datum && druh != DruhHodnoty::DatumCas) return text;
    const QString t = text.trimmed();
    const qsizetype mezera = t.indexOf(u' ');
    const QDate d = uplneDatum(mezera < 0 ? t : t.left(mezera));
    if (!d.isValid()) return {};
    QString hledany = FormatDatum(d);
    if (mezera >= 0) {
        QString cas = t.mid(mezera + 1).trimmed();
        // The hour is padded only when the first colon is its second character, so "8:05" becomes
        // "08:05". "5.3.19 8:05" therefore looks for the date in FormatDatum's form followed by "
        // 08:05".
        if (cas.indexOf(u':') == 1) cas.prepend(u'0');
        hledany += u' ' + cas;
    }
    return hledany;
}

QString FormatTrvani(double sekund)
{
    const double ms = sekund * 1000.0;
    // Non-finite input shows as 0 ms. Otherwise the value is rounded to whole milliseconds: 1.2345
    // s gives 1234.5, which rounds to 1235.
    const long long cele = std::isfinite(ms) ? std::llround(ms) : 0;
    QString cislice = QString::number(cele < 0 ? -cele : cele);
    // Spaces go in from the right every three digits, so "1234567" becomes "1 234 567". The sign
    // is added after grouping, directly in front of the digits.
    for (qsizetype i = cislice.size() - 3; i > 0; i -= 3) cislice.insert(i, u' ');
    return QStringLiteral(" ") + (cele < 0 ? QStringLiteral("-") : QString()) + cislice + QStringLiteral(" ms");
}

QString VypisPravModulu(const PravaRole& prava, int role, const QString& modul)
{
    QStringList radky;
    // Rows keep the order of prava.seznam(). A role with no rights in the module gives an empty
    // text.
    for (const rSeznamPravRole& r : prava.seznam())
        if (r.IDRole == role && r.IdModul == modul)
            radky << QStringLiteral("%1 - %2 ").arg(r.IdAkce, r.AkcePovolena ? QStringLiteral("Ano") : QStringLiteral("Ne"));
    return radky.join(QStringLiteral("\r\n"));
}
