// The main of the tests under Wine: GoogleTest, with every box watched and dismissed.
#include "BoxWatcher.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    test::watchBoxes();
    const int result = RUN_ALL_TESTS();
    test::stopWatchingBoxes();
    return result;
}
