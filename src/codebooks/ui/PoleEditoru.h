/*
 * Factory helpers that create a named field control under a parent, with a minimum width where one
 * is given. The line edit moves on with Enter as Tab does and can turn a comma into a point. The
 * check box also treats Enter as Tab.
 */
#pragma once
// Small helpers that the codebook editors share for building their fields.

#include "framework/ui/OvladaceTarn.h"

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
