#pragma once
// The template editor: the template's text, a check that lists faults with
// their lines, a live preview over the report's current data, and saving
// through the caller's hook.

#include "reports/engine/Rozvrzeni.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace sestavy {

class EditorSablony : public QDialog {
    Q_OBJECT
public:
    EditorSablony(Sestava& sestava, SpoustecSestavy::UlozitSablonu ulozit, QWidget* rodic = nullptr);

    QString text() const;
    void nastavitText(const QString& text);
    // The text view inside the visual designer: the designer hands over the
    // template's text (prevzitText) and takes back what was typed (text());
    // its own "Uložit" and "Zavřít" give way to the designer's.
    void vlozitDoNavrhare();
    void prevzitText(const QString& text);
    // "Kontrola": true when the template is right; faults go to the list.
    bool kontrola();
    // "Uložit": loads the text into the report and calls the save hook.
    bool ulozit();
    // Lays the text out over the report's data and shows the chosen page.
    void obnovitNahled();
    int stranNahledu() const { return int(m_vystup.stranky.size()); }

    // Closing with changes not saved asks whether to save them first; a save
    // that fails keeps the editor open with the text.
    void reject() override;

private:
    // The template of the text, or the fault's message.
    std::optional<Sablona> precist(QString& chyba) const;
    void ukazatChybu(const QString& zprava);
    void ukazatStranku();

    Sestava& m_sestava;
    SpoustecSestavy::UlozitSablonu m_ulozit;
    QPlainTextEdit* m_text;
    QListWidget* m_chyby;
    QLabel* m_nahled;
    QLabel* m_stav;
    QSpinBox* m_strana;
    QTimer* m_casovac;
    Vystup m_vystup;
};

} // namespace sestavy
