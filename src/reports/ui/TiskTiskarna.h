#pragma once
// Printing laid-out pages on a printer: a named printer without a dialog, or a
// printer the user chose in the print dialog.

#include "reports/engine/Rozvrzeni.h"

#include <QString>

#include <stdexcept>

class QPrinter;

namespace sestavy {

class ChybaTisku : public std::runtime_error {
public:
    explicit ChybaTisku(const QString& zprava) : std::runtime_error(zprava.toStdString()), m_zprava(zprava) {}
    const QString& zprava() const { return m_zprava; }
private:
    QString m_zprava;
};

// Prints every page `kopie` times; the printer makes the copies when it can,
// otherwise the pages are sent again, copy after copy.
void tisknoutVystup(const Vystup& vystup, QPrinter& tiskarna, int kopie);

// Lays the report out and prints it on the printer of that name (the default
// printer when the name is empty) with the report's number of copies.
void tisknoutNaTiskarnu(Sestava& sestava, const QString& tiskarna);

} // namespace sestavy
