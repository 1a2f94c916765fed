// The lines of a worked solution, and the words and forms both trainers' workings share.
//
// A working is written as a teacher writes it on the board: sentences, and between them
// a table whose numbers stand right-aligned in their columns. Table lines are marked, so
// that the window sets them in a fixed-pitch font, where blanks align the columns; every
// other line is a sentence in the window's font. All texts are Windows-1252.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tornavik::working {

struct Line {
    std::string text;
    bool table = false;  // a row of a table: set in a fixed-pitch font
    bool operator==(const Line&) const = default;
};
using Working = std::vector<Line>;

// The texts of `w`, for whoever only reads them.
std::vector<std::string> texts(const Working& w);

// The first line of a working shown without a task, and of one shown for a pending task.
inline constexpr std::string_view kExampleIntro = "Es ist keine Aufgabe gestellt; ein Beispiel:";
inline constexpr std::string_view kNotCounted =
    "Diese Aufgabe z\xE4hlt jetzt nicht mehr in der Statistik.";

// The longest sentence, in characters, that still fits the window's width in its font
// whatever its digits and letters; longer sums are continued on the next line.
inline constexpr std::size_t kSentenceChars = 66;
// The widest table row, in characters of the fixed-pitch font.
inline constexpr std::size_t kTableChars = 72;

// The system a base names, as a school book says it: "das Zweiersystem", and where the
// system has no name of its own "das System zur Basis 7".
std::string systemName(std::int32_t base);
// The same after "in": "im Zweiersystem", "im System zur Basis 7".
std::string inSystem(std::int32_t base);

// `value` written in `base` (2..16), without leading zeros.
std::string digitsOf(std::uint64_t value, std::int32_t base);

// A number written in a base, as an equation writes it: "1101 (Basis 2)".
std::string inBase(std::uint64_t value, std::int32_t base);

// The number a working without a task shows in `base`: three digits in every base, the
// middle one the highest digit, so that bases above 10 show a letter; 13 in base 2, the
// number every learner knows from the first lesson.
std::uint64_t exampleNumber(std::int32_t base);

// A whole number's decimal digits, held without allocating.
class Decimal {
  public:
    explicit Decimal(std::uint64_t value);
    operator std::string_view() const { return {digits_.data(), size_}; }

  private:
    std::array<char, 20> digits_{};
    std::size_t size_ = 0;
};

// What a trainer's recogniser of mistakes compares of an answer: the learner's one word,
// blanks around it ignored; none for an empty answer or one with a blank inside (what the
// learner meant by the rest is anybody's guess).
std::optional<std::string_view> answeredWord(std::string_view answer);
std::string_view withoutLeadingZeros(std::string_view digits);

// The lines a working after a wrong answer opens with: the mistake's sentence, or where
// none is recognised only what the learner answered.
Working answerLines(std::optional<std::string_view> mistake, std::string_view answer);

// The parts one after another, in one allocation.
std::string concat(std::initializer_list<std::string_view> parts);

// Appends `text`, or the decimal digits of `value`, right-aligned in `width` characters
// (a longer one stays whole).
void appendRight(std::string& out, std::string_view text, std::size_t width);
void appendRight(std::string& out, std::uint64_t value, std::size_t width);

// `text` as sentences of at most kSentenceChars, broken between words but never around
// an "=" between two of them.
std::vector<std::string> wrap(std::string_view text);

// "prefix term + term + ... + term suffix" as sentences of at most kSentenceChars, each
// continued line beginning with "+ " after an indent.
std::vector<std::string> sumLines(std::string_view prefix, const std::vector<std::string>& terms,
                                  std::string_view suffix);

}  // namespace tornavik::working
