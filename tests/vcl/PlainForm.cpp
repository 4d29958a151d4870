/*
 * Hands TForm a constant table for each class, one without fields and one naming LabelName.
 */
#include "PlainForm.h"

TPlainForm* Plain1 = nullptr;
TPlainForm* Plain2 = nullptr;

namespace {
const TPublished PlainPublished{"TPlainForm", {}, {}};
const TPublished UnboundPublished{"TUnboundForm", {TPublished::Field<&TUnboundForm::LabelName>("LabelName")}, {}};
}  // namespace

TPlainForm::TPlainForm(TComponent* Owner) : TForm(Owner, PlainPublished) {
    SeenInConstructor = Plain1;
    // Throwing here skips ~TPlainForm, so Destroyed is not incremented.
    if (Throw) throw Exception("refused");
}

TUnboundForm::TUnboundForm(TComponent* Owner) : TForm(Owner, UnboundPublished) {}
