/*
 * Runs the program update dialog and also serves as the RozhraniAktualizace the update routines
 * report into: text lines go to the memo and byte counts to the bar and label. zahajitStahovani
 * and aktualizaceZeSouboru pass m_nastaveni and this object to ZahajitStahovaniAktualizace or
 * InstalovatBalicek. Their KonecAktualizace result goes through dokoncit, which re-enables the
 * command, closes the dialog, or accepts it with the planned flag set. The bar always counts
 * 0..kDilku, whatever the package size.
 */
#include "FoStazeniUpgrade.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr int kDilku = 1000;   // the bar counts in thousandths (packages may exceed an int)
}

TFoStazeniUpgrade::TFoStazeniUpgrade(NastaveniAktualizace nastaveni, QWidget* rodic)
    : QDialog(rodic), m_nastaveni(std::move(nastaveni))
{
    setObjectName(QStringLiteral("TFoStazeniUpgrade"));
    setWindowTitle(QStringLiteral("Aktualizace programu"));
    auto* l = new QVBoxLayout(this);
    m_zalozky = new QTabWidget;
    m_zalozky->setObjectName(QStringLiteral("PageControl"));
    l->addWidget(m_zalozky);

    auto* web = new QWidget;
    web->setObjectName(QStringLiteral("TabWeb"));
    auto* lw = new QVBoxLayout(web);
    m_informace = new QPlainTextEdit;
    m_informace->setObjectName(QStringLiteral("MemoInformace"));
    m_informace->setReadOnly(true);
    lw->addWidget(m_informace, 1);
    m_prubeh = new QProgressBar;
    m_prubeh->setObjectName(QStringLiteral("ProgressBar"));
    // The bar's range stays fixed; nastavitPrubeh scales byte counts into it.
    m_prubeh->setRange(0, kDilku);
    m_prubeh->setValue(0);
    m_prubeh->setTextVisible(false);
    lw->addWidget(m_prubeh);
    m_popisek = new QLabel;
    m_popisek->setObjectName(QStringLiteral("LabelPrubeh"));
    m_popisek->setAlignment(Qt::AlignCenter);
    lw->addWidget(m_popisek);
    auto* lwt = new QHBoxLayout;
    lwt->addStretch();
    m_stahnout = new QPushButton(QStringLiteral("Zahájit stahování aktualizace"));
    m_stahnout->setObjectName(QStringLiteral("BtnStahnout"));
    lwt->addWidget(m_stahnout);
    lw->addLayout(lwt);
    m_zalozky->addTab(web, QStringLiteral("Aktualizace aplikace z webu"));

    auto* mistni = new QWidget;
    mistni->setObjectName(QStringLiteral("TabMistni"));
    auto* lm = new QVBoxLayout(mistni);
    auto* vyber = new QPushButton(QStringLiteral("Vyberte aktualizační soubor"));
    vyber->setObjectName(QStringLiteral("BtnVyberSoubor"));
    m_soubor = new QLineEdit;
    m_soubor->setObjectName(QStringLiteral("EditSoubor"));
    m_soubor->setReadOnly(true);
    auto* lms = new QHBoxLayout;
    lms->addWidget(m_soubor, 1);
    lms->addWidget(vyber);
    lm->addLayout(lms);
    lm->addStretch();
    auto* lmt = new QHBoxLayout;
    lmt->addStretch();
    m_aktualizace = new QPushButton(QStringLiteral("Aktualizace"));
    m_aktualizace->setObjectName(QStringLiteral("BtnAktualizace"));
    lmt->addWidget(m_aktualizace);
    lm->addLayout(lmt);
    m_zalozky->addTab(mistni, QStringLiteral("Aktualizace aplikace z tohoto počítače"));

    // No default button, so Enter does not start a download or an installation.
    for (QPushButton* b : {m_stahnout, vyber, m_aktualizace}) b->setAutoDefault(false);
    connect(m_stahnout, &QPushButton::clicked, this, &TFoStazeniUpgrade::zahajitStahovani);
    connect(vyber, &QPushButton::clicked, this, [this] {
        // Cancelling the file dialog empties the field, and aktualizaceZeSouboru then passes an
        // empty path to InstalovatBalicek.
        m_soubor->setText(QFileDialog::getOpenFileName(this, QStringLiteral("Vyberte aktualizační soubor"), QString(),
                                                       QStringLiteral("Aktualizační soubor (korbato_*.deb)")));
    });
    connect(m_aktualizace, &QPushButton::clicked, this, &TFoStazeniUpgrade::aktualizaceZeSouboru);
    resize(560, 380);
}

void TFoStazeniUpgrade::zahajitStahovani()
{
    // The button stays off until dokoncit sees PovolitPrikaz; m_uzStazeno restarts at zero so
    // uzStazeno reflects only this attempt.
    m_stahnout->setEnabled(false);
    m_uzStazeno = 0;
    dokoncit(ZahajitStahovaniAktualizace(m_nastaveni, *this));
}

// Unlike the download, the Aktualizace button is not disabled while the installation runs.
void TFoStazeniUpgrade::aktualizaceZeSouboru() { dokoncit(InstalovatBalicek(m_soubor->text(), m_nastaveni, *this)); }

void TFoStazeniUpgrade::dokoncit(KonecAktualizace k)
{
    switch (k) {
    case KonecAktualizace::PovolitPrikaz: m_stahnout->setEnabled(true); break;
    // The download button stays disabled after this outcome.
    case KonecAktualizace::PrikazZakazan: break;
    case KonecAktualizace::ZavritDialog: reject(); break;
    case KonecAktualizace::UkoncitProgram:
        // The flag is set before accept so a caller reading planovanaInstalace after exec()
        // returns already sees it.
        m_planovana = true;
        accept();
        break;
    }
}

void TFoStazeniUpgrade::vymazatInformace() { m_informace->clear(); }

void TFoStazeniUpgrade::pridatInformaci(const QString& radek) { m_informace->appendPlainText(radek); }

void TFoStazeniUpgrade::nastavitMaximum(qint64 maximum)
{
    // A maximum of zero or less leaves the bar at 0 for every later nastavitPrubeh call.
    m_celkem = maximum;
    m_prubeh->setValue(0);
}

void TFoStazeniUpgrade::nastavitPrubeh(qint64 prijato, const QString& popisek, bool hned)
{
    m_uzStazeno = prijato;
    // The product is taken in qint64: 3 000 000 000 of 6 000 000 000 bytes gives 3e12 / 6e9 = 500;
    // receiving more than the maximum is capped at 1000.
    if (m_celkem > 0) m_prubeh->setValue(int(qMin<qint64>(kDilku, prijato * kDilku / m_celkem)));
    m_popisek->setText(popisek);
    // An immediate repaint when asked, ahead of the event pass below.
    if (hned) m_popisek->repaint();
    // Lets the window repaint during a long transfer while user input stays queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFoStazeniUpgrade::resetPrubehu()
{
    // Only the bar goes back to zero; m_celkem, m_uzStazeno and the label keep their values.
    m_prubeh->setValue(0);
}
