#pragma once
// Preprint sets of accompanying documents ("Průvodní doklady - předtisk
// prázdných formulářů"): the sets above and the focused set's product rows
// below, the set and row editors, closing, reopening and the copy of a whole set.

#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedMemEditRadky.h"
#include "framework/ui/BasedViewerDuo.h"

#include <functional>

class QPushButton;
class TDBCheckboxMy;
class TDBEditDateTarn;
class TDBMemoTarn;
class TJvDBComboBoxTarn;
class TKDBEditTarn;

inline constexpr int kReportPredtisk = 301;
inline constexpr int kSkupinaPredtisk = 2;

// The editor of a set: its head above and its product rows in a grid below
// (the framework's head-and-rows editor); head and rows are saved together.
class TFoPruvodkaPredtiskEdit : public TFoBasedMemEditRadky {
    Q_OBJECT
public:
    explicit TFoPruvodkaPredtiskEdit(QWidget* parent = nullptr);

    TKDBEditTarn* EdNazevSada = nullptr;
    TKDBEditTarn* EdPrefixRefCislo = nullptr;
    QPushButton* BtnVytvorPrefix = nullptr;
    TKDBEditTarn* EdReferencniCislo = nullptr;
    TKDBEditTarn* EdCisloPruvodka = nullptr;
    TDBEditDateTarn* EdDatumPlatnostOd = nullptr;
    TDBMemoTarn* MemSeznamKn = nullptr;
    TDBMemoTarn* MemSeznamSpz = nullptr;
    TDBMemoTarn* MemPoznamka = nullptr;
    QAction* ActVytvorPrefix = nullptr;

    // "Vytvoř prefix": the reference-number prefix from the date the set is
    // valid from (today while it has none).
    void VytvorPrefix();

protected:
    QString SqlRadku() const override;
    bool KontrolaZaznamu() override { return true; }
    bool KontrolaPredUlozenim() override;
    void NastavNovyZaznam() override;
};

// The editor of a product row of a set.
class TFoPruvodkaPredtiskRowsEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoPruvodkaPredtiskRowsEdit(QWidget* parent = nullptr);

    TJvDBComboBoxTarn* CbTypBaleni = nullptr;
    TDBCheckboxMy* ChbVstupPruvodka = nullptr;
    TKDBEditTarn* EdRadekA = nullptr;
    TKDBEditTarn* EdRadekB = nullptr;
    TKDBEditTarn* EdRadekC = nullptr;
    TKDBEditTarn* EdNazevVyrobek = nullptr;
    TKDBEditTarn* EdKodMj = nullptr;
    TKDBEditTarn* EdPocetMj = nullptr;
    TKDBEditTarn* EdCenaMj = nullptr;
    TKDBEditTarn* EdObsahAlkohol = nullptr;
    TKDBEditTarn* EdOznaceniSarze = nullptr;
    TKDBEditTarn* EdEan13 = nullptr;
    TKDBEditTarn* EdUserText1 = nullptr;
    TKDBEditTarn* EdPoznamkaRadek = nullptr;
    TKDBEditTarn* EdPoradi = nullptr;

    // The set's version when the row was opened (set by the list): a row is
    // saved as a change of its set (UlozitRadekPredtisku).
    VerzeZaznamu VerzeSady;

protected:
    bool KontrolaZaznamu() override { return true; }
    bool KontrolaPredUlozenim() override;
    bool ZapsatZaznam() override;
    void NastavNovyZaznam() override;
    void PriVytvoreni() override;
};

class TFoPruvodniDokladPredtiskView : public TFoBasedViewDuo {
    Q_OBJECT
public:
    explicit TFoPruvodniDokladPredtiskView(QWidget* parent = nullptr);

    // The focused set is closed.
    bool Uzavreno() const;

public slots:
    void Kopirovat() override;
    void Editovat() override;
    void Smazat() override;
    void NovySub() override;
    void KopirovatSub() override;
    void EditovatSub() override;
    void SmazatSub() override;
    void NahledTisku() override;
    void TovarniSloupce() override;
    // "Uzavřit doklad", "Otevřít uzavřený doklad", "Zkopírovat celou průvodku".
    void UzavritDoklad();
    void OtevritDoklad();
    void ZkopirovatCelouPruvodku();

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    void VytvoritEditorDetailu() override;
    void PoZmeneDat() override;
    void PoZmeneDetailu() override;

private:
    void podleUzavreni();
    void sVerziSady(const std::function<void()>& upravaRadku);
    void zmenitUzavreni(const QVariant& id, bool uzavrit);
};

// The main window's maker for the command "Předtisky průvodních dokladů".
QWidget* VytvoritPruvodniDokladPredtiskView(QWidget* rodic, const QString& modul);
