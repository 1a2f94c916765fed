// tornavik-monkey N [SEED]: N random learner inputs over the whole program, headless.
// Exit status 0 when every check held, 1 on a failure (its script is printed), 2 on a
// usage error. Every 10 000 inputs, and at the end, it prints its resident memory to
// standard error.
#include <string>

#include "testing/monkey/monkey.h"

int main(int argc, char** argv) {
    tornavik::monkey::Options options;
    options.shorten = true;
    options.report = [](long inputs) {
        tornavik::monkey::reportMemory("after " + std::to_string(inputs) + " inputs");
    };
    options.reportEvery = 10000;
    const int status =
        tornavik::monkey::main(argc, argv, options, "tornavik-monkey", "./dev scenario -");
    if (status != 2) tornavik::monkey::reportMemory("at the end");
    return status;
}
