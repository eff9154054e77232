#pragma once
// The codebooks' lists as the editors' pick lists (partner, goods), and the
// goods editor for a card made from a document.

// Installs the address book and the goods list as the pick lists of
// framework/ui/VyberZaznamu.h.
void InstalovatVyberyCiselniku();
