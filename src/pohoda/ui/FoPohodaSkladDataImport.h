#pragma once
// "Modul pro import dat z účetního systému Pohoda": the five export files, the
// journal, the progress bar, the two steps, and the read-only grids over the
// memory tables the first step fills.

#include "data/Prava.h"
#include "pohoda/ImportPohoda.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace fb {
class Spojeni;
}

// A read-only grid model over one memory table of the import.
class ModelTabulkyPohoda : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Sloupec {
        QString titulek;
        std::function<QVariant(int radek)> hodnota;
        bool cislo = false;
    };
    ModelTabulkyPohoda(std::function<int()> pocet, std::vector<Sloupec> sloupce, QObject* parent = nullptr);
    void obnovit();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::function<int()> m_pocet;
    std::vector<Sloupec> m_sloupce;
};

class TFoPohodaSkladDataImport : public QDialog {
    Q_OBJECT
public:
    // The paths are read from `nastaveni` now and written there on close.
    TFoPohodaSkladDataImport(fb::Spojeni& spojeni, const QString& nastaveni, QWidget* parent = nullptr);

    pohoda::ImportPohoda& import() { return m_import; }
    // The module whose rights step 2 needs (the main window's command sets it).
    QString FormModulCodeName = QLatin1String(MC_CIS_OBECNE);

    QTabWidget* Zalozky = nullptr;
    QLineEdit* EdSkladKarta = nullptr;
    QLineEdit* EdPrijemka = nullptr;
    QLineEdit* EdVydejka = nullptr;
    QLineEdit* EdFakturaVydana = nullptr;
    QLineEdit* EdFakturaVydana2 = nullptr;
    QListWidget* ListDenik = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BtnKompletniImport = nullptr;
    QPushButton* BtnZpracovat = nullptr;

    void KompletniImport();
    void ZpracovatZaznamy();

    void done(int r) override;

private:
    QWidget* vytvoritMrizku(const QString& jmeno, ModelTabulkyPohoda* model, QLabel*& pata);
    void obnovitMrizky();
    void prevzitSoubory();

    fb::Spojeni& m_spojeni;
    QString m_nastaveni;
    pohoda::ImportPohoda m_import;
    ModelTabulkyPohoda* m_modelPrijemky = nullptr;
    ModelTabulkyPohoda* m_modelVydejky = nullptr;
    ModelTabulkyPohoda* m_modelKarty = nullptr;
    QLabel* m_pataPrijemky = nullptr;
    QLabel* m_pataVydejky = nullptr;
    QLabel* m_pataKarty = nullptr;
    std::vector<QTableView*> m_mrizky;
    int m_posledniKrok = -1;
};

// Step 2 may replace the data of the module: its rights to add and to
// change; without them the user is told so.
bool PravoNahraditData(const QString& modul);

// The main window's maker for "Pohoda Import".
QWidget* VytvoritPohodaDataImport(QWidget* rodic, const QString& modul);
