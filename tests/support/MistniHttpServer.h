#pragma once
// A small HTTP server on 127.0.0.1 for tests: every request gets the prepared
// answer (status, content type, body), or the one prepared for its path in
// odpovediCest, and is recorded with its target. It
// lives on the test's thread, so it answers while the code under test waits
// in an event loop.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

class MistniHttpServer {
public:
    struct Odpoved {
        int status = 200;
        QByteArray typ = "application/xml; charset=UTF-8";
        QByteArray telo;
    };

    MistniHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                auto* prijato = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, prijato] {
                    prijato->append(s->readAll());
                    const qsizetype konecHlavicek = prijato->indexOf("\r\n\r\n");
                    if (konecHlavicek < 0) return;
                    const QList<QByteArray> radky = prijato->left(konecHlavicek).split('\n');
                    const QList<QByteArray> prvni = radky.value(0).trimmed().split(' ');
                    cile << QString::fromLatin1(prvni.value(1));
                    for (const QByteArray& r : radky)
                        if (r.toLower().startsWith("accept:")) hlavickyAccept << QString::fromLatin1(r.mid(7).trimmed());
                    prijato->clear();
                    if (priPozadavku) priPozadavku();
                    const Odpoved o = odpovediCest.value(cile.last().section(u'?', 0, 0), odpoved);
                    QByteArray a = "HTTP/1.1 " + QByteArray::number(o.status) + " " + duvod(o.status) + "\r\n";
                    a += "Content-Type: " + o.typ + "\r\n";
                    a += "Content-Length: " + QByteArray::number(o.telo.size()) + "\r\n";
                    a += "Connection: close\r\n\r\n";
                    a += o.telo;
                    s->write(a);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, prijato] {
                    delete prijato;
                    s->deleteLater();
                });
            }
        });
    }

    bool bezi() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QString adresa() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    Odpoved odpoved;
    QMap<QString, Odpoved> odpovediCest;   // by path ("/xml/a.xml"), before `odpoved`
    QStringList cile;            // request targets ("/path?query"), in order
    QStringList hlavickyAccept;  // values of Accept headers received
    std::function<void()> priPozadavku;   // runs when a request has arrived, before the answer

private:
    static QByteArray duvod(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
        }
    }
    QTcpServer m_server;
};

// A port on 127.0.0.1 that nothing listens on (taken and released again).
inline quint16 ZavrenyPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}
