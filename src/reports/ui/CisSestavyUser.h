#pragma once
// SQL reports: the list "Uživatelské sestavy" and its editor "Úprava
// uživatelského reportu". A report pairs a template file of the Reports
// folder with a query of the user's own, printed over "TiskZdroj".

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

class TDBMemoTarn;
class TKDBEditTarn;

class TFoCisSestavyUserEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoCisSestavyUserEdit(QWidget* parent = nullptr);
    TKDBEditTarn *EdReportName = nullptr, *EdReportFilename = nullptr;
    TDBMemoTarn *MemoSqlSelect = nullptr, *MemoSqlWhere = nullptr, *MemoSqlGroup = nullptr, *MemoSqlOrder = nullptr;

protected:
    bool KontrolaZaznamu() override { return true; }
};

class TFoCisSestavyUserView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoCisSestavyUserView(QWidget* parent = nullptr);

public slots:
    // Prints the current SQL report.
    void NahledTisku() override;
    // Not open to users yet: a message only.
    void VyberNahledu() override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    QString PoleNazvu() const override { return QStringLiteral("REPORT_NAME"); }
};

// The main window's maker for the command "Sql Report".
QWidget* VytvoritSestavyUserView(QWidget* rodic, const QString& modul);
