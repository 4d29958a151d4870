// Which captions of a form must show whole, and the size of the form's font at which
// they do: one rule for every desktop, each of which measures text in its own way.
#pragma once

#include <vcl/Forms.h>

#include <optional>

namespace vcl {

struct TExtent {
    int Width, Height;
};

// What the rule asks of a desktop, in the screen's pixels, with the controls placed.
class TCaptionMeasure {
public:
    // The room that a control gives its caption: a label's box, a button's face
    // within its edges.
    virtual TExtent CaptionRoom(const TControl& control) const = 0;
    // What a text takes, its line included, in the form's font at that pixel height as
    // the control shows it (where a style has a say in its font).
    virtual TExtent TextExtent(const TControl& control, const String& text, int pixels) const = 0;

protected:
    ~TCaptionMeasure() = default;
};

// The caption that must show whole, as it shows: a label's that does not size itself
// to it, a button's without the & that marks its key; nothing for other controls.
std::optional<String> CaptionToShowWhole(const TControl& control);

// The pixel height for the form's font, given the design's at this density: that one
// where every caption that must show whole fits there, else the largest below it, down
// to three quarters of it, at which they do. A design whose captions fit at none of
// them keeps its own.
int FittingFontPixels(const TForm& form, int designed, const TCaptionMeasure& measure);

}  // namespace vcl
