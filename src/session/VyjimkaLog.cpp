/*
 * Appends events to exceptlog.xml in the XML folder. Each call reads the whole existing log,
 * rebuilds it with a streaming reader and writer that place the new udalost element just before
 * the root's end tag, and replaces the file through QSaveFile. Every failure throws TichePreruseni
 * rather than returning. ZapsatUdalostDoLogu writes through the log set by nastavVyjimkaLog, or
 * else through one built from the program's folders.
 */
#include "VyjimkaLog.h"

#include "Slozky.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cctype>

namespace {

// Not owned: the object passed to nastavVyjimkaLog must outlive every later ZapsatUdalostDoLogu
// call, or be cleared with nullptr first.
const VyjimkaLog* g_log = nullptr;

const QString kSoubor = QStringLiteral("exceptlog.xml");

// Characters XML 1.0 cannot carry (control characters, unpaired surrogates)
// would make the log unreadable for every later event; they become U+FFFD.
QString bezNeplatnychZnaku(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is a valid pair and is copied as both units; a
        // lone surrogate of either kind falls through and is replaced below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        // These are the XML 1.0 character ranges within one UTF-16 unit. For example, U+0001 or
        // U+FFFE becomes U+FFFD, while tab, line feed and carriage return stay.
        const bool platny = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
        out += platny ? c : QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QString obsahUdalosti(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("]]>"), QStringLiteral("A"));
    return bezNeplatnychZnaku(t);
}

void zapsatPrvek(QXmlStreamWriter& w, const rInfoVyjimkaLog& u, const QString& verze, const QString& cisloSvazku)
{
    // The writer has no auto-formatting, so the two spaces and the trailing line feed keep each
    // event on its own indented line.
    w.writeCharacters(QStringLiteral("  "));
    w.writeStartElement(QStringLiteral("udalost"));
    w.writeAttribute(QStringLiteral("timestamp"), CasUdalosti(QDateTime::currentDateTime()));
    w.writeAttribute(QStringLiteral("hdnumber"), cisloSvazku);
    w.writeAttribute(QStringLiteral("verze_aplikace"), verze);
    w.writeAttribute(QStringLiteral("form_name"), bezNeplatnychZnaku(u.actFormName));
    w.writeAttribute(QStringLiteral("form_caption"), bezNeplatnychZnaku(u.actFormCaption));
    w.writeCDATA(obsahUdalosti(u.ChybovaZprava));
    w.writeEndElement();
    w.writeCharacters(QStringLiteral("\n"));
}

// The existing log (when there is one) with the new event appended as the last
// child of its root element, or a new log holding just the event. Throws
// TichePreruseni when the existing text is not well-formed.
QByteArray pripojit(const QByteArray* puvodni, const rInfoVyjimkaLog& u, const QString& verze, const QString& svazek)
{
    // The declaration is written by hand and the buffer is opened in Append mode so that it stays
    // first; for this reason the old log's StartDocument token is skipped below.
    QByteArray vystup("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    QBuffer buf(&vystup);
    buf.open(QIODevice::WriteOnly | QIODevice::Append);
    QXmlStreamWriter w(&buf);

    if (!puvodni) {
        w.writeStartElement(QStringLiteral("root"));
        w.writeCharacters(QStringLiteral("\n"));
        zapsatPrvek(w, u, verze, svazek);
        w.writeEndElement();
    } else {
        QXmlStreamReader r(*puvodni);
        int hloubka = 0;
        bool pripojeno = false;
        while (!r.atEnd()) {
            const auto druh = r.readNext();
            if (r.hasError()) break;
            if (druh == QXmlStreamReader::StartDocument || druh == QXmlStreamReader::EndDocument) continue;
            if (druh == QXmlStreamReader::StartElement) ++hloubka;
            // hloubka counts open elements. The end tag that brings it back to zero is the root's,
            // and the new event is written before that tag is copied, which makes it the root's
            // last child.
            if (druh == QXmlStreamReader::EndElement && --hloubka == 0) {
                zapsatPrvek(w, u, verze, svazek);
                pripojeno = true;
            }
            // Every other token, including the old events and any comments, is copied unchanged.
            w.writeCurrentToken(r);
        }
        // On a parse error the half-built output is dropped, so a damaged log is never
        // overwritten.
        if (r.hasError()) throw TichePreruseni("exceptlog.xml je poškozen: " + r.errorString().toStdString());
        if (!pripojeno) throw TichePreruseni("exceptlog.xml nemá kořenový prvek");
    }
    w.writeEndDocument();
    buf.write("\n");
    if (w.hasError()) throw TichePreruseni("zápis XML selhal");
    return vystup;
}

} // namespace

VyjimkaLog::VyjimkaLog(QString slozkaXml, QString verze, QString souborMachineId)
    : m_slozka(std::move(slozkaXml)), m_verze(std::move(verze)), m_machineId(std::move(souborMachineId))
{
    // An empty folder stays empty, so soubor() names exceptlog.xml in the current directory and
    // the folder created below is ".".
    if (!m_slozka.isEmpty() && !m_slozka.endsWith(u'/')) m_slozka += u'/';
}

VyjimkaLog VyjimkaLog::zProgramu() { return VyjimkaLog(Slozky::zProgramu().xml()); }

QString VyjimkaLog::soubor() const { return m_slozka + kSoubor; }

void VyjimkaLog::zapsat(const rInfoVyjimkaLog& udalost) const
{
    const QString cesta = soubor();

    // 1. The existing log, or none.
    QByteArray puvodni;
    const QFileInfo info(cesta);
    const bool existuje = info.exists();
    if (existuje) {
        QFile f(cesta);
        if (!f.open(QIODevice::ReadOnly)) throw TichePreruseni("exceptlog.xml nelze číst");
        puvodni = f.readAll();
        if (f.error() != QFileDevice::NoError) throw TichePreruseni("exceptlog.xml nelze číst");
        // A read-only log stops the event here, before anything is written.
        if (!info.isWritable()) throw TichePreruseni("exceptlog.xml je jen pro čtení");
    }

    // 2. The document with the new event.
    const QByteArray novy = pripojit(existuje ? &puvodni : nullptr, udalost, m_verze, CisloSvazku(m_machineId));

    // 3. The folder, then the file: written beside the old one and renamed
    // over it, so a failed write leaves the old log whole (and a folder that
    // cannot be written to stops the event even when the file itself could be).
    if (!QDir().mkpath(m_slozka.isEmpty() ? QStringLiteral(".") : m_slozka))
        throw TichePreruseni("složku XML nelze vytvořit");
    QSaveFile f(cesta);
    if (!f.open(QIODevice::WriteOnly)) throw TichePreruseni("exceptlog.xml nelze zapsat");
    // A short write or a failed commit leaves the old log in place, because QSaveFile replaces the
    // target only on commit.
    if (f.write(novy) != novy.size() || !f.commit()) throw TichePreruseni("exceptlog.xml nelze zapsat");
}

void VyjimkaLog::zapsat(const QString& text, const QString& formName, const QString& formCaption) const
{
    // The fourth member is set to false for events given as plain text.
    zapsat(rInfoVyjimkaLog{formName, formCaption, text, false});
}

void ZapsatUdalostDoLogu(const rInfoVyjimkaLog& udalost)
{
    // A registered log wins. Without one, each event rebuilds the folders through
    // Slozky::zProgramu, whose user-folder preparation runs only on its first call.
    if (g_log) {
        g_log->zapsat(udalost);
        return;
    }
    VyjimkaLog::zProgramu().zapsat(udalost);
}

void ZapsatUdalostDoLogu(const QString& text, const QString& formName, const QString& formCaption)
{
    ZapsatUdalostDoLogu(rInfoVyjimkaLog{formName, formCaption, text, false});
}

void nastavVyjimkaLog(const VyjimkaLog* log) { g_log = log; }

QString CisloSvazku(const QString& souborMachineId)
{
    // Only the first 64 bytes are read, and the first eight must be hex digits: "3f2a9c01…" gives
    // "3F2A-9C01", while a missing, short or non-hex file gives 0000-0000.
    const QString nic = QStringLiteral("0000-0000");
    QFile f(souborMachineId);
    if (!f.open(QIODevice::ReadOnly)) return nic;
    const QString id = QString::fromLatin1(f.read(64)).trimmed();
    if (id.size() < 8) return nic;
    for (int i = 0; i < 8; ++i)
        if (!isxdigit(static_cast<unsigned char>(id.at(i).toLatin1()))) return nic;
    const QString hex = id.left(8).toUpper();
    return hex.left(4) + u'-' + hex.mid(4);
}

// The day, month, hour, minute and second take two digits each and the year takes four, on a
// 24-hour clock in the time zone of the value passed.
QString CasUdalosti(const QDateTime& cas) { return cas.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }
