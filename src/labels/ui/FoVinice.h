#pragma once
// Vineyards: the list "Seznam vinic" with the focused vineyard's rows below
// it, and the vineyard editor (the name and the grape variety above, the rows
// grid with its footer below), a head-and-rows editor of the framework.

#include "framework/ui/BasedMemEditRadky.h"
#include "framework/ui/BasedViewerDuo.h"

#include <functional>

class QPushButton;
class QTabWidget;

// The vineyard editor "Editace vinice".
class TFoViniceEdit : public TFoBasedMemEditRadky {
    Q_OBJECT
public:
    explicit TFoViniceEdit(QWidget* parent = nullptr);

    QTabWidget* PageHlavicka = nullptr;
    TKDBEditTarn* EdViniceNazev = nullptr;
    // "Odrůda": the variety's number (ID_ODRUDA, what is stored) is chosen
    // from the codebook "Odrůdy" ("..."), or cleared ("X"); its name beside it.
    TKDBEditTarn* EdOdruda = nullptr;
    TKDBEditTarn* EdNazevOdrudy = nullptr;
    QPushButton* BtnVybratOdrudu = nullptr;
    QPushButton* BtnVymazatOdrudu = nullptr;

    // How a variety is chosen (the codebook's list in pick mode); a test may
    // put its own choice here.
    std::function<bool(int& idOdrudy, QString* nazevOdrudy)> vyberOdrudy;

    // Commands (tests drive them directly).
    void VybratOdrudu();
    void VymazatOdrudu();

protected:
    void PoZobrazeni() override;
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
