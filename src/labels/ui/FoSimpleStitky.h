#pragma once
// Simple labels: the list "Základní štítky (obecné)" with its print panel and
// the label editor.

#include "data/Databaze.h"
#include "data/MemTable.h"
#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

#include <memory>

class QComboBox;
class TPanelTiskuStitku;

namespace sestavy { class Sestava; }

class TFoSimpleStitkyEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoSimpleStitkyEdit(QWidget* parent = nullptr);

protected:
    bool KontrolaZaznamu() override { return true; }
};

class TFoSimpleStitkyView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoSimpleStitkyView(QWidget* parent = nullptr);
    ~TFoSimpleStitkyView() override;

    TPanelTiskuStitku* PanelTisku = nullptr;
    QComboBox* CbSablona = nullptr;

    const MemTable& tabulkaTisku() const { return m_tabulka; }

    // Preview (the designer in design mode) and the direct print of every
    // listed label; false when nothing was run.
    bool Nahled();
    bool PrimyTisk();
    void NahledTisku() override { Nahled(); }

    // Flips the user selection mark of the record in that row in the table
    // and rereads the list.
    void PrepnoutVyber(int radek);

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool tisk(bool primy);

    MemTable m_tabulka;
    std::unique_ptr<sestavy::Sestava> m_sestava;
};

// The main window's maker for "Základní  štítky (obecné)".
QWidget* VytvoritSimpleStitkyView(QWidget* rodic, const QString& modul);
