#pragma once
// "Nastavení polí": the user's captions, widths, order and visibility of a
// grid's columns, stored per view in SEZNAM_FIELDS.

#include "framework/DefiniceSloupce.h"
#include "framework/SloupceGridu.h"

#include <QDialog>

class QTableWidget;

class TFoNastaveniPoli : public QDialog {
    Q_OBJECT
public:
    explicit TFoNastaveniPoli(QWidget* parent = nullptr);
    // Loads the view's rows and marks the grid's current columns.
    void NastavPole(const QString& TablenameGrid, const RozlozeniSloupcu& ViewDataGrid, bool DoplnitSirkuSloupcu);
    const QVector<RadekNastaveni>& radky() const { return m_radky; }
    QTableWidget* mrizka() const { return m_mrizka; }

public slots:
    void OznacitVse();
    void ZrusitOznaceni();
    void Ulozit();

private:
    void zobrazit();
    void prevzitZMrizky();

    QString m_pohled;
    QVector<RadekNastaveni> m_radky;
    QTableWidget* m_mrizka;
};
