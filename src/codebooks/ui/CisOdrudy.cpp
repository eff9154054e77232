/*
 * Implements the grape variety codebook. The editor checks the name and numbers new rows, the list
 * can run in a pick mode, and VybratOdrudu opens that list modally to return a chosen variety.
 * Pick mode holds while ActionEnabled is AePrevzit. In it the new, copy, edit and delete actions
 * are disabled again after each reload and each row change, and their slots return without acting.
 * VybratOdrudu checks the right to view, loads the list without extra filters, switches to pick
 * mode and puts the cursor on the given id before exec.
 */
#include "CisOdrudy.h"

#include "codebooks/Odrudy.h"
#include "data/Databaze.h"
#include "data/Prava.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/PoleEditoru.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"

#include <QItemSelectionModel>
#include <QTimer>

// ---------------------------------------------------------------- editor

TFoOdrudyEdit::TFoOdrudyEdit(QWidget* parent) : TFoBasedMemEdit(parent, QStringLiteral("FoOdrudyEdit"), QStringLiteral("C_ODRUDY"))
{
    setWindowTitle(QStringLiteral("Úprava odrůdy"));
    auto* f = formularEditoru(plocha());
    EdNazevOdrudy = novyEdit(plocha(), "EdNazevOdrudy", 320);
    svazat(EdNazevOdrudy, QStringLiteral("NAZEV_ODRUDA"));
    f->addRow(QStringLiteral("Název odrůdy"), EdNazevOdrudy);
    EdZkratkaOdrudy = novyEdit(plocha(), "EdZkratkaOdrudy", 100);
    svazat(EdZkratkaOdrudy, QStringLiteral("ZKRATKA_ODRUDA"));
    f->addRow(QStringLiteral("Zkratka"), EdZkratkaOdrudy);
    EdPoradi = novyEdit(plocha(), "EdPoradi", 100);
    svazat(EdPoradi, QStringLiteral("PORADI"));
    f->addRow(QStringLiteral("Pořadí"), EdPoradi);
    dokoncitVytvoreni();
}

bool TFoOdrudyEdit::KontrolaZaznamu()
{
    // The name is read untrimmed, so the check sees the text exactly as typed.
    const QString nazev = BaseMemTaEdit.text(QStringLiteral("NAZEV_ODRUDA"));
    // An empty result means the name passed; any other text is the message shown to the user.
    const QString chyba = KontrolaOdrudy(DM1().db(), BaseMemTaEdit.hodnota(QStringLiteral("ID")), nazev);
    if (!chyba.isEmpty()) {
        dialogy().upozorneni(chyba, QString());
        // Focus goes back to the name field so the user can correct it, and false stops the save.
        EdNazevOdrudy->setFocus();
        return false;
    }
    // The name is written back only when trimming changes it, for example " Ryzlink " becomes
    // "Ryzlink", and only after the check has passed.
    if (nazev.trimmed() != nazev) BaseMemTaEdit.nastavit(QStringLiteral("NAZEV_ODRUDA"), nazev.trimmed());
    return true;
}

void TFoOdrudyEdit::NastavNovyZaznam()
{
    // When jeDM1() is false PORADI is left as the new record has it.
    if (jeDM1()) BaseMemTaEdit.nastavit(QStringLiteral("PORADI"), DalsiPoradiOdrudy(DM1().db()));
}

// ---------------------------------------------------------------- list

TFoOdrudyView::TFoOdrudyView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoOdrudyView"))
{
    setWindowTitle(QStringLiteral("Odrůdy"));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    inicializovat();
    // A new select enables the record commands again; in pick mode they stay off.
    connect(BaseDataSet, &QAbstractItemModel::modelReset, this, [this] {
        // Run through a zero timer so the disabling comes after whatever else handles the reset in
        // the same pass; outside pick mode nothing is done.
        if (vyber()) QTimer::singleShot(0, this, [this] { zakazatPrikazy(); });
    });
    // Moving to another row enables them too; the pick keeps them off.
    connect(ViewDataGridMain->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (vyber()) zakazatPrikazy();
    });
}

void TFoOdrudyView::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_C_ODRUDY"), QStringLiteral("C_ODRUDY"), QStringLiteral("ORDER BY PORADI,NAZEV_ODRUDA"));
}

void TFoOdrudyView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoOdrudyEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoOdrudyView::zakazatPrikazy()
{
    // The four record actions are switched off by their names.
    for (const char* a : {"ActCopyZaznamInNew", "ActDeleteZaznam", "ActNewZaznam", "ActOpenEditForm"}) akce(QLatin1String(a))->setEnabled(false);
}

void TFoOdrudyView::NastavitVyber()
{
    // The actions are first set for AePrevzit, and the record actions are then turned off
    // explicitly.
    NastavPodleActionEnabled(TCisActionEnabled::AePrevzit);
    zakazatPrikazy();
}

void TFoOdrudyView::Novy()
{
    // In pick mode the slot does nothing, even if the action is somehow triggered.
    if (!vyber()) TFoBasedView::Novy();
}

void TFoOdrudyView::Kopirovat()
{
    if (!vyber()) TFoBasedView::Kopirovat();
}

void TFoOdrudyView::Editovat()
{
    if (!vyber()) TFoBasedView::Editovat();
}

void TFoOdrudyView::Smazat()
{
    // Stops in pick mode, when no row is current (aktualniRadek() < 0) or without the right to
    // delete, and only then asks the database.
    if (vyber() || aktualniRadek() < 0 || !PravoSmazat()) return;
    // A non-empty text means the variety is still referenced; it is shown and the row stays.
    const QString chyba = KontrolaSmazaniOdrudy(DM1().db(), aktualniHodnota(QStringLiteral("ID")).toInt());
    if (!chyba.isEmpty()) {
        dialogy().upozorneni(chyba, QString());
        return;
    }
    TFoBasedView::Smazat();
}

QWidget* VytvoritOdrudyView(QWidget* rodic, const QString& modul) { return vytvoritSeznam<TFoOdrudyView>(rodic, modul); }

bool VybratOdrudu(QWidget* rodic, int& idOdrudy, QString* nazevOdrudy)
{
    // The right checked is the view right of the general codebooks module, not of a separate
    // variety module.
    const QString modul = QLatin1String(MC_CIS_OBECNE);
    if (!DM1().MuzeProvest(modul, QLatin1String(AC_VIEW_REC))) {
        dialogy().informace(QStringLiteral("Nemáte právo k prohlížení požadovaného objektu (%1)").arg(modul),
                            QString::fromUtf8(kTitulAplikace));
        return false;
    }
    // The list lives on the stack for the length of the modal exec and is destroyed on return.
    TFoOdrudyView seznam(rodic);
    seznam.FormModulCodeNameView = modul;
    // Both filters are cleared before loading so every variety is listed.
    seznam.BaseSqlSet.AddingSQLWhere.clear();
    seznam.BaseSqlSet.FastSQLWhere.clear();
    seznam.GetNewSelectBase(seznam.BaseDataSet, seznam.BaseSqlSet, 0);
    // Pick mode is set after loading so the record actions end up disabled.
    seznam.NastavitVyber();
    if (idOdrudy > 0) {
        // najdiId gives -1 for an unknown id, in which case the current row is left as it was.
        const int radek = seznam.BaseDataSet->najdiId(QString::number(idOdrudy));
        if (radek >= 0) seznam.ViewDataGridMain->setCurrentIndex(seznam.BaseDataSet->index(radek, 1));
    }
    // A cancel, or an accept with no current row, returns false and leaves idOdrudy unchanged.
    if (seznam.exec() != QDialog::Accepted || seznam.aktualniRadek() < 0) return false;
    idOdrudy = seznam.aktualniHodnota(QStringLiteral("ID")).toInt();
    // The name is written only when the caller passed a pointer.
    if (nazevOdrudy) *nazevOdrudy = seznam.aktualniHodnota(QStringLiteral("NAZEV_ODRUDA")).toString();
    return true;
}
