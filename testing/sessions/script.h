// A scenario script as it is written, line by line: what a learner did, in the command
// language of the scenario runner, so that `./dev scenario -` can replay it.
//
// A script can echo each line the moment it is added, so that a run that crashes halfway
// has still printed the inputs that led there.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/layout.h"

namespace tornavik::sessions {

class Script {
  public:
    explicit Script(std::ostream* echo = nullptr) : echo_(echo) {}

    void add(std::string line);
    // A comment line.
    void note(std::string_view text);

    const std::vector<std::string>& lines() const { return lines_; }
    // Every line, each ended by a newline.
    std::string text() const;

  private:
    std::ostream* echo_;
    std::vector<std::string> lines_;
};

// TEXT as a script writes it: in double quotes, with `"` and `\` escaped.
std::string quoted(std::string_view utf8);

// What an entry holds after `typed` is typed into it character by character, starting
// from `text`: each character the entry's rules refuse is dropped, as on the screen.
std::string typeInto(const rt::ControlSpec& entry, std::string text, std::string_view typed);

// The text a control with `picture` shows of a number or of Windows-1252 bytes, as the
// runtime shows it (UTF-8).
std::string shownNumber(std::string_view picture, long long value);
std::string shownText(std::string_view picture, std::string_view cp1252);

// The Windows-1252 bytes of what an entry shows (its rules admit only such characters).
std::string bytesOf(const std::string& utf8);

// Clears entry `f` (its text is selected whole when the learner clicks into it from control
// `from`) and types `text`, writing that into the script; whether it edited the entry, so
// that leaving it stores it. `shown` is what the entry shows, before and after.
bool retype(Script& script, int from, int f, std::string& shown, const std::string& text);

}  // namespace tornavik::sessions
