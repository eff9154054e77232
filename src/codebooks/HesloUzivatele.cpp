#include "HesloUzivatele.h"

#include "session/Dialogs.h"
#include "session/Verze.h"

bool PravidlaHesla(const QString& heslo)
{
    if (heslo.trimmed().size() >= 3) return true;
    dialogy().upozorneni(QStringLiteral("Heslo musí obsahovat nejméně 3 znaky"), QString::fromUtf8(kTitulAplikace));
    return false;
}

QStringList KontrolaHesla(const QString& vZaznamu, const QString& vPoli)
{
    QStringList chyby;
    if (vZaznamu != vPoli) chyby << QStringLiteral("Heslo není potvrzeno, stiskněte klávesu ENTER");
    else if (!PravidlaHesla(vZaznamu)) chyby << QStringLiteral("Heslo neodpovídá nastaveným pravidlům ");
    return chyby;
}
