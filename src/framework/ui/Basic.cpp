#include "Basic.h"

#include "session/DM1.h"
#include "framework/StavOkna.h"

#include <QGuiApplication>
#include <QScreen>

TFoBasic::TFoBasic(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

TFoBasic::~TFoBasic()
{
    if (objectName().isEmpty() || !jeDM1()) return;
    TInfoIniForm g;
    g.Name = objectName();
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

void TFoBasic::obnovitGeometrii()
{
    if (!jeDM1()) return;
    const TInfoIniForm g = NacistGeometrii(slozkaNastaveni(), objectName());
    if (!g.Nalezeno) return;
    if (g.maxwin) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    if (g.width > 100 && g.height > 100) resize(g.width, g.height);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.center() - QPoint(width() / 2, height() / 2));
    }
}
