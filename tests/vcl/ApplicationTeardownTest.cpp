// The application's teardown once WinMain has returned, as the program's start-up code
// on Linux runs it: every form first, then Qt's application, and boxes no longer go to Qt.
#include "PlainForm.h"

#include <platform/MessageBoxPresenter.h>
#include <platform/ShutdownSteps.h>
#include <vcl.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTeardownTest, AfterWinMainDestroysEveryFormThenTheDesktopApplication) {
    Application->Initialize();
    Application->CreateForm(&Plain1);
    Application->CreateForm(&Plain2);
    const int destroyed = TPlainForm::Destroyed;
    platform::runShutdownSteps();
    EXPECT_EQ(TPlainForm::Destroyed, destroyed + 2);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(platform::setMessageBoxPresenter(nullptr), &platform::presentOnStandardError)
        << "boxes no longer go to Qt";
}

}  // namespace
