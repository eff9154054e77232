#pragma once
// The password of a user as the user editor checks it.

#include <QString>
#include <QStringList>

class Databaze;
struct T_UserInfo;

// The trimmed password must have at least 3 characters; a shorter one is
// refused with a warning.
bool PravidlaHesla(const QString& heslo);

// The typed password must have been confirmed by Enter (the record holds what
// the box shows) and must pass the password rules. The messages to show, none
// when the password is acceptable.
QStringList KontrolaHesla(const QString& vZaznamu, const QString& vPoli);

// The password a new database is shipped with for its first user (the build
// setting, "korbato" unless set otherwise). Everybody who has read the
// installation notes knows it.
QString VychoziHesloSpravce();

// The user logged in with the shipped password still stored: the program asks
// for a new one (a service login has no password of its own to change).
bool MaVychoziHeslo(const T_UserInfo& uzivatel);

// Checks a new password typed twice: the same both times, the password rules,
// not the shipped one. The messages to show, none when it is acceptable.
QStringList KontrolaNovehoHesla(const QString& heslo, const QString& znovu);

// Gives the user the new password through the users' save (the stored record
// with its change stamp, the password stored as its hash). Returns the hash
// now stored.
QString UlozitNoveHeslo(const Databaze& db, int idUzivatele, const QString& heslo);
