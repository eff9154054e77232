/*
 * Builds three small goods codebooks on the shared form framework, each as an editor and a list.
 * Each editor constructor creates its widgets on plocha(), binds each one to a table column with
 * svazat and adds it to the form, then ends with dokoncitVytvoreni. Each list constructor sets its
 * title, shows ActPreviewAll and then calls inicializovat. A list's NastavitSqlSeznamu names its
 * view, table and ordering. Its VytvoritEditor creates the editor once and passes it the module
 * code name on every call. Only the packaging editor reads from the database, to fill its default
 * closure choice in PriVytvoreni.
 */
#include "CisObecne.h"

#include "framework/ui/PoleEditoru.h"
#include "session/DM1.h"
#include "data/Databaze.h"

#include <QFormLayout>

// ---------------------------------------------------------------- units

TFoMerneJednotkyEdit::TFoMerneJednotkyEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoMerneJednotkyEdit"), QStringLiteral("C_MERJEDN"))
{
    setWindowTitle(QStringLiteral("Úprava měrné jednotky"));
    // One form layout on the editor's area holds every labelled row of this editor.
    auto* f = formularEditoru(plocha());
    EdKodMj = novyEdit(plocha(), "EdKodMj", 100);
    svazat(EdKodMj, QStringLiteral("KOD_MJ"));
    f->addRow(QStringLiteral("Kód MJ"), EdKodMj);
    EdNazevMj = novyEdit(plocha(), "EdNazevMj", 260);
    svazat(EdNazevMj, QStringLiteral("NAZEV_MJ"));
    f->addRow(QStringLiteral("Název MJ"), EdNazevMj);
    // Runs only after every widget is created and bound.
    dokoncitVytvoreni();
}

TFoMerneJednotkyView::TFoMerneJednotkyView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoMerneJednotkyView"))
{
    setWindowTitle(QStringLiteral("Měrné jednotky"));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    // inicializovat comes after the title and the preview action are set, as in every list here.
    inicializovat();
}

void TFoMerneJednotkyView::NastavitSqlSeznamu()
{
    // Names the view VIEW_C_MERJEDN and the table C_MERJEDN, with rows ordered by ID and then
    // CISLO_RADEK.
    NastavitZakladniSql(QStringLiteral("VIEW_C_MERJEDN"), QStringLiteral("C_MERJEDN"), QStringLiteral("ORDER BY ID,CISLO_RADEK"));
}

void TFoMerneJednotkyView::VytvoritEditor()
{
    // The editor is created only when none exists yet, so repeated calls reuse one editor whose
    // parent is this view. The module code name is copied on every call, so it follows the view's
    // current value.
    if (!EditMemForm) EditMemForm = new TFoMerneJednotkyEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

// ---------------------------------------------------------------- packaging

TFoObalyEdit::TFoObalyEdit(QWidget* parent) : TFoBasedMemEdit(parent, QStringLiteral("FoObalyEdit"), QStringLiteral("C_OBALY"))
{
    setWindowTitle(QStringLiteral("Úprava obalu"));
    auto* f = formularEditoru(plocha());
    EdObalNazev = novyEdit(plocha(), "EdObalNazev", 320);
    svazat(EdObalNazev, QStringLiteral("OBAL_NAZEV"));
    f->addRow(QStringLiteral("Název obalu"), EdObalNazev);
    EdObalZkratka = novyEdit(plocha(), "EdObalZkratka", 100);
    svazat(EdObalZkratka, QStringLiteral("OBAL_ZKRATKA"));
    f->addRow(QStringLiteral("Zkratka"), EdObalZkratka);
    EdObalObjem = novyEdit(plocha(), "EdObalObjem", 120, true);
    svazat(EdObalObjem, QStringLiteral("OBAL_OBJEM"));
    f->addRow(QStringLiteral("Objem obalu"), EdObalObjem);
    EdObalHmotnost = novyEdit(plocha(), "EdObalHmotnost", 120, true);
    svazat(EdObalHmotnost, QStringLiteral("OBAL_HMOTNOST"));
    f->addRow(QStringLiteral("Hmotnost obal"), EdObalHmotnost);
    // Bound to ID_VYCHOZ_UZAVER; its items come from PriVytvoreni, so it stays empty until that
    // has run.
    CBVychoziUzaver = novaVolba(plocha(), "CBVychoziUzaver", 280);
    svazat(CBVychoziUzaver, QStringLiteral("ID_VYCHOZ_UZAVER"));
    f->addRow(QStringLiteral("Vychozí. uzávěr"), CBVychoziUzaver);
    ChDistrBaleni = novaZaskrtavaci(plocha(), "ChDistrBaleni", QStringLiteral("Distribuční balení"));
    svazat(ChDistrBaleni, QStringLiteral("JETO_DISTR_BALENI"));
    // An empty label puts the checkbox in the field column under the labelled rows.
    f->addRow(QString(), ChDistrBaleni);
    ChSledovatKonto = novaZaskrtavaci(plocha(), "ChSledovatKonto", QStringLiteral("Sledovat obalové konto"));
    svazat(ChSledovatKonto, QStringLiteral("SLEDOVAT_KONTO_OBAL"));
    f->addRow(QString(), ChSledovatKonto);
    ChUzaverVyzadovan = novaZaskrtavaci(plocha(), "ChUzaverVyzadovan", QStringLiteral("Povinný uzávěr"));
    svazat(ChUzaverVyzadovan, QStringLiteral("UZAVER_VYZADOVAN"));
    f->addRow(QString(), ChUzaverVyzadovan);
    // The packaging groups have no codebook yet: the choice stays empty and off.
    CBSkupina = novaVolba(plocha(), "CBSkupina", 280);
    // This combo is never bound with svazat, so it writes no column whatever it shows.
    CBSkupina->setEnabled(false);
    f->addRow(QStringLiteral("Skupina"), CBSkupina);
    dokoncitVytvoreni();
}

void TFoObalyEdit::PriVytvoreni()
{
    // When jeDM1() is false the database is not asked, and the closure combo keeps no items.
    if (!jeDM1()) return;
    // The list of closures comes back as display items with matching values, and naplnit loads
    // both into the combo.
    const SeznamVyberu u = DM1().db().NaplnitVyber(DruhVyberu::Uzavery);
    CBVychoziUzaver->naplnit(u.polozky, u.hodnoty);
}

TFoObalyView::TFoObalyView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoObalyView"))
{
    setWindowTitle(QStringLiteral("Distribuční balení a obaly"));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    inicializovat();
}

void TFoObalyView::NastavitSqlSeznamu()
{
    // Same ordering as the other two lists, by ID then CISLO_RADEK.
    NastavitZakladniSql(QStringLiteral("VIEW_C_OBALY"), QStringLiteral("C_OBALY"), QStringLiteral("ORDER BY ID,CISLO_RADEK"));
}

void TFoObalyView::VytvoritEditor()
{
    // Reused after the first call, as with the unit editor.
    if (!EditMemForm) EditMemForm = new TFoObalyEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

// ---------------------------------------------------------------- expedition groups

TFoExpedicniSkupinyEdit::TFoExpedicniSkupinyEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoExpedicniSkupinyEdit"), QStringLiteral("C_EXPEDICNI_SKUPINA"))
{
    setWindowTitle(QStringLiteral("Úprava expediční skupiny"));
    auto* f = formularEditoru(plocha());
    EdNazev = novyEdit(plocha(), "EdNazev", 300);
    svazat(EdNazev, QStringLiteral("NAZEV_EXPEDICNI_SKUPINA"));
    f->addRow(QStringLiteral("Název"), EdNazev);
    EdZkratka = novyEdit(plocha(), "EdZkratka", 100);
    svazat(EdZkratka, QStringLiteral("EXP_NAZEV_ZKRATKA"));
    f->addRow(QStringLiteral("Zkratka"), EdZkratka);
    dokoncitVytvoreni();
}

TFoExpedicniSkupinyView::TFoExpedicniSkupinyView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoExpedicniSkupinyView"))
{
    setWindowTitle(QStringLiteral("Expediční skupiny"));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    inicializovat();
}

void TFoExpedicniSkupinyView::NastavitSqlSeznamu()
{
    // Expedition groups use their own view and table names with the shared ordering.
    NastavitZakladniSql(QStringLiteral("VIEW_C_EXPEDICNI_SKUPINA"), QStringLiteral("C_EXPEDICNI_SKUPINA"),
                        QStringLiteral("ORDER BY ID,CISLO_RADEK"));
}

void TFoExpedicniSkupinyView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoExpedicniSkupinyEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

// Each maker passes its list type, the parent and the module code to vytvoritSeznam, which does
// the construction.
QWidget* VytvoritMerneJednotkyView(QWidget* rodic, const QString& modul) { return vytvoritSeznam<TFoMerneJednotkyView>(rodic, modul); }
QWidget* VytvoritObalyView(QWidget* rodic, const QString& modul) { return vytvoritSeznam<TFoObalyView>(rodic, modul); }
QWidget* VytvoritExpedicniSkupinyView(QWidget* rodic, const QString& modul) { return vytvoritSeznam<TFoExpedicniSkupinyView>(rodic, modul); }
