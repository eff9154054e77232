/*
 * Builds the warehouse editor, a one-field form bound to NAZEV_SKLAD of table C_SKLADY, and the
 * list of warehouses read from VIEW_C_SKLADY in ID order. The list creates its editor only when
 * first needed and hands it the list's module code. VytvoritSkladyView sets that code on a new
 * list for the main window.
 */
#include "CisSklady.h"

#include "framework/ui/OvladaceTarn.h"

#include <QFormLayout>

TFoCisSkladyEdit::TFoCisSkladyEdit(QWidget* parent) : TFoBasedMemEdit(parent, QStringLiteral("FoCisSkladyEdit"), QStringLiteral("C_SKLADY"))
{
    setWindowTitle(QStringLiteral("Úprava záznamu"));
    auto* f = new QFormLayout(plocha());
    f->setContentsMargins(16, 16, 16, 16);
    EdNazevSklad = new TKDBEditTarn(plocha());
    EdNazevSklad->setObjectName(QStringLiteral("EdNazevSklad"));
    EdNazevSklad->KeyLikeTab = keyEnter;
    EdNazevSklad->setMinimumWidth(320);
    svazat(EdNazevSklad, QStringLiteral("NAZEV_SKLAD"));
    f->addRow(QStringLiteral("Název skladu"), EdNazevSklad);
    dokoncitVytvoreni();
}

TFoCisSkladyView::TFoCisSkladyView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoCisSkladyView"))
{
    setWindowTitle(QStringLiteral("Sklady"));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    inicializovat();
}

void TFoCisSkladyView::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_C_SKLADY"), QStringLiteral("C_SKLADY"), QStringLiteral("ORDER BY ID"));
}

void TFoCisSkladyView::VytvoritEditor()
{
    // The editor is built once and then reused. The module code is copied on every call, so a code
    // set on the list after construction, as VytvoritSkladyView does, still reaches the editor.
    if (!EditMemForm) EditMemForm = new TFoCisSkladyEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

QWidget* VytvoritSkladyView(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoCisSkladyView(rodic);
    okno->FormModulCodeNameView = modul;
    return okno;
}
