/*
 * Builds the program's own message windows. TFoHlaseni is a modal text window with print and copy
 * buttons. TFoNonModalMessage is a notice that takes neither focus nor input, and TFoDialog is a
 * single shared wait dialog with an endless progress bar. TFoUpozorneni is a frameless alert that
 * grows out of the screen centre and closes itself after the given time. Printing goes through one
 * file-wide callback installed by nastavTisk and read when each text window is built, and windows
 * are centred on the available area of their screen.
 */
#include "Hlaseni.h"

#include "session/ChybovyHandler.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Empty until nastavTisk sets it; only text windows built after that get a working "Tisk" button.
TFoHlaseni::Tisk g_tisk;

QRect plochaObrazovky(const QWidget* w)
{
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a fixed 1280x768 area is assumed.
    return s ? s->availableGeometry() : QRect(0, 0, 1280, 768);
}

void naStred(QWidget* w)
{
    const QRect plocha = plochaObrazovky(w);
    // QRect::center of a 1920x1040 area at the origin is (959, 519); a 680x460 window then moves
    // to (619, 289).
    w->move(plocha.center() - QPoint(w->width() / 2, w->height() / 2));
}

// Tahoma when the system has it, otherwise the application's font family.
QFont pismoTahoma(int pixelu, bool tucne)
{
    QFont f = QFontDatabase::families().contains(QStringLiteral("Tahoma")) ? QFont(QStringLiteral("Tahoma"))
                                                                          : QApplication::font();
    f.setPixelSize(pixelu);
    f.setBold(tucne);
    return f;
}

} // namespace

// ---------------------------------------------------------------- TFoHlaseni

TFoHlaseni::TFoHlaseni(QWidget* rodic) : QDialog(rodic)
{
    setObjectName(QStringLiteral("TFoHlaseni"));

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("MemoText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* zavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    zavrit->setObjectName(QStringLiteral("BtnZavrit"));
    m_tisk = new QPushButton(QStringLiteral("Tisk"), this);
    m_tisk->setObjectName(QStringLiteral("BtnTisk"));
    auto* schranka = new QPushButton(QStringLiteral("Do schránky"), this);
    schranka->setObjectName(QStringLiteral("BtnDoSchranky"));
    // No button is auto-default, so Enter always triggers "Zavřít", the one default button.
    for (QPushButton* b : {zavrit, m_tisk, schranka}) b->setAutoDefault(false);
    zavrit->setDefault(true);

    // The callback is checked once, here: installing it later does not enable a window that is
    // already open.
    if (g_tisk) {
        connect(m_tisk, &QPushButton::clicked, this, &TFoHlaseni::tisk);
    } else {
        m_tisk->setEnabled(false);
        m_tisk->setToolTip(QStringLiteral("Tisk hlášení zatím není k dispozici"));
    }
    connect(zavrit, &QPushButton::clicked, this, &QDialog::accept);
    connect(schranka, &QPushButton::clicked, this, &TFoHlaseni::doSchranky);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addWidget(m_tisk);
    tlacitka->addWidget(schranka);
    tlacitka->addStretch();
    tlacitka->addWidget(zavrit);

    auto* sloupec = new QVBoxLayout(this);
    sloupec->addWidget(m_text);
    sloupec->addLayout(tlacitka);
}

void TFoHlaseni::nastavit(const QString& titulek, const QString& text, bool maximalizovat)
{
    setWindowTitle(titulek);
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(t);
    m_maximalizovat = maximalizovat;
    if (maximalizovat) {
        // Maximizing first lifts the limits a fixed size would set, because a fixed-size window
        // cannot grow to fill the screen.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        // Otherwise the window is fixed at 680x460 and centred.
        setFixedSize(680, 460);
        naStred(this);
    }
}

QString TFoHlaseni::text() const { return m_text->toPlainText(); }

void TFoHlaseni::zobrazit(const QString& titulek, const QString& text, bool maximalizovat, QWidget* rodic)
{
    // Empty text shows nothing; otherwise the window lives on the stack and is destroyed when exec
    // returns.
    if (text.isEmpty()) return;
    TFoHlaseni okno(rodic);
    okno.nastavit(titulek, text, maximalizovat);
    okno.exec();
}

void TFoHlaseni::nastavTisk(Tisk tisk) { g_tisk = std::move(tisk); }

void TFoHlaseni::doSchranky()
{
    // The whole text is copied whatever the user had selected, and the selection is left covering
    // all of it.
    m_text->selectAll();
    m_text->copy();
}

void TFoHlaseni::tisk()
{
    // The callback gets one string per line, split at each "\n"; the window then closes.
    if (g_tisk) g_tisk(m_text->toPlainText().split(u'\n'));
    accept();
}

// -------------------------------------------------------- TFoNonModalMessage

TFoNonModalMessage::TFoNonModalMessage(QWidget* rodic)
    : QWidget(rodic, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("TFoNonModalMessage"));
    // Closing deletes the window, so whoever holds it must use a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(TitulekAplikace());

    m_popis = new QLabel(this);
    m_popis->setObjectName(QStringLiteral("LabelZprava"));
    m_popis->setAlignment(Qt::AlignCenter);
    m_popis->setWordWrap(true);
    m_popis->setFont(pismoTahoma(24, true));

    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(32, 24, 32, 24);
    sloupec->addWidget(m_popis);
}

void TFoNonModalMessage::nastavText(const QString& text) { m_popis->setText(text); }

QString TFoNonModalMessage::text() const { return m_popis->text(); }

void TFoNonModalMessage::nastavNavrchu(bool navrchu) { setWindowFlag(Qt::WindowStaysOnTopHint, navrchu); }

void TFoNonModalMessage::zobrazit()
{
    // The width follows the text plus 80 px, kept between 420 px and three quarters of the screen;
    // a 300 px text gives 380, raised to 420.
    const int sirka = qBound(420, m_popis->fontMetrics().horizontalAdvance(m_popis->text()) + 80,
                             plochaObrazovky(this).width() * 3 / 4);
    // The height needed for the wrapped text at that width, but at least 120 px.
    resize(sirka, qMax(120, heightForWidth(sirka)));
    naStred(this);
    show();
    raise();
    // repaint paints at once, so the notice is drawn even when the caller blocks the event loop
    // straight afterwards.
    repaint();
}

// ----------------------------------------------------------------- TFoDialog

QPointer<TFoDialog> TFoDialog::s_aktualni;

TFoDialog::TFoDialog(QWidget* rodic)
    : QDialog(rodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TFoDialog"));
    setWindowTitle(QStringLiteral("Obnova dat"));

    auto* popis = new QLabel(QStringLiteral("Provádí se obnova dat, prosím vyčkejte "), this);
    popis->setObjectName(QStringLiteral("LabelText"));
    popis->setAlignment(Qt::AlignCenter);
    auto* beh = new QProgressBar(this);
    beh->setObjectName(QStringLiteral("Animace"));
    beh->setRange(0, 0);   // runs without an end
    beh->setTextVisible(false);

    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(24, 20, 24, 20);
    sloupec->addWidget(popis);
    sloupec->addWidget(beh);
    setFixedSize(400, 120);
}

TFoDialog* TFoDialog::zobrazit()
{
    // One instance at a time: a second call reuses it and only centres and raises it again; its
    // parent is the window active when it was first built.
    if (!s_aktualni) s_aktualni = new TFoDialog(QApplication::activeWindow());
    naStred(s_aktualni);
    s_aktualni->show();
    s_aktualni->raise();
    // Pending events other than user input are handled, so the dialog is painted before the
    // caller's long work, while clicks and keys wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return s_aktualni;
}

void TFoDialog::skryt()
{
    if (!s_aktualni) return;
    s_aktualni->hide();
    // Deleting through the guarded pointer sets it to null, so the next zobrazit builds a new
    // dialog.
    delete s_aktualni.data();
}

TFoDialog* TFoDialog::aktualni() { return s_aktualni; }

// ------------------------------------------------------------- TFoUpozorneni

TFoUpozorneni::TFoUpozorneni(const QString& nadpis, const QString& zprava, QWidget* rodic, BarvaUpozorneni barva)
    : QWidget(rodic, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("TFoUpozorneni"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* ram = new QFrame(this);
    ram->setObjectName(QStringLiteral("RamUpozorneni"));
    switch (barva) {
    case BarvaUpozorneni::Zakladni:
        ram->setStyleSheet(QStringLiteral("#RamUpozorneni { background: #fbf6e4; border: 1px solid #8d7b3c; }"));
        break;
    case BarvaUpozorneni::Zelena:
        ram->setStyleSheet(QStringLiteral("#RamUpozorneni { background: #dff3d8; border: 2px solid #2e7d32; }"
                                          "#RamUpozorneni QLabel { color: #1b5e20; }"));
        break;
    case BarvaUpozorneni::Cervena:
        ram->setStyleSheet(QStringLiteral("#RamUpozorneni { background: #fbe0de; border: 2px solid #c62828; }"
                                          "#RamUpozorneni QLabel { color: #b71c1c; }"));
        break;
    }
    setProperty("barva", int(barva));

    auto* hlava = new QLabel(nadpis, ram);
    hlava->setObjectName(QStringLiteral("LabelNadpis"));
    hlava->setFont(pismoTahoma(15, true));
    auto* text = new QLabel(zprava, ram);
    text->setObjectName(QStringLiteral("LabelZprava"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* obsah = new QVBoxLayout(ram);
    obsah->setContentsMargins(14, 10, 14, 10);
    obsah->addWidget(hlava);
    obsah->addWidget(text, 1);

    auto* vnejsi = new QVBoxLayout(this);
    vnejsi->setContentsMargins(0, 0, 0, 0);
    vnejsi->setSizeConstraint(QLayout::SetNoConstraint);   // it must be able to start small
    vnejsi->addWidget(ram);
}

TFoUpozorneni* TFoUpozorneni::zobrazit(const QString& nadpis, const QString& zprava, int milisekund, BarvaUpozorneni barva)
{
    auto* okno = new TFoUpozorneni(nadpis, zprava, nullptr, barva);
    // Coloured alerts use a different height constant from the basic one.
    const int vyska = barva == BarvaUpozorneni::Zakladni ? Vyska : VyskaBarevneho;
    const QPoint stred = plochaObrazovky(okno).center();
    const QRect cil(stred - QPoint(Sirka / 2, vyska / 2), QSize(Sirka, vyska));
    // The start rectangle is a tenth of the final size and centred on the same point; for a width
    // of 400 it is 40 wide and starts 20 px left of the centre.
    const QRect zacatek(stred - QPoint(Sirka / 20, vyska / 20), QSize(Sirka / 10, vyska / 10));
    okno->setGeometry(zacatek);
    okno->show();

    auto* rust = new QPropertyAnimation(okno, "geometry", okno);
    // The growth lasts a quarter of the display time, capped at 300 ms: 800 ms gives 200 ms, 2000
    // ms gives 300 ms, a negative time gives 0.
    rust->setDuration(qMin(300, qMax(0, milisekund / 4)));
    rust->setStartValue(zacatek);
    rust->setEndValue(cil);
    rust->setEasingCurve(QEasingCurve::OutCubic);
    rust->start(QAbstractAnimation::DeleteWhenStopped);

    // A negative time closes at once; the timer is bound to the window, so a window already closed
    // by a click takes no second close.
    QTimer::singleShot(qMax(0, milisekund), okno, &QWidget::close);
    return okno;
}

// Any click on the alert closes it early, which also frees it.
void TFoUpozorneni::mousePressEvent(QMouseEvent*) { close(); }
