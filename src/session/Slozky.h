#pragma once
// The application folders, all derived from the program's folder P (with a
// trailing separator). When P lies in a BIN folder (in any letter case) the
// installation root is the folder above it; otherwise the data folders lie
// in P itself and the report, update, tools, help and XML folders are taken
// relative to the current directory.

#include <QString>

class Slozky {
public:
    explicit Slozky(const QString& slozkaProgramu);
    // The folder of the running executable.
    static Slozky zProgramu();

    const QString& program() const { return m_program; }
    QString data() const { return korenA() + "DATA/"; }
    QString archiv() const { return korenA() + "DARCHIVES/"; }
    QString ostatni() const { return korenA() + "OTHER/"; }
    QString sestavy() const { return korenB() + "Reports/"; }
    QString aktualizace() const { return korenB() + "Update/"; }
    QString nastroje() const { return korenB() + "Tools/"; }
    QString napoveda() const { return korenB() + "HELP/"; }
    QString xml() const { return korenB() + "XML/"; }

    // Local configuration files lie beside the program.
    QString paramIni() const { return m_program + "param.ini"; }

private:
    QString korenA() const;
    QString korenB() const;
    bool vBin() const;

    QString m_program;
};
