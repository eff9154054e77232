#include "BasedMemEdit.h"

#include "OvladaceTarn.h"
#include "app/DM1.h"
#include "app/Dialogs.h"
#include "app/Verze.h"
#include "data/Databaze.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

TFoBasedMemEdit::TFoBasedMemEdit(QWidget* parent, const QString& jmenoOkna, const QString& tabulka)
    : TFoBasic(parent), BaseMemTaEdit(MemTable::proTabulku(tabulka)), m_tabulka(tabulka)
{
    setObjectName(jmenoOkna);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* lista = new QToolBar(this);
    lista->setObjectName(QStringLiteral("ToolBarEdit"));
    lista->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto akce = [&](const char* jmeno, const QString& text) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(jmeno));
        return a;
    };
    ActCancelAndClose = akce("ActCancelAndClose", QStringLiteral("Zavřít"));
    ActDataSetPost = akce("ActDataSetPost", QStringLiteral("Uložit"));
    ActDataSetPost->setToolTip(QStringLiteral("Post"));
    ActZapsatUkol = akce("ActZapsatUkol", QStringLiteral("Zapsat úkol"));
    ActZapsatUkol->setVisible(false);
    ActHelp = akce("ActHelp", QStringLiteral("Nápověda"));
    ActHelp->setEnabled(false);   // the help file is not part of this build
    ActNewRecord = akce("ActNewRecord", QStringLiteral("Nový"));
    lista->addAction(ActCancelAndClose);
    lista->addAction(ActDataSetPost);
    lista->addAction(ActZapsatUkol);
    lista->addAction(ActHelp);
    l->addWidget(lista);
    m_plocha = new QWidget(this);
    m_plocha->setObjectName(QStringLiteral("Plocha"));
    l->addWidget(m_plocha, 1);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBarEdit"));
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto* p = new QLabel(this);
        p->setObjectName(QStringLiteral("Panel%1").arg(i));
        if (i == 0) p->setFixedWidth(100);
        if (i == 1) p->setFixedWidth(120);
        m_status->addWidget(p, i == 2 ? 1 : 0);
        m_panely << p;
    }
    l->addWidget(m_status);

    connect(ActCancelAndClose, &QAction::triggered, this, &TFoBasedMemEdit::reject);
    connect(ActDataSetPost, &QAction::triggered, this, [this] { Ulozit(); });
    connect(ActNewRecord, &QAction::triggered, this, &TFoBasedMemEdit::NovyZaznam);
    BaseMemTaEdit.otevrit();
}

void TFoBasedMemEdit::dokoncitVytvoreni()
{
    PriVytvoreni();
    adjustSize();
    setFixedSize(sizeHint());
}

QLabel* TFoBasedMemEdit::panelStavu(int i) const { return m_panely.value(i); }

void TFoBasedMemEdit::NastavEditacniHlasku(TCisEditMode mod)
{
    QString text;
    switch (mod) {
    case TCisEditMode::EmNew: text = QStringLiteral("Nový záznam"); break;
    case TCisEditMode::EmEdit: text = QStringLiteral("Editace záznamu"); break;
    case TCisEditMode::EmCopy: text = QStringLiteral("Nový záznam kopírováním"); break;
    case TCisEditMode::EmNoEdit: text = QStringLiteral("Prohlížení"); break;
    default: text = QStringLiteral("Nevím");
    }
    m_panely[2]->setText(text);
}

bool TFoBasedMemEdit::PravoEditace(bool bezZpravy)
{
    if (MuzeProvest(FormModulCodeNameEdit, QLatin1String(AC_EDIT_REC))) return true;
    if (!bezZpravy) dialogy().informace(QStringLiteral("Nemáte oprávnění editovat tento záznam "), QString());
    return false;
}

void TFoBasedMemEdit::DoplnitSpolecnePolozky() { PravidloVlastnictvi(BaseMemTaEdit, DM1().uzivatel.ID_Uzivatel); }

void TFoBasedMemEdit::NovyZaznam()
{
    BaseMemTaEdit.otevrit();
    BaseMemTaEdit.vyprazdnit();
    BaseMemTaEdit.pridat();
    NastavNovyZaznam();
    nacistOvladace();
}

void TFoBasedMemEdit::svazat(VazbaPole* ovladac, const QString& pole)
{
    if (auto* e = dynamic_cast<TKDBEditTarn*>(ovladac)) e->nastavZdroj(&BaseMemTaEdit, pole);
    else ovladac->nastavZdroj(&BaseMemTaEdit, pole);
    m_vazby << ovladac;
}

void TFoBasedMemEdit::nacistOvladace()
{
    for (VazbaPole* v : m_vazby) v->nacist();
}

void TFoBasedMemEdit::zapsatOvladace()
{
    if (BaseMemTaEdit.jePrazdna()) BaseMemTaEdit.pridat();
    for (VazbaPole* v : m_vazby) v->zapsat();
}

bool TFoBasedMemEdit::KontrolaPredUlozenim()
{
    if (!PravoEditace()) return false;
    DoplnitSpolecnePolozky();
    PriraditKlic(DM1().db(), BaseMemTaEdit, m_tabulka);
    return true;
}

bool TFoBasedMemEdit::ZapsatZaznam()
{
    DM1().db().UlozitZaznam(BaseMemTaEdit, m_tabulka);
    accept();
    return true;
}

bool TFoBasedMemEdit::Ulozit()
{
    try {
        zapsatOvladace();
    } catch (const ChybaPole& e) {
        dialogy().upozorneni(e.zprava(), QString());
        return false;
    }
    if (!KontrolaPredUlozenim()) {
        dialogy().upozorneni(QStringLiteral("Uložení dat nebylo provedeno "), QString());
        return false;
    }
    if (!KontrolaZaznamu()) {
        dialogy().upozorneni(QStringLiteral("Záznam nevyhověl kontrolním procedurám  "), QString());
        return false;
    }
    BaseMemTaEdit.ulozit();
    // A database error goes to the error handler; the window stays open
    // with what the user typed.
    return ZapsatZaznam();
}

void TFoBasedMemEdit::showEvent(QShowEvent* e)
{
    TFoBasic::showEvent(e);
    NastavEditacniHlasku(ModZaznamu);
    nacistOvladace();
    NastavitEnabledEditMode();
    PoZobrazeni();
    if (FormModulCodeNameEdit.isEmpty())
        dialogy().upozorneni(QStringLiteral("není naplněn nazev název modulu"), QString::fromUtf8(kTitulAplikace));
}

void TFoBasedMemEdit::reject()
{
    BaseMemTaEdit.zrusit();
    TFoBasic::reject();
}
