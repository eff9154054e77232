#pragma once
// Base of every list window: a read-only grid over one database view with a
// quick-search box, filters built from cell values, the select duration on
// the status bar, and commands that add, copy, edit and delete a record
// through the list's record editor. A concrete list supplies the names, its
// editor and a few handlers.

#include "Basic.h"
#include "BasedMemEdit.h"
#include "framework/DefiniceSloupce.h"
#include "framework/SelectSeznamu.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QStringList>
#include <QTableView>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QVBoxLayout;
class ModelMrizky;

// The width a grid column needs to show its caption whole.
int SirkaTitulku(const QFontMetrics& pismo, const QString& titulek);

enum class TCisActionEnabled { AeAll, AeView, AeNone, AeEdit, AePrevzit, AeNewOnly, AeSave };

// The grid of a list: says "Údaje nejsou k dispozici" when it has no rows.
class MrizkaSeznamu : public QTableView {
    Q_OBJECT
public:
    explicit MrizkaSeznamu(QWidget* parent = nullptr);
    QString prazdnyText = QStringLiteral("Údaje nejsou k dispozici");

signals:
    void kolecko(int smer);   // +1 down, -1 up

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

class TFoBasedView : public TFoBasic {
    Q_OBJECT
public:
    TFoBasedView(QWidget* parent, const QString& jmenoOkna);
    ~TFoBasedView() override;

    // Creation steps that need the concrete list (names, select, columns,
    // position): call at the end of the concrete list's constructor.
    void inicializovat();

    QStringList SeznamPodminek;
    TFoBasedMemEdit* EditMemForm = nullptr;
    QString NameTableGridView, NameTableGridEdit, NameTableGridViewSub, NameTableGridEditSub;
    double T = 0;
    QString FormModulCodeNameView;
    TCisActionEnabled ActionEnabled = TCisActionEnabled::AeAll;
    rSQL_Dataset BaseSqlSet;
    int IdxSkupinaReportu = 0;   // the report group offered by "Výběr náhledu"

    ModelMrizky* BaseDataSet = nullptr;
    MrizkaSeznamu* ViewDataGridMain = nullptr;
    QString SqlSmazani;    // "EXECUTE PROCEDURE <table>_DEL :ID"

    // Composes and runs the select of a grid; keeps the current record.
    void GetNewSelectBase(ModelMrizky* InDataSet, rSQL_Dataset& SqlSet, short TypeFiltr);
    void NastavPodleActionEnabled(TCisActionEnabled V_ActionEnabled);
    bool PravoNovy();
    bool PravoSmazat();
    bool PravoTisk();
    bool PravoExport();
    // The condition the focused cell of the main grid gives.
    QString PodminkaAktualniBunky();
    // How the values of a column compare (text, number, date...).
    DruhHodnoty druhSloupce(const QString& pole) const;

    QAction* akce(const QString& jmeno) const;
    QString textPanelu(int i) const;
    QVariant aktualniHodnota(const QString& pole) const;   // of the current record of the main grid
    int aktualniRadek() const;
    void nastavSloupce(const RozlozeniSloupcu& sloupce);
    const RozlozeniSloupcu& sloupce() const { return m_sloupce; }

    // The commands (tests drive them directly).
    void ZapnoutFiltr();
    void NovyVyberSNegaci();
    void PridatVyber();
    void ZrusitVyber();
    void HledatEnter(const QString& text);
    void HledatPriPsani(const QString& text);
    void Prevzit();

public slots:
    virtual void Novy();
    virtual void Kopirovat();
    virtual void Editovat();
    virtual void Smazat();
    // "Výběr náhledu": the print right, then the report selection dialog for
    // IdxSkupinaReportu over the list's current filter.
    virtual void VyberNahledu();
    // "Náhled tisku": the one-record print of a list that has one (nothing here).
    virtual void NahledTisku() {}
    virtual void TovarniSloupce();
    void Sloupce();
    void ExportDat();
    void VypisPrav();
    void FieldGen();

protected:
    // What a concrete list supplies.
    virtual void NastavitSqlSeznamu() = 0;
    virtual void VytvoritEditor() = 0;
    virtual void NacistZaznamDoEditoru();
    virtual QString PoleNazvu() const { return QStringLiteral("ID"); }   // shown in the delete question
    virtual RozlozeniSloupcu TovarniRozlozeniSeznamu() const;
    // Runs whenever the main grid's columns were built (a detail grid takes
    // its factory columns here).
    virtual void PoSestaveniSloupcu() {}

    // The one-record print: the print right, then report idReport over the
    // current record (or "Není žádný záznam k tisku"). True when it printed.
    bool TiskZaznamu(int idReport);
    // The print of the whole list: the print right, then report idReport
    // over the list's current filter (or "Není žádný záznam k tisku" when the
    // list shows no record). True when it printed.
    bool TiskSeznamuPodleFiltru(int idReport);

    // Standard list statements for a view and a table.
    void NastavitZakladniSql(const QString& pohled, const QString& tabulka, const QString& orderByDefault);
    virtual void PoZmeneDat();   // the commands follow the data (a list may add its own rule)
    void obnovitPoEditaci();
    void otevritZnovuANajit(const QVariant& id);

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    QVBoxLayout* rozvrzeni() const { return m_rozvrzeni; }
    QWidget* GroupVrchniBox = nullptr;
    QStatusBar* StatusBarView = nullptr;
    QVector<QLabel*> m_panely;
    QComboBox* CBFiltrText = nullptr;
    QLabel* BehaviorFiltr = nullptr;
    QMenu* m_kontextMenu = nullptr;
    // Panel 1 shows the window's size; a master-detail list uses it for its detail counter.
    bool m_panelVelikosti = true;

private:
    void vytvoritAkce();
    void vytvoritOkno();
    void nastavitFiltrIndikator();
    void aktivovatFiltr(const QString& podminka);
    void ulozitStav();
    void obnovitPozici();
    void kliknutiNaBunku(const QModelIndex& i);

    QVBoxLayout* m_rozvrzeni = nullptr;
    QTimer* m_blikani = nullptr;
    RozlozeniSloupcu m_sloupce;
    bool m_stavUlozen = false;
    bool m_vSelectu = false;
};
