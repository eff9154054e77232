#pragma once
// A report runner that records every run instead of showing a window, and
// a Reports folder in a temporary directory filled with test templates.

#include "TestDb.h"
#include "data/Databaze.h"
#include "reports/TiskSestav.h"
#include "reports/engine/Sestava.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class ZaznamBehu : public sestavy::SpoustecSestavy {
public:
    struct Beh {
        QString druh;   // "nahled", "tisk", "navrh"
        QString nazev, soubor;
        QStringList datasety;
        int kopie = 0;
        int stran = -1;   // pages laid out when pdf is set
    };

    void nahled(sestavy::Sestava& s) override { zapsat(QStringLiteral("nahled"), s); }
    void tisk(sestavy::Sestava& s, const QString&) override { zapsat(QStringLiteral("tisk"), s); }
    void navrh(sestavy::Sestava& s, UlozitSablonu ulozit) override
    {
        zapsat(QStringLiteral("navrh"), s);
        if (ulozitVNavrhu) ulozeno = ulozit(s);
    }

    std::vector<Beh> behy;
    // When set, every run is also laid out into this PDF file.
    QString pdf;
    // Looks at the report while it runs.
    std::function<void(sestavy::Sestava&)> priBehu;
    bool ulozitVNavrhu = false;
    std::optional<bool> ulozeno;

private:
    void zapsat(const QString& druh, sestavy::Sestava& s)
    {
        Beh b{druh, s.nazev(), s.jmenoSouboru(), s.jmenaDatasetu(), s.pocetKopii()};
        if (!pdf.isEmpty()) b.stran = s.exportovatPdf(pdf);
        behy.push_back(b);
        if (priBehu) priBehu(s);
    }
};

// Copies a fixture template to a path under the Reports folder.
inline void pripravitSablonu(const QString& slozkaSestav, const QString& relativni, const QString& fixture)
{
    const QString cil = slozkaSestav + relativni;
    QDir().mkpath(QFileInfo(cil).path());
    QFile::remove(cil);
    if (!QFile::copy(QStringLiteral(KORBATO_FIXTURES "/sablony_tisk/") + fixture, cil))
        throw std::runtime_error("cannot copy the template " + fixture.toStdString());
}

// A database copy, a Reports folder of its own and a print context whose runs
// are recorded and whose template loads are listed.
class ProstrediTisku : public ::testing::Test {
protected:
    void SetUp() override
    {
        spojeni = db.pripojit();
        databaze = std::make_unique<Databaze>(*spojeni);
        sestavy = slozka.path() + "/Reports/";
        QDir().mkpath(sestavy);
        k.spojeni = spojeni.get();
        k.slozkaSestav = sestavy;
        k.spoustec = &behy;
        k.priNacteniSablony = [this](const QString& c) { nactene << c; };
    }

    QVariant jedna(const QString& sql) { return JednaHodnota(*spojeni, sql); }

    TestDb db;
    std::unique_ptr<fb::Spojeni> spojeni;
    std::unique_ptr<Databaze> databaze;
    QTemporaryDir slozka;
    QString sestavy;
    ZaznamBehu behy;
    QStringList nactene;
    KontextTisku k;
};
