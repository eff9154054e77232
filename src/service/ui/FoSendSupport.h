#pragma once
// "Technická podpora": the user describes the problem and sends a backup with
// the event log and param.ini to technical support, over the internet or
// through the mail program. The sending itself is PodporaMail's.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDM1;

class TFoSendSupport : public QDialog {
    Q_OBJECT
public:
    explicit TFoSendSupport(TDM1& dm, QWidget* rodic = nullptr);

    // "Odeslat".
    void odeslat();

private:
    void vybratZalohu();
    void aktualizovat();

    TDM1& m_dm;
    QRadioButton* m_zalohaAutomaticky;
    QRadioButton* m_zalohaVybrana;
    QLineEdit* m_souborZalohy;
    QToolButton* m_vyber;
    QRadioButton* m_primo;
    QRadioButton* m_klient;
    QPlainTextEdit* m_popis;
    QLineEdit* m_email;
    QPushButton* m_odeslat;
    QPushButton* m_zavrit;
};
