/*
 * Provides the export dialog: two combo boxes pick the file format and the separator, and
 * Exportovat writes the rows. Exportovat asks for a path unless one is given and collects the
 * grid's current columns. It then passes the list model's transaction and SQL to
 * ExportovatDoSouboru and reports the result in the status bar. ExportDataGrid must be set before
 * Exportovat runs. The Export button is disabled while a run is in progress.
 */
#include "ExportDialog.h"

#include "BasedViewer.h"
#include "framework/ModelMrizky.h"
#include "session/SlozkaDialogu.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <limits>

namespace {

// How often the export lets the window repaint and take the "Storno" click,
// and how long an export runs before its progress window shows.
constexpr int kObnovaMs = 50;
// A progress callback that comes within 50 ms of the last refresh returns at once, and the
// progress window appears only after 400 ms.
constexpr int kZobrazitPoMs = 400;

} // namespace

TFoGriddataExport::TFoGriddataExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FoGriddataExport"));
    setWindowTitle(QStringLiteral("Exportní modul"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_typ = new QComboBox(this);
    m_typ->setObjectName(QStringLiteral("CBTypExportu"));
    m_typ->addItems({QStringLiteral("CSV"), QStringLiteral("TXT"), QStringLiteral("XML"), QStringLiteral("Excel (XLSX)"),
                    QStringLiteral("OpenDocument tabulka (ODS)")});
    f->addRow(QStringLiteral("Typ exportního souboru"), m_typ);
    m_oddelovac = new QComboBox(this);
    m_oddelovac->setObjectName(QStringLiteral("CBSeparator"));
    m_oddelovac->addItems({QStringLiteral("Střednik ;"), QStringLiteral("Tabelátor"), QStringLiteral("Pomlčka -")});
    f->addRow(QStringLiteral("Separátor při  exportu do csv a txt"), m_oddelovac);
    l->addLayout(f);
    auto* tl = new QHBoxLayout;
    tl->addStretch();
    m_export = new QPushButton(QStringLiteral("Export"), this);
    m_export->setObjectName(QStringLiteral("BtnExport"));
    auto* zavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    zavrit->setObjectName(QStringLiteral("BtnZavrit"));
    tl->addWidget(m_export);
    tl->addWidget(zavrit);
    l->addLayout(tl);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBarExport"));
    l->addWidget(m_status);
    connect(m_export, &QPushButton::clicked, this, [this] { Exportovat(); });
    connect(zavrit, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 170);
}

QString TFoGriddataExport::textStavu() const { return m_status->currentMessage(); }

TypExportu TFoGriddataExport::typ() const
{
    // The indices follow the order in which the items were added. Any other index, such as -1 with
    // nothing chosen, falls back to CSV.
    switch (m_typ->currentIndex()) {
    case 1: return TypExportu::Txt;
    case 2: return TypExportu::Xml;
    case 3: return TypExportu::Xlsx;
    case 4: return TypExportu::Ods;
    default: return TypExportu::Csv;
    }
}

Oddelovac TFoGriddataExport::oddelovac() const
{
    // Index 0, and anything unexpected, gives a semicolon.
    return m_oddelovac->currentIndex() == 1   ? Oddelovac::Tabelator
           : m_oddelovac->currentIndex() == 2 ? Oddelovac::Pomlcka
                                              : Oddelovac::Strednik;
}

void TFoGriddataExport::Exportovat(const QString& soubor)
{
    m_export->setEnabled(false);
    m_status->clearMessage();
    // The guard's destructor re-enables the button on every exit, whether a return or an
    // exception.
    struct Zapnout {
        QPushButton* b;
        ~Zapnout() { b->setEnabled(true); }
    } zapnout{m_export};
    const TypExportu t = typ();
    QString cesta = soubor;
    if (cesta.isEmpty()) {
        const QString filtr = t == TypExportu::Xml    ? QStringLiteral("xml soubory (*.xml)")
                              : t == TypExportu::Txt  ? QStringLiteral("txt soubory (*.txt)")
                              : t == TypExportu::Xlsx ? QStringLiteral("Excel soubory (*.xlsx)")
                              : t == TypExportu::Ods  ? QStringLiteral("OpenDocument tabulky (*.ods)")
                                                      : QStringLiteral("csv soubory (*.csv)");
        const QString pripona = t == TypExportu::Xml    ? QStringLiteral("xml")
                                : t == TypExportu::Txt  ? QStringLiteral("txt")
                                : t == TypExportu::Xlsx ? QStringLiteral("xlsx")
                                : t == TypExportu::Ods  ? QStringLiteral("ods")
                                                        : QStringLiteral("csv");
        // The dialog starts in the remembered folder. The default suffix is added when the user
        // types a name without an extension.
        QFileDialog d(this, QString(), SlozkaDialogu(), filtr);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(pripona);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
            cesta = d.selectedFiles().first();
            ZapamatovatSlozkuDialogu(cesta);
        }
    }
    if (cesta.isEmpty()) {   // the save dialog was cancelled: nothing written
        // A cancelled save dialog is reported as zero exported rows.
        m_status->showMessage(TextExportu(0));
        return;
    }

    ModelMrizky* model = ExportDataGrid->BaseDataSet;
    QVector<SloupecExportu> sloupce;
    // The columns are taken as the grid currently has them: field, title and width.
    for (const DefiniceSloupce& s : ExportDataGrid->sloupce()) sloupce.push_back({s.pole, s.titulek, s.sirka});

    // The export runs here, on the window's thread, on the list's own
    // transaction: it reads the same rows the grid's cursor gives (the list's
    // own uncommitted deletes included), and the window stays responsive
    // because the export loop lets it process its events every few
    // milliseconds. The progress window is application-modal, so nothing but
    // "Storno" can be clicked while it runs.
    QProgressDialog prubeh(QStringLiteral("Export záznamů…"), QStringLiteral("Storno"), 0, 0, this);
    prubeh.setObjectName(QStringLiteral("ProgressExport"));
    prubeh.setWindowTitle(QStringLiteral("Exportní modul"));
    prubeh.setWindowModality(Qt::ApplicationModal);
    prubeh.setAutoReset(false);
    prubeh.setAutoClose(false);
    // With the longest possible minimum duration, QProgressDialog never shows itself; only hlasit
    // decides when it appears.
    prubeh.setMinimumDuration(std::numeric_limits<int>::max());   // shown by the loop below
    prubeh.hide();
    QElapsedTimer odZacatku;
    odZacatku.start();
    QElapsedTimer odObnovy;
    // The export calls hlasit with the running count and stops when it returns false. The first
    // call always takes the full path, because odObnovy has not been started. Later calls within
    // 50 ms only check for "Storno". Otherwise the callback shows the window once 400 ms have
    // passed, updates the label and processes events.
    const auto hlasit = [&](qint64 pocet) {
        if (odObnovy.isValid() && odObnovy.elapsed() < kObnovaMs) return !prubeh.wasCanceled();
        if (!prubeh.isVisible() && odZacatku.elapsed() >= kZobrazitPoMs) prubeh.show();
        prubeh.setLabelText(QStringLiteral("Exportováno %1 záznamů…").arg(pocet));
        QCoreApplication::processEvents();
        odObnovy.restart();
        return !prubeh.wasCanceled();
    };
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    VysledekExportu v;
    try {
        // A model that is not open passes an empty SQL string.
        v = ExportovatDoSouboru(model->transakce(), model->jeOtevreny() ? model->sql() : QString(), t, oddelovac(),
                                sloupce, cesta, hlasit);
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    prubeh.hide();
    if (model->rowCount() > 0) ExportDataGrid->ViewDataGridMain->setCurrentIndex(model->index(0, 0));
    // A cancelled export reports that no file was saved, not a row count.
    if (v.preruseno) m_status->showMessage(QStringLiteral("Export byl přerušen, soubor nebyl uložen"));
    else m_status->showMessage(TextExportu(v.pocet));
}
