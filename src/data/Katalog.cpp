/*
 * Holds a constant catalogue of database tables. Each table entry carries its name, four further
 * object names and an array of columns; each column is a name, a TypPole kind and, for Text and
 * Dec, a width or a number of decimals. Katalog::najdi and Katalog::tabulka find a table by name
 * regardless of case, and DefiniceTabulky::najdiPole does the same for a column within a table.
 * najdi and najdiPole return nullptr on a miss, while tabulka throws std::out_of_range. All arrays
 * are namespace-scope constants, so the pointers and references handed out stay valid for the
 * whole run.
 */
#include "Katalog.h"

#include <stdexcept>

namespace {

using enum TypPole;

// Columns of C_ADRESAR. A missing third value, as in the Int and Bool entries, leaves that member
// at its default. KOEF_ODBERATEL and KOEF_DEALER are declared Float, not Dec.
const DefinicePole kCAdresar[] = {
    {"ID", Int}, {"IC", Text, 20}, {"DIC", Text, 20}, {"OBCHODNI_JMENO", Text, 80}, {"ULICE", Text, 60},
    {"OBEC", Text, 60}, {"STAT", Text, 40}, {"PSC", Text, 10}, {"POSTA", Text, 60},
    {"BANKA_UCET_CISLO", Text, 20}, {"BANKA_UCET_KOD", Text, 5}, {"PLATCE_DPH", Bool}, {"PLATCE_SD", Bool},
    {"PRAVNI_FORMA", Small}, {"CLEN_EU", Bool}, {"ID_MATERSKA_FIRMA", Int}, {"TYP", Small}, {"VZTAH", Small},
    {"CENOVE_ZARAZENI", Small}, {"DEAKTIVACE", Bool}, {"POZNAMKA", Text, 480}, {"CISLO_ZAKAZNIK", Int},
    {"KOD_EAN", Text, 15}, {"TELEFON1", Text, 15}, {"TELEFON2", Text, 15}, {"EMAIL_MAIN", Text, 60},
    {"WEB", Text, 80}, {"POCET_KONTAKTU", Small}, {"ID_CENIK", Int}, {"UZIV_CLENENI", Small},
    {"ID_OBCHODNI_ZASTUPCE", Int}, {"KOEF_ODBERATEL", Float}, {"KOEF_DEALER", Float}, {"DOD", Bool},
    {"ODB", Bool}, {"UZ1", Bool}, {"UZ2", Bool}, {"UZ3", Bool}, {"LOCKED", Bool}, {"TAG", Int},
    {"ID_STREDISKO", Int}, {"ID_ZMENIL", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_CREATE", Stamp},
    {"CASOVE_RAZITKO_ZMENA", Stamp}, {"ID_VLASTNIK", Int}, {"CISLO_RADEK", Int},
};

// Columns of C_ADRESAR_ROWS. ID_HEAD appears here as in FAKTURA_ROWS, VINICE_ROWS and
// PRUVODKA_PREDTISK_ROWS. The address columns carry an _OM suffix, so C_ADRESAR names such as
// ULICE do not match here. The list has three ID_TRASA_ROZVOZU columns and a fourth UZ flag, UZ4.
const DefinicePole kCAdresarRows[] = {
    {"ID", Int}, {"ID_HEAD", Int}, {"ID_TYP_ZAZNAM", Int}, {"OBCHODNI_JMENO_OM", Text, 80},
    {"ULICE_OM", Text, 60}, {"OBEC_OM", Text, 60}, {"ICO_OM", Text, 20}, {"DIC_OM", Text, 20},
    {"PSC_OM", Text, 10}, {"TYP", Small}, {"PRIZNAK_EXPEDICE", Text, 5}, {"CENOVE_ZARAZENI", Small},
    {"DEAKTIVACE", Bool}, {"POZNAMKA", Text, 480}, {"CISLO_ODBERNE_MISTO", Int}, {"KOD_EAN", Text, 15},
    {"TELEFON1_ROWS", Text, 15}, {"TELEFON2_ROWS", Text, 15}, {"ODBERNE_MISTO_INFO", Text, 40},
    {"CASOVE_UDAJE_ZAVOZU", Text, 60}, {"EMAIL_ROWS", Text, 60}, {"GPS_SOURADNICE", Text, 40},
    {"WEB_ROWS", Text, 80}, {"ID_CENIK", Int}, {"ID_SABLONA_EXPEDICE", Int}, {"ID_TRASA_ROZVOZU", Int},
    {"ID_TRASA_ROZVOZU_2", Int}, {"ID_TRASA_ROZVOZU_3", Int}, {"ID_VYCHOZI_DISTR_BAL", Int},
    {"ID_VYCHOZI_UZAVER", Int}, {"ID_NAHRADNI_UZAVER", Int}, {"EXPEDICE_POZNAMKA", Text, 120},
    {"ID_OBCHODNI_ZASTUPCE", Int}, {"EXPEDICE_PORADI_V_TRASE", Small}, {"KOEF_ODBERATEL", Float},
    {"KOEF_DEALER", Float}, {"UZ1", Bool}, {"UZ2", Bool}, {"UZ3", Bool}, {"UZ4", Bool}, {"LOCKED", Bool},
    {"TAG", Int}, {"ID_STREDISKO", Int}, {"ID_ZMENIL", Int}, {"ID_CREATOR", Int},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"ID_VLASTNIK", Int},
    {"CISLO_RADEK", Int},
};

// Columns of C_VYSTAVCE. Much of C_ADRESAR reappears under other names or widths: NAZEV_JMENO 60
// instead of OBCHODNI_JMENO 80, EMAIL instead of EMAIL_MAIN, and WEB 160 instead of 80. KONTAKT_
// and EET columns are added, and its kTabulky entry puts SET_ID_VYSTAVCE in the generator slot.
const DefinicePole kCVystavce[] = {
    {"ID", Int}, {"IC", Text, 20}, {"DIC", Text, 20}, {"NAZEV_JMENO", Text, 60}, {"ULICE", Text, 60},
    {"OBEC", Text, 60}, {"STAT", Text, 40}, {"PSC", Text, 10}, {"POSTA", Text, 60},
    {"BANKA_UCET_CISLO", Text, 20}, {"BANKA_UCET_KOD", Text, 5}, {"PLATCE_DPH", Bool}, {"PLATCE_SD", Bool},
    {"PRAVNI_FORMA", Small}, {"CLEN_EU", Bool}, {"TYP", Small}, {"VZTAH", Small}, {"CENOVE_ZARAZENI", Small},
    {"DEAKTIVACE", Bool}, {"POZNAMKA", Text, 480}, {"KOD_EAN", Text, 15}, {"EMAIL", Text, 60},
    {"WEB", Text, 160}, {"UZIV_CLENENI", Small}, {"TYP_VYROBCE", Small}, {"DOD", Bool}, {"ODB", Bool},
    {"UZ1", Bool}, {"UZ2", Bool}, {"UZ3", Bool}, {"TAG", Int}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int},
    {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp},
    {"HIDE_ROW", Bool}, {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"KONTAKTNI_OSOBA", Text, 60},
    {"KONTAKT_TEL", Text, 15}, {"KONTAKT_EMAIL", Text, 60}, {"ID_EET_PROFIL", Int}, {"ID_CISELNA_RADA", Int},
    {"AKTIVACE_EET", Bool},
};

// Columns of C_ZBOZI. OBVYKLY_POCET_MJ and PREPOCET_NA_LITRY are Dec 3 and CENA_MJ is Dec 4, the
// quantity and money scales named in Decimal.h. ID_GUID is Text 36, the length of a GUID written
// with hyphens, and PLATNOST_DO is a Date.
const DefinicePole kCZbozi[] = {
    {"ID", Int}, {"ID_EXP_SKUPINA", Int}, {"ID_VYCHOZI_OBAL", Int}, {"KOD_KARTA", Text, 20},
    {"ZKRATKA_ZBOZI", Text, 5}, {"PRACOVNI_NAZEV", Text, 40}, {"RADEK_A", Text, 240}, {"RADEK_B", Text, 240},
    {"RADEK_C", Text, 240}, {"POPIS_ZBOZI", Text, 720}, {"EAN13", Text, 15}, {"POZNAMKA_RADEK", Text, 60},
    {"USER_VYBER", Bool}, {"KOD_MJ", Text, 5}, {"OBVYKLY_POCET_MJ", Dec, 3}, {"CENA_MJ", Dec, 4},
    {"DPH_INDEX", Small}, {"ID_SLEVA_INDEX", Int}, {"PREPOCET_NA_LITRY", Dec, 3}, {"BARVA_RADEK_A", Int},
    {"BARVA_RADEK_B", Int}, {"BARVA_RADEK_C", Int}, {"DEAKTIVOVAT", Bool}, {"PLATNOST_DO", Date},
    {"PORADI", Int}, {"TAG", Int}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool},
    {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
    {"ID_GUID", Text, 36}, {"USER_NAME", Text, 10},
};

// Columns of C_MERJEDN. KOD_MJ is Text 5 here and in C_ZBOZI, FAKTURA_ROWS,
// PRUVODKA_PREDTISK_ROWS, POHODA_KARTA and POHODA_POHYBY, so widening it means changing all six
// entries together.
const DefinicePole kCMerjedn[] = {
    {"ID", Int}, {"KOD_MJ", Text, 5}, {"NAZEV_MJ", Text, 20}, {"LOCKED", Bool}, {"TAG", Int},
    {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_CREATE", Stamp},
    {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool}, {"COLOR_ROW", Int}, {"CISLO_RADEK", Int},
};

// Columns of C_OBALY. OBAL_OBJEM and OBAL_HMOTNOST are Dec 3, so a value such as 0.75 is held as
// unscaled 750. The Bool flags JETO_DISTR_BALENI, UZAVER_VYZADOVAN and SLEDOVAT_KONTO_OBAL sit
// ahead of LOCKED and the audit columns.
const DefinicePole kCObaly[] = {
    {"ID", Int}, {"ID_SKUPINA_OBAL", Int}, {"OBAL_NAZEV", Text, 40}, {"OBAL_ZKRATKA", Text, 5},
    {"OBAL_OBJEM", Dec, 3}, {"OBAL_PORADI", Small}, {"OBAL_HMOTNOST", Dec, 3}, {"ID_VYCHOZ_UZAVER", Int},
    {"JETO_DISTR_BALENI", Bool}, {"UZAVER_VYZADOVAN", Bool}, {"SLEDOVAT_KONTO_OBAL", Bool}, {"LOCKED", Bool},
    {"TAG", Int}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool},
    {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
};

// Columns of C_EXPEDICNI_SKUPINA. PORADI is Small here, unlike the Int PORADI of C_ZBOZI and
// C_FIN_POHYBY, and it comes last. najdiPole matches by name, so a column's position does not
// affect lookups.
const DefinicePole kCExpedicniSkupina[] = {
    {"ID", Int}, {"NAZEV_EXPEDICNI_SKUPINA", Text, 30}, {"EXP_NAZEV_ZKRATKA", Text, 5}, {"TAG", Int},
    {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"ID_ZMENIL", Int}, {"CASOVE_RAZITKO_CREATE", Stamp},
    {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool}, {"COLOR_ROW", Int}, {"CISLO_RADEK", Int},
    {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool}, {"PORADI", Small},
};

// Columns of C_SKLADY. Besides CASOVE_RAZITKO_CREATE and CASOVE_RAZITKO_ZMENA it has a plain
// CASOVE_RAZITKO Stamp, as do C_ROLE, STITKY_UZIV, VINICE_HEAD and C_SEZNAM_SESTAV_USER.
const DefinicePole kCSklady[] = {
    {"ID", Int}, {"NAZEV_SKLAD", Text, 40}, {"LOCKED", Bool}, {"TAG", Int}, {"ID_STREDISKO", Int},
    {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO", Stamp},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool},
    {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
    {"ID_TYP_SKLAD", Int}, {"ID_SKUPINA_SKLAD", Int},
};

// Columns of C_BANKOVNI_UCTY. ID_ZMENIL and LOCKED are declared Small here, where most tables use
// Int and Bool. DATUM_ZRUSENO is a Date, and CISLO_BU is Text 80 while ZKRATKA_BU and KOD_BU are
// Text 10.
const DefinicePole kCBankovniUcty[] = {
    {"ID", Int}, {"ZKRATKA_BU", Text, 10}, {"CISLO_BU", Text, 80}, {"KOD_BU", Text, 10},
    {"NAZEV_BU", Text, 40}, {"DATUM_ZRUSENO", Date}, {"IBAN_BU", Text, 40}, {"SWIFT_BU", Text, 40},
    {"ID_ZMENIL", Small}, {"LOCKED", Small}, {"TAG", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool},
    {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
};

// Columns of C_PRAVIDLA_DOKLADU. LOCKED is Small, as in C_BANKOVNI_UCTY and FAKTURA_HEAD. The tail
// holds DOKLAD_PORAD_CISLO (Int), DOKLAD_SUFIX and DOKLAD_PREFIX (Text 5), POCET_CIFER and
// SKUP_ZUCT (Small), and PRENOSOVY_RETEZEC is Text 160.
const DefinicePole kCPravidlaDokladu[] = {
    {"ID", Int}, {"ID_MODUL", Int}, {"NAZEV_PRAVIDLA", Text, 30}, {"PRENOSOVY_RETEZEC", Text, 160},
    {"ID_BANKOVNI_UCET", Int}, {"CESTA_LOGO", Text, 240}, {"ZPUSOB_UHRADY", Text, 20}, {"ID_REPORT", Int},
    {"ID_ZMENIL", Int}, {"LOCKED", Small}, {"KONST_SYMBOL", Text, 5}, {"SPLATNOST_DNY_DOP", Small},
    {"SPLATNOST_DNY", Small}, {"ID_CISELNA_RADA", Int}, {"UVODNI_TEXT", Text, 80}, {"TAG", Int},
    {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_CREATE", Stamp},
    {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool}, {"COLOR_ROW", Int}, {"CISLO_RADEK", Int},
    {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool}, {"DOKLAD_PORAD_CISLO", Int}, {"DOKLAD_SUFIX", Text, 5},
    {"POCET_CIFER", Small}, {"DOKLAD_PREFIX", Text, 5}, {"SKUP_ZUCT", Small},
};

// Columns of C_FIN_POHYBY. KOD_POHYB is Text 5 and TYP_POHYB is Small. USER_NAME is Text 10, the
// same width it has in C_ZBOZI, FAKTURA_ROWS, PRUVODKA_PREDTISK_HEAD, PRUVODKA_PREDTISK_ROWS and
// EXPEDICNI_DENIK.
const DefinicePole kCFinPohyby[] = {
    {"ID", Int}, {"TYP_POHYB", Small}, {"KOD_POHYB", Text, 5}, {"NAZEV_POHYB", Text, 40},
    {"USER_VYBER", Bool}, {"PORADI", Int}, {"TAG", Int}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int},
    {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp},
    {"HIDE_ROW", Bool}, {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"WORKING_TAG", Bool},
    {"USERS_CHECKED", Bool}, {"USER_NAME", Text, 10},
};

// Columns of C_ZAKAZKA. ZAKAZKA_ZAHAJENA and ZAKAZKA_UKONCENA are Date columns, POZNAMKA_ZAKAZKA
// is Text 480, and ID_ODPOVED_PRACOVNIK and ID_ZAKAZKA_KLIENT are Int.
const DefinicePole kCZakazka[] = {
    {"ID", Int}, {"NAZEV_ZAKAZKA", Text, 40}, {"ZAKAZKA_ZAHAJENA", Date}, {"ZAKAZKA_UKONCENA", Date},
    {"ID_ODPOVED_PRACOVNIK", Int}, {"ID_ZAKAZKA_KLIENT", Int}, {"POZNAMKA_ZAKAZKA", Text, 480},
    {"LOCKED", Bool}, {"TAG", Int}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool},
    {"COLOR_ROW", Int}, {"CISLO_RADEK", Int},
};

// Columns of C_USERS. PASSWORD_USER is Text 32, exactly the 32 hexadecimal digits HashHesla
// returns. It is listed ahead of ID, which najdiPole does not mind because it matches by name. The
// kTabulky entry names GEN_UNIVERSAL_RADEK as this table's generator.
const DefinicePole kCUsers[] = {
    {"PASSWORD_USER", Text, 32}, {"ID", Int}, {"LOGIN_USER", Text, 20}, {"NAME_USER", Text, 40},
    {"ID_ROLE_USERS", Int}, {"TAG", Int}, {"ID_STREDISKO", Int}, {"ID_ZMENIL", Int}, {"ID_CREATOR", Int},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"ID_VLASTNIK", Int},
    {"CISLO_RADEK", Int},
};

// Columns of C_ROLE. EDIT_, DELETE_ and VIEW_ each come in VLASTNI_ZAZNAM, PODRIZENA_ROLE,
// STEJNA_ROLE and NADRIZENA_ROLE variants, and the PRAVO_, PRODEJ_ and ZAKAZ_ rights are further
// Bool columns. Adding a right means adding a Bool entry whose name matches the column, and
// NADRIZENOST_ROLE is Small.
const DefinicePole kCRole[] = {
    {"ID", Int}, {"NAZEV_ROLE", Text, 40}, {"SYSTEM_ROLE", Bool}, {"NADRIZENOST_ROLE", Small},
    {"POPIS_ROLE", Text, 80}, {"EDIT_VLASTNI_ZAZNAM", Bool}, {"EDIT_PODRIZENA_ROLE", Bool},
    {"EDIT_STEJNA_ROLE", Bool}, {"EDIT_NADRIZENA_ROLE", Bool}, {"DELETE_VLASTNI_ZAZNAM", Bool},
    {"DELETE_PODRIZENA_ROLE", Bool}, {"DELETE_STEJNA_ROLE", Bool}, {"DELETE_NADRIZENA_ROLE", Bool},
    {"VIEW_VLASTNI_ZAZNAM", Bool}, {"VIEW_PODRIZENA_ROLE", Bool}, {"VIEW_STEJNA_ROLE", Bool},
    {"VIEW_NADRIZENA_ROLE", Bool}, {"ZAKAZ_NAVIG_MENU", Bool}, {"ZAKAZ_VRCHNIHO_MENU", Bool},
    {"PRAVO_ODEMKNOUT_ZAZNAM", Bool}, {"PRAVO_ZAMYKAT_ZAZNAM", Bool}, {"PRAVO_MENIT_VLASTNIKA", Bool},
    {"NEW_VLASTNI_ZAZNAM", Bool}, {"TAG", Int}, {"ID_STREDISKO", Int}, {"ID_ZMENIL", Int},
    {"ID_CREATOR", Int}, {"CASOVE_RAZITKO", Stamp}, {"CASOVE_RAZITKO_CREATE", Stamp},
    {"CASOVE_RAZITKO_ZMENA", Stamp}, {"ID_VLASTNIK", Int}, {"PRODEJ_VSTUP_POVOLEN", Bool},
    {"PRODEJ_PRAVO_UZAVIRAT_UCTY", Bool}, {"PRODEJ_PRAVO_ZMENIT_CENY", Bool},
    {"PRODEJ_PRAVO_MAZAT_RADEK", Bool}, {"PRAVO_ZALOHOVAT", Bool}, {"PRAVO_OBNOVIT_DATA", Bool},
    {"PRAVO_ZMENA_STRUKTURA", Bool}, {"PRAVO_VIEW_INFO_BASE", Bool}, {"PRAVO_VIEW_INFO_PRAVA", Bool},
    {"PRAVO_MENIT_VSECHNA_HESLA", Bool}, {"PRAVO_MENIT_VLASTNI_HESLO", Bool},
};

// Columns of PARAM_GLOBAL. The IU_ columns are Text of differing widths apart from the Bool
// IU_PLATCE_DPH. The three DPH_SAZBA_ columns are Small, and the DO_CESTA_ paths are Text 240. Its
// kTabulky entry has only the _IU name, with nullptr in the other name slots.
const DefinicePole kParamGlobal[] = {
    {"ID", Int}, {"IU_PLATCE_DPH", Bool}, {"IU_DIC", Text, 20}, {"IU_ROD_CIS", Text, 60},
    {"IU_ULICE", Text, 60}, {"IU_OBEC", Text, 60}, {"IU_PSC", Text, 60}, {"IU_TELEFON", Text, 15},
    {"IU_KONTAKT_OSOBA", Text, 30}, {"IU_EMAIL", Text, 60}, {"IU_WEB_ADRESA", Text, 80},
    {"IU_STAT", Text, 40}, {"IU_REJSTRIK_INFO", Text, 160}, {"IU_SZR_FARMAR", Text, 10},
    {"IU_LOGIN_FARMAR", Text, 30}, {"IU_PASSWORD_FARMAR", Text, 30}, {"DPH_SAZBA_ZAKLADNI", Small},
    {"DPH_SAZBA_SNIZENA_1", Small}, {"DPH_SAZBA_SNIZENA_2", Small}, {"DO_CESTA_LOGO_1", Text, 240},
    {"DO_CESTA_LOGO_2", Text, 240}, {"DO_JMENO_VYSTAVIL", Text, 40}, {"DO_CESTA_RAZITKO_1", Text, 240},
    {"FA_ID_VYCHOZI_REPORT", Int}, {"CISLO_RADEK", Int}, {"TAG", Int}, {"ID_ZMENIL", Int},
    {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_ZMENA", Stamp},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"HIDE_ROW", Bool}, {"COLOR_ROW", Int}, {"LOCKED", Bool},
};

// Columns of FAKTURA_HEAD. The KC_ZAKLAD_, KC_DPH_ and KC_ZAOKROUHLENI amounts and MENA_KURZ are
// Dec 4, while the DPH_SAZBA_ columns are Small. The ODBERATEL_ and PRIJEMCE_ blocks use equal
// widths for equal suffixes, such as NAZEV 80, ULICE 60, PSC 10 and KOD 12. CASOVE_RAZITKO_ZMENA
// is listed but CASOVE_RAZITKO_CREATE is not.
const DefinicePole kFakturaHead[] = {
    {"ID", Int}, {"ID_DOKLADOVA_RADA", Int}, {"CISLO_FAKTURA", Text, 20}, {"CISLO_DODACI_LIST", Text, 10},
    {"VAR_SYMBOL", Text, 10}, {"KONST_SYMBOL", Text, 5}, {"ZPUSOB_UHRADY", Text, 20},
    {"DATUM_OBJEDNAVKA", Date}, {"CISLO_OBJEDNAVKA", Text, 10}, {"ID_FAKT_PRAVIDLO", Int}, {"DR_POH", Small},
    {"DATUM_DOKLAD", Date}, {"DATUM_VYSTAVENI", Date}, {"DATUM_SPLATNOST_DOP", Date}, {"DATUM_ZP", Date},
    {"DATUM_SPLATNOST", Date}, {"DATUM_DODANI", Date}, {"ZPUSOB_DOPRAVA", Text, 20}, {"DATUM_UHRADY", Date},
    {"POZNAMKA", Text, 60}, {"TEXT_ZACATEK", Text, 240}, {"TEXT_KONEC", Text, 240}, {"ID_PORIDIL", Small},
    {"ID_MENA", Int}, {"MENA_KURZ", Dec, 4}, {"DPH_REVERSE_CHARGE", Bool}, {"JMENO_PORIDIL", Text, 40},
    {"ODBERATEL_ID", Int}, {"ODBERATEL_DODATEK", Text, 80}, {"ODBERATEL_KOD", Text, 12},
    {"ODBERATEL_NAZEV", Text, 80}, {"ODBERATEL_ULICE", Text, 60}, {"ODBERATEL_OBEC", Text, 60},
    {"ODBERATEL_PSC", Text, 10}, {"ODBERATEL_DIC", Text, 20}, {"ODBERATEL_IC", Text, 20},
    {"ODBERATEL_EMAIL", Text, 60}, {"ODBERATEL_TELEFON", Text, 20}, {"DPH_SAZBA_ZAKL", Small},
    {"DPH_SAZBA_SNIZ_1", Small}, {"DPH_SAZBA_SNIZ_2", Small}, {"KC_ZAKLAD_NULA", Dec, 4},
    {"KC_ZAKLAD_SNIZ_1", Dec, 4}, {"KC_ZAKLAD_SNIZ_2", Dec, 4}, {"KC_ZAKLAD_ZAKL", Dec, 4},
    {"KC_DPH_NULA", Dec, 4}, {"KC_DPH_SNIZ_1", Dec, 4}, {"KC_DPH_SNIZ_2", Dec, 4}, {"KC_DPH_ZAKL", Dec, 4},
    {"KC_ZAOKROUHLENI", Dec, 4}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"STORNO", Small}, {"LOCKED", Small},
    {"VINARSKY_ROK", Small}, {"ID_BANKOVNI_UCET", Int}, {"INFO_RADEK_1", Text, 80},
    {"INFO_RADEK_2", Text, 80}, {"INFO_RADEK_3", Text, 80}, {"PD_PREPRAVCE", Text, 240},
    {"PD_DATUM_PREPRAVY", Date}, {"PRIJEMCE_ID", Int}, {"PD_RZ_VOZIDLO", Text, 15},
    {"PD_MISTO_DODANI", Text, 240}, {"PD_DOPLNKOVE_UDAJE", Text, 240}, {"PD_POZNAMKA", Text, 80},
    {"PRIJEMCE_DODATEK", Text, 80}, {"PRIJEMCE_KOD", Text, 12}, {"PRIJEMCE_NAZEV", Text, 80},
    {"PRIJEMCE_ULICE", Text, 60}, {"PRIJEMCE_OBEC", Text, 60}, {"PRIJEMCE_PSC", Text, 10},
    {"PRIJEMCE_DIC", Text, 20}, {"PRIJEMCE_IC", Text, 20}, {"PRIJEMCE_EMAIL", Text, 60},
    {"PRIJEMCE_TELEFON", Text, 20}, {"ID_ZMENIL", Small}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int},
    {"CISLO_RADEK", Int},
};

// Columns of FAKTURA_ROWS. MNOZSTVI is Dec 3, so Decimal::parse("2,5", 3) yields unscaled 2500.
// CENA_MJ, CENA_BEZ_DPH, DPH_KC and CENA_RADEK are Dec 4, and SLEVA_PROC is a Float. Its kTabulky
// entry has no _DEL name.
const DefinicePole kFakturaRows[] = {
    {"ID", Int}, {"ID_HEAD", Int}, {"ID_ZBOZI", Int}, {"KOD_KARTA", Text, 20}, {"RADEK_A", Text, 240},
    {"RADEK_B", Text, 240}, {"RADEK_C", Text, 240}, {"ID_TYP_DPH", Int}, {"EAN13", Text, 15},
    {"ID_DISTR_BALENI", Int}, {"ID_UZAVER", Int}, {"POZNAMKA_RADEK", Text, 60}, {"USER_VYBER", Bool},
    {"KOD_MJ", Text, 5}, {"DPH_SAZBA", Small}, {"POPIS_ZBOZI", Text, 720}, {"MNOZSTVI", Dec, 3},
    {"CENA_MJ", Dec, 4}, {"CENA_BEZ_DPH", Dec, 4}, {"DPH_KC", Dec, 4}, {"CENA_RADEK", Dec, 4},
    {"PORADI", Int}, {"TAG", Int}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool},
    {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
    {"ID_GUID", Text, 36}, {"USER_NAME", Text, 10}, {"SLEVA_PROC", Float},
};

// Columns of POKLADNI_KNIHA. CASTKA is Dec 4, so "1 234,50" typed with a space parses to raw
// 123450 with 2 decimals and then to unscaled 12345000. DATUM is a Date, and CISLO_FAKTURA and
// CISLO_DOKLAD are Text 20.
const DefinicePole kPokladniKniha[] = {
    {"ID", Int}, {"ID_FIN_DRPOH", Int}, {"DATUM", Date}, {"TEXT_OPERACE", Text, 60}, {"POZNAMKA", Text, 160},
    {"CASTKA", Dec, 4}, {"CISLO_FAKTURA", Text, 20}, {"CISLO_DOKLAD", Text, 20}, {"TAG", Int},
    {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"ID_ZMENIL", Int}, {"CASOVE_RAZITKO_CREATE", Stamp},
    {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool}, {"COLOR_ROW", Int}, {"CISLO_RADEK", Int},
    {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
};

// Columns of PRUVODNI_LIST, named with P01_ to P15_ prefixes. P10_MNOZSTVI through P13_FAKTUR_CENA
// are Text, not Dec. P06_DATUM_PROHLASENI and P15_DATUM are the Date columns, and
// P15_POSLAT_3_VYTISK is a Bool.
const DefinicePole kPruvodniList[] = {
    {"ID", Int}, {"INTERNI_OZNACENI", Text, 60}, {"P01_ODESILATEL", Text, 240},
    {"P02_PORADOVE_CISLO", Text, 40}, {"P03_URAD_ZEME_URCENI", Text, 160}, {"P04_PRIJEMCE_DIC", Text, 20},
    {"P04_PRIJEMCE_JMENO", Text, 240}, {"P05_DOPRAVCE_NAZEV", Text, 240}, {"P05_DOPRAVCE_VOZIDLO", Text, 40},
    {"P06_JEDNACI_CISLO", Text, 40}, {"P06_DATUM_PROHLASENI", Date}, {"P07_MISTO_DODANI", Text, 240},
    {"P08_POPIS_VYROBKU", Text, 480}, {"P09_KODY_KN", Text, 160}, {"P10_MNOZSTVI", Text, 160},
    {"P11_HRUBA_HMOTNOST", Text, 40}, {"P12_CISTA_HMOTNOST", Text, 40}, {"P13_FAKTUR_CENA", Text, 60},
    {"P14_OSVEDCENI", Text, 240}, {"P15_POSLAT_3_VYTISK", Bool}, {"P15_PODNIK_PODEPSANEHO", Text, 160},
    {"P15_JMENO_PODEPSANEHO", Text, 40}, {"P15_MISTO", Text, 40}, {"P15_DATUM", Date}, {"LOCKED", Bool},
    {"TAG", Int}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"CISLO_RADEK", Int},
    {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
};

// Columns of PRUVODKA_PREDTISK_HEAD. CASOVE_RAZITKO_ZMENA is listed last and there is no
// CASOVE_RAZITKO_CREATE. SEZNAM_KN and SEZNAM_SPZ are Text 240, and ID_GUID is Text 36 as in
// C_ZBOZI.
const DefinicePole kPruvodkaPredtiskHead[] = {
    {"ID", Int}, {"NAZEV_SADA", Text, 60}, {"SEZNAM_KN", Text, 240}, {"SEZNAM_SPZ", Text, 240},
    {"PREFIX_REF_CISLO", Text, 20}, {"REFERENCNI_CISLO", Text, 40}, {"POZNAMKA_PRUVODKA", Text, 240},
    {"LOCKED", Bool}, {"TAG", Int}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int},
    {"HIDE_ROW", Bool}, {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"CISLO_PRUVODKA", Text, 40},
    {"DATUM_PLATNOST_OD", Date}, {"ID_GUID", Text, 36}, {"USER_NAME", Text, 10}, {"CASOVE_RAZITKO_ZMENA", Stamp},
};

// Columns of PRUVODKA_PREDTISK_ROWS. POCET_MJ is Dec 3 and CENA_MJ is Dec 4, while OBSAH_ALKOHOL
// is Text 40. The list has no Stamp columns and no ID_CREATOR.
const DefinicePole kPruvodkaPredtiskRows[] = {
    {"ID", Int}, {"ID_HEAD", Int}, {"ID_TYP_BALENI", Int}, {"RADEK_A", Text, 240}, {"RADEK_B", Text, 240},
    {"RADEK_C", Text, 240}, {"BARVA_RADEK_A", Int}, {"BARVA_RADEK_B", Int}, {"BARVA_RADEK_C", Int},
    {"VSTUP_PRUVODKA", Bool}, {"NAZEV_VYROBEK", Text, 120}, {"KOD_MJ", Text, 5}, {"POCET_MJ", Dec, 3},
    {"CENA_MJ", Dec, 4}, {"OBSAH_ALKOHOL", Text, 40}, {"USER_TEXT_1", Text, 240},
    {"OZNACENI_SARZE", Text, 20}, {"EAN13", Text, 15}, {"POZNAMKA_RADEK", Text, 60}, {"USER_VYBER", Bool},
    {"PORADI", Int}, {"TAG", Int}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"HIDE_ROW", Bool},
    {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
    {"ID_GUID", Text, 36}, {"USER_NAME", Text, 10},
};

// Columns of EXPEDICNI_DENIK. DATUM_EXPEDICE_OD and DATUM_EXPEDICE_DO are Date columns. The
// barcode column is named EAN (Text 15), not EAN13 as in C_ZBOZI, so a lookup must use that name.
const DefinicePole kExpedicniDenik[] = {
    {"ID", Int}, {"ID_ARTIKL", Int}, {"RADEK_A", Text, 240}, {"RADEK_B", Text, 240}, {"RADEK_C", Text, 240},
    {"ID_STITEK", Int}, {"DATUM_EXPEDICE_OD", Date}, {"DATUM_EXPEDICE_DO", Date}, {"POZNAMKA", Text, 80},
    {"EAN", Text, 15}, {"USER_VYBER", Bool}, {"PORADI", Int}, {"TAG", Int}, {"ID_ZMENIL", Int},
    {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_CREATE", Stamp},
    {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool}, {"COLOR_ROW", Int}, {"CISLO_RADEK", Int},
    {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool}, {"USER_NAME", Text, 10},
};

// Columns of STITKY_UZIV. UZIV_MEMO_3000 is Text 3000, the widest Text in the catalogue.
// DATUM_PLNENI is Text 30 rather than a Date. DATUM_CAS_ZMENA and DATUM_CAS_LAST_TISK are Stamp
// columns beside the CASOVE_RAZITKO ones.
const DefinicePole kStitkyUziv[] = {
    {"ID", Int}, {"NAZEV_STITEK", Text, 30}, {"NAZEV_VYROBEK_1", Text, 60}, {"NAZEV_VYROBEK_2", Text, 60},
    {"NAZEV_VYROBEK_3", Text, 60}, {"OBJEM_BALENI", Text, 40}, {"OBSAH_ALKOHOL", Text, 40},
    {"EVID_CIS_JAKOSTI", Text, 40}, {"ROCNIK", Text, 20}, {"NAZEV_ODRUDA", Text, 60}, {"POCET_STITKU", Int},
    {"UZIV_TEXT_1", Text, 240}, {"UZIV_TEXT_2", Text, 240}, {"UZIV_TEXT_3", Text, 240}, {"EAN13", Text, 15},
    {"EAN128", Text, 160}, {"NAZEV_SESTAVA", Text, 40}, {"OZNACENI_SARZE", Text, 20},
    {"MISTO_PUVODU", Text, 60}, {"SADA_STITEK", Text, 30}, {"ID_STYLE", Small}, {"ZNACKA", Text, 10},
    {"BARVA_RADEK_A", Int}, {"ROZMER_STITEK", Text, 10}, {"POZNAMKA_STITEK", Text, 60}, {"UZIV_VYBER", Bool},
    {"DATUM_CAS_ZMENA", Stamp}, {"DATUM_CAS_LAST_TISK", Stamp}, {"POCET_PRINT_STITKU_LAST", Int},
    {"POCET_PRINT_STITKU_ALL", Int}, {"POCET_STITKU_ARCH", Small}, {"POCET_STITKU_KOPIE", Small},
    {"ID_PRUVODKA", Int}, {"AKTIVNI_STITEK", Bool}, {"PORADI", Int}, {"LOCKED", Bool}, {"TAG", Int},
    {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO", Stamp},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool},
    {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
    {"POCET_ARCHU", Small}, {"ID_REPORT", Int}, {"INDEX_REPORT_ZDROJ", Small}, {"DATUM_PLNENI", Text, 30},
    {"UZIV_MEMO_3000", Text, 3000}, {"VZOROVY_STITEK", Bool},
};

// EU data of a wine label under the label's own ID (no generator of its own).
const DefinicePole kStitkyUzivEu[] = {
    {"ID", Int}, {"EU_KATEGORIE", Small}, {"EU_CHOP", Text, 120}, {"EU_ID_ODRUDA", Int}, {"EU_ALKOHOL", Dec, 4}, {"EU_CUKR", Dec, 4}, {"EU_KYSELINY", Dec, 4}, {"EU_DRUH_VINA", Small}, {"EU_CUKERNATOST", Text, 40}, {"EU_SLOZENI", Text, 1000}, {"EU_SLOZENI_EN", Text, 1000}, {"EU_ALERGENY", Text, 240}, {"EU_ALERGENY_EN", Text, 240}, {"EU_ENERGIE_KJ", Int}, {"EU_ENERGIE_KCAL", Int}, {"EU_ENERGIE_RUCNE", Bool}, {"EU_TUKY", Dec, 4}, {"EU_NASYCENE", Dec, 4}, {"EU_SACHARIDY", Dec, 4}, {"EU_CUKRY", Dec, 4}, {"EU_BILKOVINY", Dec, 4}, {"EU_SUL", Dec, 4}, {"EU_PLNITEL", Text, 240}, {"EU_ADRESA", Text, 240}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp},
};

// Columns of STITEK_SIMPLE: numbered TEXT60_, TEXT120_ and TEXT480_ columns, plus EAN_13 and
// EAN_128 spelled with underscores, unlike EAN13 and EAN128 in STITKY_UZIV. The list has HIDE_ROW
// but neither COLOR_ROW nor CISLO_RADEK.
const DefinicePole kStitekSimple[] = {
    {"ID", Int}, {"TEXT60_01", Text, 60}, {"TEXT60_02", Text, 60}, {"TEXT60_03", Text, 60},
    {"TEXT60_04", Text, 60}, {"TEXT60_05", Text, 60}, {"TEXT120_01", Text, 120}, {"TEXT120_02", Text, 60},
    {"TEXT120_03", Text, 120}, {"TEXT120_04", Text, 120}, {"TEXT120_05", Text, 120},
    {"TEXT480_01", Text, 480}, {"TEXT480_02", Text, 480}, {"EAN_13", Text, 15}, {"EAN_128", Text, 160},
    {"POCET_STITKU", Int}, {"ID_SABLONA", Small}, {"TAG", Int}, {"ID_VLASTNIK", Int}, {"ID_ZMENIL", Int},
    {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp},
    {"HIDE_ROW", Bool}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
};

// Columns of C_ODRUDY: four entries with no TAG, ID_ZMENIL or other audit columns. NAZEV_ODRUDA is
// Text 60, as in STITKY_UZIV.
const DefinicePole kCOdrudy[] = {
    {"ID", Int}, {"NAZEV_ODRUDA", Text, 60}, {"ZKRATKA_ODRUDA", Text, 5}, {"PORADI", Small},
};

// Columns of VINICE_HEAD. Its kTabulky entry names GEN_ID_VINICE as the generator, the same name
// the VINICE_ROWS entry carries.
const DefinicePole kViniceHead[] = {
    {"ID", Int}, {"ID_ODRUDA", Int}, {"VINICE_NAZEV", Text, 60}, {"LOCKED", Bool}, {"TAG", Int},
    {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO", Stamp},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool},
    {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
};

// Columns of VINICE_ROWS. CISLO_RADEK_VINICE is an Int separate from the CISLO_RADEK at the end.
// POCET_HLAV, CHYBEJICI_HLAVY and INTERNI_KOD are Int, and UNOFFICIAL_RECORD is a Bool. Its
// kTabulky entry has no _DEL name.
const DefinicePole kViniceRows[] = {
    {"ID", Int}, {"CISLO_RADEK_VINICE", Int}, {"POCET_HLAV", Int}, {"CHYBEJICI_HLAVY", Int},
    {"INTERNI_KOD", Int}, {"ID_HEAD", Int}, {"LOCKED", Bool}, {"TAG", Int}, {"ID_ZMENIL", Int},
    {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_CREATE", Stamp},
    {"CASOVE_RAZITKO_ZMENA", Stamp}, {"UNOFFICIAL_RECORD", Bool}, {"HIDE_ROW", Bool}, {"COLOR_ROW", Int},
    {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool}, {"CISLO_RADEK", Int},
};

// Columns of USER_REPORTS. OBSAH_REPORT is a Blob, and NAZEV_REPORT and POZNAMKA are Text 50. The
// generator slot reads GEN_ID_CISELNIKY rather than a name built from the table.
const DefinicePole kUserReports[] = {
    {"ID", Int}, {"NAZEV_REPORT", Text, 50}, {"OBSAH_REPORT", Blob}, {"POZNAMKA", Text, 50}, {"TAG", Int},
    {"ID_VLASTNIK", Int}, {"ID_ZMENIL", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO_CREATE", Stamp},
    {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
};

// Columns of C_SEZNAM_SESTAV_USER. SQL text is split over Text 1500 columns: the SELECT, WHERE,
// GROUPBY and ORDERBY parts and SQL_TEXT_01 to SQL_TEXT_07. POVOLIT_WHERE and POVOLIT_ORDERBY are
// Bool switches, and IMAGE_INDEX is Small.
const DefinicePole kCSeznamSestavUser[] = {
    {"ID", Int}, {"ID_SKUPINA", Small}, {"REPORT_FILENAME", Text, 80}, {"REPORT_NAME", Text, 120},
    {"SQL_TEXT_SELECT", Text, 1500}, {"SQL_TEXT_WHERE", Text, 1500}, {"SQL_TEXT_GROUPBY", Text, 1500},
    {"SQL_TEXT_ORDERBY", Text, 1500}, {"REPORT_POPIS", Text, 240}, {"POVOLIT_WHERE", Bool},
    {"POVOLIT_ORDERBY", Bool}, {"OBLIBENA", Bool}, {"IMAGE_INDEX", Small}, {"SQL_TEXT_01", Text, 1500},
    {"SQL_TEXT_02", Text, 1500}, {"SQL_TEXT_03", Text, 1500}, {"SQL_TEXT_04", Text, 1500},
    {"SQL_TEXT_05", Text, 1500}, {"SQL_TEXT_06", Text, 1500}, {"SQL_TEXT_07", Text, 1500}, {"LOCKED", Bool},
    {"TAG", Int}, {"ID_ZMENIL", Int}, {"ID_VLASTNIK", Int}, {"ID_CREATOR", Int}, {"CASOVE_RAZITKO", Stamp},
    {"CASOVE_RAZITKO_CREATE", Stamp}, {"CASOVE_RAZITKO_ZMENA", Stamp}, {"HIDE_ROW", Bool},
    {"COLOR_ROW", Int}, {"CISLO_RADEK", Int}, {"WORKING_TAG", Bool}, {"USERS_CHECKED", Bool},
};

// Columns of POHODA_KARTA. The key column is ID_KARTA, so najdiPole("ID") returns nullptr here.
// OBJEM is Dec 4, unlike the Dec 3 OBAL_OBJEM of C_OBALY, and there are no audit columns.
const DefinicePole kPohodaKarta[] = {
    {"ID_KARTA", Int}, {"NAZEV_POLOZKA", Text, 60}, {"OBJEM", Dec, 4}, {"KOD_MJ", Text, 5},
    {"CAROVY_KOD", Text, 20}, {"SKLAD_NAZEV", Text, 40},
};

// Columns of POHODA_POHYBY. MNOZSTVI is Dec 3 as in FAKTURA_ROWS, DOD_ODB_ICO is Text 10,
// JETO_PRIJEMKA is a Bool and DRUH_DOKLAD is a Small. Like POHODA_KARTA, it has only the _IU name
// in kTabulky.
const DefinicePole kPohodaPohyby[] = {
    {"ID", Int}, {"DOKLAD_DATUM", Date}, {"NAZEV_POLOZKA", Text, 60}, {"MNOZSTVI", Dec, 3}, {"DRPOH", Int},
    {"ID_DOKLAD", Int}, {"ID_POLOZKA", Int}, {"KOD_MJ", Text, 5}, {"DOD_ODB_NAZEV", Text, 60},
    {"DOD_ODB_ICO", Text, 10}, {"SKLAD_NAZEV", Text, 40}, {"DOKLAD_TEXT", Text, 60}, {"JETO_PRIJEMKA", Bool},
    {"DRUH_DOKLAD", Small},
};

// Columns of PARAM_USER. ID_USER is Int, and ZOBRAZIT_POKLADNI_KNIHU and ZOBRAZIT_EXPEDICNI_DENIK
// are Bool. Its kTabulky entry has the _IU name and GEN_PARAM_USER but no _DEL or VIEW_ name.
const DefinicePole kParamUser[] = {
    {"ID", Int}, {"ID_USER", Int}, {"POPIS", Text, 240}, {"ZOBRAZIT_POKLADNI_KNIHU", Bool},
    {"ZOBRAZIT_EXPEDICNI_DENIK", Bool},
};

// Columns of SEZNAM_FIELDS. There is no ID column, so najdiPole("ID") returns nullptr. TABLE_NAME
// and FIELD_NAME are Text 31. ID_USER is Dec 0, a Decimal whose unscaled value is the number
// itself, while PARAM_USER declares ID_USER as Int. Each _DEF column sits beside its counterpart.
const DefinicePole kSeznamFields[] = {
    {"TABLE_POPIS", Text, 60}, {"TABLE_NAME", Text, 31}, {"FIELD_NAME", Text, 31}, {"FIELD_POPIS", Text, 60},
    {"ID_USER", Dec, 0}, {"SIRKA_SLOUPEC_PX", Small}, {"POPIS", Text, 60}, {"ZAROVNANI", Small},
    {"VISIBLE", Bool}, {"PORADI_SLOUPEC", Small}, {"FIELD_POPIS_DEF", Text, 60},
    {"SIRKA_SLOUPEC_PX_DEF", Small}, {"PORADI_SLOUPEC_DEF", Small}, {"VISIBLE_USER", Bool},
    {"VISIBLE_DEF", Bool},
};

// Table list searched by Katalog::najdi and returned by Katalog::vse in this order. Each entry
// holds the table name, the _IU name, the _DEL name, the VIEW_ name, the generator name and the
// column array. The _DEL, VIEW_ and generator slots may be nullptr, as for PARAM_GLOBAL, so code
// reading them must test for null. Generator names need not follow the table: C_USERS uses
// GEN_UNIVERSAL_RADEK, USER_REPORTS uses GEN_ID_CISELNIKY, and the VINICE tables share
// GEN_ID_VINICE.
const DefiniceTabulky kTabulky[] = {
    {"C_ADRESAR", "C_ADRESAR_IU", "C_ADRESAR_DEL", "VIEW_C_ADRESAR", "GEN_C_ADRESAR", kCAdresar},
    {"C_ADRESAR_ROWS", "C_ADRESAR_ROWS_IU", "C_ADRESAR_ROWS_DEL", "VIEW_C_ADRESAR_ROWS", "GEN_C_ADRESAR_ROWS", kCAdresarRows},
    {"C_VYSTAVCE", "C_VYSTAVCE_IU", "C_VYSTAVCE_DEL", "VIEW_C_VYSTAVCE", "SET_ID_VYSTAVCE", kCVystavce},
    {"C_ZBOZI", "C_ZBOZI_IU", "C_ZBOZI_DEL", "VIEW_C_ZBOZI", "GEN_C_ZBOZI", kCZbozi},
    {"C_MERJEDN", "C_MERJEDN_IU", "C_MERJEDN_DEL", "VIEW_C_MERJEDN", "GEN_C_MERJEDN", kCMerjedn},
    {"C_OBALY", "C_OBALY_IU", "C_OBALY_DEL", "VIEW_C_OBALY", "GEN_C_OBALY", kCObaly},
    {"C_EXPEDICNI_SKUPINA", "C_EXPEDICNI_SKUPINA_IU", "C_EXPEDICNI_SKUPINA_DEL", "VIEW_C_EXPEDICNI_SKUPINA", "GEN_C_EXPEDICNI_SKUPINA", kCExpedicniSkupina},
    {"C_SKLADY", "C_SKLADY_IU", "C_SKLADY_DEL", "VIEW_C_SKLADY", "GEN_C_SKLADY", kCSklady},
    {"C_BANKOVNI_UCTY", "C_BANKOVNI_UCTY_IU", "C_BANKOVNI_UCTY_DEL", "VIEW_C_BANKOVNI_UCTY", "GEN_C_BANKOVNI_UCTY", kCBankovniUcty},
    {"C_PRAVIDLA_DOKLADU", "C_PRAVIDLA_DOKLADU_IU", "C_PRAVIDLA_DOKLADU_DEL", "VIEW_C_PRAVIDLA_DOKLADU", "GEN_C_PRAVIDLA_DOKLADU", kCPravidlaDokladu},
    {"C_FIN_POHYBY", "C_FIN_POHYBY_IU", "C_FIN_POHYBY_DEL", "VIEW_C_FIN_POHYBY", "GEN_C_FIN_POHYBY", kCFinPohyby},
    {"C_ZAKAZKA", "C_ZAKAZKA_IU", "C_ZAKAZKA_DEL", "VIEW_C_ZAKAZKA", "GEN_C_ZAKAZKA", kCZakazka},
    {"C_USERS", "C_USERS_IU", "C_USERS_DEL", "VIEW_C_USERS", "GEN_UNIVERSAL_RADEK", kCUsers},
    {"C_ROLE", "C_ROLE_IU", "C_ROLE_DEL", "VIEW_C_ROLE", "GEN_C_ROLE", kCRole},
    {"PARAM_GLOBAL", "PARAM_GLOBAL_IU", nullptr, nullptr, nullptr, kParamGlobal},
    {"PARAM_USER", "PARAM_USER_IU", nullptr, nullptr, "GEN_PARAM_USER", kParamUser},
    {"FAKTURA_HEAD", "FAKTURA_HEAD_IU", "FAKTURA_HEAD_DEL", "VIEW_FAKTURA_HEAD", "GEN_ID_FAKTURA_HEAD", kFakturaHead},
    {"FAKTURA_ROWS", "FAKTURA_ROWS_IU", nullptr, "VIEW_FAKTURA_ROWS", "GEN_ID_FAKTURA_ROWS", kFakturaRows},
    {"POKLADNI_KNIHA", "POKLADNI_KNIHA_IU", "POKLADNI_KNIHA_DEL", "VIEW_POKLADNI_KNIHA", "GEN_POKLADNI_KNIHA", kPokladniKniha},
    {"PRUVODNI_LIST", "PRUVODNI_LIST_IU", "PRUVODNI_LIST_DEL", "VIEW_PRUVODNI_LIST", "GEN_PRUVODNI_LIST", kPruvodniList},
    {"PRUVODKA_PREDTISK_HEAD", "PRUVODKA_PREDTISK_HEAD_IU", "PRUVODKA_PREDTISK_HEAD_DEL", "VIEW_PRUVODKA_PREDTISK_HEAD", "GEN_ID_PRUVODKA_HEAD", kPruvodkaPredtiskHead},
    {"PRUVODKA_PREDTISK_ROWS", "PRUVODKA_PREDTISK_ROWS_IU", "PRUVODKA_PREDTISK_ROWS_DEL", "VIEW_PRUVODKA_PREDTISK_ROWS", "GEN_ID_PRUVODKA_ROWS", kPruvodkaPredtiskRows},
    {"EXPEDICNI_DENIK", "EXPEDICNI_DENIK_IU", "EXPEDICNI_DENIK_DEL", "VIEW_EXPEDICNI_DENIK", "GEN_EXPEDICNI_DENIK", kExpedicniDenik},
    {"STITKY_UZIV", "STITKY_UZIV_IU", "STITKY_UZIV_DEL", "VIEW_STITKY_UZIV", "GEN_ID_STITEK", kStitkyUziv},
    {"STITKY_UZIV_EU", "STITKY_UZIV_EU_IU", "STITKY_UZIV_EU_DEL", nullptr, nullptr, kStitkyUzivEu},
    {"STITEK_SIMPLE", "STITEK_SIMPLE_IU", "STITEK_SIMPLE_DEL", "VIEW_STITEK_SIMPLE", "GEN_ID_SIMPLE_STITEK", kStitekSimple},
    {"C_ODRUDY", "C_ODRUDY_IU", "C_ODRUDY_DEL", "VIEW_C_ODRUDY", "GEN_C_ODRUDY", kCOdrudy},
    {"VINICE_HEAD", "VINICE_HEAD_IU", "VINICE_HEAD_DEL", "VIEW_VINICE_HEAD", "GEN_ID_VINICE", kViniceHead},
    {"VINICE_ROWS", "VINICE_ROWS_IU", nullptr, "VIEW_VINICE_ROWS", "GEN_ID_VINICE", kViniceRows},
    {"USER_REPORTS", "USER_REPORTS_IU", "USER_REPORTS_DEL", "VIEW_USER_REPORTS", "GEN_ID_CISELNIKY", kUserReports},
    {"C_SEZNAM_SESTAV_USER", "C_SEZNAM_SESTAV_USER_IU", "C_SEZNAM_SESTAV_USER_DEL", "VIEW_C_SEZNAM_SESTAV_USER", "GEN_C_SEZNAM_SESTAV_USER", kCSeznamSestavUser},
    {"POHODA_KARTA", "POHODA_KARTA_IU", nullptr, nullptr, nullptr, kPohodaKarta},
    {"POHODA_POHYBY", "POHODA_POHYBY_IU", nullptr, nullptr, nullptr, kPohodaPohyby},
    {"SEZNAM_FIELDS", "SEZNAM_FIELDS_IU", nullptr, nullptr, "GEN_SEZNAM_FIELDS", kSeznamFields},
};

} // namespace

// Scans the columns in order and returns the first whose name equals jmeno ignoring case; for
// example, "cena_mj" finds CENA_MJ in FAKTURA_ROWS. It returns nullptr when no name matches.
// Column names are read as Latin-1, and the pointer refers into the constant tables, so it stays
// valid for the whole run.
const DefinicePole* DefiniceTabulky::najdiPole(const QString& jmeno) const
{
    for (const DefinicePole& p : pole)
        if (jmeno.compare(QLatin1String(p.nazev), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

namespace Katalog {

// Linear case-insensitive search over kTabulky where the first match wins; najdi("faktura_head")
// returns the FAKTURA_HEAD entry, and nullptr means the name is not catalogued.
const DefiniceTabulky* najdi(const QString& nazev)
{
    for (const DefiniceTabulky& t : kTabulky)
        if (nazev.compare(QLatin1String(t.nazev), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// For callers that need the table to exist: a miss throws std::out_of_range carrying the requested
// name instead of returning null.
const DefiniceTabulky& tabulka(const QString& nazev)
{
    if (const DefiniceTabulky* t = najdi(nazev)) return *t;
    throw std::out_of_range("table not in the catalogue: " + nazev.toStdString());
}

// The span covers the whole kTabulky array in declaration order and, since the array is a
// namespace-scope constant, never dangles.
std::span<const DefiniceTabulky> vse() { return kTabulky; }

} // namespace Katalog
