#include "Sluzby.h"

#include "FbRozhrani.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QFile>

#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Firebird;

namespace fb {

namespace {

using rozhrani::master;
using rozhrani::provider;
using rozhrani::Status;
using rozhrani::TichyStatus;
using rozhrani::util;

// The services' messages end with a line break the user need not see.
ChybaDatabaze preved(IStatus* status)
{
    const ChybaDatabaze e = rozhrani::preved(status);
    return ChybaDatabaze(e.zprava().trimmed(), e.sqlKod(), e.gdsKod(), e.sqlState());
}

template <typename F>
auto volej(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const FbException& e) {
        throw preved(e.getStatus());
    }
}

// An SPB built by the client's builder, disposed with the wrapper.
class Spb {
public:
    explicit Spb(unsigned druh)
    {
        Status st;
        m_b = util()->getXpbBuilder(&st, druh, nullptr, 0);
    }
    ~Spb() { m_b->dispose(); }
    Spb(const Spb&) = delete;
    Spb& operator=(const Spb&) = delete;
    void tag(unsigned char t) { Status st; m_b->insertTag(&st, t); }
    void text(unsigned char t, const QByteArray& s) { Status st; m_b->insertString(&st, t, s.constData()); }
    void cislo(unsigned char t, int v) { Status st; m_b->insertInt(&st, t, v); }
    unsigned delka() { Status st; return m_b->getBufferLength(&st); }
    const unsigned char* data() { Status st; return m_b->getBuffer(&st); }

private:
    IXpbBuilder* m_b = nullptr;
};

QByteArray nazevSouboru(const QString& s) { return s.toLocal8Bit(); }

unsigned cteni2(const unsigned char*& p)
{
    const unsigned v = unsigned(p[0]) | (unsigned(p[1]) << 8);
    p += 2;
    return v;
}

unsigned cteni4(const unsigned char*& p)
{
    const unsigned v = unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24);
    p += 4;
    return v;
}

// One attachment to a service manager, detached when it goes.
class Pripojeni {
public:
    Pripojeni(const QString& spravce, const QString& uzivatel, const QString& heslo)
    {
        volej([&] {
            Spb spb(IXpbBuilder::SPB_ATTACH);
            spb.text(isc_spb_user_name, uzivatel.toUtf8());
            spb.text(isc_spb_password, heslo.toUtf8());
            Status st;
            m_svc = provider()->attachServiceManager(&st, spravce.toUtf8().constData(), spb.delka(), spb.data());
        });
    }
    ~Pripojeni()
    {
        if (!m_svc) return;
        TichyStatus st;
        m_svc->detach(&st);
        if (st.w.getState() & IStatus::STATE_ERRORS) m_svc->release();
    }
    Pripojeni(const Pripojeni&) = delete;
    Pripojeni& operator=(const Pripojeni&) = delete;

    void start(Spb& spb)
    {
        volej([&] {
            Status st;
            m_svc->start(&st, spb.delka(), spb.data());
        });
    }

    // Reads the service's answers until it ends. Verbose lines go to prubeh;
    // backup data arriving "to eof" go to vystup; when vstup is given, the
    // service's requests for input are answered from it.
    void cist(const PrubehSluzby& prubeh, QFile* vystup, QFile* vstup)
    {
        std::vector<unsigned char> prijem;
        if (vystup) {
            prijem.push_back(isc_info_svc_to_eof);
        } else {
            prijem.push_back(isc_info_svc_line);
            if (vstup) prijem.push_back(isc_info_svc_stdin);
        }
        std::vector<unsigned char> vysledek(32768);
        std::vector<unsigned char> odeslat;
        qint64 bajty = 0;
        unsigned pozadovano = 0;
        for (;;) {
            // A one-second wait, so that the caller hears from us regularly.
            odeslat.assign({isc_info_svc_timeout, 4, 0, 1, 0, 0, 0});   // length 4, value 1
            if (pozadovano > 0 && vstup) {
                const unsigned kolik = std::min(pozadovano, 32768u);
                const QByteArray blok = vstup->read(kolik);
                if (blok.isEmpty() && vstup->error() != QFileDevice::NoError) throw ChybaDatabaze(QStringLiteral("Soubor zálohy %1 nelze číst: %2")
                                                             .arg(vstup->fileName(), vstup->errorString()));
                // Input for the service travels as a "line" item (an empty
                // one tells it the input has ended).
                odeslat.push_back(isc_info_svc_line);
                odeslat.push_back(static_cast<unsigned char>(blok.size() & 0xff));
                odeslat.push_back(static_cast<unsigned char>((blok.size() >> 8) & 0xff));
                odeslat.insert(odeslat.end(), blok.begin(), blok.end());
                bajty += blok.size();
            }
            odeslat.push_back(isc_info_end);
            std::fill(vysledek.begin(), vysledek.end(), 0);
            volej([&] {
                Status st;
                m_svc->query(&st, unsigned(odeslat.size()), odeslat.data(), unsigned(prijem.size()), prijem.data(),
                             unsigned(vysledek.size()), vysledek.data());
            });

            bool dal = false;
            QString radek;
            pozadovano = 0;
            const unsigned char* p = vysledek.data();
            const unsigned char* const konec = p + vysledek.size();
            while (p < konec && *p != isc_info_end) {
                const unsigned char polozka = *p++;
                switch (polozka) {
                case isc_info_svc_line: {
                    const unsigned n = cteni2(p);
                    if (n > 0) {
                        radek = QString::fromUtf8(reinterpret_cast<const char*>(p), int(n));
                        dal = true;
                    }
                    p += n;
                    break;
                }
                case isc_info_svc_to_eof: {
                    const unsigned n = cteni2(p);
                    if (n > 0) {
                        if (vystup && vystup->write(reinterpret_cast<const char*>(p), n) != qint64(n))
                            throw ChybaDatabaze(QStringLiteral("Do souboru zálohy %1 nelze zapisovat: %2")
                                                    .arg(vystup->fileName(), vystup->errorString()));
                        bajty += n;
                        dal = true;
                    }
                    p += n;
                    break;
                }
                case isc_info_svc_stdin:
                    pozadovano = cteni4(p);
                    if (pozadovano > 0) dal = true;
                    break;
                case isc_info_truncated:
                case isc_info_svc_timeout:
                case isc_info_data_not_ready:
                    dal = true;
                    break;
                default:
                    throw ChybaDatabaze(
                        QStringLiteral("Neočekávaná odpověď databázové služby (položka %1)").arg(int(polozka)));
                }
            }
            if (prubeh) prubeh(radek, bajty);
            if (!dal) break;
        }
    }

private:
    IService* m_svc = nullptr;
};

} // namespace

UmisteniDatabaze rozdelitNazevDatabaze(const QString& databaze)
{
    UmisteniDatabaze u;
    const QString d = databaze.trimmed();
    const qsizetype dvojtecka = d.indexOf(u':');
    // "C:\..." (a drive letter) and paths without a colon are local files;
    // "host:path" and "host/port:path" name a server.
    if (dvojtecka > 1) {
        const QString pred = d.left(dvojtecka);
        if (!pred.contains(u'\\') && !pred.startsWith(u'/') && !pred.startsWith(u'.')) {
            u.server = pred;
            u.soubor = d.mid(dvojtecka + 1);
            return u;
        }
    }
    u.soubor = d;
    return u;
}

Sluzby::Sluzby(const ParametryPripojeni& p) : m_uzivatel(p.uzivatel), m_heslo(p.heslo)
{
    const UmisteniDatabaze u = rozdelitNazevDatabaze(p.databaze);
    // The embedded engine's services run in this process and, when they want
    // to ask (a full disk, another volume), read the process's own input. The
    // program takes nothing from a console: a terminal there is replaced by
    // an empty input, so such a question ends instead of waiting for ever.
    if (!u.jeNaServeru() && ::isatty(STDIN_FILENO)) {
        const int prazdny = ::open("/dev/null", O_RDONLY);
        if (prazdny >= 0) {
            ::dup2(prazdny, STDIN_FILENO);
            ::close(prazdny);
        }
    }
    m_spravce = u.jeNaServeru() ? u.server + QStringLiteral(":service_mgr") : QStringLiteral("service_mgr");
}

void Sluzby::zaloha(const QString& databaze, const QString& souborZalohy, const PrubehSluzby& prubeh)
{
    const UmisteniDatabaze u = rozdelitNazevDatabaze(databaze);
    Pripojeni svc(m_spravce, m_uzivatel, m_heslo);
    Spb spb(IXpbBuilder::SPB_START);
    volej([&] {
        spb.tag(isc_action_svc_backup);
        spb.text(isc_spb_dbname, nazevSouboru(u.soubor));
        // A backup only reads: the clean-up of old record versions is left to
        // the database's own sweep, so a backup cut short leaves nothing half done.
        spb.cislo(isc_spb_options, isc_spb_bkp_no_garbage_collect);
        if (u.jeNaServeru()) {
            spb.text(isc_spb_bkp_file, QByteArrayLiteral("stdout"));
        } else {
            spb.text(isc_spb_bkp_file, nazevSouboru(souborZalohy));
            spb.tag(isc_spb_verbose);
        }
    });
    if (!u.jeNaServeru()) {
        svc.start(spb);
        svc.cist(prubeh, nullptr, nullptr);
        return;
    }
    QFile soubor(souborZalohy);
    if (!soubor.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ChybaDatabaze(QStringLiteral("Soubor zálohy %1 nelze vytvořit: %2").arg(souborZalohy, soubor.errorString()));
    svc.start(spb);
    svc.cist(prubeh, &soubor, nullptr);
    if (!soubor.flush())
        throw ChybaDatabaze(QStringLiteral("Do souboru zálohy %1 nelze zapisovat: %2").arg(souborZalohy, soubor.errorString()));
    soubor.close();
}

void Sluzby::obnova(const QString& souborZalohy, const QString& databaze, const VolbyObnovy& volby,
                    const PrubehSluzby& prubeh)
{
    const UmisteniDatabaze u = rozdelitNazevDatabaze(databaze);
    // The backup always travels through the service's input, also to the
    // embedded engine: read from a file by name, a backup that ends too soon
    // makes the engine ask on the console for the next volume (and wait for
    // an answer nobody gives). Streamed, its end is the end of the input and
    // the restore fails with the engine's error.
    QFile soubor(souborZalohy);
    if (!soubor.open(QIODevice::ReadOnly))
        throw ChybaDatabaze(QStringLiteral("Soubor zálohy %1 nelze otevřít: %2").arg(souborZalohy, soubor.errorString()));
    Pripojeni svc(m_spravce, m_uzivatel, m_heslo);
    Spb spb(IXpbBuilder::SPB_START);
    volej([&] {
        spb.tag(isc_action_svc_restore);
        spb.text(isc_spb_bkp_file, QByteArrayLiteral("stdin"));
        spb.text(isc_spb_dbname, nazevSouboru(u.soubor));
        spb.cislo(isc_spb_options, volby.nahradit ? isc_spb_res_replace : isc_spb_res_create);
        if (volby.strankoveBuffery > 0) spb.cislo(isc_spb_res_buffers, volby.strankoveBuffery);
        if (volby.velikostStranky > 0) spb.cislo(isc_spb_res_page_size, volby.velikostStranky);
        spb.tag(isc_spb_verbose);
    });
    svc.start(spb);
    svc.cist(prubeh, nullptr, &soubor);
}

QStringList Sluzby::validace(const QString& databaze, const PrubehSluzby& prubeh)
{
    const UmisteniDatabaze u = rozdelitNazevDatabaze(databaze);
    Pripojeni svc(m_spravce, m_uzivatel, m_heslo);
    Spb spb(IXpbBuilder::SPB_START);
    volej([&] {
        spb.tag(isc_action_svc_validate);
        spb.text(isc_spb_dbname, nazevSouboru(u.soubor));
    });
    svc.start(spb);
    QStringList radky;
    svc.cist(
        [&](const QString& radek, qint64 bajty) {
            if (!radek.trimmed().isEmpty()) radky << radek.trimmed();
            if (prubeh) prubeh(radek, bajty);
        },
        nullptr, nullptr);
    return radky;
}

bool jeChybaCteniZalohy(const ChybaDatabaze& e)
{
    // The backup tool's own messages (facility 12): a file it cannot read
    // as a backup, an attribute it does not expect, an input that ends early.
    constexpr qint64 kZacatek = 336330752;   // isc_facility 12, code 0
    return e.gdsKod() >= kZacatek && e.gdsKod() < kZacatek + 65536;
}

void zrusitDatabazi(const ParametryPripojeni& p)
{
    volej([&] {
        Status st;
        IXpbBuilder* dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        IAttachment* att = nullptr;
        try {
            dpb->insertString(&st, isc_dpb_user_name, p.uzivatel.toUtf8().constData());
            dpb->insertString(&st, isc_dpb_password, p.heslo.toUtf8().constData());
            att = provider()->attachDatabase(&st, p.databaze.toUtf8().constData(), dpb->getBufferLength(&st),
                                             dpb->getBuffer(&st));
            dpb->dispose();
            dpb = nullptr;
            att->dropDatabase(&st);
        } catch (...) {
            if (dpb) dpb->dispose();
            if (att) att->release();
            throw;
        }
    });
}

} // namespace fb
