#pragma once
// Where the pictures of windows that tests take go: the folder the
// environment variable KORBATO_SNIMKY names (to look at them), otherwise a
// temporary folder of the test program, removed when it ends.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

inline QString SlozkaSnimku(const QString& podslozka = {})
{
    static QTemporaryDir docasna(QDir::tempPath() + QStringLiteral("/korbato-snimky-XXXXXX"));
    QString cil = qEnvironmentVariable("KORBATO_SNIMKY");
    if (cil.isEmpty()) cil = docasna.path();
    if (!podslozka.isEmpty()) cil += u'/' + podslozka;
    QDir().mkpath(cil);
    return cil;
}
