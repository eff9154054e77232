#pragma once
// Wine labels: the list "Oborové štítky (víno)" with its print panel and the
// label editor.

#include "data/Databaze.h"
#include "data/MemTable.h"
#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"
#include "reports/UzivatelskeSestavy.h"
#include "reports/engine/Sestava.h"
#include "labels/EEtiketa.h"
#include "labels/TiskStitku.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TDBCheckboxMy;
class TDBComboTextTarn;
class QPushButton;
class QTabWidget;
class TJvDBComboBoxTarn;
class TKDBEditTarn;
class TPanelTiskuStitku;

class TFoUzivStitkyEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoUzivStitkyEdit(QWidget* parent = nullptr);

    QTabWidget* Stranky = nullptr;
    // "Dnes": today's date in the system's short format into the bottling date.
    void Dnes();
    // "...": a template file of the USERS folder.
    void VybratSoubor();
    // The file-open dialog of "..."; tests replace it.
    std::function<QString(const QString& slozka)> volbaSouboru;
    // Enables the file or the database template controls by the source.
    void NastavitZdrojSablony();

    // Page "EU údaje": reads the label's EU data (a copy takes them as new).
    void NacistEu(const QVariant& idStitku, bool kopie);
    // "Vybrat…": a variety from the codebook "Odrůdy"; "×" clears it.
    void VybratOdrudu();
    void ZrusitOdrudu();
    // The computed energy, the sugar term offered and the nutrients, from
    // what the page holds now.
    void ObnovitVypocetEu();
    QLabel* LblEnergie = nullptr;          // "E (100 ml) = … kJ / … kcal" and how it was obtained
    QLabel* LblCukernatostNavrh = nullptr;

protected:
    // Refuses an EAN-13 with a wrong check digit (naming the right one) and a
    // template file outside the label templates' folder; a new label starts
    // without print counters.
    bool KontrolaZaznamu() override;
    void PoZobrazeni() override
    {
        NastavitZdrojSablony();
        ObnovitVypocetEu();
    }
    void NastavNovyZaznam() override;
    // The label and its EU data in one write transaction.
    bool ZapsatZaznam() override;
    // A copy saved as new takes its EU data along as new.
    void PripravitJakoNovy() override;

private:
    TKDBEditTarn* m_datumPlneni = nullptr;
    TKDBEditTarn* m_ean13 = nullptr;
    TKDBEditTarn* m_nazevSestava = nullptr;
    QPushButton* m_vyberSouboru = nullptr;
    TJvDBComboBoxTarn* m_zdroj = nullptr;
    TJvDBComboBoxTarn* m_typTiskarny = nullptr;
    TJvDBComboBoxTarn* m_sablonaDb = nullptr;
    // Page "EU údaje".
    VerzeEu m_verzeEu;
    QWidget* m_stranaEu = nullptr;
    TKDBEditTarn* m_obsahAlkohol = nullptr;
    TKDBEditTarn *m_euAlkohol = nullptr, *m_euCukr = nullptr, *m_euKyseliny = nullptr;
    TKDBEditTarn *m_euKj = nullptr, *m_euKcal = nullptr, *m_euAdresa = nullptr;
    TKDBEditTarn* m_euZiviny[6] = {};
    TJvDBComboBoxTarn *m_euKategorie = nullptr, *m_euDruh = nullptr;
    TDBComboTextTarn* m_euCukernatost = nullptr;
    TDBCheckboxMy* m_euRucne = nullptr;
    QLineEdit* m_odruda = nullptr;
};

class TFoUzivStitkyView : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoUzivStitkyView(QWidget* parent = nullptr);

    TPanelTiskuStitku* PanelTisku = nullptr;
    QComboBox* CbVystavce = nullptr;
    QCheckBox* ChbSkrytVzorove = nullptr;
    // Design mode: the template last opened in the designer to a file of its own.
    QPushButton* BtnUlozitJako = nullptr;

    // The last print's work table (one row per label).
    const MemTable& tabulkaTisku() const { return m_tabulka; }
    const rVystavceInfo& vystavce() const { return m_vystavce; }

    // Preview (the designer in design mode) and the direct print of the
    // focused label; false when nothing was run.
    bool Nahled();
    bool PrimyTisk();
    void NahledTisku() override { Nahled(); }

    // "Uložit jako" for the template last opened in the designer; the file
    // dialog is asked through volbaSouboru.
    bool UlozitSablonuJako();
    std::function<QString(const QString& slozka, const QString& navrh, const QString& filtry)> volbaSouboru;

    // "Vytvořit e-etiketu": the page of the focused label into the e-label
    // folder; "E-etikety vybraných": the pages of the labels marked "Uživ.
    // výběr". Without a folder set, the settings are asked first. The number
    // of pages written.
    int VytvoritEEtiketu();
    int VytvoritEEtiketyVybranych();
    // "Nastavení e-etiket": the folder and the web address it is uploaded to.
    bool NastaveniEEtiket();
    // The settings dialog; tests replace it (false: cancelled).
    std::function<bool(NastaveniEEtikety& n)> dialogNastaveniEEtiket;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    void NacistZaznamDoEditoru() override;

private:
    bool tisk(bool primy);
    int vytvoritEEtikety(const QVariantList& idStitku);
    void poZmeneZaznamu();
    void naplnitVystavce();
    void zvolitVystavce(int index, bool zUzivatele);
    void skrytVzorove(bool skryt);

    MemTable m_tabulka;
    rVystavceInfo m_vystavce;
    std::unique_ptr<sestavy::Sestava> m_sestava;   // the report of the last print
    rUserReportUdaje m_udaje;
    QVariant m_posledniId;
    SablonaStitku m_sablona;   // where the template of the last print came from
};

// The main window's maker for "Oborové štítky (víno)".
QWidget* VytvoritUzivStitkyView(QWidget* rodic, const QString& modul);
