/*
 * Builds the print jobs for wine labels and simple labels. A label's values are read through a
 * per-column accessor and copied into an in-memory work table with one row per printed label. A
 * report template is then loaded, from a file in the label template folder or from the database.
 * The table is attached as dataset kDatasetVazenak, and the report's variables and copy count are
 * set. The same code also chooses a fallback printer, lists issuers, counts prints, saves
 * templates from the designer and toggles the selection mark of simple labels. It also holds the
 * process-wide report runner and the print-from-preview listener.
 */
#include "TiskStitku.h"

#include "codebooks/IdentitaFirmy.h"
#include "labels/EEtiketa.h"
#include "data/Databaze.h"
#include "data/fb/Fb.h"
#include "reports/engine/Sestava.h"
#include "session/Dialogs.h"
#include "session/Verze.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString titul() { return QString::fromUtf8(kTitulAplikace); }

// velikost is the maximum length of a text column, which hodnotaDoPole cuts to; non-text columns
// use 0.
struct Sloupec {
    const char* nazev;
    TypPole typ;
    int velikost;
};

// The wine label's print work table, in the order of its columns.
const Sloupec kSloupceVina[] = {
    {"ID", TypPole::Int, 0},
    {"NAZEV_STITEK", TypPole::Text, 30},
    {"NAZEV_VYROBEK_1", TypPole::Text, 60},
    {"NAZEV_VYROBEK_2", TypPole::Text, 60},
    {"NAZEV_VYROBEK_3", TypPole::Text, 60},
    {"OBJEM_BALENI", TypPole::Text, 40},
    {"OBSAH_ALKOHOL", TypPole::Text, 40},
    {"ROCNIK", TypPole::Text, 20},
    {"NAZEV_ODRUDA", TypPole::Text, 60},
    {"POCET_STITKU", TypPole::Int, 0},
    {"UZIV_TEXT_1", TypPole::Text, 240},
    {"UZIV_TEXT_2", TypPole::Text, 240},
    {"UZIV_TEXT_3", TypPole::Text, 240},
    {"NAZEV_SESTAVA", TypPole::Text, 40},
    {"OZNACENI_SARZE", TypPole::Text, 20},
    {"USER_POPIS", TypPole::Text, 240},
    {"MISTO_PUVODU", TypPole::Text, 60},
    {"SADA_STITEK", TypPole::Text, 30},
    {"ID_STYLE", TypPole::Small, 0},
    {"ZNACKA", TypPole::Text, 10},
    {"EAN13", TypPole::Text, 15},
    {"EAN128", TypPole::Text, 160},
    {"ROZMER_STITEK", TypPole::Text, 10},
    {"POZNAMKA_STITEK", TypPole::Text, 60},
    {"EVID_CIS_JAKOSTI", TypPole::Text, 40},
    {"UZIV_VYBER", TypPole::Bool, 0},
    {"DATUM_PLNENI", TypPole::Text, 30},
    {"UZIV_MEMO_3000", TypPole::Text, 3000},
    // The EU data's lines (labels/EEtiketa.h, TiskoveHodnotyEu).
    {"ENERGIE_RADEK", TypPole::Text, 60},
    {"CUKERNATOST", TypPole::Text, 40},
    {"KATEGORIE_RADEK", TypPole::Text, 240},
    {"ALERGENY_RADEK", TypPole::Text, 240},
    {"PLNITEL_RADEK", TypPole::Text, 240},
    {"E_ETIKETA", TypPole::Text, 240},
};

// The columns of a wine label a print copies (USER_POPIS, SADA_STITEK stay empty).
const char* const kKopieVina[] = {
    "ID", "NAZEV_STITEK", "NAZEV_VYROBEK_1", "NAZEV_VYROBEK_2", "NAZEV_VYROBEK_3", "OBJEM_BALENI",
    "OBSAH_ALKOHOL", "NAZEV_ODRUDA", "POCET_STITKU", "UZIV_TEXT_1", "UZIV_TEXT_2", "UZIV_TEXT_3",
    "NAZEV_SESTAVA", "OZNACENI_SARZE", "ID_STYLE", "MISTO_PUVODU", "ROCNIK", "ZNACKA", "EAN13", "EAN128",
    "ROZMER_STITEK", "POZNAMKA_STITEK", "UZIV_VYBER", "EVID_CIS_JAKOSTI", "DATUM_PLNENI", "UZIV_MEMO_3000",
    "ENERGIE_RADEK", "CUKERNATOST", "KATEGORIE_RADEK", "ALERGENY_RADEK", "PLNITEL_RADEK", "E_ETIKETA",
};

// The simple label's work table columns.
const Sloupec kSloupceSimple[] = {
    {"ID", TypPole::Int, 0},          {"TEXT60_01", TypPole::Text, 60},   {"TEXT60_02", TypPole::Text, 60},
    {"TEXT60_03", TypPole::Text, 60}, {"TEXT60_04", TypPole::Text, 60},   {"TEXT60_05", TypPole::Text, 60},
    {"TEXT120_01", TypPole::Text, 120}, {"TEXT120_02", TypPole::Text, 60}, {"TEXT120_03", TypPole::Text, 120},
    {"TEXT120_04", TypPole::Text, 120}, {"TEXT120_05", TypPole::Text, 120}, {"TEXT480_01", TypPole::Text, 480},
    {"TEXT480_02", TypPole::Text, 480}, {"EAN_13", TypPole::Text, 15},    {"EAN_128", TypPole::Text, 160},
    {"POCET_STITKU", TypPole::Int, 0},  {"ID_SABLONA", TypPole::Small, 0},
};

// ID_SABLONA is not copied, so it stays empty in the work table.
const char* const kKopieSimple[] = {
    "ID", "TEXT60_01", "TEXT60_02", "TEXT60_03", "TEXT60_04", "TEXT60_05", "TEXT120_01", "TEXT120_02",
    "TEXT120_03", "TEXT120_04", "TEXT120_05", "TEXT480_01", "TEXT480_02", "EAN_13", "EAN_128", "POCET_STITKU",
};

// N is deduced from the array, so each table is defined by one array. Columns are added while the
// table is still closed, and it is opened afterwards.
template <std::size_t N>
MemTable tabulka(const Sloupec (&sloupce)[N])
{
    MemTable t;
    for (const Sloupec& s : sloupce) t.pridatPole(QLatin1String(s.nazev), s.typ, s.velikost);
    t.otevrit();
    return t;
}

// A source value as the work table takes it: a text too long for its column
// is cut, never refused (the label keeps what fits).
QVariant hodnotaDoPole(const MemTable& t, const QString& pole, const QVariant& v)
{
    const int i = t.indexPole(pole);
    // An unknown column or a null value passes unchanged, as do non-text columns and those of size
    // 0. A 300-character UZIV_TEXT_1 keeps its first 240 characters.
    if (i < 0 || v.isNull()) return v;
    const auto& p = t.pole(i);
    if (p.typ == TypPole::Text && p.velikost > 0) return v.toString().left(p.velikost);
    return v;
}

// Process-wide and not owned here. It is null until NastavitSpoustecStitku sets it.
sestavy::SpoustecSestavy* g_spoustec = nullptr;

} // namespace

MemTable TabulkaTiskuVina() { return tabulka(kSloupceVina); }
MemTable TabulkaTiskuSimple() { return tabulka(kSloupceSimple); }

// Source values are read and cut once, then copied into `pocet` identical rows: 3 gives three
// rows, one per label. A `pocet` of 0 or less leaves the table empty.
void NaplnitTiskVina(MemTable& t, const HodnotaZdroje& stitek, int pocet)
{
    if (!t.jeOtevreno()) t.otevrit();
    // Rows from an earlier print are dropped, so the table holds only this label.
    t.vyprazdnit();
    QVector<QPair<QString, QVariant>> hodnoty;
    for (const char* pole : kKopieVina) {
        const QString p = QLatin1String(pole);
        hodnoty.append({p, hodnotaDoPole(t, p, stitek(p))});
    }
    for (int i = 0; i < pocet; ++i) {
        t.pridat();
        for (const auto& [pole, hodnota] : hodnoty) t.nastavit(pole, hodnota);
        t.ulozit();
    }
    // The cursor is put on the first row, so the report starts there. An empty table is left as it
    // is.
    if (!t.jePrazdna()) t.prvni();
}

// Each source row gives naRadek copies in turn, so 4 rows × 2 gives 8 rows, grouped by source row.
void NaplnitTiskSimple(MemTable& t, int pocetRadku, const HodnotaRadkuZdroje& radky, int naRadek)
{
    if (!t.jeOtevreno()) t.otevrit();
    t.vyprazdnit();
    for (int r = 0; r < pocetRadku; ++r) {
        QVector<QPair<QString, QVariant>> hodnoty;
        for (const char* pole : kKopieSimple) {
            const QString p = QLatin1String(pole);
            hodnoty.append({p, hodnotaDoPole(t, p, radky(r, p))});
        }
        for (int i = 0; i < naRadek; ++i) {
            t.pridat();
            for (const auto& [pole, hodnota] : hodnoty) t.nastavit(pole, hodnota);
            t.ulozit();
        }
    }
    if (!t.jePrazdna()) t.prvni();
}

// ---------------------------------------------------------------- templates

QString SlozkaSablonStitku(const QString& slozkaSestav) { return CestaSablony(slozkaSestav, QStringLiteral("USERS/")); }

SablonaStitku SablonaZeZaznamu(const HodnotaZdroje& stitek)
{
    SablonaStitku s;
    const QVariant zdroj = stitek(QStringLiteral("INDEX_REPORT_ZDROJ"));
    // A null source counts as 0, which means a database template. Only 1 means a file.
    s.zdroj = zdroj.isNull() ? short(0) : short(zdroj.toInt());
    s.nazevSouboru = stitek(QStringLiteral("NAZEV_SESTAVA")).toString();
    s.idReport = stitek(QStringLiteral("ID_REPORT")).toInt();
    return s;
}

QString TextChybiPredloha(const QString& cesta)
{
    return QStringLiteral("Tisková předloha nebyla nalezena %1 %2 ").arg(QStringLiteral("\r\n"), cesta);
}

QString TextChybiSestava() { return QStringLiteral("Tisková sestava nenalezena "); }

// Gives nothing for an absolute path, a drive-letter path, or a relative name that leaves the
// folder, such as "../a.fr3". "sub/a.fr3" passes. The result joins the folder with the name as
// given, not the cleaned one.
std::optional<QString> CestaSablonyStitku(const QString& slozkaSestav, const QString& nazevSouboru)
{
    const QString slozka = SlozkaSablonStitku(slozkaSestav);
    QString jmeno = nazevSouboru.trimmed();
    jmeno.replace(u'\\', u'/');
    // "C:/…" or "/…" is a path of its own, not a name in the folder.
    if (QDir::isAbsolutePath(jmeno) || (jmeno.size() > 1 && jmeno.at(1) == u':')) return std::nullopt;
    const QString koren = QDir::cleanPath(QDir(slozka).absolutePath());
    const QString soubor = QDir::cleanPath(QDir(slozka).absoluteFilePath(jmeno));
    // The "/" after koren keeps a sibling folder whose name starts the same way from passing the
    // prefix test. An empty name passes here and is caught by NacistSablonuStitku.
    if (!jmeno.isEmpty() && !soubor.startsWith(koren + u'/')) return std::nullopt;
    return slozka + nazevSouboru;
}

QString TextSablonaMimoSlozku(const QString& nazevSouboru, const QString& slozka)
{
    return QStringLiteral("Tisková šablona štítku „%1“ musí ležet ve složce šablon štítků %2 "
                          "(zadejte jen název souboru). Nic se netiskne.")
        .arg(nazevSouboru.trimmed(), slozka);
}

bool NacistSablonuStitku(sestavy::Sestava& s, const SablonaStitku& sablona, const QString& slozkaSestav,
                         const Databaze& db, rUserReportUdaje& udaje)
{
    // Source 1 loads a file. Any other value loads the database template sablona.idReport. Every
    // failure warns the user and returns false.
    if (sablona.zdroj == 1) {
        const std::optional<QString> uvnitr = CestaSablonyStitku(slozkaSestav, sablona.nazevSouboru);
        if (!uvnitr) {
            dialogy().upozorneni(TextSablonaMimoSlozku(sablona.nazevSouboru, SlozkaSablonStitku(slozkaSestav)), titul());
            return false;
        }
        const QString cesta = *uvnitr;
        const QFileInfo f(cesta);
        // An empty file is no template either: it gets the same warning.
        if (sablona.nazevSouboru.trimmed().isEmpty() || !f.isFile() || f.size() == 0) {
            dialogy().upozorneni(TextChybiPredloha(cesta), titul());
            return false;
        }
        s.nacistZeSouboru(cesta);
        s.nastavJmenoSouboru(cesta);   // where the designer saves it back
        return true;
    }
    // udaje is reset first, so no field of a template loaded earlier carries over.
    udaje = rUserReportUdaje{};
    udaje.IdReport = sablona.idReport;
    if (!NacistUzivatelskouSablonu(db, udaje, s)) {
        dialogy().upozorneni(TextChybiSestava(), titul());
        return false;
    }
    return true;
}

QString SouborSablonySimple(int volba)
{
    // 0 selects the 14-label sheet; any other value selects the 21-label one.
    return volba == 0 ? QStringLiteral("simple_14_01.fr3") : QStringLiteral("simple_21_01.fr3");
}

bool NacistSablonuSimple(sestavy::Sestava& s, int volba, const QString& slozkaSestav)
{
    const QString cesta = SlozkaSablonStitku(slozkaSestav) + SouborSablonySimple(volba);
    const QFileInfo f(cesta);
    // A missing or empty file gets the generic "not found" warning.
    if (!f.isFile() || f.size() == 0) {
        dialogy().upozorneni(TextChybiSestava(), titul());
        return false;
    }
    s.nacistZeSouboru(cesta);
    s.nastavJmenoSouboru(cesta);
    return true;
}

QString NazevTiskoveUlohy(const QString& rozmer, const QString& sada, const QString& nazev1, const QString& sarze)
{
    // The parts are joined by spaces; an empty part leaves a double space.
    return QStringLiteral("%1 %2 %3 %4").arg(rozmer, sada, nazev1, sarze);
}

// ---------------------------------------------------------------- the print

namespace {

void spolecneNastaveni(sestavy::Sestava& s, const NastaveniTisku& n, const rVystavceInfo& vystavce, KontextTisku& k)
{
    NastavPromenneReportu(s, k.subjekt, k.vyber);
    NastavPromenneVystavce(s, vystavce);
    // A copy count below 1 prints one copy.
    s.nastavPocetKopii(std::max(1, n.pocetKopii));
}

} // namespace

std::unique_ptr<sestavy::Sestava> SestavaStitkuVina(const HodnotaZdroje& stitek, const NastaveniTisku& n,
                                                    const rVystavceInfo& vystavce, KontextTisku& k, const Databaze& db,
                                                    MemTable& t, rUserReportUdaje& udaje)
{
    // The EU data's lines beside the label's own columns; a database the
    // program could not complete prints the label without them.
    QHash<QString, QVariant> eu;
    // Only fb::ChybaDatabaze is caught; any other exception propagates. Each EU print column is
    // then set to an empty string, so the lookup below still finds it and does not fall back to
    // the label's record.
    try {
        eu = TiskoveHodnotyEu(db, stitek, n.adresaEEtiket);
    } catch (const fb::ChybaDatabaze&) {
        for (const QString& pole : SloupceTiskuEu()) eu.insert(pole, QString());
    }
    // EU values win for their column names, and every other column comes from the label. The
    // lambda captures `eu` by reference and is used only within this call.
    const HodnotaZdroje sEu = [&](const QString& pole) {
        const auto i = eu.constFind(pole);
        return i != eu.constEnd() ? *i : stitek(pole);
    };
    // The work table is filled before the template is loaded, so it stays filled when nullptr is
    // returned.
    NaplnitTiskVina(t, sEu, n.pocetStitku);
    auto s = NovaSestava(k);
    if (!NacistSablonuStitku(*s, SablonaZeZaznamu(stitek), k.slozkaSestav, db, udaje)) return nullptr;
    s->pridatTabulku(QLatin1String(kDatasetVazenak), t);
    spolecneNastaveni(*s, n, vystavce, k);
    // The job's title comes from the label's own uncut columns, not from the work table.
    s->nastavNazev(NazevTiskoveUlohy(stitek(QStringLiteral("ROZMER_STITEK")).toString(),
                                     stitek(QStringLiteral("SADA_STITEK")).toString(),
                                     stitek(QStringLiteral("NAZEV_VYROBEK_1")).toString(),
                                     stitek(QStringLiteral("OZNACENI_SARZE")).toString()));
    return s;
}

std::unique_ptr<sestavy::Sestava> SestavaStitkuSimple(int pocetRadku, const HodnotaRadkuZdroje& radky, int volba,
                                                      const NastaveniTisku& n, const rVystavceInfo& vystavce,
                                                      KontextTisku& k, MemTable& t)
{
    // Simple labels have no EU lines. The same fill, load, attach and set steps apply.
    NaplnitTiskSimple(t, pocetRadku, radky, n.pocetStitku);
    auto s = NovaSestava(k);
    if (!NacistSablonuSimple(*s, volba, k.slozkaSestav)) return nullptr;
    s->pridatTabulku(QLatin1String(kDatasetVazenak), t);
    spolecneNastaveni(*s, n, vystavce, k);
    return s;
}

// ---------------------------------------------------------------- printer

QString TextNahradniTiskarna(int index)
{
    return QStringLiteral("Tiskárna zvolená v nastavení štítků (pozice %1) už v systému není. "
                          "Štítky se vytisknou na výchozí tiskárnu systému; jinou tiskárnu zvolte v poli „Tiskárna“.")
        .arg(index);
}

QString TiskarnaNaPozici(const QStringList& tiskarny, int index)
{
    // An index in range gives that printer's name. An empty string means the system's default
    // printer, which the notice tells the user; a negative index, when printers exist, also shows
    // the notice.
    if (index >= 0 && index < tiskarny.size()) return tiskarny.at(index);
    // With no printer installed there is nothing to fall back from: the
    // printing itself says that there is no printer.
    if (tiskarny.isEmpty()) return QString();
    dialogy().informace(TextNahradniTiskarna(index), titul());
    return QString();
}

// ---------------------------------------------------------------- issuers

QString TextVystavceFirma(const QString& obchodniJmeno)
{
    return QStringLiteral("%1 (vlastní firma)").arg(obchodniJmeno.trimmed());
}

QList<PolozkaVystavce> SeznamVystavcuStitku(const Databaze& db)
{
    // The order is: the own firm (only with a non-blank trade name, under kIdVystavceFirma), then
    // "Nedefinováno" with ID 0, then C_VYSTAVCE sorted by name.
    QList<PolozkaVystavce> out;
    const IdentitaFirmy firma = NacistIdentituFirmy(db);
    if (!firma.ObchodniJmeno.trimmed().isEmpty()) out.push_back({TextVystavceFirma(firma.ObchodniJmeno), kIdVystavceFirma});
    out.push_back({QStringLiteral("Nedefinováno"), 0});
    fb::Transakce tr(db.spojeni(), fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, QStringLiteral("SELECT ID, NAZEV_JMENO FROM C_VYSTAVCE ORDER BY NAZEV_JMENO"));
    q.otevrit();
    // The trade name shown, the ID kept.
    while (q.dalsi()) out.push_back({q.hodnota(1).toString(), q.hodnota(0).toInt()});
    q.zavrit();
    // The read-only transaction is committed once every row is read.
    tr.commit();
    return out;
}

bool NacistVystavceStitku(const Databaze& db, int id, rVystavceInfo& out)
{
    // IDs other than the own firm's are read from the issuers table through the database.
    if (id != kIdVystavceFirma) return db.NacistVystavce(id, out);
    const IdentitaFirmy firma = NacistIdentituFirmy(db);
    out = rVystavceInfo{};
    out.VystavceID = kIdVystavceFirma;
    // A blank trade name gives false and an otherwise empty record carrying only the firm's ID.
    if (firma.ObchodniJmeno.trimmed().isEmpty()) return false;
    out.VystavceObchodniJmeno = firma.ObchodniJmeno;
    out.VystavceICO = firma.ICO;
    out.VystavceDIC = firma.DIC;
    out.VystavceUlice = firma.Ulice;
    out.VystavceObec = firma.Obec;
    out.VystavcePSC = firma.PSC;
    return true;
}

// ---------------------------------------------------------------- counters

void ZapsatPocitadlaTisku(const Databaze& db, qint64 idStitku, int pocet)
{
    // The last count becomes `pocet`, and the total adds `pocet` with null counted as 0: a null
    // total followed by 5 and then 3 gives 8. The time comes from the database server.
    db.ProvestPrikaz(QStringLiteral("UPDATE STITKY_UZIV SET DATUM_CAS_LAST_TISK = CURRENT_TIMESTAMP, "
                                    "POCET_PRINT_STITKU_LAST = :POCET, "
                                    "POCET_PRINT_STITKU_ALL = COALESCE(POCET_PRINT_STITKU_ALL, 0) + :POCET "
                                    "WHERE ID = :ID"),
                     {{QStringLiteral("POCET"), pocet}, {QStringLiteral("ID"), idStitku}});
}

// ---------------------------------------------------------------- designer

QString FiltrySablonyStitku() { return QStringLiteral("šablona .fr3 (*.fr3);;vše *.* (*.*)"); }

bool UlozitSablonuStitku(sestavy::Sestava& s, const SablonaStitku& sablona, rUserReportUdaje& udaje,
                         const Databaze& db, int idUzivatel)
{
    // A file template is saved to the file it was loaded from, which NacistSablonuStitku set. With
    // no name, nothing is saved and the result is false.
    if (sablona.zdroj == 1) {
        const QString soubor = s.jmenoSouboru();
        if (soubor.isEmpty()) return false;
        s.ulozitDoSouboru(soubor);
        return true;
    }
    // Only the content: the stored row's name and note stay as they are.
    return UlozitSablonuDoDatabaze(db, udaje, s, idUzivatel);
}

bool UlozitSablonuStitkuJako(sestavy::Sestava& s, const SablonaStitku& sablona, const rUserReportUdaje& udaje,
                             const QString& slozkaSestav, const VolbaSouboruUlozeni& volba)
{
    QString navrh;
    // A file template proposes its current file name. A database template warns, then proposes its
    // ReportName plus ".fr3".
    if (sablona.zdroj == 1) {
        navrh = QFileInfo(s.jmenoSouboru()).fileName();
        if (navrh.isEmpty()) navrh = sablona.nazevSouboru;
    } else {
        dialogy().upozorneni(QString::fromUtf8(kTextJenDoSouboru), titul());
        navrh = udaje.ReportName + QStringLiteral(".fr3");
    }
    // No chooser, or an empty path from it, saves nothing and returns false.
    const QString cesta = volba ? volba(SlozkaSablonStitku(slozkaSestav), navrh, FiltrySablonyStitku()) : QString();
    if (cesta.isEmpty()) return false;
    s.ulozitDoSouboru(cesta);
    return true;
}

// ---------------------------------------------------------------- selection mark

QString SqlPrepnutiVyberu(int id, bool oznaceno)
{
    // The stored mark becomes the opposite of `oznaceno`: id 42 with true gives "UPDATE
    // STITEK_SIMPLE SET USERS_CHECKED=0 WHERE ID=42 ". Both values are integers formatted into the
    // text.
    return QStringLiteral("UPDATE STITEK_SIMPLE SET USERS_CHECKED=%1 WHERE ID=%2 ").arg(oznaceno ? 0 : 1).arg(id);
}

void PrepnoutVyberSimple(const Databaze& db, int id, bool oznaceno) { db.ProvestPrikaz(SqlPrepnutiVyberu(id, oznaceno)); }

// ---------------------------------------------------------------- runner

sestavy::SpoustecSestavy* SpoustecStitku() { return g_spoustec; }
// Only the pointer is kept; ownership stays with the caller.
void NastavitSpoustecStitku(sestavy::SpoustecSestavy* s) { g_spoustec = s; }

std::function<void(sestavy::Sestava&, int, int)>& PriTiskuZNahledu()
{
    // A single listener shared by the whole process. It stays empty until assigned through the
    // returned reference.
    static std::function<void(sestavy::Sestava&, int, int)> posluchac;
    return posluchac;
}

void OznamitTiskZNahledu(sestavy::Sestava& s, int kopie, int zaznamu)
{
    // The test skips calling an empty std::function, which would throw std::bad_function_call.
    if (PriTiskuZNahledu()) PriTiskuZNahledu()(s, kopie, zaznamu);
}
