/*
 * Prints the lines of a text as the report "Hlášení" from a template held in memory. TiskHlaseni
 * builds the report, loads the template, and serves the lines through a callback dataset. It then
 * sets the common report variables and resolves the one footer field they lack. Finally it runs
 * the report through the print context.
 */
#include "TiskHlaseni.h"

#include "reports/engine/Sestava.h"

namespace {

// The footer's [SoftNazev], [SoftVerze] and [SoftWeb] come from NastavPromenneReportu, while
// [SubjektIdent] is declared nowhere and is answered by the unknown-name handler set in
// TiskHlaseni.
const char* const kSablona = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report name="Hlášení">
  <Page size="A4" orientation="portrait" margins="10">
    <Band type="MasterData" name="RadkyHlaseni" height="4.5" dataset="Hlaseni">
      <Text name="element" x="0" y="0" width="190" height="4.5" font="Courier New" size="9" wrap="false">[Hlaseni."element"]</Text>
    </Band>
    <Band type="PageFooter" name="Zapati" height="14">
      <Line name="CaraZapati" x="0" y="1" width="190" height="0" lineWidth="0.2"/>
      <Text name="Strana" x="150" y="2" width="40" height="4.5" size="8" align="right">Strana [Page]</Text>
      <Text name="DatumTisku" x="0" y="2" width="100" height="4.5" size="8">Datum tisku [Date]</Text>
      <Text name="Software" x="0" y="6.5" width="190" height="4.5" size="7">[SoftNazev], verze: [SoftVerze] [SoftWeb]</Text>
      <Text name="Subjekt" x="0" y="10" width="190" height="4" size="7">[SubjektIdent]</Text>
    </Band>
  </Page>
</Report>
)";

} // namespace

QByteArray SablonaHlaseni() { return QByteArray(kSablona); }

QString IdentifikaceSubjektu(const UdajeSubjektu& s)
{
    // A blank or whitespace-only IČ gives the trade name alone, so "  " yields just the name
    // without a trailing ", IČ:".
    if (s.ICO.trimmed().isEmpty()) return s.ObchodniJmeno;
    return QStringLiteral("%1, IČ: %2").arg(s.ObchodniJmeno, s.ICO);
}

void TiskHlaseni(const QStringList& radky, KontextTisku& kontext)
{
    auto s = NovaSestava(kontext);
    s->nacistZDat(SablonaHlaseni());
    // The dataset's row count is fixed from radky.size() here, and the lambda holds its own copy
    // of the lines for the whole run.
    s->pridatZpetneVolani(QStringLiteral("Hlaseni"), int(radky.size()), [radky](int radek, const QString& pole) -> QVariant {
        // The field name matches case-insensitively; any other field, or a row outside 0..size-1,
        // gives a null QVariant.
        if (pole.compare(QLatin1String("element"), Qt::CaseInsensitive) != 0 || radek < 0 || radek >= radky.size())
            return {};
        QString t = radky.at(radek);
        // A line that still ends with '\r' loses it, so "abc\r" prints as "abc".
        if (t.endsWith(u'\r')) t.chop(1);
        return t;
    });
    // Must follow loading, because NastavPromenneReportu first clears the variables the template
    // brings.
    NastavPromenneReportu(*s, kontext.subjekt, kontext.vyber);
    const QString ident = IdentifikaceSubjektu(kontext.subjekt);
    s->nastavHodnotuNeznamych([ident](const QString& jmeno) -> std::optional<QVariant> {
        if (jmeno == QLatin1String("SubjektIdent")) return QVariant(ident);
        return std::nullopt;
    });
    // Must come after NastavPromenneReportu, which sets the name to the application title and
    // would otherwise leave that title.
    s->nastavNazev(QStringLiteral("Hlášení"));
    RunReport1(*s, kontext);
}
