#pragma once
// Backups the firm has without thinking of them: made at the program's close
// when the last one is too old, before every structure transfer, verified by
// a trial restore, kept by a rule (the newest ten and the newest of each of
// the last twelve months) and copied to a second folder.
//
// Settings in param.ini, section BACKUP (README):
//   AUTO_DNY=1         back up at close when the last backup is older than
//                      that many days (0: never). On a shared database only a
//                      workstation whose param.ini has the key does it.
//   PONECHAT=10        the newest backups kept
//   PONECHAT_MESICU=12 months whose newest backup is kept as well
//   MAZAT_STARE=1      0 keeps every backup
//   DRUHY_CIL=         a second folder every verified backup is copied to
//
// The age of the last backup is the newer of the newest backup in the
// archive folder and the database's own record, so a backup another
// workstation made counts too.

#include "ProtokolZalohy.h"
#include "ZalohaDat.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class IniSoubor;
class TDM1;
class ZamekZalohy;

struct NastaveniZaloh {
    int autoDny = 1;
    int ponechat = 10;
    int ponechatMesicu = 12;
    bool mazatStare = true;
    QString druhyCil;
};
// The settings of param.ini; sdilena: the database is on a server (AUTO_DNY
// then defaults to 0). A value the key does not take throws ChybaNastaveni.
NastaveniZaloh NacistNastaveniZaloh(const IniSoubor& paramIni, bool sdilena);

// The time a backup file's name carries (KB19-20190319-080502[...].fbk);
// invalid for another name.
QDateTime CasZNazvuZalohy(const QString& soubor);
// The backups of a folder (every structure version), newest first.
QStringList ZalohyVeSlozce(const QString& slozka);

// The last backup: the newest of the archive folder and the database's record.
QDateTime CasPosledniZalohy(TDM1& dm);

// The status bar's text of the backup age and whether it is a warning (red).
struct StavZalohy {
    QString text;
    bool varovani = false;
};
StavZalohy TextStariZalohy(const QDateTime& posledni, const QDateTime& ted = QDateTime::currentDateTime());

// "Ověřit zálohu": the backup restored into a temporary database (removed
// afterwards), its structure version and every table's rows compared with
// its log, the engine's validation run on it.
struct VysledekOvereni {
    bool ok = false;
    QString soubor;
    QStringList zjisteni;     // what was checked or found, in Czech
    QString zprava() const;   // the report shown to the user
};
// ucet: user and password for the embedded engine; docasnaSlozka: where the
// temporary database goes (empty: the system's temporary folder). A backup
// that passes gets the time in its log.
VysledekOvereni OverZalohu(const QString& zaloha, const fb::ParametryPripojeni& ucet, const PrubehZalohy& prubeh = {},
                           const QString& docasnaSlozka = {});
VysledekOvereni OverZalohu(TDM1& dm, const QString& zaloha, const PrubehZalohy& prubeh = {});
// The command: verifies and shows the report.
void OveritZalohuPrikaz(TDM1& dm, const QString& zaloha, const PrubehZalohy& prubeh = {},
                        const std::function<void()>& konecPrubehu = {});

// Which backups of a folder the rule deletes: beyond the newest `ponechat`
// and the newest of each of the last `mesicu` months (counted from ted's
// month). Nothing while the newest backup has not passed a verification.
QStringList ZalohyKeSmazani(const QString& slozka, const NastaveniZaloh& nastaveni,
                            const QDateTime& ted = QDateTime::currentDateTime());
// Deletes them with their logs; returns what it deleted.
QStringList UdrzbaZaloh(const QString& slozka, const NastaveniZaloh& nastaveni,
                        const QDateTime& ted = QDateTime::currentDateTime());

// Copies a verified backup and its log into the second folder. Empty when
// done, otherwise the reason (a missing folder is named).
QString KopirovatNaDruhyCil(const QString& zaloha, const QString& druhyCil);

// A backup followed by what a kept backup needs: the database's record,
// the verification (when overit), then the copy to the second folder and
// the deletion of old backups (only after it verified).
struct VysledekZalohy {
    bool zalohovano = false;
    QString soubor;
    QString chyba;              // why the backup failed, or what failed after it
    bool overovano = false;
    VysledekOvereni overeni;
    QString druhyCil;           // the copy's failure; empty when done or not set
    QStringList smazane;
};
VysledekZalohy ZalohaSOverenim(TDM1& dm, const QString& soubor, bool overit, const PrubehZalohy& prubeh = {},
                               ZamekZalohy* zamek = nullptr);

// The backup at the program's close.
struct VysledekAutomatickeZalohy {
    enum class Stav { Vypnuto, Nepotreba, Zamceno, Provedena, Selhala } stav = Stav::Vypnuto;
    VysledekZalohy zaloha;
    QString poznamka;   // what went to the event log
};
// poZamceni: called with the lock held, before the backup starts (tests).
VysledekAutomatickeZalohy AutomatickaZalohaPriUkonceni(TDM1& dm, const PrubehZalohy& prubeh = {},
                                                      const std::function<void()>& poZamceni = {},
                                                      const QDateTime& ted = QDateTime::currentDateTime());

// The backup before a structure transfer: true when the transfer may go on
// (the backup was made, or it failed and the user chose to go on).
bool ZalohaPredPrevodem(TDM1& dm, const PrubehZalohy& prubeh = {});

// A database built before the record of its last backup gets the table
// ZALOHA_STAV with its row when the program opens it. A failure is only
// noted: the age then comes from the archive folder alone.
QStringList DoplnitZaznamZaloh(fb::Spojeni& spojeni);
void DoplnitZaznamZalohPriOtevreni(fb::Spojeni& spojeni);
