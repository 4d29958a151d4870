// The signals by which a session ends the program, on Qt: SIGTERM, SIGINT and SIGHUP,
// wherever they come, close the main form from the window's thread as the user would,
// a box that shows over it included, and Run returns; one that comes before the main
// form shows ends Run as soon as it is called.
#include "Boxes.h"
#include "TestForm.h"

#include <GuiSupport.h>
#include <platform/MessageBoxPresenter.h>
#include <platform/SessionEnd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <thread>

namespace {

bool ignored(int number) {
    struct sigaction current {};
    sigaction(number, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

// The signal as it comes to the process, on a thread other than the window's.
void signalFromAnotherThread(int number) { std::thread([number] { raise(number); }).join(); }

class SessionEndTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Each watched signal is taken once; the tests take them again and again.
        platform::watchSessionEnd();
        Application->CreateForm(&form);
    }
    void TearDown() override {
        test::recordBoxes();
        GuiTest::TearDown();
    }

    // Runs the application until the main form closes; false if it did not within a
    // generous deadline, which then closes it.
    bool runEnds() {
        bool late = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            late = true;
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
            form->Close();
        });
        deadline.start(std::chrono::duration_cast<std::chrono::milliseconds>(test::kGenerousDeadline));
        Application->Run();
        return !late;
    }

    // Once a box shows, calls action, and then, after the action, clicks its OK if it
    // still shows.
    static void onceABoxShows(QObject* context, std::function<void()> action, bool dismiss) {
        auto* poll = new QTimer(context);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, action, dismiss] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            poll->stop();
            action();
            if (dismiss) box->button(QMessageBox::Ok)->click();
        });
        poll->start(10);
    }

    TTestForm* form = nullptr;
};

TEST_F(SessionEndTest, EachSignalClosesTheMainFormFromTheWindowsThread) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(number));
        if (ignored(number)) {
            std::printf("SIG%s: the tests were started with it ignored, and so it stays\n", sigabbrev_np(number));
            continue;
        }
        platform::watchSessionEnd();
        test::inEventLoop([number] { signalFromAnotherThread(number); });
        EXPECT_TRUE(runEnds());
        EXPECT_FALSE(form->Visible());
    }
}

TEST_F(SessionEndTest, ABoxOverTheMainFormGoesWithIt) {
    if (ignored(SIGTERM)) GTEST_SKIP() << "the tests were started with SIGTERM ignored";
    platform::setMessageBoxPresenter(&vcl::qt::ShowModalBox);
    QObject context;
    onceABoxShows(&context, [] { signalFromAnotherThread(SIGTERM); }, false);
    test::inEventLoop([this] { test::click(form->ButtonFail); });  // its exception's box
    EXPECT_TRUE(runEnds());
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The notifier is read in the box's own loop before the poll's first tick is due.
TEST_F(SessionEndTest, BeforeTheMainFormShowsRunReturnsAsSoonAsItIsCalled) {
    if (ignored(SIGTERM)) GTEST_SKIP() << "the tests were started with SIGTERM ignored";
    platform::setMessageBoxPresenter(&vcl::qt::ShowModalBox);
    QObject context;
    onceABoxShows(&context, [] {}, true);
    signalFromAnotherThread(SIGTERM);
    Exception e("before the loop");
    Application->ShowException(&e);
    bool looped = false;
    QTimer::singleShot(0, &context, [&] { looped = true; });
    EXPECT_TRUE(runEnds());
    EXPECT_FALSE(looped) << "Run showed the main form";
    EXPECT_FALSE(form->Visible());
}

}  // namespace
