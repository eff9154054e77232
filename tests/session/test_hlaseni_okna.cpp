// The message windows, message boxes and the error handler behind the event
// loop, driven by object name on the offscreen platform.

#include "session/ChybovyHandler.h"
#include "session/VyjimkaLog.h"
#include "session/ui/DialogyOkna.h"
#include "session/ui/Hlaseni.h"
#include "app/ui/KorbatoAplikace.h"

#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Returns null both when no visible window has that name and when the found window is not a T.
// Hidden windows are skipped, so a closed window that is not yet deleted does not count.
template <class T = QWidget>
T* okno(const QString& jmeno)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == jmeno && w->isVisible()) return qobject_cast<T*>(w);
    return nullptr;
}

// Runs a local event loop for ms milliseconds. With 0 it still delivers whatever is already queued
// before the timer fires.
void cekat(int ms)
{
    QEventLoop smycka;
    QTimer::singleShot(ms, &smycka, &QEventLoop::quit);
    smycka.exec();
}

// Delivers pending deleteLater calls, so windows that delete themselves on close are really gone
// and QPointers to them turn null.
void uvolnitZavrena() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Runs `akce` as soon as the modal loop started next is running.
void vModalnimOkne(std::function<void()> akce) { QTimer::singleShot(0, qApp, std::move(akce)); }

TEST(TFoHlaseni, EmptyTextShowsNothing)
{
    DialogyOkna d;
    bool otevreno = false;
    // If a window did open, the action closes it, so the test cannot hang on a modal loop.
    vModalnimOkne([&] { otevreno = okno("TFoHlaseni") != nullptr; if (otevreno) okno("TFoHlaseni")->close(); });
    d.textoveOkno("Struktura", "");
    // No modal loop started, so the queued action needs this short loop to run at all.
    cekat(0);
    EXPECT_FALSE(otevreno);
    EXPECT_EQ(okno("TFoHlaseni"), nullptr);
}

TEST(TFoHlaseni, CopiesTheWholeTextStaysOpenAndCloses)
{
    const QString text = "Heslo není potvrzeno, stiskněte klávesu ENTER\r\nHeslo neodpovídá nastaveným pravidlům ";
    // The window turns CRLF into LF and keeps the trailing space.
    const QString ocekavany = "Heslo není potvrzeno, stiskněte klávesu ENTER\nHeslo neodpovídá nastaveným pravidlům ";
    for (const bool maximalizovat : {false, true}) {
        SCOPED_TRACE(maximalizovat);
        QApplication::clipboard()->clear();
        bool prohlednuto = false;
        QPointer<QWidget> videne;
        vModalnimOkne([&] {
            auto* w = okno<TFoHlaseni>("TFoHlaseni");
            // A failed ASSERT here only returns from the lambda.
            ASSERT_NE(w, nullptr);
            videne = w;
            EXPECT_EQ(w->windowTitle(), "Technická podpora");
            EXPECT_EQ(w->isMaximized(), maximalizovat);
            auto* memo = w->findChild<QPlainTextEdit*>("MemoText");
            EXPECT_TRUE(memo->isReadOnly());
            EXPECT_EQ(memo->toPlainText(), ocekavany);
            auto* tisk = w->findChild<QPushButton*>("BtnTisk");
            EXPECT_EQ(tisk->text(), "Tisk");
            // With no print handler set, Tisk stays disabled. The next test enables it by setting
            // one with nastavTisk.
            EXPECT_FALSE(tisk->isEnabled());
            EXPECT_FALSE(tisk->toolTip().isEmpty());

            auto* schranka = w->findChild<QPushButton*>("BtnDoSchranky");
            EXPECT_EQ(schranka->text(), "Do schránky");
            schranka->click();
            EXPECT_EQ(QApplication::clipboard()->text(), ocekavany);
            // Copying must leave the window open. Only Zavřít closes it.
            EXPECT_TRUE(w->isVisible());

            auto* zavrit = w->findChild<QPushButton*>("BtnZavrit");
            EXPECT_EQ(zavrit->text(), "Zavřít");
            prohlednuto = true;
            zavrit->click();
        });
        DialogyOkna().textoveOkno("Technická podpora", text, maximalizovat);
        EXPECT_TRUE(prohlednuto);
        // A null QPointer after the call means the window was deleted, not just hidden, by the
        // time textoveOkno returned.
        EXPECT_TRUE(videne.isNull());   // closed and freed
    }
}

TEST(TFoHlaseni, PrintHandsTheLinesToTheReportAndCloses)
{
    QStringList vytisknuto;
    // The print handler is static. It is reset to nullptr afterwards so later windows see a
    // disabled Tisk again.
    TFoHlaseni::nastavTisk([&](const QStringList& radky) { vytisknuto = radky; });
    vModalnimOkne([&] {
        auto* w = okno("TFoHlaseni");
        ASSERT_NE(w, nullptr);
        auto* tisk = w->findChild<QPushButton*>("BtnTisk");
        EXPECT_TRUE(tisk->isEnabled());
        tisk->click();
    });
    // Lines are split at CRLF, and leading spaces and "//" are kept. Clicking Tisk also closes the
    // window.
    TFoHlaseni::zobrazit("Struktura", "      prvni\r\n// druhý");
    TFoHlaseni::nastavTisk(nullptr);
    EXPECT_EQ(vytisknuto, QStringList({"      prvni", "// druhý"}));
    EXPECT_EQ(okno("TFoHlaseni"), nullptr);
}

TEST(DialogyOkna, MessageBoxesHaveCzechButtonsAndThePreselectedOne)
{
    struct Pripad {
        Ikona ikona;
        Tlacitka tlacitka;
        Odpoved vychozi;
        QMessageBox::Icon ikonaBoxu;
        QStringList popisy;
        Odpoved poEnteru;
    };
    // The two yes/no cases differ only in the preselected answer. That shows Enter follows the
    // argument and not a fixed button.
    const Pripad pripady[] = {
        {Ikona::Otazka, Tlacitka::AnoNe, Odpoved::Ne, QMessageBox::Question, {"Ano", "Ne"}, Odpoved::Ne},
        {Ikona::Otazka, Tlacitka::AnoNe, Odpoved::Ano, QMessageBox::Question, {"Ano", "Ne"}, Odpoved::Ano},
        {Ikona::Informace, Tlacitka::Ok, Odpoved::Ok, QMessageBox::Information, {"OK"}, Odpoved::Ok},
        {Ikona::Upozorneni, Tlacitka::Ok, Odpoved::Ok, QMessageBox::Warning, {"OK"}, Odpoved::Ok},
        {Ikona::Chyba, Tlacitka::Ok, Odpoved::Ok, QMessageBox::Critical, {"OK"}, Odpoved::Ok},
    };
    const QString text = "Aktuální verze databáze je č. 18 , požadovaná  je č. 19 \r\n\r\n"
                         "    Zahájit převod dat do nové struktury databáze?";
    DialogyOkna d;
    for (const auto& p : pripady) {
        vModalnimOkne([&] {
            // The box has no known object name, so it is found as the active modal widget.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Verze databáze");
            EXPECT_EQ(box->text(), QString(text).replace("\r\n", "\n"));
            EXPECT_EQ(box->icon(), p.ikonaBoxu);
            QStringList popisy;
            for (QAbstractButton* b : box->buttons()) popisy << b->text();
            // Sorted, so the order of the buttons inside the box does not matter.
            popisy.sort();
            EXPECT_EQ(popisy, p.popisy);
            ASSERT_NE(box->defaultButton(), nullptr);
            box->defaultButton()->click();   // what Enter does
        });
        EXPECT_EQ(d.zprava(text, "Verze databáze", p.ikona, p.tlacitka, p.vychozi), p.poEnteru);
    }
}

TEST(DialogyOkna, NoticeWaitingDialogAndDesktopNotification)
{
    DialogyOkna d;

    d.oznameni("Aplikace Korbato 2019 se ukončuje", true);
    auto* oznameni = okno("TFoNonModalMessage");
    ASSERT_NE(oznameni, nullptr);
    QPointer<QWidget> hlidac = oznameni;
    auto* popis = oznameni->findChild<QLabel*>("LabelZprava");
    EXPECT_EQ(popis->text(), "Aplikace Korbato 2019 se ukončuje");
    EXPECT_TRUE(popis->font().bold());
    EXPECT_EQ(popis->font().pixelSize(), 24);
    // Always on top, it lets clicks pass through and has no close button.
    EXPECT_TRUE(oznameni->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(oznameni->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_FALSE(oznameni->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Closing only schedules the deletion, so deferred deletes are delivered before the guard is
    // checked.
    d.skrytOznameni();
    uvolnitZavrena();
    EXPECT_TRUE(hlidac.isNull());

    // Non-modal, so the call returns at once.
    d.zobrazitCekani();
    QPointer<QWidget> cekani = okno("TFoDialog");
    ASSERT_FALSE(cekani.isNull());
    EXPECT_EQ(cekani->windowTitle(), "Obnova dat");
    EXPECT_EQ(cekani->findChild<QLabel*>("LabelText")->text(), "Provádí se obnova dat, prosím vyčkejte ");
    EXPECT_FALSE(cekani->isModal());
    d.skrytCekani();
    // skrytCekani deletes the dialog directly: the pointer is null without delivering deferred
    // deletes.
    EXPECT_TRUE(cekani.isNull());

    // The notification grows to its full size in the middle of the screen
    // and closes itself; every size it takes is recorded, so that nothing
    // depends on when the test looks.
    d.upozorneniNaPlose("Aktualizace", "Na webu je nová verze 9.20.0.0", 400);
    QPointer<QWidget> upozorneni = okno("TFoUpozorneni");
    ASSERT_FALSE(upozorneni.isNull());
    EXPECT_LT(upozorneni->height(), TFoUpozorneni::Vyska);   // starts small
    EXPECT_EQ(upozorneni->findChild<QLabel*>("LabelNadpis")->text(), "Aktualizace");
    const QPoint stredPlochy = upozorneni->screen()->availableGeometry().center();
    // Records the geometry after every resize or move. It returns false, so the widget still gets
    // each event.
    struct Geometrie : QObject {
        QList<QRect> rozmery;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Resize || e->type() == QEvent::Move)
                rozmery << static_cast<QWidget*>(o)->geometry();
            return false;
        }
    } geometrie;
    upozorneni->installEventFilter(&geometrie);
    // Each poll delivers deferred deletes, so the self-closing window is freed and the QPointer
    // turns null within 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        uvolnitZavrena();
        return upozorneni.isNull();
    }, 30000)) << "the notification did not close itself";
    ASSERT_FALSE(geometrie.rozmery.isEmpty());
    // The last recorded geometry is the full size reached before closing. The 2-pixel Manhattan
    // tolerance allows for rounding when halving odd sizes.
    const QRect plna = geometrie.rozmery.last();
    EXPECT_EQ(plna.height(), TFoUpozorneni::Vyska);
    EXPECT_LE((plna.center() - stredPlochy).manhattanLength(), 2);
}

// ------------------------------------------------- errors from event handlers

class Hazec : public QWidget {
public:
    using QWidget::QWidget;
    // Runs for every QEvent::User event and may throw.
    std::function<void()> priUdalosti;
    int udalosti = 0;

protected:
    // The count goes up before the callback, so events whose callback threw are counted too. All
    // other events go to QWidget.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User) return QWidget::event(e);
        ++udalosti;
        if (priUdalosti) priUdalosti();
        return true;
    }
};

// Same arrangement as ChybovyHandlerTest: the member order keeps dir alive for as long as log
// exists.
class ChybyVUdalostech : public ::testing::Test {
protected:
    void SetUp() override { nastavVyjimkaLog(&log); }
    void TearDown() override { nastavVyjimkaLog(nullptr); }

    QTemporaryDir dir;
    VyjimkaLog log{dir.filePath("XML"), "9.19.3.0"};
    ZaznamDialogu dialogy;
};

TEST_F(ChybyVUdalostech, TheErrorIsShownAndLoggedAndTheWindowStays)
{
    QWidget formular;
    formular.setObjectName("TFoZkouska");
    formular.setWindowTitle("Zkušební okno");
    auto* tlacitko = new Hazec(&formular);
    tlacitko->priUdalosti = [] { throw std::runtime_error("Záznam nelze uložit"); };
    formular.show();
    // Made active, so the error handler names this window and its title in the log.
    QApplication::setActiveWindow(&formular);

    // Each posted event is handled on its own. The second round shows the event loop and the
    // handler keep working after the first exception.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::postEvent(tlacitko, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(tlacitko->udalosti, 2);
    EXPECT_EQ(dialogy.texty(), QStringList({"Záznam nelze uložit", "Záznam nelze uložit"}));
    EXPECT_EQ(dialogy.volani[0].titulek, "Korbato 2019");
    EXPECT_EQ(dialogy.volani[0].ikona, Ikona::Chyba);
    EXPECT_TRUE(formular.isVisible());

    QFile f(log.soubor());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    // Both events name the active window in the same attribute order.
    EXPECT_EQ(xml.count("form_name=\"TFoZkouska\" form_caption=\"Zkušební okno\""), 2);
}

TEST_F(ChybyVUdalostech, TheSilentAbortIsDroppedQuietly)
{
    Hazec w;
    w.priUdalosti = [] { throw TichePreruseni(); };
    QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // The callback ran, but the silent abort it threw left no box and no log file.
    EXPECT_EQ(w.udalosti, 1);
    EXPECT_TRUE(dialogy.volani.isEmpty());
    EXPECT_FALSE(QFile::exists(log.soubor()));
}

TEST(KorbatoAplikace, WindowConcernedByAnError)
{
    QWidget formular;
    formular.setObjectName("TFoAdresar");
    formular.setWindowTitle("Adresář");
    auto* pole = new QWidget(&formular);
    QWidget aktivni;
    aktivni.setObjectName("TFoMain");
    aktivni.setWindowTitle("Korbato 2019");
    QObject modul;
    modul.setObjectName("TDM1");
    // Nested two levels below modul, so finding "TDM1" takes walking up through an unnamed parent.
    auto* dotaz = new QObject(new QObject(&modul));
    QWidget bezJmena;

    struct Pripad {
        const QObject* odesilatel;
        const QWidget* aktivni;
        QString nazev, titulek;
    };
    // The active window is used only for a real sender: the application object or a null sender
    // give "Neznámé aktuální okno" even when a window is active. Without an active window, a
    // widget sender gives its top-level window's name with an empty caption. A non-widget gives
    // its outermost owner, and an unnamed widget falls back.
    const Pripad pripady[] = {
        {pole, &aktivni, "TFoMain", "Korbato 2019"},     // the active window wins
        {pole, nullptr, "TFoAdresar", ""},               // the sender's own window
        {dotaz, nullptr, "TDM1", ""},                    // the outermost owner
        {qApp, &aktivni, "Neznámé aktuální okno", ""},   // the application itself
        {nullptr, &aktivni, "Neznámé aktuální okno", ""},
        {&bezJmena, nullptr, "Neznámé aktuální okno", ""},
    };
    for (const auto& p : pripady) {
        const auto o = KorbatoAplikace::oknoChyby(p.odesilatel, p.aktivni);
        EXPECT_EQ(o.nazev, p.nazev);
        EXPECT_EQ(o.titulek, p.titulek) << p.nazev.toStdString();
    }
}

} // namespace
