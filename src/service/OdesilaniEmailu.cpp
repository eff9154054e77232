/*
 * Sends one plain-text e-mail with optional attachments over SMTP through libcurl.
 * NacistNastaveniSmtp reads the server settings from a section of param.ini; the password is
 * filled in by the caller. OdeslatEmail checks its inputs, then sets curl's envelope (bare
 * addresses) and headers (display names encoded as RFC 2047 words). It builds a MIME body with a
 * quoted-printable text part and base64 attachments. A curl failure becomes a Czech message with
 * the server's details and the password masked.
 */
#include "OdesilaniEmailu.h"

#include "session/IniSoubor.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QTextCodec>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

void InicializovatCurl()
{
    // call_once makes the global libcurl initialisation happen once per process, even when mails
    // are sent from several threads.
    static std::once_flag jednou;
    std::call_once(jednou, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray Kodovat(const QString& text, const QByteArray& znakovaSada)
{
    // A character set Qt does not know falls back to UTF-8 bytes. ZnakovaSadaPro already chooses
    // UTF-8 in that case, so the bytes match the declared charset.
    if (znakovaSada.compare("UTF-8", Qt::CaseInsensitive) == 0) return text.toUtf8();
    QTextCodec* k = QTextCodec::codecForName(znakovaSada);
    return k ? k->fromUnicode(text) : text.toUtf8();
}

bool JenTisknutelneAscii(const QString& s)
{
    // Only 0x20–0x7e pass; an empty string passes too, so it is emitted as is.
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// "Name <addr>" with the name encoded when it is not ASCII.
QByteArray ZakodovatAdresu(const QString& adresa, const QByteArray& znakovaSada)
{
    const QString a = adresa.trimmed();
    const qsizetype lt = a.lastIndexOf(u'<');
    if (lt <= 0) return a.toUtf8();
    QString jmeno = a.left(lt).trimmed();
    if (jmeno.size() >= 2 && jmeno.startsWith(u'"') && jmeno.endsWith(u'"')) jmeno = jmeno.mid(1, jmeno.size() - 2);
    const QByteArray kod = JenTisknutelneAscii(jmeno)
                               ? QByteArray("\"") + jmeno.toLatin1().replace('"', "\\\"") + '"'
                               : ZakodovatHlavicku(jmeno, znakovaSada);
    return kod + ' ' + a.mid(lt).toUtf8();
}

QByteArray DatumHlavicky(const QDateTime& t)
{
    // Offset in minutes, split into hours and minutes: +3600 s gives "+0100", −19800 s gives
    // "-0530".
    const int posun = t.offsetFromUtc() / 60;
    const QString zona = QString(posun < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                         + QStringLiteral("%1%2")
                               .arg(qAbs(posun) / 60, 2, 10, QLatin1Char('0'))
                               .arg(qAbs(posun) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names in English ("Mon", "Jan"), whatever the user's
    // language.
    return (QLocale::c().toString(t, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zona).toLatin1();
}

QByteArray KonceRadkuCrLf(const QByteArray& b)
{
    // The order matters: CRLF is first collapsed to LF, then lone CR becomes LF, and only then
    // every LF becomes CRLF. So "a\r\nb\rc\n" becomes "a\r\nb\r\nc\r\n" without doubled CRs.
    QByteArray v = b;
    v.replace("\r\n", "\n");
    v.replace('\r', '\n');
    v.replace("\n", "\r\n");
    return v;
}

// Owns a curl string list and frees it when it leaves scope. Both lists are locals of
// OdeslatEmail, so they still exist during curl_easy_perform, which reads them.
struct SeznamCurl {
    curl_slist* s = nullptr;
    ~SeznamCurl() { curl_slist_free_all(s); }
    void pridat(const QByteArray& radek) { s = curl_slist_append(s, radek.constData()); }
};

QString TextChybyCurl(CURLcode kod, const char* podrobnosti, long odpoved, const NastaveniSmtp& n)
{
    const QString server = QStringLiteral("%1:%2").arg(n.host).arg(n.port);
    QString text;
    // The kind of failure picks the Czech sentence; the curl error buffer, or curl's generic text
    // when the buffer is empty, follows it as detail.
    switch (kod) {
    case CURLE_COULDNT_RESOLVE_HOST: text = QStringLiteral("Poštovní server %1 nebyl nalezen.").arg(n.host); break;
    case CURLE_COULDNT_CONNECT: text = QStringLiteral("K poštovnímu serveru %1 se nelze připojit.").arg(server); break;
    case CURLE_LOGIN_DENIED:
        text = QStringLiteral("Poštovní server %1 odmítl přihlášení účtu %2 (chybné jméno nebo heslo).").arg(server, n.ucet);
        break;
    case CURLE_USE_SSL_FAILED:
        text = QStringLiteral("Poštovní server %1 nenabízí šifrované spojení (STARTTLS).").arg(server);
        break;
    case CURLE_OPERATION_TIMEDOUT: text = QStringLiteral("Poštovní server %1 neodpověděl včas.").arg(server); break;
    case CURLE_READ_ERROR: text = QStringLiteral("Přílohu e-mailu nelze přečíst."); break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        text = QStringLiteral("Šifrované spojení s poštovním serverem %1 se nepodařilo navázat.").arg(server);
        break;
    default: text = QStringLiteral("Odeslání e-mailu přes server %1 se nezdařilo.").arg(server); break;
    }
    QString detail = QString::fromUtf8(podrobnosti).trimmed();
    if (detail.isEmpty()) detail = QString::fromUtf8(curl_easy_strerror(kod));
    if (odpoved > 0) detail += QStringLiteral(" (odpověď serveru %1)").arg(odpoved);
    return text + u' ' + detail;
}

} // namespace

NastaveniSmtp NacistNastaveniSmtp(const IniSoubor& ini, const QString& sekce)
{
    NastaveniSmtp n;
    n.host = ini.text(sekce, QStringLiteral("HOST")).trimmed();
    // Defaults when a key is absent: port 25, TLS when offered, 120 s limit. A TLS value outside
    // 0–3 is treated as "when offered".
    n.port = ini.cislo(sekce, QStringLiteral("PORT"), 25);
    n.ucet = ini.text(sekce, QStringLiteral("UCET")).trimmed();
    const int tls = ini.cislo(sekce, QStringLiteral("TLS"), int(NastaveniSmtp::Tls::PokudNabizi));
    n.tls = (tls >= 0 && tls <= 3) ? NastaveniSmtp::Tls(tls) : NastaveniSmtp::Tls::PokudNabizi;
    n.casovyLimitSekund = ini.cislo(sekce, QStringLiteral("CASOVY_LIMIT"), 120);
    return n;
}

QStringList RozdelitAdresy(const QString& seznam)
{
    QStringList vysledek;
    QString aktualni;
    bool vUvozovkach = false;
    for (QChar c : seznam) {
        if (c == u'"') vUvozovkach = !vUvozovkach;
        if ((c == u',' || c == u';') && !vUvozovkach) {
            if (!aktualni.trimmed().isEmpty()) vysledek << aktualni.trimmed();
            aktualni.clear();
            continue;
        }
        aktualni += c;
    }
    if (!aktualni.trimmed().isEmpty()) vysledek << aktualni.trimmed();
    return vysledek;
}

QString HolaAdresa(const QString& adresa)
{
    const qsizetype lt = adresa.lastIndexOf(u'<');
    const qsizetype gt = adresa.lastIndexOf(u'>');
    if (lt >= 0 && gt > lt) return adresa.mid(lt + 1, gt - lt - 1).trimmed();
    return adresa.trimmed();
}

QByteArray ZnakovaSadaPro(const QString& text, const QByteArray& prani)
{
    // Falls back to UTF-8 when the wished set is UTF-8, unknown to Qt, or cannot represent the
    // text.
    if (prani.compare("UTF-8", Qt::CaseInsensitive) == 0) return "UTF-8";
    QTextCodec* k = QTextCodec::codecForName(prani);
    if (!k || !k->canEncode(text)) return "UTF-8";
    return prani;
}

QByteArray ZakodovatHlavicku(const QString& text, const QByteArray& znakovaSada)
{
    // Each chunk holds at most 45 bytes, which is 60 base64 characters. With "=?UTF-8?B?" and "?="
    // that makes 72, within the 75-character limit of an encoded word.
    if (JenTisknutelneAscii(text)) return text.toLatin1();
    // Encoded words of at most 75 characters: about 45 bytes of text each,
    // never splitting a character.
    const QByteArray zacatek = "=?" + znakovaSada + "?B?";
    QByteArrayList slova;
    QByteArray kus;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is encoded as one character so it is never split between words. A high
        // surrogate at the very end counts alone.
        const qsizetype delka = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray znak = Kodovat(text.mid(i, delka), znakovaSada);
        // The current chunk is closed before the byte limit would be passed. Example: with
        // two-byte "č", 22 characters fill 44 bytes, so the 23rd starts a new word.
        if (kus.size() + znak.size() > 45) {
            slova << zacatek + kus.toBase64() + "?=";
            kus.clear();
        }
        kus += znak;
        i += delka;
    }
    if (!kus.isEmpty()) slova << zacatek + kus.toBase64() + "?=";
    return slova.join(' ');
}

VysledekOdeslani OdeslatEmail(const NastaveniSmtp& n, const EmailZprava& z)
{
    VysledekOdeslani v;
    // All checks that need no network come first and return with only chyba set; ok turns true
    // only after curl reports success.
    if (n.host.isEmpty()) {
        v.chyba = QStringLiteral("Poštovní server (SMTP) není nastaven.");
        return v;
    }
    const QStringList prijemci = z.komu + z.kopie;
    if (prijemci.isEmpty() || HolaAdresa(z.od).isEmpty()) {
        v.chyba = QStringLiteral("E-mail nemá odesílatele nebo příjemce.");
        return v;
    }
    for (const PrilohaEmailu& p : z.prilohy) {
        // Attachments held in memory (empty path) need no file check.
        if (p.cesta.isEmpty()) continue;
        QFileInfo f(p.cesta);
        if (!f.isFile() || !f.isReadable()) {
            v.chyba = QStringLiteral("Přílohu %1 nelze přečíst.").arg(p.cesta);
            return v;
        }
    }

    InicializovatCurl();
    std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
    if (!c) {
        v.chyba = QStringLiteral("Odeslání e-mailu nelze připravit.");
        return v;
    }
    CURL* h = c.get();
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(n.tls == NastaveniSmtp::Tls::Smtps ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    n.host)
                               .arg(n.port)
                               .toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // The limit is raised to at least 1 s, because a timeout of 0 means no limit in libcurl.
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(qMax(1, n.casovyLimitSekund)));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    switch (n.tls) {
    case NastaveniSmtp::Tls::Nikdy: curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_NONE)); break;
    case NastaveniSmtp::Tls::PokudNabizi: curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY)); break;
    case NastaveniSmtp::Tls::Vyzadovat:
    case NastaveniSmtp::Tls::Smtps: curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)); break;
    }
    const QByteArray ucet = n.ucet.toUtf8();
    const QByteArray heslo = n.heslo.toUtf8();
    // Without an account no login is attempted, even when a password is set.
    if (!n.ucet.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, ucet.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, heslo.constData());
    }
    // The envelope uses bare addresses in angle brackets. Both To and Cc recipients get an RCPT,
    // so copies are delivered as well.
    const QByteArray od = '<' + HolaAdresa(z.od).toUtf8() + '>';
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, od.constData());
    SeznamCurl rcpt;
    for (const QString& a : prijemci) rcpt.pridat('<' + HolaAdresa(a).toUtf8() + '>');
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.s);

    // One character set for the whole message: the wished one when every
    // text fits it.
    const QByteArray sada = ZnakovaSadaPro(z.predmet + z.telo + z.od + prijemci.join(QString()), z.znakovaSada);
    auto adresy = [&](const QStringList& l) {
        QByteArrayList kody;
        for (const QString& a : l) kody << ZakodovatAdresu(a, sada);
        return kody.join(", ");
    };
    SeznamCurl hlavicky;
    // Local time, with its own UTC offset.
    hlavicky.pridat("Date: " + DatumHlavicky(QDateTime::currentDateTime()));
    hlavicky.pridat("From: " + ZakodovatAdresu(z.od, sada));
    if (!z.komu.isEmpty()) hlavicky.pridat("To: " + adresy(z.komu));
    if (!z.kopie.isEmpty()) hlavicky.pridat("Cc: " + adresy(z.kopie));
    hlavicky.pridat("Subject: " + ZakodovatHlavicku(z.predmet, sada));
    const QString domena = HolaAdresa(z.od).section(u'@', 1);
    // The Message-ID domain is the sender's part after '@', or "korbato" when the sender has none.
    hlavicky.pridat("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
                    + (domena.isEmpty() ? QByteArray("korbato") : domena.toUtf8()) + '>');
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, hlavicky.s);

    // Freed with the handle's other resources when the function returns, after perform. The text
    // part is added first, then one part for each attachment.
    std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(curl_mime_init(h), curl_mime_free);
    const QByteArray telo = KonceRadkuCrLf(Kodovat(z.telo, sada));
    curl_mimepart* cast = curl_mime_addpart(mime.get());
    curl_mime_data(cast, telo.constData(), size_t(telo.size()));
    curl_mime_type(cast, QByteArray("text/plain; charset=" + sada).constData());
    curl_mime_encoder(cast, "quoted-printable");
    QMimeDatabase typy;
    for (const PrilohaEmailu& p : z.prilohy) {
        const QString nazev = p.nazev.isEmpty() ? QFileInfo(p.cesta).fileName() : p.nazev;
        cast = curl_mime_addpart(mime.get());
        if (!p.cesta.isEmpty()) curl_mime_filedata(cast, QFile::encodeName(p.cesta).constData());
        else curl_mime_data(cast, p.data.constData(), size_t(p.data.size()));
        // Attachment names are always encoded as UTF-8, whatever set the text uses.
        curl_mime_filename(cast, ZakodovatHlavicku(nazev, "UTF-8").constData());
        QString typ = p.typ;
        // Without a given type, the file extension decides; an unknown extension gives
        // application/octet-stream.
        if (typ.isEmpty()) {
            typ = typy.mimeTypeForFile(nazev, QMimeDatabase::MatchExtension).name();
            if (typ.isEmpty()) typ = QStringLiteral("application/octet-stream");
        }
        curl_mime_type(cast, typ.toLatin1().constData());
        curl_mime_encoder(cast, "base64");
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

    // Zeroed so that an error curl does not describe leaves the detail empty; TextChybyCurl then
    // uses curl's generic text.
    char podrobnosti[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, podrobnosti);
    const CURLcode kod = curl_easy_perform(h);
    if (kod == CURLE_OK) {
        v.ok = true;
        return v;
    }
    long odpoved = 0;
    // A response code of 0 means no server reply; TextChybyCurl then leaves it out.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &odpoved);
    v.kodCurl = int(kod);
    v.prihlaseniOdmitnuto = kod == CURLE_LOGIN_DENIED;
    v.chyba = TextChybyCurl(kod, podrobnosti, odpoved, n);
    // The password is masked in case it appears in curl's detail text.
    if (!heslo.isEmpty()) v.chyba.replace(n.heslo, QStringLiteral("***"));
    return v;
}
