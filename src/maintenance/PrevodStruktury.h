#pragma once
// The structure transfer: the user's data move from the old database into a
// copy of the shipped empty database of the new structure, table by table
// over the columns both tables have; the generators follow, the new file is
// stamped with the new structure version and only then takes the old file's
// name, the old file staying beside it under the backup name.
//
// The old database is only read until the final swap. The swap keeps a name
// for every file at every moment: the old file first gets its backup name as a
// second link, then the converted file replaces the original name in one
// rename; an old database kept by an earlier transfer first moves aside under
// its date. A transfer stopped at any point (an error, a killed process) leaves
// the old database under its name, whole.

#include "data/fb/Fb.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct TDatabaseNetInfo;
class Slozky;
class TDM1;

// The head of update.xml.
struct rInfoXMLHead {
    QString ID;
    QString Param01, Param02, Param03, Param04;
    QString EmptyExtension;
    QString WorkNewDatabase;
    QString WorkBackDatabase;
    QString OriginalDatabase;
    QString ApplicationNameRun;
    QString ApplicationNamePopis;
};

// One table to transfer, in the order of update.xml.
struct rInfo_Tabulka {
    qint32 Id = 0;      // position from 0
    QString NAZEV;      // table name
    QString POPIS;      // table comment
};

class TSeznamTabulek : public QList<rInfo_Tabulka> {};

enum class NacteniXml { Ok, ChybiSoubor, ChybnySoubor };
// Reads update.xml into the head and the table list (both cleared first).
// A file without the head's file names or with an item without its table name
// is as bad as one that cannot be parsed.
NacteniXml NacistUpdateXml(const QString& cesta, rInfoXMLHead& hlavicka, TSeznamTabulek& seznam);

// Elapsed seconds as the status bar shows them: "Čas operace  1 234.56 sec".
QString TextCasuOperace(double sekundy);

// The data folder of a transfer: mode 0 the program's data folder, mode 1 the
// configured folder, mode 2 the folder of a local file. A database on a
// server (host:/path) cannot be transferred: the files are copied and
// renamed, which needs local access. Empty with the reason in `chyba` then.
QString SlozkaDatPrevodu(const TDatabaseNetInfo& info, const Slozky& slozky, QString* chyba = nullptr);

// The two connections of the transfer and the catalogue statements. Both
// attach with the program's account (user and password of the connection
// settings) in WIN1250, the database character set, so rows travel unchanged.
class TDMStruct {
public:
    explicit TDMStruct(fb::ParametryPripojeni ucet);
    ~TDMStruct();

    // Attaches the old database and the working new one; the new one with
    // forced writes off while it is filled (its content only matters once it
    // is complete, and then they are turned on again).
    void otevrit(const QString& stara, const QString& nova);
    void zavrit();

    fb::Spojeni& IBDatabaseSource() { return *m_zdroj; }
    fb::Spojeni& IBDatabaseDest() { return *m_cil; }
    fb::Transakce& IBTransactionSource() { return *m_trZdroj; }
    fb::Transakce& IBTransactionDest() { return *m_trCil; }

    // Upper-case names of the user tables (no views), of a table's stored
    // columns in column order, of the generators and of the triggers.
    QStringList tabulky(fb::Transakce& tr);
    QStringList sloupce(fb::Transakce& tr, const QString& tabulka);
    QStringList generatory(fb::Transakce& tr);
    QStringList triggery(fb::Transakce& tr);

    // Stamps the new database's structure version, commits, closes it.
    void NastavVerziStruktury(int verze);

    // Turns forced writes of a database file on again (attach and detach).
    void zapnoutVynuceneZapisy(const QString& databaze);

private:
    fb::ParametryPripojeni m_ucet;
    std::unique_ptr<fb::Spojeni> m_zdroj, m_cil;
    std::unique_ptr<fb::Transakce> m_trZdroj, m_trCil;
};

// What the transfer tells the window as it goes.
class RozhraniPrevodu {
public:
    virtual ~RozhraniPrevodu() = default;
    virtual void log(const QString& radek) = 0;
    virtual void stavovyRadek(const QString& /*text*/) {}
    virtual void prubehTabulek(int /*pozice*/, int /*maximum*/) {}
    // Called for every row; the window decides how often it repaints.
    virtual void prubehRadku(qint64 /*pozice*/, qint64 /*maximum*/) {}
};

class PrevodStruktury {
public:
    // ucet: user and password of the connection settings; slozkaDat: the
    // folder of the database files; slozkaAktualizace: the folder of update.xml
    // (and by default where the empty database is looked for when the data
    // folder lacks it).
    PrevodStruktury(fb::ParametryPripojeni ucet, QString slozkaDat, QString slozkaAktualizace);
    virtual ~PrevodStruktury();

    QString ZkratkaAplikace = QStringLiteral("KBE");
    short CisloSoucasnaStruktura = 0;
    short CisloPozadovanaStruktura = 0;
    qint64 PocetZaznamuVTabulce = 0;
    bool ZpracovaniXMLProbehloOk = false;

    rInfoXMLHead InfoXMLHead;
    TSeznamTabulek SeznamZdrojovychTabulek;
    QStringList SourceTables, DestTables, SourceFields, DestFields;

    // Reads update.xml; on failure shows the two messages and gives false.
    bool NactiXml();
    // The file paths from the head; whether the old and the empty database exist.
    bool NastavCestyDatabazi();
    // Reads update.xml, sets the paths and runs the transfer (the messages of
    // a missing or bad file or path included). True when the converted
    // database took the old one's name.
    bool Spustit(RozhraniPrevodu& okno);
    // The transfer itself, after NastavCestyDatabazi. A database error is
    // thrown after the log is written to Protokol.txt; the old database is
    // then untouched.
    bool Prevod(RozhraniPrevodu& okno);

    const QString& cestaStara() const { return m_stara; }
    const QString& cestaPrazdna() const { return m_prazdna; }
    const QString& cestaPracovni() const { return m_pracovni; }
    const QString& cestaZalozni() const { return m_zalozni; }
    QString cestaProtokolu() const { return m_slozkaDat + QStringLiteral("Protokol.txt"); }
    const QStringList& logy() const { return m_log; }
    // The error code of the swap (0, 4, 5, 6; 7: the converted file could not
    // take the original name).
    int kodChyby() const { return m_kodChyby; }
    // After a failed swap: where the database, its kept copy and the
    // converted data are, in a sentence or two; empty after a clean one.
    QString PopisChybyVymeny() const;
    double sekund() const { return m_sekund; }

    // Appends this run's log to Protokol.txt.
    void UlozProtokolPrevodu();

    // Where the shipped empty database is looked for, in order, when the data
    // folder lacks it (empty: the update folder).
    QStringList dalsiSlozkyPrazdneDatabaze;

    // The database file the program works with; when given, update.xml must
    // name that file.
    QString databazeProgramu;

    // Points where a test may stop the transfer (it throws from here).
    std::function<void(const QString& misto)> zasah;

protected:
    // Moves a file onto a name in the same folder, replacing what is there,
    // in one step.
    virtual bool presunout(const QString& z, const QString& na);

private:
    void zapis(RozhraniPrevodu& okno, const QString& radek);
    void pripojit();
    void faze1(RozhraniPrevodu& okno);
    void faze2(RozhraniPrevodu& okno);
    void prevestTabulku(RozhraniPrevodu& okno, const rInfo_Tabulka& t);
    void nastavitTriggery(RozhraniPrevodu& okno, bool aktivni);
    void nastavitIndexy(bool aktivni);
    void odebratOmezeni();
    void obnovitOmezeni(RozhraniPrevodu& okno);
    void vymenaSouboru(RozhraniPrevodu& okno);
    void bod(const QString& misto);

    fb::ParametryPripojeni m_ucet;
    QString m_slozkaDat, m_slozkaAktualizace;
    QString m_stara, m_prazdna, m_pracovni, m_zalozni;
    std::unique_ptr<TDMStruct> m_dm;
    QStringList m_log;
    QStringList m_vypnuteIndexy;
    // Key constraints of the working database, dropped during the fill and
    // added again after it, keys before references.
    struct OdebraneOmezeni {
        QString nazev, tabulka, sql;
    };
    QList<OdebraneOmezeni> m_odebranaOmezeni;
    int m_kodChyby = 0;
    double m_sekund = 0;
};

// The transfer of the program's database with its connection settings, or
// nothing (after the message) when the settings name a database on a server.
std::unique_ptr<PrevodStruktury> PripravitPrevod(TDM1& dm, short soucasna, short pozadovana);
