/*
 * Checks EAN-13 codes: `KontrolniCisliceEan13` computes the check digit, and `ChybaEan13` applies
 * the digit, length and check-digit rules in order, returning a user message for the first rule
 * broken.
 */
#include "KodEan.h"

int KontrolniCisliceEan13(const QString& c)
{
    int soucet = 0;
    // Even indexes weigh 1 and odd weigh 3. For "000000000001" the last digit sits at index 11, so
    // the sum is 3 and the check digit is 7. The caller must pass at least twelve characters.
    for (int i = 0; i < 12; ++i) soucet += (c[i].unicode() - '0') * (i % 2 ? 3 : 1);
    // The outer modulo turns a result of 10 into 0 when the sum is a multiple of ten.
    return (10 - soucet % 10) % 10;
}

std::optional<QString> ChybaEan13(const QString& kod, bool bezKontrolniCislice)
{
    // Runs first, so the check-digit calculation below only ever sees digits.
    for (QChar c : kod)
        if (c < u'0' || c > u'9') return QStringLiteral("EAN-13 „%1“ smí obsahovat jen číslice").arg(kod);
    if (bezKontrolniCislice && kod.size() != 12 && kod.size() != 13)
        return QStringLiteral("EAN-13 „%1“ má %2 číslic, potřebuje 12 nebo 13").arg(kod).arg(kod.size());
    // A 12-digit code is refused when a full code is required, and the message shows the completed
    // 13-digit code.
    if (!bezKontrolniCislice && kod.size() == 12)
        return QStringLiteral("EAN-13 „%1“ nemá kontrolní číslici, celý kód je %1%2").arg(kod).arg(KontrolniCisliceEan13(kod));
    if (!bezKontrolniCislice && kod.size() != 13)
        return QStringLiteral("EAN-13 „%1“ má %2 číslic, potřebuje 13").arg(kod).arg(kod.size());
    if (kod.size() == 13) {
        const int spravna = KontrolniCisliceEan13(kod);
        if (kod[12].unicode() - '0' != spravna)
            return QStringLiteral("EAN-13 „%1“ má chybnou kontrolní číslici %2, správná je %3").arg(kod, kod.right(1)).arg(spravna);
    }
    return std::nullopt;
}
