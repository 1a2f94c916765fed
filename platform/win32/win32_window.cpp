// Creating a window and applying what the runtime tells it: the window classes, the
// system's window for each kind, the menu, the controls' views, the focus, closing.

#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <map>

#include "platform/win32/accessibility.h"
#include "platform/win32/dpi.h"
#include "platform/win32/text.h"
#include "platform/win32/window_classes.h"
#include "platform/win32/window_host.h"
#include "runtime/input_rules.h"

namespace tornavik::win32 {
namespace {

using rt::ControlKind;

void registerClass(const wchar_t* name, WNDPROC proc, UINT style, HICON icon) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance();
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

}  // namespace

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        LPARAM self = reinterpret_cast<LPARAM>(cs->lpCreateParams);
        if (cs->dwExStyle & WS_EX_MDICHILD)
            self = reinterpret_cast<MDICREATESTRUCTW*>(cs->lpCreateParams)->lParam;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, self);
    }
    Win32Window* w = windowFromHandle(hwnd);
    if (message == WM_NCCREATE && w != nullptr) w->adopt(hwnd);
    if (w != nullptr && w->hwnd() == hwnd) return w->handle(message, wParam, lParam);
    wchar_t name[32];
    GetClassNameW(hwnd, name, 32);
    if (std::wstring_view(name) == kFrameClass)
        return DefFrameProcW(hwnd, nullptr, message, wParam, lParam);
    if (std::wstring_view(name) == kChildClass)
        return DefMDIChildProcW(hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32Window::registerClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    // The icon the program's resources carry, where they carry one.
    HICON icon = LoadIconW(instance(), L"MYICON");
    if (icon == nullptr) icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    registerClass(kFrameClass, windowProc, CS_DBLCLKS, icon);
    registerClass(kChildClass, windowProc, CS_DBLCLKS, icon);
    registerClass(kPopupClass, windowProc, CS_DBLCLKS, icon);
    registerClass(kPanelClass, drawnProc, 0, nullptr);
    registerClass(kLineClass, drawnProc, 0, nullptr);
    registerClass(kPictureClass, drawnProc, 0, nullptr);
}

Win32Window::Win32Window(WindowHost& system, const rt::WindowView& view, Win32Window* frame,
                         Win32Window* over)
    : system_(system),
      id_(view.id),
      layout_(view.layout),
      // A view made without the runtime (the layout tests) has the layout's.
      title_(view.title.empty() ? std::string(view.layout->title) : view.title),
      kind_(view.layout->kind),
      views_(view.controls),
      keys_(view.keys),
      runtimeFocus_(view.focus),
      inputEnabled_(view.enabled),
      opensActive_(view.opensActive),
      base_(windowBaseUnits(*view.layout)) {
    views_.resize(layout_->controls.size());
    if (kind_ == rt::WindowKind::MdiChild && (frame == nullptr || frame->mdiClient_ == nullptr))
        kind_ = rt::WindowKind::Plain;  // no frame to hold it
    registerClasses();
    create(frame, over);
}

Win32Window::~Win32Window() {
    destroy();
    for (HBRUSH b : controlBrushes_) {
        if (b != nullptr) DeleteObject(b);
    }
    if (background_ != nullptr) DeleteObject(background_);
}

// The windows that hold controls paint their background beneath them, as dialogues do: a
// group box draws only its frame and caption over it.
DWORD Win32Window::style() const {
    switch (kind_) {
        case rt::WindowKind::Frame:
            return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        case rt::WindowKind::MdiChild: {
            DWORD s = WS_CHILD | WS_CAPTION | WS_CLIPSIBLINGS;
            if (layout_->systemMenu) s |= WS_SYSMENU;
            if (layout_->minimiseBox) s |= WS_MINIMIZEBOX;
            return s;
        }
        case rt::WindowKind::Plain:
            break;
    }
    DWORD s = WS_POPUP;
    if (layout_->border != rt::Border::None) {
        s |= WS_CAPTION;
        if (layout_->systemMenu) s |= WS_SYSMENU;
        if (layout_->minimiseBox) s |= WS_MINIMIZEBOX;
        if (layout_->maximiseBox) s |= WS_MAXIMIZEBOX;
    }
    return s;
}

DWORD Win32Window::exStyle() const {
    switch (kind_) {
        case rt::WindowKind::Frame:
            return 0;
        case rt::WindowKind::MdiChild:
            return WS_EX_MDICHILD | WS_EX_WINDOWEDGE;
        case rt::WindowKind::Plain:
            break;
    }
    return layout_->border == rt::Border::Dialog ? WS_EX_DLGMODALFRAME : 0;
}

SIZE Win32Window::clientSize() const {
    return SIZE{units_.scale(units_.x(layout_->w)), units_.scale(units_.y(layout_->h))};
}

void Win32Window::create(Win32Window* frame, Win32Window* over) {
    const std::wstring title = wide(title_);
    HWND owner = frame != nullptr ? frame->hwnd_ : nullptr;
    int dpi = owner != nullptr ? windowDpi(owner) : systemDpi();
    units_ = DialogUnits(base_, dpi);
    if (layout_->background) background_ = CreateSolidBrush(colour(*layout_->background));

    switch (kind_) {
        case rt::WindowKind::Frame: {
            buildMenu();
            const RECT r = outerRect(clientSize(), style(), exStyle(), true, dpi);
            hwnd_ = CreateWindowExW(exStyle(), kFrameClass, title.c_str(), style(), CW_USEDEFAULT,
                                    CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr,
                                    menu_, instance(), this);
            // The children keep the styles their layouts give them (no sizing border, no
            // maximise box), not the ones the MDI client would force on them.
            CLIENTCREATESTRUCT ccs{nullptr, 0xFF00};
            mdiClient_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                         WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL |
                                             WS_VISIBLE | MDIS_ALLCHILDSTYLES,
                                         0, 0, 0, 0, hwnd_, nullptr, instance(), &ccs);
            return;
        }
        case rt::WindowKind::MdiChild: {
            const RECT r = outerRect(clientSize(), style(), exStyle(), false, dpi);
            hwnd_ = CreateWindowExW(exStyle(), kChildClass, title.c_str(), style(), CW_USEDEFAULT,
                                    CW_USEDEFAULT, r.right - r.left, r.bottom - r.top,
                                    frame->mdiClient_, nullptr, instance(), this);
            break;
        }
        case rt::WindowKind::Plain: {
            const RECT r = outerRect(clientSize(), style(), exStyle(), false, dpi);
            const SIZE outer{r.right - r.left, r.bottom - r.top};
            POINT at{0, 0};
            if (!layout_->centred && layout_->border != rt::Border::None) at = cascadePlace(outer, frame);
            hwnd_ = CreateWindowExW(exStyle(), kPopupClass, title.c_str(), style(), at.x, at.y,
                                    outer.cx, outer.cy, owner, nullptr, instance(), this);
            if (layout_->centred) centreOver(over != nullptr ? over->hwnd_ : owner);
            if (layout_->beside && over != nullptr) placeBeside(*over);
            break;
        }
    }
    if (hwnd_ == nullptr) return;
    // The window's own screen decides its scale, once it is on one.
    if (const int actual = windowDpi(hwnd_); actual != dpi) {
        dpi = actual;
        units_ = DialogUnits(base_, dpi);
        const RECT r = outerRect(clientSize(), style(), exStyle(), false, dpi);
        SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (layout_->centred) centreOver(over != nullptr ? over->hwnd_ : owner);
        if (layout_->beside && over != nullptr) placeBeside(*over);
    }
    buildControls();
}

void Win32Window::buildMenu() {
    menu_ = CreateMenu();
    std::map<int, HMENU> dropDowns;
    for (const auto& entry : layout_->menu) {
        const std::wstring text = wide(entry.text);
        HMENU into = menu_;
        if (auto parent = dropDowns.find(entry.parent); parent != dropDowns.end())
            into = parent->second;
        if (entry.dropDown) {
            HMENU popup = CreatePopupMenu();
            AppendMenuW(into, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                        text.c_str());
            dropDowns[entry.field] = popup;
        } else {
            AppendMenuW(into, MF_STRING, commandOf(entry.field), text.c_str());
        }
    }
}

void Win32Window::show() {
    if (hwnd_ == nullptr) return;
    switch (kind_) {
        case rt::WindowKind::Frame:
            ShowWindow(hwnd_, layout_->maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
            break;
        case rt::WindowKind::MdiChild:
        case rt::WindowKind::Plain:
            ShowWindow(hwnd_, opensActive_ ? SW_SHOW : SW_SHOWNA);
            break;
    }
    UpdateWindow(hwnd_);
}

// --- what the runtime tells

void Win32Window::applyView(int index) {
    HWND c = control(index);
    if (c == nullptr) return;
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const rt::ControlView& view = views_[static_cast<std::size_t>(index)];
    applying_ = true;
    const std::wstring text = wide(view.text);
    switch (spec.kind) {
        case ControlKind::Entry:
            if (windowText(c) != text) {
                SetWindowTextW(c, text.c_str());
                SendMessageW(c, EM_SETSEL, text.size(), text.size());
            }
            lastEntryText_[static_cast<std::size_t>(index)] = text;
            break;
        case ControlKind::Text:
        case ControlKind::Fixed:
            if (windowText(c) != text) SetWindowTextW(c, text.c_str());
            break;
        case ControlKind::Check:
        case ControlKind::Radio:
            SendMessageW(c, BM_SETCHECK, view.checked ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        default:
            break;
    }
    // Whether the control could hold the focus before this view: a hidden or disabled
    // one had it taken to the window itself by the system.
    bool enabled = IsWindowEnabled(c) != FALSE;
    if (spec.kind == ControlKind::Entry) {
        if (!spec.readOnly) enabled = (GetWindowLongPtrW(c, GWL_STYLE) & ES_READONLY) == 0;
        // A disabled entry is a display (the calculator's): the system would grey its
        // text, so it stays enabled, read-only and out of reach of the mouse (WM_NCHITTEST)
        // and of the focus (the runtime gives it none), in its own colours, and a screen
        // reader reads it as a read-only text rather than as a dead control.
        const bool readOnly = spec.readOnly || !view.enabled;
        if (((GetWindowLongPtrW(c, GWL_STYLE) & ES_READONLY) != 0) != readOnly)
            SendMessageW(c, EM_SETREADONLY, readOnly, 0);
        if (IsWindowEnabled(c) == FALSE) EnableWindow(c, TRUE);
    } else if (enabled != view.enabled) {
        EnableWindow(c, view.enabled);
    }
    const bool visible = (GetWindowLongPtrW(c, GWL_STYLE) & WS_VISIBLE) != 0;
    if (visible != view.visible) ShowWindow(c, view.visible ? SW_SHOWNA : SW_HIDE);
    applying_ = false;
    // Hiding or disabling the focused control left the system's focus on the window
    // itself; back again, the control takes the focus the runtime kept for it.
    const bool back = (!visible && view.visible) || (!enabled && view.enabled);
    if (back && index == runtimeFocus_ && GetFocus() == hwnd_) takeFocus();
}

void Win32Window::setTitle(const std::string& title) {
    title_ = title;
    if (hwnd_ != nullptr) SetWindowTextW(hwnd_, wide(title_).c_str());
}

void Win32Window::update(int index, const rt::ControlView& view) {
    if (index < 0 || index >= controlCount()) return;
    const bool renamed = views_[static_cast<std::size_t>(index)].text != view.text;
    const bool wasRead = accessibleNow(index);
    views_[static_cast<std::size_t>(index)] = view;
    applyView(index);
    if (renamed) namesChanged(index);
    if (accessibleNow(index) != wasRead && !labels_.empty()) reorderSoon();
}

void Win32Window::focus(int index, bool selectAll) {
    runtimeFocus_ = index;
    selectOnFocus_ = selectAll;
    // Only the window that has the system's focus takes it now; another keeps it for when
    // it becomes active, as the system would activate it otherwise.
    if (system_.windowOf(GetFocus()) == this) takeFocus();
}

void Win32Window::takeFocus() {
    if (hwnd_ == nullptr || closing_) return;
    if (kind_ == rt::WindowKind::Frame) {
        focusAlone_ = true;
        if (GetFocus() != hwnd_) SetFocus(hwnd_);
        return;
    }
    applying_ = true;
    HWND target = control(runtimeFocus_);
    if (target == nullptr || !IsWindowVisible(target) || !IsWindowEnabled(target)) target = hwnd_;
    if (GetFocus() != target) SetFocus(target);
    if (target != hwnd_ &&
        layout_->controls[static_cast<std::size_t>(runtimeFocus_)].kind == ControlKind::Entry) {
        if (selectOnFocus_) {
            SendMessageW(target, EM_SETSEL, 0, -1);
        } else {
            const int end = GetWindowTextLengthW(target);
            SendMessageW(target, EM_SETSEL, end, end);
        }
    }
    applying_ = false;
}

void Win32Window::setInputEnabled(bool enabled) {
    inputEnabled_ = enabled;
    if (hwnd_ != nullptr && (IsWindowEnabled(hwnd_) != FALSE) != enabled)
        EnableWindow(hwnd_, enabled);
}

void Win32Window::destroy() {
    if (hwnd_ == nullptr) return;
    closing_ = true;
    HWND hwnd = hwnd_;
    // The tooltip control is a pop-up owned by the frame, not a child of this window:
    // it goes with this window, or it and its font would stay until the program ends.
    if (tooltips_ != nullptr) DestroyWindow(tooltips_);
    tooltips_ = nullptr;
    dropAnnouncer(announcer_);
    announcer_ = nullptr;
    if (kind_ == rt::WindowKind::MdiChild) {
        SendMessageW(GetParent(hwnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
    } else {
        DestroyWindow(hwnd);
    }
    hwnd_ = nullptr;
    mdiClient_ = nullptr;
    menu_ = nullptr;  // destroyed with its window
    controls_.assign(controls_.size(), nullptr);
}

HWND Win32Window::control(int index) const {
    if (index < 0 || index >= controlCount()) return nullptr;
    return controls_[static_cast<std::size_t>(index)];
}

int Win32Window::indexOf(HWND hwnd) const {
    if (hwnd == nullptr) return -1;
    for (int i = 0; i < controlCount(); ++i) {
        if (controls_[static_cast<std::size_t>(i)] == hwnd) return i;
    }
    return -1;
}

std::vector<HWND> Win32Window::childOrder() const {
    std::vector<HWND> order;
    if (hwnd_ == nullptr || kind_ == rt::WindowKind::Frame) return order;
    for (HWND c = GetWindow(hwnd_, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        order.push_back(c);
    return order;
}

bool Win32Window::controlEnabled(int index) const {
    HWND c = control(index);
    if (c == nullptr || IsWindowEnabled(c) == FALSE) return false;
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const bool readOnly = (GetWindowLongPtrW(c, GWL_STYLE) & ES_READONLY) != 0;
    return !(spec.kind == ControlKind::Entry && readOnly && !spec.readOnly);
}

int Win32Window::focusedControl() const {
    HWND focus = GetFocus();
    if (focus != nullptr && system_.windowOf(focus) == this) return indexOf(focus);
    return runtimeFocus_;
}

}  // namespace tornavik::win32
