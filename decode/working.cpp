#include "decode/working.h"

#include "numberbase/zahlenbasis.h"

namespace tornavik::decode {

namespace {

// The number every learner knows from the first lesson.
constexpr std::uint64_t kExampleNumber = 13;

constexpr std::string_view kExampleIntro = "Es ist keine Aufgabe gestellt; ein Beispiel:";
constexpr std::string_view kTimes = " \xB7 ";

char digitChar(std::uint64_t value) {
    return static_cast<char>(value > 9 ? value + 55 : value + '0');
}

}  // namespace

std::vector<std::string> placeValueWorking(std::uint64_t value, std::int32_t base) {
    if (base < 2 || base > 16) base = 2;
    const auto b = static_cast<std::uint64_t>(base);
    // Digits from the lowest place up; a 64-bit value has at most 64 of them.
    std::vector<std::uint64_t> digits;
    std::uint64_t rest = value;
    do {
        digits.push_back(rest % b);
        rest /= b;
    } while (rest != 0);

    std::string spaced;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        if (!spaced.empty()) spaced += ' ';
        spaced += digitChar(*d);
    }
    std::vector<std::string> lines;
    lines.push_back("So wird " + spaced + " (Basis " + std::to_string(base) +
                    ") als Dezimalzahl gelesen:");
    // The highest place value fits: it is at most the value itself.
    std::uint64_t power = 1;
    for (std::size_t k = 1; k < digits.size(); ++k)
        power *= b;
    std::uint64_t sum = 0;
    for (std::size_t k = digits.size(); k-- > 0;) {
        const std::uint64_t d = digits[k];
        const std::uint64_t product = d * power;
        sum += product;
        std::string line(1, digitChar(d));
        line += kTimes;
        line += std::to_string(base) + "^" + std::to_string(k) + " = " + std::to_string(d);
        line += kTimes;
        line += std::to_string(power) + " = " + std::to_string(product);
        lines.push_back(std::move(line));
        power /= b;
    }
    lines.push_back("Summe: " + std::to_string(sum));
    return lines;
}

std::vector<std::string> showWorking(Exercise& s) {
    if (s.Aufgabenzahl != 0) {
        s.workingShown = true;
        return placeValueWorking(s.taskValue, s.taskBase);
    }
    std::vector<std::string> lines = placeValueWorking(kExampleNumber, Zahlenbasis);
    lines.insert(lines.begin(), std::string(kExampleIntro));
    return lines;
}

}  // namespace tornavik::decode
