/*
 * Builds four codebook screens: bank accounts, document rules, financial movement types and
 * orders. Each is a one-grid list that creates its editor on first need. The lists give the view
 * to read, the table to write and the order, and the makers at the end hand each list to
 * vytvoritSeznam together with a module code. The editors place controls in form layouts and pass
 * each one with a column name to svazat. Only the bank-account editor checks the record, through
 * PripravitBankovniUcet. The document-rule editor fills its module and bank-account choices from
 * the database when a DM1 session exists.
 */
#include "CisFinancni.h"

#include "codebooks/BankovniUcet.h"
#include "framework/ui/PoleEditoru.h"
#include "framework/ui/OvladaceTarn.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "data/Databaze.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

// ---------------------------------------------------------------- bank accounts

TFoBankovniUcetEdit::TFoBankovniUcetEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoBankovniUcetEdit"), QStringLiteral("C_BANKOVNI_UCTY"))
{
    setWindowTitle(QStringLiteral("Úprava bankovního účtu"));
    // Each control is bound right after it is created and added as a form row in the same step.
    // The rows appear in the order written here.
    auto* f = formularEditoru(plocha());
    EdZkratkaBu = novyEdit(plocha(), "EdZkratkaBu", 120);
    svazat(EdZkratkaBu, QStringLiteral("ZKRATKA_BU"));
    f->addRow(QStringLiteral("Zkratka BU"), EdZkratkaBu);
    EdCisloBu = novyEdit(plocha(), "EdCisloBu", 320);
    svazat(EdCisloBu, QStringLiteral("CISLO_BU"));
    f->addRow(QStringLiteral("Číslo účtu"), EdCisloBu);
    EdKodBu = novyEdit(plocha(), "EdKodBu", 120);
    svazat(EdKodBu, QStringLiteral("KOD_BU"));
    f->addRow(QStringLiteral("Kod banky"), EdKodBu);
    EdNazevBu = novyEdit(plocha(), "EdNazevBu", 320);
    svazat(EdNazevBu, QStringLiteral("NAZEV_BU"));
    f->addRow(QStringLiteral("Název banky"), EdNazevBu);
    EdIban = novyEdit(plocha(), "EdIban", 320);
    svazat(EdIban, QStringLiteral("IBAN_BU"));
    f->addRow(QStringLiteral("IBAN"), EdIban);
    EdSwift = novyEdit(plocha(), "EdSwift", 320);
    svazat(EdSwift, QStringLiteral("SWIFT_BU"));
    f->addRow(QStringLiteral("SWIFT"), EdSwift);
    EdDatumZruseno = novyDatum(plocha(), "EdDatumZruseno");
    EdDatumZruseno->CommaToPoint = true;
    svazat(EdDatumZruseno, QStringLiteral("DATUM_ZRUSENO"));
    f->addRow(QStringLiteral("Účet zrušen dne"), EdDatumZruseno);
    dokoncitVytvoreni();
}

// PripravitBankovniUcet returns an error text or nothing. When there is an error, the warning is
// shown with an empty title and false is returned, so nacistOvladace is not reached.
bool TFoBankovniUcetEdit::KontrolaZaznamu()
{
    if (const auto chyba = PripravitBankovniUcet(BaseMemTaEdit)) {
        dialogy().upozorneni(*chyba, QString());
        return false;
    }
    // The filled-in IBAN (and a bank code taken from the number) show at once.
    nacistOvladace();
    return true;
}

TFoBankovniUctyView::TFoBankovniUctyView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoBankovniUctyView"))
{
    setWindowTitle(QStringLiteral("Bankovní účty"));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    inicializovat();
}

void TFoBankovniUctyView::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_C_BANKOVNI_UCTY"), QStringLiteral("C_BANKOVNI_UCTY"), QStringLiteral("ORDER BY ID"));
}

void TFoBankovniUctyView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoBankovniUcetEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

// ---------------------------------------------------------------- document rules

TFoDokladovaPravidlaEdit::TFoDokladovaPravidlaEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoDokladovaPravidlaEdit"), QStringLiteral("C_PRAVIDLA_DOKLADU"))
{
    setWindowTitle(QStringLiteral("Úprava dokl. pravidla"));
    // This editor builds its own vertical layout instead of formularEditoru: a small form on top,
    // then two group boxes.
    auto* l = new QVBoxLayout(plocha());
    l->setContentsMargins(12, 12, 12, 12);
    auto* f = new QFormLayout;
    CBModul = novaVolba(plocha(), "CBModul", 260);
    CBModul->setFocusPolicy(Qt::ClickFocus);   // not reached by Tab
    svazat(CBModul, QStringLiteral("ID_MODUL"));
    f->addRow(QStringLiteral("Modul"), CBModul);
    EdNazevPravidla = novyEdit(plocha(), "EdNazevPravidla", 260);
    svazat(EdNazevPravidla, QStringLiteral("NAZEV_PRAVIDLA"));
    f->addRow(QStringLiteral("Název pravidla"), EdNazevPravidla);
    l->addLayout(f);

    // The numbering fields are children of the group box, not of plocha().
    auto* cislovani = new QGroupBox(QStringLiteral("Nastavení číslování dokladů"), plocha());
    cislovani->setObjectName(QStringLiteral("GroupCislovani"));
    auto* f1 = new QFormLayout(cislovani);
    EdPrefix = novyEdit(cislovani, "EdPrefix", 80);
    svazat(EdPrefix, QStringLiteral("DOKLAD_PREFIX"));
    f1->addRow(QStringLiteral("Prefix"), EdPrefix);
    EdCislo = novyEdit(cislovani, "EdCislo", 120);
    svazat(EdCislo, QStringLiteral("DOKLAD_PORAD_CISLO"));
    f1->addRow(QStringLiteral("Číslo"), EdCislo);
    EdSufix = novyEdit(cislovani, "EdSufix", 80);
    svazat(EdSufix, QStringLiteral("DOKLAD_SUFIX"));
    f1->addRow(QStringLiteral("Sufix"), EdSufix);
    CBPocetCifer = novaVolba(cislovani, "CBPocetCifer", 80);
    // Sequence numbers are padded to up to ten digits (the highest a number
    // of the series can have); a count stored outside shows as itself.
    QStringList cifry;
    // The texts and the values are the same strings, so choosing "4" stores "4".
    for (int i = 1; i <= 10; ++i) cifry << QString::number(i);
    CBPocetCifer->naplnit(cifry, cifry);
    CBPocetCifer->FormatCiziHodnoty = QStringLiteral("%1");
    svazat(CBPocetCifer, QStringLiteral("POCET_CIFER"));
    f1->addRow(QStringLiteral("Doplnit na počet"), CBPocetCifer);
    l->addWidget(cislovani);

    auto* doplnky = new QGroupBox(QStringLiteral("Doplňkové údaje (podle potřeby a modulu)"), plocha());
    doplnky->setObjectName(QStringLiteral("GroupDoplnky"));
    auto* f2 = new QFormLayout(doplnky);
    EdKonstSymbol = novyEdit(doplnky, "EdKonstSymbol", 80);
    svazat(EdKonstSymbol, QStringLiteral("KONST_SYMBOL"));
    f2->addRow(QStringLiteral("Konst. symbol"), EdKonstSymbol);
    // This combo starts empty and is filled with bank accounts in PriVytvoreni.
    CBBankovniUcet = novaVolba(doplnky, "CBBankovniUcet", 200);
    svazat(CBBankovniUcet, QStringLiteral("ID_BANKOVNI_UCET"));
    f2->addRow(QStringLiteral("Bankovní účet"), CBBankovniUcet);
    CBZpusobUhrady = novaVolba(doplnky, "CBZpusobUhrady", 200);
    CBZpusobUhrady->EnableValues = false;   // the chosen text itself is stored
    // The value list is empty because EnableValues is off.
    CBZpusobUhrady->naplnit({QStringLiteral("Převodním příkazem"), QStringLiteral("Hotově"), QStringLiteral("Záloha")}, {});
    svazat(CBZpusobUhrady, QStringLiteral("ZPUSOB_UHRADY"));
    f2->addRow(QStringLiteral("Způsob úhrady"), CBZpusobUhrady);
    EdUvodniText = novyEdit(doplnky, "EdUvodniText", 360);
    svazat(EdUvodniText, QStringLiteral("UVODNI_TEXT"));
    f2->addRow(QStringLiteral("Úvodní text"), EdUvodniText);
    EdSplatnost = novyEdit(doplnky, "EdSplatnost", 80);
    svazat(EdSplatnost, QStringLiteral("SPLATNOST_DNY"));
    f2->addRow(QStringLiteral("Splatnost (dny)"), EdSplatnost);
    l->addWidget(doplnky);
    dokoncitVytvoreni();
}

// Both lists are read from the same database. Without DM1 the module and bank-account combos stay
// empty.
void TFoDokladovaPravidlaEdit::PriVytvoreni()
{
    if (!jeDM1()) return;
    const Databaze& db = DM1().db();
    const SeznamVyberu moduly = db.NaplnitVyber(DruhVyberu::Moduly);
    CBModul->naplnit(moduly.polozky, moduly.hodnoty);
    const SeznamVyberu ucty = db.NaplnitVyber(DruhVyberu::BankovniUcty);
    CBBankovniUcet->naplnit(ucty.polozky, ucty.hodnoty);
}

TFoDokladovaPravidlaView::TFoDokladovaPravidlaView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoDokladovaPravidlaView"))
{
    setWindowTitle(QStringLiteral("Dokladová pravidla"));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    inicializovat();
}

void TFoDokladovaPravidlaView::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_C_PRAVIDLA_DOKLADU"), QStringLiteral("C_PRAVIDLA_DOKLADU"), QStringLiteral("ORDER BY ID"));
}

void TFoDokladovaPravidlaView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoDokladovaPravidlaEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

// ---------------------------------------------------------------- financial movement types

TFoFinDruhPohybEdit::TFoFinDruhPohybEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoFinDruhPohybEdit"), QStringLiteral("C_FIN_POHYBY"))
{
    setWindowTitle(QStringLiteral("Úprava fin. druhu pohybu"));
    auto* f = formularEditoru(plocha());
    CBTyp = novaVolba(plocha(), "CBTyp", 160);
    // "Příjem" is stored as "1" and "Výdej" as "2".
    CBTyp->naplnit({QStringLiteral("Příjem"), QStringLiteral("Výdej")}, {QStringLiteral("1"), QStringLiteral("2")});
    svazat(CBTyp, QStringLiteral("TYP_POHYB"));
    f->addRow(QStringLiteral("Typ"), CBTyp);
    EdKod = novyEdit(plocha(), "EdKod", 100);
    svazat(EdKod, QStringLiteral("KOD_POHYB"));
    f->addRow(QStringLiteral("Kod"), EdKod);
    EdText = novyEdit(plocha(), "EdText", 320);
    svazat(EdText, QStringLiteral("NAZEV_POHYB"));
    f->addRow(QStringLiteral("Text"), EdText);
    dokoncitVytvoreni();
}

TFoFinDruhPohView::TFoFinDruhPohView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoFinDruhPohView"))
{
    setWindowTitle(QStringLiteral("Finanční pohyby"));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    inicializovat();
}

void TFoFinDruhPohView::NastavitSqlSeznamu()
{
    // The order is by ID, then by CISLO_RADEK.
    NastavitZakladniSql(QStringLiteral("VIEW_C_FIN_POHYBY"), QStringLiteral("C_FIN_POHYBY"), QStringLiteral("ORDER BY ID,CISLO_RADEK"));
}

void TFoFinDruhPohView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoFinDruhPohybEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

// ---------------------------------------------------------------- orders

TFoZakazkaEdit::TFoZakazkaEdit(QWidget* parent) : TFoBasedMemEdit(parent, QStringLiteral("FoZakazkaEdit"), QStringLiteral("C_ZAKAZKA"))
{
    setWindowTitle(QStringLiteral("Úprava zakázky"));
    auto* f = formularEditoru(plocha());
    EdNazev = novyEdit(plocha(), "EdNazev", 320);
    svazat(EdNazev, QStringLiteral("NAZEV_ZAKAZKA"));
    f->addRow(QStringLiteral("Název zakázky"), EdNazev);
    EdZahajena = novyDatum(plocha(), "EdZahajena");
    svazat(EdZahajena, QStringLiteral("ZAKAZKA_ZAHAJENA"));
    f->addRow(QStringLiteral("Datum zahájení"), EdZahajena);
    EdUkoncena = novyDatum(plocha(), "EdUkoncena");
    svazat(EdUkoncena, QStringLiteral("ZAKAZKA_UKONCENA"));
    f->addRow(QStringLiteral("Datum ukončení"), EdUkoncena);
    MemoPoznamka = new TDBMemoTarn(plocha());
    MemoPoznamka->setObjectName(QStringLiteral("MemoPoznamka"));
    MemoPoznamka->KeyLikeTab = keyEnter;
    MemoPoznamka->setToolTip(QStringLiteral("Údaje o přepravci"));
    // The fixed height gives the note a few lines of its own inside the form.
    MemoPoznamka->setFixedHeight(80);
    svazat(MemoPoznamka, QStringLiteral("POZNAMKA_ZAKAZKA"));
    f->addRow(QStringLiteral("Poznámka"), MemoPoznamka);
    // Clients and workers are not chosen here yet: both choices stay empty and off.
    CBKlient = novaVolba(plocha(), "CBKlient", 280);
    // Neither combo is passed to svazat, so they are not tied to any column of the order.
    CBKlient->setEnabled(false);
    f->addRow(QStringLiteral("Klient"), CBKlient);
    CBPracovnik = novaVolba(plocha(), "CBPracovnik", 280);
    CBPracovnik->setEnabled(false);
    f->addRow(QStringLiteral("Odpovědný pracovník"), CBPracovnik);
    dokoncitVytvoreni();
}

TFoZakazkyView::TFoZakazkyView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoZakazkyView"))
{
    setWindowTitle(QStringLiteral("Zakázky"));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    inicializovat();
}

void TFoZakazkyView::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_C_ZAKAZKA"), QStringLiteral("C_ZAKAZKA"), QStringLiteral("ORDER BY ID"));
}

void TFoZakazkyView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoZakazkaEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

// Each maker passes its list type and module code to vytvoritSeznam, which creates the window.
QWidget* VytvoritBankovniUctyView(QWidget* rodic, const QString& modul) { return vytvoritSeznam<TFoBankovniUctyView>(rodic, modul); }
QWidget* VytvoritDokladovaPravidlaView(QWidget* rodic, const QString& modul)
{
    return vytvoritSeznam<TFoDokladovaPravidlaView>(rodic, modul);
}
QWidget* VytvoritFinDruhPohView(QWidget* rodic, const QString& modul) { return vytvoritSeznam<TFoFinDruhPohView>(rodic, modul); }
QWidget* VytvoritZakazkyView(QWidget* rodic, const QString& modul) { return vytvoritSeznam<TFoZakazkyView>(rodic, modul); }
