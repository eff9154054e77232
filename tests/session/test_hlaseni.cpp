// The event log and the application error handler, on real files.

#include "session/ChybovyHandler.h"
#include "session/Dialogs.h"
#include "session/VyjimkaLog.h"
#include "data/fb/Fb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "TestDb.h"

#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One event as read back from the log: its attribute names in the order they appear, their values
// by name, and its CDATA text together with whether any CDATA was seen at all.
struct Zaznam {
    QStringList atributy;   // names in document order
    // Keyed by attribute name, so a duplicated attribute would keep only its last value here while
    // atributy would list the name twice.
    QMap<QString, QString> hodnoty;
    QString text;
    // Stays false when the event's text was written as plain characters rather than a CDATA
    // section, which the first test rules out.
    bool cdata = false;
};

// Gives an empty array when the file cannot be opened, so a missing file and an empty file compare
// equal in the before/after checks.
QByteArray obsah(const QString& cesta)
{
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT only returns from this helper, so the calling test keeps running after a failed open.
// WriteOnly truncates any existing file.
void zapsat(const QString& cesta, const QByteArray& data)
{
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The events of a log; fails the test unless the file is a well-formed
// document whose root is `root`.
QVector<Zaznam> nacist(const QString& soubor)
{
    const QByteArray data = obsah(soubor);
    QDomDocument dom;
    QString chyba;
    // The DOM parse only checks well-formedness and the root name. The events are collected by a
    // second, streaming pass, where isCDATA tells CDATA text apart from plain characters.
    EXPECT_TRUE(dom.setContent(data, &chyba)) << chyba.toStdString();
    EXPECT_EQ(dom.documentElement().tagName(), "root");

    QVector<Zaznam> out;
    QXmlStreamReader r(data);
    while (!r.atEnd()) {
        // Each udalost start tag opens a new record. Elements with other names are ignored.
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"udalost") {
            Zaznam z;
            for (const auto& a : r.attributes()) {
                z.atributy << a.name().toString();
                z.hodnoty[a.name().toString()] = a.value().toString();
            }
            out << z;
        }
        // Only CDATA characters are kept, and they go to the latest event. Whitespace between
        // elements is plain text and is skipped. Several CDATA sections inside one event are
        // joined into one text.
        if (r.tokenType() == QXmlStreamReader::Characters && !out.isEmpty() && r.isCDATA()) {
            out.back().text += r.text();
            out.back().cdata = true;
        }
    }
    // Checked after the loop, because atEnd also turns true when the reader stops on an error.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// Lets each test choose the text the installation number is read from, instead of the machine's
// own id.
QString machineId(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString cesta = dir.filePath("machine-id");
    zapsat(cesta, text);
    return cesta;
}

// Hidden entries are listed too, so a leftover temporary or probe file from a failed write would
// make the before and after lists differ.
QStringList seznam(const QString& slozka) { return QDir(slozka).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

TEST(VyjimkaLog, FirstEventCreatesTheFolderAndLaterOnesAppend)
{
    QTemporaryDir dir;
    // Two levels that do not exist yet, so the first write has to create the whole path.
    const QString slozka = dir.filePath("inst/XML");
    const VyjimkaLog log(slozka, "9.19.3.0", machineId(dir, "3d1219c7c4c5404aaa1f6d2a48adfda4\n"));
    // Constructing the log must not touch the disk. Only the first write creates the folder.
    ASSERT_FALSE(QDir(slozka).exists());

    log.zapsat("TEST ON", "TFoMain", "Korbato 2019");
    ASSERT_TRUE(QFile::exists(slozka + "/exceptlog.xml"));
    EXPECT_TRUE(obsah(log.soubor()).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QVector<Zaznam> z = nacist(log.soubor());
    ASSERT_EQ(z.size(), 1);
    // The attribute order is part of the format, so the whole list is compared, not just the
    // values.
    EXPECT_EQ(z[0].atributy,
              QStringList({"timestamp", "hdnumber", "verze_aplikace", "form_name", "form_caption"}));
    // Worked example: the id "3d1219c7…" gives its first eight hex digits, upper-cased and split
    // four and four: "3D12-19C7".
    EXPECT_EQ(z[0].hodnoty["hdnumber"], "3D12-19C7");
    EXPECT_EQ(z[0].hodnoty["verze_aplikace"], "9.19.3.0");
    EXPECT_EQ(z[0].hodnoty["form_name"], "TFoMain");
    EXPECT_EQ(z[0].hodnoty["form_caption"], "Korbato 2019");
    EXPECT_EQ(z[0].text, "TEST ON");
    EXPECT_TRUE(z[0].cdata);
    // The timestamp uses day.month.year and 24-hour time. The 5-second tolerance covers a slow run
    // crossing a second boundary.
    const QDateTime cas = QDateTime::fromString(z[0].hodnoty["timestamp"], "dd.MM.yyyy hh:mm:ss");
    ASSERT_TRUE(cas.isValid()) << z[0].hodnoty["timestamp"].toStdString();
    EXPECT_LE(qAbs(cas.secsTo(QDateTime::currentDateTime())), 5);

    const QByteArray prvni = obsah(log.soubor());
    // The aggregate overload, with an empty form name and an empty caption.
    log.zapsat(rInfoVyjimkaLog{{}, {}, "TEST - OFF", true});
    z = nacist(log.soubor());
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].text, "TEST ON");
    EXPECT_EQ(z[1].text, "TEST - OFF");
    EXPECT_EQ(z[1].atributy.size(), 5);   // the names are written even when empty
    EXPECT_EQ(z[1].hodnoty["form_name"], "");
    EXPECT_EQ(z[1].hodnoty["form_caption"], "");
    // The earlier event is kept byte for byte.
    const QByteArray druhy = obsah(log.soubor());
    // 10 is the length of "</udalost>", so konecPrvni is the offset just past the first event.
    // Appending may rewrite only what follows it, such as the closing root tag.
    const qsizetype konecPrvni = prvni.indexOf("</udalost>") + 10;
    EXPECT_EQ(druhy.left(konecPrvni), prvni.left(konecPrvni));
}

TEST(VyjimkaLog, TextsRoundTripAndTheLogStaysWellFormed)
{
    struct Pripad {
        QString text, ocekavano;
    };
    // Each case pairs the text written with the text expected back. "]]>", which would end a CDATA
    // section, comes back altered. Czech letters, newlines and markup characters come back
    // unchanged. U+0001, which XML 1.0 does not allow, comes back as U+FFFD.
    const Pripad pripady[] = {
        {"Chyba ]]> v dotazu", "Chyba A v dotazu"},
        {"]]>]]>", "AA"},
        {"]]]>>", "]A>"},
        {"Příliš žluťoučký kůň úpěl ďábelské ódy – ČŘŠŽÝÁÍÉŮÚ", "Příliš žluťoučký kůň úpěl ďábelské ódy – ČŘŠŽÝÁÍÉŮÚ"},
        {"řádek 1\nřádek 2", "řádek 1\nřádek 2"},
        {"<b>&amp; \"uvozovky\" 'apostrof'</b>", "<b>&amp; \"uvozovky\" 'apostrof'</b>"},
        {QString("nulový") + QChar(0x01) + "znak", QString("nulový") + QChar(0xFFFD) + "znak"},
    };
    QTemporaryDir dir;
    const VyjimkaLog log(dir.filePath("XML"), "9.19.3.0", machineId(dir, "00000000ffffffff\n"));
    // Every event also carries "]]>" in its caption, to show that attributes take a different path
    // than the CDATA text.
    for (const auto& p : pripady) log.zapsat(p.text, "TFoFakturaVydanaEdit", "Faktura – úprava ]]>");

    const QVector<Zaznam> z = nacist(log.soubor());
    ASSERT_EQ(z.size(), std::size(pripady));
    for (int i = 0; i < z.size(); ++i) {
        EXPECT_EQ(z[i].text, pripady[i].ocekavano) << i;
        EXPECT_EQ(z[i].hodnoty["form_caption"], "Faktura – úprava ]]>") << i;   // attributes are escaped, not changed
    }
}

// One way in which writing the log has to fail. overitSelhani builds the situation from these
// fields.
struct PripadSelhani {
    const char* nazev;
    QByteArray existujici;    // the log's text before; null = no log file
    bool slozkaJeSoubor;      // a file stands where the XML folder should be
    bool slozkaJenProCteni;   // chmod 0555, written by a user that is not root
    QString slozka;           // fixed folder instead of one in the temporary dir
};

// A well-formed log with one event. It is the starting content where only the folder should cause
// the failure, and the prefix for the case with text after the root.
const QByteArray kPlatnyLog = "<?xml version=\"1.0\"?>\n<root>\n  <udalost><![CDATA[stará]]></udalost>\n</root>\n";

// Root writes into a read-only folder all the same (and CI runs as root):
// while this lives, the process acts as the unprivileged user "nobody".
class BezPravRoota {
public:
    // Does nothing unless the process runs as root. If "nobody" is missing or either call fails,
    // m_zmeneno stays false and root rights remain. The group is switched first, because once the
    // effective user is not root, setegid would no longer be permitted.
    BezPravRoota()
    {
        if (geteuid() != 0) return;
        const passwd* pw = getpwnam("nobody");
        if (!pw || setegid(pw->pw_gid) != 0 || seteuid(pw->pw_uid) != 0) return;
        m_zmeneno = true;
    }
    // Restores the user before the group, for the same reason: root must be the effective user
    // again before the group can go back to 0. This works because the real user stays root. The
    // results are deliberately ignored.
    ~BezPravRoota()
    {
        if (!m_zmeneno) return;
        [[maybe_unused]] const int u = seteuid(0);
        [[maybe_unused]] const int g = setegid(0);
    }

private:
    // True only when both switches succeeded. It decides whether the destructor has anything to
    // restore.
    bool m_zmeneno = false;
};

// Whether the process may create a file in the folder (tried, not guessed).
bool lzeZapsat(const QString& slozka)
{
    // The probe file is removed at once, so it does not show up in the before/after listings.
    QFile f(slozka + "/.zkouska-zapisu");
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.close();
    f.remove();
    return true;
}

// A log that cannot be written raises the silent abort and leaves the
// folders and the log as they were.
void overitSelhani(const QTemporaryDir& dir, const PripadSelhani& p)
{
    // All cases share this function, so the case name labels every failure.
    SCOPED_TRACE(p.nazev);
    // Each case works in its own subfolder named after it, so leftovers from one case cannot hide
    // changes in another.
    const QString zaklad = dir.filePath(p.nazev);
    QDir().mkpath(zaklad);
    // A fixed folder is used as given: it is neither created nor filled.
    QString slozka = p.slozka.isEmpty() ? zaklad + "/XML" : p.slozka;
    if (p.slozkaJeSoubor) {
        zapsat(slozka, "není to složka");
    } else if (p.slozka.isEmpty()) {
        QDir().mkpath(slozka);
        // A null existujici means no log file at all. An empty but non-null array writes an empty
        // file, which is the "empty file" case.
        if (!p.existujici.isNull()) zapsat(slozka + "/exceptlog.xml", p.existujici);
    }
    const QString machine = machineId(dir, "abcdef01\n");
    // Snapshots taken before the write, compared after it.
    const QStringList predtim = seznam(zaklad), predtimXml = seznam(slozka);
    // When a file stands in place of the folder, that file is the thing whose bytes must stay the
    // same.
    const QByteArray puvodni = obsah(p.slozkaJeSoubor ? slozka : slozka + "/exceptlog.xml");
    if (p.slozkaJenProCteni) {
        // The way in stays open to every user; the folder itself is read-only.
        chmod(QFile::encodeName(dir.path()).constData(), 0755);
        chmod(QFile::encodeName(zaklad).constData(), 0755);
        chmod(QFile::encodeName(machine).constData(), 0644);
        chmod(QFile::encodeName(slozka).constData(), 0555);
        // The log itself is the writing user's own, as in an installation:
        // only the folder stands in the way.
        if (const passwd* pw = getpwnam("nobody"); pw && geteuid() == 0) {
            [[maybe_unused]] const int r = chown(QFile::encodeName(slozka + "/exceptlog.xml").constData(), pw->pw_uid, pw->pw_gid);
        }
    }
    {
        // optional lets the privilege drop happen only for the read-only case and end early with
        // reset().
        std::optional<BezPravRoota> bezPrav;
        if (p.slozkaJenProCteni) bezPrav.emplace();
        if (p.slozkaJenProCteni) {
            const bool zapisovatelna = lzeZapsat(slozka);
            // Root rights come back before the chmod, because the folder belongs to root. If the
            // probe could write, the folder is made writable again before VYZADUJE, so the
            // temporary directory can still be removed.
            bezPrav.reset();
            if (zapisovatelna) chmod(QFile::encodeName(slozka).constData(), 0755);
            VYZADUJE(!zapisovatelna, "a read-only folder this process cannot write to (running as root without the user nobody)");
            // Privileges are dropped again, so the real write runs as the same user the probe
            // showed cannot write.
            bezPrav.emplace();
        }
        // Built inside the block, so both construction and writing happen with the reduced rights.
        const VyjimkaLog log(slozka, "9.19.3.0", machine);
        EXPECT_THROW(log.zapsat("Nová událost", "TFoMain", "Korbato 2019"), TichePreruseni);
    }
    // By here the destructor has restored root, so the comparisons read everything with full
    // rights.
    EXPECT_EQ(seznam(zaklad), predtim);
    EXPECT_EQ(seznam(slozka), predtimXml);
    EXPECT_EQ(obsah(p.slozkaJeSoubor ? slozka : slozka + "/exceptlog.xml"), puvodni);
    // Undone as root so that QTemporaryDir can delete the folder afterwards.
    if (p.slozkaJenProCteni) chmod(QFile::encodeName(slozka).constData(), 0755);
}

TEST(VyjimkaLog, AFailureIsASilentAbortThatChangesNothing)
{
    QTemporaryDir dir;
    // Four logs whose existing text is not a well-formed document, a file in place of the folder,
    // and a folder under /proc that cannot be created.
    const PripadSelhani pripady[] = {
        {"unclosed root", "<?xml version=\"1.0\"?>\n<root>\n  <udalost><![CDATA[x]]></udalost>\n", false, false, {}},
        {"empty file", "", false, false, {}},
        {"not XML", "Chyba při připojení", false, false, {}},
        {"text after the root", kPlatnyLog + "<root/>", false, false, {}},
        {"file in place of the folder", {}, true, false, {}},
        {"folder that cannot be created", {}, false, false, "/proc/korbato-log-test/XML"},
    };
    for (const auto& p : pripady) overitSelhani(dir, p);
    // A failed write must not leave behind even the first level of the path it tried to create.
    EXPECT_FALSE(QDir("/proc/korbato-log-test").exists());
}

// A read-only folder, also when the tests run as root.
TEST(VyjimkaLog, AReadOnlyFolderIsASilentAbortThatChangesNothing)
{
    QTemporaryDir dir;
    // A valid log, so the folder's mode is the only cause of the failure.
    overitSelhani(dir, {"read-only folder", kPlatnyLog, false, true, {}});
}

TEST(VyjimkaLog, InstallationNumberFromTheMachineId)
{
    QTemporaryDir dir;
    struct Pripad {
        QByteArray obsah;
        const char* cislo;
    };
    // Leading whitespace is skipped and hex case does not matter ("  ABCDEF01…" gives
    // "ABCD-EF01"). Fewer than eight characters, a non-hex character among the first eight, or an
    // empty file give "0000-0000".
    const Pripad pripady[] = {
        {"3d1219c7c4c5404aaa1f6d2a48adfda4\n", "3D12-19C7"},
        {"  ABCDEF0123456789\n", "ABCD-EF01"},
        {"1234567", "0000-0000"},
        {"1234g678abcd", "0000-0000"},
        {"", "0000-0000"},
    };
    for (const auto& p : pripady) EXPECT_EQ(CisloSvazku(machineId(dir, p.obsah)), p.cislo) << p.obsah.constData();
    EXPECT_EQ(CisloSvazku(dir.filePath("missing")), "0000-0000");
    // The overload without arguments reads this machine's id, so only its shape can be checked.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{4}-[0-9A-F]{4}$").match(CisloSvazku()).hasMatch());
}

// ---------------------------------------------------------------- error handler

class ChybovyHandlerTest : public ::testing::Test {
protected:
    // The handler writes through the installed log. TearDown clears it so that no later test
    // reaches this fixture's log after it is destroyed.
    void SetUp() override { nastavVyjimkaLog(&log); }
    void TearDown() override { nastavVyjimkaLog(nullptr); }

    // Declared before log: members are built in declaration order, so dir exists when log's path
    // is taken, and it is destroyed after log.
    QTemporaryDir dir;
    VyjimkaLog log{dir.filePath("XML"), "9.19.3.0"};
    // Collects the message boxes asked for while it lives. The tests read them through volani and
    // texty.
    ZaznamDialogu dialogy;
};

TEST_F(ChybovyHandlerTest, ShowsOneErrorBoxAndLogsTheWindow)
{
    struct Pripad {
        std::exception_ptr chyba;
        QString formName, formCaption;
        QString text, logovaneOkno;
    };
    // A database error that carries codes, a standard exception, and a thrown int that is no
    // exception class at all, shown as "Neznámá chyba". An empty form name is logged as "Neznámé
    // aktuální okno", while the caption stays empty.
    const Pripad pripady[] = {
        {std::make_exception_ptr(fb::ChybaDatabaze("lock conflict on no wait transaction", -913, 335544345)),
         "TFoAdresar", "Adresář", "lock conflict on no wait transaction", "TFoAdresar"},
        {std::make_exception_ptr(std::runtime_error("Soubor nelze otevřít: Žádný")), "", "",
         "Soubor nelze otevřít: Žádný", "Neznámé aktuální okno"},
        {std::make_exception_ptr(42), "TFoMain", "Korbato 2019", "Neznámá chyba", "TFoMain"},
    };
    for (const auto& p : pripady) {
        // Cleared every round, so each error has to produce exactly one box.
        dialogy.volani.clear();
        ZpracovatChybu(p.chyba, p.formName, p.formCaption);

        ASSERT_EQ(dialogy.volani.size(), 1);
        const auto& box = dialogy.volani[0];
        EXPECT_EQ(box.druh, "zprava");
        EXPECT_EQ(box.text, p.text);
        EXPECT_EQ(box.titulek, "Korbato 2019");
        EXPECT_EQ(box.ikona, Ikona::Chyba);
        EXPECT_EQ(box.tlacitka, Tlacitka::Ok);

        const QVector<Zaznam> z = nacist(log.soubor());
        ASSERT_FALSE(z.isEmpty());
        EXPECT_EQ(z.back().text, p.text);
        EXPECT_EQ(z.back().hodnoty["form_name"], p.logovaneOkno);
        EXPECT_EQ(z.back().hodnoty["form_caption"], p.formCaption);
    }
    // One event per handled error, none extra.
    EXPECT_EQ(nacist(log.soubor()).size(), std::size(pripady));
}

TEST_F(ChybovyHandlerTest, TheSilentAbortLeavesNoTrace)
{
    // The silent abort is swallowed completely: no box, and the log file is not even created.
    ZpracovatChybu(std::make_exception_ptr(TichePreruseni()), "TFoMain", "Korbato 2019");
    EXPECT_TRUE(dialogy.volani.isEmpty());
    EXPECT_FALSE(QFile::exists(log.soubor()));
}

TEST_F(ChybovyHandlerTest, AnUnwritableLogStillShowsTheErrorAndNeverThrows)
{
    // A file where the folder should be makes the log write fail. The handler must absorb that
    // failure itself and still show the box.
    zapsat(dir.filePath("XML"), "soubor místo složky");
    EXPECT_NO_THROW(ZpracovatChybu(std::make_exception_ptr(std::runtime_error("Chyba")), "TFoMain", "Korbato 2019"));
    EXPECT_EQ(dialogy.texty(), QStringList{"Chyba"});
    EXPECT_EQ(obsah(dir.filePath("XML")), "soubor místo složky");
}

TEST_F(ChybovyHandlerTest, ProgramEventsGoToTheInstalledLogAndPassTheSilentAbortOn)
{
    ZapsatUdalostDoLogu("TEST ON", "TFoMain", "Korbato 2019");
    EXPECT_EQ(nacist(log.soubor()).size(), 1);

    // Unlike ZpracovatChybu, ZapsatUdalostDoLogu lets the silent abort from a failed write reach
    // its caller.
    const VyjimkaLog zlomeny("/proc/korbato-log-test/XML");
    nastavVyjimkaLog(&zlomeny);
    EXPECT_THROW(ZapsatUdalostDoLogu("TEST ON", "TFoMain", "Korbato 2019"), TichePreruseni);
}

} // namespace
