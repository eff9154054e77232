#pragma once
// Issued invoices: the list with the focused invoice's rows below it, and the
// invoice editor (head pages, customer and final recipient, the rows grid and
// the row detail).

#include "data/Databaze.h"
#include "framework/ModelPametoveTabulky.h"
#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewerDuo.h"
#include "framework/ui/OvladaceTarn.h"

#include <QKeyEvent>

#include <functional>

class QLabel;
class QTabWidget;

// The rows grid of a document: Enter moves to the next cell like Tab, both
// stepping over the columns that cannot be edited; Ctrl+Enter (on release)
// asks for the goods pick, the wheel moves one row.
class MrizkaRadkuDokladu : public MrizkaSeznamu {
    Q_OBJECT
public:
    explicit MrizkaRadkuDokladu(QWidget* parent) : MrizkaSeznamu(parent) { prazdnyText.clear(); }

    // Posts what the open cell editor holds and closes it.
    void potvrditEditaci()
    {
        if (state() != EditingState) return;
        if (QWidget* ed = indexWidget(currentIndex())) {
            commitData(ed);
            closeEditor(ed, QAbstractItemDelegate::NoHint);
        }
    }
    void zrusitEditaci()
    {
        if (state() != EditingState) return;
        if (QWidget* ed = indexWidget(currentIndex())) closeEditor(ed, QAbstractItemDelegate::RevertModelCache);
    }

signals:
    void vyberKarty();

protected:
    QModelIndex moveCursor(CursorAction akce, Qt::KeyboardModifiers modifikatory) override
    {
        const QModelIndex i = MrizkaSeznamu::moveCursor(akce, modifikatory);
        auto* m = qobject_cast<ModelPametoveTabulky*>(model());
        if (!m || (akce != MoveNext && akce != MovePrevious) || !currentIndex().isValid()) return i;
        const QModelIndex dalsi = m->dalsiUpravitelna(currentIndex(), akce == MoveNext ? 1 : -1);
        return dalsi.isValid() ? dalsi : currentIndex();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && (e->modifiers() & Qt::ControlModifier)) {
            e->accept();   // acted on at release
            return;
        }
        if (enter) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            MrizkaSeznamu::keyPressEvent(&tab);
            return;
        }
        MrizkaSeznamu::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && (e->modifiers() & Qt::ControlModifier)) {
            emit vyberKarty();
            return;
        }
        MrizkaSeznamu::keyReleaseEvent(e);
    }
};


// The invoice editor "Editace faktury".
class TFoFakturaVydanaEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoFakturaVydanaEdit(QWidget* parent = nullptr);

    // Head, page "Základni údaje".
    TDBEditDateTarn* EdDatumVystaveni = nullptr;
    TDBEditDateTarn* EdDatumZP = nullptr;
    TDBEditDateTarn* EdDatumSplatnost = nullptr;
    TDBComboTextTarn* CbCisloFaktury = nullptr;
    TJvDBComboBoxTarn* CbPravidlo = nullptr;
    TKDBEditTarn* EdVarSymbol = nullptr;
    TDBComboTextTarn* CbZpusobUhrady = nullptr;
    TJvDBComboBoxTarn* CbBankovniUcet = nullptr;
    TKDBEditTarn* EdKonstSymbol = nullptr;
    TKDBEditTarn* EdJmenoPoridil = nullptr;
    TKDBEditTarn* EdObjednavka = nullptr;
    TKDBEditTarn* EdDodaciList = nullptr;
    TDBCheckboxMy* ChReverseCharge = nullptr;
    // Page "Údaje pro průvodní doklad".
    TDBMemoTarn* MemoPrepravce = nullptr;
    QPushButton* BtnVlastniPreprava = nullptr;
    QPushButton* BtnPrepravceOdberatel = nullptr;
    TDBEditDateTarn* EdDatumPrepravy = nullptr;
    TKDBEditTarn* EdRzVozidla = nullptr;
    TDBMemoTarn* MemoDoplnkoveUdaje = nullptr;
    // Page "Texty na dokladu".
    TDBMemoTarn* MemoTextZacatek = nullptr;
    TDBMemoTarn* MemoTextKonec = nullptr;
    TKDBEditTarn* EdInfoRadek1 = nullptr;
    TKDBEditTarn* EdInfoRadek2 = nullptr;
    TKDBEditTarn* EdInfoRadek3 = nullptr;
    // Pages "Odběratel" and "Konečný příjemce".
    TKDBEditTarn* EdOdberatelId = nullptr;
    TKDBEditTarn* EdOdberatelIc = nullptr;
    TKDBEditTarn* EdOdberatelDic = nullptr;
    TKDBEditTarn* EdOdberatelNazev = nullptr;
    TKDBEditTarn* EdOdberatelUlice = nullptr;
    TKDBEditTarn* EdOdberatelObec = nullptr;
    TKDBEditTarn* EdOdberatelPsc = nullptr;
    TKDBEditTarn* EdOdberatelEmail = nullptr;
    QPushButton* BtnVybratOdberatele = nullptr;
    QPushButton* BtnVymazatOdberatele = nullptr;
    TKDBEditTarn* EdPrijemceNazev = nullptr;
    TKDBEditTarn* EdPrijemceUlice = nullptr;
    TKDBEditTarn* EdPrijemceObec = nullptr;
    TKDBEditTarn* EdPrijemcePsc = nullptr;
    // The rows.
    MemTable Radky;
    ModelPametoveTabulky* ModelRadky = nullptr;
    MrizkaRadkuDokladu* GridRadky = nullptr;
    QLabel* LblSoucetRadku = nullptr;
    TDBNavigatorTarn* NavigatorRadky = nullptr;
    TKDBEditTarn* EdRadekA = nullptr;
    TDBComboTextTarn* CbRadekB = nullptr;
    TKDBEditTarn* EdRadekC = nullptr;
    TDBMemoTarn* MemoPopisZbozi = nullptr;
    TKDBEditTarn* EdSlevaDetail = nullptr;
    TKDBEditTarn* EdMnozstviDetail = nullptr;
    QTabWidget* PageHlavicka = nullptr;
    QTabWidget* PageAdresy = nullptr;
    QTabWidget* PageRadky = nullptr;
    QAction* ActDoplnitSklKmenPol = nullptr;
    QAction* ActInsertNewRadek = nullptr;
    // "Nová karta zboží…": a wine not yet in the goods codebook, made in the
    // goods editor and put into the current row.
    QAction* ActNovaKartaZbozi = nullptr;

    short PocetDnuSplatnost = 0;
    bool ZapnutaReverseCharge = false;
    bool SledovatZmenuVDataRows = true;

    // How goods and partners are chosen (the lists in pick mode); a test may
    // put its own choice here.
    std::function<bool(TInfoCZbozi& karta, const QString& podminka)> vyberZbozi;
    std::function<bool(TInfoAdresar& partner, int idPredvolby)> vyberPartnera;
    // How a new goods card is made (the goods editor).
    std::function<bool(TInfoCZbozi& karta)> novaKartaZbozi;

    // Commands (tests drive them directly).
    void PouzitPravidlo(bool sDotazem);
    void ZmenaPravidla();
    void VybratOdberatele();
    void VymazatOdberateleHlavicky();
    void VlastniPreprava();
    void PrepravceJeOdberatel();
    void DoplnitSklKmenPol();
    void VlozitNovouKartuZbozi();
    void InsertNewRadek();
    void SmazatRadek();
    void HledatPodleKodu(int radek, const QString& kod);
    void PrepnoutReverseCharge(bool zapnuto);
    void PrepocitatRadekGridu(int radek);
    // The internal focus request: 1 focuses "Množství", 2 "Cena Mj".
    void PozadavekFokusu(int parametr);
    // The rows from the database (each time the editor is shown).
    void NacistRadky();
    // Sum of CENA_RADEK as the footer shows it.
    QString textSouctu() const;
    // The head or the rows changed (what a cell or a row field still holds
    // is posted first).
    bool ZaznamZmenen() override;

protected:
    void PriVytvoreni() override;
    void NastavNovyZaznam() override;
    void PoZobrazeni() override;
    bool KontrolaPredUlozenim() override;
    // A new invoice's rows are new rows too.
    void PripravitJakoNovy() override;
    bool KontrolaZaznamu() override;
    bool ZapsatZaznam() override;
    void ZapamatovatStav() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void customEvent(QEvent* e) override;

private:
    void vytvoritHlavicku(QWidget* rodic);
    void vytvoritAdresy(QWidget* rodic);
    void vytvoritRadky(QWidget* rodic);
    void vyplnitRadekZKarty(int radek, const TInfoCZbozi& karta);
    int pridatRadekNaKonec();
    void kartaDoRadku(const std::function<bool(TInfoCZbozi&)>& ziskat, bool naRadky);
    void radkyZmeneny();
    void naVstupuDoData(TDBEditDateTarn* pole);
    void zmenaDataVystaveni();
    void nacistDetail();
    void zapsatDetail(VazbaPole* pole);
    void obnovitOvladace(std::initializer_list<VazbaPole*> ovladace);
    QVector<VazbaPole*> m_detail;
    QVector<QVector<QVariant>> m_stavRadku;
    bool m_zpracovavamKod = false;
};

// "Faktury vydané": invoices above, the focused invoice's rows below.
class TFoFakturaVydanaView : public TFoBasedViewDuo {
    Q_OBJECT
public:
    explicit TFoFakturaVydanaView(QWidget* parent = nullptr);

    // "Náhled tisku": the firm's default invoice form over the focused invoice;
    // "Výběr náhledu": the invoice forms of group 5 over the list's filter.
    void NahledTisku() override;
    void VyberNahledu() override;
    void TovarniSloupce() override;
    void Editovat() override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    void VytvoritEditorDetailu() override {}
    void PoSestaveniSloupcu() override;
};

// The main window's maker for the command "Vydané faktury".
QWidget* VytvoritFakturaVydanaView(QWidget* rodic, const QString& modul);
