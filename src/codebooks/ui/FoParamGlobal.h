#pragma once
// The firm's parameters: the editor "Úprava parametrů" over PARAM_GLOBAL
// record 1. Whenever it closes, saved or not, the global parameters are
// loaded again so that the rest of the program sees the change at once. The
// list of default invoice forms marks those that print nothing.

#include "framework/ui/BasedMemEdit.h"

#include <utility>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TKDBEditTarn;
class TJvDBComboBoxTarn;

class TFoParamGlobalEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoParamGlobalEdit(QWidget* parent = nullptr);

    // Loads record 1 into the memory record.
    void NacistParametry();

    // The firm's identity, shown read-only; "Identifikace firmy…" opens its window.
    QLineEdit *EdObchodniJmeno = nullptr, *EdIco = nullptr, *EdDic = nullptr;
    QCheckBox* CbPlatceDph = nullptr;
    QPushButton* BtnIdentifikaceFirmy = nullptr;
    QTabWidget* Zalozky = nullptr;
    TKDBEditTarn *EdUlice = nullptr, *EdObec = nullptr, *EdPsc = nullptr, *EdStat = nullptr;
    TKDBEditTarn *EdTelefon = nullptr, *EdEmail = nullptr, *EdWeb = nullptr, *EdKontaktOsoba = nullptr;
    TKDBEditTarn *EdRejstrikInfo = nullptr, *EdSzr = nullptr, *EdLogin = nullptr, *EdHeslo = nullptr;
    TKDBEditTarn *EdDphZakladni = nullptr, *EdDphSnizena1 = nullptr, *EdDphSnizena2 = nullptr;
    TJvDBComboBoxTarn* CBVychoziReport = nullptr;
    TKDBEditTarn *EdCestaLogo1 = nullptr, *EdCestaLogo2 = nullptr, *EdCestaRazitko = nullptr, *EdVystavil = nullptr;
    // The logged-in user's own choice (PARAM_USER): the cash book and the
    // dispatch journal in the menu and the navigation bar. Saved with the
    // parameters, shown at once.
    QCheckBox *CbZobrazitPokladniKnihu = nullptr, *CbZobrazitExpedicniDenik = nullptr;

    // The report names of the default-invoice choice and their stored numbers.
    static QStringList NazvySestav();
    static QStringList CislaSestav();

    void done(int r) override;

    // "Identifikace firmy…": the identity window over the stored identity; it
    // saves only its own values. After its save the memory record takes what
    // it saved (and the record's new stamp when nobody else changed the
    // record meanwhile); the address fields it changed show the saved value,
    // the rest of the typing here stays for this editor's save.
    void OtevritIdentituFirmy();

protected:
    bool KontrolaZaznamu() override { return true; }
    void PoZobrazeni() override;
    // The parameters and, when a tick changed, the user's row in one transaction.
    bool ZapsatZaznam() override;

public:
    bool ZaznamZmenen() override;

protected:

private:
    void vybratSoubor(TKDBEditTarn* edit);
    bool m_nactenaPokladna = false, m_nactenyDenik = false;
    void ukazatIdentitu();
};

// The main window's maker for the command "Parametry".
QWidget* VytvoritParametry(QWidget* rodic, const QString& modul);
