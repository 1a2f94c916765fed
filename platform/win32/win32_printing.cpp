#include "platform/win32/win32_printing.h"

#include <commdlg.h>

#include <algorithm>

#include "platform/win32/text.h"

namespace tornavik::win32 {

namespace {

// Draws one page on `dc`, whose origin lies `offset` device pixels inside the paper's
// corner, at `dpiX` × `dpiY` pixels to the inch.
void drawPage(HDC dc, const rt::PrintPage& page, int dpiX, int dpiY, POINT offset) {
    const auto x = [&](double points) { return static_cast<int>(points * dpiX / 72.0) - offset.x; };
    const auto y = [&](double points) { return static_cast<int>(points * dpiY / 72.0) - offset.y; };
    for (const rt::PrintLine& l : page.lines) {
        HPEN pen = CreatePen(PS_SOLID, std::max(1, static_cast<int>(l.width * dpiX / 72.0)), 0);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x(l.x1), y(l.y1), nullptr);
        LineTo(dc, x(l.x2), y(l.y2));
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    for (const rt::PrintText& t : page.texts) {
        const std::wstring family = wide(t.font.family);
        HFONT font = CreateFontW(-static_cast<int>(t.font.points * dpiY / 72.0 + 0.5), 0, 0, 0,
                                 t.font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH, family.c_str());
        HGDIOBJ old = SelectObject(dc, font);
        const std::wstring text = wide(t.text);
        TextOutW(dc, x(t.x), y(t.y), text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, old);
        DeleteObject(font);
    }
}

// Each page as a metafile of A4 at 600 pixels to the inch.
rt::PrintResult printToMetafiles(const rt::PrintDocument& document, const std::string& file) {
    const RECT a4{0, 0, 21000, 29700};  // hundredths of a millimetre
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        const std::wstring name = wide(file + "-" + std::to_string(p + 1) + ".emf");
        HDC dc = CreateEnhMetaFileW(nullptr, name.c_str(), &a4, wide(document.title).c_str());
        if (dc == nullptr) return rt::PrintResult::Failed;
        drawPage(dc, document.pages[p], 600, 600, POINT{0, 0});
        HENHMETAFILE done = CloseEnhMetaFile(dc);
        if (done == nullptr) return rt::PrintResult::Failed;
        DeleteEnhMetaFile(done);
    }
    return rt::PrintResult::Printed;
}

// The print dialog's library, loaded when the learner first prints: imported, it would load
// the shell's and COM's libraries with it at every start (some 6 MiB under Wine).
struct PrintDialog {
    decltype(&PrintDlgW) show = nullptr;
    decltype(&CommDlgExtendedError) error = nullptr;
};

const PrintDialog& printDialog() {
    static const PrintDialog dialog = [] {
        PrintDialog d;
        if (HMODULE module = LoadLibraryW(L"comdlg32.dll")) {
            d.show = reinterpret_cast<decltype(&PrintDlgW)>(
                reinterpret_cast<void*>(GetProcAddress(module, "PrintDlgW")));
            d.error = reinterpret_cast<decltype(&CommDlgExtendedError)>(
                reinterpret_cast<void*>(GetProcAddress(module, "CommDlgExtendedError")));
        }
        return d;
    }();
    return dialog;
}

}  // namespace

rt::PrintResult printDocument(const rt::PrintDocument& document, HWND owner,
                              const std::string& file) {
    if (!file.empty()) return printToMetafiles(document, file);
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    const PrintDialog& dialog = printDialog();
    if (dialog.show == nullptr || dialog.error == nullptr) return rt::PrintResult::Failed;
    if (!dialog.show(&pd)) {
        // No error: the person cancelled. Else there is no printer, or the dialog failed.
        return dialog.error() == 0 ? rt::PrintResult::Cancelled : rt::PrintResult::Failed;
    }
    HDC dc = pd.hDC;
    const std::wstring title = wide(document.title);
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = title.c_str();
    bool ok = StartDocW(dc, &info) > 0;
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // A printer draws from the corner of its printable area, not of the paper.
    const POINT offset{GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)};
    for (std::size_t p = 0; ok && p < document.pages.size(); ++p) {
        ok = StartPage(dc) > 0;
        if (ok) drawPage(dc, document.pages[p], dpiX, dpiY, offset);
        ok = ok && EndPage(dc) > 0;
    }
    if (ok) {
        ok = EndDoc(dc) > 0;
    } else {
        AbortDoc(dc);
    }
    DeleteDC(dc);
    if (pd.hDevMode != nullptr) GlobalFree(pd.hDevMode);
    if (pd.hDevNames != nullptr) GlobalFree(pd.hDevNames);
    return ok ? rt::PrintResult::Printed : rt::PrintResult::Failed;
}

}  // namespace tornavik::win32
