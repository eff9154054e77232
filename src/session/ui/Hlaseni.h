#pragma once
// The program's own message windows: the text window TFoHlaseni, the
// non-modal notice TFoNonModalMessage, the waiting dialog TFoDialog and the
// desktop notification TFoUpozorneni.

#include "session/Dialogs.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Scrollable read-only text with "Zavřít", "Tisk" and "Do schránky".
// Children by object name: MemoText, BtnZavrit, BtnTisk, BtnDoSchranky.
class TFoHlaseni : public QDialog {
    Q_OBJECT
public:
    explicit TFoHlaseni(QWidget* rodic = nullptr);

    void nastavit(const QString& titulek, const QString& text, bool maximalizovat = false);
    QString text() const;

    // The text window: nothing at all for an empty text; otherwise the window
    // is created, shown modally and freed.
    static void zobrazit(const QString& titulek, const QString& text, bool maximalizovat = false,
                         QWidget* rodic = nullptr);

    // Printing of the text as the report "Hlášení", one report line per line
    // of the text. Until the report module installs it, "Tisk" is disabled.
    using Tisk = std::function<void(const QStringList& radky)>;
    static void nastavTisk(Tisk tisk);

private:
    void doSchranky();
    void tisk();

    QPlainTextEdit* m_text;
    QPushButton* m_tisk;
    bool m_maximalizovat = false;
};

// A notice in the middle of the screen that takes no input: one large bold
// centred label (LabelZprava). Closing frees it.
class TFoNonModalMessage : public QWidget {
    Q_OBJECT
public:
    explicit TFoNonModalMessage(QWidget* rodic = nullptr);

    void nastavText(const QString& text);
    QString text() const;
    void nastavNavrchu(bool navrchu);
    // Shows it centred on the screen and paints it at once.
    void zobrazit();

private:
    QLabel* m_popis;
};

// "Obnova dat": the waiting dialog of a data restore.
class TFoDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFoDialog(QWidget* rodic = nullptr);

    // Creates and shows the dialog without waiting (at most one at a time).
    static TFoDialog* zobrazit();
    // Hides and frees it.
    static void skryt();
    static TFoDialog* aktualni();

private:
    static QPointer<TFoDialog> s_aktualni;
};

// The desktop notification: a window 100 px high that grows from the middle of
// the screen, shows a header (LabelNadpis) and a message (LabelZprava) for the
// given time and frees itself. A click closes it early.
class TFoUpozorneni : public QWidget {
    Q_OBJECT
public:
    static constexpr int Vyska = 100;
    static constexpr int VyskaBarevneho = 120;   // green and red ones
    static constexpr int Sirka = 380;

    TFoUpozorneni(const QString& nadpis, const QString& zprava, QWidget* rodic = nullptr,
                  BarvaUpozorneni barva = BarvaUpozorneni::Zakladni);
    static TFoUpozorneni* zobrazit(const QString& nadpis, const QString& zprava, int milisekund,
                                   BarvaUpozorneni barva = BarvaUpozorneni::Zakladni);

protected:
    void mousePressEvent(QMouseEvent* udalost) override;
};
