#pragma once
// Warehouses: the list "Sklady" and its editor.

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

class TKDBEditTarn;

class TFoCisSkladyEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoCisSkladyEdit(QWidget* parent = nullptr);
    TKDBEditTarn* EdNazevSklad = nullptr;

protected:
    bool KontrolaZaznamu() override { return true; }
};

class TFoCisSkladyView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoCisSkladyView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
};

// The main window's maker for the command "Sklady".
QWidget* VytvoritSkladyView(QWidget* rodic, const QString& modul);
