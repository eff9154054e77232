// Support mail and the SMTP sender against a local SMTP server: what the
// message carries, the identity line, a failure that loses nothing, the
// password that never stands in clear, the mail-program route.

#include "MistniSmtpServer.h"
#include "TestProgram.h"
#include "data/Databaze.h"
#include "service/ChraneneHeslo.h"
#include "service/OdesilaniEmailu.h"
#include "service/PodporaMail.h"
#include "session/Dialogs.h"
#include "session/IniSoubor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Processes events until the condition holds (a generous cap only guards a hang).
template <typename F>
bool Dockat(F podminka)
{
    // The 60 000 ms cap only ends a hang. Each pass lets queued events run for up to 50 ms, so
    // objects living on this thread, such as the local server, can move on before the condition is
    // checked again.
    QDeadlineTimer limit(60000);
    while (!podminka()) {
        if (limit.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Yielding between polls gives a worker thread, like the sender threads started below, a
        // chance to run.
        QThread::yieldCurrentThread();
    }
    return true;
}

QByteArray Obsah(const QString& soubor)
{
    QFile f(soubor);
    // An unreadable or missing file gives an empty array, so a comparison against it fails quietly
    // instead of aborting the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The password mixes a non-ASCII letter, a semicolon and a blank. The semicolon matters because
// param.ini is read with comments starting at semicolons. The tests check that neither the whole
// password nor its "heslo 42" tail shows up in any stored file, sent message or error text.
const QString kHeslo = QStringLiteral("tajné;heslo 42");

// Each test gets its own local SMTP server, a test program with its own database, an admin data
// module and a recorder of dialog calls. SetUp must run before odeslat, because it writes the
// param.ini the sender reads.
class PodporaSmtp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a listening server, the port written into param.ini below would lead nowhere.
        ASSERT_TRUE(server.bezi());
        // param.ini points the database at the test copy and names the support mailbox and a copy
        // address. It routes support mail through the local server with account tp-ucet and TLS=1.
        program.zapsatParamIni(QStringLiteral("[DATABASE]\nNET=2\nPATH=%1\n"
                                              "[PODPORA]\nEMAIL=podpora@korbato.test\nEMAIL_KOPIE=podpora2@korbato.test\n"
                                              "[SMTP_PODPORA]\nHOST=127.0.0.1\nPORT=%2\nUCET=tp-ucet\nTLS=1\n")
                                   .arg(program.db.cesta())
                                   .arg(server.port())
                                   .toUtf8());
        // The admin's data module is what every send in these tests is given.
        dm = program.prihlasitAdmina();
        // koren is the folder one level above the program folder, made absolute and ending with a
        // slash.
        koren = QDir(program.slozka + "..").absolutePath() + '/';
    }

    // Sends with the dialog's defaults: a new backup, straight over SMTP.
    VysledekPodpory odeslat(const QString& popis = QStringLiteral("Faktura se netiskne, prosím o pomoc."))
    {
        VolbyPodpory v;
        v.popis = popis;
        v.kontaktniEmail = QStringLiteral("vinar@sklep.test");
        v.obrazovka = {1920, 1080, 24};
        // The callback counts each time it is asked, so the first test can prove the password is
        // asked once and then kept.
        v.zeptatSeNaHeslo = [this]() -> std::optional<QString> {
            ++dotazyNaHeslo;
            return kHeslo;
        };
        // The outcome arrives here later. dockatUpozorneni waits for it.
        v.poOdeslani = [this](const VysledekOdeslani& r) { vysledek = r; };
        // This returns at once with how the send started. Odesila means the work goes on in the
        // background and ends through poOdeslani.
        return OdeslatDataNaPodporu(*dm, v);
    }

    // The wait ends only when both the desktop notice is recorded and the result has arrived,
    // because the tests read both right after.
    bool dockatUpozorneni()
    {
        return Dockat([this] {
            for (const auto& c : dialogy.volani)
                if (c.druh == "upozorneniNaPlose") return vysledek.has_value();
            return false;
        });
    }

    // Returns the first recorded desktop notice, or null. Each case clears dialogy.volani first,
    // so the first notice belongs to that case.
    const ZaznamDialogu::Volani* upozorneni() const
    {
        for (const auto& c : dialogy.volani)
            if (c.druh == "upozorneniNaPlose") return &c;
        return nullptr;
    }

    // Lists only the .fbk files in the archive folder, by name. Comparing listings before and
    // after a send finds the one backup that send made.
    QStringList zalohy() const { return QDir(dm->slozky().archiv()).entryList({"*.fbk"}, QDir::Files); }

    MistniSmtpServer server;
    TestProgram program;
    std::unique_ptr<TDM1> dm;
    ZaznamDialogu dialogy;
    QString koren;
    // Counts password questions over every send in one test, not per case.
    int dotazyNaHeslo = 0;
    // Empty until poOdeslani runs. Each case resets it so that a stale result cannot end the wait.
    std::optional<VysledekOdeslani> vysledek;
};

} // namespace

// The message: backup, event log and param.ini as attachments in this order
// (the log only when there is one), the subject with the identity line from
// the firm's name or its owner, the facts, 40 hyphens and the description.
TEST_F(PodporaSmtp, MessageCarriesTheBackupLogAndParamIniWithSubjectAndBody)
{
    // Each case sets the firm's name and the owner's names in PARAM_GLOBAL and says whether an
    // event log exists. It also gives the identity line expected in the subject and the body.
    struct Pripad {
        const char* nazev;
        bool sLogem;
        const char *obchodniJmeno, *titul, *prijmeni, *jmeno;
        const char* identita;
    };
    // In the second case the firm's name is empty, so the identity is built from title, surname
    // and first name joined by blanks: "Ing.", "Novák" and "Jan" give "Ing. Novák Jan".
    const Pripad pripady[] = {
        {"firm's name, with a log", true, "Vinařství U Sklepa", "Ing.", "Novák", "Jan", "Vinařství U Sklepa"},
        {"owner's names, no log", false, "", "Ing.", "Novák", "Jan", "Ing. Novák Jan"},
    };
    // The server keeps every message across both cases, so after case n it must hold exactly n.
    int cislo = 0;
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The values are pasted into the SQL text. None of them holds a quote, so the statement
        // stays valid.
        dm->db().ProvestPrikaz(QStringLiteral("UPDATE PARAM_GLOBAL SET IU_OBCHODNI_JMENO = '%1', IU_ICO = '25596641', "
                                              "IU_TITUL = '%2', IU_PRIJMENI = '%3', IU_JMENO = '%4' WHERE ID = 1")
                                   .arg(p.obchodniJmeno, p.titul, p.prijmeni, p.jmeno));
        const QString log = dm->slozky().xml() + "exceptlog.xml";
        // Removing the log first keeps the no-log case from seeing the file the case before it
        // wrote.
        QFile::remove(log);
        if (p.sLogem) {
            // The xml folder may not exist yet in a fresh test installation.
            QDir().mkpath(dm->slozky().xml());
            // f closes when it leaves the if block, so its bytes are on disk before the send reads
            // the log.
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<?xml version=\"1.0\"?><root><udalost>TEST ON</udalost></root>");
        }
        // Clearing the calls and the result lets upozorneni and dockatUpozorneni see only this
        // case.
        dialogy.volani.clear();
        vysledek.reset();
        const QStringList predtim = zalohy();

        // Both cases must start a background send. The test then waits for the notice and the
        // result.
        ASSERT_EQ(odeslat(), VysledekPodpory::Odesila);
        ASSERT_TRUE(dockatUpozorneni());
        ++cislo;
        ASSERT_EQ(server.prijate.size(), cislo);
        ASSERT_TRUE(vysledek->ok) << vysledek->chyba.toStdString();

        const MistniSmtpServer::Zprava& m = server.prijate.last();
        EXPECT_EQ(m.ucet, "tp-ucet");
        EXPECT_EQ(m.heslo, kHeslo);
        EXPECT_EQ(m.od, "podpora@korbato.test");
        // Only the main support address is an envelope recipient. EMAIL_KOPIE from param.ini is
        // not sent to over SMTP.
        EXPECT_EQ(m.prijemci, QStringList{"podpora@korbato.test"});

        const RozebranaZprava z = RozebratMime(m.data);
        // The subject is the fixed prefix, then a hyphen with no blank after it, then the identity
        // line.
        EXPECT_EQ(z.hlavicky.value("subject"), QStringLiteral("Korbato 2019, žádost o technickou podporu -") + p.identita);
        // The raw header is a B-encoded ISO-8859-2 word. The line above compares the decoded
        // Unicode text.
        EXPECT_TRUE(z.surove.value("subject").startsWith("=?ISO-8859-2?B?")) << z.surove.value("subject").toStdString();
        EXPECT_EQ(z.hlavicky.value("from"), "podpora@korbato.test");
        EXPECT_EQ(z.hlavicky.value("to"), "podpora@korbato.test");
        EXPECT_TRUE(z.surove.value("content-type").startsWith("multipart/mixed"));
        EXPECT_EQ(z.znakovaSadaTextu, "ISO-8859-2");

        const QStringList radky = z.text.split("\r\n");
        ASSERT_GE(radky.size(), 12) << z.text.toStdString();
        EXPECT_TRUE(radky[0].startsWith("Odesláno: ")) << radky[0].toStdString();
        EXPECT_EQ(radky[1], QString::fromUtf8(p.identita));
        EXPECT_EQ(radky[2], "25596641");
        EXPECT_EQ(radky[3], "9.19.3.0");
        EXPECT_EQ(radky[4], "Rozlišení 1920 x 1080, bar. hloubka, fyz.24-Bit ");
        EXPECT_EQ(radky[6], "64 bit - ANO");
        EXPECT_EQ(radky[7], "Verze databáze 19 ");
        // The trailing blank on these fact lines is part of the expected text.
        EXPECT_EQ(radky[8], "Umístnění " + program.slozka + " ");
        EXPECT_EQ(radky[9], "Kontaktní email vinar@sklep.test ");
        EXPECT_EQ(radky[10], QString(40, '-'));
        EXPECT_EQ(radky[11], "Faktura se netiskne, prosím o pomoc.");

        // A new backup, sent whole; then the log (when there is one) and param.ini.
        const QStringList potom = zalohy();
        // Each send makes exactly one new backup. Its name is the one entry missing from the
        // earlier listing.
        ASSERT_EQ(potom.size(), predtim.size() + 1);
        QString nova;
        for (const QString& s : potom)
            if (!predtim.contains(s)) nova = s;
        QStringList nazvy;
        for (const auto& a : z.prilohy) nazvy << a.nazev;
        // The expected attachment order is the new backup, then exceptlog.xml only when it exists,
        // then param.ini.
        QStringList cekane{nova};
        if (p.sLogem) cekane << "exceptlog.xml";
        cekane << "param.ini";
        EXPECT_EQ(nazvy, cekane);
        ASSERT_EQ(z.prilohy.size(), cekane.size());
        EXPECT_EQ(z.prilohy[0].data, Obsah(dm->slozky().archiv() + nova));
        // Over 100 000 bytes shows that a real database backup was attached, not an empty file.
        EXPECT_GT(z.prilohy[0].data.size(), 100000);
        if (p.sLogem) EXPECT_EQ(z.prilohy[1].data, Obsah(log));
        // param.ini travels to support: it holds the password only encrypted.
        const QByteArray ini = z.prilohy.last().data;
        // By the time param.ini was attached, the password typed through zeptatSeNaHeslo was
        // already stored in it in the v1: encrypted form.
        EXPECT_TRUE(ini.contains("HESLO_SIFROVANE=v1:")) << ini.toStdString();
        EXPECT_FALSE(ini.contains("heslo 42")) << ini.toStdString();
        EXPECT_FALSE(ini.contains(kHeslo.toUtf8()));

        const auto* u = upozorneni();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->titulek, "Odeslání na TP");
        EXPECT_EQ(u->text, "Odeslaní dat proběhlo v pořadku, v případě nutnosti informujte tech. podporu o odeslání");
        EXPECT_EQ(u->barva, BarvaUpozorneni::Zelena);
    }
    // The password was typed once and kept.
    EXPECT_EQ(dotazyNaHeslo, 1);
}

// A server that refuses gives the red alert; the backup stays where it was
// made and nothing else changes. A refused login forgets the kept password.
TEST_F(PodporaSmtp, FailureGivesTheRedAlertAndKeepsTheBackup)
{
    // Each case makes the server fail in one way. hesloZapomenuto says whether HESLO_SIFROVANE
    // must be empty in param.ini afterwards.
    struct Pripad {
        const char* nazev;
        bool odmitnoutPrijemce, odmitnoutPrihlaseni, zavreno;
        bool hesloZapomenuto;
    };
    const Pripad pripady[] = {
        {"recipient refused", true, false, false, false},
        {"login refused", false, true, false, true},
        {"nobody listens", false, false, true, false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // These flags stay set on the shared server between cases, so each case sets both of them.
        server.odmitnoutPrijemce = p.odmitnoutPrijemce;
        server.odmitnoutPrihlaseni = p.odmitnoutPrihlaseni;
        // Listening on port 0 gets a free port from the system. Closing it right away leaves a
        // port with no listener, and writing that into param.ini makes the connection fail. This
        // case changes PORT for good, so it must stay last.
        if (p.zavreno) {
            QTcpServer s;
            s.listen(QHostAddress::LocalHost, 0);
            const quint16 port = s.serverPort();
            s.close();
            dm->paramIni().zapsatCislo("SMTP_PODPORA", "PORT", port);
        }
        dialogy.volani.clear();
        vysledek.reset();
        const QStringList predtim = zalohy();

        // A send that will fail still starts in the background and reports its failure through
        // poOdeslani.
        ASSERT_EQ(odeslat(), VysledekPodpory::Odesila);
        ASSERT_TRUE(dockatUpozorneni());
        EXPECT_FALSE(vysledek->ok);
        EXPECT_FALSE(vysledek->chyba.isEmpty());
        // The error text shown to the user must not carry the password.
        EXPECT_FALSE(vysledek->chyba.contains(kHeslo));
        // prihlaseniOdmitnuto is set only for the refused login.
        EXPECT_EQ(vysledek->prihlaseniOdmitnuto, p.odmitnoutPrihlaseni);
        EXPECT_TRUE(server.prijate.isEmpty());
        const auto* u = upozorneni();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->titulek, "Odeslání na TP");
        EXPECT_EQ(u->text, "Odeslaní dat selhalo, opakujte nebo zkuste jiný působ odeslání");
        EXPECT_EQ(u->barva, BarvaUpozorneni::Cervena);
        // The backup made for the mail is still there, whole.
        const QStringList potom = zalohy();
        // The backup made for the failed send stays in the archive, over 100 000 bytes.
        ASSERT_EQ(potom.size(), predtim.size() + 1);
        for (const QString& s : potom)
            if (!predtim.contains(s)) EXPECT_GT(QFileInfo(dm->slozky().archiv() + s).size(), 100000);
        // Reads param.ini again from disk, with semicolons starting comments, to see what the
        // failure left there.
        IniSoubor ini(dm->slozky().paramIni(), IniSoubor::Komentare::ZaStrednikem);
        // Only the refused login empties the stored password. The last case expects it stored
        // again after being forgotten.
        EXPECT_EQ(ini.text("SMTP_PODPORA", "HESLO_SIFROVANE").isEmpty(), p.hesloZapomenuto);
    }
}

// A chosen backup that is not there stops everything before anything is sent.
TEST_F(PodporaSmtp, MissingChosenBackupSendsNothing)
{
    VolbyPodpory v;
    // A user-chosen backup instead of a new one, naming a file that does not exist.
    v.automatickaZaloha = false;
    v.vybranaZaloha = dm->slozky().archiv() + "KB19-20190101-000000.fbk";
    v.zeptatSeNaHeslo = [] { return std::optional<QString>(kHeslo); };
    // Zastaveno is returned right away: the missing file is found before any backup or connection.
    EXPECT_EQ(OdeslatDataNaPodporu(*dm, v), VysledekPodpory::Zastaveno);
    EXPECT_TRUE(dialogy.texty().contains("Soubor zálohy nebyl nalezen !")) << dialogy.texty().join('|').toStdString();
    // Lets any pending connection reach the server before checking that none was made.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.spojeni, 0);
    // The archive stays empty because the automatic backup was turned off.
    EXPECT_TRUE(zalohy().isEmpty());
}

// The sender used on its own (as invoices use it): copies, a quoted comma in a
// name, an in-memory attachment with a Czech name, and a text ISO-8859-2
// cannot hold, which goes in UTF-8 whole instead of losing characters.
TEST(OdesilaniEmailu, RecipientsAttachmentsAndTextsArriveWhole)
{
    MistniSmtpServer server;
    ASSERT_TRUE(server.bezi());
    QTemporaryDir dir;
    // The blank in the file name is checked to arrive unchanged in the attachment's name.
    const QString pdf = dir.filePath("faktura 2024001.pdf");
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content is compared byte for byte after transport.
        f.write(QByteArray(5000, '\x7f') + "%%EOF");
    }
    struct Pripad {
        const char* nazev;
        QString predmet, telo;
        QByteArray sada;
    };
    // The first case fits ISO-8859-2 and has a line with only a dot, which SMTP would otherwise
    // take as the end of the message. The second holds a euro sign and an emoji, which ISO-8859-2
    // cannot encode, so its text is expected in UTF-8.
    const Pripad pripady[] = {
        {"fits ISO-8859-2", "Faktura č. 2024001 - Žďár", "Dobrý den,\nposíláme fakturu.\n.\nS pozdravem", "ISO-8859-2"},
        {"does not fit", "Cena 100 € za láhev", "Řádek s €\r\na ještě 🍷", "UTF-8"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The same server collects messages across cases. Clearing it lets index 0 be this case's
        // message.
        server.prijate.clear();
        NastaveniSmtp n;
        n.host = "127.0.0.1";
        n.port = server.port();
        // No encryption at all: the local server speaks plain SMTP.
        n.tls = NastaveniSmtp::Tls::Nikdy;
        EmailZprava z;
        z.od = "Vinařství U Sklepa <faktury@sklep.test>";
        // The comma inside the quoted display name must not split it, so this gives two addresses.
        z.komu = RozdelitAdresy("\"Novák, Jan\" <jan@odberatel.test>, ucetni@odberatel.test");
        z.kopie = {"archiv@sklep.test"};
        z.predmet = p.predmet;
        z.telo = p.telo;
        // ISO-8859-2 is asked for in both cases, yet the second case expects UTF-8 to arrive.
        z.znakovaSada = "ISO-8859-2";
        z.prilohy << PrilohaEmailu::soubor(pdf) << PrilohaEmailu::zPameti("<Invoice/>", "Fakturační data.isdoc", "application/xml");

        VysledekOdeslani v;
        // OdeslatEmail blocks until it is done, so it runs on a worker thread while this thread
        // handles the local server's events inside Dockat. v is read only after the thread has
        // finished.
        QThread* t = QThread::create([&] { v = OdeslatEmail(n, z); });
        t->start();
        ASSERT_TRUE(Dockat([&] { return t->isFinished(); }));
        // The thread has no parent and has already finished, so deleting it here is what frees it.
        delete t;
        ASSERT_TRUE(v.ok) << v.chyba.toStdString();
        ASSERT_EQ(server.prijate.size(), 1);
        const auto& m = server.prijate[0];
        // With no account set there is no login, so the server recorded an empty account.
        EXPECT_EQ(m.ucet, "");   // no account, no login
        EXPECT_EQ(m.od, "faktury@sklep.test");
        // Envelope recipients are both To addresses and then the Cc, in that order, without
        // display names.
        EXPECT_EQ(m.prijemci, (QStringList{"jan@odberatel.test", "ucetni@odberatel.test", "archiv@sklep.test"}));
        const RozebranaZprava r = RozebratMime(m.data);
        EXPECT_EQ(r.hlavicky.value("subject"), p.predmet);
        EXPECT_EQ(r.hlavicky.value("from"), "Vinařství U Sklepa <faktury@sklep.test>");
        // The raw To header is an encoded word because the display name has Czech letters. After
        // decoding, the quotes around "Novák, Jan" are gone.
        EXPECT_TRUE(r.surove.value("to").startsWith("=?")) << r.surove.value("to").toStdString();
        EXPECT_EQ(r.hlavicky.value("to"), "Novák, Jan <jan@odberatel.test>, ucetni@odberatel.test");
        EXPECT_EQ(r.hlavicky.value("cc"), "archiv@sklep.test");
        // Expects weekday, day, month name, four-digit year, time and a numeric zone offset.
        EXPECT_TRUE(QRegularExpression(R"(^[A-Z][a-z]{2}, \d{2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}:\d{2} [+-]\d{4}$)")
                        .match(r.hlavicky.value("date"))
                        .hasMatch())
            << r.hlavicky.value("date").toStdString();
        EXPECT_EQ(r.znakovaSadaTextu, p.sada);
        QString telo = p.telo;
        // The sender turns bare LF and CRLF alike into CRLF: "a\nb\r\nc" becomes "a\r\nb\r\nc".
        // The expected text is normalised the same way.
        telo.replace("\r\n", "\n").replace("\n", "\r\n");
        EXPECT_EQ(r.text, telo);
        ASSERT_EQ(r.prilohy.size(), 2);
        EXPECT_EQ(r.prilohy[0].nazev, "faktura 2024001.pdf");
        // No type was given for the file, yet application/pdf is expected for it.
        EXPECT_EQ(r.prilohy[0].typ, "application/pdf");
        EXPECT_EQ(r.prilohy[0].data, Obsah(pdf));
        EXPECT_EQ(r.prilohy[1].nazev, "Fakturační data.isdoc");
        EXPECT_EQ(r.prilohy[1].data, "<Invoice/>");
    }

    // Nothing to send with: a clear Czech error before any connection.
    EmailZprava z;
    z.od = "a@b.test";
    z.komu = {"c@d.test"};
    // The only attachment names a file that is not in the folder.
    z.prilohy << PrilohaEmailu::soubor(dir.filePath("chybi.pdf"));
    NastaveniSmtp n;
    n.host = "127.0.0.1";
    n.port = server.port();
    // An unchanged connection count afterwards proves the error came before any connection.
    const int predtim = server.spojeni;
    // Called on this thread, since it must fail without waiting on the network.
    const VysledekOdeslani v = OdeslatEmail(n, z);
    EXPECT_FALSE(v.ok);
    EXPECT_TRUE(v.chyba.startsWith("Přílohu ")) << v.chyba.toStdString();
    EXPECT_EQ(server.spojeni, predtim);
}

// The identity line: the firm's name, else title, surname and first name
// joined by single blanks with the lengths cut, else "Neznámý".
TEST(PodporaMail, IdentityLineFromTheFirmOrItsOwner)
{
    struct Pripad {
        IdentitaVlastnika f;
        QString cekam;
    };
    // Traces: a firm name of blanks counts as empty, giving "Novák Jan" with no leading blank for
    // the missing title. No surname gives "Neznámý" even with a first name. "prof. Ing. arch." is
    // cut to "prof. Ing.", and a 60-letter surname is cut to 51 letters.
    const Pripad pripady[] = {
        {{"Vinařství U Sklepa", "", "Ing.", "Novák", "Jan"}, "Vinařství U Sklepa"},
        {{"", "", "Ing.", "Novák", "Jan"}, "Ing. Novák Jan"},
        {{"  ", "", "", "Novák", "Jan"}, "Novák Jan"},
        {{"", "", "Ing.", "", "Jan"}, "Neznámý"},
        {{"", "", "prof. Ing. arch.", "Novák", "Jan"}, "prof. Ing. Novák Jan"},
        {{"", "", "", QString(60, 'P'), "Jan"}, QString(51, 'P') + " Jan"},
    };
    for (const Pripad& p : pripady) EXPECT_EQ(IdentitaUzivatele(p.f), p.cekam);
}

// The password is kept encrypted with this installation's key: another key
// file or another computer cannot read it, a changed text is refused.
TEST(ChraneneHeslo, ReadableOnlyWithTheInstallationsKey)
{
    // dir holds this installation's key file. jina is an empty folder where another key file gets
    // made.
    QTemporaryDir dir, jina;
    const QString stroj1 = dir.filePath("machine-id-1"), stroj2 = dir.filePath("machine-id-2");
    // Two machine-id files with different contents, one for each computer.
    for (const auto& [soubor, id] : {std::pair{stroj1, "1111aaaa"}, std::pair{stroj2, "2222bbbb"}}) {
        QFile f(soubor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(id);
    }
    // The key depends on both the folder's key file and the machine-id file. Changing either one
    // below gives a key that cannot decrypt.
    const QByteArray klic = KlicInstalace(dir.path(), stroj1);
    ASSERT_EQ(klic.size(), 32);
    // A second call returns the same key because it reuses the key file the first call wrote.
    EXPECT_EQ(KlicInstalace(dir.path(), stroj1), klic);   // the key file is kept
    // The key file must not be readable by its group or by others.
    EXPECT_EQ(QFileInfo(dir.filePath(kSouborKliceInstalace)).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    const QString sifra = ZasifrovatHeslo(kHeslo, klic);
    EXPECT_TRUE(sifra.startsWith("v1:"));
    EXPECT_FALSE(sifra.contains("heslo"));
    // Encrypting the same password twice gives two different texts, and both decrypt.
    EXPECT_NE(ZasifrovatHeslo(kHeslo, klic), sifra);   // a new nonce every time
    EXPECT_EQ(DesifrovatHeslo(sifra, klic), kHeslo);
    EXPECT_EQ(DesifrovatHeslo(sifra, KlicInstalace(dir.path(), stroj2)), std::nullopt);
    EXPECT_EQ(DesifrovatHeslo(sifra, KlicInstalace(jina.path(), stroj1)), std::nullopt);
    // Decodes the part after "v1:", flips the lowest bit of one byte and encodes it again.
    // Decryption must then give nullopt, not an altered password.
    QByteArray data = QByteArray::fromBase64(sifra.mid(3).toLatin1());
    data[14] = char(data[14] ^ 1);
    EXPECT_EQ(DesifrovatHeslo("v1:" + QString::fromLatin1(data.toBase64()), klic), std::nullopt);

    IniSoubor ini(dir.filePath("param.ini"), IniSoubor::Komentare::ZaStrednikem);
    // Stores the encrypted password in the section, with the key taken from dir.
    ASSERT_TRUE(UlozitChraneneHeslo(ini, "SMTP_PODPORA", kHeslo, dir.path()));
    EXPECT_FALSE(Obsah(dir.filePath("param.ini")).contains("heslo 42"));
    // A fresh IniSoubor reads the value back from the file rather than from memory.
    EXPECT_EQ(NacistChraneneHeslo(IniSoubor(dir.filePath("param.ini"), IniSoubor::Komentare::ZaStrednikem), "SMTP_PODPORA",
                                  dir.path()),
              kHeslo);
    // Once the stored value is forgotten, loading gives nullopt.
    ASSERT_TRUE(ZapomenoutChraneneHeslo(ini, "SMTP_PODPORA"));
    EXPECT_EQ(NacistChraneneHeslo(ini, "SMTP_PODPORA", dir.path()), std::nullopt);
}

// The mail-program route: To and Cc with support's names, the subject, the
// description before the facts, and only the files that exist.
TEST(PodporaMail, MailProgramGetsTheExistingFiles)
{
    QTemporaryDir dir;
    const QString zaloha = dir.filePath("KB19-20261214-101010.fbk"), ini = dir.filePath("param.ini");
    // The two files that exist are created empty. The log named below is never created.
    for (const QString& s : {zaloha, ini}) {
        QFile f(s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TSendMailUdaje d;
    d.JmenoSouboru1 = zaloha;
    d.JmenoSouboru2 = dir.filePath("exceptlog.xml");   // not there
    d.JmenoSouboru3 = ini;
    d.PredmetSdeleni = "Korbato 2019, žádost o technickou podporu -Novák Jan";
    d.SdeleniUser = "Popis";
    d.SdeleniInter = "Odesláno: 14.12.2026 10:10:10";
    NastaveniPodpory n;
    n.email = "podpora@korbato.test";
    n.emailKopie = "podpora2@korbato.test";
    // A log path that does not exist is dropped from both the attach arguments and prilohy. The
    // recipient comes last, after the options.
    const PrikazPostovnihoKlienta p = SestavitPrikazKlienta(d, n);
    EXPECT_EQ(p.program, "xdg-email");
    EXPECT_EQ(p.argumenty,
              (QStringList{"--utf8", "--cc", "Technická podpora Korbato B <podpora2@korbato.test>", "--subject",
                           d.PredmetSdeleni, "--body", "Popis\r\n\r\n  Odesláno: 14.12.2026 10:10:10", "--attach", zaloha,
                           "--attach", ini, "Technická podpora Korbato <podpora@korbato.test>"}));
    EXPECT_EQ(p.prilohy, (QStringList{zaloha, ini}));
    EXPECT_EQ(p.mailto.path(), "podpora@korbato.test");
}

// A server that offers no encryption: STARTTLS when offered sends in plain
// text, STARTTLS required refuses before the message goes.
TEST(OdesilaniEmailu, RequiredEncryptionRefusesAServerWithoutIt)
{
    MistniSmtpServer server;
    ASSERT_TRUE(server.bezi());
    EmailZprava z;
    z.od = "faktury@sklep.test";
    z.komu = {"jan@odberatel.test"};
    z.predmet = "Faktura";
    z.telo = "Text";
    // When encryption is only used if offered, a server without it still gets the message and the
    // login. When it is required, the send fails and says STARTTLS.
    for (const auto& [tls, odeslano] : {std::pair{NastaveniSmtp::Tls::PokudNabizi, true},
                                        std::pair{NastaveniSmtp::Tls::Vyzadovat, false}}) {
        NastaveniSmtp n;
        n.host = "127.0.0.1";
        n.port = server.port();
        n.ucet = "faktury";
        n.heslo = "heslo-123";
        n.tls = tls;
        server.prijate.clear();
        VysledekOdeslani v;
        // As above, the blocking send runs on a worker so this thread can serve the local server.
        QThread* t = QThread::create([&] { v = OdeslatEmail(n, z); });
        t->start();
        ASSERT_TRUE(Dockat([&] { return t->isFinished(); }));
        delete t;
        EXPECT_EQ(v.ok, odeslano) << v.chyba.toStdString();
        EXPECT_EQ(server.prijate.size(), odeslano ? 1 : 0);
        if (odeslano) {
            EXPECT_EQ(server.prijate[0].ucet, "faktury");
            EXPECT_EQ(server.prijate[0].heslo, "heslo-123");
        } else {
            EXPECT_TRUE(v.chyba.contains("STARTTLS")) << v.chyba.toStdString();
            // The refusal must not reveal the password in its error text.
            EXPECT_FALSE(v.chyba.contains("heslo-123"));
        }
    }
}
