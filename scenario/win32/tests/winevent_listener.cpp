// Listens, as a Windows screen reader does from its own process, for what the program's
// windows say: an out-of-context WinEvent hook over every process for a live region's
// change and the focus. Each event is one line on standard output, with the window text of
// its object as another process reads it (the text the system keeps, no message sent):
//
//   ready                      the hook is in place
//   live TEXT                  a live region changed; TEXT is what it shows now
//   focus TEXT                 the focus moved to a window of that text
//
// It ends when its thread gets WM_QUIT, or after ten minutes.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<std::size_t>(n - 1) : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

void CALLBACK heard(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG, DWORD, DWORD) {
    if (hwnd == nullptr || (object != OBJID_CLIENT && object != OBJID_WINDOW)) return;
    wchar_t text[2048] = {};
    GetWindowTextW(hwnd, text, 2048);  // another process's: what the system keeps of it
    const char* what = event == EVENT_OBJECT_LIVEREGIONCHANGED ? "live" : "focus";
    std::printf("%s %s\n", what, utf8(text).c_str());
    std::fflush(stdout);
}

}  // namespace

int main() {
    const DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
    HWINEVENTHOOK live = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED,
                                         EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, heard, 0, 0, flags);
    HWINEVENTHOOK focus =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, heard, 0, 0, flags);
    if (live == nullptr || focus == nullptr) {
        std::printf("no hook (error %lu)\n", GetLastError());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    SetTimer(nullptr, 0, 10 * 60 * 1000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) break;
        DispatchMessageW(&msg);
    }
    UnhookWinEvent(live);
    UnhookWinEvent(focus);
    return 0;
}
