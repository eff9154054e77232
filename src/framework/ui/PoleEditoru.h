#pragma once
// Small helpers that the codebook editors share for building their fields.

#include "framework/ui/OvladaceTarn.h"

#include <QFormLayout>

inline TKDBEditTarn* novyEdit(QWidget* rodic, const char* jmeno, int sirka, bool carkaNaTecku = false)
{
    auto* e = new TKDBEditTarn(rodic);
    e->setObjectName(QLatin1String(jmeno));
    e->KeyLikeTab = keyEnter;
    e->CommaToPoint = carkaNaTecku;
    e->setMinimumWidth(sirka);
    return e;
}

inline TJvDBComboBoxTarn* novaVolba(QWidget* rodic, const char* jmeno, int sirka)
{
    auto* c = new TJvDBComboBoxTarn(rodic);
    c->setObjectName(QLatin1String(jmeno));
    c->setMinimumWidth(sirka);
    return c;
}

inline TDBCheckboxMy* novaZaskrtavaci(QWidget* rodic, const char* jmeno, const QString& text)
{
    auto* c = new TDBCheckboxMy(text, rodic);
    c->setObjectName(QLatin1String(jmeno));
    c->EnterIsTab = true;
    return c;
}

inline TDBEditDateTarn* novyDatum(QWidget* rodic, const char* jmeno, int sirka = 110)
{
    auto* d = new TDBEditDateTarn(rodic);
    d->setObjectName(QLatin1String(jmeno));
    d->KeyLikeTab = keyEnter;
    d->setFixedWidth(sirka);
    return d;
}

// The form of a small editor: labels and fields in two columns.
inline QFormLayout* formularEditoru(QWidget* plocha)
{
    auto* f = new QFormLayout(plocha);
    f->setContentsMargins(16, 16, 16, 16);
    return f;
}

// The main window's maker of a list: the window with its module code.
template <typename Okno>
QWidget* vytvoritSeznam(QWidget* rodic, const QString& modul)
{
    auto* okno = new Okno(rodic);
    okno->FormModulCodeNameView = modul;
    return okno;
}
