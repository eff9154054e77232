/*
 * Declares four financial codebooks. Each has a list derived from TFoBasedView and an editor
 * derived from TFoBasedMemEdit, and each list has a maker function for the main window. A list
 * gives its SQL through NastavitSqlSeznamu and creates its editor in VytvoritEditor. Editors
 * expose their bound widgets as public pointers that start as null. Of the editors, only the bank
 * account editor declares a record check without an inline body; the other three accept every
 * record.
 */
#pragma once
// Financial codebooks: "Bankovní účty", "Dokladová pravidla",
// "Finanční pohyby" and "Zakázky", with their editors.

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

// Forward declarations are enough because the classes below hold only pointers to these widget
// types.
class TKDBEditTarn;
class TDBEditDateTarn;
class TDBMemoTarn;
class TJvDBComboBoxTarn;

class TFoBankovniUcetEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoBankovniUcetEdit(QWidget* parent = nullptr);
    // Public, so code outside the editor can reach the account fields by name; each stays null
    // until it is assigned.
    TKDBEditTarn *EdZkratkaBu = nullptr, *EdCisloBu = nullptr, *EdKodBu = nullptr, *EdNazevBu = nullptr;
    TKDBEditTarn *EdIban = nullptr, *EdSwift = nullptr;
    // The only date field of the bank account editor.
    TDBEditDateTarn* EdDatumZruseno = nullptr;

protected:
    // A Czech account number passes its check and gets its IBAN when the
    // field is empty; a typed IBAN passes its check digits.
    bool KontrolaZaznamu() override;
};

class TFoBankovniUctyView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoBankovniUctyView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
};

class TFoDokladovaPravidlaEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoDokladovaPravidlaEdit(QWidget* parent = nullptr);
    // Besides the module and digit-count combos, the rule editor has two more combos, one for the
    // bank account and one for the payment method.
    TJvDBComboBoxTarn* CBModul = nullptr;
    TKDBEditTarn *EdNazevPravidla = nullptr, *EdPrefix = nullptr, *EdCislo = nullptr, *EdSufix = nullptr;
    TJvDBComboBoxTarn* CBPocetCifer = nullptr;
    TKDBEditTarn* EdKonstSymbol = nullptr;
    TJvDBComboBoxTarn *CBBankovniUcet = nullptr, *CBZpusobUhrady = nullptr;
    TKDBEditTarn *EdUvodniText = nullptr, *EdSplatnost = nullptr;

protected:
    // Accepts every record, so this check never stops a document rule from being saved.
    bool KontrolaZaznamu() override { return true; }
    // Overridden only by the document rule editor in this header, apart from its record check.
    void PriVytvoreni() override;
};

class TFoDokladovaPravidlaView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoDokladovaPravidlaView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
};

class TFoFinDruhPohybEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoFinDruhPohybEdit(QWidget* parent = nullptr);
    TJvDBComboBoxTarn* CBTyp = nullptr;
    TKDBEditTarn *EdKod = nullptr, *EdText = nullptr;

protected:
    // Accepts every record, so this check never stops a movement kind from being saved.
    bool KontrolaZaznamu() override { return true; }
};

class TFoFinDruhPohView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoFinDruhPohView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
};

class TFoZakazkaEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoZakazkaEdit(QWidget* parent = nullptr);
    TKDBEditTarn* EdNazev = nullptr;
    TDBEditDateTarn *EdZahajena = nullptr, *EdUkoncena = nullptr;
    TDBMemoTarn* MemoPoznamka = nullptr;
    TJvDBComboBoxTarn *CBKlient = nullptr, *CBPracovnik = nullptr;

protected:
    // Accepts every record, so a job is saved even with dates or client left empty.
    bool KontrolaZaznamu() override { return true; }
};

class TFoZakazkyView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoZakazkyView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
};

// The main window's makers.
QWidget* VytvoritBankovniUctyView(QWidget* rodic, const QString& modul);
// Like the bank account maker above it, each maker takes the parent widget and the module code for
// its list.
QWidget* VytvoritDokladovaPravidlaView(QWidget* rodic, const QString& modul);
QWidget* VytvoritFinDruhPohView(QWidget* rodic, const QString& modul);
QWidget* VytvoritZakazkyView(QWidget* rodic, const QString& modul);
