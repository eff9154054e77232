#pragma once
// The login dialog. It checks the typed name and password through the core
// check, counts failed attempts (the third one ends the dialog) and can
// remember the login in login.info beside the program. Only a successful
// login writes the tick (param.ini) and login.info.
//
// Controls by object name: EdLoginName, EdHeslo, BtPrihlasit, BtStorno,
// CbPamatovat, StatusBar (its one panel: LbPanel).

#include "session/IniSoubor.h"
#include "session/Prihlaseni.h"

#include <QDialog>

class Databaze;
class Slozky;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TFoLoginUser : public QDialog {
    Q_OBJECT
public:
    TFoLoginUser(const Databaze& db, const Slozky& slozky, QWidget* parent = nullptr);

    // Failed attempts so far.
    short PocetPokusu = 0;
    // -1 while open, 1 logged in, 2 attempts exhausted, 3 cancelled.
    short NavratovyKodPrihlaseni = -1;

    // The record left by the last check (zeroed before the first one).
    const T_UserInfo& uzivatel() const { return m_uzivatel; }
    // The password edit holds the placeholder of a remembered login.
    bool hesloZPameti() const { return m_hesloZPameti; }

public slots:
    void Prihlasit();
    void Storno();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;   // Esc is a close request like the window's own button

private:
    void Aktivace();
    void zapomenoutHeslo();
    void aktualizovatTlacitko();
    void zapsatLoginSoubor();

    const Databaze& m_db;
    IniSoubor m_paramIni;
    NastaveniPrihlaseni m_nastaveni;
    QString m_souborLogin;
    T_UserInfo m_uzivatel;
    QString m_zapamatovanyHash;
    bool m_hesloZPameti = false;
    bool m_aktivovano = false;

    QLineEdit* m_edJmeno;
    QLineEdit* m_edHeslo;
    QPushButton* m_btPrihlasit;
    QPushButton* m_btStorno;
    QCheckBox* m_cbPamatovat;
    QStatusBar* m_statusBar;
    QLabel* m_panel;
};

// Shows the login dialog modally and frees it. Returns 1 (logged in),
// 2 (attempts exhausted) or 3 (cancelled); `uzivatel` receives the record of
// the last check, which is the current user after 1.
short PrihlasUzivatele(const Databaze& db, const Slozky& slozky, T_UserInfo& uzivatel, QWidget* parent = nullptr);
