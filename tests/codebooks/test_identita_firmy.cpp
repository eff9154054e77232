// The firm's identity: the checks of IČO and DIČ, the save into PARAM_GLOBAL
// record 1 by a user with the right, and what the rest of the program then
// prints from it.

#include "TestProgram.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "codebooks/IdentitaFirmy.h"
#include "data/Databaze.h"
#include "data/MemTable.h"
#include "data/Prava.h"
#include "documents/FakturaVydana.h"
#include "reports/TiskSestav.h"

#include <gtest/gtest.h>

namespace {

// IČO rule traced on 26912210: 2·8+6·7+9·6+1·5+2·4+2·3+1·2 = 133, which leaves remainder 1 after
// dividing by 11, so the check digit is 0. 25596641 sums to 176, remainder 0, check digit 1.
// 283312 is first padded to 00283312, sums to 75, remainder 9, check digit 11−9 = 2.
TEST(IdentitaFirmy, IcoCheckDigit)
{
    struct Pripad {
        const char* zadano;
        const char* ulozeno;
        bool platne;
    };
    const Pripad pripady[] = {
        {"26912210", "26912210", true},    // remainder 1: check digit 0
        {"283312", "00283312", true},      // zero-padded to 8 digits
        {" 002 83 312 ", "00283312", true},
        {"25596641", "25596641", true},    // remainder 0: check digit 1
        {"45274649", "45274649", true},
        {"26912211", "26912211", false},   // a wrong last digit
        {"12345678", "12345678", false},
        {"123456789", "123456789", false}, // nine digits
        {"CZ269122", "CZ269122", false},
        {"", "", false},
    };
    // UpravitIco removes spaces and pads a short run of digits with leading zeros. It returns nine
    // digits, letters or an empty text unchanged, so PlatneIco sees them as typed and refuses
    // them.
    for (const Pripad& p : pripady) {
        EXPECT_EQ(UpravitIco(p.zadano), p.ulozeno) << p.zadano;
        EXPECT_EQ(PlatneIco(UpravitIco(p.zadano)), p.platne) << p.zadano;
    }
}

TEST(IdentitaFirmy, TheCheckNamesTheFirstFaultAndNormalises)
{
    // This is a factory rather than one shared object, because the check rewrites what it is
    // given. Each case below therefore starts from the same accepted, not yet normalised identity.
    auto firma = [] {
        IdentitaFirmy f;
        f.ObchodniJmeno = "  Vinařství Na Výsluní s.r.o. ";
        f.ICO = "269 12 210";
        f.DIC = "cz 26912210";
        f.PlatceDPH = true;
        f.Ulice = "Sklepní 125";
        f.Obec = "Čejkovice";
        f.PSC = "696 15";
        f.Stat = "Česká republika";
        return f;
    };
    IdentitaFirmy dobra = firma();
    // An empty text means accepted. The check also works on the object passed: it trims the name,
    // drops the spaces from IČO, and upper-cases DIČ without its space.
    EXPECT_EQ(KontrolaIdentityFirmy(dobra), "");
    EXPECT_EQ(dobra.ObchodniJmeno, "Vinařství Na Výsluní s.r.o.");
    EXPECT_EQ(dobra.ICO, "26912210");
    EXPECT_EQ(dobra.DIC, "CZ26912210");

    struct Pripad {
        const char* nazev;
        std::function<void(IdentitaFirmy&)> zmena;
        const char* zprava;   // empty: accepted
    };
    // A missing IČO passes. DIČ passes as CZ with 8 to 10 digits, or as a foreign one starting
    // with a country code. A VAT payer needs a DIČ, and a blank one counts as missing. The length
    // messages quote the typed length.
    const Pripad pripady[] = {
        {"no name", [](IdentitaFirmy& f) { f.ObchodniJmeno = "   "; }, "Vyplňte obchodní jméno firmy."},
        {"wrong check digit", [](IdentitaFirmy& f) { f.ICO = "26912211"; },
         "IČO „26912211“ není platné: nesouhlasí kontrolní číslice (poslední číslice)."},
        {"letters in IČO", [](IdentitaFirmy& f) { f.ICO = "2691221O"; }, "IČO „2691221O“ není platné: IČO má 8 číslic."},
        {"no IČO", [](IdentitaFirmy& f) { f.ICO.clear(); }, ""},
        {"a birth-number DIČ", [](IdentitaFirmy& f) { f.DIC = "CZ7103192745"; }, ""},
        {"a Slovak DIČ", [](IdentitaFirmy& f) { f.DIC = "SK2020123456"; }, ""},
        {"CZ and 7 digits", [](IdentitaFirmy& f) { f.DIC = "CZ2691221"; },
         "DIČ „CZ2691221“ není platné: české DIČ je „CZ“ a 8 až 10 číslic, zahraniční začíná kódem státu."},
        {"DIČ without a country", [](IdentitaFirmy& f) { f.DIC = "26912210"; },
         "DIČ „26912210“ není platné: české DIČ je „CZ“ a 8 až 10 číslic, zahraniční začíná kódem státu."},
        {"VAT payer without DIČ", [](IdentitaFirmy& f) { f.DIC = " "; }, "Plátce DPH musí mít vyplněné DIČ."},
        {"no DIČ, no VAT", [](IdentitaFirmy& f) { f.DIC.clear(); f.PlatceDPH = false; }, ""},
        {"long street", [](IdentitaFirmy& f) { f.Ulice = QString(61, u'x'); }, "Pole „Ulice“ pojme nejvýše 60 znaků (zadáno 61)."},
        {"long country", [](IdentitaFirmy& f) { f.Stat = QString(41, u'x'); }, "Pole „Stát“ pojme nejvýše 40 znaků (zadáno 41)."},
    };
    // Each case changes one field of a fresh copy of an accepted identity, so any message comes
    // from that change.
    for (const Pripad& p : pripady) {
        IdentitaFirmy f = firma();
        p.zmena(f);
        EXPECT_EQ(KontrolaIdentityFirmy(f), QString::fromUtf8(p.zprava)) << p.nazev;
    }
}

class IdentitaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Logs in as the administrator and loads global parameter record 1 into dm->parametry. A
        // failed load stops the test before its body runs.
        dm = program.prihlasitAdmina();
        ASSERT_TRUE(NacistGlobalniParametry(dm->db(), "1", dm->parametry));
    }
    // Reads a single value through the session's own connection.
    QVariant jedna(const QString& sql) { return JednaHodnota(dm->db().spojeni(), sql); }

    // This identity is already in the normalised form the check produces, so it compares equal to
    // what NacistIdentituFirmy reads back after a save.
    static IdentitaFirmy vinarstvi()
    {
        IdentitaFirmy f;
        f.ObchodniJmeno = "Vinařství Na Výsluní s.r.o.";
        f.ICO = "26912210";
        f.DIC = "CZ26912210";
        f.PlatceDPH = true;
        f.Ulice = "Sklepní 125";
        f.Obec = "Čejkovice";
        f.PSC = "69615";
        f.Stat = "Česká republika";
        return f;
    }

    TestProgram program;
    std::unique_ptr<TDM1> dm;
};

TEST_F(IdentitaDb, SavedIdentityIsStoredAndPrintedAtOnce)
{
    // Fields outside the identity are set first, so the test can see that the save leaves them as
    // they were.
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_TELEFON = '519 123 456', DPH_SAZBA_ZAKLADNI = 21, "
                           "FA_ID_VYCHOZI_REPORT = 53 WHERE ID = 1");
    // Records the dialogs shown while it is in scope; none may appear for an accepted save.
    ZaznamDialogu dialogy;
    IdentitaFirmy f = vinarstvi();
    f.DIC = "cz 26912210";
    VerzeZaznamu verze;
    // The version of record 1 read here is what the save checks the record against.
    NacistIdentituFirmy(dm->db(), &verze);
    ASSERT_TRUE(UlozitIdentituFirmy(*dm, f, verze));
    EXPECT_TRUE(dialogy.volani.isEmpty());
    // The save normalises the passed identity as the check does, so the caller sees the stored
    // form.
    EXPECT_EQ(f.DIC, "CZ26912210");
    EXPECT_EQ(NacistIdentituFirmy(dm->db()), vinarstvi());
    EXPECT_EQ(jedna("SELECT IU_PLATCE_DPH FROM PARAM_GLOBAL WHERE ID = 1").toInt(), 1);
    // The save records who changed the record and stamps the change time.
    EXPECT_EQ(jedna("SELECT ID_ZMENIL FROM PARAM_GLOBAL WHERE ID = 1").toInt(), dm->uzivatel.ID_Uzivatel);
    EXPECT_FALSE(jedna("SELECT CASOVE_RAZITKO_ZMENA FROM PARAM_GLOBAL WHERE ID = 1").isNull());
    // The rest of the record stays.
    EXPECT_EQ(jedna("SELECT IU_TELEFON FROM PARAM_GLOBAL WHERE ID = 1").toString(), "519 123 456");
    EXPECT_EQ(jedna("SELECT FA_ID_VYCHOZI_REPORT FROM PARAM_GLOBAL WHERE ID = 1").toInt(), 53);
    // The save updates record 1 and adds no row.
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM PARAM_GLOBAL").toInt(), 1);

    // The program's parameters were reloaded: the report variables and the
    // own-transport text carry the firm.
    EXPECT_EQ(dm->parametry.FirmaObchodniNazev, "Vinařství Na Výsluní s.r.o.");
    EXPECT_TRUE(dm->parametry.FirmaPlatceDPH);
    // This is built from dm->parametry, so it shows that those parameters were reloaded by the
    // save.
    const UdajeSubjektu s = NacistUdajeSubjektu(dm->db(), dm->parametry);
    EXPECT_EQ(s.ObchodniJmeno, "Vinařství Na Výsluní s.r.o.");
    EXPECT_EQ(s.ICO, "26912210");
    EXPECT_EQ(s.DIC, "CZ26912210");
    EXPECT_EQ(s.Ulice, "Sklepní 125");
    EXPECT_EQ(s.PSC, "69615");
    // The own-transport text is the name, street and town, joined by CRLF.
    EXPECT_EQ(TextVlastniPrepravy(dm->parametry), "Vinařství Na Výsluní s.r.o.\r\nSklepní 125\r\nČejkovice");
}

TEST_F(IdentitaDb, RefusedSavesStoreNothing)
{
    IdentitaFirmy puvodni = vinarstvi();
    VerzeZaznamu verze;
    NacistIdentituFirmy(dm->db(), &verze);
    // This first save sets the stored identity that the refused saves below must leave unchanged.
    ASSERT_TRUE(UlozitIdentituFirmy(*dm, puvodni, verze));

    // A value the check refuses: its message, nothing stored.
    {
        ZaznamDialogu dialogy;
        IdentitaFirmy f = vinarstvi();
        f.ObchodniJmeno = "Jiné jméno";
        f.ICO = "26912211";
        EXPECT_FALSE(UlozitIdentituFirmy(*dm, f, verze));
        // Exactly one dialog is shown, carrying the check's message, and the table keeps the
        // identity saved above.
        EXPECT_EQ(dialogy.texty(), QStringList{"IČO „26912211“ není platné: nesouhlasí kontrolní číslice (poslední číslice)."});
        EXPECT_EQ(f.ObchodniJmeno, "Jiné jméno");   // what was typed stays
        EXPECT_EQ(NacistIdentituFirmy(dm->db()), vinarstvi());
    }
    // A user without the right to change the parameters.
    {
        // Role 1 loses the edit action in MC_CIS_OBECNE. The rights are then reloaded into
        // dm->prava so that MuzeMenitParametryFirmy sees the change.
        dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND "
                               "ID_MODUL = 'MC_CIS_OBECNE' AND ID_AKCE = 'AC_EDIT_REC'");
        dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
        EXPECT_FALSE(MuzeMenitParametryFirmy(*dm));
        ZaznamDialogu dialogy;
        IdentitaFirmy f = vinarstvi();
        f.ObchodniJmeno = "Jiné jméno";
        EXPECT_FALSE(UlozitIdentituFirmy(*dm, f, verze));
        // A missing right also comes as one dialog. Neither the table nor the in-memory parameters
        // change.
        EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte oprávnění měnit parametry firmy, identifikace firmy nebyla uložena."});
        EXPECT_EQ(NacistIdentituFirmy(dm->db()), vinarstvi());
        EXPECT_EQ(dm->parametry.FirmaObchodniNazev, "Vinařství Na Výsluní s.r.o.");
    }
}

// An editor of the parameters open meanwhile takes the saved identity into
// its memory record: its own save then keeps it.
TEST_F(IdentitaDb, AnOpenParameterRecordTakesTheSavedIdentity)
{
    MemTable parametry = MemTable::proTabulku("PARAM_GLOBAL");
    // Loaded before the save, so the editor's copy still holds the old identity and the old stamp.
    dm->db().NacistZaznam(parametry, "SELECT * FROM PARAM_GLOBAL WHERE ID = 1");
    VerzeZaznamu verze;
    NacistIdentituFirmy(dm->db(), &verze);
    // The version from before the save is kept, because verze goes to the save and is then handed
    // to PrevzitUlozenouIdentitu next to it.
    const VerzeZaznamu puvodni = verze;
    IdentitaFirmy f = vinarstvi();
    ASSERT_TRUE(UlozitIdentituFirmy(*dm, f, verze));
    // Succeeds because nobody changed record 1 between the editor's load and the save. The
    // editor's copy therefore takes the saved fields and the new stamp.
    ASSERT_TRUE(PrevzitUlozenouIdentitu(parametry, puvodni, f, verze, dm->uzivatel.ID_Uzivatel));
    EXPECT_EQ(parametry.text("IU_DIC"), "CZ26912210");
    EXPECT_EQ(parametry.text("IU_ULICE"), "Sklepní 125");
    EXPECT_EQ(parametry.cislo("IU_PLATCE_DPH"), 1);
    // The copied stamp equals the one in the database, which lets the editor's own save through
    // below.
    EXPECT_EQ(parametry.hodnota("CASOVE_RAZITKO_ZMENA"), jedna("SELECT CASOVE_RAZITKO_ZMENA FROM PARAM_GLOBAL WHERE ID = 1"));
    dm->db().UlozitZaznam(parametry, "PARAM_GLOBAL");
    // The editor's save writes back the identity it took over, not the old one it loaded.
    EXPECT_EQ(NacistIdentituFirmy(dm->db()), vinarstvi());
}

// Two workstations on the server. The identity window saves over the version
// of the parameters it read: a change made elsewhere after it opened refuses
// its save. The parameter editor open since before takes the identity's new
// stamp only when nobody changed the record in between; otherwise its own
// save is refused instead of overwriting that change unseen.
TEST(SdileneDatabaze, TheIdentityAndTheParameterEditorNeverOverwriteAnotherUsersChange)
{
    ServerDb server;
    VYZADUJE_SERVER(server);
    // Two connections to the same server stand for two workstations: tady saves, and jinde changes
    // record 1 in between.
    fb::Spojeni prvni(server.parametry()), druhe(server.parametry());
    const Databaze tady(prvni), jinde(druhe);
    // Changes only the phone, through the other connection, by the same load, edit and save path
    // the parameter editor uses. This moves record 1 to a new version.
    const auto telefonJinde = [&](const QString& telefon) {
        MemTable m = MemTable::proTabulku("PARAM_GLOBAL");
        jinde.NacistZaznam(m, "SELECT * FROM PARAM_GLOBAL WHERE ID = 1");
        m.upravit();
        m.nastavit("IU_TELEFON", telefon);
        jinde.UlozitZaznam(m, "PARAM_GLOBAL");
    };
    // Reads through the second connection, so it shows only what was committed.
    const auto ulozeno = [&](const char* sloupec) {
        return JednaHodnota(druhe, QStringLiteral("SELECT %1 FROM PARAM_GLOBAL WHERE ID = 1").arg(QLatin1String(sloupec))).toString();
    };
    IdentitaFirmy f;
    f.ObchodniJmeno = "Vinařství U Kapličky";

    // The window opened, then the record changed elsewhere: refused.
    {
        VerzeZaznamu verze;
        NacistIdentituFirmy(tady, &verze);
        telefonJinde("519 111 111");
        try {
            // Must throw, because verze was read before the phone change; ADD_FAILURE is reached
            // only if the write returns.
            ZapsatIdentituFirmy(tady, f, verze, 1);
            ADD_FAILURE() << "the identity was saved over another user's change";
        } catch (const ChybaSoubehu& e) {
            EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::ZmenenJinde);
        }
        // The other user's phone stays, and the name was not written.
        EXPECT_EQ(ulozeno("IU_TELEFON"), "519 111 111");
        EXPECT_NE(ulozeno("IU_OBCHODNI_JMENO"), "Vinařství U Kapličky");
    }

    // The parameter editor opened, the record changed elsewhere, then the
    // window opened and saved: the editor keeps its stamp and its save is refused.
    {
        MemTable parametry = MemTable::proTabulku("PARAM_GLOBAL");
        // The editor reads record 1 before the other change and the identity window reads it
        // after, so their versions differ.
        tady.NacistZaznam(parametry, "SELECT * FROM PARAM_GLOBAL WHERE ID = 1");
        telefonJinde("519 222 222");
        VerzeZaznamu verze;
        NacistIdentituFirmy(tady, &verze);
        const VerzeZaznamu puvodni = verze;
        verze = ZapsatIdentituFirmy(tady, f, verze, 1);
        EXPECT_EQ(ulozeno("IU_OBCHODNI_JMENO"), "Vinařství U Kapličky");
        // Refused because the editor's copy is not at puvodni. The editor keeps its old stamp
        // instead of taking the new one.
        EXPECT_FALSE(PrevzitUlozenouIdentitu(parametry, puvodni, f, verze, 1));
        parametry.upravit();
        parametry.nastavit("DPH_SAZBA_ZAKLADNI", 22);
        try {
            // With its old stamp the editor's save is refused, which keeps both the other user's
            // phone and the saved name.
            tady.UlozitZaznam(parametry, "PARAM_GLOBAL");
            ADD_FAILURE() << "the parameter editor overwrote another user's change";
        } catch (const ChybaSoubehu& e) {
            EXPECT_EQ(e.druh(), ChybaSoubehu::Druh::ZmenenJinde);
        }
        EXPECT_EQ(ulozeno("IU_TELEFON"), "519 222 222");
        EXPECT_EQ(ulozeno("IU_OBCHODNI_JMENO"), "Vinařství U Kapličky");
    }

    // Nobody else: the editor takes the new stamp and saves its own change.
    {
        MemTable parametry = MemTable::proTabulku("PARAM_GLOBAL");
        tady.NacistZaznam(parametry, "SELECT * FROM PARAM_GLOBAL WHERE ID = 1");
        VerzeZaznamu verze;
        NacistIdentituFirmy(tady, &verze);
        const VerzeZaznamu puvodni = verze;
        // f still carries the name set above; only the town is new, so checking IU_OBEC shows this
        // write.
        f.Obec = "Velké Pavlovice";
        verze = ZapsatIdentituFirmy(tady, f, verze, 1);
        // With no change in between, the editor's copy is at puvodni, so it takes the new stamp.
        // Its own VAT rate then saves without undoing the new town or the other user's phone.
        ASSERT_TRUE(PrevzitUlozenouIdentitu(parametry, puvodni, f, verze, 1));
        parametry.upravit();
        parametry.nastavit("DPH_SAZBA_ZAKLADNI", 22);
        tady.UlozitZaznam(parametry, "PARAM_GLOBAL");
        EXPECT_EQ(ulozeno("DPH_SAZBA_ZAKLADNI"), "22");
        EXPECT_EQ(ulozeno("IU_OBEC"), "Velké Pavlovice");
        EXPECT_EQ(ulozeno("IU_TELEFON"), "519 222 222");
    }
}

} // namespace
