#pragma once
// Sending the program's data to technical support: a fresh (or chosen)
// backup, the event log and param.ini, with the user's description of the
// problem and the facts of this installation. Either straight over SMTP from
// a background thread (OdesilaniEmailu.h), ending in a green or red desktop
// alert, or through the desktop's mail program.
//
// param.ini:
//   [PODPORA]      EMAIL        the support mailbox (recipient and sender)
//                  EMAIL_KOPIE  the second mailbox (copy of the mail-program route)
//   [SMTP_PODPORA] HOST, PORT, UCET, TLS, CASOVY_LIMIT (see NacistNastaveniSmtp),
//                  HESLO_SIFROVANE (written by the program, ChraneneHeslo.h)

#include "OdesilaniEmailu.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <functional>
#include <optional>

class Databaze;
class IniSoubor;
class TDM1;

inline constexpr const char* kSekcePodpora = "PODPORA";
inline constexpr const char* kSekceSmtpPodpora = "SMTP_PODPORA";
inline constexpr const char* kNadpisOdeslaniNaTp = "Odeslání na TP";
inline constexpr const char* kOdeslaniOk =
    "Odeslaní dat proběhlo v pořadku, v případě nutnosti informujte tech. podporu o odeslání";
inline constexpr const char* kOdeslaniSelhalo = "Odeslaní dat selhalo, opakujte nebo zkuste jiný působ odeslání";
inline constexpr int kDobaUpozorneniPodpory = 3000;

// The support mail record.
struct TSendMailUdaje {
    QString JmenoSouboru1, JmenoSouboru2, JmenoSouboru3, JmenoSouboru4;   // attachment paths
    QString TargetAdress;     // recipients, comma-separated
    QString SdeleniUser;      // the user's description
    QString SdeleniInter;     // the installation facts
    QString PredmetSdeleni;   // subject
    qint64 Size = 0;
    QStringList PrilohaText1;
    QByteArray PrilohaStream1;
    QString PrilohaStreamName1;
    QByteArray PrilohaStream2;
    QString PrilohaStreamName2;
};

struct NastaveniPodpory {
    QString email;        // [PODPORA] EMAIL
    QString emailKopie;   // [PODPORA] EMAIL_KOPIE
    NastaveniSmtp smtp;   // [SMTP_PODPORA], without the password
};
NastaveniPodpory NacistNastaveniPodpory(const IniSoubor& paramIni);

// Who the firm is: the trade name and IČ of the parameters, the owner's names.
struct IdentitaVlastnika {
    QString obchodniNazev, ico, titul, prijmeni, jmeno;
};
IdentitaVlastnika NacistIdentituVlastnika(const Databaze& db);
// The trade name; without it the owner's title, surname and first name joined
// by single blanks (the title with its blank cut to 11 characters, up to the
// surname to 51, the whole to 92); without a surname "Neznámý".
QString IdentitaUzivatele(const IdentitaVlastnika& f);
// The application title + ", žádost o technickou podporu -" + the identity.
QString PredmetPodpory(const QString& identita);

struct UdajeObrazovky {
    int sirka = 0, vyska = 0, hloubka = 0;   // hloubka in bits per pixel
};
struct UdajeInstalace {
    QDateTime cas;
    IdentitaVlastnika firma;
    QString verzeProgramu;
    UdajeObrazovky obrazovka;
    QString system;       // name and version of the operating system
    QString druhSystemu;  // the desktop it runs in, or "Server" without one
    bool bit64 = true;
    int verzeDatabaze = 0;
    QString slozkaProgramu;
    QString kontaktniEmail;
};
// The operating system's part of the facts: its name and version from the
// OS release information with the kernel, the desktop, 64-bit.
void DoplnitUdajeSystemu(UdajeInstalace& u, const QString& osRelease = QStringLiteral("/etc/os-release"));
// The ten lines of the facts joined by CR LF.
QString SestavitInstalacniUdaje(const UdajeInstalace& u);

// The mail as the support thread sends it: charset ISO-8859-2 (UTF-8 when the
// texts do not fit it), From the support mailbox, To TargetAdress, the body
// SdeleniInter, 40 hyphens, SdeleniUser; then the attachment paths 1 to 3
// whose files exist, in this order, and the in-memory attachments that are set.
EmailZprava ZpravaPodpory(const TSendMailUdaje& udaje, const QString& odesilatel);

// The mail thread: sends its own copy of the record at lower priority, then
// in the user-interface thread shows the green or red alert and calls
// poOdeslani. Frees itself when it ends.
class SendBackUpMail : public QThread {
    Q_OBJECT
public:
    SendBackUpMail(TSendMailUdaje udaje, NastaveniPodpory nastaveni,
                   std::function<void(const VysledekOdeslani&)> poOdeslani = {});
    // Starts the thread at lower priority.
    void spustit();

protected:
    void run() override;

private:
    TSendMailUdaje m_udaje;
    NastaveniPodpory m_nastaveni;
    std::function<void(const VysledekOdeslani&)> m_poOdeslani;
};

// The mail-program route: xdg-email with the attachments, or, where there is
// none, a mailto: address whose user is told which files to attach.
struct PrikazPostovnihoKlienta {
    QString program;          // "xdg-email"
    QStringList argumenty;
    QUrl mailto;              // the fallback
    QStringList prilohy;      // the files to attach
};
PrikazPostovnihoKlienta SestavitPrikazKlienta(const TSendMailUdaje& udaje, const NastaveniPodpory& n);

// The choices of the dialog "Technická podpora".
struct VolbyPodpory {
    bool automatickaZaloha = true;   // a new backup; otherwise vybranaZaloha
    QString vybranaZaloha;
    bool primo = true;               // over the internet; otherwise the mail program
    QString popis;                   // at most 1800 characters are sent
    QString kontaktniEmail;
    UdajeObrazovky obrazovka;
    // Asked when the SMTP account has no password kept yet; nothing: cancelled.
    std::function<std::optional<QString>()> zeptatSeNaHeslo;
    // Backup progress (the window keeps itself responsive there).
    std::function<void(const QString&, qint64)> prubehZalohy;
    // Called in the user-interface thread when the mail thread has ended.
    std::function<void(const VysledekOdeslani&)> poOdeslani;
};

enum class VysledekPodpory {
    Zastaveno,        // nothing was sent (a message said why); the dialog stays open
    Odesila,          // the mail thread runs; the dialog closes
    PredanoKlientovi, // the mail program has the mail; the dialog closes
};

// "Odeslat": archive folder, backup, facts and subject, the check that the
// backup exists, then the chosen route. A refused SMTP login forgets the
// kept password, so that the next sending asks for it again.
VysledekPodpory OdeslatDataNaPodporu(TDM1& dm, const VolbyPodpory& volby);
