#pragma once
// The rights tree of one role: its modules, and under each module the role's
// actions with the state as loaded, the state chosen now and a changed flag.
// The role editor shows it; saving writes only the changed action rows.

#include <QString>
#include <QVector>

class Databaze;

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

    // Every changed action row in its own committed write transaction; rows
    // already written stay written when a later one fails. Returns how many.
    int ulozit(const Databaze& db);

private:
    int m_idRole = -1;
    QVector<ModulPrav> m_moduly;
};
