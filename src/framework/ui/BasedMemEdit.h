#pragma once
// Base of every record editor: a modal window over a one-row memory record.
// "Uložit" runs KontrolaPredUlozenim, KontrolaZaznamu, posts the memory
// record and ZapsatZaznam, which writes the row and closes with "yes".
// Each showing starts on the first page with the focus in the first field;
// closing a record the user changed ("Zavřít", Esc, the window's close
// button) asks before the changes are thrown away.

#include "Basic.h"
#include "data/MemTable.h"

#include <QVector>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class VazbaPole;

enum class TCisEditMode { EmNew, EmEdit, EmCopy, EmNoEdit };

class TFoBasedMemEdit : public TFoBasic {
    Q_OBJECT
public:
    // tabulka: the table the editor writes (its catalogue entry gives the fields).
    TFoBasedMemEdit(QWidget* parent, const QString& jmenoOkna, const QString& tabulka);

    QString FormModulCodeNameEdit;
    TCisEditMode ModZaznamu = TCisEditMode::EmEdit;
    bool IsNewRec = false;
    QString ErrorHlaseni;
    MemTable BaseMemTaEdit;
    const QString& tabulka() const { return m_tabulka; }

    QAction* ActCancelAndClose = nullptr;
    QAction* ActDataSetPost = nullptr;
    QAction* ActHelp = nullptr;
    QAction* ActNewRecord = nullptr;
    QAction* ActZapsatUkol = nullptr;

    void NastavEditacniHlasku(TCisEditMode mod);
    bool PravoEditace(bool bezZpravy = false);
    void DoplnitSpolecnePolozky();
    // Prepares a new empty row, then NastavNovyZaznam.
    void NovyZaznam();
    // The save sequence of "Uložit"; true when the row was written.
    bool Ulozit();
    // Binds a control to a field of the memory record.
    void svazat(VazbaPole* ovladac, const QString& pole);
    void nacistOvladace();
    void zapsatOvladace();   // throws ChybaPole for a value the field refuses
    QLabel* panelStavu(int i) const;
    // The user changed the record since the window was shown: a field, a
    // choice, or the memory record itself. An editor with more data (rows)
    // adds its own; it may first post what a field still holds.
    virtual bool ZaznamZmenen();
    // The question asked before a changed record is closed without saving.
    static QString textOtazkyZavreni();
    // Asked when the stored record was deleted by another user meanwhile:
    // the refusal, then the offer to save the typing as a new record.
    static QString textOtazkyUlozitJakoNovy();

protected:
    virtual void PoZobrazeni() {}
    virtual void NastavNovyZaznam() {}
    virtual bool KontrolaPredUlozenim();   // codebook default: edit right, common columns, new ID
    virtual bool ZapsatZaznam();           // default: the table's save procedure, result "yes"
    virtual void PriVytvoreni() {}
    virtual bool KontrolaZaznamu() = 0;
    virtual void NastavitEnabledEditMode() {}
    // The typing becomes a new record (its stored row was deleted by another
    // user): no key and no stamps, as a copy starts; the next save takes a
    // new key through the editor's own key rule.
    virtual void PripravitJakoNovy();

    // Call at the end of the concrete editor's constructor.
    void dokoncitVytvoreni();
    // The state the window was shown with, from which changes are counted;
    // runs at the end of each showing.
    virtual void ZapamatovatStav();
    // The field a new showing puts the focus in: the first one that Tab
    // reaches on the first page.
    QWidget* prvniPole() const;
    // Every row of a memory table, for comparing (the current row is kept).
    static QVector<QVector<QVariant>> obsahTabulky(MemTable& tabulka);
    // The area for the concrete editor's controls.
    QWidget* plocha() const { return m_plocha; }

    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    QString m_tabulka;
    QWidget* m_plocha = nullptr;
    QStatusBar* m_status = nullptr;
    QVector<QLabel*> m_panely;
    QVector<VazbaPole*> m_vazby;
    QVector<QVariant> hodnotyZaznamu() const;
    QVector<QVariant> m_stavOvladacu;
    QVector<QVariant> m_stavZaznamu;
};
