#include "reports/ui/NahledSestavy.h"
#include "framework/StavOkna.h"
#include "session/Dialogs.h"
#include "session/SlozkaDialogu.h"

#include "reports/engine/Malovani.h"
#include "reports/engine/SestavaData.h"
#include "reports/ui/TiskTiskarna.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace sestavy {

namespace {

QToolButton* tlacitko(QWidget* rodic, const char* jmeno, const QString& text, QStyle::StandardPixmap ikona)
{
    auto* t = new QToolButton(rodic);
    t->setObjectName(QLatin1String(jmeno));
    t->setText(text);
    t->setToolTip(text);
    t->setIcon(rodic->style()->standardIcon(ikona));
    t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return t;
}

} // namespace

NahledSestavy::NahledSestavy(Sestava& sestava, QWidget* rodic)
    : QDialog(rodic), m_sestava(sestava)
{
    if (!sestava.jeNacteno()) throw ChybaSablony(QStringLiteral("Není načtena žádná šablona."));
    m_vystup = rozvrhnout(sestava.data(), *sestava.data().sablona);

    setObjectName(QStringLiteral("NahledSestavy"));
    setWindowTitle(sestava.nazev());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto* lista = new QHBoxLayout;
    auto* tiskT = tlacitko(this, "tlTisk", QStringLiteral("Tisk"), QStyle::SP_DialogOkButton);
    auto* pdfT = tlacitko(this, "tlPdf", QStringLiteral("Export do PDF"), QStyle::SP_DialogSaveButton);
    m_prvni = tlacitko(this, "tlPrvni", QStringLiteral("První"), QStyle::SP_MediaSkipBackward);
    m_predchozi = tlacitko(this, "tlPredchozi", QStringLiteral("Předchozí"), QStyle::SP_MediaSeekBackward);
    m_dalsi = tlacitko(this, "tlDalsi", QStringLiteral("Další"), QStyle::SP_MediaSeekForward);
    m_posledni = tlacitko(this, "tlPosledni", QStringLiteral("Poslední"), QStyle::SP_MediaSkipForward);
    m_cisloStrany = new QLabel(this);
    m_cisloStrany->setObjectName(QStringLiteral("lbStrana"));
    m_zoomVolba = new QComboBox(this);
    m_zoomVolba->setObjectName(QStringLiteral("cbZoom"));
    for (int z : {50, 75, 100, 125, 150, 200, 300}) m_zoomVolba->addItem(QStringLiteral("%1 %").arg(z), z);
    m_zoomVolba->setCurrentIndex(m_zoomVolba->findData(100));
    auto* zavrit = new QToolButton(this);
    zavrit->setObjectName(QStringLiteral("tlZavrit"));
    zavrit->setText(QStringLiteral("Zavřít"));
    for (QWidget* w : std::initializer_list<QWidget*>{tiskT, pdfT, m_prvni, m_predchozi, m_cisloStrany, m_dalsi, m_posledni, m_zoomVolba})
        lista->addWidget(w);
    lista->addStretch();
    lista->addWidget(zavrit);

    m_obraz = new QLabel;
    m_obraz->setObjectName(QStringLiteral("obrazStranky"));
    m_obraz->setAlignment(Qt::AlignCenter);
    m_plocha = new QScrollArea(this);
    m_plocha->setWidget(m_obraz);
    m_plocha->setWidgetResizable(true);
    m_plocha->setBackgroundRole(QPalette::Dark);

    auto* hlavni = new QVBoxLayout(this);
    hlavni->addLayout(lista);
    hlavni->addWidget(m_plocha, 1);

    connect(m_prvni, &QToolButton::clicked, this, [this] { prejitNa(0); });
    connect(m_predchozi, &QToolButton::clicked, this, [this] { prejitNa(m_stranka - 1); });
    connect(m_dalsi, &QToolButton::clicked, this, [this] { prejitNa(m_stranka + 1); });
    connect(m_posledni, &QToolButton::clicked, this, [this] { prejitNa(pocetStran() - 1); });
    connect(m_zoomVolba, &QComboBox::currentIndexChanged, this, [this] { nastavitZoom(m_zoomVolba->currentData().toInt()); });
    connect(tiskT, &QToolButton::clicked, this, &NahledSestavy::tisk);
    connect(pdfT, &QToolButton::clicked, this, &NahledSestavy::exportPdf);
    connect(zavrit, &QToolButton::clicked, this, &QDialog::accept);

    resize(VelikostNaPlose(QSize(900, 1000)));
    obnovit();
}

void NahledSestavy::prejitNa(int stranka)
{
    stranka = std::clamp(stranka, 0, std::max(0, pocetStran() - 1));
    if (stranka == m_stranka && !m_obraz->pixmap().isNull()) return;
    m_stranka = stranka;
    obnovit();
}

void NahledSestavy::nastavitZoom(int procent)
{
    procent = std::clamp(procent, 10, 400);
    if (procent == m_zoom) return;
    m_zoom = procent;
    const int i = m_zoomVolba->findData(procent);
    if (i >= 0 && i != m_zoomVolba->currentIndex()) m_zoomVolba->setCurrentIndex(i);
    obnovit();
}

void NahledSestavy::obnovit()
{
    const int n = pocetStran();
    m_cisloStrany->setText(QStringLiteral("Strana %1 z %2").arg(n ? m_stranka + 1 : 0).arg(n));
    m_prvni->setEnabled(m_stranka > 0);
    m_predchozi->setEnabled(m_stranka > 0);
    m_dalsi->setEnabled(m_stranka < n - 1);
    m_posledni->setEnabled(m_stranka < n - 1);
    if (!n) return;
    const double pomer = devicePixelRatioF();
    QImage obraz = obrazStranky(m_vystup.stranky[m_stranka], 96.0 * m_zoom / 100.0 * pomer);
    obraz.setDevicePixelRatio(pomer);
    m_obraz->setPixmap(QPixmap::fromImage(obraz));
}

void NahledSestavy::exportovatDo(const QString& cesta)
{
    zapsatPdf(m_vystup, cesta);
}

void NahledSestavy::tisknoutNa(QPrinter& tiskarna)
{
    tiskarna.setDocName(m_sestava.nazev());
    // The pages the print dialog left chosen: all, a range or the page shown.
    Vystup vyber = m_vystup;
    if (tiskarna.printRange() == QPrinter::PageRange) {
        const int od = std::max(1, tiskarna.fromPage()), po = std::min(pocetStran(), tiskarna.toPage());
        vyber.stranky = m_vystup.stranky.mid(od - 1, std::max(0, po - od + 1));
    } else if (tiskarna.printRange() == QPrinter::CurrentPage && pocetStran() > 0) {
        vyber.stranky = {m_vystup.stranky[m_stranka]};
    }
    if (vyber.stranky.isEmpty()) return;
    const int kopie = std::max(1, tiskarna.copyCount());
    tisknoutVystup(vyber, tiskarna, kopie);
    // What went out: the copies and the data rows on the printed pages.
    int radku = 0;
    for (const StrankaVystupu& s : vyber.stranky) radku += s.radkuMaster;
    emit vytisknuto(kopie, radku);
}

void NahledSestavy::pripravitTiskarnu(QPrinter& tiskarna) const
{
    tiskarna.setDocName(m_sestava.nazev());
    tiskarna.setCopyCount(m_sestava.pocetKopii());
    // The printer the caller chose (a label list's "Tiskárna"), when the
    // system still has it; otherwise the system's default.
    const QString jmeno = m_sestava.tiskarna();
    if (!jmeno.isEmpty() && !QPrinterInfo::printerInfo(jmeno).isNull()) tiskarna.setPrinterName(jmeno);
}

void NahledSestavy::tisk()
{
    QPrinter tiskarna(QPrinter::HighResolution);
    pripravitTiskarnu(tiskarna);
    QPrintDialog dialog(&tiskarna, this);
    dialog.setWindowTitle(QStringLiteral("Tisk"));
    dialog.setMinMax(1, pocetStran());
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        tisknoutNa(tiskarna);
    } catch (const ChybaTisku& e) {
        QMessageBox::warning(this, QStringLiteral("Chyba"), e.zprava());
    }
}

void NahledSestavy::exportPdf()
{
    // Proposed under the document's own name (an invoice's number) in the
    // folder the user last saved into.
    QFileDialog dialog(this, QStringLiteral("Export do PDF"), NavrhUlozeni(m_sestava.jmenoProUlozeni() + QStringLiteral(".pdf")),
                       QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("DialogExportPdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString cesta = dialog.selectedFiles().first();
    ZapamatovatSlozkuDialogu(cesta);
    try {
        exportovatDo(cesta);
    } catch (const ChybaSablony& e) {
        dialogy().upozorneni(e.zprava(), QStringLiteral("Export do PDF"));
        return;
    }
    dialogy().informace(QStringLiteral("Sestava byla uložena do souboru\n%1").arg(QDir::toNativeSeparators(cesta)),
                        QStringLiteral("Export do PDF"));
}

} // namespace sestavy
