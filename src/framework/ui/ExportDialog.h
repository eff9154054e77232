#pragma once
// "Exportní modul": the rows of a list grid to a CSV, TXT, XML or XLSX file.
// The rows stream from the list's select into the file; a progress window
// with "Storno" shows how far a long export has got, and the window stays
// responsive meanwhile.

#include "framework/ExportDat.h"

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
    // Asks for the file name (unless given) and writes the grid's rows into
    // it; the cursor is left on its first record.
    void Exportovat(const QString& soubor = {});
    QString textStavu() const;
    TypExportu typ() const;
    Oddelovac oddelovac() const;

private:
    QComboBox* m_typ;
    QComboBox* m_oddelovac;
    QPushButton* m_export;
    QStatusBar* m_status;
};
