// How a design maps onto a screen, the same on every desktop: bounds and font heights
// scaled from the design's density to the screen's, and the order of Tab.
#pragma once

#include <vcl/Controls.h>

#include <vector>

namespace vcl {

struct TBounds {
    int Left, Top, Width, Height;
};

// The control's designed bounds at the screen's density (designDpi > 0).
TBounds ScaledBounds(const TControl& control, int screenDpi, int designDpi);

// A font's height in pixels on the screen: either sign of Height means that many
// pixels at the design's density; at least 1. Height 0 (the desktop's own) is the
// caller's to handle.
int FontPixels(int height, int screenDpi, int designDpi);

// The parent's controls that take the focus, in the order Tab visits them: by
// ascending TabOrder, those without one after, ties in the order they were placed.
std::vector<TWinControl*> TabOrderOf(const TWinControl& parent);

}  // namespace vcl
