#pragma once
// The start-up chain, run once after the main window is first shown:
// connect, log in, load the role's rights, check the database structure,
// give an older database its key generators and change-stamp triggers,
// ask for a new password after a login with the shipped one,
// load the parameters, refill the system codebooks when needed, offer the
// firm's identity when the firm has no name, write the start event and start
// the web version check. The main window supplies what
// needs windows through RozhraniStartu; the order and every decision live here.

#include "session/NastaveniStitku.h"

#include <QString>

#include <functional>

class TDM1;
struct T_UserInfo;

class RozhraniStartu {
public:
    virtual ~RozhraniStartu() = default;
    // Shows the login dialog; the code (1 logged in, 2 attempts exhausted,
    // 3 cancelled) and the user it leaves.
    virtual short prihlasit(T_UserInfo& uzivatel) = 0;
    virtual void nastavPanel(int panel, const QString& text) = 0;
    // The structure transfer dialog; false when the transfer could not start.
    virtual bool otevritPrevod(short soucasna, short pozadovana) = 0;
    // Windows around the refill of the system codebooks.
    virtual void zacatekPlneni() {}
    virtual void prubehPlneni(int /*pozice*/, int /*maximum*/) {}
    virtual void konecPlneni() {}
    // The background version check, with the database name and size in MB.
    virtual void spustitKontroluVerze(const QString& /*databaze*/, const QString& /*velikostMB*/) {}
    // The firm-identity window (offered when the firm has no name yet).
    virtual void otevritIdentituFirmy() {}
    // The window that asks for a password of the user's own after a login
    // with the shipped one.
    virtual void zmenitVychoziHeslo() {}
    // Name and caption of the main window for the start event.
    virtual QString jmenoOkna() const { return QStringLiteral("FoMain"); }
    virtual QString titulekOkna() const { return QStringLiteral("Korbato 2019"); }
};

enum class VysledekStartu {
    Pracovat,           // the main window is ready for work
    ZavritSekvenci,     // end through the orderly close sequence
    UkoncitIhned,       // end at once, without the close sequence
};

// Label settings of nastaveni.ini (section STITKY).
TNastaveniStitku NacistNastaveniStitku(const QString& slozkaProgramu);
// Writes the values that were read or changed; a record never read (the
// start-up ended before it) and never changed leaves the file as it is and
// gives true.
bool ZapsatNastaveniStitku(const QString& slozkaProgramu, const TNastaveniStitku& n);

// Deletes lastsql.ini, mistni2.ini and formsize.ini beside the program.
// Throws with a readable message when a file cannot be deleted.
void ResetMistnichNastaveni(const QString& slozkaProgramu);
inline const char* kTextResetNastaveni = " Místní nastaveny nastaveny na původní hodnoty";

// The refill with its windows, and the panel 4 text afterwards.
void SpustitPlneniCiselniku(TDM1& dm, RozhraniStartu& okno);
// The menu command "Vyplnění systémových číselníků": the refill deletes and
// re-inserts what every workstation uses (the VAT rates among them), so it
// takes the administrator's right of the service menu, the right to change
// the structure; without it the user is told so and nothing changes. The
// start-up refills without asking: a new program version needs its codebooks.
bool SpustitPlneniCiselnikuZMenu(TDM1& dm, RozhraniStartu& okno);

VysledekStartu SpustitStart(TDM1& dm, RozhraniStartu& okno, TNastaveniStitku& stitky);
