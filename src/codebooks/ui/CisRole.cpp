/*
 * Edits access roles. The editor holds the role record with its flag checkboxes and a tree of
 * modules and their actions, whose check marks are the role's rights. On show it loads the rights
 * into m_strom and mirrors them into a QTreeWidget whose items carry module and action indexes.
 * Each user click goes back into m_strom, after which PrepocitatModuly redraws the whole tree from
 * it. m_plneni is raised while the code sets check states itself, so the itemChanged handler
 * ignores those changes. Saving writes role and rights through UlozitRoli, and the list reloads
 * the current user's role rights when it closes after its editor was used.
 */
#include "CisRole.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "data/Databaze.h"
#include "framework/ui/OvladaceTarn.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Title for the question and information dialogs, converted from the UTF-8 kTitulAplikace.
QString titulAplikace() { return QString::fromUtf8(kTitulAplikace); }

constexpr int kRoleModul = Qt::UserRole;       // index of the module
constexpr int kRoleAkce = Qt::UserRole + 1;    // index of the action, -1 on a module node

// Any state other than Vse or Cast shows as unchecked.
Qt::CheckState stavZaskrtnuti(StavModulu s)
{
    switch (s) {
    case StavModulu::Vse: return Qt::Checked;
    case StavModulu::Cast: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}
} // namespace

TFoPravaRoleHeadEdit::TFoPravaRoleHeadEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoPravaRoleHeadEdit"), QStringLiteral("C_ROLE"))
{
    setWindowTitle(QStringLiteral("Úprava přístupové role"));
    auto* l = new QVBoxLayout(plocha());
    l->setContentsMargins(12, 12, 12, 12);

    auto* f = new QFormLayout;
    f->setHorizontalSpacing(12);
    EdNazevRole = new TKDBEditTarn(plocha());
    EdNazevRole->setObjectName(QStringLiteral("EdNazevRole"));
    EdNazevRole->KeyLikeTab = keyEnter;
    EdNazevRole->setMinimumWidth(320);
    svazat(EdNazevRole, QStringLiteral("NAZEV_ROLE"));
    f->addRow(QStringLiteral("Název role"), EdNazevRole);
    EdPopisRole = new TKDBEditTarn(plocha());
    EdPopisRole->setObjectName(QStringLiteral("EdPopisRole"));
    EdPopisRole->KeyLikeTab = keyEnter;
    svazat(EdPopisRole, QStringLiteral("POPIS_ROLE"));
    f->addRow(QStringLiteral("Popis role"), EdPopisRole);
    l->addLayout(f);

    struct Zaskrtavatko {
        const char* jmeno;
        const char* text;
        const char* pole;
    };
    // Each entry gives the object name, the label and the bound column of one role flag checkbox.
    const Zaskrtavatko zaskrtavatka[] = {
        {"ChbZalohovat", "  Oprávnění zálohovat data", "PRAVO_ZALOHOVAT"},
        {"ChbObnovit", "  Oprávnění obnovit data", "PRAVO_OBNOVIT_DATA"},
        {"ChbStruktura", "  Oprávnění měnit strukturu dat", "PRAVO_ZMENA_STRUKTURA"},
        {"ChbInfoBase", "  Oprávnění k výpisu informací o databázi", "PRAVO_VIEW_INFO_BASE"},
        {"ChbInfoPrava", "  Oprávnění k výpisu informací o právech  k modulu", "PRAVO_VIEW_INFO_PRAVA"},
        {"ChbSystemRole", "  Systémová role", "SYSTEM_ROLE"},
        {"ChbVlastniHeslo", "  Oprávnění ke změně hesla u přihlášeného uživatele", "PRAVO_MENIT_VLASTNI_HESLO"},
        {"ChbVsechnaHesla", "  Oprávnění ke změně hesel u všech uživatelů", "PRAVO_MENIT_VSECHNA_HESLA"},
    };
    auto* mrizka = new QGridLayout;
    int i = 0;
    for (const Zaskrtavatko& z : zaskrtavatka) {
        auto* c = new TDBCheckboxMy(QString::fromUtf8(z.text), plocha());
        c->setObjectName(QLatin1String(z.jmeno));
        c->EnterIsTab = true;
        svazat(c, QLatin1String(z.pole));
        // i % 4 is the row and i / 4 the column, so the eight boxes fill two columns of four; the
        // fifth (i = 4) lands at row 0, column 1.
        mrizka->addWidget(c, i % 4, i / 4);
        ++i;
    }
    l->addLayout(mrizka);

    auto* skupina = new QGroupBox(QStringLiteral("Nastavení přístupu a akcí u modulů"), plocha());
    skupina->setObjectName(QStringLiteral("GroupPrava"));
    auto* sl = new QVBoxLayout(skupina);
    auto* tlacitka = new QHBoxLayout;
    // Buttons have autoDefault off, so none becomes the default button when it takes focus and
    // Enter does not press it.
    auto tlacitko = [&](const char* jmeno, const QString& text) {
        auto* b = new QPushButton(text, skupina);
        b->setObjectName(QLatin1String(jmeno));
        b->setToolTip(text);
        b->setAutoDefault(false);
        tlacitka->addWidget(b);
        return b;
    };
    BtnRozbalit = tlacitko("BtnRozbalit", QStringLiteral("Rozbalení stromu"));
    BtnSbalit = tlacitko("BtnSbalit", QStringLiteral("Sbalení stromu"));
    BtnOznacitVse = tlacitko("BtnOznacitVse", QStringLiteral("Úplné označení"));
    BtnOdznacitVse = tlacitko("BtnOdznacitVse", QStringLiteral("Úplné odznačení"));
    tlacitka->addStretch(1);
    BtnPrepocitat = new QToolButton(skupina);
    BtnPrepocitat->setObjectName(QStringLiteral("BtnPrepocitat"));
    BtnPrepocitat->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    tlacitka->addWidget(BtnPrepocitat);
    BtnObnovitStrom = new QToolButton(skupina);
    BtnObnovitStrom->setObjectName(QStringLiteral("BtnObnovitStrom"));
    BtnObnovitStrom->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    tlacitka->addWidget(BtnObnovitStrom);
    sl->addLayout(tlacitka);
    TreePrava = new QTreeWidget(skupina);
    TreePrava->setObjectName(QStringLiteral("TreePrava"));
    TreePrava->setHeaderHidden(true);
    TreePrava->setColumnCount(1);
    TreePrava->setMinimumSize(560, 300);
    sl->addWidget(TreePrava);
    l->addWidget(skupina, 1);

    connect(BtnRozbalit, &QPushButton::clicked, TreePrava, &QTreeWidget::expandAll);
    connect(BtnSbalit, &QPushButton::clicked, TreePrava, &QTreeWidget::collapseAll);
    connect(BtnOznacitVse, &QPushButton::clicked, this, &TFoPravaRoleHeadEdit::OznacitVse);
    connect(BtnOdznacitVse, &QPushButton::clicked, this, &TFoPravaRoleHeadEdit::OdznacitVse);
    connect(BtnObnovitStrom, &QToolButton::clicked, this, &TFoPravaRoleHeadEdit::ObnovitStrom);
    connect(BtnPrepocitat, &QToolButton::clicked, this, &TFoPravaRoleHeadEdit::PrepocitatModuly);
    // Every check change in the tree, whether made by the user or by code, arrives in
    // zmenaPolozky.
    connect(TreePrava, &QTreeWidget::itemChanged, this, &TFoPravaRoleHeadEdit::zmenaPolozky);
    dokoncitVytvoreni();
}

// The tree is rebuilt on every show, so it matches whichever record the editor was opened on.
void TFoPravaRoleHeadEdit::PoZobrazeni() { NacistStrom(); }

void TFoPravaRoleHeadEdit::NacistStrom()
{
    // Only an edited record with a row and a non-null ID loads its stored rights; a new or copied
    // record passes -1 instead.
    const bool existujici = ModZaznamu == TCisEditMode::EmEdit && !BaseMemTaEdit.jePrazdna() &&
                            !BaseMemTaEdit.jeNull(QStringLiteral("ID"));
    m_strom.nacist(DM1().db(), existujici ? int(BaseMemTaEdit.cislo(QStringLiteral("ID"))) : -1);
    // Raised before clear and fill so the itemChanged signals from setCheckState are ignored.
    m_plneni = true;
    TreePrava->clear();
    QFont tucne = TreePrava->font();
    tucne.setBold(true);
    for (int m = 0; m < m_strom.moduly().size(); ++m) {
        const ModulPrav& modul = m_strom.moduly()[m];
        auto* uzel = new QTreeWidgetItem(TreePrava, QStringList{modul.Popis});
        // The module index m and action index a (-1 on a module node) are later used as positions
        // in m_strom, so tree order must match m_strom.moduly().
        uzel->setData(0, kRoleModul, m);
        uzel->setData(0, kRoleAkce, -1);
        uzel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        uzel->setFont(0, tucne);
        uzel->setForeground(0, QColor(0, 0, 128));   // navy
        for (int a = 0; a < modul.akce.size(); ++a) {
            auto* list = new QTreeWidgetItem(uzel, QStringList{modul.akce[a].AkcePopis});
            list->setData(0, kRoleModul, m);
            list->setData(0, kRoleAkce, a);
            list->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            // Module nodes get no check state here; PrepocitatModuly sets it from their actions.
            list->setCheckState(0, modul.akce[a].Povolena ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_plneni = false;
    // Called after m_plneni is lowered; it raises the flag again itself while it sets states.
    PrepocitatModuly();
    TreePrava->collapseAll();
}

void TFoPravaRoleHeadEdit::vyznacitAkci(QTreeWidgetItem* polozka, int modul, int akce)
{
    // An action that differs from the loaded state is shown bold and maroon; otherwise it gets the
    // plain font and default brush.
    const bool zmena = m_strom.odlisnaOdNactene(modul, akce);
    QFont f = TreePrava->font();
    f.setBold(zmena);
    polozka->setFont(0, f);
    polozka->setForeground(0, zmena ? QBrush(QColor(128, 0, 0)) : QBrush());   // maroon
    // The check mark is reset from m_strom, so the tree always shows the model and never the
    // widget's own state.
    polozka->setCheckState(0, m_strom.akce(modul, akce).Povolena ? Qt::Checked : Qt::Unchecked);
}

void TFoPravaRoleHeadEdit::PrepocitatModuly()
{
    // The caller's flag is restored rather than cleared, so a call made while filling does not end
    // the fill early.
    const bool bylo = m_plneni;
    m_plneni = true;
    for (int m = 0; m < TreePrava->topLevelItemCount(); ++m) {
        QTreeWidgetItem* uzel = TreePrava->topLevelItem(m);
        // Relies on top-level index m and child index a being the same positions as in m_strom.
        for (int a = 0; a < uzel->childCount(); ++a) vyznacitAkci(uzel->child(a), m, a);
        // The module node is set after its actions, from the state m_strom computes for the whole
        // module.
        uzel->setCheckState(0, stavZaskrtnuti(m_strom.stavModulu(m)));
    }
    m_plneni = bylo;
}

void TFoPravaRoleHeadEdit::zacitUpravy()
{
    // With no row in the record there is nothing to put into editing, so tree changes start no
    // edit.
    if (BaseMemTaEdit.jePrazdna()) return;
    BaseMemTaEdit.upravit();
}

void TFoPravaRoleHeadEdit::zmenaPolozky(QTreeWidgetItem* polozka, int)
{
    // Changes made by the code while filling or redrawing do not reach m_strom.
    if (m_plneni) return;
    const int m = polozka->data(0, kRoleModul).toInt();
    const int a = polozka->data(0, kRoleAkce).toInt();
    const bool zaskrtnuto = polozka->checkState(0) == Qt::Checked;
    if (a < 0) {
        // A click on a module sets all its actions.
        if (m_strom.moduly().at(m).akce.isEmpty()) return;
        m_strom.nastavitModul(m, zaskrtnuto);
    } else {
        // Skips signals that would not change the action, so no edit is started for them.
        if (m_strom.akce(m, a).Povolena == zaskrtnuto) return;
        m_strom.nastavitAkci(m, a, zaskrtnuto);
    }
    zacitUpravy();
    // The redraw also sets the module node from stavModulu after one action changes.
    PrepocitatModuly();
}

void TFoPravaRoleHeadEdit::OznacitVse()
{
    // The default answer is Ne, so pressing Enter leaves the rights unchanged.
    if (!dialogy().otazka(QStringLiteral("Označit všechny dostupné akce v modulech"), titulAplikace(), Odpoved::Ne)) return;
    m_strom.nastavitVse(true);
    zacitUpravy();
    PrepocitatModuly();
}

void TFoPravaRoleHeadEdit::OdznacitVse()
{
    if (!dialogy().otazka(QStringLiteral("Zrušit označení všech dostupných akcí v modulech"), titulAplikace(), Odpoved::Ne)) return;
    m_strom.nastavitVse(false);
    zacitUpravy();
    PrepocitatModuly();
}

void TFoPravaRoleHeadEdit::ObnovitStrom()
{
    if (!dialogy().otazka(QStringLiteral("Obnovit strom přístupových práv do původního stavu ?"), titulAplikace())) return;
    // Reloads from the database, which drops every unsaved change in m_strom and the markings.
    NacistStrom();
}

bool TFoPravaRoleHeadEdit::ZapsatZaznam()
{
    // The role and its rights in one transaction: a failure reaches the
    // error handler and leaves both as they were, the window open.
    UlozitRoli(DM1().db(), BaseMemTaEdit, m_strom);
    // The tree is redrawn from m_strom once more before the window closes with accept().
    PrepocitatModuly();
    accept();
    return true;
}

bool TFoPravaRoleHeadEdit::ZaznamZmenen()
{
    // Any action that differs from the loaded state makes the record count as changed; only when
    // none does do the bound fields decide.
    for (int m = 0; m < m_strom.moduly().size(); ++m)
        for (int a = 0; a < m_strom.moduly()[m].akce.size(); ++a)
            if (m_strom.odlisnaOdNactene(m, a)) return true;
    return TFoBasedMemEdit::ZaznamZmenen();
}

TFoRole2015View::TFoRole2015View(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoRole2015View"))
{
    // The title of the roles list, which keeps ActPreviewAll visible like the other lists.
    setWindowTitle(QStringLiteral("Nastavení rolí a přístupových práv "));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    // Every role gets a row for every module action known to the database.
    DM1().db().ProvestPrikaz(QStringLiteral("EXECUTE PROCEDURE SERVIS_AKTUALIZACE_ROLE_AKCE(-1)"));
    inicializovat();
}

void TFoRole2015View::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_C_ROLE"), QStringLiteral("C_ROLE"), QStringLiteral("ORDER BY ID"));
}

void TFoRole2015View::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoPravaRoleHeadEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

// Each way into the editor marks it as used, so closing the list reloads the user's rights.
void TFoRole2015View::Novy()
{
    m_editorPouzit = true;
    TFoBasedView::Novy();
}

void TFoRole2015View::Kopirovat()
{
    m_editorPouzit = true;
    TFoBasedView::Kopirovat();
}

void TFoRole2015View::Editovat()
{
    m_editorPouzit = true;
    TFoBasedView::Editovat();
}

void TFoRole2015View::poZavreni()
{
    // Runs at most once per use of the editor; without DM1 nothing is reloaded.
    if (!m_editorPouzit || !jeDM1()) return;
    m_editorPouzit = false;
    TDM1& dm = DM1();
    // Reloads dm.prava for the role of the logged-in user from the database.
    dm.prava.NacistPravaRole(dm.db(), dm.uzivatel.RoleUzivatel);
}

void TFoRole2015View::done(int r)
{
    // Closing can go through done or through a close event; the flag makes whichever comes second
    // a no-op.
    poZavreni();
    TFoBasedView::done(r);
}

void TFoRole2015View::closeEvent(QCloseEvent* e)
{
    poZavreni();
    TFoBasedView::closeEvent(e);
}

QWidget* VytvoritRoleView(QWidget* rodic, const QString& modul)
{
    // The roles list is built directly instead of through vytvoritSeznam, and the module code is
    // set after construction.
    auto* okno = new TFoRole2015View(rodic);
    okno->FormModulCodeNameView = modul;
    return okno;
}
