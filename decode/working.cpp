/*
 * Turns a number in a given base into the lines that explain its decimal value: a table of places,
 * digits and products, then the written-out sum. The table builder works from its arguments alone,
 * while showWorking decides what the learner gets: the task's working, a refusal when the number
 * is too large to answer, or an example when there is no task. Showing a task's working marks the
 * exercise, which takes that task out of the statistics.
 */
#include "decode/working.h"

#include <algorithm>
#include <string>
#include <vector>

#include "decode/mistake.h"
#include "loesungsweg/loesungsweg.h"
#include "numberbase/zahlenbasis.h"

namespace tornavik::decode {

namespace {

using working::appendRight;
using working::Line;

// The row labels stand in a column of their own, this wide.
constexpr std::size_t kLabelWidth = 12;
constexpr std::size_t kGap = 2;

// Pads to the label column. The longest labels have 11 letters, which leaves one blank; a text
// over 12 would be cut.
std::string label(std::string_view text) {
    std::string out(text);
    out.resize(kLabelWidth, ' ');
    return out;
}

}  // namespace

working::Working placeValueWorking(std::uint64_t value, std::int32_t base) {
    base = usableBase(base);
    const auto b = static_cast<std::uint64_t>(base);
    const bool letters = base > 10;

    // Digits, place values and products, highest place first.
    std::vector<std::uint64_t> digits;
    // Base 2 needs the most digits, at most 64.
    digits.reserve(64);
    // The digit is stored before the test for the end, so 0 still gives one digit. 13 in base 2
    // gives 1, 0, 1, 1, which is then reversed.
    for (std::uint64_t rest = value;;) {
        digits.push_back(rest % b);
        rest /= b;
        if (rest == 0) break;
    }
    std::reverse(digits.begin(), digits.end());
    const std::size_t n = digits.size();
    std::vector<std::string> places(n), shown(n), values(n), products(n);
    std::uint64_t power = 1;
    for (std::size_t k = n; k-- > 0;) {
        places[k] = std::to_string(power);
        products[k] = std::to_string(digits[k] * power);
        values[k] = std::to_string(digits[k]);
        shown[k] = std::string(1, digitChar(digits[k]));
        // Not multiplied after the highest place: for a 16-digit number in base 16 the next power,
        // 2 to the 64th, would no longer fit.
        if (k > 0) power *= b;
    }
    std::size_t width = 1;
    for (std::size_t k = 0; k < n; ++k)
        width = std::max({width, places[k].size(), products[k].size(), values[k].size()});

    working::Working lines;
    lines.reserve(working::kMaxLines);
    const std::string task = working::inBase(value, base);
    lines.push_back(
        {working::concat({"So wird ", task, " in ", working::systemName(10), " umgerechnet:"})});
    lines.push_back({letters ? "Stellenwerttafel (Ziffernwert \xB7 Stellenwert = Produkt):"
                             : "Stellenwerttafel (Ziffer \xB7 Stellenwert = Produkt):"});

    // As many columns to a block as a row holds; the blocks share them out evenly.
    const std::size_t perRow =
        std::max<std::size_t>(1, (working::kTableChars - kLabelWidth) / (width + kGap));
    // Both divisions round up. With room for 9 columns, 10 digits make 2 blocks of 5 rather than 9
    // and 1.
    const std::size_t blocks = (n + perRow - 1) / perRow;
    const std::size_t perBlock = (n + blocks - 1) / blocks;
    const auto row = [&](std::string_view name, std::size_t from, std::size_t to,
                         const std::vector<std::string>& cells) {
        std::string r = label(name);
        r.reserve(kLabelWidth + (to - from) * (width + kGap));
        for (std::size_t k = from; k < to; ++k) {
            if (k > from) r.append(kGap, ' ');
            appendRight(r, cells[k], width);
        }
        return Line{std::move(r), true};
    };
    for (std::size_t from = 0; from < n; from += perBlock) {
        const std::size_t to = std::min(n, from + perBlock);
        // Flagged as table so that the blocks stay one table.
        if (from > 0) lines.push_back({"", true});
        lines.push_back(row("Stellenwert", from, to, places));
        lines.push_back(row("Ziffer", from, to, shown));
        if (letters) lines.push_back(row("Ziffernwert", from, to, values));
        lines.push_back(row("Produkt", from, to, products));
    }

    const working::Decimal decimal(value);
    for (std::string& l : working::sumLines("Summe: ", products, working::concat({" = ", decimal})))
        lines.push_back({std::move(l)});
    lines.push_back({working::concat({task, " = ", decimal})});
    return lines;
}

working::Working showWorking(Exercise& s) {
    working::Working lines;
    if (s.Aufgabenzahl != 0) {
        // Returns before the mark is set, so the refusal costs the learner nothing in the
        // statistics.
        if (s.taskValue > static_cast<std::uint64_t>(kLargestAnswer)) {
            // Working it out would only show a number no answer can be.
            lines.push_back({"Auf diese Aufgabe passt keine Antwort:"});
            lines.push_back({working::inBase(s.taskValue, s.taskBase) +
                             " ist gr\xF6\xDF"
                             "er als " +
                             std::to_string(kLargestAnswer) + ", die Antwort hat aber"});
            lines.push_back(
                {"h\xF6"
                 "chstens f\xFCnf Ziffern. Gib eine kleinere Zahl ein."});
            return lines;
        }
        s.workingShown = true;
        // This replaces `lines`, so it has to come before anything is appended.
        if (s.answeredWrong) lines = answerLines(s.taskValue, s.taskBase, s.wrongAnswer.view());
        lines.push_back({std::string(working::kNotCounted)});
        // Uses the value and base stored with the task, as Zahlenbasis may have changed since.
        const working::Working w = placeValueWorking(s.taskValue, s.taskBase);
        lines.insert(lines.end(), w.begin(), w.end());
        return lines;
    }
    // Without a task the current base decides, and the exercise is left unmarked.
    const std::int32_t base = usableBase(Zahlenbasis);
    lines.push_back({std::string(working::kExampleIntro)});
    const working::Working w = placeValueWorking(working::exampleNumber(base), base);
    lines.insert(lines.end(), w.begin(), w.end());
    return lines;
}

}  // namespace tornavik::decode
