// Which label names which control for screen readers, the same on every desktop. A
// screen reader says what a field is by the label that names it; the design says which
// one, as the VCL's own designs do: a label's FocusControl where it is set, else the
// label just left of an edit on the edit's row, as forms are drawn (the caption, then
// its field).
#pragma once

#include <vcl/StdCtrls.h>

#include <vector>

namespace vcl {

struct TLabelFor {
    TLabel* Label;
    TWinControl* Control;
};

// The labels among the parent's controls and what each names: each label names at
// most one control and each control is named by at most one label. A label's
// FocusControl names that control when it stands on the same parent (a label whose
// FocusControl is elsewhere names nothing here); for an edit that none names so, the
// control nearest its left on its row (a vertical middle within the other's top and
// bottom, wholly left of it) names it, if that is a label without a FocusControl.
std::vector<TLabelFor> LabelsFor(const TWinControl& parent);

// The label that names the control among those, or nullptr.
TLabel* LabelOf(const std::vector<TLabelFor>& labels, const TControl& control);

}  // namespace vcl
