#include "Layout.h"

#include "Scaling.h"

#include <vcl/Forms.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace vcl {

TBounds ScaledBounds(const TControl& control, int screenDpi, int designDpi) {
    auto scale = [&](int value) { return MulDiv(value, screenDpi, designDpi); };
    return {scale(control.Left), scale(control.Top), scale(control.Width), scale(control.Height)};
}

namespace {

// The classic frame of Windows at 96 dpi, in all: its two sides, and its top and bottom.
constexpr int kClassicDpi = 96;
constexpr int kClassicFrameWidth = 2 * 4;
constexpr int kClassicFrameHeight = 23 + 4;

}  // namespace

TMargin DesignMargin(const TForm& form, int screenDpi) {
    const int designDpi = form.PixelsPerInch;
    int right = 0, bottom = 0;
    for (int i = 0; i < form.ControlCount(); ++i) {
        const TBounds bounds = ScaledBounds(*form.Controls(i), kClassicDpi, designDpi);
        right = std::max(right, bounds.Left + bounds.Width);
        bottom = std::max(bottom, bounds.Top + bounds.Height);
    }
    const TBounds outer = ScaledBounds(form, kClassicDpi, designDpi);
    auto onScreen = [screenDpi](int room) { return MulDiv(std::max(0, room), screenDpi, kClassicDpi); };
    return {onScreen(outer.Width - kClassicFrameWidth - right), onScreen(outer.Height - kClassicFrameHeight - bottom)};
}

int FontPixels(int height, int screenDpi, int designDpi) {
    // -INT_MIN does not fit an int.
    const int pixels = MulDiv(height == INT_MIN ? INT_MAX : std::abs(height), screenDpi, designDpi);
    return std::max(1, pixels);
}

std::vector<TWinControl*> TabOrderOf(const TWinControl& parent) {
    std::vector<TWinControl*> order;
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(parent.Controls(i))) order.push_back(control);
    std::stable_sort(order.begin(), order.end(), [](TWinControl* a, TWinControl* b) {
        const int left = a->TabOrder, right = b->TabOrder;
        return (left < 0 ? INT_MAX : left) < (right < 0 ? INT_MAX : right);
    });
    return order;
}

}  // namespace vcl
