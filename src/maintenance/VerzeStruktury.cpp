/*
 * Decides whether the program may work with the opened database by comparing the structure version
 * it stores with kPozadovanaStruktura. When the database is older, it offers a transfer to the new
 * structure. All questions and messages go through dialogy(), and the transfer itself is left to
 * the caller's otevritPrevod callback. The answer is true only when the versions match and no
 * transfer is forced; every other path returns false.
 */
#include "VerzeStruktury.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"

#include <QThread>

QString TextTechnickePodpory()
{
    return QStringLiteral(
               "Technická podpora aplikace %1\r\n\r\n"
               "Databáze nemá strukturu, se kterou tato verze aplikace pracuje.\r\n"
               "S databází nepracujte jinou verzí aplikace a obraťte se na technickou podporu "
               "dodavatele aplikace (kontakt je uveden v dodacím listu a na webových stránkách dodavatele).\r\n\r\n"
               "Při kontaktu uveďte verzi aplikace %2 a verzi struktury databáze.\r\n"
               "Data můžete technické podpoře odeslat příkazem Servis / Odeslání dat na tech. podporu.")
        .arg(QString::fromUtf8(kTitulAplikace), VerzeProgramu().Build);
}

// Only the stored version is trimmed, so "2.5.1" against " 2.5.1\n" counts as the same version,
// while a space inside verzeProgramu would count as a difference.
bool JeNovaVerzeProgramu(const QString& verzeProgramu, const QString& lastVersionExe)
{
    return verzeProgramu.compare(lastVersionExe.trimmed(), Qt::CaseInsensitive) != 0;
}

bool KontrolaVerzeStruktury(TDM1& dm, bool ForcePrevod, bool priStartu,
                            const std::function<bool(short, short)>& otevritPrevod)
{
    const short soucasna = dm.SystemInfo().VerzeDatabaze;
    const short pozadovana = kPozadovanaStruktura;
    const QString verzeDb = QStringLiteral("Verze databáze");
    // With ForcePrevod the transfer is offered even when the versions already match.
    if (soucasna == pozadovana && !ForcePrevod) return true;
    // A newer database has no way back: it is refused without any rights check or offer of a
    // transfer.
    if (soucasna > pozadovana) {
        dialogy().chyba(QStringLiteral("Aktuální verze databáze (%1) je vyšší než požadovaná pro tuto verzi aplikace "
                                       "(%2),nelze pokračovat v práci")
                            .arg(soucasna)
                            .arg(pozadovana),
                        QStringLiteral("Chyba"));
        dialogy().textoveOkno(QStringLiteral("Technická podpora"), TextTechnickePodpory());
        return false;
    }
    // The rights check comes only after the too-new case, so a user without rights still sees why
    // a newer database cannot be used.
    if (!dm.prava.prava().PravoZmenaStruktura) {
        dialogy().upozorneni(QStringLiteral("Nemáte oprávnění ke změně struktury dat "), QStringLiteral("Zálohování dat"));
        return false;
    }
    const QString otazka = QStringLiteral("Aktuální verze databáze je č. %1 , požadovaná  je č. %2 ").arg(soucasna).arg(pozadovana) +
                           QStringLiteral("\r\n\r\n") + QStringLiteral("    Zahájit převod dat do nové struktury databáze?");
    // The default answer is Ne, so a confirmation pressed by accident does not start the transfer.
    if (dialogy().otazka(otazka, verzeDb, Odpoved::Ne)) {
        QThread::msleep(500);
        // A transfer that could not even start has explained itself.
        if (otevritPrevod && otevritPrevod(soucasna, pozadovana))
            dialogy().informace(QStringLiteral("Po převodu dat do nové verze se aplikace sama ukončí. Je nutné ji opětovně spustit"),
                                verzeDb);
        // Even a transfer that was opened returns false: the program ends after it and must be
        // started again before it may work.
        return false;
    }
    // The support text is shown only for a refusal at start-up that was not forced; a refusal in
    // other cases ends quietly with false.
    if (priStartu && !ForcePrevod) {
        dialogy().upozorneni(QStringLiteral("Převod nebyl povolen, nelze pokračovat v práci s aplikací"), verzeDb);
        dialogy().textoveOkno(QStringLiteral("Technická podpora"), TextTechnickePodpory());
    }
    return false;
}
