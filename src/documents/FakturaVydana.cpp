/*
 * Applies the invoice head's rules to a head MemTable and writes head and rows to the database.
 * Setters of the head call DoEditaceHlavicky before their first change, and long texts are cut to
 * the field's size before they are set. The date helpers change a due or supply date only while it
 * still holds what the issue date gave it, so a date the user set stays. UlozitFakturu first
 * renumbers the rows and fills the supply date, then hands the rows, with zero discounts made
 * null, to UlozitDokladSRadky, whose callback recomputes the totals.
 */
#include "FakturaVydana.h"

#include "session/Parametry.h"
#include "codebooks/CisloDokladu.h"
#include "data/fb/Fb.h"
#include "framework/SelectSeznamu.h"

namespace {

// Line separator of the carrier texts, the duplicate question and the validation messages.
const QString kCrLf = QStringLiteral("\r\n");

// True while the table is inserting or updating, so a caller knows whether it must still open or
// post an edit.
bool vEditaci(const MemTable& m)
{
    return m.stav() == MemTable::Stav::Vlozeni || m.stav() == MemTable::Stav::Uprava;
}

// A text set by a command is cut to its field; everything else goes through
// the field's own check.
void nastavText(MemTable& m, const char* pole, const QString& hodnota)
{
    // A field not found (index -1) or with size 0 is not cut; with size 10, a 14-character text
    // keeps its first 10 characters.
    const int i = m.indexPole(QLatin1String(pole));
    QString v = hodnota;
    if (i >= 0 && m.pole(i).velikost > 0 && v.size() > m.pole(i).velikost) v.truncate(m.pole(i).velikost);
    // An empty text is stored as null, not as an empty string.
    m.nastavit(QLatin1String(pole), v.isEmpty() ? QVariant() : QVariant(v));
}

// The id text is trimmed and parsed: " 12 " gives 12, while an empty or non-numeric text gives
// null.
QVariant idNeboNull(const QString& id)
{
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

void PouzitPravidloNaHlavicku(MemTable& h, const TInfoDokladPravidla& p)
{
    DoEditaceHlavicky(h);
    h.nastavit(QStringLiteral("ID_FAKT_PRAVIDLO"), idNeboNull(p.Id));
    h.nastavit(QStringLiteral("ID_BANKOVNI_UCET"), idNeboNull(p.IdBankovniUcet));
    nastavText(h, "ZPUSOB_UHRADY", p.ZpusobUhrady);
    nastavText(h, "KONST_SYMBOL", p.KonstSymbol);
    nastavText(h, "TEXT_ZACATEK", p.UvodniText);
    h.nastavit(QStringLiteral("CISLO_FAKTURA"), CisloDokladuZPravidla(p));
}

QString VariabilniSymbolFaktury(const QString& cisloFaktury)
{
    // The head keeps at most ten digits: of 13 digits, right(10) drops the first three; ten or
    // fewer are kept whole.
    const QString cislice = VariabilniSymbol(cisloFaktury);
    return cislice.size() > 10 ? cislice.right(10) : cislice;
}

void NastavitVariabilniSymbol(MemTable& h)
{
    DoEditaceHlavicky(h);
    const QString vs = VariabilniSymbolFaktury(h.text(QStringLiteral("CISLO_FAKTURA")));
    // An invoice number without digits leaves VAR_SYMBOL null, which KontrolaFaktury then reports.
    h.nastavit(QStringLiteral("VAR_SYMBOL"), vs.isEmpty() ? QVariant() : QVariant(vs));
}

void NastavitOdberatele(MemTable& h, const TInfoAdresar& a)
{
    DoEditaceHlavicky(h);
    h.nastavit(QStringLiteral("ODBERATEL_ID"), a.ID);
    nastavText(h, "ODBERATEL_NAZEV", a.ObchodniJmeno);
    nastavText(h, "ODBERATEL_ULICE", a.Ulice);
    nastavText(h, "ODBERATEL_OBEC", a.Obec);
    nastavText(h, "ODBERATEL_PSC", a.PSC);
    nastavText(h, "ODBERATEL_IC", a.IC);
    nastavText(h, "ODBERATEL_DIC", a.DIC);
    nastavText(h, "ODBERATEL_EMAIL", a.Email);
}

void VymazatOdberatele(MemTable& h)
{
    DoEditaceHlavicky(h);
    // All eight customer fields are cleared, the ID included, so no part of the previous customer
    // is left.
    for (const char* pole : {"ODBERATEL_ID", "ODBERATEL_NAZEV", "ODBERATEL_ULICE", "ODBERATEL_OBEC", "ODBERATEL_PSC",
                             "ODBERATEL_IC", "ODBERATEL_DIC", "ODBERATEL_EMAIL"})
        h.vymazat(QLatin1String(pole));
}

QString TextVlastniPrepravy(const TGlobalParamInfo& p)
{
    return p.FirmaObchodniNazev + kCrLf + p.FirmaUlice + kCrLf + p.FirmaObec;
}

QString TextPrepravceOdberatel(const MemTable& h)
{
    // Three lines: name, street, then postal code and town joined by a space.
    return h.text(QStringLiteral("ODBERATEL_NAZEV")) + kCrLf + h.text(QStringLiteral("ODBERATEL_ULICE")) + kCrLf +
           h.text(QStringLiteral("ODBERATEL_PSC")) + QLatin1Char(' ') + h.text(QStringLiteral("ODBERATEL_OBEC"));
}

void DoplnitDataZVystaveni(MemTable& h, const QDate& predchozi, int dnySplatnosti)
{
    const QDate vystaveni = h.hodnota(QStringLiteral("DATUM_VYSTAVENI")).toDate();
    if (!vystaveni.isValid()) return;
    // Sets one date that follows the issue date; drive is what the previous issue date gave this
    // field.
    auto nasleduje = [&](const char* pole, const QDate& datum, const QDate& drive) {
        const QDate ted = h.hodnota(QLatin1String(pole)).toDate();
        // Already right: nothing is set, so the head is not put into editing for no change.
        if (ted == datum) return;
        // With no valid previous date, any valid date is kept as the user's.
        if (ted.isValid() && !(drive.isValid() && ted == drive)) return;   // the user's own date
        DoEditaceHlavicky(h);
        h.nastavit(QLatin1String(pole), datum);
    };
    nasleduje("DATUM_ZP", vystaveni, predchozi);
    // Issue moved from 1.3. to 5.3. with 14 days: a due date of 15.3. becomes 19.3.; a due date of
    // 20.3. stays.
    nasleduje("DATUM_SPLATNOST", vystaveni.addDays(dnySplatnosti), predchozi.isValid() ? predchozi.addDays(dnySplatnosti) : QDate());
}

void ZmenitDnySplatnosti(MemTable& h, int predchoziDny, int noveDny)
{
    const QDate vystaveni = h.hodnota(QStringLiteral("DATUM_VYSTAVENI")).toDate();
    // An empty table or a head without an issue date is left as it is.
    if (!vystaveni.isValid() || h.jePrazdna()) return;
    const QDate splatnost = h.hodnota(QStringLiteral("DATUM_SPLATNOST")).toDate();
    // Issue 1.3., days 14 to 30: a due date of 15.3. moves to 31.3.; 20.3. stays; an empty one
    // becomes 31.3.
    if (splatnost.isValid() && splatnost != vystaveni.addDays(predchoziDny)) return;   // the user's own date
    if (splatnost == vystaveni.addDays(noveDny)) return;
    DoEditaceHlavicky(h);
    h.nastavit(QStringLiteral("DATUM_SPLATNOST"), vystaveni.addDays(noveDny));
}

bool DoplnitDatumPlneni(MemTable& h)
{
    // Changes nothing unless the head has a row, DATUM_ZP is null and DATUM_VYSTAVENI is set.
    if (h.jePrazdna() || !h.jeNull(QStringLiteral("DATUM_ZP")) || h.jeNull(QStringLiteral("DATUM_VYSTAVENI"))) return false;
    const bool posted = !vEditaci(h);
    // A posted head is opened and posted again here; a head still in editing is left for the
    // caller to post.
    if (posted) h.upravit();
    h.nastavit(QStringLiteral("DATUM_ZP"), h.hodnota(QStringLiteral("DATUM_VYSTAVENI")));
    if (posted) h.ulozit();
    return true;
}

QStringList FakturySeStejnymCislem(const Databaze& db, const QString& cislo, const QVariant& idFaktury)
{
    QStringList faktury;
    if (cislo.trimmed().isEmpty()) return faktury;
    auto tr = db.NovaCteciTransakce();
    fb::Prikaz q(*tr, QStringLiteral("SELECT DATUM_VYSTAVENI, ODBERATEL_NAZEV FROM FAKTURA_HEAD "
                                     "WHERE UPPER(TRIM(CISLO_FAKTURA)) = UPPER(TRIM(CAST(:CISLO AS VARCHAR(20)))) "
                                     "AND ID IS DISTINCT FROM :ID ORDER BY DATUM_VYSTAVENI, ID"));
    q.nastav(QStringLiteral("CISLO"), cislo);
    // A null id stays null; any other goes as a 64-bit integer.
    q.nastav(QStringLiteral("ID"), idFaktury.isNull() ? QVariant() : QVariant(idFaktury.toLongLong()));
    q.otevrit();
    while (q.dalsi()) {
        const QDate d = q.hodnota(0).toDate();
        QString popis = d.isValid() ? QStringLiteral("vystavena %1").arg(d.toString(QStringLiteral("dd.MM.yyyy")))
                                    : QStringLiteral("bez data vystavení");
        const QString odberatel = q.hodnota(1).toString().trimmed();
        popis += QStringLiteral(", ") + (odberatel.isEmpty() ? QStringLiteral("bez odběratele") : odberatel);
        faktury << popis;
    }
    q.zavrit();
    tr->commit();
    return faktury;
}

QString OtazkaStejnehoCisla(const QString& cislo, const QStringList& faktury)
{
    // Singular or plural wording by the number of invoices found.
    QString text = faktury.size() == 1 ? QStringLiteral("Faktura s číslem „%1“ už je uložena:").arg(cislo.trimmed())
                                       : QStringLiteral("Faktury s číslem „%1“ už jsou uloženy:").arg(cislo.trimmed());
    for (const QString& f : faktury) text += kCrLf + QStringLiteral("    ") + f;
    return text + kCrLf + kCrLf + QStringLiteral("Uložit i tuto fakturu se stejným číslem?");
}

QString KontrolaFaktury(const MemTable& h)
{
    QString chyby;
    // Each failure starts with CR LF, so a non-empty result begins with a line break.
    if (h.text(QStringLiteral("CISLO_FAKTURA")).trimmed().isEmpty()) chyby += kCrLf + QStringLiteral("Neplatné číslo faktury");
    if (h.text(QStringLiteral("VAR_SYMBOL")).trimmed().isEmpty()) chyby += kCrLf + QStringLiteral("Neplatný variabilní symbol ");
    if (h.jeNull(QStringLiteral("DATUM_VYSTAVENI"))) chyby += kCrLf + QStringLiteral("Neplatné datum vystavení");
    if (h.jeNull(QStringLiteral("DATUM_SPLATNOST"))) chyby += kCrLf + QStringLiteral("Neplatné datum splatnosti");
    return chyby;
}

void UlozitFakturu(const Databaze& db, MemTable& hlavicka, MemTable& radky)
{
    // Both steps come before the rows are taken over, so the stored rows carry the new numbers and
    // the head its supply date.
    PrecislovatRadky(radky);
    DoplnitDatumPlneni(hlavicka);
    // What is written differs from what the user sees only in the discount: a
    // zero discount is stored as null. The memory rows stay untouched.
    MemTable zapis = radky;
    if (zapis.jeOtevreno()) {
        // A row still being edited is posted first, so its values are in the rows walked below.
        if (vEditaci(zapis)) zapis.ulozit();
        for (int i = 0; i < zapis.pocetRadku(); ++i) {
            zapis.prejit(i);
            const QVariant s = zapis.hodnota(QStringLiteral("SLEVA_PROC"));
            // Only a discount of exactly zero is cleared: 0 becomes null, while 5 and null stay.
            if (!s.isNull() && s.toDouble() == 0.0) {
                zapis.upravit();
                zapis.vymazat(QStringLiteral("SLEVA_PROC"));
                zapis.ulozit();
            }
        }
    }
    // A new invoice takes its key inside the save; the totals follow it.
    UlozitDokladSRadky(db, hlavicka, QLatin1String(kTabulkaFakturaHead), zapis, QLatin1String(kTabulkaFakturaRows),
                       [&hlavicka](fb::Transakce& tr) {
                           fb::Prikaz q(tr, QStringLiteral("EXECUTE PROCEDURE AKTUALIZACE_CENY_FAKTURY :ID_FAKTURA_HEAD"),
                                        fb::Prikaz::Priprava::Opakovana);
                           // The head's ID is read when the callback runs, not when it is built.
                           q.nastav(QStringLiteral("ID_FAKTURA_HEAD"), hlavicka.hodnota(QStringLiteral("ID")));
                           q.provest();
                       });
}

void NacistRadkyFaktury(const Databaze& db, MemTable& radky, const QVariant& idHlavicky)
{
    // Loads the rows of this head through the rows query and its :ID_HEAD parameter.
    NacistRadkyDokladu(db, radky, QLatin1String(kSqlRadkuFaktury), idHlavicky);
}

int NajitKartyPodleKodu(const Databaze& db, const QString& kod, TInfoCZbozi& karta)
{
    if (!TextMuzeBytVDatabazi(kod)) return 0;   // no card can have such a code
    auto tr = db.NovaCteciTransakce();
    // The count of matching cards is returned; the query runs in its own read transaction,
    // committed when done.
    const int n = db.NacistZbozi(*tr, QStringLiteral("SELECT * FROM VIEW_C_ZBOZI  WHERE KOD_KARTA=:KOD ORDER BY KOD_KARTA"), karta,
                                 {{QStringLiteral("KOD"), kod}});
    tr->commit();
    return n;
}

QString PodminkaKoduKarty(const QString& kod)
{
    if (!TextMuzeBytVDatabazi(kod)) return QLatin1String(kPodminkaBezVysledku);
    // The code goes into the condition as a quoted literal, since the caller gets a text
    // condition, not a parameter.
    return QStringLiteral(" KOD_KARTA=%1 ").arg(fb::textovyLiteral(kod));
}
