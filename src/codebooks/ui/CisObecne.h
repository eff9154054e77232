/*
 * Declares the list and editor classes for units, packaging and expedition groups, with one maker
 * per list for the main window. Every editor here accepts all records in KontrolaZaznamu. The unit
 * and expedition-group lists name their name column through PoleNazvu, and the packaging editor
 * also overrides PriVytvoreni.
 */
#pragma once
// Small codebooks of goods: units "Měrné jednotky", packaging
// "Distribuční balení a obaly" and "Expediční skupiny", with their editors.

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

// Forward declarations are enough because the classes hold only pointers to these widgets.
class TKDBEditTarn;
class TDBCheckboxMy;
class TJvDBComboBoxTarn;

class TFoMerneJednotkyEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoMerneJednotkyEdit(QWidget* parent = nullptr);
    TKDBEditTarn *EdKodMj = nullptr, *EdNazevMj = nullptr;

protected:
    // Accepts every record, so units are saved without a field check.
    bool KontrolaZaznamu() override { return true; }
};

class TFoMerneJednotkyView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoMerneJednotkyView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    // Tells the base list that NAZEV_MJ is the unit name column.
    QString PoleNazvu() const override { return QStringLiteral("NAZEV_MJ"); }
};

class TFoObalyEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoObalyEdit(QWidget* parent = nullptr);
    TKDBEditTarn *EdObalNazev = nullptr, *EdObalZkratka = nullptr, *EdObalObjem = nullptr, *EdObalHmotnost = nullptr;
    // CBSkupina is one of two combos here; the source file disables it and never binds it.
    TJvDBComboBoxTarn *CBVychoziUzaver = nullptr, *CBSkupina = nullptr;
    // Three flag checkboxes, each bound to its own column by the constructor.
    TDBCheckboxMy *ChDistrBaleni = nullptr, *ChSledovatKonto = nullptr, *ChUzaverVyzadovan = nullptr;

protected:
    bool KontrolaZaznamu() override { return true; }
    void PriVytvoreni() override;
};

class TFoObalyView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoObalyView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
};

class TFoExpedicniSkupinyEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoExpedicniSkupinyEdit(QWidget* parent = nullptr);
    TKDBEditTarn *EdNazev = nullptr, *EdZkratka = nullptr;

protected:
    bool KontrolaZaznamu() override { return true; }
};

class TFoExpedicniSkupinyView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoExpedicniSkupinyView(QWidget* parent = nullptr);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    // The name column for expedition groups, NAZEV_EXPEDICNI_SKUPINA.
    QString PoleNazvu() const override { return QStringLiteral("NAZEV_EXPEDICNI_SKUPINA"); }
};

// The main window's makers.
QWidget* VytvoritMerneJednotkyView(QWidget* rodic, const QString& modul);
// Same signature as the other makers: a parent widget and a module code.
QWidget* VytvoritObalyView(QWidget* rodic, const QString& modul);
QWidget* VytvoritExpedicniSkupinyView(QWidget* rodic, const QString& modul);
