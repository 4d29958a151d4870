// The widget behind a control on Qt. The control owns it; Qt may have deleted it
// already when a parent widget went first, which the guarded pointer notices.
#pragma once

#include <vcl/Controls.h>

#include <QPointer>
#include <QWidget>

#include <utility>

namespace vcl {

struct TControlWidget {
    explicit TControlWidget(QWidget* widget) : Widget(widget) {}
    ~TControlWidget() { delete Widget.data(); }
    TControlWidget(const TControlWidget&) = delete;
    TControlWidget& operator=(const TControlWidget&) = delete;

    QPointer<QWidget> Widget;
};

}  // namespace vcl

namespace vcl::qt {

// A new widget of class W for a control.
template <class W, class... Arguments>
TControlWidgetPtr MakeWidget(Arguments&&... arguments) {
    return TControlWidgetPtr(new TControlWidget(new W(std::forward<Arguments>(arguments)...)));
}

template <class W>
W* WidgetAs(const TControl& control) {
    return static_cast<W*>(control.Widget().Widget.data());
}

inline QWidget* WidgetOf(const TControl& control) { return control.Widget().Widget.data(); }

}  // namespace vcl::qt
