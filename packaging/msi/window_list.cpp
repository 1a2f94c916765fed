// Prints the windows that a running tornavik.exe shows, as the system sees them from
// outside the program: the install check (check-msi.sh) tours the installed program with
// real clicks and keys and reads here what each of them opened.
//
//   tornavik-window-list.exe
//
// One line per window, only visible ones, UTF-8:
//   frame TITLE                       the top-level window with an MDI client area
//   menu INDEX LEFT TOP RIGHT BOTTOM TEXT   each item of the frame's menu bar, in screen
//                                     pixels, for a click on it
//   child TITLE                       each MDI child window, in the system's order
//   owned TITLE                       each other top-level window of the program
// Exit code 0, also when no such program runs (then nothing is printed).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring titleOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

bool isTornavik(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return false;
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool ok = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    if (!ok) return false;
    const std::wstring name(path, size);
    const std::wstring tail = L"\\tornavik.exe";
    return name.size() >= tail.size() &&
           CompareStringOrdinal(name.c_str() + name.size() - tail.size(),
                                static_cast<int>(tail.size()), tail.c_str(),
                                static_cast<int>(tail.size()), TRUE) == CSTR_EQUAL;
}

BOOL CALLBACK collect(HWND window, LPARAM windows) {
    if (IsWindowVisible(window) && isTornavik(window)) {
        reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    }
    return TRUE;
}

void printMenu(HWND frame) {
    HMENU bar = GetMenu(frame);
    if (!bar) return;
    const int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(bar, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        RECT r = {};
        if (!GetMenuItemRect(frame, bar, static_cast<UINT>(i), &r)) continue;
        std::printf("menu %d %ld %ld %ld %ld %s\n", i, r.left, r.top, r.right, r.bottom,
                    utf8(text).c_str());
    }
}

}  // namespace

int main() {
    std::vector<HWND> windows;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        HWND client = FindWindowExW(window, nullptr, L"MDICLIENT", nullptr);
        if (!client) continue;
        std::printf("frame %s\n", utf8(titleOf(window)).c_str());
        printMenu(window);
        for (HWND child = GetWindow(client, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (IsWindowVisible(child)) std::printf("child %s\n", utf8(titleOf(child)).c_str());
        }
    }
    for (HWND window : windows) {
        if (!FindWindowExW(window, nullptr, L"MDICLIENT", nullptr)) {
            std::printf("owned %s\n", utf8(titleOf(window)).c_str());
        }
    }
    return 0;
}
