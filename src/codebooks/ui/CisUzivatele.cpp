/*
 * Edits the users of table C_USERS (name, login, role and password) and lists them from
 * VIEW_C_USERS. The password box is not bound to a column. Enter copies its text into
 * PASSWORD_USER, and HashovatHeslo records whether that value is still a typed password.
 * ZapsatZaznam saves the record and then replaces a typed password in the record with the result
 * of HashHesla. On each display, PoZobrazeni sets up the password controls by edit mode and
 * remembers the loaded role. KontrolaPredUlozenim refuses a save without the edit right, or when
 * the logged-in user's own record now has a different role.
 */
#include "CisUzivatele.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "codebooks/HesloUzivatele.h"
#include "data/Databaze.h"
#include "data/Heslo.h"
#include "framework/ui/OvladaceTarn.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// kTitulAplikace is a UTF-8 narrow string; it is converted here to serve as the title of the
// question and error dialogs.
QString titulAplikace() { return QString::fromUtf8(kTitulAplikace); }
} // namespace

TFoCisUzivateleEdit::TFoCisUzivateleEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoCisUzivateleEdit"), QStringLiteral("C_USERS"))
{
    setWindowTitle(QStringLiteral("Úprava uživatele"));
    auto* l = new QVBoxLayout(plocha());
    l->setContentsMargins(8, 8, 8, 8);
    PageControl = new QTabWidget(plocha());
    PageControl->setObjectName(QStringLiteral("PageControl"));
    l->addWidget(PageControl);
    auto* stranka = new QWidget(PageControl);
    stranka->setObjectName(QStringLiteral("TabZakladni"));
    PageControl->addTab(stranka, QStringLiteral("Základní údaje"));
    auto* f = new QFormLayout(stranka);
    f->setContentsMargins(16, 16, 16, 16);
    f->setHorizontalSpacing(12);

    EdJmeno = new TKDBEditTarn(stranka);
    EdJmeno->setObjectName(QStringLiteral("EdJmeno"));
    EdJmeno->KeyLikeTab = keyEnter;
    EdJmeno->setMinimumWidth(300);
    svazat(EdJmeno, QStringLiteral("NAME_USER"));
    f->addRow(QStringLiteral("Jméno uživatele"), EdJmeno);

    EdLogin = new TKDBEditTarn(stranka);
    EdLogin->setObjectName(QStringLiteral("EdLogin"));
    EdLogin->KeyLikeTab = keyEnter;
    svazat(EdLogin, QStringLiteral("LOGIN_USER"));
    f->addRow(QStringLiteral("Přihlašovací jméno"), EdLogin);

    EdHeslo = new TKEditTarn(stranka);
    EdHeslo->setObjectName(QStringLiteral("EdHeslo"));
    EdHeslo->setEchoMode(QLineEdit::Password);
    EdHeslo->setMaxLength(32);
    LbHeslo = new QLabel(QStringLiteral("Přístupové heslo"), stranka);
    LbHeslo->setObjectName(QStringLiteral("LbHeslo"));
    BtnZmenitHeslo = new QPushButton(QStringLiteral("Změnit heslo"), stranka);
    BtnZmenitHeslo->setObjectName(QStringLiteral("BtnZmenitHeslo"));
    // Enter in the password box confirms the password; it must not press this button.
    BtnZmenitHeslo->setAutoDefault(false);
    auto* radekHesla = new QHBoxLayout;
    radekHesla->addWidget(EdHeslo, 1);
    radekHesla->addWidget(BtnZmenitHeslo);
    f->addRow(LbHeslo, radekHesla);

    CbRole = new TJvDBComboBoxTarn(stranka);
    CbRole->setObjectName(QStringLiteral("CbRole"));
    svazat(CbRole, QStringLiteral("ID_ROLE_USERS"));
    f->addRow(QStringLiteral("Role opravnění"), CbRole);

    connect(EdHeslo, &QLineEdit::returnPressed, this, &TFoCisUzivateleEdit::potvrditHeslo);
    connect(BtnZmenitHeslo, &QPushButton::clicked, this, &TFoCisUzivateleEdit::ZmenitHeslo);
    dokoncitVytvoreni();
}

void TFoCisUzivateleEdit::PriVytvoreni()
{
    // The role box is filled from the database's role choices, with the display items and the
    // stored values passed in the order the database gives them.
    const SeznamVyberu role = DM1().db().NaplnitVyber(DruhVyberu::Role);
    CbRole->naplnit(role.polozky, role.hodnoty);
}

void TFoCisUzivateleEdit::povolitHeslo(bool povolit)
{
    EdHeslo->setEnabled(povolit);
    LbHeslo->setEnabled(povolit);
}

void TFoCisUzivateleEdit::PoZobrazeni()
{
    // Every display starts from the locked state: the password box and its label are disabled, the
    // change button is hidden and nothing will be hashed. The edit mode then opens what it needs:
    // a new record or a copy takes a typed password, while an edit offers only the change button.
    povolitHeslo(false);
    HashovatHeslo = false;
    BtnZmenitHeslo->setVisible(false);
    PageControl->setCurrentIndex(0);
    switch (ModZaznamu) {
    case TCisEditMode::EmNew:
        povolitHeslo(true);
        HashovatHeslo = true;
        break;
    case TCisEditMode::EmEdit:
        BtnZmenitHeslo->setVisible(true);
        break;
    case TCisEditMode::EmCopy:
        povolitHeslo(true);
        HashovatHeslo = true;
        // A copy must not carry the source user's stored password value, so the field is cleared
        // and the user has to type a new one.
        BaseMemTaEdit.upravit();
        BaseMemTaEdit.vymazat(QStringLiteral("PASSWORD_USER"));
        break;
    default: break;
    }
    // An empty record set gives a blank box. Otherwise the box shows the field, which in edit mode
    // is the stored value in a disabled box.
    EdHeslo->setText(BaseMemTaEdit.jePrazdna() ? QString() : BaseMemTaEdit.text(QStringLiteral("PASSWORD_USER")));
    // The logged-in user's own role is shown, not offered for a change.
    m_nactenaRole = BaseMemTaEdit.jePrazdna() ? QVariant() : BaseMemTaEdit.hodnota(QStringLiteral("ID_ROLE_USERS"));
    CbRole->setEnabled(!JeVlastniZaznam());
    CbRole->setToolTip(JeVlastniZaznam() ? QString::fromUtf8(kTextVlastniRole) : QString());
}

bool TFoCisUzivateleEdit::JeVlastniZaznam() const
{
    // An empty record set or a null ID, as on a new record, never counts as the user's own.
    // Otherwise the record's ID is compared with the logged-in user's ID.
    if (BaseMemTaEdit.jePrazdna() || BaseMemTaEdit.jePrazdne(QStringLiteral("ID"))) return false;
    return BaseMemTaEdit.cislo(QStringLiteral("ID")) == DM1().uzivatel.ID_Uzivatel;
}

void TFoCisUzivateleEdit::potvrditHeslo()
{
    // A row is appended when the record set is empty, so the typed password has a record to go
    // into. Nothing is hashed at this point.
    if (BaseMemTaEdit.jePrazdna()) BaseMemTaEdit.pridat();
    BaseMemTaEdit.upravit();
    BaseMemTaEdit.nastavit(QStringLiteral("PASSWORD_USER"), EdHeslo->text());
}

void TFoCisUzivateleEdit::ZmenitHeslo()
{
    // Two things are required before the password is reset: the right to change all passwords, and
    // the user's confirmation. Then the stored value is cleared, hashing is switched on and the
    // box is opened for the new password.
    if (!DM1().prava.prava().PravoMenitVsechnaHesla) {
        dialogy().upozorneni(QStringLiteral("  Nemáte nastaveno oprávnění ke změně hesla "), QStringLiteral("Oprávnění"));
        return;
    }
    if (!dialogy().otazka(QStringLiteral("Nastavit nové heslo pro tohoto uživatele ?"), titulAplikace())) return;
    BaseMemTaEdit.upravit();
    BaseMemTaEdit.vymazat(QStringLiteral("PASSWORD_USER"));
    EdHeslo->clear();
    HashovatHeslo = true;
    povolitHeslo(true);
    EdHeslo->setFocus();
}

bool TFoCisUzivateleEdit::KontrolaPredUlozenim()
{
    // Users are changed only with the edit right of their module; nobody
    // gives their own login another role (and so more rights).
    if (!PravoEditace()) return false;
    // Both roles are compared as text, so the same key held once as a number and once as a string
    // still counts as unchanged.
    if (JeVlastniZaznam() && BaseMemTaEdit.hodnota(QStringLiteral("ID_ROLE_USERS")).toString() != m_nactenaRole.toString()) {
        dialogy().upozorneni(QString::fromUtf8(kTextVlastniRole), QStringLiteral("Oprávnění"));
        return false;
    }
    // The common fields are filled and the key is assigned only after both refusals have been
    // passed.
    DoplnitSpolecnePolozky();
    PriraditKlic(DM1().db(), BaseMemTaEdit, tabulka());
    return true;
}

bool TFoCisUzivateleEdit::KontrolaZaznamu()
{
    // KontrolaHesla receives both the record's value and the box's text. All the messages it
    // returns are shown together, one per line, and any message blocks the save.
    const QStringList chyby = KontrolaHesla(BaseMemTaEdit.text(QStringLiteral("PASSWORD_USER")), EdHeslo->text());
    if (chyby.isEmpty()) return true;
    dialogy().textoveOkno(titulAplikace(), chyby.join(QLatin1Char('\n')));
    return false;
}

bool TFoCisUzivateleEdit::ZapsatZaznam()
{
    // UlozitZaznam is told whether the field holds a typed password that still needs hashing.
    DM1().db().UlozitZaznam(BaseMemTaEdit, tabulka(), HashovatHeslo);
    if (HashovatHeslo) {
        // The typed password does not outlive the save: the record keeps the stored form.
        BaseMemTaEdit.upravit();
        BaseMemTaEdit.nastavit(QStringLiteral("PASSWORD_USER"), HashHesla(BaseMemTaEdit.text(QStringLiteral("PASSWORD_USER"))));
        BaseMemTaEdit.ulozit();
        // HashovatHeslo is reset so that a later save of the same record does not hash the stored
        // value a second time.
        HashovatHeslo = false;
    }
    // The box is emptied whether or not a password was hashed, and the dialog closes as accepted.
    EdHeslo->clear();
    accept();
    return true;
}

TFoUzivateleView::TFoUzivateleView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoUzivateleView"))
{
    setWindowTitle(QStringLiteral("Uživatelé"));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    inicializovat();
}

void TFoUzivateleView::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_C_USERS"), QStringLiteral("C_USERS"), QStringLiteral("ORDER BY ID"));
}

void TFoUzivateleView::VytvoritEditor()
{
    // As with the other lists, the editor is created once, and the module code is copied on every
    // call.
    if (!EditMemForm) EditMemForm = new TFoCisUzivateleEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

QWidget* VytvoritUzivateleView(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoUzivateleView(rodic);
    okno->FormModulCodeNameView = modul;
    return okno;
}
