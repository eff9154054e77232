/*
 * Sets up a program folder whose BIN/param.ini names the TestDb copy. prihlasitAdmina then builds
 * the data module from that folder, connects, checks admin's password and loads the role's rights,
 * throwing at the first step that fails.
 */
#include "TestProgram.h"

#include "session/Prihlaseni.h"

#include <QDir>
#include <QFile>

TestProgram::TestProgram()
{
    slozka = program.path() + "/BIN/";
    QDir().mkpath(slozka);
    // Written before any data module exists; zapsatParamIni can replace it before prihlasitAdmina
    // reads it.
    zapsatParamIni(QString("[DATABASE]\nNET=2\nPATH=%1\n").arg(db.cesta()).toUtf8());
}

void TestProgram::zapsatParamIni(const QByteArray& obsah)
{
    QFile ini(slozka + "param.ini");
    // A short write counts as a failure too.
    if (!ini.open(QIODevice::WriteOnly) || ini.write(obsah) != obsah.size())
        throw std::runtime_error("cannot write param.ini");
}

std::unique_ptr<TDM1> TestProgram::prihlasitAdmina()
{
    auto dm = std::make_unique<TDM1>(Slozky(slozka));
    if (!dm->PripojeniKDatabazi()) throw std::runtime_error("cannot connect to the test database");
    if (OverUzivatele(dm->db(), "admin", "korbato", NastaveniPrihlaseni{}, dm->uzivatel) != OvereniPlatne)
        throw std::runtime_error("admin cannot log in to the test database");
    // The role is known only after OverUzivatele has filled dm->uzivatel.
    dm->prava.NacistPravaRole(dm->db(), dm->uzivatel.RoleUzivatel);
    return dm;
}
