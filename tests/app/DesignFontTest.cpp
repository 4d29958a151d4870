// The window's font as realised at the screen's density (96 dpi; more runs at 144, and
// with Qt scaling the pixels by 2):
// the design's face, MS Sans Serif from Wine's fonts, and every label's caption whole
// in it, as in the stand-in that a desktop without the face gets.
#include "WindowFixture.h"

#include <Unit1.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

namespace {

using test::widget;

// The window as WindowTest makes it, under a name of its own for the runs at other
// densities to pick.
class DesignFontTest : public WindowTest {};

// The face is a bitmap face: where Qt scales the screen's pixels its glyphs would come
// out at a fraction of their size.
TEST_F(DesignFontTest, IsTheDesignsMSSansSerifUnlessQtScalesThePixels) {
    const std::string face = QFontInfo(widget(Form1)->font()).family().toStdString();
    if (widget(Form1)->devicePixelRatioF() == 1.0)
        EXPECT_EQ(face, "MS Sans Serif") << "is fonts-wine installed?";
    else
        EXPECT_EQ(face, QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family().toStdString());
}

TEST_F(DesignFontTest, EveryLabelShowsItsWholeCaptionInTheDesignsFaceAndInAStandIn) {
    for (const char* face : {"MS Sans Serif", "No Such Face"}) {
        Form1->Font->Name = face;
        for (const TLabel* control : {Form1->Label1, Form1->Label2, Form1->Label3}) {
            const auto& label = *static_cast<QLabel*>(widget(control));
            EXPECT_TRUE(test::captionFits(label))
                << face << ", " << label.text().toStdString() << ": "
                << label.fontMetrics().horizontalAdvance(label.text()) << " px in " << label.contentsRect().width()
                << " (" << QFontInfo(label.font()).family().toStdString() << ", " << QFontInfo(label.font()).pixelSize()
                << " px)";
        }
    }
}

}  // namespace
