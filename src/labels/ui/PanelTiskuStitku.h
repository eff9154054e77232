#pragma once
// The print-settings panel the two label lists share: the number of labels,
// copies, the printer (its position kept in the label settings), design mode,
// the preview and the direct print. Each list adds its own controls to
// `doplnky()`.

#include "labels/TiskStitku.h"

#include <QGroupBox>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QSpinBox;

// The printers installed in the system; tests replace it (offscreen there are
// none).
std::function<QStringList()>& SeznamTiskarenStitku();

// While an object of this type lives, the cursor is busy and the widgets do
// not repaint.
class ZamrzleZobrazeni {
public:
    explicit ZamrzleZobrazeni(std::initializer_list<QWidget*> okna);
    ~ZamrzleZobrazeni();

private:
    QList<QWidget*> m_okna;
};

class TPanelTiskuStitku : public QGroupBox {
    Q_OBJECT
public:
    TPanelTiskuStitku(const QString& popisPoctu, int pocatecniPocet, const QString& popisKopii, QWidget* rodic);

    QSpinBox* SpinPocetStitku = nullptr;
    QSpinBox* SpinPocetKopii = nullptr;
    QComboBox* CbTiskarna = nullptr;
    QCheckBox* ChbModUprav = nullptr;
    QPushButton* BtnNahled = nullptr;
    QPushButton* BtnPrimyTisk = nullptr;

    // The printer chosen: its name, or the system's default printer with a
    // notice when the stored position no longer exists.
    QString zvolenaTiskarna() const;
    // The printer shown in "Tiskárna" (empty when none is chosen), without
    // any notice: where a print dialog starts.
    QString vybranaTiskarna() const;
    // The counts and the design switch as the panel shows them (the printer
    // is chosen when the labels are sent to it).
    NastaveniTisku nastaveni() const;
    // Room for the list's own controls (a grid beside the common ones).
    QGridLayout* doplnky() const { return m_doplnky; }

private:
    QGridLayout* m_doplnky = nullptr;
};
