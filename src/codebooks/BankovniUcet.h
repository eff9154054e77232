#pragma once
// A bank account of the firm: the Czech account number (prefix, number, bank
// code) with its weighted check, the IBAN made from it by the national rule,
// and the check digits of a typed IBAN. The invoice's QR payment reads the
// IBAN, so an account saved with a Czech number and bank code gets its IBAN
// filled in when the field is empty.

#include <QString>

#include <optional>

class MemTable;

// A Czech account number split into its parts (digits only, no padding).
struct CeskyUcet {
    QString predcisli;   // up to 6 digits, may be empty
    QString cislo;       // 2 to 10 digits
    QString kodBanky;    // 4 digits, may be empty when not given with the number
};

// Reads "19-2000145399/0800", "2501234568/2010", "2501234568" (blanks
// ignored); nothing when the text is not written that way.
std::optional<CeskyUcet> RozlozitCeskyUcet(const QString& text);

// Whether the digits pass the weighted check of Czech account numbers
// (prefix weights 10,5,8,4,2,1; number weights 6,3,7,9,10,5,8,4,2,1, both
// aligned to the right, the sum divisible by 11).
bool KontrolaPredcisli(const QString& predcisli);
bool KontrolaCislaUctu(const QString& cislo);

// The IBAN of a Czech account: CZ, the check digits, the 4-digit bank code,
// the 6-digit prefix and the 10-digit number (zero-padded), written in groups
// of four ("CZ65 0800 0000 1920 0014 5399").
QString IbanZCeskehoUctu(const CeskyUcet& ucet);

// An IBAN without blanks, in capitals.
QString IbanBezMezer(const QString& iban);
// The same in groups of four, as banks print it.
QString IbanVeSkupinach(const QString& iban);
// Whether an IBAN has the right form and check digits (mod 97 = 1); a Czech
// one must also have its 24 characters.
bool KontrolaIban(const QString& iban);

// Checks a bank account's memory record before it is saved and fills in what
// follows from it: the IBAN from the Czech account number and bank code when
// the IBAN is empty, a typed IBAN in groups of four, a bank code typed after
// the number moved into the bank code field. Returns the message for the
// user when something is wrong (the record is then left as it was).
std::optional<QString> PripravitBankovniUcet(MemTable& ucet);
