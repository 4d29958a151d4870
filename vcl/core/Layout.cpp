#include "Layout.h"

#include "Scaling.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace vcl {

TBounds ScaledBounds(const TControl& control, int screenDpi, int designDpi) {
    auto scale = [&](int value) { return MulDiv(value, screenDpi, designDpi); };
    return {scale(control.Left), scale(control.Top), scale(control.Width), scale(control.Height)};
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
