// The window under a style sheet on Qt, as `mmtimer -stylesheet <file>` gives one from the
// start or a program sets one later: with the sheet's face and padding every caption
// still shows whole, fitted again as the sheet changes.
#include <QtSupport.h>
#include <WindowFixture.h>

#include <QApplication>

namespace {

// A dark theme that draws every control in another face, with a frame and padding.
constexpr char kDarkTheme[] = R"(
    QWidget { background-color: #2b2b2b; color: #e0e0e0; font-family: "DejaVu Sans"; }
    QLabel { padding: 0px 2px; }
    QLineEdit { background-color: #1e1e1e; border: 1px solid #5a5a5a; padding: 1px 2px; }
    QPushButton { background-color: #3c3f41; border: 1px solid #5e5e5e; padding: 2px 4px; }
)";

class StyleSheetTest : public WindowTest {
protected:
    void TearDown() override {
        qApp->setStyleSheet({});
        WindowTest::TearDown();
    }

    static ::testing::AssertionResult everyCaptionFits() {
        for (const TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3})
            if (auto fits = test::captionFits(label); !fits) return fits;
        for (const TButton* button : {Form1->Button1, Form1->Button2})
            if (auto fits = test::captionFits(button); !fits) return fits;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(StyleSheetTest, EveryCaptionShowsWholeInTheSheetsFaceFromTheStartAndAsTheSheetChanges) {
    // From the start, as -stylesheet gives it.
    Application->DestroyComponents();
    qApp->setStyleSheet(kDarkTheme);
    Application->CreateForm(&Form1);
    ASSERT_TRUE(test::show(Form1));
    EXPECT_EQ(test::fontOf(Form1->Label3).face, "DejaVu Sans");
    EXPECT_TRUE(everyCaptionFits());

    // Changed while the window shows: back to none, and to the sheet again.
    qApp->setStyleSheet({});
    EXPECT_TRUE(test::waitFor([] { return everyCaptionFits(); })) << everyCaptionFits().message();
    qApp->setStyleSheet(kDarkTheme);
    EXPECT_TRUE(test::waitFor([] { return everyCaptionFits() && test::fontOf(Form1->Label1).face == "DejaVu Sans"; }))
        << everyCaptionFits().message();
}

}  // namespace
