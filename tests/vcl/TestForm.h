// A small form of the tests' own, designed in forms/TestForm.dfm.
#pragma once

#include <vcl.h>

class TTestForm : public TForm {
public:  // published
    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TEdit* EditEcho = nullptr;
    TButton* ButtonGreet = nullptr;
    TButton* ButtonFail = nullptr;
    void ButtonGreetClick(TObject* Sender);  // "Hello, <name>" into EditEcho
    void ButtonFailClick(TObject* Sender);   // throws

public:
    explicit TTestForm(TComponent* Owner);
    // The same fields and handlers, published for the design of another class name.
    TTestForm(TComponent* Owner, const TPublished& Published);
    static TPublished Table(const char* className);

    int Greetings = 0;
    TObject* LastSender = nullptr;

private:
    TBindPublished FBindPublished{this};
};
