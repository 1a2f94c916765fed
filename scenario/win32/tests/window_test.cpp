// What only the system's own windows add to the layout suite: the frame's picture, the
// tooltips the layouts give, the child order a screen reader reads labels by, the keyboard
// the splash leaves to the frame, and where the first cascaded window opens.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/win32_windowing_system.h"
#include "runtime/events.h"
#include "scenario/win32/tests/win32_drawing.h"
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

class SystemWindows : public ::testing::Test {
  protected:
    SystemWindows() {
        driver.start(1);
        settle();
    }
    void settle() { ASSERT_TRUE(driver.settle()); }
    Win32Window& open(const char* menu) {
        EXPECT_EQ(driver.menu(menu), "");
        settle();
        Win32Window* w = driver.windowing().window(driver.windowing().activeWindow());
        if (w == nullptr) throw std::runtime_error("no active window");
        return *w;
    }

    std::ostringstream out;
    Win32Driver driver{out};
};

TEST_F(SystemWindows, TheFrame) {
    ASSERT_EQ(driver.activate(1), "");
    settle();
    Win32Window* frame = driver.windowing().frame();
    ASSERT_NE(frame, nullptr);
    if (std::getenv("TORNAVIK_SHOTS") != nullptr) {
        driver.wait(2000);  // the splash goes
        settle();
        writeShot(frame->hwnd(), "frame");
    }
}

// The splash takes no keyboard: the frame keeps the activation, and the learner's keys reach
// its menu at once (Alt+Z, C: "Codieren") while the splash still shows.
TEST_F(SystemWindows, TheSplashLeavesTheKeyboardWithTheFrame) {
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
TEST_F(SystemWindows, TheFirstHintsOpenInsideTheFramesClientArea) {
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

// Every control whose layout gives it a tooltip has it in the window's tooltip control.
TEST_F(SystemWindows, TooltipsAreTheLayouts) {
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
TEST_F(SystemWindows, EveryLabelComesBeforeItsEntry) {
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
