#pragma once
// EAN-13: twelve digits of the article and a check digit. The one rule of
// the check digit, used by the goods card and by printed barcodes.

#include <QString>

#include <optional>

// The check digit of the first twelve digits (weights 1 and 3 alternating).
int KontrolniCisliceEan13(const QString& dvanactCislic);

// What is wrong with an EAN-13 code, as a message for the user; nothing when
// it is right. A full code has 13 digits with the right check digit;
// `bezKontrolniCislice` also accepts 12 digits (the check digit is added
// when the code is drawn).
std::optional<QString> ChybaEan13(const QString& kod, bool bezKontrolniCislice = false);
