#pragma once
// A document of a head and its rows (an invoice, a vineyard, a preprint set)
// without windows: the memory head put into edit, the rows loaded and
// renumbered, the footer sums, and the save of head and rows in one write
// transaction. The head-and-rows editor (framework/ui/BasedMemEditRadky.h)
// calls these; a module adds only what belongs to its own document.

#include "data/Databaze.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

// The memory record's current row goes into edit (a new row when it has none).
void DoEditaceHlavicky(MemTable& hlavicka);

// CISLO_RADEK 1, 2, 3, ... in table order (the order the grid shows).
void PrecislovatRadky(MemTable& radky);

// The rows of a head into the memory rows, emptied first (and left empty for
// a head without a key). `sql` selects them with the parameter :ID_HEAD, for
// example "SELECT * FROM VIEW_VINICE_ROWS  WHERE ID_HEAD=:ID_HEAD ORDER BY
// CISLO_RADEK_VINICE"; the rows are numbered in CISLO_RADEK as read.
void NacistRadkyDokladu(const Databaze& db, MemTable& radky, const QString& sql, const QVariant& idHlavicky);

// The rows become new rows (a copy of the document, or a document whose
// stored head was deleted meanwhile): ID and ID_HEAD are cleared, so that
// the next save gives them fresh keys. The current row is kept.
void RadkyJakoNove(MemTable& radky);

// One cell of the rows' footer.
struct SoucetPaty {
    enum class Druh {
        PocetRadku,   // the number of rows
        Soucet,       // the sum of the column `pole` (exact, whole or decimal)
        Text,         // the fixed text `maska` (a caption such as "Celkem")
    };
    QString pole;    // the column the cell stands under
    Druh druh = Druh::Soucet;
    QString maska;   // display mask of the number (FormatCisla), or the text
};

// The text of a footer cell over the memory rows (a pending row edit is
// posted first; the current row is kept). A null value counts as 0.
QString TextPaty(MemTable& radky, const SoucetPaty& pata);

// The save of a document in one write transaction: the head through its save
// procedure (with the checks of Databaze::UlozitZaznam; a head without ID
// takes its key from the head table's generator inside the transaction), the
// head's stored rows deleted, every memory row written with ID_HEAD set (a
// row without ID takes a new key from the row table's generator), then
// `poRadcich` (a recomputation of totals), commit. So each save replaces the
// whole set of rows: rows removed from the memory rows are gone from the
// database, and rows are written as they are (two rows with one row number
// are both stored). On a database error everything is rolled back, the memory
// head and rows keep what the user entered, and the error (fb::ChybaDatabaze,
// ChybaSoubehu) propagates.
void UlozitDokladSRadky(const Databaze& db, MemTable& hlavicka, const QString& tabulkaHlavicky, MemTable& radky,
                        const QString& tabulkaRadku, const std::function<void(fb::Transakce&)>& poRadcich = {});
