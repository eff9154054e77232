#pragma once
// Asked after a login with the password a new database is shipped with: the
// user sets a password of their own, saved as the users' codebook saves it,
// or chooses "Později" and is asked again at the next start. Neither Esc nor
// the window's own close button skips the question.
//
// Controls by object name: LbVysvetleni, EdNoveHeslo, EdNoveHesloZnovu,
// BtUlozitHeslo, BtPozdeji.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFoVychoziHeslo : public QDialog {
    Q_OBJECT
public:
    explicit TFoVychoziHeslo(QWidget* parent = nullptr);

    QLabel* LbVysvetleni = nullptr;
    QLineEdit* EdNoveHeslo = nullptr;
    QLineEdit* EdNoveHesloZnovu = nullptr;
    QPushButton* BtUlozitHeslo = nullptr;
    QPushButton* BtPozdeji = nullptr;

    void UlozitHeslo();
    void Pozdeji();

protected:
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool m_konec = false;
};
