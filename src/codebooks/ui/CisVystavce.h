#pragma once
// Issuers: the list "Vystavci" and its editor.

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

class TFoCisVystavceEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoCisVystavceEdit(QWidget* parent = nullptr);

protected:
    bool KontrolaZaznamu() override { return true; }
};

class TFoCisVystavceView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoCisVystavceView(QWidget* parent = nullptr);

public slots:
    void Smazat() override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
};

// The main window's maker for the command "Výstavci".
QWidget* VytvoritVystavceView(QWidget* rodic, const QString& modul);
