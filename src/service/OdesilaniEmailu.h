#pragma once
// The program's one way of sending e-mail: a message with recipients, subject,
// body and attachments goes to an SMTP server through libcurl. No windows, no
// threads of its own: OdeslatEmail blocks until the server has taken the
// message or refused it, so a caller runs it off the user-interface thread
// (the support mail does; invoices sent by mail do the same).
//
// Usage:
//
//   NastaveniSmtp smtp = NacistNastaveniSmtp(paramIni, "SMTP_PODPORA");
//   smtp.heslo = ...;                       // never kept in clear (ChraneneHeslo.h)
//   EmailZprava z;
//   z.od = "podpora@firma.cz";
//   z.komu = RozdelitAdresy("a@b.cz, \"Novák, Jan\" <jan@c.cz>");
//   z.predmet = "Faktura 2024001";
//   z.telo = "Dobrý den, ...";
//   z.prilohy << PrilohaEmailu::soubor("/tmp/faktura.pdf");
//   VysledekOdeslani v = OdeslatEmail(smtp, z);
//   if (!v.ok) dialogy().chyba(v.chyba, ...);   // v.chyba is Czech
//
// The message: headers From, To (and Cc), Subject (RFC 2047 encoded when it is
// not plain ASCII), Date and Message-ID in the message's character set; a
// multipart/mixed body holding the text (quoted-printable) and then every
// attachment in the order given (base64, file name RFC 2047 encoded when not
// ASCII). A text the chosen character set cannot hold whole is sent in UTF-8
// instead, so that nothing the user typed is lost or replaced.
//
// The connection: plain SMTP with STARTTLS when the server offers it (the
// default), STARTTLS required, never, or SMTPS (TLS from the first byte,
// usually port 465). With an account the sender logs in (the mechanism the
// server offers, PLAIN or LOGIN among them); MAIL FROM is the sender address,
// RCPT TO every recipient of To and Cc. The password never appears in a
// result text.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class IniSoubor;

struct NastaveniSmtp {
    enum class Tls {
        Nikdy = 0,          // plain text only
        PokudNabizi = 1,    // STARTTLS when the server offers it
        Vyzadovat = 2,      // STARTTLS, refuse a server without it
        Smtps = 3,          // TLS from the connection's start (smtps://)
    };
    QString host;                 // server name or address, without a port
    int port = 25;
    QString ucet;                 // account to log in with; empty: no login
    QString heslo;                // the account's password (in memory only)
    Tls tls = Tls::PokudNabizi;
    int casovyLimitSekund = 120;  // the whole exchange, attachments included
};

// Reads HOST, PORT, UCET and TLS (0-3) of a section of param.ini. The
// password is not read here: it is kept protected (ChraneneHeslo.h).
NastaveniSmtp NacistNastaveniSmtp(const IniSoubor& ini, const QString& sekce);

struct PrilohaEmailu {
    QString cesta;       // a file read at the time of sending, or
    QByteArray data;     // bytes in memory (used when cesta is empty)
    QString nazev;       // the name the recipient sees; the file's own name when empty
    QString typ;         // MIME type; guessed from the name when empty

    static PrilohaEmailu soubor(const QString& cesta, const QString& nazev = {})
    {
        PrilohaEmailu p;
        p.cesta = cesta;
        p.nazev = nazev;
        return p;
    }
    static PrilohaEmailu zPameti(const QByteArray& data, const QString& nazev, const QString& typ = {})
    {
        PrilohaEmailu p;
        p.data = data;
        p.nazev = nazev;
        p.typ = typ;
        return p;
    }
};

struct EmailZprava {
    QString od;                 // sender address (From and MAIL FROM)
    QStringList komu;           // To
    QStringList kopie;          // Cc
    QString predmet;
    QString telo;               // plain text; line ends become CR LF
    QByteArray znakovaSada = "UTF-8";   // e.g. "ISO-8859-2"
    QVector<PrilohaEmailu> prilohy;
};

struct VysledekOdeslani {
    bool ok = false;
    QString chyba;                     // Czech, empty on success
    int kodCurl = 0;                   // libcurl's code, 0 on success
    bool prihlaseniOdmitnuto = false;  // the server refused the account or password
};

// Sends the message. A file attachment that cannot be read, an empty
// recipient list or a missing server fails before anything is sent.
VysledekOdeslani OdeslatEmail(const NastaveniSmtp& nastaveni, const EmailZprava& zprava);

// A comma-separated address list into single addresses; a comma inside
// double quotes ("Novák, Jan" <jan@c.cz>) does not split. Blanks around each
// address are removed, empty entries dropped.
QStringList RozdelitAdresy(const QString& seznam);
// The bare address of "Name <addr>" (or the text itself when it has no <>).
QString HolaAdresa(const QString& adresa);

// A header value as RFC 2047 encoded words in the given character set
// (base64), unchanged when it is printable ASCII.
QByteArray ZakodovatHlavicku(const QString& text, const QByteArray& znakovaSada);
// The character set a text is sent in: the wished one when it holds every
// character, otherwise UTF-8.
QByteArray ZnakovaSadaPro(const QString& text, const QByteArray& prani);
