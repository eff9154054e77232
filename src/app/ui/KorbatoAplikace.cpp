/*
 * Application object that reports exceptions escaping event delivery and turns SIGTERM, SIGINT and
 * SIGHUP into an orderly shutdown. The handlers only write a byte into a non-blocking self-pipe,
 * and a QSocketNotifier on the read end brings it into the Qt loop. There ukoncitNaSignal starts a
 * timer whose steps close, one per tick, a popup, then a modal window, then the visible main
 * window, and exit once that main window is hidden or the time limit is reached. Signals are
 * caught only after zachytavatSignaly is called; the destructor restores the default handlers.
 */
#include "KorbatoAplikace.h"

#include "session/ChybovyHandler.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's read and write ends, -1 until created. They are global because the C signal handler
// must reach them.
int g_potrubi[2] = {-1, -1};

extern "C" void zapsatSignal(int cislo)
{
    // The handler calls only write. errno is saved and restored so that the interrupted code does
    // not see it changed.
    const int puvodniErrno = errno;
    const char c = char(cislo);
    // The result is ignored: with O_NONBLOCK a full pipe makes the write fail instead of blocking
    // in the handler, and the bytes already waiting wake the reader anyway.
    [[maybe_unused]] const ssize_t n = ::write(g_potrubi[1], &c, 1);
    errno = puvodniErrno;
}

constexpr int kKrokUkonceniMs = 50;
// 10000 / 50 allows 200 steps before the loop exits regardless.
constexpr int kNejdeleUkonceniMs = 10000;

} // namespace

KorbatoAplikace::KorbatoAplikace(int& argc, char** argv) : QApplication(argc, argv) { nastavDialogy(&m_dialogy); }

KorbatoAplikace::~KorbatoAplikace()
{
    if (m_signaly) {
        struct sigaction vychozi {};
        vychozi.sa_handler = SIG_DFL;
        for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &vychozi, nullptr);
    }
    // The registration is cleared only if it still points at this object's dialogs, so another
    // registration is left alone.
    if (&dialogy() == &m_dialogy) nastavDialogy(nullptr);
}

bool KorbatoAplikace::notify(QObject* prijemce, QEvent* udalost)
{
    try {
        return QApplication::notify(prijemce, udalost);
    } catch (...) {
        const std::exception_ptr chyba = std::current_exception();
        // Silent aborts are dropped without any report; like reported errors, they make the event
        // count as not handled.
        if (JeTichePreruseni(chyba)) return false;
        const Okno okno = oknoChyby(prijemce, activeWindow());
        ZpracovatChybu(chyba, okno.nazev, okno.titulek);
        return false;
    }
}

KorbatoAplikace::Okno KorbatoAplikace::oknoChyby(const QObject* odesilatel, const QWidget* aktivni)
{
    Okno okno;
    // A null receiver, or the application object itself, yields no window name and falls through
    // to NeznameOkno().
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

void KorbatoAplikace::zachytavatSignaly()
{
    if (m_signaly) return;
    if (g_potrubi[0] < 0) {
        if (::pipe(g_potrubi) != 0) return;
        for (int fd : g_potrubi) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
    }
    m_signaly = new QSocketNotifier(g_potrubi[0], QSocketNotifier::Read, this);
    connect(m_signaly, &QSocketNotifier::activated, this, [this] {
        char buf[16];
        // All pending bytes are drained, so a burst of signals leads to one call; further calls
        // return early anyway.
        while (::read(g_potrubi[0], buf, sizeof buf) > 0) {}
        ukoncitNaSignal();
    });
    // Installed over whatever handler a library put there when it loaded.
    struct sigaction akce {};
    akce.sa_handler = zapsatSignal;
    sigemptyset(&akce.sa_mask);
    // With SA_RESTART, system calls interrupted by the signal are restarted instead of failing
    // with EINTR.
    akce.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &akce, nullptr);
}

void KorbatoAplikace::ukoncitNaSignal()
{
    if (m_ukonceni) return;   // already ending
    // Windows that refuse to close by hand (the login) close for this, and
    // editors close without asking about their changes (ProgramSeUkoncuje).
    setProperty("korbatoUkoncovani", true);
    m_ukonceni = new QTimer(this);
    m_ukonceni->setInterval(kKrokUkonceniMs);
    connect(m_ukonceni, &QTimer::timeout, this, &KorbatoAplikace::krokUkonceni);
    m_ukonceni->start();
    // The first step runs at once; later steps come every 50 ms.
    krokUkonceni();
}

void KorbatoAplikace::krokUkonceni()
{
    // For example, on the 201st step 201 × 50 = 10050 > 10000, so the loop exits whatever is still
    // open.
    if (++m_krokuUkonceni * kKrokUkonceniMs > kNejdeleUkonceniMs) {
        m_ukonceni->stop();
        QCoreApplication::exit(0);
        return;
    }
    // Each tick handles one window and returns, giving each close an event-loop turn before the
    // next check.
    if (QWidget* popup = activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modalni = activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modalni)) dialog->reject();
        else modalni->close();
        return;
    }
    if (m_hlavniZavreno) {
        // The close sequence runs; once the main window is gone the loop ends
        // (whatever else is still open), and main() detaches the database.
        if (m_hlavni && m_hlavni->isVisible()) return;
        m_ukonceni->stop();
        QCoreApplication::exit(0);
        return;
    }
    for (QWidget* w : topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) {
            m_hlavniZavreno = true;
            m_hlavni = w;
            w->close();
            return;
        }
    }
    // No main window (or it is gone already): nothing to close in order.
    m_ukonceni->stop();
    QCoreApplication::exit(0);
}
