// Rights of a role: loaded from the role record and the rights rows, and
// answered exactly (case-sensitive) from memory.

#include "TestDb.h"
#include "data/Databaze.h"
#include "data/Prava.h"

#include <gtest/gtest.h>

namespace {

class Prava : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = testDb.pripojit();
        db = std::make_unique<Databaze>(*spojeni);
    }
    void nastavPravo(int role, const char* modul, const char* akce, int povoleno)
    {
        db->ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = :P WHERE ID_ROLE = :R AND ID_MODUL = :M AND ID_AKCE = :A",
                          {{"P", povoleno}, {"R", role}, {"M", modul}, {"A", akce}});
    }
    int novaRole(const QString& nazev)
    {
        MemTable m = MemTable::proTabulku("C_ROLE");
        m.otevrit();
        m.pridat();
        const int id = int(db->NovyKlic("C_ROLE"));
        m.nastavit("ID", id);
        m.nastavit("NAZEV_ROLE", nazev);
        m.nastavit("PRAVO_ZALOHOVAT", false);
        m.nastavit("PRAVO_OBNOVIT_DATA", true);
        db->UlozitZaznam(m, "C_ROLE");
        db->ProvestPrikaz("EXECUTE PROCEDURE SERVIS_AKTUALIZACE_ROLE_AKCE(-1)");
        return id;
    }

    TestDb testDb;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> db;
};

TEST_F(Prava, AdministratorMayDoEverythingTheRightsListKnows)
{
    PravaRole p;
    p.NacistPravaRole(*db, 1);
    ASSERT_FALSE(p.seznam().isEmpty());
    for (const auto& r : p.seznam()) EXPECT_TRUE(r.AkcePovolena) << r.IdModul.toStdString() << " " << r.IdAkce.toStdString();
    rSeznamPravRole nalez;
    EXPECT_TRUE(p.MuzeProvest(1, MC_FAKT_VYDANE, AC_VIEW_REC, &nalez));
    EXPECT_EQ(nalez.IdModul, MC_FAKT_VYDANE);
    EXPECT_FALSE(nalez.AkcePopis.isEmpty());
    EXPECT_FALSE(nalez.ModulPopis.isEmpty());
    EXPECT_TRUE(p.prava().PravoZalohovatData);
    EXPECT_TRUE(p.prava().PravoZmenaStruktura);
    EXPECT_TRUE(p.prava().PravoMenitVsechnaHesla);
    // The list is ordered by module, then the action's display order.
    for (int i = 1; i < p.seznam().size(); ++i) EXPECT_LE(p.seznam()[i - 1].IdModul, p.seznam()[i].IdModul);
}

TEST_F(Prava, ANewRoleTakesTheDefaultsAndRefusesWhatItLacks)
{
    const int role = novaRole("Prodavač");
    PravaRole p;
    p.NacistPravaRole(*db, role);
    EXPECT_FALSE(p.prava().PravoZalohovatData);
    EXPECT_TRUE(p.prava().PravoObnovitData);
    // Defaults of the rights list: viewing invoices allowed, viewing the
    // goods codebook not.
    EXPECT_TRUE(p.MuzeProvest(role, MC_FAKT_VYDANE, AC_VIEW_REC));
    EXPECT_FALSE(p.MuzeProvest(role, MC_CIS_ZBOZI, AC_VIEW_REC));
    // No row for the pair: refused, and the found entry is all zero.
    rSeznamPravRole nalez;
    nalez.IDRole = 99;
    EXPECT_FALSE(p.MuzeProvest(role, MC_NASTAVENI_PRAV, AC_DELETE_REC, &nalez));
    EXPECT_EQ(nalez.IDRole, 0);
    EXPECT_TRUE(nalez.IdModul.isEmpty());
    // Another role's rights do not answer for this one.
    EXPECT_FALSE(p.MuzeProvest(1, MC_FAKT_VYDANE, AC_VIEW_REC));
}

TEST_F(Prava, OneRefusedActionLeavesTheOthers)
{
    nastavPravo(1, MC_FAKT_VYDANE, AC_DELETE_REC, 0);
    PravaRole p;
    p.NacistPravaRole(*db, 1);
    EXPECT_FALSE(p.MuzeProvest(1, MC_FAKT_VYDANE, AC_DELETE_REC));
    EXPECT_TRUE(p.MuzeProvest(1, MC_FAKT_VYDANE, AC_NEW_REC));
    EXPECT_TRUE(p.MuzeProvest(1, MC_FAKT_VYDANE, AC_EDIT_REC));
}

TEST_F(Prava, CodesCompareCaseSensitively)
{
    // A row whose action code is in lower case does not grant the action.
    db->ProvestPrikaz("DELETE FROM C_ROLE_PRAVA_SEZNAM WHERE ID_ROLE = 1 AND ID_MODUL = 'MC_CIS_ADRESAR'");
    db->ProvestPrikaz("INSERT INTO C_ROLE_PRAVA_SEZNAM (ID_ROLE, ID_MODUL, ID_AKCE, AKCE_POVOLENA) "
                      "VALUES (1, 'MC_CIS_ADRESAR', 'ac_view_rec', 1)");
    PravaRole p;
    p.NacistPravaRole(*db, 1);
    EXPECT_FALSE(p.MuzeProvest(1, MC_CIS_ADRESAR, AC_VIEW_REC));
    EXPECT_TRUE(p.MuzeProvest(1, MC_CIS_ADRESAR, "ac_view_rec"));
    EXPECT_FALSE(p.MuzeProvest(1, "mc_cis_adresar", "ac_view_rec"));
}

TEST_F(Prava, ServiceLoginRoleZeroIsRefusedEverything)
{
    PravaRole p;
    p.NacistPravaRole(*db, 0);
    EXPECT_TRUE(p.seznam().isEmpty());
    EXPECT_FALSE(p.prava().PravoZalohovatData);
    EXPECT_FALSE(p.MuzeProvest(0, MC_FAKT_VYDANE, AC_VIEW_REC));
}

} // namespace
