#pragma once
// The help window: the Czech pages of the HELP folder in a browser with
// "Zpět", "Vpřed" and "Obsah". It opens at the page of the window it was
// called from (by F1 or a "Nápověda" command) and belongs to that window, so
// it can be read while the window stays modal.

#include <QDialog>

class QTextBrowser;
class QAction;

class TFoNapoveda : public QDialog {
    Q_OBJECT
public:
    TFoNapoveda(const QString& slozkaNapovedy, QWidget* parent = nullptr);

    // Shows a page given by its full path, possibly with an "#anchor".
    void ukazat(const QString& cesta);
    // The page shown now: its file name (with the anchor, when any).
    QString stranka() const;
    QTextBrowser* prohlizec() const { return m_prohlizec; }

private:
    QString m_slozka;
    QTextBrowser* m_prohlizec = nullptr;
};

// The help folder of the running program.
QString SlozkaNapovedy();

// Opens (or brings up again) the help window of the window `odkud` belongs
// to, at that window's page. Returns the help window; null when the help is
// not installed (the user is told so).
TFoNapoveda* OtevritNapovedu(QWidget* odkud);

// F1 in any window of the application opens the help of the active window.
void InstalovatKlavesuNapovedy();
