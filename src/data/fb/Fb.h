#pragma once
// Thin RAII layer over the Firebird client's object API. Every database access
// of the program goes through these classes; nothing else includes
// firebird/Interface.h.
//
// Lifetimes: commit, rollback, detach, close and free release their interface
// when they succeed; the wrappers then forget the pointer. When such a call
// fails the pointer is kept and the destructor cleans up (rollback, or a plain
// release), so no interface is released twice or leaked.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
class IStatus;
}

namespace fb {

// The one exception type of the database layer: the database's SQL code, the
// first GDS code of the status vector and the formatted message.
class ChybaDatabaze : public std::runtime_error {
public:
    ChybaDatabaze(const QString& zprava, int sqlKod = 0, long gdsKod = 0, QString sqlState = {});
    int sqlKod() const { return m_sqlKod; }
    long gdsKod() const { return m_gdsKod; }
    const QString& sqlState() const { return m_sqlState; }
    const QString& zprava() const { return m_zprava; }
    // Firebird's "update conflicts with concurrent update" / "deadlock".
    bool jeKonfliktZapisu() const;

private:
    QString m_zprava;
    int m_sqlKod;
    long m_gdsKod;
    QString m_sqlState;
};

struct ParametryPripojeni {
    QString databaze;            // local file (embedded engine) or host:path (server)
    QString uzivatel = "SYSDBA";
    QString heslo;
    QString znakovaSada = "UTF8";
    // Forced writes of the database file: -1 leaves them as they are, 0 turns
    // them off, 1 on (the setting stays with the file).
    int vynuceneZapisy = -1;
    // Pages of the attachment's cache, 0 for the database's own setting.
    int strankyCache = 0;

    bool operator==(const ParametryPripojeni&) const = default;
};

class Spojeni {
public:
    explicit Spojeni(const ParametryPripojeni& p);
    ~Spojeni();
    Spojeni(const Spojeni&) = delete;
    Spojeni& operator=(const Spojeni&) = delete;

    bool jeOtevreno() const { return m_att != nullptr; }
    void odpojit();
    const QString& databaze() const { return m_databaze; }

    Firebird::IAttachment* rozhrani() const;

    // Statements prepared through Prikaz with Priprava::Opakovana wait on
    // their attachment, keyed by their text, for the next command of the
    // same text (with any transaction). A statement in use does not wait
    // there, so two commands of the same text at once each get their own.
    // Freed when the attachment closes.
    int pocetPripravenych() const;
    void uvolnitPripravene() noexcept;

private:
    Firebird::IAttachment* m_att = nullptr;
    QString m_databaze;
};

// Transaction with the parameter items the program uses everywhere:
// read or write, nowait, rec_version, read_committed.
class Transakce {
public:
    enum class Druh { Cteni, Zapis };
    Transakce(Spojeni& spojeni, Druh druh);
    ~Transakce();   // rolls back when still active
    Transakce(const Transakce&) = delete;
    Transakce& operator=(const Transakce&) = delete;

    void start();          // starts when not active
    bool aktivni() const { return m_tr != nullptr; }
    void commit();
    // Commits the work done so far and keeps the transaction going: its open
    // cursors stay open and the wrapper keeps its interface. Nothing when not
    // active.
    void commitRetaining();
    void rollback();
    void rollbackKdyzAktivni() noexcept;

    Spojeni& spojeni() const { return m_spojeni; }
    Druh druh() const { return m_druh; }
    // A transaction that fills an empty database keeps no undo log of its
    // rows (a failed transfer throws the whole file away). Takes effect at
    // the next start; a failed statement is still undone on its own.
    void bezUndoLogu(bool ano) { m_bezUndo = ano; }
    Firebird::ITransaction* rozhrani();   // starts when needed

private:
    Spojeni& m_spojeni;
    Druh m_druh;
    bool m_bezUndo = false;
    Firebird::ITransaction* m_tr = nullptr;
};

// Result of turning ":NAME" parameters into positional "?" markers.
struct PojmenovaneParametry {
    QString sql;                 // the statement with "?" in place of each :NAME
    QStringList jmena;           // parameter name per position, upper case
};
PojmenovaneParametry prevestParametry(const QString& sql);

// Quotes a value as an SQL text literal: single quotes, embedded quotes doubled.
QString textovyLiteral(const QString& hodnota);
// An identifier from the program's own catalogue or a generator name; throws
// when it is anything but letters, digits, '_' and '$'.
QString overIdentifikator(const QString& jmeno);

// Type of a result column as the database describes it. Cele: SMALLINT or
// INTEGER (values arrive as int); VelkeCele: BIGINT (qlonglong); Desetinne:
// NUMERIC/DECIMAL with decimal places (Decimal); Realne: FLOAT or DOUBLE
// PRECISION (double); Binarni: CHAR/VARCHAR in OCTETS (QByteArray); TextovyBlob:
// BLOB SUB_TYPE 1 (QString); Blob: any other blob (QByteArray); Jiny: a column
// that is always null (a bare NULL in the select list).
enum class TypSloupce { Cele, VelkeCele, Desetinne, Realne, Logicky, Text, Binarni,
                        Datum, Cas, CasoveRazitko, TextovyBlob, Blob, Jiny };

// A prepared statement with named (":NAME") or positional parameters. After
// otevrit() it is a forward-only cursor: dalsi() fetches the next row.
class Prikaz {
public:
    // Nova prepares the statement and frees it with the object; Opakovana
    // takes a statement of the same text that the attachment prepared before
    // (or prepares one) and leaves it prepared for the next command: for the
    // statements the program runs again and again (saves, keys).
    enum class Priprava { Nova, Opakovana };
    Prikaz(Transakce& tr, const QString& sql);
    Prikaz(Transakce& tr, const QString& sql, Priprava priprava);
    ~Prikaz();
    Prikaz(const Prikaz&) = delete;
    Prikaz& operator=(const Prikaz&) = delete;

    int pocetParametru() const { return int(m_jmenaParametru.size()); }
    bool maParametr(const QString& jmeno) const;
    void nastav(const QString& jmeno, const QVariant& hodnota);   // every parameter of that name
    void nastav(int index, const QVariant& hodnota);
    void vycistitParametry();   // all parameters null

    void provest();             // executes a statement that returns no rows (or one row of a procedure)
    void otevrit();             // opens the cursor of a select
    bool dalsi();               // fetches the next row; false at the end
    void zavrit();

    int pocetSloupcu() const;
    QString jmenoSloupce(int i) const;  // alias of the column, upper case as the database gives it
    int indexSloupce(const QString& jmeno) const;   // -1 when missing
    QVariant hodnota(int i) const;
    QVariant hodnota(const QString& jmeno) const;    // throws when missing
    // Output of an executed procedure (EXECUTE PROCEDURE ... RETURNING_VALUES)
    // is read through hodnota() right after provest().

    // Length in characters of a text column of the result, 0 for other types.
    int delkaTextuSloupce(int i) const;
    TypSloupce typSloupce(int i) const;
    // The value of a number, date or time column without building a QVariant:
    // integers as they are, NUMERIC/DECIMAL unscaled, a double as its bits,
    // a boolean 0/1, a date as its Julian day, a time as milliseconds of the
    // day, a timestamp as Julian day * 86400000 + milliseconds. False for
    // null (cislo is then 0). Other column types throw.
    bool surovaHodnota(int i, qint64& cislo) const;

    // The layer's own: a statement kept prepared between commands.
    struct Pripraveny;
    // Decimal places of a NUMERIC/DECIMAL column of the result, 0 for other types.
    int desetinnaMistaSloupce(int i) const;

private:
    struct Sloupec;
    void pripravit(const QString& sql);
    void pripravVstup();
    void zapsatVstup();
    QVariant nactiHodnotu(const Sloupec& s, const unsigned char* zaznam) const;

    Transakce& m_tr;
    Firebird::IStatement* m_stmt = nullptr;
    Firebird::IResultSet* m_rs = nullptr;
    Firebird::IMessageMetadata* m_inMeta = nullptr;
    Firebird::IMessageMetadata* m_outMeta = nullptr;
    QStringList m_jmenaParametru;
    QVector<QVariant> m_hodnotyParametru;
    std::vector<unsigned char> m_inBuf, m_outBuf;
    std::vector<std::unique_ptr<Sloupec>> m_sloupce;
    std::vector<std::unique_ptr<Sloupec>> m_parametry;
    bool m_maRadek = false;
};

// Copies rows from a select on one database into an insert on another. The
// insert is prepared when the object is made (an error there is the insert's
// own); prenest() then runs the select on the source transaction and executes
// the insert for every row in the source's natural order. The rows travel in
// the insert's own message, so the values arrive unchanged (the database
// converts a type only where the two columns differ); blobs are copied by
// their bytes, a null blob stays null. The select must give the insert's
// columns in the insert's order.
class PrenosRadku {
public:
    PrenosRadku(Transakce& cil, const QString& insert);
    ~PrenosRadku();
    PrenosRadku(const PrenosRadku&) = delete;
    PrenosRadku& operator=(const PrenosRadku&) = delete;

    // poRadku(n) after the n-th row; the number of rows copied.
    qint64 prenest(Transakce& zdroj, const QString& select, const std::function<void(qint64)>& poRadku = {});

private:
    Transakce& m_cil;
    Firebird::IStatement* m_stmt = nullptr;
    Firebird::IMessageMetadata* m_meta = nullptr;
};

// A wall-clock date and time of the local time zone, as timestamps are read
// from the database; the zone is looked up once per process.
QDateTime mistniDatumCas(const QDate& datum, const QTime& cas);

// Next value of a generator (advanced by one), on its own connection call.
qint64 dalsiHodnotaGeneratoru(Transakce& tr, const QString& generator);

// Counts of live interfaces created by this layer: a test checks that every
// wrapper releases exactly what it acquired.
struct PocetRozhrani {
    long spojeni, transakce, prikazy, kurzory;
};
PocetRozhrani zivaRozhrani();
// Statements waiting prepared on their attachments (not counted above).
long pocetPripravenychPrikazu();

} // namespace fb
