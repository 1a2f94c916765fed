// The least a Win32 program does to show what Tornavik shows at start: a maximised MDI
// frame with a menu and its MDICLIENT, and over it a borderless splash owned by the frame
// with a heading and a small drawing. The yardstick for tornavik.exe's start-up and memory
// (bench/win32.sh); it has no runtime, no threads and no layouts, but the same system
// controls library in use, as any program with the system's current controls has.
//
//   minimal.exe                 frame and splash, as above
//   minimal.exe --edit          frame with one MDI child holding a focused EDIT, no splash
//                               (the floor for a key into the calculator)
//   minimal.exe --child W H BUTTONS STATICS EDITS OTHERS
//                               frame and splash; the menu command 101 opens one more MDI
//                               child of W x H pixels with that many controls of each class
//                               (OTHERS: a plain window class of our own); with --threads
//                               after them, each child also starts a thread that waits for
//                               good (stack reserved as the runtime reserves a tool's), as
//                               every tool window has a thread of its own
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>
#include <process.h>
#include <shellapi.h>

#include <cstdint>
#include <cwchar>

namespace {

constexpr UINT kClose = 100;
constexpr UINT kOpenChild = 101;
constexpr UINT kFirstChild = 1000;

HWND gClient = nullptr;

// What the command kOpenChild puts into a child.
struct ChildSpec {
    int width = 0, height = 0;
    int buttons = 0, statics = 0, edits = 0, others = 0;
    bool threads = false;
};
ChildSpec gChild;

HANDLE gNever = nullptr;  // the event the children's threads wait for

unsigned __stdcall waitForGood(void*) {
    WaitForSingleObject(gNever, INFINITE);
    return 0;
}

LRESULT CALLBACK childProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefMDIChildProcW(window, message, w, l);
}

HWND openChild(int width, int height) {
    HWND child = CreateWindowExW(WS_EX_MDICHILD, L"MinimalChild", L"Fenster",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                 CW_USEDEFAULT, width, height, gClient, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    return child;
}

// One control of `cls` in the next cell of a grid over the child's client area.
HWND addControl(HWND child, const wchar_t* cls, DWORD style, DWORD ex, int& cell) {
    RECT client;
    GetClientRect(child, &client);
    const int cellW = 48, cellH = 22;
    const int columns = client.right > cellW ? client.right / cellW : 1;
    const int x = (cell % columns) * cellW, y = (cell / columns) * cellH;
    ++cell;
    HWND c = CreateWindowExW(ex, cls, L"7", WS_CHILD | WS_VISIBLE | style, x, y, cellW - 2,
                             cellH - 2, child, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return c;
}

void openSpecifiedChild() {
    HWND child = openChild(gChild.width, gChild.height);
    if (!child) return;
    if (gChild.threads) {
        const std::uintptr_t thread = _beginthreadex(nullptr, 1u << 20, waitForGood, nullptr,
                                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (thread != 0) CloseHandle(reinterpret_cast<HANDLE>(thread));
    }
    int cell = 0;
    for (int i = 0; i < gChild.buttons; ++i)
        addControl(child, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, cell);
    for (int i = 0; i < gChild.statics; ++i)
        addControl(child, L"STATIC", SS_LEFT, 0, cell);
    for (int i = 0; i < gChild.edits; ++i)
        addControl(child, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, cell);
    for (int i = 0; i < gChild.others; ++i)
        addControl(child, L"MinimalPlain", 0, 0, cell);
    ShowWindow(child, SW_SHOW);
}

LRESULT CALLBACK splashProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT r;
        GetClientRect(window, &r);
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        InflateRect(&r, -10, -10);
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
        HFONT font = CreateFontW(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH, L"Arial");
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        RECT title = {r.left, r.top + 18, r.right, r.top + 40};
        DrawTextW(dc, L"Tornavik", -1, &title, DT_CENTER | DT_SINGLELINE);
        SelectObject(dc, old);
        DeleteObject(font);
        MoveToEx(dc, r.left + 20, r.top + 60, nullptr);
        LineTo(dc, r.right - 20, r.top + 60);
        Ellipse(dc, r.left + 40, r.top + 66, r.left + 80, r.top + 90);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_CREATE: {
            CLIENTCREATESTRUCT client = {GetSubMenu(GetMenu(window), 0), kFirstChild};
            gClient =
                CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                                0, 0, 0, 0, window, nullptr, GetModuleHandleW(nullptr), &client);
            return 0;
        }
        case WM_COMMAND:
            if (LOWORD(w) == kClose) {
                DestroyWindow(window);
                return 0;
            }
            if (LOWORD(w) == kOpenChild && gChild.width > 0) {
                openSpecifiedChild();
                return 0;
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefFrameProcW(window, gClient, message, w, l);
}

// The message loop, until the frame is closed.
int loop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (TranslateMDISysAccel(gClient, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const bool edit = argc == 2 && std::wcscmp(argv[1], L"--edit") == 0;
    if ((argc == 8 || argc == 9) && std::wcscmp(argv[1], L"--child") == 0) {
        gChild.threads = argc == 9 && std::wcscmp(argv[8], L"--threads") == 0;
        gNever = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        int* fields[] = {&gChild.width,   &gChild.height, &gChild.buttons,
                         &gChild.statics, &gChild.edits,  &gChild.others};
        for (int i = 0; i < 6; ++i)
            *fields[i] = std::wcstol(argv[2 + i], nullptr, 10);
    }
    LocalFree(argv);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW frameClass = {};
    frameClass.lpfnWndProc = frameProc;
    frameClass.hInstance = instance;
    frameClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    frameClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    frameClass.lpszClassName = L"MinimalFrame";
    WNDCLASSW splashClass = {};
    splashClass.lpfnWndProc = splashProc;
    splashClass.hInstance = instance;
    splashClass.hCursor = frameClass.hCursor;
    splashClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    splashClass.lpszClassName = L"MinimalSplash";
    if (!RegisterClassW(&frameClass) || !RegisterClassW(&splashClass)) return 2;
    WNDCLASSW childClass = {};
    childClass.lpfnWndProc = childProc;
    childClass.hInstance = instance;
    childClass.hIcon = frameClass.hIcon;
    childClass.hCursor = frameClass.hCursor;
    childClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    childClass.lpszClassName = L"MinimalChild";
    WNDCLASSW plainClass = {};
    plainClass.lpfnWndProc = DefWindowProcW;
    plainClass.hInstance = instance;
    plainClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    plainClass.lpszClassName = L"MinimalPlain";
    if ((edit || gChild.width > 0) && (!RegisterClassW(&childClass) || !RegisterClassW(&plainClass)))
        return 2;

    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kClose, L"&Schlie\u00dfen");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&Datei");

    HWND frame =
        CreateWindowExW(0, L"MinimalFrame", L"Codieren", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CW_USEDEFAULT, CW_USEDEFAULT, 600, 500, nullptr, bar, instance, nullptr);
    if (!frame) return 2;
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    UpdateWindow(frame);

    if (edit) {
        HWND child = openChild(300, 120);
        if (!child) return 2;
        int cell = 0;
        HWND entry = addControl(child, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, cell);
        SetWindowPos(entry, nullptr, 10, 10, 240, 24, SWP_NOZORDER);
        SetWindowTextW(entry, L"");
        ShowWindow(child, SW_SHOW);
        SetFocus(entry);
        return loop();
    }

    RECT area;
    GetWindowRect(frame, &area);
    const int width = 306, height = 153;
    HWND splash = CreateWindowExW(
        0, L"MinimalSplash", nullptr, WS_POPUP, (area.left + area.right - width) / 2,
        (area.top + area.bottom - height) / 2, width, height, frame, nullptr, instance, nullptr);
    if (!splash) return 2;
    ShowWindow(splash, SW_SHOWNOACTIVATE);
    UpdateWindow(splash);
    return loop();
}

