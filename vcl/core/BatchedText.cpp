#include "BatchedText.h"

#include <algorithm>
#include <vector>

namespace vcl {
namespace {

int holds = 0;
// The texts whose FWaiting is set, oldest first; never destroyed, for edits that go in
// static destruction.
std::vector<TBatchedText*>& waiting = *new std::vector<TBatchedText*>;

}  // namespace

TBatchedText::~TBatchedText() {
    if (FWaiting) std::erase(waiting, this);
}

String TBatchedText::Read() {
    if (FStale) {
        FText = ReadWidget();
        FStale = false;
    }
    return FText;
}

void TBatchedText::Write(const String& text) {
    FText = text;
    FStale = false;
    if (holds == 0) {
        WriteNow();
    } else if (!FWaiting) {
        FWaiting = true;
        waiting.push_back(this);
    }
}

void TBatchedText::EventComing() {
    if (FWaiting) WriteNow();
}

void TBatchedText::WidgetChanged() {
    FStale = true;
    if (FWaiting) {
        FWaiting = false;
        std::erase(waiting, this);
    }
}

void TBatchedText::WriteNow() {
    if (FWaiting) {
        FWaiting = false;
        std::erase(waiting, this);
    }
    // May send the widget events of its own, which find nothing waiting.
    WriteWidget(FText);
}

TTextWritesHeld::TTextWritesHeld() { ++holds; }

TTextWritesHeld::~TTextWritesHeld() {
    --holds;
    WriteWaitingTexts();
}

void WriteWaitingTexts() {
    // Each write may run code of the backend's, and through it of ours (notifications,
    // a nested loop): take them one by one.
    while (!waiting.empty()) waiting.front()->WriteNow();
}

}  // namespace vcl
