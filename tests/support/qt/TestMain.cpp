// The GUI tests' main: it plays the program's start-up code (arguments kept, the
// shutdown steps run and the services stopped at the end), and the desktop is Qt's offscreen platform unless
// the environment names one.
#include "GuiSupport.h"

#include <platform/MessageBoxPresenter.h>
#include <platform/ProgramArguments.h>
#include <platform/ServiceStops.h>
#include <platform/ShutdownSteps.h>

#include <mutex>

namespace test {
namespace {
std::mutex boxesLock;
std::vector<Box> boxes;

int record(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    const std::lock_guard lock(boxesLock);
    boxes.push_back({text ? text : "", caption ? caption : "", type});
    return IDOK;
}
}  // namespace

void recordBoxes() { platform::setMessageBoxPresenter(&record); }

std::vector<Box> takeBoxes() {
    const std::lock_guard lock(boxesLock);
    return std::exchange(boxes, {});
}

}  // namespace test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::keepProgramArguments(argc, argv);
    const int result = RUN_ALL_TESTS();
    platform::runShutdownSteps();
    platform::stopServices();
    return result;
}
