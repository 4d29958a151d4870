// Scaling design pixels to the screen.
#pragma once

#include <cstdint>

namespace vcl {

// value * numerator / denominator, rounded half away from zero. denominator > 0.
constexpr int MulDiv(int value, int numerator, int denominator) {
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

}  // namespace vcl
