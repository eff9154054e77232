/*
 * Turns an exception_ptr into the user's text and routes it to the error box and the event log.
 * TichePreruseni is recognised by rethrowing and matching its type, and is dropped before anything
 * is shown.
 */
#include "ChybovyHandler.h"

#include "Dialogs.h"
#include "VyjimkaLog.h"
#include "data/fb/Fb.h"

QString TitulekAplikace() { return QStringLiteral("Korbato 2019"); }

QString NeznameOkno() { return QStringLiteral("Neznámé aktuální okno"); }

QString TextChyby(std::exception_ptr chyba)
{
    if (!chyba) return {};
    // The error is rethrown to match its type; fb::ChybaDatabaze comes before std::exception so
    // the database's own message wins.
    try {
        std::rethrow_exception(chyba);
    } catch (const fb::ChybaDatabaze& e) {
        return e.zprava();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Neznámá chyba");
    }
}

bool JeTichePreruseni(std::exception_ptr chyba)
{
    if (!chyba) return false;
    try {
        std::rethrow_exception(chyba);
    } catch (const TichePreruseni&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ZpracovatChybu(std::exception_ptr chyba, const QString& formName, const QString& formCaption)
{
    // A null pointer and the silent abort are dropped before any text is built.
    if (!chyba || JeTichePreruseni(chyba)) return;
    ZpracovatChybu(TextChyby(chyba), formName, formCaption);
}

void ZpracovatChybu(const QString& zprava, const QString& formName, const QString& formCaption)
{
    try {
        // The box comes first, so the user sees the error even when logging then fails and its
        // exception is swallowed below.
        dialogy().chyba(zprava, TitulekAplikace());
        ZapsatUdalostDoLogu(zprava, formName.isEmpty() ? NeznameOkno() : formName, formCaption);
    } catch (...) {
        // The silent abort of the log, or an error of the message box itself:
        // the handler is the last step, so nothing remains to skip.
    }
}
