/*
 * Keeps the single developer-mode record and turns a typed text into a service code using the
 * SERVIS keys of the ini file.
 */
#include "RezimVyvojare.h"

#include "IniSoubor.h"

RezimVyvojare& rezimVyvojare()
{
    static RezimVyvojare r;
    return r;
}

ServisniKod RozpoznatServisniKod(const IniSoubor& ini, const QString& text)
{
    struct Kod {
        const char* klic;
        const char* vychozi;
        ServisniKod kod;
    };
    static const Kod kody[] = {
        {"KOD_DESIGNER_ZAP", "DSG1", ServisniKod::DesignerZap},
        {"KOD_DESIGNER_VYP", "DSG0", ServisniKod::DesignerVyp},
        {"KOD_DESIGNER_FIELDGEN", "DSGF", ServisniKod::DesignerAFieldGen},
        {"KOD_FIELDGEN", "FGEN", ServisniKod::FieldGen},
        {"KOD_PROFIL_MENU", "MENU1", ServisniKod::ProfilMenu},
    };
    // An empty text never matches, even a key set to empty.
    if (text.isEmpty()) return ServisniKod::Zadny;
    // Each key's value, or its default when the key is absent, is compared exactly and
    // case-sensitively; the first match in table order wins.
    for (const Kod& k : kody)
        if (ini.text(QStringLiteral("SERVIS"), QLatin1String(k.klic), QLatin1String(k.vychozi)) == text) return k.kod;
    return ServisniKod::Zadny;
}
