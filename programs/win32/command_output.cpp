/*
 * Delivers a text to the first place that can show it. `tell` picks standard output or error, asks
 * what kind of handle it is and writes bytes to a file or pipe or characters to a console. If none
 * of these takes the text, it borrows the parent process's console, and after that `showTextBox`
 * runs a modal dialog. That dialog is built at run time: `boxProcedure` hands the `Box` it
 * receives to `layOut`, which creates and measures the controls and leaves the font in the `Box`
 * for `showTextBox` to delete.
 */
#include "programs/win32/command_output.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/text.h"

namespace tornavik::programs::win32 {
namespace {

// The text with the system's line ends.
std::string crlf(const std::string& text) {
    // Expects bare "\n": "a\nb" becomes "a\r\nb", but a text already holding "\r\n" would end up
    // with "\r\r\n".
    std::string lines;
    for (char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    return lines;
}

// `size` counts bytes, not characters. WriteFile needs the address of `written` because no
// OVERLAPPED is passed.
void writeAll(HANDLE out, const void* data, std::size_t size) {
    DWORD written = 0;
    WriteFile(out, data, static_cast<DWORD>(size), &written, nullptr);
}

// Lives on showTextBox's stack while the dialog runs. `text` and `error` go in; `font` comes back
// out, to be deleted there.
struct Box {
    std::wstring text;
    bool error = false;
    HFONT font = nullptr;
};

// Lays the box out around its text as it measures in the message font: icon, text and
// button in the margins a message box keeps, the whole centred on the work area.
void layOut(HWND dialog, Box& box) {
    NONCLIENTMETRICSW metrics{};
    // The size must be set before the call, which uses it to tell which layout of the structure it
    // is filling.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // The controls only borrow this font, so it has to outlive them and is kept in the box.
    box.font = CreateFontIndirectW(&metrics.lfMessageFont);

    // All three controls start with no size, since their places depend on measurements in the
    // font. MoveWindow sets them further down.
    HWND icon = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 0,
                                0, dialog, nullptr, nullptr, nullptr);
    HWND text = CreateWindowExW(0, L"STATIC", box.text.c_str(),
                                WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                dialog, nullptr, nullptr, nullptr);
    // For a child window the menu parameter is its identifier, so a press arrives in boxProcedure
    // as WM_COMMAND with IDOK.
    HWND ok = CreateWindowExW(0, L"BUTTON", L"OK",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0,
                              0, 0, 0, dialog, reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
    SendMessageW(icon, STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadIconW(nullptr, box.error ? IDI_ERROR : IDI_INFORMATION)),
                 0);
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);

    // The text as its own lines make it: no word wrap, so none is broken again.
    HDC dc = GetDC(text);
    // A fresh DC does not carry the control's font. Without this selection the measurements would
    // be for another font than the one drawn.
    HGDIOBJ old = SelectObject(dc, box.font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT extent{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only sizes `extent` to the widest line and the height of the
    // lines. DT_NOPREFIX matches SS_NOPREFIX, so "&" is measured as it is shown.
    DrawTextW(dc, box.text.c_str(), -1, &extent, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SIZE okText{};
    GetTextExtentPoint32W(dc, L"OK", 2, &okText);
    SelectObject(dc, old);
    ReleaseDC(text, dc);

    // Dialogue units of the message font: a quarter of its average width, an eighth of its
    // height.
    const int margin = MulDiv(7, tm.tmHeight, 8);
    const int iconSize = GetSystemMetrics(SM_CXICON);
    // With a height of 16 and an average width of 6 the margin is 14, and the button gets 75
    // pixels unless "OK" and two margins need more.
    const int buttonWidth = std::max<int>(MulDiv(50, tm.tmAveCharWidth, 4), okText.cx + 2 * margin);
    const int buttonHeight = MulDiv(14, tm.tmHeight, 8);
    const int textWidth = extent.right - extent.left;
    const int textHeight = extent.bottom - extent.top;
    // The button row starts below the taller of the two, so a one-line text cannot pull it up into
    // the icon.
    const int top = std::max(textHeight, iconSize);

    MoveWindow(icon, margin, margin, iconSize, iconSize, FALSE);
    MoveWindow(text, 2 * margin + iconSize, margin, textWidth, textHeight, FALSE);
    // With margin 14, icon 32, text 400 by 320 and a button of 75 by 28, the client area is 474 by
    // 390 and the button sits at 385, 348, a margin away from the right and lower edges.
    const int width = 3 * margin + iconSize + textWidth;
    const int height = 3 * margin + top + buttonHeight;
    MoveWindow(ok, width - margin - buttonWidth, 2 * margin + top, buttonWidth, buttonHeight,
               FALSE);

    RECT frame{0, 0, width, height};
    // The sizes so far are those of the client area, whereas SetWindowPos takes the outer size
    // with caption and frame.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    // The work area need not begin at 0, for example with a taskbar on the left, so its origin is
    // added to half the spare room.
    SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - frameWidth) / 2,
                 work.top + (work.bottom - work.top - frameHeight) / 2, frameWidth, frameHeight,
                 SWP_NOZORDER);
    SetFocus(ok);
}

INT_PTR CALLBACK boxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* box = reinterpret_cast<Box*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            layOut(dialog, *box);
            MessageBeep(box->error ? MB_ICONERROR : MB_ICONINFORMATION);
            return FALSE;  // the focus is set: on "OK"
        }
        case WM_COMMAND:
            // Escape and the close box arrive as IDCANCEL although no control has that identifier.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void showTextBox(const std::string& text, bool error) {
    // A dialogue template without controls: the box makes them once it knows its font.
    struct alignas(4) Template {
        DLGTEMPLATE head;
        WORD menu, windowClass;
        wchar_t title[9];
    };
    Template form{};
    form.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    form.head.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    std::copy_n(L"Tornavik", 9, form.title);
    Box box;
    box.text = tornavik::win32::wide(crlf(text));
    box.error = error;
    // Returns only after EndDialog, so the pointer to the local `box` stays valid throughout.
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &form.head, nullptr, boxProcedure,
                            reinterpret_cast<LPARAM>(&box));
    if (box.font != nullptr) DeleteObject(box.font);
}

void tell(const std::string& text, bool error) {
    HANDLE out = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    const DWORD type =
        out != nullptr && out != INVALID_HANDLE_VALUE ? GetFileType(out) : FILE_TYPE_UNKNOWN;
    if (type == FILE_TYPE_DISK) {
        const std::wstring wide = L"\uFEFF" + tornavik::win32::wide(crlf(text));
        // The size is in bytes, so the count of wide characters, byte-order mark included, is
        // multiplied.
        writeAll(out, wide.data(), wide.size() * sizeof(wchar_t));
        return;
    }
    if (type == FILE_TYPE_PIPE) {
        const std::string lines = crlf(text);
        writeAll(out, lines.data(), lines.size());
        return;
    }
    const std::wstring lines = tornavik::win32::wide(crlf(text));
    DWORD mode = 0;
    DWORD written = 0;
    // A console handed down as the output, or else the console of the program that
    // started this one.
    if (type == FILE_TYPE_CHAR && GetConsoleMode(out, &mode) &&
        WriteConsoleW(out, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr)) {
        return;
    }
    // Fails if the parent has no console, and the text then goes to the box.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // CONOUT$ opens the attached console's screen whatever the standard handles are.
        HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool shown =
            console != INVALID_HANDLE_VALUE &&
            WriteConsoleW(console, lines.data(), static_cast<DWORD>(lines.size()), &written,
                          nullptr);
        if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
        FreeConsole();
        if (shown) return;
    }
    // Passes the unconverted `text`, because showTextBox adds the carriage returns itself.
    showTextBox(text, error);
}

}  // namespace tornavik::programs::win32
