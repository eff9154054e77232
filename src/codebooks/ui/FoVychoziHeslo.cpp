/*
 * Runs the dialog that replaces the shipped default password with the user's own. UlozitHeslo
 * checks the two typed texts with KontrolaNovehoHesla and stores the password through
 * UlozitNoveHeslo. It puts the returned value into the session's user and then updates the
 * remembered login file. The m_konec flag is set by a finished save and by Pozdeji. Until it is
 * set, reject only shows a reminder, unless the application's "korbatoUkoncovani" property is
 * true. The event filter on both edits handles Enter, so neither edit fires a button by accident.
 */
#include "FoVychoziHeslo.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "session/Prihlaseni.h"
#include "session/Verze.h"
#include "codebooks/HesloUzivatele.h"
#include "data/fb/Fb.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The title of every message box this dialog shows.
QString titul() { return QString::fromUtf8(kTitulAplikace); }

// Builds one masked password edit of at most 32 characters; the style sheet sets the mask
// character by its code point and tints the edit that has focus.
QLineEdit* noveHeslo(QWidget* rodic, const char* jmeno)
{
    auto* e = new QLineEdit(rodic);
    e->setObjectName(QLatin1String(jmeno));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(32);
    e->setMinimumWidth(220);
    e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 9679; }"
                                    "QLineEdit:focus { background-color: #FFFFC0; }"));
    return e;
}

} // namespace

TFoVychoziHeslo::TFoVychoziHeslo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FoVychoziHeslo"));
    setWindowTitle(QStringLiteral("Změna výchozího hesla"));
    setModal(true);

    LbVysvetleni = new QLabel(
        QStringLiteral("Přihlásili jste se výchozím heslem, se kterým se program dodává a které zná každý, "
                       "kdo četl návod k instalaci.\nNastavte si nyní vlastní heslo (nejméně 3 znaky)."),
        this);
    LbVysvetleni->setObjectName(QStringLiteral("LbVysvetleni"));
    LbVysvetleni->setWordWrap(true);

    EdNoveHeslo = noveHeslo(this, "EdNoveHeslo");
    EdNoveHesloZnovu = noveHeslo(this, "EdNoveHesloZnovu");

    BtUlozitHeslo = new QPushButton(QStringLiteral("Uložit heslo"), this);
    BtUlozitHeslo->setObjectName(QStringLiteral("BtUlozitHeslo"));
    BtPozdeji = new QPushButton(QStringLiteral("Později"), this);
    BtPozdeji->setObjectName(QStringLiteral("BtPozdeji"));
    BtPozdeji->setToolTip(QStringLiteral("Heslo zůstane výchozí; program se zeptá znovu při příštím spuštění"));
    // A focused button takes Enter (and shows it); none waits for Enter from the edits.
    BtUlozitHeslo->setAutoDefault(true);
    BtPozdeji->setAutoDefault(true);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Nové heslo"), EdNoveHeslo);
    f->addRow(QStringLiteral("Nové heslo znovu"), EdNoveHesloZnovu);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    tlacitka->addWidget(BtUlozitHeslo);
    tlacitka->addWidget(BtPozdeji);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(14, 14, 14, 10);
    l->addWidget(LbVysvetleni);
    l->addSpacing(8);
    l->addLayout(f);
    l->addSpacing(6);
    l->addLayout(tlacitka);
    setMinimumWidth(460);

    // Tab follows the visual order: first edit, repeated edit, save, later.
    setTabOrder(EdNoveHeslo, EdNoveHesloZnovu);
    setTabOrder(EdNoveHesloZnovu, BtUlozitHeslo);
    setTabOrder(BtUlozitHeslo, BtPozdeji);
    // Key presses in both edits pass through eventFilter first, so Enter is handled there before
    // the edit or the dialog sees it.
    EdNoveHeslo->installEventFilter(this);
    EdNoveHesloZnovu->installEventFilter(this);

    connect(BtUlozitHeslo, &QPushButton::clicked, this, &TFoVychoziHeslo::UlozitHeslo);
    connect(BtPozdeji, &QPushButton::clicked, this, &TFoVychoziHeslo::Pozdeji);
    EdNoveHeslo->setFocus();
}

// Enter in the first edit moves to the second; in the second it saves.
bool TFoVychoziHeslo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == EdNoveHeslo) EdNoveHesloZnovu->setFocus(Qt::TabFocusReason);
            else UlozitHeslo();
            // Returning true consumes the key, so the dialog's own Enter handling never runs for
            // it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFoVychoziHeslo::UlozitHeslo()
{
    // KontrolaNovehoHesla gives one message per rule broken; an empty list means the pair is
    // accepted.
    const QStringList chyby = KontrolaNovehoHesla(EdNoveHeslo->text(), EdNoveHesloZnovu->text());
    if (!chyby.isEmpty()) {
        dialogy().upozorneni(chyby.join(QLatin1Char('\n')), titul());
        // After a refused pair the repeat is emptied and the first edit selected, so both are
        // typed again.
        EdNoveHesloZnovu->clear();
        EdNoveHeslo->selectAll();
        EdNoveHeslo->setFocus(Qt::OtherFocusReason);
        return;
    }
    TDM1& dm = DM1();
    try {
        // The value UlozitNoveHeslo returns replaces the session user's password, so the rest of
        // this session works with the new one.
        dm.uzivatel.PasswordUzivatel = UlozitNoveHeslo(dm.db(), dm.uzivatel.ID_Uzivatel, EdNoveHeslo->text());
    } catch (const fb::ChybaDatabaze& e) {
        dialogy().chyba(QStringLiteral("Heslo se nepodařilo uložit:\n") + e.zprava(), titul());
        return;
    } catch (const std::exception& e) {
        // Either kind of failure leaves the dialog open with m_konec still false, so the user can
        // try again or choose later.
        dialogy().chyba(QStringLiteral("Heslo se nepodařilo uložit:\n") + QString::fromUtf8(e.what()), titul());
        return;
    }
    // A remembered login keeps working with the new password.
    try {
        // Any failure while reading the ini or rewriting the login file is swallowed, because the
        // password itself is already saved by now.
        const NastaveniPrihlaseni nastaveni = NastaveniPrihlaseni::zIni(OtevritParamIni(dm.slozky()));
        ObnovitHesloVLoginSouboru(CestaLoginSouboru(dm.slozky().program()), nastaveni.passphrase,
                                  dm.uzivatel.ID_Uzivatel, dm.uzivatel.PasswordUzivatel);
    } catch (...) {
    }
    EdNoveHeslo->clear();
    EdNoveHesloZnovu->clear();
    dialogy().informace(QStringLiteral("Nové heslo je uloženo. Při příštím přihlášení zadejte nové heslo."), titul());
    m_konec = true;
    accept();
}

void TFoVychoziHeslo::Pozdeji()
{
    // The base reject is called directly and skips the override's reminder; m_konec also makes any
    // later reject close at once.
    m_konec = true;
    QDialog::reject();
}

// Esc and the window's own button do not skip the question; only the
// program's end (a signal, the desktop's logout) closes it as "later".
void TFoVychoziHeslo::reject()
{
    // The property is read from the application object, so closing during the program's shutdown
    // is never blocked by the reminder.
    if (m_konec || QCoreApplication::instance()->property("korbatoUkoncovani").toBool()) {
        QDialog::reject();
        return;
    }
    dialogy().informace(QStringLiteral("Nastavte nové heslo, nebo zvolte „Později“."), titul());
}
