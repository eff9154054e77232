/*
 * Reads where the database is and how to attach to it from param.ini, and reads and writes the
 * SYSTEM_INFO row of an attached database. NacistDatabaseNetInfo collects every settings error
 * into Chyba instead of throwing. NazevSouboruDatabaze then builds the file name from the mode
 * that was read, and ParametryPripojeni adds the user and password. VychoziHesloNaServeru and its
 * text flag a server attachment that still uses the shipped password.
 */
#include "Pripojeni.h"

#include "data/Databaze.h"
#include "data/fb/Sluzby.h"
#include "session/IniSoubor.h"

TDatabaseNetInfo NacistDatabaseNetInfo(const IniSoubor& ini)
{
    const QString db = QStringLiteral("DATABASE");
    TDatabaseNetInfo info;
    // PATH is read before the try, so the result keeps it even when a later check fails; a missing
    // key yields "N/A", which modes 1 and 2 treat like an empty path.
    info.DatabasePath = ini.text(db, QStringLiteral("PATH"), QStringLiteral("N/A")).trimmed();
    try {
        // A line the reader cannot place may be the very header or key that
        // names the database: guessing would open another one.
        if (const QString chyba = ini.chybaRozboru(); !chyba.isEmpty()) throw ChybaNastaveni(chyba);
        const QString net = QStringLiteral("NET");
        const QString platneNet = QStringLiteral("Platné hodnoty: 0 (databáze ve složce DATA), 1 (složka uvedená v PATH), "
                                                 "2 (databáze uvedená v PATH, např. server:/cesta/KORBATO.FDB).");
        // An empty optional (NET missing) becomes mode 0 below; a number outside 0..2, e.g. NET=3,
        // becomes an error that lists the valid values.
        const std::optional<int> index = ini.cisloPovinne(db, net);
        if (index && (*index < 0 || *index > 2)) throw ChybaNastaveni(ini.zpravaNeplatneHodnoty(db, net, platneNet));
        info.PouzivatNetIndex = index.value_or(0);
        // Only modes 1 and 2 use PATH; with NET=0 a missing PATH is no error.
        if (info.PouzivatNetIndex != 0 && (info.DatabasePath.isEmpty() || info.DatabasePath == u"N/A"))
            throw ChybaNastaveni(QStringLiteral("V souboru %1 chybí v sekci [DATABASE] klíč PATH, který NET=%2 vyžaduje.")
                                     .arg(ini.cesta())
                                     .arg(info.PouzivatNetIndex));
        info.PouzivatGbak = ini.logickaPovinna(QStringLiteral("BACKUP"), QStringLiteral("GBAK_USE")).value_or(false);
    } catch (const ChybaNastaveni& e) {
        info.Chyba = e.zprava();
    }
    return info;
}

QString NazevSouboruDatabaze(const TDatabaseNetInfo& info, const QString& slozkaDat)
{
    switch (info.PouzivatNetIndex) {
    case 1: {
        QString slozka = info.DatabasePath;
        // Both separators are accepted, so "/srv/data" and "/srv/data/" both become
        // "/srv/data/KORBATO.FDB" with one separator.
        if (!slozka.endsWith(u'/') && !slozka.endsWith(u'\\')) slozka += u'/';
        return slozka + QStringLiteral("KORBATO.FDB");
    }
    case 2: return info.DatabasePath;
    default: {
        QString slozka = slozkaDat;
        // An empty data folder leaves the bare file name; only '/' is checked as an existing
        // separator here.
        if (!slozka.isEmpty() && !slozka.endsWith(u'/')) slozka += u'/';
        return slozka + QStringLiteral("KORBATO.FDB");
    }
    }
}

fb::ParametryPripojeni ParametryPripojeni(const IniSoubor& ini, const QString& databaze)
{
    fb::ParametryPripojeni p;
    p.databaze = databaze;
    p.uzivatel = ini.text(QStringLiteral("DATABASE"), QStringLiteral("USER"), QStringLiteral("SYSDBA")).trimmed();
    p.heslo = ini.text(QStringLiteral("DATABASE"), QStringLiteral("PASSWORD"), QString::fromLatin1(kVychoziHesloDatabaze));
    const QString env = qEnvironmentVariable("KORBATO_DB_PASSWORD");
    // The environment variable wins whenever it is set and non-empty; an empty value keeps the
    // password from param.ini or the default.
    if (!env.isEmpty()) p.heslo = env;
    return p;
}

bool VychoziHesloNaServeru(const fb::ParametryPripojeni& parametry)
{
    // Both conditions must hold: a local file opened with the shipped password is not flagged.
    return parametry.heslo == QLatin1String(kVychoziHesloDatabaze) &&
           fb::rozdelitNazevDatabaze(parametry.databaze).jeNaServeru();
}

QString TextVychoziHesloNaServeru(const QString& databaze, const QString& paramIni)
{
    return QStringLiteral(
               "Databáze na serveru (%1) je otevřena výchozím heslem, které je uvedeno v dokumentaci programu. "
               "Kdokoli, kdo toto heslo zná a dostane se k serveru po síti, může data firmy číst i měnit.\r\n\r\n"
               "Nastavte na serveru jiné heslo uživatele databáze (správce serveru spustí "
               "„scripts/firebird-server start --generate-password“, nebo v isql příkaz "
               "ALTER USER SYSDBA PASSWORD '…') a stejné heslo zapište na každém počítači do souboru %2, "
               "sekce [DATABASE], klíč PASSWORD.")
        .arg(databaze, paramIni);
}

rInfoDatabazeSysInfo NacistSystemInfo(const Databaze& db)
{
    // A read transaction; only the first row is used, and with no row or NULL columns the result
    // stays 0 and an empty string.
    fb::Transakce tr(db.spojeni(), fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, QStringLiteral("SELECT * FROM SYSTEM_INFO "));
    q.otevrit();
    rInfoDatabazeSysInfo info;
    if (q.dalsi()) {
        const QVariant v = q.hodnota(QStringLiteral("VERZE_STRUKTURA"));
        info.VerzeDatabaze = short(v.isNull() ? 0 : v.toInt());
        const QVariant e = q.hodnota(QStringLiteral("LAST_VERSION_EXE"));
        info.LastVerzeExe = e.isNull() ? QString() : e.toString();
    }
    q.zavrit();
    tr.commit();
    return info;
}

void ZapsatVerziExe(const Databaze& db, const QString& verze)
{
    // There is no WHERE, so every row of SYSTEM_INFO gets the version.
    db.ProvestPrikaz(QStringLiteral("UPDATE SYSTEM_INFO SET LAST_VERSION_EXE=:VERZE"), {{QStringLiteral("VERZE"), verze}});
}
