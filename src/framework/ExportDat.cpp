#include "ExportDat.h"

#include <QTextCodec>

#include <stdexcept>

namespace {

QTextCodec& codec1250()
{
    static QTextCodec* c = QTextCodec::codecForName("Windows-1250");
    if (!c) throw std::runtime_error("Windows-1250 codec missing");
    return *c;
}

bool vejdeSe(char32_t znak)
{
    if (znak >= 0xD800 && znak <= 0xDFFF) return false;   // a lone surrogate
    return codec1250().canEncode(QString::fromUcs4(&znak, 1));
}

bool jeRidici(char32_t znak) { return znak < 0x20 || (znak >= 0x7F && znak <= 0x9F); }

// The text without control characters; what Windows-1250 cannot hold as "?".
QString textProCsv(const QString& hodnota)
{
    QString out;
    for (char32_t z : hodnota.toUcs4()) {
        if (jeRidici(z)) continue;
        if (vejdeSe(z)) out += QString::fromUcs4(&z, 1);
        else out += u'?';
    }
    return out;
}

QString reference(char32_t z) { return QStringLiteral("&#%1;").arg(uint(z)); }

// An element's text: &, < and > as character references; tabs and line
// breaks as references too (a value stays on its line); other control
// characters, which XML cannot carry, removed; what Windows-1250 cannot hold
// as a numeric reference.
QString textProXml(const QString& hodnota)
{
    QString out;
    for (char32_t z : hodnota.toUcs4()) {
        if (z == u'&' || z == u'<' || z == u'>' || z == u'\t' || z == u'\n' || z == u'\r') {
            out += reference(z);
            continue;
        }
        if (jeRidici(z) || (z >= 0xD800 && z <= 0xDFFF) || z == 0xFFFE || z == 0xFFFF) continue;
        out += vejdeSe(z) ? QString::fromUcs4(&z, 1) : reference(z);
    }
    return out;
}

// XML 1.0 (fifth edition) name characters; ':' is left out so that a
// namespace-aware reader takes the file too.
bool zacatekJmena(char32_t z)
{
    return (z >= u'A' && z <= u'Z') || (z >= u'a' && z <= u'z') || z == u'_' || (z >= 0xC0 && z <= 0xD6) ||
           (z >= 0xD8 && z <= 0xF6) || (z >= 0xF8 && z <= 0x2FF) || (z >= 0x370 && z <= 0x37D) ||
           (z >= 0x37F && z <= 0x1FFF) || (z >= 0x200C && z <= 0x200D) || (z >= 0x2070 && z <= 0x218F) ||
           (z >= 0x2C00 && z <= 0x2FEF) || (z >= 0x3001 && z <= 0xD7FF) || (z >= 0xF900 && z <= 0xFDCF) ||
           (z >= 0xFDF0 && z <= 0xFFFD) || (z >= 0x10000 && z <= 0xEFFFF);
}

bool znakJmena(char32_t z)
{
    return zacatekJmena(z) || z == u'-' || z == u'.' || (z >= u'0' && z <= u'9') || z == 0xB7 ||
           (z >= 0x300 && z <= 0x36F) || (z >= 0x203F && z <= 0x2040);
}

QString oddelovacText(Oddelovac o)
{
    switch (o) {
    case Oddelovac::Strednik: return QStringLiteral(";");
    case Oddelovac::Tabelator: return QStringLiteral("\t");
    case Oddelovac::Pomlcka: return QStringLiteral("-");
    }
    return QStringLiteral(";");
}

} // namespace

QString XmlZnacka(const QString& titulek)
{
    QString out;
    for (char32_t z : titulek.toUcs4()) {
        if (z == u' ') out += u'_';
        else if (znakJmena(z) && vejdeSe(z)) out += QString::fromUcs4(&z, 1);
        else out += u'_';
    }
    if (out.isEmpty() || !zacatekJmena(out.front().unicode())) out.prepend(u'_');
    return out;
}

QByteArray Exportovat(TypExportu typ, Oddelovac oddelovac, const QStringList& titulky,
                      const QVector<QStringList>& radky, int* pocet)
{
    const QString konecRadku = QStringLiteral("\r\n");
    QString text;
    int exportovano = 0;
    if (typ == TypExportu::Xml) {
        QStringList znacky;
        for (const QString& t : titulky) znacky << XmlZnacka(t);
        text += QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>") + konecRadku;
        text += QStringLiteral("<rows>") + konecRadku;
        for (const QStringList& radek : radky) {
            text += QStringLiteral("<row>") + konecRadku;
            for (int i = 0; i < znacky.size(); ++i) {
                const QString& z = znacky.at(i);
                text += u'<' + z + u'>' + textProXml(radek.value(i)) + QStringLiteral("</") + z + u'>' + konecRadku;
            }
            text += QStringLiteral("</row>") + konecRadku;
            ++exportovano;
        }
        text += QStringLiteral("</rows>") + konecRadku;
    } else {
        const QString sep = oddelovacText(oddelovac);
        for (const QString& t : titulky) text += textProCsv(t) + sep;
        text += konecRadku;
        for (const QStringList& radek : radky) {
            for (int i = 0; i < titulky.size(); ++i) text += textProCsv(radek.value(i)) + sep;
            text += konecRadku;
            ++exportovano;
        }
    }
    if (pocet) *pocet = exportovano;
    // Every character left is one Windows-1250 holds.
    return codec1250().fromUnicode(text);
}

QString TextExportu(int pocet) { return QStringLiteral("Celkem exportováno %1 záznamů").arg(pocet); }
