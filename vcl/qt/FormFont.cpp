#include "FormFont.h"
#include "CaptionFit.h"
#include "ControlWidget.h"
#include "Layout.h"

#include <vcl/StdCtrls.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace vcl::qt {
namespace {

struct TFreeFace {
    const char* Family;
    const char* File;
};

// Free copies of faces that designs name and that Linux desktops lack. Fontconfig
// does not look where Wine keeps its fonts, so the application adds them itself.
constexpr TFreeFace kFreeFaces[] = {
    {"MS Sans Serif", "/usr/share/wine/fonts/ms_sans_serif.ttf"},  // Debian's fonts-wine
};

bool HaveFace(const QString& family) {
    if (QFontDatabase::hasFamily(family)) return true;
    for (const TFreeFace& face : kFreeFaces)
        if (family.compare(QLatin1String(face.Family), Qt::CaseInsensitive) == 0) {
            const QString file = QString::fromLatin1(face.File);
            return QFile::exists(file) && QFontDatabase::addApplicationFont(file) >= 0 &&
                   QFontDatabase::hasFamily(family);
        }
    return false;
}

// A caption's width is its advance and any ink before its start; its height a line's.
class TQtCaptionMeasure final : public TCaptionMeasure {
public:
    // The font at the design's height, and the one to take at any other.
    TQtCaptionMeasure(const QFont& designed, const QFont& smaller)
        : FDesigned(designed),
          FSmaller(smaller),
          FDesignedPixels(designed.pixelSize() > 0 ? designed.pixelSize() : QFontInfo(designed).pixelSize()) {}

    TExtent CaptionRoom(const TControl& control) const override {
        const QWidget* widget = WidgetOf(control);
        if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            return {contents.width(), contents.height()};
        }
        const QRect room = widget ? widget->contentsRect() : QRect();
        return {room.width(), room.height()};
    }

    TExtent TextExtent(const String& text, int pixels) const override {
        const QFontMetrics metrics(FontAt(pixels));
        const QString caption = QString::fromStdString(text);
        const int inkBefore = std::max(0, -metrics.boundingRect(caption).left());
        return {metrics.horizontalAdvance(caption) + inkBefore, metrics.height()};
    }

    QFont FontAt(int pixels) const {
        if (pixels == FDesignedPixels) return FDesigned;
        QFont font = FSmaller;
        font.setPixelSize(pixels);
        return font;
    }

    int DesignedPixels() const { return FDesignedPixels; }

private:
    QFont FDesigned, FSmaller;
    int FDesignedPixels;  // matched once: every caption at every size asks for it
};

// A bitmap face holds glyphs of device pixels, at the sizes it has; where Qt scales
// the screen's pixels they come out that much smaller, spaced as if they were not.
bool FaceServes(const QString& family) {
    if (QFontDatabase::isSmoothlyScalable(family)) return true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return !screen || screen->devicePixelRatio() == 1.0;
}

}  // namespace

QFont FormFont(const TForm& form, int screenDpi) {
    const TFont& design = *form.Font;
    QFont face = QApplication::font();
    if (const int height = design.Height; height != 0) face.setPixelSize(FontPixels(height, screenDpi, form.PixelsPerInch));
    const TFontStyles style = design.Style;
    face.setBold(style.Contains(fsBold));
    face.setItalic(style.Contains(fsItalic));
    face.setUnderline(style.Contains(fsUnderline));
    face.setStrikeOut(style.Contains(fsStrikeOut));
    const QString standIn = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (const QString family = QString::fromStdString(design.Name); !family.isEmpty())
        face.setFamilies({HaveFace(family) && FaceServes(family) ? family : standIn});
    // A face that does not scale has only the sizes it has: smaller, the general one.
    QFont smaller = face;
    if (!QFontDatabase::isSmoothlyScalable(QFontInfo(face).family())) smaller.setFamilies({standIn});
    const TQtCaptionMeasure measure(face, smaller);
    return measure.FontAt(FittingFontPixels(form, measure.DesignedPixels(), measure));
}

}  // namespace vcl::qt
