// gtest entry for tests of windows: a QApplication on the offscreen platform.
#include "app/ui/PropojeniModulu.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Lists print and editors pick as in the program.
    PropojitModuly();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
