/*
 * Implements the data-entry controls: shared key handling that turns Enter (and optionally
 * Up/Down) into focus moves, focus highlighting, and the VazbaPole binding that bound controls use
 * to read and write one field of a MemTable. Each bound control's nacist() loads the field and
 * keeps what it then showed in m_zakladna. Its zapsat() compares the current display with that
 * base through nezmenenoVUlozenem and writes only a changed value, putting the record into edit
 * mode first when needed. Date edits parse short entries against a reference date, drop-downs map
 * shown items to stored values, and the navigator passes button clicks to installed handlers or
 * emits klik.
 */
#include "OvladaceTarn.h"

#include "session/Dialogs.h"
#include "data/Decimal.h"
#include "framework/KratkeDatum.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Both the main Return key and the keypad Enter count, so either one moves the focus when Enter
// acts as Tab.
bool jeEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// Moves the focus as the Tab key (or Shift+Tab) would.
void tabulator(QWidget* w, bool dopredu)
{
    // A Tab or Backtab press is built and sent to the widget itself, so Qt's own focus chain picks
    // the next control. Backtab also carries Shift, matching what a real Shift+Tab delivers.
    QKeyEvent tab(QEvent::KeyPress, dopredu ? Qt::Key_Tab : Qt::Key_Backtab, dopredu ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(w, &tab);
}

// Enter (and with keyDownUp the arrows) handled as Tab; true when consumed.
bool klavesaJakoTab(QWidget* w, QKeyEvent* e, TKeyLikeTab volby)
{
    // Ctrl+Enter is left to the control, so it still reaches the control's own handling.
    if ((volby & keyEnter) && jeEnter(e) && !(e->modifiers() & Qt::ControlModifier)) {
        tabulator(w, true);
        return true;
    }
    // With keyDownUp set, Up and Down are always consumed, so they never reach the base class's
    // handling of those keys.
    if (volby & keyDownUp) {
        if (e->key() == Qt::Key_Down) {
            tabulator(w, true);
            return true;
        }
        if (e->key() == Qt::Key_Up) {
            tabulator(w, false);
            return true;
        }
    }
    // Any other key goes back to the caller, which hands it to its base class.
    return false;
}

// A comma typed into a text field stays a comma ("Fio banka, a.s."): the
// decimal point is for number and date fields only.
bool jeTextovePole(QWidget* w)
{
    // Only a bound control can be a text field. An unbound edit, or one without a source, returns
    // false, so with CommaToPoint set its comma becomes a point.
    const auto* v = dynamic_cast<const VazbaPole*>(w);
    if (!v || !v->zdroj()) return false;
    const int i = v->zdroj()->indexPole(v->pole());
    // A field name the source does not know (index -1) is not treated as text either.
    return i >= 0 && v->zdroj()->pole(i).typ == TypPole::Text;
}

void zvyraznit(QWidget* w, bool zapnout)
{
    QPalette p = w->palette();
    // Switching off restores the Base colour of a freshly built default QWidget, not whatever
    // colour the control had before it was highlighted.
    p.setColor(QPalette::Base, zapnout ? BarvaZamereni() : QWidget().palette().color(QPalette::Base));
    w->setPalette(p);
}

} // namespace

QColor BarvaZamereni()
{
    // 14614014 = 0xDEFFFE as a Windows colour (0x00BBGGRR).
    const int v = 14614014;
    // The lowest byte is unpacked as red and the third byte as blue, the reverse of Qt's 0xRRGGBB
    // order.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// ---------------------------------------------------------------- binding

void VazbaPole::nastavZdroj(MemTable* zdroj, const QString& pole)
{
    // Only the source and field are stored here; the control shows nothing until nacist() is
    // called.
    m_zdroj = zdroj;
    m_pole = pole;
}

QVariant VazbaPole::hodnotaZdroje() const
{
    // With no source or no record the result is an invalid QVariant, which every nacist() turns
    // into an empty display.
    if (!m_zdroj || m_zdroj->jePrazdna()) return QVariant();
    return m_zdroj->hodnota(m_pole);
}

void VazbaPole::zapsatDoZdroje(const QVariant& v)
{
    if (!m_zdroj) return;
    // A record that is neither being inserted nor edited is put into edit mode first. A record
    // already in edit or insert mode stays in that mode.
    if (m_zdroj->stav() != MemTable::Stav::Vlozeni && m_zdroj->stav() != MemTable::Stav::Uprava) m_zdroj->upravit();
    m_zdroj->nastavit(m_pole, v);
}

bool VazbaPole::nezmenenoVUlozenem(const QVariant& zobrazeno) const
{
    // The result is false for a record being inserted, so every control writes what it shows into
    // it. It is also false without a source or record, which leaves the decision to
    // zapsatDoZdroje.
    if (!m_zdroj || m_zdroj->jePrazdna() || m_zdroj->stav() == MemTable::Stav::Vlozeni) return false;
    // An invalid base means nothing was loaded yet, so the value counts as changed. Example: an
    // edit loaded from NULL shows "" and keeps "" as its base. If the user leaves it empty, "" ==
    // "" and the field stays NULL.
    return m_zakladna.isValid() && zobrazeno == m_zakladna;
}

const MemTable::Pole* VazbaPole::definice() const
{
    if (!m_zdroj) return nullptr;
    const int i = m_zdroj->indexPole(m_pole);
    // Null when the field name is unknown; callers then skip their size and type rules.
    return i < 0 ? nullptr : &m_zdroj->pole(i);
}

// ---------------------------------------------------------------- edits

TKEditTarn::TKEditTarn(QWidget* parent) : QLineEdit(parent) {}

void TKEditTarn::keyPressEvent(QKeyEvent* e)
{
    // Enter and arrow handling comes first, so a consumed key never reaches the comma conversion
    // or the line edit.
    if (klavesaJakoTab(this, e, KeyLikeTab)) return;
    // The comma key itself is swallowed, and a point is inserted at the cursor in its place,
    // replacing any selection just as typing would.
    if (CommaToPoint && e->text() == QStringLiteral(",") && !jeTextovePole(this)) {
        insert(QStringLiteral("."));
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TKEditTarn::focusInEvent(QFocusEvent* e)
{
    // The highlight is set before the base handler runs; focusOutEvent removes it the same way.
    zvyraznit(this, true);
    QLineEdit::focusInEvent(e);
}

void TKEditTarn::focusOutEvent(QFocusEvent* e)
{
    zvyraznit(this, false);
    QLineEdit::focusOutEvent(e);
}

TKDBEditTarn::TKDBEditTarn(QWidget* parent) : TKEditTarn(parent) {}

void TKDBEditTarn::nastavZdroj(MemTable* zdroj, const QString& pole)
{
    // The base binding is set first because definice() reads m_zdroj and m_pole.
    VazbaPole::nastavZdroj(zdroj, pole);
    // Only a text field with a positive size limits the edit's length. Other types and unknown
    // fields keep the QLineEdit default.
    if (const MemTable::Pole* d = definice())
        if (d->typ == TypPole::Text && d->velikost > 0) setMaxLength(d->velikost);
}

void TKDBEditTarn::nacist()
{
    // Each type gets its own text form: a Decimal through its toString, a date-time as dd.MM.yyyy
    // hh:mm:ss, a date through FormatDatum, and anything else through QVariant::toString. NULL
    // shows as empty.
    const QVariant v = hodnotaZdroje();
    if (!v.isValid() || v.isNull()) setText(QString());
    else if (v.userType() == qMetaTypeId<Decimal>()) setText(v.value<Decimal>().toString());
    else if (v.userType() == QMetaType::QDateTime) setText(v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    else if (v.userType() == QMetaType::QDate) setText(FormatDatum(v.toDate()));
    else setText(v.toString());
    // The base is the displayed text, not the stored value, so zapsat() compares like with like.
    m_zakladna = text();
}

void TKDBEditTarn::zapsat()
{
    const QString t = text();
    // Unchanged text on a loaded record writes nothing, so a NULL or a formatted value that the
    // control only displayed is not rewritten.
    if (nezmenenoVUlozenem(t)) return;
    const MemTable::Pole* d = definice();
    // An empty edit of anything but a text means no value.
    if (t.trimmed().isEmpty() && (!d || d->typ != TypPole::Text)) zapsatDoZdroje(QVariant());
    else zapsatDoZdroje(t);
    // The written text becomes the new base, so a second zapsat() without further typing writes
    // nothing.
    m_zakladna = t;
}

TDBEditDateTarn::TDBEditDateTarn(QWidget* parent) : TKDBEditTarn(parent) { setMaxLength(10); }

void TDBEditDateTarn::keyPressEvent(QKeyEvent* e)
{
    // Typing d fills in the reference date (VirtualDate, or today when it is invalid) and replaces
    // whatever was typed; the letter itself is not inserted.
    if (e->text() == QStringLiteral("d")) {
        setText(FormatDatum(VirtualDate.isValid() ? VirtualDate : QDate::currentDate()));
        return;
    }
    TKDBEditTarn::keyPressEvent(e);
}

bool TDBEditDateTarn::potvrditDatum()
{
    // An empty entry is accepted and stays empty.
    if (text().trimmed().isEmpty()) return true;
    // A short entry is completed against the reference date. On success the text is rewritten in
    // full form, so the user sees what will be stored.
    const auto d = ParsovatKratkeDatum(text(), VirtualDate.isValid() ? VirtualDate : QDate::currentDate());
    if (!d) {
        dialogy().chyba(QStringLiteral("Chybné datum !"), QStringLiteral("Chyba"));
        return false;
    }
    setText(FormatDatum(*d));
    return true;
}

void TDBEditDateTarn::focusOutEvent(QFocusEvent* e)
{
    // Validation runs after the base handler, so the error message appears once the focus has
    // left. A bad text stays in the edit, and zapsat() rejects it.
    TKDBEditTarn::focusOutEvent(e);
    potvrditDatum();
}

void TDBEditDateTarn::nacist()
{
    const QVariant v = hodnotaZdroje();
    // A date and a date-time are both shown through FormatDatum from their date part.
    setText(v.isValid() && !v.isNull() ? FormatDatum(v.toDate()) : QString());
    m_zakladna = text();
}

void TDBEditDateTarn::zapsat()
{
    const QString t = text();
    if (nezmenenoVUlozenem(t)) return;
    // A cleared entry stores NULL.
    if (t.trimmed().isEmpty()) {
        zapsatDoZdroje(QVariant());
        m_zakladna = t;
        return;
    }
    const auto d = ParsovatKratkeDatum(t, VirtualDate.isValid() ? VirtualDate : QDate::currentDate());
    // An unparsable date throws ChybaPole before anything is written and before the base moves, so
    // the record keeps its value and the next zapsat() tries again.
    if (!d) throw ChybaPole(QStringLiteral("Chybné datum !"));
    // The parsed QDate is stored, not the text the user typed.
    zapsatDoZdroje(*d);
    m_zakladna = t;
}

// ---------------------------------------------------------------- memo

TDBMemoTarn::TDBMemoTarn(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

void TDBMemoTarn::keyPressEvent(QKeyEvent* e)
{
    // Without keyEnter, Enter inserts a line break. With it, Enter moves the focus like Tab, while
    // Ctrl+Enter still falls through to the editor.
    if (jeEnter(e) && !(KeyLikeTab & keyEnter)) {
        QPlainTextEdit::keyPressEvent(e);   // a new line
        return;
    }
    if (klavesaJakoTab(this, e, KeyLikeTab)) return;
    // A printable key is refused once the text has reached the field's size, unless it would
    // replace a selection. Non-printing keys such as Backspace still pass.
    if (const MemTable::Pole* d = definice())
        if (d->typ == TypPole::Text && d->velikost > 0 && !e->text().isEmpty() && e->text()[0].isPrint() &&
            toPlainText().size() >= d->velikost && textCursor().selectedText().isEmpty())
            return;   // the field is full
    QPlainTextEdit::keyPressEvent(e);
}

void TDBMemoTarn::focusInEvent(QFocusEvent* e)
{
    zvyraznit(this, true);
    QPlainTextEdit::focusInEvent(e);
}

void TDBMemoTarn::focusOutEvent(QFocusEvent* e)
{
    zvyraznit(this, false);
    QPlainTextEdit::focusOutEvent(e);
}

void TDBMemoTarn::nacist()
{
    const QVariant v = hodnotaZdroje();
    setPlainText(v.isValid() && !v.isNull() ? v.toString() : QString());
    // NULL or a missing record shows as an empty memo, and the base is the text as displayed.
    m_zakladna = toPlainText();
}

void TDBMemoTarn::zapsat()
{
    const QString t = toPlainText();
    if (nezmenenoVUlozenem(t)) return;
    // Unlike the line edit, an empty memo is written as an empty string, not NULL.
    zapsatDoZdroje(t);
    m_zakladna = t;
}

// ---------------------------------------------------------------- check boxes

TCheckboxMy::TCheckboxMy(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void TCheckboxMy::keyPressEvent(QKeyEvent* e)
{
    // Only Enter is redirected; Space and the arrows keep their check box meaning.
    if (EnterIsTab && jeEnter(e)) {
        tabulator(this, true);
        return;
    }
    QCheckBox::keyPressEvent(e);
}

TDBCheckboxMy::TDBCheckboxMy(const QString& text, QWidget* parent) : TCheckboxMy(text, parent) {}

void TDBCheckboxMy::nacist()
{
    const QVariant v = hodnotaZdroje();
    // NULL counts as unchecked, so a NULL field loads with base false. Leaving the box unchecked
    // writes nothing, and the NULL stays.
    setChecked(v.isValid() && !v.isNull() && v.toBool());
    m_zakladna = isChecked();
}

void TDBCheckboxMy::zapsat()
{
    const bool zaskrtnuto = isChecked();
    if (nezmenenoVUlozenem(zaskrtnuto)) return;
    zapsatDoZdroje(zaskrtnuto);
    m_zakladna = zaskrtnuto;
}

// ---------------------------------------------------------------- combo boxes

TJvComboBoxTarn::TJvComboBoxTarn(QWidget* parent) : QComboBox(parent) { setEditable(false); }

void TJvComboBoxTarn::naplnit(const QStringList& polozky, const QStringList& hodnoty)
{
    // Items and values are replaced together. Values are matched to items by index, so both lists
    // must be in the same order.
    clear();
    addItems(polozky);
    Values = hodnoty;
}

QString TJvComboBoxTarn::GetAktualniHodnota() const
{
    const int i = currentIndex();
    if (i < 0) return QString();
    // With EnableValues, the value at the item's index is returned. A Values list shorter than the
    // item list yields an empty string for the missing positions.
    if (EnableValues) return Values.value(i);
    return itemText(i);
}

void TJvComboBoxTarn::vybratHodnotu(const QString& hodnota)
{
    // A value that is not in the list gives index -1, which clears the selection.
    setCurrentIndex(EnableValues ? int(Values.indexOf(hodnota)) : findText(hodnota));
}

void TJvComboBoxTarn::keyPressEvent(QKeyEvent* e)
{
    // Only the keyEnter bit is passed on, so the arrows keep stepping through the items even when
    // keyDownUp is set.
    if (klavesaJakoTab(this, e, KeyLikeTab & keyEnter)) return;
    QComboBox::keyPressEvent(e);
}

namespace {

// Marks the item that shows a stored value outside the list.
constexpr int kRoleCiziHodnoty = Qt::UserRole + 1;

} // namespace

TJvDBComboBoxTarn::TJvDBComboBoxTarn(QWidget* parent) : TJvComboBoxTarn(parent)
{
    // The field takes the stored value of the chosen item at once.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        // activated fires on a user choice, not on a programmatic index change, so only the user's
        // pick is written at once. Without a source nothing happens.
        if (m_zdroj) zapsatVolbu();
    });
}

void TJvDBComboBoxTarn::nacist()
{
    // The item of the previous record's outside value goes.
    for (int i = count() - 1; i >= 0; --i)
        if (itemData(i, kRoleCiziHodnoty).toBool()) {
            // Walking backwards keeps the remaining indices valid while items are removed. The
            // matching Values entry goes too, so items and values stay aligned.
            removeItem(i);
            if (i < Values.size()) Values.removeAt(i);
        }
    const QVariant v = hodnotaZdroje();
    const QString h = v.isValid() && !v.isNull() ? v.toString() : QString();
    // NULL becomes an empty string, which selects an item whose value is empty, or no item at all.
    vybratHodnotu(h);
    // Example: with Values {"A","B"} and a stored "C", no item matches. A third item "(hodnota C)"
    // is added, Values becomes {"A","B","C"}, and that item is selected. Nothing is written until
    // the user picks another item.
    if (currentIndex() < 0 && !h.isEmpty()) {
        // A value the list does not hold: shown, and kept unless the user chooses.
        const int i = count();
        addItem(EnableValues ? FormatCiziHodnoty.arg(h) : h);
        setItemData(i, true, kRoleCiziHodnoty);
        // Values is padded with empty strings when it is shorter than the item list, so the new
        // value lands at the new item's index.
        if (EnableValues) {
            while (Values.size() < i) Values << QString();
            Values.insert(i, h);
        }
        setCurrentIndex(i);
    }
    // The loaded index lets zapsat() write only when the user has chosen a different item, so an
    // outside value or a NULL stays untouched.
    m_nactenyIndex = currentIndex();
}

void TJvDBComboBoxTarn::zapsat()
{
    if (zmeneno()) zapsatVolbu();
}

void TJvDBComboBoxTarn::zapsatVolbu()
{
    const QString h = GetAktualniHodnota();
    // An empty value (no item selected, or an item whose value is empty) writes NULL.
    zapsatDoZdroje(h.isEmpty() ? QVariant() : QVariant(h));
}

// ---------------------------------------------------------------- editable text drop-down

TDBComboTextTarn::TDBComboTextTarn(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // NoInsert keeps typed text out of the item list, so the offers stay as they were filled.
    setInsertPolicy(QComboBox::NoInsert);
}

void TDBComboTextTarn::nacist()
{
    const QVariant v = hodnotaZdroje();
    m_nactenyText = v.isValid() && !v.isNull() ? v.toString() : QString();
    // NULL loads as empty text.
    setEditText(m_nactenyText);
}

void TDBComboTextTarn::zapsat()
{
    const QString t = currentText();
    if (t == m_nactenyText) return;   // untouched: the field keeps what it holds
    // A cleared box writes NULL. This check does not use nezmenenoVUlozenem, so an untouched box
    // also leaves a new record's field as it is.
    zapsatDoZdroje(t.isEmpty() ? QVariant() : QVariant(t));
}

void TDBComboTextTarn::keyPressEvent(QKeyEvent* e)
{
    if (klavesaJakoTab(this, e, KeyLikeTab & keyEnter)) return;
    QComboBox::keyPressEvent(e);
}

// ---------------------------------------------------------------- validating edit

TJvEditTarn::TJvEditTarn(QWidget* parent) : TKEditTarn(parent)
{
    // Enter moves the focus, while the arrows keep their line-edit meaning.
    KeyLikeTab = keyEnter;
    ColorOnFocus = BarvaZamereni();
}

void TJvEditTarn::focusOutEvent(QFocusEvent* e)
{
    // The text is captured before the base handler runs, so vratitHodnotu() can restore what the
    // edit held when the user left it.
    m_priOdchodu = text();
    TKEditTarn::focusOutEvent(e);
}

// ---------------------------------------------------------------- navigator

TDBNavigatorTarn::TDBNavigatorTarn(QWidget* parent) : QWidget(parent)
{
    // One button is built for each Tlacitko value from nbFirst to nbRefresh, so the loop index is
    // the enum value used in the click handler and in tlacitko(). Refresh is built but hidden.
    for (int i = 0; i <= nbRefresh; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("NavButton%1").arg(i));
        b->setMinimumSize(20, 18);
        b->setVisible(i != nbRefresh);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // A set handler replaces the standard action. Navigation buttons, and any button
            // without a handler, emit klik(i) for the owner to act on.
            const std::function<void()>* obsluha = nullptr;
            switch (i) {
            case nbInsert: obsluha = &OnClickInsert; break;
            case nbDelete: obsluha = &OnClickDelete; break;
            case nbEdit: obsluha = &OnClickEdit; break;
            case nbPost: obsluha = &OnClickPost; break;
            case nbCancel: obsluha = &OnClickCancel; break;
            case nbRefresh: obsluha = &OnClickRefresh; break;
            default: break;
            }
            if (obsluha && *obsluha) (*obsluha)();
            else emit klik(i);
        });
        m_tlacitka << b;
    }
    nastavCaptions({QStringLiteral("První"), QStringLiteral("Vzad"), QStringLiteral("Vpřed"), QStringLiteral("Konec"),
                    QStringLiteral("Nový"), QStringLiteral("Smaž"), QStringLiteral("Oprav"), QStringLiteral("Ulož"),
                    QStringLiteral("Storno"), QStringLiteral("Načti")});
    rozlozit();
}

void TDBNavigatorTarn::nastavCaptions(const QStringList& captions)
{
    m_captions = captions;
    // A missing caption gives empty text; extra captions are kept in m_captions but shown on no
    // button.
    for (int i = 0; i < m_tlacitka.size(); ++i) m_tlacitka[i]->setText(m_captions.value(i));
}

void TDBNavigatorTarn::nastavOrientaci(Orientace o)
{
    m_orientace = o;
    rozlozit();
}

void TDBNavigatorTarn::rozlozit()
{
    // The old layout is deleted first because a widget takes only one layout. The buttons stay
    // children of the navigator and are added to the new layout.
    delete layout();
    QBoxLayout* l = m_orientace == noHorizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                                : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // A stretch of 1 on every button shares the space evenly.
    for (QPushButton* b : m_tlacitka) l->addWidget(b, 1);
}
