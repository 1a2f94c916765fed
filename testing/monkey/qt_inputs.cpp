#include "testing/monkey/qt_inputs.h"

#include <initializer_list>
#include <iterator>

#include "scenario/runner.h"
#include "testing/sessions/script.h"

namespace tornavik::monkey {
namespace {

using scenario::Driver;
using scenario::ShownWindow;

int roll(std::mt19937& rng, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

template <typename T>
T pick(std::mt19937& rng, std::initializer_list<T> items) {
    return *(items.begin() + roll(rng, static_cast<int>(items.size())));
}

Input clickField(int field) {
    return {"click " + std::to_string(field), [field](Driver& d) { return d.click(field); }};
}

Input paste(const std::string& text) {
    return {"paste " + sessions::quoted(text), [text](Driver& d) { return d.paste(text); }};
}

// Into a random entry of the active window (a click puts the focus there first), or
// wherever the focus is.
std::vector<Input> pasteInto(const std::vector<ShownWindow>& windows, std::mt19937& rng) {
    std::vector<int> entries;
    for (const auto& w : windows) {
        if (!w.active) continue;
        for (const auto& c : w.controls) {
            if (c.kind == rt::ControlKind::Entry && !c.hidden) entries.push_back(c.field);
        }
    }
    std::vector<Input> inputs;
    if (!entries.empty() && roll(rng, 5) != 0) {
        inputs.push_back(clickField(
            entries[static_cast<std::size_t>(roll(rng, static_cast<int>(entries.size())))]));
    }
    inputs.push_back(paste(pasteText(rng)));
    return inputs;
}

// At a random point of a random window: mostly the left button, now and then another or a
// double click, now and then with modifiers.
std::vector<Input> clickAtPoint(Driver& driver, const std::vector<ShownWindow>& windows,
                                std::mt19937& rng) {
    if (windows.empty()) return {};
    const int number =
        windows[static_cast<std::size_t>(roll(rng, static_cast<int>(windows.size())))].number;
    const auto area = driver.clickArea(number);
    if (!area || area->first <= 0 || area->second <= 0) return {};
    const int x = roll(rng, area->first);
    const int y = roll(rng, area->second);
    std::string button =
        pick(rng, {"Left", "Left", "Left", "Left", "Left", "Left", "Double", "Right", "Middle"});
    if (roll(rng, 12) == 0) button = pick(rng, {"Shift+", "Ctrl+", "Alt+"}) + button;
    const int code = *scenario::parseMouse(button);
    return {{"mouse " + button + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                 std::to_string(number),
             [=](Driver& d) { return d.mouseAt(code, x, y, number); }}};
}

// The keypad without Num Lock: the cursor keys, Insert and Delete (its 5, Clear, has no
// key code on Qt).
std::vector<Input> keypadWithoutNumLock(std::mt19937& rng) {
    const std::string name = pick(rng, {"0x21", "0x22", "0x23", "0x24", "0x25", "0x26", "0x27",
                                        "0x28", "0x2D", "0x2E"});
    const auto k = scenario::parseKey(name);
    if (!k) return {};
    return {{"key " + name, [k = *k](Driver& d) { return d.key(k.code, k.text); }}};
}

}  // namespace

std::string pasteText(std::mt19937& rng) {
    static const char* const kMixed[] = {"0",  "1", "7",        "9", "A", "F", "a",
                                         "z",  "ä", "Ö",        "ß", "€", "Ω", "ł",
                                         "中", "😀", "👍🏽", " ", "-", ".", "\t"};
    const int r = roll(rng, 10);
    if (r < 4) {
        return pick(rng, {"1", "42", "0", "FF", "1010", "65535", "ä", "😀", "12 34", "-5", "",
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ"});
    }
    std::string text;
    const std::size_t length = r < 6 ? 10000 : 1 + static_cast<std::size_t>(roll(rng, 40));
    if (r < 5) {
        // Long and all digits: what the widest entry cannot hold either.
        while (text.size() < length)
            text += static_cast<char>('0' + roll(rng, 10));
        return text;
    }
    for (std::size_t n = 0; n < length; ++n)
        text += kMixed[roll(rng, static_cast<int>(std::size(kMixed)))];
    return text;
}

std::vector<Input> qtInputs(Driver& driver, const std::vector<ShownWindow>& windows,
                            std::mt19937& rng) {
    const int r = roll(rng, 100);
    if (r < 40) return pasteInto(windows, rng);
    if (r < 85) return clickAtPoint(driver, windows, rng);
    return keypadWithoutNumLock(rng);
}

}  // namespace tornavik::monkey
