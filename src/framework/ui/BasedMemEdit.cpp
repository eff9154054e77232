/*
 * Implements the shared record editor: a toolbar of actions, an area the concrete editor fills,
 * and a three-panel status line, all over one memory record opened in the constructor. Controls
 * bound with svazat are loaded from the record on each showing and written back at the start of
 * Ulozit, which then runs the rights and ownership step, the editor's own check, posts the record
 * and writes it through ZapsatZaznam. A snapshot of the controls and the record, taken at the end
 * of showEvent, is what ZaznamZmenen compares against when reject asks before discarding changes.
 */
#include "BasedMemEdit.h"

#include "Napoveda.h"
#include "OvladaceTarn.h"
#include "framework/StavOkna.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "data/Databaze.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// What a bound control shows, for telling whether the user changed it.
QVariant stavOvladace(VazbaPole* v)
{
    if (auto* e = dynamic_cast<QLineEdit*>(v)) return e->text();
    if (auto* m = dynamic_cast<QPlainTextEdit*>(v)) return m->toPlainText();
    // A combo box counts as changed when its index or its text differs, so an edited text at the
    // same index still counts.
    if (auto* c = dynamic_cast<QComboBox*>(v)) return QStringList{QString::number(c->currentIndex()), c->currentText()};
    // A checkable button compares its checked state; any other button compares its caption.
    if (auto* b = dynamic_cast<QAbstractButton*>(v)) return b->isCheckable() ? QVariant(b->isChecked()) : QVariant(b->text());
    // A control of any other kind yields an invalid QVariant every time, so it never counts as
    // changed.
    return QVariant();
}

} // namespace

// The memory record is built from the table's catalogue entry and opened at the end, before the
// concrete editor's constructor runs and binds its controls.
TFoBasedMemEdit::TFoBasedMemEdit(QWidget* parent, const QString& jmenoOkna, const QString& tabulka)
    : TFoBasic(parent), BaseMemTaEdit(MemTable::proTabulku(tabulka)), m_tabulka(tabulka)
{
    setObjectName(jmenoOkna);
    // A fixed-size dialog with a system menu, a title and a close button only: no maximise and no
    // resize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* lista = new QToolBar(this);
    lista->setObjectName(QStringLiteral("ToolBarEdit"));
    lista->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto akce = [&](const char* jmeno, const QString& text) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(jmeno));
        return a;
    };
    ActCancelAndClose = akce("ActCancelAndClose", QStringLiteral("Zavřít"));
    ActDataSetPost = akce("ActDataSetPost", QStringLiteral("Uložit"));
    ActDataSetPost->setToolTip(QStringLiteral("Post"));
    ActZapsatUkol = akce("ActZapsatUkol", QStringLiteral("Zapsat úkol"));
    // Zapsat úkol is added hidden; an editor that needs it shows it.
    ActZapsatUkol->setVisible(false);
    ActHelp = akce("ActHelp", QStringLiteral("Nápověda"));
    connect(ActHelp, &QAction::triggered, this, [this] { OtevritNapovedu(this); });
    // ActNewRecord is not put on the toolbar; it is connected below to NovyZaznam.
    ActNewRecord = akce("ActNewRecord", QStringLiteral("Nový"));
    lista->addAction(ActCancelAndClose);
    lista->addAction(ActDataSetPost);
    lista->addAction(ActZapsatUkol);
    lista->addAction(ActHelp);
    l->addWidget(lista);
    m_plocha = new QWidget(this);
    m_plocha->setObjectName(QStringLiteral("Plocha"));
    l->addWidget(m_plocha, 1);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBarEdit"));
    m_status->setSizeGripEnabled(false);
    // The first two panels are 100 and 120 pixels wide, and the third stretches;
    // NastavEditacniHlasku writes the mode into the third.
    for (int i = 0; i < 3; ++i) {
        auto* p = new QLabel(this);
        p->setObjectName(QStringLiteral("Panel%1").arg(i));
        if (i == 0) p->setFixedWidth(100);
        if (i == 1) p->setFixedWidth(120);
        m_status->addWidget(p, i == 2 ? 1 : 0);
        m_panely << p;
    }
    l->addWidget(m_status);

    connect(ActCancelAndClose, &QAction::triggered, this, &TFoBasedMemEdit::reject);
    connect(ActDataSetPost, &QAction::triggered, this, [this] { Ulozit(); });
    connect(ActNewRecord, &QAction::triggered, this, &TFoBasedMemEdit::NovyZaznam);
    BaseMemTaEdit.otevrit();
}

void TFoBasedMemEdit::dokoncitVytvoreni()
{
    // Enter moves between the fields and "Uložit" saves: no button of the
    // editor is pressed by an Enter the field left alone.
    for (QPushButton* b : m_plocha->findChildren<QPushButton*>()) b->setAutoDefault(false);
    // PriVytvoreni runs before the size is measured, so what it adds counts in the window's size.
    PriVytvoreni();
    adjustSize();
    QSize velikost = sizeHint();
    // VolnaPlocha is empty without a screen; the measured size is then kept.
    const QSize plocha = VolnaPlocha().size();
    if (!plocha.isEmpty() && velikost.height() > plocha.height()) {
        // A screen too low for the fields (a notebook at 1280 x 768): the
        // fields scroll, the commands above and the status line below stay
        // in view.
        auto* svitek = new QScrollArea(this);
        svitek->setObjectName(QStringLiteral("PlochaSvitek"));
        svitek->setFrameShape(QFrame::NoFrame);
        svitek->setWidgetResizable(true);
        svitek->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll area takes m_plocha's place in the layout with the same stretch, between the
        // toolbar and the status bar.
        auto* l = static_cast<QBoxLayout*>(layout());
        const int misto = l->indexOf(m_plocha);
        l->removeWidget(m_plocha);
        svitek->setWidget(m_plocha);
        l->insertWidget(misto, svitek, 1);
        // The width grows by one scroll bar so the fields are not narrowed; the height becomes the
        // usable height VolnaPlocha gives.
        velikost = QSize(velikost.width() + svitek->verticalScrollBar()->sizeHint().width(), plocha.height());
    }
    // The window is fixed at this size; later showings do not resize it.
    setFixedSize(velikost);
}

QLabel* TFoBasedMemEdit::panelStavu(int i) const { return m_panely.value(i); }

void TFoBasedMemEdit::NastavEditacniHlasku(TCisEditMode mod)
{
    QString text;
    switch (mod) {
    case TCisEditMode::EmNew: text = QStringLiteral("Nový záznam"); break;
    case TCisEditMode::EmEdit: text = QStringLiteral("Editace záznamu"); break;
    case TCisEditMode::EmCopy: text = QStringLiteral("Nový záznam kopírováním"); break;
    case TCisEditMode::EmNoEdit: text = QStringLiteral("Prohlížení"); break;
    default: text = QStringLiteral("Nevím");
    }
    m_panely[2]->setText(text);
}

bool TFoBasedMemEdit::PravoEditace(bool bezZpravy)
{
    // The right is checked against the editor's module name; showEvent warns when that name is
    // empty.
    if (MuzeProvest(FormModulCodeNameEdit, QLatin1String(AC_EDIT_REC))) return true;
    if (!bezZpravy) dialogy().informace(QStringLiteral("Nemáte oprávnění editovat tento záznam "), QString());
    return false;
}

void TFoBasedMemEdit::DoplnitSpolecnePolozky() { PravidloVlastnictvi(BaseMemTaEdit, DM1().uzivatel.ID_Uzivatel); }

void TFoBasedMemEdit::NovyZaznam()
{
    // Reopened and emptied before the row is added, the record holds exactly one row;
    // NastavNovyZaznam may fill in defaults before the controls load them.
    BaseMemTaEdit.otevrit();
    BaseMemTaEdit.vyprazdnit();
    BaseMemTaEdit.pridat();
    NastavNovyZaznam();
    nacistOvladace();
}

void TFoBasedMemEdit::svazat(VazbaPole* ovladac, const QString& pole)
{
    // TKDBEditTarn gets its own nastavZdroj; every control is then remembered for loading, writing
    // and the change check.
    if (auto* e = dynamic_cast<TKDBEditTarn*>(ovladac)) e->nastavZdroj(&BaseMemTaEdit, pole);
    else ovladac->nastavZdroj(&BaseMemTaEdit, pole);
    m_vazby << ovladac;
}

void TFoBasedMemEdit::nacistOvladace()
{
    for (VazbaPole* v : m_vazby) v->nacist();
}

void TFoBasedMemEdit::zapsatOvladace()
{
    // The record is saved in edit state even when no field changed (the
    // ownership columns are set after this).
    if (BaseMemTaEdit.jePrazdna()) BaseMemTaEdit.pridat();
    else BaseMemTaEdit.upravit();
    // Controls write their fields in binding order; the first that refuses a value throws
    // ChybaPole and the rest are not written.
    for (VazbaPole* v : m_vazby) v->zapsat();
}

bool TFoBasedMemEdit::KontrolaPredUlozenim()
{
    // Without the edit right nothing else runs; PravoEditace has already told the user.
    if (!PravoEditace()) return false;
    DoplnitSpolecnePolozky();
    // The ownership columns are filled before the key is assigned.
    PriraditKlic(DM1().db(), BaseMemTaEdit, m_tabulka);
    return true;
}

bool TFoBasedMemEdit::ZapsatZaznam()
{
    DM1().db().UlozitZaznam(BaseMemTaEdit, m_tabulka);
    // The dialog closes only after the write returns; a database exception leaves it open.
    accept();
    return true;
}

bool TFoBasedMemEdit::Ulozit()
{
    try {
        zapsatOvladace();
    } catch (const ChybaPole& e) {
        dialogy().upozorneni(e.zprava(), QString());
        return false;
    }
    if (!KontrolaPredUlozenim()) {
        dialogy().upozorneni(QStringLiteral("Uložení dat nebylo provedeno "), QString());
        return false;
    }
    if (!KontrolaZaznamu()) {
        dialogy().upozorneni(QStringLiteral("Záznam nevyhověl kontrolním procedurám  "), QString());
        return false;
    }
    // The record is posted before the database write, so ZapsatZaznam sees the typed values.
    BaseMemTaEdit.ulozit();
    // A database error goes to the error handler; the window stays open
    // with what the user typed. A record another user deleted meanwhile is
    // not brought back: the user may save the typing as a new record.
    try {
        return ZapsatZaznam();
    } catch (const ChybaSoubehu& e) {
        // Only a deletion by another user is handled here; every other concurrency error goes on
        // to the caller.
        if (e.druh() != ChybaSoubehu::Druh::Smazan) throw;
        // The question defaults to No; declining leaves the window open with the typing.
        if (!dialogy().otazka(textOtazkyUlozitJakoNovy(), QString::fromUtf8(kTitulAplikace), Odpoved::Ne)) return false;
        PripravitJakoNovy();
        // The whole sequence runs again, so the new row passes the checks and gets a new key.
        return Ulozit();
    }
}

void TFoBasedMemEdit::PripravitJakoNovy()
{
    MemTable& m = BaseMemTaEdit;
    // An empty record has nothing to carry over.
    if (m.jePrazdna()) return;
    m.upravit();
    // Each column is cleared only where the record has it, so tables without stamps or a line
    // number work too.
    for (const char* pole : {"ID", "CASOVE_RAZITKO_CREATE", "CASOVE_RAZITKO_ZMENA", "CISLO_RADEK"})
        if (m.maPole(QLatin1String(pole))) m.vymazat(QLatin1String(pole));
    m.ulozit();
    // With no stored key and the EmNew mode, the next save starts as for a new record.
    m.nastavitUlozenyKlic(QString());
    ModZaznamu = TCisEditMode::EmNew;
    IsNewRec = true;
    NastavEditacniHlasku(ModZaznamu);
}

QWidget* TFoBasedMemEdit::prvniPole() const
{
    // The walk follows the focus chain from the area until it wraps back; widgets outside the
    // area, tab bars and widgets with a focus proxy are passed over.
    for (QWidget* w = m_plocha->nextInFocusChain(); w && w != m_plocha; w = w->nextInFocusChain()) {
        if (!m_plocha->isAncestorOf(w) || qobject_cast<QTabBar*>(w) || w->focusProxy()) continue;
        // A command button ("Identifikace firmy…") is no field: typing there
        // would go nowhere.
        if (qobject_cast<QPushButton*>(w)) continue;
        // Controls on hidden pages fail isVisibleTo, which is why showEvent switches every tab
        // widget to its first page before calling this.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) return w;
    }
    return nullptr;
}

QVector<QVector<QVariant>> TFoBasedMemEdit::obsahTabulky(MemTable& t)
{
    QVector<QVector<QVariant>> obsah;
    if (!t.jeOtevreno()) return obsah;
    // Walking the rows moves the current row, so it is remembered and restored; -1 (no current
    // row) is not restored.
    const int puvodni = t.aktualniRadek();
    for (int r = 0; r < t.pocetRadku(); ++r) {
        t.prejit(r);
        QVector<QVariant> radek;
        for (int i = 0; i < t.pocetPoli(); ++i) radek << t.hodnota(i);
        obsah << radek;
    }
    if (puvodni >= 0) t.prejit(puvodni);
    return obsah;
}

QVector<QVariant> TFoBasedMemEdit::hodnotyZaznamu() const
{
    // Read as it is: a pending edit stays pending (closing cancels it).
    QVector<QVariant> radek;
    // A closed or empty record gives an empty vector, which equals another empty snapshot.
    if (BaseMemTaEdit.jeOtevreno() && !BaseMemTaEdit.jePrazdna())
        for (int i = 0; i < BaseMemTaEdit.pocetPoli(); ++i) radek << BaseMemTaEdit.hodnota(i);
    return radek;
}

void TFoBasedMemEdit::ZapamatovatStav()
{
    m_stavOvladacu.clear();
    for (VazbaPole* v : m_vazby) m_stavOvladacu << stavOvladace(v);
    m_stavZaznamu = hodnotyZaznamu();
}

bool TFoBasedMemEdit::ZaznamZmenen()
{
    // The loop stops at the shorter list, so controls bound after the snapshot are not compared.
    for (int i = 0; i < m_vazby.size() && i < m_stavOvladacu.size(); ++i)
        if (stavOvladace(m_vazby[i]) != m_stavOvladacu[i]) return true;
    // When no control changed, the record's own values decide, which catches changes made in code.
    return hodnotyZaznamu() != m_stavZaznamu;
}

QString TFoBasedMemEdit::textOtazkyZavreni() { return QStringLiteral("Záznam byl změněn. Zavřít bez uložení změn?"); }

QString TFoBasedMemEdit::textOtazkyUlozitJakoNovy()
{
    // Two blank lines separate the refusal text from the question.
    return QString::fromUtf8(kTextZaznamSmazanJinde) + QStringLiteral("\r\n\r\nUložit zapsané údaje jako nový záznam?");
}

void TFoBasedMemEdit::showEvent(QShowEvent* e)
{
    TFoBasic::showEvent(e);
    // The mode text, the control values and the enabled state are refreshed on every showing, not
    // only the first.
    NastavEditacniHlasku(ModZaznamu);
    nacistOvladace();
    NastavitEnabledEditMode();
    // Every use starts as the first did: the first page, the first field
    // (the editor may choose another in PoZobrazeni).
    for (QTabWidget* t : m_plocha->findChildren<QTabWidget*>()) t->setCurrentIndex(0);
    if (QWidget* w = prvniPole()) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();   // typing replaces it, as on arrival by Tab
    }
    PoZobrazeni();
    // The snapshot is taken after PoZobrazeni, so values an editor sets there do not count as the
    // user's changes.
    ZapamatovatStav();
    // An empty module name is warned about on every showing; PravoEditace checks rights by this
    // name.
    if (FormModulCodeNameEdit.isEmpty())
        dialogy().upozorneni(QStringLiteral("není naplněn nazev název modulu"), QString::fromUtf8(kTitulAplikace));
}

void TFoBasedMemEdit::reject()
{
    // Closing ("Zavřít", Esc, the window's close button) throws away the
    // user's changes only when the user agrees; the default goes back. The
    // desktop ending the program closes without the question.
    if (isVisible() && ModZaznamu != TCisEditMode::EmNoEdit && !ProgramSeUkoncuje() && ZaznamZmenen() &&
        !dialogy().otazka(textOtazkyZavreni(), QString::fromUtf8(kTitulAplikace), Odpoved::Ne))
        return;
    // Any unposted edit of the memory record is cancelled before the dialog closes.
    BaseMemTaEdit.zrusit();
    TFoBasic::reject();
}
