/*
 * Reads, checks, normalises and saves the firm's identity in parameter record 1, and fills it in
 * from the ARES register. NacistIdentituFirmy returns the values together with the record's
 * version. UlozitIdentituFirmy normalises a copy through KontrolaIdentityFirmy, writes it through
 * ZapsatIdentituFirmy under that version, and reloads the global parameters.
 * PrevzitUlozenouIdentitu then lets an open parameter editor take over what was saved. Because the
 * version is read together with the values, a save can be refused when another user changed the
 * record in the meantime. The caller's values change only after a step succeeds, so a refused save
 * or lookup leaves the typing as it was.
 */
#include "IdentitaFirmy.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "codebooks/Ares.h"
#include "data/Databaze.h"
#include "data/MemTable.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString titulek() { return QString::fromUtf8(kTitulekIdentitaFirmy); }

// `i` is the position in the SELECT's column list; a null column comes back as an empty text.
QString text(const fb::Prikaz& q, int i)
{
    const QVariant v = q.hodnota(i);
    return v.isNull() ? QString() : v.toString();
}

QString bezMezer(QString s)
{
    // \s matches every whitespace character, inside the text as well as around it, so "123 45 678"
    // becomes "12345678".
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

} // namespace

IdentitaFirmy NacistIdentituFirmy(const Databaze& db, VerzeZaznamu* verze)
{
    IdentitaFirmy f;
    // Reset first, so that a missing record reports itself as not stored and without a stamp.
    if (verze) *verze = VerzeZaznamu{};
    fb::Transakce tr(db.spojeni(), fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, QStringLiteral("SELECT IU_OBCHODNI_JMENO, IU_ICO, IU_DIC, IU_PLATCE_DPH, IU_ULICE, IU_OBEC, IU_PSC, "
                                    "IU_STAT, CASOVE_RAZITKO_ZMENA FROM PARAM_GLOBAL WHERE ID = 1"));
    q.otevrit();
    if (q.dalsi()) {
        // Column 8 is CASOVE_RAZITKO_ZMENA, the stamp a later save is checked against.
        if (verze) *verze = VerzeZaznamu{true, q.hodnota(8)};
        f.ObchodniJmeno = text(q, 0);
        f.ICO = text(q, 1);
        f.DIC = text(q, 2);
        // A null or 0 column means not a VAT payer; any other number means a payer.
        f.PlatceDPH = !q.hodnota(3).isNull() && q.hodnota(3).toInt() != 0;
        f.Ulice = text(q, 4);
        f.Obec = text(q, 5);
        f.PSC = text(q, 6);
        f.Stat = text(q, 7);
    }
    q.zavrit();
    tr.commit();
    return f;
}

QString UpravitIco(const QString& ico)
{
    const QString s = bezMezer(ico);
    static const QRegularExpression cislice(QStringLiteral("^[0-9]{1,8}$"));
    // Only 1 to 8 digits are padded: "1234" becomes "00001234". Text with other characters or more
    // digits stays as typed, and PlatneIco then refuses it.
    return cislice.match(s).hasMatch() ? s.rightJustified(8, u'0') : s;
}

bool PlatneIco(const QString& ico)
{
    static const QRegularExpression osm(QStringLiteral("^[0-9]{8}$"));
    if (!osm.match(ico).hasMatch()) return false;
    int soucet = 0;
    // Example "12345679": 1·8+2·7+3·6+4·5+5·4+6·3+7·2 = 112, and 112 mod 11 = 2. Then (11−2) mod
    // 10 = 9, which matches the last digit, so the IČO passes.
    for (int i = 0; i < 7; ++i) soucet += (ico.at(i).unicode() - u'0') * (8 - i);
    return ico.at(7).unicode() - u'0' == (11 - soucet % 11) % 10;
}

QString UpravitDic(const QString& dic) { return bezMezer(dic).toUpper(); }

QString KontrolaIdentityFirmy(IdentitaFirmy& f)
{
    // Trimmed before the checks, so a name made only of blanks counts as empty.
    for (QString* t : {&f.ObchodniJmeno, &f.Ulice, &f.Obec, &f.PSC, &f.Stat}) *t = t->trimmed();
    f.ICO = UpravitIco(f.ICO);
    f.DIC = UpravitDic(f.DIC);

    if (f.ObchodniJmeno.isEmpty()) return QStringLiteral("Vyplňte obchodní jméno firmy.");
    if (!f.ICO.isEmpty()) {
        static const QRegularExpression cislice(QStringLiteral("^[0-9]+$"));
        // The IČO has already been padded, so 1 to 8 digits always pass this test. Only text with
        // other characters, or with more than 8 digits, reaches this message.
        if (!cislice.match(f.ICO).hasMatch() || f.ICO.size() != 8)
            return QStringLiteral("IČO „%1“ není platné: IČO má 8 číslic.").arg(f.ICO);
        if (!PlatneIco(f.ICO))
            return QStringLiteral("IČO „%1“ není platné: nesouhlasí kontrolní číslice (poslední číslice).").arg(f.ICO);
    }
    if (!f.DIC.isEmpty()) {
        static const QRegularExpression cesky(QStringLiteral("^CZ[0-9]{8,10}$"));
        static const QRegularExpression obecny(QStringLiteral("^[A-Z]{2}[0-9A-Z]{2,12}$"));
        // Any DIČ beginning with "CZ" must take the Czech form: "CZ12345678" passes, "CZ1234567"
        // does not. Other DIČs need two letters followed by 2 to 12 letters or digits.
        const bool ok = f.DIC.startsWith(QStringLiteral("CZ")) ? cesky.match(f.DIC).hasMatch() : obecny.match(f.DIC).hasMatch();
        if (!ok)
            return QStringLiteral("DIČ „%1“ není platné: české DIČ je „CZ“ a 8 až 10 číslic, zahraniční začíná kódem státu.")
                .arg(f.DIC);
    }
    // Tested after the DIČ's form, so a malformed DIČ gets its own message first.
    if (f.PlatceDPH && f.DIC.isEmpty()) return QStringLiteral("Plátce DPH musí mít vyplněné DIČ.");

    struct Delka {
        const QString* hodnota;
        const char* popis;
        int delka;
    };
    const Delka delky[] = {{&f.ObchodniJmeno, "Obchodní jméno", 60}, {&f.Ulice, "Ulice", 60}, {&f.Obec, "Obec", 60},
                           {&f.PSC, "PSČ", 60},                      {&f.Stat, "Stát", 40}};
    // Lengths are counted on the trimmed values. The first value over its limit in this table is
    // reported, with both the limit and the typed length.
    for (const Delka& d : delky)
        if (d.hodnota->size() > d.delka)
            return QStringLiteral("Pole „%1“ pojme nejvýše %2 znaků (zadáno %3).")
                .arg(QString::fromUtf8(d.popis))
                .arg(d.delka)
                .arg(d.hodnota->size());
    // An empty text means no fault; UlozitIdentituFirmy tests it with isEmpty.
    return {};
}

bool MuzeMenitParametryFirmy(const TDM1& dm)
{
    return dm.MuzeProvest(QLatin1String(MC_CIS_OBECNE), QLatin1String(AC_EDIT_REC));
}

namespace {

// The identity's columns and their values (the business name and IČO are
// not among the parameter record's fields, the rest are).
Parametry sloupceIdentity(const IdentitaFirmy& f)
{
    return {{QStringLiteral("IU_OBCHODNI_JMENO"), f.ObchodniJmeno},
            {QStringLiteral("IU_ICO"), f.ICO},
            {QStringLiteral("IU_DIC"), f.DIC},
            {QStringLiteral("IU_PLATCE_DPH"), f.PlatceDPH ? 1 : 0},
            {QStringLiteral("IU_ULICE"), f.Ulice},
            {QStringLiteral("IU_OBEC"), f.Obec},
            {QStringLiteral("IU_PSC"), f.PSC},
            {QStringLiteral("IU_STAT"), f.Stat}};
}

} // namespace

VerzeZaznamu ZapsatIdentituFirmy(const Databaze& db, const IdentitaFirmy& f, const VerzeZaznamu& verze, int idUzivatel)
{
    Parametry sloupce = sloupceIdentity(f);
    sloupce.push_back({QStringLiteral("ID_ZMENIL"), idUzivatel});
    // The creator and owner are written only when record 1 did not exist yet, so an existing
    // record keeps its own.
    if (!verze.ulozen) {
        sloupce.push_back({QStringLiteral("ID_CREATOR"), idUzivatel});
        sloupce.push_back({QStringLiteral("ID_VLASTNIK"), idUzivatel});
    }
    return db.UlozitSloupce(QStringLiteral("PARAM_GLOBAL"), 1, verze, sloupce);
}

bool UlozitIdentituFirmy(TDM1& dm, IdentitaFirmy& f, VerzeZaznamu& verze)
{
    if (!MuzeMenitParametryFirmy(dm)) {
        dialogy().upozorneni(QStringLiteral("Nemáte oprávnění měnit parametry firmy, identifikace firmy nebyla uložena."),
                             titulek());
        return false;
    }
    // Works on a copy, so `f` takes the normalised values only after the write has succeeded.
    IdentitaFirmy upravena = f;
    const QString chyba = KontrolaIdentityFirmy(upravena);
    if (!chyba.isEmpty()) {
        dialogy().upozorneni(chyba, titulek());
        return false;
    }
    try {
        // `verze` takes the returned version, so a second save from the same window is checked
        // against the record it has just written.
        verze = ZapsatIdentituFirmy(dm.db(), upravena, verze, dm.uzivatel.ID_Uzivatel);
    } catch (const ChybaSoubehu& e) {
        // Another user changed or deleted the parameters: nothing stored, the typing stays.
        dialogy().upozorneni(e.zprava(), titulek());
        return false;
    }
    f = upravena;
    NacistGlobalniParametry(dm.db(), QStringLiteral("1"), dm.parametry);
    return true;
}

bool PrevzitUlozenouIdentitu(MemTable& parametry, const VerzeZaznamu& puvodni, const IdentitaFirmy& ulozena,
                             const VerzeZaznamu& nova, int idUzivatel)
{
    // Nothing is open in the editor, so there is nothing to take over.
    if (parametry.jePrazdna()) return false;
    const QString id = QStringLiteral("ID"), razitko = QStringLiteral("CASOVE_RAZITKO_ZMENA");
    // For a stored record, the editor's record must have been saved under key 1, hold ID 1 and
    // carry the stamp the window read. For a record not yet stored, the editor must hold a new
    // record with no ID and no saved key.
    const bool zeStejne = puvodni.ulozen
                              ? parametry.ulozenyKlic() == QStringLiteral("1") && parametry.text(id) == QStringLiteral("1") &&
                                    StejneRazitko(parametry.hodnota(razitko), puvodni.razitko)
                              : parametry.jePrazdne(id) && parametry.ulozenyKlic().isEmpty();
    if (!zeStejne) return false;
    Parametry hodnoty = sloupceIdentity(ulozena);
    hodnoty.push_back({QStringLiteral("ID_ZMENIL"), idUzivatel});
    // The new stamp goes in, so the editor's own later save is checked against the version the
    // window wrote.
    hodnoty.push_back({razitko, nova.razitko});
    parametry.upravit();
    if (!puvodni.ulozen) {
        // Record 1 was created by the window: the editor now edits it.
        parametry.nastavit(id, 1);
        hodnoty.push_back({QStringLiteral("ID_CREATOR"), idUzivatel});
        hodnoty.push_back({QStringLiteral("ID_VLASTNIK"), idUzivatel});
    }
    for (const auto& [sloupec, hodnota] : hodnoty)
        if (parametry.maPole(sloupec)) parametry.nastavit(sloupec, hodnota);
    parametry.ulozit();
    // The saved key is set to "1", as for a record read from the database, so a later call takes
    // the stored branch.
    parametry.nastavitUlozenyKlic(QStringLiteral("1"));
    return true;
}

void PrevzitZAres(IdentitaFirmy& f, const TAresInfoSubjekt& s)
{
    const HodnotyAdresy h = SlozitHodnotyAres(s);
    f.ObchodniJmeno = h.ObchodniJmeno;
    f.Ulice = h.Ulice;
    f.Obec = h.Obec;
    f.PSC = h.PSC;
    // The IČO and DIČ are replaced only when the register gives them. The name and address are
    // replaced even when they are empty.
    if (!s.ICO.trimmed().isEmpty()) f.ICO = UpravitIco(s.ICO);
    if (!s.DIC.trimmed().isEmpty()) f.DIC = UpravitDic(s.DIC);
}

bool DoplnitIdentituZAres(IdentitaFirmy& f, const NastaveniAres& nastaveni)
{
    // The IČO is checked in its stored form, so an unpadded or blank-split number is accepted. An
    // empty IČO stays empty, fails PlatneIco and gets the request to fill it in.
    const QString ico = UpravitIco(f.ICO);
    if (!PlatneIco(ico)) {
        dialogy().upozorneni(ico.isEmpty() ? QStringLiteral("Pro vyhledání v ARES vyplňte IČO.")
                                           : QStringLiteral("IČO „%1“ není platné, v ARES je nelze vyhledat.").arg(ico),
                             titulek());
        return false;
    }
    DotazAres dotaz(nastaveni);
    try {
        if (!dotaz.Zaslat(ico)) {
            // A failed request has shown its message; an answer without a subject has not.
            if (dotaz.web.Ok)
                dialogy().informace(QStringLiteral("Subjekt s IČO %1 nebyl v ARES nalezen.").arg(ico), titulek());
            return false;
        }
    } catch (const ChybaOdpovediAres& e) {
        dialogy().upozorneni(QString::fromUtf8(e.what()), titulek());
        return false;
    }
    // The copy takes the normalised IČO and the register's values; `f` is replaced only once
    // everything has succeeded.
    IdentitaFirmy nova = f;
    nova.ICO = ico;
    PrevzitZAres(nova, dotaz.subjekt);
    f = nova;
    return true;
}

bool NabidnoutIdentituFirmy(const TDM1& dm)
{
    // The start-up offer needs both an empty business name and the right to change the parameters.
    return dm.parametry.FirmaObchodniNazev.trimmed().isEmpty() && MuzeMenitParametryFirmy(dm);
}
