/*
 * Reads the codebook script built into the program's resources and runs each line that is neither
 * empty nor a comment as one statement, all in a single write transaction, reporting progress
 * before every line.
 */
#include "SystemoveCiselniky.h"

#include "data/Databaze.h"

#include <QFile>

QStringList SkriptSystemovychCiselniku()
{
    QFile f(QStringLiteral(":/db/00_base/system_codebooks.sql"));
    if (!f.open(QIODevice::ReadOnly)) throw fb::ChybaDatabaze(QStringLiteral("Skript systémových číselníků chybí"));
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

void NaplnitSystemoveCiselniky(const Databaze& db, const std::function<void(int, int)>& prubeh)
{
    const QStringList radky = SkriptSystemovychCiselniku();
    // The last line's index, so positions run from 0 to maximum: a 5-line script reports 0 through
    // 4 of 4.
    const int maximum = int(radky.size()) - 1;
    fb::Transakce tr(db.spojeni(), fb::Transakce::Druh::Zapis);
    tr.start();
    int pozice = 0;
    for (QString radek : radky) {
        if (prubeh) prubeh(pozice++, maximum);
        // Removes every "^" in the line, the script's statement terminator, leaving one bare
        // statement per line.
        radek.remove(u'^');
        radek = radek.trimmed();
        // The script file may carry comments for its readers; they are not statements.
        if (radek.isEmpty() || radek.startsWith(QStringLiteral("--"))) continue;
        fb::Prikaz q(tr, radek);
        q.provest();
    }
    // Reached only when every statement ran; an exception from provest leaves this commit undone.
    tr.commit();
}
