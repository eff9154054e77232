#include "PropojeniModulu.h"

#include "codebooks/ui/VyberyCiselniku.h"
#include "reports/ui/FoPrintAllDialog.h"

void PropojitModuly()
{
    InstalovatTiskSeznamu();
    InstalovatVyberyCiselniku();
}
