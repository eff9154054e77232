/*
 * Loads the firm's and the user's parameters through fb query objects. Each query runs in its own
 * read transaction, which is committed after the query closes. It also prepares a user's
 * PARAM_USER row for saving. The two column helpers turn a missing column or a NULL into an empty
 * string or 0.
 */
#include "Parametry.h"

#include "data/Databaze.h"

using fb::Prikaz;
using fb::Transakce;

namespace {

// A result without that column gives an empty string, as does a NULL value.
QString text(const Prikaz& q, const char* sloupec)
{
    const int i = q.indexSloupce(QLatin1String(sloupec));
    if (i < 0) return QString();
    const QVariant v = q.hodnota(i);
    return v.isNull() ? QString() : v.toString();
}

int cislo(const Prikaz& q, const char* sloupec)
{
    const int i = q.indexSloupce(QLatin1String(sloupec));
    if (i < 0) return 0;
    const QVariant v = q.hodnota(i);
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

bool NacistGlobalniParametry(const Databaze& db, const QString& id, TGlobalParamInfo& out)
{
    Transakce tr(db.spojeni(), Transakce::Druh::Cteni);
    Prikaz q(tr, QStringLiteral(" SELECT * FROM PARAM_GLOBAL WHERE ID = :ID "));
    q.nastav(QStringLiteral("ID"), id);
    q.otevrit();
    // When no row matches, the function returns before the commit and out is not touched.
    if (!q.dalsi()) return false;
    // Works on a copy and assigns it to out only after the commit, so a failure in the query
    // leaves out as it was. Fields not read here keep the values out already had.
    TGlobalParamInfo p = out;
    p.FirmaObchodniNazev = text(q, "IU_OBCHODNI_JMENO");
    p.FirmaICO = text(q, "IU_ICO");
    p.FirmaUlice = text(q, "IU_ULICE");
    p.FirmaObec = text(q, "IU_OBEC");
    p.FirmaPSC = text(q, "IU_PSC");
    p.FirmaStat = text(q, "IU_STAT");
    p.FirmaDIC = text(q, "IU_DIC");
    // Any nonzero integer counts as a VAT payer.
    p.FirmaPlatceDPH = cislo(q, "IU_PLATCE_DPH") != 0;
    p.FirmaEmail = text(q, "IU_EMAIL");
    p.FirmaTelefon = text(q, "IU_TELEFON");
    p.FirmaKontaktniOsoba = text(q, "IU_KONTAKT_OSOBA");
    p.FirmaSZRFarmar = text(q, "IU_SZR_FARMAR");
    p.FirmaLoginFarmar = text(q, "IU_LOGIN_FARMAR");
    p.FirmaPassFarmar = text(q, "IU_PASSWORD_FARMAR");
    p.FirmaRejstrikInfo = text(q, "IU_REJSTRIK_INFO");
    p.FirmaWebAdresa = text(q, "IU_WEB_ADRESA");
    p.CestaLogo1 = text(q, "DO_CESTA_LOGO_1");
    p.CestaLogo2 = text(q, "DO_CESTA_LOGO_2");
    p.CestaRazitko1 = text(q, "DO_CESTA_RAZITKO_1");
    p.DphSazbaZakladni = cislo(q, "DPH_SAZBA_ZAKLADNI");
    p.DphSazbaSnizena1 = cislo(q, "DPH_SAZBA_SNIZENA_1");
    p.DphSazbaSnizena2 = cislo(q, "DPH_SAZBA_SNIZENA_2");
    p.FaIdVychoziReport = cislo(q, "FA_ID_VYCHOZI_REPORT");
    q.zavrit();
    tr.commit();
    out = p;
    return true;
}

int SazbaDphPodleIndexu(const TGlobalParamInfo& p, short index)
{
    // Index 3, like any index other than 1, 2 and 4, gives 0.
    switch (index) {
    case 1: return p.DphSazbaZakladni;
    case 2: return p.DphSazbaSnizena1;
    case 4: return p.DphSazbaSnizena2;
    default: return 0;
    }
}

TUserParamInfo NacistUzivatelskeParametry(const Databaze& db, int idUzivatel)
{
    TUserParamInfo p;
    p.ID_Uzivatel = idUzivatel;
    Transakce tr(db.spojeni(), Transakce::Druh::Cteni);
    Prikaz q(tr, QStringLiteral("SELECT *  FROM PARAM_USER WHERE ID_USER = :ID ORDER BY ID"));
    q.nastav(QStringLiteral("ID"), idUzivatel);
    q.otevrit();
    // Column indexes are looked up once. A result lacking a column gives -1, and zapnuto returns
    // false for it.
    const int pokladna = q.indexSloupce(QStringLiteral("ZOBRAZIT_POKLADNI_KNIHU"));
    const int denik = q.indexSloupce(QStringLiteral("ZOBRAZIT_EXPEDICNI_DENIK"));
    // A module is turned on only by a non-NULL value equal to 1.
    auto zapnuto = [&q](int i) { return i >= 0 && !q.hodnota(i).isNull() && q.hodnota(i).toInt() == 1; };
    // Rows come ordered by ID and each one overwrites the last, so the result holds the row with
    // the highest ID. With no rows, IdZaznamu stays 0.
    while (q.dalsi()) {
        p.Popis = text(q, "POPIS");
        p.IdZaznamu = q.hodnota(QStringLiteral("ID")).toInt();
        p.ZobrazitPokladniKnihu = zapnuto(pokladna);
        p.ZobrazitExpedicniDenik = zapnuto(denik);
    }
    q.zavrit();
    tr.commit();
    return p;
}

MemTable ZaznamModuluUzivatele(const Databaze& db, int idUzivatel, bool pokladniKniha, bool expedicniDenik)
{
    const QString tabulka = QStringLiteral("PARAM_USER");
    MemTable m = MemTable::proTabulku(tabulka);
    const TUserParamInfo ulozene = NacistUzivatelskeParametry(db, idUzivatel);
    // An existing row is loaded and put into edit mode so its other columns are kept. Otherwise an
    // emptied table gets a new row for this user, keyed by PriraditKlic.
    if (ulozene.IdZaznamu > 0) {
        db.NacistZaznam(m, QStringLiteral("SELECT * FROM PARAM_USER WHERE ID = :ID"), {{QStringLiteral("ID"), ulozene.IdZaznamu}});
        m.upravit();
    } else {
        m.otevrit();
        m.vyprazdnit();
        m.pridat();
        m.nastavit(QStringLiteral("ID_USER"), idUzivatel);
        PriraditKlic(db, m, tabulka);
    }
    // Both module flags are set on either path, once the row is ready.
    m.nastavit(QStringLiteral("ZOBRAZIT_POKLADNI_KNIHU"), pokladniKniha);
    m.nastavit(QStringLiteral("ZOBRAZIT_EXPEDICNI_DENIK"), expedicniDenik);
    m.ulozit();
    return m;
}
