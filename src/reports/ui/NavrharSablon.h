#pragma once
// The visual template designer: the page with its bands painted by the
// engine, objects placed, moved and sized with the mouse and the keys on a
// millimetre grid, a property panel, the report's fields to drop, a preview
// over the report's data, and the template's text as a second tab. Every
// change goes through DokumentNavrhu (one undo step each); "Uložit" hands the
// template to the caller's save hook.

#include "reports/NavrhSablony.h"
#include "reports/engine/Sestava.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace sestavy {

class EditorSablony;

// The design page of the current template page.
class PlochaNavrhu : public QWidget {
    Q_OBJECT
public:
    enum class Nastroj { Zadny, Text, Cara, Obdelnik, Obrazek, Kod, Qr };

    PlochaNavrhu(DokumentNavrhu& dokument, QWidget* rodic = nullptr);

    void nastavitZoom(double zoom);   // 1 = 100 %
    double zoom() const { return m_zoom; }
    void nastavitMrizku(double krokMm, bool prichytit);
    double krokMrizky() const { return m_prichytit ? m_krok : 0; }
    // The next click on a band places an object of this kind there.
    void nastavitNastroj(Nastroj nastroj);
    Nastroj nastroj() const { return m_nastroj; }

    // Millimetres of the design page and pixels of this widget.
    QPointF naPx(const QPointF& mm) const;
    QRectF naPx(const QRectF& mm) const;
    QPointF naMm(const QPointF& px) const;
    const RozvrhNavrhu& rozvrh() const { return m_rozvrh; }
    // Where an object is drawn on this widget (pixels).
    QRectF obdelnikPx(const MistoObjektu& m) const;

    void kopirovat();
    void vyjmout();
    void vlozit();
    void smazat();
    // A field's expression dropped at a place: into the text object there,
    // else a new text object on the band.
    void vlozitVyraz(const QString& vyraz, const QPointF& mm);

    QSize sizeHint() const override;

signals:
    void nastrojPouzit();
    void hlaseni(const QString& text);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    enum class Tah { Zadny, Posun, Rozmer, Pas, Vyber };
    void prepocitat();
    void poZmene();
    const Stranka& stranka() const;
    // A point of a repeated label as the same point of the first label.
    QPointF naPrvniStitek(const QPointF& mm) const;
    MistoObjektu objektNa(const QPointF& mm) const;
    int uchytNa(const QPointF& px) const;
    int hranaPasuNa(const QPointF& px) const;
    QVector<QRectF> uchyty(const QRectF& px) const;
    void pridatNastrojem(const QPointF& mm);
    void posunoutKlavesou(double dx, double dy, bool rozmer);
    // Sets the dragged objects' rectangles (band millimetres) as one step of the drag.
    void nastavitTazene(const QVector<QRectF>& obdelniky, const QString& popis);
    QRegion oblastVyberu() const;

    DokumentNavrhu& m_dok;
    ObrazNavrhu m_obraz;
    RozvrhNavrhu m_rozvrh;
    double m_zoom = 1;
    double m_krok = 1;
    bool m_prichytit = true;
    Nastroj m_nastroj = Nastroj::Zadny;
    static constexpr int m_okraj = 16;

    Tah m_tah = Tah::Zadny;
    QPointF m_startMm, m_startPx;
    VyberObjektu m_tazene;
    QVector<QRectF> m_puvodni;
    int m_uchyt = -1;
    int m_tahPas = -1;
    double m_puvodniVyska = 0;
    int m_slouceni = 0;
    bool m_pohnuto = false;
    QRectF m_gumicka;
    QRegion m_castecne;   // the part a change of this widget's own repaints; empty: all
};

class NavrharSablon : public QDialog {
    Q_OBJECT
public:
    NavrharSablon(Sestava& sestava, SpoustecSestavy::UlozitSablonu ulozit, QWidget* rodic = nullptr);
    ~NavrharSablon() override;

    DokumentNavrhu& dokument() { return *m_dok; }
    PlochaNavrhu* plocha() const { return m_plocha; }

    // "Uložit": the template through the structure check to the caller's hook.
    bool ulozit();
    // Lays the template out over the report's data and shows the chosen page.
    void obnovitNahled();
    const Vystup& vystupNahledu() const { return m_vystup; }
    // The label sheet of the current page (with a data band); false with a message when it does not fit.
    bool nastavitArch(const ArchStitku& arch);

    // Closing with changes not saved asks whether to save them first; a save
    // that fails keeps the designer open.
    void reject() override;

private:
    void vytvoritListu();
    QWidget* vytvoritVlastnosti();
    QWidget* vytvoritPanelPasu();
    void nacistVlastnosti();
    void upravitObjekty(const QString& popis, int pole, const std::function<void(Objekt&)>& uprava);
    void upravitPas(const QString& popis, int pole, const std::function<void(Pas&)>& uprava);
    void nacistPole();
    void ukazatStranku();
    bool prevzitText();   // the text tab's changes into the design; false with the fault shown
    void otevritArch();
    void ukazat(const QString& text);

    Sestava& m_sestava;
    SpoustecSestavy::UlozitSablonu m_ulozit;
    DokumentNavrhu* m_dok;
    PlochaNavrhu* m_plocha;
    QTabWidget* m_karty;
    QPointer<EditorSablony> m_text;
    QString m_predanyText;   // the text the text tab was given
    QTreeWidget* m_pole;
    QStackedWidget* m_vlastnosti;
    QLabel* m_stav;
    QLabel* m_nahled;
    QLabel* m_chybaNahledu;
    QSpinBox* m_strana;
    QTimer* m_casovac;
    QComboBox* m_zoom;
    QComboBox* m_mrizka;
    QCheckBox* m_prichytit;
    Vystup m_vystup;
    bool m_nacitam = false;

    // object properties
    QWidget* m_panelObjektu = nullptr;   // made when first needed
    QWidget* m_panelPasu = nullptr;
    QFormLayout* m_formObjektu = nullptr;
    QLineEdit* m_nazev;
    QDoubleSpinBox *m_x, *m_y, *m_sirka, *m_vyska;
    QPlainTextEdit* m_obsah;
    QLineEdit* m_viditelnost;
    QFontComboBox* m_pismo;
    QDoubleSpinBox* m_velikost;
    QCheckBox *m_tucne, *m_kurziva, *m_podtrzene, *m_zalamovat, *m_roztahovat, *m_zmensit;
    QComboBox *m_zarovnani, *m_svisle, *m_typKodu;
    QLineEdit* m_format;
    QCheckBox *m_ramL, *m_ramH, *m_ramP, *m_ramD;
    QDoubleSpinBox* m_tloustka;
    QLineEdit *m_barvaTextu, *m_barvaCary, *m_vypln;
    QCheckBox *m_textKodu, *m_pomer;
    // band properties
    QLineEdit* m_pasNazev;
    QLabel* m_pasTyp;
    QDoubleSpinBox* m_pasVyska;
    QComboBox* m_pasDataset;
    QLineEdit *m_pasPodminka, *m_pasViditelnost, *m_pasPatri;
    QCheckBox *m_pasNovaStrana, *m_pasOpakovat, *m_pasPrvni, *m_pasPrazdny;
};

} // namespace sestavy
