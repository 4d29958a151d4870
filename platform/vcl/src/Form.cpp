/*
 * Shows a form as a Qt window, scaling the design's pixels from the form's density to the
 * screen's. The constructor loads the design while Loading is set, which keeps change notices
 * idle, then realises the contents and places the window. After that, property changes arrive
 * through Changed and BoundsChanged, and window events through FrameMayHaveChanged. These paths
 * share FState, whose Frame tells a new frame from an ordinary resize.
 */
#include "ControlWidget.h"
#include "FormLoader.h"
#include "FormState.h"
#include "Scaling.h"

#include <vcl/Forms.h>
#include <vcl/Published.h>
#include <vcl/StdCtrls.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace vcl {
namespace {

// The top-level window of a form.
class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& form) : FForm(form) {}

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
            if (isWindow()) TFormState::FrameMayHaveChanged(FForm);
            break;
        default:
            break;
        }
        return handled;
    }

public:
    // QRect's right() is left + width - 1, but the extra 1 cancels between the two rectangles:
    // outer 100 wide 308 and inner 104 wide 300 give 407 - 403 = 4.
    QMargins frameMargins() const {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }

private:
    TForm& FForm;
};

QColor resolveColor(TColor color) {
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clBtnFace: return palette.color(QPalette::Button);
    case clBtnText: return palette.color(QPalette::ButtonText);
    case clWindow: return palette.color(QPalette::Base);
    case clWindowText: return palette.color(QPalette::WindowText);
    default: break;
    }
    // Red is the lowest byte, so $000080FF gives red 255, green 128, blue 0. The top byte is
    // dropped.
    const auto rgb = static_cast<std::uint32_t>(color);  // $00BBGGRR
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                  static_cast<int>(rgb >> 16 & 0xFF));
}

// An empty name or a zero height keeps the application font's own family or size. Height -13
// designed at 96 becomes 20 pixels at 144 (19.5, rounded up).
QFont resolveFont(const TFont& font, int screenDpi, int designDpi) {
    QFont resolved = QApplication::font();
    const String name = font.Name;
    if (!name.empty()) {
        const QString family = QString::fromStdString(name);
        resolved.setFamilies({QFontDatabase::hasFamily(family)
                                  ? family
                                  : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    }
    if (const int height = font.Height; height != 0) {
        // Either sign means the height in pixels here; -INT_MIN does not fit an int.
        const int pixels = MulDiv(height == INT32_MIN ? INT32_MAX : std::abs(height), screenDpi, designDpi);
        // A small height can scale to 0, which Qt does not take as a pixel size.
        resolved.setPixelSize(std::max(1, pixels));
    }
    const TFontStyles style = font.Style;
    // Each style is set either way, so that none carries over from the application's font.
    resolved.setBold(style.Contains(fsBold));
    resolved.setItalic(style.Contains(fsItalic));
    resolved.setUnderline(style.Contains(fsUnderline));
    resolved.setStrikeOut(style.Contains(fsStrikeOut));
    return resolved;
}

TFormWindow& windowOf(const TForm& form) { return *widgetAs<TFormWindow>(form); }

// The client size that shows every control whole.
QSize controlsExtent(const QWidget& window) {
    // Starts as (-1, -1), so a window without controls asks for no room.
    QSize extent;
    // isHidden() is the child's own state; isVisible() would be false for every child until the
    // window is shown.
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) extent = extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
    return extent;
}

// The designed outer size less the frame as it now is, but never so small that a
// control would not show whole.
void fitOuterSize(TForm& form, TFormState& state) {
    TFormWindow& window = windowOf(form);
    // Recorded before the resize below: the Resize event comes back through FrameMayHaveChanged,
    // which then finds the margins equal and stops.
    state.Frame = window.frameMargins();
    const int screenDpi = TFormState::ScreenPixelsPerInch();
    // resize() takes the size without the frame. Width 300 designed at 96 is 375 at 120; with 4
    // pixels of frame on either side, 367 remain.
    const QSize designed(MulDiv(form.Width, screenDpi, form.PixelsPerInch) - state.Frame.left() - state.Frame.right(),
                         MulDiv(form.Height, screenDpi, form.PixelsPerInch) - state.Frame.top() - state.Frame.bottom());
    const QSize client = designed.expandedTo(controlsExtent(window));
    if (window.size() != client) window.resize(client);
}

}  // namespace

// Comparing margins leaves a user's own resize alone, since that does not alter the frame.
void TFormState::FrameMayHaveChanged(TForm& form) {
    if (form.FState && !form.FState->Loading && windowOf(form).frameMargins() != form.FState->Frame)
        fitOuterSize(form, *form.FState);
}

void TFormState::BoundsChanged(TForm& form) {
    if (form.FState && !form.FState->Loading) PlaceWindow(form);
}

void TFormState::Changed(TForm& form) {
    if (form.FState && !form.FState->Loading) Realise(form);
}

int TFormState::ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

// Works from the controls' properties, not the widgets' current geometry, so realising again does
// not add up rounding errors.
void TFormState::Realise(TForm& form) {
    TFormWindow& window = windowOf(form);
    const int screenDpi = ScreenPixelsPerInch();
    const int designDpi = form.FPixelsPerInch;
    auto scale = [&](int value) { return MulDiv(value, screenDpi, designDpi); };

    // Set before the labels are measured below, as their size hints depend on the font they
    // inherit.
    window.setFont(resolveFont(*form.Font, screenDpi, designDpi));
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, resolveColor(form.FColor));
    const QColor text = resolveColor(form.Font->Color);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    window.setPalette(palette);

    std::vector<TWinControl*> tabOrder;
    for (int i = 0; i < form.ControlCount(); ++i) {
        TControl* control = form.Controls(i);
        QWidget* widget = widgetOf(*control);
        if (!widget) continue;
        widget->setGeometry(scale(control->Left), scale(control->Top), scale(control->Width),
                            scale(control->Height));
        // After setGeometry, which would otherwise put the designed size back over the caption's.
        if (auto* label = dynamic_cast<TLabel*>(control); label && label->AutoSize)
            widget->resize(widget->sizeHint());
        if (auto* winControl = dynamic_cast<TWinControl*>(control)) tabOrder.push_back(winControl);
    }
    // By TabOrder; controls without one after, all ties in the order they were placed.
    std::stable_sort(tabOrder.begin(), tabOrder.end(), [](TWinControl* a, TWinControl* b) {
        // A negative TabOrder counts as the largest int: 2, -1, 0 sorts to 0, 2, -1.
        const int left = a->TabOrder, right = b->TabOrder;
        return (left < 0 ? INT32_MAX : left) < (right < 0 ? INT32_MAX : right);
    });
    // Links neighbours from the front, A to B and then B to C, so that each link extends the chain
    // already made.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(widgetOf(*tabOrder[i - 1]), widgetOf(*tabOrder[i]));

    // Grows only: a window that the user made larger keeps its size.
    if (const QSize size = window.size().expandedTo(controlsExtent(window)); size != window.size())
        window.resize(size);
}

// Needs the controls' geometry in place, because fitOuterSize measures them. For a window, move()
// positions the frame's corner, not the client area's.
void TFormState::PlaceWindow(TForm& form) {
    TFormWindow& window = windowOf(form);
    window.move(MulDiv(form.Left, ScreenPixelsPerInch(), form.FPixelsPerInch),
                MulDiv(form.Top, ScreenPixelsPerInch(), form.FPixelsPerInch));
    fitOuterSize(form, *form.FState);
}

}  // namespace vcl

TForm::TForm(TComponent* AOwner, const TPublished& Published)
    : TWinControl(AOwner, vcl::makeWidget<vcl::TFormWindow>(*this)),
      Font(new TFont(this)),
      FState(std::make_unique<vcl::TFormState>()) {
    // Only the address is kept, so the object must outlive every use through FState.
    FState->Published = &Published;
    try {
        vcl::LoadFormDesign(*this, Published);
    } catch (...) {
        // The destructor will not run: the controls go here, while the window exists.
        DestroyComponents();
        delete Font;
        throw;
    }
    // Cleared before the first realising, so that frame changes from here on are acted on. Realise
    // comes before PlaceWindow, which needs the controls' extent.
    FState->Loading = false;
    vcl::TFormState::Realise(*this);
    vcl::TFormState::PlaceWindow(*this);
}

TForm::~TForm() {
    // Otherwise Application would keep a pointer to a destroyed form.
    if (Application->FMainForm == this) Application->FMainForm = nullptr;
    // The controls go first, while the window they sit on still exists.
    DestroyComponents();
    delete Font;
}

void TForm::Show() {
    QWidget& window = vcl::windowOf(*this);
    // A window that already has a focus widget, as when shown again, keeps it.
    if (!window.focusWidget()) {
        // The first in tab order starts with the focus.
        for (QWidget* next = window.nextInFocusChain(); next != &window; next = next->nextInFocusChain()) {
            // The focus chain is a ring; the walk ends back at this window or on meeting another
            // one.
            if (next->isWindow()) break;
            if (next->focusPolicy() & Qt::TabFocus) {
                // The window is not shown yet: Qt remembers the choice and gives the focus once
                // the window is active.
                next->setFocus();
                break;
            }
        }
    }
    window.show();  // the frame's margins, once known, fit the outer size
}

// Goes through closeEvent, so closing the main form this way also quits the application.
void TForm::Close() { vcl::windowOf(*this).close(); }

bool TForm::Visible() const { return vcl::windowOf(*this).isVisible(); }

String TForm::GetCaption() const { return vcl::windowOf(*this).windowTitle().toStdString(); }

// The window title is the caption's only store here, and GetCaption reads it back; both
// conversions are UTF-8.
void TForm::SetCaption(const String& value) {
    vcl::windowOf(*this).setWindowTitle(QString::fromStdString(value));
}

void TForm::SetColor(const TColor& value) {
    FColor = value;
    Changed();
}

void TForm::SetPixelsPerInch(const int& value) {
    // The value is a divisor in MulDiv. Checking before storing leaves the old density in place on
    // failure.
    if (value <= 0) throw Exception("PixelsPerInch must be positive, not " + IntToStr(value));
    FPixelsPerInch = value;
    Changed();
}

void TFont::Changed() { FOwner->Changed(); }

// Reads FState untested, so the form must already have its state and its bindings.
TBindPublished::TBindPublished(TForm* form) {
    for (const auto& [field, component] : form->FState->Bindings) field->Bind(form, component);
}
