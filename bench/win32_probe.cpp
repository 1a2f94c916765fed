// Looks at a Win32 MDI program from outside, as another program on the same desktop can
// (under Wine: the same Wine server), for bench/win32.sh. It finds the one visible frame
// window that has an MDI client and
//
//   win32_probe open COMMAND N   posts the menu command COMMAND to it N times and times
//                                until N more MDI children are visible and its thread has
//                                answered a message sent after that; prints shown_ms
//   win32_probe windows          counts every window the frame's process has (top-level,
//                                message-only and all their descendants), its MDI children
//                                and the newest child's own: prints windows, children,
//                                child_windows
//   win32_probe kinds            the newest MDI child's size and its controls by class:
//                                prints size W H and kinds BUTTONS STATICS EDITS OTHERS
//
// Nothing in the program is asked or changed but what a menu choice does.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

struct Found {
    HWND frame = nullptr;
    HWND client = nullptr;
};

HWND mdiClientOf(HWND w) {
    for (HWND c = GetWindow(w, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(c, name, 32);
        if (_wcsicmp(name, L"MDICLIENT") == 0) return c;
    }
    return nullptr;
}

Found findFrame() {
    Found f;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* found = reinterpret_cast<Found*>(p);
            if (!IsWindowVisible(w)) return TRUE;
            if (HWND client = mdiClientOf(w)) {
                found->frame = w;
                found->client = client;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f;
}

// The client's children, newest first (the system's z-order puts the newest on top); with
// `visible`, only those that are shown.
std::vector<HWND> children(HWND client, bool visible = true) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(client, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        if (!visible || IsWindowVisible(c)) out.push_back(c);
    return out;
}

int descendants(HWND w) {
    int n = 0;
    EnumChildWindows(
        w,
        [](HWND, LPARAM p) -> BOOL {
            ++*reinterpret_cast<int*>(p);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&n));
    return n;
}

struct Count {
    DWORD pid;
    int windows = 0;
};

BOOL CALLBACK countTop(HWND w, LPARAM p) {
    auto* c = reinterpret_cast<Count*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == c->pid) c->windows += 1 + descendants(w);
    return TRUE;
}

int windowsOf(DWORD pid) {
    Count c{pid};
    EnumWindows(countTop, reinterpret_cast<LPARAM>(&c));
    // Message-only windows are not enumerated with the others.
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w != nullptr;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr))
        countTop(w, reinterpret_cast<LPARAM>(&c));
    return c.windows;
}

double seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int open(const Found& f, UINT command, int count) {
    const std::size_t before = children(f.client).size();
    const double start = seconds();
    for (int i = 0; i < count; ++i)
        PostMessageW(f.frame, WM_COMMAND, command, 0);
    // Each look costs the program's own calls to the Wine server a round of ours: look
    // seldom, and at whether they are shown only once they are all there.
    const std::size_t want = before + static_cast<std::size_t>(count);
    while (children(f.client, false).size() < want || children(f.client).size() < want) {
        if (seconds() - start > 300) {
            std::fprintf(stderr, "win32_probe: %d windows did not open\n", count);
            return 1;
        }
        Sleep(10);
    }
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(f.frame, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
    std::printf("shown_ms %.2f\n", (seconds() - start) * 1000);
    return 0;
}

int kinds(const Found& f) {
    const std::vector<HWND> open = children(f.client);
    if (open.empty()) {
        std::fprintf(stderr, "win32_probe: no MDI child is open\n");
        return 1;
    }
    HWND child = open.front();
    RECT r;
    GetWindowRect(child, &r);
    int counts[4] = {};
    struct Walk {
        int* counts;
    } walk{counts};
    EnumChildWindows(
        child,
        [](HWND w, LPARAM p) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            int* c = reinterpret_cast<Walk*>(p)->counts;
            if (_wcsicmp(name, L"Button") == 0)
                ++c[0];
            else if (_wcsicmp(name, L"Static") == 0)
                ++c[1];
            else if (_wcsicmp(name, L"Edit") == 0)
                ++c[2];
            else
                ++c[3];
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    std::printf("size %ld %ld\nkinds %d %d %d %d\n", r.right - r.left, r.bottom - r.top,
                counts[0], counts[1], counts[2], counts[3]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Found f = findFrame();
    if (f.frame == nullptr) {
        std::fprintf(stderr, "win32_probe: no MDI frame is shown\n");
        return 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "open") == 0)
        return open(f, static_cast<UINT>(std::atoi(argv[2])), std::atoi(argv[3]));
    if (argc == 2 && std::strcmp(argv[1], "windows") == 0) {
        DWORD pid = 0;
        GetWindowThreadProcessId(f.frame, &pid);
        const std::vector<HWND> open = children(f.client);
        std::printf("windows %d\nchildren %zu\nchild_windows %d\n", windowsOf(pid), open.size(),
                    open.empty() ? 0 : 1 + descendants(open.front()));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "kinds") == 0) return kinds(f);
    std::fputs("usage: win32_probe open COMMAND N | windows | kinds\n", stderr);
    return 2;
}
