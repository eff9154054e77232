/*
 * Builds the editor for the accompanying document of a wine shipment, and the list that opens it.
 * The editor creates one control for each numbered box of the printed form and binds it to its
 * field in kTabulkaPruvodniList. It lays the controls out in two independent grids, and the tab
 * order runs down the left column and then down the right. The list reads VIEW_PRUVODNI_LIST
 * ordered by ID and creates the editor once. It allows New only while the list is empty, no row is
 * focused, or the focused document's LOCKED is null or zero. Novy checks that rule again before
 * creating a record.
 */
#include "FoPruvodniList.h"

#include "documents/PruvodniDoklady.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"
#include "framework/ui/PoleEditoru.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Memo factory shared by every multi-line box. The fixed height sets how many lines show: callers
// pass 44 for two, 60 for three and 78 for the product description. The minimum width of 330 is
// the same width given to EdInterniOznaceni and EdMnozstvi.
TDBMemoTarn* novePoznamky(QWidget* rodic, const char* jmeno, int vyska)
{
    auto* m = new TDBMemoTarn(rodic);
    m->setObjectName(QLatin1String(jmeno));
    m->setFixedHeight(vyska);
    m->setMinimumWidth(330);
    return m;
}

} // namespace

// ---------------------------------------------------------------- the editor

TFoPruvodniListEdit::TFoPruvodniListEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoPruvodniListEdit"), QLatin1String(kTabulkaPruvodniList))
{
    setWindowTitle(QStringLiteral("Úprava průvodního listu"));
    // Two columns of boxes, each laid out on its own.
    auto* sloupce = new QHBoxLayout(plocha());
    sloupce->setContentsMargins(14, 12, 14, 12);
    sloupce->setSpacing(24);
    // There is one grid per column, so row heights on the left need not match those on the right.
    // The loop takes each pointer by reference so the new grid is stored back into the array.
    QGridLayout* mrizky[2];
    for (QGridLayout*& g : mrizky) {
        g = new QGridLayout;
        g->setHorizontalSpacing(10);
        g->setVerticalSpacing(5);
        sloupce->addLayout(g);
    }

    const int radek2 = 44;   // two lines
    const int radek3 = 60;   // three lines
    // The controls must exist before the Box tables below copy these member pointers; built any
    // later, the tables would hold null pointers.
    EdInterniOznaceni = novyEdit(plocha(), "EdInterniOznaceni", 330);
    MemOdesilatel = novePoznamky(plocha(), "MemOdesilatel", radek3);
    EdPoradoveCislo = novyEdit(plocha(), "EdPoradoveCislo", 200);
    MemUradZemeUrceni = novePoznamky(plocha(), "MemUradZemeUrceni", radek2);
    EdPrijemceDic = novyEdit(plocha(), "EdPrijemceDic", 160);
    MemPrijemceJmeno = novePoznamky(plocha(), "MemPrijemceJmeno", radek3);
    MemDopravceNazev = novePoznamky(plocha(), "MemDopravceNazev", radek2);
    EdDopravceVozidlo = novyEdit(plocha(), "EdDopravceVozidlo", 200);
    EdJednaciCislo = novyEdit(plocha(), "EdJednaciCislo", 200);
    EdDatumProhlaseni = novyDatum(plocha(), "EdDatumProhlaseni");
    MemMistoDodani = novePoznamky(plocha(), "MemMistoDodani", radek3);
    MemPopisVyrobku = novePoznamky(plocha(), "MemPopisVyrobku", 78);
    MemKodyKn = novePoznamky(plocha(), "MemKodyKn", radek2);
    EdMnozstvi = novyEdit(plocha(), "EdMnozstvi", 330);
    EdHrubaHmotnost = novyEdit(plocha(), "EdHrubaHmotnost", 160);
    EdCistaHmotnost = novyEdit(plocha(), "EdCistaHmotnost", 160);
    EdFakturCena = novyEdit(plocha(), "EdFakturCena", 200);
    MemOsvedceni = novePoznamky(plocha(), "MemOsvedceni", radek2);
    ChbPoslat3Vytisk = novaZaskrtavaci(plocha(), "ChbPoslat3Vytisk", QStringLiteral("15.  Zaslat 3. výtisk zpět"));
    MemPodnikPodepsaneho = novePoznamky(plocha(), "MemPodnikPodepsaneho", radek2);
    EdJmenoPodepsaneho = novyEdit(plocha(), "EdJmenoPodepsaneho", 200);
    EdMisto = novyEdit(plocha(), "EdMisto", 200);
    EdDatum = novyDatum(plocha(), "EdDatum");

    // Each box names its control twice: once as a widget for the layout and tab order, and once as
    // the binding that svazat attaches to the field.
    struct Box {
        QWidget* ovladac;
        VazbaPole* vazba;
        const char* pole;
        const char* popisek;
    };
    // The left column: the parties and the transport; the right one: the
    // goods, the certificates and the signature.
    const Box vlevo[] = {
        {EdInterniOznaceni, EdInterniOznaceni, "INTERNI_OZNACENI", "Interní označení"},
        {MemOdesilatel, MemOdesilatel, "P01_ODESILATEL", "1. Odesílatel"},
        {EdPoradoveCislo, EdPoradoveCislo, "P02_PORADOVE_CISLO", "2. Pořadové číslo"},
        {MemUradZemeUrceni, MemUradZemeUrceni, "P03_URAD_ZEME_URCENI", "3. Úřad země určení"},
        {EdPrijemceDic, EdPrijemceDic, "P04_PRIJEMCE_DIC", "4 Příjemce DIČ "},
        {MemPrijemceJmeno, MemPrijemceJmeno, "P04_PRIJEMCE_JMENO", "4 Jméno a adresa"},
        {MemDopravceNazev, MemDopravceNazev, "P05_DOPRAVCE_NAZEV", "5. Název dopravce"},
        {EdDopravceVozidlo, EdDopravceVozidlo, "P05_DOPRAVCE_VOZIDLO", "5 Vozidlo dopravce"},
        {EdJednaciCislo, EdJednaciCislo, "P06_JEDNACI_CISLO", "6. Jednací číslo"},
        {EdDatumProhlaseni, EdDatumProhlaseni, "P06_DATUM_PROHLASENI", "6. Datum prohlášení"},
        {MemMistoDodani, MemMistoDodani, "P07_MISTO_DODANI", "7. Místo dodání"},
    };
    // The check box row has an empty caption because the box's own text, given at creation,
    // already carries the number 15.
    const Box vpravo[] = {
        {MemPopisVyrobku, MemPopisVyrobku, "P08_POPIS_VYROBKU", "8. Popis výrobků"},
        {MemKodyKn, MemKodyKn, "P09_KODY_KN", "9. Kódy KN"},
        {EdMnozstvi, EdMnozstvi, "P10_MNOZSTVI", "10. Množství"},
        {EdHrubaHmotnost, EdHrubaHmotnost, "P11_HRUBA_HMOTNOST", "11. Hrubá hmotnost (kg)"},
        {EdCistaHmotnost, EdCistaHmotnost, "P12_CISTA_HMOTNOST", "12. Čistá hmotnost (kg)"},
        {EdFakturCena, EdFakturCena, "P13_FAKTUR_CENA", "13. Fakturovaná cena"},
        {MemOsvedceni, MemOsvedceni, "P14_OSVEDCENI", "14. Osvědčení"},
        {ChbPoslat3Vytisk, ChbPoslat3Vytisk, "P15_POSLAT_3_VYTISK", ""},
        {MemPodnikPodepsaneho, MemPodnikPodepsaneho, "P15_PODNIK_PODEPSANEHO", "15. Podnik podepsaného"},
        {EdJmenoPodepsaneho, EdJmenoPodepsaneho, "P15_JMENO_PODEPSANEHO", "15. Jméno podepsaného"},
        {EdMisto, EdMisto, "P15_MISTO", "15. Místo"},
        {EdDatum, EdDatum, "P15_DATUM", "15. Datum"},
    };
    // Shared across both columns, so the tab chain continues from the last left box (7. Místo
    // dodání) to the first right one (8. Popis výrobků).
    QWidget* predchozi = nullptr;
    // Places one box: binds the field, adds a label in column 0 whose buddy is the control, puts
    // the control in column 1 and chains it into the tab order after the previous control.
    auto pridat = [&](const Box& b, int r, int sloupec) {
        svazat(b.vazba, QLatin1String(b.pole));
        auto* l = new QLabel(QString::fromUtf8(b.popisek), plocha());
        l->setBuddy(b.ovladac);
        QGridLayout* g = mrizky[sloupec];
        g->addWidget(l, r, 0, Qt::AlignLeft | Qt::AlignTop);
        g->addWidget(b.ovladac, r, 1, Qt::AlignLeft | Qt::AlignTop);
        // Every control, memos and the check box included, takes focus both by tab and by click.
        b.ovladac->setFocusPolicy(Qt::StrongFocus);
        if (predchozi) setTabOrder(predchozi, b.ovladac);
        predchozi = b.ovladac;
    };
    int r = 0;
    for (const Box& b : vlevo) pridat(b, r++, 0);
    // After the loops r is 11 on the left and 12 on the right, so the stretching row sits just
    // below the last box and keeps the boxes packed at the top of a taller editor.
    mrizky[0]->setRowStretch(r, 1);
    r = 0;
    for (const Box& b : vpravo) pridat(b, r++, 1);
    mrizky[1]->setRowStretch(r, 1);
    // Runs last, after pridat has bound every field.
    dokoncitVytvoreni();
}

// ---------------------------------------------------------------- the list

TFoPruvodniListView::TFoPruvodniListView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoPruvodniListView"))
{
    setWindowTitle(QStringLiteral("Průvodní list"));
    IdxSkupinaReportu = kSkupinaPruvodniList;
    // The one-record and all-records previews are made visible and enabled before inicializovat
    // runs.
    for (const char* a : {"ActPreviewOne", "ActPreviewAll"}) {
        akce(QLatin1String(a))->setVisible(true);
        akce(QLatin1String(a))->setEnabled(true);
    }
    inicializovat();
}

void TFoPruvodniListView::NastavitSqlSeznamu()
{
    // Rows come from the view in ID order; kTabulkaPruvodniList is the same table the editor is
    // bound to.
    NastavitZakladniSql(QStringLiteral("VIEW_PRUVODNI_LIST"), QLatin1String(kTabulkaPruvodniList), QStringLiteral("ORDER BY ID"));
}

void TFoPruvodniListView::VytvoritEditor()
{
    // The editor is created once and kept. Each call only refreshes the module code name it takes
    // from the list.
    if (!EditMemForm) EditMemForm = new TFoPruvodniListEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

bool TFoPruvodniListView::novyPovolen() const
{
    // An empty list takes a new document; otherwise only while the focused
    // one is not locked.
    if (BaseDataSet->rowCount() == 0 || aktualniRadek() < 0) return true;
    const QVariant zamceno = aktualniHodnota(QStringLiteral("LOCKED"));
    // A null LOCKED counts as unlocked; any non-zero value, such as 1, blocks New.
    return zamceno.isNull() || zamceno.toInt() == 0;
}

void TFoPruvodniListView::PoZmeneDat()
{
    TFoBasedView::PoZmeneDat();
    // Re-evaluated after each data change so the action follows the lock of the document now
    // focused.
    akce("ActNewZaznam")->setEnabled(novyPovolen());
}

void TFoPruvodniListView::Novy()
{
    // Checked again here, so a call that does not come through the disabled action still respects
    // the lock.
    if (!novyPovolen()) return;
    TFoBasedView::Novy();
}

// Prints the focused record with report kReportPruvodniList.
void TFoPruvodniListView::NahledTisku() { TiskZaznamu(kReportPruvodniList); }

QWidget* VytvoritPruvodniListView(QWidget* rodic, const QString& modul)
{
    return vytvoritSeznam<TFoPruvodniListView>(rodic, modul);
}
