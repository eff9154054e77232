/*
 * Provides the help window and the ways it opens. urlStranky turns a path with an optional anchor
 * into a local-file URL. TFoNapoveda shows pages in a QTextBrowser with history actions.
 * OtevritNapovedu looks up the page for the calling window's object name through CestaNapovedy. It
 * reuses a help window that is already a direct child of that window, or creates one placed over
 * it. InstalovatKlavesuNapovedy adds an application-wide filter that turns plain F1 into a call to
 * OtevritNapovedu for the active window.
 */
#include "Napoveda.h"

#include "framework/Napoveda.h"
#include "framework/StavOkna.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Slozky.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QUrl urlStranky(const QString& cesta)
{
    // The path is split at the first "#" so the anchor does not end up in the file name. For
    // example, "dir/a.htm#b" gives the file "dir/a.htm" and the fragment "b".
    const qsizetype kotva = cesta.indexOf(u'#');
    QUrl u = QUrl::fromLocalFile(kotva < 0 ? cesta : cesta.left(kotva));
    if (kotva >= 0) u.setFragment(cesta.mid(kotva + 1));
    return u;
}

class KlavesaNapovedy : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only F1 with no modifiers is handled; all other keys and combinations go on to normal
        // processing.
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent*>(e)->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(o, e);
        QWidget* okno = QApplication::activeWindow();
        // When no window is active, the key is passed on.
        if (!okno) return QObject::eventFilter(o, e);
        // F1 inside the help window itself leads to the contents.
        if (auto* n = qobject_cast<TFoNapoveda*>(okno)) {
            n->ukazat(QDir(SlozkaNapovedy()).absoluteFilePath(QLatin1String(kUvodniStrankaNapovedy)));
            return true;
        }
        // Returning true consumes the key, so the focused widget does not also receive F1.
        OtevritNapovedu(okno);
        return true;
    }
};

} // namespace

TFoNapoveda::TFoNapoveda(const QString& slozkaNapovedy, QWidget* parent) : QDialog(parent), m_slozka(slozkaNapovedy)
{
    setObjectName(QStringLiteral("FoNapoveda"));
    setWindowTitle(QStringLiteral("Nápověda - Korbato 2019"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // The window is deleted when it is closed, so the next OtevritNapovedu call finds no child and
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(860, 640);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* lista = new QToolBar(this);
    lista->setObjectName(QStringLiteral("ListaNapovedy"));
    lista->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto akce = [&](const char* jmeno, const QString& text, const QKeySequence& klavesa) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(jmeno));
        a->setShortcut(klavesa);
        lista->addAction(a);
        return a;
    };
    QAction* zpet = akce("ActZpet", QStringLiteral("Zpět"), QKeySequence(Qt::ALT | Qt::Key_Left));
    QAction* vpred = akce("ActVpred", QStringLiteral("Vpřed"), QKeySequence(Qt::ALT | Qt::Key_Right));
    QAction* obsah = akce("ActObsah", QStringLiteral("Obsah"), QKeySequence(Qt::ALT | Qt::Key_Home));
    lista->addSeparator();
    QAction* zavrit = akce("ActZavrit", QStringLiteral("Zavřít"), QKeySequence(Qt::Key_Escape));
    l->addWidget(lista);

    m_prohlizec = new QTextBrowser(this);
    m_prohlizec->setObjectName(QStringLiteral("TextNapovedy"));
    // External links open outside the window, and the search path resolves relative page names
    // against the help folder.
    m_prohlizec->setOpenExternalLinks(true);
    m_prohlizec->setSearchPaths({m_slozka});
    l->addWidget(m_prohlizec, 1);

    // Back and forward stay disabled until the browser reports that it has history.
    zpet->setEnabled(false);
    vpred->setEnabled(false);
    connect(zpet, &QAction::triggered, m_prohlizec, &QTextBrowser::backward);
    connect(vpred, &QAction::triggered, m_prohlizec, &QTextBrowser::forward);
    connect(m_prohlizec, &QTextBrowser::backwardAvailable, zpet, &QAction::setEnabled);
    connect(m_prohlizec, &QTextBrowser::forwardAvailable, vpred, &QAction::setEnabled);
    connect(obsah, &QAction::triggered, this,
            [this] { ukazat(QDir(m_slozka).absoluteFilePath(QLatin1String(kUvodniStrankaNapovedy))); });
    connect(zavrit, &QAction::triggered, this, &QDialog::close);
    // The title follows the page's document title, with the fixed title as a fallback when the
    // page has none.
    connect(m_prohlizec, &QTextBrowser::sourceChanged, this, [this] {
        const QString titulek = m_prohlizec->documentTitle();
        setWindowTitle(titulek.isEmpty() ? QStringLiteral("Nápověda - Korbato 2019")
                                         : QStringLiteral("Nápověda - %1").arg(titulek));
    });
}

void TFoNapoveda::ukazat(const QString& cesta) { m_prohlizec->setSource(urlStranky(cesta)); }

QString TFoNapoveda::stranka() const
{
    const QUrl u = m_prohlizec->source();
    const QString soubor = QFileInfo(u.toLocalFile()).fileName();
    // A source ending in "uvod.htm#a" gives "uvod.htm#a", and one without a fragment gives just
    // "uvod.htm".
    return u.hasFragment() ? soubor + u'#' + u.fragment() : soubor;
}

// Without DM1, the folder is worked out from the program's own location.
QString SlozkaNapovedy() { return jeDM1() ? DM1().slozky().napoveda() : Slozky::zProgramu().napoveda(); }

TFoNapoveda* OtevritNapovedu(QWidget* odkud)
{
    // window() attaches help requested from a child widget to its top-level window.
    QWidget* okno = odkud ? odkud->window() : nullptr;
    const QString slozka = SlozkaNapovedy();
    const QString cesta = CestaNapovedy(slozka, okno ? okno->objectName() : QString());
    if (cesta.isEmpty()) {
        dialogy().informace(QStringLiteral("Nápověda není nainstalována, chybí složka %1")
                                .arg(QDir::toNativeSeparators(QDir(slozka).absolutePath())),
                            QStringLiteral("Nápověda"));
        return nullptr;
    }
    // Only a direct child is reused, so each top-level window has at most one help window of its
    // own.
    TFoNapoveda* n = okno ? okno->findChild<TFoNapoveda*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!n) {
        n = new TFoNapoveda(slozka, okno);
        // Over the middle of the calling window, whole on its screen with the
        // title bar the window manager adds.
        QScreen* obrazovka = okno && okno->screen() ? okno->screen() : QGuiApplication::primaryScreen();
        if (obrazovka) {
            const QRect plocha = obrazovka->availableGeometry();
            // The size is capped at the work area minus 16 by 48 pixels. On an 800x600 area, for
            // example, the default 860x640 becomes 784x552.
            n->resize(n->size().boundedTo(plocha.size() - QSize(16, 48)));
            // 30 pixels are added to the height for the title bar before the rectangle is centred
            // and fitted on screen.
            QRect r(QPoint(0, 0), n->size() + QSize(0, 30));
            r.moveCenter(okno && okno->isVisible() ? okno->frameGeometry().center() : plocha.center());
            n->move(NaObrazovku(r, {plocha}).topLeft());
        }
    }
    n->ukazat(cesta);
    n->show();
    n->raise();
    n->activateWindow();
    return n;
}

void InstalovatKlavesuNapovedy()
{
    // The static pointer makes sure the filter is installed only once, and only after the
    // QApplication exists.
    static KlavesaNapovedy* filtr = nullptr;
    if (filtr || !qApp) return;
    filtr = new KlavesaNapovedy(qApp);
    qApp->installEventFilter(filtr);
}
