// How a design maps onto a screen, the same on every desktop: bounds and font heights
// scaled from the design's density to the screen's, the room it leaves beside its
// controls, and the order of Tab.
#pragma once

#include <vcl/Controls.h>

#include <vector>

namespace vcl {

struct TBounds {
    int Left, Top, Width, Height;
};

// The control's designed bounds at the screen's density (designDpi > 0).
TBounds ScaledBounds(const TControl& control, int screenDpi, int designDpi);

// The room that a form's design leaves right of and below its controls, in the screen's
// pixels: what its outer size has beyond them once the frame it was drawn for is taken
// off. A design keeps no record of that frame; the library takes the classic frame of
// Windows at 96 dpi (4 px on either side and below, 23 px above with the title bar, as
// Wine still draws it), in which a design is seen as drawn, and scales what it leaves
// from there. A window that must grow beyond its designed size to show its controls
// keeps this room beside them. Never less than 0: a design too small for its controls
// leaves none.
struct TMargin {
    int Right, Bottom;
};
TMargin DesignMargin(const TForm& form, int screenDpi);

// A font's height in pixels on the screen: either sign of Height means that many
// pixels at the design's density; at least 1. Height 0 (the desktop's own) is the
// caller's to handle.
int FontPixels(int height, int screenDpi, int designDpi);

// The parent's controls that take the focus, in the order Tab visits them: by
// ascending TabOrder, those without one after, ties in the order they were placed.
std::vector<TWinControl*> TabOrderOf(const TWinControl& parent);

}  // namespace vcl
