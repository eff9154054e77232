#pragma once
// The web side of the program's releases: the version file the firm's
// support publishes, the check at start-up, the download of the program's
// Debian package and its installation.
//
// The web base (param.ini [WEB] ADRESA, ending in "/"): the version file is
// base + "xml/korbato2019.xml", packages are base + "data/" + file name.
// The version file (UTF-8 XML):
//
//   <korbato><Item>
//     <ApplicationName>Korbato 2019</ApplicationName>
//     <ApplicationVersion>9.19.4.0</ApplicationVersion>   four numbers
//     <ReleaseDate>14.12.2026</ReleaseDate>
//     <AutoInstall>1</AutoInstall>           at least 1: may be installed from the program
//     <FileSize>12345678</FileSize>          bytes of the package
//     <FileHash>0123…cdef</FileHash>         MD5 of the package, 32 hexadecimal digits
//     <FileSha256>…</FileSha256>             SHA-256 of the package, 64 digits (optional, checked when given)
//     <FileName>korbato_9.19.4.0_amd64.deb</FileName>
//     <Param01>0</Param01>
//   </Item></korbato>
//
// A downloaded package is installed only when its size (when the file gives
// one), MD5 and SHA-256 (when given) match; otherwise it is deleted at once
// and never run. Installing runs, after the program has ended, the desktop's
// administrator prompt: pkexec apt-get install on the package file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <optional>

class QObject;

inline constexpr const char* kSekceWeb = "WEB";
inline constexpr const char* kSouborVerzeNaWebu = "xml/korbato2019.xml";

struct rInfoOVerziAplikace {
    QString WebApplicationName;
    QString WebApplicationVersion;
    QString WebReleaseDate;
    int WebAutoInstall = -1;
    qint64 WebFileSize = -1;
    QString WebFileHash;        // MD5
    QString WebFileSha256;      // SHA-256, empty when the file gives none
    QString WebFileName;
    QString WebParam01;
    bool ProbehloNacteniWebOk = false;
    bool JeNaWebuNovejsiVerze = false;
    QString UkladaciAdresar;
    QString FullPathDatabaze;
    QString VelikostDatabaseMB;
    QString ApplicationTitleLocal;
};

// W newer than L: both split at "." into exactly four whole numbers (a part
// that is not a number counts as -1, a version of another count of parts as
// 0.0.0.0); the first position where they differ decides. Equal is not newer.
bool JeNovejsiVerze(const QString& mistni, const QString& web);

// The web base with a trailing "/", and the addresses made from it.
QString NormalizovatZakladniAdresu(const QString& adresa);
QString AdresaSouboruVerze(const QString& zaklad);
QString AdresaBalicku(const QString& zaklad, const QString& nazevSouboru);

// Parses the version file (trimmed body). False for an empty body or an XML
// error; otherwise fills the fields and compares with mistniVerze.
bool RozebratInformaceOVerzi(const QByteArray& telo, const QString& mistniVerze, rInfoOVerziAplikace& info);

// GET of the version file and its parsing; blocks (a local event loop), so it
// runs on any thread. ProbehloNacteniWebOk tells whether it worked.
rInfoOVerziAplikace NacistInformaceOVerzi(const QString& zaklad, const QString& mistniVerze, int limitSekund = 20);

// What the start-up check shows once the version file was read: status panel
// 0 ("Na webu je verze …" / "Na webu je shodná verze ") when the web version
// is not empty, and the notice about a newer version. Nothing for a file
// that could not be read.
struct ZpravyKontrolyVerze {
    std::optional<QString> panel0;
    std::optional<QString> oznameni;
};
ZpravyKontrolyVerze VyhodnotitKontroluVerze(const rInfoOVerziAplikace& info, const QString& mistniVerze);

// The start-up check: reads the version file on a thread of lower priority
// (freed when it ends) and, in the thread of `kontext`, sets panel 0 through
// nastavPanel, shows the notice for 6 seconds and hands the result to
// poNacteni. An empty base does nothing.
class TGetWebInfoVersion : public QThread {
    Q_OBJECT
public:
    TGetWebInfoVersion(QString zaklad, QString mistniVerze, QObject* kontext,
                       std::function<void(int, const QString&)> nastavPanel,
                       std::function<void(const rInfoOVerziAplikace&)> poNacteni = {});
    static TGetWebInfoVersion* spustit(const QString& zaklad, const QString& mistniVerze, QObject* kontext,
                                       std::function<void(int, const QString&)> nastavPanel,
                                       std::function<void(const rInfoOVerziAplikace&)> poNacteni = {});

protected:
    void run() override;

private:
    QString m_zaklad, m_mistni;
    QObject* m_kontext;
    std::function<void(int, const QString&)> m_nastavPanel;
    std::function<void(const rInfoOVerziAplikace&)> m_poNacteni;
};

// Bytes as "### ### ### ### ###" (groups of three digits, blank-separated).
QString FormatBajtu(qint64 bajty);

// Downloads the package of the version file (read again into `info`) into
// cil; each received block reports the bytes received so far. True only when
// the version file was read and the download completed (HTTP 200). The
// file is created anew (an older one of the same name is overwritten).
bool TWSGetSoftwareFromWeb(const QString& zaklad, const QString& mistniVerze, const QString& cil,
                           rInfoOVerziAplikace& info, const std::function<void(qint64)>& prubeh, int limitSekund = 60);

QString Md5Souboru(const QString& soubor);      // 32 upper-case hexadecimal digits, empty when unreadable
QString Sha256Souboru(const QString& soubor);   // 64 upper-case hexadecimal digits

enum class VysledekOvereniBalicku { Shoda, SouborNenalezen, NelzeOtevrit, SpatnaVelikost, NesouhlasiMd5, NesouhlasiSha256 };
struct OvereniBalicku {
    VysledekOvereniBalicku vysledek = VysledekOvereniBalicku::SouborNenalezen;
    qint64 velikost = -1;
    QString md5, sha256;   // computed
};
// Checks the downloaded file against the version file; any mismatch deletes it.
OvereniBalicku OveritBalicek(const QString& soubor, const rInfoOVerziAplikace& info);

// The installation that runs once the program has ended.
struct PrikazInstalace {
    QString program;
    QStringList argumenty;
};
PrikazInstalace SestavitPrikazInstalace(const QString& balicek);
void NaplanovatInstalaci(const PrikazInstalace& p);
std::optional<PrikazInstalace> NaplanovanaInstalace();
void ZrusitNaplanovanouInstalaci();
// Starts the planned installation as a process of its own (the program is
// ending); false when none is planned or it cannot start.
bool SpustitNaplanovanouInstalaci();

// The dialog's steps, free of windows. The window shows the information box,
// the progress bar and its label.
class RozhraniAktualizace {
public:
    virtual ~RozhraniAktualizace() = default;
    virtual void vymazatInformace() = 0;
    virtual void pridatInformaci(const QString& radek) = 0;
    virtual void nastavitMaximum(qint64 maximum) = 0;
    virtual void nastavitPrubeh(qint64 prijato, const QString& popisek, bool hned) = 0;
    virtual void resetPrubehu() = 0;
};

struct NastaveniAktualizace {
    QString zaklad;             // the web base
    QString mistniVerze;
    QString slozkaStazeni;      // the update folder
    QString slozkaKorene;       // the program's root folder (shown in the question)
    bool sitovyProvoz = false;  // param.ini DATABASE/NET = 2
};

enum class KonecAktualizace {
    PovolitPrikaz,     // the command may be used again
    PrikazZakazan,     // it stays disabled
    ZavritDialog,      // close the dialog
    UkoncitProgram,    // the installation is planned: end the program
};

// "Zahájit stahování aktualizace": read, compare, download with progress,
// verify, install (InstalovatBalicek).
KonecAktualizace ZahajitStahovaniAktualizace(const NastaveniAktualizace& n, RozhraniAktualizace& okno);
// The installation of a package file: a missing file says so and closes the
// dialog; otherwise the question, and Yes plans the installation.
KonecAktualizace InstalovatBalicek(const QString& balicek, const NastaveniAktualizace& n, RozhraniAktualizace& okno);

class IniSoubor;
class TDM1;
// The web base of param.ini ([WEB] ADRESA); empty: the program never asks the web.
QString ZakladniAdresaWebu(const IniSoubor& paramIni);
// The dialog's settings for the running program: the web base, its version,
// a download folder the user may write to (the update folder, or the user's
// own for an installed package), the installation's root, network operation.
NastaveniAktualizace NastaveniAktualizaceProgramu(TDM1& dm);
