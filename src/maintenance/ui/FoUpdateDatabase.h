#pragma once
// The window of the structure transfer: two progress bars (tables, rows of
// the current table), the log, an error label, "Konec" and a status bar. The
// transfer starts by itself 300 ms after the window is shown, after the
// program's own connection is closed; the window closes itself 5 s after a
// clean transfer. After a failure (a database error or a swap that did not
// complete) the error label and the log stay until the user presses "Konec".

#include "maintenance/PrevodStruktury.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;

class TFoUpdateDatabase : public QDialog, private RozhraniPrevodu {
    Q_OBJECT
public:
    // slozkaProgramu: where prevod.ini is written; zavritSpojeni closes the
    // program's own connection before the transfer touches the files.
    TFoUpdateDatabase(std::unique_ptr<PrevodStruktury> prevod, QString slozkaProgramu,
                      std::function<void()> zavritSpojeni, QWidget* parent = nullptr);
    ~TFoUpdateDatabase() override;

    PrevodStruktury& prevod() { return *m_prevod; }
    // The converted database took the old one's name.
    bool prevedeno() const { return m_prevedeno; }
    // Milliseconds until the window closes itself after the transfer.
    int cekaniNaZavreni = 5000;

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void spustit();
    void log(const QString& radek) override;
    void stavovyRadek(const QString& text) override;
    void prubehTabulek(int pozice, int maximum) override;
    void prubehRadku(qint64 pozice, qint64 maximum) override;
    void prekreslit(bool hned);

    std::unique_ptr<PrevodStruktury> m_prevod;
    QString m_slozkaProgramu;
    std::function<void()> m_zavritSpojeni;
    QProgressBar* m_tabulky;
    QProgressBar* m_radky;
    QPlainTextEdit* m_log;
    QLabel* m_chyba;
    QPushButton* m_konec;
    QStatusBar* m_stav;
    QTimer* m_zavreni;   // closes the window after a clean transfer
    QElapsedTimer m_posledniPrekresleni;
    bool m_bezi = false;
    bool m_prevedeno = false;
};
