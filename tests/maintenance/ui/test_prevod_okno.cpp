// The transfer window: it starts by itself after closing the program's
// connection, shows the log and the time, closes itself after a transfer and
// stays open with the error label after a failure.

#include "TestDb.h"
#include "maintenance/PrevodStruktury.h"
#include "maintenance/ui/FoUpdateDatabase.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"
#include "session/VyjimkaLog.h"

#include "Snimky.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Folder whose two database files and update.xml SetUp copies into each test's tree; okno() sets
// the current structure number to 18 to match it.
const QString k18 = QStringLiteral(KORBATO_STRUKTURA18);

// Each test gets its own temporary tree with DATA, BIN, Update and XML folders, so a transfer that
// renames or rewrites databases never touches another test's files.
class PrevodOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary folder could not be made, every path below would be wrong, so the test
        // stops here.
        ASSERT_TRUE(dir.isValid());
        data = dir.path() + "/DATA/";
        program = dir.path() + "/BIN/";
        // Update receives update.xml and XML receives the error log; mkpath also makes any missing
        // parent folders.
        for (const QString& s : {data, program, dir.path() + "/Update/", dir.path() + "/XML/"}) QDir().mkpath(s);
        // Copies the database to convert, the new-structure database and update.xml;
        // MissingUpdateXmlClosesWithoutATransfer later deletes the last one.
        for (const auto& [z, na] : {std::pair{k18 + "/KORBATO.FDB", data + "KORBATO.FDB"},
                                    std::pair{k18 + "/KBE19.FDB", data + "KBE19.FDB"},
                                    std::pair{k18 + "/update.xml", dir.path() + "/Update/update.xml"}}) {
            ASSERT_TRUE(QFile::copy(z, na));
            // Owner read and write are set whatever permissions the copy got, so the transfer can
            // open, rename and replace the files.
            QFile::setPermissions(na, QFile::ReadOwner | QFile::WriteOwner);
        }
        // The log writes into the XML folder, where the failure test reads it back through
        // soubor().
        log = std::make_unique<VyjimkaLog>(dir.path() + "/XML/");
        // Installs the log process-wide; TearDown clears it again so nothing writes through the
        // destroyed object after the fixture is gone.
        nastavVyjimkaLog(log.get());
    }
    void TearDown() override { nastavVyjimkaLog(nullptr); }

    // A test can pass a subclass of PrevodStruktury that overrides a step, as PrevodBezPresunu
    // does for the file move.
    template <typename Prevod = PrevodStruktury>
    std::unique_ptr<TFoUpdateDatabase> okno()
    {
        // Only the password is set; the database path comes from the data folder given to the
        // transfer.
        fb::ParametryPripojeni ucet;
        ucet.heslo = hesloDatabaze();
        auto p = std::make_unique<Prevod>(ucet, data, dir.path() + "/Update/");
        // Structure 18 to 19 matches the copied files: KBE19.FDB is the new structure.
        p->CisloSoucasnaStruktura = 18;
        p->CisloPozadovanaStruktura = 19;
        // The window owns the transfer; the callback stands for closing the program's own
        // connection and only counts its calls, so the first test can require exactly one.
        auto o = std::make_unique<TFoUpdateDatabase>(std::move(p), program, [this] { ++zavrenoSpojeni; });
        // Every window this fixture builds gets the same closing wait.
        o->cekaniNaZavreni = 300;
        return o;
    }

    QTemporaryDir dir;
    QString data, program;
    std::unique_ptr<VyjimkaLog> log;
    // Counts calls of the connection-closing callback passed to the window.
    int zavrenoSpojeni = 0;
};

TEST_F(PrevodOkno, RunsByItselfAndClosesAfterTheTransfer)
{
    // Dialogs are recorded instead of shown; a successful run must leave this record empty.
    ZaznamDialogu dialogy;
    auto o = okno();
    EXPECT_EQ(o->windowTitle(), "Převod dat do nové struktury");
    // Set only if, at some tick, the log already had text while Konec was disabled, i.e. the
    // button is off during the transfer.
    bool konecVypnutBehem = false;
    QTimer hlidka;
    // The timer fires inside exec()'s event loop, so the lambda sees the window while the transfer
    // runs.
    QObject::connect(&hlidka, &QTimer::timeout, [&] {
        if (!o->findChild<QPlainTextEdit*>("MemoLog")->toPlainText().isEmpty() &&
            !o->findChild<QPushButton*>("BtnKonec")->isEnabled())
            konecVypnutBehem = true;
    });
    // A 5 ms poll is short enough to catch the window between the first log line and the end of a
    // short transfer.
    hlidka.start(5);
    // Nothing in this test clicks a button, so Accepted can only come from the window closing
    // itself.
    EXPECT_EQ(o->exec(), QDialog::Accepted);   // closed by itself
    hlidka.stop();
    EXPECT_TRUE(o->grab().save(SlozkaSnimku("prevod") + "/hotovo.png"));
    // The program's connection is closed once, before the transfer opens the database.
    EXPECT_EQ(zavrenoSpojeni, 1);
    EXPECT_TRUE(o->prevedeno());
    EXPECT_TRUE(konecVypnutBehem);
    const QStringList radky = o->findChild<QPlainTextEdit*>("MemoLog")->toPlainText().split('\n');
    // The memo shows every log line of the transfer, one per line and in the same order.
    EXPECT_EQ(radky, o->prevod().logy());
    // The final line names the full path of the converted database.
    EXPECT_EQ(radky.last(), "Převod databáze " + data + "KORBATO.FDB proveden");
    // The status bar holds the elapsed time, after a prefix ending in two spaces.
    EXPECT_TRUE(o->findChild<QStatusBar*>("StatusBar")->currentMessage().startsWith("Čas operace  "));
    auto* tabulky = o->findChild<QProgressBar*>("ProgressBarTabulky");
    // The table progress bar ends full after a successful transfer.
    EXPECT_EQ(tabulky->value(), tabulky->maximum());
    EXPECT_TRUE(o->findChild<QLabel*>("LabelChyba")->text().isEmpty());
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
    // The transfer leaves prevod.ini in the program folder with the old database and the new
    // structure file.
    IniSoubor ini(program + "prevod.ini");
    EXPECT_EQ(ini.text("PATH", "OLD_DATA"), data + "KORBATO.FDB");
    EXPECT_EQ(ini.text("PATH", "NEW_STRUCTURE"), data + "KBE19.FDB");
}

TEST_F(PrevodOkno, FailureShowsTheErrorAndWaitsForKonec)
{
    {
        // A separate connection in its own scope adds a generator and commits; the scope ends, so
        // this connection is closed before the window opens the database.
        fb::ParametryPripojeni p;
        p.databaze = data + "KORBATO.FDB";
        p.heslo = hesloDatabaze();
        fb::Spojeni s(p);
        fb::Transakce tr(s, fb::Transakce::Druh::Zapis);
        // This generator makes the transfer fail; the assertions below find its name in the error
        // dialog and in the log file.
        fb::Prikaz(tr, "CREATE GENERATOR GEN_ZRUSENY").provest();
        tr.commit();
    }
    ZaznamDialogu dialogy;
    auto o = okno();
    QTimer hlidka;
    bool stisknuto = false;
    // Clicks Konec once, only when the error label has text and the button is enabled again;
    // stisknuto stops further clicks, since the timer keeps firing until exec returns.
    QObject::connect(&hlidka, &QTimer::timeout, [&] {
        auto* konec = o->findChild<QPushButton*>("BtnKonec");
        if (!stisknuto && !o->findChild<QLabel*>("LabelChyba")->text().isEmpty() && konec->isEnabled()) {
            stisknuto = true;
            EXPECT_TRUE(o->grab().save(SlozkaSnimku("prevod") + "/chyba.png"));
            konec->click();
        }
    });
    hlidka.start(20);
    // Rejected comes from the watcher's click on Konec, not from the self-closing path.
    EXPECT_EQ(o->exec(), QDialog::Rejected);
    EXPECT_TRUE(stisknuto);
    EXPECT_EQ(o->findChild<QLabel*>("LabelChyba")->text(), "Operace skončila chybou");
    EXPECT_FALSE(o->prevedeno());
    // The database's error went to the application's error handler.
    ASSERT_EQ(dialogy.volani.size(), 1);
    // The recorded error dialog names the generator that caused the failure.
    EXPECT_TRUE(dialogy.volani[0].text.contains("GEN_ZRUSENY")) << dialogy.volani[0].text.toStdString();
    // The same error also reaches the log file in the XML folder.
    QFile f(log->soubor());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("GEN_ZRUSENY"));
    // No KORBATO_OLD.FDB: the failure left the original database under its own name.
    EXPECT_FALSE(QFile::exists(data + "KORBATO_OLD.FDB"));
}

// The converted file cannot take the database's name (error code 7).
class PrevodBezPresunu : public PrevodStruktury {
public:
    using PrevodStruktury::PrevodStruktury;
    // Refuses only the move of KORBATO_NEW.FDB; every other move goes to the base class, so the
    // transfer itself runs to the end.
    bool presunout(const QString& z, const QString& na) override
    {
        if (z.endsWith("KORBATO_NEW.FDB")) return false;
        return PrevodStruktury::presunout(z, na);
    }
};

TEST_F(PrevodOkno, FailedSwapKeepsTheWindowOpenWithThePaths)
{
    ZaznamDialogu dialogy;
    auto o = okno<PrevodBezPresunu>();
    auto* chyba = o->findChild<QLabel*>("LabelChyba");
    auto* konec = o->findChild<QPushButton*>("BtnKonec");
    // TimerZavreni is the window's closing timer; all three widgets must exist before the watcher
    // dereferences them.
    auto* zavreni = o->findChild<QTimer*>("TimerZavreni");
    ASSERT_TRUE(chyba && konec && zavreni);
    QTimer hlidka;
    // zavreniNaplanovano starts true, so only a closing timer actually seen inactive at the
    // failure passes the check below.
    bool stisknuto = false, zavreniNaplanovano = true, viditelne = false;
    QObject::connect(&hlidka, &QTimer::timeout, [&] {
        if (!stisknuto && !chyba->text().isEmpty() && konec->isEnabled()) {
            stisknuto = true;
            // Nothing will close the window but the user.
            zavreniNaplanovano = zavreni->isActive();
            // Captured before the click, since after exec the window is hidden either way.
            viditelne = o->isVisible();
            konec->click();
        }
    });
    hlidka.start(20);
    EXPECT_EQ(o->exec(), QDialog::Rejected);
    ASSERT_TRUE(stisknuto) << "the window closed without showing the failure";
    EXPECT_TRUE(viditelne);
    EXPECT_FALSE(zavreniNaplanovano);
    EXPECT_FALSE(o->prevedeno());
    // Error code 7 is the code the transfer reports when the converted file cannot be moved into
    // place.
    EXPECT_EQ(o->prevod().kodChyby(), 7);
    const QString text = chyba->text();
    EXPECT_TRUE(text.startsWith("Převod se nezdařil, chybový kód 7.")) << text.toStdString();
    // The error label names the original path, the _OLD path and the _NEW path, so the user can
    // find each file by hand.
    for (const QString& cesta : {data + "KORBATO.FDB", data + "KORBATO_OLD.FDB", data + "KORBATO_NEW.FDB"})
        EXPECT_TRUE(text.contains(cesta)) << text.toStdString();
    // Either message counts, so the check holds whichever of the two the log wrote about the
    // failed move.
    EXPECT_TRUE(o->findChild<QPlainTextEdit*>("MemoLog")->toPlainText().contains("Chybový kod") ||
                o->findChild<QPlainTextEdit*>("MemoLog")->toPlainText().contains("se nepodařila zkopírovat"));
    // The converted database is kept under its _NEW name and not deleted.
    EXPECT_TRUE(QFile::exists(data + "KORBATO_NEW.FDB"));
    // This failure is shown only in the window, with no dialog box.
    EXPECT_TRUE(dialogy.texty().isEmpty()) << dialogy.texty().join("|").toStdString();
}

TEST_F(PrevodOkno, MissingUpdateXmlClosesWithoutATransfer)
{
    // Without update.xml the transfer cannot load its description.
    QFile::remove(dir.path() + "/Update/update.xml");
    ZaznamDialogu dialogy;
    auto o = okno();
    // The window ends as Rejected with no click at all.
    EXPECT_EQ(o->exec(), QDialog::Rejected);
    // Two messages, in this order: the file cannot be loaded, then the XML for the transfer could
    // not be loaded.
    EXPECT_EQ(dialogy.texty(), (QStringList{"Požadovaný soubor nelze načíst  ", "Aplikace nemohla načíst XML soubor pro převod dat"}));
    // No log line means the transfer never started.
    EXPECT_TRUE(o->prevod().logy().isEmpty());
}

} // namespace
