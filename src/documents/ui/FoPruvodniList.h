#pragma once
// The accompanying document of a wine shipment ("Průvodní list"): the list and
// the editor whose fields follow the numbered boxes of the printed form.

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

class TDBCheckboxMy;
class TDBEditDateTarn;
class TDBMemoTarn;
class TKDBEditTarn;

// Report printed by the list's one-record print, and the group of "Výběr náhledu".
inline constexpr int kReportPruvodniList = 71;
inline constexpr int kSkupinaPruvodniList = 7;

class TFoPruvodniListEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoPruvodniListEdit(QWidget* parent = nullptr);

    TKDBEditTarn* EdInterniOznaceni = nullptr;
    TDBMemoTarn* MemOdesilatel = nullptr;             // 1
    TKDBEditTarn* EdPoradoveCislo = nullptr;          // 2
    TDBMemoTarn* MemUradZemeUrceni = nullptr;         // 3
    TKDBEditTarn* EdPrijemceDic = nullptr;            // 4
    TDBMemoTarn* MemPrijemceJmeno = nullptr;          // 4
    TDBMemoTarn* MemDopravceNazev = nullptr;          // 5
    TKDBEditTarn* EdDopravceVozidlo = nullptr;        // 5
    TKDBEditTarn* EdJednaciCislo = nullptr;           // 6
    TDBEditDateTarn* EdDatumProhlaseni = nullptr;     // 6
    TDBMemoTarn* MemMistoDodani = nullptr;            // 7
    TDBMemoTarn* MemPopisVyrobku = nullptr;           // 8
    TDBMemoTarn* MemKodyKn = nullptr;                 // 9
    TKDBEditTarn* EdMnozstvi = nullptr;               // 10
    TKDBEditTarn* EdHrubaHmotnost = nullptr;          // 11
    TKDBEditTarn* EdCistaHmotnost = nullptr;          // 12
    TKDBEditTarn* EdFakturCena = nullptr;             // 13
    TDBMemoTarn* MemOsvedceni = nullptr;              // 14
    TDBCheckboxMy* ChbPoslat3Vytisk = nullptr;        // 15
    TDBMemoTarn* MemPodnikPodepsaneho = nullptr;      // 15
    TKDBEditTarn* EdJmenoPodepsaneho = nullptr;       // 15
    TKDBEditTarn* EdMisto = nullptr;                  // 15
    TDBEditDateTarn* EdDatum = nullptr;               // 15

protected:
    bool KontrolaZaznamu() override { return true; }
};

class TFoPruvodniListView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoPruvodniListView(QWidget* parent = nullptr);

public slots:
    void Novy() override;
    void NahledTisku() override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    // New follows the lock of the focused document.
    void PoZmeneDat() override;

private:
    bool novyPovolen() const;
};

// The main window's maker for the command "Průvodni list".
QWidget* VytvoritPruvodniListView(QWidget* rodic, const QString& modul);
