/*
 * Builds the address book's screens: the partner editor, the delivery-place editor, the two-grid
 * list of partners with their delivery places, and the one-grid partner list that VybratPartnera
 * opens for picking. Each editor creates its controls, passes each one with a column name to
 * svazat, and lays them out in a grid of label and field rows. Commands that change the edited
 * memory record (swapping words, taking values from ARES, filling from the partner) write through
 * nastavitPole and then call nacist on the affected controls so they show the stored values. Each
 * list creates its editor on the first VytvoritEditor call, reuses it later, and copies its module
 * code name onto it every time.
 */
#include "CisAdresar.h"

#include "DialogAresToAdresar.h"
#include "framework/ui/PoleEditoru.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "codebooks/Adresar.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"

#include <QAction>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace {

// Shared by both editors. With NoFocus the button is not in the Tab chain and does not take focus
// when clicked, so focus stays in the name field.
QPushButton* prehazovac(QWidget* rodic)
{
    auto* b = new QPushButton(QStringLiteral("<>"), rodic);
    b->setObjectName(QStringLiteral("BtnPrehodit"));
    b->setToolTip(QStringLiteral("Přehodí pořadí slov (vhodné u fyz. osob kde je na prvním místě křestní jméno)"));
    b->setFixedWidth(34);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A field of the memory record set by a command: the record goes into edit
// state; a text is cut to the field's size.
void nastavitPole(MemTable& m, const QString& pole, const QVariant& hodnota)
{
    // The order matters: the set is opened first, an empty set gets a new row, and a browsing
    // record is put into edit. A record already inserting or editing keeps its state, so its
    // pending changes are not lost.
    if (!m.jeOtevreno()) m.otevrit();
    if (m.jePrazdna()) m.pridat();
    else if (m.stav() != MemTable::Stav::Vlozeni && m.stav() != MemTable::Stav::Uprava) m.upravit();
    // Only text fields with a positive size are cut. For example, with size 20 a 25-character
    // value keeps its first 20 characters. An unknown field (index -1) skips the cut, and the
    // value goes to nastavit as it is.
    QVariant v = hodnota;
    const int i = m.indexPole(pole);
    if (i >= 0 && m.pole(i).typ == TypPole::Text && m.pole(i).velikost > 0 && v.toString().size() > m.pole(i).velikost)
        v = v.toString().left(m.pole(i).velikost);
    m.nastavit(pole, v);
}

// One row of a form: the label (with an optional second line) and the field,
// optionally followed by a button.
void radek(QGridLayout* g, int r, const QString& popisek, QWidget* pole, QWidget* tlacitko = nullptr)
{
    auto* l = new QLabel(popisek, g->parentWidget());
    l->setBuddy(pole);
    g->addWidget(l, r, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // With a button, the field and the button share a horizontal layout in column 1. The field has
    // stretch factor 1, so it takes the spare width and the button keeps its fixed width. Without
    // a button, the field is left-aligned at its own width.
    if (tlacitko) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(pole, 1);
        h->addWidget(tlacitko);
        g->addLayout(h, r, 1);
    } else {
        g->addWidget(pole, r, 1, Qt::AlignLeft);
    }
}

QGridLayout* formular(QWidget* plocha)
{
    // Every editor's form uses the same margins and spacing.
    auto* g = new QGridLayout(plocha);
    g->setContentsMargins(16, 14, 16, 14);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(6);
    return g;
}

// Finds the editor's toolbar by its object name. When it is absent the result is null, and the
// callers then skip adding their action.
QToolBar* lista(QWidget* editor) { return editor->findChild<QToolBar*>(QStringLiteral("ToolBarEdit")); }

} // namespace

// ---------------------------------------------------------------- partner editor

TFoAdresarEdit::TFoAdresarEdit(QWidget* parent) : TFoBasedMemEdit(parent, QStringLiteral("FoAdresarEdit"), QStringLiteral("C_ADRESAR"))
{
    // Controls are created first, then bound to columns, then placed in rows. The parent-company
    // field is bound but disabled, so it only shows ID_MATERSKA_FIRMA.
    setWindowTitle(QStringLiteral("Úprava záznamu"));
    auto* g = formular(plocha());
    EdIc = novyEdit(plocha(), "EdIc", 160);
    EdDic = novyEdit(plocha(), "EdDic", 160);
    EdObchodniJmeno = novyEdit(plocha(), "EdObchodniJmeno", 380);
    EdUlice = novyEdit(plocha(), "EdUlice", 300);
    EdObec = novyEdit(plocha(), "EdObec", 300);
    EdPsc = novyEdit(plocha(), "EdPsc", 90);
    EdEmailMain = novyEdit(plocha(), "EdEmailMain", 300);
    EdMaterskaFirma = novyEdit(plocha(), "EdMaterskaFirma", 90);
    EdMaterskaFirma->setEnabled(false);
    BtnPrehodit = prehazovac(plocha());

    svazat(EdIc, QStringLiteral("IC"));
    svazat(EdDic, QStringLiteral("DIC"));
    svazat(EdObchodniJmeno, QStringLiteral("OBCHODNI_JMENO"));
    svazat(EdUlice, QStringLiteral("ULICE"));
    svazat(EdObec, QStringLiteral("OBEC"));
    svazat(EdPsc, QStringLiteral("PSC"));
    svazat(EdEmailMain, QStringLiteral("EMAIL_MAIN"));
    svazat(EdMaterskaFirma, QStringLiteral("ID_MATERSKA_FIRMA"));

    int r = 0;
    radek(g, r++, QStringLiteral("IČO"), EdIc);
    radek(g, r++, QStringLiteral("DIČ"), EdDic);
    radek(g, r++, QStringLiteral("Obchodní jméno"), EdObchodniJmeno, BtnPrehodit);
    radek(g, r++, QStringLiteral("Ulice"), EdUlice);
    radek(g, r++, QStringLiteral("Obec"), EdObec);
    radek(g, r++, QStringLiteral("PSČ"), EdPsc);
    radek(g, r++, QStringLiteral("Hlavní email"), EdEmailMain);
    radek(g, r++, QStringLiteral("Mateřská firma"), EdMaterskaFirma);
    // Only the seven editable fields get StrongFocus. The disabled parent-company field and the
    // "<>" button are left out of this list.
    for (QWidget* w : {static_cast<QWidget*>(EdIc), static_cast<QWidget*>(EdDic), static_cast<QWidget*>(EdObchodniJmeno),
                       static_cast<QWidget*>(EdUlice), static_cast<QWidget*>(EdObec), static_cast<QWidget*>(EdPsc),
                       static_cast<QWidget*>(EdEmailMain)})
        w->setFocusPolicy(Qt::StrongFocus);
    // Tab goes through the fields in their row order, from IČO to the main e-mail.
    setTabOrder(EdIc, EdDic);
    setTabOrder(EdDic, EdObchodniJmeno);
    setTabOrder(EdObchodniJmeno, EdUlice);
    setTabOrder(EdUlice, EdObec);
    setTabOrder(EdObec, EdPsc);
    setTabOrder(EdPsc, EdEmailMain);

    // The Ares action is placed in the toolbar in front of ActZapsatUkol. If the toolbar is not
    // found, the action is still connected but has no button. dokoncitVytvoreni runs last, after
    // every control and connection exists.
    ActAres = new QAction(QStringLiteral("Ares"), this);
    ActAres->setObjectName(QStringLiteral("ActAres"));
    if (QToolBar* t = lista(this)) t->insertAction(ActZapsatUkol, ActAres);
    connect(ActAres, &QAction::triggered, this, &TFoAdresarEdit::Ares);
    connect(BtnPrehodit, &QPushButton::clicked, this, &TFoAdresarEdit::PrehoditSlova);
    dokoncitVytvoreni();
}

void TFoAdresarEdit::PrehoditSlova()
{
    // The swapped text is computed from what the edit shows now and written into the record. The
    // edit then reloads, so it shows the stored text, which may have been cut to the field's size.
    nastavitPole(BaseMemTaEdit, QStringLiteral("OBCHODNI_JMENO"), PrehoditPoradiSlov(EdObchodniJmeno->text()));
    EdObchodniJmeno->nacist();
}

void TFoAdresarEdit::Ares()
{
    // The dialog starts with the current IČO and the four address texts. Any result other than
    // Accepted returns before the record is touched.
    TFoDialogAresToAdresar dialog(this);
    dialog.nastavIco(EdIc->text());
    dialog.nastavAdresar({EdObchodniJmeno->text(), EdUlice->text(), EdObec->text(), EdPsc->text()});
    if (dialog.exec() != QDialog::Accepted) return;
    const HodnotyAdresy h = dialog.hodnotyAres();
    MemTable& m = BaseMemTaEdit;
    // The IČO comes from dialog.ico() and the rest from hodnotyAres. Each value passes through
    // nastavitPole, so over-long texts are cut. DIČ, e-mail and the parent company stay as they
    // were.
    nastavitPole(m, QStringLiteral("IC"), dialog.ico());
    nastavitPole(m, QStringLiteral("OBCHODNI_JMENO"), h.ObchodniJmeno);
    nastavitPole(m, QStringLiteral("ULICE"), h.Ulice);
    nastavitPole(m, QStringLiteral("OBEC"), h.Obec);
    nastavitPole(m, QStringLiteral("PSC"), h.PSC);
    // Only the five changed edits reload.
    for (TKDBEditTarn* e : {EdIc, EdObchodniJmeno, EdUlice, EdObec, EdPsc}) e->nacist();
}

// ---------------------------------------------------------------- delivery-place editor

TFoAdresarRowsEdit::TFoAdresarRowsEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoAdresarRowsEdit"), QStringLiteral("C_ADRESAR_ROWS"))
{
    setWindowTitle(QStringLiteral("Úprava adresáře"));
    auto* g = formular(plocha());
    CbTypZaznam = novaVolba(plocha(), "CbTypZaznam", 200);
    // The two visible texts are stored as the values "1" and "2".
    CbTypZaznam->naplnit({QStringLiteral("Odběrné místo"), QStringLiteral("Kontaktní osoba")}, {QStringLiteral("1"), QStringLiteral("2")});
    EdObchodniJmenoOm = novyEdit(plocha(), "EdObchodniJmenoOm", 380);
    EdUliceOm = novyEdit(plocha(), "EdUliceOm", 300);
    EdObecOm = novyEdit(plocha(), "EdObecOm", 300);
    EdPscOm = novyEdit(plocha(), "EdPscOm", 90);
    EdCisloOdberneMisto = novyEdit(plocha(), "EdCisloOdberneMisto", 90);
    CbTrasa1 = novaVolba(plocha(), "CbTrasa1", 250);
    CbTrasa2 = novaVolba(plocha(), "CbTrasa2", 250);
    EdPoradiVZavozu = novyEdit(plocha(), "EdPoradiVZavozu", 90);
    CbVychoziUzaver = novaVolba(plocha(), "CbVychoziUzaver", 250);
    EdGps = novyEdit(plocha(), "EdGps", 300);
    EdCasoveUdaje = novyEdit(plocha(), "EdCasoveUdaje", 380);
    EdEmail = novyEdit(plocha(), "EdEmail", 300);
    EdWeb = novyEdit(plocha(), "EdWeb", 300);
    EdTelefon1 = novyEdit(plocha(), "EdTelefon1", 160);
    EdOdberneMistoInfo = novyEdit(plocha(), "EdOdberneMistoInfo", 300);
    BtnPrehodit = prehazovac(plocha());
    // The map button has the same fixed width and focus rule as the swap button.
    BtnMapa = new QPushButton(QStringLiteral("F"), plocha());
    BtnMapa->setObjectName(QStringLiteral("BtnMapa"));
    BtnMapa->setFixedWidth(34);
    BtnMapa->setFocusPolicy(Qt::NoFocus);

    svazat(CbTypZaznam, QStringLiteral("ID_TYP_ZAZNAM"));
    svazat(EdObchodniJmenoOm, QStringLiteral("OBCHODNI_JMENO_OM"));
    svazat(EdUliceOm, QStringLiteral("ULICE_OM"));
    svazat(EdObecOm, QStringLiteral("OBEC_OM"));
    svazat(EdPscOm, QStringLiteral("PSC_OM"));
    svazat(EdCisloOdberneMisto, QStringLiteral("CISLO_ODBERNE_MISTO"));
    svazat(CbTrasa1, QStringLiteral("ID_TRASA_ROZVOZU"));
    svazat(CbTrasa2, QStringLiteral("ID_TRASA_ROZVOZU_2"));
    svazat(EdPoradiVZavozu, QStringLiteral("EXPEDICE_PORADI_V_TRASE"));
    svazat(CbVychoziUzaver, QStringLiteral("ID_VYCHOZI_UZAVER"));
    svazat(EdGps, QStringLiteral("GPS_SOURADNICE"));
    svazat(EdCasoveUdaje, QStringLiteral("CASOVE_UDAJE_ZAVOZU"));
    svazat(EdEmail, QStringLiteral("EMAIL_ROWS"));
    svazat(EdWeb, QStringLiteral("WEB_ROWS"));
    svazat(EdTelefon1, QStringLiteral("TELEFON1_ROWS"));
    svazat(EdOdberneMistoInfo, QStringLiteral("ODBERNE_MISTO_INFO"));

    int r = 0;
    radek(g, r++, QStringLiteral("Typ záznamu"), CbTypZaznam);
    radek(g, r++, QStringLiteral("Název odb.místa\n(obchodní jméno)"), EdObchodniJmenoOm, BtnPrehodit);
    radek(g, r++, QStringLiteral("Ulice"), EdUliceOm);
    radek(g, r++, QStringLiteral("Obec"), EdObecOm);
    radek(g, r++, QStringLiteral("PSČ"), EdPscOm);
    radek(g, r++, QStringLiteral("Číslo odběr. místa "), EdCisloOdberneMisto);
    radek(g, r++, QStringLiteral("Trasa závozu 1"), CbTrasa1);
    radek(g, r++, QStringLiteral("Trasa závozu 2"), CbTrasa2);
    radek(g, r++, QStringLiteral("Pořadí v závozu"), EdPoradiVZavozu);
    radek(g, r++, QStringLiteral("Výchozí uzávěr"), CbVychoziUzaver);
    radek(g, r++, QStringLiteral("GPS odběr. místa"), EdGps, BtnMapa);
    radek(g, r++, QStringLiteral("Časové informace\no vykládce zboží"), EdCasoveUdaje);
    radek(g, r++, QStringLiteral("Email"), EdEmail);
    radek(g, r++, QStringLiteral("WWW"), EdWeb);
    radek(g, r++, QStringLiteral("Telefon 1"), EdTelefon1);
    radek(g, r++, QStringLiteral("Odběrné místo (info)"), EdOdberneMistoInfo);

    ActDoplnitZVrchniCasti = new QAction(QStringLiteral("Doplnit z vrchní časti"), this);
    ActDoplnitZVrchniCasti->setObjectName(QStringLiteral("ActDoplnitZVrchniCasti"));
    if (QToolBar* t = lista(this)) t->insertAction(ActZapsatUkol, ActDoplnitZVrchniCasti);
    connect(ActDoplnitZVrchniCasti, &QAction::triggered, this, &TFoAdresarRowsEdit::DoplnitZVrchniCasti);
    connect(BtnPrehodit, &QPushButton::clicked, this, &TFoAdresarRowsEdit::PrehoditSlova);
    connect(BtnMapa, &QPushButton::clicked, this, &TFoAdresarRowsEdit::HledatNaMape);
    dokoncitVytvoreni();
}

// The route and closure lists come from the database only when a DM1 session exists; without one,
// those combos stay empty. Both route combos get the same list, so either route can be any of
// them.
void TFoAdresarRowsEdit::PriVytvoreni()
{
    if (!jeDM1()) return;
    const SeznamVyberu trasy = DM1().db().NaplnitVyber(DruhVyberu::Trasy);
    CbTrasa1->naplnit(trasy.polozky, trasy.hodnoty);
    CbTrasa2->naplnit(trasy.polozky, trasy.hodnoty);
    const SeznamVyberu uzavery = DM1().db().NaplnitVyber(DruhVyberu::Uzavery);
    CbVychoziUzaver->naplnit(uzavery.polozky, uzavery.hodnoty);
}

void TFoAdresarRowsEdit::PoZobrazeni()
{
    // A new record starts as a delivery place.
    if (ModZaznamu == TCisEditMode::EmNew) {
        // The value 1 is the one the type combo maps to "Odběrné místo". A record opened for
        // editing keeps its stored type.
        nastavitPole(BaseMemTaEdit, QStringLiteral("ID_TYP_ZAZNAM"), 1);
        CbTypZaznam->nacist();
    }
}

void TFoAdresarRowsEdit::PrehoditSlova()
{
    nastavitPole(BaseMemTaEdit, QStringLiteral("OBCHODNI_JMENO_OM"), PrehoditPoradiSlov(EdObchodniJmenoOm->text()));
    EdObchodniJmenoOm->nacist();
}

void TFoAdresarRowsEdit::DoplnitZVrchniCasti()
{
    TInfoAdresar partner;
    // The partner is looked up by the delivery place's ID_HEAD. If NacistAdresu fails, the method
    // returns before the record is touched.
    if (!DM1().db().NacistAdresu(BaseMemTaEdit.text(QStringLiteral("ID_HEAD")), partner)) return;
    MemTable& m = BaseMemTaEdit;
    // The partner's values overwrite whatever the delivery place already had in these four fields.
    nastavitPole(m, QStringLiteral("OBCHODNI_JMENO_OM"), partner.ObchodniJmeno);
    nastavitPole(m, QStringLiteral("ULICE_OM"), partner.Ulice);
    nastavitPole(m, QStringLiteral("OBEC_OM"), partner.Obec);
    nastavitPole(m, QStringLiteral("PSC_OM"), partner.PSC);
    for (TKDBEditTarn* e : {EdObchodniJmenoOm, EdUliceOm, EdObecOm, EdPscOm}) e->nacist();
}

QUrl TFoAdresarRowsEdit::AdresaMapy() const
{
    // The search pattern comes from the session's ini parameters when DM1 exists, and from
    // kVychoziHledaniMapy otherwise. AdresaMapyProGps combines the pattern with the GPS text.
    const QString hledani = jeDM1() ? AdresaHledaniMapy(DM1().paramIni()) : QString::fromLatin1(kVychoziHledaniMapy);
    return AdresaMapyProGps(hledani, EdGps->text());
}

// The URL goes to the desktop's default handler.
void TFoAdresarRowsEdit::HledatNaMape() { QDesktopServices::openUrl(AdresaMapy()); }

// ---------------------------------------------------------------- the two-grid list

TFoAdresarDuoView::TFoAdresarDuoView(QWidget* parent) : TFoBasedViewDuo(parent, QStringLiteral("FoAdresarDuoView"))
{
    setWindowTitle(QStringLiteral("Adresář"));
    setProperty("helpContext", kNapovedaAdresar);
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);   // shown, not enabled
    // inicializovat is called after the title, help topic, report group and action visibility are
    // set.
    inicializovat();
}

void TFoAdresarDuoView::NastavitSqlSeznamu()
{
    // Partners are read from VIEW_C_ADRESAR and written to C_ADRESAR. Delivery places are read
    // from VIEW_C_ADRESAR_ROWS and written to C_ADRESAR_ROWS. Both lists are ordered by ID.
    NastavitZakladniSql(QStringLiteral("VIEW_C_ADRESAR"), QStringLiteral("C_ADRESAR"), QStringLiteral("ORDER BY ID"));
    NastavitDetailSql(QStringLiteral("VIEW_C_ADRESAR_ROWS"), QStringLiteral("C_ADRESAR_ROWS"), QStringLiteral("ORDER BY ID"));
}

void TFoAdresarDuoView::VytvoritEditor()
{
    // The editor is created only once. The module code name is copied on every call, so a later
    // change to FormModulCodeNameView reaches the existing editor.
    if (!EditMemForm) EditMemForm = new TFoAdresarEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoAdresarDuoView::VytvoritEditorDetailu()
{
    // The same lazy creation applies to the delivery-place editor below.
    if (!EditMemFormSub) EditMemFormSub = new TFoAdresarRowsEdit(this);
    EditMemFormSub->FormModulCodeNameEdit = FormModulCodeNameView;
}

// ---------------------------------------------------------------- the pick list

TFoAdresarView::TFoAdresarView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoAdresarView"))
{
    setWindowTitle(QStringLiteral("Adresář"));
    setProperty("helpContext", kNapovedaAdresar);
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);   // shown, not enabled
    inicializovat();
}

void TFoAdresarView::NastavitSqlSeznamu()
{
    // Unlike the two-grid list, this list also orders by CISLO_RADEK within each ID.
    NastavitZakladniSql(QStringLiteral("VIEW_C_ADRESAR"), QStringLiteral("C_ADRESAR"), QStringLiteral("ORDER BY ID,CISLO_RADEK"));
}

void TFoAdresarView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoAdresarEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

QWidget* VytvoritAdresarView(QWidget* rodic, const QString& modul)
{
    // The module code is set after construction; the list keeps it for the editors it creates
    // later.
    auto* okno = new TFoAdresarDuoView(rodic);
    okno->FormModulCodeNameView = modul;
    return okno;
}

bool VybratPartnera(QWidget* rodic, TInfoAdresar& adresa, const QString& podminka)
{
    const QString modul = QLatin1String(MC_CIS_ADRESAR);
    // The right is checked before any window is created. Without it, the refusal names the module
    // and the function returns false, leaving adresa unchanged.
    if (!DM1().MuzeProvest(modul, QLatin1String(AC_VIEW_REC))) {
        dialogy().informace(QStringLiteral("Nemáte právo k prohlížení požadovaného objektu (%1)").arg(modul),
                            QString::fromUtf8(kTitulAplikace));
        return false;
    }
    TFoAdresarView seznam(rodic);
    seznam.FormModulCodeNameView = modul;
    // Any added condition is cleared and the caller's condition goes into FastSQLWhere. The select
    // is rebuilt only when that condition is not empty; an empty one keeps the list as it was
    // constructed.
    seznam.BaseSqlSet.AddingSQLWhere.clear();
    seznam.BaseSqlSet.FastSQLWhere = podminka;
    if (!podminka.isEmpty()) seznam.GetNewSelectBase(seznam.BaseDataSet, seznam.BaseSqlSet, 0);
    // The pick action is shown and enabled, and ActionEnabled is switched to AePrevzit. Closing
    // the list any other way than Accepted returns false, and adresa is not touched.
    QAction* prevzit = seznam.akce(QStringLiteral("ActPrevzitZaznam"));
    prevzit->setVisible(true);
    prevzit->setEnabled(true);
    seznam.ActionEnabled = TCisActionEnabled::AePrevzit;
    if (seznam.exec() != QDialog::Accepted) return false;
    // A null column becomes an empty string rather than whatever toString gives for null.
    auto text = [&](const char* pole) {
        const QVariant v = seznam.aktualniHodnota(QLatin1String(pole));
        return v.isNull() ? QString() : v.toString();
    };
    // The ID goes through toInt, so a null ID gives 0.
    adresa.ID = seznam.aktualniHodnota(QStringLiteral("ID")).toInt();
    adresa.ObchodniJmeno = text("OBCHODNI_JMENO");
    adresa.Ulice = text("ULICE");
    adresa.Obec = text("OBEC");
    adresa.PSC = text("PSC");
    adresa.Stat = text("STAT");
    adresa.IC = text("IC");
    adresa.DIC = text("DIC");
    adresa.Email = text("EMAIL");
    return true;
}
