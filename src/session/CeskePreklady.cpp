/*
 * Makes Qt's standard texts Czech. Qt's qtbase_cs and qt_cs catalogues from Qt's translations
 * folder are installed, each only when it loads. UpravyPrekladu goes on top and answers only the
 * Cancel labels of a few button contexts; everything else falls through to the catalogues below.
 */
#include "CeskePreklady.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The program's own wording of a few standard texts; every other text falls
// through to Qt's Czech catalogue.
class UpravyPrekladu : public QTranslator {
public:
    using QTranslator::QTranslator;
    // No catalogue file is loaded into this translator, so isEmpty is overridden to report that it
    // has content.
    bool isEmpty() const override { return false; }
    QString translate(const char* kontext, const char* zdroj, const char* /*upresneni*/, int /*n*/) const override
    {
        // An empty result means "not translated here", so Qt moves on to the next translator.
        if (!kontext || !zdroj) return {};
        const QLatin1String k(kontext), z(zdroj);
        // Only these four contexts are changed: "Cancel" in QMessageBox becomes "Storno", while
        // "Cancel" in any other context is left to Qt's catalogue.
        const bool tlacitka = k == QLatin1String("QPlatformTheme") || k == QLatin1String("QDialogButtonBox") ||
                              k == QLatin1String("QMessageBox") || k == QLatin1String("QInputDialog");
        if (!tlacitka) return {};
        if (z == QLatin1String("Cancel")) return QStringLiteral("Storno");
        if (z == QLatin1String("&Cancel")) return QStringLiteral("&Storno");
        return {};
    }
};

} // namespace

QString SlozkaPrekladuQt() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool NacistCeskePreklady(QCoreApplication& aplikace)
{
    const QString slozka = SlozkaPrekladuQt();
    bool nalezen = false;
    for (const char* katalog : {"qtbase_cs", "qt_cs"}) {
        // The application object owns each translator; one that fails to load is deleted at once.
        auto* t = new QTranslator(&aplikace);
        if (t->load(QLatin1String(katalog), slozka)) {
            QCoreApplication::installTranslator(t);
            nalezen = true;
        } else {
            delete t;
        }
    }
    // Installed last, so it is asked first.
    QCoreApplication::installTranslator(new UpravyPrekladu(&aplikace));
    // True when at least one of the two catalogues loaded; UpravyPrekladu is installed either way.
    return nalezen;
}
