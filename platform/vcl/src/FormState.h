// What the library keeps for a form beyond its properties: its design's bindings,
// whether it is still loading, and what realising it needs.
#pragma once

#include <vcl/Forms.h>
#include <vcl/Published.h>

#include <QMargins>

#include <utility>
#include <vector>

namespace vcl {

struct TFormState {
    const TPublished* Published = nullptr;
    // Each published field with the control the design made for it.
    std::vector<std::pair<const TPublishedField*, TComponent*>> Bindings;
    bool Loading = true;  // no realising until the whole design has been applied
    QMargins Frame;       // the frame's margins as last seen

    static TFormState& Of(TForm& form) { return *form.FState; }

    // Realises the form and its controls again, unless it is still loading.
    static void Changed(TForm& form);
    // Scales and applies everything: font, colours, caption, geometry, tab order.
    static void Realise(TForm& form);
    // Makes the outer size the designed one, or larger where controls would not
    // show whole; again whenever the frame's margins change.
    static void FitOuterSize(TForm& form);
    static void FrameMayHaveChanged(TForm& form);
    // The screen's logical density in dots per inch.
    static int ScreenPixelsPerInch();
};

}  // namespace vcl
