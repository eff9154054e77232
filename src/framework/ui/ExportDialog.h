#pragma once
// "Exportní modul": the rows of a list grid to a CSV, TXT or XML file.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class TFoBasedView;

class TFoGriddataExport : public QDialog {
    Q_OBJECT
public:
    explicit TFoGriddataExport(QWidget* parent = nullptr);
    TFoBasedView* ExportDataGrid = nullptr;
    // Builds the file content of the grid's rows (and the row count); the
    // cursor is left on its first record.
    QByteArray obsahExportu(int* pocet);
    // Asks for the file name (unless given) and writes it.
    void Exportovat(const QString& soubor = {});
    QString textStavu() const;

private:
    QComboBox* m_typ;
    QComboBox* m_oddelovac;
    QPushButton* m_export;
    QStatusBar* m_status;
};
