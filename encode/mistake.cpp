/*
 * Explains a wrong encoding answer by trying a fixed list of checks on it. recogniseMistake works
 * out the expected digits, puts them in a Case beside the answer as typed and as compared, and
 * hands that Case to the checks in kChecks one after another. A check returns its finished German
 * sentence or nothing, and the first sentence wins, so the order of the table decides between
 * explanations that both fit. answerLines turns the outcome into the lines of a working.
 */
#include "encode/mistake.h"

#include <algorithm>
#include <functional>

#include "numberbase/zahlenbasis.h"

namespace tornavik::encode {

namespace {

using working::concat;
using working::Decimal;
using working::withoutLeadingZeros;

// The lower bound matters too: a value below 0 is no digit in any base.
bool isDigitOf(char c, std::int32_t base) {
    const int v = digitValue(c);
    return v >= 0 && v < base;
}

// "0 und 1", "0 bis 7", "0 bis F": the digits a base has.
std::string digitRange(std::int32_t base) {
    const char highest = digitChar(static_cast<unsigned>(base - 1));
    return concat({"0", base == 2 ? " und " : " bis ", std::string_view(&highest, 1)});
}

// What the learner typed, the expected digits, and the answer as compared (without its
// leading zeros, which do not count).
struct Case {
    // typed and compared are only views, so a Case must not outlive the word it was made from in
    // recogniseMistake. The sentences built from it are strings of their own and may leave.
    std::int32_t number;
    std::int32_t base;
    std::string_view typed;
    std::string expected;
    std::string_view compared;
};

// Example: 44 in base 16 is 2C, and the answer is 212. The 2 matches, C stands as "12", and the
// answer is used up, so the sentence names 12 and C. No backtracking is needed, because a letter
// and its decimal form never begin with the same character. Below base 11 no digit reaches 10, so
// this check finds nothing there.
std::optional<std::string> letterAsNumber(const Case& c) {
    // Walk the expected digits; a letter digit may stand as its two decimal digits.
    std::size_t at = 0;
    std::optional<unsigned> expanded;
    for (const char e : c.expected) {
        const auto v = static_cast<unsigned>(digitValue(e));
        if (at < c.compared.size() && c.compared[at] == e) {
            ++at;
            continue;
        }
        const Decimal asNumber(v);
        if (v < 10 || !c.compared.substr(at).starts_with(std::string_view(asNumber))) {
            return std::nullopt;
        }
        // The match above proved that two characters are there, so at never passes the end of the
        // answer.
        at += 2;
        // Only the first letter written out is named: for AB typed as 1011 the sentence speaks of
        // 10 and A.
        if (!expanded) expanded = v;
    }
    // Characters left over mean that the answer is more than the expected digits written out.
    if (at != c.compared.size() || !expanded) return std::nullopt;
    const Decimal rest(*expanded);
    const char letter = digitChar(*expanded);
    std::string in = working::inSystem(c.base);
    // The phrase opens a sentence here, hence the capital letter.
    in[0] = 'I';
    return concat({"Deine Antwort ", c.typed, " schreibt den Rest ", rest,
                   " mit zwei Ziffern. ", in, " ist jeder Rest eine einzige Ziffer: F\xFCr ",
                   rest, " schreibt man ", std::string_view(&letter, 1), "."});
}

// Base 10 is left out because there the decimal number is the right answer. The task 12 in base 16
// typed as 12 does not get this far, since letterAsNumber, tried earlier, explains it as C.
std::optional<std::string> decimalTyped(const Case& c) {
    if (c.base == 10 || c.compared != std::string_view(Decimal(static_cast<unsigned>(c.number))))
        return std::nullopt;
    return concat({"Deine Antwort ", c.typed,
                   " ist die Aufgabe selbst, im Zehnersystem. Gesucht ist die Zahl ",
                   working::inSystem(c.base), ": Teile sie immer wieder durch ",
                   Decimal(static_cast<unsigned>(c.base)), "."});
}

// Zeros at the end of the expected digits come to the front when turned round and then do not
// count: 12 in base 2 is 1100, turned 0011, so the answer 11 is recognised as well as 0011.
std::optional<std::string> reversed(const Case& c) {
    std::string turned(c.expected.rbegin(), c.expected.rend());
    if (withoutLeadingZeros(turned) != c.compared) return std::nullopt;
    return concat({"Deine Antwort ", c.typed,
                   " hat die richtigen Ziffern, aber in umgekehrter Reihenfolge: Die Reste "
                   "werden von unten nach oben gelesen."});
}

// What follows the lost digit may begin with zeros, which are dropped as they are in the answer: 9
// in base 2 is 1001, without its first digit 001, so the answer 1 fits. With a single expected
// digit nothing would be left to compare.
std::optional<std::string> frontDigitLost(const Case& c) {
    const std::string_view e = c.expected;
    if (e.size() < 2 || withoutLeadingZeros(e.substr(1)) != c.compared) return std::nullopt;
    return concat({"Deine Antwort ", c.typed, " hat eine Ziffer zu wenig: Vorne fehlt die ",
                   e.substr(0, 1),
                   ". Teile weiter, bis 0 herauskommt; auch der letzte Rest ist eine Ziffer."});
}

// For 13 in base 2, which is 1101, this recognises 110. Where losing either end gives the same
// answer, as 1 for 11, frontDigitLost comes first and names the front digit.
std::optional<std::string> backDigitLost(const Case& c) {
    const std::string_view e = c.expected;
    if (e.size() < 2 || e.substr(0, e.size() - 1) != c.compared) return std::nullopt;
    return concat({"Deine Antwort ", c.typed, " hat eine Ziffer zu wenig: Hinten fehlt die ",
                   e.substr(e.size() - 1),
                   ". Der Rest der ersten Division ist die letzte Ziffer."});
}

// Example: 10 in base 2 is 1010, and the answer is 1000. They differ at index 2 of 4, so place is
// 2: the second digit from the right, the remainder of the second division.
std::optional<std::string> oneDigitWrong(const Case& c) {
    if (c.compared.size() != c.expected.size()) return std::nullopt;
    // An index past the end stands for "no difference found yet".
    std::size_t wrong = c.expected.size();
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
        if (c.compared[k] == c.expected[k]) continue;
        // Gives up at a second difference, and also at a character the base lacks, so that the
        // later checks can explain it: 1012 for 1010 ends up in notADigit.
        if (wrong != c.expected.size() || !isDigitOf(c.compared[k], c.base)) return std::nullopt;
        wrong = k;
    }
    if (wrong == c.expected.size()) return std::nullopt;
    // The k-th digit from the right is the remainder of the k-th division.
    const Decimal place(c.expected.size() - wrong);
    return concat({"Deine Antwort ", c.typed, " hat eine falsche Ziffer: die ", place,
                   ". von rechts. Sie ist der Rest der ", place,
                   ". Division; rechne sie noch einmal nach."});
}

// Example: the task 10 in base 2 answered with 12, which is 10 in base 8. The 2 is no digit of
// base 2 either, but this check stands before notADigit and says where it came from.
std::optional<std::string> otherBase(const Case& c) {
    // Two digits or more name their base: the same digits mean more in a larger base.
    if (c.compared.size() < 2) return std::nullopt;
    for (std::int32_t other = kLowestBase; other <= kHighestBase; ++other) {
        // The task's own base would be the right answer, and base 10 belongs to decimalTyped.
        if (other == c.base || other == 10) continue;
        if (working::digitsOf(static_cast<std::uint64_t>(c.number), other) != c.compared) continue;
        return concat({"Deine Antwort ", c.typed, " ist die Zahl ",
                       Decimal(static_cast<unsigned>(c.number)), " ", working::inSystem(other),
                       ". Gesucht ist sie aber ", working::inSystem(c.base),
                       ": Teile immer durch ", Decimal(static_cast<unsigned>(c.base)), "."});
    }
    return std::nullopt;
}

// Names the first offending character from the left, looking at the answer as typed.
std::optional<std::string> notADigit(const Case& c) {
    const auto bad =
        std::find_if(c.typed.begin(), c.typed.end(), [&](char k) { return !isDigitOf(k, c.base); });
    if (bad == c.typed.end()) return std::nullopt;
    const std::string_view shown(&*bad, 1);
    // A digit of a larger base, or a character that is no digit at all.
    const bool digit = digitValue(*bad) >= 0 && digitValue(*bad) <= 15;
    const std::string what =
        digit ? concat({"die Ziffer ", shown}) : concat({"das Zeichen \x84", shown, "\x93"});
    return concat({"Deine Antwort ", c.typed, " enth\xE4lt ", what, digit ? ". Die" : ". Das",
                   " gibt es ",
                   working::inSystem(c.base), " nicht: Dort gibt es nur die Ziffern ",
                   digitRange(c.base), "."});
}

// Pairs a mistake with the function that recognises it; the function returns the sentence, or
// nothing where the mistake does not fit.
struct Check {
    Mistake mistake;
    std::optional<std::string> (*sentence)(const Case&);
};

// In the order of precedence (see mistake.h).
constexpr Check kChecks[] = {
    {Mistake::LetterAsNumber, letterAsNumber}, {Mistake::DecimalTyped, decimalTyped},
    {Mistake::Reversed, reversed},             {Mistake::FrontDigitLost, frontDigitLost},
    {Mistake::BackDigitLost, backDigitLost},   {Mistake::OneDigitWrong, oneDigitWrong},
    {Mistake::OtherBase, otherBase},           {Mistake::NotADigit, notADigit},
};

}  // namespace

std::optional<Recognised> recogniseMistake(std::int32_t number, std::int32_t base,
                                           std::string_view answer) {
    // From here on the base is one that can be divided by, for the digits and for the sentences
    // alike.
    base = usableBase(base);
    const auto word = working::answeredWord(answer);
    if (number < 1 || !word) return std::nullopt;
    const std::string_view typed = *word;
    const Case c{number, base, typed,
                 working::digitsOf(static_cast<std::uint64_t>(number), base),
                 withoutLeadingZeros(typed)};
    // Right answers must leave before the checks, which would otherwise find mistakes in them: 5
    // in base 2 is 101, which also reads the same when reversed.
    if (c.compared == c.expected) return std::nullopt;  // right
    for (const Check& check : kChecks) {
        if (auto sentence = check.sentence(c)) return Recognised{check.mistake, std::move(*sentence)};
    }
    return std::nullopt;
}

working::Working answerLines(std::int32_t number, std::int32_t base, std::string_view answer) {
    const auto recognised = recogniseMistake(number, base, answer);
    // Only a view of the text inside recognised, which therefore has to stay alive until the call
    // below returns. Left empty, it tells that call that no mistake was named.
    std::optional<std::string_view> sentence;
    if (recognised) sentence = recognised->sentence;
    return working::answerLines(sentence, answer);
}

}  // namespace tornavik::encode
