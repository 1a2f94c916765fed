// tornavik-monkey N [SEED]: N random learner inputs over the whole program, headless.
// Exit status 0 when every check held, 1 on a failure (its script is printed), 2 on a
// usage error.
#include <charconv>
#include <iostream>
#include <string_view>

#include "tools/monkey/monkey.h"

namespace {

template <typename T>
bool parse(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    tornavik::monkey::Options options;
    if (argc < 2 || argc > 3 || !parse(argv[1], options.inputs) || options.inputs < 1 ||
        (argc == 3 && !parse(argv[2], options.seed))) {
        std::cerr << "usage: tornavik-monkey N [SEED]   (N inputs, SEED for the monkey's choices, "
                     "default 1)\n";
        return 2;
    }
    const auto result = tornavik::monkey::run(options);
    if (!result.failure.empty()) {
        tornavik::monkey::printFailure(result, std::cout);
        return 1;
    }
    std::cout << "monkey: " << result.inputs << " inputs over " << result.runs
              << " runs of the program (seed " << options.seed << "): every check held\n";
    std::cout << "monkey: inputs by command:";
    for (const auto& [command, count] : result.commands)
        std::cout << " " << command << " " << count;
    std::cout << "; at most " << result.mostWindows << " windows open; a trainer counted up to "
              << result.mostCounted << " right answers; " << result.answersAfterWorking
              << " right answers after the working was shown counted nowhere\n";
    return 0;
}
