#pragma once
// The cash book: the cash in hand after the entries up to a day, and the
// question before an expense takes it below zero. Income and expense are the
// kinds of the financial movement types (C_FIN_POHYBY.TYP_POHYB 1 and 2); an
// entry of another or no type moves no cash.

#include "data/Castka.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class Databaze;
class MemTable;

enum class TypPohybu { Neurceny = 0, Prijem = 1, Vydej = 2 };

// The kind of a financial movement type (`ID` of C_FIN_POHYBY; null or an
// unknown one gives Neurceny).
TypPohybu TypFinancnihoPohybu(const Databaze& db, const QVariant& idFinDrpoh);

// The cash in hand at the end of `den`: income less expense of every entry
// dated on or before it (an entry without a date counts as the oldest),
// leaving out the stored entry `bezId` (the one being edited; null leaves
// out none). Exact to the 1/10000.
Castka ZustatekPokladnyKeDni(const Databaze& db, const QDate& den, const QVariant& bezId = {});

// An entry of the memory record (POKLADNI_KNIHA) about to be saved: when it is
// an expense with a date and the cash in hand at the end of that date, with
// the entry counted as now typed (its stored version, by ID, left out), falls
// below zero, that balance; otherwise nothing.
std::optional<Castka> ZustatekPodNulou(const Databaze& db, const MemTable& zaznam);

// "Výdej 250.00 Kč ke dni 14.12.2026 sníží zůstatek pokladny na -50.00 Kč. …"
QString TextOtazkyZapornyZustatek(const Castka& castka, const QDate& den, const Castka& zustatek);
