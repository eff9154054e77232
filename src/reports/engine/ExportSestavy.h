#pragma once
// Export of a laid-out report into office files. The pages the preview shows
// are the source: spreadsheets (XLSX, ODS) and text documents (ODT, DOCX) get
// the report as a table, one row per printed line of a band (a data band's
// row is one row), its cells in columns by where the texts stand on the page;
// a text that is one number or date is written as that number or date with
// the template's display format turned into the spreadsheet's. HTML is the
// pages themselves, each text, line and frame where it is printed, pictures
// and barcodes inline; PDF is the printed pages; CSV the table's texts as the
// list export writes them (Windows-1250, ";").
//
// The file is replaced when it exists: asking first is the save dialog's job.
// A file that cannot be written throws ChybaSablony and leaves no part behind.

#include "reports/engine/Rozvrzeni.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace sestavy {

enum class FormatExportu { Pdf, Xlsx, Ods, Odt, Docx, Html, Csv };

struct InfoFormatu {
    FormatExportu format;
    QString pripona;     // "xlsx"
    QString nazev;       // "Excel (XLSX)", shown in the export menu
};
const QVector<InfoFormatu>& FormatyExportu();
const InfoFormatu& InfoExportu(FormatExportu format);
std::optional<FormatExportu> FormatPodlePripony(const QString& pripona);

// The report as a table.
struct BunkaTabulky {
    QString text;            // as printed
    QVariant hodnota;        // a number or a date, else invalid
    QString format;          // the template's display format of the value
    bool tucne = false;
    bool vpravo = false;
};
struct RadekTabulky {
    int stranka = 0;                 // 0-based
    TypPasu typ = TypPasu::MasterData;
    QVector<BunkaTabulky> bunky;     // by column; an empty text is an empty cell
};
struct SloupceTabulky {
    QVector<double> x;               // left edges, millimetres
    QVector<double> sirky;           // widths, millimetres
    int sloupec(double xMm) const;
};
// The columns from where the texts of every page stand.
SloupceTabulky SloupceSestavy(const Vystup& vystup);
// The rows of one page: a page header only on the first page, a page footer
// only on the last (page numbers are no data).
QVector<RadekTabulky> RadkyStranky(const Vystup& vystup, int stranka, const SloupceTabulky& sloupce);

// A template's number mask ("### ##0.00", "### ##0.00 Kč;-### ##0.00 Kč") or
// date mask ("dd.mm.yyyy") as a spreadsheet format code for the value.
QByteArray FormatTabulky(const QString& maska, const QVariant& hodnota);

void Exportovat(const Vystup& vystup, FormatExportu format, const QString& cesta);

} // namespace sestavy
