// Controls on Qt: each is a child widget of its parent's.
#include "Backend.h"
#include "ControlWidget.h"

void vcl::DestroyWidget(TControlWidget* widget) { delete widget; }

void vcl::ParentChanged(TControl& control) {
    QWidget* widget = qt::WidgetOf(control);
    if (!widget) return;
    if (TWinControl* parent = control.Parent()) {
        widget->setParent(qt::WidgetOf(*parent));
        widget->show();  // shows with its parent
    } else if (widget->parentWidget()) {
        widget->hide();
        widget->setParent(nullptr);
    }
}
