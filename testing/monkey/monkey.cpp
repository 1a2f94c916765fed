#include "testing/monkey/monkey.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "calculator/layouts.h"
#include "decode/codewindow.h"
#include "decode/exercise.h"
#include "encode/codewindow.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/cp1252.h"
#include "runtime/runtime.h"
#include "scenario/headless_driver.h"
#include "scenario/runner.h"
#include "scenario/soundness.h"
#include "testing/resident_memory.h"
#include "testing/sessions/script.h"

namespace tornavik::monkey {
namespace {

using scenario::Driver;
using scenario::ShownControl;
using scenario::ShownWindow;

using scenario::describe;
using scenario::isTool;
using scenario::kDecodeTitle;
using scenario::kEncodeTitle;
using scenario::kWorkingTitle;
using scenario::shownControl;
using scenario::shownNumber;

constexpr std::string_view kExampleIntro = "Es ist keine Aufgabe gestellt; ein Beispiel:";

// More windows than this and the monkey stops opening new ones, so that it closes some.
constexpr std::size_t kMostWindows = 14;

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
    // Answers the monkey knew to be wrong, each checked to be judged "Falsch" and not counted.
    long knownWrongAnswers() const { return knownWrong_; }

    // The next inputs on the program as it shows itself now (a few at once for an answer).
    std::vector<Input> next(Driver& driver, const std::vector<ShownWindow>& windows) {
        const ShownWindow* active = nullptr;
        for (const auto& w : windows) {
            if (w.active) active = &w;
        }
        while (!plan_.empty()) {
            const Step step = std::move(plan_.front());
            plan_.pop_front();
            auto inputs = step(windows);
            if (!inputs.empty()) return inputs;
            plan_.clear();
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

    // --- plans: a few inputs in a row, each step read from what the program shows once it
    // has settled after the one before, as a learner looks before typing. What a step read
    // goes into the script as its premises, so that a replay that does not bring the
    // program there fails on the premise instead of on the check that relied on it.

    // The active window if it is trainer `number`, enabled; else null.
    static const ShownWindow* activeTrainer(const std::vector<ShownWindow>& windows, int number) {
        const ShownWindow* w = windowNumber(windows, number);
        return w != nullptr && w->active && !w->disabled && totalField(*w) != 0 ? w : nullptr;
    }

    static std::string expectText(int field, const std::string& text) {
        return "expect " + std::to_string(field) + " " + sessions::quoted(text);
    }
    static std::string expectFocus(int field) { return "expect focus " + std::to_string(field); }

    // What a trainer shows of its task: the mode its check box is ticked for, the base in its
    // base entry, the task in the field the mode shows, and the entry the answer goes into.
    struct Task {
        bool typed = false;
        int base = 0;
        long long number = 0;  // 0: none shown that can be read
        int taskField = 0;
        std::string taskText;
        int answerEntry = 0;
        int numberEntry = 0;  // where a typed task goes
    };

    static std::optional<Task> readTask(const ShownWindow& w) {
        Task t;
        const bool encoding = isTool(w, kEncodeTitle);
        const ShownControl* tick = shownControl(w, 6);
        const auto base = shownNumber(w, 7);
        if (tick == nullptr || !base || !baseInRange(static_cast<int>(*base))) return std::nullopt;
        t.typed = !tick->checked;
        t.base = static_cast<int>(*base);
        t.numberEntry = encoding ? encode::field::Dezimalzahl : decode::field::Eingabezahl;
        t.answerEntry = encoding ? encode::field::Antwort : decode::field::Antwort;
        const int drawn = encoding ? encode::field::Zufallszahl : decode::field::Aufgabe;
        t.taskField = t.typed ? t.numberEntry : drawn;
        const ShownControl* shown = shownControl(w, t.taskField);
        const ShownControl* other = shownControl(w, t.typed ? drawn : t.numberEntry);
        // The mode's task field is the one shown; anything else is no state to act on.
        if (shown == nullptr || other == nullptr || shown->hidden || !other->hidden)
            return std::nullopt;
        std::string digits;
        for (char c : shown->text) {
            if (c != ' ') digits += c;
        }
        t.taskText = rt::trimBoth(shown->text);
        const int taskBase = encoding ? 10 : t.base;
        long long value = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, taskBase);
        if (ec == std::errc{} && end == digits.data() + digits.size() && !digits.empty() &&
            value >= 1 && value <= 65535)
            t.number = value;
        return t;
    }

    // The premises of an answer: the mode, the base, the task and the focus as read.
    static std::vector<std::string> premises(const ShownWindow& w, const Task& t) {
        return {std::string("expect ") + (t.typed ? "unchecked" : "checked") + " 6",
                expectText(7, std::to_string(t.base)), expectText(t.taskField, t.taskText),
                expectFocus(w.focus)};
    }

    static std::string inBase(long long value, int base) {
        char digits[40];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, base);
        std::string text(digits, ec == std::errc{} ? end : digits);
        for (char& c : text)
            c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        return text;
    }

    static std::string rightAnswerTo(const ShownWindow& w, const Task& t) {
        return isTool(w, kEncodeTitle) ? inBase(t.number, t.base) : std::to_string(t.number);
    }

    // F1 in the active trainer, after a click into its answer entry (which completes an
    // edited entry, so the task is settled first): the working must open over it. The
    // monkey then closes it and answers the task right, which must count nowhere.
    std::vector<Input> showWorking(const ShownWindow& w) {
        if (totalField(w) == 0 || w.disabled) return {};
        const int entry = isTool(w, kEncodeTitle) ? encode::field::Antwort : decode::field::Antwort;
        auto f1 = key("F1");
        auto enter = key("Enter");
        if (!f1 || !enter) return {};
        const int trainer = w.number;
        const std::string title = w.title;
        f1->expects = {"expect title " + sessions::quoted(std::string(kWorkingTitle))};
        plan_.push_back([this, trainer, title, enter = *enter](const std::vector<ShownWindow>& windows)
                            -> std::vector<Input> {
            const ShownWindow* working = nullptr;
            for (const auto& x : windows) {
                if (x.active && x.title == kWorkingTitle) working = &x;
            }
            const ShownWindow* t = windowNumber(windows, trainer);
            if (working == nullptr || t == nullptr) return {};
            const ShownControl* first = shownControl(*working, 1);
            const bool pending = first != nullptr && first->text != kExampleIntro;
            const std::optional<long long> counted = shownNumber(*t, totalField(*t));
            // Enter closes the working ("Ok" has the focus) and gives the trainer back.
            Input close = enter;
            close.expects = {"expect title " + sessions::quoted(title)};
            plan_.push_back([this, trainer, pending, counted](const std::vector<ShownWindow>& now) {
                return clickIntoAnswer(now, trainer, [this, pending, counted](
                                                         const ShownWindow& tw, const Task& task) {
                    return answerAfterWorking(tw, task, pending, counted);
                });
            });
            return {close};
        });
        return {click(entry), *f1};
    }

    // A click into the trainer's answer entry; the next step, once the focus is seen there,
    // is `then`'s.
    std::vector<Input> clickIntoAnswer(
        const std::vector<ShownWindow>& windows, int trainer,
        std::function<std::vector<Input>(const ShownWindow&, const Task&)> then) {
        const ShownWindow* w = activeTrainer(windows, trainer);
        if (w == nullptr) return {};
        const auto task = readTask(*w);
        if (!task) return {};
        plan_.push_back([trainer, then = std::move(then)](const std::vector<ShownWindow>& now)
                            -> std::vector<Input> {
            const ShownWindow* tw = activeTrainer(now, trainer);
            if (tw == nullptr) return {};
            const auto t = readTask(*tw);
            if (!t || t->number == 0 || tw->focus != t->answerEntry) return {};
            return then(*tw, *t);
        });
        return {click(task->answerEntry)};
    }

    // Types `text` into the trainer's entry that shows the focus, once it has emptied it of
    // what it shows (a Backspace for every character, whether selected or not); the next
    // step, once the entry is seen to hold `text` with the focus still there, is `then`'s.
    using Then = std::function<std::vector<Input>(const ShownWindow&)>;
    std::vector<Input> typeInto(const ShownWindow& w, int entry, const std::string& text, Then then) {
        const ShownControl* c = shownControl(w, entry);
        auto backspace = key("Backspace");
        if (c == nullptr || c->hidden || w.focus != entry || !backspace) return {};
        std::vector<Input> inputs;
        for (std::size_t i = rt::decodeUtf8(c->text).size(); i > 0; --i)
            inputs.push_back(*backspace);
        inputs.push_back(type(text));
        inputs.front().premises = {expectFocus(entry), expectText(entry, c->text)};
        const int trainer = w.number;
        plan_.push_back([trainer, entry, text, then = std::move(then)](
                            const std::vector<ShownWindow>& now) -> std::vector<Input> {
            const ShownWindow* tw = activeTrainer(now, trainer);
            if (tw == nullptr || tw->focus != entry) return {};
            const ShownControl* shown = shownControl(*tw, entry);
            if (shown == nullptr || rt::trimBoth(shown->text) != text) return {};
            return then(*tw);
        });
        return inputs;
    }

    // The right answer to a task whose working was shown: "Richtig" where the trainer drew
    // the task itself (a typed one may be a number the trainer refused), counted nowhere
    // when the working was the task's own.
    std::vector<Input> answerAfterWorking(const ShownWindow& w, const Task& t, bool pending,
                                          std::optional<long long> counted) {
        const std::string answer = rightAnswerTo(w, t);
        return typeInto(w, t.answerEntry, answer, [this, t, answer, pending, counted](const ShownWindow& tw) {
            auto enter = key("Enter");
            if (!enter) return std::vector<Input>{};
            enter->premises = premises(tw, t);
            enter->premises.push_back(expectText(t.answerEntry, answer));
            const int verdict = verdictField(tw);
            const int total = totalField(tw);
            if (!t.typed) enter->expects.push_back(expectText(verdict, "Richtig"));
            if (pending && counted) enter->expects.push_back(expectText(total, std::to_string(*counted)));
            if (pending) {
                const int number = tw.number;
                enter->then = [this, number, verdict](const std::vector<ShownWindow>& windows) {
                    const ShownWindow* x = windowNumber(windows, number);
                    const ShownControl* v = x != nullptr ? shownControl(*x, verdict) : nullptr;
                    if (v != nullptr && rt::trimBoth(v->text) == "Richtig") ++answersAfterWorking_;
                };
            }
            return std::vector<Input>{*enter};
        });
    }

    // An answer the monkey knows to be right, in steps, each read from what the trainer
    // shows once the program has settled: a base of its choosing typed into the trainer's
    // base entry once the focus is seen there, which a click on the entry that comes next
    // completes (so that a task is drawn in that base, or in typed mode the number entry
    // waits); in typed mode a task of its own typed there, once the focus is seen there;
    // then, with the focus seen in the answer entry, the answer, which must be judged
    // "Richtig" and counted once. It is typed over what the program selected, as a
    // learner does.
    std::vector<Input> knownAnswer(const ShownWindow& w) {
        if (totalField(w) == 0 || w.disabled) return {};
        const auto shown = readTask(w);
        if (!shown) return {};
        const int trainer = w.number;
        const int base = 2 + roll(15);
        const int next = shown->typed ? shown->numberEntry : shown->answerEntry;
        plan_.push_back([this, trainer, base, next](const std::vector<ShownWindow>& windows)
                            -> std::vector<Input> {
            const ShownWindow* tw = activeTrainer(windows, trainer);
            if (tw == nullptr) return {};
            const std::string text = std::to_string(base);
            return typeInto(*tw, 7, text, [this, trainer, base, next, text](const ShownWindow&) {
                Input leave = click(next);
                leave.premises = {expectText(7, text)};
                plan_.push_back([this, trainer, base](const std::vector<ShownWindow>& now) {
                    return knownAnswerTask(now, trainer, base);
                });
                return std::vector<Input>{leave};
            });
        });
        return {click(7)};
    }

    // knownAnswer once the base is set: in typed mode a task of its own, then the answer.
    std::vector<Input> knownAnswerTask(const std::vector<ShownWindow>& windows, int trainer,
                                       int base) {
        const ShownWindow* w = activeTrainer(windows, trainer);
        if (w == nullptr) return {};
        const auto t = readTask(*w);
        if (!t || t->base != base) return {};
        if (!t->typed) return knownAnswerGiven(*w, *t);
        const int task = roll(3) == 0 ? 1 + roll(15) : roll(2) == 0 ? 16 + roll(240) : 256 + roll(65280);
        const std::string text = inBase(task, isTool(*w, kEncodeTitle) ? 10 : base);
        return typeInto(*w, t->numberEntry, text, [this, trainer, base, task](const ShownWindow&) {
            auto tab = key("Tab");
            if (!tab) return std::vector<Input>{};
            tab->premises = {expectText(7, std::to_string(base))};
            plan_.push_back([this, trainer, base, task](const std::vector<ShownWindow>& now)
                                -> std::vector<Input> {
                const ShownWindow* tw = activeTrainer(now, trainer);
                if (tw == nullptr) return {};
                const auto shown = readTask(*tw);
                if (!shown || shown->base != base || shown->number != task) return {};
                return knownAnswerGiven(*tw, *shown);
            });
            return std::vector<Input>{*tab};
        });
    }

    // The known answer typed where the focus is seen in the answer entry, then Enter: it must
    // be judged "Richtig" and counted once.
    std::vector<Input> knownAnswerGiven(const ShownWindow& w, const Task& t) {
        if (t.number == 0 || w.focus != t.answerEntry) return {};
        const std::optional<long long> counted = shownNumber(w, totalField(w));
        if (roll(4) == 0) {
            // Now and then a wrong one first: "Falsch", counted nowhere, and the task
            // stays to be answered right.
            Task other = t;
            other.number = t.number == 1 ? 2 : t.number - 1;
            const std::string wrong = rightAnswerTo(w, other);
            const int trainer = w.number;
            return typeInto(w, t.answerEntry, wrong, [this, t, wrong, counted,
                                                      trainer](const ShownWindow& tw) {
                auto enter = key("Enter");
                if (!enter) return std::vector<Input>{};
                enter->premises = premises(tw, t);
                enter->premises.push_back(expectText(t.answerEntry, wrong));
                enter->expects = {expectText(verdictField(tw), "Falsch")};
                if (counted)
                    enter->expects.push_back(expectText(totalField(tw), std::to_string(*counted)));
                enter->then = [this](const std::vector<ShownWindow>&) { ++knownWrong_; };
                plan_.push_back([this, trainer, t](const std::vector<ShownWindow>& now)
                                    -> std::vector<Input> {
                    const ShownWindow* x = activeTrainer(now, trainer);
                    if (x == nullptr) return {};
                    const auto shown = readTask(*x);
                    if (!shown || shown->number != t.number || shown->base != t.base) return {};
                    return knownAnswerGiven(*x, *shown);
                });
                return std::vector<Input>{*enter};
            });
        }
        const std::string answer = rightAnswerTo(w, t);
        return typeInto(w, t.answerEntry, answer, [this, t, answer, counted](const ShownWindow& tw) {
            auto enter = key("Enter");
            if (!enter) return std::vector<Input>{};
            enter->premises = premises(tw, t);
            enter->premises.push_back(expectText(t.answerEntry, answer));
            enter->expects = {expectText(verdictField(tw), "Richtig")};
            if (counted)
                enter->expects.push_back(expectText(totalField(tw), std::to_string(*counted + 1)));
            enter->then = [this](const std::vector<ShownWindow>&) { ++knownRight_; };
            return std::vector<Input>{*enter};
        });
    }

    // In a trainer's typed mode: a task typed into its number entry once the focus is seen
    // there, which is then left. Mostly a number in the base shown, now and then one that
    // is not.
    std::vector<Input> typedTask(const ShownWindow& w) {
        if (totalField(w) == 0 || w.disabled) return {};
        const auto t = readTask(w);
        if (!t || !t->typed) return {};
        std::string text;
        if (roll(5) == 0) {
            text = pick({"", " ", "F-", "1 2", "4a", "0", "000", "65536", "99999", "FG", "1.", "+"});
        } else {
            const int task = roll(3) == 0 ? 1 + roll(15) : roll(2) == 0 ? 16 + roll(240) : 256 + roll(65280);
            text = inBase(task, isTool(w, kEncodeTitle) ? 10 : t->base);
        }
        const int trainer = w.number;
        const int entry = t->numberEntry;
        plan_.push_back([trainer, entry, text](const std::vector<ShownWindow>& windows)
                            -> std::vector<Input> {
            const ShownWindow* tw = activeTrainer(windows, trainer);
            if (tw == nullptr || tw->focus != entry) return {};
            auto backspace = key("Backspace");
            auto tab = key("Tab");
            if (!backspace || !tab) return {};
            backspace->premises = {expectFocus(entry)};
            std::vector<Input> inputs = {*backspace};
            if (!text.empty()) inputs.push_back(type(text));
            inputs.push_back(*tab);
            return inputs;
        });
        return {click(7), click(entry)};
    }

    // A step of a plan: the inputs to make next, read from what the program shows now; none
    // ends the plan (what it needed is not on the screen).
    using Step = std::function<std::vector<Input>(const std::vector<ShownWindow>&)>;

    std::mt19937 rng_;
    std::vector<int> keys_;
    MoreInputs more_;
    int moreShare_;
    std::deque<Step> plan_;
    long answersAfterWorking_ = 0;
    long knownRight_ = 0;
    long knownWrong_ = 0;
};

// Every check of a program that has settled.
std::string checkSettled(Driver& driver, const std::string& output, const ExtraCheck& extra) {
    std::string failure = scenario::checkProgram(driver, output);
    if (failure.empty() && !driver.exitCode()) failure = scenario::checkShownIsModel(driver);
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

// The script of a run's inputs, each with what the monkey read before it and what it
// expected after it; `last` ends it (the check that failed, where it is one of the
// script's own).
std::string scriptOf(const std::string& failure, unsigned seed, const std::vector<Input>& inputs,
                     const std::string& last) {
    std::string script = "# " + failure + "\nseed " + std::to_string(seed) + "\n";
    for (const auto& in : inputs) {
        for (const auto& line : in.premises)
            script += line + "\n";
        script += in.line + "\n";
        for (const auto& line : in.expects)
            script += line + "\n";
    }
    if (!last.empty()) script += last + "\n";
    return script + "dump\n";
}

// A script run on a fresh program as `./dev scenario -` runs it, with `extra` asked after
// every line as well: the first failure it meets, or empty.
std::string replayScript(const std::string& script, const DriverFactory& make,
                         const ExtraCheck& extra) {
    std::ostringstream report;
    std::ostringstream output;
    const std::function<std::string(Driver&)> afterEach =
        extra ? std::function<std::string(Driver&)>(
                    [&](Driver& d) { return d.exitCode() ? std::string() : extra(d.windows()); })
              : nullptr;
    const int status = scenario::runScript(
        "monkey", script, [&] { return make(output); }, report, afterEach);
    if (status == 0) return {};
    const std::string text = report.str();
    const std::size_t fail = text.find("FAIL monkey:");
    if (fail == std::string::npos) return text;
    const std::size_t what = text.find(' ', fail + 12);
    const std::size_t end = text.find('\n', what);
    return text.substr(what + 1, end == std::string::npos ? std::string::npos : end - what - 1);
}

// Drops runs of inputs, halving their length, as long as the script of what is left,
// replayed, still fails as the whole one did: an input a kept check depends on cannot go,
// since the check's premises (what the monkey read before acting) would then fail
// instead. Bounded by two minutes, so that slow replays cannot keep it forever.
std::string shorten(const std::vector<Input>& inputs, unsigned seed, const std::string& failure,
                    const std::string& last,
                    const std::function<std::string(const std::string&)>& replay) {
    // The inputs chosen together stay together.
    std::vector<std::vector<Input>> groups;
    for (const Input& in : inputs) {
        if (!in.withPrevious || groups.empty()) groups.emplace_back();
        groups.back().push_back(in);
    }
    const auto flat = [](const std::vector<std::vector<Input>>& gs) {
        std::vector<Input> all;
        for (const auto& g : gs)
            all.insert(all.end(), g.begin(), g.end());
        return all;
    };
    const std::string wanted = withoutNumbers(failure);
    std::string met = failure;
    // The checks before the failing group held; without them, what only they needed can
    // go too. The failing group keeps its premises, so what it needs stays.
    if (groups.size() > 1) {
        auto bare = groups;
        for (std::size_t g = 0; g + 1 < bare.size(); ++g) {
            for (Input& in : bare[g]) {
                in.premises.clear();
                in.expects.clear();
            }
        }
        if (std::string found = replay(scriptOf(failure, seed, flat(bare), last));
            withoutNumbers(found) == wanted) {
            groups = std::move(bare);
            met = std::move(found);
        }
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    const auto inTime = [&] { return std::chrono::steady_clock::now() < until; };
    for (std::size_t chunk = groups.size() / 2; chunk >= 1 && inTime(); chunk /= 2) {
        for (std::size_t start = 0; start < groups.size() && inTime();) {
            std::vector<std::vector<Input>> fewer(groups.begin(),
                                                  groups.begin() + static_cast<long>(start));
            fewer.insert(fewer.end(),
                         groups.begin() + static_cast<long>(std::min(start + chunk, groups.size())),
                         groups.end());
            std::string found = replay(scriptOf(failure, seed, flat(fewer), last));
            if (withoutNumbers(found) == wanted) {
                groups = std::move(fewer);
                met = std::move(found);
            } else {
                start += chunk;
            }
        }
    }
    return scriptOf(met, seed, flat(groups), last);
}

}  // namespace

Result run(const Options& options) {
    Result result;
    Monkey monkey(options);
    const DriverFactory make = options.makeDriver ? options.makeDriver : [](std::ostream& out) {
        return scenario::makeHeadlessDriver(out);
    };
    std::vector<Input> done;  // the current run's inputs, with their premises and checks
    std::string last;         // the line that ends its script: the check that failed
    std::string expected;     // the failure as a replay of the script reports it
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
        last.clear();
        // The settled program's checks, then the input's own; a failed check of the
        // program's is the script's `expect sound` wherever that check is one of its own.
        const auto check = [&](const Input* in) {
            if (!driver->settle()) {
                result.failure = expected = "the program did not settle (deadlock?)";
                return;
            }
            result.failure = checkSettled(*driver, output.str(), options.extraCheck);
            if (!result.failure.empty()) {
                expected = scenario::checkSound(*driver);
                if (!expected.empty()) last = "expect sound";
                if (expected.empty()) expected = result.failure;
                return;
            }
            if (in == nullptr || (in->expects.empty() && !in->then)) return;
            const std::vector<ShownWindow> shown = driver->windows();
            for (const std::string& line : in->expects) {
                result.failure = expected = scenario::unmetExpectation(line, *driver, &shown);
                if (!result.failure.empty()) return;
            }
            if (in->then) in->then(shown);
        };
        check(nullptr);
        while (result.failure.empty() && result.inputs < options.inputs && !driver->exitCode()) {
            bool first = true;
            for (Input& in : monkey.next(*driver, driver->windows())) {
                in.withPrevious = !std::exchange(first, false);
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
                check(&in);
                tally(driver->windows(), result);
                if (!result.failure.empty() || driver->exitCode()) break;
            }
        }
    }
    result.answersAfterWorking = monkey.answersAfterWorking();
    result.knownRightAnswers = monkey.knownRightAnswers();
    result.knownWrongAnswers = monkey.knownWrongAnswers();
    if (result.failure.empty()) return result;

    result.script = scriptOf(result.failure, seed, done, last);
    // The script replayed on a fresh program, as `./dev scenario -` replays it.
    const auto replay = [&](const std::string& script) {
        return replayScript(script, make, options.extraCheck);
    };
    result.replayFailure = replay(result.script);
    result.reproduced = result.replayFailure == expected;
    if (result.reproduced && options.shorten) {
        result.shortScript = shorten(done, seed, expected, last, replay);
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

using tornavik::testing::residentKiB;

void reportMemory(const std::string& when) {
    const long resident = residentKiB();
    if (resident == 0) return;
#if defined(__GLIBC__)
    malloc_trim(0);  // glibc's own; elsewhere the second reading equals the first
#endif
    std::cerr << "monkey: resident memory " << when << ": " << resident / 1024.0 << " MiB ("
              << residentKiB() / 1024.0 << " MiB once malloc has trimmed its free memory)\n";
}

void printSummary(const Result& result, unsigned seed, std::ostream& out) {
    out << "monkey: " << result.inputs << " inputs over " << result.runs
        << " runs of the program (seed " << seed << "): every check held\n";
    out << "monkey: inputs by command:";
    for (const auto& [command, count] : result.commands)
        out << " " << command << " " << count;
    out << "; at most " << result.mostWindows << " windows open; " << result.knownRightAnswers
        << " answers known to be right judged \"Richtig\" and counted; "
        << result.knownWrongAnswers
        << " known to be wrong judged \"Falsch\" and not counted; a trainer counted up to "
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
