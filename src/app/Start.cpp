#include "Start.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "codebooks/HesloUzivatele.h"
#include "codebooks/IdentitaFirmy.h"
#include "session/IniSoubor.h"
#include "session/Verze.h"
#include "session/VyjimkaLog.h"
#include "session/data/Pripojeni.h"
#include "maintenance/DruhDokladuPohoda.h"
#include "maintenance/PokladnaAModuly.h"
#include "maintenance/SirkaSloupcu.h"
#include "documents/PruvodniDoklady.h"
#include "maintenance/SpravaZaloh.h"
#include "maintenance/GeneratoryARazitka.h"
#include "maintenance/VlastniObjekty.h"
#include "maintenance/SystemoveCiselniky.h"
#include "maintenance/VerzeStruktury.h"

#include <QFile>

namespace {

QString titul() { return QString::fromUtf8(kTitulAplikace); }

QString zpravaChyby(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const fb::ChybaDatabaze*>(&e)) return db->zprava();
    return QString::fromUtf8(e.what());
}

} // namespace

TNastaveniStitku NacistNastaveniStitku(const QString& slozkaProgramu)
{
    const IniSoubor ini(slozkaProgramu + QStringLiteral("nastaveni.ini"));
    TNastaveniStitku n;
    n.IndexTiskarna = ini.cislo(QStringLiteral("STITKY"), QStringLiteral("INDEX_TISKARNA"), 0);
    n.LastIdVystavce = ini.cislo(QStringLiteral("STITKY"), QStringLiteral("LAST_ID_VYSTAVCE"), -1);
    n.Nacteno = true;
    return n;
}

bool ZapsatNastaveniStitku(const QString& slozkaProgramu, const TNastaveniStitku& n)
{
    const bool tiskarna = n.Nacteno || n.ZmenenaTiskarna;
    const bool vystavce = n.Nacteno || n.ZmenenVystavce;
    if (!tiskarna && !vystavce) return true;
    IniSoubor ini(slozkaProgramu + QStringLiteral("nastaveni.ini"));
    bool ok = true;
    if (tiskarna) ok = ini.zapsatCislo(QStringLiteral("STITKY"), QStringLiteral("INDEX_TISKARNA"), n.IndexTiskarna) && ok;
    if (vystavce) ok = ini.zapsatCislo(QStringLiteral("STITKY"), QStringLiteral("LAST_ID_VYSTAVCE"), n.LastIdVystavce) && ok;
    return ok;
}

void ResetMistnichNastaveni(const QString& slozkaProgramu)
{
    // lastsql.ini is tried twice: a list window may just be writing it.
    for (const char* soubor : {"lastsql.ini", "lastsql.ini", "mistni2.ini", "formsize.ini"}) {
        const QString cesta = slozkaProgramu + QLatin1String(soubor);
        if (QFile::exists(cesta) && !QFile::remove(cesta) && QFile::exists(cesta) && QLatin1String(soubor) != QLatin1String("lastsql.ini"))
            throw std::runtime_error(QStringLiteral("Soubor %1 nelze odstranit").arg(cesta).toStdString());
    }
    const QString lastsql = slozkaProgramu + QStringLiteral("lastsql.ini");
    if (QFile::exists(lastsql)) throw std::runtime_error(QStringLiteral("Soubor %1 nelze odstranit").arg(lastsql).toStdString());
}

void SpustitPlneniCiselniku(TDM1& dm, RozhraniStartu& okno)
{
    okno.zacatekPlneni();
    try {
        NaplnitSystemoveCiselniky(dm.db(), [&](int pozice, int maximum) { okno.prubehPlneni(pozice, maximum); });
    } catch (...) {
        okno.konecPlneni();
        throw;
    }
    okno.konecPlneni();
    okno.nastavPanel(4, QStringLiteral(" Systémové číselníky naplněny"));
}

bool SpustitPlneniCiselnikuZMenu(TDM1& dm, RozhraniStartu& okno)
{
    if (!dm.prava.prava().PravoZmenaStruktura) {
        dialogy().upozorneni(QStringLiteral("Nemáte oprávnění ke změně struktury dat "),
                             QStringLiteral("Vyplnění systémových číselníků"));
        return false;
    }
    SpustitPlneniCiselniku(dm, okno);
    return true;
}

VysledekStartu SpustitStart(TDM1& dm, RozhraniStartu& okno, TNastaveniStitku& stitky)
{
    // 1-2. Connection.
    if (!dm.PripojeniKDatabazi()) {
        const QString text = QStringLiteral("Připojení k databazi se nezdařilo, aplikace bude ukončena");
        dialogy().chyba(dm.chybaNastaveni().isEmpty() ? text : dm.chybaNastaveni() + QStringLiteral("\r\n\r\n") + text,
                        titul());
        return VysledekStartu::UkoncitIhned;
    }

    // 3. Login.
    T_UserInfo uzivatel;
    const short kod = okno.prihlasit(uzivatel);
    dm.uzivatel = uzivatel;
    if (kod != 1) {
        if (kod == 2)
            dialogy().upozorneni(QStringLiteral("Vyčerpán počet povolených pokusů k přihlášení - aplikace bude ukončena"),
                                 QStringLiteral("Upozornění"));
        else if (kod != 3)
            dialogy().chyba(QStringLiteral("Neznámý návratový kod přihlášení %1, aplikace bude ukončena").arg(kod),
                            QStringLiteral("Chyba"));
        return VysledekStartu::ZavritSekvenci;
    }

    // 4. Rights of the role, the user on the status bar, the user's parameters.
    try {
        dm.prava.NacistPravaRole(dm.db(), dm.uzivatel.RoleUzivatel);
    } catch (const std::exception& e) {
        dialogy().upozorneni(zpravaChyby(e), QStringLiteral("Upozornění"));
        return VysledekStartu::ZavritSekvenci;
    }
    okno.nastavPanel(7, QStringLiteral("Přihlášen %1 (%2)").arg(dm.uzivatel.NazevUzivatel, dm.uzivatel.NazevRoleUzivatel));
    dm.parametryUzivatele = NacistUzivatelskeParametry(dm.db(), dm.uzivatel.ID_Uzivatel);

    // 5. Structure.
    if (!KontrolaVerzeStruktury(dm, false, true, [&](short s, short p) { return okno.otevritPrevod(s, p); }))
        return VysledekStartu::UkoncitIhned;
    RozsiritSloupceFakturPriOtevreni(dm.db().spojeni());   // columns widened since the database was built
    DoplnitDruhDokladuPohodaPriOtevreni(dm.db().spojeni());   // Pohoda movements keyed by their document kind
    DoplnitUlozeniPredtiskuPriOtevreni(dm.db().spojeni());    // the preprint set head saved with every column
    DoplnitPokladnuAModulyPriOtevreni(dm.db().spojeni());   // the cash book's balance, the user's shown modules
    DoplnitZaznamZalohPriOtevreni(dm.db().spojeni());   // the record of the last backup
    DoplnitVlastniObjektyPriOtevreni(dm.db().spojeni());   // objects added to the structure since version 19

    // 5a. A database built before the key generators and the change-stamp
    //     triggers gets what it lacks. When that fails the work goes on: a
    //     save that needs a missing generator is refused by the database.
    try {
        DoplnitGeneratoryARazitka(dm.db());
    } catch (const std::exception& e) {
        dialogy().upozorneni(QStringLiteral("Databázi se nepodařilo doplnit generátory klíčů a hlídání změn záznamů. "
                                            "Ukládání nových záznamů může selhat; obraťte se na technickou podporu.\r\n\r\n") +
                                 zpravaChyby(e),
                             QStringLiteral("Upozornění"));
    }

    // 5b. The shipped password is public (the installation notes give it):
    //     the user sets one of their own or says "later" and is asked again
    //     at the next start.
    if (MaVychoziHeslo(dm.uzivatel)) okno.zmenitVychoziHeslo();

    // 6. Status bar.
    const rInfoDatabazeSysInfo info = dm.SystemInfo();
    okno.nastavPanel(3, titul() + u' ' + VerzeProgramu().Build);
    okno.nastavPanel(4, QStringLiteral(" Verze databáze: %1").arg(info.VerzeDatabaze));
    okno.nastavPanel(5, dm.netInfo.PouzivatGbak ? QStringLiteral("GBAK") : QStringLiteral("INT"));

    // 7. The firm's parameters.
    NacistGlobalniParametry(dm.db(), QStringLiteral("1"), dm.parametry);

    // 8. A new program version refills the system codebooks and forgets the
    //    saved window layouts.
    if (JeNovaVerzeProgramu(VerzeProgramu().Build, info.LastVerzeExe)) {
        SpustitPlneniCiselniku(dm, okno);
        try {
            ResetMistnichNastaveni(dm.slozky().program());
            okno.nastavPanel(8, QString::fromUtf8(kTextResetNastaveni));
        } catch (const std::exception& e) {
            dialogy().upozorneni(zpravaChyby(e), QStringLiteral("Upozornění"));
        }
    }
    dm.verzeZpracovana();

    // 9. An empty VAT codebook is refilled too.
    {
        fb::Transakce tr(dm.db().spojeni(), fb::Transakce::Druh::Cteni);
        fb::Prikaz q(tr, QStringLiteral("SELECT COUNT(*) FROM CS_DPH_OZNACENI"));
        q.provest();
        const bool prazdny = q.hodnota(0).toInt() == 0;
        tr.commit();
        if (prazdny) {
            SpustitPlneniCiselniku(dm, okno);
            dialogy().informace(QStringLiteral("Provedeno automatické vyplnění systémových číselníků"), QString());
        }
    }

    // A shared database still open with the shipped password: whoever knows
    // it (the documentation prints it) reaches the firm's data over the
    // network. The user who may change the parameters is told, every start.
    if (MuzeMenitParametryFirmy(dm)) {
        const fb::ParametryPripojeni pripojeni = ParametryPripojeni(dm.paramIni(), dm.nazevDatabaze());
        if (VychoziHesloNaServeru(pripojeni))
            dialogy().upozorneni(TextVychoziHesloNaServeru(pripojeni.databaze, dm.slozky().paramIni()),
                                 QStringLiteral("Upozornění"));
    }

    // A firm without a name would print invoices without their supplier:
    // the user who may change the parameters is offered its identity.
    if (NabidnoutIdentituFirmy(dm)
        && dialogy().otazka(QString::fromUtf8(kOtazkaIdentitaFirmy), QString::fromUtf8(kTitulekIdentitaFirmy)))
        okno.otevritIdentituFirmy();

    // 10. The start event; when the log cannot be written the rest of the
    //     start-up is skipped and the window stays usable.
    try {
        ZapsatUdalostDoLogu(QStringLiteral("TEST ON"), okno.jmenoOkna(), okno.titulekOkna());
    } catch (const TichePreruseni&) {
        return VysledekStartu::Pracovat;
    }

    // 11. Web version check in the background.
    okno.spustitKontroluVerze(dm.nazevDatabaze(), dm.velikostDatabazeMB());

    // 12. Label settings.
    stitky = NacistNastaveniStitku(dm.slozky().program());
    return VysledekStartu::Pracovat;
}
