/*
 * Asks for one line of masked text. Ok is enabled only while the field has text, Enter accepts
 * only then, and Storno rejects. After exec() the caller reads the entry through text().
 */
#include "FoZvlastniPozadavek.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFoZvlastniPozadavek::TFoZvlastniPozadavek(QWidget* rodic, const QString& popisek) : QDialog(rodic)
{
    setObjectName(QStringLiteral("TFoZvlastniPozadavek"));
    setWindowTitle(QStringLiteral("Vstupní  pole"));
    auto* l = new QVBoxLayout(this);
    // With an empty popisek the dialog shows only the field and the buttons.
    if (!popisek.isEmpty()) {
        auto* p = new QLabel(popisek);
        p->setObjectName(QStringLiteral("LabelPopis"));
        p->setWordWrap(true);
        l->addWidget(p);
    }
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("EditVstup"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setMinimumWidth(280);
    l->addWidget(m_edit);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    m_ok = new QPushButton(QStringLiteral("Ok"));
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    // The field starts empty, so Ok starts disabled and the textChanged connection below switches
    // it.
    m_ok->setEnabled(false);
    auto* storno = new QPushButton(QStringLiteral("Storno"));
    storno->setObjectName(QStringLiteral("BtnStorno"));
    tlacitka->addWidget(m_ok);
    tlacitka->addWidget(storno);
    l->addLayout(tlacitka);
    m_ok->setAutoDefault(false);
    storno->setAutoDefault(false);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& t) { m_ok->setEnabled(!t.isEmpty()); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        // Enter goes around the disabled Ok button, so the same non-empty rule is checked again
        // here.
        if (!m_edit->text().isEmpty()) accept();
    });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFoZvlastniPozadavek::text() const { return m_edit->text(); }
