// What a wrong decoding answer shows about how it came about: the mistakes learners make
// most often when they read a number of another base into decimal, recognised from the
// answer alone, and said in a sentence a ten-year-old understands. F1 after a wrong
// answer says it first.
//
// Where two mistakes explain one answer, the one earlier in the list below is named: the
// digits typed back first (the answer is the task itself), then a letter's value, which
// only a task with letters can show, then the digits added up, then the place values
// from the wrong end (for 100 in base 2 both give 1; adding up is the plainer sentence).
// An answer that none explains gets no mistake named: nothing is guessed. Pure
// functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "loesungsweg/working.h"

namespace tornavik::decode {

// In the order of precedence.
enum class Mistake {
    DigitsTyped,      // the task's digits typed back as they stand
    LetterValue,      // a letter digit taken for another value (B as 12)
    DigitsAdded,      // the digits added up without their place values
    PlacesReversed,   // the place values taken from the wrong end
};

struct Recognised {
    Mistake mistake;
    std::string sentence;  // "Deine Antwort 3 ist die Summe der Ziffern ..."
};

// The mistake that `answer` (as the learner typed it, Windows-1252, blanks around it
// ignored) shows for the task of value `value` in `base` (2..16); none for a right answer,
// for an answer with a blank inside, and for one that no mistake of the list explains.
std::optional<Recognised> recogniseMistake(std::uint64_t value, std::int32_t base,
                                           std::string_view answer);

// The lines a working after a wrong answer opens with: the mistake's sentence, or where
// none is recognised only what the learner answered.
working::Working answerLines(std::uint64_t value, std::int32_t base, std::string_view answer);

}  // namespace tornavik::decode
