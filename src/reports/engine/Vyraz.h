#pragma once
// Expressions of report templates: the text of an object holds literal parts
// and expressions in square brackets ("Faktura [FakturaHlavicka."CISLO_FAKTURA"]").
// An expression is parsed once when the template is loaded and evaluated for
// every printed band against a context that knows the datasets, variables and
// functions of the running report.

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>

namespace sestavy {

// A fault of an expression: a syntax error found when parsing (with the
// position in the expression) or a name or value error found when evaluating.
class ChybaVyrazu : public std::runtime_error {
public:
    explicit ChybaVyrazu(const QString& zprava)
        : std::runtime_error(zprava.toStdString()), m_zprava(zprava) {}
    const QString& zprava() const { return m_zprava; }
private:
    QString m_zprava;
};

struct Uzel;
using UzelPtr = std::shared_ptr<const Uzel>;

struct Uzel {
    enum class Druh { Literal, Jmeno, Pole, Unarni, Binarni, Volani };
    Druh druh = Druh::Literal;
    QVariant hodnota;          // Literal
    QString jmeno;             // Jmeno: the name; Pole: the dataset; Volani: the function (upper case)
    QString pole;              // Pole: the field
    QString op;                // Unarni / Binarni: "-", "NOT", "+", "*", "=", "<>", "AND", ...
    QVector<UzelPtr> argumenty;
    // An aggregate (SUM, COUNT, MIN, MAX, AVG over a band): its band name.
    QString pasAgregatu;
    bool jeAgregat() const { return !pasAgregatu.isEmpty(); }
};

// Parses one expression (the inside of a bracket). Throws ChybaVyrazu.
UzelPtr rozebratVyraz(const QString& text);

// One piece of an object's text: literal text, or an expression with its source.
struct CastTextu {
    QString text;       // the literal, or the expression's source without brackets
    UzelPtr vyraz;      // null for a literal
};
// Splits a text into literals and bracketed expressions. Brackets inside
// quoted texts of an expression do not count. Throws ChybaVyrazu.
QVector<CastTextu> rozebratText(const QString& text);

// Every aggregate node of an expression tree, in order.
void najitAgregaty(const UzelPtr& koren, QVector<const Uzel*>& vysledek);
// Whether an expression tree refers to a name (case-insensitive).
bool pouzivaJmeno(const UzelPtr& koren, const QString& jmeno);

// What an expression sees while it is evaluated.
class KontextVyrazu {
public:
    virtual ~KontextVyrazu() = default;
    // Value of a name (variable, Page, Date...). Throws ChybaVyrazu when unknown.
    virtual QVariant hodnotaJmena(const QString& jmeno) = 0;
    // Value of a field of a dataset's current row. Throws ChybaVyrazu when unknown.
    virtual QVariant hodnotaPole(const QString& dataset, const QString& pole) = 0;
    // A function that is neither built in nor an aggregate. Throws when unknown.
    virtual QVariant volatFunkci(const QString& jmeno, const QVariantList& argumenty) = 0;
    // Current value of an aggregate node.
    virtual QVariant hodnotaAgregatu(const Uzel& uzel) = 0;
};

QVariant vyhodnotit(const Uzel& uzel, KontextVyrazu& kontext);

// ---- values ---------------------------------------------------------------
// Values are QVariant holding bool, qint64, double, Decimal, QString, QDate,
// QTime, QDateTime or null. Money stays a Decimal through every operation.
bool jeCislo(const QVariant& v);
bool jePravda(const QVariant& v);
// Sum of two numbers (exact for Decimal and integers).
QVariant secist(const QVariant& a, const QVariant& b);
// -1, 0, 1; numbers by value, dates by time, anything else as text.
int porovnat(const QVariant& a, const QVariant& b);

// Display text of a value: Czech decimal comma, dates as dd.MM.yyyy.
QString zobrazit(const QVariant& v);
// A value by a display format: a number mask ("### ##0.00", ",0.00 ;-,0.00 ")
// with a space grouping thousands and a decimal comma, or a date mask
// ("dd.mm.yyyy", "hh:nn"). Throws ChybaVyrazu when the value is no number or date.
QString formatovat(const QVariant& v, const QString& format);
// FormatFloat: the number by the mask in the Czech display.
QString formatovatCislo(const QVariant& v, const QString& maska);

} // namespace sestavy
