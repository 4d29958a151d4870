// Forms on Qt: a top-level QWidget per form (FormWindow.h), its controls as child
// widgets.
#include "Accessible.h"
#include "Backend.h"
#include "ControlWidget.h"
#include "Desktop.h"
#include "FormFont.h"
#include "FormState.h"
#include "FormWindow.h"
#include "Labelling.h"
#include "Layout.h"

#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace vcl {
namespace qt {
namespace {

// The form's fonts are the library's to set: a change of them while it realises the
// form is its own.
constexpr char kRealising[] = "vcl.realising";

struct TRealising {
    explicit TRealising(QWidget& window) : FWindow(window) { FWindow.setProperty(kRealising, true); }
    ~TRealising() { FWindow.setProperty(kRealising, false); }
    TRealising(const TRealising&) = delete;
    TRealising& operator=(const TRealising&) = delete;
    QWidget& FWindow;
};

// A style sheet, a style or the application's font that changes while the form shows
// changes what its captions take: the form is realised again, once the change has
// reached every widget (Qt tells each in turn).
class TRealiseOnStyleChanges final : public QObject {
public:
    TRealiseOnStyleChanges(TForm& form, QWidget& window) : QObject(&window), FForm(form) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* window, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool fontChanged = type == QEvent::FontChange && !window->property(kRealising).toBool();
        if ((fontChanged || type == QEvent::StyleChange || type == QEvent::ApplicationFontChange) && !FPending) {
            FPending = true;
            QTimer::singleShot(0, this, [this] {
                FPending = false;
                TFormState::Changed(FForm);  // as any change that shows: not while the design loads
            });
        }
        return false;
    }

private:
    TForm& FForm;
    bool FPending = false;
};

void RealiseOnStyleChanges(TForm& form, QWidget& window) { new TRealiseOnStyleChanges(form, window); }

}  // namespace
}  // namespace qt

TControlWidgetPtr MakeFormWindow(TForm& form, const String&) {
    TControlWidgetPtr widget = qt::MakeWidget<qt::TFormWindow>(form);
    qt::RealiseOnStyleChanges(form, *widget->Widget);
    return widget;
}

void RealiseForm(TForm& form) {
    qt::TFormWindow& window = qt::WindowOf(form);
    const int screenDpi = qt::ScreenPixelsPerInch();
    const int designDpi = form.PixelsPerInch;

    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, qt::ColorOf(form.Color));
    const QColor text = qt::ColorOf(form.Font->Color);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    window.setPalette(palette);

    for (int i = 0; i < form.ControlCount(); ++i) {
        TControl* control = form.Controls(i);
        if (QWidget* widget = qt::WidgetOf(*control)) {
            const TBounds bounds = ScaledBounds(*control, screenDpi, designDpi);
            widget->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
        }
    }
    // The font measures the labels where they now stand; auto-sized ones then take it.
    {
        const qt::TRealising realising(window);
        qt::ApplyFormFont(form, screenDpi);
    }
    for (int i = 0; i < form.ControlCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(form.Controls(i)); label && label->AutoSize)
            if (QWidget* widget = qt::WidgetOf(*label)) widget->resize(widget->sizeHint());
    std::vector<QWidget*> tabOrder;
    for (TWinControl* control : TabOrderOf(form))
        if (QWidget* widget = qt::WidgetOf(*control)) tabOrder.push_back(widget);
    for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    const std::vector<TLabelFor> labels = LabelsFor(form);
    for (int i = 0; i < form.ControlCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(form.Controls(i)))
            if (QWidget* widget = qt::WidgetOf(*control)) {
                const TLabel* label = LabelOf(labels, *control);
                qt::NameByLabel(*widget, label ? qt::WidgetAs<QLabel>(*label) : nullptr);
            }

    window.GrowToShowControls();
}

void PlaceFormWindow(TForm& form) {
    qt::TFormWindow& window = qt::WindowOf(form);
    const TBounds bounds = ScaledBounds(form, qt::ScreenPixelsPerInch(), form.PixelsPerInch);
    window.move(bounds.Left, bounds.Top);
    window.FitOuterSize();
}

void ShowForm(TForm& form) {
    QWidget& window = qt::WindowOf(form);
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

void CloseForm(TForm& form) { qt::WindowOf(form).close(); }

bool FormVisible(const TForm& form) { return qt::WindowOf(form).isVisible(); }

}  // namespace vcl
