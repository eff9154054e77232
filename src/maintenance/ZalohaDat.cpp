#include "ZalohaDat.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "ProtokolZalohy.h"
#include "SpravaZaloh.h"
#include "UschovaneKopie.h"
#include "data/ZaznamZalohy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

QString titulZalohovani() { return QString::fromUtf8(kTitulZalohovani); }

// The database's backup file begins with the backup record and the format
// attribute of four bytes.
constexpr unsigned char kZacatekZalohy[] = {0x00, 0x02, 0x04};

int verzeStruktury(TDM1& dm) { return dm.SystemInfo().VerzeDatabaze; }

fb::ParametryPripojeni pripojeniDm(TDM1& dm)
{
    return ParametryPripojeni(dm.paramIni(), dm.nazevDatabaze());
}

// The backup is written under a working name and gets its own name only when
// it is complete: a backup cut short (a crash, a full disk) never looks like
// one the restore dialog offers.
QString rozpracovany(const QString& soubor) { return soubor + QStringLiteral(".part"); }

QString posledniRadky(const QString& text, int kolik)
{
    QStringList radky = text.split(u'\n', Qt::SkipEmptyParts);
    for (QString& r : radky) r = r.trimmed();
    radky.removeAll(QString());
    if (radky.size() > kolik) radky = radky.mid(radky.size() - kolik);
    return radky.join(u'\n');
}

// The backup by the external tool into soubor. The answer is whether the
// tool made it; a failure to attach again afterwards goes to poZaloze, on
// its own: it does not make the finished backup any worse.
bool zalohaGbak(TDM1& dm, const QString& soubor, const PrubehZalohy& prubeh, QString& chyba, QString& poZaloze,
                QString& vystup)
{
    const QString gbak = NajitGbak(dm.slozky());
    if (gbak.isEmpty()) {
        chyba = QStringLiteral("Program gbak pro zálohování nebyl nalezen ve složce %1 ani v systémové cestě.")
                    .arg(QDir::toNativeSeparators(dm.slozky().nastroje()));
        return false;
    }
    const fb::ParametryPripojeni p = pripojeniDm(dm);
    const PrikazGbak prikaz = SestavitPrikazGbak(gbak, p, soubor);
    // A local file is held exclusively by the program's own engine: gbak
    // gets it for the time of the backup.
    const bool mistni = !fb::rozdelitNazevDatabaze(p.databaze).jeNaServeru();
    const bool odpojeno = mistni && dm.jePripojeno();
    if (odpojeno) dm.odpojit(false);

    QProcess proces;
    proces.setProgram(prikaz.program);
    proces.setArguments(prikaz.argumenty);
    proces.setProcessEnvironment(prikaz.prostredi);
    proces.setWorkingDirectory(QFileInfo(gbak).absolutePath());
    proces.setProcessChannelMode(QProcess::MergedChannels);
    // The tool asks on its console when it cannot go on (a full disk, the
    // next volume): it gets an empty input and no terminal of its own, so
    // such a question ends as its error instead of waiting for ever.
    proces.setStandardInputFile(QProcess::nullDevice());
    proces.setChildProcessModifier([] { ::setsid(); });
    proces.start();
    bool ok = proces.waitForStarted(10000);
    if (!ok) {
        chyba = QStringLiteral("Program %1 nelze spustit: %2").arg(gbak, proces.errorString());
    } else {
        while (!proces.waitForFinished(200)) {
            const QString novy = QString::fromLocal8Bit(proces.readAll());
            vystup += novy;
            if (prubeh) prubeh(posledniRadky(novy, 1), QFileInfo(soubor).size());
        }
        vystup += QString::fromLocal8Bit(proces.readAll());
        if (proces.exitStatus() != QProcess::NormalExit || proces.exitCode() != 0) {
            ok = false;
            chyba = QStringLiteral("Program gbak skončil s chybou (kód %1).").arg(proces.exitCode());
            const QString posledni = posledniRadky(vystup, 4);
            if (!posledni.isEmpty()) chyba += u'\n' + posledni;
        }
    }
    if (odpojeno && !dm.PripojeniKDatabazi())
        poZaloze = QStringLiteral("Po záloze se program nepřipojil zpět k databázi %1; ukončete prosím aplikaci "
                                  "a spusťte ji znovu.")
                       .arg(QDir::toNativeSeparators(p.databaze));
    return ok;
}

QString hlaseniChyby(const std::exception& e)
{
    if (auto* db = dynamic_cast<const fb::ChybaDatabaze*>(&e)) return db->zprava();
    return QString::fromUtf8(e.what());
}

bool odstranitSoubor(const QString& soubor)
{
    return !QFileInfo::exists(soubor) || QFile::remove(soubor);
}

} // namespace

QString NazevSouboruZalohy(const QString& slozkaArchivu, int verze, const QDateTime& cas)
{
    QString slozka = slozkaArchivu;
    if (!slozka.isEmpty() && !slozka.endsWith(u'/')) slozka += u'/';
    return slozka + QStringLiteral("KB%1-%2.fbk").arg(verze).arg(cas.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString NazevSouboruZalohy(TDM1& dm)
{
    return NazevSouboruZalohy(dm.slozky().archiv(), verzeStruktury(dm), QDateTime::currentDateTime());
}

QString VzorZaloh(int verze) { return QStringLiteral("KB%1*.fbk").arg(verze); }

QString FiltrZaloh(int verze) { return QStringLiteral("Záloha dat (%1)").arg(VzorZaloh(verze)); }

QString OverSouborZalohy(const QString& soubor)
{
    QFile f(soubor);
    if (!f.exists()) return QStringLiteral("Soubor zálohy %1 neexistuje.").arg(QDir::toNativeSeparators(soubor));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Soubor zálohy %1 nelze číst: %2").arg(QDir::toNativeSeparators(soubor), f.errorString());
    const QByteArray zacatek = f.read(1024);
    if (f.size() < 1024 || zacatek.size() < int(sizeof kZacatekZalohy) ||
        memcmp(zacatek.constData(), kZacatekZalohy, sizeof kZacatekZalohy) != 0)
        return QStringLiteral("Soubor %1 není záloha databáze (je prázdný, neúplný nebo jiného druhu).")
            .arg(QDir::toNativeSeparators(soubor));
    return {};
}

QString NajitGbak(const Slozky& slozky)
{
    for (const char* jmeno : {"gbak", "gbak.exe"}) {
        const QFileInfo f(slozky.nastroje() + QLatin1String(jmeno));
        if (f.isFile() && f.isExecutable()) return f.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
}

PrikazGbak SestavitPrikazGbak(const QString& gbak, const fb::ParametryPripojeni& p, const QString& soubor)
{
    PrikazGbak prikaz;
    prikaz.program = gbak;
    prikaz.argumenty = {QStringLiteral("-b"), QStringLiteral("-t"), QStringLiteral("-g"), QStringLiteral("-v"), p.databaze, soubor};
    prikaz.prostredi = QProcessEnvironment::systemEnvironment();
    prikaz.prostredi.insert(QStringLiteral("ISC_USER"), p.uzivatel);
    prikaz.prostredi.insert(QStringLiteral("ISC_PASSWORD"), p.heslo);
    return prikaz;
}

bool ProvedZalohuDat(TDM1& dm, const QString& JmenoSouboru, const PrubehZalohy& prubeh, QString* chyba)
{
    QString duvod, poZaloze;
    const QString prace = rozpracovany(JmenoSouboru);
    bool ok = false;
    // What the log beside the backup says: the structure version and the
    // rows of every table. The backup tool reports the rows it wrote, except
    // for a backup streamed from a server (the engine gives no report
    // there): the rows are then counted before and after it.
    ProtokolZalohy protokol;
    QStringList hlaseni;
    QString vystupGbak;
    QMap<QString, qint64> predZalohou;
    const fb::ParametryPripojeni pripojeni = pripojeniDm(dm);
    const bool naServeru = fb::rozdelitNazevDatabaze(pripojeni.databaze).jeNaServeru();
    const PrubehZalohy sber = [&](const QString& radek, qint64 bajty) {
        if (!radek.isEmpty()) hlaseni << radek;
        if (prubeh) prubeh(radek, bajty);
    };
    try {
        if (dm.jePripojeno()) {
            protokol.verzeStruktury = verzeStruktury(dm);
            if (naServeru) predZalohou = PoctyRadku(dm.db().spojeni());
        }
        if (QFileInfo::exists(JmenoSouboru))
            throw std::runtime_error(QStringLiteral("Soubor %1 již existuje.")
                                         .arg(QDir::toNativeSeparators(JmenoSouboru))
                                         .toStdString());
        odstranitSoubor(prace);
        if (dm.netInfo.PouzivatGbak) {
            ok = zalohaGbak(dm, prace, prubeh, duvod, poZaloze, vystupGbak);
            hlaseni << vystupGbak;
        } else {
            fb::Sluzby sluzby(pripojeni);
            sluzby.zaloha(pripojeni.databaze, prace, sber);
            ok = true;
        }
        if (ok) {
            duvod = OverSouborZalohy(prace);
            ok = duvod.isEmpty();
        }
        if (ok && !QFile::rename(prace, JmenoSouboru)) {
            ok = false;
            duvod = QStringLiteral("Soubor zálohy nelze přejmenovat na %1.").arg(QDir::toNativeSeparators(JmenoSouboru));
        }
    } catch (const std::exception& e) {
        ok = false;
        duvod = hlaseniChyby(e);
    }
    // Only an unfinished backup goes; a finished one stands whatever came after it.
    if (!ok) odstranitSoubor(prace);
    if (ok) {
        protokol.vytvorena = QDateTime::currentDateTime();
        protokol.databaze = pripojeni.databaze;
        protokol.pocitac = JmenoPocitace();
        protokol.velikost = QFileInfo(JmenoSouboru).size();
        protokol.sha256 = KontrolniSoucet(JmenoSouboru);
        QString chybaProtokolu;
        try {
            const QMap<QString, qint64> zVystupu = PoctyZVystupuZalohy(hlaseni);
            if (!naServeru && !zVystupu.isEmpty()) {
                protokol.zdrojPoctu = QStringLiteral("gbak");
                protokol.radky = zVystupu;
            } else if (dm.jePripojeno()) {
                protokol.zdrojPoctu = QStringLiteral("program");
                const QMap<QString, qint64> po = PoctyRadku(dm.db().spojeni());
                for (auto i = po.cbegin(); i != po.cend(); ++i)
                    protokol.radky[i.key()] = !naServeru || predZalohou.value(i.key(), -1) == i.value() ? i.value() : -1;
            }
            if (protokol.verzeStruktury == 0 && dm.jePripojeno()) protokol.verzeStruktury = verzeStruktury(dm);
        } catch (const std::exception& e) {
            chybaProtokolu = hlaseniChyby(e);
        }
        if (chybaProtokolu.isEmpty()) ZapsatProtokol(JmenoSouboru, protokol, &chybaProtokolu);
        if (!chybaProtokolu.isEmpty())
            poZaloze = (poZaloze.isEmpty() ? QString() : poZaloze + u'\n') +
                       QStringLiteral("Protokol zálohy se nepodařilo zapsat, záloha proto nepůjde ověřit: ") + chybaProtokolu;
    }
    if (chyba) {
        QStringList texty;
        if (!ok) texty << duvod;
        if (!poZaloze.isEmpty()) texty << poZaloze;
        *chyba = texty.join(u'\n');
    }
    return ok;
}

QString NazevAutomatickeZalohy(TDM1& dm)
{
    QString zaklad = NazevSouboruZalohy(dm);
    zaklad.chop(4);   // ".fbk"
    const QString pripona = QString::fromUtf8(kPriponaAutomatickeZalohy);
    // Two restores within one second still get a backup each.
    QString nazev = zaklad + pripona;
    for (int i = 2; QFileInfo::exists(nazev); ++i) nazev = zaklad + QStringLiteral("-%1").arg(i) + pripona;
    return nazev;
}

bool JeAutomatickaZaloha(const QString& soubor)
{
    return soubor.endsWith(QString::fromUtf8(kPriponaAutomatickeZalohy), Qt::CaseInsensitive);
}

void ZalohovaniDat(TDM1& dm, const PrubehZalohy& prubeh, const std::function<void()>& konecPrubehu)
{
    const QString titul = titulZalohovani();
    if (!dm.prava.prava().PravoZalohovatData) {
        dialogy().upozorneni(QStringLiteral("Nemáte oprávnění k zálohování dat "), titul);
        return;
    }
    const QString archiv = dm.slozky().archiv();
    if (!QDir(archiv).exists()) {
        if (QDir().mkpath(archiv))
            dialogy().informace(QStringLiteral(" Adresář pro zálohy byl vytvořen "), titul);
    }
    // The tick offers the verification of the new backup (a trial restore).
    bool overit = true;
    if (dialogy().zpravaSVolbou(QStringLiteral("Zálohovat databázi %1 ?").arg(QString::fromUtf8(kTitulAplikace)), titul,
                                Ikona::Otazka, Tlacitka::AnoNe, Odpoved::Ano, QStringLiteral("Ověřit zálohu"),
                                overit) != Odpoved::Ano) {
        dialogy().upozorneni(QStringLiteral("  Záloha dat nebyla provedena  "), titul);
        return;
    }
    VysledekZalohy r;
    if (!QDir(archiv).exists()) {
        r.chyba = QStringLiteral("Složku pro zálohy %1 nelze vytvořit.").arg(QDir::toNativeSeparators(archiv));
    } else {
        r = ZalohaSOverenim(dm, NazevSouboruZalohy(dm), overit, prubeh);
    }
    if (konecPrubehu) konecPrubehu();
    if (r.zalohovano) {
        dialogy().informace(QStringLiteral("Záloha dat byla provedena "), QString());
        // What failed after the backup (attaching again) is told on its own.
        if (!r.chyba.isEmpty()) dialogy().upozorneni(r.chyba, titul);
        if (r.overovano) {
            if (r.overeni.ok) dialogy().informace(r.overeni.zprava(), QStringLiteral("Ověřit zálohu"));
            else dialogy().chyba(r.overeni.zprava(), QStringLiteral("Ověřit zálohu"));
        }
        if (!r.druhyCil.isEmpty()) dialogy().upozorneni(r.druhyCil, titul);
    } else {
        dialogy().upozorneni(QStringLiteral("Záloha dat nebyla zřejmě provedena ") + QStringLiteral("\r\n\r\n") + r.chyba,
                             QString());
    }
}

bool ObnovaDatPovolena(TDM1& dm)
{
    if (dm.prava.prava().PravoObnovitData) return true;
    dialogy().upozorneni(QStringLiteral("Nemáte oprávnění k  obnově dat "), titulZalohovani());
    return false;
}

SouboryObnovy SouboryObnovyPro(const QString& databaze)
{
    const fb::UmisteniDatabaze u = fb::rozdelitNazevDatabaze(databaze);
    // The folder part as the server writes it (a path of the server may use
    // either separator).
    const qsizetype lomitko = std::max(u.soubor.lastIndexOf(u'/'), u.soubor.lastIndexOf(u'\\'));
    const QString slozka = u.soubor.left(lomitko + 1);
    const QString jmeno = u.soubor.mid(lomitko + 1);
    const qsizetype tecka = jmeno.lastIndexOf(u'.');
    const QString zaklad = tecka > 0 ? jmeno.left(tecka) : jmeno;
    const QString pripona = tecka > 0 ? jmeno.mid(tecka) : QString();
    auto vedle = [&](const QString& dodatek) {
        fb::UmisteniDatabaze v = u;
        v.soubor = slozka + zaklad + dodatek + pripona;
        return v.nazev();
    };
    return {databaze, vedle(QStringLiteral("_OBNOVA")), vedle(QStringLiteral("_PRED_OBNOVOU"))};
}

namespace {

class ChybaObnovy : public std::runtime_error {
public:
    explicit ChybaObnovy(const QString& z) : std::runtime_error(z.toStdString()), zprava(z) {}
    QString zprava;
};

QString poskozena(const QString& souborZalohy)
{
    return QStringLiteral("Záloha je poškozená nebo neúplná (%1).").arg(QDir::toNativeSeparators(souborZalohy));
}

// The structure version of a restored database, read on an attachment of its
// own. A database without the program's version row is no backup of its data.
int verzeObnovene(const fb::ParametryPripojeni& p, const QString& souborZalohy)
{
    fb::Spojeni s(p);
    int verze = 0;
    try {
        fb::Transakce tr(s, fb::Transakce::Druh::Cteni);
        fb::Prikaz q(tr, QStringLiteral("SELECT VERZE_STRUKTURA FROM SYSTEM_INFO"));
        q.otevrit();
        if (q.dalsi()) verze = q.hodnota(0).toInt();
        q.zavrit();
        tr.commit();
    } catch (const fb::ChybaDatabaze&) {
        s.odpojit();
        throw ChybaObnovy(QStringLiteral("Soubor %1 není záloha databáze programu %2.")
                              .arg(QDir::toNativeSeparators(souborZalohy), QString::fromUtf8(kTitulAplikace)));
    }
    s.odpojit();
    if (verze <= 0) throw ChybaObnovy(poskozena(souborZalohy));
    return verze;
}

// Atomic on one file system: at every moment the database's name holds
// either the old or the new file. A copy kept by an earlier restore moves
// aside under its date first.
void vymenitSoubory(const SouboryObnovy& s)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path db(s.databaze.toStdString()), nova(s.nova.toStdString()), puvodni(s.puvodni.toStdString());
    QString chyba;
    if (!OdsunoutUschovanouKopii(s.puvodni, &chyba)) throw ChybaObnovy(chyba);
    fs::create_hard_link(db, puvodni, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(db, puvodni, fs::copy_options::overwrite_existing, ec);
        if (ec)
            throw ChybaObnovy(QStringLiteral("Původní databázi nelze uschovat jako %1: %2")
                                  .arg(QDir::toNativeSeparators(s.puvodni), QString::fromStdString(ec.message())));
    }
    fs::rename(nova, db, ec);
    if (ec)
        throw ChybaObnovy(QStringLiteral("Obnovenou databázi nelze přesunout na místo původní: %1")
                              .arg(QString::fromStdString(ec.message())));
}

// Puts the kept database back under its name (after the restored one could
// not be opened).
void vratitPuvodni(const SouboryObnovy& s)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::rename(fs::path(s.databaze.toStdString()), fs::path(s.nova.toStdString()), ec);
    fs::rename(fs::path(s.puvodni.toStdString()), fs::path(s.databaze.toStdString()), ec);
}

void obnovitDoNoveho(const fb::ParametryPripojeni& p, const QString& souborZalohy, const SouboryObnovy& soubory,
                     int pozadovanaVerze, const PrubehZalohy& prubeh)
{
    fb::Sluzby sluzby(p);
    fb::VolbyObnovy volby;
    // A file left behind by an earlier attempt (perhaps cut short and
    // unreadable) goes first; on a server the restore replaces it.
    const fb::UmisteniDatabaze u = fb::rozdelitNazevDatabaze(soubory.nova);
    if (!u.jeNaServeru() && !odstranitSoubor(u.soubor))
        throw ChybaObnovy(QStringLiteral("Soubor %1 z předchozí obnovy nelze odstranit.").arg(QDir::toNativeSeparators(u.soubor)));
    volby.nahradit = u.jeNaServeru();
    try {
        sluzby.obnova(souborZalohy, soubory.nova, volby, prubeh);
    } catch (const fb::ChybaDatabaze& e) {
        if (fb::jeChybaCteniZalohy(e)) throw ChybaObnovy(poskozena(souborZalohy) + QStringLiteral("\r\n") + e.zprava());
        throw;
    }
    fb::ParametryPripojeni nova = p;
    nova.databaze = soubory.nova;
    const int verze = verzeObnovene(nova, souborZalohy);
    if (verze != pozadovanaVerze)
        throw ChybaObnovy(QStringLiteral("Záloha obsahuje databázi verze %1, program pracuje s verzí %2.")
                              .arg(verze)
                              .arg(pozadovanaVerze));
}

void uklidNove(const fb::ParametryPripojeni& p, const SouboryObnovy& soubory)
{
    const fb::UmisteniDatabaze u = fb::rozdelitNazevDatabaze(soubory.nova);
    if (!u.jeNaServeru()) {
        odstranitSoubor(u.soubor);
        return;
    }
    try {
        fb::ParametryPripojeni nova = p;
        nova.databaze = soubory.nova;
        fb::zrusitDatabazi(nova);
    } catch (const fb::ChybaDatabaze&) {
        // nothing there, or the server keeps it: it is replaced next time
    }
}

// Whether the database on the server is whole and in use: a restore over it
// that was refused at its start leaves it so; one that failed part-way leaves
// an unfinished database, shut down or held by the server's restore.
bool databazeVProvozu(const fb::ParametryPripojeni& p)
{
    try {
        fb::Spojeni s(p);
        int rezim = -1;
        {
            fb::Transakce tr(s, fb::Transakce::Druh::Cteni);
            fb::Prikaz q(tr, QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"));
            q.otevrit();
            if (q.dalsi()) rezim = q.hodnota(0).toInt();
            q.zavrit();
            tr.commit();
        }
        s.odpojit();
        return rezim == 0;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool ObnovitData(TDM1& dm, const QString& souborZalohy, bool zalohaPredObnovou, const PrubehZalohy& prubeh)
{
    const QString titul = titulZalohovani();
    const QString neprovedena = QStringLiteral("Obnova dat nebyla provedena, databáze zůstala beze změny.\r\n\r\n");
    const QString vadny = OverSouborZalohy(souborZalohy);
    if (!vadny.isEmpty()) {
        dialogy().upozorneni(neprovedena + vadny, titul);
        return false;
    }
    const fb::ParametryPripojeni p = pripojeniDm(dm);
    const SouboryObnovy soubory = SouboryObnovyPro(p.databaze);
    const bool naServeru = fb::rozdelitNazevDatabaze(p.databaze).jeNaServeru();
    // On a server the restore writes over the database itself: should it
    // fail part-way, the automatic backup is the only copy of the data
    // before it.
    if (naServeru) zalohaPredObnovou = true;
    auto faze = [&](const QString& text) {
        if (prubeh) prubeh(text, 0);
    };

    // The waiting dialog stays from the first step to the end.
    dialogy().zobrazitCekani();
    struct Cekani {
        bool zobrazeno = true;
        void skryt()
        {
            if (zobrazeno) dialogy().skrytCekani();
            zobrazeno = false;
        }
        ~Cekani() { skryt(); }
    } cekani;
    auto odmitnout = [&](const QString& text) {
        cekani.skryt();
        dialogy().upozorneni(text, titul);
        return false;
    };

    // 1. Into a new file: proves the chosen backup restores, before anything
    //    else is done; the working database is not touched.
    faze(QStringLiteral("Zkušební obnova zálohy do souboru %1").arg(QDir::toNativeSeparators(soubory.nova)));
    try {
        obnovitDoNoveho(p, souborZalohy, soubory, verzeStruktury(dm), prubeh);
    } catch (const ChybaObnovy& e) {
        uklidNove(p, soubory);
        return odmitnout(neprovedena + e.zprava);
    } catch (const std::exception& e) {
        uklidNove(p, soubory);
        return odmitnout(neprovedena + hlaseniChyby(e));
    }

    // 2. The data as they are now, into the archive under a name of their own.
    QString zalohaPred;
    if (zalohaPredObnovou) {
        faze(QStringLiteral("Automatická záloha dat před obnovou"));
        zalohaPred = NazevAutomatickeZalohy(dm);
        QString chyba;
        if (!QDir().mkpath(dm.slozky().archiv()) || !ProvedZalohuDat(dm, zalohaPred, prubeh, &chyba)) {
            uklidNove(p, soubory);
            return odmitnout(QStringLiteral("Automatická záloha dat před obnovou se nezdařila, obnova nebyla provedena.") +
                             QStringLiteral("\r\n\r\n") + chyba);
        }
        // A failure to attach again after the backup does not matter here:
        // the restore attaches anew.
    }

    // 3. Put it in place of the working database.
    dm.odpojit(false);
    QString chyba;
    if (!naServeru) {
        try {
            vymenitSoubory(soubory);
        } catch (const ChybaObnovy& e) {
            chyba = e.zprava;
        }
        if (chyba.isEmpty() && !dm.PripojeniKDatabazi()) {
            chyba = QStringLiteral("Obnovenou databázi nelze otevřít.");
            vratitPuvodni(soubory);
        }
        uklidNove(p, soubory);
    } else {
        // A server's files cannot be renamed from here: the proven backup is
        // restored over the database, which the server allows only while
        // nobody else works with it. The restored copy beside it stays until
        // that has succeeded.
        faze(QStringLiteral("Obnova databáze %1").arg(QDir::toNativeSeparators(p.databaze)));
        QString chybaServeru;
        try {
            fb::Sluzby sluzby(p);
            fb::VolbyObnovy volby;
            volby.nahradit = true;
            sluzby.obnova(souborZalohy, p.databaze, volby, prubeh);
        } catch (const std::exception& e) {
            chybaServeru = hlaseniChyby(e);
            if (chybaServeru.isEmpty()) chybaServeru = QStringLiteral("neznámá chyba");
        }
        if (chybaServeru.isEmpty()) {
            uklidNove(p, soubory);
        } else {
            const QString kopie =
                QStringLiteral("Data ze zálohy jsou obnovena v databázi %1, data před obnovou jsou uložena v záloze %2.")
                    .arg(QDir::toNativeSeparators(soubory.nova), QDir::toNativeSeparators(zalohaPred));
            if (!databazeVProvozu(p)) {
                // Not attached again: the program must not work with an
                // unfinished database.
                cekani.skryt();
                dialogy().chyba(QStringLiteral("Obnova databáze %1 na serveru se nezdařila a databáze není úplná; "
                                               "program s ní nebude pracovat.\r\n")
                                        .arg(QDir::toNativeSeparators(p.databaze)) +
                                    chybaServeru + QStringLiteral("\r\n\r\n") + kopie +
                                    QStringLiteral("\r\n\r\nObnovu zopakujte, až budou všichni ostatní uživatelé "
                                                   "odpojeni, nebo požádejte správce serveru, aby databázi %1 "
                                                   "přejmenoval na %2. Potom aplikaci spusťte znovu.")
                                        .arg(QDir::toNativeSeparators(fb::rozdelitNazevDatabaze(soubory.nova).soubor),
                                             QDir::toNativeSeparators(fb::rozdelitNazevDatabaze(p.databaze).soubor)),
                                titul);
                return false;
            }
            chyba = QStringLiteral("Databázi na serveru nelze přepsat; pravděpodobně s ní pracují jiní uživatelé "
                                   "(obnovu lze provést jen tehdy, když jsou všichni ostatní odpojeni).\r\n") +
                    chybaServeru + QStringLiteral("\r\n\r\n") + kopie;
        }
    }
    if (!dm.jePripojeno() && !dm.PripojeniKDatabazi())
        chyba += QStringLiteral("\r\nK databázi se nelze znovu připojit, ukončete prosím aplikaci a spusťte ji znovu.");
    if (!chyba.isEmpty()) return odmitnout(neprovedena + chyba.trimmed());
    cekani.skryt();
    dialogy().informace(QStringLiteral("  Obnova dat byla provedena, zkontrolujte si prosím správnost údajů \r\n"
                                       "Pro správnou inicializaci údajů se doporučuje se ukončit aplikaci a znovu pustit "),
                        titul);
    return true;
}

QString InformaceOObnove()
{
    return QStringLiteral(
        "Obnova nahradí všechna data v databázi údaji ze zvolené zálohy; co bylo zapsáno po jejím vytvoření, "
        "se ztratí.\r\n\r\n"
        "Nabízejí se jen zálohy stejné verze databáze, s jakou pracuje tento program (složka DARCHIVES).\r\n\r\n"
        "Je-li zaškrtnuta volba \"Automatická záloha dat před obnovou\", uloží se záloha současných dat, "
        "ke které se lze vrátit; v seznamu záloh je označena jako automatická.\r\n\r\n"
        "Záloha se nejprve obnoví do nového souboru vedle databáze; teprve když se to podaří, nahradí původní "
        "databázi. Původní databáze se uschová jako soubor s dodatkem _PRED_OBNOVOU; kopie uschovaná předchozí obnovou "
        "se přejmenuje s datem a ponechají se tři nejnovější. Nepodaří-li se obnova, zůstává databáze beze změny.\r\n\r\n"
        "Na serveru se záloha před obnovou provádí vždy: obnova tam přepisuje databázi přímo.\r\n\r\n"
        "Během obnovy nesmí s databází pracovat jiní uživatelé.");
}
