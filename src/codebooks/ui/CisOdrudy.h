#pragma once
// The codebook of grape varieties "Odrůdy": the list, its editor and the
// pick of a variety (framework/ui/VyberZaznamu.h, VybratOdruduZeSeznamu).

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

class TKDBEditTarn;

class TFoOdrudyEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoOdrudyEdit(QWidget* parent = nullptr);
    TKDBEditTarn *EdNazevOdrudy = nullptr, *EdZkratkaOdrudy = nullptr, *EdPoradi = nullptr;

protected:
    // A name filled in and not borne by another variety.
    bool KontrolaZaznamu() override;
    // A new variety goes after the last one.
    void NastavNovyZaznam() override;
};

class TFoOdrudyView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoOdrudyView(QWidget* parent = nullptr);

    // Pick mode: "Převzít" (Enter) chooses, the record commands are refused.
    void NastavitVyber();

public slots:
    void Novy() override;
    void Kopirovat() override;
    void Editovat() override;
    // A variety that vineyards or labels refer to is not deleted.
    void Smazat() override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    QString PoleNazvu() const override { return QStringLiteral("NAZEV_ODRUDA"); }

private:
    bool vyber() const { return ActionEnabled == TCisActionEnabled::AePrevzit; }
    void zakazatPrikazy();
};

// The main window's maker.
QWidget* VytvoritOdrudyView(QWidget* rodic, const QString& modul);

// The pick itself (installed as VyberyZaznamu::odruda): the view right of
// the general codebooks, the list in pick mode on the variety `idOdrudy`;
// true with `idOdrudy` (and `nazevOdrudy` when given) set when one was chosen.
bool VybratOdrudu(QWidget* rodic, int& idOdrudy, QString* nazevOdrudy = nullptr);
