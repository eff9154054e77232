/*
 * Looks up one IČO in ARES: builds the request address from the param.ini settings, sends a waited
 * GET with a deadline and a size cap, parses the XML or JSON answer into TAresInfoSubjekt, and
 * turns that into address-book values. NacistNastaveniAres records any unusable setting in chyba,
 * and DotazAres::Zaslat then shows that message instead of sending anything. Zaslat goes from
 * ProvestPozadavekAres to the parser of the chosen service, then to SlozitHodnotyAres and
 * RozdilyHodnot, which compares with the record values the caller must already have put in
 * adresar. CestyXml resolves element prefixes once per document, so XML lookups match by namespace
 * rather than by prefix text.
 */
#include "Ares.h"

#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "session/Verze.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

const char* const kTextChybaXmlAres = "Nastal problém při zpracování XML souboru, zkontrolujte zda máte správný soubor ";
const char* const kTextNeuspesneNacteni = "Načtení údajů se nepodařilo.  ";

// The same message is used for ill-formed XML and for a REST answer that is not a JSON object.
ChybaOdpovediAres::ChybaOdpovediAres() : std::runtime_error(kTextChybaXmlAres) {}

namespace {

// Namespaces of the register's standard answer, used when an answer does not
// declare the prefix itself.
const char* const kNsAre = "http://wwwinfo.mfcr.cz/ares/xml_doc/schemas/ares/ares_answer/v_1.0.1";
const char* const kNsDtt = "http://wwwinfo.mfcr.cz/ares/xml_doc/schemas/ares/ares_datatypes/v_1.0.4";

QString sHostem(const QString& host)
{
    QString h = host.trimmed();
    while (h.endsWith(u'/')) h.chop(1);
    if (!h.contains(QStringLiteral("://"))) h.prepend(QStringLiteral("https://"));
    return h;
}

// ------------------------------------------------------------- XML paths

// Element names with a prefix ("are:Zaznam") resolved to namespace URIs: the
// namespace an answer binds the prefix to, or the register's standard one.
class CestyXml {
public:
    explicit CestyXml(const QDomDocument& doc)
    {
        // Prefixes declared in the answer are collected first, so the standard URIs for "are" and
        // "dtt" are used only when the answer does not bind those prefixes itself.
        sebratPrefixy(doc.documentElement());
        for (const auto& [prefix, uri] : {std::pair{"are", kNsAre}, std::pair{"dtt", kNsDtt}})
            if (!m_uri.contains(QLatin1String(prefix))) m_uri.insert(QLatin1String(prefix), QLatin1String(uri));
    }

    bool odpovida(const QDomElement& e, const QString& jmeno) const
    {
        // A name without a colon gives index -1, so the prefix is empty and the whole name is the
        // local name. No prefix is ever stored for "", so such a name matches only elements in no
        // namespace.
        const qsizetype dvojtecka = jmeno.indexOf(u':');
        const QString prefix = dvojtecka < 0 ? QString() : jmeno.left(dvojtecka);
        const QString lokalni = jmeno.mid(dvojtecka + 1);
        // localName and namespaceURI are set only because NacistOdpovedXml parses with namespace
        // processing on.
        return e.localName() == lokalni && e.namespaceURI() == m_uri.value(prefix);
    }

    // The first element of that name anywhere below `od` (depth first).
    QDomElement najdiKdekoli(const QDomElement& od, const QString& jmeno) const
    {
        // Preorder search: each child is tested before its own subtree, so a match anywhere under
        // an earlier sibling wins over a later sibling.
        for (QDomElement e = od.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (odpovida(e, jmeno)) return e;
            const QDomElement hlubsi = najdiKdekoli(e, jmeno);
            if (!hlubsi.isNull()) return hlubsi;
        }
        return {};
    }

    // The text at a path of child elements ("are:Zaznam/are:Obchodni_firma")
    // below `od`; empty when a step is missing.
    QString text(const QDomElement& od, const QString& cesta) const
    {
        QDomElement e = od;
        for (const QString& krok : cesta.split(u'/', Qt::SkipEmptyParts)) {
            QDomElement dalsi;
            // Each step looks only at direct children and takes the first match. A later sibling
            // with the same name is never tried, even when the first one lacks the next step.
            for (QDomElement d = e.firstChildElement(); !d.isNull(); d = d.nextSiblingElement())
                if (odpovida(d, krok)) {
                    dalsi = d;
                    break;
                }
            if (dalsi.isNull()) return QString();
            e = dalsi;
        }
        // text() joins all text nodes below the element, not just its direct text.
        return e.text();
    }

private:
    void sebratPrefixy(const QDomElement& e)
    {
        if (e.isNull()) return;
        // The first binding found in preorder from the root wins, so a prefix rebound deeper in
        // the document keeps its outer URI.
        if (!e.prefix().isEmpty() && !m_uri.contains(e.prefix())) m_uri.insert(e.prefix(), e.namespaceURI());
        for (QDomElement d = e.firstChildElement(); !d.isNull(); d = d.nextSiblingElement()) sebratPrefixy(d);
    }

    QHash<QString, QString> m_uri;
};

// ------------------------------------------------------------- JSON

QString textJson(const QJsonValue& v)
{
    if (v.isString()) return v.toString();
    // Numbers are written without decimals: 12345.0 gives "12345" and 12.6 gives "13". Arrays,
    // objects, null and missing values give an empty text.
    if (v.isDouble()) return QString::number(v.toDouble(), 'f', 0);
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

// The street part of the register's one-line address: the comma-separated
// parts without those that hold the postcode or are just the town's name
// (both have their own boxes).
QString UliceZTextoveAdresy(const TAresInfoSubjekt& s)
{
    QString psc = s.PSC;
    // Spaces are removed on both sides before comparing, so the PSČ "11000" is found in "110 00
    // Praha 1". Example: "Na Příkopě 12, 110 00 Praha 1" with town "Praha" gives "Na Příkopě 12".
    psc.remove(u' ');
    QStringList zbytek;
    for (const QString& cast : s.Textova_adresa.split(u',', Qt::SkipEmptyParts)) {
        const QString c = cast.trimmed();
        QString bezMezer = c;
        bezMezer.remove(u' ');
        if (c.isEmpty()) continue;
        if (!psc.isEmpty() && bezMezer.contains(psc)) continue;
        // Only a part equal to the whole town name is dropped. "Praha 1" is not equal to "Praha",
        // and it goes only when it shares a part with the PSČ.
        if (!s.Nazev_obce.isEmpty() && c.compare(s.Nazev_obce, Qt::CaseInsensitive) == 0) continue;
        zbytek << c;
    }
    // When every part is filtered out, the whole text is returned, so a non-blank textual address
    // never gives a blank street.
    return zbytek.isEmpty() ? s.Textova_adresa.trimmed() : zbytek.join(QStringLiteral(", "));
}

} // namespace

// ------------------------------------------------------------- settings

NastaveniAres NacistNastaveniAres(const IniSoubor& ini)
{
    NastaveniAres n;
    const QString sekce = QStringLiteral("ARES");
    const QString sluzba = ini.text(sekce, QStringLiteral("SLUZBA")).trimmed();
    // SLUZBA is compared without regard to letter case. An empty value or "REST" keeps Rest; any
    // other value records an error and also leaves Rest.
    if (sluzba.compare(u"XML", Qt::CaseInsensitive) == 0) n.sluzba = SluzbaAres::Xml;
    else if (!sluzba.isEmpty() && sluzba.compare(u"REST", Qt::CaseInsensitive) != 0)
        n.chyba = ini.zpravaNeplatneHodnoty(sekce, QStringLiteral("SLUZBA"), QStringLiteral("Platné hodnoty: REST, XML."));
    const QString rest = ini.text(sekce, QStringLiteral("HOST_REST")).trimmed();
    if (!rest.isEmpty()) n.hostRest = rest;
    const QString xml = ini.text(sekce, QStringLiteral("HOST_XML")).trimmed();
    if (!xml.isEmpty()) n.hostXml = xml;
    const QString klicLimit = QStringLiteral("CASOVY_LIMIT");
    const QString platnyLimit = QStringLiteral("Klíč přijímá počet sekund, celé číslo větší než 0.");
    try {
        // An empty optional keeps the 20-second default. Zero, a negative number, or a
        // ChybaNastaveni thrown by the read records a message only when SLUZBA left none, so the
        // first problem found is the one shown.
        if (const std::optional<int> limit = ini.cisloPovinne(sekce, klicLimit)) {
            if (*limit > 0) n.casovyLimitSekund = *limit;
            else if (n.chyba.isEmpty()) n.chyba = ini.zpravaNeplatneHodnoty(sekce, klicLimit, platnyLimit);
        }
    } catch (const ChybaNastaveni&) {
        if (n.chyba.isEmpty()) n.chyba = ini.zpravaNeplatneHodnoty(sekce, klicLimit, platnyLimit);
    }
    return n;
}

// ------------------------------------------------------------- requests

QUrl AdresaPozadavkuXml(const QString& host, const QString& ico)
{
    // The XML service gets the IČO as typed, only percent-encoded. It is not padded, unlike for
    // REST.
    return QUrl::fromEncoded(sHostem(host).toUtf8() + "/cgi-bin/ares/darv_std.cgi?ico=" + QUrl::toPercentEncoding(ico));
}

QString IcoProRest(const QString& ico)
{
    QString t = ico.trimmed();
    bool jenCislice = !t.isEmpty();
    for (const QChar c : t)
        if (!c.isDigit()) jenCislice = false;
    // "123" gives "00000123". Text that is empty or contains a non-digit, such as "12A", is only
    // trimmed. Nine digits or more stay as they are.
    if (jenCislice && t.size() < 8) t = t.rightJustified(8, u'0');
    return t;
}

QUrl AdresaPozadavkuRest(const QString& host, const QString& ico)
{
    return QUrl::fromEncoded(sHostem(host).toUtf8() + "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/" +
                             QUrl::toPercentEncoding(IcoProRest(ico)));
}

TWebServiceAres ProvestPozadavekAres(const QUrl& adresa, int casovyLimitSekund, const QByteArray& accept)
{
    TWebServiceAres w;
    w.URLPozadavek = adresa.toString(QUrl::FullyEncoded);
    QNetworkAccessManager spojeni;
    QNetworkRequest pozadavek(adresa);
    // A limit of 0 or less is raised to 1 s; 20 gives 20000 ms.
    const int limitMs = std::max(1, casovyLimitSekund) * 1000;
    // The transfer's own limit covers a silent server; the deadline below
    // covers one that keeps sending a byte now and then.
    pozadavek.setTransferTimeout(limitMs);
    if (!accept.isEmpty()) pozadavek.setRawHeader("Accept", accept);
    // Declared after the manager, so the reply is destroyed before the manager that created it.
    std::unique_ptr<QNetworkReply> odpoved(spojeni.get(pozadavek));
    QByteArray telo;
    QString chyba;
    auto precist = [&] {
        telo += odpoved->readAll();
        // The first read that pushes the body past the cap sets the message and aborts. The
        // empty-check keeps a later read or the deadline from replacing that message.
        if (telo.size() > kNejvetsiOdpovedAres && chyba.isEmpty()) {
            chyba = QStringLiteral("Odpověď registru je větší než %1 kB").arg(kNejvetsiOdpovedAres / 1024);
            odpoved->abort();
        }
    };
    if (!odpoved->isFinished()) {
        QEventLoop smycka;
        QTimer termin;
        termin.setSingleShot(true);
        // All three connections use smycka as their context, so they end with the loop at the
        // close of this block, before the captured locals go out of scope.
        QObject::connect(&termin, &QTimer::timeout, &smycka, [&] {
            chyba = QStringLiteral("Registr neodpověděl do %1 s").arg(limitMs / 1000);
            odpoved->abort();
        });
        QObject::connect(odpoved.get(), &QNetworkReply::readyRead, &smycka, precist);
        QObject::connect(odpoved.get(), &QNetworkReply::finished, &smycka, &QEventLoop::quit);
        termin.start(limitMs);
        // Checked again just before exec. exec returns through finished, which the aborts from the
        // deadline and the size cap also end in. User input is held back while waiting, but timers
        // and painting go on.
        if (!odpoved->isFinished()) smycka.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // After a deadline or the size cap, nothing more is appended. Otherwise this picks up data
    // that arrived with or before finished.
    if (chyba.isEmpty()) precist();
    const QVariant stav = odpoved->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A transfer with no HTTP status, such as a failed connection, gives 0.
    const int kod = stav.isValid() ? stav.toInt() : 0;
    if (telo.size() > kNejvetsiOdpovedAres) telo.truncate(kNejvetsiOdpovedAres);
    w.NavratovaHodnota = QString::fromUtf8(telo);
    w.Ok = chyba.isEmpty() && kod == 200 && odpoved->error() == QNetworkReply::NoError;
    // ErrorCode takes the program's own message first, then any status code, then the transfer's
    // error text. A 404 gives Ok false and "404"; a success gives "200".
    w.ErrorCode = !chyba.isEmpty() ? chyba : kod ? QString::number(kod) : odpoved->errorString();
    return w;
}

// ------------------------------------------------------------- answers

bool NacistOdpovedXml(const QString& text, TAresInfoSubjekt& s)
{
    // s is reset first, so both a false return and a throw leave it empty.
    s = TAresInfoSubjekt{};
    QDomDocument doc;
    if (!doc.setContent(text, true)) throw ChybaOdpovediAres();
    const CestyXml cesty(doc);
    const QDomElement koren = doc.documentElement();
    // The answer element may be the root itself, or else the first one found below it.
    const QDomElement odpoved = cesty.odpovida(koren, QStringLiteral("are:Odpoved"))
                                    ? koren
                                    : cesty.najdiKdekoli(koren, QStringLiteral("are:Odpoved"));
    if (odpoved.isNull()) return false;
    s.Obchodni_firma = cesty.text(odpoved, QStringLiteral("are:Zaznam/are:Obchodni_firma"));
    s.ICO = cesty.text(odpoved, QStringLiteral("are:Zaznam/are:ICO"));
    const QString adresa = QStringLiteral("are:Zaznam/are:Identifikace/are:Adresa_ARES/");
    auto pole = [&](const char* jmeno) { return cesty.text(odpoved, adresa + QLatin1String(jmeno)); };
    s.Nazev_okresu = pole("dtt:Nazev_okresu");
    s.Nazev_obce = pole("dtt:Nazev_obce");
    s.Nazev_casti_obce = pole("dtt:Nazev_casti_obce");
    s.Nazev_mestske_casti = pole("dtt:Nazev_mestske_casti");
    s.Nazev_ulice = pole("dtt:Nazev_ulice");
    s.Cislo_domovni = pole("dtt:Cislo_domovni");
    s.Cislo_orientacni = pole("dtt:Cislo_orientacni");
    s.PSC = pole("dtt:PSC");
    return true;
}

bool NacistOdpovedJson(const QString& text, TAresInfoSubjekt& s)
{
    s = TAresInfoSubjekt{};
    QJsonParseError chyba;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &chyba);
    if (chyba.error != QJsonParseError::NoError || !doc.isObject()) throw ChybaOdpovediAres();
    const QJsonObject o = doc.object();
    // An object with either key counts as a subject. Missing values then read as empty texts.
    if (!o.contains(QStringLiteral("obchodniJmeno")) && !o.contains(QStringLiteral("sidlo"))) return false;
    s.Obchodni_firma = textJson(o.value(QStringLiteral("obchodniJmeno")));
    s.ICO = textJson(o.value(QStringLiteral("ico")));
    const QJsonObject sidlo = o.value(QStringLiteral("sidlo")).toObject();
    auto pole = [&](const char* jmeno) { return textJson(sidlo.value(QLatin1String(jmeno))); };
    s.Nazev_okresu = pole("nazevOkresu");
    s.Nazev_obce = pole("nazevObce");
    s.Nazev_casti_obce = pole("nazevCastiObce");
    s.Nazev_mestske_casti = pole("nazevMestskeCastiObvodu");
    s.Nazev_ulice = pole("nazevUlice");
    s.Cislo_domovni = pole("cisloDomovni");
    // The orientation number and its letter are joined without a separator: "12" and "a" give
    // "12a".
    s.Cislo_orientacni = pole("cisloOrientacni") + pole("cisloOrientacniPismeno");
    s.PSC = pole("psc");
    s.Textova_adresa = pole("textovaAdresa");
    s.DIC = textJson(o.value(QStringLiteral("dic")));
    return true;
}

HodnotyAdresy SlozitHodnotyAres(const TAresInfoSubjekt& s)
{
    HodnotyAdresy h;
    h.ObchodniJmeno = s.Obchodni_firma.trimmed();
    // The textual address is used only when the street name is blank. An XML answer never fills
    // Textova_adresa, so it always takes the other branch.
    if (s.Nazev_ulice.trimmed().isEmpty() && !s.Textova_adresa.trimmed().isEmpty()) {
        h.Ulice = UliceZTextoveAdresy(s);
    } else {
        // "Dlouhá", "5", "123" give "Dlouhá 5/123". Without the orientation number the result is
        // "Dlouhá 123". With no street name the result is "5/123", because the leading space is
        // trimmed.
        const bool obe = !s.Cislo_orientacni.trimmed().isEmpty() && !s.Cislo_domovni.trimmed().isEmpty();
        h.Ulice = QStringLiteral("%1 %2%3%4")
                      .arg(s.Nazev_ulice, s.Cislo_orientacni, obe ? QStringLiteral("/") : QString(), s.Cislo_domovni)
                      .trimmed();
    }
    // Town "Praha" with part "Praha" gives "Praha"; town "Brno" with part "Líšeň" gives
    // "Brno-Líšeň".
    if (s.Nazev_casti_obce.isEmpty() || s.Nazev_casti_obce.compare(s.Nazev_obce, Qt::CaseInsensitive) == 0)
        h.Obec = s.Nazev_obce.trimmed();
    else
        h.Obec = QStringLiteral("%1-%2").arg(s.Nazev_obce, s.Nazev_casti_obce).trimmed();
    h.PSC = s.PSC.trimmed();
    return h;
}

std::array<bool, 4> RozdilyHodnot(const HodnotyAdresy& a, const HodnotyAdresy& b)
{
    // Values are compared untrimmed, so "Praha " and "Praha" count as different.
    auto lisi = [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) != 0; };
    return {lisi(a.ObchodniJmeno, b.ObchodniJmeno), lisi(a.Ulice, b.Ulice), lisi(a.Obec, b.Obec), lisi(a.PSC, b.PSC)};
}

// ------------------------------------------------------------- one lookup

DotazAres::DotazAres(NastaveniAres n) : nastaveni(std::move(n)) {}

QUrl DotazAres::adresaPozadavku(const QString& ico) const
{
    return nastaveni.sluzba == SluzbaAres::Xml ? AdresaPozadavkuXml(nastaveni.hostXml, ico)
                                               : AdresaPozadavkuRest(nastaveni.hostRest, ico);
}

bool DotazAres::Zaslat(const QString& ico)
{
    // The settings message is shown on every call, and no request is sent.
    if (!nastaveni.chyba.isEmpty()) {
        dialogy().upozorneni(nastaveni.chyba, QString::fromUtf8(kTitulAplikace));
        return false;
    }
    const bool xml = nastaveni.sluzba == SluzbaAres::Xml;
    // Only REST asks for JSON through Accept; the XML request sends no Accept header.
    web = ProvestPozadavekAres(adresaPozadavku(ico), nastaveni.casovyLimitSekund,
                               xml ? QByteArray() : QByteArrayLiteral("application/json"));
    if (!web.Ok) {
        dialogy().upozorneni(QString::fromUtf8(kTextNeuspesneNacteni), QString::fromUtf8(kTitulAplikace));
        return false;
    }
    TAresInfoSubjekt precteno;
    // The answer is read into a local first, so a thrown ChybaOdpovediAres leaves subjekt, ares
    // and rozdily as they were.
    const bool nalezeno = xml ? NacistOdpovedXml(web.NavratovaHodnota, precteno)
                              : NacistOdpovedJson(web.NavratovaHodnota, precteno);
    // subjekt is replaced even when no subject was found, but ares and rozdily keep the previous
    // lookup's values.
    subjekt = precteno;
    if (!nalezeno) return false;
    ares = SlozitHodnotyAres(subjekt);
    // Compares with adresar as it is now, so the record's values must be set before Zaslat.
    rozdily = RozdilyHodnot(adresar, ares);
    return true;
}

void DotazAres::ZobrazitOdpoved() const
{
    // Nothing is shown when the last request returned an empty body, or when no request was made.
    if (!maOdpoved()) return;
    dialogy().informace(web.NavratovaHodnota, QString::fromUtf8(kTitulAplikace));
}
