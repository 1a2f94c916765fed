#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>

#include "platform/win32/key_codes.h"
#include "platform/win32/picture.h"
#include "platform/win32/text.h"
#include "platform/win32/window_host.h"
#include "runtime/input_rules.h"
#include "runtime/picture.h"

namespace tornavik::win32 {
namespace {

using rt::ControlKind;

constexpr wchar_t kFrameClass[] = L"TornavikFrame";
constexpr wchar_t kChildClass[] = L"TornavikChild";
constexpr wchar_t kPopupClass[] = L"TornavikPopup";
constexpr wchar_t kPanelClass[] = L"TornavikPanel";
constexpr wchar_t kLineClass[] = L"TornavikLine";
constexpr wchar_t kPictureClass[] = L"TornavikPicture";

constexpr int kFirstControlId = 100;
// Default sizes in dialogue units, where the layout leaves a size to the window system.
constexpr int kButtonHeight = 14;
constexpr int kEntryHeight = 12;
// A panel whose layout gives no bevel values: a slightly raised 3-D panel.
constexpr std::array<int, 3> kDefaultPanelBevel{1, 0, 0};

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

COLORREF colour(const rt::Rgb& c) {
    return RGB(c.r, c.g, c.b);
}

bool isContainer(ControlKind kind) {
    return kind == ControlKind::Panel || kind == ControlKind::Region ||
           kind == ControlKind::Group || kind == ControlKind::Option;
}

// --- the system's DPI functions, where it has them (Windows 10 1607 on)

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <class F>
F user32(const char* name) {
    return reinterpret_cast<F>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int systemDpi() {
    static const auto f = user32<DpiForSystem>("GetDpiForSystem");
    if (f != nullptr) return static_cast<int>(f());
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

int windowDpi(HWND hwnd) {
    static const auto f = user32<DpiForWindow>("GetDpiForWindow");
    if (f != nullptr && hwnd != nullptr) {
        const UINT dpi = f(hwnd);
        if (dpi != 0) return static_cast<int>(dpi);
    }
    return systemDpi();
}

RECT outerRect(SIZE client, DWORD style, DWORD exStyle, bool menu, int dpi) {
    RECT r{0, 0, client.cx, client.cy};
    static const auto f = user32<AdjustForDpi>("AdjustWindowRectExForDpi");
    if (f != nullptr) {
        f(&r, style, menu, exStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&r, style, menu, exStyle);
    }
    return r;
}

// Where pop-ups go whose layout does not place them: a cascade down the work area, a
// caption's height at a time, as the system places its own overlapped windows.
POINT nextCascade(SIZE size) {
    static int step = 0;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int caption = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    POINT p{area.left + step * caption, area.top + step * caption};
    if (p.x + size.cx > area.right || p.y + size.cy > area.bottom) {
        step = 0;
        p = {area.left, area.top};
    }
    ++step;
    return p;
}

Win32Window* windowFromHandle(HWND hwnd) {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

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

LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR index,
                             DWORD_PTR data) {
    auto* w = reinterpret_cast<Win32Window*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, controlProc, index);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return w->handleControl(static_cast<int>(index), hwnd, message, wParam, lParam);
}

// --- our own small controls: they draw, and let every click through to their window

void drawBevel(HDC dc, RECT r, int width) {
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HGDIOBJ old = SelectObject(dc, light);
    for (int i = 0; i < std::abs(width) && r.right - r.left > 1 && r.bottom - r.top > 1; ++i) {
        SelectObject(dc, width > 0 ? light : dark);
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.right, r.top);
        SelectObject(dc, width > 0 ? dark : light);
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.right - 1, r.bottom - 1);
        LineTo(dc, r.right - 1, r.top - 1);
        InflateRect(&r, -1, -1);
    }
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

struct Drawn {
    const rt::ControlSpec* spec = nullptr;
    const DialogUnits* units = nullptr;
};

Drawn drawnOf(HWND hwnd) {
    Win32Window* w = windowFromHandle(GetParent(hwnd));
    if (w == nullptr) return {};
    const int index = w->indexOf(hwnd);
    if (index < 0) return {};
    return {&w->layout().controls[static_cast<std::size_t>(index)], &w->units()};
}

void paintDrawn(HWND hwnd, HDC dc) {
    const Drawn d = drawnOf(hwnd);
    if (d.spec == nullptr) return;
    const rt::ControlSpec& spec = *d.spec;
    RECT r{};
    GetClientRect(hwnd, &r);
    switch (spec.kind) {
        case ControlKind::Panel:
        case ControlKind::Region: {
            if (spec.background) {
                HBRUSH fill = CreateSolidBrush(colour(*spec.background));
                FillRect(dc, &r, fill);
                DeleteObject(fill);
            }
            if (spec.color) {
                HBRUSH border = CreateSolidBrush(colour(*spec.color));
                FrameRect(dc, &r, border);
                DeleteObject(border);
                InflateRect(&r, -1, -1);
            }
            std::optional<std::array<int, 3>> bevel = spec.bevel;
            if (spec.kind == ControlKind::Panel && !bevel) bevel = kDefaultPanelBevel;
            if (bevel) {
                const auto [outer, inner, gap] = *bevel;
                const int scale = std::max(1, d.units->scale(1));
                drawBevel(dc, r, outer * scale);
                const int step = (std::abs(outer) + std::max(gap, 0)) * scale;
                RECT in = r;
                InflateRect(&in, -step, -step);
                drawBevel(dc, in, inner * scale);
            }
            break;
        }
        case ControlKind::Line: {
            const DialogUnits& u = *d.units;
            RECT placed{};
            GetWindowRect(hwnd, &placed);
            MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&placed), 2);
            const int x0 = u.scale(u.x(spec.x)) - placed.left;
            const int y0 = u.scale(u.y(spec.y)) - placed.top;
            const int x1 = u.scale(u.x(spec.x + spec.w)) - placed.left;
            const int y1 = u.scale(u.y(spec.y + spec.h)) - placed.top;
            LOGBRUSH brush{BS_SOLID, spec.color ? colour(*spec.color) : RGB(0, 0, 0), 0};
            HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT,
                                    static_cast<DWORD>(u.scale(std::max(spec.lineWidth, 1))),
                                    &brush, 0, nullptr);
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, x0, y0, nullptr);
            LineTo(dc, x1, y1);
            SelectObject(dc, old);
            DeleteObject(pen);
            break;
        }
        case ControlKind::Image:
            drawPicture(dc, r, spec.resource);
            break;
        default:
            break;
    }
}

LRESULT CALLBACK drawnProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_ERASEBKGND:
            return 1;  // painted whole in WM_PAINT
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            // What is not drawn shows the window's own background, as the window gives it
            // for this control.
            if (auto brush = reinterpret_cast<HBRUSH>(
                    SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(hwnd)))) {
                RECT r{};
                GetClientRect(hwnd, &r);
                FillRect(dc, &r, brush);
            }
            paintDrawn(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// A control's rectangle in its window's client coordinates.
RECT placedRect(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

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
      kind_(view.layout->kind),
      views_(view.controls),
      keys_(view.keys),
      runtimeFocus_(view.focus),
      inputEnabled_(view.enabled),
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
    const std::wstring title = wide(layout_->title);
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
            if (!layout_->centred && layout_->border != rt::Border::None) at = nextCascade(outer);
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

void Win32Window::makeFonts() {
    font_ = windowFont(*layout_, units_.dpi());
    controlFonts_.clear();
    for (const auto& spec : layout_->controls)
        controlFonts_.push_back(controlFont(spec.font, *layout_, units_.dpi()));
}

// The logical size of a text in a control's font, at 96 DPI.
namespace {
SIZE textExtent(const rt::ControlSpec& spec, const rt::Layout& layout, std::wstring_view text,
                TEXTMETRICW* metrics, int dpi = 96) {
    Font own = controlFont(spec.font, layout, dpi);
    Font window = windowFont(layout, dpi);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, own.get() != nullptr ? own.get() : window.get());
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    if (metrics != nullptr) GetTextMetricsW(dc, metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return extent;
}
}  // namespace

RECT Win32Window::geometryFor(int index) const {
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const DialogUnits& u = units_;
    if (spec.kind == ControlKind::Line) {
        const int margin = (std::max(spec.lineWidth, 1) + 1) / 2;
        int x0 = u.x(spec.x), y0 = u.y(spec.y);
        int x1 = u.x(spec.x + spec.w), y1 = u.y(spec.y + spec.h);
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        return RECT{u.scale(x0 - margin), u.scale(y0 - margin), u.scale(x1 + margin + 1),
                    u.scale(y1 + margin + 1)};
    }
    const int left = u.x(spec.x);
    const int top = u.y(spec.y);
    int width = u.x(spec.x + spec.w) - left;
    int height = u.y(spec.y + spec.h) - top;
    if (spec.w == 0 || spec.h == 0) {
        // Sizes left to the window system fit the content in the control's own font.
        TEXTMETRICW metrics{};
        const std::wstring caption = wide(spec.text);
        const SIZE extent = textExtent(spec, *layout_, caption, &metrics);
        const SIZE letters = textExtent(
            spec, *layout_, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", nullptr);
        const int charWidth = (letters.cx / 26 + 1) / 2;
        const auto picture = rt::Picture::parse(spec.picture);
        const int chars = picture ? picture->width : 0;
        switch (spec.kind) {
            case ControlKind::Text:
                if (spec.w == 0) {
                    // As wide as its picture, but no wider than what holds it.
                    int right = u.x(layout_->w);
                    for (const auto& other : layout_->controls) {
                        if (&other == &spec || !isContainer(other.kind) || other.w <= 0 ||
                            other.h <= 0)
                            continue;
                        const int l = u.x(other.x), t = u.y(other.y);
                        const int r = u.x(other.x + other.w), b = u.y(other.y + other.h);
                        if (left >= l && left < r && top >= t && top < b &&
                            (r - l) < right - u.x(0))
                            right = std::min(right, r);
                    }
                    width = std::min(chars * charWidth + 2, right - left);
                }
                if (spec.h == 0) height = metrics.tmHeight;
                break;
            case ControlKind::Fixed:
                if (spec.w == 0) width = extent.cx;
                if (spec.h == 0) height = metrics.tmHeight;
                break;
            case ControlKind::Entry:
                if (spec.w == 0) width = chars * charWidth + 8;
                if (spec.h == 0) height = u.y(kEntryHeight);
                break;
            case ControlKind::Button:
                if (spec.w == 0) width = extent.cx + 2 * charWidth;
                if (spec.h == 0) height = u.y(kButtonHeight);
                break;
            case ControlKind::Check:
            case ControlKind::Radio:
                // The system's box, a gap and the caption.
                if (spec.w == 0) width = 13 + 6 + extent.cx;
                if (spec.h == 0) height = std::max<int>(13, metrics.tmHeight) + 2;
                break;
            default:
                if (spec.w == 0) width = extent.cx + 8;
                if (spec.h == 0) height = metrics.tmHeight + 4;
                break;
        }
    }
    RECT r{u.scale(left), u.scale(top), u.scale(left + width), u.scale(top + height)};
    // A text sized to its font keeps the font's own height at this scale, which rounds
    // apart from the logical height scaled.
    if (spec.h == 0 && (spec.kind == ControlKind::Text || spec.kind == ControlKind::Fixed)) {
        TEXTMETRICW device{};
        textExtent(spec, *layout_, L"", &device, u.dpi());
        r.bottom = std::max<LONG>(r.bottom, r.top + device.tmHeight);
    }
    // So does a label sized to its text: its width.
    if (spec.w == 0 && spec.kind == ControlKind::Fixed) {
        const SIZE device = textExtent(spec, *layout_, wide(spec.text), nullptr, u.dpi());
        r.right = std::max<LONG>(r.right, r.left + device.cx);
    }
    return r;
}

// The text that names an entry for a screen reader: the fixed text or text field on its
// left in its row, the nearest one.
int Win32Window::labelOf(int index, const std::vector<RECT>& rects) const {
    if (layout_->controls[static_cast<std::size_t>(index)].kind != ControlKind::Entry) return -1;
    const RECT mine = rects[static_cast<std::size_t>(index)];
    const int middle = (mine.top + mine.bottom) / 2;
    int best = -1;
    for (int i = 0; i < controlCount(); ++i) {
        const auto kind = layout_->controls[static_cast<std::size_t>(i)].kind;
        if (i == index || (kind != ControlKind::Fixed && kind != ControlKind::Text)) continue;
        const RECT r = rects[static_cast<std::size_t>(i)];
        if (r.top > middle || r.bottom < middle || (r.left + r.right) / 2 >= mine.left) continue;
        if (best < 0 || r.right > rects[static_cast<std::size_t>(best)].right) best = i;
    }
    return best;
}

void Win32Window::buildControls() {
    makeFonts();
    const std::size_t n = layout_->controls.size();
    controls_.assign(n, nullptr);
    controlBrushes_.assign(n, nullptr);
    lastEntryText_.assign(n, {});
    std::vector<RECT> rects(n);
    for (std::size_t i = 0; i < n; ++i)
        rects[i] = geometryFor(static_cast<int>(i));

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
                s |= BS_PUSHBUTTON;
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

    // Child order is creation order, but each entry goes just after its label, as screen
    // readers name an entry by the text before it.
    for (int i = 0; i < controlCount(); ++i)
        make(i);
    for (int i = 0; i < controlCount(); ++i) {
        if (const int label = labelOf(i, rects); label >= 0 && control(label) && control(i))
            SetWindowPos(control(i), control(label), 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Panels, regions and frames lie beneath what they hold, the outermost lowest.
    for (int i = controlCount() - 1; i >= 0; --i) {
        if (isContainer(layout_->controls[static_cast<std::size_t>(i)].kind) && control(i))
            SetWindowPos(control(i), HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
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

// Two pixels between an entry's border and its text on either side: the room its picture's
// characters were given.
void Win32Window::setEntryMargins(HWND entry) const {
    const int margin = units_.scale(2);
    SendMessageW(entry, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
}

void Win32Window::placeControls() {
    makeFonts();
    for (int i = 0; i < controlCount(); ++i) {
        HWND c = control(i);
        if (c == nullptr) continue;
        const RECT r = geometryFor(i);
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

void Win32Window::dpiChanged(int dpi, const RECT* suggested) {
    if (dpi == units_.dpi()) return;
    units_ = DialogUnits(base_, dpi);
    if (kind_ != rt::WindowKind::Frame) {
        const RECT r = outerRect(clientSize(), style(), exStyle(), false, dpi);
        if (suggested != nullptr) {
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, r.right - r.left,
                         r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        placeControls();
    } else if (suggested != nullptr) {
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Window::centreOver(HWND over) {
    RECT target{};
    if (over != nullptr) {
        GetWindowRect(over, &target);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &target, 0);
    }
    RECT mine{};
    GetWindowRect(hwnd_, &mine);
    const int w = mine.right - mine.left;
    const int h = mine.bottom - mine.top;
    int x = (target.left + target.right - w) / 2;
    int y = (target.top + target.bottom - h) / 2;
    // A window larger than the one it is centred over stays on the screen, title bar first.
    MONITORINFO mi{sizeof mi, {}, {}, 0};
    if (GetMonitorInfoW(MonitorFromWindow(over != nullptr ? over : hwnd_, MONITOR_DEFAULTTONEAREST),
                        &mi)) {
        const RECT room = mi.rcWork;
        x = std::max<int>(room.left, std::min<int>(x, room.right - w));
        y = std::max<int>(room.top, std::min<int>(y, room.bottom - h));
    }
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Beside `owner` by the rule every windowing system follows (rt::besidePlace), in the work
// area of the owner's monitor.
void Win32Window::placeBeside(const Win32Window& owner) {
    RECT o{};
    GetWindowRect(owner.hwnd_, &o);
    RECT mine{};
    GetWindowRect(hwnd_, &mine);
    const LONG w = mine.right - mine.left;
    const LONG h = mine.bottom - mine.top;
    MONITORINFO mi{sizeof mi, {}, {}, 0};
    GetMonitorInfoW(MonitorFromWindow(owner.hwnd_, MONITOR_DEFAULTTONEAREST), &mi);
    const RECT screen = mi.rcWork;
    RECT clear{};
    for (int i = 0; i < owner.controlCount(); ++i) {
        HWND c = owner.control(i);
        if (c == nullptr || !owner.layout_->controls[static_cast<std::size_t>(i)].keepClear ||
            !IsWindowVisible(c))
            continue;
        RECT r{};
        GetWindowRect(c, &r);
        UnionRect(&clear, &clear, &r);
    }
    const auto screenRect = [](const RECT& r) {
        return rt::ScreenRect{static_cast<int>(r.left), static_cast<int>(r.top),
                              static_cast<int>(r.right), static_cast<int>(r.bottom)};
    };
    const rt::ScreenRect best =
        rt::besidePlace(screenRect(o), static_cast<int>(w), static_cast<int>(h), screenRect(screen),
                        screenRect(clear), units_.scale(4));
    SetWindowPos(hwnd_, nullptr, best.left, best.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::show() {
    if (hwnd_ == nullptr) return;
    switch (kind_) {
        case rt::WindowKind::Frame:
            ShowWindow(hwnd_, layout_->maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
            break;
        case rt::WindowKind::MdiChild:
        case rt::WindowKind::Plain:
            ShowWindow(hwnd_, SW_SHOW);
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
            SendMessageW(c, BM_SETCHECK, view.checked ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ControlKind::Option: {
            int n = 0;
            for (int i = 0; i < controlCount(); ++i) {
                const auto& r = layout_->controls[static_cast<std::size_t>(i)];
                if (r.kind != ControlKind::Radio || r.parent != spec.field || spec.field == 0)
                    continue;
                ++n;
                SendMessageW(control(i), BM_SETCHECK,
                             n == view.choice ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            break;
        }
        default:
            break;
    }
    if ((IsWindowEnabled(c) != FALSE) != view.enabled) EnableWindow(c, view.enabled);
    const bool visible = (GetWindowLongPtrW(c, GWL_STYLE) & WS_VISIBLE) != 0;
    if (visible != view.visible) ShowWindow(c, view.visible ? SW_SHOWNA : SW_HIDE);
    applying_ = false;
}

void Win32Window::update(int index, const rt::ControlView& view) {
    if (index < 0 || index >= controlCount()) return;
    views_[static_cast<std::size_t>(index)] = view;
    applyView(index);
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

bool Win32Window::binds(int code) const {
    return rt::bindsKey(keys_, code);
}

void Win32Window::destroy() {
    if (hwnd_ == nullptr) return;
    closing_ = true;
    HWND hwnd = hwnd_;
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

int Win32Window::focusedControl() const {
    HWND focus = GetFocus();
    if (focus != nullptr && system_.windowOf(focus) == this) return indexOf(focus);
    return runtimeFocus_;
}

void Win32Window::report(rt::Input::Kind kind, int index, int code, std::string text) {
    system_.report(id_, rt::Input{kind, index, code, std::move(text)});
}

// --- what the learner does

void Win32Window::entryChanged(int index) {
    HWND c = control(index);
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const rt::EntryRules rules = rt::entryRules(spec);
    const std::wstring text = windowText(c);
    std::wstring& last = lastEntryText_[static_cast<std::size_t>(index)];
    const auto set = [&](const std::wstring& shown, std::size_t caret) {
        applying_ = true;
        SetWindowTextW(c, shown.c_str());
        SendMessageW(c, EM_SETSEL, caret, caret);
        applying_ = false;
    };
    if (const auto accepted = rt::applyEntryRules(rules, utf8(text))) {
        const std::wstring shown = wide(*accepted);
        if (shown != text) {
            DWORD start = 0, end = 0;
            SendMessageW(c, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            set(shown, std::min<std::size_t>(end, shown.size()));  // upper-cased
        }
        last = shown;
        report(rt::Input::Kind::TextEdited, index, 0, *accepted);
        return;
    }
    // What the edit inserted: the part between what it left of the old text in front and
    // behind. A paste keeps what the rules admit of it.
    std::size_t front = 0;
    while (front < text.size() && front < last.size() && text[front] == last[front])
        ++front;
    std::size_t back = 0;
    while (back < text.size() - front && back < last.size() - front &&
           text[text.size() - 1 - back] == last[last.size() - 1 - back])
        ++back;
    const auto pasted = rt::insertIntoEntry(rules, utf8(text.substr(0, front)),
                                            utf8(text.substr(front, text.size() - front - back)),
                                            utf8(text.substr(text.size() - back)));
    if (!pasted) {
        set(last, front);
        MessageBeep(MB_OK);
        return;
    }
    const std::wstring shown = wide(pasted->text);
    set(shown, std::min(pasted->caret, shown.size()));
    last = shown;
    if (pasted->dropped) MessageBeep(MB_OK);
    report(rt::Input::Kind::TextEdited, index, 0, pasted->text);
}

LRESULT Win32Window::handleControl(int index, HWND hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
    const auto kind = layout_->controls[static_cast<std::size_t>(index)].kind;
    const bool button =
        kind == ControlKind::Button || kind == ControlKind::Check || kind == ControlKind::Radio;
    switch (message) {
        case WM_SETFOCUS:
            // An entry the learner clicks into has the focus; buttons, check boxes and
            // radios report the click, and the runtime moves the focus itself.
            if (!applying_ && !closing_ && kind == ControlKind::Entry && index != runtimeFocus_ &&
                inputEnabled_) {
                runtimeFocus_ = index;
                report(rt::Input::Kind::FocusMoved, index);
            }
            break;
        case WM_KEYDOWN:
            // Enter on a button that has the focus presses it, where no window key took it;
            // Space the standard control presses itself.
            if (const int code = keyCode(wParam);
                code != rt::key::Space && rt::pressesFocused(kind, code) && inputEnabled_) {
                report(rt::Input::Kind::Clicked, index);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == L'\r' || wParam == L'\t' || wParam == 0x1B) return 0;
            break;
        case WM_LBUTTONUP:
            if (button) {
                clicked_ = false;
                const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
                // A press let go beside the button clicks nothing: the focus goes back
                // where the runtime has it.
                if (!clicked_ && !closing_ && GetFocus() == hwnd && runtimeFocus_ != index)
                    takeFocus();
                return result;
            }
            break;
        case WM_CONTEXTMENU:
            if (!inputEnabled_) return 0;
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT Win32Window::defaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (kind_) {
        case rt::WindowKind::Frame:
            return DefFrameProcW(hwnd_, mdiClient_, message, wParam, lParam);
        case rt::WindowKind::MdiChild:
            return DefMDIChildProcW(hwnd_, message, wParam, lParam);
        case rt::WindowKind::Plain:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (lParam == 0 && kind_ == rt::WindowKind::Frame) {
                for (const auto& entry : layout_->menu) {
                    if (entry.dropDown || commandOf(entry.field) != static_cast<UINT>(id)) continue;
                    if (inputEnabled_) report(rt::Input::Kind::MenuChosen, -1, entry.field);
                    return 0;
                }
                break;
            }
            const int index = indexOf(reinterpret_cast<HWND>(lParam));
            if (index < 0) break;
            const auto kind = layout_->controls[static_cast<std::size_t>(index)].kind;
            if (code == BN_CLICKED && (kind == ControlKind::Button || kind == ControlKind::Check ||
                                       kind == ControlKind::Radio)) {
                clicked_ = true;
                if (inputEnabled_ && !applying_) report(rt::Input::Kind::Clicked, index);
                return 0;
            }
            if (code == EN_CHANGE && kind == ControlKind::Entry && !applying_ && !closing_) {
                entryChanged(index);
                return 0;
            }
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            const int index = indexOf(reinterpret_cast<HWND>(lParam));
            const rt::ControlSpec* spec =
                index >= 0 ? &layout_->controls[static_cast<std::size_t>(index)] : nullptr;
            if (spec != nullptr && spec->color) {
                SetTextColor(dc, colour(*spec->color));
            } else if (layout_->textColor && message != WM_CTLCOLOREDIT) {
                SetTextColor(dc, colour(*layout_->textColor));
            }
            if (spec != nullptr && spec->background) {
                SetBkColor(dc, colour(*spec->background));
                return reinterpret_cast<LRESULT>(controlBrushes_[static_cast<std::size_t>(index)]);
            }
            if (message == WM_CTLCOLOREDIT) break;
            if (layout_->background) {
                SetBkColor(dc, colour(*layout_->background));
                return reinterpret_cast<LRESULT>(background_);
            }
            SetBkColor(dc, GetSysColor(COLOR_3DFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
        }
        case WM_ERASEBKGND:
            if (kind_ == rt::WindowKind::Frame) break;
            {
                RECT r{};
                GetClientRect(hwnd_, &r);
                FillRect(reinterpret_cast<HDC>(wParam), &r,
                         background_ != nullptr ? background_ : GetSysColorBrush(COLOR_3DFACE));
            }
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (kind_ != rt::WindowKind::Frame && inputEnabled_) {
                if (const int code = mouseCode(message, wParam); code != 0)
                    report(rt::Input::Kind::MouseClicked, -1, code);
            }
            break;
        case WM_CLOSE:
            if (inputEnabled_ && !closing_) report(rt::Input::Kind::CloseBox);
            return 0;  // the runtime closes the window, or not
        case WM_SYSCOMMAND:
            // Windows keep the size their layout gives them.
            switch (wParam & 0xFFF0) {
                case SC_MAXIMIZE:
                    if (!layout_->maximiseBox) return 0;
                    break;
                case SC_MINIMIZE:
                    if (!layout_->minimiseBox) return 0;
                    break;
                case SC_SIZE:
                    if (layout_->border != rt::Border::Resizable) return 0;
                    break;
                default:
                    break;
            }
            break;
        case WM_ACTIVATE:
            if (kind_ == rt::WindowKind::Plain) {
                if (LOWORD(wParam) != WA_INACTIVE) {
                    if (!system_.activating() && !closing_) report(rt::Input::Kind::Activated);
                    takeFocus();
                }
                return 0;
            }
            if (kind_ == rt::WindowKind::Frame && LOWORD(wParam) != WA_INACTIVE &&
                !system_.activating() && !closing_) {
                // The frame comes with its active child.
                HWND child =
                    reinterpret_cast<HWND>(SendMessageW(mdiClient_, WM_MDIGETACTIVE, 0, 0));
                Win32Window* w = system_.windowOf(child);
                system_.report(w != nullptr ? w->id() : id_,
                               rt::Input{rt::Input::Kind::Activated, -1, 0, {}});
            }
            break;
        case WM_MDIACTIVATE:
            if (reinterpret_cast<HWND>(lParam) == hwnd_ && !system_.activating() && !closing_)
                report(rt::Input::Kind::Activated);
            break;
        case WM_KILLFOCUS:
            focusAlone_ = false;
            break;
        case WM_SETFOCUS:
            if (kind_ == rt::WindowKind::Frame && focusAlone_) return 0;
            if (kind_ != rt::WindowKind::Frame) {
                const LRESULT result = defaultProc(message, wParam, lParam);
                takeFocus();
                return result;
            }
            break;
        case WM_DPICHANGED:
            if (kind_ != rt::WindowKind::MdiChild) {
                const int dpi = HIWORD(wParam);
                dpiChanged(dpi, reinterpret_cast<const RECT*>(lParam));
                if (kind_ == rt::WindowKind::Frame) {
                    for (Win32Window* w : system_.windows()) {
                        if (w->kind_ == rt::WindowKind::MdiChild) w->dpiChanged(dpi, nullptr);
                    }
                }
                return 0;
            }
            break;
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return defaultProc(message, wParam, lParam);
}

}  // namespace tornavik::win32
