/*
 * Provides the dialog that edits per-field column settings of a grid view. NastavPole loads the
 * rows through NacistNastaveniPoli, and zobrazit puts them into a six-column table. Ulozit reads
 * the table back with prevzitZMrizky, saves through UlozitNastaveniPoli and accepts. Table row r
 * stands for m_radky[r], so the table rows must keep their count and order between zobrazit and
 * prevzitZMrizky.
 */
#include "NastaveniPoli.h"

#include "session/DM1.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The enum values are the table's column indices, in the same order as the header labels.
enum Sloupec { Viditelnost, JmenoPole, PopisPole, Sirka, Poradi, Zarovnani };
}

TFoNastaveniPoli::TFoNastaveniPoli(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FoNastaveniPoli"));
    setWindowTitle(QStringLiteral("Nastavení polí"));
    auto* l = new QVBoxLayout(this);
    m_mrizka = new QTableWidget(0, 6, this);
    m_mrizka->setObjectName(QStringLiteral("GridPoli"));
    m_mrizka->setHorizontalHeaderLabels({QStringLiteral("Viditelnost"), QStringLiteral("Jméno pole"), QStringLiteral("Popis pole"),
                                         QStringLiteral("Šířka sloupce"), QStringLiteral("Pořadí sloupce"),
                                         QStringLiteral("Zarovnání (1,2,3)")});
    m_mrizka->verticalHeader()->setVisible(false);
    m_mrizka->setColumnWidth(Viditelnost, 80);
    m_mrizka->setColumnWidth(JmenoPole, 190);
    m_mrizka->setColumnWidth(PopisPole, 220);
    m_mrizka->setColumnWidth(Sirka, 110);
    m_mrizka->setColumnWidth(Poradi, 110);
    m_mrizka->setColumnWidth(Zarovnani, 120);
    l->addWidget(m_mrizka, 1);
    auto* tl = new QHBoxLayout;
    auto tlacitko = [&](const char* jmeno, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(jmeno));
        tl->addWidget(b);
        return b;
    };
    connect(tlacitko("BtnOznacitVse", QStringLiteral("Označit vše")), &QPushButton::clicked, this, &TFoNastaveniPoli::OznacitVse);
    connect(tlacitko("BtnZrusitOznaceni", QStringLiteral("Zrušit označení")), &QPushButton::clicked, this,
            &TFoNastaveniPoli::ZrusitOznaceni);
    tl->addStretch();
    connect(tlacitko("BtnUlozit", QStringLiteral("Uložit")), &QPushButton::clicked, this, &TFoNastaveniPoli::Ulozit);
    connect(tlacitko("BtnStorno", QStringLiteral("Storno")), &QPushButton::clicked, this, &QDialog::reject);
    l->addLayout(tl);
    resize(880, 560);
    move(100, 150);
}

void TFoNastaveniPoli::NastavPole(const QString& TablenameGrid, const RozlozeniSloupcu& ViewDataGrid, bool DoplnitSirkuSloupcu)
{
    m_pohled = TablenameGrid;
    // The grid's current layout is passed only when widths are to be filled in; otherwise an empty
    // layout is passed.
    m_radky = NacistNastaveniPoli(DM1().db(), TablenameGrid, DoplnitSirkuSloupcu ? ViewDataGrid : RozlozeniSloupcu{});
    zobrazit();
}

void TFoNastaveniPoli::zobrazit()
{
    m_mrizka->setRowCount(int(m_radky.size()));
    for (int r = 0; r < m_radky.size(); ++r) {
        const RadekNastaveni& x = m_radky[r];
        auto* vid = new QTableWidgetItem;
        // This cell is only a check box, since the item is not editable as text.
        vid->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        vid->setCheckState(x.VISIBLE ? Qt::Checked : Qt::Unchecked);
        m_mrizka->setItem(r, Viditelnost, vid);
        auto* jmeno = new QTableWidgetItem(x.FIELD_NAME.trimmed());
        // The field name is read-only, and prevzitZMrizky never reads it back.
        jmeno->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_mrizka->setItem(r, JmenoPole, jmeno);
        m_mrizka->setItem(r, PopisPole, new QTableWidgetItem(x.FIELD_POPIS));
        // A missing value leaves the cell empty instead of showing 0.
        auto cislo = [](const std::optional<int>& v) {
            auto* i = new QTableWidgetItem;
            if (v) i->setData(Qt::EditRole, *v);
            return i;
        };
        m_mrizka->setItem(r, Sirka, cislo(x.SIRKA_SLOUPEC_PX));
        m_mrizka->setItem(r, Poradi, cislo(x.PORADI_SLOUPEC));
        m_mrizka->setItem(r, Zarovnani, cislo(x.ZAROVNANI));
    }
}

void TFoNastaveniPoli::prevzitZMrizky()
{
    // An empty or non-numeric cell gives no value. For example, a cleared width cell becomes
    // nullopt, not 0.
    auto cislo = [](QTableWidgetItem* i) -> std::optional<int> {
        bool ok = false;
        const int v = i ? i->data(Qt::EditRole).toInt(&ok) : 0;
        if (!i || i->data(Qt::EditRole).toString().trimmed().isEmpty() || !ok) return std::nullopt;
        return v;
    };
    for (int r = 0; r < m_radky.size(); ++r) {
        RadekNastaveni& x = m_radky[r];
        x.VISIBLE = m_mrizka->item(r, Viditelnost)->checkState() == Qt::Checked;
        // The description is cut to its first 60 characters.
        x.FIELD_POPIS = m_mrizka->item(r, PopisPole)->text().left(60);
        x.SIRKA_SLOUPEC_PX = cislo(m_mrizka->item(r, Sirka));
        // A row with no order number is stored as 99.
        x.PORADI_SLOUPEC = cislo(m_mrizka->item(r, Poradi)).value_or(99);
        x.ZAROVNANI = cislo(m_mrizka->item(r, Zarovnani));
    }
}

void TFoNastaveniPoli::OznacitVse()
{
    // Only the visibility column changes; the other cells keep any unsaved edits.
    for (int r = 0; r < m_mrizka->rowCount(); ++r) m_mrizka->item(r, Viditelnost)->setCheckState(Qt::Checked);
}

void TFoNastaveniPoli::ZrusitOznaceni()
{
    for (int r = 0; r < m_mrizka->rowCount(); ++r) m_mrizka->item(r, Viditelnost)->setCheckState(Qt::Unchecked);
}

void TFoNastaveniPoli::Ulozit()
{
    // The table is read back first, because m_radky still holds the values from when it was
    // loaded.
    prevzitZMrizky();
    UlozitNastaveniPoli(DM1().db(), m_radky);
    accept();
}
