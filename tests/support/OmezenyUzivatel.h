#pragma once
// A real user of a limited role, for tests of rights: the role is a row of
// C_ROLE of its own, its rights rows come from SERVIS_AKTUALIZACE_ROLE_AKCE
// as for any new role, every action is then refused except the listed ones,
// and the user logs in with a password as at the login window. The data
// module then holds that user and the role's rights, as after a start-up.

#include "data/Databaze.h"
#include "data/Heslo.h"
#include "session/DM1.h"
#include "session/Prihlaseni.h"

#include <QPair>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

struct OmezenaRole {
    int idRole = 70;
    int idUzivatele = 70;
    QString nazevRole = QStringLiteral("Jen prohlížení");
    QString login = QStringLiteral("sklepnik");
    QString heslo = QStringLiteral("sklep123");
    // (module, action) pairs the role may do; everything else is refused.
    std::vector<QPair<QString, QString>> povoleno;
    // Columns of C_ROLE (global rights such as PRAVO_ZMENA_STRUKTURA) set to 1.
    QStringList globalniPrava;
};

// Creates the role and its user in the database.
inline void VytvoritOmezenouRoli(const Databaze& db, const OmezenaRole& r)
{
    db.ProvestPrikaz(QStringLiteral("INSERT INTO C_ROLE (ID, NAZEV_ROLE, NADRIZENOST_ROLE) VALUES (:ID, :N, 5)"),
                     {{QStringLiteral("ID"), r.idRole}, {QStringLiteral("N"), r.nazevRole}});
    for (const QString& pravo : r.globalniPrava)
        db.ProvestPrikaz(QStringLiteral("UPDATE C_ROLE SET %1 = 1 WHERE ID = :ID").arg(pravo), {{QStringLiteral("ID"), r.idRole}});
    db.ProvestPrikaz(QStringLiteral("EXECUTE PROCEDURE SERVIS_AKTUALIZACE_ROLE_AKCE(:ID)"), {{QStringLiteral("ID"), r.idRole}});
    db.ProvestPrikaz(QStringLiteral("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = :ID"),
                     {{QStringLiteral("ID"), r.idRole}});
    for (const auto& [modul, akce] : r.povoleno)
        db.ProvestPrikaz(QStringLiteral("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 1 "
                                        "WHERE ID_ROLE = :ID AND ID_MODUL = :M AND ID_AKCE = :A"),
                         {{QStringLiteral("ID"), r.idRole}, {QStringLiteral("M"), modul}, {QStringLiteral("A"), akce}});
    db.ProvestPrikaz(QStringLiteral("INSERT INTO C_USERS (ID, LOGIN_USER, NAME_USER, PASSWORD_USER, ID_ROLE_USERS) "
                                    "VALUES (:ID, :L, :N, :H, :R)"),
                     {{QStringLiteral("ID"), r.idUzivatele},
                      {QStringLiteral("L"), r.login},
                      {QStringLiteral("N"), QStringLiteral("Sklepník Karel")},
                      {QStringLiteral("H"), HashHesla(r.heslo)},
                      {QStringLiteral("R"), r.idRole}});
}

// Creates the role and the user in the database dm is connected to and logs
// that user in; throws when the login fails.
inline void PrihlasitOmezenehoUzivatele(TDM1& dm, const OmezenaRole& r)
{
    const Databaze& db = dm.db();
    VytvoritOmezenouRoli(db, r);
    if (OverUzivatele(db, r.login, r.heslo, NastaveniPrihlaseni{}, dm.uzivatel) != OvereniPlatne)
        throw std::runtime_error("the user of the limited role cannot log in");
    dm.prava.NacistPravaRole(db, dm.uzivatel.RoleUzivatel);
}
