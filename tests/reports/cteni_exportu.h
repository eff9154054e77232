/*
 * Reads exported report files back into one shape, Precteno, so that the same checks can run on
 * XLSX, ODS, ODT, DOCX, HTML and CSV. Each Precteno holds rows of Bunka cells, the whole text and,
 * where the format has them, a page count. For the zip formats, clen runs unzip to pull one member
 * and clenove lists the members. Each member's XML is then walked once with QXmlStreamReader. HTML
 * is read as XML straight from the file, and CSV is decoded and split by hand. Readers report
 * problems through ADD_FAILURE and still return what they read, and radkySTextem then picks rows
 * by cell text for the checks.
 */
#pragma once
// Reading exported report files back: the zip members through unzip, their
// XML through QXmlStreamReader, into rows of cells (a text, and the number a
// spreadsheet cell holds with its format), so that one set of checks serves
// every format.

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QVector>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <optional>

namespace cteni {

// One cell as read back. cislo is set only for numeric cells (untyped or n cells in XLSX; float,
// currency and percentage cells in ODS), so checks test it before comparing. For an ODS date,
// format carries the office:date-value instead.
struct Bunka {
    QString text;
    std::optional<double> cislo;   // a number (or a date's day number) the cell holds
    QString typ;                   // "float", "date", "string"... as the file says
    QString format;                // the number format code (XLSX) or the shown text (ODS)
};
using Radek = QVector<Bunka>;

// The result of one reader. XLSX pads radky so that a row's index follows its sheet row number.
// stran stays -1 for XLSX and CSV, which count no pages. text gets one line per cell, text box or
// paragraph in document order; CSV keeps the whole decoded file instead.
struct Precteno {
    QVector<Radek> radky;
    int stran = -1;                // pages (tables of a text document, pages of HTML)
    QString text;                  // everything as text
};

inline QByteArray clen(const QString& zip, const QString& jmeno)
{
    // unzip -p writes the named member's bytes to standard output. A run still going after 60 s,
    // or a non-zero exit code, records a test failure with unzip's error output and returns an
    // empty array.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, jmeno});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "unzip " << jmeno.toStdString() << " of " << zip.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

inline QStringList clenove(const QString& zip)
{
    // unzip -Z1 prints one member name per line; blank lines are dropped by the split.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

inline void chybaXml(const QXmlStreamReader& r, const char* co)
{
    // Called once after a read loop. QXmlStreamReader reports atEnd() as soon as an error stops
    // it, so this single check reports malformed input with the line where reading stopped.
    if (r.hasError()) ADD_FAILURE() << co << " is not well-formed XML: " << r.errorString().toStdString() << " line " << r.lineNumber();
}

// Column letters of a cell reference ("AB12") as a 0-based index.
inline int sloupecOdkazu(const QString& ref)
{
    // Each letter is a base-26 digit from 1 to 26, and reading stops at the first non-letter. For
    // "AB12", A gives 1 and B gives 1 × 26 + 2 = 28; subtracting 1 yields column 27.
    int c = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter()) break;
        c = c * 26 + (ch.toUpper().unicode() - 'A' + 1);
    }
    return c - 1;
}

inline Precteno xlsx(const QString& soubor)
{
    Precteno out;
    // Shared strings, when the writer used them.
    QStringList sdilene;
    // Shared strings are read only when the archive lists that member. A writer that stores inline
    // strings has none, and asking unzip for a missing member would record a failure.
    if (clenove(soubor).contains(QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader r(clen(soubor, QStringLiteral("xl/sharedStrings.xml")));
        // t collects the text of every t element of one si entry, so a rich-text entry split into
        // runs becomes one string. Each closing si appends it, which keeps the list position equal
        // to the shared-string index.
        QString t;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"si") t.clear();
            else if (r.isStartElement() && r.name() == u"t") t += r.readElementText();
            else if (r.isEndElement() && r.name() == u"si") sdilene << t;
        }
        chybaXml(r, "sharedStrings.xml");
    }
    // Number formats by style index.
    QHash<int, QString> kody;
    // styly[i] is the numFmtId of the i-th xf inside cellXfs, which is the index a cell's s
    // attribute refers to. kody maps only formats declared as numFmt, so a built-in numFmtId finds
    // no code and the cell's format stays empty.
    QVector<int> styly;
    {
        QXmlStreamReader r(clen(soubor, QStringLiteral("xl/styles.xml")));
        // vXf limits the xf elements taken to those inside cellXfs; xf elements of any other list
        // would shift the indices.
        bool vXf = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"numFmt")
                kody.insert(r.attributes().value("numFmtId").toInt(), r.attributes().value("formatCode").toString());
            if (r.isStartElement() && r.name() == u"cellXfs") vXf = true;
            if (r.isEndElement() && r.name() == u"cellXfs") vXf = false;
            if (vXf && r.isStartElement() && r.name() == u"xf") styly << r.attributes().value("numFmtId").toInt();
        }
        chybaXml(r, "styles.xml");
    }
    // Only the first worksheet is read.
    QXmlStreamReader r(clen(soubor, QStringLiteral("xl/worksheets/sheet1.xml")));
    Radek radek;
    int sloupec = -1;
    Bunka b;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"row") {
            // Missing rows are added empty first, so the row numbered r lands at index r - 1.
            // After rows 1 and 3, radky holds row 1, an empty row, then row 3. A row without an r
            // attribute reads 0 and adds nothing.
            const int cislo = r.attributes().value("r").toInt();
            while (out.radky.size() < cislo - 1) out.radky.append(Radek{});
            radek.clear();
        } else if (r.isEndElement() && r.name() == u"row") {
            out.radky.append(radek);
        } else if (r.isStartElement() && r.name() == u"c") {
            // b is reset at each c, so a cell without a v element still ends up in the row with
            // only its type and format.
            b = Bunka{};
            b.typ = r.attributes().value("t").toString();
            sloupec = sloupecOdkazu(r.attributes().value("r").toString());
            const int s = r.attributes().value("s").toInt();
            // An absent s reads 0 and so takes the first xf's format; an index past the list
            // leaves format empty.
            if (s >= 0 && s < styly.size()) b.format = kody.value(styly[s]);
        } else if (r.isStartElement() && r.name() == u"v") {
            const QString v = r.readElementText();
            // A cell typed s stores an index into the shared strings, and an index out of range
            // gives an empty text through QStringList::value. Untyped and n cells are numbers and
            // keep both the parsed value and the written form. Any other type keeps v as text.
            if (b.typ == u"s") b.text = sdilene.value(v.toInt());
            else if (b.typ.isEmpty() || b.typ == u"n") {
                b.cislo = v.toDouble();
                b.text = v;
            } else b.text = v;
        } else if (r.isStartElement() && r.name() == u"t") {
            // Inline strings carry their text in t elements inside the cell, and these are
            // appended to b.text.
            b.text += r.readElementText();
        } else if (r.isEndElement() && r.name() == u"c") {
            while (radek.size() <= sloupec) radek.append(Bunka{});
            radek[sloupec] = b;
            out.text += b.text + u'\n';
        }
    }
    chybaXml(r, "sheet1.xml");
    return out;
}

// The texts of text:p elements inside the current element, lines joined by "\n".
inline QString textOdf(QXmlStreamReader& r)
{
    // konec is the local name of the element the reader stands on. Reading stops at the first end
    // element of that name and leaves the reader on it, so the caller's loop carries on after the
    // cell or paragraph.
    const QString konec = r.name().toString();
    QString t;
    // odstavcu counts the paragraphs seen so far. Each paragraph after the first starts with a
    // newline, so paragraphs "a" and "b" give "a\nb".
    int odstavcu = 0;
    // Text counts inside paragraphs only: a writer may indent its elements.
    int vOdstavci = konec == u"p" ? 1 : 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == konec) break;
        if (r.isStartElement() && r.name() == u"p") {
            if (odstavcu++) t += u'\n';
            ++vOdstavci;
        }
        if (r.isEndElement() && r.name() == u"p") --vOdstavci;
        if (r.isStartElement() && r.name() == u"line-break") t += u'\n';
        // text:s is a run of spaces whose length is text:c. std::max turns an absent or zero count
        // into one space, and text:c="3" adds three.
        if (r.isStartElement() && r.name() == u"s") t += QString(std::max(1, r.attributes().value("text:c").toInt()), u' ');
        if (r.isStartElement() && r.name() == u"tab") t += u'\t';
        if (r.isCharacters() && vOdstavci > 0) t += r.text();
    }
    return t;
}

// ODS and ODT: the rows of every table, the tables counted as pages.
inline Precteno odf(const QString& soubor)
{
    Precteno out;
    // Pages start at 0 rather than -1 because every table met counts as one, whether it is an ODT
    // table or an ODS sheet.
    out.stran = 0;
    QXmlStreamReader r(clen(soubor, QStringLiteral("content.xml")));
    Radek radek;
    while (!r.atEnd()) {
        r.readNext();
        // The namespace check keeps other elements named table out of the count; only one whose
        // namespace URI contains "table" counts.
        if (r.isStartElement() && r.name() == u"table" && r.namespaceUri().contains(u"table")) ++out.stran;
        else if (r.isStartElement() && r.name() == u"table-row") {
            radek.clear();
        } else if (r.isEndElement() && r.name() == u"table-row") {
            out.radky.append(radek);
        } else if (r.isStartElement() && (r.name() == u"table-cell" || r.name() == u"covered-table-cell")) {
            const auto a = r.attributes();
            Bunka b;
            b.typ = a.value("office:value-type").toString();
            // number-columns-repeated stands for a run of equal cells. It is expanded into that
            // many copies, capped at 1000, and an absent or zero value means one copy.
            const int opakovani = std::max(1, a.value("table:number-columns-repeated").toInt());
            if (b.typ == u"float" || b.typ == u"currency" || b.typ == u"percentage") b.cislo = a.value("office:value").toDouble();
            // A date's ISO value goes to format. cislo stays empty for dates, so the shown-text
            // assignment below leaves it in place.
            if (b.typ == u"date") b.format = a.value("office:date-value").toString();
            // textOdf consumes the cell up to its end, so the outer loop never sees the cell's
            // paragraphs and does not add them to out.text a second time.
            b.text = textOdf(r);
            // For a numeric cell, format holds the text shown beside the value; drziCastku
            // compares it with the expected display, for example 189 with "189,00".
            if (b.cislo) b.format = b.text;
            for (int i = 0; i < opakovani && i < 1000; ++i) radek.append(b);
            out.text += b.text + u'\n';
        } else if (r.isStartElement() && r.name() == u"p") {
            // Paragraphs outside tables go into the text only, one line each.
            out.text += textOdf(r) + u'\n';
        }
    }
    chybaXml(r, "content.xml");
    return out;
}

inline Precteno docx(const QString& soubor)
{
    Precteno out;
    out.stran = 0;
    QXmlStreamReader r(clen(soubor, QStringLiteral("word/document.xml")));
    Radek radek;
    Bunka b;
    // vBunce is true between a tc's start and end. Text outside cells goes only to out.text, and a
    // br outside cells is ignored.
    bool vBunce = false;
    while (!r.atEnd()) {
        r.readNext();
        // Every table counts as one page.
        if (r.isStartElement() && r.name() == u"tbl") ++out.stran;
        else if (r.isStartElement() && r.name() == u"tr") radek.clear();
        else if (r.isEndElement() && r.name() == u"tr") out.radky.append(radek);
        else if (r.isStartElement() && r.name() == u"tc") {
            b = Bunka{};
            vBunce = true;
        } else if (r.isEndElement() && r.name() == u"tc") {
            radek.append(b);
            vBunce = false;
        } else if (r.isStartElement() && r.name() == u"br" && vBunce) b.text += u'\n';
        else if (r.isStartElement() && r.name() == u"t") {
            // Runs are appended to the cell with no separator, and each is also added to out.text
            // as its own line; only a br puts a newline inside the cell.
            const QString t = r.readElementText();
            if (vBunce) b.text += t;
            out.text += t + u'\n';
        }
    }
    chybaXml(r, "document.xml");
    return out;
}

// HTML written as XML: the pages (div class "stranka") and each text box as a row.
inline Precteno html(const QString& soubor)
{
    Precteno out;
    out.stran = 0;
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << soubor.toStdString();
        return out;
    }
    // The file is read as XML, so HTML that is not well-formed XML stops the read, and chybaXml
    // reports it.
    QXmlStreamReader r(&f);
    while (!r.atEnd()) {
        r.readNext();
        // Only start elements matter here, and the class attribute is read for each of them.
        if (!r.isStartElement()) continue;
        const QString trida = r.attributes().value("class").toString();
        if (r.name() == u"div" && trida == u"stranka") ++out.stran;
        else if (r.name() == u"div" && trida == u"t") {
            // The box's characters are gathered up to the first closing div, and each br becomes a
            // newline. The whole box then becomes a row of one cell.
            QString t;
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && r.name() == u"div") break;
                if (r.isStartElement() && r.name() == u"br") t += u'\n';
                if (r.isCharacters()) t += r.text();
            }
            out.radky.append(Radek{Bunka{t, std::nullopt, {}, {}}});
            out.text += t + u'\n';
        } else if (r.name() == u"img") {
            // An image becomes a row of its own, with typ "img" and the first 22 characters of its
            // src in format.
            out.radky.append(Radek{Bunka{{}, std::nullopt, QStringLiteral("img"), r.attributes().value("src").left(22).toString()}});
        }
    }
    chybaXml(r, "the HTML file");
    return out;
}

// CSV in Windows-1250, ";" between values, quoted where needed.
inline Precteno csv(const QString& soubor)
{
    Precteno out;
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << soubor.toStdString();
        return out;
    }
    // The whole file is decoded from Windows-1250 at once and kept in text unchanged, quotes and
    // separators included.
    const QString obsah = QTextCodec::codecForName("Windows-1250")->toUnicode(f.readAll());
    out.text = obsah;
    Radek radek;
    QString hodnota;
    // uvozovky is true inside a quoted value. There a ";" or a line end belongs to the value, and
    // a doubled quote stands for one, so "a""b" reads as a"b.
    bool uvozovky = false;
    // Outside quotes, ";" closes a cell, "\r" is skipped so that CRLF and LF give the same rows,
    // and "\n" closes the row.
    for (int i = 0; i < obsah.size(); ++i) {
        const QChar c = obsah[i];
        if (uvozovky) {
            if (c == u'"' && i + 1 < obsah.size() && obsah[i + 1] == u'"') { hodnota += c; ++i; }
            else if (c == u'"') uvozovky = false;
            else hodnota += c;
        } else if (c == u'"') uvozovky = true;
        else if (c == u';') { radek.append(Bunka{hodnota, std::nullopt, {}, {}}); hodnota.clear(); }
        else if (c == u'\r') continue;
        else if (c == u'\n') { out.radky.append(radek); radek.clear(); hodnota.clear(); }
        else hodnota += c;
    }
    return out;
}

// The rows holding a cell that contains the text.
inline QVector<Radek> radkySTextem(const Precteno& p, const QString& text)
{
    // A row is taken once even when several of its cells hold the text. The test is a substring
    // match, so "Celkem" also finds "Celkem k úhradě". Row order is kept.
    QVector<Radek> out;
    for (const Radek& r : p.radky)
        for (const Bunka& b : r)
            if (b.text.contains(text)) {
                out.append(r);
                break;
            }
    return out;
}

} // namespace cteni
