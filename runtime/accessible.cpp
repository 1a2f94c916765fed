#include "runtime/accessible.h"

#include <algorithm>

namespace tornavik::rt {

std::string_view withoutPadding(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string layoutName(const Layout& layout, int index, const std::vector<ControlView>& views) {
    if (index < 0 || index >= static_cast<int>(layout.controls.size())) return {};
    const std::string_view name = layout.controls[static_cast<std::size_t>(index)].name;
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::size_t close = name[i] == '{' ? name.find('}', i) : std::string_view::npos;
        int field = 0;
        bool digits = close != std::string_view::npos && close > i + 1 && close - i <= 4;
        for (std::size_t k = i + 1; digits && k < close; ++k) {
            if (name[k] < '0' || name[k] > '9') digits = false;
            field = field * 10 + (name[k] - '0');
        }
        const int at = digits ? indexOfField(layout, field) : -1;
        if (at < 0) {
            out += name[i];
            continue;
        }
        if (static_cast<std::size_t>(at) < views.size())
            out += withoutPadding(views[static_cast<std::size_t>(at)].text);
        i = close;
    }
    return out;
}

std::vector<int> announcedControls(const Layout& layout) {
    std::vector<int> list;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (layout.controls[i].announce > 0) list.push_back(static_cast<int>(i));
    }
    std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
        return layout.controls[static_cast<std::size_t>(a)].announce <
               layout.controls[static_cast<std::size_t>(b)].announce;
    });
    return list;
}

}  // namespace tornavik::rt
