#pragma once
// What a report object holds: the loaded template, its datasets, variables and
// functions. Shared by the parts of the engine and its windows.

#include "reports/engine/Datasety.h"
#include "reports/engine/Sablona.h"
#include "reports/engine/Sestava.h"

#include <QHash>

#include <memory>
#include <optional>
#include <vector>

namespace sestavy {

struct RegistrovanaFunkce {
    QString jmeno;        // upper case
    QString deklarace, kategorie, popis;
    Sestava::Funkce funkce;
};

struct Sestava::Data {
    std::optional<Sablona> sablona;
    QString jmenoSouboru;
    QString nazev;
    QString nazevDokumentu;
    int kopie = 1;
    QString tiskarna;   // the printer a print dialog starts on
    Sestava::UlozeniNavrhu ulozeniNavrhu;   // edit from the preview
    std::vector<std::shared_ptr<ZdrojDat>> datasety;
    QVector<KategorieSablony> kategorie;     // variables, the template's and the caller's
    Sestava::HodnotaJmena neznamy;
    QHash<QString, RegistrovanaFunkce> funkce;

    ZdrojDat* dataset(const QString& jmeno) const;
    const PromennaSablony* promenna(const QString& jmeno) const;
    void pridatDataset(std::shared_ptr<ZdrojDat> zdroj);
    // The template with the report's current name and variables.
    Sablona aktualniSablona() const;
};

// The function name of a declaration "function NAME(A: String): Boolean".
QString jmenoFunkce(const QString& deklarace);

} // namespace sestavy
