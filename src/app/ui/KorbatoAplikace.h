#pragma once
// The application object. An exception that escapes an event handler is caught
// here and given to the application error handler with the window concerned;
// the window stays open and the program goes on. The silent abort is dropped.
// For its lifetime it installs DialogyOkna as dialogy().

#include "session/ui/DialogyOkna.h"

#include <QApplication>

class KorbatoAplikace : public QApplication {
    Q_OBJECT
public:
    KorbatoAplikace(int& argc, char** argv);
    ~KorbatoAplikace() override;

    bool notify(QObject* prijemce, QEvent* udalost) override;

    struct Okno {
        QString nazev;
        QString titulek;
    };
    // The window an error of `odesilatel` concerns: the active window's name
    // and caption; with no active window the name of the sender's top-level
    // window (a widget) or of its outermost parent; "Neznámé aktuální okno"
    // for the application itself, for nothing found or for an unnamed window.
    static Okno oknoChyby(const QObject* odesilatel, const QWidget* aktivni);

private:
    DialogyOkna m_dialogy;
};
