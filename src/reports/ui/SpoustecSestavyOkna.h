#pragma once
// The program's way of running a report: the preview window, a named printer
// without a dialog, the template editor.

#include "reports/engine/Sestava.h"

#include <functional>

class QWidget;

namespace sestavy {

class SpoustecSestavyOkna : public SpoustecSestavy {
public:
    explicit SpoustecSestavyOkna(QWidget* rodic = nullptr) : m_rodic(rodic) {}
    void nahled(Sestava& sestava) override;
    void tisk(Sestava& sestava, const QString& tiskarna) override;
    void navrh(Sestava& sestava, UlozitSablonu ulozit) override;

    // Told when the preview sent the report to a printer, with the copies and
    // the master data rows on the printed pages.
    std::function<void(Sestava& sestava, int kopie, int radku)> poTiskuZNahledu;

private:
    QWidget* m_rodic;
};

} // namespace sestavy
