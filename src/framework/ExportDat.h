#pragma once
// Export of a list grid's rows to a CSV, TXT or XML file: the file's bytes in
// Windows-1250 with CR LF line ends.
//
// CSV and TXT: the caption line and one line per record, each value followed
// by the separator, control characters removed, values not quoted.
// XML: <rows>, one <row> per record, one <caption>value</caption> line per
// column.
//
// Characters Windows-1250 cannot hold become "?" in CSV and TXT and numeric
// character references in XML values. An element name is the caption with
// every character that may not stand in an XML name (or that Windows-1250
// cannot hold) replaced by "_", prefixed by "_" when it would not start a
// name, so the file is always well-formed.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

enum class TypExportu { Csv, Txt, Xml };
enum class Oddelovac { Strednik, Tabelator, Pomlcka };

QByteArray Exportovat(TypExportu typ, Oddelovac oddelovac, const QStringList& titulky,
                      const QVector<QStringList>& radky, int* pocet = nullptr);

// "Celkem exportováno %d záznamů"
QString TextExportu(int pocet);

// The element name a caption gives in the XML export.
QString XmlZnacka(const QString& titulek);
