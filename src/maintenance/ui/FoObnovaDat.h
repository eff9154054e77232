#pragma once
// "Obnova dat z archivu": the user picks a backup of the database's own
// structure version (the archive folder's backups are listed, another file
// can be chosen with the same filter) and restores it.

#include "maintenance/ZalohaDat.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class TDM1;

class TfoObnovaDat : public QDialog {
    Q_OBJECT
public:
    explicit TfoObnovaDat(TDM1& dm, QWidget* rodic = nullptr);

    // The file chooser's filter, e.g. "Záloha dat (KB19*.fbk)".
    const QString& filtr() const { return m_filtr; }
    const QString& cilObnovy() const { return m_cil; }
    // Whether the last restore of this dialog succeeded.
    bool obnovaProvedena() const { return m_provedena; }

private:
    void nacistSeznam();
    void vybratSoubor();
    void aktualizovat();
    void obnovit();

    TDM1& m_dm;
    int m_verze = 0;
    QString m_filtr, m_cil;
    bool m_provedena = false;
    QListWidget* m_seznam;
    QLineEdit* m_soubor;
    QCheckBox* m_zalohaPred;
    QPushButton* m_obnovit;
};

// The window shown while a backup runs: the service's current line or the
// amount of data written.
class TFoPrubehZalohy : public QDialog {
    Q_OBJECT
public:
    explicit TFoPrubehZalohy(QWidget* rodic = nullptr, const QString& popis = {});
    void prubeh(const QString& radek, qint64 bajty);

private:
    QLabel* m_radek;
};

// The progress window of a backup or a verification: it appears with the
// first report and goes with zavrit() (or with this object).
class PrubehSOknem {
public:
    explicit PrubehSOknem(QWidget* rodic, QString popis = {}) : m_rodic(rodic), m_popis(std::move(popis)) {}
    PrubehZalohy funkce();
    void zavrit() { m_okno.reset(); }

private:
    QWidget* m_rodic;
    QString m_popis;
    std::unique_ptr<TFoPrubehZalohy> m_okno;
};
