/*
 * Turns a base conversion into the lines of text shown as its worked solution. showWorking()
 * chooses the number and the base, from the pending task or as an example, puts its own
 * introductory lines first and appends what divisionWorking() returns. divisionWorking() keeps the
 * remainders of its table in a vector, and the check at the end walks that vector backwards, so
 * both parts rest on the same divisions.
 */
#include "encode/working.h"

#include <string>
#include <vector>

#include "encode/mistake.h"
#include "loesungsweg/loesungsweg.h"
#include "numberbase/zahlenbasis.h"

namespace tornavik::encode {

using working::appendRight;
using working::Line;

working::Working divisionWorking(std::int32_t number, std::int32_t base) {
    // The window keeps the base within 2..16; anything else would divide by zero or never
    // end, so it is taken as 2, as UMWANDELN takes it.
    base = usableBase(base);
    const bool letters = base > 10;
    working::Working lines;
    lines.reserve(working::kMaxLines);
    const auto n = static_cast<std::uint64_t>(number);
    const working::Decimal decimal(n);
    lines.push_back({working::concat({"So wird ", decimal, " in ", working::systemName(base),
                                      " umgerechnet (Divisionsrestverfahren):"})});

    // Each column as wide as its widest number: the first dividend, the first quotient,
    // the largest remainder.
    const std::size_t dividendWidth = std::string_view(decimal).size();
    const std::size_t quotientWidth =
        std::string_view(working::Decimal(static_cast<std::uint64_t>(number / base))).size();
    // The largest remainder is base - 1: two characters from base 11 on (10), one up to base 10
    // (9).
    const std::size_t restWidth = base > 10 ? 2 : 1;
    const working::Decimal divisor(static_cast<std::uint64_t>(base));
    std::vector<std::int32_t> remainders;
    remainders.reserve(16);
    std::int32_t dividend = number;
    // Runs at least once, so there is a remainder even for 0. For 13 in base 2 the dividends are
    // 13, 6, 3, 1 and the remainders 1, 0, 1, 1.
    do {
        const std::int32_t quotient = dividend / base;
        const std::int32_t remainder = dividend % base;
        std::string row;
        row.reserve(40);
        appendRight(row, static_cast<std::uint64_t>(dividend), dividendWidth);
        row += " : ";
        row += divisor;
        row += " = ";
        appendRight(row, static_cast<std::uint64_t>(quotient), quotientWidth);
        row += " Rest ";
        appendRight(row, static_cast<std::uint64_t>(remainder), restWidth);
        if (letters) {
            row += " (Ziffer ";
            row += digitChar(static_cast<std::uint64_t>(remainder));
            row += ')';
        }
        lines.push_back({std::move(row), true});
        remainders.push_back(remainder);
        dividend = quotient;
    } while (dividend > 0);

    lines.push_back({working::concat({letters ? "Die Ziffern" : "Die Reste",
                                      " von unten nach oben gelesen: ", decimal, " = ",
                                      working::inBase(n, base)})});

    // The check reads the digits back: each times its place value, highest place first.
    std::vector<std::string> terms;
    terms.reserve(remainders.size());
    // Starts at the place value of the last remainder: four remainders in base 2 give 2 * 2 * 2 =
    // 8. The loop below divides it down through 8, 4, 2, 1; the last division leaves 0, which no
    // term uses.
    std::uint64_t power = 1;
    for (std::size_t k = 1; k < remainders.size(); ++k)
        power *= static_cast<std::uint64_t>(base);
    for (auto r = remainders.rbegin(); r != remainders.rend(); ++r) {
        terms.push_back(working::concat(
            {working::Decimal(static_cast<std::uint64_t>(*r)), " \xB7 ", working::Decimal(power)}));
        power /= static_cast<std::uint64_t>(base);
    }
    for (std::string& l : working::sumLines("Probe: ", terms, working::concat({" = ", decimal})))
        lines.push_back({std::move(l)});
    return lines;
}

working::Working showWorking(Exercise& s) {
    working::Working lines;
    if (s.taskOnScreen()) {
        s.workingShown = true;
        // The lines on the wrong answer have to come first, since this assignment replaces
        // whatever lines holds.
        if (s.answeredWrong) lines = answerLines(s.taskNumber, s.taskBase, s.wrongAnswer.view());
        lines.push_back({std::string(working::kNotCounted)});
        const working::Working w = divisionWorking(s.taskNumber, s.taskBase);
        lines.insert(lines.end(), w.begin(), w.end());
        return lines;
    }
    // The example number and its working need the same base, so it is made usable before either
    // takes it.
    const std::int32_t base = usableBase(Zahlenbasis);
    lines.push_back({std::string(working::kExampleIntro)});
    const working::Working w =
        divisionWorking(static_cast<std::int32_t>(working::exampleNumber(base)), base);
    lines.insert(lines.end(), w.begin(), w.end());
    return lines;
}

}  // namespace tornavik::encode
