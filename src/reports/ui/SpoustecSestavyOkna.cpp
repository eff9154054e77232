#include "reports/ui/SpoustecSestavyOkna.h"

#include "reports/ui/EditorSablony.h"
#include "reports/ui/NahledSestavy.h"
#include "reports/ui/TiskTiskarna.h"

#include <QWidget>

namespace sestavy {

void SpoustecSestavyOkna::nahled(Sestava& sestava)
{
    NahledSestavy okno(sestava, m_rodic);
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
    EditorSablony okno(sestava, std::move(ulozit), m_rodic);
    okno.exec();
}

} // namespace sestavy
