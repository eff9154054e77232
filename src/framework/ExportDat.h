#pragma once
// Export of a list grid's rows to a CSV, TXT, XML or XLSX file.
//
// CSV, TXT and XML: the file's bytes in Windows-1250 with CR LF line ends.
// TXT: the caption line and one line per record, each value followed by the
// separator, control characters removed, values not quoted.
// CSV: the same lines, but a value holding the separator, a quote or a line
// break is quoted the way spreadsheets read it ("a;b" -> "\"a;b\"", a quote
// doubled) and keeps its line breaks and tabs; other control characters are
// removed.
// XML: <rows>, one <row> per record, one <caption>value</caption> line per
// column.
//
// Characters Windows-1250 cannot hold become "?" in CSV and TXT and numeric
// character references in XML values. An element name is the caption with
// every character that may not stand in an XML name (or that Windows-1250
// cannot hold) replaced by "_", prefixed by "_" when it would not start a
// name, so the file is always well-formed.
//
// XLSX and ODS (the OpenDocument spreadsheet, through the same writer): one
// sheet, the bold caption row and one row per record; numbers are
// numbers (NUMERIC with four places, money, shown with two; other NUMERIC
// columns with their own places), dates and timestamps are spreadsheet dates
// ("d.m.yyyy", "d.m.yyyy h:mm:ss"), texts are texts; column widths follow the
// grid's.
//
// A file export streams: rows go from the database cursor through a buffer of
// about 1 MB into "<name>.part", which takes the user's name only when the
// export is complete, so a failed or cancelled export leaves no truncated file.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace fb {
class Transakce;
}

enum class TypExportu { Csv, Txt, Xml, Xlsx, Ods };
enum class Oddelovac { Strednik, Tabelator, Pomlcka };

// The whole file of the given rows in memory (CSV, TXT and XML).
QByteArray Exportovat(TypExportu typ, Oddelovac oddelovac, const QStringList& titulky,
                      const QVector<QStringList>& radky, int* pocet = nullptr);

// Writes CSV, TXT or XML into a device row by row: the caption line (or the
// XML head) at once, then bunka() for each value of a record and konecRadku()
// after it (missing values are empty, surplus ones ignored), dokoncit() at the
// end. Each value is converted once, straight into the output buffer, which
// goes to the device whenever it holds about 1 MB. A failed write throws.
class ZapisExportu {
public:
    ZapisExportu(TypExportu typ, Oddelovac oddelovac, const QStringList& titulky, QIODevice& cil);
    ZapisExportu(const ZapisExportu&) = delete;
    ZapisExportu& operator=(const ZapisExportu&) = delete;

    void bunka(QStringView hodnota);
    void konecRadku();
    void dokoncit();
    int pocet() const { return m_pocet; }

private:
    void zapsatText(QStringView s);        // CSV/TXT value or caption
    void zapsatXml(QStringView s);         // XML element text
    void zapsatZnacku(int sloupec, bool konec);
    // The buffer is written through a plain pointer: rezervovat() makes room
    // for the bytes a step may write, znak() then appends without checks.
    void rezervovat(qsizetype bajtu);
    void znak(char c) { m_buf[m_delka++] = c; }
    void pripojit(const char* text, qsizetype delka);
    void pripojit(const QByteArray& text) { pripojit(text.constData(), text.size()); }
    template <qsizetype N>
    void pripojit(const char (&text)[N]) { pripojit(text, N - 1); }
    void vyprazdnit();

    TypExportu m_typ;
    char m_oddelovac;
    QVector<QByteArray> m_znacky;           // XML element names, in Windows-1250
    int m_sloupcu;
    int m_sloupec = 0;
    int m_pocet = 0;
    QIODevice& m_cil;
    QByteArray m_buf;
    qsizetype m_delka = 0;   // bytes of m_buf in use
};

// One column of a file export: the result column it shows, the caption and
// the grid's width in pixels.
struct SloupecExportu {
    QString pole;
    QString titulek;
    int sirka = 100;
};

struct VysledekExportu {
    qint64 pocet = 0;
    bool preruseno = false;
};

// Runs the select on the transaction and writes its rows into soubor. prubeh,
// when given, is called with the number of rows written so far before the
// first row and then every few hundred rows; when it returns false the export
// stops, nothing remains on disk and the result says preruseno. An error
// (database, disk, the spreadsheet's row limit) throws with a Czech message
// after removing the partial file; the file under the user's name is then the
// one that was there before.
VysledekExportu ExportovatDoSouboru(fb::Transakce& tr, const QString& select, TypExportu typ, Oddelovac oddelovac,
                                    const QVector<SloupecExportu>& sloupce, const QString& soubor,
                                    const std::function<bool(qint64)>& prubeh = {});

// A value of the grid as the text formats write it: dates "dd.MM.yyyy",
// timestamps "dd.MM.yyyy hh:mm:ss", NUMERIC with all its places and ".",
// nothing for null.
QString TextHodnotyExportu(const QVariant& v);

// "Celkem exportováno %d záznamů"
QString TextExportu(qint64 pocet);

// The element name a caption gives in the XML export.
QString XmlZnacka(const QString& titulek);
