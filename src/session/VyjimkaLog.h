#pragma once
// The event log: XML/exceptlog.xml, one `udalost` element per event under the
// root element `root`. Errors that reach the application error handler and the
// program's diagnostic events ("TEST ON" at start-up, the close sequence) are
// appended here.
//
// Writing never shows anything. When the log cannot be read or written the
// call throws TichePreruseni: the caller's remaining steps are skipped and the
// event loop and the error handler drop it without a message. A damaged log
// is never replaced, so its history stays as it was.

#include <QDateTime>
#include <QString>

#include <exception>
#include <string>

// One event of the log. AnoNe travels with the event but is not written.
struct rInfoVyjimkaLog {
    QString actFormName;
    QString actFormCaption;
    QString ChybovaZprava;
    bool AnoNe = false;
};

// The silent abort: ends the current operation without any message.
class TichePreruseni : public std::exception {
public:
    explicit TichePreruseni(std::string duvod = "tiché přerušení") : m_duvod(std::move(duvod)) {}
    // Why the operation stopped (for diagnostics only; never shown).
    const char* what() const noexcept override { return m_duvod.c_str(); }

private:
    std::string m_duvod;
};

class VyjimkaLog {
public:
    // slozkaXml: the XML folder (created when missing); verze: the program
    // version written with every event; souborMachineId: where the
    // installation's identity is read from.
    explicit VyjimkaLog(QString slozkaXml, QString verze = QStringLiteral(KORBATO_VERZE),
                        QString souborMachineId = QStringLiteral("/etc/machine-id"));
    // The log of the running program, in the XML folder of its folders.
    static VyjimkaLog zProgramu();

    const QString& slozka() const { return m_slozka; }
    QString soubor() const;

    // Appends one event; throws TichePreruseni when the log cannot be read or
    // written (the file is then left exactly as it was).
    void zapsat(const rInfoVyjimkaLog& udalost) const;
    void zapsat(const QString& text, const QString& formName = {}, const QString& formCaption = {}) const;

private:
    QString m_slozka;
    QString m_verze;
    QString m_machineId;
};

// Appends one event to the program's log (the one installed by
// nastavVyjimkaLog, else VyjimkaLog::zProgramu()). Throws TichePreruseni.
void ZapsatUdalostDoLogu(const rInfoVyjimkaLog& udalost);
void ZapsatUdalostDoLogu(const QString& text, const QString& formName = {}, const QString& formCaption = {});
// Installs the log the program writes to (not owned); nullptr restores the
// log in the program's own XML folder.
void nastavVyjimkaLog(const VyjimkaLog* log);

// The identity of this installation written as `hdnumber`: the first eight
// hexadecimal digits of the machine id, upper-cased, as "XXXX-XXXX";
// "0000-0000" when the file is missing or does not start with them.
QString CisloSvazku(const QString& souborMachineId = QStringLiteral("/etc/machine-id"));
// The time of an event as written in `timestamp`: "dd.MM.yyyy hh:mm:ss".
QString CasUdalosti(const QDateTime& cas);
