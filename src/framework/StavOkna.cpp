/*
 * Reads and writes what each window keeps between sessions in three INI files in the program
 * folder, one section per window, keyed by the window's name, and fits window rectangles onto the
 * screens. Each function opens its file afresh through soubor, so nothing is held between calls.
 * NaObrazovku keeps a window on the screen its title bar lies on, else falls back to
 * VystredenaGeometrie on the first screen; VelikostNaPlose caps a size by VolnaPlocha.
 */
#include "StavOkna.h"

#include "session/IniSoubor.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {

IniSoubor soubor(const QString& slozka, const char* jmeno)
{
    return IniSoubor(QDir(slozka).filePath(QLatin1String(jmeno)));
}

} // namespace

TInfoIniForm NacistGeometrii(const QString& slozkaProgramu, const QString& okno)
{
    const IniSoubor ini = soubor(slozkaProgramu, "formsize.ini");
    TInfoIniForm info;
    info.Name = okno;
    // Nalezeno defaults to false, so a window with no stored section reads as not found and its
    // numbers are not from a save.
    info.Nalezeno = ini.logicka(okno, QStringLiteral("Nalezeno"), false);
    info.top = ini.cislo(okno, QStringLiteral("Top"));
    info.left = ini.cislo(okno, QStringLiteral("Left"));
    info.width = ini.cislo(okno, QStringLiteral("Width"));
    info.height = ini.cislo(okno, QStringLiteral("Height"));
    info.maxwin = ini.logicka(okno, QStringLiteral("InitMax"), false);
    return info;
}

void ZapsatGeometrii(const QString& slozkaProgramu, const TInfoIniForm& info)
{
    IniSoubor ini = soubor(slozkaProgramu, "formsize.ini");
    // Nalezeno is always written true, so the next NacistGeometrii can tell a saved window from
    // one never saved.
    ini.zapsatLogickou(info.Name, QStringLiteral("Nalezeno"), true);
    ini.zapsatCislo(info.Name, QStringLiteral("Top"), info.top);
    ini.zapsatCislo(info.Name, QStringLiteral("Left"), info.left);
    ini.zapsatCislo(info.Name, QStringLiteral("Width"), info.width);
    ini.zapsatCislo(info.Name, QStringLiteral("Height"), info.height);
    ini.zapsatLogickou(info.Name, QStringLiteral("InitMax"), info.maxwin);
}

QRect NaObrazovku(const QRect& okno, const QList<QRect>& obrazovky)
{
    // An empty screen list or an invalid rectangle (zero or negative size) comes back unchanged.
    if (obrazovky.isEmpty() || !okno.isValid()) return okno;
    // The test point stands for the title bar: the middle of the top edge, 8 pixels down; a window
    // at (100,50) and 800 wide tests (499,58).
    const QPoint titulek(okno.center().x(), okno.top() + 8);
    for (const QRect& o : obrazovky) {
        if (!o.contains(titulek)) continue;
        // The size is clamped to the screen first, so the moves below can always bring the whole
        // rectangle inside.
        QRect r(okno.topLeft(), okno.size().boundedTo(o.size()));
        // Example: on a screen spanning x 0..1919, a window 800 wide at x 1500 has right 2299, so
        // it moves to right 1919 and left 1120.
        if (r.right() > o.right()) r.moveRight(o.right());
        if (r.bottom() > o.bottom()) r.moveBottom(o.bottom());
        if (r.left() < o.left()) r.moveLeft(o.left());
        if (r.top() < o.top()) r.moveTop(o.top());
        return r;
    }
    // No screen holds the title-bar point: the window is centred on the first screen at its own
    // size, shrunk to fit.
    return VystredenaGeometrie(okno.width(), okno.height(), obrazovky.first());
}

QRect VolnaPlocha()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // The margins (4 on the sides and bottom, 30 at the top) leave room for the frame and the
    // title bar; without a primary screen, the empty rectangle makes VelikostNaPlose return the
    // request unchanged.
    return s ? s->availableGeometry().adjusted(4, 30, -4, -4) : QRect();
}

QSize VelikostNaPlose(QSize pozadovana)
{
    const QRect plocha = VolnaPlocha();
    return plocha.isEmpty() ? pozadovana : pozadovana.boundedTo(plocha.size());
}

QRect VystredenaGeometrie(int sirka, int vyska, const QRect& obrazovka)
{
    // Example: 2000 x 900 on a 1920 x 1040 area becomes 1920 x 900, then is centred.
    const QSize s = QSize(sirka, vyska).boundedTo(obrazovka.size());
    QRect r(QPoint(0, 0), s);
    r.moveCenter(obrazovka.center());
    return r;
}

void ZapsatPosledniSelect(const QString& slozkaProgramu, const QString& okno, const rSQL_Dataset& s)
{
    IniSoubor ini = soubor(slozkaProgramu, "lastsql.ini");
    // Only the select expression is trimmed; the where and order parts are stored as they are.
    ini.zapsat(okno, QStringLiteral("SqlVyraz"), s.AkeySQL.trimmed());
    ini.zapsat(okno, QStringLiteral("FastSQLWhere"), s.FastSQLWhere);
    ini.zapsat(okno, QStringLiteral("AddingSQLWhere"), s.AddingSQLWhere);
    ini.zapsat(okno, QStringLiteral("AddingSQLWhere2"), s.AddingSQLWhere2);
    ini.zapsat(okno, QStringLiteral("OrderByCurrent"), s.OrderByCurrent);
    ini.zapsat(okno, QStringLiteral("OrderBySmerRazeni"), s.OrderBySmerRazeni);
}

QString NacistUlozenyFiltr(const QString& slozkaProgramu, const QString& okno)
{
    const QString filtr = soubor(slozkaProgramu, "lastsql.ini").text(okno, QStringLiteral("FastSQLWhere"));
    // A filter of only spaces reads as none (a null QString); any other comes back untrimmed.
    return filtr.trimmed().isEmpty() ? QString() : filtr;
}

void ZapsatPozici(const QString& slozkaProgramu, const QString& okno, const QString& identifikator, int sloupec)
{
    IniSoubor ini = soubor(slozkaProgramu, "mistni2.ini");
    ini.zapsat(okno, QStringLiteral("Identifikator"), identifikator);
    ini.zapsatCislo(okno, QStringLiteral("Sloupec"), sloupec);
}

std::pair<QString, int> NacistPozici(const QString& slozkaProgramu, const QString& okno)
{
    const IniSoubor ini = soubor(slozkaProgramu, "mistni2.ini");
    // Missing keys give "-1" for the record, as for a list without an ID column, and column 0.
    return {ini.text(okno, QStringLiteral("Identifikator"), QStringLiteral("-1")),
            ini.cislo(okno, QStringLiteral("Sloupec"), 0)};
}
