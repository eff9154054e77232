#pragma once
// The data module: the one connection of the process to the database, the
// current user, the rights of the user's role and the parameters. It does not
// connect when created; the start-up does. Destroying it while connected
// records the program version in SYSTEM_INFO (once the start-up has dealt
// with the version) and disconnects.

#include "IniSoubor.h"
#include "Parametry.h"
#include "Prihlaseni.h"
#include "Slozky.h"
#include "data/Databaze.h"
#include "data/Prava.h"
#include "session/data/Pripojeni.h"

#include <future>
#include <memory>

class TDM1 {
public:
    explicit TDM1(const Slozky& slozky);
    ~TDM1();
    TDM1(const TDM1&) = delete;
    TDM1& operator=(const TDM1&) = delete;

    const Slozky& slozky() const { return m_slozky; }
    IniSoubor& paramIni() { return m_paramIni; }

    // Reads the location from param.ini, builds the file name and attaches.
    // An error goes to the event log ("Chyba při připojeník  %s") and gives false.
    // A location setting that cannot be used gives false before any attempt,
    // with its message in chybaNastaveni().
    bool PripojeniKDatabazi();
    // Begins the attachment on another thread with the location param.ini
    // gives now, so that the engine starts while the main window waits for
    // its first-run timer. PripojeniKDatabazi takes it over when the setting
    // is still the same; otherwise, or when the early attempt failed, it is
    // dropped and PripojeniKDatabazi attaches (and reports) as always.
    void pripojitPredem();
    const QString& chybaNastaveni() const { return m_chybaNastaveni; }
    bool jePripojeno() const { return m_spojeni && m_spojeni->jeOtevreno(); }
    QString nazevDatabaze() const;
    // Detaches (writing the program version first when asked).
    void odpojit(bool zapsatVerzi);
    // The start-up has dealt with this program version (the refill of a new
    // version's system codebooks): from now on the end records the version.
    // Until then (a cancelled login, a refused structure) it records nothing,
    // so that the next start still sees the new version.
    void verzeZpracovana() { m_zapsatVerzi = true; }

    Databaze& db();
    const Databaze& db() const;

    rInfoDatabazeSysInfo SystemInfo() const { return NacistSystemInfo(*m_db); }
    // The database size in megabytes with two decimals, "N/A" when unknown.
    QString velikostDatabazeMB() const;

    TDatabaseNetInfo netInfo;
    T_UserInfo uzivatel;
    PravaRole prava;
    TGlobalParamInfo parametry;
    TUserParamInfo parametryUzivatele;

    // Rights shorthand for the current user.
    bool MuzeProvest(const QString& modul, const QString& akce) const
    {
        return prava.MuzeProvest(uzivatel.RoleUzivatel, modul, akce);
    }

private:
    Slozky m_slozky;
    TDM1* m_predchozi = nullptr;
    IniSoubor m_paramIni;
    QString m_chybaNastaveni;
    bool m_zapsatVerzi = false;
    std::unique_ptr<fb::Spojeni> m_spojeni;
    std::unique_ptr<Databaze> m_db;
    // The attachment begun by pripojitPredem and the setting it used.
    std::future<std::unique_ptr<fb::Spojeni>> m_predem;
    fb::ParametryPripojeni m_predemParametry;

    std::unique_ptr<fb::Spojeni> prevzitPripojeniPredem(const fb::ParametryPripojeni& p);
};

// The data module of the running program (the last one created and not yet
// destroyed): the windows reach the connection, the user and the rights here.
TDM1& DM1();
bool jeDM1();
