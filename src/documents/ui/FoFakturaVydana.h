#pragma once
// Issued invoices: the list with the focused invoice's rows below it, and the
// invoice editor (head pages, customer and final recipient, the rows grid and
// the row detail).

#include "data/Databaze.h"
#include "framework/ModelPametoveTabulky.h"
#include "framework/ui/BasedMemEditRadky.h"
#include "framework/ui/BasedViewerDuo.h"
#include "framework/ui/OvladaceTarn.h"

#include <QKeyEvent>

#include <functional>

class QLabel;
class QTabWidget;

// The invoice editor "Editace faktury".
class TFoFakturaVydanaEdit : public TFoBasedMemEditRadky {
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
    // The rows (grid, model and memory rows come with the head-and-rows
    // editor); the footer's sum of CENA_RADEK.
    QLabel* LblSoucetRadku = nullptr;
    TKDBEditTarn* EdRadekA = nullptr;
    TDBComboTextTarn* CbRadekB = nullptr;
    TKDBEditTarn* EdRadekC = nullptr;
    TDBMemoTarn* MemoPopisZbozi = nullptr;
    TKDBEditTarn* EdSlevaDetail = nullptr;
    TKDBEditTarn* EdMnozstviDetail = nullptr;
    QTabWidget* PageHlavicka = nullptr;
    QTabWidget* PageAdresy = nullptr;
    QAction* ActDoplnitSklKmenPol = nullptr;
    // "Nová karta zboží…": a wine not yet in the goods codebook, made in the
    // goods editor and put into the current row.
    QAction* ActNovaKartaZbozi = nullptr;

    short PocetDnuSplatnost = 0;
    bool ZapnutaReverseCharge = false;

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
    void InsertNewRadek() override;
    void HledatPodleKodu(int radek, const QString& kod);
    void PrepnoutReverseCharge(bool zapnuto);
    void PrepocitatRadekGridu(int radek);
    // The internal focus request: 1 focuses "Množství", 2 "Cena Mj".
    void PozadavekFokusu(int parametr);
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
    bool KontrolaZaznamu() override;
    bool ZapsatZaznam() override;
    QString SqlRadku() const override;
    // The invoice's save: zero discounts as null, the totals recomputed.
    void UlozitDoklad() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void customEvent(QEvent* e) override;

private:
    void vytvoritHlavicku(QWidget* rodic);
    void vytvoritAdresy(QWidget* rodic);
    void vytvoritRadky(QWidget* rodic);
    void vyplnitRadekZKarty(int radek, const TInfoCZbozi& karta);
    void kartaDoRadku(const std::function<bool(TInfoCZbozi&)>& ziskat, bool naRadky);
    void naVstupuDoData(TDBEditDateTarn* pole);
    void zmenaDataVystaveni();
    void nacistDetail();
    void zapsatDetail(VazbaPole* pole);
    void obnovitOvladace(std::initializer_list<VazbaPole*> ovladace);
    QVector<VazbaPole*> m_detail;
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
