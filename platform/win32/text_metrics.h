// What the runtime's control geometry asks Win32 to measure (rt::TextMetrics): a
// control's font as the system makes it at one DPI (96: the logical pixels the layouts
// are placed in; a screen's own for what must hold at its scale).
//
// GUI thread only.
#pragma once

#include "runtime/control_geometry.h"

namespace tornavik::win32 {

class Win32TextMetrics final : public rt::TextMetrics {
  public:
    explicit Win32TextMetrics(int dpi = 96) : dpi_(dpi) {}

    rt::BaseUnits baseUnits(const rt::Layout& layout, const rt::Font& font) const override;
    int textWidth(const rt::Layout& layout, const rt::Font& font,
                  std::string_view text) const override;
    int fontHeight(const rt::Layout& layout, const rt::Font& font) const override;
    ChoiceBox choiceBox(rt::ControlKind kind) const override;
    Extent captionExtent(const rt::Layout& layout, const rt::Font& font,
                         std::string_view caption) const override;

  private:
    int dpi_;
};

}  // namespace tornavik::win32
