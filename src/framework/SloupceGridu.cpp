/*
 * Supplies the column layouts of list grids from two sources: a built-in table of factory layouts
 * keyed by database view, and the per-view field rows kept in the SEZNAM_FIELDS table.
 * NacistSloupce reads the visible columns of a view as a grid shows them. NacistNastaveniPoli
 * reads every field row of a view and overlays the grid currently shown, so a settings editor
 * starts from the captions, widths and order on screen. UlozitNastaveniPoli writes such rows back.
 * The helpers in the anonymous namespace convert between database values and optional fields, so a
 * NULL stays NULL and an empty text stays empty across a read and a write.
 */
#include "SloupceGridu.h"

#include "data/Databaze.h"
#include "data/MemTable.h"

#include <QHash>

#include <algorithm>

using fb::Prikaz;
using fb::Transakce;

namespace {

// Short aliases for the cell display kinds keep each row of the layout table below on one line.
constexpr auto L = ZobrazeniBunky::TextVlevo;
constexpr auto C = ZobrazeniBunky::TextNaStred;
constexpr auto R = ZobrazeniBunky::TextVpravo;
constexpr auto CHECK = ZobrazeniBunky::Zaskrtavatko;
constexpr auto BARVA = ZobrazeniBunky::Barva;

// One factory layout: the view name as spelled in the table, in upper case, and its columns in
// display order.
struct TovarniPohled {
    const char* pohled;
    RozlozeniSloupcu sloupce;   // field, caption, cells, width
};

// The factory layouts of all lists, by database view.
const TovarniPohled kTovarni[] = {
    {"VIEW_C_SKLADY",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_SKLAD", "Název skladu", L, 280},
     }},
    {"VIEW_C_USERS",
     {
         {"ID", "Id", C, 60},
         {"NAME_USER", "Jméno uživatele", L, 280},
         {"LOGIN_USER", "Login uživatele", L, 200},
         {"NAZEV_ROLE", "Název role", L, 120},
     }},
    {"VIEW_PRUVODNI_LIST",
     {
         {"ID", "Id", C, 60},
         {"INTERNI_OZNACENI", "Interní označení", L, 140},
         {"P02_PORADOVE_CISLO", "2. pořadové číslo", L, 140},
         {"P06_DATUM_PROHLASENI", "6. datum prohlášení", C, 120},
         {"P04_PRIJEMCE_JMENO", "4. Příjemce", L, 350},
     }},
    {"VIEW_C_ROLE",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_ROLE", "Název role", L, 180},
         {"POPIS_ROLE", "Popis role", L, 320},
     }},
    {"VIEW_C_ODRUDY",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_ODRUDA", "Název odrůdy", L, 280},
         {"ZKRATKA_ODRUDA", "Zkratka", L, 90},
         {"PORADI", "Pořadí", R, 70},
     }},
    {"VIEW_C_EXPEDICNI_SKUPINA",
     {
         {"ID", "Id", C, 60},
         {"EXP_NAZEV_ZKRATKA", "Exp.zkratka", L, 150},
         {"NAZEV_EXPEDICNI_SKUPINA", "Název expediční skupiny", L, 320},
     }},
    {"VIEW_POKLADNI_KNIHA",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_TYP_POHYB", "Typ", C, 95},
         {"KOD_POHYB", "KOD", C, 95},
         {"NAZEV_POHYB", "Název fin. operace", L, 125},
         {"DATUM", "Datum", C, 80},
         {"TEXT_OPERACE", "Text", L, 220},
         {"CISLO_DOKLAD", "Doklad", L, 120},
         {"CISLO_FAKTURA", "Č. faktura", L, 120},
         {"CASTKA", "Částka", R, 120},
         {"ZUSTATEK", "Zůstatek", R, 120},
     }},
    {"VIEW_C_PRAVIDLA_DOKLADU",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_MODUL", "Název modul", C, 120},
         {"NAZEV_PRAVIDLA", "Název pravidla", C, 170},
         {"DOKLAD_PREFIX", "Prefix", L, 100},
         {"DOKLAD_PORAD_CISLO", "Číslo dokl.", L, 120},
         {"DOKLAD_SUFIX", "Sufix", C, 100},
         {"POCET_CIFER", "Poč. cifer", L, 100},
     }},
    {"VIEW_C_BANKOVNI_UCTY",
     {
         {"ID", "Id", C, 60},
         {"ZKRATKA_BU", "Zkratka", L, 80},
         {"CISLO_BU", "Číslo BU", L, 150},
         {"KOD_BU", "Kod", C, 80},
         {"NAZEV_BU", "Název účtu", C, 180},
         {"IBAN_BU", "IBAN", L, 150},
         {"SWIFT_BU", "SWIFT", L, 120},
         {"DATUM_ZRUSENO", "Učet zrušen", L, 120},
     }},
    {"VIEW_C_FIN_POHYBY",
     {
         {"ID", "Id", C, 60},
         {"KOD_POHYB", "Kod", L, 80},
         {"NAZEV_POHYB", "Název pohybu", L, 150},
     }},
    {"VIEW_C_ZBOZI",
     {
         {"ID", "Id", C, 60},
         {"ZKRATKA_EXP_SKUP", "Exp. skupina", C, 100},
         {"KOD_KARTA", "Kod karty", C, 90},
         {"PRACOVNI_NAZEV", "Pracovní název", L, 180},
         {"RADEK_A", "Nazev", L, 700},
         {"KOD_MJ", "Mj", C, 50},
         {"CENA_MJ", "Cena", C, 70},
         {"ZKRATKA_ZBOZI", "Zkratka", C, 50},
         {"TEXT_DPH", "DPH", C, 70},
     }},
    {"VIEW_EXPEDICNI_DENIK",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_ARTIKL", "Nazev artiklu", L, 180},
         {"DATUM_EXPEDICE_OD", "Datum od", C, 96},
         {"DATUM_EXPEDICE_DO", "Datum do", C, 96},
         {"RADEK_A", "Řádek A", L, 200},
         {"ID_SKUPINA", "Exp. skupina", C, 90},
     }},
    {"VIEW_USER_REPORTS",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_REPORT", "Nazev tiskové šablony", L, 280},
         {"POZNAMKA", "Poznámka", C, 300},
     }},
    {"VIEW_C_ADRESAR",
     {
         {"ID", "Id", C, 60},
         {"OBCHODNI_JMENO", "Obchodní jméno", L, 220},
         {"ULICE", "Ulice", L, 140},
         {"OBEC", "Obec", L, 140},
         {"IC", "IČO", L, 90},
         {"DIC", "DIČ", L, 100},
     }},
    {"VIEW_C_ADRESAR_ROWS",
     {
         {"ID", "Id", C, 60},
         {"OBCHODNI_JMENO_OM", "Obchodní jméno", L, 220},
         {"ULICE_OM", "Odběrné místo - ulice", L, 140},
         {"OBEC_OM", "Odběrné místo - obec", L, 140},
         {"PSC_OM", "Odběrné místo - PSČ", C, 110},
         {"ODBERNE_MISTO", "Odběrné místo info", L, 180},
         {"CISLO_ODBERNE_MISTO", "Čis.odběr.místo", C, 90},
         {"NAZEV_TRASA_ROZVOZU_1", "Trasa 1", L, 90},
         {"NAZEV_TRASA_ROZVOZU_2", "Trasa 2", L, 90},
     }},
    {"VIEW_C_SEZNAM_SESTAV_USER",
     {
         {"ID", "Id", C, 60},
         {"REPORT_NAME", "Název tiskové sestavy", L, 500},
         {"REPORT_FILENAME", "Název tiskového souboru", L, 500},
         {"SQL_TEXT_SELECT", "Select", L, 70},
     }},
    {"VIEW_C_MERJEDN",
     {
         {"ID", "Id", C, 60},
         {"KOD_MJ", "Kod Mj", C, 100},
         {"NAZEV_MJ", "Název Mj", L, 180},
     }},
    {"VIEW_C_OBALY",
     {
         {"ID", "Id", C, 60},
         {"OBAL_NAZEV", "Nazev obalu", L, 200},
         {"OBAL_ZKRATKA", "Zkratka názvu", C, 100},
         {"OBAL_OBJEM", "Objem obalu (L)", C, 120},
         {"OBAL_HMOTNOST", "Hmotnost obalu (kg)", C, 120},
         {"JETO_DISTR_BALENI", "Distr. bal.", CHECK, 100},
         {"SLEDOVAT_KONTO_OBAL", "Sled. obal. konto", CHECK, 100},
         {"UZAVER_VYZADOVAN", "Povinný uzávěr", CHECK, 100},
         {"UZAVER_NAZEV", "Výchozí uzávěr", L, 150},
     }},
    {"VIEW_C_ZAKAZKA",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_ZAKAZKA", "Název zakázky", L, 150},
         {"ZAKAZKA_ZAHAJENA", "Zahajení", C, 90},
         {"ZAKAZKA_UKONCENA", "Ukončení", C, 90},
     }},
    {"VIEW_C_VYSTAVCE",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_JMENO", "Název (jméno)", L, 200},
         {"OBEC", "Obec", L, 150},
         {"ULICE", "Ulice", L, 150},
     }},
    {"VIEW_PRUVODKA_PREDTISK_HEAD",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_SADA", "Název sady", L, 150},
         {"PREFIX_REF_CISLO", "Prefix. ref. čísla", L, 120},
         {"POZNAMKA_PRUVODKA", "Poznámka", L, 280},
         {"DATUM_PLATNOST_OD", "Platnost od", C, 80},
         {"LOCKED", "Uzavřeno", CHECK, 95},
     }},
    {"VIEW_FAKTURA_HEAD",
     {
         {"ID", "Id", C, 60},
         {"CISLO_FAKTURA", "Č. faktura", L, 90},
         {"VAR_SYMBOL", "Var. symbol", L, 90},
         {"DATUM_VYSTAVENI", "Datum vyst.", C, 100},
         {"DATUM_ZP", "Datum ZDP.", C, 100},
         {"DATUM_SPLATNOST", "Datum splat.", C, 100},
         {"ODBERATEL_NAZEV", "Název odběratel", L, 200},
         {"ODBERATEL_ULICE", "Ulice", L, 150},
         {"ODBERATEL_OBEC", "Odběrné místo - obec", L, 150},
     }},
    {"VIEW_FAKTURA_ROWS",
     {
         {"ID", "Id", C, 60},
         {"NAZEV_TYP_BALENI", "Nazev bal.", C, 80},
         {"RADEK_A", "Název položky", L, 550},
         {"DPH_SAZBA", "DPH %", C, 60},
         {"MNOZSTVI", "Množství", R, 85},
         {"KOD_MJ", "Mj", C, 60},
         {"CENA_MJ", "Cena Mj", R, 70},
         {"SLEVA_PROC", "Sleva %", C, 60},
         {"CENA_BEZ_DPH", "Cena bez DPH", R, 100},
         {"CENA_RADEK", "Cena celkem", R, 100},
     }},
    {"VIEW_VINICE_HEAD",
     {
         {"ID", "Id", C, 60},
         {"VINICE_NAZEV", "Název vinice", L, 250},
         {"NAZEV_ODRUDA", "Odrůda", L, 90},
         {"POZNAMKA", "Poznámka", C, 100},
     }},
    {"VIEW_VINICE_ROWS",
     {
         {"CISLO_RADEK_VINICE", "Č. řádku vinice", C, 90},
         {"POCET_HLAV", "Počet hlav", L, 90},
         {"CHYBEJICI_HLAVY", "Chybějicí hlavy", C, 100},
     }},
    {"VIEW_PRUVODKA_PREDTISK_ROWS",
     {
         {"ID", "Id", C, 60},
         {"VSTUP_PRUVODKA", "Vstup pru.", CHECK, 60},
         {"NAZEV_BALENI", "Nazev bal.", C, 60},
         {"BARVA_RADEK_A", "Barva A", BARVA, 50},
         {"RADEK_A", "Řádek A", L, 550},
         {"RADEK_B", "Řádek B", L, 650},
         {"RADEK_C", "Řádek C", L, 650},
     }},
    {"VIEW_STITEK_SIMPLE",
     {
         {"ID", "Id", C, 60},
         {"USERS_CHECKED", "Už. výběr", CHECK, 60},
         {"TEXT60_01", "Text 1 (60 znaků)", L, 180},
         {"TEXT60_02", "Text 2 (60 znaků)", L, 180},
         {"TEXT60_03", "Text 3 (60 znaků)", L, 180},
         {"TEXT60_04", "Text 4 (60 znaků)", L, 180},
         {"TEXT60_05", "Text 5 (60 znaků)", L, 180},
     }},
    {"VIEW_STITKY_UZIV",
     {
         {"ID", "Id", C, 60},
         {"VZOROVY_STITEK", "Vzor štítek", CHECK, 75},
         {"SADA_STITEK", "Sada štítků", L, 60},
         {"POCET_STITKU_ARCH", "štítků/arch", C, 70},
         {"NAZEV_STITEK", "Název štítku", L, 120},
         {"NAZEV_VYROBEK_1", "Název výrobku 1", L, 210},
         {"OZNACENI_SARZE", "Označení šarže", C, 110},
         {"OBSAH_ALKOHOL", "Obsah alkohol", C, 90},
         {"NAZEV_VYROBEK_2", "Název výrobku 2", L, 210},
         {"NAZEV_VYROBEK_3", "Název výrobku 3", L, 160},
         {"ZNACKA", "Značka", C, 80},
         {"MISTO_PUVODU", "Místo původu", L, 160},
         {"OBJEM_BALENI", "Objem balení", C, 70},
         {"INDEX_REPORT_ZDROJ", "Zdroj", C, 50},
         {"NAZEV_SABLONA_AKTIVNI", "Vybraná šablona", L, 135},
         {"POZNAMKA_STITEK", "Poznámka", L, 100},
         {"EAN13", "EAN 13", L, 90},
         {"USER_TEXT_1", "Uživat. text 1", L, 150},
         {"USER_TEXT_2", "Uživat. text 2", L, 150},
         {"USER_TEXT_3", "Uživat. text 3", L, 150},
         {"USER_POPIS", "Uživatelský popis", L, 150},
         {"PORADI", "Pořadí", L, 70},
         {"ROZMER_STITEK", "Rozměr št.", C, 60},
         {"USER_VYBER", "Už. výběr", CHECK, 60},
         {"NAZEV_SESTAVA", "šablona PC", L, 135},
         {"NAZEV_REPORT", "šablona data", L, 135},
     }},
};

// Builds the lookup hash once, on the first call; a function-local static is initialised only once
// even under concurrent calls. Keys are the view names exactly as spelled in kTovarni, so lookups
// must be normalised first, as TovarniRozlozeni does. A view named twice would keep its later
// layout, because QHash::insert replaces an existing key.
const QHash<QString, RozlozeniSloupcu>& tovarniPodlePohledu()
{
    static const QHash<QString, RozlozeniSloupcu> mapa = [] {
        QHash<QString, RozlozeniSloupcu> m;
        for (const TovarniPohled& t : kTovarni) m.insert(QString::fromLatin1(t.pohled), t.sloupce);
        return m;
    }();
    return mapa;
}

// A database NULL gives a null QString and any other value a non-null one, so hodnota(QString)
// later writes NULL back only for fields that were NULL when read.
QString textNebo(const QVariant& v)
{
    if (v.isNull()) return QString();
    QString s = v.toString();
    // toString can yield a null string for an empty or non-convertible value; replacing it keeps
    // such a value distinct from NULL.
    if (s.isNull()) s = QStringLiteral("");   // an empty text is not a null one
    return s;
}

// NULL becomes nullopt. toInt gives 0 for a value that does not convert, so non-numeric text reads
// as 0 rather than as absent.
std::optional<int> cisloNebo(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

// Any non-zero integer reads as true: 1 or -1 give true, 0 gives false, NULL gives nullopt.
std::optional<bool> logickaNebo(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    return v.toInt() != 0;
}

// Reverse of cisloNebo and logickaNebo: an empty optional becomes a null QVariant, so its column
// is written as NULL.
template <class T>
QVariant hodnota(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

// Text overload: a null QString becomes NULL, while an empty but non-null one is written as an
// empty string.
QVariant hodnota(const QString& s) { return s.isNull() ? QVariant() : QVariant(s); }

} // namespace

// The lookup trims and upper-cases the name, so " view_c_sklady " finds VIEW_C_SKLADY. An unknown
// view yields a static empty layout, so the returned reference stays valid and callers can test it
// for emptiness.
const RozlozeniSloupcu& TovarniRozlozeni(const QString& pohled)
{
    static const RozlozeniSloupcu prazdne;
    const auto& mapa = tovarniPodlePohledu();
    const auto it = mapa.constFind(pohled.trimmed().toUpper());
    return it == mapa.cend() ? prazdne : *it;
}

// Reads the visible field rows of a view ordered by PORADI_SLOUPEC, with FIELD_NAME breaking ties.
// The view name is bound as given, without the trimming and upper-casing of TovarniRozlozeni. A
// view with no visible rows gives an empty layout.
RozlozeniSloupcu NacistSloupce(const Databaze& db, const QString& pohled)
{
    RozlozeniSloupcu sloupce;
    const auto tr = db.NovaCteciTransakce();
    Prikaz q(*tr, QStringLiteral("SELECT FIELD_NAME,FIELD_POPIS,SIRKA_SLOUPEC_PX,ZAROVNANI,PROPERTIES FROM SEZNAM_FIELDS "
                                 "WHERE ((VISIBLE=1) AND (TABLE_NAME = :TABLE_NAME)) ORDER BY PORADI_SLOUPEC,FIELD_NAME"));
    q.nastav(QStringLiteral("TABLE_NAME"), pohled);
    q.otevrit();
    while (q.dalsi()) {
        DefiniceSloupce s;
        s.pole = q.hodnota(0).toString().trimmed();
        const QVariant popis = q.hodnota(1);
        // A NULL caption falls back to the field name, and a NULL width to 100 pixels.
        s.titulek = popis.isNull() ? s.pole : popis.toString().trimmed();
        const QVariant sirka = q.hodnota(2);
        s.sirka = sirka.isNull() ? 100 : sirka.toInt();
        const QVariant zarovnani = q.hodnota(3);
        // ZAROVNANI codes 1, 2 and 3 map to left, centre and right text; NULL or any other code
        // leaves the display kind a DefiniceSloupce starts with.
        if (!zarovnani.isNull()) {
            switch (zarovnani.toInt()) {
            case 1: s.zobrazeni = ZobrazeniBunky::TextVlevo; break;
            case 2: s.zobrazeni = ZobrazeniBunky::TextNaStred; break;
            case 3: s.zobrazeni = ZobrazeniBunky::TextVpravo; break;
            default: break;
            }
        }
        const QVariant vlastnosti = q.hodnota(4);
        // PROPERTIES equal to 1 marks a link column and overrides the alignment chosen above:
        // ZAROVNANI 3 with PROPERTIES 1 yields OdkazVlevo.
        if (!vlastnosti.isNull() && vlastnosti.toInt() == 1) s.zobrazeni = ZobrazeniBunky::OdkazVlevo;
        sloupce.push_back(s);
    }
    // The query is closed before the read transaction is committed.
    q.zavrit();
    tr->commit();
    return sloupce;
}

// Returns every stored field row of the view, sorted with the columns of aktualniMrizka first in
// grid order. For those rows the caption, width and position come from the grid rather than from
// the stored values.
QVector<RadekNastaveni> NacistNastaveniPoli(const Databaze& db, const QString& pohled,
                                            const RozlozeniSloupcu& aktualniMrizka)
{
    QVector<RadekNastaveni> radky;
    {
        const auto tr = db.NovaCteciTransakce();
        // Unlike NacistSloupce there is no VISIBLE filter, so hidden fields are listed too and can
        // be switched on.
        Prikaz q(*tr, QStringLiteral("SELECT *  FROM SEZNAM_FIELDS WHERE TABLE_NAME = :TABLE_NAME "
                                     "ORDER BY PORADI_SLOUPEC,FIELD_NAME "));
        q.nastav(QStringLiteral("TABLE_NAME"), pohled);
        q.otevrit();
        while (q.dalsi()) {
            RadekNastaveni r;
            r.TABLE_POPIS = textNebo(q.hodnota(QStringLiteral("TABLE_POPIS")));
            r.TABLE_NAME = textNebo(q.hodnota(QStringLiteral("TABLE_NAME")));
            r.FIELD_NAME = textNebo(q.hodnota(QStringLiteral("FIELD_NAME")));
            r.FIELD_POPIS = textNebo(q.hodnota(QStringLiteral("FIELD_POPIS")));
            const QVariant idUser = q.hodnota(QStringLiteral("ID_USER"));
            if (!idUser.isNull()) r.ID_USER = idUser.toLongLong();
            r.SIRKA_SLOUPEC_PX = cisloNebo(q.hodnota(QStringLiteral("SIRKA_SLOUPEC_PX")));
            r.POPIS = textNebo(q.hodnota(QStringLiteral("POPIS")));
            r.ZAROVNANI = cisloNebo(q.hodnota(QStringLiteral("ZAROVNANI")));
            // Visibility and position are not read from the stored row: each row starts hidden at
            // position 99, and only a match in the current grid below changes that.
            r.VISIBLE = false;
            r.PORADI_SLOUPEC = 99;
            r.FIELD_POPIS_DEF = textNebo(q.hodnota(QStringLiteral("FIELD_POPIS_DEF")));
            r.SIRKA_SLOUPEC_PX_DEF = cisloNebo(q.hodnota(QStringLiteral("SIRKA_SLOUPEC_PX_DEF")));
            r.PORADI_SLOUPEC_DEF = cisloNebo(q.hodnota(QStringLiteral("PORADI_SLOUPEC_DEF")));
            r.VISIBLE_USER = logickaNebo(q.hodnota(QStringLiteral("VISIBLE_USER")));
            r.VISIBLE_DEF = logickaNebo(q.hodnota(QStringLiteral("VISIBLE_DEF")));
            radky.push_back(r);
        }
        q.zavrit();
        tr->commit();
    }

    // Each grid column at index i gives its caption, width and position i + 1 to every row with
    // the same field name. The stored name is trimmed because NacistSloupce trims the names a grid
    // holds. Example: a grid [ID, NAZEV_SKLAD] sets ID to position 1 and NAZEV_SKLAD to 2, both
    // visible; all other rows stay hidden at 99.
    for (int i = 0; i < aktualniMrizka.size(); ++i) {
        const DefiniceSloupce& s = aktualniMrizka.at(i);
        for (RadekNastaveni& r : radky) {
            if (r.FIELD_NAME.trimmed() != s.pole) continue;
            r.FIELD_POPIS = s.titulek;
            r.SIRKA_SLOUPEC_PX = s.sirka;
            r.PORADI_SLOUPEC = i + 1;
            r.VISIBLE = true;
        }
    }

    // Grid columns come first in grid order, then the remaining rows at 99 by FIELD_NAME. The
    // stable sort keeps query order for rows equal in both position and name.
    std::stable_sort(radky.begin(), radky.end(), [](const RadekNastaveni& a, const RadekNastaveni& b) {
        if (a.PORADI_SLOUPEC != b.PORADI_SLOUPEC) return a.PORADI_SLOUPEC < b.PORADI_SLOUPEC;
        return a.FIELD_NAME < b.FIELD_NAME;
    });
    return radky;
}

// Saves in two phases: every row is first placed in an in-memory table shaped like SEZNAM_FIELDS,
// then each of those rows is handed to UlozitHlavicku inside one write transaction.
void UlozitNastaveniPoli(const Databaze& db, const QVector<RadekNastaveni>& radky)
{
    const QString tabulka = QStringLiteral("SEZNAM_FIELDS");
    // Filling the memory table before the write transaction starts keeps that transaction open
    // only for the saves themselves.
    MemTable m = MemTable::proTabulku(tabulka);
    m.otevrit();
    for (const RadekNastaveni& r : radky) {
        // Each settings row becomes one appended row. Absent optionals and null texts become NULL,
        // while VISIBLE and PORADI_SLOUPEC always carry a value.
        m.pridat();
        m.nastavit(QStringLiteral("TABLE_POPIS"), hodnota(r.TABLE_POPIS));
        m.nastavit(QStringLiteral("TABLE_NAME"), hodnota(r.TABLE_NAME));
        m.nastavit(QStringLiteral("FIELD_NAME"), hodnota(r.FIELD_NAME));
        m.nastavit(QStringLiteral("FIELD_POPIS"), hodnota(r.FIELD_POPIS));
        m.nastavit(QStringLiteral("ID_USER"), hodnota(r.ID_USER));
        m.nastavit(QStringLiteral("SIRKA_SLOUPEC_PX"), hodnota(r.SIRKA_SLOUPEC_PX));
        m.nastavit(QStringLiteral("POPIS"), hodnota(r.POPIS));
        m.nastavit(QStringLiteral("ZAROVNANI"), hodnota(r.ZAROVNANI));
        m.nastavit(QStringLiteral("VISIBLE"), r.VISIBLE);
        m.nastavit(QStringLiteral("PORADI_SLOUPEC"), r.PORADI_SLOUPEC);
        m.nastavit(QStringLiteral("FIELD_POPIS_DEF"), hodnota(r.FIELD_POPIS_DEF));
        m.nastavit(QStringLiteral("SIRKA_SLOUPEC_PX_DEF"), hodnota(r.SIRKA_SLOUPEC_PX_DEF));
        m.nastavit(QStringLiteral("PORADI_SLOUPEC_DEF"), hodnota(r.PORADI_SLOUPEC_DEF));
        m.nastavit(QStringLiteral("VISIBLE_USER"), hodnota(r.VISIBLE_USER));
        m.nastavit(QStringLiteral("VISIBLE_DEF"), hodnota(r.VISIBLE_DEF));
        m.ulozit();
    }
    // A single write transaction covers all rows. The commit runs only after every row has been
    // passed to UlozitHlavicku; an exception from any of them skips it.
    const auto tr = db.NovaZapisovaTransakce();
    tr->start();
    for (int i = 0; i < m.pocetRadku(); ++i) {
        // The memory table is positioned on row i before each save, since UlozitHlavicku receives
        // the whole table rather than a row.
        m.prejit(i);
        db.UlozitHlavicku(*tr, m, tabulka);
    }
    tr->commit();
}
