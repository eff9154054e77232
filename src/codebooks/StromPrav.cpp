/*
 * Holds one role's rights as a tree of modules and their actions, read from the role-rights view.
 * The editor switches actions on and off, and the changes are written back. Each action node keeps
 * the value read, the current value and a changed flag. nacist fills them, the nastavit methods
 * set the flags, zapsat writes inside the caller's transaction, and potvrditUlozeni makes the
 * written values the new read ones. UlozitRoli ties these steps into the role's own save.
 */
#include "StromPrav.h"

#include "data/Databaze.h"
#include "data/MemTable.h"

void StromPrav::vyprazdnit()
{
    m_moduly.clear();
}

void StromPrav::nacist(const Databaze& db, int idRole)
{
    m_idRole = idRole;
    m_moduly.clear();
    // A negative role leaves the tree empty, which UlozitRoli treats as nothing to write.
    if (idRole < 0) return;
    auto tr = db.NovaCteciTransakce();
    {
        // The modules come from the whole view, not only from this role. MAX picks a single place
        // and description for each module, and the modules are ordered by that place.
        fb::Prikaz q(*tr, QStringLiteral("SELECT ID_MODUL,MAX(PORADI_MODUL)AS PORADI_MODUL, MAX(MODUL_A_CODE_POPIS) AS MODUL_POPIS "
                                         "FROM  VIEW_C_ROLE_PRAVA_SEZNAM GROUP BY ID_MODUL ORDER BY PORADI_MODUL"));
        q.otevrit();
        while (q.dalsi()) {
            ModulPrav m;
            m.IdModul = q.hodnota(QStringLiteral("ID_MODUL")).toString();
            m.Popis = q.hodnota(QStringLiteral("MODUL_POPIS")).toString();
            m_moduly << m;
        }
        q.zavrit();
    }
    // One statement serves every module and is reopened after its parameters are set.
    fb::Prikaz q(*tr, QStringLiteral("SELECT * FROM VIEW_C_ROLE_PRAVA_SEZNAM  WHERE ID_ROLE = :ID_ROLE AND ID_MODUL = :ID_MODUL "
                                     "ORDER BY AKCE_PORADI"));
    for (ModulPrav& m : m_moduly) {
        q.nastav(QStringLiteral("ID_ROLE"), idRole);
        q.nastav(QStringLiteral("ID_MODUL"), m.IdModul);
        q.otevrit();
        while (q.dalsi()) {
            UzelPrav u;
            u.IdRole = idRole;
            u.IdModul = m.IdModul;
            u.IdAkce = q.hodnota(QStringLiteral("ID_AKCE")).toString();
            u.ModulPopis = m.Popis;
            u.AkcePopis = q.hodnota(QStringLiteral("AKCE_POPIS")).toString();
            // Both values start out equal, so a node differs from what was read only after a
            // change.
            u.PovolenaNactena = u.Povolena = q.hodnota(QStringLiteral("AKCE_POVOLENA")).toBool();
            m.akce << u;
        }
        q.zavrit();
    }
    tr->commit();
}

void StromPrav::nastavitAkci(int modul, int akce, bool povolena)
{
    // `modul` and `akce` are positions in the tree, in the order nacist built it.
    UzelPrav& u = m_moduly[modul].akce[akce];
    u.Povolena = povolena;
    // Zmenena stays set even when the value is switched back, so zapsat still writes that row.
    u.Zmenena = true;
}

void StromPrav::nastavitModul(int modul, bool povolena)
{
    for (int a = 0; a < m_moduly[modul].akce.size(); ++a) nastavitAkci(modul, a, povolena);
}

void StromPrav::nastavitVse(bool povolena)
{
    for (int m = 0; m < m_moduly.size(); ++m) nastavitModul(m, povolena);
}

StavModulu StromPrav::stavModulu(int modul) const
{
    int zapnuto = 0;
    const auto& akce = m_moduly.at(modul).akce;
    for (const UzelPrav& u : akce)
        if (u.Povolena) ++zapnuto;
    // Example: 3 of 5 actions on gives Cast, all 5 gives Vse, and none gives Nic. A module without
    // actions also gives Nic.
    if (zapnuto == 0) return StavModulu::Nic;
    return zapnuto == akce.size() ? StavModulu::Vse : StavModulu::Cast;
}

bool StromPrav::odlisnaOdNactene(int modul, int akce) const
{
    const UzelPrav& u = m_moduly.at(modul).akce.at(akce);
    // Unlike maZmeny, an action switched back to its read value does not count here.
    return u.Zmenena && u.Povolena != u.PovolenaNactena;
}

bool StromPrav::maZmeny() const
{
    for (const ModulPrav& m : m_moduly)
        for (const UzelPrav& u : m.akce)
            if (u.Zmenena) return true;
    return false;
}

QVector<UzelPrav> StromPrav::zmenene() const
{
    QVector<UzelPrav> out;
    for (const ModulPrav& m : m_moduly)
        for (const UzelPrav& u : m.akce)
            if (u.Zmenena) out << u;
    return out;
}

int StromPrav::zapsat(const Databaze& db, fb::Transakce& tr, int idRole, bool vse) const
{
    int pocet = 0;
    for (const ModulPrav& m : m_moduly)
        for (const UzelPrav& u : m.akce) {
            // With `vse`, every row is written, not only the changed ones.
            if (!vse && !u.Zmenena) continue;
            db.ProvestPrikaz(tr,
                             QStringLiteral("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = :POVOLENA "
                                            "WHERE (ID_ROLE = :ID_ROLE AND ID_MODUL = :ID_MODUL AND ID_AKCE = :ID_AKCE) "),
                             {{QStringLiteral("POVOLENA"), u.Povolena ? 1 : 0},
                              {QStringLiteral("ID_ROLE"), idRole},
                              {QStringLiteral("ID_MODUL"), u.IdModul},
                              {QStringLiteral("ID_AKCE"), u.IdAkce}});
            // Counts the UPDATE statements run, not the rows they actually changed.
            ++pocet;
        }
    return pocet;
}

void StromPrav::potvrditUlozeni(int idRole)
{
    // The tree takes the saved role's ID, and every node's values become the read ones, so the
    // next save compares against what is now stored.
    m_idRole = idRole;
    for (ModulPrav& m : m_moduly)
        for (UzelPrav& u : m.akce) {
            u.IdRole = idRole;
            u.PovolenaNactena = u.Povolena;
            u.Zmenena = false;
        }
}

int UlozitRoli(const Databaze& db, MemTable& role, StromPrav& strom)
{
    // Rows of another role than the one saved (the role was stored again as
    // new) are all written for the new one.
    const bool prvni = role.jeNovyZaznam() || role.ulozenyKlic().isEmpty();
    int pocet = 0;
    // The callback gets the save's transaction, so the rights are written in the same transaction
    // as the role record; it reads the role's ID from the record.
    db.UlozitZaznam(role, QStringLiteral("C_ROLE"), false, [&](fb::Transakce& tr) {
        if (strom.moduly().isEmpty()) return;
        const int id = int(role.cislo(QStringLiteral("ID")));
        const bool vse = prvni || id != strom.idRole();
        // For a new role, or for rows read for another role, the stored procedure runs for the new
        // ID before every row is updated.
        if (vse)
            db.ProvestPrikaz(tr, QStringLiteral("EXECUTE PROCEDURE SERVIS_AKTUALIZACE_ROLE_AKCE(:ID_ROLE)"),
                             {{QStringLiteral("ID_ROLE"), id}});
        pocet = strom.zapsat(db, tr, id, vse);
    });
    // Confirmed only after UlozitZaznam has returned, so a save that throws leaves the changed
    // flags for another attempt.
    if (!strom.moduly().isEmpty()) strom.potvrditUlozeni(int(role.cislo(QStringLiteral("ID"))));
    return pocet;
}
