// Backups kept without the user thinking of them: the log beside every
// backup and the verification against it, the rule that deletes old backups,
// the copy to a second folder, the backup at close (also from two
// workstations of one server at once) and the age shown on the status bar.

#include "TestProgram.h"
#include "data/Databaze.h"
#include "data/ZaznamZalohy.h"
#include "maintenance/ProtokolZalohy.h"
#include "maintenance/SpravaZaloh.h"
#include "maintenance/ZalohaDat.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "session/VyjimkaLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Waits until the clock has passed into the next second, so that the next
// backup gets a name of its own.
void dalsiSekunda()
{
    const QString ted = QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
    while (QDateTime::currentDateTime().toString("yyyyMMddHHmmss") == ted) {
    }
}

QStringList soubory(const QString& slozka)
{
    return QDir(slozka).entryList(QDir::Files, QDir::Name);
}

QStringList jenZalohy(const QString& slozka)
{
    return QDir(slozka).entryList(QStringList{"*.fbk"}, QDir::Files, QDir::Name);
}

class SpravaZaloh : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = program.prihlasitAdmina();
        archiv = dm->slozky().archiv();
        QDir().mkpath(archiv);
    }

    QString zalohovat()
    {
        const QString soubor = NazevSouboruZalohy(*dm);
        QString chyba;
        EXPECT_TRUE(ProvedZalohuDat(*dm, soubor, {}, &chyba)) << chyba.toStdString();
        return soubor;
    }

    TestProgram program;
    std::unique_ptr<TDM1> dm;
    QString archiv;
};

} // namespace

TEST_F(SpravaZaloh, ProtokolUvadiVerziARadkyKazdeTabulky)
{
    dm->db().ProvestPrikaz("DELETE FROM CS_TYP_UHRAD");
    const QString soubor = zalohovat();
    QString chyba;
    const std::optional<ProtokolZalohy> p = NacistProtokol(soubor, &chyba);
    ASSERT_TRUE(p) << chyba.toStdString();
    EXPECT_EQ(p->verzeStruktury, 19);
    EXPECT_EQ(p->zdrojPoctu, "gbak");
    EXPECT_EQ(p->velikost, QFileInfo(soubor).size());
    EXPECT_EQ(p->sha256, KontrolniSoucet(soubor));
    // The backup tool's own counts are those of the database.
    EXPECT_EQ(p->radky, PoctyRadku(dm->db().spojeni()));
    EXPECT_EQ(p->radky.value("CS_TYP_UHRAD", -1), 0);
    EXPECT_GT(p->radky.value("C_USERS"), 0);
    EXPECT_FALSE(p->overena.isValid());
}

// A good backup passes; one cut short, one with a byte changed in the middle,
// one whose log was lost or disagrees fail, each with its reason; the
// temporary database never stays behind.
TEST_F(SpravaZaloh, OvereniPoznaDobrouIPoskozenouZalohu)
{
    const QString dobra = zalohovat();
    const QByteArray obsah = [&] {
        QFile f(dobra);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    const ProtokolZalohy protokol = *NacistProtokol(dobra);

    struct Pripad {
        const char* nazev;
        std::function<void(const QString& soubor)> poskodit;
        bool ok;
        QStringList ocekavane;   // parts of the report
    };
    const Pripad pripady[] = {
        {"good", [](const QString&) {}, true,
         {"je v pořádku.", "Velikost a kontrolní součet souboru souhlasí", "Verze databáze: 19 (souhlasí s protokolem).",
          "počty řádků souhlasí s protokolem zálohy", "Kontrola databáze (validace) nenašla žádné chyby."}},
        {"truncated",
         [&](const QString& s) {
             QFile f(s);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(obsah.left(obsah.size() / 2));
         },
         false, {"NENÍ v pořádku", "bajtů, při vytvoření měl", "neúplná nebo poškozená"}},
        {"one byte changed",
         [&](const QString& s) {
             QByteArray b = obsah;
             b[b.size() / 2] = char(b[b.size() / 2] ^ 0x20);
             QFile f(s);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(b);
         },
         false, {"NENÍ v pořádku", "kontrolní součet nesouhlasí", "záloha je poškozená"}},
        // Cut short, and a log that agrees with what is left: the trial
        // restore itself refuses it.
        {"truncated, log agrees",
         [&](const QString& s) {
             QFile f(s);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(obsah.left(obsah.size() * 2 / 3));
             f.close();
             ProtokolZalohy p = protokol;
             p.velikost = QFileInfo(s).size();
             p.sha256 = KontrolniSoucet(s);
             ASSERT_TRUE(ZapsatProtokol(s, p));
         },
         false, {"NENÍ v pořádku", "Zálohu nelze obnovit:"}},
        {"log lost", [](const QString& s) { ASSERT_TRUE(QFile::remove(CestaProtokolu(s))); }, false,
         {"NENÍ v pořádku", "Záloha nemá protokol", "nelze zálohu ověřit"}},
        {"rows disagree",
         [&](const QString& s) {
             ProtokolZalohy p = protokol;
             p.radky["C_USERS"] += 1;
             p.verzeStruktury = 18;
             ASSERT_TRUE(ZapsatProtokol(s, p));
         },
         false, {"Verze databáze v záloze je 19, protokol zálohy uvádí 18.", "Počty řádků nesouhlasí",
                 "Tabulka C_USERS: obnoveno"}},
    };
    QTemporaryDir docasna;
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.nazev);
        const QString soubor = archiv + "KB19-20261201-080000.fbk";
        QFile::remove(soubor);
        QFile::remove(CestaProtokolu(soubor));
        ASSERT_TRUE(QFile::copy(dobra, soubor));
        ASSERT_TRUE(QFile::copy(CestaProtokolu(dobra), CestaProtokolu(soubor)));
        c.poskodit(soubor);
        const VysledekOvereni v = OverZalohu(soubor, ParametryPripojeni(dm->paramIni(), dm->nazevDatabaze()), {},
                                             docasna.path());
        EXPECT_EQ(v.ok, c.ok) << v.zprava().toStdString();
        for (const QString& cast : c.ocekavane) EXPECT_TRUE(v.zprava().contains(cast)) << cast.toStdString() << "\n" << v.zprava().toStdString();
        EXPECT_TRUE(soubory(docasna.path()).isEmpty() && QDir(docasna.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // Only a backup that passed carries the time of its verification.
        const std::optional<ProtokolZalohy> po = NacistProtokol(soubor);
        if (po) EXPECT_EQ(po->overena.isValid(), c.ok);
    }
}

TEST_F(SpravaZaloh, PrikazOveritZalohuHlasiVysledekCesky)
{
    const QString soubor = zalohovat();
    {
        ZaznamDialogu d;
        OveritZalohuPrikaz(*dm, soubor);
        ASSERT_EQ(d.volani.size(), 1);
        EXPECT_EQ(d.volani[0].titulek, "Ověřit zálohu");
        EXPECT_EQ(d.volani[0].ikona, Ikona::Informace);
        EXPECT_TRUE(d.texty()[0].startsWith(QString("Záloha %1 je v pořádku.").arg(QFileInfo(soubor).fileName())));
    }
    {
        QFile f(soubor);
        ASSERT_TRUE(f.resize(f.size() - 100));
        ZaznamDialogu d;
        OveritZalohuPrikaz(*dm, soubor);
        ASSERT_EQ(d.volani.size(), 1);
        EXPECT_EQ(d.volani[0].ikona, Ikona::Chyba);
        EXPECT_TRUE(d.texty()[0].contains("NENÍ v pořádku")) << d.texty()[0].toStdString();
    }
}

// The command offers the verification with a tick, ticked; untouched it
// runs after the backup and says what it found.
TEST_F(SpravaZaloh, ZalohaPrikazemNabidneOvereniZaskrtnute)
{
    struct Pripad {
        const char* nazev;
        QVector<bool> volba;
        int zprav;
    } pripady[] = {{"ticked", {}, 3}, {"unticked", {false}, 2}};
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.nazev);
        dalsiSekunda();
        ZaznamDialogu d;
        d.odpovedi = {Odpoved::Ano};
        d.volby = c.volba;
        ZalohovaniDat(*dm);
        ASSERT_EQ(d.volani.size(), c.zprav) << d.texty().join('\n').toStdString();
        EXPECT_EQ(d.volani[0].volba, "Ověřit zálohu");
        EXPECT_TRUE(d.volani[0].zaskrtnuto);
        EXPECT_EQ(d.texty()[1], "Záloha dat byla provedena ");
        if (c.zprav == 3) {
            EXPECT_TRUE(d.texty()[2].contains("je v pořádku.")) << d.texty()[2].toStdString();
            EXPECT_EQ(d.volani[2].titulek, "Ověřit zálohu");
        }
    }
}

namespace {

// A backup file of the given time with its log; verified or not.
void falesnaZaloha(const QString& slozka, const QDateTime& cas, bool overena)
{
    const QString soubor = NazevSouboruZalohy(slozka, 19, cas);
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cas.toString(Qt::ISODate).toUtf8());
    f.close();
    ProtokolZalohy p;
    p.vytvorena = cas;
    p.verzeStruktury = 19;
    if (overena) p.overena = cas.addSecs(60);
    ASSERT_TRUE(ZapsatProtokol(soubor, p));
}

} // namespace

// 40 dated backups: the newest ten stay, with the newest of each of the last
// twelve months; the rest go with their logs. Nothing goes while the newest
// has not verified, nor when the setting keeps everything.
TEST(UdrzbaZaloh, PonechaNejnovejsichDesetANejnovejsiKazdehoMesice)
{
    QList<QDateTime> casy;
    for (int den = 1; den <= 14; ++den) casy << QDateTime(QDate(2026, 12, den), QTime(17, 43, 0));
    for (int den : {10, 20, 28}) casy << QDateTime(QDate(2026, 11, den), QTime(8, 0, 0));
    for (int den : {5, 25}) casy << QDateTime(QDate(2026, 10, den), QTime(8, 0, 0));
    for (int mesic = 1; mesic <= 9; ++mesic)
        for (int den : {3, 17}) casy << QDateTime(QDate(2026, mesic, den), QTime(8, 0, 0));
    casy << QDateTime(QDate(2025, 12, 20), QTime(8, 0, 0)) << QDateTime(QDate(2025, 11, 20), QTime(8, 0, 0))
         << QDateTime(QDate(2025, 6, 1), QTime(8, 0, 0));
    ASSERT_EQ(casy.size(), 40);

    QStringList zustanou;
    for (int den = 5; den <= 14; ++den) zustanou << QString("KB19-202612%1-174300.fbk").arg(den, 2, 10, QChar('0'));
    zustanou << "KB19-20261128-080000.fbk" << "KB19-20261025-080000.fbk";
    for (int mesic = 1; mesic <= 9; ++mesic) zustanou << QString("KB19-2026%1-080000.fbk").arg(mesic * 100 + 17, 4, 10, QChar('0'));
    zustanou.sort();
    ASSERT_EQ(zustanou.size(), 21);

    const QDateTime ted(QDate(2026, 12, 14), QTime(18, 0, 0));
    struct Pripad {
        const char* nazev;
        bool nejnovejsiOverena;
        bool mazat;
        int zustane;
    } pripady[] = {{"verified", true, true, 21}, {"newest failed", false, true, 40}, {"deleting off", true, false, 40}};
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.nazev);
        QTemporaryDir slozka;
        for (const QDateTime& cas : casy) falesnaZaloha(slozka.path(), cas, cas != casy[13] || c.nejnovejsiOverena);
        NastaveniZaloh n;
        n.mazatStare = c.mazat;
        const QStringList smazane = UdrzbaZaloh(slozka.path(), n, ted);
        EXPECT_EQ(smazane.size(), 40 - c.zustane);
        const QStringList zbyle = jenZalohy(slozka.path());
        if (c.zustane == 21) EXPECT_EQ(zbyle, zustanou);
        EXPECT_EQ(zbyle.size(), c.zustane);
        // Every backup that stays keeps its log, and no log stays alone.
        EXPECT_EQ(soubory(slozka.path()).size(), 2 * c.zustane);
    }
}

TEST(StariZalohy, TextNaStavovemRadku)
{
    const QDateTime ted(QDate(2026, 12, 14), QTime(9, 0, 0));
    struct Pripad {
        QDateTime posledni;
        QString text;
        bool varovani;
    } pripady[] = {
        {QDateTime(QDate(2026, 12, 13), QTime(17, 43, 12)), "Poslední záloha: 13.12.2026 17:43", false},
        {QDateTime(QDate(2026, 12, 7), QTime(10, 0, 0)), "Poslední záloha: 07.12.2026 10:00", false},
        {QDateTime(QDate(2026, 12, 7), QTime(8, 59, 0)), "Záloha starší než 7 dní", true},
        {QDateTime(), "Záloha dosud nebyla provedena", true},
    };
    for (const Pripad& c : pripady) {
        const StavZalohy s = TextStariZalohy(c.posledni, ted);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.varovani, c.varovani) << c.text.toStdString();
    }
}

// The age counts the database's own record: a backup made by another
// workstation (into its own archive folder) counts here too.
TEST_F(SpravaZaloh, StariBereIZaznamVDatabazi)
{
    EXPECT_FALSE(CasPosledniZalohy(*dm).isValid());
    const QDateTime jinde(QDate(2026, 12, 13), QTime(17, 43, 0));
    ZapsatPosledniZalohu(dm->db().spojeni(), {jinde, "KB19-20261213-174300.fbk", "kancelar"});
    EXPECT_EQ(CasPosledniZalohy(*dm), jinde);
    falesnaZaloha(archiv, QDateTime(QDate(2026, 12, 10), QTime(8, 0, 0)), true);
    EXPECT_EQ(CasPosledniZalohy(*dm), jinde);
    falesnaZaloha(archiv, QDateTime(QDate(2026, 12, 14), QTime(8, 0, 0)), true);
    EXPECT_EQ(CasPosledniZalohy(*dm), QDateTime(QDate(2026, 12, 14), QTime(8, 0, 0)));
}

// At close: a backup when the last one is older than the setting, verified
// and recorded; none while it is fresh, none when switched off.
TEST_F(SpravaZaloh, ZalohaPriUkonceniJenKdyzJePosledniStara)
{
    using Stav = VysledekAutomatickeZalohy::Stav;
    QTemporaryDir logy;
    const VyjimkaLog log(logy.path() + "/");
    nastavVyjimkaLog(&log);
    {
        ZaznamDialogu d;
        const VysledekAutomatickeZalohy v = AutomatickaZalohaPriUkonceni(*dm);
        ASSERT_EQ(v.stav, Stav::Provedena) << v.poznamka.toStdString() << v.zaloha.chyba.toStdString();
        EXPECT_TRUE(d.volani.isEmpty()) << d.texty().join('\n').toStdString();
        ASSERT_EQ(jenZalohy(archiv).size(), 1);
        EXPECT_TRUE(OverZalohu(*dm, archiv + jenZalohy(archiv).first()).ok);
        EXPECT_EQ(NacistPosledniZalohu(dm->db().spojeni()).soubor, jenZalohy(archiv).first());
    }
    EXPECT_EQ(AutomatickaZalohaPriUkonceni(*dm).stav, Stav::Nepotreba);
    dalsiSekunda();
    EXPECT_EQ(AutomatickaZalohaPriUkonceni(*dm, {}, {}, QDateTime::currentDateTime().addDays(1).addSecs(60)).stav,
              Stav::Provedena);
    EXPECT_EQ(jenZalohy(archiv).size(), 2);

    program.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n[BACKUP]\nAUTO_DNY=0\n").arg(program.db.cesta()).toUtf8());
    TDM1 vypnuto{Slozky(program.slozka)};
    ASSERT_TRUE(vypnuto.PripojeniKDatabazi());
    EXPECT_EQ(AutomatickaZalohaPriUkonceni(vypnuto, {}, {}, QDateTime::currentDateTime().addDays(30)).stav,
              Stav::Vypnuto);
    EXPECT_EQ(jenZalohy(archiv).size(), 2);
    nastavVyjimkaLog(nullptr);
}

// A second folder gets every verified backup; a missing one is reported.
TEST_F(SpravaZaloh, DruhyCilDostaneOverenouZalohuChybejiciJeHlasen)
{
    QTemporaryDir usb;
    struct Pripad {
        const char* nazev;
        QString cil;
        bool zkopirovano;
    } pripady[] = {{"present", usb.path(), true}, {"missing", usb.path() + "/neni-pripojen", false}};
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.nazev);
        dalsiSekunda();
        program.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n[BACKUP]\nDRUHY_CIL=%2\n")
                                   .arg(program.db.cesta(), c.cil)
                                   .toUtf8());
        TDM1 stanice{Slozky(program.slozka)};
        ASSERT_TRUE(stanice.PripojeniKDatabazi());
        const VysledekZalohy r = ZalohaSOverenim(stanice, NazevSouboruZalohy(stanice), true);
        ASSERT_TRUE(r.zalohovano && r.overeni.ok) << r.chyba.toStdString() << r.overeni.zprava().toStdString();
        const QString jmeno = QFileInfo(r.soubor).fileName();
        if (c.zkopirovano) {
            EXPECT_TRUE(r.druhyCil.isEmpty()) << r.druhyCil.toStdString();
            EXPECT_EQ(KontrolniSoucet(c.cil + "/" + jmeno), KontrolniSoucet(r.soubor));
            EXPECT_TRUE(NacistProtokol(c.cil + "/" + jmeno)->overena.isValid());
        } else {
            EXPECT_TRUE(r.druhyCil.contains("není dostupné")) << r.druhyCil.toStdString();
            EXPECT_TRUE(r.druhyCil.contains(c.cil)) << r.druhyCil.toStdString();
        }
    }
}

TEST_F(SpravaZaloh, StarsiDatabazeDostaneZaznamZalohy)
{
    dm->db().ProvestPrikaz("DROP TABLE ZALOHA_STAV");
    EXPECT_EQ(DoplnitZaznamZaloh(dm->db().spojeni()), QStringList{"ZALOHA_STAV"});
    EXPECT_TRUE(DoplnitZaznamZaloh(dm->db().spojeni()).isEmpty());
    EXPECT_EQ(JednaHodnota(dm->db().spojeni(), "SELECT COUNT(*) FROM ZALOHA_STAV WHERE ID = 1").toInt(), 1);
}

// Two workstations of one server close at the same moment, both with the
// setting: one backs up, the other sees the lock and skips with a note in its
// event log; after the backup it sees the database's record and skips too.
TEST(SpravaZalohServer, DveStaniceZavirajiNarazJednaZaloha)
{
    using Stav = VysledekAutomatickeZalohy::Stav;
    ServerDb server;
    VYZADUJE_SERVER(server);
    const QByteArray ini = QString("[DATABASE]\nNET=2\nPATH=%1\n[BACKUP]\nAUTO_DNY=1\n").arg(server.parametry().databaze).toUtf8();
    TestProgram a, b;
    a.zapsatParamIni(ini);
    b.zapsatParamIni(ini);
    TDM1 stanA{Slozky(a.slozka)};
    TDM1 stanB{Slozky(b.slozka)};
    ASSERT_TRUE(stanA.PripojeniKDatabazi());
    ASSERT_TRUE(stanB.PripojeniKDatabazi());
    QTemporaryDir logy;
    const VyjimkaLog log(logy.path() + "/");
    nastavVyjimkaLog(&log);

    VysledekAutomatickeZalohy b1;
    const VysledekAutomatickeZalohy a1 = AutomatickaZalohaPriUkonceni(stanA, {}, [&] { b1 = AutomatickaZalohaPriUkonceni(stanB); });
    EXPECT_EQ(a1.stav, Stav::Provedena) << a1.poznamka.toStdString() << a1.zaloha.chyba.toStdString();
    EXPECT_EQ(b1.stav, Stav::Zamceno) << b1.poznamka.toStdString();
    const VysledekAutomatickeZalohy b2 = AutomatickaZalohaPriUkonceni(stanB);
    EXPECT_EQ(b2.stav, Stav::Nepotreba);
    EXPECT_EQ(jenZalohy(stanA.slozky().archiv()).size() + jenZalohy(stanB.slozky().archiv()).size(), 1);

    QFile f(log.soubor());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString udalosti = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(udalosti.contains("Automatická záloha dat při ukončení vynechána: zálohu databáze právě provádí jiná "
                                  "pracovní stanice."))
        << udalosti.toStdString();
    EXPECT_TRUE(udalosti.contains("Automatická záloha dat provedena a ověřena")) << udalosti.toStdString();

    // Without the key only the workstation that holds the setting backs up.
    TestProgram c;
    c.zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(server.parametry().databaze).toUtf8());
    TDM1 stanC{Slozky(c.slozka)};
    ASSERT_TRUE(stanC.PripojeniKDatabazi());
    EXPECT_EQ(AutomatickaZalohaPriUkonceni(stanC, {}, {}, QDateTime::currentDateTime().addDays(10)).stav, Stav::Vypnuto);
    nastavVyjimkaLog(nullptr);
}

// Before a structure transfer: a verified backup of its own name; when it
// cannot be made the user decides, and "No" (the default) stops the transfer.
TEST_F(SpravaZaloh, ZalohaPredPrevodemStruktury)
{
    {
        ZaznamDialogu d;
        EXPECT_TRUE(ZalohaPredPrevodem(*dm));
        EXPECT_TRUE(d.volani.isEmpty()) << d.texty().join('\n').toStdString();
        const QStringList zalohy = jenZalohy(archiv);
        ASSERT_EQ(zalohy.size(), 1);
        EXPECT_TRUE(zalohy.first().endsWith("-pred-prevodem.fbk")) << zalohy.first().toStdString();
        EXPECT_TRUE(NacistProtokol(archiv + zalohy.first())->overena.isValid());
    }
    // Where the archive folder should be there is a file.
    ASSERT_TRUE(QDir(archiv).removeRecursively());
    {
        QFile f(archiv.chopped(1));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (Odpoved odpoved : {Odpoved::Ne, Odpoved::Ano}) {
        ZaznamDialogu d;
        d.odpovedi = {odpoved};
        EXPECT_EQ(ZalohaPredPrevodem(*dm), odpoved == Odpoved::Ano);
        ASSERT_EQ(d.volani.size(), 1);
        EXPECT_TRUE(d.texty()[0].startsWith("Záloha dat před převodem do nové struktury se nezdařila.")) << d.texty()[0].toStdString();
        EXPECT_TRUE(d.texty()[0].endsWith("Pokračovat v převodu bez zálohy?"));
        EXPECT_EQ(d.volani[0].vychozi, Odpoved::Ne);
    }
}
