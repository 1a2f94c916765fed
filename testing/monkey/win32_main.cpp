// tornavik-win32-monkey N [SEED]: the monkey on the system's own windows (under Wine on a
// virtual display in the tests): every input arrives as the system's messages, and after
// each one what the windows show must equal the runtime's model. Beside the headless
// monkey's inputs it pastes from the clipboard into the entries and clicks at random
// points of every window's client area. Every 10 000 inputs, and at the end, it prints the
// windows and fonts the process holds to standard error. Exit status as tornavik-monkey's.
#include <windows.h>

#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/win32/dialog_units.h"
#include "platform/win32/win32_windowing_system.h"
#include "scenario/win32/win32_screen.h"
#include "testing/monkey/monkey.h"
#include "testing/sessions/script.h"

namespace {

using tornavik::monkey::Input;
using tornavik::scenario::Driver;
using tornavik::scenario::ShownWindow;

int roll(std::mt19937& rng, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

// A short text, a long one or one with characters the entries refuse.
std::string pasteText(std::mt19937& rng) {
    switch (roll(rng, 3)) {
        case 0:
            return std::to_string(roll(rng, 70000));
        case 1:
            return std::string(static_cast<std::size_t>(roll(rng, 10000) + 1), '7');
        default:
            return "1a2\xC3\xA4\xE2\x82\xAC\xCE\xA9"
                   "3Ff\xF0\x9F\x98\x80 9";
    }
}

std::vector<Input> win32Inputs(Driver& driver, const std::vector<ShownWindow>& windows,
                               std::mt19937& rng) {
    (void)driver;
    std::vector<Input> inputs;
    if (windows.empty()) return inputs;
    if (roll(rng, 2) == 0) {
        // Into a random entry of the active window, or wherever the focus is.
        for (const auto& w : windows) {
            if (!w.active) continue;
            std::vector<int> entries;
            for (const auto& c : w.controls) {
                if (c.kind == tornavik::rt::ControlKind::Entry && !c.hidden)
                    entries.push_back(c.field);
            }
            if (!entries.empty() && roll(rng, 5) != 0) {
                const int field =
                    entries[static_cast<std::size_t>(roll(rng, static_cast<int>(entries.size())))];
                inputs.push_back({"click " + std::to_string(field),
                                  [field](Driver& d) { return d.click(field); }});
            }
        }
        const std::string text = pasteText(rng);
        inputs.push_back({"paste " + tornavik::sessions::quoted(text),
                          [text](Driver& d) { return d.paste(text); }});
        return inputs;
    }
    // At a random point of a random window, mostly with the left button.
    const int number =
        windows[static_cast<std::size_t>(roll(rng, static_cast<int>(windows.size())))].number;
    const int x = roll(rng, 700);
    const int y = roll(rng, 440);
    const char* button = roll(rng, 4) == 0 ? "Right" : "Left";
    const int code = button[0] == 'R' ? 2 : 1;
    inputs.push_back({std::string("mouse ") + button + " " + std::to_string(x) + " " +
                          std::to_string(y) + " " + std::to_string(number),
                      [code, x, y, number](Driver& d) {
                          const std::string error = d.mouseAt(code, x, y, number);
                          // A point beyond a small window is no input.
                          return error;
                      }});
    return inputs;
}

// The process's top-level windows (tooltip controls among them) and the fonts its windows
// hold, to standard error: what the system's GDI and USER counts would show, which are
// not there under Wine.
BOOL CALLBACK countWindow(HWND hwnd, LPARAM param) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == GetCurrentProcessId()) ++*reinterpret_cast<int*>(param);
    return TRUE;
}

void reportWindowsAndFonts(const std::string& when) {
    int windows = 0;
    EnumWindows(countWindow, reinterpret_cast<LPARAM>(&windows));
    std::cerr << "monkey: windows and fonts " << when << ": " << windows
              << " top-level windows, " << tornavik::win32::Font::held() << " fonts\n";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    tornavik::win32::Win32WindowingSystem::declareDpiAwareness();
    std::vector<std::string> args;
    std::vector<char*> pointers;
    for (int i = 0; i < argc; ++i) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string a(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, a.data(), n, nullptr, nullptr);
        args.push_back(std::move(a));
    }
    for (auto& a : args)
        pointers.push_back(a.data());
    tornavik::monkey::Options options;
    options.makeDriver = [](std::ostream& out) {
        return std::make_unique<tornavik::win32::Win32Driver>(out);
    };
    options.moreInputs = win32Inputs;
    options.moreShare = 20;
    options.shorten = true;
    options.report = [](long inputs) {
        reportWindowsAndFonts("after " + std::to_string(inputs) + " inputs");
    };
    options.reportEvery = 10000;
    const int status =
        tornavik::monkey::main(static_cast<int>(pointers.size()), pointers.data(), options,
                               "tornavik-win32-monkey", "./dev scenario --win32 -");
    if (status != 2) reportWindowsAndFonts("at the end");
    return status;
}
