// A database built before the invoice head's customer and final-recipient
// columns were widened: the copy of the shipped database is turned back into
// that structure (the columns, their views and the save procedure as they
// were), then the step the program runs when it opens a database brings it to
// the shipped widths without losing a stored value.

#include "TestDb.h"
#include "data/Databaze.h"
#include "data/Katalog.h"
#include "documents/FakturaVydana.h"
#include "maintenance/SirkaSloupcu.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using fb::Prikaz;
using fb::Transakce;

namespace {

const QString kDbSql = QStringLiteral(KORBATO_DB_SQL "/");

QString soubor(const QString& cesta)
{
    QFile f(kDbSql + cesta);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + cesta).toStdString());
    return QString::fromUtf8(f.readAll());
}

// One statement of a shipped script, from its first words up to its end.
QString prikaz(const QString& cesta, const QString& zacatek, const QString& konec)
{
    const QString text = soubor(cesta);
    const qsizetype od = text.indexOf(zacatek);
    const qsizetype po = text.indexOf(konec, od);
    if (od < 0 || po < 0) throw std::runtime_error(("no statement " + zacatek).toStdString());
    return text.mid(od, po - od + konec.size());
}

// A statement of the scripts as it is (its ":NAME" variables are not
// parameters of the program's statement layer).
void provest(fb::Spojeni& s, const QString& sql)
{
    Transakce tr(s, Transakce::Druh::Zapis);
    Prikaz(tr, QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT %1; END").arg(fb::textovyLiteral(sql))).provest();
    tr.commit();
}

// The widths the columns had before.
struct Puvodni {
    const char* sloupec;
    int delka;
};
const Puvodni kPuvodni[] = {
    {"ODBERATEL_IC", 10}, {"ODBERATEL_DIC", 10}, {"ODBERATEL_ULICE", 40}, {"ODBERATEL_OBEC", 40}, {"ODBERATEL_EMAIL", 40},
    {"PRIJEMCE_IC", 10},  {"PRIJEMCE_DIC", 10},  {"PRIJEMCE_ULICE", 40},  {"PRIJEMCE_OBEC", 40},  {"PRIJEMCE_EMAIL", 40},
};

// name type(length,scale) domain of every parameter of the save procedure.
QStringList parametry(fb::Spojeni& s)
{
    return SloupecHodnot(s, "SELECT TRIM(P.RDB$PARAMETER_NAME) || ' ' || F.RDB$FIELD_TYPE || '(' || "
                            "COALESCE(F.RDB$CHARACTER_LENGTH, 0) || ',' || COALESCE(F.RDB$FIELD_SCALE, 0) || ') ' || "
                            "IIF(P.RDB$FIELD_SOURCE STARTING WITH 'RDB$', '', TRIM(P.RDB$FIELD_SOURCE)) "
                            "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                            "WHERE P.RDB$PROCEDURE_NAME = 'FAKTURA_HEAD_IU' ORDER BY P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER");
}

int delkaSloupce(fb::Spojeni& s, const char* relace, const char* sloupec)
{
    return JednaHodnota(s, "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                           "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = :R AND R.RDB$FIELD_NAME = :S",
                        {{"R", QString(relace)}, {"S", QString(sloupec)}})
        .toInt();
}

int delkaParametru(fb::Spojeni& s, const char* parametr)
{
    return JednaHodnota(s, "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F "
                           "ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE WHERE P.RDB$PROCEDURE_NAME = 'FAKTURA_HEAD_IU' "
                           "AND P.RDB$PARAMETER_NAME = :P",
                        {{"P", QString(parametr)}})
        .toInt();
}

class StaraStruktura : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
        parametryNove = parametry(*spojeni);
        zdrojProcedury = JednaHodnota(*spojeni, "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = "
                                                "'FAKTURA_HEAD_IU'").toString();

        // The objects over the columns go, the columns come back narrow at
        // their old places, the objects return as they were built then.
        provest(*spojeni, "DROP VIEW VIEW_DODLIST_HEAD");
        provest(*spojeni, "DROP VIEW VIEW_FAKTURA_HEAD");
        provest(*spojeni, "DROP PROCEDURE FAKTURA_HEAD_IU");
        QString procedura = prikaz("30_invoices/procedures.sql", "CREATE OR ALTER PROCEDURE FAKTURA_HEAD_IU", "END^");
        procedura.chop(1);
        for (const Puvodni& p : kPuvodni) {
            const int pozice = JednaHodnota(*spojeni, "SELECT RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS WHERE "
                                                      "RDB$RELATION_NAME = 'FAKTURA_HEAD' AND RDB$FIELD_NAME = :S",
                                            {{"S", QString(p.sloupec)}})
                                   .toInt();
            provest(*spojeni, QStringLiteral("ALTER TABLE FAKTURA_HEAD DROP %1").arg(p.sloupec));
            provest(*spojeni, QStringLiteral("ALTER TABLE FAKTURA_HEAD ADD %1 VARCHAR(%2)").arg(p.sloupec).arg(p.delka));
            provest(*spojeni, QStringLiteral("ALTER TABLE FAKTURA_HEAD ALTER %1 POSITION %2").arg(p.sloupec).arg(pozice + 1));
            const QRegularExpression typ(QStringLiteral("(\\b%1\\s+VARCHAR\\()\\d+\\)").arg(p.sloupec));
            ASSERT_TRUE(typ.match(procedura).hasMatch()) << p.sloupec;
            procedura.replace(typ, QStringLiteral("\\1%1)").arg(p.delka));
        }
        provest(*spojeni, procedura);
        provest(*spojeni, prikaz("30_invoices/views.sql", "CREATE VIEW VIEW_FAKTURA_HEAD", ";").chopped(1));
        provest(*spojeni, prikaz("40_documents/views.sql", "CREATE VIEW VIEW_DODLIST_HEAD", ";").chopped(1));

        db->ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, CISLO_FAKTURA, VAR_SYMBOL, DATUM_VYSTAVENI, DATUM_SPLATNOST, "
                          "ODBERATEL_NAZEV, ODBERATEL_ULICE, ODBERATEL_OBEC, ODBERATEL_IC, ODBERATEL_DIC, PRIJEMCE_OBEC) "
                          "VALUES (1, 'FV00001', '00001', '2024-03-05', '2024-03-19', :N, :U, 'Brno', '04512387', "
                          "'CZ04512387', 'Mikulov')",
                          {{"N", QStringLiteral("Vinotéka U Tří korunek s.r.o.")}, {"U", QStringLiteral("Náměstí Svobody 15")}});
    }

    // A new invoice with the customer as the address book holds them.
    void ulozitFakturu(int id, const QString& dic, const QString& ulice)
    {
        MemTable h = MemTable::proTabulku(kTabulkaFakturaHead);
        h.otevrit();
        h.pridat();
        h.nastavit("ID", id);
        h.nastavit("CISLO_FAKTURA", QStringLiteral("FV%1").arg(id, 5, 10, QLatin1Char('0')));
        h.nastavit("VAR_SYMBOL", QString::number(id));
        h.nastavit("DATUM_VYSTAVENI", QDate(2024, 3, 5));
        h.nastavit("DATUM_SPLATNOST", QDate(2024, 3, 19));
        TInfoAdresar a;
        a.ID = 7;
        a.ObchodniJmeno = QStringLiteral("Vinný sklep Pod Svatým kopečkem");
        a.Ulice = ulice;
        a.Obec = QStringLiteral("Mikulov");
        a.DIC = dic;
        a.IC = QStringLiteral("71031927");
        NastavitOdberatele(h, a);
        h.ulozit();
        MemTable r = MemTable::proTabulku(kTabulkaFakturaRows);
        r.otevrit();
        UlozitFakturu(*db, h, r);
    }

    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
    QStringList parametryNove;
    QString zdrojProcedury;
};

const QString kDic = QStringLiteral("CZ7103192745");
// Sixty characters, as long as the address book's street.
const QString kUlice = QStringLiteral("Náměstí Svobody a Rudé armády, areál vinařského družstva 123");

TEST_F(StaraStruktura, OpeningWidensTheColumnsTheViewsAndTheSaveProcedure)
{
    ASSERT_EQ(kUlice.size(), 60);
    // The old structure as a database built before has it: the address
    // book's values do not fit.
    EXPECT_EQ(delkaSloupce(*spojeni, "FAKTURA_HEAD", "ODBERATEL_DIC"), 10);
    EXPECT_EQ(delkaSloupce(*spojeni, "VIEW_DODLIST_HEAD", "ODBERATEL_ULICE"), 40);
    EXPECT_EQ(delkaParametru(*spojeni, "PRIJEMCE_EMAIL"), 40);
    EXPECT_THROW(ulozitFakturu(2, kDic, kUlice), fb::ChybaDatabaze);
    EXPECT_EQ(JednaHodnota(*spojeni, "SELECT COUNT(*) FROM FAKTURA_HEAD").toInt(), 1);

    // The views were read by this attachment before (their old record layout
    // is in its cache).
    EXPECT_EQ(JednaHodnota(*spojeni, "SELECT COUNT(*) FROM VIEW_DODLIST_HEAD").toInt(), 1);
    const QStringList zmeny = RozsiritSloupceFaktur(*spojeni);
    EXPECT_EQ(zmeny.size(), 22) << zmeny.join("\n").toStdString();
    EXPECT_TRUE(zmeny.contains(QStringLiteral("pohled VIEW_FAKTURA_HEAD")) && zmeny.contains(QStringLiteral("pohled VIEW_DODLIST_HEAD")))
        << zmeny.join("\n").toStdString();
    EXPECT_TRUE(zmeny.contains(QStringLiteral("FAKTURA_HEAD.ODBERATEL_DIC 10 → 20"))) << zmeny.join("\n").toStdString();
    EXPECT_TRUE(zmeny.contains(QStringLiteral("FAKTURA_HEAD_IU(PRIJEMCE_ULICE) 40 → 60"))) << zmeny.join("\n").toStdString();

    // Every column, both views and the procedure now have the shipped widths;
    // the procedure's other parameters and its body are as they were.
    for (const SirsiSloupec& s : SirsiSloupceFaktur()) {
        const QByteArray sloupec = s.sloupec.toLatin1();
        for (const char* relace : {"FAKTURA_HEAD", "VIEW_FAKTURA_HEAD", "VIEW_DODLIST_HEAD"})
            EXPECT_EQ(delkaSloupce(*spojeni, relace, sloupec.constData()), s.delka) << relace << "." << sloupec.constData();
        EXPECT_EQ(delkaParametru(*spojeni, sloupec.constData()), s.delka) << sloupec.constData();
    }
    EXPECT_EQ(parametry(*spojeni), parametryNove);
    EXPECT_EQ(JednaHodnota(*spojeni, "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = "
                                     "'FAKTURA_HEAD_IU'").toString(),
              zdrojProcedury);
    for (const DefinicePole& p : Katalog::tabulka(kTabulkaFakturaHead).pole)
        if (p.typ == TypPole::Text)
            EXPECT_EQ(delkaParametru(*spojeni, p.nazev), p.velikost) << p.nazev;

    // The stored invoice is unchanged, the new one keeps the whole values.
    EXPECT_EQ(JednaHodnota(*spojeni, "SELECT ODBERATEL_DIC || '|' || ODBERATEL_ULICE || '|' || PRIJEMCE_OBEC FROM "
                                     "VIEW_FAKTURA_HEAD WHERE ID = 1").toString(),
              QStringLiteral("CZ04512387|Náměstí Svobody 15|Mikulov"));
    ulozitFakturu(2, kDic, kUlice);
    EXPECT_EQ(JednaHodnota(*spojeni, "SELECT ODBERATEL_DIC FROM VIEW_FAKTURA_HEAD WHERE ID = 2").toString(), kDic);
    EXPECT_EQ(JednaHodnota(*spojeni, "SELECT ODBERATEL_ULICE FROM VIEW_DODLIST_HEAD WHERE ID = 2").toString(), kUlice);

    // The next opening finds nothing to do.
    EXPECT_TRUE(RozsiritSloupceFaktur(*spojeni).isEmpty());
}

TEST(SirkaSloupcu, TheShippedDatabaseNeedsNothing)
{
    TestDb testDb;
    auto spojeni = testDb.pripojit();
    EXPECT_TRUE(RozsiritSloupceFaktur(*spojeni).isEmpty());
    for (const SirsiSloupec& s : SirsiSloupceFaktur()) {
        const DefinicePole* p = nullptr;
        for (const DefinicePole& d : Katalog::tabulka(kTabulkaFakturaHead).pole)
            if (s.sloupec == QLatin1String(d.nazev)) p = &d;
        ASSERT_NE(p, nullptr) << s.sloupec.toStdString();
        EXPECT_EQ(p->velikost, s.delka) << s.sloupec.toStdString();
    }
}

} // namespace
