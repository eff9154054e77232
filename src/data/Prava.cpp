/*
 * Loads a role's permissions from the database into a `PravaRole`: the role's own flags from
 * C_ROLE, then its per-module action list from a view. Each load runs in its own read transaction
 * and replaces the stored data only after its query has finished. `MuzeProvest` then answers
 * questions from the loaded list alone, without touching the database.
 */
#include "Prava.h"

#include "Databaze.h"

using fb::Prikaz;
using fb::Transakce;

namespace {

bool priznak(const Prikaz& q, const char* sloupec)
{
    const int i = q.indexSloupce(QLatin1String(sloupec));
    if (i < 0) return false;   // the lock columns are read only where the role table has them
    const QVariant v = q.hodnota(i);
    // A null value counts the same as 0, which denies the right.
    return !v.isNull() && v.toInt() != 0;
}

// Cuts the text to the given length; null gives an empty string.
QString kratky(const QVariant& v, int delka) { return v.isNull() ? QString() : v.toString().left(delka); }

} // namespace

void PravaRole::NacistPravaRole(const Databaze& db, int role)
{
    {
        Transakce tr(db.spojeni(), Transakce::Druh::Cteni);
        Prikaz q(tr, QStringLiteral(" SELECT * FROM C_ROLE WHERE ID =:ID "));
        q.nastav(QStringLiteral("ID"), role);
        q.otevrit();
        // With no row for the role, `p` stays default-constructed and still replaces the stored
        // rights.
        TPristupovaPrava p;
        if (q.dalsi()) {
            const QVariant nadrizenost = q.hodnota(QStringLiteral("NADRIZENOST_ROLE"));
            // A null rank is read as 0.
            p.NadrizenostRole = short(nadrizenost.isNull() ? 0 : nadrizenost.toInt());
            p.EditVlastniZaznam = priznak(q, "EDIT_VLASTNI_ZAZNAM");
            p.EditPodrizenaRole = priznak(q, "EDIT_PODRIZENA_ROLE");
            p.EditNadrizenaRole = priznak(q, "EDIT_NADRIZENA_ROLE");
            p.EditStejnaRole = priznak(q, "EDIT_STEJNA_ROLE");
            p.DeleteVlastniZaznam = priznak(q, "DELETE_VLASTNI_ZAZNAM");
            p.DeletePodrizenaRole = priznak(q, "DELETE_PODRIZENA_ROLE");
            p.DeleteNadrizenaRole = priznak(q, "DELETE_NADRIZENA_ROLE");
            p.DeleteStejnaRole = priznak(q, "DELETE_STEJNA_ROLE");
            p.NewVlastni = priznak(q, "NEW_VLASTNI_ZAZNAM");
            p.UzamknoutVlastniZaznam = priznak(q, "UZAMKNOUT_VLASTNI_ZAZNAM");
            p.UzamknoutPodrizenaRole = priznak(q, "UZAMKNOUT_PODRIZENY_ZAZNAM");
            p.UzamknoutNadrizenaRole = priznak(q, "UZAMKNOUT_NADRIZENY_ZAZNAM");
            p.UzamknoutStejnaRole = priznak(q, "UZAMKNOUT_STEJNY_ZAZNAM");
            p.OdemknoutVlastniZaznam = priznak(q, "ODEMKNOUT_VLASTNI_ZAZNAM");
            p.OdemknoutPodrizenaRole = priznak(q, "ODEMKNOUT_PODRIZENY_ZAZNAM");
            p.OdemknoutNadrizenaRole = priznak(q, "ODEMKNOUT_NADRIZENY_ZAZNAM");
            p.OdemknoutStejnaRole = priznak(q, "ODEMKNOUT_STEJNY_ZAZNAM");
            p.PravoMenitVlastnika = priznak(q, "PRAVO_MENIT_VLASTNIKA");
            p.PravoZamknoutZaznam = priznak(q, "PRAVO_ZAMYKAT_ZAZNAM");
            p.PravoOdemknoutZaznam = priznak(q, "PRAVO_ODEMKNOUT_ZAZNAM");
            p.PravoZalohovatData = priznak(q, "PRAVO_ZALOHOVAT");
            p.PravoObnovitData = priznak(q, "PRAVO_OBNOVIT_DATA");
            p.PravoZmenaStruktura = priznak(q, "PRAVO_ZMENA_STRUKTURA");
            p.PravoInfoDatabaze = priznak(q, "PRAVO_VIEW_INFO_BASE");
            p.PravoInfoVypisPravModul = priznak(q, "PRAVO_VIEW_INFO_PRAVA");
            p.PravoMenitVsechnaHesla = priznak(q, "PRAVO_MENIT_VSECHNA_HESLA");
            p.PravoMenitVlastniHeslo = priznak(q, "PRAVO_MENIT_VLASTNI_HESLO");
        }
        q.zavrit();
        tr.commit();
        // Assigned only after the commit, so a failing query leaves the earlier rights in place.
        m_prava = p;
    }
    NacistPravaAkci(db, role);
}

void PravaRole::NacistPravaAkci(const Databaze& db, int role)
{
    Transakce tr(db.spojeni(), Transakce::Druh::Cteni);
    QVector<rSeznamPravRole> seznam;
    {
        // The count is used only to reserve space; the list itself comes from the second query.
        Prikaz pocet(tr, QStringLiteral("SELECT COUNT(*) FROM VIEW_C_ROLE_PRAVA_SEZNAM  WHERE ID_ROLE=:ROLE "));
        pocet.nastav(QStringLiteral("ROLE"), role);
        pocet.provest();
        seznam.reserve(pocet.hodnota(0).toInt());
    }
    // The order groups actions by module and, within a module, by their set order.
    Prikaz q(tr, QStringLiteral("SELECT * FROM VIEW_C_ROLE_PRAVA_SEZNAM  WHERE ID_ROLE=:ROLE  ORDER BY ID_MODUL,AKCE_PORADI,ID_AKCE"));
    q.nastav(QStringLiteral("ROLE"), role);
    q.otevrit();
    while (q.dalsi()) {
        rSeznamPravRole r;
        r.IDRole = q.hodnota(QStringLiteral("ID_ROLE")).toInt();
        r.IdModul = kratky(q.hodnota(QStringLiteral("ID_MODUL")), 20);
        r.IdAkce = kratky(q.hodnota(QStringLiteral("ID_AKCE")), 20);
        r.ModulPopis = kratky(q.hodnota(QStringLiteral("MODUL_A_CODE_POPIS")), 60);
        r.AkcePopis = kratky(q.hodnota(QStringLiteral("AKCE_POPIS")), 60);
        r.AkcePovolena = priznak(q, "AKCE_POVOLENA");
        const QVariant index = q.hodnota(QStringLiteral("AKCE_INDEX"));
        r.AkceIndex = short(index.isNull() ? 0 : index.toInt());
        seznam.push_back(r);
    }
    q.zavrit();
    tr.commit();
    // Replaced only after the commit, so an error keeps the previous list.
    m_seznam = seznam;
}

bool PravaRole::MuzeProvest(int role, const QString& modul, const QString& akce, rSeznamPravRole* nalezeno) const
{
    // A linear search that returns on the first match of role, module and action, so a role other
    // than the loaded one is always denied.
    for (const rSeznamPravRole& r : m_seznam) {
        if (r.IDRole == role && r.IdModul == modul && r.IdAkce == akce) {
            if (nalezeno) *nalezeno = r;
            return r.AkcePovolena;
        }
    }
    // When nothing is found, the output is reset to an empty record and the action is denied.
    if (nalezeno) *nalezeno = rSeznamPravRole{};
    return false;
}
