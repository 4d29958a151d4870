// The parts of the standard controls that are the same on every desktop.
#include "Dispatch.h"

#include <vcl/StdCtrls.h>

void TLabel::SetAutoSize(const bool& value) {
    FAutoSize = value;
    // Nothing is sent to the widget here; the flag counts when the form next realises itself.
    Changed();
}

void TButton::Click() {
    // OnClick is tested inside the dispatched call, so a button without a handler does nothing,
    // and an exception from one does not reach Click's caller.
    vcl::Dispatch([this] {
        if (OnClick) OnClick(this);
    });
}
