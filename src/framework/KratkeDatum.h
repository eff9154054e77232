#pragma once
// Short date entry of the date edits: "5" is the 5th of the reference month,
// "5.3" the 5th of March of the reference year, "5.3.19" the 5th of March 2019.

#include <QDate>
#include <QString>

#include <optional>

// The date the text stands for, or nullopt when it is none (an empty text
// included). Only the first 10 characters count; the day is 1 to 31; an empty
// month or year takes the reference date's; a two-digit positive year lies in
// 2000-2099; the year must be 1900 to 2099 and the date a real one.
std::optional<QDate> ParsovatKratkeDatum(const QString& text, const QDate& referencni);

// "dd.MM.yyyy"
QString FormatDatum(const QDate& datum);
