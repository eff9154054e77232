#pragma once
// A password the program must keep (the SMTP account's) is never written in
// clear: param.ini holds it encrypted (AES-256-GCM) with a key of this
// installation. The key is derived from a file of 32 random bytes beside the
// local settings (created on first use, readable by its owner only) together
// with the computer's machine id, so that param.ini alone, which travels to
// technical support with every support mail, and a copy of the settings
// folder on another computer, both give nothing away. It is a protection
// against reading, not against the computer's own user: whoever can run the
// program as this user can send with the password.

#include <QByteArray>
#include <QString>

#include <optional>

class IniSoubor;

inline constexpr const char* kSouborKliceInstalace = ".korbato-klic";

// The installation's key (32 bytes): SHA-256 of the key file's bytes and the
// machine id. Creates the key file in `slozka` when it is missing; an empty
// result when it cannot be created or read.
QByteArray KlicInstalace(const QString& slozka, const QString& souborMachineId = QStringLiteral("/etc/machine-id"));

// "v1:" + base64 of nonce, cipher text and tag.
QString ZasifrovatHeslo(const QString& heslo, const QByteArray& klic);
// Nothing when the text was not made with this key or was changed.
std::optional<QString> DesifrovatHeslo(const QString& ulozene, const QByteArray& klic);

// The password of a section of param.ini (key HESLO_SIFROVANE), protected by
// the key of `slozkaKlice`. Nothing when none is kept or it cannot be read
// back (another computer, a changed key file).
std::optional<QString> NacistChraneneHeslo(const IniSoubor& ini, const QString& sekce, const QString& slozkaKlice);
// False when the key or the file cannot be written.
bool UlozitChraneneHeslo(IniSoubor& ini, const QString& sekce, const QString& heslo, const QString& slozkaKlice);
bool ZapomenoutChraneneHeslo(IniSoubor& ini, const QString& sekce);
