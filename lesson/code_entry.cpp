/*
 * Turns typed text into a code by trimming blanks, checking the digits and adding them up.
 */
#include "lesson/code_entry.h"

#include <algorithm>

#include "lesson/unterrichtscode.h"

namespace tornavik::lesson {

CodeEntry readCode(std::string_view typed) {
    typed.remove_prefix(std::min(typed.find_first_not_of(' '), typed.size()));
    // For blank text the search gives npos, and npos + 1 wraps to 0, so an empty view remains.
    typed = typed.substr(0, typed.find_last_not_of(' ') + 1);
    if (typed.empty()) return {};
    const bool digits =
        std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The cap of six digits keeps the sum below within 999999; 007 gives 7.
    if (!digits || typed.size() > 6) return {{}, "Der Code besteht nur aus Ziffern, h\xF6" "chstens sechs."};
    std::int32_t code = 0;
    for (const char c : typed)
        code = code * 10 + (c - '0');
    return {code, {}};
}

std::string codeStatus(std::int32_t code) {
    if (!codeSet(code)) return "Kein Code: Jeder PC bekommt andere Aufgaben.";
    return "Es gilt der Code " + std::to_string(code) + ".";
}

}  // namespace tornavik::lesson
