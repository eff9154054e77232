/*
 * Builds the support dialog and sends what the user chose. The constructor lays out the backup
 * source, the backup file row, the way of sending, a description capped at kNejvicZnaku
 * characters, the contact email and the buttons, then wires them up. aktualizovat turns the file
 * row on only for a user-selected backup, and vybratZalohu fills that row. odeslat copies the
 * widgets into VolbyPodpory, adding a password prompt and a progress callback, and passes them to
 * OdeslatDataNaPodporu. The dialog closes unless the result is Zastaveno.
 */
#include "FoSendSupport.h"

#include "FoZvlastniPozadavek.h"
#include "service/PodporaMail.h"
#include "session/DM1.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Upper limit on the description's length in QChars; pasting 2000 characters keeps the first 1800.
constexpr int kNejvicZnaku = 1800;
}

TFoSendSupport::TFoSendSupport(TDM1& dm, QWidget* rodic) : QDialog(rodic), m_dm(dm)
{
    setObjectName(QStringLiteral("TFoSendSupport"));
    setWindowTitle(QStringLiteral("Technická podpora"));
    auto* l = new QVBoxLayout(this);

    auto* zdroj = new QGroupBox(QStringLiteral("Výběr zdroje dat"));
    zdroj->setObjectName(QStringLiteral("GroupZdroj"));
    auto* lz = new QVBoxLayout(zdroj);
    m_zalohaAutomaticky = new QRadioButton(QStringLiteral("Záloha se vytvoří automaticky při odeslání žádosti tech. podpory"));
    m_zalohaAutomaticky->setObjectName(QStringLiteral("RbZalohaAutomaticky"));
    m_zalohaVybrana = new QRadioButton(QStringLiteral("Uživatelem vybraná záloha (dříve vytvořená)"));
    m_zalohaVybrana->setObjectName(QStringLiteral("RbZalohaVybrana"));
    // Automatic backup is preselected, so with the aktualizovat call at the end of the constructor
    // the file row starts disabled.
    m_zalohaAutomaticky->setChecked(true);
    lz->addWidget(m_zalohaAutomaticky);
    lz->addWidget(m_zalohaVybrana);
    l->addWidget(zdroj);

    auto* soubor = new QGroupBox(QStringLiteral("Soubor zálohy dat"));
    auto* ls = new QHBoxLayout(soubor);
    m_souborZalohy = new QLineEdit;
    m_souborZalohy->setObjectName(QStringLiteral("EditSouborZalohy"));
    m_souborZalohy->setReadOnly(true);
    m_vyber = new QToolButton;
    m_vyber->setObjectName(QStringLiteral("BtnVyberZalohy"));
    m_vyber->setText(QStringLiteral("..."));
    ls->addWidget(m_souborZalohy, 1);
    ls->addWidget(m_vyber);
    l->addWidget(soubor);

    auto* zpusob = new QGroupBox(QStringLiteral("Výběr způsobu odeslání"));
    auto* lp = new QVBoxLayout(zpusob);
    m_primo = new QRadioButton(QStringLiteral("Odeslat přímo přes internet"));
    m_primo->setObjectName(QStringLiteral("RbPrimo"));
    m_klient = new QRadioButton(QStringLiteral("Odeslat přes vlastního poštovního klienta"));
    m_klient->setObjectName(QStringLiteral("RbKlient"));
    m_primo->setChecked(true);
    lp->addWidget(m_primo);
    lp->addWidget(m_klient);
    l->addWidget(zpusob);

    l->addWidget(new QLabel(QStringLiteral("Sdělení tech. podpoře (popis závady)")));
    m_popis = new QPlainTextEdit;
    m_popis->setObjectName(QStringLiteral("MemoPopis"));
    m_popis->setMinimumHeight(140);
    l->addWidget(m_popis);
    // The description is cut to what is sent, so the user sees it whole.
    connect(m_popis, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = m_popis->toPlainText();
        if (t.size() <= kNejvicZnaku) return;
        QTextCursor c = m_popis->textCursor();
        const int pozice = c.position();
        // setPlainText emits textChanged again, but the new text is at most kNejvicZnaku long, so
        // that nested call returns at the size check and cannot recurse.
        m_popis->setPlainText(t.left(kNejvicZnaku));
        c = m_popis->textCursor();
        // The old cursor position is kept where it still exists; typing at the end of an
        // 1800-character text leaves the cursor at 1801, which is clamped to 1800.
        c.setPosition(qMin(pozice, kNejvicZnaku));
        m_popis->setTextCursor(c);
    });

    auto* le = new QHBoxLayout;
    le->addWidget(new QLabel(QStringLiteral("Kontaktní email ")));
    m_email = new QLineEdit;
    m_email->setObjectName(QStringLiteral("EditKontaktniEmail"));
    le->addWidget(m_email, 1);
    l->addLayout(le);

    auto* pozn1 = new QLabel(QStringLiteral("Odesílání dat přes internet  může trvat i několik minut. "));
    auto* pozn2 = new QLabel(QStringLiteral("Po dobu odesílání nevypínejte aplikaci  a vyčkejte info hlášení"));
    for (QLabel* p : {pozn1, pozn2}) {
        p->setStyleSheet(QStringLiteral("color: #8b1a1a;"));
        l->addWidget(p);
    }

    auto* lt = new QHBoxLayout;
    lt->addStretch();
    m_odeslat = new QPushButton(QStringLiteral("Odeslat"));
    m_odeslat->setObjectName(QStringLiteral("BtnOdeslat"));
    m_zavrit = new QPushButton(QStringLiteral("Zavřít"));
    m_zavrit->setObjectName(QStringLiteral("BtnZavrit"));
    lt->addWidget(m_odeslat);
    lt->addWidget(m_zavrit);
    l->addLayout(lt);
    // With autoDefault off there is no default button, so Enter in the email or description field
    // neither sends nor closes the dialog.
    m_odeslat->setAutoDefault(false);
    m_zavrit->setAutoDefault(false);

    // The two source radios share a group box and are mutually exclusive, so every switch toggles
    // m_zalohaAutomaticky and this one connection covers both directions.
    connect(m_zalohaAutomaticky, &QRadioButton::toggled, this, &TFoSendSupport::aktualizovat);
    connect(m_vyber, &QToolButton::clicked, this, &TFoSendSupport::vybratZalohu);
    connect(m_odeslat, &QPushButton::clicked, this, &TFoSendSupport::odeslat);
    connect(m_zavrit, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 600);
    aktualizovat();
}

void TFoSendSupport::aktualizovat()
{
    // The path field and the "..." button go together; with automatic backup any path already
    // picked stays in the field but is greyed out.
    const bool vybrana = m_zalohaVybrana->isChecked();
    m_souborZalohy->setEnabled(vybrana);
    m_vyber->setEnabled(vybrana);
}

void TFoSendSupport::vybratZalohu()
{
    // Cancelling clears the path.
    const QString soubor = QFileDialog::getOpenFileName(this, QStringLiteral("Soubor zálohy dat"), m_dm.slozky().archiv(),
                                                        QStringLiteral("Záloha dat (KB*.fbk)"));
    // The path is copied unchecked into VolbyPodpory::vybranaZaloha by odeslat.
    m_souborZalohy->setText(soubor);
}

void TFoSendSupport::odeslat()
{
    // Both buttons stay off for the whole send and come back only when the send reports Zastaveno;
    // any other result closes the dialog instead.
    m_odeslat->setEnabled(false);
    m_zavrit->setEnabled(false);
    VolbyPodpory v;
    v.automatickaZaloha = m_zalohaAutomaticky->isChecked();
    v.vybranaZaloha = m_souborZalohy->text();
    v.primo = m_primo->isChecked();
    v.popis = m_popis->toPlainText();
    // Surrounding spaces are dropped from the email; an empty email is passed on as it is.
    v.kontaktniEmail = m_email->text().trimmed();
    // screen() can be null before the dialog has a screen, so the primary screen is used instead;
    // if neither exists, obrazovka keeps its default.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        v.obrazovka = {s->geometry().width(), s->geometry().height(), s->depth()};
    // The account name is read once here and captured by value, so the prompt shows the account as
    // configured when sending began.
    const QString ucet = NacistNastaveniPodpory(m_dm.paramIni()).smtp.ucet;
    // Cancelling the password window yields nullopt; otherwise the typed text, which that window
    // only accepts when it is not empty.
    v.zeptatSeNaHeslo = [this, ucet]() -> std::optional<QString> {
        TFoZvlastniPozadavek okno(this, QStringLiteral("Heslo poštovního účtu %1 pro odesílání na technickou podporu "
                                                       "(zadává se jednou, program si je uloží chráněné):")
                                            .arg(ucet));
        if (okno.exec() != QDialog::Accepted) return std::nullopt;
        return okno.text();
    };
    // Progress values are ignored; pumping events without user input keeps the window painted
    // during the backup without letting clicks through.
    v.prubehZalohy = [](const QString&, qint64) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    const VysledekPodpory r = OdeslatDataNaPodporu(m_dm, v);
    // Zastaveno hands the dialog back to the user for another try; every other result ends it with
    // accept.
    if (r == VysledekPodpory::Zastaveno) {
        m_odeslat->setEnabled(true);
        m_zavrit->setEnabled(true);
        return;
    }
    accept();
}
