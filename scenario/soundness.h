// What must hold of any settled program whatever the learner did, read from what its
// windows show and, where the driver gives it, from the runtime's model. The monkey checks
// it after every input; a script asks for it with `expect sound`. Called from the thread
// that drives the program, after settle().
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scenario/driver.h"

namespace tornavik::scenario {

inline constexpr std::string_view kEncodeTitle = "Codieren";
inline constexpr std::string_view kDecodeTitle = "Decodieren";
inline constexpr std::string_view kCalculatorTitle = "Der Mevo - Rechner";
inline constexpr std::string_view kHelpTitle = "Erläuterungen zum Taschenrechner";
inline constexpr std::string_view kWorkingTitle = "Lösungsweg";

// A tool's MDI child with this title.
bool isTool(const ShownWindow& w, std::string_view title);
// The control with this field number, or null.
const ShownControl* shownControl(const ShownWindow& w, int field);
// The decimal number a field shows, blanks left out; nothing for any other text.
std::optional<long long> shownNumber(const ShownWindow& w, int field);
// `window N "TITLE"`, as failures name a window.
std::string describe(const ShownWindow& w);

// No fatal error (shown in `programOutput`, what the driver printed), a normal end,
// Zahlenbasis within 2..16, Insgesamt the sum of the three counters in every trainer
// window, at most 16 characters in every calculator display and a message line that is
// blank or one of the four texts, and one program thread for the frame and for every other
// window but the calculator's help and the working, which share the thread below. An error
// text, or empty.
std::string checkProgram(Driver& driver, const std::string& programOutput);

// What the driver shows equals the runtime's model: the same windows, titles, kinds and
// enabled states, the same active window and its focus, and every control with a field
// number showing the model's text, visibility, enabled state, tick and choice. An error
// text naming the first difference, or empty (also where the driver gives no runtime).
std::string checkShownIsModel(Driver& driver);

// Both, as `expect sound` asks: checkProgram without the program's output, then, while the
// program runs, checkShownIsModel.
std::string checkSound(Driver& driver);

}  // namespace tornavik::scenario
