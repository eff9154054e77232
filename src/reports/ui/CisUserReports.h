#pragma once
// User print templates kept in the database: the list "Uživatelské tiskové
// šablony" and its editor. The template content itself is designed and saved
// by the label modules; here only its name and note are edited.

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

class QLabel;
class TKDBEditTarn;

class TFoCisUserReportEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoCisUserReportEdit(QWidget* parent = nullptr);
    TKDBEditTarn *EdNazevReport = nullptr, *EdPoznamka = nullptr;
    // The status line: "Obsah tiskové šablony je prázdný" on a red mark or
    // "Obsah tiskové šablony je naplněn " on a lime mark.
    QLabel *ZnackaObsahu = nullptr, *LabelObsahu = nullptr;

protected:
    bool KontrolaZaznamu() override { return true; }
    void PoZobrazeni() override;
};

class TFoCisUserReportView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoCisUserReportView(QWidget* parent = nullptr);

public slots:
    // The one-record print: report 54 filtered by the template's ID.
    void NahledTisku() override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    QString PoleNazvu() const override { return QStringLiteral("NAZEV_REPORT"); }
};

// The main window's maker for the command "Uživatelské tiskové šablony".
QWidget* VytvoritUserReportView(QWidget* rodic, const QString& modul);
