// The cash book and the dispatch journal, offscreen on a real database copy,
// opened the way the main window opens them: their editors, the cash in hand
// after each entry, the question before an expense leaves the till below
// zero, their prints over the list's filter, the rights, the user's choice to
// show them in the menu, and the repair of a database built before them.

#include "ModalniOkno.h"
#include "OmezenyUzivatel.h"
#include "TestProgram.h"
#include "app/ui/FoMain.h"
#include "data/Castka.h"
#include "data/Databaze.h"
#include "data/Prava.h"
#include "documents/PokladniKniha.h"
#include "documents/ui/FoExpedicniDenik.h"
#include "documents/ui/FoPokladniKniha.h"
#include "codebooks/ui/FoParamGlobal.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"
#include "maintenance/GeneratoryARazitka.h"
#include "maintenance/PokladnaAModuly.h"
#include "reports/engine/Sestava.h"
#include "reports/ui/FoPrintAllDialog.h"
#include "session/Dialogs.h"
#include "session/Parametry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QToolButton>

namespace {

// Runs of reports recorded instead of shown; each is laid out to a PDF.
class ZaznamTisku : public sestavy::SpoustecSestavy {
public:
    explicit ZaznamTisku(QString pdf) : m_pdf(std::move(pdf)) { NastavSpoustecProgramu(this); }
    ~ZaznamTisku() override { NastavSpoustecProgramu(nullptr); }
    void nahled(sestavy::Sestava& s) override
    {
        behy << QStringList{s.jmenoSouboru(), s.jmenaDatasetu().join(','), QString::number(s.exportovatPdf(m_pdf))};
    }
    void tisk(sestavy::Sestava& s, const QString&) override { nahled(s); }
    void navrh(sestavy::Sestava& s, UlozitSablonu) override { nahled(s); }
    QList<QStringList> behy;

private:
    QString m_pdf;
};

QString textPdf(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(120000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PokladnaExpedice : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = program.prihlasitAdmina();
        ASSERT_TRUE(dm);
        ASSERT_TRUE(NacistGlobalniParametry(dm->db(), "1", dm->parametry));
        // Movement types: two incomes and an expense.
        dm->db().ProvestPrikaz("INSERT INTO C_FIN_POHYBY (ID, TYP_POHYB, KOD_POHYB, NAZEV_POHYB, PORADI) VALUES (1, 1, 'PPD', 'Tržba', 1)");
        dm->db().ProvestPrikaz("INSERT INTO C_FIN_POHYBY (ID, TYP_POHYB, KOD_POHYB, NAZEV_POHYB, PORADI) VALUES (2, 1, 'UHR', 'Úhrada faktury', 2)");
        dm->db().ProvestPrikaz("INSERT INTO C_FIN_POHYBY (ID, TYP_POHYB, KOD_POHYB, NAZEV_POHYB, PORADI) VALUES (3, 2, 'VPD', 'Nákup', 3)");
        // The templates of the program's Reports folder.
        const QString sestavy = dm->slozky().sestavy();
        QDir().mkpath(sestavy);
        for (const char* f : {"pokladnikniha_01.fr3", "expedicnidenik_01.fr3"})
            ASSERT_TRUE(QFile::copy(QString(KORBATO_REPORTS "/") + f, sestavy + f));
        InstalovatTiskSeznamu();
    }

    QVariant jedna(const QString& sql, const Parametry& p = {}) { return JednaHodnota(dm->db().spojeni(), sql, p); }
    QStringList sloupec(const QString& sql) { return SloupecHodnot(dm->db().spojeni(), sql); }
    int pocet(const QString& tabulka, const QString& kde = "1=1")
    {
        return jedna(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabulka, kde)).toInt();
    }
    void zakazat(const char* modul, const char* akce)
    {
        dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = :M AND ID_AKCE = :A",
                               {{"M", QString(modul)}, {"A", QString(akce)}});
        dm->prava.NacistPravaRole(dm->db(), 1);
    }
    static void ulozit(QWidget* w) { w->findChild<QAction*>("ActDataSetPost")->trigger(); }

    std::unique_ptr<TFoPokladniKnihaView> kniha()
    {
        return std::unique_ptr<TFoPokladniKnihaView>(
            static_cast<TFoPokladniKnihaView*>(VytvoritPokladniKnihaView(nullptr, QLatin1String(MC_POKLADNI_KNIHA))));
    }
    std::unique_ptr<TFoExpedicniDenikView> denik()
    {
        return std::unique_ptr<TFoExpedicniDenikView>(
            static_cast<TFoExpedicniDenikView*>(VytvoritExpedicniDenikView(nullptr, QLatin1String(MC_CIS_OBECNE))));
    }

    // An entry typed into the cash book's editor and saved.
    struct Pohyb {
        const char* datum;
        int druh;   // index in "Druh fin. operace"
        const char* text;
        const char* castka;
        const char* faktura = nullptr;
        const char* doklad = nullptr;
    };
    static void napsat(TFoPokladniKnihaEdit* e, const Pohyb& p)
    {
        e->EdDatum->setText(p.datum);
        e->CBDruhOperace->setCurrentIndex(p.druh);
        e->EdText->setText(QString::fromUtf8(p.text));
        if (p.doklad) e->EdCisloDokladu->setText(p.doklad);
        if (p.faktura) e->CBCisloFaktury->setEditText(QString::fromUtf8(p.faktura));
        e->EdCastka->setFocus();
        e->EdCastka->selectAll();
        QTest::keyClicks(e->EdCastka, p.castka);
    }
    void novy(TFoPokladniKnihaView* o, const Pohyb& p)
    {
        sModalnim<TFoPokladniKnihaEdit>([&] { o->Novy(); }, [&](TFoPokladniKnihaEdit* e) {
            napsat(e, p);
            ulozit(e);
        });
    }
    // The list's row of an entry.
    static int radek(TFoBasedView* o, const QVariant& id) { return o->BaseDataSet->najdiId(id); }
    static QString castka(TFoBasedView* o, int r, const char* pole)
    {
        return Castka::zVariant(o->BaseDataSet->hodnota(r, pole)).text();
    }

    TestProgram program;
    std::unique_ptr<TDM1> dm;
};

// Money typed with a comma is stored exactly; the list shows the cash in
// hand after each entry by date, however the list is ordered or filtered;
// an invoice number no invoice has is stored as typed; a copy keeps the
// entry's values; delete asks with the entry's ID.
TEST_F(PokladnaExpedice, CashBookStoresExactMoneyAndShowsTheRunningBalance)
{
    dm->db().ProvestPrikaz("INSERT INTO FAKTURA_HEAD (ID, CISLO_FAKTURA) VALUES (500, 'FV2024/0042')");
    ZaznamDialogu dialogy;
    auto o = kniha();
    EXPECT_EQ(o->windowTitle(), "Pokladní kniha");
    sModalnim<TFoPokladniKnihaEdit>([&] { o->Novy(); }, [&](TFoPokladniKnihaEdit* e) {
        EXPECT_EQ(e->windowTitle(), "Úprava pokladní knihy");
        EXPECT_EQ(e->EdDatum->text(), QDate::currentDate().toString("dd.MM.yyyy"));
        // The movement types as "KOD - NÁZEV" in their order, no empty entry;
        // the invoice numbers offered.
        EXPECT_EQ(e->CBDruhOperace->count(), 3);
        EXPECT_EQ(e->CBDruhOperace->itemText(0), "PPD - Tržba");
        EXPECT_EQ(e->CBDruhOperace->itemText(2), "VPD - Nákup");
        EXPECT_EQ(e->CBCisloFaktury->findText("FV2024/0042"), 0);
        napsat(e, {"2.3.2024", 0, "Prodej ze dvora", "1000,05", nullptr, "PPD-1"});
        EXPECT_EQ(e->EdCastka->text(), "1000.05");
        ulozit(e);
    });
    const QVariant prvni = o->aktualniHodnota("ID");
    // Dated before the first: the running balance follows the dates, not the keys.
    novy(o.get(), {"1.3.2024", 0, "Vklad do pokladny", "0,0001"});
    novy(o.get(), {"5.3.2024", 2, "Korky a kapsle", "250,50", "FV-NEEXISTUJE/7", "VPD-1"});
    const QVariant vydaj = o->aktualniHodnota("ID");
    novy(o.get(), {"6.3.2024", 1, "Úhrada faktury", "120", "  FV2024/0042 "});
    ASSERT_EQ(pocet("POKLADNI_KNIHA"), 4);
    EXPECT_EQ(sloupec("SELECT CAST(CASTKA AS VARCHAR(30)) || '|' || COALESCE(CISLO_FAKTURA, '-') || '|' || "
                      "COALESCE(NULLIF(CISLO_DOKLAD, ''), '-') FROM POKLADNI_KNIHA ORDER BY DATUM"),
              (QStringList{"0.0001|-|-", "1000.0500|-|PPD-1", "250.5000|FV-NEEXISTUJE/7|VPD-1", "120.0000|FV2024/0042|-"}));
    EXPECT_EQ(jedna("SELECT ID_CREATOR FROM POKLADNI_KNIHA WHERE ID = :ID", {{"ID", prvni}}).toInt(), 1);

    struct Ocekavany {
        QVariant id;
        const char* zustatek;
    };
    const QVariant vklad = jedna("SELECT ID FROM POKLADNI_KNIHA WHERE DATUM = '2024-03-01'");
    const QVariant uhrada = jedna("SELECT ID FROM POKLADNI_KNIHA WHERE DATUM = '2024-03-06'");
    const Ocekavany ocekavane[] = {
        {vklad, "0.0001"}, {prvni, "1000.0501"}, {vydaj, "749.5501"}, {uhrada, "869.5501"}};
    for (const Ocekavany& c : ocekavane) EXPECT_EQ(castka(o.get(), radek(o.get(), c.id), "ZUSTATEK"), c.zustatek);
    // Shown as money with two places.
    const int sloupecZustatku = [&] {
        for (int i = 0; i < o->sloupce().size(); ++i)
            if (o->sloupce()[i].pole == u"ZUSTATEK") return i;
        return -1;
    }();
    ASSERT_GE(sloupecZustatku, 0);
    EXPECT_EQ(o->BaseDataSet->data(o->BaseDataSet->index(radek(o.get(), uhrada), sloupecZustatku)).toString(), "869.55");
    // A filter picks entries; their balance stays that of the whole book.
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(radek(o.get(), vydaj), 0));
    o->HledatEnter(vydaj.toString());
    ASSERT_EQ(o->BaseDataSet->rowCount(), 1);
    EXPECT_EQ(castka(o.get(), 0, "ZUSTATEK"), "749.5501");
    o->ZrusitVyber();
    // The core's balance for a day agrees with the list's.
    EXPECT_EQ(ZustatekPokladnyKeDni(dm->db(), QDate(2024, 3, 5)).text(), "749.5501");
    EXPECT_EQ(ZustatekPokladnyKeDni(dm->db(), QDate(2024, 2, 29)).text(), "0.0000");

    // A copy keeps date, type, text, amount and invoice number.
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(radek(o.get(), vydaj), 0));
    sModalnim<TFoPokladniKnihaEdit>([&] { o->Kopirovat(); }, [&](TFoPokladniKnihaEdit* e) {
        EXPECT_EQ(e->EdDatum->text(), "05.03.2024");
        EXPECT_EQ(e->CBDruhOperace->currentText(), "VPD - Nákup");
        EXPECT_EQ(e->CBCisloFaktury->currentText(), "FV-NEEXISTUJE/7");
        ulozit(e);
    });
    const QVariant kopie = o->aktualniHodnota("ID");
    EXPECT_NE(kopie, vydaj);
    EXPECT_EQ(pocet("POKLADNI_KNIHA", "CISLO_FAKTURA = 'FV-NEEXISTUJE/7' AND CASTKA = 250.5 AND ID_FIN_DRPOH = 3 "
                                      "AND DATUM = '2024-03-05' AND TEXT_OPERACE = 'Korky a kapsle'"),
              2);

    // Delete asks with the entry's ID; No keeps it, Yes removes it.
    dialogy.odpovedi = {Odpoved::Ne};
    o->Smazat();
    EXPECT_EQ(pocet("POKLADNI_KNIHA"), 5);
    dialogy.odpovedi = {Odpoved::Ano};
    o->Smazat();
    EXPECT_EQ(pocet("POKLADNI_KNIHA"), 4);
    EXPECT_EQ(pocet("POKLADNI_KNIHA", "ID = " + kopie.toString()), 0);
    EXPECT_EQ(dialogy.texty(), (QStringList{QString("Smazat položku s názvem \"%1\"  ?").arg(kopie.toString()),
                                            QString("Smazat položku s názvem \"%1\"  ?").arg(kopie.toString())}));
}

// Keys of new entries come from the generator: a key freed by deleting the
// last entry is not given again (a payment or a print may still name it).
TEST_F(PokladnaExpedice, CashBookNeverGivesAFreedKeyAgain)
{
    ZaznamDialogu dialogy;
    auto o = kniha();
    novy(o.get(), {"1.3.2024", 0, "První", "10"});
    novy(o.get(), {"1.3.2024", 0, "Druhý", "10"});
    const int posledni = o->aktualniHodnota("ID").toInt();
    dialogy.odpovedi = {Odpoved::Ano};
    o->Smazat();
    ASSERT_EQ(pocet("POKLADNI_KNIHA", QString("ID = %1").arg(posledni)), 0);
    novy(o.get(), {"1.3.2024", 0, "Třetí", "10"});
    EXPECT_GT(o->aktualniHodnota("ID").toInt(), posledni);
    EXPECT_EQ(pocet("POKLADNI_KNIHA"), 2);
}

// An expense that leaves less than nothing in the till at the end of its
// date asks first: No keeps the editor open with the typing and saves
// nothing, Yes saves. An income never asks; an edited expense counts as now
// typed, not twice.
TEST_F(PokladnaExpedice, CashBookAsksBeforeAnExpenseTakesTheBalanceBelowZero)
{
    ZaznamDialogu dialogy;
    auto o = kniha();
    // 40 in the till at the end of the 12th.
    novy(o.get(), {"10.3.2024", 0, "Tržba", "100"});
    novy(o.get(), {"12.3.2024", 2, "Nákup lahví", "60"});
    const QVariant nakup = o->aktualniHodnota("ID");
    const QVariant trzba = jedna("SELECT ID FROM POKLADNI_KNIHA WHERE DATUM = '2024-03-10'");
    ASSERT_TRUE(dialogy.volani.isEmpty());
    const QString titul = "Korbato 2019";
    struct Pripad {
        const char* nazev;
        Pohyb pohyb;
        bool upravit;            // edits the purchase of the 12th instead of a new entry
        const char* otazka;      // nullptr: no question
    };
    const Pripad pripady[] = {
        {"within the balance", {"12.3.2024", 2, "Kapsle", "40"}, false, nullptr},
        {"one haléř too much",
         {"12.3.2024", 2, "Kapsle", "40,01"},
         false,
         "Výdej 40.01 Kč ke dni 12.03.2024 sníží zůstatek pokladny na -0.01 Kč.\r\n\r\nUložit výdej přesto?"},
        {"before the income came",
         {"9.3.2024", 2, "Etikety", "5"},
         false,
         "Výdej 5.00 Kč ke dni 09.03.2024 sníží zůstatek pokladny na -5.00 Kč.\r\n\r\nUložit výdej přesto?"},
        {"an income never asks", {"1.1.2024", 0, "Vklad", "1"}, false, nullptr},
        // The stored 60 is not counted beside the typed 100.
        {"the edited purchase raised to the whole income", {"12.3.2024", 2, "Nákup lahví", "100"}, true, nullptr},
        {"and past it",
         {"12.3.2024", 2, "Nákup lahví", "100,5"},
         true,
         "Výdej 100.50 Kč ke dni 12.03.2024 sníží zůstatek pokladny na -0.50 Kč.\r\n\r\nUložit výdej přesto?"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        for (const Odpoved odpoved : {Odpoved::Ne, Odpoved::Ano}) {
            if (!p.otazka && odpoved == Odpoved::Ne) continue;
            dialogy.volani.clear();
            dialogy.odpovedi = {odpoved};
            const int pred = pocet("POKLADNI_KNIHA");
            if (p.upravit) o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(radek(o.get(), nakup), 0));
            bool zustalOtevreny = false;
            sModalnim<TFoPokladniKnihaEdit>([&] { p.upravit ? o->Editovat() : o->Novy(); }, [&](TFoPokladniKnihaEdit* e) {
                napsat(e, p.pohyb);
                ulozit(e);
                zustalOtevreny = e->isVisible();
                if (zustalOtevreny) {
                    // The typing is all there.
                    EXPECT_EQ(e->EdText->text(), QString::fromUtf8(p.pohyb.text));
                    EXPECT_EQ(e->EdCastka->text(), QString(p.pohyb.castka).replace(',', '.'));
                    dialogy.odpovedi = {Odpoved::Ano};
                    static_cast<QDialog*>(e)->reject();
                }
            });
            if (p.otazka) {
                ASSERT_GE(dialogy.volani.size(), 1);
                EXPECT_EQ(dialogy.volani[0].text, QString::fromUtf8(p.otazka));
                EXPECT_EQ(dialogy.volani[0].titulek, titul);
                EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
            } else {
                EXPECT_TRUE(dialogy.volani.isEmpty()) << dialogy.texty().join("|").toStdString();
            }
            const bool ulozeno = odpoved == Odpoved::Ano;
            EXPECT_EQ(zustalOtevreny, !ulozeno);
            EXPECT_EQ(pocet("POKLADNI_KNIHA"), pred + (ulozeno && !p.upravit ? 1 : 0));
            // Each case starts from the same book.
            dm->db().ProvestPrikaz("DELETE FROM POKLADNI_KNIHA WHERE ID NOT IN (:A, :B)", {{"A", trzba}, {"B", nakup}});
        }
    }
    EXPECT_EQ(jedna("SELECT CAST(CASTKA AS VARCHAR(30)) FROM POKLADNI_KNIHA WHERE ID = :ID", {{"ID", nakup}}).toString(), "100.5000");
}

// "Náhled tisku" prints report 501 over the list's filter (the whole filtered
// list, not the focused entry), with the sums per month of what the list
// holds; an empty list prints nothing.
TEST_F(PokladnaExpedice, CashBookPrintsTheFilteredListWithItsMonthlySums)
{
    ZaznamDialogu dialogy;
    auto o = kniha();
    ZaznamTisku tisk(program.program.path() + "/kniha.pdf");
    o->akce("ActPreviewOne")->trigger();
    EXPECT_EQ(dialogy.texty(), QStringList{"Není žádný záznam k tisku"});
    EXPECT_TRUE(tisk.behy.isEmpty());

    const Pohyb pohyby[] = {
        {"27.2.2024", 0, "Prodej ze dvora", "3450"},   {"28.2.2024", 2, "Korky a kapsle", "1289,50"},
        {"8.3.2024", 1, "Úhrada FV2024/0042", "5000", "FV2024/0042"}, {"9.3.2024", 0, "Prodej ze dvora", "1870,25"},
        {"15.3.2024", 2, "Etikety", "2420"},            {"2.4.2024", 0, "Degustace", "999"},
    };
    for (const Pohyb& p : pohyby) novy(o.get(), p);
    // The April entry is filtered out by its date.
    const QVariant duben = jedna("SELECT ID FROM POKLADNI_KNIHA WHERE DATUM = '2024-04-02'");
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(radek(o.get(), duben), 0));
    o->NovyVyberSNegaci();
    ASSERT_EQ(o->BaseDataSet->rowCount(), 5);
    dialogy.volani.clear();
    o->akce("ActPreviewOne")->trigger();
    EXPECT_TRUE(dialogy.volani.isEmpty()) << dialogy.texty().join("|").toStdString();
    ASSERT_EQ(tisk.behy.size(), 1);
    EXPECT_TRUE(tisk.behy[0][0].endsWith("pokladnikniha_01.fr3"));
    EXPECT_EQ(tisk.behy[0][1], "TiskZdroj");
    EXPECT_EQ(tisk.behy[0][2], "1");
    const QString text = textPdf(program.program.path() + "/kniha.pdf");
    // The month sums the database gives for the printed entries.
    const QStringList soucty = sloupec(
        "SELECT EXTRACT(MONTH FROM DATUM) || '|' || CAST(SUM(CASTKA_PRIJEM) AS VARCHAR(30)) || '|' || CAST(SUM(CASTKA_VYDEJ) AS VARCHAR(30)) "
        "FROM VIEW_POKLADNI_KNIHA WHERE DATUM < '2024-04-01' GROUP BY EXTRACT(MONTH FROM DATUM) ORDER BY 1");
    EXPECT_EQ(soucty, (QStringList{"2|3450.0000|1289.5000", "3|6870.2500|2420.0000"}));
    for (const char* t : {"Součet za 02/2024", "Součet za 03/2024", "3 450,00", "1 289,50", "6 870,25", "2 420,00",
                          "10 320,25", "3 709,50", "6 610,75 Kč", "FV2024/0042"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Degustace")) << text.toStdString();
}

// The journal: "Nedefinováno" stores no article, the name lines, the dates
// (the last day may come before the first) and the note are kept, a copy
// keeps them all; the print shows the list's filter on the shipped sheet.
TEST_F(PokladnaExpedice, DispatchJournalEntriesCopiesAndItsSheet)
{
    dm->db().ProvestPrikaz("INSERT INTO C_EXPEDICNI_SKUPINA (ID, NAZEV_EXPEDICNI_SKUPINA, EXP_NAZEV_ZKRATKA, PORADI) VALUES (5, 'Lahvová vína', 'LV', 1)");
    dm->db().ProvestPrikaz("INSERT INTO C_EXPEDICNI_ARTIKL (ID, NAZEV_ARTIKL, ID_SKUPINA) VALUES (7, 'Veltlín 0,75', 5)");
    dm->db().ProvestPrikaz("INSERT INTO C_EXPEDICNI_ARTIKL (ID, NAZEV_ARTIKL, ID_SKUPINA) VALUES (8, 'Aurelius 0,75', 5)");
    ZaznamDialogu dialogy;
    auto o = denik();
    EXPECT_EQ(o->windowTitle(), "Expediční deník");
    QStringList titulky;
    for (const DefiniceSloupce& s : o->sloupce()) titulky << s.titulek;
    EXPECT_EQ(titulky, (QStringList{"Id", "Nazev artiklu", "Datum od", "Datum do", "Řádek A", "Exp. skupina"}));
    struct Zaznam {
        const char* artikl;
        const char* a;
        const char* b;
        const char* od;
        const char* doDne;
        const char* poznamka;
    };
    const Zaznam zaznamy[] = {
        {"Nedefinováno", "Vzorky pro degustaci", "", "1.4.2024", "3.4.2024", "bez artiklu"},
        {"Veltlín 0,75 ", "Veltlín zelený 2023", "pozdní sběr", "10.4.2024", "2.4.2024", "dříve skončeno"},
    };
    for (const Zaznam& z : zaznamy) {
        SCOPED_TRACE(z.a);
        sModalnim<TFoExpedicniDenikEdit>([&] { o->Novy(); }, [&](TFoExpedicniDenikEdit* e) {
            EXPECT_EQ(e->windowTitle(), "Úprava expedičního deníku");
            // "Nedefinováno" first, then the articles by name with a blank after each.
            EXPECT_EQ(e->CBArtikl->itemText(0), "Nedefinováno");
            EXPECT_EQ(e->CBArtikl->itemText(1), "Aurelius 0,75 ");
            e->CBArtikl->setCurrentIndex(e->CBArtikl->findText(QString::fromUtf8(z.artikl)));
            ASSERT_GE(e->CBArtikl->currentIndex(), 0);
            e->EdRadekA->setText(QString::fromUtf8(z.a));
            e->EdRadekB->setText(QString::fromUtf8(z.b));
            e->EdDatumOd->setText(z.od);
            e->EdDatumDo->setText(z.doDne);
            e->EdPoznamka->setText(QString::fromUtf8(z.poznamka));
            ulozit(e);
        });
    }
    EXPECT_TRUE(dialogy.volani.isEmpty()) << dialogy.texty().join("|").toStdString();
    EXPECT_EQ(sloupec("SELECT COALESCE(CAST(ID_ARTIKL AS VARCHAR(10)), 'null') || '|' || RADEK_A || '|' || COALESCE(RADEK_B, '') || '|' || "
                      "DATUM_EXPEDICE_OD || '|' || DATUM_EXPEDICE_DO || '|' || POZNAMKA FROM EXPEDICNI_DENIK ORDER BY ID"),
              (QStringList{"null|Vzorky pro degustaci||2024-04-01|2024-04-03|bez artiklu",
                           "7|Veltlín zelený 2023|pozdní sběr|2024-04-10|2024-04-02|dříve skončeno"}));
    // The list shows the article's name and group.
    const QVariant veltlin = o->aktualniHodnota("ID");
    EXPECT_EQ(o->aktualniHodnota("NAZEV_ARTIKL").toString(), "Veltlín 0,75");
    EXPECT_EQ(o->aktualniHodnota("ID_SKUPINA").toInt(), 5);

    sModalnim<TFoExpedicniDenikEdit>([&] { o->Kopirovat(); }, [&](TFoExpedicniDenikEdit* e) {
        EXPECT_EQ(e->CBArtikl->currentText(), "Veltlín 0,75 ");
        EXPECT_EQ(e->EdDatumDo->text(), "02.04.2024");
        ulozit(e);
    });
    EXPECT_NE(o->aktualniHodnota("ID"), veltlin);
    EXPECT_EQ(pocet("EXPEDICNI_DENIK", "ID_ARTIKL = 7 AND RADEK_A = 'Veltlín zelený 2023' AND RADEK_B = 'pozdní sběr' AND "
                                       "DATUM_EXPEDICE_OD = '2024-04-10' AND DATUM_EXPEDICE_DO = '2024-04-02' AND POZNAMKA = 'dříve skončeno'"),
              2);
    // Back to no article: stored as null again.
    sModalnim<TFoExpedicniDenikEdit>([&] { o->Editovat(); }, [&](TFoExpedicniDenikEdit* e) {
        e->CBArtikl->setCurrentIndex(0);
        ulozit(e);
    });
    EXPECT_EQ(pocet("EXPEDICNI_DENIK", "ID_ARTIKL IS NULL"), 2);

    // The sheet over the list's filter: the entries of the article 7 only.
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(radek(o.get(), veltlin), 1));
    o->ZapnoutFiltr();
    ASSERT_EQ(o->BaseDataSet->rowCount(), 1);
    ZaznamTisku tisk(program.program.path() + "/denik.pdf");
    o->akce("ActPreviewOne")->trigger();
    ASSERT_EQ(tisk.behy.size(), 1);
    EXPECT_TRUE(tisk.behy[0][0].endsWith("expedicnidenik_01.fr3"));
    EXPECT_EQ(tisk.behy[0][2], "1");
    const QString text = textPdf(program.program.path() + "/denik.pdf");
    for (const char* t : {"Expediční deník", "Veltlín 0,75", "Veltlín zelený 2023 / pozdní sběr", "10.04.2024", "02.04.2024", "LV",
                          "dříve skončeno", "Počet záznamů: 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Vzorky pro degustaci")) << text.toStdString();
}

// Each command of the two modules refused without its right, one at a time,
// on the module code each module checks: open, new, copy, edit (the save),
// delete and print.
TEST_F(PokladnaExpedice, EachModuleRefusesWhatTheRoleForbids)
{
    dm->db().ProvestPrikaz("INSERT INTO POKLADNI_KNIHA (ID, ID_FIN_DRPOH, DATUM, TEXT_OPERACE, CASTKA) VALUES (9001, 1, '2024-03-01', 'Stávající', 10)");
    dm->db().ProvestPrikaz("INSERT INTO EXPEDICNI_DENIK (ID, RADEK_A) VALUES (9001, 'Stávající')");
    struct Modul {
        const char* jmeno;
        const char* akce;       // the main window's command
        const char* modul;
        const char* tabulka;
        const char* pole;       // a text column and its field
        const char* edit;
        std::function<QWidget*(const QString&)> tvurce;
    };
    const Modul moduly[] = {
        {"pokladní kniha", "ActPokladniKnihaView", MC_POKLADNI_KNIHA, "POKLADNI_KNIHA", "TEXT_OPERACE", "EdText",
         [](const QString& m) { return VytvoritPokladniKnihaView(nullptr, m); }},
        {"expediční deník", "ActExpedicniDenik", MC_CIS_OBECNE, "EXPEDICNI_DENIK", "RADEK_A", "EdRadekA",
         [](const QString& m) { return VytvoritExpedicniDenikView(nullptr, m); }},
    };
    enum class Prikaz { Otevrit, Novy, Kopirovat, Editovat, Smazat, Tisk };
    struct Pripad {
        Prikaz prikaz;
        const char* pravo;
        const char* zprava;
    };
    const Pripad pripady[] = {
        {Prikaz::Otevrit, AC_VIEW_REC, "Nemáte právo k prohlížení požadovaného objektu (%1)"},
        {Prikaz::Novy, AC_NEW_REC, "Nemáte oprávnění pořizovat nové záznamy"},
        {Prikaz::Kopirovat, AC_NEW_REC, "Nemáte oprávnění pořizovat nové záznamy"},
        {Prikaz::Editovat, AC_EDIT_REC, "Nemáte oprávnění editovat tento záznam "},
        {Prikaz::Smazat, AC_DELETE_REC, "Nemáte oprávnění odstranit tento záznam "},
        {Prikaz::Tisk, AC_PRINT_REC, "Nemáte oprávnění k tisku tohoto záznamu "},
    };
    ZaznamTisku tisk(program.program.path() + "/prava.pdf");
    for (const Modul& m : moduly) {
        for (const Pripad& p : pripady) {
            SCOPED_TRACE(QString("%1 %2").arg(m.jmeno, p.pravo).toStdString());
            dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 1 WHERE ID_ROLE = 1");
            zakazat(m.modul, p.pravo);
            ZaznamDialogu dialogy;
            const int n0 = pocet(m.tabulka);
            if (p.prikaz == Prikaz::Otevrit) {
                TFoMain hlavni(*dm);
                hlavni.akce(m.akce)->trigger();   // no window opens: nothing to close
            } else {
                std::unique_ptr<QWidget> w(m.tvurce(m.modul));
                auto* o = static_cast<TFoBasedView*>(w.get());
                o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(9001), 0));
                switch (p.prikaz) {
                case Prikaz::Novy: o->Novy(); break;
                case Prikaz::Kopirovat: o->Kopirovat(); break;
                case Prikaz::Smazat: o->Smazat(); break;
                case Prikaz::Tisk: o->akce("ActPreviewOne")->trigger(); break;
                case Prikaz::Editovat:
                    sModalnim<TFoBasedMemEdit>([&] { o->Editovat(); }, [&](TFoBasedMemEdit* e) {
                        e->findChild<TKDBEditTarn*>(m.edit)->setText("Jinak");
                        ulozit(e);
                        EXPECT_TRUE(e->isVisible());
                        dialogy.odpovedi = {Odpoved::Ano};
                        static_cast<QDialog*>(e)->reject();
                    });
                    break;
                default: break;
                }
            }
            ASSERT_FALSE(dialogy.volani.isEmpty());
            const QString zprava = QString::fromUtf8(p.zprava);
            EXPECT_EQ(dialogy.volani[0].text, zprava.contains("%1") ? zprava.arg(m.modul) : zprava);
            EXPECT_EQ(pocet(m.tabulka), n0);
            EXPECT_EQ(pocet(m.tabulka, QString("ID = 9001 AND %1 = 'Stávající'").arg(m.pole)), 1);
            EXPECT_TRUE(tisk.behy.isEmpty());
        }
    }
    // With every right the commands run: the main window opens each list.
    dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 1 WHERE ID_ROLE = 1");
    dm->prava.NacistPravaRole(dm->db(), 1);
    TFoMain hlavni(*dm);
    for (const Modul& m : moduly) {
        SCOPED_TRACE(m.jmeno);
        bool otevreno = false;
        sModalnim<TFoBasedView>([&] { hlavni.akce(m.akce)->trigger(); }, [&](TFoBasedView* v) {
            otevreno = true;
            EXPECT_EQ(v->FormModulCodeNameView, m.modul);
            v->reject();
        });
        EXPECT_TRUE(otevreno);
    }
}

// Hidden by default as the menu profile has it; the user's tick in the
// parameter editor shows them in the menu and the navigation bar at once and
// is kept for that user only.
TEST_F(PokladnaExpedice, TheUsersTickShowsTheModulesAtOnce)
{
    ZaznamDialogu dialogy;
    TFoMain hlavni(*dm);
    auto zobrazeno = [&](const char* akce) {
        const bool menu = hlavni.akce(akce)->isVisible();
        auto* b = hlavni.findChild<QToolButton*>(QStringLiteral("Nav") + akce);
        EXPECT_NE(b, nullptr);
        EXPECT_EQ(b && !b->isHidden(), menu) << akce;
        return menu;
    };
    auto parametry = [&](std::function<void(TFoParamGlobalEdit*)> prace) {
        sModalnim<TFoParamGlobalEdit>([&] { hlavni.akce("ActParamGlobal")->trigger(); }, prace);
    };
    parametry([](TFoParamGlobalEdit* e) {
        EXPECT_FALSE(e->CbZobrazitPokladniKnihu->isChecked());
        EXPECT_FALSE(e->CbZobrazitExpedicniDenik->isChecked());
        static_cast<QDialog*>(e)->reject();
    });
    EXPECT_FALSE(zobrazeno("ActPokladniKnihaView"));
    EXPECT_FALSE(zobrazeno("ActExpedicniDenik"));
    EXPECT_TRUE(hlavni.akce("ActFakturaVydanaView")->isVisible());

    // A tick alone counts as a change: closing asks; then it is saved.
    parametry([&](TFoParamGlobalEdit* e) {
        e->CbZobrazitPokladniKnihu->setChecked(true);
        dialogy.odpovedi = {Odpoved::Ne};
        static_cast<QDialog*>(e)->reject();
        EXPECT_EQ(dialogy.texty(), QStringList{"Záznam byl změněn. Zavřít bez uložení změn?"});
        ASSERT_TRUE(e->isVisible());
        ulozit(e);
    });
    EXPECT_TRUE(zobrazeno("ActPokladniKnihaView"));
    EXPECT_FALSE(zobrazeno("ActExpedicniDenik"));
    EXPECT_EQ(sloupec("SELECT ID_USER || '|' || ZOBRAZIT_POKLADNI_KNIHU || '|' || ZOBRAZIT_EXPEDICNI_DENIK FROM PARAM_USER"),
              QStringList{"1|1|0"});

    parametry([&](TFoParamGlobalEdit* e) {
        EXPECT_TRUE(e->CbZobrazitPokladniKnihu->isChecked());
        e->CbZobrazitPokladniKnihu->setChecked(false);
        e->CbZobrazitExpedicniDenik->setChecked(true);
        ulozit(e);
    });
    EXPECT_FALSE(zobrazeno("ActPokladniKnihaView"));
    EXPECT_TRUE(zobrazeno("ActExpedicniDenik"));
    // The same row again, the user's other values kept.
    EXPECT_EQ(sloupec("SELECT ID_USER || '|' || ZOBRAZIT_POKLADNI_KNIHU || '|' || ZOBRAZIT_EXPEDICNI_DENIK FROM PARAM_USER"),
              QStringList{"1|0|1"});

    // Another user starts with the profile's default.
    const TUserParamInfo jiny = NacistUzivatelskeParametry(dm->db(), 70);
    EXPECT_FALSE(jiny.ZobrazitPokladniKnihu);
    EXPECT_FALSE(jiny.ZobrazitExpedicniDenik);
    EXPECT_TRUE(NacistUzivatelskeParametry(dm->db(), 1).ZobrazitExpedicniDenik);
}

// A database built before: the list's balance and the user's module columns
// are added when the program opens it, once; the next opening changes nothing.
TEST_F(PokladnaExpedice, AnOlderDatabaseGetsTheBalanceAndTheModuleChoice)
{
    fb::Spojeni& sp = dm->db().spojeni();
    auto provest = [&](const QString& sql) {
        fb::Transakce tr(sp, fb::Transakce::Druh::Zapis);
        fb::Prikaz(tr, sql).provest();
        tr.commit();
    };
    provest("CREATE OR ALTER VIEW VIEW_POKLADNI_KNIHA AS SELECT K.*, F.KOD_POHYB, F.NAZEV_POHYB, F.TYP_POHYB, "
            "T.NAZEV_TYP AS NAZEV_TYP_POHYB, CAST(IIF(F.TYP_POHYB = 1, COALESCE(K.CASTKA, 0), 0) AS NUMERIC(18,4)) AS CASTKA_PRIJEM, "
            "CAST(IIF(F.TYP_POHYB = 2, COALESCE(K.CASTKA, 0), 0) AS NUMERIC(18,4)) AS CASTKA_VYDEJ FROM POKLADNI_KNIHA K "
            "LEFT JOIN C_FIN_POHYBY F ON F.ID = K.ID_FIN_DRPOH LEFT JOIN CS_TYP_FIN_OPERACE T ON T.ID = F.TYP_POHYB");
    provest("DROP PROCEDURE PARAM_USER_IU");
    provest("ALTER TABLE PARAM_USER DROP ZOBRAZIT_POKLADNI_KNIHU, DROP ZOBRAZIT_EXPEDICNI_DENIK");
    provest("DROP GENERATOR GEN_PARAM_USER");
    dm->db().ProvestPrikaz("INSERT INTO PARAM_USER (ID, ID_USER, POPIS) VALUES (3, 1, 'starý')");
    // Without its columns the user's parameters still load, the modules hidden.
    const TUserParamInfo pred = NacistUzivatelskeParametry(dm->db(), 1);
    EXPECT_EQ(pred.Popis, "starý");
    EXPECT_FALSE(pred.ZobrazitPokladniKnihu);

    EXPECT_EQ(DoplnitPokladnuAModuly(sp), (QStringList{"PARAM_USER.ZOBRAZIT_POKLADNI_KNIHU", "PARAM_USER.ZOBRAZIT_EXPEDICNI_DENIK",
                                                       "PARAM_USER_IU", "VIEW_POKLADNI_KNIHA.ZUSTATEK"}));
    EXPECT_TRUE(DoplnitPokladnuAModuly(sp).isEmpty());
    EXPECT_TRUE(DoplnitGeneratoryARazitka(dm->db()).vytvoreneGeneratory.contains("GEN_PARAM_USER"));

    // The cash book's list and the user's choice work on it.
    dm->db().ProvestPrikaz("INSERT INTO POKLADNI_KNIHA (ID, ID_FIN_DRPOH, DATUM, CASTKA) VALUES (1, 1, '2024-03-01', 12.5)");
    dm->db().ProvestPrikaz("INSERT INTO POKLADNI_KNIHA (ID, ID_FIN_DRPOH, DATUM, CASTKA) VALUES (2, 3, '2024-03-02', 2.25)");
    auto o = kniha();
    EXPECT_EQ(castka(o.get(), radek(o.get(), 2), "ZUSTATEK"), "10.2500");
    MemTable u = ZaznamModuluUzivatele(dm->db(), 1, true, false);
    dm->db().UlozitZaznam(u, "PARAM_USER");
    EXPECT_EQ(sloupec("SELECT ID || '|' || POPIS || '|' || ZOBRAZIT_POKLADNI_KNIHU FROM PARAM_USER"), QStringList{"3|starý|1"});
    EXPECT_TRUE(NacistUzivatelskeParametry(dm->db(), 1).ZobrazitPokladniKnihu);
}

} // namespace
