/*
 * Implements the rows grid, its cell delegate, the sums footer and the head-and-rows editor. The
 * editor builds one rows page. It holds a navigator bar and a MrizkaRadkuDokladu over a
 * ModelPametoveTabulky that wraps the memory table Radky, plus a PataRadku when sums are defined.
 * The model's radkyZmeneny signal refreshes the footer and, while SledovatZmenuVDataRows is on,
 * puts the head into edit; NacistRadky turns tracking off while it loads. Saving posts any open
 * cell editor first, then writes head and rows together through UlozitDoklad; apart from a
 * deleted-record conflict, a database error leaves the editor open.
 */
#include "BasedMemEditRadky.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "session/VyjimkaLog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// ---------------------------------------------------------------- the grid

void MrizkaRadkuDokladu::potvrditEditaci()
{
    // Only an open editor has data to post. Outside EditingState the call does nothing, so callers
    // run it unconditionally before saving, inserting or comparing state.
    if (state() != EditingState) return;
    // The editor widget is found at the current index. commitData writes its value into the model
    // before closeEditor with NoHint closes it without moving the cursor.
    if (QWidget* ed = indexWidget(currentIndex())) {
        commitData(ed);
        closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
}

void MrizkaRadkuDokladu::zrusitEditaci()
{
    if (state() != EditingState) return;
    // RevertModelCache closes without commitData, so the typed text is dropped and the model keeps
    // the value it had.
    if (QWidget* ed = indexWidget(currentIndex())) closeEditor(ed, QAbstractItemDelegate::RevertModelCache);
}

// Tab and Backtab arrive as MoveNext and MovePrevious and are redirected to the model's next
// editable cell; every other move keeps the base view's answer.
QModelIndex MrizkaRadkuDokladu::moveCursor(CursorAction akce, Qt::KeyboardModifiers modifikatory)
{
    const QModelIndex i = MrizkaSeznamu::moveCursor(akce, modifikatory);
    auto* m = qobject_cast<ModelPametoveTabulky*>(model());
    // Without a ModelPametoveTabulky, for other cursor actions, or with no current cell, the base
    // result is returned unchanged.
    if (!m || (akce != MoveNext && akce != MovePrevious) || !currentIndex().isValid()) return i;
    // dalsiUpravitelna searches from the current cell in direction +1 or -1. When it finds
    // nothing, the cursor stays on the current cell rather than landing on a read-only column.
    const QModelIndex dalsi = m->dalsiUpravitelna(currentIndex(), akce == MoveNext ? 1 : -1);
    return dalsi.isValid() ? dalsi : currentIndex();
}

void MrizkaRadkuDokladu::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Ctrl+Enter is swallowed on press, so the base view neither starts editing nor moves;
    // keyReleaseEvent emits the pick.
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        e->accept();   // acted on at release
        return;
    }
    if (enter) {
        // The synthesised Tab carries no modifiers, so Shift+Enter also moves forward, and the
        // move goes through moveCursor's editable-column stepping.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        MrizkaSeznamu::keyPressEvent(&tab);
        return;
    }
    MrizkaSeznamu::keyPressEvent(e);
}

void MrizkaRadkuDokladu::keyReleaseEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        // The release is consumed here, so vyberKarty is emitted once per Ctrl+Enter and the base
        // view never sees that release.
        emit vyberKarty();
        return;
    }
    MrizkaSeznamu::keyReleaseEvent(e);
}

// ---------------------------------------------------------------- cell editors

DelegatRadkuDokladu::DelegatRadkuDokladu(MrizkaRadkuDokladu* grid, int sloupecTlacitka, std::function<void(int)> vyber)
    : QStyledItemDelegate(grid), m_grid(grid), m_sloupecTlacitka(sloupecTlacitka), m_vyber(std::move(vyber))
{
}

void DelegatRadkuDokladu::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    // The cell is painted normally first, and only the button column gets the grey "..." box over
    // its right end.
    QStyledItemDelegate::paint(p, o, i);
    // m_sloupecTlacitka of -1, the constructor default, means no column has a button.
    if (m_sloupecTlacitka < 0 || i.column() != m_sloupecTlacitka) return;
    const QRect r = tlacitko(o.rect);
    // save/restore keeps this pen and brush from leaking into the view's later painting.
    p->save();
    p->setPen(QColor(120, 120, 120));
    p->setBrush(QColor(235, 235, 235));
    // Shrinking by one pixel keeps the outline inside the rectangle tlacitko returned.
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setPen(Qt::black);
    p->drawText(r, Qt::AlignCenter, QStringLiteral("..."));
    p->restore();
}

bool DelegatRadkuDokladu::editorEvent(QEvent* e, QAbstractItemModel* m, const QStyleOptionViewItem& o, const QModelIndex& i)
{
    // Only a mouse release inside the button, in the button column, with a callback set, runs the
    // pick and is consumed, so that click never starts editing. An empty std::function makes the
    // column paint the button but ignore clicks.
    if (m_sloupecTlacitka >= 0 && m_vyber && i.column() == m_sloupecTlacitka && e->type() == QEvent::MouseButtonRelease &&
        tlacitko(o.rect).contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
        m_vyber(i.row());
        return true;
    }
    return QStyledItemDelegate::editorEvent(e, m, o, i);
}

bool DelegatRadkuDokladu::eventFilter(QObject* o, QEvent* e)
{
    // The delegate filters its own editor widgets, so Enter is caught here before the editor
    // handles it.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            auto* ed = qobject_cast<QWidget*>(o);
            // Posting before closing keeps the typed value. Plain Enter closes with EditNextItem
            // so the view moves on. Ctrl+Enter closes with NoHint and gives focus back to the
            // grid, so the key's release reaches the grid's keyReleaseEvent, which emits
            // vyberKarty.
            emit commitData(ed);
            emit closeEditor(ed, (k->modifiers() & Qt::ControlModifier) ? QAbstractItemDelegate::NoHint
                                                                           : QAbstractItemDelegate::EditNextItem);
            if (k->modifiers() & Qt::ControlModifier) m_grid->setFocus();
            // Returning true consumes the key, so the editor's own Enter handling never runs.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

// The button is 22 pixels wide at the cell's right end, inset one pixel at top and bottom. For
// example, a cell QRect(100, 40, 100, 22) has right() 199 and gives QRect(177, 41, 22, 20).
QRect DelegatRadkuDokladu::tlacitko(const QRect& bunka) { return QRect(bunka.right() - 22, bunka.top() + 1, 22, bunka.height() - 2); }

// ---------------------------------------------------------------- the footer

PataRadku::PataRadku(MrizkaRadkuDokladu* grid, ModelPametoveTabulky* model, const QVector<SoucetPaty>& bunky, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_model(model), m_definice(bunky)
{
    setObjectName(QStringLiteral("PataRadku"));
    QFont tucne = font();
    tucne.setBold(true);
    // One label is made per definition, so m_bunky[i] always belongs to m_definice[i]; obnovit,
    // bunka and rozmistit rely on that pairing.
    for (const SoucetPaty& s : m_definice) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("LblPata_") + s.pole);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Text entries keep the normal font and every other kind is bold.
        if (s.druh != SoucetPaty::Druh::Text) l->setFont(tucne);
        m_bunky << l;
    }
    // The height comes from the bold font plus 8 pixels of padding, so bold cells fit.
    setFixedHeight(QFontMetrics(tucne).height() + 8);
    QHeaderView* h = grid->horizontalHeader();
    // Any change in column sizes, order, header geometry or horizontal scroll re-places the
    // labels, while a model reset or radkyZmeneny recomputes their texts.
    connect(h, &QHeaderView::sectionResized, this, &PataRadku::rozmistit);
    connect(h, &QHeaderView::sectionMoved, this, &PataRadku::rozmistit);
    connect(h, &QHeaderView::geometriesChanged, this, &PataRadku::rozmistit);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PataRadku::rozmistit);
    connect(model, &QAbstractItemModel::modelReset, this, &PataRadku::obnovit);
    connect(model, &ModelPametoveTabulky::radkyZmeneny, this, &PataRadku::obnovit);
    obnovit();
}

void PataRadku::obnovit()
{
    // Each text is computed from the model's whole table. The layout runs afterwards because
    // rozmistit uses each label's sizeHint, which depends on the new text.
    for (int i = 0; i < m_definice.size(); ++i) m_bunky[i]->setText(TextPaty(m_model->tabulka(), m_definice[i]));
    rozmistit();
}

QLabel* PataRadku::bunka(const QString& pole) const
{
    // A linear search where the first definition with that field wins.
    for (int i = 0; i < m_definice.size(); ++i)
        if (m_definice[i].pole == pole) return m_bunky[i];
    return nullptr;
}

void PataRadku::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A new width moves the right limit that rozmistit clamps the cells against.
    rozmistit();
}

void PataRadku::rozmistit()
{
    QHeaderView* h = m_grid->horizontalHeader();
    // The grid's cells start past its frame and row header; the footer lies
    // in the same layout column as the grid.
    const int pocatek = m_grid->geometry().x() - geometry().x() + m_grid->viewport()->geometry().x();
    // A proposed left edge, a width, and the index into m_bunky and m_definice.
    struct Misto {
        int x, sirka, i;
    };
    QVector<Misto> mista;
    for (int i = 0; i < m_definice.size(); ++i) {
        // sloupecPole is negative for a field the model does not show. Such cells, and cells under
        // hidden sections, are hidden rather than placed.
        const int sloupec = m_model->sloupecPole(m_definice[i].pole);
        QLabel* l = m_bunky[i];
        if (sloupec < 0 || h->isSectionHidden(sloupec)) {
            l->hide();
            continue;
        }
        // A text wider than its column grows to the left.
        const int sirka = std::max(h->sectionSize(sloupec) - 4, l->sizeHint().width());
        // The cell ends 4 pixels inside its column's right edge. With origin 2, section position
        // 150, width 80 and a text needing 60, the width is max(76, 60) = 76 and x = 2 + 150 + 80
        // - 4 - 76 = 152.
        mista.push_back({pocatek + h->sectionViewportPosition(sloupec) + h->sectionSize(sloupec) - 4 - sirka, sirka, i});
    }
    // A column scrolled out of view keeps its cell at the edge of the footer,
    // so a sum is never out of sight; the cells keep their order.
    std::sort(mista.begin(), mista.end(), [](const Misto& a, const Misto& b) { return a.x > b.x; });
    int mez = width();
    for (const Misto& m : mista) {
        // The right edge may not pass mez and the left edge may not go below 0. In a 500-pixel
        // footer, a cell at x 520 with width 76 is pulled to min(520, 424) = 424.
        const int x = std::max(0, std::min(m.x, mez - m.sirka));
        m_bunky[m.i]->setGeometry(x, 0, m.sirka, height());
        m_bunky[m.i]->show();
        // The next cell to the left must end 8 pixels before this one. After x 424, the next limit
        // is 416.
        mez = x - 8;
    }
}

// ---------------------------------------------------------------- the editor

TFoBasedMemEditRadky::TFoBasedMemEditRadky(QWidget* parent, const QString& jmenoOkna, const QString& tabulkaHlavicky,
                                           const QString& tabulkaRadku)
    : TFoBasedMemEdit(parent, jmenoOkna, tabulkaHlavicky), Radky(MemTable::proTabulku(tabulkaRadku)), m_tabulkaRadku(tabulkaRadku)
{
    // Insert is a WindowShortcut added to the editor itself, so it works from any control in the
    // editor window, not only from the grid.
    ActInsertNewRadek = new QAction(QStringLiteral("Nový řádek"), this);
    ActInsertNewRadek->setObjectName(QStringLiteral("ActInsertNewRadek"));
    ActInsertNewRadek->setShortcut(QKeySequence(Qt::Key_Insert));
    ActInsertNewRadek->setShortcutContext(Qt::WindowShortcut);
    addAction(ActInsertNewRadek);
    connect(ActInsertNewRadek, &QAction::triggered, this, [this] { InsertNewRadek(); });
}

QWidget* TFoBasedMemEditRadky::vytvoritStranuRadku(QTabWidget* tabs, const QString& jmenoStrany, const QString& titulek,
                                                   const QVector<ModelPametoveTabulky::Sloupec>& sloupce,
                                                   const QString& poleNovehoRadku, const QVector<SoucetPaty>& pata)
{
    // PageRadky, GridRadky and ModelRadky are set only here, and InsertNewRadek, NacistRadky and
    // PoZobrazeni use them unchecked, so this page must be built before the editor is shown.
    PageRadky = tabs;
    m_poleNovehoRadku = poleNovehoRadku;
    auto* strana = new QWidget(tabs);
    strana->setObjectName(jmenoStrany);
    m_stranaRadku = strana;
    auto* l = new QVBoxLayout(strana);
    l->setContentsMargins(4, 4, 4, 4);
    NavigatorRadky = new TDBNavigatorTarn(strana);
    NavigatorRadky->setObjectName(QStringLiteral("NavigatorRadky"));
    // Record stepping is hidden. Only the insert, delete, edit, post and cancel buttons wired
    // below remain.
    for (auto t : {TDBNavigatorTarn::nbFirst, TDBNavigatorTarn::nbPrior, TDBNavigatorTarn::nbNext, TDBNavigatorTarn::nbLast})
        NavigatorRadky->tlacitko(t)->setVisible(false);
    NavigatorRadky->setFixedWidth(330);
    m_lista = new QHBoxLayout;
    m_lista->addWidget(NavigatorRadky);
    l->addLayout(m_lista);

    // The model is parented to the editor and works directly on the member Radky, so changes made
    // through it are changes of Radky.
    ModelRadky = new ModelPametoveTabulky(Radky, this);
    ModelRadky->setObjectName(QStringLiteral("ModelRadky"));
    ModelRadky->nastavSloupce(sloupce);
    GridRadky = new MrizkaRadkuDokladu(strana);
    GridRadky->setObjectName(QStringLiteral("GridRadky"));
    GridRadky->setModel(ModelRadky);
    GridRadky->setSortingEnabled(false);
    GridRadky->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridRadky->setSelectionMode(QAbstractItemView::SingleSelection);
    // These override MrizkaSeznamu's read-only, whole-row defaults. Cells are selected singly, and
    // typing any key starts editing.
    GridRadky->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // Tab key navigation must be on for Tab, and the Enter turned into Tab, to reach moveCursor.
    GridRadky->setTabKeyNavigation(true);
    GridRadky->verticalHeader()->setVisible(true);
    GridRadky->verticalHeader()->setDefaultSectionSize(22);
    GridRadky->horizontalHeader()->setHighlightSections(false);
    // Widths come from the column definitions, in the model's column order.
    for (int i = 0; i < ModelRadky->sloupce().size(); ++i) GridRadky->setColumnWidth(i, ModelRadky->sloupce()[i].sirka);
    // No button column and no callback are passed, so this grid paints no "..." button.
    GridRadky->setItemDelegate(new DelegatRadkuDokladu(GridRadky));
    l->addWidget(GridRadky, 1);
    // With an empty pata, PataRadkuGridu stays null; textPaty and obnovitPatu check for that.
    if (!pata.isEmpty()) {
        PataRadkuGridu = new PataRadku(GridRadky, ModelRadky, pata, strana);
        l->addWidget(PataRadkuGridu);
    }
    tabs->addTab(strana, titulek);

    connect(GridRadky, &MrizkaSeznamu::kolecko, this, [this](int smer) {
        // An empty grid ignores the wheel, so rowCount() - 1 is never -1 in the clamp.
        if (ModelRadky->rowCount() == 0) return;
        const QModelIndex i = GridRadky->currentIndex();
        // With no current cell the step starts from row 0. In 5 rows, row 4 plus 1 stays at 4, and
        // row 0 minus 1 stays at 0.
        const int r = std::clamp((i.isValid() ? i.row() : 0) + smer, 0, ModelRadky->rowCount() - 1);
        // An invalid index has column -1, which max turns into column 0.
        GridRadky->setCurrentIndex(ModelRadky->index(r, std::max(0, i.column())));
    });
    // The model reports a refused value by signal; the row keeps its old value and the user sees
    // the message as a warning.
    connect(ModelRadky, &ModelPametoveTabulky::hodnotaOdmitnuta, this,
            [](const QString& zprava) { dialogy().upozorneni(zprava, QString()); });
    connect(ModelRadky, &ModelPametoveTabulky::radkyZmeneny, this, &TFoBasedMemEditRadky::radkyZmeneny);

    NavigatorRadky->OnClickInsert = [this] { InsertNewRadek(); };
    NavigatorRadky->OnClickDelete = [this] { SmazatRadek(); };
    NavigatorRadky->OnClickEdit = [this] {
        // Edit opens the cell editor only on a valid current cell.
        if (GridRadky->currentIndex().isValid()) GridRadky->edit(GridRadky->currentIndex());
    };
    NavigatorRadky->OnClickPost = [this] { GridRadky->potvrditEditaci(); };
    NavigatorRadky->OnClickCancel = [this] { GridRadky->zrusitEditaci(); };
    return strana;
}

QLabel* TFoBasedMemEditRadky::pridatNapovedu(const QString& text)
{
    // Each call appends a new label after 16 pixels of space, so several hints line up in call
    // order.
    auto* n = new QLabel(text, m_stranaRadku);
    n->setStyleSheet(QStringLiteral("color: navy"));
    m_lista->addSpacing(16);
    m_lista->addWidget(n);
    return n;
}

QString TFoBasedMemEditRadky::textPaty(const QString& pole) const
{
    if (!PataRadkuGridu) return QString();
    for (const SoucetPaty& s : PataRadkuGridu->definice())
        if (s.pole == pole) return TextPaty(const_cast<MemTable&>(Radky), s);
    return QString();
}

void TFoBasedMemEditRadky::obnovitPatu()
{
    if (PataRadkuGridu) PataRadkuGridu->obnovit();
}

void TFoBasedMemEditRadky::radkyZmeneny()
{
    obnovitPatu();
    // The footer is refreshed on every row change, but the head goes into edit only while tracking
    // is on.
    if (SledovatZmenuVDataRows) DoEditaceHlavicky(BaseMemTaEdit);
}

void TFoBasedMemEditRadky::NacistRadky()
{
    // Tracking is off during the load, so refilling Radky does not put the head into edit; it is
    // switched on again at the end.
    SledovatZmenuVDataRows = false;
    // An empty head passes a null ID, otherwise the head's ID is passed as the statement's head
    // parameter.
    NacistRadkyDokladu(DM1().db(), Radky, SqlRadku(), BaseMemTaEdit.jePrazdna() ? QVariant() : BaseMemTaEdit.hodnota(QStringLiteral("ID")));
    ModelRadky->obnovitVse();
    if (ModelRadky->rowCount() > 0)
        GridRadky->setCurrentIndex(ModelRadky->index(0, std::max(0, ModelRadky->sloupecPole(m_poleNovehoRadku))));
    SledovatZmenuVDataRows = true;
}

int TFoBasedMemEditRadky::pridatRadekNaKonec()
{
    // pridatRadek returns the new row's index. The row is made current in Radky, edited, numbered
    // and stored, then the model re-reads just that row. With three rows, the new index 3 gets
    // CISLO_RADEK 4.
    const int r = ModelRadky->pridatRadek();
    Radky.prejit(r);
    Radky.upravit();
    Radky.nastavit(QStringLiteral("CISLO_RADEK"), r + 1);
    Radky.ulozit();
    ModelRadky->obnovitRadek(r);
    return r;
}

void TFoBasedMemEditRadky::InsertNewRadek()
{
    // A disabled grid means rows may not be added, so Insert does nothing.
    if (!GridRadky->isEnabled()) return;
    if (!Radky.jeOtevreno()) Radky.otevrit();
    // The open cell is posted first so its value is not lost when the current index moves to the
    // new row.
    GridRadky->potvrditEditaci();
    // The rows page is brought forward and focused before the new row is selected, so Insert also
    // works while another tab is showing.
    PageRadky->setCurrentWidget(m_stranaRadku);
    GridRadky->setFocus();
    const int r = pridatRadekNaKonec();
    GridRadky->setCurrentIndex(ModelRadky->index(r, std::max(0, ModelRadky->sloupecPole(m_poleNovehoRadku))));
}

void TFoBasedMemEditRadky::SmazatRadek()
{
    const QModelIndex i = GridRadky->currentIndex();
    if (!i.isValid()) return;
    // The question defaults to "Ne"; any answer but yes leaves the rows untouched.
    if (!dialogy().otazka(QStringLiteral("Odstranit vybraný záznam ?"), QString(), Odpoved::Ne)) return;
    // The editor is closed without posting, so it cannot write into the row being removed.
    GridRadky->zrusitEditaci();
    ModelRadky->smazatRadek(i.row());
    // The numbers shown close the gap.
    PrecislovatRadky(Radky);
    ModelRadky->obnovitVse();
    if (ModelRadky->rowCount() > 0)
        GridRadky->setCurrentIndex(ModelRadky->index(std::min(i.row(), ModelRadky->rowCount() - 1), i.column()));
}

void TFoBasedMemEditRadky::PoZobrazeni()
{
    // Rows are re-read at every showing; a new record starts in the head's first field, any other
    // mode starts in the grid.
    NacistRadky();
    PageRadky->setCurrentWidget(m_stranaRadku);
    obnovitPatu();
    if (ModZaznamu == TCisEditMode::EmNew) {
        if (QWidget* w = prvniPole()) w->setFocus();
    } else {
        GridRadky->setFocus();
    }
}

void TFoBasedMemEditRadky::ZapamatovatStav()
{
    TFoBasedMemEdit::ZapamatovatStav();
    // The rows' contents at this moment become the snapshot that ZaznamZmenen compares against.
    m_stavRadku = obsahTabulky(Radky);
}

bool TFoBasedMemEditRadky::ZaznamZmenen()
{
    // A value still in an open cell is posted first, so it counts as a change.
    GridRadky->potvrditEditaci();
    return TFoBasedMemEdit::ZaznamZmenen() || obsahTabulky(Radky) != m_stavRadku;
}

bool TFoBasedMemEditRadky::KontrolaPredUlozenim()
{
    // The open cell is posted before the checks and the save read the rows.
    GridRadky->potvrditEditaci();
    // A role that may only view reads; it saves nothing.
    if (!PravoEditace()) return false;
    DoplnitSpolecnePolozky();
    // A new head takes its key inside the save.
    return true;
}

void TFoBasedMemEditRadky::PripravitJakoNovy()
{
    // The base class prepares the head first, then the rows are turned into new rows and the grid
    // re-reads them.
    TFoBasedMemEdit::PripravitJakoNovy();
    RadkyJakoNove(Radky);
    ModelRadky->obnovitVse();
}

void TFoBasedMemEditRadky::UlozitDoklad()
{
    // Head and rows go to the database through UlozitDokladSRadky on the main connection, using
    // the head table and m_tabulkaRadku.
    UlozitDokladSRadky(DM1().db(), BaseMemTaEdit, tabulka(), Radky, m_tabulkaRadku);
}

bool TFoBasedMemEditRadky::ZapsatZaznam()
{
    try {
        UlozitDoklad();
    } catch (const fb::ChybaDatabaze& e) {
        // Everything was rolled back; the editor stays open with the user's
        // head and rows. A record another user deleted meanwhile: the
        // editor's save offers to store it as a new record.
        if (auto* s = dynamic_cast<const ChybaSoubehu*>(&e); s && s->druh() == ChybaSoubehu::Druh::Smazan) {
            ModelRadky->obnovitVse();
            throw;
        }
        // A refusal because of another workstation explains itself in Czech first.
        const QString text = dynamic_cast<const ChybaSoubehu*>(&e) ? e.zprava() : QStringLiteral("%1 %2").arg(e.gdsKod()).arg(e.zprava());
        dialogy().chyba(text, QString::fromUtf8(kTitulAplikace));
        // A failure to write the log is swallowed, so the error path still ends with returning
        // false and the editor open.
        try {
            VyjimkaLog(DM1().slozky().xml()).zapsat(text, objectName(), windowTitle());
        } catch (...) {
        }
        ModelRadky->obnovitVse();
        return false;
    }
    // On success the grid re-reads Radky and accept closes the dialog as Accepted.
    ModelRadky->obnovitVse();
    accept();
    return true;
}
