// Applying a form's design: from its resource to controls with every property set.
#pragma once

#include <vcl/Forms.h>
#include <vcl/Published.h>

namespace vcl {

// Finds the resource named after the published class in capitals, reads it, creates
// each control by class name, applies every property, checks the design against
// the published fields and handlers, keeps the bindings in the form's state and
// connects the handlers. Throws Exception naming whatever is missing or wrong.
void LoadFormDesign(TForm& form, const TPublished& published);

// The resource's name for a form class: its name in capitals.
String FormResourceName(const String& className);

}  // namespace vcl
