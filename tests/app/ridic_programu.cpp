// The user's hands for tests of the running program. Loaded into the real
// program with LD_PRELOAD, it starts with the application object and then,
// from the program's own event loop, looks at the open windows, reports
// what it sees to a file, and (when asked) logs in, opens the units codebook
// and types into a new record, as a user would. The test reads the report
// and acts on it (a signal), so it waits on conditions, never on time.
//
//   KORBATO_RIDIC_HLASENI=<file>   the report, one line per event:
//     "prihlaseni"              the login window is up and waiting
//     "start"                   the start-up finished (the main window works)
//     "seznam <class>"          a list window is up
//     "editor <class>"          an editor is up
//     "zmeneno <class>"         the editor holds typing that is not saved
//     "zprava <text>"           a message box (its text, line breaks as "|")
//   KORBATO_RIDIC_SCENAR=cekat   only reports (the default)
//   KORBATO_RIDIC_SCENAR=editor  logs in as admin, opens a new unit and types
//   KORBATO_RIDIC_TEXT=<text>    what is typed into the editor's first field

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

namespace {

class Ridic : public QObject {
public:
    Ridic() : QObject(QCoreApplication::instance())
    {
        m_hlaseni = qEnvironmentVariable("KORBATO_RIDIC_HLASENI");
        m_editor = qEnvironmentVariable("KORBATO_RIDIC_SCENAR") == u"editor";
        m_text = qEnvironmentVariable("KORBATO_RIDIC_TEXT", QStringLiteral("Demižon"));
        auto* t = new QTimer(this);
        connect(t, &QTimer::timeout, this, &Ridic::krok);
        t->start(20);
    }

private:
    enum class Faze { Prihlaseni, Start, Seznam, Editor, Hotovo };

    void hlasit(const QString& radek)
    {
        QFile f(m_hlaseni);
        if (!f.open(QIODevice::Append)) return;
        f.write(radek.toUtf8() + '\n');
    }
    void hlasitJednou(const QString& radek)
    {
        if (m_nahlaseno.contains(radek)) return;
        m_nahlaseno.insert(radek);
        hlasit(radek);
    }

    static QWidget* okno(const char* jmeno)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(jmeno)) return w;
        return nullptr;
    }

    // The acts go through the event queue: a window they open runs its own
    // loop there, while this timer keeps looking.
    static void pozdeji(QObject* o, const char* metoda) { QMetaObject::invokeMethod(o, metoda, Qt::QueuedConnection); }

    void krok()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) {
                QString text = m->text();
                text.replace(QStringLiteral("\r\n"), QStringLiteral("|")).replace(u'\n', u'|');
                hlasitJednou(QStringLiteral("zprava ") + text);
            }

        QWidget* hlavni = okno("FoMain");
        if (hlavni && !m_hlavni) {
            m_hlavni = hlavni;
            m_start = new QSignalSpy(hlavni, SIGNAL(startDokoncen()));
            m_start->setParent(this);
        }

        QWidget* prihlaseni = okno("FoLoginUser");
        if (prihlaseni && QApplication::activeModalWidget() == prihlaseni) {
            hlasitJednou(QStringLiteral("prihlaseni"));
            if (m_editor && m_faze == Faze::Prihlaseni) {
                auto* jmeno = prihlaseni->findChild<QLineEdit*>(QStringLiteral("EdLoginName"));
                auto* heslo = prihlaseni->findChild<QLineEdit*>(QStringLiteral("EdHeslo"));
                auto* tlacitko = prihlaseni->findChild<QPushButton*>(QStringLiteral("BtPrihlasit"));
                if (jmeno && heslo && tlacitko) {
                    jmeno->setText(QStringLiteral("admin"));
                    heslo->setText(qEnvironmentVariable("KORBATO_RIDIC_HESLO", QStringLiteral("korbato")));
                    m_faze = Faze::Start;
                    pozdeji(tlacitko, "click");
                }
            }
            return;
        }
        if (!m_editor) return;

        QWidget* modalni = QApplication::activeModalWidget();
        // The shipped administrator password asks for a new one after the
        // login: these cases put it off, as the user may.
        if (modalni && modalni->objectName() == QLatin1String("FoVychoziHeslo")) {
            if (auto* tlacitko = modalni->findChild<QPushButton*>(QStringLiteral("BtPozdeji"))) {
                hlasitJednou(QStringLiteral("vychozi heslo"));
                pozdeji(tlacitko, "click");
            }
            return;
        }
        switch (m_faze) {
        case Faze::Prihlaseni:
        case Faze::Hotovo: return;
        case Faze::Start: {
            // The start-up is over (the main window says so) and nothing
            // modal stands in front of the main window.
            if (!m_hlavni || !m_start || m_start->isEmpty() || modalni || QApplication::activePopupWidget()) return;
            auto* akce = m_hlavni->findChild<QAction*>(QStringLiteral("ActCisMerneJednotkyView"));
            if (!akce) return;
            hlasitJednou(QStringLiteral("start"));
            m_faze = Faze::Seznam;
            pozdeji(akce, "trigger");
            return;
        }
        case Faze::Seznam: {
            if (!modalni || !modalni->inherits("TFoBasedView") || !modalni->isVisible()) return;
            auto* novy = modalni->findChild<QAction*>(QStringLiteral("ActNewZaznam"));
            if (!novy) return;
            hlasitJednou(QStringLiteral("seznam ") + QLatin1String(modalni->metaObject()->className()));
            m_faze = Faze::Editor;
            pozdeji(novy, "trigger");
            return;
        }
        case Faze::Editor: {
            if (!modalni || !modalni->inherits("TFoBasedMemEdit") || !modalni->isVisible()) return;
            auto* pole = qobject_cast<QLineEdit*>(modalni->focusWidget());
            if (!pole || !pole->isVisible()) return;
            const QString trida = QLatin1String(modalni->metaObject()->className());
            hlasitJednou(QStringLiteral("editor ") + trida);
            // Typed key by key into the field that has the focus.
            const QString predtim = pole->text();
            for (const QChar c : m_text) {
                QKeyEvent stisk(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(pole, &stisk);
                QKeyEvent pusteni(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(pole, &pusteni);
            }
            m_faze = Faze::Hotovo;
            hlasit((pole->text() != predtim ? QStringLiteral("zmeneno ") : QStringLiteral("nezmeneno ")) + trida + u' ' +
                   pole->objectName() + QStringLiteral(" „") + pole->text() + QStringLiteral("“"));
            return;
        }
        }
    }

    QString m_hlaseni, m_text;
    bool m_editor = false;
    Faze m_faze = Faze::Prihlaseni;
    QPointer<QWidget> m_hlavni;
    QSignalSpy* m_start = nullptr;   // the main window's "start-up finished"
    QSet<QString> m_nahlaseno;
};

void spustitRidice()
{
    if (qEnvironmentVariableIsEmpty("KORBATO_RIDIC_HLASENI")) return;
    // Begun once the application object is whole and its loop runs.
    QTimer::singleShot(0, [] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) new Ridic;
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(spustitRidice)
