// Label sheets: 10,000 simple labels (three text lines and an EAN-13) on
// 3 × 7 A4 sheets, written to PDF by the report engine and, for the same labels
// from a CSV merge, by glabels-3-batch. Prints both times and their ratio.
//
//   bench_stitky [labels] [work folder]

#include "reports/engine/CarovyKod.h"
#include "reports/engine/Sestava.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Stitek {
    QString radek1, radek2, radek3, ean;
};

QVector<Stitek> stitky(int pocet)
{
    QVector<Stitek> out;
    out.reserve(pocet);
    const char* odrudy[] = {"Rulandské šedé", "Ryzlink vlašský", "Frankovka", "Müller-Thurgau", "Svatovavřinecké"};
    for (int i = 0; i < pocet; ++i) {
        Stitek s;
        s.radek1 = QStringLiteral("%1 2021 č. %2").arg(QString::fromUtf8(odrudy[i % 5])).arg(i + 1);
        s.radek2 = QStringLiteral("pozdní sběr, suché, 0,75 l");
        s.radek3 = QStringLiteral("Vinařství U Sklepa, Mikulov");
        s.ean = QStringLiteral("859400%1").arg(i, 6, 10, QChar(u'0'));   // 12 digits: the check digit is added
        out << s;
    }
    return out;
}

const char* sablona = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report name="Štítky">
  <Page size="A4" margins="0" columns="3">
    <Band type="MasterData" name="Stitek" dataset="Vazenak" height="42.3">
      <Text x="3" y="2" width="64" height="6" font="DejaVu Sans" size="10" bold="true">[Vazenak."TEXT1"]</Text>
      <Text x="3" y="8" width="64" height="5" font="DejaVu Sans" size="8">[Vazenak."TEXT2"]</Text>
      <Text x="3" y="13" width="64" height="5" font="DejaVu Sans" size="8">[Vazenak."TEXT3"]</Text>
      <Barcode type="EAN13" x="3" y="19" width="38" height="21">[Vazenak."EAN"]</Barcode>
    </Band>
  </Page>
</Report>
)";

// The same sheet and objects for glabels.
const char* dokumentGlabels = R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Korbato" part="3x7" size="A4" description="3 x 7, 70 x 42.3 mm">
    <Meta category="label"/>
    <Label-rectangle id="0" width="70mm" height="42.3mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="1mm"/>
      <Layout nx="3" ny="7" x0="0mm" y0="0mm" dx="70mm" dy="42.3mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="3mm" y="2mm" w="64mm" h="6mm" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="10" font_weight="Bold" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="TEXT1"/></Span>
    </Object-text>
    <Object-text x="3mm" y="8mm" w="64mm" h="5mm" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="8" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="TEXT2"/></Span>
    </Object-text>
    <Object-text x="3mm" y="13mm" w="64mm" h="5mm" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="8" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="TEXT3"/></Span>
    </Object-text>
    <Object-barcode x="3mm" y="19mm" w="38mm" h="21mm" backend="gnu-barcode" style="EAN-13" text="True" checksum="True" color="0x000000ff" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" field="EAN"/>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="stitky.csv"/>
</Glabels-document>
)";

QString csvPole(const QString& t)
{
    return u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

int stranPdf(const QString& cesta)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {cesta});
    if (!p.waitForFinished(60000)) return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool zapsat(const QString& cesta, const QByteArray& obsah)
{
    QFile f(cesta);
    return f.open(QIODevice::WriteOnly) && f.write(obsah) == obsah.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int pocet = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir docasna;
    const QString slozka = argc > 2 ? QString::fromLocal8Bit(argv[2]) : docasna.path();
    QDir().mkpath(slozka);
    const QVector<Stitek> data = stitky(pocet);

    // ---- the report engine ----------------------------------------------------
    const QString nasePdf = QDir(slozka).filePath(QStringLiteral("stitky-sestava.pdf"));
    QElapsedTimer t;
    t.start();
    int naseStrany = 0;
    try {
        sestavy::Sestava s;
        s.nacistZDat(sablona);
        s.pridatZpetneVolani(QStringLiteral("Vazenak"), pocet, [&data](int r, const QString& pole) -> QVariant {
            const Stitek& st = data[r];
            if (pole == u"TEXT1") return st.radek1;
            if (pole == u"TEXT2") return st.radek2;
            if (pole == u"TEXT3") return st.radek3;
            if (pole == u"EAN") return st.ean;
            return {};
        });
        naseStrany = s.exportovatPdf(nasePdf);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "report engine failed: %s\n", e.what());
        return 1;
    }
    const double nase = t.nsecsElapsed() / 1e6;
    std::printf("labels:          %d (3 x 7 on A4)\n", pocet);
    std::printf("report engine:   %10.1f ms  %d pages  %s\n", nase, naseStrany, qPrintable(nasePdf));

    // ---- glabels-3-batch over a CSV merge ---------------------------------------
    const QString glabels = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    if (glabels.isEmpty()) {
        std::printf("glabels-3-batch: not installed (bench_stitky.sh installs it); no ratio\n");
        return 2;
    }
    QByteArray csv = "TEXT1,TEXT2,TEXT3,EAN\n";
    for (const Stitek& s : data)
        csv += QStringList{csvPole(s.radek1), csvPole(s.radek2), csvPole(s.radek3), s.ean}.join(u',').toUtf8() + '\n';
    const QString csvCesta = QDir(slozka).filePath(QStringLiteral("stitky.csv"));
    const QString dokument = QDir(slozka).filePath(QStringLiteral("stitky.glabels"));
    const QString jejichPdf = QDir(slozka).filePath(QStringLiteral("stitky-glabels.pdf"));
    if (!zapsat(csvCesta, csv) || !zapsat(dokument, dokumentGlabels)) {
        std::fprintf(stderr, "cannot write into %s\n", qPrintable(slozka));
        return 1;
    }
    QProcess p;
    p.setWorkingDirectory(slozka);
    p.setProcessChannelMode(QProcess::MergedChannels);
    t.restart();
    p.start(glabels, {QStringLiteral("-i"), csvCesta, QStringLiteral("-o"), jejichPdf, dokument});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "glabels-3-batch failed: %s\n", p.readAll().constData());
        return 1;
    }
    const double jejich = t.nsecsElapsed() / 1e6;
    std::printf("glabels-3-batch: %10.1f ms  %d pages  %s\n", jejich, stranPdf(jejichPdf), qPrintable(jejichPdf));
    std::printf("ratio glabels / report engine: %.2f (above 1: the engine is faster)\n", jejich / nase);
    return 0;
}
