// The end of a program on the program's own start-up code: once WinMain has returned
// and the shutdown steps ran, no callback runs and no event starts, so that static
// destruction meets no callback. Each case runs ExitProgram in a process of its own.
#include <ChildProcess.h>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(TimerServiceExitTest, AfterWinMainReturnsNoCallbackRunsAndNoEventIsSet) {
    for (const char* ending : {"late-static", "set-during-destruction"}) {
        SCOPED_TRACE(ending);
        const test::ChildEnd end = test::runInChild([ending] {
            char* const argv[] = {const_cast<char*>(MMTIMER_EXIT_PROGRAM),
                                  const_cast<char*>(ending), nullptr};
            execv(argv[0], argv);  // keeps the child's deadline
            return "could not run " MMTIMER_EXIT_PROGRAM;
        });
        EXPECT_TRUE(end.passed()) << end.describe();
    }
}

}  // namespace
