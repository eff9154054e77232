#pragma once
// The Dialogs of the running program: real message boxes and the program's
// message windows. KorbatoAplikace installs one for its lifetime.

#include "Hlaseni.h"
#include "session/Dialogs.h"

#include <QPointer>

class DialogyOkna : public Dialogs {
public:
    DialogyOkna() = default;
    ~DialogyOkna() override;
    DialogyOkna(const DialogyOkna&) = delete;
    DialogyOkna& operator=(const DialogyOkna&) = delete;

    // A message box over the active window; buttons "OK" or "Ano"/"Ne".
    Odpoved zprava(const QString& text, const QString& titulek, Ikona ikona, Tlacitka tlacitka = Tlacitka::Ok,
                   Odpoved vychozi = Odpoved::Ok) override;
    // The same box with a tick below its text.
    Odpoved zpravaSVolbou(const QString& text, const QString& titulek, Ikona ikona, Tlacitka tlacitka, Odpoved vychozi,
                          const QString& volba, bool& zaskrtnuto) override;
    void textoveOkno(const QString& titulek, const QString& text, bool maximalizovat = false) override;
    // One notice at a time: a new text replaces the one shown.
    void oznameni(const QString& text, bool navrchu = false) override;
    void skrytOznameni() override;
    void upozorneniNaPlose(const QString& nadpis, const QString& zprava, int milisekund,
                           BarvaUpozorneni barva = BarvaUpozorneni::Zakladni) override;
    void zobrazitCekani() override;
    void skrytCekani() override;

    TFoNonModalMessage* aktualniOznameni() const { return m_oznameni; }

private:
    QPointer<TFoNonModalMessage> m_oznameni;
};
