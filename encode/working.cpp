#include "encode/working.h"

#include "numberbase/zahlenbasis.h"

namespace tornavik::encode {

namespace {

// The number every learner knows from the first lesson.
constexpr std::int32_t kExampleNumber = 13;

constexpr std::string_view kExampleIntro = "Es ist keine Aufgabe gestellt; ein Beispiel:";

char digitChar(std::int32_t value) {
    return static_cast<char>(value > 9 ? value + 55 : value + '0');
}

}  // namespace

std::vector<std::string> divisionWorking(std::int32_t number, std::int32_t base) {
    // The window keeps the base within 2..16; anything else would divide by zero or never
    // end, so it is taken as 2, as UMWANDELN takes it.
    if (base < 2 || base > 16) base = 2;
    std::vector<std::string> lines;
    lines.push_back("So wird " + std::to_string(number) + " in die Basis " + std::to_string(base) +
                    " \xFC"
                    "bersetzt:");
    std::string digits;
    std::int32_t rest = number;
    do {
        const std::int32_t quotient = rest / base;
        const std::int32_t remainder = rest % base;
        std::string line = std::to_string(rest) + " : " + std::to_string(base) + " = " +
                           std::to_string(quotient) + "  Rest " + std::to_string(remainder);
        if (remainder > 9) {
            line += " = ";
            line += digitChar(remainder);
        }
        lines.push_back(std::move(line));
        digits.insert(digits.begin(), digitChar(remainder));
        rest = quotient;
    } while (rest > 0);
    lines.push_back("Die Reste von unten nach oben gelesen: " + digits);
    return lines;
}

std::vector<std::string> showWorking(Exercise& s) {
    if (s.taskOnScreen()) {
        s.workingShown = true;
        return divisionWorking(s.taskNumber, s.taskBase);
    }
    std::vector<std::string> lines = divisionWorking(kExampleNumber, Zahlenbasis);
    lines.insert(lines.begin(), std::string(kExampleIntro));
    return lines;
}

}  // namespace tornavik::encode
