// The login check on a real database, the service login, the packed user
// record and the remembered login file.

#include "TestDb.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "session/Prihlaseni.h"
#include "data/Databaze.h"
#include "data/Heslo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <sys/stat.h>

namespace {

// The administrator's password contains a non-ASCII letter, so hashing such letters is exercised
// too.
const QString kHesloSpravce = QStringLiteral("Vinař 2019");
const QString kServisniHeslo = QStringLiteral("Servis#1");

class Prihlaseni : public ::testing::Test {
protected:
    // Every test gets a fresh connection. User 1 gets the hash of kHesloSpravce, and four more
    // users cover a hash in the wrong letter case, a NULL password, a blank password and a quote
    // in the login.
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
        nastavHeslo(1, HashHesla(kHesloSpravce));
        pridatUzivatele(2, "jana", HashHesla("heslo").toLower());   // stored in the wrong letter case
        pridatUzivatele(3, "bezhesla", QVariant());                 // null password
        pridatUzivatele(4, "mezery", "   ");                         // blank password
        pridatUzivatele(5, "O'Brien", HashHesla("tajne"));
    }
    // Values are bound as named parameters, not pasted into the SQL text.
    void nastavHeslo(int id, const QVariant& hodnota)
    {
        db->ProvestPrikaz("UPDATE C_USERS SET PASSWORD_USER = :P WHERE ID = :ID", {{"P", hodnota}, {"ID", id}});
    }
    void pridatUzivatele(int id, const QString& login, const QVariant& heslo)
    {
        db->ProvestPrikaz("INSERT INTO C_USERS (ID, LOGIN_USER, NAME_USER, ID_ROLE_USERS, PASSWORD_USER) "
                          "VALUES (:ID, :L, :N, 1, :P)",
                          {{"ID", id}, {"L", login}, {"N", "Uživatel " + login}, {"P", heslo}});
    }
    // Besides counting the users, it checks that exactly one row still holds the administrator's
    // hash. No name tried as a login may have changed or deleted rows.
    int pocetUzivatelu() const
    {
        auto tr = db->NovaCteciTransakce();
        fb::Prikaz q(*tr, "SELECT COUNT(*) AS N, SUM(CASE WHEN PASSWORD_USER = :H THEN 1 ELSE 0 END) AS S FROM C_USERS");
        q.nastav("H", HashHesla(kHesloSpravce));
        q.provest();
        EXPECT_EQ(q.hodnota("S").toInt(), 1);   // the administrator's password is untouched
        return q.hodnota("N").toInt();
    }

    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
    ZaznamDialogu dialogy;
};

TEST_F(Prihlaseni, ResultCodesOfTheCheck)
{
    struct Pripad {
        QString jmeno, heslo;
        short kod;
        int id;   // ID_Uzivatel left in the record
        // Defaults to false, so only the cases that list true expect a matching password.
        bool hesloOk = false;
    };
    // A known name with a wrong password still leaves its ID in the record. An unknown name leaves
    // 0. Quotes, comments and SQL keywords in a name must count as plain characters.
    const Pripad pripady[] = {
        {"admin", kHesloSpravce, OvereniPlatne, 1, true},
        {"O'Brien", "tajne", OvereniPlatne, 5, true},          // a quote in a real name is just a character
        {"admin", "Vinař 2018", OvereniChybneHeslo, 1},
        {"admin", "", OvereniChybneHeslo, 1},
        {"jana", "heslo", OvereniChybneHeslo, 2},        // the stored hash differs only in letter case
        {"bezhesla", "cokoli", OvereniPrazdneHeslo, 3},
        {"mezery", "   ", OvereniPrazdneHeslo, 4},
        {"nikdo", kHesloSpravce, OvereniChybneJmeno, 0},
        {"Admin", kHesloSpravce, OvereniChybneJmeno, 0},  // names are compared case-sensitively
        {"admin ", kHesloSpravce, OvereniChybneJmeno, 1, true}, // found by SQL's padding, but not the same name
        {"admin' OR '1'='1", kHesloSpravce, OvereniChybneJmeno, 0},
        {"admin' OR '1'='1", "x", OvereniChybneJmeno, 0},
        {"x'; DELETE FROM C_USERS; --", "x", OvereniChybneJmeno, 0},
        {"' UNION SELECT * FROM VIEW_C_USERS --", "", OvereniChybneJmeno, 0},
        {QString(60, u'a'), "x", OvereniChybneJmeno, 0},  // longer than any stored name
        {QString::fromUtf8("adm\xF0\x9F\x8D\x87in"), "x", OvereniChybneJmeno, 0},   // not storable in WIN1250
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.jmeno.toStdString() + " / " + p.heslo.toStdString());
        T_UserInfo u;
        // Stale text must not survive the check: every case expects Text empty afterwards.
        u.Text = "stale";   // the check replaces the whole record
        EXPECT_EQ(OverUzivatele(*db, p.jmeno, p.heslo, NastaveniPrihlaseni{}, u), p.kod);
        EXPECT_EQ(u.ID_Uzivatel, p.id);
        EXPECT_TRUE(u.Text.isEmpty());
        EXPECT_FALSE(u.PrihlasenPodSystemHeslo);
        EXPECT_EQ(u.PasswordOk, p.hesloOk);
    }
    // Ordinary results never show a dialog. Only the service login does.
    EXPECT_TRUE(dialogy.volani.isEmpty());
    EXPECT_EQ(pocetUzivatelu(), 5);
}

TEST_F(Prihlaseni, ValidLoginFillsTheCurrentUser)
{
    T_UserInfo u;
    ASSERT_EQ(OverUzivatele(*db, "admin", kHesloSpravce, NastaveniPrihlaseni{}, u), OvereniPlatne);
    EXPECT_EQ(u.ID_Uzivatel, 1);
    EXPECT_EQ(u.LoginName, "admin");
    // The name and role name come from the administrator's row in the test database.
    EXPECT_EQ(u.NazevUzivatel, "Správce systému");
    EXPECT_EQ(u.RoleUzivatel, 1);
    EXPECT_EQ(u.NazevRoleUzivatel, "Správce");
    EXPECT_EQ(u.PasswordUzivatel, HashHesla(kHesloSpravce));
    EXPECT_TRUE(u.PasswordOk);
    EXPECT_TRUE(u.LoginNameOk);
    EXPECT_FALSE(u.HesloJePrazdne);

    // The remembered login checks the hash itself, with the same answers.
    T_UserInfo h;
    // Takes the stored hash itself and fills the same record as the password check. A lower-cased
    // hash and the plain password are both rejected, so the comparison is exact. A null hash for
    // the user without a password gives the empty-password code.
    EXPECT_EQ(OverUzivateleHashem(*db, "admin", HashHesla(kHesloSpravce), NastaveniPrihlaseni{}, h), OvereniPlatne);
    EXPECT_EQ(h, u);
    EXPECT_EQ(OverUzivateleHashem(*db, "admin", HashHesla(kHesloSpravce).toLower(), NastaveniPrihlaseni{}, h),
              OvereniChybneHeslo);
    EXPECT_EQ(OverUzivateleHashem(*db, "admin", kHesloSpravce, NastaveniPrihlaseni{}, h), OvereniChybneHeslo);
    EXPECT_EQ(OverUzivateleHashem(*db, "bezhesla", QString(), NastaveniPrihlaseni{}, h), OvereniPrazdneHeslo);
}

TEST_F(Prihlaseni, ServiceLoginWhenItsHashIsSet)
{
    QTemporaryDir dir;
    IniSoubor ini(dir.filePath("param.ini"));
    // Stored in lower case but still accepted: the setting is compared ignoring case, unlike
    // users' passwords.
    ini.zapsat("SERVIS", "HESLO_HASH", HashHesla(kServisniHeslo).toLower());   // letter case of the setting does not matter
    const NastaveniPrihlaseni n = NastaveniPrihlaseni::zIni(ini);
    ASSERT_TRUE(n.servisniPrihlaseni());

    // The service password works with any name, known or unknown.
    for (const QString& jmeno : {QStringLiteral("admin"), QStringLiteral("kdokoli")}) {
        dialogy.volani.clear();
        T_UserInfo u;
        // Preset to 9, yet the expected record is all defaults apart from the name and the flag.
        // The service login replaces the whole record, and the ID goes back to 0.
        u.ID_Uzivatel = 9;
        EXPECT_EQ(OverUzivatele(*db, jmeno, kServisniHeslo, n, u), OvereniServisni);
        T_UserInfo ocekavano;
        ocekavano.NazevUzivatel = "Systemové přihlášení";
        ocekavano.PrihlasenPodSystemHeslo = true;
        EXPECT_EQ(u, ocekavano);
        ASSERT_EQ(dialogy.volani.size(), 1);
        EXPECT_EQ(dialogy.volani[0].text,
                  "Aplikace pracuje pod systémovým heslem\r\nnení určeno k běžnému užívání pouze ke správě přístupových práv");
        EXPECT_EQ(dialogy.volani[0].titulek, "Informace");
        EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Informace);
    }
    T_UserInfo u;
    // The hash form accepts the service hash too, even with an empty name.
    EXPECT_EQ(OverUzivateleHashem(*db, "", HashHesla(kServisniHeslo), n, u), OvereniServisni);
    // The ordinary password still works beside it.
    EXPECT_EQ(OverUzivatele(*db, "admin", kHesloSpravce, n, u), OvereniPlatne);
}

TEST_F(Prihlaseni, NoServiceLoginWithoutAValidSetting)
{
    // Settings that must leave the service login off.
    const char* nastaveni[] = {
        nullptr,               // no key
        "",                    // empty
        "Servis#1",            // a password in the clear is not a hash
        "ZZ",                  // not a hash
    };
    // The candidates include the hash of an empty password and the hash of the clear-text setting.
    // None of them may turn into a service login.
    const QString hesla[] = {"", "Servis#1", "ZZ", kHesloSpravce, HashHesla(QString()), HashHesla("Servis#1")};
    for (const char* s : nastaveni) {
        QTemporaryDir dir;
        IniSoubor ini(dir.filePath("param.ini"));
        if (s) ini.zapsat("SERVIS", "HESLO_HASH", s);
        const NastaveniPrihlaseni n = NastaveniPrihlaseni::zIni(ini);
        EXPECT_FALSE(n.servisniPrihlaseni()) << s;
        for (const QString& h : hesla) {
            T_UserInfo u;
            EXPECT_NE(OverUzivatele(*db, "nikdo", h, n, u), OvereniServisni) << s << " / " << h.toStdString();
            EXPECT_NE(OverUzivateleHashem(*db, "nikdo", h, n, u), OvereniServisni) << s << " / " << h.toStdString();
        }
    }
    // Nor with the hash of an empty password.
    QTemporaryDir dir;
    IniSoubor ini(dir.filePath("param.ini"));
    ini.zapsat("SERVIS", "HESLO_HASH", HashHesla(QString()));
    // The hash of an empty password is refused as a setting as well.
    EXPECT_FALSE(NastaveniPrihlaseni::zIni(ini).servisniPrihlaseni());
    EXPECT_TRUE(dialogy.volani.isEmpty());
}

TEST(UserInfo, PackedLayout)
{
    T_UserInfo u;
    u.ID_Uzivatel = 0x01020304;
    u.NazevUzivatel = "Správce systému";
    u.LoginName = "admin";
    u.HesloJePrazdne = true;
    u.PasswordUzivatel = HashHesla("x");
    u.RoleUzivatel = -2;
    u.NazevRoleUzivatel = "Účetní";
    u.CasRazitko = 43831.5;
    u.Stredisko = 0x0A0B;
    u.Text = QString(100, u'ž');   // longer than the field
    u.ID = 77;
    u.PasswordOk = true;
    u.LoginNameOk = true;
    u.LoginNameVyzadovan = true;
    u.TypPracovnihoFormulare = -3;
    u.PrimyProdej = true;
    u.ZakazNavigacnihoMenu = true;
    u.ZakazVrchnihoMenu = true;
    u.PrihlasenPodSystemHeslo = true;

    // Worked layout of the 269 bytes: ID at 0–3 (little-endian), name as a length byte at 4 plus
    // 40 bytes at 5–44, login as 45 plus 46–85, the empty-password flag at 86, hash length at 87
    // plus 32 bytes at 88–119, role at 120–123, role name as 124 plus 125–164, timestamp at
    // 165–172, Stredisko at 173–174, text as 175 plus 80 bytes at 176–255, ID at 256–259, three
    // flags at 260–262, a 16-bit value at 263–264, and four flags at 265–268.
    const QByteArray b = u.naBajty();
    ASSERT_EQ(b.size(), 269);
    const char* d = b.constData();
    EXPECT_EQ(qFromLittleEndian<qint32>(d + 0), 0x01020304);
    EXPECT_EQ(QByteArray(d + 0, 4), QByteArray("\x04\x03\x02\x01", 4));
    // Each character is stored as one byte, so the length byte equals the character count of
    // "Správce systému", 15.
    EXPECT_EQ(quint8(d[4]), 15);
    EXPECT_EQ(QByteArray(d + 5, 15), QByteArray("Spr\xE1vce syst\xE9mu"));   // Windows-1250
    // The unused rest of the 40-byte field is zero-filled.
    EXPECT_EQ(QByteArray(d + 20, 25), QByteArray(25, '\0'));
    EXPECT_EQ(quint8(d[45]), 5);
    EXPECT_EQ(QByteArray(d + 46, 5), "admin");
    EXPECT_EQ(d[86], 1);
    EXPECT_EQ(quint8(d[87]), 32);
    EXPECT_EQ(QByteArray(d + 88, 32), HashHesla("x").toLatin1());
    EXPECT_EQ(qFromLittleEndian<qint32>(d + 120), -2);
    EXPECT_EQ(quint8(d[124]), 6);
    EXPECT_EQ(QByteArray(d + 125, 6), QByteArray("\xDA\xE8" "etn\xED"));
    double cas;
    // The double is copied raw, in the machine's byte order.
    std::memcpy(&cas, d + 165, 8);
    EXPECT_EQ(cas, 43831.5);
    EXPECT_EQ(qFromLittleEndian<qint16>(d + 173), 0x0A0B);
    EXPECT_EQ(quint8(d[175]), 80);
    // Text is cut to its 80-byte field. These are 80 copies of the single byte that encodes ž.
    EXPECT_EQ(QByteArray(d + 176, 80), QByteArray(80, '\x9E'));
    EXPECT_EQ(qFromLittleEndian<qint32>(d + 256), 77);
    EXPECT_EQ(QByteArray(d + 260, 3), QByteArray("\x01\x01\x01"));
    EXPECT_EQ(qFromLittleEndian<qint16>(d + 263), -3);
    EXPECT_EQ(QByteArray(d + 265, 4), QByteArray("\x01\x01\x01\x01"));

    // The round trip gives the original back, apart from the text cut to 80 characters.
    T_UserInfo zpet = T_UserInfo::zBajtu(b);
    EXPECT_EQ(zpet.Text, QString(80, u'ž'));
    u.Text = zpet.Text;
    EXPECT_EQ(zpet, u);

    // A default record packs to all zero bytes.
    EXPECT_EQ(T_UserInfo().naBajty(), QByteArray(269, '\0'));
    // One byte short gives a default record, not a partly read one.
    EXPECT_EQ(T_UserInfo::zBajtu(b.left(268)), T_UserInfo());
    // A length byte beyond the field is read as the field's length.
    QByteArray poskozeny = b;
    // A length of 200 for the 40-byte login field is clamped to 40.
    poskozeny[45] = char(200);
    EXPECT_EQ(T_UserInfo::zBajtu(poskozeny).LoginName.size(), 40);
}

TEST(LoginSoubor, Rc4KnownAnswers)
{
    // Checked against fixed known-answer vectors.
    EXPECT_EQ(Rc4("Key", "Plaintext").toHex().toUpper(), "BBF316E8D940AF0AD3");
    EXPECT_EQ(Rc4("Wiki", "pedia").toHex().toUpper(), "1021BF0420");
    // The login file's key: 20 bytes of SHA-1.
    const QByteArray klic = KlicLoginSouboru(NastaveniPrihlaseni::VychoziPassphrase);
    ASSERT_EQ(klic.size(), 20);
    EXPECT_EQ(klic.toHex(), "0f97d2c9b5da59f6f629f26d405486cb80a5cfe9");
    EXPECT_EQ(Rc4(klic, "Attack at dawn").toHex().toUpper(), "C2D58FA19025B965A7833A71D079");
    // RC4 is its own inverse: applying it twice with the same key gives the input back.
    EXPECT_EQ(Rc4(klic, Rc4(klic, "Attack at dawn")), "Attack at dawn");
}

TEST(LoginSoubor, PassphraseIsASetting)
{
    QTemporaryDir dir;
    IniSoubor ini(dir.filePath("param.ini"));
    // Used when param.ini has no LOGIN/PASSPHRASE key. Setting that key overrides it.
    EXPECT_EQ(NastaveniPrihlaseni::zIni(ini).passphrase, "Kb19Vino");
    EXPECT_EQ(QByteArray(NastaveniPrihlaseni::VychoziPassphrase).size(), 8);
    ini.zapsat("LOGIN", "PASSPHRASE", "Jina1234");
    EXPECT_EQ(NastaveniPrihlaseni::zIni(ini).passphrase, "Jina1234");
}

TEST(LoginSoubor, WriteAndReadBack)
{
    ZaznamDialogu dialogy;
    QTemporaryDir dir;
    const QString cesta = CestaLoginSouboru(dir.path());
    EXPECT_EQ(QFileInfo(cesta).fileName(), "login.info");
    EXPECT_EQ(QFileInfo(cesta).absolutePath(), QDir(dir.path()).absolutePath());

    T_UserInfo u;
    u.ID_Uzivatel = 1;
    u.LoginName = "admin";
    u.NazevUzivatel = "Správce systému";
    u.PasswordUzivatel = HashHesla("korbato");
    u.RoleUzivatel = 1;
    ASSERT_TRUE(ZapsatLoginSoubor(cesta, u, "Jina1234"));

    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is the 269-byte record encrypted with RC4 under the key derived from the
    // passphrase. The size is unchanged, and the login does not appear in clear text.
    const QByteArray sifra = f.readAll();
    f.close();
    ASSERT_EQ(sifra.size(), 269);
    EXPECT_EQ(sifra, ZasifrovatLoginData(u, "Jina1234"));
    EXPECT_FALSE(sifra.contains("admin"));
    const QByteArray otevreny = Rc4(KlicLoginSouboru("Jina1234"), sifra);
    EXPECT_EQ(otevreny, u.naBajty());
    EXPECT_EQ(quint8(otevreny[45]), 5);
    EXPECT_EQ(otevreny.mid(46, 5), "admin");

    T_UserInfo precteny;
    EXPECT_EQ(NacistLoginSoubor(cesta, "Jina1234", precteny), CteniLoginu::Nacteno);
    EXPECT_EQ(precteny, u);
    // Another passphrase reads garbage, not the login.
    EXPECT_EQ(NacistLoginSoubor(cesta, "Kb19Vino", precteny), CteniLoginu::Nacteno);
    EXPECT_NE(precteny.LoginName, "admin");
    EXPECT_TRUE(dialogy.volani.isEmpty());
}

// A password change rewrites the remembered login of that user only, and
// only when it remembers a password.
TEST(LoginSoubor, APasswordChangeReachesTheRememberedLoginOfThatUser)
{
    // Rewritten only when the ID matches and the file remembers a non-empty hash. Every other
    // field stays as written.
    ZaznamDialogu dialogy;
    QTemporaryDir dir;
    const QString cesta = CestaLoginSouboru(dir.path());
    T_UserInfo u;
    u.ID_Uzivatel = 1;
    u.LoginName = "admin";
    u.PasswordUzivatel = HashHesla("korbato");
    u.RoleUzivatel = 1;
    struct Pripad {
        const char* nazev;
        qint32 idUzivatele;
        QString zapamatovany;   // the hash the file remembers
        bool prepsan;
    };
    const Pripad pripady[] = {
        {"the same user", 1, HashHesla("korbato"), true},
        {"another user", 2, HashHesla("korbato"), false},
        {"no password remembered", 1, QString(), false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        T_UserInfo zapsany = u;
        zapsany.PasswordUzivatel = p.zapamatovany;
        ASSERT_TRUE(ZapsatLoginSoubor(cesta, zapsany, "Kb19Vino"));
        // The return value tells whether the file was rewritten.
        EXPECT_EQ(ObnovitHesloVLoginSouboru(cesta, "Kb19Vino", p.idUzivatele, HashHesla("nove-heslo")), p.prepsan);
        T_UserInfo precteny;
        ASSERT_EQ(NacistLoginSoubor(cesta, "Kb19Vino", precteny), CteniLoginu::Nacteno);
        T_UserInfo cekany = zapsany;
        if (p.prepsan) cekany.PasswordUzivatel = HashHesla("nove-heslo");
        EXPECT_EQ(precteny, cekany);
    }
    QFile::remove(cesta);
    // Without a file it returns false and does not create one.
    EXPECT_FALSE(ObnovitHesloVLoginSouboru(cesta, "Kb19Vino", 1, HashHesla("nove-heslo")));
    EXPECT_FALSE(QFileInfo::exists(cesta));
    EXPECT_TRUE(dialogy.volani.isEmpty());
}

// The remembered login is readable by its owner only, whether the file is
// new or one an earlier version left readable to others; the usual umask
// (022) would otherwise give every user of the computer a copy.
TEST(LoginSoubor, WrittenReadableByItsOwnerOnly)
{
    // Set explicitly so the result does not depend on the mask of whoever runs the tests. It is
    // restored at the end.
    const mode_t puvodniMaska = umask(022);
    // -1 means no file beforehand. The other values are the modes of a file already there. Every
    // case must end at 0600.
    for (int predtim : {-1, 0644, 0666, 0600}) {
        SCOPED_TRACE(predtim);
        QTemporaryDir dir;
        const QString cesta = CestaLoginSouboru(dir.path());
        const QByteArray c = QFile::encodeName(cesta);
        if (predtim >= 0) {
            QFile f(cesta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(T_UserInfo::Velikost, 'x'));
            f.close();
            ASSERT_EQ(chmod(c.constData(), mode_t(predtim)), 0);
        }
        T_UserInfo u;
        u.ID_Uzivatel = 1;
        u.LoginName = "admin";
        u.PasswordUzivatel = HashHesla("korbato");
        ASSERT_TRUE(ZapsatLoginSoubor(cesta, u, "Kb19Vino"));
        struct stat st {};
        ASSERT_EQ(stat(c.constData(), &st), 0);
        // 07777 drops the file-type bits and keeps the permission, setuid, setgid and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
        T_UserInfo precteny;
        EXPECT_EQ(NacistLoginSoubor(cesta, "Kb19Vino", precteny), CteniLoginu::Nacteno);
        EXPECT_EQ(precteny, u);
    }
    umask(puvodniMaska);
}

TEST(LoginSoubor, WrongSizeIsDeletedAfterTheMessage)
{
    // Empty, one byte short, one byte over, and far too large: every size but 269 is rejected.
    for (int velikost : {0, 268, 270, 1000}) {
        ZaznamDialogu dialogy;
        QTemporaryDir dir;
        const QString cesta = CestaLoginSouboru(dir.path());
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(velikost, 'x'));
        f.close();
        T_UserInfo u;
        u.LoginName = "beze změny";
        EXPECT_EQ(NacistLoginSoubor(cesta, "Kb19Vino", u), CteniLoginu::ChybnaVelikost) << velikost;
        // The rejected file leaves the caller's record untouched.
        EXPECT_EQ(u.LoginName, "beze změny");
        EXPECT_FALSE(QFile::exists(cesta)) << velikost;
        ASSERT_EQ(dialogy.volani.size(), 1);
        EXPECT_EQ(dialogy.volani[0].text, "Nesouhlasí velikost login dat, chybná data odstraněna ");
        EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Informace);
        EXPECT_EQ(dialogy.volani[0].tlacitka, Tlacitka::Ok);
    }
}

TEST(LoginSoubor, MissingOrUnreadableFileIsPassedOverSilently)
{
    ZaznamDialogu dialogy;
    QTemporaryDir dir;
    const QString cesta = CestaLoginSouboru(dir.path());
    T_UserInfo u;
    EXPECT_EQ(NacistLoginSoubor(cesta, "Kb19Vino", u), CteniLoginu::Chybi);
    // A directory named like the file exists but cannot be read. It stays in place, writing over
    // it fails, and neither case shows a dialog.
    ASSERT_TRUE(QDir(dir.path()).mkdir("login.info"));   // cannot be read as a file
    EXPECT_EQ(NacistLoginSoubor(cesta, "Kb19Vino", u), CteniLoginu::NelzeCist);
    EXPECT_TRUE(QFileInfo(cesta).isDir());
    EXPECT_FALSE(ZapsatLoginSoubor(cesta, u, "Kb19Vino"));
    EXPECT_TRUE(dialogy.volani.isEmpty());
}

} // namespace
