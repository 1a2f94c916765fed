// What the teacher typed into "Unterrichtscode", read: the code it sets, no code, or why
// it is none (a German sentence for the window's message line). Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tornavik::lesson {

struct CodeEntry {
    std::optional<std::int32_t> code;  // the code typed; none when the text is blank
    std::string error;                 // Windows-1252; empty when the text is a code or blank
};

// Reads `typed` (Windows-1252, blanks around it ignored): up to six decimal digits.
CodeEntry readCode(std::string_view typed);

// The message line for the code that holds: which one, or that none does.
std::string codeStatus(std::int32_t code);

}  // namespace tornavik::lesson
