#pragma once
// Import of stock data exported from the Pohoda accounting program: stock
// cards, receipt notes, issue notes and issued invoices arrive as XML response
// packages. Step 1 reads up to five files into memory tables; step 2 replaces
// the contents of POHODA_KARTA and POHODA_POHYBY with them.
//
// The files are read as a stream (a package of a million items never becomes
// a document tree); elements are told apart by their namespace and local name,
// so a package written with other prefixes reads the same. The encoding comes
// from the XML declaration (Windows-1250 or UTF-8).

#include "data/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace fb {
class Spojeni;
}

namespace pohoda {

// One stock card (MemTaSklKarty).
struct KartaPohoda {
    qint32 IdStockItem = 0;
    QString NazevSkladPolozka;   // 60
    QString Mj;                  // 5
    std::optional<Decimal> Objem;
    QString SkladNazev;          // 40
    QString CarovyKod;           // 20
    QString KodKarta;            // 20
};

// The kind of document a movement comes from (POHODA_POHYBY.DRUH_DOKLAD).
// Item ids are unique only within one kind, so the kind is part of a
// movement's key.
enum class DruhDokladuPohoda : qint16 { Prijemka = 1, Vydejka = 2, FakturaVydana = 3 };

// The header values of one document, kept once for all its items.
struct DokladPohoda {
    DruhDokladuPohoda Druh = DruhDokladuPohoda::Prijemka;
    QDate DatumDoklad;
    QString CisloDoklad;         // 30
    QString NazevDodOdb;         // 60
    QString ICO;                 // 10
    QString PriText;             // 60
    qint32 DrPoh = 10;
};

// One item of a receipt note, an issue note or an issued invoice
// (MemTaPrijemky, MemTaVydejky), with its document. PrepocetMj and
// PrepocetNaLitry are not filled by the import: the grids show them empty
// and no row carries them.
struct PohybPohoda {
    std::shared_ptr<const DokladPohoda> doklad;
    std::optional<qint32> ID;
    QString NazevSkladPolozka;   // 60
    std::optional<Decimal> MnozstviPolozek;
    QString Mj;                  // 5
    QString SkladNazev;          // 40
    qint32 IdStockItem = 0;
};

// Rows are appended at the end and never move: a million of them grow without
// copying and without spare room.
using RadkyPohybu = std::deque<PohybPohoda>;

// The memory tables of one import dialog.
struct TabulkyPohoda {
    std::deque<KartaPohoda> MemTaSklKarty;
    RadkyPohybu MemTaPrijemky;
    RadkyPohybu MemTaVydejky;
    void vyprazdnit();
};

enum class DruhSouboru { SkladoveKarty, Prijemky, Vydejky, FakturyVydane };

// A file that is not a readable package of the expected kind. The message
// (for the event log) names the place in the file.
class ChybaSouboruPohoda : public std::runtime_error {
public:
    explicit ChybaSouboruPohoda(const QString& zprava) : std::runtime_error(zprava.toStdString()), m_zprava(zprava) {}
    const QString& zprava() const { return m_zprava; }

private:
    QString m_zprava;
};

// How far the reading is: bytes read of the file's size.
using PrubehCteni = std::function<void(qint64 precteno, qint64 velikost)>;

// Reads one file and appends its rows to the table of its kind (receipts to
// MemTaPrijemky, issues and invoices to MemTaVydejky, cards to MemTaSklKarty).
// An item without a numeric stock card id is skipped; so is a card without a
// numeric id. Texts are cut to their field sizes. The number of rows appended.
// An item whose quantity is not a number is not taken (it would count as
// nothing in the overviews), nor is a card's volume that is filled but not a
// number (the card is taken without it); each gets a line naming the file,
// the document and the item in `nenactene`, and the file is then incomplete.
// A malformed file, or one without the list of its kind, throws
// ChybaSouboruPohoda; the rows appended before the fault stay.
int NacistSoubor(DruhSouboru druh, const QString& cesta, TabulkyPohoda& tabulky, const PrubehCteni& prubeh = {},
                 QStringList* nenactene = nullptr);

// The movement kind of a document: 1 when its text holds "Počáteční" (opening
// stock), else 10.
int DruhPohybu(const QString& textDokladu);
// A document date "YYYY-MM-DD…": the year from characters 1-4, the month from
// 6-7, the day from 9-10; anything else gives a null date.
QDate DatumDokladu(const QString& text);
// Milliseconds as the journal shows them: " 1 234 msec".
QString FormatCasu(qint64 msec);

// The namespaces of the response packages, by their usual prefix.
QString NamespacePohoda(const QString& prefix);

// The five file paths of the dialog and where they are kept.
struct SouboryPohoda {
    QString SkladKarta, Prijemka, Vydejka, FakturaVydana, FakturaVydana2;
};
// "Korbato-nastaveni.ini" in the folder named after the application title in
// the user's application-data folder (created when missing).
QString CestaNastaveniPohoda();
SouboryPohoda NacistSouboryPohoda(const QString& ini);
void UlozitSouboryPohoda(const QString& ini, const SouboryPohoda& soubory);

// Step 2: one write transaction deletes the old movements and cards and writes
// every row of the tables through POHODA_KARTA_IU and POHODA_POHYBY_IU (receipts
// with JETO_PRIJEMKA 1, issues and invoices with 0, each with the kind of its
// document). A database error rolls it all back: the previous contents stay
// whole. denik gets the journal lines.
void ZapsatDoDatabaze(fb::Spojeni& spojeni, const TabulkyPohoda& tabulky,
                      const std::function<void(const QString&)>& denik = {});

// The two steps of the dialog with their journal and messages. The window
// hands in its journal, progress bar and command switches.
class ImportPohoda {
public:
    SouboryPohoda soubory;
    TabulkyPohoda tabulky;

    std::function<void(const QString&)> zapsatDoDeniku;
    std::function<void()> vymazatDenik;
    PrubehCteni prubeh;
    std::function<void()> vynulovatPrubeh;
    std::function<void(bool)> povolitPrikazy;

    // Step 1: cards, receipts, issues, invoices 1 and 2, in this order. A
    // missing file is noted in the journal (a missing invoice file is passed
    // over). A malformed file shows its message, goes to the error handler and
    // ends the step; the rows read so far stay. A file read only in part (the
    // malformed one, those the ended step did not read, one with items that
    // were not taken) is named in the journal and kept in neuplneSoubory().
    // True when every file was read whole.
    bool KompletniImport();
    // Step 2 over the connection: after an incomplete step 1 it first asks
    // (PotvrditZpracovani). False when the user declined or the database
    // refused (the error went to the error handler, the previous contents
    // stay).
    bool ZpracovatZaznamy(fb::Spojeni& spojeni);

    // The files the last step 1 did not read whole (empty after a complete
    // step 1, and before any).
    const QStringList& neuplneSoubory() const { return m_neuplne; }
    // Before step 2: after an incomplete step 1 the question whether to
    // replace the database's data anyway (preselected "Ne"); true when there
    // is nothing to ask or the user said "Ano".
    bool PotvrditZpracovani();

    // One file: reads it, logs its time; a fault shows the message and
    // rethrows.
    void ImportSouboru(DruhSouboru druh, const QString& cesta);

private:
    void denik(const QString& radek);
    QStringList m_neuplne;
};

// The message of a malformed file; the file's path follows it.
inline constexpr const char* kTextChybaXml =
    "Nastal problém při zpracování XML souboru, zkontrolujte zda máte správný soubor ";

} // namespace pohoda
