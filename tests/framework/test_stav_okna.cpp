// Window state files beside the program: written, read back, and the exact
// keys other tools and older installations see.

#include "TestDb.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "framework/StavOkna.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Reads a whole file as UTF-8, or gives an empty string if it cannot be opened, so the key checks
// below fail instead of aborting the test.
QString obsah(const QString& cesta)
{
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(StavOkna, GeometryRoundTripPerWindow)
{
    QTemporaryDir dir;
    const QString slozka = dir.path() + u'/';

    // A window with no saved entry comes back with Nalezeno false but with its Name already filled
    // in.
    const TInfoIniForm nic = NacistGeometrii(slozka, "TFoCisSklady");
    EXPECT_FALSE(nic.Nalezeno);
    EXPECT_EQ(nic.Name, QStringLiteral("TFoCisSklady"));

    // The values go in the order name, top, left, width, height, maxwin, as the reads below
    // confirm. Both windows share one file, each in its own section.
    ZapsatGeometrii(slozka, {"TFoCisSklady", 10, -20, 800, 600, true, false});
    ZapsatGeometrii(slozka, {"TFoCisZbozi", 1, 2, 3, 4, false, false});
    const TInfoIniForm a = NacistGeometrii(slozka, "TFoCisSklady");
    EXPECT_TRUE(a.Nalezeno);
    EXPECT_EQ(a.top, 10);
    EXPECT_EQ(a.left, -20);
    EXPECT_EQ(a.width, 800);
    EXPECT_EQ(a.height, 600);
    EXPECT_TRUE(a.maxwin);
    // Passing the folder without a trailing separator must find the same file as the path that has
    // one.
    const TInfoIniForm b = NacistGeometrii(dir.path(), "TFoCisZbozi");   // with or without the separator
    EXPECT_TRUE(b.Nalezeno);
    EXPECT_EQ(b.height, 4);
    EXPECT_FALSE(b.maxwin);

    // The raw text is checked so that the key names and the 1/0 spelling of flags stay what other
    // readers of formsize.ini expect. maxwin is stored under InitMax.
    const QString text = obsah(slozka + "formsize.ini");
    for (const char* radek : {"[TFoCisSklady]", "Nalezeno=1", "Top=10", "Left=-20", "Width=800", "Height=600",
                              "InitMax=1", "[TFoCisZbozi]", "InitMax=0"})
        EXPECT_TRUE(text.contains(QLatin1String(radek))) << radek;
}

TEST(StavOkna, LastSelectAndItsQuickFilter)
{
    QTemporaryDir dir;
    const QString slozka = dir.path() + u'/';
    EXPECT_EQ(NacistUlozenyFiltr(slozka, "TFoCisSklady"), QString());

    ZaznamDialogu dialogy;
    rSQL_Dataset s;
    s.SQLSelectZaklad = "SELECT * FROM VIEW_C_SKLADY";
    s.OrderByDefault = "ORDER BY ID";
    s.FastSQLWhere = " (NOT (NAZEV_SKLAD = 'O''Brien'))";
    s.AddingSQLWhere = "ID > 0";
    s.AddingSQLWhere2 = "ID < 100";
    s.SmerDolu = true;
    // SlozitSelect first assembles the full statement from the parts. ZapsatPosledniSelect then
    // stores both that statement and each part.
    SlozitSelect(s);
    ZapsatPosledniSelect(slozka, "TFoCisSklady", s);

    const IniSoubor ini(slozka + "lastsql.ini");
    // The quick filter keeps its leading space, hence the double space after WHERE. The two added
    // conditions follow, joined by AND, and SmerDolu puts DESC after the ORDER BY.
    EXPECT_EQ(ini.text("TFoCisSklady", "SqlVyraz"),
              "SELECT * FROM VIEW_C_SKLADY WHERE  (NOT (NAZEV_SKLAD = 'O''Brien')) AND ID > 0 AND ID < 100 ORDER BY ID DESC");
    EXPECT_EQ(ini.text("TFoCisSklady", "FastSQLWhere"), s.FastSQLWhere);
    EXPECT_EQ(ini.text("TFoCisSklady", "AddingSQLWhere"), "ID > 0");
    EXPECT_EQ(ini.text("TFoCisSklady", "AddingSQLWhere2"), "ID < 100");
    // The order clause is stored without its direction, which is kept on its own in
    // OrderBySmerRazeni.
    EXPECT_EQ(ini.text("TFoCisSklady", "OrderByCurrent"), "ORDER BY ID");
    EXPECT_EQ(ini.text("TFoCisSklady", "OrderBySmerRazeni"), "DESC");
    EXPECT_EQ(NacistUlozenyFiltr(slozka, "TFoCisSklady"), s.FastSQLWhere);
    // A window that never stored a select reads back an empty filter.
    EXPECT_EQ(NacistUlozenyFiltr(slozka, "TFoCisZbozi"), QString());

    // A list closed without a filter reopens without one.
    s.FastSQLWhere = "   ";
    // A filter made only of spaces counts as none and reads back empty.
    ZapsatPosledniSelect(slozka, "TFoCisSklady", s);
    EXPECT_EQ(NacistUlozenyFiltr(slozka, "TFoCisSklady"), QString());
}

TEST(StavOkna, PositionWithItsDefaults)
{
    QTemporaryDir dir;
    const QString slozka = dir.path() + u'/';
    // Without a stored entry, the record identifier defaults to "-1" and the column to 0.
    EXPECT_EQ(NacistPozici(slozka, "TFoCisSklady"), std::make_pair(QStringLiteral("-1"), 0));
    ZapsatPozici(slozka, "TFoCisSklady", "42", 3);
    ZapsatPozici(slozka, "TFoCisZbozi", "-1", 0);
    EXPECT_EQ(NacistPozici(slozka, "TFoCisSklady"), std::make_pair(QStringLiteral("42"), 3));
    // The window name is matched regardless of letter case.
    EXPECT_EQ(NacistPozici(slozka, "tfocissklady"), std::make_pair(QStringLiteral("42"), 3));
    EXPECT_EQ(NacistPozici(slozka, "TFoCisZbozi"), std::make_pair(QStringLiteral("-1"), 0));
    const QString text = obsah(slozka + "mistni2.ini");
    EXPECT_TRUE(text.contains("Identifikator=42"));
    EXPECT_TRUE(text.contains("Sloupec=3"));
}

} // namespace

TEST(NaObrazovku, AWindowOffTheScreensComesBackOntoOne)
{
    // A 1366×740 main screen with a 1920×1050 screen to its right, starting at x = 1366.
    const QRect hlavni(0, 0, 1366, 740), druha(1366, 0, 1920, 1050);
    struct Pripad {
        const char* popis;
        QRect okno;
        QList<QRect> obrazovky;
        QRect vysledek;
    };
    // Worked cases on the main screen: centring 800×600 gives ((1366−800)/2, (740−600)/2) = (283,
    // 70), and 600×400 gives (383, 170). A window at (1000, 600) reaching to (1600, 1000) moves to
    // 1366−600 = 766 and 740−400 = 340. A window larger than the screen becomes the screen itself.
    const Pripad pripady[] = {
        {"on the screen, it stays", {100, 80, 600, 400}, {hlavni}, {100, 80, 600, 400}},
        {"on the second screen, it stays", {1500, 100, 800, 600}, {hlavni, druha}, {1500, 100, 800, 600}},
        {"the second screen is gone: centred on the first", {1500, 100, 800, 600}, {hlavni}, {283, 70, 800, 600}},
        {"far off: centred", {-3000, -2000, 600, 400}, {hlavni}, {383, 170, 600, 400}},
        {"title bar above the screen: centred", {100, -300, 600, 400}, {hlavni}, {383, 170, 600, 400}},
        {"sticking out right and down: pushed in", {1000, 600, 600, 400}, {hlavni}, {766, 340, 600, 400}},
        {"larger than the screen: shrunk", {10, 10, 1920, 1080}, {hlavni}, {0, 0, 1366, 740}},
        {"no screen known: unchanged", {-50, -50, 600, 400}, {}, {-50, -50, 600, 400}},
    };
    for (const Pripad& p : pripady) EXPECT_EQ(NaObrazovku(p.okno, p.obrazovky), p.vysledek) << p.popis;
}

TEST(VystredenaGeometrie, CentredAndNeverLargerThanTheWorkArea)
{
    const QRect plocha(0, 30, 1280, 738);
    // x = (1280−800)/2 = 240 and y = 30 + (738−600)/2 = 99, so the work area's own top offset is
    // added.
    EXPECT_EQ(VystredenaGeometrie(800, 600, plocha), QRect(240, 99, 800, 600));
    // Both dimensions are too large, so the result is the whole work area.
    EXPECT_EQ(VystredenaGeometrie(1920, 1200, plocha), plocha);
    // Only the width is cut, to 1280. The height keeps 500 and is centred at 30 + (738−500)/2 =
    // 149.
    EXPECT_EQ(VystredenaGeometrie(1920, 500, plocha), QRect(0, 149, 1280, 500));
}
