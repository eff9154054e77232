#pragma once
// The firm's identity as invoices print it: business name, IČO, DIČ, the
// VAT-payer mark and the registered address, kept in PARAM_GLOBAL record 1
// (IU_OBCHODNI_JMENO, IU_ICO, IU_DIC, IU_PLATCE_DPH, IU_ULICE, IU_OBEC, IU_PSC,
// IU_STAT). Only a user with the right to change the parameters
// (MC_CIS_OBECNE / AC_EDIT_REC) saves it; saving reloads the program's global
// parameters, so the reports, the QR payment and the own-transport text of
// the next invoice carry it at once.

#include <QString>

class Databaze;
class MemTable;
struct VerzeZaznamu;
class TDM1;
struct NastaveniAres;
struct TAresInfoSubjekt;

struct IdentitaFirmy {
    QString ObchodniJmeno, ICO, DIC;
    bool PlatceDPH = false;
    QString Ulice, Obec, PSC, Stat;

    bool operator==(const IdentitaFirmy&) const = default;
};

// Record 1 as stored (nulls as empty texts); an empty identity without the
// record. `verze` receives whether the record was there and its change stamp.
IdentitaFirmy NacistIdentituFirmy(const Databaze& db, VerzeZaznamu* verze = nullptr);

// The IČO as stored: blanks removed and, when it is all digits and shorter,
// zero-padded on the left to 8 digits.
QString UpravitIco(const QString& ico);
// 8 digits whose last is the check digit of the first seven (weights 8 to 2,
// 11 minus the sum modulo 11, with 10 giving 0 and 11 giving 1).
bool PlatneIco(const QString& ico);
// The DIČ as stored: blanks removed, letters in upper case.
QString UpravitDic(const QString& dic);

// Normalises the values (trimmed texts, UpravitIco, UpravitDic) and checks
// them: a name is required, the IČO (when given) has 8 digits with the right
// check digit, a DIČ is two letters and 2 to 12 letters or digits (a Czech
// one "CZ" and 8 to 10 digits), a VAT payer has a DIČ, and no value is longer
// than its column. Returns the Czech message of the first fault, empty when
// the identity can be saved.
QString KontrolaIdentityFirmy(IdentitaFirmy& f);

// Whether the logged-in user may change the firm's parameters.
bool MuzeMenitParametryFirmy(const TDM1& dm);

// Writes the identity's columns of record 1 (the other parameters stay as
// they are) with the user as the changer, through the data layer's narrower
// save: refused (ChybaSoubehu) when record 1 changed or was deleted since
// `verze` was read. Returns the version now stored.
VerzeZaznamu ZapsatIdentituFirmy(const Databaze& db, const IdentitaFirmy& f, const VerzeZaznamu& verze, int idUzivatel);

// Saves the identity read as `verze` (ZapsatIdentituFirmy), then reloads
// dm.parametry. Without the right, with values KontrolaIdentityFirmy refuses,
// or when another user changed the parameters meanwhile, shows the message,
// stores nothing and returns false. `f` receives the normalised values,
// `verze` the version stored.
bool UlozitIdentituFirmy(TDM1& dm, IdentitaFirmy& f, VerzeZaznamu& verze);

// The parameter editor has record 1 open while the identity window saves it:
// when the editor's memory record was read from the very version the window
// saved over (`puvodni`), it takes the saved identity, the changer and the
// new version (`nova`), so that its own save neither brings back the old
// values nor counts as overwriting a change made by someone else; returns
// true. Otherwise another user changed the record in between: the memory
// record keeps its stamp (its save is refused as stale) and false is
// returned. Fields the memory record does not have are passed over.
bool PrevzitUlozenouIdentitu(MemTable& parametry, const VerzeZaznamu& puvodni, const IdentitaFirmy& ulozena,
                             const VerzeZaznamu& nova, int idUzivatel);

// The register's values taken into the identity: the name, the address (as
// the address book composes it), the IČO as the register has it and the
// DIČ when the register gives one; the VAT-payer mark and the country stay.
void PrevzitZAres(IdentitaFirmy& f, const TAresInfoSubjekt& s);
// Looks the identity's IČO up in the register and takes its values over.
// An IČO that cannot be right is refused before any request; a failed
// request, an unknown IČO or an answer that cannot be read shows its message
// and leaves `f` as it was. Returns whether the values were taken over.
bool DoplnitIdentituZAres(IdentitaFirmy& f, const NastaveniAres& nastaveni);

// The start-up offers the identity window when the firm has no name yet and
// the user may change the parameters; the question it asks.
bool NabidnoutIdentituFirmy(const TDM1& dm);
inline constexpr const char* kOtazkaIdentitaFirmy =
    "Obchodní jméno firmy není vyplněno, faktury by se tiskly bez údajů dodavatele.\r\n\r\n"
    "Chcete nyní zadat identifikaci firmy (obchodní jméno, IČO, DIČ a adresu)?";
inline constexpr const char* kTitulekIdentitaFirmy = "Identifikace firmy";
