#pragma once
// Accompanying documents of wine and the preprint sets of blank forms: the
// reference-number prefix, the closing and reopening of a set, the copy of a
// whole set with its rows, and the packaging kinds of the set rows.

#include "data/Databaze.h"

#include <QDate>
#include <QString>
#include <QVariant>

inline constexpr const char* kTabulkaPruvodniList = "PRUVODNI_LIST";
inline constexpr const char* kTabulkaPredtiskHead = "PRUVODKA_PREDTISK_HEAD";
inline constexpr const char* kTabulkaPredtiskRows = "PRUVODKA_PREDTISK_ROWS";

// The prefix of a reference number made from a date: year, month and day,
// each followed by a slash, without leading zeros ("2024/3/6/").
QString PrefixReferencnihoCisla(const QDate& datum);

// A new globally unique identifier of a record in the registry's letters
// (upper case, 36 characters, without braces, as the GUID columns hold it).
QString NovyGuidZaznamu();

// Closes (LOCKED 1) or reopens (LOCKED 0) a preprint set; only that column
// changes, and only while the set still carries the change stamp of `verze`
// (the set as the list shows it): a set another workstation changed
// meanwhile is refused (ChybaSoubehu). Returns the set's version now stored.
VerzeZaznamu NastavitUzavreniPredtisku(const Databaze& db, const QVariant& idHead, const VerzeZaznamu& verze,
                                       bool uzavrit);

// The stored set's version (its change stamp) as it is now: what a row
// opened from the list is saved against.
VerzeZaznamu VerzePredtisku(const Databaze& db, const QVariant& idHead);

// One row of a set saved from the list's row editor (Databaze::UlozitZaznam
// with its checks), as a change of its set: in the same transaction the set
// must still carry the stamp of `verzeSady`, and the stamp moves on, so that
// an editor of the set opened before is refused, and the row is refused when
// the set changed (or was deleted) meanwhile; the row keeps what the user
// typed. Returns the set's version after the save.
VerzeZaznamu UlozitRadekPredtisku(const Databaze& db, MemTable& radek, const VerzeZaznamu& verzeSady);
extern const char* const kTextSadaSmazanaJinde;

// Whether the stored set is closed (a set that is not stored is not).
bool JePredtiskUzavren(const Databaze& db, const QVariant& idHead);
// The refusal of a change to a closed set.
extern const char* const kTextPredtiskUzavren;

// The rows of a set (what the copy question counts).
int PocetRadkuPredtisku(const Databaze& db, const QVariant& idHead);

// Copies set `idZdroj` with all its rows into a new open set and returns its
// ID. The new head takes its key from the set generator, every row its own
// from the rows' generator, and head and rows new GUIDs; every other column
// is copied as it is stored (closed mark excepted: the copy is open). All in
// one write transaction through the tables' save procedures: an error on
// the way rolls everything back and is passed on.
qint64 ZkopirovatCelouPruvodku(const Databaze& db, const QVariant& idZdroj);

// The packaging kinds of the set rows (values: their IDs).
SeznamVyberu TypyBaleniPredtisku(const Databaze& db);

// A database built before the set's save procedure took every column of its
// head (TAG, ID_VLASTNIK, HIDE_ROW, CISLO_RADEK, USER_NAME) and the change
// stamp the set was loaded with (CASOVE_RAZITKO_ZMENA) gets the
// procedure of the structure. True when it was written anew. A database
// error propagates.
bool DoplnitUlozeniPredtisku(fb::Spojeni& spojeni);
// The same at the program's start: a failure is shown as a warning and the
// work goes on (only the whole-set copy and the set head's save need it).
void DoplnitUlozeniPredtiskuPriOtevreni(fb::Spojeni& spojeni);
