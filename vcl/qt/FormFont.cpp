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
#include <map>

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

// Whether the font's face draws characters of the font's pixel height. A scalable face
// draws any. A face of bitmaps draws the heights it holds, in the device's pixels: where
// Qt scales the screen's pixels, its glyphs would come out that much smaller, spaced as
// if they were not; and Qt knows of a face added from a file only the first height the
// file holds, whatever fontconfig says of it, so Qt itself is asked.
bool FaceDraws(const QFont& font) {
    const QFontInfo drawn(font);
    if (QFontDatabase::isSmoothlyScalable(drawn.family(), drawn.styleName())) return true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->devicePixelRatio() != 1.0) return false;
    return drawn.pixelSize() == font.pixelSize();
}

// Gives the widget the font. A style sheet keeps the font that a widget had when it
// first styled it, and puts its own over that one whenever it styles the widget again
// (a sheet set or changed): Qt keeps it in the widget's property
// "_q_styleSheetWidgetFont", which setFont leaves as it was. So where a sheet has styled
// the widget, the font given becomes that one too, and the sheet has its say at once.
void GiveFont(QWidget& widget, const QFont& font) {
    static constexpr char kStyleSheetsFont[] = "_q_styleSheetWidgetFont";
    widget.setFont(font);
    if (widget.property(kStyleSheetsFont).isValid()) {
        widget.setProperty(kStyleSheetsFont, font);
        widget.style()->polish(&widget);
    }
}

// What the style imposes on the widget's font: the properties of the font it shows in
// that differ from the one it was given, as a font that resolves any other over them.
QFont Imposed(const QWidget& widget, const QFont& given) {
    const QFont shown = widget.font();
    uint properties = 0;
    if (shown.families() != given.families() || shown.family() != given.family())
        properties |= QFont::FamilyResolved | QFont::FamiliesResolved;
    if (shown.pixelSize() != given.pixelSize() || shown.pointSizeF() != given.pointSizeF())
        properties |= QFont::SizeResolved;
    if (shown.weight() != given.weight()) properties |= QFont::WeightResolved;
    if (shown.style() != given.style()) properties |= QFont::StyleResolved;
    QFont imposed = shown;
    imposed.setResolveMask(properties);
    return imposed;
}

// A caption's width is its advance and any ink before its start; its height a line's;
// both in the font its control shows at the size tried.
class TQtCaptionMeasure final : public TCaptionMeasure {
public:
    // The font at the design's height, whose face is the design's where the desktop has
    // it, and the face that stands in where it cannot draw a size.
    TQtCaptionMeasure(const QFont& designed, const QString& standIn)
        : FDesigned(designed),
          FStandIn(standIn),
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

    TExtent TextExtent(const TControl& control, const String& text, int pixels) const override {
        const auto imposed = FImposed.find(&control);
        const QFont font = imposed == FImposed.end() ? FontAt(pixels) : imposed->second.resolve(FontAt(pixels));
        const QFontMetrics metrics(font);
        const QString caption = QString::fromStdString(text);
        const int inkBefore = std::max(0, -metrics.boundingRect(caption).left());
        return {metrics.horizontalAdvance(caption) + inkBefore, metrics.height()};
    }

    // The design's face at that size where it draws it, else the stand-in.
    QFont FontAt(int pixels) const {
        const auto [at, made] = FFonts.try_emplace(pixels, FDesigned);
        if (made) {
            at->second.setPixelSize(pixels);
            if (!FaceDraws(at->second)) at->second.setFamilies({FStandIn});
        }
        return at->second;
    }

    int DesignedPixels() const { return FDesignedPixels; }

    // What the style imposes on the control's font, seen once it shows the font given.
    void NoteImposed(const TControl& control, const QWidget& widget, const QFont& given) {
        FImposed.insert_or_assign(&control, Imposed(widget, given));
    }

private:
    QFont FDesigned;
    QString FStandIn;
    int FDesignedPixels;  // matched once
    // Each size matched once (FaceDraws asks the font database): every caption asks for it.
    mutable std::map<int, QFont> FFonts;
    std::map<const TControl*, QFont> FImposed;
};

}  // namespace

void ApplyFormFont(TForm& form, int screenDpi) {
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
        face.setFamilies({HaveFace(family) ? family : standIn});
    TQtCaptionMeasure measure(face, standIn);

    // Each control shows the design's size first, polished, so that what its style
    // imposes shows; then all show the size that fits.
    QWidget& window = *WidgetOf(form);
    const QFont designed = measure.FontAt(measure.DesignedPixels());
    window.setFont(designed);
    for (int i = 0; i < form.ControlCount(); ++i)
        if (QWidget* widget = WidgetOf(*form.Controls(i))) GiveFont(*widget, designed);
    window.ensurePolished();
    for (int i = 0; i < form.ControlCount(); ++i)
        if (const QWidget* widget = WidgetOf(*form.Controls(i))) measure.NoteImposed(*form.Controls(i), *widget, designed);

    const QFont fitted = measure.FontAt(FittingFontPixels(form, measure.DesignedPixels(), measure));
    if (fitted != designed) {
        window.setFont(fitted);
        for (int i = 0; i < form.ControlCount(); ++i)
            if (QWidget* widget = WidgetOf(*form.Controls(i))) GiveFont(*widget, fitted);
    }
}

}  // namespace vcl::qt
