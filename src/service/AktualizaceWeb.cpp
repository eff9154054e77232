/*
 * Checks a web folder for a newer program version and installs it. The folder's version file is
 * fetched and parsed into rInfoOVerziAplikace, its version compared part by part with the local
 * build; on request the listed package is downloaded into the update folder, checked against the
 * size and hashes the version file gives, and turned into a pkexec apt-get command. That command
 * is only stored in a mutex-guarded slot shared by the schedule, read, clear and start functions,
 * so the caller chooses when it runs. A low-priority thread does the check in the background and
 * posts the result to the window's thread.
 */
#include "AktualizaceWeb.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "session/Slozky.h"
#include "session/Verze.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <array>
#include <memory>
#include <mutex>

namespace {

const QString kChybove = QStringLiteral("Chybové hlášení");

// Four whole numbers; a part that is not a number is -1; another count of
// parts gives 0.0.0.0.
std::array<long long, 4> CastiVerze(const QString& verze)
{
    // Examples: " 1.2.x.4" gives {1, 2, -1, 4}; "1.2.3" gives {0, 0, 0, 0}.
    const QStringList casti = verze.trimmed().split(u'.');
    std::array<long long, 4> v{0, 0, 0, 0};
    if (casti.size() != 4) return v;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const long long n = casti[i].trimmed().toLongLong(&ok);
        v[size_t(i)] = ok ? n : -1;
    }
    return v;
}

struct OdpovedHttp {
    bool ok = false;
    QByteArray telo;
};

// GET with a local event loop. Each block goes to `blok` when given (then the
// body is not kept).
OdpovedHttp Stahnout(const QString& adresa, int limitSekund, const std::function<bool(const QByteArray&)>& blok = {})
{
    // The result starts as failed, so an invalid or scheme-less address returns without a request.
    OdpovedHttp o;
    const QUrl url(adresa);
    if (!url.isValid() || url.scheme().isEmpty()) return o;
    QNetworkAccessManager spojeni;
    QNetworkRequest pozadavek(url);
    // Redirects are followed except from https down to http.
    pozadavek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // At least one second; the transfer aborts when no data moves for that long.
    pozadavek.setTransferTimeout(qMax(1, limitSekund) * 1000);
    // Declared after the manager, so the reply is deleted first when the function returns.
    std::unique_ptr<QNetworkReply> odpoved(spojeni.get(pozadavek));
    bool zapisOk = true;
    auto precist = [&] {
        const QByteArray kus = odpoved->readAll();
        if (kus.isEmpty()) return;
        const int stav = odpoved->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (blok) {
            // Only a 200 response reaches the block, so an error page is never written to the
            // file; a block that fails aborts the reply and the result fails even if the network
            // saw no fault.
            if (stav == 200 && zapisOk && !blok(kus)) {
                zapisOk = false;
                odpoved->abort();
            }
        } else {
            o.telo += kus;
        }
    };
    // A reply already finished (an immediate fault) skips the loop; user input is held back while
    // waiting, other events still run.
    if (!odpoved->isFinished()) {
        QEventLoop smycka;
        QObject::connect(odpoved.get(), &QNetworkReply::readyRead, &smycka, precist);
        QObject::connect(odpoved.get(), &QNetworkReply::finished, &smycka, &QEventLoop::quit);
        smycka.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Picks up data that arrived with finished, or all data when no loop ran.
    precist();
    const int stav = odpoved->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Success needs a block writer that never failed, no network error and status 200.
    o.ok = zapisOk && odpoved->error() == QNetworkReply::NoError && stav == 200;
    return o;
}

QString HashSouboru(const QString& soubor, QCryptographicHash::Algorithm algoritmus)
{
    QFile f(soubor);
    // An empty string means the file could not be read; OveritBalicek treats it so.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(algoritmus);
    if (!h.addData(&f)) return {};
    // Upper-case hex; comparisons with the web values ignore case.
    return QString::fromLatin1(h.result().toHex()).toUpper();
}

std::mutex g_instalaceZamek;
std::optional<PrikazInstalace> g_instalace;

} // namespace

bool JeNovejsiVerze(const QString& mistni, const QString& web)
{
    const auto l = CastiVerze(mistni);
    const auto w = CastiVerze(web);
    for (size_t i = 0; i < 4; ++i)
        if (l[i] != w[i]) return w[i] > l[i];
    return false;
}

QString NormalizovatZakladniAdresu(const QString& adresa)
{
    QString a = adresa.trimmed();
    // An empty address stays empty rather than becoming a lone slash.
    if (!a.isEmpty() && !a.endsWith(u'/')) a += u'/';
    return a;
}

QString AdresaSouboruVerze(const QString& zaklad)
{
    return NormalizovatZakladniAdresu(zaklad) + QLatin1String(kSouborVerzeNaWebu);
}

QString AdresaBalicku(const QString& zaklad, const QString& nazevSouboru)
{
    // Percent-encoding also encodes a slash, so the file name stays one segment under data/.
    return NormalizovatZakladniAdresu(zaklad) + QStringLiteral("data/") + QString::fromLatin1(QUrl::toPercentEncoding(nazevSouboru));
}

bool RozebratInformaceOVerzi(const QByteArray& telo, const QString& mistniVerze, rInfoOVerziAplikace& info)
{
    // The flags are reset first, so every early return leaves info marked as not loaded.
    info.ProbehloNacteniWebOk = false;
    info.JeNaWebuNovejsiVerze = false;
    const QByteArray text = telo.trimmed();
    if (text.isEmpty()) return false;
    QDomDocument doc;
    if (!doc.setContent(text)) return false;
    // A missing Item element leaves every field empty, yet the parse still counts as loaded.
    const QDomElement item = doc.documentElement().firstChildElement(QStringLiteral("Item"));
    auto prvek = [&item](const char* jmeno) { return item.firstChildElement(QLatin1String(jmeno)).text().trimmed(); };
    info.WebApplicationName = prvek("ApplicationName");
    info.WebApplicationVersion = prvek("ApplicationVersion");
    info.WebReleaseDate = prvek("ReleaseDate");
    bool ok = false;
    // -1 marks a missing or non-numeric value: AutoInstall of -1 blocks automatic installation,
    // FileSize of -1 skips the size check.
    info.WebAutoInstall = prvek("AutoInstall").toInt(&ok);
    if (!ok) info.WebAutoInstall = -1;
    info.WebFileSize = prvek("FileSize").toLongLong(&ok);
    if (!ok || info.WebFileSize < 0) info.WebFileSize = -1;
    info.WebFileHash = prvek("FileHash");
    info.WebFileSha256 = prvek("FileSha256");
    info.WebFileName = prvek("FileName");
    info.WebParam01 = prvek("Param01");
    info.ProbehloNacteniWebOk = true;
    info.JeNaWebuNovejsiVerze = JeNovejsiVerze(mistniVerze, info.WebApplicationVersion);
    return true;
}

rInfoOVerziAplikace NacistInformaceOVerzi(const QString& zaklad, const QString& mistniVerze, int limitSekund)
{
    rInfoOVerziAplikace info;
    // No address gives the default info, marked as not loaded, with no request.
    if (zaklad.trimmed().isEmpty()) return info;
    const OdpovedHttp o = Stahnout(AdresaSouboruVerze(zaklad), limitSekund);
    if (o.ok) RozebratInformaceOVerzi(o.telo, mistniVerze, info);
    return info;
}

ZpravyKontrolyVerze VyhodnotitKontroluVerze(const rInfoOVerziAplikace& info, const QString& mistniVerze)
{
    ZpravyKontrolyVerze z;
    // No messages when the load failed or the web version is empty; the panel text compares
    // case-insensitively, while the notice needs a strictly newer version.
    if (!info.ProbehloNacteniWebOk || info.WebApplicationVersion.isEmpty()) return z;
    if (info.WebApplicationVersion.compare(mistniVerze, Qt::CaseInsensitive) != 0)
        z.panel0 = QStringLiteral("Na webu je verze ") + info.WebApplicationVersion;
    else
        z.panel0 = QStringLiteral("Na webu je shodná verze ");
    if (info.JeNaWebuNovejsiVerze)
        z.oznameni = QStringLiteral("Na webu je nová verze %1 , %2 aktualizaci lze provést přes menu SERVIS ")
                         .arg(info.WebApplicationVersion, QStringLiteral("\r\n"));
    return z;
}

TGetWebInfoVersion::TGetWebInfoVersion(QString zaklad, QString mistniVerze, QObject* kontext,
                                       std::function<void(int, const QString&)> nastavPanel,
                                       std::function<void(const rInfoOVerziAplikace&)> poNacteni)
    : m_zaklad(std::move(zaklad)), m_mistni(std::move(mistniVerze)), m_kontext(kontext),
      m_nastavPanel(std::move(nastavPanel)), m_poNacteni(std::move(poNacteni))
{
    setObjectName(QStringLiteral("TGetWebInfoVersion"));
    // The thread deletes itself when run() ends, so the pointer spustit returns must not be used
    // after that.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TGetWebInfoVersion* TGetWebInfoVersion::spustit(const QString& zaklad, const QString& mistniVerze, QObject* kontext,
                                                std::function<void(int, const QString&)> nastavPanel,
                                                std::function<void(const rInfoOVerziAplikace&)> poNacteni)
{
    // Returns null, and starts nothing, when there is no address.
    if (zaklad.trimmed().isEmpty()) return nullptr;
    auto* t = new TGetWebInfoVersion(zaklad, mistniVerze, kontext, std::move(nastavPanel), std::move(poNacteni));
    t->start(QThread::LowPriority);
    return t;
}

void TGetWebInfoVersion::run()
{
    const rInfoOVerziAplikace info = NacistInformaceOVerzi(m_zaklad, m_mistni);
    // Copies, so the queued call touches nothing of the thread object, which may be deleted by
    // then.
    const QString mistni = m_mistni;
    auto nastavPanel = m_nastavPanel;
    auto poNacteni = m_poNacteni;
    // Back in the window's thread; dropped when the window is gone by then.
    QMetaObject::invokeMethod(
        m_kontext,
        [info, mistni, nastavPanel, poNacteni] {
            const ZpravyKontrolyVerze z = VyhodnotitKontroluVerze(info, mistni);
            if (z.panel0 && nastavPanel) nastavPanel(0, *z.panel0);
            if (z.oznameni) dialogy().upozorneniNaPlose(QStringLiteral("Korbato 2019"), *z.oznameni, 6000);
            if (poNacteni) poNacteni(info);
        },
        Qt::QueuedConnection);
}

QString FormatBajtu(qint64 bajty)
{
    QString cislice = QString::number(qAbs(bajty));
    // Groups of three from the right: 1234567 gives "1 234 567", -1500 gives "-1 500".
    for (qsizetype i = cislice.size() - 3; i > 0; i -= 3) cislice.insert(i, u' ');
    return bajty < 0 ? u'-' + cislice : cislice;
}

bool TWSGetSoftwareFromWeb(const QString& zaklad, const QString& mistniVerze, const QString& cil,
                           rInfoOVerziAplikace& info, const std::function<void(qint64)>& prubeh, int limitSekund)
{
    // The fresh load replaces the whole struct, so the caller's storage folder is kept and put
    // back.
    const QString ukladaci = info.UkladaciAdresar;
    info = NacistInformaceOVerzi(zaklad, mistniVerze);
    info.UkladaciAdresar = ukladaci;
    if (!info.ProbehloNacteniWebOk || info.WebFileName.isEmpty()) return false;
    // Creates the target's folder; a failure shows up as the open below failing.
    QDir().mkpath(QFileInfo(cil).absolutePath());
    QFile soubor(cil);
    if (!soubor.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    qint64 prijato = 0;
    const OdpovedHttp o = Stahnout(AdresaBalicku(zaklad, info.WebFileName), limitSekund, [&](const QByteArray& kus) {
        if (soubor.write(kus) != kus.size()) return false;
        prijato += kus.size();
        if (prubeh) prubeh(prijato);
        return true;
    });
    soubor.close();
    // A failed or aborted download never leaves a partial file behind.
    if (!o.ok) QFile::remove(cil);
    return o.ok;
}

QString Md5Souboru(const QString& soubor) { return HashSouboru(soubor, QCryptographicHash::Md5); }

QString Sha256Souboru(const QString& soubor) { return HashSouboru(soubor, QCryptographicHash::Sha256); }

OvereniBalicku OveritBalicek(const QString& soubor, const rInfoOVerziAplikace& info)
{
    OvereniBalicku o;
    QFileInfo fi(soubor);
    if (!fi.isFile()) {
        o.vysledek = VysledekOvereniBalicku::SouborNenalezen;
        return o;
    }
    o.velikost = fi.size();
    o.md5 = Md5Souboru(soubor);
    if (o.md5.isEmpty()) {
        o.vysledek = VysledekOvereniBalicku::NelzeOtevrit;
        return o;
    }
    // Size first when known, then MD5 always, SHA-256 only when the web lists one; an empty web
    // MD5 never matches, so such a package is always rejected.
    if (info.WebFileSize >= 0 && o.velikost != info.WebFileSize) o.vysledek = VysledekOvereniBalicku::SpatnaVelikost;
    else if (o.md5.compare(info.WebFileHash.trimmed(), Qt::CaseInsensitive) != 0) o.vysledek = VysledekOvereniBalicku::NesouhlasiMd5;
    else if (!info.WebFileSha256.trimmed().isEmpty()
             && (o.sha256 = Sha256Souboru(soubor)).compare(info.WebFileSha256.trimmed(), Qt::CaseInsensitive) != 0)
        o.vysledek = VysledekOvereniBalicku::NesouhlasiSha256;
    else
        o.vysledek = VysledekOvereniBalicku::Shoda;
    // A file that is not what the web says is never kept for a later run.
    if (o.vysledek != VysledekOvereniBalicku::Shoda) QFile::remove(soubor);
    return o;
}

PrikazInstalace SestavitPrikazInstalace(const QString& balicek)
{
    PrikazInstalace p;
    // Absolute path so apt-get takes the argument as a local package file; --allow-downgrades lets
    // it install whatever version is present.
    p.program = QStringLiteral("pkexec");
    p.argumenty << QStringLiteral("/usr/bin/apt-get") << QStringLiteral("install") << QStringLiteral("-y")
                << QStringLiteral("--allow-downgrades") << QFileInfo(balicek).absoluteFilePath();
    return p;
}

void NaplanovatInstalaci(const PrikazInstalace& p)
{
    std::lock_guard<std::mutex> z(g_instalaceZamek);
    g_instalace = p;
}

std::optional<PrikazInstalace> NaplanovanaInstalace()
{
    std::lock_guard<std::mutex> z(g_instalaceZamek);
    return g_instalace;
}

void ZrusitNaplanovanouInstalaci()
{
    std::lock_guard<std::mutex> z(g_instalaceZamek);
    g_instalace.reset();
}

bool SpustitNaplanovanouInstalaci()
{
    // Cleared before starting, so a scheduled install runs at most once even when the start fails;
    // the result is startDetached's.
    const std::optional<PrikazInstalace> p = NaplanovanaInstalace();
    if (!p) return false;
    ZrusitNaplanovanouInstalaci();
    return QProcess::startDetached(p->program, p->argumenty);
}

KonecAktualizace InstalovatBalicek(const QString& balicek, const NastaveniAktualizace& n, RozhraniAktualizace& okno)
{
    if (balicek.isEmpty() || !QFileInfo(balicek).isFile()) {
        dialogy().chyba(QStringLiteral("Aktualizační soubor nenalezen"), kChybove);
        return KonecAktualizace::ZavritDialog;
    }
    // Without the administrator prompt the program could end and install nothing.
    if (QStandardPaths::findExecutable(QStringLiteral("pkexec")).isEmpty()) {
        dialogy().chyba(QStringLiteral("Pro instalaci z programu chybí v systému program pkexec (balíček pkexec). "
                                       "Aktualizační soubor lze nainstalovat ručně příkazem:\r\n\r\nsudo apt install %1")
                            .arg(QFileInfo(balicek).absoluteFilePath()),
                        kChybove);
        // Without pkexec the user is shown the manual command and nothing is scheduled.
        return KonecAktualizace::PovolitPrikaz;
    }
    const QString otazka = QStringLiteral("Pokračovat v aktualizaci do uvedeného adresáře ? %1%2%3  ")
                               .arg(QStringLiteral("\r\n"), QStringLiteral("\r\n"), QDir::toNativeSeparators(n.slozkaKorene));
    if (!dialogy().otazka(otazka, QStringLiteral("Dotaz"))) {
        okno.resetPrubehu();
        return KonecAktualizace::PovolitPrikaz;
    }
    // Installation is only scheduled; UkoncitProgram tells the caller the program should end.
    NaplanovatInstalaci(SestavitPrikazInstalace(balicek));
    return KonecAktualizace::UkoncitProgram;
}

KonecAktualizace ZahajitStahovaniAktualizace(const NastaveniAktualizace& n, RozhraniAktualizace& okno)
{
    // 1.–2. The version file.
    okno.vymazatInformace();
    rInfoOVerziAplikace info = NacistInformaceOVerzi(n.zaklad, n.mistniVerze);
    if (!info.ProbehloNacteniWebOk) {
        dialogy().chyba(QStringLiteral("Nepodařilo se načíst informace o aktualizaci (xml)"), kChybove);
        return KonecAktualizace::PovolitPrikaz;
    }
    // 3.–4.
    okno.pridatInformaci(QStringLiteral("  Verze ke stažení %1").arg(info.WebApplicationVersion));
    if (!info.JeNaWebuNovejsiVerze) {
        dialogy().informace(QStringLiteral("Na webu nebyla nalezena novější verze k aktualizaci"), QStringLiteral("Informace"));
        return KonecAktualizace::PovolitPrikaz;
    }
    // A missing AutoInstall reads as -1 and also blocks.
    if (info.WebAutoInstall < 1) {
        dialogy().informace(QStringLiteral("Automatická aktualizace není u této verze povolena "), QStringLiteral("Informace"));
        return KonecAktualizace::PovolitPrikaz;
    }
    // 5. Network operation.
    if (n.sitovyProvoz)
        dialogy().textoveOkno(
            QStringLiteral("Instalace do síťového provozu"),
            QStringLiteral("Vaše aplikace je nastavena na provoz v siti. Je možné, že aktualizace programu bude "
                           "vyžadovat i novu verzi struktury databáze, v tomto případě je nutné zajistit místní přístup "
                           "k databázi, proto se doporučuje před instalací kontaktovat svého správce sítě"));
    // 6. Download with progress.
    const qint64 celkem = info.WebFileSize;
    okno.nastavitMaximum(celkem);
    // The download target folder travels with info into TWSGetSoftwareFromWeb, which keeps it
    // across its reload.
    info.UkladaciAdresar = n.slozkaStazeni;
    // A file name from the web never leaves the update folder.
    const QString cil = QDir(n.slozkaStazeni).filePath(QFileInfo(info.WebFileName).fileName());
    qint64 uzStazeno = 0;
    // A web name with no file part (such as one ending in a slash) skips the download and counts
    // as failed; "../x.deb" is saved as x.deb in the update folder.
    const bool stazeno = !QFileInfo(info.WebFileName).fileName().isEmpty()
                         && TWSGetSoftwareFromWeb(n.zaklad, n.mistniVerze, cil, info, [&](qint64 prijato) {
                                uzStazeno = prijato;
                                okno.nastavitPrubeh(uzStazeno, QStringLiteral("%1 / %2").arg(FormatBajtu(uzStazeno), FormatBajtu(celkem)),
                                                    uzStazeno % 100 == 0);
                            });
    // 7.
    if (!stazeno) {
        dialogy().chyba(QStringLiteral("Stažení aktualizačního souboru se nezdařilo"), kChybove);
        return KonecAktualizace::PovolitPrikaz;
    }
    // 8. Verification: only a file that is exactly what the web describes is installed.
    const OvereniBalicku o = OveritBalicek(cil, info);
    switch (o.vysledek) {
    case VysledekOvereniBalicku::Shoda:
        okno.pridatInformaci(QStringLiteral("  Kontrolní součet MD5 je shodný %1").arg(o.md5));
        return InstalovatBalicek(cil, n, okno);
    case VysledekOvereniBalicku::SouborNenalezen:
        dialogy().chyba(QStringLiteral("Aktualizační soubor: %1 nebyl nalezen").arg(cil), kChybove);
        return KonecAktualizace::PovolitPrikaz;
    case VysledekOvereniBalicku::NelzeOtevrit:
        dialogy().chyba(QStringLiteral("Soubor nelze otevřít k ověření MD5"), kChybove);
        return KonecAktualizace::PovolitPrikaz;
    case VysledekOvereniBalicku::SpatnaVelikost:
        okno.pridatInformaci(QStringLiteral("  Velikost staženého souboru je rozdílná %1 / %2 ")
                                 .arg(FormatBajtu(o.velikost), FormatBajtu(info.WebFileSize)));
        // The mismatch cases break to the shared end that resets progress and refuses the update.
        break;
    case VysledekOvereniBalicku::NesouhlasiMd5:
        okno.pridatInformaci(QStringLiteral("  Kontrolní součet MD5 je  rozdílný  %1 %2%3").arg(o.md5, QStringLiteral("\r\n"), info.WebFileHash));
        break;
    case VysledekOvereniBalicku::NesouhlasiSha256:
        okno.pridatInformaci(QStringLiteral("  Kontrolní součet SHA-256 je rozdílný %1 %2%3")
                                 .arg(o.sha256, QStringLiteral("\r\n"), info.WebFileSha256));
        break;
    }
    okno.resetPrubehu();
    dialogy().chyba(QStringLiteral("Stažený soubor neodpovídá údajům na webu (velikost nebo kontrolní součet), "
                                   "byl smazán a aktualizace nebude provedena. Zkuste stažení později znovu, "
                                   "případně kontaktujte technickou podporu."),
                    kChybove);
    return KonecAktualizace::PovolitPrikaz;
}

QString ZakladniAdresaWebu(const IniSoubor& paramIni)
{
    return NormalizovatZakladniAdresu(paramIni.text(QLatin1String(kSekceWeb), QStringLiteral("ADRESA")));
}

NastaveniAktualizace NastaveniAktualizaceProgramu(TDM1& dm)
{
    NastaveniAktualizace n;
    n.zaklad = ZakladniAdresaWebu(dm.paramIni());
    n.mistniVerze = VerzeProgramu().Build;
    const Slozky& s = dm.slozky();
    // A packaged install downloads into the user folder's Update/, otherwise into the program's
    // update folder.
    n.slozkaStazeni = s.balicek() ? Slozky::uzivatelskaSlozka() + QStringLiteral("Update/") : s.aktualizace();
    QString koren = s.dataInstalace();
    // Drops the trailing "DATA/" (five characters): "/x/DATA/" becomes "/x/", the root shown to
    // the user before installing.
    koren.chop(QStringLiteral("DATA/").size());
    n.slozkaKorene = QFileInfo(koren).absoluteFilePath();
    if (!n.slozkaKorene.endsWith(u'/')) n.slozkaKorene += u'/';
    n.sitovyProvoz = dm.netInfo.PouzivatNetIndex == 2;
    return n;
}
