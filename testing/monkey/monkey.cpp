#include "testing/monkey/monkey.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <utility>

#include "calculator/layouts.h"
#include "decode/codewindow.h"
#include "decode/exercise.h"
#include "encode/codewindow.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/cp1252.h"
#include "runtime/runtime.h"
#include "scenario/headless_driver.h"
#include "scenario/runner.h"
#include "testing/sessions/script.h"

namespace tornavik::monkey {
namespace {

using scenario::Driver;
using scenario::ShownControl;
using scenario::ShownWindow;

constexpr std::string_view kEncodeTitle = "Codieren";
constexpr std::string_view kDecodeTitle = "Decodieren";
constexpr std::string_view kCalculatorTitle = "Der Mevo - Rechner";
constexpr std::string_view kHelpTitle = "Erläuterungen zum Taschenrechner";
constexpr std::string_view kWorkingTitle = "Lösungsweg";
constexpr std::string_view kExampleIntro = "Es ist keine Aufgabe gestellt; ein Beispiel:";

// More windows than this and the monkey stops opening new ones, so that it closes some.
constexpr std::size_t kMostWindows = 14;

bool isTool(const ShownWindow& w, std::string_view title) {
    return w.kind == rt::WindowKind::MdiChild && w.title == title;
}

const ShownControl* control(const ShownWindow& w, int field) {
    for (const auto& c : w.controls) {
        if (c.field == field) return &c;
    }
    return nullptr;
}

std::optional<long long> shownNumber(const ShownWindow& w, int field) {
    const ShownControl* c = control(w, field);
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

// Insgesamt and the three counters; counters too wide for their field ("###") are not read.
std::string checkCounters(const ShownWindow& w, int total, int r1, int r2, int r3) {
    const auto t = shownNumber(w, total);
    const auto a = shownNumber(w, r1);
    const auto b = shownNumber(w, r2);
    const auto c = shownNumber(w, r3);
    if (!t || !a || !b || !c) return {};
    if (*t != *a + *b + *c) {
        return describe(w) + " shows Insgesamt " + std::to_string(*t) + ", but the counters " +
               std::to_string(*a) + " + " + std::to_string(*b) + " + " + std::to_string(*c);
    }
    return {};
}

std::string checkCalculator(const ShownWindow& w) {
    static const std::string kMessages[] = {"", "Division durch Null !", "Bereichsüberschreitung !",
                                            "Negatives Ergebnis !", "Fehlerhafte Eingabe !"};
    if (const ShownControl* display = control(w, calculator::trwindow::field::Anzeige)) {
        if (rt::decodeUtf8(display->text).size() > 16) {
            return describe(w) + " shows " + std::to_string(rt::decodeUtf8(display->text).size()) +
                   " characters in its display: \"" + display->text + "\"";
        }
    }
    if (const ShownControl* message = control(w, 4)) {
        if (std::find(std::begin(kMessages), std::end(kMessages), rt::trimBoth(message->text)) ==
            std::end(kMessages)) {
            return describe(w) + " shows the message \"" + message->text + "\"";
        }
    }
    return {};
}

// --- the monkey's inputs

Input menu(const std::string& text) {
    return {"menu " + sessions::quoted(text), [text](Driver& d) { return d.menu(text); }};
}
Input click(int field) {
    return {"click " + std::to_string(field), [field](Driver& d) { return d.click(field); }};
}
Input type(const std::string& text) {
    return {"type " + sessions::quoted(text), [text](Driver& d) { return d.type(text); }};
}
std::optional<Input> key(const std::string& name) {
    const auto k = scenario::parseKey(name);
    if (!k) return std::nullopt;
    return Input{"key " + name, [k = *k](Driver& d) { return d.key(k.code, k.text); }};
}

// The key codes the windows bind: their buttons' keys.
std::vector<int> boundKeys() {
    std::vector<int> keys;
    for (const rt::Layout* layout : {&encode::kCodierenWindow, &decode::kCodierenToDezWindow,
                                     &calculator::kTrWindow, &calculator::kHilfeWindow}) {
        for (const auto& c : layout->controls) {
            if (c.kind == rt::ControlKind::Button && c.key != 0) keys.push_back(c.key);
        }
    }
    // The mouse buttons as key codes, as the splash binds them.
    keys.insert(keys.end(), {rt::key::LeftButton, rt::key::RightButton, rt::key::LeftDouble});
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

const ShownWindow* windowNumber(const std::vector<ShownWindow>& windows, int number) {
    for (const auto& w : windows) {
        if (w.number == number) return &w;
    }
    return nullptr;
}

// The trainer's Insgesamt field and its verdict field, or 0 for a window that is none.
int totalField(const ShownWindow& w) {
    return isTool(w, kEncodeTitle) ? 18 : isTool(w, kDecodeTitle) ? 17 : 0;
}
int verdictField(const ShownWindow& w) {
    return isTool(w, kEncodeTitle) ? 14 : 15;
}

class Monkey {
  public:
    explicit Monkey(const Options& options)
        : rng_(options.seed),
          keys_(boundKeys()),
          more_(options.moreInputs),
          moreShare_(options.moreInputs ? options.moreShare : 0) {}

    // Right answers given to a task after its working was shown; each was checked to count
    // nowhere.
    long answersAfterWorking() const { return answersAfterWorking_; }
    // Answers whose rightness the monkey knew, each checked to be judged "Richtig" and
    // counted once.
    long knownRightAnswers() const { return knownRight_; }

    // The next inputs on the program as it shows itself now (a few at once for an answer).
    std::vector<Input> next(Driver& driver, const std::vector<ShownWindow>& windows) {
        const ShownWindow* active = nullptr;
        for (const auto& w : windows) {
            if (w.active) active = &w;
        }
        if (peek_.trainer != 0) {
            const ShownWindow* trainer = windowNumber(windows, peek_.trainer);
            if (trainer != nullptr) return answerAfterWorking(*trainer);
            peek_ = {};
        }
        if (answering_.trainer != 0) {
            auto inputs = answerStep(windows);
            if (!inputs.empty()) return inputs;
            answering_ = {};
        }
        if (moreShare_ > 0 && roll(100) < moreShare_) {
            auto inputs = more_(driver, windows, rng_);
            if (!inputs.empty()) return inputs;
        }
        // Of every hundred choices: 10 menu items, 28 clicks, 16 texts typed, 10 answers,
        // typed tasks or workings, 14 keys, 3 mouse clicks, 4 close boxes, 10 activations,
        // 5 waits.
        for (;;) {
            const int r = roll(100);
            if (r < 10) {
                if (auto m = chooseMenu(windows.size())) return {*m};
            } else if (r < 38) {
                if (active != nullptr) return {click(chooseField(*active))};
            } else if (r < 54) {
                return {type(chooseText(active))};
            } else if (r < 64) {
                if (active != nullptr) {
                    const int kind = roll(4);
                    auto inputs = kind < 2    ? knownAnswer(*active)
                                  : kind == 2 ? typedTask(*active)
                                              : showWorking(*active);
                    if (!inputs.empty()) return inputs;
                }
            } else if (r < 78) {
                if (auto k = key(chooseKey())) return {*k};
            } else if (r < 81) {
                const std::string name = modifiers() + pick({"Left", "Right", "Double", "Middle"});
                const int code = *scenario::parseMouse(name);
                return {{"mouse " + name, [code](Driver& d) { return d.mouse(code); }}};
            } else if (r < 85) {
                // Closing the frame ends the run; now and then is enough.
                if (active != nullptr && (active->kind != rt::WindowKind::Frame || roll(10) == 0)) {
                    return {{"close", [](Driver& d) { return d.close(); }}};
                }
            } else if (r < 95) {
                if (!windows.empty()) {
                    int number =
                        windows[static_cast<std::size_t>(roll(static_cast<int>(windows.size())))]
                            .number;
                    // Now and then one that has closed or never opened.
                    if (roll(10) == 0) number = 1 + roll(windows.back().number + 2);
                    return {{"activate " + std::to_string(number),
                             [number](Driver& d) { return d.activate(number); }}};
                }
            } else {
                const long long hundredths = roll(4) == 0 ? 1 + roll(2000) : 1 + roll(150);
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%lld.%02lld", hundredths / 100,
                              hundredths % 100);
                return {{"wait " + std::string(seconds),
                         [hundredths](Driver& d) { return d.wait(hundredths); }}};
            }
        }
    }

    unsigned draw() { return std::uniform_int_distribution<unsigned>(1, 999999)(rng_); }

  private:
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string pick(std::initializer_list<const char*> items) {
        return *(items.begin() + roll(static_cast<int>(items.size())));
    }

    std::string modifiers() {
        std::string m;
        if (roll(7) == 0) m += "Shift+";
        if (roll(10) == 0) m += "Ctrl+";
        if (roll(7) == 0) m += "Alt+";
        return m;
    }

    std::optional<Input> chooseMenu(std::size_t open) {
        const int r = roll(100);
        if (r < 2) return menu("&Schließen");
        if (r < 5) return menu(pick({"&Datei", "&Zahlensysteme", "Codieren", "&Unbekannt"}));
        if (open >= kMostWindows) return std::nullopt;
        return menu(pick({"&Codieren", "&Codieren", "&Decodieren", "&Decodieren", "&Taschenrechner",
                          "&Taschenrechner", "&Hinweise"}));
    }

    int chooseField(const ShownWindow& w) {
        if (w.controls.empty() || roll(20) == 0) return roll(70);
        // Entries and buttons are where things happen; every field gets its turn.
        for (int tries = 0; tries < 3; ++tries) {
            const auto& c =
                w.controls[static_cast<std::size_t>(roll(static_cast<int>(w.controls.size())))];
            if (c.kind == rt::ControlKind::Entry || c.kind == rt::ControlKind::Button ||
                c.kind == rt::ControlKind::Radio || c.kind == rt::ControlKind::Check ||
                tries == 2) {
                return c.field;
            }
        }
        return w.controls.front().field;
    }

    std::string chooseText(const ShownWindow* active) {
        static const char* const kPool[] = {
            "0", "1",  "2", "7",      "9",      "A",      "F",  "a",  "f",    "z",    "ä",
            "ö", "ü",  "Ä", "Ö",      "Ü",      "ß",      "€",  "‰",  "Š",    "œ",    "ÿ",
            " ", "-",  "+", ".",      "#",      "\"",     "\\", "\t", "\x7f", "\x01", "ł",
            "Ω", "中", "😀", "\u00a0", "\ufffd", "\u0081", ":",  "@",  "[",
        };
        const auto fromPool = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += kPool[roll(static_cast<int>(std::size(kPool)))];
            return s;
        };
        const int r = roll(10);
        if (r < 3) return std::to_string(roll(r == 0 ? 17 : 70000));
        if (r < 5) {
            std::string s;
            for (int i = 0, n = 1 + roll(16); i < n; ++i)
                s += "0123456789ABCDEFabcdef"[roll(22)];
            return s;
        }
        if (r < 8) return fromPool(1 + roll(8));
        if (r < 9) return fromPool(17 + roll(44));
        // What the active window shows, typed back.
        if (active != nullptr && !active->controls.empty()) {
            const auto& c = active->controls[static_cast<std::size_t>(
                roll(static_cast<int>(active->controls.size())))];
            return c.text;
        }
        return fromPool(3);
    }

    std::string chooseKey() {
        const int r = roll(10);
        if (r < 2) {
            char hex[16];
            const int code =
                r == 0 ? roll(0x10000)
                       : keys_[static_cast<std::size_t>(roll(static_cast<int>(keys_.size())))];
            std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(code));
            return hex;
        }
        if (r < 6) {
            return modifiers() +
                   pick({"Enter", "Enter", "Tab", "Tab", "Shift+Tab", "Backspace", "Delete", "Esc",
                         "F1", "KP0", "KP1", "KP7", "KP/", "KP*", "KP-", "KP+", "M", "R",
                         "Ctrl+F6", "Ctrl+Shift+F6", "Ctrl+F4"});
        }
        static const char* const kNames[] = {
            "Enter", "Esc", "Tab", "Backspace", "Delete", "F1",  "KP0", "KP1", "KP2", "KP3",
            "KP4",   "KP5", "KP6", "KP7",       "KP8",    "KP9", "KP/", "KP*", "KP-", "KP+"};
        const int k = roll(static_cast<int>(std::size(kNames)) + 36);
        std::string name;
        if (k < static_cast<int>(std::size(kNames))) {
            name = kNames[k];
        } else if (k < static_cast<int>(std::size(kNames)) + 26) {
            name = std::string(1, static_cast<char>('A' + k - static_cast<int>(std::size(kNames))));
        } else {
            name = std::string(
                1, static_cast<char>('0' + k - static_cast<int>(std::size(kNames)) - 26));
        }
        return modifiers() + name;
    }

    // The inputs that answer the active trainer's task right, read from what it shows, in
    // the base as it is now.
    std::vector<Input> rightAnswer(const ShownWindow& w) {
        const int base = Zahlenbasis;
        if (!baseInRange(base)) return {};
        std::string answer;
        int entry = 0;
        if (isTool(w, kEncodeTitle)) {
            const ShownControl* drawn = control(w, encode::field::Zufallszahl);
            const auto task =
                shownNumber(w, drawn != nullptr && !drawn->hidden ? encode::field::Zufallszahl
                                                                  : encode::field::Dezimalzahl);
            if (!task || *task < 0) return {};
            char digits[40];
            const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, *task, base);
            if (ec != std::errc{}) return {};
            answer.assign(digits, end);
            for (char& c : answer)
                c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
            entry = encode::field::Antwort;
        } else if (isTool(w, kDecodeTitle)) {
            const ShownControl* shown = control(w, decode::field::Aufgabe);
            if (shown == nullptr || shown->hidden) shown = control(w, decode::field::Eingabezahl);
            if (shown == nullptr) return {};
            std::string digits;
            for (char c : shown->text) {
                if (c != ' ') digits += c;
            }
            long long task = 0;
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), task, base);
            if (ec != std::errc{} || end != digits.data() + digits.size()) return {};
            answer = std::to_string(task);
            entry = 9;
        } else {
            return {};
        }
        std::vector<Input> inputs = {click(7), click(entry)};
        if (auto backspace = key("Backspace")) inputs.push_back(*backspace);
        inputs.push_back(type(answer));
        if (auto enter = key("Enter")) inputs.push_back(*enter);
        return inputs;
    }

    // F1 in the active trainer, after a click into its answer entry (which completes an
    // edited entry, so the task is settled first): the working must open over it. The
    // monkey then closes it and answers the task right (answerAfterWorking).
    std::vector<Input> showWorking(const ShownWindow& w) {
        if (totalField(w) == 0) return {};
        const int entry = isTool(w, kEncodeTitle) ? encode::field::Antwort : 9;
        auto f1 = key("F1");
        if (!f1) return {};
        const int trainer = w.number;
        f1->check = [this, trainer](const std::vector<ShownWindow>& windows) -> std::string {
            const ShownWindow* shown = nullptr;
            for (const auto& x : windows) {
                if (x.active && x.title == kWorkingTitle) shown = &x;
            }
            const ShownWindow* t = windowNumber(windows, trainer);
            if (shown == nullptr || t == nullptr || !t->disabled) {
                return "F1 in window " + std::to_string(trainer) +
                       " showed no \"Lösungsweg\" over a disabled trainer";
            }
            const ShownControl* first = control(*shown, 1);
            peek_.trainer = trainer;
            peek_.working = shown->number;
            peek_.pending = first != nullptr && first->text != kExampleIntro;
            peek_.counted = shownNumber(*t, totalField(*t));
            return {};
        };
        return {click(entry), *f1};
    }

    // After showWorking: Enter closes the working ("Ok" has the focus), then the task is
    // answered right. A task whose working was shown counts nowhere.
    std::vector<Input> answerAfterWorking(const ShownWindow& trainer) {
        const Peek peek = std::exchange(peek_, {});
        auto enter = key("Enter");
        if (!enter) return {};
        const int number = trainer.number;
        enter->check = [number, peek](const std::vector<ShownWindow>& windows) -> std::string {
            if (windowNumber(windows, peek.working) != nullptr) {
                return "Enter left \"Lösungsweg\" (window " + std::to_string(peek.working) +
                       ") open";
            }
            const ShownWindow* t = windowNumber(windows, number);
            if (t == nullptr || !t->active) {
                return "window " + std::to_string(number) + " is not active after \"Lösungsweg\"";
            }
            return {};
        };
        std::vector<Input> inputs = rightAnswer(trainer);
        if (!inputs.empty() && peek.pending) {
            inputs.back().check = [this, number,
                                   peek](const std::vector<ShownWindow>& windows) -> std::string {
                const ShownWindow* t = windowNumber(windows, number);
                if (t == nullptr) return {};
                const auto counted = shownNumber(*t, totalField(*t));
                const ShownControl* verdict = control(*t, verdictField(*t));
                if (verdict != nullptr && rt::trimBoth(verdict->text) == "Richtig")
                    ++answersAfterWorking_;
                if (counted && peek.counted && *counted != *peek.counted) {
                    return describe(*t) +
                           " counted a right answer to a task whose working was "
                           "shown (Insgesamt " +
                           std::to_string(*peek.counted) + ", then " + std::to_string(*counted) +
                           ")";
                }
                return {};
            };
        }
        inputs.insert(inputs.begin(), *enter);
        return inputs;
    }

    // An answer the monkey knows to be right, in three steps, each read from what the
    // trainer shows once the program has settled: a base of its choosing typed into the
    // trainer's base entry, which a click on the entry that comes next completes (so that
    // a task is drawn in that base, or in typed mode the number entry waits); in typed mode
    // a task of its own typed there; then the answer, which must be judged "Richtig" and
    // counted once. The answer is typed over what the program selected, as a learner does.
    std::vector<Input> knownAnswer(const ShownWindow& w) {
        if (totalField(w) == 0 || w.disabled) return {};
        const bool encoding = isTool(w, kEncodeTitle);
        const int shownTask = encoding ? encode::field::Zufallszahl : decode::field::Aufgabe;
        const ShownControl* drawn = control(w, shownTask);
        if (drawn == nullptr) return {};
        answering_ = {};
        answering_.trainer = w.number;
        answering_.typed = drawn->hidden;
        answering_.base = 2 + roll(15);
        const int next = answering_.typed
                             ? (encoding ? encode::field::Dezimalzahl : decode::field::Eingabezahl)
                             : (encoding ? encode::field::Antwort : decode::field::Antwort);
        std::vector<Input> inputs = {click(7)};  // the base entry, in either trainer
        // The base entry may hold the focus already, its text not selected: emptied first.
        for (int i = 0; i < 2; ++i) {
            if (auto backspace = key("Backspace")) inputs.push_back(*backspace);
        }
        inputs.push_back(type(std::to_string(answering_.base)));
        inputs.push_back(click(next));
        return inputs;
    }

    std::vector<Input> answerStep(const std::vector<ShownWindow>& windows) {
        const ShownWindow* w = windowNumber(windows, answering_.trainer);
        if (w == nullptr || !w->active || w->disabled) return {};
        const bool encoding = isTool(*w, kEncodeTitle);
        const int base = answering_.base;
        if (shownNumber(*w, 7) != base || Zahlenbasis != base) return {};
        if (answering_.task == 0 && answering_.typed) {
            // Typed mode: a task of the monkey's own, in decimal or in the base.
            const int task = roll(3) == 0   ? 1 + roll(15)
                             : roll(2) == 0 ? 16 + roll(240)
                                            : 256 + roll(65280);
            answering_.task = task;
            char digits[40];
            const auto [end, ec] =
                std::to_chars(digits, digits + sizeof digits, task, encoding ? 10 : base);
            if (ec != std::errc{}) return {};
            std::string text(digits, end);
            for (char& c : text)
                c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
            std::vector<Input> inputs = {type(text)};
            if (auto tab = key("Tab")) inputs.push_back(*tab);
            return inputs;
        }
        if (answering_.task == 0) {
            // Random mode: the task drawn in the base, as the trainer shows it.
            if (encoding) {
                const auto task = shownNumber(*w, encode::field::Zufallszahl);
                if (!task || *task < 1) return {};
                answering_.task = *task;
            } else {
                const ShownControl* shown = control(*w, decode::field::Aufgabe);
                if (shown == nullptr) return {};
                std::string digits;
                for (char c : shown->text) {
                    if (c != ' ') digits += c;
                }
                long long task = 0;
                const auto [end, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), task, base);
                if (ec != std::errc{} || end != digits.data() + digits.size() || task < 1)
                    return {};
                answering_.task = task;
            }
        }
        std::string answer;
        if (encoding) {
            char digits[40];
            const auto [end, ec] =
                std::to_chars(digits, digits + sizeof digits, answering_.task, base);
            if (ec != std::errc{}) return {};
            answer.assign(digits, end);
            for (char& c : answer)
                c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        } else {
            answer = std::to_string(answering_.task);
        }
        auto enter = key("Enter");
        if (!enter) return {};
        const Answering known = std::exchange(answering_, {});
        const std::optional<long long> counted = shownNumber(*w, totalField(*w));
        const std::string said = "the answer " + answer + " to " + std::to_string(known.task) +
                                 " in base " + std::to_string(base);
        enter->check = [this, known, counted,
                        said](const std::vector<ShownWindow>& shown) -> std::string {
            const ShownWindow* t = windowNumber(shown, known.trainer);
            if (t == nullptr) return "window " + std::to_string(known.trainer) + " closed on " + said;
            const ShownControl* verdict = control(*t, verdictField(*t));
            const std::string got = verdict != nullptr ? rt::trimBoth(verdict->text) : "";
            if (got != "Richtig") return describe(*t) + " judged " + said + " \"" + got + "\"";
            const auto now = shownNumber(*t, totalField(*t));
            if (counted && now && *now != *counted + 1) {
                return describe(*t) + " counted " + said + " from " + std::to_string(*counted) +
                       " to " + std::to_string(*now);
            }
            ++knownRight_;
            return {};
        };
        return {type(answer), *enter};
    }

    // In a trainer's typed mode: a task typed into its number entry, which is then left.
    // Mostly a number in the base, now and then one that is not.
    std::vector<Input> typedTask(const ShownWindow& w) {
        const int base = baseInRange(Zahlenbasis) ? Zahlenbasis : 10;
        int entry = 0;
        if (isTool(w, kEncodeTitle)) entry = encode::field::Dezimalzahl;
        if (isTool(w, kDecodeTitle)) entry = decode::field::Eingabezahl;
        const ShownControl* shown = entry != 0 ? control(w, entry) : nullptr;
        if (shown == nullptr || shown->hidden) return {};
        std::string text;
        if (roll(5) == 0) {
            text =
                pick({"", " ", "F-", "1 2", "4a", "0", "000", "65536", "99999", "FG", "1.", "+"});
        } else {
            char digits[40];
            const int task = roll(3) == 0   ? 1 + roll(15)
                             : roll(2) == 0 ? 16 + roll(240)
                                            : 256 + roll(65280);
            const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, task,
                                                 entry == encode::field::Dezimalzahl ? 10 : base);
            text.assign(digits, ec == std::errc{} ? end : digits);
        }
        std::vector<Input> inputs = {click(7), click(entry)};
        if (auto backspace = key("Backspace")) inputs.push_back(*backspace);
        if (!text.empty()) inputs.push_back(type(text));
        if (auto tab = key("Tab")) inputs.push_back(*tab);
        return inputs;
    }

    // An answer under way (knownAnswer): the trainer, its mode, the base chosen, the task
    // once known.
    struct Answering {
        int trainer = 0;  // its window number; 0: none
        bool typed = false;
        int base = 2;
        long long task = 0;
    };

    // A working shown over a trainer, to be answered next.
    struct Peek {
        int trainer = 0;                   // its window number; 0: none
        int working = 0;                   // the working's window number
        bool pending = false;              // the working was the trainer's task's
        std::optional<long long> counted;  // its Insgesamt then
    };

    std::mt19937 rng_;
    std::vector<int> keys_;
    MoreInputs more_;
    int moreShare_;
    Peek peek_;
    Answering answering_;
    long answersAfterWorking_ = 0;
    long knownRight_ = 0;
};

// Every check of a program that has settled.
std::string checkSettled(Driver& driver, const std::string& output, const ExtraCheck& extra) {
    std::string failure = checkProgram(driver, output);
    if (failure.empty() && !driver.exitCode()) failure = checkShownIsModel(driver);
    if (failure.empty() && extra && !driver.exitCode()) failure = extra(driver.windows());
    return failure;
}

void tally(const std::vector<ShownWindow>& windows, Result& result) {
    result.mostWindows = std::max(result.mostWindows, windows.size());
    for (const auto& w : windows) {
        const int total = isTool(w, kEncodeTitle)   ? encode::field::Insgesamt
                          : isTool(w, kDecodeTitle) ? decode::field::Insgesamt
                                                    : 0;
        if (const auto counted = total != 0 ? shownNumber(w, total) : std::nullopt) {
            result.mostCounted = std::max(result.mostCounted, static_cast<long>(*counted));
        }
    }
}

}  // namespace

std::string checkProgram(Driver& driver, const std::string& programOutput) {
    if (const auto fatal = programOutput.find("fatal \""); fatal != std::string::npos) {
        return "a fatal error: " +
               programOutput.substr(fatal, programOutput.find('\n', fatal) - fatal);
    }
    if (const auto code = driver.exitCode()) {
        return *code == 0 ? std::string()
                          : "the program ended with exit code " + std::to_string(*code);
    }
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
        if (!failure.empty()) return failure;
        // The calculator's help and the working share the thread of the window below.
        if (w.title != kHelpTitle && w.title != kWorkingTitle) ++expectedThreads;
    }
    if (const std::size_t threads = driver.threadCount(); threads != expectedThreads) {
        return std::to_string(threads) + " program threads for " + std::to_string(windows.size()) +
               " open windows, where " + std::to_string(expectedThreads) + " belong";
    }
    return {};
}

namespace {

// A failure with its numbers left out: the same failure in a shorter script may name
// other windows.
std::string withoutNumbers(const std::string& failure) {
    std::string out;
    for (char c : failure) {
        if (c < '0' || c > '9')
            out += c;
        else if (out.empty() || out.back() != '#')
            out += '#';
    }
    return out;
}

std::string scriptOf(const std::string& failure, unsigned seed, const std::vector<Input>& inputs) {
    std::string script = "# " + failure + "\nseed " + std::to_string(seed) + "\n";
    for (const auto& in : inputs)
        script += in.line + "\n";
    return script + "dump\n";
}

// The inputs of a run acted out again on a fresh program with the seed of that run, with
// every check the monkey made: the settled program's after each input, and the input's own.
// The first failure met, or empty.
std::string replayInputs(unsigned seed, const std::vector<Input>& inputs,
                         const DriverFactory& make, const ExtraCheck& extra) {
    std::ostringstream output;
    auto driver = make(output);
    driver->start(seed);
    const auto check = [&]() -> std::string {
        if (!driver->settle()) return "the program did not settle (deadlock, or a thread lost)";
        return checkSettled(*driver, output.str(), extra);
    };
    std::string failure = check();
    for (const Input& in : inputs) {
        if (!failure.empty() || driver->exitCode()) break;
        (void)in.act(*driver);
        failure = check();
        if (failure.empty() && in.check) failure = in.check(driver->windows());
    }
    return failure;
}

// Drops runs of inputs, halving their length, as long as the replay still meets the same
// failure. Bounded by two minutes, so that slow replays cannot keep it forever.
std::string shorten(std::vector<Input> inputs, unsigned seed, const std::string& failure,
                    const std::function<std::string(const std::vector<Input>&)>& replay) {
    const std::string wanted = withoutNumbers(failure);
    std::string met = failure;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    const auto inTime = [&] { return std::chrono::steady_clock::now() < until; };
    for (std::size_t chunk = inputs.size() / 2; chunk >= 1 && inTime(); chunk /= 2) {
        for (std::size_t start = 0; start < inputs.size() && inTime();) {
            std::vector<Input> fewer(inputs.begin(), inputs.begin() + static_cast<long>(start));
            fewer.insert(fewer.end(),
                         inputs.begin() + static_cast<long>(std::min(start + chunk, inputs.size())),
                         inputs.end());
            std::string found = replay(fewer);
            if (withoutNumbers(found) == wanted) {
                inputs = std::move(fewer);
                met = std::move(found);
            } else {
                start += chunk;
            }
        }
    }
    return scriptOf(met, seed, inputs);
}

}  // namespace

std::string checkShownIsModel(Driver& driver) {
    rt::Runtime* runtime = driver.runtime();
    if (runtime == nullptr) return {};
    const rt::Runtime::Snapshot model = runtime->snapshot();
    const std::vector<ShownWindow> shown = driver.windows();
    const auto count = [](std::size_t n) { return std::to_string(n); };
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
        if (s.number != m.id) {
            return "the screen's window " + count(i + 1) + " is number " +
                   std::to_string(s.number) + ", the runtime's " + std::to_string(m.id);
        }
        if (s.title != m.title) {
            return where + " has the title \"" + s.title + "\" on the screen, \"" + m.title +
                   "\" in the runtime";
        }
        if (s.kind != m.layout->kind) return where + " is of another kind on the screen";
        if (s.disabled == m.enabled) {
            return where + " is " + (s.disabled ? "disabled" : "enabled") +
                   " on the screen, not in the runtime";
        }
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
            if (m.layout->controls[c].field > 0)
                fields.emplace_back(m.layout->controls[c].field, c);
        }
        std::sort(fields.begin(), fields.end());
        for (const auto& [field, index] : fields) {
            const rt::ControlView& v = m.controls[index];
            const std::string control = where + " field " + std::to_string(field);
            if (next >= s.controls.size() || s.controls[next].field != field)
                return control + " is not on the screen";
            const ShownControl& c = s.controls[next++];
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
            if (c.kind == rt::ControlKind::Check && c.checked != v.checked) {
                return control + " is " + (c.checked ? "ticked" : "not ticked") +
                       " on the screen, not in the runtime";
            }
            if (c.kind == rt::ControlKind::Option && c.choice != v.choice) {
                return control + " shows choice " + std::to_string(c.choice) +
                       ", the runtime holds " + std::to_string(v.choice);
            }
        }
        if (next != s.controls.size()) return where + " shows a field the runtime does not hold";
    }
    if (shownActive != model.active) {
        return "window " + std::to_string(shownActive) + " is active on the screen, window " +
               std::to_string(model.active) + " in the runtime";
    }
    return {};
}

Result run(const Options& options) {
    Result result;
    Monkey monkey(options);
    const DriverFactory make = options.makeDriver ? options.makeDriver : [](std::ostream& out) {
        return scenario::makeHeadlessDriver(out);
    };
    std::vector<Input> done;  // the current run's inputs, with their checks
    unsigned seed = 0;
    long attempts = 0;
    while (result.inputs < options.inputs && result.failure.empty()) {
        // A new run of the program.
        std::ostringstream output;
        auto driver = make(output);
        seed = monkey.draw();
        driver->start(seed);
        ++result.runs;
        done.clear();
        const auto check = [&]() -> std::string {
            if (!driver->settle()) return "the program did not settle (deadlock, or a thread lost)";
            return checkSettled(*driver, output.str(), options.extraCheck);
        };
        result.failure = check();
        while (result.failure.empty() && result.inputs < options.inputs && !driver->exitCode()) {
            for (const Input& in : monkey.next(*driver, driver->windows())) {
                if (result.inputs >= options.inputs) break;
                if (++attempts > options.inputs * 20) {
                    result.failure = "the monkey found nothing it could do";
                    break;
                }
                // An input the program cannot take (no such field, no close box) is no input.
                if (!in.act(*driver).empty()) break;
                done.push_back(in);
                ++result.inputs;
                if (options.report && options.reportEvery > 0 &&
                    result.inputs % options.reportEvery == 0)
                    options.report(result.inputs);
                ++result.commands[in.line.substr(0, in.line.find(' '))];
                result.failure = check();
                if (result.failure.empty() && in.check)
                    result.failure = in.check(driver->windows());
                tally(driver->windows(), result);
                if (!result.failure.empty() || driver->exitCode()) break;
            }
        }
    }
    result.answersAfterWorking = monkey.answersAfterWorking();
    result.knownRightAnswers = monkey.knownRightAnswers();
    if (result.failure.empty()) return result;

    result.script = scriptOf(result.failure, seed, done);
    // The replay, on a fresh program, with the same checks as the run that failed.
    const auto replay = [&](const std::vector<Input>& inputs) {
        return replayInputs(seed, inputs, make, options.extraCheck);
    };
    result.replayFailure = replay(done);
    result.reproduced = result.replayFailure == result.failure;
    if (result.reproduced && options.shorten) {
        result.shortScript = shorten(done, seed, result.failure, replay);
    }
    return result;
}

void printFailure(const Result& result, std::ostream& out, const std::string& replay) {
    out << "monkey: FAILED after " << result.inputs << " inputs, in run " << result.runs
        << " of the program: " << result.failure << "\n";
    if (result.reproduced) {
        out << "monkey: replaying the script below on a fresh program meets the same failure\n";
    } else if (result.replayFailure.empty()) {
        out << "monkey: replaying the script below on a fresh program did not meet it\n";
    } else {
        out << "monkey: replaying the script below on a fresh program met instead: "
            << result.replayFailure << "\n";
    }
    if (!result.shortScript.empty()) {
        out << "monkey: shortened to the inputs it needs (replay with " << replay << "):\n"
            << result.shortScript;
        return;
    }
    out << "monkey: the script (replay with " << replay << "):\n" << result.script;
}

void printSummary(const Result& result, unsigned seed, std::ostream& out) {
    out << "monkey: " << result.inputs << " inputs over " << result.runs
        << " runs of the program (seed " << seed << "): every check held\n";
    out << "monkey: inputs by command:";
    for (const auto& [command, count] : result.commands)
        out << " " << command << " " << count;
    out << "; at most " << result.mostWindows << " windows open; " << result.knownRightAnswers
        << " answers known to be right judged \"Richtig\" and counted; a trainer counted up to "
        << result.mostCounted << " right answers; " << result.answersAfterWorking
        << " right answers after the working was shown counted nowhere\n";
}

namespace {

template <typename T>
bool parse(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv, Options options, const char* name, const std::string& replay) {
    if (argc < 2 || argc > 3 || !parse(argv[1], options.inputs) || options.inputs < 1 ||
        (argc == 3 && !parse(argv[2], options.seed))) {
        std::cerr << "usage: " << name
                  << " N [SEED]   (N inputs, SEED for the monkey's choices, default 1)\n";
        return 2;
    }
    const auto result = run(options);
    if (!result.failure.empty()) {
        printFailure(result, std::cout, replay);
        return 1;
    }
    printSummary(result, options.seed, std::cout);
    return 0;
}

}  // namespace tornavik::monkey
