#pragma once
// Helpers of the engine tests: templates written inline, layout results read
// as texts per page, PDFs read back through pdftotext.

#include "reports/engine/Rozvrzeni.h"
#include "reports/engine/SestavaData.h"

#include "data/MemTable.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace pomoc {

inline QString fixture(const QString& jmeno)
{
    return QStringLiteral(KORBATO_FIXTURES "/sablony/") + jmeno;
}

// A one-page template around the given bands.
inline QByteArray sablona(const QString& pasy, const QString& stranka = QStringLiteral("size=\"A4\""))
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report name=\"Test\">\n<Page %1>\n%2\n</Page>\n</Report>\n")
        .arg(stranka, pasy)
        .toUtf8();
}

// Texts of every page in the order they were placed.
inline QVector<QStringList> textyStranek(const sestavy::Vystup& v)
{
    QVector<QStringList> out;
    for (const auto& s : v.stranky) {
        QStringList t;
        for (const auto& p : s.prvky)
            if (p.objekt->druh == sestavy::DruhObjektu::Text) t << p.text;
        out << t;
    }
    return out;
}

inline sestavy::Vystup rozvrhnout(sestavy::Sestava& s)
{
    return sestavy::rozvrhnout(s.data(), *s.data().sablona);
}

// A memory table of text columns, one row per list.
inline MemTable tabulka(const QStringList& pole, const QVector<QVariantList>& radky)
{
    MemTable t;
    for (const QString& p : pole) t.pridatPole(p, TypPole::Text, 2000);
    t.otevrit();
    for (const auto& r : radky) {
        t.pridat();
        for (int i = 0; i < r.size(); ++i) t.nastavit(i, r[i]);
        t.ulozit();
    }
    return t;
}

// The PDF's text by pdftotext, pages separated by form feeds.
inline QStringList textPdf(const QString& cesta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cesta, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << cesta.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    QStringList stranky = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!stranky.isEmpty() && stranky.last().trimmed().isEmpty()) stranky.removeLast();
    return stranky;
}

} // namespace pomoc
