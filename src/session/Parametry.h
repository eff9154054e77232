#pragma once
// The firm's parameters (PARAM_GLOBAL record 1) and the user's (PARAM_USER),
// loaded after login and after the parameter editor closes.

#include <QString>

class Databaze;
class MemTable;

struct TGlobalParamInfo {
    int ID = 0;
    QString Popis;
    bool PouzivatObarveniLockRadku = false;
    int BarvaLockRadku = 0;
    short PocetDnuUpozorneni = 0;
    // The firm's business name and IČO live in PARAM_GLOBAL beside the other
    // identity columns (IU_OBCHODNI_JMENO, IU_ICO) but are not part of what the
    // parameter editor saves: they identify the firm the installation was made for.
    QString FirmaObchodniNazev, FirmaICO;
    QString FirmaUlice, FirmaObec, FirmaPSC, FirmaStat;
    QString FirmaDIC;
    QString FirmaBankaNazev, FirmaBankaUcet;
    bool FirmaPlatceDPH = false;
    bool FirmaPlatceSD = false, PovolitIAktualizaceFromWeb = false;
    QString FirmaEmail, FirmaTelefon, FirmaKontaktniOsoba;
    QString FirmaSZRFarmar, FirmaLoginFarmar, FirmaPassFarmar;
    QString FirmaRejstrikInfo, FirmaWebAdresa;
    QString CestaLogo1, CestaLogo2, CestaRazitko1;
    int DphSazbaZakladni = 0, DphSazbaSnizena1 = 0, DphSazbaSnizena2 = 0;
    int FaIdVychoziReport = 0;
};

struct TUserParamInfo {
    int ID_Uzivatel = 0;
    QString Popis;
    short CodeViewIcons = 0;
    bool PrintOneForm = false, ViewFoHM64ViewerTopPanel = false, ViewSkladKartaKmenViewerGrafCen = false;
    QString KontaktniOsoba, KontaktTelefon, KontaktEmail;
    bool PouzivatObarveniLockRadku = false;
    int BarvaLockRadku = 0;
    // The user's own row of PARAM_USER (the last one), 0 when the user has none.
    int IdZaznamu = 0;
    // The cash book and the dispatch journal are hidden in the menu unless
    // the user asked for them in the parameter editor.
    bool ZobrazitPokladniKnihu = false, ZobrazitExpedicniDenik = false;
};

// Fills `out` from the record with that ID; false (and `out` unchanged) when
// there is no such record.
bool NacistGlobalniParametry(const Databaze& db, const QString& id, TGlobalParamInfo& out);
// The VAT rate of a VAT index: 1 basic, 2 first reduced, 4 second reduced,
// any other index 0.
int SazbaDphPodleIndexu(const TGlobalParamInfo& p, short index);
// Popis and the shown modules take the values of the last row read (a
// database whose PARAM_USER lacks the module columns shows neither).
TUserParamInfo NacistUzivatelskeParametry(const Databaze& db, int idUzivatel);
// The user's parameter row (PARAM_USER) with the shown modules set, ready for
// its save procedure: the user's last stored row as it is stored now, its
// other values kept, or a new row of that user with a key from GEN_PARAM_USER.
MemTable ZaznamModuluUzivatele(const Databaze& db, int idUzivatel, bool pokladniKniha, bool expedicniDenik);
