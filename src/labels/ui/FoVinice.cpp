/*
 * Builds the vineyard editor and the vineyard list windows. The editor binds only the vineyard
 * name and the variety number to the head table. The variety's name is not stored, so it is looked
 * up in the database on display and taken from the picker on a choice. The rows grid is a
 * framework rows page, and saving writes the head and the rows together through UlozitVinici. The
 * list pairs a head view with a rows view, creates its editor once and reuses it, and reloads the
 * rows after each edit.
 */
#include "FoVinice.h"

#include "codebooks/Odrudy.h"
#include "framework/StavOkna.h"
#include "framework/ui/VyberZaznamu.h"
#include "framework/ui/PoleEditoru.h"
#include "labels/Vinice.h"
#include "session/DM1.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------- the editor

TFoViniceEdit::TFoViniceEdit(QWidget* parent)
    : TFoBasedMemEditRadky(parent, QStringLiteral("FoViniceEdit"), QLatin1String(kTabulkaViniceHead),
                           QLatin1String(kTabulkaViniceRows))
{
    setWindowTitle(QStringLiteral("Editace vinice"));
    auto* l = new QVBoxLayout(plocha());
    l->setContentsMargins(6, 6, 6, 6);

    PageHlavicka = new QTabWidget(plocha());
    PageHlavicka->setObjectName(QStringLiteral("PageHlavicka"));
    auto* zakladni = new QWidget(PageHlavicka);
    zakladni->setObjectName(QStringLiteral("TabZakladniUdaje"));
    auto* g = new QGridLayout(zakladni);
    g->setContentsMargins(10, 8, 10, 8);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    EdViniceNazev = novyEdit(zakladni, "EdViniceNazev", 360);
    EdOdruda = novyEdit(zakladni, "EdOdruda", 50);
    // The number can change only through the "..." and "X" buttons, so it takes no typing and no
    // focus.
    EdOdruda->setFixedWidth(60);
    EdOdruda->setReadOnly(true);
    EdOdruda->setFocusPolicy(Qt::NoFocus);
    EdNazevOdrudy = novyEdit(zakladni, "EdNazevOdrudy", 220);
    EdNazevOdrudy->setReadOnly(true);
    EdNazevOdrudy->setFocusPolicy(Qt::NoFocus);
    BtnVybratOdrudu = new QPushButton(QStringLiteral("..."), zakladni);
    BtnVybratOdrudu->setObjectName(QStringLiteral("BtnVybratOdrudu"));
    BtnVybratOdrudu->setToolTip(QStringLiteral("Výběr odrůdy z číselníku odrůd"));
    BtnVybratOdrudu->setFixedWidth(30);
    BtnVymazatOdrudu = new QPushButton(QStringLiteral("X"), zakladni);
    BtnVymazatOdrudu->setObjectName(QStringLiteral("BtnVymazatOdrudu"));
    BtnVymazatOdrudu->setToolTip(QStringLiteral("Vymazat odrůdu"));
    BtnVymazatOdrudu->setFixedWidth(30);
    BtnVymazatOdrudu->setFocusPolicy(Qt::NoFocus);
    // EdNazevOdrudy is left unbound; PoZobrazeni, VybratOdrudu and VymazatOdrudu set its text by
    // hand.
    svazat(EdViniceNazev, QStringLiteral("VINICE_NAZEV"));
    svazat(EdOdruda, QStringLiteral("ID_ODRUDA"));
    // This default pick from the codebook list can be replaced after construction, as tests do.
    vyberOdrudy = [this](int& id, QString* nazev) { return VybratOdruduZeSeznamu(this, id, nazev); };
    connect(BtnVybratOdrudu, &QPushButton::clicked, this, &TFoViniceEdit::VybratOdrudu);
    connect(BtnVymazatOdrudu, &QPushButton::clicked, this, &TFoViniceEdit::VymazatOdrudu);
    auto* odruda = new QHBoxLayout;
    odruda->addWidget(EdOdruda);
    odruda->addWidget(BtnVybratOdrudu);
    odruda->addWidget(BtnVymazatOdrudu);
    odruda->addWidget(EdNazevOdrudy);
    odruda->addStretch(1);
    auto pole = [&](int r, const QString& text, QWidget* w) {
        auto* p = new QLabel(text, zakladni);
        p->setBuddy(w);
        g->addWidget(p, r, 0);
        g->addWidget(w, r, 1, Qt::AlignLeft);
    };
    pole(0, QStringLiteral("Název vinice "), EdViniceNazev);
    auto* popisekOdrudy = new QLabel(QStringLiteral("Odrůda"), zakladni);
    // The label's shortcut goes to the "..." button, because the number field itself never takes
    // focus.
    popisekOdrudy->setBuddy(BtnVybratOdrudu);
    g->addWidget(popisekOdrudy, 1, 0);
    g->addLayout(odruda, 1, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
    PageHlavicka->addTab(zakladni, QStringLiteral("Základni údaje"));
    l->addWidget(PageHlavicka);

    auto* radky = new QTabWidget(plocha());
    radky->setObjectName(QStringLiteral("PageRadky"));
    using S = ModelPametoveTabulky::Sloupec;
    const auto vpravo = Qt::AlignRight | Qt::AlignVCenter;
    vytvoritStranuRadku(radky, QStringLiteral("TabRadkyVinice"), QStringLiteral("Řádky vinice"),
                        {
                            S{QStringLiteral("CISLO_RADEK_VINICE"), QStringLiteral("Řádek vinice"), true, {}, vpravo, 110},
                            S{QStringLiteral("POCET_HLAV"), QStringLiteral("Počet hlav"), true, {}, vpravo, 110},
                            S{QStringLiteral("CHYBEJICI_HLAVY"), QStringLiteral("Chybějící hlavy"), true, {}, vpravo, 120},
                        },
                        QStringLiteral("CISLO_RADEK_VINICE"), PataRadkuVinice());
    pridatNapovedu(QStringLiteral("Vložení nového řádku  lze klávesou  Insert"));
    listaRadku()->addStretch(1);
    l->addWidget(radky, 1);

    dokoncitVytvoreni();
    setMinimumSize(620, 560);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(VelikostNaPlose(QSize(680, 620)));
    PageHlavicka->setCurrentIndex(0);
}

void TFoViniceEdit::PoZobrazeni()
{
    // An empty head table or a null ID_ODRUDA gives an empty name without querying the database.
    const QVariant id = BaseMemTaEdit.jePrazdna() ? QVariant() : BaseMemTaEdit.hodnota(QStringLiteral("ID_ODRUDA"));
    EdNazevOdrudy->setText(id.isNull() ? QString() : NazevOdrudy(DM1().db(), id.toInt()));
    TFoBasedMemEditRadky::PoZobrazeni();
}

void TFoViniceEdit::VybratOdrudu()
{
    const QVariant puvodni = BaseMemTaEdit.jePrazdna() ? QVariant() : BaseMemTaEdit.hodnota(QStringLiteral("ID_ODRUDA"));
    // With no variety yet, the picker starts from id 0; otherwise it starts from the stored
    // variety.
    int id = puvodni.isNull() ? 0 : puvodni.toInt();
    QString nazev;
    // When no picker is set or the pick is cancelled, the record and both fields stay as they
    // were.
    if (!vyberOdrudy || !vyberOdrudy(id, &nazev)) return;
    // The head is put into editing before the value is written into it.
    DoEditaceHlavicky(BaseMemTaEdit);
    BaseMemTaEdit.nastavit(QStringLiteral("ID_ODRUDA"), id);
    // The value went straight into the table, so the bound field reloads it to show the new
    // number.
    EdOdruda->nacist();
    EdNazevOdrudy->setText(nazev);
}

void TFoViniceEdit::VymazatOdrudu()
{
    DoEditaceHlavicky(BaseMemTaEdit);
    // After clearing, a later PoZobrazeni finds a null ID_ODRUDA and likewise shows no name.
    BaseMemTaEdit.vymazat(QStringLiteral("ID_ODRUDA"));
    EdOdruda->nacist();
    EdNazevOdrudy->clear();
}

QString TFoViniceEdit::SqlRadku() const { return QLatin1String(kSqlRadkuVinice); }

// Writes the head record and the Radky rows in a single call.
void TFoViniceEdit::UlozitDoklad() { UlozitVinici(DM1().db(), BaseMemTaEdit, Radky); }

// ---------------------------------------------------------------- the list

TFoViniceView::TFoViniceView(QWidget* parent) : TFoBasedViewDuo(parent, QStringLiteral("FoViniceView"))
{
    setWindowTitle(QStringLiteral("Seznam vinic"));
    // Tells the list which report group its print commands offer.
    IdxSkupinaReportu = kSkupinaSestavVinic;
    // The rows below are shown, not edited here.
    if (auto* lista = findChild<QToolBar*>(QStringLiteral("UpravyGridSub"))) lista->setVisible(false);
    // Both preview actions are made visible and enabled, so "Náhled tisku" and "Výběr náhledu" are
    // available on this list.
    for (const char* a : {"ActPreviewOne", "ActPreviewAll"}) {
        akce(QLatin1String(a))->setVisible(true);
        akce(QLatin1String(a))->setEnabled(true);
    }
    inicializovat();
}

void TFoViniceView::NastavitSqlSeznamu()
{
    // Heads are listed by ID, then CISLO_RADEK; the rows view below orders by CISLO_RADEK first.
    NastavitZakladniSql(QStringLiteral("VIEW_VINICE_HEAD"), QLatin1String(kTabulkaViniceHead), QStringLiteral("ORDER BY ID,CISLO_RADEK"));
    NastavitDetailSql(QStringLiteral("VIEW_VINICE_ROWS"), QLatin1String(kTabulkaViniceRows), QStringLiteral("ORDER BY CISLO_RADEK,ID"));
}

void TFoViniceView::VytvoritEditor()
{
    // The editor is made on the first call only and reused after that. The module name is copied
    // on every call, so a changed FormModulCodeNameView still reaches it.
    if (!EditMemForm) EditMemForm = new TFoViniceEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoViniceView::Editovat()
{
    TFoBasedViewDuo::Editovat();
    obnovitDetail();   // the rows may have changed with the vineyard
}

// The preview prints the vineyard overview report through the framework's single-record print.
void TFoViniceView::NahledTisku() { TiskZaznamu(kSestavaPrehledVinic); }

QWidget* VytvoritViniceView(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoViniceView(rodic);
    // The module name is set before any editor exists, so VytvoritEditor can pass it on.
    okno->FormModulCodeNameView = modul;
    return okno;
}
