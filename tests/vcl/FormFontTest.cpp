// The Qt backend's font of a form where the desktop lacks the design's face: the
// desktop's own face, at the largest size that keeps every caption whole.
#include "FormFixture.h"

#include <QtSupport.h>

#include <QFontDatabase>
#include <QFontInfo>

namespace {

using test::widget;

TEST_F(FormTest, AFaceTheDesktopLacksHasAStandInThatKeepsEveryCaptionWhole) {
    const int density = test::screenDpi();
    ASSERT_TRUE(kRealised.count(density)) << "no expectation for " << density << " dpi";
    const auto& label = *static_cast<QLabel*>(widget(form->LabelName));
    form->LabelName->Caption = "Full name";  // wider than the label at the design's size
    form->Font->Name = "No Such Face";

    const QFont font = widget(form.get())->font();
    EXPECT_EQ(QFontInfo(font).family().toStdString(),
              QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family().toStdString());
    EXPECT_LT(font.pixelSize(), kRealised.at(density).fontPixels) << "nothing was fitted";
    EXPECT_TRUE(test::captionFits(label, label.font()));
    QFont larger = font;
    larger.setPixelSize(font.pixelSize() + 1);
    EXPECT_FALSE(test::captionFits(label, larger)) << "not the largest size that fits";
}

}  // namespace
