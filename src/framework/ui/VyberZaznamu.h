#pragma once
// Pick lists: an editor lets the user choose a partner or goods from the
// codebooks' lists without knowing those windows. The codebooks' windows fill
// these in when the program starts (InstalovatVyberyCiselniku); not filled in,
// nothing is chosen.

#include "data/Databaze.h"

#include <QString>

#include <functional>

class QWidget;

struct VyberyZaznamu {
    // A partner from the address book in pick mode, filtered by `podminka`
    // when it is not empty; true and `adresa` filled when one was chosen.
    std::function<bool(QWidget* rodic, TInfoAdresar& adresa, const QString& podminka)> partner;
    // Goods from the goods list filtered by `podminka` with `hledat` in the
    // search box; true and `karta` filled when a card was chosen.
    std::function<bool(TInfoCZbozi& karta, const QString& podminka, const QString& hledat, QWidget* rodic)> zbozi;
    // A new goods card through the goods editor (the pick list itself makes
    // no records); true and `karta` filled with the saved card.
    std::function<bool(TInfoCZbozi& karta, QWidget* rodic)> novaKartaZbozi;
    // A grape variety from the codebook "Odrůdy" in pick mode; see
    // VybratOdruduZeSeznamu.
    std::function<bool(QWidget* rodic, int& idOdrudy, QString* nazevOdrudy)> odruda;
};

// The pick lists the editors go through.
VyberyZaznamu& vyberyZaznamu();
// Replaces them; an empty struct leaves the editors choosing nothing.
void NastavitVyberyZaznamu(VyberyZaznamu vybery);

// Calls the installed pick list; false when none is installed.
bool VybratPartneraZeSeznamu(QWidget* rodic, TInfoAdresar& adresa, const QString& podminka = {});
bool VybratZboziZeSeznamu(TInfoCZbozi& karta, const QString& podminka, const QString& hledat, QWidget* rodic);
bool NovaKartaZboziZEditoru(TInfoCZbozi& karta, QWidget* rodic);

// A grape variety picked from the codebook "Odrůdy" (C_ODRUDY): the list
// opens on the variety `idOdrudy` names (0: on the first one); Enter or
// "Převzít" chooses. True when one was chosen: `idOdrudy` is then its ID
// (C_ODRUDY.ID, what VINICE_HEAD.ID_ODRUDA and the wine label's EU data
// keep) and `nazevOdrudy`, when given, its name. False (closed, no view
// right, no pick list installed): both stay as they were. The name of a kept
// ID is read back with NazevOdrudy (codebooks/Odrudy.h).
bool VybratOdruduZeSeznamu(QWidget* rodic, int& idOdrudy, QString* nazevOdrudy = nullptr);
