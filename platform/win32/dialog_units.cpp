#include "platform/win32/dialog_units.h"

#include "platform/win32/text.h"
#include "platform/win32/text_metrics.h"

#include <string>
#include <string_view>

namespace tornavik::win32 {
namespace {

using rt::kSystemDefaultPixels;

Font makeFont(std::string_view family, int pixels, int weight, int dpi) {
    // Arial Black is a face of its own; where the system lacks it, the mapper takes the
    // heaviest sans-serif it has.
    if (family == "Arial Black" && weight == 0) weight = FW_BLACK;
    // The system default is drawn in Arial, whose base units at 14 pixels are 8 × 16.
    const std::wstring face = wide(family.empty() ? std::string_view("Arial") : family);
    LOGFONTW lf{};
    // Rounded down at a scale that does not divide evenly (150 %): a font a fraction of a
    // pixel larger than the scaled layout would outgrow the room its texts were given.
    lf.lfHeight = -(pixels * dpi / 96);
    lf.lfWeight = weight == 0 ? FW_NORMAL : weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    // Courier New sets the workings' tables, whose columns only align in a fixed pitch;
    // where the face is missing the mapper is to take another fixed-pitch one.
    lf.lfPitchAndFamily =
        family == "Courier New" ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return Font(CreateFontIndirectW(&lf));
}

}  // namespace

Font::~Font() {
    if (font_ != nullptr) DeleteObject(font_);
}

Font& Font::operator=(Font&& other) noexcept {
    if (this != &other) {
        if (font_ != nullptr) DeleteObject(font_);
        font_ = other.font_;
        other.font_ = nullptr;
    }
    return *this;
}

Font windowFont(const rt::Layout& layout, int dpi) {
    const rt::Font& f = layout.font;
    return makeFont(f.family, f.points != 0 ? pixelsForPoints(f.points) : kSystemDefaultPixels,
                    f.weight, dpi);
}

Font controlFont(const rt::Font& font, const rt::Layout& layout, int dpi) {
    if (font.family.empty() && font.points == 0 && font.weight == 0) return {};
    const rt::Font& w = layout.font;
    const int pixels = font.points != 0 ? pixelsForPoints(font.points)
                       : w.points != 0  ? pixelsForPoints(w.points)
                                        : kSystemDefaultPixels;
    const std::string_view family = font.family.empty() ? w.family : font.family;
    return makeFont(family, pixels, font.weight != 0 ? font.weight : w.weight, dpi);
}

BaseUnits windowBaseUnits(const rt::Layout& layout) {
    return rt::windowBaseUnits(layout, Win32TextMetrics(96));
}

}  // namespace tornavik::win32
