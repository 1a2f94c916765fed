#include "platform/win32/text_metrics.h"

#include <windows.h>

#include "platform/win32/dialog_units.h"
#include "platform/win32/text.h"

namespace tornavik::win32 {
namespace {

// Measures in a control's font: its own where it names one, else its window's.
template <class F>
auto measure(const rt::Layout& layout, const rt::Font& font, int dpi, F&& f) {
    Font own = controlFont(font, layout, dpi);
    Font window = own.get() == nullptr ? windowFont(layout, dpi) : Font{};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, own.get() != nullptr ? own.get() : window.get());
    const auto result = f(dc);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return result;
}

int extentIn(HDC dc, const std::wstring& text) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return static_cast<int>(extent.cx);
}

}  // namespace

rt::BaseUnits Win32TextMetrics::baseUnits(const rt::Layout& layout, const rt::Font& font) const {
    return measure(layout, font, dpi_, [](HDC dc) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        return rt::baseUnitsFrom(extentIn(dc, wide(rt::kBaseWidthSample)),
                                 static_cast<int>(metrics.tmHeight));
    });
}

int Win32TextMetrics::textWidth(const rt::Layout& layout, const rt::Font& font,
                                std::string_view text) const {
    const std::wstring shown = wide(text);
    return measure(layout, font, dpi_, [&](HDC dc) { return extentIn(dc, shown); });
}

int Win32TextMetrics::fontHeight(const rt::Layout& layout, const rt::Font& font) const {
    return measure(layout, font, dpi_, [](HDC dc) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        return static_cast<int>(metrics.tmHeight);
    });
}

// The system's box of a check box or radio, 13 pixels with a pixel above and below, and
// the gap after it; a pixel above and below the caption.
rt::TextMetrics::ChoiceBox Win32TextMetrics::choiceBox(rt::ControlKind) const {
    return ChoiceBox{.width = 13, .height = 15, .gap = 6, .padding = 2};
}

rt::TextMetrics::Extent Win32TextMetrics::captionExtent(const rt::Layout& layout,
                                                        const rt::Font& font,
                                                        std::string_view caption) const {
    return Extent{textWidth(layout, font, caption), fontHeight(layout, font)};
}

}  // namespace tornavik::win32
