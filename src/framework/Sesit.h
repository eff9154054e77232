#pragma once
// Spreadsheet files written row by row: XLSX through libxlsxwriter and
// OpenDocument spreadsheets (ODS) as a zip of XML. Both take the same calls,
// so a list grid and a report write the same cells into either: column widths
// first, then cells in row order (rows and, within a row, columns ascending);
// memory stays bounded by a row, whatever the number of rows.
//
// Number formats are given as spreadsheet format codes ("#,##0.00",
// "#,##0.00 \"Kč\"", "0", "d.m.yyyy", "d.m.yyyy h:mm:ss"); the ODS writer
// turns them into its number and date styles.
//
// A write that fails throws ChybaSesitu; an unfinished file is removed.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <stdexcept>

class ChybaSesitu : public std::runtime_error {
public:
    ChybaSesitu() : std::runtime_error("spreadsheet write failed") {}
};

class Sesit {
public:
    virtual ~Sesit() = default;
    // Width of a column in pixels of the screen (as a grid shows it).
    virtual void sirkaSloupce(int sloupec, double pixelu) = 0;
    virtual void text(int radek, int sloupec, const QString& text, bool tucne = false) = 0;
    // zobrazeni: the text the number shows as (ODS keeps it beside the value).
    virtual void cislo(int radek, int sloupec, double hodnota, const QByteArray& format = {}, bool tucne = false,
                       const QString& zobrazeni = {}) = 0;
    // A date or a date with time; years outside 1900–9999 are written as text.
    virtual void datum(int radek, int sloupec, const QDateTime& hodnota, const QByteArray& format, bool tucne = false) = 0;
    virtual void logicka(int radek, int sloupec, bool hodnota) = 0;
    // Writes the file; after that nothing more may be written.
    virtual void dokoncit() = 0;

    // The spreadsheet's day number (1 January 1900 is 1, with its 29 February 1900).
    static double seriovyDen(const QDate& d);
    static double zlomekDne(const QTime& t);
    // The text of a cell: line breaks as "\n", other control characters and
    // what XML cannot carry left out, at most 32 767 characters.
    static QString textBunky(const QString& s);
};

enum class DruhSesitu { Xlsx, Ods };
// A new file at cesta (replaced when it exists) with one sheet.
std::unique_ptr<Sesit> NovySesit(DruhSesitu druh, const QString& cesta, const QString& nazevListu = QStringLiteral("List1"));

// A zip archive written entry by entry (ODS, DOCX).
class ZipArchiv {
public:
    explicit ZipArchiv(const QString& cesta);   // throws ChybaSesitu
    ~ZipArchiv();                                // an unclosed archive is removed
    ZipArchiv(const ZipArchiv&) = delete;
    ZipArchiv& operator=(const ZipArchiv&) = delete;
    void zacit(const QString& jmeno, bool komprimovat = true);
    void zapsat(const char* data, qsizetype delka);
    void zapsat(const QByteArray& data) { zapsat(data.constData(), data.size()); }
    void ukoncit();
    void soubor(const QString& jmeno, const QByteArray& data, bool komprimovat = true)
    {
        zacit(jmeno, komprimovat);
        zapsat(data);
        ukoncit();
    }
    void zavrit();

private:
    void* m_zip = nullptr;
    QString m_cesta;
    bool m_otevreny = false;
};

// Text with &, <, > and " as XML references, characters XML cannot carry left out.
QByteArray XmlText(QStringView s);
