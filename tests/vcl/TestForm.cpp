/*
 * Ties the names a design uses to the fields and handlers of TTestForm, and gives the handlers
 * effects a test can read back: a counted greeting and a thrown exception. The public constructor
 * passes the table to the second one, which hands it on to TForm.
 */
#include "TestForm.h"

TPublished TTestForm::Table(const char* className) {
    return TPublished(className,
                      {TPublished::Field<&TTestForm::LabelName>("LabelName"),
                       TPublished::Field<&TTestForm::EditName>("EditName"),
                       TPublished::Field<&TTestForm::EditEcho>("EditEcho"),
                       TPublished::Field<&TTestForm::ButtonGreet>("ButtonGreet"),
                       TPublished::Field<&TTestForm::ButtonFail>("ButtonFail")},
                      {TPublished::Handler<&TTestForm::ButtonGreetClick>("ButtonGreetClick"),
                       TPublished::Handler<&TTestForm::ButtonFailClick>("ButtonFailClick")});
}

namespace {
const TPublished TestFormPublished = TTestForm::Table("TTestForm");
}

TTestForm::TTestForm(TComponent* Owner) : TTestForm(Owner, TestFormPublished) {}

// FBindPublished is declared last, so it runs after the fields' nullptr initialisers; declared
// before them, its bindings would be set back to null.
TTestForm::TTestForm(TComponent* Owner, const TPublished& Published) : TForm(Owner, Published) {
    // The body finds the fields bound.
    if (!EditEcho || String(EditEcho->Text) != "") throw Exception("fields not bound in the body");
}

void TTestForm::ButtonGreetClick(TObject* Sender) {
    ++Greetings;
    LastSender = Sender;
    EditEcho->Text = "Hello, " + String(EditName->Text);
}

void TTestForm::ButtonFailClick(TObject*) { throw Exception("no greeting today"); }
