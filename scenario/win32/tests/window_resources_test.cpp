// Trainer windows opened and closed many times over leave the process's windows and fonts
// where they were: every tooltip control and every font a window made goes with it. The
// system's count of GDI and USER objects (GetGuiResources) counts nothing under Wine, so
// the process's top-level windows are enumerated and the fonts counted where they are
// made. TORNAVIK_WINDOWS sets how many windows (default 300).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/win32/dialog_units.h"
#include "platform/win32/win32_windowing_system.h"
#include "scenario/win32/win32_screen.h"

namespace tornavik::win32 {
namespace {

struct Count {
    int windows = 0;   // the process's top-level windows, tooltip controls among them
    int tooltips = 0;  // of those, the system's tooltip controls
    long fonts = 0;    // fonts the program's windows hold
};

BOOL CALLBACK countOne(HWND hwnd, LPARAM param) {
    auto& count = *reinterpret_cast<Count*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId()) return TRUE;
    ++count.windows;
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) == TOOLTIPS_CLASSW) ++count.tooltips;
    return TRUE;
}

Count countNow() {
    Count count;
    EnumWindows(countOne, reinterpret_cast<LPARAM>(&count));
    count.fonts = Font::held();
    return count;
}

int windowsToOpen() {
    const char* n = std::getenv("TORNAVIK_WINDOWS");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 300;
}

TEST(WindowResources, TrainerWindowsGiveBackTheirTooltipsAndFonts) {
    std::ostringstream out;
    Win32Driver driver{out};
    driver.start(1);
    ASSERT_TRUE(driver.settle());
    const auto open = [&](const char* menu) {
        ASSERT_EQ(driver.menu(menu), "");
        ASSERT_TRUE(driver.settle());
    };
    const auto close = [&] {
        ASSERT_EQ(driver.close(), "");
        ASSERT_TRUE(driver.settle());
    };
    // Once each first, for what the system makes once per process.
    open("&Codieren");
    close();
    open("&Decodieren");
    close();
    const Count before = countNow();
    // The counts see what one window holds: its tooltip control and its fonts.
    open("&Codieren");
    const Count open1 = countNow();
    close();
    EXPECT_EQ(open1.tooltips, before.tooltips + 1);
    EXPECT_GT(open1.fonts, before.fonts);
    const int n = windowsToOpen();
    for (int i = 1; i < n; ++i) {
        open(i % 2 == 0 ? "&Codieren" : "&Decodieren");
        close();
    }
    const Count after = countNow();
    std::cout << n << " trainer windows opened and closed: top-level windows " << before.windows
              << " -> " << after.windows << ", tooltip controls " << before.tooltips << " -> "
              << after.tooltips << ", fonts " << before.fonts << " -> " << after.fonts
              << " (one window open: " << open1.tooltips << " tooltip controls, " << open1.fonts
              << " fonts)\n";
    EXPECT_EQ(after.tooltips, before.tooltips);
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.fonts, before.fonts);
}

}  // namespace
}  // namespace tornavik::win32
