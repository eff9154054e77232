#pragma once
// The program's way of running a report: the preview window, a named printer
// without a dialog, the template designer.

#include "reports/engine/Sestava.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace sestavy {

// The windows open over `rodic`; without one over the window the user works
// in (the modal window on top, else the active one), so that a preview never
// opens loose behind the main window.
class SpoustecSestavyOkna : public SpoustecSestavy {
public:
    explicit SpoustecSestavyOkna(QWidget* rodic = nullptr) : m_rodic(rodic) {}
    void nastavitRodice(QWidget* rodic) { m_rodic = rodic; }
    QWidget* rodic() const { return m_rodic; }
    void nahled(Sestava& sestava) override;
    void tisk(Sestava& sestava, const QString& tiskarna) override;
    void navrh(Sestava& sestava, UlozitSablonu ulozit) override;

    // Told when the preview sent the report to a printer, with the copies and
    // the master data rows on the printed pages.
    std::function<void(Sestava& sestava, int kopie, int radku)> poTiskuZNahledu;

private:
    QWidget* rodicOken() const;
    QPointer<QWidget> m_rodic;
};

} // namespace sestavy
