// gtest entry for the tests of the message windows: the program's own
// application object on the offscreen platform.
#include "app/ui/KorbatoAplikace.h"
#include "app/ui/PropojeniModulu.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    KorbatoAplikace app(argc, argv);
    // Lists print and editors pick as in the program.
    PropojitModuly();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
