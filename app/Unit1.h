// The window: a counter that rises by one on every tick of the timer, the delay and
// resolution fields, and the Enable and Disable buttons. Its design is Unit1.dfm.
#pragma once

#include <MMTimer.h>
#include <vcl.h>

#include <memory>

class TForm1 : public TForm {
public:  // published: the design binds these by name
    TEdit* EditCounter = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* EditInterval = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* EditResolution = nullptr;
    TLabel* Label3 = nullptr;
    void Button1Click(TObject* Sender);  // Enable
    void Button2Click(TObject* Sender);  // Disable

public:
    explicit TForm1(TComponent* Owner);
    ~TForm1() override;

private:
    void TimerTick();         // on the timer service's thread
    void IncrementCounter();  // on the window's thread, once per tick

    std::unique_ptr<TMMTimer> FTimer;

    friend struct TForm1Inspector;  // tests read the timer's state through it
    TBindPublished FBindPublished{this};  // the last member: it fills the fields above
};

extern TForm1* Form1;
