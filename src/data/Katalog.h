#pragma once
// The catalogue of the tables the program writes: save and delete procedures,
// list view, where a new key comes from, and the columns the save procedure
// takes, in parameter order, with the types and lengths of the memory records.
// The database built from db/ must agree with it; a test compares the two.

#include <QString>

#include <span>

enum class TypPole {
    Int,     // 32-bit integer
    Small,   // 16-bit integer
    Text,    // text of at most `velikost` characters
    Bool,    // boolean, stored as SMALLINT 0/1
    Date,
    Stamp,   // date and time
    Float,   // double precision
    Dec,     // exact decimal with `velikost` places
    Blob,    // large object (bytes)
};

struct DefinicePole {
    const char* nazev;
    TypPole typ;
    int velikost = 0;   // characters of a text, places of a decimal
};

struct DefiniceTabulky {
    const char* nazev;
    const char* ulozit;      // save procedure (_IU)
    const char* smazat;      // delete procedure (_DEL) or nullptr
    const char* pohled;      // list view or nullptr
    // Generator of new keys (one per table, so that workstations never take
    // the same key); nullptr: highest ID + 1, left only to the firm's one
    // parameter record (always ID 1), to the Pohoda tables, whose keys
    // come from Pohoda's files, and to a wine label's EU data, kept under
    // the label's own ID.
    const char* generator;
    std::span<const DefinicePole> pole;

    const DefinicePole* najdiPole(const QString& jmeno) const;
};

namespace Katalog {
// Throws std::out_of_range for a table that is not in the catalogue.
const DefiniceTabulky& tabulka(const QString& nazev);
const DefiniceTabulky* najdi(const QString& nazev);
std::span<const DefiniceTabulky> vse();
}
