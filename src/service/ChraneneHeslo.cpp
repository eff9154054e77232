/*
 * Keeps one password encrypted with AES-256-GCM under a key bound to this installation.
 * KlicInstalace hashes a random key file, which it creates if missing, together with the machine
 * id. ZasifrovatHeslo and DesifrovatHeslo turn a password into the text form "v1:" + base64 and
 * back. The three ini functions join these: saving and loading each derive the key again, then
 * write or read the HESLO_SIFROVANE entry of the given section.
 */
#include "ChraneneHeslo.h"

#include "session/IniSoubor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// GCM nonce and tag lengths in bytes; the stored text is laid out as nonce (12) + cipher text +
// tag (16), so the decoder splits at these same offsets.
constexpr int kDelkaNonce = 12;
constexpr int kDelkaZnacky = 16;
const QString kKlicIni = QStringLiteral("HESLO_SIFROVANE");

using Kontext = std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)>;

} // namespace

// Loading a password can create the key file, because it derives the key the same way saving does.
// A readable file with fewer than 32 bytes is replaced by new random bytes, which makes every
// password saved under the old key unreadable.
QByteArray KlicInstalace(const QString& slozka, const QString& souborMachineId)
{
    const QString cesta = QDir(slozka).filePath(QString::fromLatin1(kSouborKliceInstalace));
    QByteArray nahodne;
    QFile f(cesta);
    if (f.open(QIODevice::ReadOnly)) {
        nahodne = f.readAll();
        f.close();
    }
    if (nahodne.size() < 32) {
        nahodne.resize(32);
        if (RAND_bytes(reinterpret_cast<unsigned char*>(nahodne.data()), 32) != 1) return {};
        QDir().mkpath(slozka);
        QSaveFile novy(cesta);
        if (!novy.open(QIODevice::WriteOnly)) return {};
        novy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        novy.write(nahodne);
        if (!novy.commit()) return {};
        QFile::setPermissions(cesta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // An unreadable machine-id file adds nothing to the hash, so the key then rests on the key
    // file alone.
    QByteArray stroj;
    QFile m(souborMachineId);
    if (m.open(QIODevice::ReadOnly)) stroj = m.readAll().trimmed();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView("korbato-heslo-v1"));
    h.addData(nahodne);
    h.addData(stroj);
    return h.result();
}

// Each call draws a new random nonce, so the same password gives a different text every time.
// Example: "abc" gives 12 + 3 + 16 = 31 bytes, which is 44 base64 characters after "v1:". An empty
// string means failure: a key that is not 32 bytes, a random or cipher error.
QString ZasifrovatHeslo(const QString& heslo, const QByteArray& klic)
{
    if (klic.size() != 32) return {};
    const QByteArray text = heslo.toUtf8();
    QByteArray nonce(kDelkaNonce, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kDelkaNonce) != 1) return {};
    Kontext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray sifra(text.size() + 16, '\0');
    QByteArray znacka(kDelkaZnacky, '\0');
    int delka = 0, konec = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(klic.constData());
    const auto* n = reinterpret_cast<const unsigned char*>(nonce.constData());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kDelkaNonce, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k, n) != 1
        || EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(sifra.data()), &delka,
                             reinterpret_cast<const unsigned char*>(text.constData()), int(text.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(sifra.data()) + delka, &konec) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kDelkaZnacky, znacka.data()) != 1)
        return {};
    // GCM adds no padding, so delka + konec equals the password's byte length; the 16 spare bytes
    // are only headroom.
    sifra.resize(delka + konec);
    return QStringLiteral("v1:") + QString::fromLatin1((nonce + sifra + znacka).toBase64());
}

std::optional<QString> DesifrovatHeslo(const QString& ulozene, const QByteArray& klic)
{
    if (klic.size() != 32 || !ulozene.startsWith(QLatin1String("v1:"))) return std::nullopt;
    const QByteArray data = QByteArray::fromBase64(ulozene.mid(3).toLatin1());
    // Anything shorter than nonce + tag (28 bytes) cannot be split. Exactly 28 bytes is an empty
    // cipher text and decodes to an empty password.
    if (data.size() < kDelkaNonce + kDelkaZnacky) return std::nullopt;
    const QByteArray nonce = data.left(kDelkaNonce);
    QByteArray znacka = data.right(kDelkaZnacky);
    const QByteArray sifra = data.mid(kDelkaNonce, data.size() - kDelkaNonce - kDelkaZnacky);
    Kontext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray text(sifra.size() + 16, '\0');
    int delka = 0, konec = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(klic.constData());
    const auto* n = reinterpret_cast<const unsigned char*>(nonce.constData());
    // The expected tag must be set before DecryptFinal, which is where GCM compares it. A wrong
    // key, or any changed byte of nonce, cipher text or tag, makes Final fail and the result
    // nothing.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kDelkaNonce, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k, n) != 1
        || EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(text.data()), &delka,
                             reinterpret_cast<const unsigned char*>(sifra.constData()), int(sifra.size())) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kDelkaZnacky, znacka.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(text.data()) + delka, &konec) != 1)
        return std::nullopt;
    text.resize(delka + konec);
    return QString::fromUtf8(text);
}

std::optional<QString> NacistChraneneHeslo(const IniSoubor& ini, const QString& sekce, const QString& slozkaKlice)
{
    // An empty or blank entry means no password is kept. This is also what ZapomenoutChraneneHeslo
    // leaves behind.
    const QString ulozene = ini.text(sekce, kKlicIni).trimmed();
    if (ulozene.isEmpty()) return std::nullopt;
    // A key that could not be made is empty; DesifrovatHeslo rejects it because it is not 32 bytes
    // long.
    return DesifrovatHeslo(ulozene, KlicInstalace(slozkaKlice));
}

bool UlozitChraneneHeslo(IniSoubor& ini, const QString& sekce, const QString& heslo, const QString& slozkaKlice)
{
    // An empty result from ZasifrovatHeslo (no usable key, or a cipher error) stops here, so a
    // blank value is never written as a password.
    const QString sifra = ZasifrovatHeslo(heslo, KlicInstalace(slozkaKlice));
    if (sifra.isEmpty()) return false;
    return ini.zapsat(sekce, kKlicIni, sifra);
}

bool ZapomenoutChraneneHeslo(IniSoubor& ini, const QString& sekce)
{
    return ini.zapsat(sekce, kKlicIni, QString());
}
