#pragma once
// Vineyards without windows: a vineyard (VINICE_HEAD) with its rows
// (VINICE_ROWS: the row number in the vineyard, the vine stocks and the
// missing stocks), its statements, its save and its overview print.

#include "framework/DokladSRadky.h"

inline constexpr const char* kTabulkaViniceHead = "VINICE_HEAD";
inline constexpr const char* kTabulkaViniceRows = "VINICE_ROWS";
// The rows of one vineyard (:ID_HEAD) in the order of their row numbers.
inline constexpr const char* kSqlRadkuVinice =
    "SELECT * FROM VIEW_VINICE_ROWS  WHERE ID_HEAD=:ID_HEAD  ORDER BY CISLO_RADEK_VINICE, CISLO_RADEK, ID ";
// The report "Přehled vinic" (vineyards with their rows, stocks and missing
// stocks) and the report group the vineyard list offers.
inline constexpr int kSestavaPrehledVinic = 601;
inline constexpr short kSkupinaSestavVinic = 6;

// The footer of the rows: the number of rows, the sums of the stocks and of
// the missing stocks.
QVector<SoucetPaty> PataRadkuVinice();

// A vineyard and its rows in one write transaction; the rows are replaced as
// a whole and written as typed (row numbers are not changed; two rows with
// one number are both kept). On an error nothing is stored, the memory head
// and rows keep the user's values and the error propagates.
void UlozitVinici(const Databaze& db, MemTable& hlavicka, MemTable& radky);
