#pragma once
// The overviews of the imported Pohoda movements: the period dialog with its
// months and two overviews, and the option dialog an overview asks first.

#include <QDialog>
#include <QVector>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QLabel;

// "Tiskový dialog": a calendar month or two dates, the list of reports and
// "Zavřít".
class TFoBasedPrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFoBasedPrintDialog(QWidget* parent = nullptr);

    QComboBox* CbMesic = nullptr;
    QDateTimeEdit* EdDatumOd = nullptr;
    QDateTimeEdit* EdDatumDo = nullptr;
    QGroupBox* GbSestavy = nullptr;
    QPushButton* BtnZavrit = nullptr;

    // Sets both dates to the month (1-12) of the current year.
    void VybratMesic(int mesic);

protected:
    QGroupBox* m_gbObdobi = nullptr;
};

// "Výběr tisku pro modul Pohoda".
class TFoPrintDialogPohodaPrehled : public TFoBasedPrintDialog {
    Q_OBJECT
public:
    explicit TFoPrintDialogPohodaPrehled(QWidget* parent = nullptr);

    QPushButton* BtnPrehledBezPrepoctu = nullptr;   // report 101
    QPushButton* BtnPrehledSPrepoctem = nullptr;    // report 100

    // The overview command: the period into the print selection, then the
    // report; errors go to the error handler.
    void TiskPrehledu(int cisloSestavy);
};

// "Výběr tiskové sestavy" of an overview: its options, "Náhled tisku" and
// "Storno".
class TFoPrintDialogPohodaVolba : public QDialog {
    Q_OBJECT
public:
    TFoPrintDialogPohodaVolba(int cisloSestavy, QWidget* parent = nullptr);
    QVector<QRadioButton*> Volby;
    QPushButton* BtnNahled = nullptr;
    QPushButton* BtnStorno = nullptr;
    // The chosen option, -1 when none.
    int volba() const;
};

// The option dialogs of reports 101 and 100, shown modally: the chosen option
// (also stored in the print selection), -1 when cancelled.
int GetPrintDialogPohoda01(QWidget* parent = nullptr);
int GetPrintDialogPohoda02(QWidget* parent = nullptr);
// Installs them as the overview option of the report printing.
void InstalovatVolbuPrehleduPohoda();

// The main window's maker for "Přehledy skladových pohybů (systém Pohoda)".
QWidget* VytvoritPrintDialogPohodaPrehled(QWidget* rodic, const QString& modul);
