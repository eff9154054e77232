#pragma once
// The rights tree of one role: its modules, and under each module the role's
// actions with the state as loaded, the state chosen now and a changed flag.
// The role editor shows it; the role's save writes the changed action rows
// in the same transaction as the role itself.

#include <QString>
#include <QVector>

class Databaze;
class MemTable;
namespace fb { class Transakce; }

struct UzelPrav {
    int IdRole = -1;
    QString IdModul;      // at most 20 characters
    QString IdAkce;       // at most 20 characters
    QString ModulPopis;   // at most 60 characters
    QString AkcePopis;    // at most 60 characters
    bool PovolenaNactena = false;
    bool Povolena = false;
    bool Zmenena = false;
};

struct ModulPrav {
    QString IdModul;
    QString Popis;
    QVector<UzelPrav> akce;
};

enum class StavModulu { Nic, Cast, Vse };

class StromPrav {
public:
    // Modules of every role in their order, the actions of this role under
    // them; role -1 (a role not saved yet) gives an empty tree.
    void nacist(const Databaze& db, int idRole);
    void vyprazdnit();

    int idRole() const { return m_idRole; }
    const QVector<ModulPrav>& moduly() const { return m_moduly; }
    const UzelPrav& akce(int modul, int akce) const { return m_moduly.at(modul).akce.at(akce); }

    void nastavitAkci(int modul, int akce, bool povolena);
    void nastavitModul(int modul, bool povolena);
    void nastavitVse(bool povolena);

    // All actions checked, none, or some; a module without actions counts as none.
    StavModulu stavModulu(int modul) const;
    // A changed action whose state differs from the loaded one.
    bool odlisnaOdNactene(int modul, int akce) const;
    bool maZmeny() const;
    QVector<UzelPrav> zmenene() const;

    // The action rows of role idRole inside the caller's transaction: the
    // changed ones, or every one when `vse` (a role stored for the first
    // time takes the whole tree). Returns how many were written. Nothing
    // counts as saved until potvrditUlozeni (after the commit).
    int zapsat(const Databaze& db, fb::Transakce& tr, int idRole, bool vse) const;
    // After the commit: the chosen states are the loaded ones.
    void potvrditUlozeni(int idRole);

private:
    int m_idRole = -1;
    QVector<ModulPrav> m_moduly;
};

// The role's save: its record through C_ROLE_IU with the checks of every save
// (its change stamp stands for its rights rows too, which are only ever
// saved with it), then its rights rows, in one write transaction. A failure
// leaves the role and its rights as they were, the tree and the record as
// the user left them. A role stored for the first time with a tree (one
// saved again as new) first gets its rows. Returns the rights rows written.
int UlozitRoli(const Databaze& db, MemTable& role, StromPrav& strom);
