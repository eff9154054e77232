/*
 * Builds the issued-invoice editor and the invoice list. The editor keeps the head in
 * BaseMemTaEdit and the rows in the memory table Radky, which ModelRadky shows in GridRadky;
 * header widgets are bound to head columns, and the "Detail položky" widgets to the grid's current
 * row. Grid edits to quantity, unit price, discount or rate recompute the row through
 * PrepocitatRadek. A typed card code, F7 or Shift+F7 puts a goods card into a row, and then a
 * posted UdalostFokusu moves the focus to the quantity. The flag m_zpracovavamKod keeps these
 * paths from setting each other off; a save passes through KontrolaPredUlozenim, KontrolaZaznamu,
 * the duplicate-number question and UlozitFakturu.
 */
#include "FoFakturaVydana.h"
#include "framework/StavOkna.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "session/VyjimkaLog.h"
#include "framework/ui/VyberZaznamu.h"
#include "framework/ui/PoleEditoru.h"
#include "data/Castka.h"
#include "documents/FakturaVydana.h"
#include "documents/VypocetRadku.h"
#include "framework/ModelMrizky.h"
#include "framework/ModelPametoveTabulky.h"
#include "reports/TiskSestav.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- the rows grid

namespace {

// This is the caption of every question dialog in the editor.
const QString kDotaz = QStringLiteral("Dotaz");

// This is the type of the private event that customEvent turns into PozadavekFokusu. Posting it
// defers the focus move until the grid has finished its own handling of the current event.
constexpr QEvent::Type kZpravaFokusu = QEvent::Type(1025);

class UdalostFokusu : public QEvent {
public:
    // parametr picks the target column in PozadavekFokusu: 2 is the unit price, any other value
    // the quantity, and 1 also recomputes the row.
    explicit UdalostFokusu(int parametr) : QEvent(kZpravaFokusu), parametr(parametr) {}
    int parametr;
};

TDBMemoTarn* novyMemo(QWidget* rodic, const char* jmeno, int vyska)
{
    auto* m = new TDBMemoTarn(rodic);
    m->setObjectName(QLatin1String(jmeno));
    m->setFixedHeight(vyska);
    // Tab moves to the next field instead of inserting a tab character.
    m->setTabChangesFocus(true);
    return m;
}

QGridLayout* formular(QWidget* w)
{
    auto* g = new QGridLayout(w);
    g->setContentsMargins(10, 8, 10, 8);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    return g;
}

QLabel* popisek(QWidget* rodic, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, rodic);
    // The buddy gives the label's mnemonic a target widget.
    l->setBuddy(buddy);
    return l;
}

// Rows of label and field from the grid's first row; the next free row.
int radkyFormulare(QGridLayout* g, std::initializer_list<std::pair<QString, QWidget*>> radky, Qt::Alignment zarovnani = {})
{
    int r = 0;
    for (const auto& [text, w] : radky) {
        g->addWidget(popisek(g->parentWidget(), text, w), r, 0, Qt::AlignTop);
        // Labels go top-aligned into column 0 and fields into column 1 with the given alignment; r
        // ends as the count of rows used.
        g->addWidget(w, r++, 1, zarovnani);
    }
    return r;
}

QPushButton* tlacitko(QWidget* rodic, const char* jmeno, const QString& text, int sirka = 0)
{
    auto* b = new QPushButton(text, rodic);
    b->setObjectName(QLatin1String(jmeno));
    if (sirka) b->setFixedWidth(sirka);
    // Buttons take no focus, so Tab passes over them from field to field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The texts offered for line B of an item.
const QStringList kTextyRadkuB = {
    QStringLiteral("Tento doklad slouží jako osvědčení o chráněném označení původu“, „č. [ ] v registru E-Bacchus"),
    QStringLiteral("Tento doklad slouží jako osvědčení o chráněném zeměpisném označení,“: „č. [ ] v registru E-Bacchus"),
    QStringLiteral("Tento doklad slouží jako certifikace moštové odrůdy  („odrůdové víno“) podle článku 120 nařízení (EU) č. 1308/2013"),
};

} // namespace

// ---------------------------------------------------------------- the editor

TFoFakturaVydanaEdit::TFoFakturaVydanaEdit(QWidget* parent)
    : TFoBasedMemEditRadky(parent, QStringLiteral("FoFakturaVydanaEdit"), QLatin1String(kTabulkaFakturaHead),
                           QLatin1String(kTabulkaFakturaRows))
{
    setWindowTitle(QStringLiteral("Editace faktury"));
    // The goods pick, the partner pick and the new-card maker are held as members, and the code
    // below calls each one only when it is set.
    vyberZbozi = [this](TInfoCZbozi& karta, const QString& podminka) { return VybratZboziZeSeznamu(karta, podminka, QString(), this); };
    vyberPartnera = [this](TInfoAdresar& partner, int) { return VybratPartneraZeSeznamu(this, partner); };
    novaKartaZbozi = [this](TInfoCZbozi& karta) { return NovaKartaZboziZEditoru(karta, this); };

    auto* l = new QVBoxLayout(plocha());
    l->setContentsMargins(6, 6, 6, 6);
    auto* nahore = new QHBoxLayout;
    PageHlavicka = new QTabWidget(plocha());
    PageHlavicka->setObjectName(QStringLiteral("PageHlavicka"));
    PageAdresy = new QTabWidget(plocha());
    PageAdresy->setObjectName(QStringLiteral("PageAdresy"));
    // Head and addresses share the top row in a 3 : 2 ratio, and the rows tab below takes all
    // remaining height.
    nahore->addWidget(PageHlavicka, 3);
    nahore->addWidget(PageAdresy, 2);
    l->addLayout(nahore);
    PageRadky = new QTabWidget(plocha());
    PageRadky->setObjectName(QStringLiteral("PageRadky"));
    l->addWidget(PageRadky, 1);

    vytvoritHlavicku(PageHlavicka);
    vytvoritAdresy(PageAdresy);
    vytvoritRadky(PageRadky);

    ActDoplnitSklKmenPol = new QAction(QStringLiteral("..."), this);
    ActDoplnitSklKmenPol->setObjectName(QStringLiteral("ActDoplnitSklKmenPol"));
    // F7 opens the goods pick from anywhere in the editor window.
    ActDoplnitSklKmenPol->setShortcut(QKeySequence(Qt::Key_F7));
    ActDoplnitSklKmenPol->setShortcutContext(Qt::WindowShortcut);
    addAction(ActDoplnitSklKmenPol);
    connect(ActDoplnitSklKmenPol, &QAction::triggered, this, &TFoFakturaVydanaEdit::DoplnitSklKmenPol);
    // This connect must come after vytvoritRadky, which creates ActNovaKartaZbozi; before that
    // call the pointer would still be null.
    connect(ActNovaKartaZbozi, &QAction::triggered, this, &TFoFakturaVydanaEdit::VlozitNovouKartuZbozi);

    dokoncitVytvoreni();
    // The invoice editor is a large window the user may resize; on a
    // notebook's screen it starts no larger than the screen.
    setMinimumSize(900, 640);
    // The maximum is lifted so the user can enlarge the window beyond its starting size.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(VelikostNaPlose(QSize(1180, 760)));
    PageHlavicka->setCurrentIndex(0);
    PageAdresy->setCurrentIndex(0);
}

void TFoFakturaVydanaEdit::vytvoritHlavicku(QWidget* rodic)
{
    // The caller passes the header QTabWidget, and this cast relies on that.
    auto* tabs = static_cast<QTabWidget*>(rodic);
    // "Základni údaje"
    auto* zakladni = new QWidget(tabs);
    zakladni->setObjectName(QStringLiteral("TabZakladniUdaje"));
    auto* g = formular(zakladni);
    EdDatumVystaveni = novyDatum(zakladni, "EdDatumVystaveni", 100);
    EdDatumZP = novyDatum(zakladni, "EdDatumZP", 100);
    EdDatumSplatnost = novyDatum(zakladni, "EdDatumSplatnost", 100);
    CbCisloFaktury = new TDBComboTextTarn(zakladni);
    CbCisloFaktury->setObjectName(QStringLiteral("CbCisloFaktury"));
    CbCisloFaktury->setMinimumWidth(150);
    CbPravidlo = new TJvDBComboBoxTarn(zakladni);
    CbPravidlo->setObjectName(QStringLiteral("CbPravidlo"));
    CbPravidlo->setMinimumWidth(200);
    EdVarSymbol = novyEdit(zakladni, "EdVarSymbol", 110);
    CbZpusobUhrady = new TDBComboTextTarn(zakladni);
    CbZpusobUhrady->setObjectName(QStringLiteral("CbZpusobUhrady"));
    // The three payment methods are the fixed items of the list.
    CbZpusobUhrady->addItems({QStringLiteral("Převodním příkazem"), QStringLiteral("Hotově"), QStringLiteral("Záloha")});
    CbZpusobUhrady->setMinimumWidth(170);
    CbBankovniUcet = new TJvDBComboBoxTarn(zakladni);
    CbBankovniUcet->setObjectName(QStringLiteral("CbBankovniUcet"));
    CbBankovniUcet->setMinimumWidth(170);
    EdKonstSymbol = novyEdit(zakladni, "EdKonstSymbol", 70);
    EdJmenoPoridil = novyEdit(zakladni, "EdJmenoPoridil", 170);
    EdObjednavka = novyEdit(zakladni, "EdObjednavka", 110);
    EdDodaciList = novyEdit(zakladni, "EdDodaciList", 110);
    ChReverseCharge = new TDBCheckboxMy(QStringLiteral("Režim přenesené daňové povinnosti"), zakladni);
    ChReverseCharge->setObjectName(QStringLiteral("ChReverseCharge"));
    // The reverse-charge box is created disabled; a click on it, once enabled, runs
    // PrepnoutReverseCharge (connected below).
    ChReverseCharge->setEnabled(false);

    svazat(EdDatumVystaveni, QStringLiteral("DATUM_VYSTAVENI"));
    svazat(EdDatumZP, QStringLiteral("DATUM_ZP"));
    svazat(EdDatumSplatnost, QStringLiteral("DATUM_SPLATNOST"));
    svazat(CbCisloFaktury, QStringLiteral("CISLO_FAKTURA"));
    svazat(CbPravidlo, QStringLiteral("ID_FAKT_PRAVIDLO"));
    svazat(EdVarSymbol, QStringLiteral("VAR_SYMBOL"));
    svazat(CbZpusobUhrady, QStringLiteral("ZPUSOB_UHRADY"));
    svazat(CbBankovniUcet, QStringLiteral("ID_BANKOVNI_UCET"));
    svazat(EdKonstSymbol, QStringLiteral("KONST_SYMBOL"));
    svazat(EdJmenoPoridil, QStringLiteral("JMENO_PORIDIL"));
    svazat(EdObjednavka, QStringLiteral("CISLO_OBJEDNAVKA"));
    svazat(EdDodaciList, QStringLiteral("CISLO_DODACI_LIST"));
    svazat(ChReverseCharge, QStringLiteral("DPH_REVERSE_CHARGE"));

    // Two columns of label + field.
    auto pole = [&](int r, int c, const QString& text, QWidget* w) {
        // Form column c uses grid column 2c for the label and 2c+1 for the field, so c = 1 places
        // them in grid columns 2 and 3.
        g->addWidget(popisek(zakladni, text, w), r, c * 2);
        g->addWidget(w, r, c * 2 + 1, Qt::AlignLeft);
    };
    pole(0, 0, QStringLiteral("Datum vystavení"), EdDatumVystaveni);
    pole(1, 0, QStringLiteral("Datum zd. plnění"), EdDatumZP);
    pole(2, 0, QStringLiteral("Datum splatnosti"), EdDatumSplatnost);
    pole(3, 0, QStringLiteral("Objednávka"), EdObjednavka);
    pole(4, 0, QStringLiteral("Dodací list"), EdDodaciList);
    pole(5, 0, QStringLiteral("Doklad vystavil"), EdJmenoPoridil);
    pole(0, 1, QStringLiteral("Číslo faktury"), CbCisloFaktury);
    pole(1, 1, QStringLiteral("Doklad pravidlo"), CbPravidlo);
    pole(2, 1, QStringLiteral("Var. symbol"), EdVarSymbol);
    pole(3, 1, QStringLiteral("Způsob úhrady"), CbZpusobUhrady);
    pole(4, 1, QStringLiteral("Bank. účet"), CbBankovniUcet);
    pole(5, 1, QStringLiteral("Konst. symbol"), EdKonstSymbol);
    // The checkbox spans grid columns 1 to 3, under the left column's fields.
    g->addWidget(ChReverseCharge, 6, 1, 1, 3);
    // Column 3 and row 7 take the spare space, so the fields stay packed at the top left.
    g->setColumnStretch(3, 1);
    g->setRowStretch(7, 1);
    tabs->addTab(zakladni, QStringLiteral("Základni údaje"));

    // These fields accept focus by both Tab and click; the tab order below depends on it.
    for (QWidget* w : {static_cast<QWidget*>(EdDatumVystaveni), static_cast<QWidget*>(EdDatumZP),
                       static_cast<QWidget*>(EdDatumSplatnost), static_cast<QWidget*>(CbCisloFaktury),
                       static_cast<QWidget*>(CbPravidlo), static_cast<QWidget*>(EdVarSymbol),
                       static_cast<QWidget*>(CbZpusobUhrady), static_cast<QWidget*>(CbBankovniUcet),
                       static_cast<QWidget*>(EdKonstSymbol), static_cast<QWidget*>(EdJmenoPoridil),
                       static_cast<QWidget*>(EdObjednavka), static_cast<QWidget*>(EdDodaciList)})
        w->setFocusPolicy(Qt::StrongFocus);
    // Tab runs down the three dates, then the whole right column, and then back to order, delivery
    // note and issuer on the left.
    setTabOrder(EdDatumVystaveni, EdDatumZP);
    setTabOrder(EdDatumZP, EdDatumSplatnost);
    setTabOrder(EdDatumSplatnost, CbCisloFaktury);
    setTabOrder(CbCisloFaktury, CbPravidlo);
    setTabOrder(CbPravidlo, EdVarSymbol);
    setTabOrder(EdVarSymbol, CbZpusobUhrady);
    setTabOrder(CbZpusobUhrady, CbBankovniUcet);
    setTabOrder(CbBankovniUcet, EdKonstSymbol);
    setTabOrder(EdKonstSymbol, EdObjednavka);
    setTabOrder(EdObjednavka, EdDodaciList);
    setTabOrder(EdDodaciList, EdJmenoPoridil);
    // The editor's eventFilter reacts to focus entering the fulfilment and due dates, and to focus
    // leaving the issue date.
    EdDatumVystaveni->installEventFilter(this);
    EdDatumZP->installEventFilter(this);
    EdDatumSplatnost->installEventFilter(this);
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex. Loading a record
    // or NastavNovyZaznam therefore never asks the rule question.
    connect(CbPravidlo, &QComboBox::activated, this, [this] { ZmenaPravidla(); });
    connect(ChReverseCharge, &QCheckBox::clicked, this, &TFoFakturaVydanaEdit::PrepnoutReverseCharge);

    // "Údaje pro průvodní doklad"
    auto* pd = new QWidget(tabs);
    pd->setObjectName(QStringLiteral("TabPruvodniDoklad"));
    auto* gp = formular(pd);
    MemoPrepravce = novyMemo(pd, "MemoPrepravce", 62);
    MemoPrepravce->setToolTip(QStringLiteral("Údaje o přepravci"));
    BtnVlastniPreprava = tlacitko(pd, "BtnVlastniPreprava", QStringLiteral("Vlastní přeprava"));
    BtnPrepravceOdberatel = tlacitko(pd, "BtnPrepravceOdberatel", QStringLiteral("Přepravce je odběratel"));
    EdDatumPrepravy = novyDatum(pd, "EdDatumPrepravy", 100);
    EdRzVozidla = novyEdit(pd, "EdRzVozidla", 120);
    MemoDoplnkoveUdaje = novyMemo(pd, "MemoDoplnkoveUdaje", 62);
    svazat(MemoPrepravce, QStringLiteral("PD_PREPRAVCE"));
    svazat(EdDatumPrepravy, QStringLiteral("PD_DATUM_PREPRAVY"));
    svazat(EdRzVozidla, QStringLiteral("PD_RZ_VOZIDLO"));
    svazat(MemoDoplnkoveUdaje, QStringLiteral("PD_DOPLNKOVE_UDAJE"));
    auto* tlacitkaPrepravy = new QVBoxLayout;
    tlacitkaPrepravy->addWidget(BtnVlastniPreprava);
    tlacitkaPrepravy->addWidget(BtnPrepravceOdberatel);
    tlacitkaPrepravy->addStretch(1);
    gp->addWidget(popisek(pd, QStringLiteral("Přepravce"), MemoPrepravce), 0, 0, Qt::AlignTop);
    gp->addWidget(MemoPrepravce, 0, 1);
    gp->addLayout(tlacitkaPrepravy, 0, 2);
    gp->addWidget(popisek(pd, QStringLiteral("Zahájení přepravy"), EdDatumPrepravy), 1, 0);
    gp->addWidget(EdDatumPrepravy, 1, 1, Qt::AlignLeft);
    gp->addWidget(popisek(pd, QStringLiteral("RZ vozidla"), EdRzVozidla), 2, 0);
    gp->addWidget(EdRzVozidla, 2, 1, Qt::AlignLeft);
    gp->addWidget(popisek(pd, QStringLiteral("Doplňkové údaje"), MemoDoplnkoveUdaje), 3, 0, Qt::AlignTop);
    gp->addWidget(MemoDoplnkoveUdaje, 3, 1);
    gp->setColumnStretch(1, 1);
    gp->setRowStretch(4, 1);
    tabs->addTab(pd, QStringLiteral("Údaje pro průvodní doklad"));
    connect(BtnVlastniPreprava, &QPushButton::clicked, this, &TFoFakturaVydanaEdit::VlastniPreprava);
    connect(BtnPrepravceOdberatel, &QPushButton::clicked, this, &TFoFakturaVydanaEdit::PrepravceJeOdberatel);

    // "Texty na dokladu"
    auto* texty = new QWidget(tabs);
    texty->setObjectName(QStringLiteral("TabTexty"));
    auto* gt = formular(texty);
    MemoTextZacatek = novyMemo(texty, "MemoTextZacatek", 46);
    MemoTextKonec = novyMemo(texty, "MemoTextKonec", 46);
    EdInfoRadek1 = novyEdit(texty, "EdInfoRadek1", 380);
    EdInfoRadek2 = novyEdit(texty, "EdInfoRadek2", 380);
    EdInfoRadek3 = novyEdit(texty, "EdInfoRadek3", 380);
    svazat(MemoTextZacatek, QStringLiteral("TEXT_ZACATEK"));
    svazat(MemoTextKonec, QStringLiteral("TEXT_KONEC"));
    svazat(EdInfoRadek1, QStringLiteral("INFO_RADEK_1"));
    svazat(EdInfoRadek2, QStringLiteral("INFO_RADEK_2"));
    svazat(EdInfoRadek3, QStringLiteral("INFO_RADEK_3"));
    // r is the first grid row after the five fields, and it takes the stretch.
    const int r = radkyFormulare(gt, {{QStringLiteral("Text na začátku dokladu"), MemoTextZacatek},
                                      {QStringLiteral("Text na konci dokladu"), MemoTextKonec},
                                      {QStringLiteral("Info řádek 1"), EdInfoRadek1},
                                      {QStringLiteral("Info řádek 2"), EdInfoRadek2},
                                      {QStringLiteral("Info řádek 3"), EdInfoRadek3}});
    gt->setColumnStretch(1, 1);
    gt->setRowStretch(r, 1);
    tabs->addTab(texty, QStringLiteral("Texty na dokladu"));
}

void TFoFakturaVydanaEdit::vytvoritAdresy(QWidget* rodic)
{
    auto* tabs = static_cast<QTabWidget*>(rodic);
    auto* odb = new QWidget(tabs);
    odb->setObjectName(QStringLiteral("TabOdberatel"));
    auto* g = formular(odb);
    EdOdberatelId = novyEdit(odb, "EdOdberatelId", 60);
    // The customer ID is only displayed; it changes through the pick and clear buttons next to it.
    EdOdberatelId->setReadOnly(true);
    EdOdberatelId->setFocusPolicy(Qt::NoFocus);
    EdOdberatelIc = novyEdit(odb, "EdOdberatelIc", 100);
    EdOdberatelDic = novyEdit(odb, "EdOdberatelDic", 110);
    EdOdberatelNazev = novyEdit(odb, "EdOdberatelNazev", 300);
    EdOdberatelUlice = novyEdit(odb, "EdOdberatelUlice", 300);
    EdOdberatelObec = novyEdit(odb, "EdOdberatelObec", 220);
    EdOdberatelPsc = novyEdit(odb, "EdOdberatelPsc", 70);
    EdOdberatelEmail = novyEdit(odb, "EdOdberatelEmail", 300);
    BtnVybratOdberatele = tlacitko(odb, "BtnVybratOdberatele", QStringLiteral("..."), 30);
    BtnVymazatOdberatele = tlacitko(odb, "BtnVymazatOdberatele", QStringLiteral("X"), 30);
    svazat(EdOdberatelId, QStringLiteral("ODBERATEL_ID"));
    svazat(EdOdberatelIc, QStringLiteral("ODBERATEL_IC"));
    svazat(EdOdberatelDic, QStringLiteral("ODBERATEL_DIC"));
    svazat(EdOdberatelNazev, QStringLiteral("ODBERATEL_NAZEV"));
    svazat(EdOdberatelUlice, QStringLiteral("ODBERATEL_ULICE"));
    svazat(EdOdberatelObec, QStringLiteral("ODBERATEL_OBEC"));
    svazat(EdOdberatelPsc, QStringLiteral("ODBERATEL_PSC"));
    svazat(EdOdberatelEmail, QStringLiteral("ODBERATEL_EMAIL"));
    auto* idRadek = new QHBoxLayout;
    idRadek->addWidget(EdOdberatelId);
    idRadek->addWidget(BtnVybratOdberatele);
    idRadek->addWidget(BtnVymazatOdberatele);
    idRadek->addSpacing(12);
    idRadek->addWidget(popisek(odb, QStringLiteral("IČ"), EdOdberatelIc));
    idRadek->addWidget(EdOdberatelIc);
    idRadek->addWidget(popisek(odb, QStringLiteral("DIČ"), EdOdberatelDic));
    idRadek->addWidget(EdOdberatelDic);
    idRadek->addStretch(1);
    g->addWidget(popisek(odb, QStringLiteral("ID"), EdOdberatelId), 0, 0);
    g->addLayout(idRadek, 0, 1);
    g->addWidget(popisek(odb, QStringLiteral("Název"), EdOdberatelNazev), 1, 0);
    g->addWidget(EdOdberatelNazev, 1, 1);
    g->addWidget(popisek(odb, QStringLiteral("Ulice"), EdOdberatelUlice), 2, 0);
    g->addWidget(EdOdberatelUlice, 2, 1);
    auto* obec = new QHBoxLayout;
    obec->addWidget(EdOdberatelObec, 1);
    obec->addWidget(EdOdberatelPsc);
    g->addWidget(popisek(odb, QStringLiteral("Obec"), EdOdberatelObec), 3, 0);
    g->addLayout(obec, 3, 1);
    g->addWidget(popisek(odb, QStringLiteral("Email"), EdOdberatelEmail), 4, 0);
    g->addWidget(EdOdberatelEmail, 4, 1);
    g->setRowStretch(5, 1);
    tabs->addTab(odb, QStringLiteral("Odběratel"));
    connect(BtnVybratOdberatele, &QPushButton::clicked, this, &TFoFakturaVydanaEdit::VybratOdberatele);
    connect(BtnVymazatOdberatele, &QPushButton::clicked, this, &TFoFakturaVydanaEdit::VymazatOdberateleHlavicky);

    auto* pri = new QWidget(tabs);
    pri->setObjectName(QStringLiteral("TabPrijemce"));
    auto* gp = formular(pri);
    EdPrijemceNazev = novyEdit(pri, "EdPrijemceNazev", 300);
    EdPrijemceUlice = novyEdit(pri, "EdPrijemceUlice", 300);
    EdPrijemceObec = novyEdit(pri, "EdPrijemceObec", 220);
    EdPrijemcePsc = novyEdit(pri, "EdPrijemcePsc", 70);
    svazat(EdPrijemceNazev, QStringLiteral("PRIJEMCE_NAZEV"));
    svazat(EdPrijemceUlice, QStringLiteral("PRIJEMCE_ULICE"));
    svazat(EdPrijemceObec, QStringLiteral("PRIJEMCE_OBEC"));
    svazat(EdPrijemcePsc, QStringLiteral("PRIJEMCE_PSC"));
    gp->addWidget(popisek(pri, QStringLiteral("Název"), EdPrijemceNazev), 0, 0);
    gp->addWidget(EdPrijemceNazev, 0, 1);
    gp->addWidget(popisek(pri, QStringLiteral("Ulice"), EdPrijemceUlice), 1, 0);
    gp->addWidget(EdPrijemceUlice, 1, 1);
    auto* obecP = new QHBoxLayout;
    obecP->addWidget(EdPrijemceObec, 1);
    obecP->addWidget(EdPrijemcePsc);
    gp->addWidget(popisek(pri, QStringLiteral("Obec"), EdPrijemceObec), 2, 0);
    gp->addLayout(obecP, 2, 1);
    gp->setRowStretch(3, 1);
    tabs->addTab(pri, QStringLiteral("Konečný příjemce"));
}

void TFoFakturaVydanaEdit::vytvoritRadky(QWidget* rodic)
{
    auto* tabs = static_cast<QTabWidget*>(rodic);
    using S = ModelPametoveTabulky::Sloupec;
    const auto vpravo = Qt::AlignRight | Qt::AlignVCenter;
    const auto stred = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto vlevo = Qt::AlignLeft | Qt::AlignVCenter;
    // The footer shows the text "Celkem" under DPH_KC and the sum of CENA_RADEK under its own
    // column.
    QWidget* strana = vytvoritStranuRadku(
        tabs, QStringLiteral("TabRadkyFaktury"), QStringLiteral("Řádky faktury"),
        {
            S{QStringLiteral("CISLO_RADEK"), QStringLiteral("Řádek"), false, {}, stred, 48},
            S{QStringLiteral("KOD_KARTA"), QStringLiteral("Kod skl. karty"), true, {}, vlevo, 100},
            S{QStringLiteral("RADEK_A"), QStringLiteral("Název  položky"), false, {}, vlevo, 260},
            S{QStringLiteral("MNOZSTVI"), QStringLiteral("Množství"), true, QStringLiteral("### ###.###"), vpravo, 75},
            S{QStringLiteral("KOD_MJ"), QStringLiteral("Mj"), false, {}, stred, 40},
            S{QStringLiteral("CENA_MJ"), QStringLiteral("Cena Mj"), true, QStringLiteral(",0.00 ;-,0.00 "), vpravo, 85},
            S{QStringLiteral("SLEVA_PROC"), QStringLiteral("Sleva %"), true, QStringLiteral(",0.00 %;-,0.00 %"), vpravo, 70},
            S{QStringLiteral("DPH_SAZBA"), QStringLiteral("DPH %"), false, {}, stred, 50},
            S{QStringLiteral("CENA_BEZ_DPH"), QStringLiteral("Cena bez DPH"), false, QStringLiteral("### ##0.00## "), vpravo, 95},
            S{QStringLiteral("DPH_KC"), QStringLiteral("DPH"), false, QStringLiteral("### ##0.00## "), vpravo, 85},
            S{QStringLiteral("CENA_RADEK"), QStringLiteral("Celkem cena"), false, QStringLiteral("### ###.00"), vpravo, 95},
            S{QStringLiteral("POZNAMKA_RADEK"), QStringLiteral("Poznámka"), true, {}, vlevo, 160},
        },
        QStringLiteral("KOD_KARTA"),
        {SoucetPaty{QStringLiteral("DPH_KC"), SoucetPaty::Druh::Text, QStringLiteral("Celkem")},
         SoucetPaty{QStringLiteral("CENA_RADEK"), SoucetPaty::Druh::Soucet, QStringLiteral("### ### ##0.00")}});
    // The footer's sum cell is kept in LblSoucetRadku.
    LblSoucetRadku = PataRadkuGridu->bunka(QStringLiteral("CENA_RADEK"));
    LblSoucetRadku->setObjectName(QStringLiteral("LblSoucetRadku"));
    pridatNapovedu(QStringLiteral("Vyvolání číselníku zboží  lze klávesou  F7"));
    pridatNapovedu(QStringLiteral("Vložení nového řádku  lze klávesou  Insert"));
    listaRadku()->addStretch(1);
    // The pick list makes no cards; a wine not yet in the codebook is made here.
    ActNovaKartaZbozi = new QAction(QStringLiteral("Nová karta zboží…"), this);
    ActNovaKartaZbozi->setObjectName(QStringLiteral("ActNovaKartaZbozi"));
    // Shift+F7 makes a new card, while plain F7 stays the pick.
    ActNovaKartaZbozi->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F7));
    ActNovaKartaZbozi->setShortcutContext(Qt::WindowShortcut);
    ActNovaKartaZbozi->setToolTip(QStringLiteral("Založí novou kartu zboží a vloží ji do aktuálního řádku (Shift+F7)"));
    addAction(ActNovaKartaZbozi);
    auto* novaKarta = new QToolButton(strana);
    novaKarta->setObjectName(QStringLiteral("BtnNovaKartaZbozi"));
    novaKarta->setDefaultAction(ActNovaKartaZbozi);
    novaKarta->setToolButtonStyle(Qt::ToolButtonTextOnly);
    novaKarta->setFocusPolicy(Qt::NoFocus);
    listaRadku()->addWidget(novaKarta);

    // The item name carries the "..." button of the goods pick.
    const int sloupecNazvu = ModelRadky->sloupecPole(QStringLiteral("RADEK_A"));
    // The delegate puts the pick button on the RADEK_A column. Its click first makes that row's
    // KOD_KARTA cell current, because kartaDoRadku fills the row of the current index.
    GridRadky->setItemDelegate(new DelegatRadkuDokladu(GridRadky, sloupecNazvu, [this](int radek) {
        GridRadky->setCurrentIndex(ModelRadky->index(radek, ModelRadky->sloupecPole(QStringLiteral("KOD_KARTA"))));
        DoplnitSklKmenPol();
    }));
    // The grid's own request for a card leads to the same pick as F7.
    connect(GridRadky, &MrizkaRadkuDokladu::vyberKarty, this, &TFoFakturaVydanaEdit::DoplnitSklKmenPol);
    // The model reports each changed field of a grid row by field name.
    connect(ModelRadky, &ModelPametoveTabulky::hodnotaZmenena, this, [this](int radek, const QString& pole) {
        if (pole == u"KOD_KARTA") {
            // A non-empty code is looked up only after the event loop returns, so the grid has
            // finished the edit. A change that a card write makes itself, while m_zpracovavamKod
            // is set, starts no lookup.
            const QString kod = Radky.text(QStringLiteral("KOD_KARTA")).trimmed();
            if (!kod.isEmpty() && !m_zpracovavamKod)
                QTimer::singleShot(0, this, [this, radek, kod] { HledatPodleKodu(radek, kod); });
        } else if (pole == u"MNOZSTVI" || pole == u"CENA_MJ" || pole == u"SLEVA_PROC" || pole == u"DPH_SAZBA") {
            // Only the four inputs of SpocitatRadek trigger a recomputation; changes to the
            // computed columns do not.
            PrepocitatRadekGridu(radek);
        }
    });
    connect(GridRadky->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& nyni, const QModelIndex& predtim) {
                const int kod = ModelRadky->sloupecPole(QStringLiteral("KOD_KARTA"));
                const int nazev = ModelRadky->sloupecPole(QStringLiteral("RADEK_A"));
                const int mnozstvi = ModelRadky->sloupecPole(QStringLiteral("MNOZSTVI"));
                if (!nyni.isValid()) return;
                // Leaving the card code of a row without one: the goods pick.
                if (predtim.isValid() && predtim.column() == kod && nyni.row() == predtim.row() && nyni.column() != kod &&
                    predtim.row() < Radky.pocetRadku()) {
                    // This is reached only by a sideways move inside the same row away from the
                    // code cell; moving to another row never opens the pick. An empty code then
                    // opens it, deferred until the current change is over.
                    Radky.prejit(predtim.row());
                    if (Radky.text(QStringLiteral("KOD_KARTA")).trimmed().isEmpty() && !m_zpracovavamKod)
                        QTimer::singleShot(0, this, [this] { DoplnitSklKmenPol(); });
                }
                // The item name is reached only through its button.
                if (nyni.column() == nazev) {
                    // In the column list above RADEK_A lies between KOD_KARTA and MNOZSTVI.
                    // Arriving from MNOZSTVI (from the right) lands on KOD_KARTA, and arriving
                    // from KOD_KARTA lands on MNOZSTVI, so the cell is skipped in the direction of
                    // travel.
                    const int dalsi = predtim.isValid() && predtim.column() > nazev ? nazev - 1 : nazev + 1;
                    // The move is deferred because setCurrentIndex inside currentChanged would run
                    // this handler again in the middle of the change. The row is checked again
                    // because rows may have been removed in the meantime.
                    QTimer::singleShot(0, this, [this, r = nyni.row(), dalsi] {
                        if (r < ModelRadky->rowCount()) GridRadky->setCurrentIndex(ModelRadky->index(r, dalsi));
                    });
                    return;
                }
                // Arriving at the quantity recomputes the row.
                if (nyni.column() == mnozstvi) PrepocitatRadekGridu(nyni.row());
            });

    // "Detail položky"
    auto* detail = new QWidget(tabs);
    detail->setObjectName(QStringLiteral("TabDetailPolozky"));
    auto* g = formular(detail);
    EdRadekA = novyEdit(detail, "EdRadekA", 500);
    CbRadekB = new TDBComboTextTarn(detail);
    CbRadekB->setObjectName(QStringLiteral("CbRadekB"));
    CbRadekB->addItems(kTextyRadkuB);
    CbRadekB->setMinimumWidth(500);
    EdRadekC = novyEdit(detail, "EdRadekC", 500);
    MemoPopisZbozi = novyMemo(detail, "MemoPopisZbozi", 80);
    EdSlevaDetail = novyEdit(detail, "EdSlevaDetail", 80);
    EdMnozstviDetail = novyEdit(detail, "EdMnozstviDetail", 80);
    EdSlevaDetail->CommaToPoint = false;
    // These are the detail widgets and the row columns they show and write.
    const std::pair<VazbaPole*, const char*> vazby[] = {{EdRadekA, "RADEK_A"},           {CbRadekB, "RADEK_B"},
                                                       {EdRadekC, "RADEK_C"},           {MemoPopisZbozi, "POPIS_ZBOZI"},
                                                       {EdSlevaDetail, "SLEVA_PROC"},   {EdMnozstviDetail, "MNOZSTVI"}};
    // TKDBEditTarn is cast first so that its own nastavZdroj is called, and the other kinds go
    // through VazbaPole. Each widget is kept in m_detail and gets the event filter, which writes
    // it back to Radky when focus leaves.
    for (const auto& [v, pole] : vazby) {
        if (auto* e = dynamic_cast<TKDBEditTarn*>(v)) e->nastavZdroj(&Radky, QLatin1String(pole));
        else v->nastavZdroj(&Radky, QLatin1String(pole));
        m_detail << v;
        dynamic_cast<QWidget*>(v)->installEventFilter(this);
    }
    const int r = radkyFormulare(g, {{QStringLiteral("Název položky  (ř. A)"), EdRadekA},
                                     {QStringLiteral("Název položky  (ř. B)"), CbRadekB},
                                     {QStringLiteral("Název položky  (ř. C)"), EdRadekC},
                                     {QStringLiteral("Popis položky"), MemoPopisZbozi},
                                     {QStringLiteral("Sleva %"), EdSlevaDetail},
                                     {QStringLiteral("Množství"), EdMnozstviDetail}},
                                 Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    g->setRowStretch(r, 1);
    tabs->addTab(detail, QStringLiteral("Detail položky"));
    // The detail is reloaded from the grid's current row each time its tab is shown.
    connect(tabs, &QTabWidget::currentChanged, this, [this, detail, tabs](int i) {
        if (tabs->widget(i) == detail) nacistDetail();
    });
}

void TFoFakturaVydanaEdit::PriVytvoreni()
{
    if (!jeDM1()) return;
    // Both choice lists are loaded only once the data module exists.
    const SeznamVyberu pravidla = DM1().db().NaplnitVyber(DruhVyberu::PravidlaDokladu, true, 1);
    CbPravidlo->naplnit(pravidla.polozky, pravidla.hodnoty);
    const SeznamVyberu ucty = DM1().db().NaplnitVyber(DruhVyberu::BankovniUcty, true);
    CbBankovniUcet->naplnit(ucty.polozky, ucty.hodnoty);
}

void TFoFakturaVydanaEdit::obnovitOvladace(std::initializer_list<VazbaPole*> ovladace)
{
    // Each widget rereads its column, because the record was changed in code rather than through
    // the widget.
    for (VazbaPole* v : ovladace) v->nacist();
}

void TFoFakturaVydanaEdit::NastavNovyZaznam()
{
    MemTable& h = BaseMemTaEdit;
    // Index 0 of the rule list is not a rule, so count() > 1 means at least one real rule exists
    // and index 1 is the first one.
    if (CbPravidlo->count() > 1) {
        CbPravidlo->setCurrentIndex(1);
        h.nastavit(QStringLiteral("ID_FAKT_PRAVIDLO"), CbPravidlo->GetAktualniHodnota().toInt());
    } else {
        dialogy().zprava(QStringLiteral("Nepodařilo se načíst fakturační pravidlo - zkontrolujte si číselník pravidel"),
                         QStringLiteral("Varování"), Ikona::Upozorneni);
    }
    // The rule is applied without the question, and it does nothing while no rule is set.
    PouzitPravidlo(false);
    if (ModZaznamu == TCisEditMode::EmNew) {
        // Only a brand-new invoice gets today's issue date and the dates derived from it; a copy
        // keeps its own.
        DoEditaceHlavicky(h);
        h.nastavit(QStringLiteral("DATUM_VYSTAVENI"), QDate::currentDate());
        // An invalid previous date is passed because the record had no issue date before.
        DoplnitDataZVystaveni(h, QDate(), PocetDnuSplatnost);
    }
}

void TFoFakturaVydanaEdit::zmenaDataVystaveni()
{
    // Only a new invoice moves its dates with the issue date; a stored one
    // keeps what it has.
    if (ModZaznamu != TCisEditMode::EmNew && ModZaznamu != TCisEditMode::EmCopy) return;
    MemTable& h = BaseMemTaEdit;
    if (h.jePrazdna()) return;
    // The issue date from before the widgets are written is kept, so DoplnitDataZVystaveni can
    // compare it with the new one.
    const QDate predtim = h.hodnota(QStringLiteral("DATUM_VYSTAVENI")).toDate();
    try {
        // All three date widgets are written first, so dates the user has typed are counted.
        EdDatumVystaveni->zapsat();
        EdDatumZP->zapsat();
        EdDatumSplatnost->zapsat();
    } catch (const ChybaPole&) {
        return;   // a date that is no date is reported when it is left
    }
    DoplnitDataZVystaveni(h, predtim, PocetDnuSplatnost);
    // Only the fulfilment and due dates are reread; the issue date widget already shows what was
    // written.
    obnovitOvladace({EdDatumZP, EdDatumSplatnost});
}

void TFoFakturaVydanaEdit::PouzitPravidlo(bool sDotazem)
{
    MemTable& h = BaseMemTaEdit;
    // With the question, any answer other than Yes leaves everything as it was; without it, the
    // rule is applied silently.
    if (sDotazem && dialogy().zprava(QStringLiteral("Změnit údaje podle nového fakturačního pravidla ?"), kDotaz, Ikona::Otazka,
                                     Tlacitka::AnoNe, Odpoved::Ano) != Odpoved::Ano)
        return;
    // With no rule chosen there is nothing to apply.
    if (h.jePrazdne(QStringLiteral("ID_FAKT_PRAVIDLO"))) return;
    DoEditaceHlavicky(h);
    // A number the user typed counts when the rule is not found.
    try {
        CbCisloFaktury->zapsat();
    } catch (const ChybaPole&) {
    }
    TInfoDokladPravidla pravidlo;
    if (DM1().db().NacistPravidloDokladu(h.text(QStringLiteral("ID_FAKT_PRAVIDLO")), pravidlo)) {
        try {
            // A field error while the rule is applied is shown, and the rest of the method still
            // runs.
            PouzitPravidloNaHlavicku(h, pravidlo);
        } catch (const ChybaPole& e) {
            dialogy().upozorneni(e.zprava(), QString());
        }
        const short predtim = PocetDnuSplatnost;
        // The rule's number of days due replaces the editor's count even when no question was
        // asked. The old count is kept in predtim so the due date can follow the change.
        PocetDnuSplatnost = short(pravidlo.PocetDnuSplatnost);
        // The user chose another rule for a new invoice: a due date that came
        // from the previous rule follows the new one.
        if (sDotazem && (ModZaznamu == TCisEditMode::EmNew || ModZaznamu == TCisEditMode::EmCopy)) {
            try {
                EdDatumVystaveni->zapsat();
                EdDatumSplatnost->zapsat();
                ZmenitDnySplatnosti(h, predtim, PocetDnuSplatnost);
                EdDatumSplatnost->nacist();
            } catch (const ChybaPole&) {
                // a date that is no date is reported when its field is left
            }
        }
    }
    // Without the question the variable symbol always follows the number; with it, it follows only
    // on Yes.
    if (!sDotazem || dialogy().otazka(QStringLiteral("Změnit i variabilní symbol podle nového čísla dokladu?"), kDotaz))
        NastavitVariabilniSymbol(h);
    // Every widget that the rule may have filled is reread.
    obnovitOvladace({CbPravidlo, CbBankovniUcet, CbZpusobUhrady, EdKonstSymbol, MemoTextZacatek, CbCisloFaktury, EdVarSymbol});
}

void TFoFakturaVydanaEdit::ZmenaPravidla()
{
    DoEditaceHlavicky(BaseMemTaEdit);
    const QString id = CbPravidlo->GetAktualniHodnota();
    // An empty choice stores null, and any other choice stores its ID as an integer. The value is
    // set before PouzitPravidlo, which reads it from the head.
    BaseMemTaEdit.nastavit(QStringLiteral("ID_FAKT_PRAVIDLO"), id.isEmpty() ? QVariant() : QVariant(id.toInt()));
    PouzitPravidlo(true);
}

void TFoFakturaVydanaEdit::naVstupuDoData(TDBEditDateTarn* pole)
{
    // A view-only editor fills no dates.
    if (ModZaznamu == TCisEditMode::EmNoEdit) return;
    MemTable& h = BaseMemTaEdit;
    try {
        EdDatumVystaveni->zapsat();
    } catch (const ChybaPole&) {
        return;
    }
    const QDate vystaveni = h.hodnota(QStringLiteral("DATUM_VYSTAVENI")).toDate();
    // Only an empty target field is filled, and only when the issue date is valid. With issue date
    // 1 March and 14 days due, an empty due date becomes 15 March and an empty fulfilment date
    // becomes 1 March.
    if (!vystaveni.isValid() || !pole->text().trimmed().isEmpty()) return;
    DoEditaceHlavicky(h);
    if (pole == EdDatumZP) h.nastavit(QStringLiteral("DATUM_ZP"), vystaveni);
    else h.nastavit(QStringLiteral("DATUM_SPLATNOST"), vystaveni.addDays(PocetDnuSplatnost));
    pole->nacist();
    // The text is selected only after the focus change has completed.
    QTimer::singleShot(0, pole, [pole] { pole->selectAll(); });
}

void TFoFakturaVydanaEdit::VybratOdberatele()
{
    TInfoAdresar partner;
    // The pick gets the current customer ID (0 when it is null) and returns false on cancel, which
    // leaves the head unchanged.
    if (!vyberPartnera || !vyberPartnera(partner, BaseMemTaEdit.hodnota(QStringLiteral("ODBERATEL_ID")).toInt())) return;
    NastavitOdberatele(BaseMemTaEdit, partner);
    obnovitOvladace({EdOdberatelId, EdOdberatelNazev, EdOdberatelUlice, EdOdberatelObec, EdOdberatelPsc, EdOdberatelIc,
                     EdOdberatelDic, EdOdberatelEmail});
}

void TFoFakturaVydanaEdit::VymazatOdberateleHlavicky()
{
    VymazatOdberatele(BaseMemTaEdit);
    obnovitOvladace({EdOdberatelId, EdOdberatelNazev, EdOdberatelUlice, EdOdberatelObec, EdOdberatelPsc, EdOdberatelIc,
                     EdOdberatelDic, EdOdberatelEmail});
}

void TFoFakturaVydanaEdit::VlastniPreprava()
{
    DoEditaceHlavicky(BaseMemTaEdit);
    QString text = TextVlastniPrepravy(DM1().parametry);
    // The text is cut to 240 characters, as it is in PrepravceJeOdberatel.
    BaseMemTaEdit.nastavit(QStringLiteral("PD_PREPRAVCE"), text.left(240));
    MemoPrepravce->nacist();
}

void TFoFakturaVydanaEdit::PrepravceJeOdberatel()
{
    DoEditaceHlavicky(BaseMemTaEdit);
    // What the user typed into the customer's fields counts.
    for (TKDBEditTarn* e : {EdOdberatelNazev, EdOdberatelUlice, EdOdberatelObec, EdOdberatelPsc}) {
        // A field whose text cannot be written is skipped silently and keeps its stored value.
        try {
            e->zapsat();
        } catch (const ChybaPole&) {
        }
    }
    BaseMemTaEdit.nastavit(QStringLiteral("PD_PREPRAVCE"), TextPrepravceOdberatel(BaseMemTaEdit).left(240));
    MemoPrepravce->nacist();
}

// ---------------------------------------------------------------- rows

QString TFoFakturaVydanaEdit::textSouctu() const { return textPaty(QStringLiteral("CENA_RADEK")); }

void TFoFakturaVydanaEdit::PrepocitatRadekGridu(int radek)
{
    // A row out of range, for example one removed before a deferred call ran, is ignored.
    if (radek < 0 || radek >= Radky.pocetRadku()) return;
    Radky.prejit(radek);
    try {
        PrepocitatRadek(Radky, ZapnutaReverseCharge);
        Radky.ulozit();
    } catch (const std::exception& e) {
        // On any failure, such as an overflow or an unparsable discount, the edit is cancelled so
        // the row keeps its old prices, and the message is shown.
        Radky.zrusit();
        dialogy().upozorneni(QString::fromUtf8(e.what()), QString());
        return;
    }
    ModelRadky->obnovitRadek(radek);
    radkyZmeneny();
}

void TFoFakturaVydanaEdit::PrepnoutReverseCharge(bool zapnuto)
{
    ZapnutaReverseCharge = zapnuto;
    // A cell still in edit is committed first, so its value is used in the recomputation.
    GridRadky->potvrditEditaci();
    // Repainting is held off while every row is recomputed, and the model then refreshes all rows
    // once.
    GridRadky->setUpdatesEnabled(false);
    PrepocitatVsechnyRadky(Radky, ZapnutaReverseCharge);
    ModelRadky->obnovitVse();
    GridRadky->setUpdatesEnabled(true);
    radkyZmeneny();
}

void TFoFakturaVydanaEdit::vyplnitRadekZKarty(int radek, const TInfoCZbozi& karta)
{
    if (radek < 0 || radek >= Radky.pocetRadku()) return;
    Radky.prejit(radek);
    try {
        VyplnitRadekZKarty(Radky, karta, DM1().parametry);
        Radky.ulozit();
    } catch (const ChybaPole& e) {
        // Only ChybaPole is caught here; the row edit is cancelled and the row keeps its previous
        // values.
        Radky.zrusit();
        dialogy().upozorneni(e.zprava(), QString());
        return;
    }
    ModelRadky->obnovitRadek(radek);
    radkyZmeneny();
}

void TFoFakturaVydanaEdit::HledatPodleKodu(int radek, const QString& kod)
{
    if (radek < 0 || radek >= Radky.pocetRadku()) return;
    // The flag is set for the whole lookup, and Konec clears it on every exit, including an
    // exception.
    m_zpracovavamKod = true;
    struct Konec {
        bool& b;
        ~Konec() { b = false; }
    } konec{m_zpracovavamKod};
    TInfoCZbozi karta;
    // Exactly one card with the code fills the row directly; no match or several matches open the
    // pick restricted to that code.
    if (NajitKartyPodleKodu(DM1().db(), kod, karta) == 1) vyplnitRadekZKarty(radek, karta);
    else if (vyberZbozi && vyberZbozi(karta, PodminkaKoduKarty(kod))) vyplnitRadekZKarty(radek, karta);
    // Focus returns to the code cell, and the posted event then moves it to the quantity and
    // recomputes the row.
    GridRadky->setCurrentIndex(ModelRadky->index(radek, ModelRadky->sloupecPole(QStringLiteral("KOD_KARTA"))));
    QCoreApplication::postEvent(this, new UdalostFokusu(1));
}

void TFoFakturaVydanaEdit::DoplnitSklKmenPol()
{
    // With false, the rows tab is not switched to and the grid does not take focus.
    kartaDoRadku([this](TInfoCZbozi& karta) { return vyberZbozi && vyberZbozi(karta, QString()); }, false);
}

void TFoFakturaVydanaEdit::VlozitNovouKartuZbozi()
{
    kartaDoRadku([this](TInfoCZbozi& karta) { return novaKartaZbozi && novaKartaZbozi(karta); }, true);
}

// A card the user picks or makes goes into the current row (a new row at the
// end when there is none), and the focus moves on to the row's quantity.
void TFoFakturaVydanaEdit::kartaDoRadku(const std::function<bool(TInfoCZbozi&)>& ziskat, bool naRadky)
{
    if (!Radky.jeOtevreno()) Radky.otevrit();
    // The grid's pending edit is committed before the current index is read.
    GridRadky->potvrditEditaci();
    m_zpracovavamKod = true;
    struct Konec {
        bool& b;
        ~Konec() { b = false; }
    } konec{m_zpracovavamKod};
    const QModelIndex i = GridRadky->currentIndex();
    TInfoCZbozi karta;
    // A cancelled pick or a card that was not made changes nothing.
    if (!ziskat(karta)) return;
    if (naRadky) PageRadky->setCurrentIndex(0);
    int radek = i.isValid() ? i.row() : -1;
    // With no current row, a new row is appended at the end and filled.
    if (radek < 0) radek = pridatRadekNaKonec();
    vyplnitRadekZKarty(radek, karta);
    if (naRadky) GridRadky->setFocus();
    GridRadky->setCurrentIndex(ModelRadky->index(radek, ModelRadky->sloupecPole(QStringLiteral("KOD_KARTA"))));
    QCoreApplication::postEvent(this, new UdalostFokusu(1));
}

void TFoFakturaVydanaEdit::InsertNewRadek()
{
    m_zpracovavamKod = true;   // moving onto the new row is not leaving a code
    struct Konec {
        bool& b;
        ~Konec() { b = false; }
    } konec{m_zpracovavamKod};
    TFoBasedMemEditRadky::InsertNewRadek();
}

void TFoFakturaVydanaEdit::PozadavekFokusu(int parametr)
{
    const QModelIndex i = GridRadky->currentIndex();
    if (!i.isValid()) return;
    // Example: parametr 2 selects CENA_MJ in the current row, and 1 or any other value selects
    // MNOZSTVI.
    const int sloupec = ModelRadky->sloupecPole(parametr == 2 ? QStringLiteral("CENA_MJ") : QStringLiteral("MNOZSTVI"));
    GridRadky->setFocus();
    GridRadky->setCurrentIndex(ModelRadky->index(i.row(), sloupec));
    if (parametr == 1) PrepocitatRadekGridu(i.row());   // the focus arrived at "Množství"
}

void TFoFakturaVydanaEdit::customEvent(QEvent* e)
{
    if (e->type() == kZpravaFokusu) {
        PozadavekFokusu(static_cast<UdalostFokusu*>(e)->parametr);
        return;
    }
    // Any other custom event goes to the base class.
    TFoBasedMemEditRadky::customEvent(e);
}

void TFoFakturaVydanaEdit::nacistDetail()
{
    const QModelIndex i = GridRadky->currentIndex();
    if (!i.isValid() || i.row() >= Radky.pocetRadku()) {
        // Without a current row the detail widgets are disabled and keep whatever they last
        // showed.
        for (VazbaPole* v : m_detail) dynamic_cast<QWidget*>(v)->setEnabled(false);
        return;
    }
    Radky.prejit(i.row());
    for (VazbaPole* v : m_detail) {
        dynamic_cast<QWidget*>(v)->setEnabled(true);
        v->nacist();
    }
}

void TFoFakturaVydanaEdit::zapsatDetail(VazbaPole* pole)
{
    const QModelIndex i = GridRadky->currentIndex();
    if (!i.isValid() || i.row() >= Radky.pocetRadku()) return;
    Radky.prejit(i.row());
    // The value from before the write decides whether anything changed; an unchanged field leaves
    // the row's prices and the grid alone.
    const QVariant predtim = Radky.hodnota(pole->pole());
    try {
        pole->zapsat();
    } catch (const ChybaPole& e) {
        // A value the widget cannot convert cancels the row edit and is reported.
        Radky.zrusit();
        dialogy().upozorneni(e.zprava(), QString());
        return;
    }
    const bool zmena = Radky.hodnota(pole->pole()) != predtim;
    Radky.ulozit();
    if (!zmena) return;
    // Only discount and quantity feed the prices; names and description just refresh the grid row.
    if (pole == EdSlevaDetail || pole == EdMnozstviDetail) PrepocitatRadekGridu(i.row());
    ModelRadky->obnovitRadek(i.row());
    radkyZmeneny();
}

bool TFoFakturaVydanaEdit::eventFilter(QObject* o, QEvent* e)
{
    // Focus entering the fulfilment or due date may fill it from the issue date, and focus leaving
    // the issue date may move the others.
    if (e->type() == QEvent::FocusIn && (o == EdDatumZP || o == EdDatumSplatnost))
        naVstupuDoData(static_cast<TDBEditDateTarn*>(o));
    if (e->type() == QEvent::FocusOut && o == EdDatumVystaveni) zmenaDataVystaveni();
    // Leaving any detail widget writes its value to the current row.
    if (e->type() == QEvent::FocusOut)
        for (VazbaPole* v : m_detail)
            if (dynamic_cast<QObject*>(v) == o) zapsatDetail(v);
    // The event is never consumed here, so the base filter still sees it.
    return TFoBasedMemEditRadky::eventFilter(o, e);
}

// ---------------------------------------------------------------- show and save

void TFoFakturaVydanaEdit::PoZobrazeni()
{
    // An empty head counts as no reverse charge; the flag is set before the base class shows the
    // record.
    const QVariant rc = BaseMemTaEdit.jePrazdna() ? QVariant() : BaseMemTaEdit.hodnota(QStringLiteral("DPH_REVERSE_CHARGE"));
    ZapnutaReverseCharge = !rc.isNull() && rc.toBool();
    TFoBasedMemEditRadky::PoZobrazeni();
    // A new invoice starts with the focus on the issue date.
    if (ModZaznamu == TCisEditMode::EmNew) EdDatumVystaveni->setFocus();
}

QString TFoFakturaVydanaEdit::SqlRadku() const { return QLatin1String(kSqlRadkuFaktury); }

bool TFoFakturaVydanaEdit::ZaznamZmenen()
{
    // The grid's open cell and a focused detail widget are written before the base class decides
    // whether anything changed, so the last edits count.
    GridRadky->potvrditEditaci();
    for (VazbaPole* v : m_detail)
        if (dynamic_cast<QWidget*>(v) == focusWidget()) zapsatDetail(v);
    return TFoBasedMemEditRadky::ZaznamZmenen();
}

bool TFoFakturaVydanaEdit::KontrolaPredUlozenim()
{
    // A role that may only view invoices reads them; it saves nothing.
    if (!TFoBasedMemEditRadky::KontrolaPredUlozenim()) return false;
    // The fulfilment date widget is reread when DoplnitDatumPlneni has filled the date.
    if (DoplnitDatumPlneni(BaseMemTaEdit)) EdDatumZP->nacist();
    // A new invoice takes its key inside the save (UlozitFakturu).
    return true;
}

bool TFoFakturaVydanaEdit::KontrolaZaznamu()
{
    // The check's message is kept in ErrorHlaseni, and an empty text means the record passes.
    ErrorHlaseni = KontrolaFaktury(BaseMemTaEdit);
    if (ErrorHlaseni.isEmpty()) return true;
    dialogy().textoveOkno(QStringLiteral("Chybové hlášení"), ErrorHlaseni);
    return false;
}

void TFoFakturaVydanaEdit::UlozitDoklad() { UlozitFakturu(DM1().db(), BaseMemTaEdit, Radky); }

bool TFoFakturaVydanaEdit::ZapsatZaznam()
{
    // A number another invoice already has is stored only when the user says
    // so; otherwise the editor stays open at the number.
    QStringList stejne;
    try {
        // Other invoices with the same number are looked up, leaving out this invoice's own ID.
        stejne = FakturySeStejnymCislem(DM1().db(), BaseMemTaEdit.text(QStringLiteral("CISLO_FAKTURA")),
                                        BaseMemTaEdit.hodnota(QStringLiteral("ID")));
    } catch (const fb::ChybaDatabaze&) {
        // A number the database cannot even compare is refused by the save below.
    }
    // The question defaults to No. Any answer but Yes brings the first header tab and the number
    // field forward and stops the save.
    if (!stejne.isEmpty() &&
        !dialogy().otazka(OtazkaStejnehoCisla(BaseMemTaEdit.text(QStringLiteral("CISLO_FAKTURA")), stejne), kDotaz, Odpoved::Ne)) {
        PageHlavicka->setCurrentIndex(0);
        CbCisloFaktury->setFocus();
        return false;
    }
    return TFoBasedMemEditRadky::ZapsatZaznam();
}

// ---------------------------------------------------------------- the list

TFoFakturaVydanaView::TFoFakturaVydanaView(QWidget* parent) : TFoBasedViewDuo(parent, QStringLiteral("FoFakturaVydanaView"))
{
    setWindowTitle(QStringLiteral("Faktury vydané"));
    IdxSkupinaReportu = 5;
    // The rows below are shown, not edited here.
    if (auto* lista = findChild<QToolBar*>(QStringLiteral("UpravyGridSub"))) lista->setVisible(false);
    for (const char* a : {"ActPreviewOne", "ActPreviewAll"}) {
        akce(QLatin1String(a))->setVisible(true);
        akce(QLatin1String(a))->setEnabled(true);
    }
    inicializovat();
}

void TFoFakturaVydanaView::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_FAKTURA_HEAD"), QLatin1String(kTabulkaFakturaHead), QStringLiteral("ORDER BY ID,CISLO_RADEK"));
    NastavitDetailSql(QStringLiteral("VIEW_FAKTURA_ROWS"), QLatin1String(kTabulkaFakturaRows),
                      QStringLiteral("ORDER BY CISLO_RADEK,ID,RADEK_A"));
}

void TFoFakturaVydanaView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoFakturaVydanaEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
    // The editor serves one invoice after another: no rule is applied yet.
    static_cast<TFoFakturaVydanaEdit*>(EditMemForm)->PocetDnuSplatnost = 0;
}

void TFoFakturaVydanaView::PoSestaveniSloupcu()
{
    RozlozeniSloupcu s = TovarniRozlozeniDetailu();
    // The masks override the factory layout of the detail grid for these five columns only.
    for (DefiniceSloupce& d : s) {
        if (d.pole == u"MNOZSTVI" || d.pole == u"SLEVA_PROC") d.maska = QStringLiteral("### ###.###");
        else if (d.pole == u"CENA_MJ" || d.pole == u"CENA_BEZ_DPH") d.maska = QStringLiteral("### ##0.00## ");
        else if (d.pole == u"CENA_RADEK") d.maska = QStringLiteral("### ###.00");
    }
    BaseDataSetSub->nastavSloupce(s);
    const QFontMetrics pismo(ViewDataGridSub->horizontalHeader()->font());
    // Each column is at least as wide as its title in the header font.
    for (int i = 0; i < s.size(); ++i) ViewDataGridSub->setColumnWidth(i, std::max(s[i].sirka, SirkaTitulku(pismo, s[i].titulek)));
}

void TFoFakturaVydanaView::Editovat()
{
    TFoBasedViewDuo::Editovat();
    obnovitDetail();   // the rows may have changed with the invoice
}

void TFoFakturaVydanaView::TovarniSloupce()
{
    TFoBasedView::TovarniSloupce();
    // After the base class restores the factory columns, the detail masks and widths are applied
    // again.
    PoSestaveniSloupcu();
}

void TFoFakturaVydanaView::NahledTisku()
{
    // The firm's default invoice form, else form 51.
    TiskZaznamu(CisloReportuFaktury(DM1().parametry));
}

void TFoFakturaVydanaView::VyberNahledu()
{
    // Without the print right nothing happens, and no message is shown.
    if (!PravoTisk()) return;
    // A null ID means there is no current record, and a message is shown instead of the preview
    // choice.
    if (aktualniHodnota(QStringLiteral("ID")).isNull()) {
        dialogy().informace(QStringLiteral("Není žádný záznam k tisku"), QString::fromUtf8(kTitulAplikace));
        return;
    }
    TFoBasedViewDuo::VyberNahledu();
}

QWidget* VytvoritFakturaVydanaView(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoFakturaVydanaView(rodic);
    okno->FormModulCodeNameView = modul;
    return okno;
}

