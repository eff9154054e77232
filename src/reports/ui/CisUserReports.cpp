/*
 * Shows the templates stored in USER_REPORTS as a list and edits their name and note in a form
 * bound to those columns. Each time the editor shows a record, it colours a status mark red or
 * lime depending on whether the record's OBSAH_REPORT holds anything. The view creates the editor
 * on first need, and its one-record print goes through report 54.
 */
#include "CisUserReports.h"

#include "framework/ui/OvladaceTarn.h"
#include "reports/ui/FoPrintAllDialog.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

TFoCisUserReportEdit::TFoCisUserReportEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoCisUserReportEdit"), QStringLiteral("USER_REPORTS"))
{
    setWindowTitle(QStringLiteral("Úprava uživatelské šablony"));
    auto* f = new QFormLayout(plocha());
    f->setContentsMargins(16, 16, 16, 16);
    EdNazevReport = new TKDBEditTarn(plocha());
    EdNazevReport->setObjectName(QStringLiteral("EdNazevReport"));
    EdNazevReport->KeyLikeTab = keyEnter;
    EdNazevReport->setMinimumWidth(360);
    svazat(EdNazevReport, QStringLiteral("NAZEV_REPORT"));
    f->addRow(QStringLiteral("Název "), EdNazevReport);
    EdPoznamka = new TKDBEditTarn(plocha());
    EdPoznamka->setObjectName(QStringLiteral("EdPoznamka"));
    EdPoznamka->KeyLikeTab = keyEnter;
    EdPoznamka->setMinimumWidth(360);
    svazat(EdPoznamka, QStringLiteral("POZNAMKA"));
    f->addRow(QStringLiteral("Poznámka"), EdPoznamka);

    // The status row under the fields holds a 14×14 mark and a label that takes the remaining
    // width.
    auto* stav = new QWidget(plocha());
    auto* hl = new QHBoxLayout(stav);
    hl->setContentsMargins(0, 6, 0, 0);
    ZnackaObsahu = new QLabel(stav);
    ZnackaObsahu->setObjectName(QStringLiteral("ZnackaObsahu"));
    ZnackaObsahu->setFixedSize(14, 14);
    LabelObsahu = new QLabel(stav);
    LabelObsahu->setObjectName(QStringLiteral("LabelObsahu"));
    hl->addWidget(ZnackaObsahu);
    hl->addWidget(LabelObsahu, 1);
    f->addRow(stav);
    dokoncitVytvoreni();
}

void TFoCisUserReportEdit::PoZobrazeni()
{
    // Openness is tested first, so because of the short-circuit jePrazdna and jeNull are never
    // asked of a dataset that is not open; any of the three cases counts as empty.
    const bool prazdny = !BaseMemTaEdit.jeOtevreno() || BaseMemTaEdit.jePrazdna() ||
                         BaseMemTaEdit.jeNull(QStringLiteral("OBSAH_REPORT"));
    LabelObsahu->setText(prazdny ? QStringLiteral("Obsah tiskové šablony je prázdný")
                                 : QStringLiteral("Obsah tiskové šablony je naplněn "));
    // The colour is stored both as the property "barva" and in the style sheet; the style sheet is
    // what paints the mark.
    ZnackaObsahu->setProperty("barva", prazdny ? QStringLiteral("red") : QStringLiteral("lime"));
    ZnackaObsahu->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                    .arg(prazdny ? QStringLiteral("red") : QStringLiteral("lime")));
}

TFoCisUserReportView::TFoCisUserReportView(QWidget* parent)
    : TFoBasedView(parent, QStringLiteral("FoCisUserReportView"))
{
    setWindowTitle(QStringLiteral("Uživatelské tiskové šablony"));
    IdxSkupinaReportu = 2;
    // Both preview commands are made visible, but only ActPreviewOne is explicitly enabled here.
    akce("ActPreviewAll")->setVisible(true);
    akce("ActPreviewOne")->setVisible(true);
    akce("ActPreviewOne")->setEnabled(true);
    inicializovat();
}

void TFoCisUserReportView::NastavitSqlSeznamu()
{
    // Ordered by ID alone.
    NastavitZakladniSql(QStringLiteral("VIEW_USER_REPORTS"), QStringLiteral("USER_REPORTS"), QStringLiteral("ORDER BY ID"));
}

void TFoCisUserReportView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoCisUserReportEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoCisUserReportView::NahledTisku() { TiskZaznamu(54); }

QWidget* VytvoritUserReportView(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoCisUserReportView(rodic);
    okno->FormModulCodeNameView = modul;
    return okno;
}
