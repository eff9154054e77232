#pragma once
// The report preview: the laid-out pages one at a time with zoom and page
// navigation; printing through the print dialog and export to PDF.

#include "reports/engine/Rozvrzeni.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace sestavy {

class NahledSestavy : public QDialog {
    Q_OBJECT
public:
    // Lays the report out at once (throws ChybaSablony or fb::ChybaDatabaze).
    explicit NahledSestavy(Sestava& sestava, QWidget* rodic = nullptr);

    int pocetStran() const { return int(m_vystup.stranky.size()); }
    int stranka() const { return m_stranka; }   // 0-based
    void prejitNa(int stranka);
    int zoom() const { return m_zoom; }          // percent
    void nastavitZoom(int procent);

    // The commands behind the buttons, without their dialogs. tisknoutNa
    // prints what the printer's settings choose (all pages, a page range or
    // the page shown; its copies).
    void exportovatDo(const QString& cesta);
    void tisknoutNa(QPrinter& tiskarna);
    // The printer as the print dialog starts: the report's name, copies and
    // printer (when the system has it).
    void pripravitTiskarnu(QPrinter& tiskarna) const;

signals:
    // The report went to a printer: that many copies of pages holding
    // `radku` master data rows (a label sheet: the labels printed).
    void vytisknuto(int kopie, int radku);

private:
    void tisk();
    void exportPdf();
    void obnovit();

    Sestava& m_sestava;
    Vystup m_vystup;
    int m_stranka = 0;
    int m_zoom = 100;
    QToolButton* m_prvni;
    QToolButton* m_predchozi;
    QToolButton* m_dalsi;
    QToolButton* m_posledni;
    QComboBox* m_zoomVolba;
    QLabel* m_cisloStrany;
    QLabel* m_obraz;
    QScrollArea* m_plocha;
};

} // namespace sestavy
