/*
 * Edits a report template as text beside a live preview. Each text change restarts a single-shot
 * timer. When it fires, the text is parsed and checked (precist), laid out over the report's data
 * into m_vystup, and the page chosen in the spin box is drawn as an image. Kontrola takes the same
 * path and adds a success line. Uložit loads the text into the Sestava and then calls the caller's
 * hook, and clears the modified flag only when both succeed. Every fault goes to the list, and a
 * fault that names "Řádek N" moves the cursor to line N when clicked.
 */
#include "reports/ui/EditorSablony.h"

#include "reports/engine/Malovani.h"
#include "reports/engine/SestavaData.h"

#include "framework/StavOkna.h"
#include "session/Dialogs.h"
#include "data/fb/Fb.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace sestavy {

namespace {

// A new template starts from a page with a title.
const char* zacatek = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report name="Nová sestava">
  <Page size="A4" margins="10">
    <Band type="ReportTitle" name="Titul" height="12">
      <Text name="Nadpis" x="0" y="0" width="190" height="10" size="16" bold="true">Nová sestava</Text>
    </Band>
  </Page>
</Report>
)";

} // namespace

EditorSablony::EditorSablony(Sestava& sestava, SpoustecSestavy::UlozitSablonu ulozit, QWidget* rodic)
    : QDialog(rodic), m_sestava(sestava), m_ulozit(std::move(ulozit))
{
    setObjectName(QStringLiteral("EditorSablony"));
    // The title uses the file name, or the report's name when the file name is empty.
    const QString jmeno = sestava.jmenoSouboru().isEmpty() ? sestava.nazev() : sestava.jmenoSouboru();
    setWindowTitle(QStringLiteral("Šablona – %1").arg(jmeno));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("edText"));
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab is as wide as two spaces of the fixed-width font.
    m_text->setTabStopDistance(m_text->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2);

    m_chyby = new QListWidget(this);
    m_chyby->setObjectName(QStringLiteral("lsChyby"));
    m_chyby->setMaximumHeight(110);

    m_nahled = new QLabel;
    m_nahled->setObjectName(QStringLiteral("nahled"));
    m_nahled->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* plocha = new QScrollArea;
    plocha->setWidget(m_nahled);
    plocha->setWidgetResizable(true);
    plocha->setBackgroundRole(QPalette::Dark);
    m_strana = new QSpinBox;
    m_strana->setObjectName(QStringLiteral("sbStrana"));
    m_strana->setPrefix(QStringLiteral("Strana "));
    // The minimum is 1; the maximum is set after every successful layout.
    m_strana->setMinimum(1);
    auto* pravy = new QWidget;
    auto* pravyL = new QVBoxLayout(pravy);
    pravyL->setContentsMargins(0, 0, 0, 0);
    pravyL->addWidget(m_strana);
    pravyL->addWidget(plocha, 1);

    auto* rozdeleni = new QSplitter(this);
    rozdeleni->addWidget(m_text);
    rozdeleni->addWidget(pravy);
    rozdeleni->setStretchFactor(0, 3);
    rozdeleni->setStretchFactor(1, 2);
    rozdeleni->setSizes({700, 560});

    auto* kontrolaT = new QPushButton(QStringLiteral("Kontrola"), this);
    kontrolaT->setObjectName(QStringLiteral("tlKontrola"));
    auto* ulozitT = new QPushButton(QStringLiteral("Uložit"), this);
    ulozitT->setObjectName(QStringLiteral("tlUlozit"));
    auto* zavritT = new QPushButton(QStringLiteral("Zavřít"), this);
    zavritT->setObjectName(QStringLiteral("tlZavrit"));
    m_stav = new QLabel(this);
    m_stav->setObjectName(QStringLiteral("lbStav"));
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addWidget(kontrolaT);
    tlacitka->addWidget(ulozitT);
    tlacitka->addWidget(m_stav, 1);
    tlacitka->addWidget(zavritT);

    auto* hlavni = new QVBoxLayout(this);
    hlavni->addWidget(rozdeleni, 1);
    hlavni->addWidget(m_chyby);
    hlavni->addLayout(tlacitka);

    m_casovac = new QTimer(this);
    m_casovac->setSingleShot(true);
    m_casovac->setInterval(700);
    connect(m_casovac, &QTimer::timeout, this, &EditorSablony::obnovitNahled);
    // Each text change restarts the 700 ms timer, so layout waits for a pause: five keys typed 200
    // ms apart give one layout about 700 ms after the last key.
    connect(m_text, &QPlainTextEdit::textChanged, m_casovac, qOverload<>(&QTimer::start));
    connect(kontrolaT, &QPushButton::clicked, this, [this] { kontrola(); });
    connect(ulozitT, &QPushButton::clicked, this, [this] { this->ulozit(); });
    connect(zavritT, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_strana, &QSpinBox::valueChanged, this, [this] { ukazatStranku(); });
    // A fault with a line number moves the cursor there.
    connect(m_chyby, &QListWidget::itemActivated, this, [this](QListWidgetItem* polozka) {
        // Items without a line number carry no data and read as 0, so they are ignored. N is
        // 1-based and blocks are 0-based, so "Řádek 5" goes to block 4.
        const int radek = polozka->data(Qt::UserRole).toInt();
        if (radek < 1) return;
        QTextCursor c(m_text->document()->findBlockByNumber(radek - 1));
        m_text->setTextCursor(c);
        m_text->setFocus();
    });
    // A single click is forwarded to itemActivated, so one click also jumps to the line.
    connect(m_chyby, &QListWidget::itemClicked, m_chyby, &QListWidget::itemActivated);

    // A loaded template is shown as its saved text; a report without one starts from zacatek. The
    // flag is cleared afterwards so the initial text does not count as a change.
    m_text->setPlainText(sestava.jeNacteno() ? QString::fromUtf8(sestava.ulozitDoDat()) : QString::fromUtf8(zacatek));
    m_text->document()->setModified(false);
    resize(VelikostNaPlose(QSize(1300, 850)));
    // The first preview is made at once; it stops the timer that setPlainText just started.
    obnovitNahled();
}

QString EditorSablony::text() const { return m_text->toPlainText(); }

void EditorSablony::reject()
{
    // Only a modified text asks, and only when the program is not shutting down. Answering yes
    // with a failed save returns and keeps the dialog open; answering no closes it and drops the
    // changes.
    if (m_text->document()->isModified() && !ProgramSeUkoncuje() &&
        dialogy().otazka(QStringLiteral("Šablona byla změněna. Uložit změny?"), windowTitle()) && !ulozit())
        return;
    QDialog::reject();
}

void EditorSablony::nastavitText(const QString& text) { m_text->setPlainText(text); }

void EditorSablony::vlozitDoNavrhare()
{
    // Qt::Widget makes the dialog a plain child widget, so it can sit inside the designer.
    setWindowFlags(Qt::Widget);
    for (const char* jmeno : {"tlUlozit", "tlZavrit"})
        if (auto* t = findChild<QPushButton*>(QLatin1String(jmeno))) t->hide();
}

void EditorSablony::prevzitText(const QString& text)
{
    // The text is replaced only when it differs, which keeps the cursor and undo history and
    // avoids restarting the timer. The flag is cleared either way, so the handed-over text counts
    // as unchanged.
    if (text != m_text->toPlainText()) m_text->setPlainText(text);
    m_text->document()->setModified(false);
}

std::optional<Sablona> EditorSablony::precist(QString& chyba) const
{
    // Parsing and then the structure check; only ChybaSablony is turned into a message, and other
    // exceptions pass to the caller.
    try {
        Sablona s = nacistSablonu(text().toUtf8());
        overitStrukturu(s);
        return s;
    } catch (const ChybaSablony& e) {
        chyba = e.zprava();
    }
    return std::nullopt;
}

void EditorSablony::ukazatChybu(const QString& zprava)
{
    auto* polozka = new QListWidgetItem(zprava, m_chyby);
    // The line number is taken from "Řádek N" in the message and stored under Qt::UserRole for the
    // jump handler.
    static const QRegularExpression radek(QStringLiteral("Řádek (\\d+)"));
    const auto m = radek.match(zprava);
    if (m.hasMatch()) polozka->setData(Qt::UserRole, m.captured(1).toInt());
    polozka->setForeground(Qt::darkRed);
}

bool EditorSablony::kontrola()
{
    m_chyby->clear();
    QString chyba;
    if (!precist(chyba)) {
        ukazatChybu(chyba);
        m_stav->setText(QStringLiteral("Šablona obsahuje chybu."));
        return false;
    }
    // obnovitNahled clears the list and adds any layout fault, so the list count after it decides
    // the result.
    obnovitNahled();   // faults of the data show when laid out
    if (m_chyby->count() > 0) {
        m_stav->setText(QStringLiteral("Šablona obsahuje chybu."));
        return false;
    }
    new QListWidgetItem(QStringLiteral("Šablona je v pořádku."), m_chyby);
    m_stav->setText(QStringLiteral("Šablona je v pořádku."));
    return true;
}

bool EditorSablony::ulozit()
{
    m_chyby->clear();
    try {
        // When loading throws, the hook is not called. When the hook is missing or returns false,
        // the Sestava already holds the new text but the document stays modified.
        m_sestava.nacistZDat(text().toUtf8());
    } catch (const ChybaSablony& e) {
        ukazatChybu(e.zprava());
        m_stav->setText(QStringLiteral("Šablona obsahuje chybu a nebyla uložena."));
        return false;
    }
    if (!m_ulozit || !m_ulozit(m_sestava)) {
        m_stav->setText(QStringLiteral("Šablona nebyla uložena."));
        return false;
    }
    m_text->document()->setModified(false);
    m_stav->setText(QStringLiteral("Šablona uložena."));
    return true;
}

void EditorSablony::obnovitNahled()
{
    // Stopping the timer keeps a direct call from being followed by a second layout.
    m_casovac->stop();
    QString chyba;
    const auto s = precist(chyba);
    m_chyby->clear();
    if (!s) {
        ukazatChybu(chyba);
        return;
    }
    try {
        // On a failed layout, m_vystup and the shown image keep the last good result.
        m_vystup = rozvrhnout(m_sestava.data(), *s);
    } catch (const ChybaSablony& e) {
        ukazatChybu(e.zprava());
        return;
    } catch (const fb::ChybaDatabaze& e) {
        ukazatChybu(QString::fromUtf8(e.what()));
        return;
    }
    // The maximum stays at least 1 so the spin box is valid with zero pages, while the suffix
    // shows the real count, for example " z 0".
    m_strana->setMaximum(std::max(1, stranNahledu()));
    m_strana->setSuffix(QStringLiteral(" z %1").arg(stranNahledu()));
    ukazatStranku();
}

void EditorSablony::ukazatStranku()
{
    const int i = m_strana->value() - 1;
    // The spin box is 1-based; an index outside the pages, as with zero pages, clears the preview.
    if (i < 0 || i >= m_vystup.stranky.size()) {
        m_nahled->clear();
        return;
    }
    const double pomer = devicePixelRatioF();
    // The scale is 60 times the screen ratio, and the image is marked with that ratio: at ratio 2
    // it is drawn with 120 and shown at the same logical size, only sharper.
    QImage obraz = obrazStranky(m_vystup.stranky[i], 60.0 * pomer);
    obraz.setDevicePixelRatio(pomer);
    m_nahled->setPixmap(QPixmap::fromImage(obraz));
}

} // namespace sestavy
