/*
 * Builds a document's number from its rule and reduces that number to the digits of its payment's
 * variable symbol.
 */
#include "CisloDokladu.h"

#include "data/Databaze.h"

QString CisloDokladuZPravidla(const QString& prefix, qint64 cislo, int cifer, const QString& sufix)
{
    // Pads the magnitude and only then puts the sign back, so -7 with 3 digits gives "-007" and
    // the minus is not counted among the digits.
    QString cast = QString::number(cislo < 0 ? -cislo : cislo);
    if (cifer > 0 && cast.size() < cifer) cast = QString(cifer - cast.size(), QLatin1Char('0')) + cast;
    if (cislo < 0) cast.prepend(QLatin1Char('-'));
    return prefix + cast + sufix;
}

QString CisloDokladuZPravidla(const TInfoDokladPravidla& p)
{
    return CisloDokladuZPravidla(p.PrefixDoklad, p.CisloPoradDoklad, p.PocetCiferDoklad, p.SufixDoklad);
}

QString VariabilniSymbol(const QString& cisloDokladu)
{
    QString vs;
    for (const QChar c : cisloDokladu)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) vs += c;
    return vs;
}
