/*
 * Builds the cash book's editor and its list. The editor binds six fields of a cash movement to
 * one form; once a data module exists, PriVytvoreni fills the movement-type and invoice-number
 * choices from the database. A new record gets today's date. Before a save, KontrolaZaznamu trims
 * the invoice number in the memory record and asks about any movement that ZustatekPodNulou
 * reports would take the balance below zero. The list reads VIEW_POKLADNI_KNIHA, opens this editor
 * for a record, gives the amount columns a money mask and prints the filtered list as the cash
 * book report.
 */
#include "FoPokladniKniha.h"

#include "documents/PokladniKniha.h"
#include "framework/ui/OvladaceTarn.h"
#include "framework/ui/PoleEditoru.h"
#include "framework/SloupceGridu.h"
#include "framework/StavOkna.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "data/Databaze.h"

#include <QAction>
#include <QFormLayout>

// ---------------------------------------------------------------- editor

TFoPokladniKnihaEdit::TFoPokladniKnihaEdit(QWidget* parent)
    : TFoBasedMemEdit(parent, QStringLiteral("FoPokladniKnihaEdit"), QStringLiteral("POKLADNI_KNIHA"))
{
    setWindowTitle(QStringLiteral("Úprava pokladní knihy"));
    auto* f = formularEditoru(plocha());
    EdDatum = novyDatum(plocha(), "EdDatum");
    svazat(EdDatum, QStringLiteral("DATUM"));
    f->addRow(QStringLiteral("Datum"), EdDatum);
    CBDruhOperace = novaVolba(plocha(), "CBDruhOperace", 320);
    svazat(CBDruhOperace, QStringLiteral("ID_FIN_DRPOH"));
    f->addRow(QStringLiteral("Druh fin. operace"), CBDruhOperace);
    EdText = novyEdit(plocha(), "EdText", 420);
    svazat(EdText, QStringLiteral("TEXT_OPERACE"));
    f->addRow(QStringLiteral("Text"), EdText);
    EdCisloDokladu = novyEdit(plocha(), "EdCisloDokladu", 200);
    svazat(EdCisloDokladu, QStringLiteral("CISLO_DOKLAD"));
    f->addRow(QStringLiteral("Číslo dokladu"), EdCisloDokladu);
    CBCisloFaktury = new TDBComboTextTarn(plocha());
    CBCisloFaktury->setObjectName(QStringLiteral("CBCisloFaktury"));
    CBCisloFaktury->setMinimumWidth(200);
    svazat(CBCisloFaktury, QStringLiteral("CISLO_FAKTURA"));
    f->addRow(QStringLiteral("Číslo faktury"), CBCisloFaktury);
    EdCastka = novyEdit(plocha(), "EdCastka", 160, true);
    EdCastka->setAlignment(Qt::AlignRight);
    svazat(EdCastka, QStringLiteral("CASTKA"));
    f->addRow(QStringLiteral("Částka"), EdCastka);
    dokoncitVytvoreni();
}

void TFoPokladniKnihaEdit::PriVytvoreni()
{
    // Without the data module there is no database to read, so both choice lists stay empty.
    if (!jeDM1()) return;
    const Databaze& db = DM1().db();
    // "KOD - NÁZEV" of every movement type, storing its ID; no empty entry.
    const SeznamVyberu druhy = db.NaplnitVyber(DruhVyberu::FinancniPohyby);
    // The combo shows each text from polozky and stores the matching entry of hodnota, so the two
    // lists pair up by position.
    CBDruhOperace->naplnit(druhy.polozky, druhy.hodnoty);
    // Every invoice number as an offer; any other text may be typed.
    const SeznamVyberu faktury = db.NaplnitVyber(DruhVyberu::CislaFaktur);
    CBCisloFaktury->addItems(faktury.polozky);
}

void TFoPokladniKnihaEdit::NastavNovyZaznam()
{
    // A new movement is dated today.
    BaseMemTaEdit.nastavit(QStringLiteral("DATUM"), QDate::currentDate());
}

bool TFoPokladniKnihaEdit::KontrolaZaznamu()
{
    MemTable& m = BaseMemTaEdit;
    // The invoice number is compared with the invoices' numbers as it is:
    // blanks around it would only keep it from matching.
    const QString faktura = m.hodnota(QStringLiteral("CISLO_FAKTURA")).toString();
    // Only a value that differs from its trimmed form is rewritten, so an unchanged record is
    // never put into edit state. " F15 " becomes "F15", and a number of blanks only becomes null,
    // not an empty string.
    if (faktura != faktura.trimmed()) {
        m.upravit();
        m.nastavit(QStringLiteral("CISLO_FAKTURA"), faktura.trimmed().isEmpty() ? QVariant() : QVariant(faktura.trimmed()));
        m.ulozit();
        // The trimmed value is written to the record behind the combo, so it reads the value back
        // to show it.
        CBCisloFaktury->nacist();
    }
    // ZustatekPodNulou gives a value only when the balance would fall below zero; that balance,
    // the amount and the date go into the question. The question defaults to "No", and declining
    // returns false, so nothing is saved.
    if (const auto zustatek = ZustatekPodNulou(DM1().db(), m)) {
        const Castka castka = Castka::zVariant(m.hodnota(QStringLiteral("CASTKA")));
        if (!dialogy().otazka(TextOtazkyZapornyZustatek(castka, m.hodnota(QStringLiteral("DATUM")).toDate(), *zustatek),
                              QString::fromUtf8(kTitulAplikace), Odpoved::Ne))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- list

TFoPokladniKnihaView::TFoPokladniKnihaView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoPokladniKnihaView"))
{
    setWindowTitle(QStringLiteral("Pokladní kniha"));
    // Wide enough for every factory column up to the balance, unless the
    // user sized the window already.
    if (jeDM1() && !NacistGeometrii(slozkaNastaveni(), objectName()).Nalezeno) resize(1200, height());
    IdxSkupinaReportu = 2;
    // The base view's two preview commands are made visible and usable for this list.
    for (const char* a : {"ActPreviewOne", "ActPreviewAll"}) {
        akce(QLatin1String(a))->setVisible(true);
        akce(QLatin1String(a))->setEnabled(true);
    }
    inicializovat();
}

void TFoPokladniKnihaView::NastavitSqlSeznamu()
{
    // The list is read from the view, ordered by ID and then CISLO_RADEK.
    NastavitZakladniSql(QStringLiteral("VIEW_POKLADNI_KNIHA"), QStringLiteral("POKLADNI_KNIHA"), QStringLiteral("ORDER BY ID,CISLO_RADEK"));
}

void TFoPokladniKnihaView::VytvoritEditor()
{
    // The editor is created on the first call and then reused; each call hands it the list's
    // module name.
    if (!EditMemForm) EditMemForm = new TFoPokladniKnihaEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoPokladniKnihaView::PoSestaveniSloupcu()
{
    RozlozeniSloupcu s = sloupce();
    bool zmena = false;
    for (DefiniceSloupce& d : s)
        if ((d.pole == u"CASTKA" || d.pole == u"ZUSTATEK") && d.maska.isEmpty()) {
            d.maska = kFormatCastky.toString();
            zmena = true;
        }
    if (zmena) nastavSloupce(s);
}

void TFoPokladniKnihaView::NahledTisku()
{
    // The whole list as the user filtered it, not only the focused entry.
    TiskSeznamuPodleFiltru(kSestavaPokladniKniha);
}

QWidget* VytvoritPokladniKnihaView(QWidget* rodic, const QString& modul) { return vytvoritSeznam<TFoPokladniKnihaView>(rodic, modul); }
