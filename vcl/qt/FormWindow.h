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
    // control would not show whole.
    void FitOuterSize();

    // The client size that shows every control whole.
    QSize ControlsExtent() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QMargins FrameMargins() const;

    TForm& FForm;
    QMargins FFrame;  // the frame's margins as last seen
};

TFormWindow& WindowOf(const TForm& form);

}  // namespace vcl::qt
