#pragma once
// Window tests: acting on the modal window an action opens.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

// Runs `akce`, which opens a modal window, while `prace` acts on that window
// (of class Okno). A window still open afterwards is a failure and is closed
// past any question, so that a failing test cannot hang on it.
template <typename Okno = QWidget, typename A, typename P>
void sModalnim(A akce, P prace)
{
    QTimer::singleShot(0, [prace] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        auto* okno = qobject_cast<Okno*>(w.data());
        ASSERT_NE(okno, nullptr) << "another window is open: " << w->metaObject()->className();
        prace(okno);
        if (w && w->isVisible()) {
            ADD_FAILURE() << "the window stayed open: " << w->windowTitle().toStdString();
            if (auto* d = qobject_cast<QDialog*>(w.data())) d->done(QDialog::Rejected);
        }
    });
    akce();
}
