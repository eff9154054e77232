#pragma once
// The firm's parameters: the editor "Úprava parametrů" over PARAM_GLOBAL
// record 1. Whenever it closes, saved or not, the global parameters are
// loaded again so that the rest of the program sees the change at once.

#include "framework/ui/BasedMemEdit.h"

#include <utility>

class QLineEdit;
class QTabWidget;
class TKDBEditTarn;
class TJvDBComboBoxTarn;

class TFoParamGlobalEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoParamGlobalEdit(QWidget* parent = nullptr);

    // Loads record 1 into the memory record.
    void NacistParametry();

    QLineEdit *EdObchodniJmeno = nullptr, *EdIco = nullptr;   // read-only
    QTabWidget* Zalozky = nullptr;
    TKDBEditTarn *EdUlice = nullptr, *EdObec = nullptr, *EdPsc = nullptr, *EdStat = nullptr;
    TKDBEditTarn *EdTelefon = nullptr, *EdEmail = nullptr, *EdWeb = nullptr, *EdKontaktOsoba = nullptr;
    TKDBEditTarn *EdRejstrikInfo = nullptr, *EdSzr = nullptr, *EdLogin = nullptr, *EdHeslo = nullptr;
    TKDBEditTarn *EdDphZakladni = nullptr, *EdDphSnizena1 = nullptr, *EdDphSnizena2 = nullptr;
    TJvDBComboBoxTarn* CBVychoziReport = nullptr;
    TKDBEditTarn *EdCestaLogo1 = nullptr, *EdCestaLogo2 = nullptr, *EdCestaRazitko = nullptr, *EdVystavil = nullptr;

    // The report names of the default-invoice choice and their stored numbers.
    static QStringList NazvySestav();
    static QStringList CislaSestav();

    void done(int r) override;

protected:
    bool KontrolaZaznamu() override { return true; }
    void PoZobrazeni() override;

private:
    void vybratSoubor(TKDBEditTarn* edit);
};

// The main window's maker for the command "Parametry".
QWidget* VytvoritParametry(QWidget* rodic, const QString& modul);
