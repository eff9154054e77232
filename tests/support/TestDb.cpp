#include "TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QUuid>

#include <unistd.h>
#include <pwd.h>

QString hesloDatabaze()
{
    const QString env = qEnvironmentVariable("KORBATO_DB_PASSWORD");
    // An empty variable counts as unset, so the built-in password is used.
    return env.isEmpty() ? QStringLiteral("plumbvine") : env;
}

QString vzorovaDatabaze() { return QStringLiteral(KORBATO_TEST_DB); }

TestDb::TestDb()
{
    if (!m_dir.isValid()) throw std::runtime_error("cannot create a temporary folder");
    m_slozka = m_dir.path();
    m_cesta = m_slozka + "/KORBATO.FDB";
    // The temporary folder is new, so the target cannot already exist; a failed copy means the
    // built database is missing or unreadable.
    if (!QFile::copy(QStringLiteral(KORBATO_TEST_DB), m_cesta))
        throw std::runtime_error("cannot copy the built database " KORBATO_TEST_DB);
    QFile::setPermissions(m_cesta, QFile::ReadOwner | QFile::WriteOwner);
}

fb::ParametryPripojeni TestDb::parametry() const
{
    fb::ParametryPripojeni p;
    p.databaze = m_cesta;
    p.heslo = hesloDatabaze();
    return p;
}

std::unique_ptr<fb::Spojeni> TestDb::pripojit() const { return std::make_unique<fb::Spojeni>(parametry()); }

ServerDb::ServerDb()
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), 3050);
    // On a timeout m_dostupny stays false and m_slozka stays empty, so the destructor has nothing
    // to remove.
    if (!s.waitForConnected(2000)) {
        m_duvod = QStringLiteral("nothing listens on 127.0.0.1:3050 (scripts/test starts the server)");
        return;
    }
    s.close();
    // The server runs as the firebird user: the copy must be its own.
    m_slozka = QStringLiteral("/tmp/korbato-server-test-") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(m_slozka);
    m_cesta = m_slozka + "/KORBATO.FDB";
    if (!QFile::copy(QStringLiteral(KORBATO_TEST_DB), m_cesta)) {
        m_duvod = QStringLiteral("cannot copy the database to ") + m_cesta;
        return;
    }
    // Without a firebird account the chown step is skipped and the copy stays owned by the running
    // user.
    if (const passwd* pw = getpwnam("firebird")) {
        if (chown(m_slozka.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0 ||
            chown(m_cesta.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
            m_duvod = QStringLiteral("cannot hand the copy to the firebird user");
            return;
        }
    }
    QFile::setPermissions(m_cesta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    m_dostupny = true;
}

ServerDb::~ServerDb()
{
    if (!m_slozka.isEmpty()) QDir(m_slozka).removeRecursively();
}

fb::ParametryPripojeni ServerDb::parametry() const
{
    fb::ParametryPripojeni p;
    // The host prefix sends the connection through the server, which opens the path on its own
    // side of the same machine.
    p.databaze = QStringLiteral("127.0.0.1:") + m_cesta;
    p.heslo = hesloDatabaze();
    return p;
}

QVariant JednaHodnota(fb::Spojeni& spojeni, const QString& sql, const QList<QPair<QString, QVariant>>& parametry)
{
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, sql);
    for (const auto& [jmeno, hodnota] : parametry) q.nastav(jmeno, hodnota);
    q.otevrit();
    // With no row the result is an invalid QVariant.
    const QVariant v = q.dalsi() ? q.hodnota(0) : QVariant();
    q.zavrit();
    tr.commit();
    return v;
}

QStringList SloupecHodnot(fb::Spojeni& spojeni, const QString& sql)
{
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Cteni);
    fb::Prikaz q(tr, sql);
    q.otevrit();
    QStringList out;
    while (q.dalsi()) out << (q.hodnota(0).isNull() ? QStringLiteral("null") : q.hodnota(0).toString());
    q.zavrit();
    tr.commit();
    return out;
}
