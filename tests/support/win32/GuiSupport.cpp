// tests/support/GuiSupport.h on Win32: the real boxes watched and dismissed as they
// show, what shows read off the windows, and input as messages the way the system
// gives them.
#include "BoxWatcher.h"
#include "Win32Support.h"

#include <oleacc.h>

#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

namespace test {
namespace {

// A RECT's right and bottom lie just outside it, so plain differences give the size: 10, 20, 110,
// 70 becomes left 10, top 20, width 100, height 50.
Rect rect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// A COLORREF keeps red in its lowest byte; this turns it into 0xRRGGBB, the order the Qt side uses
// as well. Pure red 0x0000FF becomes 0xFF0000.
Colour colour(COLORREF c) { return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

LONG_PTR styleOf(const TControl* control) { return GetWindowLongPtrW(handle(control), GWL_STYLE); }

// Told by the missing WS_CHILD, so it holds for a top-level window whatever its class.
bool isForm(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0; }

// A form's controls are its child windows, each given the form's font.
HFONT shownFont(HWND window) {
    if (!isForm(window)) return fontGiven(window);
    HFONT font = nullptr;
    // Goes through the direct children in z-order. A form without children, or with children in
    // different fonts, gives nullptr, which fontOf turns into an empty Font.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (font && fontGiven(child) != font) return nullptr;  // no one font
        font = fontGiven(child);
    }
    return font;
}

// A memory device context of one pixel, for what a window paints or chooses to paint with.
template <class Use>
auto withPixel(Use use) {
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen, not the new memory context: that one starts with a monochrome
    // bitmap, and a bitmap compatible with it would lose the colours.
    const HBITMAP pixel = CreateCompatibleBitmap(screen, 1, 1);
    const HGDIOBJ previous = SelectObject(dc, pixel);
    // The result is taken before the context is torn down, so it must be a plain value that does
    // not refer to the context.
    const auto result = use(dc);
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a context.
    SelectObject(dc, previous);
    DeleteObject(pixel);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return result;
}

// Actions waiting for their timers, by timer identifier. inEventLoop adds them and
// runPendingAction removes them.
std::map<UINT_PTR, std::function<void()>>& pendingActions() {
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

void CALLBACK runPendingAction(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer set with SetTimer repeats until it is killed, and the action is to run once.
    KillTimer(nullptr, timer);
    const auto found = pendingActions().find(timer);
    if (found == pendingActions().end()) return;
    // Moved out and erased before it runs, so the action may itself call inEventLoop or run a
    // message loop: the map can change then without touching the function being executed.
    const std::function<void()> action = std::move(found->second);
    pendingActions().erase(found);
    action();
}

}  // namespace

// Lower case because class names are registered in mixed case, such as "Static" or "Edit", and
// Windows compares them without regard to case. If the name cannot be read, the buffer's zeros
// give an empty string.
std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    std::wstring lower(name);
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

// Maps both corners from the screen to the parent's client area in one call. Without a parent the
// target is the screen again, and the bounds stay in screen coordinates.
RECT boundsInParent(HWND window) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// Measures the string as one line, an & counted as a character like the others. The extent starts
// at zero, so a failed measurement gives 0 x 0.
SIZE textExtent(HWND window, HFONT font, const std::wstring& text) {
    return withFontIn(window, font, [&](HDC dc) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        return extent;
    });
}

// Asks the device context rather than the LOGFONT, so the answer is the face that the font mapper
// chose, which may differ from the one requested.
std::wstring faceName(HWND window, HFONT font) {
    return withFontIn(window, font, [](HDC dc) {
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        return std::wstring(face);
    });
}

// The watcher starts once for the process, so repeated calls, one from each test's SetUp, change
// nothing.
void recordBoxes() { watchBoxes(); }

::testing::AssertionResult belongsTo(const Box& box, const TForm* form) {
    // A null form stands for a box without an owner window.
    const HWND owner = form ? handle(form) : nullptr;
    if (box.owner == owner) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the box \"" << box.text << "\" belongs to window " << box.owner
                                         << ", not to " << owner;
}

void processMessages() { vcl::win32::ProcessMessages(); }

// A thread timer: the loop that dispatches its message runs it.
void inEventLoop(std::function<void()> action) {
    // With no window given, the system picks a new identifier, so several waiting actions do not
    // collide in the map.
    const UINT_PTR timer = SetTimer(nullptr, 0, 0, &runPendingAction);
    if (timer == 0) {
        ADD_FAILURE() << "SetTimer failed: " << GetLastError();
        return;
    }
    // Stored only now because the identifier comes from SetTimer. The callback cannot come
    // earlier, since it runs only when this thread dispatches messages.
    pendingActions()[timer] = std::move(action);
}

int screenDpi() { return vcl::win32::ScreenPixelsPerInch(); }

// A process aware of the screen's density gets its real pixels.
double pixelRatio(const TForm*) { return 1.0; }

// Handles the messages that showing the form has queued before it looks at the window's
// visibility.
bool show(TForm* form) {
    form->Show();
    processMessages();
    return IsWindowVisible(handle(form)) != FALSE;
}

bool showActive(TForm* form) {
    form->Show();
    const HWND window = handle(form);
    // The foreground window belongs to the whole desktop, the active one to this thread's input.
    // Both must be this window, and waitFor keeps handling messages until they are or its deadline
    // passes.
    return waitFor([&] { return GetForegroundWindow() == window && GetActiveWindow() == window; });
}

Rect frameOf(const TForm* form) {
    RECT outer;
    GetWindowRect(handle(form), &outer);
    return rect(outer);
}

Rect clientOf(const TForm* form) {
    RECT client;
    GetClientRect(handle(form), &client);
    // GetClientRect starts at 0, 0, so both corners are moved to the screen to give the rectangle
    // a position as well as a size.
    MapWindowPoints(handle(form), nullptr, reinterpret_cast<POINT*>(&client), 2);
    return rect(client);
}

Rect boundsOf(const TControl* control) { return rect(boundsInParent(handle(control))); }

// Looks at the direct parent only, so a control inside a container on the form gives false.
bool isOnWindowOf(const TControl* control, const TForm* form) { return GetParent(handle(control)) == handle(form); }

bool isShown(const TControl* control) { return IsWindowVisible(handle(control)) != FALSE; }

bool isEnabled(const TForm* form) { return IsWindowEnabled(handle(form)) != FALSE; }

Kind kindOf(const TControl* control) {
    const HWND window = handle(control);
    if (isForm(window)) return Kind::Form;
    const std::wstring name = classOf(window);
    if (name == L"static") return Kind::Label;
    if (name == L"edit") return Kind::Edit;
    // Check boxes, radio buttons and group boxes share the class "button" with push buttons; the
    // type bits tell them apart. The default push button has a type of its own and counts as well.
    const auto type = styleOf(control) & BS_TYPEMASK;
    if (name == L"button" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)) return Kind::Button;
    return Kind::Other;
}

std::string shownText(const TControl* control) { return vcl::win32::TextOf(handle(control)); }

// A loop like a box's, which waits in GetMessageW until a thread timer of its own
// ends it.
std::string shownWhileWaiting(const TControl* control) {
    // Without a window the timer's messages arrive with a null hwnd and the identifier returned
    // here, by which the loop below knows them.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    EXPECT_NE(timer, 0u) << GetLastError();
    MSG message{};  // read below even where no timer let the loop run
    // GetMessageW gives 0 for WM_QUIT and -1 for an error. Both end the loop, as does this
    // function's own timer; other messages are dispatched as usual.
    for (BOOL got; timer && (got = GetMessageW(&message, nullptr, 0, 0)) != 0;) {
        if (got == -1) break;
        if (message.message == WM_TIMER && !message.hwnd && message.wParam == timer) break;
        vcl::win32::DispatchThreadMessage(message);
    }
    if (timer) KillTimer(nullptr, timer);
    // The loop has taken WM_QUIT off the queue, so it is posted again with its exit code;
    // otherwise the outer loop would go on running.
    if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));  // for the loop outside
    return shownText(control);
}

// A STATIC centres one line vertically with SS_CENTERIMAGE, and aligns nothing at the
// bottom.
bool showsAligned(const TLabel* label, TAlignment alignment, TTextLayout layout) {
    const auto style = styleOf(label);
    const auto horizontal = alignment == taRightJustify ? SS_RIGHT : alignment == taCenter ? SS_CENTER : SS_LEFT;
    // The lowest style bits hold one value, not separate flags, so they are masked and compared as
    // a whole. A layout of tlBottom fails, since no STATIC style shows it.
    if ((style & SS_TYPEMASK) != horizontal || layout == tlBottom) return false;
    // Wants SS_CENTERIMAGE for tlCenter and its absence for the top layout, so a label centred by
    // mistake fails too.
    return ((style & SS_CENTERIMAGE) != 0) == (layout == tlCenter);
}

bool showsReadOnly(const TEdit* edit) { return (styleOf(edit) & ES_READONLY) != 0; }

// The sunken edge is an extended style, which styleOf does not read.
bool showsFramed(const TEdit* edit) { return (GetWindowLongPtrW(handle(edit), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; }

// Without this style a single-line edit takes no more typed text than fits its width.
bool scrollsToTheCursor(const TEdit* edit) { return (styleOf(edit) & ES_AUTOHSCROLL) != 0; }

bool takesFocus(const TControl* control) { return (styleOf(control) & WS_TABSTOP) != 0; }

// The designs give the height of the characters, which Windows reads as negative.
Font fontOf(const TControl* control) {
    const HWND window = handle(control);
    const HFONT font = shownFont(window);
    LOGFONTW logFont{};
    // No single font, or one that cannot be read, gives an empty Font.
    if (!font || !GetObjectW(font, sizeof logFont, &logFont)) return {};
    const TEXTMETRICW metrics = withFontIn(window, font, [](HDC dc) {
        TEXTMETRICW m{};
        GetTextMetricsW(dc, &m);
        return m;
    });
    // A negative lfHeight asks for the height of the characters, a positive one for that of the
    // whole cell, so the drawn height is taken by the same measure. For -13, a cell of 16 with an
    // internal leading of 3 draws 13.
    const LONG drawn = logFont.lfHeight < 0 ? metrics.tmHeight - metrics.tmInternalLeading : metrics.tmHeight;
    return {vcl::win32::Narrow(faceName(window, font)), std::abs(logFont.lfHeight), static_cast<int>(drawn)};
}

// The face of the desktop's message font, as the font mapper gives it.
std::string desktopFace() {
    NONCLIENTMETRICSW metrics{};
    // The structure's size must be set before the call, since Windows checks it to know which
    // layout the caller uses.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    // The desktop's window only lends a device context to select the font into; the font is
    // deleted once its face has been read.
    const std::wstring face = faceName(GetDesktopWindow(), font);
    DeleteObject(font);
    return vcl::win32::Narrow(face);
}

::testing::AssertionResult captionFits(const TLabel* label) {
    const HWND window = handle(label);
    const std::wstring caption = vcl::win32::Wide(label->Caption);
    const SIZE extent = textExtent(window, fontGiven(window), caption);
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    if (extent.cx <= client.right && extent.cy <= client.bottom) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << vcl::win32::Narrow(caption) << ": " << extent.cx << " x " << extent.cy
                                         << " px in " << client.right << " x " << client.bottom << " ("
                                         << fontOf(label).face << ", " << fontOf(label).pixels << " px)";
}

::testing::AssertionResult captionFitsAt(const TLabel* label, int pixels) {
    const HWND window = handle(label);
    LOGFONTW logFont{};
    GetObjectW(fontGiven(window), sizeof logFont, &logFont);
    // Keeps the rest of the label's font and changes only its height, negative so that pixels
    // means the height of the characters. The label itself is not given this font.
    logFont.lfHeight = -pixels;
    const HFONT font = CreateFontIndirectW(&logFont);
    const SIZE extent = textExtent(window, font, vcl::win32::Wide(label->Caption));
    DeleteObject(font);
    RECT client;
    GetClientRect(window, &client);
    if (extent.cx <= client.right && extent.cy <= client.bottom) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << String(label->Caption) << " is cut at " << pixels << " px: " << extent.cx
                                         << " x " << extent.cy << " in " << client.right << " x " << client.bottom;
}

// Inside the 3-D edge a push button draws, and the focus rectangle within it; the &
// that marks the key shows as a line under the next character, and && as one &.
::testing::AssertionResult captionFits(const TButton* button) {
    const HWND window = handle(button);
    std::wstring shown;
    const std::wstring caption = vcl::win32::Wide(button->Caption);
    for (std::size_t i = 0; i < caption.size(); ++i)
        if (caption[i] != L'&' || (i + 1 < caption.size() && caption[++i] == L'&')) shown += caption[i];
    const SIZE extent = textExtent(window, fontGiven(window), shown);
    RECT face;
    GetClientRect(window, &face);
    // Negative amounts shrink the rectangle on all four sides. With edges of 2 px each side loses
    // 3, so a button of 75 x 25 leaves 69 x 19 for its caption.
    InflateRect(&face, -GetSystemMetrics(SM_CXEDGE) - 1, -GetSystemMetrics(SM_CYEDGE) - 1);
    if (extent.cx <= face.right - face.left && extent.cy <= face.bottom - face.top)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << vcl::win32::Narrow(caption) << ": " << extent.cx << " x " << extent.cy
                                         << " px in " << face.right - face.left << " x " << face.bottom - face.top
                                         << " (" << fontOf(button).face << ", " << fontOf(button).pixels << " px)";
}

// Where the edit draws its text: inside its frame and margins.
::testing::AssertionResult wholeTextShows(const TEdit* edit) {
    const HWND window = handle(edit);
    // Measures the text that the window holds, not the control's property. Only the width is
    // compared below.
    const SIZE extent = textExtent(window, fontGiven(window), vcl::win32::WideTextOf(window));
    RECT text{};
    SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    if (extent.cx <= text.right - text.left) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a text of " << extent.cx << " px in a field of " << text.right - text.left
                                         << " px (" << fontOf(edit).face << ", " << fontOf(edit).pixels << " px)";
}

// The pixel and the text colour start as what no form paints with, so that a form that
// paints nothing is seen.
constexpr COLORREF kUnpainted = RGB(1, 2, 3);

Colour backgroundOf(const TForm* form) {
    return withPixel([&](HDC dc) {
        SetPixel(dc, 0, 0, kUnpainted);
        // The form erases its background into the memory context, so neither a visible window nor
        // a particular place on the screen is needed. If it paints nothing, the result is
        // 0x010203.
        SendMessageW(handle(form), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        return colour(GetPixel(dc, 0, 0));
    });
}

// What the control's parent tells it to paint its text with, as the control asks.
Colour textColourOf(const TControl* control) {
    const HWND window = handle(control);
    // A form has no parent to ask for its colours, so the message goes to the form itself.
    const HWND parent = isForm(window) ? window : GetParent(window);
    UINT message = WM_CTLCOLORSTATIC;  // a form: what it gives its labels
    if (const Kind kind = kindOf(control); kind == Kind::Button) {
        message = WM_CTLCOLORBTN;
    } else if (kind == Kind::Edit && !(styleOf(control) & ES_READONLY) && IsWindowEnabled(window)) {
        message = WM_CTLCOLOREDIT;  // a read-only or disabled edit asks as a label does
    }
    return withPixel([&](HDC dc) {
        // The answer is read from the context, where the parent's handler sets the text colour;
        // the brush it returns is not used. A parent that sets no colour leaves kUnpainted, which
        // gives 0x010203.
        SetTextColor(dc, kUnpainted);
        SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
        return colour(GetTextColor(dc));
    });
}

// GetSysColor returns a COLORREF, so it is converted like the painted colours and can be compared
// with them.
Colour desktopButtonFace() { return colour(GetSysColor(COLOR_BTNFACE)); }
Colour desktopWindowText() { return colour(GetSysColor(COLOR_WINDOWTEXT)); }

// As a bitmap file of 24 bits a pixel, its rows bottom up.
bool savePicture(const TForm* form, const std::string& path) {
    const HWND window = handle(form);
    RECT outer;
    GetWindowRect(window, &outer);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = outer.right - outer.left;
    header.biHeight = outer.bottom - outer.top;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Rows of a bitmap are padded to a multiple of four bytes: 101 pixels take 303 bytes, and (303
    // + 3) with the two lowest bits cleared gives 304.
    const DWORD stride = (static_cast<DWORD>(header.biWidth) * 3 + 3) & ~3u;
    header.biSizeImage = stride * static_cast<DWORD>(header.biHeight);

    void* pixels = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    // GDI allocates the pixels along with the bitmap and frees them with it, so they must be
    // written out before DeleteObject.
    const HBITMAP bitmap =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pixels, nullptr, 0);
    bool saved = false;
    if (bitmap) {
        const HGDIOBJ previous = SelectObject(dc, bitmap);
        // As it shows on the screen: PrintWindow under Wine paints neither frame nor controls.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // Copies the screen at the window's place, so a window lying over the form would be in the
        // picture too.
        if (BitBlt(dc, 0, 0, header.biWidth, header.biHeight, screen, outer.left, outer.top, SRCCOPY)) {
            // GDI may still hold drawing calls back in a batch; they must be finished before the
            // pixels are read directly from memory.
            GdiFlush();
            BITMAPFILEHEADER file{};
            file.bfType = 0x4D42;  // "BM"
            // The pixels follow both headers: 14 + 40 = 54 bytes from the start of the file.
            file.bfOffBits = sizeof file + sizeof header;
            file.bfSize = file.bfOffBits + header.biSizeImage;
            // A directory that could not be made needs no check of its own: the file then fails to
            // open, and the stream's state makes the result false.
            std::error_code ignored;
            const std::filesystem::path target(vcl::win32::Wide(path));
            std::filesystem::create_directories(target.parent_path(), ignored);
            std::ofstream out(target, std::ios::binary);
            out.write(reinterpret_cast<const char*>(&file), sizeof file);
            out.write(reinterpret_cast<const char*>(&header), sizeof header);
            out.write(static_cast<const char*>(pixels), header.biSizeImage);
            saved = static_cast<bool>(out);
        }
        SelectObject(dc, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return saved;
}

namespace {

// What oleacc gives of the control's window itself, as a screen reader asks it.
template <class Ask>
auto askOleacc(const TControl* control, Ask ask) {
    // oleacc's objects are COM's: the thread joins an apartment once.
    static const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)joined;
    IAccessible* accessible = nullptr;
    // A failure is reported to the test but does not end the function: ask still runs, with a null
    // pointer that it has to check for.
    if (const HRESULT made = AccessibleObjectFromWindow(handle(control), OBJID_CLIENT, __uuidof(IAccessible),
                                                        reinterpret_cast<void**>(&accessible));
        FAILED(made))
        ADD_FAILURE() << "oleacc has no object for the window: error " << std::hex << made;
    VARIANT self{};
    self.vt = VT_I4;
    // Asks about the window's object itself rather than one of its children.
    self.lVal = CHILDID_SELF;
    // The object is released right after this, so the answer must be a value of its own and not
    // point into the object.
    const auto answer = ask(accessible, self);
    if (accessible) accessible->Release();
    return answer;
}

}  // namespace

std::string screenReaderName(const TControl* control) {
    return askOleacc(control, [](IAccessible* accessible, VARIANT self) {
        BSTR name = nullptr;
        // A control without a name answers with something other than S_OK or with a null string;
        // both give an empty name.
        if (!accessible || accessible->get_accName(self, &name) != S_OK || !name) return std::string();
        const std::string narrow = vcl::win32::Narrow(std::wstring(name, SysStringLen(name)));
        // The caller owns the string that get_accName returns, so it is freed once its text has
        // been copied.
        SysFreeString(name);
        return narrow;
    });
}

const TControl* screenReaderLabel(const TControl* control) {
    // Win32 keeps no link from a label to its control; oleacc names an edit after the static that
    // comes before it in z-order. So the window just before is looked up, and a control there that
    // is not a TLabel gives nullptr.
    const TControl* before = vcl::win32::ControlOf(GetWindow(handle(control), GW_HWNDPREV));
    return dynamic_cast<const TLabel*>(before);
}

bool readOnlyForScreenReaders(const TEdit* edit) {
    return askOleacc(edit, [](IAccessible* accessible, VARIANT self) {
        VARIANT state{};
        // The state counts only if the call succeeded and the variant holds an integer; its bits
        // are then tested for the read-only flag.
        return accessible && accessible->get_accState(self, &state) == S_OK && state.vt == VT_I4 &&
               (state.lVal & STATE_SYSTEM_READONLY) != 0;
    });
}

void select(const TEdit* edit, Selection selection) {
    // EM_SETSEL takes a start and an end, not a length: a start of 2 and a length of 3 become 2
    // and 5.
    SendMessageW(handle(edit), EM_SETSEL, static_cast<WPARAM>(selection.start),
                 static_cast<LPARAM>(selection.start + selection.length));
}

Selection selectionOf(const TEdit* edit) {
    DWORD start = 0, end = 0;
    SendMessageW(handle(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The end lies behind the last selected character, so 2 and 5 give a start of 2 and a length
    // of 3. Equal values mean a bare cursor, whose position is dropped in favour of a default
    // Selection.
    return end > start ? Selection{static_cast<int>(start), static_cast<int>(end - start)} : Selection{};
}

// BM_CLICK presses and releases the mouse on the button.
void click(const TButton* button) { SendMessageW(handle(button), BM_CLICK, 0, 0); }

void moveWindow(TForm* form, int left, int top) {
    // The zeros for the size are ignored because of SWP_NOSIZE; the other flags keep the window's
    // place in the z-order and leave the activation alone.
    SetWindowPos(handle(form), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    processMessages();
}

TControl* focusedControl(const TForm* form) {
    // GetFocus knows only the windows of the calling thread, so this must run on the thread that
    // made the form.
    const HWND focus = GetFocus();
    for (int i = 0; i < form->ControlCount(); ++i)
        if (handle(form->Controls(i)) == focus) return form->Controls(i);
    return nullptr;
}

void focus(const TWinControl* control) { SetFocus(handle(control)); }

// Through the message loop, as the keyboard's messages come.
void pressKey(Key key) {
    const WPARAM code = key == Key::Tab ? VK_TAB : key == Key::Space ? VK_SPACE : VK_RETURN;
    // Both Enter keys have the code VK_RETURN; only bit 24, the mark of an extended key, tells the
    // keypad's from the main one.
    const LPARAM extended = key == Key::Enter ? 1 << 24 : 0;  // the keypad's Enter
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, code, 1 | extended);
    // Bits 30 and 31 mark a key that was down before and is now released, as the system sets them
    // in WM_KEYUP.
    PostMessageW(focus, WM_KEYUP, code, 1 | extended | 3u << 30);
    processMessages();
}

void typeInto(const TControl* control, const std::string& text) {
    const HWND window = handle(control);
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(window));
    // An empty selection at the end puts the cursor behind the text, so the characters are
    // appended and replace nothing.
    SendMessageW(window, EM_SETSEL, end, static_cast<LPARAM>(end));
    // One message for each UTF-16 unit, so a character outside the basic plane arrives as two.
    // They are posted, and handled in order by processMessages before the function returns.
    for (const wchar_t c : vcl::win32::Wide(text)) PostMessageW(window, WM_CHAR, c, 1);
    processMessages();
}

void writeFromOutside(const TEdit* edit, const std::string& text) {
    const std::wstring wide = vcl::win32::Wide(text);
    // Goes straight to the window and past the control's own property. The call returns only after
    // the message has been handled, so the local string lives long enough.
    SendMessageW(handle(edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

namespace {

// A hook procedure gets no pointer to an object, so its state lives here, and only one TextWrites
// can count at a time.
HWND textWritesWatched = nullptr;
HHOOK textWritesHook = nullptr;
int textWritesCounted = 0;

LRESULT CALLBACK countTextWrites(int code, WPARAM wParam, LPARAM lParam) {
    const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The hook sees a sent message before the window handles it, so a write counts even if it sets
    // the text that was already there.
    if (code == HC_ACTION && call.hwnd == textWritesWatched && call.message == WM_SETTEXT) ++textWritesCounted;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TextWrites::TextWrites(const TEdit* edit) {
    textWritesWatched = handle(edit);
    textWritesCounted = 0;
    // Limited to this thread, which is why no module is needed; writes sent from this thread are
    // seen, after the window and the counter above have been set.
    textWritesHook = SetWindowsHookExW(WH_CALLWNDPROC, &countTextWrites, nullptr, GetCurrentThreadId());
    EXPECT_NE(textWritesHook, nullptr) << GetLastError();
}

TextWrites::~TextWrites() {
    // The hook is removed before the window is forgotten, and only if it could be set in the first
    // place.
    if (textWritesHook) UnhookWindowsHookEx(textWritesHook);
    textWritesHook = nullptr;
    textWritesWatched = nullptr;
}

int TextWrites::count() const { return textWritesCounted; }

}  // namespace test
