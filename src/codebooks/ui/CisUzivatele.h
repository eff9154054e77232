#pragma once
// Users: the list "Uživatelé" and the user editor with its password handling.

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TKDBEditTarn;
class TKEditTarn;
class TJvDBComboBoxTarn;

// Refusal of a change of the logged-in user's own role.
inline constexpr const char* kTextVlastniRole =
    "Svou vlastní roli nemůžete změnit. Roli vašeho účtu může změnit jiný uživatel s oprávněním ke správě uživatelů.";

class TFoCisUzivateleEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoCisUzivateleEdit(QWidget* parent = nullptr);

    // True while the password box holds a typed password (hashed on saving),
    // false while it holds the stored hash.
    bool HashovatHeslo = false;

    QTabWidget* PageControl = nullptr;
    TKDBEditTarn* EdJmeno = nullptr;
    TKDBEditTarn* EdLogin = nullptr;
    TKEditTarn* EdHeslo = nullptr;   // unbound: Enter confirms the typed password into the record
    QLabel* LbHeslo = nullptr;
    TJvDBComboBoxTarn* CbRole = nullptr;
    QPushButton* BtnZmenitHeslo = nullptr;

    void ZmenitHeslo();

protected:
    void PriVytvoreni() override;
    void PoZobrazeni() override;
    bool KontrolaPredUlozenim() override;
    bool KontrolaZaznamu() override;
    bool ZapsatZaznam() override;

private:
    void potvrditHeslo();
    void povolitHeslo(bool povolit);
    // The record is the logged-in user's own.
    bool JeVlastniZaznam() const;
    QVariant m_nactenaRole;   // the role the record was shown with
};

class TFoUzivateleView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoUzivateleView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
};

// The main window's maker for the command "Uživatelé".
QWidget* VytvoritUzivateleView(QWidget* rodic, const QString& modul);
