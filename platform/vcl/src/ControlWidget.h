// The widget behind a control. The control owns it; Qt may have deleted it already
// when a parent widget went first, which the guarded pointer notices.
#pragma once

#include <vcl/Controls.h>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>

namespace vcl {

void ensureDesktopApplication();

struct TControlWidget {
    explicit TControlWidget(QWidget* widget) : Widget(widget) {}
    ~TControlWidget() { delete Widget.data(); }
    TControlWidget(const TControlWidget&) = delete;
    TControlWidget& operator=(const TControlWidget&) = delete;

    QPointer<QWidget> Widget;
};

// A new widget of class W for a control, with the desktop application made first
// (Application->Initialize) when the program has not made it yet: Qt allows no
// widget without it.
template <class W, class... Arguments>
std::unique_ptr<TControlWidget> makeWidget(Arguments&&... arguments) {
    ensureDesktopApplication();
    return std::make_unique<TControlWidget>(new W(std::forward<Arguments>(arguments)...));
}

template <class W>
W* widgetAs(const TControl& control) {
    return static_cast<W*>(control.Widget().Widget.data());
}

inline QWidget* widgetOf(const TControl& control) { return control.Widget().Widget.data(); }

}  // namespace vcl
