#pragma once
// The electronic label of a wine: one self-contained HTML page per label
// (Czech, and English where the label gives English texts) with the name,
// category, ingredients with the allergens emphasised, the nutrition table
// per 100 ml, the energy, the sugar term, the producer and the bottler. It
// loads nothing from elsewhere (no script, style sheet, picture or font of
// another address) and tracks nobody, so the winemaker uploads the folder to
// any web space. The page's file name comes from the label's ID; the QR code
// on the printed label points to the configured base address plus that name.

#include "labels/EuUdaje.h"

#include <QHash>
#include <QString>
#include <QVariant>

class Databaze;
struct rVystavceInfo;

// Where the pages go and the web address their folder is uploaded to
// (nastaveni.ini, section E_ETIKETA: SLOZKA, ADRESA).
struct NastaveniEEtikety {
    QString zakladniAdresa;   // e.g. "https://vinarstvi.example.cz/e-etikety/"
    QString slozka;           // the folder the pages are written into
};
NastaveniEEtikety NacistNastaveniEEtikety(const QString& slozkaProgramu);
bool ZapsatNastaveniEEtikety(const QString& slozkaProgramu, const NastaveniEEtikety& n);

// The page's file name for label `idStitku`: "etiketa-<ID>.html".
QString SouborEEtikety(const QVariant& idStitku);
// The page's address: the label's own address (EU_ADRESA) when it has one,
// otherwise the base address (a "/" added when it lacks one) plus the file
// name; empty without either.
QString AdresaEEtikety(const QString& zakladniAdresa, const QString& soubor, const QString& vlastniAdresa);

// The page. `stitek` gives the label's columns and its EU columns (EU_...),
// `odruda` the variety's name, `vyrobce` the producer (the issuer chosen).
QString HtmlEEtikety(const HodnotaPole& stitek, const QString& odruda, const rVystavceInfo& vyrobce);

// Writes the page of label `idStitku` (read from the database with its EU
// data) into the folder; returns the file's path. Throws std::runtime_error
// with a Czech message when the folder or the file cannot be written (a
// page written before stays as it was).
QString VytvoritEEtiketu(const Databaze& db, const QVariant& idStitku, const QString& slozka, const rVystavceInfo& vyrobce);

// What the label templates print beside the label's own columns:
// ENERGIE_RADEK ("E (100 ml) = … kJ / … kcal"), CUKERNATOST, KATEGORIE_RADEK
// (category and designation), ALERGENY_RADEK (the EU allergens),
// PLNITEL_RADEK and E_ETIKETA (the page's address for the QR code). Each is
// empty when the label gives nothing for it, all of them for a label without
// EU data; the shipped templates then print
// the older conventions ("Uživatelský text 2" as the allergen line, a link in
// "Uživatelský text 3" as the QR code).
QHash<QString, QVariant> TiskoveHodnotyEu(const Databaze& db, const HodnotaPole& stitek, const QString& zakladniAdresa);
// The names of those columns.
QStringList SloupceTiskuEu();
