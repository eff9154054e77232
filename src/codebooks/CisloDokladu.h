#pragma once
// The number a document takes from its document rule, and the variable
// symbol of its payment.

#include <QString>

struct TInfoDokladPravidla;

// Prefix + sequence number padded with leading zeros to at least `cifer`
// digits (never cut when longer) + suffix.
QString CisloDokladuZPravidla(const QString& prefix, qint64 cislo, int cifer, const QString& sufix);
// The same from a rule read with NacistPravidloDokladu.
QString CisloDokladuZPravidla(const TInfoDokladPravidla& pravidlo);
// The document number with every character other than 0-9 removed.
QString VariabilniSymbol(const QString& cisloDokladu);
