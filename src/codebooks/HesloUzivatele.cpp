/*
 * Checks a user's password for the user editor and for the change the program asks for after a
 * login with the shipped password, and stores a new one. The checks return the messages to show.
 * PravidlaHesla also shows its own warning, so a rule failure both warns and yields a message.
 * MaVychoziHeslo compares the stored value with the hash of the shipped password.
 */
#include "HesloUzivatele.h"

#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "session/Verze.h"
#include "data/Databaze.h"
#include "data/Heslo.h"
#include "data/MemTable.h"

#include <stdexcept>

#ifndef KORBATO_ADMIN_PASSWORD
#define KORBATO_ADMIN_PASSWORD "korbato"
#endif

bool PravidlaHesla(const QString& heslo)
{
    if (heslo.trimmed().size() >= 3) return true;
    dialogy().upozorneni(QStringLiteral("Heslo musí obsahovat nejméně 3 znaky"), QString::fromUtf8(kTitulAplikace));
    return false;
}

QStringList KontrolaHesla(const QString& vZaznamu, const QString& vPoli)
{
    QStringList chyby;
    // The else keeps the rules, and their warning, from running when the confirmation has already
    // failed.
    if (vZaznamu != vPoli) chyby << QStringLiteral("Heslo není potvrzeno, stiskněte klávesu ENTER");
    else if (!PravidlaHesla(vZaznamu)) chyby << QStringLiteral("Heslo neodpovídá nastaveným pravidlům ");
    return chyby;
}

QString VychoziHesloSpravce() { return QString::fromUtf8(KORBATO_ADMIN_PASSWORD); }

bool MaVychoziHeslo(const T_UserInfo& uzivatel)
{
    // A service login, or a user with ID 0, is never reported as using the shipped password.
    if (uzivatel.PrihlasenPodSystemHeslo || uzivatel.ID_Uzivatel == 0) return false;
    return uzivatel.PasswordUzivatel.trimmed() == HashHesla(VychoziHesloSpravce());
}

QStringList KontrolaNovehoHesla(const QString& heslo, const QString& znovu)
{
    QStringList chyby;
    if (heslo != znovu) chyby << QStringLiteral("Zadaná hesla se neshodují");
    else if (!PravidlaHesla(heslo)) chyby << QStringLiteral("Heslo neodpovídá nastaveným pravidlům ");
    else if (heslo == VychoziHesloSpravce()) chyby << QStringLiteral("Nové heslo musí být jiné než výchozí heslo");
    return chyby;
}

QString UlozitNoveHeslo(const Databaze& db, int idUzivatele, const QString& heslo)
{
    MemTable zaznam = MemTable::proTabulku(QStringLiteral("C_USERS"));
    db.NacistZaznam(zaznam, QStringLiteral("SELECT * FROM C_USERS WHERE ID = :ID"), {{QStringLiteral("ID"), idUzivatele}});
    // A missing user throws instead of being saved as a new record.
    if (zaznam.jeNull(QStringLiteral("ID")))
        throw std::runtime_error(QStringLiteral("Uživatel %1 v databázi není").arg(idUzivatele).toStdString());
    zaznam.upravit();
    zaznam.nastavit(QStringLiteral("PASSWORD_USER"), heslo);
    PravidloVlastnictvi(zaznam, idUzivatele);
    db.UlozitZaznam(zaznam, QStringLiteral("C_USERS"), true);
    // The hash is computed here from the plain text, not read back from the saved record.
    return HashHesla(heslo);
}
