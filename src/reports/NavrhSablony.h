#pragma once
// The visual designer's logic over the template model: where the bands lie on
// the design page, the page painted by the engine from the model as written
// (expressions shown, not evaluated), snapping to a millimetre grid, aligning
// and distributing objects, label-sheet formats, and the document every
// change goes through as one undo step. No widgets here: the designer window
// (reports/ui/NavrharSablon) only turns mouse and keys into these calls.

#include "reports/engine/Rozvrzeni.h"

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QUndoStack>
#include <QVector>

#include <functional>
#include <memory>

namespace sestavy {

// ---- places and the design page ------------------------------------------------

// An object of the template: page, band and its index in the band.
struct MistoObjektu {
    int stranka = 0;
    int pas = -1;
    int objekt = -1;
    bool operator==(const MistoObjektu& o) const = default;
};
using VyberObjektu = QVector<MistoObjektu>;

// The design page of one template page, millimetres from the paper's top-left
// corner: the bands stacked from the top margin in the template's order, each
// as wide as it prints (a data band of a label sheet as one label), and the
// other labels of the sheet where the first one repeats.
struct RozvrhNavrhu {
    double sirka = 210, vyska = 297;     // the design page: the paper, taller when the bands need it
    QVector<QRectF> pasy;                // by band index
    QVector<QRectF> stitky;              // the sheet's other labels (the first is the data band)
    int pasStitku = -1;                  // the band that repeats on the sheet, -1 when none
    int pasNaPozici(double yMm) const;   // the band under a height, -1 when none
};
RozvrhNavrhu rozvrhnoutNavrh(const Stranka& stranka);

// Where an object lies on the design page.
QRectF obdelnikObjektu(const Stranka& stranka, const RozvrhNavrhu& rozvrh, const MistoObjektu& m);

// What the design page shows, laid out for the engine's painting: every object
// at its place with its text as written; barcodes from their data when it is
// plain, else from a sample of their kind; pictures from a plain path. Symbols
// and pictures are kept between calls.
class ObrazNavrhu {
public:
    // Only the objects whose rectangle meets `oblast` (millimetres; an empty
    // rectangle: all). Label-sheet repeats are added when `sOpakovanim`.
    StrankaVystupu stranka(const Stranka& stranka, const RozvrhNavrhu& rozvrh, const QRectF& oblast = {},
                           bool sOpakovanim = true);

private:
    std::shared_ptr<const SymbolKodu> kod(const Objekt& o);
    QImage obrazek(const Objekt& o);
    QHash<QString, std::shared_ptr<const SymbolKodu>> m_kody;
    QHash<QString, QImage> m_obrazky;
    QHash<QString, double> m_velikosti;   // shrinking texts: the size their text fits at
};

// ---- grid, alignment ---------------------------------------------------------

// A value on the grid (step in mm; 0 leaves it), kept to a hundredth of a millimetre.
double naMrizku(double hodnota, double krok);
// A value kept to a hundredth of a millimetre (what the designer stores).
double zaokrouhlitMm(double hodnota);

enum class Zarovnani { Vlevo, StredVodorovne, Vpravo, Nahoru, StredSvisle, Dolu, RozmistitVodorovne, RozmistitSvisle };
// Aligns the objects to the first of them (left edges, centres…), or spreads
// them with equal gaps between the outermost two (at least three objects).
void zarovnatObjekty(QVector<Objekt*> objekty, Zarovnani jak);

// ---- label sheets -------------------------------------------------------------

struct ArchStitku {
    QString nazev;                      // a ready-made format's name, empty for one's own
    double sirkaPapiru = 210, vyskaPapiru = 297;
    int sloupce = 1, radky = 1;
    double sirka = 0, vyska = 0;        // one label
    double okrajLevy = 0, okrajHorni = 0;
    double mezeraSloupcu = 0, mezeraRadku = 0;
    bool role = false;                  // a roll: one label per page
};
// The ready-made formats of common label sheets and a roll.
const QVector<ArchStitku>& formatyArchu();
// The sheet a page prints: its first data band is one label. Throws
// ChybaSablony when the page has no data band.
ArchStitku archStranky(const Stranka& stranka);
// Sets the page (paper, margins, columns, gaps) and its first data band's
// height so that it prints this sheet. Throws ChybaSablony naming what does
// not fit the paper.
void nastavitArch(Stranka& stranka, const ArchStitku& arch);

// ---- checks ----------------------------------------------------------------------

// Parses an object's text and its visibility again after a change (throws ChybaSablony).
void pripravitObjekt(Objekt& objekt);
// The same for a band's condition and visibility.
void pripravitPas(Pas& pas);
// The template through the writer and reader with the structure check: the
// form it is saved in. Throws ChybaSablony.
Sablona overitSablonu(const Sablona& sablona);
// A name no object of the page has yet, "Text1", "Text2"...
QString noveJmenoObjektu(const Stranka& stranka, const QString& zaklad);

// Copied objects as text (a template holding them) and back.
QByteArray kopieObjektu(const Sablona& sablona, const VyberObjektu& vyber);
QVector<Objekt> vlozeniObjektu(const QByteArray& kopie);

// ---- the document --------------------------------------------------------------

// The template being designed and its history. Every change is one step of
// the undo stack that also brings back the selection; typing into a property
// joins its steps.
class DokumentNavrhu : public QObject {
    Q_OBJECT
public:
    explicit DokumentNavrhu(Sablona sablona, QObject* rodic = nullptr);

    const Sablona& sablona() const { return m_sablona; }
    QUndoStack* historie() { return &m_historie; }
    bool zmeneno() const { return !m_historie.isClean(); }
    void oznacitUlozene() { m_historie.setClean(); }

    const VyberObjektu& vyber() const { return m_vyber; }
    void nastavitVyber(const VyberObjektu& vyber);
    const Objekt* objekt(const MistoObjektu& m) const;
    // The band the selection or the user works in (-1 none), on the current page.
    int vybranyPas() const { return m_pas; }
    void nastavitPas(int pas);
    int stranka() const { return m_stranka; }
    void nastavitStranku(int stranka);

    // One change as one step: `zmena` edits a copy of the template and may
    // set the selection after it; it throws ChybaSablony to refuse (nothing
    // changes). `slouceni` > 0 joins with the previous step of the same number.
    using Zmena = std::function<void(Sablona& sablona, VyberObjektu& vyber)>;
    void zmenit(const QString& popis, const Zmena& zmena, int slouceni = -1);

    // The common changes.
    void posunout(const VyberObjektu& vyber, double dxMm, double dyMm, const QString& popis = QStringLiteral("Posun"));
    void nastavitObdelnik(const MistoObjektu& m, const QRectF& mm);
    MistoObjektu pridatObjekt(int pas, Objekt objekt);
    void smazat(const VyberObjektu& vyber);
    void vlozit(int pas, const QVector<Objekt>& objekty, double posunMm);
    void zarovnat(Zarovnani jak);
    // Objects whose middle lies on another band after a move go over to that
    // band at the same place of the page (joined with step `slouceni`).
    void prevestDoPasu(const RozvrhNavrhu& rozvrh, int slouceni);
    void pridatPas(TypPasu typ, int zaPas);
    void odebratPas(int pas);
    void presunoutPas(int pas, int smer);
    void nastavitVyskuPasu(int pas, double vyska);

signals:
    void zmenenaSablona();
    void zmenenVyber();

private:
    friend class PrikazNavrhu;
    void obnovit(const Sablona& sablona, const VyberObjektu& vyber, int pas);

    Sablona m_sablona;
    QUndoStack m_historie;
    VyberObjektu m_vyber;
    int m_stranka = 0;
    int m_pas = -1;
};

} // namespace sestavy
