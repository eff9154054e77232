#pragma once
// Base of every record editor: a modal window over a one-row memory record.
// "Uložit" runs KontrolaPredUlozenim, KontrolaZaznamu, posts the memory
// record and ZapsatZaznam, which writes the row and closes with "yes".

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

protected:
    virtual void PoZobrazeni() {}
    virtual void NastavNovyZaznam() {}
    virtual bool KontrolaPredUlozenim();   // codebook default: edit right, common columns, new ID
    virtual bool ZapsatZaznam();           // default: the table's save procedure, result "yes"
    virtual void PriVytvoreni() {}
    virtual bool KontrolaZaznamu() = 0;
    virtual void NastavitEnabledEditMode() {}

    // Call at the end of the concrete editor's constructor.
    void dokoncitVytvoreni();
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
};
