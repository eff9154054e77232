/*
 * Runs the backup workflow: naming and listing backup files, making a backup, verifying it against
 * its log through a trial restore, copying it to a second place and pruning old ones.
 * ZalohaSOverenim is the central path: take the shared lock on a server database, back up, record
 * the backup in the database, verify, then copy and prune only after a verified backup. OverZalohu
 * checks size and checksum from the log, restores into a temporary folder, compares structure
 * version, per-table row counts and validation output, and on success stamps the log as verified.
 * Pruning deletes nothing until the newest backup carries that stamp.
 */
#include "SpravaZaloh.h"

#include "data/ZaznamZalohy.h"
#include "data/fb/Sluzby.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "session/VyjimkaLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

QString titul() { return QString::fromUtf8(kTitulZalohovani); }

QString cesta(const QString& s) { return QDir::toNativeSeparators(s); }

// Names are "KB", digits, "-", a yyyyMMdd-HHmmss timestamp, any further characters without '/',
// and ".fbk", matched case-insensitively. Only the timestamp is captured.
const QRegularExpression& vzorNazvu()
{
    static const QRegularExpression v(QStringLiteral("^KB\\d+-(\\d{8}-\\d{6})[^/]*\\.fbk$"),
                                      QRegularExpression::CaseInsensitiveOption);
    return v;
}

bool naServeru(TDM1& dm) { return fb::rozdelitNazevDatabaze(dm.nazevDatabaze()).jeNaServeru(); }

// A note of the event log; a log that cannot be written does not stop the
// backup's caller (its own steps decide what the user sees).
void zapsatDoLogu(const QString& text)
{
    try {
        ZapsatUdalostDoLogu(text, QStringLiteral("ZalohaDat"), titul());
    } catch (const TichePreruseni&) {
    }
}

int cisloNastaveni(const IniSoubor& ini, const char* klic, int vychozi, int od, int doMax)
{
    // An absent key gives the default. A present value outside od..doMax throws ChybaNastaveni
    // naming the allowed range.
    const std::optional<int> h = ini.cisloPovinne(QStringLiteral("BACKUP"), QLatin1String(klic));
    if (!h) return vychozi;
    if (*h < od || *h > doMax)
        throw ChybaNastaveni(ini.zpravaNeplatneHodnoty(QStringLiteral("BACKUP"), QLatin1String(klic),
                                                       QStringLiteral("celé číslo od %1 do %2").arg(od).arg(doMax)));
    return *h;
}

QString textChyby(const std::exception& e)
{
    // Database and settings errors carry their own message; any other exception gives its what()
    // text.
    if (auto* db = dynamic_cast<const fb::ChybaDatabaze*>(&e)) return db->zprava();
    if (auto* n = dynamic_cast<const ChybaNastaveni*>(&e)) return n->zprava();
    return QString::fromUtf8(e.what());
}

// An error line of the engine's validation ("Relation 128 (X) : 2 ERRORS found").
bool jeChybaValidace(const QString& radek)
{
    // "error" or "errors" as whole words, words starting with "corrupt", "wrong" or "damaged", in
    // any case. "Relation 128 (X) : 2 ERRORS found" matches.
    static const QRegularExpression chyba(QStringLiteral("\\berrors?\\b|\\bcorrupt|\\bwrong\\b|\\bdamaged\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return chyba.match(radek).hasMatch();
}

} // namespace

NastaveniZaloh NacistNastaveniZaloh(const IniSoubor& ini, bool sdilena)
{
    NastaveniZaloh n;
    // On a shared database each workstation would back up the same data at
    // its close: only the one whose param.ini has the key does.
    n.autoDny = cisloNastaveni(ini, "AUTO_DNY", sdilena ? 0 : 1, 0, 3650);
    // PONECHAT defaults to 10 newest backups kept; PONECHAT_MESICU defaults to 12 months.
    n.ponechat = cisloNastaveni(ini, "PONECHAT", 10, 1, 100000);
    n.ponechatMesicu = cisloNastaveni(ini, "PONECHAT_MESICU", 12, 0, 1200);
    // An absent MAZAT_STARE key means old backups are deleted.
    n.mazatStare = ini.logickaPovinna(QStringLiteral("BACKUP"), QStringLiteral("MAZAT_STARE")).value_or(true);
    n.druhyCil = ini.text(QStringLiteral("BACKUP"), QStringLiteral("DRUHY_CIL")).trimmed();
    return n;
}

QDateTime CasZNazvuZalohy(const QString& soubor)
{
    const QRegularExpressionMatch m = vzorNazvu().match(QFileInfo(soubor).fileName());
    if (!m.hasMatch()) return {};
    // Gives an invalid time for a name outside the pattern or an impossible timestamp, such as
    // month 13.
    return QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
}

QStringList ZalohyVeSlozce(const QString& slozka)
{
    QDir d(slozka);
    struct Z {
        QString cesta;
        QDateTime cas;
    };
    QList<Z> zalohy;
    // The wildcard only prefilters; CasZNazvuZalohy then drops names that fail the full pattern or
    // hold an impossible time.
    for (const QString& jmeno : d.entryList(QStringList{QStringLiteral("KB*.fbk")}, QDir::Files)) {
        const QDateTime cas = CasZNazvuZalohy(jmeno);
        if (cas.isValid()) zalohy.append({d.absoluteFilePath(jmeno), cas});
    }
    // Newest first; equal times fall back to path, descending.
    std::sort(zalohy.begin(), zalohy.end(),
              [](const Z& a, const Z& b) { return a.cas != b.cas ? a.cas > b.cas : a.cesta > b.cesta; });
    QStringList out;
    for (const Z& z : zalohy) out << z.cesta;
    return out;
}

// The later of the newest file's name time in the archive folder and the time recorded in the
// database. Either may be missing, and both missing gives an invalid time.
QDateTime CasPosledniZalohy(TDM1& dm)
{
    QDateTime posledni;
    const QStringList zalohy = ZalohyVeSlozce(dm.slozky().archiv());
    if (!zalohy.isEmpty()) posledni = CasZNazvuZalohy(zalohy.first());
    if (dm.jePripojeno()) {
        const PosledniZaloha z = NacistPosledniZalohu(dm.db().spojeni());
        if (z.cas.isValid() && (!posledni.isValid() || z.cas > posledni)) posledni = z.cas;
    }
    return posledni;
}

StavZalohy TextStariZalohy(const QDateTime& posledni, const QDateTime& ted)
{
    if (!posledni.isValid()) return {QStringLiteral("Záloha dosud nebyla provedena"), true};
    // Stale once more than 7 days have passed, so a backup 7 days and 1 minute old is flagged.
    if (posledni.addDays(7) < ted) return {QStringLiteral("Záloha starší než 7 dní"), true};
    return {QStringLiteral("Poslední záloha: %1").arg(posledni.toString(QStringLiteral("dd.MM.yyyy HH:mm"))), false};
}

QString VysledekOvereni::zprava() const
{
    const QString jmeno = QFileInfo(soubor).fileName();
    const QString hlavicka = ok ? QStringLiteral("Záloha %1 je v pořádku.").arg(jmeno)
                                : QStringLiteral("Záloha %1 NENÍ v pořádku, nelze se na ni spolehnout.").arg(jmeno);
    return hlavicka + QStringLiteral("\r\n\r\n") + zjisteni.join(QStringLiteral("\r\n"));
}

VysledekOvereni OverZalohu(const QString& zaloha, const fb::ParametryPripojeni& ucet, const PrubehZalohy& prubeh,
                           const QString& docasnaSlozka)
{
    VysledekOvereni v;
    v.soubor = zaloha;
    // Marks failure, adds the finding and returns a copy of the result, keeping the findings
    // gathered so far.
    auto selhala = [&](const QString& text) {
        v.ok = false;
        v.zjisteni << text;
        return v;
    };

    // 1. The file: a backup at all, and the very file that was made.
    const QString vadny = OverSouborZalohy(zaloha);
    if (!vadny.isEmpty()) return selhala(vadny);
    QString chyba;
    std::optional<ProtokolZalohy> protokol = NacistProtokol(zaloha, &chyba);
    if (!protokol)
        return selhala(chyba + QStringLiteral(" Bez protokolu nelze zálohu ověřit: chybí její kontrolní součet a počty "
                                              "řádků tabulek."));
    const qint64 velikost = QFileInfo(zaloha).size();
    // A size mismatch is reported without reading the whole file for its checksum.
    if (velikost != protokol->velikost)
        return selhala(QStringLiteral("Soubor zálohy má %1 bajtů, při vytvoření měl %2 bajtů: záloha je neúplná nebo "
                                      "poškozená.")
                           .arg(velikost)
                           .arg(protokol->velikost));
    if (KontrolniSoucet(zaloha) != protokol->sha256)
        return selhala(QStringLiteral("Obsah souboru zálohy se od jejího vytvoření změnil (kontrolní součet nesouhlasí "
                                      "s protokolem): záloha je poškozená."));
    v.zjisteni << QStringLiteral("Velikost a kontrolní součet souboru souhlasí s protokolem zálohy.");

    // 2. A trial restore into a temporary database of its own.
    const QString zaklad = docasnaSlozka.isEmpty() ? QDir::tempPath() : docasnaSlozka;
    // QTemporaryDir replaces the XXXXXX. It is held by pointer so it can be destroyed, and its
    // folder removed, before the findings are judged.
    auto docasna = std::make_unique<QTemporaryDir>(QDir(zaklad).filePath(QStringLiteral("korbato-overeni-XXXXXX")));
    if (!docasna->isValid())
        return selhala(QStringLiteral("Dočasnou složku pro ověření nelze vytvořit ve %1: %2")
                           .arg(cesta(zaklad), docasna->errorString()));
    const QString slozka = docasna->path();
    fb::ParametryPripojeni mistni = ucet;
    // The same account is used, but the connection points to a fresh file inside the temporary
    // folder.
    mistni.databaze = QDir(slozka).filePath(QStringLiteral("OVERENI.FDB"));
    int verze = 0;
    QMap<QString, qint64> pocty;
    QStringList validace;
    bool obnovena = false;
    try {
        fb::VolbyObnovy volby;
        volby.strankoveBuffery = 0;
        fb::Sluzby(mistni).obnova(zaloha, mistni.databaze, volby, prubeh);
        // Selects the message on failure: before this line the restore failed, after it the
        // restored database could not be read or validated.
        obnovena = true;
        {
            fb::Spojeni s(mistni);
            {
                fb::Transakce tr(s, fb::Transakce::Druh::Cteni);
                fb::Prikaz q(tr, QStringLiteral("SELECT VERZE_STRUKTURA FROM SYSTEM_INFO"));
                q.otevrit();
                // Without a SYSTEM_INFO row, verze stays 0 and is compared as such.
                if (q.dalsi()) verze = q.hodnota(0).toInt();
                q.zavrit();
                tr.commit();
            }
            pocty = PoctyRadku(s);
            // Disconnects before the validation service works on the same file.
            s.odpojit();
        }
        validace = fb::Sluzby(mistni).validace(mistni.databaze, prubeh);
    } catch (const std::exception& e) {
        v.zjisteni << (obnovena ? QStringLiteral("Obnovenou databázi nelze přečíst: %1").arg(textChyby(e))
                                : QStringLiteral("Zálohu nelze obnovit: %1").arg(textChyby(e)));
        // The temporary folder is removed on failure too.
        docasna.reset();
        v.ok = false;
        return v;
    }
    // 3. The temporary database goes.
    docasna.reset();
    // A folder that survives removal is only reported and does not fail the verification.
    if (QFileInfo::exists(slozka)) v.zjisteni << QStringLiteral("Dočasnou databázi %1 nelze odstranit.").arg(cesta(slozka));

    // 4. What it holds against what the log says.
    bool ok = true;
    if (verze != protokol->verzeStruktury) {
        ok = false;
        v.zjisteni << QStringLiteral("Verze databáze v záloze je %1, protokol zálohy uvádí %2.")
                          .arg(verze)
                          .arg(protokol->verzeStruktury);
    } else {
        v.zjisteni << QStringLiteral("Verze databáze: %1 (souhlasí s protokolem).").arg(verze);
    }
    QStringList rozdily, menene;
    qint64 celkem = 0;
    // Tables logged with -1 are listed as changed rather than compared; a logged table missing
    // from the restore is a difference.
    for (auto i = protokol->radky.cbegin(); i != protokol->radky.cend(); ++i) {
        if (!pocty.contains(i.key())) {
            rozdily << QStringLiteral("Tabulka %1 v obnovené databázi chybí.").arg(i.key());
        } else if (i.value() < 0) {
            menene << i.key();
        } else if (pocty.value(i.key()) != i.value()) {
            rozdily << QStringLiteral("Tabulka %1: obnoveno %2 řádků, protokol zálohy uvádí %3.")
                           .arg(i.key())
                           .arg(pocty.value(i.key()))
                           .arg(i.value());
        }
    }
    for (auto i = pocty.cbegin(); i != pocty.cend(); ++i) {
        celkem += i.value();
        // A table absent from the log counts as a difference only when it has rows.
        if (!protokol->radky.contains(i.key()) && i.value() > 0)
            rozdily << QStringLiteral("Tabulka %1 (%2 řádků) v protokolu zálohy chybí.").arg(i.key()).arg(i.value());
    }
    // A log with no tables fails, since nothing could be compared.
    if (protokol->radky.isEmpty()) rozdily << QStringLiteral("Protokol zálohy neuvádí počty řádků tabulek.");
    if (!rozdily.isEmpty()) {
        ok = false;
        v.zjisteni << QStringLiteral("Počty řádků nesouhlasí s protokolem zálohy:") << rozdily;
    } else {
        v.zjisteni << QStringLiteral("Tabulek: %1, řádků celkem: %2; počty řádků souhlasí s protokolem zálohy.")
                          .arg(pocty.size())
                          .arg(celkem);
    }
    if (!menene.isEmpty())
        v.zjisteni << QStringLiteral("Tabulky, které se během zálohy měnily (jejich řádky nelze porovnat): %1.")
                          .arg(menene.join(QStringLiteral(", ")));
    QStringList chybyValidace;
    for (const QString& r : validace)
        if (jeChybaValidace(r)) chybyValidace << r;
    if (!chybyValidace.isEmpty()) {
        ok = false;
        v.zjisteni << QStringLiteral("Kontrola databáze (validace) našla chyby:") << chybyValidace;
    } else {
        v.zjisteni << QStringLiteral("Kontrola databáze (validace) nenašla žádné chyby.");
    }
    v.ok = ok;
    // Only a fully passing verification stamps OVERENA. A failure to rewrite the log is added as a
    // finding but leaves ok true.
    if (ok) {
        v.zjisteni << QStringLiteral("Záloha byla vytvořena %1 na počítači %2.")
                          .arg(protokol->vytvorena.toString(QStringLiteral("dd.MM.yyyy HH:mm")), protokol->pocitac);
        protokol->overena = QDateTime::currentDateTime();
        QString chybaZapisu;
        if (!ZapsatProtokol(zaloha, *protokol, &chybaZapisu)) v.zjisteni << chybaZapisu;
    }
    return v;
}

VysledekOvereni OverZalohu(TDM1& dm, const QString& zaloha, const PrubehZalohy& prubeh)
{
    // Connection parameters come from param.ini and the open database's name; no temporary folder
    // is given, so the system one is used.
    return OverZalohu(zaloha, ParametryPripojeni(dm.paramIni(), dm.nazevDatabaze()), prubeh);
}

void OveritZalohuPrikaz(TDM1& dm, const QString& zaloha, const PrubehZalohy& prubeh,
                        const std::function<void()>& konecPrubehu)
{
    const QString nadpis = QStringLiteral("Ověřit zálohu");
    if (!dm.prava.prava().PravoZalohovatData) {
        // konecPrubehu runs before any dialog, on the refusal path and after the verification.
        if (konecPrubehu) konecPrubehu();
        dialogy().upozorneni(QStringLiteral("Nemáte oprávnění k zálohování dat "), titul());
        return;
    }
    const VysledekOvereni v = OverZalohu(dm, zaloha, prubeh);
    if (konecPrubehu) konecPrubehu();
    if (v.ok) dialogy().informace(v.zprava(), nadpis);
    else dialogy().chyba(v.zprava(), nadpis);
}

QStringList ZalohyKeSmazani(const QString& slozka, const NastaveniZaloh& n, const QDateTime& ted)
{
    const QStringList zalohy = ZalohyVeSlozce(slozka);
    if (zalohy.isEmpty()) return {};
    // Old backups go only once a newer one is known to restore.
    const std::optional<ProtokolZalohy> nejnovejsi = NacistProtokol(zalohy.first());
    // A missing log or an unverified newest backup deletes nothing.
    if (!nejnovejsi || !nejnovejsi->overena.isValid()) return {};
    QSet<QString> ponechat;
    // With ponechat 10 and ponechatMesicu 12, the ten newest are kept, plus the newest of each of
    // the current and 11 previous months.
    for (qsizetype i = 0; i < zalohy.size() && i < n.ponechat; ++i) ponechat.insert(zalohy[i]);
    // The first day of the current month, stepped back k months so each month's year and month can
    // be compared.
    const QDate mesic(ted.date().year(), ted.date().month(), 1);
    for (int k = 0; k < n.ponechatMesicu; ++k) {
        const QDate m = mesic.addMonths(-k);
        for (const QString& z : zalohy) {   // newest first: the first of the month is its newest
            const QDate d = CasZNazvuZalohy(z).date();
            if (d.year() == m.year() && d.month() == m.month()) {
                ponechat.insert(z);
                break;
            }
        }
    }
    QStringList smazat;
    for (const QString& z : zalohy)
        if (!ponechat.contains(z)) smazat << z;
    return smazat;
}

QStringList UdrzbaZaloh(const QString& slozka, const NastaveniZaloh& n, const QDateTime& ted)
{
    QStringList smazane;
    if (!n.mazatStare) return smazane;
    for (const QString& z : ZalohyKeSmazani(slozka, n, ted)) {
        // A backup that cannot be removed keeps its log too, so the pair stays together.
        if (!QFile::remove(z)) continue;
        QFile::remove(CestaProtokolu(z));
        smazane << z;
    }
    return smazane;
}

QString KopirovatNaDruhyCil(const QString& zaloha, const QString& druhyCil)
{
    // An empty string means success or no second place configured.
    if (druhyCil.isEmpty()) return {};
    const QFileInfo cil(druhyCil);
    if (!cil.isDir())
        return QStringLiteral("Druhé místo pro zálohy %1 není dostupné (složka neexistuje nebo disk není připojen); "
                              "záloha %2 do něj nebyla zkopírována.")
            .arg(cesta(druhyCil), QFileInfo(zaloha).fileName());
    const std::optional<ProtokolZalohy> protokol = NacistProtokol(zaloha);
    const QString jmeno = QFileInfo(zaloha).fileName();
    const QString konecny = QDir(druhyCil).filePath(jmeno);
    // The copy is written under ".part" and gets the final name only after its checksum matched
    // the log.
    const QString prace = konecny + QStringLiteral(".part");
    QFile::remove(prace);
    auto selhalo = [&](const QString& proc) {
        QFile::remove(prace);
        return QStringLiteral("Zálohu %1 nelze zkopírovat do %2: %3").arg(jmeno, cesta(druhyCil), proc);
    };
    if (!QFile::copy(zaloha, prace)) return selhalo(QStringLiteral("zápis se nezdařil"));
    // The copy counts only when it is the very file that verified.
    if (!protokol || KontrolniSoucet(prace) != protokol->sha256) return selhalo(QStringLiteral("kopie se liší od zálohy"));
    // The old file is removed first because QFile::rename does not overwrite an existing target.
    QFile::remove(konecny);
    if (!QFile::rename(prace, konecny)) return selhalo(QStringLiteral("kopii nelze přejmenovat"));
    QFile::remove(CestaProtokolu(konecny));
    // A failed log copy is reported while the backup copy stays under its final name.
    if (!QFile::copy(CestaProtokolu(zaloha), CestaProtokolu(konecny)))
        return QStringLiteral("Protokol zálohy %1 nelze zkopírovat do %2.").arg(jmeno, cesta(druhyCil));
    return {};
}

VysledekZalohy ZalohaSOverenim(TDM1& dm, const QString& soubor, bool overit, const PrubehZalohy& prubeh,
                               ZamekZalohy* zamek)
{
    VysledekZalohy r;
    r.soubor = soubor;
    const QString slozka = QFileInfo(soubor).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(slozka)) {
        r.chyba = QStringLiteral("Složku pro zálohy %1 nelze vytvořit.").arg(cesta(slozka));
        return r;
    }
    // On a shared database the backup holds the lock, whoever started it.
    std::unique_ptr<ZamekZalohy> vlastniZamek;
    // A lock passed in by the caller is reused; a new one is taken only for a connected server
    // database.
    if (!zamek && naServeru(dm) && dm.jePripojeno()) {
        vlastniZamek = std::make_unique<ZamekZalohy>(dm.db().spojeni());
        if (!vlastniZamek->ziskan()) {
            r.chyba = QStringLiteral("Zálohu nelze provést: %1.").arg(vlastniZamek->duvod());
            return r;
        }
        zamek = vlastniZamek.get();
    }
    QString chyba;
    try {
        // ProvedZalohuDat reports failure through its result and chyba; any exception becomes text
        // in chyba.
        r.zalohovano = ProvedZalohuDat(dm, soubor, prubeh, &chyba);
    } catch (const std::exception& e) {
        chyba = textChyby(e);
    }
    r.chyba = chyba;
    if (!r.zalohovano) return r;   // the lock goes with its rollback

    // The database's own record, so that every workstation sees the backup.
    const PosledniZaloha zaznam{QDateTime::currentDateTime(), QFileInfo(soubor).fileName(), JmenoPocitace()};
    try {
        // The record goes through the held lock, otherwise straight to the database when
        // connected. A failure only adds a message, and the backup still counts as made.
        if (zamek && zamek->ziskan()) zamek->zapsat(zaznam);
        else if (dm.jePripojeno()) ZapsatPosledniZalohu(dm.db().spojeni(), zaznam);
    } catch (const std::exception& e) {
        r.chyba += (r.chyba.isEmpty() ? QString() : QStringLiteral("\r\n")) +
                   QStringLiteral("Záznam o záloze nelze zapsat do databáze: %1").arg(textChyby(e));
    }
    // Without verification there is no copying and no pruning.
    if (!overit) return r;
    r.overovano = true;
    r.overeni = OverZalohu(dm, soubor, prubeh);
    if (!r.overeni.ok) return r;

    NastaveniZaloh n;
    try {
        // Settings are read only after a verified backup. Invalid settings stop here, before any
        // copy or deletion.
        n = NacistNastaveniZaloh(dm.paramIni(), naServeru(dm));
    } catch (const ChybaNastaveni& e) {
        r.chyba += (r.chyba.isEmpty() ? QString() : QStringLiteral("\r\n")) + e.zprava();
        return r;
    }
    if (!n.druhyCil.isEmpty()) {
        r.druhyCil = KopirovatNaDruhyCil(soubor, n.druhyCil);
        // The second place is pruned only after a successful copy there.
        if (r.druhyCil.isEmpty()) UdrzbaZaloh(n.druhyCil, n);
    }
    // Local pruning runs even when the copy to the second place failed.
    r.smazane = UdrzbaZaloh(slozka, n);
    return r;
}

VysledekAutomatickeZalohy AutomatickaZalohaPriUkonceni(TDM1& dm, const PrubehZalohy& prubeh,
                                                      const std::function<void()>& poZamceni, const QDateTime& ted)
{
    VysledekAutomatickeZalohy v;
    using Stav = VysledekAutomatickeZalohy::Stav;
    if (!dm.jePripojeno()) return v;
    const bool sdilena = naServeru(dm);
    NastaveniZaloh n;
    try {
        n = NacistNastaveniZaloh(dm.paramIni(), sdilena);
    } catch (const ChybaNastaveni& e) {
        v.stav = Stav::Selhala;
        v.poznamka = QStringLiteral("Automatická záloha dat nebyla provedena: %1").arg(e.zprava());
        zapsatDoLogu(v.poznamka);
        dialogy().upozorneni(v.poznamka, titul());
        return v;
    }
    if (n.autoDny <= 0) return v;
    // Stale when no time is known or when autoDny days have passed. With autoDny 1, a backup 25
    // hours old is stale.
    auto stara = [&](const QDateTime& posledni) { return !posledni.isValid() || posledni.addDays(n.autoDny) <= ted; };
    if (!stara(CasPosledniZalohy(dm))) {
        v.stav = Stav::Nepotreba;
        return v;
    }
    // Two workstations never back up at once: the second one skips.
    std::unique_ptr<ZamekZalohy> zamek;
    if (sdilena) {
        zamek = std::make_unique<ZamekZalohy>(dm.db().spojeni());
        if (!zamek->ziskan()) {
            v.stav = Stav::Zamceno;
            v.poznamka = QStringLiteral("Automatická záloha dat při ukončení vynechána: %1.").arg(zamek->duvod());
            zapsatDoLogu(v.poznamka);
            return v;
        }
        // Checked again under the lock with the time it read, because another workstation may have
        // backed up between the first check and taking the lock.
        if (!stara(zamek->posledni().cas)) {
            v.stav = Stav::Nepotreba;
            v.poznamka = QStringLiteral("Automatická záloha dat při ukončení vynechána: databázi právě zazálohovala "
                                        "stanice %1 (%2).")
                             .arg(zamek->posledni().pocitac, zamek->posledni().cas.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
            zapsatDoLogu(v.poznamka);
            return v;
        }
    }
    // poZamceni runs only once a backup is about to start.
    if (poZamceni) poZamceni();
    v.zaloha = ZalohaSOverenim(dm, NazevSouboruZalohy(dm), true, prubeh, zamek.get());
    // The lock is released right after the backup, before any message is logged or shown.
    zamek.reset();
    if (v.zaloha.zalohovano && v.zaloha.overeni.ok) {
        v.stav = Stav::Provedena;
        v.poznamka = QStringLiteral("Automatická záloha dat provedena a ověřena: %1").arg(cesta(v.zaloha.soubor));
        zapsatDoLogu(v.poznamka);
    } else {
        v.stav = Stav::Selhala;
        const QString duvod = v.zaloha.zalohovano ? v.zaloha.overeni.zprava() : v.zaloha.chyba;
        v.poznamka = QStringLiteral("Automatická záloha dat při ukončení se nezdařila.\r\n\r\n%1").arg(duvod);
        zapsatDoLogu(v.poznamka);
        dialogy().upozorneni(v.poznamka, titul());
    }
    // A second-place problem is logged and shown whether the backup passed or not.
    if (!v.zaloha.druhyCil.isEmpty()) {
        zapsatDoLogu(v.zaloha.druhyCil);
        dialogy().upozorneni(v.zaloha.druhyCil, titul());
    }
    return v;
}

bool ZalohaPredPrevodem(TDM1& dm, const PrubehZalohy& prubeh)
{
    QString soubor = NazevSouboruZalohy(dm);
    // Removes ".fbk" so the suffix goes before the extension: "X.fbk" becomes
    // "X-pred-prevodem.fbk".
    soubor.chop(4);
    soubor += QStringLiteral("-pred-prevodem.fbk");
    const VysledekZalohy r = ZalohaSOverenim(dm, soubor, true, prubeh);
    if (!r.druhyCil.isEmpty()) dialogy().upozorneni(r.druhyCil, titul());
    if (r.zalohovano && r.overeni.ok) {
        zapsatDoLogu(QStringLiteral("Záloha dat před převodem struktury provedena a ověřena: %1").arg(cesta(soubor)));
        return true;
    }
    const QString duvod = r.zalohovano ? r.overeni.zprava() : r.chyba;
    zapsatDoLogu(QStringLiteral("Záloha dat před převodem struktury se nezdařila: %1").arg(duvod));
    // The default answer is No, so the conversion goes on without a backup only when the user
    // chooses it.
    return dialogy().otazka(QStringLiteral("Záloha dat před převodem do nové struktury se nezdařila.\r\n\r\n%1\r\n\r\n"
                                           "Pokračovat v převodu bez zálohy?")
                                .arg(duvod),
                            titul(), Odpoved::Ne);
}

QStringList DoplnitZaznamZaloh(fb::Spojeni& spojeni)
{
    QStringList zmeny;
    // Checks for the table first, so a database that already has it needs only a read before the
    // row check.
    bool je = false;
    {
        fb::Transakce tr(spojeni, fb::Transakce::Druh::Cteni);
        fb::Prikaz q(tr, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ZALOHA_STAV'"));
        q.otevrit();
        je = q.dalsi();
        q.zavrit();
        tr.commit();
    }
    if (!je) {
        try {
            fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
            fb::Prikaz(tr, QStringLiteral("CREATE TABLE ZALOHA_STAV (ID INTEGER NOT NULL, POSLEDNI_ZALOHA TIMESTAMP, "
                                          "SOUBOR VARCHAR(255), POCITAC VARCHAR(100), ZAMEK_POCITAC VARCHAR(100), "
                                          "ZAMEK_CAS TIMESTAMP, CONSTRAINT PK_ZALOHA_STAV PRIMARY KEY (ID))"))
                .provest();
            tr.commit();
            zmeny << QStringLiteral("ZALOHA_STAV");
        } catch (const fb::ChybaDatabaze&) {
            // Another workstation opening the database at the same moment
            // may have created it: it counts when it is there now.
            fb::Transakce tr(spojeni, fb::Transakce::Druh::Cteni);
            fb::Prikaz q(tr, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ZALOHA_STAV'"));
            q.otevrit();
            const bool ted = q.dalsi();
            q.zavrit();
            tr.commit();
            // Rethrows only when the table is still absent after the failure.
            if (!ted) throw;
        }
    }
    fb::Transakce tr(spojeni, fb::Transakce::Druh::Zapis);
    // Inserts the single row with ID 1 only when missing, so repeated openings add nothing.
    fb::Prikaz q(tr, QStringLiteral("INSERT INTO ZALOHA_STAV (ID) SELECT 1 FROM RDB$DATABASE "
                                    "WHERE NOT EXISTS (SELECT 1 FROM ZALOHA_STAV WHERE ID = 1)"));
    q.provest();
    q.zavrit();
    tr.commit();
    return zmeny;
}

void DoplnitZaznamZalohPriOtevreni(fb::Spojeni& spojeni)
{
    try {
        DoplnitZaznamZaloh(spojeni);
    } catch (const fb::ChybaDatabaze& e) {
        // A failure is only written to the event log, and opening the database goes on.
        zapsatDoLogu(QStringLiteral("Databázi se nepodařilo doplnit o záznam poslední zálohy: %1").arg(e.zprava()));
    }
}
