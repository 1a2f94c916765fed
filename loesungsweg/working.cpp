/*
 * Builds the texts of a worked solution: numbers as digits of a base, names of number systems, and
 * sentences and sums broken into lines. answerLines() trims the answer, joins it with concat() and
 * breaks it with wrap(); inBase() joins digitsOf() and Decimal the same way. wrap() and sumLines()
 * break at the same limit, kSentenceChars. The functions keep no state between calls.
 */
#include "loesungsweg/working.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "numberbase/zahlenbasis.h"

namespace tornavik::working {

std::vector<std::string> texts(const Working& w) {
    std::vector<std::string> out;
    out.reserve(w.size());
    for (const Line& l : w)
        out.push_back(l.text);
    return out;
}

Decimal::Decimal(std::uint64_t value) {
    size_ = static_cast<std::size_t>(
        std::to_chars(digits_.data(), digits_.data() + digits_.size(), value).ptr - digits_.data());
}

std::string concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view p : parts)
        size += p.size();
    std::string out;
    out.reserve(size);
    for (const std::string_view p : parts)
        out += p;
    return out;
}

std::string systemName(std::int32_t base) {
    switch (base) {
        case 2:
            return "das Zweiersystem";
        case 3:
            return "das Dreiersystem";
        case 5:
            return "das F\xFCnfersystem";
        case 8:
            return "das Achtersystem";
        case 10:
            return "das Zehnersystem";
        case 16:
            return "das Sechzehnersystem";
        default:
            return "das System zur Basis " + std::to_string(base);
    }
}

std::string inSystem(std::int32_t base) {
    std::string name = systemName(base);
    // Relies on systemName() beginning each name with the three letters "das".
    name.replace(0, 3, "im");  // "das ..." becomes "im ..."
    return name;
}

namespace {

std::string_view trimmed(std::string_view s) {
    s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
    // With blanks alone the view is empty by now: npos + 1 wraps to 0 and nothing more is cut.
    s.remove_suffix(s.size() - std::min(s.find_last_not_of(' ') + 1, s.size()));
    return s;
}

}  // namespace

// Blanks inside make it more than one word: "1 2" gives nullopt, while " FF " gives "FF". The
// result points into the caller's text.
std::optional<std::string_view> answeredWord(std::string_view answer) {
    const std::string_view typed = trimmed(answer);
    if (typed.empty() || typed.find(' ') != std::string_view::npos) return std::nullopt;
    return typed;
}

// Zeros alone leave an empty view, as for 000; 007 leaves 7.
std::string_view withoutLeadingZeros(std::string_view digits) {
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    return digits;
}

Working answerLines(std::optional<std::string_view> mistake, std::string_view answer) {
    const std::string said =
        mistake ? std::string(*mistake) : concat({"Deine Antwort war ", trimmed(answer), "."});
    Working lines;
    for (std::string& l : wrap(said))
        lines.push_back({std::move(l)});
    return lines;
}

std::vector<std::string> wrap(std::string_view text) {
    // Words, with "a = b" kept together as one.
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        std::string word(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // Joins the word before and the one after, so "a = b = c" grows into one word in two
        // steps. A "=" at the start or end of the text stays a word of its own.
        if (word == "=" && !words.empty() && !text.empty()) {
            const std::size_t next = std::min(text.find(' '), text.size());
            words.back() += concat({" = ", text.substr(0, next)});
            text.remove_prefix(std::min(next + 1, text.size()));
            continue;
        }
        words.push_back(std::move(word));
    }
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : words) {
        // A word longer than kSentenceChars gets a line to itself and is not cut.
        if (!line.empty() && line.size() + 1 + word.size() > kSentenceChars) {
            lines.push_back(std::move(line));
            // A moved-from string has no certain content, so it is emptied before reuse.
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::string digitsOf(std::uint64_t value, std::int32_t base) {
    const auto b = static_cast<std::uint64_t>(usableBase(base));
    std::string digits;
    // Runs at least once, so 0 gives one digit. Digits come lowest first: 13 in base 2 gives 1, 0,
    // 1, 1, reversed to 1101.
    do {
        digits.push_back(digitChar(static_cast<unsigned>(value % b)));
        value /= b;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string inBase(std::uint64_t value, std::int32_t base) {
    return concat({digitsOf(value, base), " (Basis ",
                   Decimal(static_cast<std::uint64_t>(base < 2 || base > 16 ? 2 : base)), ")"});
}

std::uint64_t exampleNumber(std::int32_t base) {
    if (!baseInRange(base) || base == kLowestBase) return 13;
    // The digits 1, base - 1, base - 2.
    const auto b = static_cast<std::uint64_t>(base);
    // Base 10 gives 100 + 90 + 8 = 198; base 16 gives 256 + 240 + 14 = 510.
    return b * b + (b - 1) * b + (b - 2);
}

void appendRight(std::string& out, std::string_view text, std::size_t width) {
    // Text wider than the column is added whole; the test keeps the unsigned difference from
    // wrapping.
    if (width > text.size()) out.append(width - text.size(), ' ');
    out += text;
}

void appendRight(std::string& out, std::uint64_t value, std::size_t width) {
    appendRight(out, Decimal(value), width);
}

std::vector<std::string> sumLines(std::string_view prefix, const std::vector<std::string>& terms,
                                  std::string_view suffix) {
    constexpr std::string_view kPlus = " + ";
    constexpr std::string_view kContinued = "      + ";
    std::vector<std::string> lines;
    std::string line(prefix);
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const std::string_view sep = k == 0 ? std::string_view() : kPlus;
        // The last term keeps the suffix ("= 13") on its line.
        const std::size_t tail = k + 1 == terms.size() ? suffix.size() : 0;
        // The first term stays with the prefix whatever its length. kContinued brings its own plus
        // sign, so sep is left out after a break.
        if (k > 0 && line.size() + sep.size() + terms[k].size() + tail > kSentenceChars) {
            lines.push_back(std::move(line));
            line = std::string(kContinued);
        } else {
            line += sep;
        }
        line += terms[k];
    }
    line += suffix;
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace tornavik::working
