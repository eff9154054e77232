#include "ExportDialog.h"

#include "BasedViewer.h"
#include "framework/ExportDat.h"
#include "data/Decimal.h"
#include "framework/ModelMrizky.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The value as text in the program's formats (the exporter removes control
// characters itself, so a line break inside a value simply disappears).
QString textHodnoty(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toString();
    if (v.userType() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.userType() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return v.toString();
}

} // namespace

TFoGriddataExport::TFoGriddataExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FoGriddataExport"));
    setWindowTitle(QStringLiteral("Exportní modul"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_typ = new QComboBox(this);
    m_typ->setObjectName(QStringLiteral("CBTypExportu"));
    m_typ->addItems({QStringLiteral("CSV"), QStringLiteral("TXT"), QStringLiteral("XML")});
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

QByteArray TFoGriddataExport::obsahExportu(int* pocet)
{
    ModelMrizky* model = ExportDataGrid->BaseDataSet;
    while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
    QStringList titulky;
    for (const DefiniceSloupce& s : ExportDataGrid->sloupce()) titulky << s.titulek;
    QVector<QStringList> radky;
    radky.reserve(model->rowCount());
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList radek;
        for (const DefiniceSloupce& s : ExportDataGrid->sloupce()) radek << textHodnoty(model->hodnota(r, s.pole));
        radky << radek;
    }
    if (model->rowCount() > 0) ExportDataGrid->ViewDataGridMain->setCurrentIndex(model->index(0, 0));
    const TypExportu typ = m_typ->currentIndex() == 2 ? TypExportu::Xml : (m_typ->currentIndex() == 1 ? TypExportu::Txt : TypExportu::Csv);
    const Oddelovac odd = m_oddelovac->currentIndex() == 1 ? Oddelovac::Tabelator
                          : m_oddelovac->currentIndex() == 2 ? Oddelovac::Pomlcka
                                                              : Oddelovac::Strednik;
    return ::Exportovat(typ, odd, titulky, radky, pocet);
}

void TFoGriddataExport::Exportovat(const QString& soubor)
{
    m_export->setEnabled(false);
    m_status->clearMessage();
    int pocet = 0;
    struct Zapnout {
        QPushButton* b;
        ~Zapnout() { b->setEnabled(true); }
    } zapnout{m_export};
    const QByteArray obsah = obsahExportu(&pocet);
    QString cesta = soubor;
    if (cesta.isEmpty()) {
        const int typ = m_typ->currentIndex();
        const QString filtr = typ == 2 ? QStringLiteral("xml soubory (*.xml)")
                              : typ == 1 ? QStringLiteral("txt soubory (*.txt)")
                                         : QStringLiteral("csv soubory (*.csv)");
        const QString pripona = typ == 2 ? QStringLiteral("xml") : typ == 1 ? QStringLiteral("txt") : QStringLiteral("csv");
        QFileDialog d(this, QString(), QString(), filtr);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(pripona);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) cesta = d.selectedFiles().first();
    }
    if (!cesta.isEmpty()) {
        QSaveFile f(cesta);
        if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size() || !f.commit())
            throw std::runtime_error(QStringLiteral("Soubor %1 nelze zapsat").arg(cesta).toStdString());
    }
    m_status->showMessage(TextExportu(pocet));
}
