// The issued-invoice list and editor, driven offscreen on a real database
// copy the way a user works: a new invoice from the rule, rows typed by card
// code and picked, the save, the list's totals, copies, edits and a refused save.

#include "OmezenyUzivatel.h"
#include "TestProgram.h"
#include "session/Dialogs.h"
#include "session/Parametry.h"
#include "app/ui/FoMain.h"
#include "codebooks/CisloDokladu.h"
#include "data/Databaze.h"
#include "data/Prava.h"
#include "codebooks/ui/CisAdresar.h"
#include "codebooks/ui/CisZbozi.h"
#include "ModalniOkno.h"
#include "documents/ui/FoFakturaVydana.h"
#include "framework/KratkeDatum.h"
#include "framework/ModelMrizky.h"
#include "framework/ModelPametoveTabulky.h"
#include "reports/engine/Sestava.h"
#include "reports/ui/FoPrintAllDialog.h"

#include "Snimky.h"
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

class FakturaOkna : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = program.prihlasitAdmina();
        ASSERT_TRUE(dm);
        ASSERT_TRUE(NacistGlobalniParametry(dm->db(), "1", dm->parametry));   // the firm's VAT rates
        auto karta = [&](int id, const char* kod, const char* nazev, int dphIndex, const char* cena, const char* obvykle) {
            dm->db().ProvestPrikaz("INSERT INTO C_ZBOZI (ID, KOD_KARTA, RADEK_A, RADEK_B, KOD_MJ, DPH_INDEX, CENA_MJ, OBVYKLY_POCET_MJ) "
                                   "VALUES (:ID, :K, :A, :B, 'lahev', :D, :C, :O)",
                                   {{"ID", id}, {"K", QString(kod)}, {"A", QString::fromUtf8(nazev)}, {"B", QString("pozdní sběr")},
                                    {"D", dphIndex}, {"C", QString(cena)}, {"O", obvykle ? QVariant(QString(obvykle)) : QVariant()}});
        };
        karta(901, "RR24", "Ryzlink rýnský 2024", 1, "99.9", "6");
        karta(902, "FR23", "Frankovka 2023", 2, "150", nullptr);
        karta(903, "KR01", "Dárková krabice", 1, "45.5", "1");
    }

    QVariant jedna(const QString& sql)
    {
        return JednaHodnota(dm->db().spojeni(), sql);
    }
    QStringList sloupec(const QString& sql)
    {
        return SloupecHodnot(dm->db().spojeni(), sql);
    }

    std::unique_ptr<TFoFakturaVydanaView> otevrit()
    {
        auto o = std::unique_ptr<TFoFakturaVydanaView>(
            static_cast<TFoFakturaVydanaView*>(VytvoritFakturaVydanaView(nullptr, QLatin1String(MC_FAKT_VYDANE))));
        return o;
    }

    // Runs `akce` while `prace` acts on the invoice editor it opens; an
    // editor still open afterwards is closed so that a test cannot hang.
    template <typename A, typename P>
    static void sEditorem(A akce, P prace)
    {
        QTimer::singleShot(0, [prace] {
            auto* e = qobject_cast<TFoFakturaVydanaEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(e, nullptr);
            prace(e);
            // Closed past the question about unsaved changes.
            if (e->isVisible()) e->done(QDialog::Rejected);
        });
        akce();
    }
    // The focus arriving at a field.
    static void vstoupit(QWidget* w)
    {
        QFocusEvent f(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &f);
        QApplication::processEvents();
    }
    static void ulozit(TFoFakturaVydanaEdit* e) { e->findChild<QAction*>("ActDataSetPost")->trigger(); }

    // A card code typed into a new row, as Enter leaves the cell.
    static void napsatKod(TFoFakturaVydanaEdit* e, const QString& kod)
    {
        e->InsertNewRadek();
        const int r = e->ModelRadky->rowCount() - 1;
        e->ModelRadky->setData(e->ModelRadky->index(r, e->ModelRadky->sloupecPole("KOD_KARTA")), kod);
        QApplication::processEvents();   // the look-up runs once the cell is left
        QApplication::processEvents();
    }
    static void napsat(TFoFakturaVydanaEdit* e, int r, const char* pole, const QString& text)
    {
        ASSERT_TRUE(e->ModelRadky->setData(e->ModelRadky->index(r, e->ModelRadky->sloupecPole(pole)), text));
    }
    static QString bunka(TFoFakturaVydanaEdit* e, int r, const char* pole)
    {
        return e->ModelRadky->textBunky(r, e->ModelRadky->sloupecPole(pole));
    }
    // The goods pick answers with the card of this code.
    void vybiratKartu(TFoFakturaVydanaEdit* e, const QString& kod, QStringList* podminky = nullptr)
    {
        e->vyberZbozi = [this, kod, podminky](TInfoCZbozi& karta, const QString& podminka) {
            if (podminky) *podminky << podminka;
            auto tr = dm->db().NovaCteciTransakce();
            return dm->db().NacistZbozi(*tr, "SELECT * FROM VIEW_C_ZBOZI WHERE KOD_KARTA = :K", karta, {{"K", kod}}) == 1;
        };
    }

    TestProgram program;
    std::unique_ptr<TDM1> dm;
};

TEST_F(FakturaOkna, ANewInvoiceFromTheRuleWithRowsByCodeAndByPick)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    EXPECT_EQ(o->windowTitle(), "Faktury vydané");
    EXPECT_EQ(o->IdxSkupinaReportu, 5);
    TInfoDokladPravidla pravidlo;
    ASSERT_TRUE(dm->db().NacistPravidloDokladu("1", pravidlo));
    const QString prvniCislo = CisloDokladuZPravidla(pravidlo);

    QStringList podminky;
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        EXPECT_EQ(e->windowTitle(), "Editace faktury");
        // On the notebook's screen these tests run on, the editor starts
        // with its title bar and status line on the screen.
        EXPECT_LE(e->height() + 34, QGuiApplication::primaryScreen()->availableGeometry().height());
        EXPECT_EQ(e->CbPravidlo->currentText(), "Faktury vydané");
        EXPECT_EQ(e->CbCisloFaktury->currentText(), prvniCislo);
        EXPECT_EQ(e->EdVarSymbol->text(), VariabilniSymbol(prvniCislo));
        EXPECT_EQ(e->EdDatumVystaveni->text(), FormatDatum(QDate::currentDate()));
        EXPECT_EQ(e->MemoTextZacatek->toPlainText(), "Fakturujeme Vám za dodané zboží:");
        EXPECT_EQ(e->PageRadky->tabText(e->PageRadky->currentIndex()), "Řádky faktury");
        // Entering the empty dates fills them from the issue date and the rule's 14 days.
        vstoupit(e->EdDatumZP);
        EXPECT_EQ(e->EdDatumZP->text(), FormatDatum(QDate::currentDate()));
        vstoupit(e->EdDatumSplatnost);
        EXPECT_EQ(e->EdDatumSplatnost->text(), FormatDatum(QDate::currentDate().addDays(14)));

        // By code: one card fills the row, the focus moves to the quantity.
        napsatKod(e, "RR24");
        EXPECT_EQ(bunka(e, 0, "RADEK_A"), "Ryzlink rýnský 2024");
        EXPECT_EQ(bunka(e, 0, "DPH_SAZBA"), "21");
        EXPECT_EQ(bunka(e, 0, "MNOZSTVI"), "6");
        EXPECT_EQ(e->GridRadky->currentIndex().column(), e->ModelRadky->sloupecPole("MNOZSTVI"));
        napsat(e, 0, "MNOZSTVI", "3");
        napsat(e, 0, "SLEVA_PROC", "10");
        EXPECT_EQ(bunka(e, 0, "CENA_BEZ_DPH"), "269.73 ");
        EXPECT_EQ(bunka(e, 0, "DPH_KC"), "56.6433 ");
        EXPECT_EQ(bunka(e, 0, "CENA_RADEK"), "326.37");

        // An unknown code opens the pick restricted by that code.
        vybiratKartu(e, "FR23", &podminky);
        napsatKod(e, "FR");
        EXPECT_EQ(podminky, QStringList({" KOD_KARTA='FR' "}));
        EXPECT_EQ(bunka(e, 1, "RADEK_A"), "Frankovka 2023");
        EXPECT_EQ(bunka(e, 1, "MNOZSTVI"), "");   // no usual quantity
        napsat(e, 1, "MNOZSTVI", "12");
        EXPECT_EQ(bunka(e, 1, "CENA_RADEK"), "2 016.00");   // 12 % reduced rate

        // By pick (F7) on a new row.
        vybiratKartu(e, "KR01");
        e->InsertNewRadek();
        e->findChild<QAction*>("ActDoplnitSklKmenPol")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(bunka(e, 2, "RADEK_A"), "Dárková krabice");
        napsat(e, 2, "CENA_MJ", "45,50");
        napsat(e, 2, "SLEVA_PROC", "-10");
        EXPECT_EQ(bunka(e, 2, "CENA_BEZ_DPH"), "50.05 ");
        EXPECT_EQ(e->LblSoucetRadku->text(), "2 402.93");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    const QString id = o->aktualniHodnota("ID").toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(o->aktualniHodnota("CISLO_FAKTURA").toString(), prvniCislo);
    EXPECT_EQ(sloupec("SELECT RADEK_A FROM FAKTURA_ROWS WHERE ID_HEAD = " + id + " ORDER BY CISLO_RADEK"),
              QStringList({"Ryzlink rýnský 2024", "Frankovka 2023", "Dárková krabice"}));
    EXPECT_EQ(sloupec("SELECT CISLO_RADEK FROM FAKTURA_ROWS WHERE ID_HEAD = " + id + " ORDER BY CISLO_RADEK"),
              QStringList({"1", "2", "3"}));
    // The list's totals are the rows' sums, and the rows below show in their formats.
    EXPECT_EQ(o->aktualniHodnota("KC_CELKEM_BEZ_DPH").value<Decimal>(), Decimal(21197800, 4));
    EXPECT_EQ(o->aktualniHodnota("KC_CELKEM_DPH").value<Decimal>(),
              jedna("SELECT SUM(DPH_KC) FROM FAKTURA_ROWS WHERE ID_HEAD = " + id).value<Decimal>());
    ASSERT_EQ(o->BaseDataSetSub->rowCount(), 3);
    int sloupecCeny = -1;
    for (int i = 0; i < o->BaseDataSetSub->sloupce().size(); ++i)
        if (o->BaseDataSetSub->sloupce()[i].pole == "CENA_RADEK") sloupecCeny = i;
    EXPECT_EQ(o->BaseDataSetSub->textBunky(0, sloupecCeny), "326.37");

    // The next invoice with the same rule takes the next number.
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        pravidlo.CisloPoradDoklad += 1;
        EXPECT_EQ(e->CbCisloFaktury->currentText(), CisloDokladuZPravidla(pravidlo));
        vstoupit(e->EdDatumSplatnost);
        ulozit(e);
    });
    EXPECT_EQ(sloupec("SELECT CISLO_FAKTURA FROM FAKTURA_HEAD ORDER BY ID"), QStringList({prvniCislo, CisloDokladuZPravidla(pravidlo)}));
}

TEST_F(FakturaOkna, KeysOfTheRowsGrid)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        QStringList podminky;
        vybiratKartu(e, "KR01", &podminky);
        // Insert appends a row and puts the focus on its card code.
        EXPECT_EQ(e->ActInsertNewRadek->shortcut(), QKeySequence(Qt::Key_Insert));
        EXPECT_EQ(e->ActDoplnitSklKmenPol->shortcut(), QKeySequence(Qt::Key_F7));
        e->ActInsertNewRadek->trigger();
        ASSERT_EQ(e->ModelRadky->rowCount(), 1);
        EXPECT_EQ(e->GridRadky->currentIndex().column(), e->ModelRadky->sloupecPole("KOD_KARTA"));
        // Leaving the empty code opens the pick without a restriction; the
        // item name is stepped over.
        QTest::keyClick(e->GridRadky, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(podminky, QStringList({""}));
        EXPECT_EQ(bunka(e, 0, "RADEK_A"), "Dárková krabice");
        EXPECT_EQ(e->GridRadky->currentIndex().column(), e->ModelRadky->sloupecPole("MNOZSTVI"));
        // Enter moves to the next cell like Tab, over the read-only unit.
        QTest::keyClick(e->GridRadky, Qt::Key_Return);
        EXPECT_EQ(e->GridRadky->currentIndex().column(), e->ModelRadky->sloupecPole("CENA_MJ"));
        // The wheel moves between rows.
        e->ActInsertNewRadek->trigger();
        ASSERT_EQ(e->ModelRadky->rowCount(), 2);
        QWheelEvent dolu(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        e->GridRadky->setCurrentIndex(e->ModelRadky->index(0, 1));
        QApplication::sendEvent(e->GridRadky->viewport(), &dolu);
        EXPECT_EQ(e->GridRadky->currentIndex().row(), 1);
        // Ctrl+Enter (on release) and F7 run the pick too.
        QTest::keyClick(e->GridRadky, Qt::Key_Return, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(podminky.size(), 2);
        e->findChild<QAction*>("ActDoplnitSklKmenPol")->trigger();
        EXPECT_EQ(podminky.size(), 3);
    });
}

TEST_F(FakturaOkna, CopyEditDeleteAllRowsAndARefusedSave)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        vstoupit(e->EdDatumSplatnost);
        napsatKod(e, "RR24");
        napsatKod(e, "KR01");
        ulozit(e);
    });
    const QString zdroj = o->aktualniHodnota("ID").toString();
    const QString cislo = o->aktualniHodnota("CISLO_FAKTURA").toString();

    // A copy keeps the number and symbol and has no rows; its save asks
    // about the number the source has.
    sEditorem([&] { o->Kopirovat(); }, [&](TFoFakturaVydanaEdit* e) {
        EXPECT_EQ(e->CbCisloFaktury->currentText(), cislo);
        EXPECT_EQ(e->EdVarSymbol->text(), VariabilniSymbol(cislo));
        EXPECT_EQ(e->ModelRadky->rowCount(), 0);
        dialogy.odpovedi = {Odpoved::Ano};
        ulozit(e);
    });
    const QString kopie = o->aktualniHodnota("ID").toString();
    EXPECT_NE(kopie, zdroj);
    EXPECT_EQ(jedna("SELECT CISLO_FAKTURA FROM FAKTURA_HEAD WHERE ID = " + kopie).toString(), cislo);
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = " + kopie).toInt(), 0);

    // A save the database refuses keeps the editor open with what was typed,
    // and stores nothing; once fixed it saves.
    const auto ulozeno = [&] {
        return sloupec("SELECT COALESCE(CISLO_OBJEDNAVKA, '-') || '|' || DATUM_SPLATNOST || '|' || KC_CELKEM "
                       "FROM FAKTURA_HEAD WHERE ID = " + zdroj) +
               sloupec("SELECT ID || '|' || RADEK_A || '|' || COALESCE(POZNAMKA_RADEK, '-') || '|' || MNOZSTVI "
                       "FROM FAKTURA_ROWS WHERE ID_HEAD = " + zdroj + " ORDER BY ID");
    };
    const QStringList predUlozenim = ulozeno();
    ASSERT_EQ(predUlozenim.size(), 3);
    const int najit = o->BaseDataSet->najdiId(zdroj);
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(najit, 0));
    sEditorem([&] { o->Editovat(); }, [&](TFoFakturaVydanaEdit* e) {
        ASSERT_EQ(e->ModelRadky->rowCount(), 2);
        // No rule applied in this editing: an empty due date takes the issue date itself.
        e->EdDatumSplatnost->setText("");
        vstoupit(e->EdDatumSplatnost);
        EXPECT_EQ(e->EdDatumSplatnost->text(), e->EdDatumVystaveni->text());
        e->EdObjednavka->setText("OBJ-77");
        napsat(e, 0, "POZNAMKA_RADEK", "dárek 葡萄酒");
        dialogy.odpovedi = {Odpoved::Ano};   // the copy has the same number
        ulozit(e);
        EXPECT_TRUE(e->isVisible());
        ASSERT_FALSE(dialogy.volani.isEmpty());
        EXPECT_EQ(dialogy.volani.last().ikona, Ikona::Chyba);
        EXPECT_TRUE(dialogy.volani.last().text.contains(' '));
        EXPECT_EQ(e->EdObjednavka->text(), "OBJ-77");
        EXPECT_EQ(bunka(e, 0, "POZNAMKA_RADEK"), "dárek 葡萄酒");
        EXPECT_EQ(e->ModelRadky->rowCount(), 2);
        // Nothing of the refused save reached the database: the head, the
        // rows and their keys are as they were.
        EXPECT_EQ(ulozeno(), predUlozenim);
        // Deleting every row and saving leaves none.
        dialogy.odpovedi = {Odpoved::Ano, Odpoved::Ano, Odpoved::Ano};
        e->GridRadky->setCurrentIndex(e->ModelRadky->index(0, 1));
        e->SmazatRadek();
        e->SmazatRadek();
        EXPECT_EQ(e->ModelRadky->rowCount(), 0);
        EXPECT_EQ(e->LblSoucetRadku->text(), "0.00");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = " + zdroj).toInt(), 0);
    EXPECT_EQ(o->BaseDataSetSub->rowCount(), 0);   // the rows below follow the edit
    EXPECT_EQ(jedna("SELECT CISLO_OBJEDNAVKA FROM FAKTURA_HEAD WHERE ID = " + zdroj).toString(), "OBJ-77");
    EXPECT_TRUE(jedna("SELECT KC_CELKEM FROM FAKTURA_HEAD WHERE ID = " + zdroj).value<Decimal>().isZero());
}

TEST_F(FakturaOkna, AnotherWorkstationsChangeIsNeverOverwritten)
{
    // The invoice is open here while another workstation changes it: a save
    // being written there fails at once with the Czech explanation before the
    // engine's text and succeeds once that save is gone; a change stored
    // there refuses the save here. The editor keeps what was typed.
    ZaznamDialogu dialogy;
    auto o = otevrit();
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        vstoupit(e->EdDatumSplatnost);
        napsatKod(e, "RR24");
        ulozit(e);
    });
    const QString id = o->aktualniHodnota("ID").toString();
    auto jinde = program.db.pripojit();

    sEditorem([&] { o->Editovat(); }, [&](TFoFakturaVydanaEdit* e) {
        e->EdObjednavka->setText("OBJ-1");
        fb::Transakce drzi(*jinde, fb::Transakce::Druh::Zapis);
        fb::Prikaz zmena(drzi, "UPDATE FAKTURA_HEAD SET CISLO_OBJEDNAVKA = 'JINDE' WHERE ID = " + id);
        zmena.provest();
        dialogy.volani.clear();
        ulozit(e);
        EXPECT_TRUE(e->isVisible());
        ASSERT_EQ(dialogy.volani.size(), 1);
        EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Chyba);
        const QString text = dialogy.volani[0].text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(kTextKonfliktZapisu))) << text.toStdString();
        EXPECT_TRUE(text.contains("Hlášení databáze: ")) << text.toStdString();
        EXPECT_TRUE(text.contains("conflict", Qt::CaseInsensitive) || text.contains("deadlock", Qt::CaseInsensitive))
            << text.toStdString();
        EXPECT_EQ(e->EdObjednavka->text(), "OBJ-1");
        EXPECT_EQ(e->ModelRadky->rowCount(), 1);
        drzi.rollback();
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(jedna("SELECT CISLO_OBJEDNAVKA FROM FAKTURA_HEAD WHERE ID = " + id).toString(), "OBJ-1");

    sEditorem([&] { o->Editovat(); }, [&](TFoFakturaVydanaEdit* e) {
        e->EdObjednavka->setText("OBJ-2");
        Databaze(*jinde).ProvestPrikaz("UPDATE FAKTURA_HEAD SET CISLO_OBJEDNAVKA = 'JINDE' WHERE ID = " + id);
        dialogy.volani.clear();
        ulozit(e);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(dialogy.texty(), QStringList{"Záznam mezitím změnil jiný uživatel. Zavřete editor a otevřete záznam znovu; "
                                               "vaše změny nebyly uloženy."});
        EXPECT_EQ(e->EdObjednavka->text(), "OBJ-2");
        EXPECT_EQ(e->ModelRadky->rowCount(), 1);
    });
    EXPECT_EQ(jedna("SELECT CISLO_OBJEDNAVKA FROM FAKTURA_HEAD WHERE ID = " + id).toString(), "JINDE");
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = " + id).toInt(), 1);

    // Deleted there meanwhile: the save does not bring the invoice back; it
    // offers to store the typing as a new invoice ("Ne" keeps the editor
    // open), which takes a new key from the generator, rows and all.
    sEditorem([&] { o->Editovat(); }, [&](TFoFakturaVydanaEdit* e) {
        e->EdObjednavka->setText("OBJ-3");
        Databaze(*jinde).ProvestPrikaz("EXECUTE PROCEDURE FAKTURA_HEAD_DEL :ID", {{"ID", id}});
        dialogy.volani.clear();
        dialogy.odpovedi = {Odpoved::Ne};
        ulozit(e);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(dialogy.texty(), QStringList{"Záznam mezitím smazal jiný uživatel. Vaše změny nebyly uloženy a zůstávají "
                                               "v editoru.\r\n\r\nUložit zapsané údaje jako nový záznam?"});
        EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_HEAD WHERE ID = " + id).toInt(), 0);
        EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = " + id).toInt(), 0);
        EXPECT_EQ(e->EdObjednavka->text(), "OBJ-3");
        EXPECT_EQ(e->ModelRadky->rowCount(), 1);
        dialogy.odpovedi = {Odpoved::Ano};
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    const QString novy = jedna("SELECT ID FROM FAKTURA_HEAD WHERE CISLO_OBJEDNAVKA = 'OBJ-3'").toString();
    EXPECT_EQ(novy, jedna("SELECT GEN_ID(GEN_ID_FAKTURA_HEAD, 0) FROM RDB$DATABASE").toString());
    EXPECT_GT(novy.toInt(), id.toInt());
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_HEAD = " + novy).toInt(), 1);
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_HEAD WHERE ID = " + id).toInt(), 0);
}

TEST_F(FakturaOkna, RuleChangeQuestionsValidationAndReverseCharge)
{
    dm->db().ProvestPrikaz("INSERT INTO C_PRAVIDLA_DOKLADU (ID, ID_MODUL, NAZEV_PRAVIDLA, SPLATNOST_DNY, DOKLAD_PREFIX, "
                           "DOKLAD_PORAD_CISLO, POCET_CIFER, DOKLAD_SUFIX, KONST_SYMBOL) "
                           "VALUES (2, 1, 'Zahraniční faktury', 30, 'EX', 7, 3, '/26', '0008')");
    ZaznamDialogu dialogy;
    auto o = otevrit();
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        const QString cislo = e->CbCisloFaktury->currentText();
        ASSERT_EQ(e->CbPravidlo->count(), 3);   // "Nedefinováno" and the two rules in Czech order
        EXPECT_EQ(e->CbPravidlo->itemText(0), "Nedefinováno");
        EXPECT_EQ(e->CbPravidlo->itemText(2), "Zahraniční faktury");

        // No to the first question: only the rule changes.
        dialogy.odpovedi = {Odpoved::Ne};
        e->CbPravidlo->setCurrentIndex(2);
        e->ZmenaPravidla();
        EXPECT_EQ(e->BaseMemTaEdit.cislo("ID_FAKT_PRAVIDLO"), 2);
        EXPECT_EQ(e->CbCisloFaktury->currentText(), cislo);
        EXPECT_EQ(dialogy.volani.last().text, "Změnit údaje podle nového fakturačního pravidla ?");
        EXPECT_EQ(dialogy.volani.last().titulek, "Dotaz");

        // Yes, then No to the symbol: the number follows the rule, the symbol stays.
        dialogy.odpovedi = {Odpoved::Ano, Odpoved::Ne};
        e->ZmenaPravidla();
        EXPECT_EQ(e->CbCisloFaktury->currentText(), "EX007/26");
        EXPECT_EQ(e->EdKonstSymbol->text(), "0008");
        EXPECT_EQ(e->EdVarSymbol->text(), VariabilniSymbol(cislo));
        EXPECT_EQ(dialogy.volani.last().text, "Změnit i variabilní symbol podle nového čísla dokladu?");
        dialogy.odpovedi = {Odpoved::Ano, Odpoved::Ano};
        e->ZmenaPravidla();
        EXPECT_EQ(e->EdVarSymbol->text(), "00726");

        // "Nedefinováno" and Yes change nothing else.
        dialogy.odpovedi = {Odpoved::Ano};
        e->CbPravidlo->setCurrentIndex(0);
        e->ZmenaPravidla();
        EXPECT_TRUE(e->BaseMemTaEdit.jeNull("ID_FAKT_PRAVIDLO"));
        EXPECT_EQ(e->CbCisloFaktury->currentText(), "EX007/26");

        // The due date takes the last applied rule's 30 days.
        vstoupit(e->EdDatumSplatnost);
        EXPECT_EQ(e->EdDatumSplatnost->text(), FormatDatum(QDate::currentDate().addDays(30)));

        // Reverse charge: every row without VAT.
        napsatKod(e, "RR24");
        napsatKod(e, "FR23");
        napsat(e, 1, "MNOZSTVI", "2");
        e->PrepnoutReverseCharge(true);
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(bunka(e, r, "DPH_KC"), "0.00 ");
            EXPECT_EQ(bunka(e, r, "CENA_RADEK"), bunka(e, r, "CENA_BEZ_DPH").trimmed());
        }
        e->PrepnoutReverseCharge(false);
        EXPECT_EQ(bunka(e, 0, "DPH_KC"), "125.874 ");

        // Letters only: the validation refuses and lists what is wrong.
        e->CbCisloFaktury->setEditText("FAKTURA");
        e->EdVarSymbol->setText("");
        e->EdDatumVystaveni->setText("");
        const int pred = dialogy.volani.size();
        ulozit(e);
        EXPECT_TRUE(e->isVisible());
        ASSERT_GT(dialogy.volani.size(), pred);
        const auto hlaseni = std::find_if(dialogy.volani.begin() + pred, dialogy.volani.end(),
                                          [](const ZaznamDialogu::Volani& v) { return v.druh == "text"; });
        ASSERT_NE(hlaseni, dialogy.volani.end());
        EXPECT_EQ(hlaseni->titulek, "Chybové hlášení");
        EXPECT_EQ(hlaseni->text, "\r\nNeplatný variabilní symbol \r\nNeplatné datum vystavení");
    });
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_HEAD").toInt(), 0);
}

TEST_F(FakturaOkna, ChoicesKeepARuleAccountAndPaymentMethodTheListsDoNotHold)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        vstoupit(e->EdDatumSplatnost);
        napsatKod(e, "RR24");
        ulozit(e);
    });
    const QString id = o->aktualniHodnota("ID").toString();
    // A deleted rule and bank account, a payment method typed elsewhere.
    dm->db().ProvestPrikaz("UPDATE FAKTURA_HEAD SET ID_FAKT_PRAVIDLO = 9, ID_BANKOVNI_UCET = 4, ZPUSOB_UHRADY = 'Dobírka' WHERE ID = " + id);
    sEditorem([&] { o->Editovat(); }, [&](TFoFakturaVydanaEdit* e) {
        EXPECT_EQ(e->CbPravidlo->currentText(), "(hodnota 9)");
        EXPECT_EQ(e->CbBankovniUcet->currentText(), "(hodnota 4)");
        EXPECT_EQ(e->CbZpusobUhrady->currentText(), "Dobírka");
        e->EdObjednavka->setText("OBJ-12");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(jedna("SELECT ID_FAKT_PRAVIDLO FROM FAKTURA_HEAD WHERE ID = " + id).toInt(), 9);
    EXPECT_EQ(jedna("SELECT ID_BANKOVNI_UCET FROM FAKTURA_HEAD WHERE ID = " + id).toInt(), 4);
    EXPECT_EQ(jedna("SELECT ZPUSOB_UHRADY FROM FAKTURA_HEAD WHERE ID = " + id).toString(), "Dobírka");
    EXPECT_EQ(jedna("SELECT CISLO_OBJEDNAVKA FROM FAKTURA_HEAD WHERE ID = " + id).toString(), "OBJ-12");
}

TEST_F(FakturaOkna, TypedRowsAskBeforeEscThrowsThemAwayAndEachOpeningStartsAtTheIssueDate)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    const QString otazka = "Záznam byl změněn. Zavřít bez uložení změn?";
    // A new invoice nobody touched closes at once.
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        EXPECT_EQ(e->focusWidget(), e->EdDatumVystaveni);
        QTest::keyClick(e->focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(dialogy.volani.isEmpty());

    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        napsatKod(e, "RR24");
        napsat(e, 0, "MNOZSTVI", "24");
        // The user works on other pages and leaves the focus in the rows grid.
        e->PageHlavicka->setCurrentIndex(2);
        e->PageAdresy->setCurrentIndex(1);
        e->GridRadky->setFocus();
        // Esc: the question, No by default; the invoice stays with its row.
        QTest::keyClick(e->GridRadky, Qt::Key_Escape);
        ASSERT_EQ(dialogy.volani.size(), 1);
        EXPECT_EQ(dialogy.volani[0].text, otazka);
        EXPECT_EQ(dialogy.volani[0].tlacitka, Tlacitka::AnoNe);
        EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
        ASSERT_TRUE(e->isVisible());
        EXPECT_EQ(bunka(e, 0, "MNOZSTVI"), "24");
        // "Zavřít" asks too; Yes closes without saving.
        dialogy.odpovedi = {Odpoved::Ano};
        e->findChild<QAction*>("ActCancelAndClose")->trigger();
        EXPECT_EQ(dialogy.volani.size(), 2);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_HEAD").toInt(), 0);

    // The reused editor opens on the first pages with the focus in "Datum
    // vystavení", and what the user types lands there.
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        EXPECT_EQ(e->PageHlavicka->currentIndex(), 0);
        EXPECT_EQ(e->PageAdresy->currentIndex(), 0);
        EXPECT_EQ(e->ModelRadky->rowCount(), 0);
        ASSERT_EQ(e->focusWidget(), e->EdDatumVystaveni);
        e->EdDatumVystaveni->selectAll();
        QTest::keyClicks(e->focusWidget(), "3.2.2025");
        EXPECT_EQ(e->EdDatumVystaveni->text(), "3.2.2025");
        // Only the head changed: asked all the same.
        dialogy.volani.clear();
        dialogy.odpovedi = {Odpoved::Ano};
        e->close();
        EXPECT_EQ(dialogy.texty(), QStringList{otazka});
        EXPECT_FALSE(e->isVisible());
    });

    // A stored invoice: a quantity still open in its cell counts as typed.
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        vstoupit(e->EdDatumSplatnost);
        napsatKod(e, "RR24");
        ulozit(e);
    });
    dialogy.volani.clear();
    sEditorem([&] { o->Editovat(); }, [&](TFoFakturaVydanaEdit* e) {
        const QModelIndex i = e->ModelRadky->index(0, e->ModelRadky->sloupecPole("MNOZSTVI"));
        e->GridRadky->setCurrentIndex(i);
        e->GridRadky->edit(i);
        auto* bunkaEditor = qobject_cast<QLineEdit*>(e->GridRadky->indexWidget(i));
        ASSERT_NE(bunkaEditor, nullptr);
        bunkaEditor->setText("36");
        e->findChild<QAction*>("ActCancelAndClose")->trigger();
        EXPECT_EQ(dialogy.texty(), QStringList{otazka});
        ASSERT_TRUE(e->isVisible());
        EXPECT_EQ(bunka(e, 0, "MNOZSTVI"), "36");
    });
    EXPECT_EQ(jedna("SELECT CAST(MNOZSTVI AS INTEGER) FROM FAKTURA_ROWS").toInt(), 6);
}

// Runs of reports recorded instead of shown; each is laid out to a PDF.
class ZaznamTisku : public sestavy::SpoustecSestavy {
public:
    explicit ZaznamTisku(QString pdf) : m_pdf(std::move(pdf)) { NastavSpoustecProgramu(this); }
    ~ZaznamTisku() override { NastavSpoustecProgramu(nullptr); }
    void nahled(sestavy::Sestava& s) override { behy << QStringList{s.jmenoSouboru(), s.jmenaDatasetu().join(','), QString::number(s.exportovatPdf(m_pdf))}; }
    void tisk(sestavy::Sestava& s, const QString&) override { nahled(s); }
    void navrh(sestavy::Sestava& s, UlozitSablonu) override { nahled(s); }
    QList<QStringList> behy;

private:
    QString m_pdf;
};

TEST_F(FakturaOkna, PrintingTheFocusedInvoiceUsesTheDefaultForm)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    // Nothing to print in an empty list.
    o->akce("ActPreviewOne")->trigger();
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Není žádný záznam k tisku");

    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        vstoupit(e->EdDatumSplatnost);
        napsatKod(e, "RR24");
        ulozit(e);
    });
    // The shipped forms in the program's Reports folder.
    const QString sestavy = dm->slozky().sestavy();
    QDir().mkpath(sestavy);
    for (const QString& f : QDir(KORBATO_REPORTS).entryList({"Faktura_0*.fr3"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(QString(KORBATO_REPORTS "/") + f, sestavy + f));
    ZaznamTisku tisk(program.program.path() + "/faktura.pdf");
    o->akce("ActPreviewOne")->trigger();
    ASSERT_EQ(tisk.behy.size(), 1);
    EXPECT_TRUE(tisk.behy[0][0].endsWith("Faktura_01.fr3"));
    EXPECT_EQ(tisk.behy[0][1], "FakturaHlavicka,FakturaRadky");
    EXPECT_EQ(tisk.behy[0][2], "1");

    // The firm's default form is used when it has one.
    dm->parametry.FaIdVychoziReport = 53;
    o->akce("ActPreviewOne")->trigger();
    ASSERT_EQ(tisk.behy.size(), 2);
    EXPECT_TRUE(tisk.behy[1][0].endsWith("Faktura_03.fr3"));
}

// The invoice head takes the partner's values as the address book holds them
// (a DIČ of twelve characters, street, town and e-mail of up to sixty), and
// the same lengths typed into the editor; both are stored and printed whole.
TEST_F(FakturaOkna, PartnerValuesFromTheAddressBookAndTypedAreStoredWhole)
{
    const QString dic = QStringLiteral("CZ7103192745");
    const QString ulice = QStringLiteral("Náměstí Svobody a Rudé armády, areál vinařského družstva 123");
    const QString obec = QStringLiteral("Velké Pavlovice – Horní Bojanovice, místní část Nové Hory 12");
    const QString email = QStringLiteral("objednavky.velkoobchod@vinarske-druzstvo-pavlovice.cz");
    // Typed through the keyboard: plain letters.
    const QString napsanaUlice = QStringLiteral("Namesti Svobody a Rude armady, areal vinarskeho druzstva 123");
    ASSERT_EQ(ulice.size(), 60);
    ASSERT_EQ(obec.size(), 60);
    ASSERT_EQ(napsanaUlice.size(), 60);
    dm->db().ProvestPrikaz("INSERT INTO C_ADRESAR (ID, OBCHODNI_JMENO, ULICE, OBEC, PSC, IC, DIC, EMAIL_MAIN) "
                           "VALUES (41, :N, :U, :O, '69106', '71031927', :D, :E)",
                           {{"N", QStringLiteral("Vinařské družstvo Pavlovice")}, {"U", ulice}, {"O", obec}, {"D", dic}, {"E", email}});
    ZaznamDialogu dialogy;
    auto o = otevrit();
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        // "..." opens the address book; Enter on its grid takes the partner.
        QTimer::singleShot(0, [] {
            auto* s = qobject_cast<TFoAdresarView*>(QApplication::activeModalWidget());
            ASSERT_NE(s, nullptr);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(s->ViewDataGridMain, &enter);
        });
        e->BtnVybratOdberatele->click();
        EXPECT_EQ(e->EdOdberatelDic->text(), dic);
        EXPECT_EQ(e->EdOdberatelUlice->text(), ulice);
        EXPECT_EQ(e->EdOdberatelObec->text(), obec);
        EXPECT_EQ(e->EdOdberatelEmail->text(), email);
        // The final recipient typed in full.
        e->PageAdresy->setCurrentIndex(1);
        e->EdPrijemceUlice->setFocus();
        QTest::keyClicks(e->EdPrijemceUlice, napsanaUlice + "X");   // one more than fits
        EXPECT_EQ(e->EdPrijemceUlice->text(), napsanaUlice);
        napsatKod(e, "RR24");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    const QString prvni = o->aktualniHodnota("ID").toString();
    EXPECT_EQ(sloupec("SELECT ODBERATEL_DIC || '|' || ODBERATEL_ULICE || '|' || ODBERATEL_OBEC || '|' || ODBERATEL_EMAIL || '|' || "
                      "PRIJEMCE_ULICE FROM FAKTURA_HEAD WHERE ID = " + prvni),
              QStringList{dic + "|" + ulice + "|" + obec + "|" + email + "|" + napsanaUlice});

    // The same values typed into the customer's fields.
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        for (auto [pole, text] : {std::pair{e->EdOdberatelNazev, QStringLiteral("Vinotheka Korunka")},
                                  std::pair{e->EdOdberatelIc, QStringLiteral("71031927")}, std::pair{e->EdOdberatelDic, dic},
                                  std::pair{e->EdOdberatelUlice, napsanaUlice}}) {
            pole->setFocus();
            QTest::keyClicks(pole, text);
            EXPECT_EQ(pole->text(), text);
        }
        dialogy.odpovedi = {Odpoved::Ano};
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    const QString druha = o->aktualniHodnota("ID").toString();
    EXPECT_EQ(sloupec("SELECT ODBERATEL_DIC || '|' || ODBERATEL_ULICE FROM VIEW_FAKTURA_HEAD WHERE ID = " + druha),
              QStringList{dic + "|" + napsanaUlice});

    // Printed by the default form, every value whole.
    const QString sestavy = dm->slozky().sestavy();
    QDir().mkpath(sestavy);
    for (const QString& f : QDir(KORBATO_REPORTS).entryList({"Faktura_0*.fr3"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(QString(KORBATO_REPORTS "/") + f, sestavy + f));
    const QString pdf = program.program.path() + "/odberatel.pdf";
    ZaznamTisku tisk(pdf);
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(prvni), 0));
    o->akce("ActPreviewOne")->trigger();
    ASSERT_EQ(tisk.behy.size(), 1);
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    QStringList radky;
    for (const QString& r : QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\n')) radky << r.simplified();
    const QString text = radky.join('\n');
    for (const QString& h : {QStringLiteral("DIČ: ") + dic, ulice, QStringLiteral("69106 ") + obec, QStringLiteral("E-mail: ") + email})
        EXPECT_TRUE(text.contains(h)) << h.toStdString() << "\n" << text.toStdString();
}

// A new invoice has its date of the taxable supply and its due date as soon as
// it has an issue date; they follow a changed issue date until the user sets
// them otherwise. No invoice is stored without the date of the taxable supply.
TEST_F(FakturaOkna, DatesOfANewInvoiceFollowItsIssueDate)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    auto opustit = [](QWidget* w) {
        QFocusEvent f(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &f);
        QApplication::processEvents();
    };
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        // Without entering the fields: today, and today plus the rule's 14 days.
        EXPECT_EQ(e->EdDatumZP->text(), FormatDatum(QDate::currentDate()));
        EXPECT_EQ(e->EdDatumSplatnost->text(), FormatDatum(QDate::currentDate().addDays(14)));
        // Another issue date: both follow.
        e->EdDatumVystaveni->setText("02.03.2026");
        opustit(e->EdDatumVystaveni);
        EXPECT_EQ(e->EdDatumZP->text(), "02.03.2026");
        EXPECT_EQ(e->EdDatumSplatnost->text(), "16.03.2026");
        // A date the user set stays; the other still follows.
        e->EdDatumZP->setText("27.02.2026");
        e->EdDatumVystaveni->setText("04.03.2026");
        opustit(e->EdDatumVystaveni);
        EXPECT_EQ(e->EdDatumZP->text(), "27.02.2026");
        EXPECT_EQ(e->EdDatumSplatnost->text(), "18.03.2026");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    const QString id = o->aktualniHodnota("ID").toString();
    EXPECT_EQ(sloupec("SELECT DATUM_VYSTAVENI || ' ' || DATUM_ZP || ' ' || DATUM_SPLATNOST FROM FAKTURA_HEAD WHERE ID = " + id),
              QStringList{"2026-03-04 2026-02-27 2026-03-18"});

    // Emptied in an edit: the save gives it the issue date and shows it; a
    // stored invoice's dates do not move with its issue date.
    sEditorem([&] { o->Editovat(); }, [&](TFoFakturaVydanaEdit* e) {
        e->EdDatumVystaveni->setText("05.03.2026");
        opustit(e->EdDatumVystaveni);
        EXPECT_EQ(e->EdDatumSplatnost->text(), "18.03.2026");
        e->EdDatumZP->setText("");
        dialogy.odpovedi = {};
        e->ActDataSetPost->trigger();
        EXPECT_EQ(e->EdDatumZP->text(), "05.03.2026");
    });
    EXPECT_EQ(sloupec("SELECT DATUM_ZP FROM FAKTURA_HEAD WHERE ID = " + id), QStringList{"2026-03-05"});
}

// Saving an invoice whose number another invoice has asks first; No (the
// preselected answer) keeps the editor open with what was typed.
TEST_F(FakturaOkna, ADuplicateNumberIsStoredOnlyWhenTheUserSaysSo)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        e->CbCisloFaktury->setEditText("FV2026/0001");
        e->EdVarSymbol->setText("20260001");
        TInfoAdresar a;
        a.ID = 5;
        a.ObchodniJmeno = "Vinotéka U Sudu s.r.o.";
        e->vyberPartnera = [a](TInfoAdresar& p, int) {
            p = a;
            return true;
        };
        e->VybratOdberatele();
        e->EdDatumVystaveni->setText("02.03.2026");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(dialogy.volani.isEmpty()) << dialogy.texty().join("\n").toStdString();
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        e->CbCisloFaktury->setEditText(" fv2026/0001");
        e->EdVarSymbol->setText("20260001");
        e->EdObjednavka->setText("OBJ-9");
        ulozit(e);   // no answer queued: the preselected No
        ASSERT_EQ(dialogy.volani.size(), 1);
        EXPECT_EQ(dialogy.volani[0].text, "Faktura s číslem „fv2026/0001“ už je uložena:\r\n"
                                          "    vystavena 02.03.2026, Vinotéka U Sudu s.r.o.\r\n\r\n"
                                          "Uložit i tuto fakturu se stejným číslem?");
        EXPECT_EQ(dialogy.volani[0].titulek, "Dotaz");
        EXPECT_EQ(dialogy.volani[0].tlacitka, Tlacitka::AnoNe);
        EXPECT_EQ(dialogy.volani[0].vychozi, Odpoved::Ne);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_HEAD").toInt(), 1);
        EXPECT_EQ(e->CbCisloFaktury->currentText(), " fv2026/0001");
        EXPECT_EQ(e->EdObjednavka->text(), "OBJ-9");
        // Another number saves without a question.
        e->CbCisloFaktury->setEditText("FV2026/0002");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(dialogy.volani.size(), 1);
    // A copy keeps the number until it is saved; Yes stores the duplicate.
    sEditorem([&] { o->Kopirovat(); }, [&](TFoFakturaVydanaEdit* e) {
        EXPECT_EQ(e->CbCisloFaktury->currentText(), "FV2026/0002");
        dialogy.odpovedi = {Odpoved::Ano};
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(dialogy.volani.size(), 2);
    EXPECT_EQ(sloupec("SELECT CISLO_FAKTURA FROM FAKTURA_HEAD ORDER BY ID"),
              QStringList({"FV2026/0001", "FV2026/0002", "FV2026/0002"}));
}

// Enter in the rows grid moves like Tab to the next cell that can be typed
// into: quantity, price, discount, note, the next row's card code.
TEST_F(FakturaOkna, EnterInTheRowsStepsOverReadOnlyColumns)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        e->show();
        QApplication::setActiveWindow(e);
        napsatKod(e, "KR01");
        napsatKod(e, "RR24");
        QApplication::processEvents();
        auto sloupecTed = [e] { return e->ModelRadky->sloupce()[e->GridRadky->currentIndex().column()].pole; };
        e->GridRadky->setFocus();
        e->GridRadky->setCurrentIndex(e->ModelRadky->index(0, e->ModelRadky->sloupecPole("MNOZSTVI")));
        const struct {
            const char* napsat;
            const char* dalsi;
        } kroky[] = {{"3", "CENA_MJ"}, {"100", "SLEVA_PROC"}, {"10", "POZNAMKA_RADEK"}, {"na darek", "KOD_KARTA"}};
        for (const auto& k : kroky) {
            auto cil = [e] { return QApplication::focusWidget() ? QApplication::focusWidget() : e->GridRadky; };
            QTest::keyClicks(cil(), QString::fromUtf8(k.napsat));
            QTest::keyClick(cil(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(sloupecTed(), k.dalsi) << k.napsat;
        }
        EXPECT_EQ(e->GridRadky->currentIndex().row(), 1);
        EXPECT_EQ(bunka(e, 0, "MNOZSTVI"), "3");
        EXPECT_EQ(bunka(e, 0, "CENA_MJ"), "100.00 ");
        EXPECT_EQ(bunka(e, 0, "SLEVA_PROC"), "10.00 %");
        EXPECT_EQ(bunka(e, 0, "POZNAMKA_RADEK"), "na darek");
        EXPECT_EQ(bunka(e, 0, "CENA_BEZ_DPH"), "270.00 ");
        // Back with Shift+Tab, over the unit to the quantity.
        e->GridRadky->setCurrentIndex(e->ModelRadky->index(0, e->ModelRadky->sloupecPole("CENA_MJ")));
        QTest::keyClick(e->GridRadky, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(sloupecTed(), "MNOZSTVI");
    });
}

TEST_F(FakturaOkna, TheMainWindowOpensTheListAndRightsAreChecked)
{
    TFoMain hlavni(*dm);
    QAction* a = hlavni.akce("ActFakturaVydanaView");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled());
    bool otevreno = false;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<TFoFakturaVydanaView*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        otevreno = true;
        EXPECT_EQ(v->windowTitle(), "Faktury vydané");
        EXPECT_EQ(v->FormModulCodeNameView, MC_FAKT_VYDANE);
        v->reject();
    });
    a->trigger();
    EXPECT_TRUE(otevreno);

    // Without the right to add, "Nový" only says so and no editor opens.
    dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = :M AND ID_AKCE = :A",
                           {{"M", QString(MC_FAKT_VYDANE)}, {"A", QString(AC_NEW_REC)}});
    dm->prava.NacistPravaRole(dm->db(), 1);
    ZaznamDialogu dialogy;
    auto o = otevrit();
    o->Novy();
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(jedna("SELECT COUNT(*) FROM FAKTURA_HEAD").toInt(), 0);
}

// Every value of every row a select gives, for telling that nothing changed.
QList<QVariantList> radkyDotazu(fb::Spojeni& spojeni, const QString& sql)
{
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, sql);
    q.otevrit();
    QList<QVariantList> radky;
    while (q.dalsi()) {
        QVariantList r;
        for (int i = 0; i < q.pocetSloupcu(); ++i) r << q.hodnota(i);
        radky << r;
    }
    return radky;
}

// A user whose role may view and print invoices opens one and types into it;
// "Uložit" is refused with the two messages, the editor keeps the typing, and
// the stored invoice, head and rows, stays as it was. Once the role may
// edit, the same typing is saved.
TEST_F(FakturaOkna, AViewOnlyUserReadsAnInvoiceButCannotSaveAChange)
{
    ZaznamDialogu dialogy;
    {
        auto o = otevrit();
        sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
            vstoupit(e->EdDatumSplatnost);
            e->EdObjednavka->setText("OBJ-1");
            napsatKod(e, "RR24");
            napsatKod(e, "KR01");
            ulozit(e);
        });
    }
    const QString hlavicka = "SELECT * FROM FAKTURA_HEAD ORDER BY ID";
    const QString radky = "SELECT * FROM FAKTURA_ROWS ORDER BY ID";
    const QList<QVariantList> pred = radkyDotazu(dm->db().spojeni(), hlavicka);
    const QList<QVariantList> predRadky = radkyDotazu(dm->db().spojeni(), radky);
    ASSERT_EQ(pred.size(), 1);
    ASSERT_EQ(predRadky.size(), 2);

    OmezenaRole role;
    role.povoleno = {{MC_FAKT_VYDANE, AC_VIEW_REC}, {MC_FAKT_VYDANE, AC_PRINT_REC}};
    PrihlasitOmezenehoUzivatele(*dm, role);
    ASSERT_EQ(dm->uzivatel.RoleUzivatel, role.idRole);

    auto o = otevrit();
    ASSERT_EQ(o->BaseDataSet->rowCount(), 1);
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(0, 0));
    bool precteno = false;
    sEditorem([&] { o->Editovat(); }, [&](TFoFakturaVydanaEdit* e) {
        // The invoice is there to read.
        EXPECT_EQ(e->EdObjednavka->text(), "OBJ-1");
        ASSERT_EQ(e->ModelRadky->rowCount(), 2);
        precteno = true;
        e->EdObjednavka->setText("OBJ-2");
        napsat(e, 0, "POZNAMKA_RADEK", "jen ke čtení");
        e->GridRadky->setCurrentIndex(e->ModelRadky->index(1, 1));
        dialogy.odpovedi = {Odpoved::Ano};
        e->SmazatRadek();
        ASSERT_EQ(e->ModelRadky->rowCount(), 1);
        dialogy.volani.clear();
        ulozit(e);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(dialogy.texty(), (QStringList{"Nemáte oprávnění editovat tento záznam ", "Uložení dat nebylo provedeno "}));
        EXPECT_EQ(e->EdObjednavka->text(), "OBJ-2");
        EXPECT_EQ(bunka(e, 0, "POZNAMKA_RADEK"), "jen ke čtení");
        EXPECT_EQ(radkyDotazu(dm->db().spojeni(), hlavicka), pred);
        EXPECT_EQ(radkyDotazu(dm->db().spojeni(), radky), predRadky);

        // The role is given the edit right: the same typing is saved.
        dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 1 WHERE ID_ROLE = :R AND ID_MODUL = :M AND ID_AKCE = :A",
                               {{"R", role.idRole}, {"M", QString(MC_FAKT_VYDANE)}, {"A", QString(AC_EDIT_REC)}});
        dm->prava.NacistPravaRole(dm->db(), role.idRole);
        dialogy.volani.clear();
        ulozit(e);
        EXPECT_FALSE(e->isVisible()) << dialogy.texty().join("|").toStdString();
    });
    EXPECT_TRUE(precteno);
    EXPECT_EQ(jedna("SELECT CISLO_OBJEDNAVKA FROM FAKTURA_HEAD").toString(), "OBJ-2");
    EXPECT_EQ(sloupec("SELECT POZNAMKA_RADEK FROM FAKTURA_ROWS"), QStringList{"jen ke čtení"});
    EXPECT_EQ(jedna("SELECT ID_ZMENIL FROM FAKTURA_HEAD").toInt(), role.idUzivatele);
}

// A wine not yet in the goods codebook goes onto the invoice without leaving
// it: "Nová karta zboží…" (Shift+F7) opens the goods editor over the invoice,
// the card typed there is saved through the codebook and lands in the
// current row with its name, unit, price and VAT rate.
TEST_F(FakturaOkna, ANewGoodsCardIsMadeFromTheInvoiceIntoTheCurrentRow)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    int idKarty = 0;
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        ASSERT_NE(e->ActNovaKartaZbozi, nullptr);
        EXPECT_EQ(e->ActNovaKartaZbozi->text(), QStringLiteral("Nová karta zboží…"));
        EXPECT_EQ(e->ActNovaKartaZbozi->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
        napsatKod(e, "RR24");
        e->InsertNewRadek();
        ASSERT_EQ(e->ModelRadky->rowCount(), 2);
        bool videno = false;
        sModalnim<TFoZboziEdit>([&] { e->ActNovaKartaZbozi->trigger(); },
                                [&](TFoZboziEdit* z) {
                                    videno = true;
                                    EXPECT_EQ(z->windowTitle(), QStringLiteral("Úprava zboží"));
                                    EXPECT_EQ(z->parentWidget(), e);
                                    ASSERT_EQ(z->focusWidget(), z->EdKodKarta);
                                    QTest::keyClicks(z->EdKodKarta, "VZ23");
                                    z->EdRadekA->insert(QStringLiteral("Veltlínské zelené 2023"));   // as pasted
                                    QTest::keyClicks(z->EdKodMj, "lahev");
                                    QTest::keyClick(z->CBDphIndex, Qt::Key_Down);
                                    EXPECT_EQ(z->CBDphIndex->GetAktualniHodnota(), "1");
                                    QTest::keyClicks(z->EdCenaMj, "139,50");
                                    z->findChild<QAction*>("ActDataSetPost")->trigger();
                                    EXPECT_FALSE(z->isVisible());
                                });
        ASSERT_TRUE(videno);
        idKarty = jedna("SELECT ID FROM C_ZBOZI WHERE KOD_KARTA = 'VZ23'").toInt();
        ASSERT_GT(idKarty, 0);
        // Into the current (second) row; the first keeps its wine.
        EXPECT_EQ(bunka(e, 0, "KOD_KARTA"), "RR24");
        EXPECT_EQ(bunka(e, 1, "KOD_KARTA"), "VZ23");
        EXPECT_EQ(bunka(e, 1, "RADEK_A"), QStringLiteral("Veltlínské zelené 2023"));
        EXPECT_EQ(bunka(e, 1, "KOD_MJ"), "lahev");
        e->Radky.prejit(1);
        EXPECT_EQ(e->Radky.hodnota("ID_ZBOZI").toInt(), idKarty);
        EXPECT_EQ(e->Radky.hodnota("CENA_MJ").value<Decimal>().toString(), "139.5000");
        EXPECT_EQ(e->Radky.hodnota("DPH_SAZBA").toInt(), dm->parametry.DphSazbaZakladni);
        napsat(e, 1, "MNOZSTVI", "2");
        vstoupit(e->EdDatumSplatnost);
        ulozit(e);
    });
    EXPECT_EQ(jedna(QString("SELECT COUNT(*) FROM FAKTURA_ROWS WHERE ID_ZBOZI = %1").arg(idKarty)).toInt(), 1);
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();

    // Without the right to add goods the command only says so.
    dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 0 WHERE ID_ROLE = 1 AND ID_MODUL = :M AND ID_AKCE = :A",
                           {{"M", QString(MC_CIS_ZBOZI)}, {"A", QString(AC_NEW_REC)}});
    dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
        e->ActNovaKartaZbozi->trigger();
        EXPECT_EQ(e->ModelRadky->rowCount(), 0);
    });
    EXPECT_EQ(dialogy.texty(), QStringList("Nemáte oprávnění pořizovat nové záznamy"));
}

// Pictures of the list and of the editor with three rows (into the folder
// KORBATO_SNIMKY names, or a temporary one).
TEST_F(FakturaOkna, Snimky)
{
    const QString cil = SlozkaSnimku();
    ZaznamDialogu dialogy;
    dm->db().ProvestPrikaz("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = 'Vinařství Pod Kopcem', IU_ULICE = 'Sklepní 12', "
                           "IU_OBEC = 'Velké Pavlovice' WHERE ID = 1");
    ASSERT_TRUE(NacistGlobalniParametry(dm->db(), "1", dm->parametry));
    auto o = otevrit();
    o->resize(1280, 700);
    o->show();
    for (int i = 0; i < 2; ++i) {
        sEditorem([&] { o->Novy(); }, [&](TFoFakturaVydanaEdit* e) {
            TInfoAdresar a;
            a.ID = 1;
            a.ObchodniJmeno = i ? "Sklep U Lípy" : "Vinotéka U Sudu s.r.o.";
            a.Ulice = "Náměstí 4";
            a.Obec = i ? "Valtice" : "Mikulov";
            a.PSC = "692 01";
            a.IC = "12345678";
            a.DIC = "CZ7103192745";
            e->vyberPartnera = [a](TInfoAdresar& p, int) {
                p = a;
                return true;
            };
            e->VybratOdberatele();
            vstoupit(e->EdDatumZP);
            vstoupit(e->EdDatumSplatnost);
            napsatKod(e, "RR24");
            napsat(e, 0, "MNOZSTVI", "3");
            napsat(e, 0, "SLEVA_PROC", "10");
            napsatKod(e, "FR23");
            napsat(e, 1, "MNOZSTVI", "12");
            napsatKod(e, "KR01");
            e->CbRadekB->setEditText("");
            if (i == 1) {
                QApplication::processEvents();
                EXPECT_TRUE(e->grab().save(cil + "/faktura_editor.png"));
                e->VlastniPreprava();
                e->PageHlavicka->setCurrentIndex(1);
                e->PageAdresy->setCurrentIndex(1);
                e->GridRadky->setCurrentIndex(e->ModelRadky->index(0, 1));
                e->PageRadky->setCurrentIndex(1);
                QApplication::processEvents();
                EXPECT_TRUE(e->grab().save(cil + "/faktura_editor_detail.png"));
            }
            ulozit(e);
        });
    }
    o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(0, 1));
    QApplication::processEvents();
    EXPECT_TRUE(o->grab().save(cil + "/faktury.png"));
}

} // namespace
