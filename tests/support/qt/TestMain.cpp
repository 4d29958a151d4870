// The main of the tests on Qt: it plays the program's start-up code (arguments kept,
// the shutdown steps run and the services stopped at the end), and the desktop is Qt's
// offscreen platform unless the environment names one.
#include <platform/ProgramArguments.h>
#include <platform/ServiceStops.h>
#include <platform/ShutdownSteps.h>

#include <QByteArray>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::keepProgramArguments(argc, argv);
    const int result = RUN_ALL_TESTS();
    platform::runShutdownSteps();
    platform::stopServices();
    return result;
}
