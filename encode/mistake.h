// What a wrong encoding answer shows about how it came about: the mistakes learners make
// most often when they write a number in another base, recognised from the answer alone,
// and said in a sentence a ten-year-old understands. F1 after a wrong answer says it first.
//
// Where two mistakes explain one answer, the one earlier in the list below is named: the
// ones that explain the whole answer at once (a letter written as its number, the task
// typed back, the digits turned round) before those that explain one digit, and an
// answer in another base before a digit that this base lacks, because it also says where
// that digit came from. An answer that none explains gets no mistake named: nothing is
// guessed. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "loesungsweg/working.h"

namespace tornavik::encode {

// In the order of precedence.
enum class Mistake {
    LetterAsNumber,  // a letter digit written as its value in two decimal digits ("12" for C)
    DecimalTyped,    // the task's decimal number typed back
    Reversed,        // the remainders read from the top down
    FrontDigitLost,  // the last division left out: the first digit is missing
    BackDigitLost,   // the first remainder left out: the last digit is missing
    OneDigitWrong,   // one remainder miscalculated
    OtherBase,       // the right digits of another base
    NotADigit,       // a character that is no digit of the base
};

struct Recognised {
    Mistake mistake;
    std::string sentence;  // "Deine Antwort 1011 hat die richtigen Ziffern, aber ..."
};

// The mistake that `answer` (as the learner typed it, Windows-1252, blanks around it
// ignored) shows for task `number` (1..65 535) in `base` (2..16); none for a right answer,
// for an answer with a blank inside and for one that no mistake of the list explains.
std::optional<Recognised> recogniseMistake(std::int32_t number, std::int32_t base,
                                           std::string_view answer);

// The lines a working after a wrong answer opens with: the mistake's sentence, or where
// none is recognised only what the learner answered.
working::Working answerLines(std::int32_t number, std::int32_t base, std::string_view answer);

}  // namespace tornavik::encode
