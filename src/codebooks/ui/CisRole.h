#pragma once
// Roles: the list "Nastavení rolí a přístupových práv " and the role editor
// with the role's global rights and the tree of its module actions.

#include "codebooks/StromPrav.h"
#include "framework/ui/BasedMemEdit.h"
#include "framework/ui/BasedViewer.h"

class QGroupBox;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDBCheckboxMy;
class TKDBEditTarn;

class TFoPravaRoleHeadEdit : public TFoBasedMemEdit {
    Q_OBJECT
public:
    explicit TFoPravaRoleHeadEdit(QWidget* parent = nullptr);

    TKDBEditTarn* EdNazevRole = nullptr;
    TKDBEditTarn* EdPopisRole = nullptr;
    QTreeWidget* TreePrava = nullptr;
    QPushButton* BtnRozbalit = nullptr;
    QPushButton* BtnSbalit = nullptr;
    QPushButton* BtnOznacitVse = nullptr;
    QPushButton* BtnOdznacitVse = nullptr;
    QToolButton* BtnObnovitStrom = nullptr;
    QToolButton* BtnPrepocitat = nullptr;

    const StromPrav& strom() const { return m_strom; }

    void OznacitVse();
    void OdznacitVse();
    void ObnovitStrom();
    // Loads the tree of the edited role (an empty one for a new role).
    void NacistStrom();
    // Module check states and the marks of the changed actions.
    void PrepocitatModuly();
    // Ticked or cleared rights count as changes: closing asks first.
    bool ZaznamZmenen() override;

protected:
    bool KontrolaZaznamu() override { return true; }
    void PoZobrazeni() override;
    bool ZapsatZaznam() override;

private:
    void zmenaPolozky(QTreeWidgetItem* polozka, int sloupec);
    void vyznacitAkci(QTreeWidgetItem* polozka, int modul, int akce);
    void zacitUpravy();

    StromPrav m_strom;
    bool m_plneni = false;
};

class TFoRole2015View : public TFoBasedView {
    Q_OBJECT
public:
    explicit TFoRole2015View(QWidget* parent = nullptr);

public slots:
    void Novy() override;
    void Kopirovat() override;
    void Editovat() override;
    void done(int r) override;

protected:
    void NastavitSqlSeznamu() override;
    void VytvoritEditor() override;
    void closeEvent(QCloseEvent* e) override;

private:
    // After the editor was used, the current user's rights are loaded again
    // so that a change of the user's own role takes effect at once.
    void poZavreni();
    bool m_editorPouzit = false;
};

// The main window's maker for the command "Přístupová práva - role".
QWidget* VytvoritRoleView(QWidget* rodic, const QString& modul);
