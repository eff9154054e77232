/*
 * Builds the "Identifikace firmy" window as a form over one IdentitaFirmy value. identita reads
 * the controls into that value and nastavIdentitu writes one back; the ARES fill, the save and the
 * close check all go through these two. m_pravo is set once from MuzeMenitParametryFirmy. Without
 * that right the fields are read-only, the ARES and save buttons are disabled, and a red note is
 * shown. The stored identity and its version are read once into m_puvodni and m_verze, and a
 * successful Ulozit moves m_puvodni and m_ulozena to what it saved.
 */
#include "FoIdentitaFirmy.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "codebooks/Ares.h"
#include "framework/ui/OvladaceTarn.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes one edit of this window with KeyLikeTab set to keyEnter, a length cap on typing and a
// minimum width; some callers then add a maximum width.
TKEditTarn* pole(QWidget* rodic, const char* jmeno, int delka, int sirka)
{
    auto* e = new TKEditTarn(rodic);
    e->setObjectName(QLatin1String(jmeno));
    e->KeyLikeTab = keyEnter;
    e->setMaxLength(delka);
    e->setMinimumWidth(sirka);
    return e;
}

} // namespace

TFoIdentitaFirmy::TFoIdentitaFirmy(QWidget* parent) : TFoBasic(parent)
{
    setObjectName(QStringLiteral("FoIdentitaFirmy"));
    setWindowTitle(QString::fromUtf8(kTitulekIdentitaFirmy));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Without a running DM1 the right is false, so the window opens read-only.
    m_pravo = jeDM1() && MuzeMenitParametryFirmy(DM1());

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 14, 16, 12);
    auto* uvod = new QLabel(QStringLiteral("Údaje dodavatele, které se tisknou na fakturách a dokladech."), this);
    uvod->setObjectName(QStringLiteral("LbUvod"));
    l->addWidget(uvod);

    auto* f = new QFormLayout;
    f->setHorizontalSpacing(12);
    EdObchodniJmeno = pole(this, "EdObchodniJmeno", 60, 380);
    f->addRow(QStringLiteral("Obchodní jméno"), EdObchodniJmeno);
    EdIco = pole(this, "EdIco", 20, 110);
    EdIco->setMaximumWidth(140);
    BtnAres = new QPushButton(QStringLiteral("Načíst z ARES"), this);
    BtnAres->setObjectName(QStringLiteral("BtnAres"));
    BtnAres->setToolTip(QStringLiteral("Doplní obchodní jméno, adresu a DIČ z registru ARES podle IČO"));
    // Not auto-default, so Enter in a field is not taken as a click on "Načíst z ARES".
    BtnAres->setAutoDefault(false);
    auto* radekIco = new QHBoxLayout;
    radekIco->addWidget(EdIco);
    radekIco->addWidget(BtnAres);
    radekIco->addStretch(1);
    f->addRow(QStringLiteral("IČO"), radekIco);
    EdDic = pole(this, "EdDic", 20, 140);
    EdDic->setMaximumWidth(160);
    f->addRow(QStringLiteral("DIČ"), EdDic);
    CbPlatceDph = new TCheckboxMy(QStringLiteral("Plátce DPH"), this);
    CbPlatceDph->setObjectName(QStringLiteral("CbPlatceDph"));
    CbPlatceDph->EnterIsTab = true;
    f->addRow(QString(), CbPlatceDph);
    EdUlice = pole(this, "EdUlice", 60, 380);
    f->addRow(QStringLiteral("Ulice"), EdUlice);
    EdObec = pole(this, "EdObec", 60, 380);
    f->addRow(QStringLiteral("Obec"), EdObec);
    EdPsc = pole(this, "EdPsc", 60, 100);
    EdPsc->setMaximumWidth(120);
    f->addRow(QStringLiteral("PSČ"), EdPsc);
    EdStat = pole(this, "EdStat", 40, 240);
    f->addRow(QStringLiteral("Stát"), EdStat);
    l->addLayout(f);

    LbPravo = new QLabel(QStringLiteral("Nemáte oprávnění měnit parametry firmy, údaje jsou jen pro čtení."), this);
    LbPravo->setObjectName(QStringLiteral("LbPravo"));
    LbPravo->setStyleSheet(QStringLiteral("color: #a00000;"));
    LbPravo->setVisible(!m_pravo);
    l->addWidget(LbPravo);

    BtnUlozit = new QPushButton(QStringLiteral("Uložit"), this);
    BtnUlozit->setObjectName(QStringLiteral("BtnUlozit"));
    BtnUlozit->setAutoDefault(false);
    BtnZavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    BtnZavrit->setObjectName(QStringLiteral("BtnZavrit"));
    BtnZavrit->setAutoDefault(false);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    tlacitka->addWidget(BtnUlozit);
    tlacitka->addWidget(BtnZavrit);
    l->addSpacing(6);
    l->addLayout(tlacitka);

    // Read-only rather than disabled, so a user without the right can still select and copy the
    // values.
    for (TKEditTarn* e : {EdObchodniJmeno, EdIco, EdDic, EdUlice, EdObec, EdPsc, EdStat}) e->setReadOnly(!m_pravo);
    CbPlatceDph->setEnabled(m_pravo);
    BtnAres->setEnabled(m_pravo);
    BtnUlozit->setEnabled(m_pravo);

    connect(BtnAres, &QPushButton::clicked, this, &TFoIdentitaFirmy::NacistZAres);
    connect(BtnUlozit, &QPushButton::clicked, this, &TFoIdentitaFirmy::Ulozit);
    connect(BtnZavrit, &QPushButton::clicked, this, &TFoIdentitaFirmy::reject);

    // Without DM1, m_puvodni stays default-constructed and m_verze untouched, and those empty
    // values are what the controls show.
    if (jeDM1()) m_puvodni = NacistIdentituFirmy(DM1().db(), &m_verze);
    nastavIdentitu(m_puvodni);
    adjustSize();
    setFixedSize(sizeHint());
}

IdentitaFirmy TFoIdentitaFirmy::identita() const
{
    IdentitaFirmy f;
    f.ObchodniJmeno = EdObchodniJmeno->text();
    f.ICO = EdIco->text();
    f.DIC = EdDic->text();
    f.PlatceDPH = CbPlatceDph->isChecked();
    f.Ulice = EdUlice->text();
    f.Obec = EdObec->text();
    f.PSC = EdPsc->text();
    f.Stat = EdStat->text();
    return f;
}

void TFoIdentitaFirmy::nastavIdentitu(const IdentitaFirmy& f)
{
    EdObchodniJmeno->setText(f.ObchodniJmeno);
    EdIco->setText(f.ICO);
    EdDic->setText(f.DIC);
    CbPlatceDph->setChecked(f.PlatceDPH);
    EdUlice->setText(f.Ulice);
    EdObec->setText(f.Obec);
    EdPsc->setText(f.PSC);
    EdStat->setText(f.Stat);
    // Only the long fields get the cursor reset, so they show their beginning.
    for (TKEditTarn* e : {EdObchodniJmeno, EdUlice, EdObec}) e->setCursorPosition(0);
}

void TFoIdentitaFirmy::NacistZAres()
{
    // Starts from what is typed, including the IČO, so DoplnitIdentituZAres works on the current
    // values. On success every control is refilled; otherwise the focus goes back to the IČO.
    IdentitaFirmy f = identita();
    const NastaveniAres nastaveni = jeDM1() ? NacistNastaveniAres(OtevritParamIni(DM1().slozky())) : NastaveniAres{};
    if (DoplnitIdentituZAres(f, nastaveni)) nastavIdentitu(f);
    else EdIco->setFocus();
}

bool TFoIdentitaFirmy::Ulozit()
{
    IdentitaFirmy f = identita();
    // On failure m_puvodni is left alone, so closing afterwards still asks about the unsaved
    // changes.
    if (!UlozitIdentituFirmy(DM1(), f, m_verze)) return false;   // the message was shown; the typing stays
    m_ulozena = f;
    // The saved values become the new baseline for reject, so closing right after a save asks
    // nothing.
    m_puvodni = f;
    nastavIdentitu(f);
    accept();
    return true;
}

void TFoIdentitaFirmy::reject()
{
    // Asks only when the user may edit, the program is not ending, and the values differ from
    // m_puvodni. For example, after Obec is changed and Esc is pressed, the question appears with
    // Ne as the default, and Ne keeps the window open.
    if (m_pravo && !ProgramSeUkoncuje() && !(identita() == m_puvodni)
        && !dialogy().otazka(QStringLiteral("Změny identifikace firmy nejsou uložené. Zavřít okno a změny zahodit?"),
                             QString::fromUtf8(kTitulekIdentitaFirmy), Odpoved::Ne))
        return;
    TFoBasic::reject();
}
