/*
 * Provides the base dialog of the program's windows. When destroyed, it saves its normal geometry
 * and maximised state under its object name. obnovitGeometrii restores that state, and setVisible
 * reopens a hidden window at its last frame position. Rights checks go through DM1 and keep the
 * matched row in FormSeznamPravRole.
 */
#include "Basic.h"

#include "session/DM1.h"
#include "framework/StavOkna.h"

#include <QGuiApplication>
#include <QScreen>

TFoBasic::TFoBasic(QWidget* parent) : QDialog(parent)
{
    // This removes the title-bar context-help button that dialogs get by default.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

TFoBasic::~TFoBasic()
{
    // Nothing is saved for windows without an object name or when DM1 is not available.
    if (objectName().isEmpty() || !jeDM1()) return;
    TInfoIniForm g;
    g.Name = objectName();
    // While the window is maximised, the normal geometry is stored, so a later unmaximise returns
    // to a sensible size.
    const QRect r = isMaximized() ? normalGeometry() : geometry();
    g.top = r.top();
    g.left = r.left();
    g.width = r.width();
    g.height = r.height();
    g.maxwin = isMaximized();
    g.Nalezeno = true;
    ZapsatGeometrii(slozkaNastaveni(), g);
}

QString TFoBasic::slozkaNastaveni() { return DM1().slozky().program(); }

bool TFoBasic::MuzeProvest(const QString& modul, const QString& akce)
{
    TDM1& dm = DM1();
    return dm.prava.MuzeProvest(dm.uzivatel.RoleUzivatel, modul, akce, &FormSeznamPravRole);
}

namespace {

// The work areas of the screens, the primary one first.
QList<QRect> pracovniPlochy()
{
    QList<QRect> plochy;
    if (QScreen* p = QGuiApplication::primaryScreen()) plochy << p->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) plochy << s->availableGeometry();
    return plochy;
}

} // namespace

void TFoBasic::obnovitGeometrii()
{
    if (!jeDM1()) return;
    const TInfoIniForm g = NacistGeometrii(slozkaNastaveni(), objectName());
    if (!g.Nalezeno) return;
    if (g.maxwin) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const QList<QRect> plochy = pracovniPlochy();
    if (plochy.isEmpty()) {
        // A stored size of 100 pixels or less in either direction is ignored.
        if (g.width > 100 && g.height > 100) resize(g.width, g.height);
        return;
    }
    // A size stored on a larger screen shrinks to this one, leaving room for
    // the frame and the title bar the window manager adds.
    const QSize velikost = g.width > 100 && g.height > 100 ? QSize(g.width, g.height) : size();
    const QRect r = VystredenaGeometrie(velikost.width(), velikost.height(), VolnaPlocha());
    resize(r.size());
    move(r.left(), r.top() - 26);
}

void TFoBasic::setVisible(bool visible)
{
    // Only a normal window's place is remembered; a maximised or minimised one keeps the previous
    // place.
    if (!visible && isVisible() && !isMaximized() && !isMinimized()) {
        m_posledniMisto = frameGeometry();
    } else if (visible && !isVisible() && m_posledniMisto.isValid()) {
        const QRect r = NaObrazovku(m_posledniMisto, pracovniPlochy());
        // If NaObrazovku had to shrink the frame rectangle, the window shrinks by the same amount.
        if (r.size() != m_posledniMisto.size()) resize(size() - (m_posledniMisto.size() - r.size()));
        move(r.topLeft());
    }
    QDialog::setVisible(visible);
}
