#pragma once
// "Vstupní  pole": one masked input line with "Ok" and "Storno"; Enter
// confirms when the line is not empty. The service code entry uses it, and
// the support dialog asks for the mail account's password with it.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFoZvlastniPozadavek : public QDialog {
    Q_OBJECT
public:
    explicit TFoZvlastniPozadavek(QWidget* rodic = nullptr, const QString& popisek = {});
    QString text() const;

private:
    QLineEdit* m_edit;
    QPushButton* m_ok;
};
