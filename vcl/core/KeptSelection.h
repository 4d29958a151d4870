// Where the user's selection in an edit stands once the program has written the edit's
// text, the same on every desktop. Toolkits drop the selection with every write, so a
// counter that the program writes a thousand times a second could never be selected and
// copied; the backends keep it instead, where the new text still has it.
#pragma once

#include <optional>

namespace vcl {

// A selection of Length > 0 characters from Start, in the widget's own units.
struct TSelection {
    int Start, Length;
    bool operator==(const TSelection&) const = default;
};

// The selection that the text written keeps: a selection of the whole text selects the
// whole new one; another keeps its place, cut short where the new text ends, and is
// gone where none of it remains.
std::optional<TSelection> KeptSelection(TSelection before, int oldLength, int newLength);

}  // namespace vcl
