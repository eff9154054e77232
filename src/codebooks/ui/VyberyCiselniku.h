#pragma once
// The codebooks' lists as the editors' pick lists (partner, goods, grape
// variety), and the
// goods editor for a card made from a document.

// Installs the address book, the goods list and the grape varieties as the pick lists of
// framework/ui/VyberZaznamu.h.
void InstalovatVyberyCiselniku();
