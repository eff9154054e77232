/*
 * Edits the issuers of table C_VYSTAVCE and lists them from VIEW_C_VYSTAVCE in order of name. The
 * editor's text boxes are built from two tables of object name, label, column and minimum width,
 * with the two payer checkboxes placed between them, so the form's order follows the tables. The
 * list hides the refresh, discard and preview commands. It also replaces deletion with its own
 * version: it asks, runs SqlSmazani by ID, reloads the list and keeps the cursor near the deleted
 * row.
 */
#include "CisVystavce.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "data/Databaze.h"
#include "data/fb/Fb.h"
#include "framework/ModelMrizky.h"
#include "framework/ui/OvladaceTarn.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>

TFoCisVystavceEdit::TFoCisVystavceEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoCisVystavceEdit"), QStringLiteral("C_VYSTAVCE"))
{
    setWindowTitle(QStringLiteral("Úprava vystavce"));
    auto* f = new QFormLayout(plocha());
    f->setContentsMargins(16, 16, 16, 16);
    f->setHorizontalSpacing(12);
    struct Polozka {
        const char* jmeno;
        const char* popis;
        const char* pole;
        int sirka;
    };
    // Each entry gives the object name, the label, the bound column and the minimum width. Adding
    // an entry adds one more bound box in this position.
    const Polozka polozky[] = {
        {"EdNazev", "Název", "NAZEV_JMENO", 360},  {"EdIco", "IČO", "IC", 160},
        {"EdDic", "DIČ", "DIC", 160},               {"EdUlice", "Ulice", "ULICE", 360},
        {"EdObec", "Obec", "OBEC", 360},            {"EdPsc", "PSČ", "PSC", 100},
        {"EdStat", "Stát", "STAT", 240},            {"EdOrZapis", "OR zápis", "PRAVNI_FORMA", 100},
        {"EdBankaUcet", "Banka účet", "BANKA_UCET_CISLO", 200},
    };
    for (const Polozka& p : polozky) {
        auto* e = new TKDBEditTarn(plocha());
        e->setObjectName(QLatin1String(p.jmeno));
        e->KeyLikeTab = keyEnter;
        e->setMinimumWidth(p.sirka);
        svazat(e, QLatin1String(p.pole));
        f->addRow(QString::fromUtf8(p.popis), e);
    }
    auto* platce = new QHBoxLayout;
    // The two checkboxes are bound to PLATCE_DPH and PLATCE_SD. EnterIsTab lets Enter move on, as
    // KeyLikeTab does for the text boxes.
    for (const auto& [jmeno, text, pole] : {std::tuple{"ChbPlatceDph", "Plátce DPH", "PLATCE_DPH"},
                                            std::tuple{"ChbPlatceSd", "Plátce SD", "PLATCE_SD"}}) {
        auto* c = new TDBCheckboxMy(QString::fromUtf8(text), plocha());
        c->setObjectName(QLatin1String(jmeno));
        c->EnterIsTab = true;
        svazat(c, QLatin1String(pole));
        platce->addWidget(c);
    }
    platce->addStretch(1);
    f->addRow(QString(), platce);
    // The contact boxes are kept in a second table so that they come after the checkboxes in the
    // form.
    const Polozka kontakty[] = {
        {"EdWeb", "WWW", "WEB", 360},
        {"EdEmail", "Email", "EMAIL", 360},
        {"EdTelefon", "Telefon", "KONTAKT_TEL", 160},
    };
    for (const Polozka& p : kontakty) {
        auto* e = new TKDBEditTarn(plocha());
        e->setObjectName(QLatin1String(p.jmeno));
        e->KeyLikeTab = keyEnter;
        e->setMinimumWidth(p.sirka);
        svazat(e, QLatin1String(p.pole));
        f->addRow(QString::fromUtf8(p.popis), e);
    }
    dokoncitVytvoreni();
}

TFoCisVystavceView::TFoCisVystavceView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoCisVystavceView"))
{
    setWindowTitle(QStringLiteral("Vystavci"));
    for (const char* a : {"ActRefreshZaznam", "ActZrusitZmeny", "ActPreviewAll", "ActPreviewOne"})
        akce(QLatin1String(a))->setVisible(false);
    inicializovat();
}

void TFoCisVystavceView::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_C_VYSTAVCE"), QStringLiteral("C_VYSTAVCE"), QStringLiteral("ORDER BY NAZEV_JMENO"));
}

void TFoCisVystavceView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoCisVystavceEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoCisVystavceView::Smazat()
{
    // Nothing happens without a current row or without the right to delete.
    if (aktualniRadek() < 0 || !PravoSmazat()) return;
    const QVariant id = aktualniHodnota(QStringLiteral("ID"));
    // A null ID is shown as empty in the question, and the default answer is No, so a hasty Enter
    // keeps the record.
    if (!dialogy().otazka(QStringLiteral("Smazat položku s ID \"%1\"  ?").arg(id.isNull() ? QString() : id.toString()), QString(),
                          Odpoved::Ne))
        return;
    // The row index is saved before the reload so the cursor can be put back near the same place
    // afterwards.
    const int radek = aktualniRadek();
    DM1().db().ProvestPrikaz(SqlSmazani, {{QStringLiteral("ID"), id}});
    BaseDataSet->otevrit(BaseSqlSet.AkeySQL);
    // For example, deleting the fifth of five rows (index 4) leaves four rows, and the cursor goes
    // to min(4, 3) = 3. An emptied list gets no cursor.
    if (BaseDataSet->rowCount() > 0)
        ViewDataGridMain->setCurrentIndex(BaseDataSet->index(std::min(radek, BaseDataSet->rowCount() - 1), 0));
    // PoZmeneDat runs only after the cursor has been set again.
    PoZmeneDat();
}

QWidget* VytvoritVystavceView(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoCisVystavceView(rodic);
    okno->FormModulCodeNameView = modul;
    return okno;
}
