#include "KorbatoAplikace.h"

#include "session/ChybovyHandler.h"

#include <QWidget>

KorbatoAplikace::KorbatoAplikace(int& argc, char** argv) : QApplication(argc, argv) { nastavDialogy(&m_dialogy); }

KorbatoAplikace::~KorbatoAplikace()
{
    if (&dialogy() == &m_dialogy) nastavDialogy(nullptr);
}

bool KorbatoAplikace::notify(QObject* prijemce, QEvent* udalost)
{
    try {
        return QApplication::notify(prijemce, udalost);
    } catch (...) {
        const std::exception_ptr chyba = std::current_exception();
        if (JeTichePreruseni(chyba)) return false;
        const Okno okno = oknoChyby(prijemce, activeWindow());
        ZpracovatChybu(chyba, okno.nazev, okno.titulek);
        return false;
    }
}

KorbatoAplikace::Okno KorbatoAplikace::oknoChyby(const QObject* odesilatel, const QWidget* aktivni)
{
    Okno okno;
    if (odesilatel && odesilatel != QCoreApplication::instance()) {
        if (aktivni) {
            okno = {aktivni->objectName(), aktivni->windowTitle()};
        } else if (const auto* w = qobject_cast<const QWidget*>(odesilatel)) {
            okno.nazev = w->window()->objectName();
        } else {
            const QObject* vlastnik = odesilatel;
            while (vlastnik->parent() && vlastnik->parent() != QCoreApplication::instance()) vlastnik = vlastnik->parent();
            okno.nazev = vlastnik->objectName();
        }
    }
    if (okno.nazev.isEmpty()) okno.nazev = NeznameOkno();
    return okno;
}
