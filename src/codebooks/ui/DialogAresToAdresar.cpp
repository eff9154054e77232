/*
 * Builds the "Systém ARES" dialog: two read-only columns of four address rows, the record's values
 * beside the register's, plus an IČO box and buttons that drive the lookup held in m_dotaz. Every
 * change to the lookup's state reaches the controls through ukazat. It refills both columns,
 * colours each row label from m_dotaz.rozdily, and enables "Převzít" and "?" from the lookup.
 * ZaslatPozadavek blinks a label while m_dotaz.Zaslat runs and redraws afterwards, even when that
 * call throws. When AutomatickyDotaz is set, the first show queues a single request.
 */
#include "DialogAresToAdresar.h"

#include "session/DM1.h"
#include "framework/ui/OvladaceTarn.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Without a running DM1 the dialog gets default-constructed settings, so the parameterless
// constructor still works with no session.
NastaveniAres nastaveniProgramu() { return jeDM1() ? NacistNastaveniAres(DM1().paramIni()) : NastaveniAres{}; }

// Label colours: blue for a row whose two values differ, black for one whose values match.
const QColor kModra(0, 0, 255);
const QColor kCerna(0, 0, 0);

} // namespace

TFoDialogAresToAdresar::TFoDialogAresToAdresar(QWidget* parent) : TFoDialogAresToAdresar(nastaveniProgramu(), parent) {}

TFoDialogAresToAdresar::TFoDialogAresToAdresar(const NastaveniAres& nastaveni, QWidget* parent)
    : TFoBasic(parent), m_dotaz(nastaveni)
{
    setObjectName(QStringLiteral("FoDialogAresToAdresar"));
    setWindowTitle(QStringLiteral("Systém Ares"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // vytvorit must come first, because ukazat writes into the line edits and buttons it creates.
    vytvorit();
    ukazat();
    adjustSize();
    // The size is frozen at the layout's hint once the first values are in, so longer texts shown
    // later do not resize the dialog.
    setFixedSize(sizeHint());
}

void TFoDialogAresToAdresar::vytvorit()
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(14, 14, 14, 10);
    l->setSpacing(10);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);
    auto* hlavaAdresar = new QLabel(QStringLiteral("Adresář"), this);
    auto* hlavaAres = new QLabel(QStringLiteral("Systém ARES"), this);
    for (QLabel* h : {hlavaAdresar, hlavaAres}) {
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        h->setAlignment(Qt::AlignCenter);
    }
    hlavaAdresar->setObjectName(QStringLiteral("LbAdresar"));
    hlavaAres->setObjectName(QStringLiteral("LbSystemAres"));
    g->addWidget(hlavaAdresar, 0, 1);
    g->addWidget(hlavaAres, 0, 2);
    // popisky and jmena run in parallel by index. Row i gets the visible label and the object-name
    // suffix, in the order 0 name, 1 street, 2 town, 3 PSČ that ukazat and barvaPopisku also use.
    const char* popisky[] = {"Obchodní jméno", "Ulice", "Obec", "PSČ"};
    const char* jmena[] = {"Nazev", "Ulice", "Obec", "Psc"};
    for (int i = 0; i < 4; ++i) {
        // Labels go through fromUtf8 because "PSČ" is not ASCII; the object-name suffixes are
        // ASCII, so Latin1 is enough for them.
        Popisky[i] = new QLabel(QString::fromUtf8(popisky[i]), this);
        Popisky[i]->setObjectName(QStringLiteral("Lb%1").arg(QLatin1String(jmena[i])));
        EdAdresar[i] = new QLineEdit(this);
        EdAdresar[i]->setObjectName(QStringLiteral("EdAdresar%1").arg(QLatin1String(jmena[i])));
        EdAres[i] = new QLineEdit(this);
        EdAres[i]->setObjectName(QStringLiteral("EdAres%1").arg(QLatin1String(jmena[i])));
        for (QLineEdit* e : {EdAdresar[i], EdAres[i]}) {
            e->setReadOnly(true);
            // ClickFocus keeps the read-only boxes out of the Tab chain, so Tab goes straight to
            // the IČO box and the buttons.
            e->setFocusPolicy(Qt::ClickFocus);
            // The PSČ row (i == 3) gets a minimum of 120 here and is fixed at 120 below; the other
            // three rows are at least 300 wide.
            e->setMinimumWidth(i == 3 ? 120 : 300);
        }
        // Grid row i + 1 because row 0 holds the two column headings.
        g->addWidget(Popisky[i], i + 1, 0);
        g->addWidget(EdAdresar[i], i + 1, 1, Qt::AlignLeft);
        g->addWidget(EdAres[i], i + 1, 2, Qt::AlignLeft);
        if (i == 3) {
            EdAdresar[i]->setFixedWidth(120);
            EdAres[i]->setFixedWidth(120);
        }
    }
    l->addLayout(g);

    auto* radekIco = new QHBoxLayout;
    radekIco->addWidget(new QLabel(QStringLiteral("IČO"), this));
    EdIco = new TJvEditTarn(this);
    EdIco->setObjectName(QStringLiteral("EdIco"));
    EdIco->setMaxLength(20);
    EdIco->setFixedWidth(140);
    radekIco->addWidget(EdIco);
    BtnZaslat = new QPushButton(QStringLiteral("Zaslat požadavek na Ares"), this);
    BtnZaslat->setObjectName(QStringLiteral("BtnZaslat"));
    radekIco->addWidget(BtnZaslat);
    LbPozadavek = new QLabel(QStringLiteral("Požadavek odeslán"), this);
    LbPozadavek->setObjectName(QStringLiteral("LbPozadavek"));
    // The label starts hidden and red; the timer only flips its colour, and ZaslatPozadavek shows
    // and hides it.
    LbPozadavek->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LbPozadavek->setVisible(false);
    radekIco->addWidget(LbPozadavek);
    radekIco->addStretch();
    l->addLayout(radekIco);

    auto* tlacitka = new QHBoxLayout;
    BtnPrevzit = new QPushButton(QStringLiteral("Převzít do adresáře"), this);
    BtnPrevzit->setObjectName(QStringLiteral("BtnPrevzit"));
    BtnStorno = new QPushButton(QStringLiteral("Storno"), this);
    BtnStorno->setObjectName(QStringLiteral("BtnStorno"));
    BtnOdpoved = new QPushButton(QStringLiteral("?"), this);
    BtnOdpoved->setObjectName(QStringLiteral("BtnOdpoved"));
    BtnOdpoved->setFixedWidth(32);
    tlacitka->addStretch();
    tlacitka->addWidget(BtnPrevzit);
    tlacitka->addWidget(BtnStorno);
    tlacitka->addWidget(BtnOdpoved);
    l->addLayout(tlacitka);

    // No button may become the dialog's default, so Enter typed in the IČO box presses none of
    // them.
    for (QPushButton* b : {BtnZaslat, BtnPrevzit, BtnStorno, BtnOdpoved}) b->setAutoDefault(false);
    connect(BtnZaslat, &QPushButton::clicked, this, &TFoDialogAresToAdresar::ZaslatPozadavek);
    connect(BtnPrevzit, &QPushButton::clicked, this, &TFoDialogAresToAdresar::Prevzit);
    connect(BtnStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnOdpoved, &QPushButton::clicked, this, &TFoDialogAresToAdresar::ZobrazitOdpoved);

    m_blikani = new QTimer(this);
    m_blikani->setInterval(300);
    // The current style sheet is the blink's only state: containing "red" means the next tick
    // turns the text transparent, otherwise it turns red again. From the initial red, tick 1 (300
    // ms) is transparent and tick 2 (600 ms) is red.
    connect(m_blikani, &QTimer::timeout, this, [this] {
        LbPozadavek->setStyleSheet(LbPozadavek->styleSheet().contains(QStringLiteral("red"))
                                       ? QStringLiteral("color: transparent; font-weight: bold;")
                                       : QStringLiteral("color: red; font-weight: bold;"));
    });
}

void TFoDialogAresToAdresar::nastavAdresar(const HodnotyAdresy& h)
{
    // Only the record side of the lookup is replaced; the ARES column is redrawn from m_dotaz as
    // it stands.
    m_dotaz.adresar = h;
    ukazat();
}

QString TFoDialogAresToAdresar::ico() const { return EdIco->text(); }

void TFoDialogAresToAdresar::nastavIco(const QString& ico) { EdIco->setText(ico); }

HodnotyAdresy TFoDialogAresToAdresar::hodnotyAres() const
{
    // Reads back what the ARES column shows, row by row in the order ukazat fills it.
    return {EdAres[0]->text(), EdAres[1]->text(), EdAres[2]->text(), EdAres[3]->text()};
}

QColor TFoDialogAresToAdresar::barvaPopisku(int radek) const
{
    // radek must be 0–3; std::array's [] does not check the index.
    return Popisky[radek]->palette().color(QPalette::WindowText);
}

void TFoDialogAresToAdresar::ukazat()
{
    const HodnotyAdresy& a = m_dotaz.adresar;
    const HodnotyAdresy& r = m_dotaz.ares;
    const QString adresar[] = {a.ObchodniJmeno, a.Ulice, a.Obec, a.PSC};
    const QString ares[] = {r.ObchodniJmeno, r.Ulice, r.Obec, r.PSC};
    for (int i = 0; i < 4; ++i) {
        EdAdresar[i]->setText(adresar[i]);
        // Cursor at 0, so a value longer than the box shows its beginning rather than its end.
        EdAdresar[i]->setCursorPosition(0);
        EdAres[i]->setText(ares[i]);
        EdAres[i]->setCursorPosition(0);
        QPalette p = Popisky[i]->palette();
        p.setColor(QPalette::WindowText, m_dotaz.rozdily[i] ? kModra : kCerna);
        Popisky[i]->setPalette(p);
    }
    // Both buttons follow the lookup's state on every redraw, so after a failed request they
    // reflect whatever the lookup still holds.
    BtnPrevzit->setEnabled(m_dotaz.lzePrevzit());
    BtnOdpoved->setEnabled(m_dotaz.maOdpoved());
}

void TFoDialogAresToAdresar::ZaslatPozadavek()
{
    // The blinking label while the request runs, hidden again in every case.
    LbPozadavek->setVisible(true);
    m_blikani->start();
    // The guard's destructor runs on a normal return and also when Zaslat throws
    // ChybaOdpovediAres. Either way the blinking stops, the label hides and ukazat redraws.
    struct Skryt {
        TFoDialogAresToAdresar* d;
        ~Skryt()
        {
            d->m_blikani->stop();
            d->LbPozadavek->setVisible(false);
            d->ukazat();
        }
    } skryt{this};
    // Painting now and handling only non-input events lets the label appear before the blocking
    // request. Clicks and keys wait until it ends, so no second request can start meanwhile.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_dotaz.Zaslat(EdIco->text());
}

void TFoDialogAresToAdresar::Prevzit()
{
    // The check is repeated because Prevzit is public and can be called while its button is
    // disabled.
    if (!m_dotaz.lzePrevzit()) return;
    accept();
}

void TFoDialogAresToAdresar::ZobrazitOdpoved() { m_dotaz.ZobrazitOdpoved(); }

void TFoDialogAresToAdresar::showEvent(QShowEvent* e)
{
    TFoBasic::showEvent(e);
    // m_dotazOdeslan limits the automatic request to the first show. singleShot(0) sends it from
    // the event loop after the show has finished, so the dialog is on screen first.
    if (AutomatickyDotaz && !m_dotazOdeslan) {
        m_dotazOdeslan = true;
        QTimer::singleShot(0, this, &TFoDialogAresToAdresar::ZaslatPozadavek);
    }
}
