/*
 * Converts a database to a newer structure by copying its data into a copy of the shipped empty
 * database, then swapping the files. Spustit reads update.xml and resolves the paths; Prevod runs
 * the rest. pripojit copies the empty database and opens TDMStruct: a read transaction on the old
 * file, a write transaction on the working one. faze1 copies the listed tables with triggers,
 * plain indices and keys off; faze2 copies generator values. After the version is written and
 * forced writes restored, vymenaSouboru keeps the old file under its backup name and moves the
 * converted one onto its name.
 */
#include "PrevodStruktury.h"

#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Slozky.h"
#include "session/VyjimkaLog.h"
#include "session/data/Pripojeni.h"
#include "UschovaneKopie.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QThread>
#include <QXmlStreamReader>

#include <cstdio>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kUpozorneni = QStringLiteral("Upozornění");
const QString kChyba = QStringLiteral("Chyba");

QStringList prvniSloupec(fb::Transakce& tr, const QString& sql)
{
    QStringList out;
    fb::Prikaz q(tr, sql);
    q.otevrit();
    while (q.dalsi()) out << q.hodnota(0).toString().trimmed().toUpper();
    q.zavrit();
    return out;
}

void provest(fb::Transakce& tr, const QString& sql)
{
    fb::Prikaz q(tr, sql);
    q.provest();
}

// Writes the file's data to the disk before it changes its name.
void naDisk(const QString& cesta)
{
    // fsync on a read-only descriptor flushes the file's data. A file that cannot be opened is
    // skipped silently, and the rename goes ahead without the flush.
    const int fd = ::open(QFile::encodeName(cesta).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// ---------------------------------------------------------------- update.xml

NacteniXml NacistUpdateXml(const QString& cesta, rInfoXMLHead& h, TSeznamTabulek& seznam)
{
    // Both outputs are reset first, so on any failure the caller sees an empty head and list
    // rather than data left from an earlier file.
    h = rInfoXMLHead();
    seznam.clear();
    QFile f(cesta);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return NacteniXml::ChybiSoubor;
    QXmlStreamReader xml(&f);
    QStringList cesta_;   // element path from the root
    rInfo_Tabulka polozka;
    bool vPolozce = false;
    bool koren = false;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            // cesta_ is the stack of open element names. Joined with '/', e.g.
            // document/Items/Item/TableName, it selects where character data goes.
            cesta_ << xml.name().toString();
            const QString c = cesta_.join(u'/');
            if (cesta_.size() == 1) koren = (c == u"document");
            if (c == u"document/Items/Item") {
                vPolozce = true;
                polozka = rInfo_Tabulka();
            }
        } else if (t == QXmlStreamReader::Characters && !xml.isWhitespace()) {
            const QString c = cesta_.join(u'/');
            // Text is appended, not assigned, because the reader may deliver one element's text in
            // several pieces, e.g. around an entity or a CDATA section.
            const QString text = xml.text().toString();
            static const QString hl = QStringLiteral("document/head/");
            if (c.startsWith(hl)) {
                const QString k = c.mid(hl.size());
                // Head elements not named here are ignored.
                QString* cil = k == u"Id" ? &h.ID
                             : k == u"Param01" ? &h.Param01
                             : k == u"Param02" ? &h.Param02
                             : k == u"Param03" ? &h.Param03
                             : k == u"Param04" ? &h.Param04
                             : k == u"EmptyExtension" ? &h.EmptyExtension
                             : k == u"ApplicationNameRun" ? &h.ApplicationNameRun
                             : k == u"ApplicationNamePopis" ? &h.ApplicationNamePopis
                             : k == u"WorkNewDatabase" ? &h.WorkNewDatabase
                             : k == u"WorkBackDatabase" ? &h.WorkBackDatabase
                             : k == u"OriginalDatabase" ? &h.OriginalDatabase
                                                       : nullptr;
                if (cil) *cil += text;
            } else if (vPolozce && c == u"document/Items/Item/TableName") {
                polozka.NAZEV += text;
            } else if (vPolozce && c == u"document/Items/Item/TableComment") {
                polozka.POPIS += text;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (cesta_.join(u'/') == u"document/Items/Item") {
                vPolozce = false;
                // Id is the item's zero-based position, later used as the progress value of the
                // table bar.
                polozka.Id = qint32(seznam.size());
                polozka.NAZEV = polozka.NAZEV.trimmed().left(255);
                polozka.POPIS = polozka.POPIS.trimmed().left(255);
                // An item without a table name rejects the whole file at once.
                if (polozka.NAZEV.isEmpty()) return NacteniXml::ChybnySoubor;
                seznam.append(polozka);
            }
            cesta_.removeLast();
        }
    }
    // The root element must be document. A parse error anywhere, including an unclosed element,
    // rejects the file.
    if (xml.hasError() || !koren) return NacteniXml::ChybnySoubor;
    // The empty database's extension is checked like the three file names, because it too becomes
    // part of a path.
    for (QString* s : {&h.EmptyExtension, &h.WorkNewDatabase, &h.WorkBackDatabase, &h.OriginalDatabase}) {
        *s = s->trimmed();
        // Plain file names in the data folder, nothing outside it.
        if (s->isEmpty() || s->contains(u'/') || s->contains(u'\\') || *s == u".." ) return NacteniXml::ChybnySoubor;
    }
    const QStringList jmena{h.WorkNewDatabase.toUpper(), h.WorkBackDatabase.toUpper(), h.OriginalDatabase.toUpper()};
    // The three names must differ even ignoring case, since the swap moves files between them;
    // e.g. DATA.FDB as working name and data.fdb as original are refused.
    if (jmena[0] == jmena[1] || jmena[0] == jmena[2] || jmena[1] == jmena[2]) return NacteniXml::ChybnySoubor;
    return NacteniXml::Ok;
}

QString TextCasuOperace(double sekundy)
{
    // "# ##0.00": thousands grouped by a space, two decimals, "." as the separator.
    const qint64 setiny = qRound64(sekundy * 100);
    // Example: 1234.567 s gives 123457 hundredths and a whole part of 1234. A space goes before
    // the last three digits, giving Čas operace  1 234.57 sec.
    QString cela = QString::number(setiny / 100);
    for (int i = int(cela.size()) - 3; i > 0; i -= 3) cela.insert(i, u' ');
    return QStringLiteral("Čas operace  %1.%2 sec").arg(cela).arg(setiny % 100, 2, 10, QChar(u'0'));
}

QString SlozkaDatPrevodu(const TDatabaseNetInfo& info, const Slozky& slozky, QString* chyba)
{
    if (info.PouzivatNetIndex == 2) {
        // A path of this machine (it starts at the root) is a local file; any
        // other names a server (host:/path).
        const QString cesta = QDir::fromNativeSeparators(info.DatabasePath.trimmed());
        // Example: /srv/db/data.fdb gives /srv/db/; a path such as host:/srv/db/data.fdb falls
        // through to the error.
        if (cesta.startsWith(u'/')) return QFileInfo(cesta).absolutePath() + u'/';
        if (chyba)
            *chyba = QStringLiteral("Převod dat do nové struktury nelze provést s databází na serveru (%1).\r\n\r\n"
                                    "Převod kopíruje a přejmenovává soubory databáze, spusťte jej proto přímo na počítači "
                                    "s databázovým serverem, kde je databáze dostupná jako místní soubor "
                                    "(v souboru param.ini nastavte NET=0 nebo NET=1).")
                         .arg(info.DatabasePath);
        // An empty result is the failure signal that PripravitPrevod checks.
        return {};
    }
    if (info.PouzivatNetIndex == 1) {
        // With index 1, DatabasePath names the folder itself; a trailing slash is added so file
        // names can be appended.
        QString s = QDir::fromNativeSeparators(info.DatabasePath.trimmed());
        if (!s.endsWith(u'/')) s += u'/';
        return s;
    }
    return slozky.data();
}

// ---------------------------------------------------------------- TDMStruct

TDMStruct::TDMStruct(fb::ParametryPripojeni ucet) : m_ucet(std::move(ucet))
{
    // Both connections are built from m_ucet, so the old and the working file are read and written
    // through the same character set.
    m_ucet.znakovaSada = QStringLiteral("WIN1250");
}

TDMStruct::~TDMStruct()
{
    // The transactions are released explicitly, before the member connections they run on are
    // destroyed.
    m_trZdroj.reset();
    m_trCil.reset();
}

void TDMStruct::otevrit(const QString& stara, const QString& nova)
{
    // Any earlier pair of connections is closed first, rolling back whatever they had open.
    zavrit();
    fb::ParametryPripojeni z = m_ucet;
    z.databaze = stara;
    fb::ParametryPripojeni c = m_ucet;
    c.databaze = nova;
    // The working file is filled with forced writes off and a larger page cache;
    // zapnoutVynuceneZapisy turns forced writes back on once the fill is done.
    c.vynuceneZapisy = 0;
    c.strankyCache = 8192;
    m_zdroj = std::make_unique<fb::Spojeni>(z);
    m_cil = std::make_unique<fb::Spojeni>(c);
    m_trZdroj = std::make_unique<fb::Transakce>(*m_zdroj, fb::Transakce::Druh::Cteni);
    m_trCil = std::make_unique<fb::Transakce>(*m_cil, fb::Transakce::Druh::Zapis);
    // The destination write transaction keeps no undo log. A failed fill is not undone row by row;
    // pripojit replaces the working file at the next run.
    m_trCil->bezUndoLogu(true);
}

void TDMStruct::zavrit()
{
    // Whatever is still active is rolled back, and transactions are released before the
    // connections that carry them.
    if (m_trZdroj) m_trZdroj->rollbackKdyzAktivni();
    if (m_trCil) m_trCil->rollbackKdyzAktivni();
    m_trZdroj.reset();
    m_trCil.reset();
    m_zdroj.reset();
    m_cil.reset();
}

QStringList TDMStruct::tabulky(fb::Transakce& tr)
{
    // User tables only: system relations and views (those with view BLR) are left out, sorted by
    // name.
    return prvniSloupec(tr, QStringLiteral("Select RDB$RELATION_NAME from RDB$RELATIONS where (RDB$SYSTEM_FLAG=0) AND "
                                           "RDB$VIEW_BLR IS NULL ORDER BY RDB$RELATION_NAME"));
}

QStringList TDMStruct::sloupce(fb::Transakce& tr, const QString& tabulka)
{
    // Computed columns are left out, since they cannot be inserted; the rest come in their
    // position order. The table name is passed as a string literal.
    return prvniSloupec(tr, QStringLiteral("Select R.RDB$FIELD_NAME  from  RDB$RELATION_FIELDS R join rdb$fields R2 on "
                                           "(R.RDB$FIELD_SOURCE = R2.RDB$FIELD_NAME) where R.RDB$RELATION_NAME = %1 AND "
                                           "R2.RDB$COMPUTED_SOURCE IS NULL ORDER BY R.RDB$FIELD_POSITION")
                                .arg(fb::textovyLiteral(tabulka)));
}

QStringList TDMStruct::generatory(fb::Transakce& tr)
{
    return prvniSloupec(tr, QStringLiteral("SELECT RDB$GENERATOR_NAME  FROM RDB$GENERATORS WHERE ((RDB$SYSTEM_FLAG IS NULL) "
                                           "or (RDB$SYSTEM_FLAG=0))"));
}

QStringList TDMStruct::triggery(fb::Transakce& tr)
{
    return prvniSloupec(tr, QStringLiteral("SELECT RDB$TRIGGER_NAME  FROM RDB$TRIGGERS WHERE ((RDB$SYSTEM_FLAG IS NULL) "
                                           "or (RDB$SYSTEM_FLAG=0))"));
}

void TDMStruct::NastavVerziStruktury(int verze)
{
    fb::Transakce& tr = *m_trCil;
    // The version is written into the working file and committed, and that connection is then
    // closed. Afterwards there is no destination transaction, so Prevod calls zavrit next.
    provest(tr, QStringLiteral("UPDATE SYSTEM_INFO SET VERZE_STRUKTURA=%1").arg(verze));
    tr.commit();
    QThread::msleep(100);
    m_trCil.reset();
    m_cil->odpojit();
    m_cil.reset();
}

void TDMStruct::zapnoutVynuceneZapisy(const QString& databaze)
{
    fb::ParametryPripojeni p = m_ucet;
    p.databaze = databaze;
    p.vynuceneZapisy = 1;
    // The connection exists only to attach to the file with vynuceneZapisy set to 1, and it is
    // closed at once. Prevod calls this after zavrit, when no other connection to the working file
    // is open.
    fb::Spojeni s(p);
    s.odpojit();
}

// ---------------------------------------------------------------- the transfer

PrevodStruktury::PrevodStruktury(fb::ParametryPripojeni ucet, QString slozkaDat, QString slozkaAktualizace)
    : m_ucet(std::move(ucet)), m_slozkaDat(std::move(slozkaDat)), m_slozkaAktualizace(std::move(slozkaAktualizace))
{
    // A trailing slash lets file names be appended directly; an empty folder stays empty.
    for (QString* s : {&m_slozkaDat, &m_slozkaAktualizace})
        if (!s->isEmpty() && !s->endsWith(u'/')) *s += u'/';
}

PrevodStruktury::~PrevodStruktury() = default;

void PrevodStruktury::bod(const QString& misto)
{
    // zasah is optional. When it is unset, the named points such as faze1, tabulka:X or vymena do
    // nothing.
    if (zasah) zasah(misto);
}

void PrevodStruktury::zapis(RozhraniPrevodu& okno, const QString& radek)
{
    // Each line goes both to the window and to m_log, which UlozProtokolPrevodu appends to the
    // protocol file.
    m_log << radek;
    okno.log(radek);
}

bool PrevodStruktury::NactiXml()
{
    const NacteniXml v = NacistUpdateXml(m_slozkaAktualizace + QStringLiteral("update.xml"), InfoXMLHead,
                                         SeznamZdrojovychTabulek);
    ZpracovaniXMLProbehloOk = v == NacteniXml::Ok;
    // A specific message is shown for each failure kind, followed by the general one.
    if (v == NacteniXml::ChybiSoubor)
        dialogy().chyba(QStringLiteral("Požadovaný soubor nelze načíst  "), kChyba);
    else if (v == NacteniXml::ChybnySoubor)
        dialogy().chyba(QStringLiteral("Nastal problém při zpracování XML souboru, zkontrolujte zda máte správný soubor "),
                        kChyba);
    if (!ZpracovaniXMLProbehloOk)
        dialogy().chyba(QStringLiteral("Aplikace nemohla načíst XML soubor pro převod dat"), kChyba);
    return ZpracovaniXMLProbehloOk;
}

bool PrevodStruktury::NastavCestyDatabazi()
{
    // Example: structure 12 and extension FDB give ZkratkaAplikace followed by 12.FDB.
    const QString prazdny = ZkratkaAplikace + QString::number(CisloPozadovanaStruktura) + u'.' + InfoXMLHead.EmptyExtension;
    m_stara = m_slozkaDat + InfoXMLHead.OriginalDatabase;
    m_pracovni = m_slozkaDat + InfoXMLHead.WorkNewDatabase;
    m_zalozni = m_slozkaDat + InfoXMLHead.WorkBackDatabase;
    // The shipped empty database lies beside the database; an installation
    // that keeps it with update.xml has it in the update folder.
    m_prazdna = m_slozkaDat + prazdny;
    QStringList slozky = dalsiSlozkyPrazdneDatabaze;
    if (slozky.isEmpty()) slozky << m_slozkaAktualizace;
    // The data folder wins. Otherwise the first folder in order that holds the file is taken, and
    // the loop stops once m_prazdna exists. With an empty dalsiSlozkyPrazdneDatabaze, the update
    // folder is the only one tried.
    for (QString slozka : slozky) {
        if (QFileInfo::exists(m_prazdna)) break;
        if (!slozka.endsWith(u'/')) slozka += u'/';
        if (QFileInfo::exists(slozka + prazdny)) m_prazdna = slozka + prazdny;
    }
    // Compared as absolute paths, so a relative and an absolute spelling of the same file agree.
    // An empty databazeProgramu skips the check.
    if (!databazeProgramu.isEmpty() && QFileInfo(databazeProgramu).absoluteFilePath() != QFileInfo(m_stara).absoluteFilePath()) {
        // update.xml names another file than the one the program works with.
        dialogy().upozorneni(QStringLiteral("Aplikace pracuje s databází %1, převod podle souboru update.xml by převedl "
                                            "databázi %2. Převod nelze provést.")
                                 .arg(databazeProgramu, m_stara),
                             kUpozorneni);
        return false;
    }
    // A missing old or empty file makes Spustit show its generic warning.
    return QFileInfo(m_stara).isFile() && QFileInfo(m_prazdna).isFile();
}

bool PrevodStruktury::Spustit(RozhraniPrevodu& okno)
{
    if (!NactiXml()) return false;
    if (!NastavCestyDatabazi()) {
        dialogy().upozorneni(QStringLiteral("Nelze nastavit cesty k databázím"), kUpozorneni);
        return false;
    }
    return Prevod(okno);
}

void PrevodStruktury::pripojit()
{
    // Checked again at connection time. Each failure shows its message and throws TichePreruseni,
    // which Prevod's handler passes on after saving the protocol.
    if (!QFileInfo(m_stara).isFile()) {
        dialogy().upozorneni(QStringLiteral("Původní databáze %1 nebyla nalezena").arg(m_stara), kUpozorneni);
        throw TichePreruseni("old database missing");
    }
    if (!QFileInfo(m_prazdna).isFile()) {
        dialogy().upozorneni(QStringLiteral("Nová struktura databáze %1 nebyla nalezena").arg(m_prazdna), kUpozorneni);
        throw TichePreruseni("empty database missing");
    }
    // A working file left by an earlier run is replaced.
    QFile::remove(m_pracovni);
    // QFile::copy refuses an existing target, which is why the earlier working file is removed
    // first.
    if (!QFile::copy(m_prazdna, m_pracovni) || !QFileInfo(m_pracovni).isFile()) {
        dialogy().upozorneni(QStringLiteral("Nová databáze %1 nebyla vytvořena").arg(m_pracovni), kUpozorneni);
        throw TichePreruseni("working database not created");
    }
    // The copy may carry the empty database's read-only permissions, and the working file must be
    // writable by its owner.
    QFile::setPermissions(m_pracovni, QFile::permissions(m_pracovni) | QFileDevice::WriteOwner);
    m_dm = std::make_unique<TDMStruct>(m_ucet);
    m_dm->otevrit(m_stara, m_pracovni);
}

void PrevodStruktury::nastavitTriggery(RozhraniPrevodu& okno, bool aktivni)
{
    zapis(okno, aktivni ? QStringLiteral("Zahajení aktivace triggerů ") : QStringLiteral("Zahajení deaktivace triggerů "));
    fb::Transakce& tr = m_dm->IBTransactionDest();
    const QStringList triggery = m_dm->triggery(tr);
    // Every user trigger of the working file is switched, all in one transaction committed at the
    // end.
    for (const QString& t : triggery)
        provest(tr, QStringLiteral("ALTER TRIGGER %1  %2")
                        .arg(fb::overIdentifikator(t), aktivni ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
    tr.commit();
    zapis(okno, (aktivni ? QStringLiteral("Aktivace %1 triggerů provedena") : QStringLiteral("Deaktivace %1 triggerů provedena"))
                    .arg(triggery.size()));
}

void PrevodStruktury::nastavitIndexy(bool aktivni)
{
    // Indices that belong to no constraint are rebuilt once after the fill
    // instead of being kept up to date row by row.
    fb::Transakce& tr = m_dm->IBTransactionDest();
    // The list is taken only when switching off: active indices that no constraint uses. Switching
    // on reuses that list, so an index already inactive in the empty database stays inactive.
    if (!aktivni)
        m_vypnuteIndexy = prvniSloupec(
            tr, QStringLiteral("SELECT I.RDB$INDEX_NAME FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 "
                               "AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
                               "RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)"));
    for (const QString& i : m_vypnuteIndexy)
        provest(tr, QStringLiteral("ALTER INDEX %1 %2")
                        .arg(fb::overIdentifikator(i), aktivni ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
    tr.commit();
    // Cleared after reactivation, so a second call with true does nothing.
    if (aktivni) m_vypnuteIndexy.clear();
}

namespace {

// Columns of an index in their order, quoted for a statement.
QString sloupceIndexu(fb::Transakce& tr, const QString& index)
{
    fb::Prikaz q(tr, QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = :I "
                                    "ORDER BY RDB$FIELD_POSITION"));
    q.nastav(QStringLiteral("I"), index);
    q.otevrit();
    QStringList out;
    while (q.dalsi()) out << fb::overIdentifikator(q.hodnota(0).toString().trimmed());
    // E.g. a two-column index gives both names joined by a comma without a space.
    return out.join(u',');
}

// The clause of a reference's rule; the catalogue keeps the default rule as
// RESTRICT, which is what leaving the clause out gives again.
QString pravidloReference(const char* kdy, const QVariant& pravidlo)
{
    const QString p = pravidlo.toString().trimmed().toUpper();
    // An empty or RESTRICT rule yields no clause; e.g. CASCADE on delete yields ON DELETE CASCADE.
    // An unknown rule throws before any constraint is dropped, since every statement is built
    // before the first DROP.
    if (p.isEmpty() || p == QLatin1String("RESTRICT")) return {};
    static const QStringList platna{"CASCADE", "SET NULL", "SET DEFAULT", "NO ACTION"};
    if (!platna.contains(p)) throw std::runtime_error("unknown reference rule: " + p.toStdString());
    return QStringLiteral(" ON %1 %2").arg(QLatin1String(kdy), p);
}

} // namespace

void PrevodStruktury::odebratOmezeni()
{
    // A primary, unique or foreign key keeps its index up to date row by
    // row; dropped during the fill and added again after it, the engine
    // builds each index once from sorted keys.
    fb::Transakce& tr = m_dm->IBTransactionDest();
    struct Omezeni {
        QString nazev, typ, tabulka, index, odkazNa;
        QVariant priUprave, priSmazani;
        bool sestupne;
    };
    QList<Omezeni> omezeni;
    {
        // One row per active primary, unique or foreign key of a user table, together with its
        // index; an index type of 1 means descending. For a foreign key, RDB$CONST_NAME_UQ names
        // the key it references.
        fb::Prikaz q(tr, QStringLiteral(
                             "SELECT RC.RDB$CONSTRAINT_NAME, RC.RDB$CONSTRAINT_TYPE, RC.RDB$RELATION_NAME, "
                             "RC.RDB$INDEX_NAME, COALESCE(I.RDB$INDEX_TYPE, 0), RF.RDB$CONST_NAME_UQ, "
                             "RF.RDB$UPDATE_RULE, RF.RDB$DELETE_RULE FROM RDB$RELATION_CONSTRAINTS RC "
                             "JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                             "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
                             "LEFT JOIN RDB$REF_CONSTRAINTS RF ON RF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
                             "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
                             "AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0"));
        q.otevrit();
        while (q.dalsi())
            omezeni.append({q.hodnota(0).toString().trimmed(), q.hodnota(1).toString().trimmed(),
                            q.hodnota(2).toString().trimmed(), q.hodnota(3).toString().trimmed(),
                            q.hodnota(5).toString().trimmed(), q.hodnota(6), q.hodnota(7),
                            q.hodnota(4).toInt() == 1});
    }
    QHash<QString, const Omezeni*> podleNazvu;
    // Pointers into omezeni stay valid because the list is not changed after this point.
    for (const Omezeni& o : omezeni) podleNazvu.insert(o.nazev, &o);

    QList<OdebraneOmezeni> klice, reference;
    for (const Omezeni& o : omezeni) {
        QString sql = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 ")
                          .arg(fb::overIdentifikator(o.tabulka), fb::overIdentifikator(o.nazev));
        const QString sloupce = sloupceIndexu(tr, o.index);
        if (o.typ == QLatin1String("FOREIGN KEY")) {
            const Omezeni* cil = podleNazvu.value(o.odkazNa);
            // A reference whose key is not in the list, e.g. one on an inactive index, stops the
            // transfer before anything is dropped.
            if (!cil) throw std::runtime_error("foreign key without its referenced key: " + o.nazev.toStdString());
            sql += QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3)")
                       .arg(sloupce, fb::overIdentifikator(cil->tabulka), sloupceIndexu(tr, cil->index)) +
                   pravidloReference("UPDATE", o.priUprave) + pravidloReference("DELETE", o.priSmazani);
        } else {
            sql += QStringLiteral("%1 (%2)").arg(o.typ, sloupce);
        }
        // The index keeps its name, also one the engine made up (RDB$PRIMARY…).
        sql += QStringLiteral(" USING %1INDEX %2")
                   .arg(o.sestupne ? QStringLiteral("DESC ") : QString(), fb::overIdentifikator(o.index));
        (o.typ == QLatin1String("FOREIGN KEY") ? reference : klice).append({o.nazev, o.tabulka, sql});
    }
    // References go first when dropping, last when adding.
    for (bool cizi : {true, false})
        for (const Omezeni& o : omezeni)
            if ((o.typ == QLatin1String("FOREIGN KEY")) == cizi)
                provest(tr, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                                .arg(fb::overIdentifikator(o.tabulka), fb::overIdentifikator(o.nazev)));
    tr.commit();
    // Keys are stored first and references last, so each referenced key exists again before the
    // references to it are added.
    m_odebranaOmezeni = klice + reference;
}

void PrevodStruktury::obnovitOmezeni(RozhraniPrevodu& okno)
{
    fb::Transakce& tr = m_dm->IBTransactionDest();
    // Each constraint commits on its own; adding it builds its index once from the filled table.
    for (const OdebraneOmezeni& o : std::as_const(m_odebranaOmezeni)) {
        try {
            provest(tr, o.sql);
            tr.commit();
        } catch (const std::exception&) {
            // Rows of the old database that break a key of the new structure.
            zapis(okno, QStringLiteral("Klíč %1 tabulky %2 nelze v nové struktuře obnovit").arg(o.nazev, o.tabulka));
            // The key's name and table are logged, then the error goes on to Prevod. Prevod rolls
            // back, and the old database, which was only read, is not swapped.
            throw;
        }
    }
    // Cleared only once every constraint was added.
    m_odebranaOmezeni.clear();
}

void PrevodStruktury::prevestTabulku(RozhraniPrevodu& okno, const rInfo_Tabulka& t)
{
    const QString tabulka = t.NAZEV.trimmed().toUpper();
    // A table listed in update.xml but absent from either file is logged and skipped, not treated
    // as an error.
    if (!DestTables.contains(tabulka)) {
        zapis(okno, QStringLiteral("Tabulka %1 nebyla v cílové databázi nalezena").arg(tabulka));
        return;
    }
    if (!SourceTables.contains(tabulka)) {
        zapis(okno, QStringLiteral("Tabulka %1 nebyla v původní databázi nalezena").arg(tabulka));
        return;
    }
    fb::Transakce& zdroj = m_dm->IBTransactionSource();
    fb::Transakce& cil = m_dm->IBTransactionDest();
    SourceFields = m_dm->sloupce(zdroj, tabulka);
    DestFields = m_dm->sloupce(cil, tabulka);
    // Walks backwards so removeAt does not shift the entries still to be checked. Example: source
    // A, B, C and destination A, C, D copy A and C; D is left out of the insert.
    for (qsizetype i = SourceFields.size() - 1; i >= 0; --i)
        if (!DestFields.contains(SourceFields[i])) {
            zapis(okno, QStringLiteral("Pole %1 nebylo v cílové tabulce %2 nalezeno").arg(SourceFields[i], tabulka));
            SourceFields.removeAt(i);
        }
    std::unique_ptr<fb::PrenosRadku> insert;
    try {
        // The names are checked only for the exception, and they are then put into the statement
        // unquoted.
        fb::overIdentifikator(tabulka);
        for (const QString& s : SourceFields) fb::overIdentifikator(s);
        QStringList parametry;
        for (const QString& s : SourceFields) parametry << u':' + s;
        const QString sql = QStringLiteral("INSERT INTO ") + tabulka + QStringLiteral(" (") + SourceFields.join(u',') +
                            QStringLiteral(") VALUES(") + parametry.join(u',') + u')';
        // The destination transaction was committed by the previous step and is started again for
        // this table.
        cil.start();
        insert = std::make_unique<fb::PrenosRadku>(cil, sql);
    } catch (...) {
        dialogy().chyba(QStringLiteral("Chyba při tvorbě SQL dotazu"), kChyba);
        throw;
    }
    okno.stavovyRadek(QStringLiteral("Převádím %1").arg(t.POPIS));
    {
        fb::Prikaz pocet(zdroj, QStringLiteral("SELECT COUNT(*)  FROM ") + tabulka);
        pocet.provest();
        // The count only sets the progress maximum; prenest copies whatever the select returns.
        PocetZaznamuVTabulce = pocet.hodnota(0).toLongLong();
    }
    okno.prubehRadku(0, PocetZaznamuVTabulce);
    const qint64 maximum = PocetZaznamuVTabulce;
    insert->prenest(zdroj, QStringLiteral("SELECT ") + SourceFields.join(u',') + QStringLiteral(" FROM ") + tabulka,
                    [&](qint64 n) {
                        okno.prubehRadku(n, maximum);
                        // The point radek:T fires once, after the table's first row.
                        if (zasah && n == 1) bod(QStringLiteral("radek:") + tabulka);
                    });
    // The prepared insert is released before the commit.
    insert.reset();
    zapis(okno, QStringLiteral("%1,  %2").arg(t.POPIS).arg(PocetZaznamuVTabulce));
    cil.commit();
}

void PrevodStruktury::faze1(RozhraniPrevodu& okno)
{
    // Triggers, plain indices and keys are switched off before any row is copied. Keys come back
    // before plain indices; triggers come back only at the end of faze2.
    nastavitTriggery(okno, false);
    nastavitIndexy(false);
    odebratOmezeni();
    for (const rInfo_Tabulka& t : SeznamZdrojovychTabulek) {
        prevestTabulku(okno, t);
        // A skipped table moves the bar too, so that it ends full.
        okno.prubehTabulek(t.Id, int(SeznamZdrojovychTabulek.size()) - 1);
        bod(QStringLiteral("tabulka:") + t.NAZEV.trimmed().toUpper());
    }
    obnovitOmezeni(okno);
    nastavitIndexy(true);
    zapis(okno, QStringLiteral("Konec fáze č.1"));
}

void PrevodStruktury::faze2(RozhraniPrevodu& okno)
{
    fb::Transakce& zdroj = m_dm->IBTransactionSource();
    fb::Transakce& cil = m_dm->IBTransactionDest();
    // Generators are listed from the old file. Each is read there and set to the same value in the
    // working file, with one commit each.
    const QStringList generatory = m_dm->generatory(zdroj);
    zapis(okno, QStringLiteral("Počet generátorů %1 ").arg(generatory.size()));
    for (const QString& g : generatory) {
        const QString jmeno = fb::overIdentifikator(g);
        fb::Prikaz hodnota(zdroj, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(jmeno));
        hodnota.provest();
        const QString h = QString::number(hodnota.hodnota(0).toLongLong());
        bod(QStringLiteral("generator:") + jmeno);
        // A generator the new structure does not have stops the transfer
        // with the database's error: the data would be left without its keys.
        provest(cil, QStringLiteral("SET GENERATOR %1 TO %2").arg(jmeno, h));
        cil.commit();
        zapis(okno, QStringLiteral("Generátor %1 nastaven na %2 ").arg(jmeno, h));
    }
    nastavitTriggery(okno, true);
    zapis(okno, QStringLiteral("Konec fáze č.2"));
}

bool PrevodStruktury::presunout(const QString& z, const QString& na)
{
    // On this platform std::rename replaces an existing target in one step, so the target name
    // always names either the old file or the new one. It fails across file systems.
    return std::rename(QFile::encodeName(z).constData(), QFile::encodeName(na).constData()) == 0;
}

void PrevodStruktury::vymenaSouboru(RozhraniPrevodu& okno)
{
    QThread::msleep(200);
    m_kodChyby = 0;
    if (!QFileInfo(m_stara).isFile()) {
        zapis(okno, QStringLiteral("Původní databázi %1 se nepodařilo najít").arg(m_stara));
        // Code 4: nothing is renamed, and the working file holds the only converted copy.
        m_kodChyby = 4;
    }
    // The old database kept by an earlier transfer is not thrown away: it
    // moves aside under its date (the newest few are kept).
    if (m_kodChyby == 0 && QFileInfo::exists(m_zalozni)) {
        QString chyba;
        // OdsunoutUschovanouKopii moves the earlier backup aside. If that fails, code 5 leaves the
        // old database under its name.
        if (!OdsunoutUschovanouKopii(m_zalozni, &chyba)) {
            zapis(okno, QStringLiteral("Původní záložní soubor %1 se nepodařilo přejmenovat").arg(m_zalozni));
            m_kodChyby = 5;
        }
    }
    if (m_kodChyby == 0) {
        // The old file gets its backup name as a second name first, so that
        // the original name never stands empty.
        bool ok = ::link(QFile::encodeName(m_stara).constData(), QFile::encodeName(m_zalozni).constData()) == 0;
        if (!ok) {
            const QString docasny = m_zalozni + QStringLiteral(".kopie");
            QFile::remove(docasny);
            ok = QFile::copy(m_stara, docasny);
            if (ok) naDisk(docasny);
            ok = ok && presunout(docasny, m_zalozni);
            if (!ok) QFile::remove(docasny);
        }
        if (!ok) {
            zapis(okno, QStringLiteral("Původní databáze %1 se nepodařila přejmenovat na %2").arg(m_stara, m_zalozni));
            m_kodChyby = 6;
        }
    }
    if (m_kodChyby != 0) {
        zapis(okno, QStringLiteral("Operace převodu se nezdařila. Chybový kod %1").arg(m_kodChyby));
        return;
    }
    bod(QStringLiteral("vymena"));
    // The converted file gets the old one's owner and permissions (a server
    // that shares the file must still be able to open it).
    QFile::setPermissions(m_pracovni, QFile::permissions(m_stara));
    {
        // The old file's owner and group are given to the converted file. A chown refused for lack
        // of rights is ignored, since the empty if-body discards its result.
        struct stat st;
        // Without the right to change the owner the copy keeps ours.
        if (::stat(QFile::encodeName(m_stara).constData(), &st) == 0 &&
            ::chown(QFile::encodeName(m_pracovni).constData(), st.st_uid, st.st_gid) != 0) {
        }
    }
    naDisk(m_pracovni);
    // The rename replaces the old name's entry while the backup name still holds the original
    // data; e.g. data.fdb now opens the converted file, and the backup name opens the original.
    if (presunout(m_pracovni, m_stara)) {
        zapis(okno, QStringLiteral("Převod databáze %1 proveden").arg(m_stara));
    } else {
        // Code 7: the old database keeps its name, and the converted file stays under the working
        // name.
        m_kodChyby = 7;
        zapis(okno, QStringLiteral("Převedená databáze %1 se nepodařila zkopírovat na  %2").arg(m_pracovni, m_stara));
        zapis(okno, QStringLiteral("Původní databáze zůstává beze změny v souboru %1 (a její kopie v souboru %2), "
                                   "převedená databáze je uložena v souboru %3")
                        .arg(m_stara, m_zalozni, m_pracovni));
    }
}

bool PrevodStruktury::Prevod(RozhraniPrevodu& okno)
{
    QElapsedTimer stopky;
    stopky.start();
    m_log.clear();
    m_kodChyby = 0;
    // Everything in this block writes only to the working file and reads the old one, so any
    // exception leaves the old database as it was.
    try {
        pripojit();
        fb::Transakce& zdroj = m_dm->IBTransactionSource();
        fb::Transakce& cil = m_dm->IBTransactionDest();
        // Both table lists are read once, and prevestTabulku checks each listed table against
        // them.
        SourceTables = m_dm->tabulky(zdroj);
        DestTables = m_dm->tabulky(cil);
        // Only the destination is committed here. The source read transaction stays open through
        // both phases and is committed after them.
        cil.commit();
        zapis(okno, QStringLiteral("Konec zahajující fáze"));
        // The table bar's maximum is the last zero-based Id; e.g. 10 tables give 0 to 9.
        okno.prubehTabulek(0, int(SeznamZdrojovychTabulek.size()) - 1);
        faze1(okno);
        bod(QStringLiteral("faze1"));
        faze2(okno);
        bod(QStringLiteral("faze2"));
        zapis(okno, QStringLiteral("Převod dat do nové struktury proveden"));
        m_dm->IBTransactionSource().commit();
        m_dm->NastavVerziStruktury(CisloPozadovanaStruktura);
        zapis(okno, QStringLiteral("Struktura dat nastavena na verzi %1").arg(CisloPozadovanaStruktura));
        m_dm->zavrit();
        // Forced writes go on only after every connection to the working file is closed.
        m_dm->zapnoutVynuceneZapisy(m_pracovni);
        m_dm.reset();
    } catch (...) {
        // Open connections are rolled back and closed, the time and protocol are still written,
        // and the exception goes on; vymenaSouboru is not reached.
        if (m_dm) m_dm->zavrit();
        m_dm.reset();
        m_sekund = stopky.elapsed() / 1000.0;
        okno.stavovyRadek(TextCasuOperace(m_sekund));
        UlozProtokolPrevodu();
        throw;
    }
    vymenaSouboru(okno);
    m_sekund = stopky.elapsed() / 1000.0;
    okno.stavovyRadek(TextCasuOperace(m_sekund));
    UlozProtokolPrevodu();
    // The working file is gone after a successful swap; after codes 5 and 6
    // (the old database still under its name) it is removed. Without the old
    // database (code 4) it holds the only copy of the data, and a converted
    // file that could not take the original name (code 7) stays too.
    if (m_kodChyby == 5 || m_kodChyby == 6) QFile::remove(m_pracovni);
    // True only when the swap finished with code 0.
    return m_kodChyby == 0;
}

QString PrevodStruktury::PopisChybyVymeny() const
{
    const QString stara = QDir::toNativeSeparators(m_stara), pracovni = QDir::toNativeSeparators(m_pracovni),
                  zalozni = QDir::toNativeSeparators(m_zalozni);
    // Code 0, and any code without a case, gives an empty text.
    switch (m_kodChyby) {
    case 4:
        return QStringLiteral("Původní databáze %1 nebyla nalezena. Převedená data jsou uložena v souboru %2.")
            .arg(stara, pracovni);
    case 5:
        return QStringLiteral("Databáze %1 zůstává beze změny. Dříve uschovaný soubor %2 nelze přejmenovat.")
            .arg(stara, zalozni);
    case 6:
        return QStringLiteral("Databáze %1 zůstává beze změny. Nelze ji uschovat jako %2.").arg(stara, zalozni);
    case 7:
        return QStringLiteral("Databáze %1 zůstává beze změny (kopie v souboru %2). Převedená databáze je uložena v "
                              "souboru %3.")
            .arg(stara, zalozni, pracovni);
    default:
        return {};
    }
}

void PrevodStruktury::UlozProtokolPrevodu()
{
    const QString cesta = cestaProtokolu();
    QByteArray stary;
    {
        QFile f(cesta);
        if (f.open(QIODevice::ReadOnly)) stary = f.readAll();
    }
    // The protocol grows by one block per run: the existing text, a line with the date and time,
    // the log lines with CR LF endings and a closing row of 58 asterisks.
    QString text = QString::fromUtf8(stary);
    // A previous protocol without a final newline gets one, so the new block starts on its own
    // line.
    if (!text.isEmpty() && !text.endsWith(u'\n')) text += QStringLiteral("\r\n");
    text += QStringLiteral("------------------- %1------------------------\r\n")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    text += QStringLiteral("\r\n");
    for (const QString& r : m_log) text += r + QStringLiteral("\r\n");
    text += QString(58, u'*') + QStringLiteral("\r\n");
    // QSaveFile writes to a temporary file and replaces the protocol only on commit, so an
    // interrupted write leaves the previous protocol whole.
    QSaveFile f(cesta);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(text.toUtf8());
        f.commit();
    }
}

std::unique_ptr<PrevodStruktury> PripravitPrevod(TDM1& dm, short soucasna, short pozadovana)
{
    QString chyba;
    const QString slozkaDat = SlozkaDatPrevodu(dm.netInfo, dm.slozky(), &chyba);
    // The message set by SlozkaDatPrevodu is shown, and no transfer object is made.
    if (slozkaDat.isEmpty()) {
        dialogy().upozorneni(chyba, QStringLiteral("Verze databáze"));
        return nullptr;
    }
    // The connection parameters get an empty database name; otevrit sets the file for each
    // connection.
    auto p = std::make_unique<PrevodStruktury>(ParametryPripojeni(dm.paramIni(), QString()), slozkaDat,
                                               dm.slozky().aktualizace());
    // NastavCestyDatabazi uses this to refuse an update.xml that names another file.
    p->databazeProgramu = NazevSouboruDatabaze(dm.netInfo, dm.slozky().data());
    // A database kept elsewhere (NET=1, 2) finds the empty one where the
    // installation puts it.
    p->dalsiSlozkyPrazdneDatabaze = {dm.slozky().data(), dm.slozky().aktualizace()};
    p->CisloSoucasnaStruktura = soucasna;
    p->CisloPozadovanaStruktura = pozadovana;
    return p;
}
