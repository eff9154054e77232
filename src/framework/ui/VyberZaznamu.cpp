/*
 * Keeps one process-wide set of pick-list callbacks and forwards each choosing call to the
 * matching one, returning false when that callback is empty.
 */
#include "VyberZaznamu.h"

#include <utility>

namespace {
VyberyZaznamu g_vybery;
}

VyberyZaznamu& vyberyZaznamu() { return g_vybery; }

void NastavitVyberyZaznamu(VyberyZaznamu vybery) { g_vybery = std::move(vybery); }

bool VybratPartneraZeSeznamu(QWidget* rodic, TInfoAdresar& adresa, const QString& podminka)
{
    // The && short-circuits, so an empty std::function is never invoked and the output arguments
    // stay as they were.
    return g_vybery.partner && g_vybery.partner(rodic, adresa, podminka);
}

bool VybratZboziZeSeznamu(TInfoCZbozi& karta, const QString& podminka, const QString& hledat, QWidget* rodic)
{
    return g_vybery.zbozi && g_vybery.zbozi(karta, podminka, hledat, rodic);
}

bool NovaKartaZboziZEditoru(TInfoCZbozi& karta, QWidget* rodic)
{
    return g_vybery.novaKartaZbozi && g_vybery.novaKartaZbozi(karta, rodic);
}

bool VybratOdruduZeSeznamu(QWidget* rodic, int& idOdrudy, QString* nazevOdrudy)
{
    return g_vybery.odruda && g_vybery.odruda(rodic, idOdrudy, nazevOdrudy);
}
