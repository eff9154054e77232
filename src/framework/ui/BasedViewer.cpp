/*
 * Implements the list grid MrizkaSeznamu and the list window TFoBasedView, which browses a
 * database view through a ModelMrizky. The constructor creates the named actions, then the
 * toolbars, the quick-search strip, the grid and nine status panels, and restores the geometry.
 * inicializovat then builds the SQL, reapplies a saved filter, loads the column layout and returns
 * to the saved record. Every filtered select goes through GetNewSelectBase, which keeps the
 * current ID and column. m_vSelectu stops the currentChanged handler from overwriting the status
 * panels while a select or a column change moves the cursor. Record commands run EditMemForm
 * modally and re-read the list afterwards.
 */
#include "BasedViewer.h"

#include "ExportDialog.h"
#include "NastaveniPoli.h"
#include "Napoveda.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/RezimVyvojare.h"
#include "session/Verze.h"
#include "data/Databaze.h"
#include "framework/ModelMrizky.h"
#include "framework/SloupceGridu.h"
#include "framework/StavOkna.h"
#include "framework/TiskSeznamu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The SQL-wait cursor for as long as a select runs, also when it fails.
struct CekaciKurzor {
    // The override cursor is pushed in the constructor and popped in the destructor, so stack
    // unwinding from a failing select restores it as well.
    CekaciKurzor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~CekaciKurzor() { QApplication::restoreOverrideCursor(); }
};

QString titul() { return QString::fromUtf8(kTitulAplikace); }

} // namespace

// ---------------------------------------------------------------- grid

int SirkaTitulku(const QFontMetrics& pismo, const QString& titulek)
{
    // The text and the header section's margins on both sides.
    return pismo.horizontalAdvance(titulek) + 16;
}

MrizkaSeznamu::MrizkaSeznamu(QWidget* parent) : QTableView(parent)
{
    // The defaults make a read-only list that selects whole rows. MrizkaRadkuDokladu replaces the
    // edit triggers and the selection behaviour after construction.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setFixedHeight(25);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Rows are 6 pixels taller than the font's line height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setVisible(false);
    QPalette p = palette();
    p.setColor(QPalette::Highlight, QColor(128, 0, 128));   // purple selection
    setPalette(p);
}

void MrizkaSeznamu::paintEvent(QPaintEvent* e)
{
    QTableView::paintEvent(e);
    // The placeholder text is drawn only when there is no model or the model has no rows. It sits
    // 30 pixels below the viewport's top in the disabled text colour; MrizkaRadkuDokladu clears
    // it, so row grids show nothing there.
    if (model() && model()->rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(viewport()->rect().adjusted(0, 30, 0, 0), Qt::AlignHCenter | Qt::AlignTop, prazdnyText);
}

void MrizkaSeznamu::wheelEvent(QWheelEvent* e)
{
    // The wheel moves the focus one record.
    emit kolecko(e->angleDelta().y() < 0 ? 1 : -1);
    e->accept();
}

// ---------------------------------------------------------------- list

TFoBasedView::TFoBasedView(QWidget* parent, const QString& jmenoOkna) : TFoBasic(parent)
{
    setObjectName(jmenoOkna);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(1100, 650);
    // The data model uses the main database connection and belongs to the window.
    BaseDataSet = new ModelMrizky(DM1().db().spojeni(), this);
    BaseDataSet->setObjectName(QStringLiteral("BaseDataSet"));
    // The actions must exist before vytvoritOkno, which puts them on toolbars and menus by looking
    // them up by object name through akce.
    vytvoritAkce();
    vytvoritOkno();
    // Geometry is restored last, after the layout exists.
    obnovitGeometrii();
}

// ulozitStav guards itself with m_stavUlozen, so a close followed by destruction writes the state
// only once.
TFoBasedView::~TFoBasedView() { ulozitStav(); }

// findChild searches the window's children by object name and returns null when there is no such
// action.
QAction* TFoBasedView::akce(const QString& jmeno) const { return findChild<QAction*>(jmeno); }

// value() returns null for an index outside the panel list, so any index other than 0 to 8 gives
// an empty string instead of an out-of-range access.
QString TFoBasedView::textPanelu(int i) const { return m_panely.value(i) ? m_panely[i]->text() : QString(); }

void TFoBasedView::vytvoritAkce()
{
    struct Def {
        const char* jmeno;
        const char* text;
        QKeySequence zkratka;
    };
    const Def defs[] = {
        {"ActNewZaznam", "Nový", {}},
        {"ActCopyZaznamInNew", "Zkopírovat", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {"ActOpenEditForm", "Editace", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"ActDeleteZaznam", "Smazat", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"ActRefreshZaznam", "Aktualizovat", {}},
        {"ActCloseForm", "Zavřít", QKeySequence(Qt::Key_Escape)},
        {"ActPrevzitZaznam", "Převzít", {}},
        {"ActPrevzitZaznamAll", "Převzít vše", {}},
        {"ActPreviewAll", "Výběr náhledu", {}},
        {"ActPreviewOne", "Náhled tisku", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"ActNovyVyber", "Zapnout filtr", {}},
        {"ActNovyVyberNegace", "Nový výběr s negací", {}},
        {"ActPridatVyber", "Přidat výběr", {}},
        {"ActZrusitVyber", "Zrušit výběr", {}},
        {"ActEditaceSeznamuPoli", "Sloupce", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)},
        {"ActSloupceTovarniNast", "Původní nastavení sloupců", {}},
        {"ActExportDataGrid", "Obecný export DataGrid", {}},
        {"ActHidePreviewPanel", "Skrýt náhledový panel", {}},
        {"ActHelpPreview", "Nápověda", {}},
        {"ActVypisInfoPrav", "Informační výpis práv", {}},
        {"ActFieldGenerator", "FieldGen", {}},
        // Commands every list carries for its descendants.
        {"ActSlozenyFiltr", "Složený filtr", {}},
        {"ActPostupnaFiltrace", "Postupná filtrace dat", {}},
        {"ActZobrazitPodminku", "Zobrazit filtrovací podmínku", {}},
        {"ActInfoUzivatel", "Informace o uživateli", {}},
        {"ActUzivatelskyFiltr", "Uživatelský filtr", {}},
        {"ActZobrazitSkrytPanel", "Zobrazit/skrýt náhledový panel", {}},
        {"ActUzivatelskeTrideni", "Uživatelské třídění", {}},
        {"ActOtevritDoklad", "Otevřít uzavřený doklad", {}},
        {"ActEditaceSloupcuCS", "Editace sloupců CS ", {}},
        {"ActNastroje", "Nástroje", {}},
        {"ActUzavritDoklad", "Uzavřit doklad", {}},
        {"ActPridavneFiltry", "Přídavné filtry", {}},
        {"ActZrusitZmeny", "Zrušit změny ", {}},
        {"ActPrvni", "První", {}},
        {"ActPredesly", "Předešlý", {}},
        {"ActDalsi", "Další", {}},
        {"ActPosledni", "Poslední", {}},
        {"ActRefresh", "Refresh", {}},
    };
    for (const Def& d : defs) {
        // Every action is a child of the window, which is what akce finds. Only actions with a
        // shortcut are also added to the window, with WindowShortcut, so the key works from any
        // widget in the list window.
        auto* a = new QAction(QString::fromUtf8(d.text), this);
        a->setObjectName(QLatin1String(d.jmeno));
        if (!d.zkratka.isEmpty()) {
            a->setShortcut(d.zkratka);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
    }
    // These commands exist so akce can find them, but the base list leaves them disabled.
    for (const char* bez : {"ActSlozenyFiltr", "ActPostupnaFiltrace", "ActZobrazitPodminku", "ActInfoUzivatel",
                            "ActUzivatelskyFiltr", "ActZobrazitSkrytPanel", "ActUzivatelskeTrideni", "ActOtevritDoklad",
                            "ActEditaceSloupcuCS", "ActNastroje", "ActUzavritDoklad", "ActPridavneFiltry", "ActZrusitZmeny",
                            "ActRefresh", "ActPreviewAll", "ActPreviewOne"})
        akce(QLatin1String(bez))->setEnabled(false);
    akce("ActInfoUzivatel")->setToolTip(QStringLiteral("Info o uživateli který záznam vytvořil "));
    for (const char* skryt : {"ActPrevzitZaznamAll", "ActPreviewOne", "ActHidePreviewPanel", "ActOtevritDoklad", "ActUzavritDoklad"})
        akce(QLatin1String(skryt))->setVisible(false);
    // The pick command stays hidden until NastavPodleActionEnabled switches the list into
    // AePrevzit.
    akce("ActPrevzitZaznam")->setVisible(false);

    connect(akce("ActNewZaznam"), &QAction::triggered, this, &TFoBasedView::Novy);
    connect(akce("ActCopyZaznamInNew"), &QAction::triggered, this, &TFoBasedView::Kopirovat);
    connect(akce("ActOpenEditForm"), &QAction::triggered, this, &TFoBasedView::Editovat);
    connect(akce("ActDeleteZaznam"), &QAction::triggered, this, &TFoBasedView::Smazat);
    // Close rejects the dialog and "Převzít vše" accepts it, so whoever opened the list as a
    // picker tells the two apart by exec's result.
    connect(akce("ActCloseForm"), &QAction::triggered, this, &QDialog::reject);
    connect(akce("ActPrevzitZaznam"), &QAction::triggered, this, &TFoBasedView::Prevzit);
    connect(akce("ActPrevzitZaznamAll"), &QAction::triggered, this, &QDialog::accept);
    connect(akce("ActPreviewAll"), &QAction::triggered, this, &TFoBasedView::VyberNahledu);
    connect(akce("ActPreviewOne"), &QAction::triggered, this, &TFoBasedView::NahledTisku);
    connect(akce("ActNovyVyber"), &QAction::triggered, this, &TFoBasedView::ZapnoutFiltr);
    connect(akce("ActNovyVyberNegace"), &QAction::triggered, this, &TFoBasedView::NovyVyberSNegaci);
    connect(akce("ActPridatVyber"), &QAction::triggered, this, &TFoBasedView::PridatVyber);
    connect(akce("ActZrusitVyber"), &QAction::triggered, this, &TFoBasedView::ZrusitVyber);
    connect(akce("ActEditaceSeznamuPoli"), &QAction::triggered, this, &TFoBasedView::Sloupce);
    connect(akce("ActSloupceTovarniNast"), &QAction::triggered, this, &TFoBasedView::TovarniSloupce);
    connect(akce("ActExportDataGrid"), &QAction::triggered, this, &TFoBasedView::ExportDat);
    connect(akce("ActVypisInfoPrav"), &QAction::triggered, this, &TFoBasedView::VypisPrav);
    connect(akce("ActFieldGenerator"), &QAction::triggered, this, &TFoBasedView::FieldGen);
    connect(akce("ActHelpPreview"), &QAction::triggered, this, [this] { OtevritNapovedu(this); });
    connect(akce("ActHidePreviewPanel"), &QAction::triggered, this, [this] {
        // The top panel is toggled, and the action's caption then follows the panel's new
        // visibility.
        GroupVrchniBox->setVisible(!GroupVrchniBox->isVisible());
        akce("ActHidePreviewPanel")
            ->setText(GroupVrchniBox->isVisible() ? QStringLiteral("Skrýt náhledový panel") : QStringLiteral("Zobrazit náhledový panel"));
    });
}

void TFoBasedView::vytvoritOkno()
{
    m_rozvrzeni = new QVBoxLayout(this);
    // Zero margins and spacing make the toolbars, search strip, panel, grid and status bar touch
    // one another.
    m_rozvrzeni->setContentsMargins(0, 0, 0, 0);
    m_rozvrzeni->setSpacing(0);

    // Toolbars: "Upravy", "FastFilter", "Nástroje".
    auto* listy = new QWidget(this);
    auto* hl = new QHBoxLayout(listy);
    hl->setContentsMargins(0, 0, 0, 0);
    auto* upravy = new QToolBar(QStringLiteral("Upravy"), listy);
    upravy->setObjectName(QStringLiteral("Upravy"));
    upravy->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* a : {"ActCloseForm", "ActPreviewOne", "ActPreviewAll", "ActNewZaznam", "ActCopyZaznamInNew",
                          "ActOpenEditForm", "ActPrevzitZaznam", "ActPrevzitZaznamAll"})
        upravy->addAction(akce(QLatin1String(a)));
    auto* filtry = new QToolBar(QStringLiteral("FastFilter"), listy);
    filtry->setObjectName(QStringLiteral("FastFilter"));
    filtry->setToolButtonStyle(Qt::ToolButtonTextOnly);
    filtry->addAction(akce("ActUzavritDoklad"));
    filtry->addAction(akce("ActSlozenyFiltr"));
    // One button: "Zapnout filtr" while no quick filter is on, "Zrušit výběr" while one is.
    auto* filtrTlacitko = new QToolButton(filtry);
    filtrTlacitko->setObjectName(QStringLiteral("BtnFiltr"));
    // The button's object name BtnFiltr is how nastavitFiltrIndikator finds it to swap its default
    // action.
    filtrTlacitko->setDefaultAction(akce("ActNovyVyber"));
    filtry->addWidget(filtrTlacitko);
    auto* nastroje = new QToolBar(QStringLiteral("Nástroje"), listy);
    nastroje->setObjectName(QStringLiteral("Nastroje"));
    nastroje->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menuNastroje = new QMenu(QStringLiteral("Nástroje"), this);
    menuNastroje->setObjectName(QStringLiteral("MenuNastroje"));
    for (const char* a : {"ActEditaceSeznamuPoli", "ActExportDataGrid", "ActHidePreviewPanel", "ActDeleteZaznam"})
        menuNastroje->addAction(akce(QLatin1String(a)));
    QMenu* hromadne = menuNastroje->addMenu(QStringLiteral("Hromadné operace"));
    // The submenu is created but hidden.
    hromadne->menuAction()->setVisible(false);
    menuNastroje->addAction(akce("ActVypisInfoPrav"));
    auto* btnNastroje = new QToolButton(nastroje);
    btnNastroje->setText(QStringLiteral("Nástroje"));
    btnNastroje->setMenu(menuNastroje);
    // InstantPopup opens the tools menu on a plain click.
    btnNastroje->setPopupMode(QToolButton::InstantPopup);
    nastroje->addWidget(btnNastroje);
    nastroje->addAction(akce("ActHelpPreview"));
    hl->addWidget(upravy);
    hl->addWidget(filtry);
    hl->addWidget(nastroje);
    hl->addStretch();
    m_rozvrzeni->addWidget(listy);

    // Quick search strip.
    auto* pas = new QWidget(this);
    auto* pl = new QHBoxLayout(pas);
    pl->setContentsMargins(6, 2, 6, 2);
    pl->addWidget(new QLabel(QStringLiteral("Výběr dat ve vybraném sloupci"), pas));
    CBFiltrText = new QComboBox(pas);
    CBFiltrText->setObjectName(QStringLiteral("CBFiltrText"));
    CBFiltrText->setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the combo's item list; returnPressed
    // drives the search instead.
    CBFiltrText->setInsertPolicy(QComboBox::NoInsert);
    CBFiltrText->setToolTip(QStringLiteral("Výběr dat z tabulky"));
    CBFiltrText->lineEdit()->setPlaceholderText(QStringLiteral("zadejte hledaný údaj (nebo jeho část) a stiskněte Enter"));
    CBFiltrText->setMinimumWidth(380);
    pl->addWidget(CBFiltrText);
    BehaviorFiltr = new QLabel(QStringLiteral("Zapnuta filtrace dat"), pas);
    BehaviorFiltr->setObjectName(QStringLiteral("BehaviorFiltr"));
    BehaviorFiltr->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    BehaviorFiltr->setVisible(false);
    pl->addWidget(BehaviorFiltr);
    pl->addStretch();
    m_rozvrzeni->addWidget(pas);
    m_blikani = new QTimer(this);
    m_blikani->setInterval(500);
    // Each 500 ms tick flips the label between red and transparent text, deciding from whether the
    // current style sheet contains "red"; nastavitFiltrIndikator starts and stops the timer.
    connect(m_blikani, &QTimer::timeout, this, [this] {
        BehaviorFiltr->setStyleSheet(BehaviorFiltr->styleSheet().contains(QStringLiteral("red"))
                                         ? QStringLiteral("color: transparent; font-weight: bold;")
                                         : QStringLiteral("color: red; font-weight: bold;"));
    });
    // Typing only moves the cursor within the loaded rows, while Enter runs a filtered select on
    // the typed text.
    connect(CBFiltrText->lineEdit(), &QLineEdit::textEdited, this, &TFoBasedView::HledatPriPsani);
    connect(CBFiltrText->lineEdit(), &QLineEdit::returnPressed, this, [this] { HledatEnter(CBFiltrText->currentText()); });

    GroupVrchniBox = new QWidget(this);
    GroupVrchniBox->setObjectName(QStringLiteral("GroupVrchniBox"));
    GroupVrchniBox->setVisible(false);
    m_rozvrzeni->addWidget(GroupVrchniBox);

    ViewDataGridMain = new MrizkaSeznamu(this);
    ViewDataGridMain->setObjectName(QStringLiteral("ViewDataGridMain"));
    ViewDataGridMain->setModel(BaseDataSet);
    m_rozvrzeni->addWidget(ViewDataGridMain, 1);
    connect(ViewDataGridMain, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        // In pick mode a double-click takes the record; otherwise it opens the editor only while
        // editing is enabled, which PoZmeneDat ties to having records.
        if (ActionEnabled == TCisActionEnabled::AePrevzit) Prevzit();
        else if (akce("ActOpenEditForm")->isEnabled()) Editovat();
    });
    connect(ViewDataGridMain, &QTableView::clicked, this, &TFoBasedView::kliknutiNaBunku);
    connect(ViewDataGridMain, &MrizkaSeznamu::kolecko, this, [this](int smer) {
        // With no current row, aktualniRadek is -1, so one step down lands on row 0. In 10 rows,
        // row 9 plus 1 stays at 9; max keeps the upper bound at 0 for an empty list.
        const int r = std::clamp(aktualniRadek() + smer, 0, std::max(0, BaseDataSet->rowCount() - 1));
        if (BaseDataSet->rowCount() > 0)
            ViewDataGridMain->setCurrentIndex(BaseDataSet->index(r, std::max(0, ViewDataGridMain->currentIndex().column())));
    });
    connect(ViewDataGridMain->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (m_vSelectu) return;   // a select reports its own duration and filter state
        // Panel 6 gets the time of the move and panel 7 the condition the new cell would filter
        // by.
        m_panely[6]->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        m_panely[7]->setText(PodminkaAktualniBunky());
        PoZmeneDat();
    });
    // A reset or new rows refresh the counter and enabled state, even when no cursor move happens.
    connect(BaseDataSet, &QAbstractItemModel::modelReset, this, &TFoBasedView::PoZmeneDat);
    connect(BaseDataSet, &QAbstractItemModel::rowsInserted, this, &TFoBasedView::PoZmeneDat);
    // The window filters the grid's keys, so Enter can take the record in pick mode before the
    // grid sees it.
    ViewDataGridMain->installEventFilter(this);

    m_kontextMenu = new QMenu(this);
    for (const char* a : {"ActNovyVyber", "ActZrusitVyber", "ActNovyVyberNegace", "ActPridatVyber"})
        m_kontextMenu->addAction(akce(QLatin1String(a)));
    m_kontextMenu->addSeparator();
    for (const char* a : {"ActEditaceSeznamuPoli", "ActSloupceTovarniNast", "ActFieldGenerator"})
        m_kontextMenu->addAction(akce(QLatin1String(a)));
    ViewDataGridMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ViewDataGridMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_kontextMenu->popup(ViewDataGridMain->viewport()->mapToGlobal(p)); });

    StatusBarView = new QStatusBar(this);
    StatusBarView->setObjectName(QStringLiteral("StatusBarView"));
    // Nine panels, indexed 0 to 8 in m_panely. A width of 0 sets no minimum and a stretch factor
    // of 1, so those panels share the spare space. The code writes to panels 0, 1, 2, 4, 6, 7 and
    // 8.
    const int sirky[] = {100, 150, 150, 0, 0, 0, 150, 150, 0};
    for (int i = 0; i < 9; ++i) {
        auto* p = new QLabel(this);
        p->setObjectName(QStringLiteral("Panel%1").arg(i));
        if (sirky[i]) p->setMinimumWidth(sirky[i]);
        StatusBarView->addWidget(p, sirky[i] ? 0 : 1);
        m_panely << p;
    }
    m_rozvrzeni->addWidget(StatusBarView);
}

void TFoBasedView::inicializovat()
{
    NastavitSqlSeznamu();
    // A non-blank saved filter is applied before the first select, so the list reopens filtered
    // with the indicator on.
    const QString ulozeny = NacistUlozenyFiltr(slozkaNastaveni(), objectName());
    if (!ulozeny.trimmed().isEmpty()) {
        BaseSqlSet.FastSQLWhere = ulozeny;
        BaseSqlSet.FiltraceON = true;
    }
    GetNewSelectBase(BaseDataSet, BaseSqlSet, 0);
    const RozlozeniSloupcu ulozene = NacistSloupce(DM1().db(), NameTableGridView);
    // Without a stored layout, the factory columns are used.
    if (ulozene.isEmpty()) TovarniSloupce();
    else nastavSloupce(ulozene);
    PoSestaveniSloupcu();
    // The position is restored after the columns are set, because its column is clamped against
    // m_sloupce.
    obnovitPozici();
}

void TFoBasedView::NastavitZakladniSql(const QString& pohled, const QString& tabulka, const QString& orderByDefault)
{
    NameTableGridView = pohled;
    NameTableGridEdit = tabulka;
    // The delete statement and the select are built from the names given. For table X the delete
    // becomes "EXECUTE PROCEDURE X_DEL :ID", with the ID bound when deleting.
    SqlSmazani = QStringLiteral("EXECUTE PROCEDURE %1_DEL :ID").arg(tabulka);
    BaseSqlSet.OrderByDefault = orderByDefault;
    BaseSqlSet.SQLSelectZaklad = QStringLiteral("SELECT * FROM %1").arg(pohled);
}

void TFoBasedView::GetNewSelectBase(ModelMrizky* InDataSet, rSQL_Dataset& SqlSet, short TypeFiltr)
{
    QVariant id;
    const int sloupec = std::max(0, ViewDataGridMain->currentIndex().column());   // the focus stays in its column
    // The current ID is remembered only for an open dataset that has an ID field and is the one
    // the grid shows, since the grid's index refers only to BaseDataSet.
    if (InDataSet->jeOtevreny() && InDataSet->indexPole(QStringLiteral("ID")) >= 0) {
        const QModelIndex i = InDataSet == BaseDataSet ? ViewDataGridMain->currentIndex() : QModelIndex();
        if (i.isValid()) id = InDataSet->hodnota(i.row(), QStringLiteral("ID"));
    }
    QElapsedTimer stopky;
    stopky.start();
    CekaciKurzor kurzor;
    m_vSelectu = true;
    struct Konec {
        bool& b;
        // The destructor clears m_vSelectu on every exit, including an exception from the select.
        ~Konec() { b = false; }
    } konec{m_vSelectu};
    InDataSet->otevrit(SlozitSelect(SqlSet));
    // When a non-blank quick filter returns no rows, the alternative statement from
    // SlozitNahradniSelect is opened instead.
    if (InDataSet->rowCount() == 0 && !SqlSet.FastSQLWhere.trimmed().isEmpty())
        InDataSet->otevrit(SlozitNahradniSelect(SqlSet));
    // Only TypeFiltr 0 updates the filter indicator; other values leave it as it was.
    if (TypeFiltr == 0) nastavitFiltrIndikator();
    if (InDataSet == BaseDataSet && BaseDataSet->rowCount() > 0) {
        int radek = 0;
        // If the remembered ID is not found, najdiId's negative result becomes row 0.
        if (id.isValid() && InDataSet->indexPole(QStringLiteral("ID")) >= 0) radek = std::max(0, InDataSet->najdiId(id));
        ViewDataGridMain->setCurrentIndex(BaseDataSet->index(radek, sloupec));
    }
    // Nanoseconds over 1e9 give seconds; 250,000,000 ns is stored in T as 0.25 and formatted into
    // panel 6.
    T = stopky.nsecsElapsed() / 1e9;
    m_panely[6]->setText(FormatTrvani(T));
    PoZmeneDat();
}

void TFoBasedView::nastavitFiltrIndikator()
{
    // A blank or whitespace-only FastSQLWhere counts as no filter, matching the test in
    // GetNewSelectBase.
    const bool zapnut = !BaseSqlSet.FastSQLWhere.trimmed().isEmpty();
    m_panely[7]->setText(zapnut ? QStringLiteral("Filtrace údajů: ANO") : QStringLiteral("Filtrace údajů: NE"));
    if (auto* b = findChild<QToolButton*>(QStringLiteral("BtnFiltr")))
        b->setDefaultAction(akce(zapnut ? "ActZrusitVyber" : "ActNovyVyber"));
    BehaviorFiltr->setVisible(zapnut);
    if (zapnut) m_blikani->start();
    else m_blikani->stop();
}

void TFoBasedView::NastavPodleActionEnabled(TCisActionEnabled V_ActionEnabled)
{
    ActionEnabled = V_ActionEnabled;
    const bool prevzit = V_ActionEnabled == TCisActionEnabled::AePrevzit;
    // The pick command is enabled only in AePrevzit. It is made visible then, but this method
    // never hides it again.
    akce("ActPrevzitZaznam")->setEnabled(prevzit);
    if (prevzit) akce("ActPrevzitZaznam")->setVisible(true);
}

bool TFoBasedView::PravoNovy()
{
    // Each right check returns true when allowed. Otherwise it shows its message and returns
    // false, so callers only need to return.
    if (MuzeProvest(FormModulCodeNameView, QLatin1String(AC_NEW_REC))) return true;
    dialogy().informace(QStringLiteral("Nemáte oprávnění pořizovat nové záznamy"), QString());
    return false;
}

bool TFoBasedView::PravoSmazat()
{
    if (MuzeProvest(FormModulCodeNameView, QLatin1String(AC_DELETE_REC))) return true;
    dialogy().informace(QStringLiteral("Nemáte oprávnění odstranit tento záznam "), QString());
    return false;
}

bool TFoBasedView::PravoTisk()
{
    if (MuzeProvest(FormModulCodeNameView, QLatin1String(AC_PRINT_REC))) return true;
    dialogy().informace(QStringLiteral("Nemáte oprávnění k tisku tohoto záznamu "), QString());
    return false;
}

void TFoBasedView::VyberNahledu()
{
    if (!PravoTisk()) return;
    // The report hook is an optional callback and is called only when set.
    if (tiskSeznamu().vyberSestav) tiskSeznamu().vyberSestav(short(IdxSkupinaReportu), BaseSqlSet.ActualSQLWhere, this);
}

bool TFoBasedView::TiskZaznamu(int idReport)
{
    if (!PravoTisk()) return false;
    // A missing hook returns false just like a failed print.
    return tiskSeznamu().tiskZaznamu && tiskSeznamu().tiskZaznamu(idReport, aktualniHodnota(QStringLiteral("ID")), this);
}

bool TFoBasedView::TiskSeznamuPodleFiltru(int idReport)
{
    if (!PravoTisk()) return false;
    // An empty list is refused with a message before the hook is asked to print.
    if (BaseDataSet->rowCount() == 0) {
        dialogy().informace(QStringLiteral("Není žádný záznam k tisku"), titul());
        return false;
    }
    return tiskSeznamu().tiskPodleFiltru && tiskSeznamu().tiskPodleFiltru(idReport, BaseSqlSet.ActualSQLWhere, this);
}

bool TFoBasedView::PravoExport()
{
    if (MuzeProvest(FormModulCodeNameView, QLatin1String(AC_EXPORT_DATA))) return true;
    dialogy().informace(QStringLiteral("Nemáte oprávnění k exportu dat"), QString());
    return false;
}

int TFoBasedView::aktualniRadek() const
{
    const QModelIndex i = ViewDataGridMain->currentIndex();
    // -1 means no current row. Editovat, Smazat and aktualniHodnota test for it.
    return i.isValid() ? i.row() : -1;
}

QVariant TFoBasedView::aktualniHodnota(const QString& pole) const
{
    const int r = aktualniRadek();
    // No current row gives a null QVariant.
    return r < 0 ? QVariant() : BaseDataSet->hodnota(r, pole);
}

DruhHodnoty TFoBasedView::druhSloupce(const QString& pole) const
{
    return DruhPodleMetaTypu(BaseDataSet->metaTypPole(pole));
}

QString TFoBasedView::PodminkaAktualniBunky()
{
    const QModelIndex i = ViewDataGridMain->currentIndex();
    // No current cell, or a column beyond the known definitions, gives an empty condition.
    if (!i.isValid() || i.column() >= m_sloupce.size()) return QString();
    const DefiniceSloupce& s = m_sloupce[i.column()];
    const QVariant v = BaseDataSet->hodnota(i.row(), s.pole);
    // Check-box columns are always treated as logical, whatever the field's metatype says.
    const DruhHodnoty druh = s.zobrazeni == ZobrazeniBunky::Zaskrtavatko ? DruhHodnoty::Logicka : druhSloupce(s.pole);
    return PodminkaZBunky(s.pole, druh, v);
}

void TFoBasedView::aktivovatFiltr(const QString& podminka)
{
    // The condition replaces any quick filter and reselects with TypeFiltr 0, so the indicator
    // follows.
    BaseSqlSet.FastSQLWhere = podminka;
    BaseSqlSet.FiltraceON = true;
    GetNewSelectBase(BaseDataSet, BaseSqlSet, 0);
}

void TFoBasedView::ZapnoutFiltr()
{
    // The current cell's condition replaces the filter. SeznamPodminek is left as it is, so this
    // condition is not part of what PridatVyber later combines.
    BaseSqlSet.TempSQLWhere = PodminkaAktualniBunky();
    m_panely[7]->setText(BaseSqlSet.TempSQLWhere);
    aktivovatFiltr(BaseSqlSet.TempSQLWhere);
}

void TFoBasedView::NovyVyberSNegaci()
{
    BaseSqlSet.TempSQLWhere = NegacePodminky(PodminkaAktualniBunky());
    m_panely[7]->setText(BaseSqlSet.TempSQLWhere);
    aktivovatFiltr(BaseSqlSet.TempSQLWhere);
}

void TFoBasedView::PridatVyber()
{
    // Conditions accumulate until ZrusitVyber; adding A and then B filters by "A AND B", which
    // panel 8 shows.
    SeznamPodminek << PodminkaAktualniBunky();
    BaseSqlSet.TempSQLWhere = SpojitPodminky(QStringLiteral(" AND "), SeznamPodminek);
    m_panely[8]->setText(BaseSqlSet.TempSQLWhere);
    aktivovatFiltr(BaseSqlSet.TempSQLWhere);
}

void TFoBasedView::ZrusitVyber()
{
    // The accumulated list and the quick filter are both cleared before the unfiltered select.
    SeznamPodminek.clear();
    BaseSqlSet.FastSQLWhere.clear();
    BaseSqlSet.FiltraceON = false;
    GetNewSelectBase(BaseDataSet, BaseSqlSet, 0);
}

void TFoBasedView::HledatEnter(const QString& text)
{
    const QModelIndex i = ViewDataGridMain->currentIndex();
    // Empty text, or no current column within the definitions, leaves the filter alone.
    if (text.isEmpty() || i.column() < 0 || i.column() >= m_sloupce.size()) return;
    m_panely[2]->setText(text);
    const DefiniceSloupce& s = m_sloupce[i.column()];
    const QString podminka = PodminkaHledani(s.pole, druhSloupce(s.pole), text);
    // An empty condition from PodminkaHledani leaves the filter unchanged.
    if (podminka.isEmpty()) return;
    BaseSqlSet.TempSQLWhere = podminka;
    m_panely[7]->setText(podminka);
    aktivovatFiltr(podminka);
}

void TFoBasedView::HledatPriPsani(const QString& text)
{
    const QModelIndex i = ViewDataGridMain->currentIndex();
    if (text.isEmpty() || !i.isValid()) return;
    // value() gives a default definition for a column beyond m_sloupce, so the lookup cannot go
    // out of range.
    const DefiniceSloupce& s = m_sloupce.value(i.column());
    const QString hledany = TextHledaniPriPsani(druhSloupce(s.pole), text);
    if (hledany.isEmpty()) return;
    // Only the loaded rows are searched, and no select runs. A negative result leaves the cursor
    // where it is.
    const int r = BaseDataSet->najdiPrefix(i.column(), hledany);
    if (r >= 0) ViewDataGridMain->setCurrentIndex(BaseDataSet->index(r, i.column()));
}

void TFoBasedView::Prevzit() { accept(); }

void TFoBasedView::PoZmeneDat()
{
    const int n = BaseDataSet->rowCount();
    const bool maZaznamy = n > 0;
    // Editing, refreshing, copying and deleting are enabled only while there are records.
    for (const char* a : {"ActOpenEditForm", "ActRefreshZaznam", "ActCopyZaznamInNew", "ActDeleteZaznam"})
        akce(QLatin1String(a))->setEnabled(maZaznamy);
    const bool bylPovolen = ViewDataGridMain->isEnabled();
    ViewDataGridMain->setEnabled(maZaznamy);
    // While empty the grid takes no focus (it sits on the filter button);
    // the first record gives the keys back to the grid, unless the user is
    // typing into the search box.
    if (maZaznamy && !bylPovolen && !qobject_cast<QLineEdit*>(focusWidget())) ViewDataGridMain->setFocus();
    // The counter is one-based: row 4 of 12 shows " 5 / 12", and no current row shows " 0 / 12".
    m_panely[0]->setText(QStringLiteral(" %1 / %2").arg(aktualniRadek() + 1).arg(n));
}

void TFoBasedView::nastavSloupce(const RozlozeniSloupcu& sloupce)
{
    // New columns keep the record and, when it is still shown, the column in focus.
    const int radek = aktualniRadek();
    const QModelIndex i = ViewDataGridMain->currentIndex();
    // The field name is remembered instead of the column index, because the new layout may reorder
    // or drop columns.
    const QString pole = i.isValid() && i.column() < m_sloupce.size() ? m_sloupce[i.column()].pole : QString();
    m_sloupce = sloupce;
    BaseDataSet->nastavSloupce(sloupce);
    // A column is never narrower than its caption: the header shows it whole.
    const QFontMetrics pismo(ViewDataGridMain->horizontalHeader()->font());
    for (int s = 0; s < sloupce.size(); ++s)
        ViewDataGridMain->setColumnWidth(s, std::max(sloupce[s].sirka, SirkaTitulku(pismo, sloupce[s].titulek)));
    if (radek >= 0 && radek < BaseDataSet->rowCount() && !sloupce.isEmpty()) {
        // The flag is saved and restored rather than cleared, so a call made during a select
        // leaves it set.
        const bool vSelectu = m_vSelectu;
        m_vSelectu = true;   // the panels keep what they show
        int sloupec = 0;
        // The last column with the remembered field wins; with no match the cursor goes to column
        // 0.
        for (int s = 0; s < sloupce.size(); ++s)
            if (sloupce[s].pole == pole) sloupec = s;
        ViewDataGridMain->setCurrentIndex(BaseDataSet->index(radek, sloupec));
        m_vSelectu = vSelectu;
    }
    PoZmeneDat();
}

RozlozeniSloupcu TFoBasedView::TovarniRozlozeniSeznamu() const { return TovarniRozlozeni(NameTableGridView); }

void TFoBasedView::TovarniSloupce()
{
    nastavSloupce(TovarniRozlozeniSeznamu());
    // PoSestaveniSloupcu runs after every layout change made here, from Sloupce, and from
    // inicializovat.
    PoSestaveniSloupcu();
}

void TFoBasedView::Sloupce()
{
    // The grid's current captions, widths and order go into the dialog.
    RozlozeniSloupcu aktualni = m_sloupce;
    // Widths are taken from the grid, so columns the user resized go into the dialog as they are
    // now.
    for (int i = 0; i < aktualni.size(); ++i) aktualni[i].sirka = ViewDataGridMain->columnWidth(i);
    TFoNastaveniPoli dialog(this);
    dialog.NastavPole(NameTableGridView, aktualni, true);
    if (dialog.exec() == QDialog::Accepted) {
        // After acceptance the layout is read back from the database rather than from the dialog.
        nastavSloupce(NacistSloupce(DM1().db(), NameTableGridView));
        PoSestaveniSloupcu();
    }
}

void TFoBasedView::ExportDat()
{
    if (!PravoExport()) return;
    TFoGriddataExport dialog(this);
    dialog.ExportDataGrid = this;
    dialog.exec();
    // The dialog sees the list through ExportDataGrid only while it runs.
    dialog.ExportDataGrid = nullptr;
}

void TFoBasedView::VypisPrav()
{
    TDM1& dm = DM1();
    if (!dm.prava.prava().PravoInfoVypisPravModul) {
        dialogy().informace(QStringLiteral("Nemáte právo k vypisu nastavených práv "), QString());
        return;
    }
    dialogy().informace(VypisPravModulu(dm.prava, dm.uzivatel.RoleUzivatel, FormModulCodeNameView), FormModulCodeNameView);
}

void TFoBasedView::FieldGen()
{
    try {
        // The table name is checked by overIdentifikator before it goes into the statement, which
        // runs in a read transaction.
        fb::Transakce tr(DM1().db().spojeni(), fb::Transakce::Druh::Cteni);
        fb::Prikaz q(tr, QStringLiteral("SELECT * FROM %1").arg(fb::overIdentifikator(NameTableGridEdit)));
        QStringList radky;
        const MemTable m = MemTable::proTabulku(NameTableGridEdit);
        for (int i = 0; i < q.pocetSloupcu(); ++i) {
            const QString pole = q.jmenoSloupce(i);
            const bool ulozene = m.maPole(pole);
            // Each database column gives one code line, and columns the memory table lacks are
            // commented out with "// ". Column NAZEV gives q.nastav("NAZEV",
            // zaznam.hodnota("NAZEV")); indented six spaces.
            radky << QStringLiteral("      %1q.nastav(\"%2\", zaznam.hodnota(\"%2\"));").arg(ulozene ? QString() : QStringLiteral("// "), pole);
        }
        dialogy().textoveOkno(QStringLiteral("Struktura"), radky.join(QStringLiteral("\r\n")));
    } catch (const std::exception&) {
        // Any std::exception from the query ends in the same message, and no text window is shown.
        dialogy().informace(QStringLiteral("Dataset není aktivní "), QString());
    }
}

void TFoBasedView::kliknutiNaBunku(const QModelIndex& i)
{
    if (!i.isValid() || i.column() >= m_sloupce.size()) return;
    // Only columns shown as links react to a click, and only when the cell's text is not blank.
    if (m_sloupce[i.column()].zobrazeni != ZobrazeniBunky::OdkazVlevo) return;
    const QString text = BaseDataSet->data(i, Qt::DisplayRole).toString().trimmed();
    if (text.isEmpty()) return;
    // Only web and mail addresses: a cell's text is whatever somebody typed
    // or imported, and must never start a file or another program.
    const QUrl adresa = AdresaOdkazu(text);
    if (adresa.isValid()) QDesktopServices::openUrl(adresa);
    else
        dialogy().informace(QStringLiteral("„%1“ není webová ani e-mailová adresa, odkaz nelze otevřít.").arg(text),
                            QString::fromUtf8(kTitulAplikace));
}

void TFoBasedView::NacistZaznamDoEditoru()
{
    // The editor's head is filled with the row whose ID is the list's current ID, from the edit
    // table whose name overIdentifikator has checked.
    DM1().db().NacistZaznam(EditMemForm->BaseMemTaEdit, QStringLiteral("SELECT * FROM %1 WHERE ID = :ID").arg(fb::overIdentifikator(NameTableGridEdit)),
                            {{QStringLiteral("ID"), aktualniHodnota(QStringLiteral("ID"))}});
}

void TFoBasedView::otevritZnovuANajit(const QVariant& id)
{
    // AkeySQL is reopened as it stands, with no fallback select and no indicator update.
    BaseDataSet->otevrit(BaseSqlSet.AkeySQL);
    // An invalid ID or one not found selects row 0.
    const int r = id.isValid() ? BaseDataSet->najdiId(id) : -1;
    if (BaseDataSet->rowCount() > 0)
        ViewDataGridMain->setCurrentIndex(BaseDataSet->index(std::max(0, r), std::max(0, ViewDataGridMain->currentIndex().column())));
    PoZmeneDat();
}

void TFoBasedView::obnovitPoEditaci()
{
    QElapsedTimer stopky;
    stopky.start();
    const QModelIndex i = ViewDataGridMain->currentIndex();
    BaseDataSet->obnovit();
    // The same row index is kept, clamped to the new row count. Panel 4 shows how long the refresh
    // took.
    if (i.isValid() && BaseDataSet->rowCount() > 0)
        ViewDataGridMain->setCurrentIndex(BaseDataSet->index(std::min(i.row(), BaseDataSet->rowCount() - 1), i.column()));
    m_panely[4]->setText(FormatTrvani(stopky.nsecsElapsed() / 1e9));
    PoZmeneDat();
}

void TFoBasedView::Novy()
{
    if (!PravoNovy()) return;
    VytvoritEditor();
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
    EditMemForm->ModZaznamu = TCisEditMode::EmNew;
    EditMemForm->IsNewRec = true;
    EditMemForm->NovyZaznam();
    // After a save the list reopens and selects the new record by the ID the editor's head now
    // holds.
    if (EditMemForm->exec() == QDialog::Accepted) otevritZnovuANajit(EditMemForm->BaseMemTaEdit.hodnota(QStringLiteral("ID")));
}

void TFoBasedView::Kopirovat()
{
    if (!PravoNovy()) return;
    VytvoritEditor();
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
    EditMemForm->ModZaznamu = TCisEditMode::EmCopy;
    EditMemForm->IsNewRec = true;
    EditMemForm->BaseMemTaEdit.otevrit();
    EditMemForm->BaseMemTaEdit.vyprazdnit();
    NacistZaznamDoEditoru();
    MemTable& m = EditMemForm->BaseMemTaEdit;
    m.upravit();
    // The copy loses its ID, its creation stamp and its row number, so saving it creates a new
    // record. If the dialog is cancelled, the copied memory record is closed.
    for (const char* pole : {"ID", "CASOVE_RAZITKO_CREATE", "CISLO_RADEK"})
        if (m.maPole(QLatin1String(pole))) m.vymazat(QLatin1String(pole));
    if (EditMemForm->exec() == QDialog::Accepted) otevritZnovuANajit(m.hodnota(QStringLiteral("ID")));
    else m.zavrit();
}

void TFoBasedView::Editovat()
{
    if (aktualniRadek() < 0) return;
    VytvoritEditor();
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
    EditMemForm->ModZaznamu = TCisEditMode::EmEdit;
    NacistZaznamDoEditoru();
    EditMemForm->IsNewRec = false;
    // Only an accepted edit refreshes the list, keeping the current position.
    if (EditMemForm->exec() == QDialog::Accepted) obnovitPoEditaci();
}

void TFoBasedView::Smazat()
{
    if (aktualniRadek() < 0 || !PravoSmazat()) return;
    const QVariant nazev = aktualniHodnota(PoleNazvu());
    // A null name shows as empty quotes in the question.
    const QString otazka = QStringLiteral("Smazat položku s názvem \"%1\"  ?").arg(nazev.isNull() ? QString() : nazev.toString());
    if (!dialogy().otazka(otazka, QString(), Odpoved::Ne)) return;
    const int radek = aktualniRadek();
    DM1().db().ProvestPrikaz(SqlSmazani, {{QStringLiteral("ID"), aktualniHodnota(QStringLiteral("ID"))}});
    BaseDataSet->otevrit(BaseSqlSet.AkeySQL);
    if (BaseDataSet->rowCount() > 0)
        ViewDataGridMain->setCurrentIndex(BaseDataSet->index(std::min(radek, BaseDataSet->rowCount() - 1), 0));
    PoZmeneDat();
}

void TFoBasedView::obnovitPozici()
{
    // The flag keeps the panels filled by inicializovat's select while the cursor moves; the
    // destructor of konec clears it on every return.
    m_vSelectu = true;   // opening: the panels keep what the select reported
    struct Konec {
        bool& b;
        ~Konec() { b = false; }
    } konec{m_vSelectu};
    const auto [identifikator, sloupec] = NacistPozici(slozkaNastaveni(), objectName());
    if (BaseDataSet->rowCount() == 0) return;
    int radek = 0;
    // An empty saved ID, a list without an ID field, or an ID not found all open on row 0.
    if (!identifikator.isEmpty() && BaseDataSet->indexPole(QStringLiteral("ID")) >= 0) radek = std::max(0, BaseDataSet->najdiId(identifikator));
    // The saved column is clamped to the current columns; column 7 with 5 columns becomes 4.
    ViewDataGridMain->setCurrentIndex(BaseDataSet->index(radek, std::clamp(sloupec, 0, std::max(0, int(m_sloupce.size()) - 1))));
    PoZmeneDat();   // the counter shows the record the list opens on
}

void TFoBasedView::ulozitStav()
{
    // The state is written once, and only when jeDM1 reports true.
    if (m_stavUlozen || !jeDM1()) return;
    m_stavUlozen = true;
    ZapsatPosledniSelect(slozkaNastaveni(), objectName(), BaseSqlSet);
    const bool maId = BaseDataSet->indexPole(QStringLiteral("ID")) >= 0;
    const QVariant id = aktualniHodnota(QStringLiteral("ID"));
    // "-1" is written when the list has no ID field, and an empty string when the current ID is
    // null or there is no current row.
    ZapsatPozici(slozkaNastaveni(), objectName(), maId ? (id.isNull() ? QString() : id.toString()) : QStringLiteral("-1"),
                 std::max(0, ViewDataGridMain->currentIndex().column()));
}

void TFoBasedView::showEvent(QShowEvent* e)
{
    TFoBasic::showEvent(e);
    // The action mode is reapplied at every showing, so a mode set after construction reaches the
    // pick command.
    NastavPodleActionEnabled(ActionEnabled);
    akce("ActFieldGenerator")->setVisible(rezimVyvojare().fieldGen);
    // An empty module name, which the right checks pass to MuzeProvest, is reported as a warning.
    if (FormModulCodeNameView.isEmpty())
        dialogy().upozorneni(QStringLiteral("není naplněn nazev název modulu"), titul());
    if (ViewDataGridMain->isEnabled()) ViewDataGridMain->setFocus();
}

void TFoBasedView::resizeEvent(QResizeEvent* e)
{
    TFoBasic::resizeEvent(e);
    // The size is shown in panel 1 only while m_panelVelikosti is set.
    if (m_panelVelikosti) m_panely[1]->setText(QStringLiteral("%1 x %2 ").arg(width()).arg(height()));
}

void TFoBasedView::closeEvent(QCloseEvent* e)
{
    ulozitStav();
    TFoBasic::closeEvent(e);
}

bool TFoBasedView::eventFilter(QObject* o, QEvent* e)
{
    if (o == ViewDataGridMain && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // In pick mode, Enter on the grid takes the record and is consumed; every other key goes
        // on to the base filter.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && ActionEnabled == TCisActionEnabled::AePrevzit) {
            Prevzit();
            return true;
        }
    }
    return TFoBasic::eventFilter(o, e);
}
