// What a screen reader hears of a control, for every windowing system alike: its name
// from the layout (with the texts of other controls put in where it asks for them) and
// what it shows without the blanks that only pad a picture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/layout.h"
#include "runtime/windowing_system.h"

namespace tornavik::rt {

// `text` without the blanks before and after it.
std::string_view withoutPadding(std::string_view text);

// The layout's name of control `index`, with each "{n}" replaced by what the control with
// field number n shows in `views` (without padding); empty where the layout names none.
// A "{" that opens no field number stays as it is.
std::string layoutName(const Layout& layout, int index, const std::vector<ControlView>& views);

// The controls of `layout` announced after a command, in the order a screen reader hears them.
std::vector<int> announcedControls(const Layout& layout);

}  // namespace tornavik::rt
