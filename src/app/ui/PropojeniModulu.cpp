#include "PropojeniModulu.h"

#include "codebooks/ui/VyberyCiselniku.h"
#include "labels/TiskStitku.h"
#include "pohoda/PrehledPohoda.h"
#include "pohoda/ui/FoPrintDialogPohodaPrehled.h"
#include "reports/ui/FoPrintAllDialog.h"
#include "reports/ui/SpoustecSestavyOkna.h"

void PropojitModuly()
{
    InstalovatTiskSeznamu();
    InstalovatVyberyCiselniku();
    // The Pohoda overviews ask their option first.
    InstalovatVolbuPrehleduPohoda();
    pohoda::NastavitKontextPrehledu([] { return KontextTiskuProgramu(); });
    // The label lists print through the report windows.
    static sestavy::SpoustecSestavyOkna spoustecStitku;
    spoustecStitku.poTiskuZNahledu = [](sestavy::Sestava& s, int kopie, int radku) { OznamitTiskZNahledu(s, kopie, radku); };
    NastavitSpoustecStitku(&spoustecStitku);
}
