// The two-grid list: the detail follows the main grid's record, keeps its
// factory columns, and its own commands work on the current head's rows.

#include "TestProgram.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Prihlaseni.h"
#include "framework/ModelMrizky.h"
#include "framework/SloupceGridu.h"
#include "framework/ui/BasedViewerDuo.h"
#include "framework/ui/OvladaceTarn.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A minimal partner list with delivery places, enough to exercise the base.
class MistoEdit : public TFoBasedMemEdit {
public:
    // A detail editor with one text control. The test lambdas look the control up by its object
    // name EdNazev, and its binding to OBCHODNI_JMENO_OM is made before dokoncitVytvoreni
    // completes the form.
    explicit MistoEdit(QWidget* p) : TFoBasedMemEdit(p, "TestMistoEdit", "C_ADRESAR_ROWS")
    {
        auto* f = new QFormLayout(plocha());
        nazev = new TKDBEditTarn(plocha());
        nazev->setObjectName("EdNazev");
        svazat(nazev, "OBCHODNI_JMENO_OM");
        f->addRow("Název", nazev);
        dokoncitVytvoreni();
    }
    TKDBEditTarn* nazev;

protected:
    // Accepting every record keeps record validation out of the way of the saves these tests make.
    bool KontrolaZaznamu() override { return true; }
};

class PartnerEdit : public TFoBasedMemEdit {
public:
    // The head editor binds no controls. Only the detail editor is driven by the tests.
    explicit PartnerEdit(QWidget* p) : TFoBasedMemEdit(p, "TestPartnerEdit", "C_ADRESAR") { dokoncitVytvoreni(); }

protected:
    bool KontrolaZaznamu() override { return true; }
};

class Partneri : public TFoBasedViewDuo {
public:
    // The module code is set before inicializovat. obnovitDetail runs last, so the detail grid is
    // filled for the main grid's current record as soon as construction ends.
    Partneri() : TFoBasedViewDuo(nullptr, "TestPartneriView")
    {
        FormModulCodeNameView = MC_CIS_ADRESAR;
        inicializovat();
        obnovitDetail();
    }

protected:
    void NastavitSqlSeznamu() override
    {
        // The main list and the detail list each name the view they read, the table they write and
        // their order. Ordering the detail by ID fixes the order the assertions expect.
        NastavitZakladniSql("VIEW_C_ADRESAR", "C_ADRESAR", "ORDER BY ID");
        NastavitDetailSql("VIEW_C_ADRESAR_ROWS", "C_ADRESAR_ROWS", "ORDER BY ID");
    }
    void VytvoritEditor() override
    {
        // The editor is created once; later calls reuse the same one.
        if (!EditMemForm) EditMemForm = new PartnerEdit(this);
    }
    void VytvoritEditorDetailu() override
    {
        // Like the head editor, the detail editor is created only on the first call.
        if (!EditMemFormSub) EditMemFormSub = new MistoEdit(this);
    }
};

class MasterDetail : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = prostredi.prihlasitAdmina();
        // Partner 1 gets two places, partner 2 one, and partner 3 none, covering a full, a single
        // and an empty detail.
        for (const auto& [id, nazev] : {std::pair{1, "Vinařství Novák"}, {2, "Vinotéka Brno"}, {3, "Sklípek Petrov"}})
            dm->db().ProvestPrikaz("INSERT INTO C_ADRESAR (ID, OBCHODNI_JMENO) VALUES (:ID, :N)", {{"ID", id}, {"N", nazev}});
        for (const auto& [id, hlava, nazev] : {std::tuple{1, 1, "Prodejna Mikulov"}, {2, 1, "Sklad Valtice"}, {3, 2, "Pobočka Kobylisy"}})
            dm->db().ProvestPrikaz("INSERT INTO C_ADRESAR_ROWS (ID, ID_HEAD, OBCHODNI_JMENO_OM) VALUES (:ID, :H, :N)",
                                   {{"ID", id}, {"H", hlava}, {"N", nazev}});
    }

    // Collects the detail names in model row order, which follows the detail's ORDER BY ID.
    static QStringList detail(Partneri& o)
    {
        QStringList n;
        for (int r = 0; r < o.BaseDataSetSub->rowCount(); ++r) n << o.BaseDataSetSub->hodnota(r, "OBCHODNI_JMENO_OM").toString();
        return n;
    }

    static void naPartnera(Partneri& o, int id)
    {
        // Moving the main grid's current index is what makes the detail reload. The row comes from
        // najdiId, so the tests do not depend on the main row order.
        o.ViewDataGridMain->setCurrentIndex(o.BaseDataSet->index(o.BaseDataSet->najdiId(id), 0));
    }

    TestProgram prostredi;
    std::unique_ptr<TDM1> dm;
};

TEST_F(MasterDetail, TheDetailFollowsTheMainRecord)
{
    Partneri o;
    naPartnera(o, 1);
    EXPECT_EQ(detail(o), (QStringList{"Prodejna Mikulov", "Sklad Valtice"}));
    // Panel 1 counts the detail rows: the first row of two.
    EXPECT_EQ(o.textPanelu(1), " 1 / 2");
    naPartnera(o, 2);
    EXPECT_EQ(detail(o), QStringList{"Pobočka Kobylisy"});
    naPartnera(o, 3);
    EXPECT_TRUE(detail(o).isEmpty());
    // With an empty detail, editing a place is disabled while adding one stays enabled, so a first
    // place can still be created.
    EXPECT_FALSE(o.akce("ActOpenEditFormSub")->isEnabled());
    EXPECT_TRUE(o.akce("ActNewZaznamSub")->isEnabled());
}

TEST_F(MasterDetail, DetailKeepsItsFactoryColumnsWhenTheMainGridHasStoredOnes)
{
    // Stored layouts are marked both for the main view and for the detail view.
    dm->db().ProvestPrikaz("UPDATE SEZNAM_FIELDS SET VISIBLE = 1, PORADI_SLOUPEC = 1 WHERE TABLE_NAME = 'VIEW_C_ADRESAR' AND FIELD_NAME = 'OBCHODNI_JMENO'");
    dm->db().ProvestPrikaz("UPDATE SEZNAM_FIELDS SET VISIBLE = 1, PORADI_SLOUPEC = 1 WHERE TABLE_NAME = 'VIEW_C_ADRESAR_ROWS' AND FIELD_NAME = 'ID'");
    Partneri o;
    // The main grid takes its stored layout, a single column.
    ASSERT_EQ(o.sloupce().size(), 1);
    EXPECT_EQ(o.sloupce()[0].pole, "OBCHODNI_JMENO");
    const RozlozeniSloupcu tovarni = TovarniRozlozeni("VIEW_C_ADRESAR_ROWS");
    ASSERT_FALSE(tovarni.isEmpty());
    // The detail still builds its columns from the factory layout, whatever is stored for its
    // view.
    EXPECT_EQ(o.BaseDataSetSub->columnCount(), tovarni.size());
}

TEST_F(MasterDetail, DetailCommandsWorkOnTheCurrentHead)
{
    // Records the message boxes, so the delete question can be answered and its text read.
    ZaznamDialogu dialogy;
    Partneri o;
    naPartnera(o, 3);
    // New place of partner 3.
    QTimer::singleShot(0, [] {
        // The zero timer fires only once the modal editor runs its own event loop, so the active
        // modal widget is that editor. A failed ASSERT here leaves only this lambda.
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        w->findChild<TKDBEditTarn*>("EdNazev")->setText("Prodejní stánek Pavlov");
        w->findChild<QAction*>("ActDataSetPost")->trigger();
    });
    // The new place is written under the current head, partner 3, whose detail was empty.
    o.NovySub();
    EXPECT_EQ(detail(o), QStringList{"Prodejní stánek Pavlov"});
    // Editing a place keeps the main grid on its record.
    QTimer::singleShot(0, [] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        w->findChild<TKDBEditTarn*>("EdNazev")->setText("Stánek Pavlov");
        w->findChild<QAction*>("ActDataSetPost")->trigger();
    });
    o.EditovatSub();
    EXPECT_EQ(detail(o), QStringList{"Stánek Pavlov"});
    // After a place is saved, the main grid is still on partner 3.
    EXPECT_EQ(o.aktualniHodnota("ID").toInt(), 3);
    // Delete asks with the row's ID.
    dialogy.odpovedi = {Odpoved::Ano};
    // Read before deleting, because the row and its ID are gone afterwards.
    const QString id = o.aktualniHodnotaSub("ID").toString();
    o.SmazatSub();
    // The question quotes the row's ID, with two spaces before the question mark.
    EXPECT_EQ(dialogy.texty().last(), QString("Smazat položku s názvem \"%1\"  ?").arg(id));
    EXPECT_TRUE(detail(o).isEmpty());
    EXPECT_EQ(o.aktualniHodnota("ID").toInt(), 3);
}

} // namespace
