#include "FoLoginUser.h"

#include "session/Dialogs.h"
#include "session/Slozky.h"
#include "data/Heslo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kTitulek = QStringLiteral("Korbato 2019");
// What the password edit shows for a remembered login; never checked as a password.
const QString kZastupneHeslo = QStringLiteral("********");

const QString kNapovedaPamatovat =
    QStringLiteral("Tímto nastavením můžete zvýšit riziko neoprávněného přístupu do aplikace");

constexpr int kPovolenePokusy = 3;

} // namespace

TFoLoginUser::TFoLoginUser(const Databaze& db, const Slozky& slozky, QWidget* parent)
    : QDialog(parent),
      m_db(db),
      m_paramIni(OtevritParamIni(slozky)),
      m_nastaveni(NastaveniPrihlaseni::zIni(m_paramIni)),
      m_souborLogin(CestaLoginSouboru(slozky.program()))
{
    setObjectName(QStringLiteral("FoLoginUser"));
    setWindowTitle(QStringLiteral("Přihlášení uživatele do aplikace %1").arg(kTitulek));
    setModal(true);

    auto* lbJmeno = new QLabel(QStringLiteral("Přihlašovací jméno"), this);
    lbJmeno->setObjectName(QStringLiteral("LbLoginName"));
    auto* lbHeslo = new QLabel(QStringLiteral("Heslo"), this);
    lbHeslo->setObjectName(QStringLiteral("LbHeslo"));

    // The focused edit turns light yellow; password characters show as "●".
    const QString styl = QStringLiteral("QLineEdit { lineedit-password-character: 9679; }"
                                        "QLineEdit:focus { background-color: #FFFFC0; }");
    m_edJmeno = new QLineEdit(this);
    m_edJmeno->setObjectName(QStringLiteral("EdLoginName"));
    m_edJmeno->setStyleSheet(styl);
    m_edHeslo = new QLineEdit(this);
    m_edHeslo->setObjectName(QStringLiteral("EdHeslo"));
    m_edHeslo->setEchoMode(QLineEdit::Password);
    m_edHeslo->setStyleSheet(styl);
    lbJmeno->setBuddy(m_edJmeno);
    lbHeslo->setBuddy(m_edHeslo);

    m_cbPamatovat = new QCheckBox(QStringLiteral("Pamatovat si přihlašovací  údaje"), this);
    m_cbPamatovat->setObjectName(QStringLiteral("CbPamatovat"));

    m_btPrihlasit = new QPushButton(QStringLiteral("Přihlásit"), this);
    m_btPrihlasit->setObjectName(QStringLiteral("BtPrihlasit"));
    m_btPrihlasit->setToolTip(QStringLiteral("Přihlášení do aplikace"));
    m_btStorno = new QPushButton(QStringLiteral("Storno"), this);
    m_btStorno->setObjectName(QStringLiteral("BtStorno"));
    m_btStorno->setToolTip(QStringLiteral("Ukončení přihlašovacího dialogu "));
    m_btPrihlasit->setDefault(false);
    m_btPrihlasit->setAutoDefault(true);
    m_btStorno->setAutoDefault(true);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_panel = new QLabel(m_statusBar);
    m_panel->setObjectName(QStringLiteral("LbPanel"));
    m_statusBar->addWidget(m_panel, 1);

    auto* mrizka = new QGridLayout;
    mrizka->addWidget(lbJmeno, 0, 0);
    mrizka->addWidget(m_edJmeno, 0, 1);
    mrizka->addWidget(lbHeslo, 1, 0);
    mrizka->addWidget(m_edHeslo, 1, 1);
    mrizka->addWidget(m_cbPamatovat, 2, 1);
    mrizka->setColumnStretch(1, 1);
    mrizka->setHorizontalSpacing(12);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    tlacitka->addWidget(m_btPrihlasit);
    tlacitka->addWidget(m_btStorno);

    auto* obsah = new QVBoxLayout;
    obsah->setContentsMargins(12, 12, 12, 8);
    obsah->addLayout(mrizka);
    obsah->addSpacing(6);
    obsah->addLayout(tlacitka);

    auto* hlavni = new QVBoxLayout(this);
    hlavni->setContentsMargins(0, 0, 0, 0);
    hlavni->setSpacing(0);
    hlavni->addLayout(obsah);
    hlavni->addWidget(m_statusBar);

    setTabOrder(m_edJmeno, m_edHeslo);
    setTabOrder(m_edHeslo, m_btPrihlasit);
    setTabOrder(m_btPrihlasit, m_btStorno);
    setTabOrder(m_btStorno, m_cbPamatovat);
    // Wide enough for the check box's hint on the status bar.
    setMinimumWidth(qMax(420, m_panel->fontMetrics().horizontalAdvance(kNapovedaPamatovat) + 40));

    m_edJmeno->installEventFilter(this);
    m_edHeslo->installEventFilter(this);
    m_cbPamatovat->installEventFilter(this);

    connect(m_edJmeno, &QLineEdit::textChanged, this, &TFoLoginUser::aktualizovatTlacitko);
    connect(m_edHeslo, &QLineEdit::textChanged, this, &TFoLoginUser::aktualizovatTlacitko);
    // Any change by the user (typing, pasting, cutting) replaces the placeholder.
    connect(m_edHeslo, &QLineEdit::textEdited, this, [this] {
        if (m_hesloZPameti) zapomenoutHeslo();
    });
    connect(m_btPrihlasit, &QPushButton::clicked, this, &TFoLoginUser::Prihlasit);
    connect(m_btStorno, &QPushButton::clicked, this, &TFoLoginUser::Storno);

    aktualizovatTlacitko();
}

void TFoLoginUser::aktualizovatTlacitko()
{
    m_btPrihlasit->setEnabled(!m_edJmeno->text().isEmpty() && !m_edHeslo->text().isEmpty());
}

void TFoLoginUser::zapomenoutHeslo()
{
    m_hesloZPameti = false;
    m_zapamatovanyHash.clear();
}

void TFoLoginUser::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_aktivovano) {
        m_aktivovano = true;
        Aktivace();
    }
}

// The check box from param.ini; with it ticked the remembered login fills the
// name and stands in for the password.
void TFoLoginUser::Aktivace()
{
    m_edJmeno->setFocus();
    try {
        m_cbPamatovat->setChecked(m_paramIni.logicka(QStringLiteral("LOGIN"), QStringLiteral("LOGIN_MEM_USE"), false));
        if (!m_cbPamatovat->isChecked()) return;
        T_UserInfo zaznam;
        if (NacistLoginSoubor(m_souborLogin, m_nastaveni.passphrase, zaznam) != CteniLoginu::Nacteno) return;
        m_edJmeno->setText(zaznam.LoginName);
        if (!zaznam.PasswordUzivatel.isEmpty()) {
            m_zapamatovanyHash = zaznam.PasswordUzivatel;
            m_hesloZPameti = true;
            m_edHeslo->setText(kZastupneHeslo);
        }
    } catch (...) {
        m_edJmeno->clear();
        m_edHeslo->clear();
        zapomenoutHeslo();
        dialogy().zprava(QStringLiteral("Nastal problém při načítání logfile"), kTitulek, Ikona::Informace);
    }
}

void TFoLoginUser::Prihlasit()
{
    const QString jmeno = m_edJmeno->text();
    const short kod = m_hesloZPameti
                          ? OverUzivateleHashem(m_db, jmeno, m_zapamatovanyHash, m_nastaveni, m_uzivatel)
                          : OverUzivatele(m_db, jmeno, m_edHeslo->text(), m_nastaveni, m_uzivatel);
    if (kod == OvereniPlatne || kod == OvereniServisni) {
        NavratovyKodPrihlaseni = 1;
        close();
        return;
    }
    m_edHeslo->clear();
    zapomenoutHeslo();
    ++PocetPokusu;
    if (PocetPokusu < kPovolenePokusy) {
        const QString text = kod == OvereniChybneJmeno  ? QStringLiteral("Chybné  uživatelské jméno")
                             : kod == OvereniChybneHeslo ? QStringLiteral("Chybné  heslo")
                                                         : QStringLiteral("Neplatné přístupové údaje");
        dialogy().zprava(text, QStringLiteral("Informace"), Ikona::Informace);
        m_edHeslo->setFocus();
    } else {
        NavratovyKodPrihlaseni = 2;
        close();
    }
}

void TFoLoginUser::Storno()
{
    if (dialogy().otazka(QStringLiteral("Opravdu ukončit přihlašovací dialog ?"), kTitulek)) {
        NavratovyKodPrihlaseni = 3;
        close();
    } else {
        m_edJmeno->setFocus();
    }
}

void TFoLoginUser::reject() { close(); }

void TFoLoginUser::closeEvent(QCloseEvent* e)
{
    // The program is being ended (logout, shutdown, a signal): the login
    // counts as cancelled, without asking.
    if (NavratovyKodPrihlaseni == -1 && QCoreApplication::instance()->property("korbatoUkoncovani").toBool()) NavratovyKodPrihlaseni = 3;
    if (NavratovyKodPrihlaseni == -1) {
        e->ignore();
        dialogy().zprava(QStringLiteral("Tento dialog nelze uzavřít, použijte tlačítko STORNO"), kTitulek,
                         Ikona::Informace);
        return;
    }
    // Only a login that succeeded changes the local files: a cancelled one
    // (or one whose attempts ran out) leaves the tick and the remembered
    // login as they were.
    if (NavratovyKodPrihlaseni == 1) {
        m_paramIni.zapsatLogickou(QStringLiteral("LOGIN"), QStringLiteral("LOGIN_MEM_USE"), m_cbPamatovat->isChecked());
        zapsatLoginSoubor();
    }
    e->accept();
    done(NavratovyKodPrihlaseni);
}

// The record of the successful check with the password's hash (never the
// password): the hash of the typed text, the remembered hash when the
// placeholder was left alone, nothing when the edit is empty. Without the
// tick a remembered login is removed. Errors are ignored.
void TFoLoginUser::zapsatLoginSoubor()
{
    try {
        if (!m_cbPamatovat->isChecked()) {
            QFile::remove(m_souborLogin);
            return;
        }
        T_UserInfo zaznam = m_uzivatel;
        const QString heslo = m_edHeslo->text();
        zaznam.PasswordUzivatel = m_hesloZPameti ? m_zapamatovanyHash
                                  : heslo.isEmpty() ? QString()
                                                    : HashHesla(heslo.left(32));
        ZapsatLoginSoubor(m_souborLogin, zaznam, m_nastaveni.passphrase);
    } catch (...) {
    }
}

bool TFoLoginUser::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_cbPamatovat) {
        if (e->type() == QEvent::Enter)
            m_panel->setText(kNapovedaPamatovat);
        else if (e->type() == QEvent::Leave)
            m_panel->clear();
        return false;
    }
    if ((o == m_edJmeno || o == m_edHeslo) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
        case Qt::Key_Up:
            // Enter after the password goes to "Přihlásit" (when it can log
            // in), so that the next Enter logs in; the focus is moved as by
            // Tab so that its mark is drawn and the user sees where it went.
            if (o == m_edHeslo && m_btPrihlasit->isEnabled()) m_btPrihlasit->setFocus(Qt::TabFocusReason);
            else focusNextChild();
            setAttribute(Qt::WA_KeyboardFocusChange);
            update();
            return true;
        default:
            break;
        }
        // The first key that changes the placeholder starts a new password.
        if (o == m_edHeslo && m_hesloZPameti
            && (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete
                || (!k->text().isEmpty() && k->text().at(0).isPrint()))) {
            m_edHeslo->clear();
            zapomenoutHeslo();
        }
    }
    return QDialog::eventFilter(o, e);
}

short PrihlasUzivatele(const Databaze& db, const Slozky& slozky, T_UserInfo& uzivatel, QWidget* parent)
{
    auto dlg = std::make_unique<TFoLoginUser>(db, slozky, parent);
    dlg->exec();
    uzivatel = dlg->uzivatel();
    return dlg->NavratovyKodPrihlaseni;
}
