/*
 * Edits record 1 of PARAM_GLOBAL on three tabs; most fields are bound to columns by svazat and
 * saved by TFoBasedMemEdit. Two things lie outside that record. The firm's identity is shown
 * disabled at the top and changed only in TFoIdentitaFirmy. The two menu checkboxes belong to the
 * logged-in user's PARAM_USER row. PoZobrazeni reads the checkboxes and keeps what it read;
 * ZaznamZmenen and ZapsatZaznam compare against those values. When the choice changed, the user
 * row is saved inside the transaction the record's save hands to its callback. done reloads DM1's
 * global and user parameters however the window closes.
 */
#include "FoParamGlobal.h"
#include "session/SlozkaDialogu.h"

#include "session/DM1.h"
#include "codebooks/IdentitaFirmy.h"
#include "session/Parametry.h"
#include "codebooks/ui/FoIdentitaFirmy.h"
#include "framework/ui/PoleEditoru.h"
#include "data/Databaze.h"
#include "reports/TiskSestav.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

QStringList TFoParamGlobalEdit::NazvySestav()
{
    // A form that prints nothing stays choosable (a stored choice stays
    // visible) but says so.
    QStringList n;
    for (const FormularFaktury& f : FormulareFaktury())
        n << QString::fromUtf8(f.nazev) + (SestavaTiskne(f.cislo) ? QString() : QStringLiteral(" (netiskne)"));
    return n;
}

QStringList TFoParamGlobalEdit::CislaSestav()
{
    QStringList c;
    // Walks FormulareFaktury in the same order as NazvySestav, so item i's number belongs to item
    // i's name.
    for (const FormularFaktury& f : FormulareFaktury()) c << QString::number(f.cislo);
    return c;
}

TFoParamGlobalEdit::TFoParamGlobalEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoParamGlobalEdit"), QStringLiteral("PARAM_GLOBAL"))
{
    setWindowTitle(QStringLiteral("Úprava parametrů"));
    // Everything goes onto plocha(), the base editor's content area.
    auto* l = new QVBoxLayout(plocha());
    l->setContentsMargins(12, 12, 12, 12);

    // The firm's identity is shown here and entered in its own window.
    auto* identita = new QFormLayout;
    EdObchodniJmeno = new QLineEdit(plocha());
    EdObchodniJmeno->setObjectName(QStringLiteral("EdObchodniJmeno"));
    // The identity fields are disabled and never passed to svazat, so this editor's save does not
    // write them.
    EdObchodniJmeno->setEnabled(false);
    EdObchodniJmeno->setMinimumWidth(400);
    identita->addRow(QStringLiteral("Obchodní jméno"), EdObchodniJmeno);
    EdIco = new QLineEdit(plocha());
    EdIco->setObjectName(QStringLiteral("EdIco"));
    EdIco->setEnabled(false);
    EdIco->setMaximumWidth(160);
    EdDic = new QLineEdit(plocha());
    EdDic->setObjectName(QStringLiteral("EdDic"));
    EdDic->setEnabled(false);
    EdDic->setMaximumWidth(160);
    CbPlatceDph = new QCheckBox(QStringLiteral("Plátce DPH"), plocha());
    CbPlatceDph->setObjectName(QStringLiteral("CbPlatceDph"));
    CbPlatceDph->setEnabled(false);
    auto* radekIco = new QHBoxLayout;
    radekIco->addWidget(EdIco);
    radekIco->addSpacing(12);
    radekIco->addWidget(new QLabel(QStringLiteral("DIČ"), plocha()));
    radekIco->addWidget(EdDic);
    radekIco->addSpacing(12);
    radekIco->addWidget(CbPlatceDph);
    radekIco->addStretch(1);
    identita->addRow(QStringLiteral("IČO"), radekIco);
    BtnIdentifikaceFirmy = new QPushButton(QStringLiteral("Identifikace firmy…"), plocha());
    BtnIdentifikaceFirmy->setObjectName(QStringLiteral("BtnIdentifikaceFirmy"));
    BtnIdentifikaceFirmy->setToolTip(QStringLiteral("Obchodní jméno, IČO, DIČ, plátce DPH a adresa firmy (s načtením z ARES)"));
    BtnIdentifikaceFirmy->setAutoDefault(false);
    connect(BtnIdentifikaceFirmy, &QPushButton::clicked, this, &TFoParamGlobalEdit::OtevritIdentituFirmy);
    auto* radekTlacitka = new QHBoxLayout;
    radekTlacitka->addWidget(BtnIdentifikaceFirmy);
    radekTlacitka->addStretch(1);
    identita->addRow(QString(), radekTlacitka);
    l->addLayout(identita);

    Zalozky = new QTabWidget(plocha());
    Zalozky->setObjectName(QStringLiteral("Zalozky"));
    l->addWidget(Zalozky);

    auto* firma = new QWidget;
    firma->setObjectName(QStringLiteral("TabFirma"));
    auto* f1 = new QFormLayout(firma);
    // Each call creates an edit with novyEdit, binds it to the given column and adds a labelled
    // row to the given form.
    auto pole = [this](QWidget* rodic, QFormLayout* f, const char* jmeno, const QString& popis, const char* sloupec, int sirka) {
        TKDBEditTarn* e = novyEdit(rodic, jmeno, sirka);
        svazat(e, QLatin1String(sloupec));
        f->addRow(popis, e);
        return e;
    };
    EdUlice = pole(firma, f1, "EdUlice", QStringLiteral("Ulice"), "IU_ULICE", 360);
    EdObec = pole(firma, f1, "EdObec", QStringLiteral("Obec"), "IU_OBEC", 360);
    EdPsc = pole(firma, f1, "EdPsc", QStringLiteral("PSČ"), "IU_PSC", 100);
    EdStat = pole(firma, f1, "EdStat", QStringLiteral("Stát"), "IU_STAT", 240);
    EdTelefon = pole(firma, f1, "EdTelefon", QStringLiteral("Telefon"), "IU_TELEFON", 160);
    EdEmail = pole(firma, f1, "EdEmail", QStringLiteral("E-mail"), "IU_EMAIL", 360);
    EdWeb = pole(firma, f1, "EdWeb", QStringLiteral("Web"), "IU_WEB_ADRESA", 360);
    EdKontaktOsoba = pole(firma, f1, "EdKontaktOsoba", QStringLiteral("Kontaktní osoba"), "IU_KONTAKT_OSOBA", 240);
    EdKontaktOsoba->setToolTip(QStringLiteral("Jméno a přiíjmení kontaktní osoby"));
    EdRejstrikInfo = pole(firma, f1, "EdRejstrikInfo", QStringLiteral("Info rejstřík"), "IU_REJSTRIK_INFO", 360);
    EdSzr = pole(firma, f1, "EdSzr", QStringLiteral("SZR"), "IU_SZR_FARMAR", 120);
    EdLogin = pole(firma, f1, "EdLogin", QStringLiteral("Login"), "IU_LOGIN_FARMAR", 240);
    EdHeslo = pole(firma, f1, "EdHeslo", QStringLiteral("Heslo"), "IU_PASSWORD_FARMAR", 240);
    // The stored password is masked on screen.
    EdHeslo->setEchoMode(QLineEdit::Password);
    Zalozky->addTab(firma, QStringLiteral("Firma "));

    auto* zakladni = new QWidget;
    zakladni->setObjectName(QStringLiteral("TabZakladni"));
    auto* f2 = new QFormLayout(zakladni);
    EdDphZakladni = pole(zakladni, f2, "EdDphZakladni", QStringLiteral("Aktuální sazba DPH základní"), "DPH_SAZBA_ZAKLADNI", 60);
    EdDphSnizena1 = pole(zakladni, f2, "EdDphSnizena1", QStringLiteral("Aktuální sazba DPH snížená 1"), "DPH_SAZBA_SNIZENA_1", 60);
    EdDphSnizena2 = pole(zakladni, f2, "EdDphSnizena2", QStringLiteral("Aktuální sazba DPH snížená 2"), "DPH_SAZBA_SNIZENA_2", 60);
    auto* moduly = new QGroupBox(QStringLiteral("Zobrazit v menu (pro přihlášeného uživatele)"), zakladni);
    moduly->setObjectName(QStringLiteral("GroupZobrazeneModuly"));
    auto* lm = new QVBoxLayout(moduly);
    CbZobrazitPokladniKnihu = new QCheckBox(QStringLiteral("Pokladní kniha"), moduly);
    CbZobrazitPokladniKnihu->setObjectName(QStringLiteral("CbZobrazitPokladniKnihu"));
    CbZobrazitExpedicniDenik = new QCheckBox(QStringLiteral("Expediční deník"), moduly);
    CbZobrazitExpedicniDenik->setObjectName(QStringLiteral("CbZobrazitExpedicniDenik"));
    lm->addWidget(CbZobrazitPokladniKnihu);
    lm->addWidget(CbZobrazitExpedicniDenik);
    f2->addRow(moduly);
    Zalozky->addTab(zakladni, QStringLiteral("Základní nastavení"));

    auto* fakturace = new QWidget;
    fakturace->setObjectName(QStringLiteral("TabFakturace"));
    auto* f3 = new QFormLayout(fakturace);
    CBVychoziReport = novaVolba(fakturace, "CBVychoziReport", 220);
    // Names and numbers come in matching order, so choice i stores FormulareFaktury's i-th number.
    CBVychoziReport->naplnit(NazvySestav(), CislaSestav());
    CBVychoziReport->setMaxVisibleItems(10);
    svazat(CBVychoziReport, QStringLiteral("FA_ID_VYCHOZI_REPORT"));
    f3->addRow(QStringLiteral("Výchozí tisková sestava pro fakturu"), CBVychoziReport);
    // Each path has a "..." button with a file dialog; the issuer's name takes
    // the logged-in user's name from it.
    auto sTlacitkem = [&](const char* jmeno, const QString& popis, const char* sloupec, const char* tlacitko,
                          std::function<void(TKDBEditTarn*)> akce) {
        TKDBEditTarn* e = novyEdit(fakturace, jmeno, 360);
        svazat(e, QLatin1String(sloupec));
        auto* b = new QPushButton(QStringLiteral("..."), fakturace);
        b->setObjectName(QLatin1String(tlacitko));
        b->setFixedWidth(32);
        // The slot copies e and akce, because sTlacitkem and its by-reference captures (f3,
        // fakturace) exist only while the constructor runs.
        connect(b, &QPushButton::clicked, this, [e, akce] { akce(e); });
        auto* radek = new QHBoxLayout;
        radek->addWidget(e, 1);
        radek->addWidget(b);
        f3->addRow(popis, radek);
        return std::make_pair(e, b);
    };
    auto soubor = [this](TKDBEditTarn* e) { vybratSoubor(e); };
    EdCestaLogo1 = sTlacitkem("EdCestaLogo1", QStringLiteral("Cesta logo 1"), "DO_CESTA_LOGO_1", "BtnCestaLogo1", soubor).first;
    auto [logo2, btnLogo2] = sTlacitkem("EdCestaLogo2", QStringLiteral("Cesta logo 2"), "DO_CESTA_LOGO_2", "BtnCestaLogo2", soubor);
    EdCestaLogo2 = logo2;
    btnLogo2->setEnabled(true);
    // rowCount() - 1 is the row just added for logo 2, so this line must stay directly after that
    // call.
    f3->setRowVisible(f3->rowCount() - 1, false);   // the second logo is kept but not offered
    EdCestaRazitko = sTlacitkem("EdCestaRazitko", QStringLiteral("Cesta razítko"), "DO_CESTA_RAZITKO_1", "BtnCestaRazitko", soubor).first;
    EdVystavil = sTlacitkem("EdVystavil", QStringLiteral("Doklad vystavil"), "DO_JMENO_VYSTAVIL", "BtnVystavil", [](TKDBEditTarn* e) {
                     // left(40) cuts the name to 40 characters, so a 45-character user name keeps
                     // its first 40. With no session or an empty name the field is left as it was.
                     if (jeDM1() && !DM1().uzivatel.NazevUzivatel.isEmpty()) e->setText(DM1().uzivatel.NazevUzivatel.left(40));
                 }).first;
    Zalozky->addTab(fakturace, QStringLiteral("Fakturační nastavení "));
    dokoncitVytvoreni();
}

void TFoParamGlobalEdit::NacistParametry()
{
    // Loads the single row with ID 1 into BaseMemTaEdit; the ID is bound as the string "1".
    DM1().db().NacistZaznam(BaseMemTaEdit, QStringLiteral("SELECT * FROM PARAM_GLOBAL WHERE ID = :ID"), {{QStringLiteral("ID"), QStringLiteral("1")}});
}

void TFoParamGlobalEdit::PoZobrazeni()
{
    // The identity is shown from the database, not from the record held in this editor.
    ukazatIdentitu();
    // The user's choice as stored now (another workstation may have changed it).
    const TUserParamInfo p = jeDM1() ? NacistUzivatelskeParametry(DM1().db(), DM1().uzivatel.ID_Uzivatel) : TUserParamInfo{};
    // These read values are the baseline for ZaznamZmenen and ZapsatZaznam; without DM1 both are
    // false.
    m_nactenaPokladna = p.ZobrazitPokladniKnihu;
    m_nactenyDenik = p.ZobrazitExpedicniDenik;
    CbZobrazitPokladniKnihu->setChecked(m_nactenaPokladna);
    CbZobrazitExpedicniDenik->setChecked(m_nactenyDenik);
}

bool TFoParamGlobalEdit::ZaznamZmenen()
{
    // Toggling just one checkbox counts as a change, even when the bound record is untouched.
    return TFoBasedMemEdit::ZaznamZmenen() || CbZobrazitPokladniKnihu->isChecked() != m_nactenaPokladna ||
           CbZobrazitExpedicniDenik->isChecked() != m_nactenyDenik;
}

bool TFoParamGlobalEdit::ZapsatZaznam()
{
    const Databaze& db = DM1().db();
    const bool pokladna = CbZobrazitPokladniKnihu->isChecked(), denik = CbZobrazitExpedicniDenik->isChecked();
    // With both checkboxes as read, this is the plain record save. Otherwise the user's row is
    // built and saved together with the record, and the window accepts.
    if (pokladna == m_nactenaPokladna && denik == m_nactenyDenik) return TFoBasedMemEdit::ZapsatZaznam();
    MemTable uzivatel = ZaznamModuluUzivatele(db, DM1().uzivatel.ID_Uzivatel, pokladna, denik);
    db.UlozitZaznam(BaseMemTaEdit, tabulka(), false,
                    [&](fb::Transakce& tr) { db.UlozitHlavicku(tr, uzivatel, QStringLiteral("PARAM_USER")); });
    accept();
    return true;
}

void TFoParamGlobalEdit::ukazatIdentitu()
{
    // Read fresh on every call, so after the identity window closes it shows what that window
    // stored.
    const IdentitaFirmy f = jeDM1() ? NacistIdentituFirmy(DM1().db()) : IdentitaFirmy{};
    EdObchodniJmeno->setText(f.ObchodniJmeno);
    EdObchodniJmeno->setCursorPosition(0);
    EdIco->setText(f.ICO);
    EdDic->setText(f.DIC);
    CbPlatceDph->setChecked(f.PlatceDPH);
}

void TFoParamGlobalEdit::OtevritIdentituFirmy()
{
    // The window shows and saves the identity as stored; what was typed here
    // stays here, for this editor's own save (or its question on closing).
    const bool zmenenPred = ZaznamZmenen();
    TFoIdentitaFirmy okno(this);
    // The version and values at opening are the baseline for PrevzitUlozenouIdentitu and for the
    // per-field comparison below.
    const VerzeZaznamu puvodni = okno.verze();
    const IdentitaFirmy zacatek = okno.identita();
    // A cancelled window changes nothing here, not even the shown identity.
    if (okno.exec() != QDialog::Accepted) return;
    const IdentitaFirmy& ulozena = okno.ulozena();
    if (PrevzitUlozenouIdentitu(BaseMemTaEdit, puvodni, ulozena, okno.verze(), DM1().uzivatel.ID_Uzivatel)) {
        // The address fields the window changed show what it saved; the
        // others keep what was typed here.
        const std::pair<TKDBEditTarn*, bool> adresa[] = {{EdUlice, ulozena.Ulice != zacatek.Ulice},
                                                         {EdObec, ulozena.Obec != zacatek.Obec},
                                                         {EdPsc, ulozena.PSC != zacatek.PSC},
                                                         {EdStat, ulozena.Stat != zacatek.Stat}};
        // Example: if the window changed only Obec, EdObec reloads from the record and EdUlice
        // keeps what was typed here.
        for (const auto& [pole, zmeneno] : adresa)
            if (zmeneno) pole->nacist();
        // When the editor was clean before, its state is re-marked, so the values taken over do
        // not count as unsaved edits. A dirty editor keeps its question on closing.
        if (!zmenenPred) ZapamatovatStav();
    }
    ukazatIdentitu();
}

void TFoParamGlobalEdit::vybratSoubor(TKDBEditTarn* edit)
{
    // An empty or blank path starts the dialog in SlozkaDialogu(); otherwise it starts at the
    // current path.
    const QString s = QFileDialog::getOpenFileName(this, QString(), edit->text().trimmed().isEmpty() ? SlozkaDialogu() : edit->text(),
                                                   QStringLiteral("Obrázky (*.png *.jpg *.jpeg *.bmp *.gif);;Všechny soubory (*)"));
    // Cancel returns an empty string, which leaves both the field and the remembered folder alone.
    if (s.isEmpty()) return;
    ZapamatovatSlozkuDialogu(s);
    edit->setText(s);
}

void TFoParamGlobalEdit::done(int r)
{
    // The base close runs first. The reload then runs for every result r, so DM1 holds what the
    // database now stores whether the window was saved or cancelled.
    TFoBasedMemEdit::done(r);
    if (!jeDM1()) return;
    NacistGlobalniParametry(DM1().db(), QStringLiteral("1"), DM1().parametry);
    DM1().parametryUzivatele = NacistUzivatelskeParametry(DM1().db(), DM1().uzivatel.ID_Uzivatel);
}

QWidget* VytvoritParametry(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoParamGlobalEdit(rodic);
    okno->FormModulCodeNameEdit = modul;
    // Edit mode is set before NacistParametry, so record 1 is loaded into an editor that is
    // already in edit mode.
    okno->ModZaznamu = TCisEditMode::EmEdit;
    okno->NacistParametry();
    return okno;
}
