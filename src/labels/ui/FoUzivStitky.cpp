/*
 * Builds the editor and the list window for wine labels kept in STITKY_UZIV. The editor has three
 * pages whose widgets are bound to the memory record BaseMemTaEdit through svazat. The EU page
 * recomputes its hints (energy, sweetness, nutrients, e-label address) from the text currently
 * typed, and the EU data are saved together with the label through a callback of UlozitZaznam. The
 * view opens that editor: its NacistZaznamDoEditoru loads the record first and then the EU data
 * with their version, which ZapsatZaznam later hands back. The list also drives printing, preview
 * and the designer through one routine (tisk), keeps the chosen exhibitor in m_vystavce for the
 * prints and e-labels, and writes e-label pages for one label or for every label marked by the
 * user.
 */
#include "FoUzivStitky.h"
#include "PanelTiskuStitku.h"

#include "data/KodEan.h"
#include "data/fb/Fb.h"
#include "maintenance/GeneratoryARazitka.h"
#include "framework/KratkeDatum.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"
#include "labels/TiskStitku.h"
#include "labels/EEtiketa.h"
#include "labels/KategorieCukernatosti.h"
#include "codebooks/Odrudy.h"
#include "framework/ui/VyberZaznamu.h"
#include "reports/engine/Sestava.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/NastaveniStitku.h"
#include "session/Slozky.h"
#include "session/Verze.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Window title for the list's message boxes.
QString titul() { return QString::fromUtf8(kTitulAplikace); }

// Builds a bound line edit on which Enter moves on like Tab. A width of 0 leaves the size free; up
// to 180 it becomes both minimum and maximum, so 100 gives a field exactly 100 wide, while 420 is
// only a minimum and the field can grow.
TKDBEditTarn* edit(QWidget* rodic, const char* jmeno, int sirka = 0)
{
    auto* e = new TKDBEditTarn(rodic);
    e->setObjectName(QLatin1String(jmeno));
    e->KeyLikeTab = keyEnter;
    if (sirka > 0) e->setMinimumWidth(sirka);
    // Short values keep a short field.
    if (sirka > 0 && sirka <= 180) e->setMaximumWidth(sirka);
    return e;
}

// Multi-line field of fixed height; only the width may grow, from 380 up.
TDBMemoTarn* memo(QWidget* rodic, const char* jmeno, int vyska)
{
    auto* m = new TDBMemoTarn(rodic);
    m->setObjectName(QLatin1String(jmeno));
    m->setFixedHeight(vyska);
    m->setMinimumWidth(380);
    return m;
}

// A caption over a second, smaller line ("(240 znaků)").
QLabel* popis(QWidget* rodic, const QString& text, const QString& pod = {})
{
    // With an empty second line only the caption is shown. The label is rich text so that the <br>
    // and <small> take effect.
    auto* l = new QLabel(pod.isEmpty() ? text : QStringLiteral("%1<br><small>%2</small>").arg(text, pod), rodic);
    l->setTextFormat(Qt::RichText);
    return l;
}

} // namespace

// ---------------------------------------------------------------- editor

TFoUzivStitkyEdit::TFoUzivStitkyEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoUzivStitkyEdit"), QStringLiteral("STITKY_UZIV"))
{
    setWindowTitle(QStringLiteral("Úprava záznamu"));
    // The EU data travel in the label's memory record under their own names.
    {
        // The record is closed so PridatPoleEu can change its columns, and it is reopened only if
        // it was open before, so a closed record stays closed.
        const bool otevreno = BaseMemTaEdit.jeOtevreno();   // still without rows here
        BaseMemTaEdit.zavrit();
        PridatPoleEu(BaseMemTaEdit);
        if (otevreno) BaseMemTaEdit.otevrit();
    }
    // All three pages sit in one tab widget on the editor's work area; KontrolaZaznamu switches to
    // them by index (0 basic, 1 settings, 2 EU).
    auto* hl = new QVBoxLayout(plocha());
    hl->setContentsMargins(8, 8, 8, 8);
    Stranky = new QTabWidget(plocha());
    Stranky->setObjectName(QStringLiteral("Stranky"));
    hl->addWidget(Stranky);

    // Page "Zakladní údaje".
    auto* zakladni = new QWidget(Stranky);
    zakladni->setObjectName(QStringLiteral("TabZakladni"));
    auto* f = new QFormLayout(zakladni);
    f->setHorizontalSpacing(12);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    // One bound line: object name, UTF-8 caption, record column and the width handed to edit().
    struct Radek {
        const char* jmeno;
        const char* popis;
        const char* pole;
        int sirka;
    };
    const Radek nazvy[] = {
        {"EdNazevVyrobek1", "Název výrobek 1", "NAZEV_VYROBEK_1", 420},
        {"EdNazevVyrobek2", "Název výrobek 2", "NAZEV_VYROBEK_2", 420},
        {"EdNazevVyrobek3", "Název výrobek 3", "NAZEV_VYROBEK_3", 420},
        {"EdOznaceniSarze", "Označení šarže", "OZNACENI_SARZE", 180},
        {"EdObsahAlkohol", "Obsah alkohol", "OBSAH_ALKOHOL", 180},
        {"EdObjemBaleni", "Objem balení", "OBJEM_BALENI", 180},
    };
    // The alcohol field is kept because the EU page reads its text as a fallback and recomputes
    // when it changes.
    for (const Radek& r : nazvy) {
        auto* e = edit(zakladni, r.jmeno, r.sirka);
        svazat(e, QLatin1String(r.pole));
        f->addRow(QString::fromUtf8(r.popis), e);
        if (QLatin1String(r.pole) == QLatin1String("OBSAH_ALKOHOL")) m_obsahAlkohol = e;
    }
    // What each user text is for on the shipped templates: the caption says
    // it, the empty field shows an example, the hint says how it prints.
    struct UzivText {
        const char* ucel;      // under the caption
        const char* priklad;   // shown in the empty field
        const char* napoveda;  // tooltip
    };
    const UzivText uzivTexty[] = {
        {"volný řádek etikety", "např. Vyrobeno v České republice",
         "Volný řádek etikety, tiskne se tak, jak je napsán."},
        {"alergeny (tiskne se tučně)", "např. Obsahuje siřičitany",
         "Údaj o alergenech: tiskne se tučně přesně tak, jak je napsán (např. „Obsahuje siřičitany, vaječný "
         "bílek“). Program nic nedoplňuje ani nevynechává."},
        {"odkaz na e-etiketu (QR kód)", "https://…",
         "Celá webová adresa elektronické etikety (složení a výživové údaje) začínající http:// nebo https://. "
         "Šablony s e-etiketou ji tisknou jako QR kód; jiný text se netiskne."},
    };
    // i runs from 1 to 3 so that it forms the names MemoUzivText1..3 and the columns
    // UZIV_TEXT_1..3; the table of purposes is indexed from 0, hence i - 1.
    for (int i = 1; i <= 3; ++i) {
        const UzivText& u = uzivTexty[i - 1];
        // The temporary byte array lives until the end of this statement, which is enough because
        // memo copies the name into a QString at once.
        auto* m = memo(zakladni, QStringLiteral("MemoUzivText%1").arg(i).toLatin1().constData(), 46);
        m->setPlaceholderText(QString::fromUtf8(u.priklad));
        m->setToolTip(QString::fromUtf8(u.napoveda));
        svazat(m, QStringLiteral("UZIV_TEXT_%1").arg(i));
        QLabel* l = popis(zakladni, QStringLiteral("Uživatelský text %1").arg(i),
                          QStringLiteral("(240 znaků)<br>%1").arg(QString::fromUtf8(u.ucel)));
        l->setObjectName(QStringLiteral("LblUzivText%1").arg(i));
        // The caption carries the same hint as the field, so hovering either one shows it.
        l->setToolTip(m->toolTip());
        f->addRow(l, m);
    }
    const Radek dalsi[] = {
        {"EdMistoPuvodu", "Místo původu", "MISTO_PUVODU", 420},
        {"EdEvidCislo", "Evidenční číslo", "EVID_CIS_JAKOSTI", 180},
        {"EdRocnik", "Ročník", "ROCNIK", 100},
        {"EdZnacka", "Značka", "ZNACKA", 100},
        {"EdEan13", "EAN 13", "EAN13", 180},
        {"EdEan128", "EAN 128", "EAN128", 420},
    };
    // The EAN-13 field is kept so that KontrolaZaznamu can put the focus back on it when the check
    // digit is refused.
    for (const Radek& r : dalsi) {
        auto* e = edit(zakladni, r.jmeno, r.sirka);
        svazat(e, QLatin1String(r.pole));
        f->addRow(QString::fromUtf8(r.popis), e);
        if (QLatin1String(r.pole) == QLatin1String("EAN13")) {
            m_ean13 = e;
            e->setToolTip(QStringLiteral("Čárový kód EAN-13: 13 číslic včetně kontrolní (nebo 12, kontrolní se doplní)"));
        }
        if (QLatin1String(r.pole) == QLatin1String("EAN128"))
            e->setToolTip(QStringLiteral("GS1-128 s identifikátory v závorkách, např. (01)08594001234561(10)L21-04; "
                                         "prázdné: složí se z EAN 13 a šarže"));
    }
    // Filling date field with a "Dnes" button beside it; Dnes writes to both the record and the
    // field.
    m_datumPlneni = edit(zakladni, "EdDatumPlneni", 140);
    svazat(m_datumPlneni, QStringLiteral("DATUM_PLNENI"));
    auto* dnes = new QPushButton(QStringLiteral("Dnes"), zakladni);
    dnes->setObjectName(QStringLiteral("BtnDnes"));
    // Without autoDefault the button does not become the dialog's default, so Enter in a field
    // does not press it.
    dnes->setAutoDefault(false);
    connect(dnes, &QPushButton::clicked, this, &TFoUzivStitkyEdit::Dnes);
    auto* datum = new QHBoxLayout;
    datum->addWidget(m_datumPlneni);
    datum->addWidget(dnes);
    datum->addStretch(1);
    f->addRow(QStringLiteral("Datum plnění"), datum);
    auto* uzivMemo = memo(zakladni, "MemoUzivMemo", 90);
    svazat(uzivMemo, QStringLiteral("UZIV_MEMO_3000"));
    f->addRow(popis(zakladni, QStringLiteral("Uživatelské memo "), QStringLiteral("(3 000 znaků)")), uzivMemo);
    // The user selection mark; VytvoritEEtiketyVybranych collects every row where it is set.
    auto* vyber = new TDBCheckboxMy(QStringLiteral("Uživ. výběr"), zakladni);
    vyber->setObjectName(QStringLiteral("ChbUzivVyber"));
    vyber->EnterIsTab = true;
    svazat(vyber, QStringLiteral("UZIV_VYBER"));
    f->addRow(QString(), vyber);
    Stranky->addTab(zakladni, QStringLiteral("Zakladní údaje"));

    // Page "Nastavení ".
    auto* nastaveni = new QWidget(Stranky);
    nastaveni->setObjectName(QStringLiteral("TabNastaveni"));
    auto* nv = new QVBoxLayout(nastaveni);
    auto* g = new QFormLayout;
    g->setHorizontalSpacing(12);
    g->setLabelAlignment(Qt::AlignRight);
    auto* sada = new TDBComboTextTarn(nastaveni);
    sada->setObjectName(QStringLiteral("CbSadaStitku"));
    sada->addItems({QStringLiteral("Láhve"), QStringLiteral("Kegy"), QStringLiteral("Beginy"), QStringLiteral("Zatřídění"),
                    QStringLiteral("Výstavy")});
    sada->setMinimumWidth(220);
    svazat(sada, QStringLiteral("SADA_STITEK"));
    g->addRow(QStringLiteral("Sada štítků"), sada);
    const Radek nastaveniRadky[] = {
        {"EdRozmerStitku", "Rozměr štítku", "ROZMER_STITEK", 120},
        {"EdNazevStitku", "Název štítku", "NAZEV_STITEK", 260},
        {"EdPocetNaArch", "Počet štítků na arch ", "POCET_STITKU_ARCH", 80},
        {"EdPocetKopii", "Počet kopií (archu)", "POCET_STITKU_KOPIE", 80},
        {"EdPoznamka", "Poznámka", "POZNAMKA_STITEK", 420},
    };
    for (const Radek& r : nastaveniRadky) {
        auto* e = edit(nastaveni, r.jmeno, r.sirka);
        svazat(e, QLatin1String(r.pole));
        g->addRow(QString::fromUtf8(r.popis), e);
    }
    // Printer kind: value "1" for a sheet, "2" for a roll, stored in ID_STYLE. A change also
    // reruns NastavitZdrojSablony.
    m_typTiskarny = new TJvDBComboBoxTarn(nastaveni);
    m_typTiskarny->setObjectName(QStringLiteral("CbTypTiskarny"));
    m_typTiskarny->naplnit({QStringLiteral("1. Štítky jsou na archu "), QStringLiteral("2. Štítky jsou na roli (Zebra, SATO, atd.)")},
                           {QStringLiteral("1"), QStringLiteral("2")});
    svazat(m_typTiskarny, QStringLiteral("ID_STYLE"));
    g->addRow(QStringLiteral("Typ tiskárny"), m_typTiskarny);
    auto* vzor = new TDBCheckboxMy(QStringLiteral("Vzorový štítek"), nastaveni);
    vzor->setObjectName(QStringLiteral("ChbVzorovyStitek"));
    vzor->EnterIsTab = true;
    svazat(vzor, QStringLiteral("VZOROVY_STITEK"));
    g->addRow(QString(), vzor);
    nv->addLayout(g);

    auto* skupina = new QGroupBox(QStringLiteral("Tisková šablona"), nastaveni);
    skupina->setObjectName(QStringLiteral("GroupSablona"));
    auto* sg = new QGridLayout(skupina);
    sg->setHorizontalSpacing(10);
    // Template source: "1" is a file in the PC folder, "2" a template in the database.
    // NastavitZdrojSablony enables either the file name with its "..." button or the database
    // list.
    m_zdroj = new TJvDBComboBoxTarn(skupina);
    m_zdroj->setObjectName(QStringLiteral("CbZdrojSablony"));
    m_zdroj->naplnit({QStringLiteral("Šablona uložená ve složce PC"), QStringLiteral("Šablona uložená v databázi")},
                     {QStringLiteral("1"), QStringLiteral("2")});
    svazat(m_zdroj, QStringLiteral("INDEX_REPORT_ZDROJ"));
    sg->addWidget(new QLabel(QStringLiteral("Vybraný zdroj šablony  "), skupina), 0, 0);
    sg->addWidget(m_zdroj, 0, 1, 1, 2);
    m_nazevSestava = edit(skupina, "EdNazevSestava", 260);
    svazat(m_nazevSestava, QStringLiteral("NAZEV_SESTAVA"));
    m_vyberSouboru = new QPushButton(QStringLiteral("..."), skupina);
    m_vyberSouboru->setObjectName(QStringLiteral("BtnVyberSouboru"));
    m_vyberSouboru->setAutoDefault(false);
    m_vyberSouboru->setFixedWidth(32);
    connect(m_vyberSouboru, &QPushButton::clicked, this, &TFoUzivStitkyEdit::VybratSoubor);
    sg->addWidget(popis(skupina, QStringLiteral("Název tiskové šablony"), QStringLiteral("ve složce na PC")), 1, 0);
    sg->addWidget(m_nazevSestava, 1, 1);
    sg->addWidget(m_vyberSouboru, 1, 2);
    m_sablonaDb = new TJvDBComboBoxTarn(skupina);
    m_sablonaDb->setObjectName(QStringLiteral("CbSablonaDb"));
    m_sablonaDb->setMinimumWidth(260);
    {
        // The database template list is read once, in a read-only transaction, as names with their
        // IDs as text, sorted by name; the ID goes into ID_REPORT. The list is filled only here,
        // while the editor exists.
        QStringList nazvy, id;
        fb::Transakce tr(DM1().db().spojeni(), fb::Transakce::Druh::Cteni);
        fb::Prikaz q(tr, QStringLiteral("SELECT * FROM USER_REPORTS  ORDER BY NAZEV_REPORT"));
        q.otevrit();
        while (q.dalsi()) {
            nazvy << q.hodnota(QStringLiteral("NAZEV_REPORT")).toString();
            id << q.hodnota(QStringLiteral("ID")).toString();
        }
        q.zavrit();
        tr.commit();
        m_sablonaDb->naplnit(nazvy, id);
    }
    svazat(m_sablonaDb, QStringLiteral("ID_REPORT"));
    sg->addWidget(popis(skupina, QStringLiteral("Název tiskové šablony"), QStringLiteral("v databázi ")), 2, 0);
    sg->addWidget(m_sablonaDb, 2, 1, 1, 2);
    nv->addWidget(skupina);
    nv->addStretch(1);
    Stranky->addTab(nastaveni, QStringLiteral("Nastavení "));

    // Page "EU údaje".
    auto* posuv = new QScrollArea(Stranky);
    posuv->setObjectName(QStringLiteral("TabEu"));
    posuv->setWidgetResizable(true);
    posuv->setFrameShape(QFrame::NoFrame);
    m_stranaEu = new QWidget(posuv);
    posuv->setWidget(m_stranaEu);
    auto* ef = new QFormLayout(m_stranaEu);
    ef->setHorizontalSpacing(12);
    ef->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    m_euKategorie = new TJvDBComboBoxTarn(m_stranaEu);
    m_euKategorie->setObjectName(QStringLiteral("CbEuKategorie"));
    {
        // An empty first entry lets a label have no category; each category code is stored as
        // text.
        QStringList texty{QString()}, kody{QString()};
        for (const KategorieVina& k : KategorieVinaEu()) {
            texty << QString::fromUtf8(k.text);
            kody << QString::number(k.kod);
        }
        m_euKategorie->naplnit(texty, kody);
    }
    m_euKategorie->setMinimumWidth(360);
    svazat(m_euKategorie, QStringLiteral("EU_KATEGORIE"));
    ef->addRow(QStringLiteral("Kategorie vína"), m_euKategorie);
    auto* chop = edit(m_stranaEu, "EdEuChop", 420);
    chop->setPlaceholderText(QStringLiteral("např. Chráněné označení původu Znojmo"));
    svazat(chop, QStringLiteral("EU_CHOP"));
    ef->addRow(QStringLiteral("Chráněné označení (CHOP/CHZO)"), chop);
    // Read-only: the variety is chosen with the buttons beside it, and ObnovitVypocetEu rewrites
    // the name from EU_ID_ODRUDA.
    m_odruda = new QLineEdit(m_stranaEu);
    m_odruda->setObjectName(QStringLiteral("EdEuOdruda"));
    m_odruda->setReadOnly(true);
    m_odruda->setMinimumWidth(260);
    auto* vybratOdrudu = new QPushButton(QStringLiteral("Vybrat…"), m_stranaEu);
    vybratOdrudu->setObjectName(QStringLiteral("BtnVybratOdrudu"));
    vybratOdrudu->setAutoDefault(false);
    connect(vybratOdrudu, &QPushButton::clicked, this, &TFoUzivStitkyEdit::VybratOdrudu);
    auto* zrusitOdrudu = new QPushButton(QStringLiteral("×"), m_stranaEu);
    zrusitOdrudu->setObjectName(QStringLiteral("BtnZrusitOdrudu"));
    zrusitOdrudu->setAutoDefault(false);
    zrusitOdrudu->setFixedWidth(28);
    zrusitOdrudu->setToolTip(QStringLiteral("Bez odrůdy"));
    connect(zrusitOdrudu, &QPushButton::clicked, this, &TFoUzivStitkyEdit::ZrusitOdrudu);
    auto* odrudaRadek = new QHBoxLayout;
    odrudaRadek->addWidget(m_odruda);
    odrudaRadek->addWidget(vybratOdrudu);
    odrudaRadek->addWidget(zrusitOdrudu);
    odrudaRadek->addStretch(1);
    ef->addRow(QStringLiteral("Odrůda"), odrudaRadek);

    // Numeric EU field: commas become points, it is bound to its column, and every change of text
    // reruns ObnovitVypocetEu, so the hints follow the typing.
    auto cislo = [&](const char* jmeno, const char* pole, int sirka = 90) {
        auto* e = edit(m_stranaEu, jmeno, sirka);
        e->CommaToPoint = true;
        svazat(e, QLatin1String(pole));
        connect(e, &QLineEdit::textChanged, this, &TFoUzivStitkyEdit::ObnovitVypocetEu);
        return e;
    };
    m_euAlkohol = cislo("EdEuAlkohol", "EU_ALKOHOL");
    m_euAlkohol->setToolTip(QStringLiteral("Prázdné: číslo z údaje „Obsah alkohol“ na první straně"));
    m_euCukr = cislo("EdEuCukr", "EU_CUKR");
    m_euKyseliny = cislo("EdEuKyseliny", "EU_KYSELINY");
    // Kind of wine, stored as the number kDruhVinaTiche or kDruhVinaSumive; a change reruns the
    // calculation.
    m_euDruh = new TJvDBComboBoxTarn(m_stranaEu);
    m_euDruh->setObjectName(QStringLiteral("CbEuDruhVina"));
    m_euDruh->naplnit({QStringLiteral("tiché víno"), QStringLiteral("šumivé víno")},
                      {QString::number(kDruhVinaTiche), QString::number(kDruhVinaSumive)});
    svazat(m_euDruh, QStringLiteral("EU_DRUH_VINA"));
    connect(m_euDruh, &QComboBox::currentIndexChanged, this, &TFoUzivStitkyEdit::ObnovitVypocetEu);
    m_euDruh->setMaximumWidth(180);
    ef->addRow(QStringLiteral("Alkohol (% obj.)"), m_euAlkohol);
    ef->addRow(QStringLiteral("Zbytkový cukr (g/l)"), m_euCukr);
    ef->addRow(QStringLiteral("Kyseliny (g/l)"), m_euKyseliny);
    ef->addRow(QStringLiteral("Druh vína"), m_euDruh);

    // The sweetness word printed on the label. The empty first entry means none chosen;
    // ObnovitVypocetEu puts the suggested word in as a placeholder.
    m_euCukernatost = new TDBComboTextTarn(m_stranaEu);
    m_euCukernatost->setObjectName(QStringLiteral("CbEuCukernatost"));
    m_euCukernatost->addItems({QString(), QStringLiteral("suché"), QStringLiteral("polosuché"), QStringLiteral("polosladké"),
                               QStringLiteral("sladké"), QStringLiteral("brut nature"), QStringLiteral("extra brut"),
                               QStringLiteral("brut"), QStringLiteral("extra sec"), QStringLiteral("sec"),
                               QStringLiteral("demi-sec"), QStringLiteral("doux")});
    m_euCukernatost->setMinimumWidth(220);
    svazat(m_euCukernatost, QStringLiteral("EU_CUKERNATOST"));
    LblCukernatostNavrh = new QLabel(m_stranaEu);
    LblCukernatostNavrh->setObjectName(QStringLiteral("LblCukernatostNavrh"));
    auto* cukernatost = new QHBoxLayout;
    cukernatost->addWidget(m_euCukernatost);
    cukernatost->addWidget(LblCukernatostNavrh, 1);
    ef->addRow(QStringLiteral("Cukernatost na etiketě"), cukernatost);

    // Rich text, because ObnovitVypocetEu writes bold text and a coloured span into it.
    LblEnergie = new QLabel(m_stranaEu);
    LblEnergie->setObjectName(QStringLiteral("LblEnergie"));
    LblEnergie->setTextFormat(Qt::RichText);
    // Ticking "zadat ručně" turns the kJ and kcal fields on and off through ObnovitVypocetEu.
    m_euRucne = new TDBCheckboxMy(QStringLiteral("zadat ručně"), m_stranaEu);
    m_euRucne->setObjectName(QStringLiteral("ChbEuEnergieRucne"));
    m_euRucne->EnterIsTab = true;
    svazat(m_euRucne, QStringLiteral("EU_ENERGIE_RUCNE"));
    connect(m_euRucne, &QCheckBox::toggled, this, &TFoUzivStitkyEdit::ObnovitVypocetEu);
    m_euKj = cislo("EdEuEnergieKj", "EU_ENERGIE_KJ", 70);
    m_euKcal = cislo("EdEuEnergieKcal", "EU_ENERGIE_KCAL", 70);
    ef->addRow(QStringLiteral("Energie (100 ml)"), LblEnergie);
    auto* energie = new QHBoxLayout;
    energie->addWidget(m_euRucne);
    energie->addWidget(m_euKj);
    energie->addWidget(new QLabel(QStringLiteral("kJ"), m_stranaEu));
    energie->addWidget(m_euKcal);
    energie->addWidget(new QLabel(QStringLiteral("kcal"), m_stranaEu));
    energie->addStretch(1);
    ef->addRow(QString(), energie);

    // The order of these six nutrients has to match the Zivina array in ObnovitVypocetEu, which
    // fills m_euZiviny[i] from v.zivina[i] by the same index.
    const struct {
        const char* jmeno;
        const char* popis;
        const char* pole;
    } ziviny[] = {
        {"EdEuTuky", "Tuky", "EU_TUKY"},         {"EdEuNasycene", "z toho nasycené MK", "EU_NASYCENE"},
        {"EdEuSacharidy", "Sacharidy", "EU_SACHARIDY"}, {"EdEuCukry", "z toho cukry", "EU_CUKRY"},
        {"EdEuBilkoviny", "Bílkoviny", "EU_BILKOVINY"}, {"EdEuSul", "Sůl", "EU_SUL"},
    };
    auto* zg = new QGridLayout;
    zg->setHorizontalSpacing(8);
    // Two nutrients per row: i / 2 is the row and (i % 2) * 2 the caption column, so i = 3 ("z
    // toho cukry") goes to row 1, caption in column 2 and field in column 3.
    for (int i = 0; i < 6; ++i) {
        m_euZiviny[i] = cislo(ziviny[i].jmeno, ziviny[i].pole, 80);
        zg->addWidget(new QLabel(QString::fromUtf8(ziviny[i].popis), m_stranaEu), i / 2, (i % 2) * 2, Qt::AlignRight);
        zg->addWidget(m_euZiviny[i], i / 2, (i % 2) * 2 + 1);
    }
    // The stretch in column 4 keeps the four used columns packed to the left.
    zg->setColumnStretch(4, 1);
    ef->addRow(popis(m_stranaEu, QStringLiteral("Výživové údaje"), QStringLiteral("g ve 100 ml; prázdné: z rozboru")), zg);

    auto* slozeni = memo(m_stranaEu, "MemoEuSlozeni", 46);
    slozeni->setPlaceholderText(QStringLiteral("např. hrozny, konzervant: oxid siřičitý"));
    svazat(slozeni, QStringLiteral("EU_SLOZENI"));
    ef->addRow(QStringLiteral("Složení"), slozeni);
    auto* alergeny = edit(m_stranaEu, "EdEuAlergeny", 420);
    alergeny->setPlaceholderText(QStringLiteral("např. Obsahuje siřičitany"));
    alergeny->setToolTip(QStringLiteral("Tiskne se tučně tak, jak je napsáno; na e-etiketě se tyto alergeny ve složení zvýrazní."));
    svazat(alergeny, QStringLiteral("EU_ALERGENY"));
    ef->addRow(QStringLiteral("Alergeny"), alergeny);
    auto* slozeniEn = memo(m_stranaEu, "MemoEuSlozeniEn", 40);
    slozeniEn->setPlaceholderText(QStringLiteral("e.g. grapes, preservative: sulphur dioxide"));
    svazat(slozeniEn, QStringLiteral("EU_SLOZENI_EN"));
    ef->addRow(QStringLiteral("Složení anglicky"), slozeniEn);
    auto* alergenyEn = edit(m_stranaEu, "EdEuAlergenyEn", 420);
    alergenyEn->setPlaceholderText(QStringLiteral("e.g. Contains sulphites"));
    svazat(alergenyEn, QStringLiteral("EU_ALERGENY_EN"));
    ef->addRow(QStringLiteral("Alergeny anglicky"), alergenyEn);
    auto* plnitel = edit(m_stranaEu, "EdEuPlnitel", 420);
    plnitel->setPlaceholderText(QStringLiteral("např. Plněno: Vinařství U Sklepa, Sklepní 1, 691 42 Valtice"));
    svazat(plnitel, QStringLiteral("EU_PLNITEL"));
    ef->addRow(QStringLiteral("Plnitel / dovozce"), plnitel);
    // Its placeholder, set in ObnovitVypocetEu, shows the address that is used when the field
    // stays empty.
    m_euAdresa = edit(m_stranaEu, "EdEuAdresa", 420);
    m_euAdresa->setToolTip(QStringLiteral("Prázdné: nastavená adresa e-etiket a název souboru štítku"));
    svazat(m_euAdresa, QStringLiteral("EU_ADRESA"));
    ef->addRow(QStringLiteral("Adresa e-etikety"), m_euAdresa);
    Stranky->addTab(posuv, QStringLiteral("EU údaje"));
    // Changing the alcohol content on the first page also updates the EU hints, since that value
    // is their fallback for EU_ALKOHOL.
    if (m_obsahAlkohol) connect(m_obsahAlkohol, &QLineEdit::textChanged, this, &TFoUzivStitkyEdit::ObnovitVypocetEu);

    // Both the source combo and the printer-kind combo re-enable the template fields when they
    // change.
    connect(m_zdroj, &QComboBox::currentIndexChanged, this, &TFoUzivStitkyEdit::NastavitZdrojSablony);
    connect(m_typTiskarny, &QComboBox::currentIndexChanged, this, &TFoUzivStitkyEdit::NastavitZdrojSablony);
    // The file chooser is kept in a member. VybratSoubor calls it with the label templates folder,
    // and when it is unset VybratSoubor does nothing.
    volbaSouboru = [this](const QString& slozka) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Tisková šablona"), slozka,
                                            QStringLiteral("šablona .fr3 (*.fr3);;vše *.* (*.*)"));
    };
    dokoncitVytvoreni();
}

// Loads the label's EU data into the memory record and keeps the returned version; ZapsatZaznam
// passes that version to UlozitEuSeStitkem.
void TFoUzivStitkyEdit::NacistEu(const QVariant& idStitku, bool kopie)
{
    m_verzeEu = NacistEuDoStitku(DM1().db(), idStitku, BaseMemTaEdit);
    // A copy is a new label: its EU data are written as a new row under its new ID.
    if (kopie) m_verzeEu = VerzeEu{};
}

// Starts from the stored variety ID so the chooser knows the current one. Cancelling leaves the
// record untouched; otherwise the ID and the name are set in one edit and posted.
void TFoUzivStitkyEdit::VybratOdrudu()
{
    int id = BaseMemTaEdit.cislo(QStringLiteral("EU_ID_ODRUDA"));
    QString nazev;
    if (!VybratOdruduZeSeznamu(this, id, &nazev)) return;
    BaseMemTaEdit.upravit();
    BaseMemTaEdit.nastavit(QStringLiteral("EU_ID_ODRUDA"), id);
    // The label's own variety column prints it on the templates.
    BaseMemTaEdit.nastavit(QStringLiteral("NAZEV_ODRUDA"), nazev);
    BaseMemTaEdit.ulozit();
    m_odruda->setText(nazev);
}

// Clears both the ID and the name, so no variety prints on the label.
void TFoUzivStitkyEdit::ZrusitOdrudu()
{
    BaseMemTaEdit.upravit();
    BaseMemTaEdit.vymazat(QStringLiteral("EU_ID_ODRUDA"));
    BaseMemTaEdit.vymazat(QStringLiteral("NAZEV_ODRUDA"));
    BaseMemTaEdit.ulozit();
    m_odruda->clear();
}

// Returns early while the page is still being built (the label is created after the first numeric
// fields, whose signals already point here) and while the record is closed or has no row.
void TFoUzivStitkyEdit::ObnovitVypocetEu()
{
    if (!LblEnergie || !BaseMemTaEdit.jeOtevreno() || BaseMemTaEdit.jePrazdna()) return;
    // What the page holds now, not what was last posted.
    const QHash<QString, QString> texty = {
        {QStringLiteral("EU_ALKOHOL"), m_euAlkohol->text()},   {QStringLiteral("EU_CUKR"), m_euCukr->text()},
        {QStringLiteral("EU_KYSELINY"), m_euKyseliny->text()}, {QStringLiteral("EU_ENERGIE_KJ"), m_euKj->text()},
        {QStringLiteral("EU_ENERGIE_KCAL"), m_euKcal->text()}, {QStringLiteral("OBSAH_ALKOHOL"), m_obsahAlkohol->text()},
    };
    // Reading a field's value: the six typed fields give their trimmed text, and an empty one
    // gives a null value; the kind of wine and the manual tick come from their widgets; any other
    // field comes from the record, or is null when the record has no such column.
    const HodnotaPole h = [&](const QString& pole) -> QVariant {
        if (texty.contains(pole)) {
            const QString t = texty.value(pole).trimmed();
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        if (pole == QLatin1String("EU_DRUH_VINA")) return m_euDruh->GetAktualniHodnota().isEmpty() ? QVariant() : QVariant(m_euDruh->GetAktualniHodnota());
        if (pole == QLatin1String("EU_ENERGIE_RUCNE")) return m_euRucne->isChecked();
        return BaseMemTaEdit.maPole(pole) ? BaseMemTaEdit.hodnota(pole) : QVariant();
    };
    // The same reader is passed for both arguments of VyhodnotitEu.
    const HodnotyEu v = VyhodnotitEu(h, h);
    // The kJ and kcal fields can be typed in only while the manual energy is ticked.
    m_euKj->setEnabled(m_euRucne->isChecked());
    m_euKcal->setEnabled(m_euRucne->isChecked());
    // Three cases: a manual energy shows in bold with a brown note, plus the calculated kJ/kcal
    // when there is one; otherwise a calculated energy shows as "vypočteno"; with neither, the
    // label reports a missing alcohol content. Each energy text is HTML-escaped before it goes
    // into the rich-text label.
    if (v.energieRucne)
        LblEnergie->setText(QStringLiteral("<b>%1</b> <span style=\"color:#a04000\">(zadáno ručně%2)</span>")
                                .arg(RadekEnergie(*v.energie).toHtmlEscaped(),
                                     v.vypoctenaEnergie ? QStringLiteral(", vypočteno %1 kJ / %2 kcal")
                                                              .arg(v.vypoctenaEnergie->kJ)
                                                              .arg(v.vypoctenaEnergie->kcal)
                                                        : QString()));
    else if (v.energie)
        LblEnergie->setText(QStringLiteral("<b>%1</b> (vypočteno)").arg(RadekEnergie(*v.energie).toHtmlEscaped()));
    else
        LblEnergie->setText(QStringLiteral("chybí obsah alkoholu"));
    LblCukernatostNavrh->setText(v.cukernatostNavrh.isEmpty() ? QString()
                                                              : QStringLiteral("podle cukru: %1").arg(v.cukernatostNavrh));
    m_euCukernatost->lineEdit()->setPlaceholderText(v.cukernatostNavrh);
    const Zivina druhy[] = {Zivina::Tuky, Zivina::Nasycene, Zivina::Sacharidy, Zivina::Cukry, Zivina::Bilkoviny, Zivina::Sul};
    // Each empty nutrient field shows the rounded computed value as its placeholder, so an empty
    // field still shows the number that will be used.
    for (int i = 0; i < 6; ++i) m_euZiviny[i]->setPlaceholderText(ZaokrouhlenaZivina(druhy[i], v.zivina[i]));
    const int idOdrudy = BaseMemTaEdit.cislo(QStringLiteral("EU_ID_ODRUDA"));
    // The variety name and the address hint need the data module, so they are skipped when jeDM1()
    // is false.
    if (jeDM1()) m_odruda->setText(idOdrudy > 0 ? NazevOdrudy(DM1().db(), idOdrudy) : QString());
    // Before the record has an ID, the file name part of the address is shown as "etiketa-….html".
    if (jeDM1())
        m_euAdresa->setPlaceholderText(AdresaEEtikety(NacistNastaveniEEtikety(DM1().slozky().program()).zakladniAdresa,
                                                      BaseMemTaEdit.jePrazdne(QStringLiteral("ID"))
                                                          ? QStringLiteral("etiketa-….html")
                                                          : SouborEEtikety(BaseMemTaEdit.hodnota(QStringLiteral("ID"))),
                                                      QString()));
}

bool TFoUzivStitkyEdit::ZapsatZaznam()
{
    const Databaze& db = DM1().db();
    const int uzivatel = DM1().uzivatel.ID_Uzivatel;
    // The version read when the editor opened is copied first, so the callback writes against it
    // even though m_verzeEu is replaced right after the save.
    const VerzeEu verze = m_verzeEu;
    // UlozitZaznam hands its transaction to the callback, which writes the EU data with that
    // transaction.
    db.UlozitZaznam(BaseMemTaEdit, tabulka(), false,
                    [&](fb::Transakce& tr) { UlozitEuSeStitkem(db, tr, BaseMemTaEdit, verze, uzivatel); });
    // Rereads the EU data after the save, so the kept version and the ID (new for a new label)
    // match what was stored.
    m_verzeEu = NacistEuDoStitku(db, BaseMemTaEdit.hodnota(QStringLiteral("ID")), BaseMemTaEdit);
    accept();
    return true;
}

// Beyond the base reset, the kept EU version is cleared, so the EU data are written as a new row.
void TFoUzivStitkyEdit::PripravitJakoNovy()
{
    TFoBasedMemEdit::PripravitJakoNovy();
    m_verzeEu = VerzeEu{};
}

void TFoUzivStitkyEdit::NastavNovyZaznam()
{
    // No EU version: the data will be stored as a new row.
    m_verzeEu = VerzeEu{};
    // A new label prints on the shipped 2 x 7 sheet until the user says otherwise.
    BaseMemTaEdit.nastavit(QStringLiteral("INDEX_REPORT_ZDROJ"), 1);
    BaseMemTaEdit.nastavit(QStringLiteral("ID_STYLE"), 1);
    BaseMemTaEdit.nastavit(QStringLiteral("NAZEV_SESTAVA"), QStringLiteral("vino_etiketa_01.fr3"));
}

bool TFoUzivStitkyEdit::KontrolaZaznamu()
{
    // A new label (a copy too) has printed nothing yet.
    if (IsNewRec)
        for (const QString& pole : SloupceMimoRazitko(QStringLiteral("STITKY_UZIV")))
            if (BaseMemTaEdit.maPole(pole)) BaseMemTaEdit.vymazat(pole);
    // The EAN-13 printed on the label: a wrong check digit is refused here,
    // with the right one named; the typing stays for the user to correct.
    const QString ean = BaseMemTaEdit.text(QStringLiteral("EAN13")).trimmed();
    // Surrounding spaces are trimmed into the record; a value that is blank after trimming becomes
    // null.
    if (ean != BaseMemTaEdit.text(QStringLiteral("EAN13")))
        BaseMemTaEdit.nastavit(QStringLiteral("EAN13"), ean.isEmpty() ? QVariant() : QVariant(ean));
    if (!ean.isEmpty())
        if (const auto chyba = ChybaEan13(ean, true)) {
            dialogy().upozorneni(*chyba, QString());
            Stranky->setCurrentIndex(0);
            m_ean13->setFocus();
            return false;
        }
    // An energy given by hand needs its kJ.
    if (BaseMemTaEdit.hodnota(QStringLiteral("EU_ENERGIE_RUCNE")).toBool() && BaseMemTaEdit.jePrazdne(QStringLiteral("EU_ENERGIE_KJ"))) {
        dialogy().upozorneni(QStringLiteral("Energetická hodnota zadaná ručně musí mít vyplněné kJ."), QString());
        Stranky->setCurrentWidget(Stranky->widget(2));
        m_euKj->setFocus();
        return false;
    }
    // A template file is a name in the folder of the label templates.
    const QString soubor = BaseMemTaEdit.text(QStringLiteral("NAZEV_SESTAVA"));
    const QString slozkaSestav = DM1().slozky().sestavy();
    if (!CestaSablonyStitku(slozkaSestav, soubor)) {
        dialogy().upozorneni(TextSablonaMimoSlozku(soubor, SlozkaSablonStitku(slozkaSestav)), QString());
        Stranky->setCurrentIndex(1);
        m_nazevSestava->setFocus();
        return false;
    }
    return true;
}

void TFoUzivStitkyEdit::NastavitZdrojSablony()
{
    // The file fields count as in use when the combo holds "1", or when the combo has nothing
    // chosen yet (index -1) but the record's INDEX_REPORT_ZDROJ is 1. So a new record set to 1 by
    // NastavNovyZaznam enables the file name before the combo shows it. In every other case the
    // database list is enabled instead.
    const bool soubor = m_zdroj->GetAktualniHodnota() == QLatin1String("1") ||
                        (m_zdroj->currentIndex() < 0 && BaseMemTaEdit.jeOtevreno() && !BaseMemTaEdit.jePrazdna() &&
                         BaseMemTaEdit.cislo(QStringLiteral("INDEX_REPORT_ZDROJ")) == 1);
    m_nazevSestava->setEnabled(soubor);
    m_vyberSouboru->setEnabled(soubor);
    m_sablonaDb->setEnabled(!soubor);
}

void TFoUzivStitkyEdit::Dnes()
{
    // The program's own date format, whatever the desktop's language.
    const QString dnes = FormatDatum(QDate::currentDate());
    // The date goes into the record in edit mode and into the visible field, so both show the same
    // text before the record is posted.
    BaseMemTaEdit.upravit();
    BaseMemTaEdit.nastavit(QStringLiteral("DATUM_PLNENI"), dnes);
    m_datumPlneni->setText(dnes);
}

void TFoUzivStitkyEdit::VybratSoubor()
{
    const QString cesta = volbaSouboru ? volbaSouboru(SlozkaSablonStitku(DM1().slozky().sestavy())) : QString();
    if (cesta.isEmpty()) return;
    // Only the file name is kept, not the path; the folder is implied, and KontrolaZaznamu checks
    // the name against the label templates folder.
    const QString jmeno = QFileInfo(cesta).fileName();
    BaseMemTaEdit.upravit();
    BaseMemTaEdit.nastavit(QStringLiteral("NAZEV_SESTAVA"), jmeno);
    m_nazevSestava->setText(jmeno);
}

// ---------------------------------------------------------------- list

TFoUzivStitkyView::TFoUzivStitkyView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoUzivStitkyView"))
{
    setWindowTitle(QStringLiteral("Oborové štítky (víno)"));
    // One label prints at a time; the list has no print-all.
    akce(QStringLiteral("ActPreviewAll"))->setVisible(false);
    // The print table used by every print run of this list; SestavaStitkuVina gets it as an
    // argument.
    m_tabulka = TabulkaTiskuVina();

    // The print panel sits in the upper box. Its extra grid holds the exhibitor combo, the
    // sample-label filter, the save-as button and the e-label buttons.
    PanelTisku = new TPanelTiskuStitku(QStringLiteral("Počet štítků"), 14, QStringLiteral("Počet kopií"), GroupVrchniBox);
    CbVystavce = new QComboBox(PanelTisku);
    CbVystavce->setObjectName(QStringLiteral("CbVystavce"));
    CbVystavce->setMinimumWidth(220);
    ChbSkrytVzorove = new QCheckBox(QStringLiteral("Skrýt vzorové štítky "), PanelTisku);
    ChbSkrytVzorove->setObjectName(QStringLiteral("ChbSkrytVzorove"));
    PanelTisku->doplnky()->addWidget(new QLabel(QStringLiteral("Výstavce"), PanelTisku), 0, 0);
    PanelTisku->doplnky()->addWidget(CbVystavce, 0, 1);
    PanelTisku->doplnky()->addWidget(ChbSkrytVzorove, 1, 1);
    BtnUlozitJako = new QPushButton(QStringLiteral("Uložit šablonu jako…"), PanelTisku);
    BtnUlozitJako->setObjectName(QStringLiteral("BtnUlozitJako"));
    BtnUlozitJako->setToolTip(QStringLiteral("Uloží šablonu naposledy otevřenou v režimu úprav do souboru ve složce USERS"));
    // Shown only while the panel's design-mode box is ticked (see the connection below) and
    // enabled only after tisk has opened the designer.
    BtnUlozitJako->setVisible(false);
    BtnUlozitJako->setEnabled(false);
    PanelTisku->doplnky()->addWidget(BtnUlozitJako, 1, 2);
    // The e-label pages.
    auto* eEtiketa = new QPushButton(QStringLiteral("Vytvořit e-etiketu"), PanelTisku);
    eEtiketa->setObjectName(QStringLiteral("BtnVytvoritEEtiketu"));
    eEtiketa->setToolTip(QStringLiteral("Zapíše stránku elektronické etikety (složení a výživové údaje) zvoleného štítku"));
    auto* eEtiketyVybranych = new QPushButton(QStringLiteral("E-etikety vybraných"), PanelTisku);
    eEtiketyVybranych->setObjectName(QStringLiteral("BtnEEtiketyVybranych"));
    eEtiketyVybranych->setToolTip(QStringLiteral("Zapíše stránky e-etiket všech štítků označených „Uživ. výběr“"));
    auto* eNastaveni = new QPushButton(QStringLiteral("Nastavení e-etiket…"), PanelTisku);
    eNastaveni->setObjectName(QStringLiteral("BtnNastaveniEEtiket"));
    PanelTisku->doplnky()->addWidget(eEtiketa, 0, 3);
    PanelTisku->doplnky()->addWidget(eEtiketyVybranych, 1, 3);
    PanelTisku->doplnky()->addWidget(eNastaveni, 0, 4);
    connect(eEtiketa, &QPushButton::clicked, this, [this] { VytvoritEEtiketu(); });
    connect(eEtiketyVybranych, &QPushButton::clicked, this, [this] { VytvoritEEtiketyVybranych(); });
    connect(eNastaveni, &QPushButton::clicked, this, [this] { NastaveniEEtiket(); });
    // Settings dialog held in a member and called by NastaveniEEtiket. It changes the settings
    // passed to it only when OK is pressed, and the texts are trimmed; Cancel leaves them as they
    // were and returns false.
    dialogNastaveniEEtiket = [this](NastaveniEEtikety& n) {
        QDialog d(this);
        d.setObjectName(QStringLiteral("DlgNastaveniEEtiket"));
        d.setWindowTitle(QStringLiteral("Nastavení e-etiket"));
        auto* f = new QFormLayout(&d);
        auto* adresa = new QLineEdit(n.zakladniAdresa, &d);
        adresa->setObjectName(QStringLiteral("EdAdresaEEtiket"));
        adresa->setMinimumWidth(380);
        adresa->setPlaceholderText(QStringLiteral("https://vinarstvi.example.cz/e-etikety/"));
        auto* slozka = new QLineEdit(n.slozka, &d);
        slozka->setObjectName(QStringLiteral("EdSlozkaEEtiket"));
        auto* vyber = new QPushButton(QStringLiteral("..."), &d);
        vyber->setAutoDefault(false);
        // The folder button captures the local edit by reference; that is valid because the dialog
        // runs modally inside this function.
        connect(vyber, &QPushButton::clicked, &d, [&] {
            const QString s = QFileDialog::getExistingDirectory(&d, QStringLiteral("Složka e-etiket"), slozka->text());
            if (!s.isEmpty()) slozka->setText(s);
        });
        auto* radek = new QHBoxLayout;
        radek->addWidget(slozka);
        radek->addWidget(vyber);
        f->addRow(QStringLiteral("Webová adresa složky"), adresa);
        f->addRow(QStringLiteral("Složka na tomto počítači"), radek);
        f->addRow(new QLabel(QStringLiteral("Stránky se zapisují do složky; nahrajte její obsah na webovou adresu.\n"
                                            "QR kód na štítku vede na adresu + název souboru (etiketa-<číslo štítku>.html)."),
                             &d));
        auto* tlacitka = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        connect(tlacitka, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        connect(tlacitka, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        f->addRow(tlacitka);
        if (d.exec() != QDialog::Accepted) return false;
        n.zakladniAdresa = adresa->text().trimmed();
        n.slozka = slozka->text().trimmed();
        return true;
    };
    connect(PanelTisku->ChbModUprav, &QCheckBox::toggled, BtnUlozitJako, &QWidget::setVisible);
    connect(BtnUlozitJako, &QPushButton::clicked, this, [this] { UlozitSablonuJako(); });
    auto* vl = new QVBoxLayout(GroupVrchniBox);
    vl->setContentsMargins(4, 0, 4, 0);
    vl->addWidget(PanelTisku);
    GroupVrchniBox->setVisible(true);

    connect(PanelTisku->BtnNahled, &QPushButton::clicked, this, [this] { Nahled(); });
    connect(PanelTisku->BtnPrimyTisk, &QPushButton::clicked, this, [this] { PrimyTisk(); });
    connect(ChbSkrytVzorove, &QCheckBox::toggled, this, &TFoUzivStitkyView::skrytVzorove);

    // The exhibitor list is filled before its change signal is connected, so the first selection
    // neither stores the choice nor sets the window title.
    inicializovat();
    naplnitVystavce();
    connect(CbVystavce, &QComboBox::currentIndexChanged, this, [this](int i) { zvolitVystavce(i, true); });
    // Both a move in the grid and a reload of the data update the panel counts; the direct call
    // applies the first row.
    connect(ViewDataGridMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFoUzivStitkyView::poZmeneZaznamu);
    connect(BaseDataSet, &QAbstractItemModel::modelReset, this, &TFoUzivStitkyView::poZmeneZaznamu);
    poZmeneZaznamu();
}

void TFoUzivStitkyView::NastavitSqlSeznamu()
{
    // The list is read from VIEW_STITKY_UZIV, edits go to STITKY_UZIV, and the rows are ordered by
    // ID.
    NastavitZakladniSql(QStringLiteral("VIEW_STITKY_UZIV"), QStringLiteral("STITKY_UZIV"), QStringLiteral("ORDER BY ID"));
}

void TFoUzivStitkyView::NacistZaznamDoEditoru()
{
    // The base loads the record first; NacistEu then adds the EU data to it and is told whether
    // the record is a copy.
    TFoBasedView::NacistZaznamDoEditoru();
    auto* e = static_cast<TFoUzivStitkyEdit*>(EditMemForm);
    e->NacistEu(aktualniHodnota(QStringLiteral("ID")), e->ModZaznamu == TCisEditMode::EmCopy);
}

bool TFoUzivStitkyView::NastaveniEEtiket()
{
    // The settings live in the program folder. Returns false when no dialog is set, when it is
    // cancelled, or when the file cannot be written, which is also reported.
    const QString program = DM1().slozky().program();
    NastaveniEEtikety n = NacistNastaveniEEtikety(program);
    if (!dialogNastaveniEEtiket || !dialogNastaveniEEtiket(n)) return false;
    if (!ZapsatNastaveniEEtikety(program, n)) {
        dialogy().upozorneni(QStringLiteral("Nastavení e-etiket nelze uložit do souboru %1nastaveni.ini").arg(program), titul());
        return false;
    }
    return true;
}

int TFoUzivStitkyView::vytvoritEEtikety(const QVariantList& idStitku)
{
    // The page is the label's output as a print is: the print right.
    if (!PravoTisk()) return 0;
    NastaveniEEtikety n = NacistNastaveniEEtikety(DM1().slozky().program());
    // With no folder set the settings dialog opens once; if the folder is still empty after it,
    // nothing is written.
    if (n.slozka.isEmpty()) {
        if (!NastaveniEEtiket()) return 0;
        n = NacistNastaveniEEtikety(DM1().slozky().program());
        if (n.slozka.isEmpty()) return 0;
    }
    QStringList soubory;
    try {
        // The global function is called with :: because this class has a member of the same name.
        // Each label gets its own file, written with the chosen exhibitor.
        for (const QVariant& id : idStitku) soubory << ::VytvoritEEtiketu(DM1().db(), id, n.slozka, m_vystavce);
    } catch (const std::runtime_error& e) {
        dialogy().upozorneni(QString::fromUtf8(e.what()), titul());
        return int(soubory.size());
    }
    const QString kam = n.zakladniAdresa.isEmpty()
                            ? QStringLiteral("Nastavte webovou adresu složky, aby QR kód na štítku vedl na stránku.")
                            : QStringLiteral("Nahrajte obsah složky na adresu %1").arg(n.zakladniAdresa);
    // One file is named in full; several are reported as a count with the folder. Either way the
    // message adds the upload address, or a request to set it.
    if (soubory.size() == 1)
        dialogy().informace(QStringLiteral("E-etiketa byla zapsána do souboru %1\r\n%2").arg(QDir::toNativeSeparators(soubory[0]), kam), titul());
    else
        dialogy().informace(QStringLiteral("Zapsáno e-etiket: %1 (složka %2)\r\n%3")
                                .arg(soubory.size())
                                .arg(QDir::toNativeSeparators(n.slozka), kam),
                            titul());
    return int(soubory.size());
}

int TFoUzivStitkyView::VytvoritEEtiketu()
{
    // A row must be current, or the user is told and 0 is returned.
    if (aktualniRadek() < 0) {
        dialogy().informace(QStringLiteral("Není žádný záznam k tisku"), titul());
        return 0;
    }
    return vytvoritEEtikety({aktualniHodnota(QStringLiteral("ID"))});
}

int TFoUzivStitkyView::VytvoritEEtiketyVybranych()
{
    QVariantList id;
    // Scans the rows loaded in the list, so a row hidden by the sample filter is not included even
    // when it is marked.
    for (int r = 0; r < BaseDataSet->rowCount(); ++r)
        if (BaseDataSet->hodnota(r, QStringLiteral("UZIV_VYBER")).toBool()) id << BaseDataSet->hodnota(r, QStringLiteral("ID"));
    if (id.isEmpty()) {
        dialogy().informace(QStringLiteral("Žádný štítek není označen (Uživ. výběr)."), titul());
        return 0;
    }
    return vytvoritEEtikety(id);
}

void TFoUzivStitkyView::VytvoritEditor()
{
    // The editor is created once and reused, and it gets the same module name as the list for its
    // rights.
    if (!EditMemForm) EditMemForm = new TFoUzivStitkyEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoUzivStitkyView::poZmeneZaznamu()
{
    const int r = aktualniRadek();
    if (r < 0) return;
    const QVariant id = aktualniHodnota(QStringLiteral("ID"));
    // The counts are copied only when another label becomes current, so a refresh keeps the
    // numbers the user set in the panel.
    if (id == m_posledniId) return;   // the same label after a refresh keeps what the user set
    m_posledniId = id;
    const int naArch = aktualniHodnota(QStringLiteral("POCET_STITKU_ARCH")).toInt();
    // A zero or missing count leaves the panel's value as it is.
    if (naArch > 0) PanelTisku->SpinPocetStitku->setValue(naArch);
    const int kopie = aktualniHodnota(QStringLiteral("POCET_STITKU_KOPIE")).toInt();
    if (kopie > 0) PanelTisku->SpinPocetKopii->setValue(kopie);
}

void TFoUzivStitkyView::naplnitVystavce()
{
    // Blocks the combo's signals while it is refilled, so clearing and adding do not run
    // zvolitVystavce with user effects.
    const QSignalBlocker b(CbVystavce);
    CbVystavce->clear();
    // The firm itself first, when its identity is filled.
    for (const PolozkaVystavce& p : SeznamVystavcuStitku(DM1().db())) CbVystavce->addItem(p.text, p.id);
    const int posledni = NastaveniStitku().LastIdVystavce;
    const int index = CbVystavce->findData(posledni);
    // The last exhibitor used is selected, or the entry with data 0 when it is not in the list; if
    // neither exists the index is -1 and zvolitVystavce returns at once.
    CbVystavce->setCurrentIndex(index >= 0 ? index : CbVystavce->findData(0));
    zvolitVystavce(CbVystavce->currentIndex(), false);
}

// Loads the chosen exhibitor into m_vystavce for prints and e-labels. Only a choice made by the
// user is stored in the label settings and changes the window title, to the trade name or "N/A"
// when none is found.
void TFoUzivStitkyView::zvolitVystavce(int index, bool zUzivatele)
{
    if (index < 0) return;
    const int id = CbVystavce->itemData(index).toInt();
    const bool nalezen = NacistVystavceStitku(DM1().db(), id, m_vystavce);
    if (!zUzivatele) return;
    NastaveniStitku().nastavVystavce(id);
    setWindowTitle(nalezen && !m_vystavce.VystavceObchodniJmeno.isEmpty() ? m_vystavce.VystavceObchodniJmeno
                                                                           : QStringLiteral("N/A"));
}

void TFoUzivStitkyView::skrytVzorove(bool skryt)
{
    // Filters the list with a fixed condition or removes the filter, then reselects; the model
    // reset that follows runs poZmeneZaznamu.
    BaseSqlSet.AddingSQLWhere = skryt ? QString::fromLatin1(kPodminkaBezVzorovych) : QString();
    GetNewSelectBase(BaseDataSet, BaseSqlSet, 0);
}

bool TFoUzivStitkyView::Nahled() { return tisk(false); }
bool TFoUzivStitkyView::PrimyTisk() { return tisk(true); }

bool TFoUzivStitkyView::tisk(bool primy)
{
    // Checks run in this order: print right, a current row, a report runner; each failure returns
    // false.
    if (!PravoTisk()) return false;
    const int r = aktualniRadek();
    if (r < 0) {
        dialogy().informace(QStringLiteral("Není žádný záznam k tisku"), titul());
        return false;
    }
    sestavy::SpoustecSestavy* spoustec = SpoustecStitku();
    if (!spoustec) return false;
    KontextTisku k = KontextProgramu(*spoustec);
    NastaveniTisku n = PanelTisku->nastaveni();
    // The e-label base address is added to the panel's settings, so templates with a QR code get
    // the address.
    n.adresaEEtiket = NacistNastaveniEEtikety(DM1().slozky().program()).zakladniAdresa;
    k.navrh = n.navrh;
    // Reads a column of the row current when printing began; an absent column gives a null value
    // instead of an error.
    const auto stitek = [this, r](const QString& pole) {
        return BaseDataSet->indexPole(pole) >= 0 ? BaseDataSet->hodnota(r, pole) : QVariant();
    };
    // The previous report is dropped and save-as disabled before the new one is built, so a failed
    // build leaves nothing stale to save.
    m_sestava.reset();
    BtnUlozitJako->setEnabled(false);
    {
        // The grid view is frozen only while the report is built and is released at the end of
        // this block.
        ZamrzleZobrazeni z{ViewDataGridMain};
        m_sestava = SestavaStitkuVina(stitek, n, m_vystavce, k, DM1().db(), m_tabulka, m_udaje);
    }
    if (!m_sestava) return false;
    // The template is kept in m_sablona for a later "save as".
    const SablonaStitku sablona = SablonaZeZaznamu(stitek);
    m_sablona = sablona;
    if (primy) {
        const QString tiskarna = PanelTisku->zvolenaTiskarna();
        // A direct print counts labels times copies, for example 14 on a sheet with 2 copies
        // writes 28, then refreshes the list.
        spoustec->tisk(*m_sestava, tiskarna);
        ZapsatPocitadlaTisku(DM1().db(), stitek(QStringLiteral("ID")).toLongLong(), n.pocetStitku * n.pocetKopii);
        obnovitPoEditaci();
        return true;
    }
    if (n.navrh) {
        const int uzivatel = DM1().uzivatel.ID_Uzivatel;
        // Each save in the designer is checked against the version the
        // previous one stored (or the one the template was read with).
        rUserReportUdaje udaje = m_udaje;
        const QString modul = FormModulCodeNameView;
        spoustec->navrh(*m_sestava, [sablona, udaje, uzivatel, modul](sestavy::Sestava& s) mutable {
            // A template stored in the database prints on every workstation:
            // changing it takes the edit right, not the print right.
            if (sablona.zdroj != 1 && !DM1().MuzeProvest(modul, QLatin1String(AC_EDIT_REC))) {
                dialogy().informace(QStringLiteral("Nemáte oprávnění editovat tento záznam "), QString());
                return false;
            }
            return UlozitSablonuStitku(s, sablona, udaje, DM1().db(), uzivatel);
        });
        // Save-as is enabled only after a design run, because only then does m_sestava hold the
        // edited template.
        BtnUlozitJako->setEnabled(true);
        return true;
    }
    // Printed from the preview: the labels on the pages printed, times the
    // copies (a page range of a sheet counts its own labels).
    const qint64 id = stitek(QStringLiteral("ID")).toLongLong();
    sestavy::Sestava* tato = m_sestava.get();
    bool vytisknuto = false;
    // The hook reaches tisk's locals by reference; that is valid because the Konec guard resets it
    // when tisk returns, even when the preview throws. Only this report with a positive label
    // count is counted, and the copies are at least 1, so 5 labels with 0 copies write 5.
    PriTiskuZNahledu() = [&](sestavy::Sestava& s, int kopie, int stitku) {
        if (&s != tato || stitku <= 0) return;
        ZapsatPocitadlaTisku(DM1().db(), id, stitku * std::max(1, kopie));
        vytisknuto = true;
    };
    // The preview's print dialog starts on the printer chosen in "Tiskárna".
    m_sestava->nastavTiskarnu(PanelTisku->vybranaTiskarna());
    struct Konec {
        ~Konec() { PriTiskuZNahledu() = nullptr; }
    } konec;
    spoustec->nahled(*m_sestava);
    // The list is refreshed only when something was printed from the preview.
    if (vytisknuto) obnovitPoEditaci();
    return true;
}

bool TFoUzivStitkyView::UlozitSablonuJako()
{
    // Nothing can be saved before a design run has built a report.
    if (!m_sestava) return false;
    // Uses the member chooser when it is set; otherwise a save dialog that starts in the given
    // folder with the suggested name.
    auto volba = volbaSouboru ? volbaSouboru
                              : VolbaSouboruUlozeni([this](const QString& slozka, const QString& navrh, const QString& filtry) {
                                    return QFileDialog::getSaveFileName(this, QStringLiteral("Uložit šablonu jako"),
                                                                        slozka + navrh, filtry);
                                });
    return UlozitSablonuStitkuJako(*m_sestava, m_sablona, m_udaje, DM1().slozky().sestavy(), volba);
}

// Creates the list window and gives it the module name, used to check rights in the designer and
// copied to the editor.
QWidget* VytvoritUzivStitkyView(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoUzivStitkyView(rodic);
    okno->FormModulCodeNameView = modul;
    return okno;
}
