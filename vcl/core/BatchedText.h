// A text that the library keeps beside its widget's and writes to the widget at most
// once a batch of the hand-over: an edit's Text.
//
// A timer ticking every millisecond writes the window's counter a thousand times a
// second, in the hand-over's batches of one a frame, and every write that reaches a
// widget costs far more than the call that made it: on Qt a pair of accessibility
// events (the text removed, the text inserted) for every screen reader on the bus,
// under Wine several round trips to the wine server (the text, the repaint, the
// notifications). So while a batch runs, writes wait in the library's copy, and the
// end of the batch writes each text's last value once; reads in between return the
// copy, which is what was last written. Outside a batch every write goes straight to
// the widget.
//
// The copy never hides the widget's own text: the backend says when an event of the
// desktop is about to reach the widget (a paint, a keystroke, another program asking
// for the text), and a text that waits is written first; and it says when the widget's
// text may have changed (the user's typing, a paste, another program's write), after
// which the next read takes the text from the widget, so that a stale copy never
// overwrites what the user did.
//
// Window's thread only.
#pragma once

#include <vcl/System.h>

namespace vcl {

class TBatchedText {
public:
    TBatchedText(const TBatchedText&) = delete;
    TBatchedText& operator=(const TBatchedText&) = delete;

    // What was last written, or what the widget holds where it may hold something else.
    String Read();
    // At once, or at the end of the batch that runs.
    void Write(const String& text);

    // The backend: an event of the desktop is about to reach the widget. A text that
    // waits is written now.
    void EventComing();
    // The backend: the widget's text may have changed. The next read asks the widget,
    // and a text that still waits is dropped: what changed the widget came after it.
    void WidgetChanged();

protected:
    TBatchedText() = default;
    virtual ~TBatchedText();  // nothing waits for a text that is gone

    virtual String ReadWidget() const = 0;
    virtual void WriteWidget(const String& text) = 0;

private:
    friend void WriteWaitingTexts();
    void WriteNow();

    String FText;          // the copy, when not FStale
    bool FStale = true;    // the widget may hold other text than the copy
    bool FWaiting = false;  // the copy is yet to be written to the widget
};

// While one lives, writes wait; the end of each, nested or not, writes what waits. The
// hand-over makes one for each batch it delivers.
class TTextWritesHeld {
public:
    TTextWritesHeld();
    ~TTextWritesHeld();
    TTextWritesHeld(const TTextWritesHeld&) = delete;
    TTextWritesHeld& operator=(const TTextWritesHeld&) = delete;
};

// Writes every text that waits, now: the window's thread is about to wait for events
// (a box's loop inside a batch, say), and whoever looks at the widgets meanwhile sees
// what the program wrote.
void WriteWaitingTexts();

}  // namespace vcl
