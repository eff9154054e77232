#pragma once
// How logic code asks or tells the user something without knowing about
// windows. The program installs an implementation with real message boxes;
// tests install ZaznamDialogu, which records every call and answers from a
// prepared queue.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

enum class Ikona { Zadna, Informace, Otazka, Upozorneni, Chyba };
enum class Tlacitka { Ok, AnoNe };
enum class Odpoved { Ok, Ano, Ne };
// The colour of a desktop notification: the usual one, or green (something
// succeeded) and red (it failed), which stand out and are a little taller.
enum class BarvaUpozorneni { Zakladni, Zelena, Cervena };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box. vychozi is the preselected button of a question.
    virtual Odpoved zprava(const QString& text, const QString& titulek, Ikona ikona, Tlacitka tlacitka = Tlacitka::Ok,
                           Odpoved vychozi = Odpoved::Ok) = 0;
    // A message box with a tick below its text (volba, ticked as zaskrtnuto
    // comes in); zaskrtnuto holds the tick when the box closes. Without its
    // own implementation the tick keeps its state.
    virtual Odpoved zpravaSVolbou(const QString& text, const QString& titulek, Ikona ikona, Tlacitka tlacitka,
                                  Odpoved vychozi, const QString& /*volba*/, bool& /*zaskrtnuto*/)
    {
        return zprava(text, titulek, ikona, tlacitka, vychozi);
    }
    // The scrollable text window (nothing is shown for an empty text).
    virtual void textoveOkno(const QString& titulek, const QString& text, bool maximalizovat = false) = 0;
    // A non-modal notice in the middle of the screen; skryt closes it.
    virtual void oznameni(const QString& text, bool navrchu = false) = 0;
    virtual void skrytOznameni() = 0;
    // A desktop notification shown for a while.
    virtual void upozorneniNaPlose(const QString& nadpis, const QString& zprava, int milisekund,
                                   BarvaUpozorneni barva = BarvaUpozorneni::Zakladni) = 0;
    // The waiting dialog of a data restore: shown without waiting, later
    // hidden and freed.
    virtual void zobrazitCekani() {}
    virtual void skrytCekani() {}

    // Shorthands for the common boxes.
    void informace(const QString& text, const QString& titulek) { zprava(text, titulek, Ikona::Informace); }
    void upozorneni(const QString& text, const QString& titulek) { zprava(text, titulek, Ikona::Upozorneni); }
    void chyba(const QString& text, const QString& titulek) { zprava(text, titulek, Ikona::Chyba); }
    bool otazka(const QString& text, const QString& titulek, Odpoved vychozi = Odpoved::Ano)
    {
        return zprava(text, titulek, Ikona::Otazka, Tlacitka::AnoNe, vychozi) == Odpoved::Ano;
    }
};

// The implementation in use; never null (a silent one answers until the
// program installs its own).
Dialogs& dialogy();
// Installs d (not owned); nullptr restores the silent one.
void nastavDialogy(Dialogs* d);

// True once the desktop is ending the program (logout, shutdown, a signal;
// the application object marks it): windows then close without asking, and
// what their user had not saved is discarded, as the session ends anyway.
bool ProgramSeUkoncuje();

// Records every call; answers questions from `odpovedi` in order (Ok / the
// preselected button when the queue is empty).
class ZaznamDialogu : public Dialogs {
public:
    struct Volani {
        QString druh;      // "zprava", "text", "oznameni", "skrytOznameni", "upozorneniNaPlose",
                           // "cekani", "skrytCekani"
        QString text, titulek;
        Ikona ikona = Ikona::Zadna;
        Tlacitka tlacitka = Tlacitka::Ok;
        Odpoved vychozi = Odpoved::Ok;
        BarvaUpozorneni barva = BarvaUpozorneni::Zakladni;   // of a desktop notification
        QString volba = QString();   // the tick of zpravaSVolbou
        bool zaskrtnuto = false;   // its state as the box came up
    };

    ZaznamDialogu() { nastavDialogy(this); }
    ~ZaznamDialogu() override { nastavDialogy(nullptr); }

    Odpoved zprava(const QString& text, const QString& titulek, Ikona ikona, Tlacitka tlacitka, Odpoved vychozi) override;
    // Recorded as a message box (its tick in `volba`); the tick is set from
    // `volby` in order, else left as it came.
    Odpoved zpravaSVolbou(const QString& text, const QString& titulek, Ikona ikona, Tlacitka tlacitka, Odpoved vychozi,
                          const QString& volba, bool& zaskrtnuto) override;
    void textoveOkno(const QString& titulek, const QString& text, bool maximalizovat) override;
    void oznameni(const QString& text, bool navrchu) override;
    void skrytOznameni() override;
    void upozorneniNaPlose(const QString& nadpis, const QString& zprava, int milisekund,
                           BarvaUpozorneni barva = BarvaUpozorneni::Zakladni) override;
    void zobrazitCekani() override;
    void skrytCekani() override;

    QVector<Volani> volani;
    QVector<Odpoved> odpovedi;
    QVector<bool> volby;
    // Called for each message box before it answers (a test may act there).
    std::function<void(const Volani&)> priZprave;

    // The texts of the message boxes, in order.
    QStringList texty() const;
};
