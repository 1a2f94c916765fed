// The standard controls of a window: their geometry, creation, child order and fonts,
// and the tooltips that go with them.

#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/text.h"
#include "platform/win32/window_classes.h"
#include "runtime/input_rules.h"
#include "runtime/picture.h"

namespace tornavik::win32 {
namespace {

using rt::ControlKind;

// Default sizes in dialogue units, where the layout leaves a size to the window system.
constexpr int kButtonHeight = 14;
constexpr int kEntryHeight = 12;

}  // namespace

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

}  // namespace tornavik::win32
