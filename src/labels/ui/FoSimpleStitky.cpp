/*
 * Holds the editor and the list window of simple labels (STITEK_SIMPLE). The editor binds ten
 * short text edits, two long memos, two barcode edits and the user selection mark to their
 * columns. The list carries a print panel with a template choice. Ctrl+left click on the
 * USERS_CHECKED column flips the mark in the database and reloads the list. Printing loads every
 * row and builds the report over the reused work table m_tabulka. It hands the report, kept in
 * m_sestava after tisk returns, to the installed runner for a direct print, the designer or a
 * preview.
 */
#include "FoSimpleStitky.h"
#include "PanelTiskuStitku.h"

#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"
#include "labels/TiskStitku.h"
#include "reports/engine/Sestava.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/NastaveniStitku.h"
#include "session/Verze.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QVBoxLayout>

namespace {

QString titul() { return QString::fromUtf8(kTitulAplikace); }

} // namespace

// ---------------------------------------------------------------- editor

TFoSimpleStitkyEdit::TFoSimpleStitkyEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoSimpleStitkyEdit"), QStringLiteral("STITEK_SIMPLE"))
{
    setWindowTitle(QStringLiteral("Úprava záznamu"));
    auto* hl = new QVBoxLayout(plocha());
    hl->setContentsMargins(10, 10, 10, 10);
    auto* horni = new QHBoxLayout;
    // Builds one group of five edits. The object name keeps the plain number, but the bound column
    // pads it to two digits: TEXT60 with i=3 gives EdTEXT60_3 bound to TEXT60_03.
    auto skupina = [this](const QString& nazev, const char* jmeno, const QString& predpona, int sirka) {
        auto* g = new QGroupBox(nazev, plocha());
        g->setObjectName(QLatin1String(jmeno));
        auto* f = new QFormLayout(g);
        f->setHorizontalSpacing(10);
        for (int i = 1; i <= 5; ++i) {
            auto* e = new TKDBEditTarn(g);
            e->setObjectName(QStringLiteral("Ed%1_%2").arg(predpona).arg(i));
            e->KeyLikeTab = keyEnter;
            e->setMinimumWidth(sirka);
            svazat(e, QStringLiteral("%1_%2").arg(predpona).arg(i, 2, 10, QLatin1Char('0')));
            f->addRow(QStringLiteral("Text %1 ").arg(i), e);
        }
        return g;
    };
    horni->addWidget(skupina(QStringLiteral("60 znaků"), "Group60", QStringLiteral("TEXT60"), 260));
    horni->addWidget(skupina(QStringLiteral("120 znaků"), "Group120", QStringLiteral("TEXT120"), 360));
    hl->addLayout(horni);
    auto* f = new QFormLayout;
    f->setHorizontalSpacing(10);
    for (int i = 1; i <= 2; ++i) {
        auto* m = new TDBMemoTarn(plocha());
        m->setObjectName(QStringLiteral("MemoText480_%1").arg(i));
        m->setFixedHeight(60);
        // The memos bind TEXT480_01 and TEXT480_02.
        svazat(m, QStringLiteral("TEXT480_%1").arg(i, 2, 10, QLatin1Char('0')));
        f->addRow(QStringLiteral("Uživatelský text %1\n(480 znaků)").arg(i), m);
    }
    for (const auto& [jmeno, popis, pole, sirka] : {std::tuple{"EdEan13", "EAN 13", "EAN_13", 180},
                                                   std::tuple{"EdEan128", "EAN 128", "EAN_128", 420}}) {
        auto* e = new TKDBEditTarn(plocha());
        e->setObjectName(QLatin1String(jmeno));
        e->KeyLikeTab = keyEnter;
        e->setMinimumWidth(sirka);
        svazat(e, QLatin1String(pole));
        f->addRow(QString::fromUtf8(popis), e);
    }
    auto* vyber = new TDBCheckboxMy(QStringLiteral("Uživ. výběr"), plocha());
    vyber->setObjectName(QStringLiteral("ChbUzivVyber"));
    vyber->EnterIsTab = true;
    svazat(vyber, QStringLiteral("USERS_CHECKED"));
    f->addRow(QString(), vyber);
    hl->addLayout(f);
    dokoncitVytvoreni();
}

// ---------------------------------------------------------------- list

TFoSimpleStitkyView::TFoSimpleStitkyView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoSimpleStitkyView"))
{
    setWindowTitle(QStringLiteral("Základní štítky (obecné)"));
    // The inherited preview-all action is hidden, and previews go through the print panel's
    // buttons.
    akce(QStringLiteral("ActPreviewAll"))->setVisible(false);
    // The work table is created once here, and every print of this window refills it.
    m_tabulka = TabulkaTiskuSimple();

    PanelTisku = new TPanelTiskuStitku(QStringLiteral("Počet štítků od každého řádku"), 1,
                                       QStringLiteral("Celkový počet kopií"), GroupVrchniBox);
    CbSablona = new QComboBox(PanelTisku);
    CbSablona->setObjectName(QStringLiteral("CbSablona"));
    // The item order matches SouborSablonySimple, where index 0 is the 14 template and 1 is the 21
    // template.
    CbSablona->addItems({QStringLiteral("Základní šablona 14 "), QStringLiteral("Základní šablona 21 ")});
    CbSablona->setCurrentIndex(0);
    PanelTisku->doplnky()->addWidget(new QLabel(QStringLiteral("Šablona"), PanelTisku), 0, 0);
    PanelTisku->doplnky()->addWidget(CbSablona, 0, 1);
    auto* vl = new QVBoxLayout(GroupVrchniBox);
    vl->setContentsMargins(4, 0, 4, 0);
    vl->addWidget(PanelTisku);
    GroupVrchniBox->setVisible(true);
    connect(PanelTisku->BtnNahled, &QPushButton::clicked, this, [this] { Nahled(); });
    connect(PanelTisku->BtnPrimyTisk, &QPushButton::clicked, this, [this] { PrimyTisk(); });

    inicializovat();
    // Filtering the viewport lets a mouse press on a cell reach eventFilter before the grid
    // handles it.
    ViewDataGridMain->viewport()->installEventFilter(this);
}

TFoSimpleStitkyView::~TFoSimpleStitkyView() = default;

void TFoSimpleStitkyView::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_STITEK_SIMPLE"), QStringLiteral("STITEK_SIMPLE"), QStringLiteral("ORDER BY ID"));
}

void TFoSimpleStitkyView::VytvoritEditor()
{
    // The editor is created once and reused, and the module name is copied to it on every call.
    if (!EditMemForm) EditMemForm = new TFoSimpleStitkyEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

bool TFoSimpleStitkyView::eventFilter(QObject* o, QEvent* e)
{
    // Only a Ctrl+left press on a valid USERS_CHECKED cell is taken. It makes that cell current,
    // toggles the mark and returns true, so the grid does not also act on the press. Every other
    // event goes to the base filter.
    if (ViewDataGridMain && o == ViewDataGridMain->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton && (m->modifiers() & Qt::ControlModifier)) {
            const QModelIndex i = ViewDataGridMain->indexAt(m->position().toPoint());
            if (i.isValid() && BaseDataSet->poleSloupce(i.column()) == QLatin1String("USERS_CHECKED")) {
                ViewDataGridMain->setCurrentIndex(i);
                PrepnoutVyber(i.row());
                return true;
            }
        }
    }
    return TFoBasedView::eventFilter(o, e);
}

void TFoSimpleStitkyView::PrepnoutVyber(int radek)
{
    // A row outside the dataset changes nothing.
    if (radek < 0 || radek >= BaseDataSet->rowCount()) return;
    const int id = BaseDataSet->hodnota(radek, QStringLiteral("ID")).toInt();
    // Any non-zero value counts as set, and a null reads as 0. An unset or null mark is written as
    // 1.
    const bool oznaceno = BaseDataSet->hodnota(radek, QStringLiteral("USERS_CHECKED")).toInt() != 0;
    PrepnoutVyberSimple(DM1().db(), id, oznaceno);
    // Reloads the list so the grid shows the stored mark.
    obnovitPoEditaci();
}

bool TFoSimpleStitkyView::Nahled() { return tisk(false); }
bool TFoSimpleStitkyView::PrimyTisk() { return tisk(true); }

bool TFoSimpleStitkyView::tisk(bool primy)
{
    if (!PravoTisk()) return false;
    // With an empty list the user is told so and nothing is built.
    if (BaseDataSet->rowCount() == 0) {
        dialogy().informace(QStringLiteral("Není žádný záznam k tisku"), titul());
        return false;
    }
    sestavy::SpoustecSestavy* spoustec = SpoustecStitku();
    // With no runner installed, tisk gives false without any message.
    if (!spoustec) return false;
    KontextTisku k = KontextProgramu(*spoustec);
    const NastaveniTisku n = PanelTisku->nastaveni();
    k.navrh = n.navrh;
    rVystavceInfo vystavce;
    // The result is not checked. With no issuer found, the labels print with the empty record the
    // loader leaves.
    NacistVystavceStitku(DM1().db(), NastaveniStitku().LastIdVystavce, vystavce);
    // The old report is released first, so m_sestava stays null when building fails.
    m_sestava.reset();
    {
        // The grid's display is frozen only while all rows are loaded and the report is built.
        ZamrzleZobrazeni z{ViewDataGridMain};
        // Loads every row so the print covers the whole list and not just the rows fetched so far.
        BaseDataSet->nacistVse();
        const auto radky = [this](int r, const QString& pole) {
            // A column the dataset lacks gives a null value, as the row source's contract
            // requires.
            return BaseDataSet->indexPole(pole) >= 0 ? BaseDataSet->hodnota(r, pole) : QVariant();
        };
        m_sestava = SestavaStitkuSimple(BaseDataSet->rowCount(), radky, CbSablona->currentIndex(), n, vystavce, k, m_tabulka);
    }
    // A null report means the template was missing, and the warning has already been shown.
    if (!m_sestava) return false;
    if (primy) {
        spoustec->tisk(*m_sestava, PanelTisku->zvolenaTiskarna());
    } else if (n.navrh) {
        // The designer saves the template back into its own file.
        const QString soubor = m_sestava->jmenoSouboru();
        // The file name is captured when the designer opens. With no file name the save gives
        // false; otherwise the template is written back to that file.
        spoustec->navrh(*m_sestava, [soubor](sestavy::Sestava& s) {
            if (soubor.isEmpty()) return false;
            s.ulozitDoSouboru(soubor);
            return true;
        });
    } else {
        // The preview's print dialog starts on the printer chosen in "Tiskárna".
        m_sestava->nastavTiskarnu(PanelTisku->vybranaTiskarna());
        spoustec->nahled(*m_sestava);
    }
    // True means the report was handed to the runner, not that anything was printed.
    return true;
}

QWidget* VytvoritSimpleStitkyView(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoSimpleStitkyView(rodic);
    // The module name is set after construction, and VytvoritEditor later passes it on to the
    // editor.
    okno->FormModulCodeNameView = modul;
    return okno;
}
