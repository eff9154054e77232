#pragma once
// Local settings files in Windows INI syntax ([SECTION], KEY=value; section
// and key names compared without regard to case). Every write goes straight
// to the file, and a file that cannot be read is treated as empty.

#include <QString>
#include <QStringList>
#include <QVector>

class IniSoubor {
public:
    explicit IniSoubor(QString cesta);

    const QString& cesta() const { return m_cesta; }
    bool existuje() const;

    QString text(const QString& sekce, const QString& klic, const QString& vychozi = {}) const;
    int cislo(const QString& sekce, const QString& klic, int vychozi = 0) const;
    bool logicka(const QString& sekce, const QString& klic, bool vychozi = false) const;
    bool maKlic(const QString& sekce, const QString& klic) const;

    // Returns false when the file cannot be written.
    bool zapsat(const QString& sekce, const QString& klic, const QString& hodnota);
    bool zapsatCislo(const QString& sekce, const QString& klic, int hodnota);
    bool zapsatLogickou(const QString& sekce, const QString& klic, bool hodnota);
    bool smazatSekci(const QString& sekce);

private:
    struct Radek {
        QString klic, hodnota;
    };
    struct Sekce {
        QString nazev;
        QVector<Radek> radky;
    };
    void nacist();
    bool ulozit() const;
    const Radek* najdi(const QString& sekce, const QString& klic) const;

    QString m_cesta;
    QVector<Sekce> m_sekce;
};
