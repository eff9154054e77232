#pragma once
// Goods: the list "Zboží ", its editor, and choosing goods for a document.

#include "data/Databaze.h"
#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

#include "framework/ui/OvladaceTarn.h"

#include <QPushButton>

// A colour box bound to a colour field (a Windows colour value, red in the
// low byte): a click opens the extended colour dialog and the chosen colour
// goes into the record at once.
class TDBBarvaTarn : public QPushButton, public VazbaPole {
    Q_OBJECT
public:
    explicit TDBBarvaTarn(QWidget* parent = nullptr);
    void nacist() override;
    void zapsat() override {}   // the colour is written when chosen
    void nastavitBarvu(const QVariant& barva);   // null clears

private:
    void vybrat();
    void ukazat(const QVariant& barva);
};

class TFoZboziEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoZboziEdit(QWidget* parent = nullptr);
    TKDBEditTarn *EdKodKarta = nullptr, *EdEan13 = nullptr, *EdRadekA = nullptr, *EdRadekB = nullptr, *EdRadekC = nullptr;
    TKDBEditTarn *EdKodMj = nullptr, *EdCenaMj = nullptr, *EdPrepocetNaLitry = nullptr;
    TJvDBComboBoxTarn* CBDphIndex = nullptr;
    TDBMemoTarn* MemoPopisZbozi = nullptr;
    TKDBEditTarn *EdObvyklyPocetMj = nullptr, *EdPracovniNazev = nullptr, *EdZkratkaZbozi = nullptr, *EdPoradi = nullptr;
    TDBBarvaTarn* BarvaRadekA = nullptr;
    QPushButton* BtnVynulovatBarvuA = nullptr;
    TJvDBComboBoxTarn *CBVychoziObal = nullptr, *CBExpSkupina = nullptr, *CBSlevaIndex = nullptr;

protected:
    bool KontrolaZaznamu() override;
    void PriVytvoreni() override;
};

class TFoZboziView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoZboziView(QWidget* parent = nullptr);

    // Pick mode: "Převzít" chooses, the record commands are refused.
    void NastavitVyber();

public slots:
    void Novy() override;
    void Kopirovat() override;
    void Editovat() override;
    void Smazat() override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    QString PoleNazvu() const override { return QStringLiteral("ID"); }

private:
    bool vyber() const { return ActionEnabled == TCisActionEnabled::AePrevzit; }
    void zakazatPrikazy();
};

// Fills `out` from the current row of a goods list.
void PrevzitZbozi(const TFoBasedView& seznam, TInfoCZbozi& out);

// Lets the user choose goods for a document; the list opens filtered by
// `podminka` with `hledat` in the search box. False when nothing was chosen
// or the user may not view goods.
bool VybratZbozi(TInfoCZbozi& out, const QString& podminka, const QString& hledat, QWidget* rodic = nullptr);

// "Nová karta zboží…" of a document: the goods editor on a new card (the
// goods' new-record right is checked first); true and `out` filled with the
// card as saved.
bool NovaKartaZbozi(TInfoCZbozi& out, QWidget* rodic = nullptr);

// The main window's maker for the command "Zboží pro průvodní doklady a fakturaci".
QWidget* VytvoritZboziView(QWidget* rodic, const QString& modul);
