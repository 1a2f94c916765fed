// What the fuzzers share: how a property that does not hold is reported.
//
// A failure prints what broke and, where the input was a learner's, the scenario script
// that makes the same inputs on the real program (replay with `./dev scenario -`), then
// aborts, so that libFuzzer keeps the input. With TORNAVIK_FUZZ_SCRIPT set, the sessions
// echo their script line by line as they go: testing/fuzz.sh sets it to replay an input that
// crashed, so that the script up to the crash is printed even then.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "numberbase/zahlenbasis.h"
#include "testing/sessions/script.h"

namespace tornavik::fuzz {

inline std::ostream* scriptEcho() {
    return std::getenv("TORNAVIK_FUZZ_SCRIPT") != nullptr ? &std::cerr : nullptr;
}

[[noreturn]] inline void fail(std::string_view what) {
    std::cerr << "\nPROPERTY FAILED: " << what << "\n" << std::flush;
    std::abort();
}

// `reachable`: every input of the script is one a learner can make.
[[noreturn]] inline void fail(std::string_view what, const sessions::Script& script,
                              bool reachable) {
    if (scriptEcho() != nullptr) {
        // The script is out already, line by line; end it where the property broke.
        std::cerr << "# PROPERTY FAILED: " << what << "\ndump\n" << std::flush;
        std::abort();
    }
    std::cerr << "\nPROPERTY FAILED: " << what << "\n";
    std::cerr << (reachable ? "# This scenario script makes the same inputs (./dev scenario -):\n"
                            : "# The inputs include values no learner can type (marked below);\n"
                              "# the scenario script shows the way there:\n");
    std::cerr << script.text() << "dump\n" << std::flush;
    std::abort();
}

inline std::string_view asText(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Both trainers' fuzzers read the same small language of learner actions, one a line:
// an optional first line "s<seed>", then r<choice>, z (mode), b<base>, n<number>,
// a<answer>, ? (the right answer), and the raw ones no learner can make: B<base>,
// N<bytes>, A<bytes>. The checker sees every routine call and the state after each action.
template <class Session, class Checker>
void runTrainerActions(std::string_view input, Checker& check) {
    unsigned seed = 1;
    if (input.size() > 1 && input[0] == 's') {
        const auto line = input.substr(1, input.find('\n') - 1);
        std::from_chars(line.data(), line.data() + line.size(), seed);
        input.remove_prefix(std::min(input.size(), line.size() + 2));
    }
    Session s(seed, scriptEcho(), [&](auto r, const auto& before, const auto& after) {
        check.routine(r, before, after);
    });
    check.attach(&s);
    int actions = 0;
    while (!input.empty() && ++actions <= 400) {
        const std::string_view line = input.substr(0, input.find('\n'));
        input.remove_prefix(std::min(input.size(), line.size() + 1));
        if (line.empty()) continue;
        const std::string_view arg = line.substr(1);
        switch (line[0]) {
            case 'r': s.chooseRange(arg.empty() ? 0 : arg[0] - '0'); break;
            case 'z': s.toggleMode(); break;
            case 'b': s.enterBase(arg); break;
            case 'n': s.enterNumber(arg); break;
            case 'a': s.answer(arg); break;
            case '?': s.answerRight(); break;
            case 'B': {
                std::int32_t base = 0;
                std::from_chars(arg.data(), arg.data() + arg.size(), base);
                s.setBase(base);
                break;
            }
            case 'N': s.enterNumberBytes(arg); break;
            case 'A': s.answerBytes(arg); break;
            default: break;
        }
        check.always(s.exercise());
    }
    Zahlenbasis = 2;
}

}  // namespace tornavik::fuzz
