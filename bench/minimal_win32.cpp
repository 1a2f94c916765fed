// The least a Win32 program does to show what Tornavik shows at start: a maximised MDI
// frame with a menu and its MDICLIENT, and over it a borderless splash owned by the frame
// with a heading and a small drawing. The yardstick for tornavik.exe's start-up and memory
// (bench/win32.sh); it has no runtime, no threads and no layouts, but the same system
// controls library in use, as any program with the system's current controls has.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

namespace {

constexpr UINT kClose = 100;
constexpr UINT kFirstChild = 1000;

HWND gClient = nullptr;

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
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefFrameProcW(window, gClient, message, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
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

    RECT area;
    GetWindowRect(frame, &area);
    const int width = 306, height = 153;
    HWND splash = CreateWindowExW(
        0, L"MinimalSplash", nullptr, WS_POPUP, (area.left + area.right - width) / 2,
        (area.top + area.bottom - height) / 2, width, height, frame, nullptr, instance, nullptr);
    if (!splash) return 2;
    ShowWindow(splash, SW_SHOWNOACTIVATE);
    UpdateWindow(splash);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (TranslateMDISysAccel(gClient, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
