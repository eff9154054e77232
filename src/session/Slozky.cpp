#include "Slozky.h"

#include "VyjimkaLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString sLomitkem(QString s)
{
    s.replace(u'\\', u'/');
    if (!s.endsWith(u'/')) s += u'/';
    return s;
}

constexpr QFileDevice::Permissions kPravaSouboru =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

// Copies through a temporary name, so that a copy cut short (full disk) never
// stands under the real name and is taken for the user's file.
bool kopirovat(const QString& zdroj, const QString& cil)
{
    const QString docasny = cil + QStringLiteral(".kopie");
    QFile::remove(docasny);
    if (!QFile::copy(zdroj, docasny)) return false;
    // The shipped file belongs to the system and is read-only; the user's copy is the user's.
    QFile::setPermissions(docasny, kPravaSouboru);
    if (!QFile::rename(docasny, cil)) {
        QFile::remove(docasny);
        return false;
    }
    return true;
}

} // namespace

Slozky::Slozky(const QString& slozkaProgramu) : m_program(sLomitkem(slozkaProgramu)), m_nastaveni(m_program) {}

Slozky::Slozky(const QString& slozkaProgramu, const QString& slozkaUzivatele)
    : m_program(sLomitkem(slozkaProgramu)), m_uzivatel(sLomitkem(slozkaUzivatele)), m_nastaveni(m_uzivatel)
{
}

bool Slozky::jeBalicek(const QString& slozkaProgramu)
{
    const QString p = sLomitkem(slozkaProgramu);
    if (QFileInfo::exists(p + QLatin1String(kZnackaBalicku))) return true;
    const QFileInfo f(p);
    return f.isDir() && !f.isWritable();
}

QString Slozky::uzivatelskaSlozka()
{
    return sLomitkem(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) + QStringLiteral("Korbato/");
}

Slozky Slozky::zProgramu()
{
    const QString p = QCoreApplication::applicationDirPath();
    if (!jeBalicek(p)) return Slozky(p);
    Slozky s(p, uzivatelskaSlozka());
    // The user's folder is prepared by the first call only (at start, before
    // the data module exists); later calls (the event log) just read the folders.
    static const bool pripraveno = [&s] {
        const QString chyba = s.pripravitUzivatelskaData();
        if (!chyba.isEmpty()) {
            // The start-up then reports the missing database as any failed connection does.
            try {
                VyjimkaLog(s.xml()).zapsat(chyba, QStringLiteral("Slozky"));
            } catch (const TichePreruseni&) {
            }
        }
        NastavitZamkyDatabaze(s);
        return true;
    }();
    (void)pripraveno;
    return s;
}

bool Slozky::vBin() const { return m_program.toUpper().contains(QStringLiteral("BIN/")); }

// The root is P without its last four characters ("BIN/").
QString Slozky::korenA() const { return (vBin() ? m_program.left(m_program.size() - 4) : m_program).trimmed(); }

QString Slozky::korenB() const { return vBin() ? m_program.left(m_program.size() - 4).trimmed() : QString(); }

QString Slozky::pripravitUzivatelskaData() const
{
    if (!balicek()) return {};
    for (const QString& s : {m_uzivatel, data(), archiv(), xml(), sestavy() + QStringLiteral("USER/"),
                             sestavy() + QStringLiteral("USERS/")}) {
        if (!QDir().mkpath(s)) return QStringLiteral("Složku %1 nelze vytvořit").arg(QDir::toNativeSeparators(s));
    }

    const QString databaze = data() + QStringLiteral("KORBATO.FDB");
    const QString sablonaDatabaze = dataInstalace() + QStringLiteral("KORBATO.FDB");
    if (!QFileInfo::exists(databaze) && QFileInfo::exists(sablonaDatabaze) && !kopirovat(sablonaDatabaze, databaze))
        return QStringLiteral("Prázdnou databázi %1 nelze zkopírovat do %2")
            .arg(QDir::toNativeSeparators(sablonaDatabaze), QDir::toNativeSeparators(databaze));

    const QString zdroj = sestavyInstalace();
    if (QFileInfo(zdroj).isDir()) {
        const QDir koren(zdroj);
        QDirIterator it(zdroj, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString soubor = it.next();
            const QString cil = sestavy() + koren.relativeFilePath(soubor);
            if (QFileInfo::exists(cil)) continue;
            if (!QDir().mkpath(QFileInfo(cil).absolutePath()) || !kopirovat(soubor, cil))
                return QStringLiteral("Šablonu %1 nelze zkopírovat do %2")
                    .arg(QDir::toNativeSeparators(soubor), QDir::toNativeSeparators(cil));
        }
    }
    return {};
}

void NastavitZamkyDatabaze(const Slozky& slozky)
{
    if (!slozky.balicek() || !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) return;
    // The per-user runtime folder when the session has one, else the user's data folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString zamky = (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
                              ? sLomitkem(runtime) + QStringLiteral("korbato-firebird/")
                              : slozky.program() + QStringLiteral("FBLOCK/");
    if (QDir().mkpath(zamky)) qputenv("FIREBIRD_LOCK", QFile::encodeName(zamky));
}
