// The application object: making forms, the event loop, the exception box, the Qt
// presenter of MessageBoxA, and the teardown after WinMain.
#include "GuiSupport.h"
#include "ModalBox.h"
#include "TestForm.h"

#include <platform/MessageBoxPresenter.h>
#include <platform/ShutdownSteps.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {

// A form with nothing on it, which sees its global reference from its constructor
// and throws on demand.
class TPlainForm : public TForm {
public:
    explicit TPlainForm(TComponent* Owner);
    ~TPlainForm() override { ++Destroyed; }

    static inline bool Throw = false;
    static inline int Destroyed = 0;
    TPlainForm* SeenInConstructor = nullptr;

private:
    TBindPublished FBindPublished{this};
};

TPlainForm* Plain1 = nullptr;
TPlainForm* Plain2 = nullptr;

const TPublished PlainPublished{"TPlainForm", {}, {}};

TPlainForm::TPlainForm(TComponent* Owner) : TForm(Owner, PlainPublished) {
    SeenInConstructor = Plain1;
    if (Throw) throw Exception("refused");
}

// A form whose field is never filled: it lacks its TBindPublished.
class TUnboundForm : public TForm {
public:
    TLabel* LabelName = nullptr;
    explicit TUnboundForm(TComponent* Owner);
};

const TPublished UnboundPublished{"TUnboundForm", {TPublished::Field<&TUnboundForm::LabelName>("LabelName")}, {}};

TUnboundForm::TUnboundForm(TComponent* Owner) : TForm(Owner, UnboundPublished) {}

class ApplicationTest : public test::GuiTest {
protected:
    void TearDown() override {
        TPlainForm::Throw = false;
        test::GuiTest::TearDown();
    }
};

TEST_F(ApplicationTest, CreateFormSetsTheReferenceFirstAndTheFirstFormIsTheMainForm) {
    Application->CreateForm(&Plain1);
    ASSERT_NE(Plain1, nullptr);
    EXPECT_EQ(Plain1->SeenInConstructor, Plain1);
    EXPECT_EQ(Plain1->Owner(), Application);
    EXPECT_EQ(Application->MainForm(), Plain1);
    EXPECT_EQ(Plain1->Caption, "Plain");

    Application->CreateForm(&Plain2);
    EXPECT_EQ(Application->MainForm(), Plain1);
    EXPECT_EQ(Application->ComponentCount(), 2);

    const int destroyed = TPlainForm::Destroyed;
    delete Plain1;
    EXPECT_EQ(TPlainForm::Destroyed, destroyed + 1);
    EXPECT_EQ(Application->MainForm(), nullptr) << "no dangling main form";
}

TEST_F(ApplicationTest, CreateFormSetsTheReferenceBackToNullWhenTheConstructorThrows) {
    TPlainForm::Throw = true;
    Plain1 = reinterpret_cast<TPlainForm*>(0x1);
    try {
        Application->CreateForm(&Plain1);
        FAIL() << "made";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "refused");
    }
    EXPECT_EQ(Plain1, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ApplicationTest, CreateFormRefusesAFormWhoseFieldsAreNotBound) {
    TUnboundForm* unbound = nullptr;
    try {
        Application->CreateForm(&unbound);
        FAIL() << "made";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message,
                  "the field LabelName of TUnboundForm is not bound: its TBindPublished must be the class's "
                  "last member");
    }
    EXPECT_EQ(unbound, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ApplicationTest, RunHandlesEventsUntilTheMainFormIsClosedAndSurvivesAThrowingHandler) {
    TTestForm* form = nullptr;
    Application->CreateForm(&form);
    bool visibleInLoop = false;
    QTimer::singleShot(0, [&] {
        visibleInLoop = form->Visible();
        QTest::mouseClick(test::widget(form->ButtonFail), Qt::LeftButton);
        QTest::mouseClick(test::widget(form->ButtonGreet), Qt::LeftButton);
        form->Close();
    });
    Application->Run();
    EXPECT_TRUE(visibleInLoop);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Greetings, 1) << "the loop went on after the exception";
    ASSERT_EQ(test::takeBoxes().size(), 1u);
}

TEST_F(ApplicationTest, ShowExceptionAddsAFullStopAfterACharacterAboveIt) {
    const String programTitle = Application->Title;
    EXPECT_EQ(programTitle, "vcl_gui_tests");
    const std::pair<const char*, const char*> cases[] = {
        {"x", "x."}, {"x.", "x."}, {"x!", "x!"}, {"x)", "x)"}, {"", ""}, {"x~", "x~."}};
    for (const auto& [message, text] : cases) {
        Exception e(message);
        Application->ShowException(&e);
        EXPECT_EQ(test::takeBoxes(), (std::vector<test::Box>{{text, programTitle, MB_OK | MB_ICONERROR}}))
            << message;
    }
    Application->Title = "Timer";
    Exception e("Failed");
    Application->ShowException(&e);
    EXPECT_EQ(test::takeBoxes(), (std::vector<test::Box>{{"Failed.", "Timer", MB_OK | MB_ICONERROR}}));
    Application->Title = programTitle;
}

struct ShownBox {
    std::string title, text;
    QMessageBox::Icon icon;
    int buttons;
    bool modal;
    QWidget* owner;            // its parent widget
    QWindow* transientParent;  // the window that the window manager keeps it with
    Qt::WindowFlags flags;
    int width;
    bool wholeText;  // the text's line fits the box's label
};

// Dismisses the next modal message box with its OK button once it shows.
void dismissNextBox(ShownBox& shown) {
    auto* poll = new QTimer(QCoreApplication::instance());  // goes with the application at the latest
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        shown = {box->windowTitle().toStdString(),
                 box->text().toStdString(),
                 box->icon(),
                 static_cast<int>(box->buttons().size()),
                 box->isModal(),
                 box->parentWidget(),
                 box->windowHandle() ? box->windowHandle()->transientParent() : nullptr,
                 box->windowFlags(),
                 box->width(),
                 label && label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width()};
        box->button(QMessageBox::Ok)->click();
        poll->deleteLater();
    });
    poll->start(10);
}

ShownBox showBox(const char* text, const char* caption, UINT type = MB_OK) {
    platform::setMessageBoxPresenter(&vcl::ShowModalBox);
    ShownBox shown{};
    dismissNextBox(shown);
    EXPECT_EQ(MessageBoxA(nullptr, text, caption, type), IDOK);
    return shown;
}

TEST_F(ApplicationTest, TheQtPresenterShowsAModalBoxUntilItIsDismissed) {
    const ShownBox shown = showBox("fails to create timer event", "TMMTimer Error");
    EXPECT_EQ(shown.title, "TMMTimer Error");
    EXPECT_EQ(shown.text, "fails to create timer event");
    EXPECT_EQ(shown.icon, QMessageBox::NoIcon);
    EXPECT_EQ(shown.buttons, 1);
    EXPECT_TRUE(shown.modal);
    EXPECT_EQ(shown.owner, nullptr) << "no window shows yet";

    ShownBox error{};
    dismissNextBox(error);
    Exception e("<b>not bold</b>");
    Application->ShowException(&e);
    EXPECT_EQ(error.title, Application->Title);
    EXPECT_EQ(error.text, "<b>not bold</b>.");  // as plain text
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, 1);
}

// A box that a window manager would let the user minimise on its own leaves the
// window it blocks looking active but deaf: the box goes with a window instead.
TEST_F(ApplicationTest, ABoxBelongsToTheActiveWindowOrElseTheMainFormAndHasNoMinimiseButton) {
    TTestForm* first = nullptr;
    TTestForm* second = nullptr;
    Application->CreateForm(&first);
    Application->CreateForm(&second);
    QWidget* const main = test::widget(first);
    QWidget* const other = test::widget(second);
    main->show();
    other->show();
    auto expectOwnedBy = [](QWidget* owner) {
        const ShownBox shown = showBox("fails to create timer event", "TMMTimer Error");
        EXPECT_EQ(shown.owner, owner);
        EXPECT_EQ(shown.transientParent, owner->windowHandle());
        EXPECT_TRUE(shown.modal);
        EXPECT_FALSE(shown.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    };
    for (QWidget* active : {main, other}) {
        SCOPED_TRACE(active == main ? "the main form active" : "another form active");
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        expectOwnedBy(active);
    }
    other->hide();  // leaves no window active
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    SCOPED_TRACE("none active");
    expectOwnedBy(main);
}

// Qt leaves 50 pixels beside a caption, which a frame with an icon and three buttons
// cuts ("TMMT... r Error" under openbox).
TEST_F(ApplicationTest, ABoxIsAsWideAsItsCaptionAndItsTextNeed) {
    const std::pair<const char*, const char*> cases[] = {
        {"TMMTimer Error", "fails to create timer event"},
        {"A caption far longer than the text of its box", "no"},
        {"x", "A text far longer than the caption of its box, and longer still"}};
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    for (const auto& [caption, text] : cases) {
        const ShownBox shown = showBox(text, caption);
        EXPECT_GE(shown.width, QFontMetrics(bold).horizontalAdvance(caption) + 5 * titleBar) << caption;
        EXPECT_TRUE(shown.wholeText) << text;
    }
}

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
