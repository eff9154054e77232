#pragma once
// The firm's parameters (PARAM_GLOBAL record 1) and the user's (PARAM_USER),
// loaded after login and after the parameter editor closes.

#include <QString>

class Databaze;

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
};

// Fills `out` from the record with that ID; false (and `out` unchanged) when
// there is no such record.
bool NacistGlobalniParametry(const Databaze& db, const QString& id, TGlobalParamInfo& out);
// The VAT rate of a VAT index: 1 basic, 2 first reduced, 4 second reduced,
// any other index 0.
int SazbaDphPodleIndexu(const TGlobalParamInfo& p, short index);
// Popis takes the POPIS of the last row read.
TUserParamInfo NacistUzivatelskeParametry(const Databaze& db, int idUzivatel);
