// Vineyards: the list "Seznam vinic" with its rows below, the vineyard editor
// (a head-and-rows editor) on a real database copy: the footer, rows replaced
// at each save, copy without rows, delete, a database error during the save,
// the rights, the command of the main window and the printed overview.

#include "TestProgram.h"
#include "ModalniOkno.h"
#include "Snimky.h"
#include "app/ui/FoMain.h"
#include "data/Databaze.h"
#include "data/Prava.h"
#include "framework/ModelMrizky.h"
#include "labels/Vinice.h"
#include "labels/ui/FoVinice.h"
#include "reports/engine/Sestava.h"
#include "reports/ui/FoPrintAllDialog.h"
#include "session/Dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class ViniceOkna : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = program.prihlasitAdmina();
        ASSERT_TRUE(dm);
        // The starter data's varieties: 3 is "Ryzlink rýnský".
    }

    QVariant jedna(const QString& sql) { return JednaHodnota(dm->db().spojeni(), sql); }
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

    std::unique_ptr<TFoViniceView> otevrit()
    {
        return std::unique_ptr<TFoViniceView>(static_cast<TFoViniceView*>(VytvoritViniceView(nullptr, QLatin1String(MC_CIS_OBECNE))));
    }
    // A stored vineyard with its rows (row number, stocks, missing), as
    // another session left it.
    int ulozenaVinice(const QString& nazev, const QList<std::array<int, 3>>& radky)
    {
        const int id = dm->db().DalsiHodnotaGeneratoru("GEN_ID_VINICE").toInt();
        dm->db().ProvestPrikaz("INSERT INTO VINICE_HEAD (ID, VINICE_NAZEV, ID_ODRUDA) VALUES (:ID, :N, 3)", {{"ID", id}, {"N", nazev}});
        int cislo = 0;
        for (const auto& r : radky)
            dm->db().ProvestPrikaz("INSERT INTO VINICE_ROWS (ID, ID_HEAD, CISLO_RADEK_VINICE, POCET_HLAV, CHYBEJICI_HLAVY, CISLO_RADEK) "
                                   "VALUES (GEN_ID(GEN_ID_VINICE, 1), :H, :C, :P, :M, :R)",
                                   {{"H", id}, {"C", r[0]}, {"P", r[1]}, {"M", r[2]}, {"R", ++cislo}});
        return id;
    }
    static void naVinici(TFoViniceView* o, int id)
    {
        o->ViewDataGridMain->setCurrentIndex(o->BaseDataSet->index(o->BaseDataSet->najdiId(id), 0));
        o->obnovitDetail();
    }

    // Runs `akce` while `prace` acts on the vineyard editor it opens; an
    // editor still open afterwards is closed.
    template <typename A, typename P>
    static void sEditorem(A akce, P prace)
    {
        QTimer::singleShot(0, [prace] {
            auto* e = qobject_cast<TFoViniceEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(e, nullptr);
            prace(e);
            if (e->isVisible()) e->done(QDialog::Rejected);
        });
        akce();
    }
    static void ulozit(QWidget* e) { e->findChild<QAction*>("ActDataSetPost")->trigger(); }
    // A new row with its row number, stocks and missing stocks typed in.
    static void radek(TFoViniceEdit* e, const QVariant& cislo, const QVariant& hlavy, const QVariant& chybi)
    {
        e->InsertNewRadek();
        const int r = e->ModelRadky->rowCount() - 1;
        napsat(e, r, "CISLO_RADEK_VINICE", cislo);
        napsat(e, r, "POCET_HLAV", hlavy);
        napsat(e, r, "CHYBEJICI_HLAVY", chybi);
    }
    static void napsat(TFoViniceEdit* e, int r, const char* pole, const QVariant& text)
    {
        ASSERT_TRUE(e->ModelRadky->setData(e->ModelRadky->index(r, e->ModelRadky->sloupecPole(pole)), text.toString()));
    }
    static QString pata(TFoViniceEdit* e, const char* pole)
    {
        auto* l = e->findChild<QLabel*>(QString("LblPata_") + pole);
        return l ? l->text().trimmed() : QString("(none)");
    }
    QStringList radkyVDb(int id)
    {
        return sloupec(QString("SELECT CISLO_RADEK_VINICE || '/' || POCET_HLAV || '/' || CHYBEJICI_HLAVY FROM VINICE_ROWS "
                               "WHERE ID_HEAD = %1 ORDER BY CISLO_RADEK, ID").arg(id));
    }

    TestProgram program;
    std::unique_ptr<TDM1> dm;
};

TEST_F(ViniceOkna, ANewVineyardShowsItsFooterAndIsSavedWithItsRows)
{
    ZaznamDialogu dialogy;
    auto o = otevrit();
    EXPECT_EQ(o->windowTitle(), "Seznam vinic");
    sEditorem([&] { o->Novy(); }, [&](TFoViniceEdit* e) {
        EXPECT_EQ(e->PageHlavicka->tabText(0), "Základni údaje");
        EXPECT_EQ(e->focusWidget(), e->EdViniceNazev);
        e->EdViniceNazev->setText("Pod Sádky");
        // The variety is picked from the codebook; its number is what is stored.
        int nabidnuta = -1;
        e->vyberOdrudy = [&](int& id, QString* nazev) {
            nabidnuta = id;
            id = 3;
            *nazev = "Ryzlink rýnský";
            return true;
        };
        e->BtnVybratOdrudu->click();
        EXPECT_EQ(nabidnuta, 0);
        EXPECT_EQ(e->EdOdruda->text(), "3");
        EXPECT_EQ(e->EdNazevOdrudy->text(), "Ryzlink rýnský");
        // Typed at the keyboard: Insert appends a row at its row number,
        // Enter moves on over the editable columns.
        EXPECT_EQ(e->ActInsertNewRadek->shortcut(), QKeySequence(Qt::Key_Insert));
        e->ActInsertNewRadek->trigger();
        ASSERT_EQ(e->ModelRadky->rowCount(), 1);
        EXPECT_EQ(e->GridRadky->currentIndex().column(), e->ModelRadky->sloupecPole("CISLO_RADEK_VINICE"));
        for (const char* text : {"1", "120", "3"}) {
            // Typed into the cell's editor; Enter posts and moves on.
            e->GridRadky->edit(e->GridRadky->currentIndex());
            QWidget* bunka = e->GridRadky->indexWidget(e->GridRadky->currentIndex());
            ASSERT_NE(bunka, nullptr);
            QTest::keyClicks(bunka, text);
            QTest::keyClick(bunka, Qt::Key_Return);
        }
        EXPECT_EQ(e->ModelRadky->textBunky(0, 1), "120");
        EXPECT_EQ(e->ModelRadky->textBunky(0, 2), "3");
        radek(e, 2, 80, 0);
        // The footer: 2 rows, 200 stocks, 3 missing.
        EXPECT_EQ(pata(e, "CISLO_RADEK_VINICE"), "2");
        EXPECT_EQ(pata(e, "POCET_HLAV"), "200");
        EXPECT_EQ(pata(e, "CHYBEJICI_HLAVY"), "3");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join('|').toStdString();
    // The list opens again on the new vineyard; its rows below.
    const int id = o->aktualniHodnota("ID").toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(o->aktualniHodnota("VINICE_NAZEV").toString(), "Pod Sádky");
    EXPECT_EQ(o->aktualniHodnota("NAZEV_ODRUDA").toString(), "Ryzlink rýnský");
    EXPECT_EQ(jedna(QString("SELECT ID_ODRUDA FROM VINICE_HEAD WHERE ID = %1").arg(id)).toInt(), 3);
    EXPECT_EQ(o->BaseDataSetSub->rowCount(), 2);
    EXPECT_EQ(radkyVDb(id), QStringList({"1/120/3", "2/80/0"}));
    // Head and rows take their keys from the one generator of vineyards.
    EXPECT_LE(jedna("SELECT MAX(ID) FROM VINICE_ROWS").toInt(), jedna("SELECT GEN_ID(GEN_ID_VINICE, 0) FROM RDB$DATABASE").toInt());
    EXPECT_EQ(jedna(QString("SELECT ID_CREATOR FROM VINICE_HEAD WHERE ID = %1").arg(id)).toInt(), dm->uzivatel.ID_Uzivatel);
}

// Each save replaces the whole set of rows, as the editor holds them.
TEST_F(ViniceOkna, EachSaveReplacesTheRowsAsTheEditorHoldsThem)
{
    const int id = ulozenaVinice("U Kapličky", {{{1, 120, 3}}, {{2, 80, 0}}});
    const int jina = ulozenaVinice("Jiná", {{{1, 50, 1}}});
    auto o = otevrit();
    naVinici(o.get(), id);
    EXPECT_EQ(o->BaseDataSetSub->rowCount(), 2);
    struct Pripad {
        const char* nazev;
        std::function<void(TFoViniceEdit*, ZaznamDialogu&)> zmena;
        QStringList radky;
    };
    const Pripad pripady[] = {
        {"two rows with one row number are both saved",
         [](TFoViniceEdit* e, ZaznamDialogu&) {
             napsat(e, 1, "CISLO_RADEK_VINICE", 1);
             radek(e, 1, 40, 2);
         },
         {"1/120/3", "1/80/0", "1/40/2"}},
        {"a deleted row is gone, the others keep their typed numbers",
         [](TFoViniceEdit* e, ZaznamDialogu& d) {
             e->GridRadky->setCurrentIndex(e->ModelRadky->index(0, 0));
             d.odpovedi = {Odpoved::Ano};
             e->SmazatRadek();
             EXPECT_EQ(d.texty().value(0), "Odstranit vybraný záznam ?");
         },
         {"1/80/0", "1/40/2"}},
        {"deleting all rows leaves none",
         [](TFoViniceEdit* e, ZaznamDialogu& d) {
             while (e->ModelRadky->rowCount() > 0) {
                 e->GridRadky->setCurrentIndex(e->ModelRadky->index(0, 0));
                 d.odpovedi = {Odpoved::Ano};
                 e->SmazatRadek();
             }
             // The footer's format shows no zeros.
             EXPECT_EQ(pata(e, "CISLO_RADEK_VINICE"), "");
             EXPECT_EQ(pata(e, "POCET_HLAV"), "");
         },
         {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        ZaznamDialogu dialogy;
        sEditorem([&] { o->Editovat(); }, [&](TFoViniceEdit* e) {
            // An existing vineyard opens at its rows.
            EXPECT_EQ(e->focusWidget(), e->GridRadky);
            p.zmena(e, dialogy);
            ulozit(e);
            EXPECT_FALSE(e->isVisible());
        });
        EXPECT_EQ(radkyVDb(id), p.radky);
        EXPECT_EQ(o->BaseDataSetSub->rowCount(), p.radky.size());
    }
    EXPECT_EQ(radkyVDb(jina), QStringList({"1/50/1"}));
}

// A copy takes the head without its rows; the original keeps them. Delete
// asks with the vineyard's ID and takes its rows with it.
TEST_F(ViniceOkna, CopyTakesNoRowsAndDeleteTakesThemAll)
{
    const int id = ulozenaVinice("Na Výsluní", {{{1, 100, 2}}, {{2, 90, 0}}});
    ZaznamDialogu dialogy;
    auto o = otevrit();
    naVinici(o.get(), id);
    sEditorem([&] { o->Kopirovat(); }, [&](TFoViniceEdit* e) {
        EXPECT_EQ(e->EdViniceNazev->text(), "Na Výsluní");
        EXPECT_EQ(e->EdOdruda->text(), "3");
        EXPECT_EQ(e->EdNazevOdrudy->text(), "Ryzlink rýnský");
        EXPECT_EQ(e->ModelRadky->rowCount(), 0);
        // The copy is of another variety: cleared, none is stored.
        e->BtnVymazatOdrudu->click();
        EXPECT_EQ(e->EdNazevOdrudy->text(), "");
        EXPECT_EQ(pata(e, "POCET_HLAV"), "");
        e->EdViniceNazev->setText("Na Výsluní II");
        ulozit(e);
        EXPECT_FALSE(e->isVisible());
    });
    const int kopie = o->aktualniHodnota("ID").toInt();
    EXPECT_NE(kopie, id);
    EXPECT_EQ(o->aktualniHodnota("VINICE_NAZEV").toString(), "Na Výsluní II");
    EXPECT_EQ(pocet("VINICE_ROWS", QString("ID_HEAD = %1").arg(kopie)), 0);
    EXPECT_EQ(pocet("VINICE_HEAD", QString("ID = %1 AND ID_ODRUDA IS NULL").arg(kopie)), 1);
    EXPECT_EQ(pocet("VINICE_HEAD", QString("ID = %1 AND ID_ODRUDA = 3").arg(id)), 1);
    EXPECT_EQ(radkyVDb(id), QStringList({"1/100/2", "2/90/0"}));

    naVinici(o.get(), id);
    dialogy.odpovedi = {Odpoved::Ano};
    o->Smazat();
    EXPECT_EQ(dialogy.texty(), QStringList{QString("Smazat položku s názvem \"%1\"  ?").arg(id)});
    EXPECT_EQ(pocet("VINICE_HEAD", QString("ID = %1").arg(id)), 0);
    EXPECT_EQ(pocet("VINICE_ROWS", QString("ID_HEAD = %1").arg(id)), 0);
    EXPECT_EQ(pocet("VINICE_HEAD", QString("ID = %1").arg(kopie)), 1);
}

// A database error during the save: head and rows are rolled back together,
// the error shows as its code and message, and the editor keeps the typing.
TEST_F(ViniceOkna, ADatabaseErrorRollsHeadAndRowsBackAndKeepsTheEditorsData)
{
    const int id = ulozenaVinice("Stará hora", {{{1, 120, 3}}, {{2, 80, 0}}});
    dm->db().ProvestPrikaz("CREATE EXCEPTION E_VINICE_ZKOUSKA 'Radek vinice odmitnut'");
    dm->db().ProvestPrikaz("CREATE TRIGGER VINICE_ROWS_ZKOUSKA FOR VINICE_ROWS ACTIVE BEFORE INSERT AS BEGIN "
                           "IF (NEW.POCET_HLAV = 666) THEN EXCEPTION E_VINICE_ZKOUSKA; END");
    auto o = otevrit();
    struct Pripad {
        const char* nazev;
        std::function<void()> otevritEditor;
        QVariant idHlavicky;   // null: a new vineyard
    };
    const Pripad pripady[] = {
        {"a stored vineyard", [&] { naVinici(o.get(), id); o->Editovat(); }, id},
        {"a new vineyard", [&] { o->Novy(); }, QVariant()},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const int hlav = pocet("VINICE_HEAD");
        const QStringList radkyPredtim = radkyVDb(id);
        const QString nazev = QString("Nová hora (%1)").arg(p.nazev);
        ZaznamDialogu dialogy;
        sEditorem(p.otevritEditor, [&](TFoViniceEdit* e) {
            e->EdViniceNazev->setText(nazev);
            const int radku = e->ModelRadky->rowCount();
            radek(e, 3, 666, 1);
            ulozit(e);
            // Refused: the database's code and message, the editor stays open.
            ASSERT_TRUE(e->isVisible());
            ASSERT_EQ(dialogy.volani.size(), 1);
            EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Chyba);
            EXPECT_TRUE(dialogy.volani[0].text.startsWith("335544517 ")) << dialogy.volani[0].text.toStdString();
            EXPECT_TRUE(dialogy.volani[0].text.contains("Radek vinice odmitnut")) << dialogy.volani[0].text.toStdString();
            // The typing is all there.
            EXPECT_EQ(e->EdViniceNazev->text(), nazev);
            ASSERT_EQ(e->ModelRadky->rowCount(), radku + 1);
            EXPECT_EQ(e->ModelRadky->textBunky(radku, 1), "666");
            EXPECT_EQ(e->BaseMemTaEdit.hodnota("ID"), p.idHlavicky);
            // Nothing of head and rows was stored.
            EXPECT_EQ(pocet("VINICE_HEAD"), hlav);
            EXPECT_EQ(pocet("VINICE_HEAD", QString("VINICE_NAZEV = '%1'").arg(nazev)), 0);
            EXPECT_EQ(radkyVDb(id), radkyPredtim);
            // Corrected, the same editor saves.
            napsat(e, radku, "POCET_HLAV", 66);
            ulozit(e);
            EXPECT_FALSE(e->isVisible());
        });
        const int ulozena = o->aktualniHodnota("ID").toInt();
        EXPECT_EQ(o->aktualniHodnota("VINICE_NAZEV").toString(), nazev);
        if (p.idHlavicky.isNull()) {
            EXPECT_NE(ulozena, id);
            EXPECT_EQ(pocet("VINICE_HEAD"), hlav + 1);
            EXPECT_EQ(radkyVDb(ulozena), QStringList({"3/66/1"}));
        } else {
            EXPECT_EQ(ulozena, id);
            EXPECT_EQ(radkyVDb(id), QStringList({"1/120/3", "2/80/0", "3/66/1"}));
        }
    }
}

// What the role forbids is refused with the framework's texts and nothing
// is stored or deleted.
TEST_F(ViniceOkna, TheRoleDecidesWhatTheListMayDo)
{
    const int id = ulozenaVinice("Zákaz", {{{1, 10, 0}}});
    struct Pripad {
        const char* akce;
        std::function<void(TFoViniceView*, ZaznamDialogu&)> krok;
        QStringList texty;
    };
    const Pripad pripady[] = {
        {AC_NEW_REC, [](TFoViniceView* o, ZaznamDialogu&) { o->Novy(); }, {"Nemáte oprávnění pořizovat nové záznamy"}},
        {AC_NEW_REC, [](TFoViniceView* o, ZaznamDialogu&) { o->Kopirovat(); }, {"Nemáte oprávnění pořizovat nové záznamy"}},
        {AC_DELETE_REC, [](TFoViniceView* o, ZaznamDialogu&) { o->Smazat(); }, {"Nemáte oprávnění odstranit tento záznam "}},
        {AC_PRINT_REC, [](TFoViniceView* o, ZaznamDialogu&) { o->akce("ActPreviewOne")->trigger(); },
         {"Nemáte oprávnění k tisku tohoto záznamu "}},
        {AC_PRINT_REC, [](TFoViniceView* o, ZaznamDialogu&) { o->akce("ActPreviewAll")->trigger(); },
         {"Nemáte oprávnění k tisku tohoto záznamu "}},
        // Editing opens the vineyard, but a changed row is not saved.
        {AC_EDIT_REC,
         [](TFoViniceView* o, ZaznamDialogu& d) {
             sEditorem([&] { o->Editovat(); }, [&](TFoViniceEdit* e) {
                 napsat(e, 0, "POCET_HLAV", 99);
                 ulozit(e);
                 d.odpovedi = {Odpoved::Ano};
                 static_cast<QDialog*>(e)->reject();
             });
         },
         {"Nemáte oprávnění editovat tento záznam ", "Uložení dat nebylo provedeno ", "Záznam byl změněn. Zavřít bez uložení změn?"}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.akce);
        dm->db().ProvestPrikaz("UPDATE C_ROLE_PRAVA_SEZNAM SET AKCE_POVOLENA = 1 WHERE ID_ROLE = 1");
        zakazat(MC_CIS_OBECNE, p.akce);
        ZaznamDialogu dialogy;
        auto o = otevrit();
        naVinici(o.get(), id);
        p.krok(o.get(), dialogy);
        EXPECT_EQ(dialogy.texty(), p.texty);
        EXPECT_EQ(pocet("VINICE_HEAD"), 1);
        EXPECT_EQ(radkyVDb(id), QStringList({"1/10/0"}));
    }
}

TEST_F(ViniceOkna, TheMainWindowOpensTheListUnlessTheRoleForbidsIt)
{
    TFoMain hlavni(*dm);
    QAction* a = hlavni.akce("ActSeznamvinic");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(a->text(), "Seznam vinic");
    bool otevreno = false;
    sModalnim<QDialog>([&] { a->trigger(); },
                       [&](QDialog* w) {
                           otevreno = true;
                           EXPECT_EQ(w->windowTitle(), "Seznam vinic");
                           auto* v = qobject_cast<TFoViniceView*>(w);
                           ASSERT_NE(v, nullptr);
                           EXPECT_EQ(v->FormModulCodeNameView, MC_CIS_OBECNE);
                           w->reject();
                       });
    EXPECT_TRUE(otevreno);
    zakazat(MC_CIS_OBECNE, AC_VIEW_REC);
    ZaznamDialogu dialogy;
    a->trigger();
    EXPECT_EQ(dialogy.texty(), QStringList{"Nemáte právo k prohlížení požadovaného objektu (MC_CIS_OBECNE)"});
}

// Runs of reports recorded instead of shown; each is laid out to a PDF.
class ZaznamTisku : public sestavy::SpoustecSestavy {
public:
    explicit ZaznamTisku(QString pdf) : m_pdf(std::move(pdf)) { NastavSpoustecProgramu(this); }
    ~ZaznamTisku() override { NastavSpoustecProgramu(nullptr); }
    void nahled(sestavy::Sestava& s) override { behy << QStringList{s.jmenoSouboru(), QString::number(s.exportovatPdf(m_pdf))}; }
    void tisk(sestavy::Sestava& s, const QString&) override { nahled(s); }
    void navrh(sestavy::Sestava& s, UlozitSablonu) override { nahled(s); }
    QList<QStringList> behy;

private:
    QString m_pdf;
};

TEST_F(ViniceOkna, TheOverviewPrintsTheFocusedVineyardWithItsRowsAndSums)
{
    const int id = ulozenaVinice("Pod Sádky", {{{1, 120, 3}}, {{2, 80, 0}}});
    ulozenaVinice("Jiná", {{{1, 50, 1}}});
    const QString sestavy = dm->slozky().sestavy();
    QDir().mkpath(sestavy);
    ASSERT_TRUE(QFile::copy(QString(KORBATO_REPORTS "/vinice_01.fr3"), sestavy + "vinice_01.fr3"));
    auto o = otevrit();
    naVinici(o.get(), id);
    const QString pdf = program.program.path() + "/vinice.pdf";
    ZaznamTisku tisk(pdf);
    o->akce("ActPreviewOne")->trigger();
    ASSERT_EQ(tisk.behy.size(), 1);
    EXPECT_TRUE(tisk.behy[0][0].endsWith("vinice_01.fr3"));
    EXPECT_EQ(tisk.behy[0][1], "1");
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Přehled vinic")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pod Sádky")) << text.toStdString();
    EXPECT_TRUE(text.contains("Odrůda: Ryzlink rýnský")) << text.toStdString();
    EXPECT_FALSE(text.contains("Jiná")) << text.toStdString();
    // The rows and the vineyard's sums: 2 rows, 200 stocks, 3 missing.
    EXPECT_TRUE(QRegularExpression("^\\s*1\\s+120\\s+3\\s*$", QRegularExpression::MultilineOption).match(text).hasMatch())
        << text.toStdString();
    EXPECT_TRUE(QRegularExpression("Řádků: 2\\s+200\\s+3\\s*$", QRegularExpression::MultilineOption).match(text).hasMatch())
        << text.toStdString();
    const QString snimky = qEnvironmentVariable("KORBATO_SNIMKY");
    if (!snimky.isEmpty()) QFile::copy(pdf, QDir(snimky).filePath("vinice_prehled.pdf"));
}

} // namespace
