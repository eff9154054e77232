/*
 * Runs the transfer of data into the new structure in a window that is also its progress sink. The
 * constructor builds the window and schedules spustit. spustit closes the caller's connection,
 * loads the XML and database paths through the PrevodStruktury object, and then calls Prevod with
 * the window itself. Prevod reports back through log, stavovyRadek, prubehTabulek and prubehRadku.
 * While m_bezi is set, closing and done are refused. A successful transfer closes the window by
 * timer, and done then records the transfer's paths in prevod.ini.
 */
#include "FoUpdateDatabase.h"

#include "session/ChybovyHandler.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TFoUpdateDatabase::TFoUpdateDatabase(std::unique_ptr<PrevodStruktury> prevod, QString slozkaProgramu,
                                     std::function<void()> zavritSpojeni, QWidget* parent)
    : QDialog(parent), m_prevod(std::move(prevod)), m_slozkaProgramu(std::move(slozkaProgramu)),
      m_zavritSpojeni(std::move(zavritSpojeni))
{
    setObjectName(QStringLiteral("FoUpdateDatabase"));
    setWindowTitle(QStringLiteral("Převod dat do nové struktury"));
    auto* l = new QVBoxLayout(this);
    m_tabulky = new QProgressBar(this);
    m_tabulky->setObjectName(QStringLiteral("ProgressBarTabulky"));
    m_tabulky->setFormat(QStringLiteral("Tabulky %v / %m"));
    m_radky = new QProgressBar(this);
    m_radky->setObjectName(QStringLiteral("ProgressBarRadky"));
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("MemoLog"));
    m_log->setReadOnly(true);
    m_chyba = new QLabel(this);
    m_chyba->setObjectName(QStringLiteral("LabelChyba"));
    m_chyba->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    m_chyba->setWordWrap(true);
    m_chyba->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // This single-shot timer is started only after a successful transfer, and its timeout accepts
    // the dialog.
    m_zavreni = new QTimer(this);
    m_zavreni->setObjectName(QStringLiteral("TimerZavreni"));
    m_zavreni->setSingleShot(true);
    connect(m_zavreni, &QTimer::timeout, this, &QDialog::accept);
    m_konec = new QPushButton(QStringLiteral("Konec"), this);
    m_konec->setObjectName(QStringLiteral("BtnKonec"));
    m_stav = new QStatusBar(this);
    m_stav->setObjectName(QStringLiteral("StatusBar"));
    m_stav->setSizeGripEnabled(false);
    l->addWidget(new QLabel(QStringLiteral("Převod tabulek"), this));
    l->addWidget(m_tabulky);
    l->addWidget(new QLabel(QStringLiteral("Převod záznamů tabulky"), this));
    l->addWidget(m_radky);
    l->addWidget(m_log, 1);
    auto* dole = new QHBoxLayout;
    dole->addWidget(m_chyba, 1);
    dole->addWidget(m_konec);
    l->addLayout(dole);
    l->addWidget(m_stav);
    resize(640, 480);
    connect(m_konec, &QPushButton::clicked, this, &QDialog::reject);
    // This starts the clock that throttles repaints in prekreslit and prubehRadku.
    m_posledniPrekresleni.start();
    // The transfer starts 300 ms later from the event loop, so the window is on screen before the
    // work blocks it.
    QTimer::singleShot(300, this, &TFoUpdateDatabase::spustit);
}

TFoUpdateDatabase::~TFoUpdateDatabase() = default;

void TFoUpdateDatabase::spustit()
{
    // If a closer was given, the caller's connection is ended before the XML and the paths are
    // read.
    if (m_zavritSpojeni) m_zavritSpojeni();
    // A failed XML load rejects without a message here, whereas a failed path setup warns first.
    if (!m_prevod->NactiXml()) {
        reject();
        return;
    }
    if (!m_prevod->NastavCestyDatabazi()) {
        dialogy().upozorneni(QStringLiteral("Nelze nastavit cesty k databázím"), QStringLiteral("Upozornění"));
        reject();
        return;
    }
    // From here until Prevod returns, m_bezi blocks closeEvent and done, and the disabled Konec
    // button keeps the user from rejecting.
    m_bezi = true;
    m_konec->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool dokoncen = false;
    try {
        // Prevod receives this window and reports through its log and progress methods; its result
        // says whether the data were transferred.
        m_prevedeno = m_prevod->Prevod(*this);
        dokoncen = true;
    } catch (...) {
        QApplication::restoreOverrideCursor();
        m_chyba->setText(QStringLiteral("Operace skončila chybou"));
        m_bezi = false;
        m_konec->setEnabled(true);
        ZpracovatChybu(std::current_exception(), objectName(), windowTitle());
        return;
    }
    QApplication::restoreOverrideCursor();
    m_bezi = false;
    m_konec->setEnabled(true);
    if (dokoncen && !m_prevedeno) {
        // The swap failed: the label says where the files are, and the window
        // waits for "Konec" so that the user can read it and the log.
        m_chyba->setText(QStringLiteral("Převod se nezdařil, chybový kód %1.\n").arg(m_prevod->kodChyby()) +
                         m_prevod->PopisChybyVymeny());
        m_konec->setFocus();
    }
    // This forced repaint puts the final label and log on screen before the timer or the user
    // closes the window.
    prekreslit(true);
    if (dokoncen && m_prevedeno) {
        // After cekaniNaZavreni the timer accepts the dialog, which goes through done and so still
        // writes prevod.ini.
        m_zavreni->setInterval(cekaniNaZavreni);
        m_zavreni->start();
    }
}

void TFoUpdateDatabase::closeEvent(QCloseEvent* e)
{
    // The transfer cannot be left half-way through the window.
    if (m_bezi) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFoUpdateDatabase::log(const QString& radek)
{
    m_log->appendPlainText(radek);
    prekreslit(true);
}

void TFoUpdateDatabase::stavovyRadek(const QString& text)
{
    m_stav->showMessage(text);
    prekreslit(true);
}

void TFoUpdateDatabase::prubehTabulek(int pozice, int maximum)
{
    // A maximum of 0 is raised to 1 so the bar does not turn into a busy indicator.
    m_tabulky->setMaximum(std::max(maximum, 1));
    m_tabulky->setValue(pozice);
    prekreslit(true);
}

void TFoUpdateDatabase::prubehRadku(qint64 pozice, qint64 maximum)
{
    // Every row moves the bar; the window repaints a few times a second.
    if (pozice != 0 && pozice != maximum && m_posledniPrekresleni.elapsed() < 50) return;
    // The bar is scaled to 0..1000 so that row counts beyond int fit: 3 of 7 gives 428 and 7 of 7
    // gives 1000. A zero maximum shows 0, and a position past the maximum is capped at 1000 while
    // the text still shows the raw counts.
    const double podil = maximum > 0 ? double(pozice) / double(maximum) : 0.0;
    m_radky->setMaximum(1000);
    m_radky->setValue(int(std::min(1.0, podil) * 1000));
    m_radky->setFormat(QStringLiteral("%1 / %2").arg(pozice).arg(maximum));
    // The repaint is not forced, so after a repaint within 50 ms the new value waits for the next
    // one.
    prekreslit(false);
}

void TFoUpdateDatabase::prekreslit(bool hned)
{
    // Unforced calls repaint at most once per 50 ms; forced calls always repaint, and both reset
    // the clock.
    if (!hned && m_posledniPrekresleni.elapsed() < 50) return;
    m_posledniPrekresleni.restart();
    // User input is held back so that no click or key acts on the window in the middle of the
    // transfer.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFoUpdateDatabase::done(int r)
{
    // While the transfer runs, both accept and reject are swallowed, so neither the timer nor a
    // key can end the dialog.
    if (m_bezi) return;
    // The file name is appended straight to m_slozkaProgramu, which must therefore end with a
    // separator.
    IniSoubor ini(m_slozkaProgramu + QStringLiteral("prevod.ini"));
    // Both paths are written only when the transfer set an old-data path; otherwise neither key is
    // written.
    if (!m_prevod->cestaStara().isEmpty()) {
        ini.zapsat(QStringLiteral("PATH"), QStringLiteral("OLD_DATA"), m_prevod->cestaStara());
        ini.zapsat(QStringLiteral("PATH"), QStringLiteral("NEW_STRUCTURE"), m_prevod->cestaPrazdna());
    }
    QDialog::done(r);
}
