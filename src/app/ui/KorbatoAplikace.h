#pragma once
// The application object. An exception that escapes an event handler is caught
// here and given to the application error handler with the window concerned;
// the window stays open and the program goes on. The silent abort is dropped.
// For its lifetime it installs DialogyOkna as dialogy().

#include "session/ui/DialogyOkna.h"

#include <QApplication>
#include <QPointer>

class QSocketNotifier;
class QTimer;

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

    // SIGTERM, SIGINT and SIGHUP (logout, shutdown, kill, Ctrl+C) end the
    // program through its own close sequence instead of killing it: the
    // handler only writes to a pipe that the event loop watches. Any
    // dialog with a loop of its own is rejected first (repeatedly, should
    // closing one open another; an editor discards its unsaved changes
    // without asking, see ProgramSeUkoncuje), then the main window is closed as by the
    // user, so the settings are written and the database detached. Should
    // the sequence not finish within ten seconds, the event loop ends anyway
    // (the data module still detaches when it is destroyed).
    void zachytavatSignaly();

private:
    void ukoncitNaSignal();
    void krokUkonceni();

    DialogyOkna m_dialogy;
    QSocketNotifier* m_signaly = nullptr;
    QTimer* m_ukonceni = nullptr;
    int m_krokuUkonceni = 0;
    bool m_hlavniZavreno = false;
    QPointer<QWidget> m_hlavni;   // the main window the close was asked of
};
