#pragma once
// "Aktualizace programu": downloads the program's package from the web,
// checks it and plans its installation (tab "Aktualizace aplikace z webu"),
// or installs a package file the user already has (tab "Aktualizace aplikace
// z tohoto počítače"). When an installation is planned the dialog closes
// with planovanaInstalace() true and the main window ends the program.

#include "service/AktualizaceWeb.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

class TFoStazeniUpgrade : public QDialog, public RozhraniAktualizace {
    Q_OBJECT
public:
    explicit TFoStazeniUpgrade(NastaveniAktualizace nastaveni, QWidget* rodic = nullptr);

    void zahajitStahovani();        // "Zahájit stahování aktualizace"
    void aktualizaceZeSouboru();    // "Aktualizace" of the second tab
    bool planovanaInstalace() const { return m_planovana; }
    qint64 uzStazeno() const { return m_uzStazeno; }

    // RozhraniAktualizace
    void vymazatInformace() override;
    void pridatInformaci(const QString& radek) override;
    void nastavitMaximum(qint64 maximum) override;
    void nastavitPrubeh(qint64 prijato, const QString& popisek, bool hned) override;
    void resetPrubehu() override;

private:
    void dokoncit(KonecAktualizace k);

    NastaveniAktualizace m_nastaveni;
    QTabWidget* m_zalozky;
    QPlainTextEdit* m_informace;
    QProgressBar* m_prubeh;
    QLabel* m_popisek;
    QPushButton* m_stahnout;
    QLineEdit* m_soubor;
    QPushButton* m_aktualizace;
    qint64 m_celkem = 0;
    qint64 m_uzStazeno = 0;
    bool m_planovana = false;
};
