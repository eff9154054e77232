/*
 * Maps a window's object name to a help page through a fixed table, then turns that page into a
 * path inside a given help folder. StrankaNapovedy only reads the table. CestaNapovedy calls it,
 * checks on disk that the page's file exists, and falls back first to the start page and then to
 * an empty text. Nothing is shared between calls apart from the constant table.
 */
#include "Napoveda.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One row of the table: both members point to string literals, so every row lives for the whole
// run.
struct StrankaOkna {
    const char* okno;
    const char* stranka;
};

// Searched from the top, and the first matching row wins. Several windows may share one page, and
// a page may carry an anchor after '#' that picks a place within it. Windows not listed get the
// start page.
const StrankaOkna kStranky[] = {
    {"FoMain", "index.html"},
    {"FoLoginUser", "prvni-spusteni.html"},
    {"FoIdentitaFirmy", "identita-firmy.html"},
    {"FoDialogAresToAdresar", "ciselniky.html#adresar"},
    {"FoParamGlobalEdit", "identita-firmy.html#parametry"},
    // Codebooks.
    {"FoAdresarView", "ciselniky.html#adresar"},
    {"FoAdresarDuoView", "ciselniky.html#adresar"},
    {"FoAdresarEdit", "ciselniky.html#adresar"},
    {"FoAdresarRowsEdit", "ciselniky.html#adresar"},
    {"FoZboziView", "ciselniky.html#zbozi"},
    {"FoZboziEdit", "ciselniky.html#zbozi"},
    {"FoMerneJednotkyView", "ciselniky.html#ostatni"},
    {"FoMerneJednotkyEdit", "ciselniky.html#ostatni"},
    {"FoObalyView", "ciselniky.html#ostatni"},
    {"FoObalyEdit", "ciselniky.html#ostatni"},
    {"FoExpedicniSkupinyView", "ciselniky.html#ostatni"},
    {"FoExpedicniSkupinyEdit", "ciselniky.html#ostatni"},
    {"FoOdrudyView", "ciselniky.html#ostatni"},
    {"FoOdrudyEdit", "ciselniky.html#ostatni"},
    {"FoCisSkladyView", "ciselniky.html#ostatni"},
    {"FoCisSkladyEdit", "ciselniky.html#ostatni"},
    {"FoZakazkyView", "ciselniky.html#ostatni"},
    {"FoZakazkaEdit", "ciselniky.html#ostatni"},
    {"FoCisVystavceView", "ciselniky.html#vystavci"},
    {"FoCisVystavceEdit", "ciselniky.html#vystavci"},
    {"FoBankovniUctyView", "ciselniky.html#ucty"},
    {"FoBankovniUcetEdit", "ciselniky.html#ucty"},
    {"FoDokladovaPravidlaView", "ciselniky.html#pravidla"},
    {"FoDokladovaPravidlaEdit", "ciselniky.html#pravidla"},
    {"FoFinDruhPohView", "ciselniky.html#ostatni"},
    {"FoFinDruhPohybEdit", "ciselniky.html#ostatni"},
    // Users and rights.
    {"FoUzivateleView", "uzivatele.html"},
    {"FoCisUzivateleEdit", "uzivatele.html"},
    {"FoRole2015View", "uzivatele.html#role"},
    {"FoPravaRoleHeadEdit", "uzivatele.html#role"},
    // Invoices.
    {"FoFakturaVydanaView", "faktury.html"},
    {"FoFakturaVydanaEdit", "faktury.html#editace"},
    // Accompanying documents and preprint sets.
    {"FoPruvodniListView", "pruvodni-doklady.html"},
    {"FoPruvodniListEdit", "pruvodni-doklady.html"},
    {"FoPruvodniDokladPredtiskView", "pruvodni-doklady.html#predtisk"},
    {"FoPruvodkaPredtiskEdit", "pruvodni-doklady.html#predtisk"},
    {"FoPruvodkaPredtiskRowsEdit", "pruvodni-doklady.html#predtisk"},
    // Printing and templates.
    {"FoPrintAllDialog", "tisk.html"},
    {"FoCisUserReportView", "tisk.html#sablony"},
    {"FoCisUserReportEdit", "tisk.html#sablony"},
    {"FoCisSestavyUserView", "tisk.html#sestavy"},
    {"FoCisSestavyUserEdit", "tisk.html#sestavy"},
    // Labels.
    {"FoUzivStitkyView", "stitky.html"},
    {"FoUzivStitkyEdit", "stitky.html"},
    {"FoSimpleStitkyView", "stitky.html#zakladni"},
    {"FoSimpleStitkyEdit", "stitky.html#zakladni"},
    {"FoViniceView", "vinice.html"},
    {"FoViniceEdit", "vinice.html#editace"},
    // Working in lists.
    {"FoNastaveniPoli", "seznamy.html#sloupce"},
    {"FoGriddataExport", "seznamy.html#export"},
    // Backup and restore.
    {"TfoObnovaDat", "zalohovani.html#obnova"},
    {"FoUpdateDatabase", "zalohovani.html#prevod"},
};

} // namespace

QString StrankaNapovedy(const QString& okno)
{
    // Each row's name is compared, in turn, with the whole object name; the comparison is exact
    // and case-sensitive.
    for (const StrankaOkna& s : kStranky)
        if (okno == QLatin1String(s.okno)) return QLatin1String(s.stranka);
    return QLatin1String(kUvodniStrankaNapovedy);
}

QString CestaNapovedy(const QString& slozkaNapovedy, const QString& okno)
{
    const QDir slozka(slozkaNapovedy);
    const QString stranka = StrankaNapovedy(okno);
    // Only the part before '#' names a file. For "ciselniky.html#adresar" the file checked is
    // "ciselniky.html", while the returned path keeps the anchor, giving
    // "<folder>/ciselniky.html#adresar".
    const qsizetype kotva = stranka.indexOf(u'#');
    const QString soubor = kotva < 0 ? stranka : stranka.left(kotva);
    if (QFileInfo(slozka.filePath(soubor)).isFile()) return slozka.absoluteFilePath(stranka);
    // Fallback order: the window's page, then the start page, then an empty text when even the
    // start page is missing from the folder.
    const QString uvod = slozka.absoluteFilePath(QLatin1String(kUvodniStrankaNapovedy));
    return QFileInfo(uvod).isFile() ? uvod : QString();
}
