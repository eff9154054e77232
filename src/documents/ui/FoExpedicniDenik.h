#pragma once
// The dispatch journal "Expediční deník": which dispatch article went out in
// which period, with up to three lines of the goods name and a note; the
// editor "Úprava expedičního deníku". "Náhled tisku" prints the journal as
// the list shows it (its filter).

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

class TKDBEditTarn;
class TDBEditDateTarn;
class TJvDBComboBoxTarn;

// The journal's report.
inline constexpr int kSestavaExpedicniDenik = 521;

class TFoExpedicniDenikEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoExpedicniDenikEdit(QWidget* parent = nullptr);
    TJvDBComboBoxTarn* CBArtikl = nullptr;
    TKDBEditTarn *EdRadekA = nullptr, *EdRadekB = nullptr, *EdRadekC = nullptr;
    TDBEditDateTarn *EdDatumOd = nullptr, *EdDatumDo = nullptr;
    TKDBEditTarn* EdPoznamka = nullptr;

protected:
    void PriVytvoreni() override;
    bool KontrolaZaznamu() override { return true; }
};

class TFoExpedicniDenikView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoExpedicniDenikView(QWidget* parent = nullptr);

public slots:
    void NahledTisku() override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
};

// The main window's maker.
QWidget* VytvoritExpedicniDenikView(QWidget* rodic, const QString& modul);
