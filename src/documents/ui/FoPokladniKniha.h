#pragma once
// The cash book "Pokladní kniha": the list of cash movements with the cash in
// hand after each of them, and the editor "Úprava pokladní knihy". An expense
// that would leave less than nothing in the till on its date is saved only
// when the user says so. "Náhled tisku" prints the whole list (its filter)
// as the cash book report.

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

class TKDBEditTarn;
class TDBEditDateTarn;
class TDBComboTextTarn;
class TJvDBComboBoxTarn;

// The cash book's report.
inline constexpr int kSestavaPokladniKniha = 501;

class TFoPokladniKnihaEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoPokladniKnihaEdit(QWidget* parent = nullptr);
    TDBEditDateTarn* EdDatum = nullptr;
    TJvDBComboBoxTarn* CBDruhOperace = nullptr;
    TKDBEditTarn *EdText = nullptr, *EdCisloDokladu = nullptr, *EdCastka = nullptr;
    TDBComboTextTarn* CBCisloFaktury = nullptr;

protected:
    void PriVytvoreni() override;
    void NastavNovyZaznam() override;
    // The invoice number without surrounding blanks; an expense that takes
    // the cash in hand below zero on its date asks first.
    bool KontrolaZaznamu() override;
};

class TFoPokladniKnihaView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoPokladniKnihaView(QWidget* parent = nullptr);

public slots:
    void NahledTisku() override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    // Amounts and the balance show as money ("1 234.50"), whatever layout the user keeps.
    void PoSestaveniSloupcu() override;
};

// The main window's maker.
QWidget* VytvoritPokladniKnihaView(QWidget* rodic, const QString& modul);
