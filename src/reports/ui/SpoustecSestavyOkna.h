#pragma once
// The program's way of running a report: the preview window, a named printer
// without a dialog, the template editor.

#include "reports/engine/Sestava.h"

class QWidget;

namespace sestavy {

class SpoustecSestavyOkna : public SpoustecSestavy {
public:
    explicit SpoustecSestavyOkna(QWidget* rodic = nullptr) : m_rodic(rodic) {}
    void nahled(Sestava& sestava) override;
    void tisk(Sestava& sestava, const QString& tiskarna) override;
    void navrh(Sestava& sestava, UlozitSablonu ulozit) override;

private:
    QWidget* m_rodic;
};

} // namespace sestavy
