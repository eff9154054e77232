#pragma once
// Loading records into memory records and saving them through the tables'
// save procedures. Every operation runs on a short transaction of its own
// (read or write, nowait, rec_version, read_committed) unless it is handed the
// caller's, and rolls back and passes the error on when the database refuses.

#include "Decimal.h"
#include "MemTable.h"
#include "fb/Fb.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// Values for the named parameters of a statement.
using Parametry = QList<QPair<QString, QVariant>>;

// A save refused because of another workstation; nothing was written and the
// memory record keeps what the user typed. The message is for the user.
//  - ZmenenJinde: the stored record changed since it was loaded (its change
//    stamp CASOVE_RAZITKO_ZMENA differs);
//  - KlicObsazen: a new record's key belongs to a stored record already;
//  - Smazan: the stored record the memory record was read from is gone
//    (another workstation deleted it); the save does not bring it back;
//  - Konflikt: the database refused at once because another workstation is
//    writing the same row (the engine's codes are kept and its text follows
//    the Czech explanation).
class ChybaSoubehu : public fb::ChybaDatabaze {
public:
    enum class Druh { ZmenenJinde, KlicObsazen, Konflikt, Smazan };
    ChybaSoubehu(Druh druh, const QString& zprava, int sqlKod = 0, long gdsKod = 0, QString sqlState = {})
        : fb::ChybaDatabaze(zprava, sqlKod, gdsKod, std::move(sqlState)), m_druh(druh)
    {
    }
    Druh druh() const { return m_druh; }

private:
    Druh m_druh;
};

// The Czech texts of the refusals.
extern const char* const kTextZaznamZmenenJinde;
extern const char* const kTextKonfliktZapisu;
extern const char* const kTextZaznamSmazanJinde;

// The stored row a record was read from, for a save that writes only some of
// its columns: whether the row was found, and its change stamp then.
struct VerzeZaznamu {
    bool ulozen = false;
    QVariant razitko;
};
// Two change stamps are the same (two nulls are).
bool StejneRazitko(const QVariant& a, const QVariant& b);

// Values and item texts of a pick list (the value is the record's ID as text).
struct SeznamVyberu {
    QStringList hodnoty;
    QStringList polozky;
};

enum class DruhVyberu {
    BankovniUcty,
    PravidlaDokladu,   // of one module
    FinancniPohyby,
    CislaFaktur,       // items only
    DphOznaceni,
    Moduly,
    Trasy,
    ExpedicniSkupiny,
    Obaly,
    Uzavery,
    Vystavci,          // the empty entry only when asked
    ExpedicniArtikly,
    Role,
    UzivatelskeSestavy,
};

struct TInfoDokladPravidla {
    QString Id, NazevPravidla, PrenosovyRetezec, IdBankovniUcet, CestaLogo, ZpusobUhrady;
    int iDReport = 0;
    QString KonstSymbol;
    int IdCiselnaRada = 0;
    int PocetDnuSplatnost = 0;
    QString UvodniText, PrefixDoklad, SufixDoklad;
    int CisloPoradDoklad = 0;
    int PocetCiferDoklad = 0;
};

struct rVystavceInfo {
    int VystavceID = 0;
    QString VystavceICO, VystavceDIC, VystavceObchodniJmeno, VystavceObec, VystavceUlice, VystavcePSC;
};

// A partner's address handed to other modules; each operation fills only the
// members it names.
struct TInfoAdresar {
    int ID = 0;
    QString ObchodniJmeno, PrijmeniJmeno, Ulice, Obec, Stat, PSC, Posta, RC, IC, DIC, BankaCisloUcet, BankaCisloKod;
    bool PlatceDPH = false, PlatceSD = false, ClenEu = false;
    short PravniForma = 0, Typ = 0;
    bool Deaktivace = false;
    short Vztah = 0;
    QString Poznamka, KodEan, Telefon1, Telefon2, Email, Web, KontaktniOsoba, KontaktTelefon, KontaktEmail;
    short CenoveZarazeni = 0, IdZmenil = 0, CisStredisko = 0;
    QDateTime CasRazitko;
};

struct TInfoCZbozi {
    int IdZbozi = 0;
    QString Radek_A, Radek_B, Radek_C, KodMj, PopisZbozi;
    int IdExpSkupina = 0;
    int DphIndex = 0;
    Decimal CenaMj{0, 4};
    Decimal ObvyklyPohybMnozstvi{0, 3};
    QString KodKarta;
};

class Databaze {
public:
    explicit Databaze(fb::Spojeni& spojeni) : m_spojeni(spojeni) {}
    fb::Spojeni& spojeni() const { return m_spojeni; }

    std::unique_ptr<fb::Transakce> NovaCteciTransakce() const;
    std::unique_ptr<fb::Transakce> NovaZapisovaTransakce() const;

    // One row into the memory record; no row gives one row with every field empty.
    void NacistZaznam(MemTable& zaznam, const QString& sql, const Parametry& parametry = {}) const;
    // The result into the memory rows, CISLO_RADEK numbered 1, 2, 3, ...
    void NacistRadky(fb::Transakce& tr, MemTable& radky, const QString& sql, const Parametry& parametry = {}) const;

    // The current row through the table's save procedure, committed. For the
    // users table hashovatHeslo passes PASSWORD_USER as the password hash.
    // Before writing, inside the write transaction, the stored row is read
    // WITH LOCK: a new record (MemTable::jeNovyZaznam) whose key is taken is
    // refused, and so is a record whose stored change stamp differs from the
    // one it was loaded with (ChybaSoubehu; a refused new record loses its
    // key, so that the next save takes a fresh one). After the commit the
    // memory record holds the stamp the database gave the row and is no
    // longer new. A record read from a stored row (MemTable::ulozenyKlic)
    // whose row is gone is refused (ChybaSoubehu::Druh::Smazan), never
    // written again. A write conflict with another workstation becomes
    // ChybaSoubehu too. sNim runs in the same transaction after the record is
    // written and before the commit (what is saved with the record, such as
    // a role's rights rows): a failure of either leaves both as they were.
    void UlozitZaznam(MemTable& zaznam, const QString& tabulka, bool hashovatHeslo = false,
                      const std::function<void(fb::Transakce&)>& sNim = {}) const;
    // The same checks and the save procedure inside the caller's transaction.
    void UlozitHlavicku(fb::Transakce& tr, const MemTable& zaznam, const QString& tabulka) const;
    // Every memory row through the save procedure. A row without ID takes a
    // new key: the table's generator (past any stored key, as NovyKlic), or
    // (a table without one) keys past the highest ID stored and past every ID
    // the memory rows carry, one per row.
    void UlozitRadky(fb::Transakce& tr, MemTable& radky, const QString& tabulka) const;
    // Head and rows in one write transaction: the head (checked as
    // UlozitZaznam checks), then its stored rows removed, then every memory
    // row written with ID_HEAD set (a row without ID takes a new key), then
    // poRadcich (for example a recomputation of totals), then commit.
    void UlozitDoklad(MemTable& hlavicka, const QString& tabulkaHlavicky, MemTable* radky,
                      const QString& tabulkaRadku,
                      const std::function<void(fb::Transakce&)>& poRadcich = {}) const;

    void ProvestPrikaz(const QString& sql, const Parametry& parametry = {}) const;
    // A statement inside the caller's transaction (not committed).
    void ProvestPrikaz(fb::Transakce& tr, const QString& sql, const Parametry& parametry = {}) const;
    // A narrower save of a keyed record: only the given columns of row `id`,
    // with the same checks as UlozitZaznam against the version the values were
    // read with (a row read is locked and must still carry its stamp; a row
    // that was not there when read must still not be there, and is inserted).
    // Returns the version now stored. Refusals are ChybaSoubehu.
    VerzeZaznamu UlozitSloupce(const QString& tabulka, const QVariant& id, const VerzeZaznamu& verze,
                               const Parametry& sloupce) const;
    // The same inside the caller's transaction (not committed): a record
    // saved together with another, such as a set row that changes its set.
    VerzeZaznamu UlozitSloupce(fb::Transakce& tr, const QString& tabulka, const QVariant& id,
                               const VerzeZaznamu& verze, const Parametry& sloupce) const;
    qint64 DalsiIdTabulky(const QString& tabulka) const;
    QString DalsiHodnotaGeneratoru(const QString& generator) const;
    // The key rule: the catalogue's generator, or the table's highest ID + 1.
    // Should the generator's key be taken (rows written past it by other
    // means), the generator is first moved past the table's highest ID.
    qint64 NovyKlic(const QString& tabulka) const;

    SeznamVyberu NaplnitVyber(DruhVyberu druh, bool prazdnaPolozka = false, int modul = 0) const;

    bool NacistPravidloDokladu(const QString& id, TInfoDokladPravidla& out) const;
    bool NacistVystavce(int id, rVystavceInfo& out) const;
    bool NacistAdresu(const QString& id, TInfoAdresar& out) const;
    // Runs the goods statement and returns the number of rows; fills out
    // only when exactly one card matches (otherwise out stays as it was).
    int NacistZbozi(fb::Transakce& tr, const QString& sql, TInfoCZbozi& out, const Parametry& parametry = {}) const;

private:
    fb::Spojeni& m_spojeni;
};

// Moves the generator forward to the table's highest ID when it stands
// behind it (never back); true when it moved. An increment, not a reset: a
// workstation taking keys at the same moment can only push it further.
bool PosunoutGeneratorZaKlice(fb::Transakce& tr, const QString& generator, const QString& tabulka);

// Ownership before every save: owner and creator for a new record, the
// modifier for one that existed before.
void PravidloVlastnictvi(MemTable& zaznam, int idUzivatel);
// When the memory record's ID is empty it takes a new key by the key rule
// and is marked as a new record.
void PriraditKlic(const Databaze& db, MemTable& zaznam, const QString& tabulka);
