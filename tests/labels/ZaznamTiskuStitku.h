#pragma once
// A report runner for label prints: records every run (kind, job name,
// copies, printer, the labels of "Vazenak" and the pages laid out as PDF)
// instead of showing a window or printing.

#include "labels/TiskStitku.h"
#include "reports/engine/Sestava.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

class ZaznamTiskuStitku : public sestavy::SpoustecSestavy {
public:
    struct Beh {
        QString druh;   // "nahled", "tisk", "navrh"
        QString nazev, soubor, tiskarna;
        int kopie = 0;
        int stran = 0;
        QString vystavce;   // the expression of the variable VystavceObchodniJmeno
    };

    // A preview records the printer its print dialog would start on.
    void nahled(sestavy::Sestava& s) override { zapsat(QStringLiteral("nahled"), s, s.tiskarna()); }
    void tisk(sestavy::Sestava& s, const QString& tiskarna) override { zapsat(QStringLiteral("tisk"), s, tiskarna); }
    void navrh(sestavy::Sestava& s, UlozitSablonu ulozit) override
    {
        zapsat(QStringLiteral("navrh"), s, {});
        if (upravitVNavrhu) upravitVNavrhu(s);
        if (ulozitVNavrhu) ulozeno = ulozit(s);
    }

    std::vector<Beh> behy;
    // What the user does in the designer before saving.
    std::function<void(sestavy::Sestava&)> upravitVNavrhu;
    bool ulozitVNavrhu = false;
    std::optional<bool> ulozeno;

private:
    void zapsat(const QString& druh, sestavy::Sestava& s, const QString& tiskarna)
    {
        Beh b{druh, s.nazev(), s.jmenoSouboru(), tiskarna, s.pocetKopii(), 0,
              s.vyrazPromenne(QStringLiteral("VystavceObchodniJmeno")).value_or(QString())};
        b.stran = s.exportovatPdf(m_dir.filePath(QStringLiteral("beh.pdf")));
        behy.push_back(b);
    }
    QTemporaryDir m_dir;
};
