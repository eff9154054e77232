/*
 * The main window, and the RozhraniStartu that SpustitStart talks to: it builds its actions from
 * two tables, then the menu bar, the navigation toolbox, the information pages and eleven status
 * panels, all of which find the actions by object name. The first showing or activation arms a
 * single-shot timer that runs the start-up once; its VysledekStartu decides between work, the
 * close sequence and an immediate close. Every close request goes through closeEvent and
 * UkoncitAplikaci, which share the flag AplikaceJeVProcesuUkonceni and the close timer. While the
 * close timer runs, closes are refused; once the flag is set and the timer is idle, they are
 * accepted.
 */
#include "FoMain.h"
#include "PropojeniModulu.h"

#include "session/ui/FoLoginUser.h"
#include "session/ui/Hlaseni.h"
#include "session/ChybovyHandler.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/RezimVyvojare.h"
#include "session/Verze.h"
#include "session/VyjimkaLog.h"
#include "codebooks/ui/FoIdentitaFirmy.h"
#include "codebooks/ui/FoVychoziHeslo.h"
#include "codebooks/ui/FoParamGlobal.h"
#include "codebooks/ui/CisFinancni.h"
#include "codebooks/ui/CisObecne.h"
#include "codebooks/ui/CisOdrudy.h"
#include "codebooks/ui/CisAdresar.h"
#include "codebooks/ui/CisSklady.h"
#include "codebooks/ui/CisUzivatele.h"
#include "codebooks/ui/CisRole.h"
#include "codebooks/ui/CisVystavce.h"
#include "codebooks/ui/CisZbozi.h"
#include "documents/ui/FoFakturaVydana.h"
#include "documents/ui/FoExpedicniDenik.h"
#include "documents/ui/FoPokladniKniha.h"
#include "documents/ui/FoPruvodniDokladPredtisk.h"
#include "documents/ui/FoPruvodniList.h"
#include "labels/ui/FoSimpleStitky.h"
#include "labels/ui/FoUzivStitky.h"
#include "labels/ui/FoVinice.h"
#include "data/Prava.h"
#include "maintenance/VerzeStruktury.h"
#include "maintenance/ui/FoInsertSysCiselniky.h"
#include "maintenance/ui/FoObnovaDat.h"
#include "maintenance/PrevodStruktury.h"
#include "maintenance/SpravaZaloh.h"
#include "maintenance/ui/FoUpdateDatabase.h"
#include "pohoda/ui/FoPohodaSkladDataImport.h"
#include "pohoda/ui/FoPrintDialogPohodaPrehled.h"
#include "reports/ui/CisSestavyUser.h"
#include "reports/ui/CisUserReports.h"
#include "reports/ui/FoPrintAllDialog.h"
#include "framework/ui/Napoveda.h"
#include "service/AktualizaceWeb.h"
#include "service/ui/FoSendSupport.h"
#include "service/ui/FoStazeniUpgrade.h"
#include "service/ui/FoZvlastniPozadavek.h"
#include "framework/StavOkna.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString titul() { return QString::fromUtf8(kTitulAplikace); }

// The module commands: action, caption, module code and the window it opens.
// A command whose window this build does not have yet stays disabled.
struct PrikazModulu {
    const char* akce;
    const char* text;
    const char* modul;
    // A null creator makes the action disabled in vytvoritAkce, so the command cannot reach
    // otevritModul.
    TvurceOknaModulu tvurce;
};

// Each entry becomes one QAction whose object name is akce. Several commands share MC_CIS_OBECNE,
// so the view right checked in otevritModul is per module code, not per command.
const PrikazModulu kModuly[] = {
    {"ActCisAdresarView", "Adresář", MC_CIS_ADRESAR, VytvoritAdresarView},
    {"ActCisVystavce", "Výstavci", MC_CIS_OBECNE, VytvoritVystavceView},
    {"ActCisZboziView", "Zboží pro průvodní doklady a fakturaci", MC_CIS_ZBOZI, VytvoritZboziView},
    {"ActCisMerneJednotkyView", "Měrné jednotky", MC_CIS_OBECNE, VytvoritMerneJednotkyView},
    {"ActCisExpedicniSkupiny", "Expediční skupiny", MC_CIS_OBECNE, VytvoritExpedicniSkupinyView},
    {"ActCisZakazkaView", "Zakázky", MC_CIS_OBECNE, VytvoritZakazkyView},
    {"ActObaly", "Druhy obalů a distribučních balení", MC_CIS_OBECNE, VytvoritObalyView},
    {"ActCisOdrudy", "Odrůdy", MC_CIS_OBECNE, VytvoritOdrudyView},
    {"ActCisBankovniUcty", "Bankovní účty", MC_CIS_OBECNE, VytvoritBankovniUctyView},
    {"ActCisDokladovaPravidla", "Dokladová pravidla", MC_CIS_OBECNE, VytvoritDokladovaPravidlaView},
    {"ActCisFinDruhPohView", "Finanční druhy pohybů", MC_CIS_OBECNE, VytvoritFinDruhPohView},
    {"ActCisUzivatele", "Uživatelé", MC_NASTAVENI_PRAV, VytvoritUzivateleView},
    {"ActCisUserReport", "Uživatelské tiskové šablony", MC_CIS_OBECNE, VytvoritUserReportView},
    {"ActCisSklady", "Sklady", MC_CIS_OBECNE, VytvoritSkladyView},
    {"ActFakturaVydanaView", "Vydané faktury", MC_FAKT_VYDANE, VytvoritFakturaVydanaView},
    {"ActPokladniKnihaView", "Pokladní kniha", MC_POKLADNI_KNIHA, VytvoritPokladniKnihaView},
    {"ActPruvodniList", "Průvodni list", MC_PRUVODNI_LIST, VytvoritPruvodniListView},
    {"ActPruvodkaPredtisk", "Předtisky průvodních dokladů", MC_PD_PREDTISK, VytvoritPruvodniDokladPredtiskView},
    {"ActExpedicniDenik", "Expediční deník", MC_CIS_OBECNE, VytvoritExpedicniDenikView},
    {"ActStitkyUziv", "Oborové štítky (víno)", MC_CIS_OBECNE, VytvoritUzivStitkyView},
    {"ActStitkySimple", "Základní  štítky (obecné)", MC_CIS_OBECNE, VytvoritSimpleStitkyView},
    {"ActSeznamvinic", "Seznam vinic", MC_CIS_OBECNE, VytvoritViniceView},
    {"ActSqlUserReport", "Sql Report", MC_CIS_OBECNE, VytvoritSestavyUserView},
    {"ActPohodaDataImport", "Pohoda Import", MC_CIS_OBECNE, VytvoritPohodaDataImport},
    {"ActPrintDialogPohodaPrehled", "Přehledy skladových pohybů (systém Pohoda)", MC_CIS_OBECNE,
     VytvoritPrintDialogPohodaPrehled},
    {"ActCisRole2015View", "Přístupová práva - role", MC_NASTAVENI_PRAV, VytvoritRoleView},
    {"ActParamGlobal", "Parametry", MC_CIS_OBECNE, VytvoritParametry},
};

// Commands of their own. Those whose function comes with a later part of the
// program are disabled in this build.
struct PrikazOstatni {
    const char* akce;
    const char* text;
    // Only sets the action's enabled state; the handlers are connected by name in vytvoritAkce,
    // and an enabled command with no handler there only carries a menu (ActPruvodkaView).
    bool povolen;
};

const PrikazOstatni kOstatni[] = {
    {"ActKonecAplikace", "Ukončit aplikaci", true},
    {"ActCisTrasy", "Trasy závozů", true},
    {"ActZalohovaniDat", "Zálohování dat", true},
    {"ActObnovaDat", "Obnova dat", true},
    {"ActOveritZalohu", "Ověřit zálohu", true},
    {"ActSendMailSupport", "Odeslání dat na tech. podporu", true},
    {"ActResetMistniNastaveni", "Nastavit výchozí rozměry formulářů", true},
    {"ActForcedSysCiselniky", "Vyplnění systémových číselníků", true},
    {"ActForcedNewStructure", "Převod dat do nové struktury", true},
    {"ActAktualizaceZWebu", "Aktualizace aplikace  z webu ", true},
    {"ActSendSpecialPozadavek", "Odeslat zvláštní požadavek", true},
    {"ActHelp", "Nápověda", true},
    {"ActPruvodkaView", "Průvodní doklady", true},
    {"ActPruvodka2015", "Průvodka 2015", false},
    {"ActEvidencniKnihaOZ", "Evidenční kniha OZ", false},
};

// Design widths of the status panels, indexed by panel number; there are eleven, matching the loop
// in vytvoritStavovyRadek. A zero gives the panel stretch factor 1 and keeps it visible even when
// empty.
const int kSirkyPanelu[] = {170, 80, 250, 250, 120, 0, 30, 200, 160, 0, 0};

} // namespace

// The order of the build calls matters: menus and navigation look actions up by name, so
// vytvoritAkce comes first, and vytvoritStred places the m_navigace that vytvoritNavigaci sets.
TFoMain::TFoMain(TDM1& dm, QWidget* parent) : QMainWindow(parent), m_dm(dm)
{
    // 1. Window state.
    setObjectName(QStringLiteral("FoMain"));
    AplikaceJeVProcesuUkonceni = false;
    FirstRunning = false;
    // -1 until the web version check answers; its callback sets 1 or 0.
    WebSpojeniOK = -1;
    UzivatelNeniPrihlasen = true;

    // 4. The database location was read by the data module from param.ini.
    // 5. Caption.
    setWindowTitle(titul());
    // The text window prints through the report engine.
    InstalovatTiskHlaseni();
    // Lists print through the report windows, editors pick from the codebooks.
    PropojitModuly();
    // The label windows share the label settings this window reads and writes.
    NastavitNastaveniStitku(&m_stitky);
    vytvoritAkce();
    vytvoritMenu();
    vytvoritNavigaci();
    vytvoritStred();
    vytvoritStavovyRadek();

    // Started at most once, from showEvent or changeEvent, guarded by FirstRunning; the delay lets
    // the window paint before the start-up begins.
    m_timerFirstRun = new QTimer(this);
    m_timerFirstRun->setObjectName(QStringLiteral("TimerFirstRun"));
    m_timerFirstRun->setInterval(500);
    m_timerFirstRun->setSingleShot(true);
    connect(m_timerFirstRun, &QTimer::timeout, this, &TFoMain::timerFirstRun);
    // Started at the end of UkoncitAplikaci. A single-shot timer is no longer active when it
    // fires, so the close() it makes is accepted by closeEvent.
    m_timerClose = new QTimer(this);
    m_timerClose->setObjectName(QStringLiteral("TimerCloseAplikace"));
    m_timerClose->setInterval(500);
    m_timerClose->setSingleShot(true);
    connect(m_timerClose, &QTimer::timeout, this, [this] { close(); });

    // 7. The whole work area of the desktop.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        // Maximised over the work area; the window manager keeps its title bar
        // on the screen. Restored, it is centred with room for the title bar.
        const QRect plocha = s->availableGeometry();
        // r is 9/10 of the work area; a 1920×1040 work area gives 1728×936, and the window is
        // resized to 1728×896 so the title bar fits inside r.
        const QRect r = VystredenaGeometrie(plocha.width() * 9 / 10, plocha.height() * 9 / 10, plocha);
        resize(r.width(), r.height() - 40);   // the frame's title bar fits in r too
        move(r.topLeft());
        setWindowState(windowState() | Qt::WindowMaximized);
        // 9. Screens narrower than 1280 px cannot show every window whole.
        if (s->geometry().width() < 1280)
            dialogy().zprava(QStringLiteral("Rozlišení obrazovky je nižší jak 1280 px. Některé formuláře nemusí být "
                                            "zobrazeny správně.\r\nZměnte rozlišení na min. 1280 x 768 px"),
                             QStringLiteral("Chyba"), Ikona::Upozorneni);
    }
}

TFoMain::~TFoMain()
{
    // Unregisters only when the shared label settings still point at this window's m_stitky, so a
    // registration made elsewhere is left alone.
    if (&NastaveniStitku() == &m_stitky) NastavitNastaveniStitku(nullptr);
}

// Returns null for an unknown name; callers dereference the result directly, so every name used
// must appear in kModuly or kOstatni.
QAction* TFoMain::akce(const QString& jmeno) const { return findChild<QAction*>(jmeno); }

// An out-of-range panel gives an empty string instead of an error.
QString TFoMain::textPanelu(int panel) const { return m_panely.value(panel) ? m_panely[panel]->text() : QString(); }

void TFoMain::vytvoritAkce()
{
    for (const PrikazModulu& p : kModuly) {
        auto* a = new QAction(QString::fromUtf8(p.text), this);
        a->setObjectName(QLatin1String(p.akce));
        a->setEnabled(p.tvurce != nullptr);
        const QString modul = QLatin1String(p.modul);
        const TvurceOknaModulu tvurce = p.tvurce;
        // Every module command goes through otevritModul, which checks the user's view right on
        // the module code before creating the window.
        connect(a, &QAction::triggered, this, [this, modul, tvurce] { otevritModul(modul, tvurce); });
    }
    for (const PrikazOstatni& p : kOstatni) {
        auto* a = new QAction(QString::fromUtf8(p.text), this);
        a->setObjectName(QLatin1String(p.akce));
        a->setEnabled(p.povolen);
    }
    // ActSendSpecialPozadavek stands in no menu or navigation group; adding it to the window with
    // an application-wide shortcut is what makes Shift+F6 reach it.
    akce("ActResetMistniNastaveni")->setToolTip(QStringLiteral("Nastavení rozměrů formulářů na původní hodnoty "));
    akce("ActSendSpecialPozadavek")->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    akce("ActSendSpecialPozadavek")->setShortcutContext(Qt::ApplicationShortcut);
    addAction(akce("ActSendSpecialPozadavek"));

    // Goes through closeEvent, so the close sequence runs as it does for the window's own close
    // button.
    connect(akce("ActKonecAplikace"), &QAction::triggered, this, &QWidget::close);
    connect(akce("ActCisTrasy"), &QAction::triggered, this,
            [] { dialogy().informace(QStringLiteral("Prozatím není uživatelsky přístupno"), titul()); });
    connect(akce("ActResetMistniNastaveni"), &QAction::triggered, this, &TFoMain::resetMistnichNastaveni);
    connect(akce("ActForcedSysCiselniky"), &QAction::triggered, this, &TFoMain::plneniCiselniku);
    connect(akce("ActForcedNewStructure"), &QAction::triggered, this, &TFoMain::vynucenyPrevod);
    connect(akce("ActSendSpecialPozadavek"), &QAction::triggered, this, &TFoMain::zvlastniPozadavek);
    connect(akce("ActZalohovaniDat"), &QAction::triggered, this, &TFoMain::zalohovaniDat);
    connect(akce("ActObnovaDat"), &QAction::triggered, this, &TFoMain::obnovaDat);
    connect(akce("ActSendMailSupport"), &QAction::triggered, this, &TFoMain::technickaPodpora);
    connect(akce("ActAktualizaceZWebu"), &QAction::triggered, this, &TFoMain::aktualizaceZWebu);
    connect(akce("ActOveritZalohu"), &QAction::triggered, this, &TFoMain::overitZalohu);
    // Help: at the page of the main window; F1 opens the help of whichever window is active.
    akce("ActHelp")->setShortcut(QKeySequence(Qt::Key_F1));
    connect(akce("ActHelp"), &QAction::triggered, this, [this] { OtevritNapovedu(this); });
    InstalovatKlavesuNapovedy();
}

void TFoMain::vytvoritMenu()
{
    QMenuBar* mb = menuBar();
    mb->setObjectName(QStringLiteral("MenuToolBar"));
    // A "|" entry inserts a separator instead of an action.
    auto polozky = [&](QMenu* m, std::initializer_list<const char*> jmena) {
        for (const char* j : jmena) {
            if (QLatin1String(j) == QLatin1String("|")) m->addSeparator();
            else m->addAction(akce(QLatin1String(j)));
        }
    };
    auto podmenu = [&](const QString& titulek, const char* jmeno) {
        QMenu* m = mb->addMenu(titulek);
        m->setObjectName(QLatin1String(jmeno));
        return m;
    };
    polozky(podmenu(QStringLiteral("Soubor"), "MenuSoubor"), {"ActKonecAplikace"});
    polozky(podmenu(QStringLiteral("   Přehledy  "), "MenuPrehledy"), {"ActPrintDialogPohodaPrehled"});
    // Actions added straight to the menu bar work as top-level commands without a drop-down.
    mb->addAction(akce("ActFakturaVydanaView"));
    mb->addAction(akce("ActStitkySimple"));
    mb->addAction(akce("ActStitkyUziv"));
    mb->addAction(akce("ActSeznamvinic"));
    mb->addAction(akce("ActPokladniKnihaView"));
    mb->addAction(akce("ActExpedicniDenik"));
    // ActPruvodka2015 and ActEvidencniKnihaOZ are shown but disabled by their kOstatni entries.
    mb->addAction(akce("ActPruvodka2015"));
    polozky(podmenu(QStringLiteral("Číselníky"), "MenuCiselniky"),
            {"ActCisAdresarView", "ActCisVystavce", "ActCisZboziView", "ActCisMerneJednotkyView", "|", "ActCisTrasy",
             "ActCisExpedicniSkupiny", "ActCisZakazkaView", "ActObaly", "ActCisOdrudy", "|", "ActCisBankovniUcty",
             "ActCisDokladovaPravidla", "ActCisFinDruhPohView", "|", "ActCisUzivatele", "ActCisUserReport"});
    // Kept as a member; pouzitProfilMenu leaves it shown.
    m_menuNastroje = podmenu(QStringLiteral("   Nástroje   "), "MenuNastroje");
    polozky(m_menuNastroje, {"ActPohodaDataImport"});
    mb->addAction(akce("ActSqlUserReport"));
    // "Průvodní doklady" drops down to the accompanying documents and their preprint sets.
    QMenu* pruvodni = new QMenu(QStringLiteral("Průvodní doklady"), this);
    pruvodni->setObjectName(QStringLiteral("MenuPruvodniDoklady"));
    polozky(pruvodni, {"ActPruvodniList", "ActPruvodkaPredtisk"});
    // Giving the action a menu makes its menu bar item drop down to these two commands.
    akce("ActPruvodkaView")->setMenu(pruvodni);
    mb->addAction(akce("ActPruvodkaView"));
    mb->addAction(akce("ActEvidencniKnihaOZ"));
    QMenu* servis = podmenu(QStringLiteral("    Servis    "), "MenuServis");
    polozky(servis, {"ActZalohovaniDat", "ActOveritZalohu", "ActCisRole2015View", "ActParamGlobal", "ActSendMailSupport",
                     "ActResetMistniNastaveni"});
    QMenu* admin = servis->addMenu(QStringLiteral("Administratorské funkce"));
    admin->setObjectName(QStringLiteral("MenuAdministrator"));
    polozky(admin, {"ActForcedSysCiselniky", "ActForcedNewStructure", "ActObnovaDat"});
    polozky(servis, {"ActAktualizaceZWebu"});
    polozky(podmenu(QStringLiteral("Nápověda"), "MenuNapoveda"), {"ActHelp"});
    // "Sklady" has no place of its own in the menu; it stands with the codebooks.
    findChild<QMenu*>(QStringLiteral("MenuCiselniky"))->addAction(akce("ActCisSklady"));
}

// Each button takes its text and enabled state from its action and is named "Nav" plus the action
// name; pouzitProfilMenu finds the buttons by that name to hide them together with their actions.
void TFoMain::vytvoritNavigaci()
{
    auto* bar = new QToolBox;
    bar->setObjectName(QStringLiteral("dxNavBar1"));
    auto skupina = [&](const QString& nazev, std::initializer_list<const char*> jmena) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        for (const char* j : jmena) {
            auto* b = new QToolButton;
            b->setObjectName(QStringLiteral("Nav") + QLatin1String(j));
            b->setDefaultAction(akce(QLatin1String(j)));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setMinimumHeight(48);
            l->addWidget(b);
        }
        l->addStretch();
        bar->addItem(w, nazev);
    };
    skupina(QStringLiteral("Moduly"), {"ActStitkySimple", "ActStitkyUziv", "ActSeznamvinic", "ActPokladniKnihaView", "ActExpedicniDenik"});
    skupina(QStringLiteral("Číselníky"), {"ActCisUserReport", "ActCisVystavce"});
    bar->setFixedWidth(200);
    m_navigace = bar;
}

void TFoMain::vytvoritStred()
{
    auto* stranky = new QStackedWidget;
    stranky->setObjectName(QStringLiteral("PageControlMain"));
    auto* stranka = new QWidget;
    stranka->setObjectName(QStringLiteral("TabSheetGridMain"));
    auto* l = new QHBoxLayout(stranka);
    l->setContentsMargins(0, 0, 0, 0);
    // The information panel: two local pages from the OTHER folder.
    m_html1 = new QTextBrowser;
    m_html1->setObjectName(QStringLiteral("HTMLViewer1"));
    m_html2 = new QTextBrowser;
    m_html2->setObjectName(QStringLiteral("HTMLViewer2"));
    m_html2->setFixedWidth(259);
    for (QTextBrowser* b : {m_html1, m_html2}) {
        b->setOpenExternalLinks(true);
        b->setSearchPaths({m_dm.slozky().ostatni()});
    }
    m_html1->setSource(QUrl::fromLocalFile(QDir(m_dm.slozky().ostatni()).absoluteFilePath(QStringLiteral("index.htm"))));
    m_html2->setSource(QUrl::fromLocalFile(QDir(m_dm.slozky().ostatni()).absoluteFilePath(QStringLiteral("index2.htm"))));
    l->addWidget(m_html1, 1);
    l->addWidget(m_html2);
    stranky->addWidget(stranka);

    auto* stred = new QWidget;
    auto* h = new QHBoxLayout(stred);
    h->setContentsMargins(2, 2, 2, 2);
    h->addWidget(m_navigace);
    h->addWidget(stranky, 1);
    setCentralWidget(stred);
}

void TFoMain::vytvoritStavovyRadek()
{
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("StatusBarMain"));
    // One label per kSirkyPanelu entry; fixed-width panels get no stretch, zero-width ones share
    // the spare room.
    for (int i = 0; i < 11; ++i) {
        auto* p = new QLabel;
        p->setObjectName(QStringLiteral("Panel%1").arg(i));
        p->setFrameShape(QFrame::StyledPanel);
        sb->addWidget(p, kSirkyPanelu[i] > 0 ? 0 : 1);
        m_panely << p;
        // An empty text hides every panel with a design width, so the bar starts with only the
        // stretching panels and panel 0.
        nastavPanel(i, QString());
    }
    nastavPanel(0, QStringLiteral("Verze nezjištěna"));
}

// Panel numbers without a label are ignored, which also keeps kSirkyPanelu from being read out of
// range. Panel 7 (design 200) with text measuring 240 px gets a width of 252.
void TFoMain::nastavPanel(int panel, const QString& text)
{
    QLabel* p = m_panely.value(panel);
    if (!p) return;
    p->setText(text);
    p->setToolTip(text);
    // A panel is as wide as its design width, or wider when its text needs
    // it, so that no text is cut; an empty panel takes no room.
    p->setVisible(!text.isEmpty() || kSirkyPanelu[panel] == 0);
    if (kSirkyPanelu[panel] > 0)
        p->setFixedWidth(std::max(kSirkyPanelu[panel], p->fontMetrics().horizontalAdvance(text) + 12));
}

// Shows every action first, then hides the optional ones by the user's parameters. It runs on
// every showing, after a successful start-up, after each module window and by service code, so a
// change to the parameters takes effect without a restart.
void TFoMain::pouzitProfilMenu()
{
    for (QAction* a : findChildren<QAction*>()) a->setVisible(true);
    // The cash book and the dispatch journal only for a user who asked for
    // them in the parameter editor ("Zobrazit v menu"); hidden by default.
    const std::pair<const char*, bool> volitelne[] = {
        {"ActPokladniKnihaView", m_dm.parametryUzivatele.ZobrazitPokladniKnihu},
        {"ActExpedicniDenik", m_dm.parametryUzivatele.ZobrazitExpedicniDenik},
    };
    for (const auto& [jmeno, zobrazit] : volitelne) {
        akce(QLatin1String(jmeno))->setVisible(zobrazit);
        if (auto* b = findChild<QToolButton*>(QStringLiteral("Nav") + QLatin1String(jmeno))) b->setVisible(zobrazit);
    }
    // "Nástroje" stays shown: it is the only way to the stock import.
}

// Each showing reapplies the menu profile; only the first arms the start-up.
void TFoMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    pouzitProfilMenu();
    // Without a window manager a window may never become active: the first
    // showing arms the start-up as well.
    if (!FirstRunning) {
        FirstRunning = true;
        m_timerFirstRun->start();
    }
}

// The other way to arm the start-up: the first activation, whichever comes first of it and the
// first showing.
void TFoMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !FirstRunning) {
        FirstRunning = true;
        m_timerFirstRun->start();
    }
}

// Runs the start-up once. SpojeniSDatabaziJeOK stays false while it runs and afterwards reflects
// the data module's connection.
void TFoMain::timerFirstRun()
{
    m_timerFirstRun->stop();
    // Ended before the start-up began (a signal, a close right after the
    // window showed): the close sequence runs instead of the start-up.
    if (AplikaceJeVProcesuUkonceni) return;
    SpojeniSDatabaziJeOK = false;
    try {
        m_vysledek = SpustitStart(m_dm, *this, m_stitky);
    } catch (...) {
        ZpracovatChybu(std::current_exception(), objectName(), windowTitle());
        // A start-up that threw is reported first; with a live connection the program still closes
        // through its close sequence, without one it ends at once.
        m_vysledek = m_dm.jePripojeno() ? VysledekStartu::ZavritSekvenci : VysledekStartu::UkoncitIhned;
    }
    SpojeniSDatabaziJeOK = m_dm.jePripojeno();
    UzivatelNeniPrihlasen = false;
    switch (m_vysledek) {
    case VysledekStartu::Pracovat:
        // PokracovatVActivate is what lets the close sequence make its automatic backup; only this
        // branch sets it.
        PokracovatVActivate = true;
        pouzitProfilMenu();   // the logged-in user's modules
        obnovitStavZalohy();
        break;
    case VysledekStartu::ZavritSekvenci:
        UkoncitAplikaci();
        break;
    case VysledekStartu::UkoncitIhned:
        // The flag makes closeEvent accept at once, skipping the close sequence; the close is
        // queued so this handler finishes and startDokoncen is emitted first.
        AplikaceJeVProcesuUkonceni = true;
        QTimer::singleShot(0, this, [this] { close(); });
        break;
    }
    emit startDokoncen();
}

// When m_prihlaseni is set, it answers in place of the login dialog; the code it returns follows
// the RozhraniStartu meanings (1, 2, 3).
short TFoMain::prihlasit(T_UserInfo& uzivatel)
{
    if (m_prihlaseni) return m_prihlaseni(uzivatel);
    return PrihlasUzivatele(m_dm.db(), m_dm.slozky(), uzivatel, this);
}

// False when no transfer can be prepared or the backup before it does not succeed; then the update
// window never opens. True only means the window ran, whatever its outcome. The window gets a
// callback that detaches the data module.
bool TFoMain::otevritPrevod(short soucasna, short pozadovana)
{
    std::unique_ptr<PrevodStruktury> prevod = PripravitPrevod(m_dm, soucasna, pozadovana);
    if (!prevod) return false;
    // The data as they are before the transfer, verified, in the archive.
    {
        PrubehSOknem prubeh(this);
        const bool pokracovat = ZalohaPredPrevodem(m_dm, prubeh.funkce());
        prubeh.zavrit();
        if (!pokracovat) return false;
    }
    TFoUpdateDatabase okno(std::move(prevod), m_dm.slozky().program(), [this] { m_dm.odpojit(false); }, this);
    okno.exec();
    return true;
}

// The notice and processEvents let the screen repaint before the refill blocks; the progress
// window deletes itself when konecPlneni closes it.
void TFoMain::zacatekPlneni()
{
    dialogy().oznameni(QStringLiteral("Probíhá příprava na doplnění systémových číselníků"), true);
    QApplication::processEvents();
    m_plneni = new TFoInsertSysCiselniky(this);
    m_plneni->setAttribute(Qt::WA_DeleteOnClose);
    m_plneni->show();
    dialogy().skrytOznameni();
    QApplication::processEvents();
}

void TFoMain::prubehPlneni(int pozice, int maximum)
{
    // Progress goes to the window opened by zacatekPlneni.
    if (m_plneni) m_plneni->prubeh(pozice, maximum);
}

void TFoMain::konecPlneni()
{
    if (m_plneni) m_plneni->close();
}

void TFoMain::otevritIdentituFirmy()
{
    TFoIdentitaFirmy okno(this);
    okno.exec();
}

void TFoMain::zmenitVychoziHeslo()
{
    // When m_zmenaHesla is set, it runs in place of the password window.
    if (m_zmenaHesla) {
        m_zmenaHesla();
        return;
    }
    TFoVychoziHeslo okno(this);
    okno.exec();
}

// The view right is checked even for a command with no creator. Each created window is made
// application-modal, run with exec when it is a dialog, and deleted as soon as that returns.
void TFoMain::otevritModul(const QString& modul, TvurceOknaModulu tvurce)
{
    if (!m_dm.MuzeProvest(modul, QLatin1String(AC_VIEW_REC))) {
        dialogy().informace(QStringLiteral("Nemáte právo k prohlížení požadovaného objektu (%1)").arg(modul), titul());
        return;
    }
    if (!tvurce) return;
    QWidget* okno = tvurce(this, modul);
    if (!okno) return;
    okno->setWindowModality(Qt::ApplicationModal);
    if (auto* d = qobject_cast<QDialog*>(okno)) d->exec();
    delete okno;
    pouzitProfilMenu();   // a change of the shown modules (the parameters) applies at once
}

void TFoMain::plneniCiselniku()
{
    // The menu path checks the right to change the structure; the start-up calls
    // SpustitPlneniCiselniku directly.
    SpustitPlneniCiselnikuZMenu(m_dm, *this);
}

void TFoMain::resetMistnichNastaveni()
{
    try {
        ResetMistnichNastaveni(m_dm.slozky().program());
        // Panel 8 tells the user the reset happened; a file that could not be deleted is shown as
        // a warning and leaves panel 8 as it was.
        nastavPanel(8, QString::fromUtf8(kTextResetNastaveni));
    } catch (const std::exception& e) {
        dialogy().upozorneni(QString::fromUtf8(e.what()), QStringLiteral("Upozornění"));
    }
}

void TFoMain::vynucenyPrevod()
{
    // A forced transfer always ends the program when it returns.
    KontrolaVerzeStruktury(m_dm, true, false, [this](short s, short p) { return otevritPrevod(s, p); });
    // Setting the flag before close() lets closeEvent accept at once, so neither the close
    // sequence, its backup nor the label settings run.
    AplikaceJeVProcesuUkonceni = true;
    close();
}

void TFoMain::zvlastniPozadavek()
{
    TFoZvlastniPozadavek okno(this);
    if (okno.exec() != QDialog::Accepted) return;
    const QString text = okno.text();
    RezimVyvojare& r = rezimVyvojare();
    // The typed text is matched against param.ini; only a recognised code changes the developer
    // flags, and ProfilMenu just reapplies the menu profile.
    switch (RozpoznatServisniKod(m_dm.paramIni(), text)) {
    case ServisniKod::DesignerZap: r.designer = true; break;
    case ServisniKod::DesignerVyp: r.designer = false; break;
    case ServisniKod::DesignerAFieldGen:
        r.designer = true;
        r.fieldGen = true;
        break;
    case ServisniKod::FieldGen: r.fieldGen = true; break;
    case ServisniKod::ProfilMenu: pouzitProfilMenu(); break;
    case ServisniKod::Zadny: break;
    }
}

// The database name and size are ignored here. The result callback records whether the web
// answered and its first free parameter, which UkoncitAplikaci reads.
void TFoMain::spustitKontroluVerze(const QString& /*databaze*/, const QString& /*velikostMB*/)
{
    // The web is asked only when param.ini names its address; nothing about
    // this installation is sent with the request.
    TGetWebInfoVersion::spustit(
        ZakladniAdresaWebu(m_dm.paramIni()), VerzeProgramu().Build, this,
        [this](int panel, const QString& text) { nastavPanel(panel, text); },
        [this](const rInfoOVerziAplikace& info) {
            WebSpojeniOK = info.ProbehloNacteniWebOk ? 1 : 0;
            m_webParam01 = info.WebParam01;
        });
}

void TFoMain::technickaPodpora()
{
    TFoSendSupport okno(m_dm, this);
    okno.exec();
}

void TFoMain::aktualizaceZWebu()
{
    TFoStazeniUpgrade okno(NastaveniAktualizaceProgramu(m_dm), this);
    okno.exec();
    // The package is installed once the program has ended: the database is
    // closed and the program ends through its close sequence.
    if (okno.planovanaInstalace() && NaplanovanaInstalace()) UkoncitAplikaci();
}

void TFoMain::zalohovaniDat()
{
    // The progress window appears with the backup's first report and closes
    // before its result is shown.
    PrubehSOknem prubeh(this);
    // The progress window is closed by the callback before the backup shows its result; the backup
    // panel is refreshed afterwards.
    ZalohovaniDat(m_dm, prubeh.funkce(), [&] { prubeh.zavrit(); });
    obnovitStavZalohy();
}

void TFoMain::obnovaDat()
{
    // Refused restores return before the window opens and leave the backup panel as it is.
    if (!ObnovaDatPovolena(m_dm)) return;
    TfoObnovaDat okno(m_dm, this);
    okno.exec();
    obnovitStavZalohy();
}

void TFoMain::overitZalohu()
{
    const QString soubor = QFileDialog::getOpenFileName(this, QStringLiteral("Ověřit zálohu"), m_dm.slozky().archiv(),
                                                        QStringLiteral("Záloha dat (KB*.fbk)"));
    // An empty name means the file dialog was cancelled.
    if (soubor.isEmpty()) return;
    PrubehSOknem prubeh(this, QStringLiteral("Probíhá ověření zálohy, prosím vyčkejte "));
    OveritZalohuPrikaz(m_dm, soubor, prubeh.funkce(), [&] { prubeh.zavrit(); });
}

void TFoMain::obnovitStavZalohy()
{
    QLabel* p = m_panely.value(kPanelZalohy);
    // Without a connection the panel keeps its previous text.
    if (!p || !m_dm.jePripojeno()) return;
    const StavZalohy stav = TextStariZalohy(CasPosledniZalohy(m_dm));
    nastavPanel(kPanelZalohy, stav.text);
    // A warning shows the backup age in bold red; otherwise the style is cleared.
    p->setStyleSheet(stav.varovani ? QStringLiteral("color: #c00000; font-weight: bold") : QString());
}

void TFoMain::zavriOstatniOkna()
{
    // The list is a copy taken once; windows are closed from last to first, skipping this window
    // and hidden ones.
    const QWidgetList okna = QApplication::topLevelWidgets();
    for (int i = int(okna.size()) - 1; i >= 0; --i) {
        QWidget* w = okna[i];
        if (w == this || !w->isVisible()) continue;
        w->close();
    }
}

void TFoMain::UkoncitAplikaci()
{
    // An active close timer means the sequence already ran and only waits for its close.
    if (m_timerClose->isActive()) return;
    // Set first so that closeEvent accepts the close made at the end of the sequence or from its
    // error path.
    AplikaceJeVProcesuUkonceni = true;
    m_timerFirstRun->stop();
    bool oznameniZobrazeno = false;
    try {
        // The web's first free parameter 1 asks for the short diagnostic trail.
        const bool kratce = m_webParam01.trimmed() == QLatin1String("1");
        if (kratce) ZapsatUdalostDoLogu(QStringLiteral("TEST - OFF"), objectName(), windowTitle());
        else ZapsatUdalostDoLogu(QStringLiteral("TEST - before uzavritVsechnyForms"), objectName(), windowTitle());
        zavriOstatniOkna();
        if (!kratce) ZapsatUdalostDoLogu(QStringLiteral("TEST - after uzavritVsechnyForms"), objectName(), windowTitle());
        // The backup at close, when the last one is older than the setting
        // allows; it says itself what went wrong. Not while the desktop ends
        // the program (a logout, a signal): the next close makes it.
        if (m_vysledek == VysledekStartu::Pracovat && PokracovatVActivate && m_dm.jePripojeno() && !ProgramSeUkoncuje()) {
            PrubehSOknem prubeh(this);
            AutomatickaZalohaPriUkonceni(m_dm, prubeh.funkce());
        }
        dialogy().oznameni(QStringLiteral("Aplikace %1 se ukončuje").arg(titul()), true);
        oznameniZobrazeno = true;
        QApplication::processEvents();
        menuBar()->setEnabled(false);
        ZapsatNastaveniStitku(m_dm.slozky().program(), m_stitky);
        // 500 ms later the timer's close() is accepted by closeEvent, which also hides the notice.
        m_timerClose->start();
    } catch (...) {
        // The menu and notice are restored so the user can see and act on the error.
        menuBar()->setEnabled(true);
        if (oznameniZobrazeno) dialogy().skrytOznameni();
        dialogy().informace(QStringLiteral("Nastala vyjimka"), titul());
        try {
            ZapsatUdalostDoLogu(QStringLiteral("Chyba při uzavavírání aplikace: %1").arg(TextChyby(std::current_exception())),
                                objectName(), windowTitle());
        } catch (const TichePreruseni&) {
            // AplikaceJeVProcesuUkonceni stays set and the close timer idle, so closeEvent accepts
            // the next close request without the sequence.
            return;   // the next close request closes at once
        }
        // Accepted at once for the same reason: the flag is set and the close timer was never
        // started.
        close();
    }
}

void TFoMain::closeEvent(QCloseEvent* e)
{
    // Three cases: the flag unset runs the close sequence and refuses this close; the flag set
    // with the timer running refuses it; the flag set with the timer idle accepts it.
    if (AplikaceJeVProcesuUkonceni && !m_timerClose->isActive()) {
        dialogy().skrytOznameni();
        e->accept();
        return;
    }
    e->ignore();
    if (!AplikaceJeVProcesuUkonceni) UkoncitAplikaci();
}
