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

    // Realises the form's contents again (not its window's place and size, which the
    // user may have changed), unless it is still loading.
    static void Changed(TForm& form);
    // Places and sizes the window again after its own bounds changed.
    static void BoundsChanged(TForm& form);
    // Scales and applies font, colours and caption, the controls' geometry and the
    // tab order; grows the window where a control would not show whole.
    static void Realise(TForm& form);
    // Places the window and makes its outer size the designed one, or larger where
    // controls would not show whole.
    static void PlaceWindow(TForm& form);
    // Fits the size again when the frame's margins have changed (a window manager
    // adds its frame only once the window is mapped).
    static void FrameMayHaveChanged(TForm& form);
    // The screen's logical density in dots per inch.
    static int ScreenPixelsPerInch();
};

}  // namespace vcl
