#pragma once
// The template model: report attributes, variables, pages, bands and objects,
// read from and written to the template's XML text. Units are millimetres,
// font sizes points. docs/sablony.md describes the format for template writers.

#include "reports/engine/Vyraz.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

namespace sestavy {

struct Pismo {
    QString rodina = QStringLiteral("Arial");
    double velikost = 10;    // points
    bool tucne = false;
    bool kurziva = false;
    bool podtrzene = false;
};

enum class DruhObjektu { Text, Cara, Obdelnik, Obrazek, CarovyKod };
enum class TypKodu { Ean13, Gs1_128, Code128, Qr };
enum class VodorovneZarovnani { Vlevo, Stred, Vpravo, DoBloku };
enum class SvisleZarovnani { Nahore, Stred, Dole };

struct Objekt {
    DruhObjektu druh = DruhObjektu::Text;
    QString nazev;
    int radek = 0;                       // line of the template that defines it
    double x = 0, y = 0, sirka = 0, vyska = 0;
    QString obsah;                       // text, picture path or barcode data, with [expressions]
    QVector<CastTextu> casti;            // obsah parsed
    QString viditelnost;                 // expression; empty = always shown
    UzelPtr viditelnostVyraz;

    // text
    Pismo pismo;
    VodorovneZarovnani zarovnani = VodorovneZarovnani::Vlevo;
    SvisleZarovnani svisle = SvisleZarovnani::Nahore;
    bool zalamovat = true;
    bool roztahovat = false;             // grows the band by its text
    bool zmensit = false;                // the font shrinks until the text fits: never cut, never wrapped
    QString format;                      // display format of the values in the text
    QColor barvaTextu = Qt::black;
    // frame and fill (text and rectangle); a line uses tloustka and barvaCary
    bool ramLevy = false, ramHorni = false, ramPravy = false, ramDolni = false;
    double tloustka = 0.2;               // mm
    QColor barvaCary = Qt::black;
    QColor vypln;                        // invalid = no fill
    // picture
    bool zachovatPomer = true;
    // barcode
    TypKodu typKodu = TypKodu::Ean13;
    bool textKodu = true;                // human-readable text under a linear code

    bool maRamecek() const { return ramLevy || ramHorni || ramPravy || ramDolni; }
};

enum class TypPasu {
    ReportTitle, PageHeader, Header, GroupHeader, MasterData, DetailData,
    GroupFooter, Footer, PageFooter, ReportSummary
};
QString jmenoTypuPasu(TypPasu typ);

struct Pas {
    TypPasu typ = TypPasu::MasterData;
    QString nazev;
    int radek = 0;
    double vyska = 0;
    QString dataset;                      // MasterData, DetailData
    QString podminka;                     // GroupHeader: the expression grouped on
    UzelPtr podminkaVyraz;
    QString viditelnost;                  // expression; empty = always printed
    UzelPtr viditelnostVyraz;
    QString patri;                        // Header/Footer/GroupFooter: the data band it belongs to
    bool novaStranka = false;             // data band: each record starts a new page
    bool opakovat = false;                // Header/GroupHeader: repeated on every new page
    bool naPrvniStrance = true;           // PageHeader: also on the first page
    bool tiskPrazdneho = false;           // data band: its headers and footers print even without rows
    QVector<Objekt> objekty;
};

struct Stranka {
    int radek = 0;
    QString format = QStringLiteral("A4");   // A4, A5, A3, Letter or "vlastní" with sirka/vyska
    bool naSirku = false;
    double sirka = 210, vyska = 297;          // the paper as it lies (after orientation)
    double okrajLevy = 10, okrajHorni = 10, okrajPravy = 10, okrajDolni = 10;
    int sloupce = 1;                          // label sheets: data bands across the page
    double mezeraSloupcu = 0, mezeraRadku = 0;
    QVector<Pas> pasy;

    double sirkaTisku() const { return sirka - okrajLevy - okrajPravy; }
    double vyskaTisku() const { return vyska - okrajHorni - okrajDolni; }
    double sirkaSloupce() const { return (sirkaTisku() - (sloupce - 1) * mezeraSloupcu) / sloupce; }
};

struct PromennaSablony {
    QString jmeno;
    QString vyraz;
};
struct KategorieSablony {
    QString nazev;
    QVector<PromennaSablony> promenne;
};

struct Sablona {
    QString nazev;
    QVector<KategorieSablony> kategorie;   // variables the template defines
    QVector<Stranka> stranky;
};

// Reads a template. Throws ChybaSablony naming the line and the fault.
Sablona nacistSablonu(const QByteArray& xml);
// Writes a template; reading it back gives the same template.
QByteArray zapsatSablonu(const Sablona& sablona);

} // namespace sestavy
