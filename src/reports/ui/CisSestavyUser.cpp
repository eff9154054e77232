/*
 * Builds the list window of SQL reports over the table C_SEZNAM_SESTAV_USER, and the editor form
 * that opens from it with one field for each column. The view creates the editor on first need and
 * passes it the view's module name. Printing loads the current row's report by its ID and runs it
 * with the program's print context under a wait cursor. The preview-choice command only shows a
 * message.
 */
#include "CisSestavyUser.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "framework/ui/OvladaceTarn.h"
#include "reports/UzivatelskeSestavy.h"
#include "reports/ui/FoPrintAllDialog.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>

namespace {

// Makes the memo for one SQL clause at a fixed height of 90 and at least 520 wide, so the four
// clauses stack in the form at the same size as the two single-line fields.
TDBMemoTarn* novePametove(QWidget* rodic, const char* jmeno)
{
    auto* m = new TDBMemoTarn(rodic);
    m->setObjectName(QLatin1String(jmeno));
    m->setMinimumWidth(520);
    m->setFixedHeight(90);
    return m;
}

} // namespace

// The fields go in form order: name, file name, then the SELECT, WHERE, GROUP BY and ORDER BY
// clauses, each bound by svazat to its column; dokoncitVytvoreni is the last call, once every
// field exists.
TFoCisSestavyUserEdit::TFoCisSestavyUserEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoCisSestavyUserEdit"), QStringLiteral("C_SEZNAM_SESTAV_USER"))
{
    setWindowTitle(QStringLiteral("Úprava uživatelského reportu"));
    auto* f = new QFormLayout(plocha());
    f->setContentsMargins(16, 16, 16, 16);
    EdReportName = new TKDBEditTarn(plocha());
    EdReportName->setObjectName(QStringLiteral("EdReportName"));
    EdReportName->KeyLikeTab = keyEnter;
    EdReportName->setMinimumWidth(520);
    svazat(EdReportName, QStringLiteral("REPORT_NAME"));
    f->addRow(QStringLiteral("Jméno  "), EdReportName);
    EdReportFilename = new TKDBEditTarn(plocha());
    EdReportFilename->setObjectName(QStringLiteral("EdReportFilename"));
    EdReportFilename->KeyLikeTab = keyEnter;
    EdReportFilename->setMinimumWidth(520);
    svazat(EdReportFilename, QStringLiteral("REPORT_FILENAME"));
    f->addRow(QStringLiteral("Název reportu"), EdReportFilename);
    MemoSqlSelect = novePametove(plocha(), "MemoSqlSelect");
    svazat(MemoSqlSelect, QStringLiteral("SQL_TEXT_SELECT"));
    f->addRow(QStringLiteral("SQL Select"), MemoSqlSelect);
    MemoSqlWhere = novePametove(plocha(), "MemoSqlWhere");
    svazat(MemoSqlWhere, QStringLiteral("SQL_TEXT_WHERE"));
    f->addRow(QStringLiteral("SQL Where"), MemoSqlWhere);
    MemoSqlGroup = novePametove(plocha(), "MemoSqlGroup");
    svazat(MemoSqlGroup, QStringLiteral("SQL_TEXT_GROUPBY"));
    f->addRow(QStringLiteral("SQL Group"), MemoSqlGroup);
    MemoSqlOrder = novePametove(plocha(), "MemoSqlOrder");
    svazat(MemoSqlOrder, QStringLiteral("SQL_TEXT_ORDERBY"));
    f->addRow(QStringLiteral("SQL Order"), MemoSqlOrder);
    dokoncitVytvoreni();
}

TFoCisSestavyUserView::TFoCisSestavyUserView(QWidget* parent)
    : TFoBasedView(parent, QStringLiteral("FoCisSestavyUserView"))
{
    setWindowTitle(QStringLiteral("Uživatelské sestavy"));
    IdxSkupinaReportu = 2;
    // Both preview commands are shown and enabled before inicializovat runs.
    for (const char* a : {"ActPreviewAll", "ActPreviewOne"}) {
        akce(QLatin1String(a))->setVisible(true);
        akce(QLatin1String(a))->setEnabled(true);
    }
    inicializovat();
}

void TFoCisSestavyUserView::NastavitSqlSeznamu()
{
    // Ordered by name and then by ID, so reports with equal names keep a fixed order.
    NastavitZakladniSql(QStringLiteral("VIEW_C_SEZNAM_SESTAV_USER"), QStringLiteral("C_SEZNAM_SESTAV_USER"),
                        QStringLiteral("ORDER BY REPORT_NAME,ID"));
}

void TFoCisSestavyUserView::VytvoritEditor()
{
    // The editor is created once and reused; the module name is copied on every call, so it
    // follows FormModulCodeNameView even when that changes after creation.
    if (!EditMemForm) EditMemForm = new TFoCisSestavyUserEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoCisSestavyUserView::NahledTisku()
{
    // Without the print right the command returns with no message.
    if (!PravoTisk()) return;
    const QVariant id = aktualniHodnota(QStringLiteral("ID"));
    // A null ID means there is no current row, for example in an empty list.
    if (id.isNull()) {
        dialogy().informace(QStringLiteral("Není žádný záznam k tisku"), QString::fromUtf8(kTitulAplikace));
        return;
    }
    // The report is read from the database by ID on every print, so a saved edit applies to the
    // next print.
    const UzivatelskaSestava sestava = NacistUzivatelskouSestavu(DM1().db(), id.toInt());
    KontextTisku k = KontextTiskuProgramu();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor when the function is left, also when TiskUzivatelskeSestavy
    // throws.
    struct Obnovit {
        ~Obnovit() { QApplication::restoreOverrideCursor(); }
    } obnovit;
    TiskUzivatelskeSestavy(sestava, k);
}

void TFoCisSestavyUserView::VyberNahledu()
{
    if (!PravoTisk()) return;
    dialogy().informace(QStringLiteral("Prozatím není uživatelsky přístupno"), QString::fromUtf8(kTitulAplikace));
}

QWidget* VytvoritSestavyUserView(QWidget* rodic, const QString& modul)
{
    // The module name is set after the constructor, so inicializovat runs before
    // FormModulCodeNameView holds it.
    auto* okno = new TFoCisSestavyUserView(rodic);
    okno->FormModulCodeNameView = modul;
    return okno;
}
