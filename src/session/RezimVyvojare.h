#pragma once
// Developer aids switched by the service codes: report templates open in the
// template editor instead of the preview; the list windows offer the field
// generator aid.
struct RezimVyvojare {
    bool designer = false;
    bool fieldGen = true;
};
RezimVyvojare& rezimVyvojare();

#include <QString>

class IniSoubor;
// What a service code switches; false for a text that is no code. The codes
// are settings (param.ini, section SERVIS).
enum class ServisniKod { Zadny, DesignerZap, DesignerVyp, DesignerAFieldGen, FieldGen, ProfilMenu };
ServisniKod RozpoznatServisniKod(const IniSoubor& paramIni, const QString& text);
