// A wine label's EU data: the energy the EU factors give and its rounding,
// the sugar term, the nutrients as the declaration rounds them; the data kept
// under the label on a real database (deleted with it, gained by an older
// database); the e-label page and the QR code of the printed label, read back
// from the painted sheet.

#include "ZaznamTiskuStitku.h"

#include "TestDb.h"
#include "data/Databaze.h"
#include "data/Katalog.h"
#include "labels/EEtiketa.h"
#include "labels/EuUdaje.h"
#include "labels/TiskStitku.h"
#include "reports/engine/Malovani.h"
#include "reports/engine/Rozvrzeni.h"
#include "reports/engine/Sestava.h"
#include "reports/engine/SestavaData.h"
#include "session/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

HodnotaPole z(const QVariantMap& m)
{
    return [m](const QString& pole) { return m.value(pole); };
}

Decimal d(const char* t) { return *Decimal::parse(QString::fromLatin1(t), 4); }

// The table of wines: the energy worked out by hand with the EU factors
// (ethanol = % vol × 0.789 g per 100 ml at 29 kJ / 7 kcal per gram, sugar
// g/l ÷ 10 at 17 kJ / 4 kcal, acids g/l ÷ 10 at 13 kJ / 3 kcal), each sum
// rounded to a whole kJ and kcal, and the sugar term of each.
TEST(EuUdaje, EnergyAndSugarTermOfTheTableOfWines)
{
    struct Vino {
        const char* popis;
        const char* alkohol;
        const char* cukr;
        const char* kyseliny;   // nullptr: not given
        short druh;
        int kJ, kcal;
        const char* cukernatost;
    };
    const Vino vina[] = {
        // 9.468 g ethanol: 274.572 + 3.4 + 7.8 = 285.772 kJ; 66.276 + 0.8 + 1.8 = 68.876 kcal
        {"dry still", "12", "2", "6", 0, 286, 69, "suché"},
        // 8.679 g ethanol: 251.691 + 76.5 = 328.191 kJ; 60.753 + 18 = 78.753 kcal
        {"sweet", "11", "45", nullptr, 0, 328, 79, "polosladké"},
        // 9.8625 g ethanol: 286.0125 + 15.3 = 301.3125 kJ; 69.0375 + 3.6 = 72.6375 kcal
        {"sparkling brut", "12.5", "9", nullptr, 1, 301, 73, "brut"},
        // 10.6515 g ethanol: 308.8935 + 3.4 + 6.5 = 318.7935 kJ; 74.5605 + 0.8 + 1.5 = 76.8605 kcal
        {"rounded up", "13.5", "2", "5", 0, 319, 77, "suché"},
    };
    for (const Vino& v : vina) {
        SCOPED_TRACE(v.popis);
        const EnergieVina e = SpocitatEnergii(d(v.alkohol), d(v.cukr), v.kyseliny ? d(v.kyseliny) : Decimal(0, 4));
        EXPECT_EQ(e.kJ, v.kJ);
        EXPECT_EQ(e.kcal, v.kcal);
        // The same through the label's values, the alcohol typed on the label as text.
        QVariantMap eu{{"EU_CUKR", QVariant::fromValue(d(v.cukr))}, {"EU_DRUH_VINA", v.druh}};
        if (v.kyseliny) eu.insert("EU_KYSELINY", QVariant::fromValue(d(v.kyseliny)));
        const HodnotyEu h = VyhodnotitEu(z(eu), z({{"OBSAH_ALKOHOL", QString(v.alkohol).replace('.', ',') + " % obj."}}));
        ASSERT_TRUE(h.energie.has_value());
        EXPECT_EQ(*h.energie, e);
        EXPECT_FALSE(h.energieRucne);
        EXPECT_EQ(h.cukernatost, QString::fromUtf8(v.cukernatost));
        EXPECT_EQ(RadekEnergie(*h.energie), QString("E (100 ml) = %1 kJ / %2 kcal").arg(v.kJ).arg(v.kcal));
    }
}

// The user's energy is printed and marked, the computed one stays known; a
// sugar term typed wins over the one offered; no alcohol anywhere, no energy.
TEST(EuUdaje, GivenEnergyIsMarkedAndTypedTermsWin)
{
    const QVariantMap eu{{"EU_ALKOHOL", QVariant::fromValue(d("12"))}, {"EU_CUKR", QVariant::fromValue(d("2"))},
                         {"EU_KYSELINY", QVariant::fromValue(d("6"))}, {"EU_ENERGIE_RUCNE", true},
                         {"EU_ENERGIE_KJ", 290}, {"EU_ENERGIE_KCAL", 70}, {"EU_CUKERNATOST", "extra brut"},
                         {"EU_KATEGORIE", 7}, {"EU_CHOP", "CHOP Znojmo"}};
    const HodnotyEu h = VyhodnotitEu(z(eu), z({}));
    EXPECT_TRUE(h.energieRucne);
    EXPECT_EQ(*h.energie, (EnergieVina{290, 70}));
    EXPECT_EQ(*h.vypoctenaEnergie, (EnergieVina{286, 69}));
    EXPECT_EQ(h.cukernatostNavrh, "suché");
    EXPECT_EQ(h.cukernatost, "extra brut");
    EXPECT_EQ(h.oznaceni, "jakostní víno s přívlastkem, pozdní sběr, CHOP Znojmo");
    // Marked by hand without the kJ: not taken.
    QVariantMap bezKj = eu;
    bezKj.remove("EU_ENERGIE_KJ");
    EXPECT_FALSE(VyhodnotitEu(z(bezKj), z({})).energieRucne);
    EXPECT_FALSE(VyhodnotitEu(z({{"EU_CUKR", QVariant::fromValue(d("2"))}}), z({{"OBSAH_ALKOHOL", "viz hrdlo"}})).energie);
}

TEST(EuUdaje, NutrientsAreRoundedAsTheDeclarationRoundsThem)
{
    struct Pripad {
        Zivina zivina;
        const char* gramu;
        const char* text;
    };
    const Pripad pripady[] = {
        {Zivina::Sacharidy, "0.45", "0 g"},   {Zivina::Sacharidy, "0.5", "0,5 g"},  {Zivina::Cukry, "4.54", "4,5 g"},
        {Zivina::Cukry, "9.96", "10,0 g"},    {Zivina::Bilkoviny, "12.6", "13 g"},  {Zivina::Tuky, "0", "0 g"},
        {Zivina::Nasycene, "0.05", "0 g"},    {Zivina::Nasycene, "0.12", "0,1 g"},  {Zivina::Nasycene, "10.5", "11 g"},
        {Zivina::Sul, "0.01", "0 g"},         {Zivina::Sul, "0.0125", "0,01 g"},    {Zivina::Sul, "0.456", "0,46 g"},
        {Zivina::Sul, "1.26", "1,3 g"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.gramu);
        EXPECT_EQ(ZaokrouhlenaZivina(p.zivina, d(p.gramu)), QString::fromUtf8(p.text));
    }
    // Not typed: carbohydrate and sugars from the residual sugar (45 g/l is 4.5 g per 100 ml), the rest 0.
    const HodnotyEu h = VyhodnotitEu(z({{"EU_CUKR", QVariant::fromValue(d("45"))}}), z({}));
    EXPECT_EQ(ZaokrouhlenaZivina(Zivina::Sacharidy, h.zivina[2]), "4,5 g");
    EXPECT_EQ(ZaokrouhlenaZivina(Zivina::Cukry, h.zivina[3]), "4,5 g");
    EXPECT_EQ(ZaokrouhlenaZivina(Zivina::Sul, h.zivina[5]), "0 g");
}

class EuStitek : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = db.pripojit();
        databaze = std::make_unique<Databaze>(*spojeni);
        k.spojeni = spojeni.get();
        k.slozkaSestav = QStringLiteral(KORBATO_REPORTS "/");
        k.spoustec = &behy;
        vystavce.VystavceObchodniJmeno = "Vinařství U Sklepa";
        vystavce.VystavceUlice = "Sklepní 1";
        vystavce.VystavcePSC = "691 42";
        vystavce.VystavceObec = "Valtice";
        databaze->ProvestPrikaz("INSERT INTO STITKY_UZIV (ID, NAZEV_STITEK, NAZEV_VYROBEK_1, NAZEV_VYROBEK_2, OBJEM_BALENI, "
                                "OBSAH_ALKOHOL, ROCNIK, NAZEV_ODRUDA, MISTO_PUVODU, INDEX_REPORT_ZDROJ, NAZEV_SESTAVA, EAN13) "
                                "VALUES (5, 'RR 23', 'Ryzlink rýnský', 'pozdní sběr', '0,75 l', '12 % obj.', '2023', "
                                "'Ryzlink rýnský', 'Velké Pavlovice', 1, 'vino_etiketa_eetiketa_01.fr3', '8594001234561')");
        // The EU data through the save the label editor uses.
        MemTable stitek = MemTable::proTabulku("STITKY_UZIV");
        PridatPoleEu(stitek);
        databaze->NacistZaznam(stitek, "SELECT * FROM STITKY_UZIV WHERE ID = 5");
        const VerzeEu verze = NacistEuDoStitku(*databaze, 5, stitek);
        EXPECT_FALSE(verze.ulozen);
        stitek.upravit();
        const QVariantMap eu{
            {"EU_KATEGORIE", 7},
            {"EU_CHOP", "CHOP Velkopavlovicko"},
            {"EU_ID_ODRUDA", 3},
            {"EU_CUKR", QVariant::fromValue(d("2"))},
            {"EU_KYSELINY", QVariant::fromValue(d("6"))},
            {"EU_SLOZENI", "hrozny, konzervant: oxid siřičitý (siřičitany), stabilizátor: kyselina citronová"},
            {"EU_SLOZENI_EN", "grapes, preservative: sulphur dioxide (sulphites)"},
            {"EU_ALERGENY", "Obsahuje siřičitany"},
            {"EU_ALERGENY_EN", "Contains sulphites"},
            {"EU_BILKOVINY", QVariant::fromValue(d("0.1"))},
            {"EU_PLNITEL", "Plněno: Vinné sklepy <Dolní> & syn, Mikulov"},
        };
        for (auto i = eu.begin(); i != eu.end(); ++i) stitek.nastavit(i.key(), i.value());
        stitek.ulozit();
        databaze->UlozitZaznam(stitek, "STITKY_UZIV", false,
                               [&](fb::Transakce& tr) { UlozitEuSeStitkem(*databaze, tr, stitek, verze, 1); });
    }

    QVariant jedna(const QString& sql) { return JednaHodnota(*spojeni, sql); }

    TestDb db;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> databaze;
    ZaznamTiskuStitku behy;
    KontextTisku k;
    rVystavceInfo vystavce;
};

TEST_F(EuStitek, TheDataStayUnderTheLabelAndGoWithIt)
{
    EXPECT_EQ(jedna("SELECT EU_CHOP FROM STITKY_UZIV_EU WHERE ID = 5").toString(), "CHOP Velkopavlovicko");
    EXPECT_EQ(jedna("SELECT ID_CREATOR FROM STITKY_UZIV_EU WHERE ID = 5").toInt(), 1);
    // Read back into a label's record, edited and saved again: one row, the change kept.
    MemTable stitek = MemTable::proTabulku("STITKY_UZIV");
    PridatPoleEu(stitek);
    databaze->NacistZaznam(stitek, "SELECT * FROM STITKY_UZIV WHERE ID = 5");
    VerzeEu verze = NacistEuDoStitku(*databaze, 5, stitek);
    ASSERT_TRUE(verze.ulozen);
    EXPECT_EQ(stitek.text("EU_ALERGENY"), "Obsahuje siřičitany");
    stitek.upravit();
    stitek.nastavit("EU_ALERGENY", "Obsahuje siřičitany, vaječný bílek");
    stitek.ulozit();
    // Another workstation changed the EU data meanwhile: refused, nothing written.
    databaze->ProvestPrikaz("UPDATE STITKY_UZIV_EU SET EU_PLNITEL = 'jinde' WHERE ID = 5");
    EXPECT_THROW(databaze->UlozitZaznam(stitek, "STITKY_UZIV", false,
                                        [&](fb::Transakce& tr) { UlozitEuSeStitkem(*databaze, tr, stitek, verze, 2); }),
                 ChybaSoubehu);
    EXPECT_EQ(jedna("SELECT EU_ALERGENY FROM STITKY_UZIV_EU WHERE ID = 5").toString(), "Obsahuje siřičitany");
    verze = NacistEuDoStitku(*databaze, 5, stitek);
    stitek.upravit();
    stitek.nastavit("EU_ALERGENY", "Obsahuje siřičitany, vaječný bílek");
    stitek.ulozit();
    databaze->NacistZaznam(stitek, "SELECT * FROM STITKY_UZIV WHERE ID = 5");   // the label's own stamp anew
    stitek.upravit();
    stitek.nastavit("EU_ALERGENY", "Obsahuje siřičitany, vaječný bílek");
    stitek.ulozit();
    databaze->UlozitZaznam(stitek, "STITKY_UZIV", false,
                           [&](fb::Transakce& tr) { UlozitEuSeStitkem(*databaze, tr, stitek, verze, 2); });
    EXPECT_EQ(jedna("SELECT EU_ALERGENY || '|' || ID_CREATOR || '|' || ID_ZMENIL FROM STITKY_UZIV_EU WHERE ID = 5").toString(),
              "Obsahuje siřičitany, vaječný bílek|1|2");
    // Deleting the label takes its EU data along.
    databaze->ProvestPrikaz("EXECUTE PROCEDURE STITKY_UZIV_DEL 5");
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM STITKY_UZIV_EU").toInt(), 0);
}

// The page: well-formed, every field typed on it (allergens emphasised in
// the ingredients), nothing loaded from another address.
TEST_F(EuStitek, TheElectronicLabelPageCarriesEveryFieldAndNothingFromElsewhere)
{
    QTemporaryDir slozka;
    const QString cesta = VytvoritEEtiketu(*databaze, 5, slozka.filePath("e-etikety"), vystavce);
    EXPECT_EQ(cesta, slozka.filePath("e-etikety/etiketa-5.html"));
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    if (const QString cil = qEnvironmentVariable("KORBATO_SNIMKY"); !cil.isEmpty()) {
        QDir().mkpath(cil);
        QFile::remove(cil + "/etiketa-5.html");
        QFile::copy(cesta, cil + "/etiketa-5.html");
    }

    QXmlStreamReader xml(html);
    QString text;
    QStringList silne;
    bool vSilnem = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
            if (vSilnem) silne.last() += xml.text();
        }
        if (xml.isStartElement() && xml.name() == u"strong") {
            vSilnem = true;
            silne << QString();
        }
        if (xml.isEndElement() && xml.name() == u"strong") vSilnem = false;
        if (xml.isStartElement())
            for (const QXmlStreamAttribute& a : xml.attributes())
                EXPECT_FALSE(a.name() == u"src" || a.name() == u"href" || a.name() == u"action") << a.name().toString().toStdString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    for (const char* slovo : {"<script", "<link", "<img", "<iframe", "url(", "@import", "://", "//"})
        EXPECT_FALSE(html.contains(QLatin1String(slovo), Qt::CaseInsensitive)) << slovo;

    for (const char* udaj :
         {"Ryzlink rýnský", "pozdní sběr", "Ročník 2023", "suché", "jakostní víno s přívlastkem, pozdní sběr, CHOP Velkopavlovicko",
          "Velké Pavlovice", "12 % obj.", "0,75 l", "hrozny, konzervant: oxid siřičitý (siřičitany), stabilizátor: kyselina citronová",
          "Alergeny: Obsahuje siřičitany", "286 kJ / 69 kcal", "Bílkoviny", "0 g", "Vinařství U Sklepa, Sklepní 1, 691 42 Valtice",
          "Plněno: Vinné sklepy <Dolní> & syn, Mikulov", "grapes, preservative: sulphur dioxide (sulphites)",
          "Allergens: Contains sulphites", "Nutrition declaration per 100 ml"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(udaj))) << udaj;
    EXPECT_TRUE(silne.contains("siřičitany")) << silne.join('|').toStdString();
    EXPECT_TRUE(silne.contains("sulphites")) << silne.join('|').toStdString();
    // The variety from the codebook, under the ID the label keeps.
    EXPECT_TRUE(text.contains("Ryzlink rýnský · suché"));
}

// Printed with the e-label template: the new lines, and the QR code that
// zbarimg reads off the painted sheet leads to the base address plus the
// page's file name. A label without EU data prints none of the new lines.
TEST_F(EuStitek, ThePrintedLabelCarriesTheLinesAndTheQrLeadsToThePage)
{
    ZaznamDialogu dialogy;
    MemTable radek = MemTable::proTabulku("STITKY_UZIV");
    databaze->NacistZaznam(radek, "SELECT * FROM STITKY_UZIV WHERE ID = 5");
    const HodnotaZdroje stitek = [&radek](const QString& pole) { return radek.maPole(pole) ? radek.hodnota(pole) : QVariant(); };
    NastaveniTisku n;
    n.pocetStitku = 1;
    n.adresaEEtiket = "https://vinarstvi.example.cz/e-etikety";
    MemTable t = TabulkaTiskuVina();
    rUserReportUdaje udaje;
    auto s = SestavaStitkuVina(stitek, n, vystavce, k, *databaze, t, udaje);
    ASSERT_NE(s, nullptr) << dialogy.texty().join('|').toStdString();
    t.prvni();
    EXPECT_EQ(t.text("ENERGIE_RADEK"), "E (100 ml) = 286 kJ / 69 kcal");
    EXPECT_EQ(t.text("CUKERNATOST"), "suché");
    EXPECT_EQ(t.text("E_ETIKETA"), "https://vinarstvi.example.cz/e-etikety/etiketa-5.html");
    const sestavy::Vystup v = sestavy::rozvrhnout(s->data(), *s->data().sablona);
    QStringList texty;
    for (const auto& p : v.stranky.at(0).prvky)
        if (p.objekt->druh == sestavy::DruhObjektu::Text) texty << p.text;
    const QString vse = texty.join('\n');
    for (const char* radekEtikety :
         {"Ročník 2023 · Ryzlink rýnský · suché", "jakostní víno s přívlastkem, pozdní sběr, CHOP Velkopavlovicko · Velké Pavlovice",
          "Obsahuje siřičitany", "E (100 ml) = 286 kJ / 69 kcal",
          "Výrobce: Vinařství U Sklepa, Sklepní 1, 691 42 Valtice · Plněno: Vinné sklepy <Dolní> & syn, Mikulov"})
        EXPECT_TRUE(texty.contains(QString::fromUtf8(radekEtikety))) << radekEtikety << "\n" << vse.toStdString();

    QTemporaryDir d;
    const QString png = d.filePath("stitek.png");
    ASSERT_TRUE(sestavy::obrazStranky(v.stranky.at(0), 300).save(png));
    // KORBATO_SNIMKY=<folder>: the painted sheet is kept there to be looked at.
    if (const QString cil = qEnvironmentVariable("KORBATO_SNIMKY"); !cil.isEmpty()) {
        QDir().mkpath(cil);
        QFile::remove(cil + "/vino_arch_eu.png");
        QFile::copy(png, cil + "/vino_arch_eu.png");
    }
    QProcess p;
    p.start("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", png});
    ASSERT_TRUE(p.waitForStarted(10000)) << "zbarimg is missing (scripts/install-deps installs zbar-tools)";
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), "https://vinarstvi.example.cz/e-etikety/etiketa-5.html");

    // Without EU data: no energy, term, category or bottler, and no separator left behind.
    databaze->ProvestPrikaz("DELETE FROM STITKY_UZIV_EU WHERE ID = 5");
    radek.upravit();
    radek.nastavit("NAZEV_ODRUDA", QVariant());
    radek.ulozit();
    MemTable t2 = TabulkaTiskuVina();
    auto s2 = SestavaStitkuVina(stitek, n, vystavce, k, *databaze, t2, udaje);
    ASSERT_NE(s2, nullptr);
    const sestavy::Vystup v2 = sestavy::rozvrhnout(s2->data(), *s2->data().sablona);
    QStringList texty2;
    for (const auto& p2 : v2.stranky.at(0).prvky)
        if (p2.objekt->druh == sestavy::DruhObjektu::Text && !p2.text.isEmpty()) texty2 << p2.text;
    const QString vse2 = texty2.join('\n');
    EXPECT_TRUE(texty2.contains("Ročník 2023")) << vse2.toStdString();
    EXPECT_TRUE(texty2.contains("Velké Pavlovice")) << vse2.toStdString();
    EXPECT_TRUE(texty2.contains("Výrobce: Vinařství U Sklepa, Sklepní 1, 691 42 Valtice")) << vse2.toStdString();
    for (const char* nic : {"·", "kJ", "suché", "Plněno", "Složení a výživové"})
        EXPECT_FALSE(vse2.contains(QString::fromUtf8(nic))) << nic << "\n" << vse2.toStdString();
}

} // namespace
