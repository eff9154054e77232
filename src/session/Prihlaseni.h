#pragma once
// The login: the current-user record, the check of an entered name and
// password against the users table, the service login and the remembered
// login file login.info.
//
// The remembered login never holds the typed password: its password field
// carries the password hash, which is all the check needs. The service login
// is off unless param.ini holds the hash of a service password.

#include <QByteArray>
#include <QString>

class Databaze;
class IniSoubor;

// The current user; also the 269-byte packed layout of the login file.
struct T_UserInfo {
    qint32 ID_Uzivatel = 0;
    QString NazevUzivatel;            // 40 characters
    QString LoginName;                // 40 characters
    bool HesloJePrazdne = false;
    QString PasswordUzivatel;         // 32 characters: the password hash
    qint32 RoleUzivatel = 0;
    QString NazevRoleUzivatel;        // 40 characters
    double CasRazitko = 0;            // day count since 30.12.1899, fraction = time
    qint16 Stredisko = 0;
    QString Text;                     // 80 characters
    qint32 ID = 0;
    bool PasswordOk = false;
    bool LoginNameOk = false;
    bool LoginNameVyzadovan = false;
    qint16 TypPracovnihoFormulare = 0;
    bool PrimyProdej = false;
    bool ZakazNavigacnihoMenu = false;
    bool ZakazVrchnihoMenu = false;
    bool PrihlasenPodSystemHeslo = false;

    static constexpr int Velikost = 269;

    // The packed layout: int32/int16 little-endian, the double as 8 bytes,
    // texts as short strings (length byte + fixed bytes, Windows-1250, cut to
    // the field's length, unused bytes zero).
    QByteArray naBajty() const;
    // Reads the packed layout; anything but 269 bytes gives an empty record.
    static T_UserInfo zBajtu(const QByteArray& bajty);

    bool operator==(const T_UserInfo&) const = default;
};

// Results of the check of name and password.
enum KodOvereni : short {
    OvereniPlatne = 11,
    OvereniChybneJmeno = 13,
    OvereniChybneHeslo = 14,
    OvereniPrazdneHeslo = 15,
    OvereniServisni = 133,
};

// Login settings from param.ini.
//   [SERVIS] HESLO_HASH  the password hash (HashHesla) of the service password;
//                        empty, missing or not a hash = no service login (default)
//   [LOGIN]  PASSPHRASE  the 8-character ASCII passphrase keying login.info
struct NastaveniPrihlaseni {
    static constexpr const char* VychoziPassphrase = "Kb19Vino";

    QString hashServisnihoHesla;      // 32 upper-case hex digits, or empty = off
    QByteArray passphrase = VychoziPassphrase;

    static NastaveniPrihlaseni zIni(const IniSoubor& paramIni);
    bool servisniPrihlaseni() const { return !hashServisnihoHesla.isEmpty(); }
};

// Checks the typed name and password: looks the user up in VIEW_C_USERS by
// the name (bound, never part of the statement), fills `vysledek` and gives
// 11, 13, 14, 15 or 133 (service login, after its message). A database error
// passes on; `vysledek` is then left as it was.
short OverUzivatele(const Databaze& db, const QString& jmeno, const QString& heslo,
                    const NastaveniPrihlaseni& nastaveni, T_UserInfo& vysledek);
// The same check for a password known only by its hash (the remembered login).
short OverUzivateleHashem(const Databaze& db, const QString& jmeno, const QString& hashHesla,
                          const NastaveniPrihlaseni& nastaveni, T_UserInfo& vysledek);

// ---- login.info -------------------------------------------------------------

QString CestaLoginSouboru(const QString& slozkaProgramu);

// RC4 keystream applied to `data` (encryption and decryption are the same).
QByteArray Rc4(const QByteArray& klic, const QByteArray& data);
// The key of the login file: the SHA-1 digest (20 bytes) of the passphrase.
QByteArray KlicLoginSouboru(const QByteArray& passphrase);

// The 269 encrypted bytes of the record.
QByteArray ZasifrovatLoginData(const T_UserInfo& zaznam, const QByteArray& passphrase);
// Writes the record encrypted; false when the file cannot be written.
bool ZapsatLoginSoubor(const QString& cesta, const T_UserInfo& zaznam, const QByteArray& passphrase);

// A password change of a user whose login is remembered: the file takes the
// new hash (everything else as it was), so the next start's remembered login
// still opens. A file of another user, one that remembers no password, or no
// file at all is left alone. Returns whether the file was rewritten.
bool ObnovitHesloVLoginSouboru(const QString& cesta, const QByteArray& passphrase, qint32 idUzivatele,
                               const QString& hashHesla);

enum class CteniLoginu {
    Nacteno,          // `zaznam` holds the remembered login
    Chybi,            // no file
    NelzeCist,        // the file could not be opened or read (nothing shown)
    ChybnaVelikost,   // not 269 bytes: the message was shown and the file deleted
};
// Reads and decrypts the login file. Any other failure throws.
CteniLoginu NacistLoginSoubor(const QString& cesta, const QByteArray& passphrase, T_UserInfo& zaznam);
