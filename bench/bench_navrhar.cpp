// The visual template designer against the engine it draws with, in the same
// run, over a template of 500 objects (texts with and without fields, lines,
// rectangles, barcodes) on one A4 page:
//   1. the designer's repaint after an object moved by an arrow key (the model
//      change, its undo step and the repaint Qt asks for) against the engine's
//      own paint of that page laid out over one row of data;
//   2. opening the designer on the template until its page is first painted
//      against the engine's load, layout and paint of the page.
// Prints the medians, their ratios and how much of the page a move repaints.
//
//   bench_navrhar [runs]

#include "reports/engine/Malovani.h"
#include "reports/engine/SestavaData.h"
#include "reports/ui/NavrharSablon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sestavy;

namespace {

QByteArray sablona500()
{
    QString o;
    int n = 0;
    for (int r = 0; r < 50 && n < 500; ++r) {
        const double y = 2 + r * 5;
        for (int s = 0; s < 10 && n < 500; ++s, ++n) {
            const double x = s * 19;
            switch (n % 25) {
            case 0:
                o += QStringLiteral("<Line x=\"%1\" y=\"%2\" width=\"18\" height=\"0\" lineWidth=\"0.3\"/>\n").arg(x).arg(y + 4.5);
                break;
            case 1:
            case 2:
                o += QStringLiteral("<Rectangle x=\"%1\" y=\"%2\" width=\"18\" height=\"4.5\" fill=\"#f0f0f0\"/>\n").arg(x).arg(y);
                break;
            case 3:
                o += QStringLiteral("<Barcode type=\"EAN13\" x=\"%1\" y=\"%2\" width=\"18\" height=\"4.5\" text=\"false\">859400%3</Barcode>\n")
                         .arg(x).arg(y).arg(n, 6, 10, QChar(u'0'));
                break;
            default:
                if (n % 2)
                    o += QStringLiteral("<Text x=\"%1\" y=\"%2\" width=\"18\" height=\"4.5\" size=\"7\">Ryzlink %3</Text>\n").arg(x).arg(y).arg(n);
                else
                    o += QStringLiteral("<Text x=\"%1\" y=\"%2\" width=\"18\" height=\"4.5\" size=\"7\" frame=\"bottom\">[B.\"NAZEV\"] %3</Text>\n")
                             .arg(x).arg(y).arg(n);
            }
        }
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report name=\"Pět set\">\n<Page size=\"A4\" margins=\"10\">\n"
                          "<Band type=\"MasterData\" name=\"D\" dataset=\"B\" height=\"255\">\n%1</Band>\n</Page>\n</Report>\n")
        .arg(o)
        .toUtf8();
}

void pridatData(Sestava& s)
{
    s.pridatZpetneVolani(QStringLiteral("B"), 1, [](int, const QString&) { return QVariant(QStringLiteral("Pálava")); });
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Counts the paints of a widget and the area they covered.
class Malby : public QObject {
public:
    int pocet = 0;
    qint64 plocha = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++pocet;
            const QRect r = static_cast<QPaintEvent*>(e)->rect();
            plocha += qint64(r.width()) * r.height();
            if (qEnvironmentVariableIsSet("BENCH_LADIT")) std::printf("paint %d,%d %dx%d\n", r.x(), r.y(), r.width(), r.height());
        }
        return false;
    }
};

void dokudNeni(const std::function<bool()>& podminka)
{
    for (int i = 0; i < 1000 && !podminka(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen on a screen large enough for the window to show the whole page.
    QTemporaryDir slozka;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile f(slozka.filePath(QStringLiteral("obrazovka.json")));
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "Velka", "x": 0, "y": 0, "width": 2560, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toUtf8());
    }
    QApplication app(argc, argv);
    const int behu = argc > 1 ? std::max(3, atoi(argv[1])) : 30;
    const QByteArray xml = sablona500();

    // ---- 1. a move against the engine's paint of the page -----------------------
    Sestava s;
    s.nacistZDat(xml);
    pridatData(s);
    const Vystup v = rozvrhnout(s.data(), *s.data().sablona);
    const int dpi = QApplication::primaryScreen() ? int(QApplication::primaryScreen()->logicalDotsPerInchX()) : 96;
    std::printf("template: %lld objects, laid out %lld on %lld page(s); %d dpi\n",
                qlonglong(s.data().sablona->stranky[0].pasy[0].objekty.size()), qlonglong(v.stranky[0].prvky.size()),
                qlonglong(v.stranky.size()), dpi);
    QImage obraz(QSize(qRound(210 * dpi / 25.4), qRound(297 * dpi / 25.4)), QImage::Format_ARGB32_Premultiplied);
    obraz.setDotsPerMeterX(qRound(dpi / 0.0254));
    obraz.setDotsPerMeterY(qRound(dpi / 0.0254));
    std::vector<double> engine, posun, cela;
    for (int i = 0; i < behu + 2; ++i) {
        QElapsedTimer t;
        t.start();
        obraz.fill(Qt::white);
        QPainter p(&obraz);
        malovatStranku(p, v.stranky[0], dpi / 25.4);
        p.end();
        if (i >= 2) engine.push_back(t.nsecsElapsed() / 1e6);
    }

    NavrharSablon okno(s, [](Sestava&) { return true; });
    okno.show();
    std::printf("designer window %dx%d, its page %dx%d\n", okno.width(), okno.height(), okno.plocha()->width(), okno.plocha()->height());
    PlochaNavrhu* plocha = okno.plocha();
    Malby malby;
    plocha->installEventFilter(&malby);
    dokudNeni([&] { return malby.pocet > 0; });
    // A text with a field near the top left corner, in the part the window shows, picked.
    okno.dokument().nastavitVyber({{0, 0, 10}});
    QApplication::processEvents();
    const qint64 strana = qint64(plocha->width()) * plocha->height();
    qint64 prekresleno = 0;
    for (int i = 0; i < behu + 2; ++i) {
        malby.pocet = 0;
        malby.plocha = 0;
        QElapsedTimer t;
        t.start();
        QKeyEvent k(QEvent::KeyPress, i % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(plocha, &k);
        dokudNeni([&] { return malby.pocet > 0; });
        if (i >= 2) {
            posun.push_back(t.nsecsElapsed() / 1e6);
            prekresleno = std::max(prekresleno, malby.plocha);
        }
    }
    for (int i = 0; i < behu + 2; ++i) {
        QElapsedTimer t;
        t.start();
        plocha->repaint();
        if (i >= 2) cela.push_back(t.nsecsElapsed() / 1e6);
    }
    okno.dokument().historie()->setClean();
    okno.close();

    // ---- 2. open to first paint against load, layout and paint ------------------
    std::vector<double> otevreni, nacteni;
    for (int i = 0; i < behu / 3 + 2; ++i) {
        QElapsedTimer t;
        t.start();
        Sestava e;
        e.nacistZDat(xml);
        pridatData(e);
        const Vystup ve = rozvrhnout(e.data(), *e.data().sablona);
        const QImage ie = obrazStranky(ve.stranky[0], dpi);
        if (i >= 2) nacteni.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        Sestava d;
        d.nacistZDat(xml);
        pridatData(d);
        const double nacteno = t.nsecsElapsed() / 1e6;
        NavrharSablon n(d, [](Sestava&) { return true; });
        const double postaveno = t.nsecsElapsed() / 1e6;
        Malby m;
        n.plocha()->installEventFilter(&m);
        n.show();
        dokudNeni([&] { return m.pocet > 0; });
        if (i >= 2) otevreni.push_back(t.nsecsElapsed() / 1e6);
        if (qEnvironmentVariableIsSet("BENCH_LADIT"))
            std::printf("open: load %.2f, window %.2f, shown and painted %.2f ms\n", nacteno, postaveno, t.nsecsElapsed() / 1e6);
        n.plocha()->removeEventFilter(&m);
        n.close();
    }

    const double e1 = median(engine), d1 = median(posun), c1 = median(cela);
    const double e2 = median(nacteni), d2 = median(otevreni);
    std::printf("engine paint of the page          %8.2f ms\n", e1);
    std::printf("designer: move + repaint          %8.2f ms   ratio %.2f (goal <= 1.2)\n", d1, d1 / e1);
    std::printf("designer: repaint of all it shows %8.2f ms   ratio %.2f\n", c1, c1 / e1);
    std::printf("a move repainted at most          %8.1f %% of the page\n", 100.0 * prekresleno / std::max<qint64>(1, strana));
    std::printf("engine load + layout + paint      %8.2f ms\n", e2);
    std::printf("designer: open to first paint     %8.2f ms   ratio %.2f (goal <= 1.2)\n", d2, d2 / e2);
    return 0;
}
