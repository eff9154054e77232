#pragma once
// Issued invoices without windows: the head's rules (document rule, dates,
// customer, carrier texts, validation) and the save sequence of head and rows.
// The editor window calls these and holds no rule of its own.

#include "data/Databaze.h"
#include "framework/DokladSRadky.h"

#include <QDate>
#include <QString>

struct TGlobalParamInfo;

inline constexpr const char* kTabulkaFakturaHead = "FAKTURA_HEAD";
inline constexpr const char* kTabulkaFakturaRows = "FAKTURA_ROWS";
// The rows of one invoice (:ID_HEAD), as its editor shows them.
inline constexpr const char* kSqlRadkuFaktury = "SELECT * FROM VIEW_FAKTURA_ROWS  WHERE ID_HEAD=:ID_HEAD  ORDER BY CISLO_RADEK ";

// The head fields a document rule gives: ID_FAKT_PRAVIDLO, ID_BANKOVNI_UCET,
// ZPUSOB_UHRADY, KONST_SYMBOL, TEXT_ZACATEK and CISLO_FAKTURA (prefix, number
// padded to the rule's digits, suffix). A value longer than its field is cut
// to the field, except the number, which is refused whole (ChybaPole).
void PouzitPravidloNaHlavicku(MemTable& hlavicka, const TInfoDokladPravidla& pravidlo);

// The payment's variable symbol of an invoice number: its digits in order. It
// holds at most ten digits; of a longer run of digits the last ten are kept
// (the sequence number is at the end of a document number).
QString VariabilniSymbolFaktury(const QString& cisloFaktury);
// VAR_SYMBOL from the current CISLO_FAKTURA.
void NastavitVariabilniSymbol(MemTable& hlavicka);

// Customer pick and clear: ODBERATEL_ID, _NAZEV, _ULICE, _OBEC, _PSC, _IC,
// _DIC, _EMAIL (texts cut to their fields).
void NastavitOdberatele(MemTable& hlavicka, const TInfoAdresar& partner);
void VymazatOdberatele(MemTable& hlavicka);

// Carrier texts of the accompanying document (lines separated by CR LF):
// the firm itself, or the customer of the head.
QString TextVlastniPrepravy(const TGlobalParamInfo& parametry);
QString TextPrepravceOdberatel(const MemTable& hlavicka);

// The dates of a new invoice that follow its issue date: the taxable supply
// on the issue date, the due date `dnySplatnosti` days after it. A date that
// is empty, or still holds what the previous issue date gave it, follows the
// issue date; a date the user set differently stays. Nothing without an issue
// date.
void DoplnitDataZVystaveni(MemTable& hlavicka, const QDate& predchoziVystaveni, int dnySplatnosti);
// Another rule's days to the due date: a due date that is empty or still
// holds the issue date plus the previous days moves to the new days.
void ZmenitDnySplatnosti(MemTable& hlavicka, int predchoziDny, int noveDny);
// An invoice is never stored without the date of its taxable supply: an empty
// one takes the issue date. True when it changed the head.
bool DoplnitDatumPlneni(MemTable& hlavicka);

// Other stored invoices with this number (blanks around it and the case of
// letters do not count), each as "issued DD.MM.YYYY, customer"; the invoice
// `idFaktury` itself is not among them.
QStringList FakturySeStejnymCislem(const Databaze& db, const QString& cisloFaktury, const QVariant& idFaktury);
// The question asked before an invoice with such a number is stored.
QString OtazkaStejnehoCisla(const QString& cisloFaktury, const QStringList& faktury);

// The validation before a save: for every failed check CR LF and its message;
// empty when the head may be saved.
QString KontrolaFaktury(const MemTable& hlavicka);

// The save sequence in one write transaction: the rows renumbered, an empty
// date of the taxable supply set to the issue date, the head
// through its save procedure, the invoice's stored rows deleted, every memory
// row written (a new row's key from the row generator, a zero discount as
// null), the totals recomputed by AKTUALIZACE_CENY_FAKTURY, commit. On a
// database error everything is rolled back, the memory head and rows keep
// what the user entered and the error propagates.
void UlozitFakturu(const Databaze& db, MemTable& hlavicka, MemTable& radky);

// The rows of an invoice into the memory rows (empty for a head without ID).
void NacistRadkyFaktury(const Databaze& db, MemTable& radky, const QVariant& idHlavicky);

// Goods cards with exactly this card code: how many; the card is filled only
// when exactly one matches.
int NajitKartyPodleKodu(const Databaze& db, const QString& kod, TInfoCZbozi& karta);
// The goods list's restriction to a card code (the code as a quoted literal;
// a code no card can have gives a condition no row meets).
QString PodminkaKoduKarty(const QString& kod);
