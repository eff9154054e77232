#pragma once
// Vineyards: the list "Seznam vinic" with the focused vineyard's rows below
// it, and the vineyard editor (the name and the grape variety above, the rows
// grid with its footer below), a head-and-rows editor of the framework.

#include "framework/ui/BasedMemEditRadky.h"
#include "framework/ui/BasedViewerDuo.h"

class QTabWidget;

// The vineyard editor "Editace vinice".
class TFoViniceEdit : public TFoBasedMemEditRadky {
    Q_OBJECT
public:
    explicit TFoViniceEdit(QWidget* parent = nullptr);

    QTabWidget* PageHlavicka = nullptr;
    TKDBEditTarn* EdViniceNazev = nullptr;
    TKDBEditTarn* EdOdruda = nullptr;

protected:
    QString SqlRadku() const override;
    bool KontrolaZaznamu() override { return true; }
    void UlozitDoklad() override;
};

// "Seznam vinic": vineyards above, the focused vineyard's rows below.
class TFoViniceView : public TFoBasedViewDuo {
    Q_OBJECT
public:
    explicit TFoViniceView(QWidget* parent = nullptr);

    // "Náhled tisku": the vineyard overview of the focused vineyard;
    // "Výběr náhledu": the vineyard reports over the list's filter.
    void NahledTisku() override;
    void Editovat() override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    void VytvoritEditorDetailu() override {}
};

// The main window's maker for the command "Seznam vinic".
QWidget* VytvoritViniceView(QWidget* rodic, const QString& modul);
