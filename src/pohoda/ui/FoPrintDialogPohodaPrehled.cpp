/*
 * A base print dialog with a month combo, two date-time editors and an empty group box for report
 * buttons. The Pohoda overview dialog fills that box with buttons for reports 101 and 100. Picking
 * a month sets the editors to that month of the current year; printing hands only their dates to
 * pohoda::TiskPrehledu, with the context from KontextPrehledu, and sends any exception to
 * ZpracovatChybu. A separate option dialog shows MoznostiPrehledu's choices and passes the chosen
 * index back through VyberKTisku().ItemIndexNavrat. InstalovatVolbuPrehleduPohoda registers the
 * function that opens it for reports 100 and 101.
 */
#include "FoPrintDialogPohodaPrehled.h"

#include "pohoda/PrehledPohoda.h"
#include "reports/TiskSestav.h"
#include "session/ChybovyHandler.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace pohoda;

TFoBasedPrintDialog::TFoBasedPrintDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FoBasedPrintDialog"));
    setWindowTitle(QStringLiteral("Tiskový dialog"));
    auto* l = new QVBoxLayout(this);
    m_gbObdobi = new QGroupBox(QStringLiteral("Období"));
    auto* f = new QFormLayout(m_gbObdobi);
    CbMesic = new QComboBox;
    CbMesic->setObjectName(QStringLiteral("CbMesic"));
    const QStringList mesice = NazvyMesicu();
    // The item data is the month number 1..12, so index i holds month i + 1.
    for (int i = 0; i < mesice.size(); ++i) CbMesic->addItem(mesice[i], i + 1);
    f->addRow(QStringLiteral("Vybraný kalendářní měsíc"), CbMesic);
    auto datum = [](const char* jmeno) {
        auto* e = new QDateTimeEdit;
        e->setObjectName(QLatin1String(jmeno));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        return e;
    };
    EdDatumOd = datum("EdDatumOd");
    EdDatumDo = datum("EdDatumDo");
    f->addRow(QStringLiteral("Datum zpracování od"), EdDatumOd);
    f->addRow(QStringLiteral("Datum zpracování do"), EdDatumDo);
    l->addWidget(m_gbObdobi);
    GbSestavy = new QGroupBox(QStringLiteral("Výběr tiskové sestavy"));
    GbSestavy->setObjectName(QStringLiteral("GbSestavy"));
    // The layout is created empty so the derived dialog can fetch it through GbSestavy->layout()
    // and add its buttons.
    new QVBoxLayout(GbSestavy);
    l->addWidget(GbSestavy);
    auto* dole = new QHBoxLayout;
    dole->addStretch();
    BtnZavrit = new QPushButton(QStringLiteral("Zavřít"));
    BtnZavrit->setObjectName(QStringLiteral("BtnZavrit"));
    dole->addWidget(BtnZavrit);
    l->addLayout(dole);
    connect(BtnZavrit, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on the user's choice, not on setCurrentIndex, so the constructor sets
    // the period itself below.
    connect(CbMesic, &QComboBox::activated, this, [this](int i) { VybratMesic(CbMesic->itemData(i).toInt()); });

    // On 15 January 2025 this gives month 2, so the editors open at 1.2.2025 0:00:00 to 28.2.2025
    // 23:59:59.
    const int mesic = VychoziMesic(QDate::currentDate());
    CbMesic->setCurrentIndex(mesic - 1);
    VybratMesic(mesic);
}

void TFoBasedPrintDialog::VybratMesic(int mesic)
{
    // The year is always the current one; other years can only be typed into the editors.
    const auto obdobi = ObdobiMesice(mesic, QDate::currentDate().year());
    EdDatumOd->setDateTime(obdobi.first);
    EdDatumDo->setDateTime(obdobi.second);
}

TFoPrintDialogPohodaPrehled::TFoPrintDialogPohodaPrehled(QWidget* parent) : TFoBasedPrintDialog(parent)
{
    setObjectName(QStringLiteral("FoPrintDialogPohodaPrehled"));
    setWindowTitle(QStringLiteral("Výběr tisku pro modul Pohoda"));
    // The static_cast relies on the base having given GbSestavy a QVBoxLayout.
    auto* l = static_cast<QVBoxLayout*>(GbSestavy->layout());
    BtnPrehledBezPrepoctu = new QPushButton(QStringLiteral("Úplný přehled skladových pohybů bez přepočtu"));
    BtnPrehledBezPrepoctu->setObjectName(QStringLiteral("BtnPrehledBezPrepoctu"));
    BtnPrehledSPrepoctem = new QPushButton(QStringLiteral("Úplný přehled skladových pohybů s přepočtem na litry"));
    BtnPrehledSPrepoctem->setObjectName(QStringLiteral("BtnPrehledSPrepoctem"));
    l->addWidget(BtnPrehledBezPrepoctu);
    l->addWidget(BtnPrehledSPrepoctem);
    connect(BtnPrehledBezPrepoctu, &QPushButton::clicked, this, [this] { TiskPrehledu(kPrehledBezPrepoctu); });
    connect(BtnPrehledSPrepoctem, &QPushButton::clicked, this, [this] { TiskPrehledu(kPrehledSPrepoctem); });
}

void TFoPrintDialogPohodaPrehled::TiskPrehledu(int cisloSestavy)
{
    // Disabled so that a second click cannot start another print while this one runs.
    GbSestavy->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        KontextTisku k = KontextPrehledu();
        QApplication::restoreOverrideCursor();   // the option dialog waits for the user
        // date() drops the time part of the editors; only whole days reach the print selection.
        pohoda::TiskPrehledu(cisloSestavy, EdDatumOd->date(), EdDatumDo->date(), k);
    } catch (...) {
        ZpracovatChybu(std::current_exception(), objectName(), windowTitle());
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    GbSestavy->setEnabled(true);
}

TFoPrintDialogPohodaVolba::TFoPrintDialogPohodaVolba(int cisloSestavy, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FoPrintDialogPohodaVolba"));
    setWindowTitle(QStringLiteral("Výběr tiskové sestavy"));
    const VolbyPrehledu v = MoznostiPrehledu(cisloSestavy);
    auto* l = new QVBoxLayout(this);
    auto* gb = new QGroupBox(QStringLiteral("Výběr tiskové sestavy"));
    auto* gl = new QVBoxLayout(gb);
    auto* skupina = new QButtonGroup(this);
    for (int i = 0; i < v.texty.size(); ++i) {
        auto* r = new QRadioButton(v.texty[i]);
        r->setObjectName(QStringLiteral("RbVolba%1").arg(i));
        skupina->addButton(r, i);
        gl->addWidget(r);
        Volby.push_back(r);
    }
    l->addWidget(gb);
    auto* dole = new QHBoxLayout;
    dole->addStretch();
    BtnNahled = new QPushButton(QStringLiteral("Náhled tisku"));
    BtnNahled->setObjectName(QStringLiteral("BtnNahled"));
    BtnStorno = new QPushButton(QStringLiteral("Storno"));
    BtnStorno->setObjectName(QStringLiteral("BtnStorno"));
    dole->addWidget(BtnNahled);
    dole->addWidget(BtnStorno);
    l->addLayout(dole);
    // The preselected option is checked only when its index names an existing button.
    if (v.vychozi >= 0 && v.vychozi < Volby.size()) Volby[v.vychozi]->setChecked(true);
    // Preview stays disabled while no option is checked and follows every toggle.
    BtnNahled->setEnabled(volba() >= 0);
    connect(skupina, &QButtonGroup::idToggled, this, [this](int, bool) { BtnNahled->setEnabled(volba() >= 0); });
    connect(BtnNahled, &QPushButton::clicked, this, [this] {
        if (volba() < 0) return;
        // The index is stored in the shared print selection, where volbaPrehledu reads it after
        // the dialog is accepted.
        VyberKTisku().ItemIndexNavrat = short(volba());
        accept();
    });
    connect(BtnStorno, &QPushButton::clicked, this, &QDialog::reject);
}

int TFoPrintDialogPohodaVolba::volba() const
{
    for (int i = 0; i < Volby.size(); ++i)
        if (Volby[i]->isChecked()) return i;
    return -1;
}

namespace {
int volbaPrehledu(int cislo, QWidget* parent)
{
    // Without a parent the dialog is centred on the active window.
    TFoPrintDialogPohodaVolba d(cislo, parent ? parent : QApplication::activeWindow());
    // Storno, or closing the dialog, gives -1.
    if (d.exec() != QDialog::Accepted) return -1;
    return VyberKTisku().ItemIndexNavrat;
}
} // namespace

int GetPrintDialogPohoda01(QWidget* parent) { return volbaPrehledu(kPrehledBezPrepoctu, parent); }
int GetPrintDialogPohoda02(QWidget* parent) { return volbaPrehledu(kPrehledSPrepoctem, parent); }

void InstalovatVolbuPrehleduPohoda()
{
    NastavVolbuPrehledu([](int cislo) {
        if (cislo == kPrehledBezPrepoctu) return GetPrintDialogPohoda01();
        if (cislo == kPrehledSPrepoctem) return GetPrintDialogPohoda02();
        // Any report number other than 100 and 101 gets -1 without a dialog.
        return -1;
    });
}

QWidget* VytvoritPrintDialogPohodaPrehled(QWidget* rodic, const QString& /*modul*/)
{
    return new TFoPrintDialogPohodaPrehled(rodic);
}
