// The hand-over on the backend's own waker: the application delivers, as the GUI tests
// set it up, and the desktop's event loop handles what was posted.
#include "GuiSupport.h"
#include "HandOverDelivery.h"

#include <optional>

namespace test {
namespace {

// The GUI tests' own fixture, set up and torn down around each test of the hand-over.
class BackendFixture final : public GuiTest {
public:
    void start() { SetUp(); }
    void stop() { TearDown(); }

private:
    void TestBody() override {}
};

std::optional<BackendFixture> fixture;

}  // namespace

void startDelivery() { fixture.emplace().start(); }

void stopDelivery() {
    refuseWakeUps(0);
    refuseFrameTimers(0);
    fixture->stop();
    fixture.reset();
}

void handlePosted() { processMessages(); }

std::vector<std::string> takeBoxTexts() {
    std::vector<std::string> texts;
    for (const Box& box : takeBoxes()) texts.push_back(box.text);
    return texts;
}

}  // namespace test
