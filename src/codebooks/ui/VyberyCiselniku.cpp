/*
 * Fills a VyberyZaznamu with lambdas that forward to the codebooks' pick functions for partners,
 * goods, new goods cards and grape varieties. It then moves the whole set into
 * NastavitVyberyZaznamu, which the framework's pick lists use.
 */
#include "VyberyCiselniku.h"

#include "CisAdresar.h"
#include "CisOdrudy.h"
#include "CisZbozi.h"
#include "framework/ui/VyberZaznamu.h"

void InstalovatVyberyCiselniku()
{
    VyberyZaznamu v;
    v.partner = [](QWidget* rodic, TInfoAdresar& adresa, const QString& podminka) {
        return VybratPartnera(rodic, adresa, podminka);
    };
    v.zbozi = [](TInfoCZbozi& karta, const QString& podminka, const QString& hledat, QWidget* rodic) {
        return VybratZbozi(karta, podminka, hledat, rodic);
    };
    v.novaKartaZbozi = [](TInfoCZbozi& karta, QWidget* rodic) { return NovaKartaZbozi(karta, rodic); };
    v.odruda = [](QWidget* rodic, int& idOdrudy, QString* nazevOdrudy) { return VybratOdrudu(rodic, idOdrudy, nazevOdrudy); };
    NastavitVyberyZaznamu(std::move(v));
}
