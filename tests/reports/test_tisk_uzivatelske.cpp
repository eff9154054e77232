// Templates stored in USER_REPORTS and SQL reports, on a real database copy.

#include "TestDb.h"
#include "test_tisk_zaznam.h"
#include "session/Dialogs.h"
#include "data/Databaze.h"
#include "reports/UzivatelskeSestavy.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class Uzivatelske : public ProstrediTisku {
protected:

    QByteArray fixture(const char* jmeno)
    {
        QFile f(QStringLiteral(KORBATO_FIXTURES "/sablony_tisk/") + QLatin1String(jmeno));
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture");
        return f.readAll();
    }

};

// ---------------------------------------------------------------- stored templates

TEST_F(Uzivatelske, ATemplateGoesIntoTheDatabaseAndComesBackUnchanged)
{
    // Bytes of every value, not only text.
    QByteArray binarni;
    for (int i = 0; i < 3000; ++i) binarni.append(char(i % 256));
    rUserReportUdaje u{7, "Etikety láhve", "pro archy A4"};
    UlozitObsahSablony(*databaze, u, binarni, 3);
    EXPECT_EQ(jedna("SELECT ID_CREATOR FROM USER_REPORTS WHERE ID = 7").toInt(), 3);
    EXPECT_EQ(jedna("SELECT ID_VLASTNIK FROM USER_REPORTS WHERE ID = 7").toInt(), 3);

    rUserReportUdaje nactenyZaznam{7, {}, {}};
    EXPECT_EQ(NacistObsahSablony(*databaze, nactenyZaznam), binarni);
    EXPECT_EQ(nactenyZaznam.ReportName, "Etikety láhve");
    EXPECT_EQ(nactenyZaznam.ReportPoznamka, "pro archy A4");

    // A second save replaces the content and keeps the creator.
    const QByteArray sablona = fixture("jeden_dataset.fr3");
    UlozitObsahSablony(*databaze, {7, "Etikety láhve", "nová"}, sablona, 4);
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM USER_REPORTS").toInt(), 1);
    EXPECT_EQ(jedna("SELECT ID_CREATOR FROM USER_REPORTS WHERE ID = 7").toInt(), 3);
    EXPECT_EQ(jedna("SELECT ID_ZMENIL FROM USER_REPORTS WHERE ID = 7").toInt(), 4);

    sestavy::Sestava s;
    rUserReportUdaje doSestavy{7, {}, {}};
    EXPECT_TRUE(NacistUzivatelskouSablonu(*databaze, doSestavy, s));
    EXPECT_TRUE(s.jeNacteno());
    EXPECT_EQ(s.jmenoSouboru(), "Id 7 Etikety láhve");
    EXPECT_EQ(doSestavy.ReportPoznamka, "nová");
}

TEST_F(Uzivatelske, AMissingOrEmptyTemplateLeavesTheStreamEmpty)
{
    databaze->ProvestPrikaz("INSERT INTO USER_REPORTS (ID, NAZEV_REPORT) VALUES (8, 'Bez obsahu')");
    for (int id : {8, 999}) {
        SCOPED_TRACE(id);
        rUserReportUdaje u{id, "puvodni", "puvodni"};
        EXPECT_TRUE(NacistObsahSablony(*databaze, u).isEmpty());
        sestavy::Sestava s;
        EXPECT_FALSE(NacistUzivatelskouSablonu(*databaze, u, s));
        EXPECT_FALSE(s.jeNacteno());
    }
}

TEST_F(Uzivatelske, TheDesignersSaveAsksFirst)
{
    sestavy::Sestava s;
    s.nacistZDat(fixture("jeden_dataset.fr3"));
    ZaznamDialogu dialogy;
    dialogy.odpovedi = {Odpoved::Ne, Odpoved::Ano};
    EXPECT_FALSE(UlozitSablonuDoDatabaze(*databaze, {9, "Sada", ""}, s, 1));
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM USER_REPORTS").toInt(), 0);
    EXPECT_TRUE(UlozitSablonuDoDatabaze(*databaze, {9, "Sada", ""}, s, 1));
    ASSERT_EQ(dialogy.texty(), QStringList(2, "Opravdu uložit změny v tiskové sestavě  do databáze ?"));
    rUserReportUdaje u{9, {}, {}};
    sestavy::Sestava zpet;
    ASSERT_TRUE(NacistUzivatelskouSablonu(*databaze, u, zpet));
    EXPECT_EQ(zpet.ulozitDoDat(), s.ulozitDoDat());
}

// ---------------------------------------------------------------- SQL reports

TEST(SqlTextUzivatelskeSestavy, PartsJoinIntoOneLine)
{
    struct Pripad {
        QString select, where, group, order, sql;
    };
    const Pripad pripady[] = {
        {"SELECT ID,\r\n  NAZEV_SKLAD\r\nFROM C_SKLADY", "WHERE\tID > 1", "", "ORDER BY\nID",
         "SELECT ID,    NAZEV_SKLAD  FROM C_SKLADY WHERE ID > 1  ORDER BY ID"},
        {"SELECT * FROM C_SKLADY", "", "", "", "SELECT * FROM C_SKLADY   "},
        {"SELECT ID_SKUPINA, COUNT(*) FROM C_ZBOZI", "", "GROUP BY ID_SKUPINA", "",
         "SELECT ID_SKUPINA, COUNT(*) FROM C_ZBOZI  GROUP BY ID_SKUPINA "},
    };
    for (const Pripad& p : pripady)
        EXPECT_EQ(SqlTextUzivatelskeSestavy(p.select, p.where, p.group, p.order), p.sql) << p.sql.toStdString();
}

TEST_F(Uzivatelske, AnSqlReportRunsItsQueryUnderItsTemplate)
{
    pripravitSablonu(sestavy, "USER/sklady.fr3", "jeden_dataset.fr3");
    databaze->ProvestPrikaz("INSERT INTO C_SKLADY (ID, NAZEV_SKLAD) VALUES (1, 'Hlavní')");
    databaze->ProvestPrikaz(
        "INSERT INTO C_SEZNAM_SESTAV_USER (ID, REPORT_NAME, REPORT_FILENAME, SQL_TEXT_SELECT, SQL_TEXT_WHERE, "
        "SQL_TEXT_ORDERBY) VALUES (4, 'Sklady', '  USER\\sklady.fr3 ', :S, :W, 'ORDER BY\r\nID')",
        {{"S", "SELECT ID,\r\n\tNAZEV_SKLAD\r\nFROM C_SKLADY"}, {"W", "WHERE ID >= 1"}});
    behy.pdf = slozka.path() + "/sklady.pdf";
    TiskUzivatelskeSestavy(NacistUzivatelskouSestavu(*databaze, 4), k);
    EXPECT_EQ(nactene, QStringList(sestavy + "USER/sklady.fr3"));
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].datasety, QStringList("TiskZdroj"));
    EXPECT_EQ(behy.behy[0].nazev, "Korbato 2019");
    EXPECT_EQ(behy.behy[0].stran, 1);
    EXPECT_THROW(NacistUzivatelskouSestavu(*databaze, 5), std::runtime_error);
}

TEST_F(Uzivatelske, AFaultyQueryFailsBeforeTheTemplateIsLoaded)
{
    pripravitSablonu(sestavy, "sklady.fr3", "jeden_dataset.fr3");
    UzivatelskaSestava u;
    u.ReportFilename = "sklady.fr3";
    u.SqlSelect = "SELECT NEEXISTUJE FROM C_SKLADY";
    EXPECT_THROW(TiskUzivatelskeSestavy(u, k), fb::ChybaDatabaze);
    EXPECT_TRUE(nactene.isEmpty());
    EXPECT_TRUE(behy.behy.empty());
}

TEST_F(Uzivatelske, AQueryCannotChangeData)
{
    // The query runs on a read-only transaction: a report that would write
    // fails with the database's error and the data stay as they were.
    pripravitSablonu(sestavy, "sklady.fr3", "jeden_dataset.fr3");
    databaze->ProvestPrikaz("INSERT INTO C_SKLADY (ID, NAZEV_SKLAD) VALUES (1, 'Hlavní')");
    UzivatelskaSestava u;
    u.ReportFilename = "sklady.fr3";
    u.SqlSelect = "EXECUTE BLOCK RETURNS (ID INTEGER) AS BEGIN DELETE FROM C_SKLADY; ID = 1; SUSPEND; END";
    EXPECT_THROW(TiskUzivatelskeSestavy(u, k), fb::ChybaDatabaze);
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM C_SKLADY").toInt(), 1);
    EXPECT_TRUE(behy.behy.empty());
}

TEST_F(Uzivatelske, TheTemplateFileMustLieInTheReportsFolder)
{
    struct Pripad {
        QString jmeno;
        bool platne;
    };
    const Pripad pripady[] = {
        {"sklady.fr3", true},
        {" USER\\sklady.fr3 ", true},
        {"USER/../sklady.fr3", true},
        {"../sklady.fr3", false},
        {"USER\\..\\..\\sklady.fr3", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.jmeno.toStdString());
        if (p.platne)
            EXPECT_TRUE(CestaSablonyUzivatelskeSestavy(sestavy, p.jmeno).startsWith(sestavy));
        else
            EXPECT_THROW(CestaSablonyUzivatelskeSestavy(sestavy, p.jmeno), sestavy::ChybaSablony);
    }
    // Refused before anything is loaded or run.
    UzivatelskaSestava u;
    u.ReportFilename = "../mimo.fr3";
    u.SqlSelect = "SELECT * FROM C_SKLADY";
    EXPECT_THROW(TiskUzivatelskeSestavy(u, k), sestavy::ChybaSablony);
    EXPECT_TRUE(nactene.isEmpty());
    EXPECT_TRUE(behy.behy.empty());
}

} // namespace
