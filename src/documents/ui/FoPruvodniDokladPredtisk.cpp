/*
 * Edits and lists preprinted sets of accompanying documents. A set is a head (name, validity date,
 * reference-number prefix and number, lists of codes and plates, a note) with product rows. The
 * set editor saves the head with its rows and refuses an edit of a set stored as closed; it gives
 * the head and every row a GUID, and marks any row without VSTUP_PRUVODKA for printing. The row
 * editor saves a single row through UlozitRadekPredtisku against the set's version, which the list
 * reads just before it opens the editor. The list shows closed sets in their own colour and blocks
 * their edit commands; it closes or reopens a set only while the stamp it shows still matches, and
 * it copies a set together with its rows.
 */
#include "FoPruvodniDokladPredtisk.h"

#include "documents/PruvodniDoklady.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "data/Prava.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"
#include "framework/ui/PoleEditoru.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>

namespace {

// A memo of fixed height with a minimum width of 380; the callers here pass a height of 44.
TDBMemoTarn* novePoznamky(QWidget* rodic, const char* jmeno, int vyska)
{
    auto* m = new TDBMemoTarn(rodic);
    m->setObjectName(QLatin1String(jmeno));
    m->setFixedHeight(vyska);
    m->setMinimumWidth(380);
    return m;
}

// A stored value set by a command: the record goes into edit state.
void nastavitPole(MemTable& m, const QString& pole, const QVariant& hodnota)
{
    // The table is opened if it is closed, and a record is appended if it is empty. Otherwise the
    // current record goes into edit state unless it is already being inserted or edited. This lets
    // a command set a field at any moment without a state error.
    if (!m.jeOtevreno()) m.otevrit();
    if (m.jePrazdna()) m.pridat();
    else if (m.stav() != MemTable::Stav::Vlozeni && m.stav() != MemTable::Stav::Uprava) m.upravit();
    m.nastavit(pole, hodnota);
}

// A new record (new or copied) is a record of its own: a GUID of its own.
void novyGuid(TFoBasedMemEdit& e)
{
    MemTable& m = e.BaseMemTaEdit;
    // A record gets a fresh GUID if IsNewRec is set, if ID is empty or if ID_GUID is empty. A
    // stored record that has both keeps its own GUID.
    if (e.IsNewRec || m.jePrazdne(QStringLiteral("ID")) || m.jePrazdne(QStringLiteral("ID_GUID")))
        nastavitPole(m, QStringLiteral("ID_GUID"), NovyGuidZaznamu());
}

// Closed sets drawn in tan with black text, except the selected cell.
class BarvaUzavrenych : public QStyledItemDelegate {
public:
    BarvaUzavrenych(ModelMrizky* model, QObject* rodic) : QStyledItemDelegate(rodic), m_model(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // A selected cell keeps the selection colours, so the focus stays visible on a closed set.
        if (o->state & QStyle::State_Selected) return;
        const QVariant v = m_model->hodnota(i.row(), QStringLiteral("LOCKED"));
        // LOCKED that is null or 0 means an open set; any other number marks it closed and gets
        // the tan background with black text.
        if (v.isNull() || v.toInt() == 0) return;
        o->backgroundBrush = QColor(210, 180, 140);
        o->palette.setColor(QPalette::Text, Qt::black);
    }

private:
    ModelMrizky* m_model;
};

} // namespace

// ---------------------------------------------------------------- the set editor

TFoPruvodkaPredtiskEdit::TFoPruvodkaPredtiskEdit(QWidget* parent)
    : TFoBasedMemEditRadky(parent, QStringLiteral("FoPruvodkaPredtiskEdit"), QLatin1String(kTabulkaPredtiskHead),
                           QLatin1String(kTabulkaPredtiskRows))
{
    setWindowTitle(QStringLiteral("Úprava předtisku průvodního dokladu"));
    auto* l = new QVBoxLayout(plocha());
    l->setContentsMargins(12, 10, 12, 10);
    auto* hlavicka = new QWidget(plocha());
    auto* g = new QGridLayout(hlavicka);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(5);
    EdNazevSada = novyEdit(hlavicka, "EdNazevSada", 300);
    EdPrefixRefCislo = novyEdit(hlavicka, "EdPrefixRefCislo", 120);
    EdReferencniCislo = novyEdit(hlavicka, "EdReferencniCislo", 200);
    EdCisloPruvodka = novyEdit(hlavicka, "EdCisloPruvodka", 200);
    EdDatumPlatnostOd = novyDatum(hlavicka, "EdDatumPlatnostOd");
    MemSeznamKn = novePoznamky(hlavicka, "MemSeznamKn", 44);
    MemSeznamSpz = novePoznamky(hlavicka, "MemSeznamSpz", 44);
    MemPoznamka = novePoznamky(hlavicka, "MemPoznamka", 44);
    BtnVytvorPrefix = new QPushButton(QStringLiteral("Vytvoř prefix"), hlavicka);
    BtnVytvorPrefix->setObjectName(QStringLiteral("BtnVytvorPrefix"));
    BtnVytvorPrefix->setToolTip(QStringLiteral("Vytvoří prefix z datumu vystavení"));
    BtnVytvorPrefix->setFocusPolicy(Qt::NoFocus);

    svazat(EdNazevSada, QStringLiteral("NAZEV_SADA"));
    svazat(EdPrefixRefCislo, QStringLiteral("PREFIX_REF_CISLO"));
    svazat(EdReferencniCislo, QStringLiteral("REFERENCNI_CISLO"));
    svazat(EdCisloPruvodka, QStringLiteral("CISLO_PRUVODKA"));
    svazat(EdDatumPlatnostOd, QStringLiteral("DATUM_PLATNOST_OD"));
    svazat(MemSeznamKn, QStringLiteral("SEZNAM_KN"));
    svazat(MemSeznamSpz, QStringLiteral("SEZNAM_SPZ"));
    svazat(MemPoznamka, QStringLiteral("POZNAMKA_PRUVODKA"));

    // Each label goes at the top left of its grid cell and has the given field as its buddy.
    auto popis = [&](const char* text, QWidget* pole, int r, int c) {
        auto* lb = new QLabel(QString::fromUtf8(text), hlavicka);
        lb->setBuddy(pole);
        g->addWidget(lb, r, c, Qt::AlignLeft | Qt::AlignTop);
    };
    auto* prefix = new QHBoxLayout;
    prefix->addWidget(EdPrefixRefCislo);
    prefix->addWidget(BtnVytvorPrefix);
    prefix->addStretch(1);
    // The left column: the set and its numbers; the right one: the lists and the note.
    popis("Název sady", EdNazevSada, 0, 0);
    g->addWidget(EdNazevSada, 0, 1, Qt::AlignLeft);
    popis("Platnost od", EdDatumPlatnostOd, 1, 0);
    g->addWidget(EdDatumPlatnostOd, 1, 1, Qt::AlignLeft);
    popis("Prefix. ref. čísla", EdPrefixRefCislo, 2, 0);
    g->addLayout(prefix, 2, 1);
    popis("Referenční číslo", EdReferencniCislo, 3, 0);
    g->addWidget(EdReferencniCislo, 3, 1, Qt::AlignLeft);
    popis("Číslo dokladu", EdCisloPruvodka, 4, 0);
    g->addWidget(EdCisloPruvodka, 4, 1, Qt::AlignLeft);
    popis("Seznam kódů KN", MemSeznamKn, 0, 2);
    // Each memo spans two grid rows in column 3, so the three memos fill rows 0 to 5 beside the
    // five rows of the left column.
    g->addWidget(MemSeznamKn, 0, 3, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    popis("Seznam SPZ vozidel", MemSeznamSpz, 2, 2);
    g->addWidget(MemSeznamSpz, 2, 3, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    popis("Poznámka", MemPoznamka, 4, 2);
    g->addWidget(MemPoznamka, 4, 3, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    // The empty column 4 takes the spare width, so the fields keep their sizes at the left.
    g->setColumnStretch(4, 1);
    l->addWidget(hlavicka);
    QWidget* poradi[] = {EdNazevSada, EdDatumPlatnostOd, EdPrefixRefCislo, EdReferencniCislo,
                         EdCisloPruvodka, MemSeznamKn, MemSeznamSpz, MemPoznamka};
    // The tab order runs down the left column and then through the three memos; the eight widgets
    // give seven links from each one to the next.
    for (size_t i = 1; i < std::size(poradi); ++i) setTabOrder(poradi[i - 1], poradi[i]);

    // The product rows the forms will carry.
    auto* tabs = new QTabWidget(plocha());
    tabs->setObjectName(QStringLiteral("PageRadkyPredtisku"));
    l->addWidget(tabs, 1);
    using S = ModelPametoveTabulky::Sloupec;
    const auto vpravo = Qt::AlignRight | Qt::AlignVCenter;
    const auto stred = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto vlevo = Qt::AlignLeft | Qt::AlignVCenter;
    // The rows page; its footer shows "Celkem" under KOD_MJ and the sum of POCET_MJ under its own
    // column, in that column's mask.
    vytvoritStranuRadku(tabs, QStringLiteral("TabRadkyPredtisku"), QStringLiteral("Řádky průvodky"),
                        {
                            S{QStringLiteral("CISLO_RADEK"), QStringLiteral("Řádek"), false, {}, stred, 44},
                            S{QStringLiteral("VSTUP_PRUVODKA"), QStringLiteral("Vstup pru."), true, {}, stred, 72},
                            S{QStringLiteral("ID_TYP_BALENI"), QStringLiteral("Typ bal."), true, {}, stred, 55},
                            S{QStringLiteral("RADEK_A"), QStringLiteral("Řádek A"), true, {}, vlevo, 220},
                            S{QStringLiteral("RADEK_B"), QStringLiteral("Řádek B"), true, {}, vlevo, 140},
                            S{QStringLiteral("RADEK_C"), QStringLiteral("Řádek C"), true, {}, vlevo, 120},
                            S{QStringLiteral("KOD_MJ"), QStringLiteral("Mj"), true, {}, stred, 40},
                            S{QStringLiteral("POCET_MJ"), QStringLiteral("Počet Mj"), true, QStringLiteral("### ##0.###"), vpravo, 75},
                            S{QStringLiteral("CENA_MJ"), QStringLiteral("Cena Mj"), true, QStringLiteral(",0.00 ;-,0.00 "), vpravo, 80},
                            S{QStringLiteral("OBSAH_ALKOHOL"), QStringLiteral("Alkohol"), true, {}, vlevo, 80},
                            S{QStringLiteral("OZNACENI_SARZE"), QStringLiteral("Šarže"), true, {}, vlevo, 70},
                            S{QStringLiteral("EAN13"), QStringLiteral("EAN 13"), true, {}, vlevo, 110},
                        },
                        QStringLiteral("RADEK_A"),
                        {SoucetPaty{QStringLiteral("KOD_MJ"), SoucetPaty::Druh::Text, QStringLiteral("Celkem")},
                         SoucetPaty{QStringLiteral("POCET_MJ"), SoucetPaty::Druh::Soucet, QStringLiteral("### ##0.###")}});
    pridatNapovedu(QStringLiteral("Typ bal.: 1 láhev, 2 bag-in-box, 3 KEG, 4 ostatní"));
    pridatNapovedu(QStringLiteral("Vložení nového řádku  lze klávesou  Insert"));
    listaRadku()->addStretch(1);

    ActVytvorPrefix = new QAction(QStringLiteral("Vytvoř prefix"), this);
    ActVytvorPrefix->setObjectName(QStringLiteral("ActVytvorPrefix"));
    ActVytvorPrefix->setToolTip(QStringLiteral("Vytvoří prefix z datumu vystavení"));
    // The action goes into the edit toolbar before ActZapsatUkol only when a toolbar named
    // ToolBarEdit exists. Both the action and the head's button call VytvorPrefix.
    if (auto* t = findChild<QToolBar*>(QStringLiteral("ToolBarEdit"))) t->insertAction(ActZapsatUkol, ActVytvorPrefix);
    connect(ActVytvorPrefix, &QAction::triggered, this, &TFoPruvodkaPredtiskEdit::VytvorPrefix);
    connect(BtnVytvorPrefix, &QPushButton::clicked, this, &TFoPruvodkaPredtiskEdit::VytvorPrefix);
    dokoncitVytvoreni();
}

QString TFoPruvodkaPredtiskEdit::SqlRadku() const
{
    // Only the rows of the set being edited, bound to its ID as :ID_HEAD and ordered by ID.
    return QStringLiteral("SELECT * FROM VIEW_PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD=:ID_HEAD ORDER BY ID");
}

void TFoPruvodkaPredtiskEdit::VytvorPrefix()
{
    // The date as typed counts, even before it is saved.
    QDate datum = QDate::currentDate();
    try {
        // zapsat posts the date's text into the memory record. An unreadable date throws
        // ChybaPole, so the user is warned and the prefix stays as it was. An empty date leaves
        // today's date.
        EdDatumPlatnostOd->zapsat();
        const QVariant v = BaseMemTaEdit.hodnota(QStringLiteral("DATUM_PLATNOST_OD"));
        if (!v.isNull()) datum = v.toDate();
    } catch (const ChybaPole& e) {
        dialogy().upozorneni(e.zprava(), QString());
        return;
    }
    // The prefix is set in the record directly, so its field reads the record again to show it.
    nastavitPole(BaseMemTaEdit, QStringLiteral("PREFIX_REF_CISLO"), PrefixReferencnihoCisla(datum));
    EdPrefixRefCislo->nacist();
}

void TFoPruvodkaPredtiskEdit::NastavNovyZaznam()
{
    // A new set starts open.
    nastavitPole(BaseMemTaEdit, QStringLiteral("LOCKED"), false);
}

bool TFoPruvodkaPredtiskEdit::KontrolaPredUlozenim()
{
    // Only an edit of a stored set is checked here. The closed state is read from the database by
    // ID, not from the record, so a set closed elsewhere after it was opened is refused as well.
    if (ModZaznamu == TCisEditMode::EmEdit && JePredtiskUzavren(DM1().db(), BaseMemTaEdit.hodnota(QStringLiteral("ID")))) {
        dialogy().upozorneni(QString::fromUtf8(kTextPredtiskUzavren), QString::fromUtf8(kTitulAplikace));
        return false;
    }
    // The base checks run only after the closed check passes, so a closed set gets this one
    // warning alone.
    if (!TFoBasedMemEditRadky::KontrolaPredUlozenim()) return false;
    // A copy starts open, as a new set does.
    if (ModZaznamu != TCisEditMode::EmEdit) nastavitPole(BaseMemTaEdit, QStringLiteral("LOCKED"), false);
    novyGuid(*this);
    // A new row goes onto the printed document and is a record of its own.
    const int puvodni = Radky.aktualniRadek();
    for (int r = 0; r < Radky.pocetRadku(); ++r) {
        Radky.prejit(r);
        const bool bezGuid = Radky.jePrazdne(QStringLiteral("ID_GUID"));
        const bool bezVstupu = Radky.jeNull(QStringLiteral("VSTUP_PRUVODKA"));
        // ID_GUID counts as missing when it is empty, but VSTUP_PRUVODKA only when it is null, so
        // a row set to false stays off the document. A row with both values is left untouched and
        // never put into edit state.
        if (!bezGuid && !bezVstupu) continue;
        Radky.upravit();
        if (bezGuid) Radky.nastavit(QStringLiteral("ID_GUID"), NovyGuidZaznamu());
        if (bezVstupu) Radky.nastavit(QStringLiteral("VSTUP_PRUVODKA"), true);
        Radky.ulozit();
    }
    if (puvodni >= 0) Radky.prejit(puvodni);
    return true;
}

// ---------------------------------------------------------------- the row editor

TFoPruvodkaPredtiskRowsEdit::TFoPruvodkaPredtiskRowsEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoPruvodkaPredtiskRowsEdit"), QLatin1String(kTabulkaPredtiskRows))
{
    setWindowTitle(QStringLiteral("Úprava řádku předtisku"));
    auto* f = formularEditoru(plocha());
    f->setHorizontalSpacing(12);
    CbTypBaleni = novaVolba(plocha(), "CbTypBaleni", 200);
    ChbVstupPruvodka = novaZaskrtavaci(plocha(), "ChbVstupPruvodka", QStringLiteral("Tisknout na průvodní doklad"));
    EdRadekA = novyEdit(plocha(), "EdRadekA", 420);
    EdRadekB = novyEdit(plocha(), "EdRadekB", 420);
    EdRadekC = novyEdit(plocha(), "EdRadekC", 420);
    EdNazevVyrobek = novyEdit(plocha(), "EdNazevVyrobek", 420);
    EdKodMj = novyEdit(plocha(), "EdKodMj", 70);
    EdPocetMj = novyEdit(plocha(), "EdPocetMj", 110, true);
    EdCenaMj = novyEdit(plocha(), "EdCenaMj", 110, true);
    EdObsahAlkohol = novyEdit(plocha(), "EdObsahAlkohol", 160);
    EdOznaceniSarze = novyEdit(plocha(), "EdOznaceniSarze", 160);
    EdEan13 = novyEdit(plocha(), "EdEan13", 160);
    EdUserText1 = novyEdit(plocha(), "EdUserText1", 420);
    EdPoznamkaRadek = novyEdit(plocha(), "EdPoznamkaRadek", 420);
    EdPoradi = novyEdit(plocha(), "EdPoradi", 70);

    // Each entry pairs a widget with its binding, field name and label. The loop binds it, adds a
    // form row and chains the tab order in table order, so an added entry is placed in all three.
    struct Pole {
        QWidget* w;
        VazbaPole* v;
        const char* pole;
        const char* popis;
    };
    const Pole pole[] = {
        {CbTypBaleni, CbTypBaleni, "ID_TYP_BALENI", "Typ balení"},
        {ChbVstupPruvodka, ChbVstupPruvodka, "VSTUP_PRUVODKA", "Vstup pru."},
        {EdRadekA, EdRadekA, "RADEK_A", "Řádek A"},
        {EdRadekB, EdRadekB, "RADEK_B", "Řádek B"},
        {EdRadekC, EdRadekC, "RADEK_C", "Řádek C"},
        {EdNazevVyrobek, EdNazevVyrobek, "NAZEV_VYROBEK", "Název výrobku"},
        {EdKodMj, EdKodMj, "KOD_MJ", "Kód MJ"},
        {EdPocetMj, EdPocetMj, "POCET_MJ", "Počet MJ"},
        {EdCenaMj, EdCenaMj, "CENA_MJ", "Cena za MJ"},
        {EdObsahAlkohol, EdObsahAlkohol, "OBSAH_ALKOHOL", "Obsah alkoholu"},
        {EdOznaceniSarze, EdOznaceniSarze, "OZNACENI_SARZE", "Označení šarže"},
        {EdEan13, EdEan13, "EAN13", "EAN 13"},
        {EdUserText1, EdUserText1, "USER_TEXT_1", "Uživatelský text"},
        {EdPoznamkaRadek, EdPoznamkaRadek, "POZNAMKA_RADEK", "Poznámka"},
        {EdPoradi, EdPoradi, "PORADI", "Pořadí"},
    };
    QWidget* predchozi = nullptr;
    for (const Pole& p : pole) {
        svazat(p.v, QLatin1String(p.pole));
        f->addRow(QString::fromUtf8(p.popis), p.w);
        if (predchozi) setTabOrder(predchozi, p.w);
        predchozi = p.w;
    }
    dokoncitVytvoreni();
}

void TFoPruvodkaPredtiskRowsEdit::PriVytvoreni()
{
    if (!jeDM1()) return;
    // The package types come from the database; without a data module the combo stays empty.
    const SeznamVyberu typy = TypyBaleniPredtisku(DM1().db());
    CbTypBaleni->naplnit(typy.polozky, typy.hodnoty);
}

void TFoPruvodkaPredtiskRowsEdit::NastavNovyZaznam()
{
    // A new row goes onto the printed document, as a bottle.
    nastavitPole(BaseMemTaEdit, QStringLiteral("VSTUP_PRUVODKA"), true);
    nastavitPole(BaseMemTaEdit, QStringLiteral("ID_TYP_BALENI"), 1);
}

bool TFoPruvodkaPredtiskRowsEdit::KontrolaPredUlozenim()
{
    // The set is found by the row's ID_HEAD, so a row of a closed set is refused in every mode,
    // new or edited.
    if (JePredtiskUzavren(DM1().db(), BaseMemTaEdit.hodnota(QStringLiteral("ID_HEAD")))) {
        dialogy().upozorneni(QString::fromUtf8(kTextPredtiskUzavren), QString::fromUtf8(kTitulAplikace));
        return false;
    }
    if (!TFoBasedMemEdit::KontrolaPredUlozenim()) return false;
    novyGuid(*this);
    return true;
}

bool TFoPruvodkaPredtiskRowsEdit::ZapsatZaznam()
{
    // The row is written against the version the list read when the editor opened. What comes back
    // replaces VerzeSady, and sVerziSady compares its stamp with the one read before to learn that
    // a row was saved.
    VerzeSady = UlozitRadekPredtisku(DM1().db(), BaseMemTaEdit, VerzeSady);
    accept();
    return true;
}

// ---------------------------------------------------------------- the list

TFoPruvodniDokladPredtiskView::TFoPruvodniDokladPredtiskView(QWidget* parent)
    : TFoBasedViewDuo(parent, QStringLiteral("FoPruvodniDokladPredtiskView"))
{
    setWindowTitle(QStringLiteral("Průvodní doklady - předtisk prázdných formulářů"));
    IdxSkupinaReportu = kSkupinaPredtisk;
    // The preview commands and the close and reopen commands of the base view are made visible and
    // usable.
    for (const char* a : {"ActPreviewOne", "ActPreviewAll", "ActUzavritDoklad", "ActOtevritDoklad"}) {
        akce(QLatin1String(a))->setVisible(true);
        akce(QLatin1String(a))->setEnabled(true);
    }
    auto* kopie = new QAction(QStringLiteral("Zkopírovat celou průvodku"), this);
    kopie->setObjectName(QStringLiteral("ActZkopirovatCelouPruvodku"));
    // The set's own commands under one button of the bar (the bar keeps room
    // for the record commands), and in the grid's context menu.
    if (auto* t = findChild<QToolBar*>(QStringLiteral("FastFilter"))) {
        auto* menu = new QMenu(QStringLiteral("Průvodka"), this);
        menu->setObjectName(QStringLiteral("MenuPruvodka"));
        menu->addAction(akce("ActUzavritDoklad"));
        menu->addAction(akce("ActOtevritDoklad"));
        menu->addAction(kopie);
        auto* tlacitko = new QToolButton(t);
        tlacitko->setObjectName(QStringLiteral("BtnPruvodka"));
        tlacitko->setText(QStringLiteral("Průvodka"));
        tlacitko->setMenu(menu);
        tlacitko->setPopupMode(QToolButton::InstantPopup);
        t->removeAction(akce("ActUzavritDoklad"));
        t->insertWidget(akce("ActSlozenyFiltr"), tlacitko);
    }
    // Each insert goes before the item that is first at that moment, so the menu starts with
    // reopen, then the copy, then a separator, then the items it had before.
    m_kontextMenu->insertSeparator(m_kontextMenu->actions().value(0));
    m_kontextMenu->insertAction(m_kontextMenu->actions().value(0), kopie);
    m_kontextMenu->insertAction(kopie, akce("ActOtevritDoklad"));
    connect(akce("ActUzavritDoklad"), &QAction::triggered, this, &TFoPruvodniDokladPredtiskView::UzavritDoklad);
    connect(akce("ActOtevritDoklad"), &QAction::triggered, this, &TFoPruvodniDokladPredtiskView::OtevritDoklad);
    connect(kopie, &QAction::triggered, this, &TFoPruvodniDokladPredtiskView::ZkopirovatCelouPruvodku);
    // The delegate reads LOCKED for each row from the list's dataset.
    ViewDataGridMain->setItemDelegate(new BarvaUzavrenych(BaseDataSet, this));
    inicializovat();
}

void TFoPruvodniDokladPredtiskView::NastavitSqlSeznamu()
{
    // Heads and rows are both ordered by ID; the rows shown are those of the focused set.
    NastavitZakladniSql(QStringLiteral("VIEW_PRUVODKA_PREDTISK_HEAD"), QLatin1String(kTabulkaPredtiskHead), QStringLiteral("ORDER BY ID"));
    NastavitDetailSql(QStringLiteral("VIEW_PRUVODKA_PREDTISK_ROWS"), QLatin1String(kTabulkaPredtiskRows), QStringLiteral("ORDER BY ID"));
}

void TFoPruvodniDokladPredtiskView::VytvoritEditor()
{
    // Each editor is created on the first call and reused later, and every call hands it the
    // list's module name.
    if (!EditMemForm) EditMemForm = new TFoPruvodkaPredtiskEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoPruvodniDokladPredtiskView::VytvoritEditorDetailu()
{
    if (!EditMemFormSub) EditMemFormSub = new TFoPruvodkaPredtiskRowsEdit(this);
    EditMemFormSub->FormModulCodeNameEdit = FormModulCodeNameView;
}

bool TFoPruvodniDokladPredtiskView::Uzavreno() const
{
    const QVariant v = aktualniHodnota(QStringLiteral("LOCKED"));
    // The same rule as the grid colour: a non-null, non-zero LOCKED means closed.
    return !v.isNull() && v.toInt() != 0;
}

void TFoPruvodniDokladPredtiskView::podleUzavreni()
{
    const bool maZaznam = aktualniRadek() >= 0;
    const bool zavreno = Uzavreno();
    // For an open set these commands are left as the base view set them; for a closed one they are
    // only turned off. Close is offered only for an open set, but reopen and copy are offered for
    // any focused set.
    for (const char* a : {"ActCopyZaznamInNew", "ActOpenEditForm", "ActDeleteZaznam"})
        if (zavreno) akce(QLatin1String(a))->setEnabled(false);
    akce("ActUzavritDoklad")->setEnabled(maZaznam && !zavreno);
    akce("ActOtevritDoklad")->setEnabled(maZaznam);
    akce("ActZkopirovatCelouPruvodku")->setEnabled(maZaznam);
    if (zavreno)
        for (const char* a : {"ActNewZaznamSub", "ActCopyZaznamInNewSub", "ActOpenEditFormSub", "ActDeleteZaznamSub"})
            akce(QLatin1String(a))->setEnabled(false);
}

void TFoPruvodniDokladPredtiskView::PoZmeneDat()
{
    // The base view updates its commands first, and podleUzavreni then turns off what a closed set
    // must not allow.
    TFoBasedViewDuo::PoZmeneDat();
    podleUzavreni();
}

void TFoPruvodniDokladPredtiskView::PoZmeneDetailu()
{
    TFoBasedViewDuo::PoZmeneDetailu();
    podleUzavreni();
}

// A closed set keeps its head and rows: the commands are disabled, and a
// command reached another way (a double click on a row) does nothing.
void TFoPruvodniDokladPredtiskView::Kopirovat()
{
    if (!Uzavreno()) TFoBasedViewDuo::Kopirovat();
}

void TFoPruvodniDokladPredtiskView::Editovat()
{
    if (Uzavreno()) return;
    TFoBasedViewDuo::Editovat();
    obnovitDetail();   // the set's rows are saved with its head
}

void TFoPruvodniDokladPredtiskView::Smazat()
{
    if (!Uzavreno()) TFoBasedViewDuo::Smazat();
}

void TFoPruvodniDokladPredtiskView::NovySub()
{
    // Each row command for an open set runs inside sVerziSady, so the row editor saves against the
    // set's current stamp.
    if (!Uzavreno()) sVerziSady([this] { TFoBasedViewDuo::NovySub(); });
}

void TFoPruvodniDokladPredtiskView::KopirovatSub()
{
    if (!Uzavreno()) sVerziSady([this] { TFoBasedViewDuo::KopirovatSub(); });
}

void TFoPruvodniDokladPredtiskView::EditovatSub()
{
    if (!Uzavreno()) sVerziSady([this] { TFoBasedViewDuo::EditovatSub(); });
}

// The row editor saves against the set as it is stored when the row is
// opened; a saved row moved the set's stamp, so the list reads the set again
// (its close and reopen go with the stamp the list shows) with the saved row
// focused.
void TFoPruvodniDokladPredtiskView::sVerziSady(const std::function<void()>& upravaRadku)
{
    // With no set focused there is no set to read a version for.
    if (aktualniRadek() < 0) return;
    VytvoritEditorDetailu();
    auto* editor = static_cast<TFoPruvodkaPredtiskRowsEdit*>(EditMemFormSub);
    const QVariant id = aktualniHodnota(QStringLiteral("ID"));
    // The version is read from the database just now, not from the list, so the editor opens
    // against the set as it is stored.
    editor->VerzeSady = VerzePredtisku(DM1().db(), id);
    const QVariant pred = editor->VerzeSady.razitko;
    upravaRadku();
    // An unchanged stamp means no row was saved (for example the editor was cancelled), so the
    // list is not read again.
    if (StejneRazitko(pred, editor->VerzeSady.razitko)) return;
    otevritZnovuANajit(id);
    // The saved row is looked up by its ID among the reloaded rows; if it is not there (-1), the
    // focus stays where the reload left it.
    const int r = BaseDataSetSub->najdiId(editor->BaseMemTaEdit.hodnota(QStringLiteral("ID")));
    if (r >= 0) ViewDataGridSub->setCurrentIndex(BaseDataSetSub->index(r, 0));
}

void TFoPruvodniDokladPredtiskView::SmazatSub()
{
    if (!Uzavreno()) TFoBasedViewDuo::SmazatSub();
}

void TFoPruvodniDokladPredtiskView::NahledTisku() { TiskZaznamu(kReportPredtisk); }

void TFoPruvodniDokladPredtiskView::TovarniSloupce()
{
    // The factory layout gets the same column adjustment that runs after any other layout is
    // built.
    TFoBasedView::TovarniSloupce();
    PoSestaveniSloupcu();
}

void TFoPruvodniDokladPredtiskView::UzavritDoklad()
{
    if (aktualniRadek() < 0) return;
    // The right to close is checked for the list's module; without it the user is told and nothing
    // changes. The question that follows defaults to "No".
    if (!MuzeProvest(FormModulCodeNameView, QLatin1String(AC_CLOSE_REC))) {
        dialogy().informace(QStringLiteral("Nemáte oprávnění zamknout tento záznam "), QString());
        return;
    }
    if (!dialogy().otazka(QStringLiteral("Po uzavření průvodního dokladu  nebude možné provádět jeho další úpravy , skutečně zavřít ?"),
                          QStringLiteral("Upozornění"), Odpoved::Ne))
        return;
    const QVariant id = aktualniHodnota(QStringLiteral("ID"));
    zmenitUzavreni(id, true);
}

void TFoPruvodniDokladPredtiskView::OtevritDoklad()
{
    if (aktualniRadek() < 0) return;
    // Reopening needs its own right and asks the same way, with "No" as the default.
    if (!MuzeProvest(FormModulCodeNameView, QLatin1String(AC_OPEN_REC))) {
        dialogy().informace(QStringLiteral("Nemáte oprávnění odemknout tento záznam "), QString());
        return;
    }
    if (!dialogy().otazka(QStringLiteral("Skutečně odemknout záznam ?"), QStringLiteral("Upozornění"), Odpoved::Ne)) return;
    const QVariant id = aktualniHodnota(QStringLiteral("ID"));
    zmenitUzavreni(id, false);
}

// The set is closed or reopened as the list shows it: when another
// workstation changed it meanwhile nothing is written, the user is told, and
// the list shows the set as it is stored now.
void TFoPruvodniDokladPredtiskView::zmenitUzavreni(const QVariant& id, bool uzavrit)
{
    VerzeZaznamu verze;
    verze.ulozen = true;
    // The change stamp the list shows is sent as the expected version. NastavitUzavreniPredtisku
    // throws ChybaSoubehu when the stored set no longer matches it.
    verze.razitko = aktualniHodnota(QStringLiteral("CASOVE_RAZITKO_ZMENA"));
    try {
        NastavitUzavreniPredtisku(DM1().db(), id, verze, uzavrit);
    } catch (const ChybaSoubehu& e) {
        dialogy().upozorneni(e.zprava(), QString::fromUtf8(kTitulAplikace));
    }
    // The list reads again whether or not the write went through, so it shows the set as it is
    // stored now.
    otevritZnovuANajit(id);
}

void TFoPruvodniDokladPredtiskView::ZkopirovatCelouPruvodku()
{
    // It needs a focused set and the right to create records; the question gives the set's ID and
    // its row count as stored in the database.
    if (aktualniRadek() < 0 || !PravoNovy()) return;
    const QVariant id = aktualniHodnota(QStringLiteral("ID"));
    const int n = PocetRadkuPredtisku(DM1().db(), id);
    if (!dialogy().otazka(QStringLiteral("Zkopírovat celou průvodku s ID \"%1\" včetně %2 řádků do nového dokladu?").arg(id.toString()).arg(n),
                          QString(), Odpoved::Ne))
        return;
    // The namespace-scope function (not this member) copies the head and its rows and returns the
    // new set's ID; the list then reads again with the copy focused.
    const qint64 novy = ::ZkopirovatCelouPruvodku(DM1().db(), id);
    otevritZnovuANajit(novy);
}

QWidget* VytvoritPruvodniDokladPredtiskView(QWidget* rodic, const QString& modul)
{
    return vytvoritSeznam<TFoPruvodniDokladPredtiskView>(rodic, modul);
}
