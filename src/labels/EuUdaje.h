#pragma once
// The EU data of a wine label (table STITKY_UZIV_EU, one row under the
// label's ID): category, protected designation, variety, the analysis
// (alcohol, residual sugar, acidity), ingredients, allergens, nutrition per
// 100 ml, bottler and the e-label's address. The energy is computed from the
// analysis with the EU conversion factors and rounded as the nutrition
// declaration rounds; the user may give it instead, and such a value is
// marked. The sugar term comes from KategorieCukernatosti.
//
// In the label editor and in the print the EU columns travel beside the
// label's own columns under their own names (EU_...), so one accessor by
// column name serves the editor's memory record, a stored row and the print.

#include "data/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class Databaze;
class MemTable;
namespace fb {
class Transakce;
}

inline constexpr const char* kTabulkaEu = "STITKY_UZIV_EU";

// A value by column name (null for a column the source lacks).
using HodnotaPole = std::function<QVariant(const QString& pole)>;

// ---------------------------------------------------------------- categories

struct KategorieVina {
    short kod;
    const char* text;   // as printed on the label
};
// The categories the label offers (codes are what EU_KATEGORIE keeps).
const QVector<KategorieVina>& KategorieVinaEu();
// The printed text of a category; empty for none or an unknown code.
QString TextKategorieVina(const QVariant& kod);

// ---------------------------------------------------------------- numbers

// The first number in a text as a person writes it ("12,5 % obj." → 12.5,
// "12.5" → 12.5); nothing when the text holds none.
std::optional<Decimal> CisloZTextu(const QString& text, int mista = 4);

// Energy per 100 ml: grams of ethanol (alcohol % vol × 0.789), of
// carbohydrate (residual sugar g/l ÷ 10) and of organic acids (acidity g/l ÷
// 10) times 29 / 17 / 13 kJ per gram and 7 / 4 / 3 kcal per gram, each sum
// rounded to the nearest whole kJ and kcal (a half up).
struct EnergieVina {
    int kJ = 0;
    int kcal = 0;
    bool operator==(const EnergieVina&) const = default;
};
EnergieVina SpocitatEnergii(const Decimal& alkoholObj, const Decimal& cukrGl, const Decimal& kyselinyGl);
// "E (100 ml) = 286 kJ / 69 kcal".
QString RadekEnergie(const EnergieVina& e);

// A nutrient of the declaration, rounded as the declaration rounds: fat,
// carbohydrate, sugars and protein to 1 g from 10 g, else to 0.1 g, below
// 0.5 g "0 g"; saturates to 1 g from 10 g, else to 0.1 g, below 0.1 g
// "0 g"; salt to 0.1 g from 1 g, else to 0.01 g, below 0.0125 g "0 g".
// Written with a decimal comma: "4,5 g".
enum class Zivina { Tuky, Nasycene, Sacharidy, Cukry, Bilkoviny, Sul };
QString ZaokrouhlenaZivina(Zivina z, const Decimal& gramu);

// ---------------------------------------------------------------- the label's values

struct HodnotyEu {
    QString kategorie;          // the category's text
    QString oznaceni;           // category and designation as one line ("…, CHOP Znojmo")
    std::optional<Decimal> alkohol;   // % vol: typed on the EU page, else read from "Obsah alkohol"
    std::optional<EnergieVina> vypoctenaEnergie;   // from the analysis (none without the alcohol)
    std::optional<EnergieVina> energie;            // printed: given by the user, else computed
    bool energieRucne = false;  // the printed energy is the user's, not the computed one
    QString cukernatostNavrh;   // the sugar term KategorieCukernatosti gives (needs the sugar)
    QString cukernatost;        // printed: the user's term, else the proposal
    QString alergeny, plnitel;
    // Nutrients per 100 ml: typed, else carbohydrate and sugars from the
    // residual sugar and the rest 0.
    Decimal zivina[6];
};
// The values of a label whose EU columns `eu` gives (`stitek` gives the
// label's own columns, for the alcohol typed as text).
HodnotyEu VyhodnotitEu(const HodnotaPole& eu, const HodnotaPole& stitek);

// ---------------------------------------------------------------- storage

// The EU columns a label's memory record carries beside its own (every
// column of STITKY_UZIV_EU but the key and the common columns).
QStringList SloupceEu();
// Adds them to a closed memory record of a label.
void PridatPoleEu(MemTable& stitek);

// What was read of a stored EU row: whether it is there, and its stamp.
struct VerzeEu {
    bool ulozen = false;
    QVariant razitko;
    // Who made the stored row and when: written back unchanged.
    QVariant vlastnik, tvurce, vytvoreno;
};
// Reads the EU row of label `idStitku` into the EU columns of the label's
// current row (empty when it has none).
VerzeEu NacistEuDoStitku(const Databaze& db, const QVariant& idStitku, MemTable& stitek);
// Inside the label's save transaction: writes the EU columns of the label's
// current row under its ID through the EU table's save (with its checks); a
// label with no EU value and no stored row writes nothing. `verze` is what
// was read (a copy of a label passes an empty one).
void UlozitEuSeStitkem(const Databaze& db, fb::Transakce& tr, const MemTable& stitek, const VerzeEu& verze, int idUzivatel);
