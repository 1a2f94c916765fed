// What both trainers' exhaustive mistake tests ask of a recogniser for one mistake made on
// purpose: nothing named where the trainer judges the answer right; else the mistake made,
// or one earlier in the precedence that explains the answer too (`madeAs(mistake, answer)`:
// the answer is among those made as that mistake), told in at most three sentences that
// each fit a line and leave room for the working (`workingLines` long) below them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "loesungsweg/loesungsweg.h"
#include "loesungsweg/working.h"

namespace tornavik::testing {

// The failures, empty where there is none. `lines` gives the answer's working lines.
template <class Mistake, class Recognised, class MadeAs, class Lines>
std::vector<std::string> judgeMadeMistake(Mistake mistake, const std::string& answer, bool right,
                                          const std::optional<Recognised>& named, MadeAs madeAs,
                                          Lines lines, std::size_t workingLines) {
    if (right) {
        if (named) return {answer + " is right but named"};
        return {};
    }
    if (!named) return {answer + " named nothing"};
    std::vector<std::string> failures;
    // Its own name, or an earlier one in the precedence that explains it too.
    if (named->mistake != mistake &&
        !(named->mistake < mistake && madeAs(named->mistake, answer)))
        failures.push_back(answer + ": " + named->sentence);
    const working::Working said = lines();
    if (said.size() > 3 || said.size() + workingLines > working::kMaxLines ||
        std::any_of(said.begin(), said.end(), [](const working::Line& l) {
            return l.text.size() > working::kSentenceChars;
        })) {
        failures.push_back(answer + " takes too many lines: " + named->sentence);
    }
    return failures;
}

}  // namespace tornavik::testing
