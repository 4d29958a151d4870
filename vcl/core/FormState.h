// What the library keeps for a form beyond its properties: the table it publishes,
// its design's bindings, and whether it is still loading.
#pragma once

#include <vcl/Forms.h>
#include <vcl/Published.h>

#include <utility>
#include <vector>

namespace vcl {

struct TFormState {
    const TPublished* Published = nullptr;
    // Each published field with the control the design made for it.
    std::vector<std::pair<const TPublishedField*, TComponent*>> Bindings;
    bool Loading = true;  // no realising until the whole design has been applied

    static TFormState& Of(TForm& form) { return *form.FState; }
    // True once the whole design has been applied: from then on changes realise it.
    static bool Loaded(const TForm& form) { return form.FState && !form.FState->Loading; }

    // Something that shows has changed: the backend realises the form again (not its
    // window's place and size, which the user may have changed), unless it is loading.
    static void Changed(TForm& form);
    // The form's own bounds changed: its window is placed and sized again.
    static void BoundsChanged(TForm& form);
};

}  // namespace vcl
