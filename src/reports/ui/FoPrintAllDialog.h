#pragma once
// "Tisk sestav": the catalogue of one report group as a tree; "Náhled tisku"
// prints the chosen report over the rows the calling list shows. Beside it
// the print entry points the lists call and the runner the program prints
// through.

#include "reports/TiskSestav.h"

#include <QDialog>

#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Children by object name: TreeSestavy, MemoPopis, BtnNahledTisku, BtnZavrit.
class TFoPrintAllDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFoPrintAllDialog(QWidget* rodic = nullptr);

    // The tree of a group: one root captioned with the group's name, one
    // child per catalogue entry.
    void VyplnitUdajeProVts(const rInfoPrintSkupinaReport& skupina);

    short AktualniSkupina = 0;
    QString SQLWhere;   // the calling list's where clause

    // The report of the current child, nullptr on the root.
    const rInfoPrintReport* vybranaSestava() const;
    // Icon number of an item (root 15 expanded / 14 collapsed, child 1 for a
    // favourite, else its ImageIndex).
    static int cisloIkony(const QTreeWidgetItem* polozka);

public slots:
    // Prints the current child's report with SQLWhere as the filter.
    void NahledTisku();

private:
    void poZmeneVyberu();

    QTreeWidget* m_strom;
    QPlainTextEdit* m_popis;
    QPushButton* m_nahled;
    std::vector<rInfoPrintReport> m_zaznamy;
};

// The one selection dialog of the program, created on first use and reused.
TFoPrintAllDialog& FoPrintAllDialog();

// The runner every print of the program goes through: the preview window,
// printer and template editor, or what a test installs.
sestavy::SpoustecSestavy& SpoustecProgramu();
// Installs a runner (not owned); nullptr restores the program's own.
void NastavSpoustecProgramu(sestavy::SpoustecSestavy* spoustec);

// The print context of the running program over SpoustecProgramu().
KontextTisku KontextTiskuProgramu();

// "Výběr náhledu" of a list: fills the dialog with the group, gives it the
// list's where clause and shows it modally over the list `rodic` (without
// one, over the window the user works in).
void ZobrazitVyberSestav(short skupina, const QString& sqlWhere, QWidget* rodic = nullptr);
// The one-record print of a list: report idReport over the record with that
// ID (" WHERE ID =<id> "), or "Není žádný záznam k tisku" when id is null;
// the preview opens over `rodic`. Returns whether it printed.
bool TiskJednohoZaznamu(int idReport, const QVariant& id, QWidget* rodic = nullptr);

// Gives the text window's "Tisk" its print: the text as the report "Hlášení".
void InstalovatTiskHlaseni();

// Gives the lists their printing (framework/TiskSeznamu.h): the selection
// dialog and the one-record print above.
void InstalovatTiskSeznamu();
