// Barcodes: EAN-13 data checked with a clear message, symbols painted on a
// page and read back by a barcode reader (zbarimg).

#include "test_engine_pomoc.h"

#include "data/KodEan.h"
#include "reports/engine/Malovani.h"

#include <QTemporaryDir>

using sestavy::ChybaKodu;
using sestavy::ChybaSablony;
using sestavy::Sestava;

namespace {

TEST(CarovyKod, Ean13DataIsCheckedBeforeItIsDrawn)
{
    const struct { const char* data; const char* chyba; } pripady[] = {
        {"8594001234561", nullptr},
        {"859400123456", nullptr},   // twelve digits: the check digit is added
        {"8594001234568", "má chybnou kontrolní číslici 8, správná je 1"},
        {"4006381333932", "má chybnou kontrolní číslici 2, správná je 1"},
        {"85940012345", "má 11 číslic, potřebuje 12 nebo 13"},
        {"85940O1234567", "smí obsahovat jen číslice"},
    };
    for (const auto& p : pripady) {
        const auto chyba = ChybaEan13(QString::fromLatin1(p.data), true);
        if (!p.chyba) {
            EXPECT_EQ(chyba, std::nullopt) << p.data;
            EXPECT_NO_THROW(sestavy::vytvoritKod(sestavy::TypKodu::Ean13, p.data, true)) << p.data;
            continue;
        }
        ASSERT_TRUE(chyba) << p.data;
        EXPECT_TRUE(chyba->contains(QString::fromUtf8(p.chyba))) << chyba->toStdString();
        EXPECT_TRUE(chyba->contains(QString::fromLatin1(p.data))) << chyba->toStdString();
        EXPECT_THROW(sestavy::vytvoritKod(sestavy::TypKodu::Ean13, p.data, true), ChybaKodu);
    }
}

TEST(CarovyKod, AWrongCheckDigitInTheDataStopsTheReportNamingTheObject)
{
    Sestava s;
    s.pridatTabulku("Vazenak", pomoc::tabulka({"EAN_13"}, {{"8594001234561"}, {"8594001234568"}}));
    s.nacistZDat(pomoc::sablona("<Band type=\"MasterData\" name=\"Stitek\" dataset=\"Vazenak\" height=\"30\">\n"
                                "<Barcode name=\"Ean\" x=\"0\" y=\"0\" width=\"40\" height=\"25\">[Vazenak.\"EAN_13\"]</Barcode></Band>"));
    try {
        s.exportovatPdf("/dev/null");
        FAIL();
    } catch (const ChybaSablony& e) {
        EXPECT_TRUE(e.zprava().contains("Řádek 5: objekt „Ean“ v pásu „Stitek“")) << e.zprava().toStdString();
        EXPECT_TRUE(e.zprava().contains("správná je 1")) << e.zprava().toStdString();
    }
}

// Paints the page at 300 dpi and reads every symbol on it.
QStringList precist(const sestavy::StrankaVystupu& stranka)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("kody.png");
    EXPECT_TRUE(sestavy::obrazStranky(stranka, 300).save(png));
    QProcess p;
    p.start("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", "-Sean13.enable", "-Scode128.enable", png});
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "zbarimg is missing (scripts/install-deps installs zbar-tools)";
        return {};
    }
    p.waitForFinished(60000);
    QStringList radky = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    radky.sort();
    return radky;
}

TEST(CarovyKod, PaintedSymbolsReadBackAsTheirData)
{
    const QString platba = QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:1567.00*CC:CZK*X-VS:24001*MSG:Víno Žďár");
    Sestava s;
    s.pridatTabulku("T", pomoc::tabulka({"EAN", "QR"}, {{"859400123456", platba}}));
    s.nacistZDat(pomoc::sablona(
        "<Band type=\"MasterData\" name=\"D\" dataset=\"T\" height=\"120\">"
        "<Barcode name=\"Ean\" x=\"0\" y=\"0\" width=\"50\" height=\"30\">[T.\"EAN\"]</Barcode>"
        "<Barcode name=\"Qr\" type=\"QR\" x=\"60\" y=\"0\" width=\"40\" height=\"40\">[T.\"QR\"]</Barcode>"
        "<Barcode name=\"Gs\" type=\"GS1-128\" x=\"0\" y=\"50\" width=\"120\" height=\"25\">(01)08594001234561(10)A12</Barcode>"
        "</Band>"));
    const auto v = pomoc::rozvrhnout(s);
    ASSERT_EQ(v.stranky.size(), 1);
    const QStringList precteno = precist(v.stranky[0]);
    QStringList ocekavano = {"8594001234561", platba, "010859400123456110A12"};
    ocekavano.sort();
    EXPECT_EQ(precteno, ocekavano);
}

// GS1 data a scanner in the supply chain would refuse is not printed: the
// message names the data and says in Czech what is wrong with it.
TEST(CarovyKod, GS1DataBreakingTheStandardIsRefused)
{
    const struct {
        const char* data;
        const char* duvod;
    } pripady[] = {
        {"08594001234567", nullptr},                                     // no application identifiers
        {"(01)08594001234562(10)A12", "AI (01) má chybnou kontrolní číslici 2, správná je 1"},
        {"(01)08594001234561(10)L 21", "AI (10) obsahuje nepovolený znak „ “"},
        {"(01)08594001234561(10)Šarže", "kód GS1 nesmí obsahovat písmena s diakritikou"},
        {"(01)0859400123456(10)A12", "AI (01) má chybnou délku"},
        {"(01)085940012345A1(10)A12", "AI (01) smí obsahovat jen číslice, ne „A“"},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.data);
        const QString data = QString::fromUtf8(c.data);
        try {
            sestavy::vytvoritKod(sestavy::TypKodu::Gs1_128, data, true);
            ADD_FAILURE() << "the code was made";
        } catch (const ChybaKodu& e) {
            EXPECT_TRUE(e.zprava().contains(QStringLiteral("„%1“").arg(data))) << e.zprava().toStdString();
            if (c.duvod) EXPECT_TRUE(e.zprava().contains(QString::fromUtf8(c.duvod))) << e.zprava().toStdString();
        }
    }
    // The same data with the right check digit and a batch of allowed marks is a code.
    EXPECT_NO_THROW(sestavy::vytvoritKod(sestavy::TypKodu::Gs1_128, "(01)08594001234561(10)L21-RR/04.B", true));
}

} // namespace

namespace {

// The lowest point of everything placed: bars and the texts' baselines.
double spodek(const sestavy::UmisteniKodu& u)
{
    double s = 0;
    for (const QRectF& b : u.pruhy) s = std::max(s, b.bottom());
    for (const auto& t : u.texty) s = std::max(s, t.y);
    return s;
}

// A long GS1-128 code in a low strip of a label keeps its digits readable:
// the text keeps the height the code's width gives it and the bars give up
// height instead; everything stays in the rectangle. A code drawn at its own
// proportions is placed as before.
TEST(CarovyKod, LowLinearCodeKeepsItsTextReadable)
{
    const auto gs1 = sestavy::vytvoritKod(sestavy::TypKodu::Gs1_128, "(01)08594001234561(10)L21-RR-04", true);
    const auto ean = sestavy::vytvoritKod(sestavy::TypKodu::Ean13, "8594001234561", true);
    const struct {
        const char* popis;
        std::shared_ptr<const sestavy::SymbolKodu> kod;
        QRectF mm;
        double textAlespon;   // mm
    } pripady[] = {
        {"GS1-128 67 × 7.8 mm", gs1, QRectF(3, 33.8, 67, 7.8), 1.6},
        {"GS1-128 57 × 14.5 mm", gs1, QRectF(39, 44, 57, 14.5), 1.5},
        {"EAN-13 31 × 23.6 mm", ean, QRectF(71, 17.4, 31, 23.6), 2.6},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.popis);
        const sestavy::UmisteniKodu u = sestavy::umistitKod(*c.kod, c.mm);
        ASSERT_FALSE(u.texty.isEmpty());
        for (const auto& t : u.texty) {
            EXPECT_GE(t.vyska, c.textAlespon) << t.text.toStdString();
            // Never taller than the width allows.
            EXPECT_LE(t.vyska, c.kod->texty[0].velikost * c.mm.width() / c.kod->sirka + 1e-9);
        }
        for (const QRectF& b : u.pruhy) EXPECT_TRUE(c.mm.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(b));
        EXPECT_NEAR(spodek(u), c.mm.bottom(), 0.5);
        EXPECT_LE(spodek(u), c.mm.bottom() + 1e-9);
        // The bars keep most of the height.
        double vyskaPruhu = 0;
        for (const QRectF& b : u.pruhy) vyskaPruhu = std::max(vyskaPruhu, b.height());
        EXPECT_GE(vyskaPruhu, 0.6 * c.mm.height());
    }
}

} // namespace
