/*
 * Keeps the last folder used in a user's file dialog in the per-user INI settings, and answers a
 * start folder that falls back to documents, then home, when that folder no longer exists.
 */
#include "SlozkaDialogu.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char* const kKlic = "Dialogy/PosledniSlozka";

QSettings nastaveniUzivatele()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korbato"), QStringLiteral("Korbato2019"));
}

} // namespace

QString SlozkaDialogu()
{
    const QString posledni = nastaveniUzivatele().value(QLatin1String(kKlic)).toString();
    // A remembered folder that has since been deleted or renamed is skipped.
    if (!posledni.isEmpty() && QFileInfo(posledni).isDir()) return posledni;
    const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dokumenty.isEmpty() && QFileInfo(dokumenty).isDir()) return dokumenty;
    return QDir::homePath();
}

void ZapamatovatSlozkuDialogu(const QString& souborNeboSlozka)
{
    if (souborNeboSlozka.trimmed().isEmpty()) return;
    const QFileInfo f(souborNeboSlozka);
    // A path that is not a folder, even one that does not exist yet, gives its parent, so a save
    // target remembers where it was to go.
    const QString slozka = f.isDir() ? f.absoluteFilePath() : f.absolutePath();
    QSettings s = nastaveniUzivatele();
    s.setValue(QLatin1String(kKlic), slozka);
}

QString NavrhUlozeni(const QString& jmenoSouboru) { return QDir(SlozkaDialogu()).filePath(jmenoSouboru); }
