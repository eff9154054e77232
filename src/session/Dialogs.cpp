/*
 * Keeps the global Dialogs that logic code talks through. It starts as a silent implementation and
 * any installed one replaces it, with nastavDialogy(nullptr) restoring the silent one.
 * ZaznamDialogu records calls as Volani entries and answers questions from its queue; message
 * texts are read back with texty().
 */
#include "Dialogs.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

class TicheDialogy : public Dialogs {
public:
    // The silent implementation answers every box with the preselected button and shows nothing.
    Odpoved zprava(const QString&, const QString&, Ikona, Tlacitka, Odpoved vychozi) override { return vychozi; }
    void textoveOkno(const QString&, const QString&, bool) override {}
    void oznameni(const QString&, bool) override {}
    void skrytOznameni() override {}
    void upozorneniNaPlose(const QString&, const QString&, int, BarvaUpozorneni) override {}
};

TicheDialogy g_tiche;
Dialogs* g_dialogy = &g_tiche;

} // namespace

Dialogs& dialogy() { return *g_dialogy; }

void nastavDialogy(Dialogs* d) { g_dialogy = d ? d : &g_tiche; }

bool ProgramSeUkoncuje()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // False when no application object exists yet.
    return app && app->property("korbatoUkoncovani").toBool();
}

Odpoved ZaznamDialogu::zprava(const QString& text, const QString& titulek, Ikona ikona, Tlacitka tlacitka, Odpoved vychozi)
{
    Volani v{QStringLiteral("zprava"), text, titulek, ikona, tlacitka, vychozi};
    volani.push_back(v);
    if (priZprave) priZprave(v);
    // Ok-only boxes consume no queued answer: with odpovedi [Ne], an error box then a question,
    // the question gets Ne.
    if (tlacitka == Tlacitka::Ok) return Odpoved::Ok;
    if (!odpovedi.isEmpty()) return odpovedi.takeFirst();
    return vychozi;
}

Odpoved ZaznamDialogu::zpravaSVolbou(const QString& text, const QString& titulek, Ikona ikona, Tlacitka tlacitka,
                                     Odpoved vychozi, const QString& volba, bool& zaskrtnuto)
{
    // zaskrtnuto is recorded as the tick came in, before volby changes it.
    Volani v{QStringLiteral("zprava"), text, titulek, ikona, tlacitka, vychozi, BarvaUpozorneni::Zakladni, volba, zaskrtnuto};
    volani.push_back(v);
    if (priZprave) priZprave(v);
    // A queued tick is used even by an Ok-only box, unlike the answer queue.
    if (!volby.isEmpty()) zaskrtnuto = volby.takeFirst();
    if (tlacitka == Tlacitka::Ok) return Odpoved::Ok;
    if (!odpovedi.isEmpty()) return odpovedi.takeFirst();
    return vychozi;
}

void ZaznamDialogu::textoveOkno(const QString& titulek, const QString& text, bool)
{
    // An empty text is not recorded, as the real window shows nothing for it.
    if (text.isEmpty()) return;
    volani.push_back({QStringLiteral("text"), text, titulek});
}

void ZaznamDialogu::oznameni(const QString& text, bool) { volani.push_back({QStringLiteral("oznameni"), text, {}}); }

void ZaznamDialogu::skrytOznameni() { volani.push_back({QStringLiteral("skrytOznameni"), {}, {}}); }

void ZaznamDialogu::upozorneniNaPlose(const QString& nadpis, const QString& zprava, int, BarvaUpozorneni barva)
{
    Volani v{QStringLiteral("upozorneniNaPlose"), zprava, nadpis};
    v.barva = barva;
    volani.push_back(v);
}

void ZaznamDialogu::zobrazitCekani() { volani.push_back({QStringLiteral("cekani"), {}, {}}); }

void ZaznamDialogu::skrytCekani() { volani.push_back({QStringLiteral("skrytCekani"), {}, {}}); }

QStringList ZaznamDialogu::texty() const
{
    QStringList out;
    for (const Volani& v : volani)
        if (v.druh == u"zprava") out << v.text;
    return out;
}
