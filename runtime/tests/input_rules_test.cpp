// The order in which every windowing system routes a key the learner presses.
#include <gtest/gtest.h>

#include "runtime/input_rules.h"

namespace tornavik::rt {
namespace {

// A table drives routeKey with a list of bound keys and one pressed code; Tab appears both bound
// and unbound, so its two results show which rule wins.
TEST(KeyRoute, BindingThenCloseBoxThenTabThenTheFocusedControl) {
    using K = Input::Kind;
    // Tab is bound only with Ctrl, so plain Tab and Shift+Tab must still step the focus: modifiers
    // count in the match.
    const std::vector<int> binds = {key::Enter, key::Tab | key::Ctrl, key::NextChild};
    const struct {
        const char* what;
        std::vector<int> keys;
        int code;
        // Empty where routeKey must return nothing; `reported` is then not compared.
        std::optional<K> kind;
        int reported;
    } cases[] = {
        {"a bound key", binds, key::Enter, K::KeyPressed, key::Enter},
        {"an MDI key is bound like any other", binds, key::NextChild, K::KeyPressed, key::NextChild},
        {"a binding comes before Alt+F4", {key::Alt | key::F4}, key::Alt | key::F4, K::KeyPressed,
         key::Alt | key::F4},
        {"Alt+F4: the close box", binds, key::Alt | key::F4, K::CloseBox, 0},
        {"Tab: one on", binds, key::Tab, K::FocusStep, 1},
        {"Shift+Tab: one back", binds, key::Tab | key::Shift, K::FocusStep, -1},
        {"a binding comes before Tab", {key::Tab}, key::Tab, K::KeyPressed, key::Tab},
        {"Alt+Tab is no step", binds, key::Tab | key::Alt, std::nullopt, 0},
        {"Space: the focused control's", binds, key::Space, std::nullopt, 0},
        {"Enter unbound: the focused control's", {}, key::Enter, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto routed = routeKey(c.keys, c.code);
        // Must stop the test on a mismatch, since `*c.kind` below is valid only if both are set.
        ASSERT_EQ(routed.has_value(), c.kind.has_value()) << c.what;
        if (!routed) continue;
        EXPECT_EQ(routed->kind, *c.kind) << c.what;
        // The code's meaning varies with the kind: the full key code, a step of 1 or -1, or 0 for
        // the close box.
        EXPECT_EQ(routed->code, c.reported) << c.what;
    }
}

}  // namespace
}  // namespace tornavik::rt
