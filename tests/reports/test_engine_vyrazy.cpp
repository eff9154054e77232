// Expressions and display formats of template texts: every case runs through a
// real template over a memory table, as a report would.

#include "test_engine_pomoc.h"

#include "data/Decimal.h"

#include <QDate>

using sestavy::ChybaSablony;
using sestavy::Sestava;

namespace {

// Parses a literal into a Decimal with 4 places, the scale of the Dec fields below, so "0.1000"
// and "1234567.8912" keep their exact digits.
Decimal dec(const char* t) { return *Decimal::parse(QString::fromLatin1(t), 4); }

// The report over which the expressions run: a table "T" of two rows, the
// firm's variables, a registered function and an unknown-name callback.
class Vyrazy : public ::testing::Test {
protected:
    // Builds a memory table with one field of each kind the cases format (text, decimal, date,
    // integer) and registers it under the dataset name "T" that every expression uses.
    void SetUp() override
    {
        MemTable t;
        t.pridatPole("NAZEV", TypPole::Text, 60);
        t.pridatPole("CENA", TypPole::Dec, 4);
        t.pridatPole("DATUM", TypPole::Date);
        t.pridatPole("POCET", TypPole::Int);
        t.otevrit();
        // Only the first row is read by text(). The second row is still laid out, so the
        // registered function runs once per row: two names times two rows give the four calls
        // checked at the end of the first test.
        const struct { const char* nazev; const char* cena; QDate datum; int pocet; } radky[] = {
            {"Frankovka", "1234567.8912", QDate(2024, 3, 5), 7},
            {"Müller-Thurgau", "0.1000", QDate(2023, 12, 31), -2},
        };
        for (const auto& r : radky) {
            t.pridat();
            t.nastavit("NAZEV", QString::fromUtf8(r.nazev));
            t.nastavit("CENA", QVariant::fromValue(dec(r.cena)));
            t.nastavit("DATUM", r.datum);
            t.nastavit("POCET", r.pocet);
            t.ulozit();
        }
        s.pridatTabulku("T", t);
        // Each value is an expression, not plain text. The quoted ones are string literals, "True"
        // is a boolean and "21" is a number, and the hyphenated names must resolve as single
        // identifiers.
        s.pridatPromennou("Subjekt", "Subjekt-ObchodniJmeno", "'Vinařství U Sklepa'");
        s.pridatPromennou("Subjekt", "Subjekt-RC-1", "'755101'");
        s.pridatPromennou("Informace", "Odstrankovat", "True");
        s.pridatPromennou("Informace", "Sazba", "21");
        // Records every argument in volani, in call order, and answers true only for "ano.fr3".
        // The cases call it under two spellings, so name lookup must ignore case.
        s.registrovatFunkci("function USERREPORTFILEEXIST(JmenoSouboru:String): Boolean", "MeFunkce", "Napoveda",
                            [this](const QVariantList& a) { volani << a.value(0).toString(); return QVariant(a.value(0).toString() == "ano.fr3"); });
        // Resolves only "ZVolani". Any other unknown name gets nullopt, which ends in the "neznámé
        // jméno" fault tested below.
        s.nastavHodnotuNeznamych([](const QString& jmeno) -> std::optional<QVariant> {
            if (jmeno == "ZVolani") return QVariant(QStringLiteral("z volání"));
            return std::nullopt;
        });
    }

    // The text of a Text object in the first data row.
    QString text(const QString& obsah, const QString& format = {})
    {
        // Adds a format attribute only when a mask is given. Both the mask and the content are
        // HTML-escaped because they land inside XML: "[<T."POCET">]" reaches the template as
        // "&lt;T."POCET"&gt;".
        QString atributy = format.isEmpty() ? QString() : QStringLiteral(" format=\"%1\"").arg(format.toHtmlEscaped());
        s.nacistZDat(pomoc::sablona(QStringLiteral(
            "<Band type=\"MasterData\" name=\"Data\" dataset=\"T\" height=\"5\">"
            "<Text name=\"Pole\" x=\"0\" y=\"0\" width=\"100\" height=\"5\"%1>%2</Text></Band>")
                                        .arg(atributy, obsah.toHtmlEscaped())));
        // Added again after every load, so each case sees the same firm variables however loading
        // treats variables set before it.
        s.pridatPromennou("Subjekt", "Subjekt-ObchodniJmeno", "'Vinařství U Sklepa'");
        s.pridatPromennou("Subjekt", "Subjekt-RC-1", "'755101'");
        s.pridatPromennou("Informace", "Odstrankovat", "True");
        s.pridatPromennou("Informace", "Sazba", "21");
        // Lays out the report and takes the first text of the first page, which belongs to the
        // first data row. QList::value returns an empty string instead of failing if nothing was
        // laid out.
        return pomoc::textyStranek(pomoc::rozvrhnout(s)).value(0).value(0);
    }

    Sestava s;
    QStringList volani;
};

TEST_F(Vyrazy, ValuesAndFormatsAsTheCzechDisplayShowsThem)
{
    // Expected texts use the Czech display: a space groups thousands and a comma is the decimal
    // point. A mask ";" separates the positive from the negative section, and a mask's trailing
    // blank stays in the output. With the object format, "[T."CENA"] Kč" therefore shows two
    // spaces before "Kč". For CENA * Sazba / 100: 1234567.8912 × 21 / 100 = 259259.257152, shown
    // as "259 259,26". "[0.1 + 0.2 = 0.3]" yielding True shows the literals compare exactly.
    const struct { const char* obsah; const char* format; const char* ocekavano; } pripady[] = {
        // display masks of the program: space groups thousands, comma is the decimal point
        {"[FormatFloat('### ##0.00', 1234567.891)]", "", "1 234 567,89"},
        {"[FormatFloat('### ##0.00', 0)]", "", "0,00"},
        {"[FormatFloat('### ###.00', 0.5)]", "", ",50"},
        {"[FormatFloat('### ###.00', 1234.5)]", "", "1 234,50"},
        {"[FormatFloat('### ##0.00## ', 1234.56789)]", "", "1 234,5679 "},
        {"[FormatFloat('### ##0.00## ', 2.5)]", "", "2,50 "},
        {"[FormatFloat(',0.00 ;-,0.00 ', -1234.5)]", "", "-1 234,50 "},
        {"[FormatFloat(',0.00 ;-,0.00 ', 1234.5)]", "", "1 234,50 "},
        {"[FormatFloat('### ##0.00', 2.345)]", "", "2,34"},   // half to even
        {"[FormatFloat('### ##0.00', 2.355)]", "", "2,36"},
        // the display format of the object applies to every value of its text
        {"[T.\"CENA\"]", "### ##0.00", "1 234 567,89"},
        {"[T.\"CENA\"] Kč", ",0.00 ;-,0.00 ", "1 234 567,89  Kč"},
        {"[T.\"DATUM\"]", "dd.mm.yyyy", "05.03.2024"},
        {"[T.\"NAZEV\"]", "### ##0.00", "Frankovka"},
        // without a format
        {"[T.\"CENA\"]", "", "1234567,8912"},
        {"[T.\"DATUM\"]", "", "05.03.2024"},
        {"[<T.\"POCET\">]", "", "7"},
        {"[FormatDateTime('d. m. yyyy', <T.\"DATUM\">)]", "", "5. 3. 2024"},
        // arithmetic, texts, comparisons
        {"[1 + 2 * 3]", "", "7"},
        {"[(1 + 2) * 3 - 10]", "", "-1"},
        {"[10 / 4]", "", "2,5"},
        {"[7 div 2] [7 mod 2]", "", "3 1"},
        {"[0.1 + 0.2 = 0.3]", "", "True"},
        {"[T.\"CENA\" * Sazba / 100]", "### ##0.00", "259 259,26"},
        {"['Víno ' + T.\"NAZEV\"]", "", "Víno Frankovka"},
        {"['a''b']", "", "a'b"},
        {"[IIF(T.\"POCET\" > 5, 'hodně', 'málo')]", "", "hodně"},
        {"[IIF(Odstrankovat and not (1 > 2), 'ano', 'ne')]", "", "ano"},
        {"[IIF(T.\"NAZEV\" <> 'Frankovka' or T.\"POCET\" >= 8, 1, 0)]", "", "0"},
        {"[UpperCase(Copy(T.\"NAZEV\", 1, 5))] [Length(T.\"NAZEV\")]", "", "FRANK 9"},
        // machine formats: a payment code's IBAN and amount
        {"[StringReplace('CZ65 0800 0000', ' ', '')]", "", "CZ6508000000"},
        {"[FormatDecimal(T.\"CENA\", 2)] [FormatDecimal(9500, 2)] [FormatDecimal(0.125, 2)]", "", "1234567.89 9500.00 0.12"},
        // a bare number as typed, or a text with a unit
        {"[JeCislo('12,5')] [JeCislo(' 12 ')] [JeCislo('-0.5')] [JeCislo(',5')] [JeCislo(T.\"POCET\")]", "", "True True True True True"},
        {"[JeCislo('12,5 % obj.')] [JeCislo('12,5%')] [JeCislo('')] [JeCislo('12,5,1')] [JeCislo(',')] [JeCislo('1 2')]", "", "False False False False False False"},
        // names: variables with hyphens, callback, registered functions
        {"[Subjekt-ObchodniJmeno]", "", "Vinařství U Sklepa"},
        {"RČ [Subjekt-RC-1]/", "", "RČ 755101/"},
        {"[ZVolani]", "", "z volání"},
        {"[USERREPORTFILEEXIST('ano.fr3')] [userreportfileexist('ne.fr3')]", "", "True False"},
        {"[Page]/[TotalPages]", "", "1/1"},
    };
    // The failure message names both content and mask, so a failing row of the table can be found.
    for (const auto& p : pripady)
        EXPECT_EQ(text(QString::fromUtf8(p.obsah), QString::fromUtf8(p.format)), QString::fromUtf8(p.ocekavano))
            << p.obsah << " / " << p.format;
    // Called for each of the two rows, with the argument as written.
    EXPECT_EQ(volani, QStringList({"ano.fr3", "ne.fr3", "ano.fr3", "ne.fr3"}));
}

TEST_F(Vyrazy, SumsOfMoneyAreExact)
{
    MemTable t;
    t.pridatPole("CASTKA", TypPole::Dec, 4);
    t.otevrit();
    // Odd i store 0.1 and even i store 1234567.0003, so each value occurs 500 times.
    for (int i = 0; i < 1000; ++i) {
        t.pridat();
        t.nastavit("CASTKA", QVariant::fromValue(dec(i % 2 ? "0.1000" : "1234567.0003")));
        t.ulozit();
    }
    s.pridatTabulku("Castky", t);
    // The footer aggregates over the band named Radky, not over the dataset. Its 0.2 height keeps
    // the 1000 master rows on few pages.
    s.nacistZDat(pomoc::sablona(
        "<Band type=\"MasterData\" name=\"Radky\" dataset=\"Castky\" height=\"0.2\"/>"
        "<Band type=\"Footer\" name=\"Soucet\" height=\"5\">"
        "<Text name=\"S\" x=\"0\" y=\"0\" width=\"90\" height=\"5\">[SUM(&lt;Castky.\"CASTKA\"&gt;, Radky)]</Text>"
        "<Text name=\"P\" x=\"90\" y=\"0\" width=\"40\" height=\"5\">[COUNT(Radky)] [MIN(&lt;Castky.\"CASTKA\"&gt;, Radky)]</Text>"
        "<Text name=\"A\" x=\"130\" y=\"0\" width=\"60\" height=\"5\" format=\"### ##0.0000\">[AVG(&lt;Castky.\"CASTKA\"&gt;, Radky)]</Text>"
        "</Band>"));
    // The footer prints after the last row, so its three texts are on the last page, in the order
    // S, P, A.
    const auto stranky = pomoc::textyStranek(pomoc::rozvrhnout(s));
    const QStringList posledni = stranky.last();
    ASSERT_EQ(posledni.size(), 3);
    // 500 × 1234567.0003 = 617283500.15, plus 500 × 0.1 = 50, gives 617283550.15 with no binary
    // rounding drift.
    EXPECT_EQ(posledni[0], "617283550,15");   // 500 × 1234567.0003 + 500 × 0.1
    EXPECT_EQ(posledni[1], "1000 0,1");
    // The average is 617283550.15 / 1000 = 617283.55015, rounded by the four-place mask to 5502.
    EXPECT_EQ(posledni[2], "617 283,5502");
}

TEST_F(Vyrazy, FaultsNameTheObjectAndTheExpression)
{
    // Each entry lists fragments separated by "|", and all of them must occur in the message.
    // Runtime faults must name the object "Pole", the unknown name or dataset, and for masks the
    // value that did not fit.
    const struct { const char* obsah; const char* casti; } pripady[] = {
        {"[Nic]", "„Pole“|neznámé jméno „Nic“|[Nic]"},
        {"[T.\"NENI\"]", "„Pole“|nemá pole „NENI“"},
        {"[Jiny.\"X\"]", "neznámý dataset „Jiny“|T"},
        {"[NeniFunkce(1)]", "neznámá funkce „NENIFUNKCE“"},
        {"[1 / 0]", "Dělení nulou"},
        {"[FormatFloat('0.00', 'víno')]", "„víno“ není číslo"},
        // masks and places a value cannot hold: the program's own Czech message
        {"[FormatFloat('0.0000000000000000000', 1.5)]", "„Pole“|Číslo 1,5 nelze zobrazit maskou „0.0000000000000000000“"},
        {"[FormatFloat('### ##0.00000000', T.\"CENA\" * 100000)]", "maskou „### ##0.00000000“|123456789120"},
        {"[FormatDecimal(T.\"CENA\" * 10000, 10)]", "FormatDecimal: číslo 12345678912 nelze zapsat s 10 desetinnými místy"},
        {"[Round(T.\"CENA\" * 10000, 10)]", "Round: číslo 12345678912 nelze zapsat s 10 desetinnými místy"},
    };
    // text() must throw ChybaSablony. A case that returns normally is reported, and the loop goes
    // on with the next case.
    for (const auto& p : pripady) {
        try {
            text(QString::fromUtf8(p.obsah));
            ADD_FAILURE() << p.obsah << " did not fail";
        } catch (const ChybaSablony& e) {
            for (const QString& cast : QString::fromUtf8(p.casti).split('|'))
                EXPECT_TRUE(e.zprava().contains(cast)) << e.zprava().toStdString() << " lacks " << cast.toStdString();
            EXPECT_TRUE(e.zprava().startsWith("Řádek 4:")) << e.zprava().toStdString();
        }
    }
}

TEST_F(Vyrazy, SyntaxErrorsAreFoundWhenTheTemplateIsLoaded)
{
    for (const char* chybny : {"[1 +]", "[IIF(1, 2]", "['neukončený]", "[Copy(]", "text [bez konce", "[SUM(1)]", "[]"}) {
        try {
            s.nacistZDat(pomoc::sablona(QStringLiteral(
                "<Band type=\"MasterData\" name=\"Data\" dataset=\"T\" height=\"5\">\n"
                "<Text x=\"0\" y=\"0\" width=\"100\" height=\"5\">%1</Text></Band>").arg(QString::fromUtf8(chybny).toHtmlEscaped())));
            ADD_FAILURE() << chybny << " was accepted";
        } catch (const ChybaSablony& e) {
            EXPECT_TRUE(e.zprava().startsWith("Řádek 5:")) << chybny << ": " << e.zprava().toStdString();
        }
    }
}

} // namespace
