/*
 * Builds the parameter editor over the PARAM_GLOBAL table: a read-only identity block (trade name
 * and IČO) above three tabs whose fields are bound to columns of the memory record.
 * VytvoritParametry, the main window's maker, creates the editor in edit mode and loads row 1
 * through NacistParametry. PoZobrazeni fills the two identity fields from a separate read
 * transaction. done first lets the base class finish and then reloads the global parameters into
 * DM1().parametry. The invoice tab's fields each carry a "..." button whose action is chosen per
 * field.
 */
#include "FoParamGlobal.h"

#include "app/DM1.h"
#include "app/Parametry.h"
#include "codebooks/ui/PoleEditoru.h"
#include "data/Databaze.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Report names for the default-invoice choice. They correspond by position to kCislaSestav, so
// index i names the report stored as kCislaSestav[i]; for example "Uživ. faktura č.1" pairs with
// 61.
const char* const kSestavy[] = {"Faktura č.1",       "Faktura č.2",       "Faktura č.3",       "Faktura č.4",
                                "Faktura č.5",       "Uživ. faktura č.1", "Uživ. faktura č.2", "Uživ. faktura č.3",
                                "Uživ. faktura č.4", "Uživ. faktura č.5"};
// Same count (ten) and same order as kSestavy; reordering one array without the other would pair
// names with the wrong numbers.
const int kCislaSestav[] = {51, 52, 53, 54, 55, 61, 62, 63, 64, 65};

} // namespace

// Each UTF-8 literal becomes a QString in array order, because the list is handed to naplnit
// together with CislaSestav.
QStringList TFoParamGlobalEdit::NazvySestav()
{
    QStringList n;
    for (const char* s : kSestavy) n << QString::fromUtf8(s);
    return n;
}

// Numbers become text in the same order as the names, e.g. 51 becomes "51".
QStringList TFoParamGlobalEdit::CislaSestav()
{
    QStringList c;
    for (int i : kCislaSestav) c << QString::number(i);
    return c;
}

TFoParamGlobalEdit::TFoParamGlobalEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoParamGlobalEdit"), QStringLiteral("PARAM_GLOBAL"))
{
    setWindowTitle(QStringLiteral("Úprava parametrů"));
    auto* l = new QVBoxLayout(plocha());
    l->setContentsMargins(12, 12, 12, 12);

    // The firm's identity is fixed for the installation: shown, never edited here.
    auto* identita = new QFormLayout;
    EdObchodniJmeno = new QLineEdit(plocha());
    EdObchodniJmeno->setObjectName(QStringLiteral("EdObchodniJmeno"));
    // These two fields are never passed to svazat, so saving the record never writes them;
    // PoZobrazeni fills them.
    EdObchodniJmeno->setEnabled(false);
    EdObchodniJmeno->setMinimumWidth(400);
    identita->addRow(QStringLiteral("Obchodní jméno"), EdObchodniJmeno);
    EdIco = new QLineEdit(plocha());
    EdIco->setObjectName(QStringLiteral("EdIco"));
    EdIco->setEnabled(false);
    EdIco->setMaximumWidth(160);
    identita->addRow(QStringLiteral("IČO"), EdIco);
    l->addLayout(identita);

    Zalozky = new QTabWidget(plocha());
    Zalozky->setObjectName(QStringLiteral("Zalozky"));
    l->addWidget(Zalozky);

    auto* firma = new QWidget;
    firma->setObjectName(QStringLiteral("TabFirma"));
    auto* f1 = new QFormLayout(firma);
    // Creates the edit with novyEdit (sirka is passed on), binds it with svazat to the named
    // column, adds a form row with the label and returns the edit so the caller can keep it in a
    // member.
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
    // This only hides the characters on screen; the field is bound to IU_PASSWORD_FARMAR like
    // every other field here.
    EdHeslo->setEchoMode(QLineEdit::Password);
    Zalozky->addTab(firma, QStringLiteral("Firma "));

    auto* zakladni = new QWidget;
    zakladni->setObjectName(QStringLiteral("TabZakladni"));
    auto* f2 = new QFormLayout(zakladni);
    EdDphZakladni = pole(zakladni, f2, "EdDphZakladni", QStringLiteral("Aktuální sazba DPH základní"), "DPH_SAZBA_ZAKLADNI", 60);
    EdDphSnizena1 = pole(zakladni, f2, "EdDphSnizena1", QStringLiteral("Aktuální sazba DPH snížená 1"), "DPH_SAZBA_SNIZENA_1", 60);
    EdDphSnizena2 = pole(zakladni, f2, "EdDphSnizena2", QStringLiteral("Aktuální sazba DPH snížená 2"), "DPH_SAZBA_SNIZENA_2", 60);
    Zalozky->addTab(zakladni, QStringLiteral("Základní nastavení"));

    auto* fakturace = new QWidget;
    fakturace->setObjectName(QStringLiteral("TabFakturace"));
    auto* f3 = new QFormLayout(fakturace);
    CBVychoziReport = novaVolba(fakturace, "CBVychoziReport", 220);
    // The visible names and the numbers are given together, in the matching order of the two
    // lists.
    CBVychoziReport->naplnit(NazvySestav(), CislaSestav());
    // Ten visible items match the ten reports, so the whole list shows without scrolling.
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
        // The click lambda copies the edit pointer and the std::function, because the click can
        // come long after sTlacitkem has returned and its parameter is gone.
        connect(b, &QPushButton::clicked, this, [e, akce] { akce(e); });
        auto* radek = new QHBoxLayout;
        radek->addWidget(e, 1);
        radek->addWidget(b);
        f3->addRow(popis, radek);
        // Both the edit and the button are returned so that a caller can adjust the button, as the
        // second logo's row does.
        return std::make_pair(e, b);
    };
    auto soubor = [this](TKDBEditTarn* e) { vybratSoubor(e); };
    EdCestaLogo1 = sTlacitkem("EdCestaLogo1", QStringLiteral("Cesta logo 1"), "DO_CESTA_LOGO_1", "BtnCestaLogo1", soubor).first;
    auto [logo2, btnLogo2] = sTlacitkem("EdCestaLogo2", QStringLiteral("Cesta logo 2"), "DO_CESTA_LOGO_2", "BtnCestaLogo2", soubor);
    EdCestaLogo2 = logo2;
    btnLogo2->setEnabled(true);
    // rowCount() - 1 is the row that the previous sTlacitkem call just added, so this must
    // directly follow that call, or a different row would be hidden.
    f3->setRowVisible(f3->rowCount() - 1, false);   // the second logo is kept but not offered
    EdCestaRazitko = sTlacitkem("EdCestaRazitko", QStringLiteral("Cesta razítko"), "DO_CESTA_RAZITKO_1", "BtnCestaRazitko", soubor).first;
    EdVystavil = sTlacitkem("EdVystavil", QStringLiteral("Doklad vystavil"), "DO_JMENO_VYSTAVIL", "BtnVystavil", [](TKDBEditTarn* e) {
                     // The field changes only when DM1 exists and the user's name is not empty;
                     // the name is cut to its first 40 characters, so a 45-character name keeps
                     // 40.
                     if (jeDM1() && !DM1().uzivatel.NazevUzivatel.isEmpty()) e->setText(DM1().uzivatel.NazevUzivatel.left(40));
                 }).first;
    Zalozky->addTab(fakturace, QStringLiteral("Fakturační nastavení "));
    dokoncitVytvoreni();
}

void TFoParamGlobalEdit::NacistParametry()
{
    // The parameters live in a single row with ID 1, loaded into BaseMemTaEdit.
    DM1().db().NacistZaznam(BaseMemTaEdit, QStringLiteral("SELECT * FROM PARAM_GLOBAL WHERE ID = :ID"), {{QStringLiteral("ID"), QStringLiteral("1")}});
}

void TFoParamGlobalEdit::PoZobrazeni()
{
    // Clearing comes first so that, without DM1 or without row 1, the fields end up empty instead
    // of showing earlier text.
    EdObchodniJmeno->clear();
    EdIco->clear();
    if (!jeDM1()) return;
    // A read transaction of its own, separate from the bound record; it is committed only after
    // the query is closed.
    fb::Transakce tr(DM1().db().spojeni(), fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, QStringLiteral("SELECT IU_OBCHODNI_JMENO, IU_ICO FROM PARAM_GLOBAL WHERE ID = :ID"));
    q.nastav(QStringLiteral("ID"), 1);
    q.otevrit();
    // Only the first row is read; if row 1 is missing, the fields stay cleared.
    if (q.dalsi()) {
        EdObchodniJmeno->setText(q.hodnota(0).toString());
        EdIco->setText(q.hodnota(1).toString());
    }
    q.zavrit();
    tr.commit();
}

void TFoParamGlobalEdit::vybratSoubor(TKDBEditTarn* edit)
{
    // The dialog starts from the field's current path. Cancelling returns an empty string, so the
    // field keeps its value.
    const QString s = QFileDialog::getOpenFileName(this, QString(), edit->text(),
                                                   QStringLiteral("Obrázky (*.png *.jpg *.jpeg *.bmp *.gif);;Všechny soubory (*)"));
    if (!s.isEmpty()) edit->setText(s);
}

void TFoParamGlobalEdit::done(int r)
{
    // The base class runs first and the reload follows for any result r, whether accepted or
    // rejected.
    TFoBasedMemEdit::done(r);
    if (jeDM1()) NacistGlobalniParametry(DM1().db(), QStringLiteral("1"), DM1().parametry);
}

QWidget* VytvoritParametry(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoParamGlobalEdit(rodic);
    okno->FormModulCodeNameEdit = modul;
    // The edit mode is set before the record is loaded, so the caller gets back an editor that is
    // already filled.
    okno->ModZaznamu = TCisEditMode::EmEdit;
    okno->NacistParametry();
    return okno;
}
