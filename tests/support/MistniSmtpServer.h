/*
 * Each accepted connection gets its own Stav, created when the connection arrives and deleted when
 * it drops, which buffers the bytes read and holds the phase of the conversation. Complete CRLF
 * lines go one at a time to radekPrijat, which either feeds the current phase (message data, a
 * step of AUTH) or dispatches a command. A finished message is appended to prijate with the login
 * of its connection, for the test to read once the client is done. RozebratMime works on one
 * recorded data block: Hlavicky reads header blocks, Parametr picks attribute values, and each
 * part is undone by its transfer encoding before Dekodovat or SlovaRfc2047 turn bytes into text.
 */
#pragma once
// A small SMTP server on 127.0.0.1 for tests: it speaks enough ESMTP for a
// real client (EHLO, AUTH PLAIN and LOGIN, MAIL FROM, RCPT TO, DATA, RSET,
// NOOP, QUIT), records every message it takes, and can refuse the login or
// the recipients. It lives on the test's thread, so it answers while the
// code under test sends from another thread or waits in an event loop.
// RozebratMime takes a recorded message apart (headers, text, attachments).

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextCodec>
#include <QVector>

// Only the two refusal flags, prijate and spojeni are shared between connections; the flags are
// read when a command arrives, so changing them takes effect at the next AUTH or RCPT TO.
class MistniSmtpServer {
public:
    // One per terminating dot; account and password are those of the connection's last successful
    // AUTH, empty when it was refused or never tried.
    struct Zprava {
        QString ucet, heslo;        // of the login, empty without one
        QString od;                 // MAIL FROM
        QStringList prijemci;       // RCPT TO
        QByteArray data;            // the message as sent after DATA (dot-stuffing undone)
    };

    bool odmitnoutPrihlaseni = false;   // 535 to AUTH
    bool odmitnoutPrijemce = false;     // 550 to RCPT TO
    QVector<Zprava> prijate;            // the messages taken
    int spojeni = 0;                    // connections accepted

    // Port 0 lets the system pick a free port, read back by port(); the greeting is written at
    // once because an SMTP client waits for it before EHLO.
    MistniSmtpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                ++spojeni;
                auto* st = new Stav;
                s->write("220 localhost ESMTP korbato-test\r\n");
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, st] {
                    // A line split across reads stays in vstup until its CRLF arrives; several
                    // lines from one read are all handled in order, without their CRLF.
                    st->vstup += s->readAll();
                    qsizetype konec;
                    while ((konec = st->vstup.indexOf("\r\n")) >= 0) {
                        const QByteArray radek = st->vstup.left(konec);
                        st->vstup.remove(0, konec + 2);
                        radekPrijat(s, *st, radek);
                    }
                });
                // Stav belongs to this connection alone; deleteLater because the socket is still
                // emitting its own signal.
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, st] {
                    delete st;
                    s->deleteLater();
                });
            }
        });
    }

    bool bezi() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }

private:
    // Prikazy is the default; Data lasts from DATA to the lone dot; AuthPlain waits for a PLAIN
    // payload after an empty 334; AuthJmeno and AuthHeslo are the two steps of LOGIN.
    struct Stav {
        QByteArray vstup;
        enum class Faze { Prikazy, Data, AuthPlain, AuthJmeno, AuthHeslo } faze = Faze::Prikazy;
        Zprava zprava;
        QString ucet, heslo;
    };

    // Both outcomes return to Prikazy, so a refused client can go on with commands; on refusal the
    // account is cleared, so later messages carry none.
    void prihlaseni(QTcpSocket* s, Stav& st)
    {
        if (odmitnoutPrihlaseni) {
            st.ucet.clear();
            st.heslo.clear();
            s->write("535 5.7.8 Authentication credentials invalid\r\n");
        } else {
            s->write("235 2.7.0 Authentication successful\r\n");
        }
        st.faze = Stav::Faze::Prikazy;
    }

    void plain(QTcpSocket* s, Stav& st, const QByteArray& b64)
    {
        // PLAIN carries three NUL-separated fields: authorization identity, account, password;
        // value() gives empty for a missing field, so "\0user\0pw" yields "user" and "pw" and a
        // short payload leaves them empty.
        const QList<QByteArray> casti = QByteArray::fromBase64(b64).split('\0');
        st.ucet = QString::fromUtf8(casti.value(1));
        st.heslo = QString::fromUtf8(casti.value(2));
        prihlaseni(s, st);
    }

    void radekPrijat(QTcpSocket* s, Stav& st, const QByteArray& radek)
    {
        // Phases other than Prikazy return before the command dispatch, so a data line reading
        // "QUIT" is message text.
        switch (st.faze) {
        case Stav::Faze::Data:
            if (radek == ".") {
                st.zprava.ucet = st.ucet;
                st.zprava.heslo = st.heslo;
                prijate << st.zprava;
                st.zprava = Zprava();
                st.faze = Stav::Faze::Prikazy;
                s->write("250 2.0.0 Ok: queued\r\n");
            } else {
                // Dot-stuffing undone: "..x" becomes ".x"; the CRLF removed by the line split is
                // put back.
                st.zprava.data += (radek.startsWith("..") ? radek.mid(1) : radek) + "\r\n";
            }
            return;
        case Stav::Faze::AuthPlain: plain(s, st, radek); return;
        case Stav::Faze::AuthJmeno:
            st.ucet = QString::fromUtf8(QByteArray::fromBase64(radek));
            st.faze = Stav::Faze::AuthHeslo;
            s->write("334 UGFzc3dvcmQ6\r\n");
            return;
        case Stav::Faze::AuthHeslo:
            st.heslo = QString::fromUtf8(QByteArray::fromBase64(radek));
            prihlaseni(s, st);
            return;
        case Stav::Faze::Prikazy: break;
        }
        // Commands match in any case through this copy; arguments come from radek, so addresses
        // keep their case.
        const QByteArray velke = radek.toUpper();
        if (velke.startsWith("EHLO")) {
            // A multi-line reply: "250-" on every line but the last, which has "250 ".
            s->write("250-localhost\r\n250-AUTH PLAIN LOGIN\r\n250-8BITMIME\r\n250 SIZE 104857600\r\n");
        } else if (velke.startsWith("HELO")) {
            s->write("250 localhost\r\n");
        } else if (velke.startsWith("AUTH PLAIN")) {
            // mid(10) skips "AUTH PLAIN"; the payload may come on the same line or, after the
            // empty 334, on the next one.
            const QByteArray zbytek = radek.mid(10).trimmed();
            if (zbytek.isEmpty()) {
                st.faze = Stav::Faze::AuthPlain;
                s->write("334 \r\n");
            } else {
                plain(s, st, zbytek);
            }
        } else if (velke.startsWith("AUTH LOGIN")) {
            const QByteArray zbytek = radek.mid(10).trimmed();
            if (zbytek.isEmpty()) {
                st.faze = Stav::Faze::AuthJmeno;
                s->write("334 VXNlcm5hbWU6\r\n");
            } else {
                st.ucet = QString::fromUtf8(QByteArray::fromBase64(zbytek));
                st.faze = Stav::Faze::AuthHeslo;
                s->write("334 UGFzc3dvcmQ6\r\n");
            }
        } else if (velke.startsWith("MAIL FROM:")) {
            // Starts a fresh message, dropping recipients of any unfinished one; no AUTH is needed
            // before it.
            st.zprava = Zprava();
            st.zprava.od = adresa(radek.mid(10));
            s->write("250 2.1.0 Ok\r\n");
        } else if (velke.startsWith("RCPT TO:")) {
            // Refused per recipient, so a message can end up with no recipients.
            if (odmitnoutPrijemce) {
                s->write("550 5.1.1 Recipient address rejected\r\n");
            } else {
                st.zprava.prijemci << adresa(radek.mid(8));
                s->write("250 2.1.5 Ok\r\n");
            }
        } else if (velke == "DATA") {
            st.faze = Stav::Faze::Data;
            s->write("354 End data with <CR><LF>.<CR><LF>\r\n");
        } else if (velke == "RSET" || velke.startsWith("NOOP")) {
            s->write("250 2.0.0 Ok\r\n");
        } else if (velke == "QUIT") {
            s->write("221 2.0.0 Bye\r\n");
            s->disconnectFromHost();
        } else {
            s->write("502 5.5.2 Error: command not recognized\r\n");
        }
    }

    static QString adresa(const QByteArray& b)
    {
        QByteArray a = b.trimmed();
        const qsizetype mezera = a.indexOf(' ');
        if (mezera > 0) a = a.left(mezera);   // parameters after the address (SIZE=…)
        if (a.startsWith('<')) a = a.mid(1);
        if (a.endsWith('>')) a.chop(1);
        return QString::fromUtf8(a);
    }

    QTcpServer m_server;
};

// A message taken apart: its headers (names in lower case, RFC 2047 words
// decoded), its text part and its attachments, in order.
struct RozebranaZprava {
    QMap<QByteArray, QString> hlavicky;
    QMap<QByteArray, QByteArray> surove;   // the headers as sent
    QString text;                          // the text part, decoded with its charset
    // The charset parameter of the text part, empty when it has none.
    QByteArray znakovaSadaTextu;
    struct Priloha {
        QString nazev;
        QByteArray typ;
        QByteArray data;
    };
    QVector<Priloha> prilohy;
};

namespace smtp_detail {

// Names are lower-cased; a folded line joins the previous value with one space, so "Subject: a"
// followed by " b" gives "a b"; lines without a colon, or starting with one, are skipped; a
// repeated name keeps the last value.
inline QMap<QByteArray, QByteArray> Hlavicky(const QByteArray& blok)
{
    QMap<QByteArray, QByteArray> h;
    QByteArray posledni;
    for (const QByteArray& r : blok.split('\n')) {
        const QByteArray radek = r.endsWith('\r') ? r.chopped(1) : r;
        if ((radek.startsWith(' ') || radek.startsWith('\t')) && !posledni.isEmpty()) {
            h[posledni] += ' ' + radek.trimmed();
            continue;
        }
        const qsizetype d = radek.indexOf(':');
        if (d <= 0) continue;
        posledni = radek.left(d).trimmed().toLower();
        h[posledni] = radek.mid(d + 1).trimmed();
    }
    return h;
}

inline QByteArray Parametr(const QByteArray& hodnota, const QByteArray& jmeno)
{
    // jmeno must be lower case, as only the part is lowered; the first match wins, its value keeps
    // its case and loses enclosing quotes; absent gives empty.
    for (QByteArray cast : hodnota.split(';')) {
        cast = cast.trimmed();
        if (cast.toLower().startsWith(jmeno + '=')) {
            QByteArray v = cast.mid(jmeno.size() + 1).trimmed();
            if (v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

inline QString Dekodovat(const QByteArray& data, const QByteArray& sada)
{
    // An empty charset means UTF-8, and an unknown one falls back to UTF-8 as well.
    QTextCodec* k = QTextCodec::codecForName(sada.isEmpty() ? QByteArray("UTF-8") : sada);
    return k ? k->toUnicode(data) : QString::fromUtf8(data);
}

// "=?cs?B?…?=" and "=?cs?Q?…?=" words; blanks between two words dropped.
inline QString SlovaRfc2047(const QByteArray& h)
{
    QString v;
    qsizetype i = 0;
    // Blanks wait in mezera until the next item decides: plain text keeps them, an encoded word
    // right after another drops them, and blanks after the final word are dropped.
    bool predchoziSlovo = false;
    QString mezera;
    while (i < h.size()) {
        if (h.mid(i, 2) == "=?") {
            const qsizetype q1 = h.indexOf('?', i + 2);
            const qsizetype q2 = q1 < 0 ? -1 : h.indexOf('?', q1 + 1);
            const qsizetype konec = q2 < 0 ? -1 : h.indexOf("?=", q2 + 1);
            // A "=?" without a complete word is copied as ordinary text.
            if (konec > 0) {
                const QByteArray sada = h.mid(i + 2, q1 - i - 2);
                // The encoding letter is read in any case, and every letter but B is decoded as Q:
                // "=?UTF-8?Q?a_b?=" gives "a b".
                const char druh = char(toupper(h[q1 + 1]));
                const QByteArray kod = h.mid(q2 + 1, konec - q2 - 1);
                QByteArray bajty;
                if (druh == 'B') bajty = QByteArray::fromBase64(kod);
                else bajty = QByteArray::fromPercentEncoding(QByteArray(kod).replace('_', ' '), '=');
                if (!predchoziSlovo) v += mezera;
                v += Dekodovat(bajty, sada);
                mezera.clear();
                predchoziSlovo = true;
                i = konec + 2;
                continue;
            }
        }
        if (h[i] == ' ' || h[i] == '\t') {
            mezera += QLatin1Char(h[i]);
        } else {
            v += mezera;
            mezera.clear();
            v += QLatin1Char(h[i]);
            predchoziSlovo = false;
        }
        ++i;
    }
    if (!predchoziSlovo) v += mezera;
    return v;
}

// Soft line breaks ("=" before CRLF or LF) vanish, "=XX" becomes one byte, and an "=" within the
// last two bytes is copied as it is: "caf=C3=A9=\r\nx" gives "caf", the two bytes C3 A9, then "x".
inline QByteArray QuotedPrintable(const QByteArray& d)
{
    QByteArray v;
    for (qsizetype i = 0; i < d.size(); ++i) {
        if (d[i] == '=' && i + 2 < d.size() && d[i + 1] == '\r' && d[i + 2] == '\n') {
            i += 2;
        } else if (d[i] == '=' && i + 1 < d.size() && d[i + 1] == '\n') {
            i += 1;
        } else if (d[i] == '=' && i + 2 < d.size()) {
            v += QByteArray::fromHex(d.mid(i + 1, 2)).left(1);
            i += 2;
        } else {
            v += d[i];
        }
    }
    return v;
}

} // namespace smtp_detail

// Headers end at the first blank line; each part starts two bytes (its CRLF) after a boundary line
// and ends before the CRLF of the next, so the closing boundary, having no follower, ends the
// loop.
inline RozebranaZprava RozebratMime(const QByteArray& data)
{
    using namespace smtp_detail;
    RozebranaZprava z;
    const qsizetype konecHlavicek = data.indexOf("\r\n\r\n");
    z.surove = Hlavicky(data.left(konecHlavicek));
    for (auto it = z.surove.cbegin(); it != z.surove.cend(); ++it) z.hlavicky[it.key()] = SlovaRfc2047(it.value());
    const QByteArray hranice = "--" + Parametr(z.surove.value("content-type"), "boundary");
    const QByteArray telo = data.mid(konecHlavicek + 4);
    QList<QByteArray> casti;
    for (qsizetype i = telo.indexOf(hranice); i >= 0;) {
        const qsizetype dalsi = telo.indexOf("\r\n" + hranice, i + hranice.size());
        if (dalsi < 0) break;
        casti << telo.mid(i + hranice.size() + 2, dalsi - i - hranice.size() - 2);
        i = dalsi + 2;
    }
    for (const QByteArray& c : casti) {
        const qsizetype k = c.indexOf("\r\n\r\n");
        const QMap<QByteArray, QByteArray> h = Hlavicky(c.left(k));
        QByteArray obsah = c.mid(k + 4);
        const QByteArray kodovani = h.value("content-transfer-encoding").toLower();
        if (kodovani == "base64") obsah = QByteArray::fromBase64(obsah);
        else if (kodovani == "quoted-printable") obsah = QuotedPrintable(obsah);
        const QByteArray nazev = Parametr(h.value("content-disposition"), "filename");
        const QByteArray typ = h.value("content-type").split(';').value(0).trimmed();
        // Only the first text/plain part without a file name, before any attachment, becomes the
        // text; every other part, later text parts included, is an attachment with its name
        // decoded.
        if (nazev.isEmpty() && typ.startsWith("text/plain") && z.prilohy.isEmpty() && z.text.isEmpty()) {
            z.znakovaSadaTextu = Parametr(h.value("content-type"), "charset");
            z.text = Dekodovat(obsah, z.znakovaSadaTextu);
        } else {
            z.prilohy.push_back({SlovaRfc2047(nazev), typ, obsah});
        }
    }
    return z;
}
