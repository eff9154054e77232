// The structure transfer on real files: a structure-18 database (made from
// the built one by tests/fixtures/struktura18) moves into a copy of the empty
// structure-19 database; failures at each stage leave the old file whole.

#include "TestDb.h"
#include "TestProgram.h"
#include "app/Start.h"
#include "data/Databaze.h"
#include "maintenance/PrevodStruktury.h"
#include "maintenance/UschovaneKopie.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "session/Slozky.h"
#include "session/VyjimkaLog.h"
#include "session/data/Pripojeni.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace {

const QString k18 = QStringLiteral(KORBATO_STRUKTURA18);

struct ZaznamPrevodu : RozhraniPrevodu {
    void log(const QString& r) override { logy << r; }
    void stavovyRadek(const QString& t) override { stav << t; }
    void prubehTabulek(int p, int m) override { tabulky = {p, m}; }
    void prubehRadku(qint64 p, qint64 m) override
    {
        ++radku;
        posledniRadek = {p, m};
    }
    QStringList logy, stav;
    QPair<int, int> tabulky;
    QPair<qint64, qint64> posledniRadek;
    qint64 radku = 0;
};

fb::ParametryPripojeni ucet(const QString& cesta)
{
    fb::ParametryPripojeni p;
    p.databaze = cesta;
    p.heslo = hesloDatabaze();
    return p;
}

// Every row of a table over the given columns, in key order, as text (blobs
// as hexadecimal digits).
QStringList radky(fb::Spojeni& s, const QString& tabulka, const QStringList& sloupce)
{
    fb::Transakce tr(s, fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(sloupce.join(','), tabulka));
    q.otevrit();
    QStringList out;
    while (q.dalsi()) {
        QStringList r;
        for (int i = 0; i < q.pocetSloupcu(); ++i) {
            const QVariant v = q.hodnota(i);
            r << (v.isNull() ? QStringLiteral("<null>")
                 : v.userType() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                          : v.toString());
        }
        out << r.join('|');
    }
    return out;
}

QStringList sloupceTabulky(fb::Spojeni& s, const QString& tabulka)
{
    return SloupecHodnot(s, QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                                           "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = '%1' AND "
                                           "F.RDB$COMPUTED_SOURCE IS NULL ORDER BY R.RDB$FIELD_POSITION")
                                .arg(tabulka));
}

qint64 generator(fb::Spojeni& s, const QString& g)
{
    return JednaHodnota(s, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g)).toLongLong();
}

QByteArray blobVsechBajtu(int delka)
{
    QByteArray b(delka, '\0');
    for (int i = 0; i < delka; ++i) b[i] = char((i * 7 + i / 256) & 0xff);
    return b;
}

class Prevod18 : public ::testing::Test {
public:
    // A fresh data folder (the previous one is removed).
    void SetUp() override
    {
        dir.reset();
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        data = dir->path() + "/DATA/";
        aktualizace = dir->path() + "/Update/";
        QDir().mkpath(data);
        QDir().mkpath(aktualizace);
        for (const auto& [z, na] : {std::pair{k18 + "/KORBATO.FDB", data + "KORBATO.FDB"},
                                    std::pair{k18 + "/KBE19.FDB", data + "KBE19.FDB"},
                                    std::pair{k18 + "/update.xml", aktualizace + "update.xml"}}) {
            ASSERT_TRUE(QFile::copy(z, na)) << na.toStdString();
            QFile::setPermissions(na, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    std::unique_ptr<PrevodStruktury> novyPrevod()
    {
        auto p = std::make_unique<PrevodStruktury>(ucet({}), data, aktualizace);
        p->CisloSoucasnaStruktura = 18;
        p->CisloPozadovanaStruktura = 19;
        return p;
    }

    std::unique_ptr<fb::Spojeni> pripojit(const QString& soubor) { return std::make_unique<fb::Spojeni>(ucet(soubor)); }

    void sql(const QString& soubor, const QString& prikaz, const QList<QPair<QString, QVariant>>& par = {})
    {
        auto s = pripojit(soubor);
        Databaze d(*s);
        d.ProvestPrikaz(prikaz, par);
    }

    // What the old database holds, to compare after a failed transfer.
    QStringList obsahStare(const QString& soubor)
    {
        auto s = pripojit(soubor);
        QStringList out;
        for (const QString& t : {"SYSTEM_INFO", "C_MERJEDN", "C_ODRUDY", "C_USERS", "USER_REPORTS", "PARAM_GLOBAL"})
            out << t << radky(*s, t, sloupceTabulky(*s, t));
        out << QString::number(generator(*s, "GEN_C_ROLE"));
        return out;
    }

    void prepsatUpdateXml(const std::function<void(QString&)>& uprava)
    {
        QFile f(aktualizace + "update.xml");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString t = QString::fromUtf8(f.readAll());
        f.close();
        uprava(t);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(t.toUtf8());
    }

    QString protokol()
    {
        QFile f(data + "Protokol.txt");
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    std::unique_ptr<QTemporaryDir> dir;
    QString data, aktualizace;
};

TEST_F(Prevod18, EveryListedTableArrivesAndTheFilesSwap)
{
    const QString stara = data + "KORBATO.FDB";
    // Blobs: bytes of every value, one larger than a segment, and a null one.
    const QByteArray velky = blobVsechBajtu(200000), maly = blobVsechBajtu(256);
    for (const auto& [id, obsah] : {std::pair{801, QVariant(velky)}, std::pair{802, QVariant(maly)}, std::pair{803, QVariant()}})
        sql(stara, "INSERT INTO USER_REPORTS (ID, NAZEV_REPORT, OBSAH_REPORT) VALUES (:ID, 'Šablona', :OBSAH)",
            {{"ID", id}, {"OBSAH", obsah}});
    // An empty listed table is logged with its count and committed like any other.
    sql(stara, "DELETE FROM C_TRASY");

    // What must arrive: every listed table present in both, over the columns both have.
    QMap<QString, QStringList> ocekavane;
    qint64 generatorNovy = 0;
    {
        auto s = pripojit(stara);
        auto n = pripojit(data + "KBE19.FDB");
        generatorNovy = generator(*n, "GEN_ID_SIMPLE_STITEK");
        rInfoXMLHead h;
        TSeznamTabulek seznam;
        ASSERT_EQ(NacistUpdateXml(aktualizace + "update.xml", h, seznam), NacteniXml::Ok);
        for (const rInfo_Tabulka& t : seznam) {
            const QString jmeno = t.NAZEV.toUpper();
            if (jmeno == "ZRUSENA_TABULKA" || jmeno == "NOVA_TABULKA") continue;
            QStringList spolecne;
            const QStringList nove = sloupceTabulky(*n, jmeno);
            for (const QString& c : sloupceTabulky(*s, jmeno))
                if (nove.contains(c)) spolecne << c;
            ocekavane[jmeno] = QStringList{spolecne.join(',')} + radky(*s, jmeno, spolecne);
        }
    }
    ASSERT_GT(ocekavane.size(), 40);
    const QStringList stareRadky = obsahStare(stara);

    // A file the group may write (a server shares it): the converted one may too.
    const auto prava = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(stara, prava));

    ZaznamDialogu dialogy;
    auto prevod = novyPrevod();
    ZaznamPrevodu okno;
    ASSERT_TRUE(prevod->Spustit(okno)) << okno.logy.join("\n").toStdString();
    EXPECT_EQ(QFile::permissions(stara) & (prava | QFile::ReadOther | QFile::WriteOther), prava);
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    EXPECT_EQ(prevod->kodChyby(), 0);

    auto n = pripojit(stara);
    for (auto it = ocekavane.cbegin(); it != ocekavane.cend(); ++it) {
        const QStringList sloupce = it->first().split(',');
        EXPECT_EQ(radky(*n, it.key(), sloupce), it->mid(1)) << it.key().toStdString();
    }
    // Dropped and new columns, the computed column computed by the new file.
    EXPECT_EQ(SloupecHodnot(*n, "SELECT POPIS_MJ FROM C_MERJEDN WHERE ID IN (901, 902) ORDER BY ID"),
              (QStringList{"ks - kusy", "bal - balení žluťoučké"}));
    EXPECT_FALSE(sloupceTabulky(*n, "C_MERJEDN").contains("STARY_KOD"));
    EXPECT_EQ(JednaHodnota(*n, "SELECT COUNT(*) FROM C_ODRUDY WHERE PORADI IS NOT NULL").toInt(), 0);
    EXPECT_EQ(SloupecHodnot(*n, "SELECT NAZEV_ODRUDA FROM C_ODRUDY WHERE ID IN (901, 902) ORDER BY ID"),
              (QStringList{"Ryzlink rýnský", "Frankovka stará"}));
    // Blobs byte for byte.
    EXPECT_EQ(JednaHodnota(*n, "SELECT OBSAH_REPORT FROM USER_REPORTS WHERE ID = 801").toByteArray(), velky);
    EXPECT_EQ(JednaHodnota(*n, "SELECT OBSAH_REPORT FROM USER_REPORTS WHERE ID = 802").toByteArray(), maly);
    EXPECT_TRUE(JednaHodnota(*n, "SELECT OBSAH_REPORT FROM USER_REPORTS WHERE ID = 803").isNull());
    // Tables not listed are not copied: SYSTEM_INFO keeps the new file's one row.
    EXPECT_EQ(SloupecHodnot(*n, "SELECT VERZE_STRUKTURA FROM SYSTEM_INFO"), QStringList{"19"});
    EXPECT_EQ(JednaHodnota(*n, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('ZRUSENA_TABULKA', 'NEPREVADENA')").toInt(), 0);
    // Generators carried; the one new in 19 keeps its shipped value.
    EXPECT_EQ(generator(*n, "GEN_C_ROLE"), 4711);
    EXPECT_EQ(generator(*n, "GEN_ID_STITEK"), 815);
    EXPECT_EQ(generator(*n, "GEN_ID_SIMPLE_STITEK"), generatorNovy);
    // Triggers and indices active again, forced writes on.
    EXPECT_EQ(JednaHodnota(*n, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$TRIGGER_INACTIVE = 1").toInt(), 0);
    EXPECT_GT(JednaHodnota(*n, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0").toInt(), 10);
    EXPECT_EQ(JednaHodnota(*n, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1").toInt(), 0);
    EXPECT_EQ(JednaHodnota(*n, "SELECT MON$FORCED_WRITES FROM MON$DATABASE").toInt(), 1);
    // The constraints are those of the shipped structure.
    const QString omezeni = "SELECT TRIM(C.RDB$CONSTRAINT_NAME) || ' ' || C.RDB$CONSTRAINT_TYPE || ' ' || TRIM(C.RDB$RELATION_NAME) "
                            "|| ' ' || TRIM(C.RDB$INDEX_NAME) || ' ' || COALESCE(TRIM(R.RDB$CONST_NAME_UQ) || ' ' || "
                            "TRIM(R.RDB$UPDATE_RULE) || ' ' || TRIM(R.RDB$DELETE_RULE), '') || ' ' || "
                            "(SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = C.RDB$INDEX_NAME) "
                            "FROM RDB$RELATION_CONSTRAINTS C LEFT JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = "
                            "C.RDB$CONSTRAINT_NAME WHERE C.RDB$RELATION_NAME NOT STARTING WITH 'RDB$' AND "
                            "C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')";
    {
        auto k = pripojit(data + "KBE19.FDB");
        QStringList dodana = SloupecHodnot(*k, omezeni), prevedena = SloupecHodnot(*n, omezeni);
        dodana.sort();
        prevedena.sort();
        EXPECT_EQ(prevedena, dodana);
        EXPECT_GE(dodana.filter(" FOREIGN KEY ").size(), 3) << dodana.join("\n").toStdString();
    }
    // The foreign keys hold: a row without its head is refused.
    EXPECT_ANY_THROW(Databaze(*n).ProvestPrikaz("INSERT INTO FAKTURA_ROWS (ID, ID_HEAD) VALUES (999999, 999999)"));
    // A trigger works: a new row gets its change stamp.
    {
        Databaze d(*n);
        d.ProvestPrikaz("INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ) VALUES (903, 'l', 'litry')");
    }
    EXPECT_FALSE(JednaHodnota(*n, "SELECT CASOVE_RAZITKO_CREATE FROM C_MERJEDN WHERE ID = 903").isNull());
    n.reset();

    // The old file is kept, whole, under the backup name; the working file is gone.
    EXPECT_EQ(obsahStare(data + "KORBATO_OLD.FDB"), stareRadky);
    EXPECT_FALSE(QFile::exists(data + "KORBATO_NEW.FDB"));

    // The log, in order.
    const QStringList& l = okno.logy;
    auto pozice = [&](const QString& r) { return l.indexOf(r); };
    EXPECT_EQ(l.first(), "Konec zahajující fáze");
    EXPECT_TRUE(l.at(1) == "Zahajení deaktivace triggerů ");
    EXPECT_TRUE(l.at(2).startsWith("Deaktivace ") && l.at(2).endsWith(" triggerů provedena"));
    const QString jednotky = QString("Měrné jednotky,  %1").arg(ocekavane["C_MERJEDN"].size() - 1);
    EXPECT_EQ(pozice("Pole STARY_KOD nebylo v cílové tabulce C_MERJEDN nalezeno") + 1, pozice(jednotky));
    EXPECT_GE(pozice("Pole STARY_KOD nebylo v cílové tabulce C_MERJEDN nalezeno"), 0) << l.join("\n").toStdString();
    EXPECT_GE(pozice("Trasy rozvozu,  0"), 0);
    EXPECT_GE(pozice("Tabulka ZRUSENA_TABULKA nebyla v cílové databázi nalezena"), 0);
    EXPECT_GE(pozice("Tabulka NOVA_TABULKA nebyla v původní databázi nalezena"), 0);
    EXPECT_LT(pozice("Tabulka NOVA_TABULKA nebyla v původní databázi nalezena"), pozice("Konec fáze č.1"));
    EXPECT_GE(pozice("Generátor GEN_C_ROLE nastaven na 4711 "), 0);
    const QStringList konec = l.mid(l.size() - 6);
    EXPECT_EQ(konec.mid(0, 1), QStringList{"Zahajení aktivace triggerů "});
    EXPECT_EQ(konec.mid(2), (QStringList{"Konec fáze č.2", "Převod dat do nové struktury proveden",
                                         "Struktura dat nastavena na verzi 19", "Převod databáze " + stara + " proveden"}));
    EXPECT_TRUE(okno.stav.contains("Převádím Měrné jednotky"));
    EXPECT_TRUE(okno.stav.last().startsWith("Čas operace  ") && okno.stav.last().endsWith(" sec"));
    EXPECT_EQ(okno.posledniRadek.first, okno.posledniRadek.second);

    // Protokol.txt: the header, an empty line, the log, 58 asterisks; a second run appends.
    const QString p1 = protokol();
    EXPECT_TRUE(p1.startsWith("------------------- ")) << p1.left(80).toStdString();
    EXPECT_TRUE(p1.contains("------------------------\r\n\r\nKonec zahajující fáze\r\n"));
    EXPECT_TRUE(p1.endsWith("Převod databáze " + stara + " proveden\r\n" + QString(58, '*') + "\r\n"));
    auto druhy = novyPrevod();
    druhy->CisloSoucasnaStruktura = 19;
    ZaznamPrevodu okno2;
    ASSERT_TRUE(druhy->Spustit(okno2));
    const QString p2 = protokol();
    EXPECT_TRUE(p2.startsWith(p1));
    EXPECT_EQ(p2.count(QString(58, '*')), 2);
    // The backup is now the first converted file; the rows went through twice unchanged.
    auto z = pripojit(data + "KORBATO_OLD.FDB");
    EXPECT_EQ(SloupecHodnot(*z, "SELECT VERZE_STRUKTURA FROM SYSTEM_INFO"), QStringList{"19"});
    auto n2 = pripojit(stara);
    EXPECT_EQ(JednaHodnota(*n2, "SELECT OBSAH_REPORT FROM USER_REPORTS WHERE ID = 801").toByteArray(), velky);
    EXPECT_EQ(generator(*n2, "GEN_C_ROLE"), 4711);
}

// A failure before the swap: the old database keeps its name and content, no
// backup appears, the log is written and ends where the work stopped.
TEST_F(Prevod18, FailureInPhaseOneOrTwoLeavesTheOldDatabase)
{
    struct Pripad {
        const char* nazev;
        std::function<void(Prevod18&)> priprava;
        QString zasahV;            // a point where the test stops the work, empty for a real failure
        const char* posledniRadek; // the last log line the failed run wrote
        bool faze2;
    };
    const Pripad pripady[] = {
        {"a table listed twice (its keys clash)",
         [](Prevod18& t) {
             t.prepsatUpdateXml([](QString& x) {
                 x.replace("</Items>", "<Item><TableName>C_MERJEDN</TableName><TableComment>Znovu</TableComment></Item></Items>");
             });
         },
         {}, "Klíč PK_C_MERJEDN tabulky C_MERJEDN nelze v nové struktuře obnovit", false},
        {"stopped during the rows of a table", {}, "radek:C_MERJEDN", "Pole STARY_KOD nebylo v cílové tabulce C_MERJEDN nalezeno", false},
        {"a generator the new structure lacks",
         [](Prevod18& t) {
             t.sql(t.data + "KORBATO.FDB", "CREATE GENERATOR GEN_ZRUSENY");
             t.sql(t.data + "KORBATO.FDB", "SET GENERATOR GEN_ZRUSENY TO 5");
         },
         {}, nullptr, true},
        {"stopped after phase 2", {}, "faze2", "Konec fáze č.2", true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        SetUp();
        if (p.priprava) p.priprava(*this);
        const QString stara = data + "KORBATO.FDB";
        const QStringList pred = obsahStare(stara);
        ZaznamDialogu dialogy;
        auto prevod = novyPrevod();
        if (!p.zasahV.isEmpty())
            prevod->zasah = [&](const QString& m) {
                if (m == p.zasahV) throw std::runtime_error("zásah testu");
            };
        ZaznamPrevodu okno;
        EXPECT_ANY_THROW(prevod->Spustit(okno));
        EXPECT_EQ(obsahStare(stara), pred);
        EXPECT_FALSE(QFile::exists(data + "KORBATO_OLD.FDB"));
        EXPECT_FALSE(okno.logy.contains("Převod dat do nové struktury proveden"));
        if (p.posledniRadek) EXPECT_EQ(okno.logy.last(), QString::fromUtf8(p.posledniRadek));
        // Phase 2 stops at the failing generator: the triggers stay off and the
        // transfer does not go on.
        EXPECT_EQ(okno.logy.contains("Zahajení aktivace triggerů "), p.zasahV == "faze2");
        if (p.faze2 && p.zasahV.isEmpty()) {
            EXPECT_TRUE(okno.logy.contains("Konec fáze č.1"));
            EXPECT_FALSE(okno.logy.contains("Konec fáze č.2"));
        }
        EXPECT_TRUE(protokol().endsWith(okno.logy.last() + "\r\n" + QString(58, '*') + "\r\n"));
        // The program still works with the old database.
        auto s = pripojit(stara);
        EXPECT_EQ(SloupecHodnot(*s, "SELECT VERZE_STRUKTURA FROM SYSTEM_INFO"), QStringList{"18"});
    }
}

// The keys are dropped for the fill and added again (the catalogue is
// compared above); here they hold: a clashing key and a reference to nothing
// are refused, a deleted head takes its rows with it.
TEST_F(Prevod18, KeysOfTheNewStructureHoldAfterTheTransfer)
{
    ZaznamDialogu dialogy;
    ZaznamPrevodu okno;
    ASSERT_TRUE(novyPrevod()->Spustit(okno));
    auto n = pripojit(data + "KORBATO.FDB");

    Databaze d(*n);
    const qint64 jednotka = JednaHodnota(*n, "SELECT MIN(ID) FROM C_MERJEDN").toLongLong();
    EXPECT_ANY_THROW(d.ProvestPrikaz("INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ) VALUES (:ID, 'x', 'x')", {{"ID", jednotka}}));
    EXPECT_ANY_THROW(d.ProvestPrikaz("INSERT INTO C_ADRESAR_ROWS (ID, ID_HEAD) VALUES (990001, 990001)"));
    // A deleted role takes its rights with it.
    const qint64 role = JednaHodnota(*n, "SELECT FIRST 1 ID_ROLE FROM C_ROLE_PRAVA_SEZNAM").toLongLong();
    ASSERT_GT(role, 0);
    d.ProvestPrikaz("DELETE FROM C_ROLE WHERE ID = :ID", {{"ID", role}});
    EXPECT_EQ(JednaHodnota(*n, "SELECT COUNT(*) FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = :ID", {{"ID", role}}).toLongLong(), 0);
}

class PrevodBezPresunu : public PrevodStruktury {
public:
    using PrevodStruktury::PrevodStruktury;
    bool presunout(const QString& z, const QString& na) override
    {
        if (z.endsWith("KORBATO_NEW.FDB")) return false;
        return PrevodStruktury::presunout(z, na);
    }
};

TEST_F(Prevod18, SwapFailuresKeepTheOldDatabaseUnderItsName)
{
    const QString stara = data + "KORBATO.FDB";
    const QStringList pred = obsahStare(stara);
    {
        // The converted file cannot take the original name: both files stay
        // and the log says where.
        ZaznamDialogu dialogy;
        PrevodBezPresunu prevod(ucet({}), data, aktualizace);
        prevod.CisloSoucasnaStruktura = 18;
        prevod.CisloPozadovanaStruktura = 19;
        ZaznamPrevodu okno;
        EXPECT_FALSE(prevod.Spustit(okno));
        EXPECT_EQ(okno.logy.mid(okno.logy.size() - 2),
                  (QStringList{"Převedená databáze " + data + "KORBATO_NEW.FDB se nepodařila zkopírovat na  " + stara,
                               "Původní databáze zůstává beze změny v souboru " + stara + " (a její kopie v souboru " + data +
                                   "KORBATO_OLD.FDB), převedená databáze je uložena v souboru " + data + "KORBATO_NEW.FDB"}));
        EXPECT_EQ(obsahStare(stara), pred);
        auto n = pripojit(data + "KORBATO_NEW.FDB");
        EXPECT_EQ(SloupecHodnot(*n, "SELECT VERZE_STRUKTURA FROM SYSTEM_INFO"), QStringList{"19"});
        EXPECT_EQ(generator(*n, "GEN_C_ROLE"), 4711);
    }
    struct Pripad {
        const char* nazev;
        std::function<void(Prevod18&)> priprava;
        QString zasahV;
        std::function<void(Prevod18&)> zasah;
        QStringList konec;
        bool staraNaMiste;
    };
    const QString zalozni = data + "KORBATO_OLD.FDB";
    const Pripad pripady[] = {
        {"a backup name that cannot be freed",
         [](Prevod18& t) {
             QFile::remove(t.data + "KORBATO_OLD.FDB");
             QDir().mkpath(t.data + "KORBATO_OLD.FDB/obsah");
         },
         {}, {},
         {"Původní záložní soubor " + zalozni + " se nepodařilo přejmenovat", "Operace převodu se nezdařila. Chybový kod 5"}, true},
        {"the old file gone before the swap", {}, "faze2",
         [](Prevod18& t) { QFile::rename(t.data + "KORBATO.FDB", t.data + "JINAM.FDB"); },
         {"Původní databázi " + stara + " se nepodařilo najít", "Operace převodu se nezdařila. Chybový kod 4"}, false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        if (p.priprava) p.priprava(*this);
        ZaznamDialogu dialogy;
        auto prevod = novyPrevod();
        if (p.zasah)
            prevod->zasah = [&](const QString& m) {
                if (m == p.zasahV) p.zasah(*this);
            };
        ZaznamPrevodu okno;
        EXPECT_FALSE(prevod->Spustit(okno));
        EXPECT_EQ(okno.logy.mid(okno.logy.size() - 2), p.konec);
        EXPECT_EQ(prevod->kodChyby(), p.konec.last().right(1).toInt());
        if (p.staraNaMiste) EXPECT_EQ(obsahStare(stara), pred);
        // With the old database under its name (codes 5, 6) the working file
        // is removed; without it (code 4) the working file holds the only
        // copy of the data and stays.
        EXPECT_EQ(QFile::exists(data + "KORBATO_NEW.FDB"), !p.staraNaMiste);
        EXPECT_EQ(prevod->PopisChybyVymeny().contains(data + "KORBATO_NEW.FDB"), !p.staraNaMiste)
            << prevod->PopisChybyVymeny().toStdString();
        QFile::remove(data + "KORBATO_NEW.FDB");
        QFile::rename(data + "JINAM.FDB", stara);
    }
}

TEST_F(Prevod18, OldDatabaseOfAnEarlierTransferMovesAsideWithItsDate)
{
    // Copies kept by earlier transfers: the one under the kept name and
    // three dated ones. The new transfer keeps the old database, moves the
    // previous copy aside under its date and keeps the three newest dated.
    const QString zalozni = data + "KORBATO_OLD.FDB";
    auto soubor = [](const QString& cesta, const QByteArray& obsah, const QDateTime& cas) {
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
        f.flush();
        f.setFileTime(cas, QFileDevice::FileModificationTime);
    };
    soubor(zalozni, "predchozi", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    soubor(data + "KORBATO_OLD_20210101-000000.FDB", "nejstarsi", QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
    soubor(data + "KORBATO_OLD_20220101-000000.FDB", "2022", QDateTime(QDate(2022, 1, 1), QTime(0, 0)));
    soubor(data + "KORBATO_OLD_20230101-000000.FDB", "2023", QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
    const QStringList stareRadky = obsahStare(data + "KORBATO.FDB");

    ZaznamDialogu dialogy;
    auto prevod = novyPrevod();
    ZaznamPrevodu okno;
    ASSERT_TRUE(prevod->Spustit(okno)) << okno.logy.join("\n").toStdString();
    EXPECT_EQ(obsahStare(zalozni), stareRadky);
    auto obsah = [](const QString& cesta) {
        QFile f(cesta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(chybí)");
    };
    EXPECT_EQ(DatovaneKopie(zalozni), (QStringList{data + "KORBATO_OLD_20240506-070809.FDB",
                                                   data + "KORBATO_OLD_20230101-000000.FDB",
                                                   data + "KORBATO_OLD_20220101-000000.FDB"}));
    EXPECT_EQ(obsah(data + "KORBATO_OLD_20240506-070809.FDB"), "predchozi");
    EXPECT_EQ(obsah(data + "KORBATO_OLD_20230101-000000.FDB"), "2023");
    EXPECT_FALSE(QFile::exists(data + "KORBATO_OLD_20210101-000000.FDB"));
}

TEST_F(Prevod18, UpdateXmlAndPathProblemsStopBeforeAnyWork)
{
    const QString xmlChyba = "Nastal problém při zpracování XML souboru, zkontrolujte zda máte správný soubor ";
    const QString xmlKonec = "Aplikace nemohla načíst XML soubor pro převod dat";
    struct Pripad {
        const char* nazev;
        std::function<void(Prevod18&)> priprava;
        QStringList zpravy;
    };
    const Pripad pripady[] = {
        {"missing", [](Prevod18& t) { QFile::remove(t.aktualizace + "update.xml"); }, {"Požadovaný soubor nelze načíst  ", xmlKonec}},
        {"not XML", [](Prevod18& t) { t.prepsatUpdateXml([](QString& x) { x = "<document><head><Id>"; }); }, {xmlChyba, xmlKonec}},
        {"no original database name",
         [](Prevod18& t) { t.prepsatUpdateXml([](QString& x) { x.replace("<OriginalDatabase>KORBATO.FDB</OriginalDatabase>", ""); }); },
         {xmlChyba, xmlKonec}},
        {"a name outside the data folder",
         [](Prevod18& t) { t.prepsatUpdateXml([](QString& x) { x.replace("<WorkBackDatabase>KORBATO_OLD.FDB", "<WorkBackDatabase>../KORBATO_OLD.FDB"); }); },
         {xmlChyba, xmlKonec}},
        {"no empty database of the new structure",
         [](Prevod18& t) { QFile::remove(t.data + "KBE19.FDB"); }, {"Nelze nastavit cesty k databázím"}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        SetUp();
        p.priprava(*this);
        const QByteArray pred = [&] {
            QFile f(data + "KORBATO.FDB");
            f.open(QIODevice::ReadOnly);
            return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        }();
        ZaznamDialogu dialogy;
        auto prevod = novyPrevod();
        ZaznamPrevodu okno;
        EXPECT_FALSE(prevod->Spustit(okno));
        EXPECT_EQ(dialogy.texty(), p.zpravy);
        EXPECT_TRUE(okno.logy.isEmpty());
        QFile f(data + "KORBATO.FDB");
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), pred);
        EXPECT_FALSE(QFile::exists(data + "KORBATO_NEW.FDB"));
        EXPECT_FALSE(QFile::exists(data + "Protokol.txt"));
    }
}

// The empty database is looked for beside the database, then in the given
// folders in order (the installation's data folder, the update folder).
TEST_F(Prevod18, EmptyDatabaseFromTheInstallationsFolders)
{
    const QString instalace = dir->path() + "/instalace/";
    QDir().mkpath(instalace);
    ASSERT_TRUE(QFile::copy(data + "KBE19.FDB", aktualizace + "KBE19.FDB"));
    ASSERT_TRUE(QFile::rename(data + "KBE19.FDB", instalace + "KBE19.FDB"));
    auto p = novyPrevod();
    p->dalsiSlozkyPrazdneDatabaze = {instalace, aktualizace};
    ASSERT_TRUE(p->NactiXml());
    ASSERT_TRUE(p->NastavCestyDatabazi());
    EXPECT_EQ(p->cestaPrazdna(), instalace + "KBE19.FDB");
    QFile::remove(instalace + "KBE19.FDB");
    ASSERT_TRUE(p->NastavCestyDatabazi());
    EXPECT_EQ(p->cestaPrazdna(), aktualizace + "KBE19.FDB");
}

TEST_F(Prevod18, EmptyDatabaseFromTheUpdateFolder)
{
    ASSERT_TRUE(QFile::rename(data + "KBE19.FDB", aktualizace + "KBE19.FDB"));
    auto prevod = novyPrevod();
    ZaznamDialogu dialogy;
    ZaznamPrevodu okno;
    ASSERT_TRUE(prevod->Spustit(okno));
    EXPECT_EQ(prevod->cestaPrazdna(), aktualizace + "KBE19.FDB");
    EXPECT_TRUE(QFile::exists(aktualizace + "KBE19.FDB"));
    auto n = pripojit(data + "KORBATO.FDB");
    EXPECT_EQ(SloupecHodnot(*n, "SELECT VERZE_STRUKTURA FROM SYSTEM_INFO"), QStringList{"19"});
}

TEST(PrevodStrukturyText, ElapsedTimeFormat)
{
    const std::pair<double, const char*> pripady[] = {
        {0, "Čas operace  0.00 sec"},
        {3.456, "Čas operace  3.46 sec"},
        {999.999, "Čas operace  1 000.00 sec"},
        {1234567.891, "Čas operace  1 234 567.89 sec"},
    };
    for (const auto& [s, text] : pripady) EXPECT_EQ(TextCasuOperace(s), QString::fromUtf8(text)) << s;
}

TEST(PrevodStrukturyText, DataFolderOfEachConnectionMode)
{
    const Slozky slozky("/opt/korbato/BIN/");
    struct Pripad {
        int net;
        QString cesta, slozka;
        bool chyba;
    };
    const Pripad pripady[] = {
        {0, "N/A", "/opt/korbato/DATA/", false},
        {1, "/srv/vino", "/srv/vino/", false},
        {2, "/srv/vino/KORBATO.FDB", "/srv/vino/", false},
        {2, "server:/srv/vino/KORBATO.FDB", "", true},
        {2, "192.168.1.5/3050:C:\\DATA\\KORBATO.FDB", "", true},
    };
    for (const Pripad& p : pripady) {
        TDatabaseNetInfo info;
        info.PouzivatNetIndex = p.net;
        info.DatabasePath = p.cesta;
        QString chyba;
        EXPECT_EQ(SlozkaDatPrevodu(info, slozky, &chyba), p.slozka) << p.cesta.toStdString();
        EXPECT_EQ(chyba.contains("na počítači s databázovým serverem"), p.chyba) << chyba.toStdString();
        if (p.chyba) EXPECT_TRUE(chyba.contains(p.cesta));
    }
}

// The start-up offers the transfer of a structure-18 database; after it the
// program ends, and the next start works on the converted database.
TEST_F(Prevod18, TheProgramStartsOnTheConvertedDatabase)
{
    // The installation: BIN/ beside DATA/ and Update/.
    const QString bin = dir->path() + "/BIN/";
    QDir().mkpath(bin);
    {
        QFile ini(bin + "param.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[DATABASE]\nNET=1\nPATH=%1\n").arg(data).toUtf8());
    }
    VyjimkaLog log(dir->path() + "/XML/");
    nastavVyjimkaLog(&log);
    // A firm that has entered its identity.
    sql(data + "KORBATO.FDB", "UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství U Sklepa' WHERE ID = 1");

    struct Okno : RozhraniStartu {
        TDM1* dm = nullptr;
        QStringList prevody;
        QMap<int, QString> panely;
        short prihlasit(T_UserInfo& u) override
        {
            return OverUzivatele(dm->db(), "admin", "korbato", NastaveniPrihlaseni{}, u) == OvereniPlatne ? 1 : 3;
        }
        void nastavPanel(int p, const QString& t) override { panely[p] = t; }
        bool otevritPrevod(short s, short p) override
        {
            prevody << QString("%1->%2").arg(s).arg(p);
            auto prevod = PripravitPrevod(*dm, s, p);
            if (!prevod) return false;
            dm->odpojit(false);
            ZaznamPrevodu z;
            return prevod->Spustit(z);
        }
    };
    const QString otazka = "Aktuální verze databáze je č. 18 , požadovaná  je č. 19 \r\n\r\n    Zahájit převod dat do nové struktury databáze?";
    {
        ZaznamDialogu dialogy;
        dialogy.odpovedi = {Odpoved::Ano};
        TDM1 dm{Slozky(bin)};
        Okno okno;
        okno.dm = &dm;
        TNastaveniStitku stitky;
        EXPECT_EQ(SpustitStart(dm, okno, stitky), VysledekStartu::UkoncitIhned);
        EXPECT_EQ(okno.prevody, QStringList{"18->19"});
        EXPECT_EQ(dialogy.texty(),
                  (QStringList{otazka, "Po převodu dat do nové verze se aplikace sama ukončí. Je nutné ji opětovně spustit"}));
        EXPECT_FALSE(dm.jePripojeno());
    }
    {
        ZaznamDialogu dialogy;
        TDM1 dm{Slozky(bin)};
        Okno okno;
        okno.dm = &dm;
        TNastaveniStitku stitky;
        EXPECT_EQ(SpustitStart(dm, okno, stitky), VysledekStartu::Pracovat) << dialogy.texty().join("|").toStdString();
        EXPECT_TRUE(okno.prevody.isEmpty());
        EXPECT_EQ(okno.panely[4], " Systémové číselníky naplněny");
        EXPECT_EQ(dm.SystemInfo().VerzeDatabaze, 19);
        EXPECT_EQ(JednaHodnota(dm.db().spojeni(), "SELECT COUNT(*) FROM C_MERJEDN WHERE ID IN (901, 902)").toInt(), 2);
    }
    EXPECT_TRUE(QFile::exists(data + "KORBATO_OLD.FDB"));
    nastavVyjimkaLog(nullptr);
}

// A database on a server cannot be transferred from a workstation: the
// program says so and ends, nothing is touched.
TEST(PrevodStrukturyServer, ServerPathIsRefused)
{
    TestProgram prostredi;
    prostredi.zapsatParamIni("[DATABASE]\nNET=2\nPATH=server:/srv/vino/KORBATO.FDB\n");
    TDM1 dm{Slozky(prostredi.slozka)};
    dm.netInfo = NacistDatabaseNetInfo(dm.paramIni());
    ZaznamDialogu dialogy;
    EXPECT_EQ(PripravitPrevod(dm, 18, 19), nullptr);
    ASSERT_EQ(dialogy.texty().size(), 1);
    EXPECT_TRUE(dialogy.texty().first().startsWith(
        "Převod dat do nové struktury nelze provést s databází na serveru (server:/srv/vino/KORBATO.FDB)."));
}

// The row copy of the database layer: values and nulls arrive unchanged, a
// column of another type is converted by the database, and every interface
// it takes is released, also when the insert cannot be prepared.
TEST(PrenosRadku, CopiesRowsAndReleasesWhatItTakes)
{
    TestDb zdrojDb, cilDb;
    const fb::PocetRozhrani pred = fb::zivaRozhrani();
    {
        auto zdroj = zdrojDb.pripojit();
        auto cil = cilDb.pripojit();
        Databaze(*zdroj).ProvestPrikaz("INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ, TAG) VALUES (991, NULL, 'hektolitry ž', 7)");
        Databaze(*cil).ProvestPrikaz("DELETE FROM C_MERJEDN");
        const QStringList ocekavane = radky(*zdroj, "C_MERJEDN", {"ID", "KOD_MJ", "NAZEV_MJ", "TAG"});
        fb::Transakce trZ(*zdroj, fb::Transakce::Druh::Cteni);
        fb::Transakce trC(*cil, fb::Transakce::Druh::Zapis);
        {
            fb::PrenosRadku p(trC, "INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ, TAG) VALUES (:ID, :KOD_MJ, :NAZEV_MJ, :TAG)");
            // TAG travels from a text column into an integer one.
            qint64 posledni = 0;
            EXPECT_EQ(p.prenest(trZ, "SELECT ID, KOD_MJ, NAZEV_MJ, CAST(TAG AS VARCHAR(10)) FROM C_MERJEDN",
                                [&](qint64 n) { posledni = n; }),
                      ocekavane.size());
            EXPECT_EQ(posledni, ocekavane.size());
        }
        trC.commit();
        EXPECT_EQ(radky(*cil, "C_MERJEDN", {"ID", "KOD_MJ", "NAZEV_MJ", "TAG"}), ocekavane);
        EXPECT_TRUE(ocekavane.contains("991|<null>|hektolitry ž|7"));
        EXPECT_THROW(fb::PrenosRadku(trC, "INSERT INTO NEEXISTUJE (ID) VALUES (:ID)"), fb::ChybaDatabaze);
        trC.rollbackKdyzAktivni();
        trZ.rollbackKdyzAktivni();
    }
    const fb::PocetRozhrani po = fb::zivaRozhrani();
    EXPECT_EQ(po.spojeni, pred.spojeni);
    EXPECT_EQ(po.transakce, pred.transakce);
    EXPECT_EQ(po.prikazy, pred.prikazy);
    EXPECT_EQ(po.kurzory, pred.kurzory);
}

} // namespace

// The transaction that fills the new database keeps no undo log of its rows;
// a statement that fails is still undone on its own and the rows before it
// stay. Any other transaction keeps its undo log.
// Rows without blobs are read on a second thread in blocks: many blocks
// arrive whole and in order, and a failure on either side mid-way stops both
// sides and releases everything (no hang, no leaked cursor).
TEST(PrenosRadku, ManyRowsInBlocksAndFailuresMidWay)
{
    struct Pripad {
        const char* nazev;
        qint64 kolizniId;     // a key the target already holds, 0 for none
        qint64 chybaVRadku;   // the progress callback throws here, 0 for never
    };
    const Pripad pripady[] = {
        {"all rows", 0, 0},
        {"a key clash in the fifth block", 1300, 0},
        {"the caller stops in the third block", 0, 700},
    };
    TestDb zdrojDb;
    auto zdroj = zdrojDb.pripojit();
    Databaze(*zdroj).ProvestPrikaz(
        "INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ) WITH RECURSIVE A AS (SELECT 0 AS N FROM RDB$DATABASE "
        "UNION ALL SELECT N + 1 FROM A WHERE N < 49), B AS (SELECT 0 AS N FROM RDB$DATABASE UNION ALL "
        "SELECT N + 1 FROM B WHERE N < 39) SELECT 1000 + B.N * 50 + A.N, 'k' || (B.N * 50 + A.N), "
        "'jednotka ' || (B.N * 50 + A.N) FROM B CROSS JOIN A");
    const QStringList ocekavane = radky(*zdroj, "C_MERJEDN", {"ID", "KOD_MJ", "NAZEV_MJ"});
    ASSERT_GT(ocekavane.size(), 2000);
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        TestDb cilDb;
        const fb::PocetRozhrani pred = fb::zivaRozhrani();
        {
            auto cil = cilDb.pripojit();
            Databaze(*cil).ProvestPrikaz("DELETE FROM C_MERJEDN");
            if (p.kolizniId)
                Databaze(*cil).ProvestPrikaz("INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ) VALUES (:ID, 'x', 'x')",
                                             {{"ID", p.kolizniId}});
            fb::Transakce trZ(*zdroj, fb::Transakce::Druh::Cteni);
            fb::Transakce trC(*cil, fb::Transakce::Druh::Zapis);
            {
                fb::PrenosRadku prenos(trC, "INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ) VALUES (:ID, :KOD_MJ, :NAZEV_MJ)");
                qint64 posledni = 0;
                auto kopie = [&] {
                    return prenos.prenest(trZ, "SELECT ID, KOD_MJ, NAZEV_MJ FROM C_MERJEDN ORDER BY ID", [&](qint64 n) {
                        posledni = n;
                        if (n == p.chybaVRadku) throw std::runtime_error("stop");
                    });
                };
                if (p.kolizniId || p.chybaVRadku) {
                    EXPECT_ANY_THROW(kopie());
                    EXPECT_LT(posledni, ocekavane.size());
                } else {
                    EXPECT_EQ(kopie(), ocekavane.size());
                    EXPECT_EQ(posledni, ocekavane.size());
                }
            }
            if (!p.kolizniId && !p.chybaVRadku) {
                trC.commit();
                EXPECT_EQ(radky(*cil, "C_MERJEDN", {"ID", "KOD_MJ", "NAZEV_MJ"}), ocekavane);
            }
            trC.rollbackKdyzAktivni();
            trZ.rollbackKdyzAktivni();
        }
        const fb::PocetRozhrani po = fb::zivaRozhrani();
        EXPECT_EQ(po.prikazy, pred.prikazy);
        EXPECT_EQ(po.kurzory, pred.kurzory);
    }
}

TEST(PrenosRadku, FillingTransactionKeepsNoUndoLog)
{
    TestDb staraDb, novaDb;
    fb::ParametryPripojeni ucet = novaDb.parametry();
    TDMStruct dm(ucet);
    dm.otevrit(staraDb.cesta(), novaDb.cesta());
    const QString undo = QStringLiteral(
        "SELECT MON$AUTO_UNDO FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION");
    struct Pripad {
        const char* jmeno;
        fb::Transakce& tr;
        int autoUndo;
    } pripady[] = {{"fill", dm.IBTransactionDest(), 0}, {"source", dm.IBTransactionSource(), 1}};
    for (const Pripad& p : pripady) {
        fb::Prikaz q(p.tr, undo);
        q.provest();
        EXPECT_EQ(q.hodnota(0).toInt(), p.autoUndo) << p.jmeno;
    }
    fb::Transakce& cil = dm.IBTransactionDest();
    {
        fb::Prikaz q(cil, QStringLiteral("DELETE FROM C_MERJEDN"));
        q.provest();
    }
    const QString insert = QStringLiteral("INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ) VALUES (%1, 'x%1', 'n')");
    for (int id : {881, 882}) {
        fb::Prikaz q(cil, insert.arg(id));
        q.provest();
    }
    {
        fb::Prikaz q(cil, insert.arg(882));
        EXPECT_THROW(q.provest(), fb::ChybaDatabaze);
    }
    cil.commit();
    dm.zavrit();
    auto s = novaDb.pripojit();
    EXPECT_EQ(SloupecHodnot(*s, "SELECT ID FROM C_MERJEDN ORDER BY ID"), (QStringList{"881", "882"}));
}

// A table the structure creates but the shipped update.xml does not name is
// left behind by the next structure transfer: its rows are lost. Only the
// tables whose one row belongs to the database itself stay out.
TEST(PrevodStrukturyUpdateXml, EveryTableOfTheStructureIsTransferred)
{
    const QSet<QString> vlastniRadekDatabaze{QStringLiteral("SYSTEM_INFO"), QStringLiteral("ZALOHA_STAV")};
    const QString update = QFileInfo(vzorovaDatabaze()).absoluteDir().absoluteFilePath(QStringLiteral("../Update/update.xml"));
    rInfoXMLHead h;
    TSeznamTabulek seznam;
    ASSERT_EQ(NacistUpdateXml(update, h, seznam), NacteniXml::Ok) << update.toStdString();
    QSet<QString> uvedene;
    for (const rInfo_Tabulka& t : seznam) uvedene.insert(t.NAZEV.trimmed().toUpper());

    TestDb db;
    auto s = db.pripojit();
    QStringList chybi;
    for (const QString& t : SloupecHodnot(*s, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                              "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"))
        if (!uvedene.contains(t) && !vlastniRadekDatabaze.contains(t)) chybi << t;
    EXPECT_EQ(chybi, QStringList{});
}
