/*
 * Checks a login against the users view in the database, and keeps a remembered login in
 * login.info. The file holds a fixed-size packed record, encrypted with RC4 under the SHA-1 of a
 * passphrase. OverUzivatele hashes the entered password while OverUzivateleHashem takes a hash
 * directly; both go through over, which fills a T_UserInfo and returns a status code. naBajty and
 * zBajtu convert that record to and from the packed layout. The login file functions encrypt,
 * decrypt and rewrite it through Rc4, which uses OpenSSL when its RC4 can be fetched and a local
 * implementation otherwise.
 */
#include "Prihlaseni.h"

#include "Dialogs.h"
#include "IniSoubor.h"
#include "data/Databaze.h"
#include "data/Heslo.h"
#include "data/fb/Fb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace {

const QString kTitulek = QStringLiteral("Korbato 2019");

QTextCodec* ansi()
{
    // Looked up once and may be null when Qt lacks the codec; the text fields then fall back to
    // Latin-1.
    static QTextCodec* codec = QTextCodec::codecForName("Windows-1250");
    return codec;
}

// ---- packed layout ----

constexpr int kDelkaJmena = 40;
constexpr int kDelkaHesla = 32;
constexpr int kDelkaTextu = 80;

// Writes a length-prefixed string: one length byte, then up to delka encoded bytes, with the whole
// delka+1 area zeroed first. A 50-byte name in a 40-byte field keeps its first 40 bytes, with
// length byte 40.
void zapsatText(char* cil, const QString& text, int delka)
{
    QByteArray b = ansi() ? ansi()->fromUnicode(text) : text.toLatin1();
    if (b.size() > delka) b.truncate(delka);
    std::memset(cil, 0, size_t(delka) + 1);
    cil[0] = char(static_cast<unsigned char>(b.size()));
    std::memcpy(cil + 1, b.constData(), size_t(b.size()));
}

QString cistText(const char* zdroj, int delka)
{
    // The length byte is capped at delka, so a damaged record cannot make the read run past its
    // field.
    const int n = std::min(int(static_cast<unsigned char>(zdroj[0])), delka);
    const QByteArray b(zdroj + 1, n);
    return ansi() ? ansi()->toUnicode(b) : QString::fromLatin1(b);
}

template <typename T>
void zapsatCislo(char* cil, T hodnota)
{
    // Numbers are stored little-endian whatever the host's byte order.
    qToLittleEndian(hodnota, cil);
}

template <typename T>
T cistCislo(const char* zdroj)
{
    return qFromLittleEndian<T>(zdroj);
}

// Field offsets of the packed record.
enum Posun {
    // Each text field takes its length plus one byte. For example, the name at 4 spans 41 bytes
    // and ends where LoginName starts, at 45.
    pID_Uzivatel = 0,
    pNazevUzivatel = 4,
    pLoginName = 45,
    pHesloJePrazdne = 86,
    pPasswordUzivatel = 87,
    pRoleUzivatel = 120,
    pNazevRoleUzivatel = 124,
    pCasRazitko = 165,
    pStredisko = 173,
    pText = 175,
    pID = 256,
    pPasswordOk = 260,
    pLoginNameOk = 261,
    pLoginNameVyzadovan = 262,
    pTypPracovnihoFormulare = 263,
    pPrimyProdej = 265,
    pZakazNavigacnihoMenu = 266,
    pZakazVrchnihoMenu = 267,
    pPrihlasenPodSystemHeslo = 268,
};
// The last one-byte field must end exactly at the record size, so a layout change that breaks this
// fails to compile.
static_assert(pPrihlasenPodSystemHeslo + 1 == T_UserInfo::Velikost);

bool jeHash(const QString& s)
{
    // Matches exactly 32 uppercase hexadecimal characters; lowercase does not match, which is why
    // zIni upper-cases first.
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{32}$"));
    return re.match(s).hasMatch();
}

// ---- the check ----

short over(const Databaze& db, const QString& jmeno, const QString& hashZadaneho,
           const NastaveniPrihlaseni& nastaveni, T_UserInfo& vysledek)
{
    // The lookup record: the entered name and the entered password's hash.
    T_UserInfo r;
    // The name is cut to the field's 40 characters before both the lookup and the later
    // comparison.
    r.LoginName = jmeno.left(kDelkaJmena);
    r.PasswordUzivatel = hashZadaneho;

    // Names WIN1250 cannot hold cannot be stored, so no user has them.
    const bool lzeUlozit = !ansi() || ansi()->canEncode(r.LoginName);
    if (lzeUlozit) {
        auto tr = db.NovaCteciTransakce();
        fb::Prikaz q(*tr, QStringLiteral("SELECT * FROM VIEW_C_USERS WHERE LOGIN_USER = CAST(:LOGIN AS VARCHAR(%1))")
                             .arg(kDelkaJmena));
        q.nastav(QStringLiteral("LOGIN"), r.LoginName);
        q.otevrit();
        if (q.dalsi()) {
            const QString ulozene = q.hodnota(QStringLiteral("PASSWORD_USER")).toString().trimmed();
            r.ID_Uzivatel = q.hodnota(QStringLiteral("ID")).toInt();
            r.NazevUzivatel = q.hodnota(QStringLiteral("NAME_USER")).toString();
            r.LoginName = q.hodnota(QStringLiteral("LOGIN_USER")).toString();
            r.RoleUzivatel = q.hodnota(QStringLiteral("ID_ROLE_USERS")).toInt();
            r.NazevRoleUzivatel = q.hodnota(QStringLiteral("NAZEV_ROLE")).toString();
            r.PasswordUzivatel = ulozene;
            // An empty stored value means the user has no password.
            r.HesloJePrazdne = ulozene.isEmpty();
            // An empty entered password never matches, not even an empty stored one; that case is
            // reported through HesloJePrazdne instead.
            r.PasswordOk = !hashZadaneho.isEmpty() && hashZadaneho == ulozene;
            // The stored name must equal the entered one exactly. If the database's comparison
            // matched a differently written name, the name is judged wrong.
            r.LoginNameOk = jmeno.left(kDelkaJmena) == r.LoginName;
        }
        q.zavrit();
        tr->commit();
    }

    // The service password is checked after the lookup and overrides it. A matching hash logs in
    // as a system user with an otherwise empty record, whatever name was entered.
    if (nastaveni.servisniPrihlaseni() && hashZadaneho == nastaveni.hashServisnihoHesla) {
        dialogy().zprava(QStringLiteral("Aplikace pracuje pod systémovým heslem\r\nnení určeno k běžnému užívání pouze ke "
                                        "správě přístupových práv"),
                         QStringLiteral("Informace"), Ikona::Informace);
        vysledek = T_UserInfo{};
        vysledek.NazevUzivatel = QStringLiteral("Systemové přihlášení");
        vysledek.PrihlasenPodSystemHeslo = true;
        return OvereniServisni;
    }

    // The checks run in this order: a wrong or unknown name first (a user not found leaves
    // LoginNameOk false), then a wrong password. An empty stored password is returned whatever was
    // entered.
    vysledek = r;
    if (!r.LoginNameOk) return OvereniChybneJmeno;
    if (!r.PasswordOk && !r.HesloJePrazdne) return OvereniChybneHeslo;
    if (r.HesloJePrazdne) return OvereniPrazdneHeslo;
    return OvereniPlatne;
}

// ---- RC4 ----

// RC4 lives in OpenSSL's legacy provider, loaded into a library context of
// our own so the rest of the program keeps the default configuration.
const EVP_CIPHER* opensslRc4()
{
    // Runs once per process. If the context, the legacy provider or the fetch fails, sifra stays
    // null and Rc4 falls back to rc4Vlastni. The context and its providers are never freed, so the
    // fetched cipher stays usable.
    static const EVP_CIPHER* sifra = nullptr;
    static std::once_flag jednou;
    std::call_once(jednou, [] {
        OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
        if (!ctx) return;
        OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(ctx, "legacy");
        OSSL_PROVIDER_load(ctx, "default");
        if (legacy) sifra = EVP_CIPHER_fetch(ctx, "RC4", nullptr);
    });
    return sifra;
}

QByteArray rc4Vlastni(const QByteArray& klic, const QByteArray& data)
{
    // A plain RC4 key schedule and keystream, in which encrypting and decrypting are the same
    // operation. The key must not be empty, since the schedule takes i modulo its size; Rc4 checks
    // this.
    std::array<unsigned char, 256> s;
    for (int i = 0; i < 256; ++i) s[size_t(i)] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[size_t(i)] + static_cast<unsigned char>(klic[i % klic.size()])) & 0xFF;
        std::swap(s[size_t(i)], s[size_t(j)]);
    }
    QByteArray out(data.size(), Qt::Uninitialized);
    for (qsizetype k = 0, i = 0, j = 0; k < data.size(); ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[size_t(i)]) & 0xFF;
        std::swap(s[size_t(i)], s[size_t(j)]);
        out[k] = char(static_cast<unsigned char>(data[k]) ^ s[(s[size_t(i)] + s[size_t(j)]) & 0xFF]);
    }
    return out;
}

} // namespace

// ---- T_UserInfo ----

QByteArray T_UserInfo::naBajty() const
{
    // Starts from an all-zero buffer, so any byte no field writes stays zero.
    QByteArray b(Velikost, '\0');
    char* d = b.data();
    zapsatCislo<qint32>(d + pID_Uzivatel, ID_Uzivatel);
    zapsatText(d + pNazevUzivatel, NazevUzivatel, kDelkaJmena);
    zapsatText(d + pLoginName, LoginName, kDelkaJmena);
    d[pHesloJePrazdne] = HesloJePrazdne;
    zapsatText(d + pPasswordUzivatel, PasswordUzivatel, kDelkaHesla);
    zapsatCislo<qint32>(d + pRoleUzivatel, RoleUzivatel);
    zapsatText(d + pNazevRoleUzivatel, NazevRoleUzivatel, kDelkaJmena);
    // The timestamp double takes 8 bytes, from 165 up to the centre at 173.
    zapsatCislo<double>(d + pCasRazitko, CasRazitko);
    zapsatCislo<qint16>(d + pStredisko, Stredisko);
    zapsatText(d + pText, Text, kDelkaTextu);
    zapsatCislo<qint32>(d + pID, ID);
    d[pPasswordOk] = PasswordOk;
    d[pLoginNameOk] = LoginNameOk;
    d[pLoginNameVyzadovan] = LoginNameVyzadovan;
    zapsatCislo<qint16>(d + pTypPracovnihoFormulare, TypPracovnihoFormulare);
    d[pPrimyProdej] = PrimyProdej;
    d[pZakazNavigacnihoMenu] = ZakazNavigacnihoMenu;
    d[pZakazVrchnihoMenu] = ZakazVrchnihoMenu;
    d[pPrihlasenPodSystemHeslo] = PrihlasenPodSystemHeslo;
    return b;
}

T_UserInfo T_UserInfo::zBajtu(const QByteArray& bajty)
{
    T_UserInfo u;
    // A record of the wrong size gives a default T_UserInfo.
    if (bajty.size() != Velikost) return u;
    const char* d = bajty.constData();
    u.ID_Uzivatel = cistCislo<qint32>(d + pID_Uzivatel);
    u.NazevUzivatel = cistText(d + pNazevUzivatel, kDelkaJmena);
    u.LoginName = cistText(d + pLoginName, kDelkaJmena);
    u.HesloJePrazdne = d[pHesloJePrazdne] != 0;
    u.PasswordUzivatel = cistText(d + pPasswordUzivatel, kDelkaHesla);
    u.RoleUzivatel = cistCislo<qint32>(d + pRoleUzivatel);
    u.NazevRoleUzivatel = cistText(d + pNazevRoleUzivatel, kDelkaJmena);
    u.CasRazitko = cistCislo<double>(d + pCasRazitko);
    u.Stredisko = cistCislo<qint16>(d + pStredisko);
    u.Text = cistText(d + pText, kDelkaTextu);
    u.ID = cistCislo<qint32>(d + pID);
    u.PasswordOk = d[pPasswordOk] != 0;
    u.LoginNameOk = d[pLoginNameOk] != 0;
    u.LoginNameVyzadovan = d[pLoginNameVyzadovan] != 0;
    u.TypPracovnihoFormulare = cistCislo<qint16>(d + pTypPracovnihoFormulare);
    u.PrimyProdej = d[pPrimyProdej] != 0;
    u.ZakazNavigacnihoMenu = d[pZakazNavigacnihoMenu] != 0;
    u.ZakazVrchnihoMenu = d[pZakazVrchnihoMenu] != 0;
    u.PrihlasenPodSystemHeslo = d[pPrihlasenPodSystemHeslo] != 0;
    return u;
}

// ---- settings ----

NastaveniPrihlaseni NastaveniPrihlaseni::zIni(const IniSoubor& paramIni)
{
    NastaveniPrihlaseni n;
    const QString hash = paramIni.text(QStringLiteral("SERVIS"), QStringLiteral("HESLO_HASH")).trimmed().toUpper();
    // Only a real hash turns the service login on, and never the hash of an
    // empty password.
    if (jeHash(hash) && hash != HashHesla(QString())) n.hashServisnihoHesla = hash;
    const QString passphrase = paramIni.text(QStringLiteral("LOGIN"), QStringLiteral("PASSPHRASE"));
    // toLatin1 turns characters outside Latin-1 into "?", so such a passphrase gives the key of
    // the altered bytes.
    if (!passphrase.isEmpty()) n.passphrase = passphrase.toLatin1();
    return n;
}

// ---- the check ----

short OverUzivatele(const Databaze& db, const QString& jmeno, const QString& heslo,
                    const NastaveniPrihlaseni& nastaveni, T_UserInfo& vysledek)
{
    // The password is cut to 32 characters before hashing. An empty one is passed as an empty
    // hash, which over never counts as a match.
    const QString zadane = heslo.left(kDelkaHesla);
    return over(db, jmeno, zadane.isEmpty() ? QString() : HashHesla(zadane), nastaveni, vysledek);
}

short OverUzivateleHashem(const Databaze& db, const QString& jmeno, const QString& hashHesla,
                          const NastaveniPrihlaseni& nastaveni, T_UserInfo& vysledek)
{
    // Anything but a well-formed hash matches no stored password.
    return over(db, jmeno, jeHash(hashHesla) ? hashHesla : QString(), nastaveni, vysledek);
}

// ---- login.info ----

QString CestaLoginSouboru(const QString& slozkaProgramu)
{
    QString s = slozkaProgramu;
    // Appends a slash when it is missing; an empty folder gives the bare file name, relative to
    // the working directory.
    if (!s.isEmpty() && !s.endsWith(u'/')) s += u'/';
    return s + QStringLiteral("login.info");
}

QByteArray Rc4(const QByteArray& klic, const QByteArray& data)
{
    if (klic.isEmpty()) throw std::invalid_argument("RC4: empty key");
    const EVP_CIPHER* sifra = opensslRc4();
    if (!sifra) return rc4Vlastni(klic, data);

    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) throw std::runtime_error("RC4: no cipher context");
    // Sized with room for EncryptFinal. RC4 adds no bytes, and the buffer is cut to n + m
    // afterwards.
    QByteArray out(data.size() + 16, Qt::Uninitialized);
    int n = 0, m = 0;
    // The cipher is set up first without a key, so the key length can be set to the key's size
    // before the key itself is given.
    const bool ok = EVP_EncryptInit_ex2(ctx, sifra, nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_set_key_length(ctx, int(klic.size())) == 1
                    && EVP_EncryptInit_ex2(ctx, nullptr, reinterpret_cast<const unsigned char*>(klic.constData()),
                                           nullptr, nullptr) == 1
                    && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                                         reinterpret_cast<const unsigned char*>(data.constData()), int(data.size())) == 1
                    && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m) == 1;
    // The context is freed before any throw.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) throw std::runtime_error("RC4: encryption failed");
    out.truncate(n + m);
    return out;
}

QByteArray KlicLoginSouboru(const QByteArray& passphrase)
{
    // The 20-byte SHA-1 of the passphrase is the RC4 key, so the same passphrase always gives the
    // same key.
    return QCryptographicHash::hash(passphrase, QCryptographicHash::Sha1);
}

QByteArray ZasifrovatLoginData(const T_UserInfo& zaznam, const QByteArray& passphrase)
{
    return Rc4(KlicLoginSouboru(passphrase), zaznam.naBajty());
}

bool ZapsatLoginSoubor(const QString& cesta, const T_UserInfo& zaznam, const QByteArray& passphrase)
{
    const QByteArray data = ZasifrovatLoginData(zaznam, passphrase);
    // The remembered login is its owner's alone: a new file is created
    // readable by the owner only, and a file an earlier version left open
    // to others is closed to them before anything is written into it.
    const QFileDevice::Permissions jenVlastnik = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile f(cesta);
    // Truncate empties an existing file; the permissions given apply when the file is created.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, jenVlastnik)) return false;
    if (!f.setPermissions(jenVlastnik)) {
        // A file whose permissions cannot be narrowed is removed rather than left holding the
        // login.
        f.remove();
        return false;
    }
    const bool ok = f.write(data) == data.size();
    f.close();
    // Success needs every byte written and no error after closing, which flushes the data.
    return ok && f.error() == QFileDevice::NoError;
}

bool ObnovitHesloVLoginSouboru(const QString& cesta, const QByteArray& passphrase, qint32 idUzivatele,
                               const QString& hashHesla)
{
    T_UserInfo zaznam;
    if (NacistLoginSoubor(cesta, passphrase, zaznam) != CteniLoginu::Nacteno) return false;
    // Only the same user's record is updated, and only when it already holds a password.
    if (zaznam.ID_Uzivatel != idUzivatele || zaznam.PasswordUzivatel.isEmpty()) return false;
    zaznam.PasswordUzivatel = hashHesla;
    return ZapsatLoginSoubor(cesta, zaznam, passphrase);
}

CteniLoginu NacistLoginSoubor(const QString& cesta, const QByteArray& passphrase, T_UserInfo& zaznam)
{
    // Callers can tell four outcomes apart: a missing file, an unreadable one, one of the wrong
    // size, and a loaded one.
    if (!QFileInfo::exists(cesta)) return CteniLoginu::Chybi;
    QByteArray data;
    {
        QFile f(cesta);
        if (!f.open(QIODevice::ReadOnly)) return CteniLoginu::NelzeCist;
        // One byte more than the record tells a longer file from a whole one.
        data = f.read(T_UserInfo::Velikost + 1);
        if (f.error() != QFileDevice::NoError) return CteniLoginu::NelzeCist;
    }
    // A file of any other size, shorter or longer, is deleted after the user is told.
    if (data.size() != T_UserInfo::Velikost) {
        dialogy().zprava(QStringLiteral("Nesouhlasí velikost login dat, chybná data odstraněna "), kTitulek,
                         Ikona::Informace);
        QFile::remove(cesta);
        return CteniLoginu::ChybnaVelikost;
    }
    // RC4 is symmetric, so the same key decrypts. Nothing here checks the decrypted content, so a
    // different passphrase still returns Nacteno with whatever fields the bytes decode to.
    zaznam = T_UserInfo::zBajtu(Rc4(KlicLoginSouboru(passphrase), data));
    return CteniLoginu::Nacteno;
}
