/*
 * Opens a report's windows over a parent chosen at each call: the modal preview, which can open
 * the designer from itself and report printouts back, the modal designer with the caller's save
 * hook, and printing straight to a named printer.
 */
#include "reports/ui/SpoustecSestavyOkna.h"

#include "reports/ui/NavrharSablon.h"
#include "reports/ui/NahledSestavy.h"
#include "reports/ui/TiskTiskarna.h"

#include <QApplication>
#include <QWidget>

namespace sestavy {

QWidget* SpoustecSestavyOkna::rodicOken() const
{
    // m_rodic is a QPointer, so a parent deleted since it was set reads as null and the choice
    // falls through to the modal, then the active window.
    if (m_rodic) return m_rodic;
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

void SpoustecSestavyOkna::nahled(Sestava& sestava)
{
    // The preview lives on the stack and exec blocks, so the lambdas capturing this and sestava by
    // reference are only called while both are alive.
    NahledSestavy okno(sestava, rodicOken());
    // Edit from the preview: the same template editor and save as a run in design mode.
    if (sestava.ulozeniNavrhu())
        okno.nastavitUpravu([this, &sestava] { navrh(sestava, sestava.ulozeniNavrhu()); });
    // Connected only when the hook is set; the window passed as context disconnects it when the
    // preview is destroyed.
    if (poTiskuZNahledu)
        QObject::connect(&okno, &NahledSestavy::vytisknuto, &okno,
                         [this, &sestava](int kopie, int radku) { poTiskuZNahledu(sestava, kopie, radku); });
    okno.exec();
}

void SpoustecSestavyOkna::tisk(Sestava& sestava, const QString& tiskarna)
{
    tisknoutNaTiskarnu(sestava, tiskarna);
}

void SpoustecSestavyOkna::navrh(Sestava& sestava, UlozitSablonu ulozit)
{
    NavrharSablon okno(sestava, std::move(ulozit), rodicOken());
    okno.exec();
}

} // namespace sestavy
