// The top-level window of a form on Qt: a QWidget whose client area holds the form's
// controls, which keeps the design's outer size once the window manager has framed it,
// and tells the core when it is closed.
#pragma once

#include <vcl/Forms.h>

#include <QMargins>
#include <QSize>
#include <QWidget>

namespace vcl::qt {

class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& form) : FForm(form) {}

    // The designed outer size less the frame as it now is, but never so small that a
    // control would not show whole with the design's margin beside it. The window
    // fits itself again whenever its frame changes, but only while it keeps the size
    // that the fit gave it: a size or state that the user or the window manager chose
    // (maximised, full screen, minimised, or resized by hand) is theirs.
    void FitOuterSize();

    // Grows the client area where a control would not show whole with the design's
    // margin beside it, whatever the size; one at its fitted size stays fitted.
    void GrowToShowControls();

    // The client size that shows every control whole, with the design's margin right
    // of and below them.
    QSize ControlsExtent() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QMargins FrameMargins() const;
    bool KeepsFittedSize() const;
    void ResizeFitted(const QSize& client);

    TForm& FForm;
    QMargins FFrame;  // the frame's margins when the window was last fitted
    QSize FFitted;    // the client size it was last fitted to
};

TFormWindow& WindowOf(const TForm& form);

}  // namespace vcl::qt
