// Scaling design pixels to the screen.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vcl {

// value * numerator / denominator, rounded half away from zero. denominator > 0.
constexpr int MulDiv(int value, int numerator, int denominator) {
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    const std::int64_t quotient = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    // Saturates rather than wrapping for designs beyond any screen.
    return static_cast<int>(std::clamp<std::int64_t>(quotient, INT32_MIN, INT32_MAX));
}

}  // namespace vcl
