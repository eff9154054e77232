// The shipped wine label templates over the print rows of a wine label (the
// data set "Vazenak" with the columns the label list hands over): how many
// labels go on a page, that nothing leaves its label, the alcohol's unit, the
// allergen line as typed, the GS1-128 code with the batch and the QR code of the
// electronic label, read back from the painted page.

#include "data/Databaze.h"
#include "data/MemTable.h"
#include "reports/TiskSestav.h"
#include "reports/engine/Malovani.h"
#include "reports/engine/Rozvrzeni.h"
#include "reports/engine/Sestava.h"
#include "reports/engine/SestavaData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

const QString kSlozka = QStringLiteral(KORBATO_REPORTS "/USERS/");

// The print rows' text columns and their lengths.
const std::pair<const char*, int> kSloupce[] = {
    {"NAZEV_STITEK", 30}, {"NAZEV_VYROBEK_1", 60}, {"NAZEV_VYROBEK_2", 60}, {"NAZEV_VYROBEK_3", 60},
    {"OBJEM_BALENI", 40}, {"OBSAH_ALKOHOL", 40}, {"ROCNIK", 20}, {"NAZEV_ODRUDA", 60}, {"UZIV_TEXT_1", 240},
    {"UZIV_TEXT_2", 240}, {"UZIV_TEXT_3", 240}, {"NAZEV_SESTAVA", 40}, {"OZNACENI_SARZE", 20}, {"USER_POPIS", 240},
    {"MISTO_PUVODU", 60}, {"SADA_STITEK", 30}, {"ZNACKA", 10}, {"EAN13", 15}, {"EAN128", 160},
    {"ROZMER_STITEK", 10}, {"POZNAMKA_STITEK", 60}, {"EVID_CIS_JAKOSTI", 40}, {"DATUM_PLNENI", 30},
    {"UZIV_MEMO_3000", 3000}, {"ENERGIE_RADEK", 60}, {"CUKERNATOST", 40}, {"KATEGORIE_RADEK", 240},
    {"ALERGENY_RADEK", 240}, {"PLNITEL_RADEK", 240}, {"E_ETIKETA", 240},
};

using Hodnoty = std::map<QString, QString>;

// A wine label as a winemaker fills it.
Hodnoty ryzlink()
{
    return {
        {"NAZEV_STITEK", "RR 2021 PS"},
        {"NAZEV_VYROBEK_1", QStringLiteral("Ryzlink rýnský")},
        {"NAZEV_VYROBEK_2", QStringLiteral("pozdní sběr")},
        {"NAZEV_VYROBEK_3", QStringLiteral("víno s přívlastkem, bílé, suché")},
        {"OBJEM_BALENI", "0,75 l"},
        {"OBSAH_ALKOHOL", "12,5"},
        {"ROCNIK", "2021"},
        {"NAZEV_ODRUDA", QStringLiteral("Ryzlink rýnský")},
        {"UZIV_TEXT_1", QStringLiteral("Vyrobeno v České republice")},
        {"UZIV_TEXT_2", QStringLiteral("siřičitany")},
        {"UZIV_TEXT_3", "https://e-etiketa.vinarstvi-stastny.cz/ryzlink-2021"},
        {"OZNACENI_SARZE", "L21-RR-04"},
        {"MISTO_PUVODU", QStringLiteral("vinařská podoblast Velkopavlovická")},
        {"ZNACKA", QStringLiteral("Šťastný")},
        {"EAN13", "8594001234561"},
        {"EVID_CIS_JAKOSTI", "2407-22"},
        {"DATUM_PLNENI", "12.04.2022"},
        {"ROZMER_STITEK", "105x42"},
    };
}

// Every column at its full length, in wide letters.
Hodnoty nejdelsi()
{
    Hodnoty h = ryzlink();
    for (const auto& [sloupec, delka] : kSloupce) {
        const QString s = QString::fromLatin1(sloupec);
        if (s == u"EAN13" || s == u"EAN128" || s == u"UZIV_TEXT_3" || s == u"E_ETIKETA" || s == u"OZNACENI_SARZE") continue;
        h[s] = QStringLiteral("ŠWM ").repeated(delka / 4 + 1).left(delka);
    }
    h["OZNACENI_SARZE"] = QStringLiteral("L2021-RR-0004-ABCDEF").left(20);
    return h;
}

// The print rows: the label repeated as many times as labels are printed.
MemTable vazenak(int pocet, const Hodnoty& h)
{
    MemTable t;
    t.pridatPole("ID", TypPole::Int);
    for (const auto& [sloupec, delka] : kSloupce) t.pridatPole(QString::fromLatin1(sloupec), TypPole::Text, delka);
    t.otevrit();
    for (int i = 0; i < pocet; ++i) {
        t.pridat();
        t.nastavit("ID", 7);
        for (const auto& [sloupec, hodnota] : h) t.nastavit(sloupec, hodnota);
        t.ulozit();
    }
    return t;
}

// The print rows of different labels, one row each.
MemTable vazenak(const std::vector<Hodnoty>& stitky)
{
    MemTable t;
    t.pridatPole("ID", TypPole::Int);
    for (const auto& [sloupec, delka] : kSloupce) t.pridatPole(QString::fromLatin1(sloupec), TypPole::Text, delka);
    t.otevrit();
    for (const Hodnoty& h : stitky) {
        t.pridat();
        t.nastavit("ID", 7);
        for (const auto& [sloupec, hodnota] : h) t.nastavit(sloupec, hodnota);
        t.ulozit();
    }
    return t;
}

// The EAN-13 check digit, worked out here by hand of the twelve digits.
QString sKontrolniCislici(const QString& dvanact)
{
    int soucet = 0;
    for (int i = 0; i < 12; ++i) soucet += dvanact[i].digitValue() * (i % 2 ? 3 : 1);
    return dvanact + QString::number((10 - soucet % 10) % 10);
}

struct Sablona {
    const char* soubor;
    double sirka, vyska;          // page, mm
    int sloupce;                  // labels across
    double stitekX, stitekY;      // one label, mm
    double horniOkraj;
    int naStrance;                // labels per page
    bool gs1, eEtiketa;           // which codes it carries
};

const Sablona kSablony[] = {
    {"vino_etiketa_01.fr3", 210, 297, 2, 105, 42.3, 0.4, 14, true, false},
    {"vino_etiketa_eetiketa_01.fr3", 210, 297, 2, 105, 42.3, 0.4, 14, false, true},
    {"vino_etiketa_role_01.fr3", 100, 60, 1, 100, 60, 0, 1, true, true},
};

// The label list's report: the template, the print rows as "Vazenak", the
// report variables and the issuer.
std::unique_ptr<sestavy::Sestava> sestava(const Sablona& sb, const MemTable& radky)
{
    auto s = std::make_unique<sestavy::Sestava>();
    s->nacistZeSouboru(kSlozka + QString::fromLatin1(sb.soubor));
    s->pridatTabulku(QStringLiteral("Vazenak"), radky);
    NastavPromenneReportu(*s, UdajeSubjektu{}, TVyberKTisku{});
    rVystavceInfo v;
    v.VystavceID = 1;
    v.VystavceObchodniJmeno = QStringLiteral("Vinařství Šťastný s.r.o.");
    v.VystavceUlice = QStringLiteral("Sklepní 128");
    v.VystavcePSC = "691 06";
    v.VystavceObec = QStringLiteral("Velké Pavlovice");
    NastavPromenneVystavce(*s, v);
    return s;
}

sestavy::Vystup rozvrhnout(const Sablona& sb, const Hodnoty& h, int pocet = 1)
{
    const MemTable t = vazenak(pocet, h);
    auto s = sestava(sb, t);
    return sestavy::rozvrhnout(s->data(), *s->data().sablona);
}

// The placed items of an object, over all pages.
QVector<const sestavy::PrvekStranky*> prvky(const sestavy::Vystup& v, const char* objekt)
{
    QVector<const sestavy::PrvekStranky*> out;
    for (const auto& st : v.stranky)
        for (const auto& p : st.prvky)
            if (p.objekt->nazev == QLatin1String(objekt)) out << &p;
    return out;
}

// Every text placed on the pages, joined.
QString vsechenText(const sestavy::Vystup& v)
{
    QStringList t;
    for (const auto& st : v.stranky)
        for (const auto& p : st.prvky)
            if (p.objekt->druh == sestavy::DruhObjektu::Text) t << p.text;
    return t.join(u'\n');
}

// The codes zbarimg reads from the first page painted at 300 dpi.
QStringList precistKody(const sestavy::Vystup& v, const QString& slozka)
{
    const QString png = QDir(slozka).filePath("stitek.png");
    EXPECT_TRUE(sestavy::obrazStranky(v.stranky.at(0), 300).save(png));
    QProcess p;
    p.start("zbarimg", {"--quiet", "--raw", png});
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "zbarimg is missing";
        return {};
    }
    p.waitForFinished(60000);
    QStringList kody = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    kody.sort();
    kody.removeDuplicates();
    return kody;
}

// The codes zbarimg finds in a picture, as "TYPE:value", sorted.
QStringList kodyVObrazku(const QImage& obraz, const QString& png)
{
    EXPECT_TRUE(obraz.save(png));
    QProcess p;
    p.start("zbarimg", {"--quiet", png});
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "zbarimg is missing";
        return {};
    }
    p.waitForFinished(60000);
    QStringList kody = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    kody.sort();
    return kody;
}

TEST(VinneEtikety, TwentyFourLabelsFillTheirPages)
{
    QTemporaryDir dir;
    for (const Sablona& sb : kSablony) {
        SCOPED_TRACE(sb.soubor);
        const MemTable t = vazenak(24, ryzlink());
        auto s = sestava(sb, t);
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(sb.soubor)));
        const int ocekavaneStrany = (24 + sb.naStrance - 1) / sb.naStrance;
        ASSERT_EQ(s->exportovatPdf(pdf), ocekavaneStrany);
        // KORBATO_SNIMKY=<folder>: the PDFs to look at.
        const QString snimky = qEnvironmentVariable("KORBATO_SNIMKY");
        if (!snimky.isEmpty()) {
            QDir().mkpath(snimky);
            const QString kopie = QDir(snimky).filePath(QFileInfo(pdf).fileName());
            QFile::remove(kopie);
            QFile::copy(pdf, kopie);
        }

        const sestavy::Vystup v = sestavy::rozvrhnout(s->data(), *s->data().sablona);
        ASSERT_EQ(v.stranky.size(), ocekavaneStrany);
        for (int i = 0; i < v.stranky.size(); ++i) {
            EXPECT_DOUBLE_EQ(v.stranky[i].sirka, sb.sirka);
            EXPECT_DOUBLE_EQ(v.stranky[i].vyska, sb.vyska);
            int stitku = 0;
            for (const auto& p : v.stranky[i].prvky) stitku += p.objekt->nazev == u"Nazev1";
            EXPECT_EQ(stitku, std::min(sb.naStrance, 24 - i * sb.naStrance)) << "page " << i + 1;
        }

        // The PDF's pages have the paper's size (the roll: the label's).
        QProcess info;
        info.start("pdfinfo", {"-l", "99", pdf});
        ASSERT_TRUE(info.waitForFinished(60000));
        const QString vystup = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpression velikost(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        int stran = 0;
        for (auto it = velikost.globalMatch(vystup); it.hasNext(); ++stran) {
            const auto m = it.next();
            EXPECT_NEAR(m.captured(1).toDouble() * 25.4 / 72, sb.sirka, 0.2) << vystup.toStdString();
            EXPECT_NEAR(m.captured(2).toDouble() * 25.4 / 72, sb.vyska, 0.2) << vystup.toStdString();
        }
        EXPECT_EQ(stran, ocekavaneStrany) << vystup.toStdString();
    }
}

// Texts at their full length shrink into their places: no object reaches out
// of its label and every text shows whole.
TEST(VinneEtikety, LongTextsStayInsideTheirLabel)
{
    for (const Sablona& sb : kSablony) {
        SCOPED_TRACE(sb.soubor);
        const sestavy::Vystup v = rozvrhnout(sb, nejdelsi(), sb.naStrance);
        ASSERT_EQ(v.stranky.size(), 1);
        const QString snimky = qEnvironmentVariable("KORBATO_SNIMKY");
        if (!snimky.isEmpty())
            sestavy::obrazStranky(v.stranky[0], 300).save(QDir(snimky).filePath(QStringLiteral("dlouhe_%1.png").arg(QString::fromLatin1(sb.soubor))));
        for (const auto& p : v.stranky[0].prvky) {
            SCOPED_TRACE(p.objekt->nazev.toStdString());
            const double eps = 0.01;
            const int sloupec = int(std::floor((p.mm.left() + eps) / sb.stitekX));
            const int radek = int(std::floor((p.mm.top() - sb.horniOkraj + eps) / sb.stitekY));
            const QRectF stitek(sloupec * sb.stitekX, sb.horniOkraj + radek * sb.stitekY, sb.stitekX, sb.stitekY);
            EXPECT_LT(sloupec, sb.sloupce);
            EXPECT_TRUE(stitek.adjusted(-eps, -eps, eps, eps).contains(p.mm))
                << "(" << p.mm.left() << ", " << p.mm.top() << ", " << p.mm.width() << " × " << p.mm.height() << ")";
            if (p.objekt->druh == sestavy::DruhObjektu::Text) EXPECT_TRUE(sestavy::textSeVejde(p)) << p.text.toStdString();
        }
        // The long texts are there, only smaller.
        EXPECT_EQ(prvky(v, "Nazev1").size(), sb.naStrance);
        EXPECT_EQ(prvky(v, "Nazev1")[0]->text, nejdelsi()["NAZEV_VYROBEK_1"]);
    }
}

// The alcohol is free text: a bare number gets its unit, anything else is
// printed as typed.
TEST(VinneEtikety, AlcoholGetsItsUnitOnlyWhenTypedAsANumber)
{
    const struct {
        const char* zadano;
        const char* vytisteno;
    } pripady[] = {
        {"12,5", "12,5 % obj."},
        {" 12 ", "12 % obj."},
        {"12.5", "12.5 % obj."},
        {"12,5 % obj.", "12,5 % obj."},
        {"12,5 % vol", "12,5 % vol"},
        {"alk. 12 %", "alk. 12 %"},
        {"", ""},
    };
    for (const Sablona& sb : kSablony) {
        for (const auto& c : pripady) {
            SCOPED_TRACE(testing::Message() << sb.soubor << ": " << c.zadano);
            Hodnoty h = ryzlink();
            h["OBSAH_ALKOHOL"] = QString::fromUtf8(c.zadano);
            const sestavy::Vystup v = rozvrhnout(sb, h);   // the items point into it
            const auto alkohol = prvky(v, "Alkohol");
            ASSERT_EQ(alkohol.size(), 1);
            EXPECT_EQ(alkohol[0]->text.trimmed().toStdString(), c.vytisteno);
        }
    }
}

// The allergen text ("Uživatelský text 2") is printed as typed, in bold, on
// every shipped wine template, with and without the electronic label's link;
// the program adds no phrase of its own and drops nothing. Read back from the
// PDF as well as from the laid-out page.
TEST(VinneEtikety, AllergenTextIsPrintedAsTypedInBold)
{
    QTemporaryDir dir;
    const char* const pripady[] = {
        "bez siřičitanů",
        "Obsahuje siřičitany, vaječný bílek",
        "Obsahuje: oxid siřičitý, mléko (kasein)",
        "vaječný bílek",
        "",
    };
    for (const Sablona& sb : kSablony) {
        for (const char* odkaz : {"", "https://e-etiketa.vinarstvi-stastny.cz/ryzlink-2021"}) {
            if (*odkaz && !sb.eEtiketa) continue;
            for (const char* text2 : pripady) {
                const QString alergeny = QString::fromUtf8(text2);
                SCOPED_TRACE(testing::Message() << sb.soubor << " link " << odkaz << ": " << text2);
                Hodnoty h = ryzlink();
                h["UZIV_TEXT_2"] = alergeny;
                h["UZIV_TEXT_3"] = QString::fromUtf8(odkaz);
                const sestavy::Vystup v = rozvrhnout(sb, h);
                // One placed text holds the allergens, whole and in bold.
                QVector<const sestavy::PrvekStranky*> radky;
                for (const auto& st : v.stranky)
                    for (const auto& p : st.prvky)
                        if (p.objekt->druh == sestavy::DruhObjektu::Text && !alergeny.isEmpty() &&
                            p.text.trimmed() == alergeny)
                            radky << &p;
                if (!alergeny.isEmpty()) {
                    ASSERT_EQ(radky.size(), 1) << vsechenText(v).toStdString();
                    EXPECT_TRUE(radky[0]->objekt->pismo.tucne);
                    EXPECT_TRUE(sestavy::textSeVejde(*radky[0]));
                }
                const QString text = vsechenText(v);
                // No phrase of the program's own.
                if (!alergeny.contains(QStringLiteral("Obsahuje siřičitany")))
                    EXPECT_FALSE(text.contains(QStringLiteral("Obsahuje siřičitany"))) << text.toStdString();
                // The free line keeps its own line, not in bold.
                bool volnyRadek = false;
                for (const auto& st : v.stranky)
                    for (const auto& p : st.prvky)
                        if (p.text.trimmed() == QStringLiteral("Vyrobeno v České republice")) {
                            volnyRadek = true;
                            EXPECT_FALSE(p.objekt->pismo.tucne);
                        }
                EXPECT_TRUE(volnyRadek) << text.toStdString();
            }
        }
        // The PDF says the same.
        Hodnoty h = ryzlink();
        h["UZIV_TEXT_2"] = QStringLiteral("bez siřičitanů");
        const MemTable t = vazenak(sb.naStrance, h);
        auto s = sestava(sb, t);
        const QString pdf = dir.filePath(QStringLiteral("alergeny_%1.pdf").arg(QString::fromLatin1(sb.soubor)));
        ASSERT_EQ(s->exportovatPdf(pdf), 1);
        QProcess p;
        p.start("pdftotext", {"-raw", pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(text.count(QStringLiteral("bez siřičitanů")), sb.naStrance) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Obsahuje siřičitany")), 0) << text.toStdString();
    }
}

// The link of the electronic label becomes a QR code that reads back as the
// link; without a link neither the code nor its caption is printed.
TEST(VinneEtikety, ElectronicLabelQrCodeOnlyWithALink)
{
    QTemporaryDir dir;
    const struct {
        const char* text3;
        bool kod;
    } pripady[] = {
        {"https://e-etiketa.vinarstvi-stastny.cz/ryzlink-2021", true},
        {"  HTTP://vinarstvi-stastny.cz/e/rr21  ", true},
        {"", false},
        {"viz naše stránky", false},
        {"www.vinarstvi-stastny.cz", false},
    };
    for (const Sablona& sb : kSablony) {
        if (!sb.eEtiketa) continue;
        for (const auto& c : pripady) {
            SCOPED_TRACE(testing::Message() << sb.soubor << ": " << c.text3);
            Hodnoty h = ryzlink();
            h["UZIV_TEXT_3"] = QString::fromUtf8(c.text3);
            h["EAN13"] = QString();    // only the QR code on the page to read
            h["EAN128"] = QString();
            const sestavy::Vystup v = rozvrhnout(sb, h);
            const auto qr = prvky(v, "EEtiketa");
            EXPECT_EQ(qr.size(), c.kod ? 1 : 0);
            EXPECT_EQ(vsechenText(v).contains(QStringLiteral("Složení a výživové údaje")), c.kod);
            if (c.kod) {
                ASSERT_TRUE(qr[0]->kod);
                EXPECT_GE(qr[0]->mm.width(), 15.0);
                EXPECT_EQ(precistKody(v, dir.path()), QStringList{QString::fromUtf8(c.text3).trimmed()});
            }
        }
    }
    // The sheet without the electronic label has no QR code even with a link.
    EXPECT_TRUE(prvky(rozvrhnout(kSablony[0], ryzlink()), "EEtiketa").isEmpty());
}

// The GS1-128 code: the EAN 128 as typed, otherwise the EAN 13 as the GTIN
// with the batch; none without them. The EAN-13 next to it reads back too.
TEST(VinneEtikety, Gs1CodeCarriesTheBatch)
{
    QTemporaryDir dir;
    const struct {
        const char* popis;
        const char* ean13;
        const char* sarze;
        const char* ean128;
        QStringList precteno;   // as the scanner reads them, sorted
    } pripady[] = {
        {"made of the EAN 13 and the batch", "8594001234561", "L21-RR-04", "",
         {"010859400123456110L21-RR-04", "8594001234561"}},
        {"typed, with a best-before date", "8594001234561", "L21-RR-04", "(01)08594001234561(17)251231(10)A12",
         {"01085940012345611725123110A12", "8594001234561"}},
        {"no batch", "8594001234561", "", "", {"8594001234561"}},
        {"no EAN 13", "", "L21-RR-04", "", {}},
    };
    for (const Sablona& sb : kSablony) {
        if (!sb.gs1) continue;
        for (const auto& c : pripady) {
            SCOPED_TRACE(testing::Message() << sb.soubor << ": " << c.popis);
            Hodnoty h = ryzlink();
            h["EAN13"] = QString::fromLatin1(c.ean13);
            h["OZNACENI_SARZE"] = QString::fromLatin1(c.sarze);
            h["EAN128"] = QString::fromLatin1(c.ean128);
            h["UZIV_TEXT_3"] = QString();
            const sestavy::Vystup v = rozvrhnout(sb, h);
            EXPECT_EQ(prvky(v, "Gs1").size(), c.precteno.size() == 2 ? 1 : 0);
            EXPECT_EQ(precistKody(v, dir.path()), c.precteno);
        }
    }
}

// A code the printer cannot make stops the print with a message naming the
// label's object and the data, not with a crash or a blank label.
TEST(VinneEtikety, WrongCodeDataStopsWithAClearMessage)
{
    const struct {
        const char* sloupec;
        const char* hodnota;
        const char* objekt;
        const char* zprava;
    } pripady[] = {
        {"EAN128", "0108594001234561", "Gs1", "0108594001234561"},
        {"EAN128", "(01)08594001234562(10)A1", "Gs1", "(01)08594001234562(10)A1"},
        // A wrong EAN 13 is reported as the EAN 13, before the GS1 code made of it.
        {"EAN13", "8594001234568", "Ean13", "EAN-13 „8594001234568“ má chybnou kontrolní číslici 8, správná je 1"},
        // The batch goes into the code made of the EAN 13.
        {"OZNACENI_SARZE", "L 21", "Gs1", "nepovolený znak"},
        {"OZNACENI_SARZE", "šarže 4", "Gs1", "diakritikou"},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.hodnota);
        Hodnoty h = ryzlink();
        h[QString::fromLatin1(c.sloupec)] = QString::fromUtf8(c.hodnota);
        try {
            rozvrhnout(kSablony[0], h);
            ADD_FAILURE() << "printed";
        } catch (const sestavy::ChybaSablony& e) {
            EXPECT_TRUE(e.zprava().contains(QStringLiteral("„%1“").arg(QString::fromLatin1(c.objekt)))) << e.zprava().toStdString();
            EXPECT_TRUE(e.zprava().contains(QString::fromUtf8(c.zprava))) << e.zprava().toStdString();
        }
    }
}

// Fourteen different wines on a sheet, painted at 300 dpi: every code of every
// label reads back, inside that label's own place, as that label's value.
TEST(VinneEtikety, EveryCodeOnASheetReadsAsItsOwnLabel)
{
    QTemporaryDir dir;
    std::vector<Hodnoty> vina;
    for (int i = 0; i < 14; ++i) {
        Hodnoty h = ryzlink();
        h["NAZEV_VYROBEK_1"] = QStringLiteral("Víno č. %1").arg(i + 1);
        const QString dvanact = QStringLiteral("8594%1").arg(1000 + 37 * i, 8, 10, QChar(u'0'));
        // Typed without its check digit: it is added, and no GS1 code is made of it.
        h["EAN13"] = i % 5 == 3 ? dvanact : sKontrolniCislici(dvanact);
        h["OZNACENI_SARZE"] = QStringLiteral("L22-%1").arg(7 * i + 1);
        h["UZIV_TEXT_3"] = QStringLiteral("https://e-etiketa.vinarstvi-stastny.cz/vino-%1").arg(i + 1);
        if (i == 6) h["EAN128"] = QStringLiteral("(01)0%1(17)251231(10)X7").arg(sKontrolniCislici(dvanact));
        vina.push_back(h);
    }
    const auto ocekavane = [&vina](const Sablona& sb, int i) {
        const Hodnoty& h = vina[i];
        const QString ean = h.at("EAN13").size() == 12 ? sKontrolniCislici(h.at("EAN13")) : h.at("EAN13");
        QStringList k{"EAN-13:" + ean};
        if (sb.gs1 && i == 6) k << "CODE-128:010" + ean + "17251231" + "10X7";
        else if (sb.gs1 && h.at("EAN13").size() == 13) k << "CODE-128:010" + ean + "10" + h.at("OZNACENI_SARZE");
        if (sb.eEtiketa) k << "QR-Code:" + h.at("UZIV_TEXT_3");
        k.sort();
        return k;
    };

    for (const Sablona& sb : {kSablony[0], kSablony[1]}) {
        SCOPED_TRACE(sb.soubor);
        const MemTable t = vazenak(vina);
        auto s = sestava(sb, t);
        const sestavy::Vystup v = sestavy::rozvrhnout(s->data(), *s->data().sablona);
        ASSERT_EQ(v.stranky.size(), 1);
        const QImage strana = sestavy::obrazStranky(v.stranky[0], 300);
        const double px = 300 / 25.4;
        const auto nazvy = prvky(v, "Nazev1");
        ASSERT_EQ(nazvy.size(), 14);
        QStringList vsechnyKody;
        for (const sestavy::PrvekStranky* nazev : nazvy) {
            // The label is found by its name; its place on the sheet by where the name stands.
            const int i = nazev->text.mid(QStringLiteral("Víno č. ").size()).toInt() - 1;
            ASSERT_TRUE(i >= 0 && i < 14) << nazev->text.toStdString();
            SCOPED_TRACE(nazev->text.toStdString());
            const int sloupec = int(nazev->mm.left() / sb.stitekX);
            const int radek = int((nazev->mm.top() - sb.horniOkraj) / sb.stitekY);
            const QRect misto(qRound(sloupec * sb.stitekX * px), qRound((sb.horniOkraj + radek * sb.stitekY) * px),
                              qRound(sb.stitekX * px), qRound(sb.stitekY * px));
            const QStringList kody = kodyVObrazku(strana.copy(misto), dir.filePath(QStringLiteral("stitek%1.png").arg(i)));
            EXPECT_EQ(kody, ocekavane(sb, i));
            vsechnyKody << kody;
        }
        // Nothing lies across two labels where no single place would hold it.
        vsechnyKody.sort();
        EXPECT_EQ(kodyVObrazku(strana, dir.filePath("strana.png")), vsechnyKody);
    }
}

// An EAN-13 the scanners would refuse or read as another article (a wrong
// check digit, a letter, too few or too many digits) stops the print with a
// Czech message naming the typed value; no PDF with a wrong code is written.
TEST(VinneEtikety, InvalidEan13IsNamedNotPrinted)
{
    QTemporaryDir dir;
    const struct {
        const char* ean;
        const char* zprava;
    } pripady[] = {
        {"8594001234568", "chybnou kontrolní číslici 8, správná je 1"},
        {"85940012345A1", "smí obsahovat jen číslice"},
        {"8594OO1234561", "smí obsahovat jen číslice"},
        {"8594 001234561", "smí obsahovat jen číslice"},
        {"85940012345", "má 11 číslic, potřebuje 12 nebo 13"},
        {"85940012345612", "má 14 číslic, potřebuje 12 nebo 13"},
    };
    for (const Sablona& sb : kSablony) {
        for (const auto& c : pripady) {
            SCOPED_TRACE(testing::Message() << sb.soubor << ": " << c.ean);
            Hodnoty h = ryzlink();
            h["EAN13"] = QString::fromLatin1(c.ean);
            const MemTable t = vazenak(3, h);
            auto s = sestava(sb, t);
            const QString pdf = dir.filePath("chyba.pdf");
            try {
                s->exportovatPdf(pdf);
                ADD_FAILURE() << "printed";
            } catch (const sestavy::ChybaSablony& e) {
                EXPECT_TRUE(e.zprava().contains(QStringLiteral("EAN-13 „%1“").arg(QString::fromLatin1(c.ean)))) << e.zprava().toStdString();
                EXPECT_TRUE(e.zprava().contains(QString::fromUtf8(c.zprava))) << e.zprava().toStdString();
            }
            EXPECT_FALSE(QFile::exists(pdf));
        }
    }
}


// The shipped simple label sheets print the EAN 128 the editor offers: with
// identifiers in parentheses as GS1-128, any other text as Code 128, nothing
// when it is empty; the EAN-13 and the texts stay. Every code reads back.
TEST(JednoducheStitky, Ean128IsPrintedWhenTyped)
{
    QTemporaryDir dir;
    const std::pair<const char*, int> sloupce[] = {
        {"TEXT60_01", 60}, {"TEXT60_02", 60}, {"TEXT60_03", 60}, {"TEXT60_04", 60}, {"TEXT60_05", 60},
        {"TEXT120_01", 120}, {"TEXT120_02", 60}, {"EAN_13", 15}, {"EAN_128", 160},
    };
    const struct {
        const char* popis;
        const char* ean13;
        const char* ean128;
        QStringList kody;   // as zbarimg reads them, sorted
    } pripady[] = {
        {"GS1-128 beside the EAN-13", "8594001234561", "(01)08594001234561(10)L21-04",
         {"CODE-128:010859400123456110L21-04", "EAN-13:8594001234561"}},
        {"GS1-128 alone", "", "(01)08594001234561(17)251231", {"CODE-128:010859400123456117251231"}},
        {"any other text", "", "SKLAD-B-12", {"CODE-128:SKLAD-B-12"}},
        {"none", "8594001234561", "", {"EAN-13:8594001234561"}},
    };
    for (const char* soubor : {"simple_14_01.fr3", "simple_21_01.fr3"}) {
        for (const auto& c : pripady) {
            SCOPED_TRACE(testing::Message() << soubor << ": " << c.popis);
            MemTable t;
            t.pridatPole("ID", TypPole::Int);
            for (const auto& [sloupec, delka] : sloupce) t.pridatPole(QString::fromLatin1(sloupec), TypPole::Text, delka);
            t.otevrit();
            t.pridat();
            t.nastavit("ID", 1);
            t.nastavit("TEXT60_01", QStringLiteral("Sklep 3 – regál B"));
            t.nastavit("TEXT60_04", QStringLiteral("Stáčení: duben 2024"));
            t.nastavit("TEXT120_01", QStringLiteral("Veltlínské zelené 2023, sudy č. 14–17"));
            t.nastavit("EAN_13", QString::fromLatin1(c.ean13));
            t.nastavit("EAN_128", QString::fromLatin1(c.ean128));
            t.ulozit();
            sestavy::Sestava s;
            s.nacistZeSouboru(kSlozka + QString::fromLatin1(soubor));
            s.pridatTabulku(QStringLiteral("Vazenak"), t);
            const sestavy::Vystup v = sestavy::rozvrhnout(s.data(), *s.data().sablona);
            ASSERT_EQ(v.stranky.size(), 1);
            EXPECT_EQ(kodyVObrazku(sestavy::obrazStranky(v.stranky[0], 300), dir.filePath("simple.png")), c.kody);
            // The texts stay, whole, inside the label.
            for (const auto& p : v.stranky[0].prvky) {
                if (p.objekt->druh == sestavy::DruhObjektu::Text) EXPECT_TRUE(sestavy::textSeVejde(p)) << p.text.toStdString();
                EXPECT_LE(p.mm.right(), QByteArray(soubor).contains("_14_") ? 105.0 : 70.0);
                EXPECT_LE(p.mm.bottom(), 0.4 + 42.3);
            }
            const QString text = vsechenText(v);
            EXPECT_TRUE(text.contains(QStringLiteral("Stáčení: duben 2024")));
            EXPECT_TRUE(text.contains(QStringLiteral("Veltlínské zelené 2023")));
        }
    }
}

} // namespace
