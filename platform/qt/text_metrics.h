// What the runtime's control geometry asks Qt to measure (rt::TextMetrics): a control's
// font as the widgets draw it (the layout's face by its substitute), in logical pixels.
//
// GUI thread only.
#pragma once

#include "runtime/control_geometry.h"

namespace tornavik::qt {

class QtTextMetrics final : public rt::TextMetrics {
  public:
    rt::BaseUnits baseUnits(const rt::Layout& layout, const rt::Font& font) const override;
    int textWidth(const rt::Layout& layout, const rt::Font& font,
                  std::string_view text) const override;
    int fontHeight(const rt::Layout& layout, const rt::Font& font) const override;
    ChoiceBox choiceBox(rt::ControlKind kind) const override;
    Extent captionExtent(const rt::Layout& layout, const rt::Font& font,
                         std::string_view caption) const override;
};

}  // namespace tornavik::qt
