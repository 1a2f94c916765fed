// tornavik.exe's answers where a person reads them: the box with the text's own lines,
// and the console of the program that started it. Runs under Wine on a virtual display
// (testing/wine-gui.sh); TORNAVIK_EXE names the program for the console test.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/text.h"
#include "programs/shared/command_texts.h"
#include "programs/win32/command_output.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::wstring> linesOf(const std::string& text) {
    std::vector<std::wstring> lines;
    std::wstring line;
    for (wchar_t c : tornavik::win32::wide(text)) {
        if (c == L'\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The first top-level window of `thread` with the box's title, within a generous bound.
HWND awaitBox(DWORD thread) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        HWND found = nullptr;
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM out) -> BOOL {
                if (IsWindowVisible(window) && textOf(window) == L"Tornavik") {
                    *reinterpret_cast<HWND*>(out) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        if (found != nullptr) return found;
        std::this_thread::sleep_for(20ms);
    }
    return nullptr;
}

struct Child {
    HWND text = nullptr;
    HWND button = nullptr;
    int icons = 0;
};

Child childrenOf(HWND box) {
    Child found;
    for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(c, GWL_STYLE);
        if (classOf(c) == L"Button") {
            found.button = c;
        } else if ((style & SS_TYPEMASK) == SS_ICON) {
            ++found.icons;
        } else {
            found.text = c;
        }
    }
    return found;
}

// Each of the usage's lines on one line of the box: the text control holds the text as it
// stands, is wide enough for its widest line in the font it draws with and high enough
// for all of them; "OK" is the default button, and pressing it ends the box.
TEST(TextBox, KeepsTheTextsOwnLines) {
    for (const bool error : {false, true}) {
        SCOPED_TRACE(error ? "error" : "information");
        const std::string text = error ? "tornavik: Unbekannte Option \u201E--x\u201C.\n\n" +
                                             tornavik::programs::usage()
                                       : tornavik::programs::usage();
        const DWORD self = GetCurrentThreadId();
        std::wstring failure;
        std::thread inspector([&] {
            HWND box = awaitBox(self);
            if (box == nullptr) {
                failure = L"no box titled Tornavik within 30 s";
                return;
            }
            const Child c = childrenOf(box);
            if (c.text == nullptr || c.button == nullptr || c.icons != 1) {
                failure = L"the box lacks its text, its button or its one icon";
            } else {
                std::wstring shown = textOf(c.text);
                std::wstring lines;
                for (const std::wstring& line : linesOf(text)) lines += line + L"\r\n";
                if (shown + L"\r\n" != lines && shown != lines)
                    failure = L"the text control holds: " + shown;
                RECT client{};
                GetClientRect(c.text, &client);
                HDC dc = GetDC(c.text);
                HGDIOBJ old = SelectObject(
                    dc, reinterpret_cast<HFONT>(SendMessageW(c.text, WM_GETFONT, 0, 0)));
                TEXTMETRICW tm{};
                GetTextMetricsW(dc, &tm);
                const std::vector<std::wstring> each = linesOf(text);
                for (const std::wstring& line : each) {
                    SIZE size{};
                    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
                    if (size.cx > client.right)
                        failure = L"wider than the box's text (" + std::to_wstring(client.right) +
                                  L" px): " + line;
                }
                if (client.bottom < static_cast<LONG>(each.size()) * tm.tmHeight)
                    failure = L"the box's text is lower than its " +
                              std::to_wstring(each.size()) + L" lines";
                SelectObject(dc, old);
                ReleaseDC(c.text, dc);
                if (textOf(c.button) != L"OK" ||
                    (GetWindowLongPtrW(c.button, GWL_STYLE) & BS_TYPEMASK) != BS_DEFPUSHBUTTON)
                    failure = L"\"OK\" is not the box's default button";
                RECT frame{}, work{};
                GetWindowRect(box, &frame);
                SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
                if (frame.left < work.left || frame.right > work.right || frame.top < work.top ||
                    frame.bottom > work.bottom)
                    failure = L"the box leaves the work area";
            }
            // As the learner presses "OK"; the box must end on it.
            if (c.button != nullptr) {
                PostMessageW(c.button, BM_CLICK, 0, 0);
            } else {
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        });
        tornavik::programs::win32::showTextBox(text, error);
        inspector.join();
        EXPECT_EQ(failure, L"") << tornavik::win32::utf8(failure);
    }
}

// Started from a console program, tornavik.exe --help writes onto its console: every
// line of the usage, umlauts and all, in the console's own cells.
TEST(Console, ShowsTheHelpAsItIs) {
    const char* exe = std::getenv("TORNAVIK_EXE");
    ASSERT_NE(exe, nullptr) << "TORNAVIK_EXE names no program";
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << "no console of our own: " << GetLastError();
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    // Wide enough that no line of the usage wraps: each is compared with a row of cells.
    ASSERT_TRUE(SetConsoleScreenBufferSize(screen, COORD{160, 300}));
    CONSOLE_SCREEN_BUFFER_INFO before{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &before));

    // No handles handed down: the program finds the console by its parent.
    std::wstring command = L"\"" + tornavik::win32::wide(exe) + L"\" --help";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process))
        << "cannot start " << exe << ": " << GetLastError();
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        // Say what it shows instead, and end it.
        struct Shown {
            DWORD pid;
            std::wstring titles;
        } shown{process.dwProcessId, L""};
        EnumWindows(
            [](HWND window, LPARAM out) -> BOOL {
                auto* s = reinterpret_cast<Shown*>(out);
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid == s->pid && IsWindowVisible(window)) s->titles += L" \"" + textOf(window) + L"\"";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&shown));
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        FAIL() << "tornavik.exe --help did not end within 60 s; it shows:"
               << tornavik::win32::utf8(shown.titles);
    }
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);

    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
    const std::vector<std::wstring> expected = linesOf(tornavik::programs::usage());
    ASSERT_GE(info.dwCursorPosition.Y - before.dwCursorPosition.Y,
              static_cast<SHORT>(expected.size()))
        << "the console shows fewer lines than the usage has";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        const COORD at{0, static_cast<SHORT>(before.dwCursorPosition.Y + static_cast<SHORT>(i))};
        ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), at, &read);
        row.resize(read);
        row.erase(row.find_last_not_of(L' ') + 1);
        EXPECT_EQ(tornavik::win32::utf8(row), tornavik::win32::utf8(expected[i])) << "line " << i;
    }
    CloseHandle(screen);
}

}  // namespace
