#pragma once
// Test databases: each test works on its own copy of the freshly built
// KORBATO.FDB, opened through the embedded engine, or on a copy served by the
// Firebird server on 127.0.0.1 for the tests of shared use.

#include "data/fb/Fb.h"

#include <QList>
#include <QPair>
#include <QVariant>

#include <QString>
#include <QStringList>

#include <ostream>
#include <QTemporaryDir>

#include <memory>

// The freshly built database every test copies.
QString vzorovaDatabaze();

class TestDb {
public:
    TestDb();                       // copies the built database into a temporary folder
    const QString& cesta() const { return m_cesta; }
    const QString& slozka() const { return m_slozka; }
    fb::ParametryPripojeni parametry() const;
    std::unique_ptr<fb::Spojeni> pripojit() const;

private:
    QTemporaryDir m_dir;
    QString m_slozka, m_cesta;
};

// A copy of the database handed to the local Firebird server. The tests that
// use it skip when no server listens on 127.0.0.1:3050, except under CI, where
// the server is part of the run and its absence is a failure.
class ServerDb {
public:
    ServerDb();
    ~ServerDb();
    bool dostupny() const { return m_dostupny; }
    const QString& duvod() const { return m_duvod; }
    fb::ParametryPripojeni parametry() const;

private:
    bool m_dostupny = false;
    QString m_duvod, m_slozka, m_cesta;
};

// Readable failure output for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{";
    for (const QString& s : l) *os << " \"" << s.toStdString() << "\"";
    *os << " }";
}

// The first column of the first row of a select (invalid when there is no
// row), read on a read transaction of its own.
QVariant JednaHodnota(fb::Spojeni& spojeni, const QString& sql, const QList<QPair<QString, QVariant>>& parametry = {});
// The first column of every row as text, "null" for a null.
QStringList SloupecHodnot(fb::Spojeni& spojeni, const QString& sql);

// Password of SYSDBA on the test server: the program's setting, overridable
// through KORBATO_DB_PASSWORD.
QString hesloDatabaze();

// A test that needs something of the machine (the server, a tool, a
// condition): without it the test says it skipped and why, and under CI,
// where everything it needs is part of the run, it fails instead.
#define VYZADUJE(podminka, popis)                                                      \
    do {                                                                               \
        if (!(podminka)) {                                                             \
            if (qEnvironmentVariableIsSet("CI")) FAIL() << "required under CI: " << (popis); \
            GTEST_SKIP() << "skipped: " << (popis);                                    \
        }                                                                              \
    } while (0)

// Skips (or fails under CI) when the server is unavailable.
#define VYZADUJE_SERVER(db) \
    VYZADUJE((db).dostupny(), "Firebird server not running: " + (db).duvod().toStdString())
