/*
 * Gathers the data sent to technical support and sends it by one of two routes.
 * OdeslatDataNaPodporu sets the order: it reads the settings and any SMTP password, prepares the
 * archive folder and the backup, builds the installation facts and the subject, checks that the
 * backup exists, and then chooses a route. The direct route hands its own copy of the record to a
 * SendBackUpMail thread, which posts its result back to the user-interface thread. The other route
 * builds an xdg-email command line or a mailto: address for the desktop's mail program.
 */
#include "PodporaMail.h"

#include "ChraneneHeslo.h"
#include "data/Databaze.h"
#include "data/fb/Fb.h"
#include "maintenance/ZalohaDat.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "session/Verze.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrlQuery>

namespace {

QString titul() { return QString::fromUtf8(kTitulAplikace); }

const QString kCrLf = QStringLiteral("\r\n");

// Maps bits per pixel to a label. Any other depth, including 0 for screen facts that were never
// filled in, gives an empty text, so the facts line then ends with "fyz." and nothing after it.
QString HloubkaBarev(int bity)
{
    switch (bity) {
    case 4: return QStringLiteral("4-Bit");
    case 8: return QStringLiteral("8-Bit");
    case 16: return QStringLiteral("16-Bit");
    case 24: return QStringLiteral("24-Bit");
    case 32: return QStringLiteral("32-Bit");
    default: return {};
    }
}

// Existing files among the paths, in order.
QStringList ExistujiciSoubory(const QStringList& cesty)
{
    QStringList v;
    // Empty paths are skipped before the file system is asked. Directories and missing files are
    // dropped, so a kept path's position need not match its input slot.
    for (const QString& c : cesty)
        if (!c.isEmpty() && QFileInfo(c).isFile()) v << c;
    return v;
}

} // namespace

// Both addresses are trimmed, so a value of blanks counts as missing in the checks of
// OdeslatDataNaPodporu. The SMTP section comes back without a password.
NastaveniPodpory NacistNastaveniPodpory(const IniSoubor& ini)
{
    NastaveniPodpory n;
    n.email = ini.text(QLatin1String(kSekcePodpora), QStringLiteral("EMAIL")).trimmed();
    n.emailKopie = ini.text(QLatin1String(kSekcePodpora), QStringLiteral("EMAIL_KOPIE")).trimmed();
    n.smtp = NacistNastaveniSmtp(ini, QLatin1String(kSekceSmtpPodpora));
    return n;
}

// Reads the single parameter row ID 1 in a reading transaction. Without that row every field stays
// empty, and IdentitaUzivatele then gives "Neznámý". NULL columns become empty texts and the
// others are trimmed.
IdentitaVlastnika NacistIdentituVlastnika(const Databaze& db)
{
    IdentitaVlastnika f;
    auto tr = db.NovaCteciTransakce();
    fb::Prikaz q(*tr, QStringLiteral("SELECT IU_OBCHODNI_JMENO, IU_ICO, IU_TITUL, IU_PRIJMENI, IU_JMENO "
                                     "FROM PARAM_GLOBAL WHERE ID = 1"));
    q.otevrit();
    if (q.dalsi()) {
        auto text = [&q](const char* pole) {
            const QVariant v = q.hodnota(QLatin1String(pole));
            return v.isNull() ? QString() : v.toString().trimmed();
        };
        f.obchodniNazev = text("IU_OBCHODNI_JMENO");
        f.ico = text("IU_ICO");
        f.titul = text("IU_TITUL");
        f.prijmeni = text("IU_PRIJMENI");
        f.jmeno = text("IU_JMENO");
    }
    q.zavrit();
    tr->commit();
    return f;
}

QString IdentitaUzivatele(const IdentitaVlastnika& f)
{
    if (!f.obchodniNazev.trimmed().isEmpty()) return f.obchodniNazev.trimmed();
    if (f.prijmeni.trimmed().isEmpty()) return QStringLiteral("Neznámý");
    // The limits apply to the growing text, so the title and its blank count towards 51 and 92.
    // Example: "Ing." becomes "Ing. ", then "Ing. Novák" (10), then "Ing. Novák Jan" (14), and no
    // cut takes effect.
    QString s = f.titul.trimmed().isEmpty() ? QString() : (f.titul.trimmed() + u' ').left(11);
    s = (s + f.prijmeni.trimmed()).left(51);
    if (!f.jmeno.trimmed().isEmpty()) s = (s + u' ' + f.jmeno.trimmed()).left(92);
    return s.trimmed();
}

QString PredmetPodpory(const QString& identita)
{
    // There is no blank after the hyphen, so the identity follows it directly.
    return titul() + QStringLiteral(", žádost o technickou podporu -") + identita;
}

// Parses os-release lines of the form KEY=value. A line without '=' or starting with it is
// skipped, and a value that starts with a quote loses its first and last characters. PRETTY_NAME
// wins; otherwise NAME and VERSION are joined. A missing file or missing keys fall back to Qt's
// product name.
void DoplnitUdajeSystemu(UdajeInstalace& u, const QString& osRelease)
{
    QString nazev;
    QFile f(osRelease);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QString jmeno, verze;
        for (const QByteArray& r : f.readAll().split('\n')) {
            const QString radek = QString::fromUtf8(r).trimmed();
            const qsizetype rovna = radek.indexOf(u'=');
            if (rovna <= 0) continue;
            QString hodnota = radek.mid(rovna + 1).trimmed();
            if (hodnota.size() >= 2 && (hodnota.startsWith(u'"') || hodnota.startsWith(u'\'')))
                hodnota = hodnota.mid(1, hodnota.size() - 2);
            const QString klic = radek.left(rovna);
            if (klic == QLatin1String("PRETTY_NAME")) nazev = hodnota;
            else if (klic == QLatin1String("NAME")) jmeno = hodnota;
            else if (klic == QLatin1String("VERSION")) verze = hodnota;
        }
        if (nazev.isEmpty()) nazev = (jmeno + u' ' + verze).trimmed();
    }
    if (nazev.isEmpty()) nazev = QSysInfo::prettyProductName();
    // Gives, for example, "<name> (jádro linux <kernel version>)".
    u.system = QStringLiteral("%1 (jádro %2 %3)").arg(nazev, QSysInfo::kernelType(), QSysInfo::kernelVersion());
    const QString plocha = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // The desktop's own name when XDG_CURRENT_DESKTOP is set. Otherwise any X11 or Wayland display
    // counts as "Workstation", and no display at all as "Server".
    u.druhSystemu = !plocha.isEmpty() ? plocha
                    : qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                        ? QStringLiteral("Workstation")
                        : QStringLiteral("Server");
    // Judged only by the architecture name containing "64", as in "x86_64" or "arm64".
    u.bit64 = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

QString SestavitInstalacniUdaje(const UdajeInstalace& u)
{
    // Always ten lines in a fixed order. An empty IČ or contact address still takes its line, so
    // the line positions stay fixed.
    QStringList r;
    r << QStringLiteral("Odesláno: ") + u.cas.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    r << IdentitaUzivatele(u.firma);
    r << u.firma.ico;
    r << u.verzeProgramu;
    r << QStringLiteral("Rozlišení %1 x %2, bar. hloubka, fyz.%3 ")
             .arg(u.obrazovka.sirka)
             .arg(u.obrazovka.vyska)
             .arg(HloubkaBarev(u.obrazovka.hloubka));
    r << QStringLiteral("%1, %2").arg(u.system, u.druhSystemu);
    r << (u.bit64 ? QStringLiteral("64 bit - ANO") : QStringLiteral("64 bit - NE"));
    r << QStringLiteral("Verze databáze %1 ").arg(u.verzeDatabaze);
    r << QStringLiteral("Umístnění %1 ").arg(u.slozkaProgramu);
    r << QStringLiteral("Kontaktní email %1 ").arg(u.kontaktniEmail);
    return r.join(kCrLf);
}

EmailZprava ZpravaPodpory(const TSendMailUdaje& d, const QString& odesilatel)
{
    EmailZprava z;
    // ISO-8859-2 is only the wish: OdeslatEmail switches to UTF-8 when a text does not fit it. The
    // body puts the facts first, then the separator line, then the user's text.
    z.znakovaSada = "ISO-8859-2";
    z.od = odesilatel;
    z.komu = RozdelitAdresy(d.TargetAdress);
    z.predmet = d.PredmetSdeleni;
    z.telo = d.SdeleniInter + kCrLf + QString(40, u'-') + kCrLf + d.SdeleniUser;
    for (const QString& c : ExistujiciSoubory({d.JmenoSouboru1, d.JmenoSouboru2, d.JmenoSouboru3}))
        z.prilohy << PrilohaEmailu::soubor(c);
    if (!d.PrilohaStream1.isEmpty()) z.prilohy << PrilohaEmailu::zPameti(d.PrilohaStream1, d.PrilohaStreamName1);
    if (!d.PrilohaStream2.isEmpty()) z.prilohy << PrilohaEmailu::zPameti(d.PrilohaStream2, d.PrilohaStreamName2);
    return z;
}

SendBackUpMail::SendBackUpMail(TSendMailUdaje udaje, NastaveniPodpory nastaveni,
                               std::function<void(const VysledekOdeslani&)> poOdeslani)
    : m_udaje(std::move(udaje)), m_nastaveni(std::move(nastaveni)), m_poOdeslani(std::move(poOdeslani))
{
    setObjectName(QStringLiteral("SendBackUpMail"));
    // The object deletes itself once run has returned, so a caller must not use its pointer after
    // spustit.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void SendBackUpMail::spustit() { start(QThread::LowPriority); }

void SendBackUpMail::run()
{
    // Blocks this worker thread until the server accepts or refuses the message, or the time limit
    // ends.
    const VysledekOdeslani v = OdeslatEmail(m_nastaveni.smtp, ZpravaPodpory(m_udaje, m_nastaveni.email));
    // Releases the in-memory attachment's bytes once the send has finished.
    m_udaje.PrilohaStream1.clear();
    // The lambda below captures only copies (the result and the callback), so it does not touch
    // this thread object, which may already be deleted when the lambda runs.
    auto hotovo = m_poOdeslani;
    // The alert and the caller's step run in the user-interface thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [v, hotovo] {
            dialogy().upozorneniNaPlose(QString::fromUtf8(kNadpisOdeslaniNaTp),
                                        QString::fromUtf8(v.ok ? kOdeslaniOk : kOdeslaniSelhalo),
                                        kDobaUpozorneniPodpory, v.ok ? BarvaUpozorneni::Zelena : BarvaUpozorneni::Cervena);
            if (hotovo) hotovo(v);
        },
        Qt::QueuedConnection);
}

// Builds both forms of the mail-program route from the same texts. Unlike the direct mail, the
// body puts the user's text first, then a blank line and the facts indented by two blanks. In the
// xdg-email arguments the options come first, each existing file follows as --attach, and the
// recipient comes last.
PrikazPostovnihoKlienta SestavitPrikazKlienta(const TSendMailUdaje& d, const NastaveniPodpory& n)
{
    PrikazPostovnihoKlienta p;
    p.prilohy = ExistujiciSoubory({d.JmenoSouboru1, d.JmenoSouboru2, d.JmenoSouboru3});
    const QString telo = d.SdeleniUser + kCrLf + kCrLf + QStringLiteral("  ") + d.SdeleniInter;
    // Only the bare address from EMAIL is kept, set under a fixed display name.
    const QString komu = QStringLiteral("Technická podpora Korbato <%1>").arg(HolaAdresa(n.email));
    p.program = QStringLiteral("xdg-email");
    p.argumenty << QStringLiteral("--utf8");
    if (!n.emailKopie.isEmpty())
        p.argumenty << QStringLiteral("--cc") << QStringLiteral("Technická podpora Korbato B <%1>").arg(HolaAdresa(n.emailKopie));
    p.argumenty << QStringLiteral("--subject") << d.PredmetSdeleni << QStringLiteral("--body") << telo;
    for (const QString& f : p.prilohy) p.argumenty << QStringLiteral("--attach") << f;
    p.argumenty << komu;

    p.mailto = QUrl(QStringLiteral("mailto:") + HolaAdresa(n.email));
    QUrlQuery q;
    if (!n.emailKopie.isEmpty()) q.addQueryItem(QStringLiteral("cc"), HolaAdresa(n.emailKopie));
    // The subject and body are percent-encoded before they go into the query.
    q.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(d.PredmetSdeleni)));
    q.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(telo)));
    p.mailto.setQuery(q);
    return p;
}

VysledekPodpory OdeslatDataNaPodporu(TDM1& dm, const VolbyPodpory& volby)
{
    const NastaveniPodpory nastaveni = NacistNastaveniPodpory(dm.paramIni());
    const QString sekceSmtp = QLatin1String(kSekceSmtpPodpora);
    // The support address is needed on both routes; the SMTP host only on the direct one. The
    // message says which keys to check.
    if (nastaveni.email.isEmpty() || (volby.primo && nastaveni.smtp.host.isEmpty())) {
        dialogy().upozorneni(volby.primo ? QStringLiteral("Odeslání přes internet není nastaveno: v param.ini chybí adresa "
                                                          "technické podpory ([PODPORA] EMAIL) nebo poštovní server "
                                                          "([SMTP_PODPORA] HOST). Zkuste odeslání přes poštovního klienta.")
                                         : QStringLiteral("V param.ini chybí adresa technické podpory ([PODPORA] EMAIL)."),
                           QStringLiteral("Odeslání dat"));
        return VysledekPodpory::Zastaveno;
    }
    // The account's password: kept protected, typed once.
    NastaveniPodpory odeslat = nastaveni;
    // A password is needed only for the direct route with an account. When none is kept, the
    // callback asks for it, and no callback or a cancelled prompt stops here. A typed password is
    // saved before sending, so that a refused login can forget it afterwards.
    if (volby.primo && !nastaveni.smtp.ucet.isEmpty()) {
        std::optional<QString> heslo = NacistChraneneHeslo(dm.paramIni(), sekceSmtp, dm.slozky().program());
        if (!heslo) {
            heslo = volby.zeptatSeNaHeslo ? volby.zeptatSeNaHeslo() : std::nullopt;
            if (!heslo) return VysledekPodpory::Zastaveno;
            UlozitChraneneHeslo(dm.paramIni(), sekceSmtp, *heslo, dm.slozky().program());
        }
        odeslat.smtp.heslo = *heslo;
    }

    // 1. The archive folder.
    const QString archiv = dm.slozky().archiv();
    // The message appears only when the folder was just created. A folder that already existed, or
    // one that could not be made, gives no message.
    if (!QDir(archiv).exists() && QDir().mkpath(archiv))
        dialogy().informace(QStringLiteral(" Adresář pro zálohy byl vytvořen "), QString::fromUtf8(kTitulZalohovani));

    // 3. The backup.
    QString zaloha;
    if (volby.automatickaZaloha) {
        // A second sending within the same second gets a name of its own.
        zaloha = NazevSouboruZalohy(dm);
        // The name is made again on each pass, then "-i" goes before the last four characters:
        // "X.abc" becomes "X-2.abc". After 99 an existing name is kept as it is.
        for (int i = 2; QFileInfo::exists(zaloha) && i < 100; ++i) {
            zaloha = NazevSouboruZalohy(dm);
            zaloha.insert(zaloha.size() - 4, QStringLiteral("-%1").arg(i));
        }
        QString chyba;
        // A failure that gives no text shows nothing. The existence check below then stops the
        // sending.
        if (!ProvedZalohuDat(dm, zaloha, volby.prubehZalohy, &chyba) && !chyba.isEmpty())
            dialogy().upozorneni(chyba, QString::fromUtf8(kTitulZalohovani));
    } else {
        zaloha = volby.vybranaZaloha;
    }

    // 4. Facts and subject.
    UdajeInstalace u;
    u.cas = QDateTime::currentDateTime();
    u.firma = NacistIdentituVlastnika(dm.db());
    u.verzeProgramu = VerzeProgramu().Build;
    u.obrazovka = volby.obrazovka;
    DoplnitUdajeSystemu(u);
    u.verzeDatabaze = dm.SystemInfo().VerzeDatabaze;
    u.slozkaProgramu = QDir::toNativeSeparators(dm.slozky().spustitelny());
    u.kontaktniEmail = volby.kontaktniEmail;

    TSendMailUdaje d;
    d.JmenoSouboru1 = zaloha;
    const QString log = dm.slozky().xml() + QStringLiteral("exceptlog.xml");
    if (QFileInfo(log).isFile()) d.JmenoSouboru2 = log;
    if (QFileInfo(dm.slozky().paramIni()).isFile()) d.JmenoSouboru3 = dm.slozky().paramIni();
    d.TargetAdress = nastaveni.email;
    // The cut counts UTF-16 units, so 1800 is an upper bound on the characters sent.
    d.SdeleniUser = volby.popis.left(1800);
    d.SdeleniInter = SestavitInstalacniUdaje(u);
    d.PredmetSdeleni = PredmetPodpory(IdentitaUzivatele(u.firma));

    // 5. Without the backup nothing is sent.
    if (zaloha.isEmpty() || !QFileInfo(zaloha).isFile()) {
        dialogy().upozorneni(QStringLiteral("Soubor zálohy nebyl nalezen !"), QStringLiteral("Upozornění"));
        return VysledekPodpory::Zastaveno;
    }

    if (volby.primo) {
        // 6. The mail thread with its own copy of the record. A refused login
        //    forgets the kept password (back in this thread).
        IniSoubor* ini = &dm.paramIni();
        auto poOdeslani = volby.poOdeslani;
        const bool sJmenemUctu = !nastaveni.smtp.ucet.isEmpty();
        auto* vlakno = new SendBackUpMail(d, odeslat, [ini, sekceSmtp, poOdeslani, sJmenemUctu](const VysledekOdeslani& v) {
            // The callback runs later in the user-interface thread. It forgets the password only
            // if the data module still exists and still owns the same param.ini.
            if (v.prihlaseniOdmitnuto && sJmenemUctu && jeDM1() && &DM1().paramIni() == ini)
                ZapomenoutChraneneHeslo(*ini, sekceSmtp);
            if (poOdeslani) poOdeslani(v);
        });
        vlakno->spustit();
        // Returns at once; the outcome arrives only through poOdeslani and the desktop alert.
        return VysledekPodpory::Odesila;
    }

    // 7. The mail program.
    const PrikazPostovnihoKlienta p = SestavitPrikazKlienta(d, nastaveni);
    bool ok = false;
    // xdg-email is used when it is on PATH, and ok then means only that the process started.
    // Otherwise a mailto: address opened by the desktop counts as success, and the user is told
    // which files to attach by hand.
    if (!QStandardPaths::findExecutable(p.program).isEmpty()) {
        ok = QProcess::startDetached(p.program, p.argumenty);
    } else if (QDesktopServices::openUrl(p.mailto)) {
        ok = true;
        QStringList radky;
        for (const QString& f : p.prilohy) radky << QDir::toNativeSeparators(f);
        dialogy().informace(QStringLiteral("Poštovní program neumí přílohy převzít. Připojte prosím k e-mailu "
                                           "tyto soubory:\r\n\r\n")
                                + radky.join(kCrLf),
                            QStringLiteral("Odeslání dat"));
    }
    if (!ok) {
        dialogy().chyba(QStringLiteral(" Neznámá chyba , zkuste jiný způsob odeslání "), QStringLiteral("Odeslání dat"));
        return VysledekPodpory::Zastaveno;
    }
    return VysledekPodpory::PredanoKlientovi;
}
