/*
 * Checks and normalizes the bank fields of a MemTable record: a Czech account number with an
 * optional prefix, the bank code and the IBAN. RozlozitCeskyUcet splits the typed number, and the
 * weighted-sum checks test the prefix and the number. IbanZCeskehoUctu derives the Czech IBAN, and
 * KontrolaIban tests a typed IBAN with the remainder-97 rule. PripravitBankovniUcet runs every
 * check first and returns the first failing message. Only when all checks pass does it write the
 * fields that changed, switching a browsed record to editing before the first write.
 */
#include "BankovniUcet.h"

#include "data/MemTable.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool jenCislice(const QString& s)
{
    // Accepts only ASCII 0–9, unlike QChar::isDigit; an empty text is rejected.
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return !s.isEmpty();
}

// The weighted sum of the digits aligned to the right of the weights.
int vazenySoucet(const QString& cislice, std::initializer_list<int> vahy)
{
    const int n = int(vahy.size());
    // The last digit meets the last weight. The prefix "19" against six weights has offset 4, so
    // it gets 1·2 + 9·1 = 11, which is divisible by 11. A text longer than the weights uses only
    // its last digits.
    const int posun = n - int(cislice.size());
    int soucet = 0, i = 0;
    for (int vaha : vahy) {
        const int j = i - posun;
        if (j >= 0 && j < cislice.size()) soucet += vaha * (cislice[j].unicode() - u'0');
        ++i;
    }
    return soucet;
}

// The remainder of the IBAN's number (the first four characters moved to the
// end, letters as 10 to 35) divided by 97.
int zbytekIban(const QString& kompaktni)
{
    // The first four characters move to the end. Each letter adds two decimal digits, 'C' = 12 and
    // 'Z' = 35, hence the factor 100. The remainder stays below 97, so the int cannot overflow.
    const QString prevraceny = kompaktni.mid(4) + kompaktni.left(4);
    int zbytek = 0;
    for (QChar c : prevraceny) {
        if (c.isDigit()) {
            zbytek = (zbytek * 10 + (c.unicode() - u'0')) % 97;
        } else {
            const int hodnota = c.unicode() - u'A' + 10;
            zbytek = (zbytek * 100 + hodnota) % 97;
        }
    }
    return zbytek;
}

} // namespace

std::optional<CeskyUcet> RozlozitCeskyUcet(const QString& text)
{
    QString t = text;
    // All whitespace is removed first, so "19 - 2000145399 / 0800" parses. Groups that are absent
    // capture as empty texts. "123/45" fails because the code must have four digits.
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    static const QRegularExpression tvar(QStringLiteral("^(?:(\\d{1,6})-)?(\\d{2,10})(?:/(\\d{4}))?$"));
    const QRegularExpressionMatch m = tvar.match(t);
    if (!m.hasMatch()) return std::nullopt;
    return CeskyUcet{m.captured(1), m.captured(2), m.captured(3)};
}

bool KontrolaPredcisli(const QString& predcisli)
{
    // A missing prefix is valid.
    if (predcisli.isEmpty()) return true;
    if (!jenCislice(predcisli) || predcisli.size() > 6) return false;
    return vazenySoucet(predcisli, {10, 5, 8, 4, 2, 1}) % 11 == 0;
}

bool KontrolaCislaUctu(const QString& cislo)
{
    if (!jenCislice(cislo) || cislo.size() < 2 || cislo.size() > 10) return false;
    // The number itself has at least two digits other than zero.
    int nenulovych = 0;
    for (QChar c : cislo)
        if (c != u'0') ++nenulovych;
    if (nenulovych < 2) return false;
    return vazenySoucet(cislo, {6, 3, 7, 9, 10, 5, 8, 4, 2, 1}) % 11 == 0;
}

QString IbanBezMezer(const QString& iban)
{
    QString t = iban.toUpper();
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

QString IbanVeSkupinach(const QString& iban)
{
    const QString k = IbanBezMezer(iban);
    QStringList skupiny;
    for (int i = 0; i < k.size(); i += 4) skupiny << k.mid(i, 4);
    return skupiny.join(u' ');
}

bool KontrolaIban(const QString& iban)
{
    const QString k = IbanBezMezer(iban);
    static const QRegularExpression tvar(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!tvar.match(k).hasMatch()) return false;
    // Apart from the Czech length of 24, the pattern allows 15 to 34 characters.
    if (k.startsWith(QLatin1String("CZ")) && k.size() != 24) return false;
    // A valid IBAN leaves remainder 1.
    return zbytekIban(k) == 1;
}

QString IbanZCeskehoUctu(const CeskyUcet& u)
{
    // Twenty digits: code, prefix, number. Code "0800", prefix "19" and number "2000145399" give
    // "0800000019" followed by "2000145399".
    const QString bban = u.kodBanky.rightJustified(4, u'0') + u.predcisli.rightJustified(6, u'0') +
                         u.cislo.rightJustified(10, u'0');
    // The check digits are computed with "00" in their place. A remainder of 0–96 gives 98–2,
    // always padded to two digits.
    const int kontrola = 98 - zbytekIban(QStringLiteral("CZ00") + bban);
    return IbanVeSkupinach(QStringLiteral("CZ%1").arg(kontrola, 2, 10, QLatin1Char('0')) + bban);
}

std::optional<QString> PripravitBankovniUcet(MemTable& m)
{
    // The three values are trimmed here and the final comparisons use these trimmed texts, so
    // surrounding spaces alone never cause a write.
    const QString cisloText = m.text(QStringLiteral("CISLO_BU")).trimmed();
    QString kod = m.text(QStringLiteral("KOD_BU")).trimmed();
    const QString iban = m.text(QStringLiteral("IBAN_BU")).trimmed();
    static const QRegularExpression ctyriCislice(QStringLiteral("^\\d{4}$"));

    std::optional<CeskyUcet> ucet = RozlozitCeskyUcet(cisloText);
    QString noveCislo = cisloText;
    // A code typed after "/" in the number moves to the code field. "19-2000145399/0800" is stored
    // as "19-2000145399". A number typed without a code is left exactly as typed.
    if (ucet && !ucet->kodBanky.isEmpty()) {
        // "2501234568/2010" typed in the number: the code belongs to its own field.
        if (!kod.isEmpty() && kod != ucet->kodBanky)
            return QStringLiteral("Kód banky za číslem účtu (%1) se liší od kódu banky (%2). Opravte jedno z nich.")
                .arg(ucet->kodBanky, kod);
        kod = ucet->kodBanky;
        noveCislo = ucet->predcisli.isEmpty() ? ucet->cislo : ucet->predcisli + u'-' + ucet->cislo;
    }
    // Only a code of exactly four digits counts as Czech.
    const bool ceskyKod = ctyriCislice.match(kod).hasMatch();

    QString vypocteny;
    // The Czech checks and the derived IBAN apply only when a number is given and the code is
    // Czech. Otherwise the number is not checked and vypocteny stays empty.
    if (!cisloText.isEmpty() && ceskyKod) {
        // A Czech bank code: the number is a Czech account number and passes its check.
        if (!ucet)
            return QStringLiteral("Číslo účtu „%1“ není zapsáno jako české číslo účtu (předčíslí-číslo, např. "
                                  "19-2000145399, kód banky zvlášť).")
                .arg(cisloText);
        if (!KontrolaPredcisli(ucet->predcisli))
            return QStringLiteral("Předčíslí účtu „%1“ není platné: nevyhovuje kontrole českých čísel účtů "
                                  "(vážený součet číslic není dělitelný 11). Zkontrolujte je.")
                .arg(ucet->predcisli);
        if (!KontrolaCislaUctu(ucet->cislo))
            return QStringLiteral("Číslo účtu „%1“ není platné: nevyhovuje kontrole českých čísel účtů "
                                  "(vážený součet číslic není dělitelný 11). Zkontrolujte je.")
                .arg(ucet->cislo);
        // Sets the code from the field when the number had none; when it came from the number, it
        // is the same value.
        ucet->kodBanky = kod;
        vypocteny = IbanZCeskehoUctu(*ucet);
    }

    QString novyIban = iban;
    if (!iban.isEmpty()) {
        const QString k = IbanBezMezer(iban);
        static const QRegularExpression tvar(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
        // The shape is checked apart from the checksum, so each message says which rule failed.
        if (!tvar.match(k).hasMatch() || (k.startsWith(QLatin1String("CZ")) && k.size() != 24))
            return QStringLiteral("IBAN „%1“ není platný: IBAN začíná dvěma písmeny státu a dvěma kontrolními "
                                  "číslicemi, český má 24 znaků. Opravte jej, nebo pole IBAN vymažte a program jej "
                                  "doplní z čísla účtu a kódu banky.")
                .arg(iban);
        if (!KontrolaIban(k))
            return QStringLiteral("IBAN „%1“ není platný: nesouhlasí jeho kontrolní číslice. Opravte jej, nebo pole "
                                  "IBAN vymažte a program jej doplní z čísla účtu a kódu banky.")
                .arg(iban);
        // A Czech IBAN must match the one derived from the number. A foreign IBAN is never
        // compared.
        if (!vypocteny.isEmpty() && k.startsWith(QLatin1String("CZ")) && k != IbanBezMezer(vypocteny))
            return QStringLiteral("IBAN „%1“ neodpovídá číslu účtu %2/%3 (z něj vychází IBAN %4). Opravte jedno z "
                                  "nich, nebo pole IBAN vymažte a program jej doplní.")
                .arg(iban, noveCislo, kod, vypocteny);
        const QString veSkupinach = IbanVeSkupinach(k);
        // A 34-character IBAN takes 42 characters once grouped, so such an IBAN is kept as typed;
        // a Czech one grouped takes 29.
        if (veSkupinach.size() <= 40) novyIban = veSkupinach;
    } else {
        // An empty IBAN is filled from the derived one, or stays empty when none was derived.
        novyIban = vypocteny;
    }

    // Everything checked: only now is the record changed.
    auto nastavit = [&m](const char* pole, const QString& hodnota) {
        const QString p = QLatin1String(pole);
        // An equal value is not written, so the record is not put into editing for nothing. An
        // empty value is stored as a null QVariant.
        if (m.text(p) == hodnota) return;
        if (m.stav() == MemTable::Stav::Prohlizeni) m.upravit();
        m.nastavit(p, hodnota.isEmpty() ? QVariant() : QVariant(hodnota));
    };
    if (noveCislo != cisloText) nastavit("CISLO_BU", noveCislo);
    // Compared with the field's current trimmed text, because kod may have come from the number
    // instead of the field.
    if (kod != m.text(QStringLiteral("KOD_BU")).trimmed()) nastavit("KOD_BU", kod);
    if (novyIban != iban) nastavit("IBAN_BU", novyIban);
    return std::nullopt;
}
