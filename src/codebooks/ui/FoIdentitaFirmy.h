#pragma once
// "Identifikace firmy": the firm's business name, IČO, DIČ, VAT-payer mark and
// address, with filling from ARES by the IČO. The checks, the register lookup
// and the save are IdentitaFirmy's; the window shows them. A user without the
// right to change the parameters sees the values read-only.
//
// Controls by object name: EdObchodniJmeno, EdIco, BtnAres, EdDic,
// CbPlatceDph, EdUlice, EdObec, EdPsc, EdStat, LbPravo, BtnUlozit, BtnZavrit.

#include "codebooks/IdentitaFirmy.h"
#include "data/Databaze.h"
#include "framework/ui/Basic.h"

class QLabel;
class QPushButton;
class TCheckboxMy;
class TKEditTarn;

class TFoIdentitaFirmy : public TFoBasic {
    Q_OBJECT
public:
    // Starts from the stored identity of the running program. It shows and
    // saves only its own values: opened from the parameter editor, what was
    // typed there stays there.
    explicit TFoIdentitaFirmy(QWidget* parent = nullptr);

    // The values in the controls.
    IdentitaFirmy identita() const;
    void nastavIdentitu(const IdentitaFirmy& f);
    // What the last successful save stored.
    const IdentitaFirmy& ulozena() const { return m_ulozena; }
    // The version of record 1 the values were read with; after a save, the
    // version the save stored. A save over a record another user changed
    // meanwhile is refused.
    const VerzeZaznamu& verze() const { return m_verze; }
    bool lzeUlozit() const { return m_pravo; }

    // The commands (the buttons run these).
    void NacistZAres();
    bool Ulozit();

    TKEditTarn *EdObchodniJmeno = nullptr, *EdIco = nullptr, *EdDic = nullptr;
    TCheckboxMy* CbPlatceDph = nullptr;
    TKEditTarn *EdUlice = nullptr, *EdObec = nullptr, *EdPsc = nullptr, *EdStat = nullptr;
    QPushButton *BtnAres = nullptr, *BtnUlozit = nullptr, *BtnZavrit = nullptr;
    QLabel* LbPravo = nullptr;

protected:
    // Esc and "Zavřít" with changed values ask first (default: back to the window).
    void reject() override;

private:
    IdentitaFirmy m_puvodni, m_ulozena;
    VerzeZaznamu m_verze;
    bool m_pravo = false;
};
