/*
 * Finds which common mistake explains a learner's wrong decimal answer and words it as a German
 * sentence. recogniseMistake gathers the task's digits, their values and the value read from the
 * answer in one Case, leaves early when the answer is right, then runs the checks of kChecks in
 * order; the first sentence produced wins. A check returns nothing when its mistake does not lead
 * to the answer. answerLines passes the sentence, or none, on to the working code.
 */
#include "decode/mistake.h"

#include <algorithm>
#include <vector>

#include "decode/exercise.h"
#include "numberbase/zahlenbasis.h"

namespace tornavik::decode {

namespace {

using working::concat;
using working::Decimal;
using working::withoutLeadingZeros;

// The task's digits (highest place first, with their values), what the learner typed
// and the value AUSWERTEN read from it.
struct Case {
    std::uint64_t value;
    std::int32_t base;
    std::string digits;
    std::vector<unsigned> values;
    std::string_view typed;
    std::uint64_t answer;
    bool decimal;  // the answer holds nothing but decimal digits
};

// Compares characters, not values: leading zeros are dropped and letters raised, so 0ff matches
// the task FF.
std::optional<std::string> digitsTyped(const Case& c) {
    if (c.base == 10) return std::nullopt;
    std::string upper(withoutLeadingZeros(c.typed));
    for (char& k : upper) {
        if (k >= 'a' && k <= 'z') k = static_cast<char>(k - 'a' + 'A');
    }
    if (upper != c.digits) return std::nullopt;
    return concat({"Deine Antwort ", c.typed,
                   " sind die Ziffern der Aufgabe, so wie sie dastehen. Gesucht ist ihr Wert "
                   "im Zehnersystem: jede Ziffer mal ihrem Stellenwert, alles zusammengez\xE4hlt."});
}

std::optional<std::string> letterValue(const Case& c) {
    const auto b = static_cast<std::uint64_t>(c.base);
    const auto n = c.values.size();
    // The place value of each digit, highest first.
    std::vector<std::uint64_t> place(n, 1);
    // Fills the places from the lowest up and needs at least one digit, since n - 1 would wrap for
    // none. Three digits in base 16 get 256, 16, 1.
    for (std::size_t k = n - 1; k-- > 0;)
        place[k] = place[k + 1] * b;
    const auto diff = static_cast<std::int64_t>(c.answer) - static_cast<std::int64_t>(c.value);
    // A letter taken for another value wherever it stands, or in one place only.
    const auto taken = [&](std::uint64_t weight, unsigned v) -> std::optional<unsigned> {
        const auto w = static_cast<std::int64_t>(weight);
        if (diff == 0 || diff % w != 0) return std::nullopt;
        // Misreading a letter shifts the answer by the difference in value times the weight, so
        // dividing by the weight recovers it: 2B in base 16 is 43, and the answer 44 gives 11 + 1
        // / 1 = 12.
        const std::int64_t as = static_cast<std::int64_t>(v) + diff / w;
        if (as < 1 || as > 16) return std::nullopt;
        return static_cast<unsigned>(as);
    };
    for (std::size_t k = 0; k < n; ++k) {
        const unsigned v = c.values[k];
        if (v < 10) continue;
        std::uint64_t everywhere = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (c.values[j] == v) everywhere += place[j];
        }
        // Tries the misreading at all places of the letter first, then at place k alone. BB in
        // base 16 is 187: the answer 204 is off by 16 + 1, so both were read as 12; 188 is off by
        // 1 and fits only the last B.
        auto as = taken(everywhere, v);
        if (!as) as = taken(place[k], v);
        if (!as) continue;
        const char letter = digitChar(v);
        std::string table;
        for (unsigned l = 10; l < static_cast<unsigned>(c.base); ++l) {
            const char name = digitChar(l);
            table += concat({l > 10 ? ", " : "", std::string_view(&name, 1), " = ", Decimal(l)});
        }
        return concat({"Deine Antwort ", c.typed, " rechnet ", std::string_view(&letter, 1),
                       " als ", Decimal(*as), ". ", std::string_view(&letter, 1),
                       " hat aber den Wert ", Decimal(v), ": ", table, "."});
    }
    return std::nullopt;
}

std::optional<std::string> digitsAdded(const Case& c) {
    std::uint64_t sum = 0;
    std::string terms;
    for (const unsigned v : c.values) {
        sum += v;
        terms += concat({terms.empty() ? "" : " + ", Decimal(v)});
    }
    if (c.values.size() < 2 || sum != c.answer) return std::nullopt;
    return concat({"Deine Antwort ", c.typed, " ist die Summe der Ziffern: ", terms, " = ",
                   Decimal(sum),
                   ". Jede Ziffer muss aber erst mit ihrem Stellenwert malgenommen werden."});
}

// Builds the value from the last digit to the first, which gives the last one the highest place:
// 110 in base 2, worth 6, runs through 0, 1, 3.
std::optional<std::string> placesReversed(const Case& c) {
    std::uint64_t turned = 0;
    for (auto v = c.values.rbegin(); v != c.values.rend(); ++v)
        turned = turned * static_cast<std::uint64_t>(c.base) + *v;
    if (turned != c.answer || turned == c.value) return std::nullopt;
    // The literal is split after \xDF because the e that follows is a hex digit and would be taken
    // into the escape.
    return concat({"Deine Antwort ", c.typed,
                   " nimmt die Stellenwerte von der falschen Seite: Die Ziffer ganz rechts "
                   "z\xE4hlt 1, nach links wird der Stellenwert immer gr\xF6\xDF"
                   "er."});
}

struct Check {
    Mistake mistake;
    // answerValue reads other characters as 0, so 1A would count as 10 and could match a sum by
    // accident. digitsTyped compares the characters themselves.
    bool needsDecimal;  // only an answer of decimal digits can show it
    std::optional<std::string> (*sentence)(const Case&);
};

// In the order of precedence (see mistake.h).
constexpr Check kChecks[] = {
    {Mistake::DigitsTyped, false, digitsTyped},
    {Mistake::LetterValue, true, letterValue},
    {Mistake::DigitsAdded, true, digitsAdded},
    {Mistake::PlacesReversed, true, placesReversed},
};

}  // namespace

std::optional<Recognised> recogniseMistake(std::uint64_t value, std::int32_t base,
                                           std::string_view answer) {
    base = usableBase(base);
    const auto word = working::answeredWord(answer);
    if (value == 0 || !word) return std::nullopt;
    const std::string_view typed = *word;
    Case c{value, base, working::digitsOf(value, base), {}, typed, answerValue(typed),
           std::all_of(typed.begin(), typed.end(), [](char k) { return k >= '0' && k <= '9'; })};
    // Must come before the checks: 7 in base 8 answered with 7 also equals the digits as they
    // stand and would be named a mistake.
    if (c.answer == value) return std::nullopt;  // right
    for (const char d : c.digits)
        c.values.push_back(static_cast<unsigned>(digitValue(d)));
    for (const Check& check : kChecks) {
        if (check.needsDecimal && !c.decimal) continue;
        if (auto sentence = check.sentence(c)) return Recognised{check.mistake, std::move(*sentence)};
    }
    return std::nullopt;
}

working::Working answerLines(std::uint64_t value, std::int32_t base, std::string_view answer) {
    const auto recognised = recogniseMistake(value, base, answer);
    std::optional<std::string_view> sentence;
    if (recognised) sentence = recognised->sentence;
    return working::answerLines(sentence, answer);
}

}  // namespace tornavik::decode
