#pragma once
// The head-and-rows editor: a record editor whose memory record is a
// document's head and which holds a second memory table for its rows (an
// invoice, a vineyard, a preprint set). The concrete editor lays out its head
// and calls vytvoritStranuRadku once for the rows page; everything about the
// rows that is not the document's own comes from here:
//
//   - the rows grid (GridRadky) bound to the memory rows (Radky) through an
//     editable model (ModelRadky): Enter and Tab move over the editable
//     columns only, the wheel moves one row, a value a field refuses is
//     reported and the row keeps its old value;
//   - Insert (ActInsertNewRadek) and the navigator's "Nový" append a row and
//     focus its first editable column; "Smaž" asks "Odstranit vybraný záznam ?"
//     and deletes the current row; CISLO_RADEK is renumbered 1, 2, 3, ...;
//   - the footer under the grid's columns (sums, the number of rows, texts),
//     recomputed whenever the rows change;
//   - row tracking: while SledovatZmenuVDataRows is on, every change of the
//     rows puts the head into edit;
//   - each showing reads the rows of the head (SqlRadku) and puts the focus
//     in the head's first field (a new record) or in the grid;
//   - the discard question on closing counts changed rows as well as a
//     changed head;
//   - "Uložit": the edit right and the common columns (KontrolaPredUlozenim),
//     the module's checks (KontrolaZaznamu), then head and rows in one write
//     transaction (UlozitDoklad, by default UlozitDokladSRadky of
//     framework/DokladSRadky.h: the rows are replaced as a whole). A database
//     error is rolled back, shown as "<GDS code> <message>" (a refusal
//     because of another workstation in its own words), written to the event
//     log, and the editor stays open with the user's head and rows.
//
// A concrete editor:
//
//   class TFoNecoEdit : public TFoBasedMemEditRadky {
//   public:
//       TFoNecoEdit(QWidget* p) : TFoBasedMemEditRadky(p, "FoNecoEdit", "NECO_HEAD", "NECO_ROWS") {
//           auto* l = new QVBoxLayout(plocha());
//           ... head controls, svazat(...) ...
//           auto* tabs = new QTabWidget(plocha()); l->addWidget(tabs, 1);
//           vytvoritStranuRadku(tabs, "TabRadky", "Řádky", {sloupce...}, "PRVNI_POLE",
//                               {{"POLE", SoucetPaty::Druh::Soucet, "### ###"}});
//           pridatNapovedu(QStringLiteral("Vložení nového řádku  lze klávesou  Insert"));
//           dokoncitVytvoreni();
//       }
//   protected:
//       QString SqlRadku() const override { return "SELECT * FROM VIEW_NECO_ROWS WHERE ID_HEAD=:ID_HEAD ..."; }
//       bool KontrolaZaznamu() override { return true; }
//   };

#include "BasedMemEdit.h"
#include "BasedViewer.h"
#include "OvladaceTarn.h"
#include "framework/DokladSRadky.h"
#include "framework/ModelPametoveTabulky.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <functional>

class QHBoxLayout;
class QLabel;
class QTabWidget;

// The rows grid of a document: Enter moves to the next cell like Tab, both
// stepping over the columns that cannot be edited; Ctrl+Enter (on release)
// asks for the row's pick (vyberKarty: the goods of an invoice row), the
// wheel moves one row.
class MrizkaRadkuDokladu : public MrizkaSeznamu {
    Q_OBJECT
public:
    explicit MrizkaRadkuDokladu(QWidget* parent) : MrizkaSeznamu(parent) { prazdnyText.clear(); }

    // Posts what the open cell editor holds and closes it.
    void potvrditEditaci();
    // Closes the open cell editor; the row keeps its value.
    void zrusitEditaci();

signals:
    void vyberKarty();

protected:
    QModelIndex moveCursor(CursorAction akce, Qt::KeyboardModifiers modifikatory) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};

// The cell editors of the rows grid: Enter posts and moves on, Ctrl+Enter
// posts and leaves the pick to the grid. A column may carry a "..." button
// (sloupecTlacitka, -1 for none) that runs `vyber` with the row.
class DelegatRadkuDokladu : public QStyledItemDelegate {
public:
    DelegatRadkuDokladu(MrizkaRadkuDokladu* grid, int sloupecTlacitka = -1, std::function<void(int)> vyber = {});

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    bool editorEvent(QEvent* e, QAbstractItemModel* m, const QStyleOptionViewItem& o, const QModelIndex& i) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    static QRect tlacitko(const QRect& bunka);
    MrizkaRadkuDokladu* m_grid;
    int m_sloupecTlacitka;
    std::function<void(int)> m_vyber;
};

// The footer under a rows grid: one cell under each column that has a
// SoucetPaty, following the columns' widths and the horizontal scroll. Each
// cell is a QLabel named "LblPata_<field>".
class PataRadku : public QWidget {
    Q_OBJECT
public:
    PataRadku(MrizkaRadkuDokladu* grid, ModelPametoveTabulky* model, const QVector<SoucetPaty>& bunky, QWidget* parent);
    // Recomputes every cell from the model's rows.
    void obnovit();
    // The cell under the column of `pole`, nullptr when it has none.
    QLabel* bunka(const QString& pole) const;
    const QVector<SoucetPaty>& definice() const { return m_definice; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void rozmistit();
    MrizkaRadkuDokladu* m_grid;
    ModelPametoveTabulky* m_model;
    QVector<SoucetPaty> m_definice;
    QVector<QLabel*> m_bunky;
};

class TFoBasedMemEditRadky : public TFoBasedMemEdit {
    Q_OBJECT
public:
    // tabulkaHlavicky / tabulkaRadku: the tables of head and rows (their
    // catalogue entries give the fields of BaseMemTaEdit and Radky).
    TFoBasedMemEditRadky(QWidget* parent, const QString& jmenoOkna, const QString& tabulkaHlavicky,
                         const QString& tabulkaRadku);

    // The rows (memory table) and their grid, built by vytvoritStranuRadku.
    MemTable Radky;
    ModelPametoveTabulky* ModelRadky = nullptr;
    MrizkaRadkuDokladu* GridRadky = nullptr;
    TDBNavigatorTarn* NavigatorRadky = nullptr;
    PataRadku* PataRadkuGridu = nullptr;
    // The tabs that hold the rows page (the rows page is made current at
    // each showing and by Insert).
    QTabWidget* PageRadky = nullptr;
    QAction* ActInsertNewRadek = nullptr;
    // Row tracking: on, every change of the rows puts the head into edit.
    bool SledovatZmenuVDataRows = true;

    const QString& tabulkaRadku() const { return m_tabulkaRadku; }

    // Commands (tests drive them directly).
    // Appends a row, focuses the grid at the new row's first editable column.
    virtual void InsertNewRadek();
    // Asks "Odstranit vybraný záznam ?" and deletes the grid's current row.
    virtual void SmazatRadek();
    // The head's rows from the database (SqlRadku); done at each showing.
    void NacistRadky();
    // The footer's text under the column of `pole` (empty when it has none).
    QString textPaty(const QString& pole) const;
    // The head or the rows changed since the showing (what a cell still
    // holds is posted first).
    bool ZaznamZmenen() override;

protected:
    // Builds the rows page as a tab of `tabs`: the bar above the grid (the
    // navigator "Nový", "Smaž", "Oprav", "Ulož", "Storno"; then what the
    // editor adds through listaRadku/pridatNapovedu), the grid over the
    // columns `sloupce` (no sorting, appending allowed), and the footer
    // `pata` (none when empty). `poleNovehoRadku`: the column a new row is
    // entered at. Returns the page.
    QWidget* vytvoritStranuRadku(QTabWidget* tabs, const QString& jmenoStrany, const QString& titulek,
                                 const QVector<ModelPametoveTabulky::Sloupec>& sloupce, const QString& poleNovehoRadku,
                                 const QVector<SoucetPaty>& pata);
    // The bar above the grid, for the editor's own hints and buttons.
    QHBoxLayout* listaRadku() const { return m_lista; }
    // A navy hint label at the end of the bar ("Vložení nového řádku  lze klávesou  Insert").
    QLabel* pridatNapovedu(const QString& text);
    // The field a new row is entered at.
    const QString& poleNovehoRadku() const { return m_poleNovehoRadku; }

    // The statement of the head's rows, with the parameter :ID_HEAD.
    virtual QString SqlRadku() const = 0;
    // Head and rows in one transaction; throws the database's error. The
    // default is UlozitDokladSRadky over the two tables.
    virtual void UlozitDoklad();
    // The rows changed (an edit, a new or deleted row): the footer is
    // recomputed and, with row tracking on, the head goes into edit.
    void radkyZmeneny();
    void obnovitPatu();
    // A new empty row at the end with its CISLO_RADEK; its index.
    int pridatRadekNaKonec();

    void PoZobrazeni() override;
    void ZapamatovatStav() override;
    // The open cell is posted, the edit right, the common columns. A new
    // head takes its key inside the save.
    bool KontrolaPredUlozenim() override;
    // The rows become new rows with the head.
    void PripravitJakoNovy() override;
    bool ZapsatZaznam() override;

private:
    QString m_tabulkaRadku;
    QString m_poleNovehoRadku;
    QWidget* m_stranaRadku = nullptr;
    QHBoxLayout* m_lista = nullptr;
    QVector<QVector<QVariant>> m_stavRadku;
};
