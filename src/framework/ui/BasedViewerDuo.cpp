/*
 * Builds a master-detail list: the base view's main grid moves into a vertical splitter above a
 * second grid that has its own toolbar of new, copy, edit and delete commands. The detail model is
 * reopened with the rows whose ID_HEAD equals the main grid's current ID whenever the main grid's
 * current row changes or its model resets. Every detail change refreshes the status panel and
 * enables the detail commands. A subclass must call NastavitDetailSql before anything loads,
 * because obnovitDetail returns early while the view name is empty. It must also implement
 * VytvoritEditorDetailu, which creates the EditMemFormSub that the command slots fill and run.
 */
#include "BasedViewerDuo.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "data/Databaze.h"
#include "framework/ModelMrizky.h"
#include "framework/SloupceGridu.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

TFoBasedViewDuo::TFoBasedViewDuo(QWidget* parent, const QString& jmenoOkna) : TFoBasedView(parent, jmenoOkna)
{
    m_panelVelikosti = false;
    // The detail model uses the same DM1 database connection as the rest of the session and is
    // owned by the view.
    BaseDataSetSub = new ModelMrizky(DM1().db().spojeni(), this);
    BaseDataSetSub->setObjectName(QStringLiteral("BaseDataSetSub"));

    // The main grid moves into a splitter with the detail below it.
    m_splitter = new QSplitter(Qt::Vertical, this);
    // replaceWidget puts the splitter where the main grid sat in the layout, and addWidget then
    // makes the grid the splitter's first pane.
    rozvrzeni()->replaceWidget(ViewDataGridMain, m_splitter);
    m_splitter->addWidget(ViewDataGridMain);
    auto* dole = new QWidget(m_splitter);
    auto* l = new QVBoxLayout(dole);
    l->setContentsMargins(0, 0, 0, 0);
    auto* lista = new QToolBar(QStringLiteral("UpravyGridSub"), dole);
    lista->setObjectName(QStringLiteral("UpravyGridSub"));
    lista->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The actions are owned by the view, and PoZmeneDetailu later finds them through akce() by the
    // object names set here.
    auto akceSub = [&](const char* jmeno, const QString& text) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(jmeno));
        lista->addAction(a);
        return a;
    };
    connect(akceSub("ActNewZaznamSub", QStringLiteral("Nový")), &QAction::triggered, this, &TFoBasedViewDuo::NovySub);
    connect(akceSub("ActCopyZaznamInNewSub", QStringLiteral("Zkopírovat")), &QAction::triggered, this, &TFoBasedViewDuo::KopirovatSub);
    connect(akceSub("ActOpenEditFormSub", QStringLiteral("Editace")), &QAction::triggered, this, &TFoBasedViewDuo::EditovatSub);
    connect(akceSub("ActDeleteZaznamSub", QStringLiteral("Smazat")), &QAction::triggered, this, &TFoBasedViewDuo::SmazatSub);
    l->addWidget(lista);
    GroupSpodniBox = new QWidget(dole);
    GroupSpodniBox->setObjectName(QStringLiteral("GroupSpodniBox"));
    // The box stays hidden and empty here, and it takes no space in the layout until something
    // shows it.
    GroupSpodniBox->setVisible(false);
    l->addWidget(GroupSpodniBox);
    ViewDataGridSub = new MrizkaSeznamu(dole);
    ViewDataGridSub->setObjectName(QStringLiteral("ViewDataGridSub"));
    ViewDataGridSub->verticalHeader()->setVisible(true);   // the row indicator
    // The detail rows get the same height as the main grid's rows.
    ViewDataGridSub->verticalHeader()->setDefaultSectionSize(ViewDataGridMain->verticalHeader()->defaultSectionSize());
    ViewDataGridSub->setModel(BaseDataSetSub);
    l->addWidget(ViewDataGridSub, 1);
    m_splitter->addWidget(dole);
    // With factors 3 and 2, the main grid gets three fifths of any extra height and the detail
    // gets two fifths.
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);

    auto* menu = new QMenu(this);
    auto* fg = menu->addAction(QStringLiteral("FieldGen Sub"));
    connect(fg, &QAction::triggered, this, [this] {
        // FieldGen works on NameTableGridEdit, so the names are swapped around the call to run it
        // on the detail table and then restore the main one.
        std::swap(NameTableGridEdit, NameTableGridEditSub);
        FieldGen();
        std::swap(NameTableGridEdit, NameTableGridEditSub);
    });
    ViewDataGridSub->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ViewDataGridSub, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(ViewDataGridSub->viewport()->mapToGlobal(p)); });
    connect(ViewDataGridSub, &QTableView::doubleClicked, this, [this] { EditovatSub(); });
    connect(ViewDataGridSub, &MrizkaSeznamu::kolecko, this, [this](int smer) {
        // With no rows, nothing is selected; this also keeps clamp's upper bound from dropping
        // below zero. With 5 rows, a step of +1 from row 4 stays at 4, and -1 from row 0 stays at
        // 0.
        if (BaseDataSetSub->rowCount() == 0) return;
        const int r = std::clamp(aktualniRadekSub() + smer, 0, BaseDataSetSub->rowCount() - 1);
        ViewDataGridSub->setCurrentIndex(BaseDataSetSub->index(r, 0));
    });
    // The detail follows the main grid's current record.
    connect(ViewDataGridMain->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { obnovitDetail(); });
    // A reset of the main model may not emit currentRowChanged, so the detail is reloaded here as
    // well.
    connect(BaseDataSet, &QAbstractItemModel::modelReset, this, [this] { obnovitDetail(); });
    connect(ViewDataGridSub->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFoBasedViewDuo::PoZmeneDetailu);
    connect(BaseDataSetSub, &QAbstractItemModel::modelReset, this, &TFoBasedViewDuo::PoZmeneDetailu);
}

void TFoBasedViewDuo::NastavitDetailSql(const QString& pohled, const QString& tabulka, const QString& orderByDefault)
{
    NameTableGridViewSub = pohled;
    NameTableGridEditSub = tabulka;
    // For a table named X, this gives "EXECUTE PROCEDURE X_DEL :ID", and SmazatSub binds the
    // detail row's ID to it.
    SqlSmazaniSub = QStringLiteral("EXECUTE PROCEDURE %1_DEL :ID").arg(tabulka);
    BaseSqlSetSub.OrderByDefault = orderByDefault;
    BaseSqlSetSub.SQLSelectZaklad = QStringLiteral("SELECT * FROM %1").arg(pohled);
}

void TFoBasedViewDuo::obnovitDetail()
{
    if (NameTableGridViewSub.isEmpty()) return;
    // The detail is opened even when the master is empty (it then has no rows).
    const QVariant id = aktualniHodnota(QStringLiteral("ID"));
    // OrderByDefault is pasted straight after the WHERE condition, so it must be a whole clause
    // such as "ORDER BY ..." or be empty.
    BaseDataSetSub->otevrit(QStringLiteral("SELECT * FROM %1  WHERE ID_HEAD=:ID %2 ").arg(NameTableGridViewSub, BaseSqlSetSub.OrderByDefault),
                            {{QStringLiteral("ID"), id}});
    // Selecting the first row gives the copy, edit and delete commands a current record straight
    // away.
    if (BaseDataSetSub->rowCount() > 0) ViewDataGridSub->setCurrentIndex(BaseDataSetSub->index(0, 0));
    PoZmeneDetailu();
}

int TFoBasedViewDuo::aktualniRadekSub() const
{
    const QModelIndex i = ViewDataGridSub->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QVariant TFoBasedViewDuo::aktualniHodnotaSub(const QString& pole) const
{
    const int r = aktualniRadekSub();
    return r < 0 ? QVariant() : BaseDataSetSub->hodnota(r, pole);
}

void TFoBasedViewDuo::PoZmeneDetailu()
{
    // The inherited state update runs first, and panel 1 is then overwritten with the detail
    // position. For example, the second of 5 rows shows " 2 / 5", and an empty detail shows " 0 /
    // 0".
    PoZmeneDat();
    const int n = BaseDataSetSub->rowCount();
    m_panely[1]->setText(QStringLiteral(" %1 / %2").arg(aktualniRadekSub() + 1).arg(n));
    for (const char* a : {"ActCopyZaznamInNewSub", "ActOpenEditFormSub", "ActDeleteZaznamSub"})
        akce(QLatin1String(a))->setEnabled(n > 0);
    // A new detail row takes its ID_HEAD from the main record, so this command needs a current
    // main row even when the detail is empty.
    akce("ActNewZaznamSub")->setEnabled(aktualniRadek() >= 0);
}

RozlozeniSloupcu TFoBasedViewDuo::TovarniRozlozeniDetailu() const { return TovarniRozlozeni(NameTableGridViewSub); }

void TFoBasedViewDuo::PoSestaveniSloupcu()
{
    // The detail grid ignores user column settings. Each width is the larger of the factory width
    // and the width its title needs, so headers are not cut off.
    const RozlozeniSloupcu s = TovarniRozlozeniDetailu();
    BaseDataSetSub->nastavSloupce(s);
    const QFontMetrics pismo(ViewDataGridSub->horizontalHeader()->font());
    for (int i = 0; i < s.size(); ++i) ViewDataGridSub->setColumnWidth(i, std::max(s[i].sirka, SirkaTitulku(pismo, s[i].titulek)));
}

void TFoBasedViewDuo::NacistDetailDoEditoru()
{
    // The record is read by its ID from the edit table, not from the list's view. The table name
    // goes through fb::overIdentifikator before it is placed in the SQL.
    DM1().db().NacistZaznam(EditMemFormSub->BaseMemTaEdit,
                            QStringLiteral("SELECT * FROM %1 WHERE ID = :ID").arg(fb::overIdentifikator(NameTableGridEditSub)),
                            {{QStringLiteral("ID"), aktualniHodnotaSub(QStringLiteral("ID"))}});
}

void TFoBasedViewDuo::otevritDetailANajit(const QVariant& id)
{
    obnovitDetail();
    // If the ID is invalid or not found, the first row, chosen by obnovitDetail, stays current.
    const int r = id.isValid() ? BaseDataSetSub->najdiId(id) : -1;
    if (r >= 0) ViewDataGridSub->setCurrentIndex(BaseDataSetSub->index(r, 0));
}

void TFoBasedViewDuo::NovySub()
{
    // A new row needs a main record to belong to and the right to create one.
    if (aktualniRadek() < 0 || !PravoNovy()) return;
    VytvoritEditorDetailu();
    EditMemFormSub->FormModulCodeNameEdit = FormModulCodeNameView;
    EditMemFormSub->ModZaznamu = TCisEditMode::EmNew;
    EditMemFormSub->IsNewRec = true;
    EditMemFormSub->NovyZaznam();
    // ID_HEAD is set after NovyZaznam has prepared the blank record, which ties the new row to the
    // main grid's current record.
    EditMemFormSub->BaseMemTaEdit.nastavit(QStringLiteral("ID_HEAD"), aktualniHodnota(QStringLiteral("ID")));
    // After a save, the detail is reloaded and the cursor moves to the saved row by its new ID.
    if (EditMemFormSub->exec() == QDialog::Accepted) otevritDetailANajit(EditMemFormSub->BaseMemTaEdit.hodnota(QStringLiteral("ID")));
}

void TFoBasedViewDuo::KopirovatSub()
{
    if (aktualniRadekSub() < 0 || !PravoNovy()) return;
    VytvoritEditorDetailu();
    EditMemFormSub->FormModulCodeNameEdit = FormModulCodeNameView;
    EditMemFormSub->ModZaznamu = TCisEditMode::EmCopy;
    EditMemFormSub->IsNewRec = true;
    NacistDetailDoEditoru();
    MemTable& m = EditMemFormSub->BaseMemTaEdit;
    // The loaded record is switched to editing, then its key, creation stamp and row number are
    // cleared, so saving creates a new row. Fields that the table lacks are skipped.
    m.upravit();
    for (const char* pole : {"ID", "CASOVE_RAZITKO_CREATE", "CISLO_RADEK"})
        if (m.maPole(QLatin1String(pole))) m.vymazat(QLatin1String(pole));
    if (EditMemFormSub->exec() == QDialog::Accepted) otevritDetailANajit(m.hodnota(QStringLiteral("ID")));
    else m.zavrit();
}

void TFoBasedViewDuo::EditovatSub()
{
    if (aktualniRadekSub() < 0) return;
    VytvoritEditorDetailu();
    EditMemFormSub->FormModulCodeNameEdit = FormModulCodeNameView;
    EditMemFormSub->ModZaznamu = TCisEditMode::EmEdit;
    EditMemFormSub->IsNewRec = false;
    NacistDetailDoEditoru();
    if (EditMemFormSub->exec() != QDialog::Accepted) return;
    QElapsedTimer stopky;
    stopky.start();
    // The row index is kept across the refresh, and the cursor returns to it, clamped to the last
    // row. For example, row 7 in a list that now has 5 rows becomes row 4.
    const int r = aktualniRadekSub();
    BaseDataSetSub->obnovit();
    if (BaseDataSetSub->rowCount() > 0) ViewDataGridSub->setCurrentIndex(BaseDataSetSub->index(std::min(r, BaseDataSetSub->rowCount() - 1), 0));
    // The refresh time goes to panel 4, converted from nanoseconds to seconds.
    m_panely[4]->setText(FormatTrvani(stopky.nsecsElapsed() / 1e9));
}

void TFoBasedViewDuo::SmazatSub()
{
    // Deleting needs a current detail row and the delete right.
    if (aktualniRadekSub() < 0 || !PravoSmazat()) return;
    const QVariant id = aktualniHodnotaSub(QStringLiteral("ID"));
    // The question defaults to "Ne", so confirming takes an explicit choice.
    if (!dialogy().otazka(QStringLiteral("Smazat položku s názvem \"%1\"  ?").arg(id.toString()), QString(), Odpoved::Ne)) return;
    DM1().db().ProvestPrikaz(SqlSmazaniSub, {{QStringLiteral("ID"), id}});
    // The reload selects the first remaining row and refreshes the panel and commands.
    obnovitDetail();
}
