#pragma once
// Window tests that work as a user does: keys go to the widget that has the
// focus, commands are clicked with the mouse on their buttons, and the focus
// is read from the application.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace klavesnice {

inline QWidget* fokus() { return QApplication::focusWidget(); }

inline QString popis(const QWidget* w)
{
    if (!w) return QStringLiteral("(nic)");
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Typing into whatever has the focus, key by key (a key may move the focus:
// the first one typed into a grid cell opens its editor).
inline void psat(const QString& text)
{
    for (const QChar c : text) {
        QWidget* w = fokus();
        ASSERT_NE(w, nullptr) << "no widget has the focus";
        if (c.unicode() < 0x80) QTest::keyClick(w, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);   // "ř", "é": as a keyboard layout sends them
    }
}

// One key to whatever has the focus (to the active window when nothing has it).
inline void klavesa(Qt::Key key, Qt::KeyboardModifiers modifikatory = Qt::NoModifier)
{
    QWidget* w = fokus();
    if (!w) w = QApplication::activeWindow();
    ASSERT_NE(w, nullptr) << "no window to type into";
    QTest::keyClick(w, key, modifikatory);
}

// The visible button of a command on one of the window's tool bars.
inline QToolButton* tlacitkoAkce(QWidget* okno, const char* akce)
{
    for (QToolBar* lista : okno->findChildren<QToolBar*>()) {
        for (QAction* a : lista->actions()) {
            if (a->objectName() != QLatin1String(akce)) continue;
            if (auto* b = qobject_cast<QToolButton*>(lista->widgetForAction(a)); b && b->isVisible()) return b;
        }
    }
    return nullptr;
}

// A click with the mouse on the middle of a widget (a button, a cell's viewport).
inline void kliknout(QWidget* w, QPoint kde = {})
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << popis(w).toStdString();
    ASSERT_TRUE(w->isEnabled()) << popis(w).toStdString();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, kde.isNull() ? w->rect().center() : kde);
}

inline void kliknoutNaAkci(QWidget* okno, const char* akce)
{
    QToolButton* b = tlacitkoAkce(okno, akce);
    ASSERT_NE(b, nullptr) << "no button of " << akce;
    kliknout(b);
}

// Runs `akce` (a click or a key that opens a modal window) while `prace`
// works in that window (of class Okno). The window must be the active one
// with the focus inside it. A window still open afterwards is a failure and
// is closed past any question, so that a failing test cannot hang on it.
// The window manager makes a newly shown window (and the one below it, when
// that closes) the active one; the offscreen platform is told to, and the
// test waits until the window has it.
inline void aktivovat(QWidget* w)
{
    if (QApplication::activeWindow() == w) return;
    w->activateWindow();
    if (!QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
        ADD_FAILURE() << "the window is not active: " << w->windowTitle().toStdString();
}

template <typename Okno = QWidget>
void vOkne(const std::function<void()>& akce, const std::function<void(Okno*)>& prace)
{
    bool otevreno = false;
    QTimer casovac;
    casovac.setSingleShot(true);
    casovac.setInterval(0);
    QObject::connect(&casovac, &QTimer::timeout, [&otevreno, &prace] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr) << "no window opened";
        auto* okno = qobject_cast<Okno*>(w.data());
        ASSERT_NE(okno, nullptr) << "another window is open: " << w->metaObject()->className();
        otevreno = true;
        aktivovat(w);
        prace(okno);
        if (w && w->isVisible()) {
            ADD_FAILURE() << "the window stayed open: " << w->windowTitle().toStdString();
            if (auto* d = qobject_cast<QDialog*>(w.data())) d->done(QDialog::Rejected);
            else w->close();
        }
    });
    QPointer<QWidget> predchozi = QApplication::activeWindow();
    casovac.start();
    akce();
    casovac.stop();
    // Closed, the window gives the activation back to the one below it.
    if (otevreno && predchozi && predchozi->isVisible()) aktivovat(predchozi);
    EXPECT_TRUE(otevreno) << "the command opened no window";
}

} // namespace klavesnice
