/*
 * Checks a settled program for states that must not occur. checkProgram() looks at the output, the
 * exit code, the number base, the tool windows and the thread count; checkShownIsModel() compares
 * the driver's windows with a runtime snapshot; checkSound() runs one after the other. Each check
 * stops at its first failure and returns it as text, with an empty string for success, so the
 * order of the tests decides which failure is named.
 */
#include "scenario/soundness.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>
#include <vector>

#include "calculator/layouts.h"
#include "decode/fields.h"
#include "encode/fields.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/cp1252.h"
#include "runtime/runtime.h"
#include "runtime/text.h"

namespace tornavik::scenario {

// The kind is tested too, so another sort of window with the same title doesn't count as the tool.
bool isTool(const ShownWindow& w, std::string_view title) {
    return w.kind == rt::WindowKind::MdiChild && w.title == title;
}

// The pointer leads into `w.controls` and holds as long as that window record is alive and its
// controls unchanged.
const ShownControl* shownControl(const ShownWindow& w, int field) {
    for (const auto& c : w.controls) {
        if (c.field == field) return &c;
    }
    return nullptr;
}

// Blanks are dropped first, so "1 234" reads as 1234. The rest must be one whole number that fits:
// "12a", "###", an empty field and an overflowing value all give nothing, while "-5" is read.
std::optional<long long> shownNumber(const ShownWindow& w, int field) {
    const ShownControl* c = shownControl(w, field);
    if (c == nullptr) return std::nullopt;
    std::string digits;
    for (char ch : c->text) {
        if (ch != ' ') digits += ch;
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

std::string describe(const ShownWindow& w) {
    return "window " + std::to_string(w.number) + " \"" + w.title + "\"";
}

namespace {

// Insgesamt and the three counters; counters too wide for their field ("###") are not read.
std::string checkCounters(const ShownWindow& w, int total, int r1, int r2, int r3) {
    const auto t = shownNumber(w, total);
    const auto a = shownNumber(w, r1);
    const auto b = shownNumber(w, r2);
    const auto c = shownNumber(w, r3);
    // Without all four numbers the sum can't be judged, and the window passes.
    if (!t || !a || !b || !c) return {};
    // Insgesamt 12 with counters 7, 3 and 2 passes; 13 with the same counters is reported.
    if (*t != *a + *b + *c) {
        return describe(w) + " shows Insgesamt " + std::to_string(*t) + ", but the counters " +
               std::to_string(*a) + " + " + std::to_string(*b) + " + " + std::to_string(*c);
    }
    return {};
}

// A display or message control that the window doesn't show is passed over, not reported.
std::string checkCalculator(const ShownWindow& w) {
    static const std::string kMessages[] = {"", "Division durch Null !", "Bereichsüberschreitung !",
                                            "Negatives Ergebnis !", "Fehlerhafte Eingabe !"};
    if (const ShownControl* display = shownControl(w, calculator::trwindow::field::Anzeige)) {
        // Counted after decoding, because a letter such as "ü" takes two bytes in UTF-8 and would
        // count twice.
        if (rt::decodeUtf8(display->text).size() > 16) {
            return describe(w) + " shows " + std::to_string(rt::decodeUtf8(display->text).size()) +
                   " characters in its display: \"" + display->text + "\"";
        }
    }
    if (const ShownControl* message = shownControl(w, 4)) {
        // Blanks at both ends don't matter for the match, but the failure quotes the text as
        // shown.
        if (std::find(std::begin(kMessages), std::end(kMessages), rt::trimBoth(message->text)) ==
            std::end(kMessages)) {
            return describe(w) + " shows the message \"" + message->text + "\"";
        }
    }
    return {};
}
}  // namespace

std::string checkProgram(Driver& driver, const std::string& programOutput) {
    // The fatal error comes first because it explains whatever else is wrong afterwards. The text
    // runs to the end of its line; with no newline, the length exceeds the rest of the string and
    // substr() stops at its end.
    if (const auto fatal = programOutput.find("fatal \""); fatal != std::string::npos) {
        return "a fatal error: " +
               programOutput.substr(fatal, programOutput.find('\n', fatal) - fatal);
    }
    // Once the program has ended, its exit code settles the result and no windows or threads are
    // examined.
    if (const auto code = driver.exitCode()) {
        return *code == 0 ? std::string()
                          : "the program ended with exit code " + std::to_string(*code);
    }
    // Read straight from the program's global variable, not from a window.
    if (!baseInRange(Zahlenbasis)) return "Zahlenbasis is " + std::to_string(Zahlenbasis);
    const auto windows = driver.windows();
    std::size_t expectedThreads = 0;
    for (const auto& w : windows) {
        std::string failure;
        if (isTool(w, kEncodeTitle)) {
            namespace f = encode::field;
            failure = checkCounters(w, f::Insgesamt, f::Richtig1, f::Richtig2, f::Richtig3);
        }
        if (isTool(w, kDecodeTitle)) {
            namespace f = decode::field;
            failure = checkCounters(w, f::Insgesamt, f::Richtig1, f::Richtig2, f::Richtig3);
        }
        if (isTool(w, kCalculatorTitle)) failure = checkCalculator(w);
        // Returned before the thread count is compared, so a window's failure takes precedence.
        if (!failure.empty()) return failure;
        // The calculator's help and the working share the thread of the window below.
        if (w.title != kHelpTitle && w.title != kWorkingTitle) ++expectedThreads;
    }
    // With the frame, the calculator and its help open, three windows are listed but two threads
    // belong to them.
    if (const std::size_t threads = driver.threadCount(); threads != expectedThreads) {
        return std::to_string(threads) + " program threads for " + std::to_string(windows.size()) +
               " open windows, where " + std::to_string(expectedThreads) + " belong";
    }
    return {};
}

std::string checkShownIsModel(Driver& driver) {
    rt::Runtime* runtime = driver.runtime();
    if (runtime == nullptr) return {};
    // Snapshot and windows are read one after the other, so a program that hasn't settled could
    // change in between and show a difference that isn't one.
    const rt::Runtime::Snapshot model = runtime->snapshot();
    const std::vector<ShownWindow> shown = driver.windows();
    const auto count = [](std::size_t n) { return std::to_string(n); };
    // Equal counts are needed before the loop, which uses one index for both lists.
    if (shown.size() != model.windows.size()) {
        return "the screen shows " + count(shown.size()) + " windows, the runtime holds " +
               count(model.windows.size()) + " open";
    }
    int shownActive = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ShownWindow& s = shown[i];
        const rt::WindowView& m = model.windows[i];
        if (s.active) shownActive = s.number;
        const std::string where = describe(s);
        // Windows are paired by position, so screen and runtime must also list them in the same
        // order.
        if (s.number != m.id) {
            return "the screen's window " + count(i + 1) + " is number " +
                   std::to_string(s.number) + ", the runtime's " + std::to_string(m.id);
        }
        if (s.title != m.title) {
            return where + " has the title \"" + s.title + "\" on the screen, \"" + m.title +
                   "\" in the runtime";
        }
        if (s.kind != m.layout->kind) return where + " is of another kind on the screen";
        // The two flags have opposite senses: disabled on the screen and enabled in the runtime
        // are both true exactly when the states differ.
        if (s.disabled == m.enabled) {
            return where + " is " + (s.disabled ? "disabled" : "enabled") +
                   " on the screen, not in the runtime";
        }
        // Translated from index to field number as ScreenDriver::windows() does, with 0 for no
        // focus.
        const int focus =
            m.focus >= 0 ? m.layout->controls[static_cast<std::size_t>(m.focus)].field : 0;
        // Only the active window shows its focus: Qt's MDI takes it from an inactive child
        // and gives it back on activation, when it is compared. One control keeps the
        // model's focus where no screen can show it: a calculator's power button that the
        // column hid (a new base with fewer powers) while it had the focus.
        const bool hiddenPowerButton =
            m.focus >= 0 && m.layout == &calculator::kTrWindow &&
            !m.controls[static_cast<std::size_t>(m.focus)].visible &&
            std::find(std::begin(calculator::trwindow::kPowerButton),
                      std::end(calculator::trwindow::kPowerButton),
                      focus) != std::end(calculator::trwindow::kPowerButton);
        if (m.id == model.active && !hiddenPowerButton && s.focus != focus) {
            return where + " has the focus on field " + std::to_string(s.focus) +
                   " on the screen, on field " + std::to_string(focus) + " in the runtime";
        }
        std::size_t next = 0;  // both in field order
        std::vector<std::pair<int, std::size_t>> fields;
        for (std::size_t c = 0; c < m.layout->controls.size(); ++c) {
            // Controls without a field number are left out, as they are in
            // ScreenDriver::windows().
            if (m.layout->controls[c].field > 0)
                fields.emplace_back(m.layout->controls[c].field, c);
        }
        std::sort(fields.begin(), fields.end());
        for (const auto& [field, index] : fields) {
            const rt::ControlView& v = m.controls[index];
            const std::string control = where + " field " + std::to_string(field);
            // Both lists advance together. With fields 3, 5, 7 in the model and 3, 7 on the
            // screen, field 5 meets 7 and is reported as absent.
            if (next >= s.controls.size() || s.controls[next].field != field)
                return control + " is not on the screen";
            const ShownControl& c = s.controls[next++];
            // Blanks at the end are ignored on both sides, since the screen's reading has already
            // lost them.
            if (rt::trimRight(c.text) != rt::trimRight(v.text)) {
                return control + " shows \"" + c.text + "\", the runtime holds \"" +
                       rt::trimRight(v.text) + "\"";
            }
            if (c.hidden == v.visible) {
                return control + " is " + (c.hidden ? "hidden" : "shown") +
                       " on the screen, not in the runtime";
            }
            if (c.disabled == v.enabled) {
                return control + " is " + (c.disabled ? "disabled" : "enabled") +
                       " on the screen, not in the runtime";
            }
            // Tick and choice are compared just for the kinds that carry them; windows() doesn't
            // fill them in for others.
            if (c.kind == rt::ControlKind::Check && c.checked != v.checked) {
                return control + " is " + (c.checked ? "ticked" : "not ticked") +
                       " on the screen, not in the runtime";
            }
            if (c.kind == rt::ControlKind::Option && c.choice != v.choice) {
                return control + " shows choice " + std::to_string(c.choice) +
                       ", the runtime holds " + std::to_string(v.choice);
            }
        }
        // Shown controls left over after the model's last field have no counterpart.
        if (next != s.controls.size()) return where + " shows a field the runtime does not hold";
    }
    // Stays 0 if no shown window is active. Compared last, so a difference inside a window is
    // named first.
    if (shownActive != model.active) {
        return "window " + std::to_string(shownActive) + " is active on the screen, window " +
               std::to_string(model.active) + " in the runtime";
    }
    return {};
}

std::string checkSound(Driver& driver) {
    std::string failure = checkProgram(driver, "");
    // The exit code is asked again because an empty result also comes from a normal end, after
    // which there is no running program to compare.
    if (failure.empty() && !driver.exitCode()) failure = checkShownIsModel(driver);
    return failure;
}

}  // namespace tornavik::scenario
