#pragma once
// The report preview: the laid-out pages one at a time with zoom and page
// navigation; printing through the print dialog; export to PDF and the office
// formats (and a quick export to the format used last); find with the hit
// marked on its page; the outline of the report's groups; page setup that
// lays the report out again; a prepared report saved to and opened from a
// file of the program's own; the template opened in the designer when the
// report allows it.

#include "reports/engine/ExportSestavy.h"
#include "reports/engine/PripravenaSestava.h"
#include "reports/engine/Rozvrzeni.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QToolButton;
class QTreeWidget;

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
    const Vystup& vystup() const { return m_vystup; }

    // The commands behind the buttons, without their dialogs. tisknoutNa
    // prints what the printer's settings choose (all pages, a page range or
    // the page shown; its copies).
    void exportovatDo(const QString& cesta);
    void exportovatDo(FormatExportu format, const QString& cesta);
    void tisknoutNa(QPrinter& tiskarna);
    // The printer as the print dialog starts: the report's name, copies and
    // printer (when the system has it).
    void pripravitTiskarnu(QPrinter& tiskarna) const;

    // Find: the hits of the text; dalsi/predchozi move to the next hit and
    // show its page with the hit marked. Returns the hit's index or -1.
    int najit(const QString& text, bool dopredu = true);
    const QVector<NalezTextu>& nalezy() const { return m_nalezy; }
    int aktualniNalez() const { return m_nalez; }

    // Page setup: the report laid out again on that paper (a prepared report
    // opened from a file has no data to do it). Throws ChybaSablony.
    void nastavitStranku(const NastaveniStranky& nastaveni);
    // A prepared report: the pages as they are, or those of the file.
    void ulozitPripravenou(const QString& cesta) const;
    void otevritPripravenou(const QString& cesta);

    // Edit from the preview: called with the preview's report; the pages are
    // laid out again afterwards.
    void nastavitUpravu(std::function<void()> upravit);

signals:
    // The report went to a printer: that many copies of pages holding
    // `radku` master data rows (a label sheet: the labels printed).
    void vytisknuto(int kopie, int radku);

private:
    void tisk();
    void exportPdf();
    void exportDialog(FormatExportu format);
    void rychlyExport();
    void vzhledStranky();
    void ulozitDialog();
    void otevritDialog();
    void upravit();
    void rozvrhnoutZnovu();
    void naplnitOsnovu();
    void obnovit();
    void obnovitPrikazy();

    Sestava& m_sestava;
    Vystup m_vystup;
    bool m_pripravena = false;   // pages opened from a file: no data behind them
    int m_stranka = 0;
    int m_zoom = 100;
    QVector<NalezTextu> m_nalezy;
    QString m_hledany;
    int m_nalez = -1;
    std::function<void()> m_upravit;
    QToolButton* m_prvni;
    QToolButton* m_predchozi;
    QToolButton* m_dalsi;
    QToolButton* m_posledni;
    QToolButton* m_rychly;
    QToolButton* m_vzhled;
    QToolButton* m_upravitT;
    QToolButton* m_osnovaT;
    QComboBox* m_zoomVolba;
    QLabel* m_cisloStrany;
    QLabel* m_obraz;
    QLabel* m_stavHledani;
    QLineEdit* m_hledat;
    QScrollArea* m_plocha;
    QTreeWidget* m_osnova;
};

} // namespace sestavy
