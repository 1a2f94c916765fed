// Every window of the program on the system's own windows, as its layout was designed, at
// the DPI the test runs under (ctest runs it under Wine at 96, 144 and 192 DPI):
//   - the client area is the layout's size in its font's base units, in logical pixels,
//     times the DPI's scale;
//   - each control that shows a text has room for it in its own rectangle, measured in the
//     font the system draws it in: the text itself, plus the box of a radio or check box
//     and the border and margins of an entry or button;
//   - no text-bearing control overlaps a sibling that neither contains it nor lies in it;
//   - every control lies inside its window.
// With TORNAVIK_SHOTS set to a folder, it also writes a picture of every window there
// (NAME.bmp, the window with its frame as the system draws it).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/win32_windowing_system.h"
#include "loesungsweg/layout.h"
#include "runtime/events.h"
#include "runtime/picture.h"
#include "scenario/win32/win32_screen.h"

namespace tornavik::win32 {
namespace {

using rt::ControlKind;

std::string describe(const Win32Window& w, int index) {
    const auto& spec = w.layout().controls[static_cast<std::size_t>(index)];
    std::ostringstream s;
    s << w.layout().name << " control " << index << " (field " << spec.field << ")";
    return s.str();
}

std::wstring withoutMnemonic(const std::wstring& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// The extent of `text` in the font the control draws in.
SIZE extentIn(HWND control, const std::wstring& text) {
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return SIZE{extent.cx, std::max<LONG>(extent.cy, metrics.tmHeight)};
}

// The control's rectangle in its window's client coordinates.
RECT placed(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool overlaps(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

bool shown(HWND control) {
    return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The room a control leaves for its text, and that text; an empty text for controls that
// show none.
struct TextRoom {
    std::wstring text;
    SIZE room{};
};

TextRoom textRoomOf(const Win32Window& w, int index) {
    HWND c = w.control(index);
    const auto kind = w.layout().controls[static_cast<std::size_t>(index)].kind;
    RECT client{};
    GetClientRect(c, &client);
    const int scale = w.units().scale(1);
    std::wstring text = windowText(c);
    switch (kind) {
        case ControlKind::Fixed:
        case ControlKind::Text:
            return {text, {client.right, client.bottom}};
        case ControlKind::Entry: {
            const LRESULT margins = SendMessageW(c, EM_GETMARGINS, 0, 0);
            const int inner = client.right - LOWORD(margins) - HIWORD(margins);
            return {text, {inner, client.bottom}};
        }
        case ControlKind::Button:
            // The button's 3-D border, two pixels on either side.
            return {withoutMnemonic(text), {client.right - 4 * scale, client.bottom - 4 * scale}};
        case ControlKind::Check:
        case ControlKind::Radio:
            // The system's box and the gap after it.
            return {withoutMnemonic(text),
                    {client.right - GetSystemMetrics(SM_CXMENUCHECK) - 3 * scale, client.bottom}};
        case ControlKind::Group:
        case ControlKind::Option:
            if (text.empty()) return {};
            // The caption stands on the frame, a few pixels in from either side.
            return {withoutMnemonic(text), {client.right - 16 * scale, client.bottom}};
        default:
            return {};
    }
}

bool bearsText(const Win32Window& w, int index) {
    switch (w.layout().controls[static_cast<std::size_t>(index)].kind) {
        case ControlKind::Fixed:
        case ControlKind::Text:
        case ControlKind::Entry:
        case ControlKind::Radio:
        case ControlKind::Check:
            return true;
        case ControlKind::Button:
        case ControlKind::Option:
        case ControlKind::Group:
            return !textRoomOf(w, index).text.empty();
        default:
            return false;
    }
}

void expectRoomForText(const Win32Window& w, int index, const std::wstring& text,
                       const SIZE& room) {
    const SIZE extent = extentIn(w.control(index), text);
    EXPECT_LE(extent.cx, room.cx) << describe(w, index) << ": \"" << utf8(text) << "\" is "
                                  << extent.cx << " wide, the control has room for " << room.cx;
    EXPECT_LE(extent.cy, room.cy) << describe(w, index) << ": its text is " << extent.cy
                                  << " high, the control has room for " << room.cy;
}

void expectRoomForEveryText(const Win32Window& w) {
    for (int i = 0; i < w.controlCount(); ++i) {
        if (!shown(w.control(i))) continue;
        const auto [text, room] = textRoomOf(w, i);
        if (!text.empty()) expectRoomForText(w, i, text, room);
        // An entry the learner types into has room for as many digits as its picture holds.
        const auto& spec = w.layout().controls[static_cast<std::size_t>(i)];
        if (spec.kind == ControlKind::Entry && !spec.readOnly) {
            if (const auto picture = rt::Picture::parse(spec.picture))
                expectRoomForText(
                    w, i, std::wstring(static_cast<std::size_t>(picture->width), L'0'), room);
        }
    }
}

void expectNoOverlap(const Win32Window& w) {
    for (int i = 0; i < w.controlCount(); ++i) {
        if (!shown(w.control(i)) || !bearsText(w, i)) continue;
        const RECT mine = placed(w.control(i));
        for (int j = 0; j < w.controlCount(); ++j) {
            if (j == i || !shown(w.control(j))) continue;
            const RECT other = placed(w.control(j));
            if (contains(other, mine) || contains(mine, other) || !overlaps(mine, other)) continue;
            ADD_FAILURE() << describe(w, i) << " at " << mine.left << "," << mine.top << " "
                          << mine.right - mine.left << "x" << mine.bottom - mine.top << " overlaps "
                          << describe(w, j) << " at " << other.left << "," << other.top << " "
                          << other.right - other.left << "x" << other.bottom - other.top;
        }
    }
}

void expectInsideTheWindow(const Win32Window& w) {
    RECT client{};
    GetClientRect(w.hwnd(), &client);
    for (int i = 0; i < w.controlCount(); ++i) {
        const RECT r = placed(w.control(i));
        EXPECT_TRUE(contains(client, r))
            << describe(w, i) << " at " << r.left << "," << r.top << " " << r.right - r.left << "x"
            << r.bottom - r.top << " reaches outside the window's " << client.right << "x"
            << client.bottom;
    }
}

// The screen's pixels over the control, as the system drew it: 0xRRGGBB, row by row from
// the top.
struct Drawn {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};
Drawn captured(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    Drawn d;
    d.width = r.right - r.left;
    d.height = r.bottom - r.top;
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
    d.pixels.assign(p, p + static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height));
    for (auto& px : d.pixels)
        px &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return d;
}

// A pixel's brightest channel: 0 for black, 255 for white.
int brightest(std::uint32_t pixel) {
    return std::max({static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                     static_cast<int>(pixel & 0xFF)});
}

// Writes the window as the screen shows it, frame and all, as a 24-bit BMP file.
void writeShot(HWND hwnd, const std::string& path) {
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
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t size = stride * static_cast<std::size_t>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + size);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(BITMAPINFOHEADER));
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(size));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// What an edit hides of its text, read from what it draws: its first character must stand
// at the left of its formatting rectangle (not scrolled out) and its last must end inside
// it. Empty when the whole text shows.
std::string hiddenPartOf(HWND edit) {
    const std::wstring text = windowText(edit);
    if (text.empty()) return {};
    RECT room{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    const auto xOf = [&](std::size_t index) {
        const LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, index, 0);
        return static_cast<int>(static_cast<short>(LOWORD(at)));
    };
    const LRESULT nearest =
        SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(room.left, (room.top + room.bottom) / 2));
    std::ostringstream s;
    if (const int first = LOWORD(nearest); first != 0 || xOf(0) < room.left)
        s << "its first visible character is the " << first + 1 << ". (the first stands at x "
          << xOf(0) << ", its room begins at " << room.left << ")";
    const int lastEnd =
        xOf(text.size() - 1) + static_cast<int>(extentIn(edit, text.substr(text.size() - 1)).cx);
    if (lastEnd > room.right)
        s << (s.tellp() > 0 ? "; " : "") << "its last character ends at x " << lastEnd
          << ", its room at " << room.right;
    if (s.tellp() == 0) return {};
    return "\"" + utf8(text) + "\": " + s.str();
}

int dpiScaled(const Win32Window& w, int logical) {
    return w.units().scale(logical);
}

class EveryWindow : public ::testing::Test {
  protected:
    EveryWindow() {
        driver.start(1);
        settle();
    }
    void settle() { ASSERT_TRUE(driver.settle()); }
    Win32Window& active() {
        Win32Window* w = driver.windowing().window(driver.windowing().activeWindow());
        if (w == nullptr) throw std::runtime_error("no active window");
        return *w;
    }
    Win32Window& open(const char* menu) {
        EXPECT_EQ(driver.menu(menu), "");
        settle();
        return active();
    }
    int indexOf(const Win32Window& w, int field) {
        for (int i = 0; i < w.controlCount(); ++i) {
            if (w.layout().controls[static_cast<std::size_t>(i)].field == field) return i;
        }
        return -1;
    }
    // The layout rules, and the client area's logical size, printed for the record.
    void expectAsDesigned(const Win32Window& w, const char* shot) {
        RECT client{};
        GetClientRect(w.hwnd(), &client);
        const int logicalW = w.units().x(w.layout().w);
        const int logicalH = w.units().y(w.layout().h);
        EXPECT_EQ(client.right, dpiScaled(w, logicalW)) << w.layout().name;
        EXPECT_EQ(client.bottom, dpiScaled(w, logicalH)) << w.layout().name;
        std::cout << "window " << w.layout().name << " client " << logicalW << " x " << logicalH
                  << " logical, " << client.right << " x " << client.bottom << " at "
                  << w.units().dpi() << " DPI; base units " << w.units().base().x << " x "
                  << w.units().base().y << "\n";
        expectRoomForEveryText(w);
        expectNoOverlap(w);
        expectInsideTheWindow(w);
        if (const char* dir = std::getenv("TORNAVIK_SHOTS")) {
            // What the system has still to paint, painted first.
            RedrawWindow(w.hwnd(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            settle();
            std::filesystem::create_directories(dir);
            writeShot(w.hwnd(), std::string(dir) + "/" + shot + ".bmp");
        }
    }

    // The control painted anew, and what the screen then shows of it.
    Drawn drawn(HWND control) {
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        settle();
        return captured(control);
    }

    std::ostringstream out;
    Win32Driver driver{out};
};

TEST_F(EveryWindow, TheSplash) {
    // Shown over the frame, which keeps the activation.
    Win32Window* shown = driver.windowing().window(2);
    ASSERT_NE(shown, nullptr);
    Win32Window& splash = *shown;
    ASSERT_EQ(splash.layout().name, "SPLASHPROC$WINDOW");
    expectAsDesigned(splash, "splash");
}

// The splash takes no keyboard: the frame keeps the activation, and the learner's keys reach
// its menu at once (Alt+Z, C: "Codieren") while the splash still shows.
TEST_F(EveryWindow, TheSplashLeavesTheKeyboardWithTheFrame) {
    Win32Window* frame = driver.windowing().frame();
    Win32Window* splash = driver.windowing().window(2);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(IsWindowVisible(splash->hwnd()));
    EXPECT_EQ(GetActiveWindow(), frame->hwnd());
    const auto press = [](WORD key, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return in;
    };
    INPUT keys[] = {press(VK_MENU, false), press('Z', false), press('Z', true),
                    press(VK_MENU, true),  press('C', false), press('C', true)};
    ASSERT_EQ(SendInput(6, keys, sizeof(INPUT)), 6u);
    const auto encoding = [&] {
        for (Win32Window* w : driver.windowing().windows()) {
            if (w->layout().name == "CODIEREN$CODEWINDOW") return true;
        }
        return false;
    };
    // The menu's own loop takes the keys; waited for with a generous bound.
    const DWORD until = GetTickCount() + 10000;
    while (!encoding() && GetTickCount() < until) {
        settle();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    EXPECT_TRUE(encoding()) << "Alt+Z, C opened no encoding window within 10 s";
}

// The first window the layout does not place opens on the cascade inside the frame's
// client area, not over its caption and menu bar.
TEST_F(EveryWindow, TheFirstHintsOpenInsideTheFramesClientArea) {
    Win32Window* frame = driver.windowing().frame();
    ASSERT_NE(frame, nullptr);
    Win32Window& hints = open("&Hinweise");
    ASSERT_EQ(hints.layout().name, "HINWEISE$HWINDOW");
    RECT client{};
    GetWindowRect(frame->mdiClient(), &client);
    RECT placed{};
    GetWindowRect(hints.hwnd(), &placed);
    EXPECT_GE(placed.left, client.left);
    EXPECT_GE(placed.top, client.top) << "the hints open at " << placed.left << "," << placed.top
                                      << ", the frame's client area begins at " << client.left
                                      << "," << client.top;
}

TEST_F(EveryWindow, TheFrame) {
    ASSERT_EQ(driver.activate(1), "");
    settle();
    Win32Window* frame = driver.windowing().frame();
    ASSERT_NE(frame, nullptr);
    if (const char* dir = std::getenv("TORNAVIK_SHOTS")) {
        driver.wait(2000);  // the splash goes
        // What the system has still to paint, painted first, as for every other window.
        RedrawWindow(frame->hwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        settle();
        std::filesystem::create_directories(dir);
        writeShot(frame->hwnd(), std::string(dir) + "/frame.bmp");
    }
}

TEST_F(EveryWindow, TheEncodingTrainerInBothModes) {
    Win32Window& w = open("&Codieren");
    expectAsDesigned(w, "encode");
    EXPECT_EQ(driver.click(6), "");  // typed mode: the number entry instead of the task
    settle();
    expectAsDesigned(w, "encode-typed");
}

// The task of the largest range has up to five digits, and the learner must see them all:
// an edit one pixel too narrow scrolls to its caret and hides the first.
TEST_F(EveryWindow, EveryDigitOfTheEncodingTaskShows) {
    Win32Window& w = open("&Codieren");
    const int task = indexOf(w, 10);  // Zufallszahl
    ASSERT_GE(task, 0);
    int fiveDigits = 0;
    for (int draw = 0; draw < 12; ++draw) {
        EXPECT_EQ(driver.click(draw % 2 == 0 ? 4 : 3), "");  // 256 .. 65535, 16 .. 255
        settle();
        const std::wstring shown = windowText(w.control(task));
        if (shown.size() == 5) ++fiveDigits;
        EXPECT_EQ(hiddenPartOf(w.control(task)), "") << describe(w, task);
    }
    EXPECT_GT(fiveDigits, 0) << "no task of five digits was drawn";
}

TEST_F(EveryWindow, TheDecodingTrainerInBothModes) {
    Win32Window& w = open("&Decodieren");
    expectAsDesigned(w, "decode");
    EXPECT_EQ(driver.click(6), "");
    settle();
    expectAsDesigned(w, "decode-typed");
}

// Where the window's design is silent, the desktop's conventions. The button that Enter
// presses in its window is the default button, and the system draws it otherwise than as a
// plain one (the same button, drawn again without the style, looks different). The
// calculator's display, which the learner cannot type into, shows its digits black on
// white, as on Qt, not greyed as a disabled edit's.
TEST_F(EveryWindow, TheDesktopsConventions) {
    struct Case {
        const char* menu;
        int enterButton;
        int plainButton;
    };
    for (const Case& c : {Case{"&Codieren", 16, 27}, Case{"&Decodieren", 26, 27},
                          Case{"&Taschenrechner", 62, 16}}) {
        SCOPED_TRACE(c.menu);
        Win32Window& w = open(c.menu);
        HWND enter = w.control(indexOf(w, c.enterButton));
        HWND plain = w.control(indexOf(w, c.plainButton));
        ASSERT_TRUE(enter != nullptr && plain != nullptr);
        EXPECT_EQ(GetWindowLongPtrW(enter, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_EQ(GetWindowLongPtrW(plain, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
        const Drawn asDefault = drawn(enter);
        SendMessageW(enter, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        const Drawn asPlain = drawn(enter);
        SendMessageW(enter, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        EXPECT_NE(asDefault.pixels, asPlain.pixels) << "the default button is drawn as any other";
        if (c.enterButton != 62) continue;
        const Drawn display = drawn(w.control(indexOf(w, 6)));
        ASSERT_GT(display.width, 8);
        int darkest = 255;
        for (std::uint32_t px : display.pixels)
            darkest = std::min(darkest, brightest(px));
        EXPECT_LE(darkest, 0x40) << "the display's digits are not black";
        // Beside the centred digits, inside the border: the background.
        EXPECT_EQ(display.at(display.width / 8, display.height / 2), 0xFFFFFFu)
            << std::hex << "the display's background is " << display.at(display.width / 8, display.height / 2);
    }
}

TEST_F(EveryWindow, TheCalculatorAndItsHelp) {
    Win32Window& calculator = open("&Taschenrechner");
    expectAsDesigned(calculator, "calculator");
    EXPECT_EQ(driver.click(20), "");  // "F1"
    settle();
    Win32Window& help = active();
    ASSERT_EQ(help.layout().name, "OEFFNEHILFEWINDOW$HILFEWINDOW");
    expectAsDesigned(help, "calculator-help");
}

// F1 in either trainer shows the working of its task.
TEST_F(EveryWindow, TheWorkedSolutionOfBothTrainers) {
    for (const char* trainer : {"&Codieren", "&Decodieren"}) {
        SCOPED_TRACE(trainer);
        open(trainer);
        EXPECT_EQ(driver.key(rt::key::F1, ""), "");
        settle();
        Win32Window& working = active();
        ASSERT_EQ(working.layout().name, "OEFFNELOESUNGSWEG$LOESUNGSWINDOW");
        expectAsDesigned(working, trainer[1] == 'C' ? "working-encode" : "working-decode");
        EXPECT_EQ(driver.click(working::loesungswindow::kOk), "");
        settle();
    }
}

TEST_F(EveryWindow, TheHints) {
    Win32Window& w = open("&Hinweise");
    expectAsDesigned(w, "hints");
}

TEST_F(EveryWindow, TheLessonCode) {
    Win32Window& w = open("&Unterrichtscode ...");
    ASSERT_EQ(w.layout().name, "UNTERRICHTSCODE$CODEWINDOW");
    expectAsDesigned(w, "lesson-code");
}

// Every control whose layout gives it a tooltip has it in the window's tooltip control.
TEST_F(EveryWindow, TooltipsAreTheLayouts) {
    for (const char* tool : {"&Codieren", "&Decodieren"}) {
        SCOPED_TRACE(tool);
        Win32Window& w = open(tool);
        int expected = 0;
        for (const auto& spec : w.layout().controls)
            expected += spec.tooltip.empty() ? 0 : 1;
        ASSERT_GT(expected, 0);
        ASSERT_NE(w.tooltips(), nullptr);
        ASSERT_EQ(SendMessageW(w.tooltips(), TTM_GETTOOLCOUNT, 0, 0), expected);
        for (int k = 0; k < expected; ++k) {
            wchar_t text[256] = {};
            TTTOOLINFOW info{};
            info.cbSize = TTTOOLINFOW_V2_SIZE;
            info.lpszText = text;
            ASSERT_TRUE(SendMessageW(w.tooltips(), TTM_ENUMTOOLSW, static_cast<WPARAM>(k),
                                     reinterpret_cast<LPARAM>(&info)));
            const int index = (info.uFlags & TTF_IDISHWND)
                                  ? w.indexOf(reinterpret_cast<HWND>(info.uId))
                                  : static_cast<int>(info.uId);
            ASSERT_GE(index, 0);
            EXPECT_EQ(utf8(text),
                      std::string(w.layout().controls[static_cast<std::size_t>(index)].tooltip));
        }
    }
}

// Screen readers name an entry by the text before it in the window's child order: a shown
// entry with a text on its left in its row comes, of the shown controls, just after such a
// text.
TEST_F(EveryWindow, EveryLabelComesBeforeItsEntry) {
    for (const char* tool : {"&Codieren", "&Decodieren"}) {
        SCOPED_TRACE(tool);
        Win32Window& w = open(tool);
        EXPECT_EQ(driver.click(6), "");  // the typed mode's entries
        settle();
        // What a screen reader reads: the shown controls.
        std::vector<HWND> order;
        for (HWND c : w.childOrder()) {
            if (shown(c)) order.push_back(c);
        }
        const auto isText = [&](HWND c) {
            const int index = w.indexOf(c);
            if (index < 0) return false;
            const auto kind = w.layout().controls[static_cast<std::size_t>(index)].kind;
            return kind == ControlKind::Fixed || kind == ControlKind::Text;
        };
        int labelled = 0;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int index = w.indexOf(order[k]);
            if (index < 0 ||
                w.layout().controls[static_cast<std::size_t>(index)].kind != ControlKind::Entry)
                continue;
            const RECT entry = placed(order[k]);
            const int middle = (entry.top + entry.bottom) / 2;
            bool hasLabel = false;
            for (HWND c : order) {
                const RECT r = placed(c);
                if (isText(c) && r.top <= middle && r.bottom >= middle &&
                    (r.left + r.right) / 2 < entry.left)
                    hasLabel = true;
            }
            if (!hasLabel) continue;
            ++labelled;
            ASSERT_GT(k, 0u) << describe(w, index);
            const RECT before = placed(order[k - 1]);
            EXPECT_TRUE(isText(order[k - 1]) && before.top <= middle && before.bottom >= middle &&
                        before.left < entry.left)
                << describe(w, index) << " does not follow the text on its left";
        }
        EXPECT_GT(labelled, 0);
    }
}

}  // namespace
}  // namespace tornavik::win32

int main(int argc, char** argv) {
    tornavik::win32::Win32WindowingSystem::declareDpiAwareness();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
