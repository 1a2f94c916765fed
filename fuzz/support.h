// What the fuzzers share: how a property that does not hold is reported.
//
// A failure prints what broke and, where the input was a learner's, the scenario script
// that makes the same inputs on the real program (replay with `./dev scenario -`), then
// aborts, so that libFuzzer keeps the input. With TORNAVIK_FUZZ_SCRIPT set, the sessions
// echo their script line by line as they go: tools/fuzz.sh sets it to replay an input that
// crashed, so that the script up to the crash is printed even then.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/sessions/script.h"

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

}  // namespace tornavik::fuzz
