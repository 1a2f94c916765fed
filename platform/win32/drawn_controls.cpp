// Our own small controls, for what the system has no class for: bevelled panels and
// regions, lines, the picture. They draw, and let every click through to their window.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "platform/win32/accessibility.h"
#include "platform/win32/picture.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/window_classes.h"

namespace tornavik::win32 {
namespace {

using rt::ControlKind;

// A panel whose layout gives no bevel values: a slightly raised 3-D panel.
constexpr std::array<int, 3> kDefaultPanelBevel{1, 0, 0};

// Draws abs(width) rings one pixel thick, each inside the last: raised (light above and left) for
// a positive width, sunken for a negative one, nothing for 0. It stops early once the rectangle is
// a pixel or less across.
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
        // LineTo leaves out its end point, hence the ends at r.right above and r.top - 1 below.
        // This second stroke also repaints the bottom left and top right corners in its own
        // colour.
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.right - 1, r.bottom - 1);
        LineTo(dc, r.right - 1, r.top - 1);
        InflateRect(&r, -1, -1);
    }
    // A pen cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

// Borrowed from the parent window's object for the length of one paint; both are null when the
// control is not found.
struct Drawn {
    const rt::ControlSpec* spec = nullptr;
    const DialogUnits* units = nullptr;
};

Drawn drawnOf(HWND hwnd) {
    Win32Window* w = windowFromHandle(GetParent(hwnd));
    if (w == nullptr) return {};
    // The window's control handles and its layout's controls share one index, which leads from the
    // handle to the spec.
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
            // Drawn over the fill's edge; the rectangle then shrinks by a pixel so that the bevel
            // lies inside the border.
            if (spec.color) {
                HBRUSH border = CreateSolidBrush(colour(*spec.color));
                FrameRect(dc, &r, border);
                DeleteObject(border);
                InflateRect(&r, -1, -1);
            }
            std::optional<std::array<int, 3>> bevel = spec.bevel;
            // Only a panel gets the default; a region without bevel values stays flat.
            if (spec.kind == ControlKind::Panel && !bevel) bevel = kDefaultPanelBevel;
            if (bevel) {
                const auto [outer, inner, gap] = *bevel;
                const int scale = std::max(1, d.units->scale(1));
                drawBevel(dc, r, outer * scale);
                // The inner bevel starts after the outer one and the gap. With {1, -1, 2} at scale
                // 2, a raised bevel 2 pixels wide is followed by a sunken one that begins (1 + 2)
                // * 2 = 6 pixels in.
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
            // The rectangle goes as two points from screen to parent coordinates, the ones the
            // layout's positions scale to. Subtracting its corner below turns the line's ends into
            // the control's own coordinates, wherever the control was placed around the line.
            MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&placed), 2);
            const int x0 = u.scale(u.x(spec.x)) - placed.left;
            const int y0 = u.scale(u.y(spec.y)) - placed.top;
            const int x1 = u.scale(u.x(spec.x + spec.w)) - placed.left;
            const int y1 = u.scale(u.y(spec.y + spec.h)) - placed.top;
            LOGBRUSH brush{BS_SOLID, spec.color ? colour(*spec.color) : RGB(0, 0, 0), 0};
            // A geometric pen can be wider than one pixel, and flat caps end the line at its end
            // points instead of half a width beyond them.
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

}  // namespace

// The window procedure of the panel, line and picture classes. It keeps no state for a control:
// each paint looks the spec up again through the parent, so a changed scale shows at the next
// repaint.
LRESULT CALLBACK drawnProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETOBJECT:
            // Zero means the query was not answered here, and the default procedure takes it.
            if (const LRESULT answer = answerAccessibilityQuery(hwnd, wParam, lParam)) return answer;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_NCHITTEST:
            // Sends the mouse on to the window beneath in the same thread, here the parent.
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
            // After the background, which would otherwise cover it.
            paintDrawn(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace tornavik::win32
