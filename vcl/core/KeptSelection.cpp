#include "KeptSelection.h"

#include <algorithm>

namespace vcl {

std::optional<TSelection> KeptSelection(TSelection before, int oldLength, int newLength) {
    if (before.Length <= 0) return std::nullopt;
    if (before.Start == 0 && before.Length >= oldLength) return newLength > 0 ? std::optional<TSelection>({0, newLength}) : std::nullopt;
    const int end = std::min(before.Start + before.Length, newLength);
    if (end <= before.Start) return std::nullopt;
    return TSelection{before.Start, end - before.Start};
}

}  // namespace vcl
