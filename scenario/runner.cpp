/*
 * Turns a scenario script into commands, plays them against a program behind a Driver and reports
 * the first thing that does not hold. runScripts reads the files and hands each text to runScript,
 * which splits and shape-checks all lines before a Run makes the driver. Run then settles the
 * program before a command acts or reads. Expectations go through unmet, which unmetExpectation
 * also uses for a single line outside a script. Failures travel as strings, where an empty one
 * means success, and become exit statuses 0, 1 or 2. The later steps dereference parsed arguments
 * unchecked, so checkShape has to come first.
 */
#include "scenario/runner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "runtime/events.h"
#include "runtime/text.h"
#include "scenario/soundness.h"

namespace tornavik::scenario {
namespace {

// One script line after splitting. args keep the leading quote mark that splitLine puts on a
// quoted text, so isText and textOf still work on them.
struct Command {
    // Counted from 1 in a script; unmetExpectation passes 0 because its line belongs to no script.
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // words; a quoted TEXT is one argument
};

struct ParseError {
    int line;
    std::string what;
};

// Splits a line into words and quoted texts; nothing on a malformed quote.
std::optional<std::vector<std::string>> splitLine(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a blank, so scripts with CRLF line ends, which are read in
        // binary mode, split the same as LF ones.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // A # starts a comment only where a word could begin: in a#b it is part of the word,
            // and inside quotes it is text.
            break;
        } else if (c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    text += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    text += line[i++];
                }
            }
            if (!closed) return std::nullopt;
            // The mark is unambiguous because an unquoted word cannot begin with a quote. It also
            // keeps an empty text apart from no argument: "" becomes a word of one character, the
            // mark itself.
            words.push_back("\"" + text);  // marks a quoted text
        } else {
            // The word runs to the next blank, so a quote in its middle is an ordinary character:
            // ab"c is one word.
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
            words.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return words;
}

bool isText(const std::string& w) { return !w.empty() && w[0] == '"'; }
// Needs a word for which isText holds; it drops the first character unchecked.
std::string textOf(const std::string& w) { return w.substr(1); }

// Reads an optional minus and decimal digits; a plus sign, a blank or a lone minus gives nothing.
std::optional<long long> toNumber(const std::string& w) {
    // Nine characters reach at most 999999999, which fits a 32-bit int. The casts to int and
    // unsigned elsewhere, and stoll below, rely on this limit.
    if (w.empty() || w.size() > 9) return std::nullopt;
    std::size_t start = (w[0] == '-') ? 1 : 0;
    if (start == w.size()) return std::nullopt;
    for (std::size_t k = start; k < w.size(); ++k) {
        if (w[k] < '0' || w[k] > '9') return std::nullopt;
    }
    return std::stoll(w);
}

// Reads seconds as whole hundredths: 1.5 gives 150, .5 gives 50. A sign is refused because only
// digits and one dot pass.
std::optional<long long> toHundredths(const std::string& w) {
    if (w.empty() || w.size() > 12) return std::nullopt;
    int dots = 0;
    for (char c : w) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return std::nullopt;
    }
    // A lone dot has no digits, and std::stod would throw on it.
    if (dots > 1 || w == ".") return std::nullopt;
    // Rounding matters because decimal fractions are inexact in binary: 0.29 * 100.0 comes out
    // just below 29, and plain truncation would give 28.
    return static_cast<long long>(std::llround(std::stod(w) * 100.0));
}

// Checks the shape of a command; an error text when it is malformed.
std::string checkShape(const Command& c) {
    // Run::step and unmet index the arguments and dereference toNumber, toHundredths, parseKey and
    // parseMouse without testing them. A form accepted here must therefore be one they can read,
    // and a new verb needs its branch in both places.
    const auto& a = c.args;
    auto words = [&](std::size_t n) { return a.size() == n; };
    const std::string& v = c.verb;
    if (v == "start" || v == "dump" || v == "close") return words(0) ? "" : "takes no arguments";
    if (v == "seed") return words(1) && toNumber(a[0]) && *toNumber(a[0]) >= 0 ? "" : "needs a number";
    if (v == "menu" || v == "type" || v == "paste")
        return words(1) && isText(a[0]) ? "" : "needs one TEXT";
    if (v == "click" || v == "activate") return words(1) && toNumber(a[0]) ? "" : "needs a number";
    if (v == "key") return words(1) && !isText(a[0]) && parseKey(a[0]) ? "" : "needs a known key";
    // The empty list is tested separately because std::all_of is true for an empty range.
    if (v == "keys") {
        const bool known = !a.empty() && std::all_of(a.begin(), a.end(), [](const auto& k) {
            return !isText(k) && parseKey(k);
        });
        return known ? "" : "needs known keys";
    }
    if (v == "mouse") {
        if (a.empty() || !parseMouse(a[0])) return "needs Left, Right, Double or Middle";
        // Optionally a point of a window: X Y, and the window's number (else the active one).
        if (words(1)) return "";
        // The counts include the button: three words are K X Y, four are K X Y N. The size is
        // tested first, so a[3] is read only when it exists.
        return (words(3) || words(4)) && toNumber(a[1]) && toNumber(a[2]) &&
                       (words(3) || toNumber(a[3]))
                   ? ""
                   : "needs X Y [N] after the button";
    }
    if (v == "wait") return words(1) && toHundredths(a[0]) ? "" : "needs seconds";
    if (v == "expect") {
        if (a.empty()) return "needs what to expect";
        const std::string& what = a[0];
        if (what == "title") return words(2) && isText(a[1]) ? "" : "expect title needs TEXT";
        if (what == "windows" || what == "focus" || what == "hidden" || what == "shown" ||
            what == "disabled" || what == "enabled" || what == "checked" || what == "unchecked" ||
            what == "exit")
            return words(2) && toNumber(a[1]) ? "" : "needs a number";
        if (what == "sound") return words(1) ? "" : "takes nothing after sound";
        if (what == "choice") return words(3) && toNumber(a[1]) && toNumber(a[2]) ? "" : "needs F N";
        // The keywords come first; a number in their place is a field whose text is expected, as
        // in expect 12 "abc".
        if (toNumber(what)) return words(2) && isText(a[1]) ? "" : "expect F needs TEXT";
        return "unknown expectation";
    }
    return "unknown command";
}

// The inverse of splitLine's unescaping: say "hi" is printed as "say \"hi\"", so a one-line text
// from a dump or a failure can be copied into a script as it stands.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The word a dump prints for a control. The switch has no default, so compilers that warn about
// unhandled enumerators can point out a newly added kind; a value outside the list gives "?".
const char* kindName(rt::ControlKind k) {
    switch (k) {
        case rt::ControlKind::Option: return "option";
        case rt::ControlKind::Radio: return "radio";
        case rt::ControlKind::Group: return "group";
        case rt::ControlKind::Check: return "check";
        case rt::ControlKind::Entry: return "entry";
        case rt::ControlKind::Text: return "text";
        case rt::ControlKind::Fixed: return "fixed";
        case rt::ControlKind::Button: return "button";
        case rt::ControlKind::Panel: return "panel";
        case rt::ControlKind::Line: return "line";
        case rt::ControlKind::Image: return "image";
        case rt::ControlKind::Region: return "region";
    }
    return "?";
}

const char* windowKindName(rt::WindowKind k) {
    switch (k) {
        case rt::WindowKind::Frame: return "frame";
        case rt::WindowKind::MdiChild: return "child";
        case rt::WindowKind::Plain: return "plain";
    }
    return "?";
}

// The result points into ws, so the vector must outlive it; null when no window is active.
const ShownWindow* activeOf(const std::vector<ShownWindow>& ws) {
    for (const auto& w : ws) {
        if (w.active) return &w;
    }
    return nullptr;
}

// What an expectation found instead of what it expects, or empty when it holds.
std::string unmet(const std::vector<std::string>& a, Driver& driver,
                  const std::vector<ShownWindow>* shown = nullptr) {
    // The arguments must have passed checkShape. Exit, sound and windows are answered before an
    // active window is looked for, so they work without one; the expectations after that are about
    // the active window.
    const std::string& what = a[0];
    if (what == "exit") {
        const auto code = driver.exitCode();
        const long long want = *toNumber(a[1]);
        // No exit code means the program still runs, which fails the expectation whatever number
        // is wanted.
        if (!code) return "expected exit " + std::to_string(want) + ", shown running";
        if (*code != want) {
            return "expected exit " + std::to_string(want) + ", shown exit " + std::to_string(*code);
        }
        return {};
    }
    if (what == "sound") return checkSound(driver);
    // A local copy, whichever source it has, keeps w and c below pointing at live data until the
    // function returns.
    const auto windows = shown != nullptr ? *shown : driver.windows();
    if (what == "windows") {
        const long long want = *toNumber(a[1]);
        // The count is made signed so that a negative wanted number is compared as such, not
        // converted to a huge unsigned one.
        if (static_cast<long long>(windows.size()) != want) {
            return "expected windows " + std::to_string(want) + ", shown windows " +
                        std::to_string(windows.size());
        }
        return {};
    }
    const ShownWindow* w = activeOf(windows);
    if (w == nullptr) return "expected an active window, shown none";
    if (what == "title") {
        // Blanks around either side are ignored in the comparison, but the failure quotes both
        // texts untrimmed.
        if (rt::trimBoth(w->title) != rt::trimBoth(textOf(a[1]))) {
            return "expected title " + quote(textOf(a[1])) + ", shown " + quote(w->title);
        }
        return {};
    }
    if (what == "focus") {
        const long long want = *toNumber(a[1]);
        if (w->focus != want) {
            return "expected focus " + std::to_string(want) + ", shown focus " + std::to_string(w->focus);
        }
        return {};
    }
    // In expect 12 "abc" the field is the first word; in expect hidden 12 or expect choice 12 3 it
    // is the second.
    const int field = static_cast<int>(*toNumber(toNumber(what) ? what : a[1]));
    const ShownControl* c = nullptr;
    for (const auto& sc : w->controls) {
        // The loop does not stop at a match, so if two controls carry the same field number the
        // last one is checked.
        if (sc.field == field) c = &sc;
    }
    if (c == nullptr) return "expected field " + std::to_string(field) + ", shown no such field";
    // Builds the result for a yes/no state. For expect hidden 7 on a visible control it gives
    // "expected hidden 7, shown shown": the wanted state and field, then the state found.
    auto flag = [&](bool holds, const std::string& want, const std::string& shown) {
        return holds ? std::string()
                     : "expected " + want + " " + std::to_string(field) + ", shown " + shown;
    };
    if (what == "hidden") return flag(c->hidden, "hidden", "shown");
    if (what == "shown") return flag(!c->hidden, "shown", "hidden");
    if (what == "disabled") return flag(c->disabled, "disabled", "enabled");
    if (what == "enabled") return flag(!c->disabled, "enabled", "disabled");
    if (what == "checked") return flag(c->checked, "checked", "unchecked");
    if (what == "unchecked") return flag(!c->checked, "unchecked", "checked");
    if (what == "choice") {
        const long long want = *toNumber(a[2]);
        if (c->choice != want) {
            return "expected choice " + std::to_string(want) + ", shown choice " + std::to_string(c->choice);
        }
        return {};
    }
    const std::string want = textOf(a[1]);
    if (rt::trimBoth(c->text) != rt::trimBoth(want)) {
        return "expected " + std::to_string(field) + " " + quote(want) + ", shown " + quote(c->text);
    }
    return {};
}


// Plays the checked commands of one script against one driver, which it owns. The first failure
// ends the script, so at most one FAIL line is printed for it.
class Run {
public:
    Run(std::string name, const std::function<std::unique_ptr<Driver>()>& make, std::ostream& out,
        const std::function<std::string(Driver&)>& afterEach)
        : name_(std::move(name)), make_(make), out_(out), afterEach_(afterEach) {}

    // 0 when every expect held, 1 when one failed.
    int execute(const std::vector<Command>& commands) {
        for (const Command& c : commands) {
            line_ = c.line;
            if (c.verb == "seed") {
                // The seed is handed over in Driver::start, so a later one could not take effect.
                // Before the start it may be repeated, and the last one counts.
                if (driver_) return fail("seed after the program has started");
                seed_ = static_cast<unsigned>(*toNumber(c.args[0]));
                continue;
            }
            // The first command other than seed starts the program, so a script may leave out
            // start.
            ensureStarted();
            // Settling before the step lets the effects of the previous command arrive first, so
            // that an expect or a dump reads a finished state and an action meets the right
            // window.
            if (!driver_->settle()) return fail("the program did not settle (deadlock?)");
            if (const int r = step(c); r != 0) return r;
            if (afterEach_) {
                // The step itself may have set off new work, so the program must settle again
                // before afterEach looks at it.
                if (!driver_->settle()) return fail("the program did not settle (deadlock?)");
                if (const std::string failure = afterEach_(*driver_); !failure.empty())
                    return fail(failure);
            }
        }
        return 0;
    }

private:
    void ensureStarted() {
        // A non-null driver_ doubles as the mark that the program has started, here and in the
        // seed check.
        if (driver_) return;
        driver_ = make_();
        driver_->start(seed_);
    }

    // Prints the failure with the script's name and current line, then returns 1 so that callers
    // can pass it straight on as the status.
    int fail(const std::string& what) {
        out_ << "FAIL " << name_ << ":" << line_ << " " << what << "\n";
        return 1;
    }

    // Turns a driver action's error text into a status; empty means the action was carried out.
    int acted(const std::string& error) { return error.empty() ? 0 : fail(error); }

    const ShownWindow* active(const std::vector<ShownWindow>& ws) {
        for (const auto& w : ws) {
            if (w.active) return &w;
        }
        return nullptr;
    }

    int activeNumber() {
        const auto ws = driver_->windows();
        const ShownWindow* w = active(ws);
        return w ? w->number : 0;
    }

    // Carries out one command that checkShape accepted; 0 means go on. The verbs are tested in
    // turn and what remains is taken to be expect, so a new verb needs its branch above the last
    // line.
    int step(const Command& c) {
        const auto& a = c.args;
        const std::string& v = c.verb;
        // Nothing is left to do: ensureStarted has already run in execute.
        if (v == "start") return 0;
        if (v == "dump") {
            printDump(driver_->windows(), out_);
            return 0;
        }
        if (v == "menu") return acted(driver_->menu(textOf(a[0])));
        if (v == "click") return acted(driver_->click(static_cast<int>(*toNumber(a[0]))));
        if (v == "type") return acted(driver_->type(textOf(a[0])));
        if (v == "paste") return acted(driver_->paste(textOf(a[0])));
        if (v == "key") {
            const auto k = parseKey(a[0]);
            return acted(driver_->key(k->code, k->text));
        }
        if (v == "keys") {
            for (const auto& name : a) {
                const auto k = parseKey(name);
                // The first key the driver refuses ends the command, and the keys after it are not
                // pressed.
                if (const int r = acted(driver_->key(k->code, k->text)); r != 0) return r;
            }
            return 0;
        }
        if (v == "mouse") {
            if (a.size() == 1) return acted(driver_->mouse(*parseMouse(a[0])));
            // Window number 0 stands for the active window when the script names none.
            return acted(driver_->mouseAt(*parseMouse(a[0]), static_cast<int>(*toNumber(a[1])),
                                          static_cast<int>(*toNumber(a[2])),
                                          a.size() == 4 ? static_cast<int>(*toNumber(a[3])) : 0));
        }
        if (v == "close") return acted(driver_->close());
        if (v == "activate") return acted(driver_->activate(static_cast<int>(*toNumber(a[0]))));
        if (v == "wait") return acted(driver_->wait(*toHundredths(a[0])));
        return expect(a);
    }

    int expect(const std::vector<std::string>& a) {
        const std::string failure = unmet(a, *driver_);
        return failure.empty() ? 0 : fail(failure);
    }

    std::string name_;
    // Held by reference, like out_ and afterEach_: the caller's objects must outlive the Run.
    // runScript meets this by keeping the Run local.
    const std::function<std::unique_ptr<Driver>()>& make_;
    std::ostream& out_;
    const std::function<std::string(Driver&)>& afterEach_;
    std::unique_ptr<Driver> driver_;
    // The seed used when the script gives none.
    unsigned seed_ = 1;
    int line_ = 0;
};

// "Shift+Ctrl+A" as the modifiers' key-code bits and the rest, "A".
std::pair<int, std::string> splitModifiers(std::string rest) {
    static const std::pair<const char*, int> kModifiers[] = {
        {"Shift+", rt::key::Shift}, {"Ctrl+", rt::key::Ctrl}, {"Alt+", rt::key::Alt}};
    int mods = 0;
    // Passes repeat until one strips nothing, so the order of modifiers does not matter.
    // Ctrl+Shift+A loses Ctrl+ in the first pass and Shift+ in the second, leaving A. A repeated
    // modifier sets the same bit again.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : kModifiers) {
            const std::string_view p(prefix);
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            if (rest.rfind(p, 0) == 0) {
                mods |= bit;
                rest.erase(0, p.size());
                found = true;
            }
        }
    }
    return {mods, rest};
}

}  // namespace

std::optional<KeyStroke> parseKey(const std::string& name) {
    const auto [mods, rest] = splitModifiers(name);
    KeyStroke k;
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        // At most four hexadecimal digits, and no modifier names in front, since the number is
        // taken as the whole key code.
        if (rest.size() > 6 || mods != 0) return std::nullopt;
        int v = 0;
        for (std::size_t i = 2; i < rest.size(); ++i) {
            const char c = rest[i];
            const int d = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
            if (d < 0) return std::nullopt;
            // For 0x46F, v goes 4, then 4 * 16 + 6 = 70, then 70 * 16 + 15 = 1135. Such a key
            // carries no text.
            v = v * 16 + d;
        }
        k.code = v;
        return k;
    }
    static const std::pair<const char*, int> kNamed[] = {
        {"Enter", rt::key::Enter},         {"Esc", rt::key::Esc},       {"Tab", rt::key::Tab},
        {"Backspace", rt::key::Backspace}, {"Delete", rt::key::Delete}, {"KP/", rt::key::Divide},
        {"KP*", rt::key::Multiply},        {"KP-", rt::key::Subtract},  {"KP+", rt::key::Add},
        {"Left", rt::key::Left},           {"Up", rt::key::Up},         {"Right", rt::key::Right},
        {"Down", rt::key::Down},
    };
    bool found = false;
    for (const auto& [n, code] : kNamed) {
        if (rest == n) {
            k.code = code;
            found = true;
            // Among the names in the table, three characters with a leading K fit just the keypad
            // operators, so KP+ types "+", while Tab and Esc type nothing.
            if (rest.size() == 3 && rest[0] == 'K') k.text = rest.substr(2);
        }
    }
    // KP5 becomes Numpad0 + 5 and types "5"; Shift leaves that text as it is.
    if (!found && rest.size() == 3 && rest.rfind("KP", 0) == 0 && rest[2] >= '0' && rest[2] <= '9') {
        k.code = rt::key::Numpad0 + (rest[2] - '0');
        k.text = rest.substr(2);
        found = true;
    }
    // A leading zero is refused, so F01 is unknown. F13 to F99 get as far as the number but leave
    // found false and so give nothing.
    if (!found && rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'F' && rest[1] != '0' &&
        std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int n = std::stoi(rest.substr(1));  // F1..F12
        if (n <= 12) {
            k.code = rt::key::F1 + (n - 1);
            found = true;
        }
    }
    // Letter keys are named by their capital, yet the text follows Shift: A types "a" (65 + 32 =
    // 97 in ASCII) and Shift+A types "A". A lowercase name is unknown.
    if (!found && rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') {
        k.code = rt::key::LetterA + (rest[0] - 'A');
        const bool shifted = (mods & rt::key::Shift) != 0;
        k.text = std::string(1, shifted ? rest[0] : static_cast<char>(rest[0] + 32));
        found = true;
    }
    if (!found && rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
        k.code = rt::key::Digit0 + (rest[0] - '0');
        // Which character Shift and a digit give depends on the keyboard layout, so no text is set
        // for it.
        if ((mods & rt::key::Shift) == 0) k.text = rest;
        found = true;
    }
    if (!found) return std::nullopt;
    if (mods & (rt::key::Ctrl | rt::key::Alt)) k.text.clear();  // Ctrl and Alt type nothing
    // The modifier bits join the code last, after the key has been found from the bare name.
    k.code |= mods;
    return k;
}

// Gives the button's code with the modifier bits added, so Ctrl+Left is LeftButton | Ctrl; nothing
// for another name.
std::optional<int> parseMouse(const std::string& name) {
    const auto [mods, rest] = splitModifiers(name);
    if (rest == "Left") return rt::key::LeftButton | mods;
    if (rest == "Right") return rt::key::RightButton | mods;
    if (rest == "Middle") return rt::key::MiddleButton | mods;
    if (rest == "Double") return rt::key::LeftDouble | mods;
    return std::nullopt;
}

void printDump(const std::vector<ShownWindow>& windows, std::ostream& out) {
    for (const auto& w : windows) {
        out << "window " << w.number << " " << quote(w.title) << " " << windowKindName(w.kind);
        if (w.active) out << " active";
        if (w.disabled) out << " disabled";
        // A focus of 0 is left out of the dump.
        if (w.focus != 0) out << " focus=" << w.focus;
        out << "\n";
        for (const auto& c : w.controls) {
            // Trailing blanks of a control's text are dropped, whereas the title above is printed
            // in full. An expect on the copied text still holds, as unmet trims both sides.
            out << "  " << c.field << " " << kindName(c.kind) << " "
                << quote(rt::trimRight(c.text));
            if (c.hidden) out << " hidden";
            if (c.disabled) out << " disabled";
            if (c.checked) out << " checked";
            if (c.kind == rt::ControlKind::Option) out << " choice=" << c.choice;
            out << "\n";
        }
    }
}

std::string unmetExpectation(const std::string& line, Driver& driver,
                             const std::vector<ShownWindow>* shown) {
    const auto words = splitLine(line);
    // A line that is blank or holds just a comment has no words and is refused here too, before
    // front() is read.
    if (!words || words->empty() || words->front() != "expect") return "not an expectation: " + line;
    const Command c{0, words->front(), {words->begin() + 1, words->end()}};
    // Has to precede unmet, which reads the arguments without checking them.
    if (const std::string bad = checkShape(c); !bad.empty()) return "malformed: " + line + ": " + bad;
    return unmet(c.args, driver, shown);
}

int runScript(const std::string& name, const std::string& text,
              const std::function<std::unique_ptr<Driver>()>& makeDriver, std::ostream& out,
              const std::function<std::string(Driver&)>& afterEach) {
    std::vector<Command> commands;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Parsing finishes before the driver is made, so a malformed last line gives status 2 without
    // a single command having run. Blank and comment lines are counted too, which keeps the
    // reported numbers equal to those in the file.
    while (std::getline(in, line)) {
        ++number;
        const auto words = splitLine(line);
        if (!words) {
            out << "ERROR " << name << ":" << number << " malformed line: unclosed quote\n";
            return 2;
        }
        if (words->empty()) continue;
        Command c{number, words->front(), {words->begin() + 1, words->end()}};
        // A quoted text in first place would otherwise be taken for an unknown verb.
        if (isText(c.verb)) {
            out << "ERROR " << name << ":" << number << " malformed line: no command\n";
            return 2;
        }
        if (const std::string bad = checkShape(c); !bad.empty()) {
            out << "ERROR " << name << ":" << number << " malformed line: " << c.verb << " " << bad << "\n";
            return 2;
        }
        commands.push_back(std::move(c));
    }
    // A script without commands passes: execute returns 0 and no driver is made.
    Run run(name, makeDriver, out, afterEach);
    return run.execute(commands);
}

int runScripts(const std::vector<std::string>& files,
               const std::function<std::unique_ptr<Driver>()>& makeDriver, std::ostream& out) {
    int status = 0;
    for (const std::string& file : files) {
        std::string text;
        if (file == "-") {
            std::ostringstream s;
            s << std::cin.rdbuf();
            text = s.str();
        } else {
            // Opened in binary mode, so line ends arrive unconverted; splitLine copes with the
            // carriage returns.
            std::ifstream f(file, std::ios::binary);
            if (!f) {
                out << "ERROR " << file << ": cannot be read\n";
                status = 2;
                // An unreadable file does not stop the others; they still run, and the final
                // status stays 2.
                continue;
            }
            std::ostringstream s;
            s << f.rdbuf();
            text = s.str();
        }
        // The worst status wins: results 0, 2 and 1 give 2.
        status = std::max(status, runScript(file, text, makeDriver, out));
        out.flush();
    }
    return status;
}

}  // namespace tornavik::scenario
