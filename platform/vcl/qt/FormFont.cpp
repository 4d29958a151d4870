#include "FormFont.h"
#include "ControlWidget.h"
#include "Layout.h"

#include <vcl/StdCtrls.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace vcl {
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

// The caption shows whole when its advance, and any ink before its start, fit the
// label's width, and a line fits its height.
bool CaptionFits(const QLabel& label, const QFontMetrics& metrics) {
    const QString caption = label.text();
    if (caption.isEmpty()) return true;
    const QRect box = label.contentsRect();
    const int inkBefore = std::max(0, -metrics.boundingRect(caption).left());
    return metrics.horizontalAdvance(caption) + inkBefore <= box.width() && metrics.height() <= box.height();
}

bool EveryCaptionFits(const TForm& form, const QFont& font) {
    const QFontMetrics metrics(font);
    for (int i = 0; i < form.ControlCount(); ++i)
        if (const auto* label = dynamic_cast<const TLabel*>(form.Controls(i)); label && !label->AutoSize)
            if (const QLabel* widget = WidgetAs<QLabel>(*label); widget && !CaptionFits(*widget, metrics))
                return false;
    return true;
}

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
    if (EveryCaptionFits(form, face)) return face;

    QFont smaller = face;
    if (!QFontDatabase::isSmoothlyScalable(QFontInfo(face).family())) smaller.setFamilies({standIn});
    const int designed = face.pixelSize() > 0 ? face.pixelSize() : QFontInfo(face).pixelSize();
    for (int pixels = designed - 1; pixels > 0 && 4 * pixels >= 3 * designed; --pixels) {
        smaller.setPixelSize(pixels);
        if (EveryCaptionFits(form, smaller)) return smaller;
    }
    return face;
}

}  // namespace vcl
