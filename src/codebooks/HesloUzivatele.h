#pragma once
// The password of a user as the user editor checks it.

#include <QString>
#include <QStringList>

// The trimmed password must have at least 3 characters; a shorter one is
// refused with a warning.
bool PravidlaHesla(const QString& heslo);

// The typed password must have been confirmed by Enter (the record holds what
// the box shows) and must pass the password rules. The messages to show, none
// when the password is acceptable.
QStringList KontrolaHesla(const QString& vZaznamu, const QString& vPoli);
