#pragma once
// The main window: the menu of every module, the navigation bar, the
// information panel with the two local pages, the status bar, the start-up
// (run 500 ms after the window is first shown) and the orderly close.

#include "app/Start.h"

#include <QMainWindow>
#include <QPointer>
#include <QVector>

class QAction;
class QLabel;
class QMenu;
class QTextBrowser;
class QTimer;
class TDM1;
class TFoNonModalMessage;
class TFoInsertSysCiselniky;

// A module window maker: creates the module's list window for the module code.
using TvurceOknaModulu = QWidget* (*)(QWidget* rodic, const QString& modul);

class TFoMain : public QMainWindow, public RozhraniStartu {
    Q_OBJECT
public:
    explicit TFoMain(TDM1& dm, QWidget* parent = nullptr);
    ~TFoMain() override;

    // Window state.
    bool FirstRunning = false;
    bool SpojeniSDatabaziJeOK = false;
    bool UzivatelNeniPrihlasen = true;
    bool PokracovatVActivate = false;
    bool AplikaceJeVProcesuUkonceni = false;
    short WebSpojeniOK = -1;

    QAction* akce(const QString& objectName) const;
    QString textPanelu(int panel) const;
    VysledekStartu vysledekStartu() const { return m_vysledek; }
    // The login used by the start-up; tests replace the dialog.
    void nastavPrihlaseni(std::function<short(T_UserInfo&)> prihlaseni) { m_prihlaseni = std::move(prihlaseni); }
    // Tests: what stands in for the window asking for a new password after a
    // login with the shipped one.
    void nastavZmenuHesla(std::function<void()> zmena) { m_zmenaHesla = std::move(zmena); }

    // RozhraniStartu
    short prihlasit(T_UserInfo& uzivatel) override;
    void nastavPanel(int panel, const QString& text) override;
    bool otevritPrevod(short soucasna, short pozadovana) override;
    void zacatekPlneni() override;
    void prubehPlneni(int pozice, int maximum) override;
    void konecPlneni() override;
    void otevritIdentituFirmy() override;
    void zmenitVychoziHeslo() override;
    void spustitKontroluVerze(const QString& databaze, const QString& velikostMB) override;
    QString jmenoOkna() const override { return objectName(); }
    QString titulekOkna() const override { return windowTitle(); }

    // The status bar panel with the age of the last backup.
    static constexpr int kPanelZalohy = 9;

    // Runs the close sequence (as closing the window does).
    void UkoncitAplikaci();

signals:
    void startDokoncen();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void vytvoritAkce();
    void vytvoritMenu();
    void vytvoritNavigaci();
    void vytvoritStred();
    void vytvoritStavovyRadek();
    void pouzitProfilMenu();
    void timerFirstRun();
    void otevritModul(const QString& modul, TvurceOknaModulu tvurce);
    void plneniCiselniku();
    void resetMistnichNastaveni();
    void vynucenyPrevod();
    void zvlastniPozadavek();
    void zalohovaniDat();
    void obnovaDat();
    void technickaPodpora();
    void aktualizaceZWebu();
    void overitZalohu();
    // The age of the last backup on the status bar (red when too old).
    void obnovitStavZalohy();
    void zavriOstatniOkna();

    TDM1& m_dm;
    TNastaveniStitku m_stitky;
    VysledekStartu m_vysledek = VysledekStartu::Pracovat;
    std::function<short(T_UserInfo&)> m_prihlaseni;
    std::function<void()> m_zmenaHesla;
    QVector<QLabel*> m_panely;
    QMenu* m_menuNastroje = nullptr;
    QTimer* m_timerFirstRun = nullptr;
    QTimer* m_timerClose = nullptr;
    QTextBrowser* m_html1 = nullptr;
    QTextBrowser* m_html2 = nullptr;
    QPointer<TFoInsertSysCiselniky> m_plneni;
    QWidget* m_navigace = nullptr;
    QString m_webParam01;   // the web version file's first free parameter, kept while the program runs
};
