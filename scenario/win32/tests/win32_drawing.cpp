// The layout suite's reading of the system's own windows: each control's text measured in
// the font the system draws it in, and for an edit where it has drawn its characters
// (EM_GETFIRSTVISIBLELINE, EM_POSFROMCHAR, EM_GETRECT).
#include "scenario/win32/tests/win32_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/win32/text.h"
#include "platform/win32/text_metrics.h"
#include "platform/win32/win32_window.h"
#include "runtime/control_geometry.h"
#include "scenario/tests/drawing.h"
#include "scenario/win32/win32_screen.h"

namespace tornavik::win32 {

RECT placed(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // The RECT is handed over as two POINTs, its top left and bottom right corners, and the null
    // source window means screen coordinates, which is what GetWindowRect gave.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool shown(HWND control) {
    // The control's own style bit is read rather than IsWindowVisible, which also answers false
    // for a shown control whose parent is hidden.
    return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

void writeShot(HWND hwnd, const std::string& name) {
    const char* dir = std::getenv("TORNAVIK_SHOTS");
    if (dir == nullptr) return;
    // What the system has still to paint, painted first.
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    std::filesystem::create_directories(dir);
    RECT window{};
    GetWindowRect(hwnd, &window);
    // A maximised window's frame lies partly off the screen; only the screen can be copied.
    const RECT screenArea{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT r{};
    IntersectRect(&r, &window, &screenArea);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // A positive height makes the bitmap bottom-up, the row order a BMP file takes, so the bits
    // can go out below without being turned over.
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // GDI may still hold the copy in its batch; flushing it makes the pixels present before `bits`
    // is read directly.
    GdiFlush();
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) / 4
    // * 4 gives 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t size = stride * static_cast<std::size_t>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // A 24-bit bitmap needs no colour table here, so the pixels follow the two headers at once.
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + size);
    std::ofstream out(std::string(dir) + "/" + name + ".bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(BITMAPINFOHEADER));
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(size));
    // The bitmap has to be out of the device context before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

}  // namespace tornavik::win32

namespace tornavik::scenario::layout {
namespace {

using rt::ControlKind;
using win32::Win32Window;

Box box(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Gives a caption as it is drawn: a single ampersand vanishes and a doubled one leaves one, so
// "&Codieren" becomes "Codieren" and "A && B" becomes "A & B". An ampersand at the very end has
// nothing to mark and stays.
std::wstring withoutMnemonic(const std::wstring& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// The extent of `text` in the font the control draws in, and a line's height.
SIZE extentIn(HWND control, const std::wstring& text) {
    HDC dc = GetDC(control);
    // Without the control's own font selected, the extent would be that of whatever font the
    // device context holds.
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    // The height is at least the font's full line, whatever extent the text itself gave.
    return SIZE{extent.cx, std::max<LONG>(extent.cy, metrics.tmHeight)};
}

// Places the text at the left of its room whatever its real alignment, so for a centred caption
// the check is one of width: 60 pixels in a room from 4 to 58 end at 64, and expectWhole reports
// it.
DrawnText extentIn(HWND control, const std::wstring& text, const Box& room) {
    const SIZE extent = extentIn(control, text);
    return {win32::utf8(text), room, room.left, room.left + extent.cx, extent.cy};
}

// Where the edit has drawn its text: its first visible character, the left of its first
// character and the right of its last, inside its formatting rectangle.
DrawnText drawnEdit(HWND edit) {
    const std::wstring text = win32::windowText(edit);
    RECT format{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    DrawnText d = extentIn(edit, text, box(format));
    // An empty text has no character to ask the position of, and `text.size() - 1` below would
    // wrap around.
    if (text.empty()) return d;
    const auto xOf = [&](std::size_t k) {
        // The coordinate is a signed 16-bit value: a first character scrolled 3 pixels out to the
        // left must come out as -3, not as 65533.
        return static_cast<int>(static_cast<short>(
            LOWORD(SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(k), 0))));
    };
    // For a single-line edit this message answers with the index of the first visible character,
    // so anything but 0 means the text has scrolled.
    d.firstShown = static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    d.left = xOf(0);
    // The position given is the left edge of the last character; its own width leads to the right
    // end of the text.
    d.right = xOf(text.size() - 1) + extentIn(edit, text.substr(text.size() - 1)).cx;
    return d;
}

std::optional<DrawnText> drawnText(const Win32Window& w, int index) {
    HWND c = w.control(index);
    const auto kind = w.layout().controls[static_cast<std::size_t>(index)].kind;
    RECT client{};
    GetClientRect(c, &client);
    Box room = box(client);
    // The insets below are counted in these steps, so that they grow with the window's DPI.
    const int scale = w.units().scale(1);
    const std::wstring text = withoutMnemonic(win32::windowText(c));
    switch (kind) {
        case ControlKind::Fixed:
        case ControlKind::Text:
            // Measured with its ampersands as they stand, unlike the captions below.
            return extentIn(c, win32::windowText(c), room);
        case ControlKind::Entry:
            return drawnEdit(c);
        case ControlKind::Button:
            // The button's 3-D border, two pixels on either side.
            return extentIn(c, text, {2 * scale, 2 * scale, room.right - 2 * scale,
                                      room.bottom - 2 * scale});
        case ControlKind::Check:
        case ControlKind::Radio: {
            // The system's box and the gap after it.
            const int box = GetSystemMetrics(SM_CXMENUCHECK) + 3 * scale;
            return extentIn(c, text, {box, 0, room.right, room.bottom});
        }
        case ControlKind::Group:
        case ControlKind::Option:
            // An engaged but empty result: the control can carry a caption and has none, which
            // bearsText tells apart by the empty text.
            if (text.empty()) return DrawnText{};
            // The caption stands on the frame, a few pixels in from either side.
            return extentIn(c, text, {8 * scale, 0, room.right - 8 * scale, room.bottom});
        default:
            return std::nullopt;
    }
}

// The screen's pixels over the control, as the system drew it.
Pixels captured(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    Pixels d{r.right - r.left, r.bottom - r.top, {}};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = d.width;
    info.bmiHeader.biHeight = -d.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, d.width, d.height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    // At 32 bits a row needs no padding, so the whole bitmap is one run of width times height
    // pixels.
    d.rgb.assign(p, p + static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height));
    // The top byte is no part of the colour. Cleared, it cannot make two equal pictures differ,
    // and white compares equal to 0xFFFFFF.
    for (auto& px : d.rgb)
        px &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return d;
}

// Answers the layout suite's questions from live windows run by its own driver. The measured calls
// (client, rect, drawn) ask the system, while the designed ones compute from the layout, so that
// comparing the two means something. Window ids are looked up afresh at each call.
class Win32Drawing final : public Drawing {
  public:
    ScreenDriver& driver() override { return driver_; }

    Box client(rt::WindowId id) override {
        RECT r{};
        GetClientRect(window(id).hwnd(), &r);
        return box(r);
    }
    Box designedClient(rt::WindowId id) override {
        const Win32Window& w = window(id);
        const auto& u = w.units();
        // Units become pixels at 96 DPI first and are scaled after: the splash's 204 × 95 units at
        // a base of 6 × 13 are 306 × 154, and 459 × 231 at 144 DPI.
        return {0, 0, u.scale(u.x(w.layout().w)), u.scale(u.y(w.layout().h))};
    }
    std::pair<int, int> logicalClient(rt::WindowId id) override {
        const Box c = client(id);
        const int dpi = window(id).units().dpi();
        // MulDiv rounds to the nearest pixel, undoing the scaling: 459 at 144 DPI is 306 again.
        return {MulDiv(c.width(), 96, dpi), MulDiv(c.height(), 96, dpi)};
    }
    Box rect(rt::WindowId id, int index) override {
        return box(win32::placed(window(id).control(index)));
    }
    Box designedRect(rt::WindowId id, int index) override {
        const Win32Window& w = window(id);
        const int dpi = w.units().dpi();
        // The runtime computes the rectangles of the whole layout from the text metrics at 96 DPI
        // and at the window's own; one of them is picked out.
        return rt::controlRects(w.layout(), win32::Win32TextMetrics(96), dpi,
                                win32::Win32TextMetrics(dpi))[static_cast<std::size_t>(index)];
    }
    bool shown(rt::WindowId id, int index) override {
        return win32::shown(window(id).control(index));
    }
    std::optional<DrawnText> drawn(rt::WindowId id, int index) override {
        return drawnText(window(id), index);
    }
    void show(rt::WindowId id, int index, const std::string& utf8) override {
        rt::ControlView view;
        // The present visibility is carried over, so that showing a test text neither reveals nor
        // hides the control.
        view.visible = shown(id, index);
        view.text = utf8;
        window(id).update(index, view);
    }

    // Extents and positions come from GDI in whole pixels, so expectWhole compares them exactly.
    int edgeSlack() const override { return 0; }

    Pixels pixels(rt::WindowId id, int index) override {
        HWND control = window(id).control(index);
        // The picture is copied from the screen, so the control is painted at once and the driver
        // settled first; otherwise a change of style might not show in it yet.
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_TRUE(driver_.settle());
        return captured(control);
    }
    bool isDefault(rt::WindowId id, int index) override {
        // The button type is a number in the low bits, not a flag: an automatic check box is 3,
        // which has the bit of BS_DEFPUSHBUTTON (1) set, so the masked value is compared whole.
        return (GetWindowLongPtrW(window(id).control(index), GWL_STYLE) & BS_TYPEMASK) ==
               BS_DEFPUSHBUTTON;
    }
    // Changes only the button's style and repaints it; which button Enter presses is not set here.
    // A caller comparing the two looks puts the old style back afterwards.
    void setDefault(rt::WindowId id, int index, bool isDefault) override {
        SendMessageW(window(id).control(index), BM_SETSTYLE,
                     isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }

    // Expects nothing of the window: it prints the sizes and leaves a picture if one is asked for.
    void checkToolkit(rt::WindowId id, const std::string& name) override {
        const Win32Window& w = window(id);
        // For the record: the client area's logical size, and the base units.
        const auto [width, height] = logicalClient(id);
        const Box c = client(id);
        std::cout << "window " << w.layout().name << " client " << width << " x " << height
                  << " logical, " << c.width() << " x " << c.height() << " at " << w.units().dpi()
                  << " DPI; base units " << w.units().base().x << " x " << w.units().base().y
                  << "\n";
        win32::writeShot(w.hwnd(), name);
    }

  private:
    // The id must be that of an open window, as the pointer is dereferenced at once.
    Win32Window& window(rt::WindowId id) { return *driver_.windowing().window(id); }

    // Declared before the driver, which is constructed with it; members are built in this order
    // and destroyed in reverse.
    std::ostringstream out_;
    win32::Win32Driver driver_{out_};
};

}  // namespace

// The shared suite gets its toolkit through this function alone. Its fixture calls it once per
// test, so each test runs on a driver of its own.
std::unique_ptr<Drawing> makeDrawing() {
    return std::make_unique<Win32Drawing>();
}

}  // namespace tornavik::scenario::layout
