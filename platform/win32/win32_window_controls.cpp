// The standard controls of a window: their creation in the rectangles the runtime gives,
// child order and fonts, and the tooltips that go with them.

#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/accessibility.h"
#include "platform/win32/text.h"
#include "platform/win32/text_metrics.h"
#include "platform/win32/window_classes.h"
#include "runtime/control_geometry.h"
#include "runtime/input_rules.h"

namespace tornavik::win32 {
namespace {

using rt::ControlKind;

}  // namespace

void Win32Window::makeFonts() {
    font_ = windowFont(*layout_, units_.dpi());
    controlFonts_.clear();
    for (const auto& spec : layout_->controls)
        controlFonts_.push_back(controlFont(spec.font, *layout_, units_.dpi()));
}

// Where the runtime puts each control, at this window's DPI.
std::vector<RECT> Win32Window::controlRects() const {
    const std::vector<rt::ScreenRect> rects = rt::controlRects(
        *layout_, Win32TextMetrics(96), units_.dpi(), Win32TextMetrics(units_.dpi()));
    std::vector<RECT> out;
    out.reserve(rects.size());
    for (const rt::ScreenRect& r : rects)
        out.push_back(RECT{r.left, r.top, r.right, r.bottom});
    return out;
}

void Win32Window::buildControls() {
    makeFonts();
    const std::size_t n = layout_->controls.size();
    controls_.assign(n, nullptr);
    controlBrushes_.assign(n, nullptr);
    lastEntryText_.assign(n, {});
    const std::vector<RECT> rects = controlRects();

    const auto make = [&](int index) {
        const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
        const std::wstring caption = wide(spec.text);
        const wchar_t* cls = L"STATIC";
        DWORD s = WS_CHILD | WS_CLIPSIBLINGS;
        DWORD ex = 0;
        const auto align = [&](DWORD left, DWORD centre, DWORD right) {
            switch (spec.align) {
                case rt::Align::Center:
                    return centre;
                case rt::Align::Right:
                    return right;
                default:
                    return left;
            }
        };
        switch (spec.kind) {
            case ControlKind::Option:
            case ControlKind::Group:
                if (spec.boxed) {
                    cls = L"BUTTON";
                    s |= BS_GROUPBOX;
                } else {
                    s |= SS_NOPREFIX;
                }
                break;
            case ControlKind::Radio:
                cls = L"BUTTON";
                s |= BS_RADIOBUTTON;
                break;
            case ControlKind::Check:
                cls = L"BUTTON";
                s |= BS_CHECKBOX;
                break;
            case ControlKind::Button:
                cls = L"BUTTON";
                s |= rt::isDefaultButton(spec) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
                break;
            case ControlKind::Entry:
                cls = L"EDIT";
                s |= ES_AUTOHSCROLL | align(ES_LEFT, ES_CENTER, ES_RIGHT);
                if (spec.readOnly) s |= ES_READONLY;
                ex = WS_EX_CLIENTEDGE;
                break;
            case ControlKind::Text:
            case ControlKind::Fixed:
                s |= SS_NOPREFIX | align(SS_LEFTNOWORDWRAP, SS_CENTER, SS_RIGHT);
                break;
            case ControlKind::Panel:
            case ControlKind::Region:
                cls = kPanelClass;
                break;
            case ControlKind::Line:
                cls = kLineClass;
                break;
            case ControlKind::Image:
                cls = kPictureClass;
                break;
        }
        if (rt::takesFocus(spec.kind)) s |= WS_TABSTOP;
        const RECT r = rects[static_cast<std::size_t>(index)];
        HWND c = CreateWindowExW(
            ex, cls, caption.c_str(), s, r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index)), instance(),
            nullptr);
        controls_[static_cast<std::size_t>(index)] = c;
        if (c == nullptr) return;
        HFONT f = controlFonts_[static_cast<std::size_t>(index)].get();
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(f != nullptr ? f : font_.get()), 0);
        if (spec.background)
            controlBrushes_[static_cast<std::size_t>(index)] =
                CreateSolidBrush(colour(*spec.background));
        if (spec.kind == ControlKind::Entry) setEntryMargins(c);
        SetWindowSubclass(c, controlProc, static_cast<UINT_PTR>(index),
                          reinterpret_cast<DWORD_PTR>(this));
    };

    // Child order is creation order, each child made after the others: it is what a screen
    // reader reads in (readersOrder), and panels, regions and frames come last, beneath
    // what they hold, the outermost lowest.
    setUpAccessibility();
    readOrder_ = readersOrder();
    for (int i : readOrder_)
        make(i);
    for (int i = controlCount() - 1; i >= 0; --i) {
        if (isContainer(layout_->controls[static_cast<std::size_t>(i)].kind)) make(i);
    }
    if (kind_ != rt::WindowKind::Frame) announcer_ = makeAnnouncer(hwnd_);
    addTooltips();
    for (int i = 0; i < controlCount(); ++i)
        applyView(i);
}

// The system's tooltip control shows each control's tooltip while the mouse rests on it.
// Texts and drawings let the mouse through to their window, so their tool is their
// rectangle in the window; other controls are tools themselves.
void Win32Window::addTooltips() {
    for (int i = 0; i < controlCount(); ++i) {
        const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(i)];
        HWND c = control(i);
        if (spec.tooltip.empty() || c == nullptr) continue;
        if (tooltips_ == nullptr) {
            tooltips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                        instance(), nullptr);
            if (tooltips_ == nullptr) return;
        }
        std::wstring text = wide(spec.tooltip);
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;  // what every version of the control reads
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.lpszText = text.data();
        const bool passesMouse = SendMessageW(c, WM_NCHITTEST, 0, 0) == HTTRANSPARENT ||
                                 spec.kind == ControlKind::Text || spec.kind == ControlKind::Fixed;
        if (passesMouse) {
            tool.uId = static_cast<UINT_PTR>(i);
            tool.rect = placedRect(c);
        } else {
            tool.uFlags |= TTF_IDISHWND;
            tool.uId = reinterpret_cast<UINT_PTR>(c);
        }
        SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// The entry's text stands the runtime's margin inside its frame, the room its picture's
// characters were given. The edit keeps a pixel of its own beside the margins it is
// given (Wine's does), so what it keeps is measured with none and given less.
void Win32Window::setEntryMargins(HWND entry) const {
    const int margin = units_.scale(rt::kEntryTextMargin);
    SendMessageW(entry, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    RECT client{};
    RECT room{};
    GetClientRect(entry, &client);
    SendMessageW(entry, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    const int left = std::max<int>(0, margin - (room.left - client.left));
    const int right = std::max<int>(0, margin - (client.right - room.right));
    SendMessageW(entry, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, right));
}

void Win32Window::placeControls() {
    makeFonts();
    const std::vector<RECT> rects = controlRects();
    for (int i = 0; i < controlCount(); ++i) {
        HWND c = control(i);
        if (c == nullptr) continue;
        const RECT r = rects[static_cast<std::size_t>(i)];
        SetWindowPos(c, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        HFONT f = controlFonts_[static_cast<std::size_t>(i)].get();
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(f != nullptr ? f : font_.get()), TRUE);
        if (layout_->controls[static_cast<std::size_t>(i)].kind == ControlKind::Entry)
            setEntryMargins(c);
        if (tooltips_ != nullptr) {
            TTTOOLINFOW tool{};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            tool.hwnd = hwnd_;
            tool.uId = static_cast<UINT_PTR>(i);
            tool.rect = placedRect(c);
            SendMessageW(tooltips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

}  // namespace tornavik::win32
