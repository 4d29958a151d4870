#include "Labelling.h"

#include <algorithm>

namespace vcl {
namespace {

bool MiddleWithin(const TControl& a, const TControl& b) {
    const int middle = a.Top + a.Height / 2;
    return middle >= b.Top && middle < b.Top + b.Height;
}

bool OnTheRowLeftOf(const TControl& candidate, const TControl& field) {
    return candidate.Left + candidate.Width <= field.Left && (MiddleWithin(candidate, field) || MiddleWithin(field, candidate));
}

// The control nearest the field's left on its row, or nullptr.
TControl* LeftNeighbour(const TWinControl& parent, const TControl& field) {
    TControl* nearest = nullptr;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* candidate = parent.Controls(i);
        if (candidate == &field || !OnTheRowLeftOf(*candidate, field)) continue;
        if (!nearest || candidate->Left + candidate->Width > nearest->Left + nearest->Width) nearest = candidate;
    }
    return nearest;
}

bool Named(const std::vector<TLabelFor>& labels, const TControl& control) { return LabelOf(labels, control) != nullptr; }

}  // namespace

std::vector<TLabelFor> LabelsFor(const TWinControl& parent) {
    std::vector<TLabelFor> labels;
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(parent.Controls(i))) {
            TWinControl* control = label->FocusControl;
            if (control && control->Parent() == &parent && !Named(labels, *control)) labels.push_back({label, control});
        }
    for (int i = 0; i < parent.ControlCount(); ++i) {
        auto* edit = dynamic_cast<TEdit*>(parent.Controls(i));
        if (!edit || Named(labels, *edit)) continue;
        auto* label = dynamic_cast<TLabel*>(LeftNeighbour(parent, *edit));
        const bool free = label && !label->FocusControl &&
                          std::none_of(labels.begin(), labels.end(), [&](const TLabelFor& each) { return each.Label == label; });
        if (free) labels.push_back({label, edit});
    }
    return labels;
}

TLabel* LabelOf(const std::vector<TLabelFor>& labels, const TControl& control) {
    for (const TLabelFor& each : labels)
        if (each.Control == &control) return each.Label;
    return nullptr;
}

}  // namespace vcl
