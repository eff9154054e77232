// The rights tree of a role on a real database, and the password rules of
// the user editor.

#include "TestDb.h"
#include "session/Dialogs.h"
#include "codebooks/HesloUzivatele.h"
#include "codebooks/StromPrav.h"
#include "data/Databaze.h"
#include "data/MemTable.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Each test gets its own test database and connection.
class StromPravTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
    }

    // Every rights row of every role: "role/module/action" -> permitted.
    QMap<QString, int> radky() const
    {
        // Keys look like 2/MC_CIS_OBECNE/ followed by the action code. Comparing whole maps shows
        // any row of any role that a save touched.
        QMap<QString, int> out;
        // Uses its own read transaction, committed after reading, so each call sees the rows
        // committed up to then.
        auto tr = db->NovaCteciTransakce();
        fb::Prikaz q(*tr, "SELECT ID_ROLE, ID_MODUL, ID_AKCE, AKCE_POVOLENA FROM C_ROLE_PRAVA_SEZNAM");
        q.otevrit();
        while (q.dalsi())
            out.insert(QString("%1/%2/%3").arg(q.hodnota(0).toInt()).arg(q.hodnota(1).toString(), q.hodnota(2).toString()),
                       q.hodnota(3).toInt());
        q.zavrit();
        tr->commit();
        return out;
    }

    int novaRole(int id)
    {
        // The role's rights rows come from the service procedure, run after the insert so that the
        // new role has rows to load and save.
        db->ProvestPrikaz("INSERT INTO C_ROLE (ID, NAZEV_ROLE) VALUES (:ID, 'Sklepník')", {{"ID", id}});
        db->ProvestPrikaz("EXECUTE PROCEDURE SERVIS_AKTUALIZACE_ROLE_AKCE(-1)");
        return id;
    }

    // The role's record as its editor loads it.
    MemTable role(int id) const
    {
        MemTable m = MemTable::proTabulku("C_ROLE");
        db->NacistZaznam(m, "SELECT * FROM C_ROLE WHERE ID = :ID", {{"ID", id}});
        return m;
    }

    // Returns -1 when the module is absent; callers assert on the index before using it.
    static int indexModulu(const StromPrav& s, const QString& kod)
    {
        for (int m = 0; m < s.moduly().size(); ++m)
            if (s.moduly()[m].IdModul == kod) return m;
        return -1;
    }

    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
};

TEST_F(StromPravTest, ModulesInTheirOrderWithTheRolesActions)
{
    StromPrav s;
    // In a fresh database, role 1 has every action of every module allowed, with MC_CIS_OBECNE
    // first in module order. A freshly loaded tree has no changes.
    s.nacist(*db, 1);
    ASSERT_FALSE(s.moduly().isEmpty());
    EXPECT_EQ(s.moduly()[0].IdModul, "MC_CIS_OBECNE");
    EXPECT_EQ(s.moduly()[0].Popis, "Číselníky (mimo samostatně definované)");
    for (int m = 0; m < s.moduly().size(); ++m) {
        ASSERT_FALSE(s.moduly()[m].akce.isEmpty()) << s.moduly()[m].IdModul.toStdString();
        EXPECT_EQ(s.stavModulu(m), StavModulu::Vse) << s.moduly()[m].IdModul.toStdString();
        for (const UzelPrav& u : s.moduly()[m].akce) {
            EXPECT_EQ(u.IdRole, 1);
            EXPECT_EQ(u.IdModul, s.moduly()[m].IdModul);
            EXPECT_FALSE(u.AkcePopis.isEmpty());
            EXPECT_FALSE(u.Zmenena);
        }
    }
    EXPECT_FALSE(s.maZmeny());

    // A role not saved yet has no tree.
    s.nacist(*db, -1);
    EXPECT_TRUE(s.moduly().isEmpty());
    // idRole() still reports the id that was asked for, although the tree is empty.
    EXPECT_EQ(s.idRole(), -1);
}

TEST_F(StromPravTest, ModuleStateFollowsItsActions)
{
    StromPrav s;
    s.nacist(*db, 1);
    const int m = indexModulu(s, "MC_CIS_OBECNE");
    ASSERT_GE(m, 0);
    const int pocet = s.moduly()[m].akce.size();
    ASSERT_GE(pocet, 2);

    // Turning off one action of a module whose actions are all allowed makes that module partial;
    // only that action differs from the load.
    s.nastavitAkci(m, 1, false);
    EXPECT_EQ(s.stavModulu(m), StavModulu::Cast);
    EXPECT_TRUE(s.odlisnaOdNactene(m, 1));
    EXPECT_FALSE(s.odlisnaOdNactene(m, 0));
    // Other modules are untouched.
    for (int i = 0; i < s.moduly().size(); ++i)
        if (i != m) EXPECT_EQ(s.stavModulu(i), StavModulu::Vse);

    // Back to the loaded state: still a changed row, no longer drawn as a difference.
    s.nastavitAkci(m, 1, true);
    EXPECT_EQ(s.stavModulu(m), StavModulu::Vse);
    EXPECT_FALSE(s.odlisnaOdNactene(m, 1));
    // Zmenena stays set once an action is touched, even after it is set back to its loaded value.
    // odlisnaOdNactene compares with the loaded value instead.
    EXPECT_TRUE(s.akce(m, 1).Zmenena);

    s.nastavitModul(m, false);
    EXPECT_EQ(s.stavModulu(m), StavModulu::Nic);
    // nastavitVse marks every action as changed even where the value stays the same, so zmenene()
    // holds one row for each action of every module.
    s.nastavitVse(true);
    for (int i = 0; i < s.moduly().size(); ++i) EXPECT_EQ(s.stavModulu(i), StavModulu::Vse);
    EXPECT_EQ(s.zmenene().size(), [&] {
        int n = 0;
        for (const ModulPrav& mp : s.moduly()) n += mp.akce.size();
        return n;
    }());
}

TEST_F(StromPravTest, SavingWritesExactlyTheChangedRowsOfTheRole)
{
    // A new role is used so that role 1's rows, present in the snapshot, show whether the save
    // wrote anything outside role 2.
    novaRole(2);
    StromPrav s;
    s.nacist(*db, 2);
    const int obecne = indexModulu(s, "MC_CIS_OBECNE");
    const int faktury = indexModulu(s, "MC_FAKT_VYDANE");
    ASSERT_GE(obecne, 0);
    ASSERT_GE(faktury, 0);
    // Snapshot of every role's rows before the save; the expected map differs from it only in the
    // two toggled rows.
    const QMap<QString, int> pred = radky();

    const bool a = s.akce(obecne, 0).Povolena;
    const bool b = s.akce(faktury, 0).Povolena;
    s.nastavitAkci(obecne, 0, !a);
    s.nastavitAkci(faktury, 0, !b);
    MemTable r = role(2);
    // UlozitRoli returns the number of rights rows written, here the two toggled ones, and clears
    // the tree's changes.
    EXPECT_EQ(UlozitRoli(*db, r, s), 2);
    EXPECT_FALSE(s.maZmeny());

    QMap<QString, int> ocekavane = pred;
    ocekavane[QString("2/MC_CIS_OBECNE/%1").arg(s.akce(obecne, 0).IdAkce)] = a ? 0 : 1;
    ocekavane[QString("2/MC_FAKT_VYDANE/%1").arg(s.akce(faktury, 0).IdAkce)] = b ? 0 : 1;
    EXPECT_EQ(radky(), ocekavane);

    // Loaded again, the tree shows what was saved.
    StromPrav znovu;
    znovu.nacist(*db, 2);
    // The indices found in s are reused here, which relies on the modules coming in the same order
    // on every load.
    EXPECT_EQ(znovu.akce(obecne, 0).Povolena, !a);
    EXPECT_EQ(znovu.akce(faktury, 0).Povolena, !b);

    // Nothing changed: nothing written.
    EXPECT_EQ(UlozitRoli(*db, r, znovu), 0);
    EXPECT_EQ(radky(), ocekavane);
}

TEST_F(StromPravTest, CodesAreParametersNotSqlText)
{
    // The apostrophe is doubled only inside these SQL literals. The stored code is MC_O'BRIEN,
    // which the tree and the save must carry as a bound value.
    db->ProvestPrikaz("INSERT INTO CS_PRAVA_MODUL (ID, A_CODE_POPIS, PORADI, VSTUP_ZAKAZAN) VALUES ('MC_O''BRIEN', 'Sklep O''Brien', 99, 0)");
    db->ProvestPrikaz("INSERT INTO CS_PRAVA_SEZNAM (ID_MODUL, ID_AKCE, VYCHOZI_STAV) VALUES ('MC_O''BRIEN', 'AC_VIEW_REC', 0)");
    db->ProvestPrikaz("EXECUTE PROCEDURE SERVIS_AKTUALIZACE_ROLE_AKCE(-1)");
    StromPrav s;
    s.nacist(*db, 1);
    const int m = indexModulu(s, "MC_O'BRIEN");
    ASSERT_GE(m, 0);
    ASSERT_EQ(s.moduly()[m].akce.size(), 1);
    // VYCHOZI_STAV 0 leaves the action off for role 1 after the procedure, so the module starts
    // with nothing allowed.
    EXPECT_EQ(s.stavModulu(m), StavModulu::Nic);
    s.nastavitAkci(m, 0, true);
    MemTable r = role(1);
    // One row is written, under the code with its apostrophe.
    EXPECT_EQ(UlozitRoli(*db, r, s), 1);
    EXPECT_EQ(radky().value("1/MC_O'BRIEN/AC_VIEW_REC"), 1);
}

// Two workstations on the server: the role's record and its rights rows are
// one save. A rights row another workstation is writing makes the whole save
// fail with the role as it was; a role saved there meanwhile refuses the
// save here (its stamp stands for its rights rows). The tree and the record
// keep what the user chose.
TEST(SdileneDatabaze, ARolesSaveIsOneTransactionCheckedByItsStamp)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    fb::Spojeni prvni(server.parametry()), druhe(server.parametry());
    const Databaze tady(prvni), jinde(druhe);
    // Role 2 and its rights rows are created through the first connection.
    tady.ProvestPrikaz("INSERT INTO C_ROLE (ID, NAZEV_ROLE) VALUES (2, 'Sklepník')");
    tady.ProvestPrikaz("EXECUTE PROCEDURE SERVIS_AKTUALIZACE_ROLE_AKCE(2)");
    // Returns the role name and all its rights rows, sorted, read through the second connection so
    // that only committed data shows.
    const auto stav = [&] {
        return JednaHodnota(druhe, "SELECT (SELECT NAZEV_ROLE FROM C_ROLE WHERE ID = 2) || ':' || LIST(ID_MODUL || '/' || ID_AKCE "
                                   "|| '=' || AKCE_POVOLENA, ',') FROM (SELECT * FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = 2 "
                                   "ORDER BY ID_MODUL, ID_AKCE)")
            .toString();
    };

    MemTable role = MemTable::proTabulku("C_ROLE");
    tady.NacistZaznam(role, "SELECT * FROM C_ROLE WHERE ID = 2");
    StromPrav strom;
    strom.nacist(tady, 2);
    ASSERT_GE(strom.moduly().size(), 2);
    role.upravit();
    role.nastavit("NAZEV_ROLE", "Sklepmistr");
    // The rename is posted in the memory record only; UlozitRoli writes it together with the
    // rights rows.
    role.ulozit();
    const UzelPrav a = strom.akce(0, 0), b = strom.akce(1, 0);
    strom.nastavitAkci(0, 0, !a.Povolena);
    strom.nastavitAkci(1, 0, !b.Povolena);
    // The state that every refused save below must leave behind.
    const QString pred = stav();

    // The second rights row is being written there: nothing of the save stays.
    {
        // Rewriting b's row to its own value in an open write transaction holds that row until the
        // rollback. The save here meets it and throws ChybaSoubehu, and a's row and the role name
        // roll back with it.
        fb::Transakce drzi(druhe, fb::Transakce::Druh::Zapis);
        jinde.ProvestPrikaz(drzi, "UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = AKCE_POVOLENA WHERE ID_ROLE = 2 "
                                  "AND ID_MODUL = :M AND ID_AKCE = :A", {{"M", b.IdModul}, {"A", b.IdAkce}});
        EXPECT_THROW(UlozitRoli(tady, role, strom), ChybaSoubehu);
        drzi.rollback();
    }
    EXPECT_EQ(stav(), pred);
    // The tree and the memory record keep the user's choices, so the same save can be tried again.
    EXPECT_TRUE(strom.odlisnaOdNactene(0, 0));
    EXPECT_TRUE(strom.odlisnaOdNactene(1, 0));
    EXPECT_EQ(role.text("NAZEV_ROLE"), "Sklepmistr");

    // Saved there meanwhile (the role's record, as its editor saves it):
    // refused here, the other save stays.
    MemTable tamta = MemTable::proTabulku("C_ROLE");
    jinde.NacistZaznam(tamta, "SELECT * FROM C_ROLE WHERE ID = 2");
    tamta.upravit();
    tamta.nastavit("POPIS_ROLE", "jinde");
    // Saving the role's record elsewhere moves its stamp, which also stands for its rights rows.
    jinde.UlozitZaznam(tamta, "C_ROLE");
    const QString poZmeneJinde = stav();
    try {
        UlozitRoli(tady, role, strom);
        ADD_FAILURE() << "a stale role was saved";
    } catch (const ChybaSoubehu& e) {
        EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::ZmenenJinde);
    }
    EXPECT_EQ(stav(), poZmeneJinde);
    // Refused, with the changes still held in the tree.
    EXPECT_TRUE(strom.maZmeny());

    // Loaded again, the same choices save whole.
    tady.NacistZaznam(role, "SELECT * FROM C_ROLE WHERE ID = 2");
    role.upravit();
    role.nastavit("NAZEV_ROLE", "Sklepmistr");
    role.ulozit();
    // Both toggled rows are written, and the description saved elsewhere stays beside the new
    // name.
    EXPECT_EQ(UlozitRoli(tady, role, strom), 2);
    EXPECT_FALSE(strom.maZmeny());
    EXPECT_EQ(JednaHodnota(druhe, "SELECT NAZEV_ROLE || '|' || POPIS_ROLE FROM C_ROLE WHERE ID = 2").toString(), "Sklepmistr|jinde");
    EXPECT_EQ(JednaHodnota(druhe, "SELECT AKCE_POVOLENA FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = 2 AND ID_MODUL = :M AND ID_AKCE = :A",
                           {{"M", b.IdModul}, {"A", b.IdAkce}})
                  .toInt(),
              b.Povolena ? 0 : 1);
}

// KontrolaHesla gets the value in the record and the value in the field. When they differ it only
// asks for confirmation, with no dialog, even if the record is empty. When they match, a value
// shorter than 3 characters after trimming spaces is refused with the rule text and one warning
// dialog; for example " ab  " counts as 2.
TEST(HesloUzivatele, RulesAndConfirmation)
{
    struct Pripad {
        const char* zaznam;
        const char* pole;
        QStringList chyby;
        bool varovani;
    };
    const Pripad pripady[] = {
        {"tajne", "tajne", {}, false},
        {"abc", "abc", {}, false},
        {"ab", "ab", {"Heslo neodpovídá nastaveným pravidlům "}, true},
        {" ab  ", " ab  ", {"Heslo neodpovídá nastaveným pravidlům "}, true},
        {"", "", {"Heslo neodpovídá nastaveným pravidlům "}, true},
        // Typed but not confirmed by Enter: the record still holds the old value.
        {"", "tajne", {"Heslo není potvrzeno, stiskněte klávesu ENTER"}, false},
        {"taj", "tajne", {"Heslo není potvrzeno, stiskněte klávesu ENTER"}, false},
    };
    for (const Pripad& p : pripady) {
        // A fresh recorder for each case, so the dialog count belongs to that case alone.
        ZaznamDialogu dialogy;
        EXPECT_EQ(KontrolaHesla(p.zaznam, p.pole), p.chyby) << p.zaznam << " / " << p.pole;
        if (p.varovani) {
            ASSERT_EQ(dialogy.volani.size(), 1) << p.zaznam;
            EXPECT_EQ(dialogy.volani[0].text, "Heslo musí obsahovat nejméně 3 znaky");
            EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
            EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Upozorneni);
        } else {
            EXPECT_TRUE(dialogy.volani.isEmpty()) << p.zaznam;
        }
    }
}

} // namespace
