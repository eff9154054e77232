/*
 * Parses and evaluates the report engine's expressions. A Lexer cuts the text into tokens, a
 * recursive-descent Parser builds a tree of Uzel nodes, and vyhodnotit walks that tree, asking a
 * KontextVyrazu for names, dataset fields, aggregates and functions that are not built in. Values
 * travel as QVariant. Arithmetic and comparison choose among double, checked 64-bit integer and
 * Decimal according to the operand types. zobrazit and formatovat turn results into Czech-style
 * text with a decimal comma, and rozebratText splits a template text into literal parts and
 * bracketed expressions.
 */
#include "reports/engine/Vyraz.h"

#include "data/Decimal.h"
#include "data/Castka.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace sestavy {

namespace {

// ---- tokens -------------------------------------------------------------

enum class Tok { Konec, Cislo, Text, Jmeno, Pole, Op, Leva, Prava, Carka };

// One lexical unit. pozice is the 0-based index where the token starts, and error messages show it
// plus one.
struct Token {
    Tok druh = Tok::Konec;
    QString text;       // Jmeno: the name; Pole: the dataset; Op: the operator; Text: the literal
    QString pole;       // Pole: the field
    QVariant hodnota;   // Cislo
    int pozice = 0;
};

// Any Unicode letter or digit, as QChar classifies it, or an underscore may appear in a name;
// names, bare field names and the hyphen rule all use this test.
bool znakJmena(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}

    // Lexes the whole string up front. The list ends with exactly one Konec token, which the
    // parser relies on so that akt() never reads past the end.
    QVector<Token> vse()
    {
        QVector<Token> out;
        for (;;) {
            Token t = dalsi();
            out.append(t);
            if (t.druh == Tok::Konec) break;
        }
        return out;
    }

private:
    [[noreturn]] void chyba(const QString& co, int pos) const
    {
        throw ChybaVyrazu(QStringLiteral("%1 (znak %2 výrazu „%3“)").arg(co).arg(pos + 1).arg(m_s));
    }

    // A name with hyphens joined in ("Subjekt-RC-1"), then optionally ."FIELD".
    Token jmeno(int zacatek)
    {
        // Reads the plain name first, for example stopping at the first '-' of "Subjekt-RC-1".
        int i = zacatek;
        while (i < m_s.size() && znakJmena(m_s[i])) ++i;
        // A hyphen directly followed by a name character joins the name, so "Subjekt-RC-1" is one
        // token and "a-b" is never a subtraction; "a - b" with spaces is.
        while (i + 1 < m_s.size() && m_s[i] == u'-' && znakJmena(m_s[i + 1])) {
            ++i;
            while (i < m_s.size() && znakJmena(m_s[i])) ++i;
        }
        Token t;
        t.pozice = zacatek;
        t.druh = Tok::Jmeno;
        t.text = m_s.mid(zacatek, i - zacatek);
        // A dot after the name starts a field and turns the token into Pole with text as the
        // dataset. For example, Ds."Cena s DPH" gives text "Ds" and pole "Cena s DPH". The quoted
        // form allows any character up to the next double quote, while the bare form takes only
        // name characters.
        if (i < m_s.size() && m_s[i] == u'.') {
            int j = i + 1;
            if (j < m_s.size() && m_s[j] == u'"') {
                const int konec = m_s.indexOf(u'"', j + 1);
                if (konec < 0) chyba(QStringLiteral("Neukončené jméno pole"), j);
                t.druh = Tok::Pole;
                t.pole = m_s.mid(j + 1, konec - j - 1);
                i = konec + 1;
            } else if (j < m_s.size() && znakJmena(m_s[j])) {
                int k = j;
                while (k < m_s.size() && znakJmena(m_s[k])) ++k;
                t.druh = Tok::Pole;
                t.pole = m_s.mid(j, k - j);
                i = k;
            } else {
                // A dot followed by neither a quote nor a name character is reported at the dot's
                // position.
                chyba(QStringLiteral("Za tečkou chybí jméno pole"), i);
            }
        }
        // m_i moves only here, so the angle-bracket branch in dalsi can look at the character
        // after the name and undo the move.
        m_i = i;
        return t;
    }

    Token dalsi()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace()) ++m_i;
        Token t;
        t.pozice = m_i;
        if (m_i >= m_s.size()) return t;
        const QChar c = m_s[m_i];
        // A number is digits with an optional '.' that must be followed by a digit, and it has no
        // sign because minus is a parser operator. "42" becomes a qint64, while "12.50" becomes a
        // Decimal with 2 places. In "12." the dot is left unread and then fails as an unexpected
        // character.
        if (c.isDigit()) {
            int i = m_i;
            while (i < m_s.size() && m_s[i].isDigit()) ++i;
            int mista = 0;
            if (i + 1 < m_s.size() && m_s[i] == u'.' && m_s[i + 1].isDigit()) {
                ++i;
                while (i < m_s.size() && m_s[i].isDigit()) { ++i; ++mista; }
            }
            const QString cislo = m_s.mid(m_i, i - m_i);
            t.druh = Tok::Cislo;
            if (mista == 0) {
                bool ok = false;
                const qint64 n = cislo.toLongLong(&ok);
                // toLongLong fails above the qint64 range, for example 9223372036854775808, and
                // that is reported rather than wrapped.
                if (!ok) chyba(QStringLiteral("Příliš velké číslo"), m_i);
                t.hodnota = QVariant::fromValue(n);
            } else {
                const auto d = Decimal::parse(cislo, mista);
                if (!d) chyba(QStringLiteral("Chybné číslo"), m_i);
                t.hodnota = QVariant::fromValue(*d);
            }
            m_i = i;
            return t;
        }
        // Text literals sit in single quotes, and a doubled quote stands for one, so 'it''s' gives
        // it's. A missing closing quote is reported at the opening quote.
        if (c == u'\'') {
            QString text;
            int i = m_i + 1;
            for (;;) {
                if (i >= m_s.size()) chyba(QStringLiteral("Neukončený text"), m_i);
                if (m_s[i] == u'\'') {
                    if (i + 1 < m_s.size() && m_s[i + 1] == u'\'') { text += u'\''; i += 2; continue; }
                    break;
                }
                text += m_s[i++];
            }
            t.druh = Tok::Text;
            t.text = text;
            m_i = i + 1;
            return t;
        }
        if (znakJmena(c)) return jmeno(m_i);
        // A '<' directly followed by a letter or underscore is tried as <Name> or <Ds."F">. It
        // becomes a name token only if '>' follows the name; otherwise the position is restored
        // and '<' is lexed as an operator, so "a<b" still compares.
        if (c == u'<' && m_i + 1 < m_s.size() && (m_s[m_i + 1].isLetter() || m_s[m_i + 1] == u'_')) {
            // <Dataset."FIELD"> or <Variable>: a name in angle brackets.
            const int ulozeno = m_i;
            Token n = jmeno(m_i + 1);
            if (m_i < m_s.size() && m_s[m_i] == u'>') {
                ++m_i;
                n.pozice = ulozeno;
                return n;
            }
            m_i = ulozeno;   // a comparison after all
        }
        t.druh = Tok::Op;
        // Two-character operators are matched before single characters so that "<=" is not split
        // into "<" and "=".
        static const QStringList dvojite = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
        const QString dva = m_s.mid(m_i, 2);
        if (dvojite.contains(dva)) {
            t.text = dva;
            m_i += 2;
            return t;
        }
        // Parentheses and the comma get their own kinds with empty text, while the arithmetic and
        // comparison characters keep themselves as text.
        switch (c.unicode()) {
        case '(': t.druh = Tok::Leva; break;
        case ')': t.druh = Tok::Prava; break;
        case ',': t.druh = Tok::Carka; break;
        case '+': case '-': case '*': case '/': case '=': case '<': case '>':
            t.text = c;
            break;
        default:
            chyba(QStringLiteral("Neočekávaný znak „%1“").arg(c), m_i);
        }
        ++m_i;
        return t;
    }

    const QString& m_s;
    int m_i = 0;
};

// ---- parser ---------------------------------------------------------------

const QStringList& agregaty()
{
    // Kept upper case because call names are upper-cased before this list is searched.
    static const QStringList a = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("MIN"),
                                  QStringLiteral("MAX"), QStringLiteral("AVG")};
    return a;
}

class Parser {
public:
    // The whole text is lexed in the constructor, so a lexing error is thrown before rozebrat
    // runs.
    Parser(const QString& text) : m_text(text), m_tokeny(Lexer(text).vse()) {}

    UzelPtr rozebrat()
    {
        // Empty or whitespace-only text has Konec as its first token and is rejected.
        if (m_tokeny.front().druh == Tok::Konec) chyba(QStringLiteral("Prázdný výraz"));
        UzelPtr u = vyraz();
        // Anything left after a complete expression, such as the "2" in "1 2", is an error.
        if (akt().druh != Tok::Konec) chyba(QStringLiteral("Nadbytečný text za výrazem"));
        return u;
    }

private:
    const Token& akt() const { return m_tokeny[m_i]; }
    // Never moves past the final Konec token, so akt() stays valid at the end.
    void posun() { if (m_i + 1 < m_tokeny.size()) ++m_i; }

    [[noreturn]] void chyba(const QString& co) const
    {
        throw ChybaVyrazu(QStringLiteral("%1 (znak %2 výrazu „%3“)").arg(co).arg(akt().pozice + 1).arg(m_text));
    }

    bool jeKlicoveSlovo(const char* slovo) const
    {
        // Keywords are ordinary name tokens compared without regard to case, so "or", "OR" and
        // "Or" all work.
        return akt().druh == Tok::Jmeno && akt().text.compare(QLatin1String(slovo), Qt::CaseInsensitive) == 0;
    }
    bool jeOp(const char* op) const { return akt().druh == Tok::Op && akt().text == QLatin1String(op); }

    static UzelPtr binarni(const QString& op, UzelPtr a, UzelPtr b)
    {
        auto u = std::make_shared<Uzel>();
        u->druh = Uzel::Druh::Binarni;
        u->op = op;
        u->argumenty = {std::move(a), std::move(b)};
        return u;
    }

    // Precedence from low to high is OR, AND, NOT, comparison, + and -, then * / DIV MOD, then the
    // unary sign and primaries. The loops make binary operators left-associative: "10 - 3 - 2" is
    // (10-3)-2 = 5.
    UzelPtr vyraz()
    {
        UzelPtr a = konjunkce();
        while (jeKlicoveSlovo("or")) { posun(); a = binarni(QStringLiteral("OR"), a, konjunkce()); }
        return a;
    }
    UzelPtr konjunkce()
    {
        UzelPtr a = negace();
        while (jeKlicoveSlovo("and")) { posun(); a = binarni(QStringLiteral("AND"), a, negace()); }
        return a;
    }
    UzelPtr negace()
    {
        // NOT binds looser than comparison, so "not a = b" is not (a = b), and it recurses, so
        // "not not x" nests.
        if (jeKlicoveSlovo("not")) {
            posun();
            auto u = std::make_shared<Uzel>();
            u->druh = Uzel::Druh::Unarni;
            u->op = QStringLiteral("NOT");
            u->argumenty = {negace()};
            return u;
        }
        return porovnani();
    }
    // Only one comparison is taken per level. In "a = b = c" the trailing "= c" stays unread, and
    // rozebrat rejects it as extra text.
    UzelPtr porovnani()
    {
        UzelPtr a = soucet();
        for (const char* op : {"=", "<>", "<", ">", "<=", ">="}) {
            if (jeOp(op)) {
                posun();
                return binarni(QString::fromLatin1(op), a, soucet());
            }
        }
        return a;
    }
    UzelPtr soucet()
    {
        UzelPtr a = soucin();
        while (jeOp("+") || jeOp("-")) {
            const QString op = akt().text;
            posun();
            a = binarni(op, a, soucin());
        }
        return a;
    }
    // DIV and MOD are name tokens, and their node op is stored upper case whatever the input's
    // case.
    UzelPtr soucin()
    {
        UzelPtr a = unarni();
        for (;;) {
            QString op;
            if (jeOp("*") || jeOp("/")) op = akt().text;
            else if (jeKlicoveSlovo("div")) op = QStringLiteral("DIV");
            else if (jeKlicoveSlovo("mod")) op = QStringLiteral("MOD");
            else break;
            posun();
            a = binarni(op, a, unarni());
        }
        return a;
    }
    UzelPtr unarni()
    {
        // A unary plus is dropped. A unary minus becomes an Unarni "-" node that vyhodnotit
        // computes as 0 - x, so "-5" and "- -5" nest correctly.
        if (jeOp("-") || jeOp("+")) {
            const QString op = akt().text;
            posun();
            UzelPtr x = unarni();
            if (op == u"+") return x;
            auto u = std::make_shared<Uzel>();
            u->druh = Uzel::Druh::Unarni;
            u->op = op;
            u->argumenty = {x};
            return u;
        }
        return primarni();
    }
    UzelPtr primarni()
    {
        // Number and text tokens only set hodnota. Field tokens keep the dataset in jmeno and the
        // field in pole.
        const Token t = akt();
        auto u = std::make_shared<Uzel>();
        switch (t.druh) {
        case Tok::Cislo:
            posun();
            u->hodnota = t.hodnota;
            return u;
        case Tok::Text:
            posun();
            u->hodnota = t.text;
            return u;
        case Tok::Pole:
            posun();
            u->druh = Uzel::Druh::Pole;
            u->jmeno = t.text;
            u->pole = t.pole;
            return u;
        case Tok::Leva: {
            posun();
            UzelPtr v = vyraz();
            if (akt().druh != Tok::Prava) chyba(QStringLiteral("Chybí „)“"));
            posun();
            return v;
        }
        case Tok::Jmeno:
            break;
        default:
            chyba(QStringLiteral("Očekává se hodnota"));
        }
        // A name token may be True, False or Null in any case, which become constants. A name
        // followed by '(' is a call, and any other name is a bare Jmeno node resolved at
        // evaluation.
        posun();
        if (t.text.compare(u"True", Qt::CaseInsensitive) == 0) { u->hodnota = true; return u; }
        if (t.text.compare(u"False", Qt::CaseInsensitive) == 0) { u->hodnota = false; return u; }
        if (t.text.compare(u"Null", Qt::CaseInsensitive) == 0) { u->hodnota = QVariant(); return u; }
        if (akt().druh != Tok::Leva) {
            u->druh = Uzel::Druh::Jmeno;
            u->jmeno = t.text;
            return u;
        }
        posun();
        u->druh = Uzel::Druh::Volani;
        // Call names are stored upper case, so built-ins and aggregates match whatever case the
        // template uses.
        u->jmeno = t.text.toUpper();
        // Empty parentheses give a call with no arguments; otherwise the arguments are full
        // expressions separated by commas.
        if (akt().druh != Tok::Prava) {
            for (;;) {
                u->argumenty.append(vyraz());
                if (akt().druh == Tok::Carka) { posun(); continue; }
                break;
            }
        }
        if (akt().druh != Tok::Prava) chyba(QStringLiteral("Chybí „)“ za argumenty funkce %1").arg(t.text));
        posun();
        // For an aggregate, the last argument must be a bare name naming the band. It moves into
        // pasAgregatu and is removed, so SUM(<Ds."F">, Pas1) keeps one argument and COUNT(Pas1)
        // keeps none. A wrong count throws.
        if (agregaty().contains(u->jmeno)) {
            // SUM(<Ds."F">, Band): the band is the last argument, a bare name.
            const bool count = u->jmeno == u"COUNT";
            const int potreba = count ? 1 : 2;
            if (u->argumenty.size() != potreba || u->argumenty.last()->druh != Uzel::Druh::Jmeno)
                throw ChybaVyrazu(QStringLiteral("%1 potřebuje %2jméno pásu (výraz „%3“)")
                                      .arg(u->jmeno, count ? QString() : QStringLiteral("hodnotu a "), m_text));
            u->pasAgregatu = u->argumenty.last()->jmeno;
            u->argumenty.removeLast();
        }
        return u;
    }

    // The source text is kept for error messages; the tokens come from the constructor.
    QString m_text;
    QVector<Token> m_tokeny;
    int m_i = 0;
};

// ---- values -----------------------------------------------------------------

bool jeDecimal(const QVariant& v) { return v.userType() == qMetaTypeId<Decimal>(); }

// Every Qt integer meta-type counts as whole; Bool does not, and is handled separately by callers.
bool jeCele(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool jeRealne(const QVariant& v)
{
    return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

// Trims, removes spaces used as digit grouping, and turns a comma into a dot. Places are counted
// after the first dot and capped at 10, so " 1 234,56 " parses as "1234.56" with 2 places. Blank
// text gives zero, and unparseable text gives nullopt.
std::optional<Decimal> textNaDecimal(const QString& text)
{
    QString t = text.trimmed();
    t.remove(u' ');
    t.replace(u',', u'.');
    if (t.isEmpty()) return Decimal(0, 0);
    const int tecka = t.indexOf(u'.');
    const int mista = tecka < 0 ? 0 : int(t.size() - tecka - 1);
    return Decimal::parse(t, std::min(mista, 10));
}

Decimal naDecimal(const QVariant& v)
{
    // Null or invalid becomes 0 and a bool becomes 0 or 1. A double goes through DesetinneZDouble
    // with 8 places. Text that does not parse throws instead of silently becoming zero.
    if (!v.isValid() || v.isNull()) return Decimal(0, 0);
    if (jeDecimal(v)) return v.value<Decimal>();
    if (jeCele(v)) return Decimal(v.toLongLong(), 0);
    if (v.metaType().id() == QMetaType::Bool) return Decimal(v.toBool() ? 1 : 0, 0);
    if (jeRealne(v)) return DesetinneZDouble(v.toDouble(), 8);
    const auto d = textNaDecimal(v.toString());
    if (!d) throw ChybaVyrazu(QStringLiteral("„%1“ není číslo").arg(v.toString()));
    return *d;
}

double naDouble(const QVariant& v)
{
    // Numeric types convert directly; anything else goes through naDecimal, so text and null
    // follow its rules.
    if (jeDecimal(v)) return v.value<Decimal>().toDouble();
    if (jeRealne(v) || jeCele(v)) return v.toDouble();
    return naDecimal(v).toDouble();
}

bool jeText(const QVariant& v) { return v.metaType().id() == QMetaType::QString; }

QVariant dec(const Decimal& d) { return QVariant::fromValue(d); }

// The value at `mista` decimal places; a value that does not fit there is the
// template's fault, told in the engine's words.
Decimal naMista(const Decimal& d, int mista, const QString& funkce)
{
    try {
        // rescaled signals a value that cannot be represented with std::overflow_error; it is
        // rethrown as an expression error naming the function.
        return d.rescaled(mista);
    } catch (const std::overflow_error&) {
        throw ChybaVyrazu(QStringLiteral("%1: číslo %2 nelze zapsat s %3 desetinnými místy, je mimo rozsah čísla")
                              .arg(funkce, zobrazit(QVariant::fromValue(d)))
                              .arg(mista));
    }
}

QVariant aritmetika(const QString& op, const QVariant& a, const QVariant& b)
{
    // The type is chosen in order. First, '+' with any text operand concatenates the displayed
    // forms, so 'Kč ' + 5 gives "Kč 5".
    if (op == u"+" && (jeText(a) || jeText(b))) return zobrazit(a) + zobrazit(b);
    // Any double operand makes the whole operation double arithmetic.
    if (jeRealne(a) || jeRealne(b)) {
        const double x = naDouble(a), y = naDouble(b);
        if (op == u"+") return x + y;
        if (op == u"-") return x - y;
        if (op == u"*") return x * y;
        // A zero divisor throws for /, DIV and MOD here, instead of yielding infinity or NaN.
        if (y == 0) throw ChybaVyrazu(QStringLiteral("Dělení nulou"));
        if (op == u"/") return x / y;
        // DIV truncates toward zero, so -7 DIV 2 = -3, and std::fmod keeps the dividend's sign.
        if (op == u"DIV") return qint64(std::trunc(x / y));
        return std::fmod(x, y);
    }
    // Integers, bools and nulls use checked qint64 arithmetic, except '/', which falls through to
    // Decimal so that 7 / 2 is 3.5 rather than 3.
    if ((jeCele(a) || a.metaType().id() == QMetaType::Bool || a.isNull()) &&
        (jeCele(b) || b.metaType().id() == QMetaType::Bool || b.isNull()) && op != u"/") {
        // A null reads as 0 and a bool as 0 or 1. The overflow builtins turn a wrapped result into
        // an error.
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        qint64 r = 0;
        if (op == u"+") { if (__builtin_add_overflow(x, y, &r)) throw ChybaVyrazu(QStringLiteral("Přetečení")); }
        else if (op == u"-") { if (__builtin_sub_overflow(x, y, &r)) throw ChybaVyrazu(QStringLiteral("Přetečení")); }
        else if (op == u"*") { if (__builtin_mul_overflow(x, y, &r)) throw ChybaVyrazu(QStringLiteral("Přetečení")); }
        else {
            if (y == 0) throw ChybaVyrazu(QStringLiteral("Dělení nulou"));
            // C++ division and remainder truncate toward zero, so -7 DIV 2 = -3 and -7 MOD 2 = -1.
            r = op == u"DIV" ? x / y : x % y;
        }
        return QVariant::fromValue(r);
    }
    // Decimal arithmetic works at the larger of the two scales, so 1.5 + 2.25 is computed at scale
    // 2 and gives 3.75.
    const Decimal x = naDecimal(a), y = naDecimal(b);
    const int s = std::max(x.scale(), y.scale());
    if (op == u"+") return dec(Decimal(pevne::soucet(x.rescaled(s).unscaled(), y.rescaled(s).unscaled(), s), s));
    if (op == u"-") return dec(Decimal(pevne::rozdil(x.rescaled(s).unscaled(), y.rescaled(s).unscaled(), s), s));
    if (op == u"*") {
        // A product keeps at least 4 places, so 1.5 * 2 is built at scale 4.
        const int cil = std::max(4, s);
        return dec(Decimal(pevne::soucin(x.unscaled(), x.scale(), y.unscaled(), y.scale(), cil), cil));
    }
    if (y.isZero()) throw ChybaVyrazu(QStringLiteral("Dělení nulou"));
    if (op == u"/") {
        // A quotient keeps at least 6 places: integers 7 / 2 arrive here at scale 0 and come out
        // at scale 6, which zobrazit shows as "3,5".
        const int cil = std::max(6, s);
        return dec(Decimal(pevne::podil(x.unscaled(), x.scale(), y.unscaled(), y.scale(), cil), cil));
    }
    // DIV returns the quotient computed at scale 0 as a plain qint64. MOD then subtracts quotient
    // times divisor from x at scale s.
    const qint64 podil = pevne::podil(x.unscaled(), x.scale(), y.unscaled(), y.scale(), 0);
    if (op == u"DIV") return QVariant::fromValue(podil);
    // x mod y = x - trunc(x / y) * y
    const Decimal zbytek(pevne::rozdil(x.rescaled(s).unscaled(),
                                      pevne::soucin(podil, 0, y.unscaled(), y.scale(), s), s), s);
    return dec(zbytek);
}

QDateTime naCas(const QVariant& v)
{
    // A QDate counts as midnight at the start of that day, so dates and date-times compare and
    // format on one scale.
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    return v.toDateTime();
}

bool jeDatum(const QVariant& v)
{
    const int t = v.metaType().id();
    return t == QMetaType::QDate || t == QMetaType::QDateTime;
}

// Delphi-style date mask to Qt's: m = month, n = minute (m right after an hour
// also means minute), yyyy, dd, hh, ss as in Qt.
QString maskaData(const QString& m)
{
    QString out;
    bool poHodine = false;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        const QChar l = c.toLower();
        // Quoted text is copied as a Qt quoted literal with inner single quotes doubled. An
        // unclosed quote runs to the end of the mask.
        if (c == u'"' || c == u'\'') {   // quoted text stays
            const int konec = m.indexOf(c, i + 1);
            const QString doslovne = m.mid(i + 1, (konec < 0 ? m.size() : konec) - i - 1);
            out += u'\'' + QString(doslovne).replace(u'\'', QStringLiteral("''")) + u'\'';
            i = konec < 0 ? int(m.size()) : konec;
            continue;
        }
        // After an hour letter, 'm' means minutes until d, y or z resets it; s keeps it. So
        // "dd.mm.yyyy hh:nn" and "dd.mm.yyyy hh:mm" both become "dd.MM.yyyy hh:mm".
        if (l == u'h') { out += u'h'; poHodine = true; continue; }
        if (l == u'n') { out += u'm'; continue; }
        if (l == u'm') { out += poHodine ? u'm' : u'M'; continue; }
        if (l == u'd' || l == u'y' || l == u's' || l == u'z') { out += l; if (l != u's') poHodine = false; continue; }
        // Any other letter is quoted so Qt prints it literally: "T" becomes "'T'".
        if (c.isLetter()) { out += u'\'' + QString(c) + u'\''; continue; }
        out += c;
    }
    return out;
}

// nalezeno tells the caller whether the name was built in; false means the context must handle it.
// Arguments are evaluated only when arg(i) is called, and again on each call, so IIF evaluates its
// condition and just the chosen branch.
QVariant volatVestavenou(const Uzel& u, KontextVyrazu& k, bool& nalezeno)
{
    nalezeno = true;
    const QString& f = u.jmeno;
    auto arg = [&](int i) { return vyhodnotit(*u.argumenty.at(i), k); };
    auto pocet = [&](int min, int max) {
        if (u.argumenty.size() < min || u.argumenty.size() > max)
            throw ChybaVyrazu(QStringLiteral("Funkce %1 má chybný počet argumentů").arg(f));
    };
    if (f == u"IIF") {
        pocet(3, 3);
        return jePravda(arg(0)) ? arg(1) : arg(2);
    }
    // FormatFloat takes the mask first and the value second.
    if (f == u"FORMATFLOAT") { pocet(2, 2); return formatovatCislo(arg(1), zobrazit(arg(0))); }
    // FormatDateTime also takes the mask first. A null value gives empty text, and any value that
    // is not a QDate or QDateTime throws.
    if (f == u"FORMATDATETIME") {
        pocet(2, 2);
        const QVariant v = arg(1);
        if (v.isNull()) return QString();
        if (!jeDatum(v)) throw ChybaVyrazu(QStringLiteral("FormatDateTime: „%1“ není datum").arg(zobrazit(v)));
        return naCas(v).toString(maskaData(zobrazit(arg(0))));
    }
    // DateToStr and TimeToStr turn null into empty text and use fixed Czech-style patterns.
    if (f == u"DATETOSTR") { pocet(1, 1); const QVariant v = arg(0); return v.isNull() ? QString() : naCas(v).date().toString(QStringLiteral("dd.MM.yyyy")); }
    if (f == u"TIMETOSTR") { pocet(1, 1); const QVariant v = arg(0); return v.isNull() ? QString() : v.toDateTime().time().toString(QStringLiteral("hh:mm:ss")); }
    if (f == u"INTTOSTR" || f == u"FLOATTOSTR" || f == u"VARTOSTR") { pocet(1, 1); return zobrazit(arg(0)); }
    // StrToInt parses through naDecimal and rescales to 0 places, so text, bools and doubles are
    // all accepted.
    if (f == u"STRTOINT") { pocet(1, 1); return QVariant::fromValue(qint64(naDecimal(arg(0)).rescaled(0).unscaled())); }
    if (f == u"STRTOFLOAT") { pocet(1, 1); return dec(naDecimal(arg(0))); }
    if (f == u"TRIM") { pocet(1, 1); return zobrazit(arg(0)).trimmed(); }
    if (f == u"UPPERCASE") { pocet(1, 1); return zobrazit(arg(0)).toUpper(); }
    if (f == u"LOWERCASE") { pocet(1, 1); return zobrazit(arg(0)).toLower(); }
    if (f == u"LENGTH") { pocet(1, 1); return QVariant::fromValue(qint64(zobrazit(arg(0)).size())); }
    // Copy(s, start, count) takes a 1-based start, so Copy('Report', 2, 3) is mid(1, 3) = "epo". A
    // negative start or count is clamped to 0.
    if (f == u"COPY") {
        pocet(3, 3);
        const QString s = zobrazit(arg(0));
        return s.mid(std::max<qint64>(0, naDecimal(arg(1)).rescaled(0).unscaled() - 1),
                     std::max<qint64>(0, naDecimal(arg(2)).rescaled(0).unscaled()));
    }
    if (f == u"STRINGREPLACE") {
        pocet(3, 3);
        const QString co = zobrazit(arg(1));
        // An empty search text returns the text unchanged.
        if (co.isEmpty()) return zobrazit(arg(0));
        return zobrazit(arg(0)).replace(co, zobrazit(arg(2)));
    }
    if (f == u"FORMATDECIMAL") {
        // Plain digits with a decimal point and no grouping, as machine
        // formats (a payment code's amount) want them.
        pocet(2, 2);
        const QVariant v = arg(0);
        if (v.isNull()) return QString();
        // Places are clamped to 0..10. The result is Decimal::toString as is, so the dot stays and
        // zobrazit's comma and zero trimming do not apply.
        const int mista = std::clamp(int(naDecimal(arg(1)).rescaled(0).unscaled()), 0, 10);
        return naMista(naDecimal(v), mista, QStringLiteral("FormatDecimal")).toString();
    }
    if (f == u"JECISLO") {
        // A bare number as a person types it: "12", "12,5", " -0.5 "; a unit
        // or any other character makes it a text ("12,5 % obj.").
        pocet(1, 1);
        // Accepts "12", "12,", ",5" and "-0.5" after trimming. Empty text and anything with extra
        // characters give false.
        static const QRegularExpression cislo(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
        return cislo.match(zobrazit(arg(0)).trimmed()).hasMatch();
    }
    // Pos(sub, s) is 1-based, and a missing substring gives 0 because indexOf returns -1.
    if (f == u"POS") { pocet(2, 2); return QVariant::fromValue(qint64(zobrazit(arg(1)).indexOf(zobrazit(arg(0))) + 1)); }
    if (f == u"ABS") {
        pocet(1, 1);
        const QVariant v = arg(0);
        // A value at or above zero is returned with its own type. A null also compares equal to 0
        // and comes back as null.
        if (porovnat(v, QVariant::fromValue(qint64(0))) >= 0) return v;
        // A negative value is negated as 0 - v, which keeps integers as integers and turns
        // negative numeric text into a Decimal.
        return aritmetika(QStringLiteral("-"), QVariant::fromValue(qint64(0)), v);
    }
    if (f == u"ROUND") {
        pocet(1, 2);
        // The optional second argument gives the places, defaulting to 0 and clamped to 0..10. The
        // result is always a Decimal.
        const int mista = u.argumenty.size() > 1 ? int(naDecimal(arg(1)).rescaled(0).unscaled()) : 0;
        return dec(naMista(naDecimal(arg(0)), std::clamp(mista, 0, 10), QStringLiteral("Round")));
    }
    nalezeno = false;
    return {};
}

} // namespace

// ---- public -------------------------------------------------------------------

UzelPtr rozebratVyraz(const QString& text)
{
    // Every syntax or lexing error surfaces as ChybaVyrazu.
    return Parser(text).rozebrat();
}

// Splits text like "Celkem: [SUM(<Ds."F">, Pas)] Kč" into the literal "Celkem: ", the bracketed
// expression with its parsed tree, and the literal " Kč". Literal parts carry a null tree. Every
// '[' opens an expression, so an unmatched one throws.
QVector<CastTextu> rozebratText(const QString& text)
{
    QVector<CastTextu> casti;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        // The bracket closes at the matching ']' outside quoted texts.
        int hloubka = 1;
        int j = i + 1;
        // Inside single or double quotes, brackets do not count, and a quote ends only at the same
        // quote character.
        QChar uvozovka;
        for (; j < text.size(); ++j) {
            const QChar z = text[j];
            if (!uvozovka.isNull()) {
                if (z == uvozovka) uvozovka = QChar();
                continue;
            }
            if (z == u'\'' || z == u'"') uvozovka = z;
            else if (z == u'[') ++hloubka;
            else if (z == u']' && --hloubka == 0) break;
        }
        if (j >= text.size())
            throw ChybaVyrazu(QStringLiteral("Neuzavřená hranatá závorka ve „%1“").arg(text));
        if (!literal.isEmpty()) casti.append({literal, nullptr});
        literal.clear();
        const QString zdroj = text.mid(i + 1, j - i - 1);
        casti.append({zdroj, rozebratVyraz(zdroj)});
        i = j + 1;
    }
    if (!literal.isEmpty()) casti.append({literal, nullptr});
    return casti;
}

// Collects every aggregate call in pre-order, including aggregates nested in other calls'
// arguments. The pointers stay valid only while the tree lives.
void najitAgregaty(const UzelPtr& koren, QVector<const Uzel*>& vysledek)
{
    if (!koren) return;
    if (koren->jeAgregat()) vysledek.append(koren.get());
    for (const auto& a : koren->argumenty) najitAgregaty(a, vysledek);
}

// Only bare Jmeno nodes match, without regard to case. Dataset names in Pole nodes and band names
// moved into pasAgregatu are not seen.
bool pouzivaJmeno(const UzelPtr& koren, const QString& jmeno)
{
    if (!koren) return false;
    if (koren->druh == Uzel::Druh::Jmeno && koren->jmeno.compare(jmeno, Qt::CaseInsensitive) == 0) return true;
    return std::any_of(koren->argumenty.begin(), koren->argumenty.end(),
                       [&](const UzelPtr& a) { return pouzivaJmeno(a, jmeno); });
}

QVariant vyhodnotit(const Uzel& u, KontextVyrazu& k)
{
    switch (u.druh) {
    case Uzel::Druh::Literal:
        return u.hodnota;
    case Uzel::Druh::Jmeno:
        return k.hodnotaJmena(u.jmeno);
    case Uzel::Druh::Pole:
        return k.hodnotaPole(u.jmeno, u.pole);
    case Uzel::Druh::Unarni: {
        const QVariant a = vyhodnotit(*u.argumenty[0], k);
        if (u.op == u"NOT") return !jePravda(a);
        return aritmetika(QStringLiteral("-"), QVariant::fromValue(qint64(0)), a);
    }
    case Uzel::Druh::Binarni: {
        // AND and OR short-circuit, so in "x <> 0 and 10 / x > 1" the division never runs when x
        // is 0; the result is a bool.
        if (u.op == u"AND") return jePravda(vyhodnotit(*u.argumenty[0], k)) && jePravda(vyhodnotit(*u.argumenty[1], k));
        if (u.op == u"OR") return jePravda(vyhodnotit(*u.argumenty[0], k)) || jePravda(vyhodnotit(*u.argumenty[1], k));
        const QVariant a = vyhodnotit(*u.argumenty[0], k);
        const QVariant b = vyhodnotit(*u.argumenty[1], k);
        // All comparisons go through porovnat, so Null = Null is true and 5 = '5' is true.
        if (u.op == u"=") return porovnat(a, b) == 0;
        if (u.op == u"<>") return porovnat(a, b) != 0;
        if (u.op == u"<") return porovnat(a, b) < 0;
        if (u.op == u">") return porovnat(a, b) > 0;
        if (u.op == u"<=") return porovnat(a, b) <= 0;
        if (u.op == u">=") return porovnat(a, b) >= 0;
        return aritmetika(u.op, a, b);
    }
    case Uzel::Druh::Volani: {
        // Aggregates go to the context first and built-ins second, so a context function named
        // like a built-in is never reached. Other calls get their arguments evaluated left to
        // right before volatFunkci.
        if (u.jeAgregat()) return k.hodnotaAgregatu(u);
        bool nalezeno = false;
        QVariant v = volatVestavenou(u, k, nalezeno);
        if (nalezeno) return v;
        QVariantList argumenty;
        for (const auto& a : u.argumenty) argumenty.append(vyhodnotit(*a, k));
        return k.volatFunkci(u.jmeno, argumenty);
    }
    }
    return {};
}

bool jeCislo(const QVariant& v)
{
    return jeDecimal(v) || jeCele(v) || jeRealne(v);
}

bool jePravda(const QVariant& v)
{
    // Null is false and numbers are true when nonzero. Text is true only for "True" in any case or
    // "1", so "yes" and "0,5" as text are false.
    if (!v.isValid() || v.isNull()) return false;
    if (v.metaType().id() == QMetaType::Bool) return v.toBool();
    if (jeCislo(v)) return !naDecimal(v).isZero();
    const QString t = v.toString();
    return t.compare(u"True", Qt::CaseInsensitive) == 0 || t == u"1";
}

QVariant secist(const QVariant& a, const QVariant& b)
{
    // A null operand is ignored rather than treated as zero: secist(Null, 5) is 5, and
    // secist(Null, Null) is Null.
    if (!a.isValid() || a.isNull()) return b;
    if (!b.isValid() || b.isNull()) return a;
    return aritmetika(QStringLiteral("+"), a, b);
}

// Returns -1, 0 or 1. Nulls, numbers and bools compare numerically, except a null against a
// non-number; a double operand makes the comparison double. Null = 0 holds, and true = 1 holds.
int porovnat(const QVariant& a, const QVariant& b)
{
    const bool nA = !a.isValid() || a.isNull(), nB = !b.isValid() || b.isNull();
    if (nA && nB) return 0;
    if ((jeCislo(a) || nA || a.metaType().id() == QMetaType::Bool) &&
        (jeCislo(b) || nB || b.metaType().id() == QMetaType::Bool) && !(nA && !jeCislo(b)) && !(nB && !jeCislo(a))) {
        if (jeRealne(a) || jeRealne(b)) {
            const double x = naDouble(a), y = naDouble(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return naDecimal(a).compare(naDecimal(b));
    }
    // A QDate and a QDateTime compare via naCas, with the date standing for midnight.
    if (jeDatum(a) && jeDatum(b)) {
        const QDateTime x = naCas(a), y = naCas(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A number against numeric text compares as numbers, so 9 < '10'. Text that does not parse
    // falls through to text comparison.
    if (jeCislo(a) && jeText(b)) {
        if (const auto d = textNaDecimal(b.toString())) return naDecimal(a).compare(*d);
    }
    if (jeText(a) && jeCislo(b)) {
        if (const auto d = textNaDecimal(a.toString())) return d->compare(naDecimal(b));
    }
    // Everything else compares the displayed forms with QString::compare, case-sensitively, so
    // Null against 'a' compares "" with "a" and gives -1.
    const int c = zobrazit(a).compare(zobrazit(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString zobrazit(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    if (jeDecimal(v)) {
        // Trailing zeros are trimmed only after a dot, so "12.500" shows as "12,5", "3.000" as
        // "3", and "100" stays.
        QString t = v.value<Decimal>().toString();
        if (t.contains(u'.')) {
            while (t.endsWith(u'0')) t.chop(1);
            if (t.endsWith(u'.')) t.chop(1);
        }
        return t.replace(u'.', u',');
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Doubles show up to 15 significant digits with a decimal comma.
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // A date-time at exactly midnight shows as a date alone.
        if (d.time() == QTime(0, 0)) return d.date().toString(QStringLiteral("dd.MM.yyyy"));
        return d.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    default:
        return v.toString();
    }
}

QString formatovatCislo(const QVariant& v, const QString& maska)
{
    if (!v.isValid() || v.isNull()) return QString();
    QString t;
    try {
        // Overflow from FormatCisla is rethrown as an expression error.
        t = FormatCisla(naDecimal(v), maska);
    } catch (const ChybaPreteceni& e) {
        throw ChybaVyrazu(e.zprava());
    }
    // The decimal point between digits becomes the Czech decimal comma.
    for (int i = 0; i < t.size(); ++i) {
        // A dot becomes a comma only before a digit and after the start, a digit, a space or a
        // minus. So "1234.50" becomes "1234,50", while a dot after a letter, as in "ks.5", stays.
        if (t[i] != u'.' || i + 1 >= t.size() || !t[i + 1].isDigit()) continue;
        if (i == 0 || t[i - 1].isDigit() || t[i - 1] == u' ' || t[i - 1] == u'-') t[i] = u',';
    }
    return t;
}

QString formatovat(const QVariant& v, const QString& format)
{
    if (!v.isValid() || v.isNull()) return QString();
    // An empty format falls back to zobrazit.
    if (format.isEmpty()) return zobrazit(v);
    // Dates and times use the translated date mask; a QTime is formatted directly because naCas
    // does not accept it.
    if (jeDatum(v) || v.metaType().id() == QMetaType::QTime) {
        if (v.metaType().id() == QMetaType::QTime) return v.toTime().toString(maskaData(format));
        return naCas(v).toString(maskaData(format));
    }
    if (jeCislo(v)) return formatovatCislo(v, format);
    if (jeText(v)) {
        // A number kept as text is shown by the number mask; any other text as it is.
        if (textNaDecimal(v.toString()) && !v.toString().trimmed().isEmpty()) return formatovatCislo(v, format);
        return v.toString();
    }
    return zobrazit(v);
}

} // namespace sestavy
