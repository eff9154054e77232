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
};

// The pick lists the editors go through.
VyberyZaznamu& vyberyZaznamu();
// Replaces them; an empty struct leaves the editors choosing nothing.
void NastavitVyberyZaznamu(VyberyZaznamu vybery);

// Calls the installed pick list; false when none is installed.
bool VybratPartneraZeSeznamu(QWidget* rodic, TInfoAdresar& adresa, const QString& podminka = {});
bool VybratZboziZeSeznamu(TInfoCZbozi& karta, const QString& podminka, const QString& hledat, QWidget* rodic);
bool NovaKartaZboziZEditoru(TInfoCZbozi& karta, QWidget* rodic);
