// Program entry: the application object with its error handler, the data
// module and the main window; the start-up runs from the main window once it
// is shown. While the window waits for its first-run timer, the data module
// attaches on another thread, and the start-up takes that attachment over.

#include "session/CeskePreklady.h"
#include "session/DM1.h"
#include "session/Slozky.h"
#include "session/Verze.h"
#include "app/ui/FoMain.h"
#include "app/ui/KorbatoAplikace.h"
#include "service/AktualizaceWeb.h"

#include <QIcon>
#include <QLocale>

int main(int argc, char** argv)
{
    KorbatoAplikace app(argc, argv);
    app.zachytavatSignaly();
    app.setApplicationName(QString::fromUtf8(kTitulAplikace));
    app.setApplicationVersion(VerzeProgramu().Build);
    app.setWindowIcon(QIcon(QStringLiteral(":/korbato.png")));
    // Numbers are read and written with "." whatever the system's locale says;
    // dates are always formatted as dd.MM.yyyy by the program itself.
    QLocale::setDefault(QLocale::c());
    // Qt's own dialogs and buttons in Czech, before any window exists.
    NacistCeskePreklady(app);

    int kod = 0;
    {
        TDM1 dm(Slozky::zProgramu());
        TFoMain okno(dm);
        okno.show();
        // Begun only now: building and showing the window would otherwise share
        // the processor with the engine's start.
        dm.pripojitPredem();
        kod = app.exec();
    }
    // An upgrade chosen in "Aktualizace programu" installs the package now
    // that the windows are closed and the database is detached.
    SpustitNaplanovanouInstalaci();
    return kod;
}
