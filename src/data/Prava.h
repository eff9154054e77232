#pragma once
// Rights of the logged-in user's role: the role's flags from C_ROLE and the
// action rights per module from the rights rows, loaded once after login (and
// again after the roles were edited) and answered from memory.

#include <QString>
#include <QVector>

class Databaze;

// Module codes.
inline constexpr const char* MC_CIS_OBECNE = "MC_CIS_OBECNE";
inline constexpr const char* MC_CIS_ADRESAR = "MC_CIS_ADRESAR";
inline constexpr const char* MC_CIS_ZBOZI = "MC_CIS_ZBOZI";
inline constexpr const char* MC_FAKT_VYDANE = "MC_FAKT_VYDANE";
inline constexpr const char* MC_POKLADNI_KNIHA = "MC_POKLADNI_KNIHA";
inline constexpr const char* MC_PRUVODNI_LIST = "MC_PRUVODNI_LIST";
inline constexpr const char* MC_PD_PREDTISK = "MC_PD_PREDTISK";
inline constexpr const char* MC_NASTAVENI_PRAV = "MC_NASTAVENI_PRAV";

// Action codes.
inline constexpr const char* AC_VIEW_REC = "AC_VIEW_REC";
inline constexpr const char* AC_NEW_REC = "AC_NEW_REC";
inline constexpr const char* AC_EDIT_REC = "AC_EDIT_REC";
inline constexpr const char* AC_DELETE_REC = "AC_DELETE_REC";
inline constexpr const char* AC_PRINT_REC = "AC_PRINT_REC";
inline constexpr const char* AC_EXPORT_DATA = "AC_EXPORT_DATA";
inline constexpr const char* AC_OPEN_REC = "AC_OPEN_REC";
inline constexpr const char* AC_CLOSE_REC = "AC_CLOSE_REC";

struct TPristupovaPrava {
    short NadrizenostRole = 0;
    bool EditVlastniZaznam = false, EditPodrizenaRole = false, EditNadrizenaRole = false, EditStejnaRole = false;
    bool DeleteVlastniZaznam = false, DeletePodrizenaRole = false, DeleteNadrizenaRole = false, DeleteStejnaRole = false;
    bool NewVlastni = false;
    bool PovolenoProhlizet = false, PovolenoMazat = false, PovolenoEditovat = false, PovolenoPridat = false;
    bool UzamknoutVlastniZaznam = false, UzamknoutPodrizenaRole = false, UzamknoutNadrizenaRole = false,
         UzamknoutStejnaRole = false;
    bool OdemknoutVlastniZaznam = false, OdemknoutPodrizenaRole = false, OdemknoutNadrizenaRole = false,
         OdemknoutStejnaRole = false;
    bool PravoZamknoutZaznam = false, PravoOdemknoutZaznam = false;
    bool PravoMenitVlastnika = false;
    QString AktualniCodeData;
    bool PravoZalohovatData = false;
    bool PravoObnovitData = false;
    bool PravoZmenaStruktura = false;
    bool PravoInfoDatabaze = false;
    bool PravoInfoVypisPravModul = false;
    bool PravoMenitVsechnaHesla = false;
    bool PravoMenitVlastniHeslo = false;
};

struct rSeznamPravRole {
    int IDRole = 0;
    QString IdModul;      // at most 20 characters
    QString IdAkce;       // at most 20 characters
    QString ModulPopis;   // at most 60 characters
    QString AkcePopis;    // at most 60 characters
    bool AkcePovolena = false;
    short AkceIndex = 0;
};

class PravaRole {
public:
    // The role record and its action rights; a database error passes on.
    void NacistPravaRole(const Databaze& db, int role);
    void NacistPravaAkci(const Databaze& db, int role);

    // The first loaded entry of that role, module and action (exact,
    // case-sensitive) answers; none means refused and an all-zero entry.
    bool MuzeProvest(int role, const QString& modul, const QString& akce, rSeznamPravRole* nalezeno = nullptr) const;

    const TPristupovaPrava& prava() const { return m_prava; }
    const QVector<rSeznamPravRole>& seznam() const { return m_seznam; }

private:
    TPristupovaPrava m_prava;
    QVector<rSeznamPravRole> m_seznam;
};
