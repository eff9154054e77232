/*
 * Connects the program's print commands to the report engine. A catalogue lists the built-in
 * reports by number and group for the report list. A dispatch table maps a report number to its
 * kind, its master and detail statements, and its template file. ProvedTiskReportu looks up the
 * row, puts the caller's filter into the master statement, and goes to a single-dataset or a
 * master-detail report. Both kinds test their statements against the database, then load the
 * template, set the variables and hand the report to RunReport1, which opens the designer or the
 * preview through the context's runner. KontextProgramu builds that context from the program's
 * data module. The static print selection, the overview option callback and the maker's web
 * address are state shared across calls.
 */
#include "TiskSestav.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/RezimVyvojare.h"
#include "session/Verze.h"
#include "reports/engine/Sestava.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

// ---------------------------------------------------------------- print selection

TVyberKTisku& VyberKTisku()
{
    // A function-local static: one print selection for the whole program, created on first use;
    // KontextProgramu copies it into each new context.
    static TVyberKTisku vyber;
    return vyber;
}

// ---------------------------------------------------------------- catalogue

namespace {

// The description of the simplified accompanying documents (two blanks after "doklad").
const char* const kPopisD = "Zjednodušený průvodní doklad  pro účely daňové kontroly (výrobky podléhající "
                            "spotřební dani) podle nařízení komise (EHS) č. 3649/92";

// A catalogue entry: report number, group, and name and description as UTF-8 literals.
struct VestavenaSestava {
    int cislo;
    short skupina;
    const char* nazev;
    const char* popis;
};

// These entries only fill the report list; whether a number prints is decided by kRozpis alone,
// through SestavaTiskne.
const VestavenaSestava kKatalog[] = {
    {301, 2, "Zjednodušený průvodní doklad 1", kPopisD},
    {302, 2, "Zjednodušený průvodní doklad 2", kPopisD},
    {303, 2, "Zjednodušený průvodní doklad 3", kPopisD},
    {304, 2, "Zjednodušený průvodní doklad 4", kPopisD},
    {305, 2, "Aktuální přehled KEG distribuce", "Aktuální přehled KEG distribuce pro pomocné výpočty"},
    {401, 3, "Zjednodušený průvodní doklad ", kPopisD},
    {402, 3, "Zjednodušený průvodní doklad 2 - testovací", kPopisD},
    {403, 3, "Zjednodušený průvodní doklad 3 - testovací", kPopisD},
    {404, 3, "Zjednodušený průvodní doklad 4 - testovací", kPopisD},
    {71, 7, "Průvodní list ČR 1", kPopisD},
    {72, 7, "Průvodní list ČR 2", kPopisD},
    {73, 7, "Průvodní list ČR 3", kPopisD},
    {51, 5, "Faktura 01 ", ""},
    {52, 5, "Faktura 02", ""},
    {53, 5, "Faktura 03", ""},
    {54, 5, "Faktura 04", ""},
    {61, 5, "Průvodní doklad 01", ""},
    {62, 5, "Průvodní doklad 02", ""},
    {511, 5, "Saldokonto - uhrady faktur", ""},
    {601, 6, "Přehled vinic", "Vinice s řádky, počty hlav a chybějících hlav, součty za vinici a celkem"},
};

} // namespace

void TSeznamSestav::NaplnitSeznam(short skupina)
{
    for (const VestavenaSestava& s : kKatalog) {
        // -1 takes every group; NaplnitSeznam(2), for example, adds 301 to 305.
        if (skupina != -1 && s.skupina != skupina) continue;
        rInfoPrintReport r;
        ZeroZaznam(r);
        r.IDReport = s.cislo;
        r.IdSkupina = s.skupina;
        r.NazevReport = QString::fromUtf8(s.nazev);
        r.Popis = QString::fromUtf8(s.popis);
        // Built-in reports offer no user filter or ordering.
        r.PovolitWhere = false;
        r.PovolitOrder = false;
        r.ImageIndex = 1;
        PridatDoSeznamu(r);
    }
}

// Appends without checking, so filling the list twice gives duplicates and VratZaznam then finds
// the first.
void TSeznamSestav::PridatDoSeznamu(const rInfoPrintReport& zaznam) { TLSeznamSestav.push_back(zaznam); }

void TSeznamSestav::ZeroZaznam(rInfoPrintReport& zaznam) { zaznam = rInfoPrintReport{}; }

// Returns the first record with the number, or nullptr when there is none.
const rInfoPrintReport* TSeznamSestav::VratZaznam(int idReport) const
{
    for (const rInfoPrintReport& r : TLSeznamSestav)
        if (r.IDReport == idReport) return &r;
    return nullptr;
}

// Groups used by the catalogue but not listed here (3, 5, 7) get an empty name.
QString TSeznamSestav::GetNazevSkupiny(short skupina)
{
    switch (skupina) {
    case 1: return QStringLiteral("Sk1");
    case 2: return QStringLiteral("Průvodní listy");
    case 6: return QStringLiteral("Vinice");
    default: return QString();
    }
}

// ---------------------------------------------------------------- dispatch table

namespace {

// %1 takes the filter, for example " WHERE ID =42 "; the detail statements get the master row's ID
// through :ID.
const char* const kFakturaMaster = "SELECT * FROM VIEW_FAKTURA_HEAD %1 ORDER BY ID";
const char* const kFakturaDetail = "SELECT * FROM VIEW_FAKTURA_ROWS WHERE ID_HEAD =:ID ORDER BY CISLO_RADEK,ID";
const char* const kPruvodniListMaster = "SELECT * FROM  VIEW_PRUVODNI_LIST %1 ORDER BY ID";
const char* const kPredtiskMaster = "SELECT * FROM VIEW_PRUVODKA_PREDTISK_HEAD %1 ORDER BY ID";
const char* const kPredtiskDetail = "SELECT * FROM VIEW_PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = :ID AND VSTUP_PRUVODKA = 1 "
                                    "ORDER BY ID_TYP_BALENI,RADEK_A COLLATE PXW_CSY";
// The same rows as kPredtiskDetail, restricted to a single ID_TYP_BALENI value.
const char* const kPredtiskDetailKeg = "SELECT * FROM VIEW_PRUVODKA_PREDTISK_ROWS WHERE ID_HEAD = :ID AND VSTUP_PRUVODKA = 1 "
                                       "AND ID_TYP_BALENI=3 ORDER BY ID_TYP_BALENI,RADEK_A COLLATE PXW_CSY";
const char* const kDodlistMaster = "SELECT * FROM VIEW_DODLIST_HEAD %1 ORDER BY ID";
const char* const kDodlistDetail = "SELECT * FROM VIEW_DODLIST_ROWS WHERE ID_HEAD = :ID ORDER BY PORADI_TYP_BALENI,"
                                   "RADEK_A COLLATE PXW_CSY";
const char* const kViniceMaster = "SELECT * FROM VIEW_VINICE_HEAD %1 ORDER BY VINICE_NAZEV COLLATE PXW_CSY, ID";
const char* const kViniceDetail = "SELECT * FROM VIEW_VINICE_ROWS WHERE ID_HEAD = :ID ORDER BY CISLO_RADEK_VINICE, CISLO_RADEK, ID";
const char* const kPokladniKniha = "SELECT * FROM VIEW_POKLADNI_KNIHA %1 ORDER BY DATUM,KOD_POHYB ";
// The dispatch journal over its list's filter, by the first day of dispatch.
const char* const kExpedicniDenik = "SELECT * FROM VIEW_EXPEDICNI_DENIK %1 ORDER BY DATUM_EXPEDICE_OD,ID";
// The payments per invoice; the filter is not used. The invoice's amount is
// summed apart from its payments: joined to them it would count once per payment.
const char* const kSaldokonto =
    " SELECT VIEW_POKLADNI_KNIHA.CISLO_FAKTURA,SUM(CASTKA_PRIJEM)  AS CASTKA_UHRAZENO,"
    "(SELECT SUM(FAKTURA_HEAD.KC_CELKEM) FROM FAKTURA_HEAD WHERE FAKTURA_HEAD.CISLO_FAKTURA = VIEW_POKLADNI_KNIHA.CISLO_FAKTURA)"
    " AS KC_FAKTURA  FROM VIEW_POKLADNI_KNIHA"
    " WHERE VIEW_POKLADNI_KNIHA.CISLO_FAKTURA IS NOT NULL GROUP BY VIEW_POKLADNI_KNIHA.CISLO_FAKTURA ";
// The overview over the Pohoda movements of the selected period; %1 and %2
// take the dates, %3 the option's filter.
const char* const kPrehledPohoda =
    "SELECT * FROM  POHODA_NAPOCET_OBDODI_MAIN(%1,%2) %3 ORDER BY NAZEV_POLOZKA COLLATE PXW_CSY";

// A row holds the number, kind, master statement, detail statement (nullptr for single-dataset
// kinds), template file relative to the reports folder, and report name (nullptr where the name
// comes from the report record).
const std::vector<RadekRozpisu> kRozpis = {
    {51, DruhSestavy::Faktura, kFakturaMaster, kFakturaDetail, "Faktura_01.fr3", nullptr},
    {52, DruhSestavy::Faktura, kFakturaMaster, kFakturaDetail, "Faktura_02.fr3", nullptr},
    {53, DruhSestavy::Faktura, kFakturaMaster, kFakturaDetail, "Faktura_03.fr3", nullptr},
    {54, DruhSestavy::Faktura, kFakturaMaster, kFakturaDetail, "Faktura_04.fr3", nullptr},
    {61, DruhSestavy::Faktura, kFakturaMaster, kFakturaDetail, "Pruvodka_01.fr3", nullptr},
    {62, DruhSestavy::Faktura, kFakturaMaster, kFakturaDetail, "Pruvodka_02.fr3", nullptr},
    {71, DruhSestavy::Jednoducha, kPruvodniListMaster, nullptr, "PruvodniListCR_01.fr3", "Průvodní list ČR 01"},
    {72, DruhSestavy::Jednoducha, kPruvodniListMaster, nullptr, "PruvodniListCR_02.fr3", "Průvodní list ČR 02"},
    {73, DruhSestavy::Jednoducha, kPruvodniListMaster, nullptr, "PruvodniListCR_03.fr3", "Průvodní list ČR 03"},
    {100, DruhSestavy::Prehled, kPrehledPohoda, nullptr, "USER/prehled_zasob_poh_01.fr3",
     "Přehled o pohybech produktu s přepočtem na litry"},
    {101, DruhSestavy::Prehled, kPrehledPohoda, nullptr, "USER/prehled_zasob_poh_02.fr3", "Přehled o pohybech produktu"},
    {301, DruhSestavy::Pruvodka, kPredtiskMaster, kPredtiskDetail, "USER/pruvodka_01.fr3", nullptr},
    {302, DruhSestavy::Pruvodka, kPredtiskMaster, kPredtiskDetail, "USER/pruvodka_02.fr3", nullptr},
    {303, DruhSestavy::Pruvodka, kPredtiskMaster, kPredtiskDetail, "USER/pruvodka_03.fr3", nullptr},
    {304, DruhSestavy::Pruvodka, kPredtiskMaster, kPredtiskDetail, "USER/pruvodka_04.fr3", nullptr},
    {305, DruhSestavy::Pruvodka, kPredtiskMaster, kPredtiskDetailKeg, "USER/pruvodka_05.fr3", nullptr},
    {401, DruhSestavy::Pruvodka, kDodlistMaster, kDodlistDetail, "USER/pruvodka_dl_01.fr3", nullptr},
    {402, DruhSestavy::Pruvodka, kDodlistMaster, kDodlistDetail, "USER/pruvodka_dl_02.fr3", nullptr},
    {403, DruhSestavy::Pruvodka, kDodlistMaster, kDodlistDetail, "USER/pruvodka_dl_03.fr3", nullptr},
    {404, DruhSestavy::Pruvodka, kDodlistMaster, kDodlistDetail, "USER/pruvodka_dl_04.fr3", nullptr},
    {501, DruhSestavy::Jednoducha, kPokladniKniha, nullptr, "pokladnikniha_01.fr3", "Pokladní kniha 1"},
    {511, DruhSestavy::Jednoducha, kSaldokonto, nullptr, "saldokonto01.fr3", "Saldokonto"},
    {521, DruhSestavy::Jednoducha, kExpedicniDenik, nullptr, "expedicnidenik_01.fr3", "Expediční deník"},
    {601, DruhSestavy::Pruvodka, kViniceMaster, kViniceDetail, "vinice_01.fr3", nullptr},
};

// A null pointer gives a null QString, which is how the table's nullptr detail and name columns
// arrive.
QString u8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// The statement of a row with the filter put in (a statement without a
// place for it stays as it is).
QString sFiltrem(const char* sql, const QString& filtr)
{
    const QString s = u8(sql);
    // A statement without %1, such as kSaldokonto, ignores the filter; kPokladniKniha with " WHERE
    // X=1 " becomes "... VIEW_POKLADNI_KNIHA  WHERE X=1  ORDER BY ...".
    return s.contains(QLatin1String("%1")) ? s.arg(filtr) : s;
}

fb::Spojeni& spojeni(KontextTisku& k)
{
    // Every database path goes through here, so a context without a connection throws
    // std::logic_error before any report is built.
    if (!k.spojeni) throw std::logic_error("print context without a connection");
    return *k.spojeni;
}

// A single-dataset report: the statement is tried first, then the template,
// the variables, the name and the run.
void jednoduchaSestava(const QString& sql, const QString& sablona, const QString& nazev, KontextTisku& k)
{
    // The statement runs once on its own so that an error surfaces before a report exists; the
    // dataset added next runs it again.
    VykonejReportQuery(spojeni(k), sql);
    auto s = NovaSestava(k);
    s->pridatDotaz(QLatin1String(kDatasetTiskZdroj), spojeni(k), sql);
    NacistSablonuTisku(*s, CestaSablony(k.slozkaSestav, sablona), k);
    NastavPromenneReportu(*s, k.subjekt, k.vyber);
    s->nastavNazev(nazev);
    RunReport1(*s, k);
}

// Builds a master-detail report whose datasets carry the names the template refers to, jmenoMaster
// and jmenoDetail.
void dvouurovnova(const rInfoPrintReport& report, const QString& sablona, const QString& sqlMaster,
                  const QString& sqlDetail, const char* jmenoMaster, const char* jmenoDetail, KontextTisku& k)
{
    fb::Spojeni& sp = spojeni(k);
    // The name a saved copy is proposed under: the invoice's own number when
    // one invoice is printed, else the report's name.
    QString nazevDokumentu = report.ReportNameForPrinter.trimmed();
    // Without a printer name, the whole catalogue is filled just to read this number's name; a
    // number it lacks leaves the name empty.
    if (nazevDokumentu.isEmpty()) {
        TSeznamSestav katalog;
        katalog.NaplnitSeznam(-1);
        if (const rInfoPrintReport* r = katalog.VratZaznam(report.IDReport)) nazevDokumentu = r->NazevReport.trimmed();
    }
    // Both statements are opened before the template is touched: a faulty
    // one fails here with the database's error.
    {
        fb::Transakce tr(sp, fb::Transakce::Druh::Cteni);
        fb::Prikaz master(tr, sqlMaster);
        master.otevrit();
        QVariant id;
        // Only the first master row is read, and its ID is what the detail's test run binds.
        if (master.dalsi()) {
            if (master.indexSloupce(QStringLiteral("ID")) >= 0) id = master.hodnota(QStringLiteral("ID"));
            const QString sloupecCisla = QStringLiteral("CISLO_FAKTURA");
            if (QLatin1String(jmenoMaster) == QLatin1String(kDatasetFakturaHlavicka) && master.indexSloupce(sloupecCisla) >= 0) {
                const QString cislo = master.hodnota(sloupecCisla).toString().trimmed();
                // The number replaces the name only when the master has exactly one row: the
                // second dalsi() must return false. A filter " WHERE ID =42 " over one invoice
                // "FA17" proposes "FA17".
                if (!cislo.isEmpty() && !master.dalsi()) nazevDokumentu = cislo;
            }
        }
        master.zavrit();
        fb::Prikaz detail(tr, sqlDetail);
        // The detail is bound to the first master ID, or to a null QVariant when the master
        // returned no rows or has no ID column.
        if (detail.maParametr(QStringLiteral("ID"))) detail.nastav(QStringLiteral("ID"), id);
        detail.otevrit();
        detail.zavrit();
        tr.commit();
    }
    auto s = NovaSestava(k);
    s->pridatMasterDetail(QLatin1String(jmenoMaster), sqlMaster, QLatin1String(jmenoDetail), sqlDetail, sp);
    NacistSablonuTisku(*s, CestaSablony(k.slozkaSestav, sablona), k);
    NastavPromenneReportu(*s, k.subjekt, k.vyber);
    // The printer name may be empty here; the document name set next is kept separate.
    s->nastavNazev(report.ReportNameForPrinter);
    s->nastavNazevDokumentu(nazevDokumentu);
    RunReport1(*s, k);
    // The report object and its datasets go with it, also when a step fails.
}

} // namespace

// A new report object with the program's own script function.
std::unique_ptr<sestavy::Sestava> NovaSestava(const KontextTisku& k)
{
    // Each report gets USERREPORTFILEEXIST, which answers whether its first argument names an
    // existing file under the reports folder captured at creation; a call without arguments gives
    // false.
    auto s = std::make_unique<sestavy::Sestava>();
    const QString slozka = k.slozkaSestav;
    s->registrovatFunkci(QStringLiteral("function USERREPORTFILEEXIST(JmenoSouboru:String): Boolean"),
                         QStringLiteral("MeFunkce"), QStringLiteral("Napoveda"),
                         [slozka](const QVariantList& a) -> QVariant {
                             if (a.isEmpty()) return false;
                             return QFileInfo::exists(CestaSablony(slozka, a.first().toString()));
                         });
    return s;
}

void NacistSablonuTisku(sestavy::Sestava& s, const QString& cesta, KontextTisku& k)
{
    // The optional hook runs with the path before loading, so it has run even when loading then
    // throws.
    if (k.priNacteniSablony) k.priNacteniSablony(cesta);
    s.nacistZeSouboru(cesta);
    // Reached only after a successful load, so a template that fails to load records no file to
    // save back to.
    s.nastavJmenoSouboru(cesta);   // where the template editor saves it back
}

// Linear search; nullptr for a number without a row, which SestavaTiskne reads as a report that
// prints nothing.
const RadekRozpisu* RadekRozpisuSestavy(int cislo)
{
    for (const RadekRozpisu& r : kRozpis)
        if (r.cislo == cislo) return &r;
    return nullptr;
}

const std::vector<RadekRozpisu>& RozpisSestav() { return kRozpis; }

bool SestavaTiskne(int cislo) { return RadekRozpisuSestavy(cislo) != nullptr; }

const std::vector<FormularFaktury>& FormulareFaktury()
{
    // Forms 55, 63, 64 and 65 have no dispatch row, so choosing one leads to
    // TextFormularNetiskne's message.
    static const std::vector<FormularFaktury> formulare = {
        {51, "Faktura č.1"},       {52, "Faktura č.2"},       {53, "Faktura č.3"},       {54, "Faktura č.4"},
        {55, "Faktura č.5"},       {61, "Uživ. faktura č.1"}, {62, "Uživ. faktura č.2"}, {63, "Uživ. faktura č.3"},
        {64, "Uživ. faktura č.4"}, {65, "Uživ. faktura č.5"},
    };
    return formulare;
}

QString TextFormularNetiskne(int cislo)
{
    QString nazev = QString::number(cislo);
    // There is no break, so a later duplicate number would win; an unknown number keeps its digits
    // as the name.
    for (const FormularFaktury& f : FormulareFaktury())
        if (f.cislo == cislo) nazev = QString::fromUtf8(f.nazev);
    return QStringLiteral("Zvolený formulář faktury „%1“ nic netiskne. Vyberte jiný výchozí formulář v parametrech "
                          "(Servis → Parametry → Fakturační nastavení).")
        .arg(nazev);
}

QString CestaSablony(const QString& slozkaSestav, const QString& jmenoSouboru)
{
    QString jmeno = jmenoSouboru;
    // Backslashes become slashes: folder "D:/Sestavy" with "USER\x.fr3" gives
    // "D:/Sestavy/USER/x.fr3", while an empty folder leaves the name as given.
    jmeno.replace(u'\\', u'/');
    QString slozka = slozkaSestav;
    if (!slozka.isEmpty() && !slozka.endsWith(u'/')) slozka += u'/';
    return slozka + jmeno;
}

void VykonejReportQuery(fb::Spojeni& sp, const QString& sql)
{
    fb::Transakce tr(sp, fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, sql);
    q.otevrit();
    q.dalsi();   // some faults (a procedure's own errors) show only with the first row
    q.zavrit();
    tr.commit();
    // On an error the statement and then the transaction (rolled back) are
    // released by their destructors.
}

void VirtualReportFaktura(const rInfoPrintReport& report, const QString& sablona, const QString& sqlMaster,
                          const QString& sqlDetail, KontextTisku& kontext)
{
    // Differs from VirtualReportPruvodka only in the dataset names the template expects.
    dvouurovnova(report, sablona, sqlMaster, sqlDetail, kDatasetFakturaHlavicka, kDatasetFakturaRadky, kontext);
}

void VirtualReportPruvodka(const rInfoPrintReport& report, const QString& sablona, const QString& sqlMaster,
                           const QString& sqlDetail, KontextTisku& kontext)
{
    dvouurovnova(report, sablona, sqlMaster, sqlDetail, kDatasetHlavicka, kDatasetRadky, kontext);
}

void ProvedTiskReportu(const rInfoPrintReport& report, rSQL_String& sql, KontextTisku& k)
{
    // An unknown number returns silently; the public entry points check SestavaTiskne first and
    // show a message instead.
    const RadekRozpisu* r = RadekRozpisuSestavy(report.IDReport);
    if (!r) return;
    const QString W = sql.SQL_WHERE_1;
    const QString sablona = u8(r->sablona);
    switch (r->druh) {
    case DruhSestavy::Jednoducha:
        // The statements are written back into sql, so the caller sees what actually ran.
        sql.SQL_1 = sFiltrem(r->master, W);
        jednoduchaSestava(sql.SQL_1, sablona, u8(r->nazev), k);
        break;
    case DruhSestavy::Faktura:
        sql.SQL_1 = sFiltrem(r->master, W);
        sql.SQL_2 = u8(r->detail);
        VirtualReportFaktura(report, sablona, sql.SQL_1, sql.SQL_2, k);
        break;
    case DruhSestavy::Pruvodka:
        sql.SQL_1 = sFiltrem(r->master, W);
        sql.SQL_2 = u8(r->detail);
        VirtualReportPruvodka(report, sablona, sql.SQL_1, sql.SQL_2, k);
        break;
    case DruhSestavy::Prehled: {
        // Without a callback the option is -1, and the overview returns without printing.
        const int volba = k.volbaPrehledu ? k.volbaPrehledu(report.IDReport) : -1;
        QString filtr;
        switch (volba) {
        case 0: break;
        case 1: filtr = QStringLiteral(" WHERE OBJEM_BALENI IS NOT NULL "); break;
        case 2: filtr = QStringLiteral(" WHERE OBJEM_BALENI IS  NULL "); break;
        default: return;   // cancelled, or an option the overview does not have
        }
        // The dates go in as text literals for %1 and %2 and the option's filter for %3; the
        // caller's SQL_WHERE_1 is not used for overviews.
        sql.SQL_1 = u8(r->master).arg(fb::textovyLiteral(k.vyber.DatumOd), fb::textovyLiteral(k.vyber.DatumDo), filtr);
        jednoduchaSestava(sql.SQL_1, sablona, u8(r->nazev), k);
        break;
    }
    }
}

void RunReport1(sestavy::Sestava& sestava, KontextTisku& k)
{
    if (!k.spoustec) throw std::logic_error("print context without a runner");
    // Every run prints one copy, whatever the template says.
    sestava.nastavPocetKopii(1);
    // The designer saves the template back where it was loaded from.
    const QString soubor = sestava.jmenoSouboru();
    // Captures the file name now; a report built from memory, as in TiskHlaseni, has none, so
    // saving returns false and writes nothing.
    auto ulozit = [soubor](sestavy::Sestava& s) {
        if (soubor.isEmpty()) return false;
        s.ulozitDoSouboru(soubor);
        return true;
    };
    // Design mode opens the designer directly with this save; otherwise the report goes to the
    // preview.
    if (k.navrh) {
        k.spoustec->navrh(sestava, ulozit);
    } else {
        // Edit from the preview reaches the same designer with the same save.
        if (k.muzeNavrhovat && !soubor.isEmpty()) sestava.nastavUlozeniNavrhu(ulozit);
        k.spoustec->nahled(sestava);
    }
}

// ---------------------------------------------------------------- variables

QString LiteralPromenne(const QString& text)
{
    // Single quotes are doubled and the text wrapped, so O'Brien becomes 'O''Brien'; variable
    // values are expressions, so plain texts must arrive as quoted literals.
    QString t = text;
    t.replace(u'\'', QLatin1String("''"));
    return u'\'' + t + u'\'';
}

// A field-by-field copy; RodneCislo, Titul, Jmeno and Prijmeni stay empty until
// NacistUdajeSubjektu reads them.
UdajeSubjektu UdajeSubjektuZParametru(const TGlobalParamInfo& p)
{
    UdajeSubjektu s;
    s.ICO = p.FirmaICO;
    s.DIC = p.FirmaDIC;
    s.ObchodniJmeno = p.FirmaObchodniNazev;
    s.Ulice = p.FirmaUlice;
    s.Obec = p.FirmaObec;
    s.PSC = p.FirmaPSC;
    s.Stat = p.FirmaStat;
    s.RejstrikInfo = p.FirmaRejstrikInfo;
    s.WebAdresa = p.FirmaWebAdresa;
    s.CestaLogo1 = p.CestaLogo1;
    s.CestaLogo2 = p.CestaLogo2;
    s.CestaRazitko1 = p.CestaRazitko1;
    s.Telefon = p.FirmaTelefon;
    s.Email = p.FirmaEmail;
    return s;
}

UdajeSubjektu NacistUdajeSubjektu(const Databaze& db, const TGlobalParamInfo& p)
{
    UdajeSubjektu s = UdajeSubjektuZParametru(p);
    auto tr = db.NovaCteciTransakce();
    // Only the row with ID 1 is read; when it is missing, the four personal fields stay empty.
    fb::Prikaz q(*tr, QStringLiteral("SELECT IU_ROD_CIS, IU_TITUL, IU_JMENO, IU_PRIJMENI FROM PARAM_GLOBAL WHERE ID = 1"));
    q.otevrit();
    if (q.dalsi()) {
        auto text = [&q](const char* pole) {
            const QVariant v = q.hodnota(QLatin1String(pole));
            // SQL NULL becomes an empty string.
            return v.isNull() ? QString() : v.toString();
        };
        s.RodneCislo = text("IU_ROD_CIS");
        s.Titul = text("IU_TITUL");
        s.Jmeno = text("IU_JMENO");
        s.Prijmeni = text("IU_PRIJMENI");
    }
    q.zavrit();
    tr->commit();
    return s;
}

void NastavPromenneReportu(sestavy::Sestava& s, const UdajeSubjektu& f, const TVyberKTisku& vyber)
{
    // Variables the template brings with it go first.
    s.smazatPromenne();

    const QString subjekt = QStringLiteral("Subjekt");
    s.pridatKategorii(subjekt);
    // The number is split after six characters, so "7801011234" gives "780101" and "1234"; mid
    // clamps, so a shorter value gives shorter or empty parts.
    const QList<QPair<const char*, QString>> firma = {
        {"Subjekt-RC-1", f.RodneCislo.mid(0, 6)},
        {"Subjekt-RC-2", f.RodneCislo.mid(6, 7)},
        {"Subjekt-IC", f.ICO},
        {"Subjekt-DIC", f.DIC},
        {"Subjekt-Jmeno", f.Jmeno},
        {"Subjekt-Prijmeni", f.Prijmeni},
        {"Subjekt-Titul", f.Titul},
        {"Subjekt-ObchodniJmeno", f.ObchodniJmeno},
        {"Subjekt-Ulice", f.Ulice},
        {"Subjekt-Obec", f.Obec},
        {"Subjekt-PSC", f.PSC},
        {"Subjekt-Stat", f.Stat},
        {"Subjekt-RejstrikInfo", f.RejstrikInfo},
        {"Subjekt-WebAdresa", f.WebAdresa},
        {"Subjekt-CestaLogo1", f.CestaLogo1},
        {"Subjekt-CestaLogo2", f.CestaLogo2},
        {"Subjekt-CestaRazitko1", f.CestaRazitko1},
        {"Subjekt-Telefon", f.Telefon},
        {"Subjekt-Email", f.Email},
    };
    // Every value passes through LiteralPromenne, so an empty field becomes '' and not an empty
    // expression.
    for (const auto& [jmeno, hodnota] : firma) s.pridatPromennou(subjekt, QLatin1String(jmeno), LiteralPromenne(hodnota));

    const QString software = QStringLiteral("Software");
    const QString titul = QString::fromUtf8(kTitulAplikace);
    s.pridatKategorii(software);
    s.pridatPromennou(software, QStringLiteral("SoftNazev"), LiteralPromenne(QStringLiteral("Software: ") + titul));
    s.pridatPromennou(software, QStringLiteral("SoftVerze"), LiteralPromenne(VerzeProgramu().Build));
    // Keeps two leading spaces before the address, and gives just those spaces when no address is
    // set.
    s.pridatPromennou(software, QStringLiteral("SoftWeb"), LiteralPromenne(QStringLiteral("  ") + WebVyrobce()));

    const QString informace = QStringLiteral("Informace");
    s.pridatKategorii(informace);
    // A fresh upper-case GUID in braces for each call, so each print run gets its own.
    s.pridatPromennou(informace, QStringLiteral("GuidPrint"),
                      LiteralPromenne(QUuid::createUuid().toString(QUuid::WithBraces).toUpper()));
    s.pridatPromennou(informace, QStringLiteral("ObecnyTextHlaseniReport"), LiteralPromenne(QString()));
    s.pridatPromennou(informace, QStringLiteral("VinarskyRokSezona"),
                      LiteralPromenne(QStringLiteral("%1 / %2").arg(2017).arg(2018)));

    const QString vybery = QStringLiteral("Výběry");
    s.pridatKategorii(vybery);
    s.pridatPromennou(vybery, QStringLiteral("DatumOd"), LiteralPromenne(vyber.DatumOd));
    s.pridatPromennou(vybery, QStringLiteral("DatumDo"), LiteralPromenne(vyber.DatumDo));
    // Passed unquoted as True or False, so templates see a boolean, not a text.
    s.pridatPromennou(vybery, QStringLiteral("Odstrankovat"),
                      vyber.Odstrankovat ? QStringLiteral("True") : QStringLiteral("False"));

    // Callers that want their own report name must set it after this call.
    s.nastavNazev(titul);
}

void NastavPromenneVystavce(sestavy::Sestava& s, const rVystavceInfo& v)
{
    const QString k = QStringLiteral("Vystavce");
    s.pridatKategorii(k);
    // The issuer record carries the identity and the address; the contact
    // values it does not hold are empty texts for the templates.
    const QList<QPair<const char*, QString>> hodnoty = {
        {"VystavceID", QString::number(v.VystavceID)},
        {"VystavceICO", v.VystavceICO},
        {"VystavceDIC", v.VystavceDIC},
        {"VystavceObchodniJmeno", v.VystavceObchodniJmeno},
        {"VystavceUlice", v.VystavceUlice},
        {"VystavceObec", v.VystavceObec},
        {"VystavcePSC", v.VystavcePSC},
        {"VystavceStat", QString()},
        {"VystavceRejstrikInfo", QString()},
        {"VystavceWebAdresa", QString()},
        {"VystavceTelefon", QString()},
        {"VystavceEmail", QString()},
    };
    // Every issuer value, including the empty contact fields, goes in as a quoted literal.
    for (const auto& [jmeno, hodnota] : hodnoty) s.pridatPromennou(k, QLatin1String(jmeno), LiteralPromenne(hodnota));
}

// ---------------------------------------------------------------- the program's context

namespace {
// A function-local static set by NastavVolbuPrehledu; KontextProgramu copies it, so a later change
// does not reach contexts already built.
std::function<int(int)>& volbaPrehleduProgramu()
{
    static std::function<int(int)> volba;
    return volba;
}
} // namespace

void NastavVolbuPrehledu(std::function<int(int cisloSestavy)> volba) { volbaPrehleduProgramu() = std::move(volba); }

namespace {
QString& webVyrobce()
{
    static QString adresa;
    return adresa;
}
} // namespace

QString WebVyrobce() { return webVyrobce(); }
// Stored trimmed, so a value read with surrounding blanks prints without them.
void NastavWebVyrobce(const QString& adresa) { webVyrobce() = adresa.trimmed(); }

KontextTisku KontextProgramu(sestavy::SpoustecSestavy& spoustec)
{
    TDM1& dm = DM1();
    // Re-read from the ini file each time a context is built, before any variables are set from
    // it.
    NastavWebVyrobce(dm.paramIni().text(QStringLiteral("SOFTWARE"), QStringLiteral("WEB")));
    KontextTisku k;
    k.spojeni = &dm.db().spojeni();
    k.slozkaSestav = dm.slozky().sestavy();
    k.subjekt = NacistUdajeSubjektu(dm.db(), dm.parametry);
    // A copy of the selection at this moment; later changes to VyberKTisku do not reach this
    // context.
    k.vyber = VyberKTisku();
    k.navrh = rezimVyvojare().designer;
    // Whoever may edit the codebooks that hold the user's print templates may
    // edit a template from its preview.
    k.muzeNavrhovat = k.navrh || dm.MuzeProvest(QLatin1String(MC_CIS_OBECNE), QLatin1String(AC_EDIT_REC));
    k.spoustec = &spoustec;
    k.volbaPrehledu = volbaPrehleduProgramu();
    return k;
}

// Parameter values below 1, such as 0 for an unset default, fall back to report 51.
int CisloReportuFaktury(const TGlobalParamInfo& p) { return p.FaIdVychoziReport >= 1 ? p.FaIdVychoziReport : 51; }

// 42 gives " WHERE ID =42 ", the form sFiltrem puts into a master's %1.
QString FiltrJednohoZaznamu(qint64 id) { return QStringLiteral(" WHERE ID =%1 ").arg(id); }

bool TiskPodleFiltru(int idReport, const QString& sqlWhere, KontextTisku& kontext)
{
    // A number without a dispatch row shows a message and returns false.
    if (!SestavaTiskne(idReport)) {
        dialogy().informace(QStringLiteral("Tisková sestava č. %1 nic netiskne.").arg(idReport), QString::fromUtf8(kTitulAplikace));
        return false;
    }
    rInfoPrintReport r;
    r.IDReport = idReport;
    rSQL_String sql;
    // The filter as the dispatch takes it: empty, or a blank and "WHERE ...".
    const QString kde = sqlWhere.trimmed();
    // "  WHERE A=1" becomes " WHERE A=1 ", and an all-blank filter becomes empty.
    sql.SQL_WHERE_1 = kde.isEmpty() ? QString() : QStringLiteral(" ") + kde + QStringLiteral(" ");
    ProvedTiskReportu(r, sql, kontext);
    // True means the dispatch was reached, even when a cancelled overview option printed nothing.
    return true;
}

bool TiskJednohoZaznamu(int idReport, const QVariant& id, KontextTisku& kontext)
{
    if (!SestavaTiskne(idReport)) {
        const auto& f = FormulareFaktury();
        // When the number is an invoice form, the message names that form and points to the
        // invoice settings.
        const bool faktura = std::any_of(f.begin(), f.end(), [&](const FormularFaktury& x) { return x.cislo == idReport; });
        dialogy().informace(faktura ? TextFormularNetiskne(idReport)
                                    : QStringLiteral("Tisková sestava č. %1 nic netiskne.").arg(idReport),
                            QString::fromUtf8(kTitulAplikace));
        return false;
    }
    bool cislo = false;
    // A null id, or one that does not convert to a number (such as "abc"), shows the message; a
    // numeric 0 passes.
    const qint64 klic = id.isNull() ? 0 : id.toLongLong(&cislo);
    if (!cislo) {
        dialogy().informace(QStringLiteral("Není žádný záznam k tisku"), QString::fromUtf8(kTitulAplikace));
        return false;
    }
    rInfoPrintReport r;
    r.IDReport = idReport;
    rSQL_String sql;
    sql.SQL_WHERE_1 = FiltrJednohoZaznamu(klic);
    ProvedTiskReportu(r, sql, kontext);
    return true;
}
