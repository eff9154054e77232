/*
 * Lets the user choose a backup and restore it, and shows the progress of a backup. The restore
 * dialog lists the archive's backups for the database's structure version and copies the chosen
 * one into the file field. It enables the restore button only for an existing file and hands that
 * file to ObnovitData, staying disabled while the restore runs. TFoPrubehZalohy shows a busy bar
 * and the latest progress line. PrubehSOknem wraps that window into a PrubehZalohy callback that
 * opens it at the first report and closes it on zavrit or destruction.
 */
#include "FoObnovaDat.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "data/fb/Sluzby.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// This restore callback ignores the line and the byte count and only processes pending events. The
// windows repaint while ObnovitData works, but user input waits until the restore returns.
void drzetOknaZiva(const QString&, qint64) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

TfoObnovaDat::TfoObnovaDat(TDM1& dm, QWidget* rodic) : QDialog(rodic), m_dm(dm)
{
    setObjectName(QStringLiteral("TfoObnovaDat"));
    setWindowTitle(QStringLiteral("Obnova dat z archivu"));
    // m_verze drives both the list pattern and the chooser filter, so only backups of this
    // structure version are offered.
    m_verze = dm.SystemInfo().VerzeDatabaze;
    m_filtr = FiltrZaloh(m_verze);
    // The connected database's name decides below whether the database is on a server, and
    // cilObnovy returns it.
    m_cil = dm.nazevDatabaze();

    auto* sloupec = new QVBoxLayout(this);
    auto* popis = new QLabel(QStringLiteral("Zálohy dat v archivu (verze databáze %1):").arg(m_verze), this);
    sloupec->addWidget(popis);
    m_seznam = new QListWidget(this);
    m_seznam->setObjectName(QStringLiteral("SeznamZaloh"));
    sloupec->addWidget(m_seznam, 1);

    auto* radek = new QHBoxLayout;
    m_soubor = new QLineEdit(this);
    m_soubor->setObjectName(QStringLiteral("EditSoubor"));
    m_soubor->setPlaceholderText(QStringLiteral("Soubor zálohy"));
    auto* vybrat = new QToolButton(this);
    vybrat->setObjectName(QStringLiteral("BtnVybratSoubor"));
    vybrat->setText(QStringLiteral("..."));
    vybrat->setToolTip(QStringLiteral("Vybrat soubor zálohy"));
    radek->addWidget(m_soubor, 1);
    radek->addWidget(vybrat);
    sloupec->addLayout(radek);

    m_zalohaPred = new QCheckBox(QStringLiteral("Automatická záloha dat  před obnovou"), this);
    m_zalohaPred->setObjectName(QStringLiteral("ChbZalohaPredObnovou"));
    // The box is checked here, never unchecked in this file, and disabled just below, so obnovit
    // always asks ObnovitData for the backup before the restore.
    m_zalohaPred->setChecked(true);
    // Every restore first backs the present data up: a restore that turns
    // out to be the wrong one can be undone from that backup.
    m_zalohaPred->setEnabled(false);
    m_zalohaPred->setToolTip(QStringLiteral("Před každou obnovou se současná data automaticky zálohují."));
    sloupec->addWidget(m_zalohaPred);
    if (fb::rozdelitNazevDatabaze(m_cil).jeNaServeru()) {
        // On a server the restore writes over the database itself; should it
        // fail part-way, this backup is the only copy of today's data.
        m_zalohaPred->setEnabled(false);
        auto* poznamka = new QLabel(QStringLiteral("Databáze je na serveru: obnova přepisuje databázi přímo, proto se "
                                                   "záloha současných dat před obnovou provádí vždy."),
                                    this);
        poznamka->setObjectName(QStringLiteral("LabelZalohaVzdy"));
        poznamka->setWordWrap(true);
        sloupec->addWidget(poznamka);
    }

    auto* tlacitka = new QHBoxLayout;
    auto* info = new QPushButton(QStringLiteral("Informace o obnově"), this);
    info->setObjectName(QStringLiteral("BtnInformace"));
    m_obnovit = new QPushButton(QStringLiteral("Obnovit data"), this);
    m_obnovit->setObjectName(QStringLiteral("BtnObnovit"));
    auto* storno = new QPushButton(QStringLiteral("Storno"), this);
    storno->setObjectName(QStringLiteral("BtnStorno"));
    tlacitka->addWidget(info);
    tlacitka->addStretch(1);
    tlacitka->addWidget(m_obnovit);
    tlacitka->addWidget(storno);
    sloupec->addLayout(tlacitka);

    // Selecting an item copies its stored absolute path into the field, in native separators;
    // textChanged then runs aktualizovat. A null item, as when the list is cleared, leaves the
    // field as it is.
    connect(m_seznam, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* i) {
        if (i) m_soubor->setText(QDir::toNativeSeparators(i->data(Qt::UserRole).toString()));
    });
    connect(m_soubor, &QLineEdit::textChanged, this, &TfoObnovaDat::aktualizovat);
    connect(vybrat, &QToolButton::clicked, this, &TfoObnovaDat::vybratSoubor);
    connect(info, &QPushButton::clicked, this,
            [] { dialogy().textoveOkno(QStringLiteral("Informace o obnově"), InformaceOObnove()); });
    connect(m_obnovit, &QPushButton::clicked, this, &TfoObnovaDat::obnovit);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);

    nacistSeznam();
    aktualizovat();
    resize(640, 420);
}

void TfoObnovaDat::nacistSeznam()
{
    m_seznam->clear();
    // Newest first: the names carry the date and time.
    const QFileInfoList soubory = QDir(m_dm.slozky().archiv())
                                      .entryInfoList(QStringList{VzorZaloh(m_verze)}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo& f : soubory) {
        const bool automaticka = JeAutomatickaZaloha(f.fileName());
        // Sizes round up to whole kB: 1 byte shows 1 kB, 1024 bytes 1 kB, 1025 bytes 2 kB, and an
        // empty file 0 kB.
        const qint64 kB = (f.size() + 1023) / 1024;
        auto* polozka = new QListWidgetItem(
            automaticka ? QStringLiteral("%1   (%2 kB, automatická před obnovou)").arg(f.fileName()).arg(kB)
                        : QStringLiteral("%1   (%2 kB)").arg(f.fileName()).arg(kB),
            m_seznam);
        // The item keeps the full path, so the visible text can carry the size and the note
        // without being parsed back.
        polozka->setData(Qt::UserRole, f.absoluteFilePath());
        if (automaticka) {
            QFont pismo = polozka->font();
            pismo.setItalic(true);
            polozka->setFont(pismo);
            polozka->setToolTip(QStringLiteral("Automatická záloha dat pořízená před obnovou dat"));
        }
    }
}

void TfoObnovaDat::vybratSoubor()
{
    // The chooser opens in the archive folder with the version filter; cancelling returns an empty
    // string and leaves the field untouched.
    const QString soubor = QFileDialog::getOpenFileName(this, QStringLiteral("Výběr zálohy dat"), m_dm.slozky().archiv(),
                                                        m_filtr);
    if (!soubor.isEmpty()) m_soubor->setText(QDir::toNativeSeparators(soubor));
}

void TfoObnovaDat::aktualizovat()
{
    // The button is enabled only when the trimmed field, converted from native separators, names
    // an existing regular file; an empty field or a folder disables it.
    m_obnovit->setEnabled(QFileInfo(QDir::fromNativeSeparators(m_soubor->text().trimmed())).isFile());
}

void TfoObnovaDat::obnovit()
{
    // This is checked again at click time because the file may have gone since the field last
    // changed.
    aktualizovat();
    if (!m_obnovit->isEnabled()) return;
    const QString soubor = QDir::fromNativeSeparators(m_soubor->text().trimmed());
    // The whole dialog is disabled during the restore, while drzetOknaZiva keeps it repainting.
    setEnabled(false);
    // The result is kept so that obnovaProvedena reports it after the dialog closes.
    m_provedena = ObnovitData(m_dm, soubor, m_zalohaPred->isChecked(), drzetOknaZiva);
    setEnabled(true);
    if (m_provedena) {
        accept();
        return;
    }
    // The automatic backup may have added a file.
    nacistSeznam();
    // Reloading the list leaves the field as it was, so the button is re-evaluated for a file that
    // may no longer exist.
    aktualizovat();
}

TFoPrubehZalohy::TFoPrubehZalohy(QWidget* rodic, const QString& text)
    : QDialog(rodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TFoPrubehZalohy"));
    setWindowTitle(QStringLiteral("Zálohování dat"));
    // Application modality keeps the other windows from taking input while the window is shown.
    setWindowModality(Qt::ApplicationModal);
    auto* sloupec = new QVBoxLayout(this);
    auto* popis = new QLabel(text.isEmpty() ? QStringLiteral("Provádí se záloha dat, prosím vyčkejte ") : text, this);
    popis->setAlignment(Qt::AlignCenter);
    auto* beh = new QProgressBar(this);
    // A 0..0 range makes the bar a busy indicator, since the amount of work is unknown; the text
    // line below carries the progress.
    beh->setRange(0, 0);
    beh->setTextVisible(false);
    m_radek = new QLabel(this);
    m_radek->setObjectName(QStringLiteral("LabelPrubeh"));
    // The label's width is what elidedText cuts the service line to.
    m_radek->setMinimumWidth(420);
    sloupec->addWidget(popis);
    sloupec->addWidget(beh);
    sloupec->addWidget(m_radek);
}

void TFoPrubehZalohy::prubeh(const QString& radek, qint64 bajty)
{
    const QString zapsano = QStringLiteral("Zapsáno %1 kB").arg(bajty / 1024);
    // A non-empty line wins: it is trimmed and cut with an ellipsis to the label's width. Without
    // a line, a positive byte count shows as whole kB written, for example 1536 bytes as 1 kB. An
    // empty line with 0 bytes keeps the previous text.
    if (!radek.isEmpty())
        m_radek->setText(m_radek->fontMetrics().elidedText(radek.trimmed(), Qt::ElideRight, m_radek->width()));
    else if (bajty > 0)
        m_radek->setText(zapsano);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

PrubehZalohy PrubehSOknem::funkce()
{
    // The callback captures this, so it must not be called after the PrubehSOknem is gone. The
    // window is made on the first report rather than here, so a task that reports nothing shows no
    // window.
    return [this](const QString& radek, qint64 bajty) {
        if (!m_okno) {
            m_okno = std::make_unique<TFoPrubehZalohy>(m_rodic, m_popis);
            m_okno->show();
        }
        m_okno->prubeh(radek, bajty);
    };
}
