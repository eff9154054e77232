/*
 * The Pohoda import dialog: a settings tab with five path editors, the two step buttons, a journal
 * list and a progress bar, plus three read-only grid tabs over the memory tables of the owned
 * ImportPohoda. The models hold no copies: each column is a lambda that reads the deque by row
 * index, and the row count reads its size, so a grid shows the table's current rows once obnovit()
 * resets its model. The constructor wires ImportPohoda's std::function members to the journal, bar
 * and buttons. Paths are read from the ini at construction and written back in done().
 */
#include "FoPohodaSkladDataImport.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "data/Databaze.h"
#include "session/SlozkaDialogu.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace pohoda;

namespace {

// "### ##0.####": thousands grouped by a blank, up to four decimals.
QString textCisla(const std::optional<Decimal>& d)
{
    // An empty optional shows as an empty cell, not as zero.
    if (!d) return QString();
    QString s = d->toString();
    QString znamenko;
    // The sign is taken off before grouping so it is not counted as a digit: for "-1234.5000" the
    // result is "-1 234,5".
    if (s.startsWith(u'-')) {
        znamenko = QStringLiteral("-");
        s.remove(0, 1);
    }
    QString cela = s.section(u'.', 0, 0);
    // Everything after the first '.'; with no dot it is empty, and then no decimal comma is added
    // (e.g. "12.000" ends as "12").
    QString des = s.section(u'.', 1);
    while (des.endsWith(u'0')) des.chop(1);
    // Blanks go in from the right every three digits: for "1234567" (size 7) i is 4, then 1,
    // giving "1 234 567". The i > 0 bound keeps a blank off the front of "123456".
    for (int i = cela.size() - 3; i > 0; i -= 3) cela.insert(i, u' ');
    return znamenko + cela + (des.isEmpty() ? QString() : u',' + des);
}

QVariant textNeboNic(const QString& s) { return s; }

} // namespace

// Neither argument copies table rows: the count and the column getters read the table each time
// they are called.
ModelTabulkyPohoda::ModelTabulkyPohoda(std::function<int()> pocet, std::vector<Sloupec> sloupce, QObject* parent)
    : QAbstractTableModel(parent), m_pocet(std::move(pocet)), m_sloupce(std::move(sloupce))
{
}

// An empty reset is enough: the views query rowCount and data again. This is needed because the
// tables grow without any row-insert signals.
void ModelTabulkyPohoda::obnovit()
{
    beginResetModel();
    endResetModel();
}

// A valid parent gets no rows, so the model stays a flat table.
int ModelTabulkyPohoda::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_pocet(); }
int ModelTabulkyPohoda::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_sloupce.size());
}

QVariant ModelTabulkyPohoda::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const Sloupec& s = m_sloupce[size_t(index.column())];
    if (role == Qt::DisplayRole) return s.hodnota(index.row());
    // Columns flagged cislo are right-aligned; the others use the view's default alignment.
    if (role == Qt::TextAlignmentRole && s.cislo) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModelTabulkyPohoda::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal header has captions; the vertical one is hidden by vytvoritMrizku.
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) return m_sloupce[size_t(section)].titulek;
    return {};
}

namespace {

// The getters capture the deque by reference, so it must outlive the model. Here both belong to
// the dialog. Document columns read through doklad, which all items of one document share. The two
// conversion columns always give an empty text, and the true flag marks right-aligned number
// columns.
std::vector<ModelTabulkyPohoda::Sloupec> sloupcePohybu(const RadkyPohybu& t)
{
    auto r = [&t](int i) -> const PohybPohoda& { return t[size_t(i)]; };
    return {
        {QStringLiteral("ID"), [r](int i) { return r(i).ID ? QVariant(*r(i).ID) : QVariant(); }, true},
        {QStringLiteral("Datum"), [r](int i) { return QVariant(r(i).doklad->DatumDoklad.toString(QStringLiteral("dd.MM.yyyy"))); }},
        {QStringLiteral("Číslo dokladu"), [r](int i) { return textNeboNic(r(i).doklad->CisloDoklad); }},
        {QStringLiteral("Dodavatel / odběratel"), [r](int i) { return textNeboNic(r(i).doklad->NazevDodOdb); }},
        {QStringLiteral("IČ"), [r](int i) { return textNeboNic(r(i).doklad->ICO); }},
        {QStringLiteral("Text dokladu"), [r](int i) { return textNeboNic(r(i).doklad->PriText); }},
        {QStringLiteral("Druh pohybu"), [r](int i) { return QVariant(r(i).doklad->DrPoh); }, true},
        {QStringLiteral("Název položky"), [r](int i) { return textNeboNic(r(i).NazevSkladPolozka); }},
        {QStringLiteral("Množství"), [r](int i) { return QVariant(textCisla(r(i).MnozstviPolozek)); }, true},
        {QStringLiteral("MJ"), [r](int i) { return textNeboNic(r(i).Mj); }},
        {QStringLiteral("Sklad"), [r](int i) { return textNeboNic(r(i).SkladNazev); }},
        {QStringLiteral("ID skl. karty"), [r](int i) { return QVariant(r(i).IdStockItem); }, true},
        {QStringLiteral("Přepočet MJ"), [](int) { return QVariant(QString()); }, true},
        {QStringLiteral("Přepočet na litry"), [](int) { return QVariant(QString()); }, true},
    };
}

// Same scheme as the movement columns, over the card table; Objem goes through textCisla, so a
// card without a volume shows an empty cell.
std::vector<ModelTabulkyPohoda::Sloupec> sloupceKaret(const std::deque<KartaPohoda>& t)
{
    auto r = [&t](int i) -> const KartaPohoda& { return t[size_t(i)]; };
    return {
        {QStringLiteral("ID skl. karty"), [r](int i) { return QVariant(r(i).IdStockItem); }, true},
        {QStringLiteral("Název položky"), [r](int i) { return textNeboNic(r(i).NazevSkladPolozka); }},
        {QStringLiteral("MJ"), [r](int i) { return textNeboNic(r(i).Mj); }},
        {QStringLiteral("Objem"), [r](int i) { return QVariant(textCisla(r(i).Objem)); }, true},
        {QStringLiteral("Sklad"), [r](int i) { return textNeboNic(r(i).SkladNazev); }},
        {QStringLiteral("Čárový kód"), [r](int i) { return textNeboNic(r(i).CarovyKod); }},
        {QStringLiteral("Kód karty"), [r](int i) { return textNeboNic(r(i).KodKarta); }},
    };
}

} // namespace

TFoPohodaSkladDataImport::TFoPohodaSkladDataImport(fb::Spojeni& spojeni, const QString& nastaveni, QWidget* parent)
    : QDialog(parent), m_spojeni(spojeni), m_nastaveni(nastaveni)
{
    setObjectName(QStringLiteral("FoPohodaSkladDataImport"));
    setWindowTitle(QStringLiteral("Modul pro import dat z účetního systému Pohoda"));
    resize(900, 600);

    Zalozky = new QTabWidget(this);
    Zalozky->setObjectName(QStringLiteral("Zalozky"));
    auto* hlavni = new QVBoxLayout(this);
    hlavni->addWidget(Zalozky);

    // Settings: the files, the journal, the progress and the steps.
    auto* nast = new QWidget;
    nast->setObjectName(QStringLiteral("TabNastaveni"));
    auto* g = new QGridLayout(nast);
    // The paths are read once, here; later changes live only in the editors until done() saves
    // them.
    const SouboryPohoda s = NacistSouboryPohoda(m_nastaveni);
    int radek = 0;
    // Each call builds one grid row: label, editor, and a browse button. It stores the editor in
    // the member named by ed and then moves radek down.
    auto volic = [&](QLineEdit*& ed, const char* jmeno, const char* popisek, const QString& hodnota) {
        ed = new QLineEdit(hodnota);
        ed->setObjectName(QLatin1String(jmeno));
        auto* tl = new QToolButton;
        tl->setObjectName(QLatin1String(jmeno) + QStringLiteral("Vyber"));
        tl->setText(QStringLiteral("…"));
        // The click handler runs after volic has returned, so it keeps its own copy of the editor
        // pointer.
        QLineEdit* e = ed;
        connect(tl, &QToolButton::clicked, this, [this, e] {
            // An empty path starts the browse dialog in SlozkaDialogu(); otherwise it starts from
            // the current text.
            const QString f = QFileDialog::getOpenFileName(
                this, QStringLiteral("Vyberte soubor"), e->text().trimmed().isEmpty() ? SlozkaDialogu() : e->text(),
                QStringLiteral("XML soubor (*.xml)"));
            // A cancelled dialog returns an empty name and leaves the path as it was.
            if (!f.isEmpty()) {
                e->setText(f);
                ZapamatovatSlozkuDialogu(f);
            }
        });
        g->addWidget(new QLabel(QString::fromUtf8(popisek)), radek, 0);
        g->addWidget(ed, radek, 1);
        g->addWidget(tl, radek, 2);
        ++radek;
    };
    volic(EdSkladKarta, "EdSkladKarta", "Zásoba (sklad. karta)", s.SkladKarta);
    volic(EdPrijemka, "EdPrijemka", "Příjemky", s.Prijemka);
    volic(EdVydejka, "EdVydejka", "Výdejky", s.Vydejka);
    volic(EdFakturaVydana, "EdFakturaVydana", "Faktury vydané 1", s.FakturaVydana);
    volic(EdFakturaVydana2, "EdFakturaVydana2", "Faktury vydané 2", s.FakturaVydana2);

    auto* kroky = new QHBoxLayout;
    BtnKompletniImport = new QPushButton(QStringLiteral("1. Kompletní import z xml souborů"));
    BtnKompletniImport->setObjectName(QStringLiteral("BtnKompletniImport"));
    BtnZpracovat = new QPushButton(QStringLiteral("2. Zpracovat importované záznamy"));
    BtnZpracovat->setObjectName(QStringLiteral("BtnZpracovat"));
    kroky->addWidget(BtnKompletniImport);
    kroky->addWidget(BtnZpracovat);
    kroky->addStretch();
    g->addLayout(kroky, radek++, 0, 1, 3);
    ListDenik = new QListWidget;
    ListDenik->setObjectName(QStringLiteral("ListDenik"));
    g->addWidget(ListDenik, radek++, 0, 1, 3);
    // The journal row is the one that takes any extra height.
    g->setRowStretch(radek - 1, 1);
    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // The range 0..1000 lets prubeh report progress in per mille of the file size.
    ProgressBar->setRange(0, 1000);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    g->addWidget(ProgressBar, radek++, 0, 1, 3);
    g->setColumnStretch(1, 1);
    Zalozky->addTab(nast, QStringLiteral("Nastaveni"));

    // The grids over the memory tables.
    TabulkyPohoda& t = m_import.tabulky;
    // The count lambdas and the column getters point at the same deques inside m_import.tabulky.
    m_modelPrijemky = new ModelTabulkyPohoda([&t] { return int(t.MemTaPrijemky.size()); },
                                             sloupcePohybu(t.MemTaPrijemky), this);
    m_modelVydejky = new ModelTabulkyPohoda([&t] { return int(t.MemTaVydejky.size()); },
                                            sloupcePohybu(t.MemTaVydejky), this);
    m_modelKarty = new ModelTabulkyPohoda([&t] { return int(t.MemTaSklKarty.size()); },
                                          sloupceKaret(t.MemTaSklKarty), this);
    Zalozky->addTab(vytvoritMrizku(QStringLiteral("Prijemky"), m_modelPrijemky, m_pataPrijemky),
                    QStringLiteral("Příjemky"));
    Zalozky->addTab(vytvoritMrizku(QStringLiteral("Vydejky"), m_modelVydejky, m_pataVydejky), QStringLiteral("Výdejky"));
    Zalozky->addTab(vytvoritMrizku(QStringLiteral("SkladKarty"), m_modelKarty, m_pataKarty),
                    QStringLiteral("Skladová karta (zásoby)"));
    // The tables are still empty here, so every footer starts at "Počet záznamů: 0".
    obnovitMrizky();

    // The logic talks to the journal, the bar and the commands.
    m_import.zapsatDoDeniku = [this](const QString& r) {
        ListDenik->addItem(r);
        ListDenik->scrollToBottom();
        // Repaints the journal during a long step; user input stays queued, so the buttons cannot
        // be clicked again mid-step.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_import.vymazatDenik = [this] { ListDenik->clear(); };
    m_import.vynulovatPrubeh = [this] {
        ProgressBar->setValue(0);
        // Setting -1 makes sure the next progress call repaints even when its step is 0.
        m_posledniKrok = -1;
    };
    m_import.prubeh = [this](qint64 precteno, qint64 velikost) {
        // For 512 of 2048 bytes the step is 250. The bar changes at most 1001 times per file
        // however often the reader calls back. A zero size gives 0 instead of dividing by zero.
        const int krok = velikost > 0 ? int(precteno * 1000 / velikost) : 0;
        if (krok == m_posledniKrok) return;
        m_posledniKrok = krok;
        ProgressBar->setValue(krok);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_import.povolitPrikazy = [this](bool ano) {
        // Both steps are switched together, so neither can start while the other runs.
        BtnKompletniImport->setEnabled(ano);
        BtnZpracovat->setEnabled(ano);
    };
    connect(BtnKompletniImport, &QPushButton::clicked, this, &TFoPohodaSkladDataImport::KompletniImport);
    connect(BtnZpracovat, &QPushButton::clicked, this, &TFoPohodaSkladDataImport::ZpracovatZaznamy);
}

// The object names are built from jmeno ("Tab", "Grid" and "LbPocet" prefixes). pata receives the
// footer label, and the grid is remembered in m_mrizky for column resizing.
QWidget* TFoPohodaSkladDataImport::vytvoritMrizku(const QString& jmeno, ModelTabulkyPohoda* model, QLabel*& pata)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("Tab") + jmeno);
    auto* l = new QVBoxLayout(w);
    auto* grid = new QTableView;
    grid->setObjectName(QStringLiteral("Grid") + jmeno);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    m_mrizky.push_back(grid);
    l->addWidget(grid);
    pata = new QLabel;
    pata->setObjectName(QStringLiteral("LbPocet") + jmeno);
    l->addWidget(pata);
    return w;
}

void TFoPohodaSkladDataImport::obnovitMrizky()
{
    const TabulkyPohoda& t = m_import.tabulky;
    m_modelPrijemky->obnovit();
    m_modelVydejky->obnovit();
    m_modelKarty->obnovit();
    // Columns as wide as their caption and the values of the first rows.
    for (QTableView* grid : m_mrizky) grid->resizeColumnsToContents();
    // Each footer shows the row count of its table.
    auto pata = [](QLabel* l, size_t n) { l->setText(QStringLiteral("Počet záznamů: %1").arg(n)); };
    pata(m_pataPrijemky, t.MemTaPrijemky.size());
    pata(m_pataVydejky, t.MemTaVydejky.size());
    pata(m_pataKarty, t.MemTaSklKarty.size());
}

// The trimmed editor texts become the paths of the next step or of the save on close, including
// text typed without using the browse button.
void TFoPohodaSkladDataImport::prevzitSoubory()
{
    SouboryPohoda& s = m_import.soubory;
    s.SkladKarta = EdSkladKarta->text().trimmed();
    s.Prijemka = EdPrijemka->text().trimmed();
    s.Vydejka = EdVydejka->text().trimmed();
    s.FakturaVydana = EdFakturaVydana->text().trimmed();
    s.FakturaVydana2 = EdFakturaVydana2->text().trimmed();
}

void TFoPohodaSkladDataImport::KompletniImport()
{
    prevzitSoubory();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The grids are detached while the tables grow.
    m_modelPrijemky->blockSignals(true);
    m_modelVydejky->blockSignals(true);
    m_modelKarty->blockSignals(true);
    // The destructor runs whether the step returns or throws, so the grids, footers and cursor are
    // restored in both cases.
    struct Obnova {
        TFoPohodaSkladDataImport* o;
        ~Obnova()
        {
            // Signals are unblocked before obnovitMrizky, otherwise the model resets would not
            // reach the views.
            o->m_modelPrijemky->blockSignals(false);
            o->m_modelVydejky->blockSignals(false);
            o->m_modelKarty->blockSignals(false);
            o->obnovitMrizky();
            QApplication::restoreOverrideCursor();
        }
    } obnova{this};
    m_import.KompletniImport();
}

void TFoPohodaSkladDataImport::ZpracovatZaznamy()
{
    // Step 2 replaces the stock cards and movements every workstation's
    // overviews read: it takes the module's rights to add and to change.
    if (!PravoNahraditData(FormModulCodeName)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_import.ZpracovatZaznamy(m_spojeni);
    QApplication::restoreOverrideCursor();
}

void TFoPohodaSkladDataImport::done(int r)
{
    // Every way of closing goes through done, so the paths are saved on accept, reject or Escape,
    // as the editors hold them at that moment.
    prevzitSoubory();
    UlozitSouboryPohoda(m_nastaveni, m_import.soubory);
    QDialog::done(r);
}

bool PravoNahraditData(const QString& modul)
{
    TDM1& dm = DM1();
    // Both the add right and the edit right are required; one of them alone is refused.
    if (dm.MuzeProvest(modul, QLatin1String(AC_NEW_REC)) && dm.MuzeProvest(modul, QLatin1String(AC_EDIT_REC))) return true;
    // The message names the module, with the application title as caption.
    dialogy().informace(QStringLiteral("Nemáte oprávnění nahradit data v databázi (%1)").arg(modul),
                        QString::fromUtf8(kTitulAplikace));
    return false;
}

QWidget* VytvoritPohodaDataImport(QWidget* rodic, const QString& modul)
{
    // The window works over DM1's database connection and the settings file from
    // CestaNastaveniPohoda.
    auto* okno = new TFoPohodaSkladDataImport(DM1().db().spojeni(), CestaNastaveniPohoda(), rodic);
    // Overrides the default module, so the rights check in step 2 uses the caller's module.
    okno->FormModulCodeName = modul;
    return okno;
}
