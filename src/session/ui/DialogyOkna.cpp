/*
 * Implements the Dialogs interface with real Qt windows: message boxes built on QMessageBox, while
 * the text window, notice, desktop alert and wait dialog are handed to the windows in Hlaseni. One
 * notice window is held through a guarded pointer. A notice that closed itself elsewhere is
 * therefore recreated on the next call instead of being reused.
 */
#include "DialogyOkna.h"

#include "Hlaseni.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon ikonaBoxu(Ikona ikona)
{
    switch (ikona) {
    case Ikona::Informace: return QMessageBox::Information;
    case Ikona::Otazka: return QMessageBox::Question;
    case Ikona::Upozorneni: return QMessageBox::Warning;
    case Ikona::Chyba: return QMessageBox::Critical;
    // Zadna falls through to a box without an icon.
    case Ikona::Zadna: break;
    }
    return QMessageBox::NoIcon;
}

QWidget* aktivniOkno()
{
    // A modal dialog on top is preferred as parent, so the box stacks over it rather than over the
    // window beneath.
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

} // namespace

DialogyOkna::~DialogyOkna()
{
    // The notice has no parent, so it is deleted here; the guarded pointer is null if it already
    // closed, and deleting null does nothing.
    delete m_oznameni.data();
    TFoDialog::skryt();
}

Odpoved DialogyOkna::zprava(const QString& text, const QString& titulek, Ikona ikona, Tlacitka tlacitka,
                            Odpoved vychozi)
{
    // zprava is zpravaSVolbou without a tick, so the flag it passes is never read.
    bool zadna = false;
    return zpravaSVolbou(text, titulek, ikona, tlacitka, vychozi, QString(), zadna);
}

Odpoved DialogyOkna::zpravaSVolbou(const QString& text, const QString& titulek, Ikona ikona, Tlacitka tlacitka,
                                   Odpoved vychozi, const QString& volba, bool& zaskrtnuto)
{
    QString t = text;
    // CRLF pairs become single "\n" breaks for the plain-text box.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QMessageBox box(aktivniOkno());
    box.setObjectName(QStringLiteral("ZpravaBox"));
    box.setWindowTitle(titulek);
    box.setTextFormat(Qt::PlainText);
    box.setText(t);
    box.setIcon(ikonaBoxu(ikona));
    if (tlacitka == Tlacitka::AnoNe) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Ano"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Ne"));
        box.setDefaultButton(vychozi == Odpoved::Ne ? QMessageBox::No : QMessageBox::Yes);
        // Esc and closing the box count as "Ne".
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.setDefaultButton(QMessageBox::Ok);
    }
    if (!volba.isEmpty()) {
        auto* tick = new QCheckBox(volba, &box);
        tick->setObjectName(QStringLiteral("VolbaZpravy"));
        tick->setChecked(zaskrtnuto);
        box.setCheckBox(tick);
    }
    box.exec();
    // The flag is written back only when a tick was shown; otherwise the caller's value is left as
    // it was.
    if (box.checkBox()) zaskrtnuto = box.checkBox()->isChecked();
    if (tlacitka == Tlacitka::Ok) return Odpoved::Ok;
    // In Ano/Ne mode, anything but a click on "Ano" (Esc included) gives Ne.
    return box.clickedButton() == box.button(QMessageBox::Yes) ? Odpoved::Ano : Odpoved::Ne;
}

void DialogyOkna::textoveOkno(const QString& titulek, const QString& text, bool maximalizovat)
{
    TFoHlaseni::zobrazit(titulek, text, maximalizovat, aktivniOkno());
}

void DialogyOkna::oznameni(const QString& text, bool navrchu)
{
    // The pointer turns null once the notice has closed and freed itself, so a fresh window is
    // built.
    if (!m_oznameni) m_oznameni = new TFoNonModalMessage;
    m_oznameni->nastavText(text);
    m_oznameni->nastavNavrchu(navrchu);
    m_oznameni->zobrazit();
}

void DialogyOkna::skrytOznameni()
{
    if (m_oznameni) m_oznameni->close();   // closing frees it
}

void DialogyOkna::upozorneniNaPlose(const QString& nadpis, const QString& zprava, int milisekund, BarvaUpozorneni barva)
{
    TFoUpozorneni::zobrazit(nadpis, zprava, milisekund, barva);
}

void DialogyOkna::zobrazitCekani() { TFoDialog::zobrazit(); }

void DialogyOkna::skrytCekani() { TFoDialog::skryt(); }
