/*
 * Builds and publishes a wine's e-label: a standalone HTML page with the product names, the
 * vintage, variety and sweetness, the alcohol and volume, the ingredients with allergens in bold,
 * a nutrition table, the producer and an optional English section. VytvoritEEtiketu loads the
 * STITKY_UZIV row with its EU data and resolves the variety name. It then writes HtmlEEtikety's
 * output, replacing the file only on commit, to etiketa-<ID>.html in the configured folder. The
 * folder and base address live in the E_ETIKETA section of nastaveni.ini. AdresaEEtikety joins the
 * base address and file name, and TiskoveHodnotyEu supplies the EU lines and that address to print
 * templates.
 */
#include "EEtiketa.h"

#include "codebooks/Odrudy.h"
#include "data/Databaze.h"
#include "data/MemTable.h"
#include "session/IniSoubor.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>

namespace {

// Every text taken from the database is escaped before it enters the page, so characters such as <
// and & are shown as text instead of being read as markup.
QString esc(const QString& t) { return t.toHtmlEscaped(); }

QString text(const HodnotaPole& h, const char* pole)
{
    const QVariant v = h(QLatin1String(pole));
    // NULL and an absent value become an empty string, and every other value is trimmed.
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The allergens named in the allergen line ("Obsahuje siřičitany, vaječný
// bílek" → "siřičitany", "vaječný bílek").
QStringList alergenyZRadku(QString radek)
{
    radek = radek.trimmed();
    // Only a leading Obsahuje or Contains, with an optional colon, is removed, in any letter case.
    static const QRegularExpression uvod(QStringLiteral("^(obsahuje|contains)\\s*:?\\s*"),
                                         QRegularExpression::CaseInsensitiveOption);
    radek.remove(uvod);
    QStringList out;
    // The line is split on commas, semicolons and the words a or and between spaces. A trailing
    // full stop is dropped, and so is any piece shorter than three characters. Example: "Obsahuje:
    // siřičitany a vaječný bílek." gives "siřičitany" and "vaječný bílek".
    for (QString a : radek.split(QRegularExpression(QStringLiteral("[,;]|\\s+a\\s+|\\s+and\\s+")), Qt::SkipEmptyParts)) {
        a = a.trimmed();
        if (a.endsWith(u'.')) a.chop(1);
        if (a.size() >= 3) out << a;
    }
    return out;
}

// The ingredients, escaped, with every allergen named in the allergen line in bold.
QString slozeniSAlergeny(const QString& slozeni, const QStringList& alergeny)
{
    QString html = esc(slozeni);
    QStringList vzory;
    // Each allergen is escaped as HTML first and then as a regex, because it is matched against
    // ingredients that are already escaped.
    for (const QString& a : alergeny) vzory << QRegularExpression::escape(esc(a));
    if (vzory.isEmpty()) return html;
    // Longer names come first in the alternation, so a long allergen is matched whole before a
    // shorter allergen it contains.
    std::sort(vzory.begin(), vzory.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    const QRegularExpression re(QStringLiteral("(%1)").arg(vzory.join(u'|')),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    html.replace(re, QStringLiteral("<strong>\\1</strong>"));
    return html;
}

// Captions of one language; kCesky and kAnglicky give both sections the same layout.
struct Texty {
    const char* slozeni;
    const char* alergeny;
    const char* vyzivove;
    const char* energie;
    const char* tuky;
    const char* nasycene;
    const char* sacharidy;
    const char* cukry;
    const char* bilkoviny;
    const char* sul;
};
const Texty kCesky = {"Složení", "Alergeny", "Výživové údaje ve 100 ml", "Energetická hodnota", "Tuky",
                      "z toho nasycené mastné kyseliny", "Sacharidy", "z toho cukry", "Bílkoviny", "Sůl"};
const Texty kAnglicky = {"Ingredients", "Allergens", "Nutrition declaration per 100 ml", "Energy", "Fat",
                         "of which saturates", "Carbohydrate", "of which sugars", "Protein", "Salt"};

QString tabulkaZivin(const Texty& t, const HodnotyEu& h)
{
    QString s = QStringLiteral("<table>\n");
    // Indented rows (class z) are the "of which" lines under fat and carbohydrate.
    auto radek = [&](const char* nazev, const QString& hodnota, bool odsazeny = false) {
        s += QStringLiteral("<tr><th%1>%2</th><td>%3</td></tr>\n")
                 .arg(odsazeny ? QStringLiteral(" class=\"z\"") : QString(), esc(QString::fromUtf8(nazev)), esc(hodnota));
    };
    // Missing energy shows a dash. The six nutrients are read from h.zivina by position (fat,
    // saturates, carbohydrate, sugars, protein, salt), and each is rounded by ZaokrouhlenaZivina.
    radek(t.energie, h.energie ? QStringLiteral("%1 kJ / %2 kcal").arg(h.energie->kJ).arg(h.energie->kcal) : QStringLiteral("–"));
    radek(t.tuky, ZaokrouhlenaZivina(Zivina::Tuky, h.zivina[0]));
    radek(t.nasycene, ZaokrouhlenaZivina(Zivina::Nasycene, h.zivina[1]), true);
    radek(t.sacharidy, ZaokrouhlenaZivina(Zivina::Sacharidy, h.zivina[2]));
    radek(t.cukry, ZaokrouhlenaZivina(Zivina::Cukry, h.zivina[3]), true);
    radek(t.bilkoviny, ZaokrouhlenaZivina(Zivina::Bilkoviny, h.zivina[4]));
    radek(t.sul, ZaokrouhlenaZivina(Zivina::Sul, h.zivina[5]));
    return s + QStringLiteral("</table>\n");
}

} // namespace

NastaveniEEtikety NacistNastaveniEEtikety(const QString& slozkaProgramu)
{
    // The file name is appended straight to slozkaProgramu, so that folder path must already end
    // with a separator.
    const IniSoubor ini(slozkaProgramu + QStringLiteral("nastaveni.ini"));
    NastaveniEEtikety n;
    n.zakladniAdresa = ini.text(QStringLiteral("E_ETIKETA"), QStringLiteral("ADRESA")).trimmed();
    n.slozka = ini.text(QStringLiteral("E_ETIKETA"), QStringLiteral("SLOZKA")).trimmed();
    return n;
}

bool ZapsatNastaveniEEtikety(const QString& slozkaProgramu, const NastaveniEEtikety& n)
{
    IniSoubor ini(slozkaProgramu + QStringLiteral("nastaveni.ini"));
    // Both keys are written even when the first write fails; the result is true only if both
    // succeed.
    const bool a = ini.zapsat(QStringLiteral("E_ETIKETA"), QStringLiteral("ADRESA"), n.zakladniAdresa.trimmed());
    const bool b = ini.zapsat(QStringLiteral("E_ETIKETA"), QStringLiteral("SLOZKA"), n.slozka.trimmed());
    return a && b;
}

// Example: ID 42 gives etiketa-42.html. An ID that toLongLong cannot read gives etiketa-0.html.
QString SouborEEtikety(const QVariant& idStitku) { return QStringLiteral("etiketa-%1.html").arg(idStitku.toLongLong()); }

QString AdresaEEtikety(const QString& zakladniAdresa, const QString& soubor, const QString& vlastniAdresa)
{
    // A label's own address takes precedence over the generated one.
    if (!vlastniAdresa.trimmed().isEmpty()) return vlastniAdresa.trimmed();
    QString z = zakladniAdresa.trimmed();
    // Without a base address there is no generated link. Otherwise exactly one slash separates
    // base and file, e.g. "web/etikety" and "etiketa-7.html" give "web/etikety/etiketa-7.html".
    if (z.isEmpty()) return {};
    if (!z.endsWith(u'/')) z += u'/';
    return z + soubor;
}

QString HtmlEEtikety(const HodnotaPole& stitek, const QString& odruda, const rVystavceInfo& vyrobce)
{
    const HodnotyEu h = VyhodnotitEu(stitek, stitek);
    const QString nazev = text(stitek, "NAZEV_VYROBEK_1");
    QStringList podnazvy;
    for (const char* p : {"NAZEV_VYROBEK_2", "NAZEV_VYROBEK_3"})
        if (const QString t = text(stitek, p); !t.isEmpty()) podnazvy << t;
    QStringList radekVina;
    if (const QString r = text(stitek, "ROCNIK"); !r.isEmpty()) radekVina << QStringLiteral("Ročník %1").arg(r);
    if (!odruda.trimmed().isEmpty()) radekVina << odruda.trimmed();
    if (!h.cukernatost.isEmpty()) radekVina << h.cukernatost;
    QStringList radekObsah;
    if (h.alkohol) {
        // The point becomes a comma and a trailing ",0" is dropped, so a value printed as 12.0
        // shows as "12 % obj." and 12.5 as "12,5 % obj.".
        QString a = h.alkohol->rescaled(1).toString().replace(u'.', u',');
        if (a.endsWith(QStringLiteral(",0"))) a.chop(2);
        radekObsah << QStringLiteral("%1 % obj.").arg(a);
    }
    if (const QString o = text(stitek, "OBJEM_BALENI"); !o.isEmpty()) radekObsah << o;

    QString s;
    // The noindex meta tag asks search engines not to list the page, and the viewport line fits it
    // to phone screens.
    s += QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
                        "<meta name=\"robots\" content=\"noindex\"/>\n");
    // An empty product name still gives the page a title, even though the h1 is then empty.
    s += QStringLiteral("<title>%1</title>\n").arg(esc(nazev.isEmpty() ? QStringLiteral("E-etiketa") : nazev));
    s += QStringLiteral(
        "<style>\n"
        "body{font-family:sans-serif;margin:0;background:#f6f4ef;color:#222}\n"
        "main{max-width:34em;margin:0 auto;padding:1.2em;background:#fff}\n"
        "h1{font-size:1.6em;margin:.2em 0}h2{font-size:1.1em;margin:1.4em 0 .4em;border-bottom:1px solid #ccc}\n"
        ".pod{color:#555;margin:.2em 0}.udaj{margin:.3em 0}.alergeny{font-weight:bold}\n"
        "table{border-collapse:collapse;width:100%}th,td{padding:.3em .4em;border-bottom:1px solid #ddd;text-align:left}\n"
        "td{text-align:right;white-space:nowrap}th.z{padding-left:1.4em;font-weight:normal}\n"
        "</style>\n</head>\n<body>\n<main>\n");
    s += QStringLiteral("<h1>%1</h1>\n").arg(esc(nazev));
    for (const QString& p : podnazvy) s += QStringLiteral("<p class=\"pod\">%1</p>\n").arg(esc(p));
    if (!radekVina.isEmpty()) s += QStringLiteral("<p class=\"udaj\">%1</p>\n").arg(esc(radekVina.join(QStringLiteral(" · "))));
    if (!h.oznaceni.isEmpty()) s += QStringLiteral("<p class=\"udaj\">%1</p>\n").arg(esc(h.oznaceni));
    if (const QString m = text(stitek, "MISTO_PUVODU"); !m.isEmpty()) s += QStringLiteral("<p class=\"udaj\">%1</p>\n").arg(esc(m));
    if (!radekObsah.isEmpty()) s += QStringLiteral("<p class=\"udaj\">%1</p>\n").arg(esc(radekObsah.join(QStringLiteral(" · "))));

    // One language section: the ingredients with bold allergens, the allergen line, then the
    // nutrition table, which is printed even when there are no ingredients.
    auto sekce = [&](const Texty& t, const QString& slozeni, const QString& alergeny) {
        if (!slozeni.isEmpty())
            s += QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n")
                     .arg(esc(QString::fromUtf8(t.slozeni)), slozeniSAlergeny(slozeni, alergenyZRadku(alergeny)));
        if (!alergeny.isEmpty())
            s += QStringLiteral("<p class=\"alergeny\"><strong>%1: %2</strong></p>\n")
                     .arg(esc(QString::fromUtf8(t.alergeny)), esc(alergeny));
        s += QStringLiteral("<h2>%1</h2>\n").arg(esc(QString::fromUtf8(t.vyzivove)));
        s += tabulkaZivin(t, h);
    };
    // The Czech allergen line comes from the evaluated EU values, not from a raw field; its table
    // shows the same numbers as the English one.
    sekce(kCesky, text(stitek, "EU_SLOZENI"), h.alergeny);
    if (h.energieRucne) s += QStringLiteral("<p class=\"pod\">Energetická hodnota zadána výrobcem.</p>\n");

    QStringList vyrobceRadek;
    if (!vyrobce.VystavceObchodniJmeno.trimmed().isEmpty()) vyrobceRadek << vyrobce.VystavceObchodniJmeno.trimmed();
    if (!vyrobce.VystavceUlice.trimmed().isEmpty()) vyrobceRadek << vyrobce.VystavceUlice.trimmed();
    // Postcode and town form one part, and the outer trim leaves just the town when the postcode
    // is missing.
    if (!vyrobce.VystavceObec.trimmed().isEmpty())
        vyrobceRadek << (vyrobce.VystavcePSC.trimmed() + u' ' + vyrobce.VystavceObec.trimmed()).trimmed();
    // The producer heading appears only when there is an address part or a bottler line.
    if (!vyrobceRadek.isEmpty() || !h.plnitel.isEmpty()) {
        s += QStringLiteral("<h2>Výrobce</h2>\n");
        if (!vyrobceRadek.isEmpty()) s += QStringLiteral("<p>%1</p>\n").arg(esc(vyrobceRadek.join(QStringLiteral(", "))));
        if (!h.plnitel.isEmpty()) s += QStringLiteral("<p>%1</p>\n").arg(esc(h.plnitel));
    }
    const QString slozeniEn = text(stitek, "EU_SLOZENI_EN");
    const QString alergenyEn = text(stitek, "EU_ALERGENY_EN");
    // The English section appears only when English ingredients or allergens exist, and its table
    // repeats the same numbers with English captions.
    if (!slozeniEn.isEmpty() || !alergenyEn.isEmpty()) {
        s += QStringLiteral("<section lang=\"en\">\n<h2>English</h2>\n");
        sekce(kAnglicky, slozeniEn, alergenyEn);
        s += QStringLiteral("</section>\n");
    }
    s += QStringLiteral("</main>\n</body>\n</html>\n");
    return s;
}

QString VytvoritEEtiketu(const Databaze& db, const QVariant& idStitku, const QString& slozka, const rVystavceInfo& vyrobce)
{
    // The record is built for STITKY_UZIV with the EU fields added, so it can receive both the
    // row's columns and the EU data.
    MemTable stitek = MemTable::proTabulku(QStringLiteral("STITKY_UZIV"));
    PridatPoleEu(stitek);
    db.NacistZaznam(stitek, QStringLiteral("SELECT * FROM STITKY_UZIV WHERE ID = :ID"), {{QStringLiteral("ID"), idStitku}});
    // An empty ID after the load means the row was not found, and nothing is written.
    if (stitek.jePrazdne(QStringLiteral("ID")))
        throw std::runtime_error(QStringLiteral("Štítek %1 už v databázi není.").arg(idStitku.toString()).toStdString());
    NacistEuDoStitku(db, idStitku, stitek);
    // A field the record lacks reads as an invalid value instead of failing.
    const HodnotaPole h = [&stitek](const QString& pole) { return stitek.maPole(pole) ? stitek.hodnota(pole) : QVariant(); };
    // The codebook's variety name comes first; the label's own NAZEV_ODRUDA is the fallback when
    // the ID names none.
    QString odruda = NazevOdrudy(db, stitek.cislo(QStringLiteral("EU_ID_ODRUDA")));
    if (odruda.isEmpty()) odruda = stitek.text(QStringLiteral("NAZEV_ODRUDA")).trimmed();
    const QString html = HtmlEEtikety(h, odruda, vyrobce);
    if (slozka.trimmed().isEmpty()) throw std::runtime_error("Není nastavena složka pro e-etikety.");
    if (!QDir().mkpath(slozka))
        throw std::runtime_error(QStringLiteral("Složku %1 nelze vytvořit.").arg(slozka).toStdString());
    const QString cesta = QDir(slozka).filePath(SouborEEtikety(idStitku));
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves any earlier page in place.
    QSaveFile f(cesta);
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(QStringLiteral("E-etiketu nelze zapsat do souboru %1: %2").arg(cesta, f.errorString()).toStdString());
    return cesta;
}

QStringList SloupceTiskuEu()
{
    return {QStringLiteral("ENERGIE_RADEK"), QStringLiteral("CUKERNATOST"), QStringLiteral("KATEGORIE_RADEK"),
            QStringLiteral("ALERGENY_RADEK"), QStringLiteral("PLNITEL_RADEK"), QStringLiteral("E_ETIKETA")};
}

QHash<QString, QVariant> TiskoveHodnotyEu(const Databaze& db, const HodnotaPole& stitek, const QString& zakladniAdresa)
{
    // A one-row in-memory record is set up only to receive the EU data; the label's other values
    // come from stitek.
    MemTable eu = MemTable::proTabulku(QStringLiteral("STITKY_UZIV"));
    PridatPoleEu(eu);
    eu.otevrit();
    eu.pridat();
    eu.ulozit();
    const QVariant id = stitek(QStringLiteral("ID"));
    // verze.ulozen tells whether EU data were saved for this label.
    const VerzeEu verze = NacistEuDoStitku(db, id, eu);
    QHash<QString, QVariant> out;
    // A label without EU data prints none of their lines (not even an
    // energy from its alcohol alone).
    if (!verze.ulozen) {
        // Every print column is still present as an empty string, so templates never meet a
        // missing key.
        for (const QString& pole : SloupceTiskuEu()) out.insert(pole, QString());
        return out;
    }
    const HodnotaPole h = [&eu](const QString& pole) { return eu.maPole(pole) ? eu.hodnota(pole) : QVariant(); };
    // Evaluation reads the EU fields from eu and the label's other fields from stitek.
    const HodnotyEu v = VyhodnotitEu(h, stitek);
    out.insert(QStringLiteral("ENERGIE_RADEK"), v.energie ? RadekEnergie(*v.energie) : QString());
    out.insert(QStringLiteral("CUKERNATOST"), v.cukernatost);
    out.insert(QStringLiteral("KATEGORIE_RADEK"), v.oznaceni);
    out.insert(QStringLiteral("ALERGENY_RADEK"), v.alergeny);
    out.insert(QStringLiteral("PLNITEL_RADEK"), v.plnitel);
    // A label with EU data has its page; the templates fall back on a link
    // typed in "Uživatelský text 3" by themselves.
    out.insert(QStringLiteral("E_ETIKETA"), AdresaEEtikety(zakladniAdresa, SouborEEtikety(id), eu.text(QStringLiteral("EU_ADRESA"))));
    return out;
}
