#include "PropojeniModulu.h"

#include "codebooks/ui/VyberyCiselniku.h"
#include "labels/TiskStitku.h"
#include "reports/ui/FoPrintAllDialog.h"
#include "reports/ui/SpoustecSestavyOkna.h"

void PropojitModuly()
{
    InstalovatTiskSeznamu();
    InstalovatVyberyCiselniku();
    // The label lists print through the report windows.
    static sestavy::SpoustecSestavyOkna spoustecStitku;
    spoustecStitku.poTiskuZNahledu = [](sestavy::Sestava& s, int kopie) { OznamitTiskZNahledu(s, kopie); };
    NastavitSpoustecStitku(&spoustecStitku);
}
