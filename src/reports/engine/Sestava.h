#pragma once
// The report object: one loaded template, the datasets it reads under fixed
// names, its variables and functions. Everything that prints goes through it.
// Laying out pages and painting them live in the engine behind this class;
// running a report (preview, printer, designer) goes through SpoustecSestavy,
// so the print dispatch can be driven without a display.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace fb { class Spojeni; }
class MemTable;

namespace sestavy {

// A template that cannot be read or checked: the message names the line and
// what is wrong.
class ChybaSablony : public std::runtime_error {
public:
    explicit ChybaSablony(const QString& zprava)
        : std::runtime_error(zprava.toStdString()), m_zprava(zprava) {}
    const QString& zprava() const { return m_zprava; }
private:
    QString m_zprava;
};

class Sestava {
public:
    Sestava();
    ~Sestava();
    Sestava(const Sestava&) = delete;
    Sestava& operator=(const Sestava&) = delete;

    // ---- template ------------------------------------------------------
    // Loading replaces the template (throws ChybaSablony, the old one stays).
    void nacistZeSouboru(const QString& cesta);
    void nacistZDat(const QByteArray& data);
    void ulozitDoSouboru(const QString& cesta) const;
    QByteArray ulozitDoDat() const;
    bool jeNacteno() const;
    // File name shown by the designer ("Id 3 Etikety" for a stored template).
    void nastavJmenoSouboru(const QString& jmeno);
    QString jmenoSouboru() const;

    // Report name: preview title and print-job name.
    void nastavNazev(const QString& nazev);
    QString nazev() const;
    // The name of what is printed (an invoice's number), which a saved copy
    // is proposed under; the report name when not set.
    void nastavNazevDokumentu(const QString& nazev);
    QString nazevDokumentu() const;
    // The file name (without extension) a saved copy is proposed under: the
    // document's name with the characters a file name cannot hold ("/" of
    // "FV2024/0042") as "-", "sestava" when there is no name.
    QString jmenoProUlozeni() const;

    // ---- datasets under fixed names -------------------------------------
    // A select read on its own read transaction over the connection when the
    // report runs.
    void pridatDotaz(const QString& jmeno, fb::Spojeni& spojeni, const QString& sql);
    // A master query and its detail query; the detail's :ID parameter takes the
    // master row's ID and the detail is read again for every master row.
    void pridatMasterDetail(const QString& jmenoMaster, const QString& sqlMaster,
                            const QString& jmenoDetail, const QString& sqlDetail,
                            fb::Spojeni& spojeni);
    // A copy of an in-memory table.
    void pridatTabulku(const QString& jmeno, const MemTable& tabulka);
    // Rows counted by the caller, each value asked for when needed.
    using HodnotaRadku = std::function<QVariant(int radek, const QString& pole)>;
    void pridatZpetneVolani(const QString& jmeno, int pocetRadku, HodnotaRadku hodnota);
    void odebratDatasety();
    QStringList jmenaDatasetu() const;

    // ---- variables ---------------------------------------------------------
    // Clears every variable, also those the template defines itself.
    void smazatPromenne();
    // A category is kept as a variable named one blank plus its name.
    void pridatKategorii(const QString& kategorie);
    // The value is an expression: a text is a literal in single quotes
    // ('Vinařství'), a boolean is True or False, a number as written.
    void pridatPromennou(const QString& kategorie, const QString& jmeno, const QString& vyraz);
    QStringList kategorie() const;
    QStringList promenneKategorie(const QString& kategorie) const;
    std::optional<QString> vyrazPromenne(const QString& jmeno) const;

    // Value of a name the template uses and the report does not define.
    using HodnotaJmena = std::function<std::optional<QVariant>(const QString& jmeno)>;
    void nastavHodnotuNeznamych(HodnotaJmena hodnota);

    // A function the template's expressions may call.
    using Funkce = std::function<QVariant(const QVariantList& argumenty)>;
    void registrovatFunkci(const QString& deklarace, const QString& kategorie,
                           const QString& popis, Funkce funkce);

    // ---- output without a window ----------------------------------------
    // Lays the report out over its data (throws ChybaSablony or
    // fb::ChybaDatabaze) and writes it as PDF; returns the number of pages.
    int exportovatPdf(const QString& cesta);
    // Number of copies a run prints (the print commands set it).
    void nastavPocetKopii(int kopie);
    int pocetKopii() const;
    // The printer the preview's print dialog starts on (empty: the system's
    // default printer).
    void nastavTiskarnu(const QString& tiskarna);
    QString tiskarna() const;
    // Where the template goes when the user edits it from the preview (the
    // same save the template editor gets); not set: the preview offers no edit.
    using UlozeniNavrhu = std::function<bool(Sestava& sestava)>;
    void nastavUlozeniNavrhu(UlozeniNavrhu ulozit);
    const UlozeniNavrhu& ulozeniNavrhu() const;

    struct Data;
    Data& data() { return *m_d; }
    const Data& data() const { return *m_d; }

private:
    std::unique_ptr<Data> m_d;
};

// How a report is run. The program's implementation shows the preview window,
// prints to a printer or opens the template editor; tests record the calls.
class SpoustecSestavy {
public:
    virtual ~SpoustecSestavy() = default;
    // Modal preview (print and PDF export are done from it).
    virtual void nahled(Sestava& sestava) = 0;
    // Straight to a printer by name with the report's number of copies, no dialog.
    virtual void tisk(Sestava& sestava, const QString& tiskarna) = 0;
    // The template editor; ulozit decides where the template goes and says
    // whether it was saved.
    using UlozitSablonu = std::function<bool(Sestava& sestava)>;
    virtual void navrh(Sestava& sestava, UlozitSablonu ulozit) = 0;
};

} // namespace sestavy
