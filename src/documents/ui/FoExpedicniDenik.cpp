/*
 * Builds the dispatch journal's list window and its record editor on the framework's base classes.
 * The editor binds each widget to an EXPEDICNI_DENIK column through svazat and fills the article
 * choice in PriVytvoreni. The list takes its SQL from VIEW_EXPEDICNI_DENIK, creates the editor
 * once on demand and passes its module name on, and prints report kSestavaExpedicniDenik over the
 * current filter.
 */
#include "FoExpedicniDenik.h"

#include "framework/ui/OvladaceTarn.h"
#include "framework/ui/PoleEditoru.h"
#include "session/DM1.h"
#include "data/Databaze.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

// ---------------------------------------------------------------- editor

TFoExpedicniDenikEdit::TFoExpedicniDenikEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoExpedicniDenikEdit"), QStringLiteral("EXPEDICNI_DENIK"))
{
    setWindowTitle(QStringLiteral("Úprava expedičního deníku"));
    // The form is laid out in plocha(), not on the window itself.
    auto* l = new QVBoxLayout(plocha());
    l->setContentsMargins(12, 12, 12, 12);
    auto* zaklad = new QGroupBox(QStringLiteral("Základní údaje"), plocha());
    zaklad->setObjectName(QStringLiteral("GroupZakladniUdaje"));
    auto* f = new QFormLayout(zaklad);
    CBArtikl = novaVolba(zaklad, "CBArtikl", 320);
    // svazat ties the widget to the named column of the edited record; the other fields below are
    // bound the same way.
    svazat(CBArtikl, QStringLiteral("ID_ARTIKL"));
    f->addRow(QStringLiteral("Expediční artikl"), CBArtikl);
    EdRadekA = novyEdit(zaklad, "EdRadekA", 480);
    svazat(EdRadekA, QStringLiteral("RADEK_A"));
    f->addRow(QStringLiteral("Název zboží  (A)"), EdRadekA);
    EdRadekB = novyEdit(zaklad, "EdRadekB", 480);
    svazat(EdRadekB, QStringLiteral("RADEK_B"));
    f->addRow(QStringLiteral("Název zboží  (B)"), EdRadekB);
    EdRadekC = novyEdit(zaklad, "EdRadekC", 480);
    svazat(EdRadekC, QStringLiteral("RADEK_C"));
    f->addRow(QStringLiteral("Název zboží  (C)"), EdRadekC);
    EdDatumOd = novyDatum(zaklad, "EdDatumOd");
    svazat(EdDatumOd, QStringLiteral("DATUM_EXPEDICE_OD"));
    f->addRow(QStringLiteral("Datum od"), EdDatumOd);
    EdDatumDo = novyDatum(zaklad, "EdDatumDo");
    svazat(EdDatumDo, QStringLiteral("DATUM_EXPEDICE_DO"));
    f->addRow(QStringLiteral("Datum do"), EdDatumDo);
    EdPoznamka = novyEdit(zaklad, "EdPoznamka", 480);
    svazat(EdPoznamka, QStringLiteral("POZNAMKA"));
    f->addRow(QStringLiteral("Poznámka"), EdPoznamka);
    l->addWidget(zaklad);
    // dokoncitVytvoreni comes last, after every field has been created and bound.
    dokoncitVytvoreni();
}

void TFoExpedicniDenikEdit::PriVytvoreni()
{
    // Without the session's data module there is nothing to load, and the article choice stays
    // empty.
    if (!jeDM1()) return;
    // "Nedefinováno" (no article, stored as null) first, then the articles
    // by name, each shown as "%s " and storing its ID.
    const SeznamVyberu artikly = DM1().db().NaplnitVyber(DruhVyberu::ExpedicniArtikly, true);
    // Display texts and stored values are passed as two parallel lists.
    CBArtikl->naplnit(artikly.polozky, artikly.hodnoty);
}

// ---------------------------------------------------------------- list

TFoExpedicniDenikView::TFoExpedicniDenikView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoExpedicniDenikView"))
{
    setWindowTitle(QStringLiteral("Expediční deník"));
    IdxSkupinaReportu = 2;
    // Both preview actions are made visible and enabled before inicializovat, which the
    // constructor calls last.
    for (const char* a : {"ActPreviewOne", "ActPreviewAll"}) {
        akce(QLatin1String(a))->setVisible(true);
        akce(QLatin1String(a))->setEnabled(true);
    }
    inicializovat();
}

void TFoExpedicniDenikView::NastavitSqlSeznamu()
{
    // The list reads from the view, while EXPEDICNI_DENIK is named as its table, in ID order.
    NastavitZakladniSql(QStringLiteral("VIEW_EXPEDICNI_DENIK"), QStringLiteral("EXPEDICNI_DENIK"), QStringLiteral("ORDER BY ID"));
}

void TFoExpedicniDenikView::VytvoritEditor()
{
    // The editor is created once and reused; the module name is copied over on every call.
    if (!EditMemForm) EditMemForm = new TFoExpedicniDenikEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoExpedicniDenikView::NahledTisku() { TiskSeznamuPodleFiltru(kSestavaExpedicniDenik); }

QWidget* VytvoritExpedicniDenikView(QWidget* rodic, const QString& modul) { return vytvoritSeznam<TFoExpedicniDenikView>(rodic, modul); }
