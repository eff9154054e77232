/*
 * Offers the reports of one group in the dialog "Tisk sestav", a tree with the group as root and
 * its reports as children, and previews the chosen one with the dialog's WHERE filter. A single
 * dialog is kept in a static QPointer and moved under the window it is opened from. Every print
 * goes through the program's runner: the one set by NastavSpoustecProgramu, or else a static
 * window-based runner. RodicNahledu sets the preview's parent window for one scope and restores
 * the previous one. The Instalovat functions register these entry points as the print hooks of
 * messages and lists.
 */
#include "FoPrintAllDialog.h"

#include "session/DM1.h"
#include "session/ui/Hlaseni.h"
#include "framework/TiskSeznamu.h"
#include "reports/TiskHlaseni.h"
#include "reports/engine/Sestava.h"
#include "reports/ui/SpoustecSestavyOkna.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRoleZaznam = Qt::UserRole;       // index into the dialog's records, -1 on the root
constexpr int kRoleIkona = Qt::UserRole + 1;    // icon number

// 15 and 14 are the root's open and closed folder; 1 is used for favourite reports; every other
// number gets the plain file icon.
QIcon ikona(int cislo)
{
    QStyle* st = QApplication::style();
    switch (cislo) {
    case 15: return st->standardIcon(QStyle::SP_DirOpenIcon);
    case 14: return st->standardIcon(QStyle::SP_DirClosedIcon);
    case 1: return st->standardIcon(QStyle::SP_FileDialogContentsView);
    default: return st->standardIcon(QStyle::SP_FileIcon);
    }
}

void nastavIkonu(QTreeWidgetItem* p, int cislo)
{
    // The number is stored too, so cisloIkony can read it back from the item.
    p->setData(0, kRoleIkona, cislo);
    p->setIcon(0, ikona(cislo));
}

// The hourglass for as long as a report is prepared and shown, also when it fails.
struct Presypaci {
    Presypaci() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Presypaci() { QApplication::restoreOverrideCursor(); }
};

// Null until NastavSpoustecProgramu installs a runner; SpoustecProgramu then falls back to
// oknaProgramu.
sestavy::SpoustecSestavy* g_spoustec = nullptr;

sestavy::SpoustecSestavyOkna& oknaProgramu()
{
    // A function-local static, created on first use and shared by every print.
    static sestavy::SpoustecSestavyOkna okna;
    return okna;
}

// The program's preview opens over `rodic` for as long as this lives.
class RodicNahledu {
public:
    // The previous parent is held in a QPointer, so if that window is deleted in the meantime the
    // restore sets null rather than a dangling pointer; nested guards restore in reverse order.
    explicit RodicNahledu(QWidget* rodic) : m_predchozi(oknaProgramu().rodic()) { oknaProgramu().nastavitRodice(rodic); }
    ~RodicNahledu() { oknaProgramu().nastavitRodice(m_predchozi); }
    RodicNahledu(const RodicNahledu&) = delete;
    RodicNahledu& operator=(const RodicNahledu&) = delete;

private:
    QPointer<QWidget> m_predchozi;
};

} // namespace

TFoPrintAllDialog::TFoPrintAllDialog(QWidget* rodic) : QDialog(rodic)
{
    setObjectName(QStringLiteral("FoPrintAllDialog"));
    setWindowTitle(QStringLiteral("Tisk sestav"));
    resize(720, 460);

    m_strom = new QTreeWidget(this);
    m_strom->setObjectName(QStringLiteral("TreeSestavy"));
    m_strom->setHeaderHidden(true);
    m_strom->setColumnCount(1);
    m_popis = new QPlainTextEdit(this);
    m_popis->setObjectName(QStringLiteral("MemoPopis"));
    m_popis->setReadOnly(true);
    m_nahled = new QPushButton(QStringLiteral("Náhled tisku"), this);
    m_nahled->setObjectName(QStringLiteral("BtnNahledTisku"));
    m_nahled->setEnabled(false);
    auto* zavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    zavrit->setObjectName(QStringLiteral("BtnZavrit"));
    // Neither button becomes the dialog's default.
    for (QPushButton* b : {m_nahled, zavrit}) b->setAutoDefault(false);

    auto* obsah = new QHBoxLayout;
    obsah->addWidget(m_strom, 3);
    auto* vpravo = new QVBoxLayout;
    vpravo->addWidget(new QLabel(QStringLiteral("Popis sestavy"), this));
    vpravo->addWidget(m_popis, 1);
    obsah->addLayout(vpravo, 2);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(m_nahled);
    tlacitka->addWidget(zavrit);
    auto* hlavni = new QVBoxLayout(this);
    hlavni->addLayout(obsah, 1);
    hlavni->addLayout(tlacitka);

    connect(zavrit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_nahled, &QPushButton::clicked, this, &TFoPrintAllDialog::NahledTisku);
    connect(m_strom, &QTreeWidget::currentItemChanged, this, &TFoPrintAllDialog::poZmeneVyberu);
    connect(m_strom, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* p) {
        // A double click on the root does nothing; only a report starts a preview.
        if (p && p->parent()) NahledTisku();
    });
    // Only the root's icon follows its expanded state.
    connect(m_strom, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* p) { if (!p->parent()) nastavIkonu(p, 15); });
    connect(m_strom, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* p) { if (!p->parent()) nastavIkonu(p, 14); });
}

void TFoPrintAllDialog::VyplnitUdajeProVts(const rInfoPrintSkupinaReport& skupina)
{
    m_strom->clear();
    // The records are cleared together with the tree, because the items hold indexes into
    // m_zaznamy.
    m_zaznamy.clear();
    m_popis->clear();
    AktualniSkupina = skupina.IdxSkupina;
    TSeznamSestav seznam;
    seznam.NaplnitSeznam(skupina.IdxSkupina);
    auto* koren = new QTreeWidgetItem(m_strom, QStringList(TSeznamSestav::GetNazevSkupiny(skupina.IdxSkupina)));
    koren->setData(0, kRoleZaznam, -1);
    nastavIkonu(koren, 14);
    // The records are copied into m_zaznamy, and each child stores only its index (kRoleZaznam).
    m_zaznamy = seznam.TLSeznamSestav;   // each child keeps its own copy of the record
    for (int i = 0; i < int(m_zaznamy.size()); ++i) {
        const rInfoPrintReport& r = m_zaznamy[i];
        auto* dite = new QTreeWidgetItem(koren, QStringList(r.NazevReport));
        dite->setData(0, kRoleZaznam, i);
        nastavIkonu(dite, r.Oblibena ? 1 : r.ImageIndex);
    }
    m_strom->expandItem(koren);
    // The icon is set from the real state after expanding, whether or not the expand signal
    // already did it.
    nastavIkonu(koren, koren->isExpanded() ? 15 : 14);
    // Selecting the root leaves the preview button disabled until a report is chosen;
    // poZmeneVyberu is called directly as well.
    m_strom->setCurrentItem(koren);
    poZmeneVyberu();
}

const rInfoPrintReport* TFoPrintAllDialog::vybranaSestava() const
{
    const QTreeWidgetItem* p = m_strom->currentItem();
    if (!p || !p->parent()) return nullptr;
    const int i = p->data(0, kRoleZaznam).toInt();
    // Nothing selected, the root, or an index outside m_zaznamy all give null.
    return i >= 0 && i < int(m_zaznamy.size()) ? &m_zaznamy[i] : nullptr;
}

int TFoPrintAllDialog::cisloIkony(const QTreeWidgetItem* polozka) { return polozka->data(0, kRoleIkona).toInt(); }

void TFoPrintAllDialog::poZmeneVyberu()
{
    const rInfoPrintReport* r = vybranaSestava();
    m_nahled->setEnabled(r != nullptr);
    // The description changes only when a report is selected, so selecting the root keeps the last
    // text.
    if (r) m_popis->setPlainText(r->Popis);
}

void TFoPrintAllDialog::NahledTisku()
{
    const rInfoPrintReport* r = vybranaSestava();
    if (!r) return;
    // The run works on a copy of the record, not on a pointer into m_zaznamy.
    const rInfoPrintReport report = *r;
    // The locals are destroyed in reverse order, so the preview parent is restored before the
    // cursor.
    Presypaci kurzor;
    rSQL_String sql;
    sql.SQL_WHERE_1 = SQLWhere;
    // The preview opens over this dialog, which stays over its list.
    RodicNahledu rodic(this);
    KontextTisku k = KontextTiskuProgramu();
    ProvedTiskReportu(report, sql, k);
}

// ---------------------------------------------------------------- entry points

TFoPrintAllDialog& FoPrintAllDialog()
{
    static QPointer<TFoPrintAllDialog> dialog;
    // If the dialog was deleted, for example together with a parent it was moved under, the
    // QPointer is null and a new one is created.
    if (!dialog) dialog = new TFoPrintAllDialog(nullptr);
    return *dialog;
}

sestavy::SpoustecSestavy& SpoustecProgramu()
{
    if (g_spoustec) return *g_spoustec;
    return oknaProgramu();
}

void NastavSpoustecProgramu(sestavy::SpoustecSestavy* spoustec) { g_spoustec = spoustec; }

KontextTisku KontextTiskuProgramu() { return KontextProgramu(SpoustecProgramu()); }

void ZobrazitVyberSestav(short skupina, const QString& sqlWhere, QWidget* rodic)
{
    TFoPrintAllDialog& d = FoPrintAllDialog();
    // The one dialog belongs to the list it was opened from: it stays above
    // that list, and the list above the main window, whichever window the
    // user clicks meanwhile.
    if (!rodic) rodic = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    // The dialog must not become its own parent when it is the active window itself.
    if (rodic == &d) rodic = nullptr;
    // Passing its own window flags keeps it a separate window; it is reparented only when the
    // parent changes.
    if (d.parentWidget() != rodic) d.setParent(rodic, d.windowFlags());
    rInfoPrintSkupinaReport s;
    s.IdxSkupina = skupina;
    d.VyplnitUdajeProVts(s);
    // The filter is set after the tree is filled and before the modal exec, so NahledTisku uses
    // the filter of this call.
    d.SQLWhere = sqlWhere;
    d.exec();
}

bool TiskJednohoZaznamu(int idReport, const QVariant& id, QWidget* rodic)
{
    // The preview opens over the given window for this print only.
    RodicNahledu nad(rodic);
    KontextTisku k = KontextTiskuProgramu();
    return TiskJednohoZaznamu(idReport, id, k);
}

void InstalovatTiskHlaseni()
{
    TFoHlaseni::nastavTisk([](const QStringList& radky) {
        // The context is taken at print time, so the runner installed at that moment is used.
        KontextTisku k = KontextTiskuProgramu();
        TiskHlaseni(radky, k);
    });
}

void InstalovatTiskSeznamu()
{
    TiskSeznamu t;
    t.vyberSestav = [](short skupina, const QString& sqlWhere, QWidget* rodic) { ZobrazitVyberSestav(skupina, sqlWhere, rodic); };
    t.tiskZaznamu = [](int idReport, const QVariant& id, QWidget* rodic) { return TiskJednohoZaznamu(idReport, id, rodic); };
    t.tiskPodleFiltru = [](int idReport, const QString& sqlWhere, QWidget* rodic) {
        // The same parent guard as TiskJednohoZaznamu, for a print filtered by a WHERE clause.
        RodicNahledu nad(rodic);
        KontextTisku k = KontextTiskuProgramu();
        return TiskPodleFiltru(idReport, sqlWhere, k);
    };
    NastavitTiskSeznamu(std::move(t));
}
