/*
 * Picks the largest font height, from the designed one downwards, at which the captions of a form
 * fit their controls. CaptionToShowWhole decides which controls count, CaptionsToFit pairs each
 * caption with its room in one pass, and EveryCaptionFits then measures that list again for each
 * height tried. All measuring goes through the caller's TCaptionMeasure.
 */
#include "CaptionFit.h"

#include <vcl/StdCtrls.h>

#include <utility>
#include <vector>

namespace vcl {
namespace {

// "&&" shows as "&"; another "&" underlines the character after it and shows as none.
String WithoutKeyMarks(const String& caption) {
    String shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The increment steps onto the character after the "&", which is then copied as it stands:
        // "&Save" gives "Save" and "a&&b" gives "a&b". An "&" that ends the caption is dropped.
        if (caption[i] == '&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return shown;
}

struct TCaptionInRoom {
    const TControl* Control;
    String Caption;
    TExtent Room;
};

// Nothing moves while sizes are tried: the captions and their rooms are taken once.
std::vector<TCaptionInRoom> CaptionsToFit(const TForm& form, const TCaptionMeasure& measure) {
    std::vector<TCaptionInRoom> captions;
    for (int i = 0; i < form.ControlCount(); ++i) {
        const TControl& control = *form.Controls(i);
        std::optional<String> caption = CaptionToShowWhole(control);
        if (caption && !caption->empty()) captions.push_back({&control, std::move(*caption), measure.CaptionRoom(control)});
    }
    return captions;
}

bool EveryCaptionFits(const std::vector<TCaptionInRoom>& captions, int pixels, const TCaptionMeasure& measure) {
    for (const auto& [control, caption, room] : captions) {
        const TExtent text = measure.TextExtent(*control, caption, pixels);
        if (text.Width > room.Width || text.Height > room.Height) return false;
    }
    return true;
}

}  // namespace

std::optional<String> CaptionToShowWhole(const TControl& control) {
    if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
        if (label->AutoSize) return std::nullopt;
        return label->Caption;
    }
    if (const auto* button = dynamic_cast<const TButton*>(&control)) return WithoutKeyMarks(button->Caption);
    return std::nullopt;
}

int FittingFontPixels(const TForm& form, int designed, const TCaptionMeasure& measure) {
    const std::vector<TCaptionInRoom> captions = CaptionsToFit(form, measure);
    if (EveryCaptionFits(captions, designed, measure)) return designed;
    // Multiplied out, the limit of three quarters stays exact in integers: a design of 15 goes
    // down to 12, since 4 * 11 = 44 is below 45.
    for (int pixels = designed - 1; pixels > 0 && 4 * pixels >= 3 * designed; --pixels)
        if (EveryCaptionFits(captions, pixels, measure)) return pixels;
    return designed;
}

}  // namespace vcl
