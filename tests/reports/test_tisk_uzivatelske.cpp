// Templates stored in USER_REPORTS and SQL reports, on a real database copy.

#include "TestDb.h"
#include "test_tisk_zaznam.h"
#include "session/Dialogs.h"
#include "data/Databaze.h"
#include "data/MemTable.h"
#include "reports/engine/Sestava.h"
#include "reports/UzivatelskeSestavy.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Builds on ProstrediTisku, which gives each test its own database copy, a Reports folder in a
// temporary directory, recorded runs in behy and the list of loaded templates in nactene; this
// class only adds reading fixture templates.
class Uzivatelske : public ProstrediTisku {
protected:

    // Reads a fixture template whole and throws std::runtime_error when it cannot be opened, so a
    // missing file fails the test instead of being compared as an empty array.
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
    // i % 256 walks through all 256 byte values about twelve times over, zero bytes and bytes that
    // are not valid UTF-8 included, so any conversion to text would show in the comparison at 43.
    for (int i = 0; i < 3000; ++i) binarni.append(char(i % 256));
    rUserReportUdaje u{7, "Etikety láhve", "pro archy A4"};
    // User 3 saves a new row; 39 and 40 show the first save puts that user into both ID_CREATOR
    // and ID_VLASTNIK.
    UlozitObsahSablony(*databaze, u, binarni, 3);
    EXPECT_EQ(jedna("SELECT ID_CREATOR FROM USER_REPORTS WHERE ID = 7").toInt(), 3);
    EXPECT_EQ(jedna("SELECT ID_VLASTNIK FROM USER_REPORTS WHERE ID = 7").toInt(), 3);

    // Only the ID is given; the name and note are left empty so that 44 and 45 prove the read
    // fills them from the row.
    rUserReportUdaje nactenyZaznam{7, {}, {}};
    EXPECT_EQ(NacistObsahSablony(*databaze, nactenyZaznam), binarni);
    EXPECT_EQ(nactenyZaznam.ReportName, "Etikety láhve");
    EXPECT_EQ(nactenyZaznam.ReportPoznamka, "pro archy A4");

    // A second save over the template as read replaces the content and keeps
    // the creator, the name and the note (the designer edits none of them).
    const QByteArray sablona = fixture("jeden_dataset.fr3");
    // The note is changed only in memory; 61 still reads "pro archy A4", showing the save did not
    // write it.
    nactenyZaznam.ReportPoznamka = "nová";
    UlozitObsahSablony(*databaze, nactenyZaznam, sablona, 4);
    // One row after the second save: saving under an existing ID updates that row instead of
    // adding one.
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM USER_REPORTS").toInt(), 1);
    EXPECT_EQ(jedna("SELECT ID_CREATOR FROM USER_REPORTS WHERE ID = 7").toInt(), 3);
    // The saving user 4 lands in ID_ZMENIL while ID_CREATOR keeps 3.
    EXPECT_EQ(jedna("SELECT ID_ZMENIL FROM USER_REPORTS WHERE ID = 7").toInt(), 4);

    sestavy::Sestava s;
    rUserReportUdaje doSestavy{7, {}, {}};
    // Loading names the report "Id " plus the ID, a space and the stored name, as 60 checks.
    EXPECT_TRUE(NacistUzivatelskouSablonu(*databaze, doSestavy, s));
    EXPECT_TRUE(s.jeNacteno());
    EXPECT_EQ(s.jmenoSouboru(), "Id 7 Etikety láhve");
    EXPECT_EQ(doSestavy.ReportPoznamka, "pro archy A4");
    rUserReportUdaje zpet{7, {}, {}};
    EXPECT_EQ(NacistObsahSablony(*databaze, zpet), sablona);
}

// Row 8 exists without content and ID 999 has no row; both give empty bytes, a false load and an
// unloaded report.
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
    // Answers are used in call order: the first save is declined and writes nothing, the second is
    // accepted.
    dialogy.odpovedi = {Odpoved::Ne, Odpoved::Ano};
    rUserReportUdaje nova{9, "Sada", ""};
    EXPECT_FALSE(UlozitSablonuDoDatabaze(*databaze, nova, s, 1));
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM USER_REPORTS").toInt(), 0);
    EXPECT_TRUE(UlozitSablonuDoDatabaze(*databaze, nova, s, 1));
    // One identical question per save call, matched exactly, the double space included.
    ASSERT_EQ(dialogy.texty(), QStringList(2, "Opravdu uložit změny v tiskové sestavě  do databáze ?"));
    rUserReportUdaje u{9, {}, {}};
    sestavy::Sestava zpet;
    ASSERT_TRUE(NacistUzivatelskouSablonu(*databaze, u, zpet));
    // Compared by serialized form, so the stored template rebuilds the same report.
    EXPECT_EQ(zpet.ulozitDoDat(), s.ulozitDoDat());
}

// Two workstations on the server: the designer saves over the stored
// template as it read it. Renamed there meanwhile: refused with the reason,
// nothing written (the rename stays). Deleted there: refused, not brought
// back. Read again: saved, content only.
TEST(SdileneDatabaze, TheDesignersSaveChecksTheStoredTemplate)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    // Two connections to the same server database stand for two workstations: tady saves as the
    // designer, jinde renames, deletes and reads back.
    fb::Spojeni prvni(server.parametry()), druhe(server.parametry());
    const Databaze tady(prvni), jinde(druhe);
    // Same reading as fixture(), but EXPECT_TRUE instead of throwing; two failed reads would both
    // be empty and stop at the ASSERT_NE.
    const auto soubor = [](const char* jmeno) {
        QFile f(QStringLiteral(KORBATO_FIXTURES "/sablony_tisk/") + QLatin1String(jmeno));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << jmeno;
        return f.readAll();
    };
    const QByteArray puvodni = soubor("jeden_dataset.fr3"), nova = soubor("pruvodka.fr3");
    ASSERT_NE(puvodni, nova);
    rUserReportUdaje zalozena{12, "Etikety", "sklep"};
    UlozitObsahSablony(tady, zalozena, puvodni, 1);
    // Reads name and content through the other connection, as the other workstation sees them.
    const auto ulozeno = [&] {
        rUserReportUdaje u{12, {}, {}};
        const QByteArray obsah = NacistObsahSablony(jinde, u);
        return std::make_pair(u.ReportName, obsah);
    };

    sestavy::Sestava s;
    rUserReportUdaje udaje{12, {}, {}};
    // This read fills udaje with the stored template as tady saw it; later saves are checked
    // against it.
    ASSERT_EQ(NacistObsahSablony(tady, udaje), puvodni);
    // Renamed in the template editor there.
    MemTable tamta = MemTable::proTabulku("USER_REPORTS");
    jinde.NacistZaznam(tamta, "SELECT * FROM USER_REPORTS WHERE ID = 12");
    tamta.upravit();
    tamta.nastavit("NAZEV_REPORT", "Etikety jinde");
    jinde.UlozitZaznam(tamta, "USER_REPORTS");

    ZaznamDialogu dialogy;
    // Text 0 of the record is the save question, text 1 the refusal reason compared at 138.
    dialogy.odpovedi = {Odpoved::Ano, Odpoved::Ano, Odpoved::Ano};
    auto navrh = [&](const QByteArray& obsah) {
        s.nacistZDat(obsah);
        return UlozitSablonuDoDatabaze(tady, udaje, s, 1);
    };
    EXPECT_FALSE(navrh(nova));
    EXPECT_EQ(dialogy.texty().value(1), QString::fromUtf8(kTextZaznamZmenenJinde));
    EXPECT_EQ(ulozeno(), std::make_pair(QString("Etikety jinde"), puvodni));

    // Read again, saved: the content changes, the name stays the one given there.
    ASSERT_EQ(NacistObsahSablony(tady, udaje), puvodni);
    EXPECT_TRUE(navrh(nova));
    const QByteArray ulozenaNova = ulozeno().second;
    EXPECT_EQ(ulozeno().first, "Etikety jinde");
    EXPECT_NE(ulozenaNova, puvodni);
    // A second save from the same designer goes through (it holds the stamp its save gave).
    EXPECT_TRUE(navrh(puvodni));
    // Compared with what s serializes to, since the stored content is the saved report's
    // serialized form.
    EXPECT_EQ(ulozeno().second, s.ulozitDoDat());

    // Deleted there: refused, and the row does not come back.
    jinde.ProvestPrikaz("EXECUTE PROCEDURE USER_REPORTS_DEL 12");
    // The record is cleared so that text 1 again belongs to this save; one Yes answers its
    // question.
    dialogy.volani.clear();
    dialogy.odpovedi = {Odpoved::Ano};
    EXPECT_FALSE(navrh(nova));
    EXPECT_EQ(dialogy.texty().value(1), QString::fromUtf8(kTextZaznamSmazanJinde));
    // Counted through the second connection: the refused save did not insert the deleted row
    // again.
    EXPECT_EQ(JednaHodnota(druhe, "SELECT COUNT(*) FROM USER_REPORTS WHERE ID = 12").toInt(), 0);
}

// ---------------------------------------------------------------- SQL reports

TEST(SqlTextUzivatelskeSestavy, PartsJoinIntoOneLine)
{
    struct Pripad {
        QString select, where, group, order, sql;
    };
    // Parts are joined with one space each and every CR, LF and tab becomes a space without
    // merging runs: "ID,\r\n  NAZEV" gives four spaces, and empty WHERE, GROUP and ORDER leave
    // three trailing spaces.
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
    // The file name is stored padded with spaces and with a backslash; 188 shows it resolved to
    // the Reports folder plus "USER/sklady.fr3".
    databaze->ProvestPrikaz(
        "INSERT INTO C_SEZNAM_SESTAV_USER (ID, REPORT_NAME, REPORT_FILENAME, SQL_TEXT_SELECT, SQL_TEXT_WHERE, "
        "SQL_TEXT_ORDERBY) VALUES (4, 'Sklady', '  USER\\sklady.fr3 ', :S, :W, 'ORDER BY\r\nID')",
        {{"S", "SELECT ID,\r\n\tNAZEV_SKLAD\r\nFROM C_SKLADY"}, {"W", "WHERE ID >= 1"}});
    // With pdf set, the recorder lays out every run into this file and records its page count
    // checked at 192.
    behy.pdf = slozka.path() + "/sklady.pdf";
    TiskUzivatelskeSestavy(NacistUzivatelskouSestavu(*databaze, 4), k);
    EXPECT_EQ(nactene, QStringList(sestavy + "USER/sklady.fr3"));
    ASSERT_EQ(behy.behy.size(), 1u);
    EXPECT_EQ(behy.behy[0].datasety, QStringList("TiskZdroj"));
    EXPECT_EQ(behy.behy[0].nazev, "Korbato 2019");
    EXPECT_EQ(behy.behy[0].stran, 1);
    // No row with ID 5, so loading the SQL report throws.
    EXPECT_THROW(NacistUzivatelskouSestavu(*databaze, 5), std::runtime_error);
}

TEST_F(Uzivatelske, AFaultyQueryFailsBeforeTheTemplateIsLoaded)
{
    pripravitSablonu(sestavy, "sklady.fr3", "jeden_dataset.fr3");
    UzivatelskaSestava u;
    u.ReportFilename = "sklady.fr3";
    u.SqlSelect = "SELECT NEEXISTUJE FROM C_SKLADY";
    // The bad column fails the query before any template load or run, as 203 and 204 check.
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
    // The block deletes every row and still returns one, so only the read-only transaction stops
    // the delete; 217 finds the row kept.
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
    // Trimmed names and backslashes are accepted, and ".." is allowed while the result stays
    // inside the Reports folder; climbing out of it, an absolute path and an empty name throw
    // ChybaSablony.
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
    // The path check throws before the query runs or the template loads, so nactene and behy stay
    // empty.
    u.ReportFilename = "../mimo.fr3";
    u.SqlSelect = "SELECT * FROM C_SKLADY";
    EXPECT_THROW(TiskUzivatelskeSestavy(u, k), sestavy::ChybaSablony);
    EXPECT_TRUE(nactene.isEmpty());
    EXPECT_TRUE(behy.behy.empty());
}

} // namespace
