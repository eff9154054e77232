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

QString text(const fb::Prikaz& q, int i)
{
    const QVariant v = q.hodnota(i);
    return v.isNull() ? QString() : v.toString();
}

QString bezMezer(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

} // namespace

IdentitaFirmy NacistIdentituFirmy(const Databaze& db)
{
    IdentitaFirmy f;
    fb::Transakce tr(db.spojeni(), fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, QStringLiteral("SELECT IU_OBCHODNI_JMENO, IU_ICO, IU_DIC, IU_PLATCE_DPH, IU_ULICE, IU_OBEC, IU_PSC, "
                                    "IU_STAT FROM PARAM_GLOBAL WHERE ID = 1"));
    q.otevrit();
    if (q.dalsi()) {
        f.ObchodniJmeno = text(q, 0);
        f.ICO = text(q, 1);
        f.DIC = text(q, 2);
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
    return cislice.match(s).hasMatch() ? s.rightJustified(8, u'0') : s;
}

bool PlatneIco(const QString& ico)
{
    static const QRegularExpression osm(QStringLiteral("^[0-9]{8}$"));
    if (!osm.match(ico).hasMatch()) return false;
    int soucet = 0;
    for (int i = 0; i < 7; ++i) soucet += (ico.at(i).unicode() - u'0') * (8 - i);
    return ico.at(7).unicode() - u'0' == (11 - soucet % 11) % 10;
}

QString UpravitDic(const QString& dic) { return bezMezer(dic).toUpper(); }

QString KontrolaIdentityFirmy(IdentitaFirmy& f)
{
    for (QString* t : {&f.ObchodniJmeno, &f.Ulice, &f.Obec, &f.PSC, &f.Stat}) *t = t->trimmed();
    f.ICO = UpravitIco(f.ICO);
    f.DIC = UpravitDic(f.DIC);

    if (f.ObchodniJmeno.isEmpty()) return QStringLiteral("Vyplňte obchodní jméno firmy.");
    if (!f.ICO.isEmpty()) {
        static const QRegularExpression cislice(QStringLiteral("^[0-9]+$"));
        if (!cislice.match(f.ICO).hasMatch() || f.ICO.size() != 8)
            return QStringLiteral("IČO „%1“ není platné: IČO má 8 číslic.").arg(f.ICO);
        if (!PlatneIco(f.ICO))
            return QStringLiteral("IČO „%1“ není platné: nesouhlasí kontrolní číslice (poslední číslice).").arg(f.ICO);
    }
    if (!f.DIC.isEmpty()) {
        static const QRegularExpression cesky(QStringLiteral("^CZ[0-9]{8,10}$"));
        static const QRegularExpression obecny(QStringLiteral("^[A-Z]{2}[0-9A-Z]{2,12}$"));
        const bool ok = f.DIC.startsWith(QStringLiteral("CZ")) ? cesky.match(f.DIC).hasMatch() : obecny.match(f.DIC).hasMatch();
        if (!ok)
            return QStringLiteral("DIČ „%1“ není platné: české DIČ je „CZ“ a 8 až 10 číslic, zahraniční začíná kódem státu.")
                .arg(f.DIC);
    }
    if (f.PlatceDPH && f.DIC.isEmpty()) return QStringLiteral("Plátce DPH musí mít vyplněné DIČ.");

    struct Delka {
        const QString* hodnota;
        const char* popis;
        int delka;
    };
    const Delka delky[] = {{&f.ObchodniJmeno, "Obchodní jméno", 60}, {&f.Ulice, "Ulice", 60}, {&f.Obec, "Obec", 60},
                           {&f.PSC, "PSČ", 60},                      {&f.Stat, "Stát", 40}};
    for (const Delka& d : delky)
        if (d.hodnota->size() > d.delka)
            return QStringLiteral("Pole „%1“ pojme nejvýše %2 znaků (zadáno %3).")
                .arg(QString::fromUtf8(d.popis))
                .arg(d.delka)
                .arg(d.hodnota->size());
    return {};
}

bool MuzeMenitParametryFirmy(const TDM1& dm)
{
    return dm.MuzeProvest(QLatin1String(MC_CIS_OBECNE), QLatin1String(AC_EDIT_REC));
}

bool UlozitIdentituFirmy(TDM1& dm, IdentitaFirmy& f)
{
    if (!MuzeMenitParametryFirmy(dm)) {
        dialogy().upozorneni(QStringLiteral("Nemáte oprávnění měnit parametry firmy, identifikace firmy nebyla uložena."),
                             titulek());
        return false;
    }
    IdentitaFirmy upravena = f;
    const QString chyba = KontrolaIdentityFirmy(upravena);
    if (!chyba.isEmpty()) {
        dialogy().upozorneni(chyba, titulek());
        return false;
    }
    // Only the identity's columns: whatever else record 1 holds stays.
    dm.db().ProvestPrikaz(
        QStringLiteral("UPDATE OR INSERT INTO PARAM_GLOBAL (ID, IU_OBCHODNI_JMENO, IU_ICO, IU_DIC, IU_PLATCE_DPH, IU_ULICE, "
                       "IU_OBEC, IU_PSC, IU_STAT, ID_ZMENIL, CASOVE_RAZITKO_ZMENA) VALUES (1, :JMENO, :ICO, :DIC, :PLATCE, "
                       ":ULICE, :OBEC, :PSC, :STAT, :ZMENIL, CURRENT_TIMESTAMP) MATCHING (ID)"),
        {{QStringLiteral("JMENO"), upravena.ObchodniJmeno},
         {QStringLiteral("ICO"), upravena.ICO},
         {QStringLiteral("DIC"), upravena.DIC},
         {QStringLiteral("PLATCE"), upravena.PlatceDPH ? 1 : 0},
         {QStringLiteral("ULICE"), upravena.Ulice},
         {QStringLiteral("OBEC"), upravena.Obec},
         {QStringLiteral("PSC"), upravena.PSC},
         {QStringLiteral("STAT"), upravena.Stat},
         {QStringLiteral("ZMENIL"), dm.uzivatel.ID_Uzivatel}});
    f = upravena;
    NacistGlobalniParametry(dm.db(), QStringLiteral("1"), dm.parametry);
    return true;
}

void PrevzitIdentituDoZaznamu(const Databaze& db, MemTable& parametry)
{
    const char* const sloupce[] = {"IU_OBCHODNI_JMENO", "IU_ICO", "IU_DIC", "IU_PLATCE_DPH", "IU_ULICE", "IU_OBEC",
                                   "IU_PSC", "IU_STAT", "ID_ZMENIL", "CASOVE_RAZITKO_ZMENA"};
    QStringList seznam;
    for (const char* s : sloupce) seznam << QLatin1String(s);
    fb::Transakce tr(db.spojeni(), fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, QStringLiteral("SELECT %1 FROM PARAM_GLOBAL WHERE ID = 1").arg(seznam.join(QStringLiteral(", "))));
    q.otevrit();
    if (q.dalsi() && !parametry.jePrazdna()) {
        parametry.upravit();
        for (int i = 0; i < seznam.size(); ++i)
            if (parametry.maPole(seznam[i])) parametry.nastavit(seznam[i], q.hodnota(i));
        parametry.ulozit();
    }
    q.zavrit();
    tr.commit();
}

void PrevzitZAres(IdentitaFirmy& f, const TAresInfoSubjekt& s)
{
    const HodnotyAdresy h = SlozitHodnotyAres(s);
    f.ObchodniJmeno = h.ObchodniJmeno;
    f.Ulice = h.Ulice;
    f.Obec = h.Obec;
    f.PSC = h.PSC;
    if (!s.ICO.trimmed().isEmpty()) f.ICO = UpravitIco(s.ICO);
    if (!s.DIC.trimmed().isEmpty()) f.DIC = UpravitDic(s.DIC);
}

bool DoplnitIdentituZAres(IdentitaFirmy& f, const NastaveniAres& nastaveni)
{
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
    IdentitaFirmy nova = f;
    nova.ICO = ico;
    PrevzitZAres(nova, dotaz.subjekt);
    f = nova;
    return true;
}

bool NabidnoutIdentituFirmy(const TDM1& dm)
{
    return dm.parametry.FirmaObchodniNazev.trimmed().isEmpty() && MuzeMenitParametryFirmy(dm);
}
