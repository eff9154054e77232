#pragma once
// The application folders, all derived from the program's folder P (with a
// trailing separator). When P lies in a BIN folder (in any letter case) the
// installation root is the folder above it; otherwise the data folders lie
// in P itself and the report, update, tools, help and XML folders are taken
// relative to the current directory.
//
// An installed package (a marker file beside the program, or a program folder
// the user cannot write to) keeps the parts that change in the user's data
// folder instead: the local configuration files, DATA, DARCHIVES, XML and the
// report templates (Reports, with the user's own templates in USER and
// USERS). The installation keeps the read-only parts: the local pages, the
// structure-transfer files, the tools and the help, and the empty database
// the user's DATA starts from.

#include <QString>

class Slozky {
public:
    // Everything lies in or beside the program's folder.
    explicit Slozky(const QString& slozkaProgramu);
    // An installed package: the parts that change lie in slozkaUzivatele.
    Slozky(const QString& slozkaProgramu, const QString& slozkaUzivatele);
    // The folders of the running executable. For an installed package the
    // user's folder is prepared first (see pripravitUzivatelskaData).
    static Slozky zProgramu();

    // The marker file that makes a program folder an installed package.
    static constexpr const char* kZnackaBalicku = "korbato.balicek";
    // Whether the program in this folder runs as an installed package.
    static bool jeBalicek(const QString& slozkaProgramu);
    // The user's data folder of an installed package (~/.local/share/Korbato/).
    static QString uzivatelskaSlozka();

    // The folder of the local configuration files (param.ini, nastaveni.ini,
    // formsize.ini, login.info…): P, or the user's folder of a package.
    const QString& program() const { return m_nastaveni; }
    // The folder the executable lies in.
    const QString& spustitelny() const { return m_program; }
    bool balicek() const { return !m_uzivatel.isEmpty(); }

    QString data() const { return zapisovatelny() + "DATA/"; }
    QString archiv() const { return zapisovatelny() + "DARCHIVES/"; }
    QString ostatni() const { return korenA() + "OTHER/"; }
    QString sestavy() const { return balicek() ? m_uzivatel + "Reports/" : korenB() + "Reports/"; }
    QString aktualizace() const { return korenB() + "Update/"; }
    QString nastroje() const { return korenB() + "Tools/"; }
    QString napoveda() const { return korenB() + "HELP/"; }
    QString xml() const { return balicek() ? m_uzivatel + "XML/" : korenB() + "XML/"; }

    // The shipped folders a package's user folder is filled from.
    QString dataInstalace() const { return korenA() + "DATA/"; }
    QString sestavyInstalace() const { return korenB() + "Reports/"; }

    // Local configuration files lie beside the program.
    QString paramIni() const { return m_nastaveni + "param.ini"; }

    // Prepares the user's folder of an installed package: creates its
    // folders, copies the shipped empty database into DATA when the user has
    // no database there, and adds the shipped report templates the user's
    // Reports folder does not hold yet. Nothing the user has is ever
    // overwritten. Answers an empty text, or what failed (in Czech).
    QString pripravitUzivatelskaData() const;

private:
    QString korenA() const;
    QString korenB() const;
    QString zapisovatelny() const { return balicek() ? m_uzivatel : korenA(); }
    bool vBin() const;

    QString m_program;
    QString m_uzivatel;
    QString m_nastaveni;
};

// The embedded database engine keeps its lock files in a shared system folder
// that only the database server's account may write to. An installed program
// run by an ordinary user points the engine at a folder of that user's own,
// unless FIREBIRD_LOCK already names one. Call before the first attachment.
void NastavitZamkyDatabaze(const Slozky& slozky);
