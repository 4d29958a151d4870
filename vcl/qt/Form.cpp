// Forms on Qt: a top-level QWidget per form, its controls as child widgets.
#include "Backend.h"
#include "ControlWidget.h"
#include "FormFont.h"
#include "FormState.h"
#include "Layout.h"

#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace vcl {
namespace {

int ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

// The top-level window of a form.
class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& form) : FForm(form) {}

    // The designed outer size less the frame as it now is, but never so small that a
    // control would not show whole.
    void FitOuterSize() {
        FFrame = FrameMargins();
        const TBounds outer = ScaledBounds(FForm, ScreenPixelsPerInch(), FForm.PixelsPerInch);
        const QSize designed(outer.Width - FFrame.left() - FFrame.right(), outer.Height - FFrame.top() - FFrame.bottom());
        const QSize client = designed.expandedTo(ControlsExtent());
        if (size() != client) resize(client);
    }

    // The client size that shows every control whole.
    QSize ControlsExtent() const {
        QSize extent;
        for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden())
                extent = extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
        return extent;
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (Application->MainForm() == &FForm) QCoreApplication::quit();
    }

    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WinIdChange:
            // A window manager adds its frame only once the window is mapped.
            if (isWindow() && TFormState::Loaded(FForm) && FrameMargins() != FFrame) FitOuterSize();
            break;
        default:
            break;
        }
        return handled;
    }

private:
    QMargins FrameMargins() const {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }

    TForm& FForm;
    QMargins FFrame;  // the frame's margins as last seen
};

QColor ResolveColor(TColor color) {
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clBtnFace: return palette.color(QPalette::Button);
    case clBtnText: return palette.color(QPalette::ButtonText);
    case clWindow: return palette.color(QPalette::Base);
    case clWindowText: return palette.color(QPalette::WindowText);
    default: break;
    }
    const auto rgb = static_cast<std::uint32_t>(color);  // $00BBGGRR
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                  static_cast<int>(rgb >> 16 & 0xFF));
}

TFormWindow& WindowOf(const TForm& form) { return *WidgetAs<TFormWindow>(form); }

}  // namespace

TControlWidgetPtr MakeFormWindow(TForm& form, const String&) { return MakeWidget<TFormWindow>(form); }

void RealiseForm(TForm& form) {
    TFormWindow& window = WindowOf(form);
    const int screenDpi = ScreenPixelsPerInch();
    const int designDpi = form.PixelsPerInch;

    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, ResolveColor(form.Color));
    const QColor text = ResolveColor(form.Font->Color);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    window.setPalette(palette);

    for (int i = 0; i < form.ControlCount(); ++i) {
        TControl* control = form.Controls(i);
        if (QWidget* widget = WidgetOf(*control)) {
            const TBounds bounds = ScaledBounds(*control, screenDpi, designDpi);
            widget->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
        }
    }
    // The font measures the labels where they now stand; auto-sized ones then take it.
    window.setFont(FormFont(form, screenDpi));
    for (int i = 0; i < form.ControlCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(form.Controls(i)); label && label->AutoSize)
            if (QWidget* widget = WidgetOf(*label)) widget->resize(widget->sizeHint());
    std::vector<QWidget*> tabOrder;
    for (TWinControl* control : TabOrderOf(form))
        if (QWidget* widget = WidgetOf(*control)) tabOrder.push_back(widget);
    for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    if (const QSize size = window.size().expandedTo(window.ControlsExtent()); size != window.size())
        window.resize(size);
}

void PlaceFormWindow(TForm& form) {
    TFormWindow& window = WindowOf(form);
    const TBounds bounds = ScaledBounds(form, ScreenPixelsPerInch(), form.PixelsPerInch);
    window.move(bounds.Left, bounds.Top);
    window.FitOuterSize();
}

void ShowForm(TForm& form) {
    QWidget& window = WindowOf(form);
    if (!window.focusWidget()) {
        // The first in tab order starts with the focus.
        for (QWidget* next = window.nextInFocusChain(); next != &window; next = next->nextInFocusChain()) {
            if (next->isWindow()) break;
            if (next->focusPolicy() & Qt::TabFocus) {
                next->setFocus();
                break;
            }
        }
    }
    window.show();  // the frame's margins, once known, fit the outer size
}

void CloseForm(TForm& form) { WindowOf(form).close(); }

bool FormVisible(const TForm& form) { return WindowOf(form).isVisible(); }

}  // namespace vcl
