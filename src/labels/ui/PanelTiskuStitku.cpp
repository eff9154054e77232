/*
 * Builds the shared print-settings group box and reads its state back. The constructor lays out
 * three columns side by side. The first is a grid with the counts, the printer and design mode.
 * The second is an empty grid that each list fills through doplnky(). The third holds the two
 * print buttons. The printer combo is filled from SeznamTiskarenStitku and writes each user choice
 * of position into NastaveniStitku. ZamrzleZobrazeni is a scope guard that freezes painting and
 * shows a busy cursor.
 */
#include "PanelTiskuStitku.h"

#include "labels/TiskStitku.h"
#include "session/NastaveniStitku.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>

std::function<QStringList()>& SeznamTiskarenStitku()
{
    // A function-local static created on the first call. Because a reference is returned, an
    // assignment replaces the printer source for every panel built later; each constructor calls
    // it once.
    static std::function<QStringList()> seznam = [] { return QPrinterInfo::availablePrinterNames(); };
    return seznam;
}

ZamrzleZobrazeni::ZamrzleZobrazeni(std::initializer_list<QWidget*> okna)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    for (QWidget* w : okna) {
        // A widget that is already frozen, e.g. by an enclosing ZamrzleZobrazeni, is not
        // remembered, so this object never re-enables what an outer one switched off. Null entries
        // are skipped.
        if (w && w->updatesEnabled()) {
            w->setUpdatesEnabled(false);
            m_okna << w;
        }
    }
}

ZamrzleZobrazeni::~ZamrzleZobrazeni()
{
    for (QWidget* w : m_okna) w->setUpdatesEnabled(true);
    // Each constructor pushes one override cursor and each destructor pops one, so nested objects
    // restore the cursor in turn.
    QApplication::restoreOverrideCursor();
}

TPanelTiskuStitku::TPanelTiskuStitku(const QString& popisPoctu, int pocatecniPocet, const QString& popisKopii,
                                     QWidget* rodic)
    : QGroupBox(QStringLiteral("Nastavení tisku"), rodic)
{
    setObjectName(QStringLiteral("PanelTisku"));
    auto* hl = new QHBoxLayout(this);
    hl->setContentsMargins(8, 4, 8, 6);
    auto* mrizka = new QGridLayout;
    mrizka->setHorizontalSpacing(8);
    mrizka->setVerticalSpacing(4);

    SpinPocetStitku = new QSpinBox(this);
    SpinPocetStitku->setObjectName(QStringLiteral("SpinPocetStitku"));
    // setValue clamps to this range: an initial count of 0 shows as 1, and one of 20000 shows as
    // 10000.
    SpinPocetStitku->setRange(1, 10000);
    SpinPocetStitku->setValue(pocatecniPocet);
    SpinPocetKopii = new QSpinBox(this);
    SpinPocetKopii->setObjectName(QStringLiteral("SpinPocetKopii"));
    SpinPocetKopii->setRange(1, 30);
    SpinPocetKopii->setValue(1);
    mrizka->addWidget(new QLabel(popisPoctu, this), 0, 0);
    mrizka->addWidget(SpinPocetStitku, 0, 1);
    mrizka->addWidget(new QLabel(popisKopii, this), 1, 0);
    mrizka->addWidget(SpinPocetKopii, 1, 1);

    CbTiskarna = new QComboBox(this);
    CbTiskarna->setObjectName(QStringLiteral("CbTiskarna"));
    CbTiskarna->setMinimumWidth(220);
    CbTiskarna->addItems(SeznamTiskarenStitku()());
    const int index = NastaveniStitku().IndexTiskarna;
    // A stored position beyond the list, e.g. 3 with two printers, shows no printer rather than a
    // wrong one. The stored value itself is left as it is for zvolenaTiskarna.
    CbTiskarna->setCurrentIndex(index >= 0 && index < CbTiskarna->count() ? index : -1);
    // Connected only after filling and selecting, so neither the added items nor the initial
    // position write back into the settings. Index -1 (list cleared or nothing chosen) is not
    // stored, which keeps the last real choice.
    connect(CbTiskarna, &QComboBox::currentIndexChanged, this, [](int i) {
        if (i >= 0) NastaveniStitku().nastavTiskarnu(i);
    });
    mrizka->addWidget(new QLabel(QStringLiteral("Tiskárna"), this), 0, 2);
    mrizka->addWidget(CbTiskarna, 0, 3);
    ChbModUprav = new QCheckBox(QStringLiteral("Mod úprav"), this);
    ChbModUprav->setObjectName(QStringLiteral("ChbModUprav"));
    ChbModUprav->setToolTip(QStringLiteral("Náhled otevře tiskovou šablonu k úpravám"));
    mrizka->addWidget(ChbModUprav, 1, 3);
    hl->addLayout(mrizka);

    m_doplnky = new QGridLayout;
    m_doplnky->setHorizontalSpacing(8);
    m_doplnky->setVerticalSpacing(4);
    hl->addLayout(m_doplnky);

    auto* tlacitka = new QVBoxLayout;
    BtnNahled = new QPushButton(QStringLiteral("Náhled tisku"), this);
    BtnNahled->setObjectName(QStringLiteral("BtnNahled"));
    BtnPrimyTisk = new QPushButton(QStringLiteral("Přímý tisk"), this);
    BtnPrimyTisk->setObjectName(QStringLiteral("BtnPrimyTisk"));
    BtnPrimyTisk->setToolTip(QStringLiteral("Tisk na zvolenou tiskárnu bez tiskového dialogu"));
    tlacitka->addWidget(BtnNahled);
    tlacitka->addWidget(BtnPrimyTisk);
    hl->addLayout(tlacitka);
    hl->addStretch(1);
}

QString TPanelTiskuStitku::zvolenaTiskarna() const
{
    QStringList tiskarny;
    for (int i = 0; i < CbTiskarna->count(); ++i) tiskarny << CbTiskarna->itemText(i);
    // With nothing selected, the stored position is passed as it stands, even one the list does
    // not reach, so TiskarnaNaPozici decides what that case yields.
    return TiskarnaNaPozici(tiskarny, CbTiskarna->currentIndex() >= 0 ? CbTiskarna->currentIndex()
                                                                      : NastaveniStitku().IndexTiskarna);
}

QString TPanelTiskuStitku::vybranaTiskarna() const
{
    return CbTiskarna->currentIndex() >= 0 ? CbTiskarna->currentText() : QString();
}

NastaveniTisku TPanelTiskuStitku::nastaveni() const
{
    NastaveniTisku n;
    n.pocetStitku = SpinPocetStitku->value();
    n.pocetKopii = SpinPocetKopii->value();
    n.navrh = ChbModUprav->isChecked();
    return n;
}
