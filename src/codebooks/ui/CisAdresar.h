#pragma once
// The address book: partners above and the selected partner's delivery
// places below ("Adresář" of the main window), the one-grid partner list that
// other modules open in pick mode, the partner editor with the ARES lookup and
// the delivery-place editor.

#include "data/Databaze.h"
#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewerDuo.h"

#include <QUrl>

class QPushButton;
class TJvDBComboBoxTarn;
class TKDBEditTarn;

// Help topic of the address book's lists.
inline constexpr int kNapovedaAdresar = 133;

// Partner editor "Úprava záznamu".
class TFoAdresarEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoAdresarEdit(QWidget* parent = nullptr);

    TKDBEditTarn* EdIc = nullptr;
    TKDBEditTarn* EdDic = nullptr;
    TKDBEditTarn* EdObchodniJmeno = nullptr;
    TKDBEditTarn* EdUlice = nullptr;
    TKDBEditTarn* EdObec = nullptr;
    TKDBEditTarn* EdPsc = nullptr;
    TKDBEditTarn* EdEmailMain = nullptr;
    TKDBEditTarn* EdMaterskaFirma = nullptr;
    QPushButton* BtnPrehodit = nullptr;
    QAction* ActAres = nullptr;

    // "<>": the words of the business name in reverse order.
    void PrehoditSlova();
    // "Ares": the ARES dialog with the record's IČO and address; "yes" takes
    // the IČO, name, street, town and PSČ over.
    void Ares();

protected:
    bool KontrolaZaznamu() override { return true; }
};

// Delivery-place editor "Úprava adresáře".
class TFoAdresarRowsEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoAdresarRowsEdit(QWidget* parent = nullptr);

    TJvDBComboBoxTarn* CbTypZaznam = nullptr;
    TKDBEditTarn* EdObchodniJmenoOm = nullptr;
    TKDBEditTarn* EdUliceOm = nullptr;
    TKDBEditTarn* EdObecOm = nullptr;
    TKDBEditTarn* EdPscOm = nullptr;
    TKDBEditTarn* EdCisloOdberneMisto = nullptr;
    TJvDBComboBoxTarn* CbTrasa1 = nullptr;
    TJvDBComboBoxTarn* CbTrasa2 = nullptr;
    TKDBEditTarn* EdPoradiVZavozu = nullptr;
    TJvDBComboBoxTarn* CbVychoziUzaver = nullptr;
    TKDBEditTarn* EdGps = nullptr;
    TKDBEditTarn* EdCasoveUdaje = nullptr;
    TKDBEditTarn* EdEmail = nullptr;
    TKDBEditTarn* EdWeb = nullptr;
    TKDBEditTarn* EdTelefon1 = nullptr;
    TKDBEditTarn* EdOdberneMistoInfo = nullptr;
    QPushButton* BtnPrehodit = nullptr;
    QPushButton* BtnMapa = nullptr;
    QAction* ActDoplnitZVrchniCasti = nullptr;

    // "<>" on the delivery place's name.
    void PrehoditSlova();
    // "Doplnit z vrchní časti": name, street, town and PSČ of the partner.
    void DoplnitZVrchniCasti();
    // "F": the map service's search for the GPS text.
    void HledatNaMape();
    QUrl AdresaMapy() const;

protected:
    bool KontrolaZaznamu() override { return true; }
    void PriVytvoreni() override;
    void PoZobrazeni() override;
};

// "Adresář" of the main window: partners above, their delivery places below.
class TFoAdresarDuoView : public TFoBasedViewDuo {
    Q_OBJECT
public:
    explicit TFoAdresarDuoView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    void VytvoritEditorDetailu() override;
};

// "Adresář" as a one-grid partner list (pick mode for other modules).
class TFoAdresarView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoAdresarView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
};

// The main window's maker for the command "Adresář".
QWidget* VytvoritAdresarView(QWidget* rodic, const QString& modul);

// Choosing a partner for a document: the partner list in pick mode, filtered
// by `podminka` when it is not empty. True (and `adresa` filled: ID, name,
// street, town, PSČ, state, IČO, DIČ, e-mail) when a partner was chosen.
// Without the right to view the address book shows the refusal and gives false.
bool VybratPartnera(QWidget* rodic, TInfoAdresar& adresa, const QString& podminka = {});
