/*
 * Converts in two calls, one to ask for the length and one to fill a string of that size.
 */
#include "platform/win32/text.h"

namespace tornavik::win32 {

std::wstring wide(std::string_view utf8) {
    // The system's call treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

std::wstring windowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    // One more for the terminator the call writes; the resize below drops it.
    std::wstring out(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, out.data(), n + 1);
    // The length asked for first may exceed the real one, so the count actually copied decides.
    out.resize(static_cast<std::size_t>(got));
    return out;
}

}  // namespace tornavik::win32
