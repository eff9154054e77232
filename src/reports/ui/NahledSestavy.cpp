/*
 * The preview window of one laid-out report. The constructor lays the template out over the
 * report's data into m_vystup, and every later action works on those pages. obnovit draws the
 * current page at the current zoom into the label and marks the current find hit. prejitNa,
 * nastavitZoom, najit and the outline change the page, zoom or hit and then call obnovit.
 * Printing, export and saving a prepared report all read m_vystup. Page setup and the template
 * edit lay the data out again, then clear the find state and rebuild the outline; opening a
 * prepared file replaces m_vystup and sets m_pripravena, which turns off both of those actions.
 */
#include "reports/ui/NahledSestavy.h"
#include "framework/StavOkna.h"
#include "session/Dialogs.h"
#include "session/SlozkaDialogu.h"

#include "reports/engine/Malovani.h"
#include "reports/engine/PripravenaSestava.h"
#include "reports/engine/SestavaData.h"
#include "reports/ui/TiskTiskarna.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sestavy {

namespace {

// Builds a toolbar button with the text as both caption and tooltip and an icon from the parent's
// style, so rodic must not be null.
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

// Settings key holding the file suffix of the last export that succeeded; exportDialog writes it,
// and posledniFormat and the quick-export button read it.
const char* const kPosledniExport = "Nahled/PosledniExport";

// Each call opens a new QSettings object over the same user-scope INI settings, so a value written
// through one is seen by later calls.
QSettings nastaveniUzivatele()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korbato"), QStringLiteral("Korbato2019"));
}

// The stored suffix goes through FormatPodlePripony, so an unknown or never-written value gives
// whatever that function returns; the callers fall back to PDF when it is empty.
std::optional<FormatExportu> posledniFormat()
{
    return FormatPodlePripony(nastaveniUzivatele().value(QLatin1String(kPosledniExport)).toString());
}

} // namespace

NahledSestavy::NahledSestavy(Sestava& sestava, QWidget* rodic)
    : QDialog(rodic), m_sestava(sestava)
{
    // Checked before anything is built, so a report without a template throws ChybaSablony and no
    // window exists.
    if (!sestava.jeNacteno()) throw ChybaSablony(QStringLiteral("Není načtena žádná šablona."));
    // Laid out before any widget is created, so a throw from rozvrhnout also leaves no half-built
    // window; m_vystup is the page set every other method reads.
    m_vystup = rozvrhnout(sestava.data(), *sestava.data().sablona);

    setObjectName(QStringLiteral("NahledSestavy"));
    setWindowTitle(sestava.nazev());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto* lista = new QHBoxLayout;
    auto* tiskT = tlacitko(this, "tlTisk", QStringLiteral("Tisk"), QStyle::SP_DialogOkButton);
    auto* pdfT = tlacitko(this, "tlPdf", QStringLiteral("Export do PDF"), QStyle::SP_DialogSaveButton);
    auto* exportT = tlacitko(this, "tlExport", QStringLiteral("Export"), QStyle::SP_DriveFDIcon);
    // InstantPopup opens the format menu as soon as the button is pressed, because the button has
    // no action of its own.
    exportT->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(exportT);
    menu->setObjectName(QStringLiteral("menuExport"));
    // One menu action per export format. The format is captured by value, so each action exports
    // in its own format even after the loop variable is gone.
    for (const InfoFormatu& f : FormatyExportu()) {
        QAction* a = menu->addAction(f.nazev);
        a->setObjectName(QStringLiteral("actExport_") + f.pripona);
        const FormatExportu format = f.format;
        connect(a, &QAction::triggered, this, [this, format] { exportDialog(format); });
    }
    exportT->setMenu(menu);
    m_rychly = tlacitko(this, "tlRychlyExport", QStringLiteral("Rychlý export"), QStyle::SP_ArrowForward);
    auto* ulozitT = tlacitko(this, "tlUlozit", QStringLiteral("Uložit"), QStyle::SP_DialogSaveButton);
    auto* otevritT = tlacitko(this, "tlOtevrit", QStringLiteral("Otevřít"), QStyle::SP_DialogOpenButton);
    m_vzhled = tlacitko(this, "tlVzhledStranky", QStringLiteral("Vzhled stránky"), QStyle::SP_FileDialogDetailedView);
    m_osnovaT = tlacitko(this, "tlOsnova", QStringLiteral("Osnova"), QStyle::SP_FileDialogListView);
    m_osnovaT->setCheckable(true);
    m_upravitT = tlacitko(this, "tlUpravit", QStringLiteral("Upravit šablonu"), QStyle::SP_FileDialogContentsView);
    // Hidden until nastavitUpravu installs an editor; obnovitPrikazy then decides its visibility.
    m_upravitT->setVisible(false);
    m_prvni = tlacitko(this, "tlPrvni", QStringLiteral("První"), QStyle::SP_MediaSkipBackward);
    m_predchozi = tlacitko(this, "tlPredchozi", QStringLiteral("Předchozí"), QStyle::SP_MediaSeekBackward);
    m_dalsi = tlacitko(this, "tlDalsi", QStringLiteral("Další"), QStyle::SP_MediaSeekForward);
    m_posledni = tlacitko(this, "tlPosledni", QStringLiteral("Poslední"), QStyle::SP_MediaSkipForward);
    for (QToolButton* t : {m_prvni, m_predchozi, m_dalsi, m_posledni}) t->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_cisloStrany = new QLabel(this);
    m_cisloStrany->setObjectName(QStringLiteral("lbStrana"));
    m_zoomVolba = new QComboBox(this);
    m_zoomVolba->setObjectName(QStringLiteral("cbZoom"));
    // The item data holds the percent. Choosing 100 here happens before the connections below, so
    // it does not call nastavitZoom.
    for (int z : {50, 75, 100, 125, 150, 200, 300}) m_zoomVolba->addItem(QStringLiteral("%1 %").arg(z), z);
    m_zoomVolba->setCurrentIndex(m_zoomVolba->findData(100));
    auto* zavrit = new QToolButton(this);
    zavrit->setObjectName(QStringLiteral("tlZavrit"));
    zavrit->setText(QStringLiteral("Zavřít"));
    for (QWidget* w : std::initializer_list<QWidget*>{tiskT, pdfT, exportT, m_rychly, ulozitT, otevritT, m_vzhled, m_osnovaT, m_upravitT})
        lista->addWidget(w);
    lista->addStretch();
    lista->addWidget(zavrit);

    // Second row: pages, zoom and find.
    auto* lista2 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_prvni, m_predchozi, m_cisloStrany, m_dalsi, m_posledni, m_zoomVolba})
        lista2->addWidget(w);
    lista2->addSpacing(20);
    auto* hledatPopis = new QLabel(QStringLiteral("Najít:"), this);
    m_hledat = new QLineEdit(this);
    m_hledat->setObjectName(QStringLiteral("edHledat"));
    m_hledat->setPlaceholderText(QStringLiteral("hledaný text"));
    m_hledat->setClearButtonEnabled(true);
    hledatPopis->setBuddy(m_hledat);
    auto* hledatPred = tlacitko(this, "tlHledatPredchozi", QStringLiteral("Předchozí výskyt"), QStyle::SP_ArrowUp);
    auto* hledatDal = tlacitko(this, "tlHledatDalsi", QStringLiteral("Další výskyt"), QStyle::SP_ArrowDown);
    hledatPred->setToolButtonStyle(Qt::ToolButtonIconOnly);
    hledatDal->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_stavHledani = new QLabel(this);
    m_stavHledani->setObjectName(QStringLiteral("lbHledani"));
    for (QWidget* w : std::initializer_list<QWidget*>{hledatPopis, m_hledat, hledatPred, hledatDal, m_stavHledani}) lista2->addWidget(w);
    lista2->addStretch();

    // Created without a parent; setWidget hands ownership to the scroll area.
    m_obraz = new QLabel;
    m_obraz->setObjectName(QStringLiteral("obrazStranky"));
    m_obraz->setAlignment(Qt::AlignCenter);
    m_plocha = new QScrollArea(this);
    m_plocha->setWidget(m_obraz);
    m_plocha->setWidgetResizable(true);
    m_plocha->setBackgroundRole(QPalette::Dark);

    m_osnova = new QTreeWidget(this);
    m_osnova->setObjectName(QStringLiteral("stromOsnovy"));
    m_osnova->setHeaderLabels({QStringLiteral("Osnova"), QStringLiteral("Strana")});
    m_osnova->header()->setStretchLastSection(false);
    m_osnova->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_osnova->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Hidden until the "Osnova" toggle shows it; the toggle drives setVisible directly.
    m_osnova->setVisible(false);
    auto* delic = new QSplitter(this);
    delic->addWidget(m_osnova);
    delic->addWidget(m_plocha);
    delic->setStretchFactor(1, 1);
    delic->setSizes({220, 680});

    auto* hlavni = new QVBoxLayout(this);
    hlavni->addLayout(lista);
    hlavni->addLayout(lista2);
    hlavni->addWidget(delic, 1);

    connect(m_prvni, &QToolButton::clicked, this, [this] { prejitNa(0); });
    // prejitNa clamps, so stepping back from page 0 (to -1) or past the last page stays in range.
    connect(m_predchozi, &QToolButton::clicked, this, [this] { prejitNa(m_stranka - 1); });
    connect(m_dalsi, &QToolButton::clicked, this, [this] { prejitNa(m_stranka + 1); });
    // With no pages this asks for page -1, which prejitNa clamps to 0.
    connect(m_posledni, &QToolButton::clicked, this, [this] { prejitNa(pocetStran() - 1); });
    // nastavitZoom returns early when the value has not changed, so its own setCurrentIndex call
    // does not start a loop through this signal.
    connect(m_zoomVolba, &QComboBox::currentIndexChanged, this, [this] { nastavitZoom(m_zoomVolba->currentData().toInt()); });
    connect(tiskT, &QToolButton::clicked, this, &NahledSestavy::tisk);
    connect(pdfT, &QToolButton::clicked, this, &NahledSestavy::exportPdf);
    connect(m_rychly, &QToolButton::clicked, this, &NahledSestavy::rychlyExport);
    connect(ulozitT, &QToolButton::clicked, this, &NahledSestavy::ulozitDialog);
    connect(otevritT, &QToolButton::clicked, this, &NahledSestavy::otevritDialog);
    connect(m_vzhled, &QToolButton::clicked, this, &NahledSestavy::vzhledStranky);
    connect(m_upravitT, &QToolButton::clicked, this, &NahledSestavy::upravit);
    connect(m_osnovaT, &QToolButton::toggled, m_osnova, &QWidget::setVisible);
    connect(m_hledat, &QLineEdit::returnPressed, this, [this] { najit(m_hledat->text(), true); });
    connect(hledatDal, &QToolButton::clicked, this, [this] { najit(m_hledat->text(), true); });
    connect(hledatPred, &QToolButton::clicked, this, [this] { najit(m_hledat->text(), false); });
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        m_hledat->setFocus();
        m_hledat->selectAll();
    });
    connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this, [this] { najit(m_hledat->text(), true); });
    connect(new QShortcut(QKeySequence::FindPrevious, this), &QShortcut::activated, this, [this] { najit(m_hledat->text(), false); });
    // Each outline item keeps its page in UserRole and its y position in mm in UserRole+1. k
    // converts mm to logical pixels at 96 dpi times the zoom: at 100 %, k ≈ 3.78, so y = 50 mm
    // scrolls to 188.
    connect(m_osnova, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* polozka) {
        prejitNa(polozka->data(0, Qt::UserRole).toInt());
        const double y = polozka->data(0, Qt::UserRole + 1).toDouble();
        const double k = 96.0 * m_zoom / 100.0 / 25.4;
        m_plocha->verticalScrollBar()->setValue(int(y * k));
    });
    connect(zavrit, &QToolButton::clicked, this, &QDialog::accept);
    naplnitOsnovu();
    obnovitPrikazy();

    resize(VelikostNaPlose(QSize(900, 1000)));
    // The first draw. prejitNa's early return also checks for a null pixmap, so a first visit to
    // the current page still draws.
    obnovit();
}

void NahledSestavy::prejitNa(int stranka)
{
    // std::max keeps the upper bound at 0 or more. With no pages, std::clamp still gets a valid
    // range and the page becomes 0.
    stranka = std::clamp(stranka, 0, std::max(0, pocetStran() - 1));
    // Skips redrawing the page already shown; the null-pixmap test lets the first call through.
    if (stranka == m_stranka && !m_obraz->pixmap().isNull()) return;
    m_stranka = stranka;
    obnovit();
}

void NahledSestavy::nastavitZoom(int procent)
{
    // Callers may pass any percent, but the value is held between 10 and 400; the combo offers
    // only 50 to 300.
    procent = std::clamp(procent, 10, 400);
    if (procent == m_zoom) return;
    m_zoom = procent;
    const int i = m_zoomVolba->findData(procent);
    // The combo follows only when the value is one of its levels; other values leave it showing
    // the old choice.
    if (i >= 0 && i != m_zoomVolba->currentIndex()) m_zoomVolba->setCurrentIndex(i);
    obnovit();
}

void NahledSestavy::obnovit()
{
    const int n = pocetStran();
    // Shows "Strana 0 z 0" when there are no pages. The buttons below then all end up disabled,
    // because m_stranka < -1 is false.
    m_cisloStrany->setText(QStringLiteral("Strana %1 z %2").arg(n ? m_stranka + 1 : 0).arg(n));
    m_prvni->setEnabled(m_stranka > 0);
    m_predchozi->setEnabled(m_stranka > 0);
    m_dalsi->setEnabled(m_stranka < n - 1);
    m_posledni->setEnabled(m_stranka < n - 1);
    if (!n) {
        m_obraz->clear();
        return;
    }
    const double pomer = devicePixelRatioF();
    // Rendered at device resolution: 96 × zoom/100 × pixel ratio. For example, 150 % on a ratio-2
    // screen gives 288 dpi. The image is then tagged with the ratio, so it shows at the logical
    // 144-dpi size and stays sharp.
    const double dpi = 96.0 * m_zoom / 100.0 * pomer;
    QImage obraz = obrazStranky(m_vystup.stranky[m_stranka], dpi);
    // The hit found is marked on its page.
    if (m_nalez >= 0 && m_nalez < m_nalezy.size() && m_nalezy[m_nalez].stranka == m_stranka) {
        // k converts the hit's mm rectangle to image pixels at the render dpi; at 288 dpi that is
        // about 11.34 px per mm.
        const double k = dpi / 25.4;
        const QRectF r = m_nalezy[m_nalez].mm;
        const QRectF px(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
        QPainter p(&obraz);
        // Multiply blending tints the text yellow without hiding it. The outline is drawn 1 px
        // outside the hit, with a pen at least 1 px wide (2 device pixels per logical pixel).
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(px, QColor(255, 220, 0));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(QColor(230, 120, 0), std::max(1.0, 2 * pomer)));
        p.drawRect(px.adjusted(-1, -1, 1, 1));
    }
    obraz.setDevicePixelRatio(pomer);
    m_obraz->setPixmap(QPixmap::fromImage(obraz));
}

void NahledSestavy::exportovatDo(const QString& cesta)
{
    zapsatPdf(m_vystup, cesta);
}

void NahledSestavy::exportovatDo(FormatExportu format, const QString& cesta)
{
    Exportovat(m_vystup, format, cesta);
}

void NahledSestavy::tisknoutNa(QPrinter& tiskarna)
{
    // The printed copy is a copy of the output whose page list is cut down to the range left
    // chosen in the print dialog.
    tiskarna.setDocName(m_sestava.nazev());
    // The pages the print dialog left chosen: all, a range or the page shown.
    Vystup vyber = m_vystup;
    if (tiskarna.printRange() == QPrinter::PageRange) {
        // Dialog pages are 1-based. For 10 pages and a range of 3 to 5: od = 3, po = 5, mid(2, 3)
        // gives pages 3, 4 and 5. A toPage past the end is clipped to the page count, and an empty
        // range gives length 0.
        const int od = std::max(1, tiskarna.fromPage()), po = std::min(pocetStran(), tiskarna.toPage());
        vyber.stranky = m_vystup.stranky.mid(od - 1, std::max(0, po - od + 1));
    } else if (tiskarna.printRange() == QPrinter::CurrentPage && pocetStran() > 0) {
        // CurrentPage prints only the page shown; the pocetStran() check keeps the index valid.
        vyber.stranky = {m_vystup.stranky[m_stranka]};
    }
    // Nothing is printed and no vytisknuto is emitted when the selection is empty.
    if (vyber.stranky.isEmpty()) return;
    // The copy count is at least 1 and is passed to tisknoutVystup as a separate value.
    const int kopie = std::max(1, tiskarna.copyCount());
    tisknoutVystup(vyber, tiskarna, kopie);
    // What went out: the copies and the data rows on the printed pages.
    int radku = 0;
    // Adds up radkuMaster over the printed pages. The signal reports the row count once, together
    // with the number of copies, not multiplied by it.
    for (const StrankaVystupu& s : vyber.stranky) radku += s.radkuMaster;
    emit vytisknuto(kopie, radku);
}

void NahledSestavy::pripravitTiskarnu(QPrinter& tiskarna) const
{
    tiskarna.setDocName(m_sestava.nazev());
    // Copies and printer come from the report, so the print dialog opens with them already set.
    tiskarna.setCopyCount(m_sestava.pocetKopii());
    // The printer the caller chose (a label list's "Tiskárna"), when the
    // system still has it; otherwise the system's default.
    const QString jmeno = m_sestava.tiskarna();
    // A printer name the system no longer knows is ignored, and QPrinter keeps its default.
    if (!jmeno.isEmpty() && !QPrinterInfo::printerInfo(jmeno).isNull()) tiskarna.setPrinterName(jmeno);
}

void NahledSestavy::tisk()
{
    // HighResolution makes the printer work at its device resolution rather than screen
    // resolution.
    QPrinter tiskarna(QPrinter::HighResolution);
    pripravitTiskarnu(tiskarna);
    QPrintDialog dialog(&tiskarna, this);
    dialog.setWindowTitle(QStringLiteral("Tisk"));
    // Limits the dialog's page-range fields to the pages of the current output.
    dialog.setMinMax(1, pocetStran());
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        tisknoutNa(tiskarna);
    } catch (const ChybaTisku& e) {
        QMessageBox::warning(this, QStringLiteral("Chyba"), e.zprava());
    }
}

void NahledSestavy::exportPdf() { exportDialog(FormatExportu::Pdf); }

void NahledSestavy::exportDialog(FormatExportu format)
{
    const InfoFormatu& f = InfoExportu(format);
    const QString titulek = QStringLiteral("Export do ") + f.nazev;
    // Proposed under the document's own name (an invoice's number) in the
    // folder the user last saved into; the dialog asks before replacing a file.
    QFileDialog dialog(this, titulek, NavrhUlozeni(m_sestava.jmenoProUlozeni() + u'.' + f.pripona),
                       QStringLiteral("%1 (*.%2)").arg(f.nazev, f.pripona));
    // The object name tells a PDF export dialog apart from the general export dialog.
    dialog.setObjectName(format == FormatExportu::Pdf ? QStringLiteral("DialogExportPdf") : QStringLiteral("DialogExport"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With DontConfirmOverwrite cleared, the dialog asks before replacing an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setDefaultSuffix(f.pripona);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString cesta = dialog.selectedFiles().first();
    // The folder is remembered as soon as a file is chosen, even if the export then fails.
    ZapamatovatSlozkuDialogu(cesta);
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Kurzor's destructor restores the cursor both on normal return and when exportovatDo
        // throws, so the wait cursor never stays on.
        struct Kurzor { ~Kurzor() { QApplication::restoreOverrideCursor(); } } kurzor;
        exportovatDo(format, cesta);
    } catch (const ChybaSablony& e) {
        dialogy().upozorneni(e.zprava(), titulek);
        // Returning here means a failed export never becomes the stored last format.
        return;
    }
    QSettings nastaveni = nastaveniUzivatele();
    // Stored only after a successful export; obnovitPrikazy then shows the new format on the
    // quick-export button.
    nastaveni.setValue(QLatin1String(kPosledniExport), f.pripona);
    obnovitPrikazy();
    dialogy().informace(QStringLiteral("Sestava byla uložena do souboru\n%1").arg(QDir::toNativeSeparators(cesta)), titulek);
}

void NahledSestavy::rychlyExport()
{
    // Uses the last successful format, or PDF when none can be read back.
    exportDialog(posledniFormat().value_or(FormatExportu::Pdf));
}

void NahledSestavy::obnovitPrikazy()
{
    const auto f = posledniFormat();
    m_rychly->setToolTip(QStringLiteral("Export do formátu použitého naposledy: %1").arg(InfoExportu(f.value_or(FormatExportu::Pdf)).nazev));
    // The caption shows the last format's suffix in capitals, or the plain caption when no format
    // is stored.
    m_rychly->setText(f ? QStringLiteral("Rychlý export (%1)").arg(InfoExportu(*f).pripona.toUpper()) : QStringLiteral("Rychlý export"));
    // Page setup and template editing need the report's data, which a prepared file opened from
    // disk does not have.
    m_vzhled->setEnabled(!m_pripravena);
    m_upravitT->setVisible(bool(m_upravit) && !m_pripravena);
}

int NahledSestavy::najit(const QString& text, bool dopredu)
{
    // A new search text (compared after trimming) recomputes all hits. Repeating the same text
    // steps on from the current hit.
    if (text.trimmed() != m_hledany) {
        m_hledany = text.trimmed();
        m_nalezy = NajitText(m_vystup, m_hledany);
        // The first hit from the page shown on.
        m_nalez = -1;
        // For a forward search, the index is set to just before the first hit on or after the page
        // shown, so the forward step lands on that hit. Otherwise it stays -1 and DalsiNalez
        // decides the start.
        if (dopredu)
            for (int i = 0; i < m_nalezy.size(); ++i)
                if (m_nalezy[i].stranka >= m_stranka) {
                    m_nalez = i - 1;
                    break;
                }
    }
    m_nalez = DalsiNalez(int(m_nalezy.size()), m_nalez, dopredu);
    // The status is cleared for empty text, shows "Text nenalezen" when there is no hit, and
    // otherwise shows the hit's 1-based number out of the total.
    if (m_hledany.isEmpty()) m_stavHledani->clear();
    else if (m_nalez < 0) m_stavHledani->setText(QStringLiteral("Text nenalezen"));
    else m_stavHledani->setText(QStringLiteral("Výskyt %1 z %2").arg(m_nalez + 1).arg(m_nalezy.size()));
    if (m_nalez >= 0) {
        // The page is set directly rather than through prejitNa, so obnovit always redraws and
        // draws the new mark.
        m_stranka = m_nalezy[m_nalez].stranka;
        obnovit();
        // The hit in sight.
        const double k = 96.0 * m_zoom / 100.0 / 25.4;
        const QRectF r = m_nalezy[m_nalez].mm;
        // The label centres a smaller pixmap, so the offset is half the spare width: a 900 px
        // label with a 794 px page gives 53.
        const int okrajX = std::max(0, (m_obraz->width() - m_obraz->pixmap().deviceIndependentSize().toSize().width()) / 2);
        const int okrajY = std::max(0, (m_obraz->height() - m_obraz->pixmap().deviceIndependentSize().toSize().height()) / 2);
        // Scrolls so the hit's centre is visible, with 50 px of horizontal margin and the hit
        // height plus 50 px vertically.
        m_plocha->ensureVisible(okrajX + int(r.center().x() * k), okrajY + int(r.center().y() * k), 50, int(r.height() * k) + 50);
    } else {
        // With no hit, the redraw removes the mark of the previous hit.
        obnovit();
    }
    return m_nalez;
}

void NahledSestavy::nastavitStranku(const NastaveniStranky& nastaveni)
{
    if (m_pripravena) throw ChybaSablony(QStringLiteral("Sestava otevřená ze souboru nemá data, nelze ji rozvrhnout znovu."));
    // Works on a copy of the template. Template and pages are replaced only after rozvrhnout
    // succeeds, so a throw leaves both exactly as they were.
    Sablona s = *m_sestava.data().sablona;
    NastavitStranky(s, nastaveni);
    Vystup v = rozvrhnout(m_sestava.data(), s);   // throws; the pages shown stay
    m_sestava.data().sablona = std::move(s);
    m_vystup = std::move(v);
    // The old hits point into pages that no longer exist, so the search starts over; the page is
    // then clamped to the new page count.
    m_nalezy.clear();
    m_hledany.clear();
    m_nalez = -1;
    m_stavHledani->clear();
    m_stranka = std::clamp(m_stranka, 0, std::max(0, pocetStran() - 1));
    naplnitOsnovu();
    obnovit();
}

void NahledSestavy::vzhledStranky()
{
    const NastaveniStranky n = NastaveniZeSablony(*m_sestava.data().sablona);
    QDialog d(this);
    d.setObjectName(QStringLiteral("DialogVzhledStranky"));
    d.setWindowTitle(QStringLiteral("Vzhled stránky"));
    auto* form = new QFormLayout(&d);
    auto* papir = new QComboBox(&d);
    papir->setObjectName(QStringLiteral("cbPapir"));
    papir->addItems(FormatyPapiru());
    // A paper name not in the list gives indexOf -1, and std::max turns that into the first entry.
    papir->setCurrentIndex(std::max(0, int(FormatyPapiru().indexOf(n.format))));
    form->addRow(QStringLiteral("Papír:"), papir);
    auto* naVysku = new QRadioButton(QStringLiteral("Na výšku"), &d);
    naVysku->setObjectName(QStringLiteral("rbNaVysku"));
    auto* naSirku = new QRadioButton(QStringLiteral("Na šířku"), &d);
    naSirku->setObjectName(QStringLiteral("rbNaSirku"));
    (n.naSirku ? naSirku : naVysku)->setChecked(true);
    auto* orientace = new QHBoxLayout;
    orientace->addWidget(naVysku);
    orientace->addWidget(naSirku);
    form->addRow(QStringLiteral("Orientace:"), orientace);
    auto okraj = [&](const char* jmeno, double hodnota) {
        auto* e = new QDoubleSpinBox(&d);
        e->setObjectName(QLatin1String(jmeno));
        // Margins are accepted from 0 to 100 mm with one decimal place.
        e->setRange(0, 100);
        e->setDecimals(1);
        e->setSuffix(QStringLiteral(" mm"));
        e->setValue(hodnota);
        return e;
    };
    auto* levy = okraj("edOkrajLevy", n.levy);
    auto* horni = okraj("edOkrajHorni", n.horni);
    auto* pravy = okraj("edOkrajPravy", n.pravy);
    auto* dolni = okraj("edOkrajDolni", n.dolni);
    form->addRow(QStringLiteral("Levý okraj:"), levy);
    form->addRow(QStringLiteral("Horní okraj:"), horni);
    form->addRow(QStringLiteral("Pravý okraj:"), pravy);
    form->addRow(QStringLiteral("Dolní okraj:"), dolni);
    auto* tlacitka = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form->addRow(tlacitka);
    connect(tlacitka, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(tlacitka, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted) return;
    NastaveniStranky nove;
    nove.format = papir->currentText();
    nove.naSirku = naSirku->isChecked();
    nove.levy = levy->value();
    nove.horni = horni->value();
    nove.pravy = pravy->value();
    nove.dolni = dolni->value();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The same RAII guard as in export, so the cursor comes back even when nastavitStranku
        // throws.
        struct Kurzor { ~Kurzor() { QApplication::restoreOverrideCursor(); } } kurzor;
        nastavitStranku(nove);
    } catch (const ChybaSablony& e) {
        dialogy().upozorneni(e.zprava(), QStringLiteral("Vzhled stránky"));
    }
}

void NahledSestavy::ulozitPripravenou(const QString& cesta) const { UlozitPripravenou(m_vystup, cesta); }

void NahledSestavy::otevritPripravenou(const QString& cesta)
{
    // Loaded first, so a failing file leaves the current pages and state untouched; the title then
    // comes from the file's stored name.
    m_vystup = NacistPripravenou(cesta);   // throws; the pages shown stay
    m_pripravena = true;
    setWindowTitle(m_vystup.nazev);
    m_stranka = 0;
    m_nalezy.clear();
    m_hledany.clear();
    m_nalez = -1;
    m_stavHledani->clear();
    naplnitOsnovu();
    // Runs after m_pripravena is set, so page setup is disabled and the edit button hidden for a
    // report with no data.
    obnovitPrikazy();
    obnovit();
}

void NahledSestavy::ulozitDialog()
{
    const QString pripona = QLatin1String(kPriponaPripravene);
    QFileDialog dialog(this, QStringLiteral("Uložit připravenou sestavu"),
                       NavrhUlozeni(m_sestava.jmenoProUlozeni() + u'.' + pripona),
                       QStringLiteral("Připravená sestava (*.%1)").arg(pripona));
    dialog.setObjectName(QStringLiteral("DialogUlozitSestavu"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(pripona);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString cesta = dialog.selectedFiles().first();
    ZapamatovatSlozkuDialogu(cesta);
    try {
        ulozitPripravenou(cesta);
    } catch (const ChybaSablony& e) {
        dialogy().upozorneni(e.zprava(), QStringLiteral("Uložit"));
        return;
    }
    dialogy().informace(QStringLiteral("Sestava byla uložena do souboru\n%1").arg(QDir::toNativeSeparators(cesta)),
                        QStringLiteral("Uložit"));
}

void NahledSestavy::otevritDialog()
{
    const QString pripona = QLatin1String(kPriponaPripravene);
    // Starts in the folder remembered by ZapamatovatSlozkuDialogu; ExistingFile accepts only a
    // file that already exists.
    QFileDialog dialog(this, QStringLiteral("Otevřít připravenou sestavu"), SlozkaDialogu(),
                       QStringLiteral("Připravená sestava (*.%1)").arg(pripona));
    dialog.setObjectName(QStringLiteral("DialogOtevritSestavu"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString cesta = dialog.selectedFiles().first();
    ZapamatovatSlozkuDialogu(cesta);
    try {
        otevritPripravenou(cesta);
    } catch (const ChybaSablony& e) {
        dialogy().upozorneni(e.zprava(), QStringLiteral("Otevřít"));
    }
}

void NahledSestavy::nastavitUpravu(std::function<void()> upravit)
{
    m_upravit = std::move(upravit);
    // Refreshes the buttons so the edit button appears as soon as an editor is installed, unless a
    // prepared file is shown.
    obnovitPrikazy();
}

void NahledSestavy::upravit()
{
    // Does nothing without an editor or for a prepared file, which has no data to lay out again.
    if (!m_upravit || m_pripravena) return;
    m_upravit();
    // Lays the output out again after the editor returns, since the editor may have changed the
    // template.
    rozvrhnoutZnovu();
}

void NahledSestavy::rozvrhnoutZnovu()
{
    try {
        // On a template error, the warning is shown and the old pages, title and find state stay
        // as they were.
        m_vystup = rozvrhnout(m_sestava.data(), *m_sestava.data().sablona);
    } catch (const ChybaSablony& e) {
        dialogy().upozorneni(e.zprava(), QStringLiteral("Náhled"));
        return;
    }
    setWindowTitle(m_sestava.nazev());
    m_nalezy.clear();
    m_hledany.clear();
    m_nalez = -1;
    m_stavHledani->clear();
    // Keeps the same page number when the new layout still has it; otherwise the last page, or 0
    // when there are none.
    m_stranka = std::clamp(m_stranka, 0, std::max(0, pocetStran() - 1));
    naplnitOsnovu();
    obnovit();
}

// Builds the tree from the entries' levels. rodice[k] is the most recent item at level k. An item
// at level L hangs under rodice[L-1]; the list is then cut to L and the item appended. Levels 0,
// 1, 1, 0 give A; B and C under A; then D at the top. An item with no parent available at its
// level goes to the top level.
void NahledSestavy::naplnitOsnovu()
{
    m_osnova->clear();
    QVector<QTreeWidgetItem*> rodice;
    for (const PolozkaOsnovy& p : OsnovaSestavy(m_vystup)) {
        QTreeWidgetItem* rodic = p.uroven > 0 && p.uroven <= rodice.size() ? rodice[p.uroven - 1] : nullptr;
        auto* polozka = rodic ? new QTreeWidgetItem(rodic) : new QTreeWidgetItem(m_osnova);
        polozka->setText(0, p.text);
        polozka->setText(1, QString::number(p.stranka + 1));
        polozka->setData(0, Qt::UserRole, p.stranka);
        polozka->setData(0, Qt::UserRole + 1, p.y);
        rodice.resize(p.uroven);
        rodice.append(polozka);
    }
    m_osnova->expandAll();
}

} // namespace sestavy
