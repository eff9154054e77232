#include "reports/ui/SpoustecSestavyOkna.h"

#include <QWidget>

namespace sestavy {

void SpoustecSestavyOkna::nahled(Sestava&) {}
void SpoustecSestavyOkna::tisk(Sestava&, const QString&) {}
void SpoustecSestavyOkna::navrh(Sestava&, UlozitSablonu) {}

} // namespace sestavy
