/*
 * Reads, saves and prints the print material users keep. A stored template of USER_REPORTS is read
 * on a fresh read transaction into rUserReportUdaje, whose verze records whether a row existed and
 * its change stamp. A later save uses that version to choose between updating just the content of
 * the same row and inserting a new one. An SQL report of C_SEZNAM_SESTAV_USER is read into
 * UzivatelskaSestava. Its print flattens the query, runs it once so a faulty one fails early,
 * checks the template path, then builds, loads, fills and runs the report.
 */
#include "UzivatelskeSestavy.h"

#include "session/Dialogs.h"
#include "data/Databaze.h"
#include "data/MemTable.h"
#include "reports/engine/Sestava.h"

#include <QDir>

QByteArray NacistObsahSablony(const Databaze& db, rUserReportUdaje& udaje)
{
    auto tr = db.NovaCteciTransakce();
    fb::Prikaz q(*tr, QStringLiteral("SELECT * FROM USER_REPORTS  WHERE ID=%1").arg(udaje.IdReport));
    q.otevrit();
    QByteArray obsah;
    // Reset first so a missing row leaves the default version, not one left over from an earlier
    // read of the same record.
    udaje.verze = VerzeZaznamu{};
    if (q.dalsi()) {
        // The version is taken even when OBSAH_REPORT is null, so saving a design over a row
        // without a template updates that row instead of inserting a duplicate key.
        udaje.verze = VerzeZaznamu{true, q.hodnota(QStringLiteral("CASOVE_RAZITKO_ZMENA"))};
        const QVariant data = q.hodnota(QStringLiteral("OBSAH_REPORT"));
        if (!data.isNull()) {
            obsah = data.toByteArray();
            const QVariant nazev = q.hodnota(QStringLiteral("NAZEV_REPORT"));
            const QVariant poznamka = q.hodnota(QStringLiteral("POZNAMKA"));
            udaje.ReportName = nazev.isNull() ? QString() : nazev.toString();
            udaje.ReportPoznamka = poznamka.isNull() ? QString() : poznamka.toString();
        }
    }
    q.zavrit();
    tr->commit();
    return obsah;
}

bool NacistUzivatelskouSablonu(const Databaze& db, rUserReportUdaje& udaje, sestavy::Sestava& sestava)
{
    const QByteArray obsah = NacistObsahSablony(db, udaje);
    // An empty content counts as not loaded and the report keeps whatever template it already had.
    const bool nacteno = !obsah.isEmpty();
    if (nacteno) sestava.nacistZDat(obsah);
    // The name is set even when nothing loaded; IdReport 5 with an empty ReportName gives "Id 5 "
    // with a trailing blank.
    sestava.nastavJmenoSouboru(QStringLiteral("Id %1 %2").arg(udaje.IdReport).arg(udaje.ReportName));
    return nacteno;
}

void UlozitObsahSablony(const Databaze& db, rUserReportUdaje& udaje, const QByteArray& obsah, int idUzivatel)
{
    // The row existed when read, so only content and changer are written against that version;
    // name and note are left as stored.
    if (udaje.verze.ulozen) {
        // The designer changed the content only.
        udaje.verze = db.UlozitSloupce(QStringLiteral("USER_REPORTS"), udaje.IdReport, udaje.verze,
                                       {{QStringLiteral("OBSAH_REPORT"), obsah}, {QStringLiteral("ID_ZMENIL"), idUzivatel}});
        return;
    }
    // No row was read: a full new record is built and marked new, and the ownership rule fills its
    // owner columns.
    MemTable z = MemTable::proTabulku(QStringLiteral("USER_REPORTS"));
    z.otevrit();
    z.pridat();
    z.nastavit(QStringLiteral("ID"), udaje.IdReport);
    z.nastavit(QStringLiteral("NAZEV_REPORT"), udaje.ReportName);
    z.nastavit(QStringLiteral("POZNAMKA"), udaje.ReportPoznamka);
    z.nastavit(QStringLiteral("OBSAH_REPORT"), obsah);
    PravidloVlastnictvi(z, idUzivatel);
    z.nastavitNovyZaznam(true);
    db.UlozitZaznam(z, QStringLiteral("USER_REPORTS"));
    // The new row's stamp is kept so the next save from the same designer updates this row.
    udaje.verze = VerzeZaznamu{true, z.hodnota(QStringLiteral("CASOVE_RAZITKO_ZMENA"))};
}

bool UlozitSablonuDoDatabaze(const Databaze& db, rUserReportUdaje& udaje, sestavy::Sestava& sestava, int idUzivatel)
{
    // The question comes before the template is serialised; answering no writes nothing.
    if (!dialogy().otazka(QStringLiteral("Opravdu uložit změny v tiskové sestavě  do databáze ?"), QString()))
        return false;
    try {
        // Only the concurrency refusal is caught here; any other failure propagates to the caller.
        UlozitObsahSablony(db, udaje, sestava.ulozitDoDat(), idUzivatel);
    } catch (const ChybaSoubehu& e) {
        // Nothing was written; the design stays in the designer.
        dialogy().upozorneni(e.zprava(), QString());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- SQL reports

UzivatelskaSestava UzivatelskaSestavaZeZaznamu(const MemTable& z)
{
    UzivatelskaSestava s;
    s.Id = int(z.cislo(QStringLiteral("ID")));
    s.ReportFilename = z.text(QStringLiteral("REPORT_FILENAME"));
    s.ReportName = z.text(QStringLiteral("REPORT_NAME"));
    s.SqlSelect = z.text(QStringLiteral("SQL_TEXT_SELECT"));
    s.SqlWhere = z.text(QStringLiteral("SQL_TEXT_WHERE"));
    s.SqlGroupBy = z.text(QStringLiteral("SQL_TEXT_GROUPBY"));
    s.SqlOrderBy = z.text(QStringLiteral("SQL_TEXT_ORDERBY"));
    return s;
}

UzivatelskaSestava NacistUzivatelskouSestavu(const Databaze& db, int id)
{
    MemTable z = MemTable::proTabulku(QStringLiteral("C_SEZNAM_SESTAV_USER"));
    db.NacistZaznam(z, QStringLiteral("SELECT * FROM C_SEZNAM_SESTAV_USER WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    // An empty ID after the load means no row matched the requested id.
    if (z.jePrazdne(QStringLiteral("ID")))
        throw std::runtime_error(QStringLiteral("Uživatelská sestava %1 neexistuje").arg(id).toStdString());
    return UzivatelskaSestavaZeZaznamu(z);
}

QString SqlTextUzivatelskeSestavy(const QString& select, const QString& where, const QString& groupBy,
                                  const QString& orderBy)
{
    // Empty parts still add their blank, e.g. "SELECT *\nFROM X" with the other three empty gives
    // "SELECT * FROM X" followed by three blanks.
    QString sql = QStringLiteral("%1 %2 %3 %4").arg(select, where, groupBy, orderBy);
    for (QChar& c : sql)
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return sql;
}

QString CestaSablonyUzivatelskeSestavy(const QString& slozkaSestav, const QString& jmenoSouboru)
{
    const QString cesta = CestaSablony(slozkaSestav, jmenoSouboru.trimmed());
    // The file must stay inside the Reports folder (subfolders are fine).
    const QString slozka = QDir::cleanPath(QDir(slozkaSestav).absolutePath());
    // The name is resolved separately with backslashes made slashes and dot segments cleaned, so
    // "..\a.fr3" ends beside the folder and is refused.
    const QString soubor = QDir::cleanPath(QDir(slozkaSestav).absoluteFilePath(jmenoSouboru.trimmed().replace(u'\\', u'/')));
    // Requiring the folder plus "/" refuses the folder itself and a sibling sharing its prefix,
    // such as a folder named Reports2.
    if (jmenoSouboru.trimmed().isEmpty() || !soubor.startsWith(slozka + u'/'))
        throw sestavy::ChybaSablony(
            QStringLiteral("Tisková šablona \"%1\" musí ležet ve složce tiskových sestav.").arg(jmenoSouboru.trimmed()));
    return cesta;
}

void TiskUzivatelskeSestavy(const UzivatelskaSestava& u, KontextTisku& k)
{
    if (!k.spojeni) throw std::logic_error("print context without a connection");
    const QString sql = SqlTextUzivatelskeSestavy(u.SqlSelect, u.SqlWhere, u.SqlGroupBy, u.SqlOrderBy);
    // The query runs once before the template is looked up, so a faulty statement fails before any
    // file is touched.
    VykonejReportQuery(*k.spojeni, sql);
    const QString cesta = CestaSablonyUzivatelskeSestavy(k.slozkaSestav, u.ReportFilename);
    auto s = NovaSestava(k);
    s->pridatDotaz(QLatin1String(kDatasetTiskZdroj), *k.spojeni, sql);
    NacistSablonuTisku(*s, cesta, k);
    NastavPromenneReportu(*s, k.subjekt, k.vyber);
    RunReport1(*s, k);
}
