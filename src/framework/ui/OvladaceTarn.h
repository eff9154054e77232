#pragma once
// The program's data-entry controls. Every edit turns pale yellow while it
// has the focus; Enter can act as Tab; a typed comma can become a full stop.
// The bound ones show and write one field of a memory record: nacist() takes
// the field's value, zapsat() writes the control's value back (a value the
// field refuses raises ChybaPole and the control keeps what the user typed).
// A record loaded from the database gets back only what the user changed: a
// control that still shows what it loaded (or last wrote) writes nothing, so
// a stored NULL stays NULL instead of becoming 0 or ''. A new record being
// inserted takes what every control shows.

#include "data/MemTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

enum TKlavesaTab { keyInLine = 1, keyEnter = 2, keyDownUp = 4 };
using TKeyLikeTab = int;   // set of TKlavesaTab flags

// Pale yellow of a focused edit (the Windows colour value 14614014).
QColor BarvaZamereni();

// A control bound to a field of a memory record.
class VazbaPole {
public:
    virtual ~VazbaPole() = default;
    void nastavZdroj(MemTable* zdroj, const QString& pole);
    MemTable* zdroj() const { return m_zdroj; }
    const QString& pole() const { return m_pole; }
    virtual void nacist() = 0;
    virtual void zapsat() = 0;

protected:
    QVariant hodnotaZdroje() const;
    void zapsatDoZdroje(const QVariant& v);
    const MemTable::Pole* definice() const;
    // The control shows what it loaded (or last wrote) and the record is not
    // a new one: its field keeps what it holds.
    bool nezmenenoVUlozenem(const QVariant& zobrazeno) const;
    // What the control showed for the value it loaded or last wrote.
    QVariant m_zakladna;

    MemTable* m_zdroj = nullptr;
    QString m_pole;
};

class TKEditTarn : public QLineEdit {
    Q_OBJECT
public:
    explicit TKEditTarn(QWidget* parent = nullptr);
    bool CommaToPoint = false;
    TKeyLikeTab KeyLikeTab = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class TKDBEditTarn : public TKEditTarn, public VazbaPole {
    Q_OBJECT
public:
    explicit TKDBEditTarn(QWidget* parent = nullptr);
    void nacist() override;
    void zapsat() override;
    // Input is limited to the field's size once the field is known.
    void nastavZdroj(MemTable* zdroj, const QString& pole);
};

class TDBEditDateTarn : public TKDBEditTarn {
    Q_OBJECT
public:
    explicit TDBEditDateTarn(QWidget* parent = nullptr);
    QDate VirtualDate;   // reference date; invalid = today
    void nacist() override;
    void zapsat() override;
    // Parses the short entry; false (after "Chybné datum !") when it fails.
    bool potvrditDatum();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class TDBMemoTarn : public QPlainTextEdit, public VazbaPole {
    Q_OBJECT
public:
    explicit TDBMemoTarn(QWidget* parent = nullptr);
    TKeyLikeTab KeyLikeTab = 0;
    void nacist() override;
    void zapsat() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class TCheckboxMy : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckboxMy(const QString& text = {}, QWidget* parent = nullptr);
    bool EnterIsTab = false;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TDBCheckboxMy : public TCheckboxMy, public VazbaPole {
    Q_OBJECT
public:
    explicit TDBCheckboxMy(const QString& text = {}, QWidget* parent = nullptr);
    void nacist() override;
    void zapsat() override;
};

// A drop-down list with shown items and a second list of values.
class TJvComboBoxTarn : public QComboBox {
    Q_OBJECT
public:
    explicit TJvComboBoxTarn(QWidget* parent = nullptr);
    TKeyLikeTab KeyLikeTab = keyEnter;
    QStringList Values;
    bool EnableValues = true;
    void naplnit(const QStringList& polozky, const QStringList& hodnoty);
    QString GetAktualniHodnota() const;
    void vybratHodnotu(const QString& hodnota);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A drop-down bound to a field. The field takes an item's stored value only
// when the user chooses another item than the one loaded: a loaded value the
// list does not hold stays in the field and is shown as an item of its own
// (FormatCiziHodnoty, "%1" = the value; a list of texts shows the text).
class TJvDBComboBoxTarn : public TJvComboBoxTarn, public VazbaPole {
    Q_OBJECT
public:
    explicit TJvDBComboBoxTarn(QWidget* parent = nullptr);
    QString FormatCiziHodnoty = QStringLiteral("(hodnota %1)");
    void nacist() override;
    void zapsat() override;
    // Another item than the loaded one is chosen.
    bool zmeneno() const { return currentIndex() != m_nactenyIndex; }

private:
    void zapsatVolbu();
    int m_nactenyIndex = -1;
};

// An editable drop-down bound to a text field: the items are offers, the
// field takes whatever text the box holds once the user changed it.
class TDBComboTextTarn : public QComboBox, public VazbaPole {
    Q_OBJECT
public:
    explicit TDBComboTextTarn(QWidget* parent = nullptr);
    TKeyLikeTab KeyLikeTab = keyEnter;
    void nacist() override;
    void zapsat() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_nactenyText;
};

// Unbound validating edit: remembers the value it had when the user left it.
class TJvEditTarn : public TKEditTarn {
    Q_OBJECT
public:
    explicit TJvEditTarn(QWidget* parent = nullptr);
    QColor ColorOnFocus;
    QColor ColorWarning = QColor(255, 200, 200);
    QString hodnotaPriOdchodu() const { return m_priOdchodu; }
    void vratitHodnotu() { setText(m_priOdchodu); }

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString m_priOdchodu;
};

// Record navigator of the row grids: captioned buttons whose clicks a
// document editor may take over.
class TDBNavigatorTarn : public QWidget {
    Q_OBJECT
public:
    enum Tlacitko { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
    enum Orientace { noHorizontal, noVertical };

    explicit TDBNavigatorTarn(QWidget* parent = nullptr);
    void nastavCaptions(const QStringList& captions);
    QStringList Captions() const { return m_captions; }
    void nastavOrientaci(Orientace o);
    QPushButton* tlacitko(Tlacitko t) const { return m_tlacitka.value(t); }

    std::function<void()> OnClickInsert, OnClickDelete, OnClickEdit, OnClickPost, OnClickCancel, OnClickRefresh;

signals:
    void klik(int tlacitko);   // the standard action of a button nobody took over

private:
    void rozlozit();
    QStringList m_captions;
    QVector<QPushButton*> m_tlacitka;
    Orientace m_orientace = noHorizontal;
};
