// A form's font where the desktop lacks the design's face, on either backend: the
// desktop's own face stands in, at the largest size that keeps every caption whole.
#include "CaptionFit.h"
#include "FormFixture.h"

namespace {

TEST_F(FormTest, AFaceTheDesktopLacksHasAStandInThatKeepsEveryCaptionWhole) {
    const int density = test::screenDpi();
    ASSERT_TRUE(kRealised.count(density)) << "no expectation for " << density << " dpi";
    form->LabelName->Caption = "Full name";  // wider than the label at the design's size
    form->Font->Name = "No Such Face";

    const test::Font font = test::fontOf(form.get());
    EXPECT_EQ(font.face, test::desktopFace());
    EXPECT_LT(font.pixels, kRealised.at(density).fontPixels) << "nothing was fitted";
    EXPECT_TRUE(test::captionFits(form->LabelName));
    EXPECT_FALSE(test::captionFitsAt(form->LabelName, font.pixels + 1)) << "not the largest size that fits";
}

// A button's caption is measured as it shows: "&&" as "&", another "&" as nothing, the
// character after it kept.
TEST_F(FormTest, AButtonsCaptionIsMeasuredWithoutTheMarksOfItsKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"&Greet", "Greet"}, {"Gr&eet", "Greet"}, {"Save && go", "Save & go"}, {"Greet&", "Greet"}, {"Greet", "Greet"},
    };
    for (const auto& [caption, shown] : cases) {
        form->ButtonGreet->Caption = caption;
        EXPECT_EQ(vcl::CaptionToShowWhole(*form->ButtonGreet), String(shown)) << caption;
    }
}

}  // namespace
