// The visual template designer driven with the mouse and the keys offscreen:
// objects placed from the tool bar, moved, sized, copied, deleted, undone and
// redone; bands and label sheets; the save through the caller's hook, read
// back and laid out by the engine (positions in millimetres); every shipped
// template opened and saved unchanged.

#include "../test_engine_pomoc.h"
#include "ModalniOkno.h"
#include "Snimky.h"

#include "reports/NavrhSablony.h"
#include "reports/engine/Malovani.h"
#include "reports/ui/NavrharSablon.h"
#include "reports/ui/SpoustecSestavyOkna.h"
#include "session/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QDate>

using namespace sestavy;

namespace {

// A page header of 10 mm over a data band of 30 mm, margins 10 mm.
const QByteArray kSeznam = pomoc::sablona(
    "<Band type=\"PageHeader\" name=\"Z\" height=\"10\"><Text name=\"Nadpis\" x=\"0\" y=\"0\" width=\"190\" height=\"8\">Sklep</Text></Band>\n"
    "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"30\"><Text name=\"Cislo\" x=\"0\" y=\"0\" width=\"20\" height=\"6\">[T.\"CISLO\"]</Text></Band>",
    "size=\"A4\" margins=\"10\"");

void naplnit(Sestava& s, const QByteArray& sablona = kSeznam, int radku = 3)
{
    QVector<QVariantList> radky;
    for (int i = 1; i <= radku; ++i) radky << QVariantList{QString::number(i)};
    s.pridatTabulku("T", pomoc::tabulka({"CISLO"}, radky));
    s.nacistZDat(sablona);
}

struct Okno {
    Sestava& s;
    QByteArray ulozeno;
    int ulozeni = 0;
    bool odpoved = true;
    NavrharSablon navrhar;
    PlochaNavrhu* plocha;

    explicit Okno(Sestava& sestava)
        : s(sestava), navrhar(sestava, [this](Sestava& x) {
              ++ulozeni;
              ulozeno = x.ulozitDoDat();
              return odpoved;
          }),
          plocha(navrhar.plocha())
    {
        navrhar.show();
        plocha->setFocus();
    }
    QAction* akce(const char* jmeno) { return navrhar.findChild<QAction*>(jmeno); }
    QPoint px(double x, double y) const { return plocha->naPx(QPointF(x, y)).toPoint(); }
    const Objekt& objekt(int pas, int i) { return navrhar.dokument().sablona().stranky[0].pasy[pas].objekty[i]; }
    int objektu(int pas) { return int(navrhar.dokument().sablona().stranky[0].pasy[pas].objekty.size()); }
    void tah(QPoint od, QPoint kam, Qt::KeyboardModifiers m = {})
    {
        QTest::mousePress(plocha, Qt::LeftButton, m, od);
        // Through a point on the way, as a hand moves.
        QTest::mouseMove(plocha, (od + kam) / 2);
        QTest::mouseMove(plocha, kam);
        QTest::mouseRelease(plocha, Qt::LeftButton, m, kam);
    }
};

QRectF obdelnik(const Objekt& o) { return QRectF(o.x, o.y, o.sirka, o.vyska); }

// The placed rectangle of a named object on a laid-out page.
QRectF naStrance(const Vystup& v, int strana, const QString& nazev)
{
    for (const PrvekStranky& p : v.stranky.value(strana).prvky)
        if (p.objekt->nazev == nazev) return p.mm;
    return {};
}

void ocekavatObdelnik(const QRectF& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.x(), x, 1e-6);
    EXPECT_NEAR(r.y(), y, 1e-6);
    EXPECT_NEAR(r.width(), w, 1e-6);
    EXPECT_NEAR(r.height(), h, 1e-6);
}

// The data band D lies from 20 to 50 mm of the page (10 mm margin, 10 mm header).
TEST(NavrharSablon, MouseAndKeysPlaceMoveAndSizeObjectsAndTheSavedTemplatePrintsThem)
{
    Sestava s;
    naplnit(s);
    Okno o(s);

    // A text from the tool bar, clicked into the data band: it lands on the 1 mm grid.
    o.akce("acText")->trigger();
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 25.3, 20 + 2.4));
    ASSERT_EQ(o.objektu(1), 2);
    const Objekt& text = o.objekt(1, 1);
    EXPECT_EQ(text.druh, DruhObjektu::Text);
    EXPECT_EQ(text.nazev, "Text1");
    ocekavatObdelnik(obdelnik(text), 25, 2, 40, 6);
    EXPECT_FALSE(o.akce("acText")->isChecked()) << "the tool is used once";

    // A QR code beside it.
    o.akce("acQr")->trigger();
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 120.2, 20 + 3.1));
    ASSERT_EQ(o.objektu(1), 3);
    EXPECT_EQ(o.objekt(1, 2).druh, DruhObjektu::CarovyKod);
    EXPECT_EQ(o.objekt(1, 2).typKodu, TypKodu::Qr);
    ocekavatObdelnik(obdelnik(o.objekt(1, 2)), 120, 3, 20, 20);

    // The text dragged by 10.4 × 3.3 mm: snapped to 35 × 5 mm.
    o.tah(o.px(10 + 30, 20 + 4), o.px(10 + 40.4, 20 + 7.3));
    ocekavatObdelnik(obdelnik(o.objekt(1, 1)), 35, 5, 40, 6);
    // Sized by its bottom right handle by 5.2 × 1.8 mm.
    const QPoint rohPx = o.px(10 + 75, 20 + 11);
    o.tah(rohPx, o.px(10 + 75 + 5.2, 20 + 11 + 1.8));
    ocekavatObdelnik(obdelnik(o.objekt(1, 1)), 35, 5, 45, 8);
    EXPECT_EQ(o.navrhar.dokument().historie()->count(), 4) << "one step per drag";

    // The QR code picked and moved with the arrows, then made taller with Shift.
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 130, 20 + 13));
    ASSERT_EQ(o.navrhar.dokument().vyber().size(), 1);
    QTest::keyClick(o.plocha, Qt::Key_Right);
    QTest::keyClick(o.plocha, Qt::Key_Right);
    QTest::keyClick(o.plocha, Qt::Key_Up);
    QTest::keyClick(o.plocha, Qt::Key_Down, Qt::ShiftModifier);
    ocekavatObdelnik(obdelnik(o.objekt(1, 2)), 122, 2, 20, 21);

    // Undo goes back step by step, redo forward again.
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);
    ocekavatObdelnik(obdelnik(o.objekt(1, 2)), 122, 2, 20, 20);
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);
    ocekavatObdelnik(obdelnik(o.objekt(1, 2)), 120, 3, 20, 20);
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);   // the resize of the text
    ocekavatObdelnik(obdelnik(o.objekt(1, 1)), 35, 5, 40, 6);
    o.akce("acZpet")->trigger();   // its move
    ocekavatObdelnik(obdelnik(o.objekt(1, 1)), 25, 2, 40, 6);
    for (int i = 0; i < 6; ++i) QTest::keyClick(o.plocha, Qt::Key_Y, Qt::ControlModifier);
    ocekavatObdelnik(obdelnik(o.objekt(1, 1)), 35, 5, 45, 8);
    ocekavatObdelnik(obdelnik(o.objekt(1, 2)), 122, 2, 20, 21);

    // Saved through the hook: the template reads back, passes the check and
    // the engine prints both objects where they were placed, on every row.
    o.akce("acUlozit")->trigger();
    ASSERT_EQ(o.ulozeni, 1);
    EXPECT_EQ(o.navrhar.findChild<QLabel*>("lbStav")->text(), "Šablona uložena.");
    EXPECT_FALSE(o.navrhar.dokument().zmeneno());
    Sablona zpet = nacistSablonu(o.ulozeno);
    EXPECT_NO_THROW(overitStrukturu(zpet));
    const Pas& d = zpet.stranky[0].pasy[1];
    ASSERT_EQ(d.objekty.size(), 3);
    ocekavatObdelnik(obdelnik(d.objekty[1]), 35, 5, 45, 8);
    EXPECT_EQ(d.objekty[2].typKodu, TypKodu::Qr);
    ocekavatObdelnik(obdelnik(d.objekty[2]), 122, 2, 20, 21);
    Sestava znovu;
    naplnit(znovu, o.ulozeno);
    const Vystup v = pomoc::rozvrhnout(znovu);
    ocekavatObdelnik(naStrance(v, 0, "Text1"), 10 + 35, 20 + 5, 45, 8);
    int kody = 0;
    for (const PrvekStranky& p : v.stranky[0].prvky)
        if (p.objekt->nazev == "Kod1") {
            ocekavatObdelnik(p.mm, 10 + 122, 20 + 30 * kody + 2, 20, 21);
            EXPECT_TRUE(p.kod && p.kod->ctvercovy);
            ++kody;
        }
    EXPECT_EQ(kody, 3);
}

// An object dragged with its middle onto another band goes over to it, at the
// place of the page it was dropped on; undo takes it back in one step.
TEST(NavrharSablon, DraggedOntoAnotherBandTheObjectBelongsToIt)
{
    Sestava s;
    naplnit(s);
    Okno o(s);
    o.tah(o.px(10 + 5, 10 + 4), o.px(10 + 5, 10 + 4 + 15.2));
    EXPECT_EQ(o.objektu(0), 0);
    ASSERT_EQ(o.objektu(1), 2);
    EXPECT_EQ(o.objekt(1, 1).nazev, "Nadpis");
    ocekavatObdelnik(obdelnik(o.objekt(1, 1)), 0, 5, 190, 8);
    EXPECT_EQ(o.navrhar.dokument().vyber(), VyberObjektu({{0, 1, 1}}));
    EXPECT_EQ(o.navrhar.dokument().historie()->count(), 1);
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(o.objektu(0), 1);
    ocekavatObdelnik(obdelnik(o.objekt(0, 0)), 0, 0, 190, 8);
    EXPECT_EQ(o.objektu(1), 1);
}

TEST(NavrharSablon, CopyPasteDeleteAndThePropertyPanelAreStepsOfTheHistory)
{
    Sestava s;
    naplnit(s);
    Okno o(s);
    QApplication::clipboard()->clear();
    // Picked by a click, copied and pasted: one grid step aside, with a new name.
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 5, 20 + 3));
    ASSERT_EQ(o.navrhar.dokument().vyber(), VyberObjektu({{0, 1, 0}}));
    QTest::keyClick(o.plocha, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(o.plocha, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(o.objektu(1), 2);
    EXPECT_EQ(o.objekt(1, 1).nazev, "Cislo1");
    EXPECT_EQ(o.objekt(1, 1).obsah, "[T.\"CISLO\"]");
    ocekavatObdelnik(obdelnik(o.objekt(1, 1)), 1, 1, 20, 6);
    EXPECT_EQ(o.navrhar.dokument().vyber(), VyberObjektu({{0, 1, 1}}));

    // The property panel edits the selected object.
    auto* x = o.navrhar.findChild<QDoubleSpinBox*>("sbX");
    auto* obsah = o.navrhar.findChild<QPlainTextEdit*>("edObsah");
    ASSERT_TRUE(x && obsah);
    EXPECT_EQ(x->value(), 1);
    x->setValue(150.5);
    EXPECT_EQ(o.objekt(1, 1).x, 150.5);
    // A half-typed expression is shown as a fault and keeps the last good text.
    obsah->setPlainText("Číslo [T.\"CISLO\"");
    EXPECT_EQ(o.objekt(1, 1).obsah, "[T.\"CISLO\"]");
    EXPECT_FALSE(o.navrhar.findChild<QLabel*>("lbStav")->text().isEmpty());
    obsah->setPlainText("Číslo [T.\"CISLO\"]");
    EXPECT_EQ(o.objekt(1, 1).obsah, "Číslo [T.\"CISLO\"]");
    o.navrhar.obnovitNahled();
    EXPECT_EQ(pomoc::textyStranek(o.navrhar.vystupNahledu()).value(0), QStringList({"Sklep", "1", "Číslo 1", "2", "Číslo 2", "3", "Číslo 3"}))
        << "the preview runs over the report's data";

    // Deleted with the key; undo brings it back with its text and place.
    QTest::keyClick(o.plocha, Qt::Key_Delete);
    EXPECT_EQ(o.objektu(1), 1);
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(o.objektu(1), 2);
    EXPECT_EQ(o.objekt(1, 1).obsah, "Číslo [T.\"CISLO\"]");
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);   // the text typed: one step
    EXPECT_EQ(o.objekt(1, 1).obsah, "[T.\"CISLO\"]");
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(o.objekt(1, 1).x, 1);
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(o.objektu(1), 1);
    EXPECT_FALSE(o.navrhar.dokument().zmeneno());

    // Cut and pasted into another band: the band clicked last.
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 5, 20 + 3));
    QTest::keyClick(o.plocha, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(o.objektu(1), 0);
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 100, 10 + 9));
    EXPECT_EQ(o.navrhar.dokument().vybranyPas(), 0);
    QTest::keyClick(o.plocha, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(o.objektu(0), 2);
    EXPECT_EQ(o.objekt(0, 1).nazev, "Cislo") << "the cut object keeps its name";
}

// A field of the list dropped on a band makes a text of its expression; on a
// text it goes into that text.
TEST(NavrharSablon, FieldsDropIntoTextsAndBands)
{
    Sestava s;
    naplnit(s);
    Okno o(s);
    auto* pole = o.navrhar.findChild<QTreeWidget*>("strPole");
    ASSERT_TRUE(pole);
    const auto polozky = pole->findItems("CISLO", Qt::MatchRecursive);
    ASSERT_EQ(polozky.size(), 1);
    EXPECT_EQ(polozky[0]->data(0, Qt::UserRole).toString(), "[T.\"CISLO\"]");
    EXPECT_EQ(pole->findItems("TotalPages", Qt::MatchRecursive).size(), 1);

    auto pustit = [&](const QString& vyraz, QPointF mm) {
        QMimeData data;
        data.setText(vyraz);
        QDropEvent e(o.plocha->naPx(mm), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the page: an application passes a drop only during a drag.
        static_cast<QObject*>(o.plocha)->event(&e);
    };
    pustit("[T.\"CISLO\"]", {10 + 60.2, 20 + 10.4});
    ASSERT_EQ(o.objektu(1), 2);
    EXPECT_EQ(o.objekt(1, 1).obsah, "[T.\"CISLO\"]");
    ocekavatObdelnik(obdelnik(o.objekt(1, 1)), 60, 10, 40, 5);
    pustit("[Page]", {10 + 1, 10 + 2});
    EXPECT_EQ(o.objekt(0, 0).obsah, "Sklep[Page]");
}

TEST(NavrharSablon, ClosingWithUnsavedChangesAsksFirst)
{
    Sestava s;
    naplnit(s);
    Okno o(s);
    o.odpoved = false;
    ZaznamDialogu dialogy;
    o.navrhar.reject();   // nothing changed: no question
    EXPECT_TRUE(dialogy.volani.isEmpty());

    o.navrhar.show();
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 5, 20 + 3));
    QTest::keyClick(o.plocha, Qt::Key_Down);
    dialogy.odpovedi = {Odpoved::Ano};
    o.navrhar.reject();   // the hook refuses: the designer stays open with the change
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Šablona byla změněna. Uložit změny?");
    EXPECT_EQ(o.ulozeni, 1);
    EXPECT_TRUE(o.navrhar.isVisible());
    EXPECT_EQ(o.objekt(1, 0).y, 1);
    EXPECT_EQ(s.data().sablona->stranky[0].pasy[1].objekty[0].y, 0) << "a refused save leaves the report's template";

    o.odpoved = true;
    dialogy.odpovedi = {Odpoved::Ano};
    o.navrhar.reject();
    EXPECT_EQ(o.ulozeni, 2);
    EXPECT_FALSE(o.navrhar.isVisible());
    EXPECT_EQ(nacistSablonu(o.ulozeno).stranky[0].pasy[1].objekty[0].y, 1);

    o.navrhar.show();
    QTest::keyClick(o.plocha, Qt::Key_Down);
    dialogy.odpovedi = {Odpoved::Ne};
    o.navrhar.reject();   // No: closed without saving
    EXPECT_EQ(o.ulozeni, 2);
    EXPECT_FALSE(o.navrhar.isVisible());
}

// The text tab shows the design's template; what is typed there comes back
// into the design as one step, and a faulty text keeps the tab open.
TEST(NavrharSablon, TheTextTabEditsTheSameTemplate)
{
    Sestava s;
    naplnit(s);
    Okno o(s);
    auto* karty = o.navrhar.findChild<QTabWidget*>("tabNavrh");
    karty->setCurrentIndex(1);
    auto* text = o.navrhar.findChild<QPlainTextEdit*>("edText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toPlainText().toUtf8(), zapsatSablonu(o.navrhar.dokument().sablona()));
    QString t = text->toPlainText();
    t.replace("width=\"20\"", "width=\"33\"");
    text->setPlainText(t.replace("x=\"0\" y=\"0\" width=\"33\"", "x=\"0\" y=\"0\" widht=\"33\""));
    karty->setCurrentIndex(0);
    EXPECT_EQ(karty->currentIndex(), 1) << "a faulty text stays";
    text->setPlainText(t.replace("widht=", "width="));
    karty->setCurrentIndex(0);
    EXPECT_EQ(karty->currentIndex(), 0);
    EXPECT_EQ(o.objekt(1, 0).sirka, 33);
    QTest::keyClick(o.plocha, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(o.objekt(1, 0).sirka, 20);
}

TEST(NavrharSablon, BandsAreAddedRemovedReorderedAndSized)
{
    Sestava s;
    naplnit(s);
    Okno o(s);
    ZaznamDialogu dialogy;
    auto pasy = [&] {
        QStringList out;
        for (const Pas& p : o.navrhar.dokument().sablona().stranky[0].pasy) out << p.nazev;
        return out;
    };
    // The data band's bottom edge dragged down by 12.3 mm: 42 mm on the grid.
    o.tah(o.px(10 + 150, 50), o.px(10 + 150, 50 + 12.3));
    EXPECT_EQ(o.navrhar.dokument().sablona().stranky[0].pasy[1].vyska, 42);

    // A footer after the data band, a page footer at the end.
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 150, 20 + 20));
    EXPECT_EQ(o.navrhar.dokument().vybranyPas(), 1);
    o.navrhar.findChild<QAction*>("acPasFooter")->trigger();
    EXPECT_EQ(pasy(), QStringList({"Z", "D", "Footer1"}));
    EXPECT_EQ(o.navrhar.dokument().vybranyPas(), 2);
    auto* vyska = o.navrhar.findChild<QDoubleSpinBox*>("sbPasVyska");
    vyska->setValue(7.5);
    EXPECT_EQ(o.navrhar.dokument().sablona().stranky[0].pasy[2].vyska, 7.5);

    // A footer above its data band does not fit together: refused with the reason.
    o.akce("acPasNahoru")->trigger();
    EXPECT_EQ(pasy(), QStringList({"Z", "D", "Footer1"}));
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_TRUE(dialogy.volani[0].text.contains("Footer nemá nad sebou datový pás")) << dialogy.volani[0].text.toStdString();
    // The page header moves below the data band and back.
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 150, 10 + 9));
    o.akce("acPasDolu")->trigger();
    EXPECT_EQ(pasy(), QStringList({"D", "Z", "Footer1"}));
    o.akce("acPasNahoru")->trigger();
    EXPECT_EQ(pasy(), QStringList({"Z", "D", "Footer1"}));
    // Removing the data band would leave its footer alone.
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 150, 20 + 20));
    o.akce("acOdebratPas")->trigger();
    EXPECT_EQ(pasy(), QStringList({"Z", "D", "Footer1"}));
    EXPECT_EQ(dialogy.volani.size(), 2);
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 150, 20 + 42 + 3));
    o.akce("acOdebratPas")->trigger();
    EXPECT_EQ(pasy(), QStringList({"Z", "D"}));

    o.akce("acUlozit")->trigger();
    Sestava znovu;
    naplnit(znovu, o.ulozeno);
    EXPECT_EQ(znovu.data().sablona->stranky[0].pasy[1].vyska, 42);
}

// The reports' way of opening a template for editing (the windows, the
// preview's edit) brings up the designer, whose save goes to the caller's hook.
TEST(NavrharSablon, TheReportsDesignCommandOpensTheDesigner)
{
    Sestava s;
    naplnit(s);
    SpoustecSestavyOkna okna;
    QByteArray ulozeno;
    sModalnim<NavrharSablon>([&] { okna.navrh(s, [&](Sestava& x) { ulozeno = x.ulozitDoDat(); return true; }); },
                             [](NavrharSablon* n) {
                                 PlochaNavrhu* p = n->plocha();
                                 QTest::mouseClick(p, Qt::LeftButton, {}, p->naPx(QPointF(10 + 5, 20 + 3)).toPoint());
                                 QTest::keyClick(p, Qt::Key_Right);
                                 EXPECT_TRUE(n->ulozit());
                                 n->reject();
                             });
    ASSERT_FALSE(ulozeno.isEmpty());
    EXPECT_EQ(nacistSablonu(ulozeno).stranky[0].pasy[1].objekty[0].x, 1);
    EXPECT_EQ(s.data().sablona->stranky[0].pasy[1].objekty[0].x, 1) << "the report prints the saved template";
}

// The ready-made sheets set the page so that the engine prints exactly their
// columns × rows, each label where the sheet has it.
TEST(ArchStitku, ReadyMadeSheetsPrintTheirLabelsInPlace)
{
    for (const ArchStitku& arch : formatyArchu()) {
        SCOPED_TRACE(arch.nazev.toStdString());
        Sestava s;
        const int stitku = arch.sloupce * arch.radky;
        naplnit(s, pomoc::sablona("<Band type=\"MasterData\" name=\"E\" dataset=\"T\" height=\"20\">"
                                  "<Text name=\"C\" x=\"1\" y=\"1\" width=\"10\" height=\"5\">[T.\"CISLO\"]</Text></Band>"),
                stitku + 1);
        Sablona sab = *s.data().sablona;
        nastavitArch(sab.stranky[0], arch);
        EXPECT_EQ(archStranky(sab.stranky[0]).nazev, arch.nazev) << "the page is recognised as the format";
        s.nacistZDat(zapsatSablonu(sab));
        const Vystup v = pomoc::rozvrhnout(s);
        ASSERT_EQ(v.stranky.size(), 2) << "one label more than the sheet holds starts a new sheet";
        EXPECT_NEAR(v.stranky[0].sirka, arch.sirkaPapiru, 1e-9);
        EXPECT_NEAR(v.stranky[0].vyska, arch.vyskaPapiru, 1e-9);
        ASSERT_EQ(v.stranky[0].radkuMaster, stitku);
        const auto& prvky = v.stranky[0].prvky;
        for (int i = 0; i < stitku; ++i) {
            const int sloupec = i % arch.sloupce, radek = i / arch.sloupce;
            EXPECT_NEAR(prvky[i].mm.x(), arch.okrajLevy + sloupec * (arch.sirka + arch.mezeraSloupcu) + 1, 1e-6) << i;
            EXPECT_NEAR(prvky[i].mm.y(), arch.okrajHorni + radek * (arch.vyska + arch.mezeraRadku) + 1, 1e-6) << i;
        }
    }

    // Own numbers that do not fit the paper are refused with what is missing.
    Stranka st = nacistSablonu(pomoc::sablona("<Band type=\"MasterData\" name=\"E\" dataset=\"T\" height=\"20\"/>")).stranky[0];
    ArchStitku a = formatyArchu()[0];
    a.sirka = 106;
    try {
        nastavitArch(st, a);
        FAIL();
    } catch (const ChybaSablony& e) {
        EXPECT_EQ(e.zprava(), "Štítky se na šířku papíru nevejdou, chybí 2 mm.");
    }
    // The shipped wine label sheet is the 2 × 7 format.
    const Sablona vino = nacistSablonu([] {
        QFile f(QStringLiteral(KORBATO_REPORTS "/USERS/vino_etiketa_01.fr3"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    EXPECT_EQ(archStranky(vino.stranky[0]).nazev, "A4 2 × 7 (105 × 42,3 mm)");
}

TEST(NavrharSablon, TheSheetDialogSetsTheLabelSheet)
{
    Sestava s;
    naplnit(s, pomoc::sablona("<Band type=\"MasterData\" name=\"E\" dataset=\"T\" height=\"20\"/>"));
    Okno o(s);
    ArchStitku a = formatyArchu()[2];   // A4 3 × 8
    ASSERT_TRUE(o.navrhar.nastavitArch(a));
    const Stranka& st = o.navrhar.dokument().sablona().stranky[0];
    EXPECT_EQ(st.sloupce, 3);
    EXPECT_EQ(st.pasy[0].vyska, 37);
    // The design page shows the other 23 labels of the sheet.
    EXPECT_EQ(o.plocha->rozvrh().stitky.size(), 23);
    ZaznamDialogu dialogy;
    a.radky = 9;
    EXPECT_FALSE(o.navrhar.nastavitArch(a));
    ASSERT_EQ(dialogy.volani.size(), 1);
    EXPECT_EQ(dialogy.volani[0].text, "Štítky se na výšku papíru nevejdou, chybí 36,5 mm.");
    EXPECT_EQ(o.navrhar.dokument().sablona().stranky[0].pasy[0].vyska, 37);
}

TEST(NavrharSablon, AlignAndDistribute)
{
    Sestava s;
    naplnit(s, pomoc::sablona("<Band type=\"MasterData\" name=\"E\" dataset=\"T\" height=\"40\">"
                              "<Text name=\"A\" x=\"10\" y=\"1\" width=\"20\" height=\"5\">a</Text>"
                              "<Text name=\"B\" x=\"57\" y=\"9\" width=\"10\" height=\"5\">b</Text>"
                              "<Text name=\"C\" x=\"100\" y=\"3\" width=\"30\" height=\"5\">c</Text></Band>"));
    Okno o(s);
    QTest::mouseClick(o.plocha, Qt::LeftButton, {}, o.px(10 + 12, 10 + 2));
    QTest::mouseClick(o.plocha, Qt::LeftButton, Qt::ShiftModifier, o.px(10 + 60, 10 + 10));
    QTest::mouseClick(o.plocha, Qt::LeftButton, Qt::ShiftModifier, o.px(10 + 110, 10 + 4));
    ASSERT_EQ(o.navrhar.dokument().vyber().size(), 3);
    o.akce("acNahoru")->trigger();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(o.objekt(0, i).y, 1);
    o.akce("acRozmistitV")->trigger();
    // 10..30, gap (100 - 30 - 10) / 2 = 30: B at 60.
    EXPECT_EQ(o.objekt(0, 1).x, 60);
    o.akce("acVpravo")->trigger();
    EXPECT_EQ(o.objekt(0, 1).x, 20);
    EXPECT_EQ(o.objekt(0, 2).x, 0);
}

// Sample rows for every dataset a template reads, its fields as it names
// them (with `cisla` every field a number as a text, which both texts and
// sums take); any other name it uses is its own name as a text.
void vzorovaData(Sestava& s, bool cisla = false)
{
    QMap<QString, QStringList> pole;
    static const QRegularExpression re(QStringLiteral("([A-Za-z_]+)\\.\"([^\"]+)\""));
    for (const Stranka& st : s.data().sablona->stranky)
        for (const Pas& b : st.pasy) {
            if (!b.dataset.isEmpty()) pole[b.dataset];
            for (const Objekt& o : b.objekty)
                for (auto it = re.globalMatch(o.obsah + ' ' + o.viditelnost + ' ' + b.viditelnost); it.hasNext();) {
                    const auto m = it.next();
                    pole[m.captured(1)] << m.captured(2);
                }
        }
    for (auto it = pole.begin(); it != pole.end(); ++it) {
        it->removeDuplicates();
        s.pridatZpetneVolani(it.key(), it.key() == "Vazenak" ? 14 : 3, [cisla](int radek, const QString& j) -> QVariant {
            if (j.startsWith("DATUM")) return QDate(2024, 3, 5);
            if (j.startsWith("EAN_13") || j == "EAN13") return QStringLiteral("859400123456");
            if (j.startsWith("EAN_128") || j.contains("EAN128")) return QString();
            if (cisla) return QString::number((radek + 1) * 121);
            if (j.startsWith("KC_") || j.startsWith("CENA") || j.startsWith("MNOZSTVI") || j.startsWith("DPH") || j.startsWith("SLEVA"))
                return QVariant::fromValue(qint64(radek + 1) * 121);
            if (j.startsWith("DATUM")) return QDate(2024, 3, 5);
            if (j.startsWith("EAN_13") || j == "EAN13") return QStringLiteral("859400123456");
            if (j.startsWith("EAN_128") || j.contains("EAN128")) return QString();
            return j == "NAZEV_VYROBEK_1" ? QStringLiteral("Ryzlink rýnský") : QStringLiteral("%1 %2").arg(j.toLower()).arg(radek + 1);
        });
    }
    s.nastavHodnotuNeznamych([](const QString& j) -> std::optional<QVariant> { return QVariant(j); });
}

// Every placed item as "name x y w h: text", or the fault of the layout.
QStringList rozvrzeni(Sestava& s)
{
    QStringList out;
    try {
        const Vystup v = pomoc::rozvrhnout(s);
        for (int i = 0; i < v.stranky.size(); ++i)
            for (const PrvekStranky& p : v.stranky[i].prvky)
                out << QStringLiteral("%1 %2 %3 %4 %5 %6: %7").arg(i).arg(p.objekt->nazev).arg(p.mm.x()).arg(p.mm.y())
                           .arg(p.mm.width()).arg(p.mm.height()).arg(p.text);
    } catch (const ChybaSablony& e) {
        // The line a fault names is that of the text laid out.
        out << e.zprava().section(QStringLiteral(": "), 1);
    }
    return out;
}

// Every shipped template opens in the designer and, saved without a change,
// is the same template: what the engine writes of it, byte for byte, with its
// own name and variables (not those of the print run), laid out the same.
TEST(DodaneSablonyVNavrhari, EveryShippedTemplateSavesUnchanged)
{
    QDirIterator it(QStringLiteral(KORBATO_REPORTS), {QStringLiteral("*.fr3")}, QDir::Files, QDirIterator::Subdirectories);
    int sablon = 0;
    while (it.hasNext()) {
        const QString cesta = it.next();
        SCOPED_TRACE(cesta.toStdString());
        ++sablon;
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const Sablona puvodni = nacistSablonu(f.readAll());
        Sestava s;
        s.nacistZeSouboru(cesta);
        // What a print run does before the designer opens.
        s.smazatPromenne();
        s.pridatPromennou("Subjekt", "Subjekt-ObchodniJmeno", "'Vinařství Šťastný s.r.o.'");
        s.nastavNazev("Korbato 2019");
        QByteArray ulozeno;
        {
            Okno o(s);
            EXPECT_FALSE(o.navrhar.dokument().zmeneno());
            QImage obraz(o.plocha->size(), QImage::Format_RGB32);
            o.plocha->render(&obraz);   // painted by the engine without a fault
            o.akce("acUlozit")->trigger();
            ASSERT_EQ(o.ulozeni, 1);
            ulozeno = o.ulozeno;
            EXPECT_EQ(o.ulozeno, zapsatSablonu(puvodni));
            const Sablona zpet = nacistSablonu(o.ulozeno);
            EXPECT_EQ(zpet.nazev, puvodni.nazev);
            ASSERT_EQ(zpet.stranky.size(), puvodni.stranky.size());
            for (int i = 0; i < zpet.stranky.size(); ++i) {
                ASSERT_EQ(zpet.stranky[i].pasy.size(), puvodni.stranky[i].pasy.size());
                for (int j = 0; j < zpet.stranky[i].pasy.size(); ++j) {
                    const Pas& a = puvodni.stranky[i].pasy[j];
                    const Pas& b = zpet.stranky[i].pasy[j];
                    EXPECT_EQ(a.vyska, b.vyska);
                    ASSERT_EQ(a.objekty.size(), b.objekty.size());
                    for (int k = 0; k < a.objekty.size(); ++k) {
                        EXPECT_EQ(obdelnik(a.objekty[k]), obdelnik(b.objekty[k])) << a.objekty[k].nazev.toStdString();
                        EXPECT_EQ(a.objekty[k].obsah, b.objekty[k].obsah);
                    }
                }
            }
        }
        // Laid out over the same rows, the saved template prints the same.
        Sestava pred, po;
        pred.nacistZeSouboru(cesta);
        po.nacistZDat(ulozeno);
        vzorovaData(pred, true);
        vzorovaData(po, true);
        const QStringList a = rozvrzeni(pred), b = rozvrzeni(po);
        EXPECT_GT(a.size(), 1) << a.join('\n').toStdString();
        EXPECT_EQ(a, b);
        // The run keeps its own name and variables after the save.
        EXPECT_EQ(s.nazev(), "Korbato 2019");
        EXPECT_TRUE(s.vyrazPromenne("Subjekt-ObchodniJmeno").has_value());
    }
    EXPECT_GE(sablon, 20);
}

// KORBATO_SNIMKY=<folder>: the designer with the wine label sheet and with an
// invoice, over sample rows, shown on the display and saved as PNG to look at.
TEST(NavrharSablon, Snimky)
{
    const QString slozka = SlozkaSnimku();
    const struct {
        const char* soubor;
        const char* png;
    } pripady[] = {{"USERS/vino_etiketa_01.fr3", "navrhar_etiketa.png"}, {"Faktura_01.fr3", "navrhar_faktura.png"}};
    for (const auto& p : pripady) {
        Sestava s;
        s.nacistZeSouboru(QStringLiteral(KORBATO_REPORTS "/") + QLatin1String(p.soubor));
        vzorovaData(s);
        NavrharSablon okno(s, [](Sestava&) { return true; });
        okno.showMaximized();
        okno.obnovitNahled();
        okno.plocha()->setFocus();
        okno.dokument().nastavitVyber({{0, okno.dokument().sablona().stranky[0].pasy.size() > 1 ? 1 : 0, 0}});
        for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(okno.grab().save(QDir(slozka).filePath(QLatin1String(p.png))));
        // KORBATO_SNIMKY_CEKAT: the window stays up until "<png>.dal" appears
        // (whoever takes the screen's picture creates it).
        if (qEnvironmentVariableIsSet("KORBATO_SNIMKY_CEKAT")) {
            const QString cesta = QDir(slozka).filePath(QLatin1String(p.png));
            QFile(cesta + QStringLiteral(".hotovo")).open(QIODevice::WriteOnly);
            while (!QFile::exists(cesta + QStringLiteral(".dal"))) QApplication::processEvents(QEventLoop::AllEvents, 100);
        }
        okno.dokument().historie()->setClean();
    }
}

} // namespace
