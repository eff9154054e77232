#pragma once
// "Systém Ares": the partner's name and address beside the register's values
// for the IČO in the box. The request, the answer and the composition of the
// address are DotazAres's; the dialog shows them. Labels whose two values
// differ (ignoring letter case) turn blue.

#include "codebooks/Ares.h"
#include "framework/ui/Basic.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TFoDialogAresToAdresar : public TFoBasic {
    Q_OBJECT
public:
    // The settings come from param.ini of the running program.
    explicit TFoDialogAresToAdresar(QWidget* parent = nullptr);
    TFoDialogAresToAdresar(const NastaveniAres& nastaveni, QWidget* parent);

    // Sends the request as soon as the dialog is shown.
    bool AutomatickyDotaz = false;

    // The record's values ("Adresář" column).
    void nastavAdresar(const HodnotyAdresy& h);
    QString ico() const;
    void nastavIco(const QString& ico);
    // The register's values as shown ("Systém ARES" column).
    HodnotyAdresy hodnotyAres() const;
    const DotazAres& dotaz() const { return m_dotaz; }

    // The commands (the buttons run these).
    void ZaslatPozadavek();   // an ill-formed answer throws ChybaOdpovediAres
    void Prevzit();
    void ZobrazitOdpoved();

    // Colour of a row label: 0 name, 1 street, 2 town, 3 PSČ.
    QColor barvaPopisku(int radek) const;

    QLineEdit* EdIco = nullptr;
    std::array<QLabel*, 4> Popisky{};
    std::array<QLineEdit*, 4> EdAdresar{};
    std::array<QLineEdit*, 4> EdAres{};
    QPushButton* BtnZaslat = nullptr;
    QPushButton* BtnPrevzit = nullptr;
    QPushButton* BtnStorno = nullptr;
    QPushButton* BtnOdpoved = nullptr;
    QLabel* LbPozadavek = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void vytvorit();
    void ukazat();   // the values, colours and enabled buttons from the lookup's state
    DotazAres m_dotaz;
    QTimer* m_blikani = nullptr;
    bool m_dotazOdeslan = false;
};
