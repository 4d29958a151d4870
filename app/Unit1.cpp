#include "Unit1.h"

#include <cstdint>

TForm1* Form1 = nullptr;

namespace {

const TPublished Unit1Published{
    "TForm1",
    {TPublished::Field<&TForm1::EditCounter>("EditCounter"),
     TPublished::Field<&TForm1::Button1>("Button1"),
     TPublished::Field<&TForm1::Button2>("Button2"),
     TPublished::Field<&TForm1::Label1>("Label1"),
     TPublished::Field<&TForm1::EditInterval>("EditInterval"),
     TPublished::Field<&TForm1::Label2>("Label2"),
     TPublished::Field<&TForm1::EditResolution>("EditResolution"),
     TPublished::Field<&TForm1::Label3>("Label3")},
    {TPublished::Handler<&TForm1::Button1Click>("Button1Click"),
     TPublished::Handler<&TForm1::Button2Click>("Button2Click")}};

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner, Unit1Published) {
    FTimer = std::make_unique<TMMTimer>();
    FTimer->FOnTimer = TClosure<>::Bind<&TForm1::TimerTick>(this);
}

TForm1::~TForm1() {
    FTimer->SetEnabled(false);
    // No tick comes any more; increments still waiting must not reach the controls,
    // not even from a box that ending the period may show.
    TThread::RemoveQueuedEvents(this);
    FTimer.reset();
}

void TForm1::Button1Click(TObject*) {
    FTimer->SetResolution(static_cast<UINT>(StrToIntDef(EditResolution->Text, 5)));
    FTimer->FInterval = static_cast<UINT>(StrToIntDef(EditInterval->Text, 1));
    FTimer->SetEnabled(true);
}

void TForm1::Button2Click(TObject*) {
    FTimer->SetEnabled(false);
}

void TForm1::TimerTick() {
    TThread::Queue<&TForm1::IncrementCounter>(this);
}

void TForm1::IncrementCounter() {
    const int value = StrToIntDef(EditCounter->Text, 0);
    // In unsigned arithmetic, where it is defined, 2147483647 + 1 wraps to -2147483648.
    EditCounter->Text = IntToStr(static_cast<int>(static_cast<std::uint32_t>(value) + 1u));
}
